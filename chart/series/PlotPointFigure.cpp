// PlotPointFigure: the point and figure series.
#include "chart/series/PlotPointFigure.h"
#include "chart/series/PlotSeriesSymbol.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"

#include <algorithm>
#include <cmath>

using namespace PlotExtended;

namespace {
// Turns the highs and lows of a price series into numbered columns of symbols. CalcMaxColumns does
// the work in one pass over the bars: it decides for each bar whether the current column grows, a
// new one starts or nothing happens, and hands the ranges to DrawColumn when asked to draw. Both
// scaling and painting run this same pass, so the horizontal range and the picture agree. Each
// pass also refills FInversion, from which GetInversionColumn answers, so that answer is as old as
// the last pass.
const bool gPlotPointFigureStreamClasses = (RegisterClasses({TPointFigureSeries::StaticClass()}), true);
}

KW_IMPLEMENT_CLASS(TPointFigureSeries)
void TPointFigureSeries::DescribeClass(TClassBuilder<TPointFigureSeries>& c) {
    using T = TPointFigureSeries;
    c.Property("BoxSize", &T::BoxSize, &T::SetBoxSize);
    c.Property("ReversalAmount", &T::ReversalAmount, &T::SetReversalAmount);
    c.Property("UpSymbol", &T::UpSymbol, &T::SetUpSymbol);
    c.Property("DownSymbol", &T::DownSymbol, &T::SetDownSymbol);
}

TPointFigureSeries::TPointFigureSeries(TComponent* AOwner) : TOHLCSeries(AOwner) {
    FUpSymbol = new TSeriesSymbol(this, psDiagCross);
    FUpSymbol->Brush()->SetColor(clGreen);
    FUpSymbol->Brush()->DefaultColor = clGreen;
    FDownSymbol = new TSeriesSymbol(this, psCircle);
    FDownSymbol->Brush()->SetColor(clRed);
    FDownSymbol->Brush()->DefaultColor = clRed;
    // The horizontal scale counts columns from 0, so the X values are not dates here.
    XValues()->InitDateTime(false);
}

TPointFigureSeries::~TPointFigureSeries() {
    delete FDownSymbol;
    delete FUpSymbol;
}

void TPointFigureSeries::SetBoxSize(double Value) {
    // The negated comparison also turns away NaN, for which every comparison is false. DrawColumn
    // divides by this size.
    if (!(Value > 0) || !std::isfinite(Value)) return;
    SetDoubleProperty(FBoxSize, Value);
}

int TPointFigureSeries::GetInversionColumn(int ValueIndex) const {
    // The vector has the length of the last pass, so a point added since then also gives -1 until
    // the next pass.
    if (!FPassed || ValueIndex < 0 || ValueIndex >= static_cast<int>(FInversion.size())) return -1;
    return FInversion[static_cast<size_t>(ValueIndex)];
}

void TPointFigureSeries::DrawColumn(TSeriesPointer* Symbol, int X, double From, double To) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    const TColor color = Symbol->Brush()->Color();
    const bool is3D = Is3D();
    auto draw = [&](int y) {
        Symbol->PrepareCanvas(canvas, color);
        Symbol->DrawPointer(canvas, is3D, X, y, Symbol->HorizSize(), Symbol->VertSize(), color, Symbol->Style());
    };
    // Counts the steps between symbols: from 10 to 13 with a box of 1 there are 3 steps and thus 4
    // symbols.
    const double boxes = std::floor((To - From) / FBoxSize);
    int y0 = CalcYPosValue(From), y1 = CalcYPosValue(To);
    // Rows beyond the chart are not drawn: a huge column costs its visible rows only.
    if (FParentChart && FParentChart->ChartRect.Top <= FParentChart->ChartRect.Bottom) {
        const TRect& r = FParentChart->ChartRect;
        // One row past each edge is kept. For a chart from row 0 to 200 the range is at most -1 to
        // 201, which bounds the loop by rows below.
        y0 = std::clamp(y0, r.Top - 1, r.Bottom + 1);
        y1 = std::clamp(y1, r.Top - 1, r.Bottom + 1);
    }
    const int rows = std::abs(y1 - y0);
    // Written as a negation so that NaN ends up in this branch. With 50 boxes on 100 rows each box
    // gets its symbol; with 500 boxes on 100 rows the loop by pixel rows takes over.
    if (!(boxes > rows)) {
        // Box by box (NaN and reversed ranges give the one symbol at From).
        const long n = boxes >= 0 ? static_cast<long>(boxes) : 0;
        for (long k = 0; k <= n; ++k) draw(CalcYPosValue(From + static_cast<double>(k) * FBoxSize));
        return;
    }
    // Boxes smaller than a pixel: one symbol per pixel row is the same picture.
    const int step = y1 < y0 ? -1 : 1;
    // The end is tested after drawing, so both end rows get a symbol and a column of a single row
    // is drawn once.
    for (int y = y0;; y += step) {
        draw(y);
        if (y == y1) break;
    }
}

