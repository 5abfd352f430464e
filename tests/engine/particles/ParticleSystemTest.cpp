// Emission, life, motion and determinism of particle systems, and their stepping by the engine.

#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/alloc/AllocationCounter.h"

namespace orbix {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() : scene(registry) {}

  // A stopped system (not playing on awake): the test sets it up, then calls Play.
  ParticleSystem& Make(glm::vec3 at = glm::vec3(0.0f)) {
    SceneObject& object = scene.CreateObject("fx");
    object.SetPosition(at);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    // The component starts playing when it is added, so emission is stopped and any particles are
    // dropped before the test changes its fields.
    system.Stop();
    system.Clear();
    // Longer than any run in these tests, so the particle count equals the number emitted unless a
    // test sets a shorter life.
    system.startLifetime = {10.0f, 10.0f};
    return system;
  }
  static void Run(ParticleSystem& system, float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 2.5 s gives 150 steps even if the
    // float quotient lands just below 150.
    for (int frames = static_cast<int>(seconds / kFrame + 0.5f); frames > 0; --frames) system.Step(kFrame);
  }

  // Declared before scene, which is built on it and therefore has to be destroyed first.
  ObjectRegistry registry;
  Scene scene;
};

TEST_F(ParticleSystemTest, BurstsAndRateEmitOncePerCycleAndLoopingRepeatsThem) {
  struct Row {
    const char* name;
    bool looping;
    float rate;
    std::vector<ParticleBurst> bursts;
    float seconds;
    size_t expected;
  };
  // Each row runs with a duration of 1 s. In 2.5 s a looping system enters the cycles starting at
  // 0, 1 and 2 s, so a burst of 5 gives 15. At 30 per second a one-shot stops at 30 after its
  // single cycle, while a looping one reaches 60 in 2 s.
  const std::vector<Row> rows = {
      {"one burst, one shot", false, 0.0f, {{0.0f, 5}}, 2.5f, 5},
      {"one burst, looping: every cycle", true, 0.0f, {{0.0f, 5}}, 2.5f, 15},
      {"late burst not yet reached", false, 0.0f, {{0.8f, 4}}, 0.5f, 0},
      {"late burst reached", false, 0.0f, {{0.8f, 4}}, 0.9f, 4},
      {"rate over the whole duration", false, 30.0f, {}, 2.0f, 30},
      {"rate, looping", true, 30.0f, {}, 2.0f, 60},
  };
  for (const Row& row : rows) {
    ParticleSystem& system = Make();
    system.duration = 1.0f;
    system.looping = row.looping;
    system.rateOverTime = row.rate;
    system.bursts = row.bursts;
    system.Play();
    Run(system, row.seconds);
    EXPECT_EQ(system.ParticleCount(), row.expected) << row.name;
    // A one-shot should still play only if the run was shorter than its duration: yes after 0.5 s
    // and 0.9 s, no after 2.0 s and 2.5 s.
    EXPECT_EQ(system.IsPlaying(), row.looping || row.seconds < 1.0f) << row.name;
  }
}

