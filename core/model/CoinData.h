#pragma once
// CoinData: spawn data of a glass block holding coins (kind code 8).

#include <cstdint>

#include "core/model/EntityData.h"
#include "core/model/EntityType.h"

namespace orbix {

class CoinData final : public EntityData {
 public:
  CoinData() = default;
  explicit CoinData(glm::vec3 position) : EntityData(position) {}
  CoinData(const CoinData&) = default;
  CoinData& operator=(const CoinData&) = default;

  int32_t GetEntityType() const override { return int32_t(EntityType::Coins); }
};

}  // namespace orbix
