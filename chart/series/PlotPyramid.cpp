// PlotPyramid: the pyramid series.
#include "chart/series/PlotPyramid.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/Math.h"

#include <algorithm>
#include <cmath>

namespace {
// Stacks the values into one pyramid: each slice's height lies on the vertical axis and its
// cross-section follows the share of the total below it. CalcSector turns the running sum into a
// rectangle, a depth inset and the half sizes of the top face; DrawValue hands these to the
// canvas, and Clicked tests the same rectangles. Nothing is cached, so the sums are added up again
// from the value list at each call. The constant here registers the class for streaming during
// static initialization, apart from the gallery registration at the end.
const bool gPlotPyramidStreamClasses = (RegisterClasses({TPyramidSeries::StaticClass()}), true);
}

KW_IMPLEMENT_CLASS(TPyramidSeries)
void TPyramidSeries::DescribeClass(TClassBuilder<TPyramidSeries>& c) {
    using T = TPyramidSeries;
    c.Property("ColorEachPoint", &TChartSeries::ColorEachPoint, &TChartSeries::SetColorEachPoint).Default(true);
    c.Property("SizePercent", &T::SizePercent, &T::SetSizePercent).Default(50);
}

TPyramidSeries::TPyramidSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    SetColorEachPoint(true);
    LimitToVisiblePoints = false;
}

double TPyramidSeries::AcumUpTo(int N) const {
    double result = 0;
    // The Count() test lets an N past the end give the full total.
    for (int t = 0; t <= N && t < Count(); ++t) result += ValueSize(t);
    return result;
}

// The series' index in the chart serves as its X position, so several pyramids stand side by side.
double TPyramidSeries::MinXValue() {
    return FParentChart ? FParentChart->SeriesList()->IndexOf(this) : 0;
}

bool TPyramidSeries::DrawValuesForward() { return !(GetVertAxis() && GetVertAxis()->Inverted()); }

TPyramidSeries::TSector TPyramidSeries::CalcSector(int ValueIndex) {
    TSector s;
    const double T = Total();
    // Without a usable total the shares below would divide by zero or lose their meaning, so the
    // default sector is returned.
    if (!HasTotal() || !GetHorizAxis()) return s;
    const double A = AcumUpTo(ValueIndex - 1), A2 = A + ValueSize(ValueIndex);
    const int D = EndZ - StartZ;
    // A stored percentage far beyond any screen is kept within the pixel type.
    const int W = static_cast<int>(Round(std::clamp(GetHorizAxis()->AxisSize() * FSizePercent * 0.005, -1e7, 1e7)));
    const int xc = CalcXPosValue(MinXValue());
    // Sizes 10, 30, 60 and index 1 give below 10 and above 60. With W = 100 and D = 40 the bottom
    // half width is 90, the top one 60, the inset 2 and the top half depth 12. The next slice
    // starts at half width 60, so the sides meet.
    const double below = 100 * A / T, above = 100 - 100 * A2 / T;
    const int wb = static_cast<int>(Round(W * (100 - below) * 0.01));
    s.Rect = TRect(xc - wb, CalcYPosValue(A2), xc + wb, CalcYPosValue(A));
    s.DepthInset = below > 0 ? static_cast<int>(Round(below * D * 0.005)) : 0;
    s.TopHalfDepth = above < 100 ? static_cast<int>(Round(above * D * 0.005)) : 0;
    s.TopHalfWidth = static_cast<int>(Round(W * above * 0.01));
    return s;
}

void TPyramidSeries::DrawValue(int ValueIndex) {
    if (IsNull(ValueIndex) || !HasTotal()) return;
    const TSector s = CalcSector(ValueIndex);
    TCanvas3D* canvas = FParentChart->Canvas3D();
    const TColor color = GetValueColor(ValueIndex);
    canvas->AssignBrushColor(Brush(), color, color);
    canvas->AssignVisiblePen(Pen());
    canvas->PyramidTrunc(s.Rect, StartZ + s.DepthInset, EndZ - s.DepthInset, s.TopHalfWidth, s.TopHalfDepth);
}

void TPyramidSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    const int y = CalcYPosValue(AcumUpTo(ValueIndex));
    APosition.TopLeft.y = y;
    APosition.ArrowStart.y = APosition.ArrowEnd.y = y;
    TChartSeries::DrawMark(ValueIndex, St, APosition);
}

int TPyramidSeries::Clicked(int X, int Y) {
    if (!FParentChart || !HasTotal()) return -1;
    int x = X, y = Y;
    // In 3D the mouse point is brought back to the plane at StartZ before it is compared with the
    // flat rectangles.
    if (FParentChart->View3D()) FParentChart->Canvas3D()->Calculate2DPosition(x, y, StartZ);
    for (int t = 0; t < Count(); ++t) {
        if (IsNull(t)) continue;
        TRect r = CalcSector(t).Rect;
        // An inverted axis puts Top below Bottom; unswapped, the range test could not match.
        if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
        if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) return t;
    }
    return -1;
}

void TPyramidSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TPyramidSeries*>(Source)) FSizePercent = s->FSizePercent;
    TChartSeries::Assign(Source);
}

void PlotPyramidInitialization() {
    RegisterPlotSeries(TPyramidSeries::StaticClass(), &PlotExtended::PlotMsg_GalleryPyramid, &PlotMsg_GalleryExtended,
                       2);
}
void PlotPyramidFinalization() { UnRegisterPlotSeries({TPyramidSeries::StaticClass()}); }
