// The result-table routines: columns filling the client width, rows appended
// from TAB-terminated text, and numbers written with ".".
#include "app/GridRoutines.h"

#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/Grids.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TStringGrid> Grid(int cols, int width) {
    auto grid = std::make_unique<TStringGrid>(nullptr);
    grid->SetColCount(cols);
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    grid->SetDefaultColWidth(20);
    grid->SetBounds(0, 0, width, 100);
    return grid;
}

TEST(GridRoutines, FitFillsTheClientWidthExactly) {
    for (int width : {300, 301, 457}) {
        auto grid = Grid(5, width);
        grid->SetColWidths(0, 17);
        FitGridColumns(grid.get());
        int sum = 0;
        for (int c = 0; c < grid->ColCount(); ++c)
            sum += grid->ColWidths(c) + (c + 1 < grid->ColCount() ? grid->GridLineWidth() : 0);
        EXPECT_EQ(sum, grid->ClientWidth()) << width;
        EXPECT_EQ(grid->ColWidths(0), 17);
        const int w = (grid->ClientWidth() - 17) / 4;
        EXPECT_EQ(grid->ColWidths(1), w - 1);
        EXPECT_EQ(grid->ColWidths(3), w - 1);
    }
}

TEST(GridRoutines, FitNeverGivesNegativeWidthsToANarrowGrid) {
    // Narrower than the default widths the columns still share the table...
    auto grid = Grid(8, 60);
    FitGridColumns(grid.get());
    int sum = 0;
    for (int c = 0; c < grid->ColCount(); ++c) {
        EXPECT_GE(grid->ColWidths(c), 1) << c;
        sum += grid->ColWidths(c) + (c + 1 < grid->ColCount() ? grid->GridLineWidth() : 0);
    }
    EXPECT_EQ(sum, grid->ClientWidth());
    // ...until a share would be under a pixel: then they keep their default width.
    auto narrow = Grid(8, 30);
    FitGridColumns(narrow.get());
    for (int c = 0; c < narrow->ColCount(); ++c) EXPECT_EQ(narrow->ColWidths(c), 20) << c;
}

TEST(GridRoutines, AppendFillsRowOneThenGrows) {
    auto grid = Grid(3, 300);
    AppendGridRow(grid.get(), "\t1\t2.5\t");
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(0, 1), "");
    EXPECT_EQ(grid->Cells(1, 1), "1");
    EXPECT_EQ(grid->Cells(2, 1), "2.5");
    AppendGridRow(grid.get(), "a\tb");
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(0, 2), "a");
    EXPECT_EQ(grid->Cells(1, 2), "");
    // More cells than columns: the extra ones are dropped, not written outside.
    AppendGridRow(grid.get(), "\t1\t2\t3\t4\t");
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(2, 3), "2");
}

TEST(GridRoutines, FormatFloatPointWritesAPointWhateverTheSeparator) {
    const char saved = FormatSettings.DecimalSeparator;
    for (char sep : {'.', ','}) {
        FormatSettings.DecimalSeparator = sep;
        EXPECT_EQ(FormatFloatPoint(1234.5), "1234.5");
        EXPECT_EQ(FormatFloatPoint(0.1), "0.1");
        EXPECT_EQ(FormatFloatPoint(-20), "-20");
    }
    FormatSettings.DecimalSeparator = saved;
}

}  // namespace
