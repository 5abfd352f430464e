#include "engine/particles/ParticleWorld.h"

#include <algorithm>

#include "engine/particles/ParticleSystem.h"

namespace orbix {

void ParticleWorld::Add(ParticleSystem& system) {
  if (std::find(_systems.begin(), _systems.end(), &system) == _systems.end()) _systems.push_back(&system);
}

void ParticleWorld::Remove(ParticleSystem& system) {
  auto it = std::find(_systems.begin(), _systems.end(), &system);
  if (it == _systems.end()) return;
  if (_stepping) {
    // A hole, dropped after the step, so the running loop keeps its place.
    *it = nullptr;
    _hasHoles = true;
  } else {
    _systems.erase(it);
  }
}

void ParticleWorld::Step(const FrameTime& time) {
  _stepping = true;
  // Index loop: a system enabled during the step is appended and steps this frame too.
  for (size_t i = 0; i < _systems.size(); ++i)
    if (ParticleSystem* system = _systems[i]) system->Step(system->useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
  _stepping = false;
  if (_hasHoles) {
    std::erase(_systems, nullptr);
    _hasHoles = false;
  }
}

size_t ParticleWorld::Count() const {
  return static_cast<size_t>(std::count_if(_systems.begin(), _systems.end(), [](auto* s) { return s != nullptr; }));
}

}  // namespace orbix
