#include "app/StatusKeyTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "tests/app/DriverHarness.h"

namespace orbix {
namespace {

using nlohmann::json;

TEST(StatusKeyTableTest, HoldsEveryKeyOfStatusUtilWithItsType) {
  std::ifstream file(std::string(ORBIX_SOURCE_DIR) + "/progression/status/StatusUtil.h");
  ASSERT_TRUE(file) << "the status store's header";
  std::stringstream text;
  text << file.rdbuf();
  const std::map<std::string, std::string> typeNames{
      {"int32_t", "int"},         {"float", "float"},         {"bool", "bool"},
      {"std::string", "string"},  {"DateTime", "date"},       {"LevelType", "LevelType"},
      {"GameMode", "GameMode"},   {"std::vector<bool>", "bool[]"},
  };
  const std::regex declaration(R"(ORBIX_STATUS_KEY\(([\w:<>]+),\s*\w+,\s*(\w+)\);)");
  const std::string source = text.str();
  size_t declared = 0;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), declaration); it != std::sregex_iterator(); ++it) {
    ++declared;
    const std::string type = (*it)[1], name = (*it)[2];
    const StatusKeyTable::Entry* entry = StatusKeyTable::Find(name);
    ASSERT_NE(entry, nullptr) << name << " is missing from the table";
    ASSERT_TRUE(typeNames.contains(type)) << "a new value type: " << type;
    EXPECT_EQ(entry->type, typeNames.at(type)) << name;
  }
  EXPECT_GT(declared, 40u) << "the declarations were found";
  EXPECT_EQ(StatusKeyTable::Entries().size(), declared) << "no key twice, none extra";
}

class StatusCommandTest : public ::testing::Test {
 protected:
  testing::DriverHarness drive;
};

TEST_F(StatusCommandTest, EveryTypeRoundTripsAndRefusesValuesOfAnotherType) {
  struct Case {
    const char* key;
    json value;
    json readBack;  // null: the value itself
  };
  const Case accepted[] = {
      {"Coins", 250, nullptr},
      {"Coins", -3, nullptr},
      {"GiftTimeElapsed", 0.1, nullptr},
      {"SoundOn", false, nullptr},
      {"USER_Network", "wifi", nullptr},
      {"LastSigninDate", "2026-01-02 03:04:05", nullptr},
      {"LastSigninDate", "2026-01-02", "2026-01-02 00:00:00"},
      {"NowLevelType", "Boss", nullptr},
      {"NowLevelType", 0, "Normal"},
      {"LastGameMode", "Endless", nullptr},
      {"UnlockCubeList", json::array({true, false, true}), nullptr},
  };
  const Case refused[] = {
      {"Coins", "many", nullptr},
      {"Coins", 1.5, nullptr},
      {"Coins", 4294967296LL, nullptr},
      {"GiftTimeElapsed", "0.5", nullptr},
      {"SoundOn", 1, nullptr},
      {"USER_Network", 4, nullptr},
      {"LastSigninDate", "yesterday", nullptr},
      {"NowLevelType", "Huge", nullptr},
      {"NowLevelType", 7, nullptr},
      {"UnlockCubeList", json::array({1, 0}), nullptr},
  };
  // Before the app runs the store of the data folder answers; then the game's own.
  for (bool launched : {false, true}) {
    if (launched) drive.Ok({{"cmd", "launch"}});
    for (const Case& c : accepted) {
      const json set = drive.Ok({{"cmd", "setStatus"}, {"key", c.key}, {"value", c.value}});
      const json& expected = c.readBack.is_null() ? c.value : c.readBack;
      EXPECT_EQ(set["value"], expected) << c.key << " " << c.value.dump();
      EXPECT_EQ(drive.Status(c.key), expected) << c.key << " " << c.value.dump();
    }
    for (const Case& c : refused) {
      const json before = drive.Status(c.key);
      const json answer = drive.Send({{"cmd", "setStatus"}, {"key", c.key}, {"value", c.value}});
      EXPECT_EQ(answer["ok"], false) << c.key << " " << c.value.dump();
      EXPECT_EQ(drive.Status(c.key), before) << "a refused value writes nothing";
    }
  }
}

TEST_F(StatusCommandTest, ValuesSetBeforeLaunchAreWhatTheGameReads) {
  drive.Ok({{"cmd", "setStatus"}, {"key", "LaunchTime"}, {"value", 41}});
  drive.Ok({{"cmd", "launch"}});
  EXPECT_EQ(drive.Status("LaunchTime"), 42) << "the start-up counted this launch on top of the stored value";
  const json all = drive.Ok({{"cmd", "status"}})["values"];
  EXPECT_EQ(all["LaunchTime"]["value"], 42);
  EXPECT_EQ(all["LaunchTime"]["type"], "int");
  EXPECT_EQ(all.size(), StatusKeyTable::Entries().size());
}

}  // namespace
}  // namespace orbix
