// The data table tool: the worked layout (three series of five points under
// the bottom axis with a 13-pixel font: a table of 49 pixels, the labels moved
// out by it, row lines 23, 36, 49 and 62 pixels below the axis line), reversed
// rows, empty cells for null and missing points, 3D series left out, the
// position written at every drawing, and a parent that is no chart component.
#include "chart/tools/PlotDataTableTool.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"

#include "support/ChartBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Colours no series or chart part has.
constexpr TColor kRowColor = static_cast<TColor>(0x123456);
constexpr TColor kColumnColor = static_cast<TColor>(0x654321);

struct TableChart : ChartOnBitmap {
    TDataTableTool* tool = new TDataTableTool(chart.get());
    std::vector<TLineSeries*> series;
    TableChart() {
        chart->Legend()->SetVisible(false);
        for (int n = 0; n < 3; ++n) {
            auto* s = new TLineSeries(chart.get());
            s->SetTitle("S" + IntToStr(n));
            chart->AddSeries(s);
            for (int i = 0; i < 5; ++i) s->AddXY(i, 10 * n + i);
            series.push_back(s);
        }
        chart->BottomAxis()->SetMinMax(0, 4);
        chart->BottomAxis()->SetIncrement(1);
        // A font 13 pixels high.
        for (int size = 6; size < 30 && FontHeight(tool->Font()) != 13; ++size) tool->Font()->SetSize(size);
        chart->Tools()->Add(tool);
        tool->RowPen()->SetColor(kRowColor);
        tool->ColumnPen()->SetColor(kColumnColor);
    }
    void Draw() {
        target->Canvas()->Brush()->SetColor(clWhite);
        target->Canvas()->FillRect(TRect(0, 0, 400, 300));
        Begin(TRect(10, 10, 390, 290));
        chart->InternalDraw(TRect(0, 0, 400, 300));
    }
    int Axis() const { return chart->BottomAxis()->PosAxis(); }
    // Pixels of text in R: neither the chart's background beside the table
    // nor a grid line.
    int Dark(const TRect& r) {
        return CountNotColor(Canvas(), r, Pixel(2, r.Top + 1)) - CountColor(Canvas(), r, kColumnColor) -
               CountColor(Canvas(), r, kRowColor);
    }
};

TEST(DataTableTool, TheWorkedLayoutUnderTheBottomAxis) {
    TableChart c;
    ASSERT_EQ(c.FontHeight(c.tool->Font()), 13);
    EXPECT_EQ(c.tool->GuessAxis(), c.chart->BottomAxis());
    EXPECT_EQ(c.tool->VisibleSeriesCount(), 3);
    EXPECT_EQ(c.tool->CalcMaxSeriesCount(), 5);
    EXPECT_EQ(c.tool->TableSize(), 49);
    c.Draw();
    const int bottomWith = c.chart->ChartRect.Bottom;
    ASSERT_EQ(c.chart->BottomAxis()->TickPixels.size(), 5u);
    for (int n = -1; n <= 3; ++n)
        EXPECT_EQ(c.tool->RowLine(n) - c.Axis(), n == -1 ? 23 : 23 + 13 * n) << n;
    EXPECT_EQ(c.Pixel(c.chart->BottomAxis()->TickPixels[2], c.Axis() + 62), kRowColor);
    const int middle = (c.chart->BottomAxis()->TickPixels[2] + c.chart->BottomAxis()->TickPixels[3]) / 2;
    EXPECT_EQ(c.Pixel(middle, c.Axis() + 40), kColumnColor) << "a column line between two labels";
    // Every cell has its value written.
    for (int tick : c.chart->BottomAxis()->TickPixels)
        for (int n = 0; n < 3; ++n)
            EXPECT_GT(c.Dark(TRect(tick - 12, c.tool->RowLine(n) + 1, tick + 12, c.tool->RowLine(n) + 13)), 0)
                << tick << " " << n;
    // With AutoPosition the labels moved 49 pixels out; without they stay.
    EXPECT_EQ(c.tool->Top(), c.Axis());
    EXPECT_EQ(c.tool->Left(), 0);
    c.tool->SetAutoPos(false);
    c.Draw();
    EXPECT_EQ(c.chart->ChartRect.Bottom - bottomWith, 49);
}

// How far apart two colours are: the sum of their channels' differences.
int ColourDistance(TColor a, TColor b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return d;
}

