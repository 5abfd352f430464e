#pragma once
// Mediation: the mediation network a unit belongs to; the plugin reports the live one.

namespace orbix {

enum class Mediation : int { Max = 0, Admob = 1 };

}  // namespace orbix
