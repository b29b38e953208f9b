// KwButton: the button base, the push button and the glyph button.
#include "controls/KwButton.h"

#include "controls/KwGrafx.h"
#include "controls/KwThemes.h"
#include "controls/KwToolbar.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Menus.h"
#include "platform/win/Themes.h"
#include "platform/kernel/WinBase.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {
// Runs during static initialisation, so the classes are known by name before form code starts
// reading streams. TKwToolButton is not in this list; it registers itself further down through
// gToolButtonRegistered. A new class that is to be streamed needs an entry in one of the two
// places.
const bool gKwButtonRegistered = [] {
    RegisterClasses({TKwButton::StaticClass(), TKwBitBtn::StaticClass(), TKwShapeButton::StaticClass(),
                     TKwMenuButton::StaticClass(), TKwControlButton::StaticClass(),
                     TKwToolbarButton::StaticClass(), TKwMenuToolbarButton::StaticClass()});
    return true;
}();


// Draws Text in Color inside R moved by (dx, dy) with the caller's flags.
void TextPass(TCanvas* Canvas, const AnsiString& Text, TRect R, int dx, int dy, TColor Color, UINT Flags) {
    // The canvas font keeps this colour after the call, so whoever draws text next has to set its
    // own.
    Canvas->Font()->SetColor(Color);
    // Both edges move by the same amount, so the width and with it the word breaks stay the same
    // in every pass. Passes drawn with different offsets therefore lie exactly over one another.
    RECT r{R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy};
    DrawText(Canvas->Handle(), Text.c_str(), Text.Length(), &r, Flags);
}

// The three lines of the frame (end points excluded) as in MoveTo/LineTo.
void Line(TCanvas* C, TColor Color, int x1, int y1, int x2, int y2) {
    C->Pen()->SetColor(Color);
    C->MoveTo(x1, y1);
    C->LineTo(x2, y2);
}

// A one-pixel frame along R's edges without its four corner pixels.
void CornerlessFrame(TCanvas* C, const TRect& R, TColor Color) {
    // LineTo leaves out its end point, which is why the right and bottom limits are one less than
    // they seem. For R = (0, 0, 10, 6) the top line paints x = 1 to 8 and the right line paints x
    // = 9, y = 1 to 4; the corners at x = 0 and x = 9 stay untouched.
    Line(C, Color, R.Left + 1, R.Top, R.Right - 1, R.Top);
    Line(C, Color, R.Left + 1, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
    Line(C, Color, R.Left, R.Top + 1, R.Left, R.Bottom - 1);
    Line(C, Color, R.Right - 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
}

// Whether a glyph's cell count must be written: when it is not 1, and also at
// 1 where reading the glyph back would make it the count its shape suggests.
// The count is read after the glyph, so the written one wins.
bool CellCountStored(int Count, const TBitmap* Glyph) {
    // Any count other than 1 is written without looking at the picture. A count of 1 on a 32 x 16
    // glyph must be written as well, since loading that picture sets the count to 2. A 16 x 16
    // glyph gives 1 by itself, and so does 80 x 16, because five cells are out of range and fall
    // back to 1.
    if (Count != 1) return true;
    const int h = Glyph->Height(), w = Glyph->Width();
    return h != 0 && w % h == 0 && w / h >= 2 && w / h <= 4;
}

}  // namespace

// ===========================================================================
// TKwCustomButton

KW_IMPLEMENT_CLASS(TKwCustomButton)
void TKwCustomButton::DescribeClass(TClassBuilder<TKwCustomButton>&) {}

TKwCustomButton::TKwCustomButton(TComponent* AOwner) : TCustomControl(AOwner) {
    // The assignment replaces the set left by the base constructor instead of adding to it, so a
    // flag that should survive from there has to be listed here.
    ControlStyle = TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks, csReplicatable, csReflector};
    // Written straight to the fields, so no resize logic runs while the object is still being
    // built. TKwButton overwrites both sizes in its own constructor.
    FHeight = 17;
    FWidth = 115;
    FTabStop = true;
}

// Both the button's own flag and the application-wide theme state must agree. Painting, caption
// placement and hover repainting all branch on this one test, so they switch looks together.
bool TKwCustomButton::StyledLook() const { return FThemeAware && KwThemesEnabled(); }

// Setter for fields that affect painting and nothing else: an equal value returns before
// Invalidate, so repeated assignments cost no repaint. A property that must also inform its group,
// the form or other fields needs a setter written out by hand, as SetDown and SetDefault are.
#define KW_SETTER(Class, Name, Type, Field) \
    void Class::Set##Name(Type Value) {     \
        if (Field == Value) return;         \
        Field = Value;                      \
        Invalidate();                       \
    }
// The HotTrack setter made here only repaints. TKwButton has one of its own that calls it and then
// also switches Transparent.
KW_SETTER(TKwCustomButton, AlignmentVertical, TAlignmentVertical, FAlignmentVertical)
KW_SETTER(TKwCustomButton, HotTrack, bool, FHotTrack)
KW_SETTER(TKwCustomButton, HighlightColor, TColor, FHighlightColor)
KW_SETTER(TKwCustomButton, LightTextStyle, bool, FLightTextStyle)
KW_SETTER(TKwCustomButton, TextStyle, TTextStyle, FTextStyle)
KW_SETTER(TKwCustomButton, TextHighlightColor, TColor, FTextHighlightColor)
KW_SETTER(TKwCustomButton, TextShadowColor, TColor, FTextShadowColor)
KW_SETTER(TKwCustomButton, TextShadowDepth, int, FTextShadowDepth)
KW_SETTER(TKwCustomButton, ThemeAware, bool, FThemeAware)
KW_SETTER(TKwCustomButton, Transparent, bool, FTransparent)

void TKwCustomButton::Click() { TCustomControl::Click(); }

// A button that sits on no form has nobody to hand the focus back to, so the call then does
// nothing.
void TKwCustomButton::RemoveFocus(bool Removing) {
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, Removing);
}

// Where a case passes the message to the base class first, event handlers may run there and free
// the button. ControlAlive is therefore asked before fields are touched again in the focus and
// mouse cases.
void TKwCustomButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TCustomControl::Dispatch(Message);
        // The focus changes the face, for example the focus frame and the default look in
        // TKwButton::Paint, so gaining and losing it both repaint.
        if (ControlAlive(this)) RepaintDisplay();
        return;
    case WM_ERASEBKGND:
        // WParam carries the device context to erase. A result of 1 tells the system that the
        // background is done; without it the window brush could be painted over the parent's
        // picture. An opaque button falls through to the inherited erase.
        if (FTransparent) {
            PaintBackground(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = 1;
            return;
        }
        break;
    case CM_TEXTCHANGED:
        TCustomControl::Dispatch(Message);
        Repaint();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
        // Set before the inherited call, so that the OnMouseEnter and OnMouseLeave handlers, and
        // any painting they cause, already see the new state.
        FPointerOver = Message.Msg == CM_MOUSEENTER;
        TCustomControl::Dispatch(Message);  // OnMouseEnter / OnMouseLeave
        if (!ControlAlive(this)) return;
        // The plain classic look does not change under the pointer, so it is not repainted. The
        // handle test keeps a mere pointer message from creating a window, and FALSE skips the
        // background erase, which avoids flicker.
        if ((FHotTrack || StyledLook()) && HandleAllocated()) {
            const RECT r = ToRECT(GetHotTrackRect());
            InvalidateRect(WindowHandle(), &r, FALSE);
        }
        return;
    }
    default: break;
    }
    TCustomControl::Dispatch(Message);
}

// Starts a press: the user's handler runs first, then the button takes the focus, sinks its face
// and begins tracking. MouseMove and MouseUp act only while FTracking is set, so an early return
// here means that the release makes no click.
void TKwCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled() || !ControlAlive(this)) return;
    ::SetFocus(Handle());
    // The focus change runs the exit handlers of the control that had it. They can free this
    // button or keep the focus elsewhere, and in both cases the press is dropped.
    if (!ControlAlive(this) || !Focused()) return;
    FDrawPressed = true;
    UpdateDisplay();
    FTracking = true;
}

// While the press lasts, the face follows the pointer: it rises when the pointer is dragged off
// and sinks again when it comes back.
void TKwCustomButton::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FTracking || !ControlAlive(this)) return;
    // The captured mouse also reports points outside the control, including negative ones. On a
    // button 75 wide, X from 0 to 74 counts as inside and 75 does not. MouseUp uses the same
    // limits, so the face shown just before the release tells whether a click follows.
    const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
    if (inside != FDrawPressed) {
        FDrawPressed = inside;
        UpdateDisplay();
    }
}

void TKwCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!FTracking || !ControlAlive(this)) return;
    // Both flags are cleared before ChangeState. A click handler that shows a dialog runs its own
    // message loop, and mouse messages arriving in it must not find the old press still going on.
    FTracking = false;
    FDrawPressed = false;
    if (X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight()) {
        ChangeState();
        // The click may have freed the button with its form.
        if (!ControlAlive(this)) return;
    }
    UpdateDisplay();
}

// Measures the wrapped caption, places it vertically by FAlignmentVertical and then draws it in
// one to three passes with small offsets. The horizontal alignment comes in through Flags. The
// height has to be measured because DrawText centres vertically only single-line text, and
// captions here can wrap.
void TKwCustomButton::Draw3DText(TCanvas* Canvas, TRect Rect, UINT Flags) {
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->SetFont(Font());
    const AnsiString text = Caption();
    RECT calc = ToRECT(Rect);
    // DT_CALCRECT draws nothing; it only changes calc to the size the text needs. The break and
    // tab flags have to match those used for drawing, or the measured height would belong to a
    // different set of lines.
    DrawText(Canvas->Handle(), text.c_str(), text.Length(), &calc,
             DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER | DT_CENTER);
    const int h = calc.bottom - calc.top;
    TRect r = Rect;
    switch (FAlignmentVertical) {
    case avTop: r.Bottom = r.Top + h; break;
    case avCenter:
        // Example: a rectangle from 5 to 20 and text 13 high give Top = (5 + 20 - 13) / 2 = 6 and
        // Bottom = 19.
        r.Top = (r.Top + r.Bottom - h) / 2;
        r.Bottom = r.Top + h;
        break;
    // The extra pixel leaves one free row under the text: with Bottom = 20 and h = 13 the text
    // starts at 6 and ends above row 19.
    case avBottom: r.Top = r.Bottom - h - 1; break;
    }
    // Right-to-left reading is not used on this system.
    if (Enabled()) {
        // The passes run from back to front, and the plain text drawn after the switch covers
        // their middle, so just a one-pixel rim or the shadow remains visible. Raised text has its
        // light rim up-left and the dark one down-right, recessed text the other way round.
        // FLightTextStyle leaves out the dark rim.
        switch (FTextStyle) {
        case tsRaised:
            if (!FLightTextStyle) TextPass(Canvas, text, r, 1, 1, FTextShadowColor, Flags);
            TextPass(Canvas, text, r, -1, -1, FTextHighlightColor, Flags);
            break;
        case tsRecessed:
            TextPass(Canvas, text, r, 1, 1, FTextHighlightColor, Flags);
            if (!FLightTextStyle) TextPass(Canvas, text, r, -1, -1, FTextShadowColor, Flags);
            break;
        case tsShadow:
            // Right-aligned text has no room for a shadow further to the right. The shadow keeps
            // its x position here, and the text itself is moved left below. With a depth of 2 the
            // shadow lies at (0, 2) and the text at (-2, 0), the same distance of (2, 2) as in the
            // other alignments.
            if (Flags & DT_RIGHT)
                TextPass(Canvas, text, r, 0, FTextShadowDepth, FTextShadowColor, Flags);
            else
                TextPass(Canvas, text, r, FTextShadowDepth, FTextShadowDepth, FTextShadowColor, Flags);
            break;
        case tsNormal: break;
        }
        TextPass(Canvas, text, r, (Flags & DT_RIGHT) ? -FTextShadowDepth : 0, 0, Font()->Color(), Flags);
    } else {
        // Disabled text gets the engraved system look: a light copy one pixel down-right under a
        // grey one. The text style and its colours play no part here.
        TextPass(Canvas, text, r, 1, 1, clBtnHighlight, Flags);
        TextPass(Canvas, text, r, 0, 0, clBtnShadow, Flags);
    }
    // The clear style was needed so that the text passes did not fill their background. Code that
    // fills areas afterwards relies on a solid brush.
    Canvas->Brush()->SetStyle(bsSolid);
}

// ===========================================================================
// TKwButton

KW_IMPLEMENT_CLASS(TKwButton)
void TKwButton::DescribeClass(TClassBuilder<TKwButton>& c) {
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);   // its value at creation
    using T = TKwButton;
    // A value equal to its Default is left out of the stream. Each default must therefore be what
    // a newly built object holds; if just one of the two is changed, stored forms load with a
    // different value than they were saved with.
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taCenter);
    c.Property("AlignmentVertical", &T::AlignmentVertical, &T::SetAlignmentVertical).Default(avCenter);
    c.Property("AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp).Default(false);
    c.Property("Cancel", &T::Cancel, &T::SetCancel).Default(false);
    c.Property("Color", &T::Color, &T::SetColor).Default(clBtnFace);
    c.Property("Default", &T::Default, &T::SetDefault).Default(false);
    c.Property("DropDownOnEnter", &T::DropDownOnEnter, &T::SetDropDownOnEnter).Default(true);
    c.Property("FrameColor", &T::FrameColor, &T::SetFrameColor).Default(cl3DDkShadow);
    c.Property("GroupIndex", &T::GroupIndex, &T::SetGroupIndex).Default(0);
    // Has to be read after GroupIndex, because SetDown turns any value into false while the group
    // index is still 0.
    c.Property("Down", &T::Down, &T::SetDown).Default(false);
    c.Property("Height", &T::Height, &T::SetHeight).Default(25);
    c.Property("HighlightColor", &T::HighlightColor, &T::SetHighlightColor).Default(clHighlight);
    c.Property("HotTrack", &T::HotTrack, &T::SetHotTrack).Default(false);
    c.Property("HotTrackColor", &T::HotTrackColor, &T::SetHotTrackColor).Default(static_cast<TColor>(1350640));
    c.Property("HotTrackColorType", &T::HotTrackColorType, &T::SetHotTrackColorType).Default(htctActual);
    c.Property("LightTextStyle", &T::LightTextStyle, &T::SetLightTextStyle).Default(false);
    c.Property("ModalResult", &T::ModalResult, &T::SetModalResult).Default(mrNone);
    c.Property("ShowDownPattern", &T::ShowDownPattern, &T::SetShowDownPattern).Default(true);
    c.Property("ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
    c.Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
    c.Property("TextHighlightColor", &T::TextHighlightColor, &T::SetTextHighlightColor).Default(clBtnHighlight);
    c.Property("TextShadowColor", &T::TextShadowColor, &T::SetTextShadowColor).Default(clBtnShadow);
    c.Property("TextShadowDepth", &T::TextShadowDepth, &T::SetTextShadowDepth).Default(2);
    c.Property("TextStyle", &T::TextStyle, &T::SetTextStyle).Default(tsNormal);
    c.Property("ThemeAware", &T::ThemeAware, &T::SetThemeAware).Default(true);
    c.Property("Width", &T::Width, &T::SetWidth).Default(75);
}

TKwButton::TKwButton(TComponent* AOwner) : TKwCustomButton(AOwner) {
    // These values repeat the defaults declared in DescribeClass and have to stay in step with
    // them.
    FHeight = 25;
    FWidth = 75;
    FColor = clBtnFace;
    // Without this the button would take over its parent's colour instead of clBtnFace.
    FParentColor = false;
}

KW_SETTER(TKwButton, Alignment, TAlignment, FAlignment)
KW_SETTER(TKwButton, FrameColor, TColor, FFrameColor)
KW_SETTER(TKwButton, ShowDownPattern, bool, FShowDownPattern)
KW_SETTER(TKwButton, ShowFocusRect, bool, FShowFocusRect)

void TKwButton::CreateWnd() {
    TKwCustomButton::CreateWnd();
    // SetDefault does not tell the form anything while there is no window, so the active state is
    // taken over here. From then on CM_FOCUSCHANGED keeps it up to date.
    FActiveDefault = FDefault;
}

void TKwButton::DefineProperties(TFiler* Filer) {
    TKwCustomButton::DefineProperties(Filer);
    // Older streams called the hot-track look "FrameFlat".
    Filer->DefineProperty("FrameFlat", [this](TReader* r) { SetHotTrack(r->ReadBoolean()); }, nullptr, false);
}

// FDefault is the property; FActiveDefault is what Enter and the painting go by. The second one
// depends on the focus, so it is not set here but worked out in the CM_FOCUSCHANGED handler.
// Without a window nothing is sent, and CreateWnd makes up for it.
void TKwButton::SetDefault(bool Value) {
    FDefault = Value;
    if (!HandleAllocated()) return;
    // Every button works out again which one Enter presses.
    if (TCustomForm* form = GetParentForm(this))
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
}

void TKwButton::SetHotTrack(bool Value) {
    TKwCustomButton::SetHotTrack(Value);
    // The hot-track look shows the parent in its cut-off corners.
    SetTransparent(HotTrack());
    // Erases as well, because Transparent decides in WM_ERASEBKGND who paints the corners; the old
    // corner pixels would otherwise stay.
    if (HandleAllocated()) InvalidateRect(WindowHandle(), nullptr, TRUE);
}

// Joining a group broadcasts this button's state. If it is down, the other down button of that
// group comes up, and the members take over its AllowAllUp.
void TKwButton::SetGroupIndex(int Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    UpdateExclusive();
}

// AllowAllUp belongs to the group as a whole, so a change on one button is passed on to the others
// through UpdateExclusive.
void TKwButton::SetAllowAllUp(bool Value) {
    if (FAllowAllUp == Value) return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

// Changes the stay-down state under the rules of the group. A refused change returns silently, so
// a caller that needs to know has to read Down() afterwards.
void TKwButton::SetDown(bool Value) {
    // Staying down exists only within a group, so for a button on its own every request becomes a
    // release.
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    // The only down button of a group cannot be released.
    if (FDown && !FAllowAllUp && FGroupIndex != 0) return;
    // Must be set before the broadcast, since the receivers read sender->Down() and come up only
    // when it is already true. A release is not broadcast, as it forces no other button to change.
    FDown = Value;
    Invalidate();
    if (Value) UpdateExclusive();
}

// Sends the group number and this button to the children of the parent. A group is thus formed by
// the index and the parent together: equal numbers on different parents do not affect each other.
// The sender also gets the message and ignores it.
void TKwButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent()) return;
    // The pointer travels as a plain integer and is cast back to TKwButton in Dispatch. Both ends
    // have to use exactly that type, because no pointer adjustment takes place in between.
    TMessage m{CM_KWBUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(m);
}

// Called for a finished press by mouse or space bar. A grouped button toggles first, so that the
// click handler sees the new Down value. Click runs even when SetDown refused the change.
void TKwButton::ChangeState() {
    if (FGroupIndex != 0)
        SetDown(!FDown);
    else
        UpdateDisplay();
    // While the handler runs, Paint keeps the dark outer frame of the classic look. The flag is
    // cleared on the exception path too, or the frame would stay for good.
    FInClick = true;
    try {
        Click();
    } catch (...) {
        // The handler may have freed the button before it threw, so the field is written only
        // while the object still exists. The exception itself is passed on.
        if (ControlAlive(this)) FInClick = false;
        throw;
    }
    // The click may have freed the button with its form.
    if (ControlAlive(this)) FInClick = false;
}

void TKwButton::Click() {
    // Set before the handler runs, so that OnClick has the last word: it can put the form's
    // ModalResult back to mrNone to keep a dialog open.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TKwCustomButton::Click();
}

void TKwButton::KeyDown(Word& Key, TShiftState Shift) {
    // Alt+Space belongs to the window menu and does not arm the button; Shift and Ctrl do not
    // prevent it. Auto-repeat simply comes through here again without further effect.
    if (Key == VK_SPACE && !Shift.Contains(ssAlt)) {
        FSpaceArmed = true;
        FDrawPressed = true;
        UpdateDisplay();
    }
    TKwCustomButton::KeyDown(Key, Shift);
}

void TKwButton::KeyUp(Word& Key, TShiftState Shift) {
    if (Key == VK_SPACE) {
        FDrawPressed = false;
        // A release counts only if the press was seen here. When space goes down in another
        // control that then passes the focus on, this button gets the key-up alone and must not
        // click.
        if (FSpaceArmed) {
            // One press, one click: an Alt+Space after it finds nothing armed.
            FSpaceArmed = false;
            ChangeState();
            if (!ControlAlive(this)) return;
        }
        UpdateDisplay();
    }
    TKwCustomButton::KeyUp(Key, Shift);
}

void TKwButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_KWBUTTONPRESSED: {
        auto* sender = reinterpret_cast<TKwButton*>(Message.LParam);
        // Other groups, a missing sender and the button's own broadcast are ignored.
        if (static_cast<int>(Message.WParam) != FGroupIndex || !sender || sender == this) return;
        if (sender->Down() && FDown) {
            // Written directly and not through SetDown, which would refuse to release a down
            // button when AllowAllUp is off. That refusal is for the user; making room for another
            // button of the group is allowed.
            FDown = false;
            Invalidate();
        }
        // Taken over from every sender of the group, whether down or not; this is how
        // SetAllowAllUp reaches the other members.
        FAllowAllUp = sender->AllowAllUp();
        return;
    }
    case CM_DIALOGKEY: {
        auto& key = MessageAs<TWMKey>(Message);
        // Enter goes to the button that is the active default at the moment, which need not be the
        // one with Default set. Escape goes to the one with Cancel.
        const bool hit = (key.CharCode() == VK_RETURN && FActiveDefault) || (key.CharCode() == VK_ESCAPE && FCancel);
        // Enter or Escape together with Shift, Ctrl or Alt is left to others. CanFocus rules out
        // hidden and disabled buttons.
        if (hit && KeyDataToShiftState(key.KeyData()).Empty() && CanFocus()) {
            // Marks this click as coming from a dialog key. TKwMenuButton::Click reads the mark:
            // with DropDownOnEnter switched off, Enter then makes a normal click and does not open
            // the menu.
            FDialogKeyClick = !FDropDownOnEnter;
            try {
                Click();
            } catch (...) {
                if (ControlAlive(this)) FDialogKeyClick = false;
                throw;
            }
            if (ControlAlive(this)) FDialogKeyClick = false;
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
        auto* focused = reinterpret_cast<TWinControl*>(Message.LParam);
        const bool wasActive = FActiveDefault;
        // When the focus is on a push button, Enter belongs to that one and the others lose the
        // default look. When it is on anything else, such as an edit field, the button with
        // Default set gets Enter back.
        if (dynamic_cast<TKwButton*>(focused) || dynamic_cast<TButton*>(focused))
            FActiveDefault = focused == this;
        else
            FActiveDefault = FDefault;
        // The form sends this on each change of focus, so only buttons whose state has really
        // changed repaint.
        if (wasActive != FActiveDefault) Repaint();
        break;
    }
    case WM_KILLFOCUS:
        TKwCustomButton::Dispatch(Message);
        if (!ControlAlive(this)) return;
        // Losing the focus cancels a space press that has begun: the key-up will go to another
        // window, and the face would otherwise stay sunk.
        FSpaceArmed = false;
        FDrawPressed = false;
        UpdateDisplay();
        return;
    default: break;
    }
    TKwCustomButton::Dispatch(Message);
}

