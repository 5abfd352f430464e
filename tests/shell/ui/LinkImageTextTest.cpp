#include "shell/ui/LinkImageText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIManager.h"
#include "shell/platform/DesktopOrbixHelper.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class LinkImageTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopOrbixHelper::Install([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    SceneObject& node = UIControls::CreateNode(engine.Get().UI().LevelNode(0), "Rich", {300.0f, 60.0f});
    text = &node.AddComponent<LinkImageText>();
    text->SetFontSize(20);  // built-in metrics: 9 px per character, 20 px per em space, 24 px lines
    text->SetAlignment(TextAnchor::UpperLeft);
    text->onHrefClick.Subscribe([this](std::string name) { clicked.push_back(std::move(name)); });
  }
  // Local point -> screen point.
  glm::vec2 Screen(glm::vec2 local) const {
    const RectTransform& rt = *text->Owner().GetComponent<RectTransform>();
    return rt.ScreenRect().min + (local - rt.Rect().min) * (rt.ScreenRect().size / rt.Rect().size);
  }
  void Tap(glm::vec2 screen) {
    Input& input = engine.Get().GetInput();
    input.PointerDown(0, screen);
    input.PointerUp(0, screen);
    engine.Run(0.1f);
  }

  testing::TestEngine engine;
  LinkImageText* text = nullptr;
  std::vector<std::string> clicked;
  std::vector<std::string> opened;
};

TEST_F(LinkImageTextTest, ATapRaisesTheLinksNameAndOpensNothing) {
  text->SetText("Get <a href=shop>coins</a> or <a href=video>watch</a>");
  const auto& hrefs = text->HrefInfos();
  ASSERT_EQ(hrefs.size(), 2u);
  EXPECT_EQ(hrefs[0].startIndex, 4);
  EXPECT_EQ(hrefs[0].endIndex, 9);
  ASSERT_EQ(hrefs[1].boxes.size(), 1u);
  const glm::vec2 onWatch = hrefs[1].boxes[0].Center();
  const glm::vec2 onOr = {(hrefs[0].boxes[0].Max().x + hrefs[1].boxes[0].min.x) * 0.5f, onWatch.y};

  Tap(Screen(onWatch));
  Tap(Screen(onOr));
  EXPECT_EQ(clicked, (std::vector<std::string>{"video"}));
  EXPECT_TRUE(opened.empty());
}

TEST_F(LinkImageTextTest, AQuadShowsAPooledImageOverItsCharacter) {
  text->funLoadSprite = [](const std::string& name) { return "ui/" + name; };
  text->SetText("Pay <quad name=coin size=30 width=1.5 /> <a href=buy>Buy</a>");
  EXPECT_EQ(text->ShownCharacters(), "Pay \u2003 Buy");
  ASSERT_EQ(text->HrefInfos().size(), 1u);
  EXPECT_EQ(text->HrefInfos()[0].startIndex, 6) << "the picture takes one character";
  ASSERT_EQ(text->Quads().size(), 1u);
  const auto& quad = text->Quads()[0];
  EXPECT_EQ(quad.index, 4);
  // "Pay " is 36 px, the em space 20 px: the picture is centred on x 46, half a line down.
  const UIRect rect = text->Owner().GetComponent<RectTransform>()->Rect();
  EXPECT_EQ(quad.rect, (UIRect{{rect.min.x + 46.0f - 22.5f, rect.Max().y - 12.0f - 15.0f}, {45.0f, 30.0f}}));

  SceneObject* image = text->Owner().Find("QuadImage[0]");
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->ActiveSelf());
  EXPECT_EQ(image->GetComponent<Image>()->Sprite(), "ui/coin");
  const RectTransform& parent = *text->Owner().GetComponent<RectTransform>();
  const UIRect shown = image->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_EQ(shown.size, quad.rect.size);
  EXPECT_NEAR(shown.min.x, (parent.ScreenRect().min + (quad.rect.min - rect.min)).x, 0.01f);

  // The pool keeps the image: hidden without quads, the same one back for the next.
  const ObjectId id = image->Id();
  text->SetText("no pictures");
  EXPECT_FALSE(image->ActiveSelf());
  text->funLoadSprite = nullptr;
  text->SetText("<quad name=gem size=50% width=1 />");
  EXPECT_EQ(text->Owner().Find("QuadImage[0]")->Id(), id);
  EXPECT_TRUE(image->ActiveSelf());
  EXPECT_EQ(image->GetComponent<Image>()->Sprite(), "gem");
  EXPECT_EQ(text->Quads()[0].size, glm::vec2(10.0f, 10.0f)) << "50% of a 20 px font";
  EXPECT_EQ(text->Owner().Find("QuadImage[1]"), nullptr);
}

}  // namespace
}  // namespace orbix
