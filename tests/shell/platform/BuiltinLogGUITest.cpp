#include "shell/platform/BuiltinLogGUI.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/TestManager.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

using Type = BuiltinLogGUI::LogInfoType;

std::vector<std::string> Texts(const std::vector<BuiltinLogGUI::LogInfo>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) out.push_back(line.log);
  return out;
}

class BuiltinLogGUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetOutput(nullptr);
    gui = &engine.Get().GetScene().CreateObject("TestManager").AddComponent<BuiltinLogGUI>();
  }
  void TearDown() override { Log::SetOutput(stderr); }

  testing::TestEngine engine;
  BuiltinLogGUI* gui = nullptr;
};

TEST_F(BuiltinLogGUITest, KeepsTheLastHundredCapturedLines) {
  EXPECT_EQ(BuiltinLogGUI::Instance(), gui);
  for (int i = 0; i <= 100; ++i) Log::Info("line " + std::to_string(i));
  ASSERT_EQ(gui->LogBufferCount(), 100u);
  auto lines = Texts(gui->LogBuffer());
  EXPECT_EQ(lines.front(), "line 1");  // the 101st line dropped the first
  EXPECT_EQ(lines.back(), "line 100");
}

TEST_F(BuiltinLogGUITest, MapsEngineLogKinds) {
  const std::pair<LogType, Type> cases[] = {{LogType::Log, Type::Log},         {LogType::Warning, Type::Warn},
                                            {LogType::Error, Type::Error},     {LogType::Assert, Type::Other},
                                            {LogType::Exception, Type::Error}};
  for (auto [kind, expected] : cases) Log::Write(kind, "m");
  auto lines = gui->LogBuffer();
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].type, cases[i].second) << i;
}

TEST_F(BuiltinLogGUITest, FilterShowsOneTypeAndSearchSpansAllTypes) {
  Log::Info("Disk ok");
  Log::Warning("disk slow");
  Log::Error("DISK full");
  Log::Warning("network slow");

  gui->SetFilter(Type::Warn);
  EXPECT_EQ(Texts(gui->ShownLines()), (std::vector<std::string>{"disk slow", "network slow"}));
  gui->SetSearchText("dIsK");
  EXPECT_EQ(gui->ShownLines().size(), 2u);  // typing alone does not search
  gui->Search();
  EXPECT_EQ(Texts(gui->ShownLines()), (std::vector<std::string>{"Disk ok", "disk slow", "DISK full"}));
  gui->ClearSearch();
  EXPECT_EQ(gui->SearchText(), "");
  EXPECT_EQ(gui->ShownLines().size(), 2u);
  gui->SetFilter(Type::All);
  EXPECT_EQ(gui->ShownLines().size(), 4u);
}

struct OwnerA {};
struct OwnerB {};

TEST_F(BuiltinLogGUITest, DebugButtonsGroupByOwnerAndReusePooledActions) {
  int pressed = 0;
  gui->RegisterOnGUIButton<OwnerA>("a1", [] {});
  gui->RegisterOnGUIButton<OwnerB>("b1", [] {});
  gui->RegisterOnGUIButton<OwnerA>("a2", [] {});
  std::vector<std::string> names;
  for (const auto* button : gui->DebugButtons()) names.push_back(button->ActionName);
  EXPECT_EQ(names, (std::vector<std::string>{"a1", "a2", "b1"}));

  size_t pooled = BuiltinLogGUI::PooledActionCount();
  gui->UnregisterOnGuiButton<OwnerA>();
  EXPECT_EQ(BuiltinLogGUI::PooledActionCount(), pooled + 2);
  gui->RegisterOnGUIButton("own", [&] { ++pressed; });
  EXPECT_EQ(BuiltinLogGUI::PooledActionCount(), pooled + 1);
  auto buttons = gui->DebugButtons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[1]->ActionName, "own");
  buttons[1]->Action();
  EXPECT_EQ(pressed, 1);
}

TEST_F(BuiltinLogGUITest, InformationLinesShowCurrentValues) {
  int cubes = 5;
  gui->RegisterTextPanel({"Cubes: ", "Time: "}, {[&] { return std::to_string(cubes); }, [] { return std::string("0s"); }});
  ASSERT_NE(gui->InfoPanel(), nullptr);
  ASSERT_EQ(gui->InfoPanel()->InfoDic.size(), 2u);
  cubes = 4;
  EXPECT_EQ(gui->InfoPanel()->InfoDic[0].first + gui->InfoPanel()->InfoDic[0].second(), "Cubes: 4");
  gui->UnRegisterTextPanel();
  EXPECT_EQ(gui->InfoPanel(), nullptr);
}

TEST(BuiltinLogGUIProduct, ProductBuildStopsCaptureAndDeactivatesAtStart) {
  Log::SetOutput(nullptr);
  BuildSettings::Instance().LoadFromJson({{"Test", {{"Product", true}}}});
  {
    testing::TestEngine engine;
    TestManager* test = TestManager::Create(engine.Get().GetScene());
    ASSERT_NE(test, nullptr);
    BuiltinLogGUI* gui = BuiltinLogGUI::Instance();
    ASSERT_NE(gui, nullptr);
    Log::Info("before start");
    engine.Get().GetScene().RunStarts();
    Log::Info("after start");
    EXPECT_FALSE(gui->Owner().ActiveSelf());
    EXPECT_EQ(Texts(gui->LogBuffer()), std::vector<std::string>{"before start"});
  }
  BuildSettings::Instance().LoadFromJson(nlohmann::json::object());
  Log::SetOutput(stderr);
}

}  // namespace
}  // namespace orbix
