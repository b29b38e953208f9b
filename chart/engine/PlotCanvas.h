// PlotCanvas: the chart engine's canvas unit: the colour and bitmap routines
// every drawing element shares (darker and brighter colours, gray scale,
// blending with a transparency percent, filtered resampling), the setting
// objects of lines, fills, texts, gradients and shadows, the 3D view options
// with the projection of (x, y, depth) points onto the screen, the projected
// planes and solids (cube, cylinder, cone, pyramids, 3D pie, arrow) drawn
// with back faces left out, and the geometry routines (bounds, culling,
// convex hull, point at distance).
#pragma once

#include "platform/gdi/Graphics.h"
#include "platform/rtl/System.h"
#include "platform/rtl/WinTypes.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

using TFourPoints = std::array<TPoint, 4>;  // left-top, right-top, right-bottom, left-bottom
using TPointArray = std::vector<TPoint>;

// Rounds to nearest, halves to even, within the integer range (NaN: 0): the
// pixel position of a computed coordinate.
inline int RoundInt(double v) {
    if (std::isnan(v)) return 0;
    // Within 2^51, adding and taking off 1.5 * 2^52 rounds to the nearest
    // whole number, halves to even, as nearbyint does: without its call,
    // which costs more than the rest of a pixel position.
    constexpr double kRound = 6755399441055744.0, kExact = 2251799813685248.0;
    const double r = std::fabs(v) < kExact ? (v + kRound) - kRound : std::nearbyint(v);
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(r);
}

// A text or box angle in degrees brought into 0..359, as it is drawn: -90
// turns as 270. The angle a user sets is stored as set.
inline int PlotDrawnAngle(int angle) { return ((angle % 360) + 360) % 360; }

// A colour's channels in the byte order of a 24-bit bitmap pixel.
struct TRGB {
    Byte Blue = 0;
    Byte Green = 0;
    Byte Red = 0;
    friend bool operator==(const TRGB&, const TRGB&) = default;
};

// Each channel less Amount, not below 0 / more Amount, not above 255.
TColor ApplyDark(TColor color, Byte amount);
TColor ApplyBright(TColor color, Byte amount);
// The channels of a colour (system colours resolved).
TRGB RGBValue(TColor color);

// Converts the bitmap in place to gray: the plain mean of the channels with
// method 0, else the luminance weights; inverted gives 255 - gray.
void PlotGrayScale(TBitmap* bitmap, bool inverted, int method);

// Blends A into B at Origin: B keeps Percent of its own colour and takes the
// rest from A. The part of A that falls outside B is left out, also for an
// origin left of or above B.
void PlotBlendBitmaps(double percent, TBitmap* a, TBitmap* b, TPoint origin);

enum TSmoothStretchOption { ssBestQuality, ssBestPerformance };
// Resamples Src into Dst's size (Lanczos for best quality, triangle for best
// performance). Both must be at least 2 x 2 pixels; a smaller one raises
// before any bitmap changes.
void SmoothStretch(TBitmap* src, TBitmap* dst);
void SmoothStretch(TBitmap* src, TBitmap* dst, TSmoothStretchOption option);

// Loads a module with the system's file-error boxes silenced: 0 when there
// is none of that name. PlotFreeLibrary lets a loaded one go (0 is ignored).
HINSTANCE PlotLoadLibrary(const AnsiString& fileName);
void PlotFreeLibrary(HINSTANCE module);

// ---------------------------------------------------------------------------
// Setting objects: every line, fill, text, gradient and shadow of a chart is
// described by one of these. Each holds its owner's change callback and calls
// it only when a value really changes; Assign copies without calling it.

class TPicture;
class TPlotCanvas;
class TCanvas3D;

// Default font of every chart font, taken from the message texts at start-up
// (defined beside the texts in PlotConst, so they are filled first).
extern AnsiString GetDefaultFontName;
extern int GetDefaultFontSize;

enum TPenEndStyle { esRound, esSquare, esFlat };
KW_ENUM_INFO(TPenEndStyle, esRound, esSquare, esFlat)

class TChartPen : public TPen {
    KW_CLASS(TChartPen, TPen)
public:
    explicit TChartPen(TNotifyEvent onChange = nullptr);
    void Assign(TPersistent* Source) override;

