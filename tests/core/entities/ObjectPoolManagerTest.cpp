/*
 * Drives the pool manager singleton through setup, take, return and picking inside a test engine,
 * and checks the results by counters, object identity and captured log text. A take may first grow
 * a pool, by an amount its inflation type derives from the objects in use and waiting; a return
 * puts the object back under the pool's holder and ends work still bound to it. Several tests use
 * the same pool names and expect starting counts, so pool state must not outlive one test's
 * engine. InitPool has to come before takes from that name.
 */
#include "core/entities/ObjectPoolManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entities/CubeEntity.h"
#include "core/entities/MeshRenderer.h"
#include "core/entities/ObjectPoolName.h"
#include "core/entities/PoolObject.h"
#include "core/entities/PresentView.h"
#include "core/model/CubeData.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Euler.h"
#include "engine/timer/DelayedActions.h"
#include "engine/tween/Tween.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class ObjectPoolManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine member is built before SetUp, so lines logged while it starts are not collected.
    // The callback holds this, which is why TearDown has to remove it before the fixture goes
    // away.
    _listener = Log::AddListener([this](LogType, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override { Log::RemoveListener(_listener); }

  ObjectPoolManager& Pools() { return ObjectPoolManager::Instance(); }
  static Prefab Probe() {
    return Prefab{"probe", [](SceneObject& o) { o.AddComponent<MeshRenderer>().mesh = "probe"; }};
  }
  // Counts matching lines, not occurrences: the comparison adds 0 or 1 for each line, so a line
  // holding the text twice still counts once.
  int CountLines(std::string_view text) const {
    int n = 0;
    for (const auto& line : lines) n += line.find(text) != std::string::npos;
    return n;
  }

  testing::TestEngine env;
  std::vector<std::string> lines;

 private:
  uint64_t _listener = 0;
};

// Growth is decided before an object is handed out, and only when a single one is left waiting.
// The 40th take therefore sees 1 waiting, adds 40 / 3 = 13, then removes one: 1 + 13 - 1 = 13
// waiting and 40 + 13 = 53 created.
TEST_F(ObjectPoolManagerTest, FreshCubePoolGrowsOnceByAThirdAtTheFortiethTake) {
  Pools().InitPool();
  ASSERT_EQ(Pools().Counters(ObjectPoolName::CUBE_ENTITY_POOL).waiting, 40u);
  // The 39th take still starts with two waiting, so it leaves one behind without triggering
  // growth.
  for (int i = 0; i < 39; ++i) ASSERT_NE(Pools().GetObjectFromPool(ObjectPoolName::CUBE_ENTITY_POOL, true), nullptr);
  EXPECT_EQ(Pools().Counters(ObjectPoolName::CUBE_ENTITY_POOL).created, 40u) << "no growth while two or more wait";

  ASSERT_NE(Pools().GetObjectFromPool(ObjectPoolName::CUBE_ENTITY_POOL, true), nullptr);  // 40th: one waits
  auto after40 = Pools().Counters(ObjectPoolName::CUBE_ENTITY_POOL);
  EXPECT_EQ(after40.created, 53u) << "(39 in use + 1 waiting) / 3 = 13 copies";
  EXPECT_EQ(after40.waiting, 13u);
  EXPECT_EQ(after40.inUse, 40);

  // The 41st take starts with 13 waiting, so the created count has to stay at 53; growing on every
  // take past the fortieth would show here.
  ASSERT_NE(Pools().GetObjectFromPool(ObjectPoolName::CUBE_ENTITY_POOL, true), nullptr);
  EXPECT_EQ(Pools().Counters(ObjectPoolName::CUBE_ENTITY_POOL).created, 53u);
  EXPECT_EQ(CountLines("incorrect pool"), 0);
}

TEST_F(ObjectPoolManagerTest, GrowthRulesPerInflationType) {
  struct Row {
    PoolInflationType type;
    int initial;
    int takes;
    size_t created;  // after the takes
    size_t waiting;
    // True when the final take should give null because the growth step came to zero copies.
    bool lastTakeFails;
  };
  // Each row can be traced by hand. INCREMENT from 1: every take finds one waiting and adds one,
  // so three takes give 1 + 3 = 4 created. DOUBLE from 1: the first take adds 0 + 1 = 1, the
  // second adds 1 + 1 = 2, giving 4 created and 1 + 2 - 1 = 2 waiting. In the failing row the last
  // waiting object stays in the pool instead of being handed out.
  const Row rows[] = {
      {PoolInflationType::INCREMENT, 1, 1, 2, 1, false},  // one waits: add one, then take
      {PoolInflationType::INCREMENT, 1, 3, 4, 1, false},
      {PoolInflationType::DOUBLE, 3, 3, 6, 3, false},     // third take: 2 in use + 1 waiting = 3 more
      {PoolInflationType::DOUBLE, 1, 2, 4, 2, false},     // 1 -> 2 -> 4
      {PoolInflationType::OneThird, 4, 4, 5, 1, false},   // (3 + 1) / 3 = 1
      {PoolInflationType::OneThird, 2, 2, 2, 1, true},    // (1 + 1) / 3 = 0: nothing is made
      {PoolInflationType::DOUBLE, 0, 1, 2, 1, false},     // a size below one still makes one
  };
  int poolIndex = 0;
  for (const Row& row : rows) {
    // Every row needs its own name, because a repeated InitPool is ignored and later rows would
    // otherwise measure the first row's pool.
    const std::string name = "P" + std::to_string(poolIndex++);
    const Prefab probe = Probe();
    Pools().InitPool(&probe, name, row.initial, row.type);
    SceneObject* last = nullptr;
    for (int i = 0; i < row.takes; ++i) last = Pools().GetObjectFromPool(name, true);
    auto counters = Pools().Counters(name);
    SCOPED_TRACE(name);
    EXPECT_EQ(counters.created, row.created);
    EXPECT_EQ(counters.waiting, row.waiting);
    EXPECT_EQ(last == nullptr, row.lastTakeFails);
    // A failed take does not count as in use: the OneThird row with two takes ends at 2 - 1 = 1.
    EXPECT_EQ(counters.inUse, row.takes - (row.lastTakeFails ? 1 : 0));
  }
}

TEST_F(ObjectPoolManagerTest, ReturnedObjectIsReusedFirstAndComesBackReset) {
  const Prefab probe = Probe();
  Pools().InitPool(&probe, "P", 3, PoolInflationType::DOUBLE);
  SceneObject* object = Pools().GetObjectFromPool("P", true);
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->ActiveSelf());
  // The new name and the new parent are both changes that the return has to undo, so each is set
  // to something the pool itself would not give.
  object->SetName("(1.00, 2.00, 3.00)");
  SceneObject& elsewhere = env.Get().GetScene().CreateObject("Holder");
  object->SetParent(&elsewhere, false);

  // Animations and delayed work bound to the object or below it must die with this use.
  SceneObject& child = env.Get().GetScene().CreateObject("Child", object);
  // Both tweens last 1 second and the delayed call is due at 0.5, so the later one-second run
  // would expose any of them that survived the return.
  DOLocalMove(env.Get().Tweens(), *object, {5, 5, 5}, 1.0f);
  DOLocalMove(env.Get().Tweens(), child, {7, 7, 7}, 1.0f);
  bool delayedRan = false;
  env.Get().Delayed().Call(object->Id(), 0.5f, [&] { delayedRan = true; });

  Pools().ReturnObjectToPool(object);
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_EQ(object->Name(), "P");
  // Coming back means being moved under the pool's own root object, whatever parent the user gave
  // it in between.
  EXPECT_EQ(object->Parent(), Pools().FindPool("P")->RootObj());
  EXPECT_EQ(object->Parent()->Name(), "PPool");
  EXPECT_TRUE(object->GetComponent<PoolObject>()->isPooled);
  EXPECT_FALSE(env.Get().Tweens().IsTweening(object->Id()));
  EXPECT_FALSE(env.Get().Tweens().IsTweening(child.Id()));

  SceneObject* again = Pools().GetObjectFromPool("P", false);
  EXPECT_EQ(again, object) << "last in, first out";
  EXPECT_FALSE(again->ActiveSelf()) << "autoActive false leaves it inactive";
  // Set after the object is taken again: a leftover tween from the earlier use would pull it away
  // from (1, 1, 1) towards (5, 5, 5).
  object->SetLocalPosition({1, 1, 1});
  env.Run(1.0f);
  EXPECT_EQ(object->LocalPosition(), glm::vec3(1, 1, 1));
  EXPECT_EQ(child.LocalPosition(), glm::vec3(0, 0, 0));
  EXPECT_FALSE(delayedRan);
}

