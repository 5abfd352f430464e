#include "shell/net/NetworkUtil.h"

#include "shell/net/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <vector>

#include "support/LogCapture.h"
#include "tests/shell/net/LocalHttpServer.h"

namespace orbix {
namespace {

using Clock = std::chrono::steady_clock;
using Answer = std::shared_ptr<NetworkUtil::ResponseData>;

struct ScoreAnswer : NetworkUtil::ResponseData {
  int score = 0;
};
void from_json(const nlohmann::json& json, ScoreAnswer& answer) {
  from_json(json, static_cast<NetworkUtil::ResponseData&>(answer));
  answer.score = json.value("score", 0);
}

// Waits for one callback; the answer, or a test failure after 10 s.
template <typename T>
struct Waiter {
  std::promise<std::shared_ptr<T>> promise;
  std::future<std::shared_ptr<T>> future = promise.get_future();
  std::function<void(std::shared_ptr<T>)> Callback() {
    return [this](std::shared_ptr<T> answer) { promise.set_value(std::move(answer)); };
  }
  std::shared_ptr<T> Get() {
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "no callback";
      return nullptr;
    }
    return future.get();
  }
};

class NetworkUtilTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetOutput(nullptr); }
  void TearDown() override {
    server.Stop();
    NetworkUtil::Shutdown();
    NetworkUtil::SetCaFile({});
    Log::SetOutput(stderr);
  }
  testing::LocalHttpServer server;
  testing::LogCapture log;
};

TEST_F(NetworkUtilTest, RetriesUntilAnAnswerSpacedByTheInterval) {
  struct Case {
    int retry;
    int failuresBeforeAnswer;
    int expectedAttempts;
    bool expectAnswer;
  };
  const Case cases[] = {{0, 5, 1, false}, {2, 2, 3, true}, {2, 5, 3, false}, {0, 0, 1, true}};
  std::mutex lock;
  int failures = 0;
  std::vector<Clock::time_point> hits;
  server.server.Get("/r", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard guard(lock);
    hits.push_back(Clock::now());
    if (int(hits.size()) <= failures)
      res.status = 503;
    else
      res.set_content(R"({"ret":200,"msg":"ok"})", "application/json");
  });
  server.Start();
  for (const Case& c : cases) {
    {
      std::lock_guard guard(lock);
      hits.clear();
      failures = c.failuresBeforeAnswer;
    }
    Waiter<NetworkUtil::ResponseData> waiter;
    NetworkUtil::NetworkConfig<NetworkUtil::ResponseData> config;
    config.Url = server.Url("/r");
    config.Retry = c.retry;
    config.RetryInterval = 0.1f;
    config.CallBack = waiter.Callback();
    NetworkUtil::SendGetRequest(config);
    Answer answer = waiter.Get();
    std::lock_guard guard(lock);
    EXPECT_EQ(int(hits.size()), c.expectedAttempts) << "retry " << c.retry;
    EXPECT_EQ(answer != nullptr, c.expectAnswer) << "retry " << c.retry;
    if (answer) {
      EXPECT_EQ(answer->ret, 200);
    }
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i] - hits[i - 1], std::chrono::milliseconds(95));
  }
}

TEST_F(NetworkUtilTest, ServerDownGivesNullAfterOneConnectFailure) {
  Waiter<NetworkUtil::ResponseData> waiter;
  NetworkUtil::SendGetRequest<NetworkUtil::ResponseData>(
      "http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/x", waiter.Callback());
  EXPECT_EQ(waiter.Get(), nullptr);
  EXPECT_EQ(log.Count("[NetworkUtil] Request Connect Failed:"), 1);
}

TEST_F(NetworkUtilTest, ErrorStatusWithJsonBodyIsNoAnswer) {
  server.server.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content(R"({"ret":500,"msg":"server error"})", "application/json");
  });
  server.Start();
  Waiter<NetworkUtil::ResponseData> waiter;
  NetworkUtil::SendPostRequest<NetworkUtil::ResponseData>(server.Url("/fail"), std::string("{}"), waiter.Callback());
  EXPECT_EQ(waiter.Get(), nullptr);
  EXPECT_GE(log.Find("[NetworkUtil] Request Failed:"), 0);
  EXPECT_LT(log.Find("[NetworkUtil] Result:"), 0) << "a failed status is never parsed";
}

