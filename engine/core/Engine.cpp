#include "engine/core/Engine.h"

#include <cassert>

#include "engine/audio/AudioKit.h"
#include "engine/core/Singleton.h"
#include "engine/events/EventBus.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineManager.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "engine/timer/DelayedActions.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIManager.h"

namespace orbix {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineConfig config) : _config(std::move(config)) {
  _clock = _config.clock ? _config.clock : std::make_shared<SystemClock>();
  _resources = std::make_unique<Resources>(_config.resourceDir);
  _storage = std::make_unique<Storage>(_config.dataDir);
  _events = std::make_unique<EventBus>();
  _scene = std::make_unique<Scene>(_registry);
  _tweens = std::make_unique<TweenManager>(_registry);
  _routines = std::make_unique<RoutineManager>(_registry, &_time);
  _delayed = std::make_unique<DelayedActions>(_registry, &_time);
  _audio = std::make_unique<AudioKit>();
  _ui = std::make_unique<UIManager>(*_scene, *_tweens, *_events, *_delayed, *_audio);
  _ui->SetScreenSize(_screen.width, _screen.height);
  _input = std::make_unique<Input>(_ui.get(), _scene.get());
  _particles = std::make_unique<ParticleWorld>();
  gCurrent = this;
}

Engine::~Engine() {
  // The game's services live on this engine's scene and storage: end them first. Then the
  // UI and the scene, whose destroy hooks may still kill their tweens and routines.
  DestroySingletons();
  _ui.reset();
  _scene.reset();
  // After the scene: components clear their input handlers and leave the particle world as
  // they are destroyed.
  _input.reset();
  _particles.reset();
  _delayed.reset();
  _routines.reset();
  _tweens.reset();
  _audio.reset();
  _events.reset();
  _storage.reset();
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

  _scene->RunStarts();
  _input->StepFrame();
  RunHooks(FramePhase::Input);
  RunHooks(FramePhase::Update);
  _routines->Step(_time);
  _tweens->Step(_time);
  _particles->Step(_time);
  _delayed->Step(_time);
  RunHooks(FramePhase::MainThreadQueue);
  _scene->FlushDestroyed();
}

void Engine::SetScreen(ScreenInfo screen) {
  _screen = screen;
  _ui->SetScreenSize(screen.width, screen.height);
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
