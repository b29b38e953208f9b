// Graphics: the class library's drawing classes over the device contexts of
// WinGdi: colours (TColor with system colours, clNone and clDefault, names both
// ways), the drawing tools TPen, TBrush and TFont with change notification,
// the canvas, and the graphics: TBitmap (pixel formats, scan lines,
// transparency, BMP files), TIcon, TMetafile with its recording canvas, and
// TPicture with its registry of file formats by extension.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/System.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/WinTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

// ---------------------------------------------------------------------------
// Colours: 0x00BBGGRR; system colours are 0x80000000 | index.
enum TColor : std::int32_t {
    clSystemColor = static_cast<std::int32_t>(0x80000000u),
    clScrollBar = clSystemColor | COLOR_SCROLLBAR,
    clBackground = clSystemColor | COLOR_BACKGROUND,
    clActiveCaption = clSystemColor | COLOR_ACTIVECAPTION,
    clInactiveCaption = clSystemColor | COLOR_INACTIVECAPTION,
    clMenu = clSystemColor | COLOR_MENU,
    clWindow = clSystemColor | COLOR_WINDOW,
    clWindowFrame = clSystemColor | COLOR_WINDOWFRAME,
    clMenuText = clSystemColor | COLOR_MENUTEXT,
    clWindowText = clSystemColor | COLOR_WINDOWTEXT,
    clCaptionText = clSystemColor | COLOR_CAPTIONTEXT,
    clActiveBorder = clSystemColor | COLOR_ACTIVEBORDER,
    clInactiveBorder = clSystemColor | COLOR_INACTIVEBORDER,
    clAppWorkSpace = clSystemColor | COLOR_APPWORKSPACE,
    clHighlight = clSystemColor | COLOR_HIGHLIGHT,
    clHighlightText = clSystemColor | COLOR_HIGHLIGHTTEXT,
    clBtnFace = clSystemColor | COLOR_BTNFACE,
    clBtnShadow = clSystemColor | COLOR_BTNSHADOW,
    clGrayText = clSystemColor | COLOR_GRAYTEXT,
    clBtnText = clSystemColor | COLOR_BTNTEXT,
    clInactiveCaptionText = clSystemColor | COLOR_INACTIVECAPTIONTEXT,
    clBtnHighlight = clSystemColor | COLOR_BTNHIGHLIGHT,
    cl3DDkShadow = clSystemColor | COLOR_3DDKSHADOW,
    cl3DLight = clSystemColor | COLOR_3DLIGHT,
    clInfoText = clSystemColor | COLOR_INFOTEXT,
    clInfoBk = clSystemColor | COLOR_INFOBK,
    clHotLight = clSystemColor | COLOR_HOTLIGHT,
    clGradientActiveCaption = clSystemColor | COLOR_GRADIENTACTIVECAPTION,
    clGradientInactiveCaption = clSystemColor | COLOR_GRADIENTINACTIVECAPTION,
    clMenuHighlight = clSystemColor | COLOR_MENUHILIGHT,
    clMenuBar = clSystemColor | COLOR_MENUBAR,

    clBlack = 0x000000,
    clMaroon = 0x000080,
    clGreen = 0x008000,
    clOlive = 0x008080,
    clNavy = 0x800000,
    clPurple = 0x800080,
    clTeal = 0x808000,
    clGray = 0x808080,
    clSilver = 0xC0C0C0,
    clRed = 0x0000FF,
    clLime = 0x00FF00,
    clYellow = 0x00FFFF,
    clBlue = 0xFF0000,
    clFuchsia = 0xFF00FF,
    clAqua = 0xFFFF00,
    clLtGray = 0xC0C0C0,
    clDkGray = 0x808080,
    clWhite = 0xFFFFFF,
    clMoneyGreen = 0xC0DCC0,
    clSkyBlue = 0xF0CAA6,
    clCream = 0xF0FBFF,
    clMedGray = 0xA4A0A0,
    clNone = 0x1FFFFFFF,
    clDefault = 0x20000000,
};

