// KwEdit: the framed edits, the numeric edit and the memo.
#include "controls/KwEdit.h"

#include "controls/KwGrafx.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdwin/RichEditControl.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Clipbrd.h"
#include "platform/win/Forms.h"
#include "platform/win/ScrollBarControl.h"

#include <cmath>
#include <cstdlib>

// The classes a form stream may name.
namespace {
// Implements a family of framed edit controls whose focus, mouse, colour and enabled messages pass
// through Dispatch to update the frame state, the colours and the non-client painting. The custom
// edit adds a drop button outside the client area: one message reserves its space, another draws
// it, and the hit test makes it clickable. The numeric edit holds its number as text, parsing it
// on reading and formatting it again on entry and exit. Memo and rich edit share one template that
// reports caret and clipboard changes, while the hot key edit repeats the frame handling for its
// own base. Values read from a form stream are settled in Loaded.
const bool gKwEditRegistered = [] {
    RegisterClasses({TKwCustomEdit::StaticClass(), TKwEdit::StaticClass(), TKwMaskEdit::StaticClass(),
                     TKwNumericEdit::StaticClass(), TKwMemo::StaticClass(), TKwRichEdit::StaticClass(),
                     TKwHotKeyEdit::StaticClass(), TKwExpandEdit::StaticClass()});
    return true;
}();
}  // namespace

namespace {

// While this holds, the numeric edit keeps its raw number and holds back change events.
bool IsLoading(const TComponent* c) { return c->ComponentState().Contains(csLoading); }


}  // namespace

// ===========================================================================
// TKwCustomEdit

KW_IMPLEMENT_CLASS(TKwCustomEdit)
void TKwCustomEdit::DescribeClass(TClassBuilder<TKwCustomEdit>& c) {
    // Made sizing itself to its font, as every edit is.
    c.Property("AutoSize", &TControl::AutoSize, &TCustomEdit::SetAutoSize).Default(true);
}

TKwCustomEdit::TKwCustomEdit(TComponent* AOwner)
    : TKwFramed<TCustomMaskEdit>(AOwner) {
    ControlStyle << csCaptureMouse;
    ControlStyle >> csSetCaption;
}

// Marks the component as going away while its edit and framing parts still exist, before the base
// destructors run.
TKwCustomEdit::~TKwCustomEdit() { Destroying(); }

void TKwCustomEdit::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
    // The base's alignment bits are cleared so that they cannot mix with ES_RIGHT; with neither
    // bit set the text stands at the left. Windows takes these styles at creation, which is why
    // SetAlignment recreates the window.
    Params.Style &= ~(ES_MULTILINE | ES_RIGHT | ES_CENTER);
    if (FAlignment == taRightJustify) Params.Style |= ES_RIGHT;
}

void TKwCustomEdit::Loaded() {
    TCustomMaskEdit::Loaded();
    FramingLoaded();
}

void TKwCustomEdit::SetReadOnly(bool Value) {
    if (Value == ReadOnly()) return;
    TCustomMaskEdit::SetReadOnly(Value);
    ReadOnlyChanged();
}

// A read-only edit offers no drop button. The colours are renewed afterwards, as they depend on
// the read-only state too.
void TKwCustomEdit::ReadOnlyChanged() {
    if (ReadOnlyValue())
        HideButton();
    else
        ShowButton();
    UpdateColors();
    RepaintButton();
}

// Focus and mouse are kept as two separate flags, so the mouse leaving a focused edit does not put
// out its focused look. ViaMouse tells which of the two Active applies to.
void TKwCustomEdit::UpdateFrame(bool ViaMouse, bool Active) {
    if (ViaMouse)
        FFraming.FrameHot = Active;
    else
        FFraming.FrameFocused = Active;
    if (FDropButtonVisible) {
        // A redraw is needed only where the look depends on these flags, and not while the button
        // is held down, when its look is already settled.
        if ((FFlatButtons || FFraming.FrameHotTrack || UseThemes()) && FButtonState != bsDown && HandleAllocated()) {
            TRect r = ClientRect();
            // Without a hot-tracked frame only a strip at the right edge is refreshed: with a
            // scroll bar width of 17 and a client width of 100 it starts at 81. RDW_FRAME asks for
            // the non-client painting as well.
            if (!FFraming.FrameHotTrack) r.Left = r.Right - (GetSystemMetrics(SM_CXVSCROLL) + 2);
            RECT rc{r.Left, r.Top, r.Right, r.Bottom};
            RedrawWindow(WindowHandle(), &rc, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOERASE);
        }
    } else if (FFraming.FrameHotTrack) {
        RepaintFrame();
    }
    UpdateColors();
}

TRect TKwCustomEdit::GetEditRect() { return ClientRect(); }

void TKwCustomEdit::InvalidKeyPressed() {
    if (FBeepOnInvalidKey) MessageBeep(0);
}

void TKwCustomEdit::RepaintButton() {
    // The button lies outside the client area, which ordinary invalidation does not cover, so the
    // non-client paint message is sent directly and handled before this returns.
    if (HandleAllocated()) SendMessage(WindowHandle(), WM_NCPAINT, 0, 0);
}

