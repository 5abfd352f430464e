#pragma once
// PanelPopFeedback: the feedback pop-up. The player ticks reasons, may write a text and
// must then give an e-mail; Submit sends one signed document (NetWorkParam::FeedBackParam)
// to the feedback endpoint of the build settings, once per tap, without retry.
//
// The answer arrives on a network worker and is handed to the main thread through Loom:
// ret 200 shows the success toast and closes the panel; anything else (including no
// answer) shows the failure toast and keeps the inputs. A panel closed in the meantime is
// left alone; the toast still shows.
//
// Template:
//   PanelBase, PanelPopBase (ImgPopBg with RTTitleBg/TextTitle and BtnClose), and in
//   ImgPopBg: TextMessage, LayoutCellFeedback / CellFeedback0..3 (CellFeedback),
//   ScrollInputContent (Viewport/Content/TextContentBg), InputContent, InputEmail,
//   BtnClear, BtnSubmit (BtnCommon).
// Panel of the UI framework on the PopUI level; main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/TweenHandle.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"
#include "shell/net/NetworkUtil.h"

namespace orbix {

class BtnCommon;
class Button;
class CellFeedback;
class InputField;
class PanelBase;
class PanelPopBase;
class ScrollRect;
class SceneObject;
class TextBase;

struct PanelPopFeedbackData : UIPanelData {};

class PanelPopFeedback : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopFeedback";
  // The reasons as they are sent, one row each, in display order.
  static constexpr std::string_view kReasons[] = {"Too many ads", "Stages are too hard", "Bugs or crashes",
                                                  "Other ideas"};

  static void BuildTemplate(SceneObject& root);

  // [SECTION] The form's steps (public for the automation driver and tests)
  // Sets the colour and text of `key`, shows the line, restarts the shake and plays it
  // when `animation`.
  void ShowMessage(glm::vec4 color, std::string_view key, bool animation);
  void HideMessage();
  // True when at least one row is ticked; otherwise shows the subtitle (error colour and
  // shake with useAniAlert, else normal colour).
  bool CheckCellChoose(bool useAniAlert);
  // Passes with no text and no e-mail, or with a valid e-mail; otherwise the e-mail
  // message shakes.
  bool CheckEmail();
  // The Content of every ticked row, in row order.
  std::vector<std::string> ChosenReasons() const;
  void Submit();

  const std::string& ContentStr() const { return _contentStr; }
  const std::string& EmailStr() const { return _emailStr; }
  // Documents sent by this panel (each tap of a valid form sends one).
  int SentCount() const { return _sentCount; }

  orbix::PanelBase* PanelBase = nullptr;
  orbix::PanelPopBase* PanelPopBase = nullptr;
  TextBase* TextMessage = nullptr;
  SceneObject* LayoutCellFeedback = nullptr;
  ScrollRect* ScrollInputContent = nullptr;
  TextBase* TextContentBg = nullptr;
  InputField* InputContent = nullptr;
  InputField* InputEmail = nullptr;
  Button* BtnClear = nullptr;
  BtnCommon* BtnSubmit = nullptr;
  std::vector<CellFeedback*> CellFeedbackList;

  glm::vec4 normalColor{0.45f, 0.45f, 0.45f, 1.0f};
  glm::vec4 errorColor{0.9f, 0.2f, 0.2f, 1.0f};

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;

 private:
  void BindEvents();
  void OnContentChanged(const std::string& text);
  void OnAnswer(std::shared_ptr<NetworkUtil::ResponseData> answer);

  std::string _contentStr;
  std::string _emailStr;
  // Bound to the message line: it dies with the panel.
  TweenHandle _messageAni;
  int _sentCount = 0;
};

}  // namespace orbix
