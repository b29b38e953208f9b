// The projected solids of the device-context canvas: which faces of a cube,
// cylinder, cone, pyramid, 3D pie and arrow reach the bitmap, in what order
// and how dark, in the flat chart and in the oblique (orthogonal) view.
#include "chart/engine/PlotCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {
struct PolygonRecord {
    TPointArray points;
    TColor brush;
};

// Draws onto a white bitmap and records every filled polygon with the brush
// colour it was filled with.
class RecordingCanvas : public TPlotCanvas3D {
public:
    explicit RecordingCanvas(bool is3D, bool orthogonal = true) : view(nullptr) {
        target.SetPixelFormat(pf24bit);
        target.SetSize(200, 200);
        view.SetOrthogonal(orthogonal);
        SetUseBuffer(false);
        InitWindow(target.Canvas(), &view, clWhite, is3D, TRect(0, 0, 200, 200));
        Projection(40, TRect(0, 0, 200, 200), TRect(0, 0, 200, 200));
        ResetState();
        Brush()->SetStyle(bsSolid);
        Brush()->SetColor(clRed);
    }
    void Polygon(const TPointArray& points) override {
        polygons.push_back({points, Brush()->Color()});
        TPlotCanvas3D::Polygon(points);
    }
    TColor Pixel(int x, int y) { return target.Canvas()->Pixels(x, y); }
    int CountNonWhite(const TRect& area) {
        int count = 0;
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x) count += Pixel(x, y) != clWhite;
        return count;
    }
    TView3DOptions view;
    TBitmap target;
    std::vector<PolygonRecord> polygons;
};
}  // namespace

TEST(PlotPrimitives, CubeShowsFrontRightAndTopWithDarkenedSides) {
    RecordingCanvas c(true);
    // Oblique view at 45 degrees: depth moves a point right and up by as much.
    ASSERT_EQ(c.Calculate3DPosition(40, 60, 20), TPoint(60, 40));
    c.Cube(40, 80, 60, 100, 0, 20, true);

    ASSERT_EQ(c.polygons.size(), 3u);  // the left and bottom faces turn away
    EXPECT_EQ(c.polygons[0].points, (TPointArray{{40, 60}, {80, 60}, {80, 100}, {40, 100}}));
    EXPECT_EQ(c.polygons[0].brush, clRed);
    EXPECT_EQ(c.polygons[1].points, (TPointArray{{80, 60}, {100, 40}, {100, 80}, {80, 100}}));
    EXPECT_EQ(c.polygons[1].brush, ApplyDark(clRed, DarkerColorQuantity));
    EXPECT_EQ(c.polygons[2].points, (TPointArray{{40, 60}, {80, 60}, {100, 40}, {60, 40}}));
    EXPECT_EQ(c.polygons[2].brush, ApplyDark(clRed, DarkColorQuantity));

    EXPECT_EQ(c.Pixel(60, 80), clRed);                                   // front
    EXPECT_EQ(c.Pixel(90, 75), ApplyDark(clRed, DarkerColorQuantity));  // right side
    EXPECT_EQ(c.Pixel(65, 50), ApplyDark(clRed, DarkColorQuantity));    // top
    EXPECT_EQ(c.Pixel(35, 80), clWhite);
    EXPECT_EQ(c.Pixel(60, 105), clWhite);
    EXPECT_EQ(c.GetPixel3D(50, 80, 0), clRed);
}

TEST(PlotPrimitives, FlatCubeDrawsOnlyTheFrontUnlessTheBrushIsClear) {
    RecordingCanvas solid(false);
    solid.Cube(TRect(40, 60, 80, 100), 0, 20, true);
    ASSERT_EQ(solid.polygons.size(), 1u);
    EXPECT_EQ(solid.polygons[0].points, (TPointArray{{40, 60}, {80, 60}, {80, 100}, {40, 100}}));
    EXPECT_EQ(solid.Pixel(60, 80), clRed);

    // A clear brush cannot hide faces behind others, so every face is outlined.
    RecordingCanvas clear(false);
    clear.Brush()->SetStyle(bsClear);
    clear.Cube(TRect(40, 60, 80, 100), 0, 20, false);
    EXPECT_EQ(clear.polygons.size(), 5u);
    EXPECT_EQ(clear.Pixel(60, 80), clWhite);
    EXPECT_EQ(clear.Pixel(40, 80), clBlack);
}

