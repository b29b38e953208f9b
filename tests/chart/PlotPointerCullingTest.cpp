// Pointers put as one picture at every point, each pixel written once: a
// table of data shapes (dense noise, nulls, unsorted X, points off the range
// and clipped at the edges, a last point null, huge values) by pointer
// settings (every style, pen or none, sizes, a colour per point, inverted
// axes, a shadow, a line series with its line off, and settings that keep
// every pointer), drawn both ways and compared pixel for pixel, with the
// canvas left in the same state and fewer drawing calls.
#include "chart/engine/PlotPointerCulling.h"
#include "chart/engine/PlotSeries.h"

#include "support/Sanitizer.h"
#include "support/WallsChart.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Compares drawings made with a shortcut against drawings made without it, pixel for pixel. The
// first test crosses data shapes with series settings: Draw builds a fresh chart for each pair and
// runs it with PlotPointerCulling off and then on, and the pictures, the pen and brush left behind
// and the number of drawing calls are compared. The second keeps a single chart alive through a
// chain of changes and switches PlotKeepPointerPositions instead, since stale positions can show
// up only where something was kept. Fixed seeds make the random data repeat from run to run.
constexpr int kW = 400, kH = 300;

struct Sample {
    double x, y;
    bool null;
};

struct Shape {
    const char* name;
    std::vector<Sample> points;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;   // an empty range leaves the axis automatic
    bool dense = true;                        // many pointers are covered
};

// All shapes draw from one generator in the order they are added, so a shape inserted or resized
// changes the random data of those after it.
std::vector<Shape> Shapes() {
    std::mt19937 rnd(20261213);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Shape> shapes;
    // A sanitizer's build draws every pointer many times slower: a fifth of
    // the points (and of the ranges set on X) still covers the chart many
    // times over.
    const int thin = Sanitizer::Active ? 5 : 1;
    // Returns a pointer into the vector so the caller can set ranges. It holds until the next add,
    // whose push_back may move the elements; use it at once.
    auto add = [&](const char* name, int n, const std::function<Sample(int)>& f) {
        // Thins the large shapes alone: 20000 points become 4000, while the shapes of 12 points
        // and of one stay whole.
        if (n > 1000) n /= thin;
        Shape s{name, {}};
        for (int i = 0; i < n; ++i) s.points.push_back(f(i));
        shapes.push_back(s);
        return &shapes.back();
    };
    add("noise", 20000, [&](int i) { return Sample{double(i), unit(rnd), false}; });
    add("sine and noise", 30000, [&](int i) { return Sample{double(i), std::sin(i * 1e-3) + 0.2 * unit(rnd), false}; });
    // About one point in twenty is null.
    add("nulls", 20000, [&](int i) { return Sample{double(i), unit(rnd), unit(rnd) < 0.05}; });
    add("X not sorted", 20000, [&](int) { return Sample{unit(rnd) * 1000, unit(rnd), false}; });
    // Y runs from -2 to 2 against an axis of -1 to 1, so about half the points lie above or below
    // it.
    Shape* s = add("off the range", 20000, [&](int i) { return Sample{double(i), 4 * unit(rnd) - 2, false}; });
    // The X range starts between two points, at 5000.5, and is divided by thin like the point
    // count. It therefore shows the same share of the data in either build: 1000.1 to 1800 of 4000
    // points when thinned.
    s->x0 = 5000.5 / thin, s->x1 = 9000.0 / thin, s->y0 = -1, s->y1 = 1;
    s = add("huge values", 5000, [&](int i) {
        const double u = unit(rnd);
        // About three points in ten reach up towards 1e300, three down towards -1e300, and the
        // rest stay within 0 to 1. Positions computed for the far ones exceed an int by far, so
        // they must be limited before they become pixels.
        return Sample{double(i), u < 0.3 ? 1e300 * unit(rnd) : u < 0.6 ? -1e300 * unit(rnd) : unit(rnd), false};
    });
    // Without a set range the axis would stretch to the huge values and squeeze the ordinary
    // points into one line.
    s->y0 = 0, s->y1 = 1;
    s = add("last two null", 3000, [&](int i) { return Sample{double(i), unit(rnd), i >= 2998}; });
    // Twelve points spread over the chart hide little of each other, so no saving in calls is
    // asked for.
    s = add("few apart", 12, [&](int i) { return Sample{double(i), double(i % 3), false}; });
    s->dense = false;
    s = add("one point", 1, [&](int) { return Sample{1, 1, false}; });
    s->dense = false;
    return shapes;
}

