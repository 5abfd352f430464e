/*
 * Checks the helpers that turn game moments, such as a finished level, a consent answer or an
 * achievement, into named events with parameters. The helpers are static and log through the
 * shared analytics service, so the fixture starts that service and waits until it is ready; the
 * stored hosted rows then show the result.
 */
#include "ads/services/AnalyticUtil.h"

#include <gtest/gtest.h>

#include <set>

#include "ads/services/AnalyticService.h"
#include "ads/services/FirebaseUtil.h"
#include "ads/services/ServicesFixture.h"

namespace orbix {
namespace {

class AnalyticUtilTest : public testing::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    AnalyticService::Instance().InitSDK(false);
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs against a
    // service that would drop its events.
    ASSERT_TRUE(Pump([] { return FirebaseUtil::Instance().IsInit(); }));
  }
  std::vector<std::string> HostedNames() const {
    std::vector<std::string> names;
    for (const auto& row : Events(ServicesDatabase::kAnalytics)) names.push_back(row.name);
    return names;
  }
};

TEST_F(AnalyticUtilTest, MilestonesAreTheFirstFifteenLevelsAndTheTensToAHundred) {
  std::vector<std::string> expected;
  // The range runs past both ends. Levels 1 to 15 and 20, 30 up to 100 count, which makes 24
  // events; 0, 16 to 19 and 110 do not.
  for (int level = -1; level <= 120; ++level) {
    const bool milestone = (level >= 1 && level <= 15) || (level >= 20 && level <= 100 && level % 10 == 0);
    EXPECT_EQ(AnalyticUtil::LogStageMilestone(level), milestone) << level;
    if (milestone) expected.push_back("stage_end_" + std::to_string(level));
  }
  // Comparing the whole list also proves that a level returning false logged nothing.
  EXPECT_EQ(HostedNames(), expected);
  // Every name it logs is one of the table's keys.
  for (const std::string& name : expected)
    EXPECT_TRUE(AnalyticService::Instance().AllAnalyticItemDic().at(name).Logged) << name;
}

TEST_F(AnalyticUtilTest, LevelOutcomesCarryTheirTypedParameters) {
  // Times such as 33.5 and 61.25 are exact in binary, so widening float to double changes nothing
  // and exact comparison works.
  AnalyticUtil::LogStageEndSuc(12, 40, 33.5f, 18, 2);
  AnalyticUtil::LogStageEndFailed(13, 50, 61.25f, 7, 0);
  const auto rows = Events(ServicesDatabase::kAnalytics);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "stage_end_suc");
  EXPECT_EQ(rows[0].params, nlohmann::json::parse(R"([{"name":"id","type":"int","value":12},
      {"name":"quantity","type":"int","value":40},{"name":"time","type":"double","value":33.5},
      {"name":"step","type":"int","value":18},{"name":"hint_amount","type":"int","value":2}])"));
  EXPECT_EQ(rows[1].name, "stage_end_failed");
  EXPECT_EQ(rows[1].params[3], (nlohmann::json{{"name", "cube_left"}, {"type", "int"}, {"value", 7}}));
  EXPECT_EQ(rows[1].params[2]["value"], 61.25);
}

TEST_F(AnalyticUtilTest, ConsentAndAchievementNames) {
  AnalyticUtil::LogConsentAnswer(true);
  AnalyticUtil::LogConsentAnswer(false);
  AnalyticUtil::LogAchievement("Complete", 3);
  AnalyticUtil::LogOpenAdRestricted("CoolDown");
  // The consent flag selects the event name, while the achievement kind is lower-cased into it:
  // "Complete" gives ach_complete. The number 3 goes along as text, not as an integer.
  EXPECT_EQ(HostedNames(), (std::vector<std::string>{"consent_gdpr_yes", "consent_gdpr_no", "ach_complete", "Ad_Open_restricted"}));
  const auto rows = Events(ServicesDatabase::kAnalytics);
  EXPECT_EQ(rows[2].params[0], (nlohmann::json{{"name", "ach"}, {"type", "string"}, {"value", "3"}}));
  EXPECT_EQ(rows[3].params[0]["value"], "CoolDown");
}

}  // namespace
}  // namespace orbix
