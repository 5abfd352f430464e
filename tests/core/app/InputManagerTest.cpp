// Touches as a player makes them: platform events into the engine's input, one frame each,
// through the input manager's dispatch, the world click and the game manager's gates.
#include "core/app/InputManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/app/CameraUtil.h"
#include "core/app/GameManager.h"
#include "core/board/LevelApp.h"
#include "core/board/LevelModeController.h"
#include "core/ui/PanelHome.h"
#include "engine/input/Input.h"
#include "engine/scene/Euler.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPanel.h"
#include "progression/status/StatusUtil.h"
#include "shell/ui/UILevel.h"

namespace orbix {
namespace {

// Input is read once per step, so each simulated event gets at least one step of this length to be
// noticed.
constexpr float kFrame = 1.0f / 60.0f;
// The only cube of the level that Play writes, so tapping it out empties the board.
const glm::vec3 kCell{0, 0, 0};

// An empty panel. The tests only need something open on the pop-up layer to close the zoom gates.
class InputPopup final : public UIPanel {
 public:
  static constexpr std::string_view NAME = "InputPopup";
  static void BuildTemplate(SceneObject&) {}
};

// A one-cube level past every tutorial but the zoom one, played from the home screen.
class InputApp : public testing::LevelApp {
 public:
  // Sets all progress first, because opening the home panel starts the level at once. The level
  // file is written for the same number that the status values name, so the level that starts is
  // this one. With flyIn false it returns while the block is still on its way.
  void Play(int highest, bool zoomTutorialDone, bool flyIn = true) {
    for (auto* key : {&StatusUtil::Tutorial1ClickFinished, &StatusUtil::Tutorial2ClickFinished,
                      &StatusUtil::Tutorial3RotateFinished, &StatusUtil::Tutorial5BombFinished})
      key->Set(true);
    StatusUtil::Tutorial4ZoomFinished.Set(zoomTutorialDone);
    StatusUtil::TotalNowLevel.Set(highest);
    StatusUtil::TotalHighestLevel.Set(highest);
    StatusUtil::NowNormalLevel.Set(highest);
    StatusUtil::NowLevelType.Set(LevelType::Normal);
    WriteLevel(LevelDataReader::GetLevelPath(highest, LevelType::Normal),
               nlohmann::json::array({{{"P", {0, 0, 0}}, {"T", 1}}}));
    // A failed ASSERT in a helper leaves only the helper, so a test that depends on the level has
    // to check its state itself.
    ASSERT_NE(env.Get().UI().OpenPanel<PanelHome>(UILevel_Common), nullptr);  // starts the level
    if (!flyIn) return;
    env.Run(kFlyIn);
    // The pop-ups of a fresh profile (daily sign-in and the like) go first.
    for (const auto& panel : env.Get().UI().OpenPanels())
      if (panel.name != PanelHome::NAME) env.Get().UI().ClosePanel(panel.name);
    // Panels may take time to close, and one still on screen could catch a touch meant for the
    // board.
    env.Run(1.0f);
  }

