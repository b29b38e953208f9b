// PlotBar: bar series, their arrangement on the chart and their shapes.
#include "chart/series/PlotBar.h"

#include "chart/series/PlotRectBatch.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotGalleryChart.h"
#include "chart/engine/PlotProcs.h"
#include "chart/engine/PlotSeries.h"
#include "platform/gdi/Graphics.h"

#include <algorithm>
#include <typeinfo>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
// Arranges bars of one class on a chart, works out their pixel bounds and paints them, with one
// shared implementation for vertical and horizontal bars. Before a paint, DoBeforeDrawChart counts
// the neighbouring series, the margin methods then size the bars from those counts, and
// DrawAllValues paints them, in a batch of flat rectangles where it can and bar by bar otherwise.
// FBarColor and FBarBounds carry the current bar from DrawValue to the shape, gradient, bevel and
// tick line methods, so these rely on being called within that step. Clicks repeat the same
// geometry backwards. The constant below exists for its initializer, which registers the two
// concrete classes.
const bool gPlotBarStreamClasses = (RegisterClasses({TBarSeries::StaticClass(), THorizBarSeries::StaticClass()}), true);

// Bars that run against the axis direction have their edges swapped; sorting the corners gives
// Left <= Right and Top <= Bottom.
TRect Normalized(const TRect& r) {
    return TRect(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                 std::max(r.Top, r.Bottom));
}

// These three styles share the box body in DrawBarShape, so their tick lines can be laid on the
// front face.
bool IsBoxStyle(TBarStyle s) { return s == bsRectangle || s == bsRectGradient || s == bsBevel; }
}  // namespace

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TBarSeriesGradient)
void TBarSeriesGradient::DescribeClass(TClassBuilder<TBarSeriesGradient>& c) {
    c.Property("Balance", &TCustomPlotGradient::Balance, &TCustomPlotGradient::SetBalance).Default(50);
    c.Property("Direction", &TCustomPlotGradient::Direction, &TCustomPlotGradient::SetDirection);
    c.Property("MidColor", &TCustomPlotGradient::MidColor, &TCustomPlotGradient::SetMidColor).Default(clNone);
    c.Property("Relative", &TBarSeriesGradient::Relative, &TBarSeriesGradient::SetRelative).Default(false);
    c.Property("StartColor", &TCustomPlotGradient::StartColor, &TCustomPlotGradient::SetStartColor)
        .Default(clWhite);
    c.Property("Visible", &TCustomPlotGradient::Visible, &TCustomPlotGradient::SetVisible).Default(true);
}

TBarSeriesGradient::TBarSeriesGradient(TNotifyEvent onChange) : TCustomPlotGradient(onChange) {
    const TNotifyEvent keep = OnChange;
    // The handler is unhooked while the starting value is set. The owning series creates the
    // gradient in its own constructor and must not be called back while it is half built.
    OnChange = nullptr;
    SetVisible(true);
    OnChange = keep;
}

void TBarSeriesGradient::SetRelative(bool Value) { Change(FRelative, Value); }

void TBarSeriesGradient::Assign(TPersistent* Source) {
    // Another kind of gradient has no Relative setting, so the present one stays and the base
    // copies the rest.
    if (auto* g = dynamic_cast<TBarSeriesGradient*>(Source)) FRelative = g->FRelative;
    TCustomPlotGradient::Assign(Source);
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TCustomBarSeries)
void TCustomBarSeries::DescribeClass(TClassBuilder<TCustomBarSeries>& c) {
    c.Property("Brush", &TCustomChartElement::Brush, &TCustomChartElement::SetBrush).Stored(false);
    c.Property("Pen", &TCustomChartElement::Pen, &TCustomChartElement::SetPen).Stored(false);
    c.Property("AutoBarSize", &TCustomBarSeries::AutoBarSize, &TCustomBarSeries::SetAutoBarSize).Default(false);
    c.Property("AutoMarkPosition", &TCustomBarSeries::AutoMarkPosition, &TCustomBarSeries::SetAutoMarkPosition)
        .Default(true);
    c.Property("BarBrush", &TCustomBarSeries::BarBrush, &TCustomBarSeries::SetBarBrush);
    c.Property("BarPen", &TCustomBarSeries::BarPen, &TCustomBarSeries::SetBarPen);
    c.Property("BarStyle", &TCustomBarSeries::BarStyle, &TCustomBarSeries::SetBarStyle).Default(bsRectangle);
    c.Property("BarWidthPercent", &TCustomBarSeries::BarWidthPercent, &TCustomBarSeries::SetBarWidthPercent)
        .Default(70);
    c.Property("BevelSize", &TCustomBarSeries::BevelSize, &TCustomBarSeries::SetBevelSize).Default(1);
    c.Property("Dark3D", &TCustomBarSeries::Dark3D, &TCustomBarSeries::SetDark3D).Default(true);
    c.Property("DepthPercent", &TCustomBarSeries::DepthPercent, &TCustomBarSeries::SetDepthPercent).Default(100);
    c.Property("Gradient", &TCustomBarSeries::Gradient, &TCustomBarSeries::SetGradient);
    c.Property("MultiBar", &TCustomBarSeries::MultiBar, &TCustomBarSeries::SetMultiBar).Default(mbSide);
    c.Property("OffsetPercent", &TCustomBarSeries::OffsetPercent, &TCustomBarSeries::SetOffsetPercent).Default(0);
    c.Property("SideMargins", &TCustomBarSeries::SideMargins, &TCustomBarSeries::SetSideMargins).Default(true);
    c.Property("StackGroup", &TCustomBarSeries::StackGroup, &TCustomBarSeries::SetStackGroup).Default(0);
    c.Property("TickLines", &TCustomBarSeries::TickLines, &TCustomBarSeries::SetTickLines);
    c.Property("UseYOrigin", &TCustomBarSeries::UseYOrigin, &TCustomBarSeries::SetUseYOrigin).Default(true);
    c.Property("YOrigin", &TCustomBarSeries::YOrigin, &TCustomBarSeries::SetYOrigin).Default(0.0);
    c.Property("OnGetBarStyle", &TCustomBarSeries::OnGetBarStyle);
}

TCustomBarSeries::TCustomBarSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    const TNotifyEvent changed(this, &TCustomBarSeries::SubChanged);
    // Both sub-objects report their changes through SubChanged and belong to the series, whose
    // destructor deletes them.
    FGradient = new TBarSeriesGradient(changed);
    FTickLines = new TChartHiddenPen(changed);
    Marks()->SetVisible(true);
    Marks()->Callout()->SetLength(20);
    Marks()->Callout()->SetDefaultLength(20);
    Marks()->KeepStartingValues();
}

TCustomBarSeries::~TCustomBarSeries() {
    delete FTickLines;
    delete FGradient;
}

// A series without a chart has no canvas and counts as flat, which lets the drawing methods leave
// early on a null canvas.
TCanvas3D* TCustomBarSeries::Canvas3D() const { return FParentChart ? FParentChart->Canvas3D() : nullptr; }
bool TCustomBarSeries::Is3D() const { return FParentChart && FParentChart->View3D(); }
bool TCustomBarSeries::IsOrthogonal() const {
    return FParentChart && FParentChart->View3DOptions() && FParentChart->View3DOptions()->Orthogonal();
}

void TCustomBarSeries::SetBarStyle(TBarStyle Value) {
    if (FBarStyle == Value) return;
    FBarStyle = Value;
    Repaint();
}

void TCustomBarSeries::SetTransparency(TPlotTransparency Value) { SetIntegerProperty(FTransparency, Value); }

// --- the arrangement shared by the bar series of one class -------------------
void TCustomBarSeries::ShareArrangement() {
    if (!FParentChart) return;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        auto* s = dynamic_cast<TCustomBarSeries*>(FParentChart->GetSeries(t));
        if (!s || !SameClass(s)) continue;
        s->FMultiBar = FMultiBar;
        s->FSideMargins = FSideMargins;
        s->LimitToVisiblePoints = FMultiBar != mbSelfStack;
    }
}

void TCustomBarSeries::SetMultiBar(TMultiBar Value) {
    if (FMultiBar == Value) return;
    FMultiBar = Value;
    // Set here as well as in ShareArrangement, which returns at once when the series has no chart.
    LimitToVisiblePoints = Value != mbSelfStack;
    ShareArrangement();
    Repaint();
}

