#pragma once
// LocalSocialClient: the desktop stand-in of the social network's SDK. Initialisation
// completes at once; app activations ("fb_mobile_activate_app") and app events go to
// services.db. The application id is the setting "Services.FacebookAppId".
// Main thread only.

#include <filesystem>
#include <memory>
#include <string>

#include "ads/services/SocialSdk.h"

namespace orbix {

class ServicesDatabase;

class LocalSocialClient final : public SocialSdk {
 public:
  static constexpr std::string_view kActivateEvent = "fb_mobile_activate_app";

  LocalSocialClient(const std::filesystem::path& dataDir, std::string appId);
  static std::unique_ptr<LocalSocialClient> CreateDefault();

  void Init(std::function<void()> done) override;
  bool IsInitialized() const override { return _initialized; }
  std::string AppId() const override { return _appId; }
  void ActivateApp() override;
  void LogAppEvent(std::string_view name) override;

 private:
  std::shared_ptr<ServicesDatabase> _db;
  std::string _appId;
  bool _initialized = false;
};

}  // namespace orbix
