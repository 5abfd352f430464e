#pragma once
// AdData: one configured ad unit. The subclass says how the unit is loaded and shown; code
// that dispatches by kind tests them in the order banner, MRec, interstitial, rewarded
// video. Units are built once from the build settings (AdConfig) and shared read-only.

#include <memory>
#include <string>

#include "ads/sdk/AdPosition.h"
#include "ads/sdk/AdType.h"
#include "ads/sdk/Mediation.h"

namespace orbix {

class AdData {
 public:
  AdData(const AdType& type, std::string id, Mediation mediation)
      : adType(&type), Id(std::move(id)), mediation(mediation) {}
  virtual ~AdData() = default;

  const AdType& Type() const { return *adType; }

  const AdType* adType;
  std::string Id;  // the key of the unit everywhere
  Mediation mediation;
  bool AutoLoad = true;  // not consulted by the facade
};

class BannerData final : public AdData {
 public:
  BannerData(const AdType& type, std::string id, Mediation m, AdPosition position)
      : AdData(type, std::move(id), m), BannerPosition(position) {}
  AdPosition BannerPosition;
};

class MRecData final : public AdData {
 public:
  MRecData(const AdType& type, std::string id, Mediation m, AdPosition position)
      : AdData(type, std::move(id), m), MrecPosition(position) {}
  AdPosition MrecPosition;
};

class InterstitialData final : public AdData {
 public:
  using AdData::AdData;
};

class RewardedVideoData final : public AdData {
 public:
  using AdData::AdData;
};

using AdDataPtr = std::shared_ptr<const AdData>;

}  // namespace orbix
