#pragma once
// Tween shortcuts for UI components (DOTween's DOFade, DOColor, DOFillAmount, DOAnchorPos,
// DOSizeDelta), built on TweenManager::To.
//
// The target of every tween is the component's object (its ObjectId), so
// TweenManager::KillTarget(node.Id()) stops the UI tweens and the transform tweens of a
// node together, and a tween on a destroyed node goes quiet. The component is looked up by
// its own id on every step, so removing the component alone is safe too. Transform tweens
// (DOScale, DOLocalMoveX, DOMove in engine/tween/TransformTweens.h) work on UI nodes as
// they are: RectTransform follows the object's local position.

#include <glm/glm.hpp>

#include "engine/tween/TweenHandle.h"

namespace orbix {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class TweenManager;

// [SECTION] Alpha and colour
TweenHandle DOFade(TweenManager& tweens, CanvasGroup& group, float endAlpha, float duration);
// Image or Text colour alpha.
TweenHandle DOFade(TweenManager& tweens, Graphic& graphic, float endAlpha, float duration);
TweenHandle DOColor(TweenManager& tweens, Graphic& graphic, glm::vec4 endColor, float duration);
TweenHandle DOFillAmount(TweenManager& tweens, Image& image, float endAmount, float duration);

// [SECTION] Rect
TweenHandle DOAnchorPos(TweenManager& tweens, RectTransform& rect, glm::vec2 end, float duration);
TweenHandle DOAnchorPosX(TweenManager& tweens, RectTransform& rect, float endX, float duration);
TweenHandle DOAnchorPosY(TweenManager& tweens, RectTransform& rect, float endY, float duration);
TweenHandle DOSizeDelta(TweenManager& tweens, RectTransform& rect, glm::vec2 end, float duration);

}  // namespace orbix
