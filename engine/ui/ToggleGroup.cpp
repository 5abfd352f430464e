/*
 * Keeps a list of toggle ids and turns the other members off when one goes on. Switching goes
 * through SetIsOn, which asks this group again whether a toggle may go off, so both switching
 * loops raise _allowSwitchOff while they run and then restore it.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Toggle.h"

namespace orbix {

std::vector<Toggle*> ToggleGroup::LiveToggles() const {
  std::vector<Toggle*> live;
  const Scene& scene = Owner().GetScene();
  for (ObjectId id : _toggles)
    if (auto* toggle = static_cast<Toggle*>(scene.FindComponent(id))) live.push_back(toggle);
  return live;
}

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* toggle : LiveToggles())
    if (toggle->IsOn()) return toggle;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
  const bool allow = _allowSwitchOff;
  _allowSwitchOff = true;
  for (Toggle* toggle : LiveToggles()) toggle->SetIsOn(false);
  _allowSwitchOff = allow;
}

void ToggleGroup::Add(Toggle& toggle) {
  if (std::find(_toggles.begin(), _toggles.end(), toggle.Id()) == _toggles.end()) _toggles.push_back(toggle.Id());
}

void ToggleGroup::Remove(const Toggle& toggle) { std::erase(_toggles, toggle.Id()); }

void ToggleGroup::NotifyOn(const Toggle& on) {
  const bool allow = _allowSwitchOff;
  _allowSwitchOff = true;  // let the others go off
  // LiveToggles returns a copy, so a handler that joins or leaves the group does not disturb this
  // loop.
  for (Toggle* toggle : LiveToggles())
    if (toggle != &on) toggle->SetIsOn(false);
  _allowSwitchOff = allow;
}

}  // namespace orbix
