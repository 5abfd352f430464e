#pragma once
// EndlessData: the saved record of an endless run, stored as indented JSON under
// "EndlessSaveKey" in "endless.dat": {"Entities": [[{"P":[x,y,z],"T":code}, ...], ...],
// "ElAwayCubes": n, "ElLayers": n}, one inner list per shell, outermost first, fields in
// that order. A new record has no shells. Value type, any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/LevelData.h"

namespace orbix {

struct EndlessData {
  std::vector<std::vector<LevelData>> Entities;
  int ElAwayCubes = 0;
  int ElLayers = 0;

  // Indented JSON in field order.
  std::string ToJsonText() const;
  // None, with `error` set, when the text is not such a record.
  static std::optional<EndlessData> Parse(std::string_view text, std::string& error);
};

}  // namespace orbix
