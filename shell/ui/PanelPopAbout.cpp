#include "shell/ui/PanelPopAbout.h"

#include <string>

#include "ads/services/PanelPopPersonalize.h"
#include "core/ui/PanelHome.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIManager.h"
#include "progression/status/GameConfig.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/GLanguageKey.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/BuiltinLogGUI.h"
#include "shell/platform/PlatformUtil.h"
#include "shell/platform/VantLog.h"
#include "shell/ui/PanelBase.h"
#include "shell/ui/PanelPopBase.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"
#include "shell/ui/UILevel.h"
#include "shell/ui/UISound.h"

namespace orbix {
namespace {

constexpr glm::vec2 kDialogSize{900.0f, 1100.0f};
constexpr std::string_view kClick = "click";
constexpr std::string_view kTag = "PanelPopAbout";
constexpr const char* kBody = "PanelBase/ImgBaseUI/ImgPopBg/";

// A text that takes taps: the label itself stays transparent to the pointer, the button
// under it catches them.
TextBase& TextButton(SceneObject& parent, std::string name, glm::vec2 size, glm::vec2 at) {
  TextBase& text = UIExtension::SetAnchoredPosition(UIExtension::CreateDialogText(parent, std::move(name), size), at);
  Image& hit = text.Owner().AddComponent<Image>();
  hit.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  text.Owner().AddComponent<Button>();
  return text;
}

Button* ButtonOf(const TextBase* text) { return text ? text->Owner().GetComponent<Button>() : nullptr; }

}  // namespace

void PanelPopAbout::BuildTemplate(SceneObject& root) {
  orbix::PanelBase& base = PanelBase::Build(root);
  orbix::PanelPopBase& pop = PanelPopBase::Build(base, kDialogSize);
  SceneObject& body = pop.Owner();
  if (pop.TextTitle) {
    Image& hit = pop.TextTitle->Owner().AddComponent<Image>();
    hit.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    pop.TextTitle->Owner().AddComponent<Button>();
  }
  UIExtension::SetAnchoredPosition(UIControls::CreateButton(body, "ImgIcon", "icon_app", {200.0f, 200.0f}),
                                   {0.0f, 260.0f});
  TextButton(body, "TextContent", {700.0f, 80.0f}, {0.0f, 110.0f});
  TextButton(body, "TextTerm", {600.0f, 90.0f}, {0.0f, -20.0f});
  TextButton(body, "TextPrivacy", {600.0f, 90.0f}, {0.0f, -130.0f});
  TextButton(body, "TextPrivacySetting", {600.0f, 90.0f}, {0.0f, -240.0f});
  UIExtension::SetAnchoredPosition(UIControls::CreateButton(body, "BtnShare", "btn_share", {120.0f, 120.0f}),
                                   {0.0f, -400.0f});
}

std::vector<int> PanelPopAbout::LoadCheatList() {
  const std::string code = BuildSettings::Instance().GetString("About.CheatCode");
  std::vector<int> list;
  if (code.size() != kCodeLength) return {};
  for (char tap : code) {
    if (tap < '1' || tap > '3') return {};
    list.push_back(tap - '0');
  }
  return list;
}

void PanelPopAbout::OnInit(const std::shared_ptr<UIPanelData>&) {
  const SceneObject& self = Owner();
  const std::string body = kBody;
  UIExtension::BindElement(PanelBase, self, "PanelBase");
  UIExtension::BindElement(PanelPopBase, self, "PanelBase/ImgBaseUI/ImgPopBg");
  UIExtension::BindElement(ImgIcon, self, body + "ImgIcon");
  UIExtension::BindElement(TextContent, self, body + "TextContent");
  UIExtension::BindElement(TextTerm, self, body + "TextTerm");
  UIExtension::BindElement(TextPrivacy, self, body + "TextPrivacy");
  UIExtension::BindElement(TextPrivacySetting, self, body + "TextPrivacySetting");
  UIExtension::BindElement(BtnShare, self, body + "BtnShare");
  cheatList = LoadCheatList();
}

void PanelPopAbout::OnOpen(const std::shared_ptr<UIPanelData>&) {
  clickList.clear();
  UIExtension::SetActive(TextPrivacySetting, StatusUtil::IsShowGdpr.Get());
  Bind();
}

void PanelPopAbout::OnLanguageChange() {
  if (PanelPopBase) UIExtension::LocalizationText(PanelPopBase->TextTitle, GLanguageKey::about_title);
  UIExtension::LocalizationText(TextTerm, GLanguageKey::about_term);
  UIExtension::LocalizationText(TextPrivacy, GLanguageKey::about_privacy);
  UIExtension::LocalizationText(TextPrivacySetting, GLanguageKey::privacy_settings);
  if (TextContent)
    TextContent->SetText(BuildSettings::Instance().GetString("App.ProductName", "Orbix") + " v" +
                         BuildSettings::Instance().GetString("App.Version", "0.0.0"));
}

void PanelPopAbout::Bind() {
  if (PanelPopBase) {
    UIExtension::BindClick(PanelPopBase->BtnClose, this, [this] {
      UISound::PlaySound(kClick);
      UISound::PlaySound("window_out");
      CloseSelf();
    });
    UIExtension::BindClick(ButtonOf(PanelPopBase->TextTitle), this, [this] { clickList.push_back(1); });
  }
  UIExtension::BindClick(ImgIcon, this, [this] { clickList.push_back(2); });
  UIExtension::BindClick(ButtonOf(TextContent), this, [this] { clickList.push_back(3); });
  UIExtension::BindClick(ButtonOf(TextTerm), this, [] {
    UISound::PlaySound(kClick);
    PlatformUtil::OpenURL(GameConfig::URL_Terms());
  });
  UIExtension::BindClick(ButtonOf(TextPrivacy), this, [] {
    PlatformUtil::OpenURL(GameConfig::URL_Privacy());
    UISound::PlaySound(kClick);
  });
  UIExtension::BindClick(ButtonOf(TextPrivacySetting), this, [this] { OnPrivacySettingClick(); });
  UIExtension::BindClick(BtnShare, this, [] { UISound::PlaySound(kClick); });
}

void PanelPopAbout::OnPrivacySettingClick() {
  UISound::PlaySound(kClick);
  if (!StatusUtil::IsShowGdpr.Get()) {
    UIExtension::SetActive(TextPrivacySetting, false);
    return;
  }
  Engine::Get().UI().OpenPanel<PanelPopPersonalize>(UILevel_PopUI);
}

void PanelPopAbout::OnVersionUpgradeClick() {
  UISound::PlaySound(kClick);
  PlatformUtil::OpenURL(GameConfig::URL_Store());
}

void PanelPopAbout::OnClose() {
  if (!cheatList.empty() && clickList == cheatList) UnlockDebugTools();
  clickList.clear();
}

void PanelPopAbout::UnlockDebugTools() {
  if (BuiltinLogGUI* console = BuiltinLogGUI::Instance()) console->Owner().SetActive(true);
  if (PanelHome* home = Engine::Get().UI().GetPanel<PanelHome>()) UIExtension::SetActive(home->Btncheat, true);
  VantLog::StaticLog(kTag, "debug tools unlocked");
}

void PanelPopAbout::OnDestroy() {
  PanelBase = nullptr;
  PanelPopBase = nullptr;
  ImgIcon = nullptr;
  TextContent = TextTerm = TextPrivacy = TextPrivacySetting = nullptr;
  BtnShare = nullptr;
  UIPanel::OnDestroy();
}

}  // namespace orbix
