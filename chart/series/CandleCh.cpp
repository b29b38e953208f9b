// CandleCh: candle and volume series, ADX and RSI functions.
#include "chart/series/CandleCh.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "chart/series/PlotRectBatch.h"
#include "platform/rtl/TypInfoWithdraw.h"

#include <algorithm>
#include <cmath>

using namespace PlotExtended;

namespace {
// Implements a candle series, a volume series and the ADX and RSI functions, which read prices
// from a source series' named value lists. A candle drawing starts in DrawAllValues, which works
// out the directions, lets DrawCandleRects put out what it can as a batch and leaves the rest to
// DrawValue. Both ways, and the hit test in ClickedCandle, take their coordinates from CalcItem
// and have to agree on the pixels. FUpDirs and the FBatchedFirst to FBatchedLast range carry the
// state between these steps and are reset when the drawing ends.
const bool gCandleChStreamClasses = (RegisterClasses({TCandleSeries::StaticClass(), TVolumeSeries::StaticClass()}), true);
}

// --- candle -------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TCandleSeries)
void TCandleSeries::DescribeClass(TClassBuilder<TCandleSeries>& c) {
    using T = TCandleSeries;
    // The body is the pointer: what of it a user sets is published below
    // under the candle's names. Lines, stacking and the element's brush have
    // no part in a candle.
    for (const char* name : {"Brush", "ClickableLine", "Pointer", "Stacked"})
        WithdrawPublishedProperty(StaticClass(), name);
    c.Property("CandleStyle", &T::CandleStyle, &T::SetCandleStyle).Default(csCandleStick);
    c.Property("CandleWidth", &T::CandleWidth, &T::SetCandleWidth).Default(4);
    c.Property("ColorStyle", &T::ColorStyle, &T::SetColorStyle).Default(cssRelativeToOpen);
    c.Property("Draw3D", &T::Draw3D, &T::SetDraw3D).Default(false);
    c.Property("Dark3D", &T::CandleDark3D, &T::SetCandleDark3D).Default(true);
    c.Property("UpCloseColor", &T::UpCloseColor, &T::SetUpCloseColor).Default(clWhite);
    c.Property("DownCloseColor", &T::DownCloseColor, &T::SetDownCloseColor).Default(clRed);
    c.Property("UpCloseGradient", &T::UpCloseGradient, &T::SetUpCloseGradient);
    c.Property("DownCloseGradient", &T::DownCloseGradient, &T::SetDownCloseGradient);
    c.Property("HighLowPen", &T::HighLowPen, &T::SetHighLowPen);
    c.Property("ShowOpenTick", &T::ShowOpenTick, &T::SetShowOpenTick).Default(true);
    c.Property("ShowCloseTick", &T::ShowCloseTick, &T::SetShowCloseTick).Default(true);
    c.Property("Pen", &T::CandlePen, &T::SetCandlePen);
}

TCandleSeries::TCandleSeries(TComponent* AOwner) : TOHLCSeries(AOwner) {
    // One event serves both gradients and the wick pen, so a change to any of them is reported
    // through CanvasChanged.
    const TNotifyEvent changed(this, &TCandleSeries::CanvasChanged);
    FUpCloseGradient = new TPlotGradient(changed);
    FUpCloseGradient->SetStartColor(clWhite);
    FDownCloseGradient = new TPlotGradient(changed);
    FDownCloseGradient->SetStartColor(clRed);
    FHighLowPen = new TChartPen(changed);
    // An automatic colour lets the wick follow CandlePen and, if that is automatic too, the
    // candle's own colour.
    FHighLowPen->SetColor(clPlotAuto);
    FHighLowPen->KeepStartingValues();
    Pointer()->SetDraw3D(false);
    Pointer()->KeepStartingValues();
}

TCandleSeries::~TCandleSeries() {
    // The pen and both gradients were created in the constructor and belong to the series.
    delete FHighLowPen;
    delete FDownCloseGradient;
    delete FUpCloseGradient;
}

void TCandleSeries::SetCandleStyle(TCandleStyle Value) {
    if (FCandleStyle == Value) return;
    FCandleStyle = Value;
    // The pointer stands for the candle's body, which the line style does not have.
    Pointer()->SetVisible(Value != csLine);
    Repaint();
}

void TCandleSeries::SetColorStyle(TCandleColorStyle Value) {
    if (FColorStyle == Value) return;
    FColorStyle = Value;
    Repaint();
}

TCandleItem TCandleSeries::CalcItem(int i) {
    TCandleItem r;
    r.X = CalcXPos(i);
    r.yOpen = CalcYPosValue(OpenValues()->GetValue(i));
    r.yHigh = CalcYPosValue(HighValues()->GetValue(i));
    r.yLow = CalcYPosValue(LowValues()->GetValue(i));
    r.yClose = CalcYPosValue(CloseValues()->GetValue(i));
    // The right half is what the left leaves over, so the two add up to the width even when it is
    // odd: 5 gives 2 on the left and 3 on the right.
    r.leftHalf = FCandleWidth / 2;
    r.rightHalf = FCandleWidth - r.leftHalf;
    return r;
}