// One way to set up a series. The function creates it afresh for each drawing, so nothing carries
// over from the drawing without culling to the one with it.
struct Kind {
    const char* name;
    std::function<TCustomSeries*(TComponent*)> make;
    bool invert = false;
    bool culls = true;   // draws fewer pointers for dense data
};

// Turns a setter for a concrete series class into a maker that returns the base class, so point
// and line series fit in one table. The setter is copied into the returned function, and the
// series belongs to the owner passed in.
template <class S>
std::function<TCustomSeries*(TComponent*)> Make(std::function<void(S*)> set = nullptr) {
    return [set](TComponent* owner) -> TCustomSeries* {
        auto* s = new S(owner);
        // Without a setter the std::function is empty, and calling it would throw; the series then
        // keeps its defaults.
        if (set) set(s);
        return s;
    };
}

// Each entry names the settings that depart from a plain point series. Of the trailing values the
// first inverts both axes and the second, when false, says that no saving in calls is expected.
std::vector<Kind> Kinds() {
    return {
        {"points", Make<TPointSeries>()},
        {"points, no border", Make<TPointSeries>([](TPointSeries* s) { s->Pointer()->Pen()->SetVisible(false); })},
        {"points, size 1", Make<TPointSeries>([](TPointSeries* s) { s->Pointer()->SetSize(1); })},
        {"points, 40 x 3", Make<TPointSeries>([](TPointSeries* s) {
             // Far wider than high, so a mix-up of the two sizes shows at once.
             s->Pointer()->SetHorizSize(40);
             s->Pointer()->SetVertSize(3);
         })},
        {"points, colour per point", Make<TPointSeries>([](TPointSeries* s) { s->SetColorEachPoint(true); })},
        {"points, pen in the point colour", Make<TPointSeries>([](TPointSeries* s) {
             s->Pointer()->Pen()->SetColor(clPlotAuto);
         })},
        {"points, inverted axes", Make<TPointSeries>(), true},
        {"points, shadow", Make<TPointSeries>([](TPointSeries* s) {
             s->Shadow()->SetHorizSize(3);
             s->Shadow()->SetVertSize(2);
         })},
        {"line with its line off", Make<TLineSeries>([](TLineSeries* s) {
             // With the line off the pointers are all this series draws, so they have to be
             // switched on.
             s->SetDrawLine(false);
             s->Pointer()->SetVisible(true);
         })},
        {"points, circles", Make<TPointSeries>([](TPointSeries* s) { s->Pointer()->SetStyle(psCircle); })},
        {"points, circles 7 x 2, no border", Make<TPointSeries>([](TPointSeries* s) {
             // An ellipse much wider than high: width and height must be handled apart, also for
             // round shapes.
             s->Pointer()->SetStyle(psCircle);
             s->Pointer()->SetHorizSize(7);
             s->Pointer()->SetVertSize(2);
             s->Pointer()->Pen()->SetVisible(false);
         })},
        {"points, circles 16, colour per point", Make<TPointSeries>([](TPointSeries* s) {
             s->Pointer()->SetStyle(psCircle);
             s->Pointer()->SetSize(16);
             s->SetColorEachPoint(true);
         })},
        {"points, circles size 1, pen in the point colour", Make<TPointSeries>([](TPointSeries* s) {
             s->Pointer()->SetStyle(psCircle);
             s->Pointer()->SetSize(1);
             s->Pointer()->Pen()->SetColor(clPlotAuto);
         })},
        {"points, circles 13, inverted axes", Make<TPointSeries>([](TPointSeries* s) {
             s->Pointer()->SetStyle(psCircle);
             s->Pointer()->SetSize(13);
         }),
         true},
        {"points, triangles", Make<TPointSeries>([](TPointSeries* s) { s->Pointer()->SetStyle(psTriangle); })},
        {"points, down triangles 6 x 3", Make<TPointSeries>([](TPointSeries* s) {
             s->Pointer()->SetStyle(psDownTriangle);
             s->Pointer()->SetHorizSize(6);
             s->Pointer()->SetVertSize(3);
         })},
        {"points, left triangles", Make<TPointSeries>([](TPointSeries* s) {
             s->Pointer()->SetStyle(psLeftTriangle);
         })},
        {"points, right triangles, no border", Make<TPointSeries>([](TPointSeries* s) {
             s->Pointer()->SetStyle(psRightTriangle);
             s->Pointer()->Pen()->SetVisible(false);
         })},
        {"points, diamonds 5", Make<TPointSeries>([](TPointSeries* s) {
             s->Pointer()->SetStyle(psDiamond);
             s->Pointer()->SetSize(5);
         })},
        {"points, crosses", Make<TPointSeries>([](TPointSeries* s) { s->Pointer()->SetStyle(psCross); })},
        {"points, diagonal crosses", Make<TPointSeries>([](TPointSeries* s) { s->Pointer()->SetStyle(psDiagCross); })},
        {"points, stars 9 x 4, colour per point", Make<TPointSeries>([](TPointSeries* s) {
             s->Pointer()->SetStyle(psStar);
             s->Pointer()->SetHorizSize(9);
             s->Pointer()->SetVertSize(4);
             s->SetColorEachPoint(true);
         })},
        {"points, small dots", Make<TPointSeries>([](TPointSeries* s) { s->Pointer()->SetStyle(psSmallDot); })},
        {"line with its line off, circles, shadow", Make<TLineSeries>([](TLineSeries* s) {
             s->SetDrawLine(false);
             s->Pointer()->SetVisible(true);
             s->Pointer()->SetStyle(psCircle);
             s->Shadow()->SetHorizSize(2);
             s->Shadow()->SetVertSize(3);
         })},
        {"points, hollow (every pointer)", Make<TPointSeries>([](TPointSeries* s) {
             // A hollow pointer lets those beneath it show through, so none can be skipped as
             // covered.
             s->Pointer()->Brush()->SetStyle(bsClear);
         }),
         false, false},
        {"points, dashed pen (every pointer)", Make<TPointSeries>([](TPointSeries* s) {
             // The gaps of a dashed border leave pixels to whatever lies below.
             s->Pointer()->Pen()->SetStyle(psDash);
         }),
         false, false},
        {"points, transparent (every pointer)", Make<TPointSeries>([](TPointSeries* s) {
             // Overlapping transparent pointers blend, so a pixel depends on all of those over it
             // and not just on the last.
             s->Pointer()->SetTransparency(40);
         }),
         false, false},
    };
}

