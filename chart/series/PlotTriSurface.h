// PlotTriSurface: the triangle surface series. Scattered XYZ points are
// triangulated in their (X, Z) plane and each triangle is drawn as a flat 3D
// triangle coloured by value.
#pragma once

#include <array>
#include <vector>

// One outer border line of a triangulation: its two ends (point indexes, the
// border running counter-clockwise in X, Z) and the triangle (index into
// TTriangulation::Triangles) that holds it.
struct TTriBorderLine {
    int P1 = 0;
    int P2 = 0;
    int Triangle = 0;
};

// The triangles (point indexes, counter-clockwise in X, Z) in the order in
// which they were made, and the outer border (the convex hull).
struct TTriangulation {
    std::vector<std::array<int, 3>> Triangles;
    std::vector<TTriBorderLine> Border;
    void Clear() {
        Triangles.clear();
        Border.clear();
    }
};

// The max-min angle exchange test for the quadrilateral P1, P2, P3, P4 whose
// diagonal is P3-P4 (indexes into X and Z): 1 when the diagonal P1-P2 makes
// the larger smallest angle, else 0 (also for a quadrilateral that is not
// convex). For a convex quadrilateral this is the empty-circle test.
int TriExchangeTest(const double* X, const double* Z, int I1, int I2, int I3, int I4);

// Triangulates the Count points (X[i], Z[i]). A point that repeats the X and Z
// of an earlier point, and a point with a non-finite coordinate, is left out.
// For points in general position the result is their Delaunay triangulation.
// Fewer than three usable points, or points all on one line, give no triangles.
// Runs in O(n log n) on scattered points.
void TriangulateXZ(const double* X, const double* Z, int Count, TTriangulation& Result);
