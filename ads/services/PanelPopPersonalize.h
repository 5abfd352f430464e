#pragma once
// PanelPopPersonalize: the consent options. The allow switch only changes a working flag;
// save writes it to the status key GDPR and hands it to the ad layer; back and close
// leave without saving. Opened by the consent dialog (FromGdpr: the back button shows and
// no save analytics are sent) or by the about panel's privacy entry (no data).
//
// Template: PanelBase, PanelPopBase (ImgPopBg with RTTitleBg/TextTitle and BtnClose), and
// in ImgPopBg: TextContent, TextAllow, BtnAllow (BtnSwitch), BtnBack, BtnSave (BtnCommon).
// Panel of the UI framework; main thread only.

#include <memory>
#include <string_view>

#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

namespace orbix {

class BtnCommon;
class BtnSwitch;
class PanelBase;
class PanelPopBase;
class SceneObject;
class TextBase;

struct PanelPopPersonalizeData : UIPanelData {
  bool FromGdpr = false;
};

class PanelPopPersonalize : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopPersonalize";

  static void BuildTemplate(SceneObject& root);

  // The consent the save button would store.
  bool WorkingFlag() const { return _isAllow; }
  void OnBtnBackClick();
  void OnBtnSaveClick();

  orbix::PanelBase* PanelBase = nullptr;
  orbix::PanelPopBase* PanelPopBase = nullptr;
  TextBase* TextContent = nullptr;
  TextBase* TextAllow = nullptr;
  BtnSwitch* BtnAllow = nullptr;
  BtnCommon* BtnBack = nullptr;
  BtnCommon* BtnSave = nullptr;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;
  void OnDestroy() override;

 private:
  bool _isAllow = false;
  bool _fromGdpr = false;
};

}  // namespace orbix
