// KwSpin: the spinner.
#include "controls/KwSpin.h"

#include "controls/KwGrafx.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

#include <algorithm>

// The classes a form stream may name.
namespace {
// The lambda runs while the program's static objects are initialised, so the names are known
// before main starts and a form can be read without any of these classes having been used in code.
// The constant exists to give that call a place to run.
const bool gKwSpinRegistered = [] {
    RegisterClasses({TKwSpinner::StaticClass(), TKwRapidFireButton::StaticClass(), TKwSpinButtons::StaticClass(),
                     TKwSpinEdit::StaticClass()});
    return true;
}();
}  // namespace

// A spinner for whole numbers that paints itself: minus button on the left, plus button on the
// right, value between them. Mouse, timer, wheel and keys all end in IncValue or DecValue, and
// these go through SetValue, the one place that clamps the number, asks OnChanging and assigns
// FValue.
KW_IMPLEMENT_CLASS(TKwSpinner)
void TKwSpinner::DescribeClass(TClassBuilder<TKwSpinner>& c) {
    using T = TKwSpinner;
    // A Default must equal what a new control starts with. A property at its default is left out
    // of the form, so a mismatch would bring back the starting value instead of the one that was
    // set.
    c.Property("ButtonColor", &T::ButtonColor, &T::SetButtonColor).Default(clBtnFace);
    c.Property("ButtonWidth", &T::ButtonWidth, &T::SetButtonWidth).Default(18);
    c.Property("CheckRange", &T::CheckRange, &T::SetCheckRange).Default(false);
    c.Property("Color", &TControl::Color, &TControl::SetColor).Default(clWindow);
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    c.Property("FrameColor", &T::FrameColor, &T::SetFrameColor).Default(clBtnShadow);
    c.Property("FrameController", &T::FrameController, &T::SetFrameController);
    c.Property("FrameControllerNotifications", &T::FrameControllerNotifications,
               &T::SetFrameControllerNotifications)
        .Default(AllFrameControllerNotifications());
    c.Property("HexValuePrefix", &T::HexValuePrefix, &T::SetHexValuePrefix).Stored(&T::HexValuePrefixStored);
    c.Property("Images", &T::Images, &T::SetImages);
    c.Property("ImageIndexMinus", &T::ImageIndexMinus, &T::SetImageIndexMinus).Default(-1);
    c.Property("ImageIndexPlus", &T::ImageIndexPlus, &T::SetImageIndexPlus).Default(-1);
    c.Property("Increment", &T::Increment, &T::SetIncrement).Default(1);
    c.Property("Max", &T::Max, &T::SetMax).Default(100);
    c.Property("Min", &T::Min, &T::SetMin).Default(0);
    c.Property("PageSize", &T::PageSize, &T::SetPageSize).Default(10);
    c.Property("ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
    c.Property("ShowHexValue", &T::ShowHexValue, &T::SetShowHexValue).Default(false);
    c.Property("TabOnEnter", &T::TabOnEnter, &T::SetTabOnEnter).Default(false);
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    c.Property("ThemeAware", &T::ThemeAware, &T::SetThemeAware).Default(true);
    // Listed after Max and Min so that, read in this order, the value meets the range it was saved
    // with. Against the initial range of 0 to 100 a saved 250 would be cut to 100.
    c.Property("Value", &T::Value, &T::SetValue).Default(0);
    c.Property("OnChange", &T::OnChange);
    c.Property("OnChanging", &T::OnChanging);
    c.Property("OnDecrement", &T::OnDecrement);
    c.Property("OnIncrement", &T::OnIncrement);
}

// The fields are written directly and not through their setters, since there is nothing to repaint
// or notify yet.
TKwSpinner::TKwSpinner(TComponent* AOwner)
    : TCustomControl(AOwner),
      FGlyph(std::make_unique<TBitmap>()),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
    FWidth = 85;
    FHeight = 21;
    FColor = clWindow;
    FTabStop = true;
    FParentColor = false;
    // Connected before any image list can be assigned, because SetImages registers the link but
    // does not touch its handler.
    FImageChangeLink->OnChange = TNotifyEvent(this, &TKwSpinner::ImagesChanged);
}

// The image list and the frame controller can outlive the spinner and hold pointers to the link
// and to the control, so both are told to let go here. The timer is stopped first so that no tick
// arrives during the teardown.
TKwSpinner::~TKwSpinner() {
    Destroying();
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    if (FFrameController) FFrameController->RemoveControl(this);
}

// --- value -------------------------------------------------------------------------

int TKwSpinner::CheckValue(int Value) const {
    // Equal bounds mean "no range" unless CheckRange is set. With 0 and 100 a value of 130 becomes
    // 100; with 0 and 0 it stays 130, or becomes 0 when CheckRange is on. The inner max keeps the
    // upper limit from falling below the lower one, which std::clamp requires.
    if (FMin != FMax || FCheckRange) return std::clamp(Value, FMin, std::max(FMin, FMax));
    return Value;
}

// Without a handler the change is allowed. SetValue calls this after clamping, so the handler sees
// the number that would really be stored.
bool TKwSpinner::CanChange(int NewValue) {
    bool allow = true;
    if (OnChanging) OnChanging(this, NewValue, allow);
    return allow;
}

// Clamping comes before the comparison, so a step up at the maximum ends here without events or a
// repaint. FValue is assigned before Change runs, so code reached from there reads the new value.
void TKwSpinner::SetValue(int Value) {
    Value = CheckValue(Value);
    if (Value == FValue || !CanChange(Value)) return;
    FValue = Value;
    Invalidate();
    Change();
}

// The event depends on the value having moved, so a step that was clamped away or refused by
// OnChanging stays silent. It reports the requested amount, not the distance covered: from 95 with
// a maximum of 100, a step of 10 moves the value by 5 and reports 10.
void TKwSpinner::IncValue(int Amount) {
    const int before = FValue;
    SetValue(FValue + Amount);
    if (FValue != before && OnIncrement) OnIncrement(this, Amount);
}

// Mirror of IncValue. The amount is passed on as given, so a step of 10 down from 3 with a minimum
// of 0 ends at 0 and reports 10, not -10.
void TKwSpinner::DecValue(int Amount) {
    const int before = FValue;
    SetValue(FValue - Amount);
    if (FValue != before && OnDecrement) OnDecrement(this, Amount);
}

// A minimum above the maximum drags the maximum along, which keeps FMin <= FMax. Feeding the
// current value back through SetValue then applies the new bound with the usual events: with Min
// set to 20 and Max at 100, a value of 5 becomes 20.
void TKwSpinner::SetMin(int Value) {
    if (FMin == Value) return;
    FMin = Value;
    if (FMax < FMin) FMax = FMin;
    SetValue(FValue);
    Invalidate();
}

// Works like SetMin from the other side: a maximum below the minimum pulls the minimum down, and a
// value of 80 drops to 60 when Max becomes 60 above a Min of 0.
void TKwSpinner::SetMax(int Value) {
    if (FMax == Value) return;
    FMax = Value;
    if (FMax < FMin) FMin = FMax;
    SetValue(FValue);
    Invalidate();
}

// Matters when both bounds are equal: switching it on forces the value to that single number,
// which CheckValue ignored as a range until then.
void TKwSpinner::SetCheckRange(bool Value) {
    if (FCheckRange == Value) return;
    FCheckRange = Value;
    SetValue(FValue);
}

// --- appearance --------------------------------------------------------------------

