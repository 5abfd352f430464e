#pragma once
// VantMonoSingleton<T>: base of the game's services that live on a scene object
// (TestManager, NetImgService).
//
// Instance() never creates anything: the object must exist in the scene. Registration
// happens when the component wakes: a persistent one keeps the first instance for the whole
// run (a later duplicate destroys its own object), a non-persistent one replaces any earlier
// registration. Destroying the registered component clears the registration.

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace orbix {

template <typename T>
class VantMonoSingleton : public Component {
 public:
  // Null when no such object is registered.
  static T* Instance() { return m_Instance; }

  // Set on the scene object before it wakes; true keeps one instance across scene loads.
  bool IsPersistence = false;

 protected:
  explicit VantMonoSingleton(bool persistent = false) : IsPersistence(persistent) {}

  void Awake() override {
    T* self = static_cast<T*>(this);
    if (IsPersistence) {
      if (m_Instance && m_Instance != self) {
        Owner().GetScene().Destroy(Owner());
        return;
      }
      if (m_Instance == self) return;
      m_Instance = self;
      Owner().GetScene().DontDestroyOnLoad(Owner());
    } else {
      m_Instance = self;
    }
    OnRegistered();
  }

  void OnDestroy() override {
    if (m_Instance == static_cast<T*>(this)) m_Instance = nullptr;
  }

  // Runs once this component became the registered instance.
  virtual void OnRegistered() {}

 private:
  static inline T* m_Instance = nullptr;
};

}  // namespace orbix
