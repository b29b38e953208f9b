// StdButtons: push button, check box, radio button, label, group box and radio
// group of the class library.
#include "platform/stdctrls/StdButtons.h"

#include <algorithm>

namespace {
// Form resources name these classes.
const bool gStdButtonsRegistered = [] {
    // The lambda runs while the program's static objects are initialised; the bool exists to give
    // it a place to run.
    RegisterClasses({TButton::StaticClass(), TCheckBox::StaticClass(), TRadioButton::StaticClass(),
                     TLabel::StaticClass(), TGroupBox::StaticClass(), TRadioGroup::StaticClass()});
    return true;
}();

// The height of a line of the font, measured on the screen (no window needed).
int FontLineHeight(TFont* Font) {
    // The old font is selected back before the DC is released, so the font is not left in a shared
    // screen DC. The result is ascent plus descent, without external leading.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font->Handle());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

// Resets a flag when the scope ends, also when a handler raises.
struct FlagScope {
    // Holds a reference, so the flag must outlive the scope. The end sets false, not the earlier
    // value: a nested scope on the same flag would clear it too early for the outer one.
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};
}  // namespace

// ===========================================================================
// TButtonControl

KW_IMPLEMENT_CLASS(TButtonControl)
void TButtonControl::DescribeClass(TClassBuilder<TButtonControl>& c) {
    c.Property("WordWrap", &TButtonControl::WordWrap, &TButtonControl::SetWordWrap).Default(false);
}

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
    ControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
}

// Wrapping is a window style that CreateParams sets, so a change needs a new window. An equal
// value returns early and spares that.
void TButtonControl::SetWordWrap(bool v) {
    if (FWordWrap == v) return;
    FWordWrap = v;
    RecreateWnd();
}

// The inherited call comes first because the style bits are added to what it fills in. The class
// is registered before it is used as the base for the subclass.
void TButtonControl::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    RegisterButtonClass();
    CreateSubClass(Params, "BUTTON");
    if (FWordWrap) Params.Style |= BS_MULTILINE;
}

void TButtonControl::CreateWnd() {
    TWinControl::CreateWnd();
    // A new button window draws with the system font until it gets WM_SETFONT, so the font is sent
    // after each creation.
    SendFont();
}

// Without a window there is nothing to send; CreateWnd calls this again later. The last argument
// asks for an immediate redraw.
void TButtonControl::SendFont() {
    if (HandleAllocated()) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 1);
}

void TButtonControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    default: TWinControl::Dispatch(Message);
    }
}

// ===========================================================================
// TButton

