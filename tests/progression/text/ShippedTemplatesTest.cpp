// Checks over the tables the build ships (build/resources/Template).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "progression/text/GLanguageKey.h"
#include "progression/text/LanguageService.h"
#include "progression/text/RegexUnescape.h"
#include "progression/text/TemplateFiles.h"
#include "progression/text/TemplateService.h"

namespace orbix {
namespace {

class ShippedTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_text::LogCapture log;
    TemplateService::Instance().Init(Resources(ORBIX_TEST_RESOURCE_DIR));
    _loadLog = log.Lines();
  }
  void TearDown() override { DestroySingletons(); }

  const TemplateService& Tables() const { return TemplateService::Instance(); }

  std::vector<std::string> _loadLog;
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Keys other code builds at run time: the achievement texts for every type and level.
std::vector<std::string> RunTimeKeys(const TemplateService& tables) {
  std::vector<std::string> keys;
  for (const auto& [type, row] : tables.GetAchievementTemplate()) {
    std::string t = Lower(type);
    keys.push_back("achievement_" + t + "_section_title");
    keys.push_back("achievement_" + t + "_content");
    for (size_t n = 1; n <= row.level.size(); ++n) keys.push_back("achievement_" + t + "_" + std::to_string(n) + "_title");
  }
  return keys;
}

TEST_F(ShippedTemplatesTest, EveryTableLoadsWithoutALoggedProblem) {
  EXPECT_TRUE(_loadLog.empty()) << _loadLog.front();
  EXPECT_GT(Tables().GetAchievementTemplate().Count(), 0u);
  EXPECT_GT(Tables().GetAdanalyticTemplate().Count(), 0u);
  EXPECT_GT(Tables().GetAnalyticTemplate().Count(), 0u);
  EXPECT_GT(Tables().GetAwardTemplate().Count(), 0u);
  EXPECT_GT(Tables().GetCubesTemplate().Count(), 0u);
  EXPECT_GT(Tables().GetItemTemplate().Count(), 0u);
  EXPECT_GT(Tables().GetLanguageTemplate().Count(), 0u);
}

TEST_F(ShippedTemplatesTest, EveryKeyHasEnglishAndChineseText) {
  std::vector<std::string> keys(GLanguageKey::All.begin(), GLanguageKey::All.end());
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 101u);
  for (const auto& key : RunTimeKeys(Tables())) keys.push_back(key);
  const auto& texts = Tables().GetLanguageTemplate();
  for (const auto& key : keys) {
    const LanguageTemplate* row = texts.Find(key);
    ASSERT_NE(row, nullptr) << key;
    EXPECT_FALSE(row->en.empty()) << key;
    EXPECT_FALSE(row->cn.empty()) << key;
  }
  for (const auto& [key, row] : texts) {
    EXPECT_TRUE(RegexUnescape(row.en).has_value()) << key;
    EXPECT_TRUE(RegexUnescape(row.cn).has_value()) << key;
  }
}

TEST_F(ShippedTemplatesTest, FormattedTextsFillTheirPlaceholderInBothLanguages) {
  std::vector<std::string> keys{"common_stage", "common_unlock_lv", "common_day"};
  for (const auto& key : RunTimeKeys(Tables()))
    if (key.ends_with("_content")) keys.push_back(key);
  for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::ChineseSimplified}) {
    LanguageService& service = LanguageService::Instance();
    service.SetSystemLanguage(language);
    service.InitText();
    for (const auto& key : keys) {
      testing_text::LogCapture log;
      std::string text = service.GetFormatText(key, 42);
      EXPECT_NE(text.find("42"), std::string::npos) << key << ": " << text;
      EXPECT_EQ(text.find('{'), std::string::npos) << key << ": " << text;
      EXPECT_TRUE(log.Lines().empty()) << key;
    }
  }
}

TEST_F(ShippedTemplatesTest, CubeSkinsAreThirtyTwoRowsInIdOrder) {
  const auto& cubes = Tables().GetCubesTemplate();
  ASSERT_EQ(cubes.Count(), 32u);
  int expectedId = 0;
  std::set<int> levels;
  int coinSkins = 0;
  for (const auto& [key, row] : cubes) {
    SCOPED_TRACE(key);
    EXPECT_EQ(row.id, expectedId++);
    EXPECT_GE(row.mat_cnt, 1);
    EXPECT_LE(row.mat_cnt, 3);
    EXPECT_FALSE(row.tex_name.empty());
    EXPECT_TRUE(row.unlock_type >= 0 && row.unlock_type <= 2);
    if (row.unlock_type == 2) {
      EXPECT_GT(row.unlock_value, 0);
      EXPECT_TRUE(levels.insert(row.unlock_value).second) << "two skins for one stage";
    }
    if (row.unlock_type == 1) ++coinSkins;
  }
  EXPECT_EQ(cubes.Find(0)->unlock_type, 0);
  EXPECT_GT(coinSkins, 0);
}

TEST_F(ShippedTemplatesTest, AchievementThresholdsAscend) {
  for (std::string_view type : {"Complete", "RichMan"}) {
    const AchievementTemplate* row = Tables().GetAchievementTemplate().Find(type);
    ASSERT_NE(row, nullptr) << type;
    ASSERT_FALSE(row->level.empty()) << type;
    EXPECT_GT(row->level.front(), 0.0f) << type;
    EXPECT_TRUE(std::is_sorted(row->level.begin(), row->level.end())) << type;
    EXPECT_EQ(std::adjacent_find(row->level.begin(), row->level.end()), row->level.end()) << type;
  }
}

TEST_F(ShippedTemplatesTest, AttributionOnlyAndAdRevenueEventsHaveTokens) {
  // The ad layer refuses to start without the eight revenue tokens, and attribution-only
  // events without a token would go nowhere.
  for (std::string_view name :
       {"AdLTV_OneDay_Top10Percent", "AdLTV_OneDay_Top20Percent", "AdLTV_OneDay_Top30Percent",
        "AdLTV_OneDay_Top40Percent", "AdLTV_OneDay_Top50Percent", "AdLTV_OneDay_Top60Percent",
        "Ad_Impression_Revenue", "Total_Ads_Revenue_001", "Ad_total_interstitial_show",
        "Ad_rewarded_video_click", "Ad_rewarded_video_show", "Ad_rewarded_video_showing",
        "Ad_rewarded_video_end"}) {
    const AdanalyticTemplate* row = Tables().GetAdanalyticTemplate().Find(name);
    ASSERT_NE(row, nullptr) << name;
    EXPECT_FALSE(row->AndroidWord.empty()) << name;
  }
}

}  // namespace
}  // namespace orbix
