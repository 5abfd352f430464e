#include "shell/platform/DesktopOrbixHelper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/NativeBridge.h"
#include "shell/platform/AndroidNativeInterface.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/PlatformUtil.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class DesktopOrbixHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallRecorder(); }
  void TearDown() override { BuildSettings::Instance().LoadFromJson(nlohmann::json::object()); }
  // The bridge ends with each run, so a relaunch needs the recorder again.
  void InstallRecorder() {
    DesktopOrbixHelper::Install([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  testing::TestEngine engine;
  std::vector<std::string> opened;
};

TEST(DesktopOrbixHelperUrlTest, OnlyHttpAndHttpsAddressesAreOpenable) {
  struct Row {
    const char* url;
    bool openable;
  };
  const Row rows[] = {
      {"https://orbix.example/store", true},
      {"http://orbix.example", true},
      {"HTTPS://Orbix.example/x?a=1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
      {"orbix.example/store", false},
      {"", false},
      {"https://", false},
      {"https:///path", false},
      {"https://a.example/ --flag", false},
      {"https://a.example/\nfile:///x", false},
      {"-https://a.example", false},
  };
  for (const Row& row : rows) EXPECT_EQ(DesktopOrbixHelper::IsOpenableUrl(row.url), row.openable) << row.url;
}

TEST_F(DesktopOrbixHelperTest, RateAndShareOpenOnlyWebAddresses) {
  BuildSettings::Instance().LoadFromJson(
      {{"Url", {{"Store", "https://orbix.example/store"}, {"Share", "https://share.example/?text="}}}});
  PlatformUtil::RateUs();
  PlatformUtil::ShareWithText("play & win!");
  PlatformUtil::OpenURL("https://orbix.example/terms");
  PlatformUtil::OpenURL("file:///etc/passwd");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://orbix.example/store", "https://share.example/?text=play%20%26%20win%21",
                                              "https://orbix.example/terms"}));

  opened.clear();
  BuildSettings::Instance().LoadFromJson({{"Url", {{"Store", "file:///etc/passwd"}, {"Share", "javascript:x("}}}});
  PlatformUtil::RateUs();
  PlatformUtil::ShareWithText("text");
  BuildSettings::Instance().LoadFromJson(nlohmann::json::object());
  PlatformUtil::RateUs();
  PlatformUtil::ShareWithText("text");
  EXPECT_TRUE(opened.empty()) << "refused and unset addresses never reach the launcher";
  EXPECT_EQ(NativeBridge::Instance().CallsTo("RateUs").size(), 3u) << "the calls themselves are still made";
}

TEST_F(DesktopOrbixHelperTest, DeviceIdAndNotificationPermissionSurviveARelaunch) {
  const std::string id = PlatformUtil::GetUUIDInKeychain();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(PlatformUtil::GetUUIDInKeychain(), id);
  EXPECT_FALSE(PlatformUtil::HaveNotificatoinPermission());
  PlatformUtil::RequestNotificationPermission();
  EXPECT_TRUE(PlatformUtil::HaveNotificatoinPermission());

  engine.Relaunch();
  InstallRecorder();
  EXPECT_EQ(PlatformUtil::GetUUIDInKeychain(), id);
  EXPECT_TRUE(PlatformUtil::HaveNotificatoinPermission());
}

TEST_F(DesktopOrbixHelperTest, BrokenStateFileGivesANewIdAndNoPermission) {
  const std::string first = PlatformUtil::GetUUIDInKeychain();
  engine.Relaunch();
  InstallRecorder();
  {
    std::ofstream out(engine.DataDir() / DesktopOrbixHelper::StateFile, std::ios::trunc);
    out << "{not json";
  }
  const std::string second = PlatformUtil::GetUUIDInKeychain();
  EXPECT_EQ(second.size(), 36u);
  EXPECT_NE(second, first);
  EXPECT_FALSE(PlatformUtil::HaveNotificatoinPermission());
  EXPECT_EQ(PlatformUtil::GetUUIDInKeychain(), second) << "the new id is stored again";
}

}  // namespace
}  // namespace orbix
