#pragma once
// LevelRecordData: one play record per level in the local database table of the same name.
// LevelIndex (the overall level number) is the primary key; a level played again replaces
// its row.

#include "shell/platform/SqlTable.h"

namespace orbix {

struct LevelRecordData {
  int LevelIndex = 0;
  int PlayTime = 0;           // whole seconds played
  int SuccessClickCount = 0;  // taps that sent a cube out
  int FailClickCount = 0;     // taps on a blocked cube

  static const SqlTable<LevelRecordData>& Describe();
};

}  // namespace orbix
