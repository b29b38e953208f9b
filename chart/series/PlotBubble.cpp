// PlotBubble: the bubble series.
#include "chart/series/PlotBubble.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotProcs.h"

#include <algorithm>
#include <cmath>

namespace {
// The comma expression gives RegisterClasses a place to run during static initialization, and the
// constant only holds the resulting true. The gallery entry is a separate step, made by
// PlotBubbleInitialization.
const bool gPlotBubbleStreamClasses = (RegisterClasses({TBubbleSeries::StaticClass()}), true);
}

KW_IMPLEMENT_CLASS(TBubbleSeries)
void TBubbleSeries::DescribeClass(TClassBuilder<TBubbleSeries>& c) {
    using T = TBubbleSeries;
    // The declared default has to agree with the SetColorEachPoint(true) call in the constructor,
    // because a value equal to its default is not streamed.
    c.Property("ColorEachPoint", &TChartSeries::ColorEachPoint, &TChartSeries::SetColorEachPoint).Default(true);
    c.Property("RadiusValues", &T::RadiusValues, &T::SetRadiusValues);
    c.Property("Squared", &T::Squared, &T::SetSquared).Default(true);
}

TBubbleSeries::TBubbleSeries(TComponent* AOwner) : TPointSeries(AOwner) {
    FRadiusValues = new TChartValueList(this, PlotMsg_ValuesBubbleRadius);
    Pointer()->SetInflateMargins(false);
    Pointer()->SetDefaultStyle(psCircle);
    // Follows the margin and style settings, so that these count as the pointer's starting values.
    Pointer()->KeepStartingValues();
    // PreparePointer overwrites both sizes for each point, so a size set by hand would not last.
    Pointer()->SizeEditable = false;
    Marks()->Pen()->SetVisible(false);
    Marks()->SetTransparent(true);
    Marks()->KeepStartingValues();
    SetColorEachPoint(true);
}

int TBubbleSeries::AddBubble(double X, double Y, double Radius, const AnsiString& Label, TColor Color) {
    // AddXY has no radius parameter, so the radius is left with its list beforehand. The two calls
    // must stay in this order.
    FRadiusValues->PendingValue = Radius;
    return AddXY(X, Y, Label, Color);
}

double TBubbleSeries::Radius(int ValueIndex) const { return FRadiusValues->GetValue(ValueIndex); }

// Turns a radius in axis units into pixel sizes, measured from the centre to the edge. At 10
// pixels per unit vertically and 4 horizontally, radius 3 gives 30 by 30 when Squared and 12 wide
// by 30 high otherwise. The one pointer serves all points, so it keeps the size of the last point
// prepared.
void TBubbleSeries::PreparePointer(int ValueIndex) {
    const double r = Radius(ValueIndex);
    const int vertical = CalcYSizeValue(r);
    Pointer()->ChangeVertSize(vertical);
    Pointer()->ChangeHorizSize(FSquared ? vertical : CalcXSizeValue(r));
}

void TBubbleSeries::DrawValue(int ValueIndex) {
    PreparePointer(ValueIndex);
    DrawPointer(CalcXPos(ValueIndex), CalcYPos(ValueIndex), GetValueColor(ValueIndex), ValueIndex);
}

// The highest point need not reach furthest up: y 10 with radius 3 reaches 13, while y 12 with
// radius 0.5 reaches 12.5. With no points the base result stands.
double TBubbleSeries::MaxYValue() {
    double result = TPointSeries::MaxYValue();
    const double* y = YValues()->Values();
    for (int t = 0; t < Count(); ++t) result = std::max(result, y[t] + Radius(t));
    return result;
}

double TBubbleSeries::MinYValue() {
    // Starting from the base minimum keeps a negative radius from narrowing the range, as y -
    // radius would then lie above y.
    double result = TPointSeries::MinYValue();
    const double* y = YValues()->Values();
    for (int t = 0; t < Count(); ++t) result = std::min(result, y[t] - Radius(t));
    return result;
}

double TBubbleSeries::MaxZValue() {
    if (!Pointer()->Draw3D()) return TPointSeries::MaxZValue();
    // From 0: radii of no size leave the depth range empty, never inverted.
    double result = 0;
    for (int t = 0; t < Count(); ++t) result = std::max(result, Radius(t));
    return result;
}