constexpr TColor TColorOf(std::uint32_t v) { return static_cast<TColor>(static_cast<std::int32_t>(v)); }

// The RGB value of a colour: system colours through the fixed classic table.
std::int32_t ColorToRGB(TColor Color);
// Names both ways ("clBtnFace"); case-insensitive on the way in.
bool ColorToIdent(std::int32_t Color, AnsiString& Ident);
bool IdentToColor(const AnsiString& Ident, std::int32_t& Color);
// A name or a number ("$00FF8000", "255"); raises EConvertError otherwise.
TColor StringToColor(const AnsiString& S);
// The name when there is one, else "$00BBGGRR".
AnsiString ColorToString(TColor Color);
// Streams write colours by name where one exists.
const TIdentMap* IdentMapOf(TColor*);

// ---------------------------------------------------------------------------
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
KW_ENUM_INFO(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate)
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
KW_ENUM_INFO(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
             pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor)
// The mix mode (R2_*) of a pen mode.
int PenModeToROP2(TPenMode Mode);

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
KW_ENUM_INFO(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross)

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
KW_ENUM_INFO(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
KW_ENUM_INFO(TFontPitch, fpDefault, fpVariable, fpFixed)
// The rendering quality of a font; the ordinals are LOGFONT's lfQuality values.
enum TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural };
KW_ENUM_INFO(TFontQuality, fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType,
             fqClearTypeNatural)
using TFontCharset = std::uint8_t;
using TSize = SIZE;

class TBitmap;
class TCanvas;
class TGraphic;

// Base of the drawing tools: a change notice for the canvas that uses them.
class TGraphicsObject : public TPersistent {
    KW_CLASS(TGraphicsObject, TPersistent)
public:
    TNotifyEvent OnChange;
protected:
    virtual void Changed();
};

class TPen : public TGraphicsObject {
    KW_CLASS(TPen, TGraphicsObject)
public:
    TPen();
    ~TPen() override;
    void Assign(TPersistent* Source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    // The pen handle, made on demand; assigning one adopts it (the pen owns it).
    HPEN Handle();
    void SetHandle(HPEN Value);

private:
    void FreeHandle();
    TColor FColor = clBlack;
    TPenMode FMode = pmCopy;
    TPenStyle FStyle = psSolid;
    int FWidth = 1;
    HPEN FHandle = nullptr;
    // The handle was made here from the properties (not handed in by SetHandle).
    bool FHandleMade = false;
};

class TBrush : public TGraphicsObject {
    KW_CLASS(TBrush, TGraphicsObject)
public:
    TBrush();
    ~TBrush() override;
    void Assign(TPersistent* Source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    // A pattern bitmap (copied); it wins over the style. nullptr removes it.
    TBitmap* Bitmap() const { return FBitmap.get(); }
    void SetBitmap(TBitmap* Value);
    HBRUSH Handle();
    void SetHandle(HBRUSH Value);

private:
    void FreeHandle();
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    std::unique_ptr<TBitmap> FBitmap;
    HBRUSH FHandle = nullptr;
    // The handle was made here from the properties (not handed in by SetHandle).
    bool FHandleMade = false;
};

class TFont : public TGraphicsObject {
    KW_CLASS(TFont, TGraphicsObject)
public:
    TFont();
    ~TFont() override;
    void Assign(TPersistent* Source) override;