// 1 up, 0 down, -1 when the close equals the previous one (that candle decides).
int TCandleSeries::Direction(int j) {
    const double o = OpenValues()->Values()[j], c = CloseValues()->Values()[j];
    // The first candle has no previous close, so it is judged by its own open in either style.
    // Under cssRelativeToOpen a candle whose close equals its open falls through to the previous
    // close: open and close 5 after a close of 6 count as down.
    if (FColorStyle == cssRelativeToOpen || j == 0) {
        if (c > o) return 1;
        if (c < o) return 0;
    }
    // A first candle with equal open and close counts as up. Index 0 therefore never yields -1,
    // which both CalculateUp and DrawAllValues rely on to end a run of equal closes.
    if (j == 0) return 1;
    const double p = CloseValues()->Values()[j - 1];
    if (c > p) return 1;
    if (c < p) return 0;
    return -1;
}

int TCandleSeries::Decidable() const {
    // Direction reads the raw arrays without a bounds check, so the shortest list sets the limit.
    return std::min({Count(), OpenValues()->Count(), CloseValues()->Count()});
}

bool TCandleSeries::CalculateUp(int ValueIndex) {
    // An index without both an open and a close counts as up.
    if (ValueIndex < 0 || ValueIndex >= Decidable()) return true;
    // During a drawing the directions are already in FUpDirs. At other times the vector is empty
    // and the loop below walks back through equal closes until a candle decides.
    if (ValueIndex < static_cast<int>(FUpDirs.size())) return FUpDirs[static_cast<size_t>(ValueIndex)] != 0;
    for (int j = ValueIndex; j >= 0; --j) {
        const int d = Direction(j);
        if (d >= 0) return d == 1;
    }
    return true;
}

TColor TCandleSeries::CalculateColor(int ValueIndex) {
    const TColor c = GetValueColor(ValueIndex);
    // A point with a colour of its own keeps it. A point whose colour equals the series colour,
    // even if it was set explicitly, is coloured by its direction.
    if (c != GetSeriesColor()) return c;
    return CalculateUp(ValueIndex) ? UpCloseColor() : DownCloseColor();
}

double TCandleSeries::MaxYValue() {
    // The line style shows closes alone, so highs and lows must not stretch the axis there.
    return FCandleStyle == csLine ? CloseValues()->MaxValue() : TOHLCSeries::MaxYValue();
}
double TCandleSeries::MinYValue() {
    return FCandleStyle == csLine ? CloseValues()->MinValue() : TOHLCSeries::MinYValue();
}

// The directions of all candles in one forward pass, so a drawing is linear
// whatever the runs of equal closes.
void TCandleSeries::DrawAllValues() {
    const int n = Decidable();
    FUpDirs.assign(static_cast<size_t>(n), 1);
    for (int j = 0; j < n; ++j) {
        const int d = Direction(j);
        // j - 1 is a valid index here, because Direction(0) gives 0 or 1 and this branch needs -1.
        // Closes of 10, 12, 12 compared with the previous close give the third candle the second
        // one's 1.
        FUpDirs[static_cast<size_t>(j)] = static_cast<char>(d >= 0 ? d : FUpDirs[static_cast<size_t>(j - 1)]);
    }
    try {
        // On false the batched range stays empty and DrawValue draws all the candles, including
        // any that a flushed part of the batch had already put out.
        if (DrawCandleRects()) {
            // The last candle drawn as ever: it leaves the canvas as a whole pass does.
            if (DrawValuesForward()) {
                // An inclusive range that DrawValue skips; it has to match the loop in
                // DrawCandleRects. With indexes 0 to 9 a forward drawing batches 0 to 8 and leaves
                // 9, a backward one batches 1 to 9 and leaves 0.
                FBatchedFirst = FirstDrawnIndex;
                FBatchedLast = LastDrawnIndex - 1;
            } else {
                FBatchedFirst = FirstDrawnIndex + 1;
                FBatchedLast = LastDrawnIndex;
            }
        }
        TOHLCSeries::DrawAllValues();
    } catch (...) {
        // Without this reset a drawing that throws would leave old directions for CalculateUp and
        // a range of candles that DrawValue goes on skipping.
        FUpDirs.clear();
        FBatchedFirst = 0;
        FBatchedLast = -1;
        throw;
    }
    FUpDirs.clear();
    FBatchedFirst = 0;
    FBatchedLast = -1;
}

namespace {
// One batch per thread, shared by the candle series drawn on it, which is why DrawCandleRects
// clears it before use.
thread_local TPlotRectBatch gCandleRects;
}

