/*
 * Builds small UI trees, draws them into an offscreen framebuffer and compares the pixels read
 * back with positions worked out by hand. The fixture writes two sprites to a temporary folder,
 * starts an engine on it and hands the engine's resources to a renderer. A test then adds nodes
 * under the level node, calls Render and probes the picture with At, which flips y so that probes
 * use the same lower-left origin as the layout. The renderer lives through a whole test unless the
 * test swaps it, so texture counts carry over from one Render to the next.
 */
#include "platform/desktop/ui/UIRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIManager.h"
#include "platform/desktop/gl/RgbaImage.h"
#include "platform/gl/GlTestContext.h"

namespace orbix {
namespace {

// Layout, default framebuffer and pixel loops all use this size, so one UI unit is one pixel
// unless a test changes the reference resolution.
constexpr int kW = 100, kH = 200;

// An engine on a throw-away folder whose resources hold one real sprite.
class UIRendererTest : public ::testing::Test {
 protected:
  // The files must be on disk before the engine is built on the folder, and the engine must exist
  // before the renderer, which takes its resources. A skip or a failed ASSERT leaves early, so
  // later members may still be null when TearDown runs.
  void SetUp() override {
    if (!_ctx.Ok()) GTEST_SKIP() << _ctx.Reason();
    _root = std::filesystem::temp_directory_path() / ("orbix_ui_renderer_" + std::to_string(getpid()));
    std::filesystem::create_directories(_root / "res" / "art" / "sprites");
    std::filesystem::create_directories(_root / "data");
    RgbaImage green(8, 8, {0, 255, 0, 255});
    ASSERT_TRUE(green.WritePng(_root / "res" / "art" / "sprites" / "green_sq.png"));
    // Red 2-pixel frame around green, marked as stretchable with a 2-pixel border.
    RgbaImage framed(8, 8, {255, 0, 0, 255});
    for (int y = 2; y < 6; ++y)
      for (int x = 2; x < 6; ++x) framed.SetPixel(x, y, {0, 255, 0, 255});
    ASSERT_TRUE(framed.WritePng(_root / "res" / "art" / "sprites" / "framed.png"));
    // The stream is a temporary, so the border file is flushed and closed at the end of this
    // statement, before the engine can look for it.
    std::ofstream(_root / "res" / "art" / "sprites" / "framed.slice") << "2 2 2 2\n";
    Log::SetOutput(nullptr);  // the missing sprite's warning is expected
    EngineConfig config;
    config.resourceDir = _root / "res";
    config.dataDir = _root / "data";
    _engine = std::make_unique<Engine>(config);
    // Reference and screen size are equal, which makes the canvas scale 1 and lets the tests write
    // pixel numbers as UI coordinates.
    UI().SetReferenceResolution(kW, kH, 0.0f);
    UI().SetScreenSize(kW, kH);
    _renderer = std::make_unique<UIRenderer>(_engine->Res());
    ASSERT_TRUE(_renderer->Init());
  }
  // Runs after a skipped or failed SetUp too, hence the checks for a null renderer and an empty
  // root. The renderer goes before the engine whose resources it was given, and both go while
  // _ctx, a fixture member, is still alive.
  void TearDown() override {
    if (_renderer) _renderer->Shutdown();
    _renderer.reset();
    _engine.reset();
    Log::SetOutput(stderr);
    std::error_code ec;
    if (!_root.empty()) std::filesystem::remove_all(_root, ec);
  }

  UIManager& UI() { return _engine->UI(); }
  SceneObject& Level() { return UI().LevelNode(0); }

  // An image whose lower-left corner is at (x, y) in UI pixels.
  Image& Place(SceneObject& parent, const char* name, std::string sprite, glm::vec2 at, glm::vec2 size, glm::vec4 color) {
    Image& image = UIControls::CreateImage(parent, name, std::move(sprite), size);
    auto* rt = image.Owner().GetComponent<RectTransform>();
    // With anchors and pivot all at (0, 0), the anchored position is the offset between the
    // parent's lower-left corner and the image's own. Positions are therefore relative to the
    // parent: (0, 0) inside a mask placed at (10, 100) lands at (10, 100) on the screen.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(at);
    image.SetColor(color);
    return image;
  }

