// PlotBar: the bar series. TCustomBarSeries draws one bar per point from an
// origin to the point's value and arranges the bars of the chart's bar
// series side by side, stacked, stacked to 100 %, side by side across all
// points, or each series stacked on itself; it draws each bar in one of the
// bar shapes with its gradient, bevel, tick lines and transparency.
// TBarSeries has vertical bars, THorizBarSeries horizontal ones.
#pragma once

#include "chart/engine/PlotEngine.h"

#include <vector>

class TPlotRectBatch;

// In a namespace of its own: the control library has a progress-bar style of
// the same name, and both end up in one program.
namespace PlotBarShapes {
enum TBarStyle {
    bsRectangle, bsPyramid, bsInvPyramid, bsCilinder, bsEllipse, bsArrow, bsRectGradient, bsCone, bsBevel,
    bsSlantCube, bsDiamond, bsInvArrow, bsInvCone
};
KW_ENUM_INFO(TBarStyle, bsRectangle, bsPyramid, bsInvPyramid, bsCilinder, bsEllipse, bsArrow, bsRectGradient, bsCone,
             bsBevel, bsSlantCube, bsDiamond, bsInvArrow, bsInvCone)
}  // namespace PlotBarShapes
using PlotBarShapes::TBarStyle;
using enum PlotBarShapes::TBarStyle;

enum TMultiBar { mbNone, mbSide, mbStacked, mbStacked100, mbSideAll, mbSelfStack };
KW_ENUM_INFO(TMultiBar, mbNone, mbSide, mbStacked, mbStacked100, mbSideAll, mbSelfStack)

class TCustomBarSeries;

// The bars' gradient; Relative ends each bar's gradient at a colour between
// the start colour and the bar colour, by the bar's value.
class TBarSeriesGradient : public TCustomPlotGradient {
    KW_CLASS(TBarSeriesGradient, TCustomPlotGradient)
public:
    explicit TBarSeriesGradient(TNotifyEvent onChange = nullptr);
    bool Relative() const { return FRelative; }
    void SetRelative(bool Value);
    void Assign(TPersistent* Source) override;

private:
    bool FRelative = false;
};

// The handler may change Style for the point.
using TBarStyleEvent = TClosure<TChartSeries*, int, TBarStyle&>;

class TCustomBarSeries : public TChartSeries {
    KW_CLASS(TCustomBarSeries, TChartSeries)
public:
    explicit TCustomBarSeries(TComponent* AOwner);
    ~TCustomBarSeries() override;

