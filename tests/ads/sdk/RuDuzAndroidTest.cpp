/*
 * Drives the Android ad bridge through a registered native handler, so an operation can be read
 * back as a recorded call and a query gets whatever answer the test has set. The first test fixes
 * method names and argument text, the second how answers are parsed, the third what is logged for
 * an out-of-range value. A last, independent test fixes the accepted ad unit id forms. Recorded
 * calls pile up in a process-wide bridge, so the loops clear them before making the next one.
 */
#include "ads/sdk/RuDuzAndroid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/sdk/AdConfig.h"
#include "ads/sdk/KaLogger.h"
#include "ads/sdk/RuDuzOrbixEditor.h"
#include "engine/core/NativeBridge.h"
#include "engine/log/Log.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class RuDuzAndroidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler reads the member when it is called, not when it is registered, so a test changes
    // the next reply simply by assigning to answer.
    NativeBridge::Instance().Register(std::string(RuDuzAndroid::PluginClass), [this](const NativeCall&) {
      return answer;
    });
  }
  // Expects exactly one recorded call, so clear the list first when calling this in a loop. With
  // no call it returns a blank record, because back() on an empty vector is undefined and the
  // expectation above does not stop the test.
  NativeCall Only() {
    const auto& calls = NativeBridge::Instance().Calls();
    EXPECT_EQ(calls.size(), 1u);
    return calls.empty() ? NativeCall{} : calls.back();
  }

  // Declared first, so it is constructed before the bridge and destroyed after it.
  testing::TestEngine env;
  NativeAnswer answer;
  RuDuzAndroid bridge;
};

