#pragma once
// UISound: how the shell's widgets play their sounds ("click", "window_in", ...). Goes
// through SoundUtil, so the player's sound switch (SoundOn) applies. Main thread only.

#include <string_view>

namespace orbix {

class UISound {
 public:
  static void PlaySound(std::string_view name);
};

}  // namespace orbix
