#include "shell/net/NetworkUtil.h"

#include "engine/core/JsonNumber.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "shell/platform/BuildSettings.h"
#include "shell/platform/VantLog.h"
#include "shell/platform/WorkerPool.h"

namespace orbix {
namespace {

// [SECTION] Shared state

constexpr int kWorkerThreads = 8;
// Answers are logged; a long body is cut so one answer cannot flood the console.
constexpr size_t kMaxLoggedBody = 2048;

struct ClientState {
  std::mutex lock;
  std::condition_variable wake;  // retry waits
  std::unique_ptr<WorkerPool> pool;
  std::string caFile;
  bool stopping = false;
  std::optional<NetworkReachability> reachabilityOverride;
};

ClientState& State() {
  static ClientState state;
  return state;
}

std::atomic<int> gPending{0};
std::atomic<bool> gAbort{false};

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool Post(std::function<void()> job) {
  ClientState& state = State();
  std::lock_guard guard(state.lock);
  if (!state.pool) state.pool = std::make_unique<WorkerPool>(kWorkerThreads);
  return state.pool->Post(std::move(job));
}

std::string ConfiguredCaFile() {
  {
    ClientState& state = State();
    std::lock_guard guard(state.lock);
    if (!state.caFile.empty()) return state.caFile;
  }
  return BuildSettings::Instance().GetString("Net.CaFile");
}

std::string Clip(std::string_view text) {
  if (text.size() <= kMaxLoggedBody) return std::string(text);
  return std::string(text.substr(0, kMaxLoggedBody)) + "...";
}

// [SECTION] curl handle

struct Sink {
  std::string* text = nullptr;
  std::FILE* file = nullptr;
  size_t limit = 0;
  size_t received = 0;
  bool overLimit = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t bytes = size * count;
  if (sink->received + bytes > sink->limit) {
    sink->overLimit = true;
    return 0;  // makes curl stop with a write error
  }
  sink->received += bytes;
  if (sink->file) return std::fwrite(data, 1, bytes, sink->file) == bytes ? bytes : 0;
  sink->text->append(data, bytes);
  return bytes;
}

struct Progress {
  NetworkUtil::Download* download = nullptr;
};

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  if (gAbort.load()) return 1;
  auto* progress = static_cast<Progress*>(user);
  if (progress->download && total > 0) progress->download->progress = float(double(now) / double(total));
  return 0;
}

struct Handle {
  CURL* curl = nullptr;
  curl_slist* headers = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  Progress progress;
  ~Handle() {
    curl_slist_free_all(headers);
    if (curl) curl_easy_cleanup(curl);
  }
};

// The certificate policy and limits every request of this client shares.
bool Prepare(Handle& handle, const std::string& url, int timeOutSec, const std::string& caFile) {
  GlobalInit();
  handle.curl = curl_easy_init();
  if (!handle.curl) return false;
  CURL* c = handle.curl;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, handle.error);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
  long timeout = long(timeOutSec > 0 ? timeOutSec : 1);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, timeout);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeout);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &handle.progress);
  return true;
}

std::string ErrorText(const Handle& handle, CURLcode code) {
  return handle.error[0] ? std::string(handle.error) : std::string(curl_easy_strerror(code));
}

// Reaching the server failed (or it never answered in time), as opposed to a bad exchange.
bool IsConnectFailure(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_ABORTED_BY_CALLBACK:
      return true;
    default:
      return false;
  }
}

// Waits between attempts; false when the client is shutting down.
bool WaitRetry(float seconds) {
  if (seconds <= 0) return !gAbort.load();
  ClientState& state = State();
  std::unique_lock guard(state.lock);
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  state.wake.wait_until(guard, until, [&] { return state.stopping; });
  return !state.stopping;
}

}  // namespace

// [SECTION] Answers

void from_json(const nlohmann::json& json, NetworkUtil::ResponseData& data) {
  if (auto it = json.find("ret"); it != json.end() && !it->is_null()) GetJsonNumber(*it, data.ret);
  if (auto it = json.find("msg"); it != json.end() && !it->is_null()) data.msg = it->get<std::string>();
}

void NetworkUtil::LogParseFailure(std::string_view type, std::string_view what) {
  VantLog::StaticError("", "[NetworkUtil] Request Failed:{0}", fmt::format("answer is not a {}: {}", type, what));
}

