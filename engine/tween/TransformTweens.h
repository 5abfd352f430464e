#pragma once
// Tween shortcuts for scene objects (DOTween's DOMove, DORotate, DOScale, DOPath...).
//
// Each shortcut targets the object's ObjectId, so the tween dies with the object and
// TweenManager::KillTarget(object.Id()) stops every tween a shortcut made on it. Angles are
// degrees in the engine's Euler convention (z, then x, then y). Other shortcut sets (UI
// alpha, colour, fill) are written the same way on top of TweenManager::To:
//   tweens.To(node->Id(), [node] { return node->Alpha(); }, [node](float a) { node->SetAlpha(a); }, 0.0f, 0.3f)

#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenHandle.h"

namespace orbix {

class SceneObject;
class TweenManager;

// [SECTION] Position
TweenHandle DOMove(TweenManager& tweens, SceneObject& object, glm::vec3 endWorld, float duration);
TweenHandle DOLocalMove(TweenManager& tweens, SceneObject& object, glm::vec3 endLocal, float duration);
TweenHandle DOLocalMoveX(TweenManager& tweens, SceneObject& object, float endX, float duration);
TweenHandle DOLocalMoveY(TweenManager& tweens, SceneObject& object, float endY, float duration);
TweenHandle DOLocalMoveZ(TweenManager& tweens, SceneObject& object, float endZ, float duration);
// Punches the local position (see TweenManager::Punch).
TweenHandle DOPunchPosition(TweenManager& tweens, SceneObject& object, glm::vec3 punch, float duration,
                            int vibrato = 10, float elasticity = 1.0f);

// [SECTION] Rotation
// Fast / FastBeyond360 tween Euler angles; WorldAxisAdd / LocalAxisAdd add `euler` to the
// current rotation.
TweenHandle DORotate(TweenManager& tweens, SceneObject& object, glm::vec3 endEuler, float duration,
                     RotateMode mode = RotateMode::Fast);
TweenHandle DOLocalRotate(TweenManager& tweens, SceneObject& object, glm::vec3 endEuler, float duration,
                          RotateMode mode = RotateMode::Fast);
TweenHandle DORotateQuaternion(TweenManager& tweens, SceneObject& object, glm::quat endWorld, float duration);
TweenHandle DOLocalRotateQuaternion(TweenManager& tweens, SceneObject& object, glm::quat endLocal, float duration);

// [SECTION] Scale (local)
TweenHandle DOScale(TweenManager& tweens, SceneObject& object, glm::vec3 endScale, float duration);
TweenHandle DOScale(TweenManager& tweens, SceneObject& object, float endUniform, float duration);
// Punches the local scale.
TweenHandle DOPunchScale(TweenManager& tweens, SceneObject& object, glm::vec3 punch, float duration,
                         int vibrato = 10, float elasticity = 1.0f);

// [SECTION] Paths
// Through world points; orientToPath turns the object's +z along its way (world rotation).
TweenHandle DOPath(TweenManager& tweens, SceneObject& object, std::span<const glm::vec3> worldPoints, float duration,
                   PathType type = PathType::CatmullRom, int resolution = 10, bool orientToPath = false);
// Through local points; orientToPath sets the local rotation.
TweenHandle DOLocalPath(TweenManager& tweens, SceneObject& object, std::span<const glm::vec3> localPoints,
                        float duration, PathType type = PathType::CatmullRom, int resolution = 10,
                        bool orientToPath = false);

}  // namespace orbix
