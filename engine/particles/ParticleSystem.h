#pragma once
// ParticleSystem: a component that emits, moves and ages particles, and the live particle
// array the renderer draws (position, size, colour, rotation) with its texture and sorting
// order. One system is its own renderer.
//
// Emission: `bursts` at their times in each cycle plus `rateOverTime` per second, for
// `duration` seconds; `looping` starts a new cycle at the end, otherwise emission stops and
// the system lives on until its last particle dies. Each particle draws its lifetime, speed,
// size, rotation and colour from the start ranges, leaves in a random direction within
// `spreadAngle` degrees of `direction` (local axes; 180: any direction) from a random point
// within `shapeRadius`, falls with `gravity` (world units per second squared) and fades and
// shrinks toward `endAlpha` and `endSizeScale` of its start. Positions are in world space,
// so debris stays where it was thrown when the emitter moves.
//
// Deterministic: a seeded generator (`randomSeed`, re-seeded at every Play), so the same
// settings and frames give the same particles. With `playOnAwake` a system plays whenever it
// is enabled (a pooled effect taken again plays again). The engine steps every enabled
// system once per frame (ParticleWorld) on scaled time, or unscaled with `useUnscaledTime`.
// The particle array is reserved at Play: frames never allocate. Main thread only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class ParticleWorld;

struct Particle {
  glm::vec3 position{0.0f};  // world
  glm::vec3 velocity{0.0f};
  float size = 1.0f;
  float startSize = 1.0f;
  glm::vec4 color{1.0f};
  glm::vec4 startColor{1.0f};
  float rotation = 0.0f;  // degrees about the view axis
  float angularVelocity = 0.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 0;
};

class ParticleSystem : public Component {
 public:
  // [SECTION] Settings (set before Play; changes to ranges apply to later particles)
  float duration = 1.0f;
  bool looping = false;
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  int maxParticles = 200;
  FloatRange startLifetime{1.0f, 1.0f};
  FloatRange startSpeed{5.0f, 5.0f};
  FloatRange startSize{1.0f, 1.0f};
  FloatRange startRotation{0.0f, 0.0f};
  FloatRange angularVelocity{0.0f, 0.0f};
  glm::vec4 startColorMin{1.0f};
  glm::vec4 startColorMax{1.0f};
  glm::vec3 gravity{0.0f};
  float rateOverTime = 0.0f;
  std::vector<ParticleBurst> bursts;
  glm::vec3 direction{0.0f, 1.0f, 0.0f};
  float spreadAngle = 180.0f;
  float shapeRadius = 0.0f;
  float endAlpha = 1.0f;
  float endSizeScale = 1.0f;
  uint32_t randomSeed = 1;

  // [SECTION] Renderer
  std::string texture;
  int sortingOrder = 0;
  // Drawn only inside a sprite mask.
  bool visibleInsideMask = false;

  // [SECTION] Control
  // Restarts: clears the particles, cycle time 0, re-seeds, emits from the next Step.
  void Play();
  // Emission stops; live particles finish their lives.
  void Stop();
  void Clear();
  // Emits `count` particles now (even when stopped).
  void Emit(int count);
  // Advances by dt seconds.
  void Step(float dt);

  bool IsPlaying() const { return _playing; }
  // Playing or with live particles.
  bool IsAlive() const { return _playing || !_particles.empty(); }
  // Seconds into the current cycle.
  float Time() const { return _time; }
  // Valid until the next Step, Play, Emit or Clear.
  std::span<const Particle> Particles() const { return _particles; }
  size_t ParticleCount() const { return _particles.size(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  uint32_t NextRandom();
  float Random01();
  float Pick(FloatRange range);
  glm::vec3 RandomDirection();
  void EmitOne();
  void EmitDue(float from, float to);

  std::vector<Particle> _particles;
  uint64_t _rng = 0;
  float _time = 0.0f;
  int _rateEmitted = 0;  // rate particles of the current cycle
  bool _playing = false;
  ParticleWorld* _world = nullptr;  // where it is stepped while enabled
};

}  // namespace orbix