    TPenEndStyle EndStyle() const { return FEndStyle; }
    void SetEndStyle(TPenEndStyle Value);
    bool SmallDots() const { return FSmallDots; }
    void SetSmallDots(bool Value);
    int SmallSpace() const { return FSmallSpace; }
    void SetSmallSpace(int Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Hide() { SetVisible(false); }
    void Show() { SetVisible(true); }

    bool IsEndStyleStored() const { return FEndStyle != FDefaultEndStyle; }
    // Owners whose pen starts with another end style make it the default.
    void SetDefaultEndStyle(TPenEndStyle Value) { FEndStyle = FDefaultEndStyle = Value; }
    bool IsVisibleStored() const { return FVisible != FDefaultVisible || (FKeepsStart && FVisible != FStartVisible); }
    bool IsColorStored() const { return Color() != FDefaultColor || (FKeepsStart && Color() != FStartColor); }
    bool IsStyleStored() const { return Style() != FDefaultStyle || (FKeepsStart && Style() != FStartStyle); }
    bool IsWidthStored() const { return Width() != 1 || (FKeepsStart && Width() != FStartWidth); }
    bool IsModeStored() const { return Mode() != pmCopy || (FKeepsStart && Mode() != FStartMode); }
    // For owners that change the pen after making it: what it shows now is
    // its start, and a value set back to the class default is written too.
    void KeepStartingValues() {
        FStartVisible = FVisible;
        FStartColor = Color();
        FStartStyle = Style();
        FStartWidth = Width();
        FStartMode = Mode();
        FKeepsStart = true;
    }
    // Variants, and owners whose pen starts hidden or shown by its nature,
    // start it so and keep that as the visibility the stream leaves out.
    void SetDefaultVisible(bool Value) { FVisible = FDefaultVisible = Value; }

protected:
    // Variants start with their own colour and style: those are what the
    // stream leaves out, and black or solid set on them is written.
    void SetDefaultColorAndStyle(TColor color, TPenStyle style) {
        SetColor(color);
        SetStyle(style);
        FDefaultColor = color;
        FDefaultStyle = style;
    }

private:
    TColor FDefaultColor = clBlack;
    TPenStyle FDefaultStyle = psSolid;
    TPenEndStyle FEndStyle = esRound;
    bool FSmallDots = false;
    int FSmallSpace = 0;
    bool FVisible = true;
    TPenEndStyle FDefaultEndStyle = esRound;
    bool FDefaultVisible = true;
    bool FKeepsStart = false;
    bool FStartVisible = true;
    TColor FStartColor = clBlack;
    TPenStyle FStartStyle = psSolid;
    int FStartWidth = 1;
    TPenMode FStartMode = pmCopy;
};

// A one-pixel dotted pen: alternate pixels for a gap of 0 or less, else dots
// Gap + 1 units apart.
HPEN PlotCreatePenSmallDots(TColor color, int gap);
// Makes the device pen draw like the chart pen in the given colour: small
// dots, wide geometric pens with the pen's end style, or a plain copy.
void PlotSetPlotPen(TPen* devicePen, TChartPen* pen, TColor color, HDC dc);

class TChartHiddenPen : public TChartPen {
    KW_CLASS(TChartHiddenPen, TChartPen)
public:
    explicit TChartHiddenPen(TNotifyEvent onChange = nullptr);
};

class TDottedGrayPen : public TChartPen {
    KW_CLASS(TDottedGrayPen, TChartPen)
public:
    explicit TDottedGrayPen(TNotifyEvent onChange = nullptr);
};

class TDarkGrayPen : public TChartPen {
    KW_CLASS(TDarkGrayPen, TChartPen)
public:
    explicit TDarkGrayPen(TNotifyEvent onChange = nullptr);
};

class TWhitePen : public TChartPen {
    KW_CLASS(TWhitePen, TChartPen)
public:
    explicit TWhitePen(TNotifyEvent onChange = nullptr);
};

// The chart's automatic colour: a series takes a free palette colour.
constexpr TColor clPlotAuto = static_cast<TColor>(0x20000000);
// The same automatic colour as a point colour: the series' own colour is used.
constexpr TColor clPlotColor = clPlotAuto;

class TChartBrush : public TBrush {
    KW_CLASS(TChartBrush, TBrush)
public:
    explicit TChartBrush(TNotifyEvent onChange = nullptr);
    ~TChartBrush() override;
    void Assign(TPersistent* Source) override;

    // Created on first read.
    TPicture* Image();
    // A picture that holds something: reading Image makes an empty one.
    bool HasImage() const { return FImage && !FImage->Empty(); }
    // nullptr frees the image; either way the brush reports a change.
    void SetImage(TPicture* Value);
    // Clear style and no image.
    void Clear();
    // The style its owner starts it with; the stream stores any other.
    TBrushStyle DefaultStyle = bsSolid;
    bool IsStyleStored() const { return Style() != DefaultStyle || (FKeepsStart && Style() != FStartStyle); }
    // The colour its owner starts it with; the stream stores any other.
    TColor DefaultColor = clPlotAuto;
    bool IsColorStored() const { return Color() != DefaultColor || (FKeepsStart && Color() != FStartColor); }
    // For owners that change the brush after making it and keep the class
    // defaults: what it shows now is its start, and a style or colour set
    // back to the default is written too.
    void KeepStartingValues() {
        FStartStyle = Style();
        FStartColor = Color();
        FKeepsStart = true;
    }

private:
    void ImageChanged(TObject* Sender);
    TPicture* FImage = nullptr;
    bool FKeepsStart = false;
    TBrushStyle FStartStyle = bsSolid;
    TColor FStartColor = clPlotAuto;
};

enum TGradientDirection {
    gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft, gdFromCenter, gdFromTopLeft, gdFromBottomLeft,
    gdRadial, gdDiagonalUp, gdDiagonalDown
};
KW_ENUM_INFO(TGradientDirection, gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft, gdFromCenter, gdFromTopLeft,
             gdFromBottomLeft, gdRadial, gdDiagonalUp, gdDiagonalDown)

class TCustomPlotGradient : public TPersistent {
    KW_CLASS(TCustomPlotGradient, TPersistent)
public:
    explicit TCustomPlotGradient(TNotifyEvent onChange = nullptr);
    void Assign(TPersistent* Source) override;

