#include "platform/desktop/render/DrawList.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/app/CameraUtil.h"
#include "core/app/GameManager.h"
#include "core/entities/MeshRenderer.h"
#include "core/entities/ObjectPoolManager.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/render/RenderCamera.h"
#include "platform/render/RunningGame.h"

namespace orbix {
namespace {

size_t CountOf(const std::vector<DrawBatch>& batches, MeshKind kind, std::string_view texture = "*") {
  size_t n = 0;
  for (const DrawBatch& b : batches)
    if (b.kind == kind && (texture == "*" || b.texture == texture)) n += b.instances.size();
  return n;
}

SceneObject& WithMesh(Scene& scene, const char* name, const char* mesh, MaterialRef material = nullptr,
                      SceneObject* parent = nullptr) {
  SceneObject& object = scene.CreateObject(name, parent);
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.sharedMaterial = std::move(material);
  return object;
}

TEST(DrawListTest, BatchesByKindAndTextureAndSkipsWhatIsNotDrawn) {
  ObjectRegistry registry;
  Scene scene(registry);
  auto red = std::make_shared<Material>(Material{"m1", "T_Cube_1_1"});
  auto blue = std::make_shared<Material>(Material{"m2", "T_Cube_1_2"});
  SceneObject& board = scene.CreateObject("CubeCenter");
  board.SetLocalPosition({1, 2, 3});
  WithMesh(scene, "a", "cube001", red, &board).SetLocalPosition({1, 0, 0});
  WithMesh(scene, "b", "cube001", red, &board);
  WithMesh(scene, "c", "cube001", blue, &board);
  SceneObject& glass = WithMesh(scene, "g", "glassbomb", nullptr, &board);
  WithMesh(scene, "bomb", "bomb", nullptr, &glass);
  WithMesh(scene, "star", "effect_star", nullptr, &glass);  // effects are particles' business
  SceneObject& hidden = scene.CreateObject("hidden", &board);
  hidden.SetActive(false);
  WithMesh(scene, "h", "cube001", red, &hidden);  // under an inactive parent
  WithMesh(scene, "d", "cube001", red, &board).GetComponent<MeshRenderer>()->SetEnabled(false);
  WithMesh(scene, "ui", "cube001", red).SetLayer("UI");
  SceneObject& top = WithMesh(scene, "reward", "giftbox");
  top.SetLayer("TopModel");

  DrawList list;
  list.Collect(scene);
  EXPECT_EQ(CountOf(list.Game(), MeshKind::Cube, "T_Cube_1_1"), 2u);
  EXPECT_EQ(CountOf(list.Game(), MeshKind::Cube, "T_Cube_1_2"), 1u);
  EXPECT_EQ(CountOf(list.Game(), MeshKind::Glass), 1u);
  EXPECT_EQ(CountOf(list.Game(), MeshKind::Bomb), 1u);
  EXPECT_EQ(CountOf(list.Game(), MeshKind::GiftBox), 0u);
  EXPECT_EQ(CountOf(list.TopModel(), MeshKind::GiftBox), 1u);
  EXPECT_EQ(list.GameInstanceCount(), 5u);
  // Opaque batches come before transparent ones, so the renderer can draw in order.
  bool seenTransparent = false;
  for (const DrawBatch& b : list.Game()) {
    if (DrawList::Transparent(b.kind)) seenTransparent = true;
    else EXPECT_FALSE(seenTransparent) << "an opaque batch after a transparent one";
  }
  // World matrices include the parent: cube "a" stands at board + (1, 0, 0).
  bool found = false;
  for (const DrawBatch& b : list.Game())
    for (const DrawInstance& i : b.instances)
      if (glm::distance(glm::vec3(i.model[3]), glm::vec3(2, 2, 3)) < 1e-5f) found = true;
  EXPECT_TRUE(found);
}

TEST(DrawListTest, GlassIsSortedFarToNear) {
  ObjectRegistry registry;
  Scene scene(registry);
  for (float z : {2.0f, 9.0f, 5.0f}) WithMesh(scene, "g", "glasscoins").SetLocalPosition({0, 0, z});
  DrawList list;
  list.Collect(scene);
  list.SortTransparent({0, 0, 0}, {0, 0, 1});
  std::vector<float> order;
  for (const DrawBatch& b : list.Game())
    for (const DrawInstance& i : b.instances) order.push_back(i.model[3].z);
  EXPECT_EQ(order, (std::vector<float>{9.0f, 5.0f, 2.0f}));
}

TEST(DrawListTest, ParticleSystemsWithParticlesInSortingOrderWorldAndUIApart) {
  ObjectRegistry registry;
  Scene scene(registry);
  auto add = [&](const char* texture, int order, int count, const char* layer = "Default") {
    SceneObject& object = scene.CreateObject(texture);
    object.SetLayer(layer);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.texture = texture;
    system.sortingOrder = order;
    system.Emit(count);
    return &system;
  };
  const ParticleSystem* sparkA = add("spark", 2, 3);
  const ParticleSystem* smoke = add("smoke", 1, 2);
  const ParticleSystem* sparkB = add("spark", 2, 4);
  add("empty", 0, 0);  // nothing to draw
  const ParticleSystem* firework = add("firework", 0, 5, "UI");
  DrawList list;
  list.Collect(scene);
  EXPECT_EQ(list.WorldParticles(), (std::vector<const ParticleSystem*>{smoke, sparkA, sparkB}));
  EXPECT_EQ(list.UIParticles(), (std::vector<const ParticleSystem*>{firework}));
}

// The real first level: every cube out of its pool is drawn once, where the game's own
// camera maths (taps, UI hints) says it is, and a second frame reuses the storage.
TEST(DrawListTest, TheFirstLevelIsDrawnWhereTheGameSeesIt) {
  test::RunningGame game;
  size_t cubes = 0;
  ObjectPoolManager::Instance().ForEachInUse(ObjectPoolName::CUBE_ENTITY_POOL, [&](SceneObject& o) {
    if (o.ActiveInHierarchy()) ++cubes;
  });
  ASSERT_GT(cubes, 0u) << "the first level did not start";

  DrawList list;
  list.Collect(game.Get().GetScene());
  EXPECT_EQ(CountOf(list.Game(), MeshKind::Cube), cubes);

  const SceneObject* camera = GameManager::Instance().MainCamera();
  ASSERT_NE(camera, nullptr);
  const ScreenInfo& screen = game.Get().Screen();
  const RenderCamera view =
      RenderCamera::Perspective(*camera, CameraUtil::FieldOfView, float(screen.width) / float(screen.height));
  for (const DrawBatch& b : list.Game())
    for (const DrawInstance& i : b.instances) {
      const glm::vec3 centre(i.model[3]);
      const glm::vec3 drawn = view.WorldToViewport(centre);
      const glm::vec3 game = CameraUtil::Instance().WorldPosToViewportPoint(centre);
      EXPECT_NEAR(drawn.x, game.x, 1e-4f);
      EXPECT_NEAR(drawn.y, game.y, 1e-4f);
      EXPECT_GT(drawn.z, 0.0f) << "a cube behind the camera";
    }

  std::vector<const DrawInstance*> storage;
  for (const DrawBatch& b : list.Game()) storage.push_back(b.instances.data());
  game.Run(0.1f);
  list.Collect(game.Get().GetScene());
  ASSERT_EQ(list.Game().size(), storage.size());
  for (size_t i = 0; i < storage.size(); ++i) EXPECT_EQ(list.Game()[i].instances.data(), storage[i]);
}

}  // namespace
}  // namespace orbix
