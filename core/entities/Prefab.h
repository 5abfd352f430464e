#pragma once
// Prefab: a template resource of this build, a named recipe for a scene object. `build`
// fills a freshly created object with its components and children; every copy a pool
// makes runs it again, so all copies start alike. An empty `build` is a missing template.

#include <functional>
#include <string>

namespace orbix {

class SceneObject;

struct Prefab {
  std::string name;
  std::function<void(SceneObject&)> build;

  explicit operator bool() const { return bool(build); }
};

}  // namespace orbix
