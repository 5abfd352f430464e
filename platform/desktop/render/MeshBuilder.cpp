#include "platform/desktop/render/MeshBuilder.h"

#include <glm/gtc/constants.hpp>

namespace orbix {
namespace {

// Adds a triangle, turned so that it faces `outward`.
void Triangle(std::vector<MeshVertex>& out, MeshVertex a, MeshVertex b, MeshVertex c, glm::vec3 outward) {
  if (glm::dot(glm::cross(b.position - a.position, c.position - a.position), outward) < 0.0f) std::swap(b, c);
  out.push_back(a);
  out.push_back(b);
  out.push_back(c);
}

}  // namespace

std::vector<MeshVertex> MeshBuilder::Cube() {
  std::vector<MeshVertex> out;
  out.reserve(36);
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}};
  for (const glm::vec3& n : normals) {
    const bool cap = n.y != 0.0f;
    // Side faces: u to the viewer's right (left-handed view: right = n x up), v down.
    const glm::vec3 u = cap ? glm::vec3(1, 0, 0) : glm::cross(n, glm::vec3(0, 1, 0));
    const glm::vec3 vDown = cap ? glm::vec3(0, 0, -n.y) : glm::vec3(0, -1, 0);
    const float face = !cap ? kSide : (n.y > 0.0f ? kHead : kTail);
    MeshVertex corner[4];
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      const glm::vec3 p = n * 0.5f + u * (uv[i].x - 0.5f) + vDown * (uv[i].y - 0.5f);
      corner[i] = MeshVertex{p, n, uv[i], face};
    }
    Triangle(out, corner[0], corner[1], corner[2], n);
    Triangle(out, corner[0], corner[2], corner[3], n);
  }
  return out;
}

std::vector<MeshVertex> MeshBuilder::Sphere(float radius, int rings, int segments) {
  std::vector<MeshVertex> out;
  out.reserve(size_t(rings * segments * 6));
  auto at = [&](int ring, int segment) {
    const float theta = glm::pi<float>() * float(ring) / float(rings);
    const float phi = glm::two_pi<float>() * float(segment) / float(segments);
    const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    return MeshVertex{n * radius, n, {float(segment) / float(segments), float(ring) / float(rings)}, kSide};
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const MeshVertex a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
      const glm::vec3 outward = glm::normalize(a.normal + b.normal + c.normal + d.normal);
      if (r != rings - 1) Triangle(out, a, b, c, outward);
      if (r != 0) Triangle(out, a, c, d, outward);
    }
  return out;
}

std::vector<MeshVertex> MeshBuilder::Coin(float radius, float thickness, int segments) {
  std::vector<MeshVertex> out;
  out.reserve(size_t(segments * 12));
  const float h = thickness * 0.5f;
  for (int s = 0; s < segments; ++s) {
    const float a0 = glm::two_pi<float>() * float(s) / float(segments);
    const float a1 = glm::two_pi<float>() * float(s + 1) / float(segments);
    const glm::vec3 r0(std::cos(a0), 0, std::sin(a0)), r1(std::cos(a1), 0, std::sin(a1));
    for (float side : {1.0f, -1.0f}) {
      const glm::vec3 n(0, side, 0);
      auto v = [&](glm::vec3 p) { return MeshVertex{p, n, glm::vec2(p.x, p.z) / (2.0f * radius) + 0.5f, kSide}; };
      Triangle(out, v(n * h), v(r0 * radius + n * h), v(r1 * radius + n * h), n);
    }
    const MeshVertex a{r0 * radius + glm::vec3(0, h, 0), r0, {0, 0}, kSide};
    const MeshVertex b{r0 * radius - glm::vec3(0, h, 0), r0, {0, 1}, kSide};
    const MeshVertex c{r1 * radius - glm::vec3(0, h, 0), r1, {1, 1}, kSide};
    const MeshVertex d{r1 * radius + glm::vec3(0, h, 0), r1, {1, 0}, kSide};
    const glm::vec3 outward = glm::normalize(r0 + r1);
    Triangle(out, a, b, c, outward);
    Triangle(out, a, c, d, outward);
  }
  return out;
}

std::vector<MeshVertex> MeshBuilder::Quad() {
  std::vector<MeshVertex> out;
  const glm::vec3 n(0, 0, -1);
  const MeshVertex a{{-0.5f, -0.5f, 0}, n, {0, 1}, kSide}, b{{0.5f, -0.5f, 0}, n, {1, 1}, kSide};
  const MeshVertex c{{0.5f, 0.5f, 0}, n, {1, 0}, kSide}, d{{-0.5f, 0.5f, 0}, n, {0, 0}, kSide};
  Triangle(out, a, b, c, n);
  Triangle(out, a, c, d, n);
  return out;
}

}  // namespace orbix
