// PlotCount: the count function.
#include "chart/functions/PlotCount.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"

using namespace PlotExtended;

// Counts points without reading their values, from list lengths or from the bounds of a range.
KW_IMPLEMENT_CLASS(TCountPlotFunction)
void TCountPlotFunction::DescribeClass(TClassBuilder<TCountPlotFunction>&) {}

double TCountPlotFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    // A first index of -1 stands for the whole source. Otherwise both ends are included: 3 to 7
    // counts 5.
    if (FirstIndex == -1) return ValueList(Source)->Count();
    return LastIndex - FirstIndex + 1;
}

double TCountPlotFunction::CalculateMany(const std::vector<TChartSeries*>& List, int ValueIndex) {
    int n = 0;
    // Sources of 5, 3 and 4 points at index 3 give 2.
    for (TChartSeries* s : List)
        if (ValueIndex >= 0 && ValueIndex < ValueList(s)->Count()) ++n;
    return n;
}

void PlotCountInitialization() { RegisterPlotBasicFunction(TCountPlotFunction::StaticClass(), &PlotMsg_FunctionCount); }
void PlotCountFinalization() { UnRegisterPlotFunctions({TCountPlotFunction::StaticClass()}); }
