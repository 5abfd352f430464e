#pragma once
// GSoundKey: sound keys named by the game; none of these is played by a flow yet.

#include <string_view>

namespace orbix {

struct GSoundKey {
  static constexpr std::string_view Eff_Countdown = "Eff_Countdown";
};

}  // namespace orbix