bool TCandleSeries::DrawCandleRects() {
    // At least two candles are needed, since the last one in drawing order is left to DrawValue.
    // An OnGetPointerStyle handler expects a call for each candle, which the batch would not make.
    if (FirstDrawnIndex < 0 || LastDrawnIndex <= FirstDrawnIndex || FCandleStyle == csLine || !FParentChart ||
        Is3D() || OnGetPointerStyle)
        return false;
    // Only the values pass: no shadow or outline pass, no line or area.
    if (Shadow()->HorizSize() != 0 || Shadow()->VertSize() != 0 || OutLine()->Visible() || DrawLine() || DrawArea())
        return false;
    // Gradients are painted candle by candle in GradientBody, and a body without a border gets
    // other edges in DrawValue, so both cases stay there.
    if (FUpCloseGradient->Visible() || FDownCloseGradient->Visible() || !CandlePen()->Visible()) return false;
    TCanvas3D* canvas = Canvas3D();
    if (!TPlotRectBatch::CanDraw(canvas)) return false;
    // The inks of a candle of each colour, flat (open = close) or not, as
    // DrawValue prepares the canvas for it.
    struct TInks {
        TColor color;
        bool flat;
        bool wick;
        COLORREF wickPen, bodyPen, brush;
    };
    std::vector<TInks> inks;
    // Looks up the inks by colour and flatness, so the canvas is prepared once per combination
    // rather than once per candle. A null result means that the batch cannot reproduce the pen or
    // brush, and the whole attempt is given up.
    auto inksOf = [&](TColor color, bool flat) -> const TInks* {
        for (const TInks& k : inks)
            if (k.color == color && k.flat == flat) return &k;
        TInks k{color, flat, false, 0, 0, 0};
        // The pens and brush are set on the real canvas in the same way as in DrawValue and then
        // read back as inks. A change to the pen rules there has to be repeated here, or the last
        // candle will look different from the batched ones.
        Pointer()->PrepareCanvas(canvas, clPlotAuto);
        bool visible = false;
        if (FCandleStyle == csCandleBar) {
            canvas->AssignVisiblePenColor(CandlePen(), color);
            if (!TPlotRectBatch::PenInk(canvas, visible, k.bodyPen) || !visible) return nullptr;
        } else {
            if (FCandleStyle == csCandleStick) {
                const TColor c = FHighLowPen->Color() == clPlotAuto ? CandlePen()->Color() : FHighLowPen->Color();
                canvas->AssignVisiblePenColor(FHighLowPen, c == clPlotAuto ? color : c);
                // A hidden wick pen is no obstacle: k.wick stays false and the loop leaves the
                // wick out. The body pen, in contrast, must be visible.
                if (!TPlotRectBatch::PenInk(canvas, k.wick, k.wickPen)) return nullptr;
            }
            // A flat body has no interior to show the candle's colour, so its border takes that
            // colour even when the pen has one of its own.
            if (flat || CandlePen()->Color() == clPlotAuto)
                canvas->AssignVisiblePenColor(CandlePen(), color);
            else
                canvas->AssignVisiblePen(CandlePen());
            canvas->AssignBrushColor(Pointer()->Brush(), color, color);
            if (!TPlotRectBatch::PenInk(canvas, visible, k.bodyPen) || !visible ||
                !TPlotRectBatch::BrushInk(canvas, k.brush))
                return nullptr;
        }
        inks.push_back(k);
        // This points into the vector and holds only until a later call adds an entry. The loop
        // finishes with it before asking for the next.
        return &inks.back();
    };
    TPlotRectBatch& batch = gCandleRects;
    batch.Clear();
    const bool forward = DrawValuesForward();
    // The end is exclusive in both directions, which leaves the last candle of the drawing order
    // to DrawValue.
    const int from = forward ? FirstDrawnIndex : LastDrawnIndex, to = forward ? LastDrawnIndex : FirstDrawnIndex;
    const int step = forward ? 1 : -1;
    for (int i = from; i != to; i += step) {
        // A full batch is put out in mid-loop to make room, so a failure further on can leave part
        // of the candles already drawn.
        if (batch.Full() && !batch.Draw(canvas)) return false;
        const TCandleItem it = CalcItem(i);
        int yOpen = it.yOpen, yClose = it.yClose;
        const bool flat = yOpen == yClose;
        // Flatness makes no difference to a bar, so it is masked out and does not cause a second
        // entry for the same colour.
        const TInks* k = inksOf(CalculateColor(i), flat && FCandleStyle != csCandleBar);
        if (!k) return false;
        if (FCandleStyle == csCandleBar) {
            batch.VertLine(it.X, it.yLow, it.yHigh, k->bodyPen);
            // The far end is not drawn: with X 100 and a width of 4 the open tick is given 97 and
            // covers 100 down to 98, while the close tick is given 103 and covers 100 to 102.
            if (FShowOpenTick) batch.HorizLine(it.X, it.X - it.leftHalf - 1, yOpen, k->bodyPen);
            if (FShowCloseTick) batch.HorizLine(it.X, it.X + it.rightHalf + 1, yClose, k->bodyPen);
            continue;
        }
        if (FCandleStyle == csCandleStick && k->wick) batch.VertLine(it.X, it.yLow, it.yHigh, k->wickPen);
        // The same one-pixel adjustment as in DrawValue, without which equal open and close would
        // give a box of no height.
        if (flat) yClose -= 1;
        batch.Box(it.X - it.leftHalf, yOpen, it.X + it.rightHalf + 1, yClose, k->bodyPen, k->brush);
    }
    return batch.Draw(canvas);
}

void TCandleSeries::GradientBody(int ValueIndex, TRect R, int Z) {
    // Tested first so that a series without gradients does not have to choose one for each candle.
    if (!FUpCloseGradient->Visible() && !FDownCloseGradient->Visible()) return;
    TPlotGradient* g = CalculateGradient(ValueIndex);
    if (!g->Visible()) return;
    // Callers may pass the open as Top and the close as Bottom. On an upright axis a rising candle
    // has its open lower on the screen, so the two arrive reversed.
    if (R.Top > R.Bottom) std::swap(R.Top, R.Bottom);
    TCanvas3D* canvas = Canvas3D();
    if (Is3D()) R = canvas->CalcRect3D(R, Z);
    g->Draw(canvas, R);
    // The Rectangle that follows in DrawValue would otherwise fill the body again and cover the
    // gradient.
    canvas->Brush()->SetStyle(bsClear);
}

