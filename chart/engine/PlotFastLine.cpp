// PlotFastLine: the fast line series.
#include "chart/engine/PlotFastLine.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/TypInfoWithdraw.h"
#include "platform/win/WinUser.h"

#include <algorithm>

// Draws a series as a connected line, optionally as stairs, with breaks at null points when these
// aren't ignored. A full paint enters at DrawAllValues, which either hands the visible range to
// DrawColumns or walks it itself through Segment. With AutoRepaint off, NotifyNewValue instead
// adds the newest segment to the chart's buffer and invalidates the area around it. FOldX and
// FOldY tie these paths together: they hold the pixel position of the last point handled, and both
// they and the canvas position must be set before DrawValue or Segment runs.
KW_IMPLEMENT_CLASS(TFastLineSeries)
void TFastLineSeries::DescribeClass(TClassBuilder<TFastLineSeries>& c) {
    using T = TFastLineSeries;
    c.Property("AutoRepaint", &T::GetAutoRepaint, &T::SetAutoRepaint).Default(true);
    c.Property("DrawAllPoints", &T::DrawAllPoints, &T::SetDrawAllPoints).Default(true);
    c.Property("IgnoreNulls", &T::IgnoreNulls, &T::SetIgnoreNulls).Default(true);
    c.Property("InvertedStairs", &T::InvertedStairs, &T::SetInvertedStairs).Default(false);
    c.Property("Stairs", &T::Stairs, &T::SetStairs).Default(false);
    // One pen, published as LinePen, and no fill: the element's own are unused.
    WithdrawPublishedProperty(StaticClass(), "Brush");
    WithdrawPublishedProperty(StaticClass(), "Pen");
    c.Property("LinePen", &TCustomLineSeries::LinePen, &TCustomLineSeries::SetLinePen);
}

TFastLineSeries::TFastLineSeries(TComponent* AOwner) : TCustomLineSeries(AOwner) {
    FunctionResultAsPoint = false;
    KeepOuterNeighbour = true;
}

// Like the three setters after it, returns early on an unchanged value so that no needless repaint
// is requested.
void TFastLineSeries::SetDrawAllPoints(bool Value) {
    if (FDrawAllPoints == Value) return;
    FDrawAllPoints = Value;
    Repaint();
}

void TFastLineSeries::SetIgnoreNulls(bool Value) {
    if (FIgnoreNulls == Value) return;
    FIgnoreNulls = Value;
    Repaint();
}

void TFastLineSeries::SetInvertedStairs(bool Value) {
    if (FInvertedStairs == Value) return;
    FInvertedStairs = Value;
    Repaint();
}

void TFastLineSeries::SetStairs(bool Value) {
    if (FStairs == Value) return;
    FStairs = Value;
    Repaint();
}

// The recoloured stock pen needs the device's pen colour call.
void TFastLineSeries::SetFastPen(bool Value) {
    if (!PlotSetDCPenColor) return;
    FFastPen = Value;
}

// Copies the fields directly, so the setters here and their Repaint calls are bypassed. A source
// of another class skips the block and is left to the base class.
void TFastLineSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TFastLineSeries*>(Source)) {
        AutoRepaint = s->AutoRepaint;
        FDrawAllPoints = s->FDrawAllPoints;
        FFastPen = s->FFastPen;
        FIgnoreNulls = s->FIgnoreNulls;
        FInvertedStairs = s->FInvertedStairs;
        FStairs = s->FStairs;
    }
    TCustomLineSeries::Assign(Source);
}

// The pen and the series colour always agree.
void TFastLineSeries::SetPen(TChartPen* Value) {
    TCustomLineSeries::SetPen(Value);
    SetSeriesColor(Pen()->Color());
}

// SetPen ends here too, after the new pen is in place; writing the colour back to the pen is then
// harmless, because it came from that pen.
void TFastLineSeries::SetSeriesColor(TColor Value) {
    TCustomLineSeries::SetSeriesColor(Value);
    Pen()->SetColor(Value);
}

// Widens both sides by the pen width less half of what exceeds 2, in integer division: width 1
// gives 1, width 4 gives 4 - 1 = 3, width 10 gives 10 - 4 = 6. CalcVerticalMargins uses the same
// formula, so change the two together.
void TFastLineSeries::CalcHorizMargins(int& Left, int& Right) {
    TCustomLineSeries::CalcHorizMargins(Left, Right);
    const int w = Pen()->Width();
    const int grow = w - (w - 2) / 2;
    Left += grow;
    Right += grow;
}

