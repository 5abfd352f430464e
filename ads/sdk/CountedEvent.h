#pragma once
// CountedEvent: the ad value percentiles the plugin counts events for.

namespace orbix {

enum class CountedEvent : int { Top10 = 0, Top20 = 1, Top30 = 2, Top40 = 3, Top50 = 4, Top60 = 5 };

}  // namespace orbix
