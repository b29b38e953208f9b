// PlotTools: chart tools that follow the mouse or mark values of an axis: the
// colour line (a draggable line at one axis value) and the nearest-point tool
// (the point of a series nearest to the mouse), and the unit's start-up that
// registers its tools with the engine.
#pragma once

#include "chart/engine/PlotEngine.h"

enum TColorLineStyle { clCustom, clMaximum, clCenter, clMinimum };
KW_ENUM_INFO(TColorLineStyle, clCustom, clMaximum, clCenter, clMinimum)

class TColorLineTool;
using TColorLineToolOnDrag = TClosure<TColorLineTool*>;

class TColorLineTool : public TPlotCustomToolAxis {
    KW_CLASS(TColorLineTool, TPlotCustomToolAxis)
public:
    explicit TColorLineTool(TComponent* AOwner);

    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value) { FAllowDrag = Value; }
    bool DragRepaint() const { return FDragRepaint; }
    void SetDragRepaint(bool Value) { FDragRepaint = Value; }
    bool Draw3D() const { return FDraw3D; }
    void SetDraw3D(bool Value) { SetBooleanProperty(FDraw3D, Value); }
    bool DrawBehind() const { return FDrawBehind; }
    void SetDrawBehind(bool Value) { SetBooleanProperty(FDrawBehind, Value); }
    bool NoLimitDrag() const { return FNoLimitDrag; }
    void SetNoLimitDrag(bool Value) { FNoLimitDrag = Value; }
    TColorLineStyle Style() const { return FStyle; }
    void SetStyle(TColorLineStyle Value);
    double Value() const { return FValue; }
    void SetValue(double Value);
    bool Dragging() const { return FDragging; }

    TColorLineToolOnDrag OnBeginDragLine;
    TColorLineToolOnDrag OnDragLine;
    TColorLineToolOnDrag OnEndDragLine;
    // Set only by an owning band: its end-of-drag notice.
    TColorLineToolOnDrag InternalOnEndDragLine;
    // The chart of an owning band; none for a stand-alone line.
    TCustomAxisPanel* OwnerChart = nullptr;

    double CalcValue() const;
    double LimitValue(double Value) const;
    bool Clicked(int X, int Y) const;
    TCustomAxisPanel* Chart() const { return OwnerChart ? OwnerChart : FParentChart; }
    void DrawColorLine(bool Back);
    void InternalDrawLine(bool Back);
    virtual void DoEndDragLine();

    void ChartEvent(TChartToolEvent Event) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Assign(TPersistent* Source) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TColorLineToolEditor"; }

private:
    bool FAllowDrag = true;
    bool FDragRepaint = false;
    bool FDraw3D = true;
    bool FDrawBehind = false;
    bool FNoLimitDrag = false;
    TColorLineStyle FStyle = clCustom;
    double FValue = 0;
    bool FDragging = false;
};

enum TNearestToolStyle { hsNone, hsCircle, hsRectangle, hsDiamond };
KW_ENUM_INFO(TNearestToolStyle, hsNone, hsCircle, hsRectangle, hsDiamond)

class TNearestTool : public TPlotCustomToolSeries {
    KW_CLASS(TNearestTool, TPlotCustomToolSeries)
public:
    explicit TNearestTool(TComponent* AOwner);
    ~TNearestTool() override;

    bool DrawLine() const { return FLinePen->Visible(); }
    void SetDrawLine(bool Value) { FLinePen->SetVisible(Value); }
    bool FullRepaint = true;
    TChartPen* LinePen() const { return FLinePen; }
    void SetLinePen(TChartPen* Value) { FLinePen->Assign(Value); }
    int Size() const { return FSize; }
    void SetSize(int Value) { SetIntegerProperty(FSize, Value); }
    TNearestToolStyle Style() const { return FStyle; }
    void SetStyle(TNearestToolStyle Value);
    TNotifyEvent OnChange;

    // The index of the point nearest to the mouse; -1 for none.
    int Point = -1;
    int MouseX = 0, MouseY = 0;

    // The point of the series nearest to (X, Y) in pixels within the plotting
    // rectangle (ties: the lower index); -1 for none.
    static int GetNearestPoint(TChartSeries* Series, int X, int Y, bool IncludeNulls = false);
    void PaintHint();
    int ZAxisCalc(double Value) const;

    void ChartEvent(TChartToolEvent Event) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TNearestToolEdit"; }

private:
    TChartPen* FLinePen;
    int FSize = 20;
    TNearestToolStyle FStyle = hsCircle;
};

// The unit's start-up and shut-down: the tools enter and leave the engine's
// tool registry.
void PlotToolsInitialization();
void PlotToolsFinalization();