    // --- settings
    bool AutoBarSize() const { return FAutoBarSize; }
    void SetAutoBarSize(bool Value) { SetBooleanProperty(FAutoBarSize, Value); }
    bool AutoMarkPosition() const { return FAutoMarkPosition; }
    void SetAutoMarkPosition(bool Value) { SetBooleanProperty(FAutoMarkPosition, Value); }
    TBarStyle BarStyle() const { return FBarStyle; }
    void SetBarStyle(TBarStyle Value);
    int BarWidthPercent() const { return FBarWidthPercent; }
    void SetBarWidthPercent(int Value) { SetIntegerProperty(FBarWidthPercent, Value); }
    int BevelSize() const { return FBevelSize; }
    void SetBevelSize(int Value) { SetIntegerProperty(FBevelSize, Value); }
    int ConePercent() const { return FConePercent; }
    void SetConePercent(int Value) { SetIntegerProperty(FConePercent, Value); }
    bool Dark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { SetBooleanProperty(FDark3D, Value); }
    int DepthPercent() const { return FDepthPercent; }
    void SetDepthPercent(int Value) { SetIntegerProperty(FDepthPercent, Value); }
    TBarSeriesGradient* Gradient() const { return FGradient; }
    void SetGradient(TBarSeriesGradient* Value) { FGradient->Assign(Value); }
    TMultiBar MultiBar() const { return FMultiBar; }
    void SetMultiBar(TMultiBar Value);
    int OffsetPercent() const { return FOffsetPercent; }
    void SetOffsetPercent(int Value) { SetIntegerProperty(FOffsetPercent, Value); }
    bool SideMargins() const { return FSideMargins; }
    void SetSideMargins(bool Value);
    int StackGroup() const { return FStackGroup; }
    void SetStackGroup(int Value) { SetIntegerProperty(FStackGroup, Value); }
    TChartHiddenPen* TickLines() const { return FTickLines; }
    void SetTickLines(TChartHiddenPen* Value) { FTickLines->Assign(Value); }
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value);
    bool UseYOrigin() const { return FUseOrigin; }
    void SetUseYOrigin(bool Value) { SetBooleanProperty(FUseOrigin, Value); }
    double YOrigin() const { return FOrigin; }
    void SetYOrigin(double Value) { SetDoubleProperty(FOrigin, Value); }
    // CustomBarWidth of vertical bars, CustomBarHeight of horizontal ones.
    int CustomBarSize() const { return FCustomBarSize; }
    void SetCustomBarSize(int Value) { SetIntegerProperty(FCustomBarSize, Value); }
    TChartBrush* BarBrush() const { return Brush(); }
    void SetBarBrush(TChartBrush* Value) { SetBrush(Value); }
    TChartPen* BarPen() const { return Pen(); }
    void SetBarPen(TChartPen* Value) { SetPen(Value); }

    TBarStyleEvent OnGetBarStyle;

    // --- points and arrangement
    int AddBar(double Value, const AnsiString& Label = AnsiString(), TColor Color = clPlotAuto);
    TBarStyle GetBarStyle(int ValueIndex);
    int BarMargin() const;
    int ApplyBarOffset(int Position) const;
    virtual double PointOrigin(int ValueIndex, bool SumAll);
    double MaxMandatoryValue(double Value);
    double MinMandatoryValue(double Value);
    // The pixel position of the bar's base along the value axis.
    int GetOriginPos(int ValueIndex);
    void SetPenBrushBar(TColor Color);
    // Bar size and the arrangement of the drawing pass (DoBeforeDrawChart).
    int BarSize() const { return FBarSize; }
    int NumBars() const { return FNumBars; }
    int MaxBarPoints() const { return FMaxBarPoints; }
    int OrderPosition() const { return FOrderPos; }
    int PreviousCount() const { return FPrevCount; }
    TRect BarBounds() const { return FBarBounds; }
    void CalcBarSize();

    void DoBeforeDrawChart() override;
    void CalcFirstLastVisibleIndex() override;
    void CalcZOrder() override;
    void CalcDepthPositions() override;
    void DrawValue(int ValueIndex) override;
    void DrawAllValues() override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    int CalcMarkLength(int ValueIndex);

    // --- legend, gallery, samples
    void PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    void DrawLegendShape(int ValueIndex, const TRect& Rect) override;
    int NumSampleValues() override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    virtual bool SubGalleryStack() const { return true; }

    AnsiString GetEditorClass() const override { return "TBarSeriesEditor"; }
    void SetParentChart(TCustomAxisPanel* Value) override;
    void Assign(TPersistent* Source) override;

    // --- drawing one bar (the shapes)
    virtual void DrawBar(int ValueIndex, int StartPos, int EndPos) = 0;
    void BarRectangle(TColor Color, int Left, int Top, int Right, int Bottom);
    TColor CalcGradientColor(int ValueIndex);
    void BarGradient(int ValueIndex, const TRect& Rect);
    void DrawBevel();
    void DrawTickLines(int StartPos, int EndPos, TBarStyle Style);
    virtual void DrawTickLine(int Position, TBarStyle Style) {}

protected:
    // A 2D pass whose bars are put down as rectangles: each class that can
    // says so, and lists a bar's rectangles (FBarColor and FBarBounds hold
    // its colour and bounds) as DrawBar would ink it; false when it cannot.
    virtual bool CanBatchBars() { return false; }
    virtual bool BatchBar(int ValueIndex, TPlotRectBatch& Batch);
    // The canvas's pen and brush inks SetPenBrushBar gives a colour (false
    // when they are not one solid thin pen and a solid brush).
    struct TBarInks {
        TColor color;
        bool pen;
        int penWidth;
        COLORREF penColor, brushColor;
    };
    const TBarInks* BarInks(TColor Color);
    // BarRectangle's pixels in those inks; false when it cannot be so.
    bool BatchRectangle(const TBarInks& Inks, int Left, int Top, int Right, int Bottom, TPlotRectBatch& Batch);
    virtual int InternalCalcMarkLength(int ValueIndex) = 0;
    virtual bool InternalClicked(int ValueIndex, const TPoint& P) = 0;
    // A bar's shape and its clicks, drawn and tested once for both
    // orientations (a horizontal bar is a vertical one with the axes swapped).
    void DrawBarShape(int ValueIndex, int StartPos, int EndPos, bool Vertical);
    bool ClickedBarShape(int ValueIndex, const TPoint& P, bool Vertical);
    // Bar bounds of a point for drawing and clicks.
    virtual TRect CalcBarBounds(int ValueIndex) = 0;
    // The position of a stacked value along the value axis.
    int CalcStackedPos(int ValueIndex, double Value);
    // The position across the axis: the point's own, shifted to its slot.
    int CalcSlotPos(int ValueIndex, bool Vertical);
    double AcrossMax(double Base);
    double AcrossMin(double Base);
    TCanvas3D* Canvas3D() const;
    bool Is3D() const;
    bool IsOrthogonal() const;
    TColor FBarColor = clBlack;
    TRect FBarBounds;

