// Graphics: colours, drawing tools, the canvas and the graphic classes over
// the device contexts of WinGdi. The canvas selects its tools lazily, right
// before a call needs them; texts go to the device context as code page 1251
// bytes, converted in one place below it.
#include "platform/gdi/Graphics.h"
#include "platform/gdi/BitmapFormats.h"
#include "platform/gdi/MetafilePlayer.h"
#include "platform/gdi/MetafileRecorder.h"
#include "platform/gdi/MetafileWriter.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/Files.h"
#include "platform/gdi/GdiPrivate.h"
#include "platform/rtl/SysUtils.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <type_traits>

// ===========================================================================
// Colours
// ===========================================================================

namespace {

// Turns colours, pens, brushes and fonts into device context state and gives the picture classes
// their loading, saving and drawing. Changing a tool drops its cached handle where needed and
// fires OnChange; the owning canvas then clears a flag, and RequiredState selects the tool again
// before the next call that needs it. A bitmap lends its memory device context to its own canvas,
// whose change events travel through the bitmap to the picture holding it. Pictures read from
// outside pass size checks before decoding. Tools and bitmaps must leave a device context before
// that context or the selected object goes.
const TIdentMap& ColorIdents() {
    static const TIdentMap map{
        {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
        {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
        {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
        {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
        {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"}, {clMedGray, "clMedGray"},
        {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"},
        {clAppWorkSpace, "clAppWorkSpace"}, {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"},
        {clBtnHighlight, "clBtnHighlight"}, {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"},
        {clCaptionText, "clCaptionText"}, {clDefault, "clDefault"},
        {clGradientActiveCaption, "clGradientActiveCaption"},
        {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
        {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clHotLight, "clHotLight"},
        {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
        {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"},
        {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"},
        {clMenuText, "clMenuText"}, {clNone, "clNone"}, {clScrollBar, "clScrollBar"},
        {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"},
        {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
    };
    return map;
}

}  // namespace

// A negative value has its top bit set and stands for a system colour whose index is the low byte:
// 0x80000005 asks GetSysColor for index 5. Everything else is returned as it is, so callers that
// need a pure 24-bit colour mask the result themselves.
std::int32_t ColorToRGB(TColor Color) {
    if (Color < 0) return static_cast<std::int32_t>(GetSysColor(Color & 0xFF));
    return Color;
}

bool ColorToIdent(std::int32_t Color, AnsiString& Ident) { return ColorIdents().IntToIdent(Color, Ident); }
// Color is written only when the name is found, so a caller's earlier value survives a failed
// lookup.
bool IdentToColor(const AnsiString& Ident, std::int32_t& Color) {
    int v = 0;
    if (!ColorIdents().IdentToInt(Ident, v)) return false;
    Color = v;
    return true;
}

// Names are tried first; text that is no known name goes to StrToInt, which also decides what
// happens to text that is no number.
TColor StringToColor(const AnsiString& S) {
    std::int32_t c = 0;
    if (IdentToColor(S, c)) return static_cast<TColor>(c);
    return static_cast<TColor>(StrToInt(S));
}

// A colour without a name is written with all eight hex digits, so the high byte that marks system
// colours is kept: 0x123456 becomes $00123456.
AnsiString ColorToString(TColor Color) {
    AnsiString ident;
    if (ColorToIdent(Color, ident)) return ident;
    return "$" + IntToHex(static_cast<int>(Color), 8);
}

// The pointer is there to pick the overload for TColor by its type; its value is not read.
const TIdentMap* IdentMapOf(TColor*) { return &ColorIdents(); }

// The mode is used directly as an index, so the table has to stay in the order of TPenMode. A
// value outside 0 to 15 draws as a plain copy pen.
int PenModeToROP2(TPenMode Mode) {
    static const int table[16] = {R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN,
                                  R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN,
                                  R2_MERGEPEN, R2_NOTMERGEPEN, R2_MASKPEN, R2_NOTMASKPEN, R2_XORPEN, R2_NOTXORPEN};
    int m = static_cast<int>(Mode);
    return m >= 0 && m < 16 ? table[m] : R2_COPYPEN;
}

// ===========================================================================
// Drawing tools
// ===========================================================================

KW_IMPLEMENT_CLASS(TGraphicsObject)
void TGraphicsObject::DescribeClass(TClassBuilder<TGraphicsObject>&) {}
// Tools report every change through here. For a canvas's own tools the listener is PenChanged,
// BrushChanged or FontChanged, which marks the selection in the device context as out of date.
void TGraphicsObject::Changed() { OnChange(this); }

KW_IMPLEMENT_CLASS(TPen)
void TPen::DescribeClass(TClassBuilder<TPen>& c) {
    c.Property("Color", &TPen::Color, &TPen::SetColor).Default(clBlack);
    c.Property("Mode", &TPen::Mode, &TPen::SetMode).Default(pmCopy);
    c.Property("Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
    c.Property("Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

TPen::TPen() = default;
TPen::~TPen() { FreeHandle(); }

// Deletes the handle whether Handle() made it or SetHandle took it over, so the pen owns both
// kinds. FHandleMade is true only for a handle built from the fields; the next Handle() call
// builds a new one from them.
void TPen::FreeHandle() {
    if (FHandle) DeleteObject(FHandle);
    FHandle = nullptr;
    FHandleMade = false;
}

void TPen::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        // The handle stays when the pen it makes stays (a series prepares
        // its pointer's pen before every point).
        if (!(FHandleMade && FColor == p->FColor && FStyle == p->FStyle && FWidth == p->FWidth)) FreeHandle();
        // The mode is missing from the test above because it is no part of the pen object:
        // RequiredState sets it on the device context. A handle taken over by SetHandle is dropped
        // in any case, since the fields may not describe it fully.
        FColor = p->FColor;
        FMode = p->FMode;
        FStyle = p->FStyle;
        FWidth = p->FWidth;
        // Fired even when nothing differed, which costs the canvas one more selection of the same
        // handle.
        Changed();
        return;
    }
    inherited::Assign(Source);
}

void TPen::SetColor(TColor Value) { if (FColor != Value) { FColor = Value; FreeHandle(); Changed(); } }
// The handle is kept, unlike in the other setters, because the mode is applied with SetROP2.
// Changed() is still needed: it clears csPenValid, and without that RequiredState would leave the
// old mode in place.
void TPen::SetMode(TPenMode Value) { if (FMode != Value) { FMode = Value; Changed(); } }
void TPen::SetStyle(TPenStyle Value) { if (FStyle != Value) { FStyle = Value; FreeHandle(); Changed(); } }
// Negative widths are ignored without a change event; 0 is accepted and handed to CreatePen.
void TPen::SetWidth(int Value) { if (Value >= 0 && FWidth != Value) { FWidth = Value; FreeHandle(); Changed(); } }

// The handle is made on first use and kept until a property it depends on changes. If creation
// fails, FHandle stays null and the next call tries again.
HPEN TPen::Handle() {
    if (!FHandle) {
        COLORREF c = static_cast<COLORREF>(ColorToRGB(FColor)) & 0xFFFFFF;
        // Both styles become the same one-pixel cosmetic pen with alternate dots, so FWidth has no
        // effect on them.
        if (FStyle == psAlternate || FStyle == psUserStyle) {
            LOGBRUSH lb;
            lb.lbColor = c;
            FHandle = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
        } else {
            // Indexed by TPenStyle, so the entries must follow its order from psSolid to
            // psInsideFrame. The clamp keeps a value outside the enumeration inside the seven
            // entries.
            static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
            FHandle = CreatePen(styles[std::clamp(static_cast<int>(FStyle), 0, 6)], FWidth, c);
        }
        FHandleMade = FHandle != nullptr;
    }
    return FHandle;
}

// The pen takes ownership of Value and deletes it later. With a null Value the fields stay as they
// were, and the next Handle() builds a pen from them.
void TPen::SetHandle(HPEN Value) {
    if (Value == FHandle) return;
    FreeHandle();
    FHandle = Value;
    LOGPEN lp;
    if (Value && GetObject(Value, sizeof lp, &lp)) {
        // The fields are written directly, not through the setters, because a setter would free
        // the handle that has just been taken over.
        FColor = static_cast<TColor>(lp.lopnColor);
        FWidth = lp.lopnWidth.x;
        int s = static_cast<int>(lp.lopnStyle & PS_STYLE_MASK);
        // Styles up to PS_INSIDEFRAME are cast straight across, the reverse of the table in
        // Handle(). Of the rest, PS_ALTERNATE has its own value and the others read as
        // psUserStyle.
        FStyle = s <= PS_INSIDEFRAME ? static_cast<TPenStyle>(s) : s == PS_ALTERNATE ? psAlternate : psUserStyle;
    }
    Changed();
}

KW_IMPLEMENT_CLASS(TBrush)
void TBrush::DescribeClass(TClassBuilder<TBrush>& c) {
    c.Property("Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite);
    c.Property("Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

TBrush::TBrush() = default;
TBrush::~TBrush() { FreeHandle(); }

void TBrush::FreeHandle() {
    if (FHandle) DeleteObject(FHandle);
    FHandle = nullptr;
    FHandleMade = false;
}

// Copies colour, style and pattern. The handle is dropped without comparing, unlike in
// TPen::Assign, because two pattern bitmaps cannot be told equal from the fields.
void TBrush::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        FreeHandle();
        FColor = b->FColor;
        FStyle = b->FStyle;
        if (b->FBitmap) {
            // The pattern gets a bitmap of its own, and TBitmap::Assign copies the pixels, so
            // later drawing on the source's pattern does not reach this brush.
            FBitmap = std::make_unique<TBitmap>();
            FBitmap->Assign(b->FBitmap.get());
        } else {
            FBitmap.reset();
        }
        Changed();
        return;
    }
    inherited::Assign(Source);
}

// Giving a clear brush a colour makes it solid. That is why the early return also tests the style:
// a clear brush that is already white still has to become solid on SetColor(clWhite), and
// TBitmap::Assign counts on this when it whitens its canvas.
void TBrush::SetColor(TColor Value) {
    if (FColor == Value && FStyle != bsClear) return;
    FColor = Value;
    if (FStyle == bsClear) FStyle = bsSolid;
    FreeHandle();
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value) { if (FStyle != Value) { FStyle = Value; FreeHandle(); Changed(); } }

void TBrush::SetBitmap(TBitmap* Value) {
    // No bitmap for none: the handle stays (canvases clear the bitmap before
    // every plain fill).
    if (Value || FBitmap || !FHandleMade) FreeHandle();
    // The brush keeps a copy, so the caller still owns Value and may change or delete it
    // afterwards.
    if (Value) {
        FBitmap = std::make_unique<TBitmap>();
        FBitmap->Assign(Value);
    } else {
        FBitmap.reset();
    }
    Changed();
}

HBRUSH TBrush::Handle() {
    if (!FHandle) {
        COLORREF c = static_cast<COLORREF>(ColorToRGB(FColor)) & 0xFFFFFF;
        // A pattern bitmap with pixels wins over style and colour. An empty one is passed over,
        // and the brush falls back to its style.
        if (FBitmap && !FBitmap->Empty()) {
            FHandle = CreatePatternBrush(FBitmap->Handle());
        } else if (FStyle == bsClear) {
            LOGBRUSH lb;
            lb.lbStyle = BS_NULL;
            FHandle = CreateBrushIndirect(&lb);
        } else if (FStyle == bsSolid) {
            FHandle = CreateSolidBrush(c);
        } else {
            // The hatch number is the distance from bsHorizontal, so the hatch styles must stand
            // in the order of the HS_ constants. SetHandle adds bsHorizontal again to come back.
            FHandle = CreateHatchBrush(static_cast<int>(FStyle) - bsHorizontal, c);
        }
        FHandleMade = FHandle != nullptr;
    }
    return FHandle;
}

// Takes ownership of Value, as the pen does. Colour and style are read back into the fields
// without the setters, which would free the new handle; a style that is neither null nor hatched
// reads as bsSolid.
void TBrush::SetHandle(HBRUSH Value) {
    if (Value == FHandle) return;
    FreeHandle();
    FHandle = Value;
    LOGBRUSH lb;
    if (Value && GetObject(Value, sizeof lb, &lb)) {
        FColor = static_cast<TColor>(lb.lbColor);
        if (lb.lbStyle == BS_NULL) FStyle = bsClear;
        else if (lb.lbStyle == BS_HATCHED) FStyle = static_cast<TBrushStyle>(bsHorizontal + static_cast<int>(lb.lbHatch));
        else FStyle = bsSolid;
    }
    Changed();
}

KW_IMPLEMENT_CLASS(TFont)
void TFont::DescribeClass(TClassBuilder<TFont>& c) {
    c.Property("Charset", &TFont::Charset, &TFont::SetCharset).Default(DEFAULT_CHARSET);
    // The default colour is asked from each font through FStartColor, so a font whose usual colour
    // is not clWindowText is compared with its own starting value. Style does the same with
    // FStartStyle.
    c.Property("Color", &TFont::Color, &TFont::SetColor).Default(clWindowText).InstanceDefault([](const TFont& f) {
        return f.FStartColor;
    });
    c.Property("Height", &TFont::Height, &TFont::SetHeight);
    c.Property("Name", &TFont::Name, &TFont::SetName);
    c.Property("Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0);
    c.Property("Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
    c.Property("Quality", &TFont::Quality, &TFont::SetQuality).Default(fqDefault);
    // Size is computed from Height, which is already a property of its own, so it is not stored a
    // second time.
    c.Property("Size", &TFont::Size, &TFont::SetSize).Stored(false);
    c.Property("Style", &TFont::Style, &TFont::SetStyle).Default(TFontStyles{}).InstanceDefault([](const TFont& f) {
        return f.FStartStyle;
    });
}

TFont::TFont() = default;
TFont::~TFont() { FreeHandle(); }

void TFont::FreeHandle() {
    if (FHandle) DeleteObject(FHandle);
    FHandle = nullptr;
    FHandleMade = false;
}

void TFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        // The size in points stays when the resolutions differ.
        const int height = PixelsPerInch == f->PixelsPerInch ? f->FHeight : -MulDiv(f->Size(), PixelsPerInch, 72);
        // The handle stays when the font it makes stays (a chart assigns
        // the same label font before every label).
        if (!(FHandleMade && FName == f->FName && FStyle == f->FStyle && FCharset == f->FCharset &&
              FPitch == f->FPitch && FOrientation == f->FOrientation && FQuality == f->FQuality && FHeight == height))
            FreeHandle();
        // The colour is not part of the test above because the font handle does not carry it. The
        // test uses the converted height, so a source with another resolution keeps the handle
        // only when the result in pixels is the same.
        FName = f->FName;
        FColor = f->FColor;
        FStyle = f->FStyle;
        FCharset = f->FCharset;
        FPitch = f->FPitch;
        FOrientation = f->FOrientation;
        FQuality = f->FQuality;
        // From 96 to 120 dpi, a height of -13 is 10 points by Size(), and MulDiv(10, 120, 72)
        // gives 17, so the height stored here is -17.
        FHeight = height;
        Changed();
        return;
    }
    inherited::Assign(Source);
}

// An empty name is ignored, so the font keeps the face it had.
void TFont::SetName(const AnsiString& Value) { if (!Value.IsEmpty() && FName != Value) { FName = Value; FreeHandle(); Changed(); } }
// Heights are negative for a size in points, hence the minus sign here and in SetSize. At 96 dpi,
// 10 points become -MulDiv(10, 96, 72) = -13, and -13 comes back as 9.75, rounded to 10. A
// positive height gives a negative size.
int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, PixelsPerInch, 72)); }
void TFont::SetHeight(int Value) { if (FHeight != Value) { FHeight = Value; FreeHandle(); Changed(); } }
// The handle stays: the text colour belongs to the device context, and RequiredState sets it once
// Changed() has cleared csFontValid.
void TFont::SetColor(TColor Value) { if (FColor != Value) { FColor = Value; Changed(); } }
void TFont::SetStyle(TFontStyles Value) { if (!(FStyle == Value)) { FStyle = Value; FreeHandle(); Changed(); } }
void TFont::SetCharset(TFontCharset Value) { if (FCharset != Value) { FCharset = Value; FreeHandle(); Changed(); } }
void TFont::SetPitch(TFontPitch Value) { if (FPitch != Value) { FPitch = Value; FreeHandle(); Changed(); } }
void TFont::SetOrientation(int Value) { if (FOrientation != Value) { FOrientation = Value; FreeHandle(); Changed(); } }
void TFont::SetQuality(TFontQuality Value) { if (FQuality != Value) { FQuality = Value; FreeHandle(); Changed(); } }

HFONT TFont::Handle() {
    if (!FHandle) {
        LOGFONT lf;
        lf.lfHeight = FHeight;
        // Escapement and orientation get the same angle, in tenths of a degree, so the line and
        // its letters turn together: 900 runs straight up.
        lf.lfEscapement = FOrientation;
        lf.lfOrientation = FOrientation;
        lf.lfQuality = static_cast<BYTE>(FQuality);
        lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = FStyle.Contains(fsItalic);
        lf.lfUnderline = FStyle.Contains(fsUnderline);
        lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
        lf.lfCharSet = FCharset;
        lf.lfPitchAndFamily = static_cast<BYTE>(FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH);
        std::strncpy(lf.lfFaceName, FName.c_str(), LF_FACESIZE - 1);
        FHandle = CreateFontIndirect(&lf);
        FHandleMade = FHandle != nullptr;
    }
    return FHandle;
}

void TFont::SetHandle(HFONT Value) {
    if (Value == FHandle) return;
    FreeHandle();
    FHandle = Value;
    LOGFONT lf;
    if (Value && GetObject(Value, sizeof lf, &lf)) {
        FHeight = lf.lfHeight;
        FName = lf.lfFaceName;
        FOrientation = lf.lfEscapement;
        // Quality values beyond the last one TFontQuality knows become fqDefault instead of being
        // cast to a value with no name.
        FQuality = lf.lfQuality <= fqClearTypeNatural ? static_cast<TFontQuality>(lf.lfQuality) : fqDefault;
        FCharset = lf.lfCharSet;
        TFontStyles s;
        // Weights from FW_SEMIBOLD up count as bold. Handle() writes just FW_BOLD or FW_NORMAL, so
        // a font taken over at weight 600 keeps it while its handle lives and turns into 700 when
        // a property change rebuilds it.
        if (lf.lfWeight >= FW_SEMIBOLD) s << fsBold;
        if (lf.lfItalic) s << fsItalic;
        if (lf.lfUnderline) s << fsUnderline;
        if (lf.lfStrikeOut) s << fsStrikeOut;
        FStyle = s;
    }
    Changed();
}

// ===========================================================================
// Canvas
// ===========================================================================

KW_IMPLEMENT_CLASS(TCanvas)
void TCanvas::DescribeClass(TClassBuilder<TCanvas>&) {}

// The three tools live as long as the canvas and report their changes to it. The handlers clear a
// flag and select nothing, so a tool can be changed many times between two drawing calls and is
// selected once.
TCanvas::TCanvas() : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>()) {
    FPen->OnChange = TNotifyEvent(this, &TCanvas::PenChanged);
    FBrush->OnChange = TNotifyEvent(this, &TCanvas::BrushChanged);
    FFont->OnChange = TNotifyEvent(this, &TCanvas::FontChanged);
}

// The tools are deleted after this body, so they must be out of the device context first. The
// context itself is not deleted: it belongs to whoever passed it to SetHandle.
TCanvas::~TCanvas() { DeselectHandles(); }

void TCanvas::PenChanged(TObject*) { FState >> csPenValid; }
void TCanvas::BrushChanged(TObject*) { FState >> csBrushValid; }
void TCanvas::FontChanged(TObject*) { FState >> csFontValid; }

// Whoever takes the handle draws with the canvas' pen, brush and font through
// the API, so they are selected first.
HDC TCanvas::Handle() {
    if (!FHandle) CreateHandle();
    // CreateHandle may leave the canvas without a device context. The caller then gets nullptr
    // here, while drawing methods throw from RequiredState.
    if (!FHandle) return nullptr;
    // What the caller draws through the handle cannot be seen from here, so the change is
    // announced in advance. No OnChange follows; a caller that draws this way has to report the
    // change itself if someone listens.
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid, csFontValid});
    return FHandle;
}

// Puts back the objects the device context held before the canvas first selected its own.
// Afterwards only csHandleValid is left, so each tool is selected again when a call next asks for
// it.
void TCanvas::DeselectHandles() {
    if (FHandle) {
        if (FOldPen) SelectObject(FHandle, FOldPen);
        if (FOldBrush) SelectObject(FHandle, FOldBrush);
        if (FOldFont) SelectObject(FHandle, FOldFont);
    }
    FOldPen = FOldBrush = FOldFont = nullptr;
    FState = FHandle ? TCanvasState{csHandleValid} : TCanvasState{};
}

void TCanvas::SetHandle(HDC Value) {
    if (FHandle == Value) return;
    // Has to run while FHandle is still the old context, because that is where the saved objects
    // belong. The old context is let go, not deleted.
    DeselectHandles();
    FHandle = Value;
    FState = Value ? TCanvasState{csHandleValid} : TCanvasState{};
}

void TCanvas::FreeHandleOnly() { SetHandle(nullptr); }

// Also the way to make the canvas forget its flags after the device context was changed behind its
// back: the next call selects the tools afresh.
void TCanvas::Refresh() { DeselectHandles(); }

// Selects the tools named in Req whose flags are not set, and creates the device context if there
// is none. Every drawing method calls it before touching FHandle, which may be null until then.
void TCanvas::RequiredState(TCanvasState Req) {
    if (!FHandle) CreateHandle();
    if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
    if (Req.Contains(csPenValid) && !FState.Contains(csPenValid)) {
        HGDIOBJ old = SelectObject(FHandle, FPen->Handle());
        // Only the first selection returns the context's original pen. Later ones return this
        // canvas's earlier pen, which may be deleted by now and must not be put back by
        // DeselectHandles. Brush and font follow the same rule.
        if (!FOldPen) FOldPen = old;
        SetROP2(FHandle, PenModeToROP2(FPen->Mode()));
        FState << csPenValid;
    }
    if (Req.Contains(csBrushValid) && !FState.Contains(csBrushValid)) {
        HGDIOBJ old = SelectObject(FHandle, FBrush->Handle());
        if (!FOldBrush) FOldBrush = old;
        // A hatch shows what lies under its gaps, and its background differs
        // from its colour so that no device can merge them into a solid fill.
        const COLORREF rgb = static_cast<COLORREF>(ColorToRGB(FBrush->Color()));
        const bool solid = FBrush->Style() == bsSolid;
        // A solid brush gives its own colour as background, so opaque text stands on the brush
        // colour. Any other style gives the complement: for 0x0000FF the background is 0xFFFF00,
        // the mask removing the high byte that the inversion fills.
        SetBkColor(FHandle, solid ? rgb : ~rgb & 0xFFFFFF);
        SetBkMode(FHandle, solid ? OPAQUE : TRANSPARENT);
        FState << csBrushValid;
    }
    if (Req.Contains(csFontValid) && !FState.Contains(csFontValid)) {
        HGDIOBJ old = SelectObject(FHandle, FFont->Handle());
        if (!FOldFont) FOldFont = old;
        // The text colour is set together with the font, which is why a mere colour change must
        // also clear csFontValid.
        SetTextColor(FHandle, static_cast<COLORREF>(ColorToRGB(FFont->Color())));
        FState << csFontValid;
    }
}

void TCanvas::Changing() { OnChanging(this); }
void TCanvas::Changed() { OnChange(this); }

namespace {
const TCanvasState kPenBrush{csHandleValid, csPenValid, csBrushValid};
const TCanvasState kAll{csHandleValid, csPenValid, csBrushValid, csFontValid};
// TPoint and POINT are the same two 32-bit integers, so point lists go to the
// device context as they are: a long series is not copied on every call.
static_assert(sizeof(TPoint) == sizeof(POINT) && alignof(TPoint) == alignof(POINT));
// AsPoints reinterprets the whole array, so size alone is not enough: x and y must also have the
// same type and lie at the same offsets.
static_assert(offsetof(TPoint, x) == offsetof(POINT, x) && offsetof(TPoint, y) == offsetof(POINT, y));
static_assert(std::is_standard_layout_v<TPoint> && std::is_standard_layout_v<POINT>);
static_assert(std::is_same_v<decltype(TPoint::x), std::int32_t> && std::is_same_v<decltype(POINT::x), std::int32_t>);
const POINT* AsPoints(const TPoint* p) { return reinterpret_cast<const POINT*>(p); }
}  // namespace

// The position is kept by the device context, not by the canvas, so it changes with SetHandle and
// also moves when someone draws through the raw handle.
TPoint TCanvas::PenPos() {
    RequiredState({csHandleValid});
    POINT p;
    GetCurrentPositionEx(FHandle, &p);
    return {p.x, p.y};
}

TRect TCanvas::ClipRect() {
    RequiredState({csHandleValid});
    RECT r;
    GetClipBox(FHandle, &r);
    return {r.left, r.top, r.right, r.bottom};
}

TColor TCanvas::Pixels(int X, int Y) {
    RequiredState({csHandleValid});
    COLORREF c = GetPixel(FHandle, X, Y);
    // A point that GetPixel cannot read comes back as CLR_INVALID and is passed on as that value,
    // so callers can tell it from a real colour.
    return c == CLR_INVALID ? TColorOf(CLR_INVALID) : static_cast<TColor>(c);
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
    Changing();
    RequiredState({csHandleValid, csPenValid});
    SetPixel(FHandle, X, Y, static_cast<COLORREF>(ColorToRGB(Value)));
    Changed();
}

// Nothing is drawn, so no change events are fired.
void TCanvas::MoveTo(int X, int Y) {
    RequiredState({csHandleValid});
    MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
    Changing();
    // The brush is needed for a line too: the gaps of a dashed or dotted pen show the background
    // mode and colour, and those are set with the brush.
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::LineTo(FHandle, X, Y);
    Changed();
}

// Common frame of the closed shapes and curves. Call is expanded after RequiredState, so the
// FHandle inside it is read once the context exists and the pen and brush are selected. The macro
// brings its own semicolons, so it is used alone in a function body.
#define KW_CANVAS_SHAPE(Call) \
    Changing();               \
    RequiredState(kPenBrush); \
    Call;                     \
    Changed();

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) { KW_CANVAS_SHAPE(::Rectangle(FHandle, X1, Y1, X2, Y2)) }
void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) { KW_CANVAS_SHAPE(::Ellipse(FHandle, X1, Y1, X2, Y2)) }
void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) { KW_CANVAS_SHAPE(::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3)) }
void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) { KW_CANVAS_SHAPE(::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4)) }
void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) { KW_CANVAS_SHAPE(::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4)) }
void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) { KW_CANVAS_SHAPE(::Chord(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4)) }
void TCanvas::Polygon(const TPoint* Points, int Count) { KW_CANVAS_SHAPE(::Polygon(FHandle, AsPoints(Points), Count)) }
void TCanvas::Polyline(const TPoint* Points, int Count) { KW_CANVAS_SHAPE(::Polyline(FHandle, AsPoints(Points), Count)) }
void TCanvas::PolyBezier(const TPoint* Points, int Count) { KW_CANVAS_SHAPE(::PolyBezier(FHandle, AsPoints(Points), static_cast<DWORD>(Count))) }
void TCanvas::PolyBezierTo(const TPoint* Points, int Count) { KW_CANVAS_SHAPE(::PolyBezierTo(FHandle, AsPoints(Points), static_cast<DWORD>(Count))) }

void TCanvas::FillRect(const TRect& R) {
    Changing();
    // The brush is passed to the call directly, but a hatch or pattern also takes its background
    // from the device context, and that is set here.
    RequiredState({csHandleValid, csBrushValid});
    RECT rc{R.Left, R.Top, R.Right, R.Bottom};
    ::FillRect(FHandle, &rc, FBrush->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& R) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    RECT rc{R.Left, R.Top, R.Right, R.Bottom};
    ::FrameRect(FHandle, &rc, FBrush->Handle());
    Changed();
}

// The focus rectangle is drawn by inverting, so drawing the same one a second time removes it.
void TCanvas::DrawFocusRect(const TRect& R) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    RECT rc{R.Left, R.Top, R.Right, R.Bottom};
    ::DrawFocusRect(FHandle, &rc);
    Changed();
}

