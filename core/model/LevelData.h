#pragma once
// LevelData: one entry of a level file or a saved board: a cell position P and a kind code
// T (1-6 arrow cube in that Towards direction, 8 glass coins, 9 glass bomb, 10 gift box;
// anything else places nothing). JSON form {"P": [x, y, z], "T": code}. Value type.

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "core/model/EntityType.h"

namespace orbix {

struct LevelData {
  std::array<float, 3> P{};
  int32_t T = 0;

  glm::vec3 Pos() const { return {P[0], P[1], P[2]}; }
  int32_t Type() const { return T; }
  bool IsCube() const { return T >= 1 && T <= 6; }
  bool IsCoin() const { return T == int32_t(EntityType::Coins); }
  bool IsBomb() const { return T == int32_t(EntityType::Bomb); }
  bool IsGiftBox() const { return T == int32_t(EntityType::GiftBox); }

  bool operator==(const LevelData&) const = default;
};

// Throw nlohmann::json::exception on a wrong shape; callers catch inside their own file.
void to_json(nlohmann::json& j, const LevelData& data);
void from_json(const nlohmann::json& j, LevelData& data);

}  // namespace orbix