TEST(PlotPrimitives, CylinderHasEqualCirclesAndPointedConeEndsInTheApex) {
    PlotNumCylinderSides = 16;
    PlotDefaultConePercent = 0;
    RecordingCanvas cylinder(true);
    cylinder.Cylinder(true, 40, 40, 80, 100, 0, 20, true);
    ASSERT_GE(cylinder.polygons.size(), 3u);
    const TPointArray& cap = cylinder.polygons.back().points;
    ASSERT_EQ(cap.size(), 16u);
    EXPECT_EQ(cylinder.polygons.back().brush, ApplyDark(clRed, DarkColorQuantity));
    for (size_t i = 0; i + 1 < cylinder.polygons.size(); ++i) {
        const TPointArray& side = cylinder.polygons[i].points;  // tip, base, base, tip
        EXPECT_EQ(TPoint(side[0].x, side[0].y + 60), side[1]) << "side " << i;
        EXPECT_EQ(TPoint(side[3].x, side[3].y + 60), side[2]) << "side " << i;
        // Sides darken in steps of 8 as they go round.
        const int amount = 255 - RGBValue(cylinder.polygons[i].brush).Red;
        EXPECT_EQ(amount % 8, 0) << "side " << i;
    }
    EXPECT_NE(cylinder.Pixel(60, 70), clWhite);

    RecordingCanvas cone(true);
    cone.Cone(true, 40, 40, 80, 100, 0, 20, false, 0);
    const TPoint apex = cone.Calculate3DPosition(60, 40, 10);
    ASSERT_GE(cone.polygons.size(), 2u);
    for (const PolygonRecord& p : cone.polygons)
        for (size_t i = 0; i < p.points.size(); i += 3) EXPECT_EQ(p.points[i], apex);
    EXPECT_EQ(cone.Pixel(60, 38), clWhite);  // nothing above the apex
}

TEST(PlotPrimitives, PyramidFaceOrderAndHiddenBase) {
    RecordingCanvas c(true);
    c.Pyramid(true, 40, 40, 80, 100, 0, 20, true);
    // Pointing up in the oblique view: front, right side darker, and the base
    // underneath stays hidden.
    ASSERT_EQ(c.polygons.size(), 2u);
    const TPoint apex = c.Calculate3DPosition(60, 40, 10);
    EXPECT_EQ(c.polygons[0].points, (TPointArray{{40, 100}, {80, 100}, apex}));
    EXPECT_EQ(c.polygons[0].brush, clRed);
    EXPECT_EQ(c.polygons[1].points, (TPointArray{{80, 100}, apex, c.Calculate3DPosition(80, 100, 20)}));
    EXPECT_EQ(c.polygons[1].brush, ApplyDark(clRed, DarkerColorQuantity));

    // Pointing down, the base is now the top face and is drawn last.
    RecordingCanvas down(true);
    down.Pyramid(true, 40, 100, 80, 40, 0, 20, true);
    ASSERT_FALSE(down.polygons.empty());
    EXPECT_EQ(down.polygons.back().points.size(), 4u);
    EXPECT_EQ(down.polygons.back().points[0], TPoint(40, 40));
    EXPECT_EQ(down.polygons.back().brush, ApplyDark(clRed, DarkColorQuantity));
}

