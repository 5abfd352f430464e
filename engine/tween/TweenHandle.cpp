#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <cassert>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace orbix {

std::string TweenId::ToString() const {
  switch (_kind) {
    case Kind::None: return {};
    case Kind::Int: return std::to_string(_int);
    case Kind::Text: return _text;
  }
  return {};
}

namespace {

template <typename T>
bool SetFromValue(TweenSlot& s, T value) {
  if (auto* v = std::get_if<ValueTween<T>>(&s.value)) {
    v->fromInput = value;
    v->hasFrom = true;
    return true;
  }
  if constexpr (std::is_same_v<T, glm::vec3>) {
    if (auto* e = std::get_if<EulerTween>(&s.value)) {
      e->value.fromInput = value;
      e->value.hasFrom = true;
      return true;
    }
  }
  return false;
}

template <typename T>
TweenHandle FromValue(const TweenHandle& handle, TweenSlot* s, T value) {
  if (s) {
    s->isFrom = true;
    [[maybe_unused]] bool typed = SetFromValue(*s, value);
    assert(typed && "From(value): the value's type differs from the tween's value type");
  }
  return handle;
}

}  // namespace

TweenSlot* TweenHandle::Get() const { return _manager ? _manager->Resolve(_slot, _generation) : nullptr; }

TweenSlot* TweenHandle::GetTop() const {
  TweenSlot* s = Get();
  return s && s->parent == kNoSlot ? s : nullptr;
}

// [SECTION] State

bool TweenHandle::IsActive() const { return Get() != nullptr; }

bool TweenHandle::IsPlaying() const {
  TweenSlot* s = Get();
  if (!s || s->complete) return false;
  // A nested tween plays while its outermost sequence does.
  while (s->parent != kNoSlot) s = &_manager->Slot(s->parent);
  return s->playing && !s->complete;
}

bool TweenHandle::IsComplete() const {
  TweenSlot* s = Get();
  return s && s->complete;
}

bool TweenHandle::HasStarted() const {
  TweenSlot* s = Get();
  return s && s->started;
}

bool TweenHandle::IsNested() const {
  TweenSlot* s = Get();
  return s && s->parent != kNoSlot;
}

float TweenHandle::Duration(bool includeLoops) const {
  TweenSlot* s = Get();
  if (!s) return 0.0f;
  return includeLoops ? float(s->FullDuration()) : s->duration;
}

float TweenHandle::Elapsed() const {
  TweenSlot* s = Get();
  return s ? float(s->elapsed) : 0.0f;
}

int TweenHandle::CompletedLoops() const {
  TweenSlot* s = Get();
  return s ? s->completedLoops : 0;
}

ObjectId TweenHandle::Target() const {
  TweenSlot* s = Get();
  return s ? s->target : kNoObject;
}

// [SECTION] Settings

TweenHandle TweenHandle::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
  if (TweenSlot* s = Get()) {
    s->ease = ease;
    s->overshoot = overshootOrAmplitude;
    s->period = period;
  }
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (TweenSlot* s = Get()) s->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
  if (TweenSlot* s = Get()) {
    s->loops = count < 0 ? -1 : count;
    s->loopType = type;
  }
  return *this;
}

TweenHandle TweenHandle::SetId(TweenId id) const {
  if (TweenSlot* s = Get()) s->id = std::move(id);
  return *this;
}

TweenHandle TweenHandle::SetTarget(ObjectId target) const {
  if (TweenSlot* s = Get()) s->target = target;
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool ignoreTimeScale) const {
  if (TweenSlot* s = Get()) s->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
  if (TweenSlot* s = Get()) s->relative = relative;
  return *this;
}

TweenHandle TweenHandle::SetAutoKill(bool autoKill) const {
  if (TweenSlot* s = Get()) s->autoKill = autoKill;
  return *this;
}

TweenHandle TweenHandle::From() const {
  if (TweenSlot* s = Get()) s->isFrom = true;
  return *this;
}

TweenHandle TweenHandle::From(float value) const { return FromValue(*this, Get(), value); }
TweenHandle TweenHandle::From(glm::vec2 value) const { return FromValue(*this, Get(), value); }
TweenHandle TweenHandle::From(glm::vec3 value) const { return FromValue(*this, Get(), value); }
TweenHandle TweenHandle::From(glm::vec4 value) const { return FromValue(*this, Get(), value); }
TweenHandle TweenHandle::From(glm::quat value) const { return FromValue(*this, Get(), value); }

TweenHandle TweenHandle::OnStart(TweenCallback c) const {
  if (TweenSlot* s = Get()) s->onStart = std::move(c);
  return *this;
}

