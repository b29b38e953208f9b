// DizOzadu: the XYZ series and their colouring by value.
#include "chart/series/DizOzadu.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "chart/engine/PlotSeries.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/SysUtils.h"

#include "chart/functions/PlotSpline.h"

#include <algorithm>
#include <unordered_map>
#include <vector>
#include <cmath>
#include <numbers>

using namespace PlotExtended;

namespace {

// Round to nearest, halves to even, without a library call: adding and
// taking away 1.5 * 2^52 leaves no fraction bits (in the default rounding).
inline double RoundHalfEven(double v) {
    // The trick holds while the sum stays between 2^52 and 2^53, where neighbouring doubles are
    // exactly 1 apart, so the addition itself does the rounding: 2.5 gives 2 and 3.5 gives 4. A
    // build that lets the compiler regroup floating-point sums would cancel the two steps and hand
    // back v unrounded.
    constexpr double kMagic = 6755399441055744.0;
    if (std::fabs(v) < 1e15) {
        const double t = v + kMagic;
        return t - kMagic;
    }
    // Values of 1e15 and beyond, infinities and NaN fail the test above and come here, where the
    // library keeps them right.
    return std::nearbyint(v);
}

// Round to nearest, halves to even; out-of-range values are pinned.
int RoundEven(double v) {
    // NaN is the one value unequal to itself. It becomes 0 because converting NaN to int is
    // undefined.
    if (!(v == v)) return 0;
    v = RoundHalfEven(v);
    // The limits are tested after rounding, so 2147483647.4 has already become 2147483647 and
    // passes, while anything still larger is pinned before the cast, which would be undefined for
    // it. The lower limit is written as a difference because the literal 2147483648 does not fit
    // an int.
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// The colour goes through ColorToRGB first, so that a system colour is taken apart by its real
// red, green and blue and not by its code. Shift 0 gives red, 8 green and 16 blue: 0x800000 has 0,
// 0 and 128.
int Channel(TColor c, int shift) { return (static_cast<int>(ColorToRGB(c)) >> shift) & 0xFF; }
// A channel outside 0 to 255 wraps and is not pinned: 256 becomes 0 and -1 becomes 255. Callers
// have to work out channels that are already in range.
TColor MakeColor(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Each row is red, green, blue. CreateDefaultPalette reads row i % 25, so a palette with more than
// 25 steps starts over from the first row.
const Byte kRainbow[25][3] = {
    {153, 0, 0},    {195, 0, 0},    {238, 0, 0},    {255, 26, 0},   {255, 70, 0},   {255, 115, 0}, {255, 159, 0},
    {255, 203, 0},  {255, 247, 0},  {227, 244, 8},  {195, 231, 17}, {163, 218, 27}, {131, 205, 37}, {99, 192, 46},
    {66, 179, 56},  {34, 166, 66},  {2, 154, 75},   {12, 135, 106}, {26, 117, 138}, {40, 99, 170},  {54, 80, 203},
    {68, 62, 235},  {97, 42, 255},  {150, 21, 255}, {204, 0, 255}};
}  // namespace

// ---------------------------------------------------------------------------
// TCustom3DSeries

KW_IMPLEMENT_CLASS(TCustom3DSeries)
void TCustom3DSeries::DescribeClass(TClassBuilder<TCustom3DSeries>& c) {
    using T = TCustom3DSeries;
    c.Property("TimesZOrder", &T::TimesZOrder, &T::SetTimesZOrder).Default(3);
    c.Property("ZValues", &T::ZValues, &T::SetZValues);
}

TCustom3DSeries::TCustom3DSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    FZValues = new TChartValueList(this, "Z");
    // Points stay in the order they were added. A grid comes back to the same X in every row, so
    // sorting by X would tear the rows apart, and the grid index stores point numbers that a sort
    // would make wrong.
    XValues()->InitOrder(loNone);
    UsesZValues = true;
    // With X unordered, the points inside the visible X range are no single run of indexes, so
    // drawing cannot be cut down to a first and last visible point.
    LimitToVisiblePoints = false;
}

int TCustom3DSeries::AddXYZ(double X, double Y, double Z, const AnsiString& Text, TColor Color) {
    // AddXY has no parameter for Z, so the value is left with the Z list before the call and must
    // be there when the point is added. AddVector uses the same way for its three end coordinates.
    FZValues->PendingValue = Z;
    return AddXY(X, Y, Text, Color);
}

void TCustom3DSeries::AddArray(const std::vector<std::vector<double>>& Values) {
    // The outer position becomes Z and the inner one X, both counted from 0: Values[2][5] = 7.5 is
    // added as X 5, Y 7.5, Z 2. Rows may differ in length. The update block has to be closed on an
    // exception too, or the series would stay locked in it, hence the catch that rethrows.
    BeginUpdate();
    try {
        for (size_t i = 0; i < Values.size(); ++i)
            for (size_t j = 0; j < Values[i].size(); ++j)
                AddXYZ(static_cast<double>(j), Values[i][j], static_cast<double>(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TCanvas3D* TCustom3DSeries::Canvas3D() const { return FParentChart ? FParentChart->Canvas3D() : nullptr; }
TChartAxis* TCustom3DSeries::DepthAxisOf() const { return FParentChart ? FParentChart->DepthAxis() : nullptr; }

int TCustom3DSeries::CalcZPosValue(double Value) {
    TChartAxis* a = DepthAxisOf();
    // Without a parent chart there is no depth axis, and every Z then falls on pixel 0.
    return a ? a->CalcPosValue(Value) : 0;
}
int TCustom3DSeries::CalcZPos(int Index) { return CalcZPosValue(FZValues->GetValue(Index)); }

bool TCustom3DSeries::BackFaced() {
    TChartAxis* a = DepthAxisOf();
    // An inverted depth axis and a look from behind each turn the row order round, and together
    // they cancel: an inverted axis at rotation 180 gives false. At exactly 90 or 270 degrees the
    // rotation changes nothing. The surface and tower drawings choose their far-to-near row order
    // by this result.
    bool result = a && a->Inverted();
    if (FParentChart && FParentChart->View3DOptions()) {
        const int r = FParentChart->View3DOptions()->Rotation();
        if (r > 90 && r < 270) result = !result;
    }
    return result;
}

TChartValueList* TCustom3DSeries::ValueListOfAxis(TChartAxis* Axis) const {
    // The depth axis is scaled by Z, which the base class knows nothing of. Every other axis keeps
    // the base class's list.
    if (Axis && Axis->IsDepth) return FZValues;
    return TChartSeries::ValueListOfAxis(Axis);
}

bool TCustom3DSeries::AssociatedToAxis(TChartAxis* Axis) const {
    if (Axis && Axis->IsDepth) return true;
    return TChartSeries::AssociatedToAxis(Axis);
}

void TCustom3DSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    // The depth has to be set before the base class draws, as it places the mark with it. Without
    // this the mark would keep the depth of the mark drawn before.
    Marks()->ZPosition = CalcZPos(ValueIndex);
    TChartSeries::DrawMark(ValueIndex, St, APosition);
}

void TCustom3DSeries::CalcZOrder() {
    TChartSeries::CalcZOrder();
    // The series spreads over the whole depth axis, which spans the box: the
    // box is at least TimesZOrder + 1 series depths deep. Raising (never
    // lowering) the chart's highest order keeps every slot taken so far,
    // this series' own included, inside the box.
    if (FParentChart) FParentChart->MaxZOrder = std::max(FParentChart->MaxZOrder, FTimesZOrder);
}

void TCustom3DSeries::PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
    TChartSeries::PrepareLegendCanvas(ValueIndex, BackColor, BrushStyle);
    auto* chart = dynamic_cast<TCustomChart*>(FParentChart);
    // Legend symbols joined into one strip are drawn without a pen, since outlines would cut the
    // strip into separate boxes.
    if (chart && chart->Legend()->Symbol()->Continuous() && chart->Canvas3D())
        chart->Canvas3D()->Pen()->SetStyle(psClear);
}

bool TCustom3DSeries::IsValidSourceOf(TChartSeries* Value) {
    // The series itself is refused, as filling it from its own points makes no sense, and so is
    // any series without Z values.
    return Value != this && dynamic_cast<TCustom3DSeries*>(Value) != nullptr;
}

// Only marks can be hit at this level. Derived series look for their own shapes first and fall
// back on this; -1 means that nothing was hit.
int TCustom3DSeries::Clicked(int X, int Y) { return Marks()->Visible() ? Marks()->Clicked(X, Y) : -1; }

void TCustom3DSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustom3DSeries*>(Source)) {
        FZValues->Assign(s->FZValues);
        FTimesZOrder = s->FTimesZOrder;
    }
    TChartSeries::Assign(Source);
}

// ---------------------------------------------------------------------------
// TCustom3DPaletteSeries

KW_IMPLEMENT_CLASS(TCustom3DPaletteSeries)
void TCustom3DPaletteSeries::DescribeClass(TClassBuilder<TCustom3DPaletteSeries>& c) {
    using T = TCustom3DPaletteSeries;
    c.Property("EndColor", &T::EndColor, &T::SetEndColor).Default(TColor(0xFFFFFF));
    c.Property("LegendEvery", &T::LegendEvery, &T::SetLegendEvery).Default(1);
    c.Property("MidColor", &T::MidColor, &T::SetMidColor).Default(clNone);
    c.Property("PaletteMin", &T::PaletteMin, &T::SetPaletteMin);
    c.Property("PaletteStep", &T::PaletteStep, &T::SetPaletteStep);
    c.Property("PaletteSteps", &T::PaletteSteps, &T::SetPaletteSteps).Default(32);
    c.Property("PaletteStyle", &T::PaletteStyle, &T::SetPaletteStyle).Default(psPale);
    c.Property("StartColor", &T::StartColor, &T::SetStartColor).Default(TColor(0x800000));
    c.Property("UseColorRange", &T::UseColorRange, &T::SetUseColorRange).Default(true);
    c.Property("UsePalette", &T::UsePalette, &T::SetUsePalette).Default(false);
    c.Property("UsePaletteMin", &T::UsePaletteMin, &T::SetUsePaletteMin).Default(false);
    c.Property("OnGetColor", &T::OnGetColor);
}

// The channel tables are filled at once from the starting colours, so a value can be coloured
// before any colour setter has run.
TCustom3DPaletteSeries::TCustom3DPaletteSeries(TComponent* AOwner) : TCustom3DSeries(AOwner) { CalcColorRange(); }

TCustom3DPaletteSeries::~TCustom3DPaletteSeries() { FPalette.clear(); }

// Switching a colouring on turns the colour of each point off; a series
// being read keeps the ColorEachPoint it was written with (read before these).
void TCustom3DPaletteSeries::SetUseColorRange(bool Value) {
    SetBooleanProperty(FUseColorRange, Value);
    if (Value && !IsLoading()) SetColorEachPoint(false);
}

void TCustom3DPaletteSeries::SetUsePalette(bool Value) {
    SetBooleanProperty(FUsePalette, Value);
    if (Value) {
        if (!IsLoading()) SetColorEachPoint(false);
        // An existing palette is kept, so entries put in through AddPalette survive switching the
        // palette on. With no points yet, the build is left to CheckPaletteEmpty at the next
        // drawing.
        if (FPalette.empty() && Count() > 0) CreateDefaultPalette(FPaletteSteps);
    }
}

void TCustom3DPaletteSeries::SetStartColor(TColor Value) {
    if (FStartColor == Value) return;
    FStartColor = Value;
    // The channel tables have to follow the colour before Changed is called, as a redraw that
    // comes of it reads the tables and not the three colours. The same order holds in the middle
    // and end colour setters.
    CalcColorRange();
    Changed();
}
void TCustom3DPaletteSeries::SetMidColor(TColor Value) {
    if (FMidColor == Value) return;
    FMidColor = Value;
    CalcColorRange();
    Changed();
}
void TCustom3DPaletteSeries::SetEndColor(TColor Value) {
    if (FEndColor == Value) return;
    FEndColor = Value;
    CalcColorRange();
    Changed();
}

void TCustom3DPaletteSeries::RebuildDefaultPalette() {
    // Without points there are no values to spread the entries over (a chart
    // file sets these before its points arrive): the palette is built before
    // the first drawing that has points.
    if (Count() > 0) {
        CreateDefaultPalette(FPaletteSteps);
        return;
    }
    // An empty palette is the sign by which CheckPaletteEmpty knows that a build is still due.
    FPalette.clear();
    Changed();
}

void TCustom3DPaletteSeries::SetPaletteSteps(int Value) {
    // There is no test for an unchanged value here or in the next three setters: setting the same
    // number again still rebuilds the palette and drops entries added through AddPalette.
    FPaletteSteps = Value;
    RebuildDefaultPalette();
}
void TCustom3DPaletteSeries::SetPaletteMin(double Value) {
    FPaletteMin = Value;
    RebuildDefaultPalette();
}
void TCustom3DPaletteSeries::SetPaletteStep(double Value) {
    FPaletteStep = Value;
    RebuildDefaultPalette();
}
void TCustom3DPaletteSeries::SetUsePaletteMin(bool Value) {
    FUsePaletteMin = Value;
    RebuildDefaultPalette();
}

void TCustom3DPaletteSeries::SetPaletteStyle(TPlotPaletteStyle Value) {
    if (FPaletteStyle == Value) return;
    FPaletteStyle = Value;
    // The palette is only emptied; the next drawing builds it in the new style. The test above
    // matters, as setting the style it already has would otherwise throw away entries added by
    // hand.
    FPalette.clear();
    Changed();
}

int TCustom3DPaletteSeries::AddPalette(double Value, TColor Color) {
    // Entries are kept in rising order of their upper value, which the binary search in
    // GetSurfacePaletteColor relies on. An equal value goes after those already there: with
    // entries at 10, 20 and 20, a new 20 gets index 3 and a new 15 gets index 1.
    const auto at = std::upper_bound(FPalette.begin(), FPalette.end(), Value,
                                     [](double v, const TCustom3DPaletteEntry& e) { return v < e.UpToValue; });
    // The index is taken before the insertion, because inserting makes the iterator invalid.
    const auto index = at - FPalette.begin();
    FPalette.insert(at, TCustom3DPaletteEntry{Value, Color});
    return static_cast<int>(index);
}

// A step count read from a stream must not exhaust memory.
int TCustom3DPaletteSeries::MaxPaletteSteps = 1 << 16;

void TCustom3DPaletteSeries::CreateDefaultPalette(int NumSteps) {
    FPalette.clear();
    NumSteps = std::min(NumSteps, MaxPaletteSteps);
    const double minY = YValues()->GetMinValue();
    const double maxY = YValues()->GetMaxValue();
    // A step of 0 means automatic. Dividing by one less than the count puts the last entry on the
    // highest value: values from 0 to 310 with 32 steps give a step of 10 and entries 0, 10 up to
    // 310. The max keeps a palette of one step from dividing by zero.
    const double step = FPaletteStep != 0 ? FPaletteStep : (maxY - minY) / std::max(1, NumSteps - 1);
    // A fixed start moves the entries but not the automatic step, which still comes from the
    // spread of all values.
    const double first = FUsePaletteMin ? FPaletteMin : minY;
    // A negative count is turned into 0 here, as it would become an enormous size when converted;
    // the loop then adds nothing and the palette stays empty.
    FPalette.reserve(static_cast<size_t>(std::max(0, NumSteps)));
    for (int i = 0; i < NumSteps; ++i) {
        TColor color;
        switch (FPaletteStyle) {
        case psRainbow: {
            const Byte* c = kRainbow[i % 25];
            color = MakeColor(c[0], c[1], c[2]);
            break;
        }
        case psPale:
        case psStrong: {
            const double scale = FPaletteStyle == psPale ? std::numbers::pi : 2 * std::numbers::pi;
            // The angle runs from 0 to just short of half a turn for psPale and of a full turn for
            // psStrong. Each wave plus 1 times 127 lies between 0 and 254, so no channel can wrap
            // in MakeColor. Entry 0 gets red 127, green 127 and blue 254 in both styles.
            const double c = i * scale / NumSteps;
            color = MakeColor(static_cast<int>((std::sin(c / 2) + 1) * 127), static_cast<int>((std::sin(c) + 1) * 127),
                              static_cast<int>((std::cos(c) + 1) * 127));
            break;
        }
        default: {
            // Every style not handled above ends here as a grey. The level rises from 0 and stops
            // short of 255: with 32 steps the last is 31 * 255 / 32, rounded to 247, or 8 when
            // inverted.
            int g = RoundEven(i * 255.0 / NumSteps);
            if (FPaletteStyle == psInvGray) g = 255 - g;
            color = MakeColor(g, g, g);
            break;
        }
        }
        // Each bound is worked out from the first one by multiplying. Adding the step again and
        // again would pile up rounding errors over thousands of entries.
        FPalette.push_back(TCustom3DPaletteEntry{first + i * step, color});
    }
    Changed();
}

// Builds a palette that steps through the colour range. Values from 0 to 100 with 4 steps give
// bounds 25, 50, 75 and 100, coloured at 0.25, 0.5, 0.75 and 1 of the way from the end colour to
// the start colour. When all values are equal, each entry gets that value and the end colour, as
// there is nothing to divide by.
void TCustom3DPaletteSeries::CreateRangePalette() {
    FPalette.clear();
    const double minY = YValues()->GetMinValue();
    const double range = YValues()->GetMaxValue() - minY;
    const int n = std::min(FPaletteSteps, MaxPaletteSteps);
    for (int i = 1; i <= n; ++i) {
        if (range > 0)
            AddPalette(minY + i * range / n, RangePercent(static_cast<double>(i) / n));
        else
            AddPalette(minY, FEndColor);
    }
}

void TCustom3DPaletteSeries::CheckPaletteEmpty() {
    // This does not ask whether the palette colours the cells, because the legend of a colour
    // range lists the palette's entries as well.
    if (Count() > 0 && FPalette.empty()) CreateDefaultPalette(FPaletteSteps);
}

// Splits the colours into a base and a signed step per channel, so that RangePercent needs one
// multiplication each. With end 255, start 0 and no middle colour the step is -255, and halfway
// gives 255 - 128 = 127, as -127.5 rounds to the even -128. With a middle colour the way is split
// in two, end to middle and middle to start.
void TCustom3DPaletteSeries::CalcColorRange() {
    const int shifts[3] = {0, 8, 16};
    const bool mid = FMidColor != clNone;
    for (int c = 0; c < 3; ++c) {
        const int e = Channel(FEndColor, shifts[c]);
        const int s = Channel(FStartColor, shifts[c]);
        const int m = mid ? Channel(FMidColor, shifts[c]) : 0;
        FEnd[c] = e;
        FMid[c] = m;
        FEndToNext[c] = (mid ? m : s) - e;
        FMidToStart[c] = s - m;
    }
    CalcValueRange();
}

void TCustom3DPaletteSeries::CalcValueRange() {
    FMinY = YValues()->GetMinValue();
    FMaxY = YValues()->GetMaxValue();
    const double range = FMaxY - FMinY;
    // An inverse of 0 says that there is no usable range: no points, all values equal, or a spread
    // that is not finite. The colour lookups test for it and then answer with the end colour.
    FInvRange = Count() > 0 && range > 0 && std::isfinite(range) ? 1.0 / range : 0;
}

// A value equal to a bound belongs to the next entry: with bounds 10, 20 and 30, the value 20
// takes the colour of the entry at 30, and 35 takes it too, being past the last. The palette must
// not be empty, since the last entry is read without a test; callers check that first.
TColor TCustom3DPaletteSeries::GetSurfacePaletteColor(double Value) const {
    // The first entry whose upper value exceeds Value; past the last, the last.
    const auto at = std::upper_bound(FPalette.begin(), FPalette.end(), Value,
                                     [](double v, const TCustom3DPaletteEntry& e) { return v < e.UpToValue; });
    return at == FPalette.end() ? FPalette.back().Color : at->Color;
}

// Turns a share of the range into a colour: 0 is the end colour, 1 the start colour and, where one
// is set, 0.5 the middle colour. The share must lie between 0 and 1, or a channel may leave its
// range and wrap in MakeColor.
TColor TCustom3DPaletteSeries::RangePercent(double Percent) const {
    int ch[3];
    if (FMidColor == clNone) {
        for (int c = 0; c < 3; ++c) ch[c] = FEnd[c] + RoundEven(Percent * FEndToNext[c]);
    } else if (Percent >= 0.5) {
        // The upper half is stretched to 0 to 1 again. With a channel of 100 in the middle colour
        // and 200 in the start colour, 0.75 gives q = 0.5 and a channel of 150.
        const double q = (Percent - 0.5) * 2;
        for (int c = 0; c < 3; ++c) ch[c] = FMid[c] + RoundEven(q * FMidToStart[c]);
    } else {
        const double q = Percent * 2;
        for (int c = 0; c < 3; ++c) ch[c] = FEnd[c] + RoundEven(q * FEndToNext[c]);
    }
    return MakeColor(ch[0], ch[1], ch[2]);
}

TColor TCustom3DPaletteSeries::GetValueColorValue(double Value) const {
    // The colour range comes before the palette when both are on, and the series colour serves
    // when neither can answer. For values from 0 to 200, a value of 50 is a quarter of the way
    // from the end colour; below the lowest it is the end colour, above the highest the start
    // colour. The limits can be passed because the range may have been taken before a value was
    // changed.
    if (FUseColorRange) {
        if (FInvRange == 0) return FEndColor;
        const double d = Value - FMinY;
        if (d < 0) return FEndColor;
        if (Value > FMaxY) return FStartColor;
        return RangePercent(d * FInvRange);
    }
    if (FUsePalette && !FPalette.empty()) return GetSurfacePaletteColor(Value);
    return GetSeriesColor();
}

// Colours many values at once and has to give exactly the colours that GetValueColorValue gives
// for each. A grid picture may be drawn through one and the legend through the other, so a change
// to the rule belongs in both.
void TCustom3DPaletteSeries::GetValueColorValues(const double* Values, int Count, TColor* Colors) const {
    // A range too narrow for its inverse to be finite goes the long way.
    if (!FUseColorRange || FInvRange == 0 || !std::isfinite(FInvRange)) {
        for (int i = 0; i < Count; ++i) Colors[i] = GetValueColorValue(Values[i]);
        return;
    }
    // The range's colours worked out in line: a picture asks for a million.
    // Inside the range a channel's step is at most 255 in size, so rounding
    // needs none of RoundEven's guards against huge values.
    const bool hasMid = FMidColor != clNone;
    constexpr double kMagic = 6755399441055744.0;
    // The steps as doubles once, not once a value.
    const double endStep[3] = {double(FEndToNext[0]), double(FEndToNext[1]), double(FEndToNext[2])};
    const double midStep[3] = {double(FMidToStart[0]), double(FMidToStart[1]), double(FMidToStart[2])};
    auto channel = [](int base, double step) { return base + static_cast<int>((step + kMagic) - kMagic); };
    for (int i = 0; i < Count; ++i) {
        const double v = Values[i], d = v - FMinY;
        if (d < 0) {
            Colors[i] = FEndColor;
            continue;
        }
        if (v > FMaxY) {
            Colors[i] = FStartColor;
            continue;
        }
        // NaN passes both comparisons above, as each comes out false. It is sent through
        // RangePercent, where RoundEven turns it into 0; the cast in the inline version would be
        // undefined for it.
        if (!(v == v)) {
            Colors[i] = RangePercent(d * FInvRange);
            continue;
        }
        const double p = d * FInvRange;
        // Without a middle colour the share p is used as it stands, from the end colour over the
        // whole step. With one, p = 0.6 becomes q = 0.2 counted from the middle colour, just as in
        // RangePercent.
        const int* base = FEnd;
        const double* step = endStep;
        double q = p;
        if (hasMid) {
            if (p >= 0.5) {
                base = FMid;
                step = midStep;
                q = (p - 0.5) * 2;
            } else {
                q = p * 2;
            }
        }
        Colors[i] = MakeColor(channel(base[0], q * step[0]), channel(base[1], q * step[1]), channel(base[2], q * step[2]));
    }
}

TColor TCustom3DPaletteSeries::GetValueColor(int Index) const {
    TColor result = InternalColor(Index);
    // A colour set on the point itself comes first; the range, the palette and the per-point
    // colours are asked only for the two automatic colours.
    if (result == clPlotAuto || result == clPlotColor) {
        if (ColorEachPoint() || (!FUseColorRange && !FUsePalette))
            result = TChartSeries::GetValueColor(Index);
        else
            result = GetValueColorValue(YValues()->GetValue(Index));
    }
    // The event runs last and may replace any colour, a point's own included. That is why the
    // colour grid does not reuse its picture while a handler is set: the same values could then
    // give other colours.
    if (OnGetColor) OnGetColor(const_cast<TCustom3DPaletteSeries*>(this), Index, result);
    return result;
}

bool TCustom3DPaletteSeries::LegendShowsPalette() { return Count() > 0 && (FUseColorRange || FUsePalette); }

int TCustom3DPaletteSeries::CountLegendItems() {
    if (!LegendShowsPalette()) return TCustom3DSeries::CountLegendItems();
    // The legend lists palette entries even when the colour range does the colouring, so the count
    // comes from the palette. It is 0 until a palette has been built.
    const int l = static_cast<int>(FPalette.size());
    if (l == 0) return 0;
    // An every-0 legend lists every entry, as every-1 does.
    return FLegendEvery < 2 ? l : (l - 1) / FLegendEvery + 1;
}

int TCustom3DPaletteSeries::LegendPaletteIndex(int LegendIndex) const {
    // Legend items run from the highest value down. With 32 entries and every 5, items 0 to 6
    // stand for entries 31, 26, 21, 16, 11, 6 and 1. The result can be negative or too large for a
    // wrong item number, so callers test it.
    return static_cast<int>(FPalette.size()) - 1 - LegendIndex * std::max(1, FLegendEvery);
}

AnsiString TCustom3DPaletteSeries::LegendString(int LegendIndex, TLegendTextStyle LegendTextStyle) {
    if (!LegendShowsPalette()) return TCustom3DSeries::LegendString(LegendIndex, LegendTextStyle);
    const int i = LegendPaletteIndex(LegendIndex);
    if (LegendIndex < 0 || i < 0 || i >= static_cast<int>(FPalette.size())) return AnsiString();
    return FormatFloat(ValueFormat(), FPalette[static_cast<size_t>(i)].UpToValue);
}

TColor TCustom3DPaletteSeries::LegendItemColor(int LegendIndex) {
    if (LegendShowsPalette()) {
        const int i = LegendPaletteIndex(LegendIndex);
        if (LegendIndex >= 0 && i >= 0 && i < static_cast<int>(FPalette.size())) {
            const TCustom3DPaletteEntry& e = FPalette[static_cast<size_t>(i)];
            // Under a colour range the entry lends its value and not its stored colour, which was
            // made by the palette style and appears nowhere in the drawing.
            if (FUseColorRange) return GetValueColorValue(e.UpToValue);
            if (FUsePalette) return e.Color;
        }
    }
    return TCustom3DSeries::LegendItemColor(LegendIndex);
}

void TCustom3DPaletteSeries::DrawLegendShape(int ValueIndex, const TRect& Rect) {
    TCanvas3D* canvas = Canvas3D();
    // Only the symbol for the series as a whole, index -1, is shown as a gradient; a single item
    // keeps the plain symbol in its own colour.
    if (ValueIndex != -1 || !FUseColorRange || !canvas) {
        TCustom3DSeries::DrawLegendShape(ValueIndex, Rect);
        return;
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(Rect);
    // The gradient is drawn inside the one-pixel outline. A symbol too small to have an inside
    // keeps the outline alone.
    TRect r(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    if (FMidColor == clNone) {
        canvas->GradientFill(r, FEndColor, FStartColor, gdTopBottom, 50);
    } else {
        // A top-to-bottom fill puts its first colour at the bottom: the lower
        // half runs from the end colour up to the middle one, the upper half
        // from the middle colour up to the start colour.
        const int mid = (r.Top + r.Bottom) / 2;
        canvas->GradientFill(TRect(r.Left, mid, r.Right, r.Bottom), FEndColor, FMidColor, gdTopBottom, 50);
        canvas->GradientFill(TRect(r.Left, r.Top, r.Right, mid), FMidColor, FStartColor, gdTopBottom, 50);
    }
}

void TCustom3DPaletteSeries::Clear() {
    TCustom3DSeries::Clear();
    // The entries were spread over values that are now gone. Emptying the palette makes the next
    // drawing build one that fits the new points.
    if (FUsePalette) FPalette.clear();
}

void TCustom3DPaletteSeries::DoBeforeDrawChart() {
    TCustom3DSeries::DoBeforeDrawChart();
    // Points may have been added or changed since the last drawing, so a missing palette is built
    // and the value range is measured again here, once, before any colour is asked for.
    CheckPaletteEmpty();
    CalcValueRange();
}

void TCustom3DPaletteSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DSeries::PrepareForGallery(IsEnabled);
    SetUseColorRange(false);
    Pen()->SetColor(IsEnabled ? clBlack : TColor(0x808080));
    SetUsePalette(IsEnabled);
    // A change of style empties the palette just built, so this call leaves the building to the
    // next drawing.
    SetPaletteStyle(psRainbow);
}

void TCustom3DPaletteSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustom3DSeries::CreateSubGallery(AddSubChart);
    if (AddSubChart) AddSubChart(PlotMsg_ColorRange);
}

void TCustom3DPaletteSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TCustom3DPaletteSeries*>(Series);
    // The number is the place of a variant in the order in which CreateSubGallery offers them.
    // Index 1 is the colour range added here; derived series go on counting from 2.
    if (!s || Index != 1) return;
    s->SetUseColorRange(true);
    s->SetUsePalette(false);
}

