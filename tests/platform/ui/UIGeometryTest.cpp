/*
 * Checks the triangle lists made for UI images (nine-slices and partial fills) and the rectangle
 * arithmetic for masks and aspect fitting. The shapes are not compared vertex by vertex: Coords
 * finds where they are cut, UIGeometry::Area shows that the right amount is covered, and Covers
 * shows that it is the right part.
 */
#include "platform/desktop/ui/UIGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace orbix {
namespace {

using M = Image::FillMethod;

// Distinct x (or y) coordinates of a triangle list: the cuts of a nine-slice.
std::set<float> Coords(const std::vector<UIShapeVertex>& v, int axis) {
  std::set<float> out;
  for (const UIShapeVertex& p : v) out.insert(p.pos[axis]);
  return out;
}

// A point is inside a triangle when the cross products against its three edges do not have mixed
// signs, whichever way the triangle winds. Points on an edge count as covered, so test points
// should keep clear of the edges.
bool Covers(const std::vector<UIShapeVertex>& tris, glm::vec2 p) {
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const glm::vec2 a = tris[i].pos, b = tris[i + 1].pos, c = tris[i + 2].pos;
    const auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 q) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST(UIGeometryTest, NineSliceKeepsCornersAndMapsUvToTheBorders) {
  std::vector<UIShapeVertex> v;
  // Borders are ordered left, bottom, right, top. The cuts fall at x = 20 and 300 - 30 = 270, and
  // at y = 10 and 100 - 40 = 60. The uv borders follow the same order, so the right cut samples 1
  // - 0.25 = 0.75.
  UIGeometry::NineSlice(v, {{0, 0}, {300, 100}}, {20, 10, 30, 40}, {0.25f, 0.125f, 0.25f, 0.5f});
  EXPECT_EQ(v.size(), 9u * 6u);
  EXPECT_EQ(Coords(v, 0), (std::set<float>{0, 20, 270, 300}));
  EXPECT_EQ(Coords(v, 1), (std::set<float>{0, 10, 60, 100}));
  // A total equal to the rect's area, together with the exact cuts, rules out a missing or doubled
  // cell.
  EXPECT_FLOAT_EQ(UIGeometry::Area(v), 300.0f * 100.0f);
  // The top-right corner vertex samples the sprite's corner, the cut at x=20 the left border.
  for (const UIShapeVertex& p : v) {
    if (p.pos.x == 20.0f) {
      EXPECT_FLOAT_EQ(p.uv.x, 0.25f);
    }
    if (p.pos.x == 270.0f) {
      EXPECT_FLOAT_EQ(p.uv.x, 0.75f);
    }
    if (p.pos.y == 60.0f) {
      EXPECT_FLOAT_EQ(p.uv.y, 0.5f);
    }
    if (p.pos == glm::vec2(300, 100)) {
      EXPECT_EQ(p.uv, glm::vec2(1, 1));
    }
  }
}

TEST(UIGeometryTest, NineSliceSmallerThanItsBordersShrinksThemInProportion) {
  std::vector<UIShapeVertex> v;
  UIGeometry::NineSlice(v, {{10, 10}, {30, 100}}, {20, 0, 40, 0}, {0.2f, 0, 0.4f, 0});
  // 60 of border in 30 of width: both halve, the centre column vanishes.
  EXPECT_EQ(Coords(v, 0), (std::set<float>{10, 20, 40}));
  // The scaled borders are 10 and 20 wide, so both cuts meet at x = 20, and the area must still be
  // the whole rect.
  EXPECT_FLOAT_EQ(UIGeometry::Area(v), 30.0f * 100.0f);
}

TEST(UIGeometryTest, LinearFillsCoverTheirShareFromTheOrigin) {
  struct Row {
    M method;
    int origin;
    glm::vec2 inside, outside;
  };
  const UIRect rect{{0, 0}, {200, 100}};
  const Row rows[] = {
      {M::Horizontal, Image::kOriginLeft, {10, 50}, {190, 50}},
      {M::Horizontal, Image::kOriginRight, {190, 50}, {10, 50}},
      {M::Vertical, Image::kOriginBottom, {100, 5}, {100, 95}},
      {M::Vertical, Image::kOriginTop, {100, 95}, {100, 5}},
  };
  for (const Row& row : rows) {
    std::vector<UIShapeVertex> v;
    // At 0.3 a fill from the left covers x 0 to 60 and one from the right 140 to 200; from the
    // bottom it is y 0 to 30, from the top 70 to 100.
    UIGeometry::Fill(v, rect, row.method, row.origin, true, 0.3f);
    EXPECT_NEAR(UIGeometry::Area(v), 0.3f * 200.0f * 100.0f, 1e-2f) << int(row.method) << "/" << row.origin;
    EXPECT_TRUE(Covers(v, row.inside)) << int(row.method) << "/" << row.origin;
    EXPECT_FALSE(Covers(v, row.outside)) << int(row.method) << "/" << row.origin;
    // uv follows position: a cropped bar shows the matching part of the sprite.
    for (const UIShapeVertex& p : v) EXPECT_NEAR(p.uv.x, p.pos.x / 200.0f, 1e-5f);
  }
}

// Each row gives one point that the sweep must have reached and one it must not, which tells the
// direction and the origin apart even where the areas are equal.
TEST(UIGeometryTest, RadialFillsSweepTheRightWayFromTheirOrigin) {
  struct Row {
    M method;
    int origin;
    bool clockwise;
    float amount;
    glm::vec2 inside, outside;  // unit square points
  };
  const Row rows[] = {
      // From the bottom, clockwise: a quarter covers the lower-left quadrant.
      {M::Radial360, 0, true, 0.25f, {0.3f, 0.2f}, {0.7f, 0.2f}},
      {M::Radial360, 0, false, 0.25f, {0.7f, 0.2f}, {0.3f, 0.2f}},
      {M::Radial360, 2, true, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},  // from the top clockwise: the right half
      {M::Radial360, 0, true, 0.875f, {0.8f, 0.8f}, {0.55f, 0.05f}},  // all but the last eighth
      {M::Radial180, 0, true, 0.5f, {0.2f, 0.3f}, {0.8f, 0.3f}},  // from the bottom edge: left quarter first
      {M::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},   // from the lower-left corner: upper triangle first
  };
  const UIRect unit{{0, 0}, {1, 1}};
  for (const Row& row : rows) {
    std::vector<UIShapeVertex> v;
    UIGeometry::Fill(v, unit, row.method, row.origin, row.clockwise, row.amount);
    // Area equals amount here because each sweep ends on an axis or a diagonal of the square.
    // Other angles would not match: 30 degrees from an axis cuts off 0.072 of the square but is
    // 0.083 of a full turn. New rows need such an amount or another expected area.
    EXPECT_NEAR(UIGeometry::Area(v), row.amount, 1e-4f) << int(row.method) << " origin " << row.origin << " amount " << row.amount;
    EXPECT_TRUE(Covers(v, row.inside)) << int(row.method) << " origin " << row.origin;
    EXPECT_FALSE(Covers(v, row.outside)) << int(row.method) << " origin " << row.origin;
  }
}

TEST(UIGeometryTest, FillAtTheEndsIsEmptyOrWhole) {
  for (M method : {M::Horizontal, M::Radial90, M::Radial180, M::Radial360}) {
    std::vector<UIShapeVertex> v;
    UIGeometry::Fill(v, {{0, 0}, {4, 2}}, method, 1, false, 0.0f);
    EXPECT_TRUE(v.empty()) << int(method);
    // v is still empty after the zero fill, so the area of 4 * 2 = 8 belongs to this call alone.
    UIGeometry::Fill(v, {{0, 0}, {4, 2}}, method, 1, false, 1.0f);
    EXPECT_FLOAT_EQ(UIGeometry::Area(v), 8.0f) << int(method);
  }
}

TEST(UIGeometryTest, MaskRectsIntersectAndBecomeScissorBoxesInsideTheDrawable) {
  const UIRect a{{0, 0}, {100, 100}}, b{{50, 80}, {100, 100}};
  EXPECT_EQ(UIGeometry::Intersect(a, b), (UIRect{{50, 80}, {50, 20}}));
  // Rects that do not meet give a size of zero, not a negative one.
  EXPECT_EQ(UIGeometry::Intersect(a, {{200, 0}, {10, 10}}).size, glm::vec2(0, 0));
  // Fractions round to the nearest pixel: 10.4 to 10 and 20.6 to 21.
  EXPECT_EQ(UIGeometry::ScissorBox({{10.4f, 20.6f}, {30.0f, 40.0f}}, {100, 100}), glm::ivec4(10, 21, 30, 40));
  // Clipping moves the edges and not just the origin: x -20 to 30 becomes 0 to 30, and y 90 to 140
  // becomes 90 to 100.
  EXPECT_EQ(UIGeometry::ScissorBox({{-20, 90}, {50, 50}}, {100, 100}), glm::ivec4(0, 90, 30, 10));
}

TEST(UIGeometryTest, FitAspectCentresTheLargestRectOfTheSpriteShape) {
  // The aspect is width over height. The limiting side is filled and the rest is split evenly:
  // (200 - 100) / 2 = 50 here, (200 - 50) / 2 = 75 below.
  EXPECT_EQ(UIGeometry::FitAspect({{0, 0}, {200, 100}}, 1.0f), (UIRect{{50, 0}, {100, 100}}));
  EXPECT_EQ(UIGeometry::FitAspect({{0, 0}, {100, 200}}, 2.0f), (UIRect{{0, 75}, {100, 50}}));
}

}  // namespace
}  // namespace orbix
