#pragma once
// DesktopWindow: the SDL window and its OpenGL 3.3 core context.
//
// Open creates the window (portrait 540 x 960 points by default, resizable, high-DPI aware)
// and makes its GL context current on the calling thread, which then owns it: every GL call
// and Close must happen there. Sizes come in two units: the window size in points (what SDL
// reports mouse positions in) and the drawable size in pixels (what GL draws into and what
// the engine's screen is); on a high-DPI display the second is a multiple of the first.
// Close (or the destructor) deletes the context and the window and quits SDL's video side.

#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace orbix {

struct DesktopWindowConfig {
  std::string title = "Orbix";
  int width = 540;   // points
  int height = 960;  // points
  bool vsync = true;
  int msaaSamples = 4;  // 0: none; the window falls back to none when the driver refuses
  bool hidden = false;  // benchmarks and offscreen runs
};

class DesktopWindow {
 public:
  DesktopWindow() = default;
  ~DesktopWindow() { Close(); }
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // False, with the reason in LastError() and one log line, when SDL, the window or a
  // 3.3 core context cannot be made. Opening an open window fails.
  bool Open(const DesktopWindowConfig& config);
  void Close();
  bool IsOpen() const { return _window != nullptr; }
  const std::string& LastError() const { return _lastError; }

  glm::ivec2 WindowSize() const;    // points
  glm::ivec2 DrawableSize() const;  // pixels
  // Drawable pixels per window point (1 on a normal display).
  glm::vec2 PixelRatio() const;
  // Dots per inch of the display the window is on; a phone-like default when unknown.
  float Dpi() const;
  bool VsyncOn() const { return _vsyncOn; }
  int MsaaSamples() const { return _msaaSamples; }
  // The GL vendor/renderer/version line, for the start-up log.
  std::string DescribeGl() const;
  SDL_Window* Handle() const { return _window; }
  // The current context's renderer draws on the CPU (Mesa llvmpipe, softpipe).
  static bool IsSoftwareRenderer();
  void* GlContext() const { return _context; }

  void SwapBuffers();

 private:
  // One window and its current context; false with LastError set, nothing left behind.
  bool MakeWindow(const DesktopWindowConfig& config, int samples);
  void DestroyWindow();

  SDL_Window* _window = nullptr;
  void* _context = nullptr;  // SDL_GLContext
  bool _vsyncOn = false;
  int _msaaSamples = 0;
  bool _videoInited = false;
  bool _glLoaded = false;
  std::string _lastError;
};

}  // namespace orbix
