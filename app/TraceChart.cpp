// TraceChart: line traces over axis ranges.
#include "app/TraceChart.h"

#include "platform/rtl/Classes.h"

#include <algorithm>
#include <cmath>

namespace {
// The constant exists for its initialiser, which registers the class while the program's globals
// are set up.
const bool gRegistered = [] {
    RegisterClasses({TTraceChart::StaticClass()});
    return true;
}();
}  // namespace

KW_IMPLEMENT_CLASS(TTraceChart)
void TTraceChart::DescribeClass(TClassBuilder<TTraceChart>&) {}

TTraceChart::TTraceChart(TComponent* AOwner) : TCustomControl(AOwner) {
    FColor = clWhite;
    // Without this the parent's colour could replace the white background.
    FParentColor = false;
}

TTraceChart::TTrace& TTraceChart::Trace(int index) {
    // Asking for index 3 on an empty chart makes traces 0 to 3, with the default settings. Growing
    // may move the vector, so a reference from an earlier call must not be kept across one with a
    // higher index. The index must not be negative.
    if (index >= static_cast<int>(FTraces.size())) FTraces.resize(static_cast<size_t>(index) + 1);
    return FTraces[static_cast<size_t>(index)];
}

void TTraceChart::ClearTraces() {
    // Only the points go; colour, axis and point size stay for the next run.
    for (TTrace& t : FTraces) t.Points.clear();
    Invalidate();
}

void TTraceChart::AddPoint(int trace, double x, double y) {
    Trace(trace).Points.push_back({x, y});
    Invalidate();
}

void TTraceChart::SetBottomRange(double lo, double hi) {
    if (FBottom == std::pair{lo, hi}) return;
    FBottom = {lo, hi};
    Invalidate();
}

void TTraceChart::SetLeftRange(int axis, double lo, double hi) {
    axis = std::clamp(axis, 0, 1);
    if (FLeft[axis] == std::pair{lo, hi}) return;
    FLeft[axis] = {lo, hi};
    Invalidate();
}

// Paint and PointPixel both take the frame from here, so points and border agree. With a client
// height of 200, a text height of 13 and both titles set, the plot runs from 21 to 179.
TRect TTraceChart::PlotRect(int textHeight) const {
    const TRect all = GetClientRect();
    return TRect(all.Left + 8, all.Top + 6 + (LeftTitle.IsEmpty() ? 0 : textHeight + 2), all.Right - 8,
                 all.Bottom - 6 - (BottomTitle.IsEmpty() ? 0 : textHeight + 2));
}

bool TTraceChart::PointPixel(int trace, double x, double y, TPoint& pixel) const {
    if (trace < 0 || trace >= static_cast<int>(FTraces.size())) return false;
    const TTrace& t = FTraces[static_cast<size_t>(trace)];
    // The text height is measured on a bitmap with the chart's font, so a position can be asked
    // for outside painting.
    TBitmap probe;
    probe.Canvas()->Font()->Assign(const_cast<TTraceChart*>(this)->Font());
    const TRect plot = PlotRect(probe.Canvas()->TextHeight("M"));
    TRect band = plot;
    // The two bands leave a gap: in a plot 200 high, axis 0 ends at offset 96 and axis 1 starts at
    // 102.
    if (Split) {
        if (t.Axis == 0)
            band.Bottom = plot.Top + plot.Height() * 48 / 100;
        else
            band.Top = plot.Top + plot.Height() * 51 / 100;
    }
    // An unsplit chart uses the first left range even for a trace whose Axis is 1.
    const auto [lo, hi] = FLeft[Split ? std::clamp(t.Axis, 0, 1) : 0];
    const double xr = FBottom.second - FBottom.first, yr = hi - lo;
    // Written as !(xr > 0), the test also refuses a NaN range, besides the empty one that would
    // divide by zero.
    if (!(xr > 0) || !(yr > 0) || !std::isfinite(x) || !std::isfinite(y)) return false;
    // A point may lie at most one span outside the range, which keeps the conversion to int from
    // overflowing.
    const double fx = std::clamp((x - FBottom.first) / xr, -1.0, 2.0);
    const double fy = std::clamp((y - lo) / yr, -1.0, 2.0);
    pixel.x = band.Left + static_cast<int>(std::lround(fx * (band.Width() - 1)));
    // Pixels count downwards, so the low value sits on the last row. In a band from 20 to 120, lo
    // lands on 119 and hi on 20.
    pixel.y = band.Bottom - 1 - static_cast<int>(std::lround(fy * (band.Height() - 1)));
    return true;
}

