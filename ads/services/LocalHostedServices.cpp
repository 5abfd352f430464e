#include "ads/services/LocalHostedServices.h"

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>

#include "ads/services/ServicesDatabase.h"
#include "engine/core/Engine.h"
#include "shell/net/NetworkUtil.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

// The whole answer body is the configuration object.
struct RemoteConfigAnswer : NetworkUtil::ResponseData {
  nlohmann::json values;
};
[[maybe_unused]] void from_json(const nlohmann::json& json, RemoteConfigAnswer& answer) { answer.values = json; }

nlohmann::json ParameterJson(const HostedServicesSdk::Parameter& parameter) {
  nlohmann::json entry{{"name", parameter.name}};
  std::visit(
      [&entry](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        entry["type"] = std::is_same_v<T, int64_t> ? "int" : std::is_same_v<T, double> ? "double" : "string";
        entry["value"] = value;
      },
      parameter.value);
  return entry;
}

}  // namespace

LocalHostedServices::LocalHostedServices(Options options)
    : _options(std::move(options)), _db(ServicesDatabase::Shared(_options.dataDir)) {
  _worker = std::thread([this] { Run(); });
}

LocalHostedServices::~LocalHostedServices() {
  {
    std::lock_guard lock(_queueLock);
    _stopping = true;
    _queue.clear();
  }
  _wake.notify_all();
  if (_worker.joinable()) _worker.join();
}

std::unique_ptr<LocalHostedServices> LocalHostedServices::CreateDefault() {
  Options options;
  if (Engine* engine = Engine::TryGet()) options.dataDir = engine->DataDir();
  options.remoteConfigUrl = BuildSettings::Instance().GetString("Services.RemoteConfigUrl");
  return std::make_unique<LocalHostedServices>(std::move(options));
}

void LocalHostedServices::Post(std::function<void()> task) {
  {
    std::lock_guard lock(_queueLock);
    if (_stopping) return;
    _queue.push_back(std::move(task));
  }
  _wake.notify_one();
}

void LocalHostedServices::Run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(_queueLock);
      _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
      if (_stopping) return;
      task = std::move(_queue.front());
      _queue.pop_front();
    }
    task();
  }
}

void LocalHostedServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  const DependencyStatus status =
      _options.dependenciesAvailable ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
  Post([status, done = std::move(done)] { done(status); });
}

void LocalHostedServices::SetDefaults(const nlohmann::json& defaults) {
  std::lock_guard lock(_valuesLock);
  _defaults = defaults.is_object() ? defaults : nlohmann::json::object();
}

std::optional<nlohmann::json> LocalHostedServices::ReadSource() const {
  if (!_options.remoteConfigUrl.empty()) {
    auto answer = std::make_shared<std::promise<std::shared_ptr<RemoteConfigAnswer>>>();
    std::future<std::shared_ptr<RemoteConfigAnswer>> result = answer->get_future();
    NetworkUtil::NetworkConfig<RemoteConfigAnswer> config;
    config.Url = _options.remoteConfigUrl;
    config.TimeOut = kFetchTimeOutSec;
    config.CallBack = [answer](std::shared_ptr<RemoteConfigAnswer> got) { answer->set_value(std::move(got)); };
    NetworkUtil::SendGetRequest(std::move(config));
    // The client always calls back; the margin only guards against a client that never does.
    if (result.wait_for(std::chrono::seconds(kFetchTimeOutSec + 5)) != std::future_status::ready) return std::nullopt;
    std::shared_ptr<RemoteConfigAnswer> got = result.get();
    if (!got || !got->values.is_object()) return std::nullopt;
    return got->values;
  }
  std::ifstream file(_options.dataDir / kRemoteConfigFile, std::ios::binary);
  if (!file) return std::nullopt;
  std::stringstream text;
  text << file.rdbuf();
  nlohmann::json values = nlohmann::json::parse(text.str(), nullptr, false);
  if (!values.is_object()) return std::nullopt;
  return values;
}

void LocalHostedServices::FetchAsync(double /*cacheAgeSeconds*/, std::function<void(FetchStatus)> done) {
  // Every fetch asks the source again, as a cache age of zero does.
  Post([this, done = std::move(done)] {
    std::optional<nlohmann::json> values = ReadSource();
    {
      std::lock_guard lock(_valuesLock);
      if (values) _fetched = std::move(values);
    }
    done(_fetched ? FetchStatus::Success : FetchStatus::Failure);
  });
}

void LocalHostedServices::ActivateAsync(std::function<void(bool)> done) {
  Post([this, done = std::move(done)] {
    bool changed = false;
    {
      std::lock_guard lock(_valuesLock);
      if (_fetched) {
        changed = *_fetched != _active;
        _active = std::move(*_fetched);
        _fetched.reset();
      }
    }
    done(changed);
  });
}

std::optional<nlohmann::json> LocalHostedServices::GetValue(std::string_view key) const {
  std::lock_guard lock(_valuesLock);
  const std::string name(key);
  if (auto it = _active.find(name); it != _active.end()) return *it;
  if (auto it = _defaults.find(name); it != _defaults.end()) return *it;
  return std::nullopt;
}

std::vector<std::string> LocalHostedServices::Keys() const {
  std::lock_guard lock(_valuesLock);
  nlohmann::json merged = _defaults;
  merged.update(_active);
  std::vector<std::string> keys;
  for (auto it = merged.begin(); it != merged.end(); ++it) keys.push_back(it.key());
  return keys;
}

void LocalHostedServices::LogEvent(std::string_view name, const std::vector<Parameter>& params) {
  if (!_db) return;
  nlohmann::json rows = nlohmann::json::array();
  for (const Parameter& parameter : params) rows.push_back(ParameterJson(parameter));
  _db->AddEvent(ServicesDatabase::kAnalytics, name, rows);
}

void LocalHostedServices::RecordException(std::string_view message) {
  if (_db) _db->AddException(message);
}

void LocalHostedServices::SubscribeMessaging(
    std::function<void(const std::string& token)> onToken,
    std::function<void(const std::string& from, const std::string& message)> onMessage) {
  _onToken = std::move(onToken);
  _onMessage = std::move(onMessage);
  VantLog::Log(this, "FirebaseDebug", "desktop build: no push messages arrive");
}

void LocalHostedServices::DeliverToken(const std::string& token) {
  if (_onToken) _onToken(token);
}

void LocalHostedServices::DeliverMessage(const std::string& from, const std::string& message) {
  if (_onMessage) _onMessage(from, message);
}

}  // namespace orbix
