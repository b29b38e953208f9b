// Fuzz target of the computing functions and the financial series' passes:
// the input makes an open-high-low-close source (NaN, infinities, equal
// dates, huge gaps come straight from the bytes) and the properties a chart
// file could give (periods and their style, Factor, degree, tolerance,
// method, box size, reversal, compression), then recalculates every function
// on it. No crash, no hang, and every output stays within its bound.
#include "chart/functions/CurvFitt.h"
#include "chart/functions/PlotCCIFunction.h"
#include "chart/functions/PlotCLVFunction.h"
#include "chart/functions/PlotCompressOHLC.h"
#include "chart/functions/PlotCount.h"
#include "chart/functions/PlotCumu.h"
#include "chart/functions/PlotDownSampling.h"
#include "chart/functions/PlotOBVFunction.h"
#include "chart/functions/PlotPVOFunction.h"
#include "chart/functions/PlotSpline.h"
#include "chart/functions/StatChar.h"
#include "chart/series/CandleCh.h"
#include "chart/series/PlotPointFigure.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct Reader {
    const std::uint8_t* p;
    std::size_t n;
    std::uint8_t Byte() {
        if (!n) return 0;
        --n;
        return *p++;
    }
    // Mostly small numbers, sometimes the awkward ones.
    double Number() {
        const std::uint8_t k = Byte();
        switch (k % 16) {
            case 0: return std::numeric_limits<double>::quiet_NaN();
            case 1: return k & 16 ? HUGE_VAL : -HUGE_VAL;
            case 2: return k & 16 ? 1e300 : -1e300;
            case 3: {
                double d = 0;
                std::uint8_t b[8] = {};
                for (auto& c : b) c = Byte();
                std::memcpy(&d, b, 8);
                return d;
            }
            case 4: return 0;
            default: return static_cast<double>(static_cast<std::int8_t>(Byte())) / (1 + k % 5);
        }
    }
};

