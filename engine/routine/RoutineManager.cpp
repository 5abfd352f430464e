/*
 * Keeps suspended coroutines in pooled slots and resumes those whose wait is over. Start fills a
 * slot and calls Resume, which runs the coroutine to its next suspension and turns the recorded
 * wait into a due time or frame. RunAll, driven by Step or Update, compares that with the stepped
 * clocks. Ending and stopping go through Cancel to Release, which changes the slot's generation so
 * that old handles and _order entries no longer match. Coroutine code and its destructors may call
 * back into the manager, so loops that run or destroy coroutines index _order and copy each entry.
 */
#include "engine/routine/RoutineManager.h"

#include <fmt/format.h>

#include "engine/core/ObjectRegistry.h"
#include "engine/log/Log.h"

namespace orbix {
namespace {
// Frame deltas are floats summed into doubles; a wait of 0.5 s over five 0.1 s frames must end
// on the fifth.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

struct RoutineManager::Entry {
  RoutineState state;
  Routine::Handle root;
  ObjectId runner;
  std::string name;
  double resumeAt = 0.0;      // Seconds / SecondsRealtime: clock value to reach
  uint64_t resumeFrame = 0;   // Frames: frame number to reach
  uint32_t index = 0;
  // Starts at 1 because generation 0 marks an invalid handle.
  uint32_t generation = 1;
  bool live = false;
  bool resuming = false;   // its coroutine is running right now
  bool cancelled = false;  // stopped while resuming; destroyed once it suspends
};

RoutineManager::RoutineManager(const ObjectRegistry& registry, const FrameTime* liveTime)
    : _registry(&registry), _liveTime(liveTime) {}

RoutineManager::~RoutineManager() {
  for (auto& entry : _entries)
    if (entry->live) Cancel(*entry);
}

// New waits count from the live clock when there is one, while WaitOver compares against the
// clocks of the last Step or Update.
double RoutineManager::ScaledNow() const { return _liveTime ? _liveTime->time : _scaledTime; }
double RoutineManager::UnscaledNow() const { return _liveTime ? _liveTime->unscaledTime : _unscaledTime; }
uint64_t RoutineManager::FrameNow() const { return _liveTime ? _liveTime->frameCount : _frame; }

RoutineManager::Entry* RoutineManager::Resolve(RoutineHandle handle) const {
  if (!handle.IsValid() || handle.slot >= _entries.size()) return nullptr;
  Entry* e = _entries[handle.slot].get();
  // A cancelled routine already counts as ended, even while its coroutine still runs.
  return e->live && !e->cancelled && e->generation == handle.generation ? e : nullptr;
}

RoutineHandle RoutineManager::Start(ObjectId runner, Routine routine, std::string_view name) {
  // The coroutine is owned here from now on, so an early return has to destroy it.
  Routine::Handle root = routine.Release();
  if (!root) return {};
  if (runner.IsValid() && !_registry->IsAlive(runner)) {
    Log::Warning(fmt::format("[Routine] {} not started: its runner is gone", name.empty() ? "a routine" : name));
    root.destroy();
    return {};
  }
  if (_free.empty()) {
    _entries.push_back(std::make_unique<Entry>());
    _entries.back()->index = uint32_t(_entries.size() - 1);
    _free.push_back(_entries.back()->index);
  }
  Entry& e = *_entries[_free.back()];
  _free.pop_back();
  e.live = true;
  e.cancelled = false;
  e.root = root;
  e.runner = runner;
  e.name.assign(name);
  e.state = RoutineState{};
  e.state.leaf = root;
  root.promise().state = &e.state;
  // Listed before it first runs, so routines it starts itself come after it in the order.
  _order.push_back(OrderEntry{e.index, e.generation});
  ++_runningCount;
  // Copied before Resume: if the routine ends at once, Release moves the slot from generation 5 to
  // 6, say, and the returned handle with 5 is already dead.
  RoutineHandle handle{e.index, e.generation};
  Resume(e);
  return handle;
}

void RoutineManager::Resume(Entry& e) {
  e.resuming = true;
  // Cleared so that a suspension that records nothing reads as None, not as the previous wait.
  e.state.wait = RoutineWait{};
  // One call may run several levels: a child that ends hands control straight to its parent.
  e.state.leaf.resume();
  e.resuming = false;
  // The resuming flag must be down by now, or Cancel would only mark the entry again and never
  // release it.
  if (e.root.done() || e.cancelled) {
    Cancel(e);
    return;
  }
  // The wait counts from now: this frame when the engine's live time is known.
  const RoutineWait& wait = e.state.wait;
  // A wait of 0.5 begun at clock 2.0 is due at 2.5.
  if (wait.kind == RoutineWaitKind::Seconds) e.resumeAt = ScaledNow() + wait.seconds;
  if (wait.kind == RoutineWaitKind::SecondsRealtime) e.resumeAt = UnscaledNow() + wait.seconds;
  // A suspension on a foreign awaitable records no wait: it is resumed next frame.
  e.resumeFrame = FrameNow() + uint64_t(wait.kind == RoutineWaitKind::Frames ? wait.frames : 1);
}

void RoutineManager::Cancel(Entry& e) {
  if (!e.live) return;
  // A running coroutine's frame cannot be destroyed under it, so the request is only noted.
  if (e.resuming) {
    e.cancelled = true;  // destroyed by Resume once the coroutine suspends
    return;
  }
  Release(e);
}

void RoutineManager::Release(Entry& e) {
  // The frame is destroyed last, from this copy: destructors of its locals may call the manager
  // and even reuse the slot, so the entry must not be touched after that.
  Routine::Handle root = e.root;
  e.live = false;
  e.cancelled = false;
  e.root = {};
  e.state = RoutineState{};
  // On wrap-around 0 is skipped, since a handle with it would count as invalid.
  if (++e.generation == 0) e.generation = 1;
  e.name.clear();
  --_runningCount;
  _orderDirty = true;
  _free.push_back(e.index);
  // Destroying the root frame destroys the children it awaits (their Routine objects live in it).
  if (root) root.destroy();
}

bool RoutineManager::Stop(RoutineHandle handle) {
  Entry* e = Resolve(handle);
  if (!e) return false;
  Cancel(*e);
  return true;
}

int RoutineManager::StopAll(ObjectId runner) {
  // Routines bound to no object are not stopped this way; StopEverything reaches them.
  if (!runner.IsValid()) return 0;
  int stopped = 0;
  // The size is read anew each round, so a routine that a destructor starts for this runner is
  // cancelled too.
  for (size_t i = 0; i < _order.size(); ++i) {
    OrderEntry o = _order[i];
    Entry& e = *_entries[o.slot];
    // Skipping cancelled entries keeps a routine that is still running from being counted by a
    // second call.
    if (!e.live || e.cancelled || e.generation != o.generation || e.runner != runner) continue;
    Cancel(e);
    ++stopped;
  }
  return stopped;
}

int RoutineManager::StopEverything() {
  int stopped = 0;
  for (size_t i = 0; i < _order.size(); ++i) {
    OrderEntry o = _order[i];
    Entry& e = *_entries[o.slot];
    if (!e.live || e.cancelled || e.generation != o.generation) continue;
    Cancel(e);
    ++stopped;
  }
  return stopped;
}

bool RoutineManager::IsRunning(RoutineHandle handle) const { return Resolve(handle) != nullptr; }

size_t RoutineManager::RunningCount(ObjectId runner) const {
  size_t n = 0;
  for (const OrderEntry& o : _order) {
    const Entry& e = *_entries[o.slot];
    // Leaves out cancelled routines that are still running, which _runningCount includes until
    // their release.
    if (e.live && !e.cancelled && e.generation == o.generation && e.runner == runner) ++n;
  }
  return n;
}

void RoutineManager::Step(const FrameTime& time) {
  // The clocks are set before RunAll because WaitOver reads them.
  _scaledTime = time.time;
  _unscaledTime = time.unscaledTime;
  _frame = time.frameCount;
  RunAll();
}

void RoutineManager::Update(float scaledDelta, float unscaledDelta) {
  _scaledTime += scaledDelta;
  _unscaledTime += unscaledDelta;
  ++_frame;
  RunAll();
}

bool RoutineManager::WaitOver(const Entry& e) const {
  const RoutineWait& wait = e.state.wait;
  switch (wait.kind) {
    case RoutineWaitKind::Seconds: return _scaledTime + kTimeEpsilon >= e.resumeAt;
    case RoutineWaitKind::SecondsRealtime: return _unscaledTime + kTimeEpsilon >= e.resumeAt;
    case RoutineWaitKind::Until:
    // The predicate lives in the suspended coroutine's frame, so it may be called only while that
    // wait stands.
    case RoutineWaitKind::While: return wait.evaluate(wait.predicate);
    // WaitFrames(3) begun in frame 10 is over in frame 13; None was given a due frame one ahead.
    case RoutineWaitKind::Frames:
    case RoutineWaitKind::None: return _frame >= e.resumeFrame;
  }
  return true;
}

void RoutineManager::RunAll() {
  // A counter rather than a flag, since a routine may step the manager again; only the outermost
  // pass may compact _order, as erasing would shift the outer loop's index.
  ++_stepping;
  // Routines started below were run by Start already; they are first checked next Step.
  const size_t count = _order.size();
  for (size_t i = 0; i < count; ++i) {
    OrderEntry o = _order[i];
    Entry& e = *_entries[o.slot];
    if (!e.live || e.cancelled || e.generation != o.generation) continue;
    // Checked before the wait, so a predicate is not called once its runner is gone.
    if (e.runner.IsValid() && !_registry->IsAlive(e.runner)) {
      Cancel(e);
      continue;
    }
    if (WaitOver(e)) Resume(e);
  }
  --_stepping;
  if (_orderDirty && _stepping == 0) {
    // If slot 2 ended at generation 4 and was started again at 5, the entry {2, 4} goes and {2, 5}
    // stays.
    std::erase_if(_order, [this](const OrderEntry& o) {
      const Entry& e = *_entries[o.slot];
      return !e.live || e.generation != o.generation;
    });
    _orderDirty = false;
  }
}

void RoutineManager::List(std::vector<RoutineInfo>& out) const {
  for (const OrderEntry& o : _order) {
    const Entry& e = *_entries[o.slot];
    if (!e.live || e.cancelled || e.generation != o.generation) continue;
    RoutineInfo info;
    info.handle = RoutineHandle{e.index, e.generation};
    info.name = e.name;
    info.runner = e.runner;
    info.waitKind = e.state.wait.kind;
    info.depth = e.state.leafDepth;
    // The live clock can be past the due time before the next Step, so the rest is held at 0.
    if (info.waitKind == RoutineWaitKind::Seconds) info.secondsLeft = std::max(0.0, e.resumeAt - ScaledNow());
    if (info.waitKind == RoutineWaitKind::SecondsRealtime)
      info.secondsLeft = std::max(0.0, e.resumeAt - UnscaledNow());
    if (info.waitKind == RoutineWaitKind::Frames)
      info.framesLeft = e.resumeFrame > FrameNow() ? int(e.resumeFrame - FrameNow()) : 0;
    out.push_back(info);
  }
}

std::string_view RoutineManager::WaitKindName(RoutineWaitKind kind) {
  switch (kind) {
    // Also shown for a routine suspended on a foreign awaitable, which records no wait.
    case RoutineWaitKind::None: return "Running";
    case RoutineWaitKind::Seconds: return "WaitSeconds";
    case RoutineWaitKind::SecondsRealtime: return "WaitSecondsRealtime";
    case RoutineWaitKind::Frames: return "WaitFrames";
    case RoutineWaitKind::Until: return "WaitUntil";
    case RoutineWaitKind::While: return "WaitWhile";
  }
  return "?";
}

// An unnamed routine, nested one deep with half a second left, reads "<unnamed> (runner 12:1)
// WaitSeconds 0.50s, depth 1".
std::string RoutineManager::Describe(const RoutineInfo& info) {
  std::string text = fmt::format("{} (runner {}:{}) {}", info.name.empty() ? "<unnamed>" : info.name,
                                 info.runner.index, info.runner.generation, WaitKindName(info.waitKind));
  if (info.waitKind == RoutineWaitKind::Seconds || info.waitKind == RoutineWaitKind::SecondsRealtime)
    text += fmt::format(" {:.2f}s", info.secondsLeft);
  if (info.waitKind == RoutineWaitKind::Frames) text += fmt::format(" {} frames", info.framesLeft);
  if (info.depth > 0) text += fmt::format(", depth {}", info.depth);
  return text;
}

}  // namespace orbix
