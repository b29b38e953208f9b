// MyPoint: the line point and bar join series.
#include "chart/series/MyPoint.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"

namespace {
// Two series that add lines to what their base class draws. TMyPointSeries draws its lines first
// and the point over them, and keeps nothing between points. TBarJoinSeries draws the bar first
// and then a line to the bar drawn before it, so it carries a rectangle from one DrawBar call to
// the next and relies on DoBeforeDrawChart to forget it when a new drawing starts. Each series
// owns its pen, and a change to the pen repaints the chart.
const bool gMyPointStreamClasses = (RegisterClasses({TMyPointSeries::StaticClass(), TBarJoinSeries::StaticClass()}), true);
}

KW_IMPLEMENT_CLASS(TMyPointSeries)
void TMyPointSeries::DescribeClass(TClassBuilder<TMyPointSeries>& c) {
    c.Property("LinesPen", &TMyPointSeries::LinesPen, &TMyPointSeries::SetLinesPen);
}

TMyPointSeries::TMyPointSeries(TComponent* AOwner) : TPointSeries(AOwner) {
    FLinesPen = new TChartPen(TNotifyEvent(this, &TMyPointSeries::PenChanged));
    // TColor keeps red in its lowest byte, so this is pure red.
    FLinesPen->SetColor(TColor(0xFF));
    Pointer()->SetDraw3D(false);
    Pointer()->SetDefaultStyle(psDiamond);
    Pointer()->KeepStartingValues();
    FLinesPen->KeepStartingValues();
}

TMyPointSeries::~TMyPointSeries() { delete FLinesPen; }

void TMyPointSeries::DrawValue(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    if (canvas && GetHorizAxis() && GetVertAxis()) {
        const int x = CalcXPos(ValueIndex), y = CalcYPos(ValueIndex);
        // With a clear brush and a transparent background, the gaps of a dashed pen let the chart
        // show through.
        canvas->Brush()->SetStyle(bsClear);
        canvas->SetBackMode(cbmTransparent);
        canvas->AssignVisiblePen(FLinesPen);
        // The lines end where the axes are drawn: one path runs from the vertical axis across to
        // the point and on to the horizontal axis.
        const int left = GetVertAxis()->PosAxis(), bottom = GetHorizAxis()->PosAxis();
        if (Is3D()) {
            canvas->MoveTo3D(left, y, StartZ);
            canvas->LineTo3D(x, y, StartZ);
            canvas->LineTo3D(x, bottom, StartZ);
        } else {
            canvas->MoveTo(left, y);
            canvas->LineTo(x, y);
            canvas->LineTo(x, bottom);
        }
    }
    // Comes after the lines so that the pointer covers the corner where they meet.
    TPointSeries::DrawValue(ValueIndex);
}

void TMyPointSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TMyPointSeries*>(Source)) FLinesPen->Assign(s->FLinesPen);
    TPointSeries::Assign(Source);
}

KW_IMPLEMENT_CLASS(TBarJoinSeries)
void TBarJoinSeries::DescribeClass(TClassBuilder<TBarJoinSeries>& c) {
    c.Property("JoinPen", &TBarJoinSeries::JoinPen, &TBarJoinSeries::SetJoinPen);
}

TBarJoinSeries::TBarJoinSeries(TComponent* AOwner) : TBarSeries(AOwner) {
    FJoinPen = new TChartPen(TNotifyEvent(this, &TBarJoinSeries::PenChanged));
}

TBarJoinSeries::~TBarJoinSeries() { delete FJoinPen; }

void TBarJoinSeries::DoBeforeDrawChart() {
    TBarSeries::DoBeforeDrawChart();
    // Without this reset the first bar of a drawing would be joined to the last bar of the
    // previous drawing.
    FFirstBar = true;
}

void TBarJoinSeries::DrawBar(int ValueIndex, int StartPos, int EndPos) {
    TBarSeries::DrawBar(ValueIndex, StartPos, EndPos);
    const TRect bar = BarBounds();
    if (!FFirstBar) {
        TCanvas3D* canvas = Canvas3D();
        // Drawn from the last (a view turned to the left), the bar before is
        // the one on the right: the same line joins the same two bars.
        const bool forward = DrawValuesForward();
        const TRect& left = forward ? FPreviousBar : bar;
        const TRect& right = forward ? bar : FPreviousBar;
        // The style of the current bar decides both ends of the line, even if the bar before has
        // another one.
        const TBarStyle style = GetBarStyle(ValueIndex);
        TPoint from, to;
        if (style == bsPyramid || style == bsEllipse || style == bsArrow || style == bsCone) {
            // Pointed or round tops join at their tips.
            from = TPoint((left.Left + left.Right) / 2, left.Top);
            to = TPoint((right.Left + right.Right) / 2, right.Top);
        } else {
            // Flat tops are joined across the gap only: bars spanning 10 to 30 and 50 to 70 get a
            // line from 30 to 50, where the branch above would run from 20 to 60.
            from = TPoint(left.Right, left.Top);
            to = TPoint(right.Left, right.Top);
        }
        canvas->AssignVisiblePen(FJoinPen);
        // In 3D the line runs at the middle of the series' depth.
        if (Is3D()) canvas->LineWithZ(from.x, from.y, to.x, to.y, MiddleZ);
        else canvas->Line(from, to);
    }
    FFirstBar = false;
    // Kept for the first bar too, which draws no line itself but is the start of the next one.
    FPreviousBar = bar;
}

void TBarJoinSeries::PrepareForGallery(bool IsEnabled) {
    TBarSeries::PrepareForGallery(IsEnabled);
    // Blue sits in the high byte of a TColor, so this is pure blue.
    FJoinPen->SetColor(TColor(0xFF0000));
    FJoinPen->SetWidth(2);
    FillSampleValues(2);
}

void TBarJoinSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TBarJoinSeries*>(Source)) FJoinPen->Assign(s->FJoinPen);
    TBarSeries::Assign(Source);
}

void MyPointInitialization() {
    RegisterPlotSeries(TMyPointSeries::StaticClass(), &PlotExtended::PlotMsg_GalleryLinePoint,
                       &PlotExtended::PlotMsg_GallerySamples, 1);
    RegisterPlotSeries(TBarJoinSeries::StaticClass(), &PlotExtended::PlotMsg_GalleryBarJoin,
                       &PlotExtended::PlotMsg_GallerySamples, 1);
}
void MyPointFinalization() { UnRegisterPlotSeries({TMyPointSeries::StaticClass(), TBarJoinSeries::StaticClass()}); }
