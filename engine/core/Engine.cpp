#include "engine/core/Engine.h"

#include <cassert>

#include "engine/resources/Resources.h"

namespace orbix {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineConfig config) : _config(std::move(config)) {
  _clock = _config.clock ? _config.clock : std::make_shared<SystemClock>();
  _resources = std::make_unique<Resources>(_config.resourceDir);
  gCurrent = this;
}

Engine::~Engine() {
  if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::Get() {
  assert(gCurrent && "no Engine exists: create one before touching engine services");
  return *gCurrent;
}

Engine* Engine::TryGet() { return gCurrent; }

void Engine::Step(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  _time.unscaledDeltaTime = dt;
  _time.deltaTime = dt * _time.timeScale;
  _time.unscaledTime += dt;
  _time.time += _time.deltaTime;
  ++_time.frameCount;

  RunHooks(FramePhase::Input);
  RunHooks(FramePhase::Update);
  RunHooks(FramePhase::MainThreadQueue);
}

uint64_t Engine::AddHook(FramePhase phase, Hook hook) {
  uint64_t id = _nextHookId++;
  // While hooks run, new ones wait aside: growing _hooks would move the running hook.
  (_runningHooks ? _pendingHooks : _hooks).push_back(HookEntry{id, phase, std::move(hook), false});
  return id;
}

void Engine::RemoveHook(uint64_t id) {
  // Marked, not erased, so that a hook removing itself (or another) mid-run is safe; the
  // marked entries are dropped after the run.
  for (auto& entry : _hooks)
    if (entry.id == id) entry.removed = true;
  for (auto& entry : _pendingHooks)
    if (entry.id == id) entry.removed = true;
}

void Engine::RunHooks(FramePhase phase) {
  // Hooks added during the run start with the next phase run.
  _runningHooks = true;
  for (auto& entry : _hooks)
    if (entry.phase == phase && !entry.removed) entry.hook();
  _runningHooks = false;
  std::erase_if(_hooks, [](const HookEntry& e) { return e.removed; });
  if (!_pendingHooks.empty()) {
    for (auto& entry : _pendingHooks) _hooks.push_back(std::move(entry));
    _pendingHooks.clear();
  }
}

}  // namespace orbix
