/*
 * Checks the debug cheat panel from registration to click. Controllers register named actions with
 * the CheatManager singleton, which groups them by controller type, and PanelPopCheat turns the
 * current entries into buttons and input groups when it opens. The panel tests register first,
 * call Open, and then read labels or click by node path, so the names in the panel's scene tree
 * are part of what they check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIManager.h"
#include "progression/debug/CheatManager.h"
#include "progression/debug/PanelPopCheat.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"
#include "shell/ui/UILevel.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

struct FakeController {};
struct OtherController {};

constexpr const char* kBody = "PanelPopCheat/PanelBase/ImgBaseUI/ImgPopBg/";

class CheatPanelTest : public ::testing::Test {
 protected:
  PanelPopCheat& Open() {
    PanelPopCheat* panel = env.Get().UI().OpenPanel<PanelPopCheat>(UILevel_Common);
    EXPECT_NE(panel, nullptr);
    // Gives the panel half a second of engine time to open before a test reads or clicks it.
    env.Run(0.5f);
    return *panel;
  }
  bool Click(const std::string& path) { return env.Get().UI().ClickPath(kBody + path).Ok(); }
  // Below the panel's own root, which the UI keeps under its level node.
  SceneObject* Node(const std::string& path) {
    auto* panel = env.Get().UI().GetPanel<PanelPopCheat>();
    // sizeof counts the terminating zero, so it yields 14 and skips the 13 letters of the panel
    // name plus the slash. The search path then starts at PanelBase/, relative to the panel's
    // root, while Click passes the full path.
    return panel ? panel->Owner().Find(std::string(kBody).substr(sizeof("PanelPopCheat")) + path) : nullptr;
  }
  std::string Label(const std::string& path) {
    SceneObject* node = Node(path);
    auto* text = node ? node->GetComponent<TextBase>() : nullptr;
    // A missing node or text component gives a marker string, so a wrong path fails as a readable
    // mismatch and not as a null dereference.
    return text ? text->GetText() : "<none>";
  }

  testing::TestEngine env;
};

TEST_F(CheatPanelTest, OneTypeSharesOneListAndUnregisteringEmptiesItForAll) {
  FakeController a, b;
  UIExtension::RegisterCheatButton(a, "one", [] {});
  UIExtension::RegisterCheatButton(b, "two", [] {});
  UIExtension::RegisterCheatButton(OtherController{}, "three", [] {});
  // Held by reference across the unregister call, so the later checks see the live map.
  const auto& map = CheatManager::Instance().GetActionDictionary();
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[0].first, "FakeController");
  ASSERT_EQ(map[0].second.size(), 2u);
  EXPECT_EQ(map[0].second[1].Name, "two");

  UIExtension::UnregisterCheatButton(b);
  EXPECT_TRUE(map[0].second.empty());
  EXPECT_EQ(map.size(), 2u) << "the type keeps its place";
  EXPECT_EQ(map[1].second.size(), 1u);
}

TEST_F(CheatPanelTest, ButtonsRunTheirActionAndClose) {
  std::vector<std::string> ran;
  CheatManager::Instance().RegisterCheatButton<FakeController>("10000金币", [&] { ran.push_back("coins"); });
  CheatManager::Instance().RegisterCheatButton<OtherController>("自动", [&] { ran.push_back("auto"); });
  PanelPopCheat& panel = Open();
  EXPECT_EQ(Label("RTTitleBg/TextTitle"), "作弊面板");
  EXPECT_EQ(panel.CreatedCount(), 2u);
  // Child 0 is the hidden template and created rows count from 1, so BtnCheat_2 is the second
  // registration.
  EXPECT_EQ(Label("BtnHolder/BtnCheat_2/ImgBtnAnimation/RTContentBg/TextTitle"), "自动");
  EXPECT_FALSE(panel.BtnHolder->Child(0)->ActiveSelf()) << "the template row stays hidden";

  ASSERT_TRUE(Click("BtnHolder/BtnCheat_2"));
  EXPECT_EQ(ran, std::vector<std::string>{"auto"});
  env.Run(0.5f);
  EXPECT_FALSE(env.Get().UI().IsOpen<PanelPopCheat>());
}

TEST_F(CheatPanelTest, InputGroupPassesTheEnteredText) {
  std::string got = "<not called>";
  CheatManager::Instance().RegisterInputGroup<FakeController>("跳关", [&](std::string_view text) { got = text; });
  Open();
  SceneObject* node = Node("InputHolder/InputGroup_1/InputValue");
  auto* input = node ? node->GetComponent<InputField>() : nullptr;
  ASSERT_NE(input, nullptr);
  input->SetText("42");
  EXPECT_EQ(Label("InputHolder/InputGroup_1/BtnInput/ImgBtnAnimation/RTContentBg/TextTitle"), "跳关");
  ASSERT_TRUE(Click("InputHolder/InputGroup_1/BtnInput"));
  EXPECT_EQ(got, "42");
}

TEST_F(CheatPanelTest, ReopeningShowsOnlyCurrentRegistrations) {
  CheatManager::Instance().RegisterCheatButton<FakeController>("自动", [] {});
  CheatManager::Instance().RegisterCheatButton<OtherController>("消除一层", [] {});
  PanelPopCheat& panel = Open();
  EXPECT_EQ(panel.CreatedCount(), 2u);
  env.Get().UI().ClosePanel<PanelPopCheat>();
  env.Run(0.5f);

  CheatManager::Instance().UnRegisterCheatButton("FakeController");  // the controller left
  PanelPopCheat& again = Open();
  EXPECT_EQ(again.CreatedCount(), 1u);
  EXPECT_EQ(Label("BtnHolder/BtnCheat_1/ImgBtnAnimation/RTContentBg/TextTitle"), "消除一层");
  // The first opening had a second row, so finding none here proves that old rows do not pile up.
  EXPECT_EQ(Node("BtnHolder/BtnCheat_2"), nullptr);
}

}  // namespace
}  // namespace orbix
