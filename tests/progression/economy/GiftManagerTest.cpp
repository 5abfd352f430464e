/*
 * Checks the timer that asks for glass gift blocks during a level, and the random choice of what a
 * gift holds. GiftManager advances only through UpdateProcess and asks for a block by sending an
 * event, which the fixture records. The tests play the controller's part by reporting block
 * changes back. A level needs CleanProcess, Init and StartProcess in that order, while a restored
 * level leaves out CleanProcess to keep its saved time.
 */
#include "progression/economy/GiftManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "core/app/GameEvents.h"
#include "engine/events/EventBus.h"
#include "progression/status/GameConfig.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/TemplateService.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class GiftManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The timer runs only from this level on, so the fixture starts exactly at the boundary.
    StatusUtil::TotalHighestLevel.Set(GameConfig::GlassStartLevel);
    env.Get().Events().Register<CubeGlassAndGiftBoxShowEvent>(
        this, [this](const CubeGlassAndGiftBoxShowEvent& e) { asked.push_back(e.GiftType); });
  }
  // The handler writes to a member of the fixture, so it is removed before the fixture is
  // destroyed.
  void TearDown() override { env.Get().Events().UnregisterAll(this); }

  GiftManager& gifts() { return GiftManager::Instance(); }
  // Game-timer ticks of 0.5 s until `seconds` have passed.
  void Play(float seconds) {
    // Play(29.5) makes 59 ticks, which lets tests stop one tick short of a deadline. The small
    // margin keeps rounding from adding a tick. Times that are not multiples of 0.5 round up, so
    // 0.7 would play a full second.
    for (float t = 0.0f; t < seconds - 0.001f; t += 0.5f) gifts().UpdateProcess(0.5f);
  }
  // A fresh level with `glass` glass blocks laid out, its fly-in over.
  void StartLevel(int glass) {
    gifts().CleanProcess();
    gifts().Init(glass);
    gifts().StartProcess();
  }

  testing::TestEngine env;
  std::vector<GiftType> asked;
};

