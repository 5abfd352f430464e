/*
 * Builds and runs a pop-up that requests the notification permission. BuildTemplate creates the
 * nodes, and OnInit later finds them by the same path strings, so a renamed node must change in
 * both places. Opening resets the state and subscribes to the buttons and to the application focus
 * event. The main button has two roles, and BindButton switches between them: it requests the
 * permission until focus comes back to the open panel, then it closes the panel.
 */
#include "shell/ui/PanelPopNotification.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progression/status/GameConfig.h"
#include "progression/text/GLanguageKey.h"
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
// Ends in a slash so that child names can be appended directly; the path of ImgPopBg itself is
// written without it in OnInit.
constexpr const char* kBody = "PanelBase/ImgBaseUI/ImgPopBg/";

}  // namespace

void PanelPopNotification::BuildTemplate(SceneObject& root) {
  orbix::PanelBase& base = PanelBase::Build(root);
  SceneObject& body = PanelPopBase::Build(base, kDialogSize).Owner();
  UIExtension::SetAnchoredPosition(UIExtension::CreateDialogText(body, "TextContent", {760.0f, 260.0f}), {0.0f, 140.0f});
  TextBase& coin =
      UIExtension::SetAnchoredPosition(UIExtension::CreateDialogText(body, "TextCoin", {400.0f, 100.0f}), {0.0f, -60.0f});
  coin.SetFontSize(64);
  UIExtension::SetAnchoredPosition(BtnCommon::Build(body, "BtnNotification", {560.0f, 140.0f}, BtnCommon::Color::Green),
                                   {0.0f, -280.0f});
}

void PanelPopNotification::OnInit(const std::shared_ptr<UIPanelData>&) {
  const SceneObject& self = Owner();
  const std::string body = kBody;
  UIExtension::BindElement(PanelPopBase, self, "PanelBase/ImgBaseUI/ImgPopBg");
  UIExtension::BindElement(TextContent, self, body + "TextContent");
  UIExtension::BindElement(TextCoin, self, body + "TextCoin");
  UIExtension::BindElement(BtnNotification, self, body + "BtnNotification");
}

void PanelPopNotification::OnOpen(const std::shared_ptr<UIPanelData>&) {
  // Without this reset, a second opening would start with the button label left from the previous
  // ask.
  _asked = false;
  _granted = PlatformUtil::HaveNotificatoinPermission();
  BindButton(&PanelPopNotification::OnGrantClick);
  if (PanelPopBase && PanelPopBase->BtnClose) {
    UIExtension::SetActive(PanelPopBase->BtnClose, true);
    // Dropping this owner's old handler first keeps a repeated open from running OnCloseClick
    // twice for one click.
    PanelPopBase->BtnClose->onClick.UnsubscribeOwner(this);
    PanelPopBase->BtnClose->onClick.Subscribe(this, [this] { OnCloseClick(); });
  }
  Engine::Get().ApplicationFocus.UnsubscribeOwner(this);
  Engine::Get().ApplicationFocus.Subscribe(this, [this](bool hasFocus) { OnFocus(hasFocus); });
}

void PanelPopNotification::OnLanguageChange() {
  if (PanelPopBase) UIExtension::LocalizationText(PanelPopBase->TextTitle, GLanguageKey::notification_title);
  UIExtension::LocalizationText(TextContent, GLanguageKey::notification_content);
  if (TextCoin) TextCoin->SetText(fmt::format("+{0}", GameConfig::AllowNotificationAward));
  // The label depends on _asked, so a language change after the ask translates the OK text instead
  // of bringing back the grant text.
  if (BtnNotification)
    UIExtension::LocalizationText(BtnNotification->TextTitle,
                                  _asked ? GLanguageKey::common_ok : GLanguageKey::notification_grant);
}

// Replaces the click handler rather than adding one, so a click runs just the handler bound last.
void PanelPopNotification::BindButton(void (PanelPopNotification::*handler)()) {
  if (!BtnNotification || !BtnNotification->Btn) return;
  BtnNotification->Btn->onClick.UnsubscribeOwner(this);
  BtnNotification->Btn->onClick.Subscribe(this, [this, handler] { (this->*handler)(); });
}

void PanelPopNotification::OnGrantClick() {
  UISound::PlaySound("click");
  PlatformUtil::RequestNotificationPermission();
  // Changes the label only; the click handler is swapped in OnFocus.
  _asked = true;
  if (BtnNotification) UIExtension::LocalizationText(BtnNotification->TextTitle, GLanguageKey::common_ok);
  if (PanelPopBase) UIExtension::SetActive(PanelPopBase->BtnClose, false);
}

void PanelPopNotification::OnCloseClick() { CloseSelf(); }

void PanelPopNotification::OnFocus(bool hasFocus) {
  // Losing focus is ignored, and so is a focus event that arrives while the panel is not open.
  if (!hasFocus || !IsOpen()) return;
  _granted = PlatformUtil::HaveNotificatoinPermission();
  BindButton(&PanelPopNotification::OnCloseClick);
}

void PanelPopNotification::OnClose() {
  // TryGet is used because the engine may already be gone during shutdown.
  if (Engine* engine = Engine::TryGet()) engine->ApplicationFocus.UnsubscribeOwner(this);
}

void PanelPopNotification::OnDestroy() {
  // Repeated here so that destruction without a preceding close leaves no focus handler holding a
  // dangling this.
  if (Engine* engine = Engine::TryGet()) engine->ApplicationFocus.UnsubscribeOwner(this);
  PanelPopBase = nullptr;
  TextContent = TextCoin = nullptr;
  BtnNotification = nullptr;
  UIPanel::OnDestroy();
}

}  // namespace orbix
