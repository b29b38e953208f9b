// PlotSpline: the uniform cubic B-spline (TBSpline), optionally interpolating
// its points, and the smoothing function (TSmoothingFunction) that replaces a
// source's polyline by samples of that spline.
#pragma once

#include "chart/engine/PlotEngine.h"

#include <vector>

struct TVertex {
    double X = 0;
    double Y = 0;
};

class TBSpline {
public:
    TBSpline() { Clear(); }

    // Appends a point; the control vertices are built again on the next use.
    void AddPoint(double X, double Y);
    int NumberOfPoints() const { return static_cast<int>(FPoints.size()); }
    // 1-based, as the points were added.
    TVertex Point(int Index) const { return FPoints.at(static_cast<size_t>(Index - 1)); }
    void SetPoint(int Index, const TVertex& Value);
    // A knuckle is a sharp corner: the point enters the curve three times.
    // The first and the last point never are.
    bool Knuckle(int Index) const;
    void SetKnuckle(int Index, bool Value);
    bool Interpolated() const { return FInterpolated; }
    void SetInterpolated(bool Value);
    int Fragments() const { return FFragments; }
    // At most 600.
    void SetFragments(int Value);
    int NumberOfVertices();
    void Rebuild();
    // The curve at t in 0..1: the first point at 0, the last at 1.
    TVertex Value(double t);
    void Clear();

private:
    void Unbuild() {
        FBuilt = false;
        FVertices.clear();
    }

    std::vector<TVertex> FPoints;
    std::vector<char> FKnuckles;
    std::vector<TVertex> FVertices;   // 0..n+1; 0 and n+1 are phantom vertices
    int FNumVertices = 0;
    bool FBuilt = false;
    bool FInterpolated = false;
    int FFragments = 100;
};

class TSmoothingFunction : public TPlotFunction {
    KW_CLASS(TSmoothingFunction, TPlotFunction)
public:
    explicit TSmoothingFunction(TComponent* AOwner);

    bool Interpolate() const { return FInterpolate; }
    void SetInterpolate(bool Value);
    int Factor() const { return FFactor; }
    // At least 1.
    void SetFactor(int Value);

    void AddPoints(TChartSeries* Source) override;
    AnsiString GetEditorClass() const override { return "TSmoothFuncEditor"; }

private:
    bool FInterpolate = true;
    int FFactor = 4;
};

void PlotSplineInitialization();
void PlotSplineFinalization();
