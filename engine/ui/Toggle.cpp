/*
 * Flips a toggle's state while keeping its group consistent. The group is stored by id and looked
 * up on each use, so a destroyed group reads as none. Turning on makes the group switch the others
 * off before this toggle raises its own event.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ToggleGroup.h"

namespace orbix {

ToggleGroup* Toggle::Group() const {
  return static_cast<ToggleGroup*>(Owner().GetScene().FindComponent(_group));
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = Group()) old->Remove(*this);
  _group = group ? group->Id() : kNoObject;
  if (!group) return;
  group->Add(*this);
  if (_isOn) group->NotifyOn(*this);
}

void Toggle::Set(bool on, bool notify) {
  if (_isOn == on) return;
  ToggleGroup* group = Group();
  // The lit toggle of a group that may not be empty stays lit.
  if (!on && group && !group->AllowSwitchOff() && group->ActiveToggle() == this) return;
  // Stored before NotifyOn, so handlers of the toggles being switched off already see this one as
  // on.
  _isOn = on;
  if (on && group) group->NotifyOn(*this);
  if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::OnClick() { SetIsOn(!_isOn); }

void Toggle::OnDestroy() {
  if (ToggleGroup* group = Group()) group->Remove(*this);
}

}  // namespace orbix