void TCustom3DPaletteSeries::GalleryChanged3D(bool Is3D) {
    TCustom3DSeries::GalleryChanged3D(Is3D);
    if (!FParentChart) return;
    // The 3D view stays on in either case, and the flat look comes from the angles set below,
    // without turning or perspective. Series that can be drawn truly flat switch the view off
    // again in their own version.
    FParentChart->SetView3D(true);
    TView3DOptions* v = FParentChart->View3DOptions();
    if (!v) return;
    v->SetZoom(60);
    v->SetVertOffset(-2);
    v->SetRotation(Is3D ? 335 : 0);
    v->SetElevation(Is3D ? 340 : 270);
    v->SetPerspective(Is3D ? 160 : 0);
}

void TCustom3DPaletteSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustom3DPaletteSeries*>(Source)) {
        // The fields are copied directly and not through their setters, which would rebuild the
        // palette and redraw once for each of them with settings only half copied.
        FUsePalette = s->FUsePalette;
        FUseColorRange = s->FUseColorRange;
        FStartColor = s->FStartColor;
        FEndColor = s->FEndColor;
        FMidColor = s->FMidColor;
        FLegendEvery = s->FLegendEvery;
        FPaletteSteps = s->FPaletteSteps;
        FUsePaletteMin = s->FUsePaletteMin;
        FPaletteStep = s->FPaletteStep;
        FPaletteMin = s->FPaletteMin;
        FPaletteStyle = s->FPaletteStyle;
        // The channel tables are not copied, so they are worked out once all three colours are in
        // place.
        CalcColorRange();
    }
    TCustom3DSeries::Assign(Source);
    // The entries last: copying the points clears this series first, and a
    // clear empties the palette.
    if (auto* s = dynamic_cast<TCustom3DPaletteSeries*>(Source)) FPalette = s->FPalette;
}

// ---------------------------------------------------------------------------
// TCustom3DGridSeries

int TCustom3DGridSeries::MaxGridCells = 1 << 24;

KW_IMPLEMENT_CLASS(TCustom3DGridSeries)
void TCustom3DGridSeries::DescribeClass(TClassBuilder<TCustom3DGridSeries>& c) {
    using T = TCustom3DGridSeries;
    c.Property("IrregularGrid", &T::IrregularGrid, &T::SetIrregularGrid).Default(false);
    c.Property("NumXValues", &T::NumXValues, &T::SetNumXValues).Default(10);
    c.Property("NumZValues", &T::NumZValues, &T::SetNumZValues).Default(10);
    c.Property("OnGetYValue", &T::OnGetYValue);
}

TCustom3DGridSeries::TCustom3DGridSeries(TComponent* AOwner) : TCustom3DPaletteSeries(AOwner) {
    // The index gets its size for the starting grid at once, so a cell can be looked up or set
    // before any point has been added.
    InitGridIndex(FNumXValues, FNumZValues);
}

void TCustom3DGridSeries::SetNumXValues(int Value) {
    if (FNumXValues == Value) return;
    FNumXValues = Value;
    // A grid of another size cannot use the old points, so they are dropped. The new count has to
    // be stored first, because Clear sizes the index by it.
    Clear();
    ReCreateValues();
}

void TCustom3DGridSeries::SetNumZValues(int Value) {
    if (FNumZValues == Value) return;
    FNumZValues = Value;
    Clear();
    ReCreateValues();
}

void TCustom3DGridSeries::InitGridIndex(int NX, int NZ) {
    // Whatever was remembered about the last filling no longer holds, so the next FillGridIndex
    // does its work again.
    FIndexValid = false;
    // Columns and rows count from 1, so one more of each is set aside and number 0 stays empty. A
    // 10 by 10 grid takes 11 * 11 = 121 cells, and column 3 of row 2 lies at 2 * 11 + 3 = 25. The
    // product is taken in 64 bits, as two large counts would overflow an int and slip past the
    // limit.
    const Int64 nx = std::max(0, NX) + Int64(1), nz = std::max(0, NZ) + Int64(1);
    if (nx * nz > MaxGridCells) {
        // Dimensions from a stream or a caller may be anything: index nothing
        // rather than exhaust memory.
        FIndexNX = FIndexNZ = 0;
        FGridIndex.clear();
        FConsecutiveRows.clear();
        return;
    }
    FIndexNX = static_cast<int>(nx);
    FIndexNZ = static_cast<int>(nz);
    FGridIndex.assign(static_cast<size_t>(nx * nz), -1);
    // An empty list means that the rows have not been examined yet. Any change to the index has to
    // empty it, or ConsecutiveGridRow would answer from old cells.
    FConsecutiveRows.clear();
}

// Gives each point the cell of its rounded X and Z, counted from the lowest ones. X values 5.2,
// 6.1 and 7 land in columns 1, 2 and 3. The limits are taken over all points, even when only those
// from StartIndex on are filed, so a column keeps its number. False means that the coordinates lie
// too far apart, and the caller then files by distinct values.
bool TCustom3DGridSeries::FillRegularIndex(int StartIndex) {
    const int n = Count();
    const double* xs = XValues()->Values();
    const double* zs = ZValues()->Values();
    double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        // Points without a finite X and Z have no place in the grid. They are left out here and
        // again when the cells are filled.
        if (!std::isfinite(xs[i]) || !std::isfinite(zs[i])) continue;
        if (!any) {
            minX = maxX = xs[i];
            minZ = maxZ = zs[i];
            any = true;
        } else {
            minX = std::min(minX, xs[i]);
            maxX = std::max(maxX, xs[i]);
            minZ = std::min(minZ, zs[i]);
            maxZ = std::max(maxZ, zs[i]);
        }
    }
    if (!any) {
        // With no usable point the grid is 0 by 0. That counts as done, since the irregular way
        // would find nothing either.
        InitGridIndex(0, 0);
        FNumXValues = FNumZValues = 0;
        return true;
    }
    // The spans stay doubles until they have passed the limit, since converting a huge one to int
    // would be undefined.
    const double spanX = std::nearbyint(maxX) - std::nearbyint(minX) + 1;
    const double spanZ = std::nearbyint(maxZ) - std::nearbyint(minZ) + 1;
    // Far-apart coordinates would make a huge, nearly empty index.
    if ((spanX + 1) * (spanZ + 1) > MaxGridCells) return false;
    // The test above counts cells just as InitGridIndex does, row and column 0 included. So
    // InitGridIndex cannot refuse the size here, and the writes below stay inside the index.
    const double xMin = std::nearbyint(minX), zMin = std::nearbyint(minZ);
    const int nx = static_cast<int>(spanX), nz = static_cast<int>(spanZ);
    InitGridIndex(nx, nz);
    for (int i = StartIndex; i < n; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(zs[i])) continue;
        const int x = static_cast<int>(RoundHalfEven(xs[i]) - xMin) + 1;
        const int z = static_cast<int>(RoundHalfEven(zs[i]) - zMin) + 1;
        // When several points round to the same cell, the one added last keeps it. The others stay
        // in the value lists but cannot be found through the grid.
        FGridIndex[static_cast<size_t>(z) * static_cast<size_t>(FIndexNX) + static_cast<size_t>(x)] = i;
    }
    FNumXValues = nx;
    FNumZValues = nz;
    return true;
}

// Gives each distinct X a column and each distinct Z a row, in rising order: X values 1, 2.5 and
// 10 become columns 1, 2 and 3. Only exactly equal values share a column. The sorted lists are
// kept, because clicks and recoloured cells are later found in them.
void TCustom3DGridSeries::FillIrregularIndex(int StartIndex) {
    const int n = Count();
    const double* xs = XValues()->Values();
    const double* zs = ZValues()->Values();
    FXList.clear();
    FZList.clear();
    FXList.reserve(static_cast<size_t>(n - StartIndex) + 1);
    FZList.reserve(static_cast<size_t>(n - StartIndex) + 1);
    // The lists begin at the lowest X and Z of all points, also when only
    // the points from StartIndex on are indexed.
    bool any = false;
    double minX = 0, minZ = 0;
    // The search for the lowest values runs only when some points are skipped; otherwise they are
    // in the lists anyway.
    for (int i = 0; i < n && StartIndex > 0; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(zs[i])) continue;
        minX = any ? std::min(minX, xs[i]) : xs[i];
        minZ = any ? std::min(minZ, zs[i]) : zs[i];
        any = true;
    }
    if (any) {
        FXList.push_back(minX);
        FZList.push_back(minZ);
    }
    for (int i = StartIndex; i < n; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(zs[i])) continue;
        FXList.push_back(xs[i]);
        FZList.push_back(zs[i]);
    }
    for (std::vector<double>* l : {&FXList, &FZList}) {
        // Sorting comes first because unique drops only equal neighbours, and the searches further
        // down need rising order.
        std::sort(l->begin(), l->end());
        l->erase(std::unique(l->begin(), l->end()), l->end());
    }
    const int nx = static_cast<int>(FXList.size()), nz = static_cast<int>(FZList.size());
    InitGridIndex(nx, nz);
    // InitGridIndex leaves a width of 0 when it refuses a size. Nothing may be written then, as
    // the index is empty.
    if (FIndexNX == 0) {
        // Too many distinct values both ways to index: no cell at all.
        FNumXValues = FNumZValues = 0;
        return;
    }
    // Points usually come row by row: the column or row of the previous
    // point is tried before a search.
    int col = 0, row = 0;
    for (int i = StartIndex; i < n; ++i) {
        const double x = xs[i], z = zs[i];
        if (!std::isfinite(x) || !std::isfinite(z)) continue;
        // For points added row by row the next one sits in the next column, so one comparison is
        // enough. Where a new row begins, the column falls back to the first by a search, while
        // the row moves on by one. The search finds the exact value, because the same finite
        // points filled the lists.
        if (FXList[static_cast<size_t>(col)] != x) {
            if (col + 1 < nx && FXList[static_cast<size_t>(col) + 1] == x)
                ++col;
            else
                col = static_cast<int>(std::lower_bound(FXList.begin(), FXList.end(), x) - FXList.begin());
        }
        if (FZList[static_cast<size_t>(row)] != z) {
            if (row + 1 < nz && FZList[static_cast<size_t>(row) + 1] == z)
                ++row;
            else
                row = static_cast<int>(std::lower_bound(FZList.begin(), FZList.end(), z) - FZList.begin());
        }
        FGridIndex[static_cast<size_t>(row + 1) * static_cast<size_t>(FIndexNX) + static_cast<size_t>(col + 1)] = i;
    }
    FNumXValues = nx;
    FNumZValues = nz;
}

void TCustom3DGridSeries::FillGridIndex(int StartIndex) {
    // The start is brought into range first, since the lists reserve room for Count() - StartIndex
    // points and that must not be negative.
    StartIndex = std::clamp(StartIndex, 0, Count());
    // Unchanged points give the same index: it is kept from the last time.
    const TIndexStamp stamp{Count(), StartIndex, XValues()->Changes(), ZValues()->Changes(), FIrregularGrid};
    if (FIndexValid && stamp == FIndexStamp) {
        // The grid sizes may have been overwritten since the last filling, as AddValues does
        // before it calls this, so the sizes that belong to the index are put back.
        FNumXValues = FIndexedNX;
        FNumZValues = FIndexedNZ;
        return;
    }
    // Whole-number spacing is tried first. Distinct values are used when the series asks for them
    // or when the regular index would be too large.
    if (FIrregularGrid || !FillRegularIndex(StartIndex)) FillIrregularIndex(StartIndex);
    FIndexStamp = stamp;
    // This has to come after the filling, since InitGridIndex clears the flag each time it runs.
    FIndexValid = true;
    FIndexedNX = FNumXValues;
    FIndexedNZ = FNumZValues;
}