    int Balance() const { return FBalance; }
    void SetBalance(int Value);
    TGradientDirection Direction() const { return FDirection; }
    void SetDirection(TGradientDirection Value);
    TColor EndColor() const { return FEndColor; }
    void SetEndColor(TColor Value);
    // clNone when the gradient has no middle colour.
    TColor MidColor() const { return FHasMiddle ? FMidColor : clNone; }
    void SetMidColor(TColor Value);
    void UseMiddleColor();
    int RadialX() const { return FRadialX; }
    void SetRadialX(int Value);
    int RadialY() const { return FRadialY; }
    void SetRadialY(int Value);
    TColor StartColor() const { return FStartColor; }
    void SetStartColor(TColor Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    // For owners that set the gradient up after making it: what it shows now
    // is its start, and a value set back to the plain gradient's default is
    // written too.
    void KeepStartingValues() {
        FStart = {FBalance, FDirection, FEndColor, MidColor(), FRadialX, FRadialY, FStartColor, FVisible};
        FKeepsStart = true;
    }
    bool IsBalanceStored() const { return FBalance != 50 || (FKeepsStart && FBalance != FStart.Balance); }
    bool IsDirectionStored() const {
        return FDirection != gdTopBottom || (FKeepsStart && FDirection != FStart.Direction);
    }
    bool IsEndColorStored() const { return FEndColor != clYellow || (FKeepsStart && FEndColor != FStart.EndColor); }
    bool IsMidColorStored() const {
        return MidColor() != clNone || (FKeepsStart && MidColor() != FStart.MidColor);
    }
    bool IsRadialXStored() const { return FRadialX != 0 || (FKeepsStart && FRadialX != FStart.RadialX); }
    bool IsRadialYStored() const { return FRadialY != 0 || (FKeepsStart && FRadialY != FStart.RadialY); }
    bool IsStartColorStored() const {
        return FStartColor != clWhite || (FKeepsStart && FStartColor != FStart.StartColor);
    }
    bool IsVisibleStored() const { return FVisible || (FKeepsStart && FVisible != FStart.Visible); }

    // Fills the rectangle (clipped to rounded corners of that size when > 0).
    void Draw(TPlotCanvas* canvas, const TRect& rect, int roundRectSize = 0);
    // Fills a polygon, projected at depth Z when asked.
    void Draw(TCanvas3D* canvas, const TPointArray& points, int z, bool is3D);
    void Draw(TPlotCanvas* canvas, const TFourPoints& points);
    void Draw(TCanvas3D* canvas, const TFourPoints& points, int z);
    // Concentric ellipses, the start colour in the centre.
    void DrawRadial(TPlotCanvas* canvas, const TRect& rect);

    TNotifyEvent OnChange;

protected:
    template <class V>
    void Change(V& field, V value) {
        if (field == value) return;
        field = value;
        OnChange(this);
    }

private:
    int FBalance = 50;
    TGradientDirection FDirection = gdTopBottom;
    TColor FEndColor = clYellow;
    TColor FMidColor = clNone;
    int FRadialX = 0;
    int FRadialY = 0;
    TColor FStartColor = clWhite;
    bool FVisible = false;
    bool FHasMiddle = false;
    struct TStart {
        int Balance;
        TGradientDirection Direction;
        TColor EndColor, MidColor;
        int RadialX, RadialY;
        TColor StartColor;
        bool Visible;
    };
    TStart FStart{};
    bool FKeepsStart = false;
};

class TPlotGradient : public TCustomPlotGradient {
    KW_CLASS(TPlotGradient, TCustomPlotGradient)
public:
    using TCustomPlotGradient::TCustomPlotGradient;
};

// A text gradient; Outline fills only the widened outline of the glyphs.
class TPlotFontGradient : public TPlotGradient {
    KW_CLASS(TPlotFontGradient, TPlotGradient)
public:
    using TPlotGradient::TPlotGradient;
    void Assign(TPersistent* Source) override;
    bool Outline() const { return FOutline; }
    void SetOutline(bool Value) { Change(FOutline, Value); }

private:
    bool FOutline = false;
};

using TPlotTransparency = int;  // percent 0..100
class TPlotBlend;

class TPlotShadow : public TPersistent {
    KW_CLASS(TPlotShadow, TPersistent)
public:
    explicit TPlotShadow(TNotifyEvent onChange = nullptr);
    void Assign(TPersistent* Source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int HorizSize() const { return FHorizSize; }
    void SetHorizSize(int Value);
    int VertSize() const { return FVertSize; }
    void SetVertSize(int Value);
    // The larger size; writing sets both.
    int Size() const { return FHorizSize > FVertSize ? FHorizSize : FVertSize; }
    void SetSize(int Value);
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value);
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value);

    // Owners that start with other values make them the stream defaults.
    void SetDefaultColor(TColor Value) { FDefaultColor = Value; }
    void SetDefaultSize(int Value) { FDefaultSize = Value; }
    bool IsColorStored() const { return FColor != FDefaultColor || (FKeepsStart && FColor != FStartColor); }
    bool IsHorizSizeStored() const {
        return FHorizSize != FDefaultSize || (FKeepsStart && FHorizSize != FStartHorizSize);
    }
    bool IsVertSizeStored() const { return FVertSize != FDefaultSize || (FKeepsStart && FVertSize != FStartVertSize); }
    // For owners that change the shadow after making it: what it shows now is
    // its start, and a value set back to the default is written too.
    void KeepStartingValues() {
        FStartColor = FColor;
        FStartHorizSize = FHorizSize;
        FStartVertSize = FVertSize;
        FKeepsStart = true;
    }

    // The shadow of a rectangle or an ellipse at depth Z: bands below and
    // right of it (above and left for negative sizes), fading to white when
    // smooth, blended over the background when transparent.
    void Draw(TCanvas3D* canvas, const TRect& rect, int z = 0);
    void DrawEllipse(TCanvas3D* canvas, const TRect& rect, int z = 0);
    // False when there is nothing to draw.
    bool PrepareCanvas(TCanvas3D* canvas, const TRect& rect, int z);
    void FinishBlending(TPlotCanvas* canvas);

    TNotifyEvent OnChange;

private:
    template <class V>
    void Change(V& field, V value) {
        if (field == value) return;
        field = value;
        OnChange(this);
    }
    TColor FColor = clSilver;
    int FHorizSize = 0;
    bool FSmooth = true;
    TPlotTransparency FTransparency = 0;
    int FVertSize = 0;
    TColor FDefaultColor = clSilver;
    int FDefaultSize = 0;
    bool FKeepsStart = false;
    TColor FStartColor = clSilver;
    int FStartHorizSize = 0, FStartVertSize = 0;
    TPlotBlend* FBlend = nullptr;
};

class TPlotFont : public TFont {
    KW_CLASS(TPlotFont, TFont)
public:
    explicit TPlotFont(TNotifyEvent onChange = nullptr);
    ~TPlotFont() override;
    void Assign(TPersistent* Source) override;

    // The three parts are created on first read.
    TPlotFontGradient* Gradient();
    void SetGradient(TPlotFontGradient* Value);
    TChartHiddenPen* OutLine();
    void SetOutLine(TChartHiddenPen* Value);
    TPlotShadow* Shadow();
    void SetShadow(TPlotShadow* Value);
    bool HasGradient() const { return FGradient != nullptr; }
    bool HasOutLine() const { return FOutLine != nullptr; }
    bool HasShadow() const { return FShadow != nullptr; }

    int InterCharSize() const { return FInterCharSize; }
    void SetInterCharSize(int Value);

    // The canvas that selected the font last (not owned).
    TPlotCanvas* FCanvas = nullptr;
    // Owners that give the font other values make them the stream defaults.
    TColor DefaultColor = clBlack;
    TFontStyles DefaultStyle;