TEST_F(NetworkUtilTest, TimeOutAbandonsASlowServer) {
  server.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    res.set_content(R"({"ret":200})", "application/json");
  });
  server.Start();
  Waiter<NetworkUtil::ResponseData> waiter;
  NetworkUtil::NetworkConfig<NetworkUtil::ResponseData> config;
  config.Url = server.Url("/slow");
  config.TimeOut = 1;
  config.CallBack = waiter.Callback();
  auto start = Clock::now();
  NetworkUtil::SendGetRequest(config);
  EXPECT_EQ(waiter.Get(), nullptr);
  auto took = Clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(900));
  EXPECT_LT(took, std::chrono::milliseconds(1500));
  EXPECT_GE(log.Find("[NetworkUtil] Request Connect Failed:"), 0);
}

TEST_F(NetworkUtilTest, PostBodiesByParameterType) {
  std::mutex lock;
  std::string contentType, body, extra, accept;
  server.server.Post("/p", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard guard(lock);
    contentType = req.get_header_value("Content-Type");
    extra = req.get_header_value("X-Extra");
    accept = req.get_header_value("Accept");
    body = req.body;
    res.set_content(R"({"ret":200,"msg":"fine","score":7})", "application/json");
  });
  server.Start();

  // A dictionary goes out as JSON, with the extra headers, and a derived answer type
  // reads its own fields.
  Waiter<ScoreAnswer> dict;
  NetworkUtil::SendPostRequest<ScoreAnswer>(server.Url("/p"), nlohmann::json{{"b", 7}, {"a", "q"}},
                                            {{"X-Extra", "yes"}}, dict.Callback());
  auto answer = dict.Get();
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->ret, 200);
  EXPECT_EQ(answer->msg, "fine");
  EXPECT_EQ(answer->score, 7);
  {
    std::lock_guard guard(lock);
    EXPECT_EQ(contentType.substr(0, 16), "application/json");
    EXPECT_EQ(nlohmann::json::parse(body), (nlohmann::json{{"a", "q"}, {"b", 7}}));
    EXPECT_EQ(extra, "yes");
    EXPECT_EQ(accept, "") << "the default Accept header is cleared";
  }

  // Ready content keeps its own media type.
  Waiter<NetworkUtil::ResponseData> form;
  NetworkUtil::SendPostRequest<NetworkUtil::ResponseData>(
      server.Url("/p"), NetworkUtil::HttpContent{"a=1&b=2", "application/x-www-form-urlencoded"}, form.Callback());
  ASSERT_NE(form.Get(), nullptr);
  {
    std::lock_guard guard(lock);
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(body, "a=1&b=2");
  }
}

TEST_F(NetworkUtilTest, InvalidParamSendsNothingAndNeverCallsBack) {
  int hits = 0;
  server.server.Post("/p", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.set_content("{}", "application/json");
  });
  server.Start();
  bool called = false;
  NetworkUtil::SendPostRequest<NetworkUtil::ResponseData>(server.Url("/p"), nlohmann::json::array({1, 2}),
                                                          [&](Answer) { called = true; });
  NetworkUtil::SendPostRequest<NetworkUtil::ResponseData>(server.Url("/p"), {}, [&](Answer) { called = true; });
  NetworkUtil::Shutdown();  // would run any queued exchange to its end
  EXPECT_FALSE(called);
  EXPECT_EQ(hits, 0);
  EXPECT_GE(log.Find("[NetworkUtil] Invalid Param Type: array"), 0);
  EXPECT_GE(log.Find("[NetworkUtil] Invalid Param Type: null"), 0);
}

TEST_F(NetworkUtilTest, UnreadableOrMistypedJsonIsNoAnswer) {
  server.server.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
  server.server.Get("/typed", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"ret":"two hundred"})", "application/json");
  });
  server.Start();
  for (const char* path : {"/text", "/typed"}) {
    Waiter<NetworkUtil::ResponseData> waiter;
    NetworkUtil::SendGetRequest<NetworkUtil::ResponseData>(server.Url(path), waiter.Callback());
    EXPECT_EQ(waiter.Get(), nullptr) << path;
  }
}

TEST_F(NetworkUtilTest, ImageRequestDeliversTheBodyWhateverTheStatus) {
  server.server.Get("/img", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("missing", "text/plain");
  });
  server.Start();
  std::promise<std::optional<NetworkUtil::Bytes>> got;
  NetworkUtil::SendGetImageRequest(server.Url("/img"), [&](std::optional<NetworkUtil::Bytes> bytes) { got.set_value(bytes); });
  auto future = got.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  auto bytes = future.get();
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "missing");
  EXPECT_GE(log.Find("[NetworkUtil] Download Size:7"), 0);

  std::promise<std::optional<NetworkUtil::Bytes>> down;
  NetworkUtil::SendGetImageRequest("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/i",
                                   [&](std::optional<NetworkUtil::Bytes> b) { down.set_value(b); });
  auto downFuture = down.get_future();
  ASSERT_EQ(downFuture.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_FALSE(downFuture.get());
}