void TKwCustomEdit::SetAlignment(TLeftRight Value) {
    // Centring is turned into left alignment before the comparison, so asking for it on a
    // left-aligned edit does not recreate the window.
    if (Value == taCenter) Value = taLeftJustify;
    if (FAlignment == Value) return;
    FAlignment = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TKwCustomEdit::SetDropButtonVisible(bool Value) {
    if (FDropButtonVisible == Value) return;
    FDropButtonVisible = Value;
    // The button's space is taken out of the client area in WM_NCCALCSIZE; a new window makes that
    // calculation run again.
    if (HandleAllocated()) RecreateWnd();
}

void TKwCustomEdit::SetFlatButtons(bool Value) {
    if (FFlatButtons == Value) return;
    FFlatButtons = Value;
    RepaintButton();
}

void TKwCustomEdit::SetFlatButtonColor(TColor Value) {
    if (FFlatButtonColor == Value) return;
    FFlatButtonColor = Value;
    RepaintButton();
}

void TKwCustomEdit::SetButtonState(TButtonState Value) {
    if (!FDropButtonVisible || FButtonState == Value) return;
    FButtonState = Value;
    RepaintButton();
}

void TKwCustomEdit::ValidateError() {
    // The handler starts with an empty message. Text it fills in is thrown as the error; if it
    // leaves the message empty, the base's own error handling follows.
    if (OnValidateError) {
        AnsiString msg;
        OnValidateError(this, msg);
        if (!msg.IsEmpty()) throw EDBEditError(msg);
    }
    TCustomMaskEdit::ValidateError();
}

// Posted rather than sent, so the Tab is handled after the key message now in progress has
// finished.
void TKwCustomEdit::PostTab() {
    if (HandleAllocated()) PostMessage(WindowHandle(), WM_KEYDOWN, VK_TAB, 0);
}

void TKwCustomEdit::KeyPress(char& Key) {
    if (FTabOnEnter && Key == '\r') {
        Key = 0;
        PostTab();
        return;
    }
    TCustomMaskEdit::KeyPress(Key);
}

void TKwCustomEdit::KeyDown(Word& Key, TShiftState Shift) {
    // The base goes first and may change the key, so the test for Alt+Down sees what is left of
    // it. A zero key marks it as used.
    TCustomMaskEdit::KeyDown(Key, Shift);
    if (Key == VK_DOWN && Shift.Contains(ssAlt) && FDropButtonVisible) {
        DoDropDown();
        Key = 0;
    }
}

// Runs a complete drop cycle: the button goes down, DropDown does its work, CloseUp follows and
// the button comes up again. If either call throws, the button and the flag are restored before
// the exception goes on; CloseUp is not run when DropDown threw.
void TKwCustomEdit::DoDropDown() {
    if (!FDropButtonVisible) return;
    // Raised before the capture and the drop, because a loss of focus during DropDown reaches
    // MouseCancel, which would otherwise show the button as released.
    FDropDownActive = true;
    try {
        SetMouseCapture(true);
        SetButtonState(bsDown);
        DropDown();
        CloseUp();
    } catch (...) {
        SetButtonState(bsUp);
        FDropDownActive = false;
        throw;
    }
    SetButtonState(bsUp);
    FDropDownActive = false;
    // Opened from the keyboard, no button release will give the mouse back.
    if (MouseCapture() && GetKeyState(VK_LBUTTON) >= 0) SetMouseCapture(false);
}

void TKwCustomEdit::MouseCancel() {
    // During a drop cycle DoDropDown owns the button's look, so only the capture is given back
    // here.
    if (!FDropDownActive) SetButtonState(bsUp);
    if (MouseCapture()) SetMouseCapture(false);
}

// Draws one of three looks: the system's own button, a flat button at rest, or a flat button on an
// edit that is focused or under the mouse.
void TKwCustomEdit::DrawButton(TRect& R) {
    TCanvas* c = FrameCanvas();
    if (!FFlatButtons) {
        c->Brush()->SetColor(clBtnFace);
        UINT state = DFCS_SCROLLCOMBOBOX;
        if (FButtonState == bsDown) state |= DFCS_PUSHED | DFCS_FLAT;
        if (!Enabled()) state |= DFCS_INACTIVE;
        RECT rc{R.Left, R.Top, R.Right, R.Bottom};
        DrawFrameControl(c->Handle(), &rc, DFC_SCROLL, state);
        return;
    }
    if (!FFraming.FrameFocused && !FFraming.FrameHot) {
        // At rest the button takes the edit's background colour for its present state, so only the
        // arrow shows.
        c->Brush()->SetColor(FFraming.StateColor(Enabled(), FFraming.FrameFocused, ReadOnlyValue()));
        c->FillRect(R);
        DrawDropDownArrow(c, R, uiWindows95, false, Enabled());
        return;
    }
    const bool down = FButtonState == bsDown;
    TRect inner;
    // With the standard face colour a one-pixel bevel is drawn, whose light and dark sides change
    // places when pressed. Another colour gets a border derived from it, so that the edges suit
    // the face.
    if (FFlatButtonColor == clBtnFace)
        inner = down ? DrawBevel(c, R, clBtnShadow, clBtnHighlight, 1, AllSides)
                     : DrawBevel(c, R, clBtnHighlight, clBtnShadow, 1, AllSides);
    else
        inner = DrawColorBorder(c, R, FFlatButtonColor, down ? fsStatus : fsPopup);
    c->Brush()->SetColor(FFlatButtonColor);
    c->FillRect(inner);
    DrawDropDownArrow(c, inner, uiWindows95, down, Enabled());
}

void TKwCustomEdit::WMNCCalcSize(TMessage& Message) {
    if (FDropButtonVisible && Message.LParam) {
        // LParam points to a rectangle or to a structure that begins with one, so the same cast
        // serves both forms of the message. The right edge moves in before the base subtracts its
        // border: a scroll bar width of 17 takes 17 pixels, or 16 with themes.
        RECT* r = reinterpret_cast<RECT*>(Message.LParam);
        r->right -= GetSystemMetrics(SM_CXVSCROLL) - (UseThemes() ? 1 : 0);
    }
    TCustomMaskEdit::Dispatch(Message);
}

void TKwCustomEdit::WMNCPaint(TMessage& Message) {
    // The base paints its border first; the custom frame and then the button go over it.
    TCustomMaskEdit::Dispatch(Message);
    if (!HandleAllocated()) return;
    HWND wnd = WindowHandle();
    HDC dc = GetWindowDC(wnd);
    TCanvas* canvas = FrameCanvas();
    // The frame canvas only borrows the window's device context. It must let go of the handle
    // before ReleaseDC, on the normal path and when painting throws.
    canvas->SetHandle(dc);
    try {
        if (FFraming.FrameVisible && !UseThemes()) {
            FFraming.PaintFrame(canvas, Width(), Height(), Color(),
                                FFraming.FrameFocused || FFraming.FrameHot);
            Message.Result = 0;
        }
        if (FDropButtonVisible) {
            TRect r(0, 0, Width(), Height());
            // The button sits inside the border, 2 pixels wide or 1 with themes. In an unthemed
            // edit of 100 by 21 with a scroll bar width of 17 it covers 81 to 98 across and 2 to
            // 19 down.
            if (BorderStyle() == bsSingle) {
                const int d = UseThemes() ? 1 : 2;
                r = TRect(r.Left + d, r.Top + d, r.Right - d, r.Bottom - d);
            }
            TRect button = r;
            button.Left = button.Right - GetSystemMetrics(SM_CXVSCROLL);
            DrawButton(button);
            Message.Result = 0;
        }
    } catch (...) {
        canvas->SetHandle(HDC(nullptr));
        ReleaseDC(wnd, dc);
        throw;
    }
    canvas->SetHandle(HDC(nullptr));
    ReleaseDC(wnd, dc);
}

// A case that returns has dealt with the base class itself; a case that breaks falls through to
// the base call at the end. That choice fixes whether the frame changes before or after the base
// reacts.
void TKwCustomEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENTER:
        UpdateFrame(false, true);
        break;
    case CM_EXIT:
        // Exit handlers run inside this call and could free the control, so ControlAlive is asked
        // before a member is touched again.
        TCustomMaskEdit::Dispatch(Message);
        // A text the mask refused keeps the focus here: the frame stays focused.
        if (ControlAlive(this) && !Focused()) UpdateFrame(false, false);
        return;
    case CM_MOUSEENTER:
        TCustomMaskEdit::Dispatch(Message);
        UpdateFrame(true, true);
        return;
    case CM_MOUSELEAVE:
        TCustomMaskEdit::Dispatch(Message);
        UpdateFrame(true, false);
        return;
    case CM_COLORCHANGED:
        TCustomMaskEdit::Dispatch(Message);
        // The new colour has to be recorded before the frame is painted from it.
        TrackColorChange();
        if (FFraming.FrameVisible && !UseThemes()) RepaintFrame();
        return;
    case CM_PARENTCOLORCHANGED:
    case WM_SIZE:
        TCustomMaskEdit::Dispatch(Message);
        if (FFraming.FrameVisible && !UseThemes()) RepaintFrame();
        return;
    case CM_ENABLEDCHANGED:
        TCustomMaskEdit::Dispatch(Message);
        UpdateColors();
        RepaintButton();
        return;
    case WM_NCCALCSIZE: WMNCCalcSize(Message); return;
    case WM_NCPAINT: WMNCPaint(Message); return;
    case WM_NCHITTEST:
        TCustomMaskEdit::Dispatch(Message);
        // Cleared at every hit test and set again only over the button. The cursor and mouse
        // button cases below rely on it, since Windows sends the hit test ahead of them.
        FCursorOnButton = false;
        // The button is the non-client place that is no border: the text
        // beside it and the border around it stay what they are.
        if (FDropButtonVisible && Message.Result == HTNOWHERE) {
            FCursorOnButton = true;
            // Calling the button client area makes its clicks arrive as ordinary mouse messages
            // instead of non-client ones.
            Message.Result = HTCLIENT;
        }
        return;
    case WM_SETCURSOR:
        // Over the drop button the pointer is the one for no particular place, not the text cursor.
        if (FCursorOnButton && FDropButtonVisible)
            Message.LParam = MAKELPARAM(static_cast<int>(HTNOWHERE), static_cast<int>(HIWORD(Message.LParam)));
        break;
    case WM_RBUTTONDOWN:
        // A right click on the drop button ends here, so the edit does not treat it as a click in
        // its text.
        if (FCursorOnButton && FDropButtonVisible) {
            Message.Result = 0;
            return;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (FCursorOnButton && FDropButtonVisible) {
            // The focus is taken before the drop, so that another control's exit handling is over
            // before DropDown starts.
            if (!Focused() && CanFocus()) SetFocus();
            DoDropDown();
            Message.Result = 0;
            return;
        }
        TCustomMaskEdit::Dispatch(Message);
        // If the click did not bring the focus here, no capture or pressed button may remain.
        if (ControlAlive(this) && !Focused()) MouseCancel();
        return;
    case WM_LBUTTONUP:
        MouseCancel();
        break;
    case WM_KILLFOCUS:
        TCustomMaskEdit::Dispatch(Message);
        MouseCancel();
        return;
    default: break;
    }
    TCustomMaskEdit::Dispatch(Message);
}

