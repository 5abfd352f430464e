// Touch phases, keys and wheel of the frame, and where a press goes: UI, drag area, world.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/UIDragHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "tests/alloc/AllocationCounter.h"
#include "tests/engine/ui/UITestWorld.h"

namespace orbix {
namespace {

// One platform event between frames.
struct Ev {
  char kind;  // 'd' down, 'm' move, 'u' up, 'c' cancel
  int finger;
  glm::vec2 pos{0.0f};
};

// A cancel carries no position, so pos is ignored for 'c'. An unknown kind sends nothing.
void Send(Input& input, const Ev& e) {
  switch (e.kind) {
    case 'd': input.PointerDown(e.finger, e.pos); break;
    case 'm': input.PointerMove(e.finger, e.pos); break;
    case 'u': input.PointerUp(e.finger, e.pos); break;
    case 'c': input.PointerCancel(e.finger); break;
  }
}

// Writes finger id, phase letter and a space for each touch in list order, so two new touches of
// fingers 7 and 2 read "7B 2B ". With no touches it answers "-".
std::string Describe(const Input& input) {
  std::string out;
  for (int i = 0; i < input.TouchCount(); ++i) {
    const Touch& t = input.GetTouch(i);
    // The phase's numeric value is the index here, so the letters must follow the order of
    // TouchPhase's values.
    static constexpr const char* kNames[] = {"B", "M", "S", "E", "C"};
    out += std::to_string(t.fingerId) + kNames[static_cast<int>(t.phase)] + " ";
  }
  return out.empty() ? "-" : out;
}

// Each gap is fed in full and followed by one StepFrame, so a row needs as many frames as gaps. A
// touch shows one phase per frame; when one gap holds several, the later ones move to the
// following frames, which is why a down and up together read 0B and then 0E.
TEST(InputPhases, EveryPhaseShowsInItsOwnFrame) {
  struct Row {
    const char* name;
    std::vector<std::vector<Ev>> gaps;  // events before each frame
    std::vector<std::string> frames;    // the touches each frame shows
  };
  const std::vector<Row> rows = {
      {"down and up in one gap", {{{'d', 0}, {'u', 0}}, {}, {}}, {"0B ", "0E ", "-"}},
      {"press, hold, move, lift",
       {{{'d', 0}}, {}, {{'m', 0, {5, 0}}}, {}, {{'u', 0, {5, 0}}}, {}},
       {"0B ", "0S ", "0M ", "0S ", "0E ", "-"}},
      {"move and up in one gap keep both", {{{'d', 0}}, {{'m', 0, {20, 0}}, {'u', 0, {20, 0}}}, {}},
       {"0B ", "0M ", "0E "}},
      {"cancel", {{{'d', 0}}, {{'c', 0}}, {}}, {"0B ", "0C ", "-"}},
      {"a lost up: the second down cancels the first touch",
       {{{'d', 0}}, {{'d', 0, {50, 50}}}, {}, {}},
       {"0B ", "0C ", "0B ", "0S "}},
      {"a move to the same point is no move", {{{'d', 0, {3, 3}}}, {{'m', 0, {3, 3}}}}, {"0B ", "0S "}},
      {"unknown fingers are ignored", {{{'m', 4, {1, 1}}, {'u', 4}}}, {"-"}},
      {"two fingers in the order they went down",
       {{{'d', 7}, {'d', 2}}, {{'u', 7}}, {}},
       {"7B 2B ", "7E 2S ", "2S "}},
  };
  for (const Row& row : rows) {
    // A new Input for each row keeps a finger left down by one row from showing in the next.
    Input input(nullptr, nullptr);
    std::vector<std::string> seen;
    for (const auto& gap : row.gaps) {
      for (const Ev& e : gap) Send(input, e);
      input.StepFrame();
      seen.push_back(Describe(input));
    }
    EXPECT_EQ(seen, row.frames) << row.name;
  }
}

TEST(InputPhases, DeltaSumsTheMovesOfOneGapAndPositionIsTheLatest) {
  Input input(nullptr, nullptr);
  input.PointerDown(1, {100, 100});
  input.StepFrame();
  input.PointerMove(1, {110, 100});
  input.PointerMove(1, {130, 90});
  input.StepFrame();
  const Touch& t = input.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, glm::vec2(130, 90));
  // The moves add (10, 0) and (20, -10), which sum to (30, -10).
  EXPECT_EQ(t.deltaPosition, glm::vec2(30, -10));
  input.StepFrame();
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0, 0)) << "a stationary frame has no delta";
}

