#pragma once
// RectMask2D: clips the node's children to its rect, for drawing and for pointer hits
// (a scroll view's viewport). Holds no state; its presence and enabled flag are the switch.

#include "engine/scene/Component.h"

namespace orbix {

class RectMask2D : public Component {};

}  // namespace orbix
