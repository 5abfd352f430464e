#include "platform/desktop/window/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/log/Log.h"

namespace orbix {
namespace {

SDL_Window* CreateGlWindow(const DesktopWindowConfig& config, int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // No stencil: nothing draws with one, and llvmpipe tests depth faster without it.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  return SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                          config.height, flags);
}

}  // namespace

bool DesktopWindow::Open(const DesktopWindowConfig& config) {
  if (_window) {
    _lastError = "window already open";
    return false;
  }
  auto fail = [this](std::string what) {
    _lastError = std::move(what);
    Log::Error("[Window] " + _lastError);
    Close();
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
  _videoInited = true;
  // SDL keeps the screen awake by default; a casual game in a window should not.
  SDL_EnableScreenSaver();

  // Held for the whole life of the window: SDL otherwise unloads the GL library with the
  // first window when it is made again with multisampling.
  if (SDL_GL_LoadLibrary(nullptr) != 0) return fail(std::string("OpenGL library: ") + SDL_GetError());
  _glLoaded = true;

  // Plain first. A software rasteriser pays for every sample on the CPU, and on Mesa's
  // llvmpipe merely asking for a multisampled visual adds well over 100 ms to start-up,
  // so only a hardware driver is asked again with samples.
  _msaaSamples = 0;
  if (!MakeWindow(config, 0)) return fail(_lastError);
  if (config.msaaSamples > 0 && !IsSoftwareRenderer()) {
    DestroyWindow();
    if (MakeWindow(config, config.msaaSamples)) {
      _msaaSamples = config.msaaSamples;
    } else if (!MakeWindow(config, 0)) {
      return fail(_lastError);
    }
  } else if (config.msaaSamples > 0) {
    Log::Info("[Window] software OpenGL: multisampling off");
  }

  _vsyncOn = false;
  if (config.vsync) {
    // Adaptive first (late frames tear instead of halving the rate), then plain.
    _vsyncOn = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  if (_msaaSamples > 0) glEnable(GL_MULTISAMPLE);
  Log::Info("[Window] " + DescribeGl());
  return true;
}

bool DesktopWindow::IsSoftwareRenderer() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer) return false;
  const std::string name(renderer);
  return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
         name.find("Software") != std::string::npos;
}

bool DesktopWindow::MakeWindow(const DesktopWindowConfig& config, int samples) {
  _window = CreateGlWindow(config, samples);
  if (!_window) {
    _lastError = std::string("window: ") + SDL_GetError();
    return false;
  }
  _context = SDL_GL_CreateContext(_window);
  if (!_context) {
    _lastError = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    DestroyWindow();
    return false;
  }
  SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
  if (epoxy_gl_version() < 33) {
    _lastError = "OpenGL 3.3 is needed, the driver offers " + DescribeGl();
    DestroyWindow();
    return false;
  }
  return true;
}

void DesktopWindow::DestroyWindow() {
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  _context = nullptr;
  if (_window) SDL_DestroyWindow(_window);
  _window = nullptr;
}

void DesktopWindow::Close() {
  DestroyWindow();
  if (_glLoaded) SDL_GL_UnloadLibrary();
  _glLoaded = false;
  if (_videoInited) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  _videoInited = false;
}

glm::ivec2 DesktopWindow::WindowSize() const {
  glm::ivec2 size(0);
  if (_window) SDL_GetWindowSize(_window, &size.x, &size.y);
  return size;
}

glm::ivec2 DesktopWindow::DrawableSize() const {
  glm::ivec2 size(0);
  if (_window) SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
  return size;
}

glm::vec2 DesktopWindow::PixelRatio() const {
  const glm::ivec2 points = WindowSize();
  const glm::ivec2 pixels = DrawableSize();
  if (points.x <= 0 || points.y <= 0) return glm::vec2(1.0f);
  return glm::vec2(pixels) / glm::vec2(points);
}

float DesktopWindow::Dpi() const {
  float ddpi = 0.0f;
  if (_window && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
    return ddpi * PixelRatio().y;
  return 96.0f * PixelRatio().y;
}

std::string DesktopWindow::DescribeGl() const {
  if (!_context) return "no GL context";
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  return text(GL_VENDOR) + " / " + text(GL_RENDERER) + " / " + text(GL_VERSION) +
         (_vsyncOn ? " / vsync" : " / no vsync") + " / msaa " + std::to_string(samples);
}

void DesktopWindow::SwapBuffers() {
  if (_window) SDL_GL_SwapWindow(_window);
}

}  // namespace orbix
