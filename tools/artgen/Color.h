#pragma once
// Color: straight-alpha RGBA in 0..1 (sRGB values, as the PNGs store them), and the few
// colour moves the art recipes make: from hex, lighter, darker, mixed, re-alphaed.

#include <algorithm>
#include <cstdint>

namespace orbix::artgen {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, alpha};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Perceived brightness 0..1 (Rec. 601 weights are enough to pick a contrasting ink).
  constexpr float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

constexpr Color Mix(Color x, Color y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
constexpr Color Lighten(Color c, float t) { return Mix(c, Color{1, 1, 1, c.a}, t); }
// Darkening keeps some saturation by pulling towards a deep blue-grey instead of black,
// which reads softer on pastel art.
constexpr Color Darken(Color c, float t) { return Mix(c, Color{0.08f, 0.09f, 0.18f, c.a}, t); }

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kClear{0, 0, 0, 0};
inline constexpr Color kInk = Color::Hex(0x2E3350);  // the dark of glyph outlines and shadows

}  // namespace orbix::artgen
