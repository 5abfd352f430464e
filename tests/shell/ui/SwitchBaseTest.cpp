#include "shell/ui/SwitchBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIManager.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class SwitchBaseTest : public ::testing::Test {
 protected:
  // 160 wide with a 60 wide knob: a track of 100, the knob's centre at -50 off and +50 on.
  SwitchBase& Make() { return SwitchBase::Build(env.Get().UI().LevelNode(0), "Switch", {160.0f, 60.0f}); }
  float KnobX(const SwitchBase& s) const { return s.SelectedIcon->Owner().LocalPosition().x; }
  // Tweened colours land within float rounding of their goal.
  static bool Near(glm::vec4 a, glm::vec4 b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-5f))); }

  testing::TestEngine env;
};

TEST_F(SwitchBaseTest, TrackPlacesFollowTheSizesAndState) {
  SwitchBase& sw = Make();
  EXPECT_FLOAT_EQ(sw.VectorFromOffToOn(), 100.0f);
  EXPECT_FLOAT_EQ(KnobX(sw), -50.0f);
  EXPECT_FLOAT_EQ(sw.OffLocalPos(), -50.0f);
  EXPECT_FLOAT_EQ(sw.OnLocalPos(), 50.0f);
  EXPECT_EQ(sw.SelectedIcon->Color(), SwitchBase::kIconOffColor);

  sw.OffPosition = 0.25f;
  sw.OnPosition = 0.75f;
  sw.InitData(true);
  EXPECT_FLOAT_EQ(sw.VectorFromOffToOn(), 50.0f);
  EXPECT_FLOAT_EQ(KnobX(sw), 25.0f) << "75% along the track, no animation";
  EXPECT_FLOAT_EQ(sw.OffLocalPos(), -25.0f);
  EXPECT_EQ(sw.SelectedIcon->Color(), SwitchBase::kIconOnColor);
}

TEST_F(SwitchBaseTest, VetoedSwitchKeepsStatePlaceAndColours) {
  SwitchBase& sw = Make();
  sw.BgOffColor = {0.2f, 0.2f, 0.2f, 1.0f};
  sw.InitData(false);
  std::vector<bool> asked;
  int changes = 0;
  sw.CheckIfCanSwitch = [&](bool wanted, std::function<void(bool)> reply) {
    asked.push_back(wanted);
    reply(false);
  };
  sw.OnSwitchValueChange = [&](bool) { ++changes; };

  ASSERT_TRUE(env.Get().UI().ClickPath("Level0/Switch").Ok());
  env.Run(0.5f);
  EXPECT_EQ(asked, std::vector<bool>{true}) << "asked for the wanted state";
  EXPECT_FALSE(sw.On());
  EXPECT_EQ(changes, 0);
  EXPECT_FLOAT_EQ(KnobX(sw), -50.0f);
  EXPECT_EQ(sw.SelectedIcon->Color(), SwitchBase::kIconOffColor);
  EXPECT_EQ(sw.BtnBg->Color(), sw.BgOffColor);
}

TEST_F(SwitchBaseTest, LateApprovalSlidesAndNotifiesUnlessTheSwitchIsGone) {
  SwitchBase& sw = Make();
  std::function<void(bool)> pending;
  std::vector<bool> changes;
  sw.CheckIfCanSwitch = [&](bool, std::function<void(bool)> reply) { pending = std::move(reply); };
  sw.OnSwitchValueChange = [&](bool on) { changes.push_back(on); };

  sw.OnBtnClick();
  EXPECT_FALSE(sw.On()) << "nothing changes before the reply";
  pending(true);
  EXPECT_TRUE(sw.On());
  EXPECT_EQ(changes, std::vector<bool>{true});
  env.Run(sw.AnimTime + 0.05f);
  EXPECT_FLOAT_EQ(KnobX(sw), 50.0f);
  EXPECT_TRUE(Near(sw.SelectedIcon->Color(), SwitchBase::kIconOnColor));

  sw.OnBtnClick();
  env.Get().GetScene().Destroy(sw.Owner());
  env.Run(0.1f);
  pending(true);  // must not touch the destroyed switch
  EXPECT_EQ(changes.size(), 1u);
}

}  // namespace
}  // namespace orbix
