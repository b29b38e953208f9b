// PlotPie: the pie series.
#include "chart/series/PlotPie.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotGalleryChart.h"
#include "chart/engine/PlotProcs.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/TypInfoWithdraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Draws values as slices of a circle and can gather small values into one extra slice.
// DoBeforeDrawChart rebuilds that slice as a real point with X equal to OtherSliceX and marks the
// grouped points with X = -1; angles, marks, legend and clicks read these X values. DrawAllValues
// then settles exploding, angles and shadow before the slices, and the angles it leaves in FAngles
// serve later clicks. With several pies, DoBeforeDrawValues narrows the chart's plot rectangle to
// one cell and DoAfterDrawValues puts it back. Two lists indexed like the points hold explosion
// and height.
const bool gPlotPieStreamClasses = (RegisterClasses({TPieSeries::StaticClass()}), true);

// The same number is the Default of Color in TPieShadow::DescribeClass. The two have to change
// together, or the stored form and the starting colour no longer agree.
constexpr TColor PieShadowColor = static_cast<TColor>(10526880);
}  // namespace

// ---------------------------------------------------------------------------
int TSliceValueList::Get(int Index) const {
    // Reading outside the list gives 0, so the list may be shorter than the number of points.
    return Index >= 0 && Index < Count() ? FItems[static_cast<size_t>(Index)] : 0;
}

void TSliceValueList::Put(int Index, int Value) {
    if (Index < 0) return;
    // Grows the list with zeros up to Index: Put(4, 30) on an empty list leaves 0, 0, 0, 0, 30.
    Pad(Index + 1);
    int& item = FItems[static_cast<size_t>(Index)];
    if (item == Value) return;
    item = Value;
    if (FOwner) FOwner->Repaint();
}

void TSliceValueList::Delete(int Index) {
    // Later entries move down by one, as the points do. An index past the end is normal here,
    // because the list may be shorter than the points.
    if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}

void TSliceValueList::Pad(int NewCount) {
    if (Count() < NewCount) FItems.resize(static_cast<size_t>(NewCount), 0);
}

void TSliceValueList::Exchange(int a, int b) {
    // Both places must exist, otherwise nothing is exchanged. TPieSeries::SwapValueIndex therefore
    // pads the list first.
    if (a < 0 || b < 0 || a >= Count() || b >= Count()) return;
    std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TPieOtherSlice)
void TPieOtherSlice::DescribeClass(TClassBuilder<TPieOtherSlice>& c) {
    using T = TPieOtherSlice;
    c.Property("Color", &T::Color, &T::SetColor).Default(clPlotAuto);
    // HasLegend answers without creating anything, whereas the Legend getter makes a legend on its
    // first call.
    c.Property("Legend", &T::Legend, &T::SetLegend).Stored(&T::HasLegend);
    c.Property("Style", &T::Style, &T::SetStyle).Default(poNone);
    c.Property("Text", &T::Text, &T::SetText).Stored(&T::IsTextStored);
    c.Property("Value", &T::Value, &T::SetValue).Default(0.0);
}

TPieOtherSlice::TPieOtherSlice(TPieSeries* AOwner) : FOwner(AOwner) {}
TPieOtherSlice::~TPieOtherSlice() { delete FLegend; }

void TPieOtherSlice::Changed() {
    if (FOwner) FOwner->Repaint();
}

void TPieOtherSlice::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Changed();
}

void TPieOtherSlice::SetStyle(TPieOtherStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Changed();
}

void TPieOtherSlice::SetValue(double Value) {
    if (FValue == Value) return;
    FValue = Value;
    Changed();
}

// Setting an empty text brings the standard caption back, since the fallback is chosen at every
// read and not stored.
AnsiString TPieOtherSlice::Text() const { return FText.IsEmpty() ? PlotMsg_PieOther : FText; }

void TPieOtherSlice::SetText(const AnsiString& Value) {
    if (FText == Value) return;
    FText = Value;
    Changed();
}

// The legend is created on first use and starts hidden, so merely reading the property shows
// nothing new on the chart. It lists the points of FOwner, and this object owns it.
TChartLegend* TPieOtherSlice::Legend() {
    if (!FLegend) {
        TCustomAxisPanel* chart = FOwner ? FOwner->ParentChart() : nullptr;
        FLegend = new TChartLegend(chart);
        FLegend->SetVisible(false);
        FLegend->KeepStartingValues();
        FLegend->SetSeries(FOwner);
    }
    return FLegend;
}

void TPieOtherSlice::SetLegend(TChartLegend* Value) {
    if (!Value) {
        delete FLegend;
        FLegend = nullptr;
        return;
    }
    // Value is copied, not taken over, and passing the legend already held changes nothing.
    if (Value != FLegend) Legend()->Assign(Value);
}

void TPieOtherSlice::SetParentChart(TCustomAxisPanel* Chart) {
    // A legend not created yet needs nothing here: Legend() asks the owner for its chart at the
    // time of creation.
    if (FLegend) FLegend->SetParent(Chart);
}

void TPieOtherSlice::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TPieOtherSlice*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FColor = s->FColor;
    // Tests the source's field instead of calling its getter, so copying does not create a legend
    // in the source.
    if (s->FLegend) Legend()->Assign(s->FLegend);
    else SetLegend(nullptr);
    FStyle = s->FStyle;
    FText = s->FText;
    FValue = s->FValue;
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TPieShadow)
void TPieShadow::DescribeClass(TClassBuilder<TPieShadow>& c) {
    c.Property("Color", &TPlotShadow::Color, &TPlotShadow::SetColor).Default(10526880);
}

