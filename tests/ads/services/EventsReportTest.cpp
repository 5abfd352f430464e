#include "app/EventsReport.h"

#include <gtest/gtest.h>

#include "ads/services/ServicesDatabase.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

TEST(EventsReport, ReadsEveryRowBackInOrderAndAsText) {
  testing::TestEngine engine;
  {
    auto db = ServicesDatabase::Open(engine.DataDir());
    ASSERT_TRUE(db);
    db->AddEvent(ServicesDatabase::kAnalytics, "stage_start",
                 nlohmann::json::array({{{"name", "id"}, {"type", "int"}, {"value", 3}}}));
    db->AddEvent(ServicesDatabase::kAttribution, "tok", nlohmann::json::array(), 0.5, "USD");
    db->AddException("levelMode.dat does not parse");
  }
  const nlohmann::json report = EventsReport::ReadJson(engine.DataDir());
  ASSERT_EQ(report["events"].size(), 2u);
  EXPECT_EQ(report["events"][0]["name"], "stage_start");
  EXPECT_EQ(report["events"][0]["params"][0]["value"], 3);
  EXPECT_TRUE(report["events"][0]["revenue"].is_null());
  EXPECT_EQ(report["events"][1]["revenue"], 0.5);
  EXPECT_EQ(report["exceptions"][0]["message"], "levelMode.dat does not parse");
  EXPECT_EQ(EventsReport::ReadJson(engine.DataDir(), "attribution")["events"].size(), 1u);

  const std::string text = EventsReport::FormatText(report);
  const std::string time = report["events"][0]["time"];
  EXPECT_NE(text.find(time + " analytics stage_start id=3:int\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" attribution tok revenue=0.5 USD\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" exception levelMode.dat does not parse\n"), std::string::npos) << text;
}

TEST(EventsReport, FolderWithoutDatabaseIsAnEmptyReportAndCreatesNothing) {
  testing::TestEngine engine;
  const nlohmann::json report = EventsReport::ReadJson(engine.DataDir());
  EXPECT_TRUE(report["events"].empty());
  EXPECT_TRUE(report["exceptions"].empty());
  EXPECT_EQ(EventsReport::FormatText(report), "no events\n");
  EXPECT_FALSE(std::filesystem::exists(engine.DataDir() / ServicesDatabase::kFileName));
}

}  // namespace
}  // namespace orbix
