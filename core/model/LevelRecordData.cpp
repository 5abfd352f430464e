/*
 * Describes how a play record maps to its database table, pairing column names with member
 * pointers.
 */
#include "core/model/LevelRecordData.h"

namespace orbix {

const SqlTable<LevelRecordData>& LevelRecordData::Describe() {
  // Built on the first call and then shared, so the returned reference stays valid.
  static const SqlTable<LevelRecordData> table{
      "LevelRecordData",
      {
          {"LevelIndex", &LevelRecordData::LevelIndex},
          {"PlayTime", &LevelRecordData::PlayTime},
          {"SuccessClickCount", &LevelRecordData::SuccessClickCount},
          {"FailClickCount", &LevelRecordData::FailClickCount},
      },
      0,
  };
  return table;
}

}  // namespace orbix
