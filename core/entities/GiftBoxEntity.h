#pragma once
// GiftBoxEntity: a gift box on the board (kind code 10), from GIFT_BOX_POOL: an idle
// animation and a glow while it stands, the opening animation when it is won.

#include <optional>
#include <string_view>

#include "core/entities/GameEntity.h"
#include "core/model/GiftBoxData.h"

namespace orbix {

class Animation;

class GiftBoxEntity final : public GameEntity {
 public:
  static constexpr std::string_view IdleClip = "GiftIdle";
  static constexpr std::string_view OpenClip = "GiftOpen";

  // Null when the pool has none.
  static GiftBoxEntity* Create(bool autoActive);

  const EntityData* GetEntityData() const override { return entityData ? &*entityData : nullptr; }
  // `data` must be a GiftBoxData; enables the collider, layer "Entity", glow on, idle clip.
  void Init(const EntityData& data) override;
  void Recycle() override { ReturnToPool(); }
  void OpenBoxAni();
  void HideEff();

  std::optional<GiftBoxData> entityData;
  Animation* _animation = nullptr;
  SceneObject* Eff = nullptr;  // child "Eff"

 protected:
  void Awake() override;
};

}  // namespace orbix
