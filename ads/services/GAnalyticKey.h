#pragma once
// GAnalyticKey: the table of analytics event names. Each field's value is its own name,
// which is what both the hosted analytics and the attribution service receive.
//
// The order of AllKeys is part of the table: some callers pick a key by its position
// (consent yes/no, save accept/reject, gift or glass variants). The checklist of logged
// names that non-product builds keep is built from the same list (AllKeyDic).

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "ads/policy/AdStatus.h"
#include "ads/policy/RewardedVideoType.h"

namespace orbix {

// One list feeds the fields and AllKeys, so the two can never disagree.
#define ORBIX_ANALYTIC_KEYS(X)                                                                           \
  X(Ad_open_request) X(Ad_open_show) X(Ad_open_showing) X(Ad_Open_restricted) X(Ad_total_interstitial_show) \
  X(ad_impression) X(Ad_Impression_Revenue) X(Total_Ads_Revenue_001) X(AdLTV_OneDay_Top10Percent)           \
  X(AdLTV_OneDay_Top20Percent) X(AdLTV_OneDay_Top30Percent) X(AdLTV_OneDay_Top40Percent)                    \
  X(AdLTV_OneDay_Top50Percent) X(AdLTV_OneDay_Top60Percent) X(Ad_rewarded_video_click)                      \
  X(Ad_rewarded_video_show) X(Ad_rewarded_video_showing) X(Ad_rewarded_video_end) X(Ad_end_suc_show)         \
  X(Ad_end_failed_show) X(Ad_boomb_show) X(Ad_theme_show) X(Ad_daily_first_win_show) X(Ad_gift_block_show)   \
  X(Ad_glass_block_show) X(show_sdk_consent_privacy) X(show_sdk_consent_option)                             \
  X(click_sdk_consent_save_accept) X(click_sdk_consent_save_reject) X(click_sdk_consent_accept)             \
  X(click_sdk_consent_more) X(consent_gdpr_yes) X(consent_gdpr_no) X(ATT_start) X(ATT_authorized)           \
  X(ATT_denied) X(idfa_user) X(Nonidfa_user) X(first_install) X(app_startup) X(tutorial) X(endless_clear)   \
  X(stage_start) X(stage_end_suc) X(stage_end_failed) X(stage_end_suc_rv_cli) X(stage_end_suc_next_cli)     \
  X(stage_end_failed_rv_cli) X(stage_end_failed_retry_cli) X(gift_block_show) X(gift_block_rv_cli)          \
  X(glass_block_show) X(glass_block_rv_cli) X(bomb_use) X(bomb_get_rv_cli) X(bomb_get_coins_cli)            \
  X(daily_first_win_show) X(daily_first_win_rv_cli) X(daily_first_win_notnow) X(rate_us_show)              \
  X(rate_us_show_5star_cli) X(theme_get_by_coins) X(theme_coins_get_rv_cli) X(daily_login_show)             \
  X(daily_login_claim) X(stage_end_1) X(stage_end_2) X(stage_end_3) X(stage_end_4) X(stage_end_5)           \
  X(stage_end_6) X(stage_end_7) X(stage_end_8) X(stage_end_9) X(stage_end_10) X(stage_end_11)               \
  X(stage_end_12) X(stage_end_13) X(stage_end_14) X(stage_end_15) X(stage_end_20) X(stage_end_30)           \
  X(stage_end_40) X(stage_end_50) X(stage_end_60) X(stage_end_70) X(stage_end_80) X(stage_end_90)           \
  X(stage_end_100)

class GAnalyticKey {
 public:
#define ORBIX_ANALYTIC_FIELD(name) static constexpr std::string_view name = #name;
  ORBIX_ANALYTIC_KEYS(ORBIX_ANALYTIC_FIELD)
#undef ORBIX_ANALYTIC_FIELD

#define ORBIX_ANALYTIC_ENTRY(name) #name,
  static constexpr auto AllKeys = std::to_array<std::string_view>({ORBIX_ANALYTIC_KEYS(ORBIX_ANALYTIC_ENTRY)});
#undef ORBIX_ANALYTIC_ENTRY

  // One checklist entry; the JSON field names are the stored format of the checklist file.
  struct AnalyticKeyItem {
    std::string Name;
    bool Necessary = false;
    bool Logged = false;
    bool operator==(const AnalyticKeyItem&) const = default;
  };

  // The event a rewarded-video button state reports: only a click on the four placements
  // that have one; every other pair gives "" (which LogEvent ignores).
  static std::string RewardedLog(RewardedVideoType type, AdStatus status);

  // Every name of the table, Necessary from the ad analytics template row of that name,
  // else the analytics template row, else false; nothing logged. Reads TemplateService.
  static std::map<std::string, AnalyticKeyItem> AllKeyDic();

  // The key at `index` of the table's order, "" outside it.
  static std::string_view KeyAt(size_t index);
};

}  // namespace orbix
