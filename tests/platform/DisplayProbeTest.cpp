/*
 * Checks how the display probe answers under different video environments and how long SDL's video
 * subsystem stays started afterwards. Each test first shapes the environment through scoped
 * overrides, then probes, and the overrides restore the old values when the test ends. SDL_WasInit
 * serves as the witness that a plain probe cleans up while a Hold keeps video running for its own
 * lifetime.
 */
#include "platform/desktop/window/DisplayProbe.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace orbix {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    // The old value is copied into a string because the pointer from getenv may not survive the
    // setenv or unsetenv that follows.
    if (const char* old = std::getenv(name)) _old = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* _name;
  std::optional<std::string> _old;
};

TEST(DisplayProbeTest, WithoutAnyDisplayExplainsWhy) {
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
  const DisplayProbeResult result = DisplayProbe::Probe();
  EXPECT_FALSE(result.available);
  EXPECT_NE(result.reason.find("DISPLAY"), std::string::npos) << result.reason;
}

TEST(DisplayProbeTest, OffscreenDriverIsADisplay) {
  ScopedEnv display("DISPLAY", nullptr), driver("SDL_VIDEODRIVER", "offscreen");
  const DisplayProbeResult result = DisplayProbe::Probe();
  EXPECT_TRUE(result.available) << result.reason;
  EXPECT_TRUE(result.reason.empty());
}

TEST(DisplayProbeTest, AHoldKeepsVideoStartedForTheWindowUntilItEnds) {
  ScopedEnv display("DISPLAY", nullptr), driver("SDL_VIDEODRIVER", "offscreen");
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  {
    const DisplayProbe::Hold hold;
    ASSERT_TRUE(hold.Result().available) << hold.Result().reason;
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // A window's own start and stop in between leave the hold's start in place.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    // SDL counts starts per subsystem, so this drops the count from two to one and video stays up.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_TRUE(DisplayProbe::Probe().available);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a plain probe leaves nothing behind";
}

TEST(DisplayProbeTest, AHoldWithoutADisplayHoldsNothing) {
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
  const DisplayProbe::Hold hold;
  EXPECT_FALSE(hold.Result().available);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
}  // namespace orbix