TPieShadow::TPieShadow(TNotifyEvent onChange) : TPlotShadow(onChange) {
    SetColor(PieShadowColor);
    SetDefaultColor(PieShadowColor);
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TPieSeries)
void TPieSeries::DescribeClass(TClassBuilder<TPieSeries>& c) {
    using T = TPieSeries;
    c.Property("AngleSize", &T::AngleSize, &T::SetAngleSize).Default(360);
    c.Property("AutoMarkPosition", &T::AutoMarkPosition, &T::SetAutoMarkPosition).Default(true);
    c.Property("ColorEachPoint", &TChartSeries::ColorEachPoint, &TChartSeries::SetColorEachPoint).Default(true);
    c.Property("Dark3D", &T::Dark3D, &T::SetDark3D).Default(true);
    c.Property("DarkPen", &T::DarkPen, &T::SetDarkPen).Default(0);
    c.Property("ExplodeBiggest", &T::ExplodeBiggest, &T::SetExplodeBiggest).Default(0);
    c.Property("Gradient", &T::Gradient, &T::SetGradient);
    c.Property("MultiPie", &T::MultiPie, &T::SetMultiPie).Default(mpAutomatic);
    c.Property("OtherSlice", &T::OtherSlice, &T::SetOtherSlice);
    // The series pen is published as PiePen and the Y values as PieValues;
    // the slices' fill comes from their colours and patterns.
    for (const char* name : {"Brush", "Pen", "YValues"}) WithdrawPublishedProperty(StaticClass(), name);
    c.Property("PiePen", &T::PiePen, &T::SetPiePen);
    c.Property("PieValues", &T::PieValues, &T::SetPieValues);
    c.Property("RotationAngle", &TCircledSeries::RotationAngle, &TCircledSeries::SetRotationAngle).Default(0);
    c.Property("Shadow", &T::Shadow, &T::SetShadow);
    c.Property("UsePatterns", &T::UsePatterns, &T::SetUsePatterns).Default(false);
}

TPieSeries::TPieSeries(TComponent* AOwner) : TCircledSeries(AOwner) {
    const TNotifyEvent changed(static_cast<TCustomChartElement*>(this), &TCustomChartElement::CanvasChanged);
    // Made before the series can be given a chart, because SetParentChart uses FOtherSlice without
    // a null test.
    FOtherSlice = new TPieOtherSlice(this);
    FShadow = new TPieShadow(changed);
    XValues()->SetName(AnsiString());
    YValues()->SetName(PlotMsg_ValuesPie);
    Marks()->SetVisible(true);
    Marks()->Callout()->SetLength(8);
    Marks()->Callout()->SetDefaultLength(8);
    HasSeriesColor = false;
    // The X values carry a running number or a grouping mark that DoBeforeDrawChart writes anew,
    // so there is nothing in them to keep.
    StoreXValues = false;
    SetColorEachPoint(true);
    CircleGradient()->SetStartColor(clWhite);
    CircleGradient()->SetDirection(gdRadial);
    CircleGradient()->KeepStartingValues();
    Marks()->KeepStartingValues();
}

TPieSeries::~TPieSeries() {
    delete FShadow;
    delete FOtherSlice;
}

// Chooses between two ways of drawing: DrawAllValues, CalcExplodedOffset and DrawMark all ask it.
// Without a canvas the answer is false.
bool TPieSeries::FullRotation() const {
    TCanvas3D* canvas = Canvas3D();
    return canvas && canvas->GetSupportsFullRotation();
}

int TPieSeries::AddPie(double Value, const AnsiString& Label, TColor Color) { return Add(Value, Label, Color); }

// A grouped point is recognised by X = -1, written by DoBeforeDrawChart and wiped by FillSequence.
// The extra slice itself has another X and does not count as grouped; an index out of range gives
// false.
bool TPieSeries::BelongsToOtherSlice(int ValueIndex) const {
    return ValueIndex >= 0 && ValueIndex < Count() && XValues()->Values()[ValueIndex] == -1;
}

int TPieSeries::PieCount() const {
    if (!FParentChart) return 0;
    int n = 0;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        // Compares the exact class, so a series derived from the pie is counted apart.
        // DoBeforeDrawValues uses the same test for its position, which keeps position and count
        // in step.
        if (s->Active() && s->ClassType() == ClassType()) ++n;
    }
    return n;
}

void TPieSeries::SetExplodeBiggest(int Value) {
    SetIntegerProperty(FExplodeBiggest, Value);
    // Applied at once and not left to drawing alone: DrawAllValues repeats the step for values
    // above 0, so a change to 0 reaches the biggest slice through this call.
    CalcExplodeBiggest();
}

void TPieSeries::SetMultiPie(TMultiPie Value) {
    if (FMultiPie == Value) return;
    FMultiPie = Value;
    Repaint();
}

void TPieSeries::SetParentChart(TCustomAxisPanel* Value) {
    TCircledSeries::SetParentChart(Value);
    FOtherSlice->SetParentChart(Value);
}

// --- the other slice ------------------------------------------------------------
void TPieSeries::RemoveOtherSlice() {
    const double* x = XValues()->Values();
    for (int t = 0; t < Count(); ++t)
        if (x[t] == OtherSliceX) {
            // The qualified call goes past TPieSeries::Delete, which would also remove entries
            // from the explosion and height lists. The loop ends here because the deletion changes
            // the list that x points into.
            TChartSeries::Delete(t);
            return;
        }
}

