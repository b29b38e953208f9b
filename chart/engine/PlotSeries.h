// PlotSeries: the point marker of a series (TSeriesPointer), the callouts
// built on it (a line or arrow from a box to a point, and the marks' callout
// that lifts a mark above its point), and the series that join their points
// with lines and mark them with a pointer: TCustomSeries with the published
// TLineSeries, THorizLineSeries and TPointSeries.
#pragma once

#include "chart/engine/PlotEngine.h"

class TCustomSeries;

// ---------------------------------------------------------------------------
// Pointer and callouts.
enum TSeriesPointerStyle {
    psRectangle, psCircle, psTriangle, psDownTriangle, psCross, psDiagCross, psStar, psDiamond, psSmallDot,
    psNothing, psLeftTriangle, psRightTriangle
};
KW_ENUM_INFO(TSeriesPointerStyle, psRectangle, psCircle, psTriangle, psDownTriangle, psCross, psDiagCross, psStar,
             psDiamond, psSmallDot, psNothing, psLeftTriangle, psRightTriangle)

enum TArrowHeadStyle { ahNone, ahLine, ahSolid };
KW_ENUM_INFO(TArrowHeadStyle, ahNone, ahLine, ahSolid)

class TSeriesPointer : public TPlotCustomShapeBrushPen {
    KW_CLASS(TSeriesPointer, TPlotCustomShapeBrushPen)
public:
    explicit TSeriesPointer(TChartSeries* ASeries);
    ~TSeriesPointer() override;

    bool Dark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { Store(FDark3D, Value); }
    bool Draw3D() const { return FDraw3D; }
    void SetDraw3D(bool Value) { Store(FDraw3D, Value); }
    // Created with the pointer; invisible.
    TPlotGradient* Gradient() const { return FGradient; }
    void SetGradient(TPlotGradient* Value) { FGradient->Assign(Value); }
    int HorizSize() const { return FHorizSize; }
    void SetHorizSize(int Value);
    int VertSize() const { return FVertSize; }
    void SetVertSize(int Value);
    void SetSize(int Value);
    int GetSize() const { return FHorizSize > FVertSize ? FHorizSize : FVertSize; }
    bool InflateMargins() const { return FInflateMargins; }
    void SetInflateMargins(bool Value) { Store(FInflateMargins, Value); }
    TChartSeries* Series() const { return FSeries; }
    TSeriesPointerStyle Style() const { return FStyle; }
    void SetStyle(TSeriesPointerStyle Value) { Store(FStyle, Value); }
    // For series that start their pointer in another style: written whenever
    // the style differs from the rectangle or from that starting style.
    void SetDefaultStyle(TSeriesPointerStyle Value) { FStyle = FDefaultStyle = Value; }
    bool IsStyleStored() const { return FStyle != psRectangle || FStyle != FDefaultStyle; }
    // For series that set their pointer up after making it: what it shows now
    // is its start, and a size or switch set back to the class default is
    // written too.
    void KeepStartingValues() {
        FStartHorizSize = FHorizSize;
        FStartVertSize = FVertSize;
        FStartDraw3D = FDraw3D;
        FStartInflateMargins = FInflateMargins;
    }
    bool IsHorizSizeStored() const { return FHorizSize != 4 || FHorizSize != FStartHorizSize; }
    bool IsVertSizeStored() const { return FVertSize != 4 || FVertSize != FStartVertSize; }
    bool IsDraw3DStored() const { return !FDraw3D || FDraw3D != FStartDraw3D; }
    bool IsInflateMarginsStored() const { return !FInflateMargins || FInflateMargins != FStartInflateMargins; }
    // Not when the series writes the same brush or pen under a name of its own.
    bool IsBrushStored() const;
    bool IsPenStored() const;
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value) { Store(FTransparency, Value); }
    bool SizeEditable = true;
    bool KeepGradientColors() const { return FKeepGradientColors; }
    void SetKeepGradientColors(bool Value) { FKeepGradientColors = Value; }

    // The marker's colour is its brush colour.
    TColor GetColor();
    void SetColor(TColor Value);
    int GetStartZ() const;
    int GetMiddleZ() const;
    int GetEndZ() const;

    // Without a repaint: for series that adjust their pointer while drawing.
    void ChangeStyle(TSeriesPointerStyle Value) { FStyle = Value; }
    void ChangeHorizSize(int Value) { FHorizSize = Value; }
    void ChangeVertSize(int Value) { FVertSize = Value; }
    void Change3D(bool Value) { FDraw3D = Value; }

    void CalcHorizMargins(int& Left, int& Right) const;
    void CalcVerticalMargins(int& Top, int& Bottom) const;

    void PrepareCanvas(TCanvas3D* ACanvas, TColor ColorValue);
    void Prepare();
    void DrawPointer(TCanvas3D* ACanvas, bool Is3D, int PX, int PY, int PHorizSize, int PVertSize,
                     TColor ColorValue, TSeriesPointerStyle AStyle);
    void Draw(int X, int Y);
    void Draw(const TPoint& P) { Draw(P.x, P.y); }
    void Draw(int X, int Y, TColor Value, TSeriesPointerStyle AStyle);

    void Assign(TPersistent* Source) override;