void TKwSpinner::SetButtonColor(TColor Value) {
    if (FButtonColor == Value) return;
    FButtonColor = Value;
    Invalidate();
}
// Painting and hit testing both work from FButtonWidth each time they run, so a repaint is enough
// and no layout has to be redone.
void TKwSpinner::SetButtonWidth(int Value) {
    if (FButtonWidth == Value) return;
    FButtonWidth = Value;
    Invalidate();
}
void TKwSpinner::SetFrameColor(TColor Value) {
    if (FFrameColor == Value) return;
    FFrameColor = Value;
    Invalidate();
}
void TKwSpinner::SetShowHexValue(bool Value) {
    if (FShowHexValue == Value) return;
    FShowHexValue = Value;
    Invalidate();
}
void TKwSpinner::SetHexValuePrefix(const AnsiString& Value) {
    if (FHexValuePrefix == Value) return;
    FHexValuePrefix = Value;
    Invalidate();
}
void TKwSpinner::SetThemeAware(bool Value) {
    if (FThemeAware == Value) return;
    FThemeAware = Value;
    Invalidate();
}
// Index 1 is the minus button and any other index the plus button. DrawButton asks for its image
// with the same numbers, 1 and 2.
void TKwSpinner::SetImageIndex(int Index, int Value) {
    int& field = Index == 1 ? FImageIndexMinus : FImageIndexPlus;
    if (field == Value) return;
    field = Value;
    Invalidate();
}

// The link leaves the old list before it joins the new one, so changes of a list no longer used
// cannot reach this control. FreeNotification makes the list report its own destruction to
// Notification, which calls back here with null to detach.
void TKwSpinner::SetImages(TCustomImageList* Value) {
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink.get());
        FImages->FreeNotification(this);
        CheckImageSize();
    }
    Invalidate();
}

// Update paints at once instead of waiting for the next paint message, so the new pictures show
// even while the program is busy.
void TKwSpinner::ImagesChanged(TObject*) {
    CheckImageSize();
    Invalidate();
    Update();
}

// Grows the control to fit the images and never shrinks it. Images 24 wide on buttons of 18 give a
// button width of 28, while images 16 wide leave the 18 alone.
void TKwSpinner::CheckImageSize() {
    if (!FImages) return;
    if (FButtonWidth < FImages->Width()) SetButtonWidth(FImages->Width() + 4);
    if (Height() < FImages->Height()) SetHeight(FImages->Height() + 4);
}

// Leaving the old controller before joining the new one keeps the spinner registered with one
// controller at most. The field is set before AddControl, so a CustomFramingChanged raised from
// there would already find the new controller.
void TKwSpinner::SetFrameController(TKwFrameController* Value) {
    if (FFrameController == Value) return;
    if (FFrameController) FFrameController->RemoveControl(this);
    FFrameController = Value;
    if (Value) {
        Value->AddControl(this);
        Value->FreeNotification(this);
    }
}

// Copies from the controller just the settings named in FNotifications, and nothing while its
// frame is not visible. The two colours kept here are written to their fields so that one
// Invalidate at the end serves all. ParentColor follows Color because in the VCL assigning a
// colour switches ParentColor off.
void TKwSpinner::CustomFramingChanged() {
    if (!FFrameController || !FFrameController->FrameVisible()) return;
    if (FNotifications.Contains(fcpFrameColor)) FFrameColor = FFrameController->FrameColor();
    if (FNotifications.Contains(fcpFlatButtonColor)) FButtonColor = FFrameController->FlatButtonColor();
    if (FNotifications.Contains(fcpColor)) SetColor(FFrameController->Color());
    if (FNotifications.Contains(fcpParentColor)) SetParentColor(FFrameController->ParentColor());
    Invalidate();
}

// Clears pointers that would otherwise dangle. The image list goes through SetImages, which also
// releases the link and repaints; the controller is on its way out, so the pointer is dropped
// without RemoveControl.
void TKwSpinner::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) SetImages(nullptr);
    if (AComponent == FFrameController) FFrameController = nullptr;
}

// These names have a reader but no writer and a false has-data flag: a form that still contains
// them loads, the values are read past, and saving the form drops them.
void TKwSpinner::DefineProperties(TFiler* Filer) {
    TCustomControl::DefineProperties(Filer);
    Filer->DefineProperty("NumGlyphsMinus", [](TReader* r) { TKwOldPropReader::ReadOldIntegerProp(r); }, nullptr, false);
    Filer->DefineProperty("NumGlyphsPlus", [](TReader* r) { TKwOldPropReader::ReadOldIntegerProp(r); }, nullptr, false);
    Filer->DefineProperty("Flat", [](TReader* r) { TKwOldPropReader::ReadOldBooleanProp(r); }, nullptr, false);
}

// --- painting -----------------------------------------------------------------------

void TKwSpinner::DrawFrame() {
    TCanvas* c = Canvas();
    if (Enabled()) {
        c->Brush()->SetColor(Color());
        c->Pen()->SetColor(FFrameColor);
    } else {
        c->Brush()->SetColor(clBtnFace);
        c->Pen()->SetColor(clBtnShadow);
    }
    c->Rectangle(0, 0, Width(), Height());
    // The dividers stand at the inner edge of each button, at x = 17 and x = 67 for a width of 85
    // and buttons of 18. GDI leaves out the end point of a line, so they stop short of the bottom
    // frame.
    c->MoveTo(FButtonWidth - 1, 1);
    c->LineTo(FButtonWidth - 1, Height() - 1);
    c->MoveTo(Width() - FButtonWidth, 1);
    c->LineTo(Width() - FButtonWidth, Height() - 1);
}

void TKwSpinner::DrawValue() {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    // Must follow SetFont, which would bring the normal text colour back.
    if (!Enabled()) c->Font()->SetColor(clBtnShadow);
    const AnsiString decimal = IntToStr(FValue);
    // One is the minimum number of hex digits, so 10 shows as the prefix and A, and 255 as the
    // prefix and FF.
    const AnsiString text = FShowHexValue ? FHexValuePrefix + IntToHex(FValue, 1) : decimal;
    const TRect r(FButtonWidth, 1, Width() - FButtonWidth, Height() - 1);
    // The height is measured on the decimal text in both modes, so switching to hex does not move
    // the line up or down.
    const int y = r.Top + (r.Height() - c->TextHeight(decimal)) / 2;
    // A clear brush lets the text leave the background from DrawFrame as it is; the solid style is
    // put back at the end for the fills that follow.
    c->Brush()->SetStyle(bsClear);
    // With centred alignment the x passed to TextRect is the middle of the text, not its left
    // edge. The alignment belongs to the device context and would affect later text, so the old
    // one is restored.
    const UINT oldAlign = SetTextAlign(c->Handle(), TA_CENTER);
    c->TextRect(r, Width() / 2, y, text);
    SetTextAlign(c->Handle(), oldAlign);
    c->Brush()->SetStyle(bsSolid);
}

// The states are tested in order of precedence: pressed, disabled, hot, normal. Pressed has to
// come before hot, because a button held down usually has the mouse over it as well. A hot button
// gets a second, darker box inside the first, which makes its face smaller.
void TKwSpinner::DrawButton(TKwSpinnerArea Area, bool Down, const TRect& R) {
    TCanvas* c = Canvas();
    const bool hot = Area == saMinusButton ? FMinusHot : FPlusHot;
    TRect face = DrawBox(c, R, clWindow);
    if (Down) {
        c->Brush()->SetColor(DarkerColor(FButtonColor, 20));
    } else if (!Enabled()) {
        c->Brush()->SetColor(clBtnFace);
    } else if (hot) {
        face = DrawBox(c, face, DarkerColor(FButtonColor, 20));
        c->Brush()->SetColor(LighterColor(FButtonColor, 10));
    } else {
        c->Brush()->SetColor(FButtonColor);
    }
    c->FillRect(face);
    const int index = GetImageIndex(Area == saMinusButton ? 1 : 2);
    // An index of -1 means no image for this button, and the arrow is drawn even though a list is
    // assigned.
    if (FImages && index != -1) {
        // Both halves are rounded down separately: on a face 15 wide, an image 10 wide starts 7 -
        // 5 = 2 pixels from the left.
        FImages->Draw(c, face.Left + face.Width() / 2 - FImages->Width() / 2,
                      face.Top + face.Height() / 2 - FImages->Height() / 2, index, Enabled());
    } else {
        // The arrow is placed in the full button rectangle and not in the face, so the extra box
        // of the hot state does not shift it.
        DrawSpinArrow(c, R, uiWindows95, Area == saMinusButton ? dirLeft : dirRight, Down, Enabled());
    }
    c->Pen()->SetColor(clWindowText);
    c->Brush()->SetColor(clWindow);
}

