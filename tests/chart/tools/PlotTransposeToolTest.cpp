// The grid transpose tool: X and Z swapped on every point, twice giving the
// first arrangement back; an inactive tool and a freed series.
#include "chart/tools/PlotTransposeTool.h"

#include "chart/engine/Chart.h"
#include "chart/series/DizOzadu.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives one tool over a single five-point grid series, each step starting from the state the
// previous one left, so the order of the calls matters.
TEST(GridTransposeTool, SwapsXAndZAndBack) {
    std::unique_ptr<TComponent> owner(new TComponent(nullptr));
    auto* grid = new TCustom3DGridSeries(owner.get());
    const double points[][3] = {{1, 10, 5}, {2, 20, 5}, {1, 30, 6}, {2, 40, 6}, {3, 50, 7}};
    for (const auto& p : points) grid->AddXYZ(p[0], p[1], p[2]);
    TGridTransposeTool tool(nullptr);
    tool.SetSeries(grid);
    tool.Transpose();
    ASSERT_EQ(grid->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        // Points are compared at the index they were added at, so the swap must not reorder them:
        // point 4 goes from (3, 50, 7) to (7, 50, 3).
        EXPECT_EQ(grid->XValues()->Value(i), points[i][2]) << i;
        EXPECT_EQ(grid->YValues()->Value(i), points[i][1]) << i;
        EXPECT_EQ(grid->ZValues()->Value(i), points[i][0]) << i;
    }
    tool.Transpose();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(grid->XValues()->Value(i), points[i][0]) << i;
        EXPECT_EQ(grid->ZValues()->Value(i), points[i][2]) << i;
    }
    tool.SetActive(false);
    tool.Transpose();
    // Still 3; a swap would have put 7 here.
    EXPECT_EQ(grid->XValues()->Value(4), 3);
    // Active again, so the last Transpose meets the missing series and not the inactive state.
    tool.SetActive(true);
    delete grid;
    EXPECT_EQ(tool.Series(), nullptr);
    tool.Transpose();
    EXPECT_EQ(tool.Description(), "3D Grid Transpose");
    EXPECT_EQ(tool.GetEditorClass(), "TGridTransposeToolEdit");
}

}  // namespace
