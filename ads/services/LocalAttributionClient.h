#pragma once
// LocalAttributionClient: the desktop stand-in of the attribution service. Tracked events
// and ad revenue records go to services.db (ServicesDatabase) with their token, callback
// parameters, revenue and currency; the advertising id and the device id (adid) are random
// ids kept in the same database, the adid from Start on (a configured result's adid wins).
// There is no install to attribute on a desktop: an attribution result is delivered only
// when one is configured ("Services.Attribution", an object of the result's
// fields), once per data folder, in the frame after Start (through Loom).
// Main thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/services/AttributionSdk.h"

namespace orbix {

class ServicesDatabase;

class LocalAttributionClient final : public AttributionSdk {
 public:
  explicit LocalAttributionClient(const std::filesystem::path& dataDir, std::optional<Attribution> attribution = {});
  // On the engine's data folder with the configured result.
  static std::unique_ptr<LocalAttributionClient> CreateDefault();

  void Start(const Config& config, Callbacks callbacks) override;
  bool IsStarted() const override { return _started; }
  void TrackEvent(const Event& event) override;
  void TrackAdRevenue(const AdRevenue& revenue) override;
  void GetGoogleAdId(std::function<void(const std::string& id)> answer) override;
  void SetPushToken(const std::string& token) override;
  std::string Adid() const override;
  std::string Idfa() const override;

  const Config& StartedConfig() const { return _config; }

 private:
  std::string StoredOrNewId(std::string_view key);

  std::shared_ptr<ServicesDatabase> _db;
  std::optional<Attribution> _attribution;
  Config _config;
  Callbacks _callbacks;
  bool _started = false;
  // Lets a delivery queued for the next frame see that the client is gone.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace orbix
