#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIManager.h"
#include "shell/ui/UIExtension.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

// A 440 x 500 viewport over a grid of 100 x 100 cells with 10 spacing and 10 + 10 padding:
// (440 - 20 + 10) / 110 = 3.9, so 3 columns.
class UIExtensionScrollTest : public ::testing::Test {
 protected:
  ScrollRect& Grid(int items, glm::vec2 viewSize = {440.0f, 500.0f}) {
    ScrollRect& scroll = UIControls::CreateScrollView(env.Get().UI().Root(), "Scroll", viewSize);
    RectTransform& content = *scroll.Content();
    GridLayoutGroup& grid = content.Owner().AddComponent<GridLayoutGroup>();
    grid.SetCellSize({100.0f, 100.0f});
    grid.SetSpacing({10.0f, 10.0f});
    grid.SetPadding({10.0f, 10.0f, 0.0f, 0.0f});
    const int columns = UIExtension::ColumnInRow(grid, *scroll.Viewport());
    const int rows = columns > 0 ? (items + columns - 1) / columns : items;
    content.SetSizeDelta({content.SizeDelta().x, rows * 110.0f - 10.0f});
    return scroll;
  }
  testing::TestEngine env;
};

TEST_F(UIExtensionScrollTest, ScrollsToTheItemsRowAndNeverPastTheEnd) {
  ScrollRect& scroll = Grid(30);  // 10 rows, 1090 high: at most 590 of scroll
  EXPECT_EQ(UIExtension::ColumnInRow(*scroll.Content()->Owner().GetComponent<GridLayoutGroup>(), *scroll.Viewport()), 3);
  UIExtension::ScrollGridToItem(scroll, 7, 0.0f);  // row 7 div 3 = 2
  EXPECT_FLOAT_EQ(scroll.Content()->AnchoredPosition().y, 220.0f);
  UIExtension::ScrollGridToItem(scroll, 29, 0.5f);
  env.Run(0.25f);
  const float halfway = scroll.Content()->AnchoredPosition().y;
  EXPECT_GT(halfway, 220.0f);
  EXPECT_LT(halfway, 590.0f);
  env.Run(0.5f);
  EXPECT_FLOAT_EQ(scroll.Content()->AnchoredPosition().y, 590.0f) << "row 9 would be 990: clamped";
}

TEST_F(UIExtensionScrollTest, ContentThatFitsOrNoColumnDoesNotMove) {
  ScrollRect& fits = Grid(6);  // 2 rows, 210 high in a 500 viewport
  UIExtension::ScrollGridToItem(fits, 5, 0.0f);
  EXPECT_FLOAT_EQ(fits.Content()->AnchoredPosition().y, 0.0f);

  ScrollRect& narrow = Grid(30, {60.0f, 300.0f});  // not even one cell wide
  narrow.Content()->SetSizeDelta({narrow.Content()->SizeDelta().x, 3000.0f});
  UIExtension::ScrollGridToItem(narrow, 5, 0.0f);
  EXPECT_FLOAT_EQ(narrow.Content()->AnchoredPosition().y, 0.0f);
}

TEST_F(UIExtensionScrollTest, DisableCountDownReenablesTheFirstButton) {
  SceneObject& row = UIControls::CreateNode(env.Get().UI().Root(), "Row");
  Button& button = UIControls::CreateButton(row, "Btn");
  UIExtension::DisableCountDown(row, 1.0f);
  EXPECT_FALSE(button.IsInteractable());
  env.Run(0.9f);
  EXPECT_FALSE(button.IsInteractable());
  env.Run(0.2f);
  EXPECT_TRUE(button.IsInteractable());
}

}  // namespace
}  // namespace orbix
