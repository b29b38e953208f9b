// PlotSeriesBandTool: the series band tool (see the header).
#include "chart/tools/PlotSeriesBandTool.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"

#include <algorithm>

// Fills the area between two series as part of their own drawing. The tool puts callbacks on the
// before-draw and after-draw hook lists of both series; the callbacks note which series has come
// by, and the band is drawn before the first of the two or after the second, as FDrawBehind says.
// ChartEvent clears these notes when a series pass starts. SetSeries, SetSeries2, Notification and
// the destructor keep the hooks in step with the bound series, because the callbacks capture the
// tool itself.
KW_IMPLEMENT_CLASS(TSeriesBandTool)
void TSeriesBandTool::DescribeClass(TClassBuilder<TSeriesBandTool>& c) {
    using T = TSeriesBandTool;
    c.Property("DrawBehindSeries", &T::DrawBehindSeries, &T::SetDrawBehind).Default(true);
    c.Property("Gradient", &T::Gradient, &T::SetGradient);
    c.Property("Series", &T::Series, &T::SetSeries);
    c.Property("Series2", &T::Series2, &T::SetSeries2);
    c.Property("Transparency", &T::Transparency, &T::SetTransparency).Default(0);
}

TSeriesBandTool::TSeriesBandTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {
    FGradient = new TPlotGradient(TNotifyEvent(this, &TSeriesBandTool::CanvasChanged));
    // White fill and no outline are the stream defaults too.
    Brush()->SetColor(clWhite);
    Brush()->DefaultColor = clWhite;
    Pen()->SetDefaultVisible(false);
}

TSeriesBandTool::~TSeriesBandTool() {
    // The hooks hold a pointer to this tool, so they must go before it does; a series that
    // outlives the tool would otherwise call into freed memory.
    Unhook(Series(), Token1());
    Unhook(FSeries2, Token2());
    delete FGradient;
}

AnsiString TSeriesBandTool::Description() const { return PlotExtended::PlotMsg_SeriesBandTool; }

void TSeriesBandTool::Hook(TChartSeries* Series, const void* Token) {
    if (!Series) return;
    Series->BeforeDrawHooks.Add(Token, [this](TChartSeries* s) { BeforeSeriesDraw(s); });
    Series->AfterDrawHooks.Add(Token, [this](TChartSeries* s) { AfterSeriesDraw(s); });
}

void TSeriesBandTool::Unhook(TChartSeries* Series, const void* Token) {
    if (!Series) return;
    Series->BeforeDrawHooks.Remove(Token);
    Series->AfterDrawHooks.Remove(Token);
}

// Only the series bound now are hooked, beside their users' own events.
void TSeriesBandTool::SetSeries(TChartSeries* Value) {
    if (Value == Series()) return;
    // While the bound series is being freed its hook lists are already gone, so FDropping, set by
    // Notification, keeps Unhook away from them.
    if (!FDropping) Unhook(Series(), Token1());
    TPlotCustomToolSeries::SetSeries(Value);
    Hook(Value, Token1());
    Repaint();
}

void TSeriesBandTool::SetSeries2(TChartSeries* Value) {
    if (Value == FSeries2) return;
    Unhook(FSeries2, Token2());
    if (FSeries2) FSeries2->RemoveFreeNotification(this);
    FSeries2 = Value;
    if (FSeries2) FSeries2->FreeNotification(this);
    Hook(Value, Token2());
    Repaint();
}

void TSeriesBandTool::SetTransparency(TPlotTransparency Value) {
    if (FTransparency == Value) return;
    FTransparency = Value;
    Repaint();
}

// A series being freed has already lost its hook lists (the notice comes
// from its last destructor): it is forgotten, not unhooked.
void TSeriesBandTool::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation != opRemove) {
        TPlotCustomToolSeries::Notification(AComponent, Operation);
        return;
    }
    if (AComponent == FSeries2) FSeries2 = nullptr;
    // The inherited call may come back into SetSeries to drop the series, so the flag has to be
    // set before it and cleared after it.
    FDropping = AComponent == Series();
    TPlotCustomToolSeries::Notification(AComponent, Operation);
    FDropping = false;
}

