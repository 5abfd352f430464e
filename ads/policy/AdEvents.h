#pragma once
// Event-bus records AdManager publishes for widgets that follow ad readiness (the
// rewarded-video button above all). Sent on the engine's EventBus; main thread only.

#include <string>

namespace orbix {

// A rewarded video finished loading, successfully or not: ask AdManager again.
struct GEvent_Ad_Rewarded_Video_Loaded {};
// A rewarded video ended; its result is delivered right after this event.
struct GEvent_Ad_Rewarded_Check {};
struct GEvent_Ad_Interstitial_LoadedSuccess {};
struct GEvent_Ad_Mrec_LoadedSuccess {};
// A line for the ad demo / debug views.
struct GEvent_AdDemo_Log {
  std::string logStr;
};

}  // namespace orbix
