#include "tools/artgen/Canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace orbix::artgen {
namespace {

// Shapes are distance fields, so one sample at a block's centre tells whether any pixel
// of the block can be touched; far blocks are skipped. The margin is twice the block's
// half-diagonal, generous enough for the shapes whose distance is only approximate.
constexpr int kBlock = 8;
constexpr float kBlockReach = 2.0f * 0.7072f * float(kBlock) + 2.0f;

template <typename Coverage>
void ForEachCovered(int width, int height, const Sdf& shape, float reach, Coverage&& cover) {
  for (int by = 0; by < height; by += kBlock)
    for (int bx = 0; bx < width; bx += kBlock) {
      int x1 = std::min(bx + kBlock, width), y1 = std::min(by + kBlock, height);
      glm::vec2 mid(float(bx + x1) * 0.5f, float(by + y1) * 0.5f);
      if (shape(mid) > reach) continue;
      for (int y = by; y < y1; ++y)
        for (int x = bx; x < x1; ++x) cover(x, y, glm::vec2(float(x) + 0.5f, float(y) + 0.5f));
    }
}

}  // namespace

Canvas::Canvas(int width, int height, Color fill) : _width(width), _height(height) {
  assert(width > 0 && height > 0 && "a canvas needs a size");
  _pixels.assign(size_t(width) * size_t(height), fill);
}

Color Canvas::Sample(glm::vec2 uv) const {
  float fx = std::clamp(uv.x * float(_width) - 0.5f, 0.0f, float(_width - 1));
  float fy = std::clamp(uv.y * float(_height) - 0.5f, 0.0f, float(_height - 1));
  int x0 = int(fx), y0 = int(fy);
  int x1 = std::min(x0 + 1, _width - 1), y1 = std::min(y0 + 1, _height - 1);
  float tx = fx - float(x0), ty = fy - float(y0);
  return Mix(Mix(At(x0, y0), At(x1, y0), tx), Mix(At(x0, y1), At(x1, y1), tx), ty);
}

void Canvas::Blend(size_t index, Color c, float coverage) {
  float sa = c.a * coverage;
  if (sa <= 0.0f) return;
  Color& d = _pixels[index];
  float outA = sa + d.a * (1.0f - sa);
  if (outA <= 0.0f) return;
  float dw = d.a * (1.0f - sa);
  d.r = (c.r * sa + d.r * dw) / outA;
  d.g = (c.g * sa + d.g * dw) / outA;
  d.b = (c.b * sa + d.b * dw) / outA;
  d.a = outA;
}

void Canvas::Fill(const Sdf& shape, Color color) {
  Fill(shape, [color](glm::vec2) { return color; });
}

void Canvas::Fill(const Sdf& shape, const artgen::Paint& paint) {
  ForEachCovered(_width, _height, shape, kBlockReach, [&](int x, int y, glm::vec2 p) {
    float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
    if (coverage > 0.0f) Blend(size_t(y) * size_t(_width) + size_t(x), paint(p), coverage);
  });
}

void Canvas::Shadow(const Sdf& shape, glm::vec2 offset, float blur, Color color) {
  blur = std::max(blur, 0.5f);
  Sdf moved = [&shape, offset](glm::vec2 p) { return shape(p - offset); };
  ForEachCovered(_width, _height, moved, kBlockReach + blur, [&](int x, int y, glm::vec2 p) {
    float t = std::clamp((moved(p) + blur) / (2.0f * blur), 0.0f, 1.0f);
    float coverage = 1.0f - t * t * (3.0f - 2.0f * t);
    if (coverage > 0.0f) Blend(size_t(y) * size_t(_width) + size_t(x), color, coverage);
  });
}

void Canvas::Paint(const artgen::Paint& paint) {
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x)
      Blend(size_t(y) * size_t(_width) + size_t(x), paint({float(x) + 0.5f, float(y) + 0.5f}), 1.0f);
}

Canvas Canvas::Resized(int width, int height) const {
  Canvas out(width, height);
  float sx = float(_width) / float(width), sy = float(_height) / float(height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int x0 = int(float(x) * sx), x1 = std::max(x0 + 1, int(float(x + 1) * sx));
      int y0 = int(float(y) * sy), y1 = std::max(y0 + 1, int(float(y + 1) * sy));
      // Alpha-weighted so transparent pixels do not darken the edges.
      float r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int yy = y0; yy < std::min(y1, _height); ++yy)
        for (int xx = x0; xx < std::min(x1, _width); ++xx) {
          Color c = At(xx, yy);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
          ++n;
        }
      Color& o = out._pixels[size_t(y) * size_t(width) + size_t(x)];
      o = a > 0.0f ? Color{r / a, g / a, b / a, a / float(std::max(n, 1))} : kClear;
    }
  return out;
}

std::vector<uint8_t> Canvas::ToRgba8() const {
  std::vector<uint8_t> bytes(_pixels.size() * 4);
  auto quantise = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < _pixels.size(); ++i) {
    const Color& c = _pixels[i];
    bytes[i * 4 + 0] = quantise(c.r);
    bytes[i * 4 + 1] = quantise(c.g);
    bytes[i * 4 + 2] = quantise(c.b);
    bytes[i * 4 + 3] = quantise(c.a);
  }
  return bytes;
}

bool Canvas::WritePng(const std::filesystem::path& file) const {
  std::vector<uint8_t> bytes = ToRgba8();
  return stbi_write_png(file.string().c_str(), _width, _height, 4, bytes.data(), _width * 4) != 0;
}

Paint LinearGradient(glm::vec2 p0, glm::vec2 p1, Color c0, Color c1) {
  glm::vec2 axis = p1 - p0;
  float len2 = std::max(glm::dot(axis, axis), 1e-6f);
  return [=](glm::vec2 p) { return Mix(c0, c1, std::clamp(glm::dot(p - p0, axis) / len2, 0.0f, 1.0f)); };
}

Paint RadialGradient(glm::vec2 center, float radius, Color inner, Color outer) {
  return [=](glm::vec2 p) { return Mix(inner, outer, std::clamp(glm::length(p - center) / radius, 0.0f, 1.0f)); };
}

}  // namespace orbix::artgen
