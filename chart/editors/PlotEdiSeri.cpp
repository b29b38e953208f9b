// PlotEdiSeri: the editor lookup of a series.
#include "chart/editors/PlotEdiSeri.h"

#include "chart/engine/PlotEngine.h"

TClass SeriesEditorForm(TChartSeries* Series) {
    if (!Series) return nullptr;
    const AnsiString name = Series->GetEditorClass();
    return name.IsEmpty() ? nullptr : GetClass(name);
}