void TCustomBarSeries::SetSideMargins(bool Value) {
    if (FSideMargins == Value) return;
    FSideMargins = Value;
    ShareArrangement();
    Repaint();
}

void TCustomBarSeries::SetParentChart(TCustomAxisPanel* Value) {
    TChartSeries::SetParentChart(Value);
    // The chart may have been taken away rather than given; the series then keeps the arrangement
    // it had.
    if (!FParentChart) return;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        auto* s = dynamic_cast<TCustomBarSeries*>(FParentChart->GetSeries(t));
        if (!s || !SameClass(s)) continue;
        // A series that joins a chart adopts the arrangement of the first bar series of its class
        // found there, instead of imposing its own on them.
        FMultiBar = s->FMultiBar;
        FSideMargins = s->FSideMargins;
        // Self-stacked bars stand at the series' place, not at their X values.
        LimitToVisiblePoints = FMultiBar != mbSelfStack;
        break;
    }
}

// Counts where this series stands among the active bar series of its class. With three mbSide
// series of 4, 5 and 3 points, the second one gets FOrderPos 2, FNumBars 3 and FPrevCount 4.
// CalcBarSize, CalcSlotPos and AcrossMax read these fields, so this has to run before the margins
// and positions are worked out.
void TCustomBarSeries::DoBeforeDrawChart() {
    FOrderPos = 1;
    FPrevCount = 0;
    FNumBars = 0;
    FMaxBarPoints = -1;
    std::vector<int> groups;
    if (!FParentChart) return;
    bool reached = false;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        auto* s = dynamic_cast<TCustomBarSeries*>(FParentChart->GetSeries(t));
        if (!s || !s->Active() || !SameClass(s)) continue;
        if (s == this) reached = true;
        const int n = s->Count();
        // Side margins take one slot more than there are points: a lone series of 5 points divides
        // the axis into 6 slots.
        if (FMaxBarPoints == -1 || FMaxBarPoints < n) FMaxBarPoints = (FSideMargins && n > 0) ? n + 1 : n;
        switch (FMultiBar) {
        case mbNone:
        case mbSelfStack: FNumBars = 1; break;
        case mbStacked:
        case mbStacked100:
            // Series of one stack group stand on top of each other and share a slot, so a group is
            // counted once, when it first appears.
            if (std::find(groups.begin(), groups.end(), s->FStackGroup) == groups.end()) {
                groups.push_back(s->FStackGroup);
                ++FNumBars;
                if (!reached) ++FOrderPos;
            }
            break;
        case mbSide:
        case mbSideAll:
            ++FNumBars;
            if (!reached) ++FOrderPos;
            break;
        }
        if (!reached) FPrevCount += n;
    }
    const auto g = std::find(groups.begin(), groups.end(), FStackGroup);
    // The count above is wrong for a group that began before this series. With groups 3, 7, 3 the
    // third series counts up to position 3, but its group has the first slot, so the position
    // becomes 1. In the other modes the list is empty and the count stands.
    if (g != groups.end()) FOrderPos = static_cast<int>(g - groups.begin()) + 1;
    // A paged chart shows a fixed number of points at a time, so the bars are sized for a page and
    // not for the whole series.
    if (FParentChart->MaxPointsPerPage() > 0) FMaxBarPoints = FParentChart->MaxPointsPerPage();
}

// Sets FBarSize, the bar's extent across its slot in pixels. A custom size other than 0 wins;
// otherwise it comes from the counts made by DoBeforeDrawChart. No points or no axis gives size 0.
void TCustomBarSeries::CalcBarSize() {
    if (FCustomBarSize != 0) {
        FBarSize = FCustomBarSize;
        return;
    }
    if (FMaxBarPoints <= 0) {
        FBarSize = 0;
        return;
    }
    TChartAxis* axis = MandatoryIsY() ? GetHorizAxis() : GetVertAxis();
    if (!axis) {
        FBarSize = 0;
        return;
    }
    int slot;
    if (FAutoBarSize) {
        // The axis range is widened by 2 before it is divided into units: an axis from 0 to 10
        // over 240 pixels gives slots of 20 pixels. The check avoids a division by zero.
        const double range = axis->Maximum() + 2 - axis->Minimum();
        slot = range != 0 ? RoundInt(axis->IAxisSize() / range) : 0;
    } else {
        slot = axis->IAxisSize() / FMaxBarPoints;
    }
    // On 400 pixels with 5 slots a slot has 80 pixels; 70 percent of it is 56, which two bars side
    // by side share at 28 each.
    FBarSize = RoundInt(FBarWidthPercent * 0.01 * slot) / std::max(1, FNumBars);
    // The size is kept even so that FBarSize / 2, used to centre bars and marks, loses no pixel:
    // 11 becomes 12.
    if (FBarSize % 2 != 0) ++FBarSize;
}

// The room needed at each end of the axis across the bars. In mbSideAll a position holds one bar,
// otherwise all FNumBars of them; without side margins half of that is used. CalcBarSize has to
// run first.
int TCustomBarSeries::BarMargin() const {
    int result = FMultiBar == mbSideAll ? FBarSize : FBarSize * FNumBars;
    if (!FSideMargins) result /= 2;
    return result;
}

int TCustomBarSeries::ApplyBarOffset(int Position) const {
    if (FOffsetPercent == 0) return Position;
    // The offset is a share of the bar size, not of the slot: 50 percent of a 20 pixel bar moves
    // it by 10 pixels towards larger coordinates, a negative percentage the other way.
    return Position + RoundInt(FOffsetPercent * FBarSize * 0.01);
}

int TCustomBarSeries::AddBar(double Value, const AnsiString& Label, TColor Color) { return Add(Value, Label, Color); }

TBarStyle TCustomBarSeries::GetBarStyle(int ValueIndex) {
    TBarStyle style = FBarStyle;
    // The handler receives the style by reference and may change it for this bar. As the answer
    // can differ from bar to bar, DrawBarRects does not batch while a handler is set.
    OnGetBarStyle(this, ValueIndex, style);
    return style;
}

// Gives the axis value on which a point's bar stands. In the stacked modes it adds up the values
// at the same index from the series of the same class and stack group that come earlier in the
// chart, or from all of them with SumAll. With 3, -2 and 5 stacked, the third bar starts at 3 and
// the full sum is 8.
double TCustomBarSeries::PointOrigin(int ValueIndex, bool SumAll) {
    if (FMultiBar == mbStacked || FMultiBar == mbStacked100) {
        if (!FParentChart) return 0;
        // Bars above and below zero pile up separately, each away from the axis. A value of 0
        // counts with the positive ones.
        const bool positive = MandatoryValueList()->GetValue(ValueIndex) >= 0;
        double result = 0;
        for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
            TChartSeries* s = FParentChart->GetSeries(t);
            // The chart's series order is the stacking order, so the sum stops on reaching this
            // series.
            if (!SumAll && s == this) break;
            auto* b = dynamic_cast<TCustomBarSeries*>(s);
            if (!b || !b->Active() || !SameClass(b) || b->Count() <= ValueIndex || b->FStackGroup != FStackGroup)
                continue;
            const double v = b->GetOriginValue(ValueIndex);
            if (positive ? v > 0 : v < 0) result += v;
        }
        return result;
    }
    if (FMultiBar == mbSelfStack) {
        double result = 0;
        // The earlier points of the series itself carry the bar: with 2, 3 and 4, the bar at index
        // 2 starts at 5. SumAll makes no difference in this mode.
        for (int t = 0; t < ValueIndex; ++t) result += MandatoryValueList()->GetValue(t);
        return result;
    }
    return FOrigin;
}

// Turns a value into the pixel of the bar's far end once it stands on its stack; a value of 0
// gives the pixel of its foot, which is how GetOriginPos uses it.
int TCustomBarSeries::CalcStackedPos(int ValueIndex, double Value) {
    switch (FMultiBar) {
    case mbStacked:
    case mbSelfStack: return CalcPosValue(PointOrigin(ValueIndex, false) + Value);
    case mbStacked100: {
        const double total = PointOrigin(ValueIndex, true);
        // No total: the bar stays on the axis origin instead of a corner of the panel.
        if (total == 0) return CalcPosValue(0);
        // With 3 below, a value of 5 and a total of 8, the bar runs from 37.5 to 100 percent. For
        // a negative stack both sums are negative, so the result is positive again.
        return CalcPosValue((PointOrigin(ValueIndex, false) + Value) * 100.0 / total);
    }
    default: return CalcPosValue(Value);
    }
}