void TPieSeries::DoBeforeDrawChart() {
    TCircledSeries::DoBeforeDrawChart();
    TNoRepaint guard(FParentChart);
    if (YValues()->Order != loNone) YValues()->Sort();
    // Order matters: FillSequence renumbers every point and so wipes the -1 marks of the last
    // drawing. If the old extra slice were still there, it would get an ordinary number and could
    // no longer be found.
    RemoveOtherSlice();
    XValues()->FillSequence();
    if (FOtherSlice->Style() == poNone) return;
    const double total = YValues()->GetTotalABS();
    // Written as a negation so that a total that is not a number also ends here, as does a total
    // of 0, which would be divided by below.
    if (!(total > 0)) return;
    double sum = 0;
    bool grouped = false;
    for (int t = 0; t < Count(); ++t) {
        const double a = std::fabs(YValues()->Values()[t]);
        // Values 100, 60, 20, 12 and 8 total 200, which is 50, 30, 10, 6 and 4 percent. With a
        // limit of 10 percent, 12 and 8 are grouped and sum to 20; the value at exactly 10 percent
        // stays a slice, since the test is "less than".
        const double v = FOtherSlice->Style() == poBelowPercent ? a * 100 / total : a;
        if (v < FOtherSlice->Value()) {
            sum += a;
            XValues()->SetValue(t, -1);
            grouped = true;
        }
    }
    if (!grouped) return;
    AddXY(OtherSliceX, sum, FOtherSlice->Text(), FOtherSlice->Color());
    // The other slice repeats the grouped values: percents share out the total once.
    YValues()->SetTotalABS(total);
}

void TPieSeries::CheckOrder() {
    XValues()->Order = loAscending;
    Repaint();
}

int TPieSeries::CalcXPos(int ValueIndex) {
    // The X of the extra slice is a marker, not a position, so it must not go through the axis
    // calculation.
    if (ValueIndex >= 0 && ValueIndex < Count() && XValues()->Values()[ValueIndex] == OtherSliceX) return 0;
    return TCircledSeries::CalcXPos(ValueIndex);
}

// Undoes what DoBeforeDrawChart put into the lists: the extra slice goes, and renumbering clears
// the grouping marks.
void TPieSeries::DropDrawingPoints() {
    RemoveOtherSlice();
    XValues()->FillSequence();
}

void TPieSeries::WriteData(TStream* Stream) {
    // The other slice is rebuilt at every drawing: only the points that were
    // added are stored.
    RemoveOtherSlice();
    TCircledSeries::WriteData(Stream);
}

// --- drawn range and angles ------------------------------------------------------
void TPieSeries::CalcFirstLastVisibleIndex() {
    // The -1 shows below whether a page range was found. With grouping in use the page step is
    // left out and the common calculation decides the range.
    FirstDrawnIndex = LastDrawnIndex = -1;
    if (FOtherSlice->Style() == poNone) CalcFirstLastPage(FirstDrawnIndex, LastDrawnIndex);
    if (FirstDrawnIndex == -1) TCircledSeries::CalcFirstLastVisibleIndex();
}

void TPieSeries::CalcAngles() {
    // One entry for every point, not just the drawn ones, so a point's index can be used directly.
    // Entries outside the drawn range keep their default angles.
    FAngles.assign(static_cast<size_t>(Count()), TPieAngle{});
    // Remembers where the valid angles begin. It is -1 when nothing is drawn, and CalcClickedPie
    // then answers no click.
    FAngleFirst = FirstDrawnIndex;
    if (FirstDrawnIndex < 0) return;
    const double* y = YValues()->Values();
    const bool grouping = FOtherSlice->Style() != poNone;
    double total = 0;
    if (grouping) {
        // The grouped points are in the other slice: the total of what is drawn.
        for (int t = 0; t < Count(); ++t)
            if (!BelongsToOtherSlice(t)) total += std::fabs(y[t]);
    } else {
        for (int t = FirstDrawnIndex; t <= LastDrawnIndex; ++t) total += std::fabs(y[t]);
    }
    const double a = FAngleSize * std::numbers::pi / 180;
    double sum = 0;
    for (int j = FirstDrawnIndex; j <= LastDrawnIndex; ++j) {
        TPieAngle& p = FAngles[static_cast<size_t>(j)];
        p.StartAngle = j == FirstDrawnIndex ? 0 : FAngles[static_cast<size_t>(j - 1)].EndAngle;
        if (total == 0) {
            // Nothing to share out: every slice spans the whole angle.
            p.StartAngle = 0;
            p.EndAngle = a;
        } else {
            // Angles come from the running sum, so rounding does not add up from slice to slice.
            // Values 1, 1 and 2 over 360 degrees end at 90, 180 and 360. A grouped point adds
            // nothing to the sum and gets a slice of no width.
            if (!BelongsToOtherSlice(j)) sum += std::fabs(y[j]);
            // The last slice ends exactly at the full angle when the sums match, with no gap left
            // by the division.
            p.EndAngle = sum == total ? a : sum * a / total;
        }
        if (p.EndAngle > p.StartAngle + a) p.EndAngle = p.StartAngle + a;
        p.MidAngle = (p.StartAngle + p.EndAngle) / 2;
    }
}

// --- exploding -----------------------------------------------------------------
void TPieSeries::CalcExplodeBiggest() {
    if (Count() == 0) return;
    int biggest = -1;
    // On a chart split into pages the biggest slice is looked for among the drawn points;
    // otherwise the whole list is searched. The first point is taken whatever its value, so a page
    // of negative values finds one too, and among equals the first wins.
    if (FParentChart && FParentChart->MaxPointsPerPage() > 0 && FirstDrawnIndex >= 0) {
        double best = 0;
        for (int t = FirstDrawnIndex; t <= LastDrawnIndex; ++t)
            if (biggest == -1 || YValues()->Values()[t] > best) {
                biggest = t;
                best = YValues()->Values()[t];
            }
    } else {
        biggest = YValues()->Locate(YValues()->GetMaxValue());
    }
    if (biggest >= 0) {
        // DrawAllValues calls this in the middle of painting, and Put asks for a repaint when the
        // entry changes, so repaints are held back here.
        TNoRepaint guard(FParentChart);
        FExplodedSlice.Put(biggest, FExplodeBiggest);
    }
}