TEST(PlotPrimitives, PieArcPointsAndVisibleOuterWall) {
    struct Case {
        double start, end;
        int donut;
        size_t facePoints;
    } cases[] = {
        {0, 2 * M_PI, 0, 97},          // a full circle: 96 arc points and the centre
        {0, 10 * M_PI / 180, 0, 8},    // ten degrees: 7 arc points
        {0, 2 * M_PI, 50, 2 * 96 + 1}, // a donut adds the inner arc
    };
    for (const Case& k : cases) {
        RecordingCanvas c(false);
        c.Pie3D(100, 100, 50, 40, 0, 10, k.start, k.end, false, false, k.donut, nullptr);
        const size_t face = k.donut > 0 ? 1 : 0;  // a donut's inner wall comes first
        ASSERT_GT(c.polygons.size(), face);
        EXPECT_EQ(c.polygons[face].points.size(), k.facePoints) << k.end << " " << k.donut;
    }

    // Oblique view: the upper half shows no outer wall, the lower half all of it.
    RecordingCanvas upper(true);
    upper.Pie3D(100, 100, 50, 40, 0, 10, 0, M_PI, true, false, 0, nullptr);
    EXPECT_EQ(upper.polygons.size(), 1u);
    RecordingCanvas lower(true);
    lower.Pie3D(100, 100, 50, 40, 0, 10, M_PI, 2 * M_PI, true, false, 0, nullptr);
    ASSERT_EQ(lower.polygons.size(), 2u);
    EXPECT_EQ(lower.polygons[0].brush, clRed);
    // The wall starts where the arc's x first grows (its first points round
    // to the same x) and runs to the arc end, then back along the rear arc.
    const TPointArray& wall = lower.polygons[1].points;
    const TPointArray& face = lower.polygons[0].points;
    ASSERT_EQ(face.size(), 93u);
    EXPECT_EQ(wall.size() % 2, 0u);
    EXPECT_GT(wall.size(), 2u * 80);
    EXPECT_EQ(wall[wall.size() / 2 - 1], face.back());
    EXPECT_GT(wall[1].x, wall[0].x);
    EXPECT_EQ(lower.polygons[1].brush, ApplyDark(clRed, 32));
}

TEST(PlotPrimitives, ArrowOutlineHeadCutAndNothingForAPoint) {
    RecordingCanvas c(false);
    c.Arrow(true, TPoint(20, 100), TPoint(120, 100), 20, 30, 0, 50);
    ASSERT_EQ(c.polygons.size(), 1u);
    EXPECT_EQ(c.polygons[0].points,
              (TPointArray{{20, 105}, {20, 95}, {90, 95}, {90, 90}, {120, 100}, {90, 110}, {90, 105}}));

    // A head longer than the arrow starts at the tail.
    c.polygons.clear();
    c.Arrow(true, TPoint(20, 150), TPoint(60, 150), 20, 500, 0, 50);
    ASSERT_EQ(c.polygons.size(), 1u);
    EXPECT_EQ(c.polygons[0].points[2], TPoint(20, 145));

    RecordingCanvas point(false);
    point.Arrow(true, TPoint(50, 50), TPoint(50, 50), 20, 30, 0, 50);
    point.Arrow(false, TPoint(50, 50), TPoint(50, 50), 20, 30, 0, 50);
    EXPECT_TRUE(point.polygons.empty());
    EXPECT_EQ(point.CountNonWhite(TRect(0, 0, 200, 200)), 0);

    // Open arrow: three lines meeting at the tip.
    RecordingCanvas open(false);
    open.Arrow(false, TPoint(20, 100), TPoint(120, 100), 20, 30, 0, 50);
    EXPECT_TRUE(open.polygons.empty());
    EXPECT_EQ(open.Pixel(60, 100), clBlack);
    EXPECT_EQ(open.Pixel(105, 95), clBlack);
    EXPECT_EQ(open.Pixel(105, 105), clBlack);
}