    AnsiString Name() const { return FName; }
    void SetName(const AnsiString& Value);
    // Points at PixelsPerInch; Height = -MulDiv(Size, PixelsPerInch, 72).
    int Size() const;
    void SetSize(int Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    // Tenths of a degree, counter-clockwise (the run's escapement).
    int Orientation() const { return FOrientation; }
    void SetOrientation(int Value);
    TFontQuality Quality() const { return FQuality; }
    void SetQuality(TFontQuality Value);
    int PixelsPerInch = 96;
    HFONT Handle();
    void SetHandle(HFONT Value);
    // For owners that give the font another colour or style at creation: the
    // present ones become those not stored, so that a value equal to the
    // class's default is written and read back rather than replaced by the
    // owner's.
    void KeepStartingValues() {
        FStartColor = FColor;
        FStartStyle = FStyle;
    }

private:
    void FreeHandle();
    TColor FStartColor = clWindowText;
    TFontStyles FStartStyle;
    AnsiString FName = "MS Sans Serif";
    int FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    int FOrientation = 0;
    TFontQuality FQuality = fqDefault;
    HFONT FHandle = nullptr;
    // The handle was made here from the properties (not handed in by SetHandle).
    bool FHandleMade = false;
};

// ---------------------------------------------------------------------------
enum TCanvasStates { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = TSet<TCanvasStates>;
enum TFillStyle { fsSurface, fsBorder };
using TCopyMode = DWORD;

// Drawing on a device context with the pen, brush and font selected lazily
// before each call. Texts are code page 1251 as the program keeps them.
class TCanvas : public TPersistent {
    KW_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    ~TCanvas() override;

    HDC Handle();
    // Binds a DC made elsewhere (the canvas does not free it); nullptr unbinds.
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TPen* Pen() const { return FPen.get(); }
    TBrush* Brush() const { return FBrush.get(); }
    TFont* Font() const { return FFont.get(); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }

    TPoint PenPos();
    void SetPenPos(TPoint Value) { MoveTo(Value.x, Value.y); }
    TCopyMode CopyMode = SRCCOPY;
    // The logical bounds of what can be drawn.
    TRect ClipRect();
    TColor Pixels(int X, int Y);
    void SetPixels(int X, int Y, TColor Value);
    // DrawText flags used by TextRect (only the alignment ones matter).
    int TextFlags = 0;

    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Polygon(const TPoint* Points, int Count);
    void Polyline(const TPoint* Points, int Count);
    void Polygon(const std::vector<TPoint>& Points) { Polygon(Points.data(), static_cast<int>(Points.size())); }
    void Polyline(const std::vector<TPoint>& Points) { Polyline(Points.data(), static_cast<int>(Points.size())); }
    void PolyBezier(const TPoint* Points, int Count);
    void PolyBezierTo(const TPoint* Points, int Count);
    void FillRect(const TRect& Rect);
    void FrameRect(const TRect& Rect);
    void DrawFocusRect(const TRect& Rect);
    void FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle);

    void TextOut(int X, int Y, const AnsiString& Text);
    // Text clipped to Rect; the background is filled unless the brush is clear.
    void TextRect(const TRect& Rect, int X, int Y, const AnsiString& Text);
    TSize TextExtent(const AnsiString& Text);
    int TextWidth(const AnsiString& Text) { return TextExtent(Text).cx; }
    int TextHeight(const AnsiString& Text) { return TextExtent(Text).cy; }

    void Draw(int X, int Y, TGraphic* Graphic);
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // Copies Source of Bitmap with Color replaced by the brush.
    void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

    // Deselects the tools so their handles may change; the DC is kept.
    void Refresh();
    void Lock() {}
    void Unlock() {}

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    // Makes a DC when none is bound (TControlCanvas, bitmap canvases).
    virtual void CreateHandle() {}
    // Drops the DC (the owner frees it); tools are deselected first.
    void FreeHandleOnly();
    void RequiredState(TCanvasState ReqState);
    virtual void Changing();
    virtual void Changed();

private:
    void FontChanged(TObject*);
    void PenChanged(TObject*);
    void BrushChanged(TObject*);
    void DeselectHandles();

