// PlotPVOFunction: the volume oscillator.
#include "chart/functions/PlotPVOFunction.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"

#include <algorithm>

using namespace PlotExtended;

KW_IMPLEMENT_CLASS(TPVOFunction)
void TPVOFunction::DescribeClass(TClassBuilder<TPVOFunction>& c) {
    c.Property("Percentage", &TPVOFunction::Percentage, &TPVOFunction::SetPercentage).Default(true);
    c.Property("Period2", &TPVOFunction::Period2, &TPVOFunction::SetPeriod2).Default(26);
}

TPVOFunction::TPVOFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    OneSourceOnly = true;
    HideValueListChoice = true;
    PeriodAllowed = false;
    InternalSetPeriod(12);
}

void TPVOFunction::SetPercentage(bool Value) {
    FPercentage = Value;
    ReCalculate();
}

void TPVOFunction::SetPeriod2(int Value) {
    FPeriod2 = Value;
    ReCalculate();
}

// Both averages are exponential moving averages seeded with the first value,
// one per source point; a source of one point has no average (it needs 2).
void TPVOFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* out = ParentSeries();
    if (Updating || !Source || !out) return;
    out->Clear();
    // Either average without a period has no value (a period of -1 would
    // divide by 0).
    if (!(Period() > 0) || FPeriod2 <= 0) return;
    TChartValueList* V = ValueList(Source);
    TChartValueList* X = Source->NonMandatoryList();
    const int n = std::min(V->Count(), X->Count());
    if (n < 2) return;
    const double ks = 2 / (Period() + 1), kl = 2.0 / (FPeriod2 + 1.0);
    const double* v = V->Values();
    const double* x = X->Values();
    double s = v[0], l = v[0];
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            s = v[i] * ks + (1 - ks) * s;
            l = v[i] * kl + (1 - kl) * l;
        }
        const double d = FPercentage ? (s != 0 ? (s - l) / s : l) : s - l;
        out->AddXY(x[i], 100 * d);
    }
}

void PlotPVOFunctionInitialization() {
    RegisterPlotFunction(TPVOFunction::StaticClass(), &PlotMsg_FunctionPVO, &PlotMsg_GalleryFinancial, 1);
}
void PlotPVOFunctionFinalization() { UnRegisterPlotFunctions({TPVOFunction::StaticClass()}); }
