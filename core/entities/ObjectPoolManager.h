#pragma once
// ObjectPoolManager: the named object pools of the board objects, rockets and effects.
//
// An engine-bound singleton (one scene object "ObjectPoolManager" for the whole run, its
// pool holders beneath it). InitPool() makes the game's pools at start-up; afterwards
// objects are taken with GetObjectFromPool and given back with ReturnObjectToPool, and
// nothing on the board is created or destroyed during play once the pools hold enough.
// The templates come from `loader`. A pool name that was never created answers null on
// take and is ignored on return.
//
// The manager also answers where the window and the driver look for board objects: the
// entity under a ray and the entity standing at a cell, among the board objects out of
// their pools. Counters per pool are for the debug console. Main thread only.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "core/entities/GameEntity.h"
#include "core/entities/ObjectPoolName.h"
#include "core/entities/Pool.h"
#include "core/entities/PoolInflationType.h"
#include "core/entities/PrefabLoader.h"
#include "core/model/CellKey.h"
#include "engine/scene/MonoSingleton.h"
#include "engine/scene/Scene.h"

namespace orbix {

class ObjectPoolManager : public MonoSingleton<ObjectPoolManager> {
 public:
  // The game's pools, each made from its template with its initial size and growth.
  void InitPool();
  // Makes a pool unless one of that name exists. A null or empty template leaves it empty.
  void InitPool(const Prefab* obj, std::string_view poolName, int size, PoolInflationType type);

  // The next object of the pool; null for a pool never created (logged when autoCreate is
  // above 0) or one that cannot make objects.
  SceneObject* GetObjectFromPool(std::string_view poolName, bool autoActive, int autoCreate = 0);
  // Back to the pool named by its PoolObject; objects without one, or of an unknown pool,
  // are ignored.
  void ReturnObjectToPool(SceneObject* go);
  void ReturnTransformToPool(SceneObject* t) { ReturnObjectToPool(t); }

  // Null when no pool has that name.
  const Pool* FindPool(std::string_view poolName) const;
  struct PoolCounters {
    int inUse = 0;
    size_t waiting = 0;
    size_t created = 0;
  };
  PoolCounters Counters(std::string_view poolName) const;

  // Calls f(SceneObject&) for every live object of the pool that is out of it now.
  template <typename F>
  void ForEachInUse(std::string_view poolName, F&& f) const {
    const Pool* pool = FindPool(poolName);
    if (!pool) return;
    Scene& scene = Owner().GetScene();
    for (ObjectId id : pool->InUse())
      if (Component* po = scene.FindComponent(id)) f(po->Owner());
  }
  // Calls f(GameEntity&) for every board object out of its pool (cubes, glass blocks,
  // gift boxes), flying ones included.
  template <typename F>
  void ForEachEntity(F&& f) const {
    for (std::string_view name : kBoardPools)
      ForEachInUse(name, [&f](SceneObject& object) {
        if (GameEntity* entity = object.GetComponent<GameEntity>()) f(*entity);
      });
  }

  // The nearest board object whose enabled collider the ray hits, or null.
  GameEntity* RaycastEntity(glm::vec3 origin, glm::vec3 direction) const;
  // The board object standing at the cell (under a board holder, not flying out), or null.
  GameEntity* FindEntityAtCell(CellKey key) const;

  PrefabLoader loader;

 protected:
  void OnDestroy() override;

 private:
  static constexpr std::string_view kBoardPools[] = {
      ObjectPoolName::CUBE_ENTITY_POOL, ObjectPoolName::BOMB_ENTITY_POOL, ObjectPoolName::COIN_ENTITY_POOL,
      ObjectPoolName::GIFT_BOX_ENTITY_POOL};
  Pool* FindPoolMutable(std::string_view poolName);
  std::map<std::string, std::unique_ptr<Pool>, std::less<>> _poolDict;
};

}  // namespace orbix
