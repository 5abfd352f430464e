#pragma once
// ParticleManager: plays particle effects by name. Effects are code-defined templates (a
// builder that fills a fresh object with ParticleSystems): the cube explosion debris, the
// glass break and the result panel's fireworks are built in; more can be registered.
//
// A played effect is a new scene object owned by its parent (or a root). When its main
// particle system (the root's, else the first below it) does not loop and the caller asks
// for it, the effect is destroyed after the system's duration plus a margin; the destroy is
// bound to the effect, so an effect destroyed earlier (with its parent) goes quietly.
//
// A lazily created plain singleton (VantSingleton). Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/app/VantSingleton.h"

namespace orbix {

class ParticleSystem;
class SceneObject;

class ParticleManager : public VantSingleton<ParticleManager> {
 public:
  static constexpr std::string_view TAG = "ParticleManager";
  static constexpr std::string_view kExplosion = "effect_explosion";
  static constexpr std::string_view kGlassBreak = "effect_glass_break";
  static constexpr std::string_view kFireworks = "efx_colegamefirework";
  // Seconds a one-shot effect outlives its system's duration (its last particles fade).
  static constexpr float kDestroyMargin = 1.0f;

  using EffectBuilder = std::function<void(SceneObject& root)>;

  // The effect under `parent` at local `position`, uniform local scale `scale`, every
  // system at `sortingOrder`. Null (and a log line) for an unknown name.
  SceneObject* PlayParticle(std::string_view effName, SceneObject* parent, glm::vec3 position, float scale,
                            int sortingOrder, bool destory = true);
  // The effect as a root object; destroyed destoryTime seconds after its duration.
  SceneObject* PlayParticle(std::string_view effName, bool autoDsetroy, float destoryTime, int sortingOrder);
  // Every particle system under `obj` gets the order; with showInMask they are drawn only
  // inside a sprite mask.
  static void ChangeSortingOrder(SceneObject& obj, int sortingOrder, bool showInMask);

  // Adds or replaces an effect template.
  void RegisterEffect(std::string name, EffectBuilder builder);
  bool HasEffect(std::string_view name) const;

  // The built-in templates (the pooled explosion builds its pieces with the first).
  static void BuildExplosionDebris(SceneObject& root);
  static void BuildGlassBreak(SceneObject& root);
  static void BuildFireworks(SceneObject& root);
  // The root's system, else the first one below it; null when there is none.
  static ParticleSystem* MainSystem(SceneObject& effect);

 private:
  friend class VantSingleton<ParticleManager>;
  ParticleManager();

  SceneObject* Instantiate(std::string_view effName, SceneObject* parent);
  void ScheduleDestroy(SceneObject& effect, float extraSeconds);

  struct Effect {
    std::string name;
    EffectBuilder build;
  };
  std::vector<Effect> _effects;
};

}  // namespace orbix
