#include "ads/sdk/KaRemoteConfigKeys.h"

namespace orbix {

const std::map<std::string, KaRemoteConfigKeys::Value, std::less<>>& KaRemoteConfigKeys::RecommendedDefaultValues() {
  static const std::map<std::string, Value, std::less<>> values{
      {std::string(AdValueRemoteConfigTop10), 0.4},  {std::string(AdValueRemoteConfigTop20), 0.3},
      {std::string(AdValueRemoteConfigTop30), 0.2},  {std::string(AdValueRemoteConfigTop40), 0.1},
      {std::string(AdValueRemoteConfigTop50), 0.08}, {std::string(AdValueRemoteConfigTop60), 0.05},
      {std::string(AdSdkEventLevel), 0},             {std::string(AdMediationPlatform), 0},
      {std::string(AdSdkKeywordType), 0},            {std::string(DepthUserLevel), 400},
      {std::string(AdSdkLtvMedium), 0.5},            {std::string(AdSdkLtvHigh), 2.0f},
      {std::string(AdSdkDaysOfNewUser), 1},
  };
  return values;
}

}  // namespace orbix