void TKwSpinner::Paint() {
    DrawFrame();
    DrawValue();
    // The button rectangles leave the frame and dividers visible. For a width of 85 and buttons of
    // 18 the left one covers x 1 to 16 and the right one 68 to 83, beside the dividers at 17 and
    // 67.
    DrawButton(saMinusButton, FMinusPressed, TRect(1, 1, FButtonWidth - 1, Height() - 1));
    DrawButton(saPlusButton, FPlusPressed, TRect(Width() - FButtonWidth + 1, 1, Width() - 1, Height() - 1));
    // A focus rectangle is drawn by inverting pixels, so a second one in the same place would
    // erase it. It relies on DrawFrame having just refilled the background.
    if (Focused() && FShowFocusRect) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->DrawFocusRect(TRect(FButtonWidth + 1, 2, Width() - FButtonWidth - 1, Height() - 2));
    }
}

// --- mouse and keys -------------------------------------------------------------------

TKwSpinnerArea TKwSpinner::AreaAt(int X, int Y) const {
    // A point outside the control counts as the value area, which callers treat as "no button".
    // For a width of 85 and buttons of 18, x from 0 to 17 is minus and from 67 to 84 plus,
    // dividers included. If the buttons are wide enough to overlap, minus wins.
    if (Y < 0 || Y >= Height()) return saValue;
    if (X >= 0 && X < FButtonWidth) return saMinusButton;
    if (X >= Width() - FButtonWidth && X < Width()) return saPlusButton;
    return saValue;
}

void TKwSpinner::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // The designer keeps the focus to itself, so a click there must not move it.
    if (!ComponentState().Contains(csDesigning) && CanFocus()) SetFocus();
    if (Button != mbLeft) return;
    const TKwSpinnerArea area = AreaAt(X, Y);
    if (area == saValue) return;
    // The press itself changes no value. It marks the button as down and starts the timer; the
    // steps come from TimerExpired while the button is held and from MouseUp at the end.
    FMinusPressed = area == saMinusButton;
    FPlusPressed = area == saPlusButton;
    if (!FRepeatTimer) {
        FRepeatTimer = std::make_unique<TTimer>(nullptr);
        FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TKwSpinner::TimerExpired));
    }
    // Switched off and on again so that each press waits the full initial delay, even if the timer
    // was still running at the short repeat interval.
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(FInitialDelay);
    FRepeatTimer->SetEnabled(true);
    Invalidate();
}

// Each tick steps by the button now under the cursor, so a held press
// dragged onto the other button counts the other way.
void TKwSpinner::TimerExpired(TObject*) {
    // The first tick comes after FInitialDelay; from here on ticks follow at FDelay.
    FRepeatTimer->SetInterval(FDelay);
    POINT p{0, 0};
    // A tick carries no mouse position, so the cursor is read from the system and converted to
    // client coordinates. Away from both buttons nothing steps, but the timer keeps running and
    // stepping resumes when the cursor returns.
    GetCursorPos(&p);
    const TPoint client = ScreenToClient(TPoint(p.x, p.y));
    const TKwSpinnerArea area = AreaAt(client.x, client.y);
    try {
        if (area == saPlusButton)
            IncValue(FIncrement);
        else if (area == saMinusButton)
            DecValue(FIncrement);
    } catch (...) {
        // An event handler may throw. With the timer left on, each further tick would raise the
        // same error again, so repeating ends before the exception goes on.
        FRepeatTimer->SetEnabled(false);
        throw;
    }
}

void TKwSpinner::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // The release steps by the button under the cursor, wherever the press began.
    const TKwSpinnerArea area = AreaAt(X, Y);
    // Stopped before the final step, because a handler of that step may show a dialog, and ticks
    // arriving meanwhile would go on counting.
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    FMinusPressed = false;
    FPlusPressed = false;
    Invalidate();
    // A short click makes its one step here. After a longer press this step is added to those of
    // the timer: three ticks and a release on the button give four.
    if (area == saPlusButton) IncValue(FIncrement);
    if (area == saMinusButton) DecValue(FIncrement);
}

// FLastHot remembers the previous area so that moving the mouse within one area causes no repaint;
// crossing into another area does.
void TKwSpinner::UpdateHot(TKwSpinnerArea Area) {
    FMinusHot = Area == saMinusButton;
    FPlusHot = Area == saPlusButton;
    if (Area != FLastHot) Invalidate();
    FLastHot = Area;
}

void TKwSpinner::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    UpdateHot(AreaAt(X, Y));
}

// The wheel steps by the increment, or by the page size with Ctrl held. The inherited result is
// ignored and true returned, which marks the message as handled so that it does not scroll a
// parent too.
bool TKwSpinner::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    TCustomControl::DoMouseWheelDown(Shift, MousePos);
    DecValue(Shift.Contains(ssCtrl) ? FPageSize : FIncrement);
    return true;
}

bool TKwSpinner::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    TCustomControl::DoMouseWheelUp(Shift, MousePos);
    IncValue(Shift.Contains(ssCtrl) ? FPageSize : FIncrement);
    return true;
}

// Left steps like Down and Right like Up, and the plus and minus keys of the numeric pad step as
// well. The arrow keys arrive here because Dispatch claims them in WM_GETDLGCODE.
void TKwSpinner::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_PRIOR: IncValue(FPageSize); break;
    case VK_NEXT: DecValue(FPageSize); break;
    case VK_LEFT:
    case VK_DOWN:
    case VK_SUBTRACT: DecValue(FIncrement); break;
    case VK_UP:
    case VK_RIGHT:
    case VK_ADD: IncValue(FIncrement); break;
    default: break;
    }
}

void TKwSpinner::KeyPress(char& Key) {
    if (FTabOnEnter && Key == '\r') {
        // Zero marks the key as used up, and the return keeps Enter from the inherited handling.
        // The Tab is posted and not sent, so the focus moves after this key press has been dealt
        // with.
        Key = 0;
        if (HandleAllocated()) PostMessage(WindowHandle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    TCustomControl::KeyPress(Key);
}

// Gaining the focus changes the focus rectangle and nothing else, and Paint decides on that, so a
// repaint is all that is needed here and in DoExit.
void TKwSpinner::DoEnter() {
    TCustomControl::DoEnter();
    Invalidate();
}

void TKwSpinner::DoExit() {
    TCustomControl::DoExit();
    Invalidate();
}

void TKwSpinner::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        TCustomControl::Dispatch(Message);
        // Added to the inherited answer so that its flags survive. Without it the form would use
        // the arrow keys to move between controls and KeyDown would not see them.
        Message.Result |= DLGC_WANTARROWS;
        return;
    case CM_ENABLEDCHANGED:
        TCustomControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_MOUSEENTER: {
        TCustomControl::Dispatch(Message);
        // The message does not say where the mouse came in, so the position is read from the
        // system to light up the right button at once.
        POINT p{0, 0};
        GetCursorPos(&p);
        const TPoint client = ScreenToClient(TPoint(p.x, p.y));
        UpdateHot(AreaAt(client.x, client.y));
        return;
    }
    case CM_MOUSELEAVE:
        TCustomControl::Dispatch(Message);
        FMinusHot = FPlusHot = false;
        // Repaints when a button was lit, since leaving from the value area changes nothing on
        // screen.
        if (FLastHot != saValue) Invalidate();
        FLastHot = saValue;
        return;
    default: break;
    }
    TCustomControl::Dispatch(Message);
}

