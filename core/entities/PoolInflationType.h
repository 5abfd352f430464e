#pragma once
// PoolInflationType: how a pool grows when fewer than two objects wait in it.

#include <cstdint>

namespace orbix {

enum class PoolInflationType : int32_t {
  INCREMENT = 0,  // one more object
  DOUBLE = 1,     // as many as the pool holds in total
  OneThird = 2,   // a third of its total, rounded down
};

}  // namespace orbix
