// PlotProcs: free routines of the chart panel unit that the whole engine and
// its editors share: date-time steps and rounding for date axes, the index
// sort, unique component names, delimited fields, hit tests of points against
// lines and shapes, segment crossing, the colour palettes, the translation
// hook and the editor's per-user option store.
// Some routines of the same family come from the platform: ReplaceChar and the
// stored <-> user number-format conversions StoredToLocalFormat and
// LocalToStoredFormat (SysUtils.h), DateTimeDefaultFormat (DateUtils.h).
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/gdi/Graphics.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/rtl/System.h"
#include "platform/rtl/WinTypes.h"
#include "chart/engine/PlotCanvas.h"

#include <functional>
#include <vector>

class TComponent;
class TControl;

// ---------------------------------------------------------------------------
// Date-time steps of date axes, shortest first.
enum TDateTimeStep {
    dtOneMicroSecond, dtOneMillisecond, dtOneSecond, dtFiveSeconds, dtTenSeconds, dtFifteenSeconds,
    dtThirtySeconds, dtOneMinute, dtFiveMinutes, dtTenMinutes, dtFifteenMinutes, dtThirtyMinutes,
    dtOneHour, dtTwoHours, dtSixHours, dtTwelveHours, dtOneDay, dtTwoDays, dtThreeDays, dtOneWeek,
    dtHalfMonth, dtOneMonth, dtTwoMonths, dtThreeMonths, dtFourMonths, dtSixMonths, dtOneYear, dtNone
};

// Step lengths in days (dtNone has none and reads 0).
extern const double DateTimeStep[dtNone + 1];

// Separator of PlotNumFields / PlotExtractField, ";" at start-up.
extern AnsiString PlotFieldsSeparator;

// Cursor identifier of the chart's hand cursor.
constexpr int crPlotHand = 2020;

// Unit start-up: registers the hand cursor ("PLOT_CURSOR_HAND") with the
// screen under crPlotHand; shut-down removes it.
void PlotProcsInitialization();
void PlotProcsFinalization();

// ---------------------------------------------------------------------------
// Text and numbers.
AnsiString PlotStr(int value);

// 0 for an empty text, else 1 + the number of separators.
int PlotNumFields(const AnsiString& text);
int PlotNumFields(const AnsiString& text, const AnsiString& separator);
// Field Index (from 1); the last field when the text has fewer; empty for an
// empty text or Index < 1.
AnsiString PlotExtractField(const AnsiString& text, int index);
AnsiString PlotExtractField(const AnsiString& text, int index, const AnsiString& separator);

// Prefix + the smallest number from 1 that names no component of the owner;
// Prefix + "1" without an owner.
AnsiString PlotGetUniqueName(TComponent* owner, const AnsiString& prefix);

// ---------------------------------------------------------------------------
// Dates.
int DaysInMonth(int year, int month);
// The step whose length is Step within a microsecond, dtNone when none is.
TDateTimeStep FindDateTimeStep(double step);
// The length of the step after the longest one not above Step.
double NextDateTimeStep(double step);
// Date without time of day, moved to the start of the step's period; dates
// up to 1900-01-01 are returned unchanged.
TDateTime PlotRoundDate(TDateTime date, TDateTimeStep step);
// Value moved by Amount, or for calendar steps of date-time values by whole
// months and years (the result then has no time of day).
double PlotDateTimeIncrement(bool isDateTime, bool increment, double value, double amount,
                             TDateTimeStep step);

// ---------------------------------------------------------------------------
// Hit tests in integer pixels.
bool PointInLineTolerance(const TPoint& p, int x0, int y0, int x1, int y1, int tolerance);
bool PointInLine(const TPoint& p, int x0, int y0, int x1, int y1, int tolerance = 0);
bool PointInLine(const TPoint& p, const TPoint& p0, const TPoint& p1, int tolerance = 0);
// Even-odd rule; false for no points.
bool PointInPolygon(const TPoint& p, const TPoint* points, int count);
bool PointInPolygon(const TPoint& p, const std::vector<TPoint>& points);
// Apex at the top middle: (X0, Y1), ((X0 + X1) div 2, Y0), (X1, Y1).
bool PointInTriangle(const TPoint& p, int x0, int x1, int y0, int y1);
// Apex at the left middle: (X1, Y0), (X0, (Y0 + Y1) div 2), (X1, Y1).
bool PointInHorizTriangle(const TPoint& p, int y0, int y1, int x0, int x1);
// False for an ellipse without width or height.
bool PointInEllipse(const TPoint& p, int left, int top, int right, int bottom);
bool PointInEllipse(const TPoint& p, const TRect& rect);

