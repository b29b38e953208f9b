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
#include "platform/services/Printers.h"

#include <functional>
#include <memory>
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
// the two lines: for parallel lines X3 and the first line's Y there, for two
// vertical lines (X2, Y2).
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
class TChartAxis;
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

class TCustomPlotPanel;
class TMetafile;
class TPicture;
class TStream;

// ---------------------------------------------------------------------------
// Events to listeners: components outside a chart follow it through these.
class TPlotEvent : public TObject {
    KW_CLASS(TPlotEvent, TObject)
public:
    TPlotEvent() = default;
    TCustomPlotPanel* Sender = nullptr;
};

enum TPlotMouseEventKind { meDown, meUp, meMove };

class TPlotMouseEvent : public TPlotEvent {
    KW_CLASS(TPlotMouseEvent, TPlotEvent)
public:
    TPlotMouseEvent() = default;
    TPlotMouseEventKind Event = meDown;
    TMouseButton Button = mbLeft;
    TShiftState Shift;
    int X = 0;
    int Y = 0;
};

// Sent when the panel's View3D changes.
class TPlotView3DEvent : public TPlotEvent {
    KW_CLASS(TPlotView3DEvent, TPlotEvent)
public:
    TPlotView3DEvent() = default;
};

// Reference-counted: the list holds one reference of each listener.
class IPlotEventListener {
public:
    virtual ~IPlotEventListener() = default;
    virtual void PlotEvent(TPlotEvent* Event) = 0;
};
using IPlotEventListenerRef = std::shared_ptr<IPlotEventListener>;

class TPlotEventListeners {
public:
    // The index the listener has, appending it when it is new.
    int Add(const IPlotEventListenerRef& Listener);
    IPlotEventListenerRef Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    // The index the listener had, or -1 when it was not in the list.
    int Remove(const IPlotEventListenerRef& Listener);
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::vector<IPlotEventListenerRef> FItems;
};

// The base of the objects that turn chart data into text.
class TPlotExportData : public TObject {
    KW_CLASS(TPlotExportData, TObject)
public:
    TPlotExportData() = default;
    virtual AnsiString AsString() { return AnsiString(); }
    virtual void CopyToClipboard();
    virtual void SaveToFile(const AnsiString& FileName);
    virtual void SaveToStream(TStream* Stream);
};

// ---------------------------------------------------------------------------
// Zoom and scroll settings.
enum TPanningMode { pmNone, pmHorizontal, pmVertical, pmBoth };
KW_ENUM_INFO(TPanningMode, pmNone, pmHorizontal, pmVertical, pmBoth)
enum TPlotZoomDirection { tzdHorizontal, tzdVertical, tzdBoth };
KW_ENUM_INFO(TPlotZoomDirection, tzdHorizontal, tzdVertical, tzdBoth)

// The state of one mouse drag.
class TZoomPanning : public TPersistent {
    KW_CLASS(TZoomPanning, TPersistent)
public:
    TZoomPanning() = default;
    bool Active = false;
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    void Activate(int X, int Y);
    // Puts the corners in order.
    void Check();
};

class TPlotZoomPen : public TChartPen {
    KW_CLASS(TPlotZoomPen, TChartPen)
public:
    explicit TPlotZoomPen(TNotifyEvent onChange = nullptr);
};

class TPlotZoomBrush : public TChartBrush {
    KW_CLASS(TPlotZoomBrush, TChartBrush)
public:
    explicit TPlotZoomBrush(TNotifyEvent onChange = nullptr);
};

class TPlotZoom : public TZoomPanning {
    KW_CLASS(TPlotZoom, TZoomPanning)
public:
    TPlotZoom() = default;
    ~TPlotZoom() override;
    bool Allow = true;
    bool Animated = false;
    int AnimatedSteps = 8;
    TPlotZoomDirection Direction = tzdBoth;
    TShiftState KeyShift;
    int MinimumPixels = 16;
    TMouseButton MouseButton = mbLeft;
    bool UpLeftZooms = false;
    // Created on first read.
    TPlotZoomBrush* Brush();
    void SetBrush(TPlotZoomBrush* Value);
    bool HasBrush() const { return FBrush != nullptr; }
    TPlotZoomPen* Pen();
    void SetPen(TPlotZoomPen* Value);
    bool HasPen() const { return FPen != nullptr; }
    void Assign(TPersistent* Source) override;

