#pragma once
// PrefabLoader: finds template resources by name: the board objects ("cube001",
// "glassbomb", "glasscoins", "giftbox"), the board holder ("presentview") and the effect
// and item objects of the pools. Meshes, materials and effects are names the renderer
// resolves; the recipe only builds the components and named children the code relies on.
// More templates can be registered (a later feature's own objects, tests). Main thread.

#include <string_view>
#include <vector>

#include "core/entities/Prefab.h"

namespace orbix {

class Scene;
class SceneObject;

class PrefabLoader {
 public:
  PrefabLoader();

  // Null when no template has that name. Valid until the next Register.
  const Prefab* Load(std::string_view name) const;
  // Adds or replaces a template.
  void Register(Prefab prefab);
  // A new object named after the template under `parent` (a root when null), or null (and
  // a log line) when the template is missing.
  SceneObject* Instantiate(std::string_view name, Scene& scene, SceneObject* parent = nullptr) const;

 private:
  std::vector<Prefab> _prefabs;
};

}  // namespace orbix
