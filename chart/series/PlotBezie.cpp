// PlotBezie: the Bezier series.
#include "chart/series/PlotBezie.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/Math.h"

namespace {
// Joins a series' points with Bezier segments, stored style deciding how points are grouped.
// DrawAllValues turns the values into pixels, moves the pen to the first one and asks CurvePoints
// for the rest of the path. In 2D bsWindows that path goes to the canvas in one PolyBezierTo call;
// otherwise it is a polyline of Pieces() steps per segment, which allows a depth and a colour per
// segment.
const bool gPlotBezieStreamClasses = (RegisterClasses({TBezierSeries::StaticClass()}), true);
}

KW_IMPLEMENT_CLASS(TBezierSeries)
void TBezierSeries::DescribeClass(TClassBuilder<TBezierSeries>& c) {
    using T = TBezierSeries;
    c.Property("BezierStyle", &T::BezierStyle, &T::SetBezierStyle).Default(bsWindows);
    c.Property("NumBezierPoints", &T::NumBezierPoints, &T::SetNumBezierPoints).Default(32);
    c.Property("Pen", &TCustomChartElement::Pen, &TCustomChartElement::SetPen).Stored(false);
    c.Property("ColorEachLine", &TCustomSeries::ColorEachLine, &TCustomSeries::SetColorEachLine).Default(true);
    c.Property("LinePen", &TCustomLineSeries::LinePen, &TCustomLineSeries::SetLinePen);
}

TBezierSeries::TBezierSeries(TComponent* AOwner) : TCustomSeries(AOwner) {
    SetDrawLine(true);
    Pointer()->SetVisible(false);
    FunctionResultAsPoint = false;
}

void TBezierSeries::SetBezierStyle(TBezierStyle Value) {
    if (FBezierStyle == Value) return;
    FBezierStyle = Value;
    Repaint();
}

void TBezierSeries::SetNumBezierPoints(int Value) {
    // The check comes before the store, so a refused value leaves the old one in place. Values
    // above 1000 are stored as given and limited in Pieces().
    if (Value < 2) throw ChartException(PlotExtended::PlotMsg_LowBezierPoints);
    SetIntegerProperty(FNumBezierPoints, Value);
}

void TBezierSeries::SetSeriesColor(TColor Value) {
    TCustomSeries::SetSeriesColor(Value);
    LinePen()->SetColor(Value);
}

// The weights u*u, 2uT and T*T add up to 1: T = 0 gives A, T = 1 gives C, and B only pulls the
// curve. With x values 0, 10, 0 and T = 0.5 the result is 5.
TPoint TBezierSeries::Quadratic(const TPoint& A, const TPoint& B, const TPoint& C, double T) {
    const double u = 1 - T;
    return TPoint(static_cast<int>(Round(A.x * u * u + 2 * B.x * u * T + C.x * T * T)),
                  static_cast<int>(Round(A.y * u * u + 2 * B.y * u * T + C.y * T * T)));
}

TPoint TBezierSeries::Cubic(const TPoint& A, const TPoint& B, const TPoint& C, const TPoint& D, double T) {
    const double u = 1 - T;
    auto at = [&](int a, int b, int c, int d) {
        return static_cast<int>(Round(a * u * u * u + 3 * b * u * u * T + 3 * c * u * T * T + d * T * T * T));
    };
    return TPoint(at(A.x, B.x, C.x, D.x), at(A.y, B.y, C.y, D.y));
}

