#pragma once
// PanelPopAdLoading: the small waiting pop-up around an interstitial: a title reading the
// localized "common_loading" and a sand-clock image. Its opener closes it, at once or after
// a delay bound to the panel (a delay on a panel already gone does nothing).
//
//   PanelBase/ImgBaseUI/ImgPopBg              the dialog body (PanelPopBase)
//     RTTitleBg/TextTitle                     "Loading..."
//     ImgSandClock
//
// Panel of the UI framework; main thread only.

#include <memory>
#include <string_view>

#include "engine/ui/UIPanel.h"

namespace orbix {

class PanelBase;
class PanelPopBase;
class SceneObject;

class PanelPopAdLoading : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopAdLoading";

  static void BuildTemplate(SceneObject& root);

  void CloseAdLoading();
  void CloseAdLoading(float duration);

  orbix::PanelBase* PanelBase = nullptr;
  orbix::PanelPopBase* PanelPopBase = nullptr;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;
  void OnDestroy() override;
};

}  // namespace orbix
