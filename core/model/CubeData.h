#pragma once
// CubeData: spawn data of an arrow cube; its kind code is its direction (1 to 6).

#include <cstdint>

#include "core/model/EntityData.h"
#include "core/model/Towards.h"

namespace orbix {

class CubeData final : public EntityData {
 public:
  CubeData() = default;
  CubeData(glm::vec3 position, Towards direction) : EntityData(position), towards(direction) {}
  CubeData(const CubeData&) = default;
  CubeData& operator=(const CubeData&) = default;

  int32_t GetEntityType() const override { return int32_t(towards); }

  Towards towards = Towards::None;
};

}  // namespace orbix
