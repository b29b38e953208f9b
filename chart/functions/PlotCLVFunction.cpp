// PlotCLVFunction: the close location value.
#include "chart/functions/PlotCLVFunction.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/OHLChart.h"

#include <algorithm>

using namespace PlotExtended;

// Rates each bar by where its close falls in the high-low range, optionally multiplies the rating
// by a volume series and, when accumulating, adds it to a running total. AddPoints rebuilds the
// parent series in one pass from the first bar. The volume series is not owned: SetVolume
// registers for notice of its removal, Notification drops the pointer when that comes, and the
// destructor cancels the registration.
KW_IMPLEMENT_CLASS(TCLVFunction)
void TCLVFunction::DescribeClass(TClassBuilder<TCLVFunction>& c) {
    c.Property("Accumulate", &TCLVFunction::Accumulate, &TCLVFunction::SetAccumulate).Default(true);
    c.Property("Volume", &TCLVFunction::Volume, &TCLVFunction::SetVolume);
}

TCLVFunction::TCLVFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    OneSourceOnly = true;
    HideValueListChoice = true;
    PeriodAllowed = false;
    InternalSetPeriod(1);
}

TCLVFunction::~TCLVFunction() {
    if (FVolume) FVolume->RemoveFreeNotification(this);
}

void TCLVFunction::SetAccumulate(bool Value) {
    if (FAccumulate == Value) return;
    FAccumulate = Value;
    ReCalculate();
}

void TCLVFunction::SetVolume(TChartSeries* Value) {
    if (FVolume == Value) return;
    // Unregister from the old series while the pointer still names it; otherwise it would keep
    // this function on its notification list.
    if (FVolume) FVolume->RemoveFreeNotification(this);
    FVolume = Value;
    if (FVolume) FVolume->FreeNotification(this);
    ReCalculate();
}

// A freed volume series takes its values out of the results, as setting no
// volume does (not while the function or its owner is going too).
void TCLVFunction::Notification(TComponent* AComponent, TOperation Operation) {
    TPlotFunction::Notification(AComponent, Operation);
    if (Operation != opRemove || AComponent != FVolume) return;
    // Cleared before the recalculation, so that AddPoints does not read a series that is being
    // removed.
    FVolume = nullptr;
    if (!ComponentState().Contains(csDestroying) && !(Owner() && Owner()->ComponentState().Contains(csDestroying)))
        ReCalculate();
}

bool TCLVFunction::IsValidSource(TChartSeries* Value) { return dynamic_cast<TOHLCSeries*>(Value) != nullptr; }

void TCLVFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* out = ParentSeries();
    if (Updating || !Source || !out) return;
    out->Clear();
    TChartValueList* C = Source->GetYValueList(PlotMsg_ValuesClose);
    TChartValueList* H = Source->GetYValueList(PlotMsg_ValuesHigh);
    TChartValueList* L = Source->GetYValueList(PlotMsg_ValuesLow);
    const int n = std::min({Source->Count(), C->Count(), H->Count(), L->Count(), Source->XValues()->Count()});
    TChartValueList* V = FVolume ? FVolume->MandatoryList() : nullptr;
    double last = 0;
    for (int i = 0; i < n; ++i) {
        const double c = C->Values()[i], h = H->Values()[i], l = L->Values()[i];
        // A bar without any range counts as 1, which avoids dividing by zero. Otherwise low 10,
        // high 20 and close 18 give (8 - 2) / 10 = 0.6.
        double clv = h == l ? 1 : ((c - l) - (h - c)) / (h - l);
        // Bars past the end of the volume list keep their unweighted value.
        if (V && i < V->Count()) clv *= V->Values()[i];
        // last carries the total, not the previous bar's own value: bar values 60 and -25 come out
        // as 60 and 35.
        if (FAccumulate && i > 0) clv += last;
        last = clv;
        out->AddXY(Source->XValues()->Values()[i], clv);
    }
}

void PlotCLVFunctionInitialization() {
    RegisterPlotFunction(TCLVFunction::StaticClass(), &PlotMsg_FunctionCLV, &PlotMsg_GalleryFinancial, 1);
}
void PlotCLVFunctionFinalization() { UnRegisterPlotFunctions({TCLVFunction::StaticClass()}); }