// Gives the shift of an exploded slice along its middle angle. DY counts upwards, so callers
// subtract it from pixel rows. Needs CalcAngles and FIsExploded set beforehand, otherwise both
// results are 0.
void TPieSeries::CalcExplodedOffset(int ValueIndex, int& DX, int& DY) {
    DX = DY = 0;
    if (!FIsExploded || FExplodedSlice.Count() == 0) return;
    const int e = FExplodedSlice.Get(ValueIndex);
    if (e <= 0 || ValueIndex < 0 || ValueIndex >= static_cast<int>(FAngles.size())) return;
    double angle = FAngles[static_cast<size_t>(ValueIndex)].MidAngle;
    if (FullRotation()) angle += FAngleSize * std::numbers::pi / 45 + std::numbers::pi;
    angle += RotationRadians();
    // The entry is a percentage of the radius: at an angle of 0 with radius 100, an entry of 30
    // moves the slice 30 pixels to the right.
    DX = RoundInt(std::cos(angle) * XRadius() * e / 100.0);
    DY = RoundInt(std::sin(angle) * YRadius() * e / 100.0);
}

void TPieSeries::CalcExplodedRadius(int ValueIndex, int& XR, int& YR) {
    // Pushes the mark outwards with its slice: an entry of 30 turns a radius of 100 into 130, and
    // 0 leaves it unchanged.
    const double f = 1 + FExplodedSlice.Get(ValueIndex) / 100.0;
    XR = RoundInt(XRadius() * f);
    YR = RoundInt(YRadius() * f);
}

int TPieSeries::SliceEndZ(int ValueIndex) const {
    // A slice beyond the end of the list takes the full depth, whereas a stored 0 gives it none.
    // An entry of 50 with depth from 0 to 40 ends at 20.
    if (ValueIndex >= FSliceHeight.Count()) return EndZ;
    return StartZ + RoundInt(FSliceHeight.Get(ValueIndex) * (EndZ - StartZ) * 0.01);
}

// --- drawing ---------------------------------------------------------------------
void TPieSeries::DoBeforeDrawValues() {
    FOldChartRect = FParentChart ? FParentChart->ChartRect : TRect();
    FChartRectSaved = FParentChart != nullptr;
    if (FParentChart && FMultiPie == mpAutomatic) {
        const int n = PieCount();
        if (n >= 2) {
            // k becomes the number of active pies that come before this one in the chart, and thus
            // its cell.
            int k = 0;
            for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
                TChartSeries* s = FParentChart->GetSeries(t);
                if (s == this) break;
                if (s->Active() && s->ClassType() == ClassType()) ++k;
            }
            // Five pies have a square root of 2.24, which gives 2 columns and, from 2.74, 3 rows.
            // The fourth of them, k = 3, goes to column 3 % 2 = 1 and row 3 / 2 = 1.
            const int columns = std::max(1, RoundInt(std::sqrt(static_cast<double>(n))));
            const int rows = std::max(1, RoundInt(std::sqrt(static_cast<double>(n)) + 0.5));
            const TRect& r = FParentChart->ChartRect;
            const int w = (r.Right - r.Left) / columns, h = (r.Bottom - r.Top) / rows;
            const int left = r.Left + (k % columns) * w, top = r.Top + (k / columns) * h;
            TPoint a{left, top}, b{left + w, top + h};
            if (TCanvas3D* canvas = Canvas3D(); canvas && Is3D()) {
                a = canvas->Calculate3DPosition(a.x, a.y, 0);
                b = canvas->Calculate3DPosition(b.x, b.y, 0);
            }
            FParentChart->ChartRect = TRect(a.x, a.y, b.x, b.y);
        }
    }
    // Comes after the plot rectangle was narrowed, so whatever the common step reads from
    // ChartRect is already the cell of this pie.
    TCircledSeries::DoBeforeDrawValues();
}

void TPieSeries::DoAfterDrawValues() {
    // The chart's rectangle is shared by its series. Left narrowed, it would make the next pie
    // divide a cell instead of the whole plot area.
    if (FChartRectSaved && FParentChart) FParentChart->ChartRect = FOldChartRect;
    FChartRectSaved = false;
    TCircledSeries::DoAfterDrawValues();
}

// A donut's shadow is a ring as the donut is: the hole, moved with the
// shadow, is left out, so the hole shows what lies behind the chart and not
// the dark middle of the shadow.
void TPieSeries::DrawShadow() {
    TCanvas3D* canvas = Canvas3D();
    const int z = EndZ - 10;
    const int h = FShadow->HorizSize(), v = FShadow->VertSize();
    // A shadow without offset or colour needs no hole cut out, so the clipping is skipped for it.
    const bool ring = FDonutPercent > 0 && FShadow->Color() != clNone && (h != 0 || v != 0);
    if (ring) {
        const TRect circle = CircleRect();
        const TRect moved(circle.Left + h, circle.Top + v, circle.Right + h, circle.Bottom + v);
        // The hole's half width is the donut's share of the radius: 50 percent of 80 gives 40. Its
        // centre moves with the shadow, so it matches the ring that is drawn.
        const double hx = FDonutPercent * XRadius() * 0.01, hy = FDonutPercent * YRadius() * 0.01;
        const int cx = CircleXCenter() + h, cy = CircleYCenter() + v;
        const TRect hole(RoundInt(cx - hx), RoundInt(cy - hy), RoundInt(cx + hx), RoundInt(cy + hy));
        TRect bounds = canvas->CalcRect3D(moved, z);
        bounds.Left -= 1;
        bounds.Top -= 1;
        bounds.Right += 1;
        bounds.Bottom += 1;
        canvas->ClipRectangle(bounds);
        canvas->ClipEllipse(canvas->CalcRect3D(hole, z), true);
    }
    FShadow->DrawEllipse(canvas, CircleRect(), z);
    // Depends on the same flag as the clipping above. A clip left in force would cut the slices
    // drawn next.
    if (ring) canvas->UnClipRectangle();
}

