#pragma once
// LevelType: a normal or a boss level. The values are stored (status key NowLevelType)
// and appear in level records, so they never change.

#include <cstdint>

namespace orbix {

enum class LevelType : int32_t { Normal = 0, Boss = 1 };

}  // namespace orbix
