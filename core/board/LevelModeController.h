#pragma once
// LevelModeController: the level-mode game controller.
//
// For now it holds the save-file side that start-up needs: the interrupted level lives in
// the save file "levelMode.dat" under "LevelSaveKey", and an app update wipes it so that a
// level in progress is never resumed across versions.

#include <string_view>

namespace orbix {

class LevelModeController {
 public:
  static constexpr std::string_view SaveFileName = "levelMode.dat";
  static constexpr std::string_view SaveKey = "LevelSaveKey";

  // Clears the whole level save file and flushes it.
  static void ForceDeleteData();
};

}  // namespace orbix
