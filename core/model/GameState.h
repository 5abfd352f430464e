#pragma once
// GameState: where a game session stands. The values are stored and compared across the
// controllers and the manager, so they never change.

#include <cstdint>

namespace orbix {

enum class GameState : int32_t {
  None = 0,
  Idle = 1,
  Starting = 2,
  Pause = 3,
  Playing = 4,
  BlindBox = 5,
  Complete = 6,
  Failed = 7,
};

}  // namespace orbix