// ===========================================================================
// TKwEdit, TKwMaskEdit

KW_IMPLEMENT_CLASS(TKwEdit)
void TKwEdit::DescribeClass(TClassBuilder<TKwEdit>& c) {
    DescribeEditProps(c);
    c.Property("Alignment", &TKwCustomEdit::Alignment, &TKwCustomEdit::SetAlignment).Default(taLeftJustify);
    c.Property("ParentCtl3D", &TKwCustomEdit::ParentCtl3D).Default(true);
    c.Property("Text", [](TKwEdit& e) { return e.GetText(); }, [](TKwEdit& e, const AnsiString& v) { e.SetText(v); });
}

KW_IMPLEMENT_CLASS(TKwMaskEdit)
void TKwMaskEdit::DescribeClass(TClassBuilder<TKwMaskEdit>& c) {
    DescribeEditProps(c);
    c.Property("Alignment", &TKwCustomEdit::Alignment, &TKwCustomEdit::SetAlignment).Default(taLeftJustify);
    c.Property("ParentCtl3D", &TKwCustomEdit::ParentCtl3D).Default(true);
    c.Property("EditMask", &TCustomMaskEdit::EditMask, &TCustomMaskEdit::SetEditMask);
    c.Property("Text", [](TKwMaskEdit& e) { return e.Text(); },
               [](TKwMaskEdit& e, const AnsiString& v) { e.SetText(v); });
    c.Property("OnValidateError", &TKwCustomEdit::OnValidateError);
}

