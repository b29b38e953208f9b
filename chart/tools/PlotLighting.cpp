// PlotLighting: the light tool (see the header).
#include "chart/tools/PlotLighting.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/TypInfoWithdraw.h"

#include <cmath>
#include <cstdint>

namespace {
// The shading bitmap all light tools share; made at the first shading, sized
// anew only when the image size changes.
TBitmap* gShade = nullptr;

// Halves to even, as the shading's amounts are rounded.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

KW_IMPLEMENT_CLASS(TLightTool)
void TLightTool::DescribeClass(TClassBuilder<TLightTool>& c) {
    using T = TLightTool;
    // It shades the picture: no brush, no pen to edit or store.
    WithdrawPublishedProperty(StaticClass(), "Brush");
    WithdrawPublishedProperty(StaticClass(), "Pen");
    c.Property("Factor", &T::Factor, &T::SetFactor).Default(10);
    c.Property("FollowMouse", &T::FollowMouse).Default(false);
    c.Property("Left", &T::Left, &T::SetLeft).Default(-1);
    c.Property("Style", &T::Style, &T::SetStyle).Default(lsLinear);
    c.Property("Top", &T::Top, &T::SetTop).Default(-1);
}

TLightTool::~TLightTool() = default;

AnsiString TLightTool::Description() const { return PlotExtended::PlotMsg_LightTool; }

void TLightTool::SetStyle(TLightStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Repaint();
}

void TLightTool::SetParentChart(TCustomAxisPanel* Value) {
    TPlotCustomTool::SetParentChart(Value);
    if (Value) Repaint();
}

void TLightTool::ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) {
    TPlotCustomTool::ChartMouseEvent(Event, Button, Shift, X, Y);
    if (!Active() || !FollowMouse || Event != cmeMove) return;
    FLeft = X;
    FTop = Y;
    Repaint();
}

void TLightTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomTool::ChartEvent(Event);
    if (Event != cteAfterDraw || !Active()) return;
    // A drawing started by Iluminate itself keeps the copy being made.
    if (FInProgress) return;
    FImage.reset();
    Iluminate();
}

// The default centre is the chart control's place in its parent plus half
// its size.
TPoint TLightTool::Centre() const {
    const TControl* c = FParentChart;
    const int x = c ? c->Left() + c->Width() / 2 : 0;
    const int y = c ? c->Top() + c->Height() / 2 : 0;
    return TPoint{FLeft == -1 ? x : FLeft, FTop == -1 ? y : FTop};
}

void TLightTool::Iluminate() {
    TCustomAxisPanel* chart = FParentChart;
    if (!chart || !chart->Canvas3D() || chart->Canvas3D()->Metafiling || FInProgress) return;
    FInProgress = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{FInProgress};
    const int w = chart->Width(), h = chart->Height();
    if (w <= 0 || h <= 0) return;
    if (!FImage || FImage->Width() != w || FImage->Height() != h) {
        FImage.reset();
        auto* canvas = dynamic_cast<TPlotCanvas3D*>(chart->Canvas3D());
        if (canvas && canvas->Bitmap()) {
            auto image = std::make_unique<TBitmap>();
            image->SetPixelFormat(pf24bit);
            image->SetSize(w, h);
            image->Canvas()->Draw(0, 0, canvas->Bitmap());
            FImage = std::move(image);
        } else {
            // The chart drawn again into a bitmap of its own, in the middle of
            // the drawing that called: that drawing's target and rectangles
            // are given back afterwards.
            TCanvas3D* canvas3D = chart->Canvas3D();
            TCanvas* target = canvas3D->ReferenceCanvas();
            const TRect bounds = chart->ChartBounds, rect = chart->ChartRect;
            try {
                FImage.reset(chart->PlotCreateBitmap(chart->Color(), TRect(0, 0, w, h), pf24bit));
            } catch (...) {
                canvas3D->SetCanvas(target);
                chart->ChartBounds = bounds;
                chart->RecalcWidthHeight(rect);
                throw;
            }
            canvas3D->SetCanvas(target);
            chart->ChartBounds = bounds;
            chart->RecalcWidthHeight(rect);
            FImage->SetPixelFormat(pf24bit);
        }
    }
    if (!gShade) gShade = new TBitmap;
    const TPoint c = Centre();
    ShadeLight(FImage.get(), gShade, c.x, c.y, FFactor, FStyle);
    chart->Canvas3D()->Draw(0, 0, gShade);
}

void ShadeLight(TBitmap* Source, TBitmap* Dest, int CX, int CY, int Factor, TLightStyle Style) {
    const int w = Source->Width(), h = Source->Height();
    if (Dest->PixelFormat() != pf24bit) Dest->SetPixelFormat(pf24bit);
    if (Dest->Width() != w || Dest->Height() != h) Dest->SetSize(w, h);
    if (w <= 0 || h <= 0) return;
    const double k = 100.0 / std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h);
    double f = Factor * 0.01;
    if (Style == lsLinear) f *= 20;
    // Each row through its own address: rows are padded, and a one-row image
    // has no second row to measure a stride by.
    for (int y = 0; y < h; ++y) {
        const auto* src = static_cast<const std::uint8_t*>(Source->ScanLine(y));
        auto* dst = static_cast<std::uint8_t*>(Dest->ScanLine(y));
        const long long dy = static_cast<long long>(y) - CY;
        for (int x = 0; x < w; ++x) {
            const long long dx = static_cast<long long>(x) - CX;
            const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            const int o = Style == lsLinear ? RoundEven(f * k * d) : RoundEven(f * ((d + 1) * k) * ((d + 1) * k));
            for (int b = 0; b < 3; ++b) {
                const int v = src[3 * x + b];
                int r;
                if (o <= 0) r = v;
                else if (o >= 255) r = 0;
                else r = o < v ? v - o : 0;
                dst[3 * x + b] = static_cast<std::uint8_t>(r);
            }
        }
    }
}

void PlotLightingInitialization() { RegisterPlotTools({TLightTool::StaticClass()}); }

void PlotLightingFinalization() {
    delete gShade;
    gShade = nullptr;
    UnRegisterPlotTools({TLightTool::StaticClass()});
}
