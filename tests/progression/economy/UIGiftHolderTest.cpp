#include "progression/economy/UIGiftHolder.h"

#include <gtest/gtest.h>

#include "core/app/GameEvents.h"
#include "core/app/GameManager.h"
#include "engine/events/EventBus.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIManager.h"
#include "progression/economy/UIRocketHomeApp.h"
#include "progression/status/GameConfig.h"
#include "shell/ui/PanelPopGift.h"

namespace orbix {
namespace {

using testing::UIRocketHomeApp;

PanelPopGift* GiftPanel(UIRocketHomeApp& app) { return app.env.Get().UI().GetPanel<PanelPopGift>(); }

TEST(UIGiftHolderTest, TheRingFillsWithPlayTimeFromLevelFiveOnAndNotInEndlessMode) {
  struct Row {
    int level;
    bool endless;
    bool fills;
  };
  for (const Row& row : {Row{4, false, false}, Row{5, false, true}, Row{8, false, true}, Row{8, true, false}}) {
    SCOPED_TRACE(row.level + 100 * row.endless);
    UIRocketHomeApp app(row.level, row.level);
    UIGiftHolder* gift = app.home->UIGiftHolder;
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(UIRocketHomeApp::Shown(gift), row.level >= 5);
    if (row.endless) {
      GameManager::Instance().StartEndlessGame();
      app.env.Run(3.0f);
      EXPECT_FALSE(UIRocketHomeApp::Shown(gift));
    }
    // The frames run so far have added their own time; only the change counts.
    const float before = gift->timeElapsed;
    gift->UpdateGift(45.0f);
    EXPECT_FLOAT_EQ(gift->timeElapsed - before, row.fills ? 45.0f : 0.0f);
    EXPECT_FLOAT_EQ(gift->ImgLevelProgress->FillAmount(), gift->timeElapsed / float(GameConfig::GiftCollingTimeSec));
    gift->UpdateGift(45.0f);
    EXPECT_EQ(gift->isGiftActive, row.fills);
  }
}

TEST(UIGiftHolderTest, WhenFullTheGiftOpensAtTheNextRemovalFromLevelSixOrByTapOnLevelFive) {
  for (int level : {5, 8}) {
    SCOPED_TRACE(level);
    UIRocketHomeApp app(level, level);
    UIGiftHolder* gift = app.home->UIGiftHolder;
    gift->UpdateGift(float(GameConfig::GiftCollingTimeSec));
    ASSERT_TRUE(gift->isGiftActive);
    app.env.Run(1.0f);
    EXPECT_EQ(gift->ColorClip(), UIGiftHolder::kLoopClip);
    app.env.Get().Events().Send(GameCubeAwayEvent{});
    EXPECT_EQ(GiftPanel(app) != nullptr, level > 5);
    if (level == 5) {
      ASSERT_TRUE(app.Click("UIGiftHolder"));
      ASSERT_NE(GiftPanel(app), nullptr);
    }
    EXPECT_EQ(GiftPanel(app)->mData().panelType, PanelOrigin::Gift);
    EXPECT_FALSE(gift->isGiftActive) << "the ring starts again";
    EXPECT_FLOAT_EQ(gift->timeElapsed, 0.0f);
    EXPECT_TRUE(gift->ColorClip().empty());
    gift->UpdateGift(30.0f);
    EXPECT_FLOAT_EQ(gift->timeElapsed, 0.0f) << "the open gift panel stops the ring";
    GiftPanel(app)->OnContinueClick();
    app.env.Run(3.0f);
    EXPECT_EQ(GiftPanel(app), nullptr);
    const float resumed = gift->timeElapsed;
    gift->UpdateGift(30.0f);
    EXPECT_FLOAT_EQ(gift->timeElapsed - resumed, 30.0f) << "closing lets it run again";
  }
}

TEST(UIGiftHolderTest, ATapBeforeTheGiftIsReadyDoesNothing) {
  UIRocketHomeApp app(8, 8);
  app.home->UIGiftHolder->UpdateGift(80.0f);
  ASSERT_TRUE(app.Click("UIGiftHolder"));
  EXPECT_EQ(GiftPanel(app), nullptr);
}

}  // namespace
}  // namespace orbix
