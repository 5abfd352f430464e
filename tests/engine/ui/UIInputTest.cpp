// Hit testing, pointer dispatch, clicks by path and the state dump of UIManager.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIManager.h"
#include "tests/engine/ui/UITestWorld.h"

namespace orbix {
namespace {

using Outcome = UIClickResult::Outcome;

// A 1080 x 1920 screen at scale 1: canvas units are pixels, the centre is (540, 960).
// Level 0 holds a full-screen button; level 2 a pop-up with buttons over the centre.
class UIInputTest : public ::testing::Test {
 protected:
  // The back button fills the whole screen, so a hit that passes through the pop-up lands on it
  // and shows in its counter.
  void SetUp() override {
    back = &UIControls::CreateButton(world.ui.LevelNode(0), "BtnBack");
    back->Owner().GetComponent<RectTransform>()->StretchToParent();
    Count(*back, backClicks);

    pop = &world.scene.CreateObject("PanelPop");
    // Centred, the pop-up covers x from 140 to 940 and y from 560 to 1360.
    pop->AddComponent<RectTransform>().SetSizeDelta({800, 800});
    world.ui.AddWidget(*pop, 2);
    ok = &UIControls::CreateButton(*pop, "BtnOk", "btn", {200, 100}, "OK");
    Count(*ok, okClicks);
    off = &UIControls::CreateButton(*pop, "BtnOff", "btn", {200, 100});
    // Puts the centre of the disabled button at (540, 1260), clear of BtnOk, which covers y from
    // 910 to 1010.
    off->Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0, 300});
    off->SetInteractable(false);
    Count(*off, offClicks);
  }

  // The counter is captured by reference, so it must still exist whenever the button is clicked.
  static void Count(Button& button, int& counter) {
    button.onClick.Subscribe([&counter] { ++counter; });
  }

  orbix::testing::UITestWorld world;
  Button* back = nullptr;
  SceneObject* pop = nullptr;
  Button* ok = nullptr;
  Button* off = nullptr;
  int backClicks = 0, okClicks = 0, offClicks = 0;
  const glm::vec2 centre{540, 960};
};

TEST_F(UIInputTest, TheTopLevelAndTheLatestActiveSiblingTakeTheHit) {
  EXPECT_EQ(world.ui.HitTest(centre), &ok->Owner()) << "a child text does not block its button";
  EXPECT_EQ(world.ui.Click(centre).outcome, Outcome::Clicked);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(backClicks, 0);

  // A later sibling over the same place wins, unless it is inactive.
  Button& cover = UIControls::CreateButton(*pop, "BtnCover", "btn", {300, 300});
  int coverClicks = 0;
  Count(cover, coverClicks);
  EXPECT_EQ(world.ui.HitTest(centre), &cover.Owner());
  // Deactivating is enough to take the cover out of hit testing; it stays a child of the pop-up.
  cover.Owner().SetActive(false);
  EXPECT_EQ(world.ui.HitTest(centre), &ok->Owner());

  // Inside the pop-up but off its buttons: the pop-up has no graphic, the level below gets it.
  const UIClickResult result = world.ui.Click({300, 700});
  // The point (300, 700) is within the pop-up's rect but left of and below BtnOk, and the cover is
  // inactive by now.
  EXPECT_EQ(result.outcome, Outcome::Clicked);
  EXPECT_EQ(result.path, "Level0/BtnBack");
  EXPECT_EQ(backClicks, 1);
}

TEST_F(UIInputTest, NonInteractableSelectablesRefuseClicks) {
  const UIClickResult own = world.ui.Click({540, 1260});
  EXPECT_EQ(own.outcome, Outcome::NotInteractable);
  EXPECT_EQ(own.path, "Level2/PanelPop/BtnOff");
  EXPECT_EQ(offClicks, 0);
  EXPECT_EQ(backClicks, 0) << "a refused button still blocks what lies below";

  // The group sits on the pop-up, yet it disables BtnOk below it, whose own flag was never
  // changed. Clicking by point and by path must agree on this.
  pop->AddComponent<CanvasGroup>().SetInteractable(false);
  EXPECT_EQ(world.ui.Click(centre).outcome, Outcome::NotInteractable);
  EXPECT_EQ(world.ui.ClickPath("PanelPop/BtnOk").outcome, Outcome::NotInteractable);
  EXPECT_EQ(okClicks, 0);
}

