// The tutorials of the first six levels, played through the home screen as a player would:
// taps go through the objects' colliders and the game manager's gates.
#include <gtest/gtest.h>

#include <string>

#include "core/app/GameManager.h"
#include "core/board/LevelApp.h"
#include "core/board/LevelModeController.h"
#include "core/entities/Animation.h"
#include "core/entities/GameEntity.h"
#include "core/model/LevelDataReader.h"
#include "core/ui/PanelHome.h"
#include "core/ui/TutorialHints.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIManager.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/LanguageService.h"
#include "shell/ui/PanelBase.h"
#include "shell/ui/PanelPopTutorialStep.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UILevel.h"

namespace orbix {
namespace {

using testing::LevelApp;

// File order clears the board: B (0,1,0) Up, then A (0,0,0) Up below it, then C (2,0,0)
// Right. A is blocked until B has left; C is free from the start. Four steps.
const glm::vec3 A{0, 0, 0}, B{0, 1, 0}, C{2, 0, 0};
// Each entry gives a cell in "P" and a kind in "T", with 1 for Up and 6 for Right. The hand test
// depends on the order of the entries: the hand asks for B, then A, then C, so moving an entry
// changes which tap is accepted next.
const nlohmann::json kThreeCubes = nlohmann::json::array({
    {{"P", {0, 1, 0}}, {"T", 1}},
    {{"P", {0, 0, 0}}, {"T", 1}},
    {{"P", {2, 0, 0}}, {"T", 6}},
});

// Plays levels inside an open PanelHome, because the hints are parented to the panel itself or to
// its board area and the tests look for them there.
class TutorialApp : public LevelApp {
 public:
  // Every hint text becomes "text of " plus its key, so a test can tell which key was used without
  // depending on any translation.
  TutorialApp() {
    auto& texts = LanguageService::Instance().textDic;
    for (const char* key : {"tutorial_cube_out", "tutorial_cubes_out", "tutorial_swipe_rotate", "tutorial_game_zoom",
                            "tutorial_free_bomb"})
      texts[key] = std::string("text of ") + key;
  }

  // Overall level `now` (normal) with `highest` reached, laid out as `board`.
  void Play(int now, int highest, const nlohmann::json& board = kThreeCubes) {
    // The status values and the level file must be in place before the panel opens or Start runs,
    // since both start the level. The pair also decides whether a tutorial appears: 1 with 1 shows
    // the hand, 1 with 2 is a replay and shows nothing.
    StatusUtil::TotalNowLevel.Set(now);
    StatusUtil::TotalHighestLevel.Set(highest);
    StatusUtil::NowNormalLevel.Set(now);
    StatusUtil::NowLevelType.Set(LevelType::Normal);
    WriteLevel(LevelDataReader::GetLevelPath(now, LevelType::Normal), board);
    // Opening the panel already starts the game, so Start is called only when the panel exists
    // from an earlier Play on the same app. A failed ASSERT in here leaves Play but not the test
    // that called it.
    if (!Home()) {
      ASSERT_NE(env.Get().UI().OpenPanel<PanelHome>(UILevel_Common), nullptr);  // starts the game
      env.Run(kFlyIn);
    } else {
      Start();
    }
    ASSERT_TRUE(Level().IsThisState(GameState::Playing));
  }
  // Null until Play has opened the panel, and BoardArea dereferences the result, so Play has to
  // come first.
  PanelHome* Home() { return env.Get().UI().GetPanel<PanelHome>(); }
  SceneObject& BoardArea() { return Home()->PanelBase->ImgBaseBoardLayout->Owner(); }
  SceneObject* Find(ObjectId id) { return env.Get().GetScene().Find(id); }
  // A hint that is gone, or has no text component, gives "<no text>", so a wrong hint shows up as
  // a failed comparison instead of a null access.
  std::string TextOf(ObjectId hint) {
    SceneObject* object = Find(hint);
    TextBase* text = object ? TutorialHints::TextOf(*object) : nullptr;
    return text ? text->GetText() : "<no text>";
  }
  // A finger on the object: the collider decides whether the tap reaches the game.
  void Touch(glm::vec3 cell) {
    // An empty cell fails the assertion and ends only this call; no tap is sent.
    GameEntity* entity = Level().EntityAt(CellKey::From(cell));
    ASSERT_NE(entity, nullptr);
    GameManager& manager = GameManager::Instance();
    // The drag begins and ends at one point, so the finger makes no movement that could count as
    // turning the block around the click.
    manager.InputOnBeginDrag({540.0f, 960.0f, 0.0f});
    entity->OnPointerClick();
    manager.InputOnEndDrag({540.0f, 960.0f, 0.0f});
  }
};

// First play of level 1: three cubes, and one accepted tap at a time. Taps on the other two cubes
// are tried before and between the right ones to show they have no effect.
TEST(LevelTutorialTest, TheHandLetsOnlyThePointedCubeBeTappedAndWalksTheBoardInFileOrder) {
  TutorialApp app;
  app.Play(1, 1);
  LevelModeController& level = app.Level();
  ASSERT_TRUE(level.hasTutourial);
  EXPECT_FALSE(level.IsReady()) << "no turning, zooming or restart while the hand shows";
  SceneObject* hand = app.Find(level.tutorialObj);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->Parent(), &app.Home()->Owner());
  EXPECT_EQ(hand->GetComponent<Animation>()->CurrentClip(), "TutorialHand");
  EXPECT_EQ(app.TextOf(level.tutorialText), "text of tutorial_cube_out");
  EXPECT_EQ(app.Find(level.tutorialText)->Parent(), &app.BoardArea());
  // Kept as a copy, because the same hand object is moved later and its position is compared with
  // this one.
  const glm::vec3 overB = hand->Position();

