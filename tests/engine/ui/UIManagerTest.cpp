/*
 * Follows panels through opening, showing, closing and removal by having probe panels write each
 * hook into a shared journal. A test opens or closes panels through the manager, moves time on
 * with the test world, and compares the entries taken since the last look. With animation on, the
 * show hooks and the removal need frames to pass; with it off they happen inside the open or close
 * call. The probes are set up through static members, which must be in place before a panel is
 * opened.
 */
#include "engine/ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIControls.h"
#include "tests/engine/ui/UITestWorld.h"

namespace orbix {
namespace {

using Journal = std::vector<std::string>;

struct PanelProbeData : UIPanelData {
  int value = 7;  // the default a panel sees when the opener gave no data of this type
};
// Shares just the base type with the probe data, so a panel given this must fall back to its
// default.
struct OtherData : UIPanelData {};

// Writes every hook into a journal and remembers the data it saw, typed.
template <int N>
class ProbePanel : public UIPanel {
 public:
  // The number gives each probe its own name. It also makes each a separate class with its own
  // static members, which is why the set-up assigns every one of them.
  static constexpr std::string_view NAME = N == 0 ? "PanelProbe" : N == 1 ? "PanelProbeB" : "PanelProbeC";
  // The manager creates the panels, so a test cannot hand anything to their constructor; the
  // static members carry the journal and the settings instead.
  static inline Journal* journal = nullptr;
  static inline bool animate = true;
  static inline std::function<void(ProbePanel&)> onOpen;

  static void BuildTemplate(SceneObject& root) {
    SceneObject& base = UIControls::CreateStretchedNode(root, "PanelBase");
    UIControls::CreateImage(base, "ImgBaseUI", "bg", {600, 800});
  }

  // The flag is read once, when the panel is made. Changing it later affects new instances and
  // leaves an existing one as it was.
  ProbePanel() { SetAnimation(animate); }
  int seenValue = 0;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>&) override { Write("Init"); }
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override {
    // The result is dereferenced without a check, so it has to point to usable data even when the
    // opener passed null or another type.
    seenValue = DataOrDefault<PanelProbeData>(data)->value;
    // Written before the callback runs, so that a panel closing itself there records its opening
    // first.
    Write("Open");
    if (onOpen) onOpen(*this);
  }
  void OnLanguageChange() override { Write("Lang"); }
  void OnClose() override { Write("Close"); }
  void OnShowStart() override { Write("ShowStart"); }
  void OnShowComplete() override { Write("ShowComplete"); }

 private:
  void Write(const char* hook) {
    if (journal) journal->push_back(std::string(NAME) + ":" + hook);
  }
};
using PanelA = ProbePanel<0>;
using PanelB = ProbePanel<1>;
using PanelC = ProbePanel<2>;

class UIManagerTest : public ::testing::Test {
 protected:
  // Static members outlive a test, so they are set again here; otherwise a test that turned
  // animation off would change the next one.
  void SetUp() override {
    PanelA::journal = PanelB::journal = PanelC::journal = &journal;
    PanelA::animate = PanelB::animate = PanelC::animate = true;
    PanelA::onOpen = nullptr;
  }
  // The journal belongs to the fixture, so the pointers to it must not outlast the test.
  void TearDown() override {
    PanelA::journal = PanelB::journal = PanelC::journal = nullptr;
    PanelA::onOpen = nullptr;
  }

  // Journal entries since the last call.
  Journal Take() {
    Journal taken;
    // Swapping with an empty journal returns the entries and clears the member in one step, so
    // each check sees just what is new.
    taken.swap(journal);
    return taken;
  }

  Journal journal;
  orbix::testing::UITestWorld world;
};

TEST_F(UIManagerTest, LifeCycleRunsInOrderAndTheClosedActionOnce) {
  PanelA* panel = world.ui.OpenPanel<PanelA>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Take(), (Journal{"PanelProbe:Init", "PanelProbe:Open", "PanelProbe:Lang"}));
  EXPECT_EQ(panel->Owner().Parent(), &world.ui.LevelNode(0));
  // 0.4 seconds is longer than the show animation, so both show hooks have run afterwards.
  world.Run(0.4f);
  EXPECT_EQ(Take(), (Journal{"PanelProbe:ShowStart", "PanelProbe:ShowComplete"}));

  // Re-opening an open panel runs OnOpen and OnLanguageChange again, not OnInit.
  EXPECT_EQ(world.ui.OpenPanel<PanelA>(0, std::make_shared<PanelProbeData>()), panel);
  EXPECT_EQ(Take(), (Journal{"PanelProbe:Open", "PanelProbe:Lang"}));
  world.ui.SendLanguageChange();
  EXPECT_EQ(Take(), (Journal{"PanelProbe:Lang"}));