TRect TKwButton::GetCaptionRect() {
    TRect r = Inset(ClientRect(), 5);
    const bool classic = !HotTrack() && !StyledLook();
    // Only the classic look moves the text with the sunken face. A 75 x 25 button gives (5, 5, 70,
    // 20) and, pressed, (6, 6, 71, 21); the two other looks show the press by colour alone.
    if (classic && FacePressed()) r = TRect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
    return r;
}

void TKwButton::DrawButtonContent() {
    const UINT flags = DrawTextAlignments[FAlignment] | DT_WORDBREAK | DT_EXPANDTABS;
    Draw3DText(Canvas(), GetCaptionRect(), flags);
}

// Fills the bitmap with a checkerboard of the face colour and a grey. As the pattern is 8 x 8 and
// repeats every two pixels, it tiles as a brush without seams.
void TKwButton::CreateBrushPattern(TBitmap* Bitmap) {
    Bitmap->SetSize(8, 8);
    TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(TRect(0, 0, 8, 8));
    // Light grey dots would vanish on a silver face, so dark grey ones are used there. The
    // comparison is made on resolved colours, because a system colour such as clBtnFace can turn
    // out to be silver as well.
    const TColor dot = ColorToRGB(Color()) == ColorToRGB(clSilver) ? KwRGB(128, 128, 128) : KwRGB(192, 192, 192);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x & 1) == (y & 1)) c->SetPixels(x, y, dot);
}

// Draws the parent's picture only where the rounded outline leaves the button open. Everything the
// face covers is cut out of the clip region first, which also avoids flicker under the face.
void TKwButton::PaintBackground(HDC DC) {
    if (!Transparent()) return;
    const int saved = SaveDC(DC);
    const TRect a = Inset(ClientRect(), Enabled() ? 1 : 2);
    // The three overlapping rectangles form the rounded shape. An enabled 75 x 25 button has a =
    // (1, 1, 74, 24), b = (0, 2, 75, 23) and c = (2, 0, 73, 25), which leaves three pixels open in
    // each corner. A disabled one is inset by a pixel more, so the whole outer ring shows the
    // parent too. The edges drawn in Paint have to match this shape.
    const TRect b(a.Left - 1, a.Top + 1, a.Right + 1, a.Bottom - 1);
    const TRect c(b.Left + 2, b.Top - 2, b.Right - 2, b.Bottom + 2);
    for (const TRect& r : {a, b, c}) ExcludeClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
    DrawParentImage(this, DC);
    // Gives the device context its full clip region back; the cut-out would otherwise suppress the
    // painting that follows on it.
    RestoreDC(DC, saved);
}

// Draws from the outside in: edge and face in one of four ways (styled, hot-track, disabled
// hot-track, classic), then the stay-down pattern, the content and finally the focus frame. R is
// narrowed along the way to the area still to be filled, so the order of the border steps matters.
void TKwButton::Paint() {
    TKwCustomButton::Paint();
    TCanvas* C = Canvas();
    const bool grouped = FGroupIndex != 0;
    // Two causes give the same sunken face: a grouped button that stays down, and a press by mouse
    // or space bar still under way.
    const bool pressed = FDown || FDrawPressed;
    TRect F = Inset(ClientRect(), HotTrack() || StyledLook() ? 3 : 4);
    // The focus frame moves with the pressed face, so it keeps its distance from the caption.
    if ((grouped && FDown) || FDrawPressed) F = TRect(F.Left + 1, F.Top + 1, F.Right + 1, F.Bottom + 1);
    TRect R = ClientRect();
    C->Pen()->SetWidth(1);
    C->Pen()->SetStyle(psSolid);
    if (StyledLook()) {
        // The first match wins: disabled before pressed, pressed before hot, hot before default. A
        // grouped button never shows the default look.
        const TThemedButton state = !Enabled() ? tbPushButtonDisabled
                                    : pressed  ? tbPushButtonPressed
                                    : FPointerOver ? tbPushButtonHot
                                    : !grouped && (FActiveDefault || Focused()) ? tbPushButtonDefaulted
                                                                                : tbPushButtonNormal;
        const TThemedElementDetails d = GetElementDetails(state);
        // The corners of a themed button are partly transparent, so the parent has to be
        // underneath before the element is drawn.
        ThemeServices()->DrawParentBackground(Handle(), C->Handle(), &R);
        ThemeServices()->DrawElement(C->Handle(), d.Part, R);
    } else if (HotTrack() && Enabled()) {
        const TColor P = Parent() ? Parent()->Color() : clBtnFace;
        // The outer ring uses shades of the parent's colour, not of the button's: dark at the left
        // and top, light at the right and bottom. This makes the button look set into its
        // surroundings. The lines stop two pixels before each corner and a single pixel closes the
        // diagonal, which fits the corners left open in PaintBackground.
        const TColor D = DarkerColor(P, 20), L = LighterColor(P, 20);
        Line(C, D, R.Left, R.Top + 2, R.Left, R.Bottom - 2);
        Line(C, D, R.Left + 2, R.Top, R.Right - 2, R.Top);
        Line(C, L, R.Right - 1, R.Top + 2, R.Right - 1, R.Bottom - 2);
        Line(C, L, R.Left + 2, R.Bottom - 1, R.Right - 2, R.Bottom - 1);
        C->SetPixels(R.Left + 1, R.Top + 1, D);
        C->SetPixels(R.Right - 2, R.Top + 1, D);
        C->SetPixels(R.Left + 1, R.Bottom - 2, D);
        C->SetPixels(R.Right - 2, R.Bottom - 2, L);
        R = Inset(R, 1);
        CornerlessFrame(C, R, FFrameColor);
        R = Inset(R, 1);
        if (pressed) {
            C->Brush()->SetColor(DarkerColor(Color(), 10));
            C->FillRect(R);
        } else {
            // Two darker rows give the face a lower edge. For a 75 x 25 button R is (2, 2, 73, 23)
            // here, so rows 21 and 22 are shaded and the gradient then fills down to row 20.
            Line(C, DarkerColor(Color(), 20), R.Left, R.Bottom - 2, R.Right, R.Bottom - 2);
            Line(C, DarkerColor(Color(), 30), R.Left, R.Bottom - 1, R.Right, R.Bottom - 1);
            R.Bottom -= 2;
            // With few colours a gradient would break up into bands, so the face is filled evenly
            // instead.
            if (FullColorSupported) {
                PaintGradient(C, R, KwCommon::gdHorizontalEnd, LighterColor(Color(), 30), DarkerColor(Color(), 10), 1);
            } else {
                C->Brush()->SetColor(Color());
                C->FillRect(R);
            }
            // The pointer's highlight goes before that of the default button, so the two are never
            // drawn over each other.
            if (FPointerOver) {
                TColor start, stop;
                if (HotTrackColorType() == htctComplement) {
                    start = ComplementaryColor(HotTrackColor(), 180);
                    stop = DarkerColor(start, 30);
                } else {
                    start = BlendColors(clWhite, HotTrackColor(), 190);
                    stop = HotTrackColor();
                }
                DrawHighlightBox(C, R, KwCommon::gdHorizontalEnd, start, stop);
            } else if (!grouped && (FActiveDefault || Focused())) {
                TColor H = HighlightColor();
                // A highlight colour close to the button face would hardly be seen, so it is
                // darkened first.
                if (ColorsTooClose(H, clBtnFace)) H = DarkerColor(H, 30);
                const TColor E = LighterColor(Color(), 30);
                DrawHighlightBox(C, R, KwCommon::gdHorizontalEnd, BlendColors(H, E, 60), BlendColors(H, E, 160));
            }
        }
    } else if (HotTrack()) {
        // The outermost ring is left alone: for a disabled button PaintBackground has already
        // drawn the parent there. The frame starts one pixel further in.
        R = Inset(R, 1);
        CornerlessFrame(C, R, Color() == clBtnFace ? LighterColor(clBtnShadow, 30) : DarkerColor(Color(), 80));
        R = Inset(R, 1);
        C->Brush()->SetColor(Color());
        C->FillRect(R);
    } else {
        // The dark ring marks the button that Enter presses. It goes away while the face is held
        // down and stays while the click handler runs. R takes over the area the helper returns,
        // so the border that follows is drawn inside the ring.
        if ((!grouped && (FActiveDefault || Focused()) && !FDrawPressed) || FInClick)
            R = DrawSides(C, R, clWindowFrame, clWindowFrame, AllSides);
        // With the system face colour the standard borders are used. Any other colour is handed to
        // the border helpers, so that the edges can suit the face. A grouped button goes by
        // pressed, which includes staying down, and the others by FDrawPressed alone.
        if (Color() == clBtnFace) {
            if (!grouped)
                R = DrawButtonBorder(C, R, FDrawPressed);
            else
                R = DrawBorder(C, R, pressed ? fsLowered : fsButtonUp);
        } else {
            if (!grouped)
                R = DrawColorButtonBorder(C, R, Color(), FDrawPressed);
            else if (pressed)
                R = DrawColorBorder(C, R, Color(), fsLowered);
            else
                R = DrawColorButtonBorder(C, R, Color(), false);
        }
        C->Brush()->SetColor(Color());
        C->FillRect(R);
    }
    if (grouped && FDown && FShowDownPattern) {
        if (StyledLook()) R = ClientRect();
        TBitmap pattern;
        CreateBrushPattern(&pattern);
        C->Brush()->SetBitmap(&pattern);
        C->FillRect(R);
        // The pattern is a local bitmap, so the brush has to let go of it before it is destroyed
        // at the end of the block.
        C->Brush()->SetBitmap(nullptr);
    }
    C->SetFont(Font());
    C->Brush()->SetColor(Color());
    DrawButtonContent();
    // Drawn last so that neither the fill nor the content covers it.
    if (Focused() && FShowFocusRect) DrawFocusBorder(C, F);
}

// ===========================================================================
// TKwBitBtn

namespace {
std::array<std::unique_ptr<TBitmap>, BitBtnKindCount>& KindGlyphCache() {
    // Being local to the function, the cache is built on first use and does not depend on the
    // order in which static objects of other units are initialised. It owns the bitmaps until the
    // program ends.
    static std::array<std::unique_ptr<TBitmap>, BitBtnKindCount> cache;
    return cache;
}

// Indexed by the value of TBitBtnKind, like BitBtnModalResults, BitBtnCaptions and BitBtnResNames.
// A new kind needs an entry at the same position in all of these tables.
const bool KindDefault[BitBtnKindCount] = {false, true, false, false, true, false, false, false, false, false, false};
const bool KindCancel[BitBtnKindCount] = {false, false, true, false, false, true, false, false, false, false, false};
}  // namespace

// Loads the picture of a standard kind on first request and returns the same bitmap from then on.
// The cache keeps ownership, so callers must neither free nor change it; SetKind copies it into
// the button's own glyph. A custom button has no such picture and gets null.
TBitmap* GetBitBtnGlyph(TBitBtnKind Kind) {
    if (Kind == bkCustom) return nullptr;
    std::unique_ptr<TBitmap>& slot = KindGlyphCache()[Kind];
    if (!slot) {
        InitKwResources();
        slot = std::make_unique<TBitmap>();
        slot->LoadFromResourceName(nullptr, BitBtnResNames[Kind]);
    }
    return slot.get();
}

KW_IMPLEMENT_CLASS(TKwBitBtn)
void TKwBitBtn::DescribeClass(TClassBuilder<TKwBitBtn>& c) {
    using T = TKwBitBtn;
    // The kind's own values are stored only for a custom button, the caption
    // only when it is not the kind's.
    c.Property("Caption", &T::Caption, &T::SetCaption).Stored(&T::IsCaptionStored);
    // Loading the kind sets these three again, so storing them for a standard kind would be
    // redundant. As soon as one of them differs, KindReadBack reports a custom button, and then
    // they are stored.
    c.Property("Cancel", &T::Cancel, &T::SetCancel).Default(false).Stored(&T::IsCustomKind);
    c.Property("Default", &T::Default, &T::SetDefault).Default(false).Stored(&T::IsCustomKind);
    c.Property("ModalResult", &T::ModalResult, &T::SetModalResult).Default(mrNone).Stored(&T::IsCustomKind);
    c.Property("Kind", &T::GetKind, &T::SetKind).Default(bkCustom);
    c.Property("Glyph", &T::Glyph).Stored(&T::IsCustomKind);
    c.Property("NumGlyphs", &T::NumGlyphs, &T::SetNumGlyphs).NoDefault().Stored(&T::IsNumGlyphsStored);
    c.Property("Layout", &T::Layout, &T::SetLayout).Default(blGlyphLeft);
    c.Property("Margin", &T::Margin, &T::SetMargin).Default(2);
    c.Property("Spacing", &T::Spacing, &T::SetSpacing).Default(4);
    c.Property("Images", &T::Images, &T::SetImages);
    c.Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
    c.Property("DisabledIndex", &T::DisabledIndex, &T::SetDisabledIndex).Default(-1);
}

