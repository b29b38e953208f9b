// PlotLegendScrollBar: a scroll bar drawn on the chart canvas (TPlotScrollBar,
// not registered by itself) and the legend scroll bar tool built on it, which
// runs along the chart legend and scrolls its items, or turns the chart's
// pages when the chart is paged; and the unit's start-up that registers the
// legend scroll bar.
#pragma once

#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"

// Splits a scroll bar into a base that draws, tests hits and limits steps, and a derived bar that
// says what is scrolled. The base reaches its data only through the virtual counts and position,
// so a new kind of bar overrides those and ShouldDraw. Positions start at 0 and end at the total
// less the current count. The base owns its brushes, gradient and timer; the legend bar only
// borrows the legend and hooks into its size calculation.
class TTimer;

// TLegendScrollBar::ShouldDraw reads this: with dsWhenNeeded, 8 items of which 8 are in view give
// no bar.
enum TPlotScrollBarDrawStyle { dsAlways, dsWhenNeeded };
KW_ENUM_INFO(TPlotScrollBarDrawStyle, dsAlways, dsWhenNeeded)

class TPlotScrollBar;
using TSetPositionEvent = TClosure<TPlotScrollBar*, int>;

class TPlotScrollBar : public TPlotCustomTool {
    KW_CLASS(TPlotScrollBar, TPlotCustomTool)
public:
    explicit TPlotScrollBar(TComponent* AOwner);
    ~TPlotScrollBar() override;

    TChartBrush* ArrowBrush() const { return FArrowBrush; }
    // Takes over Value's settings; the bar keeps its own brush object, so a pointer from
    // ArrowBrush() stays good. The gradient and the thumb brush work the same way.
    void SetArrowBrush(TChartBrush* Value) { FArrowBrush->Assign(Value); }
    bool AutoRepeat = true;
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor Value);
    TBevelCut Bevel() const { return FBevel; }
    void SetBevel(TBevelCut Value);
    TPlotScrollBarDrawStyle DrawStyle = dsAlways;
    TPlotGradient* Gradient() const { return FGradient; }
    void SetGradient(TPlotGradient* Value) { FGradient->Assign(Value); }
    // Milliseconds before a held button starts to repeat; values below 1 count as 1.
    int InitialDelay = 250;
    int MinThumbSize() const { return FMinThumbSize; }
    void SetMinSize(int Value) { SetIntegerProperty(FMinThumbSize, Value); }
    int Size() const { return FSize; }
    void SetSize(int Value);
    TChartBrush* ThumbBrush() const { return FThumbBrush; }
    void SetThumbBrush(TChartBrush* Value) { FThumbBrush->Assign(Value); }
    TNotifyEvent OnChangeSize;
    TNotifyEvent OnScrolled;
    TSetPositionEvent OnSetPosition;

    bool Horizontal() const { return FHorizontal; }
    void SetHorizontal(bool Value);
    // Without a repaint.
    void SetHorizontalQuietly(bool Value) { FHorizontal = Value; }
    // The area the bar is attached to, as the last ShouldDraw gave it.
    TRect R{0, 0, 0, 0};
    // Pixel places along the bar, set by Draw; both are 0 until a thumb has first been drawn.
    int ThumbStart() const { return FThumbStart; }
    int ThumbEnd() const { return FThumbEnd; }
    // The counts and position the base keeps.
    int FTotal = 0, FCurrent = 0, FPosition = 0;
    TTimer* Timer() const { return FTimer; }

    // A is the new pointer place and B the old one, along the bar's direction.
    virtual double CalcDelta(int A, int B);
    virtual int CurrentCount() { return FCurrent; }
    // The step for a click on the track: a quarter of the view in whole numbers, so 10 items in
    // view give 2.
    virtual int DeltaMain() { return CurrentCount() / 4; }
    virtual int GetPosition() { return FPosition; }
    virtual void SetPosition(int Value);
    // Returns whether to draw. An override may also set Rect, which Draw passes as R; this one
    // leaves Rect alone, so the owner of a plain bar sets R itself.
    virtual bool ShouldDraw(TRect& Rect) { return TotalCount() > 0; }
    virtual int TotalCount() { return FTotal; }

    TRect MainRectangle() const;
    TRect ScrollRectangle() const;
    TRect DecRectangle() const;
    TRect IncRectangle() const;
    TRect ThumbRectangle() const;
    bool ClickedDec(const TPoint& P) const;
    bool ClickedInc(const TPoint& P) const;
    bool ClickedThumb(const TPoint& P) const;

    void ProcessClick(const TPoint& P);
    void ApplyScroll(bool Repeat, double Delta);
    void MouseMove(int X, int Y);
    void MouseUp();
    void DoScroll();
    void DoTimer(TObject* Sender);
    void Draw();

    void SetParentChart(TCustomAxisPanel* Value) override;
    void ChartEvent(TChartToolEvent Event) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override { return "Scrollbar"; }
    AnsiString GetEditorClass() const override { return "TScrollBarEditor"; }

private:
    TChartBrush* FArrowBrush;
    TColor FBackColor = clScrollBar;
    TBevelCut FBevel = bvRaised;
    TPlotGradient* FGradient;
    int FMinThumbSize = 4;
    int FSize = 18;
    TChartBrush* FThumbBrush;
    bool FHorizontal = false;
    int FThumbStart = 0, FThumbEnd = 0;
    // The point of the last press or of the last drag step that scrolled; the timer replays it.
    TPoint FOld{0, 0};
    // At most one is true: ProcessClick clears all three before it sets one.
    bool FDragging = false, FDecHeld = false, FIncHeld = false;
    // Stays null until a step first asks for repeats.
    TTimer* FTimer = nullptr;
};

class TLegendScrollBar : public TPlotScrollBar {
    KW_CLASS(TLegendScrollBar, TPlotScrollBar)
public:
    explicit TLegendScrollBar(TComponent* AOwner) : TPlotScrollBar(AOwner) {}
    ~TLegendScrollBar() override;

    TCustomChartLegend* Legend() const { return FLegend; }
    // The legend's size hook: room for the bar beside the items.
    void LegendCalcSize(TCustomChartLegend* Sender, int& Size);

    int TotalCount() override;
    int CurrentCount() override;
    int GetPosition() override;
    void SetPosition(int Value) override;
    int DeltaMain() override;
    bool ShouldDraw(TRect& Rect) override;
    void SetParentChart(TCustomAxisPanel* Value) override;
    AnsiString Description() const override;

private:
    // Null when the panel is not a chart component, and then there is no legend to follow.
    TCustomChart* Chart() const { return dynamic_cast<TCustomChart*>(FParentChart); }
    // Includes the null test, so code behind a true result may use FParentChart directly.
    bool Paged() const { return FParentChart && FParentChart->MaxPointsPerPage() > 0; }
    void Unhook();
    // Not owned; set when the chart changes and again by each ShouldDraw that finds a chart.
    TCustomChartLegend* FLegend = nullptr;
};

void PlotLegendScrollBarInitialization();
void PlotLegendScrollBarFinalization();
