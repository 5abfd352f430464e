#pragma once
// Scene: owns every scene object, hands out ids, and removes objects at one fixed point.
//
// CreateObject returns a live object at once; Destroy marks it and its subtree (inactive
// immediately, OnDisable top-down then OnDestroy children first, ids released) and
// FlushDestroyed frees them. The engine calls FlushDestroyed once at the end of every frame.
// LoadScene destroys every root object that was not marked with DontDestroyOnLoad.
//
// The scene built last is the current one (SceneLocator), which the framework's
// scene-object singletons live in. The registry must outlive the scene. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRegistry.h"
#include "engine/scene/SceneObject.h"

namespace orbix {

class Scene {
 public:
  explicit Scene(ObjectRegistry& registry);
  // Destroys everything (OnDisable/OnDestroy run) and frees it.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Valid until the object is destroyed and the frame's flush has run.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  void Destroy(SceneObject& object);
  // An object id destroys the object, a component id removes the component; others: no-op.
  void Destroy(ObjectId id);
  // Frees what Destroy and RemoveComponent left behind. Never call it from a hook.
  void FlushDestroyed();
  // Destroys and frees every object, persistent ones included (engine shutdown, tests).
  void Clear();

  // Calls Start on every component added since the last call that is now active and
  // enabled; the others wait for a later call. The engine runs it before the frame's update.
  void RunStarts();

  SceneObject* Find(ObjectId id) const;
  Component* FindComponent(ObjectId id) const;
  // First root object with that name, or a "/" path starting at a root.
  SceneObject* FindByPath(std::string_view path) const;
  // Depth-first search of the whole scene by object name.
  SceneObject* FindByName(std::string_view name) const;
  // Destroyed roots stay listed until the flush (check IsDestroyed).
  const std::vector<SceneObject*>& Roots() const { return _roots; }

  // The native-to-game message call: delivers to the object found by FindByName. Logs and
  // answers false when there is no such object.
  bool SendMessage(std::string_view objectName, std::string_view message, std::string_view argument = {});

  // Root objects only; a child survives with its root.
  void DontDestroyOnLoad(SceneObject& object);
  void LoadScene();

  ObjectRegistry& Registry() const { return *_registry; }
  // Live (not destroyed) objects.
  size_t ObjectCount() const { return _objectCount; }

 private:
  friend class SceneObject;
  friend class Component;
  enum class IdKind : uint8_t { None, Object, Component };
  struct IdEntry {
    uint32_t generation = 0;
    IdKind kind = IdKind::None;
  };
  struct RemovedComponent {
    SceneObject* owner;
    Component* component;
  };

  ObjectId RegisterId(void* pointer, IdKind kind);
  IdKind KindOf(ObjectId id) const;
  void SyncComponent(Component& component);
  void SyncSubtree(SceneObject& root);
  void OnAttached(Component& component);
  void DestroyComponent(Component& component);
  void CollectLive(SceneObject& object, std::vector<SceneObject*>& preOrder, std::vector<SceneObject*>& postOrder);

  ObjectRegistry* _registry;
  std::vector<SceneObject*> _roots;  // owned
  std::vector<IdEntry> _idKinds;     // by registry slot: tells object ids from component ids
  std::vector<SceneObject*> _destroyQueue;
  std::vector<RemovedComponent> _removedComponents;
  std::vector<SceneObject*> _flushObjects;  // scratch, keeps its capacity
  std::vector<RemovedComponent> _flushComponents;
  std::vector<ObjectId> _startQueue;
  std::vector<SceneObject*> _walkStack;
  size_t _objectCount = 0;
  int _busy = 0;  // inside a hook walk: flushing now would free objects still being walked
  bool _flushing = false;
};

}  // namespace orbix
