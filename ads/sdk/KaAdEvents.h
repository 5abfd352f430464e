#pragma once
// KaAdEvents: names of the ad value events whose attribution tokens the plugin needs.

#include <array>
#include <string_view>

namespace orbix {

struct KaAdEvents {
  static constexpr std::string_view EventTop10 = "AdLTV_OneDay_Top10Percent";
  static constexpr std::string_view EventTop20 = "AdLTV_OneDay_Top20Percent";
  static constexpr std::string_view EventTop30 = "AdLTV_OneDay_Top30Percent";
  static constexpr std::string_view EventTop40 = "AdLTV_OneDay_Top40Percent";
  static constexpr std::string_view EventTop50 = "AdLTV_OneDay_Top50Percent";
  static constexpr std::string_view EventTop60 = "AdLTV_OneDay_Top60Percent";
  static constexpr std::string_view EventADImpressionRevenue = "Ad_Impression_Revenue";
  static constexpr std::string_view EventTotalAdsRevenue = "Total_Ads_Revenue_001";

  // The eight events in the order tokens are checked and passed on.
  static constexpr std::array<std::string_view, 8> All{EventTop10, EventTop20, EventTop30,
                                                       EventTop40, EventTop50, EventTop60,
                                                       EventADImpressionRevenue, EventTotalAdsRevenue};
};

}  // namespace orbix