protected:
    template <class V>
    void Store(V& Field, V Value) {
        if (Field == Value) return;
        Field = Value;
        CanvasChanged(this);
    }
    TCanvas3D* ParentCanvas() const;
    bool ParentIs3D() const;
    bool FDraw3D = true;
    bool FKeepGradientColors = false;

private:
    void GradientChanged(TObject* Sender) { CanvasChanged(Sender); }
    void DrawGradient(TCanvas3D* ACanvas, bool Is3D, int PX, int PY, int PHorizSize, int PVertSize,
                      TColor ColorValue, TSeriesPointerStyle AStyle);
    void CheckPointerSize(int Value) const;

    bool FDark3D = true;
    TPlotGradient* FGradient;
    int FHorizSize = 4;
    bool FInflateMargins = true;
    TChartSeries* FSeries;
    TSeriesPointerStyle FStyle = psRectangle;
    TSeriesPointerStyle FDefaultStyle = psRectangle;
    TPlotTransparency FTransparency = 0;
    int FVertSize = 4;
    int FStartHorizSize = 4, FStartVertSize = 4;
    bool FStartDraw3D = true, FStartInflateMargins = true;
};

// A pointer as a legend symbol, centred in Rect on its series' chart canvas:
// with a visible pen (a line drawn through it) it takes at most a third of
// the rectangle, else at most half.
void PlotPointerDrawLegend(TSeriesPointer* Pointer, TColor AColor, const TRect& Rect, bool DrawPen);

// A pointer with an arrow: a line or arrow from an origin to a target, with
// the marker at the target.
class TCallout : public TSeriesPointer {
    KW_CLASS(TCallout, TSeriesPointer)
public:
    explicit TCallout(TChartSeries* AOwner);
    ~TCallout() override;

    TWhitePen* Arrow() const { return FArrow; }
    void SetArrow(TWhitePen* Value) { FArrow->Assign(Value); }
    TArrowHeadStyle ArrowHead() const { return FArrowHead; }
    void SetArrowHead(TArrowHeadStyle Value) { Store(FArrowHead, Value); }
    int ArrowHeadSize() const { return FArrowHeadSize; }
    void SetArrowHeadSize(int Value) { Store(FArrowHeadSize, Value); }
    int Distance() const { return FDistance; }
    void SetDistance(int Value) { Store(FDistance, Value); }

    void Draw(TColor AColor, const TPoint& ATarget, int Z, const TPoint& AOrigin);
    using TSeriesPointer::Draw;
    void Assign(TPersistent* Source) override;

private:
    TWhitePen* FArrow;
    TArrowHeadStyle FArrowHead = ahNone;
    int FDistance = 0;
    int FArrowHeadSize = 8;
};

// The callout of series marks: its length lifts the mark above its point.
class TMarksCallout : public TCallout {
    KW_CLASS(TMarksCallout, TCallout)
public:
    explicit TMarksCallout(TChartSeries* AOwner);

    int Length() const { return FLength; }
    void SetLength(int Value);
    // The length series types start from; Length is stored only when it differs.
    int DefaultLength() const { return FDefaultLength; }
    void SetDefaultLength(int Value) { FDefaultLength = Value; }
    bool IsLengthStored() const { return FLength != FDefaultLength; }

    // Moves a mark up by Length + Distance; its arrow starts Distance above the point.
    void ApplyArrowLength(TSeriesMarkPosition* APosition) const;
    void Assign(TPersistent* Source) override;

private:
    int FLength = 8;
    int FDefaultLength = 8;
};

