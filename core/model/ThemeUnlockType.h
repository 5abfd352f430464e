#pragma once
// ThemeUnlockType: how a skin is unlocked; the value appears in the skin tables.

#include <cstdint>

namespace orbix {

enum class ThemeUnlockType : int32_t { Default = 0, Coin = 1, Level = 2 };

}  // namespace orbix