std::vector<TPoint> TBezierSeries::CurvePoints(const std::vector<TPoint>& P, bool Is3D) const {
    std::vector<TPoint> result;
    // P[0] is left out of the stepped styles: the caller has already moved there, and k starts at
    // 1 so that a shared end point is not repeated.
    const int pieces = Pieces();
    const int count = static_cast<int>(P.size());
    auto quadratic = [&](int j) {
        for (int k = 1; k <= pieces; ++k)
            result.push_back(Quadratic(P[j - 2], P[j - 1], P[j], static_cast<double>(k) / pieces));
    };
    auto cubic = [&](int j) {
        for (int k = 1; k <= pieces; ++k)
            result.push_back(Cubic(P[j - 3], P[j - 2], P[j - 1], P[j], static_cast<double>(k) / pieces));
    };
    switch (FBezierStyle) {
        case bsBezier3:
            // A segment starts at the end point of the one before. With 6 points, j is 2 and 4,
            // and P[5] is not reached by the curve.
            for (int j = 2; j <= count - 1; j += 2) quadratic(j);
            break;
        case bsBezier4:
            for (int j = 3; j <= count - 1; j += 3) cubic(j);
            break;
        case bsWindows:
            // The stepped form opens with a quadratic over P[0] to P[2], then adds cubics ending
            // at P[5], P[8] and so on.
            if (Is3D) {
                if (count > 2) quadratic(2);
                for (int j = 5; j <= count - 1; j += 3) cubic(j);
            } else {
                // PolyBezierTo takes two control points and an end point per segment, so the count
                // is cut to a multiple of three: 7 points give 6, fewer than 3 give none. P[0]
                // serves as start and as first control point.
                result.assign(P.begin(), P.begin() + (count / 3) * 3);
            }
            break;
    }
    return result;
}

void TBezierSeries::DrawAllValues() {
    if (!FParentChart || Count() == 0) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    const bool is3D = FParentChart->View3D();
    // All points are converted, not just the visible ones, because segments are grouped from index
    // 0; starting elsewhere would change the curve's shape.
    std::vector<TPoint> P(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i) P[static_cast<size_t>(i)] = TPoint(CalcXPos(i), CalcYPos(i));
    canvas->AssignVisiblePen(LinePen());
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBackMode(cbmTransparent);
    if (is3D) canvas->MoveTo3D(P[0].x, P[0].y, StartZ);
    else canvas->MoveTo(P[0].x, P[0].y);
    const std::vector<TPoint> curve = CurvePoints(P, is3D);
    // One call draws the whole curve with one pen, so ColorEachLine has no effect on this path.
    if (FBezierStyle == bsWindows && !is3D) {
        if (!curve.empty()) canvas->ReferenceCanvas()->PolyBezierTo(curve.data(), static_cast<int>(curve.size()));
    } else {
        // Each segment of n pieces ends at point j; its colour is point j's
        // when each line takes its point's colour.
        const int pieces = Pieces();
        const int first = FBezierStyle == bsBezier4 ? 3 : 2;
        int j = first;
        for (size_t k = 0; k < curve.size(); ++k) {
            // A multiple of pieces opens a new segment. With 32 pieces in bsBezier4, k = 0 takes
            // the colour of point 3 and k = 32 that of point 6; these steps must match the loops
            // in CurvePoints.
            if (k % static_cast<size_t>(pieces) == 0) {
                if (k > 0) j += FBezierStyle == bsBezier3 ? 2 : 3;
                if (ColorEachLine()) canvas->AssignVisiblePenColor(LinePen(), GetValueColor(j));
            }
            if (is3D) canvas->LineTo3D(curve[k].x, curve[k].y, StartZ);
            else canvas->LineTo(curve[k].x, curve[k].y);
        }
    }
    if (Pointer()->Visible())
        for (int i = 0; i < Count(); ++i) DrawPointer(P[static_cast<size_t>(i)].x, P[static_cast<size_t>(i)].y,
                                                      GetValueColor(i), i);
}

void TBezierSeries::PrepareForGallery(bool IsEnabled) {
    TChartSeries::PrepareForGallery(IsEnabled);
    // Three points are just enough for one segment in bsWindows and bsBezier3.
    FillSampleValues(3);
    SetColorEachPoint(IsEnabled);
    Pointer()->SetDraw3D(false);
}

void TBezierSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TBezierSeries*>(Source)) {
        FBezierStyle = s->FBezierStyle;
        FNumBezierPoints = s->FNumBezierPoints;
    }
    TCustomSeries::Assign(Source);
}

void PlotBezieInitialization() {
    RegisterPlotSeries(TBezierSeries::StaticClass(), &PlotExtended::PlotMsg_GalleryBezier, &PlotMsg_GalleryExtended,
                       1);
}
void PlotBezieFinalization() { UnRegisterPlotSeries({TBezierSeries::StaticClass()}); }