  Input& In() { return env.Get().GetInput(); }
  void Frame() { env.Get().Step(kFrame); }
  // The comma runs the event first and then one frame, so press, move and release are each handled
  // in a step of their own. Calling In() directly lets two fingers share a frame, as PinchOut
  // does.
  void Down(int finger, glm::vec2 p) { In().PointerDown(finger, p), Frame(); }
  void Move(int finger, glm::vec2 p) { In().PointerMove(finger, p), Frame(); }
  void Up(int finger, glm::vec2 p) { In().PointerUp(finger, p), Frame(); }
  // Where the cube at kCell is on screen.
  glm::vec2 CubeOnScreen() { return glm::vec2(CameraUtil::Instance().WorldPosToUIScreenWorldPos(kCell)); }
  // The distance that zooming changes: smaller means zoomed in.
  float CameraDistance() {
    GameManager& manager = GameManager::Instance();
    return glm::distance(manager.MainCamera()->Position(), manager.CubeCenter()->Position());
  }
  // Two fingers 200 px apart, then 300 px apart: a pinch outward (zoom in).
  void PinchOut() {
    const glm::vec2 c = CubeOnScreen();
    In().PointerDown(0, c - glm::vec2(100, 0));
    In().PointerDown(1, c + glm::vec2(100, 0));
    // Both fingers land in the same frame, which fixes the starting gap at 200 px. The next frame
    // sees 300 px, so the pinch is worth 100 px.
    Frame();
    In().PointerMove(0, c - glm::vec2(150, 0));
    In().PointerMove(1, c + glm::vec2(150, 0));
    Frame();
    In().PointerUp(0, c - glm::vec2(150, 0));
    In().PointerUp(1, c + glm::vec2(150, 0));
    Frame();
    // An idle frame with no finger down, so a zoom raised late, after the release, would be
    // counted too.
    Frame();
  }
};

// The two distances lie on either side of the 10 px limit between a tap and a drag. Each gets a
// fresh app, because a successful tap removes the only cube.
TEST(InputManagerTest, AFingerThatMovesEightPixelsTapsTheCubeAndTwelveTurnsTheBlock) {
  for (float moved : {8.0f, 12.0f}) {
    SCOPED_TRACE(moved);
    InputApp app;
    app.Play(7, true);
    ASSERT_TRUE(app.Level().IsThisState(GameState::Playing));
    ASSERT_TRUE(app.Has(kCell));
    const glm::vec2 at = app.CubeOnScreen();
    SceneObject* hit = app.env.Get().UI().HitTest(at);
    // A panel under the finger would take the touch before the board. The message dereferences hit
    // only when the assertion fails, and then it is not null.
    ASSERT_EQ(hit, nullptr) << "the home screen leaves the board open: " << app.env.Get().UI().PathOf(*hit);

    app.Down(0, at);
    app.Move(0, at + glm::vec2(moved, 0));
    app.Up(0, at + glm::vec2(moved, 0));
    app.Frame();
    // At 8 px the right side is false: the cube is gone and the world has not turned. At 12 px it
    // is true: the cube stays and the world has moved.
    EXPECT_EQ(app.Has(kCell), moved > 10.0f) << "a tap sends the free cube out";
    EXPECT_EQ(GameManager::Instance().IsWorldMoved(), moved > 10.0f);
  }
}

// Every expected goal is built from the rotation at touch down, never from the previous goal, so a
// version that adds up frame deltas with drift would fail.
TEST(InputManagerTest, DraggingTurnsTheGoalOneDegreePer25PixelsFromWhereTheTouchBegan) {
  InputApp app;
  app.Play(7, true);
  GameManager& manager = GameManager::Instance();
  int turns = 0;
  manager.RotateWorld.Subscribe([&] { ++turns; });
  const glm::vec2 start{300, 700};
  app.Down(0, start);
  // Read after the press, since the drag is measured from the goal as it stood when the finger
  // came down.
  const glm::quat startRotation = manager.RotGoal();
  // Equal rotations give the identity here, whose angle is 0, so the result is how many degrees
  // the goal is off.
  auto degreesFrom = [&](glm::quat expected) { return glm::degrees(glm::angle(glm::inverse(manager.RotGoal()) * expected)); };

  // 250 px / 25 = 10 degrees, and a move to the right turns negatively about y.
  app.Move(0, start + glm::vec2(250, 0));
  EXPECT_NEAR(degreesFrom(QuatFromEuler({0.0f, -10.0f, 0.0f}) * startRotation), 0.0f, 0.01f);
  // The 100 px upward add 100 / 25 = 4 degrees about z. The y part stays at 10, because x is still
  // 250 px from the start.
  app.Move(0, start + glm::vec2(250, 100));
  EXPECT_NEAR(degreesFrom(QuatFromEuler({0.0f, -10.0f, -4.0f}) * startRotation), 0.0f, 0.01f) << "up turns about z";
  app.Move(0, start);
  EXPECT_NEAR(degreesFrom(startRotation), 0.0f, 0.01f) << "back at the start, back at the start rotation";
  app.Up(0, start);
  // One event for each of the three moves; neither the press nor the release raises one.
  EXPECT_EQ(turns, 3);
}

TEST(InputManagerTest, PinchZoomsOnlyPastItsGates) {
  struct Row {
    const char* name;
    int highest;
    bool zoomTutorialDone;
    bool popup;
    bool flyIn;  // wait for the fly-in before pinching
    bool zooms;
  };
  // The rows isolate the gates. Below level 4 the zoom tutorial must be done, so level 3 without
  // it is refused and level 4 passes. An open pop-up or an unfinished fly-in refuses the pinch
  // even at level 7.
  const Row rows[] = {
      {"open level", 7, false, false, true, true},
      {"early level, zoom tutorial done", 3, true, false, true, true},
      {"early level, zoom tutorial not done", 3, false, false, true, false},
      {"level 4 needs no tutorial", 4, false, false, true, true},
      {"a pop-up is open", 7, true, true, true, false},
      {"the block still flies in", 7, true, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    InputApp app;
    app.Play(row.highest, row.zoomTutorialDone, row.flyIn);
    if (row.popup) {
      ASSERT_NE(app.env.Get().UI().OpenPanel<InputPopup>(UILevel_PopUI), nullptr);
    }
    int zooms = 0;
    // Subscribed after Play, so only zooms caused by the pinch are counted.
    GameManager::Instance().ZoomWorld.Subscribe([&] { ++zooms; });
    const float before = app.CameraDistance();
    app.PinchOut();
    if (row.zooms) {
      const float ratio = GameManager::Instance().Scriptable.ZoomRatio;
      // The gap grew by 100 px, which ZoomRatio turns into camera travel. The camera stops at
      // MinDistance if that would bring it too close.
      const float expected = std::max(before - 100.0f * ratio, GameManager::Instance().Scriptable.MinDistance);
      EXPECT_NEAR(app.CameraDistance(), expected, 1e-3f) << "100 px apart: closer";
      EXPECT_EQ(zooms, 1) << "the first pinch frame only measures";
    } else {
      EXPECT_FLOAT_EQ(app.CameraDistance(), before);
      EXPECT_EQ(zooms, 0);
    }
  }
}

TEST(InputManagerTest, TheWheelZoomsThroughThePinchGates) {
  InputApp app;
  app.Play(7, true);
  // A wheel step counts as a fixed number of pinch pixels, so the same ratio turns it into
  // distance.
  const float step = InputManager::kWheelPixelsPerStep * GameManager::Instance().Scriptable.ZoomRatio;
  const float before = app.CameraDistance();
  app.In().Scroll(-1.0f);  // toward the user: zoom out
  app.Frame();
  const float out = app.CameraDistance();
  EXPECT_NEAR(out, std::min(before + step, GameManager::Instance().Scriptable.MaxDistance), 1e-3f);
  EXPECT_TRUE(InputManager::Instance().GetCurFrameInput()) << "a wheel turn is input";

  ASSERT_NE(app.env.Get().UI().OpenPanel<InputPopup>(UILevel_PopUI), nullptr);
  app.In().Scroll(1.0f);
  app.Frame();
  // Compared with the distance after the first turn, not the original one: the open pop-up must
  // leave the camera exactly where it was.
  EXPECT_FLOAT_EQ(app.CameraDistance(), out);
}

TEST(InputManagerTest, ZoomStaysBetweenMinAndMaxDistanceAndZeroDoesNotMove) {
  testing::TestEngine env;
  GameManager& manager = GameManager::Instance();
  const GameScriptable& tuning = manager.Scriptable;
  SceneObject& camera = *manager.MainCamera();
  const glm::vec3 centre = manager.CubeCenter()->Position();
  const glm::vec3 line = glm::normalize(camera.Position() - centre);
  // Puts the camera at a known 14 units on its existing line, so the distances in the table can be
  // worked out by hand.
  camera.SetPosition(centre + line * 14.0f);
  int zooms = 0;
  manager.ZoomWorld.Subscribe([&] { ++zooms; });

  struct Row {
    float delta;
    float distance;
  };
  const float small = 1.0f / tuning.ZoomRatio;  // one unit of camera travel
  // Each row goes on from the last: 14 + 1 = 15, a zero delta stays at 15, a huge one stops at the
  // maximum and stays there, then one unit back, then down to the minimum. A positive delta moves
  // the camera away.
  for (Row row : {Row{small, 15.0f}, Row{0.0f, 15.0f}, Row{1e6f, tuning.MaxDistance}, Row{1e6f, tuning.MaxDistance},
                  Row{-small, tuning.MaxDistance - 1.0f}, Row{-1e6f, tuning.MinDistance}}) {
    manager.ZoomByDelta(row.delta);
    EXPECT_NEAR(glm::distance(camera.Position(), centre), row.distance, 1e-3f) << "delta " << row.delta;
    // The dot product of two unit vectors is 1 only when they point the same way, so zooming may
    // not swing the camera sideways.
    EXPECT_NEAR(glm::dot(glm::normalize(camera.Position() - centre), line), 1.0f, 1e-5f) << "stays on its line";
  }
  // The zero delta and the calls already at a limit count too.
  EXPECT_EQ(zooms, 6) << "every call raises ZoomWorld";
}

TEST(InputManagerTest, ZoomAdapterKeepsTheBasePlaceUpToBorderSixAndScalesBeyond) {
  testing::TestEngine env;
  GameManager& manager = GameManager::Instance();
  struct Row {
    float border;
    float scale;
  };
  // Both scaled rows equal border / 7: 14 / 7 = 2 and 10.5 / 7 = 1.5. The small border after 14
  // shows that the place is set from the base each time and does not build on the last call.
  for (Row row : {Row{6.0f, 1.0f}, Row{14.0f, 2.0f}, Row{3.0f, 1.0f}, Row{10.5f, 1.5f}}) {
    manager.ZoomAdapter(row.border, 0);
    const glm::vec3 expected = GameManager::CameraInitPosition * row.scale;
    EXPECT_NEAR(glm::distance(manager.MainCamera()->Position(), expected), 0.0f, 1e-4f) << "border " << row.border;
  }
}

TEST(InputManagerTest, WeightsAndTheFrameFlag) {
  struct Row {
    TouchPhase phase;
    int weight;
  };
  // A finger still on the screen weighs 1, and one that has just left weighs 0.
  for (Row row : {Row{TouchPhase::Began, 1}, Row{TouchPhase::Moved, 1}, Row{TouchPhase::Stationary, 1},
                  Row{TouchPhase::Ended, 0}, Row{TouchPhase::Canceled, 0}}) {
    Touch touch;
    touch.phase = row.phase;
    EXPECT_EQ(InputManager::GetWeightValueOfTouch(touch), row.weight) << int(row.phase);
  }

  testing::TestEngine env;
  InputManager& input = InputManager::Instance();
  Input& raw = env.Get().GetInput();
  env.Get().Step(kFrame);
  EXPECT_FALSE(input.GetCurFrameInput());
  raw.KeyDown(13);
  env.Get().Step(kFrame);
  // The second step goes past the frame of the press, so the flag must come from the key being
  // held.
  env.Get().Step(kFrame);
  EXPECT_TRUE(input.GetCurFrameInput()) << "a held key";
  // The key goes up before the finger comes down, so only the touch can keep the flag set.
  raw.KeyUp(13);
  raw.PointerDown(0, {10, 10});
  env.Get().Step(kFrame);
  EXPECT_TRUE(input.GetCurFrameInput()) << "a touch";
  raw.PointerUp(0, {10, 10});
  env.Get().Step(kFrame);
  env.Get().Step(kFrame);
  EXPECT_FALSE(input.GetCurFrameInput());
}

}  // namespace
}  // namespace orbix
