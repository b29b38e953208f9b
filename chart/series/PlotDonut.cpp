// PlotDonut: the donut series.
#include "chart/series/PlotDonut.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"

namespace {
// The comma expression discards the result of RegisterClasses and yields true, so the registration
// runs as part of initialising this constant.
const bool gPlotDonutStreamClasses = (RegisterClasses({TDonutSeries::StaticClass()}), true);
}

KW_IMPLEMENT_CLASS(TDonutSeries)
void TDonutSeries::DescribeClass(TClassBuilder<TDonutSeries>& c) {
    // The default has to agree with the 50 set in the constructor.
    c.Property("DonutPercent", &TPieSeries::DonutPercent, &TPieSeries::SetDonutPercent).Default(50);
}

TDonutSeries::TDonutSeries(TComponent* AOwner) : TPieSeries(AOwner) { SetDonutPercent(50); }

void TDonutSeries::Assign(TPersistent* Source) {
    const bool fromDonut = dynamic_cast<TDonutSeries*>(Source) != nullptr;
    // Read before the base Assign, which may change this series' own percentage. A donut at 30
    // keeps 30 when assigned from a plain pie, and takes 70 from a donut at 70.
    const int percent = fromDonut ? static_cast<TDonutSeries*>(Source)->DonutPercent() : DonutPercent();
    TPieSeries::Assign(Source);
    // A plain pie (no hole) still gives a donut its hole.
    SetDonutPercent(percent > 0 ? percent : 50);
}

void PlotDonutInitialization() {
    RegisterPlotSeries(TDonutSeries::StaticClass(), &PlotExtended::PlotMsg_GalleryDonut, &PlotMsg_GalleryExtended, 1);
}
void PlotDonutFinalization() { UnRegisterPlotSeries({TDonutSeries::StaticClass()}); }