TKwBitBtn::TKwBitBtn(TComponent* AOwner)
    : TKwButton(AOwner), FGlyph(new TBitmap), FImageChangeLink(new TChangeLink) {
    // Any change of the picture, whether by assignment or by loading, comes through this handler,
    // so the cell count follows without the callers having to think of it.
    FGlyph->OnChange = TNotifyEvent(this, &TKwBitBtn::GlyphChangedHandler);
    FImageChangeLink->OnChange = TNotifyEvent(this, &TKwBitBtn::ImageListChange);
}

TKwBitBtn::~TKwBitBtn() {
    // The image list may outlive the button and still knows the link, so the link is taken out
    // before it is deleted. OnChange is cleared so that deleting the bitmap cannot call back into
    // a half-destroyed button.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
    FGlyph->OnChange = TNotifyEvent();
    delete FGlyph;
    delete FImageChangeLink;
}

KW_SETTER(TKwBitBtn, Layout, TButtonLayout, FLayout)
KW_SETTER(TKwBitBtn, NumGlyphs, TNumGlyphs, FNumGlyphs)
KW_SETTER(TKwBitBtn, Spacing, int, FSpacing)
KW_SETTER(TKwBitBtn, ImageIndex, int, FImageIndex)
KW_SETTER(TKwBitBtn, DisabledIndex, int, FDisabledIndex)

void TKwBitBtn::SetMargin(int Value) {
    // -1 is a valid value and means no fixed margin; GetCaptionRect and GetGlyphRect then place
    // picture and caption by other rules. Anything lower is ignored.
    if (Value < -1 || Value == FMargin) return;
    FMargin = Value;
    Invalidate();
}

void TKwBitBtn::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    // Tells KindReadBack that the picture is no longer the kind's own. The button then counts as
    // custom, and its glyph gets stored.
    FGlyphModified = true;
}

void TKwBitBtn::GlyphChangedHandler(TObject*) {
    const int h = FGlyph->Height(), w = FGlyph->Width();
    // The cells are taken to be square and side by side: 64 x 16 gives 4 cells. 80 x 16 would give
    // 5, which is out of range and becomes 1. When the width is no multiple of the height, as with
    // 40 x 16, or the bitmap is empty, the count stays as it was.
    if (h != 0 && w % h == 0) {
        const int cells = w / h;
        FNumGlyphs = cells >= 1 && cells <= 4 ? cells : 1;
    }
    Invalidate();
}

void TKwBitBtn::ImageListChange(TObject* Sender) {
    // Nothing is invalid when the list changes, so updating alone would
    // leave the old picture on the face.
    if (Sender == FImages) Repaint();
}

void TKwBitBtn::SetImages(TCustomImageList* Value) {
    // The link has to leave the old list before FImages changes, or that list would go on
    // reporting its changes here. FreeNotification makes sure that Notification hears when the new
    // list goes away.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink);
        FImages->FreeNotification(this);
    }
    Invalidate();
}

void TKwBitBtn::Notification(TComponent* AComponent, TOperation Operation) {
    TKwButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) {
        // The list is going away by itself, so the pointer is just dropped; without this, painting
        // would use a freed list.
        FImages = nullptr;
        Invalidate();
    }
}

void TKwBitBtn::ChangeScale(int M, int D) {
    TKwButton::ChangeScale(M, D);
    // MulDiv rounds to the nearest value: scaling from 96 to 120 turns the default spacing of 4
    // into 5 and the margin of 2 into 3.
    FMargin = MulDiv(FMargin, M, D);
    FSpacing = MulDiv(FSpacing, M, D);
}

// A button counts as a standard kind only as long as Default, Cancel, ModalResult and the glyph
// are still what that kind prescribes. The caption is not compared, so a reworded button keeps its
// kind. This version leaves FKind unchanged and can be used while storing.
TBitBtnKind TKwBitBtn::KindReadBack() const {
    if (FKind == bkCustom) return bkCustom;
    const bool same = Default() == KindDefault[FKind] && Cancel() == KindCancel[FKind] &&
                      ModalResult() == BitBtnModalResults[FKind] && !FGlyphModified;
    return same ? FKind : bkCustom;
}

TBitBtnKind TKwBitBtn::GetKind() {
    // The answer is written back. Once a difference has been noticed, the button stays custom,
    // even if the values are later set back to those of the kind. Painting asks for the kind too,
    // so this can happen without the property being read.
    FKind = KindReadBack();
    return FKind;
}

bool TKwBitBtn::IsNumGlyphsStored() const {
    // For a standard kind the glyph is not stored, and SetKind sets the count itself, so there is
    // nothing to write. The rest is the same rule as in CellCountStored.
    if (!IsCustomKind()) return false;
    if (FNumGlyphs != 1) return true;
    const int h = FGlyph->Height(), w = FGlyph->Width();
    return h != 0 && w % h == 0 && w / h >= 2 && w / h <= 4;
}

// The comparison is case-sensitive and uses the kind as it is now. Default, Cancel and ModalResult
// are dropped for a standard kind, but a changed caption is stored even then.
bool TKwBitBtn::IsCaptionStored() const { return AnsiCompareStr(Caption(), BitBtnCaptions[KindReadBack()]) != 0; }

void TKwBitBtn::SetKind(TBitBtnKind Value) {
    // Compares with the field as it stands, which can still name a kind whose values have been
    // altered since.
    if (Value == FKind) return;
    // Switching to custom changes no values: the button keeps those of its former kind as a
    // starting point.
    if (Value != bkCustom) {
        SetDefault(KindDefault[Value]);
        SetCancel(KindCancel[Value]);
        // A caption already read from the stream stays.
        const bool keepCaption = ComponentState().Contains(csLoading) && !Caption().IsEmpty();
        // A kind without a caption of its own leaves the present text alone.
        if (!keepCaption && BitBtnCaptions[Value][0] != '\0') SetCaption(BitBtnCaptions[Value]);
        SetModalResult(BitBtnModalResults[Value]);
        // The assignment runs GlyphChangedHandler, which sets the cell count from the picture's
        // shape. The fixed count of 2 therefore has to come after it. The modified flag is cleared
        // because the picture is the kind's own again.
        FGlyph->Assign(GetBitBtnGlyph(Value));
        FNumGlyphs = 2;
        FGlyphModified = false;
    }
    FKind = Value;
    Invalidate();
}

TPoint TKwBitBtn::GetImageSize() {
    // An image from the list takes precedence over the glyph. For a glyph the size is that of a
    // single cell: a 32 x 16 bitmap with two cells gives 16 x 16. The test for a positive count
    // prevents a division by zero.
    if (FImages && FImageIndex != -1) return TPoint(FImages->Width(), FImages->Height());
    return TPoint(FNumGlyphs > 0 ? FGlyph->Width() / FNumGlyphs : 0, FGlyph->Height());
}

bool TKwBitBtn::HasPicture() { return (FImages && FImageIndex != -1) || !FGlyph->Empty(); }

// Measures the caption and finds where a block of picture, spacing and text has to start to stand
// centred in the button. Needed for the layouts above and below when the margin is -1.
void TKwBitBtn::MeasureBlock(int& TextHeight, int& Offset) {
    // The base version is named on purpose. This class's own GetCaptionRect calls MeasureBlock, so
    // an unqualified call would go round in circles.
    const TRect k = TKwButton::GetCaptionRect();
    Canvas()->SetFont(Font());
    RECT calc = ToRECT(k);
    const AnsiString text = Caption();
    DrawText(Canvas()->Handle(), text.c_str(), text.Length(), &calc,
             DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER | DT_CENTER);
    TextHeight = calc.bottom - calc.top;
    // Example: a height of 60, a picture 16 high, text 13 high and a spacing of 4 leave 60 - 33 =
    // 27, so the block starts at 13.
    Offset = (Height() - (GetImageSize().y + TextHeight + FSpacing)) / 2;
}

TRect TKwBitBtn::GetCaptionRect() {
    TRect k = TKwButton::GetCaptionRect();
    if (!HasPicture()) return k;
    const TPoint s = GetImageSize();
    // With a fixed margin the picture takes its strip from one side of the face. A margin of 2, a
    // picture 16 wide and a spacing of 4 take 22 pixels, so with the glyph at the left the caption
    // starts at 27 instead of 5. GetGlyphRect places the picture in that same strip.
    if (FMargin >= 0) {
        switch (FLayout) {
        case blGlyphLeft: k.Left += FMargin + s.x + FSpacing; break;
        case blGlyphRight: k.Right -= FMargin + s.x + FSpacing; break;
        case blGlyphTop: k.Top += FMargin + s.y + FSpacing; break;
        case blGlyphBottom: k.Bottom -= FMargin + s.y + FSpacing; break;
        }
    } else {
        // Without a margin, the side layouts leave room for just the picture and the spacing. The
        // layouts above and below also cut the rectangle down to the measured text height, which
        // leaves the vertical alignment in Draw3DText almost nothing to move.
        int t, o;
        MeasureBlock(t, o);
        switch (FLayout) {
        case blGlyphLeft: k.Left += s.x + FSpacing - 1; break;
        case blGlyphRight: k.Right -= s.x + FSpacing - 1; break;
        case blGlyphTop:
            k.Top += o + s.y;
            k.Bottom = k.Top + t;
            break;
        case blGlyphBottom:
            k.Top += o;
            k.Bottom = k.Top + t;
            break;
        }
    }
    return k;
}

TRect TKwBitBtn::GetGlyphRect() {
    TRect g = TKwButton::GetCaptionRect();
    const TPoint s = GetImageSize();
    const bool styled = StyledLook();
    // A pressed picture is laid out one pixel back, and the shift at the end brings it forward
    // again. In the styled look the steps are -1 and +2 in x, a net move of one pixel to the right
    // with no vertical move; in the other looks the two steps cancel, so what remains is the base
    // rectangle's own shift.
    if (FDrawPressed) g = styled ? TRect(g.Left - 1, g.Top, g.Right - 1, g.Bottom)
                                 : TRect(g.Left - 1, g.Top - 1, g.Right - 1, g.Bottom - 1);
    if (FMargin >= 0) {
        switch (FLayout) {
        case blGlyphLeft: g.Left += FMargin; break;
        case blGlyphRight: g.Left = g.Right - FMargin - s.x; break;
        case blGlyphTop: g.Top += FMargin; break;
        case blGlyphBottom: g.Top = g.Bottom - FMargin - s.y; break;
        }
    } else {
        int t, o;
        MeasureBlock(t, o);
        switch (FLayout) {
        case blGlyphLeft: break;
        case blGlyphRight: g.Left = g.Right - s.x; break;
        case blGlyphTop: g.Top = o; break;
        case blGlyphBottom: g.Top += t + o; break;
        }
    }
    // Centres the picture on the axis that the layout leaves free. The added 1 rounds an odd
    // remainder up: a face 15 high and a picture 10 high give (5 + 1) / 2 = 3 rows above.
    if (FLayout == blGlyphLeft || FLayout == blGlyphRight)
        g.Top += (g.Bottom - g.Top - s.y + 1) / 2;
    else
        g.Left += (g.Right - g.Left - s.x + 1) / 2;
    g.Right = g.Left + s.x;
    g.Bottom = g.Top + s.y;
    if (FDrawPressed) g = styled ? TRect(g.Left + 2, g.Top, g.Right + 2, g.Bottom)
                                 : TRect(g.Left + 1, g.Top + 1, g.Right + 1, g.Bottom + 1);
    return g;
}

void TKwBitBtn::DrawButtonContent() {
    TKwButton::DrawButtonContent();
    const TRect g = GetGlyphRect();
    // A standard kind shows its own glyph even if an image list is set; the list counts for custom
    // buttons only. The picture is drawn after the caption and so lies on top where they meet.
    if (GetKind() == bkCustom && FImages && FImageIndex != -1)
        DrawImage(g);
    else if (!FGlyph->Empty())
        DrawGlyph(g);
}

void TKwBitBtn::DrawImage(TRect Rect) {
    if (!FImages) return;
    // Without an index for the disabled state, the list is told through its last argument to draw
    // the usual image as disabled. With one, the chosen image is drawn as it is, since it already
    // is the disabled picture.
    if (FDisabledIndex == -1) {
        if (FImageIndex != -1) FImages->Draw(Canvas(), Rect.Left, Rect.Top, FImageIndex, Enabled());
    } else {
        const int index = Enabled() ? FImageIndex : FDisabledIndex;
        if (index != -1) FImages->Draw(Canvas(), Rect.Left, Rect.Top, index, true);
    }
}

// Picks the cell for the current state and draws it over the face through an off-screen copy. The
// cells are, from the left: normal, disabled, pressed, staying down.
void TKwBitBtn::DrawGlyph(TRect Rect) {
    const int w = Rect.Width(), h = Rect.Height();
    if (w <= 0 || h <= 0) return;
    int cell = 0;
    // A state is used only if the glyph has a cell for it: with two cells a pressed button goes on
    // showing the normal one. Staying down goes before pressed, and pressed before disabled.
    if (FNumGlyphs == 4 && Down())
        cell = 3;
    else if (FNumGlyphs >= 3 && FDrawPressed)
        cell = 2;
    else if (FNumGlyphs >= 2 && !Enabled())
        cell = 1;
    TBitmap work;
    work.SetPixelFormat(pf24bit);
    work.SetSize(w, h);
    work.Canvas()->Brush()->SetColor(Color());
    // The face already on the canvas is copied first, so the transparent pixels of the glyph show
    // the gradient or pattern behind it. The finished cell then reaches the screen in a single
    // step, without flicker.
    work.Canvas()->CopyRect(TRect(0, 0, w, h), Canvas(), Rect);
    // The source rectangle selects the cell: with w = 16, cell 2 covers x = 32 up to 48.
    DrawFullTransparentBitmap(work.Canvas(), FGlyph, TRect(0, 0, w, h), TRect(cell * w, 0, (cell + 1) * w, h),
                              FGlyph->TransparentColor());
    Canvas()->Draw(Rect.Left, Rect.Top, &work);
}

// ===========================================================================
// TKwShapeButton

const char* const SInvalidPaletteInCopy = "Invalid palette in CopyPalette";
const char* const SCannotGetPaletteEntriesInCopy = "Cannot get palette entries in CopyPalette";
const char* const SCannotCreatePaletteInCopy = "Cannot create palette in CopyPalette";

// Returns an independent copy that the caller, or the bitmap it is given to, has to own. No
// palette or an empty one gives null, which is not an error; a failing system call throws.
HPALETTE CopyPalette(HPALETTE Palette) {
    if (!Palette) return nullptr;
    WORD count = 0;
    // For a palette, GetObject delivers the number of entries as a 16-bit value, hence the WORD.
    if (GetObject(Palette, sizeof count, &count) == 0) throw Exception(SInvalidPaletteInCopy);
    if (count == 0) return nullptr;
    // The entries follow the header in one block, as the palette call wants them.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    // LOGPALETTE already contains room for one entry, so the block is one entry larger than needed
    // and the read below cannot run past its end.
    auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    if (GetPaletteEntries(Palette, 0, count, logical->palPalEntry) != count)
        throw Exception(SCannotGetPaletteEntriesInCopy);
    // 0x300 is the version number that CreatePalette requires in the header.
    logical->palVersion = 0x300;
    logical->palNumEntries = count;
    HPALETTE copy = CreatePalette(logical);
    if (!copy) throw EOutOfResources(SCannotCreatePaletteInCopy);
    return copy;
}

