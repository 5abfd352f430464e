#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <unistd.h>

#include "core/app/StartScene.h"
#include "core/ui/PanelHome.h"
#include "core/ui/PanelPopGameComplete.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIManager.h"
#include "platform/desktop/gl/RgbaImage.h"
#include "platform/desktop/ui/UIRenderer.h"
#include "platform/gl/GlTestContext.h"
#include "progression/status/StatusUtil.h"

namespace orbix {
namespace {

// Distinct colours inside a screen rect (y up) of a top-row-first image.
size_t Colours(const RgbaImage& img, const UIRect& r) {
  std::set<uint32_t> seen;
  for (int y = int(r.min.y); y < int(r.Max().y); ++y)
    for (int x = int(r.min.x); x < int(r.Max().x); ++x) {
      if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height()) continue;
      const glm::u8vec4 c = img.Pixel(x, img.Height() - 1 - y);
      seen.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
    }
  return seen.size();
}

// The real start-up on the build's resources, drawn the way the window draws it: the home
// panel at the default window size. The picture is saved for eyes (ORBIX_UI_SNAPSHOT sets
// the file).
TEST(UIRendererPanelTest, HomePanelAtWindowSizeShowsItsTitleAndButtons) {
  test::GlTestContext ctx(16, 16);
  if (!ctx.Ok()) GTEST_SKIP() << ctx.Reason();
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("orbix_ui_panel_" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  Log::SetOutput(nullptr);
  {
    EngineConfig config;
    config.resourceDir = ORBIX_TEST_RESOURCE_DIR;
    config.dataDir = data;
    config.clock = ManualClock::AtLocal(DateTime::FromCivil(2026, 3, 10, 12, 0, 0));
    Engine engine(config);
    engine.SetScreen({540, 960, 240.0f});
    StartScene::Build(engine);
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);  // preload hands over, the show animation ends
    ASSERT_TRUE(engine.UI().IsOpen<PanelHome>());

    UIRenderer renderer(engine.Res());
    ASSERT_TRUE(renderer.Init());
    test::GlTestFramebuffer fb(540, 960);
    fb.Clear(0.1f, 0.1f, 0.1f, 1.0f);
    renderer.Draw(engine.UI(), {540, 960});
    const RgbaImage img = fb.Read();
    const char* out = std::getenv("ORBIX_UI_SNAPSHOT");
    const std::filesystem::path file = out ? std::filesystem::path(out) : data.parent_path() / "orbix_panel_home.png";
    EXPECT_TRUE(img.WritePng(file));
    std::cout << "home panel snapshot: " << file.string() << std::endl;

    EXPECT_GT(renderer.LastFrame().texts, 0u);
    EXPECT_GT(renderer.LastFrame().images, 0u);
    // Text is antialiased: its rect holds many shades, a flat fill only one or two.
    for (const char* path : {"TxtTitle", "BtnSetting"}) {
      SceneObject* node = nullptr;
      std::vector<SceneObject*> stack{engine.UI().FindByPath("PanelHome")};
      while (!stack.empty() && !node) {
        SceneObject* n = stack.back();
        stack.pop_back();
        if (n->Name() == path) node = n;
        for (SceneObject* c : n->Children()) stack.push_back(c);
      }
      ASSERT_NE(node, nullptr) << path;
      const UIRect rect = node->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_GT(Colours(img, rect), 4u) << path << " at " << rect.min.x << "," << rect.min.y;
    }

    // The result pop-up over it, after its entry animation; saved beside the first picture.
    auto win = std::make_shared<PanelPopGameCompleteData>();
    win->isWin = true;
    win->percent = 1.0f;
    ASSERT_NE(engine.UI().OpenPanel<PanelPopGameComplete>(0, win), nullptr);
    for (int i = 0; i < 180; ++i) engine.Step(1.0f / 60.0f);
    fb.Clear(0.1f, 0.1f, 0.1f, 1.0f);
    renderer.Draw(engine.UI(), {540, 960});
    const RgbaImage result = fb.Read();
    const std::filesystem::path resultFile = file.parent_path() / (file.stem().string() + "_result.png");
    EXPECT_TRUE(result.WritePng(resultFile));
    std::cout << "result panel snapshot: " << resultFile.string() << std::endl;
    EXPECT_GT(renderer.LastFrame().drawCalls, 0u);
    std::cout << "draw calls " << renderer.LastFrame().drawCalls << ", vertices " << renderer.LastFrame().vertices
              << ", texts " << renderer.LastFrame().texts << std::endl;

    renderer.Shutdown();
    StatusUtil::Bind(nullptr);
  }
  Log::SetOutput(stderr);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

}  // namespace
}  // namespace orbix
