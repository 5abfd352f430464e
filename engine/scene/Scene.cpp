#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/scene/SceneLocator.h"

namespace orbix {

// [SECTION] Life

Scene::Scene(ObjectRegistry& registry) : _registry(&registry) { SceneLocator::SetCurrent(this); }

Scene::~Scene() {
  Clear();
  SceneLocator::Clear(this);
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  assert((!parent || &parent->GetScene() == this) && "CreateObject with a parent from another scene");
  auto* object = new SceneObject(*this, std::move(name));
  object->_id = RegisterId(object, IdKind::Object);
  ++_objectCount;
  object->_parent = parent;
  (parent ? parent->_children : _roots).push_back(object);
  // Created under an object that is already on its way out: it goes with it.
  if (parent && parent->_destroyed) Destroy(*object);
  return *object;
}

void Scene::Destroy(ObjectId id) {
  switch (KindOf(id)) {
    case IdKind::Object:
      Destroy(*_registry->ResolveAs<SceneObject>(id));
      break;
    case IdKind::Component: {
      auto* component = _registry->ResolveAs<Component>(id);
      component->Owner().RemoveComponent(*component);
      break;
    }
    case IdKind::None:
      break;
  }
}

void Scene::CollectLive(SceneObject& object, std::vector<SceneObject*>& preOrder,
                        std::vector<SceneObject*>& postOrder) {
  preOrder.push_back(&object);
  for (SceneObject* child : object._children)
    if (!child->_destroyed) CollectLive(*child, preOrder, postOrder);
  postOrder.push_back(&object);
}

void Scene::Destroy(SceneObject& object) {
  if (object._destroyed) return;
  ++_busy;
  // The whole subtree is marked before any hook runs, so every hook sees it as gone and a
  // nested Destroy of any part of it is a no-op. Children that were destroyed earlier are
  // already queued on their own.
  std::vector<SceneObject*> preOrder, postOrder;
  CollectLive(object, preOrder, postOrder);
  for (SceneObject* o : preOrder) o->_destroyed = true;
  _objectCount -= preOrder.size();
  _destroyQueue.push_back(&object);

  // Index loops: hooks may add components (refused on destroyed objects, but still listed).
  for (SceneObject* o : preOrder)
    for (size_t i = 0; i < o->_components.size(); ++i) {
      Component* c = o->_components[i].get();
      if (!c->_removed && c->_enabledCalled) {
        c->_enabledCalled = false;
        c->OnDisable();
      }
    }
  for (SceneObject* o : postOrder)
    for (size_t i = 0; i < o->_components.size(); ++i) {
      Component* c = o->_components[i].get();
      if (!c->_removed) c->OnDestroy();
    }
  // Ids go last, so OnDestroy hooks can still reach their neighbours in the subtree.
  for (SceneObject* o : preOrder) {
    for (const auto& c : o->_components) {
      if (c->_removed) continue;
      c->_removed = true;
      _registry->Release(c->_id);
    }
    _registry->Release(o->_id);
  }
  --_busy;
}

void Scene::DestroyComponent(Component& component) {
  ++_busy;
  component._removed = true;
  if (component._enabledCalled) {
    component._enabledCalled = false;
    component.OnDisable();
  }
  component.OnDestroy();
  _registry->Release(component._id);
  --_busy;
}

void Scene::FlushDestroyed() {
  assert(_busy == 0 && "FlushDestroyed called from inside a scene hook; only the frame's end may flush");
  if (_busy > 0 || _flushing) return;
  _flushing = true;
  // Destructors may destroy more; loop until nothing is left. The scratch vectors keep
  // their capacity, so a steady frame does not allocate here.
  while (!_destroyQueue.empty() || !_removedComponents.empty()) {
    _flushObjects.swap(_destroyQueue);
    _flushComponents.swap(_removedComponents);
    for (const RemovedComponent& removed : _flushComponents) {
      if (removed.owner->_destroyed) continue;  // freed with its object below
      auto& list = removed.owner->_components;
      auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == removed.component; });
      if (it == list.end()) continue;
      std::unique_ptr<Component> dead = std::move(*it);
      list.erase(it);
      dead.reset();  // after the erase: its destructor may touch the list
    }
    // Unlink every object before freeing any: a queued object may sit below another one.
    for (SceneObject* o : _flushObjects) std::erase(o->Siblings(), o);
    for (SceneObject* o : _flushObjects) delete o;
    _flushObjects.clear();
    _flushComponents.clear();
  }
  _flushing = false;
}

void Scene::Clear() {
  // OnDestroy hooks may create objects (a singleton touched during teardown); a few rounds
  // catch those, then whatever still stands is freed without hooks.
  for (int round = 0; round < 8 && !_roots.empty(); ++round) {
    std::vector<SceneObject*> roots = _roots;
    for (SceneObject* root : roots) Destroy(*root);
    FlushDestroyed();
  }
  if (!_roots.empty()) {
    Log::Error("Scene::Clear: objects keep being created while the scene closes; freeing them without hooks");
    for (SceneObject* root : _roots) delete root;
    _roots.clear();
    _objectCount = 0;
  }
  _startQueue.clear();
}

