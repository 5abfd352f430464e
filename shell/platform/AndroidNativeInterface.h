#pragma once
// AndroidNativeInterface: the game's calls to the native helper class of the app's
// native part ("com.corvane.vantsdk.OrbixHelper"), made through the engine's native bridge.
//
// Inst() is created on first use. The helper instance (commonPlugin) exists when the bridge
// has a target for the helper class at that moment; on the desktop, when nobody registered
// one, the desktop simulator (DesktopOrbixHelper) is installed first. Without a helper every
// call does nothing, the permission queries answer false and GetUUID none. Every call passes
// the context (the current activity) as its first argument. Main thread only; the instance
// ends with the engine run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/VantSingleton.h"

namespace orbix {

class AndroidNativeInterface final : public VantSingleton<AndroidNativeInterface> {
 public:
  static constexpr std::string_view HelperClass = "com.corvane.vantsdk.OrbixHelper";
  // What the desktop passes where a device passes its activity.
  static constexpr std::string_view DesktopContext = "currentActivity";

  static AndroidNativeInterface& Inst() { return Instance(); }
  bool HasPlugin() const { return commonPlugin; }

  void Home();
  void ShareGame(std::string_view text);
  void ShareText(std::string_view text);
  void RateUs();
  // Opens an address in the browser or the store (the engine's own call on a phone).
  void OpenUrl(std::string_view url);
  bool HaveNotificatoinPermission();
  void RequestNotificationPermission();
  void Vibrate(int milliseconds);
  void ShowOption();
  std::optional<std::string> GetUUID();
  void RequestWritePermission();
  bool HaveWritePermission();
  void ScanFile(std::string_view path);
  // The answer comes later as OrbixNativeInterface's InstallReferrrerCallBack.
  void InstallReferrer();

 private:
  friend class VantSingleton<AndroidNativeInterface>;
  AndroidNativeInterface();

  std::optional<std::string> CallWithContext(std::string_view method, std::vector<std::string> args = {});
  bool AskBool(std::string_view method);

  bool commonPlugin = false;
  std::string context;
};

}  // namespace orbix