  const int steps = level.stepsCount;
  // The two wrong taps differ: C could leave but is not pointed at, while A is also blocked by B.
  // Without the gate the first would clear a cube and the second would bump, and both would cost a
  // step.
  app.Touch(C);
  app.Touch(A);
  EXPECT_TRUE(app.Has(C)) << "free, but not under the hand";
  EXPECT_TRUE(app.Has(A));
  EXPECT_EQ(level.stepsCount, steps) << "an ignored tap spends nothing";

  app.Touch(B);
  EXPECT_FALSE(app.Has(B));
  // B has left the list, so A and C remain, in that order.
  EXPECT_EQ(level.tutorialHandEntities.size(), 2u);
  EXPECT_LT(hand->Position().y, overB.y) << "the hand moved down onto A, the cube below B";
  app.Touch(C);
  EXPECT_TRUE(app.Has(C));
  // A is free now that B is gone, and C comes last; this is the same tap on C that was ignored
  // twice above.
  app.Touch(A);
  app.Touch(C);
  EXPECT_EQ(level.BoardCount(), 0);
  EXPECT_TRUE(level.IsThisState(GameState::Complete));
  EXPECT_TRUE(level.tutorialHandEntities.empty());
  EXPECT_EQ(app.Find(level.tutorialObj), nullptr) << "the hand goes before the win";
  EXPECT_EQ(app.Find(level.tutorialText), nullptr);
  EXPECT_TRUE(StatusUtil::Tutorial1ClickFinished.Get());
}

// Each hint is ended once by a plain tap and once by the gesture it teaches: a turn on level 3, a
// pinch on level 4.
TEST(LevelTutorialTest, RotateAndZoomHintsEndAtTheFirstTurnPinchOrTapAndTheTapStillPlays) {
  enum class End { Tap, Turn, Pinch };
  struct Row {
    int level;
    const char* text;
    glm::vec2 anchored;
    End end;
  };
  const Row rows[] = {
      {3, "text of tutorial_swipe_rotate", {0.0f, 490.0f}, End::Tap},
      {3, "text of tutorial_swipe_rotate", {0.0f, 490.0f}, End::Turn},
      {4, "text of tutorial_game_zoom", {0.0f, 600.0f}, End::Tap},
      {4, "text of tutorial_game_zoom", {0.0f, 600.0f}, End::Pinch},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "level " << row.level << ", end " << int(row.end));
    // A new app for each row gives each ending its own board and hint. The check that the flag is
    // still false before the ending proves that the ending is what sets it.
    TutorialApp app;
    app.Play(row.level, row.level);
    LevelModeController& level = app.Level();
    // Reads the status anew at each call, so the same lambda serves before and after the ending.
    auto flag = [&] {
      return row.level == 3 ? StatusUtil::Tutorial3RotateFinished.Get() : StatusUtil::Tutorial4ZoomFinished.Get();
    };
    ASSERT_TRUE(level.hasTutourial);
    EXPECT_TRUE(level.IsReady()) << "the player is meant to turn or zoom";
    SceneObject* hint = app.Find(level.tutorialObj);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Parent(), &app.BoardArea());
    EXPECT_EQ(hint->GetComponent<RectTransform>()->AnchoredPosition(), row.anchored);
    EXPECT_EQ(app.TextOf(level.tutorialText), row.text);
    ASSERT_FALSE(flag());

