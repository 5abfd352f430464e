/*
 * Supplies built-in behaviour for service functions that were left empty. WithFallbacks copies the
 * set and fills each gap with a lambda; the config readers look the key up as text in one default
 * table and convert it to the wanted type.
 */
#include "ads/policy/AdServices.h"

#include <charconv>

#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

std::string DefaultText(std::string_view key) {
  const auto& values = AdServices::DefaultRemoteValues();
  auto it = values.find(key);
  return it == values.end() ? std::string() : it->second;
}

// Parameters come out in key order because Params is a sorted map: b=2 and a=1 give "a=1,b=2".
std::string JoinParams(const AdServices::Params& params) {
  std::string text;
  for (const auto& [key, value] : params) text += (text.empty() ? "" : ",") + key + "=" + value;
  return text;
}

}  // namespace

const std::map<std::string, std::string, std::less<>>& AdServices::DefaultRemoteValues() {
  // The transparent std::less<> lets find take a string_view without building a string for each
  // lookup.
  static const std::map<std::string, std::string, std::less<>> values{
      {"s_ad_top10percent", "0.4"},  {"s_ad_top20percent", "0.3"},  {"s_ad_top30percent", "0.2"},
      {"s_ad_top40percent", "0.1"},  {"s_ad_top50percent", "0.08"}, {"s_ad_top60percent", "0.05"},
      {"adsdk_log_level", "0"},      {"ad_md_style", "2"},          {"adsdk_keyword_type", "0"},
      {"DepthUserLevel", "400"},     {"adsdk_ltv_medium", "0.5"},   {"adsdk_ltv_high", "2.0"},
      {"adsdk_uac_campaign", ""},    {"adsdk_days_of_new_user", "1"}, {"openad_config", "0,0,0,0,0,0"},
  };
  return values;
}

// Works on a copy, so the original keeps its gaps; functions already set are left as they are.
AdServices AdServices::WithFallbacks() const {
  AdServices s = *this;
  if (!s.getIntRemoteConfig)
    s.getIntRemoteConfig = [](std::string_view key) {
      const std::string text = DefaultText(key);
      int value = 0;
      // from_chars leaves value at 0 when the text is empty or not a number, which is how an
      // unknown key reads as 0. It stops at the first character that does not fit: "400" gives
      // 400, "2.0" gives 2.
      std::from_chars(text.data(), text.data() + text.size(), value);
      return value;
    };
  if (!s.getDoubleRemoteConfig)
    s.getDoubleRemoteConfig = [](std::string_view key) {
      const std::string text = DefaultText(key);
      double value = 0.0;
      std::from_chars(text.data(), text.data() + text.size(), value);
      return value;
    };
  if (!s.getStringRemoteConfig) s.getStringRemoteConfig = [](std::string_view key) { return DefaultText(key); };
  if (!s.logAdjustEvent)
    s.logAdjustEvent = [](std::string_view name) { VantLog::StaticLog("Analytics", "adjust event {0}", name); };
  if (!s.logEvent)
    s.logEvent = [](std::string_view name, const Params& params) {
      VantLog::StaticLog("Analytics", "event {0} {1}", name, JoinParams(params));
    };
  if (!s.isInternetReachable) s.isInternetReachable = [] { return true; };
  return s;
}

}  // namespace orbix
