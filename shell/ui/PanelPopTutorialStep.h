#pragma once
// PanelPopTutorialStep: the step-limit tutorial pop-up: the level's step count and an
// explanation; a tap anywhere marks the tutorial done, tells the home screen
// (GameStepTutorialFinishedEvent) and closes the pop-up.
//
// Template: PanelBase/ImgBaseUI/BtnTap (full-screen button) / ImgStepBg / TxtStep, TxtContent.
// Panel of the UI framework; main thread only.

#include <memory>
#include <string_view>

#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

namespace orbix {

class Button;
class PanelBase;
class SceneObject;
class TextBase;

struct PanelPopTutorialStepData : UIPanelData {
  int steps = 0;
};

class PanelPopTutorialStep : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopTutorialStep";

  static void BuildTemplate(SceneObject& root);

  PanelPopTutorialStepData& mData();
  PanelPopTutorialStepData& Data() { return mData(); }
  void ClearUIComponents();

  void OnTapClick();

  orbix::PanelBase* PanelBase = nullptr;
  TextBase* TxtStep = nullptr;
  TextBase* TxtContent = nullptr;
  Button* BtnTap = nullptr;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<PanelPopTutorialStepData> mPrivateData;
};

}  // namespace orbix
