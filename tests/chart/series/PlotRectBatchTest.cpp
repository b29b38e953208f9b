// Candles, candle bars, bars and error whiskers put down as one list of
// rectangles: a table of data shapes (a dense walk, a few wide apart, flat
// candles, values off the range and clipped at the edges, huge values,
// points without a colour, early and late) by series settings (styles,
// widths, pens in the point colour or their own, hidden pens, ticks off,
// inverted axes, a 24-bit picture, and settings that keep every item, a
// canvas pen not copying among them), drawn both ways and compared pixel for
// pixel, with the canvas left in the same state and fewer drawing calls.
#include "chart/series/PlotRectBatch.h"

#include "chart/series/CandleCh.h"
#include "chart/series/ErrorBar.h"
#include "chart/series/PlotBar.h"

#include "support/PeakMemory.h"
#include "support/WallsChart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kW = 260, kH = 180;

// A hidden pen keeps the canvas pen's mode, which its fill uses.
struct NotCopying : TObject {
    TCanvas3D* canvas = nullptr;
    void Set(TObject*) { canvas->Pen()->SetMode(pmNotXor); }
};

struct Item {
    double x, open, high, low, close;
    bool colourless = false;
};

struct Shape {
    const char* name;
    std::vector<Item> items;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;   // an empty range leaves the axis automatic
    bool many = true;                        // enough items for fewer drawing calls
    int blocks = 0;                          // blocks painted before the pass is given up
};

std::vector<Shape> Shapes() {
    std::mt19937 rnd(20261214);
    std::uniform_real_distribution<double> unit(0, 1);
    // A sanitizer's build draws every item many times slower.
    const int thin = PeakMemory::Measured ? 1 : 4;
    std::vector<Shape> shapes;
    auto add = [&](const char* name, int n, const std::function<Item(int)>& f) {
        if (n > 100) n /= thin;
        Shape s{name, {}};
        for (int i = 0; i < n; ++i) s.items.push_back(f(i));
        shapes.push_back(s);
        return &shapes.back();
    };
    double v = 50;
    auto walk = [&](int i) {
        const double open = v;
        v += 6 * unit(rnd) - 3;
        const double close = v;
        return Item{double(i), open, std::max(open, close) + 3 * unit(rnd), std::min(open, close) - 3 * unit(rnd), close};
    };
    add("dense walk", 1600, walk);
    add("few apart", 12, walk)->many = false;
    add("flat and thin", 800, [&](int i) {
        const double open = std::round(10 * unit(rnd)), close = i % 3 ? open : open + 0.01 * (i % 5);
        return Item{double(i), open, open + (i % 4 == 0 ? 0 : 1), open - (i % 7 == 0 ? 0 : 1), close};
    });
    Shape* s = add("off the range", 800, [&](int i) {
        const double open = 40 * unit(rnd) - 20, close = 40 * unit(rnd) - 20;
        return Item{double(i), open, std::max(open, close) + 5, std::min(open, close) - 5, close};
    });
    s->x0 = 100.5 / thin, s->x1 = 360.0 / thin, s->y0 = -10, s->y1 = 10;
    s = add("huge values", 400, [&](int i) {
        const double u = unit(rnd), big = u < 0.3 ? 1e300 : u < 0.6 ? -1e300 : 1;
        return Item{double(i), unit(rnd), big * unit(rnd) + 1, -big * unit(rnd), unit(rnd)};
    });
    s->y0 = -1, s->y1 = 2;
    // A point without a colour leaves every item to be drawn in turn.
    add("some without colour", 400, [&](int i) {
        Item it = walk(i);
        it.colourless = unit(rnd) < 0.1;
        return it;
    })->many = false;
    // The same, given up late: after a block of rectangles was painted (too
    // long a pass for a sanitizer's build).
    if (thin == 1) {
        s = add("a late one without colour", 12000, [&](int i) {
            Item it = walk(i);
            it.colourless = i == 12000 - 2;
            return it;
        });
        s->many = false;
        s->blocks = 3;
    }
    add("one", 1, walk)->many = false;
    return shapes;
}

struct Kind {
    const char* name;
    std::function<TChartSeries*(TComponent*)> make;
    std::function<void(TChartSeries*, const Item&)> add;
    bool invert = false;
    bool batches = true;    // draws fewer items one by one
    TPixelFormat format = pf32bit;
    bool notCopying = false;   // the canvas pen left in a mode other than copying before the series
};

template <class S>
std::function<TChartSeries*(TComponent*)> Make(std::function<void(S*)> set = nullptr) {
    return [set](TComponent* owner) -> TChartSeries* {
        auto* s = new S(owner);
        if (set) set(s);
        return s;
    };
}

