#pragma once
// EntityType: the kind codes of board objects that are not arrow cubes. Codes 1 to 6 are
// the cube directions (Towards); these continue the same numbering, so one integer names
// any board object in level files and saves.

#include <cstdint>

namespace orbix {

enum class EntityType : int32_t {
  BlindBox = 7,
  Coins = 8,
  Bomb = 9,
  GiftBox = 10,
};

}  // namespace orbix
