/*
 * Sends JSON text to the receiver object in the scene, as the native plugin would, and checks
 * which event is raised and with what field values. The fixture subscribes to four events and
 * turns each one into a line of text, so a delivery can be compared with a plain list. The later
 * tests exercise the layers below: the JSON reader that turns text into a dictionary, then the
 * field readers and enum codes built on it. The events are static, so subscriptions must be
 * dropped after each test.
 */
#include "ads/sdk/RuDuzCallbacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/sdk/Extensions.h"
#include "ads/sdk/RuDuzBase.h"
#include "ads/sdk/RuDuzUtils.h"
#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class RuDuzCallbacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must run before any delivery: it provides the scene object that SendMessage looks up by
    // name.
    RuDuzBase::InitCallbacks();
    using C = RuDuzCallbacks;
    C::Rv::OnRvAdRewardedCallback.Subscribe(this, [this](const std::string& id, const std::string& label, int32_t amount) {
      seen.push_back("rewarded " + id + " " + label + " " + std::to_string(amount));
    });
    C::Interstitial::OnInterstitialAdLoadFailedCallback.Subscribe(
        this, [this](const std::string& id, const std::optional<std::string>& error) {
          seen.push_back("failed " + id + " " + (error ? *error : std::string("<null>")));
        });
    C::Banner::OnBannerLoadedCallback.Subscribe(this, [this](const std::string& id) { seen.push_back("banner " + id); });
    C::OnSdkInitializedCallback.Subscribe(this, [this] { seen.push_back("init"); });
  }
  // The handlers capture this fixture, while the events outlive it. Without this call a later
  // message would run a handler on a destroyed object.
  void TearDown() override { RuDuzCallbacks::UnsubscribeAll(this); }

  // Clears what earlier deliveries left, so the returned copy holds just the events of this
  // message. SendMessage must succeed even for broken text, since it reports that the receiver was
  // found and not that the text could be read.
  std::vector<std::string> Deliver(const std::string& text) {
    seen.clear();
    EXPECT_TRUE(env.Get().GetScene().SendMessage(RuDuzCallbacks::ObjectName, RuDuzCallbacks::MessageName, text));
    return seen;
  }

  testing::TestEngine env;
  std::vector<std::string> seen;
};

