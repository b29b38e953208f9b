// ErrorBar: the error, error bar and high-low series.
#include "chart/series/ErrorBar.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "chart/series/PlotRectBatch.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

using namespace PlotExtended;

namespace {
// Draws points with error whiskers, with or without a bar beneath, and a band between a high line
// and a low line. For the error series one routine turns a point's error and the current bar
// bounds into a whisker, and the direct and the batched drawing both start from it, so they have
// to stay alike. The error and low amounts sit in value lists beside the inherited ones and are
// handed over as a pending value just before a point is added. The high-low series keeps the
// pixels of the point drawn before between calls, so its points must be drawn in sequence.
const bool gErrorBarStreamClasses = (RegisterClasses({TErrorSeries::StaticClass(), TErrorBarSeries::StaticClass(),
                                              THighLowSeries::StaticClass()}),
                             true);

// Beyond the integer range or not finite: 0.
int RoundPixel(double v) {
    // Casting a double that does not fit an int is undefined, so this test must come before the
    // cast.
    if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}
}  // namespace

// --- error series base -----------------------------------------------------------------
KW_IMPLEMENT_CLASS(TCustomErrorSeries)
void TCustomErrorSeries::DescribeClass(TClassBuilder<TCustomErrorSeries>& c) {
    using T = TCustomErrorSeries;
    c.Property("ErrorPen", &T::ErrorPen, &T::SetErrorPen);
    c.Property("ErrorValues", &T::ErrorValues, &T::SetErrorValues);
    // The defaults given here repeat the initial values of the fields in the class, so change both
    // together.
    c.Property("ErrorWidth", &T::ErrorWidth, &T::SetErrorWidth).Default(100);
    c.Property("ErrorWidthUnits", &T::ErrorWidthUnits, &T::SetErrorWidthUnits).Default(ewuPercent);
}

KW_IMPLEMENT_CLASS(TErrorSeries)
void TErrorSeries::DescribeClass(TClassBuilder<TErrorSeries>& c) {
    // The style is described for this class and not in the shared base, so the error bar series
    // does not describe it and simply starts at essTop.
    c.Property("ErrorStyle", &TCustomErrorSeries::ErrorStyle, &TCustomErrorSeries::SetErrorStyle)
        .Default(essTopBottom);
}

KW_IMPLEMENT_CLASS(TErrorBarSeries)
void TErrorBarSeries::DescribeClass(TClassBuilder<TErrorBarSeries>&) {}

TCustomErrorSeries::TCustomErrorSeries(TComponent* AOwner) : TBarSeries(AOwner) {
    FErrorPen = new TChartPen(TNotifyEvent(this, &TCustomErrorSeries::SubChanged));
    FErrorValues = new TChartValueList(this, PlotMsg_ValuesStdError);
    Marks()->SetVisible(false);
    Marks()->KeepStartingValues();
}

// Only the pen is deleted here; the value list was given this series when it was made and is left
// alone.
TCustomErrorSeries::~TCustomErrorSeries() { delete FErrorPen; }

// The whisker continues the bar outwards from its end, so the style starts at essTop and not at
// the base's essTopBottom.
TErrorBarSeries::TErrorBarSeries(TComponent* AOwner) : TCustomErrorSeries(AOwner) { SetErrorStyle(essTop); }

void TCustomErrorSeries::SetErrorStyle(TErrorSeriesStyle Value) {
    if (FErrorStyle == Value) return;
    FErrorStyle = Value;
    Repaint();
}

void TCustomErrorSeries::SetErrorWidthUnits(TErrorWidthUnits Value) {
    if (FErrorWidthUnits == Value) return;
    FErrorWidthUnits = Value;
    Repaint();
}

// The error is parked in its list before AddXY runs, because AddXY has no argument for it. With
// the two lines swapped the point would be added without its error, which would then wait for the
// next point.
int TCustomErrorSeries::AddErrorBar(double X, double Y, double Error, const AnsiString& Label, TColor Color) {
    FErrorValues->PendingValue = Error;
    return AddXY(X, Y, Label, Color);
}

void TCustomErrorSeries::PrepareErrorPen(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    // Without a bar the whisker is the whole point and takes the point's colour. With a bar, or
    // for index -1, which stands for no particular point, the pen keeps its own colour.
    if (ValueIndex != -1 && !DrawsBar()) canvas->AssignVisiblePenColor(FErrorPen, GetValueColor(ValueIndex));
    else canvas->AssignVisiblePen(FErrorPen);
    canvas->SetBackMode(cbmTransparent);
}

