#include "tools/artgen/Backgrounds.h"

#include <cassert>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace orbix::artgen {
namespace {

// A fixed little generator: the same art on every build.
struct Scatter {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

struct Theme {
  Color top, bottom;
};

constexpr Theme kThemes[Backgrounds::kCount] = {
    {Color::Hex(0xA8DBFF), Color::Hex(0xF4F0FF)},  // 0 sky
    {Color::Hex(0xFFCDB2), Color::Hex(0xFFF4EA)},  // 1 peach
    {Color::Hex(0xB5EDD8), Color::Hex(0xF0FFF8)},  // 2 mint
    {Color::Hex(0xD0C4FF), Color::Hex(0xFAF6FF)},  // 3 lavender
    {Color::Hex(0x5866C8), Color::Hex(0xB89CE3)},  // 4 dusk
    {Color::Hex(0xFFE59A), Color::Hex(0xFFFBEA)},  // 5 lemon
};

void Bokeh(Canvas& c, Scatter& rng, int count, float rMin, float rMax, float alpha) {
  for (int i = 0; i < count; ++i) {
    glm::vec2 at(rng.Range(-40.0f, c.Width() + 40.0f), rng.Range(-40.0f, c.Height() + 40.0f));
    float r = rng.Range(rMin, rMax);
    c.Shadow(sdf::Circle(at, r), {0.0f, 0.0f}, r * 0.25f, kWhite.WithAlpha(alpha * rng.Range(0.5f, 1.0f)));
  }
}

void Sparkles(Canvas& c, Scatter& rng, int count, float rMin, float rMax, Color color) {
  for (int i = 0; i < count; ++i) {
    glm::vec2 at(rng.Range(10.0f, c.Width() - 10.0f), rng.Range(10.0f, c.Height() - 10.0f));
    float r = rng.Range(rMin, rMax);
    c.Fill(sdf::Grow(sdf::Star(at, r, 0.42f, 4, rng.Range(0.0f, 0.6f)), r * 0.08f),
           color.WithAlpha(color.a * rng.Range(0.5f, 1.0f)));
  }
}

void Hills(Canvas& c, float base, float amplitude, float frequency, float phase, Color color) {
  c.Fill([=](glm::vec2 p) { return base + amplitude * std::sin(p.x * frequency + phase) - p.y; }, color);
}

}  // namespace

std::string Backgrounds::Name(int index) { return fmt::format("bg_{}", index); }
std::string Backgrounds::PreviewName(int index) { return fmt::format("bg_pre_{}", index); }

Canvas Backgrounds::Draw(int index) {
  assert(index >= 0 && index < kCount && "six background skins, 0..5");
  const Theme& t = kThemes[index];
  Canvas c(kWidth, kHeight);
  c.Paint(LinearGradient({0.0f, 0.0f}, {0.0f, float(kHeight)}, t.top, t.bottom));
  Scatter rng{uint32_t(7919 * (index + 1))};
  const float W = float(kWidth), Hh = float(kHeight);
  switch (index) {
    case 0:
      Bokeh(c, rng, 9, 40.0f, 130.0f, 0.3f);
      Sparkles(c, rng, 10, 6.0f, 12.0f, kWhite.WithAlpha(0.7f));
      break;
    case 1:
      Bokeh(c, rng, 5, 50.0f, 110.0f, 0.22f);
      Hills(c, Hh * 0.80f, 22.0f, 0.011f, 0.5f, Color::Hex(0xFFB89A, 0.35f));
      Hills(c, Hh * 0.87f, 18.0f, 0.014f, 2.1f, Color::Hex(0xFFA988, 0.30f));
      break;
    case 2:
      c.Fill([](glm::vec2 p) { return std::abs(std::fmod(p.x * 0.7071f + p.y * 0.7071f + 4000.0f, 150.0f) - 75.0f) - 26.0f; },
             kWhite.WithAlpha(0.16f));
      Bokeh(c, rng, 6, 30.0f, 80.0f, 0.22f);
      break;
    case 3:
      Sparkles(c, rng, 26, 6.0f, 16.0f, kWhite.WithAlpha(0.75f));
      Bokeh(c, rng, 5, 60.0f, 120.0f, 0.18f);
      break;
    case 4:
      c.Shadow(sdf::Circle({W * 0.78f, Hh * 0.13f}, 46.0f), {0.0f, 0.0f}, 60.0f, Color::Hex(0xFFF1C9, 0.45f));
      c.Fill(sdf::Circle({W * 0.78f, Hh * 0.13f}, 34.0f), Color::Hex(0xFFF6DA, 0.9f));
      for (int i = 0; i < 60; ++i) {
        glm::vec2 at(rng.Range(0.0f, W), rng.Range(0.0f, Hh * 0.85f));
        c.Fill(sdf::Circle(at, rng.Range(1.0f, 2.6f)), kWhite.WithAlpha(rng.Range(0.35f, 0.85f)));
      }
      Sparkles(c, rng, 8, 7.0f, 12.0f, kWhite.WithAlpha(0.8f));
      Hills(c, Hh * 0.9f, 16.0f, 0.012f, 1.0f, Color::Hex(0x4A53A8, 0.35f));
      break;
    case 5:
      for (int i = 0; i < 22; ++i) {
        glm::vec2 at(rng.Range(0.0f, W), rng.Range(0.0f, Hh));
        float r = rng.Range(8.0f, 18.0f);
        c.Fill(sdf::Rotate(sdf::Box(at, {r, r}, r * 0.35f), at, rng.Range(0.0f, 1.5f)), kWhite.WithAlpha(0.35f));
      }
      Bokeh(c, rng, 5, 60.0f, 120.0f, 0.25f);
      break;
    default: break;
  }
  // A light pool where the board sits, and a gentle vignette to hold the eye.
  c.Paint([=](glm::vec2 p) {
    float d = glm::length((p - glm::vec2(W * 0.5f, Hh * 0.45f)) / glm::vec2(W * 0.75f, Hh * 0.55f));
    return kWhite.WithAlpha(0.16f * std::max(0.0f, 1.0f - d));
  });
  c.Paint([=](glm::vec2 p) {
    float d = glm::length((p - glm::vec2(W * 0.5f, Hh * 0.5f)) / glm::vec2(W * 0.5f, Hh * 0.5f));
    return kInk.WithAlpha(0.08f * std::clamp(d - 0.75f, 0.0f, 1.0f));
  });
  return c;
}

Canvas Backgrounds::DrawPreview(int index, int width, int height) {
  Canvas full = Draw(index).Resized(width, height);
  Canvas out(width, height);
  const float r = float(width) * 0.12f;
  Sdf card = sdf::Box(out.Center(), out.Size() * 0.5f - glm::vec2(3.0f), r);
  out.Fill(card, kWhite);
  glm::vec2 size = out.Size();
  out.Fill(sdf::Grow(card, -5.0f), [&](glm::vec2 p) { return full.Sample(p / size); });
  return out;
}

}  // namespace orbix::artgen