// ===========================================================================
// TKwRapidFireButton

KW_IMPLEMENT_CLASS(TKwRapidFireButton)
void TKwRapidFireButton::DescribeClass(TClassBuilder<TKwRapidFireButton>& c) {
    using T = TKwRapidFireButton;
    // With these defaults a held button clicks again after 400 milliseconds and then every 100.
    c.Property("InitialDelay", &T::InitialDelay, &T::SetInitialDelay).Default(400);
    c.Property("Delay", &T::Delay, &T::SetDelay).Default(100);
    c.Property("ScrollStyle", &T::ScrollStyle, &T::SetScrollStyle).Default(scsNone);
}

TKwRapidFireButton::TKwRapidFireButton(TComponent* AOwner) : TSpeedButton(AOwner) {
    // Repeating is on from the start; the focus rectangle is not, as rfFocusRect is missing from
    // the set.
    RapidFireStyle = TKwRapidFireStyles{rfAllowTimer};
}

TKwRapidFireButton::~TKwRapidFireButton() {
    if (FTimer) FTimer->SetEnabled(false);
}

// The inherited handler runs first because it puts the button into the down state, which
// TimerExpired checks before it clicks.
void TKwRapidFireButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    if (!RapidFireStyle.Contains(rfAllowTimer) || Button != mbLeft) return;
    if (!FTimer) {
        FTimer = std::make_unique<TTimer>(nullptr);
        FTimer->SetOnTimer(TNotifyEvent(this, &TKwRapidFireButton::TimerExpired));
    }
    FTimer->SetEnabled(false);
    FTimer->SetInterval(FInitialDelay);
    FTimer->SetEnabled(true);
}

void TKwRapidFireButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Stopped before the inherited handler, which raises the normal click. A click handler that
    // opens a dialog would otherwise be called again by the timer.
    if (FTimer) FTimer->SetEnabled(false);
    TSpeedButton::MouseUp(Button, Shift, X, Y);
}

void TKwRapidFireButton::TimerExpired(TObject*) {
    FTimer->SetInterval(FDelay);
    // A speed button leaves the down state while the mouse is dragged off it, so the tick passes
    // without a click. The timer stays on, and clicking resumes if the mouse comes back with the
    // button still held.
    if (FState != bsDown || !MouseCapture()) return;
    try {
        Click();
    } catch (...) {
        // Ends the repeating when a click handler throws; otherwise the error would come back with
        // each tick.
        FTimer->SetEnabled(false);
        throw;
    }
}

// The rectangle depends on the style flag and not on the real focus, since a speed button has no
// window that could hold it. In the down state it moves one pixel right and down along with the
// face.
void TKwRapidFireButton::Paint() {
    TSpeedButton::Paint();
    if (!RapidFireStyle.Contains(rfFocusRect)) return;
    TRect r(3, 3, Width() - 3, Height() - 3);
    if (FState == bsDown) r = TRect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
    Canvas()->DrawFocusRect(r);
}

void TKwRapidFireButton::SetScrollStyle(TKwScrollStyle Value) {
    if (FScrollStyle == Value) return;
    FScrollStyle = Value;
    // Assigning an empty bitmap removes whatever glyph was there, a custom one included. With
    // scsNone the button is left without a glyph.
    TBitmap empty;
    SetGlyph(&empty);
    if (FScrollStyle != scsNone) BuildArrowGlyph();
    Invalidate();
}

// The system's scroll-bar arrow, cut from its 17 x 17 picture: 9 x 9 for
// left and right, 9 x 6 for up and down.
void TKwRapidFireButton::BuildArrowGlyph() {
    UINT kind = DFCS_SCROLLUP;
    TPoint from;
    switch (FScrollStyle) {
    // Each case picks the system picture and the top left corner of the part to cut from it.
    case scsLeft: kind = DFCS_SCROLLLEFT; from = TPoint(4, 4); break;
    case scsUp: kind = DFCS_SCROLLUP; from = TPoint(4, 5); break;
    case scsRight: kind = DFCS_SCROLLRIGHT; from = TPoint(6, 4); break;
    case scsDown: kind = DFCS_SCROLLDOWN; from = TPoint(4, 6); break;
    default: return;
    }
    if (Down()) kind |= DFCS_PUSHED;
    if (!Enabled()) kind |= DFCS_INACTIVE;
    const bool horizontal = FScrollStyle == scsLeft || FScrollStyle == scsRight;
    const int w = 9, h = horizontal ? 9 : 6;
    // Drawn off screen first, because the system paints a whole scroll button with its border and
    // just the arrow is wanted.
    TBitmap work;
    work.SetWidth(17);
    work.SetHeight(17);
    RECT r{0, 0, 17, 17};
    DrawFrameControl(work.Canvas()->Handle(), &r, DFC_SCROLL, kind);
    TBitmap glyph;
    glyph.SetWidth(w);
    glyph.SetHeight(h);
    // For the right arrow this copies x 6 to 14 and y 4 to 12 of the picture, a square of 9 by 9.
    glyph.Canvas()->CopyRect(TRect(0, 0, w, h), work.Canvas(), TRect(from.x, from.y, from.x + w, from.y + h));
    SetGlyph(&glyph);
}

// ===========================================================================
// TKwSpinButtons

KW_IMPLEMENT_CLASS(TKwSpinButtons)
void TKwSpinButtons::DescribeClass(TClassBuilder<TKwSpinButtons>& c) {
    using T = TKwSpinButtons;
    c.Property("Orientation", &T::Orientation, &T::SetOrientation).Default(orVertical);
    c.Property("Direction", &T::Direction, &T::SetDirection).Default(sdUpDown);
    c.Property("Flat", &T::Flat, &T::SetFlat).Default(false);
    c.Property("FocusControl", &T::FocusControl, &T::SetFocusControl);
    c.Property("Color", &T::GetColor, &T::SetButtonsColor).Default(clBtnFace);
    c.Property("Enabled", &T::GetAllEnabled, &T::SetAllEnabled).Default(true);
    c.Property("Delay", &T::Delay, &T::SetDelay).Default(100);
    c.Property("InitialDelay", &T::InitialDelay, &T::SetInitialDelay).Default(400);
    // The glyph and its count share one predicate, so both are written for a custom bitmap and
    // neither while the half shows its own arrow.
    c.Property("GlyphUpRight", &T::GetUpRightGlyph, &T::SetUpRightGlyph).Stored(&T::UpRightGlyphStored);
    c.Property("GlyphDownLeft", &T::GetDownLeftGlyph, &T::SetDownLeftGlyph).Stored(&T::DownLeftGlyphStored);
    c.Property("NumGlyphsUpRight", &T::GetUpRightNumGlyphs, &T::SetUpRightNumGlyphs).Stored(&T::UpRightGlyphStored);
    c.Property("NumGlyphsDownLeft", &T::GetDownLeftNumGlyphs, &T::SetDownLeftNumGlyphs)
        .Stored(&T::DownLeftGlyphStored);
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
    c.Property("ParentCtl3D", &T::ParentCtl3D).Default(true);
    c.Property("OnUpRightClick", &T::OnUpRightClick);
    c.Property("OnDownLeftClick", &T::OnDownLeftClick);
}