struct Drawing : WallsDrawing {
    std::vector<TColor> picture;
};

// Draws one shape with one kind on a new chart. The series joins the chart before it gets its
// points, and the axis ranges are set after them.
Drawing Draw(const Shape& shape, const Kind& kind, bool cull) {
    WallsChart plot(kW, kH, TRect(40, 20, 380, 230));
    TCustomSeries* series = kind.make(plot.owner.get());
    plot.chart->AddSeries(series);
    series->SetSeriesColor(clBlue);
    // Marks would cover pointers and add drawing calls of their own, blurring the comparison.
    series->Marks()->SetVisible(false);
    for (const Sample& p : shape.points) {
        if (p.null) series->AddNullXY(p.x, p.y);
        else series->AddXY(p.x, p.y);
    }
    if (shape.x1 > shape.x0) plot.chart->BottomAxis()->SetMinMax(shape.x0, shape.x1);
    if (shape.y1 > shape.y0) plot.chart->LeftAxis()->SetMinMax(shape.y0, shape.y1);
    plot.chart->BottomAxis()->SetInverted(kind.invert);
    plot.chart->LeftAxis()->SetInverted(kind.invert);
    // The switch and its value go in together. The picture is taken afterwards, from the same
    // chart.
    const WallsDrawing drawn = plot.Draw(PlotPointerCulling, cull);
    return Drawing{drawn, plot.Picture()};
}