TEST_F(NetworkUtilTest, CallbacksRunOnAWorkerThread) {
  server.server.Get("/t", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
  server.Start();
  std::promise<std::thread::id> where;
  NetworkUtil::SendGetRequest<NetworkUtil::ResponseData>(server.Url("/t"), [&](Answer) { where.set_value(std::this_thread::get_id()); });
  auto future = where.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_NE(future.get(), std::this_thread::get_id());
}

// [SECTION] TLS

class NetworkUtilTlsTest : public NetworkUtilTest {
 protected:
  void SetUp() override {
    NetworkUtilTest::SetUp();
    dir = std::filesystem::temp_directory_path() / ("orbix-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    NetworkUtilTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(NetworkUtilTlsTest, AcceptsOnlyAServerTheTrustStoreVouchesFor) {
  testing::TestCertificates trusted(dir, "trusted");
  testing::TestCertificates stranger(dir, "stranger");
  ASSERT_TRUE(trusted.Ok() && stranger.Ok());
  testing::BasicLocalServer<httplib::SSLServer> tls(trusted.server.get(), trusted.serverKey.get());
  ASSERT_TRUE(tls.server.is_valid());
  tls.server.Get("/s", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"ret":200})", "application/json");
  });
  tls.Start();

  struct Case {
    std::string caFile;
    std::string host;
    bool accepted;
  };
  const Case cases[] = {
      {trusted.caFile, "127.0.0.1", true},
      {stranger.caFile, "127.0.0.1", false},  // signed by a CA the store does not hold
      {"", "127.0.0.1", false},               // the system store knows no test CA
      {trusted.caFile, "localhost", true},
  };
  for (const Case& c : cases) {
    NetworkUtil::SetCaFile(c.caFile);
    Waiter<NetworkUtil::ResponseData> waiter;
    NetworkUtil::SendGetRequest<NetworkUtil::ResponseData>(
        "https://" + c.host + ":" + std::to_string(tls.port) + "/s", waiter.Callback());
    auto answer = waiter.Get();
    EXPECT_EQ(answer != nullptr, c.accepted) << c.caFile << " " << c.host;
  }
}

TEST_F(NetworkUtilTlsTest, CertificateHandlerAppliesTheSameChainAndHostChecks) {
  testing::TestCertificates trusted(dir, "trusted");
  testing::TestCertificates stranger(dir, "stranger");
  ASSERT_TRUE(trusted.Ok() && stranger.Ok());
  unsigned char* der = nullptr;
  int length = i2d_X509(trusted.server.get(), &der);
  ASSERT_GT(length, 0);
  std::vector<uint8_t> certificate(der, der + length);
  OPENSSL_free(der);

  struct Case {
    std::string caFile;
    std::string host;
    bool accepted;
  };
  const Case cases[] = {
      {trusted.caFile, "127.0.0.1", true},   {trusted.caFile, "localhost", true},
      {trusted.caFile, "example.com", false}, {trusted.caFile, "127.0.0.2", false},
      {stranger.caFile, "127.0.0.1", false},  {"", "127.0.0.1", false},
  };
  for (const Case& c : cases) {
    NetworkUtil::SetCaFile(c.caFile);
    AcceptAllCertificatesSignedWithASpecificKeyPublicKey handler(c.host);
    EXPECT_EQ(handler.ValidateCertificate(certificate), c.accepted) << c.caFile << " " << c.host;
  }
  NetworkUtil::SetCaFile(trusted.caFile);
  const std::vector<uint8_t> junk = {0x30, 0x03, 0x02, 0x01, 0x00};
  EXPECT_FALSE(AcceptAllCertificatesSignedWithASpecificKeyPublicKey("127.0.0.1").ValidateCertificate(junk));
}

}  // namespace
}  // namespace orbix

namespace orbix {
namespace {

TEST(NetworkUtilAnswerTest, ARetCodeOutsideIntIsNoAnswer) {
  EXPECT_EQ(NetworkUtil::ParseAnswer<NetworkUtil::ResponseData>(R"({"ret":-4e42,"msg":"x"})"), nullptr);
  EXPECT_EQ(NetworkUtil::ParseAnswer<NetworkUtil::ResponseData>(R"({"ret":2.5})"), nullptr);
  auto ok = NetworkUtil::ParseAnswer<NetworkUtil::ResponseData>(R"({"ret":200,"msg":"ok"})");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->ret, 200);
}

}  // namespace
}  // namespace orbix