// A pair of buttons that works as one control. Each half reports clicks, presses and glyph changes
// to handlers here. Both halves are made first, because the glyph hooks, ResetGlyphs and the
// layout done by SetBounds need them.
TKwSpinButtons::TKwSpinButtons(TComponent* AOwner) : TWinControl(AOwner) {
    // The >> operator takes a flag out of the set: the pair must not accept other controls dropped
    // on it, nor take its name as caption.
    ControlStyle >> csAcceptsControls;
    ControlStyle >> csSetCaption;
    FColor = clBtnFace;
    FUpRight = CreateButton();
    FDownLeft = CreateButton();
    // The button already listens to its own glyph. That handler is kept and called from
    // BtnGlyphChangeHandler, since replacing it outright would leave the button unaware of
    // changes.
    FUpRightGlyphChange = FUpRight->Glyph()->OnChange;
    FUpRight->Glyph()->OnChange = TNotifyEvent(this, &TKwSpinButtons::BtnGlyphChangeHandler);
    FDownLeftGlyphChange = FDownLeft->Glyph()->OnChange;
    FDownLeft->Glyph()->OnChange = TNotifyEvent(this, &TKwSpinButtons::BtnGlyphChangeHandler);
    ResetGlyphs();
    SetBounds(0, 0, 16, 25);
}

TKwSpinButtons::~TKwSpinButtons() { Destroying(); }

TKwControlButton* TKwSpinButtons::CreateButton() {
    // The pair is both owner and parent of the button, so the inherited destructor frees it and no
    // delete appears here.
    auto* b = new TKwControlButton(this);
    b->SetParent(this);
    b->OnClick = TNotifyEvent(this, &TKwSpinButtons::BtnClickHandler);
    b->OnMouseDown = TMouseEvent(this, &TKwSpinButtons::BtnMouseDownHandler);
    b->SetVisible(true);
    b->SetEnabled(true);
    // Makes a held half go on clicking; the intervals are set through SetInitialDelay and
    // SetDelay.
    b->SetRepeatClicks(true);
    b->SetNumGlyphs(2);
    return b;
}

namespace {
// Keeps a counter raised for the length of a scope and lowers it on every way out, exceptions
// included. A count, unlike a flag, stays raised until the outermost of several nested scopes
// ends.
struct TCountedGuard {
    int& count;
    explicit TCountedGuard(int& c) : count(c) { ++count; }
    ~TCountedGuard() { --count; }
    TCountedGuard(const TCountedGuard&) = delete;
    TCountedGuard& operator=(const TCountedGuard&) = delete;
};
}  // namespace

// The arrows follow Direction alone. Orientation is not consulted, so two halves side by side can
// still show up and down arrows.
TKwControlButtonStyle TKwSpinButtons::ArrowStyle(bool UpRight) const {
    if (FDirection == sdLeftRight) return UpRight ? cbsRight : cbsLeft;
    return UpRight ? cbsUp : cbsDown;
}

void TKwSpinButtons::ResetGlyphs() {
    SetUpRightGlyph(nullptr);
    SetDownLeftGlyph(nullptr);
}

// With a bitmap the half shows a copy of it on its face; without one it
// draws its arrow.
void TKwSpinButtons::SetUpRightGlyph(TBitmap* Value) {
    // Assigning the glyph can fire its change event into BtnGlyphChangeHandler. The raised counter
    // makes that handler leave style and custom flag alone, as both are set here afterwards.
    TCountedGuard setting(FSettingGlyphs);
    TBitmap empty;
    // An empty bitmap stands in for null, so the button drops its old picture before the arrow
    // style is set.
    FUpRight->SetGlyph(Value ? Value : &empty);
    FUpRight->SetStyle(Value ? cbsNone : ArrowStyle(true));
    FCustomUpRight = Value != nullptr;
}

// Same steps as for the other half, with the down or left arrow when no bitmap is given.
void TKwSpinButtons::SetDownLeftGlyph(TBitmap* Value) {
    TCountedGuard setting(FSettingGlyphs);
    TBitmap empty;
    FDownLeft->SetGlyph(Value ? Value : &empty);
    FDownLeft->SetStyle(Value ? cbsNone : ArrowStyle(false));
    FCustomDownLeft = Value != nullptr;
}

void TKwSpinButtons::SetDirection(TSpinDirection Value) {
    if (FDirection == Value) return;
    FDirection = Value;
    // Goes back to the arrows of the new direction and drops custom bitmaps, so a program that
    // wants its own has to assign them after the direction.
    ResetGlyphs();
    Invalidate();
}

void TKwSpinButtons::SetOrientation(TOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    // Switching by hand keeps the halves about as wide as they were: 16 becomes 32 when they go
    // side by side. While a form is loading, the width comes from the form and must not be scaled.
    if (!ComponentState().Contains(csLoading)) {
        if (Value == orVertical)
            SetWidth(Width() / 2);
        else
            SetWidth(Width() * 2);
    }
    int w = Width(), h = Height();
    AdjustDimensions(w, h);
    Invalidate();
}

void TKwSpinButtons::SetFlat(bool Value) {
    if (FFlat == Value) return;
    FFlat = Value;
    FUpRight->SetFlat(Value);
    FDownLeft->SetFlat(Value);
}

void TKwSpinButtons::SetFocusControl(TWinControl* Value) {
    FFocusControl = Value;
    // Asks the control to report its destruction, upon which Notification clears the pointer.
    if (Value) Value->FreeNotification(this);
}

void TKwSpinButtons::SetAllEnabled(bool Value) {
    if (Enabled() == Value) return;
    SetEnabled(Value);
    // The halves are controls of their own and would still look enabled if just the pair were
    // switched off.
    FUpRight->SetEnabled(Value);
    FDownLeft->SetEnabled(Value);
}

void TKwSpinButtons::SetButtonsColor(TColor Value) {
    SetColor(Value);
    FUpRight->SetColor(Value);
    FDownLeft->SetColor(Value);
}

// The delay is not stored here; both halves hold it and are kept equal.
void TKwSpinButtons::SetDelay(Word Value) {
    FUpRight->SetDelay(Value);
    FDownLeft->SetDelay(Value);
}

void TKwSpinButtons::SetInitialDelay(Word Value) {
    FUpRight->SetInitialDelay(Value);
    FDownLeft->SetInitialDelay(Value);
}

void TKwSpinButtons::AdjustDimensions(int& W, int& H) {
    // The halves are laid out once both exist and loading is over; Loaded catches up on what was
    // skipped.
    if (ComponentState().Contains(csLoading) || !FUpRight || !FDownLeft) return;
    if (FOrientation == orVertical) {
        // An odd pixel goes to the second half. A height of 25 gives 12 above and 13 below, and a
        // width of 33 gives 16 left and 17 right. Side by side, the down half is on the left.
        const int half = H / 2;
        FUpRight->SetBounds(0, 0, W, half);
        FDownLeft->SetBounds(0, half, W, H - half);
    } else {
        const int half = W / 2;
        FDownLeft->SetBounds(0, 0, half, H);
        FUpRight->SetBounds(half, 0, W - half, H);
    }
}

void TKwSpinButtons::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    AdjustDimensions(AWidth, AHeight);
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TKwSpinButtons::Loaded() {
    // The inherited call ends the loading state, so it has to come first; AdjustDimensions would
    // otherwise return without doing anything.
    TWinControl::Loaded();
    int w = Width(), h = Height();
    AdjustDimensions(w, h);
}

