// PlotVolumePipe: the volume pipe series.
#include "chart/series/PlotVolumePipe.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/Math.h"

#include <algorithm>
#include <cmath>

namespace {
// Draws a series as one horizontal pipe that narrows to the right and is cut into slices by value.
// DrawAllValues first has GetBoundingRectangle set the pipe's corners, then asks CalcSegment for
// the right end of each slice and keeps every drawn quadrilateral in FSegments. DrawMark and
// Clicked work from those stored shapes, so they reflect the last drawing. The static initialiser
// registers the class for streaming when the program loads, while gallery registration is left to
// PlotVolumePipeInitialization.
const bool gPlotVolumePipeStreamClasses = (RegisterClasses({TVolumePipeSeries::StaticClass()}), true);
const char* const SampleLabels[] = {"Cars", "Phones", "Tables", "Monitors", "Lamps"};
}  // namespace

KW_IMPLEMENT_CLASS(TVolumePipeSeries)
void TVolumePipeSeries::DescribeClass(TClassBuilder<TVolumePipeSeries>& c) {
    using T = TVolumePipeSeries;
    // The defaults named here agree with the constructor and the field initialisers. Change both
    // together, since a streamed property equal to its default is normally not written.
    c.Property("ColorEachPoint", &TChartSeries::ColorEachPoint, &TChartSeries::SetColorEachPoint).Default(true);
    c.Property("ConePercent", &T::ConePercent, &T::SetConePercent).Default(30);
    c.Property("Gradient", &T::Gradient, &T::SetGradient);
    c.Property("LinesPen", &T::LinesPen, &T::SetLinesPen);
}

TVolumePipeSeries::TVolumePipeSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    // Both parts report their changes to PartChanged, which repaints the series. The destructor
    // deletes them, as the series owns them.
    FGradient = new TPlotGradient(TNotifyEvent(this, &TVolumePipeSeries::PartChanged));
    FGradient->SetVisible(true);
    FGradient->SetMidColor(clWhite);
    FGradient->KeepStartingValues();
    FLinesPen = new TChartPen(TNotifyEvent(this, &TVolumePipeSeries::PartChanged));
    SetColorEachPoint(true);
}

TVolumePipeSeries::~TVolumePipeSeries() {
    delete FGradient;
    delete FLinesPen;
}

// The sign is dropped, so -30 takes as much of the pipe as 30.
double TVolumePipeSeries::Size(int ValueIndex) const { return std::fabs(MandatoryValueList()->Value(ValueIndex)); }

void TVolumePipeSeries::DoBeforeDrawChart() {
    TChartSeries::DoBeforeDrawChart();
    if (Active() && GetVertAxis()) GetVertAxis()->SetVisible(false);
}

int TVolumePipeSeries::GetMaxMarkHeight() {
    if (!FParentChart) return 0;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    // The marks' font has to be on the canvas before the height is read, because the measurement
    // uses the current font. The result is the tallest mark among the drawn points, for example 26
    // for a two-line mark in a font 13 pixels high.
    canvas->AssignFont(Marks()->Font());
    const int fontHeight = canvas->GetFontHeight();
    int result = 0;
    for (int t = std::max(0, FirstDrawnIndex); t <= LastDrawnIndex && t < Count(); ++t) {
        int lines = 1;
        FParentChart->MultiLineTextWidth(GetMarkText(t), lines);
        result = std::max(result, fontHeight * lines);
    }
    return result;
}

void TVolumePipeSeries::GetBoundingRectangle() {
    TRect r = FParentChart->ChartRect;
    if (Marks()->Visible()) r.Top += GetMaxMarkHeight();
    // The percentage is halved with integer division because the narrowing is shared by the top
    // and bottom edges. With H = 200 and 30 percent, c is 15 and each right corner moves in by 30
    // pixels; at 100 percent both meet at mid-height.
    const int H = r.Bottom - r.Top, c = std::clamp(FConePercent, 0, 100) / 2;
    FCorners = {TPoint(r.Left + 2, r.Top + 2), TPoint(r.Right - 2, static_cast<int>(Round(r.Top + H * c * 0.01))),
                TPoint(r.Right - 2, static_cast<int>(Round(r.Bottom - H * c * 0.01))),
                TPoint(r.Left + 2, r.Bottom - 2)};
}

