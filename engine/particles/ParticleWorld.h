#pragma once
// ParticleWorld: the list of enabled particle systems the engine steps once per frame
// (after tweens: a tween that moves an emitter this frame moves where it emits). Systems
// add themselves when enabled and leave when disabled or destroyed; a system that leaves
// while the world steps is skipped, never touched. Owned by Engine. Main thread only.

#include <cstddef>
#include <vector>

#include "engine/core/FrameTime.h"

namespace orbix {

class ParticleSystem;

class ParticleWorld {
 public:
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  void Step(const FrameTime& time);
  size_t Count() const;

 private:
  std::vector<ParticleSystem*> _systems;
  bool _stepping = false;
  bool _hasHoles = false;
};

}  // namespace orbix
