#pragma once
// Sdf: signed distance shapes in pixel units (negative inside), the way every sprite and
// texture is drawn so edges anti-alias to exactly one pixel at any size. A shape is a
// value (std::function); the combinators return new shapes and keep their inputs.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace orbix::artgen {

using Sdf = std::function<float(glm::vec2)>;

namespace sdf {

Sdf Circle(glm::vec2 center, float radius);
// Axis-aligned ellipse; the distance is approximate but exact on the axes.
Sdf Ellipse(glm::vec2 center, glm::vec2 radii);
// Box given by its centre and half size, corners rounded by radius.
Sdf Box(glm::vec2 center, glm::vec2 half, float radius = 0.0f);
// Segment a-b thickened to radius (round caps).
Sdf Capsule(glm::vec2 a, glm::vec2 b, float radius);
// Chain of capsules through the points (open unless closed).
Sdf Polyline(std::vector<glm::vec2> points, float radius, bool closed = false);
// Any simple polygon, points in order.
Sdf Polygon(std::vector<glm::vec2> points);
// An n-pointed star, inner radius as a fraction of the outer one; first point up.
Sdf Star(glm::vec2 center, float outer, float innerRatio, int points, float rotation = 0.0f);
Sdf Ring(glm::vec2 center, float radius, float halfWidth);
// Ring part from angle a0 to a1 (radians, 0 = +x, counter-clockwise on screen, so
// angles grow towards -y), with round caps.
Sdf Arc(glm::vec2 center, float radius, float halfWidth, float a0, float a1);
// Everything with y below (screen-wise above) the line y = edge.
Sdf Above(float edge);

Sdf Union(Sdf a, Sdf b);
Sdf Union(std::vector<Sdf> shapes);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
// Positive grows the shape, negative shrinks it; growing also rounds corners.
Sdf Grow(Sdf a, float amount);
// Outline of the shape's edge, halfWidth each side.
Sdf Outline(Sdf a, float halfWidth);
Sdf Translate(Sdf a, glm::vec2 offset);
// Rotation about a pivot, radians (screen-wise clockwise for positive angles).
Sdf Rotate(Sdf a, glm::vec2 pivot, float angle);
// Uniform scale about a pivot.
Sdf Scale(Sdf a, glm::vec2 pivot, float factor);

}  // namespace sdf
}  // namespace orbix::artgen
