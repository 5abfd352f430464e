#pragma once
// VantManager: the bridge to the native app-open ad manager, a component on the persistent
// scene object "VantManager".
//
// The first instance becomes Instance when it wakes and looks up the native manager (the
// app class AndroidJavaClazzName with a target on the engine's native bridge); a second
// instance destroys itself. Without the native manager every call is skipped and
// openAdIsReady answers false. The native side answers with scene messages to this object:
// EmitGoogleOpenAdsShowEvent, EmitGoogleOpenAdsDismissEvent, EmitTrackingAgreeEvent. The
// static events outlive engine runs: subscribers unsubscribe before they end. Main thread.

#include <string>
#include <string_view>

#include "engine/events/Multicast.h"
#include "engine/scene/Component.h"

namespace orbix {

class VantManager final : public Component {
 public:
  static constexpr std::string_view AndroidJavaClazzName = "com.mopub.mobileads.MyApplication";
  static constexpr std::string_view ObjectName = "VantManager";

  static inline Multicast<const std::string&> GoogleOpenAdShowCallBack;
  static inline Multicast<const std::string&> GoogleOpenAdDismissCallBack;
  static inline Multicast<const std::string&> IdfaTrackStateCallBack;

  // The live instance, or null.
  static VantManager* Instance();
  // Creates the "VantManager" object when no instance exists.
  static void InitManager();

  bool IsOpenAdsShowing = false;
  bool HasNativeManager() const { return _hasManager; }

  // "fetchAd": start loading an app-open ad.
  void openAdRequest();
  // "showAdIfAvailable"; IsOpenAdsShowing is set first.
  void openAdShow();
  // "isAdAvailable".
  bool openAdIsReady();

  void EmitGoogleOpenAdsShowEvent(const std::string& msg);
  void EmitGoogleOpenAdsDismissEvent(const std::string& msg);
  void EmitTrackingAgreeEvent(const std::string& trackState);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnMessage(std::string_view name, std::string_view argument) override;

 private:
  bool _hasManager = false;
};

}  // namespace orbix
