// Painting with shapes: coverage is the shape's area (one-pixel anti-aliasing, no gaps
// or double edges), compositing is "over", and resizing keeps the average colour.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/artgen/Canvas.h"

namespace orbix::artgen {
namespace {

float AlphaSum(const Canvas& c) {
  float sum = 0.0f;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) sum += c.At(x, y).a;
  return sum;
}

TEST(CanvasTest, FilledShapesCoverTheirArea) {
  struct Case {
    const char* what;
    Sdf shape;
    float area;
  };
  const float pi = std::numbers::pi_v<float>;
  const Case cases[] = {
      {"circle", sdf::Circle({50.3f, 49.7f}, 30.0f), pi * 900.0f},
      {"box", sdf::Box({50.0f, 50.0f}, {30.0f, 20.0f}), 2400.0f},
      {"rounded box", sdf::Box({50.0f, 50.0f}, {30.0f, 20.0f}, 10.0f), 2400.0f - (4.0f - pi) * 100.0f},
      {"triangle", sdf::Polygon({{10.0f, 90.0f}, {90.0f, 90.0f}, {50.0f, 10.0f}}), 0.5f * 80.0f * 80.0f},
      {"ring", sdf::Ring({50.0f, 50.0f}, 30.0f, 5.0f), pi * (35.0f * 35.0f - 25.0f * 25.0f)},
      {"box minus circle", sdf::Subtract(sdf::Box({50.0f, 50.0f}, {40.0f, 40.0f}), sdf::Circle({50.0f, 50.0f}, 20.0f)),
       6400.0f - pi * 400.0f},
  };
  for (const Case& c : cases) {
    Canvas canvas(100, 100);
    canvas.Fill(c.shape, kWhite);
    EXPECT_NEAR(AlphaSum(canvas), c.area, c.area * 0.01f) << c.what;
  }
}

TEST(CanvasTest, EdgesAreSoftForExactlyAboutOnePixel) {
  Canvas canvas(40, 10);
  canvas.Fill(sdf::Box({10.0f, 5.0f}, {10.0f, 10.0f}), kWhite);  // edge at x = 20
  EXPECT_FLOAT_EQ(canvas.At(18, 5).a, 1.0f);
  EXPECT_NEAR(canvas.At(19, 5).a, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(canvas.At(21, 5).a, 0.0f);
  Canvas half(40, 10);
  half.Fill(sdf::Box({10.0f, 5.0f}, {10.5f, 10.0f}), kWhite);  // edge through the centre of x = 20
  EXPECT_NEAR(half.At(20, 5).a, 0.5f, 1e-4f);
}

TEST(CanvasTest, PaintingComposesOver) {
  Canvas canvas(4, 4, Color::Hex(0x0000FF));
  canvas.Fill(sdf::Box({2.0f, 2.0f}, {4.0f, 4.0f}), Color::Hex(0xFF0000, 0.25f));
  Color c = canvas.At(1, 1);
  EXPECT_NEAR(c.r, 0.25f, 1e-5f);
  EXPECT_NEAR(c.b, 0.75f, 1e-5f);
  EXPECT_NEAR(c.a, 1.0f, 1e-5f);
  Canvas clear(4, 4);
  clear.Fill(sdf::Box({2.0f, 2.0f}, {4.0f, 4.0f}), Color::Hex(0xFF0000, 0.25f));
  EXPECT_NEAR(clear.At(1, 1).r, 1.0f, 1e-5f) << "over a clear pixel the colour stays, only alpha is partial";
  EXPECT_NEAR(clear.At(1, 1).a, 0.25f, 1e-5f);
}

TEST(CanvasTest, ResizedKeepsCoverageAndIgnoresClearColour) {
  Canvas canvas(64, 64);
  canvas.Fill(sdf::Circle({32.0f, 32.0f}, 20.0f), Color::Hex(0x336699));
  Canvas small = canvas.Resized(16, 16);
  EXPECT_NEAR(AlphaSum(small) * 16.0f, AlphaSum(canvas), AlphaSum(canvas) * 0.01f);
  Color edge = small.At(3, 8);  // partly covered: its colour must not be darkened by the clear pixels
  ASSERT_GT(edge.a, 0.05f);
  EXPECT_NEAR(edge.r, Color::Hex(0x336699).r, 0.01f);
}

}  // namespace
}  // namespace orbix::artgen
