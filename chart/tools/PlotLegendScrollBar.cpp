// PlotLegendScrollBar: the scroll bar and the legend scroll bar (see the
// header).
#include "chart/tools/PlotLegendScrollBar.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/Math.h"
#include "platform/stdctrls/ExtCtrls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Draws the bar after the chart and turns mouse events into position changes. Draw asks ShouldDraw
// for the area R, then works out the thumb's pixel ends, which the hit tests read later, so clicks
// refer to the last drawing. Presses, timer ticks and thumb drags meet in ApplyScroll, which
// limits the step, calls the virtual SetPosition and fires OnScrolled. The legend bar replaces the
// counts and the position with those of the legend or of the chart's pages.
constexpr TColor clArrowGrey = static_cast<TColor>(0x808080);
}

// --- scroll bar ----------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TPlotScrollBar)
void TPlotScrollBar::DescribeClass(TClassBuilder<TPlotScrollBar>& c) {
    using T = TPlotScrollBar;
    c.Property("ArrowBrush", &T::ArrowBrush, &T::SetArrowBrush);
    c.Property("AutoRepeat", &T::AutoRepeat).Default(true);
    c.Property("BackColor", &T::BackColor, &T::SetBackColor);
    c.Property("Bevel", &T::Bevel, &T::SetBevel).Default(bvRaised);
    c.Property("DrawStyle", &T::DrawStyle);
    c.Property("Gradient", &T::Gradient, &T::SetGradient);
    c.Property("InitialDelay", &T::InitialDelay).Default(250);
    c.Property("MinThumbSize", &T::MinThumbSize, &T::SetMinSize).Default(4);
    c.Property("Size", &T::Size, &T::SetSize).Default(18);
    c.Property("ThumbBrush", &T::ThumbBrush, &T::SetThumbBrush);
    c.Property("OnChangeSize", &T::OnChangeSize);
    c.Property("OnScrolled", &T::OnScrolled);
    c.Property("OnSetPosition", &T::OnSetPosition);
}

TPlotScrollBar::TPlotScrollBar(TComponent* AOwner) : TPlotCustomTool(AOwner) {
    // One handler serves both brushes and the gradient, so an edit to any of them reaches the
    // chart.
    const TNotifyEvent changed(this, &TPlotScrollBar::CanvasChanged);
    FArrowBrush = new TChartBrush(changed);
    FThumbBrush = new TChartBrush(changed);
    FThumbBrush->SetColor(clSilver);
    FGradient = new TPlotGradient(changed);
    Brush()->SetColor(clWhite);
    Pen()->SetColor(clWindowFrame);
}

TPlotScrollBar::~TPlotScrollBar() {
    // The timer's event points at this object, so the timer goes first.
    delete FTimer;
    delete FThumbBrush;
    delete FGradient;
    delete FArrowBrush;
}

void TPlotScrollBar::SetBackColor(TColor Value) { SetColorProperty(FBackColor, Value); }

void TPlotScrollBar::SetBevel(TBevelCut Value) {
    if (FBevel == Value) return;
    FBevel = Value;
    Repaint();
}

void TPlotScrollBar::SetSize(int Value) {
    if (FSize == Value) return;
    FSize = Value;
    Repaint();
    // Fires only for a real change, unlike OnSetPosition, which SetPosition fires even for an
    // equal value.
    if (OnChangeSize) OnChangeSize(this);
}

void TPlotScrollBar::SetHorizontal(bool Value) { SetBooleanProperty(FHorizontal, Value); }

void TPlotScrollBar::SetPosition(int Value) {
    if (FPosition != Value) {
        FPosition = Value;
        Repaint();
    }
    if (OnSetPosition) OnSetPosition(this, Value);
}

void TPlotScrollBar::SetParentChart(TCustomAxisPanel* Value) {
    TPlotCustomTool::SetParentChart(Value);
    Repaint();
}

// A horizontal bar hangs below R and overlaps it by one pixel; a vertical one lies inside R's
// right edge. With R.Right 200 and size 18 it runs from 181 to 200.
TRect TPlotScrollBar::MainRectangle() const {
    const int s = FSize;
    if (FHorizontal) return TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom + s);
    return TRect(R.Right - s - 1, R.Top, R.Right, R.Bottom);
}

// The track between the two buttons, each FSize long; CalcDelta measures drags against its length.
TRect TPlotScrollBar::ScrollRectangle() const {
    TRect r = MainRectangle();
    if (FHorizontal) {
        r.Left += FSize;
        r.Right -= FSize;
    } else {
        r.Top += FSize;
        r.Bottom -= FSize;
    }
    return r;
}

