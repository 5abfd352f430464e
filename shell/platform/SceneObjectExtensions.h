#pragma once
// SceneObjectExtensions: conveniences on scene objects that the game's flows use.
// Main thread only, like the scene.

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"

namespace orbix {

class SceneObjectExtensions {
 public:
  // The T on the child at `path` (names separated by "/"). A missing child or component is
  // logged and answers null.
  template <typename T>
  static T* GetComponentByChildPath(const SceneObject& object, std::string_view path) {
    SceneObject* child = object.Find(path);
    if (!child) {
      LogMissingChild(path);
      return nullptr;
    }
    T* component = child->GetComponent<T>();
    if (!component) LogMissingComponent(object, TypeName<T>());
    return component;
  }

  // Local scale (scale, scale, 1).
  static void SetScale(SceneObject& object, float scale);
  static void SetScale(SceneObject& object, glm::vec3 scale);

 private:
  static void LogMissingChild(std::string_view path);
  static void LogMissingComponent(const SceneObject& object, std::string_view typeName);
};

}  // namespace orbix