void TCandleSeries::DrawValue(int ValueIndex) {
    // These candles have already been put out by DrawCandleRects. A range of 0 to -1 matches no
    // index, so nothing is skipped when there was no batch.
    if (ValueIndex >= FBatchedFirst && ValueIndex <= FBatchedLast) return;
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    if (OnGetPointerStyle) {
        TSeriesPointerStyle style = Pointer()->Style();
        OnGetPointerStyle(this, ValueIndex, style);
    }
    Pointer()->PrepareCanvas(canvas, clPlotAuto);
    const TCandleItem it = CalcItem(ValueIndex);
    const TColor color = CalculateColor(ValueIndex);
    const bool is3D = Is3D();
    auto wickPen = [&]() {
        // The wick pen's own colour comes first, then that of CandlePen, and the candle's colour
        // is used when both are automatic.
        const TColor c = FHighLowPen->Color() == clPlotAuto ? CandlePen()->Color() : FHighLowPen->Color();
        canvas->AssignVisiblePenColor(FHighLowPen, c == clPlotAuto ? color : c);
        canvas->SetBackMode(cbmTransparent);
    };
    auto vline = [&](int x, int y0, int y1) {
        if (is3D)
            canvas->VertLine3D(x, y0, y1, MiddleZ);
        else
            canvas->DoVertLine(x, y0, y1);
    };
    // Ticks run from the bar outwards, their far end left out.
    auto hline = [&](int x0, int x1, int y) {
        if (is3D)
            canvas->HorizLine3D(x0, x1, y, MiddleZ);
        else
            canvas->DoHorizLine(x0, x1, y);
    };
    // The two arguments are only compared with each other: equal values mean a flat body, whose
    // border takes the candle's colour.
    auto bodyPen = [&](int yOpen, int yClose) {
        if (!CandlePen()->Visible())
            canvas->Pen()->SetStyle(psClear);
        else if (yOpen == yClose || CandlePen()->Color() == clPlotAuto)
            canvas->AssignVisiblePenColor(CandlePen(), color);
        else
            canvas->AssignVisiblePen(CandlePen());
        canvas->AssignBrushColor(Pointer()->Brush(), color, color);
    };
    int yOpen = it.yOpen, yClose = it.yClose;
    switch (FCandleStyle) {
        case csCandleStick:
        case csOpenClose:
            if (is3D && Draw3D()) {
                const int top = std::min(yOpen, yClose), bottom = std::max(yOpen, yClose);
                wickPen();
                // The wick is drawn in two parts around the cube: the part below the body first,
                // then the body, then the part above it. wickPen is called again for the upper
                // part because bodyPen has changed the pen in between.
                if (FCandleStyle == csCandleStick) canvas->VertLine3D(it.X, bottom, it.yLow, MiddleZ);
                bodyPen(yOpen, yClose);
                canvas->Cube(it.X - it.leftHalf, it.X + it.rightHalf, top, bottom, StartZ, EndZ, CandleDark3D());
                GradientBody(ValueIndex, TRect(it.X - it.leftHalf, top, it.X + it.rightHalf, bottom), StartZ);
                wickPen();
                if (FCandleStyle == csCandleStick) canvas->VertLine3D(it.X, top, it.yHigh, MiddleZ);
            } else {
                if (FCandleStyle == csCandleStick) {
                    wickPen();
                    // The wick runs from low to high in one line and has to come before the body,
                    // which then covers its middle part.
                    vline(it.X, it.yLow, it.yHigh);
                }
                const bool flat = yOpen == yClose;
                if (flat) yClose -= 1;   // a one-pixel body
                bodyPen(flat ? yOpen : 0, flat ? yOpen : 1);
                if (is3D) {
                    const TRect r(it.X - it.leftHalf, yOpen, it.X + it.rightHalf, yClose);
                    GradientBody(ValueIndex, r, MiddleZ);
                    canvas->RectangleWithZ(r, MiddleZ);
                } else {
                    // Without a pen Rectangle fills one row less at the bottom, so the upper edge
                    // moves up by one to keep the height. An open at 10 and a close at 20 cover
                    // rows 10 to 19 with a pen, and rows 9 to 18 without one, ten in both cases.
                    if (!CandlePen()->Visible()) {
                        if (yOpen < yClose)
                            --yOpen;
                        else
                            --yClose;
                    }
                    // The right edge is exclusive, hence the + 1: X 100 and a width of 4 give 98
                    // to 103, and with a pen columns 98 to 102 are covered, as far as the ticks of
                    // a bar reach.
                    const TRect r(it.X - it.leftHalf, yOpen, it.X + it.rightHalf + 1, yClose);
                    GradientBody(ValueIndex, r, MiddleZ);
                    canvas->Rectangle(r);
                }
            }
            break;
        case csCandleBar:
            canvas->AssignVisiblePenColor(CandlePen(), color);
            canvas->SetBackMode(cbmTransparent);
            vline(it.X, it.yLow, it.yHigh);
            if (FShowOpenTick) hline(it.X, it.X - it.leftHalf - 1, yOpen);
            if (FShowCloseTick) hline(it.X, it.X + it.rightHalf + 1, yClose);
            break;
        case csLine: {
            const TPoint p(it.X, yClose);
            // FOldPoint holds the point of the value drawn before. The first displayed value has
            // no predecessor and only sets it, and a null value gets no line leading to it.
            if (ValueIndex != FirstDisplayedIndex() && !IsNull(ValueIndex)) {
                canvas->AssignVisiblePenColor(CandlePen(), color);
                canvas->SetBackMode(cbmTransparent);
                if (is3D) {
                    canvas->MoveTo3D(FOldPoint.x, FOldPoint.y, MiddleZ);
                    canvas->LineTo3D(p.x, p.y, MiddleZ);
                } else {
                    canvas->Line(FOldPoint, p);
                }
            }
            FOldPoint = p;
            break;
        }
    }
}