// ===========================================================================
// TKwNumericEdit

long double EvaluateNumericText(const AnsiString& Text) {
    // Turns displayed text back into a number by keeping only digits, the decimal separator and
    // exponents. With a point as separator "(1,234.50)" gives -1234.5. Text that is empty, holds
    // nothing usable or cannot be parsed gives 0.
    const int n = Text.Length();
    if (n == 0) return 0;
    const char dec = DecimalSeparator;
    // The sign: a "-" that is not an exponent's, or parentheses. Both letter
    // cases mark an exponent, so "1e-5" stays positive.
    int minus = 0, exp = 0;
    bool paren = false;
    for (int i = 1; i <= n; ++i) {
        const char ch = Text[i];
        if (ch == '-' && !minus) minus = i;
        if ((ch == 'E' || ch == 'e') && !exp) exp = i;
        if (ch == '(') paren = true;
    }
    bool negative = paren;
    for (int i = 1; i <= n && !negative; ++i) {
        if (Text[i] != '-') continue;
        // A minus counts when it does not follow an exponent letter and stands before the first
        // one. So "-5" and "5-" are negative, "1e-5" is positive and "-1e-5" is negative.
        const bool exponentSign = i > 1 && (Text[i - 1] == 'E' || Text[i - 1] == 'e');
        if (!exponentSign && (!exp || i < exp)) negative = true;
    }
    std::string kept;
    kept.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const char ch = Text[i];
        if ((ch >= '0' && ch <= '9') || ch == 'E' || ch == 'e' || ch == dec)
            kept += ch;
        else if (ch == '-' && i > 1 && (Text[i - 1] == 'E' || Text[i - 1] == 'e'))
            kept += ch;
        // everything else (signs, parentheses, grouping, blanks, words) is the format's
    }
    if (kept.empty()) return 0;
    // The sign is put in front wherever it stood, so "5-" is parsed as "-5".
    if (negative) kept.insert(kept.begin(), '-');
    long double v = 0;
    if (!TryStrToFloat(AnsiString(kept.data(), static_cast<int>(kept.size())), v)) return 0;
    // The number must be finite as a double as well as in the wider type: 1e400 counts as 0.
    if (!std::isfinite(static_cast<double>(v)) || !std::isfinite(v)) return 0;
    (void)minus;
    return v;
}