void AddCandle(TChartSeries* s, const Item& it) {
    static_cast<TCandleSeries*>(s)->AddOHLC(it.x, it.open, it.high, it.low, it.close);
}

// A bar of the item's close from its low; an error of its spread round the close.
void AddBar(TChartSeries* s, const Item& it) { s->AddXY(it.x, it.close - (it.x > 0 && int(it.x) % 5 == 0 ? 40 : 0)); }
void AddHorizBar(TChartSeries* s, const Item& it) { s->AddXY(it.close, it.x); }
void AddError(TChartSeries* s, const Item& it) {
    static_cast<TCustomErrorSeries*>(s)->AddErrorBar(it.x, it.close, (it.high - it.low) / 2);
}

std::vector<Kind> Kinds() {
    using C = TCandleSeries;
    auto candles = [](const char* name, std::function<void(C*)> set, bool invert = false, bool batches = true,
                      TPixelFormat format = pf32bit) {
        return Kind{name, Make<C>(std::move(set)), AddCandle, invert, batches, format};
    };
    return {
        candles("candle sticks", nullptr),
        candles("candle sticks 1 wide", [](C* s) { s->SetCandleWidth(1); }),
        candles("candle sticks 2 wide", [](C* s) { s->SetCandleWidth(2); }),
        candles("candle sticks 13 wide, colour per point", [](C* s) {
            s->SetCandleWidth(13);
            s->SetColorEachPoint(true);
        }),
        candles("candle sticks, pen in the candle colour", [](C* s) { s->CandlePen()->SetColor(clPlotAuto); }),
        candles("candle sticks, green wicks", [](C* s) { s->HighLowPen()->SetColor(clGreen); }),
        candles("candle sticks, hidden wicks", [](C* s) { s->HighLowPen()->SetVisible(false); }),
        candles("candle sticks relative to the close", [](C* s) { s->SetColorStyle(cssRelativeToClose); }),
        candles("candle sticks, inverted axes", nullptr, true),
        candles("candle sticks, 24-bit picture", nullptr, false, true, pf24bit),
        candles("open-close boxes", [](C* s) { s->SetCandleStyle(csOpenClose); }),
        candles("candle bars", [](C* s) { s->SetCandleStyle(csCandleBar); }),
        candles("candle bars 7 wide, no open tick", [](C* s) {
            s->SetCandleStyle(csCandleBar);
            s->SetCandleWidth(7);
            s->SetShowOpenTick(false);
        }),
        candles("candle bars, no close tick, inverted axes", [](C* s) {
            s->SetCandleStyle(csCandleBar);
            s->SetShowCloseTick(false);
        }, true),
        Kind{"bars", Make<TBarSeries>(), AddBar},
        Kind{"bars without a pen, colour per point", Make<TBarSeries>([](TBarSeries* s) {
                 s->BarPen()->SetVisible(false);
                 s->SetColorEachPoint(true);
             }), AddBar},
        Kind{"bars 100 % wide, origin off", Make<TBarSeries>([](TBarSeries* s) {
                 s->SetBarWidthPercent(100);
                 s->SetUseYOrigin(false);
             }), AddBar},
        Kind{"bars 9 wide, inverted axes", Make<TBarSeries>([](TBarSeries* s) { s->SetCustomBarSize(9); }), AddBar,
             true},
        Kind{"bars, 24-bit picture", Make<TBarSeries>(), AddBar, false, true, pf24bit},
        Kind{"horizontal bars", Make<THorizBarSeries>(), AddHorizBar},
        Kind{"horizontal bars 6 wide, no pen", Make<THorizBarSeries>([](THorizBarSeries* s) {
                 s->SetCustomBarSize(6);
                 s->BarPen()->SetVisible(false);
             }), AddHorizBar},
        Kind{"errors", Make<TErrorSeries>(), AddError},
        Kind{"errors left and right, 7 pixels, colour per point", Make<TErrorSeries>([](TErrorSeries* s) {
                 s->SetErrorStyle(essLeftRight);
                 s->SetErrorWidthUnits(ewuPixels);
                 s->SetErrorWidth(7);
                 s->SetColorEachPoint(true);
             }), AddError},
        Kind{"errors below, inverted axes", Make<TErrorSeries>([](TErrorSeries* s) { s->SetErrorStyle(essBottom); }),
             AddError, true},
        Kind{"error bars", Make<TErrorBarSeries>(), AddError},
        Kind{"error bars, whiskers right", Make<TErrorBarSeries>([](TErrorBarSeries* s) {
                 s->SetErrorStyle(essRight);
             }), AddError},
        Kind{"bars, gradient (every item)", Make<TBarSeries>([](TBarSeries* s) { s->SetBarStyle(bsRectGradient); }),
             AddBar, false, false},
        Kind{"bars, hatched (every item)", Make<TBarSeries>([](TBarSeries* s) {
                 s->BarBrush()->SetStyle(bsDiagCross);
             }), AddBar, false, false},
        Kind{"bars, tick lines (every item)", Make<TBarSeries>([](TBarSeries* s) {
                 s->TickLines()->SetVisible(true);
             }), AddBar, false, false},
        Kind{"bars without a pen on a canvas pen not copying (every item)", Make<TBarSeries>([](TBarSeries* s) {
                 s->BarPen()->SetVisible(false);
             }), AddBar, false, false, pf32bit, true},
        Kind{"errors, dashed pen (every item)", Make<TErrorSeries>([](TErrorSeries* s) {
                 s->ErrorPen()->SetStyle(psDash);
             }), AddError, false, false},
        candles("candle sticks, wide pen (every item)", [](C* s) { s->CandlePen()->SetWidth(2); }, false, false),
        candles("candle sticks, hidden pen (every item)", [](C* s) { s->CandlePen()->SetVisible(false); }, false, false),
        candles("candle sticks, gradient (every item)", [](C* s) { s->UpCloseGradient()->SetVisible(true); }, false,
                false),
        candles("candle sticks, shadow (every item)", [](C* s) {
            s->Shadow()->SetHorizSize(2);
            s->Shadow()->SetVertSize(2);
        }, false, false),
    };
}

