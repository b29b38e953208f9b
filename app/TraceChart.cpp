// TraceChart: line traces over axis ranges.
#include "app/TraceChart.h"

#include "platform/rtl/Classes.h"

#include <algorithm>
#include <cmath>

namespace {
const bool gRegistered = [] {
    RegisterClasses({TTraceChart::StaticClass()});
    return true;
}();
}  // namespace

KW_IMPLEMENT_CLASS(TTraceChart)
void TTraceChart::DescribeClass(TClassBuilder<TTraceChart>&) {}

TTraceChart::TTraceChart(TComponent* AOwner) : TCustomControl(AOwner) {
    FColor = clWhite;
    FParentColor = false;
}

TTraceChart::TTrace& TTraceChart::Trace(int index) {
    if (index >= static_cast<int>(FTraces.size())) FTraces.resize(static_cast<size_t>(index) + 1);
    return FTraces[static_cast<size_t>(index)];
}

void TTraceChart::ClearTraces() {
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

void TTraceChart::Paint() {
    TCanvas* c = Canvas();
    const TRect all = GetClientRect();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(all);
    const int textHeight = c->TextHeight("M");
    TRect plot(all.Left + 8, all.Top + 6 + (LeftTitle.IsEmpty() ? 0 : textHeight + 2), all.Right - 8,
               all.Bottom - 6 - (BottomTitle.IsEmpty() ? 0 : textHeight + 2));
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
    for (const TTrace& t : FTraces) {
        TRect band = plot;
        if (Split) {
            const int half = plot.Height() * 48 / 100;
            if (t.Axis == 0)
                band.Bottom = plot.Top + half;
            else
                band.Top = plot.Top + plot.Height() * 51 / 100;
        }
        const auto [lo, hi] = FLeft[Split ? t.Axis : 0];
        const double xr = FBottom.second - FBottom.first, yr = hi - lo;
        if (!(xr > 0) || !(yr > 0) || t.Points.empty()) continue;
        c->Pen()->SetColor(t.Color);
        bool down = false;
        for (const auto& [x, y] : t.Points) {
            if (!std::isfinite(x) || !std::isfinite(y)) {
                down = false;
                continue;
            }
            const double fx = std::clamp((x - FBottom.first) / xr, -1.0, 2.0);
            const double fy = std::clamp((y - lo) / yr, -1.0, 2.0);
            const int px = band.Left + static_cast<int>(std::lround(fx * (band.Width() - 1)));
            const int py = band.Bottom - 1 - static_cast<int>(std::lround(fy * (band.Height() - 1)));
            if (down)
                c->LineTo(px, py);
            else
                c->MoveTo(px, py);
            down = true;
        }
    }
}
