#include "tools/levelgen/LevelFile.h"

#include <gtest/gtest.h>

#include "core/model/LevelFileParser.h"

namespace orbix::levelgen {
namespace {

TEST(LevelFileTest, FloatsHaveOneFormEach) {
  const std::pair<float, const char*> rows[] = {{1.0f, "1.0"}, {-2.5f, "-2.5"}, {-0.0f, "0.0"}, {0.35f, "0.35"}, {45.0f, "45.0"}};
  for (const auto& [value, text] : rows) {
    std::string out;
    LevelFile::AppendFloat(out, value);
    EXPECT_EQ(out, text);
  }
}

TEST(LevelFileTest, TheGameReadsWhatIsWritten) {
  std::vector<LevelData> entries = {{{-1.5f, 0.0f, 2.0f}, 1}, {{0.5f, -3.0f, 0.0f}, 6}};
  EXPECT_EQ(LevelFile::NormalJson(entries), R"([{"P":[-1.5,0.0,2.0],"T":1},{"P":[0.5,-3.0,0.0],"T":6}])");
  EXPECT_EQ(LevelFileParser::ParseNormal(LevelFile::NormalJson(entries)), entries);

  BossLevelData boss{entries, {20.0f, 135.0f, -5.0f}, 2.25f};
  std::string text = LevelFile::BossJson(boss);
  EXPECT_EQ(text.substr(text.find("],\"rotate\"")), R"(],"rotate":[20.0,135.0,-5.0],"initScale":2.25})");
  auto parsed = LevelFileParser::ParseBoss(text);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->data.dts, entries);
  EXPECT_EQ(parsed->data.rotate, boss.rotate);
  EXPECT_EQ(parsed->data.initScale, 2.25f);

  EXPECT_EQ(LevelFile::IndexJson({1, 2, 30}), "[1,2,30]");
}

TEST(LevelFileTest, GzipRoundTripsAndCarriesNoTimeStamp) {
  std::string text(5000, 'x');
  std::vector<uint8_t> gz = LevelFile::Gzip(text);
  ASSERT_GE(gz.size(), 18u);
  EXPECT_EQ(gz[0], 0x1f);
  EXPECT_EQ(gz[1], 0x8b);
  EXPECT_EQ(gz[4] | gz[5] | gz[6] | gz[7], 0) << "MTIME must be zero for reproducible files";
  EXPECT_EQ(LevelFile::Gunzip(gz), text);

  std::vector<uint8_t> cut(gz.begin(), gz.end() - 4);
  EXPECT_FALSE(LevelFile::Gunzip(cut).has_value());
  std::vector<uint8_t> plain(text.begin(), text.end());
  EXPECT_FALSE(LevelFile::Gunzip(plain).has_value());
}

}  // namespace
}  // namespace orbix::levelgen