struct Drawing : WallsDrawing {
    std::vector<unsigned char> picture;   // the rows' bytes as they are: compared whole, read at once
    int pixelBytes = 4;
};

Drawing Draw(const Shape& shape, const Kind& kind, bool batch) {
    WallsChart plot(kW, kH, TRect(30, 15, 245, 165), kind.format);
    TChartSeries* series = kind.make(plot.owner.get());
    plot.chart->AddSeries(series);
    series->Marks()->SetVisible(false);
    for (const Item& it : shape.items) {
        kind.add(series, it);
        if (it.colourless) series->SetValueColor(series->Count() - 1, clNone);
    }
    if (shape.x1 > shape.x0) plot.chart->BottomAxis()->SetMinMax(shape.x0, shape.x1);
    if (shape.y1 > shape.y0) plot.chart->LeftAxis()->SetMinMax(shape.y0, shape.y1);
    plot.chart->BottomAxis()->SetInverted(kind.invert);
    plot.chart->LeftAxis()->SetInverted(kind.invert);
    NotCopying notCopying;
    notCopying.canvas = &plot.canvas;
    if (kind.notCopying) plot.chart->OnBeforeDrawSeries = TNotifyEvent(&notCopying, &NotCopying::Set);
    const WallsDrawing drawn = plot.Draw(PlotRectBatching, batch);
    return Drawing{drawn, plot.Bytes(), plot.PixelBytes()};
}

// Something other than the white background was drawn.
bool Inked(const Drawing& d) {
    return std::find_if(d.picture.begin(), d.picture.end(), [](unsigned char b) { return b != 0xFF; }) !=
           d.picture.end();
}

}  // namespace

TEST(PlotRectBatch, EveryDataShapeDrawsTheSamePixelsAsEveryItem) {
    const std::vector<Shape> shapes = Shapes();
    for (const Kind& kind : Kinds()) {
        for (const Shape& shape : shapes) {
            const Drawing full = Draw(shape, kind, false);
            const Drawing batched = Draw(shape, kind, true);
            const std::string what = std::string(kind.name) + " / " + shape.name;
            ASSERT_EQ(batched.picture.size(), full.picture.size());
            EXPECT_EQ(PictureDifference(batched.picture, full.picture, kW, full.pixelBytes), "") << what;
            EXPECT_TRUE(Inked(full)) << what;
            // What comes after the series (marks, the legend) finds the canvas as it was.
            EXPECT_EQ(batched.penColor, full.penColor) << what;
            EXPECT_EQ(batched.penStyle, full.penStyle) << what;
            EXPECT_EQ(batched.penWidth, full.penWidth) << what;
            EXPECT_EQ(batched.brushColor, full.brushColor) << what;
            EXPECT_EQ(batched.brushStyle, full.brushStyle) << what;
            if (kind.batches && shape.many && full.calls > 50) EXPECT_LT(batched.calls, full.calls / 10) << what;
            else EXPECT_LE(batched.calls, full.calls + shape.blocks) << what;
        }
    }
}
