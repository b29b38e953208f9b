// KwBorder: the border control and the LED display.
#include "controls/KwBorder.h"

#include "controls/KwGrafx.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "controls/KwColors.h"
#include "controls/KwThemes.h"
#include "platform/services/Dialogs.h"
#include "platform/win/Forms.h"
#include "platform/win/HintWindow.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cmath>

namespace {
// The lambda runs during static initialisation, so the four control classes are registered without
// any setup call. The constant exists just to give that call somewhere to happen.
const bool gKwBorderRegistered = [] {
    RegisterClasses({TKwBorder::StaticClass(), TKwLEDDisplay::StaticClass(), TKwMeter::StaticClass(),
                     TKwColorPicker::StaticClass()});
    return true;
}();

// Pixels one frame style takes from a side. The status and popup styles grow with the bevel width,
// the flat one is a single line, and the styles that fall to the default, such as fsGroove and
// fsLowered, take 2 whatever the bevel. AdjustClientRect adds the outer and inner results, so a
// new style of another width needs a case here.
int StyleWidth(TFrameStyleEx Style, int BevelWidth) {
    switch (Style) {
    case fsNone: return 0;
    case fsFlat: return 1;
    case fsStatus:
    case fsPopup: return BevelWidth;
    default: return 2;
    }
}
}  // namespace

// ===========================================================================
// TKwBorder

KW_IMPLEMENT_CLASS(TKwBorder)
void TKwBorder::DescribeClass(TClassBuilder<TKwBorder>& c) {
    using T = TKwBorder;
    // A Default states the value a newly created control has. Keep it in step with the
    // constructor; descendants that start with other values declare the property again with their
    // own default.
    c.Property("BevelWidth", &T::BevelWidth, &T::SetBevelWidth).Default(1);
    c.Property("BorderColor", &T::BorderColor, &T::SetBorderColor).Default(clBtnFace);
    c.Property("BorderHighlight", &T::BorderHighlight, &T::SetBorderHighlight).Default(clBtnHighlight);
    c.Property("BorderInner", &T::BorderInner, &T::SetBorderInner).Default(fsNone);
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsGroove);
    c.Property("BorderShadow", &T::BorderShadow, &T::SetBorderShadow).Default(clBtnShadow);
    c.Property("BorderSides", &T::BorderSides, &T::SetBorderSides).Default(AllSides);
    c.Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).Default(0);
    c.Property("FlatColor", &T::FlatColor, &T::SetFlatColor).Default(clBtnShadow);
    c.Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(30);
    c.Property("FrameController", &T::FrameController, &T::SetFrameController);
    c.Property("FrameControllerNotifications", &T::FrameControllerNotifications,
               &T::SetFrameControllerNotifications)
        .Default(AllFrameControllerNotifications());
}

// The size is written to the fields directly, so no setter or repaint runs while the control is
// still being built.
TKwBorder::TKwBorder(TComponent* AOwner) : TGraphicControl(AOwner) {
    FWidth = 50;
    FHeight = 50;
}

TKwBorder::~TKwBorder() {
    // Withdraws the control from the controller that SetFrameController added it to, which would
    // otherwise be left holding a pointer to a destroyed control.
    if (FFrameController) FFrameController->RemoveControl(this);
}

// Makes a setter that ignores an unchanged value and otherwise paints at once. The classes below
// with a layout of their own override several of these setters, call this one first and then
// measure again.
#define KW_BORDER_REPAINT(Class, Name, Type, Field) \
    void Class::Set##Name(Type Value) {             \
        if (Field == Value) return;                 \
        Field = Value;                              \
        Repaint();                                  \
    }
// A bevel is at least 1 pixel wide and a band never negative, so the room
// the frame takes stays inside the control.
void TKwBorder::SetBevelWidth(int Value) {
    // The limit is applied before the comparison, so setting 0 on a bevel that is already 1 counts
    // as no change and does not repaint.
    Value = std::max(1, Value);
    if (FBevelWidth == Value) return;
    FBevelWidth = Value;
    Repaint();
}
void TKwBorder::SetBorderWidth(int Value) {
    Value = std::max(0, Value);
    if (FBorderWidth == Value) return;
    FBorderWidth = Value;
    Repaint();
}
KW_BORDER_REPAINT(TKwBorder, BorderColor, TColor, FBorderColor)
KW_BORDER_REPAINT(TKwBorder, BorderHighlight, TColor, FBorderHighlight)
KW_BORDER_REPAINT(TKwBorder, BorderShadow, TColor, FBorderShadow)
KW_BORDER_REPAINT(TKwBorder, BorderInner, TFrameStyleEx, FBorderInner)
KW_BORDER_REPAINT(TKwBorder, BorderOuter, TFrameStyleEx, FBorderOuter)
KW_BORDER_REPAINT(TKwBorder, BorderSides, TSides, FBorderSides)

void TKwBorder::SetFlatColor(TColor Value) {
    // The two flat colour setters mark the control for a later paint instead of painting at once,
    // so setting both in a row can end in one paint.
    if (FFlatColor == Value) return;
    FFlatColor = Value;
    Invalidate();
}

void TKwBorder::SetFlatColorAdjustment(int Value) {
    if (FFlatColorAdjustment == Value) return;
    FFlatColorAdjustment = Value;
    Invalidate();
}

// Leaves the old controller before joining the new one; null just leaves. The field is set before
// AddControl, so CustomFramingChanged would already read the new controller if it were called from
// there. FreeNotification makes the controller's destruction reach Notification.
void TKwBorder::SetFrameController(TKwFrameController* Value) {
    if (FFrameController) FFrameController->RemoveControl(this);
    FFrameController = Value;
    if (Value) {
        Value->AddControl(this);
        Value->FreeNotification(this);
    }
}

void TKwBorder::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // Drops the pointer when the controller is destroyed first, so neither the destructor nor
    // CustomFramingChanged touches a dead object.
    if (Operation == opRemove && AComponent == FFrameController) FFrameController = nullptr;
}

// Shrinks Rect to the room inside the frame. BorderWidth comes off all four sides, while the style
// widths come off just the sides in FBorderSides. For a 50 by 50 control with an fsGroove outer
// style, no inner style and a band of 3, the result is (5, 5, 45, 45); without sdLeft the left
// edge would be 3.
void TKwBorder::AdjustClientRect(TRect& Rect) const {
    TRect r(Rect.Left + FBorderWidth, Rect.Top + FBorderWidth, Rect.Right - FBorderWidth, Rect.Bottom - FBorderWidth);
    for (TFrameStyleEx style : {FBorderOuter, FBorderInner}) {
        const int w = StyleWidth(style, FBevelWidth);
        if (FBorderSides.Contains(sdLeft)) r.Left += w;
        if (FBorderSides.Contains(sdTop)) r.Top += w;
        if (FBorderSides.Contains(sdRight)) r.Right -= w;
        if (FBorderSides.Contains(sdBottom)) r.Bottom -= w;
    }
    // A rectangle with no area to begin with is left as it is.
    if (Rect.Width() == 0 || Rect.Height() == 0) return;
    // A frame wider than the control would turn the rectangle inside out. A width of 3 with 2
    // taken on both sides gives left 2 and right 1, which becomes an empty rectangle at the
    // origin, so callers need to test just for no area.
    Rect = (r.Bottom < r.Top || r.Right < r.Left) ? TRect(0, 0, 0, 0) : r;
}

// The result is in the control's own coordinates and normally does not start at (0, 0). Code that
// draws or hit-tests must add or subtract its Left and Top.
TRect TKwBorder::GetClientRect() const {
    TRect r(0, 0, FWidth, FHeight);
    AdjustClientRect(r);
    return r;
}

void TKwBorder::Dispatch(TMessage& Message) {
    // CM_MOUSEENTER and CM_MOUSELEAVE fire OnMouseEnter and OnMouseLeave in
    // the inherited handling.
    TGraphicControl::Dispatch(Message);
}