// A width of 0 means the full bar width in either unit. Otherwise pixels are used as they are, and
// a percentage is taken of the bar: 50 on a bar 30 pixels wide gives 15.
int TCustomErrorSeries::ErrorCapWidth(int BarWidth) const {
    if (FErrorWidth == 0) return BarWidth;
    if (FErrorWidthUnits == ewuPixels) return FErrorWidth;
    return RoundPixel(FErrorWidth * BarWidth * 0.01);
}

namespace {

// The whiskers the style draws from (X, Y), each by its far end: a
// horizontal one by its X, a vertical one by its Y. Drawn and batched alike.
template <class Horizontal, class Vertical>
void EachWhisker(TErrorSeriesStyle Style, int X, int Y, int Length, Horizontal horizontal, Vertical vertical) {
    // Length may be negative, which turns the whisker round. Pixel Y grows downwards, so essTop
    // from Y 100 with Length 20 ends at 80, and with Length -20 at 120.
    switch (Style) {
    case essLeft: horizontal(X - Length); break;
    case essRight: horizontal(X + Length); break;
    case essLeftRight:
        horizontal(X - Length);
        horizontal(X + Length);
        break;
    case essTop: vertical(Y - Length); break;
    case essBottom: vertical(Y + Length); break;
    case essTopBottom:
        vertical(Y - Length);
        vertical(Y + Length);
        break;
    }
}

}  // namespace

// Draws with the pen already on the canvas, so PrepareErrorPen has to run first. For a Width of 7,
// half is 3 and end is 4: the cap goes from X - 3 up to but not including X + 4, seven pixels
// centred on X.
void TCustomErrorSeries::DrawError(int X, int Y, int Width, int Length, bool Draw3D) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    // A cap runs from - half to + half and inks exactly Width pixels (a line
    // leaves its last one out): as wide as the bar, or the pixels set.
    const int half = Width / 2, end = Width - half, z = MiddleZ;
    // Each whisker is two strokes, the stem from the point to the far end and then the cap across
    // that end.
    auto horizontal = [&](int xe) {
        if (Draw3D) {
            canvas->HorizLine3D(X, xe, Y, z);
            canvas->VertLine3D(xe, Y - half, Y + end, z);
        } else {
            canvas->DoHorizLine(X, xe, Y);
            canvas->DoVertLine(xe, Y - half, Y + end);
        }
    };
    auto vertical = [&](int ye) {
        if (Draw3D) {
            canvas->VertLine3D(X, Y, ye, z);
            canvas->HorizLine3D(X - half, X + end, ye, z);
        } else {
            canvas->DoVertLine(X, Y, ye);
            canvas->DoHorizLine(X - half, X + end, ye);
        }
    };
    EachWhisker(FErrorStyle, X, Y, Length, horizontal, vertical);
}

// Reads FBarBounds, so it must be called while those bounds still belong to this point. The output
// arguments hold a full whisker only when the result is true.
bool TCustomErrorSeries::ErrorWhisker(int ValueIndex, int& X, int& Y, int& Width, int& Length) {
    // The error list can be shorter than the list of points; a point past its end has no whisker.
    if (!FErrorPen->Visible() || ValueIndex >= FErrorValues->Count()) return false;
    // The sign of the error is dropped: the direction comes from the style and from the side of
    // the origin the bar is on.
    const double error = std::fabs(FErrorValues->Values()[ValueIndex]);
    // NaN is not equal to 0, so it needs a test of its own before it reaches the pixel conversion.
    if (error == 0 || std::isnan(error)) return false;
    const int barWidth = FBarBounds.Right - FBarBounds.Left;
    Width = ErrorCapWidth(barWidth);
    Y = CalcYPosValue(YValue(ValueIndex));
    const bool vertical = FErrorStyle == essTop || FErrorStyle == essBottom || FErrorStyle == essTopBottom;
    // The error is measured on the axis it is drawn along, so a left or right whisker is in units
    // of the horizontal axis.
    Length = vertical ? CalcYSizeValue(error) : CalcXSizeValue(error);
    // A bar below its origin has its whisker pointing away from the origin.
    if (DrawsBar() && YValue(ValueIndex) < PointOrigin(ValueIndex, false)) Length = -Length;
    // In a 100% stack the whisker starts at axis value 100 and not at the point's own value, while
    // its length still comes from the plain error.
    if (MultiBar() == mbStacked100) Y = CalcYPosValue(100);
    X = (FBarBounds.Left + FBarBounds.Right) / 2;
    return true;
}

