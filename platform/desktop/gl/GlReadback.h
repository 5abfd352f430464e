#pragma once
// Reads the bound framebuffer's colour into an image, top row first (GL's rows run bottom
// up). Render thread only, with a current context.

#include <glm/glm.hpp>

#include "platform/desktop/gl/RgbaImage.h"

namespace orbix {

// The `size` pixels from the lower-left corner of the read buffer as they are.
RgbaImage ReadFramebuffer(glm::ivec2 size);
// The window's back buffer, made opaque: a window's alpha channel is whatever blending
// left there, and a screenshot on disk must not show through.
RgbaImage ReadBackBufferOpaque(glm::ivec2 size);

}  // namespace orbix