// Looks up the four corners of a cell, going round it: the given one, its neighbour in X, the one
// opposite, and its neighbour in Z. CornerDX and CornerDZ, each 1 or -1, say to which side the
// cell lies and must be set beforehand. On false only some of CornerIndex has been written, and it
// must not be used.
bool TCustom3DGridSeries::ExistFourGridIndex(int X, int Z) {
    CornerIndex[0] = GridIndex(X, Z);
    if (CornerIndex[0] < 0) return false;
    CornerIndex[1] = GridIndex(X + CornerDX, Z);
    if (CornerIndex[1] < 0) return false;
    CornerIndex[2] = GridIndex(X + CornerDX, Z + CornerDZ);
    if (CornerIndex[2] < 0) return false;
    CornerIndex[3] = GridIndex(X, Z + CornerDZ);
    return CornerIndex[3] >= 0;
}

double TCustom3DGridSeries::GetValue(int X, int Z) {
    const int i = GridIndex(X, Z);
    // Reading an empty cell is an error, while SetValue adds a point there.
    if (i < 0 || i >= Count()) throw Exception(Format("No value found at XZ: %d %d", X, Z));
    return YValues()->GetValue(i);
}

void TCustom3DGridSeries::SetValue(int X, int Z, double Value) {
    const int i = GridIndex(X, Z);
    if (i >= 0 && i < Count()) {
        YValues()->SetValue(i, Value);
        Repaint();
        return;
    }
    const int added = AddXYZ(X, Value, Z);
    // A position beyond the grid indexed so far widens the index, so that
    // the point is found there (and set, not added again, the next time).
    if (X >= 1 && Z >= 1 && (X >= FIndexNX || Z >= FIndexNZ) &&
        (Int64(std::max(X + 1, FIndexNX)) * std::max(Z + 1, FIndexNZ) <= MaxGridCells)) {
        // The point lies outside the index, which grows to hold it. An index of 11 by 11 and a
        // point at X 15, Z 3 give 16 by 11. The old cells are copied one by one, as a cell's
        // position depends on the row length. The condition above keeps the new size within the
        // limit.
        const int nx = std::max(X + 1, FIndexNX), nz = std::max(Z + 1, FIndexNZ);
        std::vector<int> grown(static_cast<size_t>(nx) * static_cast<size_t>(nz), -1);
        for (int z = 0; z < FIndexNZ; ++z)
            for (int x = 0; x < FIndexNX; ++x)
                grown[static_cast<size_t>(z) * static_cast<size_t>(nx) + static_cast<size_t>(x)] =
                    FGridIndex[static_cast<size_t>(z) * static_cast<size_t>(FIndexNX) + static_cast<size_t>(x)];
        FGridIndex = std::move(grown);
        FIndexNX = nx;
        FIndexNZ = nz;
    }
    if (X >= 0 && Z >= 0 && X < FIndexNX && Z < FIndexNZ) {
        // The new point can be found at once, without filling the index again. As the number of
        // points has changed, the next FillGridIndex sees another stamp and files everything
        // afresh.
        FGridIndex[static_cast<size_t>(Z) * static_cast<size_t>(FIndexNX) + static_cast<size_t>(X)] = added;
        FConsecutiveRows.clear();
    }
}

bool TCustom3DGridSeries::CanCreateValues() const {
    // Values are made only when a handler supplies them, in the designer, or while samples are
    // wanted. Otherwise CreateValues returns without touching the points.
    return static_cast<bool>(OnGetYValue) || ComponentState().Contains(csDesigning) || FSampling;
}

double TCustom3DGridSeries::GetXZValue(int X, int Z) {
    if (OnGetYValue) {
        // The value starts at 0, which is what a handler that sets nothing leaves behind.
        double result = 0;
        OnGetYValue(this, X, Z, result);
        return result;
    }
    if (!ComponentState().Contains(csDesigning) && !FSampling) return 0;
    // Dividing by a share of the grid size makes the sample shape the same at any size: the angle
    // for X reaches 5 radians in the last column, whether there are 5 columns or 500.
    const double cx = std::cos(X / (0.2 * FNumXValues));
    const double cz = std::cos(Z / (0.2 * FNumZValues));
    return 0.5 * cx * cx + cz * cz - std::cos(Z / (0.5 * FNumZValues));
}

void TCustom3DGridSeries::CreateValues(int NX, int NZ) {
    if (!CanCreateValues()) return;
    FNumXValues = NX;
    FNumZValues = NZ;
    // PlotDefaultCapacity is shared by the whole program. It is set to the coming number of
    // points, 32 for a grid of 8 by 4, and the small struct puts the old value back however the
    // method is left.
    const int oldCapacity = PlotDefaultCapacity;
    struct Restore {
        int value;
        ~Restore() { PlotDefaultCapacity = value; }
    } restore{oldCapacity};
    PlotDefaultCapacity = static_cast<int>(std::clamp<Int64>(Int64(NX) * NZ, 1, MaxGridCells));
    // The grid sizes are already stored at this point, so Clear prepares an index for the new grid
    // and not for the old one.
    Clear();
    BeginUpdate();
    try {
        // Points go in row by row, with X running fastest: the point at column x of row z gets
        // index (z - 1) * NX + x - 1. ConsecutiveGridRow looks for such rows, which can be
        // coloured straight from the value list.
        for (int z = 1; z <= NZ; ++z)
            for (int x = 1; x <= NX; ++x) AddXYZ(x, GetXZValue(x, z), z);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // The palette spreads over the lowest and highest value, so it can only be built once the
    // points are in.
    CreateDefaultPalette(PaletteSteps());
}

void TCustom3DGridSeries::AddSampleValues(int NumValues, bool) {
    if (NumValues <= 0) return;
    const bool old = FSampling;
    // The number given is the length of one side, so 10 makes 100 points. The flag lets
    // CreateValues run outside the designer and gets its former value back, also after an
    // exception.
    FSampling = true;
    try {
        CreateValues(NumValues, NumValues);
    } catch (...) {
        FSampling = old;
        throw;
    }
    FSampling = old;
}

void TCustom3DGridSeries::Clear() {
    TCustom3DPaletteSeries::Clear();
    XValues()->Order = loNone;
    // The index held the numbers of points that are gone. It is set back to empty cells at the
    // current grid size.
    InitGridIndex(FNumXValues, FNumZValues);
}

void TCustom3DGridSeries::AddValues(TChartSeries* Source) {
    if (auto* g = dynamic_cast<TCustom3DGridSeries*>(Source)) {
        FNumXValues = g->FNumXValues;
        FNumZValues = g->FNumZValues;
    }
    TCustom3DPaletteSeries::AddValues(Source);
    // The sizes copied above are a starting point; filling the index sets them from the points
    // that actually arrived.
    FillGridIndex();
    Repaint();
}

void TCustom3DGridSeries::DoBeforeDrawChart() {
    TCustom3DPaletteSeries::DoBeforeDrawChart();
    // Drawing and clicks find points only through the index. Without points it is left alone, as
    // filling it would set the chosen grid size to 0 by 0.
    if (Count() > 0) FillGridIndex();
}

bool TCustom3DGridSeries::IsValidSeriesSource(TChartSeries* Value) {
    // A source needs the grid sizes that AddValues reads, so other 3D series are refused.
    return dynamic_cast<TCustom3DGridSeries*>(Value) != nullptr && TCustom3DPaletteSeries::IsValidSeriesSource(Value);
}

void TCustom3DGridSeries::Assign(TPersistent* Source) {
    if (auto* g = dynamic_cast<TCustom3DGridSeries*>(Source)) {
        FNumXValues = g->FNumXValues;
        FNumZValues = g->FNumZValues;
        FIrregularGrid = g->FIrregularGrid;
    }
    TCustom3DPaletteSeries::Assign(Source);
}

// ---------------------------------------------------------------------------
// TSurfaceSeries

KW_IMPLEMENT_CLASS(TSurfaceSeries)
void TSurfaceSeries::DescribeClass(TClassBuilder<TSurfaceSeries>& c) {
    using T = TSurfaceSeries;
    c.Property("Brush", &TCustomChartElement::Brush, &TCustomChartElement::SetBrush);
    c.Property("DotFrame", &T::DotFrame, &T::SetDotFrame).Default(false);
    c.Property("FastBrush", &T::FastBrush, &T::SetFastBrush).Default(false);
    c.Property("Pen", &TCustomChartElement::Pen, &TCustomChartElement::SetPen);
    c.Property("SideBrush", &T::SideBrush, &T::SetSideBrush);
    c.Property("SideLines", &T::SideLines, &T::SetSideLines);
    c.Property("SmoothPalette", &T::SmoothPalette, &T::SetSmoothPalette).Default(false);
    c.Property("Transparency", &T::Transparency, &T::SetTransparency).Default(0);
    c.Property("WireFrame", &T::WireFrame, &T::SetWireFrame).Default(false);
}

TSurfaceSeries::TSurfaceSeries(TComponent* AOwner) : TCustom3DGridSeries(AOwner) {
    const TNotifyEvent changed(this, &TCustomChartElement::CanvasChanged);
    FSideBrush = new TChartBrush(changed);
    // With a clear brush and hidden lines the sides are not drawn at all, since DrawAllValues
    // tests both before it calls DrawSides.
    FSideBrush->SetStyle(bsClear);
    FSideBrush->KeepStartingValues();
    FSideLines = new TChartHiddenPen(changed);
    FWaterLines = CreateChartPen();
}

TSurfaceSeries::~TSurfaceSeries() {
    delete FWaterLines;
    delete FSideLines;
    delete FSideBrush;
}

// A frame shows the pen; a series being read keeps the pen it was written
// with (read before the frame).
void TSurfaceSeries::SetWireFrame(bool Value) {
    if (Value) {
        if (!IsLoading()) Pen()->SetVisible(true);
        // The two kinds of frame exclude each other, so switching one on takes the other back.
        FDotFrame = false;
    }
    SetBooleanProperty(FWireFrame, Value);
}

void TSurfaceSeries::SetDotFrame(bool Value) {
    if (Value) {
        if (!IsLoading()) Pen()->SetVisible(true);
        FWireFrame = false;
    }
    SetBooleanProperty(FDotFrame, Value);
}

void TSurfaceSeries::SetFastBrush(bool Value) {
    // Only where the platform can set the colour of the stock DC brush.
    if (!PlotSetDCBrushColor) return;
    SetBooleanProperty(FFastBrush, Value);
}

bool TSurfaceSeries::CellsUseOneColor() const {
    // With one colour the brush is set once for the whole drawing and not per cell. A brush with
    // an image counts as this case as well, so that its picture is not disturbed by a colour for
    // each cell.
    return (!UseColorRange() && !UsePalette()) || Brush()->HasImage();
}

// Sets the order of the cells from far to near, so that near ones cover far ones, and the side on
// which each cell has its other corners. The stop values are not reached. With 10 rows seen from
// the front, rows 10 down to 2 are walked and each cell reaches back to row z - 1, which makes 9
// cells. A waterfall walks all 10 rows, as each row is a curtain of its own.
void TSurfaceSeries::CellsOrientation(TCellsOrientation& O) {
    const int w = FWaterFall ? 0 : 1;
    if (BackFaced()) {
        CornerDZ = 1;
        O.ZFrom = 1;
        O.ZStop = FNumZValues - w + 1;
        O.ZStep = 1;
    } else {
        CornerDZ = -1;
        O.ZFrom = FNumZValues;
        O.ZStop = w;
        O.ZStep = -1;
    }
    // The columns follow the same pattern: upwards from 2 with the other corner at x - 1, or
    // downwards from the last but one with the other corner at x + 1. Either way each pair of
    // neighbouring columns comes up once.
    if (DrawValuesForward()) {
        CornerDX = -1;
        O.XFrom = 2;
        O.XStop = FNumXValues + 1;
        O.XStep = 1;
    } else {
        CornerDX = 1;
        O.XFrom = FNumXValues - 1;
        O.XStop = 0;
        O.XStep = -1;
    }
}

std::vector<int> TSurfaceSeries::ColumnOrder(const TCellsOrientation& O) {
    std::vector<int> cols;
    if (O.XStep == 0) return cols;
    for (int x = O.XFrom; O.XStep > 0 ? x < O.XStop : x > O.XStop; x += O.XStep) cols.push_back(x);
    TCanvas3D* canvas = Canvas3D();
    TView3DOptions* view = FParentChart ? FParentChart->View3DOptions() : nullptr;
    const bool middleOut = canvas && !canvas->GetSupportsFullRotation() && view && view->Perspective() > 0 &&
                           (view->Rotation() % 360 == 0 || view->Rotation() % 360 == 180);
    if (!middleOut) return cols;
    // With perspective and a straight view both ends lie nearer the eye
    // than the middle: draw from the two ends towards the middle.
    std::vector<int> order;
    order.reserve(cols.size());
    size_t a = 0, b = cols.size();
    // Columns 1 to 5 come out as 1, 5, 2, 4, 3. The test before the second push keeps the middle
    // column of an odd count from being added twice.
    while (a < b) {
        order.push_back(cols[a++]);
        if (a < b) order.push_back(cols[--b]);
    }
    return order;
}

// Keeps the axes and the raw value arrays for the many calls of CalcPointPos. It has to run before
// each drawing and each click test, since adding points may move the arrays.
void TSurfaceSeries::PrepareCalcPos() {
    FHoriz = GetHorizAxis();
    FVert = GetVertAxis();
    FXs = XValues()->Values();
    FYs = YValues()->Values();
}

TPoint TSurfaceSeries::CalcPointPos(int Index) const {
    return TPoint(FHoriz ? FHoriz->CalcXPosValue(FXs[Index]) : 0, FVert ? FVert->CalcYPosValue(FYs[Index]) : 0);
}

bool TSurfaceSeries::FourGridIndex(int X, int Z) {
    if (!ExistFourGridIndex(X, Z)) return false;
    // FCorner follows the order of CornerIndex, and the drawing relies on corners 0 and 1 lying in
    // one row and 2 and 3 in the other.
    for (int k = 0; k < 4; ++k) FCorner[k] = CalcPointPos(CornerIndex[k]);
    return true;
}

void TSurfaceSeries::PointsTo2D(int Z0, int Z1, TPoint (&P)[4]) {
    TCanvas3D* canvas = Canvas3D();
    for (int k = 0; k < 4; ++k) P[k] = canvas->Calculate3DPosition(FCorner[k], k < 2 ? Z0 : Z1);
}

// Supplies a canvas that draws the surface itself with the two points at columns X - 1 and X of a
// row. The colours are filled in only when cells have their own; false tells that one of the
// points is missing.
bool TSurfaceSeries::FastCalcPoints(int X, int Z, TPoint3D& P0, TPoint3D& P1, TColor& C0, TColor& C1) {
    const int a = GridIndex(X - 1, Z), b = GridIndex(X, Z);
    if (a < 0 || b < 0) return false;
    const TPoint pa = CalcPointPos(a), pb = CalcPointPos(b);
    P0 = TPoint3D{pa.x, pa.y, CalcZPos(a)};
    P1 = TPoint3D{pb.x, pb.y, CalcZPos(b)};
    if (!FOneColor) {
        C0 = GetValueColor(a);
        C1 = GetValueColor(b);
    }
    return true;
}

void TSurfaceSeries::DrawCell(int X, int Z) {
    TCanvas3D* canvas = Canvas3D();
    int colorCorner;
    if (!FWaterFall) {
        if (!FourGridIndex(X, Z)) return;
        // The corner with the lower X and the higher Z.
        colorCorner = CornerDX < 0 ? (CornerDZ > 0 ? 2 : 1) : (CornerDZ > 0 ? 3 : 0);
    } else {
        // A waterfall piece has two points only. They are repeated as corners 3 and 2, so the code
        // below that reads four corners works unchanged, and the mean of the four values is the
        // mean of the two.
        CornerIndex[0] = GridIndex(X, Z);
        CornerIndex[1] = GridIndex(X + CornerDX, Z);
        if (CornerIndex[0] < 0 || CornerIndex[1] < 0) return;
        CornerIndex[3] = CornerIndex[0];
        CornerIndex[2] = CornerIndex[1];
        FCorner[0] = FCorner[3] = CalcPointPos(CornerIndex[0]);
        FCorner[1] = FCorner[2] = CalcPointPos(CornerIndex[1]);
        colorCorner = CornerDX < 0 ? 1 : 0;
    }
    TColor color = GetValueColor(CornerIndex[colorCorner]);
    // A point without a colour leaves a gap in the surface: nothing is drawn for the cell, not
    // even its outline.
    if (color == clNone) return;
    const int z0 = CalcZPos(CornerIndex[0]);
    if (!FOneColor) {
        if (FSmoothPalette)
            color = GetValueColorValue(
                (FYs[CornerIndex[0]] + FYs[CornerIndex[1]] + FYs[CornerIndex[2]] + FYs[CornerIndex[3]]) / 4);
        // The cell colour goes to whatever paints the cell: the pen in a wire frame, the device's
        // own brush in the fast way, and otherwise the canvas brush, unless that is clear.
        if (FWireFrame)
            canvas->Pen()->SetColor(color);
        else if (FUseFastBrush)
            PlotSetDCBrushColor(FDC, static_cast<COLORREF>(ColorToRGB(color)));
        else if (canvas->Brush()->Style() != bsClear)
            canvas->Brush()->SetColor(color);
    }
    if (FDotFrame) {
        const int z2 = FWaterFall ? z0 : CalcZPos(CornerIndex[2]);
        const int dots = FWaterFall ? 2 : 4;
        // Each corner is shown as one pixel in its own colour, the first two at the depth of the
        // cell's own row and the others at the depth of the row beside it. A waterfall has no
        // second row, so two dots are enough.
        for (int k = 0; k < dots; ++k)
            canvas->SetPixel3D(FCorner[k].x, FCorner[k].y, k < 2 ? z0 : z2, GetValueColor(CornerIndex[k]));
        return;
    }
    const bool fullRotation = canvas->GetSupportsFullRotation();
    if (!FWaterFall) {
        const int z1 = CalcZPos(CornerIndex[2]);
        if (FTransparency == 0 || !FBlend) {
            canvas->PlaneFour3D(TFourPoints{FCorner[0], FCorner[1], FCorner[2], FCorner[3]}, z0, z1);
        } else {
            // Blending needs the place on the screen, so the corners are projected first. The
            // blend has to learn the surrounding rectangle before the polygon is painted, as it
            // mixes the new pixels with those that were there.
            TPoint p[4];
            PointsTo2D(z0, z1, p);
            if (!fullRotation) FBlend->SetRectangle(RectFromPolygon(p, 4));
            canvas->Polygon(TPointArray(p, p + 4));
            FBlend->DoBlend(FTransparency);
        }
        return;
    }
    // Each piece of the curtain hangs from two neighbouring points down to the foot of the
    // vertical axis, both at the depth of their row.
    const int bottom = FVert ? FVert->EndPos() : 0;
    if (!FWireFrame) {
        // The curtain is filled without a pen, or its upright edges would show at every point. The
        // style comes back before the line along the top is drawn.
        const TPenStyle oldStyle = canvas->Pen()->Style();
        canvas->Pen()->SetStyle(psClear);
        const TPoint b0(FCorner[0].x, bottom), b1(FCorner[1].x, bottom);
        if (FTransparency == 0 || !FBlend) {
            canvas->PlaneWithZ(FCorner[0], FCorner[1], b1, b0, z0);
        } else {
            const TPoint p[4] = {canvas->Calculate3DPosition(FCorner[0], z0), canvas->Calculate3DPosition(FCorner[1], z0),
                                 canvas->Calculate3DPosition(b1, z0), canvas->Calculate3DPosition(b0, z0)};
            if (!fullRotation) FBlend->SetRectangle(RectFromPolygon(p, 4));
            canvas->Polygon(TPointArray(p, p + 4));
            FBlend->DoBlend(FTransparency);
        }
        canvas->Pen()->SetStyle(oldStyle);
    }
    canvas->LineWithZ(FCorner[0].x, FCorner[0].y, FCorner[1].x, FCorner[1].y, z0);
    if (FWaterLines->Visible()) {
        // The cell pen is set up once for the whole drawing, so the change to the pen of the
        // upright lines has to be undone. Otherwise every later cell would be drawn with it.
        const TColor penColor = canvas->Pen()->Color();
        const TPenStyle penStyle = canvas->Pen()->Style();
        const int penWidth = canvas->Pen()->Width();
        canvas->AssignVisiblePen(FWaterLines);
        canvas->VertLine3D(FCorner[0].x, FCorner[0].y, bottom, z0);
        canvas->VertLine3D(FCorner[1].x, FCorner[1].y, bottom, z0);
        canvas->Pen()->SetColor(penColor);
        canvas->Pen()->SetStyle(penStyle);
        canvas->Pen()->SetWidth(penWidth);
    }
}

void TSurfaceSeries::DrawSidePair(int IndexA, int IndexB, int FloorY) {
    // A missing point leaves its piece of the side out. Elsewhere the piece is a four-sided shape
    // from the two points down to the floor, each end at its own depth.
    if (IndexA < 0 || IndexB < 0) return;
    TCanvas3D* canvas = Canvas3D();
    const TPoint a = CalcPointPos(IndexA), b = CalcPointPos(IndexB);
    const int za = CalcZPos(IndexA), zb = CalcZPos(IndexB);
    const TPoint p[4] = {canvas->Calculate3DPosition(a, za), canvas->Calculate3DPosition(b, zb),
                         canvas->Calculate3DPosition(b.x, FloorY, zb), canvas->Calculate3DPosition(a.x, FloorY, za)};
    canvas->Polygon(TPointArray(p, p + 4));
}

// Draws the walls that close the surface down to the floor. DrawAllValues calls it before the
// cells and again after them, and each of the left, right and front sides is drawn in exactly one
// of the two passes, the one its flag equals. So sides that lie behind are covered by the cells,
// and those in front cover them.
void TSurfaceSeries::DrawSides(bool SecondPass) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas || !FVert) return;
    auto* chart = dynamic_cast<TCustomChart*>(FParentChart);
    canvas->AssignBrush(FSideBrush, FSideBrush->Color());
    canvas->AssignVisiblePen(FSideLines);
    // The floor is at the value found lowest on the screen, which is the highest value when the
    // vertical axis is inverted.
    const int floorY =
        FVert->CalcYPosValue(FVert->Inverted() ? YValues()->GetMaxValue() : YValues()->GetMinValue());
    const bool hInverted = FHoriz && FHoriz->Inverted();
    auto sideAt = [&](int column) {
        for (int z = FNumZValues; z >= 2; --z) DrawSidePair(GridIndex(column, z), GridIndex(column, z - 1), floorY);
    };
    const bool leftFirst = chart && chart->DrawLeftWallFirst();
    // On an inverted horizontal axis the first column lies on the right, so the two outer columns
    // change places.
    if (leftFirst == SecondPass) sideAt(hInverted ? FNumXValues : 1);
    const bool rightAfter = chart && chart->DrawRightWallAfter();
    if (rightAfter == SecondPass) sideAt(hInverted ? 1 : FNumXValues);
    bool frontSecond = false;
    if (FParentChart) {
        const TRect& r = FParentChart->ChartRect;
        const int wall = chart ? chart->BottomWall()->Size() : 0;
        // The front rectangle, projected with the height of the bottom wall added, decides through
        // PlotCull whether the front side belongs to the first or the second pass.
        frontSecond = PlotCull(canvas->Calculate3DPosition(r.Right, r.Top, 0),
                               canvas->Calculate3DPosition(r.Right, r.Bottom + wall, 0),
                               canvas->Calculate3DPosition(r.Left, r.Bottom + wall, 0));
    }
    if (frontSecond != SecondPass) return;
    TChartAxis* depth = DepthAxisOf();
    // The row at the front is the first one, or the last when the depth axis is inverted.
    const int row = depth && depth->Inverted() ? FNumZValues : 1;
    for (int x = 2; x <= FNumXValues; ++x) DrawSidePair(GridIndex(x, row), GridIndex(x - 1, row), floorY);
    const int last = GridIndex(FNumXValues, row);
    if (last >= 0 && last < Count()) {
        // The closing edge of the front side, solid whatever the side style.
        const TPenStyle old = FSideLines->Style();
        FSideLines->SetStyle(psSolid);
        canvas->AssignVisiblePen(FSideLines);
        FSideLines->SetStyle(old);
        const TPoint p = CalcPointPos(last);
        canvas->VertLine3D(p.x, p.y, floorY, CalcZPos(last));
    }
}

