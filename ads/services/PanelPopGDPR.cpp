/*
 * Builds and runs the dialog that asks the player for consent. BuildTemplate creates the nodes,
 * OnInit finds them again by path and OnOpen wires the clicks, so node names must agree between
 * the first two. Both ways of accepting end in OnBtnAcceptClick, which writes the status key and
 * tells AdManager. The other button hands over to PanelPopPersonalize, and the closing of that
 * panel then closes this one.
 */
#include "ads/services/PanelPopGDPR.h"

#include "ads/policy/AdManager.h"
#include "ads/services/AnalyticService.h"
#include "ads/services/PanelPopPersonalize.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIManager.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/GLanguageKey.h"
#include "progression/text/LanguageService.h"
#include "shell/ui/BtnCommon.h"
#include "shell/ui/PanelBase.h"
#include "shell/ui/PanelPopBase.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"
#include "shell/ui/UILevel.h"
#include "shell/ui/UISound.h"

namespace orbix {
namespace {

constexpr glm::vec2 kDialogSize{900.0f, 1100.0f};
constexpr glm::vec2 kButtonSize{637.0f, 140.0f};
constexpr const char* kBody = "PanelBase/ImgBaseUI/ImgPopBg";

// Anchors and pivot all sit at the bottom centre, so y is the gap between the body's lower edge
// and the button's lower edge. The accept button at 50 is 140 high and ends at 190; the more
// button starts at 214, which leaves 24 between them.
void PlaceAtBottom(BtnCommon& button, float y) {
  RectTransform& rect = *button.Owner().GetComponent<RectTransform>();
  rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  rect.SetPivot({0.5f, 0.0f});
  rect.SetAnchoredPosition({0.0f, y});
}

}  // namespace

void PanelPopGDPR::BuildTemplate(SceneObject& root) {
  orbix::PanelBase& base = PanelBase::Build(root);
  SceneObject& body = PanelPopBase::Build(base, kDialogSize).Owner();
  TextBase& text = UIExtension::CreateDialogText(body, "TextContent", {780.0f, 560.0f});
  text.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, 90.0f});
  PlaceAtBottom(BtnCommon::Build(body, "BtnMore", kButtonSize, BtnCommon::Color::Green), 214.0f);
  PlaceAtBottom(BtnCommon::Build(body, "BtnAccept", kButtonSize, BtnCommon::Color::Yellow), 50.0f);
}

void PanelPopGDPR::OnInit(const std::shared_ptr<UIPanelData>&) {
  const SceneObject& self = Owner();
  const std::string body = kBody;
  UIExtension::BindElement(PanelBase, self, "PanelBase");
  UIExtension::BindElement(PanelPopBase, self, body);
  UIExtension::BindElement(TextContent, self, body + "/TextContent");
  UIExtension::BindElement(BtnAccept, self, body + "/BtnAccept");
  UIExtension::BindElement(BtnMore, self, body + "/BtnMore");
}

void PanelPopGDPR::OnOpen(const std::shared_ptr<UIPanelData>&) {
  UIExtension::BindClick(BtnAccept, this, [this] { OnBtnAcceptClick(); });
  UIExtension::BindClick(BtnMore, this, [this] { OnBtnMoreClick(); });
  if (PanelPopBase && PanelPopBase->BtnClose) {
    // Closing the dialog counts as accepting.
    PanelPopBase->BtnClose->onClick.UnsubscribeOwner(this);
    // The unsubscribe before this keeps a single handler for this panel; without it, reopening
    // would add another.
    PanelPopBase->BtnClose->onClick.Subscribe(this, [this] { OnBtnAcceptClick(); });
  }
  StatusUtil::IsShowGdpr = true;
  AnalyticService::Instance().LogEvent(GAnalyticKey::show_sdk_consent_privacy);
}

void PanelPopGDPR::OnLanguageChange() {
  if (PanelPopBase && PanelPopBase->TextTitle) UIExtension::LocalizationText(PanelPopBase->TextTitle, GLanguageKey::userpolicy_title);
  UIExtension::LocalizationText(TextContent, GLanguageKey::userpolicy_des);
  if (BtnAccept) UIExtension::LocalizationText(BtnAccept->TextTitle, GLanguageKey::userpolicy_accept);
  if (BtnMore) UIExtension::LocalizationText(BtnMore->TextTitle, GLanguageKey::privacy_settings);
}

void PanelPopGDPR::OnDestroy() {
  PanelBase = nullptr;
  PanelPopBase = nullptr;
  TextContent = nullptr;
  BtnAccept = nullptr;
  BtnMore = nullptr;
  UIPanel::OnDestroy();
}

void PanelPopGDPR::OnBtnAcceptClick() {
  // A click that arrives when the panel is not open is dropped, so it neither stores nor logs a
  // consent.
  if (!IsOpen()) return;
  StatusUtil::GDPR = true;
  AdManager::Instance().SetHasUserConsent(true);
  UISound::PlaySound("click");
  CloseSelf();
  // OnDestroy nulls PanelPopBase, so the pointer is tested here, after CloseSelf.
  if (PanelPopBase) PanelPopBase->PalyOutSound();
  AnalyticService::Instance().LogEvent(GAnalyticKey::click_sdk_consent_accept);
}

void PanelPopGDPR::OnBtnMoreClick() {
  if (!IsOpen() || !Manager()) return;
  UISound::PlaySound("click");
  auto data = std::make_shared<PanelPopPersonalizeData>();
  data->FromGdpr = true;
  // The callback below captures the manager and not this panel, because it closes this panel and
  // must not depend on it.
  UIManager* manager = Manager();
  // A null result means the options did not open: no callback is set and this dialog stays open.
  if (PanelPopPersonalize* options = manager->OpenPanel<PanelPopPersonalize>(UILevel_PopUI, data))
    options->OnClosedAction = [manager] { manager->ClosePanel<PanelPopGDPR>(); };
  AnalyticService::Instance().LogEvent(GAnalyticKey::click_sdk_consent_more);
}

}  // namespace orbix
