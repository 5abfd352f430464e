#include "core/entities/GlassCoinsEntity.h"

#include <cassert>

#include "core/entities/ObjectPoolName.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace orbix {

GlassCoinsEntity* GlassCoinsEntity::Create(bool autoActive) {
  return TakeFromPool<GlassCoinsEntity>(ObjectPoolName::COIN_ENTITY_POOL, autoActive);
}

void GlassCoinsEntity::Awake() {
  AbsGlassEntity::Awake();
  CoinModel = Owner().Find("CoinModel");
  if (CoinModel) _coinRestRotation = CoinModel->LocalRotation();
}

void GlassCoinsEntity::Init(const EntityData& data) {
  const auto* coins = dynamic_cast<const CoinData*>(&data);
  assert(coins && "GlassCoinsEntity::Init needs CoinData");
  AbsGlassEntity::Init(data);
  if (coins)
    entityData = *coins;
  else
    entityData.reset();
  SetColliderEnabled(true);
  if (!CoinModel) return;
  TweenManager& tweens = Engine::Get().Tweens();
  tweens.KillTarget(CoinModel->Id());
  // A block used before ends its break with the coin turned to the camera.
  CoinModel->SetLocalRotation(_coinRestRotation);
  DOLocalRotate(tweens, *CoinModel, {0.0f, 360.0f, 0.0f}, kCoinTurnSeconds, RotateMode::LocalAxisAdd)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart);
}

void GlassCoinsEntity::GlassBreak() {
  AbsGlassEntity::GlassBreak();
  if (!CoinModel) return;
  Engine::Get().Tweens().KillTarget(CoinModel->Id());
  CoinModel->SetLocalEulerAngles({-90.0f, 90.0f, 0.0f});
}

}  // namespace orbix