KW_IMPLEMENT_CLASS(TButton)
void TButton::DescribeClass(TClassBuilder<TButton>& c) {
    c.Property("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
    c.Property("Default", &TButton::Default, &TButton::SetDefault).Default(false);
    c.Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(mrNone);
    c.Property("TabStop", &TButton::TabStop, &TButton::SetTabStop).Default(true);
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    FWidth = 75;
    FHeight = 25;
    FTabStop = true;
}

void TButton::CreateParams(TCreateParams& Params) {
    TButtonControl::CreateParams(Params);
    Params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::CreateWnd() {
    TButtonControl::CreateWnd();
    // Matches the style CreateParams just gave the window. A later CM_FOCUSCHANGED corrects it
    // when another button has the focus.
    FActive = FDefault;
}

// Without a window the value is just stored, and CreateParams and CreateWnd pick it up. With one,
// the form is sent CM_FOCUSCHANGED with its current active control, as if the focus had moved.
void TButton::SetDefault(bool v) {
    FDefault = v;
    if (!HandleAllocated()) return;
    // Every button works out again which one Enter presses.
    if (TCustomForm* form = GetParentForm(this))
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
}

void TButton::SetButtonStyle(bool ADefault) {
    if (!HandleAllocated()) return;
    DWORD style = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // The type bits are compared first, so a button that already has the wanted look is not
    // redrawn on every focus change.
    if ((static_cast<DWORD>(GetWindowLong(FHandle, GWL_STYLE)) & BS_TYPEMASK) != style)
        Perform(BM_SETSTYLE, style, 1);
}

void TButton::Click() {
    // The modal result is set before the inherited Click, so code that runs there can still
    // replace it, for example to keep a dialog open after failed input.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

void TButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        if (MessageAs<TWMCommand>(Message).NotifyCode() == BN_CLICKED) Click();
        // Command notifications end here, whether or not they were a click.
        return;
    case CM_DIALOGKEY: {
        auto& key = MessageAs<TWMKey>(Message);
        // Enter looks at FActive, not FDefault: with the focus on another button, Enter presses
        // that one and not the default button. Escape depends on FCancel alone.
        const bool pressed = (key.CharCode() == VK_RETURN && FActive) || (key.CharCode() == VK_ESCAPE && FCancel);
        // A key with Shift, Ctrl or Alt held does not count, so Ctrl+Enter falls through to the
        // inherited handling. Result 1 reports the key as used.
        if (pressed && KeyDataToShiftState(key.KeyData()).Empty() && CanFocus()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_DIALOGCHAR: {
        auto& key = MessageAs<TWMKey>(Message);
        if (IsAccel(key.CharCode(), Caption()) && CanFocus()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_FOCUSCHANGED: {
        // LParam is the control that now has the focus. Say OK is the default button: when Cancel
        // gets the focus, OK becomes inactive and Cancel active; when an edit gets it, or LParam
        // is null, each button returns to its own FDefault.
        auto* sender = reinterpret_cast<TWinControl*>(Message.LParam);
        if (auto* button = dynamic_cast<TButton*>(sender))
            FActive = button == this;
        else
            FActive = FDefault;
        // The heavy border follows FActive, so the user sees which button Enter will press. The
        // message then goes on to the base class.
        SetButtonStyle(FActive);
        break;
    }
    default: break;
    }
    TButtonControl::Dispatch(Message);
}

// ===========================================================================
// TCustomCheckBox

KW_IMPLEMENT_CLASS(TCustomCheckBox)
void TCustomCheckBox::DescribeClass(TClassBuilder<TCustomCheckBox>& c) {
    c.Property("Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment).Default(taRightJustify);
    c.Property("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed).Default(false);
    c.Property("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked).Default(false);
    c.Property("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState).Default(cbUnchecked);
    c.Property("TabStop", &TCustomCheckBox::TabStop, &TCustomCheckBox::SetTabStop).Default(true);
}

KW_IMPLEMENT_CLASS(TCheckBox)
void TCheckBox::DescribeClass(TClassBuilder<TCheckBox>&) {}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    FWidth = 97;
    FHeight = 17;
    FTabStop = true;
}

void TCustomCheckBox::CreateParams(TCreateParams& Params) {
    // The inherited call sets up the BUTTON class; the check box bits are added to its style
    // afterwards.
    TButtonControl::CreateParams(Params);
    // A manual three-state box: the control decides the next state itself.
    Params.Style |= BS_3STATE;
    if (FAlignment == taLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateWnd() {
    TButtonControl::CreateWnd();
    // The check mark lives in the window and is lost when it is recreated, so it is restored from
    // FState. The cast relies on the enum having the values of BST_UNCHECKED, BST_CHECKED and
    // BST_INDETERMINATE.
    Perform(BM_SETCHECK, static_cast<WPARAM>(FState), 0);
}

void TCustomCheckBox::SetAlignment(TLeftRight v) {
    // A value such as taCenter is turned into taRightJustify before the comparison, so it does not
    // recreate the window for nothing.
    if (v != taLeftJustify) v = taRightJustify;
    if (FAlignment == v) return;
    FAlignment = v;
    RecreateWnd();
}

// A change made by the program also fires Click, unless ClicksDisabled is set. The field and the
// window are updated first, so a handler sees the new state, and setting the same state again does
// nothing.
void TCustomCheckBox::SetState(TCheckBoxState v) {
    if (FState == v) return;
    FState = v;
    if (HandleAllocated()) Perform(BM_SETCHECK, static_cast<WPARAM>(FState), 0);
    if (!ClicksDisabled) Click();
}

// With AllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it the box
// alternates between two states, but one that code has set to grayed still goes to checked on the
// next click.
void TCustomCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

void TCustomCheckBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        // The window does not change its own mark on a click, so Toggle both picks the next state
        // and shows it.
        if (MessageAs<TWMCommand>(Message).NotifyCode() == BN_CLICKED) Toggle();
        return;
    case CM_DIALOGCHAR: {
        auto& key = MessageAs<TWMKey>(Message);
        if (IsAccel(key.CharCode(), Caption()) && CanFocus()) {
            SetFocus();
            // Moving the focus can fail or be redirected by other code, so the state changes only
            // if the focus really arrived. The key counts as used either way.
            if (Focused()) Toggle();
            Message.Result = 1;
            return;
        }
        break;
    }
    default: break;
    }
    TButtonControl::Dispatch(Message);
}

// ===========================================================================
// TRadioButton

KW_IMPLEMENT_CLASS(TRadioButton)
void TRadioButton::DescribeClass(TClassBuilder<TRadioButton>& c) {
    c.Property("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment).Default(taRightJustify);
    c.Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false);
}

// The tab stop is not set here, unlike in the check box: SetCheckedValue gives it to the button
// when it is checked.
TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    FWidth = 113;
    FHeight = 17;
}

void TRadioButton::CreateParams(TCreateParams& Params) {
    TButtonControl::CreateParams(Params);
    // Exclusivity is the control's: siblings need not be radio windows of one group.
    Params.Style |= BS_RADIOBUTTON;
    if (FAlignment == taLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWnd() {
    TButtonControl::CreateWnd();
    // A recreated window starts unchecked, so the mark is set again from FChecked.
    Perform(BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetAlignment(TLeftRight v) {
    if (v != taLeftJustify) v = taRightJustify;
    if (FAlignment == v) return;
    FAlignment = v;
    RecreateWnd();
}

// Say A is checked and B gets chosen: B stores its value and becomes the tab stop, A is unchecked,
// and then B fires Click. Since FChecked is set first, a repeated call with the same value returns
// at once.
void TRadioButton::SetCheckedValue(bool v) {
    if (FChecked == v) return;
    FChecked = v;
    // Only the chosen button of a set is a tab stop; arrows move within the set.
    SetTabStop(v);
    if (HandleAllocated()) Perform(BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
    // Unchecking stops here, so the button that loses the mark fires no Click.
    if (!v) return;
    if (TWinControl* parent = Parent()) {
        // The siblings are copied first because unchecking one may run code that adds or removes
        // controls. ControlAlive then skips those that were destroyed during the loop.
        std::vector<TControl*> siblings;
        for (int i = 0; i < parent->ControlCount(); ++i) siblings.push_back(parent->Controls(i));
        for (TControl* c : siblings)
            if (auto* radio = dynamic_cast<TRadioButton*>(c); radio && radio != this && ControlAlive(radio))
                radio->SetChecked(false);
    }
    // Click comes last, when the siblings are already unchecked, so a handler sees the finished
    // choice.
    if (!ClicksDisabled) Click();
}

void TRadioButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        switch (MessageAs<TWMCommand>(Message).NotifyCode()) {
        // Clicking a button that is already checked changes nothing, as the value is the same.
        case BN_CLICKED: SetChecked(true); break;
        case BN_DOUBLECLICKED: DblClick(); break;
        default: break;
        }
        return;
    case CM_DIALOGCHAR: {
        auto& key = MessageAs<TWMKey>(Message);
        // Focusing a radio button chooses it; so does the accelerator of a focused one.
        if (IsAccel(key.CharCode(), Caption()) && CanFocus()) {
            SetFocus();
            // The check waits for the focus to arrive: if the move was refused, the old choice
            // stays.
            if (Focused()) SetChecked(true);
            Message.Result = 1;
            return;
        }
        break;
    }
    default: break;
    }
    TButtonControl::Dispatch(Message);
}

// ===========================================================================
// TCustomLabel

KW_IMPLEMENT_CLASS(TCustomLabel)
void TCustomLabel::DescribeClass(TClassBuilder<TCustomLabel>& c) {
    c.Property("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment).Default(taLeftJustify);
    c.Property("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize).Default(true);
    c.Property("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
    c.Property("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout).Default(tlTop);
    c.Property("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar).Default(true);
    c.Property("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent).Default(false);
    c.Property("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(false);
}

KW_IMPLEMENT_CLASS(TLabel)
void TLabel::DescribeClass(TClassBuilder<TLabel>&) {}

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    // csOpaque holds the transparency setting: while it is set, Paint fills the background.
    // SetTransparent switches this flag and keeps no field of its own.
    ControlStyle << csOpaque << csReplicatable;
    FWidth = 65;
    FHeight = 17;
    FAutoSize = true;
}

// Alignment does not change the measured size, so a repaint is enough. Layout is handled the same
// way.
void TCustomLabel::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout v) {
    if (FLayout == v) return;
    FLayout = v;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool v) {
    if (FWordWrap == v) return;
    FWordWrap = v;
    // Wrapping changes how the text is measured. The repaint is asked for separately, because with
    // AutoSize off the bounds stay as they are.
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool v) {
    if (FShowAccelChar == v) return;
    FShowAccelChar = v;
    // With accelerators off an ampersand is drawn as text instead of marking the next letter, so
    // the width can change.
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool v) {
    if (Transparent() == v) return;
    if (v)
        ControlStyle >> csOpaque;
    else
        ControlStyle << csOpaque;
    // The area behind must be repainted in both directions.
    InvalidateControl(Visible(), false);
}

void TCustomLabel::SetFocusControl(TWinControl* v) {
    if (FFocusControl == v) return;
    // The old control no longer has to report its end, while the new one must. Notification then
    // clears the pointer, which would otherwise dangle when that control is destroyed.
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = v;
    if (v) v->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    // AdjustBounds does nothing while csReading or csLoading is set, so the size is worked out
    // here, after the inherited Loaded.
    AdjustBounds();
}

// Used for both measuring and drawing, so the two agree on font and prefix handling. Rect goes in
// as the available area and comes back as DrawText left it, which with DT_CALCRECT is the size of
// the text.
void TCustomLabel::DoDrawText(TRect& Rect, UINT Flags) {
    AnsiString text = GetLabelText();
    // An empty caption (or a lone accelerator mark) still measures one line.
    if ((Flags & DT_CALCRECT) && (text.IsEmpty() || (FShowAccelChar && text == "&"))) text += " ";
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    HDC dc = Canvas()->Handle();
    // The saved state brings back the font, colour and background mode that are changed below.
    int saved = SaveDC(dc);
    SelectObject(dc, Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    RECT r{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    // Disabled text is drawn twice: a light copy one pixel down and right, then the dark text over
    // it. Measuring skips this, so the extra pixel is not part of the size.
    if (!Enabled() && !(Flags & DT_CALCRECT)) {
        RECT e = r;
        OffsetRect(&e, 1, 1);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
        DrawText(dc, text.c_str(), text.Length(), &e, Flags);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
    } else {
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
    }
    DrawText(dc, text.c_str(), text.Length(), &r, Flags);
    RestoreDC(dc, saved);
    Rect = TRect(r.left, r.top, r.right, r.bottom);
}

void TCustomLabel::Paint() {
    TCanvas* c = Canvas();
    if (!Transparent()) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(ClientRect());
    }
    c->Brush()->SetStyle(bsClear);
    TRect r = ClientRect();
    UINT flags = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0u);
    flags |= FAlignment == taRightJustify ? DT_RIGHT : FAlignment == taCenter ? DT_CENTER : DT_LEFT;
    if (FLayout != tlTop) {
        // A copy is measured because DT_CALCRECT narrows the rectangle; r must keep the full width
        // for right and centre alignment.
        TRect measured = r;
        DoDrawText(measured, flags | DT_CALCRECT);
        // In a label 40 high with text 16 high, dy is 24: bottom layout moves the text down 24,
        // centre layout 12. Text taller than the label makes dy negative, so it starts above the
        // top edge.
        int dy = Height() - measured.Bottom;
        r.Top += FLayout == tlBottom ? dy : dy / 2;
        r.Bottom += FLayout == tlBottom ? dy : dy / 2;
    }
    DoDrawText(r, flags);
}

// Takes the current width as the wrap width when WordWrap is on; otherwise the width follows the
// text. Nothing happens during loading or with AutoSize off.
void TCustomLabel::AdjustBounds() {
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !FAutoSize) return;
    TRect r = ClientRect();
    TCanvas* c = Canvas();
    // Measured on the screen: the label may have no parent window yet.
    HDC previous = c->HandleAllocated() ? c->Handle() : nullptr;
    HDC screen = GetDC(nullptr);
    c->SetHandle(screen);
    try {
        DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0u));
    } catch (...) {
        // A failure while measuring still gives the canvas its old handle and releases the screen
        // DC before the error goes on.
        c->SetHandle(previous);
        ReleaseDC(nullptr, screen);
        throw;
    }
    // The canvas gets its old handle back before the release, so it does not keep a DC that has
    // been given up.
    c->SetHandle(previous);
    ReleaseDC(nullptr, screen);
    int x = Left();
    // Right-aligned text keeps its right edge: with Left 10, Width 65 and a new width of 40, x
    // becomes 35 and the edge stays at 75.
    if (FAlignment == taRightJustify) x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TCustomLabel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        // The area of the old text is marked first, since AdjustBounds may shrink or move the
        // label away from it.
        Invalidate();
        AdjustBounds();
        return;
    case CM_FONTCHANGED:
        TGraphicControl::Dispatch(Message);
        AdjustBounds();
        return;
    case CM_DIALOGCHAR: {
        auto& key = MessageAs<TWMKey>(Message);
        // The label cannot take the focus itself, so its accelerator passes it to FocusControl. If
        // that control is missing or cannot take it, the key goes on to the inherited handling.
        if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(key.CharCode(), GetLabelText()) &&
            FFocusControl->CanFocus()) {
            FFocusControl->SetFocus();
            Message.Result = 1;
            return;
        }
        break;
    }
    default: break;
    }
    TGraphicControl::Dispatch(Message);
}

// ===========================================================================
// TCustomGroupBox

KW_IMPLEMENT_CLASS(TCustomGroupBox)
void TCustomGroupBox::DescribeClass(TClassBuilder<TCustomGroupBox>&) {}

KW_IMPLEMENT_CLASS(TGroupBox)
void TGroupBox::DescribeClass(TClassBuilder<TGroupBox>&) {}

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks,
                                 csReplicatable};
    FWidth = 185;
    FHeight = 105;
}

int TCustomGroupBox::CaptionHeight() { return FontLineHeight(Font()); }

void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    // Children start below the caption and inside the frame. With a line height of 13 and Ctl3D,
    // an area of 185 by 105 becomes left 2, top 15, right 183, bottom 103.
    Rect.Top += CaptionHeight();
    int inset = Ctl3D ? 2 : 1;
    Rect = TRect(Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset);
}

void TCustomGroupBox::Paint() {
    TCanvas* c = Canvas();
    const int h = CaptionHeight();
    // The top line runs through the middle of the caption: a line height of 13 puts it at 5.
    TRect r(0, h / 2 - 1, Width(), Height());
    c->Brush()->SetStyle(bsSolid);
    if (Ctl3D) {
        // The etched line: a light ring one pixel down and right of a dark one.
        r = TRect(r.Left + 1, r.Top + 1, r.Right, r.Bottom);
        c->Brush()->SetColor(clBtnHighlight);
        c->FrameRect(r);
        r = TRect(r.Left - 1, r.Top - 1, r.Right - 1, r.Bottom - 1);
        c->Brush()->SetColor(clBtnShadow);
    } else {
        c->Brush()->SetColor(clWindowFrame);
    }
    c->FrameRect(r);
    const AnsiString text = Caption();
    if (text.IsEmpty()) return;
    HDC dc = c->Handle();
    int saved = SaveDC(dc);
    SelectObject(dc, Font()->Handle());
    RECT tr{8, 0, Width(), h};
    // Measuring leaves the caption's own width from x 8 on, so that just this part of the frame is
    // covered by the fill below.
    DrawText(dc, text.c_str(), text.Length(), &tr, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    tr.right = std::min<LONG>(tr.right, Width());
    HBRUSH back = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color())));
    FillRect(dc, &tr, back);
    // The brush was passed to FillRect and not selected into the DC, so it can be deleted right
    // away.
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    if (!Enabled()) {
        RECT e = tr;
        OffsetRect(&e, 1, 1);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
        DrawText(dc, text.c_str(), text.Length(), &e, DT_LEFT | DT_SINGLELINE);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
    } else {
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
    }
    DrawText(dc, text.c_str(), text.Length(), &tr, DT_LEFT | DT_SINGLELINE);
    RestoreDC(dc, saved);
}

void TCustomGroupBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR: {
        auto& key = MessageAs<TWMKey>(Message);
        if (IsAccel(key.CharCode(), Caption()) && CanFocus()) {
            SelectFirst();
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        TCustomControl::Dispatch(Message);
        // The font decides the caption height that AdjustClientRect takes off the top, so aligned
        // children have to be placed again.
        Realign();
        Invalidate();
        return;
    default: break;
    }
    TCustomControl::Dispatch(Message);
}

// ===========================================================================
// TGroupButton

KW_IMPLEMENT_CLASS(TGroupButton)
void TGroupButton::DescribeClass(TClassBuilder<TGroupButton>&) {}

// The group is both owner and parent. The button adds itself to FButtons, so its position there is
// its item index, and it stays hidden until ArrangeButtons has placed it. The parent is set last,
// when the state and the click handler are ready.
TGroupButton::TGroupButton(TCustomRadioGroup* Group) : TRadioButton(Group) {
    Group->FButtons.push_back(this);
    SetVisible(false);
    SetEnabled(Group->Enabled());
    OnClick = TNotifyEvent(Group, &TCustomRadioGroup::ButtonClick);
    SetParent(Group);
}

// Removing itself from the list is what lets the group's delete loops end. The cast needs the
// owner to still be a radio group, so the group deletes its buttons in its own destructor.
TGroupButton::~TGroupButton() {
    if (auto* group = dynamic_cast<TCustomRadioGroup*>(Owner())) {
        auto& list = group->FButtons;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void TGroupButton::Dispatch(TMessage& Message) {
    if (Message.Msg == CN_COMMAND) {
        // A notification that arrives while an earlier one is being handled is dropped, so a
        // handler cannot start a second click on the same button.
        if (FInClick) return;
        FlagScope inClick(FInClick);
        WORD code = MessageAs<TWMCommand>(Message).NotifyCode();
        auto* group = dynamic_cast<TCustomRadioGroup*>(Owner());
        // The group can refuse the change through CanModify; the click is then swallowed and the
        // mark stays where it was.
        if ((code == BN_CLICKED || code == BN_DOUBLECLICKED) && (!group || group->CanModify()))
            TRadioButton::Dispatch(Message);
        return;
    }
    TRadioButton::Dispatch(Message);
}

// ===========================================================================
// TCustomRadioGroup

KW_IMPLEMENT_CLASS(TCustomRadioGroup)
void TCustomRadioGroup::DescribeClass(TClassBuilder<TCustomRadioGroup>& c) {
    c.Property("Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns).Default(1);
    c.Property("ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex).Default(-1);
    c.Property("Items", &TCustomRadioGroup::Items);
}

KW_IMPLEMENT_CLASS(TRadioGroup)
void TRadioGroup::DescribeClass(TClassBuilder<TRadioGroup>&) {}

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner), FItems(new TStringList) {
    ControlStyle = TControlStyle{csAcceptsControls, csSetCaption, csDoubleClicks};
    // From here on each change to the items rebuilds the buttons through ItemsChange.
    FItems->OnChange = TNotifyEvent(this, &TCustomRadioGroup::ItemsChange);
}

TCustomRadioGroup::~TCustomRadioGroup() {
    FReading = true;   // no rearranging while the buttons go
    while (!FButtons.empty()) delete FButtons.back();
    // The handler is detached before the list is deleted, so the list cannot call back into a
    // group that is being destroyed.
    FItems->OnChange = TNotifyEvent();
    delete FItems;
}

TRadioButton* TCustomRadioGroup::Buttons(int Index) const {
    // The at call throws for a bad index. A negative one turns into a huge unsigned number and
    // throws as well.
    return FButtons.at(static_cast<size_t>(Index));
}

void TCustomRadioGroup::SetItemIndex(int v) {
    // During loading the buttons may not exist yet, so the value is stored without a range check;
    // UpdateButtons checks it later.
    if (FReading) {
        FItemIndex = v;
        return;
    }
    // With three buttons 7 becomes 2 and -5 becomes -1. Without buttons both limits are -1, which
    // means no choice.
    v = std::clamp(v, -1, static_cast<int>(FButtons.size()) - 1);
    if (FItemIndex == v) return;
    if (FItemIndex >= 0) FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(false);
    FItemIndex = v;
    // Checking the button fires its click, which reports to OnClick.
    if (FItemIndex >= 0) FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(true);
}

void TCustomRadioGroup::SetColumns(int v) {
    // The lower limit also keeps ArrangeButtons from dividing by zero.
    v = std::clamp(v, 1, 16);
    if (FColumns == v) return;
    FColumns = v;
    ArrangeButtons();
    Invalidate();
}

void TCustomRadioGroup::ItemsChange(TObject*) {
    if (FReading) return;
    // If the items shrink, the choice moves to the last one left: index 4 with three items becomes
    // 2, and an empty list gives -1.
    if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
    UpdateButtons();
}

void TCustomRadioGroup::ButtonClick(TObject* Sender) {
    // While UpdateButtons restores the mark, the click it causes is not a user's choice and must
    // not reach the group's Click.
    if (FUpdating) return;
    auto it = std::find(FButtons.begin(), FButtons.end(), Sender);
    if (it == FButtons.end()) return;
    FItemIndex = static_cast<int>(it - FButtons.begin());
    Click();
}

// The list is not changed here: the button's constructor appends to it and its destructor removes
// from it, which is what moves both loops on. Buttons go from the end, so the others keep their
// indexes.
void TCustomRadioGroup::SetButtonCount(int Value) {
    while (static_cast<int>(FButtons.size()) < Value) new TGroupButton(this);
    while (static_cast<int>(FButtons.size()) > Value) delete FButtons.back();
}

void TCustomRadioGroup::UpdateButtons() {
    SetButtonCount(FItems->Count());
    for (int i = 0; i < static_cast<int>(FButtons.size()); ++i)
        FButtons[static_cast<size_t>(i)]->SetCaption(FItems->Strings(i));
    // The index may come unchecked from loading, so it is tested before use. One that is out of
    // range marks no button.
    if (FItemIndex >= 0 && FItemIndex < static_cast<int>(FButtons.size())) {
        FlagScope updating(FUpdating);
        FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(true);
    }
    ArrangeButtons();
    Invalidate();
}

// Fills column by column. With 7 buttons, 3 columns, a size of 185 by 105 and a line height of 13,
// there are 3 buttons per column, each 58 wide and 29 high; button 4 lands in column 1, row 1, at
// left 66, top 43.
void TCustomRadioGroup::ArrangeButtons() {
    // An empty list would make perColumn zero and the divisions below fail.
    if (FButtons.empty() || FReading) return;
    const int n = static_cast<int>(FButtons.size());
    const int lineHeight = FontLineHeight(Font());
    // Rounds up, so that leftover buttons still get a row: 7 in 3 columns need 3 rows.
    const int perColumn = (n + FColumns - 1) / FColumns;
    const int buttonWidth = (Width() - 10) / FColumns;
    const int room = Height() - lineHeight - 5;
    const int buttonHeight = room / perColumn;
    // Pixels left over by the division are shared between top and bottom: room 87 with 4 rows
    // leaves 3, which moves the buttons down by 1.
    const int topMargin = lineHeight + 1 + (room % perColumn) / 2;
    for (int i = 0; i < n; ++i) {
        TGroupButton* b = FButtons[static_cast<size_t>(i)];
        b->SetBounds((i / perColumn) * buttonWidth + 8, (i % perColumn) * buttonHeight + topMargin, buttonWidth,
                     buttonHeight);
        b->SetVisible(true);
    }
}

void TCustomRadioGroup::ReadState(TReader* Reader) {
    // With the flag set, item and index changes are just stored, and the buttons are built once at
    // the end.
    FReading = true;
    try {
        TCustomGroupBox::ReadState(Reader);
    } catch (...) {
        FReading = false;
        throw;
    }
    // The flag must be off before UpdateButtons, because ArrangeButtons returns early while it is
    // set.
    FReading = false;
    UpdateButtons();
}

void TCustomRadioGroup::Loaded() {
    TCustomGroupBox::Loaded();
    // Places the buttons again with the size and font in force after the inherited Loaded.
    ArrangeButtons();
}

// The buttons are made from Items: they are not streamed as children.
void TCustomRadioGroup::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TCustomGroupBox::GetChildren(
        [&](TComponent* child) {
            // Other children still reach Proc; a streamed button would come back as a second copy
            // beside the one built from its item.
            if (std::find(FButtons.begin(), FButtons.end(), child) == FButtons.end()) Proc(child);
        },
        Root);
}

void TCustomRadioGroup::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SIZE:
        // The base class handles the new size first, because the arrangement is computed from
        // Width and Height.
        TCustomGroupBox::Dispatch(Message);
        ArrangeButtons();
        return;
    case CM_ENABLEDCHANGED:
        TCustomGroupBox::Dispatch(Message);
        // Loops over a copy, since a change of the enabled state may run code that alters
        // FButtons.
        for (TGroupButton* b : std::vector<TGroupButton*>(FButtons)) b->SetEnabled(Enabled());
        return;
    case CM_FONTCHANGED:
        TCustomGroupBox::Dispatch(Message);
        // The line height sets the top margin and the room for the rows, so a new font moves the
        // buttons.
        ArrangeButtons();
        return;
    default: TCustomGroupBox::Dispatch(Message);
    }
}