void TPieSeries::DrawAllValues() {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    // Has to come before the search for the largest entry, because it may write that entry.
    if (FExplodeBiggest > 0) CalcExplodeBiggest();
    int maxIndex = -1, maxValue = 0;
    for (int t = FirstDrawnIndex; t >= 0 && t <= LastDrawnIndex; ++t)
        if (FExplodedSlice.Get(t) > maxValue) {
            maxValue = FExplodedSlice.Get(t);
            maxIndex = t;
        }
    // The angles are needed before CalcExplodedOffset, which reads the middle angle, and
    // FIsExploded must be set before it too, or the offset comes out as 0.
    CalcAngles();
    FIsExploded = maxIndex != -1 || FSliceHeight.Count() > 0;
    if (maxIndex != -1) {
        int dx, dy;
        CalcExplodedOffset(maxIndex, dx, dy);
        // Makes room for the slice that moves out furthest. An offset of 30 takes 15 off the left
        // and 15 off the right, so a circle 200 wide becomes 170; CalcRadius then brings the radii
        // in line with it.
        TRect r = CircleRect();
        r.Left += std::abs(dx) / 2;
        r.Right -= std::abs(dx) / 2;
        r.Top += std::abs(dy) / 2;
        r.Bottom -= std::abs(dy) / 2;
        SetCircleRect(r);
        CalcRadius();
    }
    int x, y;
    // The start of the first slice in 2D. It is taken after the circle may have shrunk, since the
    // point depends on the radii.
    AngleToPos(0, XRadius(), YRadius(), x, y);
    FFirstArc = TPoint{x, y};
    DrawShadow();

    const bool is3D = Is3D();
    // Slices that cannot hide each other, or a canvas with full rotation, need no sorting and go
    // through the common loop.
    if (!is3D || (!FIsExploded && FDonutPercent == 0) || FullRotation()) {
        TCircledSeries::DrawAllValues();
    } else {
        // Back to front: by the distance of each slice's middle from a quarter
        // of the angle size.
        const double a = FAngleSize * std::numbers::pi / 180, quarter = a / 4;
        std::vector<std::pair<double, int>> order;
        for (int t = FirstDrawnIndex; t <= LastDrawnIndex; ++t) {
            // With 360 degrees the quarter is 90: a slice whose middle lies at 90 has distance 0
            // and is drawn first, one at 0 or 180 has 90, and one at 270 has 360 - (270 - 90) =
            // 180 and is drawn last, in front.
            double angle = FAngles[static_cast<size_t>(t)].MidAngle + RotationRadians();
            if (angle > a) angle -= a;
            double distance;
            if (angle < quarter) distance = quarter - angle;
            else if (angle <= std::numbers::pi) distance = angle - quarter;
            else distance = a - (angle - quarter);
            order.emplace_back(distance, t);
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& p, const auto& q) { return p.first < q.first; });
        FSortedSlice.clear();
        for (const auto& p : order) FSortedSlice.push_back(p.second);
        // An unexploded donut of less than a full circle has two open ends. Its first and last
        // slices are drawn as if exploded, and the flag is put back after each slice so the others
        // are not affected.
        const bool sideEnds = FDonutPercent > 0 && !FIsExploded && FAngleSize != 360;
        for (int t : FSortedSlice) {
            const bool old = FIsExploded;
            if (sideEnds && (t == FirstDrawnIndex || t == LastDrawnIndex)) FIsExploded = true;
            DrawValue(t);
            FIsExploded = old;
        }
    }
    if (FOtherSlice->HasLegend() && FOtherSlice->Legend()->Visible()) {
        // While this is set, CountLegendItems and LegendToValueIndex answer for the grouped
        // points. It is reset on an exception as well, or those two would go on doing so.
        ActiveLegend = FOtherSlice->Legend();
        try {
            ActiveLegend->DrawLegend();
        } catch (...) {
            ActiveLegend = nullptr;
            throw;
        }
        ActiveLegend = nullptr;
    }
}

TBrushStyle TPieSeries::SliceBrushStyle(int ValueIndex) const {
    static const TBrushStyle styles[6] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
    const bool mono = FParentChart && FParentChart->GetMonochrome();
    // Adding 6 before the second remainder keeps the index in range for negative numbers: -1 % 6
    // is -1 in C++, and the result here is 5.
    if (FUsePatterns || mono) return styles[((ValueIndex % 6) + 6) % 6];
    return bsSolid;
}

TColor TPieSeries::SliceColor(int ValueIndex) const {
    // In monochrome the slices are told apart by the patterns of SliceBrushStyle, so one colour
    // serves for all.
    if (FParentChart && FParentChart->GetMonochrome()) return clBlack;
    return GetValueColor(ValueIndex);
}

void TPieSeries::PreparePiePen(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    // A setting of 0 or less keeps the pen's own colour. Otherwise the border is derived from the
    // slice colour; a setting of 32 passes 255 - 32 = 223 to ApplyDark.
    if (FDarkPen <= 0) canvas->AssignVisiblePen(PiePen());
    else
        canvas->AssignVisiblePenColor(PiePen(), ApplyDark(SliceColor(ValueIndex),
                                                          static_cast<Byte>(255 - (FDarkPen & 0xFF))));
}