KW_IMPLEMENT_CLASS(TKwNumericEdit)
void TKwNumericEdit::DescribeClass(TClassBuilder<TKwNumericEdit>& c) {
    using T = TKwNumericEdit;
    c.Property("Alignment", &TKwCustomEdit::Alignment, &TKwCustomEdit::SetAlignment).Default(taRightJustify);
    c.Property("AllowBlank", &T::AllowBlank, &T::SetAllowBlank).Default(false);
    c.Property("BeepOnInvalidKey", &TKwCustomEdit::BeepOnInvalidKey, &TKwCustomEdit::SetBeepOnInvalidKey)
        .Default(true);
    c.Property("BlankValue", &T::BlankValue, &T::SetBlankValue).Default(0.0L);
    c.Property("CheckRange", &T::CheckRange, &T::SetCheckRange).Default(false);
    c.Property("IntegersOnly", &T::IntegersOnly, &T::SetIntegersOnly).Default(true);
    c.Property("Max", &T::Max, &T::SetMax).Default(0.0L);
    c.Property("Min", &T::Min, &T::SetMin).Default(0.0L);
    c.Property("Value", &T::GetValue, &T::SetValue).Default(0.0L);
    c.Property("DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat);
    // The text is not stored, because the number itself travels in the stream as Value.
    c.Property("Text", [](T& e) { return e.Text(); }, [](T& e, const AnsiString& v) { e.SetText(v); })
        .Stored(false);
    c.Property("OnRangeError", &T::OnRangeError);
}

TKwNumericEdit::TKwNumericEdit(TComponent* AOwner) : TKwEdit(AOwner) {
    FHeight = 21;
    FWidth = 65;
    ControlStyle >> csSetCaption;
    TKwCustomEdit::SetAlignment(taRightJustify);
    SetValue(0);
    // An empty text already evaluates to 0, so SetValue(0) sees no difference and writes nothing;
    // this line is what shows the formatted zero.
    SetText(FormatText(0));
}

long double TKwNumericEdit::Clamp(long double V) const {
    // Without a range in force the value passes unchanged. With limits of 0 and 100, 250 becomes
    // 100 and -3 becomes 0.
    if (!RangeApplies()) return V;
    if (V < FMin) return FMin;
    if (V > FMax) return FMax;
    return V;
}

AnsiString TKwNumericEdit::FormatText(long double Value) { return FormatFloat(FDisplayFormat, Value); }

long double TKwNumericEdit::EvaluateText() { return EvaluateNumericText(Text()); }

// Clamped on read: whatever the text holds while the operator types, the
// program (a default button's Enter included) reads a number in the range.
long double TKwNumericEdit::GetValue() {
    long double v;
    try {
        if (!Text().IsEmpty()) {
            v = EvaluateText();
        } else if (FAllowBlank) {
            v = FBlankValue;
            // The blank value is returned as it stands, outside the range if need be, so a program
            // can tell a blank edit from a number. Only a blank value that is not finite is
            // replaced, by 0 brought into the range.
            return std::isfinite(v) ? v : Clamp(0);
        } else {
            // Where blanks are not allowed, reading an empty edit also changes it: the minimum is
            // written into the text and then read back.
            SetText(FormatText(FMin));
            v = EvaluateText();
        }
    } catch (const Exception&) {
        v = FMin;
    }
    if (!std::isfinite(v)) v = FMin;
    return Clamp(v);
}

void TKwNumericEdit::SetValue(long double Value) {
    // A form reads the value before its format: the number is kept whole
    // until Loaded shows it in the stored format.
    if (IsLoading(this)) {
        SetText(FloatToStrF(Value, ffGeneral, 18, 0));
        return;
    }
    // Compared as numbers, not as text: setting 1000 while the edit shows "1,000.00" leaves the
    // text untouched.
    if (Value != EvaluateText()) SetText(FormatText(Value));
}

// Rounded in the current rounding mode, by default to the nearest integer with halves going to the
// even one: 2.5 gives 2 and 3.5 gives 4.
int TKwNumericEdit::GetIntValue() { return static_cast<int>(std::nearbyint(GetValue())); }

void TKwNumericEdit::SetIntegersOnly(bool Value) {
    if (FIntegersOnly == Value) return;
    FIntegersOnly = Value;
    // Turning the option on rounds the number already held; turning it off leaves it alone.
    if (Value) SetValue(std::nearbyint(GetValue()));
}

void TKwNumericEdit::SetMin(long double Value) {
    if (FMin == Value) return;
    FMin = Value;
    // Min never ends above Max: with Max at 10, setting Min to 20 raises Max to 20. The text stays
    // as it is, and GetValue applies the new limits when it is read.
    if (FMin > FMax) FMax = FMin;
    Invalidate();
}

void TKwNumericEdit::SetMax(long double Value) {
    if (FMax == Value) return;
    FMax = Value;
    // The same rule from the other side: a Max below Min pulls Min down with it.
    if (FMax < FMin) FMin = FMax;
    Invalidate();
}

void TKwNumericEdit::SetDisplayFormat(const AnsiString& Value) {
    if (FDisplayFormat == Value) return;
    FDisplayFormat = Value;
    SetValue(GetValue());
    // SetValue skips a number that has not changed, so the new format would not show without this
    // direct rewrite. During loading the rewrite waits for Loaded.
    if (!IsLoading(this)) SetText(FormatText(GetValue()));
}

void TKwNumericEdit::Change() {
    // Neither streaming nor the reformatting in Loaded is an edit by the user, so the base's
    // change handling is not run for them.
    if (IsLoading(this) || FReformatting) return;
    TKwEdit::Change();
}

void TKwNumericEdit::Loaded() {
    FReformatting = true;
    try {
        TKwEdit::Loaded();
        // The text still holds the number in the 18-digit form written during loading; it is
        // parsed once and shown in the display format, which is known by now.
        FLastValue = EvaluateText();
        SetText(FormatText(FLastValue));
    } catch (...) {
        FReformatting = false;
        throw;
    }
    FReformatting = false;
}

void TKwNumericEdit::RangeError(long double EnteredValue, long double AdjustedValue, bool& AutoCorrect) {
    if (OnRangeError) OnRangeError(this, EnteredValue, AdjustedValue, AutoCorrect);
}

// Checks an entered number and lets the range handler decide. With limits of 0 and 100, an entry
// of 250 offers 100 as the correction: accepted, 100 is returned; declined, 250 is returned and
// KeepFocus is set. KeepFocus is not reset here, so the caller must start it as false.
long double TKwNumericEdit::CheckValue(long double NewValue, bool& KeepFocus) {
    long double result = NewValue;
    if (RangeApplies()) {
        if (NewValue < FMin || NewValue > FMax) {
            const long double bound = NewValue < FMin ? FMin : FMax;
            bool autoCorrect = true;
            RangeError(NewValue, bound, autoCorrect);
            if (autoCorrect)
                result = bound;
            else
                KeepFocus = true;
        }
    }
    FLastValue = result;
    return result;
}

bool TKwNumericEdit::IsValidChar(char Key) {
    const char dec = DecimalSeparator;
    // Control characters such as Backspace pass this first test. Enter does not, so without
    // TabOnEnter it is refused as an invalid key.
    const bool control = static_cast<unsigned char>(Key) < 32 && Key != '\r';
    const bool basic = Key == '(' || Key == ')' || Key == '+' || Key == '-' || (Key >= '0' && Key <= '9');
    const bool floatOnly = !FIntegersOnly && (Key == 'E' || Key == 'e' || Key == dec);
    if (!control && !basic && !floatOnly) return false;
    const AnsiString text = Text();
    // Without a window there is no selection to ask for; the caret then counts as standing at the
    // start.
    const int selStart = HandleAllocated() ? SelStart() : 0;
    const int selLength = HandleAllocated() ? SelLength() : 0;
    const AnsiString sel = selLength > 0 ? text.SubString(selStart + 1, selLength) : AnsiString();
    // One separator is allowed. A second is accepted only when the selection it replaces contains
    // the first, as when ".5" is selected in "1.5".
    if (!FIntegersOnly && Key == dec) return text.Pos(AnsiString(&dec, 1)) == 0 || (selLength > 0 && sel.Pos(AnsiString(&dec, 1)) > 0);
    if (!FIntegersOnly) return true;
    const bool hasSign = text.Pos("+") > 0 || text.Pos("-") > 0;
    if (Key == '+' || Key == '-') {
        // In an integer a sign may be typed at the very start if there is none yet, over a fully
        // selected text, or over a selection from the start that includes the old sign.
        if (selStart == 0 && !hasSign) return true;
        if (selLength > 0 && selLength >= text.Length()) return true;
        return selStart == 0 && selLength > 0 && (sel.Pos("+") > 0 || sel.Pos("-") > 0);
    }
    // With the caret in front of a sign nothing may be inserted: a 5 typed there would turn "-12"
    // into "5-12".
    if (selStart == 0 && selLength == 0 && text.Length() > 0 && (text[1] == '+' || text[1] == '-')) return false;
    return true;
}

void TKwNumericEdit::KeyPress(char& Key) {
    // The base runs first, so a key it has used up, such as Enter turned into Tab, arrives here as
    // 0 and is not reported as invalid.
    TKwEdit::KeyPress(Key);
    if (Key != 0 && !IsValidChar(Key)) {
        Key = 0;
        InvalidKeyPressed();
    }
}

void TKwNumericEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENTER:
        FLastValue = EvaluateText();
        // Entering rewrites the text in the display format, so an empty text becomes a formatted
        // zero. An edit that may be blank is left as it is.
        if (!FAllowBlank) SetText(FormatText(FLastValue));
        break;
    case CM_EXIT: {
        // A permitted blank leaves without a range check and without being turned into a number.
        if (FAllowBlank && Text().IsEmpty()) break;
        bool keepFocus = false;
        long double v;
        try {
            v = CheckValue(EvaluateText(), keepFocus);
            if (keepFocus) {
                // Returning here keeps CM_EXIT from the base class, so its exit handling does not
                // run and the frame stays focused while the user corrects the entry.
                SetFocus();
                return;
            }
        } catch (const Exception&) {
            v = FMin;
            SetValue(v);
        }
        SetText(FormatText(v));
        break;
    }
    case WM_PASTE:
    case WM_CUT:
        // A read-only edit drops both messages before the base sees them.
        if (ReadOnly()) return;
        break;
    default: break;
    }
    TKwEdit::Dispatch(Message);
}