double TBubbleSeries::MinZValue() {
    if (!Pointer()->Draw3D()) return TPointSeries::MinZValue();
    // Depth is centred on zero: radii 2 and 5 give a range from -5 to 5.
    return -MaxZValue();
}

bool TBubbleSeries::ClickedPointer(int ValueIndex, int PX, int PY, int ClickX, int ClickY) {
    // The pointer may still have another point's size, so it is set for this one before the hit
    // test.
    PreparePointer(ValueIndex);
    const int h = Pointer()->HorizSize(), v = Pointer()->VertSize();
    const int l = PX - h, r = PX + h, t = PY - v, b = PY + v;
    const TPoint p(ClickX, ClickY);
    switch (PointerStyle(ValueIndex)) {
    case psCircle: return PointInEllipse(p, l, t, r, b);
    case psTriangle: return PointInTriangle(p, l, r, t, b);
    case psDownTriangle: return PointInTriangle(p, l, r, b, t);
    case psDiamond: {
        // The corners go round in order, top, right, bottom, left, so that the polygon's edges do
        // not cross.
        const TPoint diamond[4] = {TPoint(PX, t), TPoint(r, PY), TPoint(PX, b), TPoint(l, PY)};
        return PointInPolygon(p, diamond, 4);
    }
    case psLeftTriangle: return PointInHorizTriangle(p, t, b, l, r);
    case psRightTriangle: return PointInHorizTriangle(p, t, b, r, l);
    case psNothing: return false;
    // Other styles are tested as a box that excludes its edge: with h = 5 an offset of 4 hits and
    // 5 misses.
    default: return std::abs(PX - ClickX) < h && std::abs(PY - ClickY) < v;
    }
}

void TBubbleSeries::DrawLegendShape(int ValueIndex, const TRect& Rect) {
    // The legend borrows the shared pointer, so its sizes are saved here and put back after the
    // base class has drawn.
    const int oldH = Pointer()->HorizSize(), oldV = Pointer()->VertSize();
    const int size = std::min(Rect.Width(), Rect.Height());
    Pointer()->ChangeHorizSize(size);
    Pointer()->ChangeVertSize(size);
    TPointSeries::DrawLegendShape(ValueIndex, Rect);
    Pointer()->ChangeHorizSize(oldH);
    Pointer()->ChangeVertSize(oldV);
}

bool TBubbleSeries::IsValidSourceOf(TChartSeries* Value) {
    // A null Value fails the cast, so it is refused like any other kind of series.
    return Value != this && dynamic_cast<TBubbleSeries*>(Value) != nullptr;
}

void TBubbleSeries::AddSampleValues(int NumValues, bool) {
    TSeriesRandomBounds b = RandomBounds(NumValues);
    for (int t = 0; t < NumValues; ++t) {
        const double y = RandomValue(RoundInt(b.YRange));
        // The last term is a floor that keeps sample bubbles visible. With a YRange of 300 and a
        // random 5, the radius is 300 / 15 + 20 = 40.
        const double r = RoundInt(b.YRange / (10 + RandomValue(15))) + b.YRange / 15;
        AddBubble(b.X, y, r);
        b.X += b.XStep;
    }
}

void TBubbleSeries::PrepareForGallery(bool IsEnabled) {
    TPointSeries::PrepareForGallery(IsEnabled);
    Pointer()->Gradient()->SetVisible(true);
}

void TBubbleSeries::Assign(TPersistent* Source) {
    // Another kind of source leaves FSquared alone, and the base class still copies what it can.
    if (auto* s = dynamic_cast<TBubbleSeries*>(Source)) FSquared = s->FSquared;
    TPointSeries::Assign(Source);
}

void PlotBubbleInitialization() {
    RegisterPlotSeries(TBubbleSeries::StaticClass(), &PlotMsg_GalleryBubble, &PlotMsg_GalleryStandard, 1);
}
void PlotBubbleFinalization() { UnRegisterPlotSeries({TBubbleSeries::StaticClass()}); }