void TFastLineSeries::CalcVerticalMargins(int& Top, int& Bottom) {
    TCustomLineSeries::CalcVerticalMargins(Top, Bottom);
    const int w = Pen()->Width();
    const int grow = w - (w - 2) / 2;
    Top += grow;
    Bottom += grow;
}

void TFastLineSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustomLineSeries::CreateSubGallery(AddSubChart);
    AddSubChart(PlotMsg_Marks);
    AddSubChart(PlotMsg_Dotted);
    AddSubChart(PlotMsg_Stairs);
}

// The case numbers follow the order in which CreateSubGallery adds its entries, so a new entry
// there needs its case here. Other indexes leave the series as it is.
void TFastLineSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TFastLineSeries*>(Series);
    if (!s) return;
    switch (Index) {
    case 1: s->Marks()->SetVisible(true); break;
    case 2: s->Pen()->SetSmallDots(true); break;
    case 3: s->SetStairs(true); break;
    default: break;
    }
}

void TFastLineSeries::CalcPosition(int ValueIndex, int& X, int& Y) {
    X = CalcXPos(ValueIndex);
    Y = CalcYPos(ValueIndex);
}

// The clear brush and transparent background mode let whatever lies behind show through the gaps
// of a dashed or dotted pen.
void TFastLineSeries::PrepareCanvas() {
    TCanvas3D* c = ParentChart() ? ParentChart()->Canvas3D() : nullptr;
    if (!c) return;
    c->AssignVisiblePen(Pen());
    c->Brush()->SetStyle(bsClear);
    c->SetBackMode(cbmTransparent);
}

// Uses the chart and canvas without testing them, so callers must have checked both.
void TFastLineSeries::DoMove(int X, int Y) {
    TCanvas3D* c = ParentChart()->Canvas3D();
    if (ParentChart()->View3D()) c->MoveTo3D(X, Y, MiddleZ);
    else c->MoveTo(X, Y);
}

// Continues from FOldX, FOldY to X, Y. Going from (10, 50) to (20, 30), stairs turn at (20, 50)
// and inverted stairs at (10, 30).
void TFastLineSeries::Segment(TCanvas3D* Canvas, bool Is3D, int X, int Y, bool Null) {
    if (FIgnoreNulls || !Null) {
        if (Is3D) {
            if (FStairs) {
                if (FInvertedStairs) Canvas->LineTo3D(FOldX, Y, MiddleZ);
                else Canvas->LineTo3D(X, FOldY, MiddleZ);
            }
            Canvas->LineTo3D(X, Y, MiddleZ);
        } else {
            if (FStairs) {
                if (FInvertedStairs) Canvas->LineTo(FOldX, Y);
                else Canvas->LineTo(X, FOldY);
            }
            Canvas->LineTo(X, Y);
        }
    } else {
        DoMove(X, Y);   // the line breaks before a null point
    }
    // Updated after a null point as well, so the next segment and its stair corner start from
    // where DoMove left the pen.
    FOldX = X;
    FOldY = Y;
}

void TFastLineSeries::DrawValue(int ValueIndex) {
    int x, y;
    CalcPosition(ValueIndex, x, y);
    // With FOldX, FOldY at (40, 10), a point at (40, 25) is drawn if all points are wanted and
    // skipped otherwise. A skipped point leaves the old position untouched.
    if (x == FOldX && (!FDrawAllPoints || y == FOldY)) return;
    Segment(ParentChart()->Canvas3D(), ParentChart()->View3D(), x, y, !FIgnoreNulls && IsNull(ValueIndex));
}

