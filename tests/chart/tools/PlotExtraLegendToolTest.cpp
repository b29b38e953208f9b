// The extra legend tool: a second legend at its own place listing the values
// of its series after the chart is drawn, the chart's legend untouched; the
// legend's stream form (its free placement is the default) and its chart.
#include "chart/tools/PlotExtraLegendTool.h"

#include "chart/engine/Chart.h"
#include "platform/rtl/ComponentStream.h"

#include "support/ChartBitmap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TChartSeries* AddSeries(TChart* chart, const AnsiString& title, int points) {
    auto* s = new TChartSeries(chart);
    s->SetTitle(title);
    chart->AddSeries(s);
    for (int t = 0; t < points; ++t) s->Add(t + 1, "p" + IntToStr(t));
    return s;
}

TEST(ExtraLegendTool, ListsItsSeriesValuesAtItsOwnPlace) {
    ChartOnBitmap c;
    TChart* chart = c.chart.get();
    TChartSeries* a = AddSeries(chart, "A", 3);
    AddSeries(chart, "B", 5);
    auto* tool = new TExtraLegendTool(chart);
    chart->Tools()->Add(tool);
    // Without a series nothing is drawn or made.
    tool->ChartEvent(cteAfterDraw);
    EXPECT_FALSE(tool->HasLegend());
    tool->SetSeries(a);
    TChartLegend* legend = tool->Legend();
    EXPECT_TRUE(legend->CustomPosition());
    EXPECT_EQ(legend->LegendStyle(), lsValues);
    EXPECT_EQ(legend->Parent(), chart);
    legend->SetLeft(250);
    legend->SetTop(200);
    tool->ChartEvent(cteAfterDraw);
    EXPECT_EQ(legend->Series(), a);
    EXPECT_EQ(legend->TotalItems, 3);
    EXPECT_EQ(legend->ShapeBounds.Left, 250);
    EXPECT_EQ(legend->ShapeBounds.Top, 200);
    EXPECT_GT(CountNotColor(c.Canvas(), legend->ShapeBounds, clWhite), 0);
    EXPECT_EQ(CountNotColor(c.Canvas(), TRect(10, 10, 240, 190), clWhite), 0) << "drawn only at its place";
    EXPECT_EQ(chart->Legend()->Series(), nullptr) << "the chart's legend keeps its own series";
    // Hidden: not drawn.
    c.Canvas()->Brush()->SetColor(clWhite);
    c.Canvas()->FillRect(TRect(0, 0, 400, 300));
    legend->SetVisible(false);
    tool->ChartEvent(cteAfterDraw);
    EXPECT_EQ(CountNotColor(c.Canvas(), TRect(0, 0, 400, 300), clWhite), 0);
}

TEST(ExtraLegendTool, TheLegendIsStreamedAndFollowsTheChart) {
    TChart chart(nullptr);
    auto* tool = new TExtraLegendTool(&chart);
    chart.Tools()->Add(tool);
    tool->Legend()->SetLeft(33);
    tool->Legend()->SetFontSeriesColor(true);
    TMemoryStream stream;
    {
        TWriter w(&stream, 1024);
        w.WriteListBegin();
        w.WriteProperties(tool);
        w.WriteListEnd();
    }
    const std::string bytes(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    EXPECT_EQ(bytes.find("CustomPosition"), std::string::npos) << "free placement is the default";
    auto* copy = new TExtraLegendTool(&chart);
    chart.Tools()->Add(copy);
    stream.SetPosition(0);
    TReader r(&stream, 1024);
    r.ReadListBegin();
    while (!r.EndOfList()) r.ReadProperty(copy);
    r.ReadListEnd();
    EXPECT_TRUE(copy->Legend()->CustomPosition());
    EXPECT_EQ(copy->Legend()->Left(), 33);
    EXPECT_TRUE(copy->Legend()->FontSeriesColor());
    // Another chart takes the legend along; none leaves it without one.
    TChart other(nullptr);
    copy->SetParentChart(&other);
    EXPECT_EQ(copy->Legend()->Parent(), &other);
    copy->SetParentChart(nullptr);
    EXPECT_EQ(copy->Legend()->Parent(), nullptr);
    delete copy;
    EXPECT_EQ(tool->Description(), "Extra Legend");
}

}  // namespace