    // Published accessors.
    bool GetAllow() const { return Allow; }
    void SetAllow(bool Value) { Allow = Value; }
    bool GetAnimated() const { return Animated; }
    void SetAnimated(bool Value) { Animated = Value; }
    int GetAnimatedSteps() const { return AnimatedSteps; }
    void SetAnimatedSteps(int Value) { AnimatedSteps = Value; }
    TPlotZoomDirection GetDirection() const { return Direction; }
    void SetDirection(TPlotZoomDirection Value) { Direction = Value; }
    int GetMinimumPixels() const { return MinimumPixels; }
    void SetMinimumPixels(int Value) { MinimumPixels = Value; }
    TMouseButton GetMouseButton() const { return MouseButton; }
    void SetMouseButton(TMouseButton Value) { MouseButton = Value; }
    bool GetUpLeftZooms() const { return UpLeftZooms; }
    void SetUpLeftZooms(bool Value) { UpLeftZooms = Value; }

private:
    TPlotZoomBrush* FBrush = nullptr;
    TPlotZoomPen* FPen = nullptr;
};

// Each animated zoom step moves the bounds this part of the remaining way.
extern double AnimatedZoomFactor;
// Keys that must be held to start a scroll drag.
extern TShiftState PlotScrollKeyShift;
extern bool PlotUseMouseWheel;

// ---------------------------------------------------------------------------
// Unit switches of the panel.
extern bool PlotClipWhenPrinting;
extern bool PlotClipWhenMetafiling;
// The window's erase-background message is passed on (else only answered).
extern bool PlotEraseBack;
// The panel colour and bevels are painted also when printing.
extern bool PrintPlotPanel;

// Sender axis, the proposed minimum and maximum, and whether to scroll.
using TChartAllowScrollEvent = TClosure<TChartAxis*, double&, double&, bool&>;
using TPlotPrintEvent = TClosure<TCustomPlotPanel*, TCanvas*, TRect&>;

