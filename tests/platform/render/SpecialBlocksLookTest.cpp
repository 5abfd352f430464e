// Glass blocks, their contents and gift boxes, drawn alone in front of a camera: glass
// lets what it holds show through, a gift box shows its ribbon.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/entities/MeshRenderer.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/render/BoardRenderer.h"
#include "platform/desktop/render/OffscreenTarget.h"
#include "platform/desktop/window/DesktopWindow.h"

namespace orbix {
namespace {

// Renders real meshes into a 200 x 200 offscreen target and judges them by pixel colour. A test
// adds objects to _scene, calls Draw() and compares pixels of the returned images, which stay
// valid for comparison after later draws.
class SpecialBlocksLookTest : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kSize{200, 200};
  static constexpr glm::vec4 kSky{0.8f, 0.9f, 1.0f, 1.0f};

  // The window comes first because it provides the GL context that the renderer and the target
  // need. Without one the test is skipped, not failed.
  void SetUp() override {
    DesktopWindowConfig config;
    config.hidden = true;
    config.msaaSamples = 0;
    if (!_window.Open(config)) GTEST_SKIP() << "no GL window (run under xvfb-run -a): " << _window.LastError();
    ASSERT_TRUE(_renderer.Init(_resources));
    ASSERT_TRUE(_target.Create(kSize, 1));
  }
  // googletest runs this after a skipped or failed SetUp too, so both calls must cope with objects
  // that were never initialised.
  void TearDown() override {
    _renderer.Shutdown();
    _target.Destroy();
  }

  // The mesh name doubles as the object's name. With a parent, the new object becomes its child,
  // as content inside a glass block.
  SceneObject& Add(const char* mesh, SceneObject* parent = nullptr) {
    SceneObject& object = _scene.CreateObject(mesh, parent);
    object.AddComponent<MeshRenderer>().mesh = mesh;
    return object;
  }

  // The scene seen like the game sees its board (looking along +x), 2.2 units away, on a
  // pale sky.
  RgbaImage Draw() {
    const RenderCamera camera = RenderCamera::Perspective({-2.2f, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, 60.0f, 1.0f);
    BoardRenderer::SceneOptions options;
    options.background = false;
    options.clearColour = kSky;
    _target.Bind();
    _renderer.RenderScene(_scene, camera, kSize, options);
    RgbaImage image = _target.Read();
    // With ORBIX_RENDER_DUMP set to a folder, each image is also written there. The counter keeps
    // two draws of one test from overwriting each other.
    if (std::getenv("ORBIX_RENDER_DUMP"))
      image.WritePng(std::string(std::getenv("ORBIX_RENDER_DUMP")) + "/" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::to_string(_dumps++) +
                     ".png");
    return image;
  }

  // Sum of the channel differences, 0 to 765, without alpha. The casts to int keep the unsigned
  // bytes' differences signed.
  static int Distance(glm::u8vec4 a, glm::u8vec4 b) {
    return std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b));
  }

  // Members are destroyed in reverse order, so the window outlives the renderer and the target.
  // _registry must stay above _scene, which is built from it.
  DesktopWindow _window;
  Resources _resources{ORBIX_TEST_RESOURCE_DIR};
  ObjectRegistry _registry;
  Scene _scene{_registry};
  BoardRenderer _renderer;
  OffscreenTarget _target;
  int _dumps = 0;
};

// The same glass is drawn without and then with the bomb, so a change at the centre pixel comes
// from the bomb alone.
TEST_F(SpecialBlocksLookTest, GlassShowsTheBombInside) {
  SceneObject& glass = Add("glassbomb");
  const RgbaImage empty = Draw();
  SceneObject& bomb = Add("bomb", &glass);
  const RgbaImage full = Draw();
  bomb.SetActive(false);
  const glm::u8vec4 centreEmpty = empty.Pixel(100, 100), centreFull = full.Pixel(100, 100);
  EXPECT_GT(Distance(centreEmpty, glm::u8vec4(kSky * 255.0f)), 15) << "the glass itself is invisible";
  EXPECT_GT(Distance(centreEmpty, centreFull), 60) << "the bomb does not show through the glass";
  EXPECT_LT(int(centreFull.r) + centreFull.g + centreFull.b, int(centreEmpty.r) + centreEmpty.g + centreEmpty.b)
      << "the dark bomb should darken the glass";
}

TEST_F(SpecialBlocksLookTest, GiftBoxShowsItsRibbon) {
  Add("giftbox");
  const RgbaImage gift = Draw();
  int ribbon = 0;
  for (int y = 0; y < kSize.y; ++y)
    for (int x = 0; x < kSize.x; ++x) {
      const glm::u8vec4 p = gift.Pixel(x, y);
      // Adds 1 for a matching pixel. The sky's blue is 255, far above the limit of 110, so
      // background never counts.
      ribbon += p.r > 150 && p.g > 120 && p.b < 110;  // yellow-gold
    }
  EXPECT_GT(ribbon, 300) << "no ribbon on the gift box";
}

}  // namespace
}  // namespace orbix