int TCustomBarSeries::GetOriginPos(int ValueIndex) {
    switch (FMultiBar) {
    case mbStacked100:
    case mbStacked:
    case mbSelfStack: return CalcStackedPos(ValueIndex, 0);
    default: break;
    }
    // Outside the stacked modes PointOrigin answers with FOrigin. Without an origin the bars start
    // at the edge of the value axis instead, or at pixel 0 when there is no axis.
    if (FUseOrigin) return CalcPosValue(PointOrigin(ValueIndex, false));
    if (MandatoryIsY()) return GetVertAxis() ? GetVertAxis()->EndPixel : 0;
    return GetHorizAxis() ? GetHorizAxis()->StartPixel : 0;
}

// Gives the upper end of the value axis this series needs. Value is the plain maximum from the
// base class, which the stacked modes raise or replace.
double TCustomBarSeries::MaxMandatoryValue(double Value) {
    double result = Value;
    if (FMultiBar == mbStacked100) {
        result = 100;
    } else if (FMultiBar == mbSelfStack) {
        result = MandatoryValueList()->Total();
    } else if (FMultiBar == mbStacked) {
        TChartValueList* m = MandatoryValueList();
        // The stack has to fit with everything below this series, so each point is measured from
        // its own foot: 5 standing on 3 needs 8.
        for (int t = 0; t < Count(); ++t) result = std::max(result, PointOrigin(t, false) + m->GetValue(t));
    }
    // The foot of the bars has to be on the axis too, so the origin widens the extent: values from
    // 5 to 9 with origin 0 need an axis from 0 to 9.
    return FUseOrigin ? std::max(result, FOrigin) : result;
}

double TCustomBarSeries::MinMandatoryValue(double Value) {
    double result = Value;
    if (FMultiBar == mbStacked100) {
        result = 0;
    } else if (FMultiBar == mbStacked || FMultiBar == mbSelfStack) {
        TChartValueList* m = MandatoryValueList();
        // Also covers mbSelfStack, where the running sum can dip below its start: 2 followed by -5
        // reaches -3.
        for (int t = 0; t < Count(); ++t) result = std::min(result, PointOrigin(t, false) + m->GetValue(t));
    }
    return FUseOrigin ? std::min(result, FOrigin) : result;
}

double TCustomBarSeries::AcrossMax(double Base) {
    // In mbSideAll the series follow each other along the axis. After 4 earlier points, 5 points
    // take the positions 4 to 8, the same positions CalcSlotPos uses.
    if (FMultiBar == mbSideAll) return Count() + FPrevCount - 1;
    // A self-stacked series is a single column, placed at the index of the series in the chart;
    // AcrossMin gives the same number.
    if (FMultiBar == mbSelfStack && FParentChart) return FParentChart->SeriesList()->IndexOf(this);
    return Base;
}

double TCustomBarSeries::AcrossMin(double Base) {
    if (FMultiBar == mbSelfStack && FParentChart) return FParentChart->SeriesList()->IndexOf(this);
    return Base;
}

// Finds the pixel of the bar's left edge, or of its top edge for a horizontal bar. The half bar
// size centres a bar on its position; the side and stacked modes shift it by its place among the
// slots.
int TCustomBarSeries::CalcSlotPos(int ValueIndex, bool Vertical) {
    int result;
    auto pos = [&](double v) { return Vertical ? CalcXPosValue(v) : CalcYPosValue(v); };
    switch (FMultiBar) {
    case mbSideAll: result = pos(ValueIndex + FPrevCount) - FBarSize / 2; break;
    // AcrossMin makes this minimum the series' index, so every point of the series lands in one
    // column.
    case mbSelfStack: result = pos(Vertical ? MinXValue() : MinYValue()) - FBarSize / 2; break;
    case mbNone:
        result = (Vertical ? TChartSeries::CalcXPos(ValueIndex) : TChartSeries::CalcYPos(ValueIndex)) - FBarSize / 2;
        break;
    // With two slots of 10 pixels the first bar starts 10 pixels before the point's position and
    // the second right on it. Both formulas come to FOrderPos - FNumBars / 2 - 1 bar sizes.
    default:
        if (Vertical)
            result = TChartSeries::CalcXPos(ValueIndex) + RoundInt((FOrderPos - FNumBars * 0.5 - 1) * FBarSize);
        else
            result = TChartSeries::CalcYPos(ValueIndex) +
                     RoundInt((FNumBars * 0.5 - (FNumBars - FOrderPos + 1)) * FBarSize);
        break;
    }
    return ApplyBarOffset(result);
}

// --- drawn range, z order, depth --------------------------------------------------
void TCustomBarSeries::CalcFirstLastVisibleIndex() {
    // With one point per page, the page number picks the point: page 3 draws index 2. A page past
    // the last point gives -1 for both ends, which Clicked takes as nothing drawn.
    if (FParentChart && FParentChart->MaxPointsPerPage() == 1) {
        const int i = FParentChart->Page() - 1;
        FirstDrawnIndex = LastDrawnIndex = (i >= 0 && i < Count()) ? i : -1;
        return;
    }
    TChartSeries::CalcFirstLastVisibleIndex();
}

void TCustomBarSeries::CalcZOrder() {
    if (FMultiBar != mbNone && FParentChart) {
        for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
            TChartSeries* s = FParentChart->GetSeries(t);
            if (s == this) break;
            if (s->Active() && SameClass(s)) {
                // Bars that are arranged together have to stand in the same depth layer, so the
                // series takes the Z order of the first active one of its class before it. A
                // series with none before it gets its own from the base.
                InternalZOrder = s->GetZOrder();
                return;
            }
        }
    }
    TChartSeries::CalcZOrder();
}

void TCustomBarSeries::CalcDepthPositions() {
    TChartSeries::CalcDepthPositions();
    if (FDepthPercent == 0) return;
    // Trims the front and back equally so that the bar stays centred in its layer: 50 percent of a
    // depth of 100 takes 25 off each side and leaves 50.
    const int d = RoundInt((100 - FDepthPercent) * (EndZ - StartZ) * 0.005);
    StartZ += d;
    EndZ -= d;
}

// --- drawing -----------------------------------------------------------------------
void TCustomBarSeries::SetPenBrushBar(TColor Color) {
    TCanvas3D* c = Canvas3D();
    c->AssignVisiblePen(BarPen());
    const TColor back = BarBrush()->Color() == clPlotAuto ? FParentChart->Color() : BarBrush()->Color();
    FParentChart->SetBrushCanvas(Color, BarBrush(), back);
}

TPlotBlend* TCustomBarSeries::CreateBlend() {
    TCanvas3D* c = Canvas3D();
    TRect r = Normalized(FBarBounds);
    // In 3D the blended area has to hold the front and the back face of the bar, so it is the
    // rectangle around both projections.
    if (Is3D()) {
        const TRect a = Normalized(c->CalcRect3D(FBarBounds, StartZ));
        const TRect b = Normalized(c->CalcRect3D(FBarBounds, EndZ));
        r = TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                  std::max(a.Bottom, b.Bottom));
    }
    return c->BeginBlending(r, FTransparency);
}

void TCustomBarSeries::DrawValue(int ValueIndex) {
    // These bars were painted by DrawBarRects in the same pass. Outside such a pass the range is
    // left as 0 to -1, which no index falls into.
    if (ValueIndex >= FBatchedFirst && ValueIndex <= FBatchedLast) return;
    TCanvas3D* c = Canvas3D();
    if (!c) return;
    FBarColor = GetValueColor(ValueIndex);
    // A point coloured clNone has no bar at all; the batch skips it in the same way.
    if (FBarColor == clNone) return;
    FBarBounds = CalcBarBounds(ValueIndex);
    TPlotBlend* blend = FTransparency > 0 ? CreateBlend() : nullptr;
    const bool vertical = MandatoryIsY();
    const int a = vertical ? FBarBounds.Top : FBarBounds.Left;
    const int b = vertical ? FBarBounds.Bottom : FBarBounds.Right;
    try {
        // The ends are passed in ascending pixel order, whichever way the bar runs. The shape and
        // tick line code counts on the first being the smaller.
        DrawBar(ValueIndex, std::min(a, b), std::max(a, b));
    } catch (...) {
        // The blend begun above must be ended on the error path too, before the exception goes on.
        if (blend) c->EndBlending(blend);
        throw;
    }
    if (blend) c->EndBlending(blend);
}

