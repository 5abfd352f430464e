#pragma once
// BtnSwitch: a two-image switch: ImgOn shows while on, ImgOff while off; a click flips it
// and reports the new state through OnSwitchClick. Each image is a whole switch picture,
// a round track with its knob at that state's end, so showing one is all a state change does.
//
// Template (Build makes it; Awake binds the fields from these names):
//   <name>      Button
//     ImgOn     green track, ImgKnob at the right
//     ImgOff    grey track, ImgKnob at the left
// Component; main thread only.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class Image;
class SceneObject;

class BtnSwitch : public Component {
 public:
  static BtnSwitch& Build(SceneObject& parent, std::string name, glm::vec2 size);

  bool On() const { return _on; }
  // Refreshes the images; does not call OnSwitchClick.
  void SetOn(bool on);
  void RefreshOn();
  void OnBtnClick();

  Image* ImgOn = nullptr;
  Image* ImgOff = nullptr;
  std::function<void(bool on)> OnSwitchClick;

 protected:
  void Awake() override;

 private:
  bool _on = false;
};

}  // namespace orbix
