#pragma once
// KaAdShowLimitation: why the game refused a show, as reported to the plugin.

#include <string_view>

namespace orbix {

struct KaAdShowLimitation {
  static constexpr std::string_view ADNotReady = "Ad Not Ready";
};

}  // namespace orbix
