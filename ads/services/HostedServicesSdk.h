#pragma once
// HostedServicesSdk: what the game needs of the hosted mobile services: the dependency
// check, remote configuration (defaults, fetch, activation, values), analytics events,
// crash reports of non-fatal exceptions, and push messaging.
//
// FirebaseUtil is its only caller. Answers of the asynchronous calls arrive on a worker
// thread of the implementation; the caller hands them to the main thread. Everything else
// is called on the main thread, but GetValue and Keys may also be called from the worker
// that delivers an answer. The implementation must join its workers when destroyed, so no
// answer arrives after that.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace orbix {

class HostedServicesSdk {
 public:
  enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
  enum class FetchStatus { Success, Failure, Cancelled };

  // One analytics parameter as the service types it.
  struct Parameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
  };

  virtual ~HostedServicesSdk() = default;

  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;

  // Remote configuration. Defaults are a JSON object of key -> typed value.
  virtual void SetDefaults(const nlohmann::json& defaults) = 0;
  // cacheAgeSeconds 0 always asks the source again.
  virtual void FetchAsync(double cacheAgeSeconds, std::function<void(FetchStatus)> done) = 0;
  // Makes the last fetched values the active ones; done(true) when something changed.
  virtual void ActivateAsync(std::function<void(bool)> done) = 0;
  // The active value, else the default given; nullopt when neither has the key.
  virtual std::optional<nlohmann::json> GetValue(std::string_view key) const = 0;
  // Every key with a value, in name order.
  virtual std::vector<std::string> Keys() const = 0;

  virtual void LogEvent(std::string_view name, const std::vector<Parameter>& params) = 0;
  virtual void RecordException(std::string_view message) = 0;

  // Push messaging: the handlers run on the main thread.
  virtual void SubscribeMessaging(std::function<void(const std::string& token)> onToken,
                                  std::function<void(const std::string& from, const std::string& message)> onMessage) = 0;
};

}  // namespace orbix
