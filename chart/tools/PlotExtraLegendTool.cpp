// PlotExtraLegendTool: the extra legend tool (see the header).
#include "chart/tools/PlotExtraLegendTool.h"

#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/TypInfoWithdraw.h"

namespace {
// The tool's legend: placed by its own Left and Top, which is also what a
// chart file assumes when it stores no "CustomPosition".
class TExtraLegend : public TChartLegend {
public:
    explicit TExtraLegend(TCustomPlotPanel* AOwner) : TChartLegend(AOwner) {
        FDefaultCustomPosition = true;
        FCustomPosition = true;
        SetLegendStyle(lsValues);
    }
};
}  // namespace

KW_IMPLEMENT_CLASS(TExtraLegendTool)
void TExtraLegendTool::DescribeClass(TClassBuilder<TExtraLegendTool>& c) {
    // The legend draws with its own pens and brushes.
    WithdrawPublishedProperty(StaticClass(), "Brush");
    WithdrawPublishedProperty(StaticClass(), "Pen");
    c.Property("Series", &TExtraLegendTool::Series, &TExtraLegendTool::SetSeries);
    c.Property("Legend", &TExtraLegendTool::Legend, &TExtraLegendTool::SetLegend);
}

TExtraLegendTool::~TExtraLegendTool() {
    delete FLegend;
    FLegend = nullptr;
}

AnsiString TExtraLegendTool::Description() const { return PlotExtended::PlotMsg_ExtraLegendTool; }

TChartLegend* TExtraLegendTool::Legend() {
    if (!FLegend) {
        FLegend = new TExtraLegend(FParentChart);
        if (FParentChart)
            FLegend->DividingLines()->OnChange = TNotifyEvent(FParentChart, &TCustomAxisPanel::CanvasChanged);
    }
    return FLegend;
}

void TExtraLegendTool::SetLegend(TChartLegend* Value) {
    if (Value && Value != FLegend) Legend()->Assign(Value);
}

void TExtraLegendTool::SetSeries(TChartSeries* Value) {
    TPlotCustomToolSeries::SetSeries(Value);
    Repaint();
}

void TExtraLegendTool::SetParentChart(TCustomAxisPanel* Value) {
    TPlotCustomToolSeries::SetParentChart(Value);
    if (!FLegend) return;
    FLegend->DividingLines()->OnChange =
        Value ? TNotifyEvent(Value, &TCustomAxisPanel::CanvasChanged) : TNotifyEvent();
    FLegend->SetParent(Value);
}

void TExtraLegendTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomToolSeries::ChartEvent(Event);
    if (Event != cteAfterDraw || !FParentChart || !Series()) return;
    TChartLegend* legend = Legend();
    // The legend draws only on a chart component.
    if (!legend->Chart()) return;
    legend->SetSeries(Series());
    if (legend->Visible()) legend->DrawLegend();
}

void PlotExtraLegendToolInitialization() { RegisterPlotTools({TExtraLegendTool::StaticClass()}); }

void PlotExtraLegendToolFinalization() { UnRegisterPlotTools({TExtraLegendTool::StaticClass()}); }
