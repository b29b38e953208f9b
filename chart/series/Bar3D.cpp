// Bar3D: the bar 3D series.
#include "chart/series/Bar3D.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"

#include <algorithm>
#include <cmath>

using namespace PlotExtended;

namespace {
// Implements bars that start at an offset of their own, kept in a second value list that runs
// alongside the X and Y values. AddBar supplies the offset together with the point, and the two
// origin overrides report it per point. The range overrides bring the offsets into the axis limits
// for the arrangements where bars are not stacked. The two functions at the end enter the type in
// the series gallery and take it out.
const bool gBar3DStreamClasses = (RegisterClasses({TBar3DSeries::StaticClass()}), true);
}

KW_IMPLEMENT_CLASS(TBar3DSeries)
void TBar3DSeries::DescribeClass(TClassBuilder<TBar3DSeries>& c) {
    c.Property("OffsetValues", &TBar3DSeries::OffsetValues, &TBar3DSeries::SetOffsetValues);
}

TBar3DSeries::TBar3DSeries(TComponent* AOwner) : TBarSeries(AOwner) {
    FOffsetValues = new TChartValueList(this, PlotMsg_ValuesOffset);
}

int TBar3DSeries::AddBar(double X, double Y, double Offset, const AnsiString& Label, TColor Color) {
    // Must be set before AddXY, which adds the point this pending offset belongs to.
    FOffsetValues->PendingValue = Offset;
    return AddXY(X, Y, Label, Color);
}

double TBar3DSeries::PointOrigin(int ValueIndex, bool) { return FOffsetValues->GetValue(ValueIndex); }

double TBar3DSeries::GetOriginValue(int ValueIndex) {
    return TBarSeries::GetOriginValue(ValueIndex) + FOffsetValues->GetValue(ValueIndex);
}

double TBar3DSeries::MaxYValue() {
    double result = TBarSeries::MaxYValue();
    // In the other arrangements the offsets are left out and the base maximum stands.
    if (MultiBar() == mbNone || MultiBar() == mbSide)
        for (int t = 0; t < Count(); ++t) result = std::max(result, FOffsetValues->GetValue(t));
    return result;
}

double TBar3DSeries::MinYValue() {
    double result = TBarSeries::MinYValue();
    if (MultiBar() == mbNone || MultiBar() == mbSide)
        for (int t = 0; t < Count(); ++t) {
            const double offset = FOffsetValues->GetValue(t);
            if (offset < 0) result = std::min(result, YValue(t) + offset);
        }
    return result;
}

void TBar3DSeries::AddSampleValues(int NumValues, bool) {
    const TSeriesRandomBounds b = RandomBounds(NumValues);
    for (int t = 0; t < NumValues; ++t) {
        const double r = RandomValue(RoundInt(b.YRange));
        const int s = RandomValue(5);
        // The + 1 keeps the divisor above zero when s is 0.
        AddBar(b.X + t * b.XStep, std::fabs(r) + 10, std::fabs(b.YRange / (s + 1)), AnsiString(), clPlotAuto);
    }
}

void Bar3DInitialization() {
    RegisterPlotSeries(TBar3DSeries::StaticClass(), &PlotMsg_GalleryBar3D, &PlotMsg_GallerySamples, 1);
}
void Bar3DFinalization() { UnRegisterPlotSeries({TBar3DSeries::StaticClass()}); }