// Tells a real picture from a blank one: two empty drawings would also compare as equal.
int CountNot(const std::vector<TColor>& picture, TColor c) {
    int n = 0;
    for (TColor p : picture) n += p != c;
    return n;
}

}  // namespace

TEST(PlotPointerCulling, EveryDataShapeDrawsTheSamePixelsAsEveryPointer) {
    const std::vector<Shape> shapes = Shapes();
    for (const Kind& kind : Kinds()) {
        for (const Shape& shape : shapes) {
            const Drawing full = Draw(shape, kind, false);
            const Drawing culled = Draw(shape, kind, true);
            const std::string what = std::string(kind.name) + " / " + shape.name;
            // The comparison below walks both pictures with one width, so a difference in size
            // ends the test first.
            ASSERT_EQ(culled.picture.size(), full.picture.size());
            EXPECT_EQ(PictureDifference(culled.picture, full.picture, kW), "") << what;
            EXPECT_GT(CountNot(full.picture, clWhite), 0) << what;
            // What comes after the series (marks, the legend) finds the canvas as it was.
            EXPECT_EQ(culled.penColor, full.penColor) << what;
            EXPECT_EQ(culled.penStyle, full.penStyle) << what;
            EXPECT_EQ(culled.brushColor, full.brushColor) << what;
            EXPECT_EQ(culled.brushStyle, full.brushStyle) << what;
            // Dense data must save calls where culling applies. Elsewhere culling may save
            // nothing, but it may not cost more calls than drawing every pointer.
            if (kind.culls && shape.dense) EXPECT_LT(culled.calls, full.calls) << what;
            else EXPECT_LE(culled.calls, full.calls) << what;
        }
    }
}