TEST_F(UIInputTest, BlocksRaycastsOffLetsHitsThrough) {
  // Unlike a group that is not interactable, this one takes the buttons below it out of hit
  // testing, so the click goes on to the back button instead of being refused.
  pop->AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  EXPECT_EQ(world.ui.Click(centre).path, "Level0/BtnBack");
  EXPECT_EQ(backClicks, 1);
  EXPECT_EQ(okClicks, 0);
}

TEST_F(UIInputTest, PressAndReleaseReachListenersAndClickOnlyInPlace) {
  int downs = 0, ups = 0;
  ok->onPointerDown.Subscribe([&] { ++downs; });
  ok->onPointerUp.Subscribe([&] { ++ups; });
  EXPECT_EQ(world.ui.PointerDown(centre).outcome, Outcome::Pressed);
  // The release lies over the back button, but the release event still goes to the button that was
  // pressed. Neither of the two counts a click.
  EXPECT_EQ(world.ui.PointerUp({100, 100}).outcome, Outcome::Released);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(okClicks, 0) << "released over another button";
  EXPECT_EQ(backClicks, 0);
  const uint64_t id = ok->onClick.Subscribe([] {});
  // Removing one listener by its id must leave the others in place; the counter from the set-up
  // still goes up on the next click.
  EXPECT_TRUE(ok->onClick.Unsubscribe(id));
  EXPECT_EQ(world.ui.Click(centre).outcome, Outcome::Clicked);
  EXPECT_EQ(okClicks, 1);
}

TEST_F(UIInputTest, ClickPathClicksLikeAPlayer) {
  // A path may start at the root, at a level or at the object on a level. The rows share one
  // world, so their clicks add up: three of them reach BtnOk.
  struct Row {
    const char* path;
    Outcome outcome;
  } rows[] = {
      {"Level2/PanelPop/BtnOk", Outcome::Clicked},
      {"UIRoot/Level2/PanelPop/BtnOk/Text", Outcome::Clicked},  // the label clicks its button
      {"PanelPop/BtnOk", Outcome::Clicked},                     // from the object on the level
      {"PanelPop/BtnNope", Outcome::NotFound},
      {"Level0/BtnBack", Outcome::Blocked},  // the pop-up's button covers its centre
      {"PanelPop/BtnOff", Outcome::NotInteractable},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(world.ui.ClickPath(row.path).outcome, row.outcome);
  }
  EXPECT_EQ(okClicks, 3);
  EXPECT_EQ(backClicks, 0);
  // With BtnOk gone nothing covers the centre of the back button any more, so the path that was
  // blocked in the table now goes through.
  ok->Owner().SetActive(false);
  EXPECT_EQ(world.ui.ClickPath("PanelPop/BtnOk").outcome, Outcome::Inactive);
  EXPECT_EQ(world.ui.ClickPath("Level0/BtnBack").outcome, Outcome::Clicked);
}

// A panel whose 1000 x 1000 button is larger than the pop-up. Opened on level 7 it covers the
// centre, so the click path tells whether it still takes hits.
struct PanelCover : UIPanel {
  static constexpr std::string_view NAME = "PanelCover";
  static void BuildTemplate(SceneObject& root) {
    SceneObject& base = UIControls::CreateStretchedNode(root, "PanelBase");
    UIControls::CreateButton(base, "ImgBaseUI", "bg", {1000, 1000});
  }
};

TEST_F(UIInputTest, ClosingPanelsTakeNoHits) {
  world.ui.OpenPanel<PanelCover>(7);
  EXPECT_EQ(world.ui.Click(centre).path, "Level7/PanelCover/PanelBase/ImgBaseUI");
  world.ui.ClosePanel<PanelCover>();
  // No frame runs between closing and this click, so the panel must stop taking hits in the close
  // call itself, not when its object goes away.
  EXPECT_EQ(world.ui.Click(centre).path, "Level2/PanelPop/BtnOk");
}

