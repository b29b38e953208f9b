// KwBmpBtn: the bitmap button and its state bitmaps.
#include "controls/KwBmpBtn.h"

#include "controls/KwGrafx.h"
#include "platform/gdi/WinGdi.h"

#include <memory>

namespace {
// Draws a push button from up to six state pictures and a caption, and turns mouse, keyboard and
// group messages into clicks. Input handlers move FState between up, down and exclusive and set
// FTracking for a press in progress; a completed press ends in ClickButton, which toggles a
// grouped button and calls Click. FDown is the lasting state of a grouped button, while FState is
// what Paint shows. Buttons with the same parent and group index keep each other in step through
// CM_BUTTONEXTPRESSED. A change to a picture comes back through BitmapChanged, which may resize
// the button before it is repainted.
const bool gKwBmpBtnRegistered = [] {
    RegisterClasses({TKwBmpButton::StaticClass()});
    return true;
}();

// The dotted pattern every stays-down button shares; freed with the last button.
int gInstances = 0;
std::unique_ptr<TBitmap> gPattern;

// Built on first use as an 8 x 8 checkerboard: (0,0) and (1,1) are white, (1,0) and (0,1) have the
// face colour. The caller only borrows the pointer, which is valid until the last button is
// destroyed.
TBitmap* Pattern() {
    if (!gPattern) {
        gPattern = std::make_unique<TBitmap>();
        gPattern->SetPixelFormat(pf24bit);
        gPattern->SetSize(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                gPattern->Canvas()->SetPixels(x, y, (x & 1) == (y & 1) ? clWhite : clBtnFace);
    }
    return gPattern.get();
}

}  // namespace

// ===========================================================================
// TKwButtonBitmaps

KW_IMPLEMENT_CLASS(TKwButtonBitmaps)
void TKwButtonBitmaps::DescribeClass(TClassBuilder<TKwButtonBitmaps>& c) {
    using T = TKwButtonBitmaps;
    // The pictures have a getter and no setter: code changes the bitmap objects in place, and the
    // objects themselves stay the same for the life of this one.
    c.Property("Up", &T::Up);
    c.Property("UpAndFocused", &T::UpAndFocused);
    c.Property("Disabled", &T::Disabled);
    c.Property("Down", &T::Down);
    c.Property("StayDown", &T::StayDown);
    c.Property("Hot", &T::Hot);
    // Always stored, also at its default.
    c.Property("TransparentColor", &T::TransparentColor, &T::SetTransparentColor);
}

// The six bitmaps are owned here, and each reports its changes to Changed.
TKwButtonBitmaps::TKwButtonBitmaps() {
    for (TBitmap*& b : FBitmaps) {
        b = new TBitmap;
        b->OnChange = TNotifyEvent(this, &TKwButtonBitmaps::Changed);
    }
}

TKwButtonBitmaps::~TKwButtonBitmaps() {
    for (TBitmap* b : FBitmaps) {
        // The handler goes first, so that nothing the bitmap does while it is destroyed can call
        // back into this half-destroyed object.
        b->OnChange = TNotifyEvent();
        delete b;
    }
}

// The own six bitmaps are kept and take over the source's pictures one by one, so their change
// handlers stay connected and neither object owns the other's bitmaps. Another kind of source is
// left to the base class.
void TKwButtonBitmaps::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TKwButtonBitmaps*>(Source)) {
        for (int i = 0; i < 6; ++i) FBitmaps[i]->Assign(s->FBitmaps[i]);
        SetTransparentColor(s->FTransparentColor);
        return;
    }
    TPersistent::Assign(Source);
}

void TKwButtonBitmaps::SetTransparentColor(TColor Value) {
    if (FTransparentColor == Value) return;
    FTransparentColor = Value;
    OnChange(this);
}

// ===========================================================================
// TKwBmpButton

