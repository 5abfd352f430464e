#pragma once
// FrameTime: the engine's clocks as seen by one frame. Engine time moves only in
// Engine::Step; `time` follows the time scale, `unscaledTime` does not.

#include <cstdint>

namespace orbix {

struct FrameTime {
  double time = 0.0;          // scaled seconds since start
  double unscaledTime = 0.0;  // real seconds of stepping since start, ignoring time scale
  float deltaTime = 0.0f;     // scaled seconds of this frame
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  uint64_t frameCount = 0;
};

}  // namespace orbix
