#include "core/entities/GameEntity.h"

#include "core/app/GameManager.h"
#include "core/entities/BoxCollider.h"
#include "core/entities/GameScriptable.h"
#include "core/entities/ObjectPoolManager.h"
#include "core/entities/PresentView.h"
#include "engine/core/Engine.h"
#include "engine/scene/Euler.h"
#include "engine/tween/Tween.h"

namespace orbix {

void GameEntity::Awake() { _cacheCollider = Owner().GetComponent<BoxCollider>(); }

void GameEntity::Init(const EntityData& data) {
  _isRecycle = false;
  _isRecycled = false;
  _shakeFinishExtra.clear();
  SceneObject& object = Owner();
  object.SetLocalPosition(data.pos);
  object.SetLocalScale(glm::vec3(1.0f));
  object.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void GameEntity::OnRecycled() {
  _isRecycled = true;
  Present = nullptr;
  shakeTweener = TweenHandle();
  _shakeFinishExtra.clear();
}

glm::vec3 GameEntity::GetPos() const {
  const EntityData* data = GetEntityData();
  return data ? data->pos : glm::vec3(0.0f);
}

int GameEntity::GetEntityType() const {
  const EntityData* data = GetEntityData();
  return data ? data->GetEntityType() : 0;
}

void GameEntity::SetPresentView(PresentView* parent) {
  Present = parent;
  Owner().SetParent(parent ? &parent->Owner() : nullptr, false);
}

BoxCollider* GameEntity::Collider() {
  if (!_cacheCollider || _cacheCollider->IsDestroyed()) _cacheCollider = Owner().GetComponent<BoxCollider>();
  return _cacheCollider;
}

void GameEntity::SetColliderEnabled(bool enabled) {
  if (BoxCollider* collider = Collider()) collider->SetEnabled(enabled);
}

bool GameEntity::IsColliderEnabled() {
  BoxCollider* collider = Collider();
  return collider && collider->Enabled();
}

void GameEntity::OnPointerClick() {
  if (!IsColliderEnabled() || !Owner().ActiveInHierarchy()) return;
  if (ClickHandler) ClickHandler(*this);
}

void GameEntity::Shake(glm::vec3 movevalue, float duration, float delay, std::function<void()> onStart,
                       std::function<void()> onFinish) {
  if (IsShaking()) return;
  SceneObject& object = Owner();
  TweenManager& tweens = Engine::Get().Tweens();
  shakeTweener = DOLocalMove(tweens, object, object.LocalPosition() + movevalue, duration)
                     .SetEase(Ease::Linear)
                     .SetLoops(2, LoopType::Yoyo)
                     .SetDelay(delay);
  if (onStart) shakeTweener.OnStart(std::move(onStart));
  shakeTweener.OnComplete([this, onFinish = std::move(onFinish)] {
    shakeTweener = TweenHandle();
    // Moved out first: a callback may start the next shake of this entity.
    std::vector<std::function<void()>> extra = std::move(_shakeFinishExtra);
    _shakeFinishExtra.clear();
    if (onFinish) onFinish();
    for (auto& callback : extra)
      if (callback) callback();
  });
}

bool GameEntity::AppendShakeFinish(std::function<void()> callback) {
  if (!IsShaking()) return false;
  _shakeFinishExtra.push_back(std::move(callback));
  return true;
}

void GameEntity::FlyIn(float delay, float duration, glm::vec3 startEuler) {
  SceneObject& object = Owner();
  const glm::vec3 p = object.LocalPosition();
  const glm::quat own = object.LocalRotation();
  object.SetActive(false);
  TweenManager& tweens = Engine::Get().Tweens();
  SceneObject* o = &object;
  DOLocalMove(tweens, object, p, duration).From(p * 8.0f).SetDelay(delay).OnStart([o] { o->SetActive(true); });
  // Ends on the exact rotation it had, not on its Euler round trip.
  DOLocalRotate(tweens, object, EulerFromQuat(own), duration, RotateMode::FastBeyond360)
      .From(startEuler)
      .SetDelay(delay)
      .OnComplete([o, own] { o->SetLocalRotation(own); });
}

SceneObject* GameEntity::TakeObject(std::string_view poolName, bool autoActive) {
  return ObjectPoolManager::Instance().GetObjectFromPool(poolName, autoActive, 1);
}

const GameScriptable& GameEntity::Tuning() { return GameManager::Instance().Scriptable; }

void GameEntity::ReturnToPool() {
  _isRecycle = true;
  Engine::Get().Tweens().KillTarget(Owner().Id());
  ObjectPoolManager::Instance().ReturnObjectToPool(&Owner());
}

}  // namespace orbix