TEST(InputKeys, PressedThisFrameAndHeldAreApart) {
  Input input(nullptr, nullptr);
  input.KeyDown(32);
  input.KeyUp(32);
  input.StepFrame();
  EXPECT_TRUE(input.AnyKeyDown()) << "a tap between frames still counts";
  EXPECT_TRUE(input.AnyKey());
  input.StepFrame();
  EXPECT_FALSE(input.AnyKey());

  input.KeyDown(65);
  input.KeyDown(65);  // key repeat
  input.StepFrame();
  // The second step ends the pressed-this-frame state while the key stays held.
  input.StepFrame();
  EXPECT_FALSE(input.AnyKeyDown());
  EXPECT_TRUE(input.AnyKey()) << "held";
  input.KeyUp(65);
  input.StepFrame();
  EXPECT_FALSE(input.AnyKey()) << "one up releases a repeated key";
}

TEST(InputWheel, ScrollSumsUntilTheFrameThenResets) {
  Input input(nullptr, nullptr);
  input.Scroll(1.0f);
  input.Scroll(2.5f);
  input.StepFrame();
  EXPECT_FLOAT_EQ(input.ScrollDelta(), 3.5f);
  input.StepFrame();
  EXPECT_FLOAT_EQ(input.ScrollDelta(), 0.0f);
}

TEST(InputCapacity, OverflowingEventsAreDroppedAndTheFingerStillEnds) {
  Input input(nullptr, nullptr);
  input.PointerDown(0, {0, 0});
  input.StepFrame();
  // Sends kMaxEvents + 49 moves into one gap. Each x equals the move's number, so the final
  // position tells which move was the last one kept.
  for (int i = 1; i < Input::kMaxEvents + 50; ++i) input.PointerMove(0, {static_cast<float>(i), 0});
  input.StepFrame();
  EXPECT_EQ(input.GetTouch(0).position.x, static_cast<float>(Input::kMaxEvents)) << "the moves that fit";
  // Sent after a step has made room for events again, so the release gets through although earlier
  // moves were dropped.
  input.PointerUp(0, {0, 0});
  input.StepFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST(InputCapacity, HeldAndMovingTouchesDoNotAllocate) {
  Input input(nullptr, nullptr);
  for (int f = 0; f < 3; ++f) input.PointerDown(f, {10.0f * f, 0});
  // The presses are taken in before the scope opens, so the count covers just holding, moving and
  // scrolling.
  input.StepFrame();
  testing::AllocationScope scope;
  for (int frame = 0; frame < 100; ++frame) {
    // In frame 0 the point equals the press position, which makes that round a plain hold; after
    // it each finger moves one pixel in y per frame.
    for (int f = 0; f < 3; ++f) input.PointerMove(f, {10.0f * f, static_cast<float>(frame)});
    input.Scroll(1.0f);
    input.StepFrame();
  }
  EXPECT_EQ(scope.Count(), 0u);
}

// A 1080 x 1920 screen at UI scale 1. A button at the centre, a drag area at the top and
// empty space (the world) at the bottom.
class InputDispatchTest : public ::testing::Test {
 protected:
  // Records the drag callbacks as text, with coordinates cut to whole pixels. The second argument
  // of OnDrag is left out of the record.
  struct DragProbe : UIDragHandler {
    std::vector<std::string> calls;
    void OnBeginDrag(glm::vec2 p) override { calls.push_back("begin " + Pos(p)); }
    void OnDrag(glm::vec2 p, glm::vec2) override { calls.push_back("drag " + Pos(p)); }
    void OnEndDrag(glm::vec2 p) override { calls.push_back("end " + Pos(p)); }
    static std::string Pos(glm::vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
  };

  void SetUp() override {
    Button& button = UIControls::CreateButton(world.ui.LevelNode(0), "BtnCentre", "btn", {200, 200});
    button.onClick.Subscribe([this] { ++uiClicks; });
    Image& area = UIControls::CreateImage(world.ui.LevelNode(0), "DragArea", {}, {1080, 400});
    // 700 above the centre at y 960 puts the middle of the area at y 1660. With a height of 400 it
    // covers 1460 to 1860, clear of the button (860 to 1060) and of the empty point at y 200.
    area.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0, 700});
    drag = &area.Owner().AddComponent<DragProbe>();
    input.SetWorldClickHandler([this](glm::vec2 p) {
      worldClicks.push_back(p);
      return true;
    });
  }

  // Down, one move per offset, up at the last point; one frame per gap.
  void Press(glm::vec2 at, const std::vector<glm::vec2>& offsets) {
    input.PointerDown(0, at);
    input.StepFrame();
    glm::vec2 last = at;
    for (glm::vec2 o : offsets) {
      last = at + o;
      input.PointerMove(0, last);
      input.StepFrame();
    }
    input.PointerUp(0, last);
    input.StepFrame();
    // The step before showed the touch as ended; this one removes it, so the next Press can reuse
    // finger 0.
    input.StepFrame();
  }

  orbix::testing::UITestWorld world;
  // Must stay below world: members are built in declaration order and destroyed in reverse, so the
  // pointers taken here refer to a live world for the input's whole life.
  Input input{&world.ui, &world.scene};
  DragProbe* drag = nullptr;
  int uiClicks = 0;
  std::vector<glm::vec2> worldClicks;
  const glm::vec2 centre{540, 960};
  const glm::vec2 empty{540, 200};
};

