#pragma once
// TextBase: the game's text widget, the engine's Text with the game's named colours.
// Component; main thread only.

#include <glm/glm.hpp>

#include "engine/ui/Text.h"

namespace orbix {

class TextBase : public Text {
 public:
  enum class TextColor {
    White = 0,
    Black = 1,
    Yellow = 2,
    Red = 3,
    Other = 4,
    Brown = 5,
    Green = 6,
    Clear = 7,
    BlackPure = 8,
    GreenOffste = 9,
    GreyInteractable = 10,
  };

  // Labels on the white dialogs: a deep ink (white would vanish there).
  static constexpr glm::vec4 kInkColor{0.21f, 0.26f, 0.42f, 1.0f};

  // Opaque RGBA of a colour name; only Black, Yellow and Red have a colour of their own,
  // every other name is white.
  static glm::vec4 TextColorType2Color(TextColor name);

  // Kept for the templates that call it; the colour type changes nothing by itself.
  void RefreshTextType() {}
};

}  // namespace orbix
