/*
 * Records a component's own enabled flag and hands the change to the scene, which decides whether
 * OnEnable or OnDisable is due.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace orbix {

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_owner && !_removed) _owner->GetScene().SyncComponent(*this);
}

bool Component::IsActiveAndEnabled() const { return _enabled && !_removed && _owner && _owner->ActiveInHierarchy(); }

}  // namespace orbix
