// Glass blocks and gift boxes in level mode: where they may appear, and what a tap on a
// glass block or the last removal beside a gift box does.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/app/GameEvents.h"
#include "core/board/LevelModeController.h"
#include "core/board/SpecialApp.h"
#include "core/entities/GiftBoxEntity.h"
#include "core/entities/GlassCoinsEntity.h"
#include "core/model/EntityType.h"
#include "engine/events/EventBus.h"
#include "engine/ui/UIManager.h"
#include "progression/economy/GiftManager.h"
#include "progression/status/StatusUtil.h"
#include "shell/ui/PanelPopReward3D.h"
#include "core/ui/PanelPopGameComplete.h"

namespace orbix {
namespace {

using testing::Cells;
using testing::SpecialApp;

constexpr int kUp = int(Towards::Up), kRight = int(Towards::Right), kCoins = int(EntityType::Coins),
              kBox = int(EntityType::GiftBox);

std::vector<glm::vec3> Sorted(std::vector<glm::vec3> cells) {
  std::sort(cells.begin(), cells.end(), [](glm::vec3 a, glm::vec3 b) {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
  });
  return cells;
}

std::vector<glm::vec3> CellsOf(const std::vector<CubeEntity*>& cubes) {
  std::vector<glm::vec3> cells;
  for (CubeEntity* cube : cubes) cells.push_back(cube->GetPos());
  return Sorted(cells);
}

TEST(LevelGiftBoxTest, CellsQualifyOnlyWhenNothingStandsOnAnyOfTheirThreeAxisLines) {
  SpecialApp app;
  // A 3x3x3 box spanned by two corner cubes: a cell is out when two of its coordinates are
  // both 0 (in line with the first) or both 2 (in line with the second).
  app.Play(7, {{{0, 0, 0}, kUp}, {{2, 2, 2}, kUp}});
  const std::vector<glm::vec3> expected = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 1, 1}, {1, 1, 2}, {1, 2, 0}, {1, 2, 1},
                                           {2, 0, 1}, {2, 1, 0}, {2, 1, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 0}};
  const std::vector<glm::vec3> cells = app.Level().GetGiftBoxPos();
  EXPECT_EQ(Sorted(cells), Sorted(expected));
  EXPECT_EQ(cells.front(), glm::vec3(0, 1, 1)) << "x outermost, then y, then z";
  EXPECT_EQ(cells.back(), glm::vec3(2, 1, 1));
  EXPECT_FALSE(app.Level().CheckHasEntityAround({0, 0, 0})) << "an object's own cell does not count";
  EXPECT_TRUE(app.Level().CheckHasEntityAround({0, 0, 1}));
}

// 16 cubes: 15 in a row at y = z = 0 and one at (0, 2, 2); the box is 15 x 3 x 3, so cells
// like (5, 1, 1) have nothing in line.
Cells SixteenCubes() {
  Cells cells;
  for (int x = 0; x < 15; ++x) cells.push_back({{float(x), 0, 0}, kUp});
  cells.push_back({{0, 2, 2}, kUp});
  return cells;
}

int CountKind(LevelModeController& level, int kind) {
  int n = 0;
  level.AllGameEntities().ForEach([&](const Board::Entry& e) { n += e.kind == kind; });
  return n;
}

TEST(LevelGiftBoxTest, ABossLevelGetsOneGiftBoxWhenFifteenCubesAreLeftInACellNothingLinesUpWith) {
  SpecialApp app;
  app.Play(7, SixteenCubes(), /*boss=*/true);
  LevelModeController& level = app.Level();
  EXPECT_EQ(CountKind(level, kBox), 0) << "16 cubes left";
  app.Tap({14, 0, 0});
  ASSERT_EQ(CountKind(level, kBox), 1) << "15 left";
  EXPECT_TRUE(level.IsHadGiftBox);
  glm::vec3 box{0.0f};
  level.AllGameEntities().ForEach([&](const Board::Entry& e) {
    if (e.kind == kBox) box = e.pos;
  });
  level.AllGameEntities().ForEach([&](const Board::Entry& e) {
    if (e.kind == kBox) return;
    const int shared = (e.pos.x == box.x) + (e.pos.y == box.y) + (e.pos.z == box.z);
    EXPECT_LT(shared, 2) << "an object in line with the gift box at " << e.pos.x << "," << e.pos.y << "," << e.pos.z;
  });
  app.Tap({13, 0, 0});
  EXPECT_EQ(CountKind(level, kBox), 1) << "one gift box per level";
}

