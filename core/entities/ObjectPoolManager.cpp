#include "core/entities/ObjectPoolManager.h"

#include <limits>

#include "core/entities/BoxCollider.h"
#include "core/entities/PoolObject.h"
#include "core/entities/PresentView.h"
#include "engine/core/Engine.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

struct PoolRow {
  std::string_view name;
  std::string_view prefab;
  int size;
  PoolInflationType growth;
};

// In creation order.
constexpr PoolRow kPools[] = {
    {ObjectPoolName::CUBE_ENTITY_POOL, "cube001", 40, PoolInflationType::OneThird},
    {ObjectPoolName::ROCKET_ENTITY_POOL, "sharkrocket", 1, PoolInflationType::INCREMENT},
    {ObjectPoolName::EXPLOSION_ENTITY_POOL, "effect_explosion", 1, PoolInflationType::INCREMENT},
    {ObjectPoolName::Eff_CUBE_OUTLINE_POOL, "effect_cube_outline", 4, PoolInflationType::OneThird},
    {ObjectPoolName::COIN_OBJ_POOL, "coinitem", 10, PoolInflationType::OneThird},
    {ObjectPoolName::GIFT_BOX_ENTITY_POOL, "giftbox", 1, PoolInflationType::DOUBLE},
    {ObjectPoolName::BOMB_ENTITY_POOL, "glassbomb", 3, PoolInflationType::DOUBLE},
    {ObjectPoolName::COIN_ENTITY_POOL, "glasscoins", 3, PoolInflationType::DOUBLE},
    {ObjectPoolName::GLASS_EXPLOSION_POOL, "effect_glass_break", 2, PoolInflationType::DOUBLE},
    {ObjectPoolName::CUBE_SKIN_SHOW, "cubeskinshowgroup", 1, PoolInflationType::DOUBLE},
};

}  // namespace

void ObjectPoolManager::OnDestroy() { _poolDict.clear(); }

void ObjectPoolManager::InitPool() {
  for (const PoolRow& row : kPools) InitPool(loader.Load(row.prefab), row.name, row.size, row.growth);
}

void ObjectPoolManager::InitPool(const Prefab* obj, std::string_view poolName, int size, PoolInflationType type) {
  if (_poolDict.contains(poolName)) return;
  Engine* engine = Engine::TryGet();
  auto pool = std::make_unique<Pool>(std::string(poolName), obj, Owner(), size, type,
                                     engine ? &engine->Tweens() : nullptr, engine ? &engine->Delayed() : nullptr);
  _poolDict.emplace(std::string(poolName), std::move(pool));
}

Pool* ObjectPoolManager::FindPoolMutable(std::string_view poolName) {
  auto it = _poolDict.find(poolName);
  return it == _poolDict.end() ? nullptr : it->second.get();
}

const Pool* ObjectPoolManager::FindPool(std::string_view poolName) const {
  auto it = _poolDict.find(poolName);
  return it == _poolDict.end() ? nullptr : it->second.get();
}

ObjectPoolManager::PoolCounters ObjectPoolManager::Counters(std::string_view poolName) const {
  const Pool* pool = FindPool(poolName);
  if (!pool) return {};
  return PoolCounters{pool->objectsInUse, pool->WaitingCount(), pool->CreatedCount()};
}

SceneObject* ObjectPoolManager::GetObjectFromPool(std::string_view poolName, bool autoActive, int autoCreate) {
  Pool* pool = FindPoolMutable(poolName);
  if (!pool) {
    if (autoCreate > 0) VantLog::StaticLog("", "[ResourceManager]:{0} pool is not init", poolName);
    return nullptr;
  }
  return pool->NextAvailableObject(autoActive);
}

void ObjectPoolManager::ReturnObjectToPool(SceneObject* go) {
  if (!go) return;
  PoolObject* po = go->GetComponent<PoolObject>();
  if (!po) return;
  if (Pool* pool = FindPoolMutable(po->poolName)) pool->ReturnObjectToPool(*po);
}

GameEntity* ObjectPoolManager::RaycastEntity(glm::vec3 origin, glm::vec3 direction) const {
  GameEntity* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  ForEachEntity([&](GameEntity& entity) {
    BoxCollider* collider = entity.Collider();
    if (!collider) return;
    if (auto distance = collider->Raycast(origin, direction, bestDistance); distance && *distance < bestDistance) {
      bestDistance = *distance;
      best = &entity;
    }
  });
  return best;
}

GameEntity* ObjectPoolManager::FindEntityAtCell(CellKey key) const {
  GameEntity* found = nullptr;
  ForEachEntity([&](GameEntity& entity) {
    if (found) return;
    SceneObject* parent = entity.Owner().Parent();
    if (!parent || !parent->GetComponent<PresentView>()) return;
    const EntityData* data = entity.GetEntityData();
    if (data && data->Key() == key) found = &entity;
  });
  return found;
}

}  // namespace orbix
