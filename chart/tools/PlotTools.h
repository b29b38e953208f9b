// PlotTools: chart tools that mark values of an axis or follow the mouse: the
// colour line (a draggable line at one axis value), the colour band (a strip
// between two values with draggable edges), the grid band (stripes between
// grid lines), the nearest-point tool (the point of a series nearest to the
// mouse), the cursor (cross-hair lines, optionally snapping to points) and
// the mark tips (a point's mark text as the chart's hint); and the unit's
// start-up that registers its tools with the engine.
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

class TColorBandTool : public TPlotCustomToolAxis {
    KW_CLASS(TColorBandTool, TPlotCustomToolAxis)
public:
    explicit TColorBandTool(TComponent* AOwner);
    ~TColorBandTool() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TCursor Cursor = 0;
    bool DrawBehind() const { return FDrawBehind; }
    void SetDrawBehind(bool Value);
    bool DrawBehindAxes() const { return FDrawBehindAxes; }
    void SetDrawBehindAxes(bool Value);
    TChartPen* StartLinePen() const { return FStartLine->Pen(); }
    void SetStartLinePen(TChartPen* Value) { FStartLine->Pen()->Assign(Value); }
    TChartPen* EndLinePen() const { return FEndLine->Pen(); }
    void SetEndLinePen(TChartPen* Value) { FEndLine->Pen()->Assign(Value); }
    double StartValue() const { return FStartValue; }
    void SetStartValue(double Value);
    double EndValue() const { return FEndValue; }
    void SetEndValue(double Value);
    TPlotGradient* Gradient() const { return FGradient; }
    void SetGradient(TPlotGradient* Value) { FGradient->Assign(Value); }
    bool ResizeStart() const { return FStartLine->Active(); }
    void SetResizeStart(bool Value);
    bool ResizeEnd() const { return FEndLine->Active(); }
    void SetResizeEnd(bool Value);
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value);
    TMouseEvent OnClick;

    TColorLineTool* StartLine() const { return FStartLine; }
    TColorLineTool* EndLine() const { return FEndLine; }
    TRect BoundsRect() const;
    int ZPosition() const;
    void PaintBand();
    bool Clicked(int X, int Y) const;

    void SetAxis(TChartAxis* Value) override;
    void SetParentChart(TCustomAxisPanel* Value) override;
    void Loaded() override;
    void ChartEvent(TChartToolEvent Event) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TColorBandToolEditor"; }

private:
    void SetLines();
    void DragLine(TColorLineTool* Line);
    void EndDragLine(TColorLineTool* Line);
    TColorLineTool* NewColorLine();
    TColor FColor = clWhite;
    bool FDrawBehind = true;
    bool FDrawBehindAxes = false;
    double FStartValue = 0, FEndValue = 0;
    TPlotGradient* FGradient;
    TPlotTransparency FTransparency = 0;
    TColorLineTool* FStartLine;
    TColorLineTool* FEndLine;
};

// The brush of one grid band.
class TGridBandBrush : public TChartBrush {
    KW_CLASS(TGridBandBrush, TChartBrush)
public:
    explicit TGridBandBrush(TNotifyEvent onChange = nullptr);
    ~TGridBandBrush() override;
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor Value);
    TPlotGradient* Gradient() const { return FGradient; }
    void SetGradient(TPlotGradient* Value) { FGradient->Assign(Value); }
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value);
    void Assign(TPersistent* Source) override;

private:
    TColor FBackColor = clNone;
    TPlotGradient* FGradient;
    TPlotTransparency FTransparency = 0;
};

class TGridBandTool : public TPlotCustomToolAxis {
    KW_CLASS(TGridBandTool, TPlotCustomToolAxis)
public:
    explicit TGridBandTool(TComponent* AOwner);
    ~TGridBandTool() override;
    TGridBandBrush* Band1() const { return FBand1; }
    void SetBand1(TGridBandBrush* Value) { FBand1->Assign(Value); }
    TGridBandBrush* Band2() const { return FBand2; }
    void SetBand2(TGridBandBrush* Value) { FBand2->Assign(Value); }
    // Paints the stripes; the axis calls it before drawing its grid lines.
    void DrawGrids(TChartAxis* Sender);
    TColor BandBackColor(TGridBandBrush* Band) const;
    void SetAxis(TChartAxis* Value) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TGridBandToolEdit"; }

private:
    TGridBandBrush* FBand1;
    TGridBandBrush* FBand2;
};