void Recalculate(TCustomAxisPanel* chart, TComponent* owner, TChartSeries* source, TChartSeries* volume,
                 TPlotFunction* f, double period, TFunctionPeriodStyle style, long bound, bool candleOut) {
    TChartSeries* out = candleOut ? new TCandleSeries(owner) : new TChartSeries(owner);
    chart->AddSeries(out);
    f->InternalSetPeriod(period);
    try {
        f->SetPeriodStyle(style);
        out->SetFunction(f);
        out->SetDataSource(source);
        if (auto* cross = dynamic_cast<TCrossPointsFunction*>(f)) {
            out->DataSources().Add(volume);
            (void)cross;
        }
    } catch (const Exception&) {
        // Refused fits ("Cannot process fitting") end the recalculation.
    }
    if (out->Count() > bound) __builtin_trap();
    delete out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    std::unique_ptr<TComponent> owner(new TComponent(nullptr));
    auto* chart = new TCustomAxisPanel(owner.get());
    auto* source = new TCandleSeries(owner.get());
    chart->AddSeries(source);
    if (in.Byte() & 1) source->XValues()->Order = loNone;
    auto* volume = new TChartSeries(owner.get());
    chart->AddSeries(volume);

    const double period = in.Number();
    TFunctionPeriodStyle style = in.Byte() % 4 == 0 ? psRange : psNumPoints;
    const int factor = in.Byte();
    const int degree = 1 + in.Byte() % 20;
    const double tolerance = in.Number();
    const auto method = static_cast<TDownSampleMethod>(in.Byte() % 5);
    const double box = in.Number(), reversal = in.Number();
    const auto compress = static_cast<TCompressionPeriod>(in.Byte() % 20);
    const int points = in.Byte() % 64;
    for (int i = 0; i < points && in.n; ++i) {
        const double x = in.Byte() & 1 ? static_cast<double>(i) : in.Number();
        source->AddCandle(x, in.Number(), in.Number(), in.Number(), in.Number());
        if (in.Byte() & 1) volume->AddXY(x, in.Number());
    }
    const long n = source->Count();
    // Every function gives at most one point per source point (plus a few),
    // or its own bounded sample count.
    const long perPoint = 2 * n + 2;
    const double p = std::isfinite(period) ? std::fabs(period) : 0;
    // Range periods that would make millions of empty periods stop at the
    // engine's own output limit (its tests cover that); here they would only
    // make each run slow.
    const double span = source->XValues()->MaxValue() - source->XValues()->MinValue();
    if (style == psRange && !(span / p <= 10000)) style = psNumPoints;
    // So does a position that is not a number: the range walk never passes it.
    for (int i = 0; i < source->Count(); ++i)
        if (!std::isfinite(source->XValue(i))) style = psNumPoints;
    // Date-time positions step a range period by calendar units (a period of
    // 1e300 by years), which again only makes the run slow.
    if (style == psRange) source->XValues()->SetDateTime(false);

    auto* fit = new TCurveFittingFunction(owner.get());
    fit->SetFactor(factor);
    try {
        fit->SetPolyDegree(degree);
    } catch (const Exception&) {
    }
    auto* down = new TDownSamplingFunction(owner.get());
    down->SetTolerance(tolerance);
    down->SetDownSampleMethod(method);
    auto* smooth = new TSmoothingFunction(owner.get());
    smooth->SetFactor(factor);
    auto* obv = new TOBVFunction(owner.get());
    obv->SetVolume(volume);
    auto* clv = new TCLVFunction(owner.get());
    clv->SetVolume(volume);
    auto* cmp = new TCompressFunction(owner.get());
    cmp->SetCompress(compress);
    auto* ma = new TMovingAverageFunction(owner.get());
    ma->SetWeighted(factor & 1);
    ma->SetWeightedIndex(factor & 2);

    struct Run {
        TPlotFunction* f;
        long bound;
        bool candleOut;
    };
    const long periodBound = 4000001;   // range periods: the engine's stop
    const std::vector<Run> runs{
        {fit, std::max(perPoint, static_cast<long>(n) * std::max(factor, 1) + 1), false},
        {new TTrendFunction(owner.get()), periodBound, false},
        {new TExpTrendFunction(owner.get()), periodBound, false},
        {new TCorrelationFunction(owner.get()), periodBound, false},
        {ma, perPoint, false},
        {new TExpMovAveFunction(owner.get()), perPoint, false},
        {new TExpAverageFunction(owner.get()), perPoint, false},
        {new TMomentumFunction(owner.get()), perPoint, false},
        {new TMomentumDivFunction(owner.get()), perPoint, false},
        {new TRMSFunction(owner.get()), periodBound, false},
        {new TStdDeviationFunction(owner.get()), periodBound, false},
        {new TVarianceFunction(owner.get()), periodBound, false},
        {new TMACDFunction(owner.get()), perPoint, false},
        {new TStochasticFunction(owner.get()), perPoint, false},
        {new TBollingerFunction(owner.get()), perPoint, false},
        {new TCrossPointsFunction(owner.get()), perPoint * perPoint, false},
        {new TPerformanceFunction(owner.get()), perPoint, false},
        {new TPerimeterFunction(owner.get()), perPoint, false},
        {new TADXFunction(owner.get()), perPoint, false},
        {new TRSIFunction(owner.get()), perPoint, false},
        {new TPVOFunction(owner.get()), perPoint, false},
        {new TCCIFunction(owner.get()), perPoint, false},
        {obv, perPoint, false},
        {clv, perPoint, false},
        {cmp, perPoint, true},
        {down, perPoint, false},
        {smooth, 601, false},
        {new TCountPlotFunction(owner.get()), periodBound, false},
        {new TCumulative(owner.get()), periodBound, false},
    };
    for (const Run& r : runs) Recalculate(chart, owner.get(), source, volume, r.f, p, style, r.bound, r.candleOut);

    // The series' own passes.
    auto* figure = new TPointFigureSeries(owner.get());
    chart->AddSeries(figure);
    figure->SetBoxSize(box);
    figure->SetReversalAmount(reversal);
    for (int i = 0; i < source->Count(); ++i)
        figure->AddOHLC(source->XValue(i), source->OpenValues()->GetValue(i), source->HighValues()->GetValue(i),
                        source->LowValues()->GetValue(i), source->CloseValues()->GetValue(i));
    if (figure->CalcMaxColumns(false) > std::max<long>(1, n)) __builtin_trap();
    for (int i = 0; i < source->Count(); ++i) (void)source->CalculateUp(i);
    source->SetColorStyle(cssRelativeToClose);
    if (n) (void)source->CalculateUp(static_cast<int>(n - 1));
    auto* histogram = new THistogramSeries(owner.get());
    chart->AddSeries(histogram);
    (void)histogram->CalcRect(0);
    return 0;
}