    bool IsColorStored() const { return Color() != DefaultColor || (FKeepsStart && Color() != FStartColor); }
    // For owners that change the font after making it: its colour now is its
    // start, and a colour set back to the default is written too.
    void KeepStartingValues() {
        FStartColor = Color();
        FKeepsStart = true;
    }
    bool IsHeightStored() const { return Size() != GetDefaultFontSize; }
    bool IsNameStored() const { return Name() != GetDefaultFontName; }
    bool IsStyleStored() const { return !(Style() == DefaultStyle); }

private:
    void PartChanged(TObject* Sender);
    TPlotFontGradient* FGradient = nullptr;
    int FInterCharSize = 0;
    TChartHiddenPen* FOutLine = nullptr;
    TPlotShadow* FShadow = nullptr;
    bool FKeepsStart = false;
    TColor FStartColor = clBlack;
};

// ---------------------------------------------------------------------------
// Unit-wide tuning values (other units and the application may change them).

extern double PlotPiStep;              // degrees to radians
extern TRect PlotZeroRect;
extern bool PlotCheckPenWidth;         // non-solid width-1 pens get width 0
extern Byte DarkColorQuantity;         // top and bottom faces of solids
extern Byte DarkerColorQuantity;       // left and right faces of solids
extern int PlotDefaultConePercent;
extern int PlotNumCylinderSides;
extern Byte PlotFontAntiAlias;         // font quality of rotated text
extern bool IsWindowsNT;               // geometric pens and blending are available
extern bool PlotCanAlphaBlend;         // the platform's alpha blend is there: bitmaps blend through it
// Custom colours shared by every colour dialog of the engine; created on first use.
extern class TStringList* PlotCustomEditColors;
// Fast device-context colour changes, when the platform exports them.
using TPlotSetDCColor = COLORREF (*)(HDC dc, COLORREF color);
extern TPlotSetDCColor PlotSetDCBrushColor;
extern TPlotSetDCColor PlotSetDCPenColor;

// Screen x, screen y and depth (0 at the front, growing away from the viewer).
struct TPoint3D {
    int x = 0;
    int y = 0;
    int z = 0;
    friend bool operator==(const TPoint3D&, const TPoint3D&) = default;
};

class TControl;

// How a canvas that draws whole surfaces fills them.
enum TPlotCanvasSurfaceStyle { tcsSolid, tcsWire, tcsDot };
// Asked per grid cell (X, Z): the two points of the cell's edge and their
// colours; false skips the cell.
using TPlotCanvasCalcPoints = std::function<bool(int x, int z, TPoint3D& p0, TPoint3D& p1, TColor& c0, TColor& c1)>;

using TPlotView3DScrolled = TClosure<bool>;   // true: horizontal
using TPlotView3DChangedZoom = TClosure<int>;  // the new zoom

// The 3D view of a panel: angles in degrees, zoom and perspective in percent.
// Every change invalidates the panel.
class TView3DOptions : public TPersistent {
    KW_CLASS(TView3DOptions, TPersistent)
public:
    explicit TView3DOptions(TControl* parent);
    void Assign(TPersistent* Source) override;

    int Elevation() const { return FElevation; }
    void SetElevation(int Value);
    int FontZoom() const { return FFontZoom; }
    void SetFontZoom(int Value);
    int HorizOffset() const { return FHorizOffset; }
    void SetHorizOffset(int Value);
    bool Orthogonal() const { return FOrthogonal; }
    void SetOrthogonal(bool Value);
    int OrthoAngle() const { return FOrthoAngle; }
    void SetOrthoAngle(int Value);
    int Perspective() const { return FPerspective; }
    void SetPerspective(int Value);
    int Rotation() const { return FRotation; }
    void SetRotation(int Value);
    int Tilt() const { return FTilt; }
    void SetTilt(int Value);
    int VertOffset() const { return FVertOffset; }
    void SetVertOffset(int Value);
    int Zoom() const { return FZoom; }
    void SetZoom(int Value);
    bool ZoomText() const { return FZoomText; }
    void SetZoomText(bool Value);

    // 1 when not orthogonal, else the tangent of the depth direction.
    double CalcOrthoRatio() const;

    TControl* Parent() const { return FParent; }
    TPlotView3DScrolled OnScrolled;
    TPlotView3DChangedZoom OnChangedZoom;

private:
    template <class V>
    bool Change(V& field, V value);
    int FElevation = 345;
    int FFontZoom = 100;
    int FHorizOffset = 0;
    bool FOrthogonal = true;
    int FOrthoAngle = 45;
    int FPerspective = 15;
    int FRotation = 345;
    int FTilt = 0;
    int FVertOffset = 0;
    int FZoom = 100;
    bool FZoomText = true;
    TControl* FParent;
};

// The projection state of a 3D canvas for one paint: the view read at the
// start of the paint, the centre fixed once the chart rectangle is known,
// and the forward and inverse projection of points.
class TPlotProjection {
public:
    // Reads the view (nullptr: no rotation, no zoom) and the 3D flag.
    void InitView(const TView3DOptions* options, bool is3D);
    // Fixes the centre from the chart rectangle and the maximum depth.
    void Projection(int maxDepth, const TRect& r);
    void CalcPerspective(const TRect& r);
    void CalcTrigValues();

    // Screen position of (x, y, z); unchanged in a 2D chart.
    void Calc3DPos(int& x, int& y, int z) const;
    TPoint Calc3DPoint(int x, int y, int z) const;
    TPoint Calc3DPoint(double x, double y, int z) const;
    // The inverse for mouse positions at depth z.
    void Calculate2DPosition(int& x, int& y, int z) const;

    // Draw flat on the front while the chart is 3D, and back.
    void DisableRotation();
    void EnableRotation();