namespace {
// The offsets of ring R on side 0 (right and bottom) or 1 (left and top).
std::vector<TPoint> RingOffsets(int R, int Side) {
    // The offsets form a square ring at distance R around a pixel. For R = 1, side 0 has five (the
    // right column and the rest of the bottom row) and side 1 has three, together the eight
    // neighbours. The top-right and bottom-left corners belong to side 0, and no offset appears
    // twice.
    std::vector<TPoint> o;
    if (Side == 0) {
        for (int y = -R; y <= R; ++y) o.emplace_back(R, y);
        for (int x = R - 1; x >= -R; --x) o.emplace_back(x, R);
    } else {
        for (int y = R - 1; y >= -R; --y) o.emplace_back(-R, y);
        for (int x = -R + 1; x <= R - 1; ++x) o.emplace_back(x, -R);
    }
    return o;
}

// Inside the shape: every pixel that is not the outside colour.
std::vector<bool> ShapeMask(TBitmap* B, TColor Outside) {
    const int w = B->Width(), h = B->Height();
    // One flag per pixel, row by row, so (x, y) is found at y * w + x. PtInMask and Create3DBitmap
    // use the same order.
    std::vector<bool> s(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Both sides are resolved to real RGB values, because the outside colour may be a system
    // colour while the pixels are plain ones.
    const auto q = ColorToRGB(Outside);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s[static_cast<size_t>(y * w + x)] = ColorToRGB(B->Canvas()->Pixels(x, y)) != q;
    return s;
}
}  // namespace

KW_IMPLEMENT_CLASS(TKwShapeButton)
void TKwShapeButton::DescribeClass(TClassBuilder<TKwShapeButton>& c) {
    using T = TKwShapeButton;
    c.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
    c.Property("ParentFont", &T::ParentFont, &T::SetParentFont).Default(true);
    c.Property("BevelHighlightColor", &T::BevelHighlightColor, &T::SetBevelHighlightColor).Default(clBtnHighlight);
    c.Property("BevelShadowColor", &T::BevelShadowColor, &T::SetBevelShadowColor).Default(clBtnShadow);
    c.Property("BevelWidth", &T::BevelWidth, &T::SetBevelWidth).Default(2);
    c.Property("Bitmap", &T::Bitmap, &T::SetBitmap);
    c.Property("BorderColor", &T::BorderColor, &T::SetBorderColor).Default(cl3DDkShadow);
    c.Property("BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(bsSingle);
    c.Property("CaptionPosition", &T::CaptionPosition, &T::SetCaptionPosition).Default(cpCentered);
    c.Property("CaptionX", &T::CaptionX, &T::SetCaptionX).Default(0);
    c.Property("CaptionY", &T::CaptionY, &T::SetCaptionY).Default(0);
    c.Property("PreciseClick", &T::PreciseClick, &T::SetPreciseClick).Default(true);
    c.Property("PreciseShowHint", &T::PreciseShowHint, &T::SetPreciseShowHint).Default(true);
}

TKwShapeButton::TKwShapeButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FBitmap(new TBitmap), FBitmapUp(new TBitmap), FBitmapDown(new TBitmap) {
    FWidth = 80;
    FHeight = 80;
    ControlStyle = TControlStyle{csCaptureMouse};
    FAutoSize = true;
    // Only the source bitmap has a change handler, because the up and down pictures are derived
    // from it. A handler on those would start the work again from its own results.
    FBitmap->OnChange = TNotifyEvent(this, &TKwShapeButton::BitmapChanged);
}

TKwShapeButton::~TKwShapeButton() {
    // Cleared first, so that no rebuild can start while the bitmaps are being deleted.
    FBitmap->OnChange = TNotifyEvent();
    delete FBitmap;
    delete FBitmapUp;
    delete FBitmapDown;
}

// The copy raises OnChange, and BitmapChanged then builds the two pictures and the mask; nothing
// more is needed here.
void TKwShapeButton::SetBitmap(TBitmap* Value) { FBitmap->Assign(Value); }
// Replaces the derived picture directly. The mask is not rebuilt, and the next change of the
// source bitmap or the bevel overwrites the picture again.
void TKwShapeButton::SetBitmapUp(TBitmap* Value) { FBitmapUp->Assign(Value); }
void TKwShapeButton::SetBitmapDown(TBitmap* Value) { FBitmapDown->Assign(Value); }

// The border and the bevel are drawn into the stored pictures, so a repaint alone would show the
// old ones. These setters go through BitmapChanged, which rebuilds the pictures and then
// invalidates.
#define KW_SHAPE_SETTER(Name, Type, Field) \
    void TKwShapeButton::Set##Name(Type Value) { \
        if (Field == Value) return;              \
        Field = Value;                           \
        BitmapChanged(nullptr);                  \
    }
KW_SHAPE_SETTER(BorderStyle, TBorderStyle, FBorderStyle)
KW_SHAPE_SETTER(BorderColor, TColor, FBorderColor)
KW_SHAPE_SETTER(BevelHighlightColor, TColor, FBevelHighlightColor)
KW_SHAPE_SETTER(BevelShadowColor, TColor, FBevelShadowColor)

void TKwShapeButton::SetBevelWidth(TKwBevelWidth Value) {
    // Limited before the comparison, so that asking for 5 when the width is already 2 counts as no
    // change and saves a costly rebuild.
    Value = std::clamp(Value, 0, 2);
    if (FBevelWidth == Value) return;
    FBevelWidth = Value;
    BitmapChanged(nullptr);
}

void TKwShapeButton::SetCaptionPosition(TKwCaptionPosition Value) {
    if (FCaptionPosition == Value) return;
    FCaptionPosition = Value;
    Invalidate();
}

void TKwShapeButton::SetCaptionXY(int X, int Y) {
    if (X == FCaptionX && Y == FCaptionY) return;
    FCaptionX = X;
    FCaptionY = Y;
    // Coordinates have an effect only in the cpXY position, so setting them switches to it.
    FCaptionPosition = cpXY;
    Invalidate();
}

void TKwShapeButton::SetAutoSize(bool Value) {
    FAutoSize = Value;
    AdjustBounds();
}

void TKwShapeButton::AdjustButtonSize(int& AWidth, int& AHeight) const {
    // The four extra pixels leave room for the pressed picture, which is drawn one pixel further
    // down-right: a 60 x 40 bitmap gives a control of 64 x 44. While a form is being read, the
    // stored size is left alone, since the bitmap may not have arrived yet.
    if (FAutoSize && !ComponentState().Contains(csReading) && !FBitmap->Empty()) {
        AWidth = FBitmap->Width() + 4;
        AHeight = FBitmap->Height() + 4;
    }
}

void TKwShapeButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // A size change made through here is adjusted first, so with AutoSize on, the width and height
    // asked for give way to those of the picture.
    AdjustButtonSize(AWidth, AHeight);
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TKwShapeButton::Invalidate() {
    // The parent repaints the background the button is drawn over.
    if ((Visible() || IsDesigning()) && Parent() && Parent()->HandleAllocated()) {
        // The control has no window of its own, so the area is given in the parent's coordinates.
        // A control that is hidden at run time, or whose parent has no window yet, needs no
        // repaint.
        const RECT r{Left(), Top(), Left() + Width(), Top() + Height()};
        InvalidateRect(Parent()->WindowHandle(), &r, TRUE);
    }
}

TColor TKwShapeButton::BevelColor(bool Down, int Side) const {
    TColor highlight = FBevelHighlightColor;
    // Paint treats the bitmap's transparent colour as a hole. A highlight of exactly that colour
    // would let the parent show through the bevel, so it is made slightly darker.
    if (ColorToRGB(highlight) == ColorToRGB(FBitmap->TransparentColor())) highlight = DarkerColor(highlight, 1);
    // Side 0 is right and bottom, side 1 left and top. Raised, the light falls on side 1; pressed,
    // the two colours change places, which makes the shape look sunken.
    if (!Down) return Side == 0 ? FBevelShadowColor : highlight;
    return Side == 0 ? highlight : FBevelShadowColor;
}

HPALETTE TKwShapeButton::GetPalette() { return FBitmap->Palette(); }

void TKwShapeButton::InitPalette(HDC DC) {
    if (HPALETTE palette = GetPalette()) {
        SelectPalette(DC, palette, FALSE);
        RealizePalette(DC);
    }
}

// Draws a border around the shape by growing it outwards ring by ring. A pixel outside the shape
// takes the ring's colour when the source shape, moved by one of the ring's offsets, would cover
// it. The rings are drawn inside the source's own size, so the shape needs a margin of as many
// pixels as there are rings, or they are cut off.
void TKwShapeButton::Create3DBitmap(TBitmap* Source, bool Down, TBitmap* Target) {
    Target->Assign(Source);
    // The target gets a palette of its own, so that neither bitmap depends on the other's handle.
    Target->SetPalette(CopyPalette(Source->Palette()));
    Target->SetPixelFormat(pf24bit);
    InitPalette(Target->Canvas()->Handle());
    const int w = Source->Width(), h = Source->Height();
    const TColor q = Source->TransparentColor();
    const std::vector<bool> a = ShapeMask(Source, q);
    // A bevel of 2 with a single border gives three rings: 1 and 2 in the bevel colours, 3 in the
    // border colour.
    const int n = FBevelWidth + (FBorderStyle == bsSingle ? 1 : 0);
    for (int ring = 1; ring <= n; ++ring) {
        // Taken afresh for each ring, so that the rings already drawn count as part of the picture
        // and are not painted over. The shape in a stays the original one, as the offsets are
        // measured from it. Both sides of a ring share this mask, so side 1 wins where the two
        // overlap.
        const std::vector<bool> b = ShapeMask(Target, q);  // the picture at the ring's start
        for (int side = 0; side < 2; ++side) {
            // In the pressed picture the outermost ring is drawn at the left and top only.
            if (Down && ring == n && side == 0) continue;
            const TColor k = (ring == n && FBorderStyle == bsSingle) ? FBorderColor : BevelColor(Down, side);
            const std::vector<TPoint> offsets = RingOffsets(ring, side);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (b[static_cast<size_t>(y * w + x)]) continue;
                    bool covered = false;
                    for (const TPoint& o : offsets) {
                        // Looks back from the target pixel: with offset (1, 0) the pixel (6, 5) is
                        // covered when (5, 5) belongs to the shape, so it lies directly to its
                        // right. Points outside the bitmap count as not covered.
                        const int sx = x - o.x, sy = y - o.y;
                        if (sx >= 0 && sy >= 0 && sx < w && sy < h && a[static_cast<size_t>(sy * w + sx)]) {
                            covered = true;
                            break;
                        }
                    }
                    if (covered) Target->Canvas()->SetPixels(x, y, k);
                }
        }
    }
}

// Works out which points belong to the button, for clicks, hints and hit tests. The up picture
// already includes the bevel and the border, so these can be clicked as well. With WithSource the
// pixels of the source bitmap are added, which also gives a mask when there is no up picture.
void TKwShapeButton::BuildMask(bool WithSource) {
    if (FBitmapUp->Empty() && !WithSource) {
        // An empty mask is not an empty shape: PtInMask then accepts every point.
        FMask.clear();
        FMaskWidth = FMaskHeight = 0;
        return;
    }
    const TColor q = FBitmap->TransparentColor();
    TBitmap* base = FBitmapUp->Empty() ? FBitmap : FBitmapUp;
    FMaskWidth = base->Width();
    FMaskHeight = base->Height();
    FMask = ShapeMask(base, q);
    if (WithSource && base != FBitmap) {
        const std::vector<bool> s = ShapeMask(FBitmap, q);
        // The two bitmaps may differ in size, so just their common area is merged, and each is
        // indexed with its own width.
        const int w = std::min(FMaskWidth, FBitmap->Width()), h = std::min(FMaskHeight, FBitmap->Height());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (s[static_cast<size_t>(y * FBitmap->Width() + x)]) FMask[static_cast<size_t>(y * FMaskWidth + x)] = true;
    }
}

// Rebuilds everything that is derived from the source bitmap. Change notifications and the border
// setters end up here, the latter with a null sender.
void TKwShapeButton::BitmapChanged(TObject*) {
    AdjustBounds();
    // While loading, the two pictures come from the stream. Building them here would be wasted
    // work and would be repeated for each border property read.
    if (!ComponentState().Contains(csReading) && !ComponentState().Contains(csLoading)) {
        if (FBitmap->Empty()) {
            FBitmapUp->Assign(nullptr);
            FBitmapDown->Assign(nullptr);
            FMask.clear();
            FMaskWidth = FMaskHeight = 0;
        } else {
            // The hourglass while the pictures are built (also when a bad
            // palette stops the build).
            TScreenHourGlass hourGlass;
            Create3DBitmap(FBitmap, false, FBitmapUp);
            Create3DBitmap(FBitmap, true, FBitmapDown);
            // Has to come after the up picture is finished, because the mask is read from it.
            BuildMask(false);
        }
    }
    Invalidate();
}

void TKwShapeButton::Loaded() {
    TGraphicControl::Loaded();
    // The mask is not stored, and BitmapChanged skipped it during loading, so it is made up for
    // here once all the pictures have been read.
    if (!FBitmap->Empty()) BuildMask(true);
}

bool TKwShapeButton::PtInMask(int X, int Y) const {
    if (FMask.empty()) return true;
    // A point off the mask's pixels is outside the shape.
    if (X < 0 || Y < 0 || X >= FMaskWidth || Y >= FMaskHeight) return false;
    // The check above is needed even within the control, which can be larger than the bitmap: with
    // AutoSize it is four pixels wider and higher.
    return FMask[static_cast<size_t>(Y * FMaskWidth + X)];
}

void TKwShapeButton::ReadBitmapUpData(TStream* Stream) { FBitmapUp->LoadFromStream(Stream); }
void TKwShapeButton::WriteBitmapUpData(TStream* Stream) { FBitmapUp->SaveToStream(Stream); }
void TKwShapeButton::ReadBitmapDownData(TStream* Stream) { FBitmapDown->LoadFromStream(Stream); }
void TKwShapeButton::WriteBitmapDownData(TStream* Stream) { FBitmapDown->SaveToStream(Stream); }

void TKwShapeButton::DefineProperties(TFiler* Filer) {
    TGraphicControl::DefineProperties(Filer);
    // The pictures travel with the form, so loading needs no recomputation.
    Filer->DefineBinaryProperty(
        "BitmapUp", [this](TStream* s) { ReadBitmapUpData(s); }, [this](TStream* s) { WriteBitmapUpData(s); },
        !FBitmapUp->Empty());
    Filer->DefineBinaryProperty(
        "BitmapDown", [this](TStream* s) { ReadBitmapDownData(s); }, [this](TStream* s) { WriteBitmapDownData(s); },
        !FBitmapDown->Empty());
}

TRect TKwShapeButton::GetCaptionRect() {
    TRect r = ClientRect();
    // In the free position the rectangle is just as large as the text and starts at the given
    // point, so the centring flags used when drawing move nothing. In the other case the whole
    // client area is used.
    if (FCaptionPosition == cpXY) {
        RECT m{0, 0, r.Width(), 0};
        const AnsiString text = Caption();
        Canvas()->SetFont(Font());
        DrawText(Canvas()->Handle(), text.c_str(), text.Length(), &m, DT_CALCRECT | DT_SINGLELINE);
        r = TRect(FCaptionX, FCaptionY, FCaptionX + m.right - m.left, FCaptionY + m.bottom - m.top);
    }
    return r;
}

void TKwShapeButton::DrawButtonText(TCanvas* C) {
    const AnsiString text = Caption();
    if (text.IsEmpty()) return;
    C->SetFont(Font());
    TRect r = GetCaptionRect();
    // The caption moves with the picture, which Paint also draws one pixel further down-right when
    // pressed.
    if (FState == bsDown) r = TRect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
    C->Brush()->SetStyle(bsClear);
    RECT w{r.Left, r.Top, r.Right, r.Bottom};
    DrawText(C->Handle(), text.c_str(), text.Length(), &w, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    C->Brush()->SetStyle(bsSolid);
}

void TKwShapeButton::Paint() {
    TCanvas* C = Canvas();
    if (IsDesigning()) {
        C->Pen()->SetStyle(psDash);
        C->Brush()->SetStyle(bsClear);
        C->Rectangle(TRect(0, 0, Width(), Height()));
        C->Brush()->SetStyle(bsSolid);
        C->Pen()->SetStyle(psSolid);
    }
    // There are only two pictures, so any state other than up and down is treated as up. In the
    // designer the button never looks pressed.
    if (IsDesigning() || FState == bsDisabled || FState == bsExclusive) FState = bsUp;
    TBitmap* picture = FState == bsUp ? FBitmapUp : FBitmapDown;
    if (!picture->Empty() && Width() > 0 && Height() > 0) {
        // The picture on a ground of the outside colour, shifted down-right
        // when pressed; what stays of that colour lets the parent show through.
        const TColor outside = FBitmap->TransparentColor();
        const int o = FState == bsUp ? 0 : 1;
        TBitmap fore;
        fore.SetPalette(CopyPalette(FBitmap->Palette()));
        fore.SetPixelFormat(pf24bit);
        fore.SetSize(Width(), Height());
        InitPalette(fore.Canvas()->Handle());
        fore.Canvas()->Brush()->SetColor(outside);
        fore.Canvas()->FillRect(TRect(0, 0, Width(), Height()));
        fore.Canvas()->Draw(o, o, picture);
        InitPalette(C->Handle());
        DrawTransparentBitmap(C, &fore, TRect(0, 0, Width(), Height()), TRect(0, 0, Width(), Height()), outside);
    }
    DrawButtonText(C);
}

void TKwShapeButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled() || !ControlAlive(this)) return;
    // A press beside the shape does not sink the button but still starts the tracking below. If
    // the pointer is then dragged onto the shape, MouseMove sinks it, and a release there clicks.
    if (!FPreciseClick || PtInMask(X, Y)) {
        FState = bsDown;
        Repaint();
    }
    FTracking = true;
}

// Does two separate things: it switches the hint and the cursor as the pointer crosses the edge of
// the shape, and it lets the face follow the pointer during a press.
void TKwShapeButton::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!ControlAlive(this)) return;
    const bool onShape = PtInMask(X, Y);
    if (FPreciseShowHint && !onShape) {
        // The user's settings are saved only on the way out of the shape. Without the flag, the
        // next move outside would save the values just overridden, and the originals would be
        // lost.
        if (!FHintSaved) {
            FHintSaved = true;
            FSavedShowHint = ShowHint();
            FSavedParentShowHint = ParentShowHint();
            SetShowHint(false);
            SetParentShowHint(false);
        }
    } else if (FPreciseClick && !onShape) {
        if (!FCursorSaved) {
            FCursorSaved = true;
            FSavedCursor = Cursor();
            SetCursor(crDefault);
        }
    } else {
        // Back on the shape, each setting is restored once and its flag cleared, so later changes
        // made by the program are not overwritten by further moves.
        if (FHintSaved) {
            FHintSaved = false;
            SetShowHint(FSavedShowHint);
            SetParentShowHint(FSavedParentShowHint);
        }
        if (FCursorSaved) {
            FCursorSaved = false;
            SetCursor(FSavedCursor);
        }
    }
    if (!FTracking) return;
    // With PreciseClick the shape decides, otherwise the whole client rectangle. MouseUp uses the
    // same test, so what is shown and what clicks agree.
    const bool inside = FPreciseClick ? onShape : X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
    const TButtonState state = inside ? bsDown : bsUp;
    if (state != FState) {
        FState = state;
        Repaint();
    }
}

void TKwShapeButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FTracking || !ControlAlive(this)) return;
    FTracking = false;
    const bool inside = FPreciseClick ? PtInMask(X, Y) : X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
    // The face comes up before the click, so the button does not look pressed during a handler
    // that takes long or shows a dialog.
    if (FState == bsDown) {
        FState = bsUp;
        Repaint();
    }
    // Stands last on purpose: the handler may free the button, and nothing here touches the object
    // afterwards.
    if (inside) Click();
}

void TKwShapeButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_HITTEST: {
        TGraphicControl::Dispatch(Message);
        auto& hit = MessageAs<TCMHitTest>(Message);
        // A result of 0 means that the control was not hit, so the mouse passes through the
        // transparent parts to what lies behind them.
        Message.Result = (!FPreciseClick || PtInMask(hit.XPos(), hit.YPos())) ? 1 : 0;
        return;
    }
    case CM_DIALOGCHAR: {
        auto& key = MessageAs<TWMKey>(Message);
        if (IsAccel(key.CharCode(), Caption()) && Enabled()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
        TGraphicControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_SYSCOLORCHANGE:
        TGraphicControl::Dispatch(Message);
        // The pictures contain bevel and border colours that were resolved when they were built.
        // When the system colours change, a repaint would show the old ones, so the pictures are
        // built again.
        BitmapChanged(nullptr);
        return;
    default: break;
    }
    TGraphicControl::Dispatch(Message);
}

// ===========================================================================
// TKwMenuButton

int KwMenuWidth(TControl* Control, TPopupMenu* Menu) {
    // Estimates the width of a menu before it is shown, because the position has to be chosen
    // first. 56 pixels are allowed on top of the widest caption, so a caption of 84 gives 140.
    // Only the top-level items are measured, and a missing or empty menu counts as 56.
    if (!Menu) return 56;
    TControlCanvas canvas;
    canvas.SetControl(Control);
    if (Screen) canvas.SetFont(Screen->MenuFont());
    int widest = 0;
    TMenuItem* items = Menu->Items();
    for (int i = 0; items && i < items->Count(); ++i)
        widest = std::max(widest, canvas.TextWidth(items->Items(i)->Caption()));
    return widest + 56;
}

void KwDropMenuBelow(TControl* Control, TPopupMenu* Menu) {
    // Opens the menu under the control's bottom-left corner, or flush with its right side when it
    // would not fit. The call returns after the menu has closed and its commands may have run, so
    // callers have to check afterwards whether the control still exists.
    TPoint p = Control->ClientToScreen(TPoint(0, Control->Height()));
    const int menuWidth = KwMenuWidth(Control, Menu);
    // The limit is that of the monitor the control is on, so that on a second screen the menu is
    // not moved without need.
    HMONITOR monitor = GetMonitorContainingPoint(p);
    const int right = monitor ? GetMonitorWorkArea(monitor).Right : GetActiveWorkAreaWidth(Control->Parent());
    // Example: a control at x = 880 that is 110 wide, a menu 160 wide and a limit of 1024. 880 +
    // 160 = 1040 is too far, so x becomes 880 - 50 = 830, and both right edges lie at 990.
    if (p.x + menuWidth > right) p.x -= menuWidth - Control->Width();
    // Lets the handlers of the menu find out which control opened it, as several buttons can share
    // one menu.
    Menu->SetPopupComponent(Control);
    Menu->Popup(p.x, p.y);
}

namespace {
// A left press on a menu button. A press within 100 ms of the last drop-down
// is the one that closed that menu: it only lets the mouse go. Any other
// drops the menu. Either way the click the press would make is skipped.
// False when the drop-down freed the button.
template <class Button>
bool PressMenuButton(Button* B, ULONGLONG& DropTime, bool& SkipNextClick) {
    // If the menu closed at tick 5000, a press at 5060 is swallowed and one at 5150 opens the menu
    // again. Setting the time to 0 makes sure that just one press is swallowed. 0 also stands for
    // no drop-down so far.
    if (DropTime != 0 && GetTickCount64() - DropTime < 100) {
        SkipNextClick = true;
        DropTime = 0;
        B->SetMouseCapture(false);
        return true;
    }
    B->DoDropDown();
    if (!ControlAlive(B)) return false;
    SkipNextClick = true;
    // Read after the menu has closed, not when it opened; otherwise a menu that stayed open longer
    // than 100 ms would open again with the very press that closed it.
    DropTime = GetTickCount64();
    return true;
}
}  // namespace

KW_IMPLEMENT_CLASS(TKwMenuButton)
void TKwMenuButton::DescribeClass(TClassBuilder<TKwMenuButton>& c) {
    using T = TKwMenuButton;
    c.Property("Width", &T::Width, &T::SetWidth).Default(110);
    c.Property("DropDownMenu", &T::DropDownMenu, &T::SetDropDownMenu);
    c.Property("ShowArrow", &T::ShowArrow, &T::SetShowArrow).Default(true);
    c.Property("OnDropDown", &T::OnDropDown);
}

TKwMenuButton::TKwMenuButton(TComponent* AOwner) : TKwBitBtn(AOwner) {
    // Without this flag the second press of a quick pair arrives as an ordinary press, so it takes
    // the same path through MouseDown as any other.
    ControlStyle >> csDoubleClicks;
    SetDragMode(dmManual);
    FWidth = 110;
}

void TKwMenuButton::SetDropDownMenu(TPopupMenu* Value) {
    FDropDownMenu = Value;
    // Asks the menu to report its end, so that Notification can clear the pointer. The button does
    // not own the menu.
    if (Value) Value->FreeNotification(this);
}

void TKwMenuButton::SetShowArrow(bool Value) {
    if (FShowArrow == Value) return;
    FShowArrow = Value;
    Invalidate();
}

void TKwMenuButton::Notification(TComponent* AComponent, TOperation Operation) {
    TKwBitBtn::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

// Lets the program prepare the menu just before it opens.
void TKwMenuButton::DropDown() { OnDropDown(FDropDownMenu); }

void TKwMenuButton::DoDropDown() {
    if (!FDropDownMenu) return;
    DropDown();
    // The handler may have freed the button or taken its menu away, so both are checked again
    // before the menu is shown.
    if (!ControlAlive(this) || !FDropDownMenu) return;
    KwDropMenuBelow(this, FDropDownMenu);
}

void TKwMenuButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKwBitBtn::MouseDown(Button, Shift, X, Y);
    // A press with Shift or Ctrl held stays a plain press: its click drops the menu.
    if (!ControlAlive(this) || Shift != TShiftState{ssLeft} || !FDropDownMenu || !FTracking) return;
    // A press within 100 ms of the last drop-down is the one that closed it.
    if (!PressMenuButton(this, FDropTime, FSkipNextClick)) return;
    // The menu's own message loop consumes the real release of the mouse button, so it is played
    // here to raise the face and end the tracking. The click this produces is the one swallowed
    // through FSkipNextClick.
    TKwBitBtn::MouseUp(Button, Shift, X, Y);
}

void TKwMenuButton::Click() {
    // Ends the detour that a key press takes: space leads to ChangeState, Click, MouseDown and the
    // menu, then the played release calls ChangeState and Click a second time. That second call
    // stops here, so one key press does not open the menu twice.
    if (FSkipNextClick) {
        FSkipNextClick = false;
        return;
    }
    // Without a menu this is a normal button. The same goes for Enter or Escape when
    // DropDownOnEnter is off: the click goes to OnClick and the menu stays closed.
    if (!FDropDownMenu || DialogKeyClick()) {
        TKwBitBtn::Click();
        return;
    }
    // Space, an accelerator or Enter press the button at its corner with the
    // left button alone, as the mouse would: the press takes the focus, sinks
    // the face and drops the menu, whatever keys are still held.
    MouseDown(mbLeft, TShiftState{ssLeft}, 0, 0);
}

void TKwMenuButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
        // F4 drops the menu; no click follows a key-down, so nothing is
        // left to be skipped (a skip set here would swallow the next real click).
        if (Message.WParam == VK_F4 && FDropDownMenu) {
            DoDropDown();
            if (!ControlAlive(this)) return;
        }
        break;
    case WM_MOUSEMOVE:
        // TrackMouseEvent reports a single leave and then has to be ordered again. The flag keeps
        // it from being called on every move and is cleared when the leave arrives.
        if (!FLeaveTracked && HandleAllocated()) {
            TRACKMOUSEEVENT t{};
            t.cbSize = sizeof t;
            t.dwFlags = TME_LEAVE;
            t.hwndTrack = WindowHandle();
            TrackMouseEvent(&t);
            FLeaveTracked = true;
        }
        break;
    case WM_MOUSELEAVE:
        FLeaveTracked = false;
        // The platform tells the control under the pointer that it left; the
        // button tells itself only when that was not it, so it hears one leave.
        TKwBitBtn::Dispatch(Message);
        if (ControlAlive(this) && PointerOver()) Perform(CM_MOUSELEAVE, 0, 0);
        return;
    default: break;
    }
    TKwBitBtn::Dispatch(Message);
}

TRect TKwMenuButton::GetCaptionRect() {
    TRect r = TKwBitBtn::GetCaptionRect();
    // 14 pixels at the right are kept free for the arrow.
    if (FShowArrow) r.Right -= 14;
    return r;
}

TRect TKwMenuButton::GetGlyphRect() {
    TRect r = TKwBitBtn::GetGlyphRect();
    if (FShowArrow) {
        // The picture has to follow the narrowed caption area. At the right it moves by the whole
        // 14 pixels, above or below the text by half of them, since it is centred there, and at
        // the left not at all.
        const int dx = Layout() == blGlyphRight ? 14 : (Layout() == blGlyphTop || Layout() == blGlyphBottom) ? 7 : 0;
        r = TRect(r.Left - dx, r.Top, r.Right - dx, r.Bottom);
    }
    return r;
}

void TKwMenuButton::Paint() {
    TKwBitBtn::Paint();
    if (!FShowArrow) return;
    const TRect cr = ClientRect();
    const int d = FDrawPressed ? 1 : 0;
    // The tip of the arrow. On a 110 x 25 button it lies at (98, 14), with the upper corners at
    // (95, 11) and (101, 11). Pressed, the whole triangle moves by one pixel with the face.
    const int ax = cr.Right - 12 + d, ay = cr.Top + cr.Height() / 2 + 2 + d;
    TCanvas* C = Canvas();
    const TColor color = Enabled() ? clWindowText : clBtnShadow;
    C->Pen()->SetColor(color);
    C->Brush()->SetColor(color);
    C->Brush()->SetStyle(bsSolid);
    const TPoint pts[3] = {TPoint(ax, ay), TPoint(ax - 3, ay - 3), TPoint(ax + 3, ay - 3)};
    C->Polygon(pts, 3);
}

// ===========================================================================
// TKwControlButton

KW_IMPLEMENT_CLASS(TKwControlButton)
void TKwControlButton::DescribeClass(TClassBuilder<TKwControlButton>& c) {
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);   // its value at creation
    using T = TKwControlButton;
    c.Property("Color", &T::Color, &T::SetColor).Default(clBtnFace);
    // With repeating on, the first extra click comes after InitialDelay and the following ones at
    // intervals of Delay, both in milliseconds.
    c.Property("Delay", &T::Delay, &T::SetDelay).Default(100);
    c.Property("Flat", &T::Flat, &T::SetFlat).Default(false);
    c.Property("Glyph", &T::Glyph);
    c.Property("InitialDelay", &T::InitialDelay, &T::SetInitialDelay).Default(400);
    c.Property("NumGlyphs", &T::NumGlyphs, &T::SetNumGlyphs)
        .NoDefault()
        .Stored([](const T& t) { return CellCountStored(t.NumGlyphs(), t.Glyph()); });
    c.Property("RepeatClicks", &T::RepeatClicks, &T::SetRepeatClicks).Default(false);
    c.Property("Style", &T::Style, &T::SetStyle).Default(cbsNone);
}

TKwControlButton::TKwControlButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(new TBitmap) {
    ControlStyle = TControlStyle{csCaptureMouse};
    FWidth = 17;
    FHeight = 21;
    FColor = clBtnFace;
    FParentColor = false;
    SetDragMode(dmManual);
    FGlyph->OnChange = TNotifyEvent(this, &TKwControlButton::GlyphChangedHandler);
}

TKwControlButton::~TKwControlButton() {
    FGlyph->OnChange = TNotifyEvent();
    delete FGlyph;
    // The timer is created without an owner, so nobody else frees it. It is null if repeating was
    // never used.
    delete FRepeatTimer;
}

void TKwControlButton::SetStyle(TKwControlButtonStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Invalidate();
}

void TKwControlButton::SetFlat(bool Value) {
    if (FFlat == Value) return;
    FFlat = Value;
    Repaint();
}

void TKwControlButton::SetNumGlyphs(TNumGlyphs Value) {
    if (FNumGlyphs == Value) return;
    FNumGlyphs = Value;
    Invalidate();
}

void TKwControlButton::GlyphChangedHandler(TObject*) {
    const int h = FGlyph->Height(), w = FGlyph->Width();
    // The same rule as in TKwBitBtn: square cells side by side, one to four of them, otherwise 1.
    // A picture that does not divide evenly leaves the count unchanged.
    if (h != 0 && w % h == 0) {
        const int cells = w / h;
        FNumGlyphs = cells >= 1 && cells <= 4 ? cells : 1;
    }
    Invalidate();
}

TPoint TKwControlButton::GetImageSize() const {
    return TPoint(FNumGlyphs > 0 ? FGlyph->Width() / FNumGlyphs : 0, FGlyph->Height());
}

void TKwControlButton::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
        FPointerOver = Message.Msg == CM_MOUSEENTER;
        TGraphicControl::Dispatch(Message);  // OnMouseEnter / OnMouseLeave
        // Only the flat and the themed look change under the pointer, so the standard look saves
        // the repaint.
        if (ControlAlive(this) && (FFlat || KwThemesEnabled())) Refresh();
        return;
    }
    TGraphicControl::Dispatch(Message);
}

void TKwControlButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (!ControlAlive(this)) return;
    if (Button == mbLeft && Enabled()) {
        if (!FDown) Invalidate();
        FDown = true;
        FTracking = true;
    }
    if (FRepeatClicks) {
        // Created at the first press that needs it, so that buttons without repeating carry no
        // timer. Each press starts again with the long delay, as the previous one left the short
        // interval behind.
        if (!FRepeatTimer) {
            FRepeatTimer = new TTimer(nullptr);
            FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TKwControlButton::TimerExpired));
        }
        FRepeatTimer->SetInterval(FInitialDelay);
        FRepeatTimer->SetEnabled(true);
    }
}

void TKwControlButton::TimerExpired(TObject*) {
    // The first tick ends the initial delay; from here on the shorter interval applies. With the
    // defaults the clicks come after 400, 500, 600 ms and so on.
    FRepeatTimer->SetInterval(FDelay);
    // If the capture has been lost, for example to a dialog opened by the click, the ticks go on
    // without clicking.
    if (FDown && MouseCapture()) {
        try {
            Click();
        } catch (...) {
            // Stops the repetition after an error; the handler would otherwise fail again on each
            // tick and pile up messages.
            if (ControlAlive(this) && FRepeatTimer) FRepeatTimer->SetEnabled(false);
            throw;
        }
    }
}

void TKwControlButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!ControlAlive(this)) return;
    if (FTracking) {
        FTracking = false;
        const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
        FDown = false;
        // Reset before the repaint, since the pointer may have left during the press.
        // UpdateTracking asks for the true position after the click.
        FPointerOver = false;
        Repaint();
        // The release counts as a click even when the timer has already sent some, so a short
        // press gives exactly one click and a long one gives one more at the end.
        if (inside) {
            Click();
            if (!ControlAlive(this)) return;
        }
        UpdateTracking();
    }
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

