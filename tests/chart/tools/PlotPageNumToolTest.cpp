// The page-number tool: its pattern filled with the page and the page count
// (integer conversions with their index, flag, width and precision, and "%%";
// any other conversion a chart file holds stays as written), the stored
// pattern and the unit's class reference.
#include "chart/tools/PlotPageNumTool.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PageNumTool, ThePatternTakesOnlyTwoNumbers) {
    struct Case {
        const char* pattern;
        const char* text;
    };
    // A conversion left as written uses up no number: in "%s %d" the %d still gets the page, 2. An
    // index also moves the place for what follows, so in "%1:d-%0:d-%d" the last %d comes after
    // index 0 and gives 5. Index 2 is out of range with two numbers, so it stays as text, as does
    // a third plain %d.
    for (const Case& c : {Case{"Page %d of %d", "Page 2 of 5"}, Case{"Page %2d of %-3d|", "Page  2 of 5  |"},
                          Case{"%.3d/%x", "002/5"}, Case{"%u|%u", "2|5"}, Case{"%1:d-%0:d-%d", "5-2-5"}, Case{"%D %I", "2 5"},
                          Case{"%d%%", "2%"}, Case{"%s %n %f %p %3s", "%s %n %f %p %3s"}, Case{"%4d %s", "   2 %s"},
                          Case{"%s %d", "%s 2"}, Case{"%*d %2:d %-x", "%*d %2:d 2"}, Case{"%d %d %d", "2 5 %d"},
                          Case{"100%", "100%"}, Case{"%-", "%-"}, Case{"", ""}, Case{"%", "%"}})
        EXPECT_EQ(FormatPageNumber(c.pattern, 2, 5).str(), c.text) << c.pattern;
}

TEST(PageNumTool, ShowsTheChartsPageAndStoresOnlyAChangedPattern) {
    // Owns the chart, the tool and the series, and frees them when the test ends.
    std::unique_ptr<TComponent> owner(new TComponent(nullptr));
    auto* chart = new TCustomAxisPanel(owner.get());
    auto* tool = new TPageNumTool(owner.get());
    chart->Tools()->Add(tool);
    EXPECT_EQ(tool->Format(), "Page %d of %d");
    EXPECT_EQ(tool->Format(), PlotMsg_PageOfPages);
    EXPECT_FALSE(tool->IsFormatStored());
    auto* series = new TChartSeries(owner.get());
    chart->AddSeries(series);
    for (int i = 0; i < 10; ++i) series->AddXY(i, i);
    // Ten points at two per page make the five pages expected in the text.
    chart->SetMaxPointsPerPage(2);
    chart->SetPage(2);
    EXPECT_EQ(tool->GetText(), "Page 2 of 5");
    tool->SetFormat("Page %2d of %-3d|");
    EXPECT_EQ(tool->GetText().str(), "Page  2 of 5  |");
    // Neither conversion takes an integer, so the text comes out equal to the pattern, though the
    // chart still has a page and a count.
    tool->SetFormat("%s%n");
    EXPECT_TRUE(tool->IsFormatStored());
    EXPECT_EQ(tool->GetText(), "%s%n");
    EXPECT_EQ(tool->Description(), "Page Number");
}

TEST(PageNumTool, TheUnitSetsTheClassReference) {
    PlotPageNumToolInitialization();
    EXPECT_EQ(PlotPageNumToolClass, TPageNumTool::StaticClass());
    EXPECT_GE(PlotToolTypes->IndexOf(TPageNumTool::StaticClass()), 0);
    // Undoes both effects of the initialization, the class reference and the entry in the tool
    // list. Code run later in the same process finds the class unregistered until the
    // initialization is called again.
    PlotPageNumToolFinalization();
    EXPECT_EQ(PlotPageNumToolClass, nullptr);
    EXPECT_EQ(PlotToolTypes->IndexOf(TPageNumTool::StaticClass()), -1);
}

}  // namespace
