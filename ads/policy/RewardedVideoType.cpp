/*
 * Gives each rewarded-video type its placement name through a switch.
 */
#include "ads/policy/RewardedVideoType.h"

namespace orbix {

std::string RewardedVideoTypeName(RewardedVideoType type) {
  switch (type) {
    case RewardedVideoType::None: return "None";
    case RewardedVideoType::CompleteDoubleCoin: return "CompleteDoubleCoin";
    case RewardedVideoType::FailAddTenStep: return "FailAddTenStep";
    case RewardedVideoType::AddBomb: return "AddBomb";
    case RewardedVideoType::GlassBlock: return "GlassBlock";
    case RewardedVideoType::Gift: return "Gift";
    case RewardedVideoType::Theme: return "Theme";
  }
  // Reached only by values without a case: 9 becomes "9", so an unexpected type still has a
  // placement.
  return std::to_string(static_cast<int>(type));
}

}  // namespace orbix