  int closedCalls = 0;
  panel->OnClosedAction = [&] { ++closedCalls; };
  // The object is looked up by id later, because the panel pointer must not be used once the hide
  // animation has removed it.
  const ObjectId root = panel->Owner().Id();
  panel->CloseSelf();
  EXPECT_EQ(Take(), (Journal{"PanelProbe:Close"}));
  EXPECT_FALSE(world.ui.IsOpen<PanelA>());
  EXPECT_EQ(world.ui.GetPanel<PanelA>(), nullptr);
  world.ui.SendLanguageChange();
  EXPECT_TRUE(Take().empty()) << "a closing panel does not refill its texts";
  EXPECT_NE(world.scene.Find(root), nullptr) << "the object stays for the hide animation";
  EXPECT_EQ(closedCalls, 0);
  world.Run(0.4f);
  EXPECT_EQ(closedCalls, 1);
  EXPECT_EQ(world.scene.Find(root), nullptr);

  // A new instance: OnInit again, and the old closed action is gone with the old panel.
  PanelA* again = world.ui.OpenPanel<PanelA>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Take().front(), "PanelProbe:Init");
  EXPECT_FALSE(again->OnClosedAction);
  again->CloseSelf();
  world.Run(0.4f);
  EXPECT_EQ(closedCalls, 1);
}

TEST_F(UIManagerTest, PanelsWorkOnDefaultDataWhenGivenNoneOrAnotherType) {
  auto own = std::make_shared<PanelProbeData>();
  own->value = 42;
  struct Row {
    const char* name;
    std::shared_ptr<UIPanelData> data;
    int expected;
  } rows[] = {{"none", nullptr, 7}, {"another type", std::make_shared<OtherData>(), 7}, {"own type", own, 42}};
  // Without animation each close finishes at once, so every row gets a new panel and no earlier
  // value can remain.
  PanelA::animate = false;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PanelA* panel = world.ui.OpenPanel<PanelA>(0, row.data);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->seenValue, row.expected);
    // The panel keeps exactly what the opener passed, even null or the wrong type; the default is
    // not stored in its place.
    EXPECT_EQ(panel->RawData(), row.data);
    panel->CloseSelf();
  }
}

TEST_F(UIManagerTest, ShowAndHideAnimationValuesIgnoreTheTimeScale) {
  PanelA* panel = world.ui.OpenPanel<PanelA>();
  ASSERT_NE(panel, nullptr);
  SceneObject* content = panel->ContentRoot();
  ASSERT_NE(content, nullptr);
  const CanvasGroup* group = content->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  // The starting values are in place before any frame has run, so the panel does not appear for a
  // moment at full size.
  EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(content->LocalScale().x, 1.3f);
  Take();

  world.Step(1.0f / 60.0f, 0.0f);  // the game is paused; the panel animates anyway
  EXPECT_EQ(Take(), (Journal{"PanelProbe:ShowStart"}));
  world.Run(0.15f, 0.0f);
  // An out-quart curve at half time has reached 1 - 0.5^4, about 0.94, well above the limit
  // checked here.
  EXPECT_GT(group->Alpha(), 0.5f) << "out-quart is past half way at half time";
  EXPECT_LT(content->LocalScale().x, 1.0f) << "out-back overshoots below 1";
  world.Run(0.2f, 0.0f);
  EXPECT_EQ(Take(), (Journal{"PanelProbe:ShowComplete"}));
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(content->LocalScale().x, 1.0f);

  panel->CloseSelf();
  world.Run(0.15f, 0.0f);
  EXPECT_LT(group->Alpha(), 0.5f);
  EXPECT_LT(content->LocalScale().x, 1.15f) << "in-back starts slowly";
  world.Run(0.2f, 0.0f);
  // The panel and its content may be gone by now, so the check counts the children of the level
  // and reads neither pointer.
  EXPECT_EQ(world.ui.Root().Find("Level0")->ChildCount(), 0u);
}

TEST_F(UIManagerTest, WithoutTheAnimationFlagEverythingRunsAtOnce) {
  PanelA::animate = false;
  PanelA* panel = world.ui.OpenPanel<PanelA>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Take(), (Journal{"PanelProbe:Init", "PanelProbe:Open", "PanelProbe:Lang", "PanelProbe:ShowStart",
                             "PanelProbe:ShowComplete"}));
  EXPECT_FLOAT_EQ(panel->ContentRoot()->LocalScale().x, 1.0f);
  int closedCalls = 0;
  panel->OnClosedAction = [&] { ++closedCalls; };
  panel->CloseSelf();
  EXPECT_EQ(closedCalls, 1);
  EXPECT_TRUE(panel->Owner().IsDestroyed());
}

TEST_F(UIManagerTest, ClosingDuringTheShowAnimationHidesFromWhereItGot) {
  PanelA* panel = world.ui.OpenPanel<PanelA>();
  ASSERT_NE(panel, nullptr);
  int closedCalls = 0;
  panel->OnClosedAction = [&] { ++closedCalls; };
  // Stops part of the way through the show animation, before its completion hook.
  world.Run(0.1f);
  const ObjectId root = panel->Owner().Id();
  panel->CloseSelf();
  panel->CloseSelf();  // a second close while hiding changes nothing
  // A panel that is hiding no longer counts as open, so closing it by type finds nothing to close.
  EXPECT_TRUE(world.ui.ClosePanel<PanelA>() == false);
  // A new open while the old instance hides makes a new instance that paths reach.
  PanelA::animate = false;
  // The new instance appears at once, while the old one keeps its own animation setting and goes
  // on hiding. For a while two objects bear the same name, and the path must lead to the new one.
  PanelA* fresh = world.ui.OpenPanel<PanelA>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, panel);
  EXPECT_EQ(world.ui.FindByPath("PanelProbe"), &fresh->Owner());
  world.Run(0.4f);
  EXPECT_EQ(closedCalls, 1);
  EXPECT_EQ(world.scene.Find(root), nullptr);
  EXPECT_EQ(world.ui.GetPanel<PanelA>(), fresh);
  Journal j = Take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "PanelProbe:ShowComplete"), 1) << "only the fresh one completed";
}