// ===========================================================================
// TKwFramedMemo, TKwMemo

template <class Base>
TKwFramedMemo<Base>::TKwFramedMemo(TComponent* AOwner) : TKwFramed<Base>(AOwner) {
    this->ControlStyle >> csSetCaption;
}

template <class Base>
void TKwFramedMemo<Base>::Loaded() {
    Base::Loaded();
    this->FramingLoaded();
}

template <class Base>
void TKwFramedMemo<Base>::SetReadOnly(bool Value) {
    if (Value == this->ReadOnly()) return;
    // Colours follow the read-only state, so they are renewed once the base has taken it over.
    Base::SetReadOnly(Value);
    this->UpdateColors();
}

template <class Base>
int TKwFramedMemo<Base>::GetLine() {
    if (!this->HandleAllocated()) return 1;
    HWND wnd = this->WindowHandle();
    // With a selection, SelStart gives its beginning and not the end where the caret stands, so
    // the line is found from the caret's position on the screen.
    if (this->SelLength() != 0) {
        POINT caret{0, 0};
        GetCaretPos(&caret);
        int index = 0, line = 0;
        if (!EditCharFromPos(wnd, caret, &index, &line)) return 1;
        return line + 1;
    }
    // The edit control counts lines from 0, the program from 1. Without a selection SelStart is
    // the caret itself.
    return static_cast<int>(SendMessage(wnd, EM_LINEFROMCHAR, static_cast<WPARAM>(this->SelStart()), 0)) + 1;
}

template <class Base>
int TKwFramedMemo<Base>::GetColumn() {
    if (!this->HandleAllocated()) return 1;
    HWND wnd = this->WindowHandle();
    int index = this->SelStart(), line = 0;
    if (this->SelLength() != 0) {
        POINT caret{0, 0};
        GetCaretPos(&caret);
        if (!EditCharFromPos(wnd, caret, &index, &line)) return 1;
    } else {
        line = static_cast<int>(SendMessage(wnd, EM_LINEFROMCHAR, static_cast<WPARAM>(index), 0));
    }
    // The column is the distance from the line's first character, counted from 1: a caret at index
    // 12 in a line starting at index 10 is in column 3.
    return index - static_cast<int>(SendMessage(wnd, EM_LINEINDEX, static_cast<WPARAM>(line), 0)) + 1;
}