TRect TPlotScrollBar::DecRectangle() const {
    const int s = FSize;
    if (FHorizontal) return TRect(R.Left, R.Bottom, R.Left + s, R.Bottom + s);
    return TRect(R.Right - s - 1, R.Top, R.Right, R.Top + s);
}

TRect TPlotScrollBar::IncRectangle() const {
    const int s = FSize;
    if (FHorizontal) return TRect(R.Right - s, R.Bottom, R.Right, R.Bottom + s);
    return TRect(R.Right - s - 1, R.Bottom - s, R.Right, R.Bottom);
}

TRect TPlotScrollBar::ThumbRectangle() const {
    if (FHorizontal) {
        TRect r(FThumbStart, R.Bottom, FThumbEnd, R.Bottom + FSize);
        // Keeps a horizontal thumb at least two pixels wide when the minimum size allows almost
        // nothing.
        if (r.Right - r.Left < 2) ++r.Right;
        return r;
    }
    return TRect(R.Right - FSize, FThumbStart, R.Right, FThumbEnd);
}

namespace {
// Both borders count as inside, so neighbouring areas can share a pixel; the order of tests in
// ProcessClick decides who gets it.
bool Within(const TRect& r, const TPoint& p) {
    return p.x >= r.Left && p.x <= r.Right && p.y >= r.Top && p.y <= r.Bottom;
}
}  // namespace

bool TPlotScrollBar::ClickedDec(const TPoint& P) const { return Within(DecRectangle(), P); }
bool TPlotScrollBar::ClickedInc(const TPoint& P) const { return Within(IncRectangle(), P); }
bool TPlotScrollBar::ClickedThumb(const TPoint& P) const { return Within(ThumbRectangle(), P); }

void TPlotScrollBar::Draw() {
    TCustomAxisPanel* chart = FParentChart;
    // ShouldDraw also fills R, which all the rectangles below are built from, so it must run
    // before them.
    if (!chart || !chart->Canvas3D() || !ShouldDraw(R)) return;
    TCanvas3D* canvas = chart->Canvas3D();
    const int s = FSize;
    canvas->AssignBrushColor(Brush(), FBackColor, Brush()->Color());
    canvas->AssignVisiblePen(Pen());
    const TRect main = MainRectangle();
    if (FGradient->Visible()) {
        FGradient->Draw(canvas, main);
        // The frame is drawn next; a filled rectangle would cover the gradient.
        canvas->Brush()->SetStyle(bsClear);
    }
    canvas->Rectangle(main);
    // Brings the fill back for the buttons after the gradient cleared it.
    canvas->AssignBrushColor(Brush(), FBackColor, Brush()->Color());
    canvas->Rectangle(DecRectangle());
    canvas->Rectangle(IncRectangle());

    // Arrows and thumb have no frame.
    canvas->Pen()->SetStyle(psClear);
    // The arrows' margin inside the button: 3 pixels for a size of 18.
    const int w = s / 6;
    const TRect dec = DecRectangle();
    // Grey while held or when there is nothing before the first position.
    canvas->AssignBrush(FArrowBrush, FDecHeld || GetPosition() == 0 ? clArrowGrey : FArrowBrush->Color());
    const int l = dec.Left, t = dec.Top;
    if (FHorizontal)
        canvas->Polygon(TPointArray{{l + w, t + s / 2}, {l + s - w, t + w}, {l + s - w, t + s - w}});
    else
        canvas->Polygon(TPointArray{{l + w, t + s - 2 * w}, {l + s / 2, t + w}, {l + s - w, t + s - 2 * w}});
    // Grey while held or at the end: with 20 items and 5 in view, that is position 15.
    if (FIncHeld || TotalCount() - CurrentCount() == GetPosition()) {
        canvas->AssignBrush(FArrowBrush, clArrowGrey);
        canvas->Brush()->SetBitmap(nullptr);
        canvas->Brush()->SetColor(clArrowGrey);
    } else {
        canvas->AssignBrush(FArrowBrush, FArrowBrush->Color());
    }
    const TRect inc = IncRectangle();
    if (FHorizontal) {
        const int rt = inc.Right, it = inc.Top;
        canvas->Polygon(TPointArray{{rt - w, it + s / 2}, {rt - s + w, it + w}, {rt - s + w, it + s - w}});
    } else {
        canvas->Polygon(TPointArray{
            {l + w, R.Bottom - s + 2 * w}, {l + s / 2, R.Bottom - w}, {l + s - w, R.Bottom - s + 2 * w}});
    }

    canvas->AssignBrush(FThumbBrush, FThumbBrush->Color());
    const int total = TotalCount();
    // Leaves before the division by total; the thumb keeps its former ends.
    if (total == 0) return;
    const int length = FHorizontal ? R.Right - R.Left : R.Bottom - R.Top;
    // Pixels per item on the track. A length of 236 and size 18 leave 200 pixels; 50 items get 4
    // each. With 10 in view at position 5, the thumb is 40 long and starts 20 + 18 = 38 past R's
    // edge.
    const double scale = (length - 2.0 * s) / total;
    const int thumb = std::max(static_cast<int>(Round(CurrentCount() * scale)), FMinThumbSize);
    FThumbStart = (FHorizontal ? R.Left : R.Top) + static_cast<int>(Round(GetPosition() * scale)) + s;
    FThumbEnd = FThumbStart + thumb + 1;
    TRect r = ThumbRectangle();
    canvas->Rectangle(r);
    if (FBevel != bvNone) {
        --r.Right;
        DrawBevel(canvas, FBevel, r, 1, 0);
    }
}