KW_IMPLEMENT_CLASS(TKwBmpButton)
void TKwBmpButton::DescribeClass(TClassBuilder<TKwBmpButton>& c) {
    using T = TKwBmpButton;
    // The face colour is the button's own, always stored: following the
    // parent's colour does not hold it back.
    c.Property("Color", &T::Color, &T::SetColor).Stored([](const T&) { return true; });
    // A property at its default is not stored, so a default here must equal what a new button
    // starts with: 30 and 80 match the size set in the constructor.
    c.Property("Height", &T::Height, &T::SetHeight).Default(30);
    c.Property("ParentFont", &T::ParentFont, &T::SetParentFont).Default(true);
    c.Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
    c.Property("Width", &T::Width, &T::SetWidth).Default(80);
    c.Property("AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp).Default(false);
    c.Property("Bitmaps", &T::Bitmaps);
    c.Property("ButtonBorder", &T::ButtonBorder, &T::SetButtonBorder).Default(bbNone);
    c.Property("ButtonSize", &T::ButtonSize, &T::SetButtonSize).Default(bszButtonToBitmap);
    c.Property("ButtonStyle", &T::ButtonStyle, &T::SetButtonStyle).Default(bsAutoDetect);
    c.Property("CaptionDownOffset", &T::CaptionDownOffset, &T::SetCaptionDownOffset).Default(1);
    c.Property("GroupIndex", &T::GroupIndex, &T::SetGroupIndex).Default(0);
    // Registered after GroupIndex, because SetDown turns true into false as long as the group
    // index is 0.
    c.Property("Down", &T::Down, &T::SetDown).Default(false);
    c.Property("Layout", &T::Layout, &T::SetLayout).Default(blGlyphLeft);
    c.Property("Margin", &T::Margin, &T::SetMargin).Default(-1);
    c.Property("ModalResult", &T::ModalResult, &T::SetModalResult).Default(mrNone);
    c.Property("ShowDownPattern", &T::ShowDownPattern, &T::SetShowDownPattern).Default(true);
    c.Property("ShowFocus", &T::ShowFocus, &T::SetShowFocus).Default(true);
    c.Property("Spacing", &T::Spacing, &T::SetSpacing).Default(4);
}

// csClickEvents is left out of the style, so clicks come from ClickButton and Click here and not
// from the platform's mouse handling. csCaptureMouse keeps moves and the release coming when the
// pointer leaves the button during a press.
TKwBmpButton::TKwBmpButton(TComponent* AOwner) : TCustomControl(AOwner), FBitmaps(new TKwButtonBitmaps) {
    FWidth = 80;
    FHeight = 30;
    ControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks};
    FTabStop = true;
    FBitmaps->OnChange = TNotifyEvent(this, &TKwBmpButton::BitmapChanged);
    ++gInstances;
}

TKwBmpButton::~TKwBmpButton() {
    // Disconnected before the delete, so that no picture change can reach a button that is being
    // destroyed.
    FBitmaps->OnChange = TNotifyEvent();
    delete FBitmaps;
    if (--gInstances == 0) gPattern.reset();
}

int TKwBmpButton::InstanceCount() { return gInstances; }
bool TKwBmpButton::PatternExists() { return gPattern != nullptr; }

// Setters for properties that change the look but not the size: an equal value does nothing, a new
// one only repaints.
#define KW_BMP_SETTER(Name, Type, Field) \
    void TKwBmpButton::Set##Name(Type Value) { \
        if (Field == Value) return;         \
        Field = Value;                      \
        Invalidate();                       \
    }
// Color is kept in FFaceColor, the button's own field that Paint fills with.
KW_BMP_SETTER(Color, TColor, FFaceColor)
KW_BMP_SETTER(Layout, TButtonLayout, FLayout)
KW_BMP_SETTER(Spacing, int, FSpacing)
KW_BMP_SETTER(CaptionDownOffset, int, FCaptionDownOffset)
KW_BMP_SETTER(ShowDownPattern, bool, FShowDownPattern)
KW_BMP_SETTER(ShowFocus, bool, FShowFocus)

void TKwBmpButton::SetMargin(int Value) {
    // -1 asks CalcLayout to work the margin out; anything lower is ignored and the old margin
    // stays.
    if (Value < -1 || Value == FMargin) return;
    FMargin = Value;
    Invalidate();
}

void TKwBmpButton::SetButtonBorder(TButtonBorder Value) {
    if (FButtonBorder == Value) return;
    FButtonBorder = Value;
    // The border counts towards the size AutoSize gives the button. The repaint below is still
    // needed, as AutoSize can return without doing anything.
    AutoSize();
    Invalidate();
}

void TKwBmpButton::SetButtonStyle(TButtonStyle Value) {
    if (FButtonStyle == Value) return;
    FButtonStyle = Value;
    AutoSize();
    Invalidate();
}

void TKwBmpButton::SetButtonSize(TBtnSize Value) {
    if (FButtonSize == Value) return;
    FButtonSize = Value;
    AutoSize();
    Invalidate();
}

