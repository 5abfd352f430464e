#pragma once
// BlockFaces: the faces of the blocks that are not arrow cubes: the glass block
// (translucent, its alpha is meant to be blended) and the gift box.

#include "tools/artgen/Canvas.h"

namespace orbix::artgen {

class BlockFaces {
 public:
  static constexpr int kSize = 256;
  static constexpr const char* kGlassName = "T_Glass";
  static constexpr const char* kGiftBoxName = "T_GiftBox";

  static Canvas DrawGlass();
  static Canvas DrawGiftBox();
};

}  // namespace orbix::artgen
