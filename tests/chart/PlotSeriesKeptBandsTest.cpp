// A 3D line puts back the pixels its bands wrote while nothing they were
// drawn from changed: one chart drawn with the kept bands and one drawing
// them every time go through the same changes (data written, appended and
// deleted, colours, pens, the view, the walls, the axes, the order of two
// series, visibility) and are compared pixel for pixel, with the canvas
// each leaves, after every change and on the drawing after it.
#include "chart/engine/PlotSeries.h"

#include "support/WallsChart.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Compares two equally built charts pixel by pixel while both go through one list of edits. Plot
// fills a long and a short line from a fixed random seed, so two instances start equal. One is
// drawn with the keep flag on, the other with it off, and the edits add up: a step is tested on
// the state left by those before it. The second test goes the same way through states in which the
// line has to be drawn anew.
constexpr int kW = 400, kH = 300;

struct Plot {
    // Declared ahead of the two series because their initialisers take the owner from it, and
    // members are initialised in order of declaration.
    WallsChart chart{kW, kH, TRect(40, 20, 360, 230), pf32bit, true};
    TLineSeries* line = new TLineSeries(chart.owner.get());
    TLineSeries* other = new TLineSeries(chart.owner.get());

    Plot() {
        chart.chart->AddSeries(other);
        chart.chart->AddSeries(line);
        // The seed is fixed so that two Plot objects in one run hold the same points. No expected
        // picture is stored, so the actual numbers don't matter.
        std::mt19937 rnd(4170);
        std::uniform_real_distribution<double> unit(0, 1);
        double level = 0;
        // A random walk with steps between -0.5 and 0.5. 4000 points on a chart 400 pixels wide
        // put at least ten of them on a pixel column.
        for (int i = 0; i < 4000; ++i) line->AddXY(i, level += unit(rnd) - 0.5);
        // X runs from 0 to 3920 and Y stays within 10 of the walk's last level, so this line
        // covers nearly the same X range as the long one.
        for (int i = 0; i < 50; ++i) other->AddXY(i * 80, level + 20 * unit(rnd) - 10);
        line->SetSeriesColor(clBlue);
        other->SetSeriesColor(clRed);
    }
    WallsDrawing Draw(bool keep) { return chart.Draw(PlotLineKeepBands, keep); }
};

struct Change {
    const char* name;
    std::function<void(Plot&)> apply;
};

// The order matters, as nothing is reset between entries: showing the pen undoes hiding it, and
// "more perspective" and "tilted" need the non-orthogonal view set just before them.
std::vector<Change> Changes() {
    return {
        {"nothing", [](Plot&) {}},
        {"one value written", [](Plot& p) { p.line->YValues()->SetValue(2400, p.line->YValues()->Value(2400) + 30); }},
        {"a point appended", [](Plot& p) { p.line->AddXY(4000, 0); }},
        {"a point deleted", [](Plot& p) { p.line->Delete(500); }},
        {"the series colour", [](Plot& p) { p.line->SetSeriesColor(clGreen); }},
        {"each line coloured by the area colour", [](Plot& p) { p.line->SetAreaColor(clFuchsia); }},
        {"the pen's colour", [](Plot& p) { p.line->LinePen()->SetColor(clMaroon); }},
        {"the pen's width", [](Plot& p) { p.line->LinePen()->SetWidth(3); }},
        {"the pen's style", [](Plot& p) {
             // The entry before left the width at 3. It goes back to 1 first because a dotted
             // style belongs to pens one pixel wide.
             p.line->LinePen()->SetWidth(1);
             p.line->LinePen()->SetStyle(psDot);
         }},
        {"the pen hidden", [](Plot& p) { p.line->LinePen()->SetVisible(false); }},
        {"the pen shown", [](Plot& p) {
             p.line->LinePen()->SetVisible(true);
             // Ends the dotted style too, so that the entries after this one run with a solid pen.
             p.line->LinePen()->SetStyle(psSolid);
         }},
        {"no darkening", [](Plot& p) { p.line->SetDark3D(false); }},
        {"darkening again", [](Plot& p) { p.line->SetDark3D(true); }},
        {"elevation", [](Plot& p) { p.chart.chart->View3DOptions()->SetElevation(320); }},
        {"zoom", [](Plot& p) { p.chart.chart->View3DOptions()->SetZoom(80); }},
        {"the view moved", [](Plot& p) {
             p.chart.chart->View3DOptions()->SetHorizOffset(15);
             p.chart.chart->View3DOptions()->SetVertOffset(-10);
         }},
        {"depth", [](Plot& p) { p.chart.chart->Set3DPercent(40); }},
        {"ortho angle", [](Plot& p) { p.chart.chart->View3DOptions()->SetOrthoAngle(30); }},
        {"rotation with perspective", [](Plot& p) {
             p.chart.chart->View3DOptions()->SetOrthogonal(false);
             p.chart.chart->View3DOptions()->SetRotation(335);
             p.chart.chart->View3DOptions()->SetPerspective(30);
         }},
        {"more perspective", [](Plot& p) { p.chart.chart->View3DOptions()->SetPerspective(70); }},
        {"tilted", [](Plot& p) { p.chart.chart->View3DOptions()->SetTilt(10); }},
        {"orthogonal again", [](Plot& p) { p.chart.chart->View3DOptions()->SetOrthogonal(true); }},
        {"the walls resized", [](Plot& p) { p.chart.chart->walls = TRect(30, 30, 330, 250); }},
        {"the left axis' range", [](Plot& p) { p.chart.chart->LeftAxis()->SetMinMax(-40, 40); }},
        {"the bottom axis' range", [](Plot& p) { p.chart.chart->BottomAxis()->SetMinMax(400, 3000); }},
        {"the bottom axis inverted", [](Plot& p) { p.chart.chart->BottomAxis()->SetInverted(true); }},
        {"the left axis logarithmic", [](Plot& p) {
             // The range set earlier reaches down to -40, where a logarithm has no value, so
             // positive limits have to be in place before the scale is switched.
             p.chart.chart->LeftAxis()->SetMinMax(1, 60);
             p.chart.chart->LeftAxis()->SetLogarithmic(true);
         }},
        {"the left axis linear", [](Plot& p) { p.chart.chart->LeftAxis()->SetLogarithmic(false); }},
        {"the series in front moved back", [](Plot& p) {
             p.line->SetZOrder(0);
             p.other->SetZOrder(1);
         }},
        {"the series hidden", [](Plot& p) { p.line->SetActive(false); }},
        {"the series shown", [](Plot& p) { p.line->SetActive(true); }},
        {"values cleared and refilled", [](Plot& p) {
             // Count, X and Y are read before Clear, which empties the lists. X goes back
             // unchanged and Y reversed: the first point gets the last one's value. The count is
             // the same as before, so a check on the number of points alone would miss this
             // change.
             const int n = p.line->Count();
             std::vector<double> x(n), y(n);
             for (int i = 0; i < n; ++i) {
                 x[i] = p.line->XValue(i);
                 y[i] = p.line->YValue(n - 1 - i);
             }
             p.line->Clear();
             for (int i = 0; i < n; ++i) p.line->AddXY(x[i], y[i]);
         }},
    };
}

}  // namespace