    GameManager& manager = GameManager::Instance();
    switch (row.end) {
      case End::Tap:
        // B is free from the start, so this one tap must both end the hint and clear the cube.
        app.Touch(B);
        EXPECT_FALSE(app.Has(B)) << "the ending tap is still a tap";
        break;
      case End::Turn:
        // One move of 100 to the right, from x 300 to 400; the second argument of InputOnDrag is
        // that difference.
        manager.InputOnBeginDrag({300.0f, 900.0f, 0.0f});
        manager.InputOnDrag({400.0f, 900.0f, 0.0f}, {100.0f, 0.0f, 0.0f});
        manager.InputOnEndDrag({400.0f, 900.0f, 0.0f});
        break;
      case End::Pinch:
        // The zoom event is raised directly, so no two-finger input is simulated here.
        manager.ZoomWorld.Invoke();
        break;
    }
    EXPECT_TRUE(flag());
    // The ids are still held by the level, but looking them up finds nothing once the hint objects
    // are destroyed.
    EXPECT_EQ(app.Find(level.tutorialObj), nullptr);
    EXPECT_EQ(app.Find(level.tutorialText), nullptr);
  }
}

// In each row the highest level is one above the level played, which is enough to make it a
// replay.
TEST(LevelTutorialTest, ReplayingATutorialLevelBelowTheHighestShowsNothing) {
  struct Row {
    int now, highest;
  };
  for (const Row row : {Row{1, 2}, Row{3, 4}, Row{4, 5}, Row{5, 6}}) {
    SCOPED_TRACE(::testing::Message() << "level " << row.now << " after reaching " << row.highest);
    TutorialApp app;
    app.Play(row.now, row.highest);
    LevelModeController& level = app.Level();
    EXPECT_FALSE(level.hasTutourial);
    EXPECT_TRUE(level.IsReady());
    EXPECT_EQ(app.BoardArea().ChildCount(), 0u) << "no hint text or animation";
    EXPECT_EQ(app.Find(level.tutorialObj), nullptr);
    // C is last in file order, so on a first play of level 1 the hand would refuse this tap; here
    // it must go through.
    app.Touch(C);
    EXPECT_FALSE(app.Has(C)) << "every free cube can be tapped";
    EXPECT_FALSE(StatusUtil::Tutorial3RotateFinished.Get()) << "a replay's tap finishes nothing";
    EXPECT_FALSE(StatusUtil::Tutorial4ZoomFinished.Get());
  }
}

TEST(LevelTutorialTest, StepsAreFreeUntilTheStepPanelIsTappedThenEveryTapCostsOne) {
  TutorialApp app;
  // Must be cleared before Play, because the pop-up is already expected to be open when Play
  // returns.
  StatusUtil::Tutorial6LimitStepFinished.Set(false);
  app.Play(6, 6);
  LevelModeController& level = app.Level();
  UIManager& ui = app.env.Get().UI();
  auto* panel = ui.GetPanel<PanelPopTutorialStep>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Data().steps, 4);
  EXPECT_FALSE(level.IsReady());

  // Past the pop-up's gate: the controller itself still does not count.
  level.CubeClicked(level.EntityAt(CellKey::From(C)));
  // The cube leaves although the panel is still up, yet the count stays at 4: steps are free until
  // the flag is set, not merely while taps are held back.
  EXPECT_FALSE(app.Has(C));
  EXPECT_EQ(level.stepsCount, 4);

  // Frames run before the tap and again after it, so the panel need not open or close instantly.
  app.env.Run(0.5f);
  ASSERT_TRUE(ui.ClickPath("PanelPopTutorialStep/PanelBase/ImgBaseUI/BtnTap").Ok());
  app.env.Run(0.5f);
  EXPECT_FALSE(ui.IsOpen<PanelPopTutorialStep>());
  EXPECT_TRUE(StatusUtil::Tutorial6LimitStepFinished.Get());
  EXPECT_TRUE(level.IsReady());

  app.Touch(A);  // blocked by B
  EXPECT_TRUE(app.Has(A));
  // Counting starts here: the bump takes 4 to 3, and B leaving takes 3 to 2.
  EXPECT_EQ(level.stepsCount, 3) << "a bump costs a step";
  app.env.Run(1.0f);  // B takes no taps while it shakes from the bump
  app.Touch(B);
  EXPECT_FALSE(app.Has(B));
  EXPECT_EQ(level.stepsCount, 2);
}

