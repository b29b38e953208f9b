// PlotTriSurface: the triangle surface series. Scattered XYZ points are
// triangulated in their (X, Z) plane and each triangle is drawn as a flat 3D
// triangle coloured by value.
#pragma once

#include "chart/series/DizOzadu.h"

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

class ETriSurfaceException : public ChartException {
public:
    using ChartException::ChartException;
};

class TCustomTriSurfaceSeries : public TCustom3DPaletteSeries {
    KW_CLASS(TCustomTriSurfaceSeries, TCustom3DPaletteSeries)
public:
    explicit TCustomTriSurfaceSeries(TComponent* AOwner);
    ~TCustomTriSurfaceSeries() override;

    // Draw the triangles sorted by depth as flat polygons, nearer ones over farther ones.
    bool HideTriangles() const { return FHideTriangles; }
    void SetHideTriangles(bool Value) { SetBooleanProperty(FHideTriangles, Value); }
    // The pen of the outer border (the convex hull).
    TChartHiddenPen* Border() const { return FBorder; }
    void SetBorder(TChartHiddenPen* Value) { FBorder->Assign(Value); }
    // Fill through the device context's own brush colour; stays off where the
    // platform cannot set that colour.
    bool FastBrush() const { return FFastBrush; }
    void SetFastBrush(bool Value);
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value);

    // The triangulation of the points' (X, Z), rebuilt only when the points changed.
    const TTriangulation& Triangulation();
    int NumTriangles() { return static_cast<int>(Triangulation().Triangles.size()); }
    // Triangle numbers run from 1 to NumTriangles.
    void TrianglePoints(int Triangle, TPoint3D& P0, TPoint3D& P1, TPoint3D& P2);
    void TrianglePointsTo2D(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& P2, TPoint& Q0, TPoint& Q1,
                            TPoint& Q2);
    void CalcPointResult(int Point, TPoint3D& Result);
    // The exchange test on four point indexes (see TriExchangeTest).
    int IDxchg(int I1, int I2, int I3, int I4) const;
    // Discards the depth-sorted drawing list of the last drawing.
    void ClearTriangles();
    // The triangles of the last depth-sorted drawing, in drawing order.
    std::vector<int> DrawnOrder() const;

    void DoBeforeDrawValues() override;
    void DrawAllValues() override;
    // The triangle number (1..) under the pixel, -1 for none.
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    void Clear() override;
    void Assign(TPersistent* Source) override;
    int NumSampleValues() override { return 15; }
    AnsiString GetEditorClass() const override { return "TTriSurfaceSeriesEditor"; }
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;

    // How many times the triangulation was built (a drawing without a change
    // of the points builds none).
    int Triangulations() const { return FTriangulations; }

private:
    struct TDrawEntry {
        int Triangle = 0;  // number, from 1
        TColor Color = clBlack;
        TPoint P[3];
        double Key = 0;
    };
    void DrawSorted(TCanvas3D* Canvas);
    void DrawUnsorted(TCanvas3D* Canvas, bool FullRotation);
    bool DepthDescending();

    bool FHideTriangles = true;
    TChartHiddenPen* FBorder;
    bool FFastBrush = false;
    TPlotTransparency FTransparency = 0;
    TTriangulation FTri;
    bool FTriValid = false;
    unsigned FXChanges = 0, FZChanges = 0;
    int FTriCount = -1;
    int FTriangulations = 0;
    std::vector<TDrawEntry> FEntries;
    std::vector<int> FOrder;  // entries in drawing order
    bool FHitStart = false;    // the last drawing was depth-sorted
};

class TTriSurfaceSeries : public TCustomTriSurfaceSeries {
    KW_CLASS(TTriSurfaceSeries, TCustomTriSurfaceSeries)
public:
    using TCustomTriSurfaceSeries::TCustomTriSurfaceSeries;
};

// Unit start-up: registers the type in the series gallery.
void PlotTriSurfaceInitialization();
void PlotTriSurfaceFinalization();
