#pragma once
// GlassCoinsEntity: a glass block holding coins (kind code 8), from COIN_ENTITY_POOL. The
// coin model inside spins about its local y axis while the block stands; when the glass
// breaks the spin stops and the coin faces the camera for its flight.

#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "core/entities/AbsGlassEntity.h"
#include "core/model/CoinData.h"

namespace orbix {

class GlassCoinsEntity final : public AbsGlassEntity {
 public:
  // Null when the pool has none.
  static GlassCoinsEntity* Create(bool autoActive);

  const EntityData* GetEntityData() const override { return entityData ? &*entityData : nullptr; }
  // `data` must be a CoinData; enables the collider and starts the coin's spin.
  void Init(const EntityData& data) override;
  void Recycle() override { ReturnToPool(); }
  void GlassBreak() override;

  static constexpr float kCoinTurnSeconds = 8.0f;

  std::optional<CoinData> entityData;
  SceneObject* CoinModel = nullptr;  // child "CoinModel"

 protected:
  void Awake() override;

 private:
  glm::quat _coinRestRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace orbix