// ---------------------------------------------------------------------------
// Line and point series.
enum TCustomSeriesStack { cssNone, cssOverlap, cssStack, cssStack100 };
KW_ENUM_INFO(TCustomSeriesStack, cssNone, cssOverlap, cssStack, cssStack100)

using TOnClickPointer = TClosure<TCustomSeries*, int, int, int>;
// The handler sets Style for the point (it starts as the pointer's own style).
using TOnGetPointerStyle = TClosure<TChartSeries*, int, TSeriesPointerStyle&>;

// ---------------------------------------------------------------------------
// Long lines. A 1-pixel solid line drawn in the copy mode through points that
// share a pixel column inks that column between their lowest and highest
// pixel, plus the segments into and out of it. So the first, lowest, highest
// and last point of each run of points in one column draw the same pixels as
// all of them, and millions of points cost a few segments per column.

// Long lines are drawn through the points each column needs; off, every
// segment is drawn (the two pictures are compared by the tests).
extern bool PlotLineColumnReduction;
// The bands of a 3D line that a later band of the same points paints over
// again are left out; false draws every band (for comparing the pictures).
extern bool PlotLineSkipRepeatedBands;
// The pixels a 3D line's bands wrote are kept and put back on the next
// drawing while nothing they were drawn from changed; false draws them
// every time (for comparing the pictures).
extern bool PlotLineKeepBands;

// The pen draws each pixel of a segment once, in one colour, whatever came
// before: solid, one pixel wide, copy mode (or hidden: nothing drawn).
bool PlotPenDrawsThinSolid(TChartPen* Pen);

// A polyline in 2D canvas coordinates that keeps, of each run of vertices in
// one pixel column, only those that add pixels: the first, the lowest, the
// highest and the last, and where the line ends in that column, also the last
// vertex off the end height (whether the end pixel is inked depends on it).
// The vertices kept go to the canvas as polylines, which draw each segment as
// a line to it would; the pen ends where the last line to would leave it.
class TColumnPolyline {
public:
    // Buffer holds the kept vertices not yet drawn; the caller keeps it from
    // one drawing to the next, so a drawing allocates nothing.
    TColumnPolyline(TCanvas3D* ACanvas, TPointArray& Buffer) : FCanvas(ACanvas), FPoints(Buffer) {
        FPoints.clear();
    }
    TColumnPolyline(const TColumnPolyline&) = delete;
    TColumnPolyline& operator=(const TColumnPolyline&) = delete;
    // Starts a new line at (X, Y) (nothing when the line already stands there).
    void MoveTo(int X, int Y);
    // A line from the last vertex (the first call is a MoveTo).
    void LineTo(int X, int Y);
    // Draws what the last column still holds; the line then ends.
    void Finish();

private:
    struct TVertex {
        long long K;   // order in the run
        int Y;
    };
    void Flush(bool LineEnds);
    void Add(int X, int Y);
    void Emit();

    TCanvas3D* FCanvas;
    TPointArray& FPoints;
    bool FStarted = false;
    int FX = 0;            // the run's column
    long long FCount = 0;  // vertices in the run (the first already drawn)
    TVertex FLow{0, 0}, FHigh{0, 0}, FLast{0, 0}, FOff{-1, 0};
};

// The lowest and highest value, and where they are, of each block of 32
// values of a list, of each 8 such blocks, and so on up: a column of a long
// line is answered from a few blocks instead of all its values. Values
// appended to the list are folded in at the next update; any other change
// of the list rebuilds it. It takes about a tenth of the values' memory.
class TValuePyramid {
public:
    // Brings the summary up to the list.
    void Update(const TChartValueList* List);
    // The indexes of a lowest and of a highest value of From .. To, or false
    // when a NaN lies there.
    bool Extremes(const double* Values, int From, int To, int& Low, int& High) const;
    size_t MemoryBytes() const;

private:
    struct TEntry {
        double Low, High;
        int LowAt, HighAt;   // -1: a NaN lies in the block
    };
    static void Fold(TEntry& E, const TEntry& Part);
    void TakeEntries(size_t Level, long long First, long long Last, TEntry& Acc) const;
    // Block Block of the values summarised again, and the entries above it.
    void RefreshBlock(const double* Values, size_t Block);