    bool Is3D() const { return FIs3D; }
    bool IsOrthogonal() const { return FOrthogonal; }
    double ZoomFactor() const { return FZoomFactor; }
    bool ZoomText() const { return FZoomText; }
    TPoint3D Center() const { return FCenter; }
    // Screen x of the projection centre.
    int XOffset() const { return FXOffset; }
    // Extra offset of the rotation centre (0 after construction).
    double RotationCenterX = 0, RotationCenterY = 0, RotationCenterZ = 0;
    // Every number the projection is made of is the same.
    bool operator==(const TPlotProjection&) const = default;

private:
    const TView3DOptions* FOptions = nullptr;
    bool FIs3D = false;
    bool FSaved3D = false;
    bool FOrthogonal = false;
    double FOrthoX = 1, FOrthoY = 1;
    double FZoomFactor = 1;
    bool FZoomText = true;
    TPoint3D FCenter;
    int FXOffset = 0, FYOffset = 0;
    bool FHasPerspective = false, FHasTilt = false;
    double FPerspectiveFactor = 0;
    long double sE = 0, sR = 0, sT = 0, cE = 1, cR = 1, cT = 1;
    double k1 = 0, k2 = 1, k3 = 1, k4 = 0, k5 = 0, k6 = 0;
};

// ---------------------------------------------------------------------------
// Geometry routines.


inline TPoint PlotPoint(int x, int y) { return {x, y}; }
inline TRect PlotRect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
inline TPoint3D Point3D(int x, int y, int z) { return {x, y, z}; }

// Edges included.
bool PointInRect(const TRect& rect, int x, int y);
bool PointInRect(const TRect& rect, const TPoint& p);
// Left <= Right and Top <= Bottom.
TRect OrientRectangle(const TRect& rect);
void RectSize(const TRect& rect, int& width, int& height);
// Integer division truncating toward zero.
void RectCenter(const TRect& rect, int& x, int& y);
// The smallest rectangle holding the points, Right and Bottom being the
// largest coordinates themselves; PlotZeroRect for none.
TRect PolygonBounds(const TPoint* points, int count);
TRect PolygonBounds(const TPointArray& points);
// As PolygonBounds, with Right and Bottom one larger.
TRect RectFromPolygon(const TPoint* points, int count);
TRect RectFromTriangle(const TPoint& p0, const TPoint& p1, const TPoint& p2);
// True when the triangle faces away from the viewer (collinear points: false).
bool PlotCull(const TPoint& p0, const TPoint& p1, const TPoint& p2);
bool PlotCull(const TPoint* three);
double PlotDistance(double x, double y);
// The point Distance back from To toward From.
TPoint PointAtDistance(const TPoint& from, const TPoint& to, int distance);
void SwapInteger(int& a, int& b);
void SwapDouble(double& a, double& b);
// Reduces the points to their convex hull, the lowest point (the rightmost
// of equals) last. Exactly 3 points are left as they are; fewer give false.
bool ConvexHull(TPointArray& points);

// ---------------------------------------------------------------------------
// The canvas interface and its device-context implementation.

enum TCanvasBackMode { cbmNone, cbmTransparent, cbmOpaque };

// Saves the background under a rectangle so that what is drawn over it can
// be made partly transparent afterwards.
class TPlotBlend {
public:
    TPlotBlend(TPlotCanvas* canvas, const TRect& rect);
    ~TPlotBlend();
    TPlotBlend(const TPlotBlend&) = delete;
    TPlotBlend& operator=(const TPlotBlend&) = delete;
    void SetRectangle(const TRect& rect);
    // The drawing keeps 100 - Transparency percent of its colour.
    void DoBlend(TPlotTransparency transparency);

private:
    TPlotCanvas* FCanvas;
    TRect FRect;
    TBitmap* FBackground = nullptr;
    bool FValid = false;
};

// Clip and unclip a platform canvas. Clips nest: each unclip gives back the
// clip that was in force before the matching clip call.
void ClipCanvas(TCanvas* canvas, const TRect& rect);
void UnClipCanvas(TCanvas* canvas);
void ClipEllipse(TCanvas* canvas, const TRect& rect);
void ClipRoundRectangle(TCanvas* canvas, const TRect& rect, int size);
// The caller's points are left as they are.
void ClipPolygon(TCanvas* canvas, const TPoint* points, int count);
// The path just recorded on the canvas's device context becomes the clip.
void ClipPath(TCanvas* canvas);

// What every drawing back-end offers the chart: 2D lines, shapes, text,
// clipping, gradients, and the state shared by all implementations.
class TPlotCanvas {
public:
    TPlotCanvas() = default;
    virtual ~TPlotCanvas() = default;
    TPlotCanvas(const TPlotCanvas&) = delete;
    TPlotCanvas& operator=(const TPlotCanvas&) = delete;

    virtual TColor GetBackColor() = 0;
    virtual TCanvasBackMode GetBackMode() = 0;
    virtual HDC GetHandle() = 0;
    virtual bool GetMonochrome() = 0;
    virtual TColor GetPixel(int x, int y) = 0;
    virtual bool GetSupportsFullRotation() = 0;
    virtual int GetTextAlign() = 0;
    virtual bool GetUseBuffer() = 0;
    virtual void SetBackColor(TColor color) = 0;
    virtual void SetBackMode(TCanvasBackMode mode) = 0;
    virtual void SetMonochrome(bool value) = 0;
    virtual void SetPixel(int x, int y, TColor color) = 0;
    virtual void SetTextAlign(int align) = 0;
    virtual void SetUseBuffer(bool value) = 0;
    virtual void AssignVisiblePenColor(TPen* pen, TColor color);
    virtual TPlotBlend* BeginBlending(const TRect& rect, TPlotTransparency transparency);
    virtual void EndBlending(TPlotBlend* blend);
    virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual void Draw(int x, int y, TGraphic* graphic) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    // A flat ring slice; angles in radians, the hole in percent of the radii.
    virtual void Donut(int xCenter, int yCenter, int xRadius, int yRadius, double startAngle, double endAngle,
                       double holePercent) = 0;
    virtual void FillRect(const TRect& rect) = 0;
    virtual void Frame3D(TRect& rect, TColor topColor, TColor bottomColor, int width);
    virtual void LineTo(int x, int y) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual void Rectangle(int x0, int y0, int x1, int y1) = 0;
    virtual void RoundRect(int x1, int y1, int x2, int y2, int width, int height) = 0;
    virtual void StretchDraw(const TRect& rect, TGraphic* graphic) = 0;
    virtual void TextOut(int x, int y, const AnsiString& text) = 0;
    virtual int TextWidth(const AnsiString& text);
    virtual int TextHeight(const AnsiString& text);
    virtual void ClipRectangle(const TRect& rect) = 0;
    virtual void ClipRectangle(const TRect& rect, int size);
    virtual void ClipEllipse(const TRect& rect, bool inverted);
    virtual void ClipPolygon(const TPoint* points, int count);
    virtual void DoHorizLine(int x0, int x1, int y) = 0;
    virtual void DoVertLine(int x, int y0, int y1) = 0;
    virtual void EraseBackground(const TRect& rect) = 0;
    virtual void GradientFill(const TRect& rect, TColor startColor, TColor endColor, TGradientDirection direction,
                              int balance) = 0;
    virtual void Invalidate() = 0;
    virtual void Line(int x0, int y0, int x1, int y1) = 0;
    virtual void Polyline(const TPointArray& points) = 0;
    virtual void Polygon(const TPointArray& points) = 0;
    virtual void RotateLabel(int x, int y, const AnsiString& text, double angle) = 0;
    virtual void UnClipRectangle() = 0;

