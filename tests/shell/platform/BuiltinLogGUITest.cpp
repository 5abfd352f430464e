#include "shell/platform/BuiltinLogGUI.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIManager.h"
#include "progression/debug/PanelPopCheat.h"
#include "shell/platform/Util.h"
#include "support/LogCapture.h"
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
    EXPECT_FALSE(gui->IsShown()) << "draws nothing";
    EXPECT_EQ(Texts(gui->LogBuffer()), std::vector<std::string>{"before start"});

    // The about panel's hidden code turns it on: it draws and captures again.
    gui->Owner().SetActive(true);
    EXPECT_TRUE(gui->IsShown());
    Log::Info("after activation");
    EXPECT_EQ(Texts(gui->LogBuffer()), (std::vector<std::string>{"before start", "after activation"}));
  }
  BuildSettings::Instance().LoadFromJson(nlohmann::json::object());
  Log::SetOutput(stderr);
}

TEST_F(BuiltinLogGUITest, LayoutOnAPhoneScreen) {
  for (int i = 0; i < 7; ++i) gui->RegisterOnGUIButton("b" + std::to_string(i), [] {});
  gui->RegisterTextPanel({"A: ", "B: "}, {[] { return std::string(); }, [] { return std::string(); }});
  using Rect = BuiltinLogGUI::Rect;
  auto expect = [](const Rect& r, Rect e, const char* what) {
    EXPECT_FLOAT_EQ(r.x, e.x) << what;
    EXPECT_FLOAT_EQ(r.y, e.y) << what;
    EXPECT_FLOAT_EQ(r.width, e.width) << what;
    EXPECT_FLOAT_EQ(r.height, e.height) << what;
  };
  // 1921 high: the half height is whole pixels (960), the window height is not.
  BuiltinLogGUI::Layout layout = gui->ComputeLayout(1080.0f, 1921.0f);
  expect(layout.toggle, {880, 1560, 200, 80}, "toggle");
  expect(layout.cheat, {880, 1175, 200, 80}, "cheat");
  expect(layout.info, {880, 1470, 200, 80}, "info");
  expect(layout.window, {0, 400, 880, 960.5f}, "window");
  expect(layout.filters[0], {1, 25, 218, 50}, "All");
  expect(layout.filters[3], {661, 25, 218, 50}, "Error");
  expect(layout.search, {10, 80, 528, 50}, "search");
  expect(layout.searchButton, {538, 80, 176, 50}, "Search");
  expect(layout.clearButton, {714, 80, 176, 50}, "Clear");
  expect(layout.scroll, {0, 135, 880, 830.5f}, "scroll");
  expect(layout.infoBox, {390, 300, 300, 200}, "info box");
  ASSERT_EQ(layout.infoLines.size(), 2u);
  expect(layout.infoLines[1], {440, 340, 300, 50}, "info line 1");
  ASSERT_EQ(layout.buttons.size(), 7u);
  expect(layout.buttons[4], {4 * 172.8f, 0, 172.8f, 50}, "button 4");
  expect(layout.buttons[6], {172.8f, 50, 172.8f, 50}, "button 6 starts the second row");
}

TEST_F(BuiltinLogGUITest, CheatButtonOpensThePanelAndTheExtraButtonsReturnWhenItCloses) {
  UIManager& ui = engine.Get().UI();
  ASSERT_TRUE(gui->_isShowExtraButton);
  gui->OnCheatButton();
  EXPECT_TRUE(ui.IsOpen<PanelPopCheat>());
  EXPECT_FALSE(gui->_isShowExtraButton);

  gui->OnCheatButton();  // the second tap closes it
  EXPECT_FALSE(ui.IsOpen<PanelPopCheat>());
  engine.Run(0.6f);
  EXPECT_TRUE(gui->_isShowExtraButton);

  gui->OnCheatButton();
  ui.ClosePanel<PanelPopCheat>();  // closed by its own button
  engine.Run(0.6f);
  EXPECT_TRUE(gui->_isShowExtraButton);
}