void TKwBmpButton::SetGroupIndex(int Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    // Only a grouped button is ever down.
    if (Value == 0 && FDown) {
        // Written directly: SetDown(false) would refuse to raise a down button while FAllowAllUp
        // is false.
        FDown = false;
        Invalidate();
    }
    // Runs after the new index is stored, so the message goes to the new group; if this button is
    // down, a down button there comes up.
    UpdateExclusive();
}

void TKwBmpButton::SetAllowAllUp(bool Value) {
    if (FAllowAllUp == Value) return;
    FAllowAllUp = Value;
    // Siblings copy the new value when they receive the message, so the whole group follows the
    // same rule.
    UpdateExclusive();
}

// An ungrouped button cannot go down. A down button without AllowAllUp ignores every call, also
// SetDown(false): it comes up only when another button of its group goes down or when it leaves
// the group.
void TKwBmpButton::SetDown(bool Value) {
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown || (FDown && !FAllowAllUp)) return;
    FDown = Value;
    FState = Value ? bsExclusive : bsUp;
    Invalidate();
    // Only going down concerns the siblings; coming up changes nothing for them.
    if (Value) UpdateExclusive();
}

// Sends the group index and this button to the parent's controls; the receiving side is in
// Dispatch, which reads Down and AllowAllUp from the sender, so both must be set before this call.
// Without a group or a parent no message goes out and the shown state returns to bsUp.
void TKwBmpButton::UpdateExclusive() {
    if (FGroupIndex != 0 && Parent()) {
        TMessage m{CM_BUTTONEXTPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
        Parent()->Broadcast(m);
    } else {
        FState = bsUp;
    }
}

void TKwBmpButton::BitmapChanged(TObject*) {
    // Only in this mode does the button's size depend on the picture.
    if (FButtonSize == bszButtonToBitmap) AutoSize();
    Invalidate();
}

// Fits the button to the Up picture plus the border on both sides. A 24 x 24 picture gives 24 x 24
// without a border, 26 x 26 with bbSingle, and with bbButton 28 x 28 in the new style or 30 x 30
// in the old one. The stretch and tile modes keep the size and only repaint.
void TKwBmpButton::AutoSize() {
    if (ComponentState().Contains(csLoading) || FButtonSize == bszNeither || !HasImage(FBitmaps->Up())) return;
    if (FButtonSize == bszButtonToBitmap) {
        const int b = FButtonBorder == bbNone ? 0 : FButtonBorder == bbSingle ? 1 : NewStyle() ? 2 : 3;
        // A size change returns here through WM_SIZE; the second pass works out the same size, so
        // it settles. For the same reason a size set from outside does not last in this mode.
        SetBounds(Left(), Top(), FBitmaps->Up()->Width() + 2 * b, FBitmaps->Up()->Height() + 2 * b);
    }
    Invalidate();
}

void TKwBmpButton::Loaded() {
    TCustomControl::Loaded();
    // AutoSize does nothing while csLoading is set, so the size is settled here, after the
    // inherited call.
    AutoSize();
}

// Ends a press; DoClick is false when the mouse was released outside the button. A grouped button
// toggles before Click, so a handler already sees the new Down. Click comes last because its
// handler may free the button.
void TKwBmpButton::ClickButton(bool DoClick) {
    if (FGroupIndex == 0) {
        Repaint();
    } else if (DoClick) {
        SetDown(!FDown);
    } else {
        if (FDown) FState = bsExclusive;
        Repaint();
    }
    if (DoClick) Click();
}

void TKwBmpButton::Click() {
    // The form gets the result before the inherited Click runs the handlers, so a handler can
    // still replace it.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TCustomControl::Click();
}

void TKwBmpButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // The inherited call runs user code that may free the button, and so may the focus change
    // below; members may be touched only after this test.
    if (!ControlAlive(this)) return;
    if (Enabled() && !Focused() && IsWindowVisible(Handle())) ::SetFocus(Handle());
    if (!ControlAlive(this)) return;
    // The press counts only if the button really got the focus, since another control may have
    // kept it or taken it back. Any mouse button moves the focus, but only the left one starts a
    // press.
    if (Button == mbLeft && Enabled() && Focused()) {
        if (!FDown) FState = bsDown;
        Repaint();
        FTracking = true;
    }
}

