#include "platform/desktop/ui/UIGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orbix {
namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a point of the unit square to the rect and the uv rect.
UIShapeVertex Map(glm::vec2 unit, const UIRect& rect, const UIRect& uv) {
  return {rect.min + unit * rect.size, uv.min + unit * uv.size};
}

void Triangle(std::vector<UIShapeVertex>& out, glm::vec2 a, glm::vec2 b, glm::vec2 c, const UIRect& rect) {
  const UIRect unitUv{{0, 0}, {1, 1}};
  out.push_back(Map(a, rect, unitUv));
  out.push_back(Map(b, rect, unitUv));
  out.push_back(Map(c, rect, unitUv));
}

// Where a ray from `from` (inside or on the unit square) leaves the square.
glm::vec2 ExitPoint(glm::vec2 from, float angle) {
  glm::vec2 d{std::cos(angle), std::sin(angle)};
  // Directions along an edge would otherwise divide by a rounding residue of the wrong sign.
  if (std::abs(d.x) < 1e-6f) d.x = 0.0f;
  if (std::abs(d.y) < 1e-6f) d.y = 0.0f;
  float t = 1e9f;
  if (d.x > 0) t = std::min(t, (1.0f - from.x) / d.x);
  if (d.x < 0) t = std::min(t, -from.x / d.x);
  if (d.y > 0) t = std::min(t, (1.0f - from.y) / d.y);
  if (d.y < 0) t = std::min(t, -from.y / d.y);
  return glm::clamp(from + d * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

// A fan from `centre` over the part of the unit square swept from `start` by `sweep`
// radians (negative: clockwise).
void RadialFan(std::vector<UIShapeVertex>& out, const UIRect& rect, glm::vec2 centre, float start, float sweep) {
  const float extent = std::abs(sweep);
  const float dir = sweep < 0 ? -1.0f : 1.0f;
  struct Point {
    float along;
    glm::vec2 p;
  };
  std::array<Point, 6> points{};
  size_t count = 0;
  points[count++] = {0.0f, ExitPoint(centre, start)};
  const std::array<glm::vec2, 4> corners{glm::vec2{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (glm::vec2 corner : corners) {
    const glm::vec2 v = corner - centre;
    if (glm::dot(v, v) < 1e-12f) continue;  // the centre itself (quarter fills)
    float along = std::fmod(dir * (std::atan2(v.y, v.x) - start), 2.0f * kPi);
    if (along < 0) along += 2.0f * kPi;
    if (along > 1e-5f && along < extent - 1e-5f) points[count++] = {along, corner};
  }
  // At most four corners: an insertion sort (std::sort here trips GCC 12's bounds warning).
  for (size_t i = 2; i < count; ++i)
    for (size_t j = i; j > 1 && points[j].along < points[j - 1].along; --j) std::swap(points[j], points[j - 1]);
  points[count++] = {extent, ExitPoint(centre, start + sweep)};
  for (size_t i = 0; i + 1 < count; ++i) Triangle(out, centre, points[i].p, points[i + 1].p, rect);
}

}  // namespace

void UIGeometry::Quad(std::vector<UIShapeVertex>& out, const UIRect& rect, const UIRect& uv) {
  const UIShapeVertex a = Map({0, 0}, rect, uv), b = Map({1, 0}, rect, uv), c = Map({1, 1}, rect, uv),
                      d = Map({0, 1}, rect, uv);
  out.insert(out.end(), {a, b, c, a, c, d});
}

void UIGeometry::NineSlice(std::vector<UIShapeVertex>& out, const UIRect& rect, glm::vec4 border, glm::vec4 borderUv) {
  border = glm::max(border, glm::vec4(0.0f));
  const float sumX = border.x + border.z, sumY = border.y + border.w;
  if (sumX > rect.size.x && sumX > 0) {
    const float k = rect.size.x / sumX;
    border.x *= k;
    border.z *= k;
  }
  if (sumY > rect.size.y && sumY > 0) {
    const float k = rect.size.y / sumY;
    border.y *= k;
    border.w *= k;
  }
  const std::array<float, 4> xs{rect.min.x, rect.min.x + border.x, rect.Max().x - border.z, rect.Max().x};
  const std::array<float, 4> ys{rect.min.y, rect.min.y + border.y, rect.Max().y - border.w, rect.Max().y};
  const std::array<float, 4> us{0.0f, borderUv.x, 1.0f - borderUv.z, 1.0f};
  const std::array<float, 4> vs{0.0f, borderUv.y, 1.0f - borderUv.w, 1.0f};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const UIRect cell{{xs[col], ys[row]}, {xs[col + 1] - xs[col], ys[row + 1] - ys[row]}};
      if (cell.size.x <= 0 || cell.size.y <= 0) continue;
      Quad(out, cell, {{us[col], vs[row]}, {us[col + 1] - us[col], vs[row + 1] - vs[row]}});
    }
  }
}

void UIGeometry::Fill(std::vector<UIShapeVertex>& out, const UIRect& rect, Image::FillMethod method, int origin,
                      bool clockwise, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  using M = Image::FillMethod;
  switch (method) {
    case M::Horizontal: {
      const float from = origin == Image::kOriginRight ? 1.0f - amount : 0.0f;
      Quad(out, {{rect.min.x + from * rect.size.x, rect.min.y}, {amount * rect.size.x, rect.size.y}},
           {{from, 0.0f}, {amount, 1.0f}});
      return;
    }
    case M::Vertical: {
      const float from = origin == Image::kOriginTop ? 1.0f - amount : 0.0f;
      Quad(out, {{rect.min.x, rect.min.y + from * rect.size.y}, {rect.size.x, amount * rect.size.y}},
           {{0.0f, from}, {1.0f, amount}});
      return;
    }
    default:
      break;
  }
  if (amount >= 1.0f) {
    Quad(out, rect);
    return;
  }
  const int o = ((origin % 4) + 4) % 4;
  const float turn = clockwise ? -1.0f : 1.0f;
  if (method == M::Radial360) {
    // Bottom, Right, Top, Left: the direction from the centre to the origin edge.
    const std::array<float, 4> toEdge{-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    RadialFan(out, rect, {0.5f, 0.5f}, toEdge[o], turn * 2.0f * kPi * amount);
  } else if (method == M::Radial180) {
    const std::array<glm::vec2, 4> centres{glm::vec2{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
    // The inward normal of the origin edge; the sweep starts a quarter turn against it.
    const std::array<float, 4> inward{0.5f * kPi, 0.0f, -0.5f * kPi, kPi};
    RadialFan(out, rect, centres[o], inward[o] - turn * 0.5f * kPi, turn * kPi * amount);
  } else {
    const std::array<glm::vec2, 4> centres{glm::vec2{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    const std::array<float, 4> bisector{0.25f * kPi, -0.25f * kPi, -0.75f * kPi, 0.75f * kPi};
    RadialFan(out, rect, centres[o], bisector[o] - turn * 0.25f * kPi, turn * 0.5f * kPi * amount);
  }
}

UIRect UIGeometry::FitAspect(const UIRect& rect, float aspect) {
  if (aspect <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return rect;
  glm::vec2 size = rect.size;
  if (size.x / size.y > aspect) size.x = size.y * aspect;
  else size.y = size.x / aspect;
  return {rect.Center() - size * 0.5f, size};
}

UIRect UIGeometry::Intersect(const UIRect& a, const UIRect& b) {
  const glm::vec2 lo = glm::max(a.min, b.min);
  const glm::vec2 hi = glm::min(a.Max(), b.Max());
  const glm::vec2 size = hi - lo;
  // Empty on either axis is empty on both, so callers can test either side.
  if (size.x <= 0.0f || size.y <= 0.0f) return {lo, glm::vec2(0.0f)};
  return {lo, size};
}

glm::ivec4 UIGeometry::ScissorBox(const UIRect& screen, glm::ivec2 drawable) {
  const glm::ivec2 lo = glm::clamp(glm::ivec2(glm::round(screen.min)), glm::ivec2(0), drawable);
  const glm::ivec2 hi = glm::clamp(glm::ivec2(glm::round(screen.Max())), glm::ivec2(0), drawable);
  return {lo, glm::max(hi - lo, glm::ivec2(0))};
}

float UIGeometry::Area(const std::vector<UIShapeVertex>& t, size_t first) {
  float area = 0.0f;
  for (size_t i = first; i + 2 < t.size(); i += 3) {
    const glm::vec2 u = t[i + 1].pos - t[i].pos, v = t[i + 2].pos - t[i].pos;
    area += 0.5f * std::abs(u.x * v.y - u.y * v.x);
  }
  return area;
}

}  // namespace orbix
