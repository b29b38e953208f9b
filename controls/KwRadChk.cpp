// KwRadChk: the glyph check box and radio button.
#include "controls/KwRadChk.h"

#include "controls/KwGrafx.h"
#include "controls/KwThemes.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/ComponentStream.h"

namespace {
// The initialiser runs during static initialisation and registers the three classes without a call
// from elsewhere.
const bool gKwRadChkRegistered = [] {
    RegisterClasses({TKwRadioButton::StaticClass(), TKwCheckBox::StaticClass(), TKwCustomCheckBox::StaticClass()});
    return true;
}();

// Publishes what the radio button and the check box share. Taking the getters and setters through
// T lets a class that declares its own version, such as the radio button's SetReadOnly, have that
// one used.
template <class T>
void PublishGlyphButton(TClassBuilder<T>& c) {
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taRightJustify);
    c.Property("CustomGlyphs", &T::CustomGlyphs, &T::SetCustomGlyphs);
    c.Property("DisabledColor", &T::DisabledColor, &T::SetDisabledColor).Default(clBtnFace);
    c.Property("FillColor", &T::FillColor, &T::SetFillColor).Default(clWindow);
    c.Property("FocusColor", &T::FocusColor, &T::SetFocusColor).Default(clWindow);
    c.Property("FrameColor", &T::FrameColor, &T::SetFrameColor).Default(clBtnShadow);
    c.Property("FrameController", &T::FrameController, &T::SetFrameController);
    c.Property("FrameControllerNotifications", &T::FrameControllerNotifications,
               &T::SetFrameControllerNotifications)
        .Default(AllFrameControllerNotifications());
    c.Property("HighlightColor", &T::HighlightColor, &T::SetHighlightColor).Default(clHighlight);
    c.Property("HotTrack", &T::HotTrack, &T::SetHotTrack).Default(false);
    c.Property("HotTrackColor", &T::HotTrackColor, &T::SetHotTrackColor).Default(static_cast<TColor>(1350640));
    c.Property("HotTrackColorType", &T::HotTrackColorType, &T::SetHotTrackColorType).Default(htctActual);
    c.Property("HotTrackStyle", &T::HotTrackStyle, &T::SetHotTrackStyle).Default(htsInterior);
    c.Property("LightTextStyle", &T::LightTextStyle, &T::SetLightTextStyle).Default(false);
    c.Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
    c.Property("ReadOnlyColor", &T::ReadOnlyColor, &T::SetReadOnlyColor).Default(clInfoBk);
    c.Property("ReadOnlyColorOnFocus", &T::ReadOnlyColorOnFocus, &T::SetReadOnlyColorOnFocus).Default(false);
    c.Property("TabOnEnter", &T::TabOnEnter, &T::SetTabOnEnter).Default(false);
    c.Property("TextHighlightColor", &T::TextHighlightColor, &T::SetTextHighlightColor).Default(clBtnHighlight);
    c.Property("TextShadowColor", &T::TextShadowColor, &T::SetTextShadowColor).Default(clBtnShadow);
    c.Property("TextShadowDepth", &T::TextShadowDepth, &T::SetTextShadowDepth).Default(2);
    c.Property("TextStyle", &T::TextStyle, &T::SetTextStyle).Default(tsNormal);
    c.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
    c.Property("TransparentColor", &T::TransparentColor, &T::SetTransparentColor)
        .Default(static_cast<TColor>(0x008080));
    // Works in either order with CustomGlyphs while a form is read: turning the flag on measures
    // the strip, and a strip arriving later is measured again by CustomGlyphsChanged.
    c.Property("UseCustomGlyphs", &T::UseCustomGlyphs, &T::SetUseCustomGlyphs).Default(false);
    c.Property("WinMaskColor", &T::WinMaskColor, &T::SetWinMaskColor).Default(static_cast<TColor>(0x00FF00));
}

// Every pixel of one colour in a bitmap becomes another.
void ReplaceColor(TBitmap* B, TColor From, TColor To) {
    // Both sides are compared as plain RGB, so a system colour such as clWindow matches the pixels
    // it stands for on screen. The work grows with the area, which is fine for glyphs: a 13 by 13
    // cell takes 169 reads.
    const auto from = ColorToRGB(From);
    for (int y = 0; y < B->Height(); ++y)
        for (int x = 0; x < B->Width(); ++x)
            if (ColorToRGB(B->Canvas()->Pixels(x, y)) == from) B->Canvas()->SetPixels(x, y, To);
}

