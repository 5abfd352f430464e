/*
 * Shows the settings dialog: two switch rows that write straight to the stored status, rows that
 * open further pop-ups, and several ways to close it. BuildTemplate lays out the rows and OnInit
 * finds them by path, then hides the control that each kind of row does not use. Every opening
 * reloads the switches from StatusUtil and calls Bind to attach the handlers. Missing elements are
 * tolerated in most places through null checks, so a partly built template still opens.
 */
#include "shell/ui/PanelPopSetting.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/GLanguageKey.h"
#include "shell/platform/BuildSettings.h"
#include "shell/ui/BtnCommon.h"
#include "shell/ui/BtnSwitch.h"
#include "shell/ui/CellSettingContent.h"
#include "shell/ui/PanelBase.h"
#include "shell/ui/PanelPopAbout.h"
#include "shell/ui/PanelPopBase.h"
#include "shell/ui/PanelPopNotification.h"
#include "shell/ui/PanelPopRate.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"
#include "shell/ui/UILevel.h"
#include "shell/ui/UISound.h"

namespace orbix {
namespace {

constexpr glm::vec2 kDialogSize{900.0f, 1320.0f};
constexpr glm::vec2 kCellSize{780.0f, 130.0f};
constexpr std::string_view kClick = "click";
constexpr const char* kBody = "PanelBase/ImgBaseUI/ImgPopBg/";

}  // namespace

void PanelPopSetting::BuildTemplate(SceneObject& root) {
  orbix::PanelBase& base = PanelBase::Build(root);
  SceneObject& body = PanelPopBase::Build(base, kDialogSize).Owner();
  UIExtension::SetAnchoredPosition(UIControls::CreateButton(body, "ImgIcon", "icon_app", {180.0f, 180.0f}),
                                   {0.0f, 430.0f});
  UIExtension::SetAnchoredPosition(UIExtension::CreateDialogText(body, "TextGame", {700.0f, 80.0f}), {0.0f, 300.0f});

  // Room for five rows and the four gaps between them: 5 * 130 + 4 * 12 = 698. The 12 must match
  // the layout spacing below. With centred pivots the top edge lies at -100 + 349 = 249, just
  // under the game name, whose lower edge is at 300 - 40 = 260.
  SceneObject& holder = UIControls::CreateNode(body, "ImgElementHolder", {kCellSize.x, 5 * kCellSize.y + 4 * 12.0f});
  // Rows stack from the holder's top, which stays below the game name.
  holder.GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, -100.0f});
  VerticalLayoutGroup& layout = holder.AddComponent<VerticalLayoutGroup>();
  layout.SetSpacing(12.0f);
  // The order here is the order of the rows, and the names must match the paths in OnInit. Only
  // the first entry spells out std::pair: it fixes the element type of the list, and the bare
  // braces after it convert to that type.
  for (auto [name, icon] : {std::pair{"CellSound", "icon_sound"}, {"CellVibrate", "icon_vibrate"},
                            {"CellFeedback", "icon_feedback"}, {"CellRateUs", "icon_rate"}, {"CellAbout", "icon_info"}})
    CellSettingContent::Build(holder, name, kCellSize, icon);

  TextBase& version = UIExtension::CreateDialogText(body, "TextVersion", {400.0f, 60.0f});
  version.SetFontSize(32);
  UIExtension::SetAnchoredPosition(version, {0.0f, -430.0f});
  UIExtension::SetAnchoredPosition(BtnCommon::Build(body, "BtnContinue", {520.0f, 140.0f}, BtnCommon::Color::Green),
                                   {0.0f, -545.0f});
}

void PanelPopSetting::OnInit(const std::shared_ptr<UIPanelData>&) {
  const SceneObject& self = Owner();
  const std::string body = kBody;
  UIExtension::BindElement(PanelBase, self, "PanelBase");
  UIExtension::BindElement(PanelPopBase, self, "PanelBase/ImgBaseUI/ImgPopBg");
  UIExtension::BindElement(ImgIcon, self, body + "ImgIcon");
  UIExtension::BindElement(TextGame, self, body + "TextGame");
  UIExtension::BindElement(TextVersion, self, body + "TextVersion");
  UIExtension::BindElement(CellSound, self, body + "ImgElementHolder/CellSound");
  UIExtension::BindElement(CellVibrate, self, body + "ImgElementHolder/CellVibrate");
  UIExtension::BindElement(CellFeedback, self, body + "ImgElementHolder/CellFeedback");
  UIExtension::BindElement(CellRateUs, self, body + "ImgElementHolder/CellRateUs");
  UIExtension::BindElement(CellAbout, self, body + "ImgElementHolder/CellAbout");
  UIExtension::BindElement(BtnContinue, self, body + "BtnContinue");
  // Only the two switch rows show a switch; the others are plain buttons.
  for (CellSettingContent* cell : {CellFeedback, CellRateUs, CellAbout})
    if (cell) UIExtension::SetActive(cell->BtnSwitch, false);
  // The reverse for the sound and vibration rows: their plain button is hidden, leaving the switch
  // as the control.
  for (CellSettingContent* cell : {CellSound, CellVibrate})
    if (cell) UIExtension::SetActive(cell->Btn, false);
}

