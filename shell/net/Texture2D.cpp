#include "shell/net/Texture2D.h"

namespace orbix {

std::shared_ptr<Texture2D> Texture2D::Placeholder() {
  // Magenta, the usual "missing picture" colour.
  std::vector<uint8_t> pixels(size_t(8 * 8 * 4), 0);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = 255;
    pixels[i + 2] = 255;
    pixels[i + 3] = 255;
  }
  return std::make_shared<Texture2D>(8, 8, std::move(pixels), true);
}

void Texture2D::Destroy() {
  _destroyed = true;
  _width = 0;
  _height = 0;
  // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
  // capacity.
  std::vector<uint8_t>().swap(_rgba);
}

}  // namespace orbix