void NetworkUtil::LogResult(const ResponseData& answer) {
  VantLog::StaticLog("", "[NetworkUtil] Result:{0}", answer.ret);
  VantLog::StaticLog("", "[NetworkUtil] Message:{0}", answer.msg);
}

// [SECTION] Requests

bool NetworkUtil::BuildBody(const ParamValue& param, Exchange& exchange) {
  if (const auto* text = std::get_if<std::string>(&param)) {
    VantLog::StaticLog("", "[NetworkUtil] Json: {0}", Clip(*text));
    exchange.body = *text;
    exchange.mediaType = "application/json; charset=utf-8";
    return true;
  }
  if (const auto* content = std::get_if<HttpContent>(&param)) {
    exchange.body = content->body;
    exchange.mediaType = content->mediaType;
    return true;
  }
  if (const auto* json = std::get_if<nlohmann::json>(&param); json && json->is_object()) {
    exchange.body = json->dump();
    exchange.mediaType = "application/json; charset=utf-8";
    return true;
  }
  std::string_view type = "null";
  if (const auto* json = std::get_if<nlohmann::json>(&param)) type = json->type_name();
  VantLog::StaticError("", "[NetworkUtil] Invalid Param Type: {0}", type);
  return false;
}

void NetworkUtil::Start(std::shared_ptr<Exchange> exchange) {
  VantLog::StaticLog("", exchange->post ? "[NetworkUtil] Send Post Request:{0}" : "[NetworkUtil] Send Get Request:{0}",
                     exchange->url);
  // Settings are read here, on the caller's thread, never from a worker.
  exchange->caFile = ConfiguredCaFile();
  ++gPending;
  bool posted = Post([exchange] {
    // The counter starts at Retry and drops before each attempt: Retry n gives n + 1 tries.
    int counter = exchange->retry;
    bool answered = false;
    for (;;) {
      --counter;
      Handle handle;
      std::string text;
      Sink sink{&text, nullptr, kMaxAnswerBytes};
      if (Prepare(handle, exchange->url, exchange->timeOut, exchange->caFile)) {
        CURL* c = handle.curl;
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
        handle.headers = curl_slist_append(handle.headers, "Accept:");
        if (exchange->post) {
          handle.headers = curl_slist_append(handle.headers, ("Content-Type: " + exchange->mediaType).c_str());
          for (const auto& [name, value] : exchange->headers)
            handle.headers = curl_slist_append(handle.headers, (name + ": " + value).c_str());
          curl_easy_setopt(c, CURLOPT_POST, 1L);
          curl_easy_setopt(c, CURLOPT_POSTFIELDS, exchange->body.data());
          curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(exchange->body.size()));
        }
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, handle.headers);
        CURLcode code = curl_easy_perform(c);
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        if (code != CURLE_OK) {
          std::string error = sink.overLimit ? "answer larger than the limit" : ErrorText(handle, code);
          if (IsConnectFailure(code) && !sink.overLimit)
            VantLog::StaticError("", "[NetworkUtil] Request Connect Failed:{0}", error);
          else
            VantLog::StaticError("", "[NetworkUtil] Request Failed:{0}", error);
        } else if (status < 200 || status > 299) {
          VantLog::StaticError("", "[NetworkUtil] Request Failed:{0}", fmt::format("HTTP {} {}", status, Clip(text)));
        } else {
          VantLog::StaticLog("", "[NetworkUtil] Request Success:{0}", Clip(text));
          answered = exchange->onBody(text);
        }
      } else {
        VantLog::StaticError("", "[NetworkUtil] Request Connect Failed:{0}", "no HTTP handle");
      }
      if (answered || counter < 0) break;
      if (!WaitRetry(exchange->retryInterval)) break;
    }
    exchange->finish();
    --gPending;
  });
  if (!posted) {
    exchange->finish();
    --gPending;
  }
}