// Uses FCorners, so GetBoundingRectangle must have run first. The values are summed from the first
// point on each call, so rounding in one segment does not carry over into the next. A total of
// zero gives 0 and avoids the division.
int TVolumePipeSeries::CalcSegment(int ValueIndex) {
    double total = 0;
    for (int t = 0; t < Count(); ++t) total += Size(t);
    if (total <= 0) return 0;
    double upTo = 0;
    for (int t = 0; t <= ValueIndex && t < Count(); ++t) upTo += Size(t);
    const TPoint p0 = FCorners[0], p1 = FCorners[1], p2 = FCorners[2], p3 = FCorners[3];
    const double W = p1.x - p0.x, hL = p3.y - p0.y, hR = p2.y - p1.y, dh = hL - hR;
    const double fraction = upTo / total;
    // A pipe that does not narrow (the small inset can even widen it) is a
    // rectangle: segments widths are proportional to their values.
    if (FConePercent <= 1 || dh <= 0) return static_cast<int>(Round(W * fraction));
    const double area = Round(W * (hL + hR) * 0.5);
    // The area left of x is x * hL - dh * x * x / (2 * W), which is set equal to a. With W = 200,
    // hL = 100, hR = 60 and half the total, a is 8000 and x comes to about 87.7, rounded to 88:
    // less than half the width, because the left side is taller.
    const double a = area * fraction;
    // Smaller root of dh x^2 - 2 W hL x + 2 W a = 0; a pipe narrowing to a
    // point can leave the root's argument a little below zero.
    const double disc = std::max(0.0, W * W * hL * hL - 2 * dh * W * a);
    const double x = (W * hL - std::sqrt(disc)) / dh;
    return static_cast<int>(Round(std::clamp(x, 0.0, W)));
}

void TVolumePipeSeries::PaintGradient(const std::vector<TPoint>& Points, TColor Color) {
    // Setting the gradient's colours notifies PartChanged, so the guard is held to keep a drawing
    // from asking for another one. Both ends get the point's colour, leaving the gradient's middle
    // colour as the contrast.
    TNoRepaint guard(FParentChart);
    FGradient->SetStartColor(Color);
    FGradient->SetEndColor(Color);
    FGradient->Draw(FParentChart->Canvas3D(), Points, StartZ, FParentChart->View3D());
}

void TVolumePipeSeries::DrawAllValues() {
    FSegments.clear();
    if (!FParentChart) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    const bool is3D = FParentChart->View3D();
    canvas->Brush()->SetStyle(bsClear);
    if (FConePercent > 100) FConePercent = 100;
    GetBoundingRectangle();
    const TPoint p0 = FCorners[0], p1 = FCorners[1], p3 = FCorners[3];
    const int W = p1.x - p0.x, drop = p1.y - p0.y;
    FSegments.resize(static_cast<size_t>(Count()));
    // The slope calculation below divides by W, so a pipe without width draws no segments. Their
    // FSegments entries then stay empty.
    if (W != 0) {
        int prevE = p0.x, prevD = 0;
        for (int t = 0; t < Count(); ++t) {
            // A null point keeps its empty entry, which DrawMark and Clicked test for, so indexes
            // in FSegments still match point indexes.
            if (IsNull(t)) continue;
            const int x = CalcSegment(t), e = p0.x + x;
            // The edge moves in linearly along the pipe: with x = 88, W = 200 and a drop of 20, d
            // is 9. The top edge goes down and the bottom edge up by that amount.
            const int d = static_cast<int>(Round(static_cast<double>(x) / W * drop));
            std::vector<TPoint>& q = FSegments[static_cast<size_t>(t)];
            // The left side reuses the previous segment's right end and inset, so neighbours share
            // an edge without gaps. DrawMark relies on this corner order.
            q = {TPoint(e, p3.y - d), TPoint(e, p0.y + d), TPoint(prevE, p0.y + prevD), TPoint(prevE, p3.y - prevD)};
            const TColor color = GetValueColor(t);
            if (FLinesPen->Visible()) canvas->AssignVisiblePen(FLinesPen);
            else canvas->Pen()->SetStyle(psClear);
            if (FGradient->Visible()) {
                PaintGradient(q, color);
                // The polygon below would otherwise fill over the gradient just painted; with a
                // clear brush it only adds the outline.
                canvas->Brush()->SetStyle(bsClear);
            } else {
                canvas->AssignBrush(Brush(), color);
            }
            // Without a gradient this polygon is also the fill, so it is drawn even when the lines
            // pen is hidden.
            if (FLinesPen->Visible() || !FGradient->Visible()) {
                if (FLinesPen->Visible()) canvas->AssignVisiblePen(FLinesPen);
                if (is3D) canvas->PolygonWithZ(q, StartZ);
                else canvas->Polygon(q);
            }
            prevE = e;
            prevD = d;
        }
    }
    // The series' own pen frames the whole pipe, while LinesPen outlines the single segments. It
    // is drawn last so that it lies over them.
    if (Pen()->Visible()) {
        canvas->AssignVisiblePen(Pen());
        canvas->Brush()->SetStyle(bsClear);
        const TPointArray outline(FCorners.begin(), FCorners.end());
        if (is3D) canvas->PolygonWithZ(outline, StartZ);
        else canvas->Polygon(outline);
    }
}

void TVolumePipeSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    if (ValueIndex < static_cast<int>(FSegments.size()) && !FSegments[static_cast<size_t>(ValueIndex)].empty()) {
        const std::vector<TPoint>& q = FSegments[static_cast<size_t>(ValueIndex)];
        // Corner 0 is on the right end and corner 2 on the left, so x is the segment's middle. The
        // mark goes into the strip that GetBoundingRectangle keeps free above the pipe, with an
        // arrow of no length.
        const int x = (q[0].x + q[2].x) / 2, top = FParentChart->ChartRect.Top;
        APosition.TopLeft = TPoint(x - APosition.Width / 2, top);
        APosition.ArrowStart = APosition.ArrowEnd = TPoint(x, top + APosition.Height);
    }
    TChartSeries::DrawMark(ValueIndex, St, APosition);
}

int TVolumePipeSeries::Clicked(int X, int Y) {
    const int result = TChartSeries::Clicked(X, Y);
    if (result != -1 || !FParentChart) return result;
    int x = X, y = Y;
    // The segments are stored in flat coordinates at StartZ, so in 3D the mouse position is
    // converted to that plane before the polygon test.
    if (FParentChart->View3D()) FParentChart->Canvas3D()->Calculate2DPosition(x, y, StartZ);
    for (int t = 0; t < static_cast<int>(FSegments.size()); ++t) {
        const std::vector<TPoint>& q = FSegments[static_cast<size_t>(t)];
        if (!q.empty() && PointInPolygon(TPoint(x, y), q)) return t;
    }
    return -1;
}

void TVolumePipeSeries::AddSampleValues(int NumValues, bool) {
    for (int t = 0; t < NumValues; ++t) Add(RandomValue(1000) + 1, SampleLabels[t % 5]);
}

void TVolumePipeSeries::Assign(TPersistent* Source) {
    // A source of another class skips the pipe's own settings but still reaches the inherited
    // Assign.
    if (auto* s = dynamic_cast<TVolumePipeSeries*>(Source)) {
        FConePercent = s->FConePercent;
        FGradient->Assign(s->FGradient);
        FLinesPen->Assign(s->FLinesPen);
    }
    TChartSeries::Assign(Source);
}

void PlotVolumePipeInitialization() {
    RegisterPlotSeries(TVolumePipeSeries::StaticClass(), &PlotExtended::PlotMsg_GalleryVolumePipe,
                       &PlotExtended::PlotMsg_GalleryStats, 1);
}
void PlotVolumePipeFinalization() { UnRegisterPlotSeries({TVolumePipeSeries::StaticClass()}); }