// Fills with the brush's plain colour; its style and bitmap are not used. With fsSurface the area
// is made of pixels that equal Color, otherwise it reaches up to pixels that equal Color.
void TCanvas::FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle) {
    Changing();
    RequiredState(kPenBrush);
    // Four-way fill of the connected area, within the clip box.
    const COLORREF key = static_cast<COLORREF>(ColorToRGB(Color));
    const COLORREF fill = static_cast<COLORREF>(ColorToRGB(FBrush->Color()));
    RECT clip;
    GetClipBox(FHandle, &clip);
    auto inside = [&](int x, int y) {
        if (x < clip.left || y < clip.top || x >= clip.right || y >= clip.bottom) return false;
        COLORREF c = GetPixel(FHandle, x, y);
        // Pixels that already have the fill colour count as outside. This is what ends the loop,
        // since filled points are not taken up again; it also means that starting on a pixel of
        // the fill colour does nothing.
        if (c == CLR_INVALID || c == fill) return false;
        return FillStyle == fsSurface ? c == key : c != key;
    };
    // An explicit stack takes the place of recursion, so a large area uses heap memory and not the
    // call stack.
    std::vector<TPoint> stack{{X, Y}};
    while (!stack.empty()) {
        TPoint p = stack.back();
        stack.pop_back();
        // A point can be pushed by up to four neighbours before it is reached, so it is tested
        // when taken off the stack and not when pushed. The second time it already has the fill
        // colour and is dropped.
        if (!inside(p.x, p.y)) continue;
        SetPixel(FHandle, p.x, p.y, fill);
        stack.push_back({p.x + 1, p.y});
        stack.push_back({p.x - 1, p.y});
        stack.push_back({p.x, p.y + 1});
        stack.push_back({p.x, p.y - 1});
    }
    Changed();
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
    Changing();
    RequiredState(kAll);
    ::TextOut(FHandle, X, Y, Text.c_str(), Text.Length());
    // The pen position follows the run, as callers chain outputs.
    SIZE sz;
    GetTextExtentPoint32(FHandle, Text.c_str(), Text.Length(), &sz);
    // A run 40 pixels wide written at X = 10 leaves the position at 50. Y stays the same, so a
    // following output continues on the same line.
    MoveToEx(FHandle, X + sz.cx, Y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const AnsiString& Text) {
    Changing();
    RequiredState(kAll);
    UINT options = ETO_CLIPPED;
    // Unless the brush is clear, the whole rectangle is first painted in the background colour
    // that the brush state has set; the text is clipped to the rectangle in both cases.
    if (FBrush->Style() != bsClear) options |= ETO_OPAQUE;
    RECT rc{R.Left, R.Top, R.Right, R.Bottom};
    ExtTextOut(FHandle, X, Y, options, &rc, Text.c_str(), static_cast<UINT>(Text.Length()), nullptr);
    Changed();
}

// Measuring needs just the font and draws nothing, so neither pen nor brush is selected and no
// change events are fired.
TSize TCanvas::TextExtent(const AnsiString& Text) {
    RequiredState({csHandleValid, csFontValid});
    SIZE s;
    GetTextExtentPoint32(FHandle, Text.c_str(), Text.Length(), &s);
    return s;
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
    // A missing or empty graphic is skipped before Changing(), so listeners do not hear of a
    // drawing that did not happen.
    if (!Graphic || Graphic->Empty()) return;
    Changing();
    RequiredState({csHandleValid});
    Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    Changing();
    RequiredState({csHandleValid});
    Graphic->Draw(this, R);
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    if (!Canvas) return;
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    // Both sides get their brush state because it sets the background colour, which a blit between
    // a monochrome and a colour surface uses to translate pixels.
    Canvas->RequiredState({csHandleValid, csBrushValid});
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas->Handle(), Source.Left, Source.Top,
               Source.Width(), Source.Height(), CopyMode);
    Changed();
}