struct ClicksOff {
    bool& flag;
    bool saved;
    explicit ClicksOff(bool& f) : flag(f), saved(f) { flag = true; }
    ~ClicksOff() { flag = saved; }
};
}  // namespace

// ===========================================================================
// TKwCustomGlyphButton

KW_IMPLEMENT_CLASS(TKwCustomGlyphButton)
void TKwCustomGlyphButton::DescribeClass(TClassBuilder<TKwCustomGlyphButton>&) {}

// The button owns both bitmaps: the glyph strip, and the cached background that Paint draws under
// glyph and caption.
TKwCustomGlyphButton::TKwCustomGlyphButton(TComponent* AOwner)
    : TKwCustomButton(AOwner), FCustomGlyphs(new TBitmap), FBackground(new TBitmap) {
    ControlStyle << csSetCaption << csReplicatable;
    // Hooked to the bitmap itself, so that changing the strip in place updates the cell size just
    // as assigning a new one does.
    FCustomGlyphs->OnChange = TNotifyEvent(this, &TKwCustomGlyphButton::CustomGlyphsChanged);
}

TKwCustomGlyphButton::~TKwCustomGlyphButton() {
    if (FFrameController) FFrameController->RemoveControl(this);
    // Unhooked before the bitmap is deleted, so that no change event can reach a button that is
    // half destroyed.
    FCustomGlyphs->OnChange = TNotifyEvent();
    delete FCustomGlyphs;
    delete FBackground;
}

// Builds a setter that ignores an unchanged value and otherwise asks for a later paint, so several
// changes in a row can share one.
#define KW_GLYPH_SETTER(Name, Type, Field) \
    void TKwCustomGlyphButton::Set##Name(Type Value) { \
        if (Field == Value) return;       \
        Field = Value;                    \
        Invalidate();                     \
    }
KW_GLYPH_SETTER(Alignment, TLeftRight, FAlignment)
KW_GLYPH_SETTER(FillColor, TColor, FFillColor)
KW_GLYPH_SETTER(FocusColor, TColor, FFocusColor)
KW_GLYPH_SETTER(FrameColor, TColor, FFrameColor)
KW_GLYPH_SETTER(DisabledColor, TColor, FDisabledColor)
KW_GLYPH_SETTER(ReadOnly, bool, FReadOnly)
KW_GLYPH_SETTER(ReadOnlyColor, TColor, FReadOnlyColor)
KW_GLYPH_SETTER(ReadOnlyColorOnFocus, bool, FReadOnlyColorOnFocus)
KW_GLYPH_SETTER(HotTrackStyle, TKwButtonHotTrackStyle, FHotTrackStyle)
KW_GLYPH_SETTER(TransparentColor, TColor, FTransparentColor)
KW_GLYPH_SETTER(WinMaskColor, TColor, FWinMaskColor)

void TKwCustomGlyphButton::SetTransparent(bool Value) {
    // Marked before the inherited call, so a paint started from there already rebuilds the
    // background for the new mode.
    FBackgroundStale = true;
    TKwCustomButton::SetTransparent(Value);
}

// Copies the picture into the button's own bitmap. Its OnChange then runs CustomGlyphsChanged,
// which does the rest.
void TKwCustomGlyphButton::SetCustomGlyphs(TBitmap* Value) { FCustomGlyphs->Assign(Value); }

void TKwCustomGlyphButton::CustomGlyphsChanged(TObject*) {
    // Cell sizes follow the new strip even when the flag does not change.
    // While a form is read the flag stays as stored: False, the default, is
    // not written, and a strip read back must not turn it on.
    const bool use = ComponentState().Contains(csLoading) ? FUseCustomGlyphs : !FCustomGlyphs->Empty();
    // The flag is first turned to the opposite value, because SetUseCustomGlyphs returns early
    // when nothing changes. Replacing a strip 78 wide by one 120 wide with six states must still
    // take the cell width from 13 to 20.
    FUseCustomGlyphs = !use;
    SetUseCustomGlyphs(use);
    FBackgroundStale = true;
    Invalidate();
}

void TKwCustomGlyphButton::SetUseCustomGlyphs(bool Value) {
    if (Value == FUseCustomGlyphs) return;
    FUseCustomGlyphs = Value;
    if (Value) {
        // The strip holds one cell per state, side by side. Integer division drops a remainder: a
        // strip 80 wide with 6 states has cells 13 wide and leaves 2 pixels unused. FNumStates is
        // set by the derived constructors.
        FGlyphWidth = FCustomGlyphs->Width() / FNumStates;
        FGlyphHeight = FCustomGlyphs->Height();
    } else {
        // The built-in glyphs are drawn 13 by 13; the edge points in the radio button's
        // BlendButtonFrame are laid out for this size.
        FGlyphWidth = 13;
        FGlyphHeight = 13;
    }
    Invalidate();
}

