// Fuzz target of the polar, radar, polar bar, wind rose, clock, Smith, error,
// error bar, high-low and box plot series: a chart and one series of the
// type the first byte picks are read from a component stream whose chart and
// series properties come from the input (axis increments, ranges and flags,
// the series' own properties and "Data" block), points are added from the
// input's bytes (NaN and infinities among them), and the chart is drawn into
// a 200x150 bitmap in 2D or 3D and clicked. No crash, no hang.
//
// Input: byte 0 the type, byte 1 flags (bit 0: 3D, bit 1: axes in front,
// bit 2: logarithmic radius axis, bit 3: inverted radius axis), byte 2 the
// number of points n, then 3 n bytes of values, then the chart's property
// text, a '|', and the series' property text.
#include "chart/engine/Chart.h"
#include "chart/series/ErrorBar.h"
#include "chart/series/PlotBoxPlot.h"
#include "chart/series/PlotPolar.h"
#include "chart/series/PlotRose.h"
#include "chart/series/PlotSmith.h"
#include "FuzzForm.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace {
const char* const kTypes[] = {"TPolarSeries",   "TRadarSeries", "TPolarBarSeries", "TWindRoseSeries",
                              "TClockSeries",   "TSmithSeries", "TErrorSeries",    "TErrorBarSeries",
                              "THighLowSeries", "TBoxSeries",   "THorizBoxSeries"};

double ValueOf(std::uint8_t b) {
    switch (b) {
    case 0x7F: return std::numeric_limits<double>::quiet_NaN();
    case 0x7E: return std::numeric_limits<double>::infinity();
    case 0x80: return -std::numeric_limits<double>::infinity();
    case 0x81: return 1e300;
    default: return static_cast<std::int8_t>(b) * 0.5;
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitApplication();
    Application->Initialize();
    RegisterClasses({TChart::StaticClass(), TPolarSeries::StaticClass(), TRadarSeries::StaticClass(),
                     TPolarBarSeries::StaticClass(), TWindRoseSeries::StaticClass(), TClockSeries::StaticClass(),
                     TSmithSeries::StaticClass(), TErrorSeries::StaticClass(), TErrorBarSeries::StaticClass(),
                     THighLowSeries::StaticClass(), TBoxSeries::StaticClass(), THorizBoxSeries::StaticClass()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const char* type = kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))];
    const std::uint8_t flags = data[1];
    std::size_t n = data[2];
    std::size_t pos = 3;
    if (pos + 3 * n > size) n = (size - pos) / 3;
    const std::uint8_t* values = data + pos;
    pos += 3 * n;
    const std::string rest(reinterpret_cast<const char*>(data) + pos, size - pos);
    const std::size_t bar = rest.find('|');
    const std::string chartText = bar == std::string::npos ? std::string() : rest.substr(0, bar);
    const std::string seriesText = bar == std::string::npos ? rest : rest.substr(bar + 1);
    const std::string text = std::string("object F: TForm\n  object C: TChart\n    Width = 200\n    Height = 150\n") +
                             chartText + "\n    object S: " + type + "\n" + seriesText + "\n    end\n  end\nend\n";
    TForm form(nullptr);
    if (!FuzzReadForm(text, form)) return 0;
    auto* chart = dynamic_cast<TChart*>(form.FindComponent("C"));
    auto* series = dynamic_cast<TChartSeries*>(form.FindComponent("S"));
    if (!chart || !series) return 0;
    try {
        chart->SetView3D(flags & 1);
        if (flags & 2) chart->SetAxisBehind(false);
        if (flags & 4) chart->LeftAxis()->SetLogarithmic(true);
        if (flags & 8) chart->LeftAxis()->SetInverted(true);
        for (std::size_t t = 0; t < n; ++t) {
            const double a = ValueOf(values[3 * t]), b = ValueOf(values[3 * t + 1]), c = ValueOf(values[3 * t + 2]);
            if (auto* e = dynamic_cast<TCustomErrorSeries*>(series)) e->AddErrorBar(a, b, c);
            else if (auto* h = dynamic_cast<THighLowSeries*>(series)) h->AddHighLow(a, b, c);
            else if (dynamic_cast<TCustomBoxSeries*>(series)) series->Add(b);
            else series->AddXY(a, b);
        }
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf24bit);
        bitmap.SetSize(200, 150);
        chart->Draw(bitmap.Canvas(), TRect(0, 0, 200, 150));
        for (int y = 10; y < 150; y += 40)
            for (int x = 10; x < 200; x += 40) series->Clicked(x, y);
        if (auto* s = dynamic_cast<TSmithSeries*>(series)) {
            double r, x;
            s->PosToZ(100, 75, r, x);
        }
    } catch (const Exception&) {
    }
    return 0;
}
