/*
 * Defines the five shared slot instances that units point to and lookups compare by address, and
 * turns a kind into text for the slot's printable name.
 */
#include "ads/sdk/AdType.h"

namespace orbix {

const AdType AdType::Banner::Default{AdType::Kind::Banner, "Default"};
const AdType AdType::Interstitial::Default{AdType::Kind::Interstitial, "Default"};
const AdType AdType::Interstitial::Open{AdType::Kind::Interstitial, "Open"};
const AdType AdType::RewardedVideo::MainRewarded{AdType::Kind::RewardedVideo, "MainRewarded"};
const AdType AdType::MRec::Default{AdType::Kind::MRec, "Default"};

std::string_view AdType::KindName(Kind kind) {
  switch (kind) {
    case Kind::Banner: return "Banner";
    case Kind::Interstitial: return "Interstitial";
    case Kind::RewardedVideo: return "RewardedVideo";
    case Kind::MRec: return "MRec";
  }
  // Reached only by a value cast from outside the enum, as the four kinds return above.
  return "Unknown";
}

std::string AdType::ToString() const { return std::string(KindName(kind)) + "_" + value; }

}  // namespace orbix
