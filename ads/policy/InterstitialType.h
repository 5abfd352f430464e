#pragma once
// InterstitialType: the game moments that may show an interstitial. The name is the
// placement the ad layer reports, so the names never change.

#include <optional>
#include <string>
#include <string_view>

namespace orbix {

enum class InterstitialType {
  None = 0,
  LevelComplete = 1,
  LevelFail = 2,
  Gift = 3,
  Restart = 4,
  Endless = 5,
  Resume = 6,
  FirstWin = 7,
};

// "LevelComplete" for InterstitialType::LevelComplete; the number outside the enumeration.
std::string InterstitialTypeName(InterstitialType type);
// The type of a name ("LevelFail"), or none.
std::optional<InterstitialType> InterstitialTypeFromName(std::string_view name);

}  // namespace orbix
