#pragma once
// PanelPopBase: the part every pop-up template holds besides PanelBase: the dialog body
// with its title band and close button, and the pop-up's in and out sounds.
//
//   PanelBase/ImgBaseUI/ImgPopBg              dialog body; carries this component
//     RTTitleBg                               title band (its height follows the title)
//       TextTitle
//     BtnClose
//
// The in sound plays when the component wakes, which is when the panel's template is
// built on open. Component; lives with its panel; main thread only.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class Button;
class PanelBase;
class RectTransform;
class TextBase;

class PanelPopBase : public Component {
 public:
  explicit PanelPopBase(bool playSound = true) : PlaySound(playSound) {}

  // Builds the dialog body of `dialogSize` in the centre of the panel's content root.
  static PanelPopBase& Build(PanelBase& panelBase, glm::vec2 dialogSize, bool playSound = true);

  // Plays "window_out"; pop-ups call it right before or after closing themselves.
  void PalyOutSound();

  bool PlaySound = true;
  RectTransform* RTTitleBg = nullptr;
  TextBase* TextTitle = nullptr;
  Button* BtnClose = nullptr;

 protected:
  void Awake() override;
};

}  // namespace orbix