    void SetCanvas(TCanvas* canvas);
    TCanvas* ReferenceCanvas() const { return FCanvas; }
    TPen* Pen() const { return FPen; }
    TBrush* Brush() const { return FBrush; }
    TFont* Font() const { return FFont; }
    void ResetState();
    int GetFontHeight() { return TextHeight("W"); }
    void AssignBrush(TChartBrush* brush, TColor color);
    void AssignBrushColor(TChartBrush* brush, TColor color, TColor backColor);
    void AssignVisiblePen(TPen* pen) { AssignVisiblePenColor(pen, pen->Color()); }
    void AssignFont(TPlotFont* font);
    void InternalDark(TColor color, Byte amount);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void DoRectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(const TRect& r, int x, int y) { RoundRect(r.Left, r.Top, r.Right, r.Bottom, x, y); }
    void Line(const TPoint& p0, const TPoint& p1) { Line(p0.x, p0.y, p1.x, p1.y); }
    // Tagged text (PlotHtml) when AllowHtml, else the plain TextOut.
    void TextOut(int x, int y, const AnsiString& text, bool allowHtml);
    bool ConvexHull(TPointArray& points) { return ::ConvexHull(points); }

    TPlotFont* CurrentFont() const { return FCurrentFont; }
    double FontZoom = 100.0;
    Byte BlendTransparency = 0;
    bool Metafiling = false;
    TRect Bounds;

protected:
    TCanvas* FCanvas = nullptr;
    TPen* FPen = nullptr;
    TBrush* FBrush = nullptr;
    TFont* FFont = nullptr;
    TPlotFont* FCurrentFont = nullptr;
};

class TCanvas3D : public TPlotCanvas {
public:
    virtual TPoint Calculate3DPosition(int x, int y, int z) = 0;
    virtual void Calculate2DPosition(int& x, int& y, int z) = 0;
    virtual TRect InitWindow(TCanvas* destination, TView3DOptions* options, TColor backColor, bool is3D,
                             const TRect& userRect) = 0;
    virtual void Projection(int maxDepth, const TRect& bounds, const TRect& rect) = 0;
    virtual void ShowImage(TCanvas* destination, TCanvas* defaultCanvas, const TRect& userRect) = 0;
    virtual bool ReDrawBitmap() = 0;
    virtual void DisableRotation() {}
    virtual void EnableRotation() {}
    virtual void FrontPlaneBegin();
    virtual void FrontPlaneEnd();
    virtual void HorizLine3D(int left, int right, int y, int z) = 0;
    virtual void VertLine3D(int x, int top, int bottom, int z) = 0;
    virtual void ZLine3D(int x, int y, int z0, int z1) = 0;
    virtual void LineWithZ(int x0, int y0, int x1, int y1, int z) = 0;
    virtual void MoveTo3D(int x, int y, int z) = 0;
    virtual void LineTo3D(int x, int y, int z) = 0;
    virtual void PolygonWithZ(const TPointArray& points, int z) = 0;
    virtual void Polyline(const TPointArray& points, int z) = 0;
    using TPlotCanvas::Polyline;
    virtual void RectangleWithZ(const TRect& rect, int z) = 0;
    virtual void EllipseWithZ(int x1, int y1, int x2, int y2, int z) = 0;
    virtual void TextOut3D(int x, int y, int z, const AnsiString& text) = 0;
    virtual void SetPixel3D(int x, int y, int z, TColor color) = 0;
    virtual TColor GetPixel3D(int x, int y, int z) = 0;
    // Whether texts can be drawn in depth (turned with the view).
    virtual bool GetSupports3DText() = 0;
    // Draws a whole surface of NumX by NumZ cells, asking CalcPoints per cell.
    virtual void Surface3D(TPlotCanvasSurfaceStyle style, bool sameBrush, int numX, int numZ,
                           const TPlotCanvasCalcPoints& calcPoints) = 0;
    // Planes at a depth or across depths, drawn as one filled polygon.
    virtual void RectangleY(int left, int top, int right, int z0, int z1) = 0;
    virtual void RectangleZ(int left, int top, int bottom, int z0, int z1) = 0;
    virtual void PlaneWithZ(const TPoint& p1, const TPoint& p2, const TPoint& p3, const TPoint& p4, int z) = 0;
    virtual void Plane3D(const TPoint& a, const TPoint& b, int z0, int z1) = 0;
    virtual void TriangleWithZ(const TPoint& p1, const TPoint& p2, const TPoint& p3, int z) = 0;
    virtual void Sphere(int x, int y, int z, double radius) = 0;
    // Solids: only the faces turned to the viewer are drawn; DarkSides
    // darkens the side faces to suggest light from the front.
    virtual void Cube(int left, int right, int top, int bottom, int z0, int z1, bool darkSides) = 0;
    virtual void Cylinder(bool vertical, int left, int top, int right, int bottom, int z0, int z1,
                          bool darkSides) = 0;
    virtual void Cone(bool vertical, int left, int top, int right, int bottom, int z0, int z1, bool darkSides,
                      int conePercent) = 0;
    virtual void Pyramid(bool vertical, int left, int top, int right, int bottom, int z0, int z1,
                         bool darkSides) = 0;
    // Angles in radians; DonutPercent > 0 hollows the slice.
    virtual void Pie3D(int xc, int yc, int xr, int yr, int z0, int z1, double startAngle, double endAngle,
                       bool darkSides, bool drawSides, int donutPercent, TCustomPlotGradient* gradient) = 0;
    virtual void Arrow(bool filled, const TPoint& from, const TPoint& to, int headWidth, int headHeight, int z,
                       double arrowPercent) = 0;
    virtual void PyramidTrunc(const TRect& r, int startZ, int endZ, int truncX, int truncZ) = 0;
    // Points 1 and 2 at Z0, 3 and 4 at Z1; the caller's points are kept.
    virtual void PlaneFour3D(const TFourPoints& points, int z0, int z1) = 0;
    // Filled with the first colour (the device fills one colour per face).
    virtual void Triangle3D(const std::array<TPoint3D, 3>& points, const std::array<TColor, 3>& colors) = 0;
    virtual void RotateLabel3D(int x, int y, int z, const AnsiString& text, double angle) = 0;
    // Clips to the projected box over R between the two depths.
    virtual void ClipCube(const TRect& r, int minZ, int maxZ) = 0;
    void Cube(const TRect& r, int z0, int z1, bool darkSides) { Cube(r.Left, r.Right, r.Top, r.Bottom, z0, z1, darkSides); }
    // An ellipse turned by Angle degrees in its plane at depth Z.
    void RotatedEllipse(int left, int top, int right, int bottom, int z, double angle);
    // The image projected at depth Z: each of its pixels becomes one filled
    // quadrilateral, so the picture follows rotation and perspective.
    using TPlotCanvas::StretchDraw;
    void StretchDraw(const TRect& r, TGraphic* graphic, int z);
    // The start and end angles in degrees (0..360) of a platform pie's
    // radial points; an end at exactly 0 means a full turn.
    static void CalcPieAngles(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, double& startAngle,
                              double& endAngle);
    virtual void Assign(TCanvas3D* other) { SetMonochrome(other->GetMonochrome()); }

