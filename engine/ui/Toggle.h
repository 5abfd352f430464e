#pragma once
// Toggle: an on/off Selectable; a click flips it (within a ToggleGroup's rules) and every
// change of isOn, by click or by SetIsOn, raises onValueChanged(isOn) once.
// SetIsOnWithoutNotify changes the state silently (filling a panel from data).

#include "engine/core/ObjectId.h"
#include "engine/events/Multicast.h"
#include "engine/ui/Selectable.h"

namespace orbix {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  // Null leaves any group. The group must live in the same scene.
  void SetGroup(ToggleGroup* group);
  ToggleGroup* Group() const;

  Multicast<bool> onValueChanged;

 protected:
  void OnClick() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);

  bool _isOn = false;
  ObjectId _group;
};

}  // namespace orbix
