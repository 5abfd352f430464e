#pragma once
// Backgrounds: the six background skins behind the board, portrait 540 x 960: a soft
// vertical gradient with a few faint shapes, quiet enough that cubes stay the subject.
// Names are "bg_{i}" (i = 0..5, as the game sets them); the theme panel's small
// previews are "bg_pre_{i}".

#include <string>

#include "tools/artgen/Canvas.h"

namespace orbix::artgen {

class Backgrounds {
 public:
  static constexpr int kCount = 6;
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  static std::string Name(int index);
  static std::string PreviewName(int index);
  static Canvas Draw(int index);
  // The background scaled down into a rounded card.
  static Canvas DrawPreview(int index, int width, int height);
};

}  // namespace orbix::artgen
