/*
 * Turns UI component properties into tweens. Each shortcut passes a getter, a setter and an end
 * value to Property, which wraps the pair so that the component is looked up again on every call,
 * then starts the tween through TweenManager::To. No component reference is kept, but the scene
 * pointer is, so the scene must outlive the tweens.
 */
#include "engine/ui/UITweens.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace orbix {
namespace {

// A getter and setter pair over one property of a component found by id each time.
template <typename C, typename V, typename Get, typename Set>
TweenHandle Property(TweenManager& tweens, C& component, Get get, Set set, V end, float duration) {
  Scene* scene = &component.Owner().GetScene();
  const ObjectId id = component.Id();
  // The unchecked cast holds because the id was taken from a C.
  auto resolve = [scene, id] { return static_cast<C*>(scene->FindComponent(id)); };
  return tweens.To(
      component.Owner().Id(),
      TweenGetter<V>([resolve, get] {
        C* c = resolve();
        // With the component gone the getter yields a zero value and the setter writes nothing, so
        // a leftover step has no effect.
        return c ? get(*c) : V{};
      }),
      TweenSetter<V>([resolve, set](V v) {
        if (C* c = resolve()) set(*c, v);
      }),
      end, duration);
}

}  // namespace

TweenHandle DOFade(TweenManager& tweens, CanvasGroup& group, float endAlpha, float duration) {
  return Property(
      tweens, group, [](CanvasGroup& g) { return g.Alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); },
      endAlpha, duration);
}

TweenHandle DOFade(TweenManager& tweens, Graphic& graphic, float endAlpha, float duration) {
  return Property(
      tweens, graphic, [](Graphic& g) { return g.Alpha(); }, [](Graphic& g, float a) { g.SetAlpha(a); }, endAlpha,
      duration);
}

// Writes all four channels, so a DOFade running on the same graphic competes with it for alpha.
TweenHandle DOColor(TweenManager& tweens, Graphic& graphic, glm::vec4 endColor, float duration) {
  return Property(
      tweens, graphic, [](Graphic& g) { return g.Color(); }, [](Graphic& g, glm::vec4 c) { g.SetColor(c); },
      endColor, duration);
}

TweenHandle DOFillAmount(TweenManager& tweens, Image& image, float endAmount, float duration) {
  return Property(
      tweens, image, [](Image& i) { return i.FillAmount(); }, [](Image& i, float f) { i.SetFillAmount(f); },
      endAmount, duration);
}

TweenHandle DOAnchorPos(TweenManager& tweens, RectTransform& rect, glm::vec2 end, float duration) {
  return Property(
      tweens, rect, [](RectTransform& r) { return r.AnchoredPosition(); },
      [](RectTransform& r, glm::vec2 p) { r.SetAnchoredPosition(p); }, end, duration);
}

// Y is read again at each write, so a DOAnchorPosY can run alongside. From (10, 20) towards x =
// 50, a step with value 30 writes (30, current y), not (30, 20).
TweenHandle DOAnchorPosX(TweenManager& tweens, RectTransform& rect, float endX, float duration) {
  return Property(
      tweens, rect, [](RectTransform& r) { return r.AnchoredPosition().x; },
      [](RectTransform& r, float x) { r.SetAnchoredPosition({x, r.AnchoredPosition().y}); }, endX, duration);
}

TweenHandle DOAnchorPosY(TweenManager& tweens, RectTransform& rect, float endY, float duration) {
  return Property(
      tweens, rect, [](RectTransform& r) { return r.AnchoredPosition().y; },
      [](RectTransform& r, float y) { r.SetAnchoredPosition({r.AnchoredPosition().x, y}); }, endY, duration);
}

// Both axes are written on every step, so a size change made elsewhere during the tween is
// overwritten.
TweenHandle DOSizeDelta(TweenManager& tweens, RectTransform& rect, glm::vec2 end, float duration) {
  return Property(
      tweens, rect, [](RectTransform& r) { return r.SizeDelta(); },
      [](RectTransform& r, glm::vec2 s) { r.SetSizeDelta(s); }, end, duration);
}

}  // namespace orbix