void TSurfaceSeries::DrawAllValues() {
    TCanvas3D* canvas = Canvas3D();
    if (Count() == 0 || !canvas) return;
    // Sets pen and brush for the cells. It is kept apart because drawing the sides puts other
    // tools on the canvas, after which the cells need theirs again.
    auto setCellTools = [&] {
        if (Pen()->Visible() || FWireFrame || FDotFrame)
            canvas->AssignVisiblePenColor(Pen(), Pen()->Color());
        else
            canvas->Pen()->SetStyle(psClear);
        if (FWireFrame || FDotFrame)
            canvas->Brush()->SetStyle(bsClear);
        else
            canvas->AssignBrush(Brush(), GetSeriesColor());
    };
    setCellTools();
    canvas->SetBackMode(cbmTransparent);
    FOneColor = CellsUseOneColor();
    PrepareCalcPos();
    const bool sides = FSideBrush->Style() != bsClear || FSideLines->Visible();
    TCellsOrientation o;
    CellsOrientation(o);
    if (canvas->GetSupportsFullRotation()) {
        // A canvas that can turn freely gets the whole grid in one call and asks for the points
        // through FastCalcPoints. No order of cells is needed, the transparency covers the whole
        // surface at once, and the sides follow in a single pass.
        TPlotBlend* blend = FTransparency > 0 ? canvas->BeginBlending(TRect(), FTransparency) : nullptr;
        const TPlotCanvasSurfaceStyle style =
            (FWireFrame || Brush()->Style() == bsClear) ? tcsWire : (FDotFrame ? tcsDot : tcsSolid);
        canvas->Surface3D(style, FOneColor, FNumXValues, FNumZValues,
                          [this](int x, int z, TPoint3D& p0, TPoint3D& p1, TColor& c0, TColor& c1) {
                              return FastCalcPoints(x, z, p0, p1, c0, c1);
                          });
        if (blend) canvas->EndBlending(blend);
        if (sides) DrawSides(true);
        return;
    }
    if (sides) {
        DrawSides(false);
        setCellTools();
    }
    if (FTransparency > 0) FBlend = canvas->BeginBlending(TRect(), FTransparency);
    // The fast way changes the colour of one stock brush on the device and spares the canvas a new
    // brush for each cell. That works for solid brushes only, and without a device handle the
    // normal way is taken.
    FUseFastBrush = FFastBrush && !FWireFrame && Brush()->Style() == bsSolid && PlotSetDCBrushColor;
    if (FUseFastBrush) {
        FDC = canvas->GetHandle();
        if (FDC) SelectObject(FDC, GetStockObject(DC_BRUSH));
        else FUseFastBrush = false;
    }
    try {
        // Far cells come first, as laid down by CellsOrientation, which has also set the corner
        // directions that DrawCell uses. ColumnOrder may rearrange the columns for a straight view
        // with perspective.
        for (int x : ColumnOrder(o))
            for (int z = o.ZFrom; o.ZStep > 0 ? z < o.ZStop : z > o.ZStop; z += o.ZStep) DrawCell(x, z);
    } catch (...) {
        // The blend is held in a member, so it is released and set to null on an exception too.
        // Otherwise the next drawing without transparency would still find the old pointer.
        delete FBlend;
        FBlend = nullptr;
        FUseFastBrush = false;
        throw;
    }
    delete FBlend;
    FBlend = nullptr;
    if (FUseFastBrush) {
        // Give the canvas its own brush back.
        canvas->Brush()->SetColor(canvas->Brush()->Color() == clBlack ? clWhite : clBlack);
        canvas->AssignBrush(Brush(), GetSeriesColor());
        FUseFastBrush = false;
    }
    if (sides) DrawSides(true);
}

int TSurfaceSeries::Clicked(int X, int Y) {
    TCanvas3D* canvas = Canvas3D();
    if (Count() == 0 || !canvas) return -1;
    // A click may come after the points have changed, so positions are prepared afresh and not
    // taken from the last drawing.
    PrepareCalcPos();
    TCellsOrientation o;
    CellsOrientation(o);
    // The cells in the reverse of the drawing order, so that the cell drawn
    // last where the click falls, the one seen there, wins: nearest rows
    // first, and the columns drawn last first, as cells of neighbouring
    // columns overlap in a view from above as well as those of one column.
    const TPoint click(X, Y);
    std::vector<int> columns = ColumnOrder(o);
    std::reverse(columns.begin(), columns.end());
    if (FWaterFall) {
        // A water fall draws no cells between its rows but a curtain per row,
        // each piece from two neighbouring points down to the foot of the
        // vertical axis at the row's depth: the piece the click falls on names
        // the point at its first corner, the nearest rows tested first.
        const int bottom = FVert ? FVert->EndPos() : 0;
        // The rows are walked backwards from the last one drawn: with rows 10 down to 1 drawn and
        // a stop of 0, the test starts at 0 + 1 = 1 and goes up to 10.
        for (int x : columns)
            for (int z = o.ZStop - o.ZStep; o.ZStep > 0 ? z >= o.ZFrom : z <= o.ZFrom; z -= o.ZStep) {
                const int a = GridIndex(x, z), b = GridIndex(x + CornerDX, z);
                if (a < 0 || b < 0) continue;
                const TPoint pa = CalcPointPos(a), pb = CalcPointPos(b);
                const int z0 = CalcZPos(a);
                const TPoint p[4] = {canvas->Calculate3DPosition(pa, z0), canvas->Calculate3DPosition(pb, z0),
                                     canvas->Calculate3DPosition(pb.x, bottom, z0),
                                     canvas->Calculate3DPosition(pa.x, bottom, z0)};
                if (PointInPolygon(click, p, 4)) return a;
            }
        return TCustom3DGridSeries::Clicked(X, Y);
    }
    // The same cells are now named from their near row. Where the drawing went from row 10 to 2
    // and reached back to z - 1, this goes from row 1 to 9 and reaches to z + 1. A hit therefore
    // returns the corner in the near row.
    CornerDZ = -CornerDZ;
    const int step = -o.ZStep;
    for (int x : columns)
        for (int z = o.ZStop; step > 0 ? z < o.ZFrom : z > o.ZFrom; z += step) {
            if (!ExistFourGridIndex(x, z)) continue;
            TPoint p[4];
            for (int k = 0; k < 4; ++k) p[k] = canvas->Calculate3DPosition(CalcPointPos(CornerIndex[k]), CalcZPos(CornerIndex[k]));
            if (PointInPolygon(click, p, 4)) return CornerIndex[0];
        }
    return TCustom3DGridSeries::Clicked(X, Y) ;
}

void TSurfaceSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DGridSeries::PrepareForGallery(IsEnabled);
    // CreateValues does nothing outside the designer unless samples are allowed, so the flag is
    // set before the call.
    FSampling = true;
    CreateValues(10, 10);
}

void TSurfaceSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustom3DGridSeries::CreateSubGallery(AddSubChart);
    if (!AddSubChart) return;
    // The order of these names fixes the numbers 2 to 5 that SetSubGallery answers to, after the
    // two entries of the classes below.
    for (const AnsiString* name : {&PlotMsg_WireFrame, &PlotMsg_DotFrame, &PlotMsg_Sides, &PlotMsg_NoBorder})
        AddSubChart(*name);
}

void TSurfaceSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TSurfaceSeries*>(Series);
    if (!s) return;
    switch (Index) {
    case 2: s->SetWireFrame(true); return;
    case 3: s->SetDotFrame(true); return;
    case 4: s->SideBrush()->SetStyle(bsSolid); return;
    case 5: s->Pen()->SetVisible(false); return;
    default: TCustom3DGridSeries::SetSubGallery(Series, Index);
    }
}

void TSurfaceSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSurfaceSeries*>(Source)) {
        FDotFrame = s->FDotFrame;
        FSideBrush->Assign(s->FSideBrush);
        FSideLines->Assign(s->FSideLines);
        FSmoothPalette = s->FSmoothPalette;
        FTransparency = s->FTransparency;
        FWaterLines->Assign(s->FWaterLines);
        FWireFrame = s->FWireFrame;
        // A waterfall copied into a plain surface becomes a plain surface. TWaterFallSeries sets
        // the flag again in its own Assign.
        FWaterFall = false;
    }
    TCustom3DGridSeries::Assign(Source);
}

// ---------------------------------------------------------------------------
// TWaterFallSeries

KW_IMPLEMENT_CLASS(TWaterFallSeries)
void TWaterFallSeries::DescribeClass(TClassBuilder<TWaterFallSeries>& c) {
    c.Property("WaterFall", &TSurfaceSeries::WaterFall, &TSurfaceSeries::SetWaterFall).Default(true);
    c.Property("WaterLines", &TSurfaceSeries::WaterLines, &TSurfaceSeries::SetWaterLines);
}

TWaterFallSeries::TWaterFallSeries(TComponent* AOwner) : TSurfaceSeries(AOwner) { FWaterFall = true; }

void TWaterFallSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TSurfaceSeries::CreateSubGallery(AddSubChart);
    if (AddSubChart) AddSubChart(PlotMsg_NoLines);
}

void TWaterFallSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TSurfaceSeries*>(Series);
    // The surface has used numbers up to 5, so the variant without lines is 6.
    if (s && Index == 6)
        s->WaterLines()->SetVisible(false);
    else
        TSurfaceSeries::SetSubGallery(Series, Index);
}

void TWaterFallSeries::GalleryChanged3D(bool Is3D) {
    TSurfaceSeries::GalleryChanged3D(Is3D);
    // The inherited version turns the 3D view on in any case. A waterfall can also be shown flat,
    // so the view is set again to what was asked for.
    if (FParentChart) FParentChart->SetView3D(Is3D);
}

void TWaterFallSeries::Assign(TPersistent* Source) {
    TSurfaceSeries::Assign(Source);
    // The surface's Assign has just switched the flag off, so it must be set after that call.
    FWaterFall = true;
}

// ---------------------------------------------------------------------------
// Contour levels

namespace {

// Measured in the units of the X and Z values and not in pixels. Ends no farther apart than this
// count as the same point.
constexpr double kJoinTolerance = 0.001;

// A polyline that grows at both ends: the points are reverse(front) + back.
struct TJoinLine {
    // The front half is stored backwards, so both ends grow by adding to the end of a vector and
    // nothing has to be shifted. A line a, b, c, d may be held as front {b, a} and back {c, d}.
    std::vector<TLevelPoint> front, back;
    // A line merged into another is only marked dead and keeps its place, so the numbers of the
    // other lines stay valid.
    bool alive = true;
    size_t size() const { return front.size() + back.size(); }
    // The first point is the last one in the front half or, when that is empty, the first of the
    // back half. Both ends need a line with at least one point.
    const TLevelPoint& first() const { return front.empty() ? back.front() : front.back(); }
    const TLevelPoint& last() const { return back.empty() ? front.front() : back.back(); }
    void pushFront(const TLevelPoint& p) { front.push_back(p); }
    void pushBack(const TLevelPoint& p) { back.push_back(p); }
    // Swapping the halves reverses the line without moving a point, because the front half is read
    // backwards.
    void reverse() { std::swap(front, back); }
    void popFront() {
        // When the half to shorten is empty, the other half is turned over into it first. That
        // takes time in proportion to the line but leaves its order unchanged. The line must not
        // be empty.
        if (front.empty()) {
            front.assign(back.rbegin(), back.rend());
            back.clear();
        }
        front.pop_back();
    }
    void popBack() {
        if (back.empty()) {
            back.assign(front.rbegin(), front.rend());
            front.clear();
        }
        back.pop_back();
    }
    template <class F>
    void forEach(F f) const {
        for (size_t i = front.size(); i-- > 0;) f(front[i]);
        for (const TLevelPoint& p : back) f(p);
    }
    template <class F>
    void forEachReverse(F f) const {
        for (size_t i = back.size(); i-- > 0;) f(back[i]);
        for (const TLevelPoint& p : front) f(p);
    }
};

// Joins the segments of one level into polylines. Which polyline a segment
// extends and which one is merged follows the polylines' creation order; an
// index of the polylines' end points keeps the search short.
class TLevelJoiner {
public:
    void Load(const TLevelSegments& Segments) {
        for (const TLevelSegment& seg : Segments) {
            // Empty polylines are skipped, as every line filed here must have two ends to compare.
            if (seg.empty()) continue;
            TJoinLine l;
            l.back = seg;
            FLines.push_back(std::move(l));
            Note(static_cast<int>(FLines.size()) - 1);
            ++FAlive;
        }
    }

    void Add(const TLevelPoint& A, const TLevelPoint& B) {
        int chosen = -1, decide = -1;
        if (FAlive > 0) {
            // The first polyline in creation order that an end of the
            // segment touches.
            FNearA.clear();
            FNearB.clear();
            Near(A, FNearA);
            Near(B, FNearB);
            auto consider = [&](int id) {
                // The lists of near lines have no order and may repeat a number, so a line is
                // looked at only when it is older than the best one so far. The oldest touching
                // line wins, whatever order they were found in.
                if (chosen >= 0 && id >= chosen) return;
                const TJoinLine& l = FLines[static_cast<size_t>(id)];
                // The four distances are from A and B to the line's first point, then from A and B
                // to its last. For a line from (0,0) to (1,0) and a segment from A (1,0) to B
                // (2,0) they are 1, 2, 0 and 1, so decide becomes 2: A meets the last point and B
                // is added behind it. On a tie the later one counts.
                const double e[4] = {L1(A, l.first()), L1(B, l.first()), L1(A, l.last()), L1(B, l.last())};
                const double least = std::min(std::min(e[0], e[1]), std::min(e[2], e[3]));
                // The test is turned round so that a distance that is not a number is refused as
                // well.
                if (!(least <= kJoinTolerance)) return;
                for (int k = 0; k < 4; ++k)
                    if (e[k] == least) decide = k;
                chosen = id;
            };
            for (int id : FNearA) consider(id);
            for (int id : FNearB) consider(id);
        }
        if (chosen < 0) {
            // Nothing touches the segment, so it begins a line of its own, filed under both its
            // ends.
            TJoinLine l;
            l.back = {A, B};
            FLines.push_back(std::move(l));
            Note(static_cast<int>(FLines.size()) - 1);
            ++FAlive;
            return;
        }
        TJoinLine& l = FLines[static_cast<size_t>(chosen)];
        const bool atEnd = decide >= 2;
        // Only the far end of the segment is added, as the near one is the point already there.
        const TLevelPoint end = (decide == 0 || decide == 2) ? B : A;
        if (atEnd)
            l.pushBack(end);
        else
            l.pushFront(end);
        // The old end stays in the file and may still turn up in a search. That does no harm,
        // because each line found is measured again by its present ends.
        NoteEnd(chosen, end);
        // Extending a polyline kills none and files only itself anew, so the
        // polylines found near the moved end are still those near it.
        if (FAlive >= 2) MergeAt(chosen, end, atEnd, (decide == 0 || decide == 2) ? FNearB : FNearA);
    }

