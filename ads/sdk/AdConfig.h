#pragma once
// AdConfig: the table of ad units of both mediation networks. Which half is live is the
// plugin's current mediation, asked through the bridge once per lookup (it can switch at
// run time).
//
// The unit ids are build configuration (settings "Ads.<Mediation>.<Slot>", see UnitSettings):
// Load reads them; a unit whose id is not configured is left out of the table (logged
// once), so every operation on its type does nothing. An id of the wrong form is logged
// and used as it is. Main thread only; the table is replaced by the next Load.

#include <array>
#include <string_view>
#include <vector>

#include "ads/sdk/AdData.h"

namespace orbix {

class BuildSettings;
class RuDuzBase;

class AdConfig {
 public:
  struct UnitSetting {
    std::string_view settingKey;
    const AdType* type;
    Mediation mediation;
  };
  // The nine units in table order: Max banner, default and open interstitial, rewarded,
  // MRec; then Admob banner, interstitial, rewarded, MRec (Admob has no open interstitial).
  static const std::array<UnitSetting, 9>& UnitSettings();

  static void Load(const BuildSettings& settings);

  // AndroidAdDataList: the configured units in table order.
  static const std::vector<AdDataPtr>& AdUnitConfigArray();
  static std::vector<AdDataPtr> CurrMediationAdUnitConfigArray(RuDuzBase& bridge);
  static std::vector<AdDataPtr> OppMediationAdUnitConfigArray(RuDuzBase& bridge);
  // The first unit of the current mediation whose type is that very instance, or null.
  static AdDataPtr GetAdData(RuDuzBase& bridge, const AdType* type);
  static const AdType* GetAdTypeById(RuDuzBase& bridge, std::string_view id);
  static AdDataPtr GetAdDataById(RuDuzBase& bridge, std::string_view id);

  // The id forms: 16 lowercase hex digits (Max); publisher prefix, 16 digits, "/", 10
  // digits (Admob).
  static bool IsValidUnitId(Mediation mediation, std::string_view id);
};

}  // namespace orbix