void TKwBorder::Paint() {
    TCanvas* C = Canvas();
    TRect r(0, 0, FWidth, FHeight);
    // In the designer a border with a band but no outer style gets a dotted outline. The clear
    // brush keeps the rectangle's inside untouched, pen and brush go back to solid for later
    // drawing, and r shrinks by 1 so the real frame falls inside the dots.
    if (IsDesigning() && FBorderOuter == fsNone && FBorderWidth > 0) {
        C->Pen()->SetStyle(psDot);
        C->Pen()->SetColor(clBlack);
        C->Brush()->SetStyle(bsClear);
        C->Rectangle(r);
        C->Brush()->SetStyle(bsSolid);
        C->Pen()->SetStyle(psSolid);
        r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    // A control without a parent falls back to the button face colour.
    const TColor parentColor = Parent() ? Parent()->Color() : clBtnFace;
    // The opacity argument comes from ControlStyle: the LED display, the meter and the colour
    // picker add csOpaque in their constructors, which turns it off for them.
    DrawInnerOuterBorders(C, r, FBorderOuter, FBorderInner, FBorderWidth, FBorderSides, FBevelWidth, FBorderColor,
                          FBorderHighlight, FBorderShadow, FFlatColor, FFlatColorAdjustment, InteriorColor(),
                          parentColor, !ControlStyle.Contains(csOpaque), false);
}

// Copies from the controller just the settings selected in FNotifications, and nothing while its
// frame is not visible. Most values go straight into the fields, so the individual setters do not
// repaint and the Invalidate at the end covers them together.
void TKwBorder::CustomFramingChanged() {
    TKwFrameController* fc = FFrameController;
    if (!fc || !fc->FrameVisible()) return;
    if (FNotifications.Contains(fcpFrameStyle)) FBorderOuter = fc->FrameStyle();
    if (FNotifications.Contains(fcpFrameSides)) FBorderSides = fc->FrameSides();
    if (FNotifications.Contains(fcpFrameColor)) {
        // The adjustment is cleared along with the new flat colour, so an amount left from before
        // is not applied to the controller's colour.
        FFlatColor = fc->FrameColor();
        FFlatColorAdjustment = 0;
    }
    if (FNotifications.Contains(fcpColor)) SetColor(fc->Color());
    if (FNotifications.Contains(fcpParentColor)) SetParentColor(fc->ParentColor());
    // The colour flag is tested a second time because SetParentColor may also change Color(). The
    // highlight and shadow are therefore derived after both calls, from the colour that finally
    // holds.
    if (FNotifications.Contains(fcpColor)) {
        FBorderHighlight = LighterColor(Color(), 100);
        FBorderShadow = DarkerColor(Color(), 50);
    }
    Invalidate();
}

// ===========================================================================
// LED glyphs

namespace {
// Printable characters $20 .. $7F.
const char* const PrintableGlyphs[96] = {
    "0000000000", "0000FA0000", "00C000C000", "287C287C28", "2454FE5448", "6468102C4C", "6C92AA440A", "0020C00000",
    "00007C8200", "00827C0000", "5438FE3854", "10107C1010", "0002040000", "1010101010", "0000020000", "0408102040",
    "7C8A92A27C", "0042FE0200", "468A929262", "449292926C", "F0101010FE", "F49292928C", "7C9292924C", "C0808E90E0",
    "6C9292926C", "649292927C", "0000240000", "0002240000", "1028448200", "2828282828", "0082442810", "40809A9060",
    "7C92AABA70", "7E9090907E", "FE9292926C", "7C82828244", "FE8282827C", "FE92929282", "FE90909080", "7C8292925C",
    "FE101010FE", "8282FE8282", "04020202FC", "FE10284482", "FE02020202", "FE402040FE", "FE201008FE", "7C8282827C",
    "FE90909060", "7C8282867E", "FE9090906E", "649292924C", "8080FE8080", "FC020202FC", "E0180618E0", "FC020C02FC",
    "C6281028C6", "C0201E20C0", "868A92A2C2", "00FE828200", "4020100804", "008282FE00", "2040804020", "0202020202",
    "0000C02000", "042A2A2A1E", "FE2222221C", "1C22222214", "1C222222FE", "1C2A2A2A18", "107E909040", "102A2A2A1C",
    "FE2020201E", "0022BE0200", "0002BC0000", "FE08081422", "0082FE0200", "3E203E201E", "3E2020201E", "1C2222221C",
    "3E28282810", "102828283E", "3E20202010", "122A2A2A24", "20FC222200", "3C0202023E", "3804020438", "3C020C023C",
    "2214081422", "2214081020", "22262A3222", "00106C8200", "0000FE0000", "00826C1000", "4080402040", "007C7C7C00",
};

// Codes 1 .. 31: small symbols of our own (4, 19 and 23 stay blank).
const char* const SymbolGlyphs[32] = {
    "0000000000", "387C7C7C38", "3844444438", "1038FE3810", "0000000000", "1C3EFE3E1C", "1C3CFC3C1C",
    "0018181800", "FEE6E6E6FE", "0018241800", "FEE6DAE6FE", "0C121E7060", "72888E8870", "060EFC4030",
    "06FEA0A6FE", "5438EE3854", "FE7C381000", "10387CFE00", "2844FE4428", "0000000000", "60F080FE80",
    "4AB5A59529", "0E0E0E0E0E", "0000000000", "2040FE4020", "0804FE0408", "1010543810", "1038541010",
    "3C04040404", "1038103810", "0C3CFC3C0C", "C0F0FCF0C0",
};

// Codes 128 .. 255 of the Latin-1 page shown as the nearest plain character.
const char LatinShapes[129] =
    "E?,f\".++^%S<??Z?\?''\"\".--~Ts>??zY !cLoY|S Ca<--R o+23 uP. 1o>113?AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPBaaaaaaaceeeeiiiidnooooo/ouuuuypy";

// Builds five column bytes for each of the 256 codes. The order matters: the Latin-1 half copies
// glyphs from the lower half, so that must be parsed first; the special marks then overwrite some
// copies, and the blank list comes last so that it wins over everything before it.
std::array<std::array<Byte, 5>, 256> BuildGlyphs() {
    std::array<std::array<Byte, 5>, 256> t{};
    // Reads ten hex digits, two per column. Each digit shifts the column left by 4 and the cast to
    // Byte drops what falls out, so two digits fully replace older contents: a column holding 0x04
    // that reads 0 and 2 becomes 0x40 and then 0x02. That is why the marks can be parsed over
    // copied glyphs.
    auto parse = [](const char* hex, std::array<Byte, 5>& g) {
        int k = 0;
        for (int i = 0; hex[i] && k < 10; ++i) {
            const char c = hex[i];
            int v;
            if (c >= '0' && c <= '9') v = c - '0';
            else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
            else continue;
            g[static_cast<size_t>(k / 2)] = static_cast<Byte>(g[static_cast<size_t>(k / 2)] << 4 | v);
            ++k;
        }
    };
    for (int c = 1; c < 32; ++c) parse(SymbolGlyphs[c], t[static_cast<size_t>(c)]);
    for (int c = 32; c < 128; ++c) parse(PrintableGlyphs[c - 32], t[static_cast<size_t>(c)]);
    for (int c = 128; c < 256; ++c) {
        // The table holds 128 characters, one for each code from 128 up. All are plain characters
        // below 128, so their glyphs are already in place when copied.
        const unsigned char base = static_cast<unsigned char>(LatinShapes[c - 128]);
        t[static_cast<size_t>(c)] = t[base];
    }
    // Marks with no plain character of their own: the no-break space as a
    // dotted baseline, diaeresis, macron, acute accent and cedilla.
    const struct {
        int code;
        const char* columns;
    } marks[] = {{160, "0200020002"}, {168, "0040004000"}, {175, "8080808080"}, {180, "0000408000"},
                 {184, "0000020600"}};
    for (const auto& m : marks) parse(m.columns, t[static_cast<size_t>(m.code)]);
    // The blank codes of the table.
    for (int c : {0, 4, 19, 23, 32, 128, 133, 134, 145, 146, 153}) t[static_cast<size_t>(c)] = {};
    return t;
}
}  // namespace

// The table is built on the first call and kept until the program ends, so the returned pointer
// stays valid and must not be freed. It points to five column bytes, and an unsigned char cannot
// index past the 256 entries.
const Byte* KwLEDGlyph(unsigned char Char) {
    static const std::array<std::array<Byte, 5>, 256> glyphs = BuildGlyphs();
    return glyphs[Char].data();
}

// ===========================================================================
// TKwLEDDisplay

KW_IMPLEMENT_CLASS(TKwLEDDisplay)
void TKwLEDDisplay::DescribeClass(TClassBuilder<TKwLEDDisplay>& c) {
    using T = TKwLEDDisplay;
    // Declared again because this class overrides the setter and starts with a different frame.
    // The defaults here for the frame, height and width repeat the values set in the constructor.
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsStatus);
    c.Property("Height", &T::Height, &T::SetHeight).Default(30);
    c.Property("Width", &T::Width, &T::SetWidth).Default(100);
    c.Property("Caption", &T::Caption, &T::SetCaption);
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taLeftJustify);
    c.Property("BackColor", &T::BackColor, &T::SetBackColor).Default(static_cast<TColor>(0x000000));
    c.Property("SegOnColor", &T::SegOnColor, &T::SetSegOnColor).Default(static_cast<TColor>(0x00FF00));
    c.Property("SegOffColor", &T::SegOffColor, &T::SetSegOffColor).Default(static_cast<TColor>(0x003300));
    c.Property("ScrollType", &T::ScrollType, &T::SetScrollType).Default(stRightToLeft);
    c.Property("Scrolling", &T::Scrolling, &T::SetScrolling).Default(false);
    c.Property("ScrollDelay", &T::ScrollDelay, &T::SetScrollDelay).Default(100);
    c.Property("OnScrollComplete", &T::OnScrollComplete);
}

// The timer has no owner, so the destructor deletes it. It is set up disabled, and SetScrolling
// starts it. The frame is set through the base class to skip BorderChanged; the dots are measured
// once, at the end, when size and frame are both final.
TKwLEDDisplay::TKwLEDDisplay(TComponent* AOwner) : TKwBorder(AOwner), FTimer(new TTimer(nullptr)) {
    ControlStyle << csOpaque;
    FWidth = 100;
    FHeight = 30;
    FCycle = FWidth;
    FTimer->SetEnabled(false);
    FTimer->SetInterval(FScrollDelay);
    FTimer->SetOnTimer(TNotifyEvent(this, &TKwLEDDisplay::TimerEventHandler));
    TKwBorder::SetBorderOuter(fsStatus);
    UpdateDotDimensions();
}

TKwLEDDisplay::~TKwLEDDisplay() { delete FTimer; }

bool TKwLEDDisplay::TimerRunning() const { return FTimer->Enabled(); }

void TKwLEDDisplay::SetCaption(const AnsiString& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    // The message goes through Dispatch, which works out the new scroll cycle before the repaint
    // below shows the new text.
    Perform(CM_TEXTCHANGED, 0, 0);
    Repaint();
}

// A changed caption changes the length of a scroll cycle but not the dot size, so UpdateSteps is
// enough here. The inherited handling runs first.
void TKwLEDDisplay::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_TEXTCHANGED) {
        TKwBorder::Dispatch(Message);
        UpdateSteps();
        Invalidate();
        return;
    }
    TKwBorder::Dispatch(Message);
}

#define KW_LED_REPAINT(Name, Type, Field) \
    void TKwLEDDisplay::Set##Name(Type Value) { \
        if (Field == Value) return;           \
        Field = Value;                        \
        Repaint();                            \
    }