enum TCursorToolStyle { cssHorizontal, cssVertical, cssBoth };
KW_ENUM_INFO(TCursorToolStyle, cssHorizontal, cssVertical, cssBoth)
// Scoped: the control library has a ccNone of its own.
enum class TCursorClicked { ccNone, ccHorizontal, ccVertical, ccBoth };

class TCursorTool;
using TCursorToolChangeEvent = TClosure<TCursorTool*, int, int, double, double, TChartSeries*, int>;
using TCursorToolGetAxisRect = TClosure<TCursorTool*, TRect&>;

class TCursorTool : public TPlotCustomToolSeries {
    KW_CLASS(TCursorTool, TPlotCustomToolSeries)
public:
    explicit TCursorTool(TComponent* AOwner);

    int ClickTolerance = 3;
    bool FollowMouse = false;
    bool Snap = false;
    TCursorToolStyle Style() const { return FStyle; }
    void SetStyle(TCursorToolStyle Value);
    bool UseSeriesZ() const { return FUseSeriesZ; }
    void SetUseSeriesZ(bool Value);
    bool UseChartRect() const { return FUseChartRect; }
    void SetUseChartRect(bool Value);
    double XValue() const { return FXValue; }
    void SetXValue(double Value);
    double YValue() const { return FYValue; }
    void SetYValue(double Value);
    TCursorToolChangeEvent OnChange;
    TCursorToolChangeEvent OnSnapChange;
    TCursorToolGetAxisRect OnAxisRectangle;

    // The cursor's pixel position; -1 until it is placed.
    int X = -1, Y = -1;
    TCursorClicked IDragging = TCursorClicked::ccNone;
    int LastSnap = -1;

    void CalcValuePositions(int AX, int AY);
    void CalcScreenPositions();
    int NearestPoint(TCursorToolStyle AStyle, double& Difference) const;
    int SnapToPoint();
    TRect GetAxisRect() const;
    bool InAxisRectangle(int AX, int AY) const;
    int Z() const;
    TCursorClicked Clicked(int AX, int AY) const;
    void RedrawCursor();
    virtual void Changed(int ValueIndex);

    void SetSeries(TChartSeries* Value) override;
    void ChartEvent(TChartToolEvent Event) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TCursorToolEditor"; }

private:
    void DoChange();
    TPoint To2D(int AX, int AY) const;
    TCursorToolStyle FStyle = cssBoth;
    bool FUseSeriesZ = false;
    bool FUseChartRect = false;
    double FXValue = 0, FYValue = 0;
};

enum TMarkToolMouseAction { mtmMove, mtmClick };
KW_ENUM_INFO(TMarkToolMouseAction, mtmMove, mtmClick)

class TMarksTipTool;
using TMarksTipGetText = TClosure<TMarksTipTool*, AnsiString&>;

class TMarksTipTool : public TPlotCustomToolSeries {
    KW_CLASS(TMarksTipTool, TPlotCustomToolSeries)
public:
    explicit TMarksTipTool(TComponent* AOwner);

    TMarkToolMouseAction MouseAction() const { return FMouseAction; }
    void SetMouseAction(TMarkToolMouseAction Value);
    // The application's hint pause: one value for the whole program.
    int MouseDelay() const;
    void SetMouseDelay(int Value);
    TSeriesMarksStyle Style = smsLabel;
    TMarksTipGetText OnGetText;

    TCustomAxisPanel* Chart() const;
    void SetActive(bool Value) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TMarksTipToolEdit"; }

private:
    void ClearHint();
    TMarkToolMouseAction FMouseAction = mtmMove;
};

// The unit's start-up and shut-down: the tools enter and leave the engine's
// tool registry.
void PlotToolsInitialization();
void PlotToolsFinalization();
