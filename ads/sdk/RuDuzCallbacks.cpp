/*
 * Turns the plugin's JSON messages into typed events. A scene message passes the name check in
 * OnMessage, is decoded into a dictionary in OnKaCallback, and its type picks a handler from a
 * fixed table, which reads the fields it needs and raises one static multicast. Subscribers run
 * synchronously inside that call. A single global pointer records which component holds the
 * receiver role, and Awake and OnDestroy maintain it.
 */
#include "ads/sdk/RuDuzCallbacks.h"

#include <functional>
#include <map>

#include "ads/sdk/Extensions.h"
#include "ads/sdk/KaLogger.h"
#include "ads/sdk/RuDuzUtils.h"
#include "engine/core/ObjectId.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace orbix {
namespace {

// Not owned: the scene object owns the component, and OnDestroy clears the pointer so it does not
// dangle.
RuDuzCallbacks* g_instance = nullptr;

// Callers with arguments spell out Args, because the event's signature holds references while
// deduction from the arguments would give plain types, and the two would conflict.
template <typename... Args>
void Raise(Multicast<Args...>& event, Args... args) {
  if (event.HasSubscribers()) event.Invoke(args...);
}

using Dict = RuDuzDict;
using Handler = std::function<void(const Dict&)>;

// Message type -> what it reads and raises.
const std::map<std::string, Handler, std::less<>>& Handlers() {
  using C = RuDuzCallbacks;
  using E = Extensions;
  // The captured reference is to a static multicast, not to this local lambda, so the stored
  // handler stays valid after Handlers returns.
  auto withId = [](Multicast<C::Id>& event) {
    return Handler([&event](const Dict& d) { Raise<C::Id>(event, E::GetAdId(d)); });
  };
  // The error is optional text, so a subscriber must be ready for a failure that has none.
  auto withError = [](Multicast<C::Id, C::Error>& event) {
    return Handler([&event](const Dict& d) { Raise<C::Id, C::Error>(event, E::GetAdId(d), E::GetError(d)); });
  };
  auto bare = [](Multicast<>& event) { return Handler([&event](const Dict&) { Raise(event); }); };
  // Built once, on the first message. The keys are the plugin's type strings and must match
  // exactly; they don't always follow the event names, as with DisplayFailed against
  // FailedToDisplay, or the GDPR keys without a Callback ending.
  static const std::map<std::string, Handler, std::less<>> handlers{
      {"OnSdkInitializedCallback", bare(C::OnSdkInitializedCallback)},
      {"OnInterstitialLoadedCallback", withId(C::Interstitial::OnInterstitialAdLoadedCallback)},
      {"OnInterstitialLoadFailedCallback", withError(C::Interstitial::OnInterstitialAdLoadFailedCallback)},
      {"OnInterstitialDisplayedCallback", withId(C::Interstitial::OnInterstitialAdDisplayedCallback)},
      {"OnInterstitialDisplayFailedCallback", withError(C::Interstitial::OnInterstitialAdFailedToDisplayCallback)},
      {"OnInterstitialClickedCallback", withId(C::Interstitial::OnInterstitialAdClickedCallback)},
      {"OnInterstitialOpenedCallback", withId(C::Interstitial::OnInterstitialAdOpenedCallback)},
      {"OnInterstitialClosedCallback", withId(C::Interstitial::OnInterstitialAdClosedCallback)},
      {"OnRvLoadedCallback", withId(C::Rv::OnRvAdLoadedCallback)},
      {"OnRvLoadFailedCallback", withError(C::Rv::OnRvAdLoadFailedCallback)},
      {"OnRvDisplayedCallback", withId(C::Rv::OnRvAdDisplayedCallback)},
      {"OnRvDisplayFailedCallback", withError(C::Rv::OnRvAdFailedToDisplayCallback)},
      {"OnRvClickedCallback", withId(C::Rv::OnRvAdClickedCallback)},
      {"OnRvOpenedCallback", withId(C::Rv::OnRvAdOpenedCallback)},
      {"OnRvClosedCallback", withId(C::Rv::OnRvAdClosedCallback)},
      {"OnRvRewardedCallback",
       [](const Dict& d) {
         // Id and label are passed as references that hold for the duration of the call, so a
         // subscriber that keeps them must copy them.
         Raise<C::Id, const std::string&, int32_t>(C::Rv::OnRvAdRewardedCallback, E::GetAdId(d),
                                                   E::GetRewardLabel(d), E::GetRewardAmount(d));
       }},
      {"OnBannerLoadedCallback", withId(C::Banner::OnBannerLoadedCallback)},
      {"OnBannerLoadFailedCallback", withError(C::Banner::OnBannerLoadFailedCallback)},
      {"OnBannerClickedCallback", withId(C::Banner::OnBannerClickedCallback)},
      {"OnBannerOpenedCallback", withId(C::Banner::OnBannerOpenedCallback)},
      {"OnBannerClosedCallback", withId(C::Banner::OnBannerClosedCallback)},
      {"OnBannerExpandedCallback", withId(C::Banner::OnBannerExpandedCallback)},
      {"OnBannerCollapsedCallback", withId(C::Banner::OnBannerCollapsedCallback)},
      {"OnMRecLoadedCallback", withId(C::MRec::OnMRecLoadedCallback)},
      {"OnMRecLoadFailedCallback", withError(C::MRec::OnMRecLoadFailedCallback)},
      {"OnMRecClickedCallback", withId(C::MRec::OnMRecClickedCallback)},
      {"OnMRecOpenedCallback", withId(C::MRec::OnMRecOpenedCallback)},
      {"OnMRecClosedCallback", withId(C::MRec::OnMRecClosedCallback)},
      {"OnMRecExpandedCallback", withId(C::MRec::OnMRecExpandedCallback)},
      {"OnMRecCollapsedCallback", withId(C::MRec::OnMRecCollapsedCallback)},
      {"OnGdprAccept", bare(C::GDPR::OnGdprAcceptCallback)},
      {"OnGdprReject", bare(C::GDPR::OnGdprRejectCallback)},
      {"OnGdprUnset", bare(C::GDPR::OnGdprUnsetCallback)},
  };
  return handlers;
}

}  // namespace

