#include "platform/desktop/render/BoardRenderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/app/CameraUtil.h"
#include "core/app/GameManager.h"
#include "core/entities/MeshRenderer.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/render/OffscreenTarget.h"
#include "platform/desktop/render/SceneCapture.h"
#include "platform/desktop/window/DesktopWindow.h"
#include "platform/render/RunningGame.h"

namespace orbix {
namespace {

// The first level on the board, a hidden window for the GL context and a renderer.
class BoardRendererTest : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kSize{270, 480};

  void SetUp() override {
    DesktopWindowConfig config;
    config.hidden = true;
    config.vsync = false;
    config.msaaSamples = 0;
    if (!_window.Open(config)) GTEST_SKIP() << "no GL window (run under xvfb-run -a): " << _window.LastError();
    _game = std::make_unique<test::RunningGame>(5.0f, ScreenInfo{kSize.x, kSize.y, 96.0f});
    ASSERT_TRUE(_renderer.Init(_game->Get().Res()));
    ASSERT_TRUE(_target.Create(kSize, 1));
  }
  void TearDown() override {
    _renderer.Shutdown();
    _target.Destroy();
  }

  RgbaImage Draw() {
    _target.Bind();
    _renderer.Render(_game->Get(), kSize);
    return _target.Read();
  }

  DesktopWindow _window;
  std::unique_ptr<test::RunningGame> _game;
  BoardRenderer _renderer;
  OffscreenTarget _target;
};

TEST_F(BoardRendererTest, CubesAppearWhereTheGameSeesThemWithOneDrawCallPerBatch) {
  const RgbaImage board = Draw();
  const DrawList& list = _renderer.LastDrawList();
  int batches = 0;
  for (const DrawBatch& b : list.Game()) batches += b.instances.empty() ? 0 : 1;
  ASSERT_GT(list.GameInstanceCount(), 0u);
  EXPECT_EQ(_renderer.Stats().drawCalls, 1 + batches) << "background + one call per batch";
  EXPECT_EQ(size_t(_renderer.Stats().instances), list.GameInstanceCount());

  std::vector<glm::vec3> centres;
  for (const DrawBatch& b : list.Game())
    for (const DrawInstance& i : b.instances) centres.emplace_back(i.model[3]);
  SceneObject* block = GameManager::Instance().CubeCenter();
  ASSERT_NE(block, nullptr);
  block->SetActive(false);
  const RgbaImage empty = Draw();
  block->SetActive(true);
  EXPECT_EQ(_renderer.LastDrawList().GameInstanceCount(), 0u);

  // Every board object's centre pixel, where CameraUtil (taps, hints) puts it, changes
  // when the block is hidden: drawn there, facing the camera, not culled or mirrored.
  for (const glm::vec3& centre : centres) {
    const glm::vec3 v = CameraUtil::Instance().WorldPosToViewportPoint(centre);
    const int x = int(v.x * kSize.x), y = int((1.0f - v.y) * kSize.y);
    ASSERT_TRUE(x >= 0 && x < kSize.x && y >= 0 && y < kSize.y) << "off screen at " << x << "," << y;
    const glm::ivec4 d = glm::ivec4(board.Pixel(x, y)) - glm::ivec4(empty.Pixel(x, y));
    EXPECT_GT(std::abs(d.r) + std::abs(d.g) + std::abs(d.b), 40) << "nothing drawn at " << x << "," << y;
  }
}

// Particles of two textures in front of the block: one draw call per texture, and they
// show where they are.
TEST_F(BoardRendererTest, ParticlesAreOneDrawCallPerTextureAndVisible) {
  const RgbaImage before = Draw();
  const int callsBefore = _renderer.Stats().drawCalls;
  const glm::vec3 spot = GameManager::Instance().MainCamera()->Position() +
                         GameManager::Instance().MainCamera()->Forward() * 6.0f;
  for (const char* texture : {"spark_a", "spark_b", "spark_a"}) {
    SceneObject& object = _game->Get().GetScene().CreateObject(texture);
    object.SetPosition(spot);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.playOnAwake = false;
    system.texture = texture;
    system.startSpeed = {0.0f, 0.0f};
    system.startSize = {0.6f, 0.6f};
    system.startColorMin = system.startColorMax = glm::vec4(1.0f, 0.1f, 0.1f, 1.0f);
    system.Emit(4);
  }
  const RgbaImage after = Draw();
  EXPECT_EQ(_renderer.Stats().drawCalls, callsBefore + 2);
  const glm::vec3 v = CameraUtil::Instance().WorldPosToViewportPoint(spot);
  const int x = int(v.x * kSize.x), y = int((1.0f - v.y) * kSize.y);
  const glm::ivec4 d = glm::ivec4(after.Pixel(x, y)) - glm::ivec4(before.Pixel(x, y));
  EXPECT_GT(std::abs(d.r) + std::abs(d.g) + std::abs(d.b), 60) << "no particle at " << x << "," << y;
}

// A top model is drawn by the overlay pass (over the UI), by its own camera, not by the
// board pass.
TEST_F(BoardRendererTest, TopModelsAreDrawnOverTheUIByTheirCamera) {
  SceneObject& reward = _game->Get().GetScene().CreateObject("reward");
  reward.AddComponent<MeshRenderer>().mesh = "giftbox";
  reward.SetLayer("TopModel");
  reward.SetLocalScale(glm::vec3(2.0f));
  const glm::vec3 top = CameraUtil::Instance().TopMdlCamera()->Position();
  reward.SetPosition({top.x, top.y, 0.0f});  // straight ahead of the top-model camera
  _target.Bind();
  _renderer.Render(_game->Get(), kSize);
  const int boardCalls = _renderer.Stats().drawCalls;
  const RgbaImage board = _target.Read();
  _target.Bind();
  _renderer.Render(_game->Get(), kSize);
  _renderer.RenderOverlay(_game->Get(), kSize);
  const RgbaImage overlay = _target.Read();
  EXPECT_EQ(_renderer.Stats().drawCalls, boardCalls + 1);
  const glm::ivec4 d = glm::ivec4(overlay.Pixel(kSize.x / 2, kSize.y / 2)) - glm::ivec4(board.Pixel(kSize.x / 2, kSize.y / 2));
  EXPECT_GT(std::abs(d.r) + std::abs(d.g) + std::abs(d.b), 40) << "the top model is not in the middle";
}

TEST_F(BoardRendererTest, BlockSnapshotIsA1024SquarePngOfTheBlockOnClearBackground) {
  SceneCapture capture(_renderer, _game->Get());
  capture.Install();
  const std::filesystem::path file = _game->Get().DataDir().string() + "/model_init.png";
  std::filesystem::remove(file);
  ASSERT_TRUE(CameraUtil::Instance().CaptureScreenByRT("/model_init.png", 8.0f, 20.0f));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(std::filesystem::exists(file)) << "the snapshot was not written";
  if (const char* dump = std::getenv("ORBIX_RENDER_DUMP"))
    std::filesystem::copy_file(file, std::filesystem::path(dump) / "model_init.png",
                               std::filesystem::copy_options::overwrite_existing);
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<RgbaImage> image = RgbaImage::Decode(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 1024);
  EXPECT_EQ(image->Height(), 1024);
  EXPECT_EQ(image->Pixel(0, 0).a, 0) << "the corner shows a background";
  int opaque = 0;
  for (int y = 256; y < 768; ++y)
    for (int x = 256; x < 768; ++x) opaque += image->Pixel(x, y).a > 200;
  EXPECT_GT(opaque, 2000) << "no block in the middle of the snapshot";
  capture.Uninstall();
  EXPECT_FALSE(CameraUtil::HasCaptureBackend());
}

}  // namespace
}  // namespace orbix