// Copies part of a bitmap, stretched to Dest, with the pixels of Color replaced by this canvas's
// brush. It works in three steps: a stretched copy, a one-bit mask of Color taken from that copy,
// and a masked blit of both onto the canvas.
void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
    if (!Bitmap || Bitmap->Empty()) return;
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    const int w = Dest.Width(), h = Dest.Height();
    // The source at the destination's size, and a mask of the colour to replace.
    TBitmap work;
    work.SetSize(w, h);
    HDC wdc = work.Canvas()->Handle();
    StretchBlt(wdc, 0, 0, w, h, Bitmap->Canvas()->Handle(), Source.Left, Source.Top, Source.Width(), Source.Height(), SRCCOPY);
    TBitmap mask;
    // The format comes before the size, because SetSize takes it from FPixelFormat while the
    // bitmap has no pixels; this way the mask is monochrome from the start.
    mask.SetPixelFormat(pf1bit);
    mask.SetSize(w, h);
    // In a blit from colour to monochrome, source pixels equal to the source's background colour
    // become 1 and all others 0. This has to follow the Handle() call above, which sets the
    // background from the brush.
    SetBkColor(wdc, static_cast<COLORREF>(ColorToRGB(Color)));
    BitBlt(mask.Canvas()->Handle(), 0, 0, w, h, wdc, 0, 0, SRCCOPY);
    // Mask 1 (the colour): the brush; mask 0: the source.
    MaskBlt(FHandle, Dest.Left, Dest.Top, w, h, wdc, 0, 0, mask.Handle(), 0, 0, MAKEROP4(PATCOPY, SRCCOPY));
    Changed();
}

