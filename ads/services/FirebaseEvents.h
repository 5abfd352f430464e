#pragma once
// Event-bus records of the hosted services. GEvent_Firebase_FetchSuccess is sent on the
// main thread after each successful fetch and activation of the remote configuration;
// GEvent_Firebase_InitSuccess exists for listeners but is never sent.

namespace orbix {

struct GEvent_Firebase_FetchSuccess {};
struct GEvent_Firebase_InitSuccess {};

}  // namespace orbix