    std::vector<std::vector<TEntry>> FLevels;
    const TChartValueList* FList = nullptr;
    unsigned FChanges = 0;
    int FCount = 0;   // values summarised
    std::vector<int> FWritten;
};

// Visits the points of From .. To that a line through them needs under the
// column rule, given X sorted ascending and both axes linear: per run of
// points in one pixel column the first, the lowest and the highest (in the
// order that inks fewer pixels twice) and the last; every point, in
// ascending order, of the last column (the line ends there)
// and of a column holding a NaN. The summary of the Y values, when given,
// answers long columns. False (nothing visited) when the axes do not allow it.
bool PlotVisitColumnPoints(TChartAxis* Horiz, TChartAxis* Vert, const double* Xs, const double* Ys, int From, int To,
                           const TValuePyramid* YSummary, void (*Visit)(void* Context, int Index), void* Context);
// The same with any callable taking the index (no copy, no allocation).
template <class F>
bool PlotVisitColumnPoints(TChartAxis* Horiz, TChartAxis* Vert, const double* Xs, const double* Ys, int From, int To,
                           const TValuePyramid* YSummary, F& Visit) {
    return PlotVisitColumnPoints(Horiz, Vert, Xs, Ys, From, To, YSummary,
                                 [](void* c, int i) { (*static_cast<F*>(c))(i); }, &Visit);
}

class TCustomLineSeries : public TChartSeries {
    KW_CLASS(TCustomLineSeries, TChartSeries)
public:
    explicit TCustomLineSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
    // The series pen is the line's pen.
    TChartPen* LinePen() const { return Pen(); }
    TChartPen* GetLinePen() const { return Pen(); }
    void SetLinePen(TChartPen* Value) { SetPen(Value); }

protected:
    // The summary of the Y values that long lines with sorted X are drawn
    // from, brought up to date; none for a short series.
    const TValuePyramid* YSummary();
    // The vertices a long line keeps, from one drawing to the next.
    TPointArray ColumnBuffer;

private:
    std::unique_ptr<TValuePyramid> FYSummary;
};

class TCustomSeries : public TCustomLineSeries {
    KW_CLASS(TCustomSeries, TCustomLineSeries)
public:
    explicit TCustomSeries(TComponent* AOwner);
    ~TCustomSeries() override;

    // --- settings
    TChartBrush* AreaChartBrush() const { return FAreaBrush; }
    void SetAreaChartBrush(TChartBrush* Value) { FAreaBrush->Assign(Value); }
    TColor AreaColor() const { return FAreaColor; }
    void SetAreaColor(TColor Value) { SetColorProperty(FAreaColor, Value); }
    TChartPen* AreaLinesPen() const { return FAreaLinesPen; }
    void SetAreaLinesPen(TChartPen* Value) { FAreaLinesPen->Assign(Value); }
    bool ClickableLine() const { return FClickableLine; }
    void SetClickableLine(bool Value) { SetBooleanProperty(FClickableLine, Value); }
    // For series that start the switch otherwise: written whenever it
    // differs from the class default or from that start.
    void InitClickableLine(bool Value) {
        SetClickableLine(Value);
        FStartClickableLine = Value;
    }
    bool IsClickableLineStored() const { return !FClickableLine || FClickableLine != FStartClickableLine; }
    bool ColorEachLine() const { return FColorEachLine; }
    void SetColorEachLine(bool Value) { SetBooleanProperty(FColorEachLine, Value); }
    bool Dark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { SetBooleanProperty(FDark3D, Value); }
    bool DrawArea() const { return FDrawArea; }
    void SetDrawArea(bool Value) { SetBooleanProperty(FDrawArea, Value); }
    void InitDrawArea(bool Value) {
        SetDrawArea(Value);
        FStartDrawArea = Value;
    }
    bool IsDrawAreaStored() const { return FDrawArea || FDrawArea != FStartDrawArea; }
    bool DrawLine() const { return FDrawLine; }
    void SetDrawLine(bool Value) { SetBooleanProperty(FDrawLine, Value); }
    bool InvertedStairs() const { return FInvertedStairs; }
    void SetInvertedStairs(bool Value) { SetBooleanProperty(FInvertedStairs, Value); }
    int LineHeight() const { return FLineHeight; }
    void SetLineHeight(int Value) { SetIntegerProperty(FLineHeight, Value); }
    // The style of the series brush, which fills the 3D ribbon.
    TBrushStyle LineBrush() const { return Brush()->Style(); }
    void SetLineBrush(TBrushStyle Value) { Brush()->SetStyle(Value); }
    TChartHiddenPen* OutLine() const { return FOutLine; }
    void SetOutLine(TChartHiddenPen* Value) { FOutLine->Assign(Value); }
    TSeriesPointer* Pointer() const { return FPointer; }
    void SetPointer(TSeriesPointer* Value) { FPointer->Assign(Value); }
    TPlotShadow* Shadow() const { return FShadow; }
    void SetShadow(TPlotShadow* Value) { FShadow->Assign(Value); }
    TCustomSeriesStack Stacked() const { return FStacked; }
    virtual void SetStacked(TCustomSeriesStack Value);
    bool Stairs() const { return FStairs; }
    void SetStairs(bool Value) { SetBooleanProperty(FStairs, Value); }
    // The area gradient; a series drawing with another gradient gives that one.
    virtual TPlotGradient* GetGradient() const { return FGradient; }
    void SetGradient(TPlotGradient* Value) { FGradient->Assign(Value); }
    virtual TPlotTransparency GetTransparency() const { return FTransparency; }
    virtual void SetTransparency(TPlotTransparency Value);

