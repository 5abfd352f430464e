/*
 * Tests the pooled board entities by stepping the engine through exact time spans and reading
 * their transforms between steps. An entity is created from its pool, attached to a holder and
 * then initialised from its data. Fly-in, move-out and shake then run on engine time, and Recycle
 * must cut them off, because the pool hands the same object out again. Cubes are covered first,
 * then the glass and gift blocks.
 */
#include "core/entities/GameEntity.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/app/GameManager.h"
#include "core/entities/AbsGlassEntity.h"
#include "core/entities/Animation.h"
#include "core/entities/BoxCollider.h"
#include "core/entities/CubeEntity.h"
#include "core/entities/GameScriptable.h"
#include "core/entities/GiftBoxEntity.h"
#include "core/entities/GlassBombEntity.h"
#include "core/entities/GlassCoinsEntity.h"
#include "core/entities/MeshRenderer.h"
#include "core/entities/ObjectPoolManager.h"
#include "core/entities/ObjectPoolName.h"
#include "core/entities/PresentView.h"
#include "core/model/TowardUtil.h"
#include "engine/core/Engine.h"
#include "engine/scene/Euler.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

constexpr float kEps = 1e-4f;

// Compares each axis on its own, so a failure names the one that is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// Gives each test its own engine and a holder that stands for the block the cubes hang on.
class GameEntityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Create takes entities from the pools, so they are set up before any test body runs.
    ObjectPoolManager::Instance().InitPool();
    SceneObject& holderObject = Scene().CreateObject("Holder");
    holder = &holderObject.AddComponent<PresentView>();
  }
  orbix::Scene& Scene() { return env.Get().GetScene(); }
  // One frame of exactly `seconds`.
  void Step(float seconds) { env.Get().Step(seconds); }
  // The holder is set before Init, the order used throughout, so that the cell is a local position
  // under it. The null check does not stop the helper; a failed Create would be dereferenced on
  // the next line.
  CubeEntity* PlaceCube(glm::vec3 pos, Towards towards) {
    CubeEntity* cube = CubeEntity::Create(true);
    EXPECT_NE(cube, nullptr);
    cube->SetPresentView(holder);
    cube->Init(CubeData(pos, towards));
    return cube;
  }
  const GameScriptable& Tuning() { return GameManager::Instance().Scriptable; }

  testing::TestEngine env;
  // Belongs to the scene object made in SetUp; this is only a pointer to it.
  PresentView* holder = nullptr;
};

TEST_F(GameEntityTest, CubeInitPlacesItAtItsCellWithItsArrowAlongItsDirection) {
  for (int t = 1; t <= 6; ++t) {
    const auto towards = Towards(t);
    SCOPED_TRACE(t);
    CubeEntity* cube = CubeEntity::Create(true);
    ASSERT_NE(cube, nullptr);
    cube->Owner().SetLocalScale({3, 3, 3});  // what an earlier use may have left
    cube->SetPresentView(holder);
    cube->Init(CubeData({1.0f, -2.5f, float(t)}, towards));
    SceneObject& object = cube->Owner();
    EXPECT_EQ(object.Parent(), &holder->Owner());
    ExpectNear(object.LocalPosition(), {1.0f, -2.5f, float(t)});
    ExpectNear(object.LocalScale(), {1, 1, 1});
    // The model's arrow is +y; the rotation turns it onto the direction's unit vector.
    ExpectNear(object.LocalRotation() * glm::vec3(0, 1, 0), TowardUtil::DirectionToVect3[size_t(t)]);
    // The vector table and the Euler table describe the same six directions, so a change to one
    // without the other fails here.
    ExpectNear(object.LocalRotation() * glm::vec3(0, 1, 0),
               QuatFromEuler(TowardUtil::Direction2Rotation[size_t(t)]) * glm::vec3(0, 1, 0));
    EXPECT_EQ(cube->GetEntityType(), t);
    EXPECT_EQ(cube->GetPos(), glm::vec3(1.0f, -2.5f, float(t)));
    EXPECT_TRUE(cube->IsColliderEnabled());
  }
}