// These four affect colours or placement and leave the dot size and the cycle alone, so a repaint
// is all they need.
KW_LED_REPAINT(Alignment, TAlignment, FAlignment)
KW_LED_REPAINT(BackColor, TColor, FBackColor)
KW_LED_REPAINT(SegOnColor, TColor, FSegOnColor)
KW_LED_REPAINT(SegOffColor, TColor, FSegOffColor)

void TKwLEDDisplay::SetScrolling(bool Value) {
    if (Value == FScrolling) return;
    FScrolling = Value;
    // Scrolling runs the timer whatever the direction: without one the text
    // stays in place while the cycles still complete.
    FTimer->SetEnabled(Value);
    // Stopping puts the text back at its start, so the next run begins a full cycle instead of
    // resuming halfway.
    if (!Value) FPosition = 0;
    Invalidate();
}

void TKwLEDDisplay::SetScrollType(TKwScrollType Value) {
    if (Value == FScrollType) return;
    FScrollType = Value;
    // A direction alone does not start the timer; none stops it.
    FTimer->SetEnabled(FScrolling && Value != stNone);
    Invalidate();
}

void TKwLEDDisplay::SetScrollDelay(Word Value) {
    if (Value == FScrollDelay) return;
    FScrollDelay = Value;
    FTimer->SetInterval(Value);
}

// The border's setters repaint at once, before the dots are sized for the new
// client area: a size change paints again with the new dots.
void TKwLEDDisplay::BorderChanged() {
    // The old dot measures are kept so that the second paint happens just when the new frame
    // really changed them.
    const int size = FDotSize, gap = FDotGap;
    UpdateDotDimensions();
    if (size != FDotSize || gap != FDotGap) Repaint();
}
// This and the next four overrides share one order: the base setter changes the frame first,
// because BorderChanged measures the client area that the frame leaves.
void TKwLEDDisplay::SetBevelWidth(int Value) {
    TKwBorder::SetBevelWidth(Value);
    BorderChanged();
}
void TKwLEDDisplay::SetBorderInner(TFrameStyleEx Value) {
    TKwBorder::SetBorderInner(Value);
    BorderChanged();
}
void TKwLEDDisplay::SetBorderOuter(TFrameStyleEx Value) {
    TKwBorder::SetBorderOuter(Value);
    BorderChanged();
}
void TKwLEDDisplay::SetBorderSides(TSides Value) {
    TKwBorder::SetBorderSides(Value);
    BorderChanged();
}
void TKwLEDDisplay::SetBorderWidth(int Value) {
    TKwBorder::SetBorderWidth(Value);
    BorderChanged();
}

// Height decides the dot size and width is part of the scroll cycle, so both are worked out again
// once the base class has stored the new bounds.
void TKwLEDDisplay::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TKwBorder::SetBounds(ALeft, ATop, AWidth, AHeight);
    UpdateDotDimensions();
}

void TKwLEDDisplay::Loaded() {
    TKwBorder::Loaded();
    // Setting the bounds to their current values runs UpdateDotDimensions again, now with the
    // frame and caption settings that were read from the stream.
    SetBounds(Left(), Top(), Width(), Height());
}

void TKwLEDDisplay::DefineProperties(TFiler* Filer) {
    TKwBorder::DefineProperties(Filer);
    // These two names are accepted when a form is read. With no writer and a false data flag they
    // are not written back when it is saved.
    Filer->DefineProperty("SegSpacing", [](TReader* r) { TKwOldPropReader::ReadOldIntegerProp(r); }, nullptr, false);
    Filer->DefineProperty("DisplayCells", [](TReader* r) { TKwOldPropReader::ReadOldIntegerProp(r); }, nullptr, false);
}

void TKwLEDDisplay::UpdateDotDimensions() {
    // Seven rows of dots with six gaps of a tenth of a dot make 7.6 dot heights. A client height
    // of 160 gives dots of 21 and gaps of 2, using 7 * 21 + 6 * 2 = 159 pixels; a height of 28
    // gives dots of 3 and no gap. The lower limit of 1 keeps the pitch above zero, which Paint
    // divides by.
    FDotSize = std::max(1, static_cast<int>(ClientHeight() / 7.6));
    FDotGap = static_cast<int>(FDotSize * 0.1);
    UpdateSteps();
}

// The distance for the text to cross the display and leave it: a cell is six dot pitches wide, and
// the control's width is added. With a pitch of 3, five characters and a width of 100 the cycle is
// 3 * 6 * 5 + 100 = 190 pixels. It must be updated whenever the dots, the caption or the width
// change.
void TKwLEDDisplay::UpdateSteps() { FCycle = (FDotSize + FDotGap) * 6 * FCaption.Length() + Width(); }

TColor TKwLEDDisplay::DotColor(unsigned char Char, int Column, int Row) const {
    // Column 5 is the gap between characters. It has no byte in the five-column glyph, so it must
    // be answered before the lookup.
    if (Column == 5) return FSegOffColor;
    // Bit 0x80 is the top row and each row below takes the next lower bit. Seven rows are drawn,
    // so the lowest bit is not used.
    return (KwLEDGlyph(Char)[Column] & (0x80 >> Row)) ? FSegOnColor : FSegOffColor;
}

// Draws one cell of six columns by seven rows; just the top left corner of Rect is used. GDI
// leaves out a rectangle's right and bottom edge, so a dot of 3 covers 4 pixels: an outline in the
// back colour around 2 by 2 pixels of dot colour. With no gap, neighbouring dots share that
// outline, which keeps them visibly apart.
void TKwLEDDisplay::DrawCell(TCanvas* Canvas, const TRect& Rect, unsigned char Char) {
    const int pitch = FDotSize + FDotGap;
    Canvas->Pen()->SetColor(FBackColor);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 6; ++col) {
            Canvas->Brush()->SetColor(DotColor(Char, col, row));
            const int x = Rect.Left + col * pitch, y = Rect.Top + row * pitch;
            Canvas->Rectangle(x, y, x + FDotSize + 1, y + FDotSize + 1);
        }
}

void TKwLEDDisplay::TimerEventHandler(TObject*) {
    // A tick that arrives after the timer was switched off must not move the text.
    if (!FTimer->Enabled()) return;
    FPosition += FDotSize + FDotGap;
    Repaint();
    // The last position is painted before the wrap. The position is reset before ScrollComplete,
    // so code run from there finds a fresh cycle. With a pitch of 3 and a cycle of 190 this
    // happens on tick 64, at 192.
    if (FPosition >= FCycle) {
        FPosition = 0;
        ScrollComplete();
    }
}

// The frame is painted directly, while the dots are composed in a bitmap the size of the client
// area and copied in one step, which avoids flicker when scrolling. Inside the bitmap, coordinates
// start at 0. Unlit cells are laid over the whole width first and the caption's cells then drawn
// on top.
void TKwLEDDisplay::Paint() {
    TKwBorder::Paint();
    const TRect client = ClientRect();
    const TRect R(0, 0, client.Width(), client.Height());
    // At 7 pixels or less there is no room for seven rows of dots, and just the frame is shown.
    if (R.Width() <= 0 || R.Height() <= 7) return;
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(R.Width(), R.Height());
    TCanvas* C = b.Canvas();
    C->Brush()->SetColor(FBackColor);
    C->FillRect(R);
    const int pitch = FDotSize + FDotGap;
    const int cw = pitch * 6, ch = FDotGap * 6 + FDotSize * 7;
    const int y0 = R.Top + (R.Height() - ch) / 2;
    const int len = FCaption.Length();
    const int clientWidth = client.Width();
    // Scrolling overrides centring and right alignment, because the offset then comes from the
    // scroll position.
    const bool centred = FAlignment == taCenter && !FScrolling;
    const bool right = FAlignment == taRightJustify && !FScrolling;
    if (!right) {
        int x0 = R.Left;
        // The background starts on the same cell grid as the centred text and one cell early, so
        // the left edge is covered. With a width of 98, cells of 18 and two characters, the text
        // starts at 31; the background starts at 31 % 18 - 18 = -5 and reaches 13 and then 31, so
        // the cells coincide.
        if (centred) x0 = ((clientWidth - len * cw) / 2) % cw + R.Left - cw;
        for (int x = x0; x < R.Right; x += cw) DrawCell(C, TRect(x, y0, x + cw, y0 + ch), ' ');
    } else {
        // For right alignment the cells are laid from the right edge leftwards, the same grid the
        // caption uses below. A cell cut off by the left edge is still drawn.
        for (int x = R.Right - cw; x > R.Left - cw; x -= cw) DrawCell(C, TRect(x, y0, x + cw, y0 + ch), ' ');
    }
    int offset = 0;
    // The start is rounded down to a whole pitch and moves by whole pitches, so the moving dots
    // land exactly on the background's dots. With a width of 98 and a pitch of 3 the text starts
    // at 96, then 93. The other direction starts with the whole text hidden to the left.
    if (FScrolling && FScrollType == stRightToLeft) offset = pitch * (clientWidth / pitch) - FPosition;
    else if (FScrolling && FScrollType == stLeftToRight) offset = -cw * len + FPosition;
    if (centred) offset = (clientWidth - len * cw) / 2;
    // AnsiString counts from 1, hence the i - 1 in the position. Cells outside the bitmap are
    // simply clipped.
    for (int i = 1; i <= len; ++i) {
        const int x = right ? R.Right - (len - i + 1) * cw : offset + R.Left + (i - 1) * cw;
        DrawCell(C, TRect(x, y0, x + cw, y0 + ch), static_cast<unsigned char>(FCaption[i]));
    }
    Canvas()->Draw(client.Left, client.Top, &b);
}

// ===========================================================================
// TKwMeter

