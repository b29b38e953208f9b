// PlotDraw3D: the free 3D drawing panel.
#include "chart/engine/PlotDraw3D.h"

#include "chart/engine/PlotCanvas.h"

namespace {
// The initialiser registers the class as a side effect and keeps true; the constant exists so that
// this runs before main uses the unit.
const bool gPlotDraw3DRegistered = (RegisterClasses({TDraw3D::StaticClass()}), true);
}  // namespace

KW_IMPLEMENT_CLASS(TDraw3D)
void TDraw3D::DescribeClass(TClassBuilder<TDraw3D>& c) {
    c.Property("BackImageMode", [](TDraw3D& t) { return t.GetBackImageMode(); },
               [](TDraw3D& t, TPlotBackImageMode v) { t.SetBackImageMode(v); })
        .Default(pbmStretch);
    c.Property("BevelOuter", &TDraw3D::BevelOuter, &TDraw3D::SetBevelOuter).Default(bvRaised);
    c.Property("Color", &TDraw3D::Color, &TDraw3D::SetColor).Default(clBtnFace);
    c.Property("OnAfterDraw", &TDraw3D::OnAfterDraw);
    c.Property("OnPaint", &TDraw3D::OnPaint);
}

TDraw3D::TDraw3D(TComponent* AOwner) : TCustomPlotPanelExtended(AOwner) {}

void TDraw3D::InternalDraw(const TRect& UserRect) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    // Whatever OnPaint changes on the panel must not paint it again.
    struct RestoreRepaint {
        // The panel's old setting comes back through the destructor, so it also returns when a
        // paint handler throws.
        TDraw3D* Panel;
        bool Old;
        ~RestoreRepaint() { Panel->AutoRepaint = Old; }
    } restore{this, AutoRepaint};
    AutoRepaint = false;
    const bool fullRotation = canvas->GetSupportsFullRotation();
    if (!fullRotation) PanelPaint(UserRect);
    ReCalcWidthHeight();
    // The depth is fixed here, and Projection below gets the same number; the two must stay equal.
    Width3D = 100;
    canvas->Projection(100, ChartBounds, ChartRect);
    if (fullRotation) {
        const TRect chart = ChartRect;
        // The chart rectangle is widened to the user's rectangle for the background alone, and the
        // saved one returns before OnPaint sees it.
        ChartRect = UserRect;
        PanelPaint(UserRect);
        ChartRect = chart;
    }
    canvas->ResetState();
    OnPaint(this, UserRect);
    if (Zoom()->Active) DrawZoomRectangle();
    canvas->ResetState();
    OnAfterDraw(this);
}
