#pragma once
// FirebaseService: the game's side of the hosted services: start-up, analytics events,
// typed remote-configuration getters with the game's defaults, the follow-up after each
// successful fetch (GEvent_Firebase_FetchSuccess on the event bus, then the update check),
// messaging, the consent flag, and crash reports.
//
// Getters never fail the caller: a value that cannot be read gives the default, a default
// of another numeric type is converted, and a key with no value and no default (or a
// default that is not a number for a numeric getter) logs one error and gives 0, false
// or "". An offered update opens the upgrade prompt (PanelPopUpgrade) on the pop-up level.
// A lazily created singleton; main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "ads/services/AnalyticParams.h"
#include "core/app/VantSingleton.h"
#include "progression/debug/PanelPopUpgrade.h"

namespace orbix {

class FirebaseService final : public VantSingleton<FirebaseService> {
 public:
  // The update check's record, shared with the upgrade prompt that shows it.
  using FirebaseUpdateInfo = orbix::FirebaseUpdateInfo;

  void InitSDK();
  bool IsInited() const { return _isInited; }

  void LogEvent(std::string_view name, const AnalyticParams* params);
  // A non-fatal exception for the crash reports (broken save files).
  void LogException(std::string_view message);

  int GetIntRemoteConfig(std::string_view key);
  double GetDoubleRemoteConfig(std::string_view key);
  float GetFloatRemoteConfig(std::string_view key);
  bool GetBoolRemoteConfig(std::string_view key);
  std::string GetStringRemoteConfig(std::string_view key);

  void SetDefaultValues();
  void InitMessage();
  bool GDPRCheck();
  // Against the app version of the build settings ("App.Version").
  std::optional<FirebaseUpdateInfo> UpdateCheck();
  std::optional<FirebaseUpdateInfo> UpdateCheck(std::string_view localVersion);
  // No returned-player gift exists in this game.
  std::optional<int> ReturnedGiftCheck() const { return std::nullopt; }

  // The last update offered after a fetch (for the driver and tests).
  const std::optional<FirebaseUpdateInfo>& LastUpdateInfo() const { return _lastUpdateInfo; }

  void OnFirebaseInitSuccess();
  void OnRemoteConfigFetchSuccess();
  void OnMessageReceived(const std::string& sender, const std::string& message);

 private:
  friend class VantSingleton<FirebaseService>;
  FirebaseService() = default;
  ~FirebaseService() override;

  bool _isInited = false;
  std::optional<FirebaseUpdateInfo> _lastUpdateInfo;
};

}  // namespace orbix
