#pragma once
// CubeSkins: the 32 cube skins as art: each a colour family of three shades and a
// surface pattern, drawn as a soft rounded tile with a bold arrow pointing to the top
// edge of the picture (+V; row 0 of the PNG). The renderer maps one texture on every face
// of a cube.
//
// Texture names follow the skin table: "T_Cube_{n}" for a skin drawn with one material
// and "T_Cube_{n}_{i}" (i = 1..3) for the material slots of skins with several. Every
// skin gets all four, so a template change of a skin's material count needs no new art.
// Skins are numbered 1..32 here, as in the names.

#include <array>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Color.h"

namespace orbix::artgen {

enum class Pattern { Plain, Gradient, Stripes, Dots, Checker, Waves, Grid, Stars, Rings, Zigzag, Diamonds };

struct CubeSkin {
  std::array<Color, 3> shades;  // material slots 1..3; slot 1 is also the one-material look
  Pattern pattern;
};

class CubeSkins {
 public:
  static constexpr int kCount = 32;
  static constexpr int kSlots = 3;
  static constexpr int kTextureSize = 256;

  static const CubeSkin& Skin(int skin);
  // "T_Cube_{skin}" for slot 0, "T_Cube_{skin}_{slot}" for slots 1..3.
  static std::string TextureName(int skin, int slot);
  // The tile of one skin and slot (0 and 1 look the same) at size x size pixels.
  static Canvas DrawFace(int skin, int slot, int size = kTextureSize);
  // A small shaded cube showing the skin's slots on its three visible faces: the theme
  // panel's preview sprite.
  static Canvas DrawPreview(int skin, int size);
  // The arrow is white; on light tiles this is the colour of its rim (a deep shade of
  // the tile), elsewhere white too (no rim), so the arrow always stands out.
  static Color ArrowInk(Color base);
};

}  // namespace orbix::artgen