    HDC FHandle = nullptr;
    TCanvasState FState;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TFont> FFont;
    HGDIOBJ FOldPen = nullptr, FOldBrush = nullptr, FOldFont = nullptr;
};

// ---------------------------------------------------------------------------
class TGraphic : public TPersistent {
    KW_CLASS(TGraphic, TPersistent)
public:
    TGraphic() = default;
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;
    virtual bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    bool Modified = false;

    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
    void LoadFromFile(const AnsiString& FileName);
    // Atomic: written to a temporary file, then renamed; failures raise.
    virtual void SaveToFile(const AnsiString& FileName);

    // Draws into Rect of the canvas (stretching when the sizes differ).
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;

    // Form files keep the picture as the binary property "Data".
    void DefineProperties(TFiler* Filer) override;

    TNotifyEvent OnChange;

protected:
    friend class TPicture;
    virtual void Changed(TObject* Sender);
    // The "Data" property's bytes: the stream contents by default.
    virtual void ReadData(TStream* Stream);
    virtual void WriteData(TStream* Stream);
    bool FTransparent = false;
};
using TGraphicClass = TClass;

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
KW_ENUM_INFO(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom)
enum TTransparentMode { tmAuto, tmFixed };
KW_ENUM_INFO(TTransparentMode, tmAuto, tmFixed)

// A bitmap: 1, 24 or 32 bits per pixel (pfDevice is 32); new and enlarged
// areas are white. Assign copies the pixels (value semantics).
class TBitmap : public TGraphic {
    KW_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    ~TBitmap() override;
    void Assign(TPersistent* Source) override;

    bool Empty() const override;
    int Width() const override;
    int Height() const override;
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;
    void SetSize(int AWidth, int AHeight);

    TPixelFormat PixelFormat() const;
    void SetPixelFormat(TPixelFormat Value);
    bool Monochrome() const { return PixelFormat() == pf1bit; }
    void SetMonochrome(bool Value);

    // Rows: pf24bit is B,G,R padded to 4 bytes; pf32bit B,G,R,x; pf1bit
    // most significant bit first. Raises EInvalidGraphicOperation out of range.
    void* ScanLine(int Row);

    TCanvas* Canvas();
    HBITMAP Handle();
    // Adopts the bitmap (the TBitmap then owns it).
    void SetHandle(HBITMAP Value);
    // Gives the handle to the caller; the TBitmap becomes empty.
    HBITMAP ReleaseHandle();
    // The logical palette of the picture's colour table (a 4 or 8-bit file),
    // or nullptr. Setting one adopts it (the TBitmap then owns it).
    HPALETTE Palette() const { return FPalette; }
    void SetPalette(HPALETTE Value);

    // The colour keyed out when drawn transparent: the bottom-left pixel
    // in tmAuto, or the fixed colour.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor Value);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);

    void LoadFromStream(TStream* Stream) override;   // BMP
    void SaveToStream(TStream* Stream) override;     // BMP
    // A bitmap registered under that name (see RegisterResourceBitmap).
    void LoadFromResourceName(HINSTANCE Instance, const AnsiString& ResName);
    void Dormant() {}
    void FreeImage() {}
    void Mask(TColor TransparentColor);

    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

protected:
    // A 32-bit byte count, then the BMP file.
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;

private:
    void EnsureHandle();
    void CanvasChanging(TObject*);
    void CanvasChanged(TObject*);
    void Touched();
    HBITMAP FHandle = nullptr;
    HPALETTE FPalette = nullptr;
    HDC FDC = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = tmAuto;
    TPixelFormat FPixelFormat = pfDevice;   // kept while the bitmap is empty
    // The size asked for while one side is still 0 (an image of no pixels
    // keeps no size), so the other side can follow.
    int FEmptyWidth = 0, FEmptyHeight = 0;
};

// Named bitmaps for LoadFromResourceName: BMP file contents compiled into
// the program. The data must stay alive.
void RegisterResourceBitmap(const AnsiString& Name, const void* BmpData, std::size_t Size);

// An icon: pixels with an alpha channel (ICO and PNG files).
class TIcon : public TGraphic {
    KW_CLASS(TIcon, TGraphic)
public:
    TIcon();
    ~TIcon() override;
    void Assign(TPersistent* Source) override;
    bool Empty() const override;
    int Width() const override;
    int Height() const override;
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    bool Transparent() const override { return true; }
    // The colour pixels (32 bits, alpha in the top byte of each pixel).
    TBitmap* Bitmap();

private:
    struct Data;
    std::unique_ptr<Data> FData;
};

class TMetafileRecorder;

// A recorded picture kept as an enhanced-metafile record stream.
class TMetafile : public TGraphic {
    KW_CLASS(TMetafile, TGraphic)
public:
    TMetafile();
    ~TMetafile() override;
    void Assign(TPersistent* Source) override;
    bool Empty() const override;
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void SetWidth(int Value) override { FWidth = Value; Changed(this); }
    void SetHeight(int Value) override { FHeight = Value; Changed(this); }
    // The size in 0.01 mm (from the pixel size at 96 dots per inch).
    int MMWidth() const;
    int MMHeight() const;
    // Saved as an enhanced metafile, or else as a placeable Windows metafile.
    bool Enhanced = true;
    // Either kind of file; other bytes raise EInvalidGraphic.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // A ".wmf" file is a Windows metafile whatever Enhanced says.
    void SaveToFile(const AnsiString& FileName) override;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    void Clear();

