/*
 * Builds shapes as closures that take a point and return its signed distance, with parameters and
 * input shapes captured by value, so shapes share no changing state. Primitives compute a distance
 * directly; combinators call their inputs and merge or shift the results. Moves work backwards, by
 * transforming the point before the inner shape sees it. Min and max keep the sign right, but away
 * from an edge their value may be just a bound on the true distance.
 */
#include "tools/artgen/Sdf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbix::artgen::sdf {
namespace {

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 pa = p - a, ba = b - a;
  float len2 = glm::dot(ba, ba);
  // A zero-length segment falls back to the distance from a, so a capsule with equal ends is a
  // circle.
  float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h);
}

glm::vec2 Rotated(glm::vec2 v, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

Sdf Circle(glm::vec2 center, float radius) {
  return [=](glm::vec2 p) { return glm::length(p - center) - radius; };
}

Sdf Ellipse(glm::vec2 center, glm::vec2 radii) {
  return [=](glm::vec2 p) {
    glm::vec2 q = p - center;
    float k0 = glm::length(q / radii);
    float k1 = glm::length(q / (radii * radii));
    // At the exact centre both lengths are 0 and the formula below would be 0 / 0.
    if (k1 == 0.0f) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
  };
}

Sdf Box(glm::vec2 center, glm::vec2 half, float radius) {
  // The radius is capped at the shorter half side, which turns the box into a stadium instead of a
  // broken shape.
  radius = std::min(radius, std::min(half.x, half.y));
  return [=](glm::vec2 p) {
    // q is measured from the box shrunk by radius. With half 10 and radius 4, a point 13 right of
    // centre has q = (7, -6) and distance 7 - 4 = 3.
    glm::vec2 q = glm::abs(p - center) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Sdf Capsule(glm::vec2 a, glm::vec2 b, float radius) {
  return [=](glm::vec2 p) { return SegmentDistance(p, a, b) - radius; };
}

Sdf Polyline(std::vector<glm::vec2> points, float radius, bool closed) {
  return [points = std::move(points), radius, closed](glm::vec2 p) {
    float d = 1e9f;
    size_t n = points.size();
    if (n == 1) return glm::length(p - points[0]) - radius;
    for (size_t i = 0; i + 1 < n; ++i) d = std::min(d, SegmentDistance(p, points[i], points[i + 1]));
    // With two points the closing segment would repeat the one already measured.
    if (closed && n > 2) d = std::min(d, SegmentDistance(p, points[n - 1], points[0]));
    return d - radius;
  };
}

Sdf Polygon(std::vector<glm::vec2> v) {
  return [v = std::move(v)](glm::vec2 p) {
    // Distance to the nearest edge, signed by the crossing-number rule.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i, starting at the last point, so the outline closes by itself. Neighbouring points
    // must differ, because the edge's squared length is a divisor.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      glm::vec2 e = v[j] - v[i], w = p - v[i];
      glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      // One end is tested with >= and the other with <, so a vertex shared by two edges is not
      // counted twice. Either winding works.
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf Star(glm::vec2 center, float outer, float innerRatio, int points, float rotation) {
  std::vector<glm::vec2> v;
  // Outer and inner corners alternate: five points give ten vertices, 36 degrees apart.
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 == 0 ? outer : outer * innerRatio;
    float a = rotation + float(i) * std::numbers::pi_v<float> / float(points);
    v.push_back(center + glm::vec2(std::sin(a), -std::cos(a)) * r);
  }
  return Polygon(std::move(v));
}

Sdf Ring(glm::vec2 center, float radius, float halfWidth) {
  return [=](glm::vec2 p) { return std::abs(glm::length(p - center) - radius) - halfWidth; };
}

Sdf Arc(glm::vec2 center, float radius, float halfWidth, float a0, float a1) {
  const float twoPi = 2.0f * std::numbers::pi_v<float>;
  // Four added turns keep the fmod input positive for moderate angles, so the span lands in
  // 0..2pi.
  float span = std::fmod(a1 - a0 + twoPi * 4.0f, twoPi);
  // Equal angles mean a full ring, not an empty one.
  if (span == 0.0f) span = twoPi;
  glm::vec2 e0 = center + radius * glm::vec2(std::cos(a0), -std::sin(a0));
  glm::vec2 e1 = center + radius * glm::vec2(std::cos(a1), -std::sin(a1));
  return [=](glm::vec2 p) {
    glm::vec2 q = p - center;
    float a = std::atan2(-q.y, q.x);
    float rel = std::fmod(a - a0 + twoPi * 4.0f, twoPi);
    if (rel <= span) return std::abs(glm::length(q) - radius) - halfWidth;
    // Beyond the span the nearest end point decides, which forms the round caps.
    return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
  };
}

Sdf Above(float edge) {
  return [=](glm::vec2 p) { return p.y - edge; };
}

Sdf Union(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Sdf Union(std::vector<Sdf> shapes) {
  return [shapes = std::move(shapes)](glm::vec2 p) {
    float d = 1e9f;
    for (const Sdf& s : shapes) d = std::min(d, s(p));
    return d;
  };
}

Sdf Intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Subtract(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf Grow(Sdf a, float amount) {
  return [a = std::move(a), amount](glm::vec2 p) { return a(p) - amount; };
}

Sdf Outline(Sdf a, float halfWidth) {
  return [a = std::move(a), halfWidth](glm::vec2 p) { return std::abs(a(p)) - halfWidth; };
}

Sdf Translate(Sdf a, glm::vec2 offset) {
  return [a = std::move(a), offset](glm::vec2 p) { return a(p - offset); };
}

Sdf Rotate(Sdf a, glm::vec2 pivot, float angle) {
  return [a = std::move(a), pivot, angle](glm::vec2 p) { return a(pivot + Rotated(p - pivot, -angle)); };
}

Sdf Scale(Sdf a, glm::vec2 pivot, float factor) {
  // Dividing the point enlarges the shape, and multiplying the result restores pixel units. A
  // radius of 10 doubled, seen from 30 away, gives (15 - 10) * 2 = 10.
  return [a = std::move(a), pivot, factor](glm::vec2 p) { return a(pivot + (p - pivot) / factor) * factor; };
}

}  // namespace orbix::artgen::sdf
