// DizOzadu: the XYZ series and their colouring by value.
#include "chart/series/DizOzadu.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace PlotExtended;

namespace {

// Round to nearest, halves to even; out-of-range values are pinned.
int RoundEven(double v) {
    if (!(v == v)) return 0;
    v = std::nearbyint(v);
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

int Channel(TColor c, int shift) { return (static_cast<int>(ColorToRGB(c)) >> shift) & 0xFF; }
TColor MakeColor(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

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
    XValues()->Order = loNone;
    UsesZValues = true;
    LimitToVisiblePoints = false;
}

int TCustom3DSeries::AddXYZ(double X, double Y, double Z, const AnsiString& Text, TColor Color) {
    FZValues->PendingValue = Z;
    return AddXY(X, Y, Text, Color);
}

void TCustom3DSeries::AddArray(const std::vector<std::vector<double>>& Values) {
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
    return a ? a->CalcPosValue(Value) : 0;
}
int TCustom3DSeries::CalcZPos(int Index) { return CalcZPosValue(FZValues->GetValue(Index)); }

bool TCustom3DSeries::BackFaced() {
    TChartAxis* a = DepthAxisOf();
    bool result = a && a->Inverted();
    if (FParentChart && FParentChart->View3DOptions()) {
        const int r = FParentChart->View3DOptions()->Rotation();
        if (r > 90 && r < 270) result = !result;
    }
    return result;
}

TChartValueList* TCustom3DSeries::ValueListOfAxis(TChartAxis* Axis) const {
    if (Axis && Axis->IsDepth) return FZValues;
    return TChartSeries::ValueListOfAxis(Axis);
}

bool TCustom3DSeries::AssociatedToAxis(TChartAxis* Axis) const {
    if (Axis && Axis->IsDepth) return true;
    return TChartSeries::AssociatedToAxis(Axis);
}

void TCustom3DSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    Marks()->ZPosition = CalcZPos(ValueIndex);
    TChartSeries::DrawMark(ValueIndex, St, APosition);
}

void TCustom3DSeries::CalcZOrder() {
    TChartSeries::CalcZOrder();
    // The box must hold this series' whole depth; raising (never lowering)
    // the chart's highest order keeps an earlier 3D series inside it too.
    if (FParentChart) FParentChart->MaxZOrder = std::max(FParentChart->MaxZOrder, InternalZOrder + FTimesZOrder);
}

void TCustom3DSeries::PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
    TChartSeries::PrepareLegendCanvas(ValueIndex, BackColor, BrushStyle);
    auto* chart = dynamic_cast<TCustomChart*>(FParentChart);
    if (chart && chart->Legend()->Symbol()->Continuous() && chart->Canvas3D())
        chart->Canvas3D()->Pen()->SetStyle(psClear);
}

bool TCustom3DSeries::IsValidSourceOf(TChartSeries* Value) {
    return Value != this && dynamic_cast<TCustom3DSeries*>(Value) != nullptr;
}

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

TCustom3DPaletteSeries::TCustom3DPaletteSeries(TComponent* AOwner) : TCustom3DSeries(AOwner) { CalcColorRange(); }

TCustom3DPaletteSeries::~TCustom3DPaletteSeries() { FPalette.clear(); }

void TCustom3DPaletteSeries::SetUseColorRange(bool Value) {
    SetBooleanProperty(FUseColorRange, Value);
    if (Value) SetColorEachPoint(false);
}

void TCustom3DPaletteSeries::SetUsePalette(bool Value) {
    SetBooleanProperty(FUsePalette, Value);
    if (Value) {
        SetColorEachPoint(false);
        if (FPalette.empty() && Count() > 0) CreateDefaultPalette(FPaletteSteps);
    }
}

