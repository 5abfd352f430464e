/*
 * Computes the drawn alpha anew on each call; nothing is cached.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"

namespace orbix {

float Graphic::DrawnAlpha() const { return _color.a * CanvasGroup::EffectiveAlpha(Owner()); }

}  // namespace orbix