// After a click the pointer may be over something else, say because the handler opened a window,
// and no mouse message reports it. The position is therefore read directly, and the button sends
// itself the fitting enter or leave message, which also repaints it.
void TKwControlButton::UpdateTracking() {
    if (!(FFlat || KwThemesEnabled()) || !Enabled()) return;
    POINT p;
    GetCursorPos(&p);
    Perform(FindDragTarget(TPoint(p.x, p.y), true) == this ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

TRect TKwControlButton::DrawBtnFace(TRect R) {
    TCanvas* C = Canvas();
    if (FFlat) {
        // A flat button shows an edge only while Active() holds and is otherwise a plain area. R
        // takes over what the border leaves, so the fill does not cover it.
        if (Active()) R = DrawBorder(C, R, FDown ? fsStatus : fsPopup);
        C->Brush()->SetColor(Color());
    } else {
        R = FDown ? DrawBox(C, R, clBtnShadow) : DrawBorder(C, R, fsRaised);
        C->Brush()->SetColor(clBtnFace);
    }
    C->FillRect(R);
    return R;
}

TRect TKwControlButton::DrawSpinButton(TRect R) {
    TCanvas* C = Canvas();
    // Anything that is not left, up or right points down.
    const TDirection dir = FStyle == cbsLeft ? dirLeft : FStyle == cbsUp ? dirUp : FStyle == cbsRight ? dirRight : dirDown;
    if (FFlat) {
        if (Active()) R = DrawBorder(C, R, FDown ? fsStatus : fsPopup);
        C->Brush()->SetColor(Color());
    } else {
        R = FDown ? DrawBox(C, R, clBtnShadow) : DrawBorder(C, R, fsButtonUp);
        // The class is looked up by its registered name, so this unit needs no knowledge of the
        // spin edit. If it is not registered, or the owner's owner is something else, the button's
        // own colour is used.
        TClass spinEdit = GetClass("TKwSpinEdit");
        TComponent* outer = Owner() ? Owner()->Owner() : nullptr;
        C->Brush()->SetColor(spinEdit && outer && outer->InheritsFrom(spinEdit) ? clBtnFace : Color());
    }
    C->FillRect(R);
    DrawSpinArrow(C, R, uiWindows95, dir, FDown, Enabled());
    return R;
}

TRect TKwControlButton::DrawDropDownButton(TRect R) {
    TCanvas* C = Canvas();
    if (FFlat) {
        if (Active()) R = DrawBorder(C, R, FDown ? fsStatus : fsPopup);
        C->Brush()->SetColor(Color());
    } else {
        R = FDown ? DrawBox(C, R, clBtnShadow) : DrawBorder(C, R, fsButtonUp);
        C->Brush()->SetColor(clBtnFace);
    }
    C->FillRect(R);
    DrawDropDownArrow(C, R, uiWindows95, FDown, Enabled());
    return R;
}

void TKwControlButton::DrawGlyph(TRect R) {
    const int w = R.Width(), h = R.Height();
    if (w <= 0 || h <= 0) return;
    int cell = 0;
    // The cells are, from the left: normal, disabled, pressed. A pressed button needs a third cell
    // to look different, and pressed goes before disabled.
    if (FNumGlyphs > 2 && FDown)
        cell = 2;
    else if (FNumGlyphs >= 2 && !Enabled())
        cell = 1;
    TBitmap work;
    work.SetPixelFormat(pf24bit);
    work.SetSize(w, h);
    work.Canvas()->Brush()->SetColor(Color());
    // Takes the face from the canvas as the ground for the transparent pixels, so the face has to
    // be drawn before the glyph.
    work.Canvas()->CopyRect(TRect(0, 0, w, h), Canvas(), R);
    DrawFullTransparentBitmap(work.Canvas(), FGlyph, TRect(0, 0, w, h), TRect(cell * w, 0, (cell + 1) * w, h),
                              FGlyph->TransparentColor());
    Canvas()->Draw(R.Left, R.Top, &work);
}

void TKwControlButton::Paint() {
    TRect R = ClientRect();
    switch (FStyle) {
    case cbsNone:
        DrawBtnFace(R);
        if (!FGlyph->Empty()) {
            const TPoint s = GetImageSize();
            // The glyph is centred within the face less a one-pixel edge and moves with a press.
            R = CenterRect(TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1), s.x, s.y);
            if (FDown) R = TRect(R.Left + 1, R.Top + 1, R.Right + 1, R.Bottom + 1);
            DrawGlyph(R);
        }
        break;
    case cbsDropDown: DrawDropDownButton(R); break;
    default: DrawSpinButton(R); break;
    }
}

// ===========================================================================
// TKwToolbarButton

KW_IMPLEMENT_CLASS(TKwToolbarButton)
void TKwToolbarButton::DescribeClass(TClassBuilder<TKwToolbarButton>& c) {
    using T = TKwToolbarButton;
    c.Property("Caption", &T::GetCaption, &T::SetCaption);
    c.Property("Flat", &T::Flat, &T::SetFlat).Default(true);
    c.Property("HotGlyph", &T::HotGlyph, &T::SetHotGlyph);
    c.Property("HotNumGlyphs", &T::HotNumGlyphs, &T::SetHotNumGlyphs)
        .NoDefault()
        .Stored([](const T& t) { return CellCountStored(t.HotNumGlyphs(), t.HotGlyph()); });
    c.Property("IgnoreActionCaption", &T::IgnoreActionCaption, &T::SetIgnoreActionCaption).Default(false);
    c.Property("ShowCaption", &T::ShowCaption, &T::SetShowCaption).Default(true);
    c.Property("UseHotGlyph", &T::UseHotGlyph, &T::SetUseHotGlyph).Default(false);
}

TKwToolbarButton::TKwToolbarButton(TComponent* AOwner)
    : TSpeedButton(AOwner), FHotGlyph(new TBitmap), FStandardGlyph(new TBitmap) {
    // FStandardGlyph has no handler, because it is merely a copy kept while the hot glyph is
    // shown.
    FHotGlyph->OnChange = TNotifyEvent(this, &TKwToolbarButton::HotGlyphChangedHandler);
    // A speed button starts out raised, while the property's default here is true. The constructor
    // sets the value that an unstored property stands for.
    SetFlat(true);
}

TKwToolbarButton::~TKwToolbarButton() {
    FHotGlyph->OnChange = TNotifyEvent();
    delete FHotGlyph;
    delete FStandardGlyph;
}

void TKwToolbarButton::HotGlyphChangedHandler(TObject*) {
    const int h = FHotGlyph->Height(), w = FHotGlyph->Width();
    // Square cells, one to four, as with the other glyph buttons. This count is used only while
    // the hot glyph is shown.
    if (h != 0 && w % h == 0) {
        const int cells = w / h;
        FHotNumGlyphs = cells >= 1 && cells <= 4 ? cells : 1;
    }
    Invalidate();
}

void TKwToolbarButton::SetHotGlyph(TBitmap* Value) {
    FHotGlyph->Assign(Value);
    // Giving the button a hot glyph also switches it on; set UseHotGlyph to false afterwards if it
    // is not to be shown yet.
    FUseHotGlyph = true;
}

void TKwToolbarButton::SetHotNumGlyphs(TNumGlyphs Value) {
    FHotNumGlyphs = Value;
    Invalidate();
}

void TKwToolbarButton::SetCaption(const AnsiString& Value) {
    if (FShowCaption) {
        TSpeedButton::SetCaption(Value);
    } else {
        // Hidden: the caption, an empty one too, waits until it is shown again.
        FSavedCaption = Value;
        TSpeedButton::SetCaption("");
    }
}

void TKwToolbarButton::SetShowCaption(bool Value) {
    if (Value == FShowCaption) return;
    // Has to happen before the inherited caption is cleared below, or the text would be lost.
    if (!Value) FSavedCaption = GetCaption();
    FShowCaption = Value;
    TSpeedButton::SetCaption(Value ? FSavedCaption : AnsiString());
    Invalidate();
}

void TKwToolbarButton::DefineProperties(TFiler* Filer) {
    TSpeedButton::DefineProperties(Filer);
    // Written only while the caption is hidden, so that the waiting text survives saving and
    // loading.
    Filer->DefineProperty(
        "SaveCaption", [this](TReader* r) { FSavedCaption = r->ReadString(); },
        [this](TWriter* w) { w->WriteString(FSavedCaption); }, !FShowCaption);
}

void TKwToolbarButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    // Prepares for the enter message that can follow a press although the pointer never left. The
    // handler below then knows that the hot glyph is already on the button.
    if (ControlAlive(this) && FUseHotGlyph) FGlyphChanging = true;
}

void TKwToolbarButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        FPointerOver = true;
        TSpeedButton::Dispatch(Message);
        if (!ControlAlive(this)) return;
        if (FUseHotGlyph && Enabled()) {
            // With the flag set, the hot glyph is already shown and the message merely clears the
            // flag. Swapping again would save the hot glyph as the standard one, and the original
            // picture would be lost.
            if (FGlyphChanging) {
                FGlyphChanging = false;
            } else {
                FGlyphChanging = true;
                // The present glyph and its count are saved before they are replaced. The count is
                // set after the picture, since a speed button derives one from the shape of a new
                // glyph.
                FStandardGlyph->Assign(Glyph());
                FStandardNumGlyphs = NumGlyphs();
                TSpeedButton::SetGlyph(FHotGlyph);
                TSpeedButton::SetNumGlyphs(FHotNumGlyphs);
            }
            Repaint();
        }
        return;
    case CM_MOUSELEAVE:
        TSpeedButton::Dispatch(Message);
        if (!ControlAlive(this)) return;
        FPointerOver = false;
        if (FUseHotGlyph && Enabled()) {
            if (FStandardNumGlyphs > 0) {
                // Picture first, then count, for the same reason as on entering.
                TSpeedButton::SetGlyph(FStandardGlyph);
                TSpeedButton::SetNumGlyphs(FStandardNumGlyphs);
            }
            FGlyphChanging = false;
            Repaint();
        }
        return;
    case CM_DIALOGCHAR: {
        auto& key = MessageAs<TWMKey>(Message);
        if (IsAccel(key.CharCode(), GetCaption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
            // A button in a group has to toggle by itself here, as the mouse path that would do it
            // is not used. Click follows in either case.
            if (GroupIndex() > 0) {
                const bool wasDown = Down();
                SetDown(!wasDown);
                if (!wasDown && Down()) Repaint();
            }
            Click();
            Message.Result = 1;
            return;
        }
        break;
    }
    default: break;
    }
    TSpeedButton::Dispatch(Message);
}

// ===========================================================================
// TKwMenuToolbarButton

KW_IMPLEMENT_CLASS(TKwMenuToolbarButton)
void TKwMenuToolbarButton::DescribeClass(TClassBuilder<TKwMenuToolbarButton>& c) {
    using T = TKwMenuToolbarButton;
    c.Property("Margin", &T::Margin, &T::SetMargin).Default(2);
    c.Property("Width", &T::Width, &T::SetWidth).Default(40);
    c.Property("DropDownMenu", &T::DropDownMenu, &T::SetDropDownMenu);
    c.Property("ShowArrow", &T::ShowArrow, &T::SetShowArrow).Default(true);
    c.Property("OnDropDown", &T::OnDropDown);
}

TKwMenuToolbarButton::TKwMenuToolbarButton(TComponent* AOwner) : TKwToolbarButton(AOwner) {
    ControlStyle >> csDoubleClicks;
    SetDragMode(dmManual);
    FWidth = 40;
    // Matches the default in DescribeClass, so an unchanged margin is not stored.
    SetMargin(2);
}

void TKwMenuToolbarButton::SetDropDownMenu(TPopupMenu* Value) {
    FDropDownMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TKwMenuToolbarButton::SetShowArrow(bool Value) {
    if (FShowArrow == Value) return;
    FShowArrow = Value;
    Invalidate();
}

void TKwMenuToolbarButton::Notification(TComponent* AComponent, TOperation Operation) {
    TKwToolbarButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

void TKwMenuToolbarButton::DropDown() { OnDropDown(FDropDownMenu); }

void TKwMenuToolbarButton::DoDropDown() {
    if (!FDropDownMenu) return;
    DropDown();
    if (!ControlAlive(this) || !FDropDownMenu) return;
    KwDropMenuBelow(this, FDropDownMenu);
    // A grouped button that is still up after the menu has closed is clicked, as the choice from
    // its menu makes it the current one of its group.
    if (ControlAlive(this) && GroupIndex() > 0 && !Down()) Click();
}

void TKwMenuToolbarButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKwToolbarButton::MouseDown(Button, Shift, X, Y);
    if (!ControlAlive(this) || !FDropDownMenu || Shift != TShiftState{ssLeft}) return;
    // With an arrow, the face is split: on a button 40 wide, X from 0 to 24 is an ordinary press,
    // and 25 to 39 opens the menu. Without the arrow the whole face opens it.
    if (FShowArrow && X < Width() - 15) return;
    if (!PressMenuButton(this, FDropTime, FSkipNextClick)) return;
    // The menu took the real release, so it is played here to let the face come up. The click it
    // causes is caught in Click by FSkipNextClick.
    TSpeedButton::MouseUp(Button, Shift, X, Y);
}

void TKwMenuToolbarButton::Click() {
    if (FSkipNextClick) {
        FSkipNextClick = false;
        return;
    }
    TKwToolbarButton::Click();
}

void TKwMenuToolbarButton::Paint() {
    TKwToolbarButton::Paint();
    if (!FShowArrow) return;
    TCanvas* C = Canvas();
    // bsExclusive is the state of a grouped button that stays down, which looks pressed too.
    const bool pressed = FState == bsDown || FState == bsExclusive;
    const int d = pressed ? 1 : 0;
    // A flat button shows the dividing line only under the pointer, like its edge. At a width of
    // 40 the light line lies at x = 25 and the dark one at 24. Pressed, only the dark line is
    // drawn, at 25.
    if ((FPointerOver && Enabled()) || !Flat()) {
        const int x = Width() - 15 + d;
        if (!pressed) {
            C->Pen()->SetColor(clBtnHighlight);
            C->MoveTo(x, 0);
            C->LineTo(x, Height());
        }
        C->Pen()->SetColor(clBtnShadow);
        C->MoveTo(x - 1, 0);
        C->LineTo(x - 1, Height());
    }
    const TRect cr = ClientRect();
    // Eight pixels from the right edge is about the middle of the arrow strip; on a button 40 wide
    // the tip is at x = 32.
    const int ax = cr.Right - 8 + d, ay = cr.Top + cr.Height() / 2 + 2 + d;
    const TColor color = Enabled() ? clWindowText : clBtnShadow;
    C->Pen()->SetColor(color);
    C->Brush()->SetColor(color);
    C->Brush()->SetStyle(bsSolid);
    const TPoint pts[3] = {TPoint(ax, ay), TPoint(ax - 3, ay - 3), TPoint(ax + 3, ay - 3)};
    C->Polygon(pts, 3);
}

// ===========================================================================
// TKwToolButton

KW_IMPLEMENT_CLASS(TKwToolButton)
void TKwToolButton::DescribeClass(TClassBuilder<TKwToolButton>& c) {
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);   // its value at creation
    using T = TKwToolButton;
    // Has to come before GroupIndex, because SetToolStyle sets the group index to 0.
    c.Property("ToolStyle", &T::ToolStyle, &T::SetToolStyle).Default(tsButton);
    c.Property("DropDownMenu", &T::DropDownMenu, &T::SetDropDownMenu);
    c.Property("Images", &T::Images, &T::SetImages);
    c.Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1).Stored(&T::IsImageIndexStored);
    c.Property("DisabledIndex", &T::DisabledIndex, &T::SetDisabledIndex).Default(-1);
    c.Property("DownIndex", &T::DownIndex, &T::SetDownIndex).Default(-1);
    c.Property("HotIndex", &T::HotIndex, &T::SetHotIndex).Default(-1);
    // Layout, caption and style are stored only when the button does not follow the toolbar.
    // Otherwise they are taken from the toolbar again after loading, and stored values would
    // switch the following off.
    c.Property("Layout", &T::Layout, &T::SetLayout).Stored([](const T& t) { return !t.UseToolbarButtonLayout(); });
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taCenter);
    c.Property("ShowCaption", &T::ShowCaption, &T::SetShowCaption).Stored([](const T& t) { return !t.UseToolbarShowCaption(); });
    c.Property("VisualStyle", &T::VisualStyle, &T::SetVisualStyle).Stored([](const T& t) { return !t.UseToolbarVisualStyle(); });
    c.Property("GradientColorStyle", &T::GradientColorStyle, &T::SetGradientColorStyle)
        .Stored([](const T& t) { return !t.UseToolbarVisualStyle(); });
    c.Property("SelectionColorStart", &T::SelectionColorStart, &T::SetSelectionColorStart).Default(clBtnFace);
    c.Property("SelectionColorStop", &T::SelectionColorStop, &T::SetSelectionColorStop).Default(clBtnShadow);
    c.Property("SelectionFrameColor", &T::SelectionFrameColor, &T::SetSelectionFrameColor).Default(cl3DDkShadow);
    c.Property("UseToolbarButtonLayout", &T::UseToolbarButtonLayout, &T::SetUseToolbarButtonLayout).Default(true);
    c.Property("UseToolbarButtonSize", &T::UseToolbarButtonSize, &T::SetUseToolbarButtonSize).Default(true);
    c.Property("UseToolbarShowCaption", &T::UseToolbarShowCaption, &T::SetUseToolbarShowCaption).Default(true);
    c.Property("UseToolbarVisualStyle", &T::UseToolbarVisualStyle, &T::SetUseToolbarVisualStyle).Default(true);
    c.Property("Flat", &T::Flat, &T::SetFlat).Default(true);
    c.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(true);
    c.Property("GroupIndex", &T::GroupIndex, &T::SetGroupIndex).Default(0);
    c.Property("Down", &T::Down, &T::SetDown).Default(false).Stored(&T::IsDownStored);
    c.Property("AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp).Default(false);
    c.Property("Color", &T::Color, &T::SetColor).Default(clBtnFace);
    // Width and height share one test, so the two are stored either together or not at all.
    c.Property("Width", &T::Width, [](T& t, int v) { t.SetWidth(v); }).Stored(&T::WidthStored);
    c.Property("Height", &T::Height, [](T& t, int v) { t.SetHeight(v); }).Stored(&T::WidthStored);
    c.Property("OnDropDown", &T::OnDropDown);
    c.Property("OnMouseEnter", &T::OnMouseEnter);
    c.Property("OnMouseLeave", &T::OnMouseLeave);
}

