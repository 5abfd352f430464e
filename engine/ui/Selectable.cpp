/*
 * Gates each pointer event on interactability, then raises its listeners or runs the subclass's
 * OnClick hook; the check is made afresh on every call, so press and release are judged
 * separately.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace orbix {

bool Selectable::IsInteractable() const {
  return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

bool Selectable::PointerDown() {
  if (!IsInteractable()) return false;
  onPointerDown.Invoke();
  return true;
}

bool Selectable::PointerUp() {
  if (!IsInteractable()) return false;
  onPointerUp.Invoke();
  return true;
}

bool Selectable::Click() {
  if (!IsInteractable()) return false;
  OnClick();
  return true;
}

}  // namespace orbix