TEST(PlotPrimitives, PixelsDotsAndEllipses) {
    RecordingCanvas c(false);
    c.SetPixel3D(50, 50, 0, clBlue);
    EXPECT_EQ(c.CountNonWhite(TRect(45, 45, 56, 56)), 1);
    // A wide pen draws a dot (in the asked colour, not the pen's) instead.
    c.Pen()->SetWidth(3);
    c.SetPixel3D(100, 100, 0, clBlue);
    EXPECT_GE(c.CountNonWhite(TRect(95, 95, 106, 106)), 4);
    EXPECT_EQ(c.Pixel(100, 100), clBlue);
    EXPECT_EQ(c.Pen()->Color(), clBlack);

    // Flat: the platform ellipse one pixel larger to the right and bottom.
    RecordingCanvas flat(false);
    flat.Brush()->SetStyle(bsClear);
    flat.EllipseWithZ(20, 20, 40, 40, 0);
    EXPECT_EQ(flat.Pixel(40, 30), clBlack);
    EXPECT_EQ(flat.Pixel(41, 30), clWhite);
    flat.Sphere(100, 100, 0, 9.6);  // radius rounds to 10
    EXPECT_EQ(flat.Pixel(110, 100), clBlack);
    EXPECT_EQ(flat.Pixel(111, 100), clWhite);

    // Rotated view: a fan of 63 triangles drawn without outline, pen kept.
    RecordingCanvas rotated(true, false);
    rotated.EllipseWithZ(80, 80, 120, 120, 0);
    EXPECT_EQ(rotated.polygons.size(), 63u);
    for (const PolygonRecord& p : rotated.polygons) EXPECT_EQ(p.points.size(), 3u);
    EXPECT_EQ(rotated.Pen()->Style(), psSolid);
    EXPECT_NE(rotated.CountNonWhite(TRect(0, 0, 200, 200)), 0);
}

TEST(PlotPrimitives, TruncatedPyramidBaseFirstTopLastAndHiddenBack) {
    RecordingCanvas c(true);
    c.PyramidTrunc(TRect(40, 40, 80, 100), 0, 20, 10, 5);
    ASSERT_GE(c.polygons.size(), 3u);
    EXPECT_EQ(c.polygons.front().points, (TPointArray{{40, 100}, {80, 100}, {100, 80}, {60, 80}}));  // base
    EXPECT_EQ(c.polygons.back().points, (TPointArray{{55, 35}, {75, 35}, {85, 25}, {65, 25}}));      // top
    bool front = false, back = false;
    for (const PolygonRecord& p : c.polygons) {
        if (p.points.size() != 4) continue;
        front |= p.points[2] == TPoint(80, 100) && p.points[3] == TPoint(40, 100) && p.points[0].y == 35;
        back |= p.points[2] == TPoint(100, 80) && p.points[3] == TPoint(60, 80) && p.points[0].y == 25;
    }
    EXPECT_TRUE(front);
    EXPECT_FALSE(back);
    EXPECT_EQ(c.Pixel(60, 90), clRed);
}

TEST(PlotPrimitives, ClipCubeFollowsTheProjectedBox) {
    RecordingCanvas flat(false);
    flat.ClipCube(TRect(40, 60, 80, 100), 0, 20);
    flat.FillRect(TRect(0, 0, 200, 200));
    flat.UnClipRectangle();
    EXPECT_EQ(flat.Pixel(40, 80), clWhite);
    EXPECT_EQ(flat.Pixel(41, 80), clRed);
    EXPECT_EQ(flat.Pixel(79, 98), clRed);
    EXPECT_EQ(flat.Pixel(80, 80), clWhite);
    EXPECT_EQ(flat.Pixel(60, 99), clWhite);

    RecordingCanvas oblique(true);
    oblique.ClipCube(TRect(40, 60, 80, 100), 0, 20);
    oblique.FillRect(TRect(0, 0, 200, 200));
    oblique.UnClipRectangle();
    EXPECT_EQ(oblique.Pixel(60, 80), clRed);
    EXPECT_EQ(oblique.Pixel(95, 50), clRed);  // the far top-right corner
    EXPECT_EQ(oblique.Pixel(45, 45), clWhite);
    EXPECT_EQ(oblique.Pixel(95, 95), clWhite);
}