// True when the two segments cross strictly; X, Y always get the crossing of
// the two lines ((X2, Y2) for parallel lines).
bool CrossingLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   double& x, double& y);

// ---------------------------------------------------------------------------
// Sorting by index: Compare(a, b) negative, zero or positive; Swap(a, b)
// exchanges two items. Recursion depth stays logarithmic.
using TPlotCompareProc = std::function<int(int, int)>;
using TPlotSwapProc = std::function<void(int, int)>;
void PlotSort(int startIndex, int endIndex, const TPlotCompareProc& compare, const TPlotSwapProc& swap);

// ---------------------------------------------------------------------------
// Controls, resources and translation.
class TBitmap;
class TCanvas;
class TObject;

void EnableControls(bool enable, const std::vector<TControl*>& controls);
// The system's check box (or radio button), 13 x 13 pixels at (X, Y); the
// back colour is not used.
void PlotDrawCheckBox(int x, int y, TCanvas* canvas, bool checked, TColor backColor, bool checkBox = true);
// Loads the first of the two named bitmap resources that exists; nothing
// when neither does.
void PlotLoadBitmap(TBitmap* bitmap, const AnsiString& name1, const AnsiString& name2);
// The bitmap named after the object's class, or after its parent class.
void PlotGetBitmapEditor(TObject* object, TBitmap* bitmap);

using TPlotTranslateHook = std::function<void(TControl* control, const std::vector<TControl*>& exclude)>;
extern TPlotTranslateHook PlotTranslateHook;
void PlotTranslateControl(TControl* control);
void PlotTranslateControl(TControl* control, const std::vector<TControl*>& exclude);

// ---------------------------------------------------------------------------
// The editor's remembered options, per user under a key ending in "Editor".
extern const char* const PlotEditorKey;
bool PlotReadBoolOption(const AnsiString& name, bool defaultValue);
int PlotReadIntegerOption(const AnsiString& name, int defaultValue);
void PlotSaveBoolOption(const AnsiString& name, bool value);
void PlotSaveIntegerOption(const AnsiString& name, int value);

// ---------------------------------------------------------------------------
// Colour palettes. New series take their colours from the default palette
// unless their chart has its own.
using TColorArray = std::vector<TColor>;
extern TColorArray ColorPalette;

TColor GetDefaultColor(int index);
void SetDefaultColorPalette();
// A palette of fewer than two colours installs the default palette.
void SetDefaultColorPalette(const TColorArray& palette);

// The named palettes a chart can take by index (ColorPalettes lists their
// names; index 0 is the default palette).
extern const TColorArray ExcelPalette;
extern const TColorArray VictorianPalette;
extern const TColorArray PastelsPalette;
extern const TColorArray SolidPalette;
extern const TColorArray ClassicPalette;
extern const TColorArray WebPalette;
extern const TColorArray ModernPalette;
extern const TColorArray RainbowPalette;
extern const TColorArray WindowsXPPalette;

constexpr int PlotPaletteCount = 10;

// The palette names by index, created at start-up. Giving a chart one of
// them belongs to the chart, which keeps the index it was given.
class TCustomAxisPanel;
class TColorPalettes : public TStringList {
    KW_CLASS(TColorPalettes, TStringList)
public:
    TColorPalettes();
    // Gives the chart the palette of Index (1..9; any other index, 0 too,
    // clears the chart's own palette) and keeps Index as its
    // ColorPaletteIndex. Defined with the chart unit.
    static void ApplyPalette(TCustomAxisPanel* Chart, int Index);
    // The chart's own palette becomes a copy of Palette (none when empty);
    // series with automatic colours take new ones.
    static void ApplyPalette(TCustomAxisPanel* Chart, const TColorArray& Palette);
};
extern TColorPalettes* ColorPalettes;

// The colours of palette Index 1..9; empty for any other index (the default
// palette applies).
const TColorArray& PlotPaletteColors(int index);

// ---------------------------------------------------------------------------
// The chart panel: the windowed control every chart draws on. This is the
// part the axis panel and its series rely on (chart rectangle, 3D sizes and
// view, the repaint switch and the store-and-repaint setters); painting,
// margins, printing and listeners build on it.
class TView3DOptions;
class TCanvas3D;

enum TPlotUnits { muPercent, muPixels };
KW_ENUM_INFO(TPlotUnits, muPercent, muPixels)

// A panel that never paints its name as a caption.
class TCustomPanelNoCaption : public TCustomPanel {
    KW_CLASS(TCustomPanelNoCaption, TCustomPanel)
public:
    explicit TCustomPanelNoCaption(TComponent* AOwner);
};

