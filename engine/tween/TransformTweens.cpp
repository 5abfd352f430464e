#include "engine/tween/TransformTweens.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace orbix {
namespace {

// The tween's target is the object's id, so the raw pointer below is only used while the
// object is alive.
TweenHandle LocalAxis(TweenManager& tweens, SceneObject& object, int axis, float end, float duration) {
  SceneObject* o = &object;
  return tweens.To(
      object.Id(), [o, axis] { return o->LocalPosition()[axis]; },
      [o, axis](float v) {
        glm::vec3 p = o->LocalPosition();
        p[axis] = v;
        o->SetLocalPosition(p);
      },
      end, duration);
}

TweenSetter<glm::quat> Orient(SceneObject* o, bool world, bool enabled) {
  if (!enabled) return {};
  if (world) return [o](glm::quat q) { o->SetRotation(q); };
  return [o](glm::quat q) { o->SetLocalRotation(q); };
}

}  // namespace

// [SECTION] Position

TweenHandle DOMove(TweenManager& tweens, SceneObject& object, glm::vec3 endWorld, float duration) {
  SceneObject* o = &object;
  return tweens.To(
      object.Id(), [o] { return o->Position(); }, [o](glm::vec3 p) { o->SetPosition(p); }, endWorld, duration);
}

TweenHandle DOLocalMove(TweenManager& tweens, SceneObject& object, glm::vec3 endLocal, float duration) {
  SceneObject* o = &object;
  return tweens.To(
      object.Id(), [o] { return o->LocalPosition(); }, [o](glm::vec3 p) { o->SetLocalPosition(p); }, endLocal,
      duration);
}

TweenHandle DOLocalMoveX(TweenManager& tweens, SceneObject& object, float endX, float duration) {
  return LocalAxis(tweens, object, 0, endX, duration);
}
TweenHandle DOLocalMoveY(TweenManager& tweens, SceneObject& object, float endY, float duration) {
  return LocalAxis(tweens, object, 1, endY, duration);
}
TweenHandle DOLocalMoveZ(TweenManager& tweens, SceneObject& object, float endZ, float duration) {
  return LocalAxis(tweens, object, 2, endZ, duration);
}

TweenHandle DOPunchPosition(TweenManager& tweens, SceneObject& object, glm::vec3 punch, float duration, int vibrato,
                            float elasticity) {
  SceneObject* o = &object;
  return tweens.Punch(
      object.Id(), [o] { return o->LocalPosition(); }, [o](glm::vec3 p) { o->SetLocalPosition(p); }, punch,
      duration, vibrato, elasticity);
}

// [SECTION] Rotation

TweenHandle DORotate(TweenManager& tweens, SceneObject& object, glm::vec3 endEuler, float duration, RotateMode mode) {
  SceneObject* o = &object;
  if (mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd)
    return tweens.RotateAdd(
        object.Id(), [o] { return o->Rotation(); }, [o](glm::quat q) { o->SetRotation(q); }, endEuler, duration,
        mode);
  return tweens.Rotate(
      object.Id(), [o] { return o->EulerAngles(); }, [o](glm::vec3 e) { o->SetEulerAngles(e); }, endEuler,
      duration, mode);
}

TweenHandle DOLocalRotate(TweenManager& tweens, SceneObject& object, glm::vec3 endEuler, float duration,
                          RotateMode mode) {
  SceneObject* o = &object;
  if (mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd)
    return tweens.RotateAdd(
        object.Id(), [o] { return o->LocalRotation(); }, [o](glm::quat q) { o->SetLocalRotation(q); }, endEuler,
        duration, mode);
  return tweens.Rotate(
      object.Id(), [o] { return o->LocalEulerAngles(); }, [o](glm::vec3 e) { o->SetLocalEulerAngles(e); },
      endEuler, duration, mode);
}

TweenHandle DORotateQuaternion(TweenManager& tweens, SceneObject& object, glm::quat endWorld, float duration) {
  SceneObject* o = &object;
  return tweens.To(
      object.Id(), [o] { return o->Rotation(); }, [o](glm::quat q) { o->SetRotation(q); }, endWorld, duration);
}

TweenHandle DOLocalRotateQuaternion(TweenManager& tweens, SceneObject& object, glm::quat endLocal, float duration) {
  SceneObject* o = &object;
  return tweens.To(
      object.Id(), [o] { return o->LocalRotation(); }, [o](glm::quat q) { o->SetLocalRotation(q); }, endLocal,
      duration);
}

// [SECTION] Scale

TweenHandle DOScale(TweenManager& tweens, SceneObject& object, glm::vec3 endScale, float duration) {
  SceneObject* o = &object;
  return tweens.To(
      object.Id(), [o] { return o->LocalScale(); }, [o](glm::vec3 s) { o->SetLocalScale(s); }, endScale, duration);
}

TweenHandle DOScale(TweenManager& tweens, SceneObject& object, float endUniform, float duration) {
  return DOScale(tweens, object, glm::vec3(endUniform), duration);
}

TweenHandle DOPunchScale(TweenManager& tweens, SceneObject& object, glm::vec3 punch, float duration, int vibrato,
                         float elasticity) {
  SceneObject* o = &object;
  return tweens.Punch(
      object.Id(), [o] { return o->LocalScale(); }, [o](glm::vec3 s) { o->SetLocalScale(s); }, punch, duration,
      vibrato, elasticity);
}

// [SECTION] Paths

TweenHandle DOPath(TweenManager& tweens, SceneObject& object, std::span<const glm::vec3> worldPoints, float duration,
                   PathType type, int resolution, bool orientToPath) {
  SceneObject* o = &object;
  return tweens.Path(
      object.Id(), [o] { return o->Position(); }, [o](glm::vec3 p) { o->SetPosition(p); }, worldPoints, duration,
      type, resolution, Orient(o, true, orientToPath));
}

TweenHandle DOLocalPath(TweenManager& tweens, SceneObject& object, std::span<const glm::vec3> localPoints,
                        float duration, PathType type, int resolution, bool orientToPath) {
  SceneObject* o = &object;
  return tweens.Path(
      object.Id(), [o] { return o->LocalPosition(); }, [o](glm::vec3 p) { o->SetLocalPosition(p); }, localPoints,
      duration, type, resolution, Orient(o, false, orientToPath));
}

}  // namespace orbix
