#pragma once
// SceneLocator: the scene the framework's scene-object singletons live in.
//
// Scene's constructor makes itself current and its destructor clears the slot (when it is
// still the current one), so a test's own scene is found without an Engine. Main thread only.

namespace orbix {

class Scene;

class SceneLocator {
 public:
  // Null when no scene exists.
  static Scene* Current();
  static void SetCurrent(Scene* scene);
  // Clears the slot only when it still names this scene.
  static void Clear(const Scene* scene);
};

}  // namespace orbix
