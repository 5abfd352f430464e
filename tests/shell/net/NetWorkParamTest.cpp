#include "shell/net/NetWorkParam.h"

#include <gtest/gtest.h>

#include <cctype>

#include "progression/status/StatusUtil.h"
#include "progression/text/LanguageService.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/MobileService.h"
#include "shell/platform/Util.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

NetWorkParam::DeviceFacts Facts() {
  NetWorkParam::DeviceFacts facts;
  facts.appVersion = "1.2.3";
  facts.device = "Pixel";
  facts.sysversion = "Android 14";
  facts.network = NetworkReachability::ReachableViaLocalAreaNetwork;
  facts.package = "com.orbix.game";
  facts.installversion = "1.0.0";
  facts.language = "EN";
  facts.country = "US";
  facts.time = 1700000000;
  return facts;
}

TEST(NetWorkParam, FeedbackDocumentHasItsKeysInOrderAndIsSignedWithTimeAndSalt) {
  std::string text = NetWorkParam::FeedBackParam("a@b.com", "hello", {"Too many ads", "Other ideas"}, Facts(), "SALT");
  auto document = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys;
  for (auto it = document.begin(); it != document.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"option", "content", "appversion", "device", "sysversion", "networktype",
                                            "email", "time", "package", "installversion", "language", "country",
                                            "signature"}));
  EXPECT_EQ(document["option"], nlohmann::ordered_json::parse(R"([{"title":"1","answer":["Too many ads","Other ideas"]}])"));
  EXPECT_EQ(document["content"], nlohmann::ordered_json::parse(R"([{"title":"1","answer":["hello"]}])"));
  EXPECT_EQ(document["networktype"], "WIFI");
  EXPECT_EQ(document["time"], 1700000000);
  EXPECT_EQ(document["signature"], Util::CalculateMD5Hash("1700000000SALT"));
  EXPECT_EQ(document["signature"], "ec3bf9d3f2de2b9ac98c521bf596c83b");
  EXPECT_EQ(text.find('\n'), std::string::npos) << "compact";
}

TEST(NetWorkParam, NetworkTypeNames) {
  EXPECT_EQ(NetWorkParam::NetworkTypeName(NetworkReachability::NotReachable), "NoNet");
  EXPECT_EQ(NetWorkParam::NetworkTypeName(NetworkReachability::ReachableViaCarrierDataNetwork), "Mobile Net");
  EXPECT_EQ(NetWorkParam::NetworkTypeName(NetworkReachability::ReachableViaLocalAreaNetwork), "WIFI");
}

TEST(NetWorkParam, TimeIsUnixTimeMinusTheLocalOffset) {
  testing::TestEngine env;
  const int64_t unix = 1700000000;
  for (int32_t offset : {0, 8 * 3600, -5 * 3600}) {
    env.Clock().SetUtcOffset(offset);
    env.Clock().SetUtcMillis(unix * 1000 + 999);  // fractions are cut
    EXPECT_EQ(NetWorkParam::ConvertDateTimeToLong(env.Clock().NowUtc()), unix - offset) << offset;
  }
}

TEST(NetWorkParam, CurrentFactsReadTheGameAndDevice) {
  testing::TestEngine env;
  BuildSettings::Instance().LoadFromJson({{"App", {{"Version", "9.8.7"}}}});
  StatusUtil::InstallVersion.Set("1.0.1");
  NetworkUtil::SetReachabilityOverride(NetworkReachability::NotReachable);
  env.Clock().SetUtcOffset(8 * 3600);
  env.Clock().SetUtcMillis(int64_t(1700000000) * 1000);

  NetWorkParam::DeviceFacts facts = NetWorkParam::CurrentFacts();
  EXPECT_EQ(facts.appVersion, "9.8.7");
  EXPECT_EQ(facts.installversion, "1.0.1");
  EXPECT_EQ(facts.network, NetworkReachability::NotReachable);
  EXPECT_EQ(facts.time, 1700000000 - 28800);
  std::string language(LanguageService::Instance().SwitchLanguage());
  for (char& c : language) c = char(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(facts.language, language);
  EXPECT_EQ(facts.sysversion.find('/'), std::string::npos);
  EXPECT_FALSE(facts.device.empty());

  NetworkUtil::SetReachabilityOverride(std::nullopt);
  BuildSettings::Instance().LoadFromJson(nlohmann::json::object());
}

TEST(NetWorkParam, HeaderCarriesTheDeviceIds) {
  testing::TestEngine env;
  BuildSettings::Instance().LoadFromJson({{"App", {{"Version", "2.0"}}}});
  MobileService::Instance().SetDeviceToken("push-token");
  MobileService::Instance().GoogleAdId = "gaid";
  NetWorkParam::SetAttributionIds([] { return NetWorkParam::AttributionIds{"adid-1", "idfa-1"}; });
  auto header = NetWorkParam::Header();
  EXPECT_EQ(header["h-os"], "Android");
  EXPECT_EQ(header["h-client"], "Android/2.0");
  EXPECT_EQ(header["h-adjust-adid"], "adid-1");
  EXPECT_EQ(header["h-idfa"], "idfa-1");
  EXPECT_EQ(header["h-apple-push-token"], "push-token");
  EXPECT_EQ(header["h-gps-adid"], "gaid");
  EXPECT_EQ(header.size(), 8u);
  NetWorkParam::SetAttributionIds({});
  BuildSettings::Instance().LoadFromJson(nlohmann::json::object());
}

}  // namespace
}  // namespace orbix
