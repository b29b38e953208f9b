// PlotDraw3D: the free 3D drawing panel: a chart panel without series or axes
// that paints its background, border and bevels like a chart and then lends
// its 3D canvas to OnPaint, which draws anything in the panel's 3D view
// (depth 0 at the front to 100 at the back).
#pragma once

#include "chart/engine/PlotProcs.h"

using TDraw3DPaintEvent = TClosure<TObject* /*Sender*/, const TRect& /*Rect*/>;

class TDraw3D : public TCustomPlotPanelExtended {
    KW_CLASS(TDraw3D, TCustomPlotPanelExtended)
public:
    explicit TDraw3D(TComponent* AOwner);

    TDraw3DPaintEvent OnPaint;

    void InternalDraw(const TRect& UserRect) override;
};
