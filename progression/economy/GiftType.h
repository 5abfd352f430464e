#pragma once
// GiftType: what a gift holds (the timed gift, the gift panels, the sign-in calendar and
// the special blocks asked for on the board). The values are fixed.

#include <cstdint>

namespace orbix {

enum class GiftType : int32_t { None = 0, Coin = 1, Bomb = 2, Skin = 3 };

}  // namespace orbix
