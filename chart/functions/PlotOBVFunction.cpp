// PlotOBVFunction: on-balance volume.
#include "chart/functions/PlotOBVFunction.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/OHLChart.h"

#include <algorithm>

using namespace PlotExtended;

KW_IMPLEMENT_CLASS(TOBVFunction)
void TOBVFunction::DescribeClass(TClassBuilder<TOBVFunction>& c) {
    c.Property("Volume", &TOBVFunction::Volume, &TOBVFunction::SetVolume);
}

TOBVFunction::TOBVFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    OneSourceOnly = true;
    HideValueListChoice = true;
    PeriodAllowed = false;
    InternalSetPeriod(1);
}

TOBVFunction::~TOBVFunction() {
    if (FVolume) FVolume->RemoveFreeNotification(this);
}

void TOBVFunction::SetVolume(TChartSeries* Value) {
    if (FVolume == Value) return;
    if (FVolume) FVolume->RemoveFreeNotification(this);
    FVolume = Value;
    if (FVolume) FVolume->FreeNotification(this);
    ReCalculate();
}

// A freed volume series takes its values out of the results, as setting no
// volume does (not while the function or its owner is going too).
void TOBVFunction::Notification(TComponent* AComponent, TOperation Operation) {
    TPlotFunction::Notification(AComponent, Operation);
    if (Operation != opRemove || AComponent != FVolume) return;
    FVolume = nullptr;
    if (!ComponentState().Contains(csDestroying) && !(Owner() && Owner()->ComponentState().Contains(csDestroying)))
        ReCalculate();
}

bool TOBVFunction::IsValidSource(TChartSeries* Value) { return dynamic_cast<TOHLCSeries*>(Value) != nullptr; }

// Signed by the candle's close against its own open (not against the previous
// close); the first point is the first volume whatever its candle. The walk
// stops at the shorter of the source and the volume series.
void TOBVFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* out = ParentSeries();
    if (Updating || !Source || !out) return;
    out->Clear();
    if (!FVolume) return;
    TChartValueList* C = Source->GetYValueList(PlotMsg_ValuesClose);
    TChartValueList* O = Source->GetYValueList(PlotMsg_ValuesOpen);
    TChartValueList* V = FVolume->MandatoryList();
    const int n = std::min({Source->Count(), C->Count(), O->Count(), Source->XValues()->Count(), V->Count()});
    double value = 0;
    for (int i = 0; i < n; ++i) {
        const double v = V->Values()[i];
        if (i == 0)
            value = v;
        else if (C->Values()[i] > O->Values()[i])
            value += v;
        else
            value -= v;
        out->AddXY(Source->XValues()->Values()[i], value);
    }
}

void PlotOBVFunctionInitialization() {
    RegisterPlotFunction(TOBVFunction::StaticClass(), &PlotMsg_FunctionOBV, &PlotMsg_GalleryFinancial, 1);
}
void PlotOBVFunctionFinalization() { UnRegisterPlotFunctions({TOBVFunction::StaticClass()}); }
