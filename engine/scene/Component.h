#pragma once
// Component: behaviour or data attached to a SceneObject, found by type.
//
// A component lives exactly as long as its owner object (or until removed); it has its own
// ObjectId so tweens, routines and delayed actions can be bound to it and go quiet when it
// is gone. Hooks run on the main thread: Awake when added, Start once before the first
// frame in which it is active and enabled (Scene::RunStarts), OnEnable/OnDisable when the
// object's active-in-hierarchy state or the component's enabled flag changes, OnDestroy
// when it or its object is destroyed (its id stops resolving right after; the memory goes
// at the frame's flush), OnMessage for named messages (native-to-game calls).

#include <string_view>

#include "engine/core/ObjectId.h"

namespace orbix {

class SceneObject;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Valid while the component is alive.
  SceneObject& Owner() const { return *_owner; }
  ObjectId Id() const { return _id; }

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  // True from the moment it (or its object) is destroyed; the memory stays until the flush.
  bool IsDestroyed() const { return _removed; }

 protected:
  virtual void Awake() {}
  virtual void Start() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnMessage(std::string_view /*name*/, std::string_view /*argument*/) {}

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* _owner = nullptr;
  ObjectId _id;
  bool _enabled = true;
  bool _removed = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  bool _started = false;
  bool _startQueued = false;
};

}  // namespace orbix