// The limit is on distance, not on each axis: (6, 8) has length sqrt(36 + 64) = 10 and still
// clicks, while 12 along one axis does not. Once passed, it stays passed for that press, even if
// the finger returns to the start.
TEST_F(InputDispatchTest, APressIsAWorldClickOnlyWhileItStaysWithinTheThreshold) {
  struct Row {
    std::vector<glm::vec2> path;
    bool click;
  };
  const std::vector<Row> rows = {
      {{}, true},
      {{{8, 0}}, true},
      {{{6, 8}}, true},    // exactly 10 pixels is still a tap
      {{{12, 0}}, false},
      {{{0, -12}}, false},
      {{{12, 0}, {0, 0}}, false},  // back to the start: it was a drag
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    // Cleared so that the size check sees this row's press alone. WorldClickCount keeps running
    // over all rows and ends at 3, one for each clicking row.
    worldClicks.clear();
    Press(empty, rows[i].path);
    ASSERT_EQ(worldClicks.size(), rows[i].click ? 1u : 0u) << "row " << i;
    if (rows[i].click) {
      // The click arrives at the release point, not the press point: the path (6, 8) gives (546,
      // 208).
      EXPECT_EQ(worldClicks[0], empty + (rows[i].path.empty() ? glm::vec2(0) : rows[i].path.back()));
    }
  }
  EXPECT_EQ(input.WorldClickCount(), 3u);
}

TEST_F(InputDispatchTest, TheUITakesAClickBeforeTheWorld) {
  Press(centre, {});
  EXPECT_EQ(uiClicks, 1);
  EXPECT_TRUE(worldClicks.empty());

  Press(empty, {});
  EXPECT_EQ(uiClicks, 1);
  EXPECT_EQ(worldClicks.size(), 1u);
}

TEST_F(InputDispatchTest, ACanceledPressClicksNothing) {
  // Runs once over the button and once over empty space, so the cancel is checked against both
  // kinds of click.
  for (glm::vec2 at : {centre, empty}) {
    input.PointerDown(0, at);
    input.StepFrame();
    input.PointerCancel(0);
    input.StepFrame();
  }
  EXPECT_EQ(uiClicks, 0);
  EXPECT_TRUE(worldClicks.empty());
}

TEST_F(InputDispatchTest, ADragAreaGetsBeginDragEndPastTheThresholdAndBlocksTheWorld) {
  const glm::vec2 at{540, 1660};
  // The offset of 5 stays within the threshold and reports nothing. The offset of 20 passes it, so
  // begin and the first drag both come at x 560, not at the press point 540. The last offset gives
  // the second drag, and the release ends the drag at the same point.
  Press(at, {{5, 0}, {20, 0}, {40, 10}});
  EXPECT_EQ(drag->calls, (std::vector<std::string>{"begin 560,1660", "drag 560,1660", "drag 580,1670", "end 580,1670"}));
  EXPECT_TRUE(worldClicks.empty());

  drag->calls.clear();
  Press(at, {{3, 0}});
  EXPECT_TRUE(drag->calls.empty()) << "a tap on a drag area is no drag";
  EXPECT_TRUE(worldClicks.empty()) << "and the area's image hides the world";
}

TEST_F(InputDispatchTest, OnlyTheFirstFingerIsDispatched) {
  // Finger 0 stays down on empty space while finger 1 presses and releases over the button. The
  // later world click shows that the extra finger did not disturb the first one's press.
  input.PointerDown(0, empty);
  input.StepFrame();
  input.PointerDown(1, centre);
  input.StepFrame();
  input.PointerUp(1, centre);
  input.StepFrame();
  EXPECT_EQ(uiClicks, 0) << "a second finger does not press the UI";
  input.PointerUp(0, empty);
  input.StepFrame();
  EXPECT_EQ(worldClicks.size(), 1u);
}

}  // namespace
}  // namespace orbix