template <class Base>
void TKwFramedMemo<Base>::SetLine(int Line) {
    HWND wnd = this->Handle();
    const LRESULT index = SendMessage(wnd, EM_LINEINDEX, static_cast<WPARAM>(Line - 1), 0);
    if (Line < 1 || index < 0) return;
    SendMessage(wnd, EM_SETSEL, static_cast<WPARAM>(index), index);
    if (GetLine() != Line) return;
    const int first = static_cast<int>(SendMessage(wnd, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessage(wnd, EM_LINESCROLL, 0, Line - first - 1);
    LineColChange();
}

template <class Base>
void TKwFramedMemo<Base>::SetColumn(int Column) {
    HWND wnd = this->Handle();
    const LRESULT start = SendMessage(wnd, EM_LINEINDEX, static_cast<WPARAM>(GetLine() - 1), 0);
    const LRESULT length = SendMessage(wnd, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    // One column past the last character is allowed, which is the place after the text: a line of
    // 10 characters takes columns 1 to 11. Anything else leaves the caret alone.
    if (Column < 1 || Column > length + 1) return;
    SendMessage(wnd, EM_SETSEL, static_cast<WPARAM>(start + Column - 1), start + Column - 1);
    LineColChange();
}

template <class Base>
void TKwFramedMemo<Base>::JumpTo(int Line, int Column) {
    SetLine(Line);
    // The column is set only if the line was reached; otherwise the caret would move within some
    // other line.
    if (GetLine() == Line) SetColumn(Column);
}

template <class Base>
void TKwFramedMemo<Base>::LineColChange() {
    if (OnLineColChange) OnLineColChange(this, GetLine(), GetColumn());
    // Moving the caret can also change the selection, so the clipboard state is reported along
    // with it.
    ClipboardChange();
}

template <class Base>
void TKwFramedMemo<Base>::ClipboardChange() {
    // The handler learns whether something is selected and whether the clipboard holds text,
    // enough to switch Cut, Copy and Paste commands.
    if (OnClipboardChange)
        OnClipboardChange(this, this->HandleAllocated() && this->SelLength() != 0, Clipboard()->HasFormat(CF_TEXT));
}

template <class Base>
void TKwFramedMemo<Base>::CreateWnd() {
    Base::CreateWnd();
    // A new window starts with a caret of its own, so listeners get the position without waiting
    // for a key or click.
    LineColChange();
    ClipboardChange();
}

template <class Base>
void TKwFramedMemo<Base>::Change() {
    Base::Change();
    LineColChange();
}

template <class Base>
void TKwFramedMemo<Base>::Click() {
    Base::Click();
    LineColChange();
}

template <class Base>
void TKwFramedMemo<Base>::KeyDown(Word& Key, TShiftState Shift) {
    Base::KeyDown(Key, Shift);
    LineColChange();
}

template <class Base>
void TKwFramedMemo<Base>::KeyUp(Word& Key, TShiftState Shift) {
    Base::KeyUp(Key, Shift);
    // Reported again on release, when the caret has made the move the key asked for.
    LineColChange();
}

template <class Base>
void TKwFramedMemo<Base>::KeyPress(char& Key) {
    if (FTabOnEnter && Key == '\r') {
        // The Enter is used up here, so no line break is inserted before the focus moves on.
        Key = 0;
        if (this->HandleAllocated()) PostMessage(this->WindowHandle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    Base::KeyPress(Key);
}

template <class Base>
void TKwFramedMemo<Base>::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    Base::MouseUp(Button, Shift, X, Y);
    ClipboardChange();
}

template <class Base>
bool TKwFramedMemo<Base>::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    // A program with its own wheel handler gets the base behaviour; the scrolling below is for
    // controls without one.
    if (this->OnMouseWheel) return Base::DoMouseWheel(Shift, WheelDelta, MousePos);
    int n = WheelDelta / WHEEL_DELTA;
    // 3 lines remain in force if the system setting cannot be read. One notch of the wheel then
    // becomes three single-line steps.
    UINT lines = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const bool pages = lines == 65535;
    if (!pages) n *= static_cast<int>(lines);
    const WPARAM command = pages ? (n > 0 ? SB_PAGEUP : SB_PAGEDOWN) : (n > 0 ? SB_LINEUP : SB_LINEDOWN);
    // The high word of the answer is 0 when the text did not scroll, so the loop stops early at
    // the top or bottom.
    if (this->HandleAllocated())
        for (int i = 0; i < std::abs(n); ++i)
            if (HIWORD(SendMessage(this->WindowHandle(), EM_SCROLL, command, 0)) == 0) break;
    return true;
}

template <class Base>
void TKwFramedMemo<Base>::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENTER:
        this->UpdateFrame(false, true);
        break;
    case CM_EXIT:
        Base::Dispatch(Message);
        this->UpdateFrame(false, false);
        return;
    case CM_MOUSEENTER:
        Base::Dispatch(Message);
        this->UpdateFrame(true, true);
        return;
    case CM_MOUSELEAVE:
        Base::Dispatch(Message);
        this->UpdateFrame(true, false);
        return;
    case CM_COLORCHANGED:
        Base::Dispatch(Message);
        this->TrackColorChange();
        if (this->FrameVisible() && !this->UseThemes()) this->RepaintFrame();
        return;
    case CM_PARENTCOLORCHANGED:
    case WM_SIZE:
        Base::Dispatch(Message);
        if (this->FrameVisible() && !this->UseThemes()) this->RepaintFrame();
        return;
    case CM_ENABLEDCHANGED:
        Base::Dispatch(Message);
        this->UpdateColors();
        return;
    case WM_NCPAINT:
        Base::Dispatch(Message);
        // The base has already painted its border; the result is changed only when the custom
        // frame was really drawn over it.
        if (this->PaintFramingFrame()) Message.Result = 0;
        return;
    default: break;
    }
    Base::Dispatch(Message);
}

// The template's bodies are in this source file, so a further base class needs its own
// instantiation here to link.
template class TKwFramedMemo<TMemo>;
template class TKwFramedMemo<TRichEdit>;

KW_IMPLEMENT_CLASS(TKwMemo)
void TKwMemo::DescribeClass(TClassBuilder<TKwMemo>& c) {
    using T = TKwMemo;
    DescribeFraming(c);
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    // Not stored, since the memo's text is already published through Lines.
    c.Property("Caption", &TControl::Caption, &TControl::SetCaption).Stored(false);
    c.Property("Alignment", &TCustomEdit::Alignment, &TCustomEdit::SetAlignment).Default(taLeftJustify);
    c.Property("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(bsSingle);
    c.Property("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
    c.Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
    c.Property("ReadOnly", &TCustomEdit::ReadOnly, &T::SetReadOnly).Default(false);
    c.Property("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
    c.Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone);
    c.Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
    c.Property("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false);
    c.Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
    c.Property("TabOnEnter", &T::TabOnEnter, &T::SetTabOnEnter).Default(false);
    c.Property("OnChange", &TCustomEdit::OnChange);
    c.Property("OnLineColChange", &T::OnLineColChange);
    c.Property("OnClipboardChange", &T::OnClipboardChange);
}

// ===========================================================================
// TKwRichEdit

KW_IMPLEMENT_CLASS(TKwRichEdit)
void TKwRichEdit::DescribeClass(TClassBuilder<TKwRichEdit>& c) {
    using T = TKwRichEdit;
    DescribeFraming(c);
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    c.Property("Caption", &TControl::Caption, &TControl::SetCaption).Stored(false);
    c.Property("ReadOnly", &TCustomEdit::ReadOnly, &T::SetReadOnly).Default(false);
    c.Property("TabOnEnter", &T::TabOnEnter, &T::SetTabOnEnter).Default(false);
    c.Property("OnLineColChange", &T::OnLineColChange);
    c.Property("OnClipboardChange", &T::OnClipboardChange);
}

AnsiString TKwRichEdit::GetRtfData() {
    // Straight from the window into one string: read back through a string
    // list the text could gain a line break at its end.
    std::string data;
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&data);
    // Called by the control once per block of text. It takes the whole block and reports so
    // through pcb; returning 0 asks for the next one.
    es.pfnCallback = [](DWORD_PTR cookie, BYTE* buf, LONG cb, LONG* pcb) -> DWORD {
        reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buf), static_cast<size_t>(cb));
        *pcb = cb;
        return 0;
    };
    // The callback writes into a local string through the cookie, which is sound because
    // SendMessage returns only after the streaming has ended.
    SendMessage(Handle(), EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es));
    return AnsiString(data.data(), static_cast<int>(data.size()));
}