    void Flush(TLevelSegments& Out) const {
        Out.clear();
        Out.reserve(static_cast<size_t>(FAlive));
        // Living lines come out in the order they were begun, so the same points give the same
        // polylines every time.
        for (const TJoinLine& l : FLines) {
            if (!l.alive) continue;
            TLevelSegment seg;
            seg.reserve(l.size());
            l.forEach([&](const TLevelPoint& p) { seg.push_back(p); });
            Out.push_back(std::move(seg));
        }
    }

private:
    static double L1(const TLevelPoint& a, const TLevelPoint& b) { return std::fabs(a.X - b.X) + std::fabs(a.Z - b.Z); }
    static bool Within(const TLevelPoint& a, const TLevelPoint& b) {
        // Each direction is tested by itself here, which is a little wider than the sum of both
        // that Add uses.
        return std::fabs(a.X - b.X) <= kJoinTolerance && std::fabs(a.Z - b.Z) <= kJoinTolerance;
    }
    // End points are filed by cells 64 tolerances wide; a point near a
    // cell's border is also looked for in the neighbouring cells, so every
    // end within the tolerance is found.
    static constexpr double kCell = 64 * kJoinTolerance;
    // A cell is 0.064 wide, so 0.1 lies in cell 1. Extreme values are pinned, because converting
    // them to an integer would be undefined; NaN fails the first test and goes to the lowest cell.
    static Int64 Cell(double v) {
        const double c = std::floor(v / kCell);
        if (!(c > -1e9)) return -1000000000;
        if (c > 1e9) return 1000000000;
        return static_cast<Int64>(c);
    }
    static std::uint64_t Key(Int64 cx, Int64 cz) {
        // Both numbers are moved above zero and stay below 2^32, so they fill separate halves of
        // the key and no two cells share one. Multiplying by an odd number keeps different keys
        // different and mixes the low bits into the higher ones that Slot reads.
        return ((static_cast<std::uint64_t>(cx + 2000000000) << 32) ^ static_cast<std::uint64_t>(cz + 2000000000)) *
               0x9E3779B97F4A7C15ull;
    }
    // The end-point file: an open-addressing table from a cell's key to the
    // head of a chain of (polyline, next) nodes.
    // A slot's key, head and mark share one entry: a probe touches one
    // cache line, not three.
    struct TSlot {
        std::uint64_t key = 0;
        int head = -1;
        bool taken = false;
    };
    int Slot(std::uint64_t key) const {
        // The table size is a power of two, 1024 and its doublings, so a mask does for a
        // remainder. The search walks on to the key or to a free slot. It needs a table that is
        // not empty and has a free slot, or it would not end; NoteEnd sees to both.
        const size_t mask = FSlots.size() - 1;
        size_t i = static_cast<size_t>(key >> 20) & mask;
        while (FSlots[i].taken && FSlots[i].key != key) i = (i + 1) & mask;
        return static_cast<int>(i);
    }
    void Grow() {
        std::vector<TSlot> old = std::move(FSlots);
        FSlots.assign(old.empty() ? 1024 : old.size() * 2, TSlot());
        FUsed = 0;
        // Slots whose chain has run empty are left behind here. They cannot be freed one at a
        // time, because a gap would cut short the searches that pass over them.
        for (const TSlot& o : old)
            if (o.taken && o.head != -1) {
                FSlots[static_cast<size_t>(Slot(o.key))] = o;
                ++FUsed;
            }
    }
    void NoteEnd(int id, const TLevelPoint& p) {
        // The table is kept at most half full so that searches stay short. With 512 of 1024 slots
        // used, the next entry doubles it to 2048. An empty table is given its first slots the
        // same way. This must come before a slot is looked up, as growing moves all of them.
        if (2 * (FUsed + 1) > FSlots.size()) Grow();
        const std::uint64_t key = Key(Cell(p.X), Cell(p.Z));
        TSlot& slot = FSlots[static_cast<size_t>(Slot(key))];
        if (!slot.taken) {
            slot.key = key;
            slot.taken = true;
            ++FUsed;
        }
        // The new node points to the former head and then becomes the head, so lines filed later
        // are met first.
        FNodes.push_back({id, slot.head});
        slot.head = static_cast<int>(FNodes.size()) - 1;
    }
    void Note(int id) {
        const TJoinLine& l = FLines[static_cast<size_t>(id)];
        NoteEnd(id, l.first());
        NoteEnd(id, l.last());
    }
    // The live polylines filed near P are appended to Out (not in order;
    // duplicates possible).
    void Near(const TLevelPoint& p, std::vector<int>& out) {
        const Int64 cx = Cell(p.X), cz = Cell(p.Z);
        // The place within the cell runs from 0 to 1. At 0.01, which is below the margin of 2 /
        // 64, the cell before it is searched too. A point cannot be near both borders of one
        // direction, so at most four cells are looked at.
        const double fx = p.X / kCell - static_cast<double>(cx), fz = p.Z / kCell - static_cast<double>(cz);
        const double margin = 2.0 / 64;  // twice the tolerance, in cells
        const int x0 = fx < margin ? -1 : 0, x1 = fx > 1 - margin ? 1 : 0;
        const int z0 = fz < margin ? -1 : 0, z1 = fz > 1 - margin ? 1 : 0;
        if (FSlots.empty()) return;
        for (int dx = x0; dx <= x1; ++dx)
            for (int dz = z0; dz <= z1; ++dz) {
                TSlot& slot = FSlots[static_cast<size_t>(Slot(Key(cx + dx, cz + dz)))];
                if (!slot.taken) continue;
                // Nodes of merged polylines are unlinked as they are met.
                int* link = &slot.head;
                while (*link != -1) {
                    TNode& node = FNodes[static_cast<size_t>(*link)];
                    // Merged lines leave their old nodes behind. They are taken out of the chain
                    // on this walk, which spares later searches from meeting them again.
                    if (!FLines[static_cast<size_t>(node.id)].alive) {
                        *link = node.next;
                        continue;
                    }
                    out.push_back(node.id);
                    link = &node.next;
                }
            }
    }

    void MergeAt(int self, const TLevelPoint& end, bool atEnd, const std::vector<int>& nearEnd) {
        int found = -1;
        bool matchFirst = false;
        for (int id : nearEnd) {
            // The line just extended is itself near its new end and must not be joined to itself.
            // Of the others the oldest one wins, so at most one line is merged for each segment
            // added.
            if (id == self || (found >= 0 && id >= found)) continue;
            const TJoinLine& o = FLines[static_cast<size_t>(id)];
            if (Within(o.first(), end)) {
                found = id;
                matchFirst = true;
            } else if (Within(o.last(), end)) {
                found = id;
                matchFirst = false;
            }
        }
        if (found >= 0) {
            const int id = found;
            TJoinLine& o = FLines[static_cast<size_t>(id)];
            // The contents are moved out before the place is marked dead, so the number stays
            // taken while its points go to the other line.
            TJoinLine other = std::move(o);
            o = TJoinLine();
            o.alive = false;
            --FAlive;
            TJoinLine& l = FLines[static_cast<size_t>(self)];
            // The point both lines share is removed from the second one, and that line is turned
            // if it met with the wrong end. Joining a, b, c with d, e, c drops the second c, turns
            // d, e into e, d and gives a, b, c, e, d. When the growth was at the first point, the
            // other line goes in front instead.
            if (atEnd) {
                if (matchFirst) {
                    other.popFront();
                } else {
                    other.popBack();
                    other.reverse();
                }
                Concat(l, other, l);
            } else {
                if (matchFirst) {
                    other.popFront();
                    other.reverse();
                } else {
                    other.popBack();
                }
                Concat(other, l, l);
            }
            // The merged line has one or two ends that were filed under the number now dead, so
            // both are filed again under this one.
            if (l.size() > 0) Note(self);
            return;
        }
    }

    // Result := Left followed by Right, moving the shorter one's points.
    static void Concat(TJoinLine& Left, TJoinLine& Right, TJoinLine& Result) {
        // The points of the shorter line are moved to the longer one, which keeps the total work
        // low when many pieces grow together. The result may be the same object as either side,
        // and then it is already in place and must not be moved onto itself.
        if (Left.size() >= Right.size()) {
            Right.forEach([&](const TLevelPoint& p) { Left.pushBack(p); });
            if (&Result != &Left) Result = std::move(Left);
        } else {
            Left.forEachReverse([&](const TLevelPoint& p) { Right.pushFront(p); });
            if (&Result != &Right) Result = std::move(Right);
        }
        Result.alive = true;
    }

    // A line's number is its position here, so lines are added but not erased while segments are
    // joined.
    std::vector<TJoinLine> FLines;
    int FAlive = 0;
    struct TNode {
        int id;
        int next;
    };
    std::vector<TSlot> FSlots;
    // Slots in use, including those whose chain has become empty, since these still lengthen a
    // search.
    size_t FUsed = 0;
    // Nodes are unlinked but not given back; they go with the joiner when the tracing is done.
    std::vector<TNode> FNodes;
    // Kept between calls so that adding a segment need not allocate new lists each time.
    std::vector<int> FNearA, FNearB;
};

}  // namespace

KW_IMPLEMENT_CLASS(TContourLevel)
void TContourLevel::DescribeClass(TClassBuilder<TContourLevel>& c) {
    using T = TContourLevel;
    c.Property("Color", &T::Color, &T::SetColor);
    c.Property("Pen", &T::Pen, &T::SetPen).Stored(&T::HasOwnPen);
    c.Property("UpToValue", &T::UpToValue, &T::SetUpToValue);
}

TContourLevel::TContourLevel(TCollection* Collection) : TCollectionItem(Collection) {
    TContourSeries* s = ParentSeries();
    // A level added by hand ends the automatic levels, or the next drawing would replace it. While
    // the series makes its own levels the flag is up and this is skipped.
    if (s && !s->RebuildingLevels()) s->SetAutomaticLevels(false);
}

TContourLevel::~TContourLevel() {
    delete FPen;
    TContourSeries* s = ParentSeries();
    // Removing a level by hand ends the automatic levels as well. The series raises its flag
    // before it clears or destroys its levels, so those do not call back into it from here.
    if (s && !s->RebuildingLevels()) {
        s->SetAutomaticLevels(false);
        s->Repaint();
    }
}

TContourSeries* TContourLevel::ParentSeries() const {
    return Collection() ? dynamic_cast<TContourSeries*>(Collection()->GetOwner()) : nullptr;
}

void TContourLevel::LevelChanged() {
    TContourSeries* s = ParentSeries();
    if (!s) return;
    if (!s->RebuildingLevels()) s->SetAutomaticLevels(false);
    s->Repaint();
}

void TContourLevel::SetUpToValue(double Value) {
    if (FUpToValue == Value) return;
    FUpToValue = Value;
    LevelChanged();
}

void TContourLevel::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    // A pen of the level's own follows its colour; one borrowed from the series is left alone.
    if (FPen) FPen->SetColor(Value);
    LevelChanged();
}

void TContourLevel::PenChanged(TObject*) {
    if (TContourSeries* s = ParentSeries()) s->Repaint();
}

TChartPen* TContourLevel::Pen() {
    // The pen is made at the first request, as a copy of the series pen in the level's colour.
    // Asking for it therefore gives the level a pen of its own, which no longer follows the
    // series. Drawing uses InternalPen, which creates nothing.
    if (!FPen) {
        FPen = new TChartPen(TNotifyEvent(this, &TContourLevel::PenChanged));
        if (TContourSeries* s = ParentSeries()) FPen->Assign(s->Pen());
        FPen->SetColor(DrawColor());
    }
    return FPen;
}

TColor TContourLevel::DrawColor() const {
    // An automatic colour is taken by the level's position, from the chart's colours when there is
    // a chart and from the general ones otherwise.
    if (FColor != clPlotAuto) return FColor;
    const TContourSeries* s = ParentSeries();
    return s && s->ParentChart() ? s->ParentChart()->GetDefaultColor(Index()) : ::GetDefaultColor(Index());
}

void TContourLevel::SetPen(TChartPen* Value) {
    if (Value) {
        Pen()->Assign(Value);
        return;
    }
    // Setting null removes the level's own pen, and it uses the series pen again.
    delete FPen;
    FPen = nullptr;
    if (TContourSeries* s = ParentSeries()) s->Repaint();
}

TChartPen* TContourLevel::InternalPen() const {
    if (FPen) return FPen;
    TContourSeries* s = ParentSeries();
    return s ? s->Pen() : nullptr;
}

void TContourLevel::Assign(TPersistent* Source) {
    auto* l = dynamic_cast<TContourLevel*>(Source);
    if (!l) {
        TCollectionItem::Assign(Source);
        return;
    }
    // The fields are set without LevelChanged, so copying a level neither ends the automatic
    // levels nor repaints for each field.
    FColor = l->FColor;
    FUpToValue = l->FUpToValue;
    if (l->FPen)
        Pen()->Assign(l->FPen);
    else {
        delete FPen;
        FPen = nullptr;
    }
}

void TContourLevel::AddSegment(const TLevelPoint& A, const TLevelPoint& B) {
    // The joiner is built from all segments of the level for a single new one. TraceLevels, with
    // many to add, keeps one joiner per level and writes the result once.
    TLevelJoiner j;
    j.Load(Segments);
    j.Add(A, B);
    j.Flush(Segments);
}

void TContourLevel::GetSegmentPoints(int Segment, TPointArray& Points) const {
    Points.clear();
    TContourSeries* s = ParentSeries();
    if (!s || Segment < 0 || Segment >= SegmentCount()) return;
    TChartAxis* h = s->GetHorizAxis();
    // GetZAxis gives the depth axis in a 3D chart and the vertical axis otherwise, so these points
    // are true screen positions only in a flat chart. The 3D cases work out their own.
    TChartAxis* z = s->GetZAxis();
    const TLevelSegment& seg = Segments[static_cast<size_t>(Segment)];
    Points.reserve(seg.size());
    for (const TLevelPoint& p : seg)
        Points.push_back(TPoint(h ? h->CalcXPosValue(p.X) : 0, z ? z->CalcPosValue(p.Z) : 0));
}

bool TContourLevel::ClickedSegment(int X, int Y, int& PointIndex, int Segment) const {
    TContourSeries* s = ParentSeries();
    if (!s || Segment < 0 || Segment >= SegmentCount()) return false;
    TCustomAxisPanel* chart = s->ParentChart();
    TCanvas3D* canvas = chart ? chart->Canvas3D() : nullptr;
    TPointArray points;
    if (chart && chart->View3D() && canvas) {
        // The points as drawn: projected from their place in the 3D box.
        TChartAxis* h = s->GetHorizAxis();
        TChartAxis* v = s->GetVertAxis();
        TChartAxis* d = chart->DepthAxis();
        // The height must be chosen as DrawAllValues chooses it, from the level's value or the
        // common position, or clicks would be tested beside the visible line.
        const int height = v ? v->CalcYPosValue(s->YPositionLevel() ? FUpToValue : s->YPosition()) : 0;
        for (const TLevelPoint& p : Segments[static_cast<size_t>(Segment)])
            points.push_back(canvas->Calculate3DPosition(h ? h->CalcXPosValue(p.X) : 0, height,
                                                         d ? d->CalcPosValue(p.Z) : 0));
    } else {
        GetSegmentPoints(Segment, points);
    }
    const TPoint click(X, Y);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (PointInLine(click, points[i], points[i + 1], 0)) {
            // The number returned is that of the first point of the piece that was hit. When
            // nothing is hit, the caller's variable is left as it was.
            PointIndex = static_cast<int>(i);
            return true;
        }
    return false;
}

bool TContourLevel::Clicked(int X, int Y, int& SegmentIndex, int& PointIndex) const {
    for (int t = 0; t < SegmentCount(); ++t)
        if (ClickedSegment(X, Y, PointIndex, t)) {
            SegmentIndex = t;
            return true;
        }
    return false;
}

KW_IMPLEMENT_CLASS(TContourLevels)
void TContourLevels::DescribeClass(TClassBuilder<TContourLevels>&) {}

int TContourLevels::Clicked(int X, int Y, int& SegmentIndex, int& PointIndex) const {
    // The first level that answers wins, in the order of the collection.
    for (int t = 0; t < Count(); ++t)
        if (Get(t)->Clicked(X, Y, SegmentIndex, PointIndex)) return t;
    return -1;
}

KW_IMPLEMENT_CLASS(TSmoothPoints)
void TSmoothPoints::DescribeClass(TClassBuilder<TSmoothPoints>& c) {
    c.Property("Active", &TSmoothPoints::Active, &TSmoothPoints::SetActive).Default(false);
    c.Property("Interpolate", &TSmoothPoints::Interpolate, &TSmoothPoints::SetInterpolate).Default(false);
}

void TSmoothPoints::SetActive(bool Value) {
    if (FActive == Value) return;
    FActive = Value;
    if (FSeries) FSeries->Repaint();
}

void TSmoothPoints::SetInterpolate(bool Value) {
    if (FInterpolate == Value) return;
    FInterpolate = Value;
    if (FSeries) FSeries->Repaint();
}

void TSmoothPoints::Calculate(const TPointArray& Points, int High, TPointArray& Result) const {
    Result.clear();
    // High is the index of the last point to use and is cut back to what the array holds. A
    // negative one, as for an empty array, gives an empty result.
    High = std::min(High, static_cast<int>(Points.size()) - 1);
    if (High < 0) return;
    TBSpline spline;
    for (int i = 0; i <= High; ++i) spline.AddPoint(Points[static_cast<size_t>(i)].x, Points[static_cast<size_t>(i)].y);
    spline.SetInterpolated(FInterpolate);
    // Four pieces are asked for per point, so 5 points give 20 pieces. The count is read back from
    // the spline, and one more point than pieces is written so that both ends of the curve are
    // included.
    spline.SetFragments(4 * (High + 1));
    const int fragments = spline.Fragments();
    Result.reserve(static_cast<size_t>(fragments) + 1);
    for (int j = 0; j <= fragments; ++j) {
        const TVertex v = spline.Value(static_cast<double>(j) / fragments);
        Result.push_back(TPoint(RoundEven(v.X), RoundEven(v.Y)));
    }
}

void TSmoothPoints::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSmoothPoints*>(Source))
        FActive = s->FActive;
    else
        TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// TContourSeries

KW_IMPLEMENT_CLASS(TContourSeries)
void TContourSeries::DescribeClass(TClassBuilder<TContourSeries>& c) {
    using T = TContourSeries;
    c.Property("AutomaticLevels", &T::AutomaticLevels, &T::SetAutomaticLevels).Default(true);
    // The constructor switches this on as well, so the two have to be changed together.
    c.Property("ColorEachPoint", &TChartSeries::ColorEachPoint, &TChartSeries::SetColorEachPoint).Default(true);
    c.Property("Levels", &T::Levels, &T::SetLevels).Stored(&T::IsLevelsStored);
    c.Property("NumLevels", &T::NumLevels, &T::SetNumLevels).Default(10);
    c.Property("Smoothing", &T::Smoothing, &T::SetSmoothing);
    c.Property("YPosition", &T::YPosition, &T::SetYPosition);
    c.Property("YPositionLevel", &T::YPositionLevel, &T::SetYPositionLevel).Default(false);
    c.Property("OnBeforeDrawLevel", &T::OnBeforeDrawLevel);
    c.Property("OnGetLevel", &T::OnGetLevel);
}

TContourSeries::TContourSeries(TComponent* AOwner) : TCustom3DGridSeries(AOwner) {
    FLevels = new TContourLevels(this);
    FSmoothing = new TSmoothPoints(this);
    SetColorEachPoint(true);
}

TContourSeries::~TContourSeries() {
    // Levels report to their series when they are destroyed. The flag stops them from changing and
    // repainting a series that is itself being taken down.
    FRebuilding = true;
    delete FSmoothing;
    delete FLevels;
}

void TContourSeries::SetAutomaticLevels(bool Value) {
    SetBooleanProperty(FAutomaticLevels, Value);
    if (FAutomaticLevels && !FRebuilding) {
        // Switching to automatic empties the list, and the next drawing fills it. The flag has to
        // be up while clearing, since each level destroyed would otherwise switch automatic off
        // again. Levels call this with false, which clears nothing.
        FRebuilding = true;
        FLevels->Clear();
        FRebuilding = false;
    }
}

// With automatic levels this is the number wanted, which can differ from the levels present until
// a drawing has made them. Users of the number still have to test it against the list.
int TContourSeries::NumLevels() const { return FAutomaticLevels ? FNumLevels : FLevels->Count(); }

void TContourSeries::SetNumLevels(int Value) {
    SetIntegerProperty(FNumLevels, Value);
    if (FAutomaticLevels) {
        FRebuilding = true;
        FLevels->Clear();
        FRebuilding = false;
    }
}

TChartAxis* TContourSeries::GetZAxis() const {
    // In a flat chart the contour is seen from above, so Z runs along the vertical axis.
    if (FParentChart && FParentChart->View3D()) return FParentChart->DepthAxis();
    return GetVertAxis();
}

// A level count read from a stream must not exhaust memory or time.
int TContourSeries::MaxAutoLevels = 1 << 16;

void TContourSeries::CreateAutoLevels() {
    const int n = std::min(FNumLevels, MaxAutoLevels);
    if (!FAutomaticLevels || n <= 0) return;
    // The flag comes down however the method ends, also when an event handler throws. Repainting
    // is held back meanwhile, as the levels change during the preparation of a drawing.
    struct Guard {
        TContourSeries* s;
        TNoRepaint noRepaint;
        ~Guard() { s->FRebuilding = false; }
    } guard{this, TNoRepaint(FParentChart)};
    FRebuilding = true;
    const double minY = YValues()->GetMinValue();
    // The first level lies on the lowest value and none on the highest: values from 0 to 100 with
    // 10 levels give 0, 10 up to 90.
    const double step = (YValues()->GetMaxValue() - minY) / n;
    FLevels->Clear();
    for (int b = 0; b < n; ++b) {
        TContourLevel* level = FLevels->AddLevel();
        double value = minY + b * step;
        TColor color;
        // With a colour per point, level b borrows the colour of point b if that has one of its
        // own, and otherwise stays automatic and takes its colour by position. Without it the
        // colour follows from the level's value.
        if (ColorEachPoint())
            color = (b < Count() && InternalColor(b) != clPlotAuto) ? GetValueColor(b) : clPlotAuto;
        else
            color = GetValueColorValue(value);
        // The event may change both the value and the colour, so it has to run before they are
        // stored.
        OnGetLevel(this, b, value, color);
        level->SetUpToValue(value);
        level->SetColor(color);
    }
}