private:
    void SubChanged(TObject* Sender) { CanvasChanged(Sender); }
    void ShareArrangement();
    TPlotBlend* CreateBlend();
    // Every bar of a 2D pass but the last drawn, put down as rectangles (false
    // when the pass cannot be so, nothing drawn then); DrawValue leaves out
    // the bars FBatchedFirst .. FBatchedLast.
    bool DrawBarRects();
    int FBatchedFirst = 0, FBatchedLast = -1;
    std::vector<TBarInks> FInks;

    bool FAutoBarSize = false;
    bool FAutoMarkPosition = true;
    TBarStyle FBarStyle = bsRectangle;
    int FBarWidthPercent = 70;
    int FBevelSize = 1;
    int FConePercent = 0;
    bool FDark3D = true;
    int FDepthPercent = 100;
    TBarSeriesGradient* FGradient;
    TMultiBar FMultiBar = mbSide;
    int FOffsetPercent = 0;
    bool FSideMargins = true;
    int FStackGroup = 0;
    TChartHiddenPen* FTickLines;
    TPlotTransparency FTransparency = 0;
    bool FUseOrigin = true;
    double FOrigin = 0;
    int FNumBars = 0;
    int FMaxBarPoints = -1;
    int FOrderPos = 1;
    int FPrevCount = 0;
    int FBarSize = 0;
    int FCustomBarSize = 0;
};

class TBarSeries : public TCustomBarSeries {
    KW_CLASS(TBarSeries, TCustomBarSeries)
public:
    explicit TBarSeries(TComponent* AOwner);

    void CalcHorizMargins(int& Left, int& Right) override;
    void CalcVerticalMargins(int& Top, int& Bottom) override;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    double MaxXValue() override;
    double MinXValue() override;
    double MaxYValue() override;
    double MinYValue() override;
    int CalcXPos(int ValueIndex) override;
    int CalcYPos(int ValueIndex) override;
    bool DrawSeriesForward(int ValueIndex) override;
    bool MoreSameZOrder() override;
    void DrawBar(int ValueIndex, int StartPos, int EndPos) override;
    void DrawTickLine(int Position, TBarStyle Style) override;

protected:
    bool CanBatchBars() override;
    bool BatchBar(int ValueIndex, TPlotRectBatch& Batch) override;
    int InternalCalcMarkLength(int ValueIndex) override;
    bool InternalClicked(int ValueIndex, const TPoint& P) override;
    TRect CalcBarBounds(int ValueIndex) override;
};

class THorizBarSeries : public TCustomBarSeries {
    KW_CLASS(THorizBarSeries, TCustomBarSeries)
public:
    explicit THorizBarSeries(TComponent* AOwner);

    void CalcHorizMargins(int& Left, int& Right) override;
    void CalcVerticalMargins(int& Top, int& Bottom) override;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    double MaxXValue() override;
    double MinXValue() override;
    double MaxYValue() override;
    double MinYValue() override;
    int CalcXPos(int ValueIndex) override;
    int CalcYPos(int ValueIndex) override;
    bool DrawSeriesForward(int ValueIndex) override;
    void DrawBar(int ValueIndex, int StartPos, int EndPos) override;
    void DrawTickLine(int Position, TBarStyle Style) override;

protected:
    bool CanBatchBars() override;
    bool BatchBar(int ValueIndex, TPlotRectBatch& Batch) override;
    int InternalCalcMarkLength(int ValueIndex) override;
    bool InternalClicked(int ValueIndex, const TPoint& P) override;
    TRect CalcBarBounds(int ValueIndex) override;
};