// ===========================================================================
// Graphics
// ===========================================================================

KW_IMPLEMENT_CLASS(TGraphic)
void TGraphic::DescribeClass(TClassBuilder<TGraphic>&) {}

void TGraphic::SetTransparent(bool Value) {
    if (FTransparent != Value) {
        FTransparent = Value;
        Changed(this);
    }
}

// The parameter is not used; it gives the method the shape of a notify event. Each change marks
// the graphic as modified, even if nobody listens.
void TGraphic::Changed(TObject*) {
    Modified = true;
    OnChange(this);
}

// The whole file is read before the graphic is touched, so a file that cannot be opened leaves it
// unchanged. An empty file becomes an empty stream, and the class's own loader decides about it.
void TGraphic::LoadFromFile(const AnsiString& FileName) {
    int err = 0;
    auto bytes = ReadFileBytes(FileName, &err);
    if (!bytes) throw EFOpenError("Cannot open file \"" + FileName + "\"");
    TMemoryStream ms;
    if (!bytes->empty()) ms.WriteBuffer(bytes->data(), static_cast<int>(bytes->size()));
    ms.SetPosition(0);
    LoadFromStream(&ms);
}

void TGraphic::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // An empty graphic writes no Data at all. The two functions go through ReadData and WriteData,
    // so a class with its own framing, such as TBitmap with its length in front, uses that.
    Filer->DefineBinaryProperty("Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); },
                                !Empty());
}

// The plain form has no length of its own, and the icon and metafile loaders read to the end of
// the stream. The stream passed in must therefore end where the picture ends.
void TGraphic::ReadData(TStream* Stream) { LoadFromStream(Stream); }
void TGraphic::WriteData(TStream* Stream) { SaveToStream(Stream); }

// The picture is encoded in memory first, so a failure in SaveToStream happens before the file on
// disk is touched.
void TGraphic::SaveToFile(const AnsiString& FileName) {
    TMemoryStream ms;
    SaveToStream(&ms);
    SaveFileAtomically(FileName, std::string_view(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.Size())));
}

// ---- TBitmap ---------------------------------------------------------------------