KW_IMPLEMENT_CLASS(TKwMeter)
void TKwMeter::DescribeClass(TClassBuilder<TKwMeter>& c) {
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);   // its value at creation
    using T = TKwMeter;
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsStatus);
    c.Property("Color", &T::Color, &T::SetColor).Default(clWindow);
    c.Property("Height", &T::Height, &T::SetHeight).Default(30);
    c.Property("Width", &T::Width, &T::SetWidth).Default(150);
    // Min, Max and Value are listed in that order on purpose: SetMin can raise Max while a form is
    // read, and Value is clamped to the range, so the range has to be in place first.
    c.Property("Min", &T::Min, &T::SetMin).Default(0);
    c.Property("Max", &T::Max, &T::SetMax).Default(100);
    c.Property("Value", &T::Value, &T::SetValue).Default(0);
    c.Property("MeterType", &T::MeterType, &T::SetMeterType).Default(mtLED);
    c.Property("MeterShape", &T::MeterShape, &T::SetMeterShape).Default(msRectangular);
    c.Property("Direction", &T::Direction, &T::SetDirection).Default(dirRight);
    c.Property("BarColor", &T::BarColor, &T::SetBarColor).Default(static_cast<TColor>(0x0000FF));
    c.Property("BackColor", &T::BackColor, &T::SetBackColor).Default(static_cast<TColor>(0x000000));
    c.Property("BrushStyle", &T::BrushStyle, &T::SetBrush).Default(bsSolid);
    c.Property("Bitmap", &T::Bitmap, &T::SetBitmap);
    c.Property("ShowPercent", &T::ShowPercent, &T::SetShowPercent).Default(true);
    c.Property("SegSpacing", &T::SegSpacing, &T::SetSegSpacing).Default(2);
    c.Property("SegOffColor", &T::SegOffColor, &T::SetSegOffColor).Default(static_cast<TColor>(0x000000));
    // The three segment counts and colours are kept in arrays, so each property is bound through a
    // pair of lambdas that supply its index.
    c.Property("Seg1Count", [](T& m) { return m.GetSegCount(0); }, [](T& m, Byte v) { m.SetSegCount(0, v); })
        .Default(5);
    c.Property("Seg2Count", [](T& m) { return m.GetSegCount(1); }, [](T& m, Byte v) { m.SetSegCount(1, v); })
        .Default(3);
    c.Property("Seg3Count", [](T& m) { return m.GetSegCount(2); }, [](T& m, Byte v) { m.SetSegCount(2, v); })
        .Default(2);
    c.Property("Seg1Color", [](T& m) { return m.GetSegColor(0); }, [](T& m, TColor v) { m.SetSegColor(0, v); })
        .Default(static_cast<TColor>(0x008000));
    c.Property("Seg2Color", [](T& m) { return m.GetSegColor(1); }, [](T& m, TColor v) { m.SetSegColor(1, v); })
        .Default(static_cast<TColor>(0x00FFFF));
    c.Property("Seg3Color", [](T& m) { return m.GetSegColor(2); }, [](T& m, TColor v) { m.SetSegColor(2, v); })
        .Default(static_cast<TColor>(0x0000FF));
    c.Property("TrapezoidDir", &T::TrapezoidDir, &T::SetTrapDirect).Default(tdLargeToSmall);
    c.Property("TrapezoidShape", &T::TrapezoidShape, &T::SetTrapShape).Default(tsCenter);
    c.Property("TrapezoidMin", &T::TrapezoidMin, &T::SetTrapMin).Default(6);
}

// The frame is set through the base class during construction. The bitmap belongs to the meter,
// and its OnChange reports later edits of the picture back to this control.
TKwMeter::TKwMeter(TComponent* AOwner) : TKwBorder(AOwner), FBitmap(new TBitmap) {
    ControlStyle << csFramed << csOpaque;
    FWidth = 150;
    FHeight = 30;
    FColor = clWindow;
    FParentColor = false;
    TKwBorder::SetBorderOuter(fsStatus);
    FBitmap->OnChange = TNotifyEvent(this, &TKwMeter::BitmapChanged);
}

TKwMeter::~TKwMeter() {
    // Unhooked before the delete, so freeing the bitmap cannot call back into a control that is
    // being destroyed.
    FBitmap->OnChange = TNotifyEvent();
    delete FBitmap;
}

#define KW_METER_SETTER(Name, Type, Field) \
    void TKwMeter::Set##Name(Type Value) { \
        if (Field == Value) return;        \
        Field = Value;                     \
        Repaint();                         \
    }
KW_METER_SETTER(MeterType, TKwMeterType, FMeterType)
KW_METER_SETTER(MeterShape, TKwMeterShape, FMeterShape)
KW_METER_SETTER(Direction, TDirection, FDirection)
KW_METER_SETTER(BarColor, TColor, FBarColor)
KW_METER_SETTER(BackColor, TColor, FBackColor)
KW_METER_SETTER(Brush, TBrushStyle, FBrushStyle)
KW_METER_SETTER(ShowPercent, bool, FShowPercent)
KW_METER_SETTER(SegSpacing, Byte, FSegSpacing)
KW_METER_SETTER(SegOffColor, TColor, FSegOffColor)
KW_METER_SETTER(TrapDirect, TTrapDirect, FTrapDirect)
KW_METER_SETTER(TrapShape, TTrapShape, FTrapShape)
KW_METER_SETTER(TrapMin, int, FTrapMin)

void TKwMeter::SetSegCount(int Index, Byte Value) {
    // Index must be 0, 1 or 2. A count may be 0, which leaves that colour out of the bar;
    // DrawLEDBar handles the case where all three are 0.
    if (FSegCount[Index] == Value) return;
    FSegCount[Index] = Value;
    Repaint();
}

void TKwMeter::SetSegColor(int Index, TColor Value) {
    if (FSegColor[Index] == Value) return;
    FSegColor[Index] = Value;
    Repaint();
}

// Assigns into the meter's own bitmap object, so the pointer, and with it the OnChange hook, stays
// the same. The caller keeps ownership of Value.
void TKwMeter::SetBitmap(TBitmap* Value) { FBitmap->Assign(Value); }

// Min stays below Max: a minimum at the maximum goes one below it, one above
// it takes the maximum along (so a stream may set a higher range Min first).
// While a form is read, Min comes before its own Max: a minimum equal to the
// maximum at creation takes the maximum along too, as the saved Max follows.
void TKwMeter::SetMin(int Value) {
    // Starting from a range of 0 to 100, a minimum of 100 becomes 99 at run time, but while
    // loading it stays 100 and Max becomes 101. A minimum of 250 moves Max to 251 in both cases.
    if (Value == FMin) return;
    if (Value == FMax && !ComponentState().Contains(csLoading)) {
        // Keeps FMax - 1 from overflowing when the maximum is the lowest integer. The test for
        // INT32_MAX below protects Value + 1 in the same way.
        if (FMax == INT32_MIN) FMax = INT32_MIN + 1;
        Value = FMax - 1;
    } else if (Value >= FMax) {
        if (Value == INT32_MAX) Value = INT32_MAX - 1;
        FMax = Value + 1;
    }
    FMin = Value;
    // The clamp needs FMin not to exceed FMax, which the branches above have just ensured. A value
    // outside the new range moves to its nearest end.
    FValue = std::clamp(FValue, FMin, FMax);
    Repaint();
}

void TKwMeter::SetMax(int Value) {
    // The mirror of SetMin, without a loading case because Min is read first. With a range of 20
    // to 100, a maximum of 20 becomes 21, and a maximum of 5 takes Min down to 4. The integer
    // limits are guarded so that neither + 1 nor - 1 overflows.
    if (Value == FMax) return;
    if (Value == FMin) {
        if (FMin == INT32_MAX) FMin = INT32_MAX - 1;
        Value = FMin + 1;
    } else if (Value < FMin) {
        if (Value == INT32_MIN) Value = INT32_MIN + 1;
        FMin = Value - 1;
    }
    FMax = Value;
    FValue = std::clamp(FValue, FMin, FMax);
    Repaint();
}

void TKwMeter::SetValue(int Value) {
    // Clamped before the comparison, so setting 150 on a meter already at a maximum of 100 does
    // nothing.
    Value = std::clamp(Value, FMin, FMax);
    if (Value == FValue) return;
    FValue = Value;
    Repaint();
}

void TKwMeter::AddValue(int Delta) {
    // The sum is formed in 64 bits, so a large Delta stops at Min or Max instead of wrapping
    // round. The repaint below happens even when the value did not change.
    SetValue(static_cast<int>(std::clamp<Int64>(static_cast<Int64>(FValue) + Delta, FMin, FMax)));
    Repaint();
}

// The share of Extent that Value has covered from Min to Max, rounded down. For a range of 0 to
// 100, a value of 37 and an extent of 150 it is 5550 / 100 = 55. The range is at least 1 because
// the setters keep Min below Max, so the division is defined; 64 bits keep the difference and the
// product from overflowing int.
int TKwMeter::Scaled(int Extent) const {
    const Int64 range = static_cast<Int64>(FMax) - FMin;
    return static_cast<int>(static_cast<Int64>(Extent) * (static_cast<Int64>(FValue) - FMin) / range);
}

// Rounded down, so 100 appears just when the value has reached Max: 199 in a range of 0 to 200
// shows 99.
int TKwMeter::GetPercent() const { return Scaled(100); }

// Narrow is the length of the trapezoid's short side. Paint passes FTrapMin for the outline; the
// bar routines pass it less two insets, because their rectangle has lost the inset on both sides.
TTrap TKwMeter::BarTrapezoid(const TRect& R, int Narrow) const {
    TTrap t;
    SetTrapezoid(t, R, Narrow, FTrapShape, FDirection, FTrapDirect);
    return t;
}

