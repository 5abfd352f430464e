#pragma once
// MonoSingleton<T>: the framework's scene-object singleton base (a Component).
//
// T::Instance() creates, on first access, a root object named TypeName<T>() in the current
// scene (SceneLocator), marks it to survive LoadScene, adds the T component and calls T's
// OnSingletonInit() once before returning. The instance lives as long as its component:
// when the object (or the component) is destroyed, Instance() answers a fresh one on the
// next access. T must be default-constructible; do the set-up in OnSingletonInit, since
// Instance() cannot be used from T's constructor or Awake. Main thread only.

#include <cassert>
#include <string>

#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLocator.h"

namespace orbix {

template <typename T>
class MonoSingleton : public Component {
 public:
  static T& Instance() {
    if (_instance && !_instance->IsDestroyed()) return static_cast<T&>(*_instance);
    assert(!_creating && "Instance() reached from T's constructor or Awake; move that work to OnSingletonInit");
    Scene* scene = SceneLocator::Current();
    assert(scene && "no Scene exists: create the Engine (or a Scene) before using a scene-object singleton");
    SceneObject& object = scene->CreateObject(std::string(TypeName<T>()));
    scene->DontDestroyOnLoad(object);
    _creating = true;
    T& created = object.AddComponent<T>();
    _creating = false;
    _instance = &created;
    static_cast<MonoSingleton&>(created).OnSingletonInit();
    return created;
  }
  // True while an instance is alive; never creates one.
  static bool Exists() { return _instance && !_instance->IsDestroyed(); }

 protected:
  MonoSingleton() = default;
  ~MonoSingleton() override {
    if (_instance == this) _instance = nullptr;
  }
  virtual void OnSingletonInit() {}

 private:
  static inline MonoSingleton* _instance = nullptr;
  static inline bool _creating = false;
};

}  // namespace orbix