    TOnClickPointer OnClickPointer;
    TOnGetPointerStyle OnGetPointerStyle;

    // --- drawing
    void DrawValue(int ValueIndex) override;
    void DrawAllValues() override;
    virtual void DrawPointer(int AX, int AY, TColor AColor, int ValueIndex);
    virtual void PreparePointer(int ValueIndex) {}
    virtual int GetOriginPos(int ValueIndex);
    TColor GetAreaBrushColor(TColor AColor) const;

    // --- stacking: the sum of the earlier series of the same class at a
    // point (all of them with SumAll), on the side of the point's sign.
    virtual double PointOrigin(int ValueIndex, bool SumAll);
    int CalcStackedPos(int ValueIndex, double Value);
    bool IsStacking() const { return FStacked == cssStack || FStacked == cssStack100; }
    int CalcXPos(int ValueIndex) override;
    int CalcYPos(int ValueIndex) override;
    double MaxXValue() override;
    double MinXValue() override;
    double MaxYValue() override;
    double MinYValue() override;
    void LinePrepareCanvas(TCanvas3D* ACanvas, TColor AColor);
    // The style of a point's pointer (the handler's, else the pointer's own).
    TSeriesPointerStyle PointerStyle(int ValueIndex);
    TColor GetValueColor(int Index) const override;

    // --- layout, order, mouse, legend
    void CalcHorizMargins(int& Left, int& Right) override;
    void CalcVerticalMargins(int& Top, int& Bottom) override;
    virtual int CalcMarkLength();
    void CalcZOrder() override;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    virtual bool ClickedPointer(int ValueIndex, int PX, int PY, int ClickX, int ClickY);
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    void DrawLegendShape(int ValueIndex, const TRect& Rect) override;

    AnsiString GetEditorClass() const override { return "TCustomSeriesEditor"; }
    void SetParentChart(TCustomAxisPanel* Value) override;
    void Assign(TPersistent* Source) override;

protected:
    TCanvas3D* Canvas3D() const;
    bool Is3D() const;
    // The colour the drawing gives the series (the shadow and outline passes
    // draw in their own colour without touching the series' colour).
    TColor DrawSeriesColor() const { return FPassColor != clPlotAuto ? FPassColor : GetSeriesColor(); }
    TChartPen* DrawLinePen() const { return FPassPen ? FPassPen : LinePen(); }

private:
    void SubChanged(TObject* Sender) { CanvasChanged(Sender); }
    void DrawSegment(int PX, int PY, int PrevOrigin, int QX, int QY, TColor AColor, int ValueIndex,
                     bool IsLastInPass, bool WithPointers);
    void DrawBand3D(const TPoint& P, const TPoint& Q, TColor AColor, bool IsLastInPass);
    void DrawEdgeEntry(int ValueIndex, int X, int Y, TColor AColor, bool IsLastInPass);
    void DrawAreaUnderSegment(const TPoint& P, int P0, const TPoint& Q, int Q0, TColor AColor, bool IsLastInPass);
    // The extent of the mandatory values with the stacking origins folded in.
    double StackedMax(double BaseMax);
    double StackedMin(double BaseMin);
    int InterpolatedEdgeY(int ValueIndex, int EdgeX);
    bool CanDrawColumns();
    void DrawColumns();
    bool CanDrawAreaColumns();
    bool DrawAreaColumns();
    bool CanSkipRepeatedBands();
    void DrawSkippingRepeatedBands();
    void PrepareBandCanvas(TColor AColor);
    void DrawBandsKept();

