// The chart's legend drawn onto a bitmap: which items it lists, the rows and
// columns that fit, the box's place and the room the chart gives it, the two
// text columns, clicks on items and the check boxes that switch series.
#include "chart/engine/Chart.h"

#include "chart/engine/PlotConst.h"
#include "tests/support/ChartBitmap.h"

#include "support/ComponentText.h"

#include <gtest/gtest.h>

namespace {

TChartSeries* AddSeries(TChart* chart, const AnsiString& title, int points) {
    auto* s = new TChartSeries(nullptr);
    s->SetTitle(title);
    chart->AddSeries(s);
    for (int t = 0; t < points; ++t) s->Add(t + 1, "p" + IntToStr(t));
    return s;
}

TEST(ChartLegend, StyleFollowsTheActiveSeries) {
    TChart chart(nullptr);
    TChartLegend* legend = chart.Legend();
    TChartSeries* a = AddSeries(&chart, "A", 3);
    legend->CalcLegendStyle();
    EXPECT_EQ(legend->InternalLegendStyle, lsValues);
    TChartSeries* b = AddSeries(&chart, "B", 3);
    legend->CalcLegendStyle();
    EXPECT_EQ(legend->InternalLegendStyle, lsSeries);
    b->SetActive(false);
    legend->SetCheckBoxes(true);
    legend->CalcLegendStyle();
    EXPECT_EQ(legend->InternalLegendStyle, lsSeries) << "check boxes always list the series";
    legend->SetLegendStyle(lsLastValues);
    EXPECT_EQ(legend->InternalLegendStyle, lsLastValues);
    EXPECT_TRUE(legend->ShouldDraw());
    a->SetActive(false);
    legend->SetCheckBoxes(false);
    EXPECT_FALSE(legend->ShouldDraw()) << "no active series, no check boxes";
}

TEST(ChartLegend, NegativeFirstValueRaises) {
    TChart chart(nullptr);
    EXPECT_THROW(chart.Legend()->SetFirstValue(-1), LegendException);
    try {
        chart.Legend()->SetFirstValue(-1);
    } catch (const LegendException& e) {
        EXPECT_EQ(AnsiString(e.Message), PlotMsg_LegendFirstValue);
    }
    EXPECT_EQ(chart.Legend()->FirstValue(), 0);
}

TEST(ChartLegend, VerticalLegendOfSeriesBesideTheChart) {
    ChartOnBitmap f;
    TChart* chart = f.chart.get();
    AddSeries(chart, "Hot", 2);
    AddSeries(chart, "Cold", 2);
    TChartLegend* legend = chart->Legend();
    chart->DrawTitlesAndLegend(true);

    ASSERT_EQ(legend->InternalLegendStyle, lsSeries);
    EXPECT_EQ(legend->TotalItems, 2);
    EXPECT_EQ(legend->NumRows, 2);
    EXPECT_EQ(legend->LastValue, 1);
    const int h = legend->CalcItemHeight();
    const TRect box = legend->ShapeBounds;
    // TopPos 10 % down the bounds; two rows and two pixels high.
    EXPECT_EQ(box.Top, 30);
    EXPECT_EQ(box.Bottom, box.Top + 2 * h + 2);
    // Right: the chart's right edge less the shadow (3) and the frame (1) and 1.
    EXPECT_EQ(box.Right, 390 - 3 - 1 - 1);
    // The chart gives way: its right edge at the box' left less 3 % of the
    // chart's width (as it was before the legend).
    EXPECT_EQ(chart->ChartRect.Right, box.Left - 3 * 380 / 100);
    // The item texts, in list order, one row each.
    EXPECT_EQ(legend->Items()[0]->Text(), "Hot");
    EXPECT_EQ(legend->Items()[1]->Text(), "Cold");
    EXPECT_EQ(legend->Items()[1]->Top - legend->Items()[0]->Top, h);
    // The box is drawn: frame at its corner, white inside, its shadow right.
    EXPECT_EQ(f.Pixel(box.Left, box.Top), clBlack);
    EXPECT_NE(f.Pixel(box.Right + 1, box.Top + 10), clWhite);
    EXPECT_EQ(f.Pixel(box.Left + 2, box.Bottom - 2), clWhite);
}

TEST(ChartLegend, TitleFillingTheHeightLeavesNoItems) {
    ChartOnBitmap f;
    TChart* chart = f.chart.get();
    AddSeries(chart, "A", 5);
    TChartLegend* legend = chart->Legend();
    for (int t = 0; t < 40; ++t) legend->Title()->Text()->Add("line");
    chart->DrawTitlesAndLegend(true);
    EXPECT_EQ(legend->NumRows, 0);
    EXPECT_LT(legend->LastValue, legend->FirstValue());
    EXPECT_EQ(chart->ChartRect, TRect(10, 10, 390, 290));
    EXPECT_EQ(CountNotColor(f.Canvas(), TRect(0, 0, 400, 300), clWhite), 0);
}

TEST(ChartLegend, HorizontalLegendRowsAndColumns) {
    ChartOnBitmap f;
    TChart* chart = f.chart.get();
    AddSeries(chart, "Values", 25);
    TChartLegend* legend = chart->Legend();
    legend->SetAlignment(laBottom);
    chart->DrawTitlesAndLegend(true);
    // Size the chart so that exactly four items fit side by side.
    const int space = f.TextWidth(legend->Font(), " ");
    const int textWidth = 2 * space - 1 + legend->ColumnWidths[0] + legend->ColumnWidths[1];
    const int itemWidth = legend->Symbol()->CalcWidth(textWidth) + textWidth + 8;
    const int chartWidth = 4 * itemWidth + 2 + 8 + itemWidth / 2;
    for (auto [maxRows, rows, last] : {std::tuple{10, 7, 24}, std::tuple{5, 5, 19}}) {
        legend->SetMaxNumRows(maxRows);
        f.Begin(TRect(10, 10, 10 + chartWidth, 290));
        chart->DrawTitlesAndLegend(true);
        EXPECT_EQ(legend->NumCols, 4);
        EXPECT_EQ(legend->NumRows, rows);
        EXPECT_EQ(legend->LastValue, last);
        // Bottom legend: above the chart's bottom by the frame and one pixel,
        // and the chart ends at its top less 4 % of the chart's height.
        EXPECT_EQ(legend->ShapeBounds.Bottom, 290 - 1 - 1);
        EXPECT_EQ(legend->ShapeBounds.Top, 288 - rows * legend->CalcItemHeight() - 2);
        EXPECT_EQ(chart->ChartRect.Bottom, legend->ShapeBounds.Top - 4 * 280 / 100);
    }
}

TEST(ChartLegend, ClicksHitRowsOfItems) {
    ChartOnBitmap f;
    TChart* chart = f.chart.get();
    AddSeries(chart, "Values", 12);
    TChartLegend* legend = chart->Legend();
    legend->SetFirstValue(5);
    legend->Title()->SetCaption("Title");
    chart->DrawTitlesAndLegend(true);
    ASSERT_EQ(legend->LastValue, 11);
    const int h = legend->CalcItemHeight();
    const int x = (legend->ShapeBounds.Left + legend->ShapeBounds.Right) / 2;
    const int top = legend->FirstItemTop() + 1;
    EXPECT_EQ(legend->Clicked(x, top + 1), 5);
    EXPECT_EQ(legend->Clicked(x, top + h + 1), 6);
    EXPECT_EQ(legend->Clicked(x, legend->ShapeBounds.Top + 3), -1) << "the title";
    EXPECT_EQ(legend->Clicked(x, legend->ShapeBounds.Bottom), -1) << "below the last row";
    EXPECT_EQ(legend->Clicked(legend->ShapeBounds.Left - 1, top + 1), -1);
    EXPECT_EQ(chart->CalcNeedClickedPart(TPoint{x, top + 1}, false).Part, cpLegend);
    EXPECT_EQ(chart->CalcNeedClickedPart(TPoint{x, top + 1}, false).PointIndex, 5);
    legend->SetInverted(true);
    EXPECT_EQ(legend->Clicked(x, top + 1), 5 + legend->NumRows - 1);
}

TEST(ChartLegend, ValueAndLabelFillTwoColumns) {
    ChartOnBitmap f;
    TChart* chart = f.chart.get();
    TChartSeries* s = AddSeries(chart, "S", 0);
    s->Add(5, "five");
    s->Add(1234, "x");
    TChartLegend* legend = chart->Legend();
    chart->DrawTitlesAndLegend(true);
    // ltsLeftValue: the value right-aligned in column 0, the label after it.
    EXPECT_EQ(legend->ColumnWidths[0], f.TextWidth(legend->Font(), "1,234"));
    EXPECT_EQ(legend->ColumnWidths[1], f.TextWidth(legend->Font(), "five"));
    TLegendItem* item = legend->Items()[0];
    EXPECT_EQ(item->Text(), "5");
    EXPECT_EQ(item->Align, taRightJustify);
    EXPECT_EQ(legend->Items()[1]->Left, item->Left);
    // Text X is 4 pixels after the symbol; a right-aligned column ends at X
    // plus its width.
    EXPECT_EQ(item->Left, item->SymbolRect.Right + 4 + legend->ColumnWidths[0]);
    // A series legend keeps both columns left-aligned.
    legend->SetLegendStyle(lsSeries);
    chart->DrawTitlesAndLegend(true);
    EXPECT_EQ(legend->Items()[0]->Align, taLeftJustify);
    EXPECT_EQ(chart->FormattedLegend(0), "S");
}

TEST(ChartLegend, CheckBoxesSwitchSeries) {
    TChart chart(nullptr);
    TChartSeries* s[3] = {AddSeries(&chart, "A", 1), AddSeries(&chart, "B", 1), AddSeries(&chart, "C", 1)};
    TChartLegend* legend = chart.Legend();
    EXPECT_FALSE(legend->DoMouseDown(1)) << "no check boxes";
    legend->SetCheckBoxes(true);
    legend->CalcLegendStyle();
    EXPECT_TRUE(legend->DoMouseDown(1));
    EXPECT_FALSE(s[1]->Active());
    EXPECT_TRUE(legend->DoMouseDown(1));
    EXPECT_TRUE(s[1]->Active());
    EXPECT_FALSE(legend->DoMouseDown(-1));
    // Radio: switching the style leaves only the first active series on.
    legend->SetCheckBoxesStyle(cbsRadio);
    EXPECT_TRUE(s[0]->Active());
    EXPECT_FALSE(s[1]->Active());
    EXPECT_FALSE(s[2]->Active());
    EXPECT_TRUE(legend->DoMouseDown(2));
    EXPECT_FALSE(s[0]->Active());
    EXPECT_TRUE(s[2]->Active());
}

TEST(ChartLegend, ItemsOfNoHeightStillCountRows) {
    // A font of no height and a spacing that takes the rest away would divide
    // the free height by zero; rows are one pixel high at least.
    for (int below : {0, 1}) {
        ChartOnBitmap f;
        TChart* chart = f.chart.get();
        AddSeries(chart, "A", 8);
        TChartLegend* legend = chart->Legend();
        legend->Font()->SetHeight(0);
        // The spacing cancels the font's height exactly, or goes one below.
        legend->SetVertSpacing(-f.FontHeight(legend->Font()) - below);
        EXPECT_GE(legend->CalcItemHeight(), 1);
        chart->DrawTitlesAndLegend(true);
        EXPECT_LE(legend->NumRows, 8);
        EXPECT_EQ(legend->Clicked(legend->ShapeBounds.Left + 5, legend->ShapeBounds.Top + 1), legend->NumRows ? 0 : -1);
    }
}

// The legend keeps its text format to itself: a chart text naming it is
// refused, and a legend drawn as HTML writes none.
TEST(ChartLegend, TextFormatIsNotAStoredSetting) {
    const std::string text = "object Chart1: TChart\n  Legend.TextFormat = ttfHtml\nend\n";
    {
        TChart chart(nullptr);
        EXPECT_ANY_THROW(ComponentFromText(text, &chart));
    }
    TChart chart(nullptr);
    static_cast<TComponent&>(chart).SetName("Chart1");
    chart.Legend()->SetTextFormat(ttfHtml);
    chart.Legend()->SetTopPos(20);
    const std::string written = ComponentToText(&chart);
    EXPECT_NE(written.find("Legend.TopPos = 20"), std::string::npos) << written;
    EXPECT_EQ(written.find("Legend.TextFormat"), std::string::npos) << written;
}

}  // namespace