TweenHandle TweenHandle::OnUpdate(TweenCallback c) const {
  if (TweenSlot* s = Get()) s->onUpdate = std::move(c);
  return *this;
}

TweenHandle TweenHandle::OnStepComplete(TweenCallback c) const {
  if (TweenSlot* s = Get()) s->onStepComplete = std::move(c);
  return *this;
}

TweenHandle TweenHandle::OnComplete(TweenCallback c) const {
  if (TweenSlot* s = Get()) s->onComplete = std::move(c);
  return *this;
}

TweenHandle TweenHandle::OnKill(TweenCallback c) const {
  if (TweenSlot* s = Get()) s->onKill = std::move(c);
  return *this;
}

// [SECTION] Commands: top-level tweens only; a nested one follows its sequence.

void TweenHandle::Kill(bool complete) const {
  if (TweenSlot* s = GetTop()) _manager->KillCommand(*s, complete);
}

void TweenHandle::Complete() const {
  if (TweenSlot* s = GetTop()) _manager->Complete(*s);
}

void TweenHandle::Restart(bool includeDelay) const {
  if (TweenSlot* s = GetTop()) _manager->Restart(*s, includeDelay);
}

void TweenHandle::Rewind() const {
  if (TweenSlot* s = GetTop()) _manager->Rewind(*s);
}

void TweenHandle::Goto(float seconds, bool andPlay) const {
  if (TweenSlot* s = GetTop()) _manager->Goto(*s, seconds, andPlay);
}

void TweenHandle::Play() const {
  if (TweenSlot* s = GetTop()) s->playing = true;
}

void TweenHandle::Pause() const {
  if (TweenSlot* s = GetTop()) s->playing = false;
}

// [SECTION] Sequences

TweenSlot* SequenceHandle::Editable() const {
  TweenSlot* s = Get();
  return s && _manager->CanEdit(*s) ? s : nullptr;
}

SequenceHandle SequenceHandle::Append(TweenHandle tween) const {
  double length = 0.0;
  TweenSlot* s = Editable();
  if (s && _manager->Nest(*s, tween._slot, tween._generation, length)) {
    double at = s->duration;
    TweenManager::InsertItem(*s, at, tween._slot, {}, false);
    s->lastTweenStart = at;
    s->duration = float(at + length);
  }
  return *this;
}

SequenceHandle SequenceHandle::Prepend(TweenHandle tween) const {
  double length = 0.0;
  TweenSlot* s = Editable();
  if (s && _manager->Nest(*s, tween._slot, tween._generation, length)) {
    TweenManager::ShiftItems(*s, length);
    TweenManager::InsertItem(*s, 0.0, tween._slot, {}, true);
    s->lastTweenStart = 0.0;
  }
  return *this;
}

SequenceHandle SequenceHandle::Join(TweenHandle tween) const {
  double length = 0.0;
  TweenSlot* s = Editable();
  if (s && _manager->Nest(*s, tween._slot, tween._generation, length)) {
    double at = s->lastTweenStart;
    TweenManager::InsertItem(*s, at, tween._slot, {}, false);
    s->duration = float(std::max(double(s->duration), at + length));
  }
  return *this;
}

SequenceHandle SequenceHandle::Insert(float atSeconds, TweenHandle tween) const {
  double length = 0.0;
  TweenSlot* s = Editable();
  if (s && _manager->Nest(*s, tween._slot, tween._generation, length)) {
    double at = std::max(0.0, double(atSeconds));
    TweenManager::InsertItem(*s, at, tween._slot, {}, false);
    s->lastTweenStart = at;
    s->duration = float(std::max(double(s->duration), at + length));
  }
  return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
  if (TweenSlot* s = Editable()) s->duration += std::max(0.0f, seconds);
  return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
  if (TweenSlot* s = Editable()) TweenManager::ShiftItems(*s, std::max(0.0f, seconds));
  return *this;
}

SequenceHandle SequenceHandle::AppendCallback(TweenCallback callback) const {
  if (TweenSlot* s = Editable()) TweenManager::InsertItem(*s, s->duration, kNoSlot, std::move(callback), false);
  return *this;
}

SequenceHandle SequenceHandle::PrependCallback(TweenCallback callback) const {
  if (TweenSlot* s = Editable()) TweenManager::InsertItem(*s, 0.0, kNoSlot, std::move(callback), true);
  return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atSeconds, TweenCallback callback) const {
  if (TweenSlot* s = Editable()) {
    double at = std::max(0.0, double(atSeconds));
    TweenManager::InsertItem(*s, at, kNoSlot, std::move(callback), false);
    s->duration = float(std::max(double(s->duration), at));
  }
  return *this;
}

}  // namespace orbix
