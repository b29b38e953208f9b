// Long lines drawn through the points each pixel column needs against the
// same lines drawn segment by segment: a table of data shapes (noise, spikes,
// steps, nulls, unsorted X, points off the axis range, huge and tiny scales)
// by series kinds (line, stairs, fast line, scrolled, inverted axes, shadow),
// compared pixel for pixel; and the reduction really draws fewer segments.
#include "chart/engine/PlotFastLine.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotArea.h"

#include "support/Sanitizer.h"
#include "support/WallsChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kW = 400, kH = 300;

struct Sample {
    double x, y;
    bool null;
};

// A data shape: the points, whether X is sorted, and the axis ranges (an
// empty range leaves the axis automatic).
struct Shape {
    const char* name;
    std::vector<Sample> points;
    bool sorted = true;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool nulls = false;       // some points are null
    bool everyColumn = false; // NaN in (nearly) every column: all points drawn
};

std::vector<Shape> Shapes() {
    std::mt19937 rnd(20261213);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Shape> shapes;
    auto add = [&](const char* name, int n, const std::function<Sample(int)>& f) {
        Shape s{name, {}};
        for (int i = 0; i < n; ++i) s.points.push_back(f(i));
        shapes.push_back(s);
        return &shapes.back();
    };
    add("noise", 20000, [&](int i) { return Sample{double(i), unit(rnd), false}; });
    add("sine and noise", 30000, [&](int i) { return Sample{double(i), std::sin(i * 1e-3) + 0.2 * unit(rnd), false}; });
    add("spikes", 20000, [&](int i) {
        const double u = unit(rnd);
        return Sample{double(i), u < 0.002 ? 100 * unit(rnd) : u < 0.004 ? -100 * unit(rnd) : 0.01 * u, false};
    });
    double level = 0;
    add("steps", 20000, [&](int i) {
        if (i % 997 == 0) level = std::floor(unit(rnd) * 20);
        return Sample{double(i), level, false};
    });
    add("many points on one X", 6000, [&](int i) { return Sample{double(i / 500), unit(rnd), false}; });
    add("few points", 150, [&](int i) { return Sample{double(i), unit(rnd), false}; });
    add("nulls", 20000, [&](int i) { return Sample{double(i), unit(rnd), unit(rnd) < 0.01}; })->nulls = true;
    add("null runs", 20000, [&](int i) { return Sample{double(i), std::sin(i * 0.01), (i / 700) % 3 == 1}; })
        ->nulls = true;
    Shape* s = add("X not sorted", 20000, [&](int) { return Sample{unit(rnd) * 1000, unit(rnd), false}; });
    s->sorted = false;
    s = add("X back and forth", 20000, [&](int i) { return Sample{double(i % 2000) * (i / 2000 % 2 ? -1 : 1), unit(rnd), false}; });
    s->sorted = false;
    s = add("scrolled, off the range", 40000, [&](int i) { return Sample{double(i), 5 * std::sin(i * 3e-4) + unit(rnd), false}; });
    s->x0 = 10000.5, s->x1 = 20000, s->y0 = -2, s->y1 = 2;
    s = add("huge values, clamped pixels", 20000, [&](int i) {
        const double u = unit(rnd);
        return Sample{double(i), u < 0.3 ? 1e300 * unit(rnd) : u < 0.6 ? -1e300 * unit(rnd) : unit(rnd), false};
    });
    s->y0 = 0, s->y1 = 1;
    s = add("huge scale", 20000, [&](int i) { return Sample{i * 1e295, unit(rnd) * 1e300, false}; });
    s = add("tiny scale", 20000, [&](int i) { return Sample{i * 1e-305, unit(rnd) * 1e-300, false}; });
    s = add("infinities and NaN", 20000, [&](int i) {
        const double u = unit(rnd);
        const double y = u < 0.01 ? std::numeric_limits<double>::infinity()
                         : u < 0.02 ? -std::numeric_limits<double>::infinity()
                         : u < 0.03 ? std::numeric_limits<double>::quiet_NaN()
                                    : unit(rnd);
        return Sample{double(i), y, false};
    });
    s->y0 = 0, s->y1 = 1;
    s->everyColumn = true;
    // Long enough for the summary of the Y values to answer the columns.
    s = add("long, spikes and NaN", 200000, [&](int i) {
        const double u = unit(rnd);
        const double y = u < 0.00001 ? std::numeric_limits<double>::quiet_NaN()
                         : u < 0.001  ? 50 * (unit(rnd) - 0.5)
                                      : std::sin(i * 1e-4) + 0.1 * unit(rnd);
        return Sample{double(i), y, false};
    });
    s->y0 = -3, s->y1 = 3;
    s = add("long, scrolled", 300000, [&](int i) { return Sample{i * 0.5, std::sin(i * 1e-3) * unit(rnd), false}; });
    s->x0 = 20000.25, s->x1 = 120000;
    return shapes;
}

