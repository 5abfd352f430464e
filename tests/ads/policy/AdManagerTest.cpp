#include "ads/policy/AdManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/policy/AdEvents.h"
#include "ads/policy/FakeRewardedVideo.h"
#include "engine/events/EventBus.h"
#include "engine/log/Log.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class AdManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _logId = Log::AddListener([this](LogType, std::string_view line) { lines.emplace_back(line); });
    env.Get().Events().Register<GEvent_Ad_Rewarded_Check>(this, [this](const GEvent_Ad_Rewarded_Check&) {
      order.push_back("check");
    });
  }
  void TearDown() override { Log::RemoveListener(_logId); }

  bool Logged(std::string_view text) const {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  testing::FakeRewardedVideo video;
  testing::TestEngine env;
  std::vector<std::string> lines;
  std::vector<std::string> order;
  uint64_t _logId = 0;
};

TEST_F(AdManagerTest, NothingLoadedRefusesAndNeverCallsBack) {
  AdManager& ads = AdManager::Instance();
  EXPECT_FALSE(ads.RewardedVideoLoaded()) << "no ad layer connected: nothing is ever loaded";
  ads.ShowRewardVideo(RewardedVideoType::Gift, [this](bool) { order.push_back("reward"); });
  EXPECT_TRUE(Logged("[AdLoadFail] [AdManager] RVLimited"));

  video.Connect();
  ads.ShowRewardVideo(RewardedVideoType::Gift, [this](bool) { order.push_back("reward"); });
  EXPECT_TRUE(video.placements.empty()) << "a connected unit without a video is not asked to show";
  env.Run(1.0f);
  EXPECT_TRUE(order.empty());
}

TEST_F(AdManagerTest, ClosedVideoPublishesCheckBeforeTheResult) {
  video.Connect();
  video.loaded = true;
  AdManager::Instance().ShowRewardVideo(RewardedVideoType::FailAddTenStep, [this](bool rewarded) {
    order.push_back(rewarded ? "reward:true" : "reward:false");
  });
  ASSERT_EQ(video.placements, std::vector<std::string>{"FailAddTenStep"});
  EXPECT_TRUE(Logged("[AdLoadComplete] [AdManager] RVShow"));
  EXPECT_TRUE(order.empty()) << "nothing is delivered before the video closes";

  video.Close(false);
  EXPECT_EQ(order, (std::vector<std::string>{"check", "reward:false"}));
  EXPECT_TRUE(Logged("[ShowRewarded] [AdManager] call rst False"));
}

}  // namespace
}  // namespace orbix