TEST_F(RuDuzCallbacksTest, MessagesRaiseTheirEventWithTheFieldsRead) {
  struct Row {
    std::string message;
    std::vector<std::string> expected;
  };
  // A reward amount that is absent, fractional, text or beyond 32 bits (9999999999 is above
  // 2147483647) is read as -1, and the event is still raised. A null error and an absent one both
  // arrive as no value. The type must match exactly, so "OnBannerLoaded" without its ending raises
  // nothing, and neither does text that is not a complete JSON object.
  const std::vector<Row> rows{
      {R"({"type":"OnSdkInitializedCallback"})", {"init"}},
      {R"({"type":"OnBannerLoadedCallback","ad_id":"b1"})", {"banner b1"}},
      {R"({"type":"OnRvRewardedCallback","ad_id":"r","reward_label":"coins","reward_amount":7})", {"rewarded r coins 7"}},
      {R"({"type":"OnRvRewardedCallback","ad_id":"r","reward_label":"coins"})", {"rewarded r coins -1"}},
      {R"({"type":"OnRvRewardedCallback","ad_id":"r","reward_label":"coins","reward_amount":2.5})", {"rewarded r coins -1"}},
      {R"({"type":"OnRvRewardedCallback","ad_id":"r","reward_label":"coins","reward_amount":"lots"})", {"rewarded r coins -1"}},
      {R"({"type":"OnRvRewardedCallback","ad_id":"r","reward_label":"coins","reward_amount":9999999999})", {"rewarded r coins -1"}},
      {R"({"type":"OnInterstitialLoadFailedCallback","ad_id":"i","error":null})", {"failed i <null>"}},
      {R"({"type":"OnInterstitialLoadFailedCallback","ad_id":"i"})", {"failed i <null>"}},
      {R"({"type":"OnInterstitialLoadFailedCallback","ad_id":"i","error":"No Fill"})", {"failed i No Fill"}},
      {R"({"type":"OnAdEventCallback","ad_event_key":"k","ad_event_params":{"a":1}})", {}},
      {R"({"type":"OnBannerLoaded","ad_id":"b1"})", {}},
      {R"({"ad_id":"b1"})", {}},
      {R"(["OnSdkInitializedCallback"])", {}},
      {R"({"type":"OnSdkInitializedCallback")", {}},
      {"", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    EXPECT_EQ(Deliver(row.message), row.expected);
  }
}

TEST_F(RuDuzCallbacksTest, EventWithoutSubscribersIsSkipped) {
  RuDuzCallbacks::UnsubscribeAll(this);
  EXPECT_FALSE(RuDuzCallbacks::Banner::OnBannerLoadedCallback.HasSubscribers());
  // The message is still accepted by the receiver; raising an event that nobody listens to is
  // simply a no-op.
  EXPECT_TRUE(Deliver(R"({"type":"OnBannerLoadedCallback","ad_id":"b1"})").empty());
}

TEST_F(RuDuzCallbacksTest, OneReceiverPerEngineRun) {
  // SetUp has already made the first call, so this is the second, and it must not add another
  // receiver. Two of them under one name would make delivery by name ambiguous.
  RuDuzBase::InitCallbacks();
  int receivers = 0;
  for (SceneObject* root : env.Get().GetScene().Roots())
    if (!root->IsDestroyed() && root->Name() == RuDuzCallbacks::ObjectName) ++receivers;
  EXPECT_EQ(receivers, 1);
  ASSERT_NE(RuDuzCallbacks::Instance(), nullptr);
}

TEST(RuDuzUtilsTest, Json2DictReadsObjectsOnly) {
  // A null pointer counts as an empty dictionary, whereas unreadable text below gives no
  // dictionary at all. The cast picks the overload that takes a pointer to a string.
  EXPECT_EQ(RuDuzUtils::Json2Dict(static_cast<const std::string*>(nullptr))->size(), 0u) << "null text: empty";
  // Besides non-objects and cut-off text, this refuses a missing value, characters after the
  // closing brace, a number with a leading zero and single quotes.
  for (const char* text : {"", "[]", "1", "\"x\"", "{", "{\"a\":}", "{\"a\":1}x", "{\"a\":01}", "{'a':1}"})
    EXPECT_FALSE(RuDuzUtils::Json2Dict(std::string_view(text))) << text;

  auto dict = RuDuzUtils::Json2Dict(std::string_view(
      R"({"i":-42,"d":1.5,"e":2e3,"big":12345678901234567890,"s":"a\"\\\n\u00e9\ud83d\ude00","t":true,"n":null,"l":[1,"x"],"o":{"k":"v"}})"));
  ASSERT_TRUE(dict);
  const RuDuzDict& d = *dict;
  EXPECT_EQ(d.at("i").GetType(), RuDuzValue::Type::Integer);
  EXPECT_EQ(d.at("i").AsInteger(), -42);
  EXPECT_EQ(d.at("d").GetType(), RuDuzValue::Type::Double);
  EXPECT_EQ(d.at("e").GetType(), RuDuzValue::Type::Double) << "an exponent makes a double";
  EXPECT_DOUBLE_EQ(d.at("e").AsDouble(), 2000.0);
  // The number would fit an unsigned 64-bit integer but exceeds the signed maximum
  // 9223372036854775807, so it is kept as a double, with some precision lost.
  EXPECT_EQ(d.at("big").GetType(), RuDuzValue::Type::Double) << "too large for 64 bits";
  EXPECT_EQ(d.at("s").AsString(), "a\"\\\n\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_TRUE(d.at("t").AsBool());
  EXPECT_TRUE(d.at("n").IsNull());
  EXPECT_EQ(d.at("l").AsList().size(), 2u);
  EXPECT_EQ(d.at("o").AsDict().at("k").AsString(), "v");
  EXPECT_EQ(d.at("l").ToString(), "[1,\"x\"]");
}

TEST(RuDuzUtilsTest, DeepNestingIsRefusedNotOverflowed) {
  // One nesting level per bracket would exhaust the stack of a recursive reader. The depth limit
  // is inclusive: exactly kMaxDepth levels still parse.
  std::string deep(100000, '[');
  EXPECT_FALSE(RuDuzUtils::Parse(deep));
  std::string ok = std::string(RuDuzUtils::kMaxDepth, '[') + std::string(RuDuzUtils::kMaxDepth, ']');
  EXPECT_TRUE(RuDuzUtils::Parse(ok));
}

TEST(ExtensionsTest, FieldReadersAndCodes) {
  auto dict = *RuDuzUtils::Json2Dict(std::string_view(R"({"ad_event_key":null,"ad_event_params":[1],"ad_id":5})"));
  // A null key reads as no value, while the absent type below reads as empty text.
  EXPECT_FALSE(Extensions::GetADEventKey(dict));
  EXPECT_TRUE(Extensions::GetADEventParams(dict).empty()) << "not an object: an empty dictionary";
  EXPECT_EQ(Extensions::GetAdId(dict), "5") << "the value's text";
  EXPECT_EQ(Extensions::GetType(dict), "");

  // Codes 0 to 8 pass through; -1 and 9 lie just outside and become 0, which cannot be told apart
  // from a genuine 0.
  const std::vector<std::pair<int, int>> positions{{-1, 0}, {0, 0}, {1, 1}, {8, 8}, {9, 0}};
  for (auto [value, code] : positions) EXPECT_EQ(Extensions::ToInt(static_cast<AdPosition>(value)), code) << value;
  for (int code : {0, 2, -1, 7}) EXPECT_EQ(Extensions::ToMediation(code), Mediation::Max) << code;
  EXPECT_EQ(Extensions::ToMediation(1), Mediation::Admob);
  EXPECT_EQ(Extensions::ToInt(CountedEvent::Top10), 1);
  EXPECT_EQ(Extensions::ToInt(CountedEvent::Top60), 6);
  // The code is not the enumerator's raw value: Top60 gives 6, but the raw value 6 is no known
  // event and gives -1.
  EXPECT_EQ(Extensions::ToInt(static_cast<CountedEvent>(6)), -1);
}

}  // namespace
}  // namespace orbix
