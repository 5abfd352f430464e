#pragma once
// ToggleGroup: at most one of its toggles is on; without allowSwitchOff exactly one stays
// on once one was switched on (clicking the lit toggle keeps it lit). Toggles join by
// Toggle::SetGroup and leave when they are destroyed. Component; main thread only.

#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/scene/Component.h"

namespace orbix {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool AllowSwitchOff() const { return _allowSwitchOff; }
  void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }

  // The first live toggle of the group that is on, or null.
  Toggle* ActiveToggle() const;
  void SetAllTogglesOff();

 private:
  friend class Toggle;
  void Add(Toggle& toggle);
  void Remove(const Toggle& toggle);
  // A toggle of the group turned on: switch the others off.
  void NotifyOn(const Toggle& toggle);
  std::vector<Toggle*> LiveToggles() const;

  std::vector<ObjectId> _toggles;  // component ids; dead ones are skipped
  bool _allowSwitchOff = false;
};

}  // namespace orbix
