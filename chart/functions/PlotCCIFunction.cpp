// PlotCCIFunction: the commodity channel index.
#include "chart/functions/PlotCCIFunction.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/OHLChart.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace PlotExtended;

// Turns an open-high-low-close source into an oscillator that shows how far each bar's typical
// price strays from its recent average. AddPoints does the whole job: it clears the parent series,
// averages close, high and low per bar, then slides a window of Period bars along and writes the
// result at the window's last bar. The window starts out at 20 bars.
KW_IMPLEMENT_CLASS(TCCIFunction)
void TCCIFunction::DescribeClass(TClassBuilder<TCCIFunction>& c) {
    c.Property("Constant", &TCCIFunction::Constant, &TCCIFunction::SetConstant).Stored(&TCCIFunction::IsConstStored);
}

TCCIFunction::TCCIFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    OneSourceOnly = true;
    HideValueListChoice = true;
    PeriodAllowed = true;
    InternalSetPeriod(20);
}

void TCCIFunction::SetConstant(double Value) {
    if (FConstant == Value) return;
    FConstant = Value;
    ReCalculate();
}

bool TCCIFunction::IsValidSource(TChartSeries* Value) { return dynamic_cast<TOHLCSeries*>(Value) != nullptr; }

// (TP - SMA) / (MD · c) per full window of P typical prices; a window whose
// mean deviation is 0 gives no point.
void TCCIFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* out = ParentSeries();
    if (Updating || !Source || !out) return;
    out->Clear();
    const double period = std::nearbyint(Period());
    // The negated test refuses a NaN period too, and comparing with Count before the cast keeps
    // the int conversion in range.
    if (!(period >= 1) || period > Source->Count()) return;
    const int P = static_cast<int>(period);
    TChartValueList* C = Source->GetYValueList(PlotMsg_ValuesClose);
    TChartValueList* H = Source->GetYValueList(PlotMsg_ValuesHigh);
    TChartValueList* L = Source->GetYValueList(PlotMsg_ValuesLow);
    TChartValueList* X = Source->NonMandatoryList();
    const int n = std::min({C->Count(), H->Count(), L->Count(), X->Count()});
    if (n < P) return;
    std::vector<double> tp(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) tp[static_cast<size_t>(i)] = (C->Values()[i] + H->Values()[i] + L->Values()[i]) / 3;
    // A zero constant would divide by zero below, so it counts as 1 and leaves the plain ratio.
    const double c = FConstant == 0 ? 1 : FConstant;
    const double* x = X->Values();
    for (int i = P - 1; i < n; ++i) {
        double m = 0;
        for (int a = i - P + 1; a <= i; ++a) m += tp[static_cast<size_t>(a)];
        m /= P;
        double md = 0;
        for (int a = i - P + 1; a <= i; ++a) md += std::fabs(m - tp[static_cast<size_t>(a)]);
        md /= P;
        // With P = 3, typical prices 10, 11, 15 and c = 0.015: m = 12, md = (2 + 1 + 3) / 3 = 2,
        // result 3 / 0.03 = 100.
        if (md != 0) out->AddXY(x[i], (tp[static_cast<size_t>(i)] - m) / (md * c));
    }
}

void PlotCCIFunctionInitialization() {
    RegisterPlotFunction(TCCIFunction::StaticClass(), &PlotMsg_FunctionCCI, &PlotMsg_GalleryFinancial, 1);
}
void PlotCCIFunctionFinalization() { UnRegisterPlotFunctions({TCCIFunction::StaticClass()}); }