void TKwSpinButtons::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TKwSpinButtons::BtnClickHandler(TObject* Sender) {
    if (Sender == FUpRight)
        UpRightClick();
    else
        DownLeftClick();
}

// A press first hands the focus to the associated control; when that cannot
// take it by Tab (or already has it), a pair that is a tab stop takes it. A
// refused focus drops the press without a word.
void TKwSpinButtons::BtnMouseDownHandler(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button != mbLeft) return;
    if (FFocusControl && FFocusControl->TabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused()) {
        FFocusControl->SetFocus();
        // The control being left may refuse to give up the focus, for example when its entry is
        // not valid. Abort raises the silent exception, so the press does not turn into a click.
        if (!FFocusControl->Focused()) Abort();
        return;
    }
    // TabStop is false by default, so a pair without a focus control normally leaves the focus
    // where it is.
    if (TabStop() && !Focused() && CanFocus()) {
        SetFocus();
        if (!Focused()) Abort();
    }
}

// A glyph changed in place (read from a form into the bitmap, drawn on by
// the program) is the user's own and is written with the form; emptied,
// the button shows its arrow again.
void TKwSpinButtons::BtnGlyphChangeHandler(TObject* Sender) {
    // The sender is the bitmap and not the button, so the half is found by comparing glyphs. The
    // button's own handler is then called first, before the style is changed.
    const bool upRight = Sender == FUpRight->Glyph();
    (upRight ? FUpRightGlyphChange : FDownLeftGlyphChange)(Sender);
    if (FSettingGlyphs) return;
    TKwControlButton* b = upRight ? FUpRight : FDownLeft;
    const bool custom = !b->Glyph()->Empty();
    (upRight ? FCustomUpRight : FCustomDownLeft) = custom;
    b->SetStyle(custom ? cbsNone : ArrowStyle(upRight));
}

// The keys call Click on a half directly, so a key steps once without the focus handling of a
// mouse press. Up and Down are used for both orientations.
void TKwSpinButtons::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_UP) FUpRight->Click();
    if (Key == VK_DOWN) FDownLeft->Click();
    TWinControl::KeyDown(Key, Shift);
}

void TKwSpinButtons::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    // Answered without the inherited handler; the arrow keys then come to KeyDown instead of
    // moving the focus.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case WM_SIZE: {
        // The inherited handler goes first so that Width and Height already hold the new size when
        // the halves are placed.
        TWinControl::Dispatch(Message);
        int w = Width(), h = Height();
        AdjustDimensions(w, h);
        Message.Result = 0;
        return;
    }
    default: break;
    }
    TWinControl::Dispatch(Message);
}

// ===========================================================================
// TKwSpinEdit

AnsiString SpinEditText(long double Value, int Decimals) { return FloatToStrF(Value, ffFixed, 18, Decimals); }

