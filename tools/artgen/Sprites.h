#pragma once
// Sprites: every picture the UI names, with its size and, for stretchable ones, its
// nine-slice borders. Icons and glyphs are signed-distance shapes with soft shadows;
// buttons are chunky rounded pills with a darker lip below the face, the casual look.
//
// A sliced sprite keeps its corners when a panel stretches it: the borders are pixels
// from the left, bottom, right and top edge, in that order, and are written beside the
// PNG as "<name>.slice". The catalogue also holds the theme panel's previews of the cube
// and background skins.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace orbix::artgen {

struct SpriteSlice {
  int left = 0, bottom = 0, right = 0, top = 0;
};

struct SpriteArt {
  std::string name;
  int width = 0, height = 0;
  std::optional<SpriteSlice> slice;
  std::function<Canvas()> draw;  // returns a width x height canvas
};

class Sprites {
 public:
  // Built on each call; drawing happens only when an entry's draw runs.
  static std::vector<SpriteArt> Catalogue();
};

}  // namespace orbix::artgen
