#include "progression/economy/PropsItemManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/app/GameEvents.h"
#include "engine/events/EventBus.h"
#include "progression/status/StatusUtil.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class PropsItemManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventBus& events = env.Get().Events();
    events.Register<GameCoinCntChangeEvent>(this, [this](const GameCoinCntChangeEvent&) { ++coinEvents; });
    events.Register<GameRocketCntChangeEvent>(this, [this](const GameRocketCntChangeEvent&) { ++rocketEvents; });
  }
  void TearDown() override { env.Get().Events().UnregisterAll(this); }

  PropsItemManager& props() { return PropsItemManager::Instance(); }

  testing::TestEngine env;
  int coinEvents = 0;
  int rocketEvents = 0;
};

TEST_F(PropsItemManagerTest, WritesStoreTheBalanceClampRocketsAndAnnounceEachChange) {
  enum class Op { Add, Reduce, Reset };
  struct Row {
    const char* name;
    PropsType type;
    int32_t start;
    Op op;
    int32_t count;
    int32_t expected;
  };
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const Row rows[] = {
      {"coins add", PropsType::Coin, 100, Op::Add, 70, 170},
      {"coins reduce below zero are kept", PropsType::Coin, 100, Op::Reduce, 150, -50},
      {"coins reset", PropsType::Coin, 100, Op::Reset, -50, -50},
      {"coins saturate instead of wrapping", PropsType::Coin, kMax - 5, Op::Add, 10, kMax},
      {"rockets add", PropsType::Rocket, 2, Op::Add, 2, 4},
      {"rockets clamp at 99", PropsType::Rocket, 2, Op::Reset, 120, 99},
      {"rockets clamp at 0", PropsType::Rocket, 2, Op::Reset, -3, 0},
      {"rockets reduce clamps at 0", PropsType::Rocket, 1, Op::Reduce, 5, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StatusUtil::Coins = 0;
    StatusUtil::RocketCount = 0;
    (row.type == PropsType::Coin ? StatusUtil::Coins : StatusUtil::RocketCount) = row.start;
    coinEvents = rocketEvents = 0;

    switch (row.op) {
      case Op::Add: props().AddItemCount(row.type, row.count); break;
      case Op::Reduce: props().ReduceItemCount(row.type, row.count); break;
      case Op::Reset: props().ResetItemCount(row.type, row.count); break;
    }

    const bool coins = row.type == PropsType::Coin;
    EXPECT_EQ(int32_t(coins ? StatusUtil::Coins : StatusUtil::RocketCount), row.expected);
    EXPECT_EQ(props().GetItemCount(row.type), row.expected);
    EXPECT_EQ(coinEvents, coins ? 1 : 0);
    EXPECT_EQ(rocketEvents, coins ? 0 : 1);
  }
}

TEST_F(PropsItemManagerTest, OtherTypesReadZeroAndChangeNothing) {
  StatusUtil::Coins = 40;
  props().AddItemCount(PropsType::None, 10);
  props().ResetItemCount(PropsType::None, 10);
  EXPECT_FALSE(props().TryReduceItemCount(PropsType::None, 1));
  EXPECT_EQ(props().GetItemCount(PropsType::None), 0);
  EXPECT_EQ(StatusUtil::Coins, 40);
  EXPECT_EQ(StatusUtil::RocketCount, 2) << "the default rocket count stays";
  EXPECT_EQ(coinEvents + rocketEvents, 0);
}

TEST_F(PropsItemManagerTest, TryReduceRefusesWhenTooFewAndSpendsTheExactBalance) {
  StatusUtil::Coins = 149;
  EXPECT_FALSE(props().TryReduceItemCount(PropsType::Coin, 150));
  EXPECT_EQ(StatusUtil::Coins, 149);
  EXPECT_EQ(coinEvents, 0) << "a refused spend announces nothing";

  StatusUtil::Coins = 150;
  EXPECT_TRUE(props().TryReduceItemCount(PropsType::Coin, 150));
  EXPECT_EQ(StatusUtil::Coins, 0);
  EXPECT_EQ(coinEvents, 1);

  EXPECT_FALSE(props().TryReduceItemCount(PropsType::Coin, -10)) << "a negative spend would be a grant";
  EXPECT_EQ(StatusUtil::Coins, 0);
}

TEST_F(PropsItemManagerTest, AGrantThatReturnedSurvivesARelaunch) {
  props().AddItemCount(PropsType::Coin, 120);
  props().AddItemCount(PropsType::Rocket, 1);
  TearDown();
  env.Relaunch();
  EXPECT_EQ(PropsItemManager::Instance().Coins(), 120);
  EXPECT_EQ(PropsItemManager::Instance().RocketCount(), 3);
}

}  // namespace
}  // namespace orbix
