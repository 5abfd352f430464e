#include "core/entities/GlassBombEntity.h"

#include <cassert>

#include "core/entities/ObjectPoolName.h"

namespace orbix {

GlassBombEntity* GlassBombEntity::Create(bool autoActive) {
  return TakeFromPool<GlassBombEntity>(ObjectPoolName::BOMB_ENTITY_POOL, autoActive);
}

void GlassBombEntity::Init(const EntityData& data) {
  const auto* bomb = dynamic_cast<const BombData*>(&data);
  assert(bomb && "GlassBombEntity::Init needs BombData");
  AbsGlassEntity::Init(data);
  if (bomb)
    entityData = *bomb;
  else
    entityData.reset();
  SetColliderEnabled(true);
}

}  // namespace orbix
