#pragma once
// PanelPopCommon: the configurable confirmation dialog (title, picture, text, a sure and a
// cancel button, a close button), laid out entirely from its PanelPopCommonData.
//
// A button is shown when it has a callback or a text; the title band is 130 high with a
// title and 50 without; the buttons sit in a grid of one full-width cell (637) or two
// cells, side by side (408 each) or stacked. Buttons close the dialog 0.1 s after their
// callback unless their AutoClose is off. With SureBtnShowVideo the opener puts BtnSure
// into rewarded-video mode and hands its result to OnBtnSureVideoClick.
//
// Template: PanelBase, PanelPopBase (ImgPopBg with RTTitleBg/TextTitle and BtnClose), and
// in ImgPopBg: ImgContent, TextContent, LayoutBtnGroup / BtnCancel, BtnSure (BtnCommon).
// The data object is the opener's. Panel of the UI framework; main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

namespace orbix {

class BtnCommon;
class GridLayoutGroup;
class Image;
class PanelBase;
class PanelPopBase;
class SceneObject;
class TextBase;

struct PanelPopCommonData : UIPanelData {
  enum class Axis { Vertical = 0, Horizontal = 1 };

  std::string TitleLocalizationText;
  std::string ContentSprite;
  glm::vec4 ContentSpriteColor{1.0f};
  std::string ContentLocalizationText;
  TextAnchor ContentAnchor = TextAnchor::MiddleCenter;
  std::string SureLocalizationText;
  std::string CancelLocalizationText;
  std::function<void()> SureCallBack;
  std::function<void()> CancelCallBack;
  Axis BtnAxis = Axis::Vertical;
  bool ShowBtnClose = true;
  bool SureAutoClose = true;
  bool CancelAutoClose = true;
  bool SureBtnShowVideo = false;
  std::function<void(bool)> SureVideoCallBack;
  bool ExchangeBtn = false;
};

class PanelPopCommon : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopCommon";
  static constexpr float kTitleBgHeight = 130.0f;
  static constexpr float kTitleBgHeightEmpty = 50.0f;
  static constexpr float kCellWidthRow = 637.0f;     // fixed row count: one cell per row
  static constexpr float kCellWidthColumn = 408.0f;  // two columns side by side
  static constexpr float kCloseDelay = 0.1f;

  static void BuildTemplate(SceneObject& root);

  PanelPopCommonData& mData();
  PanelPopCommonData& Data() { return mData(); }
  void ClearUIComponents();

  void OnBtnSureVideoClick(bool reward);

  orbix::PanelBase* PanelBase = nullptr;
  orbix::PanelPopBase* PanelPopBase = nullptr;
  Image* ImgContent = nullptr;
  TextBase* TextContent = nullptr;
  GridLayoutGroup* LayoutBtnGroup = nullptr;
  BtnCommon* BtnCancel = nullptr;
  BtnCommon* BtnSure = nullptr;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;
  void OnDestroy() override;

 private:
  void BindButtons();
  void Layout();
  void OnBtnCancelClick();
  void OnBtnSureClick();
  void OnBtnCloseClick();
  void CloseLater();
  void ClosePop();
  bool SureShown() const;
  bool CancelShown() const;

  std::shared_ptr<PanelPopCommonData> mPrivateData;
};

}  // namespace orbix
