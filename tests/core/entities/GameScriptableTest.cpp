/*
 * Tests how tuning values are read from a JSON resource over built-in defaults. Each case writes a
 * file, or none, into its own directory, loads it and compares the members. A log listener counts
 * the complaints, since the loader reports trouble in a single line and still returns a usable
 * object.
 */
#include "core/entities/GameScriptable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace orbix {
namespace {

class GameScriptableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests do not read each other's file.
    _dir = std::filesystem::temp_directory_path() /
           ("orbix-scriptable-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(_dir);
    // The lambda holds this, so TearDown must remove the listener before the fixture goes.
    _listener = Log::AddListener([this](LogType, std::string_view line) {
      if (line.find("[GameScriptable]") != std::string_view::npos) lines.emplace_back(line);
    });
  }
  void TearDown() override {
    Log::RemoveListener(_listener);
    std::filesystem::remove_all(_dir);
  }
  GameScriptable LoadWith(const std::string* content) {
    // Null writes no file, while an empty string writes an empty one; these are different cases.
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    if (content) std::ofstream(_dir / "gamescriptable.json") << *content;
    return GameScriptable::Load(Resources(_dir));
  }
  // The numbers are written out, so changing a default in the code fails here; ZoomRatio alone is
  // compared with a fresh object.
  static void ExpectDefaults(const GameScriptable& s, bool checkMaterials = true) {
    const GameScriptable d;
    EXPECT_EQ(s.MinDistance, 12.0f);
    EXPECT_EQ(s.MaxDistance, 17.0f);
    EXPECT_EQ(s.CubeMoveOutDuration, 2.0f);
    EXPECT_EQ(s.CubeMoveOutDis, 10.0f);
    EXPECT_EQ(s.CubeMoveBackDuration, 0.05f);
    EXPECT_EQ(s.CubeShakeDuration, 0.1f);
    EXPECT_EQ(s.CubeShakeDelay, 0.05f);
    EXPECT_EQ(s.CubeShakeMul, 0.05f);
    EXPECT_EQ(s.EndlessCubeScaleDuration, 0.05f);
    EXPECT_EQ(s.CubeToCameraCenterDuration, 0.1f);
    EXPECT_EQ(s._pointerLoopTime, 0.1f);
    EXPECT_EQ(s.ZoomRatio, d.ZoomRatio);
    if (checkMaterials) {
      EXPECT_EQ(s.CubeSharedMaterials.size(), 3u);
    }
  }

  std::vector<std::string> lines;

 private:
  std::filesystem::path _dir;
  uint64_t _listener = 0;
};

TEST_F(GameScriptableTest, MissingOrBrokenResourceLogsOnceAndKeepsEveryDefault) {
  // Cut-off JSON, an empty file, valid JSON that is not an object, and bytes that are not valid
  // UTF-8.
  const std::string broken[] = {"{\"MinDistance\": 3,", "", "[1, 2]", "\xff\xfe garbage"};
  ExpectDefaults(LoadWith(nullptr));
  EXPECT_EQ(lines.size(), 1u);
  for (const std::string& text : broken) {
    lines.clear();
    SCOPED_TRACE(text);
    ExpectDefaults(LoadWith(&text));
    EXPECT_EQ(lines.size(), 1u);
  }
}

TEST_F(GameScriptableTest, GivenMembersWinBadOnesKeepTheirDefaultsInOneLine) {
  // Mixes good members with a string and a null where numbers belong. Materials may be given as an
  // object or just a name.
  const std::string text = R"({
    "CubeMoveOutDuration": 1.5, "CubeShakeMul": "wide", "MaxDistance": null,
    "HammerStartPosition": [1, 2, 3],
    "CubeSharedMaterials": [{"name": "A", "mainTexture": "T_A"}, "B"]
  })";
  GameScriptable s = LoadWith(&text);
  EXPECT_EQ(s.CubeMoveOutDuration, 1.5f);
  EXPECT_EQ(s.HammerStartPosition, glm::vec3(1, 2, 3));
  EXPECT_EQ(s.CubeShakeMul, 0.05f);
  EXPECT_EQ(s.MaxDistance, 17.0f);
  EXPECT_EQ(s.CubeMoveOutDis, 10.0f) << "absent members keep their defaults";
  // The given list replaces the three default materials instead of being added to them.
  ASSERT_EQ(s.CubeSharedMaterials.size(), 2u);
  EXPECT_EQ(s.CubeSharedMaterials[0]->name, "A");
  EXPECT_EQ(s.CubeSharedMaterials[0]->mainTexture, "T_A");
  EXPECT_EQ(s.CubeSharedMaterials[1]->name, "B");
  // Both bad members are named in the same line, so one load gives one complaint.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("CubeShakeMul"), std::string::npos);
  EXPECT_NE(lines[0].find("MaxDistance"), std::string::npos);
}

TEST_F(GameScriptableTest, ShippedAssetLoadsWithoutComplaint) {
  GameScriptable s = GameScriptable::Load(Resources(ORBIX_TEST_RESOURCE_DIR));
  EXPECT_TRUE(lines.empty());
  // The shipped numbers must equal the defaults in the code, so the two have to be changed
  // together.
  ExpectDefaults(s, false);
  EXPECT_EQ(s.CubeSharedMaterials.size(), 3u);
  EXPECT_EQ(s.CubeSharedMaterials[0]->name, "M_Cube_Shared_1") << "the materials come from the asset";
}

}  // namespace
}  // namespace orbix