// The positions a pass keeps between drawings against positions mapped anew,
// on one chart through a run of changes to everything they come from or that
// could be taken for it: each drawing with kept positions (the first after a
// change finds those kept before it) must equal a drawing that maps every point.
TEST(PlotPointerCulling, KeptPositionsDrawAsMappedOnesThroughEveryChange) {
    WallsChart plot(kW, kH, TRect(40, 20, 380, 230));
    auto* series = new TPointSeries(plot.owner.get());
    plot.chart->AddSeries(series);
    series->SetSeriesColor(clBlue);
    series->Marks()->SetVisible(false);
    std::mt19937 rnd(20261214);
    std::uniform_real_distribution<double> unit(0, 1);
    // Also the base of the steps below: X runs from 0 to n - 1, and their indexes and ranges are
    // fractions of n, so they fit both sizes.
    const int n = Sanitizer::Active ? 4000 : 20000;
    for (int i = 0; i < n; ++i) series->AddXY(i, unit(rnd));
    TChartAxis* bottom = plot.chart->BottomAxis();
    TChartAxis* left = plot.chart->LeftAxis();
    bottom->SetMinMax(0, n);
    left->SetMinMax(0, 1);
    // The steps build on one another: a changed range, size or inversion stays until a later step
    // replaces it, so moving or removing a step alters what the following ones test. The small
    // move of the Y range is 0.7 / 210, the range's length over the 210 pixels between the walls'
    // top 20 and bottom 230, and shifts the pointers by about one pixel, which a loose comparison
    // of ranges could overlook.
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"first drawing", [] {}},
        {"nothing changed", [] {}},
        // The last point is drawn over the others: a change of it shows.
        {"one Y written", [&] { series->SetYValue(n - 1, 0.5); }},
        {"one X written", [&] { series->SetXValue(n - 1, n - 300); }},
        {"appended", [&] { series->AddXY(n, 0.5); }},
        {"appended past the range", [&] { series->AddXY(n + 10, 0.25); }},
        {"first deleted", [&] { series->Delete(0); }},
        {"one deleted", [&] { series->Delete(n / 4); }},
        {"appended after the deletes", [&] { series->AddXY(n + 11, 0.75); }},
        {"X range", [&] { bottom->SetMinMax(n / 10.0, n / 2.0); }},
        {"Y range", [&] { left->SetMinMax(0.2, 0.9); }},
        {"Y range moved by a pixel's worth", [&] { left->SetMinMax(0.2 + 0.7 / 210, 0.9 + 0.7 / 210); }},
        {"X inverted", [&] { bottom->SetInverted(true); }},
        {"Y inverted (drawn backwards)", [&] { left->SetInverted(true); }},
        {"Y back", [&] { left->SetInverted(false); }},
        {"walls resized", [&] { plot.chart->walls = TRect(30, 10, 300, 280); }},
        {"walls moved", [&] { plot.chart->walls = TRect(31, 12, 301, 282); }},
        {"walls widened (the Y mapping stays)", [&] { plot.chart->walls = TRect(31, 12, 331, 282); }},
        {"pointer size", [&] { series->Pointer()->SetSize(2); }},
        {"pointer style", [&] { series->Pointer()->SetStyle(psCircle); }},
        {"pointer 5 x 1", [&] {
             // The two sizes are set apart, so both have to count as a change.
             series->Pointer()->SetHorizSize(5);
             series->Pointer()->SetVertSize(1);
         }},
        {"series colour", [&] { series->SetSeriesColor(clRed); }},
        {"pen colour", [&] { series->Pointer()->Pen()->SetColor(clGreen); }},
        {"colour per point", [&] { series->SetColorEachPoint(true); }},
        {"one colour again", [&] { series->SetColorEachPoint(false); }},
        {"hidden", [&] { series->SetActive(false); }},
        {"shown", [&] { series->SetActive(true); }},
        {"not clipped", [&] { plot.chart->SetClipPoints(false); }},
        {"logarithmic Y", [&] { left->SetLogarithmic(true); }},
        {"linear Y", [&] { left->SetLogarithmic(false); }},
        {"cleared and refilled", [&] {
             // Brings the count back to n with new Y values, so an equal number of points must not
             // pass for the same points.
             series->Clear();
             for (int i = 0; i < n; ++i) series->AddXY(i, unit(rnd));
         }},
        {"values far off the range and at its edges", [&] {
             const double far[] = {1e300, -1e300, 3, -2, 1, 0, 1e12, -1e12};
             // Writes the last point and every third one before it, 22 points back at the
             // farthest, which leaves ordinary neighbours between the far values.
             for (int k = 0; k < 8; ++k) series->SetYValue(series->Count() - 1 - 3 * k, far[k]);
         }},
        {"all Y written", [&] {
             // Mirrors the values through many single writes. The huge ones change sign, as 1 -
             // 1e300 rounds to -1e300, and so jump from one side of the range to the other.
             for (int i = 0; i < series->Count(); ++i) series->SetYValue(i, 1 - series->YValues()->Value(i));
         }},
        // Colours of their own take the road of a colour a point for good.
        {"a point's colour", [&] { series->SetValueColor(n / 2, clYellow); }},
        {"a null", [&] { series->SetNull(n / 5); }},
    };
    for (const auto& step : steps) {
        step.change();
        // The reference maps each point anew. It comes after the change and before the drawings
        // with kept positions, so both sides see the same chart.
        plot.Draw(PlotKeepPointerPositions, false);
        // A copy, because the drawings below paint over the same bitmap.
        const std::vector<TColor> mapped = plot.Picture();
        // This has to hold at the hidden step too, where the series is off, so it shows that
        // something was painted and not that pointers were.
        EXPECT_GT(CountNot(mapped, clWhite), 0) << step.name;
        // Positions are kept from the second drawing of the same points and
        // culled to those that show at the third.
        for (int drawing = 1; drawing <= 3; ++drawing) {
            plot.Draw(PlotKeepPointerPositions, true);
            // The step and the drawing number in the message tell a stale position at the first
            // drawing from a fault in keeping or culling at the second or third.
            EXPECT_EQ(PictureDifference(plot.Picture(), mapped, kW), "") << step.name << ", drawing " << drawing;
        }
    }
}
