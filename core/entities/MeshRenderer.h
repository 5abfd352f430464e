#pragma once
// MeshRenderer: what the window draws for a board object: the mesh by name and the shared
// material. Disabling the component hides the mesh; the object itself stays active. The
// world transform and render layer come from the owner object.

#include <string>

#include "core/entities/Material.h"
#include "engine/scene/Component.h"

namespace orbix {

class MeshRenderer : public Component {
 public:
  std::string mesh;
  MaterialRef sharedMaterial;
};

}  // namespace orbix
