#pragma once
// AdType: the kind and name of an ad placement slot. The instances are fixed and shared
// (AdType::Banner::Default, AdType::Interstitial::Open, ...) and compared by identity, never
// by value: a unit configured for Interstitial::Open is not found by Interstitial::Default
// even though both carry a value. They live for the whole process.

#include <string>
#include <string_view>

namespace orbix {

class AdType {
 public:
  enum class Kind { Banner, Interstitial, RewardedVideo, MRec };

  struct Banner;
  struct Interstitial;
  struct RewardedVideo;
  struct MRec;

  AdType(const AdType&) = delete;
  AdType& operator=(const AdType&) = delete;

  const std::string value;
  const Kind kind;

  // "Banner_Default", "Interstitial_Open", "RewardedVideo_MainRewarded".
  std::string ToString() const;
  static std::string_view KindName(Kind kind);

 private:
  AdType(Kind k, std::string v) : value(std::move(v)), kind(k) {}
};

struct AdType::Banner {
  static const AdType Default;
};
struct AdType::Interstitial {
  static const AdType Default;
  static const AdType Open;
};
struct AdType::RewardedVideo {
  static const AdType MainRewarded;
};
struct AdType::MRec {
  static const AdType Default;
};

}  // namespace orbix