void TCustomBarSeries::DrawAllValues() {
    if (DrawBarRects()) {
        // The last bar drawn as ever: it leaves the canvas as a whole pass does.
        if (DrawValuesForward()) {
            // The range is inclusive: with indexes 0 to 9 drawn forwards, 0 to 8 are batched and
            // DrawValue still paints 9.
            FBatchedFirst = FirstDrawnIndex;
            FBatchedLast = LastDrawnIndex - 1;
        } else {
            FBatchedFirst = FirstDrawnIndex + 1;
            FBatchedLast = LastDrawnIndex;
        }
    }
    try {
        TChartSeries::DrawAllValues();
    } catch (...) {
        // A range left over after an error would make the next pass skip bars that nobody has
        // painted.
        FBatchedFirst = 0;
        FBatchedLast = -1;
        throw;
    }
    FBatchedFirst = 0;
    FBatchedLast = -1;
}

namespace {
// One batch per thread, reused by the bar series drawn there. DrawBarRects clears it first, since
// a pass that gave up can leave rectangles in it.
thread_local TPlotRectBatch gBarRects;
}

// Paints all visible bars but the last as plain rectangles and answers true, or answers false to
// have the ordinary pass paint every bar. It takes at least two flat, opaque bars of one fixed
// style, in a class that allows batching.
bool TCustomBarSeries::DrawBarRects() {
    if (FirstDrawnIndex < 0 || LastDrawnIndex <= FirstDrawnIndex || !FParentChart || Is3D() || FTransparency > 0 ||
        OnGetBarStyle || !CanBatchBars())
        return false;
    TCanvas3D* c = Canvas3D();
    if (!TPlotRectBatch::CanDraw(c)) return false;
    // The inks depend on the pen and brush, which may have changed since the last pass.
    FInks.clear();
    TPlotRectBatch& batch = gBarRects;
    batch.Clear();
    const bool forward = DrawValuesForward();
    // The loop ends before reaching the last index of the drawing order, which is the bar left to
    // DrawValue.
    const int from = forward ? FirstDrawnIndex : LastDrawnIndex, to = forward ? LastDrawnIndex : FirstDrawnIndex;
    const int step = forward ? 1 : -1;
    // The colour and bounds each bar leaves, as DrawValue leaves them.
    const TColor color = FBarColor;
    const TRect bounds = FBarBounds;
    for (int i = from; i != to; i += step) {
        // A full batch is sent to the canvas on the way. If a later bar then cannot be batched,
        // the ordinary pass paints the earlier ones again; the bars are opaque here, so they cover
        // themselves.
        if (batch.Full() && !batch.Draw(c)) {
            FBarColor = color;
            FBarBounds = bounds;
            return false;
        }
        FBarColor = GetValueColor(i);
        if (FBarColor == clNone) continue;
        FBarBounds = CalcBarBounds(i);
        if (!BatchBar(i, batch)) {
            FBarColor = color;
            FBarBounds = bounds;
            return false;
        }
    }
    if (batch.Draw(c)) return true;
    // Puts back the colour and bounds from before the attempt, so that a failed batch leaves no
    // trace in the fields.
    FBarColor = color;
    FBarBounds = bounds;
    return false;
}

// The base can batch nothing, so a class that lets CanBatchBars answer true has to override this
// too.
bool TCustomBarSeries::BatchBar(int, TPlotRectBatch&) { return false; }

// Finds the plain pen and brush colours for a bar colour, setting up the canvas once per colour
// rather than once per bar. Null means that the pen or brush cannot be reduced to plain ink, and
// the whole pass falls back to drawing bar by bar. Callers use the result at once, before another
// call adds to FInks.
const TCustomBarSeries::TBarInks* TCustomBarSeries::BarInks(TColor Color) {
    for (const TBarInks& k : FInks)
        if (k.color == Color) return &k;
    TCanvas3D* c = Canvas3D();
    SetPenBrushBar(Color);
    TBarInks k{Color, false, 0, 0, 0};
    if (!TPlotRectBatch::PenInk(c, k.pen, k.penColor) || !TPlotRectBatch::BrushInk(c, k.brushColor)) return nullptr;
    k.penWidth = k.pen ? c->Pen()->Width() : 0;
    FInks.push_back(k);
    return &FInks.back();
}

bool TCustomBarSeries::BatchRectangle(const TBarInks& Inks, int Left, int Top, int Right, int Bottom,
                                      TPlotRectBatch& Batch) {
    if (Right == Left || Bottom == Top) {
        // A line in the brush colour.
        if (Right == Left) Batch.VertLine(Left, Top, Bottom, Inks.brushColor);
        else if (Bottom == Top) Batch.HorizLine(Left, Right, Top, Inks.brushColor);
        return true;
    }
    // A bar narrower than its pen, or with reversed edges, needs the special treatment of
    // BarRectangle, so the batch is refused: for example 2 pixels wide with a pen of 3.
    if (Right - Left < Inks.penWidth || Bottom - Top < Inks.penWidth || Right < Left || Bottom < Top) return false;
    if (Inks.pen) Batch.Box(Left, Top, Right, Bottom, Inks.penColor, Inks.brushColor);
    else Batch.Fill(Left, Top, Right - 1, Bottom - 1, Inks.brushColor);   // without a pen: no right column, no bottom row
    return true;
}

void TCustomBarSeries::BarRectangle(TColor Color, int Left, int Top, int Right, int Bottom) {
    TCanvas3D* c = Canvas3D();
    // A patterned or clear brush has no single colour to lend to the pen, so the small-bar cases
    // below apply to solid brushes.
    if (c->Brush()->Style() == bsSolid) {
        auto penInBrushColour = [&] {
            if (c->Pen()->Style() == psClear) c->Pen()->SetStyle(psSolid);
            c->Pen()->SetColor(c->Brush()->Color());
        };
        // A bar whose value equals its origin has no extent. A line in the bar's colour keeps it
        // visible.
        if (Right == Left || Bottom == Top) {
            penInBrushColour();
            c->Line(Left, Top, Right, Bottom);
            return;
        }
        const int pw = c->Pen()->Style() == psClear ? 0 : c->Pen()->Width();
        // The outline alone would cover such a narrow bar and hide its colour, so the outline
        // takes the bar's colour and the fill is dropped. The next bar sets pen and brush anew
        // through SetPenBrushBar.
        if (Right - Left < pw || Bottom - Top < pw) {
            penInBrushColour();
            c->Brush()->SetStyle(bsClear);
        }
    }
    (void)Color;
    c->Rectangle(Left, Top, Right, Bottom);
}

// With Relative set, the gradient ends in a colour that depends on how high the bar reaches in the
// series' range; otherwise it ends in the bar's own colour.
TColor TCustomBarSeries::CalcGradientColor(int ValueIndex) {
    if (!FGradient->Relative()) return FBarColor;
    TChartValueList* m = MandatoryValueList();
    const double lo = FUseOrigin ? FOrigin : m->MinValue();
    const double hi = m->MaxValue();
    // Every value on the lower bound: no range to place the bar in.
    if (hi == lo) return FBarColor;
    // With bounds 0 and 10, a value of 4 gives 0.4: a channel going from 255 to 0 ends at 255 -
    // 102 = 153. A value below the origin gives a negative share, which the clamp in channel keeps
    // within 0 to 255.
    const double r = (m->GetValue(ValueIndex) - lo) / (hi - lo);
    const std::int32_t start = ColorToRGB(FGradient->StartColor()), bar = ColorToRGB(FBarColor);
    auto channel = [&](int shift) {
        const int s = (start >> shift) & 0xFF, b = (bar >> shift) & 0xFF;
        return std::clamp(s + RoundInt(r * (b - s)), 0, 255);
    };
    return static_cast<TColor>(channel(0) | (channel(8) << 8) | (channel(16) << 16));
}

