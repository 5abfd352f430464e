/*
 * Follows an attribution result from its arrival to the form post that reports it, using a small
 * HTTP server on the local machine. The settings supply both the server address and the result, so
 * they must be loaded before InitSDK. The result and the reply are handled in later frames, so the
 * tests run frames until the server or the log shows progress. The last test checks the form
 * encoding alone, without a server.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <condition_variable>
#include <mutex>

#include "ads/services/AnalyticService.h"
#include "ads/services/FirebaseUtil.h"
#include "ads/services/ServicesFixture.h"
#include "shell/net/NetworkUtil.h"
#include "shell/platform/MobileService.h"
#include "support/LogCapture.h"

namespace orbix {
namespace {

// The attribution-log endpoint: keeps each request and answers with `ret`.
class AttributionLogServer {
 public:
  explicit AttributionLogServer(int ret) {
    _server.Post("/packageLog/Instanceallreferrer.php", [this, ret](const httplib::Request& req, httplib::Response& res) {
      {
        // The handler runs on a server thread while the test thread reads the list, so both sides
        // take the lock. The inner block releases it before the notification, so a woken reader
        // need not wait for it.
        std::lock_guard lock(_mutex);
        _requests.push_back(req);
      }
      _arrived.notify_all();
      res.set_content(nlohmann::json{{"ret", ret}, {"msg", "ok"}}.dump(), "application/json");
    });
    // Binding comes before the thread starts, so the port is already known when a test asks for
    // Root().
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
  }
  ~AttributionLogServer() {
    // Stopping makes the listen call return; joining first would wait forever. The thread must be
    // joined before its object is destroyed, or the program is terminated.
    _server.stop();
    _thread.join();
  }
  size_t Count() {
    std::lock_guard lock(_mutex);
    return _requests.size();
  }
  std::string Root() const { return "http://127.0.0.1:" + std::to_string(_port); }
  // The first request, waiting up to 5 s for it.
  std::optional<httplib::Request> First() {
    std::unique_lock lock(_mutex);
    // The predicate covers a request that arrived before the wait began, as well as spurious
    // wake-ups. On a timeout the caller gets no value.
    if (!_arrived.wait_for(lock, std::chrono::seconds(5), [this] { return !_requests.empty(); })) return std::nullopt;
    return _requests.front();
  }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  std::mutex _mutex;
  std::condition_variable _arrived;
  std::vector<httplib::Request> _requests;
};

class AttributionPostTest : public testing::ServicesFixture {
 protected:
  void TearDown() override {
    NetworkUtil::Shutdown();
    ServicesFixture::TearDown();
  }
  // The result is stored as JSON text inside a setting, hence the dump. The package name contains
  // a space, an ampersand and an equals sign, so a missing form encoding would split or change the
  // field.
  void Configure(const std::string& root, nlohmann::json attribution) {
    BuildSettings::Instance().LoadFromJson({{"Url", {{"AttributionLog", root}}},
                                            {"App", {{"PackageName", "com.orbix test&x=1"}}},
                                            {"Services", {{"Attribution", attribution.dump()}}}});
  }
};

TEST_F(AttributionPostTest, ResultWithOneFieldPostsAReferrerWithOneMember) {
  AttributionLogServer server(200);
  Configure(server.Root(), {{"network", "Organic"}});
  testing::LogCapture log;
  AnalyticService::Instance().InitSDK(false);
  // The stand-in hands over its result in a later frame, as the service would.
  ASSERT_TRUE(Pump([&] { return server.Count() > 0; }));
  std::optional<httplib::Request> request = server.First();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->get_header_value("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(request->get_param_value("packagename"), "com.orbix test&x=1");
  const std::string referrer = request->get_param_value("referrer");
  const std::string prefix = MobileService::Instance().UUID() + "_";
  // This tests that the text starts with the prefix, and it stops the test before the substr below
  // could cut at the wrong place.
  ASSERT_EQ(referrer.rfind(prefix, 0), 0u) << referrer;
  const nlohmann::json map = nlohmann::json::parse(referrer.substr(prefix.size()));
  // Fields absent from the result are left out and not sent as empty members.
  EXPECT_EQ(map, (nlohmann::json{{"network", "Organic"}}));
  // The server has the request before the client has handled the reply, so more frames are needed
  // for the log line.
  EXPECT_TRUE(Pump([&] { return log.Count("Attribution Request Succeed") == 1; }));
}

TEST_F(AttributionPostTest, ReferrerKeepsTheFieldOrderOfTheResult) {
  // The number goes into the ret field of the reply body; the HTTP status itself stays a success.
  AttributionLogServer server(500);
  Configure(server.Root(), {{"adid", "A1"}, {"campaign", "spring"}, {"trackerName", "T"}, {"unknown", "x"}});
  testing::LogCapture log;
  AnalyticService::Instance().InitSDK(false);
  ASSERT_TRUE(Pump([&] { return server.Count() > 0; }));
  std::optional<httplib::Request> request = server.First();
  ASSERT_TRUE(request);
  const std::string referrer = request->get_param_value("referrer");
  // Compared as text because parsing would lose the order. The settings hold the keys sorted, with
  // adid first, yet the referrer starts with trackerName, so the order comes from the result's own
  // fields. The unknown key is dropped.
  EXPECT_EQ(referrer.substr(referrer.find('_') + 1), R"({"trackerName":"T","campaign":"spring","adid":"A1"})");
  EXPECT_TRUE(Pump([&] { return log.Count("Attribution Request Failed") == 1; })) << "ret 500 is a refusal";
}

TEST_F(AttributionPostTest, ResultIsDeliveredOncePerDataFolderAndAFailedPostOnlyLogs) {
  // Nothing listens on this port.
  Configure("http://127.0.0.1:1", {{"network", "Organic"}});
  testing::LogCapture log;
  AnalyticService::Instance().InitSDK(false);
  EXPECT_TRUE(Pump([&] { return log.Count("Attribution Request send Failed") == 1; }));

  engine.Relaunch();
  TemplateService::Instance().Init(_templates.Res());
  Loom::Initialize();
  AnalyticService::Instance().InitSDK(false);
  // Half a second of frames gives a repeated result time to show up. The log capture spans both
  // launches, so a count of one means that the second launch delivered nothing, even though the
  // first post had failed.
  engine.Run(0.5f);
  EXPECT_EQ(log.Count("Attribution Changed"), 1);
}

TEST(AttributionPostBody, EncodesBothFieldsForAForm) {
  const std::string body = AnalyticService::AttributionPostBody("a b", "u_{\"k\":\"v&w=1+2\"}");
  httplib::Params params;
  // Decoding with the HTTP library's own parser proves the round trip. A plus sign left unencoded
  // would come back as a space and fail the comparison below.
  httplib::detail::parse_query_text(body, params);
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params.find("packagename")->second, "a b");
  EXPECT_EQ(params.find("referrer")->second, "u_{\"k\":\"v&w=1+2\"}");
  // The search starts after "referrer=", which is nine characters long. No raw separator, brace,
  // quote or space may remain in the value, since an ampersand there would begin a new field.
  EXPECT_EQ(body.find_first_of(" {}\"&=", body.find("referrer=") + 9), std::string::npos) << body;
}

}  // namespace
}  // namespace orbix
