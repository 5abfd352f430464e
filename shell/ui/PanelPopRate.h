#pragma once
// PanelPopRate: five stars; submitting five opens the store page, fewer just close.
// Submit stays disabled until a star is chosen, and every open starts with none lit.
//
// Template: PanelBase, PanelPopBase (ImgPopBg with RTTitleBg/TextTitle and BtnClose), and
// in ImgPopBg: TextTitle, TxtContent, LayoutStar / BtnStar0..4 (BtnStar), BtnSubmit.
// Panel of the UI framework; main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

namespace orbix {

class BtnCommon;
class BtnStar;
class PanelBase;
class PanelPopBase;
class SceneObject;
class TextBase;

class PanelPopRate : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopRate";
  static constexpr float kCloseDelay = 0.1f;

  static void BuildTemplate(SceneObject& root);

  int RateScore() const { return _rateScore; }
  void OnStarClick(int index);

  orbix::PanelBase* PanelBase = nullptr;
  orbix::PanelPopBase* PanelPopBase = nullptr;
  TextBase* TextTitle = nullptr;
  TextBase* TxtContent = nullptr;
  SceneObject* LayoutStar = nullptr;
  BtnCommon* BtnSubmit = nullptr;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;
  void OnDestroy() override;

 private:
  void LightStars(int count);
  void OnSubmitClick();
  void OnCloseClick();
  void CloseLater();

  int _rateScore = 0;
  std::vector<BtnStar*> _btnStarArray;
};

}  // namespace orbix