TEST_F(UIInputTest, TogglesFlipWithinTheirGroup) {
  SceneObject& box = UIControls::CreateNode(*pop, "Toggles", {800, 100});
  // Moves the row to y = 660, below BtnOk. The toggles then sit 200 to either side of its middle,
  // so that neither covers the centre the other is clicked at.
  box.GetComponent<RectTransform>()->SetAnchoredPosition({0, -300});
  ToggleGroup& group = box.AddComponent<ToggleGroup>();
  Toggle& left = UIControls::CreateToggle(box, "Left");
  Toggle& right = UIControls::CreateToggle(box, "Right");
  left.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({-200, 0});
  right.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({200, 0});
  left.SetGroup(&group);
  right.SetGroup(&group);
  std::vector<bool> rightChanges;
  // Records the right toggle alone. Clicking left adds nothing, and the second click on right must
  // not report a change either, which leaves a single entry.
  right.onValueChanged.Subscribe([&](bool on) { rightChanges.push_back(on); });

  EXPECT_EQ(world.ui.ClickPath("PanelPop/Toggles/Left").outcome, Outcome::Clicked);
  EXPECT_TRUE(left.IsOn());
  EXPECT_EQ(world.ui.ClickPath("PanelPop/Toggles/Right").outcome, Outcome::Clicked);
  EXPECT_TRUE(right.IsOn());
  EXPECT_FALSE(left.IsOn());
  EXPECT_TRUE(right.Owner().Find("Checkmark")->ActiveSelf());
  world.ui.ClickPath("PanelPop/Toggles/Right");
  EXPECT_TRUE(right.IsOn()) << "the lit toggle of a group stays lit";
  EXPECT_EQ(rightChanges, (std::vector<bool>{true}));
}

TEST_F(UIInputTest, DraggingAScrollViewScrollsInsteadOfClicking) {
  ScrollRect& scroll = UIControls::CreateScrollView(*pop, "Scroll", {400, 400});
  // The view covers y from 560 to 960. Its content is 1000 high in a window of 400, which leaves
  // 600 to scroll.
  scroll.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0, -200});  // centre at (540, 760)
  RectTransform& content = *scroll.Content();
  content.SetSizeDelta({0, 1000});
  Button& cell = UIControls::CreateButton(content.Owner(), "Cell", "cell", {300, 100});
  RectTransform& cellRect = *cell.Owner().GetComponent<RectTransform>();
  cellRect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  // The anchor is the top middle of the content, so at the start the cell's centre is at 960 - 100
  // = 860, where the press below lands.
  cellRect.SetAnchoredPosition({0, -100});  // centre 100 below the top of the list
  int cellClicks = 0;
  Count(cell, cellClicks);
  EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f) << "a list starts at its top";

  // Cells scrolled out of the viewport cannot be hit through the mask.
  EXPECT_EQ(world.ui.PointerDown({540, 760 + 100}).outcome, Outcome::Pressed);
  // Moving up by 300 takes the content along. Half of the 600 is used up, so the position drops
  // from 1 to 0.5, and the press on the cell no longer counts as a click.
  EXPECT_EQ(world.ui.PointerMove({540, 760 + 400}).outcome, Outcome::Dragged);
  EXPECT_EQ(world.ui.PointerUp({540, 760 + 400}).outcome, Outcome::Released);
  EXPECT_EQ(cellClicks, 0);
  EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f - 300.0f / 600.0f, 1e-3f);
  // The cell's centre is now at 1160, above the view's top edge at 960, so the mask keeps the
  // click from it until the list is scrolled back.
  EXPECT_EQ(world.ui.ClickPath("PanelPop/Scroll/Viewport/Content/Cell").outcome, Outcome::Blocked);

  scroll.SetVerticalNormalizedPosition(1.0f);
  EXPECT_EQ(world.ui.ClickPath("PanelPop/Scroll/Viewport/Content/Cell").outcome, Outcome::Clicked);
  EXPECT_EQ(cellClicks, 1);
}

TEST_F(UIInputTest, DumpShowsNamesActivityTextsAndRects) {
  off->Owner().SetActive(false);
  const nlohmann::json dump = world.ui.DumpTree();
  EXPECT_EQ(dump["screen"], nlohmann::json::array({1080.0, 1920.0}));
  // Levels are listed in ascending order and the fixture uses 0 and 2, so Level2 has index 1.
  const nlohmann::json& level2 = dump["tree"]["children"][1];
  EXPECT_EQ(level2["name"], "Level2");
  const nlohmann::json& panel = level2["children"][0];
  // The inactive button still counts: the dump lists it and marks it, rather than leaving it out.
  ASSERT_EQ(panel["children"].size(), 2u);
  const nlohmann::json& button = panel["children"][0];
  EXPECT_EQ(button["name"], "BtnOk");
  // The rect is given as the lower-left corner and then the size: 540 - 100 = 440 and 960 - 50 =
  // 910.
  EXPECT_EQ(button["rect"], nlohmann::json::array({440.0, 910.0, 200.0, 100.0}));
  EXPECT_EQ(button["button"]["interactable"], true);
  EXPECT_EQ(button["children"][0]["text"], "OK");
  EXPECT_EQ(panel["children"][1]["active"], false);
  EXPECT_EQ(panel["children"][1]["button"]["interactable"], false);
}

}  // namespace
}  // namespace orbix