// With box 1 and reversal 3, a first bar of 10 to 12 fills falling column 0. A low of 9 extends it
// to 9. A high of 12 then reaches 9 + 3 and opens rising column 1, drawn from 10 to 12. A low of 9
// reaches 12 - 3 and opens falling column 2, drawn from 9 to 11.
int TPointFigureSeries::CalcMaxColumns(bool Draw) {
    // The lists may differ in length, so only bars that have both a high and a low count.
    const int n = std::min({Count(), HighValues()->Count(), LowValues()->Count()});
    // Emptied and filled with 0 on each pass; bar 0 relies on that, as the loop starts at 1 and
    // column 0 is where it belongs.
    FInversion.assign(static_cast<size_t>(std::max(n, 0)), 0);
    FPassed = true;
    if (n < 1) return 0;
    const double* H = HighValues()->Values();
    const double* L = LowValues()->Values();
    const double box = FBoxSize, r = FReversalAmount * FBoxSize;
    double curLow = L[0], curHigh = H[0];
    int column = 0;
    // The first column is taken as falling and covers the first bar's whole range.
    bool falling = true;
    int x = 0;
    if (Draw) {
        x = CalcXPosValue(0);
        DrawColumn(FDownSymbol, x, L[0], H[0]);
    }
    for (int i = 1; i < n; ++i) {
        if (falling) {
            // Growth is tested before reversal, so a bar that does both only extends the column.
            // Only the part beyond the old low is drawn, as the rest already stands.
            if (L[i] <= curLow - box) {
                if (Draw) DrawColumn(FDownSymbol, x, L[i], curLow - box);
                curLow = L[i];
            } else if (H[i] >= curLow + r) {
                ++column;
                curHigh = H[i];
                falling = false;
                if (Draw) {
                    x = CalcXPosValue(column);
                    // Starts one box above the last low, which sets the new column off from the
                    // one before it.
                    DrawColumn(FUpSymbol, x, curLow + box, H[i]);
                }
            }
        } else {
            if (H[i] >= curHigh + box) {
                if (Draw) DrawColumn(FUpSymbol, x, curHigh + box, H[i]);
                curHigh = H[i];
            } else if (L[i] <= curHigh - r) {
                ++column;
                curLow = L[i];
                falling = true;
                if (Draw) {
                    x = CalcXPosValue(column);
                    DrawColumn(FDownSymbol, x, L[i], curHigh - box);
                }
            }
        }
        // A bar that neither extends nor reverses the column belongs to it all the same.
        FInversion[static_cast<size_t>(i)] = column;
    }
    return column + 1;
}

void TPointFigureSeries::SetParentChart(TCustomAxisPanel* Value) {
    TOHLCSeries::SetParentChart(Value);
    // The destructor deletes the symbols, so a change of parent during destruction must not reach
    // them.
    if (IsDestroying()) return;
    FUpSymbol->SetParent(Value);
    FDownSymbol->SetParent(Value);
}

AnsiString TPointFigureSeries::LegendString(int LegendIndex, TLegendTextStyle) {
    // Item 0 is the up symbol and any other index the down symbol; LegendItemColor splits them the
    // same way.
    return LegendIndex == 0 ? PlotMsg_Up : PlotMsg_Down;
}

TColor TPointFigureSeries::LegendItemColor(int LegendIndex) {
    return LegendIndex == 0 ? FUpSymbol->Brush()->Color() : FDownSymbol->Brush()->Color();
}

void TPointFigureSeries::PrepareForGallery(bool IsEnabled) {
    TOHLCSeries::PrepareForGallery(IsEnabled);
    if (!IsEnabled) {
        for (TSeriesPointer* s : {FUpSymbol, FDownSymbol}) {
            s->Brush()->SetColor(clSilver);
            s->Pen()->SetColor(clGray);
        }
    }
}

void PlotPointFigureInitialization() {
    RegisterPlotSeries(TPointFigureSeries::StaticClass(), &PlotMsg_GalleryPointFigure, &PlotMsg_GalleryFinancial, 1);
}
void PlotPointFigureFinalization() { UnRegisterPlotSeries({TPointFigureSeries::StaticClass()}); }