void TPieSeries::DrawValue(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas || CircleWidth() < 5 || CircleHeight() < 5 || BelongsToOtherSlice(ValueIndex)) return;
    if (ValueIndex < 0 || ValueIndex >= static_cast<int>(FAngles.size())) return;
    // The brush style is changed below while the chart is painting, so the repaint this would ask
    // for is held back.
    TNoRepaint guard(FParentChart);
    const TBrushStyle oldStyle = Brush()->Style();
    // The series brush is lent the slice's pattern because SetBrushCanvas takes the brush as a
    // parameter. The old style is put back once the canvas has been set up.
    Brush()->SetStyle(SliceBrushStyle(ValueIndex));
    const TColor color = SliceColor(ValueIndex);
    if (color == clNone) {
        canvas->Brush()->SetStyle(bsClear);
    } else {
        FParentChart->SetBrushCanvas(color, Brush(), CalcCircleBackColor());
        // All slices share one gradient object, so its end colour is set to the slice's own just
        // before drawing.
        if (Gradient()->Visible()) Gradient()->SetEndColor(color);
    }
    Brush()->SetStyle(oldStyle);
    PreparePiePen(ValueIndex);
    DrawPie(ValueIndex);
}

void TPieSeries::DrawPie(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    const TPieAngle& p = FAngles[static_cast<size_t>(ValueIndex)];
    int dx, dy;
    CalcExplodedOffset(ValueIndex, dx, dy);
    // Rows count downwards on the canvas while dy counts upwards, hence the minus sign. The 2D
    // call below does the same.
    const int cx = CircleXCenter() + dx, cy = CircleYCenter() - dy;
    const double rot = RotationRadians();
    if (Is3D()) {
        canvas->Pie3D(cx, cy, XRadius(), YRadius(), StartZ, SliceEndZ(ValueIndex), p.StartAngle + rot,
                      p.EndAngle + rot, FDark3D, FIsExploded, FDonutPercent,
                      Gradient()->Visible() ? Gradient() : nullptr);
        return;
    }
    if (FDonutPercent > 0) {
        canvas->Donut(cx, cy, XRadius(), YRadius(), p.StartAngle + rot, p.EndAngle + rot, FDonutPercent);
        return;
    }
    int x, y;
    AngleToPos(p.EndAngle, XRadius(), YRadius(), x, y);
    FLastArc = TPoint{x, y};
    // When both arc points fall on the same pixel, a pie call can draw the whole circle. Such a
    // slice is therefore skipped, unless it is the single point or sweeps more than one radian and
    // really goes all the way round.
    if (FFirstArc != FLastArc || Count() == 1 || (Count() > 1 && p.EndAngle - p.StartAngle > 1)) {
        const TRect& r = CircleRect();
        canvas->Pie(r.Left + dx, r.Top - dy, r.Right + dx, r.Bottom - dy, FFirstArc.x + dx, FFirstArc.y - dy,
                    FLastArc.x + dx, FLastArc.y - dy);
        // The next slice starts at the pixel where this one ended, which leaves no gap. It relies
        // on slices being drawn in index order, as the 2D path does; the sorted path draws in 3D
        // and returns earlier.
        FFirstArc = FLastArc;
    }
}

void TPieSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    if (BelongsToOtherSlice(ValueIndex) || ValueIndex < 0 || ValueIndex >= static_cast<int>(FAngles.size())) return;
    int xr, yr;
    CalcExplodedRadius(ValueIndex, xr, yr);
    double angle = FAngles[static_cast<size_t>(ValueIndex)].MidAngle;
    if (FullRotation()) {
        angle += 3 * std::numbers::pi / 2;
        Marks()->ZPosition = StartZ;
    } else {
        Marks()->ZPosition = SliceEndZ(ValueIndex);
    }
    TMarksCallout* callout = Marks()->Callout();
    const int length = callout->Length(), distance = callout->Distance();
    APosition.ArrowFixed = true;
    // The arrow runs outwards along the middle angle: with radius 100, distance 5 and length 8 it
    // starts at 105 and ends at 113.
    AngleToPos(angle, xr + length + distance, yr + length + distance, APosition.ArrowEnd.x, APosition.ArrowEnd.y);
    AngleToPos(angle, xr + distance, yr + distance, APosition.ArrowStart.x, APosition.ArrowStart.y);
    const TPoint end = APosition.ArrowEnd;
    // The label grows away from the pie: right of the centre its left edge sits at the arrow's
    // end, left of the centre its right edge does. The next line does the same for above and
    // below.
    APosition.TopLeft.x = end.x > CircleXCenter() ? end.x : end.x - APosition.Width;
    APosition.TopLeft.y = end.y > CircleYCenter() ? end.y : end.y - APosition.Height;
    if (FAutoMarkPosition) Marks()->AntiOverlap(FirstDrawnIndex, ValueIndex, APosition);
    TCircledSeries::DrawMark(ValueIndex, St, APosition);
}

// --- mouse ------------------------------------------------------------------------
int TPieSeries::Clicked(int X, int Y) {
    const int result = TCircledSeries::Clicked(X, Y);
    return result != -1 ? result : CalcClickedPie(X, Y);
}

