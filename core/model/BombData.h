#pragma once
// BombData: spawn data of a glass block holding a bomb (kind code 9).

#include <cstdint>

#include "core/model/EntityData.h"
#include "core/model/EntityType.h"

namespace orbix {

class BombData final : public EntityData {
 public:
  BombData() = default;
  explicit BombData(glm::vec3 position) : EntityData(position) {}
  BombData(const BombData&) = default;
  BombData& operator=(const BombData&) = default;

  int32_t GetEntityType() const override { return int32_t(EntityType::Bomb); }
};

}  // namespace orbix
