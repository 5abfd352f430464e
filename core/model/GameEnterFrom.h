#pragma once
// GameEnterFrom: why a level is being entered; the entry flow picks its pop-ups by it.

#include <cstdint>

namespace orbix {

enum class GameEnterFrom : int32_t {
  First = 0,
  GameFail = 1,
  GameWin = 2,
  GameModeChange = 3,
};

}  // namespace orbix