// A series kind: its class and settings.
struct Kind {
    const char* name;
    std::function<TChartSeries*(TComponent*)> make;
    bool invertX = false, invertY = false;
    bool reduces = true;            // draws fewer segments for dense sorted data
    bool reducesWithNulls = true;   // ... also with null points
};

template <class S>
std::function<TChartSeries*(TComponent*)> Make(std::function<void(S*)> set = nullptr) {
    return [set](TComponent* owner) -> TChartSeries* {
        auto* s = new S(owner);
        if (set) set(s);
        return s;
    };
}

std::vector<Kind> Kinds() {
    return {
        {"line", Make<TLineSeries>()},
        {"line, stairs", Make<TLineSeries>([](TLineSeries* s) { s->SetStairs(true); })},
        {"line, inverted stairs", Make<TLineSeries>([](TLineSeries* s) {
             s->SetStairs(true);
             s->SetInvertedStairs(true);
         })},
        {"line, shadow", Make<TLineSeries>([](TLineSeries* s) {
             s->Shadow()->SetHorizSize(3);
             s->Shadow()->SetVertSize(2);
         })},
        {"line, inverted axes", Make<TLineSeries>(), true, true},
        {"fast line", Make<TFastLineSeries>()},
        {"fast line, stairs", Make<TFastLineSeries>([](TFastLineSeries* s) { s->SetStairs(true); })},
        {"fast line, inverted stairs", Make<TFastLineSeries>([](TFastLineSeries* s) {
             s->SetStairs(true);
             s->SetInvertedStairs(true);
         })},
        {"fast line, nulls break", Make<TFastLineSeries>([](TFastLineSeries* s) { s->SetIgnoreNulls(false); })},
        {"fast line, inverted axes", Make<TFastLineSeries>(), true, true},
        {"area without lines", Make<TAreaSeries>([](TAreaSeries* s) { s->AreaLinesPen()->SetVisible(false); }), false,
         false, true, false},
        {"area without lines, origin", Make<TAreaSeries>([](TAreaSeries* s) {
             s->AreaLinesPen()->SetVisible(false);
             s->SetUseYOrigin(true);
             s->SetYOrigin(0.3);
             s->LinePen()->SetColor(clRed);
         }),
         false, false, true, false},
        {"area with its lines (every segment)", Make<TAreaSeries>(), false, false, false, false},
    };
}

struct Drawing : WallsDrawing {
    std::vector<TColor> picture;
};

// A chart of one series on a bitmap, drawn either way.
struct Plot : WallsChart {
    TChartSeries* series;

    Plot(const Shape& shape, const Kind& kind) : WallsChart(kW, kH, TRect(40, 20, 380, 230)) {
        series = kind.make(owner.get());
        chart->AddSeries(series);
        series->SetSeriesColor(clBlue);
        if (!shape.sorted) series->XValues()->Order = loNone;
        for (const Sample& p : shape.points) {
            if (p.null) series->AddNullXY(p.x, p.y);
            else series->AddXY(p.x, p.y);
        }
        if (shape.x1 > shape.x0) chart->BottomAxis()->SetMinMax(shape.x0, shape.x1);
        if (shape.y1 > shape.y0) chart->LeftAxis()->SetMinMax(shape.y0, shape.y1);
        chart->BottomAxis()->SetInverted(kind.invertX);
        chart->LeftAxis()->SetInverted(kind.invertY);
    }
    Drawing Draw(bool reduce) {
        const WallsDrawing drawn = WallsChart::Draw(PlotLineColumnReduction, reduce);
        return Drawing{drawn, Picture()};
    }
};

