// PlotBezie: the Bezier series (TBezierSeries): a line series whose points
// are joined by a smooth curve instead of straight lines.
#pragma once

#include "chart/engine/PlotSeries.h"

#include <algorithm>
#include <vector>

enum TBezierStyle { bsWindows, bsBezier3, bsBezier4 };
KW_ENUM_INFO(TBezierStyle, bsWindows, bsBezier3, bsBezier4)

class TBezierSeries : public TCustomSeries {
    KW_CLASS(TBezierSeries, TCustomSeries)
public:
    explicit TBezierSeries(TComponent* AOwner);

    TBezierStyle BezierStyle() const { return FBezierStyle; }
    void SetBezierStyle(TBezierStyle Value);
    int NumBezierPoints() const { return FNumBezierPoints; }
    // Raises ChartException below 2.
    void SetNumBezierPoints(int Value);
    // The line pieces a curve segment is drawn with: NumBezierPoints, at most
    // 1000 (more add no pixel, only time and memory).
    int Pieces() const { return std::clamp(FNumBezierPoints, 2, 1000); }

    // The points of the curve after the start, as drawn in 2D (bsWindows
    // gives the control and end points handed to the platform's curve call).
    std::vector<TPoint> CurvePoints(const std::vector<TPoint>& P, bool Is3D) const;
    static TPoint Quadratic(const TPoint& A, const TPoint& B, const TPoint& C, double T);
    static TPoint Cubic(const TPoint& A, const TPoint& B, const TPoint& C, const TPoint& D, double T);

    void SetSeriesColor(TColor Value) override;
    void DrawAllValues() override;
    void PrepareForGallery(bool IsEnabled) override;
    void Assign(TPersistent* Source) override;

private:
    TBezierStyle FBezierStyle = bsWindows;
    int FNumBezierPoints = 32;
};

void PlotBezieInitialization();
void PlotBezieFinalization();