void TCustomBarSeries::BarGradient(int ValueIndex, const TRect& Rect) {
    TCanvas3D* c = Canvas3D();
    {
        // The end colour changes per bar while drawing: no repaint for it.
        const TNotifyEvent keep = FGradient->OnChange;
        FGradient->OnChange = nullptr;
        FGradient->SetEndColor(CalcGradientColor(ValueIndex));
        FGradient->OnChange = keep;
    }
    // The fill is inset by the pen width so that it does not paint over the outline drawn before
    // it.
    const int pw = BarPen()->Visible() ? BarPen()->Width() : 0;
    if (Is3D() && !IsOrthogonal()) {
        const TRect r(Rect.Left + pw, Rect.Top + pw, Rect.Right - pw, Rect.Bottom - pw);
        // In free perspective the front face is no upright rectangle, so the gradient is given its
        // four corners at StartZ.
        FGradient->Draw(c, TFourPoints{TPoint(r.Left, r.Top), TPoint(r.Right, r.Top), TPoint(r.Right, r.Bottom),
                                       TPoint(r.Left, r.Bottom)},
                        StartZ);
    } else if (Is3D()) {
        TRect r = Rect;
        if (pw > 0) r = TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right + 1 - pw, Rect.Bottom + 1 - pw);
        // An orthogonal view keeps the front face rectangular, so it can be projected and filled
        // as a flat rectangle.
        FGradient->Draw(c, c->CalcRect3D(r, StartZ));
    } else {
        TRect r = Rect;
        if (pw > 0) r = TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right - pw, Rect.Bottom - pw);
        FGradient->Draw(c, r);
    }
}

void TCustomBarSeries::DrawBevel() {
    // The frame is an upright rectangle and would not fit a front face turned in perspective.
    if (Is3D() && !IsOrthogonal()) return;
    TRect r = Normalized(FBarBounds);
    if (BarPen()->Visible()) {
        const int pw = BarPen()->Width();
        r = TRect(r.Left + pw, r.Top + pw, r.Right - pw, r.Bottom - pw);
        if (Is3D()) {
            ++r.Right;
            ++r.Bottom;
        }
    }
    Canvas3D()->Frame3D(r, ApplyBright(FBarColor, DarkerColorQuantity), ApplyDark(FBarColor, DarkColorQuantity),
                        FBevelSize);
}

// One bar's shape, for both orientations: a horizontal bar is a vertical
// one with the axes swapped. "Across" runs along the bar's slot (X for a
// vertical bar), "along" runs along the value axis; at() puts such a
// position on the canvas.
void TCustomBarSeries::DrawBarShape(int ValueIndex, int StartPos, int EndPos, bool Vertical) {
    SetPenBrushBar(FBarColor);
    TCanvas3D* c = Canvas3D();
    const TBarStyle style = GetBarStyle(ValueIndex);
    auto at = [Vertical](int across, int along) { return Vertical ? TPoint(across, along) : TPoint(along, across); };
    // Across, the bounds as they are; along, in order.
    const int lo = Vertical ? FBarBounds.Left : FBarBounds.Top, hi = Vertical ? FBarBounds.Right : FBarBounds.Bottom;
    const int a0 = Vertical ? FBarBounds.Top : FBarBounds.Left, a1 = Vertical ? FBarBounds.Bottom : FBarBounds.Right;
    const TPoint topLeft = at(lo, std::min(a0, a1)), bottomRight = at(hi, std::max(a0, a1));
    const int L = topLeft.x, T = topLeft.y, R = bottomRight.x, B = bottomRight.y;
    const int S = StartPos, E = EndPos, mid = (lo + hi) / 2;
    const TPoint start = at(lo, S), end = at(hi, E);
    // A pyramid or cone points up or right, its inverted style the other way.
    const bool inverted = style == bsInvPyramid || style == bsInvCone;
    // The apex sits at S, the smaller pixel, for an upright vertical bar or an inverted horizontal
    // one, and at E for the other two. A vertical pyramid from 40 to 100 has its apex at 40 and
    // its base at 100.
    const int tip = Vertical != inverted ? S : E, base = Vertical != inverted ? E : S;
    const bool is3D = Is3D();
    auto polygon = [&](const TPointArray& p) {
        if (is3D) c->PolygonWithZ(p, MiddleZ);
        else c->Polygon(p);
    };
    switch (style) {
    case bsRectangle:
    case bsRectGradient:
    case bsBevel:
        if (is3D) c->Cube(start.x, end.x, start.y, end.y, StartZ, EndZ, Dark3D());
        else BarRectangle(FBarColor, L, T, R, B);
        break;
    case bsPyramid:
    case bsCone:
    case bsInvPyramid:
    case bsInvCone: {
        // A vertical solid has its apex at its top edge, a horizontal one at its right edge.
        const TPoint p = at(lo, Vertical ? tip : base), q = at(hi, Vertical ? base : tip);
        if (is3D && (style == bsPyramid || style == bsInvPyramid))
            c->Pyramid(Vertical, p.x, p.y, q.x, q.y, StartZ, EndZ, Dark3D());
        else if (is3D) c->Cone(Vertical, p.x, p.y, q.x, q.y, StartZ, EndZ, Dark3D(), ConePercent());
        else c->Polygon({at(lo, base), at(mid, tip), at(hi, base)});
        break;
    }
    case bsCilinder:
        if (is3D) c->Cylinder(Vertical, L, T, R, B, StartZ, EndZ, Dark3D());
        else BarRectangle(FBarColor, L, T, R, B);
        break;
    case bsEllipse:
        if (is3D) c->EllipseWithZ(L, T, R, B, MiddleZ);
        else c->Ellipse(L, T, R, B);
        break;
    // An arrow points at the smaller coordinate along the value axis, its inverted style at the larger.
    case bsArrow: c->Arrow(true, at(mid, E), at(mid, S), hi - lo, (hi - lo) / 2, MiddleZ, 50.0); break;
    case bsInvArrow: c->Arrow(true, at(mid, S), at(mid, E), hi - lo, (hi - lo) / 2, MiddleZ, 50.0); break;
    case bsSlantCube:
        if (is3D) {
            // A cylinder with four sides makes the slanted cube. The side count is shared with
            // every other cylinder, so it is put back on both ways out; otherwise later cylinders
            // would come out with four sides too.
            const int sides = PlotNumCylinderSides;
            PlotNumCylinderSides = 4;
            try {
                c->Cylinder(Vertical, L, T, R, B, StartZ, EndZ, Dark3D());
            } catch (...) {
                PlotNumCylinderSides = sides;
                throw;
            }
            PlotNumCylinderSides = sides;
        } else {
            BarRectangle(FBarColor, L, T, R, B);
            // The flat form is a rectangle with a line along its middle, standing for the edge
            // that faces the viewer.
            if (Vertical) c->DoVertLine(mid, T, B);
            else c->DoHorizLine(L, R, mid);
        }
        break;
    case bsDiamond: {
        // Clockwise on the canvas from the start end: swapping the axes turns the order round.
        const int m = (E + S) / 2, first = Vertical ? hi : lo, second = Vertical ? lo : hi;
        polygon({at(mid, S), at(first, m), at(mid, E), at(second, m)});
        break;
    }
    }
    if (style == bsRectGradient) BarGradient(ValueIndex, TRect(start.x, start.y, end.x, end.y));
    else if (style == bsBevel) DrawBevel();
    // Drawn last, because the gradient and bevel would cover the lines.
    DrawTickLines(S, E, style);
}