void PanelPopSetting::OnOpen(const std::shared_ptr<UIPanelData>&) {
  // The stored values are put on the switches before Bind registers the listeners that write
  // changes back.
  if (CellSound && CellSound->BtnSwitch) CellSound->BtnSwitch->SetOn(StatusUtil::SoundOn.Get());
  if (CellVibrate && CellVibrate->BtnSwitch) CellVibrate->BtnSwitch->SetOn(StatusUtil::VibrateOn.Get());
  // The feedback row is built and translated like the others but hidden at each opening, and Bind
  // gives it no handler.
  if (CellFeedback) CellFeedback->Owner().SetActive(false);
  Bind();
}

void PanelPopSetting::OnLanguageChange() {
  UIExtension::LocalizationText(CellSound ? CellSound->TextTitle : nullptr, GLanguageKey::common_sound);
  UIExtension::LocalizationText(CellVibrate ? CellVibrate->TextTitle : nullptr, GLanguageKey::common_vibration);
  UIExtension::LocalizationText(CellFeedback ? CellFeedback->TextTitle : nullptr, GLanguageKey::feedback_title);
  UIExtension::LocalizationText(CellAbout ? CellAbout->TextTitle : nullptr, GLanguageKey::about_title);
  UIExtension::LocalizationText(CellRateUs ? CellRateUs->TextTitle : nullptr, GLanguageKey::rate_us_title);
  if (BtnContinue) UIExtension::LocalizationText(BtnContinue->TextTitle, GLanguageKey::common_continue);
  if (TextGame) TextGame->SetText(BuildSettings::Instance().GetString("App.ProductName", "Orbix"));
  // The v is added here, so the setting holds the bare number; the default 0.0.0 would read
  // v0.0.0.
  if (TextVersion) TextVersion->SetText("v" + BuildSettings::Instance().GetString("App.Version", "0.0.0"));
}

// Runs on every opening. The switch listeners capture nothing and touch only global status, so
// they do not depend on this panel staying alive; the click handlers are bound with this as their
// owner.
void PanelPopSetting::Bind() {
  if (CellSound)
    CellSound->RegisterSwitchListener([](bool on) {
      // Stored before the click is played, so PlaySound already runs under the new setting.
      StatusUtil::SoundOn = on;
      UISound::PlaySound(kClick);
    });
  if (CellVibrate)
    CellVibrate->RegisterSwitchListener([](bool on) {
      StatusUtil::VibrateOn = on;
      UISound::PlaySound(kClick);
    });
  // Wraps an opener into a click handler that plays the click first. The opener is copied into the
  // returned lambda because the parameter ends with this call, and the UI manager is looked up at
  // click time, not at binding time.
  auto open = [](auto opener) {
    return [opener] {
      UISound::PlaySound(kClick);
      opener(Engine::Get().UI());
    };
  };
  // The handler opens the next pop-up without closing this panel, so the settings are still open
  // when that one is dismissed.
  if (CellAbout)
    UIExtension::BindClick(CellAbout->Btn, this,
                           open([](UIManager& ui) { ui.OpenPanel<PanelPopAbout>(UILevel_PopUI); }));
  if (CellRateUs)
    UIExtension::BindClick(CellRateUs->Btn, this,
                           open([](UIManager& ui) { ui.OpenPanel<PanelPopRate>(UILevel_PopUI); }));
  // The feedback row stays hidden; its panel is opened from elsewhere.
  auto close = [this] {
    UISound::PlaySound(kClick);
    CloseSelf();
  };
  // One handler serves the continue button, the app icon and the frame's close button, so all
  // three play the click and close the panel in the same way.
  if (BtnContinue) UIExtension::BindClick(BtnContinue->Btn, this, close);
  UIExtension::BindClick(ImgIcon, this, close);
  if (PanelPopBase) UIExtension::BindClick(PanelPopBase->BtnClose, this, close);
}

void PanelPopSetting::OnMusicSwitch(bool on) {
  StatusUtil::MusicOn = on;
  UISound::PlaySound(kClick);
}

void PanelPopSetting::OnNotificationClick() {
  UISound::PlaySound(kClick);
  Engine::Get().UI().OpenPanel<PanelPopNotification>(UILevel_PopUI);
}

void PanelPopSetting::OnCloseClick() {
  UISound::PlaySound(kClick);
  CloseSelf();
}

void PanelPopSetting::OnDestroy() {
  // These pointers are borrowed from the scene tree. Once they are null, the checks used
  // throughout this class skip the elements instead of reaching destroyed ones.
  PanelBase = nullptr;
  PanelPopBase = nullptr;
  TextGame = TextVersion = nullptr;
  ImgIcon = nullptr;
  CellSound = CellVibrate = CellFeedback = CellRateUs = CellAbout = nullptr;
  BtnContinue = nullptr;
  // The base class cleans up last, after this panel has let go of its elements.
  UIPanel::OnDestroy();
}

}  // namespace orbix