// Composes the meter in a bitmap and copies it in one step. A rectangular meter has the inherited
// frame, and its bitmap covers the client area; a trapezoidal one skips that frame, and its bitmap
// covers the whole control. R is the area left for the bar after the bevel, and the two bar
// routines also read FInset, so it must be set before they run.
void TKwMeter::Paint() {
    const int W = Width(), H = Height();
    if (W < 4 || H < 4) return;
    const bool rect = FMeterShape == msRectangular;
    if (rect) TKwBorder::Paint();
    const TRect client = ClientRect();
    TRect area = rect ? TRect(0, 0, client.Width(), client.Height()) : TRect(0, 0, W, H);
    if (area.Width() <= 0 || area.Height() <= 0) return;
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(area.Width(), area.Height());
    TCanvas* C = b.Canvas();
    C->Brush()->SetColor(rect ? FBackColor : clBtnFace);
    C->FillRect(area);
    TRect R = area;
    FInset = 0;
    if (BorderOuter() == fsLowered || BorderOuter() == fsRaised) {
        if (!rect) {
            const TTrap outline = BarTrapezoid(R, FTrapMin);
            // The bitmap is already filled with clBtnFace for a trapezoid, so another back colour
            // has to be painted inside the outline. The pen gets the same colour so the edge does
            // not stand out.
            if (FBackColor != clBtnFace) {
                C->Brush()->SetColor(FBackColor);
                C->Pen()->SetColor(FBackColor);
                const TPoint pts[4] = {outline.P0, outline.P1, outline.P2, outline.P3};
                C->Polygon(pts, 4);
            }
            DrawTrapezoidBorder(C, outline, TTrapBevelStyle::bsLowered, BevelWidth());
        }
        // The lowered and raised styles give up a further bevel width inside the area, for both
        // shapes.
        FInset = BevelWidth();
        R = TRect(R.Left + FInset, R.Top + FInset, R.Right - FInset, R.Bottom - FInset);
    }
    // A rectangular bar's area starts one pixel above and to the left of the bitmap. With an area
    // of 148 by 28 and no inset, R is (-1, -1, 148, 28), and the bar code below is worked out for
    // that.
    if (rect) R = TRect(R.Left - 1, R.Top - 1, R.Right, R.Bottom);
    if (FMeterType == mtLED)
        DrawLEDBar(C, R);
    else
        DrawStandardBar(C, R);
    Canvas()->Draw(rect ? client.Left : 0, rect ? client.Top : 0, &b);
}

void TKwMeter::DrawStandardBar(TCanvas* C, TRect R) {
    const TRect CR = ClientRect();
    // The bevel is held against the client rectangle, where it lies in the
    // control, with its edge moved as the bar's.
    auto moved = [this](TRect r) {
        // Moves the edge that advances with the value and leaves the base in place. At half the
        // range, R = (-1, -1, 148, 28) gives a right edge of 74 for dirRight, a left edge of 148 -
        // 1 - 74 = 73 for dirLeft and a top of 28 - 1 - 14 = 13 for dirUp. The min and max keep
        // the rectangle from turning inside out.
        switch (FDirection) {
        case dirUp: r.Top = std::min(r.Bottom + r.Top - Scaled(r.Bottom), r.Bottom); break;
        case dirDown: r.Bottom = std::max(Scaled(r.Bottom), r.Top); break;
        case dirLeft: r.Left = std::min(r.Right + r.Left - Scaled(r.Right), r.Right); break;
        case dirRight: r.Right = std::max(Scaled(r.Right), r.Left); break;
        }
        return r;
    };
    const TRect bar = moved(R);
    const TRect test = moved(CR);
    const bool trap = FMeterShape == msTrapezoidal;
    // The trapezoid is built for the full range and then cut to the bar's extent, so its slanted
    // sides keep the same slope at each value.
    TTrap barTrap = BarTrapezoid(R, FTrapMin - 2 * FInset);
    if (trap) barTrap = AdjustTrapezoid(barTrap, bar, FDirection);
    // At Min there is no bar: the edge formulas above still leave the row or
    // column R reaches beyond the drawing area at the bar's base.
    const bool empty = FValue <= FMin;
    if (!empty && !FBitmap->Empty()) {
        // A trapezoidal bar takes the tiles inside its trapezoid only.
        if (trap) {
            const POINT pts[4] = {{barTrap.P0.x, barTrap.P0.y}, {barTrap.P1.x, barTrap.P1.y},
                                  {barTrap.P2.x, barTrap.P2.y}, {barTrap.P3.x, barTrap.P3.y}};
            // SelectClipRgn works with a copy of the region, so the handle can be deleted at once.
            // Passing a null region afterwards removes the clipping, which would otherwise cut off
            // the percent text.
            HRGN clip = CreatePolygonRgn(pts, 4, WINDING);
            SelectClipRgn(C->Handle(), clip);
            DeleteObject(clip);
        }
        TileBitmap(C, FBitmap, bar);
        if (trap) SelectClipRgn(C->Handle(), HRGN(nullptr));
    } else if (!empty) {
        C->Brush()->SetStyle(FBrushStyle);
        C->Brush()->SetColor(FBarColor);
        C->Pen()->SetColor(FBarColor);
        if (trap) {
            const TPoint pts[4] = {barTrap.P0, barTrap.P1, barTrap.P2, barTrap.P3};
            // Polygon and Rectangle also draw an outline with the pen, so it is set to the bar
            // colour. A patterned rectangular bar gets its edge that way, while a solid one needs
            // no outline and is just filled.
            C->Polygon(pts, 4);
        } else if (FBrushStyle != bsSolid) {
            C->Rectangle(bar);
        } else {
            C->FillRect(bar);
        }
        C->Brush()->SetStyle(bsSolid);
    }
    // A 3D bevel is drawn when the bar is longer and wider than its two edges together: a bevel of
    // 2 needs at least 5 pixels both ways. Near Min the bar therefore stays flat.
    if (FMeterType == mtBar3D && 2 * BevelWidth() < test.Width() && 2 * BevelWidth() < test.Height()) {
        if (trap)
            DrawTrapezoidBorder(C, barTrap, TTrapBevelStyle::bsRaised, BevelWidth());
        else
            DrawBevel(C, bar, clBtnHighlight, clBtnShadow, BevelWidth(), AllSides);
    }
    // The percentage is centred in the client area rather than on the bar, so it does not move
    // with the value. The clear brush lets the bar show through behind the text and is set back to
    // solid afterwards.
    if (FShowPercent) {
        const AnsiString text = IntToStr(GetPercent()) + "%";
        C->SetFont(Font());
        C->Brush()->SetStyle(bsClear);
        C->TextOut((CR.Width() - C->TextWidth(text)) / 2, (CR.Height() - C->TextHeight(text)) / 2, text);
        C->Brush()->SetStyle(bsSolid);
    }
}

// Draws all segments, lit or not, from the bar's base in the direction of growth. The three counts
// form consecutive colour bands along it.
void TKwMeter::DrawLEDBar(TCanvas* C, TRect R) {
    const int n = FSegCount[0] + FSegCount[1] + FSegCount[2];
    // No segments: nothing to light.
    if (n <= 0) return;
    // Rounded down: of 10 segments, a value of 59 in a range of 0 to 100 lights 5, and the last
    // one lights just at Max.
    const int lit = Scaled(n);
    const bool trap = FMeterShape == msTrapezoidal;
    TTrap barTrap = BarTrapezoid(R, FTrapMin - 2 * FInset);
    if (trap) InflateTrapezoid(barTrap, -FSegSpacing);
    const int s = FSegSpacing;
    R = TRect(R.Left + s + 1, R.Top + s, R.Right - s - 1, R.Bottom - s);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(clBlack);
    C->Brush()->SetColor(FSegColor[0]);
    const bool vertical = FDirection == dirUp || FDirection == dirDown;
    // With R = (-1, -1, 148, 28) and a spacing of 2, the line above leaves 2 to 145, which is 143
    // wide. Ten segments are then (143 - 16) / 10 = 12 wide and 14 apart, the last one running
    // from 128 to 140. The remainder of the division stays empty at the far end.
    const int size = vertical ? (R.Height() - (n - 2) * s) / n : (R.Width() - (n - 2) * s) / n;
    // For dirUp and dirLeft the base is the far edge, so the first segment starts one size before
    // it and the step is negative. Segment 0 thus lies at the base in all four directions.
    int pos = FDirection == dirUp ? R.Bottom - size : FDirection == dirDown ? R.Top
              : FDirection == dirLeft ? R.Right - size : R.Left;
    const int step = (FDirection == dirUp || FDirection == dirLeft) ? -(size + s) : size + s;
    for (int k = 0; k < n; ++k) {
        // With counts of 5, 3 and 2, segments 0 to 4 take the first colour, 5 to 7 the second, and
        // 8 and 9 the third.
        if (k < lit)
            C->Brush()->SetColor(k < FSegCount[0] ? FSegColor[0] : k < FSegCount[0] + FSegCount[1] ? FSegColor[1]
                                                                                                    : FSegColor[2]);
        else
            C->Brush()->SetColor(FSegOffColor);
        const TRect seg = vertical ? TRect(R.Left, pos, R.Right, pos + size) : TRect(pos, R.Top, pos + size, R.Bottom);
        if (trap) {
            // Cuts the part of the whole trapezoid that lies within this segment, so the segments
            // together follow its slanted sides.
            const TTrap t = AdjustTrapezoid(barTrap, seg, FDirection);
            const TPoint pts[4] = {t.P0, t.P1, t.P2, t.P3};
            C->Polygon(pts, 4);
        } else {
            // Skipping the top row matches the extra pixel that R gave up on its left, so for a
            // bar growing right the gap above and before the first segment is the same.
            C->FillRect(TRect(seg.Left, seg.Top + 1, seg.Right, seg.Bottom));
        }
        pos += step;
    }
}

// ===========================================================================
// TKwColorPicker

