// GameData's save form, the spawn records and the direction tables.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/model/BombData.h"
#include "core/model/CoinData.h"
#include "core/model/CubeData.h"
#include "core/model/GameData.h"
#include "core/model/GiftBoxData.h"
#include "core/model/TapUtil.h"
#include "core/model/TowardUtil.h"
#include "engine/scene/Euler.h"

namespace orbix {
namespace {

// Takes a save through JSON text and back, then reads one with extra and absent members, and last
// checks that wrong types and unfitting numbers throw.
TEST(GameDataTest, SaveJsonRoundTripsAndReadsTheSerializersExtraMembers) {
  GameData data;
  data.Entities = {{{1, -2.5f, 0}, 3}, {{0, 0, 1}, 10}};
  data.worldQua = QuatFromEuler({0, 45, 0});
  data.initScale = 0.75f;
  data.MaxSteps = 40;
  data.Steps = 12;
  nlohmann::json j = data;
  EXPECT_EQ(j["Entities"][0], nlohmann::json::parse(R"({"P":[1.0,-2.5,0.0],"T":3})"));
  EXPECT_EQ(j["worldQua"]["w"].get<float>(), data.worldQua.w);
  // Goes through printed text rather than the json object, so the exact comparisons below also
  // show that no float loses bits when written and read again.
  GameData back = nlohmann::json::parse(j.dump(2)).get<GameData>();
  EXPECT_EQ(back.Entities, data.Entities);
  EXPECT_EQ(back.worldQua, data.worldQua);
  EXPECT_EQ(back.initScale, 0.75f);
  EXPECT_EQ(back.MaxSteps, 40);
  EXPECT_EQ(back.Steps, 12);

  // A save written by another serializer may carry derived rotation members.
  auto other = nlohmann::json::parse(
      R"({"Entities":[],"worldQua":{"x":0,"y":0.5,"z":0,"w":0.8660254,"eulerAngles":{"x":0,"y":60,"z":0},
          "normalized":{"x":0,"y":0.5,"z":0,"w":0.8660254}},"Steps":3})");
  GameData read = other.get<GameData>();
  // The constructor takes w first while the JSON names its members, so 0.8660254 is w and 0.5 is
  // y. The extra eulerAngles and normalized members have no effect.
  EXPECT_EQ(read.worldQua, glm::quat(0.8660254f, 0, 0.5f, 0));
  // The text has no initScale, so the default of 1 has to remain.
  EXPECT_EQ(read.initScale, 1.0f);
  EXPECT_EQ(read.Steps, 3);
  EXPECT_THROW(nlohmann::json::parse(R"({"Entities":5})").get<GameData>(), nlohmann::json::exception);
  // Numbers a field cannot hold are a broken save, never a wrapped value.
  for (const char* broken : {R"({"Steps":1e40})", R"({"MaxSteps":2.5})", R"({"initScale":1e300})",
                             R"({"worldQua":{"x":-4e42}})", R"({"Entities":[{"P":[0,0,1e39],"T":1}]})",
                             R"({"Entities":[{"P":[0,0],"T":1}]})", R"({"Entities":[{"P":[0,0,0],"T":3e9}]})"})
    EXPECT_THROW(nlohmann::json::parse(broken).get<GameData>(), nlohmann::json::exception) << broken;
}

TEST(EntityDataTest, KindCodesAndNames) {
  CubeData cube({1, -2.5f, 0}, Towards::Left);
  CoinData coin({0, 0, 1});
  BombData bomb({0, 1, 0});
  GiftBoxData gift({1, 0, 0});
  EXPECT_EQ(cube.name, "(1.00, -2.50, 0.00)");
  // The direction becomes the saved code: Left is stored as 5, within the cube range of 1 to 6.
  EXPECT_EQ(cube.ToLevelData(), (LevelData{{1, -2.5f, 0}, 5}));
  EXPECT_EQ(coin.GetEntityType(), 8);
  EXPECT_EQ(bomb.GetEntityType(), 9);
  EXPECT_EQ(gift.GetEntityType(), 10);
  EXPECT_TRUE(coin.ToLevelData().IsCoin());
  EXPECT_TRUE(bomb.ToLevelData().IsBomb());
  EXPECT_TRUE(gift.ToLevelData().IsGiftBox());

  // GetName has to follow a position assigned after construction, not one fixed when the record
  // was made.
  CubeData moved;
  moved.pos = {2, 0, 0};
  EXPECT_EQ(moved.GetName(), "(2.00, 0.00, 0.00)");
}

TEST(LevelDataTest, KindPredicates) {
  // The range runs past both ends on purpose: -1, 0, 7, 11 and 12 belong to no kind, so all four
  // predicates must be false for them.
  for (int t = -1; t <= 12; ++t) {
    LevelData d{{0, 0, 0}, t};
    EXPECT_EQ(d.IsCube(), t >= 1 && t <= 6) << t;
    EXPECT_EQ(d.IsCoin(), t == 8) << t;
    EXPECT_EQ(d.IsBomb(), t == 9) << t;
    EXPECT_EQ(d.IsGiftBox(), t == 10) << t;
  }
}

TEST(TowardUtilTest, EachRotationTurnsTheModelArrowOntoItsDirection) {
  for (int t = 1; t <= 6; ++t) {
    // The model's arrow points along its local y axis. Turning it by the entry for t has to give
    // the direction vector with the same index, so the two tables must stay in step.
    glm::vec3 arrow = TowardUtil::Direction2Quat()[size_t(t)] * glm::vec3(0, 1, 0);
    glm::vec3 want = TowardUtil::DirectionToVect3[size_t(t)];
    // The turned arrow carries rounding from the quaternion product and gets a tolerance; the
    // plain table lookup after it is compared exactly.
    EXPECT_NEAR(glm::distance(arrow, want), 0.0f, 1e-6f) << t;
    EXPECT_EQ(TowardUtil::Vect3(Towards(t)), want);
  }
  // A code outside 1 to 6 gives the zero vector, which means no direction, instead of reading
  // beyond the table.
  EXPECT_EQ(TowardUtil::Vect3(Towards(9)), glm::vec3(0));
}

TEST(TapUtilTest, NamesByDifficultyAndTapSoundRange) {
  struct Case {
    int difficulty;
    const char* tag;
    const char* str;
  };
  // Difficulties outside 0 to 2 fall back to the normal names, on both sides of the range.
  const Case cases[] = {{0, "bg_game_easy", "common_easy"},
                        {1, "bg_game_normal", "common_normal"},
                        {2, "bg_game_hard", "common_hard"},
                        {-1, "bg_game_normal", "common_normal"},
                        {3, "bg_game_normal", "common_normal"}};
  for (const Case& c : cases) {
    EXPECT_EQ(TapUtil::GetLevelTag(c.difficulty), c.tag);
    EXPECT_EQ(TapUtil::GetLevelStr(c.difficulty), c.str);
  }
  std::set<std::string> seen;
  // With eleven equally likely names, the chance that 5000 draws miss a given one is (10/11)^5000,
  // about 10^-207. Comparing whole sets also catches a name outside tap_1 to tap_11.
  for (int i = 0; i < 5000; ++i) seen.insert(TapUtil::RandomTapSound());
  std::set<std::string> expected;
  for (int n = 1; n <= 11; ++n) expected.insert("tap_" + std::to_string(n));
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace orbix