void TContourSeries::DoBeforeDrawChart() {
    // The inherited part measures the value range and fills the grid index. Both must be ready, as
    // the level colours and the tracing depend on them.
    TCustom3DGridSeries::DoBeforeDrawChart();
    if (!FRebuilding && FAutomaticLevels && FNumLevels > 0) CreateAutoLevels();
}

// Finds the lines where the surface cuts each level. Every cell is split into four triangles that
// meet at its centre, each triangle gives at most one straight piece per level, and a joiner for
// each level links the pieces into polylines.
void TContourSeries::TraceLevels() {
    const int nl = FLevels->Count();
    for (int i = 0; i < nl; ++i) FLevels->Get(i)->ClearSegments();
    if (Count() == 0 || nl == 0) return;
    CornerDX = CornerDZ = 1;
    struct TSorted {
        double value;
        int index;
    };
    std::vector<TSorted> sorted;
    sorted.reserve(static_cast<size_t>(nl));
    for (int i = 0; i < nl; ++i) {
        const double v = FLevels->Get(i)->UpToValue();
        // A level at infinity or NaN is left out. It could cut no cell, and NaN would upset the
        // sorting.
        if (std::isfinite(v)) sorted.push_back({v, i});
    }
    if (sorted.empty()) return;
    // Levels edited by hand need not be in order: skip cells by the true
    // lowest and highest level.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TSorted& a, const TSorted& b) { return a.value < b.value; });
    const double lowest = sorted.front().value, highest = sorted.back().value;
    // The joiners are numbered like the levels in the collection and not like the sorted list, so
    // each result goes back to its own level.
    std::vector<TLevelJoiner> joiners(static_cast<size_t>(nl));
    // The table is read with the signs of the three triangle points, each -1, 0 or 1 raised by 1,
    // and names the case of the switch below; 0 means that nothing is drawn. With the two first
    // points below the level and the third above, it gives 8: a line across the two sides that
    // meet at the third point.
    static const Byte castab[3][3][3] = {{{0, 0, 8}, {0, 2, 5}, {7, 6, 9}},
                                         {{0, 3, 4}, {1, 3, 1}, {4, 3, 0}},
                                         {{9, 6, 7}, {5, 2, 0}, {8, 0, 0}}};
    const double* xs = XValues()->Values();
    const double* ys = YValues()->Values();
    const double* zs = ZValues()->Values();
    for (int z = 1; z < FNumZValues; ++z)
        for (int x = 1; x < FNumXValues; ++x) {
            if (!ExistFourGridIndex(x, z)) continue;
            const double xa = xs[CornerIndex[0]], xb = xs[CornerIndex[1]];
            const double za = zs[CornerIndex[0]], zb = zs[CornerIndex[3]];
            // Number 0 is the centre of the cell and 1 to 4 are its corners in the order of
            // CornerIndex. The corner values come from three of the points, so the cell is taken
            // as a rectangle in X and Z.
            const double cx[5] = {(xa + xb) / 2, xa, xb, xb, xa};
            const double cz[5] = {(za + zb) / 2, za, za, zb, zb};
            const double y[5] = {0, ys[CornerIndex[0]], ys[CornerIndex[1]], ys[CornerIndex[2]], ys[CornerIndex[3]]};
            const double dmin = std::min(std::min(y[1], y[2]), std::min(y[3], y[4]));
            const double dmax = std::max(std::max(y[1], y[2]), std::max(y[3], y[4]));
            if (!std::isfinite(dmin) || !std::isfinite(dmax) || dmin > highest || dmax < lowest) continue;
            // The search goes straight to the first level not below the cell's lowest value, and
            // the loop stops after the highest. With levels every 10 and a cell from 23 to 41,
            // only 30 and 40 are handled.
            auto it = std::lower_bound(sorted.begin(), sorted.end(), dmin,
                                       [](const TSorted& a, double v) { return a.value < v; });
            for (; it != sorted.end() && it->value <= dmax; ++it) {
                const double level = it->value;
                double h[5];
                int sh[5];
                for (int k = 1; k <= 4; ++k) h[k] = y[k] - level;
                // A cell lying in the level draws nothing (not its four sides).
                if (h[1] == 0 && h[2] == 0 && h[3] == 0 && h[4] == 0) continue;
                // The centre gets the mean of the corners. That settles which way the lines run in
                // a cell with two opposite corners above the level and two below.
                h[0] = (y[1] + y[2] + y[3] + y[4]) / 4 - level;
                for (int k = 0; k <= 4; ++k) sh[k] = h[k] > 0 ? 1 : (h[k] < 0 ? -1 : 0);
                TLevelJoiner& joiner = joiners[static_cast<size_t>(it->index)];
                // Triangle m is made of corner m, the centre and the next corner, with corner 4
                // followed by corner 1. Neighbouring triangles share a side, so their pieces meet
                // at the same point and can be joined.
                for (int m = 1; m <= 4; ++m) {
                    const int m3 = m == 4 ? 1 : m + 1;
                    const int kase = castab[sh[m] + 1][sh[0] + 1][sh[m3] + 1];
                    if (kase == 0) continue;
                    const int v[4] = {0, m, 0, m3};  // vertex 1, 2 (the centre), 3
                    auto vertex = [&](int k) { return TLevelPoint{cx[v[k]], cz[v[k]]}; };
                    auto cross = [&](int a, int b) {
                        // The point where a side passes the level is found by straight
                        // interpolation. With heights of -1 and 3 over the level it is (3 * a + 1
                        // * b) / 4, a quarter of the way from a. The cases that use this have ends
                        // on opposite sides of the level, so the divisor is not 0.
                        const double ha = h[v[a]], hb = h[v[b]];
                        return TLevelPoint{(hb * cx[v[a]] - ha * cx[v[b]]) / (hb - ha),
                                           (hb * cz[v[a]] - ha * cz[v[b]]) / (hb - ha)};
                    };
                    TLevelPoint p1, p2;
                    switch (kase) {
                    case 1: p1 = vertex(1), p2 = vertex(2); break;
                    case 2: p1 = vertex(2), p2 = vertex(3); break;
                    case 3: p1 = vertex(3), p2 = vertex(1); break;
                    case 4: p1 = vertex(1), p2 = cross(2, 3); break;
                    case 5: p1 = vertex(2), p2 = cross(3, 1); break;
                    case 6: p1 = vertex(3), p2 = cross(1, 2); break;
                    case 7: p1 = cross(1, 2), p2 = cross(2, 3); break;
                    case 8: p1 = cross(2, 3), p2 = cross(3, 1); break;
                    default: p1 = cross(3, 1), p2 = cross(1, 2); break;
                    }
                    joiner.Add(p1, p2);
                }
            }
        }
    for (int i = 0; i < nl; ++i) joiners[static_cast<size_t>(i)].Flush(FLevels->Get(i)->Segments);
}

void TContourSeries::DrawAllValues() {
    TCanvas3D* canvas = Canvas3D();
    if (Count() == 0 || NumLevels() == 0 || !canvas) return;
    // The lines are traced again for every drawing, and clicks afterwards are tested against the
    // segments left by the last one.
    TraceLevels();
    TChartAxis* v = GetVertAxis();
    TChartAxis* h = GetHorizAxis();
    TChartAxis* d = DepthAxisOf();
    const bool is3D = FParentChart && FParentChart->View3D();
    int height = v ? v->CalcYPosValue(FYPosition) : 0;
    canvas->SetBackMode(cbmTransparent);
    TPointArray points, smooth;
    for (int i = 0; i < FLevels->Count(); ++i) {
        TContourLevel* level = FLevels->Get(i);
        const TColor color = level->DrawColor();
        if (TChartPen* pen = level->InternalPen()) canvas->AssignVisiblePenColor(pen, color);
        // Each level lies at the height of its own value; otherwise all share the plane at the Y
        // position worked out above.
        if (FYPositionLevel && v) height = v->CalcYPosValue(level->UpToValue());
        // The event comes after the pen is set, so a handler can still change it for this level.
        OnBeforeDrawLevel(this, i);
        for (int sg = 0; sg < level->SegmentCount(); ++sg) {
            if (is3D) {
                const TLevelSegment& seg = level->Segments[static_cast<size_t>(sg)];
                // In a 3D chart the line is drawn point by point, with Z on the depth axis and the
                // same height throughout. Smoothing applies to the flat drawing below only.
                for (size_t k = 0; k < seg.size(); ++k) {
                    const int px = h ? h->CalcXPosValue(seg[k].X) : 0, pz = d ? d->CalcPosValue(seg[k].Z) : 0;
                    if (k == 0)
                        canvas->MoveTo3D(px, height, pz);
                    else
                        canvas->LineTo3D(px, height, pz);
                }
                continue;
            }
            level->GetSegmentPoints(sg, points);
            if (FSmoothing->Active()) {
                FSmoothing->Calculate(points, static_cast<int>(points.size()) - 1, smooth);
                canvas->Polyline(smooth);
            } else {
                canvas->Polyline(points);
            }
        }
    }
}

int TContourSeries::Clicked(int X, int Y) {
    int segment = -1, point = -1;
    // Only a level's line answers: a mark's point index would read as a level.
    return FLevels->Clicked(X, Y, segment, point);
}

double TContourSeries::MinYValue() {
    // In a flat chart the vertical axis shows Z, so the limits asked for in Y have to be those of
    // Z.
    if (FParentChart && FParentChart->View3D()) return TCustom3DGridSeries::MinYValue();
    return ZValues()->GetMinValue();
}

double TContourSeries::MaxYValue() {
    if (FParentChart && FParentChart->View3D()) return TCustom3DGridSeries::MaxYValue();
    return ZValues()->GetMaxValue();
}

int TContourSeries::CountLegendItems() { return FLevels->Count(); }

AnsiString TContourSeries::LegendString(int LegendIndex, TLegendTextStyle) {
    // The legend begins with the last level: with 10 levels, item 0 is level 9. Before the first
    // drawing the automatic levels may not exist yet, so the number is tested against the list as
    // well.
    const int k = NumLevels() - 1 - LegendIndex;
    if (k < 0 || k >= FLevels->Count()) return AnsiString();
    return FormatFloat(ValueFormat(), FLevels->Get(k)->UpToValue());
}

TColor TContourSeries::LegendItemColor(int LegendIndex) {
    const int k = NumLevels() - 1 - LegendIndex;
    if (k < 0 || k >= FLevels->Count()) return GetSeriesColor();
    TContourLevel* level = FLevels->Get(k);
    if (level->Color() != clPlotAuto) return level->Color();
    // Past the points there is no point colour to borrow: the level's value
    // gives the colour.
    return k < Count() ? GetValueColor(k) : GetValueColorValue(level->UpToValue());
}

void TContourSeries::AddSampleValues(int NumValues, bool OnlyMandatory) {
    TCustom3DGridSeries::AddSampleValues(NumValues, OnlyMandatory);
    // The contour plane starts halfway between the lowest and highest sample, which needs the
    // samples to be there first.
    SetYPosition((YValues()->GetMinValue() + YValues()->GetMaxValue()) / 2);
}

void TContourSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DGridSeries::PrepareForGallery(IsEnabled);
    if (!IsEnabled) SetSeriesColor(TColor(0x808080));
}

void TContourSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustom3DGridSeries::CreateSubGallery(AddSubChart);
    if (!AddSubChart) return;
    AddSubChart(PlotMsg_Colors);
    AddSubChart(PlotMsg_Positions);
}

void TContourSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TContourSeries*>(Series);
    if (!s) return;
    if (Index == 2)
        s->SetColorEachPoint(true);
    else if (Index == 3)
        s->SetYPositionLevel(true);
    else
        TCustom3DGridSeries::SetSubGallery(Series, Index);
}

void TContourSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TContourSeries*>(Source)) {
        FAutomaticLevels = s->FAutomaticLevels;
        // Copying the levels creates and destroys items, and each would switch automatic levels
        // off if the flag were down. It is lowered on an exception too.
        FRebuilding = true;
        try {
            FLevels->Assign(s->FLevels);
        } catch (...) {
            FRebuilding = false;
            throw;
        }
        FRebuilding = false;
        FNumLevels = s->FNumLevels;
        FYPosition = s->FYPosition;
        FYPositionLevel = s->FYPositionLevel;
    }
    TCustom3DGridSeries::Assign(Source);
}

// ---------------------------------------------------------------------------
// TColorGridSeries

KW_IMPLEMENT_CLASS(TColorGridSeries)
void TColorGridSeries::DescribeClass(TClassBuilder<TColorGridSeries>& c) {
    using T = TColorGridSeries;
    c.Property("Brush", &TCustomChartElement::Brush, &TCustomChartElement::SetBrush);
    c.Property("CenteredPoints", &T::CenteredPoints, &T::SetCenteredPoints).Default(false);
    c.Property("Frame", &T::Frame, &T::SetFrame);
    c.Property("Pen", &TCustomChartElement::Pen, &TCustomChartElement::SetPen);
    c.Property("SmoothBitmap", &T::SmoothBitmap, &T::SetSmoothBitmap).Default(false);
    c.Property("XGridEvery", &T::XGridEvery, &T::SetXGridEvery).Default(1);
    c.Property("ZGridEvery", &T::ZGridEvery, &T::SetZGridEvery).Default(1);
}

TColorGridSeries::TColorGridSeries(TComponent* AOwner) : TCustom3DGridSeries(AOwner) {
    FFrame = new TChartHiddenPen(TNotifyEvent(this, &TCustomChartElement::CanvasChanged));
    FBitmap = new TBitmap;
    FBitmap->SetPixelFormat(pf24bit);
    // White is the transparent colour because PutCell paints cells without a colour white.
    // DrawAllValues turns the transparency on only when there are such cells.
    FBitmap->SetTransparentColor(clWhite);
    // Marks sit in the middle of their cells, as DrawMark places them, so no line leads from the
    // cell to the mark.
    Marks()->Callout()->SetLength(0);
}

TColorGridSeries::~TColorGridSeries() {
    delete FBitmap;
    delete FFrame;
}

double TColorGridSeries::CalcMaxValue(double V) const {
    // The outer edge depends on how cells lie. For a highest value of 10 it is 10.5 with centred
    // points, 11 on a regular grid where a cell runs from its value to the next, and 10 on an
    // irregular one, where the last value only closes the cell before it.
    if (FCenteredPoints) return V + 0.5;
    return IrregularGrid() ? V : V + 1;
}

double TColorGridSeries::MinXValue() { return CalcMinValue(XValues()->GetMinValue()); }
double TColorGridSeries::MaxXValue() { return CalcMaxValue(XValues()->GetMaxValue()); }
double TColorGridSeries::MinZValue() { return CalcMinValue(ZValues()->GetMinValue()); }
double TColorGridSeries::MaxZValue() { return CalcMaxValue(ZValues()->GetMaxValue()); }
// Cells lie in X and Z, and Z is shown on the vertical axis, so that axis asks for the limits of Z
// in place of those of Y.
double TColorGridSeries::MinYValue() { return MinZValue(); }
double TColorGridSeries::MaxYValue() { return MaxZValue(); }