void TCustomErrorSeries::DrawBar(int ValueIndex, int StartPos, int EndPos) {
    // The bar goes first so that the whisker lies on top of it.
    if (DrawsBar()) TBarSeries::DrawBar(ValueIndex, StartPos, EndPos);
    int x, y, width, length;
    if (!ErrorWhisker(ValueIndex, x, y, width, length)) return;
    PrepareErrorPen(ValueIndex);
    DrawError(x, y, width, length, Is3D());
}

// The exact type is compared, not the ancestry: a class derived from these two may draw its bars
// differently, and batching would pass over that drawing.
bool TCustomErrorSeries::CanBatchBars() {
    const std::type_info& type = typeid(*this);
    if (type != typeid(TErrorSeries) && type != typeid(TErrorBarSeries)) return false;
    // The inks are remembered for one pass only, as the pen or the point colours may change before
    // the next.
    FErrorInks.clear();
    // Whiskers alone can be batched; bars only when they are plain rectangles without tick lines.
    return !DrawsBar() || (BarStyle() == bsRectangle && !TickLines()->Visible());
}

bool TCustomErrorSeries::BatchBar(int ValueIndex, TPlotRectBatch& Batch) {
    if (DrawsBar()) {
        const TBarInks* k = BarInks(FBarColor);
        // The bounds can be upside down, with Top 200 and Bottom 150 for instance, so the two are
        // put in order for the batch.
        if (!k || !BatchRectangle(*k, FBarBounds.Left, std::min(FBarBounds.Top, FBarBounds.Bottom), FBarBounds.Right,
                                  std::max(FBarBounds.Top, FBarBounds.Bottom), Batch))
            return false;
    }
    int X, Y, width, length;
    // A point without a whisker still counts as done, since its bar, if it has one, is already in
    // the batch.
    if (!ErrorWhisker(ValueIndex, X, Y, width, length)) return true;
    // The error pen's ink, as PrepareErrorPen gives it for the point's colour.
    const TColor key = DrawsBar() ? clNone : FBarColor;
    // There is one entry for each key met in the pass. With bars the key is clNone for all points,
    // so the pen is prepared once and its ink reused.
    const std::pair<TColor, COLORREF>* ink = nullptr;
    for (const auto& k : FErrorInks)
        if (k.first == key) ink = &k;
    if (!ink) {
        PrepareErrorPen(ValueIndex);
        bool visible = false;
        COLORREF color = 0;
        // The ink is read back from the canvas, so it is the colour PrepareErrorPen really
        // selected. If no visible ink can be had, the point is refused.
        if (!TPlotRectBatch::PenInk(Canvas3D(), visible, color) || !visible) return false;
        FErrorInks.emplace_back(key, color);
        // The pointer is taken after the entry is added, because a growing vector may move its
        // elements and leave older pointers dangling.
        ink = &FErrorInks.back();
    }
    const COLORREF pen = ink->second;
    const int half = width / 2, end = width - half;
    // These strokes repeat the ones in DrawError without the depth; a change to the shape has to
    // be made in both.
    auto horizontal = [&](int xe) {
        Batch.HorizLine(X, xe, Y, pen);
        Batch.VertLine(xe, Y - half, Y + end, pen);
    };
    auto vertical = [&](int ye) {
        Batch.VertLine(X, Y, ye, pen);
        Batch.HorizLine(X - half, X + end, ye, pen);
    };
    EachWhisker(FErrorStyle, X, Y, length, horizontal, vertical);
    return true;
}

// The sides a whisker points to get at least the pen's width as margin. The larger value wins, so
// a margin the bar series already asks for is not added to.
void TCustomErrorSeries::CalcHorizMargins(int& Left, int& Right) {
    TBarSeries::CalcHorizMargins(Left, Right);
    const int w = FErrorPen->Width();
    if (FErrorStyle == essLeft || FErrorStyle == essLeftRight) Left = std::max(Left, w);
    if (FErrorStyle == essRight || FErrorStyle == essLeftRight) Right = std::max(Right, w);
}

