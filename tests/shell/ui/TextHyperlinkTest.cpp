#include "shell/ui/TextHyperlink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIControls.h"
#include "shell/platform/DesktopOrbixHelper.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

TEST(TextHyperlinkParseTest, KeepsLabelsAndCountsVisibleCharacters) {
  struct Link {
    int start, end;
    std::string name;
    bool operator==(const Link&) const = default;
  };
  struct Row {
    const char* raw;
    bool rich;
    const char* shown;
    const char* plain;
    std::vector<Link> links;
  };
  const Row rows[] = {
      {"Read <a href=https://a.example/terms>Terms</a> and <a href=https://a.example/privacy>Privacy</a>.", true,
       "Read Terms and Privacy.", "Read Terms and Privacy.",
       {{5, 10, "https://a.example/terms"}, {15, 22, "https://a.example/privacy"}}},
      {"<color=#ff0>Hi</color> <a href=x><color=red>Go</color></a>!", true, "<color=#ff0>Hi</color> <color=red>Go</color>!",
       "Hi Go!", {{3, 5, "x"}}},
      {"阅读<a href=https://a.example/隐私>隐私政策</a>。", true, "阅读隐私政策。", "阅读隐私政策。",
       {{2, 6, "https://a.example/隐私"}}},
      {"<a href=u>one\ntwo</a>", true, "one\ntwo", "one\ntwo", {{0, 7, "u"}}},
      {"<a href=a>x</a><a href=b>y</a>", true, "xy", "xy", {{0, 1, "a"}, {1, 2, "b"}}},
      {"\xff<a href=u>x</a><a href=v></a>", true, "\xffx", "\xffx", {{1, 2, "u"}, {2, 2, "v"}}},
      {"<a href=a b>x</a>", true, "<a href=a b>x</a>", "<a href=a b>x</a>", {}},
      {"<color=red>a</color><a href=u>b</a>", false, "<color=red>a</color>b", "<color=red>a</color>b", {{20, 21, "u"}}},
  };
  for (const Row& row : rows) {
    std::vector<TextHyperlink::ParsedLink> parsed;
    std::string plain;
    EXPECT_EQ(TextHyperlink::ParseLinks(row.raw, row.rich, parsed, plain), row.shown) << row.raw;
    EXPECT_EQ(plain, row.plain) << row.raw;
    std::vector<Link> links;
    for (const auto& p : parsed) links.push_back({p.start, p.end, p.name});
    EXPECT_EQ(links, row.links) << row.raw;
  }
}

class TextHyperlinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopOrbixHelper::Install([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }

  TextHyperlink& Create(glm::vec2 size) {
    SceneObject& node = UIControls::CreateNode(engine.Get().UI().LevelNode(0), "Links", size);
    auto& link = node.AddComponent<TextHyperlink>();
    link.SetFontSize(20);  // built-in metrics: 9 px per character, 24 px lines
    link.SetAlignment(TextAnchor::UpperLeft);
    return link;
  }
  // A point given from the text rect's upper-left corner, down is positive.
  glm::vec2 Screen(const TextHyperlink& link, float x, float down) const {
    const RectTransform& rt = *link.Owner().GetComponent<RectTransform>();
    const UIRect screen = rt.ScreenRect();
    const glm::vec2 scale = screen.size / rt.Rect().size;
    return {screen.min.x + x * scale.x, screen.Max().y - down * scale.y};
  }
  void Tap(glm::vec2 screen) {
    Input& input = engine.Get().GetInput();
    input.PointerDown(0, screen);
    input.PointerUp(0, screen);
    engine.Run(0.1f);
  }

  testing::TestEngine engine;
  std::vector<std::string> opened;
};

