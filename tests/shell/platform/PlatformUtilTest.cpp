#include "shell/platform/PlatformUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/NativeBridge.h"
#include "shell/platform/AndroidNativeInterface.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

const std::string kHelper(AndroidNativeInterface::HelperClass);
const std::string kCtx(AndroidNativeInterface::DesktopContext);

class PlatformUtilTest : public ::testing::Test {
 protected:
  // A scripted helper registered before the first use, so the desktop one stays out.
  void SetUp() override {
    NativeBridge::Instance().Register(kHelper, [](const NativeCall& call) -> NativeAnswer {
      if (call.method == "HaveNotificatoinPermission" || call.method == "HaveWritePermission") return "true";
      if (call.method == "GetUUID") return "device-1";
      return std::nullopt;
    });
  }
  testing::TestEngine engine;
};

TEST_F(PlatformUtilTest, EachOperationIsOneHelperCallWithTheContextFirst) {
  struct Row {
    std::function<void()> operation;
    NativeCall expected;
  };
  const uint8_t bytes[] = {1, 2};
  const std::vector<Row> rows = {
      {[] { PlatformUtil::Home(); }, {kHelper, "Home", {kCtx}}},
      {[] { PlatformUtil::RateUs(); }, {kHelper, "RateUs", {kCtx}}},
      {[] { PlatformUtil::ShowOption(); }, {kHelper, "ShowOption", {kCtx}}},
      {[] { PlatformUtil::ShareWithText("come play"); }, {kHelper, "ShareText", {kCtx, "come play"}}},
      {[] { PlatformUtil::Vibrate(50); }, {kHelper, "Vibrate", {kCtx, "50"}}},
      {[] { PlatformUtil::RequestNotificationPermission(); }, {kHelper, "RequestNotificationPermission", {kCtx}}},
      {[] { PlatformUtil::RequestPhotoPermission(); }, {kHelper, "RequestWritePermission", {kCtx}}},
      {[&] { PlatformUtil::RefreshScreenShot("/pics/a.png", "/tmp/a.png", bytes); },
       {kHelper, "ScanFile", {kCtx, "/pics/a.png"}}},
      {[] { AndroidNativeInterface::Inst().ShareGame("game"); }, {kHelper, "ShareGame", {kCtx, "game"}}},
      {[] { AndroidNativeInterface::Inst().InstallReferrer(); }, {kHelper, "InstallReferrer", {kCtx}}},
      {[] { EXPECT_TRUE(PlatformUtil::HaveNotificatoinPermission()); }, {kHelper, "HaveNotificatoinPermission", {kCtx}}},
      {[] { EXPECT_TRUE(PlatformUtil::HavePhotoWritePermission()); }, {kHelper, "HaveWritePermission", {kCtx}}},
      {[] { EXPECT_EQ(PlatformUtil::GetUUIDInKeychain(), "device-1"); }, {kHelper, "GetUUID", {}}},
  };
  for (const Row& row : rows) {
    NativeBridge::Instance().ClearCalls();
    row.operation();
    ASSERT_EQ(NativeBridge::Instance().Calls().size(), 1u) << row.expected.method;
    EXPECT_EQ(NativeBridge::Instance().Calls()[0], row.expected) << row.expected.method;
  }
}

TEST_F(PlatformUtilTest, WithoutHelperTargetNothingIsCalledAndQueriesAnswerNo) {
  ASSERT_TRUE(AndroidNativeInterface::Inst().HasPlugin());
  NativeBridge::Instance().Unregister(kHelper);
  NativeBridge::Instance().ClearCalls();
  EXPECT_FALSE(PlatformUtil::HaveNotificatoinPermission());
  EXPECT_FALSE(PlatformUtil::HavePhotoWritePermission());
  EXPECT_EQ(PlatformUtil::GetUUIDInKeychain(), "");
  PlatformUtil::Home();
  EXPECT_TRUE(NativeBridge::Instance().Calls().empty());
}

TEST(PlatformUtilCountryTest, CountryOfLocaleName) {
  struct Row {
    const char* locale;
    std::optional<std::string> country;
  };
  const Row rows[] = {{"en_US.UTF-8", "US"}, {"de_at", "AT"},  {"sr_RS@latin", "RS"}, {"pt_BR", "BR"},
                      {"C", std::nullopt},   {"POSIX", std::nullopt}, {"C.UTF-8", std::nullopt},
                      {"en_", std::nullopt}, {"", std::nullopt}};
  for (const Row& row : rows) EXPECT_EQ(PlatformUtil::CountryOfLocale(row.locale), row.country) << row.locale;
}

}  // namespace
}  // namespace orbix
