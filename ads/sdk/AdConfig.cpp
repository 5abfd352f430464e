/*
 * Builds the table of ad units from the build settings and answers lookups in it. Load must run
 * first, since the table is empty until then; it pairs each setting key with an ad type and a
 * mediation. Lookups by type or id first narrow the table to the mediation the bridge reports at
 * that moment, so the same question can get another answer after a switch.
 */
#include "ads/sdk/AdConfig.h"

#include <algorithm>
#include <cctype>

#include "ads/sdk/RuDuzBase.h"
#include "engine/log/Log.h"
#include "shell/platform/BuildSettings.h"

namespace orbix {
namespace {

std::vector<AdDataPtr>& Table() {
  static std::vector<AdDataPtr> table;
  return table;
}

// The cast to unsigned char is needed because isdigit and its kin are undefined for negative char
// values. An empty text passes, so callers check the length themselves.
bool AllOf(std::string_view s, int (*pred)(int)) {
  return std::all_of(s.begin(), s.end(), [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

// Admob has no row for Interstitial::Open, so looking that type up while Admob is current gives
// null.
const std::array<AdConfig::UnitSetting, 9>& AdConfig::UnitSettings() {
  static const std::array<UnitSetting, 9> settings{{
      {"Ads.Max.Banner", &AdType::Banner::Default, Mediation::Max},
      {"Ads.Max.Interstitial", &AdType::Interstitial::Default, Mediation::Max},
      {"Ads.Max.InterstitialOpen", &AdType::Interstitial::Open, Mediation::Max},
      {"Ads.Max.Rewarded", &AdType::RewardedVideo::MainRewarded, Mediation::Max},
      {"Ads.Max.MRec", &AdType::MRec::Default, Mediation::Max},
      {"Ads.Admob.Banner", &AdType::Banner::Default, Mediation::Admob},
      {"Ads.Admob.Interstitial", &AdType::Interstitial::Default, Mediation::Admob},
      {"Ads.Admob.Rewarded", &AdType::RewardedVideo::MainRewarded, Mediation::Admob},
      {"Ads.Admob.MRec", &AdType::MRec::Default, Mediation::Admob},
  }};
  return settings;
}

bool AdConfig::IsValidUnitId(Mediation mediation, std::string_view id) {
  if (mediation == Mediation::Max)
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
             return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
  // "ca-app-pub-" + 16 digits + "/" + 10 digits.
  const size_t slash = id.rfind('/');
  // The slash < 16 test keeps slash - 16 below from wrapping around. In a full id the slash is at
  // index 27, so the account is the 16 characters from index 11 and the prefix the 11 before it.
  if (slash == std::string_view::npos || slash < 16) return false;
  const std::string_view account = id.substr(slash - 16, 16);
  const std::string_view unit = id.substr(slash + 1);
  const std::string_view prefix = id.substr(0, slash - 16);
  return !prefix.empty() && unit.size() == 10 && AllOf(account, &isdigit) && AllOf(unit, &isdigit);
}

void AdConfig::Load(const BuildSettings& settings) {
  std::vector<AdDataPtr>& table = Table();
  // Each Load starts afresh, so loading again replaces the units instead of doubling them.
  table.clear();
  std::string missing;
  for (const UnitSetting& unit : UnitSettings()) {
    const std::string id = settings.GetString(unit.settingKey);
    if (id.empty()) {
      // Missing keys are collected, so one warning after the loop names them all.
      missing += (missing.empty() ? "" : ", ") + std::string(unit.settingKey);
      continue;
    }
    // A malformed id only draws a warning; the unit still enters the table.
    if (!IsValidUnitId(unit.mediation, id))
      Log::Warning("[AdConfig] setting " + std::string(unit.settingKey) + " is not of the network's unit id form");
    // The kind picks the data class, and only banners and MRecs carry a screen position.
    switch (unit.type->kind) {
      case AdType::Kind::Banner:
        table.push_back(std::make_shared<BannerData>(*unit.type, id, unit.mediation, AdPosition::BottomCenter));
        break;
      case AdType::Kind::MRec:
        table.push_back(std::make_shared<MRecData>(*unit.type, id, unit.mediation, AdPosition::BottomCenter));
        break;
      case AdType::Kind::Interstitial:
        table.push_back(std::make_shared<InterstitialData>(*unit.type, id, unit.mediation));
        break;
      case AdType::Kind::RewardedVideo:
        table.push_back(std::make_shared<RewardedVideoData>(*unit.type, id, unit.mediation));
        break;
    }
  }
  if (!missing.empty()) Log::Warning("[AdConfig] no ad unit id in the settings " + missing + "; those units are left out");
}

const std::vector<AdDataPtr>& AdConfig::AdUnitConfigArray() { return Table(); }

// Returns a new vector in table order that shares the unit objects with the table, so a change to
// a unit is seen by both.
std::vector<AdDataPtr> AdConfig::CurrMediationAdUnitConfigArray(RuDuzBase& bridge) {
  const Mediation current = bridge.GetMediation();
  std::vector<AdDataPtr> units;
  for (const AdDataPtr& unit : Table())
    if (unit->mediation == current) units.push_back(unit);
  return units;
}

// Takes every unit whose mediation differs from the current one: with Max current, these are the
// Admob units.
std::vector<AdDataPtr> AdConfig::OppMediationAdUnitConfigArray(RuDuzBase& bridge) {
  const Mediation current = bridge.GetMediation();
  std::vector<AdDataPtr> units;
  for (const AdDataPtr& unit : Table())
    if (unit->mediation != current) units.push_back(unit);
  return units;
}

// Types are compared by address, so pass one of the shared AdType constants; a copy with equal
// contents finds nothing. The first match in table order wins.
AdDataPtr AdConfig::GetAdData(RuDuzBase& bridge, const AdType* type) {
  if (!type) return nullptr;
  for (const AdDataPtr& unit : CurrMediationAdUnitConfigArray(bridge))
    if (unit->adType == type) return unit;
  return nullptr;
}

// Null when the id is unknown or belongs to a mediation that is not current.
const AdType* AdConfig::GetAdTypeById(RuDuzBase& bridge, std::string_view id) {
  AdDataPtr unit = GetAdDataById(bridge, id);
  return unit ? unit->adType : nullptr;
}

AdDataPtr AdConfig::GetAdDataById(RuDuzBase& bridge, std::string_view id) {
  for (const AdDataPtr& unit : CurrMediationAdUnitConfigArray(bridge))
    if (unit->Id == id) return unit;
  return nullptr;
}

}  // namespace orbix
