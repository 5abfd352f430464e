#pragma once
// Scene: owns every scene object, hands out ids, and removes objects at one fixed point.
//
// CreateObject returns a live object at once; Destroy marks it and its subtree (inactive
// immediately, OnDisable/OnDestroy called, ids released) and FlushDestroyed frees them.
// The engine calls FlushDestroyed once at the end of every frame. LoadScene destroys every
// root object that was not marked with DontDestroyOnLoad.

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
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Valid until the object is destroyed and the frame's flush has run.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  void Destroy(SceneObject& object);
  void Destroy(ObjectId id);
  void FlushDestroyed();

  SceneObject* Find(ObjectId id) const;
  Component* FindComponent(ObjectId id) const;
  // First root object with that name, or a "/" path starting at a root.
  SceneObject* FindByPath(std::string_view path) const;
  // Depth-first search of the whole scene by object name.
  SceneObject* FindByName(std::string_view name) const;
  const std::vector<SceneObject*>& Roots() const { return _roots; }

  void DontDestroyOnLoad(SceneObject& object);
  void LoadScene();

  ObjectRegistry& Registry() const { return *_registry; }
  size_t ObjectCount() const { return _objectCount; }

 private:
  friend class SceneObject;
  ObjectRegistry* _registry;
  std::vector<SceneObject*> _roots;
  std::vector<std::unique_ptr<SceneObject>> _pendingFree;
  size_t _objectCount = 0;
};

}  // namespace orbix