    // The recording as enhanced-metafile file bytes.
    const std::vector<std::uint8_t>& Data() const { return FBytes; }

private:
    friend class TMetafileCanvas;
    std::vector<std::uint8_t> FBytes;
    int FWidth = 0, FHeight = 0;
};

// A canvas that records into a TMetafile: its drawing calls become
// enhanced-metafile records, stored when the canvas is destroyed. While it records, IsMetafiling tells drawing code to
// skip effects a recording cannot keep (alpha blending).
class TMetafileCanvas : public TCanvas {
    KW_CLASS(TMetafileCanvas, TCanvas)
public:
    TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice);
    ~TMetafileCanvas() override;
    static bool IsMetafiling(HDC DC);

private:
    TMetafile* FMetafile;
    std::unique_ptr<TBitmap> FSurface;
    std::unique_ptr<TMetafileRecorder> FRecorder;
};

// One polymorphic picture: bitmap, icon, metafile or any registered format.
class TPicture : public TPersistent {
    KW_CLASS(TPicture, TPersistent)
public:
    TPicture();
    ~TPicture() override;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    void SetGraphic(TGraphic* Value);   // copies
    // Typed access: replaces the graphic with an empty one of that type when needed.
    TBitmap* Bitmap();
    TIcon* Icon();
    TMetafile* Metafile();
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }
    bool Empty() const { return !FGraphic || FGraphic->Empty(); }

    // By the file's extension; raises EInvalidGraphic for unknown ones.
    void LoadFromFile(const AnsiString& FileName);
    void SaveToFile(const AnsiString& FileName);

    static void RegisterFileFormat(const AnsiString& Extension, const AnsiString& Description, TGraphicClass GraphicClass);
    static void UnregisterGraphicClass(TGraphicClass GraphicClass);
    static TGraphicClass FindGraphicClass(const AnsiString& Extension);

    TNotifyEvent OnChange;

private:
    void GraphicChanged(TObject*);
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);
    std::unique_ptr<TGraphic> FGraphic;
};

// Open and save dialog filters of the registered formats: "Description
// (*.ext)|*.ext" per extension. For TGraphic itself (all formats) an
// "All (...)" entry comes first; for a class only its own extensions.
AnsiString GraphicFilter(TGraphicClass GraphicClass);
// The first extension registered for the class ("bmp"), "" when none.
AnsiString GraphicExtension(TGraphicClass GraphicClass);
// "*.ext1;*.ext2" of the class's extensions.
AnsiString GraphicFileMask(TGraphicClass GraphicClass);

class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};
class EInvalidGraphicOperation : public Exception {
public:
    using Exception::Exception;
};
