#pragma once
// BackgroundPlate: the background skin exactly as it shows behind the board, made on the
// CPU once per picture and viewport size, so a frame only copies it pixel for pixel.
//
// Cover fits the picture over the viewport keeping its proportions and cuts the overflow
// evenly, filtered as trilinear GL sampling of the picture's mipmaps would be at that
// scale. Gradient is the stand-in for a skin without a picture: sky blue at the top, a pale
// blue below, with a light vignette. Both return viewport-sized images, top row first.
// No GL; any thread.

#include <glm/glm.hpp>

#include "platform/desktop/gl/RgbaImage.h"

namespace orbix {

class BackgroundPlate {
 public:
  static constexpr glm::vec3 kGradientTop{0.47f, 0.66f, 0.93f};
  static constexpr glm::vec3 kGradientBottom{0.86f, 0.9f, 0.98f};

  // Empty for an empty picture or viewport.
  static RgbaImage Cover(const RgbaImage& picture, glm::ivec2 viewport);
  static RgbaImage Gradient(glm::ivec2 viewport, glm::vec3 top = kGradientTop, glm::vec3 bottom = kGradientBottom);
};

}  // namespace orbix