TEST_F(GiftManagerTest, FirstGlassAfterThirtySecondsThenEverySeventyFive) {
  StartLevel(0);
  Play(29.5f);
  EXPECT_TRUE(asked.empty());
  Play(0.5f);
  ASSERT_EQ(asked.size(), 1u);
  gifts().GlassGiftCubeChanged(1);  // the controller placed it
  Play(74.5f);
  EXPECT_EQ(asked.size(), 1u) << "the next one waits 75 s";
  Play(0.5f);
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(GiftManagerTest, ABoardWithGlassAlreadyOnItWaitsSeventyFive) {
  StartLevel(2);
  Play(74.5f);
  EXPECT_TRUE(asked.empty());
  Play(0.5f);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(GiftManagerTest, AtFiveGlassBlocksTheClockStopsAndRestartsFromZeroWhenOneIsTapped) {
  StartLevel(4);
  Play(60.0f);
  gifts().GlassGiftCubeChanged(1);  // five on the board
  // Five blocks is the cap, so the clock stops and the 200 s that follow count for nothing.
  EXPECT_FALSE(gifts().isGiftProcess);
  Play(200.0f);
  EXPECT_TRUE(asked.empty());
  gifts().GlassGiftCubeChanged(-1);  // one tapped: four
  EXPECT_FLOAT_EQ(gifts().giftTimeElapsed, 0.0f);
  Play(74.5f);
  EXPECT_TRUE(asked.empty()) << "the 60 s played before the cap are gone";
  Play(0.5f);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(GiftManagerTest, AGiftPanelOrTheShopStopsTheClockUntilItCloses) {
  StartLevel(0);
  Play(20.0f);
  env.Get().Events().Send(GameGiftStopTime{false});
  Play(100.0f);
  gifts().GlassGiftCubeChanged(0);  // a count change while the shop is open must not restart it
  Play(100.0f);
  EXPECT_TRUE(asked.empty());
  // Unlike the cap, which restarts the clock from zero, this stop keeps the 20 s already played.
  // Ten more seconds then complete the first wait of 30.
  EXPECT_FLOAT_EQ(gifts().giftTimeElapsed, 20.0f);
  env.Get().Events().Send(GameGiftStopTime{true});
  Play(10.0f);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(GiftManagerTest, PauseAndResumeOfTheGameStopAndRestartTheClock) {
  StartLevel(0);
  Play(10.0f);
  gifts().PauseProcess();
  Play(100.0f);
  EXPECT_TRUE(asked.empty());
  gifts().ResumeProcess();
  Play(20.0f);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(GiftManagerTest, ProgressSavedWithTheLevelIsReadBackWhenItsTimerStartsAgain) {
  StartLevel(1);
  Play(50.0f);
  // Stores the 50 s before leaving, so after the relaunch 24.5 + 0.5 s are enough to reach 75.
  gifts().SaveProcess();
  gifts().Leave();
  env.Relaunch();
  StatusUtil::TotalHighestLevel.Set(GameConfig::GlassStartLevel);
  env.Get().Events().Register<CubeGlassAndGiftBoxShowEvent>(
      this, [this](const CubeGlassAndGiftBoxShowEvent& e) { asked.push_back(e.GiftType); });
  // CleanProcess would set the saved time to zero, as the last check of this test shows.
  gifts().Init(1);  // the restored board, no CleanProcess
  gifts().StartProcess();
  EXPECT_FLOAT_EQ(gifts().giftTimeElapsed, 50.0f);
  Play(24.5f);
  EXPECT_TRUE(asked.empty());
  Play(0.5f);
  EXPECT_EQ(asked.size(), 1u);
  gifts().CleanProcess();
  EXPECT_FLOAT_EQ(StatusUtil::GlassTimeElapsed.Get(), 0.0f) << "a new level starts from zero";
}

TEST_F(GiftManagerTest, BelowTheGlassLevelTheTimerNeverStarts) {
  StatusUtil::TotalHighestLevel.Set(GameConfig::GlassStartLevel - 1);
  StartLevel(0);
  Play(300.0f);
  EXPECT_TRUE(asked.empty());
}

TEST_F(GiftManagerTest, AGlassBlockHoldsCoinsForDrawsBelowThirtyThreeOtherwiseABomb) {
  struct Row {
    float draw;
    GiftType expected;
  };
  // The middle rows close in on the switch from coins to bombs: 0.315 still gives coins and 0.325
  // already gives a bomb.
  const Row rows[] = {{0.0f, GiftType::Coin}, {0.315f, GiftType::Coin}, {0.325f, GiftType::Bomb}, {0.99f, GiftType::Bomb}};
  for (const Row& row : rows) {
    // Requests from the previous row would otherwise break the check for exactly one.
    asked.clear();
    gifts().SetRandom([&row] { return row.draw; });
    StartLevel(0);
    Play(30.0f);
    ASSERT_EQ(asked.size(), 1u) << row.draw;
    EXPECT_EQ(asked[0], row.expected) << row.draw;
  }
}

class RandomGiftTest : public GiftManagerTest {
 protected:
  void SetUp() override {
    GiftManagerTest::SetUp();
    TemplateService::Instance().Init(env.Get().Res());
  }
  // Every skin unlocked but background `bg` and cube skin `cube` (-1: none locked).
  void LockOnly(int bg, int cube) {
    // True means unlocked. Starting with everything unlocked leaves at most one candidate per skin
    // type, so the expected skin id is certain.
    std::vector<bool> bgs(GameConfig::BgThemeCount, true), cubes(GameConfig::CubeThemeCount, true);
    if (bg >= 0) bgs[size_t(bg)] = false;
    if (cube >= 0) cubes[size_t(cube)] = false;
    StatusUtil::UnlockBgList.Set(bgs);
    StatusUtil::UnlockCubeList.Set(cubes);
  }
  void Draws(std::deque<float> values) {
    _draws = std::move(values);
    gifts().SetRandom([this] {
      // Once the list is used up each further draw is 0, so a row only has to list the draws that
      // matter and the result stays repeatable.
      const float v = _draws.empty() ? 0.0f : _draws.front();
      if (!_draws.empty()) _draws.pop_front();
      return v;
    });
  }
  std::deque<float> _draws;
};

TEST_F(RandomGiftTest, TimedGiftDrawsCoinsBombsOrASkinThatIsStillLocked) {
  struct Row {
    std::deque<float> draws;
    int lockedBg, lockedCube;
    GiftType gift;
    SkinType skinType;
    int skinId;
  };
  // The first draw picks the kind: 0.1 coins, 0.5 a bomb, 0.95 a skin. For a skin, the second draw
  // picks the type, 0.7 background and 0.3 cube. If that type has nothing locked the other one is
  // used, and with nothing locked at all the gift becomes coins.
  const Row rows[] = {
      {{0.1f}, 3, 5, GiftType::Coin, SkinType::BackGround, -1},
      {{0.5f}, 3, 5, GiftType::Bomb, SkinType::BackGround, -1},
      {{0.95f, 0.7f}, 3, 5, GiftType::Skin, SkinType::BackGround, 3},
      {{0.95f, 0.3f}, 3, 5, GiftType::Skin, SkinType::Cube, 5},
      {{0.95f, 0.7f}, -1, 5, GiftType::Skin, SkinType::Cube, 5},
      {{0.95f, 0.3f}, 3, -1, GiftType::Skin, SkinType::BackGround, 3},
      {{0.95f}, -1, -1, GiftType::Coin, SkinType::BackGround, -1},
  };
  for (const Row& row : rows) {
    LockOnly(row.lockedBg, row.lockedCube);
    Draws(row.draws);
    // Starts from values that no row expects, so the checks prove that both outputs are written
    // even when the gift is not a skin.
    SkinType skinType = SkinType::Tailing;
    int skinId = 99;
    EXPECT_EQ(gifts().GetRandomGift(skinType, skinId), row.gift) << row.draws.front() << " " << row.lockedBg;
    EXPECT_EQ(skinType, row.skinType) << row.draws.front() << " " << row.lockedBg;
    EXPECT_EQ(skinId, row.skinId) << row.draws.front() << " " << row.lockedBg;
  }
}

TEST_F(RandomGiftTest, AGiftBoxGivesCoinsOnceEverySkinIsWon) {
  LockOnly(-1, -1);
  SkinType skinType = SkinType::Cube;
  int skinId = 7;
  EXPECT_EQ(gifts().GetRandomSkin(skinType, skinId), GiftType::Coin);
  EXPECT_EQ(skinId, -1);
  // With one cube skin locked, the result is the same whatever the random source returns, so no
  // draws are set up.
  LockOnly(-1, 5);
  EXPECT_EQ(gifts().GetRandomSkin(skinType, skinId), GiftType::Skin);
  EXPECT_EQ(skinType, SkinType::Cube);
  EXPECT_EQ(skinId, 5);
}

}  // namespace
}  // namespace orbix
