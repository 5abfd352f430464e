#pragma once
// SwitchBase: the animated on/off switch: a background with a knob that slides between
// two places on its track and changes colour.
//
// Template (Build makes it; Awake binds the fields from these names):
//   <name>              Button (the whole switch is the click area)
//     BtnBg             background image
//     SelectedIcon      the knob, a child of the switch so it slides on the switch's width
//
// The knob's places are OffPosition and OnPosition as fractions of the free track (switch
// width minus knob width) from the left edge. A panel may veto a change: CheckIfCanSwitch
// gets the wanted state and a reply callback and the switch changes only on a true reply,
// which may come later (the reply is ignored once the switch is gone).
// Component; main thread only.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class Image;
class SceneObject;

struct BaseAnimation {
  bool IconBasePositionChange = true;
  bool IconBaseColorChange = true;
  bool BgBaseColorChange = true;
};

class SwitchBase : public Component {
 public:
  static constexpr glm::vec4 kIconOffColor{217.0f / 255.0f, 217.0f / 255.0f, 217.0f / 255.0f, 1.0f};
  static constexpr glm::vec4 kIconOnColor{105.0f / 255.0f, 253.0f / 255.0f, 51.0f / 255.0f, 1.0f};

  // Builds the template above: a switch of `size` with a square knob as high as the switch.
  static SwitchBase& Build(SceneObject& parent, std::string name, glm::vec2 size);

  bool On() const { return _on; }
  // Animates over AnimTime.
  void SetOn(bool on);
  // Sets the state at once, without animation.
  void InitData(bool on);
  // Tweens the knob and the colours to the current state over `duration`.
  void RefreshUI(float duration);
  // Recomputes the track from the current sizes and puts the knob in place at once.
  void RefreshAttribute();
  void OnBtnClick();

  Image* BtnBg = nullptr;
  Image* SelectedIcon = nullptr;
  float AnimTime = 0.2f;
  orbix::BaseAnimation BaseAnimation;
  float OffPosition = 0.0f;
  float OnPosition = 1.0f;
  glm::vec4 BgOffColor{1.0f};
  glm::vec4 BgOnColor{1.0f};
  glm::vec4 IconOffColor = kIconOffColor;
  glm::vec4 IconOnColor = kIconOnColor;

  std::function<void(bool on)> OnSwitchValueChange;
  std::function<void(bool on, float offLocalPos, float onLocalPos, float duration)> SwitchUIChangedExpand;
  std::function<void(bool wanted, std::function<void(bool allowed)> reply)> CheckIfCanSwitch;

  float VectorFromOffToOn() const { return _vectorFromOffToOn; }
  float OffLocalPos() const { return _offLocalPos; }
  float OnLocalPos() const { return _onLocalPos; }

 protected:
  void Awake() override;

 private:
  void Flip();

  bool _on = false;
  float _vectorFromOffToOn = 0.0f;
  float _offLocalPos = 0.0f;
  float _onLocalPos = 0.0f;
};

}  // namespace orbix