bool TCandleSeries::ClickedCandle(int ValueIndex, const TPoint& P) {
    const TCandleItem it = CalcItem(ValueIndex);
    // The tolerance grows with the pen, so a thick line can be hit across its width, and it stays
    // at least 1 for thin ones.
    const int tol = std::max(1, CandlePen()->Width());
    auto onV = [&](int x, int y0, int y1) { return PointInLineTolerance(P, x, y0, x, y1, tol); };
    switch (FCandleStyle) {
        case csCandleStick:
        case csOpenClose: {
            if (FCandleStyle == csCandleStick && onV(it.X, it.yLow, it.yHigh)) return true;
            int yOpen = it.yOpen, yClose = it.yClose;
            // The drawing raises a flat body by one pixel, and the hit area has to follow it.
            if (yOpen == yClose) --yClose;
            if (Is3D()) {
                const TRect r(it.X - it.leftHalf, std::min(yOpen, yClose), it.X + it.rightHalf + 1,
                              std::max(yOpen, yClose) + 1);
                return P.x >= r.Left && P.x < r.Right && P.y >= r.Top && P.y < r.Bottom;
            }
            // The flat body as drawn, with the drawing's one-pixel
            // adjustments: a rectangle covers Left..Right-1 and Top..Bottom-1
            // with a pen, and one pixel less each way without one.
            const bool pen = CandlePen()->Visible();
            if (!pen) {
                if (yOpen < yClose)
                    --yOpen;
                else
                    --yClose;
            }
            // With a pen, X 100, a width of 4, an open at 30 and a close at 20, the hit area is
            // columns 98 to 102 and rows 20 to 29.
            TRect r(it.X - it.leftHalf, std::min(yOpen, yClose), it.X + it.rightHalf + 1, std::max(yOpen, yClose));
            if (!pen) {
                --r.Right;
                --r.Bottom;
            }
            return P.x >= r.Left && P.x < r.Right && P.y >= r.Top && P.y < r.Bottom;
        }
        case csCandleBar:
            return onV(it.X, it.yLow, it.yHigh) ||
                   (FShowOpenTick && PointInLineTolerance(P, it.X - it.leftHalf - 1, it.yOpen, it.X, it.yOpen, tol)) ||
                   (FShowCloseTick && PointInLineTolerance(P, it.X, it.yClose, it.X + it.rightHalf + 1, it.yClose, tol));
        case csLine: {
            const TPoint p(it.X, it.yClose);
            // Here FOldPoint serves as the previous point of the hit test. It relies on Clicked
            // visiting the candles in ascending order, and it is updated whether or not the
            // segment was hit.
            const bool hit = ValueIndex != FirstDisplayedIndex() &&
                             PointInLineTolerance(P, FOldPoint.x, FOldPoint.y, p.x, p.y, tol);
            FOldPoint = p;
            return hit;
        }
    }
    return false;
}

int TCandleSeries::Clicked(int X, int Y) {
    if (FirstDrawnIndex < 0 || LastDrawnIndex < 0) return -1;
    int x = X, y = Y;
    // In 3D the mouse position is first brought back to the plane at StartZ, since CalcItem gives
    // coordinates without depth.
    if (FParentChart && Is3D()) Canvas3D()->Calculate2DPosition(x, y, StartZ);
    // The indexes date from the last drawing, so Count() also bounds the loop in case values have
    // been removed since. Where candles overlap, the lowest index wins.
    for (int t = FirstDrawnIndex; t <= LastDrawnIndex && t < Count(); ++t)
        if (ClickedCandle(t, TPoint(x, y))) return t;
    return -1;
}

void TCandleSeries::PrepareForGallery(bool IsEnabled) {
    TOHLCSeries::PrepareForGallery(IsEnabled);
    FillSampleValues(4);
    SetColorEachPoint(IsEnabled);
    if (IsEnabled) {
        SetUpCloseColor(clBlue);
    } else {
        SetUpCloseColor(clSilver);
        SetDownCloseColor(clGray);
        CandlePen()->SetColor(clGray);
    }
    CandlePen()->SetWidth(2);
    SetCandleWidth(12);
}

void TCandleSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TOHLCSeries::CreateSubGallery(AddSubChart);
    if (!AddSubChart) return;
    // The order of these entries corresponds to cases 1 to 5 in SetSubGallery, so a new entry
    // needs its case at the same position.
    AddSubChart(PlotMsg_CandleBar);
    AddSubChart(PlotMsg_CandleNoOpen);
    AddSubChart(PlotMsg_CandleNoClose);
    AddSubChart(PlotMsg_NoBorder);
    AddSubChart(PlotMsg_Line);
}

void TCandleSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TCandleSeries*>(Series);
    if (!s) return;
    switch (Index) {
        case 1: s->SetCandleStyle(csCandleBar); break;
        case 2:
            // A bar is drawn with CandlePen alone, so the pen has to be visible for this sample to
            // show anything.
            s->CandlePen()->SetVisible(true);
            s->SetCandleStyle(csCandleBar);
            s->SetShowOpenTick(false);
            break;
        case 3:
            s->CandlePen()->SetVisible(true);
            s->SetCandleStyle(csCandleBar);
            s->SetShowCloseTick(false);
            break;
        case 4:
            s->SetCandleStyle(csCandleStick);
            s->CandlePen()->SetVisible(false);
            break;
        case 5: s->SetCandleStyle(csLine); break;
        default: break;
    }
}

void TCandleSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCandleSeries*>(Source)) {
        FCandleWidth = s->FCandleWidth;
        FCandleStyle = s->FCandleStyle;
        FColorStyle = s->FColorStyle;
        FUpCloseGradient->Assign(s->FUpCloseGradient);
        FDownCloseGradient->Assign(s->FDownCloseGradient);
        FHighLowPen->Assign(s->FHighLowPen);
        FShowOpenTick = s->FShowOpenTick;
        FShowCloseTick = s->FShowCloseTick;
    }
    // Runs for a source of any type, so a series that is not a candle still hands over what the
    // base class can take from it.
    TOHLCSeries::Assign(Source);
}

// --- volume -------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TVolumeSeries)
void TVolumeSeries::DescribeClass(TClassBuilder<TVolumeSeries>& c) {
    using T = TVolumeSeries;
    // Volumes are lines from the origin: no pointer or fill.
    for (const char* name : {"Brush", "Pointer"}) WithdrawPublishedProperty(StaticClass(), name);
    // The series pen is stored as LinePen, as the line series store it.
    c.Property("Pen", &TCustomChartElement::Pen, &TCustomChartElement::SetPen).Stored(false);
    c.Property("LinePen", &TCustomLineSeries::LinePen, &TCustomLineSeries::SetLinePen);
    c.Property("UseYOrigin", &T::UseYOrigin, &T::SetUseYOrigin).Default(false);
    c.Property("YOrigin", &T::YOrigin, &T::SetYOrigin);
    c.Property("YValues", &TChartSeries::YValues, &TChartSeries::SetYValues).Stored(false);
    c.Property("VolumeValues", &T::VolumeValues, &T::SetVolumeValues);
}

TVolumeSeries::TVolumeSeries(TComponent* AOwner) : TCustomSeries(AOwner) {
    SetDrawArea(false);
    InitClickableLine(false);
    Pointer()->SetVisible(false);
    KeepOuterNeighbour = false;
}

int TVolumeSeries::OriginPosition() {
    // A chosen origin is a value on the axis and is converted to pixels; the fallback below is
    // already a pixel position.
    if (FUseYOrigin) return CalcYPosValue(FYOrigin);
    TChartAxis* v = GetVertAxis();
    if (!v) return 0;
    // The end changes with the axis direction, so the lines keep growing from the same end of the
    // scale when it is inverted.
    return v->Inverted() ? v->StartPos() : v->EndPos();
}

void TVolumeSeries::PrepareCanvas(bool Forced, TColor AColor) {
    // FLastColor saves setting the pen again for a run of volumes in one colour. It knows nothing
    // of other drawing on the canvas, so a caller that cannot vouch for the pen has to pass
    // Forced.
    if (!Forced && AColor == FLastColor) return;
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    canvas->AssignVisiblePenColor(LinePen(), AColor);
    canvas->SetBackMode(cbmTransparent);
    FLastColor = AColor;
}

void TVolumeSeries::DrawValue(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    const TColor color = GetValueColor(ValueIndex);
    // Other elements may have used the canvas since the last drawing, so the first displayed value
    // sets the pen even if its colour equals FLastColor.
    PrepareCanvas(ValueIndex == FirstDisplayedIndex(), color);
    const int x = CalcXPos(ValueIndex), o = OriginPosition(), y = CalcYPos(ValueIndex);
    if (Is3D())
        canvas->VertLine3D(x, o, y, MiddleZ);
    else
        canvas->DoVertLine(x, o, y);
}

int TVolumeSeries::Clicked(int X, int Y) {
    if (FirstDrawnIndex < 0 || LastDrawnIndex < 0) return -1;
    const int o = OriginPosition();
    // A pen of width 1 gives a tolerance of 0, a pen of width 3 gives 2.
    const int tol = std::max(0, Pen()->Width() - 1);
    for (int t = FirstDrawnIndex; t <= LastDrawnIndex && t < Count(); ++t) {
        const int x = CalcXPos(t);
        if (PointInLineTolerance(TPoint(X, Y), x, o, x, CalcYPos(t), tol)) return t;
    }
    return -1;
}

void TVolumeSeries::DrawLegendShape(int ValueIndex, const TRect& Rect) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    TColor back = clNone;
    TBrushStyle style = bsSolid;
    // The override in this class leaves both arguments as they are and just sets the pen, so the
    // legend shows a plain line in the series colour.
    PrepareLegendCanvas(ValueIndex, back, style);
    const int mid = (Rect.Top + Rect.Bottom) / 2;
    canvas->DoHorizLine(Rect.Left, Rect.Right, mid);
}

void TVolumeSeries::PrepareLegendCanvas(int, TColor&, TBrushStyle&) { PrepareCanvas(true, GetSeriesColor()); }

void TVolumeSeries::SetSeriesColor(TColor Value) {
    TCustomSeries::SetSeriesColor(Value);
    LinePen()->SetColor(Value);
}

void TVolumeSeries::AddSampleValues(int NumValues, bool) {
    const TSeriesRandomBounds b = RandomBounds(NumValues);
    double x = b.X;
    for (int t = 0; t < NumValues; ++t) {
        // RoundInt yields an int, so this division drops the fraction: a range of 100 gives
        // RandomValue(6).
        AddXY(x, RandomValue(RoundInt(b.YRange) / 15));
        x += b.XStep;
    }
}

void TVolumeSeries::PrepareForGallery(bool IsEnabled) {
    TCustomSeries::PrepareForGallery(IsEnabled);
    FillSampleValues(26);
    Pointer()->SetInflateMargins(true);
}

void TVolumeSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustomSeries::CreateSubGallery(AddSubChart);
    if (!AddSubChart) return;
    // These three entries correspond to cases 1 to 3 in SetSubGallery and have to keep that order.
    AddSubChart(PlotMsg_Dotted);
    AddSubChart(PlotMsg_Colors);
    AddSubChart(PlotMsg_Origin);
}

void TVolumeSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TVolumeSeries*>(Series);
    if (!s) return;
    switch (Index) {
        case 1: s->LinePen()->SetSmallDots(true); break;
        case 2: s->SetColorEachPoint(true); break;
        case 3: s->SetUseYOrigin(true); break;
        default: break;
    }
}

void TVolumeSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TVolumeSeries*>(Source)) {
        FUseYOrigin = s->FUseYOrigin;
        FYOrigin = s->FYOrigin;
    }
    TCustomSeries::Assign(Source);
}

// --- ADX ------------------------------------------------------------------------
namespace {
TFastLineSeries* Companion(TComponent* Owner, TColor Color) {
    // The function is the owner, so its Notification hears when the line is freed by someone else.
    auto* s = new TFastLineSeries(Owner);
    s->SetShowInLegend(false);
    s->IsInternal = true;
    s->ShowInEditor = false;
    s->SetSeriesColor(Color);
    return s;
}
void Bind(TChartSeries* Companion, TChartSeries* Own) {
    // Bind runs at each recalculation, so the chart and axis setters are called only where
    // something differs.
    if (Companion->ParentChart() != Own->ParentChart()) Companion->SetParentChart(Own->ParentChart());
    if (Companion->CustomVertAxis() != Own->CustomVertAxis()) Companion->SetCustomVertAxis(Own->CustomVertAxis());
    if (Companion->VertAxis() != Own->VertAxis()) Companion->SetVertAxis(Own->VertAxis());
    Companion->XValues()->SetDateTime(Own->XValues()->DateTime());
    Companion->AfterDrawValues = Own->AfterDrawValues;
    Companion->BeforeDrawValues = Own->BeforeDrawValues;
}
}  // namespace

KW_IMPLEMENT_CLASS(TADXFunction)
void TADXFunction::DescribeClass(TClassBuilder<TADXFunction>& c) {
    c.Property("UpLinePen", &TADXFunction::UpLinePen, &TADXFunction::SetUpLinePen);
    c.Property("DownLinePen", &TADXFunction::DownLinePen, &TADXFunction::SetDownLinePen);
}

TADXFunction::TADXFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    InternalSetPeriod(14);
    OneSourceOnly = true;
    HideValueListChoice = true;
    FDownLine = Companion(this, clRed);
    FUpLine = Companion(this, clGreen);
}

TADXFunction::~TADXFunction() {
    // A line that was freed earlier has been set to null by Notification, and deleting null does
    // nothing.
    delete FUpLine;
    delete FDownLine;
}

// The chart frees the two lines with every other series in its list before
// the function's own series frees the function: they are forgotten here, so
// that they are not freed twice, and made again if they are needed.
void TADXFunction::Notification(TComponent* AComponent, TOperation Operation) {
    TPlotFunction::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FUpLine) FUpLine = nullptr;
    if (AComponent == FDownLine) FDownLine = nullptr;
}

void TADXFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* own = ParentSeries();
    if (Updating || !Source || !own) return;
    // The chart may have freed a line since the last calculation, in which case it is made again
    // with its usual colour.
    if (!FDownLine) FDownLine = Companion(this, clRed);
    if (!FUpLine) FUpLine = Companion(this, clGreen);
    // All three series are emptied before the returns below, so a source that is too short leaves
    // no points of an earlier result behind.
    own->Clear();
    FUpLine->Clear();
    FDownLine->Clear();
    // Below 2 the lines stay empty rather than showing an earlier period's.
    if (!(Period() >= 2)) return;
    Bind(FUpLine, own);
    Bind(FDownLine, own);
    const int P = RoundInt(Period());
    TChartValueList* H = Source->GetYValueList(PlotMsg_ValuesHigh);
    TChartValueList* L = Source->GetYValueList(PlotMsg_ValuesLow);
    TChartValueList* C = Source->GetYValueList(PlotMsg_ValuesClose);
    TChartValueList* X = Source->XValues();
    const int n = std::min({H->Count(), L->Count(), C->Count(), X->Count()});
    // From here on n is at least 2 * P, which makes both P and the first ADX index, 2 * P - 2,
    // valid; a period of 14 needs 28 candles. The 2LL keeps the product from overflowing for a
    // very large period.
    if (2LL * P > n) return;
    const double *hi = H->Values(), *lo = L->Values(), *cl = C->Values(), *x = X->Values();
    std::vector<double> tr(static_cast<size_t>(n), 0), up(static_cast<size_t>(n), 0), dn(static_cast<size_t>(n), 0);
    for (int i = 1; i < n; ++i) {
        // The true range takes the previous close into account, so gaps count: a high of 12 and a
        // low of 9 after a close of 8 give 4 rather than 3. Element 0 has no previous close and
        // stays 0.
        tr[static_cast<size_t>(i)] = std::max({std::fabs(hi[i] - cl[i - 1]), hi[i] - lo[i], std::fabs(lo[i] - cl[i - 1])});
        const double u = hi[i] - hi[i - 1], d = lo[i - 1] - lo[i];
        // Only the larger of the two moves counts, and only if it is positive. A high up by 3 with
        // a low down by 1 gives 3 here and 0 below; equal moves give 0 in both.
        up[static_cast<size_t>(i)] = u > d ? std::max(u, 0.0) : 0;
        dn[static_cast<size_t>(i)] = d > u ? std::max(d, 0.0) : 0;
    }
    double trs = 0, ups = 0, dns = 0;
    std::vector<double> dx(static_cast<size_t>(n), 0);
    for (int i = P; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (i == P) {
            // The first sums cover elements 1 to P, the earliest that have a predecessor.
            for (int j = 1; j <= P; ++j) {
                trs += tr[static_cast<size_t>(j)];
                ups += up[static_cast<size_t>(j)];
                dns += dn[static_cast<size_t>(j)];
            }
        } else {
            // Smoothing of a running sum: a P-th part is dropped and the new value added. With a
            // period of 14, a sum of 140 and a new value of 12 the result is 142.
            trs = trs - trs / P + tr[k];
            ups = ups - ups / P + up[k];
            dns = dns - dns / P + dn[k];
        }
        // Prices that do not move at all leave a true range of 0, and both lines then get 0
        // instead of a division by zero.
        const double a = trs != 0 ? 100 * ups / trs : 0, b = trs != 0 ? 100 * dns / trs : 0;
        FUpLine->AddXY(x[i], a);
        FDownLine->AddXY(x[i], b);
        // The gap between the two lines as a percentage of their sum: 30 and 10 give 50.
        dx[k] = a + b != 0 ? std::fabs(a - b) * 100 / (a + b) : 0;
    }
    const int j0 = 2 * P - 2;
    double adx = 0;
    for (int j = j0; j < n; ++j) {
        if (j == j0) {
            for (int k = P; k <= j0; ++k) adx += dx[static_cast<size_t>(k)];
            // The start value is the mean of elements P to 2 * P - 2, which are P - 1 values: for
            // a period of 14, elements 14 to 26, thirteen of them. A period of at least 2 keeps
            // the divisor above zero.
            adx /= P - 1;
        } else {
            // The previous value weighs P - 1 parts and the new one a single part: with a period
            // of 14, 20 followed by 34 gives (34 + 260) / 14 = 21.
            adx = (dx[static_cast<size_t>(j)] + (P - 1) * adx) / P;
        }
        own->AddXY(x[j], adx);
    }
}

