/*
 * Feeds hand-made SDL events to a WindowEventRouter and compares the calls that reach its sink
 * with a list of expected lines. The helpers fill in just the event fields a case needs, RouteAll
 * runs a batch through a recording sink, and exact list equality catches missing, extra and
 * reordered calls alike. No window or SDL start-up is involved.
 */
#include "platform/desktop/window/WindowEventRouter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orbix {
namespace {

// Records every call as one line, so a table of events can be compared with what arrived.
class RecordingSink : public WindowEventRouter::Sink {
 public:
  std::vector<std::string> calls;

  void OnQuit() override { calls.push_back("quit"); }
  void OnFocus(bool f) override { calls.push_back(f ? "focus" : "blur"); }
  void OnPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
  void OnResize() override { calls.push_back("resize"); }
  void OnPointerDown(int id, glm::vec2 p) override { Add("down", id, p); }
  void OnPointerMove(int id, glm::vec2 p) override { Add("move", id, p); }
  void OnPointerUp(int id, glm::vec2 p) override { Add("up", id, p); }
  // Tenths as a whole number keep the line free of float formatting: 1.5 becomes "scroll 15".
  void OnScroll(float d) override { calls.push_back("scroll " + std::to_string(int(d * 10))); }
  void OnKeyDown(int k) override { calls.push_back("key " + std::to_string(k)); }
  void OnKeyUp(int k) override { calls.push_back("keyup " + std::to_string(k)); }

 private:
  void Add(const char* what, int id, glm::vec2 p) {
    // Rounded because a touch position comes from a fraction times the size, and a product such as
    // 0.1f * 500 need not be exactly 50.
    calls.push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(std::lround(p.x)) + "," +
                    std::to_string(std::lround(p.y)));
  }
};

// SDL_Event is a union, and motion and button events lay out their fields differently, so the type
// decides which member may be filled. A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL
// made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = button;
  }
  return e;
}

// Touch positions are fractions of the window from 0 to 1 with y down, not pixels as for the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// The sink is new for each call but the router is the caller's, so fingers still down afterwards
// can be checked on it.
std::vector<std::string> RouteAll(WindowEventRouter& router, const std::vector<SDL_Event>& events) {
  RecordingSink sink;
  for (const SDL_Event& e : events) router.Route(e, sink);
  return sink.calls;
}

TEST(WindowEventRouterTest, MouseIsFingerZeroInDrawablePixelsFromTheLowerLeft) {
  WindowEventRouter router;
  router.SetSizes({540, 960}, {1080, 1920});  // a 2x high-DPI display
  const auto calls = RouteAll(router, {
                                          Mouse(SDL_MOUSEMOTION, 5, 5),  // no button held: nothing
                                          Mouse(SDL_MOUSEBUTTONDOWN, 100, 900),
                                          Mouse(SDL_MOUSEMOTION, 110, 880),
                                          Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT),
                                          Mouse(SDL_MOUSEBUTTONUP, 120, 0),
                                      });
  // The press at (100, 900) in a window 960 high is 60 above the bottom, and doubling gives
  // 200,120. The release at y = 0 is the top edge, 1920. The right button leaves no line.
  const std::vector<std::string> expected = {"down 0 200,120", "move 0 220,160", "up 0 240,1920"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(router.FingersDown(), 0);
}

TEST(WindowEventRouterTest, TouchesGetSmallIdsAndTheirMouseEchoIsDropped) {
  WindowEventRouter router;
  router.SetSizes({500, 1000}, {500, 1000});
  // The first id does not fit in 32 bits, so it shows that SDL's ids are mapped and not just cut
  // down to int.
  const SDL_FingerID a = 7000000001, b = 42;
  const auto calls = RouteAll(router, {
                                          Finger(SDL_FINGERDOWN, a, 0.5f, 0.25f),
                                          Mouse(SDL_MOUSEBUTTONDOWN, 250, 250, SDL_TOUCH_MOUSEID),
                                          Finger(SDL_FINGERDOWN, b, 0.1f, 0.9f),
                                          Finger(SDL_FINGERMOTION, b, 0.2f, 0.8f),
                                          Finger(SDL_FINGERUP, a, 0.5f, 0.25f),
                                          Finger(SDL_FINGERMOTION, 999, 0.3f, 0.3f),  // never went down
                                          Finger(SDL_FINGERDOWN, 77, 0.0f, 1.0f),     // reuses the freed id 1
                                      });
  // Touch ids start at 1 because 0 is the mouse. The first finger at 0.25 of 1000 from the top is
  // 750 from the bottom; once it lifts, finger 77 takes over its id while the second keeps 2,
  // which leaves two down.
  const std::vector<std::string> expected = {"down 1 250,750", "down 2 50,100", "move 2 100,200", "up 1 250,750",
                                             "down 1 0,0"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(router.FingersDown(), 2);
}

TEST(WindowEventRouterTest, LifeCycleWheelAndKeys) {
  WindowEventRouter router;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  // The whole and the precise step differ on purpose: "scroll 15" can only come from preciseY, as
  // y would give 10.
  wheel.wheel.preciseY = 1.5f;
  SDL_Event flipped = wheel;
  flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F12;
  SDL_Event repeat = key;
  repeat.key.repeat = 1;
  SDL_Event up = key;
  up.type = SDL_KEYUP;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const auto calls = RouteAll(router, {
                                          Window(SDL_WINDOWEVENT_FOCUS_LOST),
                                          Window(SDL_WINDOWEVENT_RESTORED),  // not minimised before: nothing
                                          Window(SDL_WINDOWEVENT_MINIMIZED),
                                          Window(SDL_WINDOWEVENT_MINIMIZED),
                                          Window(SDL_WINDOWEVENT_RESTORED),
                                          Window(SDL_WINDOWEVENT_FOCUS_GAINED),
                                          Window(SDL_WINDOWEVENT_SIZE_CHANGED),
                                          wheel,
                                          flipped,
                                          key,
                                          repeat,
                                          up,
                                          quit,
                                      });
  // Thirteen events give ten lines: the first restore, the second minimise and the key repeat add
  // none. The flipped wheel arrives with its sign reversed.
  const std::vector<std::string> expected = {"blur",      "pause",      "resume",
                                             "focus",     "resize",     "scroll 15",
                                             "scroll -15", "key " + std::to_string(SDLK_F12),
                                             "keyup " + std::to_string(SDLK_F12), "quit"};
  EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace orbix