const TKwPickerColor KwPickerColors[70] = {
    {static_cast<TColor>(0x000000), "Black"}, {static_cast<TColor>(0x003399), "Brown"},
    {static_cast<TColor>(0x003333), "Olive Green"}, {static_cast<TColor>(0x003300), "Dark Green"},
    {static_cast<TColor>(0x663300), "Dark Teal"}, {static_cast<TColor>(0x800000), "Dark Blue"},
    {static_cast<TColor>(0x993333), "Indigo"}, {static_cast<TColor>(0x333333), "Gray 80%"},
    {static_cast<TColor>(0x000080), "Dark Red"}, {static_cast<TColor>(0x0066FF), "Orange"},
    {static_cast<TColor>(0x008080), "Dark Yellow"}, {static_cast<TColor>(0x008000), "Green"},
    {static_cast<TColor>(0x808000), "Teal"}, {static_cast<TColor>(0xFF0000), "Blue"},
    {static_cast<TColor>(0x996666), "Blue Gray"}, {static_cast<TColor>(0x808080), "Gray 50%"},
    {static_cast<TColor>(0x0000FF), "Red"}, {static_cast<TColor>(0x0099FF), "Light Orange"},
    {static_cast<TColor>(0x00CC99), "Lime"}, {static_cast<TColor>(0x669933), "Sea Green"},
    {static_cast<TColor>(0x999933), "Aqua"}, {static_cast<TColor>(0xFF6633), "Light Blue"},
    {static_cast<TColor>(0x800080), "Violet"}, {static_cast<TColor>(0x999999), "Gray 40%"},
    {static_cast<TColor>(0xFF00FF), "Pink"}, {static_cast<TColor>(0x00CCFF), "Gold"},
    {static_cast<TColor>(0x00FFFF), "Yellow"}, {static_cast<TColor>(0x00FF00), "Bright Green"},
    {static_cast<TColor>(0xFFFF00), "Turquoise"}, {static_cast<TColor>(0xFFCC00), "Sky Blue"},
    {static_cast<TColor>(0x663399), "Plum"}, {static_cast<TColor>(0xC0C0C0), "Gray 25%"},
    {static_cast<TColor>(0xCC99FF), "Rose"}, {static_cast<TColor>(0x99CCFF), "Tan"},
    {static_cast<TColor>(0x99FFFF), "Light Yellow"}, {static_cast<TColor>(0xCCFFCC), "Light Green"},
    {static_cast<TColor>(0xFFFFCC), "Light Turquoise"}, {static_cast<TColor>(0xFFCC99), "Pale Blue"},
    {static_cast<TColor>(0xFF99CC), "Lavender"}, {static_cast<TColor>(0xFFFFFF), "White"},
    {static_cast<TColor>(0x80000000), "Scroll Bar"}, {static_cast<TColor>(0x80000001), "Background"},
    {static_cast<TColor>(0x80000002), "Active Caption"}, {static_cast<TColor>(0x80000003), "Inactive Caption"},
    {static_cast<TColor>(0x80000004), "Menu"}, {static_cast<TColor>(0x80000005), "Window"},
    {static_cast<TColor>(0x80000006), "Window Frame"}, {static_cast<TColor>(0x80000007), "Menu Text"},
    {static_cast<TColor>(0x80000008), "Window Text"}, {static_cast<TColor>(0x80000009), "Caption Text"},
    {static_cast<TColor>(0x8000000A), "Active Border"}, {static_cast<TColor>(0x8000000B), "Inactive Border"},
    {static_cast<TColor>(0x8000000C), "App WorkSpace"}, {static_cast<TColor>(0x8000000D), "Highlight"},
    {static_cast<TColor>(0x8000000E), "Highlight Text"}, {static_cast<TColor>(0x8000000F), "Button Face"},
    {static_cast<TColor>(0x80000010), "Button Shadow"}, {static_cast<TColor>(0x80000011), "Gray Text"},
    {static_cast<TColor>(0x80000012), "Button Text"}, {static_cast<TColor>(0x80000013), "Inactive Caption Text"},
    {static_cast<TColor>(0x80000014), "Button Highlight"}, {static_cast<TColor>(0x80000015), "3D Dark Shadow"},
    {static_cast<TColor>(0x80000016), "3D Light"}, {static_cast<TColor>(0x80000017), "Info Text"},
    {static_cast<TColor>(0x80000018), "Info Background"}, {static_cast<TColor>(0x8000001A), "Hot Light"},
    {static_cast<TColor>(0x8000001B), "Gradient Active Caption"},
    {static_cast<TColor>(0x8000001C), "Gradient Inactive Caption"},
    {static_cast<TColor>(0x8000001D), "Menu Highlight"}, {static_cast<TColor>(0x8000001E), "Menu Bar"},
};

// The picker keeps its selection and highlight as indexes: 0 to 39 are the fixed colours, 40 to 69
// the system colours, and the pc constants stand for the bands and for places without a cell.
// HitTest turns a point into an index, GetCellRect turns an index into a rectangle, and Paint and
// AutoSizeExtent rely on the same layout. A change to the layout has to be made in all of them.
KW_IMPLEMENT_CLASS(TKwColorPicker)
void TKwColorPicker::DescribeClass(TClassBuilder<TKwColorPicker>& c) {
    using T = TKwColorPicker;
    c.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
    c.Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).Default(2);
    c.Property("BorderColor", &T::BorderColor, &T::SetBorderColor).Default(clWindow);
    c.Property("Color", &T::Color, &T::SetColor).Default(clWindow);
    c.Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(0);
    c.Property("ParentColor", &T::ParentColor, &T::SetParentColor).Default(false);
    c.Property("SelectedColor", &T::GetSelectedColor, &T::SetSelectedColor).Default(clNone);
    c.Property("CustomColor", &T::CustomColor, &T::SetCustomColor).Default(static_cast<TColor>(0xFFFFFF));
    c.Property("DefaultColor", &T::DefaultColor, &T::SetDefaultColor).Default(clHighlight);
    c.Property("ShowNoColor", &T::ShowNoColor, &T::SetShowNoColor).Default(false);
    c.Property("ShowDefaultColor", &T::ShowDefaultColor, &T::SetShowDefaultColor).Default(false);
    c.Property("ShowCustomColor", &T::ShowCustomColor, &T::SetShowCustomColor).Default(false);
    c.Property("ShowSystemColors", &T::ShowSystemColors, &T::SetShowSystemColors).Default(false);
    c.Property("NoColorCaption", &T::NoColorCaption, &T::SetNoColorCaption);
    c.Property("DefaultColorCaption", &T::DefaultColorCaption, &T::SetDefaultColorCaption);
    c.Property("CustomColorCaption", &T::CustomColorCaption, &T::SetCustomColorCaption);
    c.Property("ButtonColor", &T::ButtonColor, &T::SetButtonColor).Default(clBtnFace);
    c.Property("ShowColorHints", &T::ShowColorHints, &T::SetShowColorHints).Default(true);
    c.Property("ColorDlgOptions", &T::ColorDlgOptions, &T::SetColorDlgOptions)
        .Default(TColorDialogOptions{cdFullOpen});
    c.Property("CustomColors", &T::CustomColors, &T::SetCustomColors);
    c.Property("OnChange", &T::OnChange);
}

// The frame is set through the base class, so the size is not recalculated after each step;
// ApplySize does it once at the end. Under themes the frame is a flat line in the theme's edit
// border colour, otherwise a lowered edge.
TKwColorPicker::TKwColorPicker(TComponent* AOwner) : TKwBorder(AOwner) {
    ControlStyle << csOpaque;
    FAutoSize = true;
    FColor = clWindow;
    FParentColor = false;
    TKwBorder::SetBorderWidth(2);
    TKwBorder::SetBorderColor(clWindow);
    TKwBorder::SetFlatColorAdjustment(0);
    if (KwThemesEnabled()) {
        TKwBorder::SetBorderOuter(fsFlat);
        TKwBorder::SetFlatColor(GetXPThemeColor(xptcEditBorder));
    } else {
        TKwBorder::SetBorderOuter(fsLowered);
    }
    ApplySize();
}

// The hint window is made by DoHint when first needed and has no owner, so it is deleted here;
// deleting a null pointer does nothing.
TKwColorPicker::~TKwColorPicker() { delete FHint; }

// The theme's frame is applied again because the stream may have set another one. The inherited
// Loaded must come first: it ends the loading state, without which SetSelectedColor would just
// store the colour again.
void TKwColorPicker::Loaded() {
    TKwBorder::Loaded();
    if (KwThemesEnabled()) {
        TKwBorder::SetBorderOuter(fsFlat);
        TKwBorder::SetFlatColor(GetXPThemeColor(xptcEditBorder));
    }
    ApplySize();
    if (FSelectionRead) {
        FSelectionRead = false;
        SetSelectedColor(FReadSelection);
    }
}

// The height of a caption band, and also the width of the square swatch at its right end. A font
// height is negative when it gives the character height, hence the absolute value: -11 gives 23.
int TKwColorPicker::Margin() const { return std::abs(Font()->Height()) + 12; }

// The size that fits cells of 18 by 18: 8 columns make 144, 5 rows make 90, and the system block
// adds a gap of 8 and 4 rows, 80 in all. The top and left frame are counted twice to cover the
// opposite sides. With a frame of 4 on each side the picker is 152 by 98, and a no-colour band of
// 23 plus its gap pixel makes it 122 high.
TPoint TKwColorPicker::AutoSizeExtent() const {
    const TRect cr = ClientRect();
    const int m = Margin();
    int h = 2 * cr.Top + 90;
    if (FShowSystemColors) h += 80;
    if (FShowNoColor) h += m + 1;
    if (FShowDefaultColor) h += m + 1;
    if (FShowCustomColor) h += m;
    return TPoint(2 * cr.Left + 144, h);
}

void TKwColorPicker::ApplySize() {
    if (AutoSize()) AdjustSize();
}