  // Each call gets a fresh framebuffer cleared to opaque black, so nothing from an earlier picture
  // can satisfy a check. The UI's screen size is not touched: passing another drawable size
  // changes only the scale of the output.
  RgbaImage Render(glm::ivec2 drawable = {kW, kH}) {
    test::GlTestFramebuffer fb(drawable.x, drawable.y);
    EXPECT_TRUE(fb.Complete());
    fb.Clear(0, 0, 0, 1);
    _renderer->Draw(UI(), drawable);
    return fb.Read();
  }

  // (x, y) with y up, as UI space.
  static glm::u8vec4 At(const RgbaImage& img, int x, int y) { return img.Pixel(x, img.Height() - 1 - y); }

  test::GlTestContext _ctx{16, 16};
  std::filesystem::path _root;
  std::unique_ptr<Engine> _engine;
  std::unique_ptr<UIRenderer> _renderer;
};

// One tree holds every case, each in its own area, so that one picture can be probed for all of
// them and the draw calls can be counted across the mask.
TEST_F(UIRendererTest, ImagesMasksGroupsAndFillsLandWhereTheTreeSays) {
  // The level node fills the screen (anchored stretch), so children sit in screen pixels.
  Level().GetComponent<RectTransform>()->StretchToParent();
  Place(Level(), "Red", "", {10, 10}, {20, 20}, {1, 0, 0, 1});
  Place(Level(), "Green", "green_sq", {40, 10}, {20, 20}, {1, 1, 1, 1});
  Place(Level(), "Missing", "no_such_sprite", {10, 40}, {40, 40}, {0, 0, 1, 1});
  Image& hidden = Place(Level(), "Hidden", "", {70, 10}, {20, 20}, {1, 1, 1, 1});
  hidden.Owner().SetActive(false);

  // The mask's image has alpha 0: it supplies the rect x 10 to 40, y 100 to 130 without colouring
  // it. Its child is 80 wide and would reach x = 90, so yellow at x = 60 would mean that clipping
  // failed.
  Image& mask = Place(Level(), "Mask", "", {10, 100}, {30, 30}, {0, 0, 0, 0});
  mask.Owner().AddComponent<RectMask2D>();
  Place(mask.Owner(), "Wide", "", {0, 0}, {80, 30}, {1, 1, 0, 1});

  Image& half = Place(Level(), "Half", "", {60, 40}, {30, 30}, {1, 1, 1, 1});
  half.Owner().AddComponent<CanvasGroup>().SetAlpha(0.5f);

  Image& bar = Place(Level(), "Bar", "", {10, 150}, {80, 10}, {1, 0, 1, 1});
  bar.SetType(Image::Type::Filled);
  bar.SetFillMethod(Image::FillMethod::Horizontal);
  // A quarter of 80 px is 20 px, so the bar covers x 10 to 30: the probe at 20 is lit and the one
  // at 50 is not.
  bar.SetFillAmount(0.25f);

  const RgbaImage img = Render();
  EXPECT_EQ(At(img, 20, 20), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(At(img, 50, 20), glm::u8vec4(0, 255, 0, 255)) << "the sprite's own pixels";
  EXPECT_EQ(At(img, 30, 60), glm::u8vec4(0, 0, 255, 255)) << "missing art still shows in its colour";
  EXPECT_EQ(At(img, 10, 40), glm::u8vec4(0, 0, 0, 255)) << "...with rounded corners";
  EXPECT_EQ(At(img, 80, 20), glm::u8vec4(0, 0, 0, 255)) << "inactive nodes are not drawn";
  EXPECT_EQ(At(img, 25, 115), glm::u8vec4(255, 255, 0, 255)) << "inside the mask";
  EXPECT_EQ(At(img, 60, 115), glm::u8vec4(0, 0, 0, 255)) << "the child's rect goes on, the mask cuts it";
  const glm::u8vec4 grey = At(img, 75, 55);
  EXPECT_NEAR(grey.r, 128, 2) << "group alpha 0.5 over black";
  EXPECT_EQ(At(img, 20, 155), glm::u8vec4(255, 0, 255, 255)) << "filled part";
  EXPECT_EQ(At(img, 50, 155), glm::u8vec4(0, 0, 0, 255)) << "beyond the fill amount";

  EXPECT_EQ(_renderer->LastFrame().drawCalls, 3u) << "one per clip change: before, inside and after the mask";
  // The six are Red, Green, Missing, Wide, Half and Bar.
  EXPECT_EQ(_renderer->LastFrame().images, 6u) << "the clear mask image and the inactive one cost nothing";
}

// Both images use the same 8 x 8 sprite in a 60 x 40 rect, once sliced and once whole, and the
// probes sit where the two ways of drawing differ.
TEST_F(UIRendererTest, SpritesWithABorderStretchOnlyTheirMiddle) {
  Level().GetComponent<RectTransform>()->StretchToParent();
  Place(Level(), "Sliced", "framed", {10, 10}, {60, 40}, {1, 1, 1, 1});
  Image& plain = Place(Level(), "Aspect", "framed", {10, 100}, {60, 40}, {1, 1, 1, 1});
  plain.SetPreserveAspect(true);  // keeps the picture whole: no slicing
  const RgbaImage img = Render();
  // Plain stretching would scale the 2 px frame by 7.5 across and 5 up, giving 15 px at the sides
  // and 10 px at top and bottom. The probes at (20, 20) and (40, 40) would then be red instead of
  // green.
  EXPECT_EQ(At(img, 10, 10), glm::u8vec4(255, 0, 0, 255)) << "corner";
  // Past the filter's blend at the frame's inner edge; stretched, the frame would reach here.
  EXPECT_EQ(At(img, 20, 20), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(At(img, 40, 48), glm::u8vec4(255, 0, 0, 255)) << "top edge stays 2 px";
  EXPECT_EQ(At(img, 40, 40), glm::u8vec4(0, 255, 0, 255));
  // Preserve aspect: a 40 x 40 square centred in the 60 x 40 rect, frame scaled 5x.
  EXPECT_EQ(At(img, 12, 120), glm::u8vec4(0, 0, 0, 255)) << "left of the square";
  // The square spans x 20 to 60 and its frame is 2 * 5 = 10 px wide, so x = 22 lies in the frame
  // and x = 12 in the empty margin.
  EXPECT_EQ(At(img, 22, 120), glm::u8vec4(255, 0, 0, 255)) << "the scaled frame";
}

// The label's rect covers x 0 to 100 and y 100 to 140. Pixels with red of at least 128 count as
// lit, which leaves out the faint antialiased edges.
TEST_F(UIRendererTest, ChineseTextDrawsInsideItsRectInItsColour) {
  Level().GetComponent<RectTransform>()->StretchToParent();
  Text& text = UIControls::CreateText(Level(), "Title", "中文标题", {100, 40});
  auto* rt = text.Owner().GetComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetAnchoredPosition({0, 100});
  text.SetFontSize(20);
  text.SetColor({1, 1, 0, 1});

  const RgbaImage img = Render();
  int inside = 0, outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const glm::u8vec4 c = At(img, x, y);
      if (c.r < 128) continue;
      EXPECT_EQ(c.b, 0) << "tinted yellow";
      (y >= 100 && y < 140) ? ++inside : ++outside;
    }
  EXPECT_GT(inside, 80) << "four CJK glyphs at 20 px leave many lit pixels";
  EXPECT_EQ(outside, 0);
  // Centred: the lit pixels' mean x is near the rect's middle.
  double sumX = 0;
  int n = 0;
  for (int y = 100; y < 140; ++y)
    for (int x = 0; x < kW; ++x)
      if (At(img, x, y).r >= 128) sumX += x, ++n;
  // Without a lit pixel this divides 0.0 by 0, and the resulting NaN fails the check as well.
  EXPECT_NEAR(sumX / n, 50.0, 6.0);
  EXPECT_EQ(_renderer->LastFrame().textTextures, 1u);

  // The same string again is a cache hit; a new one adds a texture.
  Render();
  EXPECT_EQ(_renderer->LastFrame().textTextures, 1u);
  text.SetText("新");
  Render();
  // Only the new string is drawn now, yet the count is 2: the texture of the replaced string is
  // still held and counted.
  EXPECT_EQ(_renderer->LastFrame().textTextures, 2u);
}

// Compares a renderer with a tiny atlas against one with room to spare. The labels all differ, so
// none can share a cached texture, and they stand in two columns of four rows without overlapping;
// label 5, for example, sits at (50, 50).
TEST_F(UIRendererTest, TextThatOverflowsTheAtlasStillDrawsAndTheLayerStartsOverBetweenFrames) {
  Level().GetComponent<RectTransform>()->StretchToParent();
  // Eight labels of about 40 x 25 px: a 96 px text layer holds a few, the rest overflow.
  for (int i = 0; i < 8; ++i) {
    Text& t = UIControls::CreateText(Level(), "Label" + std::to_string(i), "W" + std::to_string(i) + "W", {50, 25});
    auto* rt = t.Owner().GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({i % 2 * 50.0f, i / 2 * 25.0f});
    t.SetFontSize(18);
  }
  const RgbaImage reference = Render();  // the default atlas has room for all
  // The assignment below builds the new renderer before it destroys the old one, so the old one is
  // shut down by hand first.
  _renderer->Shutdown();
  // At about 40 x 25 px a label fits twice across and three times down in 96 px, so at most six of
  // the eight can share the layer.
  _renderer = std::make_unique<UIRenderer>(_engine->Res(), UIRendererOptions{.atlasSize = 96});
  ASSERT_TRUE(_renderer->Init());
  // Frame 0 overflows; frame 1 starts the layer over; a quad reading a reused slot would
  // show another label.
  for (int frame = 0; frame < 3; ++frame) {
    const RgbaImage img = Render();
    int worst = 0;
    // Both pictures have the same row order, so no flip is needed. The largest difference of a
    // single colour channel counts, since an average over the screen would hide one wrong label.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(img.Pixel(x, y)[c]) - int(reference.Pixel(x, y)[c])));
    EXPECT_LE(worst, 2) << "frame " << frame;
    if (frame == 0) {
      EXPECT_GT(_renderer->LastFrame().drawCalls, 1u) << "some labels needed textures of their own";
    }
  }
}

TEST_F(UIRendererTest, PasswordFieldsShowStarsAndAFocusedFieldACaret) {
  Level().GetComponent<RectTransform>()->StretchToParent();
  const auto place = [](SceneObject& node, glm::vec2 at) {
    auto* rt = node.GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(at);
  };
  InputField& field = UIControls::CreateInputField(Level(), "Secret", {100, 40});
  place(field.Owner(), {0, 100});
  // The field's background is made transparent so that only its text, and later its caret, can
  // light a pixel.
  field.Owner().GetComponent<Image>()->SetColor({0, 0, 0, 0});
  field.SetContentType(InputField::ContentType::Password);
  field.SetText("abc");
  field.TextComponent()->SetFontSize(20);
  Text& stars = UIControls::CreateText(Level(), "Stars", "***", {100, 40});
  place(stars.Owner(), {0, 20});
  stars.SetFontSize(20);
  // Lists lit pixels with y counted from the bottom of a 40 px band. The field at y = 100 and the
  // label at y = 20 have the same size and font size, so equal drawings give equal lists.
  const auto lit = [](const RgbaImage& img, int y0) {
    std::vector<glm::ivec2> on;
    for (int y = y0; y < y0 + 40; ++y)
      for (int x = 0; x < kW; ++x)
        if (At(img, x, y).r > 128) on.push_back({x, y - y0});
    return on;
  };
  const RgbaImage img = Render();
  // Two empty lists would also compare equal, so this makes sure that something was drawn.
  EXPECT_FALSE(lit(img, 100).empty());
  EXPECT_EQ(lit(img, 100), lit(img, 20)) << "the field draws exactly what \"***\" draws";

  // Focused and empty: a caret bar in the middle (the text is centred), blinking.
  field.SetText("");
  field.SetContentType(InputField::ContentType::Standard);
  // (50, 120) is the centre of the field's rect. The text was emptied before, so any pixel lit
  // from here on belongs to the caret.
  const UIClickResult click = UI().Click({50, 120});
  EXPECT_EQ(click.outcome, UIClickResult::Outcome::Clicked) << click.message;
  ASSERT_TRUE(field.IsFocused());
  const RgbaImage on = Render();
  const std::vector<glm::ivec2> bar = lit(on, 100);
  ASSERT_FALSE(bar.empty()) << "caret shown";
  for (const glm::ivec2& p : bar) EXPECT_NEAR(p.x, 50, 2);
  bool off = false;
  // The engine is not stepped between these draws, so the blink has to advance without engine
  // steps. The loop ends at the first picture with a dark field.
  for (int i = 0; i < 40 && !off; ++i) off = lit(Render(), 100).empty();
  EXPECT_TRUE(off) << "the caret blinks";
}

TEST_F(UIRendererTest, LayoutScalesWithTheCanvasAndTheDrawable) {
  // Reference 1080 x 1920 on a 540 x 960 screen: canvas units are half a pixel.
  UI().SetReferenceResolution(1080, 1920, 0.0f);
  UI().SetScreenSize(kW, kH);
  Level().GetComponent<RectTransform>()->StretchToParent();
  // The width alone sets the scale: 100 / 1080 is about 0.093 px per unit. The box from (108, 192)
  // to (648, 1152) therefore covers about (10, 18) to (60, 107) in pixels. Scaling by height, 200
  // / 1920, would push its corner out to about (68, 120), and the black probe beyond hi would
  // fail.
  const float unit = float(kW) / 1080.0f;
  Place(Level(), "Box", "", {108, 192}, {540, 960}, {0, 1, 1, 1});  // a quarter of the canvas from 10%
  const RgbaImage one = Render();
  const glm::ivec2 lo(glm::round(glm::vec2(108, 192) * unit)), hi(glm::round(glm::vec2(648, 1152) * unit));
  // The probes keep a pixel or two away from the edges, because lo and hi are rounded and the true
  // top edge is near 106.7.
  EXPECT_EQ(At(one, lo.x + 1, lo.y + 1), glm::u8vec4(0, 255, 255, 255));
  EXPECT_EQ(At(one, hi.x - 2, hi.y - 2), glm::u8vec4(0, 255, 255, 255));
  EXPECT_EQ(At(one, hi.x + 2, hi.y + 2), glm::u8vec4(0, 0, 0, 255));
  // A drawable twice the UI's screen draws the same layout twice as large.
  const RgbaImage two = Render({2 * kW, 2 * kH});
  EXPECT_EQ(At(two, 2 * lo.x + 2, 2 * lo.y + 2), glm::u8vec4(0, 255, 255, 255));
  EXPECT_EQ(At(two, 2 * hi.x + 4, 2 * hi.y + 4), glm::u8vec4(0, 0, 0, 255));
}

}  // namespace
}  // namespace orbix