// Whether P is on a point's bar, for both orientations as DrawBarShape draws them.
bool TCustomBarSeries::ClickedBarShape(int ValueIndex, const TPoint& P, bool Vertical) {
    TCanvas3D* c = Canvas3D();
    auto at = [Vertical](int across, int along) { return Vertical ? TPoint(across, along) : TPoint(along, across); };
    auto across = [Vertical](const TPoint& p) { return Vertical ? p.x : p.y; };
    const int lo = Vertical ? CalcXPos(ValueIndex) : CalcYPos(ValueIndex), size = BarSize();
    const bool is3D = Is3D();
    // In the flat view the click can be rejected on the slot alone. In 3D the pixel first has to
    // be taken back to the bar's plane.
    if (!is3D && (across(P) < lo || across(P) > lo + size)) return false;
    const int end = Vertical ? CalcYPos(ValueIndex) : CalcXPos(ValueIndex), origin = GetOriginPos(ValueIndex);
    const int first = std::min(end, origin), last = std::max(end, origin);
    const TBarStyle style = GetBarStyle(ValueIndex);
    const bool pyramid = style == bsPyramid || style == bsCone;
    const bool invPyramid = style == bsInvPyramid || style == bsInvCone;
    if (pyramid || invPyramid) {
        const int tip = Vertical != invPyramid ? first : last, base = Vertical != invPyramid ? last : first;
        // The triangle is projected and the click is left as it is, because the base corners lie
        // at StartZ and the tip at MiddleZ, so no single plane fits the click.
        TPoint p[3] = {at(lo, base), at(lo + size, base), at(lo + size / 2, tip)};
        if (is3D && c) {
            p[0] = c->Calculate3DPosition(p[0], StartZ);
            p[1] = c->Calculate3DPosition(p[1], StartZ);
            p[2] = c->Calculate3DPosition(p[2], MiddleZ);
        }
        return PointInPolygon(P, p, 3);
    }
    TPoint q = P;
    // The other shapes are tested on their front plane, so the click is converted to it and the
    // check against the slot is made there.
    if (is3D && c) {
        c->Calculate2DPosition(q.x, q.y, StartZ);
        if (across(q) < lo || across(q) > lo + size) return false;
    }
    if (style == bsEllipse) {
        const TPoint a = at(lo, first), b = at(lo + size, last);
        return PointInEllipse(q, TRect(a.x, a.y, b.x, b.y));
    }
    const int along = Vertical ? q.y : q.x;
    return along >= first && along <= last;
}

void TCustomBarSeries::DrawTickLines(int StartPos, int EndPos, TBarStyle Style) {
    if (!FTickLines->Visible()) return;
    TChartAxis* axis = MandatoryAxis();
    if (!axis) return;
    Canvas3D()->AssignVisiblePen(FTickLines);
    // Ticks exactly on an end of the bar are left out: on a bar from 100 to 200 a tick at 150 is
    // drawn and one at 200 is not.
    for (int pos : axis->TickPixels)
        if (pos > StartPos && pos < EndPos) DrawTickLine(pos, Style);
}

// --- marks, clicks, legend ------------------------------------------------------
int TCustomBarSeries::CalcMarkLength(int ValueIndex) {
    if (Count() == 0 || !Marks()->Visible()) return 0;
    TCanvas3D* c = Canvas3D();
    if (!c) return 0;
    c->AssignFont(Marks()->Font());
    int result = InternalCalcMarkLength(ValueIndex) + Marks()->Callout()->Length();
    if (Marks()->Pen()->Visible()) result += 2 * Marks()->Pen()->Width();
    return result;
}

int TCustomBarSeries::Clicked(int X, int Y) {
    if (FirstDrawnIndex == -1 || LastDrawnIndex == -1) return -1;
    const TPoint p(X, Y);
    // Points may have been removed since the last paint, so the drawn range is cut to the present
    // count.
    const int last = std::min(LastDrawnIndex, Count() - 1);
    for (int t = FirstDrawnIndex; t <= last; ++t)
        if (InternalClicked(t, p)) return t;
    return -1;
}

void TCustomBarSeries::PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
    if (TCanvas3D* c = Canvas3D()) c->AssignVisiblePen(BarPen());
    BrushStyle = BarBrush()->Style();
    BackColor = BarBrush()->Color() == clPlotAuto ? (FParentChart ? FParentChart->Color() : clWhite)
                                                   : BarBrush()->Color();
}

void TCustomBarSeries::DrawLegendShape(int ValueIndex, const TRect& Rect) {
    TCanvas3D* c = Canvas3D();
    if (c && BarBrush()->HasImage())
        c->Brush()->SetBitmap(BarBrush()->Image()->Bitmap());
    TChartSeries::DrawLegendShape(ValueIndex, Rect);
}

// --- samples and gallery -------------------------------------------------------
int TCustomBarSeries::NumSampleValues() {
    if (FParentChart)
        for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
            TChartSeries* s = FParentChart->GetSeries(t);
            if (s != this && dynamic_cast<TCustomBarSeries*>(s) && s->Count() > 0) return s->Count();
        }
    return 6;
}

void TCustomBarSeries::AddSampleValues(int NumValues, bool OnlyMandatory) {
    // Bars of a chart whose other bars have X values of their own follow
    // them with X values of their own; otherwise they stand on the indexes.
    // One fill either way: a second fill would double the points.
    bool othersHaveX = false;
    if (FParentChart)
        for (int t = 0; t < FParentChart->SeriesCount() && !othersHaveX; ++t) {
            TChartSeries* s = FParentChart->GetSeries(t);
            if (s == this || !SameClass(s)) continue;
            TChartValueList* x = s->NotMandatoryValueList();
            for (int i = 0; i < s->Count(); ++i)
                if (x->GetValue(i) != i) {
                    othersHaveX = true;
                    break;
                }
        }
    TChartSeries::AddSampleValues(NumValues, othersHaveX ? OnlyMandatory : true);
}

void TCustomBarSeries::PrepareForGallery(bool IsEnabled) {
    TChartSeries::PrepareForGallery(IsEnabled);
    SetBarWidthPercent(85);
    SetBarStyle(bsRectGradient);
    FGradient->SetVisible(true);
    SetMultiBar(mbNone);
}

void TCustomBarSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TChartSeries::CreateSubGallery(AddSubChart);
    // SetSubGallery counts on this order: it takes the colours entry as index 1 and the gradient
    // entry as 5, with the arrangements from 6 on. A new name has to be added in both methods.
    for (const AnsiString* name :
         {&PlotMsg_Colors, &PlotMsg_Pyramid, &PlotMsg_Ellipse, &PlotMsg_InvPyramid, &PlotMsg_Gradient})
        AddSubChart(*name);
    if (SubGalleryStack()) {
        AddSubChart(PlotMsg_Stack);
        AddSubChart(PlotMsg_Stack100);
        AddSubChart(PlotMsg_SelfStack);
    }
    AddSubChart(PlotMsg_Sides);
    AddSubChart(PlotMsg_SideAll);
}

void TCustomBarSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TCustomBarSeries*>(Series);
    if (!s) return;
    switch (Index) {
    case 1: s->SetColorEachPoint(true); return;
    case 2: s->SetBarStyle(bsPyramid); return;
    case 3: s->SetBarStyle(bsEllipse); return;
    case 4: s->SetBarStyle(bsInvPyramid); return;
    case 5: s->SetBarStyle(bsRectGradient); return;
    default: break;
    }
    TMultiBar mode;
    if (s->SubGalleryStack()) {
        static const TMultiBar modes[] = {mbStacked, mbStacked100, mbSelfStack, mbSide, mbSideAll};
        // Index 6 is the first arrangement, so 6 to 10 map to the five modes here; a class without
        // stacking has just 6 and 7.
        if (Index < 6 || Index > 10) return;
        mode = modes[Index - 6];
    } else {
        if (Index < 6 || Index > 7) return;
        mode = Index == 6 ? mbSide : mbSideAll;
    }
    // A gallery sample of one series shows the style on two; a user's chart
    // keeps its own series and points.
    TCustomAxisPanel* chart = s->ParentChart();
    if (PlotIsGalleryChart(chart) && chart->SeriesCount() == 1) {
        s->FillSampleValues(2);
        // The second series is made from the class of the first, so that the two count as bars of
        // one arrangement.
        auto* other = dynamic_cast<TCustomBarSeries*>(s->ClassType()->CreateComponent(s->Owner()));
        if (!other) return;
        other->SetName(PlotGetUniqueName(s->Owner(), "Series"));
        other->SetParentChart(chart);
        other->SetTitle(AnsiString());
        other->FillSampleValues(2);
        other->Marks()->SetVisible(false);
        other->SetBarWidthPercent(s->BarWidthPercent());
        s->Marks()->SetVisible(false);
        other->SetMultiBar(mode);
    }
    // Through ShareArrangement the second series may already have passed the mode on to this one;
    // the setter then returns without doing anything.
    s->SetMultiBar(mode);
}

void TCustomBarSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomBarSeries*>(Source)) {
        FAutoMarkPosition = s->FAutoMarkPosition;
        FBarWidthPercent = s->FBarWidthPercent;
        FBarStyle = s->FBarStyle;
        FBevelSize = s->FBevelSize;
        FCustomBarSize = s->FCustomBarSize;
        FDark3D = s->FDark3D;
        FDepthPercent = s->FDepthPercent;
        // The gradient and tick pen are copied by content. Sharing the pointers would have both
        // destructors delete the same objects.
        FGradient->Assign(s->FGradient);
        FMultiBar = s->FMultiBar;
        FOffsetPercent = s->FOffsetPercent;
        FOrigin = s->FOrigin;
        FSideMargins = s->FSideMargins;
        FStackGroup = s->FStackGroup;
        FTickLines->Assign(s->FTickLines);
        FTransparency = s->FTransparency;
        FUseOrigin = s->FUseOrigin;
    }
    TChartSeries::Assign(Source);
}

// ---------------------------------------------------------------------------
// Vertical bars.
KW_IMPLEMENT_CLASS(TBarSeries)
void TBarSeries::DescribeClass(TClassBuilder<TBarSeries>& c) {
    // The same field as CustomBarHeight of THorizBarSeries, published under the name that fits the
    // direction.
    c.Property("CustomBarWidth", &TCustomBarSeries::CustomBarSize, &TCustomBarSeries::SetCustomBarSize).Default(0);
}

TBarSeries::TBarSeries(TComponent* AOwner) : TCustomBarSeries(AOwner) {
    MandatoryValueList()->SetName(PlotMsg_ValuesBar);
    const TNotifyEvent keep = Gradient()->OnChange;
    // The direction is set with the handler unhooked, so that construction raises no change.
    Gradient()->OnChange = nullptr;
    Gradient()->SetDirection(gdTopBottom);
    Gradient()->OnChange = keep;
}

void TBarSeries::CalcHorizMargins(int& Left, int& Right) {
    TCustomBarSeries::CalcHorizMargins(Left, Right);
    // BarMargin reads the bar size, so the size has to be worked out first.
    CalcBarSize();
    Left += BarMargin();
    Right += BarMargin();
}

void TBarSeries::CalcVerticalMargins(int& Top, int& Bottom) {
    TCustomBarSeries::CalcVerticalMargins(Top, Bottom);
    const int length = CalcMarkLength(-1);
    if (length <= 0) return;
    const bool inverted = GetVertAxis() && GetVertAxis()->Inverted();
    // Makes room for marks where bars end: below if a value lies under the origin, above unless
    // all lie at or under it. Values from 3 to 9 with origin 0 get room above, values from -5 to
    // -1 below. An inverted axis swaps the sides.
    if (UseYOrigin() && MinYValue() < YOrigin()) (inverted ? Top : Bottom) += length + 1;
    if (!(UseYOrigin() && MaxYValue() <= YOrigin())) (inverted ? Bottom : Top) += length + 1;
}

// The text extends the margin by its height whichever mark it is, so the index is not needed.
int TBarSeries::InternalCalcMarkLength(int) { return Canvas3D()->GetFontHeight(); }

void TBarSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    // CalcXPos gives the left edge of the bar, so half its size moves the mark to the middle.
    const int half = BarSize() / 2;
    APosition.TopLeft.x += half;
    APosition.ArrowEnd.x += half;
    APosition.ArrowStart.x += half;
    TMarksCallout* callout = Marks()->Callout();
    const int l = callout->Length() + callout->Distance();
    // A bar that runs down from its origin has its mark below it.
    const bool down = CalcYPos(ValueIndex) > GetOriginPos(ValueIndex);
    if (down) {
        APosition.TopLeft.y += l + APosition.Height;
        APosition.ArrowEnd.y += l + APosition.Height;
        APosition.ArrowStart.y += callout->Distance();
    } else {
        APosition.TopLeft.y -= l;
        APosition.ArrowEnd.y -= l;
        APosition.ArrowStart.y -= callout->Distance();
    }
    // Has to follow the shifts above, since the overlap can be judged only at the mark's final
    // place.
    if (AutoMarkPosition()) Marks()->AntiOverlap(FirstDrawnIndex, ValueIndex, APosition);
    TCustomBarSeries::DrawMark(ValueIndex, St, APosition);
}

double TBarSeries::MaxXValue() { return AcrossMax(TCustomBarSeries::MaxXValue()); }
double TBarSeries::MinXValue() { return AcrossMin(TCustomBarSeries::MinXValue()); }
double TBarSeries::MaxYValue() { return MaxMandatoryValue(TCustomBarSeries::MaxYValue()); }
double TBarSeries::MinYValue() { return MinMandatoryValue(TCustomBarSeries::MinYValue()); }

int TBarSeries::CalcXPos(int ValueIndex) { return CalcSlotPos(ValueIndex, true); }

int TBarSeries::CalcYPos(int ValueIndex) {
    switch (MultiBar()) {
    case mbStacked:
    case mbStacked100:
    case mbSelfStack: return CalcStackedPos(ValueIndex, YValue(ValueIndex));
    default: return TCustomBarSeries::CalcYPos(ValueIndex);
    }
}

bool TBarSeries::DrawSeriesForward(int ValueIndex) {
    const bool inverted = GetVertAxis() && GetVertAxis()->Inverted();
    switch (MultiBar()) {
    case mbStacked:
    case mbSelfStack: {
        // Bars under the origin grow downwards, so the order turns round for them, and an inverted
        // axis turns it once more.
        const bool forward = YValue(ValueIndex) >= YOrigin();
        return inverted ? !forward : forward;
    }
    case mbStacked100: return !inverted;
    default: return TCustomBarSeries::DrawSeriesForward(ValueIndex);
    }
}

bool TBarSeries::MoreSameZOrder() { return MultiBar() != mbSideAll && TCustomBarSeries::MoreSameZOrder(); }

TRect TBarSeries::CalcBarBounds(int ValueIndex) {
    TRect r;
    r.Left = CalcXPos(ValueIndex);
    r.Right = r.Left + BarSize() + 1;
    // At full width each bar reaches to where the next one begins, which closes the gaps that
    // rounding would leave between bars. On an inverted axis the neighbour to the right is the
    // previous point, and the outermost bar keeps its plain width.
    if (BarWidthPercent() == 100 && CustomBarSize() == 0) {
        const bool inverted = GetHorizAxis() && GetHorizAxis()->Inverted();
        const int next = inverted ? ValueIndex - 1 : ValueIndex + 1;
        if (next >= 0 && next < Count()) r.Right = CalcXPos(next);
    }
    r.Top = CalcYPos(ValueIndex);
    r.Bottom = GetOriginPos(ValueIndex);
    // A rectangle drawn without a pen loses its right column and bottom row, so the bounds grow by
    // one pixel there. For a bar running down from its origin, Top holds the lower edge and is the
    // one to move.
    if (!BarPen()->Visible()) {
        if (r.Bottom > r.Top) ++r.Bottom;
        else ++r.Top;
        ++r.Right;
    }
    return r;
}

void TBarSeries::DrawBar(int ValueIndex, int StartPos, int EndPos) {
    DrawBarShape(ValueIndex, StartPos, EndPos, true);
}

bool TBarSeries::CanBatchBars() {
    // The exact type is asked for, because a derived class may draw its bars differently and a
    // batch would bypass its DrawBar.
    return typeid(*this) == typeid(TBarSeries) && BarStyle() == bsRectangle && !TickLines()->Visible();
}

bool TBarSeries::BatchBar(int, TPlotRectBatch& Batch) {
    const TBarInks* k = BarInks(FBarColor);
    if (!k) return false;
    return BatchRectangle(*k, FBarBounds.Left, std::min(FBarBounds.Top, FBarBounds.Bottom), FBarBounds.Right,
                          std::max(FBarBounds.Top, FBarBounds.Bottom), Batch);
}

