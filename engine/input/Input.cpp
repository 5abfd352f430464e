/*
 * Turns raw platform reports into per-finger touches, then drives one press through the UI, a drag
 * or a world click. Reports wait in _queue until StepFrame; Apply feeds them to the finger's slot
 * and refuses those that would hide a phase, which stay queued for the next frame. Game code reads
 * a copy of the slots, while Dispatch works on the slots themselves and follows one finger in
 * _pointer. Advancing has to come before dispatching, which acts on the phases just set.
 */
#include "engine/input/Input.h"

#include <cassert>
#include <limits>

#include <fmt/format.h>

#include "engine/input/UIDragHandler.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIManager.h"

namespace orbix {
namespace {

// A release far off every rect: the UI lets go of its press without clicking (a cancel).
constexpr glm::vec2 kNowhere{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};

bool PastThreshold(glm::vec2 start, glm::vec2 now) {
  const glm::vec2 d = now - start;
  // Comparing squares saves a root. Exactly 10 pixels is still a click: an offset of (6, 8) gives
  // 100, which is not greater than 100.
  return glm::dot(d, d) > Input::kDragThreshold * Input::kDragThreshold;
}

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

Input::Input(UIManager* ui, Scene* scene) : _ui(ui), _scene(scene) {}

// [SECTION] Platform side

void Input::Queue(EventKind kind, int fingerId, glm::vec2 position) {
  if (_queueCount == kMaxEvents) {
    ++_droppedEvents;
    return;
  }
  _queue[static_cast<size_t>(_queueCount++)] = Event{kind, fingerId, position};
}

void Input::PointerDown(int fingerId, glm::vec2 screenPos) { Queue(EventKind::Down, fingerId, screenPos); }
void Input::PointerMove(int fingerId, glm::vec2 screenPos) { Queue(EventKind::Move, fingerId, screenPos); }
void Input::PointerUp(int fingerId, glm::vec2 screenPos) { Queue(EventKind::Up, fingerId, screenPos); }
void Input::PointerCancel(int fingerId) { Queue(EventKind::Cancel, fingerId, glm::vec2{0.0f}); }

void Input::Scroll(float delta) { _scrollPending += delta; }

void Input::KeyDown(int key) {
  // Kept apart from the held list, so a key pressed and released between two frames still shows in
  // AnyKeyDown.
  _keyPressedPending = true;
  for (int i = 0; i < _heldKeyCount; ++i)
    if (_heldKeys[static_cast<size_t>(i)] == key) return;  // key repeat
  if (_heldKeyCount < kMaxKeys) _heldKeys[static_cast<size_t>(_heldKeyCount++)] = key;
}

void Input::KeyUp(int key) {
  for (int i = 0; i < _heldKeyCount; ++i)
    if (_heldKeys[static_cast<size_t>(i)] == key) {
      _heldKeys[static_cast<size_t>(i)] = _heldKeys[static_cast<size_t>(--_heldKeyCount)];
      return;
    }
}

// [SECTION] Frame

void Input::StepFrame() {
  AdvanceTouches();
  Dispatch();
}

int Input::FindSlot(int fingerId) const {
  for (int i = 0; i < _slotCount; ++i)
    if (_slots[static_cast<size_t>(i)].touch.fingerId == fingerId) return i;
  return -1;
}

void Input::AdvanceTouches() {
  // Touches that ended last frame are gone now.
  int kept = 0;
  // Compacts in place and in order: kept never passes i, so no unread slot is overwritten and
  // GetTouch keeps the order the fingers went down.
  for (int i = 0; i < _slotCount; ++i) {
    Slot& slot = _slots[static_cast<size_t>(i)];
    if (IsOver(slot.touch.phase)) continue;
    slot.touch.phase = TouchPhase::Stationary;
    slot.touch.deltaPosition = glm::vec2{0.0f};
    slot.touchedThisFrame = false;
    _slots[static_cast<size_t>(kept++)] = slot;
  }
  _slotCount = kept;

  // Events a finger cannot show this frame wait, and so does everything after them for that
  // finger, to keep its order.
  int deferredCount = 0;
  // Down, Move and Up of one finger in a single gap take three frames: Began with Move and Up
  // deferred, then Moved with Up deferred, then Ended. Other fingers' events still go through.
  for (int i = 0; i < _queueCount; ++i) {
    const Event& event = _queue[static_cast<size_t>(i)];
    bool waiting = false;
    for (int j = 0; j < deferredCount && !waiting; ++j)
      waiting = _deferred[static_cast<size_t>(j)].fingerId == event.fingerId;
    if (waiting || !Apply(event)) _deferred[static_cast<size_t>(deferredCount++)] = event;
  }
  for (int i = 0; i < deferredCount; ++i) _queue[static_cast<size_t>(i)] = _deferred[static_cast<size_t>(i)];
  _queueCount = deferredCount;

  if (_droppedEvents > 0) {
    Log::Warning(fmt::format("[Input] dropped {} pointer events: more than {} queued between two frames",
                             _droppedEvents, kMaxEvents));
    _droppedEvents = 0;
  }

  _keyPressedThisFrame = _keyPressedPending;
  _keyPressedPending = false;
  _scrollDelta = _scrollPending;
  _scrollPending = 0.0f;

  _touchCount = _slotCount;
  for (int i = 0; i < _slotCount; ++i) _touches[static_cast<size_t>(i)] = _slots[static_cast<size_t>(i)].touch;
}

bool Input::Apply(const Event& event) {
  const int index = FindSlot(event.fingerId);
  if (event.kind == EventKind::Down) {
    if (index >= 0) {
      Slot& old = _slots[static_cast<size_t>(index)];
      // A down on a finger still down means its up was lost: cancel the old touch first.
      if (!old.touchedThisFrame) {
        old.touch.phase = TouchPhase::Canceled;
        old.touchedThisFrame = true;
      }
      // The new Down waits even after the cancel, so the game sees Canceled this frame and Began
      // in the next, once the old slot is gone.
      return false;
    }
    if (_slotCount == kMaxTouches) return true;  // more fingers than any screen reports
    Slot& slot = _slots[static_cast<size_t>(_slotCount++)];
    slot.touch = Touch{event.fingerId, event.position, glm::vec2{0.0f}, TouchPhase::Began};
    slot.startPosition = event.position;
    slot.touchedThisFrame = true;
    slot.pastThreshold = false;
    return true;
  }
  if (index < 0) return true;  // no such finger down: nothing to move or lift
  Slot& slot = _slots[static_cast<size_t>(index)];
  Touch& touch = slot.touch;
  switch (event.kind) {
    case EventKind::Move:
      // Moves in one frame merge: x from 10 to 14 to 20 leaves a delta of 4 + 6 = 10. A Move waits
      // if this frame already shows another phase, such as Began.
      if (slot.touchedThisFrame && touch.phase != TouchPhase::Moved) return false;
      // A move to the same spot leaves touchedThisFrame alone, so an Up behind it can still apply
      // in this frame.
      if (event.position == touch.position) return true;
      touch.deltaPosition += event.position - touch.position;
      touch.position = event.position;
      touch.phase = TouchPhase::Moved;
      break;
    case EventKind::Up:
      if (slot.touchedThisFrame) return false;
      touch.deltaPosition = event.position - touch.position;
      touch.position = event.position;
      touch.phase = TouchPhase::Ended;
      break;
    case EventKind::Cancel:
      if (slot.touchedThisFrame) return false;
      touch.phase = TouchPhase::Canceled;
      break;
    case EventKind::Down:
      break;
  }
  slot.touchedThisFrame = true;
  // Sticky for the whole touch: a finger that wanders 30 pixels off and returns to its start is no
  // longer a click. The release position counts as well.
  if (PastThreshold(slot.startPosition, touch.position)) slot.pastThreshold = true;
  return true;
}

const Touch& Input::GetTouch(int i) const {
  assert(i >= 0 && i < _touchCount && "GetTouch index out of range: check TouchCount()");
  return _touches[static_cast<size_t>(i)];
}

// Tells the UI and the drag handler first, while _pointer still knows them, then clears. Touches
// vanish without an Ended or Canceled phase.
void Input::Reset() {
  if (_pointer.active) {
    if (_pointer.uiOwned && _ui) _ui->PointerUp(kNowhere);
    if (_pointer.dragging && _scene)
      if (auto* handler = dynamic_cast<UIDragHandler*>(_scene->FindComponent(_pointer.dragHandler)))
        handler->OnEndDrag(glm::vec2{0.0f});
  }
  _pointer = Pointer{};
  _slotCount = 0;
  _touchCount = 0;
  _queueCount = 0;
  _heldKeyCount = 0;
  _keyPressedPending = false;
  _keyPressedThisFrame = false;
  _scrollPending = 0.0f;
  _scrollDelta = 0.0f;
}

// [SECTION] Dispatch

void Input::Dispatch() {
  for (int i = 0; i < _slotCount; ++i) {
    const Slot& slot = _slots[static_cast<size_t>(i)];
    // Only a Began touch can claim the pointer, so a second finger already down does not take over
    // when the first lifts.
    if (slot.touch.phase == TouchPhase::Began && !_pointer.active) {
      PressBegan(slot);
      continue;
    }
    if (!_pointer.active || slot.touch.fingerId != _pointer.fingerId) continue;
    if (slot.touch.phase == TouchPhase::Moved) PressMoved(slot);
    else if (IsOver(slot.touch.phase)) PressEnded(slot);
  }
}

void Input::PressBegan(const Slot& slot) {
  _pointer = Pointer{};
  _pointer.active = true;
  _pointer.fingerId = slot.touch.fingerId;
  if (!_ui) return;
  SceneObject* hit = _ui->HitTest(slot.touch.position);
  if (!hit) return;
  // Any raycast target blocks what lies behind it, as a panel's background should.
  _pointer.uiOwned = true;
  _ui->PointerDown(slot.touch.position);
  for (SceneObject* o = hit; o; o = o->Parent())
    if (auto* handler = o->GetComponent<UIDragHandler>(); handler && handler->IsActiveAndEnabled()) {
      // Stored as an id, not a pointer: each later use looks it up again and makes no call if the
      // lookup finds nothing.
      _pointer.dragHandler = handler->Id();
      break;
    }
}

void Input::PressMoved(const Slot& slot) {
  if (_pointer.uiOwned && _ui) _ui->PointerMove(slot.touch.position);
  // Until the threshold is passed the handler hears nothing. From x 100 to 106, then 112 in the
  // next frame: OnBeginDrag gets 112 and OnDrag follows at once with delta 6, not 12.
  if (!slot.pastThreshold || !_scene) return;
  auto* handler = dynamic_cast<UIDragHandler*>(_scene->FindComponent(_pointer.dragHandler));
  if (!handler) return;
  if (!_pointer.dragging) {
    _pointer.dragging = true;
    handler->OnBeginDrag(slot.touch.position);
  }
  handler->OnDrag(slot.touch.position, slot.touch.deltaPosition);
}

void Input::PressEnded(const Slot& slot) {
  const bool canceled = slot.touch.phase == TouchPhase::Canceled;
  const Pointer pointer = _pointer;
  _pointer = Pointer{};  // handlers below may start new work; the press is over already
  if (pointer.uiOwned && _ui) _ui->PointerUp(canceled ? kNowhere : slot.touch.position);
  if (pointer.dragging && _scene)
    if (auto* handler = dynamic_cast<UIDragHandler*>(_scene->FindComponent(pointer.dragHandler)))
      handler->OnEndDrag(slot.touch.position);
  // What is left is a short press that hit no UI node; the count rises only if the handler took
  // it.
  if (pointer.uiOwned || canceled || slot.pastThreshold || !_worldClick) return;
  if (_worldClick(slot.touch.position)) ++_worldClicks;
}

}  // namespace orbix
