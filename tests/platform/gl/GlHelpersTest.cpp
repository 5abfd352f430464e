/*
 * Tests the thin OpenGL wrappers against a real context: shader building, texture upload and
 * mipmaps, buffer growth, framebuffer readback and the texture cache. Most picture checks go
 * through one helper that draws a texture over the 64x64 framebuffer and reads the pixels back.
 * Row order is the recurring theme, since images start at the top while GL counts rows from the
 * bottom. All tests are skipped when no context can be made.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "platform/gl/GlTestContext.h"
#include "platform/desktop/gl/GlBuffer.h"
#include "platform/desktop/gl/GlProgram.h"
#include "platform/desktop/gl/GlReadback.h"
#include "platform/desktop/gl/GlTexture.h"
#include "platform/desktop/gl/TextureCache.h"

namespace orbix {
namespace {

// Collects warning and error lines for the test's lifetime.
class LogCapture {
 public:
  LogCapture() {
    _wasEnabled = Log::Enabled();
    Log::SetEnabled(true);
    // Captured lines stay off the console, so errors provoked on purpose do not clutter the test
    // output.
    Log::SetOutput(nullptr);
    _id = Log::AddListener([this](LogType type, std::string_view line) {
      if (type != LogType::Log) lines.emplace_back(line);
    });
  }
  ~LogCapture() {
    // The listener captured this object, so it must be gone before the list of lines is destroyed.
    Log::RemoveListener(_id);
    Log::SetOutput(stderr);
    Log::SetEnabled(_wasEnabled);
  }
  std::vector<std::string> lines;

 private:
  uint64_t _id = 0;
  bool _wasEnabled = false;
};

// Maps clip space to texture space: -1 becomes 0 and 1 becomes 1.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
out vec2 vUv;
void main() { vUv = aPos * 0.5 + 0.5; gl_Position = vec4(aPos, 0.0, 1.0); })";
// Flips v, because the image's top row is uploaded first and therefore lies at v = 0, while v from
// the vertex stage is 0 at the bottom of the screen.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uTint;
out vec4 oColor;
void main() { oColor = texture(uTex, vec2(vUv.x, 1.0 - vUv.y)) * uTint; })";

class GlHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!_ctx.Ok()) GTEST_SKIP() << _ctx.Reason();
  }

  // Draws `texture` over the whole 64x64 default framebuffer and reads it back, top row first.
  RgbaImage DrawFullScreen(const GlTexture& texture, glm::vec4 tint) {
    GlProgram program;
    // EXPECT is used because ASSERT can only return from void functions, and this one returns an
    // image.
    EXPECT_TRUE(program.Build("test", kVertex, kFragment));
    // Strip order is bottom left, bottom right, top left, top right, so four corners make two
    // triangles covering the screen.
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GlVertexArray vao;
    vao.Bind();
    GlBuffer vbo;
    vbo.Stream(quad, sizeof(quad));
    // Each vertex is two floats. The vertex array is bound and the buffer filled beforehand, so
    // the attribute has both to refer to.
    vao.Attribute(0, 2, 2 * sizeof(float), 0);
    program.Set("uTex", 0);
    program.Set("uTint", tint);
    texture.Bind(0);
    glViewport(0, 0, 64, 64);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return ReadFramebuffer({64, 64});
  }

  // As a fixture member it outlives every local GL object in the tests, so those are released
  // while the context still exists.
  test::GlTestContext _ctx;
};

TEST_F(GlHelpersTest, BadShaderLogsTheDriverMessageAndStaysInvalid) {
  LogCapture log;
  GlProgram program;
  // The vertex shader is the good one, so the single log line must name the fragment stage.
  EXPECT_FALSE(program.Build("broken", kVertex, "#version 330 core\nvoid main() { nonsense; }"));
  EXPECT_FALSE(program.Valid());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("broken fragment shader"), std::string::npos) << log.lines[0];
}

TEST_F(GlHelpersTest, BackBufferReadsTopRowFirstAndOpaque) {
  if (!_ctx.Ok()) GTEST_SKIP() << _ctx.Reason();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glEnable(GL_SCISSOR_TEST);
  // Scissor boxes start at the bottom left, so y 32 to 63 is the upper half and must come back as
  // the first rows.
  glScissor(0, 32, 64, 32);  // GL's upper half
  // The clears write alpha 0 here and 0.5 below; both must read back as 255 because the readback
  // forces opaque pixels.
  glClearColor(1, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(0, 0, 64, 32);
  glClearColor(0, 0, 1, 0.5f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  const RgbaImage shot = ReadBackBufferOpaque({64, 64});
  ASSERT_EQ(shot.Width(), 64);
  ASSERT_EQ(shot.Height(), 64);
  const uint8_t* top = shot.Data();
  // Skips 63 rows of 64 pixels at 4 bytes each, 16128 bytes, to the first pixel of the last row.
  const uint8_t* bottom = shot.Data() + (63 * 64) * 4;
  EXPECT_EQ((std::array<int, 4>{top[0], top[1], top[2], top[3]}), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ((std::array<int, 4>{bottom[0], bottom[1], bottom[2], bottom[3]}), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(ReadFramebuffer({0, 64}).Width(), 0) << "an empty size reads nothing";
}

TEST_F(GlHelpersTest, TextureTopRowIsTheImageTopRow) {
  RgbaImage image(2, 2);
  image.SetPixel(0, 0, {255, 0, 0, 255});  // top-left red
  image.SetPixel(1, 0, {0, 255, 0, 255});  // top-right green
  image.SetPixel(0, 1, {0, 0, 255, 255});  // bottom-left blue
  image.SetPixel(1, 1, {255, 255, 255, 255});
  GlTexture texture;
  // Without linear filtering each of the four texels fills a plain 32x32 block, so samples near
  // the corners have exact colours.
  ASSERT_TRUE(texture.Upload(image, {.linear = false}));
  const RgbaImage out = DrawFullScreen(texture, {1, 1, 1, 1});
  EXPECT_EQ(out.Pixel(5, 5), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(out.Pixel(58, 5), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(out.Pixel(5, 58), glm::u8vec4(0, 0, 255, 255));
  // The tint uniform reaches the shader.
  const RgbaImage tinted = DrawFullScreen(texture, {0, 1, 1, 1});
  // The bottom-right texel is white, so the result equals the tint itself: no red, full green and
  // blue.
  EXPECT_EQ(tinted.Pixel(58, 58), glm::u8vec4(0, 255, 255, 255));
}

TEST_F(GlHelpersTest, MipmapsAreTheImageHalvedDownToOnePixel) {
  RgbaImage image(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) image.SetPixel(x, y, {uint8_t(60 * x), uint8_t(100 * y), 7, 255});
  GlTextureOptions options;
  options.mipmaps = true;
  GlTexture texture;
  ASSERT_TRUE(texture.Upload(image, options));
  texture.Bind(0);
  RgbaImage expected = image;
  // A 4x2 image has three levels: 4x2, 2x1 and 1x1.
  for (int level = 0; level <= 2; ++level) {
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    ASSERT_EQ(w, expected.Width()) << "level " << level;
    ASSERT_EQ(h, expected.Height()) << "level " << level;
    RgbaImage read(w, h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, read.Data());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(read.Pixel(x, y), expected.Pixel(x, y)) << "level " << level;
    // Halves the expected image once per pass, so each level is compared with the one above it
    // reduced again.
    expected = expected.HalfSize();
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlHelpersTest, BufferGrowsOnlyWhenAskedForMore) {
  GlBuffer buffer;
  std::vector<float> data(100, 1.0f);
  buffer.Stream(data.data(), data.size() * sizeof(float));
  const size_t capacity = buffer.Capacity();
  EXPECT_GE(capacity, data.size() * sizeof(float));
  // Streams 40 bytes and then 400 again; neither exceeds the first request, so the storage must
  // keep its size.
  buffer.Stream(data.data(), 10 * sizeof(float));
  buffer.Stream(data.data(), data.size() * sizeof(float));
  EXPECT_EQ(buffer.Capacity(), capacity);
  data.resize(1000);
  // 4000 bytes is ten times the first request, and the capacity has to cover it.
  buffer.Stream(data.data(), data.size() * sizeof(float));
  EXPECT_GE(buffer.Capacity(), data.size() * sizeof(float));
}

TEST_F(GlHelpersTest, CacheLoadsFilesAndStandsInForMissingOnesWithOneLogLine) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "orbix_texture_cache_test";
  std::filesystem::create_directories(root / "art");
  RgbaImage green(4, 4, {0, 255, 0, 255});
  ASSERT_TRUE(green.WritePng(root / "art" / "green.png"));
  { std::ofstream(root / "art" / "bad.png") << "not a png"; }
  Resources resources(root);
  TextureCache cache(resources);
  LogCapture log;

  // This reference is used again after further lookups have added entries, so the cache must keep
  // entries at a fixed address.
  const TextureCache::Entry& real = cache.Get("art/green.png");
  EXPECT_FALSE(real.fallback);
  EXPECT_EQ(real.texture.Width(), 4);

  const TextureCache::Entry& missing = cache.Get("art/none.png");
  EXPECT_TRUE(missing.fallback);
  EXPECT_TRUE(missing.texture.Valid());
  EXPECT_EQ(&cache.Get("art/none.png"), &missing);  // second ask: same entry, no new log
  EXPECT_TRUE(cache.Get("art/bad.png").fallback);
  // One line for the absent file and one for the unreadable one; the repeated request adds none.
  EXPECT_EQ(log.lines.size(), 2u);
  // Fallbacks occupy entries too: the green image, the absent file and the bad file make three.
  EXPECT_EQ(cache.Size(), 3u);
  EXPECT_EQ(cache.Find("art/other.png"), nullptr);

  const RgbaImage out = DrawFullScreen(real.texture, {1, 1, 1, 1});
  EXPECT_EQ(out.Pixel(32, 32), glm::u8vec4(0, 255, 0, 255));
  // Ends the life of the entries, so the references taken above must not be used after this.
  cache.Clear();
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orbix