TEST_F(TextHyperlinkTest, ALinkWrappingOverTwoLinesHasOneBoxPerLine) {
  TextHyperlink& link = Create({140.0f, 100.0f});
  link.SetText("Go to <a href=https://a.example/help>the help centre</a> now");
  const UIRect rect = link.Owner().GetComponent<RectTransform>()->Rect();
  ASSERT_EQ(link.Links().size(), 1u);
  const auto& info = link.Links()[0];
  EXPECT_EQ(info.StartIndex, 6);
  EXPECT_EQ(info.EndIndex, 21);
  EXPECT_EQ(info.Name, "https://a.example/help");
  // "Go to the help" | "centre now": the label starts after "Go to " on the first line.
  const float top = rect.Max().y;
  ASSERT_EQ(info.BoxList.size(), 2u);
  EXPECT_EQ(info.BoxList[0], (UIRect{{rect.min.x + 54.0f, top - 24.0f}, {72.0f, 24.0f}}));
  EXPECT_EQ(info.BoxList[1], (UIRect{{rect.min.x, top - 48.0f}, {54.0f, 24.0f}}));

  // Boxes follow a resize: on one line the label is one box.
  link.Owner().GetComponent<RectTransform>()->SetSizeDelta({400.0f, 100.0f});
  EXPECT_EQ(link.Links()[0].BoxList.size(), 1u);
}

TEST_F(TextHyperlinkTest, ATapOpensOnlyTheLinkUnderIt) {
  TextHyperlink& link = Create({300.0f, 60.0f});
  // "One   Two Bad x": One 0-27, spaces 27-54, Two 54-81, Bad 90-117, x 126-135.
  link.SetText("<a href=https://a.example/one>One</a>   <a href=https://a.example/two>Two</a> "
               "<a href=javascript:alert(1)>Bad</a> x");
  struct Row {
    float x;
    std::vector<std::string> opened;
  };
  const Row rows[] = {
      {13.0f, {"https://a.example/one"}},
      {67.0f, {"https://a.example/two"}},
      {40.0f, {}},   // between the two links
      {103.0f, {}},  // a link the desktop refuses to open
      {130.0f, {}},  // plain text
  };
  for (const Row& row : rows) {
    opened.clear();
    Tap(Screen(link, row.x, 12.0f));
    EXPECT_EQ(opened, row.opened) << "tap at x " << row.x;
  }
  opened.clear();
  Tap(Screen(link, 13.0f, 40.0f));
  EXPECT_TRUE(opened.empty()) << "below the line, still inside the widget";
}

TEST_F(TextHyperlinkTest, TestBoundsShowEachBoxAsAnImage) {
  TextHyperlink& link = Create({140.0f, 100.0f});
  link.SetText("Go to <a href=u>the help centre</a> and <a href=v>more</a>");
  link.SetShowTestBound(true);
  const auto& links = link.Links();
  std::vector<UIRect> boxes;
  for (const auto& l : links) boxes.insert(boxes.end(), l.BoxList.begin(), l.BoxList.end());
  ASSERT_EQ(boxes.size(), 3u);
  const RectTransform& parent = *link.Owner().GetComponent<RectTransform>();
  for (size_t i = 0; i < boxes.size(); ++i) {
    SceneObject* box = link.Owner().Find("GOBoundBox[" + std::to_string(i) + "]");
    ASSERT_NE(box, nullptr) << i;
    ASSERT_NE(box->GetComponent<Image>(), nullptr);
    const UIRect shown = box->GetComponent<RectTransform>()->ScreenRect();
    const glm::vec2 expected = parent.ScreenRect().min + (boxes[i].min - parent.Rect().min);
    EXPECT_NEAR(shown.min.x, expected.x, 0.01f) << i;
    EXPECT_NEAR(shown.min.y, expected.y, 0.01f) << i;
    EXPECT_EQ(shown.size, boxes[i].size) << i;
  }
  link.SetShowTestBound(false);
  engine.Run(0.02f);
  EXPECT_EQ(link.Owner().Find("GOBoundBox[0]"), nullptr);
}

}  // namespace
}  // namespace orbix