void TTraceChart::SetMark(int trace, int index, int radius) {
    // Setting the same mark again costs no repaint.
    if (FMarkTrace == trace && FMarkIndex == index && FMarkRadius == radius) return;
    FMarkTrace = trace;
    FMarkIndex = index;
    FMarkRadius = radius;
    Invalidate();
}

void TTraceChart::Paint() {
    TCanvas* c = Canvas();
    const TRect all = GetClientRect();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(all);
    const int textHeight = c->TextHeight("M");
    const TRect plot = PlotRect(textHeight);
    // The background is already filled, so a chart too small for a plot is still erased.
    if (plot.Width() < 4 || plot.Height() < 4) return;
    c->Font()->SetColor(clBlack);
    c->Brush()->SetStyle(bsClear);
    if (!BottomTitle.IsEmpty())
        c->TextOut(plot.Left + (plot.Width() - c->TextWidth(BottomTitle)) / 2, plot.Bottom + 2, BottomTitle);
    if (!LeftTitle.IsEmpty()) c->TextOut(plot.Left, all.Top + 4, LeftTitle);
    c->Pen()->SetColor(clGray);
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psSolid);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(plot);
    for (int i = 0; i < static_cast<int>(FTraces.size()); ++i) {
        const TTrace& t = FTraces[static_cast<size_t>(i)];
        c->Pen()->SetColor(t.Color);
        c->Pen()->SetStyle(psSolid);
        c->Brush()->SetStyle(bsClear);
        // Tells whether the previous point was drawn. A point that cannot be placed resets it, so
        // the line breaks there: with the third of five points NaN, only 1 to 2 and 4 to 5 are
        // joined.
        bool down = false;
        for (const auto& [x, y] : t.Points) {
            TPoint p;
            if (!PointPixel(i, x, y, p)) {
                down = false;
                continue;
            }
            if (t.PointSize > 0) {
                c->Brush()->SetStyle(bsSolid);
                c->Brush()->SetColor(t.Color);
                // The ellipse leaves out its right and bottom edges; the added 1 keeps it centred,
                // so a radius of 3 spans 7 pixels.
                c->Ellipse(p.x - t.PointSize, p.y - t.PointSize, p.x + t.PointSize + 1, p.y + t.PointSize + 1);
            } else if (down) {
                c->LineTo(p.x, p.y);
            } else {
                c->MoveTo(p.x, p.y);
            }
            down = true;
        }
    }
    // The mark is kept when traces are cleared, so its indexes may point past the present points;
    // it is then not drawn.
    if (FMarkTrace >= 0 && FMarkTrace < static_cast<int>(FTraces.size()) && FMarkIndex >= 0 &&
        FMarkIndex < static_cast<int>(FTraces[static_cast<size_t>(FMarkTrace)].Points.size())) {
        const auto [x, y] = FTraces[static_cast<size_t>(FMarkTrace)].Points[static_cast<size_t>(FMarkIndex)];
        TPoint p;
        if (PointPixel(FMarkTrace, x, y, p)) {
            c->Pen()->SetColor(clRed);
            c->Pen()->SetStyle(psDot);
            c->Brush()->SetStyle(bsClear);
            c->Ellipse(p.x - FMarkRadius, p.y - FMarkRadius, p.x + FMarkRadius + 1, p.y + FMarkRadius + 1);
            c->Pen()->SetStyle(psSolid);
        }
    }
}
