// PlotTools: chart tools that mark values of an axis or follow the mouse: the
// colour line (a draggable line at one axis value), the colour band (a strip
// between two values with draggable edges), the grid band (stripes between
// grid lines), the nearest-point tool (the point of a series nearest to the
// mouse), the cursor (cross-hair lines, optionally snapping to points) and
// the mark tips (a point's mark text as the chart's hint); and the unit's
// start-up that registers its tools with the engine.
#pragma once

#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotSeries.h"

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
    // A drag without repaint: the line is drawn only inverted, over the
    // finished picture, so that drawing it again erases it exactly.
    bool InvertedDrag() const { return FDragging && !FDragRepaint; }
    void DrawInverted(TCanvas3D* Canvas);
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

// --- live feedback -----------------------------------------------------------------------

// Live feedback of a tool (a rubber band drawn with an inverting pen) goes
// into the chart's back buffer, and the window only gets the changed area
// invalidated: nothing reaches the window outside a paint. Without a back
// buffer nothing is drawn live (the chart repaints when the drag ends).
class TToolFeedback {
public:
    explicit TToolFeedback(TCustomAxisPanel* Chart);
    // Restores the canvas' target and invalidates the dirty rectangle.
    ~TToolFeedback();
    TToolFeedback(const TToolFeedback&) = delete;
    TToolFeedback& operator=(const TToolFeedback&) = delete;
    // Null when there is no back buffer to draw into.
    TCanvas3D* Canvas() const { return FCanvas; }
    // The buffer holds the finished picture: no repaint is pending that
    // would draw it anew.
    bool PictureValid() const;
    // The colour to draw inverted (pmNotXor) so that the chart's back
    // colour shows Colour.
    static TColor InvertingColor(TCustomAxisPanel* Chart, TColor Colour);
    // Grows the area to present by R (pixels of the buffer), widened by Margin.
    void Include(const TRect& R, int Margin = 2);
    const TRect& Dirty() const { return FDirty; }

private:
    TCustomAxisPanel* FChart;
    TCanvas3D* FCanvas = nullptr;
    TCanvas* FOldTarget = nullptr;
    TRect FDirty{0, 0, 0, 0};
};

// --- drag marks ---------------------------------------------------------------------------

class TDragMarksTool : public TPlotCustomToolSeries {
    KW_CLASS(TDragMarksTool, TPlotCustomToolSeries)
public:
    explicit TDragMarksTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {}
    // The series and index of the mark being dragged (nullptr, -1 for none).
    TChartSeries* DragSeries() const { return FDragSeries; }
    int DragIndex() const { return FDragIndex; }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TDragMarksToolEditor"; }

private:
    // The mark under (X, Y): its series and index; VisibleOnly also needs
    // visible marks.
    bool MarkAt(int X, int Y, bool VisibleOnly, TChartSeries*& Hit, int& Index) const;
    // The position is looked up again at each move: the series may have
    // dropped its positions meanwhile.
    TChartSeries* FDragSeries = nullptr;
    int FDragIndex = -1;
    int FOldX = 0, FOldY = 0;
};

// --- draw line ----------------------------------------------------------------------------

struct TFloatPoint {
    double x = 0, y = 0;
};

enum TDrawLineStyle { dlLine, dlHorizParallel, dlVertParallel };
KW_ENUM_INFO(TDrawLineStyle, dlLine, dlHorizParallel, dlVertParallel)
enum TDrawLineHandle { chNone, chStart, chEnd, chSeries };

class TDrawLineTool;

// One drawn line, its ends in axis units.
class TDrawLine : public TCollectionItem {
    KW_CLASS(TDrawLine, TCollectionItem)
public:
    explicit TDrawLine(TCollection* Collection);
    TDrawLine(TCollection* Collection, double X0, double Y0, double X1, double Y1);
    ~TDrawLine() override;

    double X0() const { return StartPos.x; }
    void SetX0(double Value) { SetCoord(StartPos.x, Value); }
    double Y0() const { return StartPos.y; }
    void SetY0(double Value) { SetCoord(StartPos.y, Value); }
    double X1() const { return EndPos.x; }
    void SetX1(double Value) { SetCoord(EndPos.x, Value); }
    double Y1() const { return EndPos.y; }
    void SetY1(double Value) { SetCoord(EndPos.y, Value); }
    TDrawLineStyle Style() const { return FStyle; }
    void SetStyle(TDrawLineStyle Value);
    // Reading makes the line's own pen, a copy of the tool's.
    TChartPen* Pen();
    // nullptr frees the own pen; anything else is copied into it.
    void SetPen(TChartPen* Value);
    bool HasPen() const { return FPen != nullptr; }
    bool IsPenStored() const { return FPen != nullptr; }
    // The pen the line draws with: its own, else the tool's.
    TChartPen* DrawPen() const;

