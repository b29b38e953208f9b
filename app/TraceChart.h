// TraceChart: a plain chart of line traces against a left and a bottom axis
// range, with titles. It stands where the windows' charts go until the chart
// engine's line series and chart can be placed there: the main window's live
// temperatures and the Z-meter's samples and fitted curves.
#pragma once

#include "platform/gdi/Graphics.h"
#include "platform/win/Controls.h"

#include <vector>

class TTraceChart : public TCustomControl {
    KW_CLASS(TTraceChart, TCustomControl)
public:
    explicit TTraceChart(TComponent* AOwner);

    struct TTrace {
        TColor Color = clBlack;
        // 0: the left range; 1: the second range (the lower trace of a split chart).
        int Axis = 0;
        std::vector<std::pair<double, double>> Points;
        // Above 0: the points are circles of this radius, not joined.
        int PointSize = 0;
    };
    // Traces are made on first use.
    TTrace& Trace(int index);
    int TraceCount() const { return static_cast<int>(FTraces.size()); }
    void ClearTraces();
    void AddPoint(int trace, double x, double y);

    void SetBottomRange(double lo, double hi);
    void SetLeftRange(int axis, double lo, double hi);
    double LeftMax(int axis) const { return FLeft[axis].second; }
    double BottomMax() const { return FBottom.second; }
    // Where a point of a trace is drawn; false for a non-finite point or an
    // empty range.
    bool PointPixel(int trace, double x, double y, TPoint& pixel) const;
    // A point marked by a circle of the given radius (the nearest point to the
    // mouse); trace -1 marks none.
    void SetMark(int trace, int index, int radius);
    int MarkTrace() const { return FMarkTrace; }
    int MarkIndex() const { return FMarkIndex; }
    // A split chart draws axis 0 in the upper half and axis 1 in the lower one.
    bool Split = false;
    AnsiString LeftTitle, BottomTitle;

protected:
    void Paint() override;

private:
    TRect PlotRect(int textHeight) const;
    std::vector<TTrace> FTraces;
    int FMarkTrace = -1, FMarkIndex = -1, FMarkRadius = 0;
    std::pair<double, double> FLeft[2] = {{0, 1}, {0, 1}};
    std::pair<double, double> FBottom = {0, 1};
};