TEST_F(GameEntityTest, FlyInHidesUntilItsDelayThenLandsOnItsCellAndRotation) {
  CubeEntity* cube = PlaceCube({1, 2, 0}, Towards::Left);
  SceneObject& object = cube->Owner();
  // A copy of the final rotation, taken before the flight changes it.
  const glm::quat own = object.LocalRotation();
  // Waits 0.5 s, then flies for 1 s. The steps below reach 0.25 s, 0.55 s and 1.55 s: waiting,
  // just under way, and landed.
  cube->FlyIn(0.5f, 1.0f, {10, 20, 400});
  EXPECT_FALSE(object.ActiveSelf());
  Step(0.25f);
  EXPECT_FALSE(object.ActiveSelf()) << "still waiting for its delay";
  Step(0.30f);
  EXPECT_TRUE(object.ActiveSelf());
  const glm::vec3 mid = object.LocalPosition();
  // For p = (1, 2, 0) the flight starts at (8, 16, 0), so x lies between 1 and 8 and y stays twice
  // x.
  EXPECT_GT(mid.x, 1.0f);
  EXPECT_LT(mid.x, 8.0f);
  EXPECT_NEAR(mid.y, mid.x * 2.0f, kEps) << "flies along the line from 8 x p to p";
  Step(1.0f);
  ExpectNear(object.LocalPosition(), {1, 2, 0});
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(object.LocalRotation(), own)), 1.0f, kEps);
}

TEST_F(GameEntityTest, MoveOutDetachesAndFliesAlongTheArrowThenCallsBackAndRecycles) {
  // The block is turned a quarter about y: a cube pointing Right leaves along world -z.
  holder->Owner().SetLocalRotation(QuatFromEuler({0, 90, 0}));
  CubeEntity* cube = PlaceCube({1, 0, 0}, Towards::Right);
  SceneObject& object = cube->Owner();
  int called = 0;
  cube->MoveOut([&] { ++called; });
  EXPECT_FALSE(cube->IsColliderEnabled());
  EXPECT_EQ(object.Parent(), nullptr);
  // The target is worked out with the block's rotation at the moment of leaving. With a distance
  // of 10 it is (11, 0, 0) turned to (0, 0, -11).
  const glm::vec3 target = QuatFromEuler({0, 90, 0}) * glm::vec3(1 + Tuning().CubeMoveOutDis, 0, 0);
  ExpectNear(object.Position(), QuatFromEuler({0, 90, 0}) * glm::vec3(1, 0, 0));  // keeps its world place

  // Turning the block no longer carries it.
  holder->Owner().SetLocalRotation(QuatFromEuler({0, 0, 0}));
  const float half = Tuning().CubeMoveOutDuration / 2;
  Step(half);
  // Half the time gives the midpoint, so the motion is linear: from z -1 to z -11 it is at -6.
  ExpectNear(object.Position(), (QuatFromEuler({0, 90, 0}) * glm::vec3(1, 0, 0) + target) * 0.5f, 1e-3f);
  EXPECT_EQ(called, 0);
  Step(half);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(object.ActiveSelf()) << "recycled on arrival";
  EXPECT_EQ(ObjectPoolManager::Instance().Counters(ObjectPoolName::CUBE_ENTITY_POOL).inUse, 0);
  EXPECT_TRUE(cube->IsRecycled());
}