TEST(BuiltinLogGUIText, StripsCaptionMarkup) {
  EXPECT_EQ(BuiltinLogGUI::StripRichText(BuiltinLogGUI::kToggleCaption), "Log信息");
  EXPECT_EQ(BuiltinLogGUI::StripRichText("<color=#ff0000>a < b</color>"), "a < b");
}

TEST(BuiltinLogGUIMail, RefusesWithoutSettingsOrWithAnUnsafeAddressAndNeverLogsThePassword) {
  Log::SetOutput(nullptr);
  const std::string password = "pw-never-in-logs";
  struct Case {
    nlohmann::json mail;
    std::string reciever;
  };
  const Case cases[] = {
      {{{"Sender", "dev@example.com"}, {"SmtpServer", ""}, {"SmtpPassword", password}}, "qa@example.com"},
      {{{"Sender", "dev@example.com"}, {"SmtpServer", "127.0.0.1:9"}, {"SmtpPassword", ""}}, "qa@example.com"},
      {{{"Sender", "dev@example.com"}, {"SmtpServer", "127.0.0.1:9"}, {"SmtpPassword", password}},
       "qa@example.com\r\nBcc: x@example.com"},
      {{{"Sender", "dev@example.com"}, {"SmtpServer", "http://127.0.0.1:9"}, {"SmtpPassword", password}},
       "qa@example.com"},
      // Complete settings, but nothing listens there: the exchange fails.
      {{{"Sender", "dev@example.com"}, {"SmtpServer", "127.0.0.1:9"}, {"SmtpPassword", password}}, "qa@example.com"},
  };
  for (const Case& c : cases) {
    BuildSettings::Instance().LoadFromJson({{"Mail", c.mail}});
    testing::TestEngine engine;
    testing::LogCapture log;
    auto& gui = engine.Get().GetScene().CreateObject("TestManager").AddComponent<BuiltinLogGUI>();
    EXPECT_FALSE(gui.SendErrorEmail(c.reciever, true)) << c.mail.dump();
    EXPECT_GE(log.Find("error mail"), 0) << c.mail.dump();
    EXPECT_LT(log.Find(password), 0) << c.mail.dump();
  }
  BuildSettings::Instance().LoadFromJson(nlohmann::json::object());
  Log::SetOutput(stderr);
}

TEST(BuiltinLogGUIMail, MailCarriesTheTitledSubjectAndTheBody) {
  BuildSettings::Instance().LoadFromJson(
      {{"App", {{"ProductName", "Orbix"}}}, {"Mail", {{"Sender", "dev@example.com"}, {"SmtpServer", "mail.example.com"}}}});
  testing::TestEngine engine;
  auto& gui = engine.Get().GetScene().CreateObject("TestManager").AddComponent<BuiltinLogGUI>();
  EXPECT_EQ(gui.MailServerUrl(), "smtps://mail.example.com");
  std::string mail = gui.BuildErrorMail("qa@example.com", "12/23/2026");
  size_t start = mail.find("Subject: =?UTF-8?B?");
  ASSERT_NE(start, std::string::npos);
  start += 19;
  auto subject = Util::Base64Decode(mail.substr(start, mail.find("?=", start) - start));
  ASSERT_TRUE(subject);
  EXPECT_EQ(std::string(subject->begin(), subject->end()), "[GameLogEmail][Product:Orbix][Time:12/23/2026]");
  EXPECT_NE(mail.find("From: <dev@example.com>\r\nTo: <qa@example.com>\r\n"), std::string::npos);
  EXPECT_TRUE(mail.ends_with("\r\n\r\nErrorLog:\r\n"));
  BuildSettings::Instance().LoadFromJson(nlohmann::json::object());
}

}  // namespace
}  // namespace orbix
