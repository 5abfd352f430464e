#include "shell/ui/BtnSwitch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIManager.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

// What a player sees of a switch: the one track showing and where its knob sits.
struct Look {
  int tracksShown = 0;
  std::string track;
  float knobOffset = 0.0f;  // knob centre from the switch centre, in canvas units
};

Look LookOf(const BtnSwitch& sw) {
  Look look;
  for (const Image* track : {sw.ImgOn, sw.ImgOff}) {
    if (!track || !track->Owner().ActiveInHierarchy()) continue;
    ++look.tracksShown;
    look.track = track->Sprite();
    if (const SceneObject* knob = track->Owner().Find("ImgKnob"))
      look.knobOffset = knob->Position().x - sw.Owner().Position().x;
  }
  return look;
}

TEST(BtnSwitchTest, ShowsItsStateAsTrackColourAndKnobSide) {
  testing::TestEngine env;
  BtnSwitch& sw = BtnSwitch::Build(env.Get().UI().LevelNode(0), "Switch", {180.0f, 90.0f});
  std::vector<bool> reported;
  sw.OnSwitchClick = [&](bool on) { reported.push_back(on); };

  struct Step {
    const char* what;
    std::function<void()> act;
    bool on;
  };
  const Step steps[] = {
      {"built", [] {}, false},
      {"set on", [&] { sw.SetOn(true); }, true},
      {"clicked off", [&] { sw.OnBtnClick(); }, false},
      {"clicked on", [&] { sw.OnBtnClick(); }, true},
      {"set off", [&] { sw.SetOn(false); }, false},
  };
  for (const Step& step : steps) {
    step.act();
    const Look look = LookOf(sw);
    EXPECT_EQ(sw.On(), step.on) << step.what;
    EXPECT_EQ(look.tracksShown, 1) << step.what;
    EXPECT_EQ(look.track, step.on ? "switch_on" : "switch_off") << step.what;
    // Clearly in its half: more than a third of the half width from the centre.
    if (step.on)
      EXPECT_GT(look.knobOffset, 30.0f) << step.what;
    else
      EXPECT_LT(look.knobOffset, -30.0f) << step.what;
  }
  EXPECT_EQ(reported, (std::vector<bool>{false, true})) << "only clicks report";
}

}  // namespace
}  // namespace orbix