void TCustomErrorSeries::CalcVerticalMargins(int& Top, int& Bottom) {
    TBarSeries::CalcVerticalMargins(Top, Bottom);
    const int w = FErrorPen->Width();
    if (FErrorStyle == essTop || FErrorStyle == essTopBottom) Top = std::max(Top, w);
    if (FErrorStyle == essBottom || FErrorStyle == essTopBottom) Bottom = std::max(Bottom, w);
}

// The whiskers are drawn by the size of the error, so the extents count it
// by its size too: a negative error widens the range like a positive one.
double TCustomErrorSeries::MaxYValue() {
    // The two lists may differ in length, and the shorter one sets the limit so that neither is
    // read past its end.
    const int n = std::min(Count(), FErrorValues->Count());
    const double* y = YValues()->Values();
    const double* e = FErrorValues->Values();
    if (!DrawsBar()) {
        // The first point replaces this 0, so a series of purely negative values reports its true
        // maximum. Without points the result stays 0.
        double result = 0;
        for (int t = 0; t < n; ++t) {
            // The error counts upwards whatever the style: y 10 with an error of -3 gives 13.
            const double v = y[t] + std::fabs(e[t]);
            if (t == 0 || v > result) result = v;
        }
        return result;
    }
    double result = TBarSeries::MaxYValue();
    for (int t = 0; t < n; ++t) {
        // With a bar the whisker leads away from zero: y 10 with error 3 reaches 13, and y -10
        // reaches -13. The bars' own maximum is already in the result.
        const double v = y[t] >= 0 ? y[t] + std::fabs(e[t]) : y[t] - std::fabs(e[t]);
        if (v > result) result = v;
    }
    return result;
}

double TCustomErrorSeries::MinYValue() {
    const int n = std::min(Count(), FErrorValues->Count());
    const double* y = YValues()->Values();
    const double* e = FErrorValues->Values();
    if (!DrawsBar()) {
        double result = 0;
        for (int t = 0; t < n; ++t) {
            // The mirror of MaxYValue: y 10 with an error of 3 reaches down to 7.
            const double v = y[t] - std::fabs(e[t]);
            if (t == 0 || v < result) result = v;
        }
        return result;
    }
    double result = TBarSeries::MinYValue();
    for (int t = 0; t < n; ++t) {
        // Only points below zero can push the minimum past the bars here, as the others end at or
        // above their own y.
        const double v = y[t] >= 0 ? y[t] + std::fabs(e[t]) : y[t] - std::fabs(e[t]);
        if (v < result) result = v;
    }
    return result;
}

// The two unnamed arguments are left as the caller set them; the legend only needs the pen.
void TCustomErrorSeries::PrepareLegendCanvas(int ValueIndex, TColor&, TBrushStyle&) { PrepareErrorPen(ValueIndex); }

// The legend symbol is drawn flat even in a 3D chart, from the middle of the rectangle. A height
// of 20 gives a length of 9, which stays a pixel inside, and the cap spans the rectangle's width
// whatever the error width is.
void TCustomErrorSeries::DrawLegendShape(int ValueIndex, const TRect& Rect) {
    PrepareErrorPen(ValueIndex);
    DrawError((Rect.Left + Rect.Right) / 2, (Rect.Top + Rect.Bottom) / 2, Rect.Right - Rect.Left,
              (Rect.Bottom - Rect.Top) / 2 - 1, false);
}

void TCustomErrorSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomErrorSeries*>(Source)) {
        // The settings are copied straight into the fields, without the setters and their
        // repaints. Error amounts are not copied in this method.
        FErrorPen->Assign(s->FErrorPen);
        FErrorStyle = s->FErrorStyle;
        FErrorWidth = s->FErrorWidth;
        FErrorWidthUnits = s->FErrorWidthUnits;
    }
    TBarSeries::Assign(Source);
}

void TCustomErrorSeries::AddSampleValues(int NumValues, bool) {
    const TSeriesRandomBounds b = RandomBounds(NumValues);
    const double d = b.YRange;
    // The error is the Y range divided by 20 plus a random amount; for a range of 100 a divisor of
    // 20 gives 5.
    for (int t = 0; t < NumValues; ++t)
        AddErrorBar(b.X + t * b.XStep, RandomValue(RoundPixel(d)), d / (20 + RandomValue(4)));
}

