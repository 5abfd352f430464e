#pragma once
// PanelPopNotification: asks for the notification permission, showing the reward the
// product promises for it. It grants no coins: nothing pays the reward out.
//
// After the ask the button reads "OK" and the close button hides. When the app returns to
// the foreground while the prompt is open, the permission is read again and the button
// closes the prompt, granted or not.
//
// Template: PanelBase, PanelPopBase (ImgPopBg with RTTitleBg/TextTitle and BtnClose), and
// in ImgPopBg: TextContent, TextCoin, BtnNotification. Panel of the UI framework; main
// thread only.

#include <memory>
#include <string_view>

#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

namespace orbix {

class BtnCommon;
class PanelBase;
class PanelPopBase;
class SceneObject;
class TextBase;

class PanelPopNotification : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopNotification";

  static void BuildTemplate(SceneObject& root);

  bool PermissionGranted() const { return _granted; }

  orbix::PanelPopBase* PanelPopBase = nullptr;
  TextBase* TextContent = nullptr;
  TextBase* TextCoin = nullptr;
  BtnCommon* BtnNotification = nullptr;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  void BindButton(void (PanelPopNotification::*handler)());
  void OnGrantClick();
  void OnCloseClick();
  void OnFocus(bool hasFocus);

  bool _granted = false;
  bool _asked = false;
};

}  // namespace orbix