void TKwRichEdit::SelectionChange() {
    TRichEdit::SelectionChange();
    // A rich edit announces selection changes itself, so the clipboard state also follows
    // selections made without a key or mouse release.
    ClipboardChange();
}

void TKwRichEdit::Dispatch(TMessage& Message) {
    if (Message.Msg != CM_ENABLEDCHANGED) {
        TKwFramedMemo<TRichEdit>::Dispatch(Message);
        return;
    }
    // In place of the platform's handling: a disabled rich edit only gets the
    // disabled style, so its text keeps its own colours.
    if (!Enabled() && Parent())
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    // The disabled style is set straight on the window instead of through EnableWindow, which
    // would notify the control and let it grey its text. Enabling goes the normal way. The focus
    // was given up above, as a disabled window should not hold it.
    if (HandleAllocated() && !IsDesigning()) {
        HWND wnd = WindowHandle();
        if (Enabled())
            EnableWindow(wnd, TRUE);
        else
            SetWindowLong(wnd, GWL_STYLE, GetWindowLong(wnd, GWL_STYLE) | WS_DISABLED);
    }
    UpdateColors();
    Invalidate();
}

// ===========================================================================
// TKwHotKeyEdit

KW_IMPLEMENT_CLASS(TKwHotKeyEdit)
void TKwHotKeyEdit::DescribeClass(TClassBuilder<TKwHotKeyEdit>& c) { DescribeFraming<TKwHotKeyEdit, false>(c); }

TKwHotKeyEdit::TKwHotKeyEdit(TComponent* AOwner) : TKwFramed<THotKey>(AOwner) {
    FHeight = 21;
    FColor = clWindow;
    // Cleared so that the window colour just set is not replaced by the parent's.
    FParentColor = false;
}

void TKwHotKeyEdit::Loaded() {
    THotKey::Loaded();
    FramingLoaded();
}

// Follows the memo's routing for this base: entering lights the frame before the base reacts,
// while the other changes let the base finish first and then bring frame and colours up to date.
void TKwHotKeyEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENTER:
        UpdateFrame(false, true);
        break;
    case CM_EXIT:
        THotKey::Dispatch(Message);
        UpdateFrame(false, false);
        return;
    case CM_MOUSEENTER:
        THotKey::Dispatch(Message);
        UpdateFrame(true, true);
        return;
    case CM_MOUSELEAVE:
        THotKey::Dispatch(Message);
        UpdateFrame(true, false);
        return;
    case CM_COLORCHANGED:
        THotKey::Dispatch(Message);
        TrackColorChange();
        if (FFraming.FrameVisible && !UseThemes()) RepaintFrame();
        return;
    case CM_PARENTCOLORCHANGED:
    case WM_SIZE:
        THotKey::Dispatch(Message);
        if (FFraming.FrameVisible && !UseThemes()) RepaintFrame();
        return;
    case CM_ENABLEDCHANGED:
        THotKey::Dispatch(Message);
        UpdateColors();
        return;
    case WM_NCPAINT:
        THotKey::Dispatch(Message);
        if (PaintFramingFrame()) Message.Result = 0;
        return;
    default: break;
    }
    THotKey::Dispatch(Message);
}

// ===========================================================================
// TKwExpandEdit

KW_IMPLEMENT_CLASS(TKwExpandEdit)
void TKwExpandEdit::DescribeClass(TClassBuilder<TKwExpandEdit>& c) {
    using T = TKwExpandEdit;
    c.Property("ExpandOn", &T::ExpandOn, &T::SetExpandOn).Default(etNone);
    c.Property("ExpandedWidth", &T::ExpandedWidth, &T::SetExpandedWidth).NoDefault();
}

TKwExpandEdit::TKwExpandEdit(TComponent* AOwner) : TKwEdit(AOwner) { FSavedWidth = Width(); }

void TKwExpandEdit::SetExpandOn(TExpandOnType Value) {
    if (FExpandOn == Value) return;
    FExpandOn = Value;
    Invalidate();
}

void TKwExpandEdit::SetExpandedWidth(int Value) {
    if (FExpandedWidth == Value) return;
    // Only stored here; an edit already widened keeps its width until it is next expanded.
    FExpandedWidth = Value;
    Invalidate();
}

// Callers must make sure the edit is not expanded yet, or the wide width would be saved as the one
// to return to. Bringing it to the front lets it cover its neighbours to the right.
void TKwExpandEdit::Expand() {
    BringToFront();
    FSavedWidth = Width();
    SetWidth(FExpandedWidth);   // the left edge stays, the edit grows to the right
    FExpanded = true;
}

void TKwExpandEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS:
        // A width of 0 or less means none was set, and the edit then stays as it is.
        if (FExpandOn == etFocus && !FExpanded && FExpandedWidth > 0) {
            Expand();
            if (AutoSelect()) SelectAll();
        }
        break;
    case WM_RBUTTONUP:
        if (FExpandOn == etMouseButton2Click && FExpandedWidth > 0) {
            // The second right click is the way back: it restores the width saved by Expand and
            // leaves the focus where it is.
            if (FExpanded) {
                SetWidth(FSavedWidth);
                FExpanded = false;
            } else {
                Expand();
                if (CanFocus()) SetFocus();
                if (AutoSelect()) SelectAll();
            }
            return;   // no context menu for this click
        }
        break;
    case WM_KILLFOCUS:
        // Whatever the program changed meanwhile, a widened edit narrows: it
        // would otherwise stay over its neighbours for good.
        if (FExpanded) SetWidth(FSavedWidth);
        // With the flag down, the next focus or right click can expand the edit again.
        FExpanded = false;
        break;
    default: break;
    }
    TKwEdit::Dispatch(Message);
}