Drawing Draw(const Shape& shape, const Kind& kind, bool reduce) { return Plot(shape, kind).Draw(reduce); }

int Count(const std::vector<TColor>& picture, TColor c) {
    int n = 0;
    for (TColor p : picture) n += p == c;
    return n;
}

}  // namespace

TEST(PlotSeriesColumns, EveryDataShapeDrawsTheSamePixelsAsEverySegment) {
    const std::vector<Shape> shapes = Shapes();
    const std::vector<Kind> kinds = Kinds();
    // A sanitizer build draws a third of the pairs, every kind and every shape among them.
    const size_t thin = Sanitizer::Active ? 3 : 1;
    for (size_t k = 0; k < kinds.size(); ++k) {
        const Kind& kind = kinds[k];
        for (size_t i = 0; i < shapes.size(); ++i) {
            if ((k + i) % thin) continue;
            const Shape& shape = shapes[i];
            const Drawing full = Draw(shape, kind, false);
            const Drawing reduced = Draw(shape, kind, true);
            const std::string what = std::string(kind.name) + " / " + shape.name;
            ASSERT_EQ(reduced.picture.size(), full.picture.size());
            EXPECT_EQ(PictureDifference(reduced.picture, full.picture, kW), "") << what;
            // The pictures are not empty, and the dense ones took fewer drawing calls.
            EXPECT_GT(kW * kH - Count(full.picture, clWhite), 20) << what;
            EXPECT_LE(reduced.calls, full.calls) << what;
            const bool fewer = kind.reduces && shape.sorted && !shape.everyColumn &&
                               (kind.reducesWithNulls || !shape.nulls);
            if (fewer && full.calls > 10000) {
                EXPECT_LT(reduced.calls * 3, full.calls) << what << ": " << reduced.calls << " vs " << full.calls;
            }
        }
    }
}

// The line keeps the full road where a column's pixels depend on more than
// its extremes: a dashed or wide pen, colours per point, pointers.
TEST(PlotSeriesColumns, DashedWideAndColouredLinesKeepEverySegment) {
    Shape shape{"noise", {}};
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 20000; ++i) shape.points.push_back(Sample{double(i), unit(rnd), false});
    const Kind kinds[] = {
        {"dashed", Make<TLineSeries>([](TLineSeries* s) { s->LinePen()->SetStyle(psDash); })},
        {"wide", Make<TLineSeries>([](TLineSeries* s) { s->LinePen()->SetWidth(2); })},
        {"colour each point", Make<TLineSeries>([](TLineSeries* s) { s->SetColorEachPoint(true); })},
        {"pointers", Make<TLineSeries>([](TLineSeries* s) { s->Pointer()->SetVisible(true); })},
        {"fast line, small dots", Make<TFastLineSeries>([](TFastLineSeries* s) { s->Pen()->SetSmallDots(true); })},
        {"fast line, xor", Make<TFastLineSeries>([](TFastLineSeries* s) { s->Pen()->SetMode(pmXor); })},
    };
    for (const Kind& kind : kinds) {
        const Drawing full = Draw(shape, kind, false);
        const Drawing reduced = Draw(shape, kind, true);
        EXPECT_EQ(reduced.calls, full.calls) << kind.name;
        EXPECT_TRUE(reduced.picture == full.picture) << kind.name;
    }
}