    TPoint Calculate3DPosition(const TPoint3D& p) { return Calculate3DPosition(p.x, p.y, p.z); }
    TPoint Calculate3DPosition(const TPoint& p, int z) { return Calculate3DPosition(p.x, p.y, z); }
    // Short forms of the operations above.
    void Arrow(bool filled, const TPoint& from, const TPoint& to, int headWidth, int headHeight, int z) {
        Arrow(filled, from, to, headWidth, headHeight, z, 50.0);
    }
    void LineWithZ(const TPoint& p0, const TPoint& p1, int z) { LineWithZ(p0.x, p0.y, p1.x, p1.y, z); }
    void MoveTo3D(const TPoint3D& p) { MoveTo3D(p.x, p.y, p.z); }
    void LineTo3D(const TPoint3D& p) { LineTo3D(p.x, p.y, p.z); }
    void PlaneWithZ(const TFourPoints& p, int z) { PlaneWithZ(p[0], p[1], p[2], p[3], z); }
    using TPlotCanvas::Rectangle;
    void Rectangle(const TRect& r, int z) { RectangleWithZ(r, z); }
    void Rectangle(int left, int top, int right, int bottom, int z) {
        RectangleWithZ(TRect(left, top, right, bottom), z);
    }
    // The projections of the two corners.
    TRect CalcRect3D(const TRect& r, int z);
    TFourPoints FourPointsFromRect(const TRect& r, int z);
    TRect RectFromRectZ(const TRect& r, int z);

    TView3DOptions* View3DOptions = nullptr;
    // Nesting of FrontPlaneBegin; 0 while drawing in 3D.
    int RotationDisabled() const { return FRotationDisabled; }

protected:
    int FRotationDisabled = 0;
};

// The device-context canvas: draws into an off-screen bitmap (or straight to
// the destination without the buffer) and projects (x, y, depth) points by
// the panel's view.
class TPlotCanvas3D : public TCanvas3D {
public:
    TPlotCanvas3D();
    ~TPlotCanvas3D() override;

    TColor GetBackColor() override;
    TCanvasBackMode GetBackMode() override;
    HDC GetHandle() override { return FCanvas->Handle(); }
    bool GetMonochrome() override { return FMonochrome; }
    TColor GetPixel(int x, int y) override { return FCanvas->Pixels(x, y); }
    bool GetSupportsFullRotation() override { return false; }
    bool GetSupports3DText() override { return false; }
    // This canvas does not draw whole surfaces: the series draw cell by cell.
    void Surface3D(TPlotCanvasSurfaceStyle, bool, int, int, const TPlotCanvasCalcPoints&) override {}
    int GetTextAlign() override;
    bool GetUseBuffer() override { return FBuffered; }
    void SetBackColor(TColor color) override;
    void SetBackMode(TCanvasBackMode mode) override;
    void SetMonochrome(bool value) override;
    void SetPixel(int x, int y, TColor color) override;
    void SetTextAlign(int align) override;
    void SetUseBuffer(bool value) override;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void Draw(int x, int y, TGraphic* graphic) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Donut(int xCenter, int yCenter, int xRadius, int yRadius, double startAngle, double endAngle,
               double holePercent) override;
    void FillRect(const TRect& rect) override;
    void LineTo(int x, int y) override;
    void MoveTo(int x, int y) override;
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void Rectangle(int x0, int y0, int x1, int y1) override;
    void RoundRect(int x1, int y1, int x2, int y2, int width, int height) override;
    using TCanvas3D::StretchDraw;
    void StretchDraw(const TRect& rect, TGraphic* graphic) override;
    void TextOut(int x, int y, const AnsiString& text) override;
    void ClipRectangle(const TRect& rect) override;
    // The convenience overloads of the base stay visible.
    using TPlotCanvas::ClipRectangle;
    using TPlotCanvas::Ellipse;
    using TPlotCanvas::Line;
    using TCanvas3D::Rectangle;
    using TPlotCanvas::RoundRect;
    using TPlotCanvas::TextOut;
    void DoHorizLine(int x0, int x1, int y) override;
    void DoVertLine(int x, int y0, int y1) override;
    void EraseBackground(const TRect& rect) override { FillRect(rect); }
    void GradientFill(const TRect& rect, TColor startColor, TColor endColor, TGradientDirection direction,
                      int balance) override;
    void Invalidate() override { FDirty = true; }
    void Line(int x0, int y0, int x1, int y1) override;
    void Polyline(const TPointArray& points) override;
    void Polygon(const TPointArray& points) override;
    void RotateLabel(int x, int y, const AnsiString& text, double angle) override;
    void UnClipRectangle() override;

