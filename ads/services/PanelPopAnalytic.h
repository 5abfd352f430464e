#pragma once
// PanelPopAnalytic: the debug checklist of analytics names (opened from the cheat tools).
// Logged names go to ScrollLogged, the others to ScrollUnLog; necessary names also go to
// ScrollNecessary, in red while not logged. TextProgress shows the logged share in
// percent. Rows are built when the panel opens, from AnalyticService's checklist.
//
// Template: PanelBase, PanelPopBase (ImgPopBg with RTTitleBg/TextTitle and BtnClose), and
// in ImgPopBg: TextProgress, ScrollLogged, ScrollUnLog, ScrollNecessary (ScrollRect, rows
// under Viewport/Content). Panel of the UI framework; main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/UIPanel.h"

namespace orbix {

class PanelBase;
class PanelPopBase;
class ScrollRect;
class SceneObject;
class TextBase;

class PanelPopAnalytic : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopAnalytic";
  static constexpr float kRowHeight = 85.0f;
  static constexpr int kFontSize = 50;

  static void BuildTemplate(SceneObject& root);
  // "logged / count * 100" followed by "%"; "0%" for an empty checklist.
  static std::string ProgressText(size_t logged, size_t count);

  orbix::PanelBase* PanelBase = nullptr;
  orbix::PanelPopBase* PanelPopBase = nullptr;
  TextBase* TextProgress = nullptr;
  ScrollRect* ScrollLogged = nullptr;
  ScrollRect* ScrollUnLog = nullptr;
  ScrollRect* ScrollNecessary = nullptr;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnDestroy() override;

 private:
  void Fill();
};

}  // namespace orbix