// First play of level 5, which has two hint objects: a hand over the rocket and a framed text
// beside it.
TEST(LevelTutorialTest, TheRocketTutorialMakesTheRocketFreeAndEndsWhenARocketIsLaunched) {
  TutorialApp app;
  app.Play(5, 5);
  LevelModeController& level = app.Level();
  EXPECT_TRUE(LevelModeController::IsFreeBomb());
  ASSERT_TRUE(level.hasTutourial);
  EXPECT_FALSE(level.IsReady()) << "the block cannot be turned while the rocket is taught";
  SceneObject* rocket = app.Home()->GetRocketHolderTransform();
  ASSERT_NE(rocket, nullptr);
  SceneObject* hand = app.Find(level.tutorialObj);
  SceneObject* frame = app.Find(level.tutorialBombPanel);
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(hand->Parent(), &app.Home()->Owner());
  // The hand and the rocket have different parents, so world positions are compared; the frame
  // shares the rocket's parent and is checked by its anchored position.
  EXPECT_EQ(hand->Position(), rocket->Position());
  EXPECT_EQ(frame->Parent(), rocket->Parent());
  EXPECT_EQ(frame->SiblingIndex(), 1);
  EXPECT_EQ(frame->GetComponent<RectTransform>()->AnchoredPosition(), glm::vec2(0.0f, 130.0f));
  EXPECT_EQ(app.TextOf(level.tutorialBombPanel), "text of tutorial_free_bomb");

  // The launch is reported straight to the controller, so only the end of the tutorial is tested
  // and no rocket flies.
  level.BombTutorialLaunched();
  EXPECT_TRUE(StatusUtil::Tutorial5BombFinished.Get());
  EXPECT_EQ(app.Find(level.tutorialObj), nullptr);
  EXPECT_EQ(app.Find(level.tutorialBombPanel), nullptr);
  EXPECT_TRUE(level.IsReady());
  EXPECT_TRUE(LevelModeController::IsFreeBomb()) << "free for the whole first play of level 5";
}

TEST(LevelTutorialTest, WinningSetsTheFlagOfTheHighestLevelSoASkippedTutorialStaysDone) {
  LevelApp app;
  const nlohmann::json oneCube = nlohmann::json::array({{{"P", {0, 0, 0}}, {"T", 1}}});
  // The order matters: flags[i] belongs to level i + 1, and the check in the loop relies on it.
  StatusProperty<bool, StatusStore::Preferences>* flags[] = {&StatusUtil::Tutorial1ClickFinished, &StatusUtil::Tutorial2ClickFinished,
                                    &StatusUtil::Tutorial3RotateFinished, &StatusUtil::Tutorial4ZoomFinished,
                                    &StatusUtil::Tutorial5BombFinished};
  for (int won = 1; won <= 6; ++won) {
    SCOPED_TRACE(::testing::Message() << "won level " << won);
    // The previous win has set one flag, so all are cleared to show that this win sets its own and
    // no other.
    for (auto* flag : flags) flag->Set(false);
    StatusUtil::TotalNowLevel.Set(won);
    StatusUtil::TotalHighestLevel.Set(won);
    StatusUtil::NowNormalLevel.Set(won);
    app.WriteLevel(LevelDataReader::GetLevelPath(won, LevelType::Normal), oneCube);
    app.Start();
    // The board is a single free cube, so one tap wins the level.
    app.Tap(A);
    ASSERT_TRUE(app.Level().IsThisState(GameState::Complete));
    // For level 3 only flags[2] is true. For level 6 no index fits, so all five must stay false.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(flags[i]->Get(), i + 1 == won) << "flag " << i + 1;
  }
}

}  // namespace
}  // namespace orbix
