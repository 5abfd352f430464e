/*
 * Checks coin grants and the flying-coin panel that goes with them. AddCoin changes the stored
 * balance at once, while the on-screen counter starts from the old balance and catches up during
 * the flight. The callback runs when the flight ends, or immediately if there is none. Tests move
 * engine time forward by hand to look at the states before, during and after a flight.
 */
#include "progression/economy/CoinManager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/entities/ObjectPoolManager.h"
#include "engine/ui/UIManager.h"
#include "progression/economy/CoinGroup.h"
#include "progression/economy/PanelPopGetCoin.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/LanguageService.h"
#include "shell/ui/PanelPopBase.h"
#include "shell/ui/TextBase.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class CoinManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }

  // Kept apart from SetUp because a test that relaunches the engine has to prepare the pool and
  // the title text a second time.
  void Start() {
    ObjectPoolManager::Instance().InitPool();
    LanguageService::Instance().textDic["rocket_coins"] = "Coins";
  }
  UIManager& ui() { return env.Get().UI(); }
  bool FlightOpen() { return ui().IsOpen<PanelPopGetCoin>(); }
  CoinGroup& counter() { return CoinManager::Instance().coinObj(); }

  testing::TestEngine env;
};

TEST(CoinGroupTest, ToCoinStringKeepsWholeThousandsFromTenThousandUp) {
  const struct {
    int32_t coins;
    const char* text;
  } rows[] = {{0, "0"}, {9999, "9999"}, {10000, "10K"}, {10999, "10K"}, {12345, "12K"}, {-20000, "-20000"}};
  // Thousands are cut off, not rounded, so 10999 still reads 10K. Negative amounts stay plain
  // however large they are.
  for (const auto& row : rows) EXPECT_EQ(CoinGroup::ToCoinString(row.coins), row.text) << row.coins;
}

TEST_F(CoinManagerTest, GrantIsStoredBeforeTheFlightAndTheCallbackWaitsForItsEnd) {
  StatusUtil::Coins = 50;
  int called = 0;
  CoinManager::Instance().AddCoin(200, true, [&] { ++called; }, true);

  EXPECT_EQ(StatusUtil::Coins, 250) << "the grant is on disk before anything flies";
  ASSERT_TRUE(FlightOpen());
  PanelPopGetCoin* panel = ui().GetPanel<PanelPopGetCoin>();
  EXPECT_EQ(panel->PanelPopBase->TextTitle->GetText(), "Coins+200");
  EXPECT_TRUE(counter().Owner().ActiveSelf()) << "the counter shows while coins fly";
  EXPECT_EQ(counter().NowCoins, 50) << "the counter starts from the old balance";
  EXPECT_EQ(called, 0);

  env.Run(1.0f);
  EXPECT_EQ(called, 0) << "still flying";
  env.Run(2.0f);
  EXPECT_FALSE(FlightOpen());
  EXPECT_EQ(called, 1);
  EXPECT_EQ(counter().NowCoins, 250);
  EXPECT_EQ(counter().TextCoinCount->GetText(), "250");
  EXPECT_FALSE(counter().Owner().ActiveSelf()) << "hidden again once the flight is over";
  EXPECT_EQ(ObjectPoolManager::Instance().Counters(ObjectPoolName::COIN_OBJ_POOL).inUse, 0)
      << "every flying coin went back to its pool";
}

TEST_F(CoinManagerTest, FlightSizeAndClosingTimeFollowTheGrant) {
  const struct {
    int grant;
    int minCoins;
    int maxCoins;
  } rows[] = {{100, 25, 39}, {30, 25, 29}, {10, 10, 10}, {1, 1, 1}};
  // The rows share one engine, so the balance builds up as 100, 130, 140, 141 and each flight has
  // to end before the next grant.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.grant);
    CoinManager::Instance().AddCoin(row.grant);
    ASSERT_TRUE(FlightOpen());
    const int n = int(ui().GetPanel<PanelPopGetCoin>()->FlyingCoins().size());
    // Small grants fly one coin per unit, as 10 and 1 show. Larger ones vary within a range, and
    // the grant of 30 stays below 30 coins.
    EXPECT_GE(n, row.minCoins);
    EXPECT_LE(n, row.maxCoins);

    // The panel closes 0.75 s after the start delay of the last coin, whose index is n - 1, so the
    // expected time follows the actual coin count.
    const float expected = PanelPopGetCoin::FlyInDelay(n - 1) + 0.75f;
    float elapsed = 0.0f;
    // The 5 s limit ends the loop if the panel never closes, and the comparison below then fails
    // instead of the test hanging.
    while (FlightOpen() && elapsed < 5.0f) {
      env.Get().Step(1.0f / 60.0f);
      elapsed += 1.0f / 60.0f;
    }
    EXPECT_NEAR(elapsed, expected, 0.05f);
    env.Run(0.5f);  // the hide animation
    EXPECT_EQ(counter().NowCoins, StatusUtil::Coins) << "the counter ends on the balance";
  }
}

TEST_F(CoinManagerTest, SpendsAndPlainGrantsCallBackAtOnce) {
  StatusUtil::Coins = 500;
  int called = 0;
  CoinManager::Instance().AddCoin(-150, true, [&] { ++called; });
  EXPECT_EQ(StatusUtil::Coins, 350);
  EXPECT_EQ(called, 1);
  CoinManager::Instance().AddCoin(70, false, [&] { ++called; });
  EXPECT_EQ(StatusUtil::Coins, 420);
  EXPECT_EQ(called, 2);
  // A grant of zero has nothing to fly, so it calls back at once even with the animation asked
  // for.
  CoinManager::Instance().AddCoin(0, true, [&] { ++called; });
  EXPECT_EQ(StatusUtil::Coins, 420);
  EXPECT_EQ(called, 3);
  EXPECT_FALSE(FlightOpen()) << "only a grant with the animation flies";
}

TEST_F(CoinManagerTest, ASecondGrantDuringAFlightKeepsBothCallbacks) {
  int first = 0;
  int second = 0;
  CoinManager::Instance().AddCoin(70, true, [&] { ++first; });
  env.Run(0.5f);
  // Arrives half a second into the first flight. The first callback must be neither dropped nor
  // run twice, and the counter has to end on 70 + 120 = 190.
  CoinManager::Instance().AddCoin(120, true, [&] { ++second; });
  env.Run(3.0f);
  EXPECT_FALSE(FlightOpen());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(StatusUtil::Coins, 190);
  EXPECT_EQ(counter().NowCoins, 190);
}

TEST_F(CoinManagerTest, CoinsGrantedMidFlightSurviveARelaunch) {
  CoinManager::Instance().AddCoin(120, true, [] {});
  env.Run(0.3f);
  ASSERT_TRUE(FlightOpen());
  // The relaunch cuts the flight short. Nothing may be lost, because the balance was stored when
  // the grant was made.
  env.Relaunch();
  Start();
  EXPECT_EQ(StatusUtil::Coins, 120);
  EXPECT_EQ(counter().NowCoins, 120) << "a new counter shows the stored balance";
}

}  // namespace
}  // namespace orbix
