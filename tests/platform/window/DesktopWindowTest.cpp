/*
 * Opens a hidden window that asks for four samples, then questions GL directly about the
 * framebuffer it got and compares this with what the window reports. Closing must leave SDL's
 * video part uninitialised and allow a second Open in the same process.
 */
#include "platform/desktop/window/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace orbix {
namespace {

TEST(DesktopWindowTest, SamplesOnlyOnHardwareNoStencilAndCloseUndoesEveryStart) {
  DesktopWindow window;
  DesktopWindowConfig config;
  config.hidden = true;
  config.msaaSamples = 4;
  if (!window.Open(config)) GTEST_SKIP() << "no GL window (run under xvfb-run -a): " << window.LastError();
  GLint samples = -1, stencilType = -1, stencilBits = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencilType);
  // Asking for the size of an absent stencil attachment would raise a GL error and trip the
  // glGetError check below.
  if (stencilType != GL_NONE)
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
  if (DesktopWindow::IsSoftwareRenderer()) {
    EXPECT_EQ(window.MsaaSamples(), 0);
    EXPECT_EQ(samples, 0);
  } else {
    // Compares only whether there are samples, since a driver may grant another number than the
    // four requested.
    EXPECT_EQ(window.MsaaSamples() > 0, samples > 0);
  }
  EXPECT_EQ(stencilBits, 0) << "nothing draws with a stencil";
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_GT(window.DrawableSize().x, 0);
  window.Close();
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  // A second window after the first: the GL library was let go and loads again.
  ASSERT_TRUE(window.Open(config)) << window.LastError();
  window.Close();
}

}  // namespace
}  // namespace orbix