void TCustomErrorSeries::PrepareForGallery(bool IsEnabled) {
    TBarSeries::PrepareForGallery(IsEnabled);
    // The series colour must be set before the pen's: in TErrorSeries setting it also recolours
    // the pen, which would undo the next line if the two were swapped.
    SetSeriesColor(IsEnabled ? static_cast<TColor>(0xFF0000) : static_cast<TColor>(0xC0C0C0));
    FErrorPen->SetColor(IsEnabled ? static_cast<TColor>(0x0000FF) : static_cast<TColor>(0xFFFFFF));
}

void TErrorBarSeries::PrepareForGallery(bool IsEnabled) {
    ErrorPen()->SetWidth(2);
    TCustomErrorSeries::PrepareForGallery(IsEnabled);
}

// Here the whisker is all there is to see, so the series colour and the pen colour are kept the
// same from both sides, in this setter and in SetErrorPen.
void TErrorSeries::SetSeriesColor(TColor Value) {
    TCustomErrorSeries::SetSeriesColor(Value);
    ErrorPen()->SetColor(Value);
}

void TErrorSeries::SetErrorPen(TChartPen* Value) {
    TCustomErrorSeries::SetErrorPen(Value);
    // The base version is called by name, because the override of this class would write the
    // colour back to the pen it was just read from.
    TCustomErrorSeries::SetSeriesColor(ErrorPen()->Color());
}

// --- high-low ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(THighLowSeries)
void THighLowSeries::DescribeClass(TClassBuilder<THighLowSeries>& c) {
    using T = THighLowSeries;
    // The highs are the inherited Y values under another name, so storing YValues as well would
    // write the same list twice.
    c.Property("YValues", &TChartSeries::YValues, &TChartSeries::SetYValues).Stored(false);
    c.Property("HighValues", &T::HighValues, &T::SetHighValues);
    c.Property("LowValues", &T::LowValues, &T::SetLowValues);
    c.Property("HighPen", &T::HighPen, &T::SetHighPen);
    c.Property("LowPen", &T::LowPen, &T::SetLowPen);
    c.Property("HighBrush", &T::HighBrush, &T::SetHighBrush);
    c.Property("LowBrush", &T::LowBrush, &T::SetLowBrush);
    c.Property("Transparency", &T::Transparency, &T::SetTransparency).Default(0);
}

THighLowSeries::THighLowSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    const TNotifyEvent changed(this, &THighLowSeries::SubChanged);
    FLowValues = new TChartValueList(this, PlotMsg_ValuesLow);
    FHighPen = new TChartPen(changed);
    FLowPen = new TChartPen(changed);
    FLowBrush = new TChartBrush(changed);
    // Both brushes start clear, so the band stays unfilled until one of them is given a style.
    FLowBrush->SetStyle(bsClear);
    FLowBrush->DefaultStyle = bsClear;
    Brush()->SetStyle(bsClear);
    Brush()->DefaultStyle = bsClear;
    // With the automatic colour the joining lines take the colour of their own point; DrawValue
    // tests for this value.
    Pen()->SetColor(clPlotAuto);
    Pen()->KeepStartingValues();
    // A piece joins two neighbouring points, so one lying outside the view can still have a piece
    // that reaches into it.
    LimitToVisiblePoints = false;
}

THighLowSeries::~THighLowSeries() {
    delete FLowBrush;
    delete FLowPen;
    delete FHighPen;
}

// The high travels as the point's Y value. The low has to be pending before AddXY, just as in
// AddErrorBar.
int THighLowSeries::AddHighLow(double X, double High, double Low, const AnsiString& Label, TColor Color) {
    FLowValues->PendingValue = Low;
    return AddXY(X, High, Label, Color);
}

