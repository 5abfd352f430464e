#pragma once
// Selectable: the input side shared by buttons, toggles and input fields.
//
// A selectable reacts only while it is interactable: its own flag, every CanvasGroup above
// it allowing interaction, and its object active. Pointer-down and pointer-up listeners
// (press animations) fire for interactable selectables only; the UI's pointer dispatch
// calls PointerDown/PointerUp/Click. Listeners are Multicasts: Subscribe returns an id
// for Unsubscribe, and a listener may remove itself while it runs. Component; main thread.

#include "engine/events/Multicast.h"
#include "engine/scene/Component.h"

namespace orbix {

class Selectable : public Component {
 public:
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  // Own flag, canvas groups above, active and enabled.
  bool IsInteractable() const;

  Multicast<> onPointerDown;
  Multicast<> onPointerUp;

  // Each answers false (and does nothing) when not interactable.
  bool PointerDown();
  bool PointerUp();
  // A completed press: the button's click, the toggle's flip, the input field's focus.
  bool Click();

 protected:
  virtual void OnClick() {}

 private:
  bool _interactable = true;
};

}  // namespace orbix
