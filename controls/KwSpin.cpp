// KwSpin: the spinner.
#include "controls/KwSpin.h"

#include "controls/KwGrafx.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

KW_IMPLEMENT_CLASS(TKwSpinner)
void TKwSpinner::DescribeClass(TClassBuilder<TKwSpinner>& c) {
    using T = TKwSpinner;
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
    c.Property("Value", &T::Value, &T::SetValue).Default(0);
    c.Property("OnChange", &T::OnChange);
    c.Property("OnChanging", &T::OnChanging);
    c.Property("OnDecrement", &T::OnDecrement);
    c.Property("OnIncrement", &T::OnIncrement);
}

TKwSpinner::TKwSpinner(TComponent* AOwner)
    : TCustomControl(AOwner),
      FGlyph(std::make_unique<TBitmap>()),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
    FWidth = 85;
    FHeight = 21;
    FColor = clWindow;
    FTabStop = true;
    FParentColor = false;
    FImageChangeLink->OnChange = TNotifyEvent(this, &TKwSpinner::ImagesChanged);
}

TKwSpinner::~TKwSpinner() {
    Destroying();
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    if (FFrameController) FFrameController->RemoveControl(this);
}

// --- value -------------------------------------------------------------------------

int TKwSpinner::CheckValue(int Value) const {
    if (FMin != FMax || FCheckRange) return std::clamp(Value, FMin, std::max(FMin, FMax));
    return Value;
}

bool TKwSpinner::CanChange(int NewValue) {
    bool allow = true;
    if (OnChanging) OnChanging(this, NewValue, allow);
    return allow;
}

void TKwSpinner::SetValue(int Value) {
    Value = CheckValue(Value);
    if (Value == FValue || !CanChange(Value)) return;
    FValue = Value;
    Invalidate();
    Change();
}

void TKwSpinner::IncValue(int Amount) {
    const int before = FValue;
    SetValue(FValue + Amount);
    if (FValue != before && OnIncrement) OnIncrement(this, Amount);
}

void TKwSpinner::DecValue(int Amount) {
    const int before = FValue;
    SetValue(FValue - Amount);
    if (FValue != before && OnDecrement) OnDecrement(this, Amount);
}

void TKwSpinner::SetMin(int Value) {
    if (FMin == Value) return;
    FMin = Value;
    if (FMax < FMin) FMax = FMin;
    SetValue(FValue);
    Invalidate();
}

void TKwSpinner::SetMax(int Value) {
    if (FMax == Value) return;
    FMax = Value;
    if (FMax < FMin) FMin = FMax;
    SetValue(FValue);
    Invalidate();
}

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
void TKwSpinner::SetImageIndex(int Index, int Value) {
    int& field = Index == 1 ? FImageIndexMinus : FImageIndexPlus;
    if (field == Value) return;
    field = Value;
    Invalidate();
}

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

void TKwSpinner::ImagesChanged(TObject*) {
    CheckImageSize();
    Invalidate();
    Update();
}

void TKwSpinner::CheckImageSize() {
    if (!FImages) return;
    if (FButtonWidth < FImages->Width()) SetButtonWidth(FImages->Width() + 4);
    if (Height() < FImages->Height()) SetHeight(FImages->Height() + 4);
}

void TKwSpinner::SetFrameController(TKwFrameController* Value) {
    if (FFrameController == Value) return;
    if (FFrameController) FFrameController->RemoveControl(this);
    FFrameController = Value;
    if (Value) {
        Value->AddControl(this);
        Value->FreeNotification(this);
    }
}

void TKwSpinner::CustomFramingChanged() {
    if (!FFrameController || !FFrameController->FrameVisible()) return;
    if (FNotifications.Contains(fcpFrameColor)) FFrameColor = FFrameController->FrameColor();
    if (FNotifications.Contains(fcpFlatButtonColor)) FButtonColor = FFrameController->FlatButtonColor();
    if (FNotifications.Contains(fcpColor)) SetColor(FFrameController->Color());
    if (FNotifications.Contains(fcpParentColor)) SetParentColor(FFrameController->ParentColor());
    Invalidate();
}

void TKwSpinner::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) SetImages(nullptr);
    if (AComponent == FFrameController) FFrameController = nullptr;
}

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
    c->MoveTo(FButtonWidth - 1, 1);
    c->LineTo(FButtonWidth - 1, Height() - 1);
    c->MoveTo(Width() - FButtonWidth, 1);
    c->LineTo(Width() - FButtonWidth, Height() - 1);
}