namespace {

GdiBitmap* BitmapData(HBITMAP h) { return GdiBitmapOf(h); }

// Picture files come from outside: the sizes they state are checked against
// the pixel cap and, for uncompressed BMP pixels, against the bytes present,
// before anything is decoded or allocated.
void RefuseTooLarge(std::int64_t w, std::int64_t h) {
    // The sides come from 32-bit fields at most, so their product fits into 64 bits and cannot
    // wrap around the limit.
    if (w * h > kMaxBitmapPixels)
        throw EInvalidGraphic("Picture of " + IntToStr(Int64(w)) + " x " + IntToStr(Int64(h)) +
                              " pixels is too large (at most " + IntToStr(Int64(kMaxBitmapPixels)) + " pixels)");
}

// Reads the last byte first and shifts it up: the bytes 36 01 give 0x0136. The cast to unsigned
// char keeps bytes from 0x80 up from being sign-extended over the rest.
std::uint32_t LittleEndian(const char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// Throws for a BMP whose stated sizes do not fit the bytes present. Data without the BM mark is
// another format and passes unchecked here; DecodePicture tests its size in other ways.
void CheckBmpHeader(const char* b, std::size_t size) {
    if (size < 2 || b[0] != 'B' || b[1] != 'M') return;
    const EInvalidGraphic truncated("Bitmap data is truncated");
    // The two fields read next end at byte 18.
    if (size < 18) throw truncated;
    const std::uint64_t offBits = LittleEndian(b + 10, 4), headerSize = LittleEndian(b + 14, 4);
    if (headerSize < 12) throw EInvalidGraphic("Bitmap image is not valid");
    // The header is now known to be present in full, which covers the reads below: 14 + 12 = 26
    // bytes reach the depth of the short form, 14 + 16 = 30 that of the long form. The sum is
    // taken in 64 bits and cannot wrap.
    if (14 + headerSize > size) throw truncated;
    std::int64_t w, h;
    int bpp;
    std::uint32_t compression = BI_RGB;
    if (headerSize < 16) {   // the old core header: 16-bit sizes
        w = LittleEndian(b + 18, 2);
        h = LittleEndian(b + 20, 2);
        bpp = int(LittleEndian(b + 24, 2));
    } else {
        w = std::int32_t(LittleEndian(b + 18, 4));
        h = std::int32_t(LittleEndian(b + 22, 4));
        bpp = int(LittleEndian(b + 28, 2));
        // The compression field ends at byte 34, so it is read only when the header has at least
        // 20 bytes. A shorter header counts as uncompressed.
        if (headerSize >= 20) compression = LittleEndian(b + 30, 4);
    }
    // A negative height means that the rows are stored from the top down. The value is held in 64
    // bits, so even -2147483648 can be turned positive.
    h = h < 0 ? -h : h;
    if (w <= 0 || h == 0) throw EInvalidGraphic("Bitmap image is not valid");
    RefuseTooLarge(w, h);
    const bool uncompressed = compression == BI_RGB || compression == BI_BITFIELDS || compression == 6;
    // The length of compressed pixels cannot be worked out from the sizes, and unusual depths are
    // left to the decoder as well.
    if (!uncompressed || bpp <= 0 || bpp > 32) return;
    // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes.
    const std::uint64_t stride = (std::uint64_t(w) * std::uint64_t(bpp) + 31) / 32 * 4;
    // The stated pixel offset may point into the header, so the pixels are taken to start after
    // the header at the earliest.
    const std::uint64_t start = std::max<std::uint64_t>(offBits, 14 + headerSize);
    // start is compared first, because size - start is unsigned and would wrap to a huge number if
    // start lay past the end.
    if (start > size || stride * std::uint64_t(h) > size - start) throw truncated;
}

QImage DecodePicture(const char* bytes, std::size_t size, const char* invalid) {
    CheckBmpHeader(bytes, size);
    // The array refers to the caller's bytes without copying them, so they must stay in place
    // until this function returns.
    QByteArray data = QByteArray::fromRawData(bytes, qsizetype(size));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize stated = reader.size();
    // The size is checked from the picture's header before the pixels are decoded. Not every
    // format states it there, so the decoded picture is checked once more below.
    if (stated.isValid()) RefuseTooLarge(stated.width(), stated.height());
    QImage img = reader.read();
    if (img.isNull()) throw EInvalidGraphic(invalid);
    RefuseTooLarge(img.width(), img.height());
    return img;
}

// In memory there are only three layouts: 1 bit, 24 bits, and 32 bits for all the rest. The finer
// format lives in TBitmap::FPixelFormat and matters when saving.
QImage::Format FormatOf(TPixelFormat pf) {
    switch (pf) {
    case pf1bit: return QImage::Format_Mono;
    case pf24bit: return QImage::Format_BGR888;
    default: return QImage::Format_RGB32;
    }
}

QImage ConvertKeepingWhite(const QImage& src, QImage::Format f) {
    if (src.format() == f) return src;
    if (f == QImage::Format_Mono) {
        // Colour to monochrome: white stays 1, everything else 0 (as blits do with a white background).
        QImage m(src.size(), QImage::Format_Mono);
        // Index 0 is black and index 1 white, the same table that SetSize and Mask use. Qt's own
        // conversion to monochrome would dither colours into patterns, so each pixel is decided
        // here.
        m.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) m.setPixel(x, y, (src.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0);
        return m;
    }
    return src.convertToFormat(f);
}

// The map is created on first use, so a resource can be registered from a static initialiser in
// another source file, whatever order those run in.
std::map<std::string, std::pair<const void*, std::size_t>>& ResourceBitmaps() {
    static std::map<std::string, std::pair<const void*, std::size_t>> m;
    return m;
}

}  // namespace

// Names are stored in upper case and looked up the same way, so case does not matter. The bytes
// are not copied and must stay in place while the entry may be loaded; registering a name again
// replaces the entry.
void RegisterResourceBitmap(const AnsiString& Name, const void* BmpData, std::size_t Size) {
    ResourceBitmaps()[Name.UpperCase().str()] = {BmpData, Size};
}

KW_IMPLEMENT_CLASS(TBitmap)
void TBitmap::DescribeClass(TClassBuilder<TBitmap>&) {}

TBitmap::TBitmap() = default;

// The order counts: the canvas first, because its destructor selects the old tools back into FDC;
// then the context, which still holds the bitmap; then the bitmap itself.
TBitmap::~TBitmap() {
    FCanvas.reset();
    if (FDC) DeleteDC(FDC);
    if (FHandle) DeleteObject(FHandle);
    if (FPalette) DeleteObject(FPalette);
}

namespace {
// A palette of its own with the same entries, or nullptr.
HPALETTE DuplicatePalette(HPALETTE Palette) {
    // Asked without a buffer, GetPaletteEntries returns the number of entries, which gives the
    // size for the second call.
    const UINT count = Palette ? GetPaletteEntries(Palette, 0, 0, nullptr) : 0;
    if (count == 0) return nullptr;
    std::vector<BYTE> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(count);
    GetPaletteEntries(Palette, 0, count, lp->palPalEntry);
    return CreatePalette(lp);
}

// The palette of a decoded picture's colour table, or nullptr without one.
HPALETTE PaletteOfTable(const QList<QRgb>& Table) {
    // A table of more than 256 colours is treated as no palette. This is also called for pictures
    // that were decoded to direct colour and have no table.
    if (Table.isEmpty() || Table.size() > 256) return nullptr;
    std::vector<BYTE> block(sizeof(LOGPALETTE) + size_t(Table.size()) * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(Table.size());
    for (qsizetype i = 0; i < Table.size(); ++i)
        lp->palPalEntry[i] = PALETTEENTRY{BYTE(qRed(Table[i])), BYTE(qGreen(Table[i])), BYTE(qBlue(Table[i])), 0};
    return CreatePalette(lp);
}
}  // namespace

// The bitmap takes ownership of Value and deletes the palette it had.
void TBitmap::SetPalette(HPALETTE Value) {
    if (Value == FPalette) return;
    if (FPalette) DeleteObject(FPalette);
    FPalette = Value;
    Changed(this);
}

// Gives the bitmap an object without pixels if it has none. Methods that call this use
// BitmapData(FHandle) afterwards without testing it.
void TBitmap::EnsureHandle() {
    if (!FHandle) FHandle = CreateBitmapFromImage(QImage(0, 0, QImage::Format_RGB32));
}

bool TBitmap::Empty() const {
    GdiBitmap* b = BitmapData(FHandle);
    return !b || b->image.isNull() || b->image.width() == 0 || b->image.height() == 0;
}

// A QImage with a zero side is null and keeps no size, so the size that was set is remembered in
// FEmptyWidth and FEmptyHeight and returned from there.
int TBitmap::Width() const {
    GdiBitmap* b = BitmapData(FHandle);
    return b && !b->image.isNull() ? b->image.width() : FEmptyWidth;
}
int TBitmap::Height() const {
    GdiBitmap* b = BitmapData(FHandle);
    return b && !b->image.isNull() ? b->image.height() : FEmptyHeight;
}
void TBitmap::SetWidth(int Value) { SetSize(Value, Height()); }
void TBitmap::SetHeight(int Value) { SetSize(Width(), Value); }

void TBitmap::SetSize(int AWidth, int AHeight) {
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    CheckBitmapSize(AWidth, AHeight);
    EnsureHandle();
    GdiBitmap* b = BitmapData(FHandle);
    if (b->image.width() == AWidth && b->image.height() == AHeight && !b->image.isNull()) return;
    // Lets width and height be set one after the other. On a new bitmap SetWidth(100) asks for 100
    // x 0, which has no pixels but leaves FEmptyWidth at 100; SetHeight(50) then reads that width
    // and makes 100 x 50.
    FEmptyWidth = AWidth;
    FEmptyHeight = AHeight;
    // Existing pixels keep their layout; only a bitmap without pixels takes the layout of the
    // requested format.
    QImage::Format f = b->image.isNull() ? FormatOf(FPixelFormat) : b->image.format();
    QImage next(AWidth, AHeight, f);
    if (f == QImage::Format_Mono) {
        next.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        next.fill(1);
    } else {
        next.fill(Qt::white);
    }
    // A reference to the old pixels, so the kept area must be copied before b->image is replaced
    // below. Area that is new stays white.
    const QImage& old = b->image;
    for (int y = 0; y < std::min(AHeight, old.height()); ++y) {
        if (f == QImage::Format_Mono) {
            for (int x = 0; x < std::min(AWidth, old.width()); ++x) next.setPixel(x, y, old.pixelIndex(x, y));
        } else {
            int bpp = f == QImage::Format_BGR888 ? 3 : 4;
            // Copied row by row because row lengths are padded: 5 pixels of 3 bytes occupy 16
            // bytes, not 15.
            std::memcpy(next.scanLine(y), old.constScanLine(y), static_cast<size_t>(std::min(AWidth, old.width()) * bpp));
        }
    }
    b->image = next;
    Touched();
}

TPixelFormat TBitmap::PixelFormat() const {
    GdiBitmap* b = BitmapData(FHandle);
    if (!b || b->image.isNull()) return FPixelFormat;
    switch (b->image.format()) {
    case QImage::Format_Mono: return pf1bit;
    case QImage::Format_BGR888: return pf24bit;
    default:
        // 4, 8, 15 and 16-bit pictures keep 32-bit pixels and take their
        // format when written.
        switch (FPixelFormat) {
        case pfDevice: case pf4bit: case pf8bit: case pf15bit: case pf16bit: return FPixelFormat;
        default: return pf32bit;
        }
    }
}

// Changes the layout in memory only if the new format needs another one.
void TBitmap::SetPixelFormat(TPixelFormat Value) {
    EnsureHandle();
    GdiBitmap* b = BitmapData(FHandle);
    QImage::Format f = FormatOf(Value);
    FPixelFormat = Value == pfCustom ? pf32bit : Value;
    // Going from pf32bit to pf8bit ends here: the pixels stay 32-bit, no change event is fired,
    // and the new format shows in PixelFormat() and in what SaveToStream writes.
    if (b->image.format() == f) return;
    b->image = b->image.isNull() || b->image.width() == 0 ? QImage(0, 0, f) : ConvertKeepingWhite(b->image, f);
    if (f == QImage::Format_Mono && b->image.colorCount() != 2) b->image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    Touched();
}

void TBitmap::SetMonochrome(bool Value) {
    if (Value != Monochrome()) SetPixelFormat(Value ? pf1bit : pfDevice);
}

// The pointer leads into the bitmap's own pixels. It ends with the next call that replaces the
// image, such as SetSize, SetPixelFormat or a load, and writes through it fire no change event.
void* TBitmap::ScanLine(int Row) {
    GdiBitmap* b = BitmapData(FHandle);
    if (!b || Row < 0 || Row >= b->image.height()) throw EInvalidGraphicOperation("Scan line index out of range");
    b->pixelsOut = true;
    return b->image.scanLine(Row);
}

void TBitmap::Touched() {
    // A bitmap selected in the canvas's DC keeps the same object; nothing to reselect.
    Changed(this);
}

// Fired before drawing and also when someone just takes the canvas's handle, so the bitmap counts
// as modified even if no OnChange follows.
void TBitmap::CanvasChanging(TObject*) { Modified = true; }
// Drawing on the canvas changes the bitmap (a picture holding it hears of it).
void TBitmap::CanvasChanged(TObject*) { Changed(this); }

TCanvas* TBitmap::Canvas() {
    if (!FCanvas) {
        // The bitmap has to exist before it can be selected. It stays selected in FDC from here
        // on, so every method that swaps FHandle must select the new one there.
        EnsureHandle();
        FDC = CreateCompatibleDC(nullptr);
        SelectObject(FDC, FHandle);
        FCanvas = std::make_unique<TCanvas>();
        FCanvas->SetHandle(FDC);
        FCanvas->OnChanging = TNotifyEvent(this, &TBitmap::CanvasChanging);
        FCanvas->OnChange = TNotifyEvent(this, &TBitmap::CanvasChanged);
    }
    return FCanvas.get();
}

HBITMAP TBitmap::Handle() {
    EnsureHandle();
    return FHandle;
}

// Takes ownership of Value and deletes the old bitmap. The old one is deleted last, after the new
// one has taken its place in the device context.
void TBitmap::SetHandle(HBITMAP Value) {
    if (Value == FHandle) return;
    if (FCanvas) FCanvas->Refresh();
    HBITMAP old = FHandle;
    FHandle = Value;
    FEmptyWidth = FEmptyHeight = 0;
    if (FDC) {
        // With a null Value the context still needs some bitmap in place of the old one, so an
        // empty one is made.
        EnsureHandle();
        SelectObject(FDC, FHandle);
    }
    if (old) DeleteObject(old);
    Changed(this);
}

// The caller becomes the owner of the returned bitmap. No change event is fired, and without a
// device context FHandle stays null until something needs it.
HBITMAP TBitmap::ReleaseHandle() {
    // The canvas stays usable: it gets a new, empty bitmap.
    HBITMAP h = FHandle;
    FHandle = nullptr;
    FEmptyWidth = FEmptyHeight = 0;
    if (FDC) {
        if (FCanvas) FCanvas->Refresh();
        EnsureHandle();
        SelectObject(FDC, FHandle);
    }
    return h;
}

void TBitmap::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        if (b == this) return;
        GdiBitmap* src = BitmapData(b->FHandle);
        FEmptyWidth = b->FEmptyWidth;
        FEmptyHeight = b->FEmptyHeight;
        EnsureHandle();
        // The pixels go into the existing bitmap object, so the canvas's selection stays valid. A
        // deep copy is made because a pointer handed out by ScanLine of the source could otherwise
        // write into pixels shared by both.
        BitmapData(FHandle)->image = src ? src->image.copy() : QImage(0, 0, QImage::Format_RGB32);
        FPixelFormat = b->FPixelFormat;
        FTransparent = b->FTransparent;
        FTransparentColor = b->FTransparentColor;
        FTransparentMode = b->FTransparentMode;
        if (FPalette) DeleteObject(FPalette);
        FPalette = DuplicatePalette(b->FPalette);
        Changed(this);
        return;
    }
    // Assigning nothing empties the bitmap; ReadData uses this for a block of length zero.
    if (!Source) {
        EnsureHandle();
        BitmapData(FHandle)->image = QImage(0, 0, QImage::Format_RGB32);
        FEmptyWidth = FEmptyHeight = 0;
        if (FPalette) DeleteObject(FPalette);
        FPalette = nullptr;
        Changed(this);
        return;
    }
    if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        // Any other graphic is drawn onto the bitmap. SetSize keeps old pixels that still fit, so
        // the area is painted white first. The change events come from the canvas calls, so
        // Changed is not called here.
        SetSize(g->Width(), g->Height());
        Canvas()->Brush()->SetColor(clWhite);
        Canvas()->FillRect(Rect(0, 0, g->Width(), g->Height()));
        g->Draw(Canvas(), Rect(0, 0, g->Width(), g->Height()));
        return;
    }
    inherited::Assign(Source);
}