void TSeriesBandTool::ChartEvent(TChartToolEvent Event) {
    TPlotCustomToolSeries::ChartEvent(Event);
    // Both notes start each series pass unset; left over from the pass before, they would make the
    // first series look like the second.
    if (Event == cteBeforeDrawSeries) FSeen1 = FSeen2 = false;
}

void TSeriesBandTool::BeforeSeriesDraw(TChartSeries* Sender) {
    if (!FDrawBehind) return;
    if (Sender == Series()) FSeen1 = true;
    if (Sender == FSeries2) FSeen2 = true;
    // The first of the two is about to draw.
    if (FSeen1 != FSeen2) DrawBandTool();
}

void TSeriesBandTool::AfterSeriesDraw(TChartSeries* Sender) {
    if (FDrawBehind) return;
    if (Sender == Series()) FSeen1 = true;
    if (Sender == FSeries2) FSeen2 = true;
    // The second of the two has drawn.
    if (FSeen1 && FSeen2) DrawBandTool();
}

void TSeriesBandTool::DrawBandTool() {
    TChartSeries* s1 = Series();
    TChartSeries* s2 = FSeries2;
    TCustomAxisPanel* chart = FParentChart;
    if (!Active() || !chart || !chart->Canvas3D() || !s1 || !s2) return;
    // Both index ranges are worked out here because, when the band goes behind, neither series has
    // drawn yet in this pass.
    s1->CalcFirstLastVisibleIndex();
    s2->CalcFirstLastVisibleIndex();
    if (s1->FirstDrawnIndex == -1 || s2->FirstDrawnIndex == -1) return;
    FPolygon.clear();
    // The outline runs forward along the first series and back along the second, so it closes
    // without crossing itself: for points 0 to 2 in both, the order is 0, 1, 2 of the first, then
    // 2, 1, 0 of the second.
    for (int i = s1->FirstDrawnIndex; i <= s1->LastDrawnIndex; ++i)
        FPolygon.push_back(TPoint{s1->CalcXPos(i), s1->CalcYPos(i)});
    for (int i = s2->LastDrawnIndex; i >= s2->FirstDrawnIndex; --i)
        FPolygon.push_back(TPoint{s2->CalcXPos(i), s2->CalcYPos(i)});
    const int z = std::max(s1->StartZ, s2->StartZ);
    TCanvas3D* canvas = chart->Canvas3D();
    const bool is3D = chart->View3D();
    TPlotBlend* blend = nullptr;
    if (FTransparency > 0) {
        // The blended area is the box around the outline, grown from its first point and then
        // projected at the band's depth.
        TRect bounds(FPolygon[0].x, FPolygon[0].y, FPolygon[0].x, FPolygon[0].y);
        for (const TPoint& p : FPolygon) {
            bounds.Left = std::min(bounds.Left, p.x);
            bounds.Top = std::min(bounds.Top, p.y);
            bounds.Right = std::max(bounds.Right, p.x);
            bounds.Bottom = std::max(bounds.Bottom, p.y);
        }
        blend = canvas->BeginBlending(canvas->RectFromRectZ(bounds, z), FTransparency);
    }
    if (FGradient->Visible() && chart->CanClip()) {
        FGradient->Draw(canvas, FPolygon, z, is3D);
        canvas->Brush()->SetStyle(bsClear);
    } else {
        // The clip is the chart rectangle projected at the band's own depth, so in 3D it matches
        // where the polygon lands.
        canvas->ClipRectangle(canvas->RectFromRectZ(chart->ChartRect, z));
        canvas->AssignBrush(Brush(), Brush()->Color());
        canvas->AssignVisiblePen(Pen());
        if (is3D)
            canvas->PolygonWithZ(FPolygon, z);
        else
            canvas->Polygon(FPolygon);
        canvas->UnClipRectangle();
    }
    if (blend) canvas->EndBlending(blend);
}

void PlotSeriesBandToolInitialization() { RegisterPlotTools({TSeriesBandTool::StaticClass()}); }

void PlotSeriesBandToolFinalization() { UnRegisterPlotTools({TSeriesBandTool::StaticClass()}); }