class TCustomPlotPanel : public TCustomPanelNoCaption {
    KW_CLASS(TCustomPlotPanel, TCustomPanelNoCaption)
public:
    explicit TCustomPlotPanel(TComponent* AOwner);
    ~TCustomPlotPanel() override;

    // While false, Invalidate does nothing.
    bool AutoRepaint = true;
    bool ApplyZOrder = true;
    bool CancelMouse = false;
    TRect ChartBounds;
    TRect ChartRect;
    int ChartWidth = 0;
    int ChartHeight = 0;
    int ChartXCenter = 0;
    int ChartYCenter = 0;
    int Width3D = 0;
    int Height3D = 0;

    bool View3D() const { return FView3D; }
    void SetView3D(bool Value) { SetBooleanProperty(FView3D, Value); }
    TView3DOptions* View3DOptions() const { return FView3DOptions; }
    // The canvas of all chart drawing, owned by the panel.
    TCanvas3D* Canvas3D() const { return FCanvas3D; }
    // Installs a new canvas (bound to the window canvas, taking the old one's
    // settings); nullptr is ignored.
    void SetInternalCanvas(TCanvas3D* NewCanvas);

    // Sets ChartRect and the sizes and centre derived from it.
    void RecalcWidthHeight(const TRect& R);

    void Invalidate() override;
    virtual void CanvasChanged(TObject* Sender) { Invalidate(); }
    // The colour behind the chart (the chart answers with its back wall's).
    virtual TColor GetBackColor() { return Color(); }
    // The canvas takes the brush in Color; a patterned brush in the colour
    // of the background shows in black (white over black) instead.
    void SetBrushCanvas(TColor AColor, TChartBrush* ABrush, TColor ABackColor);
    virtual void InternalDraw(const TRect& UserRectangle) {}
    // The canvas may clip the drawing (a canvas with full rotation cannot).
    bool CanClip();

    // The store-and-repaint setters of chart properties: each stores the
    // value and invalidates only when it differs (doubles compare exactly).
    void SetBooleanProperty(bool& Variable, bool Value);
    void SetIntegerProperty(int& Variable, int Value);
    void SetDoubleProperty(double& Variable, double Value);
    void SetColorProperty(TColor& Variable, TColor Value);
    void SetStringProperty(AnsiString& Variable, const AnsiString& Value);

    // The canvas the 3D canvas returns to after drawing: the window canvas
    // once the panel sits in a window; before that a small bitmap's, so that
    // texts can be measured on a panel without a window.
    TCanvas* DefaultCanvas();

private:
    bool FView3D = true;
    TView3DOptions* FView3DOptions = nullptr;
    TCanvas3D* FCanvas3D = nullptr;
    TBitmap* FMeasureBitmap = nullptr;
};

class TCustomPlotPanelExtended : public TCustomPlotPanel {
    KW_CLASS(TCustomPlotPanelExtended, TCustomPlotPanel)
public:
    explicit TCustomPlotPanelExtended(TComponent* AOwner) : TCustomPlotPanel(AOwner) {}
    // Paints the panel's background at the start of a drawing.
    virtual void PanelPaint(const TRect& UserRect) {}
    TNotifyEvent OnAfterDraw;
};

// A bevel of Width lines inside Rect, which shrinks by it: a 3D frame when
// RoundSize < 1, else a rounded outline of that corner size.
void DrawBevel(TPlotCanvas* Canvas, TBevelCut Bevel, TRect& R, int Width, int RoundSize);

// ---------------------------------------------------------------------------
// Framed shapes: every boxed element of a chart (titles, legend, walls, axis
// titles and labels, marks) is one of these.
enum TChartObjectShapeStyle { fosRectangle, fosRoundRectangle };
KW_ENUM_INFO(TChartObjectShapeStyle, fosRectangle, fosRoundRectangle)
enum TTextFormat { ttfNormal, ttfHtml };
KW_ENUM_INFO(TTextFormat, ttfNormal, ttfHtml)
using TBevelWidth = int;

// The four corners of Rect turned by Angle degrees about its centre:
// left-top, right-top, right-bottom, left-bottom.
void RectToFourPoints(const TRect& Rect, double Angle, TFourPoints& Points);

class TPlotCustomShapeBrushPen : public TPersistent {
    KW_CLASS(TPlotCustomShapeBrushPen, TPersistent)
public:
    TPlotCustomShapeBrushPen();
    ~TPlotCustomShapeBrushPen() override;

