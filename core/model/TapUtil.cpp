/*
 * Maps a difficulty to its sprite and label names and picks a random tap sound.
 */
#include "core/model/TapUtil.h"

#include "shell/platform/Util.h"

namespace orbix {

std::string TapUtil::GetLevelTag(int difficulty) {
  switch (difficulty) {
    case 0: return "bg_game_easy";
    case 2: return "bg_game_hard";
    // Also takes values outside 0 to 2, so 7 or -1 still gives a usable name.
    default: return "bg_game_normal";
  }
}

std::string TapUtil::GetLevelStr(int difficulty) {
  switch (difficulty) {
    case 0: return "common_easy";
    case 2: return "common_hard";
    default: return "common_normal";
  }
}

std::string TapUtil::RandomTapSound() {
  // Eleven sounds ship: tap_1 to tap_11.
  return "tap_" + std::to_string(Util::RandomInt(1, 11));
}

}  // namespace orbix