TColor TBitmap::TransparentColor() const {
    if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
    GdiBitmap* b = BitmapData(FHandle);
    if (!b || b->image.isNull() || b->image.height() == 0 || b->image.width() == 0) return clDefault;
    // Without a fixed colour the bottom left pixel decides. A bitmap without pixels has no such
    // pixel and answers clDefault.
    return static_cast<TColor>(ColorRefOf(b->image.pixel(0, b->image.height() - 1) & 0xFFFFFF));
}

void TBitmap::SetTransparentColor(TColor Value) {
    FTransparentColor = Value;
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
    Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
    if (Value == FTransparentMode) return;
    // Switching to fixed keeps the colour that is in effect now: the current answer is read first
    // and then stored. On an empty bitmap that answer is clDefault, so the mode stays automatic.
    if (Value == tmAuto) SetTransparentColor(clDefault);
    else SetTransparentColor(TransparentColor());
}

void TBitmap::LoadFromStream(TStream* Stream) {
    const Int64 size = std::max<Int64>(0, Stream->Size() - Stream->Position());
    // Nothing left to read (an empty stream, or one at or past its end) is no
    // picture; refused before any byte is looked at, so no pointer is formed
    // into memory that is not there.
    if (size == 0) throw EInvalidGraphic("Bitmap image is not valid");
    // A memory stream's bytes are decoded where they are: a large picture
    // is not held twice.
    std::string copy;
    std::string_view bytes;
    if (auto* memory = dynamic_cast<TCustomMemoryStream*>(Stream)) {
        bytes = std::string_view(static_cast<const char*>(memory->Memory()) + Stream->Position(),
                                 static_cast<size_t>(size));
        // Moves the position past the bytes used in place, so the stream ends up where a normal
        // read would leave it.
        Stream->Seek(size, soCurrent);
    } else {
        copy.assign(static_cast<size_t>(size), '\0');
        if (!copy.empty()) Stream->ReadBuffer(copy.data(), static_cast<int>(copy.size()));
        bytes = copy;
    }
    // Decoding comes before any member is changed, so a damaged picture throws and leaves the
    // bitmap as it was.
    QImage img = DecodePicture(bytes.data(), bytes.size(), "Bitmap image is not valid");
    // The stored depth of a BMP file decides the format; other files load as 32 bits.
    int depth = 32, compression = BI_RGB;
    // The fields read here end at byte 34 of a BMP file. For other formats the values set above
    // remain.
    if (bytes.size() >= 34 && bytes[0] == 'B' && bytes[1] == 'M') {
        depth = static_cast<unsigned char>(bytes[28]) | (static_cast<unsigned char>(bytes[29]) << 8);
        compression = static_cast<unsigned char>(bytes[30]);
    }
    CheckBitmapSize(img.width(), img.height());
    switch (depth) {
    case 1: FPixelFormat = pf1bit; break;
    case 4: FPixelFormat = pf4bit; break;
    case 8: FPixelFormat = pf8bit; break;
    case 16: FPixelFormat = compression == BI_BITFIELDS ? pf16bit : pf15bit; break;
    case 24: FPixelFormat = pf24bit; break;
    default: FPixelFormat = pf32bit; break;
    }
    QImage::Format f = depth == 1 ? QImage::Format_Mono : depth == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32;
    // The colour table has to be read now, because the conversion below to direct colour loses it.
    HPALETTE palette = depth == 4 || depth == 8 ? PaletteOfTable(img.colorTable()) : nullptr;
    if (FPalette) DeleteObject(FPalette);
    FPalette = palette;
    // The two colours of a one-bit file need not be black and white. They are compared as colours,
    // so white stays white and any other colour becomes black.
    if (f == QImage::Format_Mono) img = ConvertKeepingWhite(img.convertToFormat(QImage::Format_RGB32), f);
    else img = img.convertToFormat(f);
    if (depth == 16) {
        // The reader widens 5 and 6-bit channels by shifting; full intensity must stay 255.
        const int greenBits = FPixelFormat == pf16bit ? 6 : 5;
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
                // Copies the top bits into the empty low ones. Full intensity in 5 bits arrives as
                // 248, and 248 | 248 >> 5 = 248 | 7 = 255; in 6 bits it is 252 | 3 = 255. Zero
                // stays zero.
                line[x] = qRgb(r | r >> 5, g | g >> greenBits, b | b >> 5);
            }
        }
    }
    EnsureHandle();
    BitmapData(FHandle)->image = img;
    FEmptyWidth = FEmptyHeight = 0;
    Changed(this);
}

void TBitmap::SaveToStream(TStream* Stream) {
    // BMP in the bitmap's pixel format (see BitmapFormats).
    GdiBitmap* b = BitmapData(FHandle);
    // A bitmap without pixels is encoded with size 0 x 0. The pixels are handed over as 32-bit
    // values, and the last argument of EncodeBmp, PixelFormat(), names the format to write.
    QImage img = b && !b->image.isNull() ? b->image.convertToFormat(QImage::Format_RGB32) : QImage();
    std::vector<std::uint32_t> pixels(static_cast<size_t>(img.width()) * static_cast<size_t>(img.height()));
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(img.width()), img.constScanLine(y),
                    static_cast<size_t>(img.width()) * 4);
    const std::string bmp = EncodeBmp(img.width(), img.height(), pixels.data(), PixelFormat());
    Stream->WriteBuffer(bmp.data(), static_cast<int>(bmp.size()));
}

// Reads what WriteData wrote: a 4-byte length, then a BMP file.
void TBitmap::ReadData(TStream* Stream) {
    const Int64 left = Stream->Size() - Stream->Position();
    if (left < 4) throw EInvalidGraphic("Bitmap data is truncated");
    const std::uint32_t size = Stream->ReadUInt32();
    // The length comes from the data, so it is compared with the bytes left before anything of
    // that size is copied.
    if (size > left - 4) throw EInvalidGraphic("Bitmap data is truncated");
    if (size == 0) {
        Assign(nullptr);
        return;
    }
    // LoadFromStream takes everything to the end of its stream, so the picture is first copied
    // into a stream of its own. What follows the block is left alone for the next reader.
    TMemoryStream ms;
    ms.CopyFrom(Stream, size);
    ms.SetPosition(0);
    LoadFromStream(&ms);
}

void TBitmap::WriteData(TStream* Stream) {
    // The length has to be written before the picture, so the picture is encoded in memory to
    // learn it.
    TMemoryStream ms;
    SaveToStream(&ms);
    Stream->WriteUInt32(static_cast<std::uint32_t>(ms.Size()));
    Stream->WriteBuffer(ms.Memory(), static_cast<int>(ms.Size()));
}

// The instance handle is not used: the name is looked up, without regard to case, among the
// bitmaps given to RegisterResourceBitmap.
void TBitmap::LoadFromResourceName(HINSTANCE, const AnsiString& ResName) {
    auto it = ResourceBitmaps().find(ResName.UpperCase().str());
    if (it == ResourceBitmaps().end()) throw EInvalidGraphic("Resource " + ResName + " not found");
    TMemoryStream ms;
    ms.WriteBuffer(it->second.first, static_cast<int>(it->second.second));
    ms.SetPosition(0);
    LoadFromStream(&ms);
}

void TBitmap::Mask(TColor TransparentColor) {
    // Monochrome: the transparent colour becomes white, everything else black.
    GdiBitmap* b = BitmapData(FHandle);
    if (!b || b->image.isNull()) return;
    const QRgb key = RgbOf(static_cast<COLORREF>(ColorToRGB(TransparentColor)));
    QImage src = b->image.convertToFormat(QImage::Format_RGB32);
    QImage m(src.size(), QImage::Format_Mono);
    m.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) m.setPixel(x, y, (src.pixel(x, y) & 0xFFFFFF) == key ? 1 : 0);
    // FPixelFormat is not changed, but PixelFormat() answers pf1bit from here on because it looks
    // at the layout of the pixels first.
    b->image = m;
    Changed(this);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& R) {
    if (Empty() || !ACanvas) return;
    // Handle() selects the canvas's tools and sets their colours, so it must come before the text
    // and background colours are changed for a monochrome picture.
    HDC dest = ACanvas->Handle();
    HDC src = Canvas()->Handle();
    const bool mono = Monochrome();
    COLORREF oldText = 0, oldBk = 0;
    if (mono) {
        // Monochrome pictures draw black on white.
        oldText = SetTextColor(dest, 0);
        oldBk = SetBkColor(dest, 0xFFFFFF);
    }
    // A colour picture drops rows and columns when it shrinks; a monochrome
    // one keeps the canvas's mode, so its black lines survive on white.
    const int w = std::abs(R.Width()), h = std::abs(R.Height());
    const bool shrinks = w < Width() || h < Height();
    if (!mono && shrinks) SetStretchBltMode(dest, COLORONCOLOR);
    if (Transparent()) {
        const UINT key = static_cast<UINT>(ColorToRGB(TransparentColor()));
        if (shrinks) {
            // Shrunk first by the canvas's mode, then its key colour left out.
            TBitmap folded;
            // The intermediate copy keeps the kind of the source, so a monochrome picture is
            // shrunk as one and its key colour can still be matched exactly.
            folded.SetPixelFormat(mono ? pf1bit : pf24bit);
            folded.SetSize(w, h);
            HDC fdc = folded.Canvas()->Handle();
            // A new device context has its own stretch mode, so the destination's mode, including
            // the change made above, is carried over.
            SetStretchBltMode(fdc, GetStretchBltMode(dest));
            StretchBlt(fdc, 0, 0, w, h, src, 0, 0, Width(), Height(), SRCCOPY);
            TransparentBlt(dest, R.Left, R.Top, R.Width(), R.Height(), fdc, 0, 0, w, h, key);
        } else {
            TransparentBlt(dest, R.Left, R.Top, R.Width(), R.Height(), src, 0, 0, Width(), Height(), key);
        }
    } else {
        // CopyMode applies only to opaque pictures; the transparent paths above do not use it.
        StretchBlt(dest, R.Left, R.Top, R.Width(), R.Height(), src, 0, 0, Width(), Height(), ACanvas->CopyMode);
    }
    // The colours have to be put back because the canvas still holds its brush and font flags as
    // valid and would not set them again before the next text.
    if (mono) {
        SetTextColor(dest, oldText);
        SetBkColor(dest, oldBk);
    }
}