TEST_F(ObjectPoolManagerTest, ReturningTwiceKeepsOneCopyWrongPoolIsRefusedUnknownIsIgnored) {
  const Prefab probe = Probe();
  Pools().InitPool(&probe, "P", 3, PoolInflationType::DOUBLE);
  SceneObject* object = Pools().GetObjectFromPool("P", true);
  Pools().ReturnObjectToPool(object);
  Pools().ReturnObjectToPool(object);
  // Three were made and one taken, so the first return restores 3 waiting. The second return must
  // not stack the object again, yet it still lowers the use count: 1 - 1 - 1 = -1.
  auto counters = Pools().Counters("P");
  EXPECT_EQ(counters.waiting, 3u);
  EXPECT_EQ(counters.inUse, -1) << "every return counts, as the pool's bookkeeping says";
  EXPECT_EQ(Pools().GetObjectFromPool("P", true), object);
  // If the double return had stacked the object twice, this second take would hand the same object
  // to two users.
  EXPECT_NE(Pools().GetObjectFromPool("P", true), object);

  // A pool refuses an object of another pool, with the error line.
  SceneObject& root = env.Get().GetScene().CreateObject("Root");
  // Built directly instead of through the manager, so the object can be handed to the wrong pool;
  // the manager picks the pool by the object's own poolName.
  Pool other("Q", &probe, root, 2, PoolInflationType::DOUBLE, nullptr, nullptr);
  SceneObject* fromP = Pools().GetObjectFromPool("P", true);
  other.ReturnObjectToPool(*fromP->GetComponent<PoolObject>());
  // The line names the object's pool first and the refusing pool second. A refusal changes
  // nothing: the counters stay as they were and the object remains active.
  EXPECT_EQ(CountLines("Trying to add object to incorrect pool P Q"), 1);
  EXPECT_EQ(other.WaitingCount(), 2u);
  EXPECT_EQ(other.objectsInUse, 0);
  EXPECT_TRUE(fromP->ActiveSelf());

  SceneObject& loose = env.Get().GetScene().CreateObject("loose");
  Pools().ReturnObjectToPool(&loose);  // no PoolObject
  loose.AddComponent<PoolObject>().poolName = "Nope";
  Pools().ReturnObjectToPool(&loose);  // never created
  Pools().ReturnObjectToPool(nullptr);
  EXPECT_TRUE(loose.ActiveSelf());

  // The last argument decides whether an unknown pool is reported: 0 returns null silently, 1
  // returns null and logs.
  EXPECT_EQ(Pools().GetObjectFromPool("Nope", true, 0), nullptr);
  EXPECT_EQ(CountLines("pool is not init"), 0);
  EXPECT_EQ(Pools().GetObjectFromPool("Nope", true, 1), nullptr);
  EXPECT_EQ(CountLines("[ResourceManager]:Nope pool is not init"), 1);
}

