/*
 * Simulates one emitter's particles: Step ages and moves the live ones, then EmitDue works out
 * which bursts and rate particles fall in the elapsed slice of the cycle. Both kinds end in
 * EmitOne, which takes its random start values from the one generator state _rng. The number and
 * order of draws thus shape all later particles, and adding or moving a draw changes what a given
 * seed produces. The array keeps no order, because a dead particle is overwritten by the last one.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/scene/SceneObject.h"

namespace orbix {

// [SECTION] Life

void ParticleSystem::OnEnable() {
  // Outside an engine (a scene built alone) the owner steps the system itself.
  if (Engine* engine = Engine::TryGet()) {
    _world = &engine->Particles();
    _world->Add(*this);
  }
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // The world it joined; with no engine left, that world has gone with it.
  if (_world && Engine::TryGet()) _world->Remove(*this);
  _world = nullptr;
}

// After an earlier OnDisable _world is already null, so this second pass does nothing.
void ParticleSystem::OnDestroy() { OnDisable(); }

// [SECTION] Control

void ParticleSystem::Play() {
  _particles.clear();
  // A negative cap would become a huge size_t, hence the floor of 0.
  _particles.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
  _rng = randomSeed;
  _time = 0.0f;
  _rateEmitted = 0;
  _playing = true;
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

// [SECTION] Random

uint32_t ParticleSystem::NextRandom() {
  // splitmix64: small, fast and the same everywhere.
  uint64_t z = (_rng += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// Keeps the top 24 bits, which a float holds exactly, and scales by 1/2^24: the result runs from 0
// to 16777215/16777216 and never reaches 1.
float ParticleSystem::Random01() { return static_cast<float>(NextRandom() >> 8) * (1.0f / 16777216.0f); }

// Uses up one draw even when min equals max, so narrowing a range does not shift the sequence.
float ParticleSystem::Pick(FloatRange range) { return range.min + (range.max - range.min) * Random01(); }

glm::vec3 ParticleSystem::RandomDirection() {
  // Uniform over the cap of `spreadAngle` degrees around `direction`.
  const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  // Equal steps of cosTheta cover equal areas of the sphere; 180 degrees gives 1 - 2u, 90 degrees
  // gives 1 - u.
  const float cosTheta = 1.0f - Random01() * (1.0f - std::cos(spread));
  // Rounding can push the difference slightly below 0, where sqrt would give NaN.
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = Random01() * glm::two_pi<float>();
  const glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  const glm::vec3 axis = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
  return glm::quat(glm::vec3(0, 1, 0), axis) * local;
}

// [SECTION] Simulation

void ParticleSystem::EmitOne() {
  if (static_cast<int>(_particles.size()) >= maxParticles) return;
  const SceneObject& owner = Owner();
  const glm::quat rotation = owner.Rotation();
  Particle p;
  p.position = owner.Position();
  // The cube root spreads points evenly by volume: a draw of 0.125 lands at half the radius, whose
  // ball holds an eighth of the volume.
  if (shapeRadius > 0.0f) p.position += rotation * (RandomDirection() * (shapeRadius * std::cbrt(Random01())));
  p.velocity = rotation * RandomDirection() * Pick(startSpeed);
  p.startSize = p.size = Pick(startSize);
  p.rotation = Pick(startRotation);
  p.angularVelocity = Pick(angularVelocity);
  p.lifetime = Pick(startLifetime);
  const float mix = Random01();
  p.startColor = p.color = startColorMin + (startColorMax - startColorMin) * mix;
  _particles.push_back(p);
}

void ParticleSystem::EmitDue(float from, float to) {
  // The window is half open, so a burst on the border of two steps fires once, in the later one.
  for (const ParticleBurst& burst : bursts)
    if (burst.time >= from && burst.time < to) Emit(burst.count);
  if (rateOverTime <= 0.0f) return;
  // Counted from the cycle's start, not summed per frame: frame rounding never loses one.
  const int due = static_cast<int>(rateOverTime * to + 1e-4f);
  Emit(due - _rateEmitted);
  // Advances even when EmitOne refused particles at the cap, so those are not made up later.
  _rateEmitted = due;
}

void ParticleSystem::Step(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  // Age first: particles born in this step start their life at its end.
  for (size_t i = 0; i < _particles.size();) {
    Particle& p = _particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, so the particle moved in here is still aged in this step.
      p = _particles.back();
      _particles.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
    p.size = p.startSize * (1.0f + (endSizeScale - 1.0f) * t);
    p.color.a = p.startColor.a * (1.0f + (endAlpha - 1.0f) * t);
    ++i;
  }

  // A zero duration must not reach the loop below, which subtracts it until the time fits.
  if (!_playing || duration <= 0.0f) {
    if (duration <= 0.0f) _playing = false;
    return;
  }
  float from = _time;
  float to = _time + dt;
  if (looping) {
    // With duration 1, _time 0.9 and dt 0.3, this emits for 0.9 to 1, then for 0 to 0.2 of the
    // next cycle.
    while (to >= duration) {
      EmitDue(from, duration);
      from = 0.0f;
      to -= duration;
      _rateEmitted = 0;
    }
    EmitDue(from, to);
    _time = to;
    return;
  }
  if (to >= duration) {
    EmitDue(from, duration);
    _time = duration;
    _playing = false;
    return;
  }
  EmitDue(from, to);
  _time = to;
}

}  // namespace orbix