void TCustom3DPaletteSeries::SetStartColor(TColor Value) {
    if (FStartColor == Value) return;
    FStartColor = Value;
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

void TCustom3DPaletteSeries::SetPaletteSteps(int Value) {
    FPaletteSteps = Value;
    CreateDefaultPalette(FPaletteSteps);
}
void TCustom3DPaletteSeries::SetPaletteMin(double Value) {
    FPaletteMin = Value;
    CreateDefaultPalette(FPaletteSteps);
}
void TCustom3DPaletteSeries::SetPaletteStep(double Value) {
    FPaletteStep = Value;
    CreateDefaultPalette(FPaletteSteps);
}
void TCustom3DPaletteSeries::SetUsePaletteMin(bool Value) {
    FUsePaletteMin = Value;
    CreateDefaultPalette(FPaletteSteps);
}

void TCustom3DPaletteSeries::SetPaletteStyle(TPlotPaletteStyle Value) {
    if (FPaletteStyle == Value) return;
    FPaletteStyle = Value;
    FPalette.clear();
    Changed();
}

int TCustom3DPaletteSeries::AddPalette(double Value, TColor Color) {
    const auto at = std::upper_bound(FPalette.begin(), FPalette.end(), Value,
                                     [](double v, const TCustom3DPaletteEntry& e) { return v < e.UpToValue; });
    const auto index = at - FPalette.begin();
    FPalette.insert(at, TCustom3DPaletteEntry{Value, Color});
    return static_cast<int>(index);
}

void TCustom3DPaletteSeries::CreateDefaultPalette(int NumSteps) {
    FPalette.clear();
    const double minY = YValues()->GetMinValue();
    const double maxY = YValues()->GetMaxValue();
    const double step = FPaletteStep != 0 ? FPaletteStep : (maxY - minY) / std::max(1, NumSteps - 1);
    const double first = FUsePaletteMin ? FPaletteMin : minY;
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
            const double c = i * scale / NumSteps;
            color = MakeColor(static_cast<int>((std::sin(c / 2) + 1) * 127), static_cast<int>((std::sin(c) + 1) * 127),
                              static_cast<int>((std::cos(c) + 1) * 127));
            break;
        }
        default: {
            int g = RoundEven(i * 255.0 / NumSteps);
            if (FPaletteStyle == psInvGray) g = 255 - g;
            color = MakeColor(g, g, g);
            break;
        }
        }
        FPalette.push_back(TCustom3DPaletteEntry{first + i * step, color});
    }
    Changed();
}

void TCustom3DPaletteSeries::CreateRangePalette() {
    FPalette.clear();
    const double minY = YValues()->GetMinValue();
    const double range = YValues()->GetMaxValue() - minY;
    const int n = FPaletteSteps;
    for (int i = 1; i <= n; ++i) {
        if (range > 0)
            AddPalette(minY + i * range / n, RangePercent(static_cast<double>(i) / n));
        else
            AddPalette(minY, FEndColor);
    }
}

void TCustom3DPaletteSeries::CheckPaletteEmpty() {
    if (Count() > 0 && FPalette.empty()) CreateDefaultPalette(FPaletteSteps);
}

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
    FInvRange = Count() > 0 && range > 0 && std::isfinite(range) ? 1.0 / range : 0;
}

TColor TCustom3DPaletteSeries::GetSurfacePaletteColor(double Value) const {
    // The first entry whose upper value exceeds Value; past the last, the last.
    const auto at = std::upper_bound(FPalette.begin(), FPalette.end(), Value,
                                     [](double v, const TCustom3DPaletteEntry& e) { return v < e.UpToValue; });
    return at == FPalette.end() ? FPalette.back().Color : at->Color;
}

TColor TCustom3DPaletteSeries::RangePercent(double Percent) const {
    int ch[3];
    if (FMidColor == clNone) {
        for (int c = 0; c < 3; ++c) ch[c] = FEnd[c] + RoundEven(Percent * FEndToNext[c]);
    } else if (Percent >= 0.5) {
        const double q = (Percent - 0.5) * 2;
        for (int c = 0; c < 3; ++c) ch[c] = FMid[c] + RoundEven(q * FMidToStart[c]);
    } else {
        const double q = Percent * 2;
        for (int c = 0; c < 3; ++c) ch[c] = FEnd[c] + RoundEven(q * FEndToNext[c]);
    }
    return MakeColor(ch[0], ch[1], ch[2]);
}

TColor TCustom3DPaletteSeries::GetValueColorValue(double Value) const {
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

TColor TCustom3DPaletteSeries::GetValueColor(int Index) const {
    TColor result = InternalColor(Index);
    if (result == clPlotAuto || result == clPlotColor) {
        if (ColorEachPoint() || (!FUseColorRange && !FUsePalette))
            result = TChartSeries::GetValueColor(Index);
        else
            result = GetValueColorValue(YValues()->GetValue(Index));
    }
    if (OnGetColor) OnGetColor(const_cast<TCustom3DPaletteSeries*>(this), Index, result);
    return result;
}

bool TCustom3DPaletteSeries::LegendShowsPalette() { return Count() > 0 && (FUseColorRange || FUsePalette); }

int TCustom3DPaletteSeries::CountLegendItems() {
    if (!LegendShowsPalette()) return TCustom3DSeries::CountLegendItems();
    const int l = static_cast<int>(FPalette.size());
    if (l == 0) return 0;
    // An every-0 legend lists every entry, as every-1 does.
    return FLegendEvery < 2 ? l : (l - 1) / FLegendEvery + 1;
}

int TCustom3DPaletteSeries::LegendPaletteIndex(int LegendIndex) const {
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
            if (FUseColorRange) return GetValueColorValue(e.UpToValue);
            if (FUsePalette) return e.Color;
        }
    }
    return TCustom3DSeries::LegendItemColor(LegendIndex);
}

