#pragma once
// CullingMaskLayer: the render-layer names the board and the camera use.

#include <string_view>

namespace orbix {

struct CullingMaskLayer {
  static constexpr std::string_view Default = "Default";
  static constexpr std::string_view TopMdlLayer = "TopModel";
  static constexpr std::string_view EntityLayer = "Entity";
  static constexpr std::string_view BgLayer = "Bg";
};

}  // namespace orbix
