#pragma once
// GFirebaseKey: the game's remote-configuration keys; each value is its own name.
// interstitial_ad_interval, ball_theme_ab_test and magic_ball_ab_test have no default and
// nothing reads them.

#include <string_view>

namespace orbix {

struct GFirebaseKey {
  static constexpr std::string_view interstitial_ad_scene = "interstitial_ad_scene";
  static constexpr std::string_view update_popup = "update_popup";
  static constexpr std::string_view boolean_gdpr_show = "boolean_gdpr_show";
  static constexpr std::string_view use_amazon_logic = "use_amazon_logic";
  static constexpr std::string_view gift_colling_time = "gift_colling_time";
  static constexpr std::string_view interstitial_ad_interval = "interstitial_ad_interval";
  static constexpr std::string_view ball_theme_ab_test = "ball_theme_ab_test";
  static constexpr std::string_view magic_ball_ab_test = "magic_ball_ab_test";
  static constexpr std::string_view openad_config = "openad_config";
};

}  // namespace orbix