TEST(PlotPrimitives, PieAnglesFromRadialPoints) {
    struct Case {
        int x3, y3, x4, y4;
        double start, end;
    } cases[] = {
        {100, 50, 50, 0, 0, 90},
        {50, 100, 100, 50, 270, 360},  // ending on the zero direction is a full turn
        {0, 50, 50, 100, 180, 270},
    };
    for (const Case& k : cases) {
        double start = -1, end = -1;
        TCanvas3D::CalcPieAngles(0, 0, 100, 100, k.x3, k.y3, k.x4, k.y4, start, end);
        EXPECT_NEAR(start, k.start, 1e-9) << k.x3 << "," << k.y3;
        EXPECT_NEAR(end, k.end, 1e-9) << k.x4 << "," << k.y4;
    }
}

TEST(PlotPrimitives, RotatedEllipseAndColouredTriangle) {
    RecordingCanvas c(false);
    c.RotatedEllipse(20, 40, 80, 60, 0, 90);  // wide ellipse turned upright
    EXPECT_EQ(c.polygons.size(), 63u);
    EXPECT_EQ(c.Pixel(50, 25), clRed);
    EXPECT_EQ(c.Pixel(30, 50), clWhite);
    EXPECT_EQ(c.Pen()->Style(), psSolid);

    c.polygons.clear();
    c.Triangle3D({Point3D(100, 100, 0), Point3D(150, 100, 0), Point3D(100, 150, 0)}, {clBlue, clLime, clRed});
    ASSERT_EQ(c.polygons.size(), 1u);
    EXPECT_EQ(c.polygons[0].brush, clBlue);
    EXPECT_EQ(c.Pixel(110, 110), clBlue);
}

TEST(PlotPrimitives, FlatDonutLeavesTheHoleEmpty) {
    RecordingCanvas c(false);
    c.Donut(100, 100, 50, 50, 0, M_PI, 50);  // upper half ring, hole of radius 25
    EXPECT_EQ(c.Pixel(100, 62), clRed);
    EXPECT_EQ(c.Pixel(70, 90), clRed);
    EXPECT_EQ(c.Pixel(100, 85), clWhite);   // the hole
    EXPECT_EQ(c.Pixel(100, 130), clWhite);  // the lower half
    EXPECT_EQ(c.Pixel(100, 50), clBlack);   // outer rim

    // A whole turn (one slice of a donut) starts and ends both arcs on one
    // point: the ring still keeps its hole.
    RecordingCanvas whole(false);
    whole.Donut(100, 100, 50, 50, 0, 2 * M_PI, 50);
    EXPECT_EQ(whole.Pixel(100, 62), clRed);
    EXPECT_EQ(whole.Pixel(100, 138), clRed);
    EXPECT_EQ(whole.Pixel(100, 100), clWhite);  // the hole
    EXPECT_EQ(whole.Pixel(110, 90), clWhite);
}

TEST(PlotPrimitives, PieGradientStaysInsideTheSlice) {
    RecordingCanvas c(false);
    TPlotGradient gradient;
    gradient.SetStartColor(clBlue);
    gradient.SetEndColor(clBlue);
    gradient.SetVisible(true);
    c.Pie3D(100, 100, 50, 50, 0, 10, 0, M_PI / 2, false, false, 0, &gradient);
    EXPECT_EQ(c.Pixel(120, 80), clBlue);   // inside the quarter
    EXPECT_EQ(c.Pixel(145, 55), clWhite);  // inside its bounds, outside the arc
    EXPECT_EQ(c.Pixel(80, 80), clWhite);   // the other quarter
    EXPECT_EQ(c.Brush()->Style(), bsSolid);
}