void TBarSeries::DrawTickLine(int Position, TBarStyle Style) {
    TCanvas3D* c = Canvas3D();
    const int L = FBarBounds.Left, R = FBarBounds.Right;
    const int T = std::min(FBarBounds.Top, FBarBounds.Bottom), B = std::max(FBarBounds.Top, FBarBounds.Bottom);
    if (IsBoxStyle(Style)) {
        c->HorizLine3D(L, R, Position, StartZ);
        if (!Is3D()) return;
        // Tests the turn of a side face by three of its corners. The same corner order is used on
        // the left and right, so the answer means the opposite on the left: there a culled face is
        // the one turned to the viewer.
        auto culled = [&](int x) {
            return PlotCull(c->Calculate3DPosition(x, B, StartZ), c->Calculate3DPosition(x, B, EndZ),
                            c->Calculate3DPosition(x, T, EndZ));
        };
        if (!culled(R)) c->ZLine3D(R, Position, StartZ, EndZ);
        else if (culled(L)) c->ZLine3D(L, Position, StartZ, EndZ);
    } else if (Style == bsArrow) {
        const int W = R - L;
        // Stays within the arrow's shaft, a quarter in from each edge: on a bar 40 pixels wide the
        // line covers the middle 20.
        c->HorizLine3D(L + W / 4, R - W / 4, Position, MiddleZ);
    }
}

bool TBarSeries::InternalClicked(int ValueIndex, const TPoint& P) {
    return ClickedBarShape(ValueIndex, P, true);
}

// ---------------------------------------------------------------------------
// Horizontal bars.
KW_IMPLEMENT_CLASS(THorizBarSeries)
void THorizBarSeries::DescribeClass(TClassBuilder<THorizBarSeries>& c) {
    c.Property("CustomBarHeight", &TCustomBarSeries::CustomBarSize, &TCustomBarSeries::SetCustomBarSize).Default(0);
}

THorizBarSeries::THorizBarSeries(TComponent* AOwner) : TCustomBarSeries(AOwner) {
    SetHorizontal();
    MandatoryValueList()->SetName(PlotMsg_ValuesBar);
    // The values now run along X and keep the order they were added in, while the positions along
    // Y are sorted.
    XValues()->InitOrder(loNone);
    YValues()->InitOrder(loAscending);
    const TNotifyEvent keep = Gradient()->OnChange;
    Gradient()->OnChange = nullptr;
    Gradient()->SetDirection(gdLeftRight);
    Gradient()->OnChange = keep;
}

void THorizBarSeries::CalcVerticalMargins(int& Top, int& Bottom) {
    TCustomBarSeries::CalcVerticalMargins(Top, Bottom);
    CalcBarSize();
    Top += BarMargin();
    Bottom += BarMargin();
}

void THorizBarSeries::CalcHorizMargins(int& Left, int& Right) {
    TCustomBarSeries::CalcHorizMargins(Left, Right);
    const int length = CalcMarkLength(-1);
    if (length <= 0) return;
    const bool inverted = GetHorizAxis() && GetHorizAxis()->Inverted();
    if (UseYOrigin() && MinXValue() < YOrigin()) (inverted ? Right : Left) += length + 1;
    if (!(UseYOrigin() && MaxXValue() <= YOrigin())) (inverted ? Left : Right) += length + 1;
}

int THorizBarSeries::InternalCalcMarkLength(int ValueIndex) {
    // The margin needs room for the widest mark; a single mark is measured by its own text, since
    // it extends sideways here.
    if (ValueIndex == -1) return MaxMarkWidth();
    return Canvas3D()->TextWidth(GetMarkText(ValueIndex));
}

void THorizBarSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    const int half = BarSize() / 2;
    TMarksCallout* callout = Marks()->Callout();
    int l = callout->Length() + callout->Distance();
    const bool left = CalcXPos(ValueIndex) < GetOriginPos(ValueIndex);
    // On the left of the origin the shift also has to clear the mark's own width: a length of 25
    // and a width of 40 give -65.
    if (left) l = -l - APosition.Width;
    APosition.TopLeft.x += l + APosition.Width / 2;
    APosition.TopLeft.y += half + APosition.Height / 2;
    APosition.ArrowEnd.x += l;
    APosition.ArrowEnd.y += half;
    APosition.ArrowStart.x += left ? -callout->Distance() : callout->Distance();
    APosition.ArrowStart.y += half;
    if (AutoMarkPosition()) Marks()->AntiOverlap(FirstDrawnIndex, ValueIndex, APosition);
    TCustomBarSeries::DrawMark(ValueIndex, St, APosition);
}

double THorizBarSeries::MaxXValue() { return MaxMandatoryValue(TCustomBarSeries::MaxXValue()); }
double THorizBarSeries::MinXValue() { return MinMandatoryValue(TCustomBarSeries::MinXValue()); }
double THorizBarSeries::MaxYValue() { return AcrossMax(TCustomBarSeries::MaxYValue()); }
double THorizBarSeries::MinYValue() { return AcrossMin(TCustomBarSeries::MinYValue()); }

int THorizBarSeries::CalcYPos(int ValueIndex) { return CalcSlotPos(ValueIndex, false); }

int THorizBarSeries::CalcXPos(int ValueIndex) {
    switch (MultiBar()) {
    case mbStacked:
    case mbStacked100:
    case mbSelfStack: return CalcStackedPos(ValueIndex, XValue(ValueIndex));
    default: return TCustomBarSeries::CalcXPos(ValueIndex);
    }
}

bool THorizBarSeries::DrawSeriesForward(int ValueIndex) {
    const bool inverted = GetHorizAxis() && GetHorizAxis()->Inverted();
    switch (MultiBar()) {
    case mbNone: return TCustomBarSeries::DrawSeriesForward(ValueIndex);
    case mbSide:
    // In mbSide the first series has the topmost slot; going backwards paints it last, over the
    // bars beneath it.
    case mbSideAll: return false;
    case mbStacked:
    case mbSelfStack: {
        const bool forward = XValue(ValueIndex) >= 0;
        return inverted ? !forward : forward;
    }
    case mbStacked100: return !inverted;
    }
    return true;
}

TRect THorizBarSeries::CalcBarBounds(int ValueIndex) {
    TRect r;
    r.Top = CalcYPos(ValueIndex);
    r.Bottom = r.Top + BarSize() + 1;
    if (BarWidthPercent() == 100 && CustomBarSize() == 0) {
        // The bar reaches the top of the bar below it: the previous point's
        // on an upright axis, the next one's on an inverted axis.
        const bool inverted = GetVertAxis() && GetVertAxis()->Inverted();
        const int below = inverted ? ValueIndex + 1 : ValueIndex - 1;
        // Closes rounding gaps between full-width bars; a bar with no neighbour below keeps its
        // plain height.
        if (below >= 0 && below < Count()) r.Bottom = CalcYPos(below);
    }
    r.Right = CalcXPos(ValueIndex);
    r.Left = GetOriginPos(ValueIndex);
    if (!BarPen()->Visible()) {
        // Away from the origin; then the origin's side of a bar left of it.
        if (r.Right >= r.Left) ++r.Right;
        else --r.Right;
        if (r.Left >= r.Right) ++r.Left;
        ++r.Bottom;
    }
    return r;
}

bool THorizBarSeries::CanBatchBars() {
    return typeid(*this) == typeid(THorizBarSeries) && BarStyle() == bsRectangle && !TickLines()->Visible();
}

bool THorizBarSeries::BatchBar(int, TPlotRectBatch& Batch) {
    const TBarInks* k = BarInks(FBarColor);
    if (!k) return false;
    // Left and Right are sorted because a bar left of its origin has them reversed, and
    // BatchRectangle refuses reversed edges.
    return BatchRectangle(*k, std::min(FBarBounds.Left, FBarBounds.Right), FBarBounds.Top,
                          std::max(FBarBounds.Left, FBarBounds.Right), FBarBounds.Bottom, Batch);
}

void THorizBarSeries::DrawBar(int ValueIndex, int StartPos, int EndPos) {
    DrawBarShape(ValueIndex, StartPos, EndPos, false);
}

void THorizBarSeries::DrawTickLine(int Position, TBarStyle Style) {
    TCanvas3D* c = Canvas3D();
    const int T = FBarBounds.Top, B = FBarBounds.Bottom;
    if (IsBoxStyle(Style)) {
        c->VertLine3D(Position, T, B, StartZ);
    } else if (Style == bsArrow) {
        // As in the vertical bars, the line stays on the arrow's shaft, a quarter in from the top
        // and bottom.
        const int H = B - T;
        c->VertLine3D(Position, T + H / 4, B - H / 4, MiddleZ);
    }
}

bool THorizBarSeries::InternalClicked(int ValueIndex, const TPoint& P) {
    return ClickedBarShape(ValueIndex, P, false);
}
