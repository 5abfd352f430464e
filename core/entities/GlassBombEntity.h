#pragma once
// GlassBombEntity: a glass block holding a bomb (kind code 9), from BOMB_ENTITY_POOL.

#include <optional>

#include "core/entities/AbsGlassEntity.h"
#include "core/model/BombData.h"

namespace orbix {

class GlassBombEntity final : public AbsGlassEntity {
 public:
  // Null when the pool has none.
  static GlassBombEntity* Create(bool autoActive);

  const EntityData* GetEntityData() const override { return entityData ? &*entityData : nullptr; }
  // `data` must be a BombData; enables the collider.
  void Init(const EntityData& data) override;
  void Recycle() override { ReturnToPool(); }

  std::optional<BombData> entityData;
};

}  // namespace orbix
