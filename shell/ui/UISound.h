#pragma once
// UISound: how the shell's widgets play their sounds ("click", "window_in", ...). Goes to
// the engine's audio kit, whose own switch mutes it; the game's sound setting is applied
// by the platform sound layer once that routes these calls. Main thread only.

#include <string_view>

namespace orbix {

class UISound {
 public:
  static void PlaySound(std::string_view name);
};

}  // namespace orbix