RuDuzCallbacks* RuDuzCallbacks::Instance() { return g_instance; }

// Makes a new object on each call without looking for an existing one; RuDuzBase::InitCallbacks
// does that search first. The object name must stay ObjectName, because that search and the
// plugin's messages go by it.
RuDuzCallbacks& RuDuzCallbacks::Create(Scene& scene) {
  SceneObject& object = scene.CreateObject(std::string(ObjectName));
  // Keeps the receiver through scene changes, so an answer that arrives after a load still finds
  // it.
  scene.DontDestroyOnLoad(object);
  return object.AddComponent<RuDuzCallbacks>();
}

// The first component to wake keeps the role; a later one leaves the pointer alone.
void RuDuzCallbacks::Awake() {
  if (!g_instance) g_instance = this;
}

// Only the holder gives up the role, so destroying a duplicate does not unseat the working
// receiver.
void RuDuzCallbacks::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}

// Messages with other names are ignored here.
void RuDuzCallbacks::OnMessage(std::string_view name, std::string_view argument) {
  if (name == MessageName) OnKaCallback(argument);
}

// The raw text is logged before decoding, so a message that fails to parse can still be seen in
// the debug log.
void RuDuzCallbacks::OnKaCallback(std::string_view properties) {
  KaLogger::D("OnKaCallback:" + std::string(properties));
  std::optional<RuDuzDict> dict = RuDuzUtils::Json2Dict(properties);
  if (!dict) {
    KaLogger::E("OnKaCallback: the message is not a JSON object");
    return;
  }
  const std::string type = Extensions::GetType(*dict);
  const auto& handlers = Handlers();
  auto it = handlers.find(type);
  // An unknown type ends here without a log entry. The dictionary is a local, so handlers must not
  // hold on to it.
  if (it != handlers.end()) it->second(*dict);
}

// An event added to the class has to be added here too, or its handlers would stay subscribed
// after their owner is gone. The loops are split by signature, because the pointers in one braced
// list must all have the same type.
void RuDuzCallbacks::UnsubscribeAll(const void* owner) {
  OnSdkInitializedCallback.UnsubscribeOwner(owner);
  for (auto* e : {&Interstitial::OnInterstitialAdLoadedCallback, &Interstitial::OnInterstitialAdDisplayedCallback,
                  &Interstitial::OnInterstitialAdClickedCallback, &Interstitial::OnInterstitialAdOpenedCallback,
                  &Interstitial::OnInterstitialAdClosedCallback, &Rv::OnRvAdLoadedCallback,
                  &Rv::OnRvAdDisplayedCallback, &Rv::OnRvAdClickedCallback, &Rv::OnRvAdOpenedCallback,
                  &Rv::OnRvAdClosedCallback, &Banner::OnBannerLoadedCallback, &Banner::OnBannerClickedCallback,
                  &Banner::OnBannerOpenedCallback, &Banner::OnBannerClosedCallback,
                  &Banner::OnBannerExpandedCallback, &Banner::OnBannerCollapsedCallback, &MRec::OnMRecLoadedCallback,
                  &MRec::OnMRecClickedCallback, &MRec::OnMRecOpenedCallback, &MRec::OnMRecClosedCallback,
                  &MRec::OnMRecExpandedCallback, &MRec::OnMRecCollapsedCallback})
    e->UnsubscribeOwner(owner);
  for (auto* e : {&Interstitial::OnInterstitialAdLoadFailedCallback, &Interstitial::OnInterstitialAdFailedToDisplayCallback,
                  &Rv::OnRvAdLoadFailedCallback, &Rv::OnRvAdFailedToDisplayCallback,
                  &Banner::OnBannerLoadFailedCallback, &MRec::OnMRecLoadFailedCallback})
    e->UnsubscribeOwner(owner);
  // Stands alone because no other event has its signature of id, label and amount.
  Rv::OnRvAdRewardedCallback.UnsubscribeOwner(owner);
  for (auto* e : {&GDPR::OnGdprAcceptCallback, &GDPR::OnGdprRejectCallback, &GDPR::OnGdprUnsetCallback})
    e->UnsubscribeOwner(owner);
}

}  // namespace orbix