void TKwBmpButton::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FTracking || !ControlAlive(this)) return;
    // The right and bottom edges are outside: with a client width of 80, X = 79 is inside and X =
    // 80 is not. During capture X and Y can also be negative.
    const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
    // Dragging off the button shows it up again and dragging back shows it pressed, while a button
    // that is already down keeps its look.
    const TButtonState state = FDown ? bsExclusive : inside ? bsDown : bsUp;
    if (state != FState) {
        FState = state;
        Repaint();
    }
}

void TKwBmpButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!FTracking || !ControlAlive(this)) return;
    // Cleared before any click handler runs, so that moves or releases arriving meanwhile do not
    // count as part of this press.
    FTracking = false;
    const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
    if (!FDown) FState = bsUp;
    // The button has not toggled yet, so if it is up the siblings only take over its AllowAllUp;
    // the message that raises them follows from SetDown.
    UpdateExclusive();
    ClickButton(inside);
}

void TKwBmpButton::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (!ControlAlive(this)) return;
    // Enter clicks at once, on the key press, and goes past ClickButton, so it does not toggle a
    // grouped button.
    if (Key == VK_RETURN) {
        // Every repeat of a held Enter clicks again.
        Click();
        return;
    }
    // Space works like a mouse press: it starts tracking here, and the click comes in KeyUp.
    if (Key == VK_SPACE && Enabled()) {
        if (!FDown) FState = bsDown;
        Repaint();
        FTracking = true;
    }
}

void TKwBmpButton::KeyUp(Word& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    if (!ControlAlive(this)) return;
    // Without FTracking the key went down elsewhere, for example before the focus moved here, and
    // its release must not click.
    if (Key == VK_SPACE && FTracking) {
        FTracking = false;
        FState = bsUp;
        ClickButton(true);
    }
}

void TKwBmpButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_BUTTONEXTPRESSED: {
        auto* sender = reinterpret_cast<TKwBmpButton*>(Message.LParam);
        // Broadcast also reaches the sender itself and the buttons of other groups; both must
        // leave their state alone.
        if (static_cast<int>(Message.WParam) != FGroupIndex || !sender || sender == this) return;
        // The fields are set directly because SetDown would refuse to raise this button while
        // AllowAllUp is false.
        if (sender->Down() && FDown) {
            FDown = false;
            FState = bsUp;
            Invalidate();
        }
        // Writing the field instead of calling SetAllowAllUp avoids a new broadcast from every
        // sibling.
        FAllowAllUp = sender->AllowAllUp();
        return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TCustomControl::Dispatch(Message);
        if (!ControlAlive(this)) return;
        // Kept for Paint, which uses it to choose the focused picture and to draw the focus frame.
        FHasFocus = Message.Msg == WM_SETFOCUS;
        Invalidate();
        return;
    // Reported as done: Paint covers the whole button from an off-screen bitmap, and erasing first
    // would only flicker.
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_SIZE:
        TCustomControl::Dispatch(Message);
        if (ControlAlive(this)) AutoSize();
        return;
    case WM_LBUTTONDBLCLK:
        // The second press is tracked like a first one; OnDblClick only when
        // down (the button has no click events of the platform's, so the
        // platform's handling never fires it itself).
        TCustomControl::Dispatch(Message);
        if (ControlAlive(this) && FDown) DblClick();
        return;
    case CM_ENABLEDCHANGED:
        TCustomControl::Dispatch(Message);
        // A repaint is enough, as Paint itself moves FState into and out of bsDisabled.
        if (ControlAlive(this)) Invalidate();
        return;
    case CM_DIALOGCHAR: {
        auto& key = MessageAs<TWMKey>(Message);
        if (IsAccel(key.CharCode(), Caption()) && Enabled()) {
            Click();
            // Tells the sender that the key was used. A character that does not match the
            // caption's accelerator goes on to the inherited handling.
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
    case CM_SYSCOLORCHANGE:
        TCustomControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        FPointerOver = Message.Msg == CM_MOUSEENTER;
        TCustomControl::Dispatch(Message);
        // Without a Hot picture the button looks the same with and without the pointer, so no
        // repaint is needed.
        if (ControlAlive(this) && HasImage(FBitmaps->Hot())) Invalidate();
        return;
    default: break;
    }
    TCustomControl::Dispatch(Message);
}

// Makes an engraved look from Up: its black pixels in the shadow colour, with a white copy one
// pixel to the right and below. Pixels of other colours are dropped and show the face colour.
// Paint calls this only when Up has an image.
void TKwBmpButton::MakeDisabledPicture(TBitmap* Result) {
    TBitmap* up = FBitmaps->Up();
    const int w = up->Width(), h = up->Height();
    Result->SetPixelFormat(pf24bit);
    Result->SetSize(w, h);
    TCanvas* c = Result->Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(TRect(0, 0, w, h));
    // The mask: Up's black pixels (a monochrome Up is taken as it shows).
    std::vector<bool> mask(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) mask[static_cast<size_t>(y * w + x)] = ColorToRGB(up->Canvas()->Pixels(x, y)) == 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (mask[static_cast<size_t>(y * w + x)] && x + 1 < w && y + 1 < h) c->SetPixels(x + 1, y + 1, clWhite);
    // Drawn after the white copy so that the shadow wins where they overlap. With black at (3,3)
    // and (4,4), white lands on (4,4) and (5,5), then shadow covers (3,3) and (4,4), leaving white
    // at (5,5) only.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (mask[static_cast<size_t>(y * w + x)]) c->SetPixels(x, y, clBtnShadow);
}

// Returns the caption's rectangle in T and the picture's in P, both in button coordinates. The
// picture takes part in the layout only with bszNeither; in the other modes its size counts as 0,
// P becomes the whole Area and the caption is placed as if alone.
void TKwBmpButton::CalcLayout(const TRect& Area, TBitmap* Picture, TRect& T, TRect& P) {
    Canvas()->SetFont(Font());
    const int nx = Area.Width(), ny = Area.Height();
    int gx = 0, gy = 0;
    if (HasImage(Picture) && FButtonSize == bszNeither) {
        gx = Picture->Width();
        gy = Picture->Height();
    }
    const AnsiString text = Caption();
    TRect bounds;
    if (!text.IsEmpty()) {
        RECT r{0, 0, nx, 0};
        // DT_CALCRECT only measures. The font set above must be the one Paint draws with, or the
        // rectangle would not fit the text.
        DrawText(Canvas()->Handle(), text.c_str(), text.Length(), &r, DT_CALCRECT | DT_SINGLELINE);
        bounds = TRect(r.left, r.top, r.right, r.bottom);
    }
    const int sx = bounds.Width(), sy = bounds.Height();
    int px = 0, py = 0, tx = 0, ty = 0;
    const bool across = FLayout == blGlyphLeft || FLayout == blGlyphRight;
    if (across) {
        py = ny / 2 - gy / 2;
        ty = ny / 2 - sy / 2;
    } else {
        px = nx / 2 - gx / 2;
        tx = nx / 2 - sx / 2;
    }
    int sp = FSpacing, m = FMargin;
    // Spacing separates two things; with the caption or the picture missing it would only push the
    // other off centre.
    if (sx == 0 || gx == 0) sp = 0;
    const int n = across ? nx : ny, g = across ? gx : gy, s = across ? sx : sy;
    if (m == -1 && sp == -1) {
        // Both automatic: the free space is split into three equal gaps. With n = 100, g = 16 and
        // s = 30 the gap is 54 / 3 = 18, so the picture starts at 18 and the text at 52, ending at
        // 82.
        m = (n - (g + s)) / 3;
        sp = m;
    } else if (m == -1) {
        // Picture and caption are centred as one block. With the same sizes and a spacing of 4 the
        // margin is 50 - 25 = 25, and the text runs from 45 to 75.
        m = n / 2 - (g + sp + s) / 2;
    } else if (sp == -1) {
        // The caption is centred in what the picture leaves free. With the same sizes and a margin
        // of 10 the spacing is 37 - 15 = 22, so the text runs from 48 to 78 within 26 to 100.
        sp = (n - (m + g)) / 2 - s / 2;
    }
    switch (FLayout) {
    case blGlyphLeft:
        px = m;
        tx = m + gx + sp;
        break;
    case blGlyphRight:
        // Right and bottom layouts measure the margin from the far edge and place the caption
        // before the picture.
        px = nx - m - gx;
        tx = px - sp - sx;
        break;
    case blGlyphTop:
        py = m;
        ty = m + gy + sp;
        break;
    case blGlyphBottom:
        py = ny - m - gy;
        ty = py - sp - sy;
        break;
    }
    T = TRect(bounds.Left + Area.Left + tx, bounds.Top + Area.Top + ty, bounds.Right + Area.Left + tx,
              bounds.Bottom + Area.Top + ty);
    P = (gx != 0 || gy != 0) ? TRect(Area.Left + px, Area.Top + py, Area.Left + px + gx, Area.Top + py + gy) : Area;
}

void TKwBmpButton::Paint() {
    // The disabled state is worked out at paint time, and a press in progress is dropped, so its
    // release will not click. In the designer a disabled button keeps its normal look.
    if (!Enabled() && !IsDesigning()) {
        FState = bsDisabled;
        FTracking = false;
    } else if (FState == bsDisabled) {
        FState = FDown ? bsExclusive : bsUp;
    }
    const int bw = NewStyle() ? 1 : 2;
    const int W = Width(), H = Height();
    if (W <= 0 || H <= 0) return;
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(W, H);
    TCanvas* C = b.Canvas();
    C->Brush()->SetColor(FFaceColor);
    TRect R(0, 0, W, H);
    const bool down = FState == bsDown || FState == bsExclusive;
    switch (FButtonBorder) {
    case bbNone:
        C->FillRect(R);
        DrawParentImage(this, C);
        // Without a border the button could not be seen in the designer, so it gets a dotted
        // outline. The clear brush keeps the inside, and both styles are put back for the drawing
        // that follows.
        if (IsDesigning()) {
            C->Pen()->SetStyle(psDot);
            C->Brush()->SetStyle(bsClear);
            C->Rectangle(R);
            C->Pen()->SetStyle(psSolid);
            C->Brush()->SetStyle(bsSolid);
        }
        break;
    case bbSingle:
        C->FillRect(R);
        C->Brush()->SetColor(clBlack);
        C->FrameRect(R);
        C->Brush()->SetColor(FFaceColor);
        R = Inset(R, 1);
        break;
    case bbButton: {
        // The button face: the new style a raised (sunken) two-line edge, the
        // old one a window-frame rectangle with rounded corners and a bevel.
        HDC dc = C->Handle();
        const bool focused = FHasFocus && FShowFocus;
        if (NewStyle()) {
            C->Brush()->SetColor(clBtnFace);
            C->FillRect(R);
            RECT e = ToRECT(R);
            DrawEdge(dc, &e, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        } else {
            C->Pen()->SetColor(clWindowFrame);
            C->Brush()->SetColor(clBtnFace);
            C->Rectangle(R);
            // Painting over the four corner pixels of the frame makes it look rounded.
            for (TPoint p : {TPoint(0, 0), TPoint(W - 1, 0), TPoint(0, H - 1), TPoint(W - 1, H - 1)})
                C->SetPixels(p.x, p.y, clBtnFace);
            TRect in = Inset(R, 1);
            if (focused) {
                C->Brush()->SetStyle(bsClear);
                C->Rectangle(in);
                C->Brush()->SetStyle(bsSolid);
                in = Inset(in, 1);
            }
            if (down) {
                C->Pen()->SetColor(clBtnShadow);
                C->MoveTo(in.Left, in.Bottom - 1);
                C->LineTo(in.Left, in.Top);
                C->LineTo(in.Right, in.Top);
            } else {
                // The old style has bw = 2, so two nested bevel lines are drawn, the second one
                // pixel further in.
                for (int k = 0; k < bw; ++k) {
                    C->Pen()->SetColor(clBtnHighlight);
                    C->MoveTo(in.Left + k, in.Bottom - 1 - k);
                    C->LineTo(in.Left + k, in.Top + k);
                    C->LineTo(in.Right - k, in.Top + k);
                    C->Pen()->SetColor(clBtnShadow);
                    C->MoveTo(in.Right - 1 - k, in.Top + k);
                    C->LineTo(in.Right - 1 - k, in.Bottom - 1 - k);
                    // LineTo leaves out its end point; the extra -1 lets the line cover the pixel
                    // at in.Left + k.
                    C->LineTo(in.Left + k - 1, in.Bottom - 1 - k);
                }
            }
        }
        C->Brush()->SetColor(FFaceColor);
        // The area left for picture and caption; a pressed button moves it by one pixel. For 80 x
        // 30 it is (2, 2, 77, 27) when up and (3, 3, 78, 28) when down.
        R = TRect(1, 1, W - 2, H - 2);
        if (down) R = TRect(R.Left + 1, R.Top + 1, R.Right + 1, R.Bottom + 1);
        R = Inset(R, 1);
        break;
    }
    }
    if (FState == bsExclusive && FShowDownPattern) {
        C->Brush()->SetBitmap(Pattern());
        if (FButtonBorder != bbNone) {
            const int k = NewStyle() ? 2 : 1;
            C->FillRect(TRect(R.Left - bw, R.Top - bw, R.Right - k + bw, R.Bottom - k + bw));
        }
        // The same brush is used further on, and the pattern belongs to gPattern, so the brush
        // must not keep it.
        C->Brush()->SetBitmap(nullptr);
    }

    // The picture of the state.
    TBitmap generated;
    TBitmap* picture = nullptr;
    // Up is the base picture: without it the others are not shown, except Disabled on a disabled
    // button.
    if (HasImage(FBitmaps->Up()) || (HasImage(FBitmaps->Disabled()) && FState == bsDisabled)) {
        switch (FState) {
        case bsUp:
            // Hot comes before the focused picture, and both fall back to Up.
            picture = FPointerOver && HasImage(FBitmaps->Hot())                          ? FBitmaps->Hot()
                      : FHasFocus && FShowFocus && HasImage(FBitmaps->UpAndFocused()) ? FBitmaps->UpAndFocused()
                                                                                       : FBitmaps->Up();
            break;
        case bsDisabled:
            if (HasImage(FBitmaps->Disabled())) {
                picture = FBitmaps->Disabled();
            } else {
                MakeDisabledPicture(&generated);
                // Points to the local bitmap, which lives until Paint ends and so outlasts the
                // drawing below.
                picture = &generated;
            }
            break;
        case bsDown: picture = HasImage(FBitmaps->Down()) ? FBitmaps->Down() : FBitmaps->Up(); break;
        case bsExclusive:
            picture = HasImage(FBitmaps->StayDown()) ? FBitmaps->StayDown()
                      : HasImage(FBitmaps->Down())   ? FBitmaps->Down()
                                                     : FBitmaps->Up();
            break;
        }
    }
    TRect T, P;
    CalcLayout(R, picture, T, P);
    if (HasImage(picture)) {
        const TColor key = FBitmaps->TransparentColor();
        const TRect full(0, 0, picture->Width(), picture->Height());
        // P has the picture's own size only with bszNeither; the other modes get the whole inner
        // area.
        switch (FButtonSize) {
        case bszNeither: DrawTransparentBitmap(C, picture, P, full, key); break;
        case bszButtonToBitmap: DrawFullTransparentBitmap(C, picture, P, full, key); break;
        case bszStretchToButton: StretchTransparentBitmap(C, picture, P, key); break;
        case bszTileToButton: TileTransparentBitmap(C, picture, P, key); break;
        }
    }
    const AnsiString text = Caption();
    if (!text.IsEmpty()) {
        C->SetFont(Font());
        C->Brush()->SetStyle(bsClear);
        const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        if (FState == bsDisabled) {
            // White text one pixel to the right and below, then grey over it, gives the caption
            // the same engraved look as the generated picture.
            RECT r{T.Left + 1, T.Top + 1, T.Right + 1, T.Bottom + 1};
            C->Font()->SetColor(clWhite);
            DrawText(C->Handle(), text.c_str(), text.Length(), &r, flags);
            r = ToRECT(T);
            C->Font()->SetColor(KwRGB(128, 128, 128));
            DrawText(C->Handle(), text.c_str(), text.Length(), &r, flags);
        } else {
            // Added to the one pixel a pressed bbButton has already moved its area, so with the
            // default offset the caption moves two pixels and the picture one.
            if (down) T = TRect(T.Left + FCaptionDownOffset, T.Top + FCaptionDownOffset, T.Right + FCaptionDownOffset,
                                T.Bottom + FCaptionDownOffset);
            RECT r = ToRECT(T);
            DrawText(C->Handle(), text.c_str(), text.Length(), &r, flags);
        }
        C->Brush()->SetStyle(bsSolid);
        if (FHasFocus && FShowFocus) {
            C->Brush()->SetColor(clBtnFace);
            // The frame follows the shifted caption two pixels outside its rectangle, and a button
            // without a caption shows none.
            C->DrawFocusRect(Inset(T, -2));
        }
    }
    // The finished image is copied in one step, so no half-drawn state appears on the screen.
    Canvas()->Draw(0, 0, &b);
}
