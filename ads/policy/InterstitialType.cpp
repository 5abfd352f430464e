/*
 * Converts interstitial types to placement names and back through one table indexed by the enum
 * value.
 */
#include "ads/policy/InterstitialType.h"

#include <array>

namespace orbix {
namespace {

// The order must match the enumeration: value 2 reads kNames[2], "LevelFail".
constexpr std::array<std::string_view, 8> kNames{"None",    "LevelComplete", "LevelFail", "Gift",
                                                 "Restart", "Endless",       "Resume",    "FirstWin"};

}  // namespace

std::string InterstitialTypeName(InterstitialType type) {
  const int value = static_cast<int>(type);
  if (value >= 0 && value < int(kNames.size())) return std::string(kNames[size_t(value)]);
  return std::to_string(value);
}

// The match is exact, including case; a number produced by InterstitialTypeName is not accepted
// back.
std::optional<InterstitialType> InterstitialTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<InterstitialType>(i);
  return std::nullopt;
}

}  // namespace orbix