void TCustom3DPaletteSeries::DrawLegendShape(int ValueIndex, const TRect& Rect) {
    TCanvas3D* canvas = Canvas3D();
    if (ValueIndex != -1 || !FUseColorRange || !canvas) {
        TCustom3DSeries::DrawLegendShape(ValueIndex, Rect);
        return;
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(Rect);
    TRect r(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    if (FMidColor == clNone) {
        canvas->GradientFill(r, FEndColor, FStartColor, gdTopBottom, 50);
    } else {
        const int mid = (r.Top + r.Bottom) / 2;
        canvas->GradientFill(TRect(r.Left, r.Top, r.Right, mid), FEndColor, FMidColor, gdTopBottom, 50);
        canvas->GradientFill(TRect(r.Left, mid, r.Right, r.Bottom), FMidColor, FStartColor, gdTopBottom, 50);
    }
}

void TCustom3DPaletteSeries::Clear() {
    TCustom3DSeries::Clear();
    if (FUsePalette) FPalette.clear();
}

void TCustom3DPaletteSeries::DoBeforeDrawChart() {
    TCustom3DSeries::DoBeforeDrawChart();
    CheckPaletteEmpty();
    CalcValueRange();
}

void TCustom3DPaletteSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DSeries::PrepareForGallery(IsEnabled);
    SetUseColorRange(false);
    Pen()->SetColor(IsEnabled ? clBlack : TColor(0x808080));
    SetUsePalette(IsEnabled);
    SetPaletteStyle(psRainbow);
}

void TCustom3DPaletteSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustom3DSeries::CreateSubGallery(AddSubChart);
    if (AddSubChart) AddSubChart(PlotMsg_ColorRange);
}

void TCustom3DPaletteSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TCustom3DPaletteSeries*>(Series);
    if (!s || Index != 1) return;
    s->SetUseColorRange(true);
    s->SetUsePalette(false);
}

void TCustom3DPaletteSeries::GalleryChanged3D(bool Is3D) {
    TCustom3DSeries::GalleryChanged3D(Is3D);
    if (!FParentChart) return;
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
        FUsePalette = s->FUsePalette;
        FUseColorRange = s->FUseColorRange;
        FStartColor = s->FStartColor;
        FEndColor = s->FEndColor;
        FMidColor = s->FMidColor;
        FLegendEvery = s->FLegendEvery;
        FPaletteSteps = s->FPaletteSteps;
        FPalette = s->FPalette;
        FUsePaletteMin = s->FUsePaletteMin;
        FPaletteStep = s->FPaletteStep;
        FPaletteMin = s->FPaletteMin;
        FPaletteStyle = s->FPaletteStyle;
        CalcColorRange();
    }
    TCustom3DSeries::Assign(Source);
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
    InitGridIndex(FNumXValues, FNumZValues);
}

void TCustom3DGridSeries::SetNumXValues(int Value) {
    if (FNumXValues == Value) return;
    FNumXValues = Value;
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
    const Int64 nx = std::max(0, NX) + Int64(1), nz = std::max(0, NZ) + Int64(1);
    if (nx * nz > MaxGridCells) {
        // Dimensions from a stream or a caller may be anything: index nothing
        // rather than exhaust memory.
        FIndexNX = FIndexNZ = 0;
        FGridIndex.clear();
        return;
    }
    FIndexNX = static_cast<int>(nx);
    FIndexNZ = static_cast<int>(nz);
    FGridIndex.assign(static_cast<size_t>(nx * nz), -1);
}