    TFloatPoint StartPos, EndPos;
    TDrawLineTool* GetParent() const;
    TRect StartHandle() const;
    TRect EndHandle() const;
    void DrawHandles();
    bool Clicked(int X, int Y, TDrawLineHandle AHandle, int Tolerance) const;
    void Assign(TPersistent* Source) override;

private:
    void SetCoord(double& Variable, double Value);
    TDrawLineStyle FStyle = dlLine;
    TChartPen* FPen = nullptr;
};

class TDrawLines : public TOwnedCollection {
    KW_CLASS(TDrawLines, TOwnedCollection)
public:
    explicit TDrawLines(TPersistent* AOwner);
    TDrawLine* Get(int Index) const { return static_cast<TDrawLine*>(Items(Index)); }
    void Put(int Index, TDrawLine* Value) { Get(Index)->Assign(Value); }
    TDrawLine* Last() const { return Count() ? Get(Count() - 1) : nullptr; }
};

// The class every new line is made of; a program may substitute its own.
extern TClass PlotDrawLineClass;

using TDrawLineSelecting = TClosure<TDrawLineTool*, TDrawLine*, bool&>;

class TDrawLineTool : public TPlotCustomToolSeries {
    KW_CLASS(TDrawLineTool, TPlotCustomToolSeries)
public:
    explicit TDrawLineTool(TComponent* AOwner);
    ~TDrawLineTool() override;

    TMouseButton Button = mbLeft;
    int ClickTolerance = 0;
    bool EnableDraw = true;
    bool EnableSelect() const { return FEnableSelect; }
    void SetEnableSelect(bool Value);
    TDrawLines* Lines() const { return FLines; }
    void SetLines(TDrawLines* Value) { FLines->Assign(Value); }
    bool SelectNewLines = true;
    TNotifyEvent OnDraggedLine;
    TNotifyEvent OnDragLine;
    TNotifyEvent OnNewLine;
    TNotifyEvent OnSelect;
    TDrawLineSelecting OnSelecting;

    TDrawLine* Selected() const { return FSelected; }
    void SetSelected(TDrawLine* Value);
    bool Drawing() const { return FDrawing; }
    TDrawLineHandle Dragging() const { return FDragging; }
    TPoint FromPoint{0, 0}, ToPoint{0, 0}, FromDrag{0, 0};

    TPoint AxisPoint(const TFloatPoint& P) const;
    TFloatPoint ScreenPoint(const TPoint& P) const;
    TDrawLine* Clicked(int X, int Y) const { return Clicked(X, Y, ClickTolerance); }
    TDrawLine* Clicked(int X, int Y, int Tolerance) const;
    TDrawLine* InternalClicked(int X, int Y, int Tolerance, TDrawLineHandle Handle) const;
    void DrawLine(TCanvas3D* Canvas, const TPoint& P0, const TPoint& P1, TDrawLineStyle Style);
    // The line being drawn or dragged, inverted on the back buffer.
    void RedrawLine(TDrawLine* Line);
    virtual void ClipDrawingRegion();
    void DeleteSelected();
    // Called by a line that goes away.
    void LineFreed(TDrawLine* Line);

    void ChartEvent(TChartToolEvent Event) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TDrawLineEdit"; }

private:
    TDrawLines* FLines;
    TDrawLine* FSelected = nullptr;
    bool FEnableSelect = true;
    bool FDrawing = false;
    bool FMoved = false;
    TDrawLineHandle FDragging = chNone;
};

// --- axis arrows, axis scroll, rotate -------------------------------------------------------

enum TAxisArrowToolPosition { aaStart, aaEnd, aaBoth };
KW_ENUM_INFO(TAxisArrowToolPosition, aaStart, aaEnd, aaBoth)

class TAxisArrowTool;
using TAxisArrowClickEvent = TClosure<TAxisArrowTool*, bool>;

class TAxisArrowTool : public TPlotCustomToolAxis {
    KW_CLASS(TAxisArrowTool, TPlotCustomToolAxis)
public:
    explicit TAxisArrowTool(TComponent* AOwner) : TPlotCustomToolAxis(AOwner) {}
    int HeadWidth() const { return FHeadWidth; }
    void SetHeadWidth(int Value) { SetIntegerProperty(FHeadWidth, Value); }
    int Length() const { return FLength; }
    void SetLength(int Value) { SetIntegerProperty(FLength, Value); }
    TAxisArrowToolPosition Position() const { return FPosition; }
    void SetPosition(TAxisArrowToolPosition Value);
    bool ScrollInverted = false;
    int ScrollPercent = 10;
    int SizePercent() const { return FSizePercent; }
    void SetSizePercent(int Value) { SetIntegerProperty(FSizePercent, Value); }
    TAxisArrowClickEvent OnClick;

