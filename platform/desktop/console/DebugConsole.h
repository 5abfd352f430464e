#pragma once
// DebugConsole: draws the development build's console (BuiltinLogGUI) with Dear ImGui on
// top of the game: the three fixed buttons (log window, cheat panel, information panel),
// the information panel, the "ShowLog" window with its filters, search and coloured
// lines, and the grid of registered debug buttons.
//
// It draws only while BuiltinLogGUI::Instance()->IsShown(): in a product build nothing,
// until the about panel's hidden code switches the console on. The console was laid out
// for a 1080-pixel-wide phone screen; everything is scaled to the window's width.
//
// The window's loop forwards every SDL event to ProcessEvent (true: the console took it,
// the game must not see it) and calls Frame() after drawing the game and before swapping.
// The pointer position comes from the forwarded events, so taps and synthetic events
// behave alike. One console per process (ImGui has one global context); Init after the GL
// context exists, Shutdown before it goes. Main thread only.

#include <string>

union SDL_Event;
struct SDL_Window;

namespace orbix {

class DebugConsole {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  // Size the font atlas is rasterised at; captions are scaled from it.
  static constexpr float kAtlasFontSize = 32.0f;
  // The text size, in layout pixels, that window titles and plain text use.
  static constexpr float kBaseTextSize = 20.0f;

  DebugConsole() = default;
  ~DebugConsole();
  DebugConsole(const DebugConsole&) = delete;
  DebugConsole& operator=(const DebugConsole&) = delete;

  // False (logged) when ImGui or a backend does not start; the console then stays off.
  bool Init(SDL_Window* window, void* glContext);
  bool ProcessEvent(const SDL_Event& event);
  void Frame();
  void Shutdown();

  bool IsInitialized() const { return _initialized; }
  // Whether the last Frame() drew the console.
  bool DrewLastFrame() const { return _drewLastFrame; }

 private:
  void Draw(float scale, float screenWidth, float screenHeight);

  SDL_Window* _window = nullptr;
  bool _initialized = false;
  bool _drewLastFrame = false;
  bool _pointerValid = false;
  float _pointerX = 0.0f;
  float _pointerY = 0.0f;
  std::string _searchBuffer;
};

}  // namespace orbix