void TFastLineSeries::DrawAllValues() {
    TCustomAxisPanel* chart = ParentChart();
    if (!chart || !chart->Canvas3D() || FirstDrawnIndex < 0) return;
    PrepareCanvas();
    const int first = FirstDrawnIndex, last = LastDrawnIndex;
    TCanvas3D* canvas = chart->Canvas3D();
    const bool is3D = chart->View3D();
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    // The column route works in 2D and needs both axes, since it converts raw values through them.
    // Any condition that fails falls through to the point-by-point code below.
    if (h && v && FDrawAllPoints && !is3D && PlotLineColumnReduction && PlotPenDrawsThinSolid(Pen())) {
        DrawColumns(canvas, h, v, first, last);
        return;
    }
    // Starting one point before the visible range lets the line enter from outside it. When first
    // is 0 there is no such point, so the pen starts on point 0 itself.
    CalcPosition(first > 0 ? first - 1 : first, FOldX, FOldY);
    DoMove(FOldX, FOldY);
    if (first > 0) DrawValue(first);

    // One pass over the value lists: no per-point virtual call, no allocation.
    if (!h || !v) return;
    const double* xs = XValues()->Values();
    const double* ys = YValues()->Values();
    const bool checkNulls = !FIgnoreNulls;
    if (!FDrawAllPoints && XValues()->Order == loAscending) {
        // Only the first point of each pixel column is drawn. The columns
        // follow the ascending values, so the next point on another column
        // is found by halving the range instead of visiting every point.
        int i = first + 1;
        while (i <= last) {
            // FOldX is the column last drawn. If points 0 to 4 fall on column 10 and 5 to 7 on
            // column 11, i = 1 starts with lo = 1, hi = 8; mid 4 raises lo to 4, then mid 6 and
            // mid 5 lower hi to 5, which is drawn next.
            if (h->CalcXPosValue(xs[i]) == FOldX) {
                int lo = i, hi = last + 1;   // the answer lies in (lo, hi]
                while (hi - lo > 1) {
                    const int mid = lo + (hi - lo) / 2;
                    if (h->CalcXPosValue(xs[mid]) == FOldX) lo = mid;
                    else hi = mid;
                }
                i = hi;
                // hi never moved from last + 1, so the remaining points all share the column
                // already drawn.
                if (i > last) break;
            }
            const int x = h->CalcXPosValue(xs[i]);
            const int y = v->CalcYPosValue(ys[i]);
            Segment(canvas, is3D, x, y, checkNulls && IsNull(i));
            ++i;
        }
        return;
    }
    for (int i = first + 1; i <= last; ++i) {
        const int x = h->CalcXPosValue(xs[i]);
        // Testing the column before computing y saves the vertical conversion for points that are
        // dropped.
        if (x == FOldX && !FDrawAllPoints) continue;
        const int y = v->CalcYPosValue(ys[i]);
        if (x == FOldX && y == FOldY) continue;
        Segment(canvas, is3D, x, y, checkNulls && IsNull(i));
    }
}

// Every point drawn, through the points each pixel column needs: the same
// pixels as a segment to every point.
void TFastLineSeries::DrawColumns(TCanvas3D* Canvas, TChartAxis* H, TChartAxis* V, int First, int Last) {
    const double* xs = XValues()->Values();
    const double* ys = YValues()->Values();
    const bool checkNulls = !FIgnoreNulls;
    // Points are null only through their own colour, the palette or a colourless series.
    const bool mayBeNull = checkNulls && (HasPointColors() || ColorEachPoint() || GetSeriesColor() == clNone);
    TColumnPolyline line(Canvas, ColumnBuffer);
    int oldX, oldY;
    CalcPosition(First > 0 ? First - 1 : First, oldX, oldY);
    line.MoveTo(oldX, oldY);
    // Works like Segment, but on local coordinates and the polyline. Point 0 repeats the starting
    // position when First is 0, and the duplicate test drops it.
    auto point = [&](int i) {
        const int x = H->CalcXPosValue(xs[i]);
        const int y = V->CalcYPosValue(ys[i]);
        if (x == oldX && y == oldY) return;
        if (mayBeNull && IsNull(i)) {
            line.MoveTo(x, y);
        } else {
            if (FStairs) {
                if (FInvertedStairs) line.LineTo(oldX, y);
                else line.LineTo(x, oldY);
            }
            line.LineTo(x, y);
        }
        oldX = x;
        oldY = y;
    };
    // A break must be seen at its own point, so possible nulls force a visit to every point. So do
    // values not in ascending order, or a false return from PlotVisitColumnPoints.
    if (mayBeNull || XValues()->Order != loAscending ||
        !PlotVisitColumnPoints(H, V, xs, ys, First, Last, YSummary(), point))
        for (int i = First; i <= Last; ++i) point(i);
    line.Finish();
    // Hands the final position back to the shared fields, as the point-by-point route does through
    // Segment.
    FOldX = oldX;
    FOldY = oldY;
}