// ---- TIcon ------------------------------------------------------------------------

struct TIcon::Data {
    QImage image;   // ARGB32
    // A cache built by Bitmap() from the image. Whoever replaces the image must reset it, or the
    // old picture would go on being drawn.
    std::unique_ptr<TBitmap> bitmap;
};

KW_IMPLEMENT_CLASS(TIcon)
void TIcon::DescribeClass(TClassBuilder<TIcon>&) {}

TIcon::TIcon() : FData(std::make_unique<Data>()) {}
TIcon::~TIcon() = default;

void TIcon::Assign(TPersistent* Source) {
    if (auto* i = dynamic_cast<TIcon*>(Source)) {
        FData->image = i->FData->image.copy();
        FData->bitmap.reset();
        Changed(this);
        return;
    }
    inherited::Assign(Source);
}

bool TIcon::Empty() const { return FData->image.isNull(); }
int TIcon::Width() const { return FData->image.width(); }
int TIcon::Height() const { return FData->image.height(); }
void TIcon::SetWidth(int) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }
void TIcon::SetHeight(int) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }

void TIcon::LoadFromStream(TStream* Stream) {
    Int64 size = Stream->Size() - Stream->Position();
    QByteArray bytes(static_cast<int>(std::max<Int64>(0, size)), '\0');
    if (!bytes.isEmpty()) Stream->ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
    QImage img = DecodePicture(bytes.constData(), std::size_t(bytes.size()), "Icon image is not valid");
    // The colours are kept unmultiplied by alpha; Bitmap() does the multiplication for its own
    // copy.
    FData->image = img.convertToFormat(QImage::Format_ARGB32);
    FData->bitmap.reset();
    Changed(this);
}

void TIcon::SaveToStream(TStream* Stream) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // Icons are written as PNG whatever they were loaded from, and loading recognises the format
    // from the contents. An icon without pixels cannot be written and throws here, which is why
    // streaming tests Empty() first.
    if (!FData->image.save(&buf, "PNG")) throw EInvalidGraphicOperation("Icon cannot be saved");
    if (!bytes.isEmpty()) Stream->WriteBuffer(bytes.constData(), static_cast<int>(bytes.size()));
}

// Changes made to the returned bitmap are not carried back into the icon's image and are lost when
// the cache is reset. An empty icon gives an empty bitmap.
TBitmap* TIcon::Bitmap() {
    if (!FData->bitmap) {
        FData->bitmap = std::make_unique<TBitmap>();
        if (!FData->image.isNull()) {
            HBITMAP h = CreateBitmapFromImage(FData->image.convertToFormat(QImage::Format_RGB32));
            // Keep the alpha channel in the top byte for blending.
            GdiBitmapOf(h)->image = FData->image.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < FData->image.height(); ++y) {
                auto* d = reinterpret_cast<std::uint32_t*>(GdiBitmapOf(h)->image.scanLine(y));
                auto* s = reinterpret_cast<const std::uint32_t*>(FData->image.constScanLine(y));
                for (int x = 0; x < FData->image.width(); ++x) {
                    std::uint32_t a = s[x] >> 24;
                    // Blending with AC_SRC_ALPHA expects colours already multiplied by alpha. For
                    // 0x80FF0000 the alpha is 128 and red becomes 255 * 128 / 255 = 128, so the
                    // stored pixel is 0x80800000.
                    auto pm = [&](int sh) { return (((s[x] >> sh) & 0xFF) * a / 255) << sh; };
                    d[x] = (a << 24) | pm(16) | pm(8) | pm(0);
                }
            }
            // The bitmap takes ownership of h from here on.
            FData->bitmap->SetHandle(h);
        }
    }
    return FData->bitmap.get();
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& R) {
    if (Empty() || !ACanvas) return;
    BLENDFUNCTION bf;
    bf.AlphaFormat = AC_SRC_ALPHA;
    TBitmap* b = Bitmap();
    AlphaBlend(ACanvas->Handle(), R.Left, R.Top, R.Width(), R.Height(), b->Canvas()->Handle(), 0, 0, Width(), Height(), bf);
}

// ---- TMetafile ----------------------------------------------------------------------
// A recording is kept as an enhanced-metafile file (see MetafileWriter).

namespace {

// Holds the device contexts being recorded, so that IsMetafiling can answer for a bare handle
// without knowing its canvas.
std::set<HDC>& MetafilingDCs() {
    static std::set<HDC> s;
    return s;
}

}  // namespace

KW_IMPLEMENT_CLASS(TMetafile)
void TMetafile::DescribeClass(TClassBuilder<TMetafile>&) {}

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

void TMetafile::Assign(TPersistent* Source) {
    if (auto* m = dynamic_cast<TMetafile*>(Source)) {
        FBytes = m->FBytes;
        FWidth = m->FWidth;
        FHeight = m->FHeight;
        Changed(this);
        return;
    }
    inherited::Assign(Source);
}

bool TMetafile::Empty() const { return FBytes.empty(); }
// In hundredths of a millimetre at 96 dpi: 96 pixels are one inch and give 2540, which is 25.4 mm.
int TMetafile::MMWidth() const { return MulDiv(FWidth, 2540, 96); }
int TMetafile::MMHeight() const { return MulDiv(FHeight, 2540, 96); }
void TMetafile::Clear() { FBytes.clear(); FWidth = FHeight = 0; Changed(this); }

void TMetafile::LoadFromStream(TStream* Stream) {
    Int64 size = Stream->Size() - Stream->Position();
    std::vector<std::uint8_t> bytes(static_cast<size_t>(std::max<Int64>(0, size)));
    if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
    bool enhanced = true;
    if (IsPlaceableMetafile(bytes)) {
        // FBytes holds the enhanced form in every case. The older form is converted here, and the
        // flag remembers it so that SaveToStream converts back.
        bytes = PlaceableToEnhanced(bytes);
        enhanced = false;
    } else if (!IsEnhancedMetafile(bytes)) {
        throw EInvalidGraphic("Metafile is not valid");
    }
    // Every record is checked now, so drawing never meets a malformed one.
    const TEnhMetaHeader h = ReadEnhancedHeader(bytes);
    // All of this runs on the local copy, so a file that fails a check throws before the metafile
    // has changed.
    CheckEnhancedMetafile(bytes);
    // An enhanced file is kept as it is, so saving again loses nothing.
    FBytes = std::move(bytes);
    Enhanced = enhanced;
    FWidth = h.Width;
    FHeight = h.Height;
    Changed(this);
}

void TMetafile::SaveToStream(TStream* Stream) {
    // An empty metafile writes no bytes at all.
    if (FBytes.empty()) return;
    if (Enhanced) {
        Stream->WriteBuffer(FBytes.data(), static_cast<int>(FBytes.size()));
        return;
    }
    const std::vector<std::uint8_t> wmf = EnhancedToPlaceable(FBytes);
    Stream->WriteBuffer(wmf.data(), static_cast<int>(wmf.size()));
}

void TMetafile::SaveToFile(const AnsiString& FileName) {
    // The extension decides the format; Enhanced stays as it was.
    const bool enhanced = Enhanced;
    // SaveToStream, called further down, reads Enhanced to choose the format. The flag is
    // therefore switched for the time of the call and put back on both ways out, the exception
    // included.
    Enhanced = !SameText(ExtractFileExt(FileName), ".wmf");
    try {
        TGraphic::SaveToFile(FileName);
    } catch (...) {
        Enhanced = enhanced;
        throw;
    }
    Enhanced = enhanced;
}

void TMetafile::Draw(TCanvas* ACanvas, const TRect& R) {
    if (FBytes.empty() || !ACanvas) return;
    PlayEnhancedMetafile(ACanvas->Handle(), FBytes, RECT{R.Left, R.Top, R.Right, R.Bottom});
}

KW_IMPLEMENT_CLASS(TMetafileCanvas)
void TMetafileCanvas::DescribeClass(TClassBuilder<TMetafileCanvas>&) {}

TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, HDC) : FMetafile(AMetafile), FSurface(std::make_unique<TBitmap>()) {
    // A metafile without a size is recorded on a surface of 1 x 1, because a bitmap without pixels
    // could not be drawn on.
    int w = AMetafile && AMetafile->Width() > 0 ? AMetafile->Width() : 1;
    int h = AMetafile && AMetafile->Height() > 0 ? AMetafile->Height() : 1;
    // The drawing also lands on a bitmap of the picture's size, so pixels can
    // be read back and drawings without a record form keep their pixels.
    FSurface->SetSize(w, h);
    // This canvas draws on the device context of the surface's canvas. The recorder is attached to
    // the same context, so each call reaches both the pixels and the recording.
    SetHandle(FSurface->Canvas()->Handle());
    FRecorder = std::make_unique<TMetafileRecorder>(Handle());
    MetafilingDCs().insert(Handle());
}

// The recording reaches the metafile only here, so the canvas must be destroyed before the
// metafile is drawn or saved, and the metafile has to outlive the canvas.
TMetafileCanvas::~TMetafileCanvas() {
    MetafilingDCs().erase(Handle());
    // Puts the original tools back while the surface's context still exists. The surface is
    // destroyed before the base class destructor runs, and that destructor then finds no handle to
    // touch.
    SetHandle(nullptr);
    std::vector<std::uint8_t> bytes = FRecorder->Finish(FSurface->Width(), FSurface->Height());
    FRecorder.reset();
    if (FMetafile) {
        FMetafile->FBytes = std::move(bytes);
        FMetafile->FWidth = FSurface->Width();
        FMetafile->FHeight = FSurface->Height();
        FMetafile->Changed(FMetafile);
    }
}