// --- RSI ------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TRSIFunction)
void TRSIFunction::DescribeClass(TClassBuilder<TRSIFunction>& c) {
    c.Property("Style", &TRSIFunction::Style, &TRSIFunction::SetStyle).Default(rsiOpenClose);
}

TRSIFunction::TRSIFunction(TComponent* AOwner) : TPlotMovingFunction(AOwner) {
    OneSourceOnly = true;
    HideValueListChoice = true;
}

void TRSIFunction::SetStyle(TRSIStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    ReCalculate();
}

// No window below one point: no output.
void TRSIFunction::DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) {
    if (RoundInt(Period()) < 1) return;
    TPlotMovingFunction::DoCalculation(Source, NotMandatorySource);
}

double TRSIFunction::Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) {
    TChartValueList* C = Source->GetYValueList(PlotMsg_ValuesClose);
    TChartValueList* O = Source->GetYValueList(PlotMsg_ValuesOpen);
    const int count = std::min(C->Count(), O->Count());
    FirstIndex = std::max(FirstIndex, 0);
    // The window is cut to the indexes that both lists have, as the loops below read the raw
    // arrays. If nothing is left of it, the result is 0.
    LastIndex = std::min(LastIndex, count - 1);
    if (LastIndex < FirstIndex) return 0;
    const double *c = C->Values(), *o = O->Values();
    double ups = 0, downs = 0;
    if (FStyle == rsiOpenClose) {
        // This style adds up the closes themselves, not their changes. A candle that closed below
        // its open goes to downs, and one with equal open and close goes to ups.
        for (int i = FirstIndex; i <= LastIndex; ++i)
            (o[i] > c[i] ? downs : ups) += c[i];
    } else {
        // Starts one later because a change needs the close before it, and that close must lie
        // inside the window.
        for (int i = FirstIndex + 1; i <= LastIndex; ++i) {
            const double d = c[i] - c[i - 1];
            if (d >= 0)
                ups += d;
            else
                downs -= d;
        }
    }
    const int n = LastIndex - FirstIndex + 1;
    ups /= n;
    downs /= n;
    // Avoids the division by zero. A window without falls gives 100, and so does one whose closes
    // do not change.
    if (downs == 0) return 100;
    // Ups of 3 against downs of 1 give 100 - 100 / 4 = 75.
    return std::clamp(100 - 100 / (std::fabs(ups / downs) + 1), 0.0, 100.0);
}

// --- registration --------------------------------------------------------------
void CandleChInitialization() {
    RegisterPlotSeries(TCandleSeries::StaticClass(), &PlotMsg_GalleryCandle, &PlotMsg_GalleryFinancial, 1);
    RegisterPlotSeries(TVolumeSeries::StaticClass(), &PlotMsg_GalleryVolume, &PlotMsg_GalleryFinancial, 1);
    RegisterPlotFunction(TADXFunction::StaticClass(), &PlotMsg_FunctionADX, &PlotMsg_GalleryFinancial, 1);
    RegisterPlotFunction(TRSIFunction::StaticClass(), &PlotMsg_FunctionRSI, &PlotMsg_GalleryFinancial, 1);
}

void CandleChFinalization() {
    // These two lists have to name the same types as CandleChInitialization, or a type would stay
    // registered after the shutdown.
    UnRegisterPlotSeries({TCandleSeries::StaticClass(), TVolumeSeries::StaticClass()});
    UnRegisterPlotFunctions({TADXFunction::StaticClass(), TRSIFunction::StaticClass()});
}
