#pragma once
// PanelPopGDPR: the consent dialog. Opening it marks the dialog as shown (IsShowGdpr);
// accepting (the accept button or the close button) stores the consent, hands it to the
// ad layer and closes; "more" opens the consent options (PanelPopPersonalize) and closes
// this dialog once those close.
//
// Template: PanelBase, PanelPopBase (ImgPopBg with RTTitleBg/TextTitle and BtnClose), and
// in ImgPopBg: TextContent, BtnMore, BtnAccept (BtnCommon). Panel of the UI framework;
// main thread only.

#include <memory>
#include <string_view>

#include "engine/ui/UIPanel.h"

namespace orbix {

class BtnCommon;
class PanelBase;
class PanelPopBase;
class SceneObject;
class TextBase;

class PanelPopGDPR : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopGDPR";

  static void BuildTemplate(SceneObject& root);

  void OnBtnAcceptClick();
  void OnBtnMoreClick();

  orbix::PanelBase* PanelBase = nullptr;
  orbix::PanelPopBase* PanelPopBase = nullptr;
  TextBase* TextContent = nullptr;
  BtnCommon* BtnAccept = nullptr;
  BtnCommon* BtnMore = nullptr;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;
  void OnDestroy() override;
};

}  // namespace orbix
