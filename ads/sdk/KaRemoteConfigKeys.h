#pragma once
// KaRemoteConfigKeys: the ad layer's remote-configuration keys and the defaults the ad
// layer recommends. The game installs its own defaults for the same keys with the remote
// config service; these are the ad layer's suggestion only.

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace orbix {

struct KaRemoteConfigKeys {
  static constexpr std::string_view AdValueRemoteConfigTop10 = "s_ad_top10percent";
  static constexpr std::string_view AdValueRemoteConfigTop20 = "s_ad_top20percent";
  static constexpr std::string_view AdValueRemoteConfigTop30 = "s_ad_top30percent";
  static constexpr std::string_view AdValueRemoteConfigTop40 = "s_ad_top40percent";
  static constexpr std::string_view AdValueRemoteConfigTop50 = "s_ad_top50percent";
  static constexpr std::string_view AdValueRemoteConfigTop60 = "s_ad_top60percent";
  static constexpr std::string_view AdSdkEventLevel = "adsdk_log_level";
  static constexpr std::string_view AdMediationPlatform = "ad_md_style";
  static constexpr std::string_view AdSdkKeywordType = "adsdk_keyword_type";
  static constexpr std::string_view DepthUserLevel = "DepthUserLevel";
  static constexpr std::string_view AdSdkLtvMedium = "adsdk_ltv_medium";
  static constexpr std::string_view AdSdkLtvHigh = "adsdk_ltv_high";
  static constexpr std::string_view AdSdkDaysOfNewUser = "adsdk_days_of_new_user";
  static constexpr std::string_view AdSdkUacCampaign = "adsdk_uac_campaign";

  using Value = std::variant<int, float, double>;
  // Every key but the campaign, which has no recommended default.
  static const std::map<std::string, Value, std::less<>>& RecommendedDefaultValues();
};

}  // namespace orbix
