#include "shell/ui/PanelPopFeedback.h"

#include <gtest/gtest.h>

#include <mutex>

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIManager.h"
#include "progression/text/LanguageService.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/Util.h"
#include "shell/ui/CellFeedback.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/ToastManager.h"
#include "shell/ui/UIExtension.h"
#include "shell/ui/UILevel.h"
#include "support/TestEngine.h"
#include "tests/shell/net/LocalHttpServer.h"

namespace orbix {
namespace {

constexpr std::string_view kRoot = "PanelPopFeedback/PanelBase/ImgBaseUI/ImgPopBg/";

class PanelPopFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetOutput(nullptr);
    auto& texts = LanguageService::Instance().textDic;
    texts["toast_feedback_success"] = "Thanks";
    texts["toast_feedback_fail"] = "Failed";
    texts["feedback_message_subtitle"] = "Pick one";
    texts["feedback_message_email"] = "Need an e-mail";
    server.server.Post("/api/v2/feedbackinsert", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard guard(lock);
      bodies.push_back(req.body);
      res.set_content(answer, "application/json");
    });
    server.Start();
    SetEndpoint(server.Url("/api/v2/feedbackinsert"));
  }
  void TearDown() override {
    server.Stop();
    NetworkUtil::Shutdown();
    BuildSettings::Instance().LoadFromJson(nlohmann::json::object());
    Log::SetOutput(stderr);
  }
  static void SetEndpoint(const std::string& url) {
    BuildSettings::Instance().LoadFromJson({{"Url", {{"Feedback", url}}}, {"Secrets", {{"MD5_Key", "SALT"}}}});
  }

  PanelPopFeedback& Open() {
    PanelPopFeedback* panel = env.Get().UI().OpenPanel<PanelPopFeedback>(UILevel_PopUI);
    EXPECT_NE(panel, nullptr);
    env.Run(0.4f);  // the show animation
    return *panel;
  }
  void Click(std::string_view path) {
    ASSERT_TRUE(env.Get().UI().ClickPath(std::string(kRoot) + std::string(path)).Ok()) << path;
  }
  std::string ToastText() {
    SceneObject* widget = ToastManager::Instance().ImgToast();
    if (!widget || !widget->ActiveSelf()) return {};
    auto* text = UIExtension::FindElement<TextBase>(*widget, "ImgToastBg/TextContent");
    return text ? text->GetText() : std::string();
  }
  // Runs frames until a toast shows (the answer has come back), at most five seconds.
  std::string WaitForToast() {
    for (int i = 0; i < 500; ++i) {
      std::string text = ToastText();
      if (!text.empty()) return text;
      env.Get().Step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }
  size_t Sent() {
    std::lock_guard guard(lock);
    return bodies.size();
  }

  testing::TestEngine env;
  testing::LocalHttpServer server;
  std::mutex lock;
  std::vector<std::string> bodies;
  std::string answer = R"({"ret":200,"msg":"ok"})";
};

TEST_F(PanelPopFeedbackTest, SubmitWithoutAReasonShakesTheSubtitleInTheErrorColour) {
  PanelPopFeedback& panel = Open();
  EXPECT_EQ(panel.CellFeedbackList.size(), std::size(PanelPopFeedback::kReasons));
  Click("BtnSubmit");
  EXPECT_TRUE(panel.TextMessage->Owner().ActiveSelf());
  EXPECT_EQ(panel.TextMessage->GetText(), "Pick one");
  EXPECT_EQ(panel.TextMessage->Color(), panel.errorColor);
  glm::vec3 rest = panel.TextMessage->Owner().LocalPosition();
  env.Run(0.3f);
  EXPECT_NE(panel.TextMessage->Owner().LocalPosition(), rest) << "the line shakes";
  EXPECT_EQ(panel.SentCount(), 0);

  // Ticking a row takes the message away.
  Click("LayoutCellFeedback/CellFeedback1/ToggleCheck");
  EXPECT_FALSE(panel.TextMessage->Owner().ActiveSelf());
}

TEST_F(PanelPopFeedbackTest, ATextNeedsAValidEmail) {
  PanelPopFeedback& panel = Open();
  Click("LayoutCellFeedback/CellFeedback0/ToggleCheck");
  panel.InputContent->SetTextFromInput("Too hard at level 40");
  EXPECT_EQ(panel.TextContentBg->GetText(), "Too hard at level 40") << "the mirror follows the input";
  for (const char* email : {"", "no-at-sign", "a@b.abcdef"}) {
    panel.InputEmail->SetTextFromInput(email);
    Click("BtnSubmit");
    EXPECT_EQ(panel.TextMessage->GetText(), "Need an e-mail") << email;
    EXPECT_EQ(panel.TextMessage->Color(), panel.errorColor);
  }
  EXPECT_EQ(panel.SentCount(), 0);
  Click("BtnClear");
  EXPECT_EQ(panel.InputEmail->GetText(), "");
  EXPECT_EQ(panel.EmailStr(), "");
}

TEST_F(PanelPopFeedbackTest, SendsTheSignedDocumentOfTheTickedRows) {
  Open();
  Click("LayoutCellFeedback/CellFeedback2/ToggleCheck");
  Click("LayoutCellFeedback/CellFeedback0/ToggleCheck");
  Click("BtnSubmit");
  EXPECT_EQ(WaitForToast(), "Thanks");
  ASSERT_EQ(Sent(), 1u);
  auto document = nlohmann::json::parse(bodies[0]);
  EXPECT_EQ(document["option"][0]["answer"], (nlohmann::json{PanelPopFeedback::kReasons[0], PanelPopFeedback::kReasons[2]}))
      << "row order, not tick order";
  EXPECT_EQ(document["content"][0]["answer"], nlohmann::json::array({""}));
  EXPECT_EQ(document["email"], "");
  EXPECT_EQ(document["signature"], Util::CalculateMD5Hash(std::to_string(document["time"].get<int64_t>()) + "SALT"));
  env.Run(0.5f);
  EXPECT_FALSE(env.Get().UI().IsOpen<PanelPopFeedback>());
}

TEST_F(PanelPopFeedbackTest, AnyOtherAnswerKeepsThePanelAndItsInputs) {
  struct Case {
    std::string answer;
    bool serverUp;
  };
  const Case cases[] = {{R"({"ret":500,"msg":"no"})", true}, {"", false}};
  for (const Case& c : cases) {
    answer = c.answer;
    if (!c.serverUp) SetEndpoint("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/api/v2/feedbackinsert");
    PanelPopFeedback& panel = Open();
    Click("LayoutCellFeedback/CellFeedback3/ToggleCheck");
    panel.InputContent->SetTextFromInput("crash on start");
    panel.InputEmail->SetTextFromInput("  player@example.com ");
    Click("BtnSubmit");
    EXPECT_EQ(WaitForToast(), "Failed") << c.answer;
    env.Run(0.5f);
    EXPECT_TRUE(env.Get().UI().IsOpen<PanelPopFeedback>());
    EXPECT_EQ(panel.InputContent->GetText(), "crash on start");
    EXPECT_EQ(panel.EmailStr(), "  player@example.com ");
    panel.CloseSelf();
    env.Run(2.5f);  // the toast fades
  }
}

}  // namespace
}  // namespace orbix
