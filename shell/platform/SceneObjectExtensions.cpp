#include "shell/platform/SceneObjectExtensions.h"

#include "engine/log/Log.h"

namespace orbix {

void SceneObjectExtensions::SetScale(SceneObject& object, float scale) {
  object.SetLocalScale({scale, scale, 1.0f});
}

void SceneObjectExtensions::SetScale(SceneObject& object, glm::vec3 scale) { object.SetLocalScale(scale); }

void SceneObjectExtensions::LogMissingChild(std::string_view path) {
  Log::Error("childPath Error ! ----" + std::string(path));
}

void SceneObjectExtensions::LogMissingComponent(const SceneObject& object, std::string_view typeName) {
  Log::Error("getComponentByChildPath Error!!： 对象：" + object.Name() + "  组件：" + std::string(typeName));
}

}  // namespace orbix
