#pragma once
// ObjectPoolName: the names of the object pools. The constant's name and its text differ
// for two pools (Eff_CUBE_OUTLINE_POOL, GIFT_BOX_ENTITY_POOL); the text is what the pools
// and their holder objects are called.

#include <string_view>

namespace orbix {

struct ObjectPoolName {
  static constexpr std::string_view CUBE_ENTITY_POOL = "CUBE_ENTITY_POOL";
  static constexpr std::string_view CUBE_SKIN_SHOW = "CUBE_SKIN_SHOW";
  static constexpr std::string_view ROCKET_ENTITY_POOL = "ROCKET_ENTITY_POOL";
  static constexpr std::string_view EXPLOSION_ENTITY_POOL = "EXPLOSION_ENTITY_POOL";
  static constexpr std::string_view Eff_CUBE_OUTLINE_POOL = "CUBE_AIMED_POOL";
  static constexpr std::string_view COIN_OBJ_POOL = "COIN_OBJ_POOL";
  static constexpr std::string_view GIFT_BOX_ENTITY_POOL = "GIFT_BOX_POOL";
  static constexpr std::string_view COIN_ENTITY_POOL = "COIN_ENTITY_POOL";
  static constexpr std::string_view BOMB_ENTITY_POOL = "BOMB_ENTITY_POOL";
  static constexpr std::string_view GLASS_EXPLOSION_POOL = "GLASS_EXPLOSION_POOL";
};

}  // namespace orbix