int TPieSeries::CalcClickedPie(int X, int Y) {
    TCanvas3D* canvas = Canvas3D();
    // Angles exist only for the points of the last drawing: no other point
    // answers a click.
    if (!canvas || FAngleFirst < 0) return -1;
    // Points may have been deleted since the last drawing, so the range is cut to what still
    // exists in the points as well as in the angles.
    const int last = std::min({LastDrawnIndex, Count() - 1, static_cast<int>(FAngles.size()) - 1});
    const TPoint click{X, Y};
    TPoint polygon[32];
    for (int t = FAngleFirst; t <= last; ++t) {
        if (BelongsToOtherSlice(t)) continue;
        const TPieAngle& p = FAngles[static_cast<size_t>(t)];
        int dx, dy;
        CalcExplodedOffset(t, dx, dy);
        // Moves a corner by the slice's explosion and projects it, so the test polygon lies where
        // the slice's face appears on screen.
        auto at = [&](int x, int y) {
            const TPoint q = canvas->Calculate3DPosition(x + dx, y - dy, EndZ);
            return q;
        };
        int x, y;
        AngleToPos(p.StartAngle, XRadius(), YRadius(), x, y);
        polygon[0] = at(x, y);
        polygon[1] = at(CircleXCenter(), CircleYCenter());
        // The slice becomes a polygon of 32 corners: its start on the arc, the centre, then 30 arc
        // points from the end backwards. For 90 degrees the step is 3, so they run from 90 down to
        // 3, and closing the polygon leads back to the start at 0.
        const double step = (p.EndAngle - p.StartAngle) / 30;
        double angle = p.EndAngle;
        for (int i = 2; i < 32; ++i) {
            AngleToPos(angle, XRadius(), YRadius(), x, y);
            polygon[i] = at(x, y);
            angle -= step;
        }
        if (PointInPolygon(click, polygon, 32) && !InDonutHole(click, dx, dy)) return t;
    }
    return -1;
}

bool TPieSeries::InDonutHole(const TPoint& Click, int DX, int DY) {
    TCanvas3D* canvas = Canvas3D();
    if (FDonutPercent <= 0 || !canvas) return false;
    int x = Click.x, y = Click.y;
    canvas->Calculate2DPosition(x, y, EndZ);
    const double rx = XRadius() * FDonutPercent / 100.0, ry = YRadius() * FDonutPercent / 100.0;
    if (rx <= 0 || ry <= 0) return false;
    // Takes the explosion back out and measures in units of the hole's radii, so an ellipse is
    // tested like a circle of radius 1. With rx = 40, a click 20 to the right of the centre gives
    // 0.25, which is inside.
    const double px = (x - DX - CircleXCenter()) / rx, py = (y + DY - CircleYCenter()) / ry;
    return px * px + py * py < 1;
}

// --- legend -------------------------------------------------------------------------
int TPieSeries::CountLegendItems() {
    int grouped = 0;
    for (int t = 0; t < Count(); ++t) grouped += BelongsToOtherSlice(t);
    // With 6 points of which 2 are grouped, the extra slice's own legend has 2 lines and the main
    // legend 4. HasLegend is tested first so that asking does not create a legend.
    if (ActiveLegend && FOtherSlice->HasLegend() && ActiveLegend == FOtherSlice->Legend()) return grouped;
    return Count() - grouped;
}

int TPieSeries::LegendToValueIndex(int LegendIndex) {
    const bool other = ActiveLegend && FOtherSlice->HasLegend() && ActiveLegend == FOtherSlice->Legend();
    int n = -1;
    for (int t = 0; t < Count(); ++t)
        if (BelongsToOtherSlice(t) == other && ++n == LegendIndex) return t;
    return LegendIndex;
}

void TPieSeries::PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
    BackColor = CalcCircleBackColor();
    if (TCanvas3D* canvas = Canvas3D()) canvas->AssignVisiblePen(PiePen());
    BrushStyle = SliceBrushStyle(ValueIndex);
}

void TPieSeries::DrawLegendShape(int ValueIndex, const TRect& Rect) {
    TCanvas3D* canvas = Canvas3D();
    TColor color = ValueIndex == -1 ? GetSeriesColor() : LegendItemColor(ValueIndex);
    if (FParentChart && FParentChart->GetMonochrome()) color = clBlack;
    // Without a visible gradient, or for a slice with no colour, the common legend symbol is
    // enough.
    if (!canvas || !Gradient()->Visible() || color == clNone) {
        TCircledSeries::DrawLegendShape(ValueIndex, Rect);
        return;
    }
    const TColor oldEnd = Gradient()->EndColor();
    {
        // The gradient belongs to the series, so its end colour is borrowed and put back; the
        // guard keeps both changes from asking for a repaint during painting.
        TNoRepaint guard(FParentChart);
        Gradient()->SetEndColor(color);
        Gradient()->Draw(canvas, Rect);
        Gradient()->SetEndColor(oldEnd);
    }
    canvas->AssignVisiblePen(PiePen());
    // A clear brush leaves the gradient just drawn visible, so the rectangle adds its border and
    // nothing more.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(Rect);
}

// --- extents: a pie never widens an axis ----------------------------------------------
double TPieSeries::MaxXValue() { return GetHorizAxis() ? GetHorizAxis()->Maximum() : 0; }
double TPieSeries::MinXValue() { return GetHorizAxis() ? GetHorizAxis()->Minimum() : 0; }
double TPieSeries::MaxYValue() { return GetVertAxis() ? GetVertAxis()->Maximum() : 0; }
double TPieSeries::MinYValue() { return GetVertAxis() ? GetVertAxis()->Minimum() : 0; }

// A pie takes no depth slot of its own (z order -1, so a lone pie leaves the
// chart one series depth deep): it fills the chart's whole depth from the
// front, whatever slots other series took and whichever way the depth axis
// runs.
void TPieSeries::CalcZOrder() { InternalZOrder = -1; }

void TPieSeries::CalcDepthPositions() {
    TCircledSeries::CalcDepthPositions();
    if (!FParentChart) return;
    StartZ = 0;
    // A Depth() of -1 stands for the chart's own depth. With Width3D at 40 the pie runs from 0 to
    // 40 and its marks start from 20.
    EndZ = Depth() == -1 ? FParentChart->Width3D : Depth();
    MiddleZ = (StartZ + EndZ) / 2;
    Marks()->ZPosition = MiddleZ;
}