// Horizontal by vertical size of the canvas's device in millimetres; 0 when
// the device has no height.
double ScreenRatio(TCanvas* Canvas);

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
    TCursor SavedCursor = crDefault;
    // Page margins of Print in percent: left, top, right, bottom.
    TRect PrintMargins{15, 15, 15, 15};
    bool PrintProportional = true;
    // Percent the logical page shrinks (positive) or grows (negative) when
    // printing or metafiling.
    int PrintResolution = 0;
    // True while the panel draws onto a printer.
    bool Printing = false;
    TPlotPrintEvent OnBeforePrint;
    bool GetPrintProportional() const { return PrintProportional; }
    void SetPrintProportional(bool Value) { PrintProportional = Value; }
    int GetPrintResolution() const { return PrintResolution; }
    void SetPrintResolution(int Value) { PrintResolution = Value; }

    bool View3D() const { return FView3D; }
    void SetView3D(bool Value);
    TView3DOptions* View3DOptions() const { return FView3DOptions; }
    void SetView3DOptions(TView3DOptions* Value);
    // The canvas of all chart drawing, owned by the panel.
    TCanvas3D* Canvas3D() const { return FCanvas3D; }
    // Installs a new canvas (bound to the window canvas, taking the old one's
    // settings); nullptr is ignored.
    void SetInternalCanvas(TCanvas3D* NewCanvas);
    TChartHiddenPen* Border() const { return FBorder; }
    void SetBorder(TChartHiddenPen* Value);
    int BorderRound() const { return FBorderRound; }
    void SetBorderRound(int Value);
    TPlotShadow* Shadow() const { return FShadow; }
    void SetShadow(TPlotShadow* Value);
    // Index 0 left, 1 top, 2 right, 3 bottom.
    int GetMargin(int Index) const { return FMargins[Index & 3]; }
    void SetMargin(int Index, int Value) { SetIntegerProperty(FMargins[Index & 3], Value); }
    int MarginLeft() const { return FMargins[0]; }
    void SetMarginLeft(int Value) { SetMargin(0, Value); }
    int MarginTop() const { return FMargins[1]; }
    void SetMarginTop(int Value) { SetMargin(1, Value); }
    int MarginRight() const { return FMargins[2]; }
    void SetMarginRight(int Value) { SetMargin(2, Value); }
    int MarginBottom() const { return FMargins[3]; }
    void SetMarginBottom(int Value) { SetMargin(3, Value); }
    TPlotUnits MarginUnits() const { return FMarginUnits; }
    void SetMarginUnits(TPlotUnits Value);
    bool GetMonochrome() const;
    void SetMonochrome(bool Value);
    bool GetBufferedDisplay() const;
    void SetBufferedDisplay(bool Value);
    TBorderStyle GetBorderStyle() const;
    bool NeverStored() const { return false; }
    void SetTheBorderStyle(TBorderStyle Value);
    TZoomPanning* Panning() const { return FPanning; }
    TPlotEventListeners* Listeners() const { return FListeners; }
    void RemoveListener(const IPlotEventListenerRef& Listener);

    // Sets ChartRect to R and corrects it (ReCalcWidthHeight).
    void RecalcWidthHeight(const TRect& R);
    // Keeps ChartRect inside ChartBounds' top-left and never empty, then sets
    // ChartWidth, ChartHeight and the centre from it.
    void ReCalcWidthHeight();

    void Invalidate() override;
    virtual TColor GetBackColor() { return Color(); }
    // Draws the whole panel into UserRectangle of the 3D canvas; the axis
    // panel draws the chart here.
    virtual void InternalDraw(const TRect& UserRectangle) {}
    virtual void CanvasChanged(TObject* Sender) { Invalidate(); }
    // The one drawing entry: the panel drawn into Rect of Canvas.
    virtual void Draw(TCanvas* UserCanvas, const TRect& UserRect);
    void Draw();
    virtual TRect GetRectangle();
    // Frame and bevels inside Rect, which shrinks past them.
    virtual void DrawPanelBevels(TRect& Rect);
    TPoint GetCursorPos();
    void SetBrushCanvas(TColor AColor, TChartBrush* ABrush, TColor ABackColor);
    bool IsScreenHighColor();
    bool CanClip();

    // The store-and-repaint setters of chart properties: each stores the
    // value and invalidates only when it differs (doubles compare exactly).
    void SetBooleanProperty(bool& Variable, bool Value);
    void SetIntegerProperty(int& Variable, int Value);
    void SetDoubleProperty(double& Variable, double Value);
    void SetColorProperty(TColor& Variable, TColor Value);
    void SetStringProperty(AnsiString& Variable, const AnsiString& Value);

    // --- events to listeners
    // Sets the sender and hands the event to every listener; the caller
    // frees it. A mouse event stops at a listener that sets CancelMouse.
    TPlotEvent* BroadcastPlotEvent(TPlotEvent* Event);
    void BroadcastMouseEvent(TPlotMouseEventKind Kind, TMouseButton Button, TShiftState Shift, int X, int Y);

    // --- pictures and printing
    void NonBufferDraw(TCanvas* ACanvas, const TRect& R);
    void DrawToMetaCanvas(TCanvas* ACanvas, const TRect& Rect);
    // Owned by the caller.
    TBitmap* PlotCreateBitmap(TColor ABackColor, const TRect& Rect, TPixelFormat APixelFormat);
    TBitmap* PlotCreateBitmap();
    TMetafile* PlotCreateMetafile(bool Enhanced, const TRect& R);
    void SaveToBitmapFile(const AnsiString& FileName);
    void SaveToBitmapFile(const AnsiString& FileName, const TRect& R);
    void SaveToMetafile(const AnsiString& FileName);
    void SaveToMetafileEnh(const AnsiString& FileName);
    void SaveToMetafileRect(bool Enhanced, const AnsiString& FileName, const TRect& R);
    void CopyToClipboardBitmap();
    void CopyToClipboardBitmap(const TRect& R);
    void CopyToClipboardMetafile(bool Enhanced);
    void CopyToClipboardMetafile(bool Enhanced, const TRect& R);
    void Print();
    void PrintPortrait();
    void PrintLandscape();
    void PrintOrientation(TPrinterOrientation Orientation);
    void PrintRect(const TRect& R);
    void PrintPartial(const TRect& PrinterRect);
    void PrintPartialCanvas(TCanvas* PrintCanvas, const TRect& PrinterRect);
    TRect ChartPrintRect();
    TRect CalcProportionalMargins();
    // R (device pixels) in the panel's logical space; LW, LH the logical
    // extent and RW, RH the device extent.
    void CalcMetaBounds(TRect& R, const TRect& AChartRect, int& WinWidth, int& WinHeight, int& ViewWidth,
                        int& ViewHeight);

    void Assign(TPersistent* Source) override;
    void AssignTo(TPersistent* Dest) override;
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void WndProc(TMessage& Message) override;

    // The canvas the 3D canvas returns to after drawing: the window canvas
    // once the panel sits in a window; before that a small bitmap's, so that
    // texts can be measured on a panel without a window.
    TCanvas* DefaultCanvas();

