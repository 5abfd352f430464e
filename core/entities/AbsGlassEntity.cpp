#include "core/entities/AbsGlassEntity.h"

#include "core/entities/Extentions.h"
#include "core/entities/MeshRenderer.h"
#include "core/entities/ObjectPoolManager.h"
#include "core/entities/ObjectPoolName.h"
#include "core/model/CullingMaskLayer.h"
#include "engine/core/Engine.h"
#include "engine/timer/DelayedActions.h"

namespace orbix {

void AbsGlassEntity::Awake() {
  GameEntity::Awake();
  CurMeshRenderer = Owner().GetComponent<MeshRenderer>();
  EffStar = Owner().Find("EffStar");
}

void AbsGlassEntity::Init(const EntityData& data) {
  GameEntity::Init(data);
  if (CurMeshRenderer) CurMeshRenderer->SetEnabled(true);
  if (EffStar) EffStar->SetActive(true);
  Extentions::ChangeLayer(&Owner(), CullingMaskLayer::EntityLayer, true);
}

void AbsGlassEntity::GlassBreak() {
  if (CurMeshRenderer) CurMeshRenderer->SetEnabled(false);
  if (EffStar) EffStar->SetActive(false);
  ObjectPoolManager& pools = ObjectPoolManager::Instance();
  SceneObject* effect = pools.GetObjectFromPool(ObjectPoolName::GLASS_EXPLOSION_POOL, true, 1);
  if (!effect) return;
  effect->SetPosition(Owner().Position());
  // Bound to the effect, so its return dies with it if it is ever destroyed.
  const ObjectId effectId = effect->Id();
  Engine::Get().Delayed().Call(effectId, kBreakEffectSeconds, [effectId] {
    if (!ObjectPoolManager::Exists()) return;
    ObjectPoolManager& manager = ObjectPoolManager::Instance();
    manager.ReturnObjectToPool(manager.Owner().GetScene().Find(effectId));
  });
}

}  // namespace orbix
