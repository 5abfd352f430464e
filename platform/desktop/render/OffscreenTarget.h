#pragma once
// OffscreenTarget: a framebuffer to draw into instead of the window: the block snapshot,
// full-frame captures and benchmarks without a visible window.
//
// With samples above 1 the scene is drawn into multisampled colour and depth buffers and
// resolved into a plain colour buffer by Read; the sample count is clamped to what the
// driver offers. Colour is RGBA8, depth 24 bits, no stencil. Needs a current GL context
// for every call, including the destructor. Main thread.

#include <glm/vec2.hpp>

#include "platform/desktop/gl/RgbaImage.h"

namespace orbix {

class OffscreenTarget {
 public:
  OffscreenTarget() = default;
  ~OffscreenTarget() { Destroy(); }
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // Keeps the buffers when size and samples are unchanged. False (logged) when the driver
  // refuses the framebuffer.
  bool Create(glm::ivec2 size, int samples);
  void Destroy();
  // Binds it for drawing; GL's default framebuffer is the window's.
  void Bind() const;
  // Waits until everything drawn so far is done (timing: GL calls return before the work).
  static void Finish();
  // Resolves and reads the pixels, top row first; binds framebuffer 0 afterwards.
  RgbaImage Read();

  glm::ivec2 Size() const { return _size; }
  int Samples() const { return _samples; }

 private:
  unsigned _drawFramebuffer = 0;
  unsigned _colour = 0;
  unsigned _depth = 0;
  unsigned _resolveFramebuffer = 0;
  unsigned _resolveColour = 0;
  glm::ivec2 _size{0};
  int _samples = 0;
};

}  // namespace orbix