// Copies one cell of the strip; note that Height comes before Width. With cells 13 wide, Index 2
// takes the columns from 26 up to, but not including, 39.
void TKwCustomGlyphButton::ExtractGlyph(int Index, TBitmap* Dest, int Height, int Width, TBitmap* Source) {
    Dest->SetPixelFormat(pf24bit);
    Dest->SetSize(Width, Height);
    Dest->Canvas()->CopyRect(TRect(0, 0, Width, Height), Source->Canvas(),
                             TRect(Index * Width, 0, (Index + 1) * Width, Height));
}

void TKwCustomGlyphButton::SetFrameController(TKwFrameController* Value) {
    // Leaves the old controller before joining the new one. Null only detaches.
    if (FFrameController) FFrameController->RemoveControl(this);
    FFrameController = Value;
    if (Value) {
        Value->AddControl(this);
        // Makes sure that Notification is called when the controller is freed, so that the pointer
        // can be cleared.
        Value->FreeNotification(this);
    }
}

void TKwCustomGlyphButton::Notification(TComponent* AComponent, TOperation Operation) {
    TKwCustomButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFrameController) FFrameController = nullptr;
}

void TKwCustomGlyphButton::CustomFramingChanged() {
    TKwFrameController* fc = FFrameController;
    if (!fc || !fc->FrameVisible()) return;
    const TKwFrameControllerNotifications n = FNotifications;
    // Set whatever the notifications say: SelectGlyph uses the frame, fill and focus colours only
    // on its hot-track path, so without this the colours below would not show on the built-in
    // glyphs.
    TKwCustomButton::SetHotTrack(true);
    if (n.Contains(fcpColor)) FFillColor = fc->Color();
    if (n.Contains(fcpFrameColor)) FFrameColor = fc->FrameColor();
    if (n.Contains(fcpFocusColor)) FFocusColor = fc->FocusColor();
    if (n.Contains(fcpDisabledColor)) FDisabledColor = fc->DisabledColor();
    if (n.Contains(fcpReadOnlyColor)) FReadOnlyColor = fc->ReadOnlyColor();
    if (n.Contains(fcpReadOnlyColorOnFocus)) FReadOnlyColorOnFocus = fc->ReadOnlyColorOnFocus();
    // Must come before the next test, which looks at the style chosen here: the controller's hot
    // colour is taken only for the frame style.
    if (n.Contains(fcpFrameHotTrack)) FHotTrackStyle = fc->FrameHotTrack() ? htsFrame : htsInterior;
    if (n.Contains(fcpFrameHotColor) && FHotTrackStyle == htsFrame) SetHotTrackColor(fc->FrameHotColor());
    Invalidate();
}

void TKwCustomGlyphButton::DefineProperties(TFiler* Filer) {
    TKwCustomButton::DefineProperties(Filer);
    // A stored Flat value is read into HotTrack. There is no writer, so the name is never put into
    // a form again.
    Filer->DefineProperty("Flat", [this](TReader* r) { SetHotTrack(r->ReadBoolean()); }, nullptr, false);
}

void TKwCustomGlyphButton::KeyPress(char& Key) {
    if (FTabOnEnter && Key == '\r') {
        // Clears the key so that Enter is not handled any further as a character.
        Key = 0;
        // Posted rather than sent, so the Tab goes through the message queue and moves the focus
        // after this key press is finished.
        PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    TKwCustomButton::KeyPress(Key);
}

void TKwCustomGlyphButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Set before the inherited call, because a press can bring the focus with it, and the radio
    // button's WM_SETFOCUS handling must see that the mouse caused it.
    FInMousePress = true;
    TKwCustomButton::MouseDown(Button, Shift, X, Y);
}

void TKwCustomGlyphButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKwCustomButton::MouseUp(Button, Shift, X, Y);
    // Cleared only after the inherited call, so a change of state made from there still counts as
    // part of the press. A handler may have destroyed the button meanwhile, hence the test before
    // the field is touched.
    if (ControlAlive(this)) FInMousePress = false;
}

void TKwCustomGlyphButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
    case WM_SIZE:
        TKwCustomButton::Dispatch(Message);
        // The cached background no longer fits after an erase or a new size, so the next Paint
        // builds it again.
        if (ControlAlive(this)) FBackgroundStale = true;
        return;
    case CM_ENABLEDCHANGED:
    case CM_PARENTCOLORCHANGED:
        TKwCustomButton::Dispatch(Message);
        if (!ControlAlive(this)) return;
        // The parent's colour or the enabled state may show in the background, so it is rebuilt as
        // well as repainted.
        FBackgroundStale = true;
        Invalidate();
        return;
    default: break;
    }
    TKwCustomButton::Dispatch(Message);
}

void TKwCustomGlyphButton::PaintBackground(HDC DC) {
    // An opaque button needs nothing here, because Paint fills its background with Color.
    if (Transparent()) DrawParentImage(this, DC);
}

// Alignment names the side of the caption: taRightJustify puts the caption on the right and so the
// glyph on the left.
bool TKwCustomGlyphButton::GlyphOnRight() const {
    // Right-to-left reading is not used here, so the caption side decides.
    return FAlignment != taRightJustify;
}

// With a height of 30 and a glyph 13 high, the top comes out as 2 for avTop, 8 for avCenter and 15
// for avBottom.
TRect TKwCustomGlyphButton::GlyphRect() const {
    const int x = GlyphOnRight() ? Width() - FGlyphWidth : 0;
    int y = 2;
    if (AlignmentVertical() == avCenter) y = (Height() - FGlyphHeight) / 2;
    if (AlignmentVertical() == avBottom) y = Height() - FGlyphHeight - 2;
    return TRect(x, y, x + FGlyphWidth, y + FGlyphHeight);
}

// For htctActual the chosen colour is the hot one and Light is a blend of it with white. Otherwise
// Light is worked out first and Hot is a darker shade of it, so the order of the two lines
// matters.
void TKwCustomGlyphButton::HotColors(TColor& Light, TColor& Hot) const {
    if (HotTrackColorType() == htctActual) {
        Hot = HotTrackColor();
        Light = BlendColors(clWhite, HotTrackColor(), 190);
    } else {
        Light = ComplementaryColor(HotTrackColor(), 180);
        Hot = DarkerColor(Light, 30);
    }
}

TKwButtonDisplayState TKwCustomGlyphButton::DisplayState() const {
    // The order of the tests sets the priority: disabled hides pressed, and pressed hides hot.
    if (!Enabled()) return bdsDisabled;
    if (FDrawPressed) return bdsDown;
    if (FPointerOver) return bdsHot;
    return bdsNormal;
}

// Draws in two stages: SelectGlyph, supplied by the derived class, fills g, and b combines it with
// what lies behind. A null Canvas means the button's own.
void TKwCustomGlyphButton::DrawGlyph(TCanvas* Canvas) {
    if (!Canvas) Canvas = this->Canvas();
    // Custom glyphs on with no strip have empty cells: nothing to draw.
    if (FGlyphWidth <= 0 || FGlyphHeight <= 0) return;
    TBitmap g;
    g.SetPixelFormat(pf24bit);
    g.SetSize(FGlyphWidth, FGlyphHeight);
    SelectGlyph(&g);
    const TRect r = GlyphRect();
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(FGlyphWidth, FGlyphHeight);
    if (Transparent()) {
        // Starts from what is already on the target, so the pixels in the transparent colour let
        // it show through. The target must therefore hold its background before this call.
        b.Canvas()->CopyRect(TRect(0, 0, FGlyphWidth, FGlyphHeight), Canvas, r);
        DrawFullTransparentBitmap(b.Canvas(), &g, TRect(0, 0, FGlyphWidth, FGlyphHeight),
                                  TRect(0, 0, FGlyphWidth, FGlyphHeight), FTransparentColor);
    } else {
        b.Canvas()->Draw(0, 0, &g);
        // An opaque button has nothing to show through, so the transparent colour becomes the
        // button's own colour.
        ReplaceColor(&b, FTransparentColor, Color());
    }
    // Lets a custom strip mark the areas that should follow the system's window colour.
    if (FUseCustomGlyphs) ReplaceColor(&b, FWinMaskColor, clWindow);
    // Done last, on the combined picture, so the edge of the glyph mixes with the real background.
    if (Transparent()) BlendButtonFrame(&b);
    Canvas->Draw(r.Left, r.Top, &b);
}

