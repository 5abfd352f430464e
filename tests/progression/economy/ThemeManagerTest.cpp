#include "progression/economy/ThemeManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/app/GameEvents.h"
#include "engine/events/EventBus.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/TemplateFiles.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

using testing_text::LogCapture;
using testing_text::TableText;
using testing_text::TempResources;

// id|tex|mat|mat_cnt|model|unlock_type|unlock_value: 0 default, 1 and 2 coin, 3 and 4 by level.
constexpr const char* kCubeRows =
    "0|T_Cube_1|M_Cube_1|3|cube_base|0|0\r\n"
    "1|T_Cube_2|M_Cube_2|1|cube_base|1|0\r\n"
    "2|T_Cube_3|M_Cube_3|2|cube_base|1|0\r\n"
    "3|T_Cube_4|M_Cube_4|1|cube_base|2|10\r\n"
    "4|T_Cube_5|M_Cube_5|2|cube_base|2|20\r\n";

std::vector<bool> List(size_t size, std::initializer_list<int> unlocked) {
  std::vector<bool> list(size, false);
  for (int i : unlocked) list[size_t(i)] = true;
  return list;
}

class ThemeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _files.WriteEmptyTables();
    _files.Write("CubesTemplate", TableText(kCubeRows));
    LoadTables();
  }
  void TearDown() override { env.Get().Events().UnregisterAll(this); }

  // Every engine start forgets the singletons, tables included.
  void LoadTables() { TemplateService::Instance().Init(_files.Res()); }
  void CountEvents() {
    EventBus& events = env.Get().Events();
    events.Register<GameCubeSkinChangeEvent>(this, [this](const GameCubeSkinChangeEvent&) { ++cubeEvents; });
    events.Register<GameBgSkinChangeEvent>(this, [this](const GameBgSkinChangeEvent&) { ++bgEvents; });
    events.Register<GameTailSkinChangeEvent>(this, [this](const GameTailSkinChangeEvent&) { ++tailEvents; });
  }
  ThemeManager& themes() { return ThemeManager::Instance(); }

  testing::TestEngine env;
  TempResources _files;
  int cubeEvents = 0;
  int bgEvents = 0;
  int tailEvents = 0;
};

