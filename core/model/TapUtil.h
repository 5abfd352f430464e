#pragma once
// TapUtil: names that depend on a level's difficulty (0 easy, 1 normal, 2 hard) and the
// random tap sound. Stateless; RandomTapSound uses the per-thread generator of Util.

#include <string>

namespace orbix {

class TapUtil {
 public:
  // Background sprite: "bg_game_easy", "bg_game_hard", else "bg_game_normal".
  static std::string GetLevelTag(int difficulty);
  // Localization key of the difficulty label: common_easy, common_hard, else common_normal.
  static std::string GetLevelStr(int difficulty);
  // "tap_1" to "tap_11", uniformly.
  static std::string RandomTapSound();
};

}  // namespace orbix
