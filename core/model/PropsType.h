#pragma once
// PropsType: the countable props whose balances live in the status store.

#include <cstdint>

namespace orbix {

enum class PropsType : int32_t { None = 0, Coin = 1, Rocket = 2 };

}  // namespace orbix