namespace {
// The comma expression runs the registration for its effect and gives the constant a value. It
// runs at program start, like the registration of the other buttons.
const bool gToolButtonRegistered = (RegisterClasses({TKwToolButton::StaticClass()}), true);
// The width of the strip for the arrow. It is added to the toolbar's button width and left out
// when image and caption are laid out.
constexpr int ArrowPart = 14;

// The stay-down pattern: one 8 x 8 bitmap per colour pair, shared.
TBitmap* StayDownPattern(TColor Back, TColor Dots) {
    // The cache owns the bitmaps and callers only borrow them. When the vector grows, it moves the
    // pointers and not the bitmaps, so a pattern handed out earlier stays valid.
    static std::vector<std::pair<std::pair<TColor, TColor>, std::unique_ptr<TBitmap>>> patterns;
    for (auto& p : patterns)
        if (p.first.first == Back && p.first.second == Dots) return p.second.get();
    auto b = std::make_unique<TBitmap>();
    b->SetSize(8, 8);
    b->Canvas()->Brush()->SetColor(Back);
    b->Canvas()->FillRect(TRect(0, 0, 8, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (x % 2 == y % 2) b->Canvas()->SetPixels(x, y, Dots);
    patterns.emplace_back(std::make_pair(Back, Dots), std::move(b));
    return patterns.back().second.get();
}
}  // namespace

TKwToolButton::TKwToolButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FImageChangeLink(std::make_unique<TChangeLink>()) {
    ControlStyle = TControlStyle{csCaptureMouse};
    FWidth = 25;
    FHeight = 25;
    FColor = clBtnFace;
    FParentColor = false;
    FImageChangeLink->OnChange = TNotifyEvent(this, &TKwToolButton::ImageListChange);
}

TKwToolButton::~TKwToolButton() {
    // The list may live on, so it must forget the link before the link is destroyed with this
    // object.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

bool TKwToolButton::WidthStored() const {
    // The size is stored when the button has one of its own, when it is not on a toolbar, or when
    // it differs from the toolbar's. A button widened for its caption falls under the last case.
    if (!FUseToolbarButtonSize) return true;
    auto* bar = dynamic_cast<TKwToolbar*>(Parent());
    return !bar || FWidth != bar->ButtonWidth() || FHeight != bar->ButtonHeight();
}

// With a click action of its own, the button is split: the face clicks and the arrow opens the
// menu. Without one, the whole face opens the menu.
bool TKwToolButton::IsSplitButton() const { return FToolStyle == tsDropDown && (bool(OnClick) || Action()); }

void TKwToolButton::DropDown() { OnDropDown(static_cast<TObject*>(FDropDownMenu)); }

TCustomImageList* TKwToolButton::ShownImages() const {
    // The button's own list goes before the toolbar's; null means there is no image to show.
    if (FImages) return FImages;
    if (auto* bar = dynamic_cast<TKwToolbar*>(Parent())) return bar->Images();
    return nullptr;
}

void TKwToolButton::SetState(TKwToolButtonState S) {
    if (S == FState) return;
    FState = S;
    Invalidate();
}

void TKwToolButton::SetToolStyle(TKwToolStyle Value) {
    if (Value == FToolStyle) return;
    FToolStyle = Value;
    // A drop-down button cannot belong to a group, and the index starts afresh for the other style
    // too.
    FGroupIndex = 0;
    // The arrow strip is added or taken away: 25 becomes 39 and back. During loading the stored
    // width already includes it. The base setter is used because the one here would stop the
    // button from following the toolbar's size.
    if (!ComponentState().Contains(csLoading))
        TControl::SetWidth(FWidth + (Value == tsDropDown ? ArrowPart : -ArrowPart));
    Invalidate();
}

void TKwToolButton::SetDropDownMenu(TPopupMenu* Value) {
    if (Value == FDropDownMenu) return;
    FDropDownMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TKwToolButton::SetImages(TCustomImageList* Value) {
    // Accepts null, and Notification uses this to cut the connection when the list goes away.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink.get());
        FImages->FreeNotification(this);
    }
    CheckMinSize();
    Invalidate();
}

void TKwToolButton::ImageListChange(TObject* Sender) {
    if (Sender != FImages) return;
    CheckMinSize();
    Invalidate();
}

void TKwToolButton::CheckMinSize() {
    // Looks at the button's own list only. It makes the button larger when an image would not fit
    // and never smaller.
    if (!FImages) return;
    if (FWidth < FImages->Width()) TControl::SetWidth(FImages->Width());
    if (FHeight < FImages->Height()) TControl::SetHeight(FImages->Height());
}

#define KW_TOOL_SETTER(Name, Type, Field)       \
    void TKwToolButton::Name(Type Value) {      \
        if (Value == Field) return;             \
        Field = Value;                          \
        Invalidate();                           \
    }
KW_TOOL_SETTER(SetImageIndex, int, FImageIndex)
KW_TOOL_SETTER(SetDisabledIndex, int, FDisabledIndex)
KW_TOOL_SETTER(SetDownIndex, int, FDownIndex)
KW_TOOL_SETTER(SetHotIndex, int, FHotIndex)
KW_TOOL_SETTER(SetAlignment, TAlignment, FAlignment)
KW_TOOL_SETTER(SetGradientColorStyle, TKwGradientColorStyle, FGradientColorStyle)
KW_TOOL_SETTER(SetSelectionColorStart, TColor, FSelectionColorStart)
KW_TOOL_SETTER(SetSelectionColorStop, TColor, FSelectionColorStop)
KW_TOOL_SETTER(SetSelectionFrameColor, TColor, FSelectionFrameColor)
KW_TOOL_SETTER(SetTransparent, bool, FTransparent)
#undef KW_TOOL_SETTER

void TKwToolButton::SetAllowAllUp(bool Value) {
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TKwToolButton::SetFlat(bool Value) {
    if (Value == FFlat) return;
    FFlat = Value;
    Repaint();
}

void TKwToolButton::SetLayout(TButtonLayout Value) {
    FLayout = Value;
    // A value set by the program or read from the stream means that the button goes its own way
    // from now on. A value pushed by the toolbar arrives while FPickingUp is up and keeps the
    // button following. The caption and style setters work the same way.
    if (!FPickingUp) FUseToolbarButtonLayout = false;
    Invalidate();
}

void TKwToolButton::SetShowCaption(bool Value) {
    FShowCaption = Value;
    if (!FPickingUp) FUseToolbarShowCaption = false;
    Invalidate();
}

void TKwToolButton::SetVisualStyle(TKwVisualStyle Value) {
    FVisualStyle = Value;
    if (!FPickingUp) FUseToolbarVisualStyle = false;
    Invalidate();
}

void TKwToolButton::SetWidth(int Value) {
    // The size can also be stored for a button that follows the toolbar, namely when it differs,
    // so loading it must not switch the following off.
    if (!FPickingUp && !ComponentState().Contains(csLoading)) FUseToolbarButtonSize = false;
    TControl::SetWidth(Value);
    Invalidate();
}

void TKwToolButton::SetHeight(int Value) {
    if (!FPickingUp && !ComponentState().Contains(csLoading)) FUseToolbarButtonSize = false;
    TControl::SetHeight(Value);
    Invalidate();
}

void TKwToolButton::SetUseToolbarButtonLayout(bool Value) {
    FUseToolbarButtonLayout = Value;
    // The button sends itself the toolbar's message, which fetches the current value if it is to
    // follow. While reading, the toolbar may not be complete, so this is left to Loaded.
    if (Parent() && !ComponentState().Contains(csReading)) Perform(CM_TOOLBARBUTTONLAYOUTCHANGED, 0, 0);
    Invalidate();
}

void TKwToolButton::SetUseToolbarButtonSize(bool Value) {
    FUseToolbarButtonSize = Value;
    if (Parent() && !ComponentState().Contains(csReading)) Perform(CM_TOOLBARBUTTONSIZECHANGED, 0, 0);
    Invalidate();
}

void TKwToolButton::SetUseToolbarShowCaption(bool Value) {
    FUseToolbarShowCaption = Value;
    if (Parent() && !ComponentState().Contains(csReading)) Perform(CM_TOOLBARSHOWCAPTIONCHANGED, 0, 0);
    Invalidate();
}

void TKwToolButton::SetUseToolbarVisualStyle(bool Value) {
    FUseToolbarVisualStyle = Value;
    if (Parent() && !ComponentState().Contains(csReading)) Perform(CM_TOOLBARVISUALSTYLECHANGED, 0, 0);
    Invalidate();
}

void TKwToolButton::SetGroupIndex(int Value) {
    // A drop-down button takes no group, whatever value is asked for.
    if (FToolStyle == tsDropDown) {
        FGroupIndex = 0;
        return;
    }
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    UpdateExclusive();
}

void TKwToolButton::SetDown(bool Value) {
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    // In a group that must keep one button down, the down one cannot be released directly; it
    // comes up only when another one is pressed.
    if (FDown && !FAllowAllUp) return;
    FDown = Value;
    if (Value) {
        // Coming from the pressed state, MouseUp repaints the button anyway, so just the change
        // from up needs a repaint of its own.
        if (FState == tbsUp) Invalidate();
        FState = tbsExclusive;
        // Sent after FDown is set, because the receivers ask the sender for it before they come
        // up.
        UpdateExclusive();
    } else {
        FState = tbsUp;
        Repaint();
    }
}

void TKwToolButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent()) return;
    TMessage m{};
    m.Msg = CM_BUTTONPRESSED;
    m.WParam = static_cast<WPARAM>(FGroupIndex);
    // The receiver casts the value back to TControl and then asks for the real type. The sender
    // has to convert to TControl first, as the raw cast does not adjust the pointer. Because of
    // this, speed buttons can take part in the same group.
    m.LParam = reinterpret_cast<LPARAM>(static_cast<TControl*>(this));
    Parent()->Broadcast(m);
}

void TKwToolButton::PickupToolbarStyles() {
    if (!Parent()) return;
    // The order matters: the size comes after caption and layout, because ToolbarSize works out
    // the width from both of them.
    Perform(CM_TOOLBARSHOWCAPTIONCHANGED, 0, 0);
    Perform(CM_TOOLBARBUTTONLAYOUTCHANGED, 0, 0);
    Perform(CM_TOOLBARBUTTONSIZECHANGED, 0, 0);
    Perform(CM_TOOLBARVISUALSTYLECHANGED, 0, 0);
}

void TKwToolButton::Loaded() {
    TGraphicControl::Loaded();
    PickupToolbarStyles();
}

void TKwToolButton::SetParent(TWinControl* AParent) {
    TGraphicControl::SetParent(AParent);
    // While loading, the toolbar's own properties may still be missing; Loaded catches up when
    // everything has been read.
    if (!ComponentState().Contains(csLoading)) PickupToolbarStyles();
}

void TKwToolButton::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Goes through the setter, so that the change link is taken off the list as well.
    if (AComponent == FImages) SetImages(nullptr);
    if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

void TKwToolButton::DefineProperties(TFiler* Filer) {
    TGraphicControl::DefineProperties(Filer);
    // These names come from older forms. They have a reader but no writer, so old forms load and
    // the names disappear at the next save. The first two values have no counterpart and are
    // merely read past.
    Filer->DefineProperty("GradientColorDefault", [](TReader* r) { TKwOldPropReader::ReadOldBooleanProp(r); }, nullptr,
                          false);
    Filer->DefineProperty("ThemeAware", [](TReader* r) { TKwOldPropReader::ReadOldBooleanProp(r); }, nullptr, false);
    auto color = [](TReader* r) {
        // A colour may be stored as a name or as a number, and the next value's type tells which.
        // A name that is not known gives clNone.
        const AnsiString ident = r->NextValue() == vaIdent ? r->ReadIdent() : AnsiString();
        if (!ident.IsEmpty()) {
            std::int32_t v = 0;
            return IdentToColor(ident, v) ? static_cast<TColor>(v) : clNone;
        }
        return static_cast<TColor>(r->ReadInteger());
    };
    Filer->DefineProperty("GradientColorStart", [this, color](TReader* r) { SetSelectionColorStart(color(r)); }, nullptr,
                          false);
    Filer->DefineProperty("GradientColorStop", [this, color](TReader* r) { SetSelectionColorStop(color(r)); }, nullptr,
                          false);
    Filer->DefineProperty("FrameColor", [this, color](TReader* r) { SetSelectionFrameColor(color(r)); }, nullptr, false);
    Filer->DefineProperty("UseGradients", [this](TReader* r) {
        // Only true carries meaning here: it selects the gradient style. False leaves the style as
        // it is, so the button can go on following the toolbar.
        if (r->ReadBoolean()) SetVisualStyle(vsGradient);
    }, nullptr, false);
}

void TKwToolButton::ToolbarSize() {
    auto* bar = dynamic_cast<TKwToolbar*>(Parent());
    if (!bar) return;
    int w = bar->ButtonWidth();
    if (FShowCaption) {
        TControlCanvas canvas;
        canvas.SetControl(this);
        canvas.SetFont(Font());
        const int text = canvas.TextWidth(Caption());
        // Beside the image, both widths and 12 pixels of room are needed: image 16 and text 40
        // give 68, which beats a toolbar width of 25. With the image above or below, the text plus
        // 8 is enough, here 48. A drop-down button gets the arrow strip on top, so 68 becomes 82.
        if (FLayout == blGlyphLeft || FLayout == blGlyphRight)
            w = std::max(w, GetImageSize().x + text + 12);
        else
            w = std::max(w, text + 8);
    }
    // The base method is called directly, so that the button's own size setters do not take this
    // for a size chosen by the user.
    TControl::SetBounds(FLeft, FTop, w + (FToolStyle == tsDropDown ? ArrowPart : 0), bar->ButtonHeight());
}

void TKwToolButton::Dispatch(TMessage& Message) {
    auto* bar = dynamic_cast<TKwToolbar*>(Parent());
    switch (Message.Msg) {
    case CM_TOOLBARSHOWCAPTIONCHANGED:
        if (FUseToolbarShowCaption && bar) {
            // Raised for this block, so that the setter below knows the value comes from the
            // toolbar and leaves the Use flag alone.
            TFlagUp up(FPickingUp);
            SetShowCaption(bar->ShowButtonCaptions());
        }
        return;
    case CM_TOOLBARBUTTONLAYOUTCHANGED:
        if (FUseToolbarButtonLayout && bar) {
            TFlagUp up(FPickingUp);
            SetLayout(bar->ButtonLayout());
        }
        return;
    case CM_TOOLBARBUTTONSIZECHANGED:
        if (FUseToolbarButtonSize && bar) {
            TFlagUp up(FPickingUp);
            ToolbarSize();
        }
        return;
    case CM_TOOLBARVISUALSTYLECHANGED:
        if (FUseToolbarVisualStyle && bar) {
            TFlagUp up(FPickingUp);
            SetVisualStyle(bar->VisualStyle());
            SetGradientColorStyle(bar->GradientColorStyle());
        }
        return;
    case CM_TEXTCHANGED:
        TGraphicControl::Dispatch(Message);
        // A different caption can need a different width, so the toolbar's values and with them
        // the size are worked out again.
        PickupToolbarStyles();
        Invalidate();
        return;
    case CM_BUTTONPRESSED: {
        auto* sender = reinterpret_cast<TControl*>(Message.LParam);
        if (static_cast<int>(Message.WParam) == FGroupIndex && sender != this) {
            // The message can come from either kind of button, and both are treated alike: if the
            // sender is down, this one comes up, and its AllowAllUp is taken over. FDown is
            // written directly, since SetDown could refuse the release.
            if (auto* other = dynamic_cast<TKwToolButton*>(sender)) {
                if (other->Down() && FDown) {
                    FDown = false;
                    FState = tbsUp;
                    Invalidate();
                }
                FAllowAllUp = other->AllowAllUp();
            } else if (auto* speed = dynamic_cast<TSpeedButton*>(sender)) {
                if (speed->Down() && FDown) {
                    FDown = false;
                    FState = tbsUp;
                    Invalidate();
                }
                FAllowAllUp = speed->AllowAllUp();
            }
        }
        return;
    }
    case CM_DIALOGCHAR:
        if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && Enabled() && Visible() && Parent() &&
            Parent()->Showing()) {
            // The accelerator does what a press on the main part would do: a click for a plain or
            // split button, the menu for a pure drop-down button.
            if (FToolStyle == tsButton || IsSplitButton())
                Click();
            else
                DoDropDown();
            Message.Result = 1;
            return;
        }
        break;
    case CM_MOUSEENTER:
        FPointerOver = true;
        TGraphicControl::Dispatch(Message);
        OnMouseEnter(this);
        if (HotTrackingStyle()) Refresh();
        return;
    case CM_MOUSELEAVE:
        // While the menu is open the pointer is over the menu, but the button should stay lit, so
        // the leave is not recorded.
        if (!FInDropDown) FPointerOver = false;
        TGraphicControl::Dispatch(Message);
        OnMouseLeave(this);
        if (HotTrackingStyle()) Refresh();
        return;
    default: break;
    }
    TGraphicControl::Dispatch(Message);
}

// --- mouse --------------------------------------------------------------------

void TKwToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (!ControlAlive(this)) return;
    // Decides whether the press opens the menu: on the arrow strip, or anywhere if the button is
    // not split. Shift or Ctrl held down makes it an ordinary press.
    if (FToolStyle == tsDropDown && FDropDownMenu && Shift == TShiftState{ssLeft} &&
        (X >= Width() - ArrowPart || !IsSplitButton())) {
        // A press within 100 ms of the menu closing is the one that closed it:
        // it only lets the mouse go. The menu's loop keeps the press that
        // closes it, so no later press is owed to the menu: the next press on
        // the main part is the user's next click.
        if (FDropTime != 0 && GetTickCount64() - FDropTime < 100) {
            FDropTime = 0;
            SetMouseCapture(false);
        } else {
            FState = tbsDropDown;
            Repaint();
            DoDropDown();
            if (!ControlAlive(this)) return;
            FDropTime = GetTickCount64();
        }
        // The menu has consumed the real release, so it is played here. FTracking was not set on
        // this path, so no click results; the call just brings a drop-down button back to its up
        // state.
        MouseUp(Button, Shift, X, Y);
        return;
    }
    if (Button != mbLeft || !Enabled()) return;
    if (FToolStyle == tsDropDown) {
        if (!FDown) FState = tbsDown;
    } else if (!(FDown && FState != tbsExclusive)) {
        FState = tbsDown;
    }
    Invalidate();
    FTracking = true;
}

void TKwToolButton::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (FTracking) {
        // A button that stays down keeps its look wherever the pointer goes. Any other one sinks
        // and rises as the pointer enters and leaves.
        const TKwToolButtonState s = Inside(X, Y) ? (FDown ? tbsExclusive : tbsDown) : (FDown ? tbsExclusive : tbsUp);
        SetState(s);
    } else if (!FPointerOver) {
        // Makes up for an enter message that did not arrive, so the button lights up at the next
        // move at the latest.
        UpdateTracking();
    }
}

void TKwToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!ControlAlive(this)) return;
    if (FTracking) {
        FTracking = false;
        const bool inside = Inside(X, Y);
        bool doClick = inside;
        if (FGroupIndex == 0) {
            FState = tbsUp;
            FPointerOver = false;
            if (inside) Repaint();
        } else if (inside) {
            const bool was = FDown;
            SetDown(!FDown);
            // In a group the click counts only if the state has really changed. Pressing the only
            // down button again, with AllowAllUp off, therefore raises no OnClick.
            doClick = was != FDown;
            if (FDown) {
                FState = tbsExclusive;
                Repaint();
            }
        } else {
            if (FDown) FState = tbsExclusive;
            Repaint();
        }
        if (doClick) Click();
        if (!ControlAlive(this)) return;
        // FPointerOver was cleared above for a plain button; this finds out after the click
        // whether the pointer is still here.
        UpdateTracking();
    }
    if (FToolStyle == tsDropDown) {
        FState = tbsUp;
        Repaint();
        UpdateTracking();
    }
}


