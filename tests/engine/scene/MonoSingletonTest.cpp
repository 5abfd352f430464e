/*
 * Follows a singleton component through its life: first access creates it on a root object in the
 * open scene, a scene load leaves it in place, and destroying its object or closing the scene
 * makes the next access build a fresh one. A static counter of init calls tells a new creation
 * from a repeated lookup.
 */
#include "engine/scene/MonoSingleton.h"

#include <gtest/gtest.h>

#include <optional>

namespace orbix {
namespace {

class LaunchProbe : public MonoSingleton<LaunchProbe> {
 public:
  static inline int inits = 0;
  int initsSeenByThis = 0;

 protected:
  void OnSingletonInit() override { initsSeenByThis = ++inits; }
};

class MonoSingletonTest : public ::testing::Test {
 protected:
  // The counter is static and outlives each test, so without the reset the expected values would
  // depend on test order.
  void SetUp() override { LaunchProbe::inits = 0; }
  ObjectRegistry registry;
  // Optional so that a test can close the scene and open another. Declared after registry, so it
  // is destroyed before the registry it uses.
  std::optional<Scene> scene{std::in_place, registry};
};

TEST_F(MonoSingletonTest, CreatedOnceOnAPersistentObjectNamedAfterTheType) {
  EXPECT_FALSE(LaunchProbe::Exists());
  LaunchProbe& first = LaunchProbe::Instance();
  EXPECT_EQ(&LaunchProbe::Instance(), &first);
  EXPECT_EQ(LaunchProbe::inits, 1);
  EXPECT_EQ(first.initsSeenByThis, 1);
  EXPECT_EQ(first.Owner().Name(), "LaunchProbe");
  EXPECT_EQ(first.Owner().Parent(), nullptr);

  scene->LoadScene();
  scene->FlushDestroyed();
  EXPECT_TRUE(LaunchProbe::Exists());
  EXPECT_EQ(&LaunchProbe::Instance(), &first);
  EXPECT_EQ(scene->FindByPath("LaunchProbe"), &first.Owner());
}

TEST_F(MonoSingletonTest, DestroyedObjectClearsTheInstance) {
  LaunchProbe& first = LaunchProbe::Instance();
  scene->Destroy(first.Owner());
  EXPECT_FALSE(LaunchProbe::Exists()) << "gone at once, before the flush";

  LaunchProbe& second = LaunchProbe::Instance();  // the old one still sits in memory
  EXPECT_NE(&second, &first);
  EXPECT_EQ(LaunchProbe::inits, 2);
  EXPECT_EQ(second.initsSeenByThis, 2);
  scene->FlushDestroyed();  // freeing the old one must not clear the new one
  EXPECT_EQ(&LaunchProbe::Instance(), &second);
  EXPECT_EQ(scene->ObjectCount(), 1u);
}

TEST_F(MonoSingletonTest, ClosingTheSceneClearsTheInstance) {
  LaunchProbe::Instance();
  scene.reset();
  EXPECT_FALSE(LaunchProbe::Exists());
  scene.emplace(registry);
  LaunchProbe& fresh = LaunchProbe::Instance();
  EXPECT_EQ(&fresh.Owner().GetScene(), &*scene);
  EXPECT_EQ(LaunchProbe::inits, 2);
}

}  // namespace
}  // namespace orbix