TEST_F(GameEntityTest, ShakeGoesOutAndBackInTimeAndASecondShakeMeanwhileIsDropped) {
  CubeEntity* cube = PlaceCube({0, 0, 0}, Towards::Up);
  SceneObject& object = cube->Owner();
  int started = 0, finished = 0, droppedCalls = 0, appended = 0;
  // A delay of 0.2 s, then 0.1 s out and 0.1 s back. The steps below land at 0.15, 0.25, 0.30 and
  // 0.40 s.
  cube->Shake({0, 0.5f, 0}, 0.1f, 0.2f, [&] { ++started; }, [&] { ++finished; });
  cube->Shake({9, 9, 9}, 0.1f, 0.0f, [&] { ++droppedCalls; }, [&] { ++droppedCalls; });
  // The appended callback joins the shake that is running, not the dropped one; both finish
  // callbacks run at 0.40 s.
  EXPECT_TRUE(cube->AppendShakeFinish([&] { ++appended; }));
  Step(0.15f);
  EXPECT_EQ(started, 0);
  Step(0.10f);  // 0.05 s into the first pass
  EXPECT_EQ(started, 1);
  ExpectNear(object.LocalPosition(), {0, 0.25f, 0}, 1e-3f);
  Step(0.05f);  // end of the way out
  ExpectNear(object.LocalPosition(), {0, 0.5f, 0}, 1e-3f);
  EXPECT_TRUE(cube->IsShaking());
  Step(0.1f);  // back at the start
  ExpectNear(object.LocalPosition(), {0, 0, 0}, 1e-3f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(appended, 1);
  EXPECT_FALSE(cube->IsShaking());
  Step(1.0f);
  EXPECT_EQ(droppedCalls, 0) << "a dropped shake never runs its callbacks";
  // With no shake running there is nothing to append to, so the call reports false.
  EXPECT_FALSE(cube->AppendShakeFinish([] {}));

  cube->Shake({1, 0, 0}, 0.1f, 0.0f, {}, [&] { ++finished; });
  Step(0.3f);
  EXPECT_EQ(finished, 2) << "a new shake runs once the old one has ended";
}

// The same object is used three times, and is recycled once in flight and once in mid-shake.
// Neither animation may move it or call back in a later use.
TEST_F(GameEntityTest, ARecycledCubesOldAnimationsNeverTouchItAgain) {
  CubeEntity* cube = PlaceCube({0, 0, 0}, Towards::Up);
  int moveOutCalls = 0, shakeCalls = 0;
  cube->MoveOut([&] { ++moveOutCalls; });
  Step(0.5f);
  cube->Recycle();  // the level is left while it flies

  CubeEntity* reused = CubeEntity::Create(true);
  // This makes the test meaningful: a leftover animation would act on the very object now in use.
  ASSERT_EQ(reused, cube) << "the pool hands back the object just returned";
  reused->SetPresentView(holder);
  reused->Init(CubeData({2, 2, 2}, Towards::Down));
  EXPECT_TRUE(reused->IsColliderEnabled()) << "Create enables the collider again";
  EXPECT_FALSE(reused->IsRecycled());
  reused->Shake({1, 0, 0}, 0.1f, 0.0f, {}, [&] { ++shakeCalls; });
  Step(0.05f);
  reused->Recycle();
  CubeEntity* third = CubeEntity::Create(true);
  ASSERT_EQ(third, cube);
  third->SetPresentView(holder);
  third->Init(CubeData({3, 3, 3}, Towards::Up));
  EXPECT_FALSE(third->IsShaking());

  // Longer than the rest of both animations, so any survivor would have moved the cube and run its
  // callback by now.
  Step(5.0f);
  ExpectNear(third->Owner().LocalPosition(), {3, 3, 3});
  EXPECT_EQ(third->Owner().Parent(), &holder->Owner());
  EXPECT_EQ(moveOutCalls, 0);
  EXPECT_EQ(shakeCalls, 0);
}

TEST_F(GameEntityTest, MaterialsComeFromTheSharedListSlotZeroForOneMaterialSkins) {
  struct Row {
    int index, cubeCnt, slot;
  };
  // Index 2 with one material gives slot 0, but with three it gives slot 2; index 7 of 3 falls
  // back to 0.
  const Row rows[] = {{2, 1, 0}, {0, 3, 0}, {2, 3, 2}, {7, 3, 0}};  // out of range: slot 0
  for (const Row& row : rows) {
    CubeEntity* cube = PlaceCube({0, 0, 0}, Towards::Up);
    cube->UpdateMaterial(row.index, row.cubeCnt);
    EXPECT_EQ(cube->CurMat(), Tuning().CubeSharedMaterials[size_t(row.slot)]) << row.index << "/" << row.cubeCnt;
    EXPECT_EQ(cube->Owner().GetComponent<MeshRenderer>()->sharedMaterial, cube->CurMat());
    cube->Recycle();
  }
}

TEST_F(GameEntityTest, TapsReachTheClickHandlerOnlyThroughAnEnabledCollider) {
  CubeEntity* cube = PlaceCube({0, 0, 0}, Towards::Up);
  GameEntity* tapped = nullptr;
  int taps = 0;
  // The handler is static and outlives the test, while the lambda refers to locals, so the old one
  // is put back at the end. Only EXPECT checks stand between, so a failure cannot skip that.
  auto saved = GameEntity::ClickHandler;
  GameEntity::ClickHandler = [&](GameEntity& e) {
    tapped = &e;
    ++taps;
  };
  cube->OnPointerClick();
  EXPECT_EQ(tapped, cube);
  cube->SetColliderEnabled(false);
  cube->OnPointerClick();
  // Still 1 from the first tap; the disabled collider let the second go nowhere.
  EXPECT_EQ(taps, 1);
  GameEntity::ClickHandler = saved;
}

TEST_F(GameEntityTest, GlassBlocksShowOnTheEntityLayerAndBreakIntoAShortEffect) {
  GlassCoinsEntity* coins = GlassCoinsEntity::Create(true);
  ASSERT_NE(coins, nullptr);
  coins->SetPresentView(holder);
  coins->Init(CoinData({0, 1, 0}));
  EXPECT_EQ(coins->Owner().Layer(), "Entity");
  EXPECT_EQ(coins->CoinModel->Layer(), "Entity");
  EXPECT_TRUE(coins->IsColliderEnabled());
  EXPECT_EQ(coins->GetEntityType(), 8);
  Step(2.0f);  // a quarter turn of the coin
  // A quarter turn about y takes +x to -z; the wider tolerance allows for small errors in the
  // angle.
  ExpectNear(coins->CoinModel->LocalRotation() * glm::vec3(1, 0, 0), {0, 0, -1}, 2e-2f);

  coins->GlassBreak();
  // Breaking hides the glass and the star, but the coin model stays and turns to a fixed rotation.
  EXPECT_FALSE(coins->CurMeshRenderer->Enabled());
  EXPECT_FALSE(coins->EffStar->ActiveSelf());
  auto& pools = ObjectPoolManager::Instance();
  EXPECT_EQ(pools.Counters(ObjectPoolName::GLASS_EXPLOSION_POOL).inUse, 1);
  const glm::quat faced = coins->CoinModel->LocalRotation();
  EXPECT_NEAR(std::abs(glm::dot(faced, QuatFromEuler({-90, 90, 0}))), 1.0f, kEps);
  // The checks at 0.4 s and 0.6 s lie on either side of the effect's 0.5 s life.
  Step(0.4f);
  EXPECT_EQ(pools.Counters(ObjectPoolName::GLASS_EXPLOSION_POOL).inUse, 1);
  Step(0.2f);
  EXPECT_EQ(pools.Counters(ObjectPoolName::GLASS_EXPLOSION_POOL).inUse, 0) << "the effect goes back after 0.5 s";
  // Compared exactly, because a spin still running would have changed it during the 0.6 s.
  EXPECT_EQ(coins->CoinModel->LocalRotation(), faced) << "the spin has stopped";

  GlassBombEntity* bomb = GlassBombEntity::Create(true);
  ASSERT_NE(bomb, nullptr);
  bomb->Init(BombData({0, 2, 0}));
  EXPECT_EQ(bomb->GetEntityType(), 9);
  EXPECT_TRUE(bomb->CurMeshRenderer->Enabled());

  GiftBoxEntity* gift = GiftBoxEntity::Create(true);
  ASSERT_NE(gift, nullptr);
  gift->Init(GiftBoxData({0, 3, 0}));
  EXPECT_EQ(gift->_animation->CurrentClip(), "GiftIdle");
  EXPECT_TRUE(gift->Eff->ActiveSelf());
  gift->OpenBoxAni();
  gift->HideEff();
  EXPECT_EQ(gift->_animation->CurrentClip(), "GiftOpen");
  EXPECT_FALSE(gift->Eff->ActiveSelf());
  EXPECT_EQ(gift->GetEntityType(), 10);
}

}  // namespace
}  // namespace orbix
