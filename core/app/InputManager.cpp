/*
 * Turns each frame's touches and wheel movement into GameManager's drag and zoom calls. AppUpdate
 * runs from LaunchManager's UpdateEvent and branches on the number of touches; the wheel is
 * handled after that, so both can act in one frame. The input flag it leaves behind is what
 * GetCurFrameInput returns until the next frame.
 */
#include "core/app/InputManager.h"

#include "core/app/GameManager.h"
#include "core/app/LaunchManager.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace orbix {

void InputManager::OnSingletonInit() {
  _updateSub = LaunchManager::Instance().UpdateEvent.Subscribe(this, [this] { AppUpdate(); });
}

void InputManager::OnDestroy() {
  // Exists() is asked first because Instance() would create a launch manager during teardown.
  if (LaunchManager::Exists()) LaunchManager::Instance().UpdateEvent.Unsubscribe(_updateSub);
}

int InputManager::GetWeightValueOfTouch(const Touch& touch) {
  switch (touch.phase) {
    case TouchPhase::Began:
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      return 1;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      break;
  }
  return 0;
}

void InputManager::AppUpdate() {
  const Input& input = Engine::Get().GetInput();
  const int count = input.TouchCount();
  // Set before the early return below, so the flag stays current even without a game manager.
  _curFrameHadInput = input.AnyKey() || count > 0;
  if (!GameManager::Exists()) return;
  GameManager& manager = GameManager::Instance();

  if (count == 1) {
    const Touch& touch = input.GetTouch(0);
    const glm::vec3 position(touch.position, 0.0f);
    switch (touch.phase) {
      case TouchPhase::Began:
        manager.InputOnBeginDrag(position);
        break;
      case TouchPhase::Moved:
        manager.InputOnDrag(position, glm::vec3(touch.deltaPosition, 0.0f));
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        manager.InputOnEndDrag(position);
        break;
      case TouchPhase::Stationary:
        break;
    }
  } else if (count == 2) {
    const Touch& left = input.GetTouch(0);
    const Touch& right = input.GetTouch(1);
    // A finger in its Ended or Canceled frame counts 0, so the frame in which either one lifts
    // does not zoom.
    if (GetWeightValueOfTouch(left) == 1 && GetWeightValueOfTouch(right) == 1)
      manager.InputOnZoom(glm::vec3(left.position, 0.0f), glm::vec3(right.position, 0.0f));
  } else if (count == 0) {
    manager.InputEndZoom();
  }

  // A wheel step zooms like fingers moving apart by kWheelPixelsPerStep.
  if (const float wheel = input.ScrollDelta(); wheel != 0.0f) {
    _curFrameHadInput = true;
    // A wheel value of 2 is passed on as -80.
    manager.InputOnWheel(-wheel * kWheelPixelsPerStep);
  }
}

}  // namespace orbix