    TChartBrush* FAreaBrush;
    TColor FAreaColor = clPlotAuto;
    TChartPen* FAreaLinesPen;
    bool FClickableLine = true;
    bool FColorEachLine = true;
    bool FDark3D = true;
    bool FDrawArea = false;
    bool FStartClickableLine = true;
    bool FStartDrawArea = false;
    bool FDrawLine = false;
    bool FInvertedStairs = false;
    int FLineHeight = 0;
    TChartHiddenPen* FOutLine;
    TSeriesPointer* FPointer;
    TPlotShadow* FShadow;
    TCustomSeriesStack FStacked = cssNone;
    bool FStairs = false;
    TPlotTransparency FTransparency = 0;
    TPlotGradient* FGradient;
    // The pixel positions of a pass of pointers in one colour, kept with all
    // they were mapped from, to be stamped again while none of it changes.
    struct TKeptPointers;
    std::unique_ptr<TKeptPointers> FKeptPointers;
    TKeptPointers* KeptPointerPositions(TChartAxis* Horiz, TChartAxis* Vert, bool Forward);

    // Drawing state of one pass: what the last point left for the next
    // point's segment, and what the canvas holds. Kept bands save and put
    // back the whole of it.
    struct TPassState {
        int originPos = 0;
        int prevOriginPos = 0;
        int prevX = 0;
        int prevY = 0;
        int prevIndex = -1;
        TColor prevColor = clNone;
        double darkSlope = 1.0;
        // The canvas pen is the line pen in this colour (clNone: not known),
        // so a run of segments of one colour prepares the canvas once.
        TColor preparedLineColor = clNone;
        // A band prepared the canvas, and a point changed it after the last band did.
        bool bandPrepared = false, pointAfterBand = false;
    };
    TPassState FPass;
    TColor FPassColor = clPlotAuto;
    TChartPen* FPassPen = nullptr;
    TChartPen* FOutlinePassPen;
    bool FPointerHidden = false;
    // Bands of a 3D line: while listing, DrawSegment notes its band instead
    // of drawing it; FBandRepeated marks those a later band repeats.
    enum { bandsDraw, bandsList } FBandMode = bandsDraw;
    struct TBandKey {
        int px, py, qx, qy;
        TColor color;
        bool operator==(const TBandKey&) const = default;
    };
    std::vector<TBandKey> FBandKeys;
    std::vector<bool> FBandRepeated;
    // The hash table of the bands listed, kept between drawings as the lists are.
    std::vector<std::uint32_t> FBandTable;
    // The pixels the bands of the last pass wrote, kept with everything they
    // were drawn from, to be put back while none of it changes.
    struct TKeptBands;
    std::unique_ptr<TKeptBands> FKeptBands;
};

class TLineSeries : public TCustomSeries {
    KW_CLASS(TLineSeries, TCustomSeries)
public:
    explicit TLineSeries(TComponent* AOwner);
    void Assign(TPersistent* Source) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
};

class THorizLineSeries : public TLineSeries {
    KW_CLASS(THorizLineSeries, TLineSeries)
public:
    explicit THorizLineSeries(TComponent* AOwner);
    int CalcMarkLength() override;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    // Places a point's mark beside it instead of above it.
    void PlaceMark(int ValueIndex, TSeriesMarkPosition& APosition);
};

class TPointSeries : public TCustomSeries {
    KW_CLASS(TPointSeries, TCustomSeries)
public:
    explicit TPointSeries(TComponent* AOwner);
    void Assign(TPersistent* Source) override;
    AnsiString GetEditorClass() const override { return "TSeriesPointerEditor"; }
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void SetColorEachPoint(bool Value) override;
    TPlotTransparency GetTransparency() const override;
    void SetTransparency(TPlotTransparency Value) override;
    virtual bool CanDoExtra() const { return true; }
    void PrepareForGallery(bool IsEnabled) override;

private:
    void FixSettings();
};
