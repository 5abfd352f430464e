#include "core/entities/GiftBoxEntity.h"

#include <cassert>

#include "core/entities/Animation.h"
#include "core/entities/Extentions.h"
#include "core/entities/ObjectPoolName.h"
#include "core/model/CullingMaskLayer.h"

namespace orbix {

GiftBoxEntity* GiftBoxEntity::Create(bool autoActive) {
  return TakeFromPool<GiftBoxEntity>(ObjectPoolName::GIFT_BOX_ENTITY_POOL, autoActive);
}

void GiftBoxEntity::Awake() {
  GameEntity::Awake();
  _animation = Owner().GetComponentInChildren<Animation>();
  Eff = Owner().Find("Eff");
}

void GiftBoxEntity::Init(const EntityData& data) {
  const auto* gift = dynamic_cast<const GiftBoxData*>(&data);
  assert(gift && "GiftBoxEntity::Init needs GiftBoxData");
  GameEntity::Init(data);
  if (gift)
    entityData = *gift;
  else
    entityData.reset();
  SetColliderEnabled(true);
  Extentions::ChangeLayer(&Owner(), CullingMaskLayer::EntityLayer, true);
  if (Eff) Eff->SetActive(true);
  if (_animation) _animation->Play(IdleClip);
}

void GiftBoxEntity::OpenBoxAni() {
  if (_animation) _animation->Play(OpenClip);
}

void GiftBoxEntity::HideEff() {
  if (Eff) Eff->SetActive(false);
}

}  // namespace orbix