    // Created on first read from GetBrushClass, so subclasses get their own
    // brush defaults.
    TChartBrush* Brush();
    void SetBrush(TChartBrush* Value) { Brush()->Assign(Value); }
    TChartPen* Pen() const { return FPen; }
    void SetPen(TChartPen* Value) { FPen->Assign(Value); }
    TCustomPlotPanel* Parent() const { return FParent; }
    virtual void SetParent(TCustomPlotPanel* Value) { FParent = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    void Assign(TPersistent* Source) override;
    // Repaints the parent panel.
    void CanvasChanged(TObject* Sender);

protected:
    virtual TClass GetBrushClass() const { return TChartBrush::StaticClass(); }
    bool FVisible = true;

private:
    TChartBrush* FBrush = nullptr;
    TCustomPlotPanel* FParent = nullptr;
    TChartPen* FPen = nullptr;
};

class TPlotCustomShape : public TPlotCustomShapeBrushPen {
    KW_CLASS(TPlotCustomShape, TPlotCustomShapeBrushPen)
public:
    explicit TPlotCustomShape(TCustomPlotPanel* AOwner = nullptr);
    ~TPlotCustomShape() override;

    TBevelCut Bevel() const { return FBevel; }
    void SetBevel(TBevelCut Value);
    TBevelWidth BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(TBevelWidth Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TPlotFont* Font() const { return FFont; }
    void SetFont(TPlotFont* Value) { FFont->Assign(Value); }
    // nullptr after SetShadow(nullptr).
    TPlotShadow* Shadow() const { return FShadow; }
    void SetShadow(TPlotShadow* Value);
    TColor GetShadowColor() const { return FShadow ? FShadow->Color() : clBlack; }
    void SetShadowColor(TColor Value);
    int GetShadowSize() const { return FShadow ? FShadow->Size() : 0; }
    void SetShadowSize(int Value);
    TChartObjectShapeStyle ShapeStyle() const { return FShapeStyle; }
    void SetShapeStyle(TChartObjectShapeStyle Value);
    TTextFormat TextFormat() const { return FTextFormat; }
    void SetTextFormat(TTextFormat Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool DefaultTransparent = false;
    bool IsTransparentStored() const { return FTransparent != DefaultTransparent; }
    // Created on first read from GetGradientClass.
    TPlotGradient* Gradient();
    void SetGradient(TPlotGradient* Value);
    bool HasGradient() const { return FGradient != nullptr; }
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value);

    // Where Draw puts the box; the owner sets it before drawing.
    TRect ShapeBounds;
    int Width() const { return ShapeBounds.Right - ShapeBounds.Left + 1; }
    void SetWidth(int Value) { ShapeBounds.Right = ShapeBounds.Left + Value - 1; }
    int Height() const { return ShapeBounds.Bottom - ShapeBounds.Top + 1; }
    void SetHeight(int Value) { ShapeBounds.Bottom = ShapeBounds.Top + Value - 1; }

    // The box at ShapeBounds, flat at the front.
    void Draw() { DrawRectRotated(ShapeBounds, 0, 0); }
    // The box (shadow, fill, frame, bevel) at Rect turned by Angle degrees
    // about its centre, at depth Z, on the parent panel's canvas.
    void DrawRectRotated(const TRect& Rect, int Angle = 0, int Z = 0);
    // Invalidates the parent panel, when there is one.
    void Repaint();

    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

protected:
    virtual TClass GetGradientClass() const { return TPlotGradient::StaticClass(); }
    // Black, 3 pixels. Called by the constructor; subclasses with other
    // shadow defaults call their own again from theirs.
    virtual void InitShadow();

private:
    void DrawOutline(TCanvas3D* Canvas, const TRect& Rect, const TFourPoints* Points, int Z);
    void ReadShadowColor(TReader* Reader);
    void ReadShadowSize(TReader* Reader);
    TBevelCut FBevel = bvNone;
    TBevelWidth FBevelWidth = 2;
    TColor FColor = clWhite;
    TPlotFont* FFont = nullptr;
    TPlotShadow* FShadow = nullptr;
    TChartObjectShapeStyle FShapeStyle = fosRectangle;
    TTextFormat FTextFormat = ttfNormal;
    bool FTransparent = false;
    TPlotGradient* FGradient = nullptr;
    TPlotTransparency FTransparency = 0;
};

// The published framed shape.
class TPlotShape : public TPlotCustomShape {
    KW_CLASS(TPlotShape, TPlotCustomShape)
public:
    using TPlotCustomShape::TPlotCustomShape;
};
