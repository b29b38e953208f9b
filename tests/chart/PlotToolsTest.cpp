// The chart tools base: a tool's chart and the chart's tool list, tools
// bound to a series or an axis, and the axis reference in the stream.
#include "chart/engine/PlotEngine.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/WinUser.h"

#include "support/ChartOnAForm.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
class CountingPanel : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    int invalidated = 0;
    void Invalidate() override {
        ++invalidated;
        TCustomAxisPanel::Invalidate();
    }
};

struct Fixture {
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    CountingPanel* chart = new CountingPanel(owner.get());
};

// Writes a tool's properties and reads them into another tool.
void CopyThroughStream(TPlotCustomTool* from, TPlotCustomTool* into) {
    TMemoryStream stream;
    {
        TWriter w(&stream, 1024);
        w.WriteListBegin();
        w.WriteProperties(from);
        w.WriteListEnd();
    }
    stream.SetPosition(0);
    TReader r(&stream, 1024);
    r.ReadListBegin();
    while (!r.EndOfList()) r.ReadProperty(into);
    r.ReadListEnd();
}
}  // namespace

TEST(PlotTools, AToolJoinsAndLeavesItsChartsToolList) {
    Fixture f;
    Fixture other;
    auto* tool = new TPlotCustomTool(f.owner.get());
    EXPECT_EQ(f.chart->Tools()->Add(tool), tool);
    EXPECT_EQ(tool->ParentChart(), f.chart);
    EXPECT_EQ(f.chart->Tools()->IndexOf(tool), 0);
    tool->SetParentChart(other.chart);
    EXPECT_EQ(f.chart->Tools()->Count(), 0);
    EXPECT_EQ(other.chart->Tools()->Count(), 1);
    const int before = other.chart->invalidated;
    tool->SetParentChart(nullptr);   // leaving for no chart repaints the old one
    EXPECT_EQ(other.chart->Tools()->Count(), 0);
    EXPECT_GT(other.chart->invalidated, before);
    other.chart->Tools()->Add(tool);
    other.chart->Tools()->SetActive(false);
    EXPECT_FALSE(tool->Active());
    delete tool;   // a freed tool leaves the list
    EXPECT_EQ(other.chart->Tools()->Count(), 0);
}

TEST(PlotTools, SeriesToolForgetsAFreedSeriesAndFindsTheUsedAxes) {
    Fixture f;
    auto* tool = new TPlotCustomToolSeries(f.owner.get());
    f.chart->Tools()->Add(tool);
    EXPECT_EQ(tool->GetEditorClass(), "TSeriesToolEditor");
    // Without a series: the axes of the chart's only active series.
    auto* series = new TChartSeries(f.owner.get());
    f.chart->AddSeries(series);
    series->Add(1);
    EXPECT_EQ(tool->GetHorizAxis(), f.chart->BottomAxis());
    EXPECT_EQ(tool->GetVertAxis(), f.chart->LeftAxis());
    series->SetHorizAxis(aTopAxis);
    series->SetVertAxis(aRightAxis);
    EXPECT_EQ(tool->GetHorizAxis(), f.chart->TopAxis());
    EXPECT_EQ(tool->GetVertAxis(), f.chart->RightAxis());
    tool->SetSeries(series);
    EXPECT_EQ(tool->GetHorizAxis(), f.chart->TopAxis());
    delete series;
    EXPECT_EQ(tool->Series(), nullptr);
}

TEST(PlotTools, AxisToolStreamsItsAxisByIndexAndRefusesABadOne) {
    Fixture f;
    for (int t = 0; t < 3; ++t) new TChartAxis(f.chart);
    TChartAxis* custom2 = f.chart->CustomAxes()->Get(2);
    ASSERT_EQ(f.chart->Axes()->IndexOf(custom2), 8);
    auto* tool = new TPlotCustomToolAxis(f.owner.get());
    tool->SetAxis(custom2);
    EXPECT_EQ(tool->ParentChart(), f.chart);   // the axis brings its chart
    EXPECT_EQ(tool->GetEditorClass(), "TAxisToolEditor");

    auto* copy = new TPlotCustomToolAxis(f.owner.get());
    f.chart->Tools()->Add(copy);
    CopyThroughStream(tool, copy);
    EXPECT_EQ(copy->Axis(), custom2);

    // Index 8 on a chart of six axes names nothing: a damaged stream.
    Fixture plain;
    auto* stranger = new TPlotCustomToolAxis(plain.owner.get());
    plain.chart->Tools()->Add(stranger);
    EXPECT_THROW(CopyThroughStream(tool, stranger), EReadError);
    EXPECT_EQ(stranger->Axis(), nullptr);
}

TEST(PlotTools, DestroyingTheChartClearsAxisToolsFirst) {
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* chart = new TCustomAxisPanel(owner.get());
    auto* tool = new TPlotCustomToolAxis(nullptr);
    tool->SetAxis(chart->LeftAxis());
    ASSERT_EQ(chart->Tools()->Count(), 1);
    delete chart;   // frees its tools too; no freed axis is touched
    SUCCEED();
}

namespace {
// A tool that marks the chart: a red square drawn after everything else.
class TMarkingTool : public TPlotCustomTool {
public:
    using TPlotCustomTool::TPlotCustomTool;
    void ChartEvent(TChartToolEvent Event) override {
        if (Event != cteAfterDraw) return;
        TCanvas3D* canvas = ParentChart()->Canvas3D();
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clRed);
        canvas->FillRect(TRect(10, 10, 40, 40));
    }
};
}  // namespace

class PlotToolsOnAForm : public ChartOnAForm {};

// A freed tool leaves its chart as a tool sent to no chart does: the chart is
// drawn again without it.
TEST_F(PlotToolsOnAForm, AFreedToolsDrawingLeavesTheShownChart) {
    for (const bool clearAll : {false, true}) {
        TChart* chart = NewChartOnForm();
        chart->SetView3D(false);
        auto* tool = new TMarkingTool(FForm);
        chart->Tools()->Add(tool);
        FForm->Show();
        Settle();
        ASSERT_EQ(GetWindowPixel(chart->Handle(), 20, 20), RGB(255, 0, 0)) << clearAll;
        if (clearAll) chart->Tools()->Clear();
        else delete tool;
        Settle();
        EXPECT_EQ(chart->Tools()->Count(), 0) << clearAll;
        EXPECT_NE(GetWindowPixel(chart->Handle(), 20, 20), RGB(255, 0, 0)) << (clearAll ? "Clear" : "delete");
        delete FForm;
        FForm = nullptr;
    }
}
