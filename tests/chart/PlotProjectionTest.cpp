// View options and the projection of the 3D canvas as pure arithmetic.
#include "chart/engine/PlotCanvas.h"

#include "platform/win/Controls.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Records the view's notifications.
class Watcher : public TObject {
public:
    void Scrolled(bool horizontal) { scrolls += horizontal ? "H" : "V"; }
    void Zoomed(int zoom) { zooms.push_back(zoom); }
    std::string scrolls;
    std::vector<int> zooms;
};

TPoint Project(const TPlotProjection& p, int x, int y, int z) {
    p.Calc3DPos(x, y, z);
    return {x, y};
}
}  // namespace

TEST(PlotView3D, DefaultsNotificationsAndOrthoRatio) {
    TView3DOptions view(nullptr);
    EXPECT_EQ(view.Elevation(), 345);
    EXPECT_EQ(view.Rotation(), 345);
    EXPECT_EQ(view.Perspective(), 15);
    EXPECT_EQ(view.OrthoAngle(), 45);
    EXPECT_TRUE(view.Orthogonal());
    EXPECT_TRUE(view.ZoomText());
    EXPECT_EQ(view.Zoom(), 100);

    Watcher watcher;
    view.OnScrolled = TPlotView3DScrolled(&watcher, &Watcher::Scrolled);
    view.OnChangedZoom = TPlotView3DChangedZoom(&watcher, &Watcher::Zoomed);
    view.SetHorizOffset(5);
    view.SetHorizOffset(5);
    view.SetVertOffset(-3);
    view.SetZoom(100);
    view.SetZoom(80);
    EXPECT_EQ(watcher.scrolls, "HV");
    EXPECT_EQ(watcher.zooms, std::vector<int>{80});

    EXPECT_NEAR(view.CalcOrthoRatio(), 1.0, 1e-12);
    view.SetOrthoAngle(150);
    EXPECT_NEAR(view.CalcOrthoRatio(), std::tan(30 * PlotPiStep), 1e-12);
    view.SetOrthogonal(false);
    EXPECT_EQ(view.CalcOrthoRatio(), 1.0);

    TView3DOptions copy(nullptr);
    copy.Assign(&view);
    EXPECT_EQ(copy.Zoom(), 80);
    EXPECT_EQ(copy.VertOffset(), -3);
    EXPECT_FALSE(copy.Orthogonal());
}

TEST(PlotProjection, TwoDimensionalIsIdentity) {
    TView3DOptions view(nullptr);
    TPlotProjection p;
    p.InitView(&view, false);
    p.Projection(100, TRect(0, 0, 400, 300));
    EXPECT_EQ(Project(p, 10, 20, 500), TPoint(10, 20));
    int x = 33, y = 44;
    p.Calculate2DPosition(x, y, 70);
    EXPECT_EQ(TPoint(x, y), TPoint(33, 44));
}

TEST(PlotProjection, OrthogonalDepthDirection) {
    TView3DOptions view(nullptr);
    TPlotProjection p;
    struct Case {
        int angle;
        TPoint shifted;  // where (200, 150) at depth 10 lands
    };
    // Centre (200, 150); 45 degrees: right and up; 135: left and up; 90: up only
    // with the ortho Y fallback of 1.
    const Case cases[] = {{45, {210, 140}}, {135, {190, 140}}, {90, {210, 140}}, {0, {210, 150}}};
    for (const Case& c : cases) {
        view.SetOrthoAngle(c.angle);
        p.InitView(&view, true);
        p.Projection(100, TRect(0, 0, 400, 300));
        EXPECT_EQ(Project(p, 200, 150, 0), TPoint(200, 150)) << c.angle;
        EXPECT_EQ(Project(p, 200, 150, 10), c.shifted) << c.angle;
    }
    // Zoom and offsets; the inverse finds the point back.
    view.SetOrthoAngle(45);
    view.SetZoom(50);
    view.SetHorizOffset(7);
    view.SetVertOffset(-4);
    p.InitView(&view, true);
    p.Projection(100, TRect(0, 0, 400, 300));
    EXPECT_EQ(Project(p, 240, 170, 20), TPoint(200 + 7 + 30, 150 - 4 + 0));
    for (TPoint3D q : {TPoint3D{240, 170, 20}, TPoint3D{100, 40, 0}, TPoint3D{360, 290, 60}}) {
        TPoint s = Project(p, q.x, q.y, q.z);
        p.Calculate2DPosition(s.x, s.y, q.z);
        EXPECT_NEAR(s.x, q.x, 2);
        EXPECT_NEAR(s.y, q.y, 2);
    }
}