    TPoint Calculate3DPosition(int x, int y, int z) override;
    using TCanvas3D::Calculate3DPosition;
    void Calculate2DPosition(int& x, int& y, int z) override { FProjection.Calculate2DPosition(x, y, z); }
    TRect InitWindow(TCanvas* destination, TView3DOptions* options, TColor backColor, bool is3D,
                     const TRect& userRect) override;
    void Projection(int maxDepth, const TRect& bounds, const TRect& rect) override;
    void ShowImage(TCanvas* destination, TCanvas* defaultCanvas, const TRect& userRect) override;
    bool ReDrawBitmap() override;
    void DisableRotation() override { FProjection.DisableRotation(); }
    void EnableRotation() override { FProjection.EnableRotation(); }
    void HorizLine3D(int left, int right, int y, int z) override;
    void VertLine3D(int x, int top, int bottom, int z) override;
    void ZLine3D(int x, int y, int z0, int z1) override;
    void LineWithZ(int x0, int y0, int x1, int y1, int z) override;
    void MoveTo3D(int x, int y, int z) override;
    void LineTo3D(int x, int y, int z) override;
    void PolygonWithZ(const TPointArray& points, int z) override;
    void Polyline(const TPointArray& points, int z) override;
    void RectangleWithZ(const TRect& rect, int z) override;
    void EllipseWithZ(int x1, int y1, int x2, int y2, int z) override;
    void TextOut3D(int x, int y, int z, const AnsiString& text) override;
    void SetPixel3D(int x, int y, int z, TColor color) override;
    TColor GetPixel3D(int x, int y, int z) override;
    void RectangleY(int left, int top, int right, int z0, int z1) override;
    void RectangleZ(int left, int top, int bottom, int z0, int z1) override;
    void PlaneWithZ(const TPoint& p1, const TPoint& p2, const TPoint& p3, const TPoint& p4, int z) override;
    void Plane3D(const TPoint& a, const TPoint& b, int z0, int z1) override;
    void TriangleWithZ(const TPoint& p1, const TPoint& p2, const TPoint& p3, int z) override;
    void Sphere(int x, int y, int z, double radius) override;
    void Cube(int left, int right, int top, int bottom, int z0, int z1, bool darkSides) override;
    using TCanvas3D::Cube;
    using TCanvas3D::Arrow;
    using TCanvas3D::LineWithZ;
    using TCanvas3D::LineTo3D;
    using TCanvas3D::MoveTo3D;
    using TCanvas3D::PlaneWithZ;
    void Cylinder(bool vertical, int left, int top, int right, int bottom, int z0, int z1, bool darkSides) override;
    void Cone(bool vertical, int left, int top, int right, int bottom, int z0, int z1, bool darkSides,
              int conePercent) override;
    void Pyramid(bool vertical, int left, int top, int right, int bottom, int z0, int z1, bool darkSides) override;
    void Pie3D(int xc, int yc, int xr, int yr, int z0, int z1, double startAngle, double endAngle, bool darkSides,
               bool drawSides, int donutPercent, TCustomPlotGradient* gradient) override;
    void Arrow(bool filled, const TPoint& from, const TPoint& to, int headWidth, int headHeight, int z,
               double arrowPercent) override;
    void PyramidTrunc(const TRect& r, int startZ, int endZ, int truncX, int truncZ) override;
    void PlaneFour3D(const TFourPoints& points, int z0, int z1) override;
    void Triangle3D(const std::array<TPoint3D, 3>& points, const std::array<TColor, 3>& colors) override;
    void RotateLabel3D(int x, int y, int z, const AnsiString& text, double angle) override;
    void ClipCube(const TRect& r, int minZ, int maxZ) override;
    // Draws the four-corner buffer the plane operations fill.
    virtual void PolygonFour();

    void DeleteBitmap();
    void TransferBitmap(int x, int y, TCanvas* canvas);
    TBitmap* Bitmap() const { return FBitmap; }
    // The buffer holds the last picture drawn, nothing has invalidated it.
    bool PictureValid() const { return !FDirty && FBitmap; }
    const TPlotProjection& ProjectionState() const { return FProjection; }
    TPlotProjection& ProjectionState() { return FProjection; }

    // Projections of points for drawing code that does its own 2D drawing.
    void Calc3DTPoint(TPoint& P, int Z) { P = Calculate3DPosition(P.x, P.y, Z); }
    TPoint Calc3DTPoint3D(const TPoint3D& P) { return Calculate3DPosition(P.x, P.y, P.z); }
    void Calc3DPoints(const TPointArray& Points, int Z, TPointArray& Result);
    const TPlotProjection& Projection() const { return FProjection; }
    // The 64 projected points of the ellipse in (X1, Y1)-(X2, Y2) at depth Z:
    // the first at the bottom middle, the last closing the ring on it.
    void GetCirclePoints(TPointArray& Points, int X1, int Y1, int X2, int Y2, int Z);

private:
    // The colour solids darken: the brush's when solid, else the back colour.
    TColor SolidColor();
    TPointArray ProjectedRing(const TPointArray& points, int z);
    TPlotProjection FProjection;
    TFourPoints FFour{};
    // The projected points of the last polyline, kept so that drawing a long
    // series again needs no new memory.
    TPointArray FProjectedLine;
    TBitmap* FBitmap = nullptr;
    bool FDirty = true;
    bool FMonochrome = false;
    bool FBuffered = true;
};
