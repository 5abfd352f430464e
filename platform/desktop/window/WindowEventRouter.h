#pragma once
// WindowEventRouter: turns SDL events into what the game understands: pointers, scroll,
// keys and the application life cycle.
//
// Positions leave here in drawable pixels with the origin at the LOWER-left corner, y up
// (the engine's screen and UI convention), whatever SDL reported them in: mouse events come
// in window points from the top-left, touch events normalised to [0, 1]. The left mouse
// button is finger 0; touch fingers get the small ids 1, 2, ... while they are down (SDL's
// own ids are large and change per touch). Mouse events SDL makes up from touches are
// dropped, so a touch is never seen twice. The wheel becomes Scroll (positive: away from
// the user, "zoom in"). Focus, minimise/restore and quit become life-cycle calls; a
// restore that was not preceded by a minimise says nothing. Main thread, no allocation.

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

union SDL_Event;

namespace orbix {

class WindowEventRouter {
 public:
  class Sink {
   public:
    virtual ~Sink() = default;
    virtual void OnQuit() {}
    virtual void OnFocus(bool /*hasFocus*/) {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnResize() {}
    virtual void OnPointerDown(int /*fingerId*/, glm::vec2 /*screenPos*/) {}
    virtual void OnPointerMove(int /*fingerId*/, glm::vec2 /*screenPos*/) {}
    virtual void OnPointerUp(int /*fingerId*/, glm::vec2 /*screenPos*/) {}
    virtual void OnScroll(float /*delta*/) {}
    // SDL key codes (SDLK_*); repeats are not reported.
    virtual void OnKeyDown(int /*key*/) {}
    virtual void OnKeyUp(int /*key*/) {}
  };

  static constexpr int kMaxTouches = 10;

  // Call whenever the window is resized (and once at the start).
  void SetSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
  void Route(const SDL_Event& event, Sink& sink);

  // Pixel position of a mouse point (top-left origin, points).
  glm::vec2 FromWindowPoint(float x, float y) const;
  // Pixel position of a normalised touch point (top-left origin, 0 to 1).
  glm::vec2 FromNormalised(float x, float y) const;
  // Fingers down now, mouse included.
  int FingersDown() const;

 private:
  // Small id for an SDL finger: its slot + 1; -1 when unknown (or, with assign, no room).
  int FingerSlot(int64_t sdlFinger, bool assign);

  glm::ivec2 _window{1, 1};
  glm::ivec2 _drawable{1, 1};
  std::array<int64_t, kMaxTouches> _touchIds{};
  std::array<bool, kMaxTouches> _touchUsed{};
  bool _mouseDown = false;
  bool _minimised = false;
};

}  // namespace orbix
