#pragma once
// UIGeometry: the shapes the UI renderer draws, in a node's local space, without GL.
//
// Shapes come out as triangle lists of (position, uv) with uv (0, 0) at the sprite's
// lower-left corner, the same y-up sense as UI space; UIBatch maps them into the place the
// picture has in its texture (UITextureRef). Output vectors are appended to, never shrunk, so a
// caller that reuses one vector stops allocating once it has seen its largest shape.
// Stateless; any thread.

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace orbix {

struct UIShapeVertex {
  glm::vec2 pos;
  glm::vec2 uv;
};

class UIGeometry {
 public:
  // Two triangles covering `rect` with the texture area `uv`.
  static void Quad(std::vector<UIShapeVertex>& out, const UIRect& rect, const UIRect& uv = {{0, 0}, {1, 1}});

  // Nine-slice: corners keep their size, edges stretch one way, the centre both ways.
  // `border` is (left, bottom, right, top) in local units and `borderUv` the same edges as
  // fractions of the sprite. When the rect is smaller than two opposite borders both
  // shrink in proportion, so a tiny rect still shows whole rounded corners.
  static void NineSlice(std::vector<UIShapeVertex>& out, const UIRect& rect, glm::vec4 border, glm::vec4 borderUv);

  // The visible part of a filled image: `amount` 0..1 of the rect (and of the sprite),
  // growing from `origin` by `method` (origins as Image names them). Radial fills sweep
  // around the centre (360), the middle of the origin edge (180: Bottom 0, Left 1, Top 2,
  // Right 3) or the origin corner (90: BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3).
  static void Fill(std::vector<UIShapeVertex>& out, const UIRect& rect, Image::FillMethod method, int origin,
                   bool clockwise, float amount);

  // The largest rect of `aspect` (width / height) centred in `rect` (preserveAspect).
  static UIRect FitAspect(const UIRect& rect, float aspect);

  // Overlap of two rects; a zero size when they do not overlap.
  static UIRect Intersect(const UIRect& a, const UIRect& b);
  // A screen-pixel rect as a GL scissor box (x, y, width, height) inside the drawable,
  // edges rounded to the nearest pixel.
  static glm::ivec4 ScissorBox(const UIRect& screen, glm::ivec2 drawable);
  // Total area of a triangle list, for tests and culling.
  static float Area(const std::vector<UIShapeVertex>& triangles, size_t first = 0);
};

}  // namespace orbix