void TFastLineSeries::NotifyNewValue(TChartSeries* Sender, int ValueIndex) {
    if (AutoRepaint) {
        TCustomLineSeries::NotifyNewValue(Sender, ValueIndex);
        return;
    }
    TCustomAxisPanel* chart = ParentChart();
    if (!chart || !Active() || !chart->HandleAllocated() || !GetHorizAxis() || !GetVertAxis()) return;
    auto* canvas = dynamic_cast<TPlotCanvas3D*>(chart->Canvas3D());
    if (!canvas) return;
    // The first value has no predecessor, so both ends coincide and DrawValue draws nothing.
    const int from = ValueIndex > 0 ? ValueIndex - 1 : 0;
    CalcPosition(from, FOldX, FOldY);
    int x, y;
    CalcPosition(ValueIndex, x, y);
    TPoint a(FOldX, FOldY), b(x, y);
    if (chart->View3D()) {
        a = canvas->Calculate3DPosition(FOldX, FOldY, MiddleZ);
        b = canvas->Calculate3DPosition(x, y, MiddleZ);
    }
    const int pad = Pen()->Width() + 1;
    // RECT excludes its right and bottom edges, hence the extra 1 there. For ends (100, 50) and
    // (104, 40) with pen width 1, pad is 2 and the rectangle is 98, 38, 107, 53.
    RECT dirty{std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad + 1,
               std::max(a.y, b.y) + pad + 1};
    // Nothing is drawn outside a paint: the segment goes into the chart's
    // buffer, and only the area it covers is shown again. Without a buffer
    // that area is simply repainted.
    TBitmap* buffer = canvas->GetUseBuffer() ? canvas->Bitmap() : nullptr;
    if (buffer) {
        TCanvas* saved = canvas->ReferenceCanvas();
        // DoMove and DrawValue reach the canvas through the chart, so it must point at the buffer
        // while they run and be put back afterwards.
        canvas->SetCanvas(buffer->Canvas());
        HDC dc = buffer->Canvas()->Handle();
        HGDIOBJ oldPen = nullptr;
        if (FFastPen && PlotSetDCPenColor) {
            // The stock pen takes just its colour from Pen. It needs no deletion, but the previous
            // pen must be selected back into the device context.
            oldPen = SelectObject(dc, GetStockObject(DC_PEN));
            PlotSetDCPenColor(dc, static_cast<COLORREF>(ColorToRGB(Pen()->Color())));
        } else {
            canvas->AssignVisiblePen(Pen());
        }
        DoMove(FOldX, FOldY);
        DrawValue(ValueIndex);
        if (oldPen) SelectObject(dc, oldPen);
        canvas->SetCanvas(saved);
    }
    InvalidateRect(chart->Handle(), &dirty, FALSE);
}

void TFastLineSeries::PrepareLegendCanvas(int, TColor&, TBrushStyle&) { PrepareCanvas(); }

void TFastLineSeries::DrawLegendShape(int, const TRect& Rect) {
    TCanvas3D* c = ParentChart() ? ParentChart()->Canvas3D() : nullptr;
    if (!c) return;
    c->DoHorizLine(Rect.Left, Rect.Right, (Rect.Top + Rect.Bottom) / 2);
}

void TFastLineSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    Marks()->ApplyArrowLength(APosition);
    TCustomLineSeries::DrawMark(ValueIndex, St, APosition);
}

// Returns the index of a point hit exactly, or of the starting point of the segment hit, and -1
// for a miss. With point 4 at (10, 10) and point 5 at (20, 20), a click at (15, 15) gives 4.
int TFastLineSeries::Clicked(int X, int Y) {
    if (FirstDrawnIndex == -1 || LastDrawnIndex == -1) return -1;
    TCustomAxisPanel* chart = ParentChart();
    // Must come before p is built, so that the hit test compares positions in the same flat
    // coordinates CalcPosition yields.
    if (chart && chart->View3D() && chart->Canvas3D()) chart->Canvas3D()->Calculate2DPosition(X, Y, MiddleZ);
    const TPoint p(X, Y);
    int oldX = 0, oldY = 0;
    for (int i = FirstDrawnIndex; i <= LastDrawnIndex; ++i) {
        int x, y;
        CalcPosition(i, x, y);
        if (x == X && y == Y) return i;
        // The first point has no segment leading to it, and oldX, oldY hold no real position until
        // it has been passed.
        if (i > FirstDrawnIndex && PointInLine(p, oldX, oldY, x, y)) return i - 1;
        oldX = x;
        oldY = y;
    }
    return -1;
}
