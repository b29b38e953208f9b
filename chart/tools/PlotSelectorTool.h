// PlotSelectorTool: the selector tool, which lets the user pick a part of the
// chart with the mouse (an annotation, the legend, a title, an axis, a series
// or its marks, the back wall or the whole chart), marks it with square
// handles, drags picked text boxes, resizes the chart by its bottom-right
// corner and reports the selection; and the unit's start-up that registers
// it.
#pragma once

#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"

class TAnnotationTool;

class TSelectorTool : public TPlotCustomTool {
    KW_CLASS(TSelectorTool, TPlotCustomTool)
public:
    explicit TSelectorTool(TComponent* AOwner) : TPlotCustomTool(AOwner) {}
    ~TSelectorTool() override;

    bool AllowDrag = true;
    bool AllowResizeChart = false;
    int HandleSize() const { return FHandleSize; }
    void SetHandleSize(int Value) { SetIntegerProperty(FHandleSize, Value); }
    TNotifyEvent OnDragged;
    TNotifyEvent OnDragging;
    TNotifyEvent OnResized;
    TNotifyEvent OnResizing;
    TNotifyEvent OnSelected;

    // The selection.
    TChartClickedPart Part;
    TAnnotationTool* Annotation() const { return FAnnotation; }
    void SetAnnotation(TAnnotationTool* Value);
    // The text box being picked (annotation, legend or title), else none.
    TPlotCustomShapePosition* Shape() const { return FShape; }
    TCustomChartWall* Wall() const { return FWall; }
    void SetWall(TCustomChartWall* Value);
    TChartSeries* Series() const { return Part.ASeries; }
    void SetSeries(TChartSeries* Value);
    bool HandlesVisible = true;
    bool Dragging() const { return FDragging; }
    bool Resizing() const { return FResizing; }

    bool ClickedCorner(int X, int Y) const;
    TChartTitle* SelectedTitle() const;
    void ClearSelection();
    void EmptySelection();
    void StopDragging();
    virtual void DoSelected();

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ChartEvent(TChartToolEvent Event) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TSelectorToolEditor"; }

private:
    TCustomChart* Chart() const { return dynamic_cast<TCustomChart*>(FParentChart); }
    void Watch(TComponent* Old, TComponent* New);
    void DrawHandles();
    int FHandleSize = 3;
    TAnnotationTool* FAnnotation = nullptr;
    TPlotCustomShapePosition* FShape = nullptr;
    TCustomChartWall* FWall = nullptr;
    bool FDragging = false, FMoved = false, FResizing = false, FResized = false;
    int FGrabX = 0, FGrabY = 0;
};

void PlotSelectorToolInitialization();
void PlotSelectorToolFinalization();