TEST_F(ObjectPoolManagerTest, MissingTemplateLeavesThePoolEmptyAndInitPoolKeepsTheFirstOfAName) {
  Pools().InitPool(nullptr, "Empty", 5, PoolInflationType::INCREMENT);
  EXPECT_EQ(Pools().GetObjectFromPool("Empty", true), nullptr);
  EXPECT_EQ(Pools().Counters("Empty").created, 0u);

  const Prefab probe = Probe();
  // The template is valid this time, but the name is already taken, so the pool stays empty rather
  // than being filled late.
  Pools().InitPool(&probe, "Empty", 5, PoolInflationType::INCREMENT);
  EXPECT_EQ(Pools().GetObjectFromPool("Empty", true), nullptr) << "a second InitPool of a name does nothing";
}

TEST_F(ObjectPoolManagerTest, InitPoolMakesTheGamesPoolsWithTheirSizes) {
  Pools().InitPool();
  struct Row {
    std::string_view name;
    size_t size;
  };
  const Row rows[] = {
      {ObjectPoolName::CUBE_ENTITY_POOL, 40},    {ObjectPoolName::EXPLOSION_ENTITY_POOL, 1},
      {ObjectPoolName::Eff_CUBE_OUTLINE_POOL, 4}, {ObjectPoolName::COIN_OBJ_POOL, 10},
      {ObjectPoolName::GIFT_BOX_ENTITY_POOL, 1}, {ObjectPoolName::BOMB_ENTITY_POOL, 3},
      {ObjectPoolName::COIN_ENTITY_POOL, 3},     {ObjectPoolName::GLASS_EXPLOSION_POOL, 2},
      {ObjectPoolName::CUBE_SKIN_SHOW, 1},
  };
  // Nothing has been taken yet, so the waiting count equals the starting size.
  for (const Row& row : rows) EXPECT_EQ(Pools().Counters(row.name).waiting, row.size) << row.name;
  // A holder's name is the pool's text plus "Pool", and that text can differ from the constant's
  // identifier.
  EXPECT_NE(Pools().Owner().Find("CUBE_AIMED_POOLPool"), nullptr) << "holders are named by the pool's text";
  EXPECT_NE(Pools().Owner().Find("GIFT_BOX_POOLPool"), nullptr);
  EXPECT_NE(Pools().FindPool(ObjectPoolName::ROCKET_ENTITY_POOL), nullptr);
}