// --- lists follow the points -----------------------------------------------------------
void TPieSeries::ClearLists() {
    TCircledSeries::ClearLists();
    FExplodedSlice.Clear();
    FSliceHeight.Clear();
}

void TPieSeries::Delete(int Index) {
    TCircledSeries::Delete(Index);
    // Both lists are indexed like the points, so the entry has to go with its point; otherwise
    // later slices would take over their neighbour's explosion or height.
    FExplodedSlice.Delete(Index);
    FSliceHeight.Delete(Index);
}

void TPieSeries::SwapValueIndex(int a, int b) {
    TCircledSeries::SwapValueIndex(a, b);
    for (TSliceValueList* list : {&FExplodedSlice, &FSliceHeight}) {
        // An empty list stays empty. Filling FSliceHeight with zeros would turn slices of full
        // depth into flat ones, because SliceEndZ reads a stored 0 as no depth.
        if (list->Count() == 0) continue;
        list->Pad(Count());
        list->Exchange(a, b);
    }
}

// --- 3D view ----------------------------------------------------------------------------
void TPieSeries::InitCustom3DOptions() {
    TView3DOptions* o = FParentChart ? FParentChart->View3DOptions() : nullptr;
    if (!o) return;
    o->SetOrthogonal(false);
    o->SetRotation(360);
    o->SetElevation(315);
    o->SetPerspective(0);
    o->SetTilt(0);
}

void TPieSeries::DisableRotation() {
    TView3DOptions* o = FParentChart ? FParentChart->View3DOptions() : nullptr;
    if (!o) return;
    o->SetOrthogonal(false);
    o->SetRotation(0);
    o->SetElevation(305);
}

void TPieSeries::GalleryChanged3D(bool Value) {
    TCircledSeries::GalleryChanged3D(Value);
    // Follows the base class step, so the view angles set here are the ones that remain. The pie
    // is then kept round in 2D and may become an ellipse in 3D.
    DisableRotation();
    SetCircled(!Value);
}

// --- samples and gallery -------------------------------------------------------------------
void TPieSeries::AddSampleValues(int NumValues, bool) {
    const AnsiString* labels[8] = {&PlotMsg_PieSample1, &PlotMsg_PieSample2, &PlotMsg_PieSample3,
                                   &PlotMsg_PieSample4, &PlotMsg_PieSample5, &PlotMsg_PieSample6,
                                   &PlotMsg_PieSample7, &PlotMsg_PieSample8};
    // The 1 added keeps a random 0 from producing a slice of no width. Labels repeat after eight:
    // t = 9 takes the second one.
    for (int t = 0; t < NumValues; ++t) Add(RandomValue(1000) + 1, *labels[t % 8], clPlotAuto);
}

void TPieSeries::PrepareForGallery(bool IsEnabled) {
    TCircledSeries::PrepareForGallery(IsEnabled);
    FillSampleValues(8);
    if (FParentChart) FParentChart->Set3DPercent(75);
    Marks()->Callout()->SetLength(0);
    Marks()->SetDrawEvery(1);
    Gradient()->SetVisible(true);
    DisableRotation();
    // A disabled preview gives up the colour per slice, which sets it apart from an enabled one.
    SetColorEachPoint(IsEnabled);
}

void TPieSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCircledSeries::CreateSubGallery(AddSubChart);
    // The order of these names fixes the case numbers in SetSubGallery, from Patterns as 1 to
    // DarkPen as 7. A name put in between shifts all that follow, and the cases must then move
    // too.
    for (const AnsiString* name : {&PlotMsg_Patterns, &PlotMsg_Exploded, &PlotMsg_Shadow, &PlotMsg_Marks,
                                   &PlotMsg_SemiPie, &PlotMsg_NoBorder, &PlotMsg_DarkPen})
        AddSubChart(*name);
}

void TPieSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TPieSeries*>(Series);
    if (!s) return;
    switch (Index) {
    case 1: s->SetUsePatterns(true); break;
    case 2: s->SetExplodeBiggest(30); break;
    case 3:
        s->Shadow()->SetHorizSize(10);
        s->Shadow()->SetVertSize(10);
        break;
    case 4:
        s->Marks()->SetVisible(true);
        // The gallery's sample shows two labelled slices; a user's chart keeps its points.
        if (PlotIsGalleryChart(s->ParentChart())) {
            s->Clear();
            s->Add(30, "A");
            s->Add(70, "B");
        }
        break;
    case 5: s->SetAngleSize(180); break;
    case 6: s->PiePen()->SetVisible(false); break;
    case 7: s->SetDarkPen(32); break;
    default: break;
    }
}

void TPieSeries::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TPieSeries*>(Source);
    if (s) {
        FAngleSize = s->FAngleSize;
        FAutoMarkPosition = s->FAutoMarkPosition;
        FDark3D = s->FDark3D;
        FDarkPen = s->FDarkPen;
        FExplodeBiggest = s->FExplodeBiggest;
        FUsePatterns = s->FUsePatterns;
        // Copies the settings into this series' own object, since each series deletes its own in
        // the destructor.
        FOtherSlice->Assign(s->FOtherSlice);
        FShadow->Assign(s->FShadow);
    }
    TCircledSeries::Assign(Source);
    // The slice lists go with the points: copied once the points are, whose
    // copy starts by clearing them.
    if (s) {
        FExplodedSlice.Assign(s->FExplodedSlice);
        FSliceHeight.Assign(s->FSliceHeight);
    }
    // A copy takes the points that were added, not the other slice of the
    // source's last drawing.
    RemoveOtherSlice();
    // Comes after the base class copy, so the slices are coloured one by one whatever the source
    // had set, including when the source is another kind of series.
    SetColorEachPoint(true);
}
