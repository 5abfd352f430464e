#pragma once
// LocalHostedServices: the desktop stand-in of the hosted mobile services.
//
// Remote configuration comes from an HTTP address (when one is given) or from the file
// "remote_config.json" in the data folder: a JSON object of key -> value, the values typed
// as JSON types. Analytics events and crash reports are written to services.db
// (ServicesDatabase). Push messaging has no desktop source: subscribing logs one line, and
// DeliverToken/DeliverMessage stand in for the service's pushes.
//
// Asynchronous answers run on the stand-in's own worker thread, one at a time, in the order
// asked; the destructor drops what has not started and joins the worker (waiting for an
// HTTP fetch in flight at most its time-out).

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ads/services/HostedServicesSdk.h"

namespace orbix {

class ServicesDatabase;

class LocalHostedServices final : public HostedServicesSdk {
 public:
  static constexpr std::string_view kRemoteConfigFile = "remote_config.json";
  static constexpr int kFetchTimeOutSec = 10;

  struct Options {
    std::filesystem::path dataDir;
    // Empty: read kRemoteConfigFile from dataDir.
    std::string remoteConfigUrl;
    // False plays a device whose services cannot be used.
    bool dependenciesAvailable = true;
  };

  explicit LocalHostedServices(Options options);
  ~LocalHostedServices() override;

  // Options from the build settings ("Services.RemoteConfigUrl") on the engine's data folder.
  static std::unique_ptr<LocalHostedServices> CreateDefault();

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void SetDefaults(const nlohmann::json& defaults) override;
  void FetchAsync(double cacheAgeSeconds, std::function<void(FetchStatus)> done) override;
  void ActivateAsync(std::function<void(bool)> done) override;
  std::optional<nlohmann::json> GetValue(std::string_view key) const override;
  std::vector<std::string> Keys() const override;
  void LogEvent(std::string_view name, const std::vector<Parameter>& params) override;
  void RecordException(std::string_view message) override;
  void SubscribeMessaging(std::function<void(const std::string& token)> onToken,
                          std::function<void(const std::string& from, const std::string& message)> onMessage) override;

  // Main thread: what the messaging service would push. Nothing happens before a subscription.
  void DeliverToken(const std::string& token);
  void DeliverMessage(const std::string& from, const std::string& message);

 private:
  void Post(std::function<void()> task);
  void Run();
  // Worker: the source's JSON object, or nullopt when it cannot be read.
  std::optional<nlohmann::json> ReadSource() const;

  Options _options;
  std::shared_ptr<ServicesDatabase> _db;

  mutable std::mutex _valuesLock;
  nlohmann::json _defaults = nlohmann::json::object();
  std::optional<nlohmann::json> _fetched;
  nlohmann::json _active = nlohmann::json::object();

  std::function<void(const std::string&)> _onToken;
  std::function<void(const std::string&, const std::string&)> _onMessage;

  std::mutex _queueLock;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _queue;
  bool _stopping = false;
  std::thread _worker;
};

}  // namespace orbix
