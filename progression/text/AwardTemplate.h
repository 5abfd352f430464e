#pragma once
// AwardTemplate: one row of the award table, keyed by id. Loaded for completeness; no game
// flow reads it.

#include <string>

namespace orbix {

struct AwardTemplate {
  std::string id;
  std::string name;
  std::string note;
  int itemType = 0;
  std::string itemIcon;
  int diamondPrice = 0;
  int unlockStage = 0;
  std::string text;
};

}  // namespace orbix