// The proposed size is ignored and replaced, since the content alone decides it while AutoSize is
// on.
bool TKwColorPicker::CanAutoSize(int& NewWidth, int& NewHeight) {
    const TPoint e = AutoSizeExtent();
    NewWidth = e.x;
    NewHeight = e.y;
    return true;
}

// The frame decides the room around the cells: a new frame sizes again.
void TKwColorPicker::SetBevelWidth(int Value) {
    // In this override and the four after it the base setter must run first, because ApplySize
    // measures the client area inside the new frame.
    TKwBorder::SetBevelWidth(Value);
    ApplySize();
}
void TKwColorPicker::SetBorderInner(TFrameStyleEx Value) {
    TKwBorder::SetBorderInner(Value);
    ApplySize();
}
void TKwColorPicker::SetBorderOuter(TFrameStyleEx Value) {
    TKwBorder::SetBorderOuter(Value);
    ApplySize();
}
void TKwColorPicker::SetBorderSides(TSides Value) {
    TKwBorder::SetBorderSides(Value);
    ApplySize();
}
void TKwColorPicker::SetBorderWidth(int Value) {
    TKwBorder::SetBorderWidth(Value);
    ApplySize();
}

void TKwColorPicker::SetShowColorHints(bool Value) {
    FShowColorHints = Value;
    // A hint that is already on the screen goes away together with the setting.
    if (!Value) ReleaseHint();
}

void TKwColorPicker::SetAutoSize(bool Value) {
    TKwBorder::SetAutoSize(Value);
    ApplySize();
}

// Showing or hiding a band or the system block changes the wanted size as well as the picture.
// With AutoSize off the size stays, and the cells share the remaining height differently.
#define KW_PICKER_SWITCH(Name, Field) \
    void TKwColorPicker::Set##Name(bool Value) { \
        if (Field == Value) return;              \
        Field = Value;                           \
        ApplySize();                             \
        Invalidate();                            \
    }
KW_PICKER_SWITCH(ShowNoColor, FShowNoColor)
KW_PICKER_SWITCH(ShowDefaultColor, FShowDefaultColor)
KW_PICKER_SWITCH(ShowCustomColor, FShowCustomColor)
KW_PICKER_SWITCH(ShowSystemColors, FShowSystemColors)

#define KW_PICKER_TEXT(Name, Field) \
    void TKwColorPicker::Set##Name(const AnsiString& Value) { \
        if (Field == Value) return;                           \
        Field = Value;                                        \
        Invalidate();                                         \
    }
KW_PICKER_TEXT(NoColorCaption, FNoColorCaption)
KW_PICKER_TEXT(DefaultColorCaption, FDefaultColorCaption)
KW_PICKER_TEXT(CustomColorCaption, FCustomColorCaption)

void TKwColorPicker::SetButtonColor(TColor Value) {
    if (FButtonColor == Value) return;
    FButtonColor = Value;
    Invalidate();
}

// The index of the selection is left alone: if the custom colour is the selected one,
// GetSelectedColor returns the new value from now on. The repaint is needed just when its swatch
// is visible.
void TKwColorPicker::SetCustomColor(TColor Value) {
    FCustomColor = Value;
    if (FShowCustomColor) Repaint();
}

void TKwColorPicker::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    if (FShowDefaultColor) Repaint();
}

void TKwColorPicker::SetCustomColors(TKwCustomColors* Value) {
    if (FCustomColors == Value) return;
    FCustomColors = Value;
    // Asks to be told when the colour list is destroyed; Notification then clears the pointer, and
    // PickCustomColor carries on without a list.
    if (Value) Value->FreeNotification(this);
}

void TKwColorPicker::Notification(TComponent* AComponent, TOperation Operation) {
    TKwBorder::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FCustomColors) FCustomColors = nullptr;
}

void TKwColorPicker::SetSelColorIndex(int Index) {
    // Choosing the custom entry again is let through, because the colour behind the same index may
    // have changed, as it does after the colour dialog.
    if (Index == FSelIndex && Index != pcCustom) return;
    FSelIndex = Index;
    // The picture is brought up to date before ColorChanged and Click run. Code called from them
    // may do anything, including destroying the control, so nothing here touches it after Click.
    Repaint();
    ColorChanged();
    if (Index == pcCustom) Click();
}

void TKwColorPicker::SetHighlightColorIndex(int Index) {
    if (Index == FHighlightIndex) return;
    FHighlightIndex = Index;
    Repaint();
}

// Translates the index back to a colour. The band that opens the dialog stands for the custom
// colour too, and an index outside the table gives clNone.
TColor TKwColorPicker::GetSelectedColor() const {
    switch (FSelIndex) {
    case pcNoColor:
    case pcNothing: return clNone;
    case pcDefault: return FDefaultColor;
    case pcCustom:
    case pcMoreColors: return FCustomColor;
    default: return FSelIndex >= 0 && FSelIndex < 70 ? KwPickerColors[FSelIndex].Color : clNone;
    }
}

void TKwColorPicker::SetSelectedColor(TColor Value) {
    // While a form is read, the colour is just stored: its index depends on settings such as
    // ShowSystemColors and DefaultColor, which are listed after SelectedColor. Loaded applies it
    // once they are known.
    if (ComponentState().Contains(csLoading)) {
        FSelectionRead = true;
        FReadSelection = Value;
        return;
    }
    if (Value == clNone) {
        SetSelColorIndex(pcNoColor);
        return;
    }
    // The default entry is considered just while it is shown. It comes before the cells, so a
    // colour that is both the default and a cell selects the default band.
    if (FShowDefaultColor && ColorToRGB(Value) == ColorToRGB(FDefaultColor)) {
        SetSelColorIndex(pcDefault);
        return;
    }
    if (FShowSystemColors)
        for (int i = 40; i < 70; ++i)
            if (KwPickerColors[i].Color == Value) {
                SetSelColorIndex(i);
                return;
            }
    for (int i = 0; i < 40; ++i)
        if (ColorToRGB(KwPickerColors[i].Color) == ColorToRGB(Value)) {
            SetSelColorIndex(i);
            return;
        }
    // A colour no cell has becomes the custom one, stored as plain RGB, so a system colour kept
    // here no longer follows the system settings.
    FCustomColor = static_cast<TColor>(ColorToRGB(Value));
    SetSelColorIndex(pcCustom);
}

// Five rows fill the table alone. With the system colours there are nine rows and a gap of 8
// pixels: a height of 170 gives (170 - 8) / 9 = 18.
int TKwColorPicker::CellHeight(int AreaHeight) const { return FShowSystemColors ? (AreaHeight - 8) / 9 : AreaHeight / 5; }

// What remains for the cells once the visible bands are taken off. The upper two bands include a
// gap pixel each, the custom band does not, just as in AutoSizeExtent.
int TKwColorPicker::TableHeight() const {
    const int m = Margin();
    int h = ClientHeight();
    if (FShowNoColor) h -= m + 1;
    if (FShowDefaultColor) h -= m + 1;
    if (FShowCustomColor) h -= m;
    return h;
}

int TKwColorPicker::HitTest(int X, int Y) const {
    // Into the client area's own coordinates: the frame is not part of the grid.
    const TRect cr = ClientRect();
    int x = X - cr.Left, y = Y - cr.Top;
    const int m = Margin();
    // A point on the frame or outside the control counts as pcNoColor, whether or not that band is
    // shown.
    if (x < 0 || y < 0 || x >= cr.Width() || y >= cr.Height()) return pcNoColor;
    if (FShowNoColor) {
        if (y < m + 1) return pcNoColor;
        y -= m + 1;
    }
    if (FShowDefaultColor) {
        if (y < m + 1) return pcDefault;
        y -= m + 1;
    }
    const int ch = CellHeight(TableHeight()), cw = cr.Width() / 8;
    // A control too small for its bands can give cells of zero or negative size; the test keeps
    // the divisions below defined.
    if (ch > 0 && cw > 0) {
        const int col = x / cw;
        // A width that is not a multiple of 8 leaves a strip on the right: at 150 wide the cells
        // are 18, and x = 145 gives column 8. Such points fall through to the end.
        if (col < 8) {
            if (y < 5 * ch) return (y / ch) * 8 + col;
            if (FShowSystemColors) {
                // The strip between the two blocks, where the dividing line is drawn, belongs to
                // no cell.
                if (y < 5 * ch + 8) return pcNothing;
                const int row = (y - 5 * ch - 8) / ch;
                // The 30 system colours fill three rows of 8 and 6 places of the fourth, so its
                // last two places are empty. Row 3, column 5 gives 40 + 24 + 5 = 69, the last
                // index.
                if (row < 4) return row == 3 && col >= 6 ? pcNothing : 40 + row * 8 + col;
            }
        }
    }
    // Anything no cell takes belongs to the custom band when it is shown.
    if (FShowCustomColor) return x < cr.Width() - m ? pcMoreColors : pcCustom;
    return pcNoColor;
}

// The reverse of HitTest, but in the control's coordinates, frame included. With no bands, a frame
// of 4 and cells of 18, index 45 is the sixth cell of the system block: its top is 4 + 90 + 8 =
// 102 and its left is 4 + 5 * 18 = 94.
TRect TKwColorPicker::GetCellRect(int Index) const {
    const TRect cr = ClientRect();
    const int m = Margin();
    const int ch = CellHeight(TableHeight()), cw = cr.Width() / 8;
    const int i = Index >= 40 ? Index - 40 : Index;
    int top = cr.Top + ch * (i / 8) + (Index >= 40 ? 5 * ch + 8 : 0);
    if (FShowNoColor) top += m + 1;
    if (FShowDefaultColor) top += m + 1;
    const int left = cr.Left + cw * (i % 8);
    return TRect(left, top, left + cw, top + ch);
}