protected:
    void CreateParams(TCreateParams& Params) override;
    // The window's shape: a rounded rectangle while BorderRound > 0.
    void SetControlRounded();
    bool IsDesigning() const { return ComponentState().Contains(csDesigning); }
    bool FDestroyingPanel = false;

private:
    void ReadBorderStyle(TReader* Reader);
    bool FView3D = true;
    TView3DOptions* FView3DOptions = nullptr;
    TCanvas3D* FCanvas3D = nullptr;
    TBitmap* FMeasureBitmap = nullptr;
    TChartHiddenPen* FBorder = nullptr;
    int FBorderRound = 0;
    TPlotShadow* FShadow = nullptr;
    int FMargins[4] = {3, 4, 3, 4};
    TPlotUnits FMarginUnits = muPercent;
    TZoomPanning* FPanning = nullptr;
    TPlotEventListeners* FListeners = nullptr;
    bool FRounding = false;
};

// Holds a panel's AutoRepaint off for a change made while it draws, and gives
// the old value back at the end of the scope.
class TNoRepaint {
public:
    explicit TNoRepaint(TCustomPlotPanel* Panel) : FPanel(Panel), FOld(Panel && Panel->AutoRepaint) {
        if (FPanel) FPanel->AutoRepaint = false;
    }
    ~TNoRepaint() {
        if (FPanel) FPanel->AutoRepaint = FOld;
    }
    TNoRepaint(const TNoRepaint&) = delete;
    TNoRepaint& operator=(const TNoRepaint&) = delete;

private:
    TCustomPlotPanel* FPanel;
    bool FOld;
};

// The panel's back image and where it goes.
enum TPlotBackImageMode { pbmStretch, pbmTile, pbmCenter, pbmCustom };
KW_ENUM_INFO(TPlotBackImageMode, pbmStretch, pbmTile, pbmCenter, pbmCustom)

class TBackImage : public TPicture {
    KW_CLASS(TBackImage, TPicture)
public:
    TBackImage() = default;
    void Assign(TPersistent* Source) override;
    bool Inside() const { return FInside; }
    void SetInside(bool Value);
    int Left() const { return FLeft; }
    void SetLeft(int Value);
    int Top() const { return FTop; }
    void SetTop(int Value);
    TPlotBackImageMode Mode() const { return FMode; }
    void SetMode(TPlotBackImageMode Value);

private:
    template <class V>
    void Change(V& field, V value);
    bool FInside = false;
    int FLeft = 0;
    int FTop = 0;
    TPlotBackImageMode FMode = pbmStretch;
};

class TCustomPlotPanelExtended : public TCustomPlotPanel {
    KW_CLASS(TCustomPlotPanelExtended, TCustomPlotPanel)
public:
    explicit TCustomPlotPanelExtended(TComponent* AOwner);
    ~TCustomPlotPanelExtended() override;

    TPanningMode AllowPanning = pmBoth;
    TPanningMode GetAllowPanning() const { return AllowPanning; }
    void SetAllowPanning(TPanningMode Value) { AllowPanning = Value; }
    bool Zoomed = false;
    TPlotZoom* Zoom() const { return FZoom; }
    void SetZoom(TPlotZoom* Value) { FZoom->Assign(Value); }
    // Created on first read.
    TPlotGradient* Gradient();
    void SetGradient(TPlotGradient* Value);
    bool HasGradient() const { return FGradient != nullptr; }
    TBackImage* BackImage();
    void SetBackImage(TBackImage* Value);
    bool HasBackImage() const;
    bool GetBackImageInside();
    void SetBackImageInside(bool Value);
    TPlotBackImageMode GetBackImageMode();
    void SetBackImageMode(TPlotBackImageMode Value);
    bool GetBackImageTransp();
    void SetBackImageTransp(bool Value);