void TKwToolButton::UpdateTracking() {
    if (!HotTrackingStyle() || !Enabled()) return;
    POINT p;
    GetCursorPos(&p);
    Perform(FindDragTarget(TPoint(p.x, p.y), true) == this ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

void TKwToolButton::DoDropDown() {
    if (!FDropDownMenu) return;
    // Keeps the button lit while the menu is open, as the CM_MOUSELEAVE handler reads it. It has
    // to be cleared on each way out on which the button still exists, or the button would stay
    // lit.
    FInDropDown = true;
    try {
        DropDown();
        if (ControlAlive(this) && FDropDownMenu) {
            KwDropMenuBelow(this, FDropDownMenu);
            if (ControlAlive(this) && FGroupIndex > 0 && !FDown) Click();
        }
    } catch (...) {
        if (ControlAlive(this)) FInDropDown = false;
        throw;
    }
    if (ControlAlive(this)) FInDropDown = false;
}

// --- painting -------------------------------------------------------------------

bool TKwToolButton::Active() const {
    // Any of these states gives the button a border in the hot-tracking looks. In the designer it
    // is always drawn, so that the button can be seen.
    return FState == tbsDown || FState == tbsExclusive || FState == tbsDropDown ||
           (FPointerOver && FState != tbsDisabled) || ComponentState().Contains(csDesigning);
}

bool TKwToolButton::Pressed() const {
    // While the menu of a split button is open, only its arrow part is sunk, so the main face does
    // not count as pressed and its content stays in place.
    return FState == tbsDown || FState == tbsExclusive || (FState == tbsDropDown && !IsSplitButton());
}

TPoint TKwToolButton::GetImageSize() {
    TCustomImageList* list = ShownImages();
    if (!list || FImageIndex == -1) return TPoint(0, 0);
    return TPoint(list->Width(), list->Height());
}

// Lays out image and caption as one block with a gap of 4 pixels, centred in the client area less
// a margin of 2 and the arrow strip. The block is then moved to one side for other alignments, and
// finally shifted if pressed. Without a caption the image alone is centred.
void TKwToolButton::GetImageAndCaptionRects(TRect& ImageRect, TRect& CaptionRect) {
    const TPoint size = GetImageSize();
    const int W = size.x, H = size.y;
    TRect A = ClientRect();
    if (FToolStyle == tsDropDown) A.Right -= ArrowPart;
    A = TRect(A.Left + 2, A.Top + 2, A.Right - 2, A.Bottom - 2);
    const AnsiString caption = Caption();
    const bool withCaption = FShowCaption && !caption.IsEmpty();
    CaptionRect = TRect();
    if (withCaption) {
        // The caption may use what the image leaves free; this width decides where its lines
        // break.
        TRect room = A;
        switch (FLayout) {
        case blGlyphLeft: room.Left += W; break;
        case blGlyphRight: room.Right -= W; break;
        case blGlyphTop: room.Top += H; break;
        case blGlyphBottom: room.Bottom -= H; break;
        }
        TControlCanvas canvas;
        canvas.SetControl(this);
        canvas.SetFont(Font());
        RECT r{room.Left, room.Top, room.Right, room.Bottom};
        DrawText(canvas.Handle(), caption.c_str(), caption.Length(), &r,
                 DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER | DT_CENTER);
        const int TW = r.right - r.left, TH = r.bottom - r.top;
        int ix = 0, iy = 0, cx = 0, cy = 0;
        switch (FLayout) {
        case blGlyphLeft:
            // Example: A = (2, 2, 78, 23), image 16 x 16, text 40 x 13. The block is 16 + 4 + 40 =
            // 60 wide, so ix = 2 + 16 / 2 = 10 and cx = 30; vertically iy = 4 and cy = 6.
            ix = A.Left + (A.Width() - (W + 4 + TW)) / 2;
            cx = ix + W + 4;
            iy = A.Top + (A.Height() - H) / 2;
            cy = A.Top + (A.Height() - TH) / 2;
            break;
        case blGlyphRight: {
            const int s = (A.Width() - (W + 4 + TW)) / 2;
            // The mirror image of the case above, counted from the right: with the same numbers s
            // = 8, the image starts at 54 and the caption at 10.
            ix = A.Right - W - s;
            cx = ix - TW - 4;
            iy = A.Top + (A.Height() - H) / 2;
            cy = A.Top + (A.Height() - TH) / 2;
            break;
        }
        case blGlyphTop:
            iy = A.Top + (A.Height() - (H + 4 + TH)) / 2;
            cy = iy + H + 4;
            ix = A.Left + (A.Width() - W) / 2;
            cx = A.Left + (A.Width() - TW) / 2;
            break;
        case blGlyphBottom: {
            const int s = (A.Height() - (H + 4 + TH)) / 2;
            iy = A.Bottom - H - s;
            cy = iy - TH - 4;
            ix = A.Left + (A.Width() - W) / 2;
            cx = A.Left + (A.Width() - TW) / 2;
            break;
        }
        }
        ImageRect = Bounds(ix, iy, W, H);
        CaptionRect = Bounds(cx, cy, TW, TH);
    } else {
        ImageRect = CenterRect(A, W, H);
    }
    // The block is centred at this point, so s, its distance from a 4-pixel margin at the left, is
    // also the way to the same margin at the right. With the block starting at 10, s = 6:
    // left-aligned it starts at 4, right-aligned its end moves from 70 to 76.
    if (FAlignment != taCenter) {
        int s;
        if (!withCaption)
            s = ImageRect.Left - 4;
        else if (FLayout == blGlyphLeft)
            // Without an image the caption moves as far as the image would.
            s = W == 0 ? ImageRect.Left : ImageRect.Left - 4;
        else if (FLayout == blGlyphRight)
            s = CaptionRect.Left - 4;
        else
            s = std::min(ImageRect.Left, CaptionRect.Left) - 4;
        const int dx = FAlignment == taLeftJustify ? -s : s;
        ImageRect = TRect(ImageRect.Left + dx, ImageRect.Top, ImageRect.Right + dx, ImageRect.Bottom);
        CaptionRect = TRect(CaptionRect.Left + dx, CaptionRect.Top, CaptionRect.Right + dx, CaptionRect.Bottom);
    }
    // The gradient look shows the press by its colours and leaves the content where it is.
    if (Pressed() && FVisualStyle != vsGradient) {
        ImageRect = TRect(ImageRect.Left + 1, ImageRect.Top + 1, ImageRect.Right + 1, ImageRect.Bottom + 1);
        CaptionRect = TRect(CaptionRect.Left + 1, CaptionRect.Top + 1, CaptionRect.Right + 1, CaptionRect.Bottom + 1);
    }
}

void TKwToolButton::DrawBtnBorder(TRect& R) {
    TCanvas* c = Canvas();
    // Visual styles are never in force here: the library's own looks only.
    // Without hot tracking the border is drawn in every state.
    if (HotTrackingStyle() && !Active()) return;
    if (FVisualStyle != vsGradient) {
        R = DrawBorder(c, R, FState == tbsDown || FState == tbsExclusive ? fsStatus : fsPopup);
        return;
    }
    TColor frame = FSelectionFrameColor, start = FSelectionColorStart, stop = FSelectionColorStop;
    // A preset colour style replaces all three colours; the button's own ones count for gcsCustom
    // alone.
    if (FGradientColorStyle != gcsCustom) GetGradientSelectionColors(FGradientColorStyle, frame, start, stop);
    const bool designing = ComponentState().Contains(csDesigning);
    if (designing) {
        R = TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
        R = DrawBoxCorners(c, R, frame, 4);
    } else {
        R = DrawBox(c, R, frame);
    }
    // Pressed, the gradient runs the other way round, which makes the face look sunken. Under the
    // pointer it runs normally. A button that stays down without the pointer on it starts from a
    // darker shade, so it differs from both.
    if (FState == tbsDown || FState == tbsDropDown || (FState == tbsExclusive && FDown && FPointerOver))
        PaintGradient(c, R, KwCommon::gdHorizontalEnd, stop, start);
    else if ((FPointerOver && FState != tbsExclusive) || (FState == tbsExclusive && FPointerOver))
        PaintGradient(c, R, KwCommon::gdHorizontalEnd, start, stop);
    else if (FState == tbsExclusive)
        PaintGradient(c, R, KwCommon::gdHorizontalEnd, DarkerColor(stop, 40), start);
}

void TKwToolButton::DrawArrow() {
    if (FToolStyle != tsDropDown) return;
    TCanvas* c = Canvas();
    int x = Width() - ArrowPart;
    TColor frame = FSelectionFrameColor, start = FSelectionColorStart, stop = FSelectionColorStop;
    if (FGradientColorStyle != gcsCustom) GetGradientSelectionColors(FGradientColorStyle, frame, start, stop);
    if (FState == tbsDropDown) {
        TRect r = ClientRect();
        // On a split button just the arrow part looks pressed while the menu is open, otherwise
        // the whole face. The gradient look takes one pixel more, so that its frame falls on the
        // dividing line.
        if (IsSplitButton()) r.Left = r.Right - (FVisualStyle == vsGradient ? 15 : ArrowPart);
        if (FVisualStyle == vsGradient) {
            r = DrawBox(c, r, frame);
            PaintGradient(c, r, KwCommon::gdHorizontalEnd, stop, start);
        } else {
            DrawBorder(c, r, fsStatus);
        }
    } else if (((HotTrackingStyle() && FPointerOver) || !HotTrackingStyle()) && Enabled() && IsSplitButton()) {
        if (FState == tbsDown && FVisualStyle != vsGradient) ++x;
        if (FVisualStyle == vsGradient) {
            c->Pen()->SetColor(frame);
            c->MoveTo(x - 1, 0);
            c->LineTo(x - 1, Height());
        } else {
            // Pressed, the separator keeps only its shadow, moved with the face.
            if (FState != tbsDown) {
                c->Pen()->SetColor(clBtnHighlight);
                c->MoveTo(x, 0);
                c->LineTo(x, Height());
            }
            c->Pen()->SetColor(clBtnShadow);
            c->MoveTo(x - 1, 0);
            c->LineTo(x - 1, Height());
        }
    }
    const TColor colour = Enabled() ? clWindowText : clBtnShadow;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(colour);
    c->Pen()->SetColor(colour);
    const TRect client = ClientRect();
    // The middle of the arrow strip. On a 39 x 25 button the tip lies at (31, 14), with the upper
    // corners at (29, 12) and (33, 12).
    int ax = client.Right - 8, ay = client.Top + client.Height() / 2 + 2;
    if ((FState == tbsDown || FState == tbsDropDown) && FVisualStyle != vsGradient) {
        ++ax;
        ++ay;
    }
    const TPoint pts[3] = {TPoint(ax, ay), TPoint(ax - 2, ay - 2), TPoint(ax + 2, ay - 2)};
    c->Polygon(pts, 3);
}

void TKwToolButton::DrawImage(const TRect& R) {
    TCustomImageList* list = ShownImages();
    if (!list || FImageIndex == -1) return;
    TCanvas* c = Canvas();
    // The image for the pressed state goes before all others. After it come the disabled image,
    // then the hot one under the pointer, and otherwise the normal one.
    if (Pressed() && FDownIndex != -1) {
        list->Draw(c, R.Left, R.Top, FDownIndex, true);
        return;
    }
    const int index = FHotIndex != -1 && FPointerOver && Enabled() ? FHotIndex : FImageIndex;
    // Without an image for the disabled state, the list itself is asked to draw the normal one as
    // disabled.
    if (FDisabledIndex == -1)
        list->Draw(c, R.Left, R.Top, index, Enabled());
    else
        list->Draw(c, R.Left, R.Top, Enabled() ? index : FDisabledIndex, true);
}

void TKwToolButton::DrawCaption(const TRect& R) {
    if (!FShowCaption) return;
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsClear);
    c->SetFont(Font());
    if (FState == tbsDown && FVisualStyle != vsGradient) c->Font()->SetColor(clHighlightText);
    // Stands after the colour for the pressed state, so that a disabled button is grey in any
    // case.
    if (!Enabled()) c->Font()->SetColor(clBtnShadow);
    TRect r = R;
    CanvasDrawText(c, Caption(), r, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EXPANDTABS);
    c->Brush()->SetStyle(bsSolid);
}

void TKwToolButton::Paint() {
    // The state follows Enabled at painting time. A press under way is dropped when the button
    // gets disabled, so a later release makes no click. On being enabled again, a grouped button
    // that was down comes back as staying down.
    if (!Enabled()) {
        FState = tbsDisabled;
        FTracking = false;
    } else if (FState == tbsDisabled) {
        FState = FDown && FGroupIndex != 0 ? tbsExclusive : tbsUp;
    }
    TCanvas* c = Canvas();
    TRect R = ClientRect();
    DrawBtnBorder(R);
    if (!FTransparent) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(R);
    }
    // The stay-down pattern gives way on a flat button under the pointer, so that the user sees it
    // react.
    if (FVisualStyle != vsGradient && FState == tbsExclusive && !(FFlat && FPointerOver)) {
        TBitmap* pattern = FTransparent ? StayDownPattern(clBtnFace, clBtnHighlight)
                                        : StayDownPattern(Color(), LighterColor(Color(), 20));
        c->Brush()->SetBitmap(pattern);
        c->FillRect(R);
        // The brush only borrows the shared bitmap and has to let go of it before other fills use
        // this brush.
        c->Brush()->SetBitmap(nullptr);
    }
    DrawArrow();
    TRect image, caption;
    // Measured at this point because the rectangles depend on the state, which may have been
    // corrected at the start of this method.
    GetImageAndCaptionRects(image, caption);
    DrawImage(image);
    DrawCaption(caption);
}

// ===========================================================================
// Action links of the buttons

void TKwBitBtn::ActionChange(TObject* Sender, bool CheckDefaults) {
    inherited::ActionChange(Sender, CheckDefaults);
    // With CheckDefaults, the action fills in just what is still unset, so an index chosen on the
    // button is kept. Without it the action always wins.
    if (auto* action = dynamic_cast<TCustomAction*>(Sender); action && (!CheckDefaults || FImageIndex == -1))
        SetImageIndex(action->ImageIndex());
}

TControlActionLink* TKwToolbarButton::CreateActionLink() { return new TKwToolbarButtonActionLink(this); }

void TKwToolbarButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    // Read before the inherited call, which can take over the action's caption; if the button
    // ignores that caption, this text is put back at the end.
    const AnsiString caption = GetCaption();
    inherited::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    TCustomImageList* images = action ? action->Images() : nullptr;
    // The index is checked against the list, so an action without a valid image leaves the glyph
    // as it is.
    if (images && action->ImageIndex() >= 0 && action->ImageIndex() < images->Count()) {
        // Magenta in the bottom-left pixel makes the image's background transparent.
        TBitmap image;
        image.SetSize(images->Width(), images->Height());
        image.Canvas()->Brush()->SetColor(static_cast<TColor>(0xFF00FF));
        image.Canvas()->FillRect(TRect(0, 0, images->Width(), images->Height()));
        images->Draw(image.Canvas(), 0, 0, action->ImageIndex());
        SetGlyph(&image);
    }
    if (FIgnoreActionCaption) SetCaption(caption);
    // When only defaults are to be filled in, a button that is already down is not released by an
    // unchecked action.
    if (action && !(CheckDefaults && Down())) SetDown(action->Checked());
}

bool TKwToolbarButtonActionLink::IsCaptionLinked() {
    auto* button = dynamic_cast<TKwToolbarButton*>(FClient);
    // Reporting the caption as not linked keeps later changes of the action's caption away from
    // the button.
    if (button && button->IgnoreActionCaption()) return false;
    return CustomAction() && FClient->Caption() == CustomAction()->Caption();
}

void TKwToolbarButtonActionLink::SetCaption(const AnsiString& Value) {
    if (!IsCaptionLinked()) return;
    // Goes through the button's own setter, so that a hidden caption is kept for later and does
    // not appear on the face.
    if (auto* button = dynamic_cast<TKwToolbarButton*>(FClient))
        button->SetCaption(Value);
    else
        FClient->SetCaption(Value);
}

TControlActionLink* TKwToolButton::CreateActionLink() { return new TKwToolButtonActionLink(this); }

void TKwToolButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    inherited::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    // The same rule as for the image index: with CheckDefaults, a state that has already been set
    // on the button is left alone.
    if (!CheckDefaults || !FDown) SetDown(action->Checked());
    if (!CheckDefaults || FImageIndex == -1) SetImageIndex(action->ImageIndex());
}

void TKwToolButton::AssignTo(TPersistent* Dest) {
    // Works in the opposite direction to ActionChange: an action takes over the button's state and
    // image. Any other target is left to the base class.
    if (auto* action = dynamic_cast<TCustomAction*>(Dest)) {
        action->SetChecked(FDown);
        action->SetImageIndex(FImageIndex);
        return;
    }
    inherited::AssignTo(Dest);
}

// A value that comes from the action is not stored with the button, as it would be fetched from
// there again anyway. Without an action, or once the two differ, the button stores its own.
bool TKwToolButton::IsDownStored() const { return !FActionLink || !FActionLink->IsCheckedLinked(); }
bool TKwToolButton::IsImageIndexStored() const { return !FActionLink || !FActionLink->IsImageIndexLinked(); }

void TKwToolButtonActionLink::AssignClient(TObject* AClient) {
    TControlActionLink::AssignClient(AClient);
    // Null if the client is of another class. The link tests below check for this, so such a
    // client is simply never changed.
    FToolClient = dynamic_cast<TKwToolButton*>(AClient);
}

bool TKwToolButtonActionLink::IsCheckedLinked() {
    // The button counts as linked as long as its value equals the action's. Once the program sets
    // a different one on the button, changes of the action no longer reach it. The inherited test
    // comes first because it has to hold before CustomAction() is used.
    return TControlActionLink::IsCheckedLinked() && FToolClient && FToolClient->Down() == CustomAction()->Checked();
}

bool TKwToolButtonActionLink::IsImageIndexLinked() {
    return TControlActionLink::IsImageIndexLinked() && FToolClient &&
           FToolClient->ImageIndex() == CustomAction()->ImageIndex();
}

void TKwToolButtonActionLink::SetChecked(bool Value) {
    // The test also ensures that FToolClient is not null, so it can be used here directly.
    if (IsCheckedLinked()) FToolClient->SetDown(Value);
}

void TKwToolButtonActionLink::SetImageIndex(int Value) {
    if (IsImageIndexLinked()) FToolClient->SetImageIndex(Value);
}