// The line's end in a column: its end pixel is inked only when the line left
// the end height after reaching it, here on a column of its own.
TEST(PlotSeriesColumns, TheEndPixelOfTheLastColumnFollowsTheWholeRun) {
    struct Case {
        const char* name;
        std::vector<double> ys;   // all on the last X
    };
    const Case cases[] = {
        {"rises to its end", {0.2, 0.3, 0.5, 0.4, 0.6, 0.9}},
        {"reaches the end height, leaves it, comes back", {0.2, 0.3, 0.9, 0.6, 0.5, 0.7, 0.9}},
        {"stays at the end height", {0.2, 0.4, 0.3, 0.9, 0.9, 0.9}},
        {"falls to its end", {0.8, 0.7, 0.6, 0.5, 0.3, 0.1}},
        {"touches the end height first", {0.5, 0.1, 0.4, 0.9, 0.3, 0.2, 0.1}},
        {"ends inside its span", {0.5, 0.1, 0.4, 0.9, 0.3, 0.2, 0.5}},
    };
    for (const Case& c : cases) {
        Shape shape{c.name, {{0, 0.5, false}, {1, 0.4, false}}};
        for (double y : c.ys) shape.points.push_back(Sample{2, y, false});
        shape.x0 = 0, shape.x1 = 2.5, shape.y0 = 0, shape.y1 = 1;
        for (const Kind& kind : {Kind{"line", Make<TLineSeries>()}, Kind{"fast line", Make<TFastLineSeries>()}}) {
            EXPECT_TRUE(Draw(shape, kind, true).picture == Draw(shape, kind, false).picture)
                << kind.name << " / " << c.name;
        }
    }
}

// The summary of a long series follows what happens to its values: points
// appended between drawings, values changed, inserted, deleted, cleared.
TEST(PlotSeriesColumns, ALongLineFollowsAppendsAndChangesOfItsValues) {
    Shape shape{"long noise", {}};
    std::mt19937 rnd(11);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 100000; ++i) shape.points.push_back(Sample{double(i), unit(rnd), false});
    shape.x0 = 0, shape.x1 = 130000, shape.y0 = -1, shape.y1 = 2;
    for (const Kind& kind : {Kind{"line", Make<TLineSeries>()}, Kind{"fast line", Make<TFastLineSeries>()}}) {
        Plot p(shape, kind);
        TChartSeries* s = p.series;
        auto same = [&](const char* step) {
            const Drawing reduced = p.Draw(true);
            EXPECT_EQ(PictureDifference(reduced.picture, p.Draw(false).picture, kW), "") << kind.name << " / " << step;
            EXPECT_GT(Count(reduced.picture, clBlue), 100) << kind.name << " / " << step;
        };
        same("drawn");
        for (int i = 100000; i < 120000; ++i) {
            s->AddXY(i, unit(rnd) * 0.5);
            if (i % 5000 == 0) same("appended");
        }
        same("appended");
        s->YValues()->SetValue(50000, 1.9);
        same("a value raised");
        s->SetYValue(70000, -0.9);
        same("a value lowered");
        // Several writes between drawings, in one block and at the ends.
        for (int i : {70001, 70005, 70031, 0, 119999, 119998}) s->YValues()->SetValue(i, unit(rnd) * 2 - 0.5);
        same("values written");
        s->YValues()->SetValue(60000, std::numeric_limits<double>::quiet_NaN());
        same("a NaN written");
        s->YValues()->SetValue(60000, 1.5);
        s->SetYValue(70000, 0.5);   // the lowest gone
        same("the NaN and the lowest overwritten");
        for (int i = 0; i < 300; ++i) s->SetYValue(i * 331, unit(rnd) * 2.5 - 1);
        same("more writes than are followed one by one");
        s->SetYValue(119999, 1.7);
        s->AddXY(120000, 1.6);
        s->SetYValue(120000, -0.7);
        same("written, appended, the new one written");
        s->AddXY(30000.5, 1.95);   // into the middle: X stays sorted
        same("inserted");
        s->Delete(50000);
        same("deleted");
        s->YValues()->Scroll();
        same("scrolled");
        s->Clear();
        for (int i = 0; i < 90000; ++i) s->AddXY(i, unit(rnd) - 0.5);
        same("cleared and filled again");
    }
}
