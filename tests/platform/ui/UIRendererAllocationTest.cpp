// Holds the UI renderer to a steady frame that allocates nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIManager.h"
#include "platform/desktop/ui/UIRenderer.h"
#include "platform/gl/GlTestContext.h"
#include "tests/alloc/AllocationCounter.h"

namespace orbix {
namespace {

// Builds a small UI with an image whose sprite does not exist, a radial bar, a mask and a text
// inside it, warms the renderer up and then counts allocations over 30 unchanged frames.
TEST(UIRendererAllocationTest, ASteadyFrameAllocatesNothing) {
  test::GlTestContext ctx(16, 16);
  if (!ctx.Ok()) GTEST_SKIP() << ctx.Reason();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("orbix_ui_alloc_" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "data");
  // Log output stays off while the engine lives and is turned back on after the block.
  Log::SetOutput(nullptr);
  {
    // The block ends the engine, renderer and framebuffer before the folder is deleted, while ctx
    // outside it keeps the GL context alive for their cleanup.
    EngineConfig config;
    config.resourceDir = root;
    config.dataDir = root / "data";
    Engine engine(config);
    UIManager& ui = engine.UI();
    ui.SetReferenceResolution(1080, 1920, 0.0f);
    ui.SetScreenSize(270, 480);
    SceneObject& level = ui.LevelNode(0);
    // The resource folder holds no such sprite, so a failed lookup too must cost no allocation
    // once the frames are steady.
    UIControls::CreateImage(level, "Missing", "no_such_sprite", {300, 200});
    Image& bar = UIControls::CreateImage(level, "Bar", "", {400, 40});
    bar.SetType(Image::Type::Filled);
    bar.SetFillMethod(Image::FillMethod::Radial360);
    bar.SetFillAmount(0.4f);
    Image& mask = UIControls::CreateImage(level, "Mask", "", {200, 200});
    mask.Owner().AddComponent<RectMask2D>();
    UIControls::CreateText(mask.Owner(), "Label", "Stage 12 第12关", {400, 80});

    UIRenderer renderer(engine.Res());
    ASSERT_TRUE(renderer.Init());
    test::GlTestFramebuffer fb(270, 480);
    testing::AllocationScope allocations;
    for (int i = 0; i < 3; ++i) renderer.Draw(ui, {270, 480});  // caches fill, buffers grow
    // Guards the real check: a counter that saw nothing would make the zero below meaningless.
    ASSERT_GT(allocations.Count(), 0u) << "the counter sees the first frames' cache fills";
    // Forgets the warm-up, so that only the next 30 frames are counted.
    allocations.Reset();
    for (int i = 0; i < 30; ++i) renderer.Draw(ui, {270, 480});
    EXPECT_EQ(allocations.Count(), 0u) << "allocations in 30 steady frames";
    // Shows that the steady frames really drew the scene. The three images are the missing one,
    // the bar and the mask.
    EXPECT_EQ(renderer.LastFrame().texts, 1u);
    EXPECT_EQ(renderer.LastFrame().images, 3u);
    renderer.Shutdown();
  }
  Log::SetOutput(stderr);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace
}  // namespace orbix