TEST(PlotSeriesKeptBands, KeptBandsDrawTheSamePixelsAsDrawnBandsThroughEveryChange) {
    Plot kept, drawn;
    // Gives this chart bands to put back, so that the first entry, which changes nothing, already
    // follows an earlier drawing.
    kept.Draw(true);
    for (const Change& change : Changes()) {
        change.apply(kept);
        change.apply(drawn);
        // The first pass draws right after the change, when stale bands would show. The second has
        // no change before it and must reuse what the first one left.
        for (int again = 0; again < 2; ++again) {
            const std::string what = std::string(change.name) + (again ? ", drawn again" : "");
            const WallsDrawing k = kept.Draw(true);
            const WallsDrawing d = drawn.Draw(false);
            const std::vector<TColor> a = kept.chart.Picture(), b = drawn.chart.Picture();
            // Stops the test on a mismatch, since the loop below reads both pictures up to the
            // size of a.
            ASSERT_EQ(a.size(), b.size());
            int differ = 0, first = -1;
            // The pictures are stored row by row, so an index splits into x and y by the width:
            // 1205 is (5, 3) with a width of 400.
            for (size_t t = 0; t < a.size(); ++t)
                if (a[t] != b[t]) {
                    if (first < 0) first = int(t);
                    ++differ;
                }
            EXPECT_EQ(differ, 0) << what << ", first at (" << first % kW << ", " << first / kW << ")";
            // Equal pixels would not reveal a pen or brush left in another state, which whatever
            // draws next on the canvas would inherit.
            EXPECT_EQ(k.penColor, d.penColor) << what;
            EXPECT_EQ(k.penStyle, d.penStyle) << what;
            EXPECT_EQ(k.penWidth, d.penWidth) << what;
            EXPECT_EQ(k.brushColor, d.brushColor) << what;
            EXPECT_EQ(k.brushStyle, d.brushStyle) << what;
            // Drawn again with nothing changed, the bands are put back, not drawn.
            if (again && kept.line->Active()) {
                // With 4000 calls for the full drawing, fewer than 1000 are allowed here. A hidden
                // line is left out because there are no bands to save calls on.
                EXPECT_LT(k.calls, d.calls / 4) << what;
            }
        }
    }
}

// A line whose bands cannot be kept as they were drawn (colours of its own,
// a hatched brush) draws them every time, and a change of that state is
// seen on the next drawing.
TEST(PlotSeriesKeptBands, LinesThatCannotBeKeptAreDrawnEachTime) {
    const std::vector<Change> changes = {
        {"a colour of its own at one point", [](Plot& p) { p.line->SetValueColor(2000, clLime); }},
        {"that colour changed", [](Plot& p) { p.line->SetValueColor(2000, clYellow); }},
        {"a hatched brush", [](Plot& p) {
             // Takes back the point's own colour first, so that the hatch is tested without it.
             p.line->SetValueColor(2000, clPlotAuto);
             p.line->SetLineBrush(bsDiagCross);
         }},
        {"the hatch changed", [](Plot& p) { p.line->SetLineBrush(bsCross); }},
    };
    Plot kept, drawn;
    kept.Draw(true);
    for (const Change& change : changes) {
        change.apply(kept);
        change.apply(drawn);
        // The result is dropped on purpose: the calls are counted on the drawing after it, where
        // bands that had been kept would lower the number.
        kept.Draw(true);
        const WallsDrawing k = kept.Draw(true);
        const WallsDrawing d = drawn.Draw(false);
        EXPECT_TRUE(kept.chart.Picture() == drawn.chart.Picture()) << change.name;
        // The other series' few bands are kept; this line's are drawn.
        EXPECT_GT(k.calls, d.calls * 9 / 10) << change.name;
    }
}
