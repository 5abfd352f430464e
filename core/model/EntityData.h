#pragma once
// EntityData: the spawn data behind a board object: its cell position and its cell key
// text `name` (the scene object's name). The kind code equals the level-file code, so a
// board writes back as LevelData. Subclasses: CubeData, CoinData, BombData, GiftBoxData.
// Owned by the entity that holds it; main thread.

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "core/model/CellKey.h"
#include "core/model/LevelData.h"

namespace orbix {

class EntityData {
 public:
  EntityData() = default;
  explicit EntityData(glm::vec3 position) : pos(position), name(CellKey::ToText(position)) {}
  virtual ~EntityData() = default;

  // The kind code (1-6 cube direction, 8 coins, 9 bomb, 10 gift box).
  virtual int32_t GetEntityType() const = 0;

  // `name`, recomputed from `pos` when it is empty.
  const std::string& GetName();
  CellKey Key() const { return CellKey::From(pos); }
  LevelData ToLevelData() const { return LevelData{{pos.x, pos.y, pos.z}, GetEntityType()}; }

  glm::vec3 pos{0.0f};
  std::string name;

 protected:
  EntityData(const EntityData&) = default;
  EntityData& operator=(const EntityData&) = default;
};

}  // namespace orbix
