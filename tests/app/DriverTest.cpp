#include "app/Driver.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/DriverHarness.h"
#include "engine/log/Log.h"

namespace orbix {
namespace {

using nlohmann::json;

class DriverTest : public ::testing::Test {
 protected:
  testing::DriverHarness drive;
};

TEST_F(DriverTest, RefusesBadInputWithAnErrorAnswerAndKeepsServing) {
  struct Case {
    const char* line;
    const char* error;  // part of the error text
  };
  const Case cases[] = {
      {"not json", "malformed JSON"},
      {"{\"cmd\":\"step\"", "malformed JSON"},
      {"[1,2]", "JSON object"},
      {"{\"command\":\"launch\"}", "missing \"cmd\""},
      {"{\"cmd\":7}", "\"cmd\" needs a string"},
      {"{\"cmd\":\"fly\"}", "unknown command \"fly\""},
      {"{\"cmd\":\"step\",\"seconds\":1}", "not running"},
      {"{\"cmd\":\"kill\"}", "not running"},
      {"{\"cmd\":\"status\",\"key\":\"NoSuchKey\"}", "unknown status key"},
      {"{\"cmd\":\"setStatus\",\"key\":\"Coins\"}", "missing \"value\""},
      {"{\"cmd\":\"clock\",\"advanceSeconds\":\"soon\"}", "needs a number"},
  };
  for (const Case& c : cases) {
    const json answer = drive.Line(c.line);
    EXPECT_EQ(answer["ok"], false) << c.line;
    EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << c.line << " -> " << answer.dump();
  }
  EXPECT_EQ(drive.Get().HandleLine("   "), "") << "blank lines are skipped";
  EXPECT_EQ(drive.Send({{"cmd", "clock"}, {"id", 42}})["id"], 42) << "the id is echoed";
  EXPECT_EQ(drive.Send({{"cmd", "fly"}, {"id", "x"}})["id"], "x") << "also on errors";

  drive.Ok({{"cmd", "launch"}});
  const Case running[] = {
      {"{\"cmd\":\"launch\"}", "already running"},
      {"{\"cmd\":\"step\"}", "missing \"seconds\""},
      {"{\"cmd\":\"step\",\"seconds\":-1}", "negative"},
      {"{\"cmd\":\"step\",\"seconds\":1e9}", "one day"},
      {"{\"cmd\":\"focus\",\"value\":1}", "true or false"},
      {"{\"cmd\":\"click\",\"path\":3}", "needs a string"},
      {"{\"cmd\":\"ui\",\"path\":\"Nowhere/AtAll\"}", "no UI node"},
  };
  for (const Case& c : running) {
    const json answer = drive.Line(c.line);
    EXPECT_EQ(answer["ok"], false) << c.line;
    EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << c.line << " -> " << answer.dump();
  }
  drive.Ok({{"cmd", "step"}, {"seconds", 0.1}});
}

TEST_F(DriverTest, LaunchRunsTheStartUpAndStepAdvancesWholeFrames) {
  const json launched = drive.Ok({{"cmd", "launch"}});
  EXPECT_EQ(launched["frames"], 1) << "start scene plus the first frame";
  EXPECT_EQ(drive.Status("LaunchTime"), 1);
  EXPECT_EQ(drive.Status("InstallDate"), "2026-03-10 12:00:00");

  const json stepped = drive.Ok({{"cmd", "step"}, {"seconds", 0.5}});
  EXPECT_EQ(stepped["frames"], 30);
  EXPECT_NEAR(stepped["time"].get<double>(), 31.0 / 60.0, 1e-6);
  EXPECT_EQ(drive.Ok({{"cmd", "step"}, {"seconds", 0.004}})["frames"], 0) << "rounded to the nearest frame";
  EXPECT_EQ(drive.Ok({{"cmd", "step"}, {"seconds", 0.01}})["frames"], 1);
  EXPECT_EQ(drive.Ok({{"cmd", "clock"}})["now"], "2026-03-10 12:00:00")
      << "32 frames are half a second of wall clock; the reading is in whole seconds";
  drive.Ok({{"cmd", "step"}, {"seconds", 2}});
  EXPECT_EQ(drive.Ok({{"cmd", "clock"}})["now"], "2026-03-10 12:00:02") << "stepping moves the wall clock too";
}

TEST_F(DriverTest, KillEndsWithoutQuitHooksQuitRunsThemAndEndsTheDriver) {
  testing::LogCapture log;
  drive.Ok({{"cmd", "launch"}});
  drive.Ok({{"cmd", "kill"}});
  EXPECT_EQ(log.Count("OnApplicationQuit"), 0);
  EXPECT_EQ(drive.Send({{"cmd", "state"}})["ok"], false) << "the app is gone";

  drive.Ok({{"cmd", "launch"}});
  EXPECT_EQ(drive.Status("LaunchTime"), 2) << "a fresh process on the same data folder";
  drive.Ok({{"cmd", "quit"}});
  EXPECT_EQ(log.Count("OnApplicationQuit"), 1);
  EXPECT_TRUE(drive.Get().Finished());
  EXPECT_EQ(drive.Send({{"cmd", "launch"}})["error"], "the app has quit");
}

TEST_F(DriverTest, ClockMovesTheCalendarBetweenLaunches) {
  drive.Ok({{"cmd", "launch"}});
  EXPECT_EQ(drive.Status("LaunchDay"), 1);
  drive.Ok({{"cmd", "kill"}});
  EXPECT_EQ(drive.Ok({{"cmd", "clock"}, {"advanceSeconds", 23 * 3600}})["now"], "2026-03-11 11:00:00");
  drive.Ok({{"cmd", "launch"}});
  EXPECT_EQ(drive.Status("LaunchDay"), 1) << "23 hours after the counted launch";
  drive.Ok({{"cmd", "kill"}});
  drive.Ok({{"cmd", "clock"}, {"advanceSeconds", 3600}});
  drive.Ok({{"cmd", "launch"}});
  EXPECT_EQ(drive.Status("LaunchDay"), 2) << "24 hours after it";
  EXPECT_EQ(drive.Status("LaunchDate"), "2026-03-11 12:00:00");
}

TEST_F(DriverTest, FocusAndPauseReachTheLifeCycleHooks) {
  testing::LogCapture log;
  drive.Ok({{"cmd", "launch"}});
  drive.Ok({{"cmd", "focus"}, {"value", false}});
  drive.Ok({{"cmd", "focus"}, {"value", true}});
  drive.Ok({{"cmd", "pause"}, {"value", true}});
  EXPECT_EQ(log.Count("[OnApplicationFocus] [LaunchManager] False"), 1);
  EXPECT_EQ(log.Count("[OnApplicationFocus] [LaunchManager] True"), 1);
  EXPECT_EQ(log.Count("[OnApplicationPause] [LaunchManager] True"), 1);
}

TEST_F(DriverTest, RunAnswersEachLineAndStopsAtQuit) {
  std::istringstream in("{\"cmd\":\"launch\"}\n\n{\"cmd\":\"nope\"}\n{\"cmd\":\"quit\"}\n{\"cmd\":\"clock\"}\n");
  std::ostringstream out;
  EXPECT_EQ(drive.Get().Run(in, out), 0);
  std::istringstream lines(out.str());
  std::vector<json> answers;
  for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line));
  ASSERT_EQ(answers.size(), 3u) << out.str();
  EXPECT_EQ(answers[0]["ok"], true);
  EXPECT_EQ(answers[1]["ok"], false);
  EXPECT_EQ(answers[2]["ok"], true);
}

}  // namespace
}  // namespace orbix
