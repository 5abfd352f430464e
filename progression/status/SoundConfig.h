#pragma once
// SoundConfig: sound keys kept beside the game constants.

#include <string_view>

namespace orbix {

struct SoundConfig {
  // The home screen's play button.
  static constexpr std::string_view Eff_Btn_Negative = "click_btn_0";
};

}  // namespace orbix
