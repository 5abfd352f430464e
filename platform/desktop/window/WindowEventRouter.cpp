#include "platform/desktop/window/WindowEventRouter.h"

#include <SDL.h>

#include <algorithm>

#include <glm/common.hpp>

namespace orbix {

void WindowEventRouter::SetSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
  _window = glm::max(windowPoints, glm::ivec2(1));
  _drawable = glm::max(drawablePixels, glm::ivec2(1));
}

glm::vec2 WindowEventRouter::FromWindowPoint(float x, float y) const {
  const glm::vec2 scale = glm::vec2(_drawable) / glm::vec2(_window);
  return {x * scale.x, float(_drawable.y) - y * scale.y};
}

glm::vec2 WindowEventRouter::FromNormalised(float x, float y) const {
  return {x * float(_drawable.x), (1.0f - y) * float(_drawable.y)};
}

int WindowEventRouter::FingersDown() const {
  return int(std::count(_touchUsed.begin(), _touchUsed.end(), true)) + (_mouseDown ? 1 : 0);
}

int WindowEventRouter::FingerSlot(int64_t sdlFinger, bool assign) {
  for (int i = 0; i < kMaxTouches; ++i)
    if (_touchUsed[size_t(i)] && _touchIds[size_t(i)] == sdlFinger) return i + 1;
  if (!assign) return -1;
  for (int i = 0; i < kMaxTouches; ++i)
    if (!_touchUsed[size_t(i)]) {
      _touchUsed[size_t(i)] = true;
      _touchIds[size_t(i)] = sdlFinger;
      return i + 1;
    }
  return -1;
}

void WindowEventRouter::Route(const SDL_Event& event, Sink& sink) {
  switch (event.type) {
    case SDL_QUIT:
      sink.OnQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: sink.OnFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: sink.OnFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!_minimised) sink.OnPause(true);
          _minimised = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          if (_minimised) sink.OnPause(false);
          _minimised = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: sink.OnResize(); break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || _mouseDown) break;
      _mouseDown = true;
      sink.OnPointerDown(0, FromWindowPoint(float(event.button.x), float(event.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
      sink.OnPointerMove(0, FromWindowPoint(float(event.motion.x), float(event.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
      _mouseDown = false;
      sink.OnPointerUp(0, FromWindowPoint(float(event.button.x), float(event.button.y)));
      break;
    case SDL_MOUSEWHEEL: {
      float delta = event.wheel.preciseY != 0.0f ? event.wheel.preciseY : float(event.wheel.y);
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      if (delta != 0.0f) sink.OnScroll(delta);
      break;
    }
    case SDL_FINGERDOWN: {
      const int id = FingerSlot(event.tfinger.fingerId, true);
      if (id > 0) sink.OnPointerDown(id, FromNormalised(event.tfinger.x, event.tfinger.y));
      break;
    }
    case SDL_FINGERMOTION: {
      const int id = FingerSlot(event.tfinger.fingerId, false);
      if (id > 0) sink.OnPointerMove(id, FromNormalised(event.tfinger.x, event.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      const int id = FingerSlot(event.tfinger.fingerId, false);
      if (id <= 0) break;
      _touchUsed[size_t(id - 1)] = false;
      sink.OnPointerUp(id, FromNormalised(event.tfinger.x, event.tfinger.y));
      break;
    }
    case SDL_KEYDOWN:
      if (!event.key.repeat) sink.OnKeyDown(int(event.key.keysym.sym));
      break;
    case SDL_KEYUP:
      sink.OnKeyUp(int(event.key.keysym.sym));
      break;
    default:
      break;
  }
}

}  // namespace orbix
