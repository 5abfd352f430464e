/*
 * Lets the player switch consent on or off and stores the choice only on save. OnOpen copies the
 * stored consent into _isAllow, the switch changes that copy, and OnBtnSaveClick passes it to
 * AdManager and to the status key. OnBtnBackClick, which the close button shares, drops the copy.
 * _fromGdpr, read from the open data, decides whether the back button shows and whether a save is
 * logged.
 */
#include "ads/services/PanelPopPersonalize.h"

#include "ads/policy/AdManager.h"
#include "ads/services/AnalyticService.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/GLanguageKey.h"
#include "shell/ui/BtnCommon.h"
#include "shell/ui/BtnSwitch.h"
#include "shell/ui/PanelBase.h"
#include "shell/ui/PanelPopBase.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"
#include "shell/ui/UISound.h"

namespace orbix {
namespace {

constexpr glm::vec2 kDialogSize{900.0f, 1000.0f};
constexpr glm::vec2 kButtonSize{380.0f, 140.0f};
constexpr const char* kBody = "PanelBase/ImgBaseUI/ImgPopBg";

}  // namespace

void PanelPopPersonalize::BuildTemplate(SceneObject& root) {
  orbix::PanelBase& base = PanelBase::Build(root);
  SceneObject& body = PanelPopBase::Build(base, kDialogSize).Owner();
  UIExtension::SetAnchorsAndPosition(UIExtension::CreateDialogText(body, "TextContent", {780.0f, 420.0f}), {0.5f, 0.5f},
                                     {0.0f, 150.0f});
  UIExtension::SetAnchorsAndPosition(UIExtension::CreateDialogText(body, "TextAllow", {520.0f, 100.0f}), {0.5f, 0.5f},
                                     {-120.0f, -140.0f});
  // With centred pivots the label, 520 wide at -120, spans -380 to 140 and the switch, 200 wide at
  // 260, spans 160 to 360, so 20 stays free between them. Widening either needs a shift of the
  // other.
  UIExtension::SetAnchorsAndPosition(BtnSwitch::Build(body, "BtnAllow", {200.0f, 100.0f}), {0.5f, 0.5f},
                                     {260.0f, -140.0f});
  UIExtension::SetAnchorsAndPosition(BtnCommon::Build(body, "BtnBack", kButtonSize, BtnCommon::Color::Green),
                                     {0.5f, 0.0f}, {-210.0f, 120.0f});
  UIExtension::SetAnchorsAndPosition(BtnCommon::Build(body, "BtnSave", kButtonSize, BtnCommon::Color::Yellow),
                                     {0.5f, 0.0f}, {210.0f, 120.0f});
}

void PanelPopPersonalize::OnInit(const std::shared_ptr<UIPanelData>&) {
  const SceneObject& self = Owner();
  const std::string body = kBody;
  UIExtension::BindElement(PanelBase, self, "PanelBase");
  UIExtension::BindElement(PanelPopBase, self, body);
  UIExtension::BindElement(TextContent, self, body + "/TextContent");
  UIExtension::BindElement(TextAllow, self, body + "/TextAllow");
  UIExtension::BindElement(BtnAllow, self, body + "/BtnAllow");
  UIExtension::BindElement(BtnBack, self, body + "/BtnBack");
  UIExtension::BindElement(BtnSave, self, body + "/BtnSave");
}

void PanelPopPersonalize::OnOpen(const std::shared_ptr<UIPanelData>& data) {
  // Opened without data, the panel falls back to a default object, whose FromGdpr is false.
  _fromGdpr = DataOrDefault<PanelPopPersonalizeData>(data)->FromGdpr;
  AnalyticService::Instance().LogEvent(GAnalyticKey::show_sdk_consent_option);
  // Starting from the stored consent means that a save without touching the switch writes the same
  // value again.
  _isAllow = StatusUtil::GDPR;
  if (BtnAllow) {
    BtnAllow->SetOn(_isAllow);
    // Only the working copy changes here. Writing StatusUtil::GDPR at this point would make back
    // and close keep an unsaved choice.
    BtnAllow->OnSwitchClick = [this](bool on) { _isAllow = on; };
  }
  // With the back button hidden, the close button still leads to OnBtnBackClick, so there is a way
  // out without saving.
  UIExtension::SetActive(BtnBack, _fromGdpr);
  UIExtension::BindClick(BtnBack, this, [this] { OnBtnBackClick(); });
  UIExtension::BindClick(BtnSave, this, [this] { OnBtnSaveClick(); });
  if (PanelPopBase && PanelPopBase->BtnClose) {
    PanelPopBase->BtnClose->onClick.UnsubscribeOwner(this);
    PanelPopBase->BtnClose->onClick.Subscribe(this, [this] { OnBtnBackClick(); });
  }
}

void PanelPopPersonalize::OnLanguageChange() {
  // This title shares its key with the more button of PanelPopGDPR, and the switch label shares
  // the key of its accept button. Changing one of those texts changes both dialogs.
  if (PanelPopBase && PanelPopBase->TextTitle) UIExtension::LocalizationText(PanelPopBase->TextTitle, GLanguageKey::privacy_settings);
  UIExtension::LocalizationText(TextContent, GLanguageKey::userpolicy_des);
  UIExtension::LocalizationText(TextAllow, GLanguageKey::userpolicy_accept);
  if (BtnBack) UIExtension::LocalizationText(BtnBack->TextTitle, GLanguageKey::common_back);
  if (BtnSave) UIExtension::LocalizationText(BtnSave->TextTitle, GLanguageKey::common_ok);
}

void PanelPopPersonalize::OnDestroy() {
  PanelBase = nullptr;
  PanelPopBase = nullptr;
  TextContent = nullptr;
  TextAllow = nullptr;
  BtnAllow = nullptr;
  BtnBack = nullptr;
  BtnSave = nullptr;
  UIPanel::OnDestroy();
}

void PanelPopPersonalize::OnBtnBackClick() {
  if (!IsOpen()) return;
  UISound::PlaySound("click");
  // _isAllow needs no reset on the way out, since the next OnOpen reads the stored consent again.
  CloseSelf();
  if (PanelPopBase) PanelPopBase->PalyOutSound();
}

void PanelPopPersonalize::OnBtnSaveClick() {
  if (!IsOpen()) return;
  UISound::PlaySound("click");
  // The choice reaches the ad layer from both entries: a consent the player just gave or
  // withdrew must never stay unknown to it.
  AdManager::Instance().SetHasUserConsent(_isAllow);
  if (!_fromGdpr)
    AnalyticService::Instance().LogEvent(_isAllow ? GAnalyticKey::click_sdk_consent_save_accept
                                                  : GAnalyticKey::click_sdk_consent_save_reject);
  // The key is written before CloseSelf, so code that runs on closing already reads the new
  // choice.
  StatusUtil::GDPR = _isAllow;
  CloseSelf();
  if (PanelPopBase) PanelPopBase->PalyOutSound();
}

}  // namespace orbix
