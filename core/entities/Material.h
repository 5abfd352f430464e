#pragma once
// Material: what a renderer draws a mesh with, by name: the material's own name and the
// texture in its main slot ("_MainTex"). Shared materials are held by shared_ptr, so a
// texture change reaches every renderer that uses the material at once. Main thread.

#include <memory>
#include <string>

namespace orbix {

struct Material {
  std::string name;
  std::string mainTexture;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace orbix