TEST_F(ParticleSystemTest, AOneShotSystemDiesWhenItsLastParticleHasLived) {
  ParticleSystem& system = Make();
  system.duration = 0.5f;
  system.bursts = {{0.0f, 8}};
  system.startLifetime = {0.75f, 0.75f};
  system.Play();
  // 0.7 s falls between the end of emission at 0.5 s and the particles' death at 0.75 s. The
  // further 0.1 s below takes them past it.
  Run(system, 0.7f);
  EXPECT_FALSE(system.IsPlaying()) << "emission is over";
  EXPECT_EQ(system.ParticleCount(), 8u);
  EXPECT_TRUE(system.IsAlive());
  Run(system, 0.1f);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, StartValuesStayInTheirRangesAndParticlesFallFadeAndShrink) {
  ParticleSystem& system = Make({3.0f, 4.0f, 5.0f});
  system.bursts = {{0.0f, 50}};
  system.startLifetime = {2.0f, 2.0f};
  // Without a start speed gravity is the only motion, which the birth position and the fall
  // distance below depend on.
  system.startSpeed = {0.0f, 0.0f};
  system.startSize = {0.5f, 1.5f};
  system.startColorMin = {0.0f, 0.5f, 0.0f, 1.0f};
  system.startColorMax = {1.0f, 0.5f, 1.0f, 1.0f};
  system.gravity = {0.0f, -10.0f, 0.0f};
  system.endAlpha = 0.0f;
  system.endSizeScale = 0.5f;
  system.Play();
  system.Step(kFrame);
  bool sizesDiffer = false;
  for (const Particle& p : system.Particles()) {
    EXPECT_GE(p.startSize, 0.5f);
    EXPECT_LE(p.startSize, 1.5f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    // Exact equality holds although gravity is on, because particles born in a step are not yet
    // moved by it.
    EXPECT_EQ(p.position, glm::vec3(3.0f, 4.0f, 5.0f)) << "born at the emitter";
    sizesDiffer |= p.startSize != system.Particles()[0].startSize;
  }
  EXPECT_TRUE(sizesDiffer) << "sizes are drawn, not all the minimum";

  // After 1 s the fall is 0.5 * 10 * 1 = 5, so y is near -1. Halfway through life alpha has gone
  // from 1 to 0.5, and the size scale from 1 to 0.75 on its way to 0.5. The position gets the
  // widest tolerance because motion is summed in discrete steps.
  Run(system, 1.0f);  // the particles are 1 s old: half their life
  for (const Particle& p : system.Particles()) {
    EXPECT_NEAR(p.position.y, 4.0f - 0.5f * 10.0f * 1.0f, 0.1f) << "free fall";
    EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
    EXPECT_NEAR(p.size, p.startSize * 0.75f, 0.01f);
  }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  // Each call adds another system to the same scene, so equal results also show that systems made
  // earlier do not shift the random sequence.
  auto positions = [&](uint32_t seed) {
    ParticleSystem& system = Make();
    system.bursts = {{0.0f, 20}};
    system.startSpeed = {1.0f, 5.0f};
    system.shapeRadius = 1.0f;
    system.randomSeed = seed;
    system.Play();
    Run(system, 0.3f);
    std::vector<glm::vec3> out;
    for (const Particle& p : system.Particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(7), positions(7));
  EXPECT_NE(positions(7), positions(8));
}

TEST_F(ParticleSystemTest, DirectionsStayInsideTheSpreadCone) {
  ParticleSystem& system = Make();
  system.bursts = {{0.0f, 100}};
  system.direction = {1.0f, 0.0f, 0.0f};
  system.spreadAngle = 30.0f;
  system.Play();
  system.Step(kFrame);
  // The cosine falls as the angle grows, so staying within 30 degrees of +x means a dot product of
  // at least about 0.866, less a little for rounding. Normalizing needs a velocity that is not
  // zero, and the test leaves the start speed at its default.
  for (const Particle& p : system.Particles())
    EXPECT_GE(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0)), std::cos(glm::radians(30.0f)) - 1e-4f);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmissionAndSteppingDoesNotAllocate) {
  ParticleSystem& system = Make();
  system.maxParticles = 40;
  system.looping = true;
  // At 600 per second and lives of at least 0.2 s, 120 or more particles would be alive, so the
  // cap of 40 is what sets the count.
  system.rateOverTime = 600.0f;
  system.startLifetime = {0.2f, 0.5f};
  system.Play();
  Run(system, 1.0f);
  EXPECT_EQ(system.ParticleCount(), 40u);
  // Opened once the system is full, so it measures steady running, in which particles die and are
  // replaced.
  testing::AllocationScope scope;
  Run(system, 2.0f);
  EXPECT_EQ(scope.Count(), 0u);
}

TEST(ParticleWorldTest, TheEngineStepsEnabledSystemsAndAnEnabledSystemPlaysAgain) {
  // Nothing is read or written: the folders only have to be named.
  const auto dir = std::filesystem::temp_directory_path() / "orbix_particles_test";
  Engine engine(EngineConfig{dir, dir, std::make_shared<ManualClock>()});
  SceneObject& object = engine.GetScene().CreateObject("fx");
  ParticleSystem& system = object.AddComponent<ParticleSystem>();
  // The system is already playing, but no step has run yet, so a burst at time 0 is still ahead of
  // it.
  system.bursts = {{0.0f, 3}};
  system.startLifetime = {5.0f, 5.0f};
  EXPECT_TRUE(system.IsPlaying()) << "plays on awake";
  EXPECT_EQ(engine.Particles().Count(), 1u);

  engine.Step(kFrame);
  EXPECT_EQ(system.ParticleCount(), 3u);
  EXPECT_GT(system.Time(), 0.0f);

  object.SetActive(false);
  EXPECT_EQ(engine.Particles().Count(), 0u);
  const float time = system.Time();
  engine.Step(kFrame);
  EXPECT_EQ(system.Time(), time) << "an inactive system stands still";

  object.SetActive(true);
  EXPECT_EQ(system.ParticleCount(), 0u) << "restarted";
  // The restart dropped the first three particles and rewound to time 0, so the burst fires again
  // and leaves 3, not 6.
  engine.Step(kFrame);
  EXPECT_EQ(system.ParticleCount(), 3u);

  engine.GetScene().Destroy(object);
  // The count is read after a step, so the check does not depend on the removal happening inside
  // Destroy itself.
  engine.Step(kFrame);
  EXPECT_EQ(engine.Particles().Count(), 0u);
}

}  // namespace
}  // namespace orbix
