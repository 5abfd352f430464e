#include "shell/ui/PanelPopTutorialStep.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/app/GameEvents.h"
#include "engine/events/EventBus.h"
#include "engine/ui/UIManager.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/LanguageService.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UILevel.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

TEST(PanelPopTutorialStepTest, ShowsTheStepsAndATapFinishesTheTutorial) {
  testing::TestEngine env;
  LanguageService::Instance().textDic["tutorial_steps_tip"] = "Every tap costs a step";
  int finished = 0;
  env.Get().Events().Register<GameStepTutorialFinishedEvent>(&finished, [&](const GameStepTutorialFinishedEvent&) {
    ++finished;
  });

  auto data = std::make_shared<PanelPopTutorialStepData>();
  data->steps = 12;
  auto* panel = env.Get().UI().OpenPanel<PanelPopTutorialStep>(UILevel_Common, data);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->TxtStep->GetText(), "12");
  EXPECT_EQ(panel->TxtContent->GetText(), "Every tap costs a step");
  env.Run(0.5f);
  EXPECT_FALSE(StatusUtil::Tutorial6LimitStepFinished);

  ASSERT_TRUE(env.Get().UI().ClickPath("PanelPopTutorialStep/PanelBase/ImgBaseUI/BtnTap").Ok());
  EXPECT_TRUE(StatusUtil::Tutorial6LimitStepFinished);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(env.Get().UI().IsOpen<PanelPopTutorialStep>());
  env.Get().Events().Unregister<GameStepTutorialFinishedEvent>(&finished);
}

}  // namespace
}  // namespace orbix