TEST(PlotProjection, RotatedViewAndPerspective) {
    TView3DOptions view(nullptr);
    view.SetOrthogonal(false);
    view.SetElevation(0);
    view.SetRotation(0);
    view.SetPerspective(0);
    TPlotProjection p;
    p.InitView(&view, true);
    p.Projection(100, TRect(0, 0, 400, 300));
    EXPECT_EQ(p.Center(), (TPoint3D{200, 150, 50}));
    // Facing the front: depth does not move a point; the inverse is exact.
    EXPECT_EQ(Project(p, 250, 100, 80), TPoint(250, 100));
    int x = 250, y = 100;
    p.Calculate2DPosition(x, y, 80);
    EXPECT_EQ(TPoint(x, y), TPoint(250, 100));

    // A quarter turn: x' = z' (depth becomes the screen's x).
    view.SetRotation(-90);
    p.InitView(&view, true);
    p.Projection(100, TRect(0, 0, 400, 300));
    EXPECT_EQ(Project(p, 200, 150, 80), TPoint(230, 150));

    // Tilt of 90: screen x and y exchange roles.
    view.SetRotation(0);
    view.SetTilt(90);
    p.InitView(&view, true);
    p.Projection(100, TRect(0, 0, 400, 300));
    EXPECT_EQ(Project(p, 210, 150, 50), TPoint(200, 160));

    // Perspective shrinks far points toward the centre; the factor uses a
    // width of at least 1.
    view.SetTilt(0);
    view.SetPerspective(50);
    p.InitView(&view, true);
    p.Projection(100, TRect(0, 0, 400, 300));
    const TPoint nearPoint = Project(p, 300, 150, 0);
    const TPoint farPoint = Project(p, 300, 150, 100);
    EXPECT_GT(std::abs(nearPoint.x - 200), std::abs(farPoint.x - 200));
    // Zero width counts as 1: factor 50 / 150, F = 1 / (-50 / 3 + 1), x' = 100 F.
    p.CalcPerspective(TRect(10, 0, 10, 300));
    EXPECT_EQ(Project(p, 300, 150, 0).x, 194);

    // Without rotation the projection is the identity until enabled again.
    p.DisableRotation();
    EXPECT_EQ(Project(p, 300, 150, 100), TPoint(300, 150));
    p.EnableRotation();
    EXPECT_TRUE(p.Is3D());
}

// A mouse position taken back to its depth finds the point that was drawn
// there, in every turned view: rotations either way, elevation, tilt,
// perspective and zoom.
TEST(PlotProjection, InverseFindsTheDrawnPointInTurnedViews) {
    struct View {
        int rotation, elevation, tilt, perspective, zoom;
    };
    const View views[] = {{35, 345, 0, 15, 100}, {325, 345, 0, 15, 100}, {345, 345, 0, 0, 100}, {20, 300, 0, 40, 140},
                          {300, 10, 15, 15, 80},  {180, 345, 0, 15, 100}, {0, 0, 0, 15, 100},   {35, 345, 30, 60, 100}};
    const TPoint3D points[] = {{40, 40, 0},    {360, 40, 100}, {40, 280, 100},
                               {360, 280, 0},  {200, 150, 50}, {120, 220, 30}};
    for (const View& v : views) {
        TView3DOptions view(nullptr);
        view.SetOrthogonal(false);
        view.SetRotation(v.rotation);
        view.SetElevation(v.elevation);
        view.SetTilt(v.tilt);
        view.SetPerspective(v.perspective);
        view.SetZoom(v.zoom);
        TPlotProjection p;
        p.InitView(&view, true);
        p.Projection(100, TRect(0, 0, 400, 300));
        for (const TPoint3D& q : points) {
            TPoint s = Project(p, q.x, q.y, q.z);
            p.Calculate2DPosition(s.x, s.y, q.z);
            // Only the screen's whole pixels are lost on the way.
            EXPECT_NEAR(s.x, q.x, 2) << "rotation " << v.rotation << " tilt " << v.tilt << " at " << q.x << "," << q.y;
            EXPECT_NEAR(s.y, q.y, 2) << "rotation " << v.rotation << " tilt " << v.tilt << " at " << q.x << "," << q.y;
        }
    }
}
