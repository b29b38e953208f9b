// Geometry routines of the canvas unit.
#include "chart/engine/PlotCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>

// Checks the integer geometry helpers on small hand-worked inputs: bounding rectangles and
// centres, then triangle culling and points along a line, then convex hulls. The helpers are
// called directly with literal points, so no canvas or chart is set up and the tests share no
// state. ConvexHull rewrites the array it is given, so its results are read back from the
// argument.
TEST(PlotGeometry, BoundsAndCentres) {
    EXPECT_EQ(PolygonBounds(TPointArray{}), TRect(0, 0, 0, 0));
    const TPoint one[1] = {{5, 7}};
    EXPECT_EQ(PolygonBounds(one, 1), TRect(5, 7, 5, 7));
    // PolygonBounds ends on the outermost point itself, while the RectFrom functions end one past
    // it: a single point gives an empty rectangle there and a 1 by 1 one here.
    EXPECT_EQ(RectFromPolygon(one, 1), TRect(5, 7, 6, 8));
    EXPECT_EQ(PolygonBounds(TPointArray{{3, -2}, {-4, 9}, {0, 0}}), TRect(-4, -2, 3, 9));
    EXPECT_EQ(RectFromTriangle({3, -2}, {-4, 9}, {0, 0}), TRect(-4, -2, 4, 10));
    int x = 0, y = 0;
    // The halves round towards zero: -3 / 2 gives -1, where rounding down would give -2.
    RectCenter(TRect(-3, -3, 0, 0), x, y);
    EXPECT_EQ(TPoint(x, y), TPoint(-1, -1));
    RectSize(TRect(2, 3, 12, 8), x, y);
    EXPECT_EQ(TPoint(x, y), TPoint(10, 5));
    EXPECT_EQ(OrientRectangle(TRect(10, 8, 2, 3)), TRect(2, 3, 10, 8));
    // The right edge counts as inside: x = 10 hits, x = 11 misses.
    EXPECT_TRUE(PointInRect(TRect(0, 0, 10, 10), 10, 0));
    EXPECT_FALSE(PointInRect(TRect(0, 0, 10, 10), TPoint(11, 5)));
}

TEST(PlotGeometry, CullAndDistance) {
    EXPECT_FALSE(PlotCull({0, 0}, {5, 5}, {10, 10}));  // collinear: drawn
    // The same corners in reverse order wind the other way, so exactly one of the two is culled.
    EXPECT_NE(PlotCull({0, 0}, {10, 0}, {0, 10}), PlotCull({0, 10}, {10, 0}, {0, 0}));
    EXPECT_DOUBLE_EQ(PlotDistance(3, 4), 5);
    struct Case {
        TPoint from, to;
        int distance;
        TPoint result;
    };
    // The distance is measured back from the second point towards the first: (30, 40) lies 50
    // away, so 10 back leaves 40/50 of the way, (24, 32).
    const Case cases[] = {{{0, 0}, {10, 0}, 4, {6, 0}},
                          {{0, 0}, {-10, 0}, 4, {-6, 0}},
                          {{0, 0}, {30, 40}, 10, {24, 32}},
                          {{5, 0}, {5, 20}, 5, {5, 15}},
                          {{5, 20}, {5, 0}, 5, {5, 5}}};
    for (const Case& c : cases) EXPECT_EQ(PointAtDistance(c.from, c.to, c.distance), c.result);
}

TEST(PlotGeometry, ConvexHull) {
    TPointArray points = {{0, 0}, {10, 10}, {0, 10}, {3, 6}};
    ASSERT_TRUE(ConvexHull(points));
    EXPECT_EQ(points, (TPointArray{{10, 10}, {0, 10}, {0, 0}}));

    TPointArray three = {{1, 1}, {5, 1}, {3, 9}};
    EXPECT_TRUE(ConvexHull(three));
    // Three points come back in the order given.
    EXPECT_EQ(three, (TPointArray{{1, 1}, {5, 1}, {3, 9}}));
    TPointArray two = {{1, 1}, {5, 1}};
    EXPECT_FALSE(ConvexHull(two));

    // Coordinates beyond ten million still find the lowest point.
    TPointArray far = {{20000000, 20000010}, {20000010, 20000000}, {20000000, 20000000}, {20000003, 20000003}};
    ASSERT_TRUE(ConvexHull(far));
    // Two points share the lowest y; the one with the larger x ends the hull.
    EXPECT_EQ(far.back(), TPoint(20000010, 20000000));
    EXPECT_EQ(far.size(), 3u);

    // A square with inner points keeps its four corners.
    TPointArray square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {2, 7}, {8, 3}};
    ASSERT_TRUE(ConvexHull(square));
    // Sorted so that only the set of corners is compared, not their order.
    std::sort(square.begin(), square.end(), [](TPoint a, TPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    EXPECT_EQ(square, (TPointArray{{0, 0}, {0, 10}, {10, 0}, {10, 10}}));

    // Points in one direction from the lowest point, and copies of it: the
    // corners, each once, the lowest last.
    const struct {
        TPointArray in, hull;
    } lines[] = {
        {{{0, 0}, {0, 5}, {0, 10}, {10, 0}, {10, 10}, {5, 5}}, {{10, 10}, {0, 10}, {0, 0}, {10, 0}}},
        {{{0, 0}, {-3, -3}, {0, -1}, {0, 2}, {0, -3}, {-1, -1}}, {{0, 2}, {-3, -3}, {0, -3}}},
        {{{-3, -3}, {1, 0}, {-3, -3}, {-1, 2}, {1, 1}, {-1, 0}, {-2, 2}}, {{1, 0}, {1, 1}, {-1, 2}, {-2, 2}, {-3, -3}}},
        {{{2, 2}, {4, 4}, {6, 6}, {0, 0}}, {{6, 6}, {0, 0}}},
    };
    for (const auto& c : lines) {
        TPointArray hull = c.in;
        // Points all on one line succeed too, leaving just the two ends.
        ASSERT_TRUE(ConvexHull(hull));
        EXPECT_EQ(hull, c.hull);
    }
}
