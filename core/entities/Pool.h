#pragma once
// Pool: one named pool of scene objects made from one template.
//
// Waiting objects are inactive children of the pool's holder object (rootObj, named
// poolName + "Pool"), kept last in, first out. Taking grows the pool first whenever fewer
// than two wait (by one, by its total or by a third of its total, per inflationType), so
// at least one object always waits. Returning deactivates the object, kills every tween
// and delayed action bound to it or anything below it, tells its IPoolable components and
// puts it back; returning an object that already waits only lowers objectsInUse.
//
// Objects are held by id: one destroyed behind the pool's back (a scene load, a test) is
// dropped from the counts instead of dangling. Counters (in use, waiting, made) are for the
// debug console. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "core/entities/PoolInflationType.h"
#include "core/entities/Prefab.h"
#include "engine/core/ObjectId.h"

namespace orbix {

class DelayedActions;
class PoolObject;
class Scene;
class SceneObject;
class TweenManager;

class Pool {
 public:
  // Makes the holder under `root` and `initialCount` objects (at least one) from the
  // template; with a missing template the pool stays empty for good.
  Pool(std::string poolName, const Prefab* prefab, SceneObject& root, int initialCount, PoolInflationType type,
       TweenManager* tweens, DelayedActions* delayed);
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // The next object, active when autoActive; null when the pool cannot make one.
  SceneObject* NextAvailableObject(bool autoActive);
  void ReturnObjectToPool(PoolObject& po);

  const std::string poolName;
  const PoolInflationType inflationType;
  // Taken minus returned; a second return of the same object counts too, so it can go
  // below zero (growth then treats it as zero).
  int objectsInUse = 0;

  SceneObject* RootObj() const;
  size_t WaitingCount() const { return _availableObjStack.size(); }
  // Objects this pool made and that still exist.
  size_t CreatedCount() const { return _created; }
  // Ids of the objects out of the pool now, in no particular order.
  const std::vector<ObjectId>& InUse() const { return _inUse; }

 private:
  void AddObjectToPool(PoolObject& po);
  // Makes `count` objects from the template and puts them in.
  void Populate(int count);
  PoolObject* Resolve(ObjectId id) const;
  void StopEverythingOn(SceneObject& object);

  Scene* _scene;
  Prefab _prefab;
  ObjectId _rootObj;
  TweenManager* _tweens;
  DelayedActions* _delayed;
  std::vector<ObjectId> _availableObjStack;  // PoolObject ids, top at the back
  std::vector<ObjectId> _inUse;              // PoolObject ids
  size_t _created = 0;
};

}  // namespace orbix