TEST_F(ObjectPoolManagerTest, PickingFindsTheNearestTappableEntityAndTheEntityAtACell) {
  Pools().InitPool();
  SceneObject& holderObject = env.Get().GetScene().CreateObject("Holder");
  PresentView& holder = holderObject.AddComponent<PresentView>();
  auto place = [&](glm::vec3 pos) {
    CubeEntity* cube = CubeEntity::Create(true);
    cube->SetPresentView(&holder);
    cube->Init(CubeData(pos, Towards::Up));
    return cube;
  };
  CubeEntity* front = place({0, 0, 0});
  CubeEntity* back = place({0, 0, 1});
  CubeEntity* side = place({3, 0, 0});
  // Moves the whole block ahead of the eye: front then lies at z = 10, back at 11 and side at (3,
  // 0, 10), so the ray along z meets front first.
  holderObject.SetLocalPosition({0, 0, 10});

  const glm::vec3 eye{0, 0, 0};
  const glm::vec3 ray{0, 0, 1};
  EXPECT_EQ(Pools().RaycastEntity(eye, ray), front);
  // Front stays disabled for the rest of the test, which is why no later ray can answer with it.
  front->SetColliderEnabled(false);
  EXPECT_EQ(Pools().RaycastEntity(eye, ray), back) << "a disabled collider is not tappable";
  EXPECT_EQ(Pools().RaycastEntity(eye, {0, 1, 0}), nullptr);
  EXPECT_EQ(Pools().RaycastEntity({3, 0, 0}, ray), side);
  // A quarter turn of the block about y carries (3, 0, 0) to (0, 0, -3) around its centre.
  holderObject.SetLocalRotation(QuatFromEuler({0, 90, 0}));
  // With the holder at z = 10, side now stands at (0, 0, 7), straight ahead of the origin.
  EXPECT_EQ(Pools().RaycastEntity({0, 0, 0}, ray), side);
  EXPECT_EQ(Pools().RaycastEntity({3, 0, 0}, ray), nullptr);
  // The quaternion constructor takes w first, so this is no rotation. It puts side back at x = 3,
  // where the last ray looks for it.
  holderObject.SetLocalRotation(glm::quat(1, 0, 0, 0));

  // Cells are the positions in the cubes' own data, not world positions: back is found at (0, 0,
  // 1) although the holder has moved it to z = 11.
  EXPECT_EQ(Pools().FindEntityAtCell(CellKey::From({0, 0, 1})), back);
  EXPECT_EQ(Pools().FindEntityAtCell(CellKey::From({0, 0, 2})), nullptr);
  // No time is run after this call, so the cube has to leave both the cell search and picking as
  // soon as it starts to move.
  side->MoveOut({});
  EXPECT_EQ(Pools().FindEntityAtCell(CellKey::From({3, 0, 0})), nullptr) << "a cube flying out is off the board";
  EXPECT_EQ(Pools().RaycastEntity({3, 0, 0}, ray), nullptr);
}

}  // namespace
}  // namespace orbix