void TColorGridSeries::SetBitmap(TBitmap* Value) {
    FBitmap->Assign(Value);
    // The bitmap is also the picture that DrawAllValues keeps between drawings. It now holds
    // pixels not made from the points, so it may not be reused.
    FPictureValid = false;
    const int w = FBitmap->Width(), h = FBitmap->Height();
    BeginUpdate();
    try {
        Clear();
        SetCenteredPoints(true);
        SetNumXValues(w);
        SetNumZValues(h);
        TCanvas* pixels = FBitmap->Canvas();
        // Pixel (0, 0) becomes column 1, row 1. The colour serves both as the value and as the
        // point's own colour, so the cells show the picture as it was.
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                // The colour number is the series' own: red in the lowest byte.
                const TColor c = static_cast<TColor>(ColorToRGB(pixels->Pixels(x, y)));
                AddXYZ(x + 1, static_cast<double>(c), y + 1, AnsiString(), c);
            }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

namespace {
// The cells of one axis that a drawing shows: the first and last grid
// column (1-based) and the values of their outer edges.
struct TCellSpan {
    // The starting values describe an empty span, with a width of 0, for which nothing is drawn.
    int First = 1, Last = 0;
    double Low = 0, High = 0;
};

TCellSpan VisibleCells(TChartAxis* Axis, double Origin, double Offset, int Count) {
    TCellSpan r;
    if (!Axis || Count <= 0) return r;
    // The ends of the axis are turned into values and put in rising order, as an inverted axis
    // gives them the other way round.
    double a0 = Axis->CalcPosPoint(Axis->StartPos()), a1 = Axis->CalcPosPoint(Axis->EndPos());
    if (a0 > a1) std::swap(a0, a1);
    // For cells that start at 1 and an axis from 2.3 to 5.7, the first is floor(1.3) + 1 = 2 and
    // the last ceil(4.7) = 5, with outer edges at 2 and 6. Cells cut by the border of the chart
    // are thus included whole.
    double first = std::floor(a0 + Offset - Origin) + 1, last = std::ceil(a1 + Offset - Origin);
    // An axis without a range shows every cell.
    if (!(first == first)) first = 1;
    if (!(last == last)) last = Count;
    // The numbers are limited while still doubles, because a far-off axis range could exceed an
    // int. When no cell lies in view, the nearest one remains and falls outside the visible area.
    r.First = static_cast<int>(std::clamp(first, 1.0, static_cast<double>(Count)));
    r.Last = static_cast<int>(std::clamp(last, 1.0, static_cast<double>(Count)));
    r.Low = Origin + r.First - 1 - Offset;
    r.High = Origin + r.Last - Offset;
    return r;
}
// Whether a canvas is raster pixels one to one with its coordinates (a
// recording keeps the picture itself; a scaled one stretches differently).
bool PlainPixels(TCanvas* Canvas) {
    if (!Canvas) return false;
    HDC dc = Canvas->Handle();
    // A recording would store the stretched pixels, so it is ruled out first. Then 1000 units each
    // way must measure exactly 1000 device pixels.
    if (TMetafileCanvas::IsMetafiling(dc)) return false;
    POINT p[2] = {{0, 0}, {1000, 1000}};
    return LPtoDP(dc, p, 2) && p[1].x - p[0].x == 1000 && p[1].y - p[0].y == 1000;
}

// Cell c of a picture line in colour Color (white where it has none).
void PutCell(Byte* Line, int C, TColor Color, bool& Holes) {
    if (Color == clNone) {
        // The flag is only ever raised here, so one cell without a colour marks the whole picture.
        Holes = true;
        Color = clWhite;
    }
    // Only system colours (negative) need the look-up.
    const std::int32_t rgb = Color >= 0 ? static_cast<std::int32_t>(Color) : ColorToRGB(Color);
    // The picture stores blue, green, red for each pixel, while a colour number has red in its
    // lowest byte, so the order is turned round.
    Line[3 * C] = static_cast<Byte>(rgb >> 16);
    Line[3 * C + 1] = static_cast<Byte>(rgb >> 8);
    Line[3 * C + 2] = static_cast<Byte>(rgb);
}
}  // namespace

bool PlotKeepColorGridPictures = true;

bool TColorGridSeries::SamePictureBut(const TPictureSource& Source) const {
    TPictureSource a = Source;
    // The change count of the values is made equal before comparing, so the answer is whether
    // everything but the values is the same. The caller deals with changed values itself. The
    // bitmap's size is compared too, as the bitmap can be replaced from outside.
    a.YChanges = FPictureFrom.YChanges;
    if (!(a == FPictureFrom) || FBitmap->Width() != Source.XLast - Source.XFirst + 1 ||
        FBitmap->Height() != Source.ZLast - Source.ZFirst + 1)
        return false;
    // The palette counts only where it colours the cells.
    if (Source.UseColorRange || !Source.UsePalette) return true;
    const TCustom3DPalette& p = Palette();
    // The stored copy is compared entry by entry, because the palette can change without any of
    // the other settings changing.
    if (p.size() != FPicturePalette.size()) return false;
    for (size_t t = 0; t < p.size(); ++t)
        if (!(p[t].UpToValue == FPicturePalette[t].UpToValue) || p[t].Color != FPicturePalette[t].Color) return false;
    return true;
}

// Brings a kept picture up to date by painting only the cells whose values were written since it
// was made. False means that this could not be done and the whole picture has to be drawn. The
// picture must already have passed SamePictureBut.
bool TColorGridSeries::RecolourWrittenCells(const TPictureSource& Source, bool ByValue) {
    // A picture with holes may lose one: it is made whole again.
    if (FPictureHoles || !YValues()->WrittenSince(FPictureFrom.YChanges, FWritten)) return false;
    const double* xv = XValues()->Values();
    const double* yv = YValues()->Values();
    const double* zv = ZValues()->Values();
    const double xMin = std::nearbyint(XValues()->GetMinValue()), zMin = std::nearbyint(ZValues()->GetMinValue());
    // The cell of point i: on a regular grid by its rounded place, else by
    // the sorted distinct values; either is checked against the index.
    auto cellOf = [&](int i, int& col, int& row) {
        if (!std::isfinite(xv[i]) || !std::isfinite(zv[i])) return false;
        const double rx = RoundHalfEven(xv[i]) - xMin + 1, rz = RoundHalfEven(zv[i]) - zMin + 1;
        // The limit keeps the conversion to int defined. The cell counts only if the index really
        // holds this point there, as another point may have taken the same place.
        if (std::fabs(rx) < 1e9 && std::fabs(rz) < 1e9) {
            col = static_cast<int>(rx);
            row = static_cast<int>(rz);
            if (GridIndex(col, row) == i) return true;
        }
        // On an irregular index the cell comes from the sorted distinct values; the extra 1 is
        // there because rows and columns count from 1.
        const std::vector<double>& gx = GridXValues();
        const std::vector<double>& gz = GridZValues();
        col = static_cast<int>(std::lower_bound(gx.begin(), gx.end(), xv[i]) - gx.begin()) + 1;
        row = static_cast<int>(std::lower_bound(gz.begin(), gz.end(), zv[i]) - gz.begin()) + 1;
        return GridIndex(col, row) == i;
    };
    struct TCell {
        int c, r;
        TColor color;
    };
    // All cells are worked out before the first is painted, so a return of false leaves the old
    // picture whole.
    std::vector<TCell> cells;
    for (int i : FWritten) {
        if (i < 0 || i >= Source.Count) return false;
        int col = 0, row = 0;
        if (!cellOf(i, col, row)) {
            // A point at no number's place is in no cell; one whose cell
            // another point holds is left to a whole picture.
            if (std::isfinite(xv[i]) && std::isfinite(zv[i])) return false;
            continue;
        }
        // A cell outside the visible part is not in the picture, so a new value there needs no
        // painting.
        if (col < Source.XFirst || col > Source.XLast || row < Source.ZFirst || row > Source.ZLast) continue;
        TColor color;
        if (ByValue)
            GetValueColorValues(yv + i, 1, &color);
        else
            color = GetValueColor(i);
        // A cell that loses its colour would make the picture transparent, which only a full
        // drawing sets up.
        if (color == clNone) return false;
        cells.push_back(TCell{Source.FlipX ? Source.XLast - col : col - Source.XFirst,
                              Source.FlipZ ? row - Source.ZFirst : Source.ZLast - row, color});
    }
    bool holes = false;
    for (const TCell& k : cells) PutCell(static_cast<Byte*>(FBitmap->ScanLine(k.r)), k.c, k.color, holes);
    // The new number tells that the stretched copy is out of date.
    if (!cells.empty()) ++FPictureVersion;
    FPictureFrom.YChanges = Source.YChanges;
    return true;
}

// Tells whether the given cells of a row hold points with consecutive numbers, and returns the
// first of these numbers or -1. Such a row can be coloured directly from the value array, without
// looking up each cell.
int TCustom3DGridSeries::ConsecutiveGridRow(int X, int Z, int Count) const {
    if (X < 0 || Z < 0 || Count <= 0 || Z >= FIndexNZ || X + Count > FIndexNX) return -1;
    // All rows are examined once, at the first question after the index has changed, and the
    // results are kept. A row counts when it is consecutive over its full width.
    if (FConsecutiveRows.size() != static_cast<size_t>(FIndexNZ)) {
        FConsecutiveRows.assign(static_cast<size_t>(FIndexNZ), -1);
        for (int z = 0; z < FIndexNZ && FIndexNX > 1; ++z) {
            const int* row = &FGridIndex[static_cast<size_t>(z) * static_cast<size_t>(FIndexNX)];
            // Column 0 is not used by the grid, so the row begins at 1.
            const int first = row[1];
            if (first < 0) continue;
            // Branch-free, so the check runs at memory speed.
            bool same = true;
            for (int c = 1; c < FIndexNX; ++c) same &= row[c] == first + c - 1;
            if (same) FConsecutiveRows[static_cast<size_t>(z)] = first;
        }
    }
    int first = -1;
    if (X >= 1 && FConsecutiveRows[static_cast<size_t>(Z)] >= 0) {
        // With a row that begins at point 20, the part from column 3 on begins at 20 + 3 - 1 = 22.
        first = FConsecutiveRows[static_cast<size_t>(Z)] + X - 1;
    } else {
        // A row broken somewhere may still be consecutive in the part asked for, so those cells
        // are looked at one by one.
        const int* row = &FGridIndex[static_cast<size_t>(Z) * static_cast<size_t>(FIndexNX) + static_cast<size_t>(X)];
        first = row[0];
        bool same = first >= 0;
        for (int c = 0; c < Count && same; ++c) same = row[c] == first + c;
        if (!same) return -1;
    }
    // The index can be older than the points, so the run must also lie within the present count.
    return first >= 0 && first + Count <= this->Count() ? first : -1;
}

void TColorGridSeries::DrawAllValues() {
    TCanvas3D* canvas = Canvas3D();
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    if (Count() == 0 || !canvas || !h || !v) return;
    // On an irregular grid a cell spans two neighbouring values, so there is one cell fewer than
    // values and one grid line fewer to draw.
    const int extra = IrregularGrid() && !FCenteredPoints ? 1 : 0;
    const bool is3D = FParentChart && FParentChart->View3D();
    TRect pixels;
    if (!IrregularGrid()) {
        // One picture pixel a cell; the grid index starts at the rounded
        // lowest X and Z.
        const double off = FCenteredPoints ? 0.5 : 0;
        const TCellSpan xs = VisibleCells(h, std::nearbyint(XValues()->GetMinValue()), off, FNumXValues);
        const TCellSpan zs = VisibleCells(v, std::nearbyint(ZValues()->GetMinValue()), off, FNumZValues);
        const int w = xs.Last - xs.First + 1, ht = zs.Last - zs.First + 1;
        if (w <= 0 || ht <= 0) return;
        // The picture is stretched between the outer edges of the first and last visible cell,
        // which may lie beyond the chart's border when a cell is cut by it.
        const int xl = h->CalcXPosValue(xs.Low), xr = h->CalcXPosValue(xs.High);
        const int yl = v->CalcYPosValue(zs.Low), yh = v->CalcYPosValue(zs.High);
        pixels = TRect(std::min(xl, xr), std::min(yl, yh), std::max(xl, xr), std::max(yl, yh));
        // Picture column 0 and row 0 are the left and top of the screen.
        const bool flipX = xl > xr, flipZ = yh > yl;
        if (FBitmap->PixelFormat() != pf24bit) FBitmap->SetPixelFormat(pf24bit);
        if (FBitmap->Width() != w || FBitmap->Height() != ht) FBitmap->SetSize(w, ht);
        bool holes = false;
        const bool paint = Brush()->Style() != bsClear;
        // Without colours of their own or per-point colour events, a cell's
        // colour follows from its value and the colour rule alone.
        const bool cellsByValue = !HasPointColors() && !OnGetColor && !ColorEachPoint();
        const bool byValue = cellsByValue && UseColorRange();
        // The record of all that decides the picture is filled only when colours follow from
        // values alone. In other cases a picture is not reused.
        TPictureSource source;
        if (paint && cellsByValue) {
            source.XFirst = xs.First;
            source.XLast = xs.Last;
            source.ZFirst = zs.First;
            source.ZLast = zs.Last;
            source.FlipX = flipX;
            source.FlipZ = flipZ;
            source.Irregular = IrregularGrid();
            source.Count = Count();
            source.NumX = FNumXValues;
            source.NumZ = FNumZValues;
            source.XChanges = XValues()->Changes();
            source.YChanges = YValues()->Changes();
            source.ZChanges = ZValues()->Changes();
            source.UseColorRange = UseColorRange();
            source.UsePalette = UsePalette();
            source.Start = StartColor();
            source.Mid = MidColor();
            source.End = EndColor();
            source.Series = GetSeriesColor();
            source.MinY = ColorRangeMin();
            source.MaxY = ColorRangeMax();
        }
        // The order of the tests matters: the recolouring paints into the bitmap, so it may run
        // only once everything else has been found equal. When even the value count is the same,
        // the picture is used as it stands.
        const bool kept = PlotKeepColorGridPictures && paint && cellsByValue && FPictureValid && SamePictureBut(source) &&
                          (source.YChanges == FPictureFrom.YChanges || RecolourWrittenCells(source, byValue));
        // A picture drawn anew gets a new number, so the stretched copy is made again. Recolouring
        // raises the number itself.
        if (!kept) ++FPictureVersion;
        if (kept) {
            holes = FPictureHoles;
        } else if (paint) {
            const double* ys = YValues()->Values();
            const int n = Count();
            // A line's values are coloured together.
            std::vector<int> rowIndex(static_cast<size_t>(w));
            std::vector<double> rowValues(byValue ? static_cast<size_t>(w) : 0);
            std::vector<TColor> rowColors(byValue ? static_cast<size_t>(w) : 0);
            auto put = [&holes](Byte* line, int c, TColor color) { PutCell(line, c, color, holes); };
            for (int r = 0; r < ht; ++r) {
                Byte* line = static_cast<Byte*>(FBitmap->ScanLine(r));
                const int z = flipZ ? zs.First + r : zs.Last - r;
                // A row whose cells are consecutive points (points added row
                // by row) is coloured straight from the value list.
                const int first = byValue && !flipX ? ConsecutiveGridRow(xs.First, z, w) : -1;
                if (first >= 0) {
                    GetValueColorValues(ys + first, w, rowColors.data());
                    for (int c = 0; c < w; ++c) put(line, c, rowColors[static_cast<size_t>(c)]);
                    continue;
                }
                for (int c = 0; c < w; ++c) {
                    const int i = GridIndex(flipX ? xs.Last - c : xs.First + c, z);
                    rowIndex[static_cast<size_t>(c)] = i >= 0 && i < n ? i : -1;
                    // A cell without a point gets 0 merely to fill the array; its colour is not
                    // used, as rowIndex holds -1 for it.
                    if (byValue) rowValues[static_cast<size_t>(c)] = i >= 0 && i < n ? ys[i] : 0;
                }
                if (byValue) GetValueColorValues(rowValues.data(), w, rowColors.data());
                for (int c = 0; c < w; ++c) {
                    const int i = rowIndex[static_cast<size_t>(c)];
                    TColor color = clNone;
                    if (i >= 0) color = byValue ? rowColors[static_cast<size_t>(c)] : GetValueColor(i);
                    put(line, c, color);
                }
            }
            // Pictures coloured by events or by point may look different next time with the same
            // record, so they are not marked as reusable.
            FPictureValid = cellsByValue;
            FPictureFrom = source;
            FPicturePalette = Palette();
            FPictureHoles = holes;
        } else {
            // With a clear brush the cells are not painted. The white picture is made fully
            // transparent, so only grid lines and frame remain to be seen.
            FPictureValid = false;
            FBitmap->Canvas()->Brush()->SetColor(clWhite);
            FBitmap->Canvas()->FillRect(TRect(0, 0, w, ht));
        }
        // White shows the background where a cell has no colour.
        FBitmap->SetTransparent(holes || !paint);
        TBitmap* picture = FBitmap;
        std::unique_ptr<TBitmap> smooth;
        // Smoothing blends neighbouring cells, so it needs at least two each way and an area to
        // draw on. The smoothed picture is made at screen size and lasts for this drawing only.
        if (FSmoothBitmap && w >= 2 && ht >= 2 && pixels.Width() > 0 && pixels.Height() > 0) {
            smooth.reset(new TBitmap);
            smooth->SetPixelFormat(pf24bit);
            smooth->SetSize(pixels.Width(), pixels.Height());
            SmoothStretch(FBitmap, smooth.get());
            smooth->SetTransparentColor(clWhite);
            smooth->SetTransparent(FBitmap->Transparent());
            picture = smooth.get();
        }
        // In a view that is really turned, the picture is laid into the 3D plane by the canvas. In
        // the other cases a plain rectangle on the screen is enough.
        if (is3D && !canvas->RotationDisabled() && FParentChart->View3DOptions() &&
            !FParentChart->View3DOptions()->Orthogonal())
            canvas->StretchDraw(pixels, picture, StartZ);
        else if (PlotKeepColorGridPictures && !is3D && picture == FBitmap && !FBitmap->Transparent() &&
                 PlainPixels(canvas->ReferenceCanvas()) &&
                 pixels.Width() > 0 && pixels.Height() > 0 && FPictureValid) {
            // Stretched once per picture and size; drawn by a copy after.
            if (!FStretched) {
                FStretched = std::make_unique<TBitmap>();
                FStretched->SetPixelFormat(pf32bit);
                // A number that differs from the present one makes sure that the new copy is
                // filled below.
                FStretchedVersion = FPictureVersion - 1;
            }
            if (FStretchedVersion != FPictureVersion || FStretched->Width() != pixels.Width() ||
                FStretched->Height() != pixels.Height()) {
                FStretched->SetSize(pixels.Width(), pixels.Height());
                FStretched->Canvas()->StretchDraw(TRect(0, 0, pixels.Width(), pixels.Height()), FBitmap);
                FStretchedVersion = FPictureVersion;
            }
            canvas->StretchDraw(pixels, FStretched.get());
        } else {
            // The copy fits none of the other cases, so its memory is given back.
            FStretched.reset();
            canvas->StretchDraw(is3D ? canvas->CalcRect3D(pixels, StartZ) : pixels, picture);
        }
    } else {
        canvas->Pen()->SetStyle(psClear);
        canvas->Brush()->SetStyle(bsSolid);
        const double* xv = XValues()->Values();
        const double* zv = ZValues()->Values();
        for (int z = 1; z < FNumZValues; ++z)
            for (int x = 1; x < FNumXValues; ++x) {
                // A cell needs its right and upper neighbour to know where it ends. The last
                // column and row therefore draw nothing of their own, and a missing neighbour
                // leaves a gap.
                const int i = GridIndex(x, z), right = GridIndex(x + 1, z), up = GridIndex(x, z + 1);
                if (i < 0 || right < 0 || up < 0) continue;
                const TColor color = GetValueColor(i);
                if (color == clNone) continue;
                canvas->Brush()->SetColor(color);
                TRect r(h->CalcXPosValue(xv[i]), v->CalcYPosValue(zv[up]), h->CalcXPosValue(xv[right]),
                        v->CalcYPosValue(zv[i]));
                r = OrientRectangle(r);
                if (is3D)
                    canvas->RectangleWithZ(r, StartZ);
                else  // without a pen a rectangle leaves out its right and bottom edge
                    canvas->Rectangle(TRect(r.Left, r.Top, r.Right + 1, r.Bottom + 1));
            }
        // The frame and the lines cover the part of the data that lies within the axis range, so a
        // zoomed chart does not draw them beyond its edges.
        double a0 = h->CalcPosPoint(h->StartPos()), a1 = h->CalcPosPoint(h->EndPos());
        double b0 = v->CalcPosPoint(v->StartPos()), b1 = v->CalcPosPoint(v->EndPos());
        const int xl = h->CalcXPosValue(std::max(std::min(a0, a1), MinXValue()));
        const int xr = h->CalcXPosValue(std::min(std::max(a0, a1), MaxXValue()));
        const int yl = v->CalcYPosValue(std::max(std::min(b0, b1), MinZValue()));
        const int yh = v->CalcYPosValue(std::min(std::max(b0, b1), MaxZValue()));
        pixels = TRect(std::min(xl, xr), std::min(yl, yh), std::max(xl, xr), std::max(yl, yh));
    }
    if (Pen()->Visible()) {
        canvas->SetBackMode(cbmTransparent);
        canvas->AssignVisiblePen(Pen());
        DrawGridLines(pixels, extra);
    }
    if (FFrame->Visible()) {
        canvas->SetBackMode(cbmTransparent);
        canvas->AssignVisiblePen(FFrame);
        canvas->Brush()->SetStyle(bsClear);
        if (is3D)
            canvas->RectangleWithZ(pixels, StartZ);
        else
            canvas->Rectangle(pixels);
    }
}

void TColorGridSeries::DrawGridLines(const TRect& R, int Extra) {
    TCanvas3D* canvas = Canvas3D();
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    const bool is3D = FParentChart && FParentChart->View3D();
    const double off = FCenteredPoints ? 0.5 : 0;
    // An every-0 setting (from a stream) counts as every line.
    const int zEvery = std::max(1, FZGridEvery), xEvery = std::max(1, FXGridEvery);
    // Lines lie between the cells; the outer edges are left to the frame. With 10 rows and every
    // 3, (10 - 1) / 3 = 3 lines are drawn, before rows 4, 7 and 10.
    for (int k = 1; k <= (FNumZValues - Extra - 1) / zEvery; ++k) {
        // The position is read from the point in the first column of that row. When that point is
        // missing, the line is left out.
        const int i = GridIndex(1, k * zEvery + 1);
        if (i < 0 || i >= Count()) continue;
        const int y = v->CalcYPosValue(ZValues()->Value(i) - off);
        if (is3D)
            canvas->HorizLine3D(R.Left, R.Right, y, StartZ);
        else
            canvas->DoHorizLine(R.Left, R.Right, y);
    }
    for (int k = 1; k <= (FNumXValues - Extra - 1) / xEvery; ++k) {
        const int i = GridIndex(k * xEvery + 1, 1);
        if (i < 0 || i >= Count()) continue;
        const int x = h->CalcXPosValue(XValues()->Value(i) - off);
        if (is3D)
            canvas->VertLine3D(x, R.Top, R.Bottom, StartZ);
        else
            canvas->DoVertLine(x, R.Top, R.Bottom);
    }
}

int TColorGridSeries::Clicked(int X, int Y) {
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    if (Count() == 0 || !h || !v) return -1;
    // The cells are drawn at the series' front depth: the mouse is taken back there.
    if (FParentChart && FParentChart->View3D() && Canvas3D()) Canvas3D()->Calculate2DPosition(X, Y, StartZ);
    const double vx = h->CalcPosPoint(X), vy = v->CalcPosPoint(Y);
    if (!IrregularGrid()) {
        const double off = FCenteredPoints ? 0.5 : 0;
        // Counts whole cells from the lowest value. With a lowest Z of 1 and a click at 4.3,
        // floor(3.3) = 3 gives row 4. Centred points shift the cells by half, hence the offset.
        const double row = std::floor(vy + off - ZValues()->GetMinValue());
        const double col = std::floor(vx + off - XValues()->GetMinValue());
        // The test asks for what must be true, so a position that is not a number is refused too.
        if (!(row >= 0 && col >= 0 && row < FNumZValues && col < FNumXValues)) return -1;
        return GridIndex(static_cast<int>(col) + 1, static_cast<int>(row) + 1);
    }
    // The cell between two neighbouring distinct values, found through the
    // grid index whatever order the points were added in.
    const std::vector<double>& xl = GridXValues();
    const std::vector<double>& zl = GridZValues();
    const auto cell = [](const std::vector<double>& l, double value) {
        // A cell needs two values to lie between. The last value itself belongs to no cell, as
        // none begins there.
        if (l.size() < 2 || !(value >= l.front()) || !(value < l.back())) return -1;
        return static_cast<int>(std::upper_bound(l.begin(), l.end(), value) - l.begin()) - 1;
    };
    const int col = cell(xl, vx), row = cell(zl, vy);
    if (col < 0 || row < 0) return -1;
    return GridIndex(col + 1, row + 1);
}

void TColorGridSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    // On a regular grid whose cells begin at their values, the centre is half a unit further on.
    // Centred points already lie in the middle, and on an irregular grid the mark is put at the
    // point itself.
    const double half = !IrregularGrid() && !FCenteredPoints ? 0.5 : 0;
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    if (h && v) {
        const int x = h->CalcXPosValue(XValues()->Value(ValueIndex) + half);
        const int y = v->CalcYPosValue(ZValues()->Value(ValueIndex) + half);
        APosition.TopLeft = TPoint(x - APosition.Width / 2, y - APosition.Height / 2);
    }
    TCustom3DGridSeries::DrawMark(ValueIndex, St, APosition);
}

void TColorGridSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DGridSeries::PrepareForGallery(IsEnabled);
    FSampling = true;
    CreateValues(8, 4);
}

void TColorGridSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustom3DGridSeries::CreateSubGallery(AddSubChart);
    if (AddSubChart) AddSubChart(PlotMsg_NoGrid);
}

void TColorGridSeries::SetSubGallery(TChartSeries* Series, int Index) {
    // Number 2 is the variant without grid lines that CreateSubGallery adds here.
    if (Index == 2 && Series)
        Series->Pen()->SetVisible(false);
    else
        TCustom3DGridSeries::SetSubGallery(Series, Index);
}

void TColorGridSeries::GalleryChanged3D(bool Is3D) {
    TCustom3DGridSeries::GalleryChanged3D(Is3D);
    if (!FParentChart) return;
    FParentChart->SetView3D(Is3D);
    FParentChart->SetClipPoints(true);
}

void TColorGridSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TColorGridSeries*>(Source)) {
        FCenteredPoints = s->FCenteredPoints;
        FSmoothBitmap = s->FSmoothBitmap;
        FFrame->Assign(s->FFrame);
    }
    TCustom3DGridSeries::Assign(Source);
}

// ---------------------------------------------------------------------------
// TVector3DSeries

KW_IMPLEMENT_CLASS(TVector3DSeries)
void TVector3DSeries::DescribeClass(TClassBuilder<TVector3DSeries>& c) {
    using T = TVector3DSeries;
    c.Property("ArrowHeight", &T::ArrowHeight, &T::SetArrowHeight).Default(4);
    c.Property("ArrowWidth", &T::ArrowWidth, &T::SetArrowWidth).Default(4);
    c.Property("EndArrow", &T::EndArrow, &T::SetEndArrow);
    c.Property("EndXValues", &T::EndXValues, &T::SetEndXValues);
    c.Property("EndYValues", &T::EndYValues, &T::SetEndYValues);
    c.Property("EndZValues", &T::EndZValues, &T::SetEndZValues);
    c.Property("StartArrow", &T::StartArrow, &T::SetStartArrow);
}

TVector3DSeries::TVector3DSeries(TComponent* AOwner) : TCustom3DPaletteSeries(AOwner) {
    FEndXValues = new TChartValueList(this, "EndX");
    FEndYValues = new TChartValueList(this, "EndY");
    FEndZValues = new TChartValueList(this, "EndZ");
    const TNotifyEvent changed(this, &TCustomChartElement::CanvasChanged);
    FStartArrow = new TChartHiddenPen(changed);
    // An automatic colour on a head pen means that the head takes the colour of its vector, as
    // DrawHead decides.
    FStartArrow->SetColor(clPlotAuto);
    FEndArrow = new TChartPen(changed);
    FEndArrow->SetColor(clPlotAuto);
    FStartArrow->KeepStartingValues();
    FEndArrow->KeepStartingValues();
    LimitToVisiblePoints = false;
    XValues()->InitDateTime(false);
}

TVector3DSeries::~TVector3DSeries() {
    delete FEndArrow;
    delete FStartArrow;
}

int TVector3DSeries::AddVector(double X0, double Y0, double Z0, double X1, double Y1, double Z1,
                               const AnsiString& Text, TColor Color) {
    // The end point is left with its three lists before the start point is added, as AddXYZ does
    // for Z. All six coordinates thus belong to the same point.
    FEndXValues->PendingValue = X1;
    FEndYValues->PendingValue = Y1;
    FEndZValues->PendingValue = Z1;
    return AddXYZ(X0, Y0, Z0, Text, Color);
}

void TVector3DSeries::DrawHead(TPen* Pen, TColor Color, const TPoint& P, int Z, double S, double C) {
    TCanvas3D* canvas = Canvas3D();
    canvas->AssignVisiblePenColor(Pen, Pen->Color() == clPlotAuto ? Color : Pen->Color());
    const int w = FArrowWidth, h = FArrowHeight;
    // The two strokes run from points behind the tip, turned by the direction of the vector. S and
    // C are the sine and cosine of its angle on the screen, where Y grows downwards. For a vector
    // to the right, S = 0 and C = 1, and with sizes of 4 the strokes begin 4 pixels left of the
    // tip, 4 above and 4 below it.
    canvas->MoveTo3D(P.x + RoundEven(-w * C - h * S), P.y + RoundEven(w * S - h * C), Z);
    canvas->LineTo3D(P.x, P.y, Z);
    canvas->LineTo3D(P.x + RoundEven(-w * C + h * S), P.y + RoundEven(w * S + h * C), Z);
}

void TVector3DSeries::DrawValue(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    canvas->SetBackMode(cbmTransparent);
    const TColor color = GetValueColor(ValueIndex);
    // A vector without a colour is left out, with its heads.
    if (color == clNone) return;
    canvas->AssignVisiblePenColor(Pen(), color);
    const TPoint start(CalcXPos(ValueIndex), CalcYPos(ValueIndex));
    const int startZ = CalcZPos(ValueIndex);
    const TPoint end(CalcXPosValue(FEndXValues->Value(ValueIndex)), CalcYPosValue(FEndYValues->Value(ValueIndex)));
    const int endZ = CalcZPosValue(FEndZValues->Value(ValueIndex));
    canvas->MoveTo3D(start.x, start.y, startZ);
    canvas->LineTo3D(end.x, end.y, endZ);
    if (!FStartArrow->Visible() && !FEndArrow->Visible()) return;
    // The direction is measured between the projected ends, so the heads line up with the line as
    // it is seen and not as it lies in the box. The difference in Y is reversed because screen
    // rows count downwards.
    const TPoint ps = canvas->Calculate3DPosition(start, startZ), pe = canvas->Calculate3DPosition(end, endZ);
    const double theta = std::atan2(static_cast<double>(ps.y - pe.y), static_cast<double>(pe.x - ps.x));
    const double s = std::sin(theta), c = std::cos(theta);
    if (FStartArrow->Visible()) DrawHead(FStartArrow, color, start, startZ, s, c);
    if (FEndArrow->Visible()) DrawHead(FEndArrow, color, end, endZ, s, c);
}

void TVector3DSeries::DrawAllValues() {
    if (Canvas3D()) Canvas3D()->SetBackMode(cbmTransparent);
    TCustom3DPaletteSeries::DrawAllValues();
}

// Vectors may point beyond their start points, so each limit takes the ends into account. Without
// that the axes would cut the heads off.
double TVector3DSeries::MinXValue() { return std::min(XValues()->GetMinValue(), FEndXValues->GetMinValue()); }
double TVector3DSeries::MaxXValue() { return std::max(XValues()->GetMaxValue(), FEndXValues->GetMaxValue()); }
double TVector3DSeries::MinYValue() { return std::min(YValues()->GetMinValue(), FEndYValues->GetMinValue()); }
double TVector3DSeries::MaxYValue() { return std::max(YValues()->GetMaxValue(), FEndYValues->GetMaxValue()); }
double TVector3DSeries::MinZValue() { return std::min(ZValues()->GetMinValue(), FEndZValues->GetMinValue()); }
double TVector3DSeries::MaxZValue() { return std::max(ZValues()->GetMaxValue(), FEndZValues->GetMaxValue()); }

bool TVector3DSeries::IsValidSourceOf(TChartSeries* Value) {
    return Value != this && dynamic_cast<TVector3DSeries*>(Value) != nullptr;
}

void TVector3DSeries::AddSampleValues(int NumValues, bool) {
    for (int i = 0; i < NumValues; ++i) {
        // The angle makes four full turns over all samples, whatever their number.
        const double t = i * 8 * std::numbers::pi / NumValues;
        const double s = std::sin(t), c = std::cos(t);
        AddVector(i + s, i, c, i + 2 * s, i + 0.6 * NumValues * s * c, (i + 1) * c);
    }
}

void TVector3DSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DPaletteSeries::PrepareForGallery(IsEnabled);
    // The samples are added to what is there, so the old points have to go first.
    Clear();
    AddSampleValues(NumSampleValues());
}

void TVector3DSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TVector3DSeries*>(Source)) {
        FArrowHeight = s->FArrowHeight;
        FArrowWidth = s->FArrowWidth;
        FEndArrow->Assign(s->FEndArrow);
        FStartArrow->Assign(s->FStartArrow);
    }
    TCustom3DPaletteSeries::Assign(Source);
}

// ---------------------------------------------------------------------------
// TTowerSeries

KW_IMPLEMENT_CLASS(TTowerSeries)
void TTowerSeries::DescribeClass(TClassBuilder<TTowerSeries>& c) {
    using T = TTowerSeries;
    c.Property("Brush", &TCustomChartElement::Brush, &TCustomChartElement::SetBrush);
    c.Property("Dark3D", &T::Dark3D, &T::SetDark3D).Default(true);
    c.Property("Origin", &T::Origin, &T::SetOrigin);
    c.Property("Pen", &TCustomChartElement::Pen, &TCustomChartElement::SetPen);
    c.Property("PercentDepth", &T::PercentDepth, &T::SetPercDepth).Default(100);
    c.Property("PercentWidth", &T::PercentWidth, &T::SetPercWidth).Default(100);
    c.Property("TowerStyle", &T::TowerStyle, &T::SetTowerStyle).Default(tsCube);
    c.Property("Transparency", &T::Transparency, &T::SetTransparency).Default(0);
    c.Property("UseOrigin", &T::UseOrigin, &T::SetUseOrigin).Default(false);
}

TTowerSeries::TTowerSeries(TComponent* AOwner) : TCustom3DGridSeries(AOwner) {}

void TTowerSeries::SetTowerStyle(TTowerStyle Value) {
    if (FTowerStyle == Value) return;
    FTowerStyle = Value;
    Repaint();
}

void TTowerSeries::CalcFactors() {
    // Half the width as a share of a cell: 100 percent gives 0.5 to each side of the point, so
    // neighbouring towers touch. CalcCell uses both factors, so this must run before it.
    FHalfWidth = FPercentWidth * 0.005;
    FHalfDepth = FPercentDepth * 0.005;
}

// Works out the box of one tower in pixels. Rect is ordered from top to bottom for shapes that do
// not care about direction, while TopY and BaseY keep the value and the base apart: for a value
// below the origin TopY lies beneath BaseY, and cones and pyramids then point down.
void TTowerSeries::CalcCell(int Index, int& TopY, TRect& Rect, int& Z0, int& Z1, int& BaseY) {
    const double x = XValues()->Value(Index), z = ZValues()->Value(Index);
    Rect.Left = CalcXPosValue(x - FHalfWidth);
    Rect.Right = CalcXPosValue(x + FHalfWidth);
    TopY = CalcYPos(Index);
    BaseY = CalcYPosValue(FUseOrigin ? FOrigin : YValues()->GetMinValue());
    Rect.Top = std::min(TopY, BaseY);
    Rect.Bottom = std::max(TopY, BaseY);
    Z0 = CalcZPosValue(z - FHalfDepth);
    Z1 = CalcZPosValue(z + FHalfDepth);
}

void TTowerSeries::DrawAllValues() {
    TCanvas3D* canvas = Canvas3D();
    if (Count() == 0 || !canvas) return;
    CalcFactors();
    canvas->AssignVisiblePen(Pen());
    canvas->AssignBrush(Brush(), GetSeriesColor());
    const bool fullRotation = canvas->GetSupportsFullRotation();
    TPlotBlend* blend = FTransparency > 0 ? canvas->BeginBlending(TRect(), FTransparency) : nullptr;
    // Columns and rows are walked so that far towers are drawn before near ones, by the same two
    // questions the surface asks.
    const bool forward = DrawValuesForward(), back = BackFaced();
    try {
        for (int xi = 0; xi < FNumXValues; ++xi) {
            const int x = forward ? xi + 1 : FNumXValues - xi;
            for (int zi = 0; zi < FNumZValues; ++zi) {
                const int z = back ? zi + 1 : FNumZValues - zi;
                const int i = GridIndex(x, z);
                if (i < 0 || i >= Count()) continue;
                const TColor color = GetValueColor(i);
                if (color == clNone) continue;
                if (canvas->Brush()->Style() != bsClear) canvas->Brush()->SetColor(color);
                int top, base, z0, z1;
                TRect r;
                CalcCell(i, top, r, z0, z1, base);
                // The blend must know the area a tower will cover before it is painted. A lid
                // covers just its projected rectangle; the solid shapes are taken to cover the
                // front and back faces together.
                if (blend && !fullRotation) {
                    if (FTowerStyle == tsCover) {
                        const TPoint p[4] = {canvas->Calculate3DPosition(r.Left, top, z0),
                                             canvas->Calculate3DPosition(r.Right, top, z0),
                                             canvas->Calculate3DPosition(r.Right, top, z1),
                                             canvas->Calculate3DPosition(r.Left, top, z1)};
                        blend->SetRectangle(RectFromPolygon(p, 4));
                    } else {
                        TRect a = OrientRectangle(canvas->CalcRect3D(r, z0)), b = OrientRectangle(canvas->CalcRect3D(r, z1));
                        blend->SetRectangle(TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top),
                                                  std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)));
                    }
                }
                switch (FTowerStyle) {
                case tsCube: canvas->Cube(r, z0, z1, FDark3D); break;
                case tsRectangle: canvas->RectangleWithZ(r, (z0 + z1) / 2); break;
                case tsCover: canvas->RectangleY(r.Left, top, r.Right, z0, z1); break;
                case tsCylinder: canvas->Cylinder(true, r.Left, r.Top, r.Right, r.Bottom, z0, z1, FDark3D); break;
                case tsArrow: {
                    const int cx = (r.Left + r.Right) / 2, width = r.Right - r.Left;
                    canvas->Arrow(true, TPoint(cx, base), TPoint(cx, top), width, width / 2, (z0 + z1) / 2, 50);
                    break;
                }
                // The apex is at the top value: below the base the solid points down.
                case tsCone: canvas->Cone(true, r.Left, top, r.Right, base, z0, z1, FDark3D, 0); break;
                case tsPyramid: canvas->Pyramid(true, r.Left, top, r.Right, base, z0, z1, FDark3D); break;
                case tsSlantCube: {
                    // The slanted cube is a cylinder with four sides. The number of sides is
                    // shared by the whole program, so it is put back at once, also after an
                    // exception, or later cylinders would be drawn with four sides.
                    const int old = PlotNumCylinderSides;
                    PlotNumCylinderSides = 4;
                    try {
                        canvas->Cylinder(true, r.Left, r.Top, r.Right, r.Bottom, z0, z1, FDark3D);
                    } catch (...) {
                        PlotNumCylinderSides = old;
                        throw;
                    }
                    PlotNumCylinderSides = old;
                    break;
                }
                }
                // Each tower is mixed in by itself, so towers behind show through those in front.
                // A canvas that turns freely blends the whole drawing once at the end.
                if (blend && !fullRotation) blend->DoBlend(FTransparency);
            }
        }
    } catch (...) {
        delete blend;
        throw;
    }
    // The canvas ends the blending for a free view. In the other case every tower has already been
    // mixed in, and the object only has to be released.
    if (blend && fullRotation)
        canvas->EndBlending(blend);
    else
        delete blend;
}

int TTowerSeries::Clicked(int X, int Y) {
    TCanvas3D* canvas = Canvas3D();
    if (Count() == 0 || !canvas) return -1;
    // Clicks can come before any drawing, so the half sizes are worked out here as well.
    CalcFactors();
    // Only lids are hit; the chart finds the marks by itself.
    if (FTowerStyle != tsCover) return -1;
    const TPoint click(X, Y);
    for (int x = 1; x <= FNumXValues; ++x)
        for (int z = 1; z <= FNumZValues; ++z) {
            const int i = GridIndex(x, z);
            if (i < 0 || i >= Count()) continue;
            int top, base, z0, z1;
            TRect r;
            CalcCell(i, top, r, z0, z1, base);
            const TPoint p[4] = {canvas->Calculate3DPosition(r.Left, top, z0), canvas->Calculate3DPosition(r.Right, top, z0),
                                 canvas->Calculate3DPosition(r.Right, top, z1), canvas->Calculate3DPosition(r.Left, top, z1)};
            if (PointInPolygon(click, p, 4)) return i;
        }
    return -1;
}

void TTowerSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    TCustom3DGridSeries::DrawMark(ValueIndex, St, APosition);
}

// Towers stand on their points and reach half a cell to each side at full width, so the limits of
// X and Z go that far. Without the margin the outer towers would be cut in half.
double TTowerSeries::MinXValue() { return XValues()->GetMinValue() - 0.5; }
double TTowerSeries::MaxXValue() { return XValues()->GetMaxValue() + 0.5; }
double TTowerSeries::MinZValue() { return ZValues()->GetMinValue() - 0.5; }
double TTowerSeries::MaxZValue() { return ZValues()->GetMaxValue() + 0.5; }

void TTowerSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DGridSeries::PrepareForGallery(IsEnabled);
    FSampling = true;
    CreateValues(5, 5);
}

void TTowerSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustom3DGridSeries::CreateSubGallery(AddSubChart);
    if (!AddSubChart) return;
    // The order fixes the numbers 2 to 11 that SetSubGallery answers to.
    for (const AnsiString* name : {&PlotMsg_NoBorder, &PlotMsg_SingleColor, &PlotMsg_Marks, &PlotMsg_Hollow,
                                   &PlotMsg_Rectangle, &PlotMsg_Cover, &PlotMsg_Circle, &PlotMsg_GalleryArrow,
                                   &PlotMsg_Cone, &PlotMsg_GalleryPyramid})
        AddSubChart(*name);
}

void TTowerSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TTowerSeries*>(Series);
    if (!s) return;
    switch (Index) {
    case 2: s->Pen()->SetVisible(false); return;
    case 3: s->SetUsePalette(false); return;
    case 4: s->Marks()->SetVisible(true); return;
    case 5: s->Brush()->SetStyle(bsClear); return;
    case 6: s->SetTowerStyle(tsRectangle); return;
    case 7: s->SetTowerStyle(tsCover); return;
    case 8: s->SetTowerStyle(tsCylinder); return;
    case 9: s->SetTowerStyle(tsArrow); return;
    case 10: s->SetTowerStyle(tsCone); return;
    case 11: s->SetTowerStyle(tsPyramid); return;
    default: TCustom3DGridSeries::SetSubGallery(Series, Index);
    }
}

void TTowerSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TTowerSeries*>(Source)) {
        FTowerStyle = s->FTowerStyle;
        FPercentWidth = s->FPercentWidth;
        FPercentDepth = s->FPercentDepth;
        FDark3D = s->FDark3D;
        FUseOrigin = s->FUseOrigin;
        FOrigin = s->FOrigin;
        FTransparency = s->FTransparency;
    }
    TCustom3DGridSeries::Assign(Source);
}

// ---------------------------------------------------------------------------

namespace {
// The classes are registered for streaming when the program starts, before any function is called.
// The comma expression only serves to give the constant a value. The gallery entries are a
// separate matter, added by DizOzaduInitialization.
const bool gDizOzaduStreamClasses = (RegisterClasses({TSurfaceSeries::StaticClass(), TContourSeries::StaticClass(),
                                              TWaterFallSeries::StaticClass(), TColorGridSeries::StaticClass(),
                                              TVector3DSeries::StaticClass(), TTowerSeries::StaticClass()}),
                             true);
}

void DizOzaduInitialization() {
    RegisterPlotSeries(TSurfaceSeries::StaticClass(), &PlotMsg_GallerySurface, &PlotMsg_Gallery3D, 1);
    RegisterPlotSeries(TContourSeries::StaticClass(), &PlotMsg_GalleryContour, &PlotMsg_Gallery3D, 1);
    RegisterPlotSeries(TWaterFallSeries::StaticClass(), &PlotMsg_GalleryWaterFall, &PlotMsg_Gallery3D, 1);
    RegisterPlotSeries(TColorGridSeries::StaticClass(), &PlotMsg_GalleryColorGrid, &PlotMsg_Gallery3D, 1);
    RegisterPlotSeries(TVector3DSeries::StaticClass(), &PlotMsg_GalleryVector3D, &PlotMsg_Gallery3D, 1);
    RegisterPlotSeries(TTowerSeries::StaticClass(), &PlotMsg_GalleryTower, &PlotMsg_Gallery3D, 1);
}

void DizOzaduFinalization() {
    // This list has to name the same six classes that DizOzaduInitialization registers, or an
    // entry would stay behind in the gallery.
    UnRegisterPlotSeries({TSurfaceSeries::StaticClass(), TContourSeries::StaticClass(), TWaterFallSeries::StaticClass(),
                          TColorGridSeries::StaticClass(), TVector3DSeries::StaticClass(),
                          TTowerSeries::StaticClass()});
}