void TKwCustomGlyphButton::Paint() {
    if (ComponentState().Contains(csDestroying)) return;
    const int W = Width(), H = Height();
    if (W <= 0 || H <= 0) return;
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(W, H);
    TCanvas* C = b.Canvas();
    C->SetFont(Font());
    C->Brush()->SetColor(Color());
    // The background is cached because the canvas holds the finished button after the first paint;
    // copying it again each time would pick up the old caption and glyph.
    if (FBackgroundStale) {
        FBackground->SetPixelFormat(pf24bit);
        FBackground->SetSize(W, H);
        if (Transparent()) {
            // Takes what is on the canvas now, before this paint has drawn anything on it.
            FBackground->Canvas()->CopyRect(TRect(0, 0, W, H), Canvas(), TRect(0, 0, W, H));
        } else {
            FBackground->Canvas()->Brush()->SetColor(Color());
            FBackground->Canvas()->FillRect(TRect(0, 0, W, H));
        }
        FBackgroundStale = false;
    }
    C->Draw(0, 0, FBackground);
    // Comes after the background, which a transparent glyph reads back from C.
    DrawGlyph(C);
    // With a width of 100 and a glyph 13 wide, the caption runs from 18 to 99 when the glyph is on
    // the left, and from 1 to 82 when it is on the right.
    TRect caption(1, 1, W - 1, H - 1);
    if (GlyphOnRight())
        caption.Right -= FGlyphWidth + 4;
    else
        caption.Left += FGlyphWidth + 4;
    Draw3DText(C, caption, DT_EXPANDTABS | DT_WORDBREAK);
    const AnsiString text = Caption();
    if (Focused() && !text.IsEmpty()) {
        TRect f(caption.Left - 1, caption.Top - 1, caption.Right + 1, caption.Bottom + 1);
        C->SetFont(Font());
        // Keeps the focus rectangle close to a short caption: text 40 wide gives 43. A caption
        // wider than its area is limited to the area.
        const int limit = std::min(f.Width(), C->TextWidth(text.Trim()) + 3);
        f.Right = f.Left + limit;
        DrawFocusBorder(C, f);
    }
    Canvas()->Draw(0, 0, &b);
}

// ===========================================================================
// TKwRadioButton

KW_IMPLEMENT_CLASS(TKwRadioButton)
void TKwRadioButton::DescribeClass(TClassBuilder<TKwRadioButton>& c) {
    using T = TKwRadioButton;
    PublishGlyphButton(c);
    c.Property("AlignmentVertical", &T::AlignmentVertical, &T::SetAlignmentVertical).Default(avTop);
    c.Property("Checked", &T::Checked, &T::SetCheckedValue).Default(false).Stored(&T::IsCheckedStored);
    // Written only where it differs from what Checked gives it.
    c.Property("TabStop", &T::TabStop, &T::SetTabStopFromForm).NoDefault().Stored(&T::IsTabStopStored);
}

void TKwRadioButton::SetTabStopFromForm(bool Value) {
    // Remembers that the form gave a tab stop of its own, so that SetChecked does not replace it
    // if Checked is read afterwards.
    if (ComponentState().Contains(csLoading)) FTabStopRead = true;
    SetTabStop(Value);
}

void TKwRadioButton::Loaded() {
    TKwCustomGlyphButton::Loaded();
    // The mark matters only during reading; from here on the tab stop follows Checked again.
    FTabStopRead = false;
}

TKwRadioButton::TKwRadioButton(TComponent* AOwner) : TKwCustomGlyphButton(AOwner) {
    SetAlignmentVertical(avTop);
    // A custom strip has six cells: unchecked and checked, each for normal, pressed and disabled.
    FNumStates = 6;
    // A new button is unchecked, and only the checked button of a group is meant to be reached
    // with Tab.
    FTabStop = false;
}

// Checks this button and clears the other radio buttons with the same parent. Clearing one returns
// before the loop and the click, so the calls go no deeper and only the newly checked button
// raises Click.
void TKwRadioButton::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    // A tab stop read from the form was written because it differs.
    if (!(FTabStopRead && ComponentState().Contains(csLoading))) SetTabStop(Value);
    UpdateDisplay();
    if (!Value) return;
    if (Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TKwRadioButton*>(Parent()->Controls(i));
            if (other && other != this) other->SetChecked(false);
        }
    }
    // Comes last, so that a handler finds the whole group up to date.
    if (!FClicksDisabled) Click();
}

void TKwRadioButton::ChangeState() {
    // Activating a checked radio button again changes nothing; it is cleared by checking another
    // one.
    if (!FChecked && !FReadOnly) SetChecked(true);
}

void TKwRadioButton::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    // Stored before the loop, because each button it reaches runs the same loop; those that
    // already hold the value return at once, and that ends the recursion.
    FReadOnly = Value;
    UpdateDisplay();
    if (!Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TKwRadioButton*>(Parent()->Controls(i));
        if (other && other != this) other->SetReadOnly(Value);
    }
}

void TKwRadioButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS:
        TKwCustomGlyphButton::Dispatch(Message);
        // Tabbing onto a radio button selects it; a press checks on release.
        if (ControlAlive(this) && !FInMousePress && !FReadOnly) SetChecked(true);
        return;
    case CM_DIALOGCHAR: {
        auto& key = MessageAs<TWMKey>(Message);
        if (IsAccel(key.CharCode(), Caption()) && CanFocus()) {
            // Taking the focus is enough here: WM_SETFOCUS then checks the button, unless it is
            // read-only.
            SetFocus();
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_DIALOGKEY: {
        auto& key = MessageAs<TWMKey>(Message);
        // Only a plain Down key is taken; with Shift, Ctrl or Alt it goes on to the inherited
        // handling.
        if (key.CharCode() == VK_DOWN && KeyDataToShiftState(key.KeyData()).Empty() && CanFocus()) {
            if (!FClicksDisabled) Click();
            Message.Result = 1;
            return;
        }
        break;
    }
    case WM_LBUTTONDBLCLK:
        // The buttons take no click events of the class library, so the
        // double click is told here.
        TKwCustomGlyphButton::Dispatch(Message);
        if (ControlAlive(this)) DblClick();
        return;
    case BM_GETCHECK:
        TKwCustomGlyphButton::Dispatch(Message);
        // Replaces the inherited result with the button's own state, since that is kept in
        // FChecked.
        Message.Result = FChecked ? 1 : 0;
        return;
    default: break;
    }
    TKwCustomGlyphButton::Dispatch(Message);
}

// The repaint on losing the focus runs while the button still holds it, so
// the focus rectangle is taken away once the focus has gone.
void TKwRadioButton::DoExit() {
    TKwCustomGlyphButton::DoExit();
    if (ControlAlive(this)) UpdateDisplay();
}

void TKwRadioButton::SelectGlyph(TBitmap* Glyph) {
    const TRect R(0, 0, GlyphWidth(), GlyphHeight());
    TCanvas* c = Glyph->Canvas();
    if (UseCustomGlyphs()) {
        // Disabled goes before pressed: a disabled checked button uses cell 5 even while drawn
        // pressed, a pressed checked one uses cell 3 and a normal checked one cell 1.
        const int cell = !Enabled() ? (FChecked ? 5 : 4) : FDrawPressed ? (FChecked ? 3 : 2) : (FChecked ? 1 : 0);
        ExtractGlyph(cell, Glyph, GlyphHeight(), GlyphWidth(), CustomGlyphs());
        return;
    }
    if (HotTrack()) {
        TColor light, hot;
        HotColors(light, hot);
        DrawRadioButton(c, R, FChecked, DisplayState(), Focused(), HotTrackStyle(), FrameColor(), HighlightColor(),
                        FillColor(), FocusColor(), DisabledColor(), light, hot, Color(), Transparent(),
                        TransparentColor(), FReadOnly, ReadOnlyColorOnFocus(), ReadOnlyColor());
        return;
    }
    // The area around the circle gets the transparent colour, which DrawGlyph later replaces with
    // the background. DFCS_TRANSPARENT keeps DrawFrameControl from painting over it.
    c->Brush()->SetColor(TransparentColor());
    c->FillRect(R);
    RECT r{0, 0, R.Right, R.Bottom};
    UINT state = DFCS_BUTTONRADIO | DFCS_TRANSPARENT;
    if (FChecked) state |= DFCS_CHECKED;
    if (FDrawPressed) state |= DFCS_PUSHED;
    if (!Enabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(c->Handle(), &r, DFC_BUTTON, state);
}

// Softens the circle's outline by mixing the frame colour into pixels along its edge, more
// strongly at the first set of points than at the second. The points fit a 13 by 13 glyph, so
// those outside a smaller bitmap are skipped.
void TKwRadioButton::BlendButtonFrame(TBitmap* Bitmap) {
    static const int strong[][2] = {{4, 0}, {8, 0}, {2, 1}, {10, 1}, {1, 2}, {11, 2}, {0, 4}, {12, 4},
                                    {0, 8}, {12, 8}, {1, 10}, {11, 10}, {2, 11}, {10, 11}, {4, 12}, {8, 12}};
    static const int light[][2] = {{3, 0}, {9, 0}, {0, 3}, {12, 3}, {0, 9}, {12, 9}, {3, 12}, {9, 12}};
    TCanvas* c = Bitmap->Canvas();
    auto blend = [&](const int p[2], Byte amount) {
        if (p[0] < Bitmap->Width() && p[1] < Bitmap->Height())
            c->SetPixels(p[0], p[1], BlendColors(FrameColor(), c->Pixels(p[0], p[1]), amount));
    };
    for (const auto& p : strong) blend(p, 128);
    for (const auto& p : light) blend(p, 40);
}

// ===========================================================================
// TKwCustomCheckBox

KW_IMPLEMENT_CLASS(TKwCustomCheckBox)
void TKwCustomCheckBox::DescribeClass(TClassBuilder<TKwCustomCheckBox>& c) {
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);   // its value at creation
}

