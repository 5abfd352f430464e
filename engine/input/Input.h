#pragma once
// Input: the pointer, touch, wheel and key state of one frame, and the pointer-click
// dispatch to the UI and the world.
//
// Two sides. The platform (SDL window, automation driver) reports raw events between frames
// through PointerDown/Move/Up/Cancel, Scroll, KeyDown and KeyUp; they are queued. At the
// start of each frame Engine::Step calls StepFrame, which turns the queue into this frame's
// touches and then dispatches them; game code reads TouchCount/GetTouch/ScrollDelta/AnyKey
// during the frame. Every touch shows each phase in its own frame: a finger that goes down
// and up between two frames shows Began, then Ended in the next frame; an up that follows
// moves in one gap shows Moved, then Ended. Ended and Canceled touches are gone the frame
// after. Screen pixels, origin lower-left, y up.
//
// Dispatch, for the first finger down while no other is (the primary pointer): the press
// goes to the UI (UIManager::PointerDown/Move/Up). A press on a UI node owns the pointer:
// its release is the UI's click, and the nearest UIDragHandler at or above the node gets
// begin/drag/end once the finger has moved kDragThreshold pixels. A press on no UI node
// that ends without ever moving kDragThreshold from where it began is a world click,
// handed to the handler the game registers. Other fingers only appear in the touch list.
//
// Fixed capacities (kMaxTouches fingers, kMaxEvents queued events per gap, kMaxKeys held
// keys): a frame never allocates; overflowing events are dropped and counted in the log.
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/ObjectId.h"

namespace orbix {

class Scene;
class UIManager;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr int kMaxTouches = 10;
  static constexpr int kMaxEvents = 256;
  static constexpr int kMaxKeys = 16;
  // Pixels a press may travel and still be a click; past it, it is a drag.
  static constexpr float kDragThreshold = 10.0f;

  // Returns true when it took the click (something in the world was hit).
  using WorldClickHandler = std::function<bool(glm::vec2 screenPos)>;

  // Both may be null (no UI or no scene: dispatch skips the UI side).
  Input(UIManager* ui, Scene* scene);
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // [SECTION] Platform side: between frames
  void PointerDown(int fingerId, glm::vec2 screenPos);
  void PointerMove(int fingerId, glm::vec2 screenPos);
  void PointerUp(int fingerId, glm::vec2 screenPos);
  void PointerCancel(int fingerId);
  // Wheel steps, positive away from the user; summed until the next frame.
  void Scroll(float delta);
  void KeyDown(int key);
  void KeyUp(int key);

  // [SECTION] Engine side
  // First thing of a frame: advances the touches, then dispatches clicks and drags.
  void StepFrame();
  // Drops every touch, key and queued event (focus loss: the platform never sends the ups).
  void Reset();

  // [SECTION] Game side: valid during the frame
  int TouchCount() const { return _touchCount; }
  // 0 <= i < TouchCount(); in the order the fingers went down.
  const Touch& GetTouch(int i) const;
  float ScrollDelta() const { return _scrollDelta; }
  // A key is held or was pressed this frame.
  bool AnyKey() const { return _heldKeyCount > 0 || _keyPressedThisFrame; }
  // A key was pressed this frame.
  bool AnyKeyDown() const { return _keyPressedThisFrame; }

  void SetWorldClickHandler(WorldClickHandler handler) { _worldClick = std::move(handler); }
  // Clicks that reached the world handler and that it took, for the driver and tests.
  uint64_t WorldClickCount() const { return _worldClicks; }

 private:
  enum class EventKind : uint8_t { Down, Move, Up, Cancel };
  struct Event {
    EventKind kind;
    int fingerId;
    glm::vec2 position;
  };
  struct Slot {
    Touch touch;
    glm::vec2 startPosition{0.0f};
    bool touchedThisFrame = false;  // an event already set this frame's phase
    bool pastThreshold = false;
  };
  struct Pointer {
    bool active = false;
    int fingerId = 0;
    bool uiOwned = false;
    ObjectId dragHandler;
    bool dragging = false;
  };

  void Queue(EventKind kind, int fingerId, glm::vec2 position);
  void AdvanceTouches();
  // False when the event must wait for the next frame.
  bool Apply(const Event& event);
  int FindSlot(int fingerId) const;
  void Dispatch();
  void PressBegan(const Slot& slot);
  void PressMoved(const Slot& slot);
  void PressEnded(const Slot& slot);

  UIManager* _ui;
  Scene* _scene;

  std::array<Slot, kMaxTouches> _slots{};
  std::array<Touch, kMaxTouches> _touches{};  // this frame's view, in slot order
  int _slotCount = 0;
  int _touchCount = 0;

  std::array<Event, kMaxEvents> _queue{};
  std::array<Event, kMaxEvents> _deferred{};
  int _queueCount = 0;
  uint32_t _droppedEvents = 0;

  std::array<int, kMaxKeys> _heldKeys{};
  int _heldKeyCount = 0;
  bool _keyPressedPending = false;
  bool _keyPressedThisFrame = false;

  float _scrollPending = 0.0f;
  float _scrollDelta = 0.0f;

  Pointer _pointer;
  WorldClickHandler _worldClick;
  uint64_t _worldClicks = 0;
};

}  // namespace orbix