void TPlotScrollBar::ChartEvent(TChartToolEvent Event) {
    TPlotCustomTool::ChartEvent(Event);
    if (Event == cteAfterDraw) Draw();
}

void TPlotScrollBar::ChartMouseEvent(TChartMouseEvent Event, TMouseButton, TShiftState, int X, int Y) {
    switch (Event) {
    case cmeDown: ProcessClick(TPoint{X, Y}); return;
    case cmeMove: MouseMove(X, Y); return;
    case cmeUp: MouseUp(); return;
    }
}

// Serves the press and each timer tick. A tick repeats the test at the old point, so paging stops
// scrolling once the redrawn thumb lies under it.
void TPlotScrollBar::ProcessClick(const TPoint& P) {
    FOld = P;
    FDragging = FDecHeld = FIncHeld = false;
    double delta;
    if (ClickedDec(P)) {
        FDecHeld = true;
        delta = -1;
    } else if (ClickedInc(P)) {
        FIncHeld = true;
        delta = 1;
    } else if (ClickedThumb(P)) {
        FDragging = true;
        return;
    } else if (!Within(MainRectangle(), P)) {
        return;
    } else {
        const int a = FHorizontal ? P.x : P.y;
        // A click on the track before the thumb goes back, one after it goes forward, by
        // DeltaMain.
        if (a < FThumbStart) delta = -DeltaMain();
        else if (a > FThumbEnd) delta = DeltaMain();
        else return;
    }
    ApplyScroll(true, delta);
}

void TPlotScrollBar::ApplyScroll(bool Repeat, double Delta) {
    const int position = GetPosition();
    // The position stays within [0, the last first item or page]: a step
    // rounded up never goes past it.
    const int avail = std::max(0, TotalCount() - CurrentCount());
    double next;
    if (Delta >= 0) {
        // With 15 as the last position, 14 plus 1.5 passes this test as 15.5; the clamp below
        // brings the rounded 16 back to 15.
        next = position + Delta - 1 < avail ? position + Delta : avail;
    } else {
        if (position <= 0) return;
        // A step back is cut to what is left: from 2, a step of -5 becomes -2.
        next = position + std::max(Delta, -static_cast<double>(position));
    }
    SetPosition(std::clamp(static_cast<int>(Round(next)), 0, avail));
    DoScroll();
    if (Repeat && AutoRepeat) {
        // Made on the first repeat and then reused; MouseUp only disables it.
        if (!FTimer) {
            FTimer = new TTimer(nullptr);
            FTimer->SetOnTimer(TNotifyEvent(this, &TPlotScrollBar::DoTimer));
        }
        FTimer->SetInterval(static_cast<Cardinal>(std::max(1, InitialDelay)));
        FTimer->SetEnabled(true);
    }
}

void TPlotScrollBar::DoTimer(TObject*) {
    ProcessClick(FOld);
    // ProcessClick may have set the interval back to InitialDelay, so the faster rate must come
    // after it. By default the first repeat waits 250 ms and later ones 50; a shorter InitialDelay
    // stays.
    if (FTimer && FTimer->Interval() > 50) FTimer->SetInterval(50);
}

void TPlotScrollBar::DoScroll() {
    if (OnScrolled) OnScrolled(this);
}

// Turns a pointer move from B to A into items, negative when A is smaller.
double TPlotScrollBar::CalcDelta(int A, int B) {
    if (A == B) return 0;
    const TRect track = ScrollRectangle();
    const int length = FHorizontal ? track.Right - track.Left : track.Bottom - track.Top;
    // A bar too short for a track scrolls nothing.
    if (length <= 0) return 0;
    // The share of the track covered, times the total: 10 pixels on a 200 pixel track with 100
    // items give 5.
    const double d = TotalCount() / (static_cast<double>(length) / std::abs(A - B));
    return A < B ? -d : d;
}

