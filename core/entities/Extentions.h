#pragma once
// Extentions: scene-object helpers of the board code.
//
// ChangeLayer puts an object (and, when asked, everything below it) on a render layer by
// name. Only layers the renderer knows are accepted: its built-in ones ("Default",
// "TransparentFX", "Ignore Raycast", "Water", "UI") and the board's CullingMaskLayer names.
// An unknown name is logged and changes nothing. Main thread.

#include <string_view>

namespace orbix {

class SceneObject;

class Extentions {
 public:
  static void ChangeLayer(SceneObject* trans, std::string_view targetLayer, bool includeChild);
  static bool IsKnownLayer(std::string_view layer);
};

}  // namespace orbix