void THighLowSeries::DrawValue(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    // A point without a low is skipped before the remembered pixels are touched.
    if (!canvas || ValueIndex >= FLowValues->Count()) return;
    const int x = CalcXPos(ValueIndex), high = CalcYPos(ValueIndex);
    const int low = CalcYPosValue(FLowValues->Values()[ValueIndex]);
    const bool is3D = Is3D();
    const int prev = FPrevIndex;
    // The first point has nothing to join to. The range check covers a remembered index left from
    // an earlier pass, when the series may have held more points.
    if (ValueIndex != FirstDisplayedIndex() && prev >= 0 && prev < Count()) {
        const TColor c = GetValueColor(prev);
        // A null at either end leaves a gap in the band and in both lines.
        if (!IsNull(ValueIndex) && !IsNull(prev)) {
            // The current point alone picks the brush for the whole piece: high 12 over low 9
            // takes the high brush, while high 9 with low 12, or equal values, takes the low one.
            const bool up = YValue(ValueIndex) > FLowValues->Values()[ValueIndex];
            TChartBrush* brush = up ? Brush() : FLowBrush;
            if (brush->Style() != bsClear) {
                // The piece takes the colour of its left point, also when
                // drawn from the last point (a view turned to the left).
                const TColor fill = GetValueColor(std::min(prev, ValueIndex));
                // The corners run down the previous side and back up the current one; another
                // order would cross the outline over itself.
                const TPoint p1{FPrevX, FPrevHigh}, p2{FPrevX, FPrevLow}, p3{x, low}, p4{x, high};
                TPlotBlend* blend = nullptr;
                if (FTransparency > 0) {
                    // Blending works on a screen rectangle, so the corners are projected first and
                    // their bounds taken afterwards.
                    const TPoint q[4] = {canvas->Calculate3DPosition(p1, MiddleZ),
                                         canvas->Calculate3DPosition(p2, MiddleZ),
                                         canvas->Calculate3DPosition(p3, MiddleZ),
                                         canvas->Calculate3DPosition(p4, MiddleZ)};
                    blend = canvas->BeginBlending(RectFromPolygon(q, 4), FTransparency);
                }
                canvas->AssignBrush(brush, fill);
                const TPenStyle old = canvas->Pen()->Style();
                // The pen is cleared so that the fill gets no outline, and its style is put back
                // before the lines are drawn.
                canvas->Pen()->SetStyle(psClear);
                if (is3D) canvas->PlaneWithZ(p1, p2, p3, p4, MiddleZ);
                else canvas->Polygon({p1, p2, p3, p4});
                canvas->Pen()->SetStyle(old);
                // Blending ends before the lines, which therefore stay opaque on top of the band.
                if (blend) canvas->EndBlending(blend);
            }
            auto line = [&](TChartPen* pen, int y0, int y1) {
                if (!pen->Visible()) return;
                canvas->AssignVisiblePen(pen);
                if (is3D) canvas->LineWithZ(FPrevX, y0, x, y1, MiddleZ);
                else canvas->Line(FPrevX, y0, x, y1);
            };
            line(FHighPen, FPrevHigh, high);
            line(FLowPen, FPrevLow, low);
        }
        // The joining line belongs to the previous point and is drawn one step late, so that this
        // piece's fill does not cover it. It is drawn even when the current point is null.
        if (Pen()->Visible() && !IsNull(prev)) {
            // In 3D the joining lines stand at the depth of the high and low lines.
            auto vertLine = [&](int lx, int y0, int y1) {
                if (is3D) canvas->VertLine3D(lx, y0, y1, MiddleZ);
                else canvas->DoVertLine(lx, y0, y1);
            };
            canvas->AssignVisiblePenColor(Pen(), Pen()->Color() == clPlotAuto ? c : Pen()->Color());
            vertLine(FPrevX, FPrevHigh, FPrevLow);
            // The final point has no later call to draw its joining line, so it does so itself.
            // Which index is final depends on the drawing direction.
            const int last = DrawValuesForward() ? LastDrawnIndex : FirstDrawnIndex;
            if (ValueIndex == last && !IsNull(ValueIndex)) {
                const TColor own = GetValueColor(ValueIndex);
                canvas->AssignVisiblePenColor(Pen(), Pen()->Color() == clPlotAuto ? own : Pen()->Color());
                vertLine(x, high, low);
            }
        }
    }
    // Null points are remembered too, which lets the next call see the gap instead of bridging it.
    FPrevIndex = ValueIndex;
    FPrevX = x;
    FPrevHigh = high;
    FPrevLow = low;
}

