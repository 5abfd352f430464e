// Labels of the white pop-ups: every text that sits on a white dialog body or row is dark,
// every title on a coloured button stays white. Checked on the built templates, so a new
// label made with the plain text helper shows up here as white on white.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ads/services/PanelPopGDPR.h"
#include "ads/services/PanelPopPersonalize.h"
#include "core/ui/PanelPopGameComplete.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIManager.h"
#include "progression/debug/PanelPopUpgrade.h"
#include "progression/economy/PanelPopDailySginin.h"
#include "shell/ui/BtnCommon.h"
#include "shell/ui/PanelPopAbout.h"
#include "shell/ui/PanelPopCommon.h"
#include "shell/ui/PanelPopFeedback.h"
#include "shell/ui/PanelPopNotification.h"
#include "shell/ui/PanelPopRate.h"
#include "shell/ui/PanelPopSetting.h"
#include "shell/ui/TextBase.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

// The sprites drawn white or near white.
const std::set<std::string> kWhiteBacks{"pop_bg", "cell_setting"};

// The sprite of the closest picture behind a node, skipping its own (a text that takes taps
// carries a transparent image) and images without a sprite.
std::string BackdropOf(const SceneObject& node) {
  for (const SceneObject* up = node.Parent(); up; up = up->Parent())
    if (const auto* image = up->GetComponent<Image>(); image && !image->Sprite().empty()) return image->Sprite();
  return {};
}

// Some rows tint their labels their own dark colour; what matters is that none is light.
float Luma(glm::vec4 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

bool OnButton(const SceneObject& node) {
  for (const SceneObject* up = node.Parent(); up; up = up->Parent())
    if (up->GetComponent<BtnCommon>()) return true;
  return false;
}

TEST(DialogTextTest, BodyLabelsAreDarkAndButtonTitlesWhite) {
  struct Row {
    const char* panel;
    std::function<void(SceneObject&)> build;
    std::vector<std::string> bodyLabels;  // must be among the labels found on white
    bool hasButtons = true;
  };
  const Row rows[] = {
      {"GDPR", PanelPopGDPR::BuildTemplate, {"TextTitle", "TextContent"}},
      {"Personalize", PanelPopPersonalize::BuildTemplate, {"TextContent", "TextAllow"}},
      {"Setting", PanelPopSetting::BuildTemplate, {"TextGame", "TextVersion", "TextTitle"}},
      {"Rate", PanelPopRate::BuildTemplate, {"TextTitle", "TxtContent"}},
      {"Notification", PanelPopNotification::BuildTemplate, {"TextContent", "TextCoin"}},
      {"Common", PanelPopCommon::BuildTemplate, {"TextContent"}},
      {"Upgrade", PanelPopUpgrade::BuildTemplate, {"TextContent"}},
      {"About", PanelPopAbout::BuildTemplate, {"TextContent", "TextTerm", "TextPrivacy"}, false},
      {"Feedback", PanelPopFeedback::BuildTemplate, {"TextMessage", "TextTitle"}},
      {"GameComplete", PanelPopGameComplete::BuildTemplate, {}},
      {"DailySginin", PanelPopDailySginin::BuildTemplate, {}},
  };
  testing::TestEngine env;
  for (const Row& row : rows) {
    SceneObject& root = UIControls::CreateNode(env.Get().UI().LevelNode(0), row.panel);
    row.build(root);
    std::vector<TextBase*> texts;
    root.GetComponentsInChildren(texts);
    std::set<std::string> onWhite;
    int buttons = 0;
    for (const TextBase* text : texts) {
      const SceneObject& node = text->Owner();
      if (OnButton(node)) {
        ++buttons;
        EXPECT_EQ(text->Color(), glm::vec4(1.0f)) << row.panel << ": " << node.Path();
      } else if (kWhiteBacks.count(BackdropOf(node))) {
        onWhite.insert(node.Name());
        EXPECT_LT(Luma(text->Color()), 0.5f) << row.panel << ": " << node.Path();
      }
    }
    EXPECT_FALSE(onWhite.empty()) << row.panel << ": no label on the white body";
    for (const std::string& name : row.bodyLabels) EXPECT_TRUE(onWhite.count(name)) << row.panel << ": " << name;
    EXPECT_EQ(buttons > 0, row.hasButtons) << row.panel;
  }
}

}  // namespace
}  // namespace orbix
