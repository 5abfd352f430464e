#pragma once
// GameEntity: the component every board object carries (arrow cube, glass blocks, gift
// box). It holds the object's spawn data (in the subclass), its collider and its board
// holder, and plays the animations every board object shares: the fly-in and the shake.
//
// Lifetime: board objects come from the pools of ObjectPoolManager and go back with
// Recycle; they are never destroyed during play. Going back into the pool kills every tween
// and delayed action bound to the object or anything below it, so an animation started in
// an earlier use never touches the object again. Create/Init/Recycle are the only entry
// points that change which use an object is in. Main thread only.
//
// Taps: the window or the driver finds the entity under the pointer
// (ObjectPoolManager::RaycastEntity) and calls OnPointerClick, which forwards the tap to
// the game manager while the collider is enabled.

#include <functional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/entities/IPoolable.h"
#include "core/model/EntityData.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenHandle.h"

namespace orbix {

class BoxCollider;
class GameScriptable;
class PresentView;

class GameEntity : public Component, public IPoolable {
 public:
  // The object's spawn data; null before its first Init.
  virtual const EntityData* GetEntityData() const = 0;
  // Unit scale, no rotation, local position = the data's position. Subclasses keep the data.
  virtual void Init(const EntityData& data);
  // Called by the pool when the object goes back into it.
  void OnRecycled() override;
  bool IsRecycled() const override { return _isRecycled; }
  void SetIsRecycled(bool recycled) override { _isRecycled = recycled; }
  // The data's cell position (zero without data).
  glm::vec3 GetPos() const;
  // The data's kind code (0 without data).
  int GetEntityType() const;
  // Stops every animation on the object and returns it to its pool.
  virtual void Recycle() = 0;

  // Puts the object under the board holder (keeping its local transform).
  void SetPresentView(PresentView* parent);
  PresentView* Present = nullptr;

  // Moves the local position by `movevalue` and back (linear, `duration` each way) after
  // `delay`. Dropped, callbacks and all, while a shake of this entity is running.
  void Shake(glm::vec3 movevalue, float duration, float delay, std::function<void()> onStart = {},
             std::function<void()> onFinish = {});
  bool IsShaking() const { return shakeTweener.IsActive(); }
  // Runs `callback` when the running shake ends (after its own onFinish); false, and the
  // callback dropped, when no shake runs. A shake cut short by Recycle runs none of them.
  bool AppendShakeFinish(std::function<void()> callback);
  TweenHandle shakeTweener;

  // The board entrance: hidden now; after `delay` it shows and flies from 8 x its local
  // position back to it while turning from `startEuler` (full turns kept) to its own
  // rotation, both over `duration` with the default ease.
  void FlyIn(float delay, float duration, glm::vec3 startEuler);

  // The collider (fetched again when missing); null when the object has none.
  BoxCollider* Collider();
  void SetColliderEnabled(bool enabled);
  bool IsColliderEnabled();

  // A pointer click on the collider: forwards to the game manager when it is enabled.
  void OnPointerClick();
  // Where taps go: the game manager installs its ClickCube here when it is created and
  // clears it when it goes.
  static inline std::function<void(GameEntity&)> ClickHandler;

 protected:
  void Awake() override;
  // Shared by the subclasses' Create: the pool's next object and its component.
  template <typename T>
  static T* TakeFromPool(std::string_view poolName, bool autoActive) {
    SceneObject* object = TakeObject(poolName, autoActive);
    return object ? object->GetComponent<T>() : nullptr;
  }
  static SceneObject* TakeObject(std::string_view poolName, bool autoActive);
  // Shared by the subclasses' Recycle.
  void ReturnToPool();
  // The game manager's tuning values (GameManager::Scriptable).
  static const GameScriptable& Tuning();

  bool _isRecycle = false;
  bool _isRecycled = false;
  BoxCollider* _cacheCollider = nullptr;

 private:
  std::vector<std::function<void()>> _shakeFinishExtra;
};

}  // namespace orbix