void TPlotScrollBar::MouseMove(int X, int Y) {
    if (!FDragging) return;
    const double d = FHorizontal ? CalcDelta(X, FOld.x) : CalcDelta(Y, FOld.y);
    // FOld stays put for less than one item, so slow small moves add up until they make a step.
    if (std::fabs(d) < 1) return;
    ApplyScroll(false, d);
    FOld = TPoint{X, Y};
}

void TPlotScrollBar::MouseUp() {
    FDragging = FDecHeld = FIncHeld = false;
    if (FTimer) FTimer->SetEnabled(false);
    Repaint();
}

// --- legend scroll bar ---------------------------------------------------------------

KW_IMPLEMENT_CLASS(TLegendScrollBar)
void TLegendScrollBar::DescribeClass(TClassBuilder<TLegendScrollBar>&) {}

TLegendScrollBar::~TLegendScrollBar() { Unhook(); }

AnsiString TLegendScrollBar::Description() const { return PlotExtended::PlotMsg_LegendScrollBar; }

// Only the legend of the current chart carries the hook; a chart being
// destroyed is no chart component any more and has no legend to clear.
void TLegendScrollBar::Unhook() {
    // Goes through the chart and not through FLegend, which may point at a legend that is already
    // gone.
    if (TCustomChart* chart = Chart(); chart && chart->Legend()) chart->Legend()->CalcSizeHooks.Remove(this);
    FLegend = nullptr;
}

void TLegendScrollBar::SetParentChart(TCustomAxisPanel* Value) {
    // Must come before the base call: Chart() reads FParentChart, and afterwards the old legend
    // could not be reached.
    Unhook();
    TPlotScrollBar::SetParentChart(Value);
    if (TCustomChart* chart = Chart(); chart && chart->Legend()) {
        FLegend = chart->Legend();
        // The lambda holds this object, so every way out, a change of chart or the destructor, has
        // to pass Unhook.
        FLegend->CalcSizeHooks.Add(this, [this](TCustomChartLegend* Sender, int& Size) { LegendCalcSize(Sender, Size); });
    }
}

void TLegendScrollBar::LegendCalcSize(TCustomChartLegend*, int& Size) {
    // A copy, so that a layout in progress does not change the R that the hit tests use.
    TRect r = R;
    if (Active() && ShouldDraw(r)) Size += this->Size() + 1;
}

int TLegendScrollBar::TotalCount() {
    if (Paged()) return FParentChart->NumPages();
    // FirstValue is added to cover the items scrolled off before the first one shown.
    return FLegend ? FLegend->TotalItems + FLegend->FirstValue() : 0;
}

int TLegendScrollBar::CurrentCount() {
    if (Paged()) return 1;
    // Both ends count: items 3 to 7 make 5.
    return FLegend ? FLegend->LastValue - FLegend->FirstValue() + 1 : 0;
}

int TLegendScrollBar::GetPosition() {
    // Pages count from 1 and positions from 0, so page 3 is position 2; SetPosition adds the 1
    // back.
    if (Paged()) return FParentChart->Page() - 1;
    return FLegend ? FLegend->FirstValue() : 0;
}

void TLegendScrollBar::SetPosition(int Value) {
    if (Paged()) FParentChart->SetPage(Value + 1);
    else if (FLegend) FLegend->SetFirstValue(std::max(0, Value));
}

// A page view has a current count of 1, and a quarter of that is 0 in whole numbers, so paging
// needs its own step.
int TLegendScrollBar::DeltaMain() { return Paged() ? 1 : TPlotScrollBar::DeltaMain(); }

bool TLegendScrollBar::ShouldDraw(TRect& Rect) {
    TCustomChart* chart = Chart();
    if (!chart) return false;
    // Fetched again each time, so the counts below read the chart's present legend.
    FLegend = chart->Legend();
    if (!FLegend || !FLegend->ShouldDraw() || FLegend->LastValue < 0) return false;
    // Needed while some item or page is out of view.
    if (DrawStyle == dsWhenNeeded && TotalCount() <= CurrentCount()) return false;
    // Set quietly: this runs inside the legend's layout.
    SetHorizontalQuietly(!FLegend->Vertical());
    Rect = FLegend->ShapeBounds;
    return true;
}

void PlotLegendScrollBarInitialization() { RegisterPlotTools({TLegendScrollBar::StaticClass()}); }

void PlotLegendScrollBarFinalization() { UnRegisterPlotTools({TLegendScrollBar::StaticClass()}); }