// [SECTION] Hooks

void Scene::OnAttached(Component& component) {
  component._id = RegisterId(&component, IdKind::Component);
  ++_busy;
  component.Awake();
  --_busy;
  if (!component._removed) SyncComponent(component);
}

void Scene::SyncComponent(Component& component) {
  bool wanted = component.IsActiveAndEnabled();
  if (wanted == component._enabledCalled) return;
  // The flag moves first, so a hook that flips the state again gets the matching call.
  component._enabledCalled = wanted;
  ++_busy;
  if (wanted) {
    if (!component._started && !component._startQueued) {
      component._startQueued = true;
      _startQueue.push_back(component._id);
    }
    component.OnEnable();
  } else {
    component.OnDisable();
  }
  --_busy;
}

void Scene::SyncSubtree(SceneObject& root) {
  // An explicit stack shared by nested calls: each call only pops down to where it started.
  // Objects are never freed during a walk (only FlushDestroyed frees), so the pointers hold.
  ++_busy;
  size_t base = _walkStack.size();
  _walkStack.push_back(&root);
  while (_walkStack.size() > base) {
    SceneObject* o = _walkStack.back();
    _walkStack.pop_back();
    if (o->_destroyed) continue;
    for (size_t i = 0; i < o->_components.size(); ++i) {
      Component* c = o->_components[i].get();
      if (!c->_removed) SyncComponent(*c);
    }
    // An inactive child keeps its whole subtree disabled whatever happens above it.
    for (size_t i = o->_children.size(); i-- > 0;) {
      SceneObject* child = o->_children[i];
      if (child->_activeSelf && !child->_destroyed) _walkStack.push_back(child);
    }
  }
  --_busy;
}

void Scene::RunStarts() {
  ++_busy;
  // Start hooks may enable more components; those are appended and run in this same pass.
  for (size_t i = 0; i < _startQueue.size(); ++i) {
    Component* c = FindComponent(_startQueue[i]);
    if (!c || c->_started) continue;
    c->_startQueued = false;
    if (!c->IsActiveAndEnabled()) continue;  // queued again by its next OnEnable
    c->_started = true;
    c->Start();
  }
  _startQueue.clear();
  --_busy;
}

// [SECTION] Ids

ObjectId Scene::RegisterId(void* pointer, IdKind kind) {
  ObjectId id = _registry->Register(pointer);
  if (id.index >= _idKinds.size()) _idKinds.resize(id.index + 1);
  _idKinds[id.index] = IdEntry{id.generation, kind};
  return id;
}

Scene::IdKind Scene::KindOf(ObjectId id) const {
  // The registry is shared with other subsystems; the generation tells whether the slot
  // still holds what this scene put there.
  if (!_registry->IsAlive(id) || id.index >= _idKinds.size()) return IdKind::None;
  const IdEntry& entry = _idKinds[id.index];
  return entry.generation == id.generation ? entry.kind : IdKind::None;
}

// [SECTION] Lookup

SceneObject* Scene::Find(ObjectId id) const {
  return KindOf(id) == IdKind::Object ? _registry->ResolveAs<SceneObject>(id) : nullptr;
}

Component* Scene::FindComponent(ObjectId id) const {
  return KindOf(id) == IdKind::Component ? _registry->ResolveAs<Component>(id) : nullptr;
}

SceneObject* Scene::FindByPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  if (rootName.empty()) return nullptr;
  for (SceneObject* root : _roots) {
    if (root->_destroyed || root->_name != rootName) continue;
    return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
  }
  return nullptr;
}

namespace {
SceneObject* FindInTree(SceneObject& object, std::string_view name) {
  if (object.IsDestroyed()) return nullptr;
  if (object.Name() == name) return &object;
  for (SceneObject* child : object.Children())
    if (SceneObject* hit = FindInTree(*child, name)) return hit;
  return nullptr;
}
}  // namespace

SceneObject* Scene::FindByName(std::string_view name) const {
  for (SceneObject* root : _roots)
    if (SceneObject* hit = FindInTree(*root, name)) return hit;
  return nullptr;
}

bool Scene::SendMessage(std::string_view objectName, std::string_view message, std::string_view argument) {
  SceneObject* target = FindByName(objectName);
  if (!target) {
    Log::Warning(fmt::format("SendMessage {}: no scene object named '{}'", message, objectName));
    return false;
  }
  target->SendMessage(message, argument);
  return true;
}

// [SECTION] Scene loads

void Scene::DontDestroyOnLoad(SceneObject& object) {
  if (object.Parent()) {
    Log::Warning(fmt::format("DontDestroyOnLoad only works on root objects: '{}'", object.Path()));
    return;
  }
  object._persistent = true;
}

void Scene::LoadScene() {
  // A copy: hooks may move roots around while the old ones go.
  std::vector<SceneObject*> roots = _roots;
  for (SceneObject* root : roots)
    if (!root->_destroyed && !root->_parent && !root->_persistent) Destroy(*root);
}

}  // namespace orbix
