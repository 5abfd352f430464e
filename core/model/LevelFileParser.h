#pragma once
// LevelFileParser: a strict reader for the two level-file forms, much faster than a DOM:
//   normal: [ {"P": [x, y, z], "T": code}, ... ]
//   boss:   {"dts": [ ...entries... ], "rotate": [x, y, z], "initScale": s}
// Any JSON whitespace, key order, string escapes and number form is accepted; unknown
// members are skipped (nesting limited to 64 levels); a repeated member counts once, the
// last one. An entry needs "P" with exactly three numbers; a missing "T" is 0 (places
// nothing); "T" must be a whole number in 32-bit range. null where a value is required,
// numbers that do not fit a float, trailing text or any syntax error reject the whole
// file. Pure functions over the text, any thread; input is untrusted and never read past
// its end.

#include <optional>
#include <string_view>
#include <vector>

#include "core/model/BossLevelData.h"
#include "core/model/LevelData.h"

namespace orbix {

class LevelFileParser {
 public:
  // A normal file; nullopt when malformed.
  static std::optional<std::vector<LevelData>> ParseNormal(std::string_view json);

  struct BossFile {
    BossLevelData data;
    bool hasDts = false;  // false: no "dts" member (or null): the file has no entity list
  };
  // A boss file; nullopt when malformed. Missing "rotate" is all zero, missing
  // "initScale" is 1.
  static std::optional<BossFile> ParseBoss(std::string_view json);
};

}  // namespace orbix
