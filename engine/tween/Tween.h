#pragma once
// The tween library in one include: manager, handles, eases and scene-object shortcuts.

#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
