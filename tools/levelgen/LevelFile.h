#pragma once
// LevelFile: the bytes of level and index-list resources: compact UTF-8 JSON, gzipped.
//
//   normal file:  [{"P":[-1.0,0.0,0.5],"T":3},...]
//   boss file:    {"dts":[...entries...],"rotate":[20.0,45.0,0.0],"initScale":2.25}
//   index list:   [1,2,3]
//
// Floats are written in their shortest exact form with at least one decimal, so the text
// reads back as the same float. The gzip stream carries no name and a zero time stamp,
// so the same level gives the same bytes on every run. Pure functions, any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/BossLevelData.h"
#include "core/model/LevelData.h"

namespace orbix::levelgen {

class LevelFile {
 public:
  static std::string NormalJson(const std::vector<LevelData>& entries);
  static std::string BossJson(const BossLevelData& boss);
  static std::string IndexJson(const std::vector<int>& values);

  static std::vector<uint8_t> Gzip(std::string_view text);
  // nullopt when `bytes` is not one complete gzip stream.
  static std::optional<std::string> Gunzip(std::span<const uint8_t> bytes);

  // A float as JSON: "1.0", "-2.5", "0.35".
  static void AppendFloat(std::string& out, float v);
};

}  // namespace orbix::levelgen