TEST(DataTableTool, TitlesInTheColourEachSeriesIsDrawnIn) {
    // Series on their automatic colour: the titles take the colour the
    // series is drawn in, not the stored "automatic" mark. The text is
    // smoothed, so its core pixels come near the colour, not onto it.
    TableChart c;
    c.tool->Legend()->SetVisible(true);
    c.tool->Legend()->SetFontSeriesColor(true);
    c.tool->Legend()->Symbol()->SetVisible(false);  // the titles' pixels alone
    c.Draw();
    for (int n = 0; n < 3; ++n) {
        const TColor drawn = c.series[n]->GetSeriesColor();
        ASSERT_NE(drawn, c.series[n]->SeriesColor()) << n;
        const int top = c.tool->RowLine(n) + 1;
        int nearest = 3 * 255;
        for (int y = top; y < top + 12; ++y)
            for (int x = 0; x < c.chart->BottomAxis()->TickPixels[0]; ++x)
                nearest = std::min(nearest, ColourDistance(c.Pixel(x, y), drawn));
        EXPECT_LT(nearest, 60) << n;
    }
}

TEST(DataTableTool, InvertedRowsNullAndMissingPoints) {
    TableChart c;
    c.series[1]->SetNull(2);
    c.series[2]->Delete(4);
    c.Draw();
    // The cell of series n at the label of X value v.
    const auto cell = [&](double v, int n) {
        const int x = c.chart->BottomAxis()->CalcPosValue(v);
        return TRect(x - 8, c.tool->RowLine(n) + 1, x + 8, c.tool->RowLine(n) + 13);
    };
    EXPECT_EQ(c.Dark(cell(2, 1)), 0) << "a null point's cell is empty";
    EXPECT_EQ(c.Dark(cell(4, 2)), 0) << "a shorter series leaves its last cells empty";
    EXPECT_GT(c.Dark(cell(3, 2)), 0);
    // Inverted: the last series nearest the axis.
    const int first = c.tool->RowLine(0);
    c.tool->SetInverted(true);
    c.Draw();
    EXPECT_EQ(c.tool->RowLine(2), first);
    EXPECT_EQ(c.tool->RowLine(0), first + 26);
    EXPECT_EQ(c.Dark(cell(2, 1)), 0);
    EXPECT_EQ(c.Dark(cell(4, 2)), 0);
    EXPECT_GT(c.Dark(cell(4, 0)), 0);
}

// A table switched off draws nothing, so it keeps no room either: the chart
// lays out as if the tool were not there, and takes the room back when it is
// switched on again.
TEST(DataTableTool, AnInactiveTableKeepsNoRoom) {
    TableChart c;
    c.Draw();
    const TRect with = c.chart->ChartRect;
    c.tool->SetActive(false);
    c.Draw();
    const TRect inactive = c.chart->ChartRect;
    c.tool->SetParentChart(nullptr);
    c.Draw();
    const TRect without = c.chart->ChartRect;
    ASSERT_EQ(with.Bottom - without.Bottom, -49) << "the table's room under the axis";
    ASSERT_GT(with.Left, without.Left) << "the legend column's room";
    EXPECT_EQ(inactive.Left, without.Left);
    EXPECT_EQ(inactive.Bottom, without.Bottom);
    c.tool->SetParentChart(c.chart.get());
    c.tool->SetActive(true);
    c.Draw();
    EXPECT_EQ(c.chart->ChartRect.Left, with.Left);
    EXPECT_EQ(c.chart->ChartRect.Bottom, with.Bottom);
}

TEST(DataTableTool, NoTableWithoutPlainSeriesOrOnAnotherParent) {
    TableChart c;
    for (TLineSeries* s : c.series) s->UsesZValues = true;
    EXPECT_EQ(c.tool->GuessAxis(), nullptr);
    EXPECT_EQ(c.tool->CalcPosLabels(c.chart->BottomAxis(), 7), 7);
    c.Draw();
    EXPECT_EQ(CountColor(c.Canvas(), TRect(0, 0, 400, 300), kRowColor), 0);
    // A panel that is no chart component gets no table, and no crash.
    std::unique_ptr<TComponent> owner(new TComponent(nullptr));
    auto* panel = new TCustomAxisPanel(owner.get());
    auto* tool = new TDataTableTool(owner.get());
    panel->Tools()->Add(tool);
    EXPECT_EQ(tool->Chart(), nullptr);
    tool->Draw();
    tool->ChartEvent(cteAfterDraw);
    // Its label hook leaves with it.
    EXPECT_TRUE(panel->Axes()->OnCalcPosLabels.Contains(tool));
    delete tool;
    EXPECT_FALSE(panel->Axes()->OnCalcPosLabels.Contains(tool));
    EXPECT_EQ(TDataTableTool(nullptr).Description(), "Data Table");
}

}  // namespace
