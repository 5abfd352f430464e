#pragma once
// A hidden SDL window with a current OpenGL 3.3 core context, for tests that draw.
// Tests call `if (!ctx.Ok()) GTEST_SKIP() << ctx.Reason();` so a machine without a display
// (run them under `xvfb-run -a`) skips with the reason instead of failing.

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "platform/desktop/gl/RgbaImage.h"

namespace orbix::test {

class GlTestContext {
 public:
  GlTestContext(int width = 64, int height = 64) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      _reason = std::string("no display for GL tests (run under xvfb-run -a): ") + SDL_GetError();
      return;
    }
    _sdl = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    _window = SDL_CreateWindow("gl-test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!_window) {
      _reason = std::string("cannot create a GL window (run under xvfb-run -a): ") + SDL_GetError();
      return;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
      _reason = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
      return;
    }
    SDL_GL_MakeCurrent(_window, _context);
  }
  ~GlTestContext() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

  bool Ok() const { return _context != nullptr; }
  const std::string& Reason() const { return _reason; }

 private:
  bool _sdl = false;
  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
  std::string _reason;
};

// An RGBA8 colour target of its own: reading back a hidden window's default framebuffer is
// not reliable, an attached texture is. Bound while it lives.
class GlTestFramebuffer {
 public:
  GlTestFramebuffer(int width, int height) : _width(width), _height(height) {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    glViewport(0, 0, width, height);
  }
  ~GlTestFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &_fbo);
    glDeleteTextures(1, &_texture);
  }
  GlTestFramebuffer(const GlTestFramebuffer&) = delete;
  GlTestFramebuffer& operator=(const GlTestFramebuffer&) = delete;

  bool Complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
  void Clear(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Top row first, as image files are.
  RgbaImage Read() const {
    RgbaImage out(_width, _height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, out.Data());
    out.FlipRows();
    return out;
  }

 private:
  int _width, _height;
  GLuint _texture = 0;
  GLuint _fbo = 0;
};

}  // namespace orbix::test
