#include "core/entities/Pool.h"

#include <algorithm>
#include <cassert>

#include "core/entities/IPoolable.h"
#include "core/entities/PoolObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/timer/DelayedActions.h"
#include "engine/tween/TweenManager.h"
#include "shell/platform/VantLog.h"

namespace orbix {

Pool::Pool(std::string name, const Prefab* prefab, SceneObject& root, int initialCount, PoolInflationType type,
           TweenManager* tweens, DelayedActions* delayed)
    : poolName(std::move(name)),
      inflationType(type),
      _scene(&root.GetScene()),
      _tweens(tweens),
      _delayed(delayed) {
  if (!prefab || !*prefab) return;
  _prefab = *prefab;
  _rootObj = _scene->CreateObject(poolName + "Pool", &root).Id();
  Populate(std::max(initialCount, 1));
}

Pool::~Pool() = default;

SceneObject* Pool::RootObj() const { return _scene->Find(_rootObj); }

PoolObject* Pool::Resolve(ObjectId id) const { return static_cast<PoolObject*>(_scene->FindComponent(id)); }

void Pool::Populate(int count) {
  SceneObject* root = RootObj();
  if (!_prefab || !root) return;
  for (int i = 0; i < count; ++i) {
    SceneObject& object = _scene->CreateObject(poolName, root);
    _prefab.build(object);
    PoolObject& po = object.GetOrAddComponent<PoolObject>();
    po.poolName = poolName;
    ++_created;
    AddObjectToPool(po);
  }
}

SceneObject* Pool::NextAvailableObject(bool autoActive) {
  if (_availableObjStack.size() < 2) {
    const int total = std::max(objectsInUse, 0) + int(_availableObjStack.size());
    int amount = 0;
    switch (inflationType) {
      case PoolInflationType::INCREMENT: amount = 1; break;
      case PoolInflationType::DOUBLE: amount = total; break;
      case PoolInflationType::OneThird: amount = total / 3; break;
    }
    if (amount < 1) return nullptr;
    Populate(amount);
  }
  while (!_availableObjStack.empty()) {
    ObjectId id = _availableObjStack.back();
    _availableObjStack.pop_back();
    PoolObject* po = Resolve(id);
    if (!po) {
      --_created;  // destroyed while it waited
      continue;
    }
    ++objectsInUse;
    po->isPooled = false;
    po->_inUseSlot = _inUse.size();
    _inUse.push_back(id);
    SceneObject& object = po->Owner();
    if (autoActive) object.SetActive(true);
    return &object;
  }
  return nullptr;
}

void Pool::ReturnObjectToPool(PoolObject& po) {
  if (po.poolName != poolName) {
    VantLog::Error(this, "ObjectPool", "Trying to add object to incorrect pool {0} {1}", po.Owner().Name(),
                   poolName);
    return;
  }
  --objectsInUse;
  if (po.isPooled) return;
  const size_t slot = po._inUseSlot;
  if (slot < _inUse.size() && _inUse[slot] == po.Id()) {
    _inUse[slot] = _inUse.back();
    _inUse.pop_back();
    if (slot < _inUse.size())
      if (PoolObject* moved = Resolve(_inUse[slot])) moved->_inUseSlot = slot;
  }
  AddObjectToPool(po);
}

void Pool::StopEverythingOn(SceneObject& object) {
  if (_tweens) _tweens->KillTarget(object.Id());
  if (_delayed) _delayed->CancelAll(object.Id());
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed()) continue;
    if (_tweens) _tweens->KillTarget(component->Id());
    if (_delayed) _delayed->CancelAll(component->Id());
  }
  for (SceneObject* child : object.Children())
    if (!child->IsDestroyed()) StopEverythingOn(*child);
}

void Pool::AddObjectToPool(PoolObject& po) {
  SceneObject& object = po.Owner();
  object.SetActive(false);
  StopEverythingOn(object);
  for (const auto& component : object.Components())
    if (!component->IsDestroyed())
      if (auto* poolable = dynamic_cast<IPoolable*>(component.get())) poolable->OnRecycled();
  if (object.Name() != poolName) object.SetName(poolName);
  _availableObjStack.push_back(po.Id());
  po.isPooled = true;
  SceneObject* root = RootObj();
  if (root && object.Parent() != root) object.SetParent(root, false);
}

}  // namespace orbix
