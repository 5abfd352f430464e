#pragma once
// AttributionSdk: what the game needs of the attribution service: start with the app
// token, events by token with callback parameters and revenue, ad revenue records, the
// advertising id, the attribution result, the push token and the device ids the product
// API sends as headers.
//
// AnalyticUtil is its only caller; every call and every callback happens on the main
// thread.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orbix {

class AttributionSdk {
 public:
  struct Config {
    std::string appToken;
    bool production = false;  // production or sandbox environment
    std::string logLevel = "Info";
  };
  // The result's fields; those the service does not know are missing.
  struct Attribution {
    std::optional<std::string> trackerName, trackerToken, network, campaign, adgroup, creative, clickLabel, adid;
  };
  struct Callbacks {
    std::function<void(const Attribution&)> attributionChanged;
    std::function<void(const std::string& token)> eventSuccess;
    std::function<void(const std::string& token, const std::string& message)> eventFailure;
  };
  struct Event {
    std::string token;
    std::vector<std::pair<std::string, std::string>> callbackParams;
    std::optional<double> revenue;  // attached only with a currency
    std::string currency;
  };
  struct AdRevenue {
    std::string source;
    double amount = 0.0;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
  };

  virtual ~AttributionSdk() = default;

  virtual void Start(const Config& config, Callbacks callbacks) = 0;
  virtual bool IsStarted() const = 0;
  virtual void TrackEvent(const Event& event) = 0;
  virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
  virtual void GetGoogleAdId(std::function<void(const std::string& id)> answer) = 0;
  virtual void SetPushToken(const std::string& token) = 0;
  // The service's own id of this device and its advertising id; empty until it has them.
  virtual std::string Adid() const = 0;
  virtual std::string Idfa() const = 0;
};

}  // namespace orbix
