// PlotCumu: the cumulative function.
#include "chart/functions/PlotCumu.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"

using namespace PlotExtended;

// Builds a running total by reading the previous result back from the parent series instead of
// keeping it in a field. Results therefore have to be calculated in rising order, each stored in
// the output before the next is asked for.
KW_IMPLEMENT_CLASS(TCumulative)
void TCumulative::DescribeClass(TClassBuilder<TCumulative>&) {}

TCumulative::TCumulative(TComponent* AOwner) : TPlotFunction(AOwner) { InternalSetPeriod(1); }

// The group's first value added to the total so far (the output's last value).
double TCumulative::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    if (FirstIndex < 0) return 0;
    TChartValueList* V = ValueList(Source);
    double r = FirstIndex < V->Count() ? V->Values()[FirstIndex] : 0;
    TChartSeries* out = ParentSeries();
    // The first group starts afresh. Source values 3, 4, 5 with a period of 1 give 3, 7, 12.
    if (FirstIndex >= 1 && out && out->Count() > 0) r += out->MandatoryList()->Last();
    return r;
}

double TCumulative::CalculateMany(const std::vector<TChartSeries*>& List, int ValueIndex) {
    double r = 0;
    TChartSeries* out = ParentSeries();
    // Here the earlier total is fetched by index, not taken from the end of the output.
    if (ValueIndex > 0 && out && ValueIndex - 1 < out->Count()) r = out->MandatoryList()->GetValue(ValueIndex - 1);
    // Sources too short to have this index add nothing, so the total carries on from the others.
    for (TChartSeries* s : List)
        if (ValueIndex >= 0 && ValueIndex < ValueList(s)->Count()) r += ValueList(s)->GetValue(ValueIndex);
    return r;
}

void PlotCumuInitialization() {
    RegisterPlotFunction(TCumulative::StaticClass(), &PlotMsg_FunctionCumulative, &PlotMsg_GalleryExtended, 2);
}
void PlotCumuFinalization() { UnRegisterPlotFunctions({TCumulative::StaticClass()}); }