TEST(LevelGiftBoxTest, NoGiftBoxInANormalLevelWhenEverySkinIsWonOrWhenTheFileHadOne) {
  struct Row {
    const char* name;
    bool boss, winAll, boxInFile;
  };
  const Row rows[] = {{"normal level", false, false, false},
                      {"every skin won", true, true, false},
                      {"box from the file", true, false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SpecialApp app;
    if (row.winAll) app.WinEverySkin();
    Cells cells = SixteenCubes();
    if (row.boxInFile) cells.push_back({{7, 2, 1}, kBox});
    app.Play(7, cells, row.boss);
    for (int x = 14; x >= 8; --x) app.Tap({float(x), 0, 0});
    EXPECT_EQ(CountKind(app.Level(), kBox), row.boxInFile ? 1 : 0);
  }
}

TEST(LevelGiftBoxTest, WithoutAFreeCellNoBoxIsPlacedAndEachLaterRemovalTriesAgain) {
  SpecialApp app;
  // 16 cubes filling a 4 x 4 x 1 slab: every empty cell has a cube in line until a whole
  // row has gone.
  Cells cells;
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) cells.push_back({{float(x), float(y), 0}, x == 3 ? kRight : kUp});
  app.Play(7, cells, true);
  LevelModeController& level = app.Level();
  app.Tap({3, 3, 0});
  EXPECT_EQ(CountKind(level, kBox), 0) << "(3,3,0) is in line with the rest of its row and column";
  EXPECT_FALSE(level.IsHadGiftBox);
  for (float y : {2.0f, 1.0f, 0.0f}) app.Tap({3, y, 0});
  EXPECT_EQ(CountKind(level, kBox), 0) << "column x = 3 is empty, but its cells see row neighbours";
}

TEST(LevelGlassTest, FacesLookingTowardTheCameraAreTheOnesWithinSeventyDegrees) {
  const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::quat quarterY = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  struct Row {
    const char* name;
    glm::quat rotation;
    glm::vec3 camera;
    std::vector<Towards> faces;
  };
  const Row rows[] = {
      {"above", none, {0, 10, 0}, {Towards::Up}},
      {"below", none, {0, -10, 0}, {Towards::Down}},
      {"front", none, {0, 0, 10}, {Towards::Forward}},
      {"behind", none, {0, 0, -10}, {Towards::Back}},
      {"right", none, {10, 0, 0}, {Towards::Right}},
      {"left", none, {-10, 0, 0}, {Towards::Left}},
      {"up and right, 45 degrees each", none, {10, 10, 0}, {Towards::Up, Towards::Right}},
      {"a corner, 54.7 degrees each", none, {10, 10, 10}, {Towards::Forward, Towards::Up, Towards::Right}},
      {"the game's camera", none, {-15.78f, 8.27f, 0}, {Towards::Up, Towards::Left}},
      {"block turned 90 about y, camera in front", quarterY, {0, 0, 10}, {Towards::Left}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::TestEngine env;
    EXPECT_EQ(LevelModeController::GlassFaceDirections(row.rotation, row.camera), row.faces);
  }
}

TEST(LevelGlassTest, CandidatesAreTheFirstObjectSeenFromTheFaceWithinHalfTheBlock) {
  SpecialApp app;
  // x 0..2, y 0..3, z 0: a full column at x = 0, one low cube at x = 1, a cube under a
  // glass block at x = 2.
  app.Play(7, {{{0, 0, 0}, kUp},
               {{0, 1, 0}, kUp},
               {{0, 2, 0}, kUp},
               {{0, 3, 0}, kUp},
               {{1, 0, 0}, kUp},
               {{2, 2, 0}, kUp},
               {{2, 3, 0}, kCoins}});
  struct Row {
    Towards face;
    std::vector<glm::vec3> cells;
  };
  const Row rows[] = {
      {Towards::Up, {{0, 3, 0}}},  // (1,0,0) lies deeper than half the height; glass covers x = 2
      {Towards::Down, {{0, 0, 0}, {1, 0, 0}}},
      {Towards::Right, {{1, 0, 0}, {2, 2, 0}}},
      {Towards::Left, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}}},
      {Towards::Forward, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {1, 0, 0}, {2, 2, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.face));
    EXPECT_EQ(CellsOf(app.Level().GlassCandidatesFacing(row.face)), Sorted(row.cells));
  }
}

