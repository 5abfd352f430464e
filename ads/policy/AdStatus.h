#pragma once
// AdStatus: the states a rewarded-video button reports to analytics, in the order a player
// meets them (shown, ready, clicked, video shown, showing, ad clicked, ended).

namespace orbix {

enum class AdStatus {
  UIShow = 0,
  Ready = 1,
  Click = 2,
  Show = 3,
  Showing = 4,
  ClickAd = 5,
  End = 6,
};

}  // namespace orbix
