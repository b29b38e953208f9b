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
    // The drawing canvas; nullptr until a painting part installs one.
    TCanvas3D* Canvas3D() const { return FCanvas3D; }
    void SetCanvas3D(TCanvas3D* Value) { FCanvas3D = Value; }

    // Sets ChartRect and the sizes and centre derived from it.
    void RecalcWidthHeight(const TRect& R);

    void Invalidate() override;
    virtual void CanvasChanged(TObject* Sender) { Invalidate(); }
    virtual void InternalDraw(const TRect& UserRectangle) {}

    // The store-and-repaint setters of chart properties: each stores the
    // value and invalidates only when it differs (doubles compare exactly).
    void SetBooleanProperty(bool& Variable, bool Value);
    void SetIntegerProperty(int& Variable, int Value);
    void SetDoubleProperty(double& Variable, double Value);
    void SetColorProperty(TColor& Variable, TColor Value);
    void SetStringProperty(AnsiString& Variable, const AnsiString& Value);

private:
    bool FView3D = true;
    TView3DOptions* FView3DOptions = nullptr;
    TCanvas3D* FCanvas3D = nullptr;
};

class TCustomPlotPanelExtended : public TCustomPlotPanel {
    KW_CLASS(TCustomPlotPanelExtended, TCustomPlotPanel)
public:
    explicit TCustomPlotPanelExtended(TComponent* AOwner) : TCustomPlotPanel(AOwner) {}
};

// The brush, pen, visibility and repainted panel of every framed element.
class TChartBrush;
class TChartPen;
class TPlotCustomShapeBrushPen : public TPersistent {
    KW_CLASS(TPlotCustomShapeBrushPen, TPersistent)
public:
    TPlotCustomShapeBrushPen();
    ~TPlotCustomShapeBrushPen() override;
    TChartBrush* Brush() const { return FBrush; }
    void SetBrush(TChartBrush* Value);
    TCustomPlotPanel* Parent() const { return FParent; }
    virtual void SetParent(TCustomPlotPanel* Value) { FParent = Value; }
    TChartPen* Pen() const { return FPen; }
    void SetPen(TChartPen* Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void CanvasChanged(TObject* Sender);
    void Assign(TPersistent* Source) override;

private:
    TChartBrush* FBrush;
    TCustomPlotPanel* FParent = nullptr;
    TChartPen* FPen;
    bool FVisible = true;
};
