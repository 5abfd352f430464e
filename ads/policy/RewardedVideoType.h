#pragma once
// RewardedVideoType: the placements of rewarded videos. The name is what the ad layer is
// given as the placement, so the names are part of the analytics data and never change.

#include <string>

namespace orbix {

enum class RewardedVideoType {
  None = 0,
  CompleteDoubleCoin = 1,
  FailAddTenStep = 2,
  AddBomb = 3,
  GlassBlock = 4,
  Gift = 5,
  Theme = 6,
};

// "CompleteDoubleCoin" for RewardedVideoType::CompleteDoubleCoin; the number for a value
// outside the enumeration.
std::string RewardedVideoTypeName(RewardedVideoType type);

}  // namespace orbix
