// 3D lines drawn with the bands that later bands repeat left out, against the
// same lines drawn band by band: data shapes (dense random walk, sparse,
// clipped at the edges, per-point colours) by views (depths, elevations,
// rotations, perspective, inverted axes) and pens (thin, wide, dashed,
// hidden), compared pixel for pixel with the canvas each road leaves.
#include "chart/engine/PlotSeries.h"

#include "support/Sanitizer.h"
#include "support/WallsChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kW = 400, kH = 300;

struct Shape {
    const char* name;
    std::vector<double> y;
    double y0 = 0, y1 = 0;  // an empty range leaves the axis automatic
    bool colours = false;   // a colour of its own at every point
};

std::vector<Shape> Shapes() {
    std::mt19937 rnd(20261214);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Shape> shapes;
    Shape walk{"dense random walk", {}};
    double level = 0;
    for (int i = 0; i < 30000; ++i) walk.y.push_back(level += unit(rnd) - 0.5);
    shapes.push_back(walk);
    Shape sparse{"sparse", {}};
    for (int i = 0; i < 40; ++i) sparse.y.push_back(unit(rnd));
    shapes.push_back(sparse);
    Shape clipped{"clipped at the edges", {}, 0.2, 0.8};
    for (int i = 0; i < 20000; ++i) clipped.y.push_back(0.5 + 0.6 * std::sin(i * 1e-3) + 0.1 * unit(rnd));
    shapes.push_back(clipped);
    Shape levels{"few levels, coloured", {}, 0, 0, true};
    for (int i = 0; i < 20000; ++i) levels.y.push_back(int(unit(rnd) * 6));
    shapes.push_back(levels);
    return shapes;
}

struct View {
    const char* name;
    std::function<void(TCustomAxisPanel*, TLineSeries*)> set;
};

std::vector<View> Views() {
    return {
        {"default", [](TCustomAxisPanel*, TLineSeries*) {}},
        {"deep, high", [](TCustomAxisPanel* c, TLineSeries*) {
             c->Set3DPercent(60);
             c->View3DOptions()->SetElevation(300);
         }},
        {"rotated, perspective", [](TCustomAxisPanel* c, TLineSeries*) {
             c->View3DOptions()->SetOrthogonal(false);
             c->View3DOptions()->SetRotation(330);
             c->View3DOptions()->SetElevation(340);
             c->View3DOptions()->SetPerspective(40);
         }},
        {"ortho angle, inverted axes", [](TCustomAxisPanel* c, TLineSeries*) {
             c->View3DOptions()->SetOrthoAngle(60);
             c->BottomAxis()->SetInverted(true);
             c->LeftAxis()->SetInverted(true);
         }},
        {"wide pen", [](TCustomAxisPanel*, TLineSeries* s) { s->LinePen()->SetWidth(3); }},
        {"dashed pen, no darkening", [](TCustomAxisPanel*, TLineSeries* s) {
             s->LinePen()->SetStyle(psDash);
             s->SetDark3D(false);
         }},
        {"hidden pen", [](TCustomAxisPanel*, TLineSeries* s) { s->LinePen()->SetVisible(false); }},
        {"wide dashed pen", [](TCustomAxisPanel*, TLineSeries* s) {
             s->LinePen()->SetWidth(2);
             s->LinePen()->SetStyle(psDot);
         }},
    };
}

struct Drawing : WallsDrawing {
    std::vector<TColor> picture;
};

Drawing Draw(const Shape& shape, const View& view, bool skip) {
    WallsChart plot(kW, kH, TRect(40, 20, 360, 230), pf32bit, true);
    auto* series = new TLineSeries(plot.owner.get());
    plot.chart->AddSeries(series);
    series->SetSeriesColor(clBlue);
    for (size_t i = 0; i < shape.y.size(); ++i)
        series->AddXY(double(i), shape.y[i], "", shape.colours ? TColor(0x10000 * (i % 7) + 0x40 * (i % 3)) : clPlotAuto);
    if (shape.y1 > shape.y0) plot.chart->LeftAxis()->SetMinMax(shape.y0, shape.y1);
    view.set(plot.chart, series);
    const WallsDrawing drawn = plot.Draw(PlotLineSkipRepeatedBands, skip);
    return Drawing{drawn, plot.Picture()};
}

}  // namespace

TEST(PlotSeriesBands3D, LeavingOutRepeatedBandsDrawsTheSamePixels) {
    const std::vector<Shape> shapes = Shapes();
    const std::vector<View> views = Views();
    // A sanitizer build draws a third of the pairs, every shape and every view among them.
    const size_t thin = Sanitizer::Active ? 3 : 1;
    for (size_t s = 0; s < shapes.size(); ++s) {
        const Shape& shape = shapes[s];
        for (size_t v = 0; v < views.size(); ++v) {
            if ((s + v) % thin) continue;
            const View& view = views[v];
            const std::string what = std::string(shape.name) + " / " + view.name;
            const Drawing everyBand = Draw(shape, view, false);
            const Drawing skippingBands = Draw(shape, view, true);
            EXPECT_EQ(PictureDifference(skippingBands.picture, everyBand.picture, kW), "") << what;
            // The canvas as each road leaves it.
            EXPECT_EQ(skippingBands.penColor, everyBand.penColor) << what;
            EXPECT_EQ(skippingBands.penStyle, everyBand.penStyle) << what;
            EXPECT_EQ(skippingBands.penWidth, everyBand.penWidth) << what;
            EXPECT_EQ(skippingBands.brushColor, everyBand.brushColor) << what;
            EXPECT_EQ(skippingBands.brushStyle, everyBand.brushStyle) << what;
            int painted = 0;
            for (TColor p : everyBand.picture) painted += p != clWhite;
            EXPECT_GT(painted, 200) << what;
            // The dense lines repeat bands, and those are left out.
            if (shape.y.size() > 1000) {
                EXPECT_LT(skippingBands.calls, everyBand.calls) << what;
            }
        }
    }
}