bool TCustom3DGridSeries::FillRegularIndex(int StartIndex) {
    const int n = Count();
    const double* xs = XValues()->Values();
    const double* zs = ZValues()->Values();
    double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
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
        InitGridIndex(0, 0);
        FNumXValues = FNumZValues = 0;
        return true;
    }
    const double spanX = std::nearbyint(maxX) - std::nearbyint(minX) + 1;
    const double spanZ = std::nearbyint(maxZ) - std::nearbyint(minZ) + 1;
    // Far-apart coordinates would make a huge, nearly empty index.
    if ((spanX + 1) * (spanZ + 1) > MaxGridCells) return false;
    const double xMin = std::nearbyint(minX), zMin = std::nearbyint(minZ);
    const int nx = static_cast<int>(spanX), nz = static_cast<int>(spanZ);
    InitGridIndex(nx, nz);
    for (int i = StartIndex; i < n; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(zs[i])) continue;
        const int x = static_cast<int>(std::nearbyint(xs[i]) - xMin) + 1;
        const int z = static_cast<int>(std::nearbyint(zs[i]) - zMin) + 1;
        FGridIndex[static_cast<size_t>(z) * static_cast<size_t>(FIndexNX) + static_cast<size_t>(x)] = i;
    }
    FNumXValues = nx;
    FNumZValues = nz;
    return true;
}

void TCustom3DGridSeries::FillIrregularIndex(int StartIndex) {
    const int n = Count();
    const double* xs = XValues()->Values();
    const double* zs = ZValues()->Values();
    FXList.clear();
    FZList.clear();
    FXList.reserve(static_cast<size_t>(n - StartIndex));
    FZList.reserve(static_cast<size_t>(n - StartIndex));
    for (int i = StartIndex; i < n; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(zs[i])) continue;
        FXList.push_back(xs[i]);
        FZList.push_back(zs[i]);
    }
    for (std::vector<double>* l : {&FXList, &FZList}) {
        std::sort(l->begin(), l->end());
        l->erase(std::unique(l->begin(), l->end()), l->end());
    }
    const int nx = static_cast<int>(FXList.size()), nz = static_cast<int>(FZList.size());
    InitGridIndex(nx, nz);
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
    StartIndex = std::clamp(StartIndex, 0, Count());
    if (FIrregularGrid || !FillRegularIndex(StartIndex)) FillIrregularIndex(StartIndex);
}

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
    if (X >= 0 && Z >= 0 && X < FIndexNX && Z < FIndexNZ)
        FGridIndex[static_cast<size_t>(Z) * static_cast<size_t>(FIndexNX) + static_cast<size_t>(X)] = added;
}

bool TCustom3DGridSeries::CanCreateValues() const {
    return static_cast<bool>(OnGetYValue) || ComponentState().Contains(csDesigning) || FSampling;
}

double TCustom3DGridSeries::GetXZValue(int X, int Z) {
    if (OnGetYValue) {
        double result = 0;
        OnGetYValue(this, X, Z, result);
        return result;
    }
    if (!ComponentState().Contains(csDesigning) && !FSampling) return 0;
    const double cx = std::cos(X / (0.2 * FNumXValues));
    const double cz = std::cos(Z / (0.2 * FNumZValues));
    return 0.5 * cx * cx + cz * cz - std::cos(Z / (0.5 * FNumZValues));
}

void TCustom3DGridSeries::CreateValues(int NX, int NZ) {
    if (!CanCreateValues()) return;
    FNumXValues = NX;
    FNumZValues = NZ;
    const int oldCapacity = PlotDefaultCapacity;
    struct Restore {
        int value;
        ~Restore() { PlotDefaultCapacity = value; }
    } restore{oldCapacity};
    PlotDefaultCapacity = static_cast<int>(std::clamp<Int64>(Int64(NX) * NZ, 1, MaxGridCells));
    Clear();
    BeginUpdate();
    try {
        for (int z = 1; z <= NZ; ++z)
            for (int x = 1; x <= NX; ++x) AddXYZ(x, GetXZValue(x, z), z);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    CreateDefaultPalette(PaletteSteps());
}

void TCustom3DGridSeries::AddSampleValues(int NumValues, bool) {
    if (NumValues <= 0) return;
    const bool old = FSampling;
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
    InitGridIndex(FNumXValues, FNumZValues);
}

void TCustom3DGridSeries::AddValues(TChartSeries* Source) {
    if (auto* g = dynamic_cast<TCustom3DGridSeries*>(Source)) {
        FNumXValues = g->FNumXValues;
        FNumZValues = g->FNumZValues;
    }
    TCustom3DPaletteSeries::AddValues(Source);
    FillGridIndex();
    Repaint();
}

void TCustom3DGridSeries::DoBeforeDrawChart() {
    TCustom3DPaletteSeries::DoBeforeDrawChart();
    if (Count() > 0) FillGridIndex();
}

bool TCustom3DGridSeries::IsValidSeriesSource(TChartSeries* Value) {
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

void DizOzaduInitialization() {}
void DizOzaduFinalization() {}