KW_IMPLEMENT_CLASS(TKwCheckBox)
void TKwCheckBox::DescribeClass(TClassBuilder<TKwCheckBox>& c) {
    using T = TKwCheckBox;
    PublishGlyphButton(c);
    c.Property("AlignmentVertical", &T::AlignmentVertical, &T::SetAlignmentVertical).Default(avTop);
    c.Property("AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed).Default(false);
    c.Property("Checked", &T::Checked, &T::SetCheckedValue).Default(false).Stored(&T::IsCheckedStored);
    // Follows Checked in this list because a boolean cannot express cbGrayed; State holds the full
    // value.
    c.Property("State", &T::State, &T::SetState).Default(cbUnchecked);
    c.Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
}

TKwCustomCheckBox::TKwCustomCheckBox(TComponent* AOwner) : TKwCustomGlyphButton(AOwner) {
    SetAlignmentVertical(avTop);
    // A custom strip has nine cells: unchecked, checked and grayed, each for normal, pressed and
    // disabled.
    FNumStates = 9;
}

void TKwCustomCheckBox::SetState(TCheckBoxState Value) {
    if (Value == FState) return;
    FState = Value;
    UpdateDisplay();
    // Raised for changes made by code as well as by the user, unless clicks are turned off. It
    // comes last, so a handler sees the new state.
    if (!FClicksDisabled) Click();
}

// Sets the state without raising Click, for callers that only want to give a starting value.
void TKwCustomCheckBox::InitState(TCheckBoxState Value) {
    FState = Value;
    UpdateDisplay();
}

void TKwCustomCheckBox::ChangeState() {
    // Covers mouse presses only; the key handlers check FReadOnly themselves before they come
    // here.
    if (FInMousePress && FReadOnly) return;
    switch (FState) {
    // With AllowGrayed the cycle is unchecked, grayed, checked and back to unchecked; without it
    // the grayed step is left out.
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

void TKwCustomCheckBox::KeyDown(Word& Key, TShiftState Shift) {
    // The inherited call comes first, so a handler that changes Key decides what is tested below.
    TKwCustomGlyphButton::KeyDown(Key, Shift);
    if (FReadOnly || !ControlAlive(this)) return;
    if (Key == VK_ESCAPE) {
        // Escape while Space is held calls the toggle off: the later release finds nothing armed.
        FSpaceArmed = false;
        FDrawPressed = false;
        UpdateDisplay();
    } else if (Key == VK_SPACE) {
        // Space only arms the box and shows it pressed; the state changes in KeyUp.
        FSpaceArmed = true;
        FDrawPressed = true;
        UpdateDisplay();
    }
}

void TKwCustomCheckBox::KeyUp(Word& Key, TShiftState Shift) {
    TKwCustomGlyphButton::KeyUp(Key, Shift);
    if (FReadOnly || !ControlAlive(this) || Key != VK_SPACE) return;
    FDrawPressed = false;
    if (FSpaceArmed) {
        // Disarmed before ChangeState, whose Click handler may run other code or even destroy the
        // control, as the test after it allows for.
        FSpaceArmed = false;
        ChangeState();
        if (!ControlAlive(this)) return;
    }
    UpdateDisplay();
}

void TKwCustomCheckBox::DoExit() {
    TKwCustomGlyphButton::DoExit();
    if (!ControlAlive(this)) return;
    // The release of a held key goes to another control once the focus has gone, so the pressed
    // look is removed here.
    FDrawPressed = false;
    UpdateDisplay();
}

void TKwCustomCheckBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR: {
        auto& key = MessageAs<TWMKey>(Message);
        if (IsAccel(key.CharCode(), Caption()) && CanFocus()) {
            ::SetFocus(Handle());
            // The focus change can run handlers that move the focus on or destroy the box, so it
            // toggles only if the focus really arrived.
            if (ControlAlive(this) && Focused() && !FReadOnly) {
                ChangeState();
                if (ControlAlive(this)) UpdateDisplay();
            }
            // The key counts as used even when a read-only box did not change.
            Message.Result = 1;
            return;
        }
        break;
    }
    case BM_GETCHECK:
        TKwCustomGlyphButton::Dispatch(Message);
        // Windows expects 0 for unchecked, 1 for checked and 2 for the grayed state.
        Message.Result = FState == cbChecked ? 1 : FState == cbGrayed ? 2 : 0;
        return;
    default: break;
    }
    TKwCustomGlyphButton::Dispatch(Message);
}

void TKwCustomCheckBox::SelectGlyph(TBitmap* Glyph) {
    const TRect R(0, 0, GlyphWidth(), GlyphHeight());
    TCanvas* c = Glyph->Canvas();
    const int state = FState == cbChecked ? 1 : FState == cbGrayed ? 2 : 0;
    if (UseCustomGlyphs()) {
        // Each group of three cells is ordered unchecked, checked, grayed: pressed and grayed
        // gives 3 + 2 = 5, disabled and checked gives 6 + 1 = 7.
        const int cell = !Enabled() ? 6 + state : FDrawPressed ? 3 + state : state;
        ExtractGlyph(cell, Glyph, GlyphHeight(), GlyphWidth(), CustomGlyphs());
        return;
    }
    if (HotTrack()) {
        TColor light, hot;
        HotColors(light, hot);
        DrawCheckBox(c, R, FState, DisplayState(), Focused(), HotTrackStyle(), FrameColor(), HighlightColor(), FillColor(),
                     FocusColor(), DisabledColor(), light, hot, FReadOnly, ReadOnlyColorOnFocus(), ReadOnlyColor());
        return;
    }
    // Fills with the colour that DrawGlyph treats as transparent, before the system draws the box
    // over it.
    c->Brush()->SetColor(TransparentColor());
    c->FillRect(R);
    RECT r{0, 0, R.Right, R.Bottom};
    UINT flags = DFCS_BUTTONCHECK;
    if (FState == cbChecked) flags |= DFCS_CHECKED;
    // DrawFrameControl shows the grayed mark when the three-state style is combined with the
    // checked flag.
    if (FState == cbGrayed) flags |= DFCS_CHECKED | DFCS_BUTTON3STATE;
    if (FDrawPressed) flags |= DFCS_PUSHED;
    if (!Enabled()) flags |= DFCS_INACTIVE;
    DrawFrameControl(c->Handle(), &r, DFC_BUTTON, flags);
}

// ===========================================================================
// The action link of the glyph buttons

TControlActionLink* TKwCustomGlyphButton::CreateActionLink() { return new TKwCheckedActionLink(this); }

void TKwCustomGlyphButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    inherited::ActionChange(Sender, CheckDefaults);
    // With CheckDefaults set, the action's value is taken only while the button is unchecked, so a
    // button that is already checked keeps its state.
    if (auto* action = dynamic_cast<TCustomAction*>(Sender); action && (!CheckDefaults || !GetChecked()))
        SetChecked(action->Checked());
}

