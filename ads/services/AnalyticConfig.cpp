/*
 * Reads the build's attribution settings afresh on each call and derives the attribution-log
 * address from them.
 */
#include "ads/services/AnalyticConfig.h"

#include <algorithm>

#include "progression/status/GameConfig.h"
#include "shell/platform/BuildSettings.h"

namespace orbix {

std::string AnalyticConfig::AdjustId() { return BuildSettings::Instance().GetString("Secrets.AdjustAppToken"); }

bool AnalyticConfig::IsValidAdjustId(std::string_view token) {
  // A digit fails even at the right length: "abcdefghijk1" has 12 characters but is refused.
  return token.size() == 12 && std::all_of(token.begin(), token.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string AnalyticConfig::AttributionLogUrl() {
  std::string root = BuildSettings::Instance().GetString("Url.AttributionLog");
  // An unset address falls back before the slashes are trimmed, so either root joins the path with
  // one slash.
  if (root.empty()) root = GameConfig::URL_PRODUCT_ROOT();
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root + std::string(kAttributionLogPath);
}

std::string AnalyticConfig::PackageName() { return BuildSettings::Instance().GetString("App.PackageName", "com.orbix.game"); }

}  // namespace orbix