TEST_F(UIManagerTest, TopPanelIsOnTheHighestLevelThenTheLatestOpened) {
  PanelA::animate = PanelB::animate = PanelC::animate = false;
  world.ui.OpenPanel<PanelA>(0);
  world.ui.OpenPanel<PanelB>(2);
  world.ui.OpenPanel<PanelC>(0);
  EXPECT_EQ(world.ui.GetTopPanel(), world.ui.GetPanel<PanelB>());
  // Sorted by level first and then by opening order, so the panel on level 2 comes last although
  // it was opened second.
  EXPECT_EQ(world.ui.DescribeOpenPanels(), "PanelProbe@0, PanelProbeC@0, PanelProbeB@2");
  world.ui.ClosePanel<PanelB>();
  EXPECT_EQ(world.ui.GetTopPanel(), world.ui.GetPanel<PanelC>());
  world.ui.OpenPanel<PanelA>(0);  // re-open brings it to the top of its level
  EXPECT_EQ(world.ui.GetTopPanel(), world.ui.GetPanel<PanelA>());
  // The order of panels is also the order of the child objects, so opening one again has to move
  // its object to the end.
  EXPECT_EQ(world.ui.LevelNode(0).Children().back(), &world.ui.GetPanel<PanelA>()->Owner());
  world.ui.CloseAllPanels();
  EXPECT_EQ(world.ui.GetTopPanel(), nullptr);
  EXPECT_EQ(world.ui.DescribeOpenPanels(), "none");
}

TEST_F(UIManagerTest, LevelsAreOrderedAndTheClosedActionMayOpenPanels) {
  PanelA::animate = PanelB::animate = false;
  // Levels are created when first asked for, here out of order. The list below must be sorted, and
  // it has no Level0 because nothing has asked for it yet.
  world.ui.LevelNode(7);
  world.ui.LevelNode(2);
  world.ui.LevelNode(5);
  std::vector<std::string> names;
  for (SceneObject* level : world.ui.Root().Children()) names.push_back(level->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Level2", "Level5", "Level7"}));

  PanelA* a = world.ui.OpenPanel<PanelA>(2);
  // Without animation this runs inside the close call, so the manager must cope with a panel being
  // opened while another is being closed.
  a->OnClosedAction = [this] { world.ui.OpenPanel<PanelB>(0); };
  a->CloseSelf();
  EXPECT_TRUE(world.ui.IsOpen<PanelB>());
  EXPECT_EQ(world.ui.GetPanel<PanelB>()->Owner().Parent(), &world.ui.LevelNode(0));
}

TEST_F(UIManagerTest, APanelThatClosesItselfWhileOpeningIsNotReturned) {
  PanelA::animate = false;
  int closedCalls = 0;
  // Closes the panel from within its own opening hook. The closed action is set first so that this
  // close already finds it.
  PanelA::onOpen = [&](PanelA& p) {
    p.OnClosedAction = [&] { ++closedCalls; };
    p.CloseSelf();
  };
  EXPECT_EQ(world.ui.OpenPanel<PanelA>(), nullptr);
  EXPECT_EQ(closedCalls, 1);
  EXPECT_FALSE(world.ui.IsOpen<PanelA>());
  // After the close no language or show hook may follow, although a normal opening would go on to
  // run them.
  EXPECT_EQ(Take(), (Journal{"PanelProbe:Init", "PanelProbe:Open", "PanelProbe:Close"}));
}

// Has a name but no template function, so it cannot be opened until a template is registered under
// that name.
struct PanelNoTemplate : UIPanel {
  static constexpr std::string_view NAME = "PanelNoTemplate";
};

TEST_F(UIManagerTest, UnknownTemplatesOpenNothing) {
  EXPECT_EQ(world.ui.OpenPanel<PanelNoTemplate>(), nullptr);
  // Registering after the failed attempt is enough for the next one to work. This template builds
  // no PanelBase, so the panel opens without a content root.
  world.ui.RegisterTemplate("PanelNoTemplate", [](SceneObject& root) { UIControls::CreateNode(root, "Body"); });
  PanelNoTemplate* panel = world.ui.OpenPanel<PanelNoTemplate>(5);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->ContentRoot(), nullptr);
  EXPECT_NE(world.ui.FindByPath("Level5/PanelNoTemplate/Body"), nullptr);
}

}  // namespace
}  // namespace orbix
