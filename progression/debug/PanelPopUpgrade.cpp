#include "progression/debug/PanelPopUpgrade.h"


#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progression/status/GameConfig.h"
#include "progression/text/GLanguageKey.h"
#include "progression/text/LanguageService.h"
#include "shell/platform/PlatformUtil.h"
#include "shell/ui/BtnCommon.h"
#include "shell/ui/PanelBase.h"
#include "shell/ui/PanelPopBase.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"
#include "shell/ui/UISound.h"

namespace orbix {
namespace {

constexpr glm::vec2 kDialogSize{900.0f, 900.0f};
constexpr std::string_view kClickSound = "click";

std::string Upper(std::string text) {
  // ASCII only: a byte-wise toupper would break multi-byte characters.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

}  // namespace

void PanelPopUpgrade::BuildTemplate(SceneObject& root) {
  orbix::PanelBase& base = PanelBase::Build(root);
  SceneObject& body = PanelPopBase::Build(base, kDialogSize).Owner();
  TextBase& text = UIExtension::CreateDialogText(body, "TextContent", {780.0f, 480.0f});
  text.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, 60.0f});
  BtnCommon& upgrade = BtnCommon::Build(body, "BtnUpgrade", {560.0f, 150.0f}, BtnCommon::Color::Green);
  RectTransform& rect = *upgrade.Owner().GetComponent<RectTransform>();
  rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  rect.SetPivot({0.5f, 0.0f});
  rect.SetAnchoredPosition({0.0f, 60.0f});
}

PanelPopUpgradeData& PanelPopUpgrade::mData() {
  if (!mPrivateData) mPrivateData = std::make_shared<PanelPopUpgradeData>();
  return *mPrivateData;
}

void PanelPopUpgrade::OnInit(const std::shared_ptr<UIPanelData>& data) {
  const SceneObject& self = Owner();
  UIExtension::BindElement(PanelBase, self, "PanelBase");
  UIExtension::BindElement(PanelPopBase, self, "PanelBase/ImgBaseUI/ImgPopBg");
  UIExtension::BindElement(TextContent, self, "PanelBase/ImgBaseUI/ImgPopBg/TextContent");
  UIExtension::BindElement(BtnUpgrade, self, "PanelBase/ImgBaseUI/ImgPopBg/BtnUpgrade");
  mPrivateData = DataOrDefault<PanelPopUpgradeData>(data);
}

void PanelPopUpgrade::OnOpen(const std::shared_ptr<UIPanelData>& data) {
  mPrivateData = DataOrDefault<PanelPopUpgradeData>(data);
  if (BtnUpgrade && BtnUpgrade->Btn) {
    BtnUpgrade->Btn->onClick.UnsubscribeOwner(this);
    BtnUpgrade->Btn->onClick.Subscribe(this, [this] { OnBtnUpgradeClick(); });
  }
  if (PanelPopBase && PanelPopBase->BtnClose) {
    PanelPopBase->BtnClose->onClick.UnsubscribeOwner(this);
    PanelPopBase->BtnClose->onClick.Subscribe(this, [this] { OnBtnCloseClick(); });
    UIExtension::SetActive(PanelPopBase->BtnClose, mData().FirebaseUpdateInfo.CanClose);
  }
}

void PanelPopUpgrade::OnLanguageChange() {
  const std::string upgrade = LanguageService::Instance().GetText(GLanguageKey::common_upgrade);
  if (PanelPopBase && PanelPopBase->TextTitle) PanelPopBase->TextTitle->SetText(Upper(upgrade));
  if (TextContent) TextContent->SetText(mData().FirebaseUpdateInfo.UpdateText);
  if (BtnUpgrade && BtnUpgrade->TextTitle) BtnUpgrade->TextTitle->SetText(upgrade);
}

void PanelPopUpgrade::OnBtnUpgradeClick() {
  UISound::PlaySound(kClickSound);
  PlatformUtil::OpenURL(GameConfig::URL_Store());
}

void PanelPopUpgrade::OnBtnCloseClick() {
  UISound::PlaySound(kClickSound);
  CloseSelf();
}

void PanelPopUpgrade::OnDestroy() {
  PanelBase = nullptr;
  PanelPopBase = nullptr;
  TextContent = nullptr;
  BtnUpgrade = nullptr;
  mPrivateData.reset();
  UIPanel::OnDestroy();
}

}  // namespace orbix