void TKwColorPicker::PaintCell(TCanvas* C, const TRect& Cell, TColor Color, int Index, bool Band) {
    HDC dc = C->Handle();
    // Selection wins over highlight, so a selected cell under the pointer keeps its selection
    // frame.
    if (Index == FSelIndex) {
        C->Brush()->SetColor(clWindow);
        C->FillRect(Cell);
        DrawBox(C, Cell, clHighlight);
    } else if (Index == FHighlightIndex) {
        RECT r{Cell.Left, Cell.Top, Cell.Right, Cell.Bottom};
        DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT | BF_MIDDLE | BF_FLAT | (Band ? BF_SOFT : 0u));
    }
    // The swatch lies 4 pixels inside the cell with a thin edge around it, leaving the outer 3
    // pixels for the selection or highlight frame. A cell of 18 shows 10 by 10 pixels of colour.
    C->Brush()->SetColor(Color);
    C->FillRect(TRect(Cell.Left + 4, Cell.Top + 4, Cell.Right - 4, Cell.Bottom - 4));
    RECT e{Cell.Left + 3, Cell.Top + 3, Cell.Right - 3, Cell.Bottom - 3};
    DrawEdge(dc, &e, BDR_RAISEDOUTER, BF_RECT | BF_FLAT);
}

void TKwColorPicker::PaintButton(TCanvas* C, const TRect& Area, const AnsiString& Caption, int Index) {
    // Of the caption buttons only the no-colour band is a choice of its own:
    // a selected default band shows its frame on its swatch.
    if (Index == FSelIndex && Index == pcNoColor) {
        C->Brush()->SetColor(clWindow);
        C->FillRect(Area);
        DrawBox(C, Area, clHighlight);
    } else if (Index == FHighlightIndex) {
        RECT r{Area.Left, Area.Top, Area.Right, Area.Bottom};
        DrawEdge(C->Handle(), &r, BDR_RAISEDOUTER, BF_RECT | BF_MIDDLE | BF_FLAT | BF_SOFT);
    }
    // The button face keeps 3 pixels clear on each side, so the selection or highlight frame drawn
    // above stays visible around it.
    const TRect face(Area.Left + 3, Area.Top + 3, Area.Right - 3, Area.Bottom - 3);
    const TRect inside = DrawBox(C, face, FlatColor());
    C->Brush()->SetColor(FButtonColor);
    C->FillRect(inside);
    C->SetFont(Font());
    C->Brush()->SetStyle(bsClear);
    RECT r{face.Left, face.Top, face.Right, face.Bottom};
    DrawText(C->Handle(), Caption.c_str(), Caption.Length(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    C->Brush()->SetStyle(bsSolid);
}

// Draws from top to bottom: the no-colour band, the default band, the cells, and the custom band.
// The heights used here must match those in HitTest and GetCellRect, or clicks would land on
// something other than what is shown.
void TKwColorPicker::Paint() {
    TKwBorder::Paint();
    TCanvas* C = Canvas();
    C->SetFont(Font());
    const TRect cr = ClientRect();
    if (cr.Width() <= 0 || cr.Height() <= 0) return;
    const int m = Margin(), W = cr.Width();
    C->Brush()->SetColor(Color());
    C->FillRect(cr);
    int top = cr.Top;
    if (FShowNoColor) {
        PaintButton(C, TRect(cr.Left, top, cr.Right, top + m), FNoColorCaption.IsEmpty() ? "None" : FNoColorCaption,
                    pcNoColor);
        top += m + 1;
    }
    if (FShowDefaultColor) {
        const TRect band(cr.Left, top, cr.Right, top + m);
        // The band is split into a caption button and a square swatch as wide as the band is high.
        // Both carry pcDefault, so pointing at either highlights both.
        PaintButton(C, TRect(band.Left, band.Top, band.Left + W - m, band.Bottom),
                    FDefaultColorCaption.IsEmpty() ? "Default" : FDefaultColorCaption, pcDefault);
        PaintCell(C, TRect(band.Left + W - m, band.Top, band.Right, band.Bottom), FDefaultColor, pcDefault, true);
    }
    for (int i = 0; i < (FShowSystemColors ? 70 : 40); ++i) {
        if (i >= 40 + 30) break;
        PaintCell(C, GetCellRect(i), KwPickerColors[i].Color, i, false);
    }
    if (FShowSystemColors) {
        // Cell 39 is the last of the fixed colours, so its bottom edge is where the 8-pixel gap
        // begins; the line is drawn in the middle of it.
        const TRect last = GetCellRect(39);
        C->Pen()->SetColor(clBtnShadow);
        // Ends at the client width, not its right edge: the line stops short
        // of the frame by the inset.
        C->MoveTo(cr.Left + 3, last.Bottom + 4);
        C->LineTo(W, last.Bottom + 4);
    }
    if (FShowCustomColor) {
        // This band is held to the bottom of the client area instead of following the cells, so
        // pixels lost in the division of the cell heights end up above it.
        const TRect band(cr.Left, cr.Bottom - m, cr.Right, cr.Bottom);
        PaintButton(C, TRect(band.Left, band.Top, band.Left + W - m, band.Bottom),
                    FCustomColorCaption.IsEmpty() ? "More Colors..." : FCustomColorCaption, pcMoreColors);
        PaintCell(C, TRect(band.Left + W - m, band.Top, band.Right, band.Bottom), FCustomColor, pcCustom, true);
    }
}

// Runs the colour dialog starting from the current selection. Cancelling leaves everything as it
// was. On OK the dialog's own custom colours are handed back to the shared list, if there is one,
// and the chosen colour becomes the custom selection.
void TKwColorPicker::PickCustomColor() {
    TColorDialog dialog(nullptr);
    dialog.SetColor(GetSelectedColor());
    if (FCustomColors) dialog.SetCustomColors(FCustomColors->Colors());
    dialog.Options = FColorDlgOptions;
    if (!dialog.Execute()) return;
    if (FCustomColors) FCustomColors->SetColors(dialog.CustomColors());
    FCustomColor = dialog.Color();
    SetSelColorIndex(pcCustom);
}

void TKwColorPicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        const int index = HitTest(X, Y);
        if (index == pcMoreColors) {
            // The highlight is removed and painted away before the dialog opens, since the band
            // would otherwise look highlighted the whole time the dialog is up.
            FHighlightIndex = pcNoHighlight;
            Repaint();
            PickCustomColor();
        } else if (index != pcNothing) {
            SetSelColorIndex(index);
        }
        // Selecting a colour runs ColorChanged and possibly Click, and code called from there may
        // destroy the picker. The inherited handling is skipped in that case, as it would work on
        // a dead object.
        if (!ControlAlive(this)) return;
    }
    TKwBorder::MouseDown(Button, Shift, X, Y);
}

void TKwColorPicker::MouseMove(TShiftState Shift, int X, int Y) {
    if (FShowColorHints) DoHint(X, Y);
    const int index = HitTest(X, Y);
    // Dragging with the left button held selects what the pointer passes over; the dialog band is
    // left out and reacts to a press alone. Without the button, just the highlight follows the
    // pointer.
    if (Shift.Contains(ssLeft)) {
        if (index != pcMoreColors) SetSelColorIndex(index);
    } else {
        SetHighlightColorIndex(index);
    }
    TKwBorder::MouseMove(Shift, X, Y);
}

void TKwColorPicker::ReleaseHint() {
    // Just the window handle is given up. The hint object stays for the next cell and is deleted
    // in the destructor.
    if (FHint) FHint->ReleaseHandle();
}

void TKwColorPicker::DoHint(int X, int Y) {
    const int index = HitTest(X, Y);
    const TRect cr = ClientRect();
    const bool inside = X >= cr.Left && X < cr.Right && Y >= cr.Top && Y < cr.Bottom;
    const bool inFront = Application && Application->Active();
    // Names exist just for the cells, so bands and empty places show no hint. The hint is also
    // taken down in the designer, outside the client area and while the application is not the
    // active one, where it could cover another program's window.
    if (index < 0 || index >= 70 || IsDesigning() || !inside || !inFront) {
        ReleaseHint();
        return;
    }
    if (!FHint) {
        FHint = new THintWindow(nullptr);
        FHint->SetColor(Application ? Application->HintColor : clInfoBk);
    }
    const AnsiString name = KwPickerColors[index].Name;
    FHint->Font()->Assign(Font());
    // The rectangle returned here matters for its size; it is then moved to a point a little below
    // the cell, converted to screen coordinates because a hint is a window of its own. Without a
    // Screen object the width limit is 1024.
    TRect r = FHint->CalcHintRect(Screen ? Screen->Width() : 1024, name, nullptr);
    const TRect cell = GetCellRect(index);
    const TPoint at = ClientToScreen(TPoint(cell.Left + 4, cell.Bottom + 12));
    r = TRect(at.x, at.y, at.x + r.Width(), at.y + r.Height());
    FHint->ActivateHint(r, name);
}

void TKwColorPicker::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER: {
        TKwBorder::Dispatch(Message);
        POINT p;
        // The position is asked from the system and converted to the control's coordinates, so a
        // hint can appear on entering without waiting for the first mouse move.
        GetCursorPos(&p);
        const TPoint q = ScreenToClient(TPoint(p.x, p.y));
        if (FShowColorHints) DoHint(q.x, q.y);
        return;
    }
    case CM_MOUSELEAVE:
        TKwBorder::Dispatch(Message);
        // The highlight and the hint follow the pointer, so both are withdrawn when it leaves; no
        // further mouse move would do it.
        FHighlightIndex = pcNoHighlight;
        Repaint();
        ReleaseHint();
        return;
    case CM_FONTCHANGED:
        TKwBorder::Dispatch(Message);
        // Band height and swatch width come from the font through Margin, so a new font changes
        // the wanted size as well as the text.
        ApplySize();
        Repaint();
        return;
    default: break;
    }
    TKwBorder::Dispatch(Message);
}
