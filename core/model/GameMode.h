#pragma once
// GameMode: which game a controller plays. The values are stored (status key
// LastGameMode), so they never change.

#include <cstdint>

namespace orbix {

enum class GameMode : int32_t { None = 0, Level = 1, Endless = 2 };

}  // namespace orbix