bool TMetafileCanvas::IsMetafiling(HDC DC) { return MetafilingDCs().count(DC) != 0; }

// ---- TPicture --------------------------------------------------------------------------

namespace {
struct FileFormat {
    AnsiString ext, description;
    TGraphicClass cls;
};
// Shared by all pictures. The order matters: GraphicExtension returns the first entry that fits,
// so TBitmap gives bmp as long as that entry stands first.
std::vector<FileFormat>& Formats() {
    static std::vector<FileFormat> f{
        {"bmp", "Bitmaps", TBitmap::StaticClass()},
        {"png", "Portable network graphics", TBitmap::StaticClass()},
        {"jpg", "JPEG images", TBitmap::StaticClass()},
        {"jpeg", "JPEG images", TBitmap::StaticClass()},
        {"gif", "GIF images", TBitmap::StaticClass()},
        {"ico", "Icons", TIcon::StaticClass()},
        {"emf", "Enhanced Metafiles", TMetafile::StaticClass()},
        {"wmf", "Metafiles", TMetafile::StaticClass()},
    };
    return f;
}

// The caller owns the result. The three built-in classes are made directly, others through their
// class object; a class that cannot be created gives nullptr, which callers turn into an error or
// an empty picture.
TGraphic* NewGraphic(TGraphicClass cls) {
    if (cls == TBitmap::StaticClass()) return new TBitmap;
    if (cls == TIcon::StaticClass()) return new TIcon;
    if (cls == TMetafile::StaticClass()) return new TMetafile;
    if (cls && cls->CanCreateObject()) return dynamic_cast<TGraphic*>(cls->CreateObject());
    return nullptr;
}
}  // namespace

KW_IMPLEMENT_CLASS(TPicture)
void TPicture::DescribeClass(TClassBuilder<TPicture>&) {}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::GraphicChanged(TObject*) { OnChange(this); }

void TPicture::SetGraphic(TGraphic* Value) {
    if (!Value) {
        FGraphic.reset();
    } else {
        // The copy is complete before the old graphic goes, so Value may be the very graphic this
        // picture holds. The event is connected after the copying, so listeners hear of the change
        // once, at the end.
        std::unique_ptr<TGraphic> g(NewGraphic(Value->ClassType()));
        if (!g) throw EInvalidGraphic("Unknown picture format");
        g->Assign(Value);
        FGraphic = std::move(g);
        FGraphic->OnChange = TNotifyEvent(this, &TPicture::GraphicChanged);
    }
    OnChange(this);
}

void TPicture::Assign(TPersistent* Source) {
    if (!Source) { SetGraphic(nullptr); return; }
    if (auto* p = dynamic_cast<TPicture*>(Source)) { SetGraphic(p->Graphic()); return; }
    if (auto* g = dynamic_cast<TGraphic*>(Source)) { SetGraphic(g); return; }
    inherited::Assign(Source);
}

// Returns the held graphic if it has the wanted type. Otherwise it is replaced by an empty one of
// that type, so asking for Bitmap() on a picture that holds an icon discards the icon. No change
// event is fired for that.
template <class T>
static T* TypedGraphic(std::unique_ptr<TGraphic>& g, TPicture* owner, void (TPicture::*changed)(TObject*)) {
    if (auto* t = dynamic_cast<T*>(g.get())) return t;
    g = std::make_unique<T>();
    g->OnChange = TNotifyEvent(owner, changed);
    return static_cast<T*>(g.get());
}

TBitmap* TPicture::Bitmap() { return TypedGraphic<TBitmap>(FGraphic, this, &TPicture::GraphicChanged); }
TIcon* TPicture::Icon() { return TypedGraphic<TIcon>(FGraphic, this, &TPicture::GraphicChanged); }
TMetafile* TPicture::Metafile() { return TypedGraphic<TMetafile>(FGraphic, this, &TPicture::GraphicChanged); }

// Extensions are kept in lower case without the dot. One that is already known keeps its place in
// the list and gets the new description and class; a new one goes to the end.
void TPicture::RegisterFileFormat(const AnsiString& Extension, const AnsiString& Description, TGraphicClass GraphicClass) {
    AnsiString ext = Extension.LowerCase();
    if (ext.Length() > 0 && ext[1] == '.') ext = ext.SubString(2, ext.Length());
    for (auto& f : Formats())
        if (f.ext == ext) { f.description = Description; f.cls = GraphicClass; return; }
    Formats().push_back({ext, Description, GraphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass GraphicClass) {
    auto& f = Formats();
    f.erase(std::remove_if(f.begin(), f.end(), [&](const FileFormat& x) { return x.cls == GraphicClass; }), f.end());
}

// Accepts the extension with or without its dot and in any case, so the result of ExtractFileExt
// can be passed as it is.
TGraphicClass TPicture::FindGraphicClass(const AnsiString& Extension) {
    AnsiString ext = Extension.LowerCase();
    if (ext.Length() > 0 && ext[1] == '.') ext = ext.SubString(2, ext.Length());
    for (const auto& f : Formats())
        if (f.ext == ext) return f.cls;
    return nullptr;
}

void TPicture::LoadFromFile(const AnsiString& FileName) {
    TGraphicClass cls = FindGraphicClass(ExtractFileExt(FileName));
    if (!cls) throw EInvalidGraphic("Unknown picture file extension (" + ExtractFileExt(FileName) + ")");
    // Loaded into a new graphic first, so a failure leaves the picture with what it had. The
    // file's extension chooses the class only; a TBitmap recognises the format from the contents.
    std::unique_ptr<TGraphic> g(NewGraphic(cls));
    if (!g) throw EInvalidGraphic("Unknown picture format");
    g->LoadFromFile(FileName);
    FGraphic = std::move(g);
    FGraphic->OnChange = TNotifyEvent(this, &TPicture::GraphicChanged);
    OnChange(this);
}

void TPicture::SaveToFile(const AnsiString& FileName) {
    if (FGraphic) FGraphic->SaveToFile(FileName);
}

// Streamed as "Data": the graphic's class name (a length byte and the
// characters), then the graphic's own stream (bitmaps: a 4-byte size first).
void TPicture::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    Filer->DefineBinaryProperty("Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); },
                                FGraphic != nullptr && !FGraphic->Empty());
}

// Only registered picture classes may be named (the name comes from a file),
// and pictures embedding pictures stop at a fixed depth.
void TPicture::ReadData(TStream* Stream) {
    static thread_local int depth = 0;
    constexpr int kMaxDepth = 8;
    if (depth >= kMaxDepth) throw EInvalidGraphic("Pictures are nested too deeply");
    // Counts the level down again when the function is left by an exception, so a failed load does
    // not use up depth for later ones on the same thread. Eight levels may be open at once; the
    // ninth throws.
    struct DepthGuard {
        DepthGuard() { ++depth; }
        ~DepthGuard() { --depth; }
    } guard;
    int len = Stream->ReadUInt8();
    std::string name(static_cast<size_t>(len), '\0');
    if (len) Stream->ReadBuffer(name.data(), len);
    TGraphicClass cls = nullptr;
    // The built-in classes are found even when their file formats have been unregistered.
    // Registered classes are asked only if none of these matches.
    for (TGraphicClass c : {TBitmap::StaticClass(), TIcon::StaticClass(), TMetafile::StaticClass()})
        if (c->ClassName() == AnsiString(name)) cls = c;
    for (const auto& f : Formats())
        if (!cls && f.cls && f.cls->ClassName() == AnsiString(name)) cls = f.cls;
    std::unique_ptr<TGraphic> g(NewGraphic(cls));
    if (!g) {
        // An unknown picture class: the rest of the block is skipped, the picture stays empty.
        Stream->Seek(0, soEnd);
        FGraphic.reset();
        return;
    }
    // Read before the old graphic is replaced, so a damaged block leaves the picture as it was.
    g->ReadData(Stream);
    FGraphic = std::move(g);
    FGraphic->OnChange = TNotifyEvent(this, &TPicture::GraphicChanged);
}

// Needs a graphic; DefineProperties makes sure of that by offering Data only when there is one and
// it is not empty. The name's length is written as one byte, so a class name may have at most 255
// characters.
void TPicture::WriteData(TStream* Stream) {
    AnsiString name = FGraphic->ClassName();
    Stream->WriteUInt8(static_cast<std::uint8_t>(name.Length()));
    Stream->WriteBuffer(name.c_str(), name.Length());
    FGraphic->WriteData(Stream);
}

// ---- Filters -------------------------------------------------------------------------------

namespace {
// TGraphic stands for every format that has a class. Any other class gets its own formats and
// those of classes derived from it.
bool Serves(const FileFormat& f, TGraphicClass cls) {
    return f.cls && (cls == TGraphic::StaticClass() || f.cls == cls || f.cls->InheritsFrom(cls));
}
}  // namespace

// With the built-in table TBitmap gives "*.bmp;*.png;*.jpg;*.jpeg;*.gif". A class without formats
// gives an empty string.
AnsiString GraphicFileMask(TGraphicClass GraphicClass) {
    AnsiString mask;
    for (const auto& f : Formats())
        if (Serves(f, GraphicClass)) mask += (mask.IsEmpty() ? "*." : ";*.") + f.ext;
    return mask;
}

AnsiString GraphicExtension(TGraphicClass GraphicClass) {
    for (const auto& f : Formats())
        if (Serves(f, GraphicClass)) return f.ext;
    return AnsiString();
}

// Builds pairs of description and mask separated by bars, as file dialogs take them: TIcon gives
// "Icons (*.ico)|*.ico".
AnsiString GraphicFilter(TGraphicClass GraphicClass) {
    AnsiString filter;
    for (const auto& f : Formats())
        if (Serves(f, GraphicClass))
            filter += (filter.IsEmpty() ? "" : "|") + f.description + " (*." + f.ext + ")|*." + f.ext;
    // Asked for all graphics, the list gets a first entry that covers every mask at once. Narrower
    // classes do not get one.
    if (GraphicClass == TGraphic::StaticClass() && !filter.IsEmpty()) {
        const AnsiString all = GraphicFileMask(GraphicClass);
        filter = "All (" + all + ")|" + all + "|" + filter;
    }
    return filter;
}