void TKwSpinner::DrawValue() {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    if (!Enabled()) c->Font()->SetColor(clBtnShadow);
    const AnsiString decimal = IntToStr(FValue);
    const AnsiString text = FShowHexValue ? FHexValuePrefix + IntToHex(FValue, 1) : decimal;
    const TRect r(FButtonWidth, 1, Width() - FButtonWidth, Height() - 1);
    const int y = r.Top + (r.Height() - c->TextHeight(decimal)) / 2;
    c->Brush()->SetStyle(bsClear);
    const UINT oldAlign = SetTextAlign(c->Handle(), TA_CENTER);
    c->TextRect(r, Width() / 2, y, text);
    SetTextAlign(c->Handle(), oldAlign);
    c->Brush()->SetStyle(bsSolid);
}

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
    if (FImages && index != -1) {
        FImages->Draw(c, face.Left + face.Width() / 2 - FImages->Width() / 2,
                      face.Top + face.Height() / 2 - FImages->Height() / 2, index, Enabled());
    } else {
        DrawSpinArrow(c, R, uiWindows95, Area == saMinusButton ? dirLeft : dirRight, Down, Enabled());
    }
    c->Pen()->SetColor(clWindowText);
    c->Brush()->SetColor(clWindow);
}

void TKwSpinner::Paint() {
    DrawFrame();
    DrawValue();
    DrawButton(saMinusButton, FMinusPressed, TRect(1, 1, FButtonWidth - 1, Height() - 1));
    DrawButton(saPlusButton, FPlusPressed, TRect(Width() - FButtonWidth + 1, 1, Width() - 1, Height() - 1));
    if (Focused() && FShowFocusRect) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->DrawFocusRect(TRect(FButtonWidth + 1, 2, Width() - FButtonWidth - 1, Height() - 2));
    }
}

// --- mouse and keys -------------------------------------------------------------------

TKwSpinnerArea TKwSpinner::AreaAt(int X, int Y) const {
    if (Y < 0 || Y >= Height()) return saValue;
    if (X >= 0 && X < FButtonWidth) return saMinusButton;
    if (X >= Width() - FButtonWidth && X < Width()) return saPlusButton;
    return saValue;
}

void TKwSpinner::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!ComponentState().Contains(csDesigning) && CanFocus()) SetFocus();
    if (Button != mbLeft) return;
    const TKwSpinnerArea area = AreaAt(X, Y);
    if (area == saValue) return;
    FMinusPressed = area == saMinusButton;
    FPlusPressed = area == saPlusButton;
    if (!FRepeatTimer) {
        FRepeatTimer = std::make_unique<TTimer>(nullptr);
        FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TKwSpinner::TimerExpired));
    }
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(FInitialDelay);
    FRepeatTimer->SetEnabled(true);
    Invalidate();
}

// Repeats the pressed button's step while the cursor stays over that button.
void TKwSpinner::TimerExpired(TObject*) {
    FRepeatTimer->SetInterval(FDelay);
    POINT p{0, 0};
    GetCursorPos(&p);
    const TPoint client = ScreenToClient(TPoint(p.x, p.y));
    const TKwSpinnerArea area = AreaAt(client.x, client.y);
    try {
        if (area == saPlusButton && FPlusPressed)
            IncValue(FIncrement);
        else if (area == saMinusButton && FMinusPressed)
            DecValue(FIncrement);
    } catch (...) {
        FRepeatTimer->SetEnabled(false);
        throw;
    }
}

void TKwSpinner::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // A release steps only over the button the press began on.
    const TKwSpinnerArea area = AreaAt(X, Y);
    const bool plus = area == saPlusButton && FPlusPressed;
    const bool minus = area == saMinusButton && FMinusPressed;
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    FMinusPressed = false;
    FPlusPressed = false;
    Invalidate();
    if (plus) IncValue(FIncrement);
    if (minus) DecValue(FIncrement);
}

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
        Key = 0;
        if (HandleAllocated()) PostMessage(WindowHandle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    TCustomControl::KeyPress(Key);
}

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
        Message.Result |= DLGC_WANTARROWS;
        return;
    case CM_ENABLEDCHANGED:
        TCustomControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_MOUSEENTER: {
        TCustomControl::Dispatch(Message);
        POINT p{0, 0};
        GetCursorPos(&p);
        const TPoint client = ScreenToClient(TPoint(p.x, p.y));
        UpdateHot(AreaAt(client.x, client.y));
        return;
    }
    case CM_MOUSELEAVE:
        TCustomControl::Dispatch(Message);
        FMinusHot = FPlusHot = false;
        if (FLastHot != saValue) Invalidate();
        FLastHot = saValue;
        return;
    default: break;
    }
    TCustomControl::Dispatch(Message);
}