TEST_F(ThemeManagerTest, CreationRepairsAndSavesTheCubeAndBackgroundLists) {
  struct Row {
    const char* name;
    std::vector<bool> storedCubes;
    std::vector<bool> storedBgs;
    int totalHighestLevel;
    std::vector<bool> cubes;
    std::vector<bool> bgs;
  };
  std::vector<bool> longCubes = List(40, {0, 5, 31, 32, 39});
  const Row rows[] = {
      {"new install: only the initial indexes unlocked", {}, {}, 1, List(32, {0}), List(6, {0})},
      {"short lists keep their entries and grow locked", List(3, {0, 2}), List(2, {1}), 1, List(32, {0, 2}),
       List(6, {1})},
      // Only missing entries take the initial state; a stored one is never overwritten.
      {"a stored locked initial index stays locked", List(3, {}), List(6, {}), 1, List(32, {}), List(6, {})},
      {"long lists are cut from the end", longCubes, List(8, {0, 7}), 1, List(32, {0, 5, 31}), List(6, {0})},
      {"a level skin stays locked on its own level", {}, {}, 10, List(32, {0}), List(6, {0})},
      {"a level skin unlocks once its level is passed", {}, {}, 11, List(32, {0, 3}), List(6, {0})},
      {"every passed level skin unlocks", {}, {}, 21, List(32, {0, 3, 4}), List(6, {0})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StatusUtil::UnlockCubeList = row.storedCubes;
    StatusUtil::UnlockBgList = row.storedBgs;
    StatusUtil::UnlockTailList = List(2, {1});
    StatusUtil::TotalHighestLevel = row.totalHighestLevel;

    themes();

    EXPECT_EQ(StatusUtil::UnlockCubeList.Get(), row.cubes);
    EXPECT_EQ(StatusUtil::UnlockBgList.Get(), row.bgs);
    EXPECT_EQ(StatusUtil::UnlockTailList.Get(), List(2, {1}));
    DestroySingletons();
    LoadTables();
  }
}

TEST_F(ThemeManagerTest, RandomSkinsAreDrawnOnlyFromLockedGiftableSkins) {
  themes();
  // Cube 2 (coin) and the level skins 3 and 4 are locked; only 2 may be handed out.
  StatusUtil::UnlockCubeList = List(32, {0, 1});
  StatusUtil::UnlockBgList = List(6, {0, 1, 3, 4});
  std::set<int> cubes, bgs;
  for (int i = 0; i < 200; ++i) {
    cubes.insert(themes().GetRandomUnlockCubeSkin());
    bgs.insert(themes().GetRandomUnlockBgSkin());
  }
  EXPECT_EQ(cubes, (std::set<int>{2}));
  EXPECT_EQ(bgs, (std::set<int>{2, 5}));
  EXPECT_TRUE(themes().CheckUnlockTheme());

  // Locked level skins alone leave nothing to give.
  StatusUtil::UnlockCubeList = List(32, {0, 1, 2});
  EXPECT_EQ(themes().GetRandomUnlockCubeSkin(), -1);
  EXPECT_TRUE(themes().CheckUnlockTheme());
  StatusUtil::UnlockBgList = List(6, {0, 1, 2, 3, 4, 5});
  EXPECT_EQ(themes().GetRandomUnlockBgSkin(), -1);
  EXPECT_FALSE(themes().CheckUnlockTheme());

  StatusUtil::UnlockCubeList = List(32, {0});
  EXPECT_TRUE(themes().CheckUnlockTheme());
}

TEST_F(ThemeManagerTest, UnlockSavesTheFlagAndSettingTheSkinAnnouncesItAcrossARelaunch) {
  struct Row {
    const char* name;
    SkinType type;
    int id;
    bool setCur;
    int cubeEvents, bgEvents, tailEvents;
  };
  const Row rows[] = {
      {"cube, unlock only", SkinType::Cube, 2, false, 0, 0, 0},
      {"cube, set current", SkinType::Cube, 4, true, 1, 0, 0},
      {"background, unlock only", SkinType::BackGround, 3, false, 0, 0, 0},
      {"background, set current", SkinType::BackGround, 5, true, 0, 1, 0},
      {"trail, set current without a list entry", SkinType::Tailing, 1, true, 0, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StatusUtil::UnlockCubeList = {};
    StatusUtil::UnlockBgList = {};
    StatusUtil::CurCubeSkinIdx = 0;
    StatusUtil::CurBgSkinIdx = 0;
    StatusUtil::CurTailSkinIdx = 0;
    CountEvents();
    cubeEvents = bgEvents = tailEvents = 0;

    themes().UnlockSkinTypeAndId(row.type, row.id, row.setCur);

    EXPECT_EQ(cubeEvents, row.cubeEvents);
    EXPECT_EQ(bgEvents, row.bgEvents);
    EXPECT_EQ(tailEvents, row.tailEvents);
    env.Get().Events().UnregisterAll(this);
    env.Relaunch();
    LoadTables();

    const bool cube = row.type == SkinType::Cube, bg = row.type == SkinType::BackGround;
    EXPECT_EQ(StatusUtil::UnlockCubeList.Get(), cube ? List(32, {0, row.id}) : List(32, {0}));
    EXPECT_EQ(StatusUtil::UnlockBgList.Get(), bg ? List(6, {0, row.id}) : List(6, {0}));
    EXPECT_EQ(StatusUtil::UnlockTailList.Get(), std::vector<bool>{});
    EXPECT_EQ(StatusUtil::CurCubeSkinIdx.Get(), cube && row.setCur ? row.id : 0);
    EXPECT_EQ(StatusUtil::CurBgSkinIdx.Get(), bg && row.setCur ? row.id : 0);
    EXPECT_EQ(StatusUtil::CurTailSkinIdx.Get(), row.type == SkinType::Tailing ? row.id : 0);
  }
}

TEST_F(ThemeManagerTest, AnUnknownCubeOrBackgroundIsLoggedAndChangesNothing) {
  themes();
  CountEvents();
  LogCapture log;
  themes().UnlockSkinTypeAndId(SkinType::Cube, 32, true);
  themes().UnlockSkinTypeAndId(SkinType::BackGround, -1, true);
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(cubeEvents + bgEvents, 0);
  EXPECT_EQ(StatusUtil::UnlockCubeList.Get(), List(32, {0}));
  EXPECT_EQ(StatusUtil::UnlockBgList.Get(), List(6, {0}));
  EXPECT_EQ(StatusUtil::CurCubeSkinIdx.Get(), 0);
  EXPECT_EQ(StatusUtil::CurBgSkinIdx.Get(), 0);
}

TEST_F(ThemeManagerTest, CurrentCubeSkinMaterialCountComesFromItsRow) {
  struct Row {
    int skin;
    int count;
    size_t warnings;
  };
  const Row rows[] = {{0, 3, 0}, {1, 1, 0}, {2, 2, 0}, {9, 1, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.skin);
    StatusUtil::CurCubeSkinIdx = row.skin;
    LogCapture log;
    EXPECT_EQ(themes().GetCurCubeSkinCnt(), row.count);
    EXPECT_EQ(log.Lines().size(), row.warnings);
  }
}

TEST_F(ThemeManagerTest, ArtNamesFollowTheSkinIndex) {
  EXPECT_EQ(themes().GetSkinPreSpriteByTypeId(SkinType::Cube, 0), "img_cube_theme_1");
  EXPECT_EQ(themes().GetSkinPreSpriteByTypeId(SkinType::BackGround, 0), "bg_pre_0");
  EXPECT_EQ(themes().GetSkinPreSpriteByTypeId(SkinType::Tailing, 0), "");
  EXPECT_EQ(themes().GetCubeSkinTexture2D(0), "T_Cube_1_1");
  EXPECT_EQ(themes().GetCubeSkinTexture2D(6), "T_Cube_7");
}

}  // namespace
}  // namespace orbix
