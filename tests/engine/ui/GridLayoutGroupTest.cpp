/*
 * Checks where a grid layout puts its cells and how a size fitter reacts to the number of rows.
 * GridFixture builds a grid object with a given number of child cells. The tests then set the
 * constraint, sizes and padding, run the layout, and read each cell's rectangle in the parent's
 * space. That space has its origin at the centre of the group with y pointing up, so the first row
 * has the highest y values.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ObjectRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace orbix {
namespace {

// Member order matters: the scene needs the registry, the node needs the scene, and the components
// are added to the node.
struct GridFixture {
  ObjectRegistry registry;
  Scene scene{registry};
  SceneObject& node = scene.CreateObject("Grid");
  RectTransform& rect = node.AddComponent<RectTransform>();
  GridLayoutGroup& grid = node.AddComponent<GridLayoutGroup>();
  std::vector<RectTransform*> cells;

  // Cells start at 10 x 10, a size none of the tests ask for, so a cell left alone by the layout
  // shows up in the size check.
  GridFixture(glm::vec2 size, int count) {
    rect.SetSizeDelta(size);
    for (int i = 0; i < count; ++i) {
      auto& cell = scene.CreateObject("Cell" + std::to_string(i), &node).AddComponent<RectTransform>();
      cell.SetSizeDelta({10, 10});
      cells.push_back(&cell);
    }
  }
};

// One row of the table. The number of expected corners also decides how many cells are created.
struct GridCase {
  const char* name;
  GridLayoutGroup::Constraint constraint;
  int constraintCount;
  glm::vec2 groupSize, cellSize, spacing;
  TextAnchor alignment;
  RectOffset padding;
  std::vector<glm::vec2> expectedMins;  // each cell's lower-left corner in the group's space
};

TEST(GridLayoutGroupTest, CellPositionsForFixedRowsAndColumns) {
  using C = GridLayoutGroup::Constraint;
  // First case: x starts at -500 + 10 = -490 and moves on by 400 + 20, while y is 100 - 5 - 100 =
  // -5. Second: two columns take 820, so they start at -410, and the next row is 110 lower. Third:
  // two rows take 300, so centred they span 150 to -150.
  const GridCase cases[] = {
      // One row, as a dialog's button bar with a single cell per button.
      {"fixed row count 1", C::FixedRowCount, 1, {1000, 200}, {400, 100}, {20, 0}, TextAnchor::UpperLeft,
       {10, 0, 5, 0}, {{-490, -5}, {-70, -5}}},
      // Two columns, three cells: the third starts the second row.
      {"fixed column count 2", C::FixedColumnCount, 2, {1000, 400}, {400, 100}, {20, 10}, TextAnchor::UpperCenter,
       {}, {{-410, 100}, {10, 100}, {-410, -10}}},
      // Two rows, two cells: one column, centred both ways.
      {"fixed row count 2", C::FixedRowCount, 2, {700, 400}, {637, 140}, {0, 20}, TextAnchor::MiddleCenter, {},
       {{-318.5f, 10}, {-318.5f, -150}}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    GridFixture f(c.groupSize, static_cast<int>(c.expectedMins.size()));
    f.grid.SetConstraint(c.constraint);
    f.grid.SetConstraintCount(c.constraintCount);
    f.grid.SetCellSize(c.cellSize);
    f.grid.SetSpacing(c.spacing);
    f.grid.SetChildAlignment(c.alignment);
    f.grid.SetPadding(c.padding);
    // The layout is run by hand after all settings are in place, without going through
    // LayoutRebuilder.
    f.grid.SetLayout();
    for (size_t i = 0; i < c.expectedMins.size(); ++i) {
      SCOPED_TRACE(i);
      const UIRect r = f.cells[i]->RectInParent();
      EXPECT_NEAR(r.min.x, c.expectedMins[i].x, 1e-3f);
      EXPECT_NEAR(r.min.y, c.expectedMins[i].y, 1e-3f);
      EXPECT_EQ(r.size, c.cellSize);
    }
  }
}

TEST(GridLayoutGroupTest, InactiveCellsGiveUpTheirPlace) {
  GridFixture f({1000, 400}, 3);
  f.grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  f.grid.SetConstraintCount(2);
  f.grid.SetCellSize({400, 100});
  // With the middle cell inactive, the last one moves up into the second column of the first row:
  // x = -500 + 400 = -100. If the place were kept, it would start the second row at x = -500.
  f.cells[1]->Owner().SetActive(false);
  f.grid.SetLayout();
  EXPECT_NEAR(f.cells[2]->RectInParent().min.x, -100.0f, 1e-3f);
  EXPECT_NEAR(f.cells[2]->RectInParent().min.y, 100.0f, 1e-3f);
}

TEST(GridLayoutGroupTest, ContentSizeFitterGrowsWithTheRows) {
  GridFixture f({300, 10}, 5);
  f.grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  f.grid.SetConstraintCount(2);
  f.grid.SetCellSize({100, 50});
  f.grid.SetSpacing({10, 10});
  f.grid.SetPadding({0, 0, 5, 5});
  // Only the vertical fit is set, so the width of 300 must stay as it is.
  f.node.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  LayoutRebuilder::ForceRebuild(f.node);
  // Five cells in two columns make three rows: 3 * 50 + 2 * 10 of spacing + 10 of padding = 180.
  // The group is centred on its origin, so its bottom edge is at -90.
  EXPECT_FLOAT_EQ(f.rect.Rect().size.y, 10 + 3 * 60 - 10);
  EXPECT_FLOAT_EQ(f.rect.Rect().size.x, 300) << "width left alone";
  // The last cell sits in the third row, 5 above the bottom padding.
  EXPECT_NEAR(f.cells[4]->RectInParent().min.y, -90.0f + 5.0f, 1e-3f);
}

}  // namespace
}  // namespace orbix
