#pragma once
// ShapeBuilder: the shapes levels are cut from, each sized to come close to a target
// number of cubes.
//
// Every builder picks its proportions from the level's Rng, so one seed gives one shape.
// Extents stay within MaxExtent on every axis: the camera fits the block by its largest
// extent, and a long thin block would shrink the cubes on a phone screen. The result is
// not centred; the generator centres it when it writes positions.

#include <string_view>

#include "tools/levelgen/Rng.h"
#include "tools/levelgen/VoxelShape.h"

namespace orbix::levelgen {

enum class ShapeKind {
  Box,       // solid box, from plates to near-cubes
  Pyramid,   // stepped pyramid, sometimes doubled into a diamond
  Ring,      // thick ring, lying or standing
  Shell,     // hollow box, walls one or two cells thick
  Ball,      // solid or hollow ball
  Letters,   // one or two extruded capital letters
  Cross,     // three bars crossing at the centre
  Stairs,    // a staircase
  House,     // box with a gable roof
  Planet,    // ball with a ring around it
  Nested,    // hollow box with a solid core inside
  Tower,     // stacked boxes, narrowing upward
  Twin,      // two overlapping boxes or balls
};

class ShapeBuilder {
 public:
  static constexpr int MaxExtent = 24;
  static constexpr int KindCount = 13;

  static VoxelShape Build(ShapeKind kind, int target, Rng& rng);
  static std::string_view Name(ShapeKind kind);

  // The single shapes, also used to assemble the mixed ones.
  static VoxelShape Box(int a, int b, int c);
  static VoxelShape Pyramid(int baseA, int baseB, int layerHeight, bool diamond);
  // A ring around the y axis; outer radius r, wall w, height h.
  static VoxelShape Ring(int r, int w, int h);
  static VoxelShape Shell(int a, int b, int c, int wall);
  static VoxelShape Ball(int r, int wall);  // wall 0: solid
  // Capital letters A-Z, each a 5 x 7 glyph scaled by `scale`, extruded `depth` cells.
  static VoxelShape Letters(std::string_view text, int scale, int depth);

  // A shape with the same cells turned so that its y axis lies along `axis` (0 x, 1 y, 2 z).
  static VoxelShape TurnY(const VoxelShape& shape, int axis);
};

}  // namespace orbix::levelgen