void NetworkUtil::SendGetImageRequest(std::string url, std::function<void(std::optional<Bytes>)> callBack) {
  VantLog::StaticLog("", "[NetworkUtil] Send Get Image Request:{0}", url);
  ++gPending;
  auto job = [url, callBack, caFile = ConfiguredCaFile()] {
    Handle handle;
    std::string text;
    Sink sink{&text, nullptr, kMaxImageBytes};
    std::optional<Bytes> bytes;
    if (Prepare(handle, url, kImageTimeOut, caFile)) {
      curl_easy_setopt(handle.curl, CURLOPT_WRITEDATA, &sink);
      CURLcode code = curl_easy_perform(handle.curl);
      if (code == CURLE_OK) {
        curl_off_t length = -1;
        curl_easy_getinfo(handle.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        VantLog::StaticLog("", "[NetworkUtil] Download Success:{0}", url);
        VantLog::StaticLog("", "[NetworkUtil] Download Size:{0}", length >= 0 ? std::to_string(length) : std::string());
        bytes = Bytes(text.begin(), text.end());
      } else {
        VantLog::StaticError("", "[NetworkUtil] Request Failed:{0}",
                             sink.overLimit ? std::string("image larger than the limit") : ErrorText(handle, code));
      }
    }
    if (callBack) callBack(std::move(bytes));
    --gPending;
  };
  if (!Post(job)) {
    --gPending;
    if (callBack) callBack(std::nullopt);
  }
}

// [SECTION] Download into a file

std::shared_ptr<NetworkUtil::Download> NetworkUtil::DownloadToFile(std::string url, std::string path,
                                                                   int timeOutSec) {
  auto download = std::make_shared<Download>();
  ++gPending;
  auto job = [download, url = std::move(url), path = std::move(path), timeOutSec, caFile = ConfiguredCaFile()] {
    Handle handle;
    handle.progress.download = download.get();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
      download->isNetworkError = true;
      download->error = "cannot write " + path;
    } else if (!Prepare(handle, url, timeOutSec, caFile)) {
      download->isNetworkError = true;
      download->error = "no HTTP handle";
    } else {
      Sink sink{nullptr, file, kMaxImageBytes};
      curl_easy_setopt(handle.curl, CURLOPT_WRITEDATA, &sink);
      CURLcode code = curl_easy_perform(handle.curl);
      curl_easy_getinfo(handle.curl, CURLINFO_RESPONSE_CODE, &download->responseCode);
      curl_header* header = nullptr;
      if (curl_easy_header(handle.curl, "Content-Length", 0, CURLH_HEADER, -1, &header) == CURLHE_OK && header)
        download->contentLength = header->value;
      // A body cut short is delivered: the caller's size check names it.
      if (code != CURLE_OK && code != CURLE_PARTIAL_FILE) {
        download->isNetworkError = true;
        download->error = sink.overLimit ? "image larger than the limit" : ErrorText(handle, code);
      } else if (download->responseCode < 200 || download->responseCode > 299) {
        download->isHttpError = true;
        download->error = fmt::format("HTTP/1.1 {}", download->responseCode);
      }
    }
    if (file) std::fclose(file);
    download->progress = 1.0f;
    download->done = true;
    --gPending;
  };
  if (!Post(job)) {
    download->isNetworkError = true;
    download->error = "client shutting down";
    download->done = true;
    --gPending;
  }
  return download;
}

// [SECTION] Device

NetworkReachability NetworkUtil::Reachability() {
  {
    ClientState& state = State();
    std::lock_guard guard(state.lock);
    if (state.reachabilityOverride) return *state.reachabilityOverride;
  }
  // A desktop has no carrier data: any running non-loopback interface with an address is
  // the local network.
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* it = list; it && !up; it = it->ifa_next) {
    if (!it->ifa_addr) continue;
    int family = it->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = it->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

bool NetworkUtil::InternetConnected() {
  bool connected = Reachability() != NetworkReachability::NotReachable;
  VantLog::StaticLog("", "[NetworkUtil] Connect: {0}", connected);
  return connected;
}

void NetworkUtil::SetReachabilityOverride(std::optional<NetworkReachability> value) {
  ClientState& state = State();
  std::lock_guard guard(state.lock);
  state.reachabilityOverride = value;
}

// [SECTION] Settings and life cycle

void NetworkUtil::SetCaFile(std::string path) {
  ClientState& state = State();
  std::lock_guard guard(state.lock);
  state.caFile = std::move(path);
}

void NetworkUtil::Shutdown() {
  ClientState& state = State();
  std::unique_ptr<WorkerPool> pool;
  {
    std::lock_guard guard(state.lock);
    state.stopping = true;
    gAbort = true;
    pool = std::move(state.pool);
  }
  state.wake.notify_all();
  if (pool) pool->Stop();
  std::lock_guard guard(state.lock);
  state.stopping = false;
  gAbort = false;
}

std::string NetworkUtil::CaFile() { return ConfiguredCaFile(); }

int NetworkUtil::PendingCount() { return gPending.load(); }

}  // namespace orbix
