#pragma once
// RuDuzCallbacks: the receiver of the mediation plugin's messages, a component on the
// persistent scene object "RuDuzCallbacks".
//
// The plugin delivers each message as the scene message "OnKaCallback" with one JSON
// object; OnKaCallback decodes it (RuDuzUtils) and raises the event of its "type" on the
// static multicasts below, grouped by kind. Unknown types (including "OnAdEventCallback")
// and text that is not a JSON object change nothing. Events with no subscriber are
// skipped. Subscribers must unsubscribe before they die (the multicasts are static and
// outlive engine runs). Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/events/Multicast.h"
#include "engine/scene/Component.h"

namespace orbix {

class Scene;

class RuDuzCallbacks final : public Component {
 public:
  static constexpr std::string_view ObjectName = "RuDuzCallbacks";
  static constexpr std::string_view MessageName = "OnKaCallback";

  using Id = const std::string&;
  using Error = const std::optional<std::string>&;  // a failure may carry no text

  // The receiver that took the role (the first one awake in the engine run), or null.
  static RuDuzCallbacks* Instance();

  // The receiver of `scene`, created (and kept across scene loads) when there is none.
  static RuDuzCallbacks& Create(Scene& scene);

  static inline Multicast<> OnSdkInitializedCallback;

  struct Interstitial {
    static inline Multicast<Id> OnInterstitialAdLoadedCallback;
    static inline Multicast<Id, Error> OnInterstitialAdLoadFailedCallback;
    static inline Multicast<Id> OnInterstitialAdDisplayedCallback;
    static inline Multicast<Id, Error> OnInterstitialAdFailedToDisplayCallback;
    static inline Multicast<Id> OnInterstitialAdClickedCallback;
    static inline Multicast<Id> OnInterstitialAdOpenedCallback;
    static inline Multicast<Id> OnInterstitialAdClosedCallback;
  };
  struct Rv {
    static inline Multicast<Id> OnRvAdLoadedCallback;
    static inline Multicast<Id, Error> OnRvAdLoadFailedCallback;
    static inline Multicast<Id> OnRvAdDisplayedCallback;
    static inline Multicast<Id, Error> OnRvAdFailedToDisplayCallback;
    static inline Multicast<Id> OnRvAdClickedCallback;
    static inline Multicast<Id> OnRvAdOpenedCallback;
    static inline Multicast<Id> OnRvAdClosedCallback;
    static inline Multicast<Id, const std::string&, int32_t> OnRvAdRewardedCallback;
  };
  struct Banner {
    static inline Multicast<Id> OnBannerLoadedCallback;
    static inline Multicast<Id, Error> OnBannerLoadFailedCallback;
    static inline Multicast<Id> OnBannerClickedCallback;
    static inline Multicast<Id> OnBannerOpenedCallback;
    static inline Multicast<Id> OnBannerClosedCallback;
    static inline Multicast<Id> OnBannerExpandedCallback;
    static inline Multicast<Id> OnBannerCollapsedCallback;
  };
  struct MRec {
    static inline Multicast<Id> OnMRecLoadedCallback;
    static inline Multicast<Id, Error> OnMRecLoadFailedCallback;
    static inline Multicast<Id> OnMRecClickedCallback;
    static inline Multicast<Id> OnMRecOpenedCallback;
    static inline Multicast<Id> OnMRecClosedCallback;
    static inline Multicast<Id> OnMRecExpandedCallback;
    static inline Multicast<Id> OnMRecCollapsedCallback;
  };
  struct GDPR {
    static inline Multicast<> OnGdprAcceptCallback;
    static inline Multicast<> OnGdprRejectCallback;
    static inline Multicast<> OnGdprUnsetCallback;
  };

  // Removes every handler `owner` subscribed on any of the events above.
  static void UnsubscribeAll(const void* owner);

  // One message from the plugin.
  void OnKaCallback(std::string_view properties);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnMessage(std::string_view name, std::string_view argument) override;
};

}  // namespace orbix
