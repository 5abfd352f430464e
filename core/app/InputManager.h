#pragma once
// InputManager: turns the frame's raw touches into the drag and pinch calls of GameManager.
//
// Every frame (LaunchManager's UpdateEvent, subscribed when the component is created): one
// touch drives the block's drag by its phase, two live touches pinch, no touch ends a pinch;
// three or more do nothing. The mouse wheel is a pinch too: it zooms through the same gates
// as a two-finger pinch. Taps on board objects do not pass here; they arrive as pointer
// clicks through the engine's world click dispatch.
//
// Engine-bound singleton, created on first use (the game manager's first frame step reads
// GetCurFrameInput). Main thread only.

#include <cstdint>

#include "engine/scene/MonoSingleton.h"

namespace orbix {

struct Touch;

class InputManager : public MonoSingleton<InputManager> {
 public:
  // Pixels of pinch one wheel step stands for (positive wheel: away from the user, zoom in).
  static constexpr float kWheelPixelsPerStep = 40.0f;

  void AppUpdate();
  // A key or a touch was held or pressed during the last AppUpdate's frame.
  bool GetCurFrameInput() const { return _curFrameHadInput; }
  // 1 for a touch that began, moved or is stationary; 0 for one that ended or was cancelled.
  static int GetWeightValueOfTouch(const Touch& touch);

  // Set on the component; the touch dispatch does not use it.
  float smooth = 0.0f;

 protected:
  void OnSingletonInit() override;
  void OnDestroy() override;

 private:
  bool _curFrameHadInput = false;
  uint64_t _updateSub = 0;
};

}  // namespace orbix
