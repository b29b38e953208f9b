// PlotArrow: the arrow series.
#include "chart/series/PlotArrow.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotProcs.h"

#include <algorithm>
#include <cmath>

namespace {
// Draws an arrow for each point, from a start held in the point's own X and Y values to an end
// held at the same index of two further lists. AddArrow fills the four values, GetArrowPoints
// turns them into canvas positions, and DrawValue and Clicked both work from those positions, so
// what is drawn and what is hit agree. The extent methods take in both ends. The constant below
// exists for its initializer, which registers the class as the program starts.
const bool gPlotArrowStreamClasses = (RegisterClasses({TArrowSeries::StaticClass()}), true);
}

KW_IMPLEMENT_CLASS(TArrowSeries)
void TArrowSeries::DescribeClass(TClassBuilder<TArrowSeries>& c) {
    using T = TArrowSeries;
    // The default repeats the starting value of FArrowPercent in the class, so a change to one
    // needs the same change to the other.
    c.Property("ArrowPercent", &T::ArrowPercent, &T::SetArrowPercent).Default(50);
    c.Property("ArrowWidth", &T::ArrowWidth, &T::SetArrowWidth).Stored(false);
    c.Property("ArrowHeight", &T::ArrowHeight, &T::SetArrowHeight).Stored(false);
    // The X and Y values are stored as the start values.
    c.Property("XValues", &TChartSeries::XValues, &TChartSeries::SetXValues).Stored(false);
    c.Property("YValues", &TChartSeries::YValues, &TChartSeries::SetYValues).Stored(false);
    c.Property("StartXValues", &T::StartXValues, &T::SetStartXValues);
    c.Property("StartYValues", &T::StartYValues, &T::SetStartYValues);
    c.Property("EndXValues", &T::EndXValues, &T::SetEndXValues);
    c.Property("EndYValues", &T::EndYValues, &T::SetEndYValues);
}

TArrowSeries::TArrowSeries(TComponent* AOwner) : TPointSeries(AOwner) {
    XValues()->InitDateTime(true);
    FEndXValues = new TChartValueList(this, PlotMsg_ValuesArrowEndX);
    // The end X values get the same date-time setting as the start X values, since both are placed
    // along the same axis.
    FEndXValues->InitDateTime(true);
    FEndYValues = new TChartValueList(this, PlotMsg_ValuesArrowEndY);
    // A point whose start lies outside the visible range can still have an arrow that reaches into
    // it, so the points are not cut down to that range.
    LimitToVisiblePoints = false;
    Pointer()->SetInflateMargins(false);
    Pointer()->KeepStartingValues();
    Marks()->Pen()->SetVisible(false);
    Marks()->SetTransparent(true);
    Marks()->KeepStartingValues();
}

int TArrowSeries::AddArrow(double X0, double Y0, double X1, double Y1, const AnsiString& Label, TColor Color) {
    // The end values have to be pending before AddXY adds the point, so that the new index finds
    // its end as well as its start.
    FEndXValues->PendingValue = X1;
    FEndYValues->PendingValue = Y1;
    return AddXY(X0, Y0, Label, Color);
}

void TArrowSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TArrowSeries*>(Source)) FArrowPercent = s->FArrowPercent;
    TPointSeries::Assign(Source);
}

void TArrowSeries::GetArrowPoints(int ValueIndex, TPoint& From, TPoint& To) {
    From = TPoint(CalcXPos(ValueIndex), CalcYPos(ValueIndex));
    To = TPoint(CalcXPosValue(FEndXValues->GetValue(ValueIndex)), CalcYPosValue(FEndYValues->GetValue(ValueIndex)));
}

void TArrowSeries::DrawValue(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    const TColor color = GetValueColor(ValueIndex);
    const bool is3D = Is3D();
    if (is3D) Pointer()->PrepareCanvas(canvas, color);
    else canvas->AssignVisiblePenColor(Pointer()->Pen(), color);
    TPoint from, to;
    GetArrowPoints(ValueIndex, from, to);
    canvas->Arrow(is3D, from, to, ArrowWidth(), ArrowHeight(), MiddleZ, FArrowPercent);
}

int TArrowSeries::Clicked(int X, int Y) {
    // The arrows are drawn at MiddleZ: in 3D the click is taken back there
    // before it is held against their flat positions.
    if (TCanvas3D* canvas = Canvas3D(); canvas && Is3D()) canvas->Calculate2DPosition(X, Y, MiddleZ);
    const TPoint click(X, Y);
    for (int t = 0; t < Count(); ++t) {
        TPoint from, to;
        GetArrowPoints(t, from, to);
        // The search runs up from index 0 and stops at the first hit, so where two arrows cross
        // the one with the lower index is returned.
        if (PointInLineTolerance(click, from.x, from.y, to.x, to.y, Pen()->Width())) return t;
    }
    return -1;
}

// An arrow from X 2 to X 9 needs an axis up to 9, so the ends count as well as the starts.
double TArrowSeries::MaxXValue() { return std::max(TPointSeries::MaxXValue(), FEndXValues->GetMaxValue()); }
double TArrowSeries::MinXValue() { return std::min(TPointSeries::MinXValue(), FEndXValues->GetMinValue()); }
double TArrowSeries::MaxYValue() { return std::max(TPointSeries::MaxYValue(), FEndYValues->GetMaxValue()); }
double TArrowSeries::MinYValue() { return std::min(TPointSeries::MinYValue(), FEndYValues->GetMinValue()); }

void TArrowSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) { TPointSeries::CreateSubGallery(AddSubChart); }

bool TArrowSeries::IsValidSourceOf(TChartSeries* Value) {
    return Value != this && dynamic_cast<TArrowSeries*>(Value) != nullptr;
}

void TArrowSeries::AddSampleValues(int NumValues, bool) {
    const TSeriesRandomBounds b = RandomBounds(NumValues);
    // With 3 values and a step of 2, c is 6: the starts scatter over the whole width and do not
    // advance step by step.
    const int c = RoundInt(NumValues * b.XStep);
    const int d = RoundInt(b.YRange);
    for (int t = 0; t < NumValues; ++t) {
        const double x0 = b.X + RandomValue(c), y0 = b.MinY + RandomValue(d);
        AddArrow(x0, y0, x0 + RandomValue(c), y0 + RandomValue(d));
    }
}

void TArrowSeries::PrepareForGallery(bool IsEnabled) {
    TPointSeries::PrepareForGallery(IsEnabled);
    FillSampleValues(3);
    SetArrowWidth(12);
    SetArrowHeight(12);
    if (!IsEnabled) SetSeriesColor(clSilver);
}

void PlotArrowInitialization() {
    RegisterPlotSeries(TArrowSeries::StaticClass(), &PlotMsg_GalleryArrow, &PlotMsg_GalleryExtended, 2);
}
void PlotArrowFinalization() { UnRegisterPlotSeries({TArrowSeries::StaticClass()}); }