bool TKwCustomGlyphButton::IsCheckedStored() const {
    // While the link holds, the action supplies the value and the form need not repeat it.
    return !FActionLink || !FActionLink->IsCheckedLinked();
}

void TKwCheckedActionLink::AssignClient(TObject* AClient) {
    TControlActionLink::AssignClient(AClient);
    // Null when the client is not a glyph button; IsCheckedLinked tests for that before using it.
    FGlyphClient = dynamic_cast<TKwCustomGlyphButton*>(AClient);
}

// The link holds only while button and action agree. Once the button has been given a different
// value, later changes of the action no longer reach it through SetChecked.
bool TKwCheckedActionLink::IsCheckedLinked() {
    return TControlActionLink::IsCheckedLinked() && FGlyphClient &&
           FGlyphClient->GetChecked() == CustomAction()->Checked();
}

void TKwCheckedActionLink::SetChecked(bool Value) {
    if (!IsCheckedLinked()) return;
    const bool was = FGlyphClient->FClicksDisabled;
    // The action is the source of this change, so the button must not answer with a Click of its
    // own.
    FGlyphClient->FClicksDisabled = true;
    try {
        FGlyphClient->SetChecked(Value);
    } catch (...) {
        // The earlier value is put back, not simply false, so that a caller who had already turned
        // clicks off keeps them off; the same is done when an exception passes through.
        FGlyphClient->FClicksDisabled = was;
        throw;
    }
    FGlyphClient->FClicksDisabled = was;
}