    // 0 the start arrow, 1 the end arrow, -1 none.
    int ClickedArrow(int X, int Y) const;
    void ChartEvent(TChartToolEvent Event) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TAxisArrowToolEditor"; }

private:
    // The depth the arrows are drawn at.
    int ArrowDepth() const;
    void DoScroll(double Offset);
    int FHeadWidth = 8;
    int FLength = 16;
    TAxisArrowToolPosition FPosition = aaBoth;
    int FSizePercent = 50;
};

class TAxisScrollTool : public TPlotCustomToolAxis {
    KW_CLASS(TAxisScrollTool, TPlotCustomToolAxis)
public:
    explicit TAxisScrollTool(TComponent* AOwner) : TPlotCustomToolAxis(AOwner) {}
    bool ScrollInverted = false;
    TChartAxis* InAxis = nullptr;
    int OldX = 0, OldY = 0;
    TChartAxis* AxisAt(int X, int Y) const;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
};

enum TRotateToolStyles { rsAll, rsRotation, rsElevation };
KW_ENUM_INFO(TRotateToolStyles, rsAll, rsRotation, rsElevation)

class TRotateTool : public TPlotCustomTool {
    KW_CLASS(TRotateTool, TPlotCustomTool)
public:
    explicit TRotateTool(TComponent* AOwner);
    TMouseButton Button = mbLeft;
    bool Inverted = false;
    TRotateToolStyles Style = rsAll;
    TNotifyEvent OnRotate;
    bool Dragging() const { return FDragging; }

    static int RotationChange(bool FullRotation, int Rotation, int Change);
    static int ElevationChange(bool FullRotation, int Elevation, int Change);
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TRotateToolEditor"; }

private:
    void DrawOutline();
    bool FDragging = false;
    bool FFirstTime = false;
    bool FOldRepaint = true;
    int FOldX = 0, FOldY = 0;
};

// --- annotation, rectangle, image, clip series, series animation ---------------------------

class TPlotShapePosition : public TPlotCustomShapePosition {
    KW_CLASS(TPlotShapePosition, TPlotCustomShapePosition)
public:
    explicit TPlotShapePosition(TCustomPlotPanel* AOwner = nullptr) : TPlotCustomShapePosition(AOwner) {}
};

// The pointer from an annotation's box to a spot of the chart.
class TAnnotationCallout : public TCallout {
    KW_CLASS(TAnnotationCallout, TCallout)
public:
    TAnnotationCallout();
    int XPosition() const { return FX; }
    void SetXPosition(int Value) { SetPos(FX, Value); }
    int YPosition() const { return FY; }
    void SetYPosition(int Value) { SetPos(FY, Value); }
    int ZPosition() const { return FZ; }
    void SetZPosition(int Value) { SetPos(FZ, Value); }
    static TPoint CloserPoint(const TRect& R, const TPoint& P);
    void Assign(TPersistent* Source) override;

private:
    void SetPos(int& Variable, int Value);
    int FX = 0, FY = 0, FZ = 0;
};

enum TAnnotationPosition { ppLeftTop, ppLeftBottom, ppRightTop, ppRightBottom };
KW_ENUM_INFO(TAnnotationPosition, ppLeftTop, ppLeftBottom, ppRightTop, ppRightBottom)

class TAnnotationTool;
using TAnnotationClick = TClosure<TAnnotationTool*, TMouseButton, TShiftState, int, int>;