int THighLowSeries::Clicked(int X, int Y) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas || FirstDrawnIndex < 0) return -1;
    // The drawn indexes date from the last drawing, so they are limited to what both lists hold
    // now.
    const int last = std::min({LastDrawnIndex, Count() - 1, FLowValues->Count() - 1});
    const TPoint click{X, Y};
    // Each piece is tested as the projected shape between t - 1 and t, and a hit returns its right
    // point. With points 0 to 2 drawn, the results can be 1, 2 or -1.
    for (int t = FirstDrawnIndex + 1; t <= last; ++t) {
        const TPoint q[4] = {
            canvas->Calculate3DPosition(CalcXPos(t - 1), CalcYPos(t - 1), MiddleZ),
            canvas->Calculate3DPosition(CalcXPos(t - 1), CalcYPosValue(FLowValues->Values()[t - 1]), MiddleZ),
            canvas->Calculate3DPosition(CalcXPos(t), CalcYPosValue(FLowValues->Values()[t]), MiddleZ),
            canvas->Calculate3DPosition(CalcXPos(t), CalcYPos(t), MiddleZ)};
        if (PointInPolygon(click, q, 4)) return t;
    }
    return -1;
}

// Nothing forces a high to lie above its low, so both lists are asked for either extreme.
double THighLowSeries::MaxYValue() { return std::max(YValues()->MaxValue(), FLowValues->MaxValue()); }
double THighLowSeries::MinYValue() { return std::min(FLowValues->MinValue(), YValues()->MinValue()); }

bool THighLowSeries::IsValidSourceOf(TChartSeries* Value) { return dynamic_cast<THighLowSeries*>(Value) != nullptr; }

void THighLowSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TChartSeries::CreateSubGallery(AddSubChart);
    // The position of a name here decides its case in SetSubGallery, where these four are 1 to 4;
    // reorder both together.
    for (const AnsiString* name : {&PlotMsg_Filled, &PlotMsg_NoLines, &PlotMsg_NoHigh, &PlotMsg_NoLow})
        AddSubChart(*name);
}

void THighLowSeries::SetSubGallery(TChartSeries* Series, int Index) {
    // The change is made to the series passed in, not to this one; another kind of series is left
    // untouched.
    auto* s = dynamic_cast<THighLowSeries*>(Series);
    if (!s) return;
    switch (Index) {
    case 1: s->HighBrush()->SetStyle(bsSolid); break;
    case 2: s->Pen()->SetVisible(false); break;
    case 3: s->HighPen()->SetVisible(false); break;
    case 4: s->LowPen()->SetVisible(false); break;
    default: TChartSeries::SetSubGallery(Series, Index); break;
    }
}

void THighLowSeries::AddSampleValues(int NumValues, bool) {
    const TSeriesRandomBounds b = RandomBounds(NumValues);
    const double d = b.YRange;
    double v = RandomValue(RoundPixel(d));
    for (int t = 0; t < NumValues; ++t) {
        // The highs make a random walk: with a range of 100 each step is RandomValue(20) - 10, so
        // it can go up or down.
        v += RandomValue(RoundPixel(d / 5)) - d / 10;
        AddHighLow(b.X + t * b.XStep, v, v - RandomValue(RoundPixel(d / 5)));
    }
}

void THighLowSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<THighLowSeries*>(Source)) {
        // The high brush is the inherited brush, so it is not among the members copied here.
        FHighPen->Assign(s->FHighPen);
        FLowPen->Assign(s->FLowPen);
        FLowBrush->Assign(s->FLowBrush);
        FTransparency = s->FTransparency;
    }
    TChartSeries::Assign(Source);
}

void ErrorBarInitialization() {
    RegisterPlotSeries(TErrorBarSeries::StaticClass(), &PlotMsg_GalleryErrorBar, &PlotMsg_GalleryStats, 1);
    RegisterPlotSeries(TErrorSeries::StaticClass(), &PlotMsg_GalleryError, &PlotMsg_GalleryStats, 1);
    RegisterPlotSeries(THighLowSeries::StaticClass(), &PlotMsg_GalleryHighLow, &PlotMsg_GalleryStats, 1);
}

void ErrorBarFinalization() {
    // This list must name the same classes that ErrorBarInitialization registers.
    UnRegisterPlotSeries(
        {TErrorBarSeries::StaticClass(), TErrorSeries::StaticClass(), THighLowSeries::StaticClass()});
}