TEST(LevelGlassTest, TheTimerTurnsAVisibleCubeIntoGlassAfterThirtySecondsOfPlay) {
  SpecialApp app;
  Cells cells;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 3; ++z) cells.push_back({{float(x), float(y), float(z)}, kUp});
  app.Play(7, cells);
  LevelModeController& level = app.Level();
  app.env.Run(27.0f);  // the clock started when the fly-in ended, during Play
  EXPECT_EQ(CountKind(level, kCoins) + CountKind(level, int(EntityType::Bomb)), 0);
  app.env.Run(3.5f);
  ASSERT_EQ(CountKind(level, kCoins) + CountKind(level, int(EntityType::Bomb)), 1);
  EXPECT_EQ(level.BoardCount(), 27) << "the glass block took the cube's cell";
  EXPECT_EQ(GiftManager::Instance().giftCount, 1);
  glm::vec3 glass{0.0f};
  level.AllGameEntities().ForEach([&](const Board::Entry& e) {
    if (e.kind == kCoins || e.kind == int(EntityType::Bomb)) glass = e.pos;
  });
  // The game's camera looks from -x and above: the glass is on the top or the left face.
  EXPECT_TRUE(glass.y == 2.0f || glass.x == 0.0f) << glass.x << "," << glass.y << "," << glass.z;
  EXPECT_EQ(app.env.Get().GetScene().Find(level.EntityAt(CellKey::From(glass))->Owner().Id())->LocalScale(),
            glm::vec3(1.0f))
      << "grown in after the cube shrank";
}

PanelPopReward3D* Reward(SpecialApp& app) { return app.env.Get().UI().GetPanel<PanelPopReward3D>(); }

TEST(LevelGlassTest, ATappedGlassBlockSpendsItsStepWhenTheRewardPanelClosesAndThenTheLossCheckRuns) {
  SpecialApp app;
  app.Play(7, {{{0, 0, 0}, kUp}, {{2, 0, 0}, kCoins}, {{4, 0, 0}, kUp}});
  LevelModeController& level = app.Level();
  level.stepsCount = 1;
  const int coins = StatusUtil::Coins.Get();
  app.Tap({2, 0, 0});
  PanelPopReward3D* panel = Reward(app);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->mData().giftType, GiftType::Coin);
  EXPECT_EQ(level.stepsCount, 1) << "not yet spent";
  EXPECT_FALSE(level.giftBoxSkinFlowFinished);
  EXPECT_EQ(GiftManager::Instance().giftCount, 0) << "one glass block less";
  app.env.Run(1.5f);
  panel->OnContinueClick();
  app.env.Run(6.0f);
  EXPECT_EQ(Reward(app), nullptr);
  EXPECT_EQ(StatusUtil::Coins.Get(), coins + 30);
  EXPECT_FALSE(app.Has({2, 0, 0}));
  EXPECT_EQ(level.stepsCount, 0);
  EXPECT_TRUE(level.IsThisState(GameState::Failed));
}

TEST(LevelGlassTest, TheLastCubeLeavingBesideTheGiftBoxOpensItsRewardAndThenTheWin) {
  SpecialApp app;
  app.WinEverySkin();
  app.Play(7, {{{0, 0, 0}, kUp}, {{3, 3, 3}, kBox}}, true);
  LevelModeController& level = app.Level();
  const int coins = StatusUtil::Coins.Get();
  app.Tap({0, 0, 0});
  PanelPopReward3D* panel = Reward(app);
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(dynamic_cast<GiftBoxEntity*>(panel->mData().Cube), nullptr);
  EXPECT_EQ(panel->mData().giftType, GiftType::Coin) << "every skin is won";
  EXPECT_TRUE(level.IsThisState(GameState::Complete));
  app.env.Run(3.0f);
  EXPECT_FALSE(app.env.Get().UI().IsOpen<PanelPopGameComplete>()) << "the win waits for the reward";
  panel->OnContinueClick();
  app.env.Run(6.0f);
  EXPECT_EQ(StatusUtil::Coins.Get(), coins + 30) << "continue on a gift box with coins still grants 30";
  EXPECT_TRUE(app.env.Get().UI().IsOpen<PanelPopGameComplete>());
}

}  // namespace
}  // namespace orbix