    TNotifyEvent OnAfterDraw;
    TNotifyEvent OnScroll;
    TNotifyEvent OnUndoZoom;
    TNotifyEvent OnZoom;
    // Asked before a scroll drag shifts an axis: the new bounds may be
    // changed, or the shift forbidden.
    TChartAllowScrollEvent OnAllowScroll;

    // The background of the whole panel: shadow, fill, back image, frame.
    virtual void PanelPaint(const TRect& UserRect);
    virtual void FillPanelRect(const TRect& Rect);
    // The back image into Rect, at depth Z (0: the flat panel).
    void DrawBitmap(const TRect& Rect, int Z);
    virtual void UndoZoom();

    // --- zoom and scroll (the chart's axes; nothing on a panel without them)
    TMouseButton ScrollMouseButton = mbRight;
    TMouseButton GetScrollMouseButton() const { return ScrollMouseButton; }
    void SetScrollMouseButton(TMouseButton Value) { ScrollMouseButton = Value; }
    void ZoomRect(const TRect& Rect);
    void ZoomPercent(double PercentZoom);
    void DoZoom(double topi, double topf, double boti, double botf, double lefi, double leff, double rigi,
                double rigf);
    virtual void CalcZoomPoints();
    void DrawZoomRectangle();
    void ScrollVerticalAxes(bool Up);
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    // Saved axis scales: whether any are saved now.
    bool HasSavedScales() const { return !FRestoredScales; }

    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // A zoom or scroll drag begun by a press that nothing else took; true
    // when one began.
    virtual bool StartZoomOrScroll(TMouseButton Button, TShiftState Shift, int X, int Y);
    // The mouse moved to (X, Y) after everyone before the chart had it: the
    // zoom rectangle or the scroll follows, else the series under the mouse
    // show their cursor.
    void ContinueZoomOrScroll(int X, int Y);

private:
    struct TSavedScale {
        bool Valid = false;
        bool Automatic = false, AutomaticMinimum = false, AutomaticMaximum = false;
        double Min = 0, Max = 0;
    };
    void SaveScales();
    void RestoreScales();
    void ReadAllowZoom(TReader* Reader);
    void ReadAnimatedZoom(TReader* Reader);
    void ReadAnimatedZoomSteps(TReader* Reader);
    void ReadPrintMargins(TReader* Reader);
    void WritePrintMargins(TWriter* Writer);
    void BackImageChanged(TObject* Sender) { CanvasChanged(Sender); }
    TPlotZoom* FZoom = nullptr;
    TPlotGradient* FGradient = nullptr;
    TBackImage* FBackImage = nullptr;
    std::vector<TSavedScale> FSavedScales;
    bool FRestoredScales = true;
};

// Print margins in percent (left, top, right, bottom) that give the longer
// side of a Width x Height panel 70 % of the page and centre the other;
// Ratio is the page's horizontal by vertical resolution. Never negative.
TRect PlotProportionalMargins(int Width, int Height, double PageWidth, double PageHeight, double Ratio);

// A smoothed picture of the panel: drawn at twice its size, each pixel the
// mean of four. Owned by the caller.
TBitmap* PlotAntiAlias(TCustomPlotPanel* Panel);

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
    // For owners that change the shape's font, pen, shadow, visibility or
    // transparency after making it: each is written whenever it differs
    // from its default or from now.
    void KeepStartingValues();
    bool IsVisibleStoredAgainst(bool streamDefault) const {
        return Visible() != streamDefault || (FKeepsStart && Visible() != FStartVisible);
    }
    bool IsTransparencyStored() const {
        return FTransparency != 0 || (FKeepsStart && FTransparency != FStartTransparency);
    }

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
    bool FKeepsStart = false;
    bool FStartVisible = true;
    TPlotTransparency FStartTransparency = 0;
};

// The published framed shape.
class TPlotShape : public TPlotCustomShape {
    KW_CLASS(TPlotShape, TPlotCustomShape)
public:
    using TPlotCustomShape::TPlotCustomShape;
};
