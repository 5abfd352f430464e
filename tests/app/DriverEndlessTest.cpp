// The driver in endless mode: the shells in "state" and taps by shell.
#include <gtest/gtest.h>

#include "tests/app/DriverHarness.h"

namespace orbix {
namespace {

using nlohmann::json;

// The direction code's unit vector.
json::array_t Dir(int t) {
  static const int d[7][3] = {{0, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
  return {d[t][0], d[t][1], d[t][2]};
}

TEST(DriverEndlessTest, StateCarriesTheShellsAndTapsNameTheirShell) {
  testing::DriverHarness drive;
  drive.SetStatus("LastGameMode", "Endless");
  drive.SetStatus("LastSigninDate", "2026-03-10 08:00:00");
  drive.SetStatus("HasSigninReward", false);
  drive.Ok({{"cmd", "launch"}});
  json state = drive.UntilPlaying();
  ASSERT_EQ(state["mode"], "Endless") << state.dump();
  EXPECT_EQ(state["layers"], 0);
  EXPECT_EQ(state["awayCubes"], 0);
  EXPECT_TRUE(state["steps"].is_null());
  EXPECT_TRUE(state["board"].empty());
  ASSERT_EQ(state["shells"].size(), 4u);
  const double scales[4] = {1.0, 0.6, 0.36, 0.216};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(state["shells"][i]["depth"], i);
    EXPECT_NEAR(state["shells"][i]["scale"].get<double>(), scales[i], 1e-6);
    EXPECT_EQ(state["shells"][i]["cubes"].size(), 98u);
  }

  // A cube of the outer shell on its own face pointing out of it has a free way.
  json outward;
  for (const json& cube : state["shells"][0]["cubes"]) {
    const json::array_t d = Dir(cube["t"]);
    const double along = cube["p"][0].get<double>() * d[0].get<int>() + cube["p"][1].get<double>() * d[1].get<int>() +
                         cube["p"][2].get<double>() * d[2].get<int>();
    if (along == 2.0) {
      outward = cube["p"];
      break;
    }
  }
  ASSERT_FALSE(outward.is_null());
  json tap = drive.Ok({{"cmd", "tap"}, {"cell", outward}});
  EXPECT_EQ(tap["depth"], 0) << "without a depth the outermost shell at the cell is tapped";
  EXPECT_EQ(tap["left"], true);

  tap = drive.Ok({{"cmd", "tap"}, {"cell", state["shells"][3]["cubes"][0]["p"]}, {"depth", 3}});
  EXPECT_EQ(tap["depth"], 3);
  EXPECT_EQ(tap["hit"], true);
  EXPECT_EQ(tap["left"], false) << "the innermost shell does not react";
  EXPECT_EQ(drive.Send({{"cmd", "tap"}, {"cell", {0, 0, 0}}, {"depth", 4}})["ok"], false);

  state = drive.Ok({{"cmd", "state"}});
  EXPECT_EQ(state["awayCubes"], 1);
  EXPECT_EQ(state["shells"][0]["cubes"].size(), 97u);
}

}  // namespace
}  // namespace orbix
