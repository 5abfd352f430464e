#pragma once
// PanelPopAbout: terms, privacy policy, privacy settings, and the hidden tap code that
// switches the debug console on in a product build.
//
// Taps on the title (1), the icon (2) and the content text (3) are collected while the
// panel is open and compared with the build's code (setting "About.CheatCode", eight digits
// of 1 to 3) only when it closes: an exact match activates the console and shows the home
// screen's cheat button. An unset or malformed code unlocks nothing.
//
// Template: PanelBase, PanelPopBase (ImgPopBg with RTTitleBg/TextTitle (+Button) and
// BtnClose), and in ImgPopBg: ImgIcon (Button), TextContent (+Button), TextTerm,
// TextPrivacy, TextPrivacySetting (text buttons), BtnShare. Panel of the UI framework;
// main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

namespace orbix {

class Button;
class PanelBase;
class PanelPopBase;
class SceneObject;
class TextBase;

class PanelPopAbout : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopAbout";
  static constexpr size_t kCodeLength = 8;

  static void BuildTemplate(SceneObject& root);
  // The build's code; empty when the setting is missing or not eight digits of 1 to 3.
  static std::vector<int> LoadCheatList();

  const std::vector<int>& ClickList() const { return clickList; }

  orbix::PanelBase* PanelBase = nullptr;
  orbix::PanelPopBase* PanelPopBase = nullptr;
  Button* ImgIcon = nullptr;
  TextBase* TextContent = nullptr;
  TextBase* TextTerm = nullptr;
  TextBase* TextPrivacy = nullptr;
  TextBase* TextPrivacySetting = nullptr;
  Button* BtnShare = nullptr;

  void OnVersionUpgradeClick();

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  void Bind();
  void OnPrivacySettingClick();
  static void UnlockDebugTools();

  std::vector<int> cheatList;
  std::vector<int> clickList;
};

}  // namespace orbix