TEST(PlotPrimitives, ProjectedImageMakesOneQuadPerPixel) {
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetSize(2, 2);
    image.Canvas()->SetPixels(0, 0, clBlue);
    image.Canvas()->SetPixels(1, 0, clLime);
    image.Canvas()->SetPixels(0, 1, clYellow);
    image.Canvas()->SetPixels(1, 1, clFuchsia);

    RecordingCanvas c(true);
    c.StretchDraw(TRect(40, 60, 80, 80), &image, 20);   // 20 deep: shifted right and up by 20
    ASSERT_EQ(c.polygons.size(), 4u);
    EXPECT_EQ(c.polygons[0].points, (TPointArray{{60, 40}, {80, 40}, {80, 50}, {60, 50}}));
    EXPECT_EQ(c.polygons[3].points, (TPointArray{{80, 50}, {100, 50}, {100, 60}, {80, 60}}));
    EXPECT_EQ(c.Pixel(65, 45), clBlue);
    EXPECT_EQ(c.Pixel(85, 45), clLime);
    EXPECT_EQ(c.Pixel(65, 55), clYellow);
    EXPECT_EQ(c.Pixel(85, 55), clFuchsia);
    EXPECT_EQ(c.Pen()->Style(), psClear);
}

// The short forms a caller may use draw exactly what their long forms draw.
TEST(PlotPrimitives, ShortFormsDrawAsTheirLongForms) {
    const TFourPoints four{TPoint(40, 40), TPoint(90, 50), TPoint(80, 90), TPoint(45, 80)};
    struct Case {
        const char* name;
        std::function<void(RecordingCanvas&)> shortForm, longForm;
    } cases[] = {
        {"arrow at half width",
         [](RecordingCanvas& c) { c.Arrow(true, TPoint(20, 100), TPoint(120, 100), 20, 30, 10); },
         [](RecordingCanvas& c) { c.Arrow(true, TPoint(20, 100), TPoint(120, 100), 20, 30, 10, 50.0); }},
        {"line between two points",
         [](RecordingCanvas& c) { c.LineWithZ(TPoint(20, 30), TPoint(150, 120), 15); },
         [](RecordingCanvas& c) { c.LineWithZ(20, 30, 150, 120, 15); }},
        {"move and line to 3D points",
         [](RecordingCanvas& c) {
             c.MoveTo3D(Point3D(30, 150, 5));
             c.LineTo3D(Point3D(160, 40, 25));
         },
         [](RecordingCanvas& c) {
             c.MoveTo3D(30, 150, 5);
             c.LineTo3D(160, 40, 25);
         }},
        {"plane of four points",
         [&four](RecordingCanvas& c) { c.PlaneWithZ(four, 12); },
         [&four](RecordingCanvas& c) { c.PlaneWithZ(four[0], four[1], four[2], four[3], 12); }},
        {"rectangle at a depth",
         [](RecordingCanvas& c) { c.Rectangle(TRect(30, 40, 90, 100), 20); },
         [](RecordingCanvas& c) { c.RectangleWithZ(TRect(30, 40, 90, 100), 20); }},
        {"rectangle from its sides at a depth",
         [](RecordingCanvas& c) { c.Rectangle(30, 40, 90, 100, 20); },
         [](RecordingCanvas& c) { c.RectangleWithZ(TRect(30, 40, 90, 100), 20); }},
    };
    for (const Case& k : cases) {
        RecordingCanvas shortCanvas(true), longCanvas(true);
        k.shortForm(shortCanvas);
        k.longForm(longCanvas);
        ASSERT_EQ(shortCanvas.polygons.size(), longCanvas.polygons.size()) << k.name;
        for (size_t i = 0; i < longCanvas.polygons.size(); ++i)
            EXPECT_EQ(shortCanvas.polygons[i].points, longCanvas.polygons[i].points) << k.name;
        int differ = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) differ += shortCanvas.Pixel(x, y) != longCanvas.Pixel(x, y);
        EXPECT_EQ(differ, 0) << k.name;
        EXPECT_GT(longCanvas.CountNonWhite(TRect(0, 0, 200, 200)), 50) << k.name;
    }
}
