/*
 * Sends synthetic SDL mouse events to the debug console and checks which ones it takes and what
 * they change in the log GUI. The fixture needs a hidden OpenGL window, an Engine and a
 * BuiltinLogGUI component in its scene, and skips the test when the machine cannot provide the
 * window or context. Tests ask the GUI for its layout, convert a rectangle's centre to window
 * pixels and tap there. Frames have to be drawn between events, because a control can only be hit
 * after it has been shown.
 */
#include "platform/desktop/console/DebugConsole.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "shell/platform/BuiltinLogGUI.h"

namespace orbix {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class DebugConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetOutput(nullptr);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display (run under xvfb-run -a): " << SDL_GetError();
    // TearDown also runs after a skip, so this flag and the null pointers tell it what was really
    // created.
    _sdl = true;
    // The context attributes must be set before the window is created, since SDL uses them to
    // choose its pixel format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("console-test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << "no GL window: " << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    if (!context) GTEST_SKIP() << "no OpenGL 3.3 core context: " << SDL_GetError();
    SDL_GL_MakeCurrent(window, context);

    dataDir = std::filesystem::temp_directory_path() / ("orbix-console-" + std::to_string(::getpid()));
    EngineConfig config;
    config.resourceDir = ORBIX_TEST_RESOURCE_DIR;
    config.dataDir = dataDir;
    engine = std::make_unique<Engine>(config);
    gui = &engine->GetScene().CreateObject("TestManager").AddComponent<BuiltinLogGUI>();
    ASSERT_TRUE(console.Init(window, context));
    console.Frame();  // the window loop has drawn before the first tap arrives
  }
  void TearDown() override {
    // The console shuts down while its GL context and window still exist, and the context goes
    // before the window it was made for.
    console.Shutdown();
    engine.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (_sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    Log::SetOutput(stderr);
  }

  // A tap the way SDL reports it: move, press (one frame), release (next frame). Answers
  // whether the console took the press.
  bool Tap(int x, int y) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = x;
    move.motion.y = y;
    console.ProcessEvent(move);
    console.Frame();
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.x = x;
    down.button.y = y;
    // The answer is that of the press alone; what the console says to the move and the release is
    // ignored.
    bool taken = console.ProcessEvent(down);
    console.Frame();
    // The release copies the press, so it lands on the same button and position.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.state = SDL_RELEASED;
    console.ProcessEvent(up);
    console.Frame();
    return taken;
  }
  // Centre of a layout rectangle in window pixels (the window is half the layout's width).
  static std::pair<int, int> Centre(const BuiltinLogGUI::Rect& r) {
    const float scale = float(kWidth) / DebugConsole::kReferenceWidth;
    // With a scale of 0.5, a rectangle at x 100 that is 200 wide has its centre at layout x 200,
    // which is window x 100.
    return {int((r.x + r.width / 2) * scale), int((r.y + r.height / 2) * scale)};
  }
  BuiltinLogGUI::Layout Layout() const {
    const float scale = float(kWidth) / DebugConsole::kReferenceWidth;
    // Dividing by the scale turns the window height into layout units: 960 / 0.5 = 1920.
    return gui->ComputeLayout(DebugConsole::kReferenceWidth, float(kHeight) / scale);
  }

  bool _sdl = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::filesystem::path dataDir;
  std::unique_ptr<Engine> engine;
  // Owned by the engine's scene, so it is invalid once the engine is reset.
  BuiltinLogGUI* gui = nullptr;
  DebugConsole console;
};

TEST_F(DebugConsoleTest, TappingTheToggleOpensTheLogWindowAndTheGameNeverSeesTheTap) {
  Log::Warning("a warning for the window");
  auto [x, y] = Centre(Layout().toggle);
  EXPECT_TRUE(Tap(x, y));
  EXPECT_TRUE(console.DrewLastFrame());
  EXPECT_TRUE(gui->_isShowLogWindow);
  // A second tap on the same spot closes the window again, so the toggle must stay reachable while
  // the window is open.
  EXPECT_TRUE(Tap(x, y));
  EXPECT_FALSE(gui->_isShowLogWindow);
  // Between the buttons and the windows nothing of the console is hit.
  EXPECT_FALSE(Tap(kWidth / 2, 100));
}

TEST_F(DebugConsoleTest, DebugButtonsRunTheirActionsAndTheInfoButtonFlipsThePanel) {
  int pressed = 0;
  gui->RegisterOnGUIButton("one", [] {});
  gui->RegisterOnGUIButton("two", [&] { ++pressed; });
  console.Frame();  // new buttons take taps from the frame after they first show
  BuiltinLogGUI::Layout layout = Layout();
  // Index 1 is the button registered second; the first has an empty action, so a wrong hit would
  // leave the counter at 0.
  auto [bx, by] = Centre(layout.buttons[1]);
  EXPECT_TRUE(Tap(bx, by));
  EXPECT_EQ(pressed, 1);

  gui->RegisterTextPanel({"Cubes: "}, {[] { return std::string("12"); }});
  auto [ix, iy] = Centre(layout.info);
  Tap(ix, iy);
  EXPECT_TRUE(gui->_isShowInfoPanel);
}

TEST_F(DebugConsoleTest, AnInactiveConsoleDrawsNothingAndTakesNoEvent) {
  gui->Owner().SetActive(false);
  // The layout can be computed while the owner is inactive, which gives a spot where the toggle
  // would be.
  auto [x, y] = Centre(Layout().toggle);
  EXPECT_FALSE(Tap(x, y));
  EXPECT_FALSE(console.DrewLastFrame());
  EXPECT_FALSE(gui->_isShowLogWindow);

  gui->Owner().SetActive(true);  // the about panel's hidden code
  // One frame has to show the toggle again before it can take a tap.
  console.Frame();
  EXPECT_TRUE(Tap(x, y));
  EXPECT_TRUE(gui->_isShowLogWindow);
}

}  // namespace
}  // namespace orbix
