#pragma once
// Canvas: a float RGBA picture that shapes are painted onto, then written as a PNG.
//
// Coordinates are pixels with y down and pixel centres at +0.5 (row 0 is the top of the
// PNG). Painting composites straight-alpha colour "over" what is there, with coverage
// from the shape's distance: one pixel of anti-aliasing for Fill, a wider soft edge for
// Shadow. A canvas is a plain value; nothing is shared, so canvases can be drawn on
// different threads.

#include <filesystem>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "tools/artgen/Color.h"
#include "tools/artgen/Sdf.h"

namespace orbix::artgen {

// Colour at a point; lets a fill carry a gradient or a sampled picture.
using Paint = std::function<Color(glm::vec2)>;

class Canvas {
 public:
  Canvas(int width, int height, Color fill = kClear);

  int Width() const { return _width; }
  int Height() const { return _height; }
  glm::vec2 Size() const { return {float(_width), float(_height)}; }
  glm::vec2 Center() const { return Size() * 0.5f; }

  Color At(int x, int y) const { return _pixels[size_t(y) * size_t(_width) + size_t(x)]; }
  // Bilinear, clamped at the borders; uv in 0..1 over the whole picture.
  Color Sample(glm::vec2 uv) const;

  void Fill(const Sdf& shape, Color color);
  void Fill(const Sdf& shape, const Paint& paint);
  // A blurred copy of the shape, moved by offset: drop shadows and glows.
  void Shadow(const Sdf& shape, glm::vec2 offset, float blur, Color color);
  void Shadow(const Sdf& shape, float blur, Color color) { Shadow(shape, {0.0f, 0.0f}, blur, color); }
  // Every pixel, no shape: full-picture gradients.
  void Paint(const Paint& paint);

  // Area-averaged copy at another size (previews of larger art).
  Canvas Resized(int width, int height) const;

  // 8-bit RGBA; false when the file cannot be written.
  bool WritePng(const std::filesystem::path& file) const;
  std::vector<uint8_t> ToRgba8() const;

 private:
  void Blend(size_t index, Color c, float coverage);

  int _width;
  int _height;
  std::vector<Color> _pixels;
};

// Gradient from c0 at p0 to c1 at p1, constant beyond the ends.
Paint LinearGradient(glm::vec2 p0, glm::vec2 p1, Color c0, Color c1);
Paint RadialGradient(glm::vec2 center, float radius, Color inner, Color outer);

}  // namespace orbix::artgen