// An edit with a button pair in which the text is the value: no separate number is stored.
// GetValue parses and clamps the text, SetValue formats a number into it. Arrow keys, wheel and
// buttons go through IncValue and DecValue, which ask OnChanging, set the value and then report
// the button.
KW_IMPLEMENT_CLASS(TKwSpinEdit)
void TKwSpinEdit::DescribeClass(TClassBuilder<TKwSpinEdit>& c) {
    using T = TKwSpinEdit;
    using E = TKwCustomEdit;
    DescribeFraming(c);
    // The caption of an edit is its text, which Value already saves, so it is not written a second
    // time.
    c.Property("Caption", &TControl::Caption, &TControl::SetCaption).Stored(false);
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    c.Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
    c.Property("AutoSize", &TControl::AutoSize, &TCustomEdit::SetAutoSize).Default(true);
    c.Property("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(ecNormal);
    c.Property("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
    c.Property("ImeMode", &E::ImeMode).Default(imDontCare);
    c.Property("ImeName", &E::ImeName);
    c.Property("OEMConvert", &E::OEMConvert).Default(false);
    c.Property("ParentCtl3D", &E::ParentCtl3D).Default(true);
    c.Property("ReadOnly", &E::GetReadOnly, &E::SetReadOnly).Default(false);
    c.Property("TabOnEnter", &E::TabOnEnter, &E::SetTabOnEnter).Default(false);
    c.Property("BeepOnInvalidKey", &E::BeepOnInvalidKey, &E::SetBeepOnInvalidKey).Default(true);
    c.Property("Alignment", &E::Alignment, &E::SetAlignment).Default(taRightJustify);
    c.Property("FlatButtons", &E::FlatButtons, &T::SetFlatButtons).Default(false);
    c.Property("FlatButtonColor", &T::SpinFlatButtonColor, &T::SetSpinFlatButtonColor).Default(clBtnFace);
    c.Property("AllowBlank", &T::AllowBlank, &T::SetAllowBlank).Default(false);
    c.Property("BlankValue", &T::BlankValue, &T::SetBlankValue).Default(0.0L);
    c.Property("AllowKeyEdit", &T::AllowKeyEdit, &T::SetAllowKeyEdit).Default(false);
    c.Property("ButtonWidth", &T::ButtonWidth, &T::SetButtonWidth).Default(17);
    c.Property("CheckRange", &T::CheckRange, &T::SetCheckRange).Default(false);
    c.Property("Decimals", &T::Decimals, &T::SetDecimals).Default(0);
    c.Property("IntegersOnly", &T::IntegersOnly, &T::SetIntegersOnly).Default(true);
    c.Property("Direction", &T::GetDirection, &T::SetDirection).Default(sdUpDown);
    c.Property("Orientation", &T::GetOrientation, &T::SetOrientation).Default(orVertical);
    c.Property("ButtonUpGlyph", &T::GetButtonUpGlyph, &T::SetButtonUpGlyph).Stored(&T::ButtonUpGlyphStored);
    c.Property("ButtonUpNumGlyphs", &T::GetButtonUpNumGlyphs, &T::SetButtonUpNumGlyphs)
        .Stored(&T::ButtonUpGlyphStored);
    c.Property("ButtonDownGlyph", &T::GetButtonDownGlyph, &T::SetButtonDownGlyph).Stored(&T::ButtonDownGlyphStored);
    c.Property("ButtonDownNumGlyphs", &T::GetButtonDownNumGlyphs, &T::SetButtonDownNumGlyphs)
        .Stored(&T::ButtonDownGlyphStored);
    c.Property("Increment", &T::Increment, &T::SetIncrement).Default(1.0L);
    c.Property("PageSize", &T::PageSize, &T::SetPageSize).Default(10.0L);
    c.Property("Max", &T::Max, &T::SetMax).Default(100.0L);
    c.Property("Min", &T::Min, &T::SetMin).Default(0.0L);
    // Listed after Decimals, Max and Min so that, read in this order, the number is formatted and
    // clamped with the saved settings. With Decimals still 0 a saved 3.75 would turn into 4.
    c.Property("Value", &T::GetValue, &T::SetValue).Default(0.0L);
    c.Property("OnChange", &TCustomEdit::OnChange);
    c.Property("OnChanging", &T::OnChanging);
    c.Property("OnButtonClick", &T::OnButtonClick);
}

TKwSpinEdit::TKwSpinEdit(TComponent* AOwner) : TKwCustomEdit(AOwner) {
    FButtons = new TKwSpinButtons(this);
    FButtons->SetParent(this);
    FButtons->SetBounds(0, 0, 17, 17);
    FButtons->SetVisible(true);
    // Makes a press on either half move the focus into the edit.
    FButtons->SetFocusControl(this);
    FButtons->OnUpRightClick = TNotifyEvent(this, &TKwSpinEdit::UpRightClickHandler);
    FButtons->OnDownLeftClick = TNotifyEvent(this, &TKwSpinEdit::DownLeftClickHandler);
    ControlStyle >> csSetCaption;
    FWidth = 47;
    TKwCustomEdit::SetAlignment(taRightJustify);
    // Comes last and puts a first text into the edit, formatted and clamped like later ones.
    SetValue(0);
}

TKwSpinEdit::~TKwSpinEdit() { Destroying(); }

// Reports no children on purpose: the constructor creates the button pair, so writing it to the
// form would produce a second one on loading.
void TKwSpinEdit::GetChildren(const TGetChildProc&, TComponent*) {}

void TKwSpinEdit::DefineProperties(TFiler* Filer) {
    TKwCustomEdit::DefineProperties(Filer);
    Filer->DefineProperty("FlatButtonParentColor", [](TReader* r) { TKwOldPropReader::ReadOldBooleanProp(r); },
                          nullptr, false);
}

void TKwSpinEdit::CreateParams(TCreateParams& Params) {
    TKwCustomEdit::CreateParams(Params);
    // Keeps the edit from painting over the button pair, which is a child window inside it.
    Params.Style |= WS_CLIPCHILDREN;
}

void TKwSpinEdit::CreateWnd() {
    TKwCustomEdit::CreateWnd();
    // The margins belong to the window and are lost when it is recreated, so they are set again
    // for each new one.
    SetEditRect();
}

void TKwSpinEdit::Loaded() {
    TKwCustomEdit::Loaded();
    // ResizeButtons does nothing during loading, so the layout is done here, after the inherited
    // call has ended that state.
    ResizeButtons();
}

// A NaN would pass both comparisons and come back unchanged, so callers filter it out beforehand:
// Converted rejects it and SetValue replaces it.
long double TKwSpinEdit::CheckValue(long double Value) {
    if (!RangeApplies()) return Value;
    if (Value < FMin) return FMin;
    if (Value > FMax) return FMax;
    return Value;
}

// Text that is not a number, or that reads as infinity or NaN, sets Ok to false and yields FMin.
// Callers that ignore Ok therefore still get a usable number.
long double TKwSpinEdit::Converted(bool& Ok) {
    long double v = 0;
    Ok = TryStrToFloat(Text(), v) && std::isfinite(v);
    return Ok ? v : FMin;
}

// Clamped on read: the program never gets a value outside the range, even
// while the operator is still typing.
long double TKwSpinEdit::GetValue() {
    long double v;
    if (!Text().IsEmpty()) {
        bool ok = false;
        v = Converted(ok);
    } else if (FAllowBlank) {
        // An empty text stands for BlankValue, which is returned without going through CheckValue.
        // If it is infinite or NaN, FMin takes its place.
        return std::isfinite(FBlankValue) ? FBlankValue : FMin;
    } else {
        // Reading an empty edit that may not be blank also fills it, so a plain read can change
        // the text.
        SetText(FloatToStr(FMin));
        bool ok = false;
        v = Converted(ok);
    }
    // With a range of 0 to 100 and 150 typed so far, the result is 100 while the text still shows
    // 150. The text is corrected on leaving the edit.
    return CheckValue(v);
}

void TKwSpinEdit::SetValue(long double Value) {
    if (std::isnan(Value)) Value = FMin;
    // With a range in force, infinity goes to the bound on its side; without one there is no
    // sensible limit, and FMin is used.
    if (std::isinf(Value)) Value = RangeApplies() ? (Value > 0 ? FMax : FMin) : FMin;
    // Clamped first, then rounded to FDecimals places. Digits beyond those are gone, since the
    // text is the sole store.
    const AnsiString text = SpinEditText(CheckValue(Value), FDecimals);
    // Without a window there is no caret to keep, and with text selected the caret is not
    // preserved either.
    if (!HandleAllocated() || !Parent() || SelLength() != 0) {
        SetText(text);
        return;
    }
    // The caret keeps its distance from the end of the text: a sign or a
    // digit gained or lost in front leaves it on the same decimal place.
    const int fromEnd = Text().Length() - SelStart();
    SetText(text);
    // In "99" with the caret at the end the distance is 0, so in "100" it is at the end again. In
    // "100" with the caret in front the distance is 3, which for "99" gives -1 and is raised to 0.
    SetSelStart(std::clamp(text.Length() - fromEnd, 0, text.Length()));
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int TKwSpinEdit::GetIntValue() { return static_cast<int>(std::nearbyint(GetValue())); }

bool TKwSpinEdit::CanChange(long double NewValue) {
    bool allow = true;
    if (OnChanging) OnChanging(this, NewValue, allow);
    return allow;
}

void TKwSpinEdit::IncValue(long double Amount) {
    if (ReadOnly()) {
        InvalidKeyPressed();
        return;
    }
    // Not clamped yet, so at a maximum of 100 OnChanging is asked about 101. SetValue then brings
    // the number back into the range.
    const long double next = GetValue() + Amount;
    if (!CanChange(next)) return;
    SetValue(next);
    DoButtonClick(sbUp);
}

void TKwSpinEdit::DecValue(long double Amount) {
    if (ReadOnly()) {
        InvalidKeyPressed();
        return;
    }
    // As in IncValue, the handler is asked about the raw result, which may lie below the minimum.
    const long double next = GetValue() - Amount;
    if (!CanChange(next)) return;
    SetValue(next);
    DoButtonClick(sbDown);
}

// Keeps the bounds in order like the spinner does. GetValue reads the text against the new range
// and SetValue writes the result back, so the text is brought up to date in the same step.
void TKwSpinEdit::SetMin(long double Value) {
    if (FMin == Value) return;
    FMin = Value;
    if (FMin > FMax) FMax = FMin;
    SetValue(GetValue());
    Invalidate();
}

void TKwSpinEdit::SetMax(long double Value) {
    if (FMax == Value) return;
    FMax = Value;
    if (FMax < FMin) FMin = FMax;
    SetValue(GetValue());
    Invalidate();
}

void TKwSpinEdit::SetCheckRange(bool Value) {
    if (FCheckRange == Value) return;
    FCheckRange = Value;
    SetValue(GetValue());
}

// Rewrites the text with the new number of places. Going from 2 to 1 turns 3.75 into 3.8, and
// going back gives 3.80, as the lost digit is not kept anywhere.
void TKwSpinEdit::SetDecimals(Byte Value) {
    if (FDecimals == Value) return;
    FDecimals = Value;
    SetValue(GetValue());
}

void TKwSpinEdit::SetIntegersOnly(bool Value) {
    if (FIntegersOnly == Value) return;
    FIntegersOnly = Value;
    if (Value) {
        SetDecimals(0);
        // Needed besides SetDecimals, which returns early when there are no decimals already and
        // would leave a typed fraction in the text.
        SetValue(std::nearbyint(GetValue()));
    }
}

void TKwSpinEdit::SetButtonWidth(int Value) {
    Value = std::max(0, Value);
    if (FButtonWidth == Value) return;
    FButtonWidth = Value;
    // Side by side the pair needs room for two buttons: a button width of 17 makes it 34 wide.
    FButtons->SetWidth(GetOrientation() == orVertical ? Value : 2 * Value);
    ResizeButtons();
    Invalidate();
}

void TKwSpinEdit::SetOrientation(TOrientation Value) {
    // The pair doubles or halves its own width here, so ResizeButtons has to follow and place it
    // by the new width.
    FButtons->SetOrientation(Value);
    ResizeButtons();
    Invalidate();
}

TKwControlButton* TKwSpinEdit::GetButton(TSpinButtonType Button) const {
    return Button == sbUp ? FButtons->UpRightButton() : FButtons->DownLeftButton();
}

void TKwSpinEdit::SetFlatButtons(bool Value) {
    TKwCustomEdit::SetFlatButtons(Value);
    FButtons->SetFlat(Value);
    ResizeButtons();
}

void TKwSpinEdit::SetFrameStyle(TFrameStyle Value) {
    TKwCustomEdit::SetFrameStyle(Value);
    ResizeButtons();
}

TRect TKwSpinEdit::GetEditRect() {
    TRect r = ClientRect();
    // The text ends two pixels before the buttons; read-only hides the buttons and gives their
    // room back to the text.
    if (!ReadOnly()) r.Right -= FButtons->Width() + 2;
    return r;
}

void TKwSpinEdit::ResizeButtons() {
    if (ComponentState().Contains(csLoading)) return;
    const int minHeight = GetMinFontHeight(Font());
    if (Height() < minHeight) {
        // Once a window exists, the new height comes back here through WM_SIZE and the buttons are
        // placed then, hence the return.
        SetHeight(minHeight);
        return;
    }
    const int w = FButtons->Width();
    // A border takes two pixels from each side of the client area, so the right edge lies at Width
    // - 4: a pair of 17 in an edit of 47 starts at 26. Without one it starts at 29 and leaves a
    // pixel free around it.
    if (FrameVisible() || Ctl3D)
        FButtons->SetBounds(Width() - w - 4, 0, w, Height() - 4);
    else
        FButtons->SetBounds(Width() - w - 1, 1, w, Height() - 2);
    SetEditRect();
}

void TKwSpinEdit::SetEditRect() {
    if (!HandleAllocated()) return;
    if (ReadOnly()) {
        SendMessage(WindowHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(0, 0));
        return;
    }
    if (ComponentState().Contains(csLoading)) return;
    // The right margin keeps text and caret from running under the buttons: 19 pixels for a pair
    // of 17.
    SendMessage(WindowHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                MAKELONG(0, FButtons->Width() + 2));
}

void TKwSpinEdit::ReadOnlyChanged() {
    TKwCustomEdit::ReadOnlyChanged();
    FButtons->SetVisible(!ReadOnly());
    ResizeButtons();
}

void TKwSpinEdit::UpdateFrame(bool ViaMouse, bool Active) {
    TKwCustomEdit::UpdateFrame(ViaMouse, Active);
    if (!FlatButtons()) return;
    const bool active = FrameFocused() || FrameHot();
    // Flat buttons take their own colour while the edit is focused or under the mouse; otherwise
    // they take the colour of the edit and blend into it.
    FButtons->SetButtonsColor(active ? FSpinFlatButtonColor : Color());
}

bool TKwSpinEdit::IsValidChar(char Key) {
    const char dec = DecimalSeparator;
    const unsigned char u = static_cast<unsigned char>(Key);
    // Control characters such as Backspace or Ctrl+C pass this first test, Enter does not. The
    // unsigned copy matters because characters above 127 can be negative as char and would count
    // as control characters.
    const bool control = u < 32 && Key != '\r';
    const bool basic = Key == '+' || Key == '-' || (Key >= '0' && Key <= '9') || (!FIntegersOnly && Key == dec);
    if (!control && !basic) return false;
    const AnsiString text = Text();
    const int selStart = HandleAllocated() ? SelStart() : 0;
    const int selLength = HandleAllocated() ? SelLength() : 0;
    // SelStart counts from 0 and SubString from 1, hence the added one.
    const AnsiString sel = selLength > 0 ? text.SubString(selStart + 1, selLength) : AnsiString();
    const AnsiString decText(&dec, 1);
    // A second decimal separator is accepted when the first lies in the selection, because typing
    // replaces it.
    if (!FIntegersOnly && Key == dec && !(text.Pos(decText) == 0 || (selLength > 0 && sel.Pos(decText) > 0)))
        return false;
    if (Key == '+' || Key == '-') {
        const bool hasSign = text.Pos("+") > 0 || text.Pos("-") > 0;
        // A sign is accepted at the very front of a text that has none, or when the whole text is
        // selected. In front of "-5" a plus is refused; with "-5" fully selected it replaces the
        // number.
        if (!(selStart == 0 && !hasSign) && !(selLength > 0 && selLength >= text.Length())) return false;
    }
    // Without key editing, Backspace and all printable characters are refused, so keys change the
    // value by steps alone. Other control characters still pass, which keeps Ctrl+C working.
    if (!FAllowKeyEdit && (Key == '\b' || u >= 32)) return false;
    return true;
}

void TKwSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
    TKwCustomEdit::KeyDown(Key, Shift);
    // Delete produces no character and so does not reach KeyPress; it has to be refused here.
    if (!FAllowKeyEdit && Key == VK_DELETE) {
        Key = 0;
        InvalidKeyPressed();
    }
    switch (Key) {
    // Clearing the key stops the edit from also moving its caret. Left and Right are not handled,
    // so they still move through the text.
    case VK_PRIOR: IncValue(FPageSize); Key = 0; break;
    case VK_NEXT: DecValue(FPageSize); Key = 0; break;
    case VK_UP: IncValue(FIncrement); Key = 0; break;
    case VK_DOWN: DecValue(FIncrement); Key = 0; break;
    default: break;
    }
}

void TKwSpinEdit::KeyPress(char& Key) {
    TKwCustomEdit::KeyPress(Key);
    // A zero key was already used up by the inherited handler and needs no check.
    if (Key != 0 && !IsValidChar(Key)) {
        Key = 0;
        InvalidKeyPressed();
    }
}

bool TKwSpinEdit::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    TKwCustomEdit::DoMouseWheelDown(Shift, MousePos);
    DecValue(Shift.Contains(ssCtrl) ? FPageSize : FIncrement);
    return true;
}

bool TKwSpinEdit::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    TKwCustomEdit::DoMouseWheelUp(Shift, MousePos);
    IncValue(Shift.Contains(ssCtrl) ? FPageSize : FIncrement);
    return true;
}

void TKwSpinEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PASTE:
    case WM_CUT:
        // Paste and cut change the text without passing through KeyPress, so they are dropped here
        // when the text may not be edited.
        if (!FAllowKeyEdit || ReadOnly()) return;
        break;
    case WM_SIZE:
        TKwCustomEdit::Dispatch(Message);
        ResizeButtons();
        return;
    case CM_ENTER:
        TKwCustomEdit::Dispatch(Message);
        SetEditRect();
        return;
    case CM_EXIT: {
        TKwCustomEdit::Dispatch(Message);
        SetEditRect();
        // A permitted blank stays blank; the line after would turn it into the minimum.
        if (FAllowBlank && Text().IsEmpty()) return;
        bool ok = false;
        // Tidies what was typed when the focus leaves: text that is no number becomes the minimum,
        // a number outside the range goes to the nearest bound, and the rest gets the set number
        // of decimals.
        SetValue(Converted(ok));
        return;
    }
    case CM_ENABLEDCHANGED:
        TKwCustomEdit::Dispatch(Message);
        // The pair has its own enabled state and must be switched along with the edit.
        FButtons->SetAllEnabled(Enabled());
        if (FlatButtons()) FButtons->SetButtonsColor(Color());
        SetEditRect();
        return;
    case CM_FONTCHANGED:
        TKwCustomEdit::Dispatch(Message);
        FButtons->SetAllEnabled(Enabled());
        SetEditRect();
        return;
    case CM_COLORCHANGED:
        TKwCustomEdit::Dispatch(Message);
        FButtons->SetButtonsColor(Color());
        return;
    default: break;
    }
    TKwCustomEdit::Dispatch(Message);
}
