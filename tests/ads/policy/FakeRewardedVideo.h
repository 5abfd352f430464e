#pragma once
// FakeRewardedVideo: a rewarded-video unit standing in for the ad layer, plugged into
// AdManager through the same source the ad layer uses. Tests set whether a video is
// loaded, see the placements shown and close the open video with a result of their choice.
// Declare it before the engine so it outlives AdManager.

#include <string>
#include <utility>
#include <vector>

#include "ads/policy/AdManager.h"

namespace orbix::testing {

struct FakeRewardedVideo {
  bool loaded = false;
  std::vector<std::string> placements;
  AdManager::RewardCallback openVideo;

  void Connect() {
    AdManager::Instance().SetRewardedVideoSource(
        {[this] { return loaded; },
         [this](const std::string& placement, AdManager::RewardCallback onClosed) {
           placements.push_back(placement);
           openVideo = std::move(onClosed);
         }});
  }
  bool VideoOpen() const { return static_cast<bool>(openVideo); }
  void Close(bool rewarded) {
    auto onClosed = std::move(openVideo);
    openVideo = nullptr;
    if (onClosed) onClosed(rewarded);
  }
};

}  // namespace orbix::testing
