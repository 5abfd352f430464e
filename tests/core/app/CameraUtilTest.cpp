// World-to-screen projection through the game camera at its base place (looking along +x,
// tilted down).
#include "core/app/CameraUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/app/GameManager.h"
#include "engine/scene/SceneObject.h"
#include "progression/status/GameConfig.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

TEST(CameraUtilTest, PointsLandOnScreenWhereTheCameraSeesThem) {
  testing::TestEngine env;
  SceneObject& camera = *GameManager::Instance().MainCamera();
  CameraUtil& util = CameraUtil::Instance();
  const ScreenInfo& screen = env.Get().Screen();
  const glm::vec3 ahead = camera.Position() + camera.Forward() * 10.0f;

  const glm::vec3 centre = util.WorldPosToUIScreenWorldPos(ahead);
  EXPECT_NEAR(centre.x, screen.width * 0.5f, 0.01f);
  EXPECT_NEAR(centre.y, screen.height * 0.5f, 0.01f);
  EXPECT_EQ(centre.z, 0.0f);

  // Half the vertical field of view up from the centre line reaches the top edge.
  const float halfHeight = std::tan(glm::radians(CameraUtil::FieldOfView * 0.5f)) * 10.0f;
  EXPECT_NEAR(util.WorldPosToUIScreenWorldPos(ahead + camera.Up() * halfHeight).y, float(screen.height), 0.5f);
  const glm::vec3 right = util.WorldPosToUIScreenWorldPos(ahead + camera.Right());
  EXPECT_GT(right.x, centre.x);
  EXPECT_NEAR(right.y, centre.y, 0.01f);
  EXPECT_GT(util.WorldPosToUIScreenWorldPos(ahead + glm::vec3(0, 1, 0)).y, centre.y) << "world up is screen up";

  EXPECT_LE(util.WorldPosToViewportPoint(camera.Position() - camera.Forward()).z, 0.0f) << "behind the camera";
}

TEST(CameraUtilTest, AScreenPointsRayPassesThroughWhatIsDrawnThere) {
  testing::TestEngine env;
  GameManager::Instance();  // the game camera
  CameraUtil& util = CameraUtil::Instance();
  for (glm::vec3 world : {glm::vec3(0.0f), glm::vec3(1.5f, -2.0f, 3.0f), glm::vec3(-4.0f, 2.0f, -1.0f)}) {
    const CameraUtil::Ray ray = util.ScreenPointToRay(glm::vec2(util.WorldPosToUIScreenWorldPos(world)));
    const glm::vec3 toPoint = world - ray.origin;
    const glm::vec3 offLine = toPoint - ray.direction * glm::dot(toPoint, ray.direction);
    EXPECT_NEAR(glm::length(offLine), 0.0f, 1e-3f) << world.x << "," << world.y << "," << world.z;
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  }
}

TEST(CameraUtilTest, TheTopModelCameraMapsTheScreenCentreToItsAxisAtDepthZero) {
  testing::TestEngine env;
  CameraUtil& util = CameraUtil::Instance();
  const ScreenInfo& screen = env.Get().Screen();
  const glm::vec3 top = util.TopMdlCamera()->Position();
  const glm::vec3 centre = util.ScreenPosToWorldPos({screen.width * 0.5f, screen.height * 0.5f, 0.0f});
  EXPECT_NEAR(centre.x, top.x, 1e-4f);
  EXPECT_NEAR(centre.y, top.y, 1e-4f);
  EXPECT_EQ(centre.z, 0.0f);
  const glm::vec3 corner = util.ScreenPosToWorldPos({float(screen.width), float(screen.height), 0.0f});
  EXPECT_NEAR(corner.y - top.y, CameraUtil::TopMdlOrthoSize, 1e-4f) << "the top edge is half the height up";
  EXPECT_FALSE(util.CaptureCamera()->ActiveSelf()) << "the capture camera waits inactive";
}

TEST(CameraUtilTest, TheSnapshotFieldOfViewFramesTheHeightAtTheDistance) {
  struct Row {
    float height, distance, degrees;
  };
  for (Row row : {Row{10.0f, 10.0f, 53.130102f}, Row{2.0f, 1.0f, 90.0f}, Row{0.0f, 5.0f, 0.0f}})
    EXPECT_NEAR(CameraUtil::CaptureFieldOfView(row.height, row.distance), row.degrees, 1e-3f);
}

TEST(CameraUtilTest, ASnapshotRendersTheCaptureCameraAndWritesThePngInTheBackground) {
  testing::TestEngine env;
  GameManager& manager = GameManager::Instance();
  CameraUtil& util = CameraUtil::Instance();
  const std::string name(GameConfig::ScreenShootName);
  std::vector<CameraUtil::CaptureRequest> requests;
  bool activeDuringCapture = false;
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 1, 2, 3};
  CameraUtil::SetCaptureBackend([&](const CameraUtil::CaptureRequest& request) {
    requests.push_back(request);
    activeDuringCapture = util.CaptureCamera()->ActiveSelf();
    return std::optional<std::vector<uint8_t>>(png);
  });

  ASSERT_TRUE(util.CaptureScreenByRT(name, 10.0f, 10.0f));
  CameraUtil::SetCaptureBackend(nullptr);
  ASSERT_EQ(requests.size(), 1u);
  const CameraUtil::CaptureRequest& request = requests[0];
  EXPECT_EQ(request.kind, CameraUtil::CaptureRequest::Kind::Camera);
  EXPECT_NEAR(request.fieldOfView, 53.1301f, 1e-3f);
  EXPECT_EQ(request.width, 1024);
  EXPECT_EQ(request.height, 1024);
  EXPECT_EQ(request.antiAliasing, 8);
  EXPECT_NEAR(glm::distance(request.position, manager.CubeCenter()->Position()), 10.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(request.rotation * glm::vec3(0, 0, 1), manager.MainCamera()->Forward()), 1.0f, 1e-5f)
      << "it looks the way the game camera does";
  EXPECT_TRUE(activeDuringCapture);
  EXPECT_FALSE(util.CaptureCamera()->ActiveSelf());

  const std::filesystem::path file = env.DataDir() / "model_init.png";
  EXPECT_EQ(CameraUtil::CapturePath(name), file.string());
  for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    env.Get().Step(1.0f / 60.0f);
  }
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, png);
  EXPECT_EQ(util.GetLastScreenShoot(name), "file:" + file.string());
}

TEST(CameraUtilTest, WithoutABackEndOrWithAFailingOneNothingIsWritten) {
  testing::TestEngine env;
  CameraUtil& util = CameraUtil::Instance();
  testing::LogCapture log;
  EXPECT_FALSE(util.CaptureScreenByRT("/none.png", 5.0f, 10.0f));
  EXPECT_EQ(log.Count("no capture back end"), 1);
  CameraUtil::SetCaptureBackend([](const CameraUtil::CaptureRequest&) { return std::optional<std::vector<uint8_t>>(); });
  EXPECT_FALSE(util.CaptureScreenByOrbix("/none.png"));
  CameraUtil::SetCaptureBackend(nullptr);
  EXPECT_EQ(log.Count("capture failed"), 1);
  EXPECT_EQ(util.GetLastScreenShoot("/none.png"), "");
  EXPECT_FALSE(util.CaptureCamera()->ActiveSelf());
}

}  // namespace
}  // namespace orbix
