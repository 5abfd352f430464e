#pragma once
// GiftBoxData: spawn data of a gift box (kind code 10).

#include <cstdint>

#include "core/model/EntityData.h"
#include "core/model/EntityType.h"

namespace orbix {

class GiftBoxData final : public EntityData {
 public:
  GiftBoxData() = default;
  explicit GiftBoxData(glm::vec3 position) : EntityData(position) {}
  GiftBoxData(const GiftBoxData&) = default;
  GiftBoxData& operator=(const GiftBoxData&) = default;

  int32_t GetEntityType() const override { return int32_t(EntityType::GiftBox); }
};

}  // namespace orbix
