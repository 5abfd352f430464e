#pragma once
// PanelPopSetting: the settings pop-up: sound and vibration switches, rows that open the
// about, rate and feedback panels, and the app version.
//
// The switches show the stored SoundOn and VibrateOn without writing them; only a tap
// writes. The feedback row is built but hidden (the feedback panel is opened elsewhere).
//
// Template: PanelBase, PanelPopBase (ImgPopBg with RTTitleBg/TextTitle and BtnClose), and
// in ImgPopBg: ImgIcon (Button), TextGame, ImgElementHolder / CellSound, CellVibrate,
// CellFeedback, CellRateUs, CellAbout (CellSettingContent), TextVersion, BtnContinue.
// Panel of the UI framework; main thread only.

#include <memory>
#include <string_view>

#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

namespace orbix {

class BtnCommon;
class Button;
class CellSettingContent;
class PanelBase;
class PanelPopBase;
class SceneObject;
class TextBase;

struct PanelPopSettingData : UIPanelData {};

class PanelPopSetting : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopSetting";

  static void BuildTemplate(SceneObject& root);

  orbix::PanelBase* PanelBase = nullptr;
  orbix::PanelPopBase* PanelPopBase = nullptr;
  TextBase* TextGame = nullptr;
  TextBase* TextVersion = nullptr;
  Button* ImgIcon = nullptr;
  CellSettingContent* CellSound = nullptr;
  CellSettingContent* CellVibrate = nullptr;
  CellSettingContent* CellFeedback = nullptr;
  CellSettingContent* CellRateUs = nullptr;
  CellSettingContent* CellAbout = nullptr;
  BtnCommon* BtnContinue = nullptr;

  // Handlers for templates that show these controls; this template binds none of them.
  void OnMusicSwitch(bool on);
  void OnNotificationClick();
  void OnCloseClick();

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;
  void OnDestroy() override;

 private:
  void Bind();
};

}  // namespace orbix