class TAnnotationTool : public TPlotCustomTool {
    KW_CLASS(TAnnotationTool, TPlotCustomTool)
public:
    explicit TAnnotationTool(TComponent* AOwner);
    ~TAnnotationTool() override;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { SetBooleanProperty(FAutoSize, Value); }
    TAnnotationCallout* Callout() const { return FCallout; }
    void SetCallout(TAnnotationCallout* Value) { FCallout->Assign(Value); }
    TCursor Cursor = 0;
    TAnnotationPosition Position() const { return FPosition; }
    void SetPosition(TAnnotationPosition Value);
    TPlotUnits PositionUnits() const { return FPositionUnits; }
    void SetPositionUnits(TPlotUnits Value);
    TPlotShapePosition* Shape() const { return FShape; }
    void SetShape(TPlotShapePosition* Value) { FShape->Assign(Value); }
    AnsiString Text() const { return FText; }
    void SetText(const AnsiString& Value);
    TAlignment TextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TAlignment Value);
    int Width() const { return FShape->Width(); }
    void SetWidth(int Value);
    int Height() const { return FShape->Height(); }
    void SetHeight(int Value);
    bool IsSizeStored() const { return !FAutoSize; }
    int Left() const { return FShape->Left(); }
    void SetLeft(int Value);
    int Top() const { return FShape->Top(); }
    void SetTop(int Value);
    TAnnotationClick OnClick;

    TRect Bounds() const { return FShape->ShapeBounds; }
    void SetBounds(const TRect& Value);
    virtual AnsiString GetText() const { return FText; }
    TRect GetTextBounds(int& NumLines, int& X, int& Y);
    void DrawText();
    bool Clicked(int X, int Y);

    void SetParentChart(TCustomAxisPanel* Value) override;
    void ChartEvent(TChartToolEvent Event) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TAnnotationToolEdit"; }

protected:
    bool FAutoSize = true;

private:
    TAnnotationCallout* FCallout;
    TAnnotationPosition FPosition = ppLeftTop;
    TPlotUnits FPositionUnits = muPixels;
    TPlotShapePosition* FShape;
    AnsiString FText;
    TAlignment FTextAlignment = taLeftJustify;
};

class TRectangleTool : public TAnnotationTool {
    KW_CLASS(TRectangleTool, TAnnotationTool)
public:
    explicit TRectangleTool(TComponent* AOwner);
    TNotifyEvent OnDragging;
    TNotifyEvent OnResizing;
    // -1 none, 0 left, 1 top, 2 right, 3 bottom.
    int ClickedEdge(int X, int Y);
    // A new bitmap (the caller frees it) of the chart under the box.
    TBitmap* Bitmap(bool Redraw);
    bool Moving() const { return FMoving; }
    int Resizing() const { return FEdge; }
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;

private:
    int FGrabX = 0, FGrabY = 0;
    bool FMoving = false;
    int FEdge = -1;
};

class TChartImageTool : public TPlotCustomToolSeries {
    KW_CLASS(TChartImageTool, TPlotCustomToolSeries)
public:
    explicit TChartImageTool(TComponent* AOwner);
    ~TChartImageTool() override;
    TPicture* Picture() const { return FPicture; }
    void SetPicture(TPicture* Value);
    void SetSeries(TChartSeries* Value) override;
    TRect ImageRect() const;
    void ChartEvent(TChartToolEvent Event) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TChartImageToolEditor"; }

private:
    void PictureChanged(TObject*) { Repaint(); }
    TPicture* FPicture;
};

class TClipSeriesTool : public TPlotCustomToolSeries {
    KW_CLASS(TClipSeriesTool, TPlotCustomToolSeries)
public:
    explicit TClipSeriesTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {}
    ~TClipSeriesTool() override;
    bool IsClipped() const { return FClipped; }
    void SetSeries(TChartSeries* Value) override;
    void AddClip(TChartSeries* Sender);
    void RemoveClip(TChartSeries* Sender);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    AnsiString Description() const override;

private:
    void Hook(TChartSeries* Value);
    // Every series the tool was given keeps its hooks until it or the tool goes.
    std::vector<TChartSeries*> FHooked;
    bool FClipped = false;
};

enum TSeriesAnimationLoop { salNo, salOneWay, salCircular };
KW_ENUM_INFO(TSeriesAnimationLoop, salNo, salOneWay, salCircular)

class TSeriesAnimationTool;
using TSeriesAnimationStep = TClosure<TSeriesAnimationTool*, int>;

class TSeriesAnimationTool : public TPlotCustomToolSeries {
    KW_CLASS(TSeriesAnimationTool, TPlotCustomToolSeries)
public:
    explicit TSeriesAnimationTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {}
    ~TSeriesAnimationTool() override;
    int DrawEvery = 0;
    TSeriesAnimationLoop Loop = salNo;
    bool StartAtMin = true;
    double StartValue = 0;
    int Steps = 100;
    TSeriesAnimationStep OnStep;

    virtual void Execute();
    bool Running() const { return !FStopped; }
    void Stop() { FStopped = true; }
    void SetSeries(TChartSeries* Value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TSeriesAnimToolEditor"; }

private:
    void Refresh();
    bool FStopped = true;
    // Set when the animated series went away or changed its points while the
    // animation ran: the run ends without writing into it.
    bool FBroken = false;
    bool* FDestroyed = nullptr;
};

// The unit's start-up and shut-down: the tools enter and leave the engine's
// tool registry.
void PlotToolsInitialization();
void PlotToolsFinalization();
