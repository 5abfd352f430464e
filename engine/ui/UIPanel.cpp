/*
 * Closing and delayed calls go through the manager that opened the panel; with no manager, closing
 * happens at once and a delayed call is dropped, returning an empty handle.
 */
#include "engine/ui/UIPanel.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIManager.h"

namespace orbix {

SceneObject* UIPanel::ContentRoot() const { return Owner().GetScene().Find(_contentRoot); }

void UIPanel::CloseSelf() {
  if (_manager) {
    _manager->Close(*this);
    return;
  }
  // Not opened by a manager: nothing to animate or report.
  if (_state == State::Closed) return;
  // Set before OnClose so that a CloseSelf made inside that hook returns early instead of
  // recursing.
  _state = State::Closed;
  OnClose();
  Owner().GetScene().Destroy(Owner());
}

DelayHandle UIPanel::DelayCall(float seconds, std::function<void()> action, bool ignoreTimeScale) {
  if (!_manager) return {};
  return _manager->Delayed().Call(Id(), seconds, std::move(action), ignoreTimeScale);
}

void UIPanel::OnDestroy() {
  if (_manager) _manager->OnPanelDestroyed(*this);
  _state = State::Closed;
}

}  // namespace orbix