TEST_F(RuDuzAndroidTest, EachOperationIsOneCallRecordInThePluginsOrder) {
  using Args = std::vector<std::string>;
  struct Row {
    std::function<void(RuDuzAndroid&)> call;
    std::string method;
    Args args;
  };
  // Arguments travel as text: a missing placement becomes "null", a bool "true" or "false", and an
  // enum its number. Position 9 lies outside the known range and is sent as 0.
  // ReportShowAdLimitedByClient takes the reason before the placement but sends the placement
  // first, so its row catches a swap.
  const std::vector<Row> rows{
      {[](RuDuzAndroid& b) { b.LoadInterstitial("i1", std::nullopt); }, "loadInterstitial", {"i1", "null"}},
      {[](RuDuzAndroid& b) { b.ShowRv("r1", std::string("Gift")); }, "showRv", {"r1", "Gift"}},
      {[](RuDuzAndroid& b) { b.LoadBanner("b1", AdPosition::TopRight, std::nullopt); }, "loadBanner", {"b1", "8", "null"}},
      {[](RuDuzAndroid& b) { b.LoadMRec("m1", static_cast<AdPosition>(9), std::nullopt); }, "loadMRec", {"m1", "0", "null"}},
      {[](RuDuzAndroid& b) { b.ReportShowAdLimitedByClient("i1", "Ad Not Ready", std::string("LevelFail")); },
       "reportShowAdLimitedByClient",
       {"i1", "LevelFail", "Ad Not Ready"}},
      {[](RuDuzAndroid& b) { b.SwitchMediation(Mediation::Admob); }, "switchMediationPlatform", {"1"}},
      {[](RuDuzAndroid& b) { b.SetHasUserConsent(true); }, "setHasUserConsent", {"true"}},
      {[](RuDuzAndroid& b) { b.SetTopValues(0.4, 0.3, 0.2, 0.1, 0.08, 0.05); },
       "setTopValues",
       {"0.4", "0.3", "0.2", "0.1", "0.08", "0.05"}},
      {[](RuDuzAndroid& b) { b.SetDeepUserLevel(400); }, "setDepthUserLevel", {"400"}},
      {[](RuDuzAndroid& b) { b.SetInterstitialReloadAfterFailed("i1", false); }, "setInterstitialReloadAfterFailed",
       {"i1", "false"}},
      {[](RuDuzAndroid& b) { b.GetFrequencyOfEvent(CountedEvent::Top30); }, "getFrequencyOfEvent", {"3"}},
      {[](RuDuzAndroid& b) { b.SetGameLevel(12); }, "setGameLevel", {"12"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.method);
    NativeBridge::Instance().ClearCalls();
    row.call(bridge);
    const NativeCall call = Only();
    EXPECT_EQ(call.className, RuDuzAndroid::PluginClass);
    EXPECT_EQ(call.method, row.method);
    EXPECT_EQ(call.args, row.args);
  }
}

TEST_F(RuDuzAndroidTest, AnswersAreReadWithSafeDefaults) {
  answer = std::string("1");
  EXPECT_EQ(bridge.GetMediation(), Mediation::Admob);
  // Only "1" selects Admob. Other numbers, unreadable text and an empty answer fall back to Max.
  for (const char* code : {"0", "2", "-1", "x", ""}) {
    answer = std::string(code);
    EXPECT_EQ(bridge.GetMediation(), Mediation::Max) << code;
  }
  // An unreadable answer gives -1 for a count, which cannot be mistaken for a real zero, and false
  // for a readiness query.
  answer = std::string("junk");
  EXPECT_EQ(bridge.GetFrequencyOfEvent(CountedEvent::Top10), -1);
  EXPECT_FALSE(bridge.IsRvReady("r1"));
  answer = std::string("true");
  EXPECT_TRUE(bridge.IsRvReady("r1"));

  // The handler would still answer "true" here, yet the editor variant reports not ready and -1,
  // so its results do not come from that answer.
  RuDuzOrbixEditor editor;
  EXPECT_EQ(editor.GetSdkVersion(), "orbix_editor_placehodler");
  EXPECT_EQ(editor.GetFrequencyOfEvent(CountedEvent::Top10), -1);
  EXPECT_EQ(editor.GetMediation(), Mediation::Max);
  EXPECT_FALSE(editor.IsInterstitialReady("i1"));
}

TEST_F(RuDuzAndroidTest, KeywordTypesOutsideTheFlagsAreLoggedButStillSent) {
  std::vector<std::string> lines;
  const uint64_t id = Log::AddListener([&lines](LogType, std::string_view line) { lines.emplace_back(line); });
  // The flag is static and would stay on for later tests, so it is cleared again at the end.
  KaLogger::LogEnabled = true;
  // Both limits are inclusive: 0 and 15 stay silent, while their neighbours -1 and 16 are logged.
  // The call goes out with the unchanged number in all four cases.
  for (int types : {-1, 0, 15, 16}) {
    lines.clear();
    NativeBridge::Instance().ClearCalls();
    bridge.SetAllowedKeywordType(types);
    EXPECT_EQ(Only().args, std::vector<std::string>{std::to_string(types)});
    const bool logged = !lines.empty() && lines.back() == "Debug [KA_AD_SDK] Types must be include in [0,15]";
    EXPECT_EQ(logged, types < 0 || types > 15) << types;
  }
  KaLogger::LogEnabled = false;
  // The listener holds a reference to the local vector, so it must be removed before the test
  // returns.
  Log::RemoveListener(id);
}

TEST(AdConfigTest, UnitIdFormsOfBothNetworks) {
  // The accepted Max id has sixteen lower-case hex digits; upper case or fifteen digits fail. The
  // Admob form needs its prefix, sixteen digits, a slash and ten digits, so the id ending in nine
  // digits is refused.
  EXPECT_TRUE(AdConfig::IsValidUnitId(Mediation::Max, "0123456789abcdef"));
  EXPECT_FALSE(AdConfig::IsValidUnitId(Mediation::Max, "0123456789ABCDEF"));
  EXPECT_FALSE(AdConfig::IsValidUnitId(Mediation::Max, "0123456789abcde"));
  EXPECT_TRUE(AdConfig::IsValidUnitId(Mediation::Admob, "ca-app-pub-1234567890123456/1234567890"));
  EXPECT_FALSE(AdConfig::IsValidUnitId(Mediation::Admob, "ca-app-pub-1234567890123456/123456789"));
  EXPECT_FALSE(AdConfig::IsValidUnitId(Mediation::Admob, "1234567890123456/1234567890"));
}

}  // namespace
}  // namespace orbix
