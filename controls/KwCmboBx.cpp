// KwCmboBx: the framed combo box.
#include "controls/KwCmboBx.h"

#include "controls/KwGrafx.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdwin/ComboBoxControl.h"
#include "platform/win/Forms.h"

#include <algorithm>

namespace {

class TFlagUp {
public:
    explicit TFlagUp(bool& f) : FFlag(f), FOld(f) { f = true; }
    ~TFlagUp() { FFlag = FOld; }
    TFlagUp(const TFlagUp&) = delete;
    TFlagUp& operator=(const TFlagUp&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

bool IsLoading(const TComponent* c) { return c->ComponentState().Contains(csLoading); }
bool Printable(unsigned char ch) { return ch >= 32 && ch != 127; }

}  // namespace

KW_IMPLEMENT_CLASS(TKwCustomComboBox)
void TKwCustomComboBox::DescribeClass(TClassBuilder<TKwCustomComboBox>&) {}

TKwCustomComboBox::TKwCustomComboBox(TComponent* AOwner)
    : TCustomComboBox(AOwner),
      FSearchTimer(std::make_unique<TTimer>(nullptr)),
      FFrameCanvas(std::make_unique<TControlCanvas>()) {
    ControlStyle >> csSetCaption;
    FSearchTimer->SetEnabled(false);
    FSearchTimer->SetInterval(IncrementalSearchResetDelay);
    FSearchTimer->SetOnTimer(TNotifyEvent(this, &TKwCustomComboBox::SearchTimerExpired));
}

TKwCustomComboBox::~TKwCustomComboBox() {
    Destroying();
    FSearchTimer->SetEnabled(false);
    if (FFraming.FrameController) FFraming.FrameController->RemoveControl(this);
}

// --- items and text -------------------------------------------------------------

bool TKwCustomComboBox::FindItem(const AnsiString& S) {
    const int index = Items()->IndexOf(S);
    if (index == -1) return false;
    SetItemIndex(index);
    return true;
}

bool TKwCustomComboBox::FindClosestItem(const AnsiString& S) {
    const int index = FindClosest(S);
    if (index == -1) return false;
    SetItemIndex(index);
    return true;
}

int TKwCustomComboBox::FindClosest(const AnsiString& S) {
    return static_cast<int>(Perform(CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(S.c_str())));
}

void TKwCustomComboBox::ForceText(const AnsiString& S) {
    if (Text() == S) return;
    const bool saved = FAutoComplete;
    FAutoComplete = false;
    try {
        SetText(S);
    } catch (...) {
        FAutoComplete = saved;
        throw;
    }
    FAutoComplete = saved;
}

void TKwCustomComboBox::SetDropDownWidth(int Value) {
    if (FDropDownWidth == Value) return;
    FDropDownWidth = Value;
    if (HandleAllocated()) Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Value), 0);
}

void TKwCustomComboBox::CreateWnd() {
    TCustomComboBox::CreateWnd();
    if (FSavedDropDownWidth) FDropDownWidth = FSavedDropDownWidth;
    if (FDropDownWidth) Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(FDropDownWidth), 0);
    if (FReadOnly && EditHandle()) SendMessage(EditHandle(), EM_SETREADONLY, TRUE, 0);
}

void TKwCustomComboBox::DestroyWnd() {
    FSavedDropDownWidth = FDropDownWidth;
    TCustomComboBox::DestroyWnd();
}

void TKwCustomComboBox::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    if (HasEdit() && HandleAllocated() && EditHandle()) SendMessage(EditHandle(), EM_SETREADONLY, Value, 0);
    UpdateColors();
    Invalidate();
}

void TKwCustomComboBox::SetKwItemHeight(int Value) {
    if (Style() != csOwnerDrawFixed && Style() != csOwnerDrawVariable) return;
    if (Value == ItemHeight()) return;
    SetItemHeight(Value);
    if (HandleAllocated()) RecreateWnd();
}

// --- framing -----------------------------------------------------------------------

void TKwCustomComboBox::UpdateColors() {
    if (IsLoading(this)) return;
    TFlagUp up(FFraming.ApplyingColors);
    SetColor(FFraming.StateColor(Enabled(), FFocused, FReadOnly));
}

void TKwCustomComboBox::UpdateFrame(bool ViaMouse, bool InControl) {
    if (ViaMouse)
        FFraming.FrameHot = InControl;
    else
        FFraming.FrameFocused = InControl;
    if ((FFlatButtons || FFraming.FrameHotTrack) && !DroppedDown() && HandleAllocated()) {
        TRect r = ClientRect();
        if (!FFraming.FrameHotTrack) r.Left = r.Right - (GetSystemMetrics(SM_CXVSCROLL) + 2);
        RECT rc{r.Left, r.Top, r.Right, r.Bottom};
        RedrawWindow(WindowHandle(), &rc, nullptr, RDW_INVALIDATE | RDW_NOERASE);
    }
    UpdateColors();
}

void TKwCustomComboBox::SetFlatButtons(bool Value) {
    if (FFlatButtons == Value) return;
    FFlatButtons = Value;
    Invalidate();
}
void TKwCustomComboBox::SetFlatButtonColor(TColor Value) {
    if (FFlatButtonColor == Value) return;
    FFlatButtonColor = Value;
    Invalidate();
}
void TKwCustomComboBox::SetDisabledColor(TColor Value) {
    FFraming.DisabledColor = Value;
    if (!Enabled()) UpdateColors();
}
void TKwCustomComboBox::SetFocusColor(TColor Value) {
    FFraming.FocusColor = Value;
    if (FFocused) UpdateColors();
}
void TKwCustomComboBox::SetReadOnlyColor(TColor Value) {
    FFraming.ReadOnlyColor = Value;
    if (FReadOnly) UpdateColors();
}
void TKwCustomComboBox::SetReadOnlyColorOnFocus(bool Value) {
    FFraming.ReadOnlyColorOnFocus = Value;
    UpdateColors();
}
void TKwCustomComboBox::SetFrameColor(TColor Value) {
    if (FFraming.FrameColor == Value) return;
    FFraming.FrameColor = Value;
    Invalidate();
}
void TKwCustomComboBox::SetFrameHotColor(TColor Value) {
    if (FFraming.FrameHotColor == Value) return;
    FFraming.FrameHotColor = Value;
    Invalidate();
}
void TKwCustomComboBox::SetFrameHotStyle(TFrameStyle Value) {
    if (FFraming.FrameHotStyle == Value) return;
    FFraming.FrameHotStyle = Value;
    Invalidate();
}
void TKwCustomComboBox::SetFrameSides(TSides Value) {
    if (FFraming.FrameSides == Value) return;
    FFraming.FrameSides = Value;
    Invalidate();
}
void TKwCustomComboBox::SetFrameStyle(TFrameStyle Value) {
    if (FFraming.FrameStyle == Value) return;
    FFraming.FrameStyle = Value;
    Invalidate();
}
void TKwCustomComboBox::SetFrameVisible(bool Value) {
    if (FFraming.FrameVisible == Value) return;
    FFraming.FrameVisible = Value;
    Ctl3D = !Value;
    Invalidate();
}
void TKwCustomComboBox::SetFrameHotTrack(bool Value) {
    if (FFraming.FrameHotTrack == Value) return;
    FFraming.FrameHotTrack = Value;
    if (Value) {
        SetFrameVisible(true);
        if (!IsLoading(this)) FFraming.FrameSides = AllSides;
    }
    Invalidate();
}
void TKwCustomComboBox::SetFramingPreference(TFramingPreference Value) {
    if (FFraming.FramingPreference == Value) return;
    FFraming.FramingPreference = Value;
    if (Value == fpCustomFraming) Invalidate();
}
void TKwCustomComboBox::SetFrameController(TKwFrameController* Value) {
    if (FFraming.FrameController == Value) return;
    if (FFraming.FrameController) FFraming.FrameController->RemoveControl(this);
    FFraming.FrameController = Value;
    if (Value) {
        Value->AddControl(this);
        Value->FreeNotification(this);
    }
}

void TKwCustomComboBox::Loaded() {
    TCustomComboBox::Loaded();
    UpdateColors();
    UpdateFrame(false, false);
}

void TKwCustomComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFraming.FrameController) FFraming.FrameController = nullptr;
}

void TKwCustomComboBox::DefineProperties(TFiler* Filer) {
    TCustomComboBox::DefineProperties(Filer);
    DefineObsoleteFramingProps(
        Filer, [this](bool v) { SetFrameHotTrack(v); }, [this](TFrameStyle v) { SetFrameStyle(v); },
        [this](TFrameStyle v) { SetFrameHotStyle(v); });
}

// The frame and the flat button drawn over what the window painted.
void TKwCustomComboBox::PaintOver() {
    if (!HandleAllocated()) return;
    HWND wnd = WindowHandle();
    HDC dc = GetDC(wnd);
    TCanvas* c = FFrameCanvas.get();
    c->SetHandle(dc);
    try {
        const int w = ClientWidth(), h = ClientHeight();
        const TRect client(0, 0, w, h);
        const int i = 2;
        const int bw = GetSystemMetrics(SM_CXVSCROLL);
        const TRect button(w - bw - i, i, w - i, h - i);
        const bool custom = FFraming.FrameVisible && !UseThemes();
        const bool hot = FFocused || FFraming.FrameHot;
        if (custom) DrawBevel(c, client, Color(), Color(), 2, AllSides);
        if (Style() != csSimple) {
            if (FReadOnly) {
                c->Brush()->SetColor(Color());
                c->FillRect(button);
            } else if (FFlatButtons) {
                if (!hot) {
                    c->Brush()->SetColor(Color());
                    c->FillRect(button);
                    DrawDropDownArrow(c, button, uiWindows95, false, Enabled());
                } else {
                    const bool down = DroppedDown();
                    TRect inner;
                    if (FFlatButtonColor == clBtnFace)
                        inner = down ? DrawBevel(c, button, clBtnShadow, clBtnHighlight, 1, AllSides)
                                     : DrawBevel(c, button, clBtnHighlight, clBtnShadow, 1, AllSides);
                    else
                        inner = DrawColorBorder(c, button, FFlatButtonColor, down ? fsStatus : fsPopup);
                    c->Brush()->SetColor(FFlatButtonColor);
                    c->FillRect(inner);
                    DrawDropDownArrow(c, inner, uiWindows95, down, Enabled());
                }
            }
        }
        if (custom) {
            const bool useHot = FFraming.FrameHotTrack && hot;
            const TFrameStyle style = useHot ? FFraming.FrameHotStyle : FFraming.FrameStyle;
            const TColor fc = useHot ? FFraming.FrameHotColor : FFraming.FrameColor;
            if (style == fsFlat)
                DrawSides(c, client, fc, fc, FFraming.FrameSides);
            else if (style == fsFlatBold)
                DrawBevel(c, client, fc, fc, 2, FFraming.FrameSides);
            else if (Color() == clWindow)
                DrawBorderSides(c, client, style, FFraming.FrameSides);
            else
                DrawColorBorderSides(c, client, Color(), style, FFraming.FrameSides);
        }
    } catch (...) {
        c->SetHandle(HDC(nullptr));
        ReleaseDC(wnd, dc);
        throw;
    }
    c->SetHandle(HDC(nullptr));
    ReleaseDC(wnd, dc);
}

// --- keys ----------------------------------------------------------------------------

void TKwCustomComboBox::InvalidKeyPressed() {
    if (FBeepOnInvalidKey) MessageBeep(0);
}

void TKwCustomComboBox::PostTab() {
    if (HandleAllocated()) PostMessage(WindowHandle(), WM_KEYDOWN, VK_TAB, 0);
}

void TKwCustomComboBox::KeyPress(char& Key) {
    if (FTabOnEnter && Key == '\r' && !DroppedDown()) {
        Key = 0;
        PostTab();
        return;
    }
    if (Style() == csDropDown && MaxLength() > 0 && static_cast<unsigned char>(Key) >= 32 &&
        Text().Length() >= MaxLength() && SelLength() == 0) {
        InvalidKeyPressed();
        Key = 0;
        return;
    }
    TCustomComboBox::KeyPress(Key);
}

void TKwCustomComboBox::UpdateIndex(const AnsiString& S, TMessage& Message) {
    const int found = FindClosest(S);
    if (found == -1) {
        InvalidKeyPressed();
        return;
    }
    SetItemIndex(found);
    FSearchText = S;
    Click();
    Change();
    DoKeyPress(MessageAs<TWMKey>(Message));
}

void TKwCustomComboBox::DropDownListChar(TMessage& Message) {
    const unsigned char ch = static_cast<unsigned char>(Message.WParam);
    if (ch == VK_BACK) {
        if (FSearchText.IsEmpty()) {
            InvalidKeyPressed();
            UpdateIndex(FSearchText, Message);
            return;
        }
        FSearchText = FSearchText.SubString(1, FSearchText.Length() - 1);
        if (!FSearchText.IsEmpty()) {
            UpdateIndex(FSearchText, Message);
            return;
        }
        // Back to the top, where there is one.
        if (Count() > 0) {
            SetItemIndex(0);
            Click();
            Change();
        }
        FSearchText = AnsiString();
        DoKeyPress(MessageAs<TWMKey>(Message));
        return;
    }
    if (Printable(ch)) {
        FKeyProcessing = true;
        try {
            UpdateIndex(FSearchText + AnsiString(reinterpret_cast<const char*>(&ch), 1), Message);
        } catch (...) {
            FKeyProcessing = false;
            throw;
        }
        FSearchTimer->SetEnabled(false);
        FSearchTimer->SetInterval(IncrementalSearchResetDelay);
        FSearchTimer->SetEnabled(true);
        FKeyProcessing = false;
        return;
    }
    TCustomComboBox::Dispatch(Message);
}

void TKwCustomComboBox::SearchTimerExpired(TObject*) {
    if (FKeyProcessing) return;
    FSearchTimer->SetEnabled(false);
    FSearchText = AnsiString();
}

bool TKwCustomComboBox::FindListItem(const AnsiString& S) {
    const int before = ItemIndex();
    const int found = FindClosest(S);
    if (found == -1) return false;
    const AnsiString item = Items()->Strings(found);
    if (FKeepSearchCase) {
        TFlagUp skip(FSkipCompletion);
        ForceText(S + item.SubString(S.Length() + 1, item.Length()));
    } else {
        SetItemIndex(-1);
        SetItemIndex(found);
    }
    FSearchText = S;
    Click();
    Change();
    SetSelStart(S.Length());
    SetSelLength(item.Length() - S.Length());
    if (ItemIndex() != before) Match();
    return true;
}

void TKwCustomComboBox::UpdateSearchStr() {
    if (Style() != csDropDown) return;
    if (FEnterPressed) {
        FEnterPressed = false;
        return;
    }
    FSearchText = Text();
}

void TKwCustomComboBox::EditKeyDown(TMessage& Message) {
    FSysKey = false;
    const WPARAM key = Message.WParam;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        FSkipCompletion = true;
        FSearchText = AnsiString();
        break;
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT: FSearchText = Text(); break;
    case VK_INSERT:
        if (!shift && !FAllowEdit) Message.WParam = 0;
        if (shift && !FAllowEdit) Message.WParam = 0;   // no paste into a list-only combo
        break;
    case VK_DELETE: {
        const AnsiString text = Text();
        const int start = SelStart();
        const int len = std::max(SelLength(), 1);
        FSearchText = text.SubString(1, start) + text.SubString(start + len + 1, text.Length());
        if (!FAllowEdit && SelLength() < text.Length()) Message.WParam = 0;
        break;
    }
    default: break;
    }
}

// The completion of one typed character in the edit field; true when the
// character is taken (the edit does not insert it).
bool TKwCustomComboBox::EditChar(TMessage& Message) {
    auto& key = MessageAs<TWMKey>(Message);
    unsigned char ch = static_cast<unsigned char>(key.CharCode());
    if (FSysKey) {
        FSysKey = false;
        return false;
    }
    if (ch == VK_BACK) {
        if (DoKeyPress(key)) return true;
        const AnsiString text = Text();
        const int start = SelStart();
        const int selLength = SelLength();
        if (FSearchText.IsEmpty() && text.IsEmpty()) {
            InvalidKeyPressed();
            return true;
        }
        AnsiString search;
        if (start >= FSearchText.Length() && FSearchText.Length() > 0 && text.SubString(1, FSearchText.Length()) == FSearchText)
            search = FSearchText.SubString(1, FSearchText.Length() - 1);
        else if (!FAllowEdit)
            return InvalidKeyPressed(), true;
        else if (selLength > 0)
            search = text.SubString(1, start) + text.SubString(start + selLength + 1, text.Length());
        else if (start > 0)
            search = text.SubString(1, start - 1) + text.SubString(start + 1, text.Length());
        else
            return true;
        if (search.IsEmpty()) {
            SetItemIndex(-1);
            {
                TFlagUp skip(FSkipCompletion);
                ForceText(AnsiString());
            }
            FSearchText = AnsiString();
            Click();
            Change();
            return true;
        }
        if (FindListItem(search)) return true;
        if (!FAllowEdit) {
            InvalidKeyPressed();
            return true;
        }
        {
            TFlagUp skip(FSkipCompletion);
            ForceText(search);
        }
        FSearchText = search;
        SetSelStart(std::min(start > 0 ? start - (selLength > 0 ? 0 : 1) : 0, search.Length()));
        SetSelLength(0);
        Change();
        return true;
    }
    if (ch == VK_RETURN) {
        if (DroppedDown()) SelEndOk();
        FEnterPressed = true;
        return DoKeyPress(key);
    }
    if ((ch == 22 || ch == 24) && !FAllowEdit) return true;   // Ctrl+V, Ctrl+X
    if (ch == VK_ESCAPE) {
        FSearchText = AnsiString();
        if (DoKeyPress(key)) return true;
        return !DroppedDown();
    }
    if (!Printable(ch)) return DoKeyPress(key);
    if (DoKeyPress(key)) return true;
    ch = static_cast<unsigned char>(key.CharCode());
    if (!Printable(ch)) return false;
    const AnsiString text = Text();
    const int start = SelStart();
    const int selLength = SelLength();
    const AnsiString before = text.SubString(1, start);
    const AnsiString typed = before + AnsiString(reinterpret_cast<const char*>(&ch), 1) +
                             text.SubString(start + selLength + 1, text.Length());
    // With the completed tail selected, what was typed is the part before it.
    const AnsiString search = (start + selLength >= text.Length())
                                  ? before + AnsiString(reinterpret_cast<const char*>(&ch), 1)
                                  : typed;
    if (FindListItem(search)) return true;
    if (!FAllowEdit) {
        InvalidKeyPressed();
        return true;
    }
    FSkipCompletion = true;
    FSearchText = search;
    return false;
}

void TKwCustomComboBox::EditWndProc(TMessage& Message) {
    if (FReadOnly && FAutoComplete) {
        switch (Message.Msg) {
        case WM_KEYDOWN:
            if (Message.WParam == VK_PRIOR || Message.WParam == VK_NEXT || Message.WParam == VK_UP ||
                Message.WParam == VK_DOWN || Message.WParam == VK_F4)
                return;
            break;
        case WM_CHAR:
            if (Message.WParam == 3) break;   // copying stays possible
            if (Message.WParam == VK_RETURN && FTabOnEnter && !DroppedDown()) PostTab();
            return;
        case WM_SYSKEYDOWN:
            if (Message.WParam != VK_F4) return;
            break;
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
        case WM_UNDO: return;
        default: break;
        }
        TCustomComboBox::EditWndProc(Message);
        return;
    }
    if (!FAutoComplete) {
        TCustomComboBox::EditWndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_KEYDOWN:
        EditKeyDown(Message);
        if (Message.WParam == 0) return;
        break;
    case WM_SYSKEYDOWN: FSysKey = true; break;
    case WM_LBUTTONDOWN:
        if (Style() == csDropDown) FSearchText = Text();
        break;
    case WM_CHAR: {
        // Shortcuts and dialog keys first, as for any other key.
        if (Perform(CN_CHAR, Message.WParam, Message.LParam) != 0) return;
        if (!ControlAlive(this)) return;
        if (EditChar(Message)) return;
        if (!ControlAlive(this)) return;
        DefaultEditHandler(Message);
        FSkipCompletion = false;
        return;
    }
    case WM_CUT:
        if (!FAllowEdit) return;
        FSearchText = Text();
        break;
    case WM_PASTE:
        if (!FAllowEdit) return;
        TCustomComboBox::EditWndProc(Message);
        FSearchText = Text();
        FindListItem(FSearchText);
        return;
    case WM_KILLFOCUS: FSearchText = AnsiString(); break;
    default: break;
    }
    TCustomComboBox::EditWndProc(Message);
}

// --- wheel -------------------------------------------------------------------------

bool TKwCustomComboBox::WheelStep(int Step) {
    if (FReadOnly) return true;
    if (DroppedDown()) {
        UINT lines = 3;
        SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        const int top = static_cast<int>(Perform(CB_GETTOPINDEX, 0, 0));
        Perform(CB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, top + Step * static_cast<int>(lines))), 0);
        return true;
    }
    // A closed combo: every change of the selection is announced; an empty
    // list or a step past either end changes nothing and says nothing.
    const int count = Count();
    if (count == 0) return true;
    const int current = ItemIndex();
    const int next = current < 0 ? 0 : std::clamp(current + Step, 0, count - 1);
    if (next == current) return true;
    SetItemIndex(next);
    Click();
    if (!ControlAlive(this)) return true;
    Change();
    return true;
}

bool TKwCustomComboBox::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    TCustomComboBox::DoMouseWheelDown(Shift, MousePos);
    return WheelStep(1);
}

bool TKwCustomComboBox::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    TCustomComboBox::DoMouseWheelUp(Shift, MousePos);
    return WheelStep(-1);
}

void TKwCustomComboBox::CloseUp() {
    TCustomComboBox::CloseUp();
    Invalidate();
}

// --- messages ------------------------------------------------------------------------

void TKwCustomComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
        if (FReadOnly) return;
        if (Message.WParam == VK_ESCAPE || (Message.WParam >= 33 && Message.WParam <= 40)) FSearchText = AnsiString();
        break;
    case WM_CHAR:
        if (FReadOnly) return;
        if (Style() == csDropDownList || Style() == csOwnerDrawFixed || Style() == csOwnerDrawVariable) {
            if (!HasEdit()) {
                DropDownListChar(Message);
                return;
            }
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (FReadOnly) {
            if (!Focused() && CanFocus()) SetFocus();
            return;
        }
        break;
    case WM_KILLFOCUS: FSearchText = AnsiString(); break;
    case WM_PAINT:
        TCustomComboBox::Dispatch(Message);
        PaintOver();
        return;
    case CM_TEXTCHANGED:
        TCustomComboBox::Dispatch(Message);
        if (FAutoComplete && !FSkipCompletion && !DroppedDown()) UpdateSearchStr();
        FSkipCompletion = false;
        return;
    case CN_COMMAND:
        TCustomComboBox::Dispatch(Message);
        if (!ControlAlive(this)) return;
        if (HIWORD(Message.WParam) == CBN_SELENDOK) {
            FSkipCompletion = true;
            SelEndOk();
        } else if (HIWORD(Message.WParam) == CBN_SELENDCANCEL) {
            SelEndCancel();
        }
        return;
    case CN_DELETEITEM: {
        auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam);
        if (dis && dis->itemData) {
            DeleteItem(reinterpret_cast<void*>(dis->itemData));
            dis->itemData = 0;
        }
        break;
    }
    case CM_ENTER:
        TCustomComboBox::Dispatch(Message);
        FFocused = true;
        UpdateFrame(false, true);
        return;
    case CM_EXIT:
        TCustomComboBox::Dispatch(Message);
        FFocused = false;
        UpdateFrame(false, false);
        if (Style() == csDropDown && !Text().IsEmpty() && Items()->IndexOf(Text()) == -1) NotInList();
        return;
    case CM_MOUSEENTER:
        TCustomComboBox::Dispatch(Message);
        UpdateFrame(true, true);
        return;
    case CM_MOUSELEAVE:
        TCustomComboBox::Dispatch(Message);
        UpdateFrame(true, false);
        return;
    case CM_COLORCHANGED:
    case CM_PARENTCOLORCHANGED:
        TCustomComboBox::Dispatch(Message);
        if (Message.Msg == CM_COLORCHANGED && !FFraming.ApplyingColors) FFraming.TrackColor(Color());
        return;
    case CM_ENABLEDCHANGED:
        TCustomComboBox::Dispatch(Message);
        UpdateColors();
        return;
    case WM_SIZE:
        TCustomComboBox::Dispatch(Message);
        if (FFraming.FrameVisible && !UseThemes()) Invalidate();
        return;
    case WM_MOUSEWHEEL:
        // The control answers the wheel itself (DoMouseWheelUp/Down), never the class.
        TWinControl::Dispatch(Message);
        return;
    default: break;
    }
    TCustomComboBox::Dispatch(Message);
}

// ===========================================================================
// TKwComboBox

KW_IMPLEMENT_CLASS(TKwComboBox)
void TKwComboBox::DescribeClass(TClassBuilder<TKwComboBox>& c) {
    using T = TKwCustomComboBox;
    DescribeFraming(c);
    c.Property("AllowEdit", &T::AllowEdit, &T::SetAllowEdit).Default(true);
    c.Property("AutoComplete", &T::AutoComplete, &T::SetAutoComplete).Default(true);
    c.Property("BeepOnInvalidKey", &T::BeepOnInvalidKey, &T::SetBeepOnInvalidKey).Default(true);
    c.Property("DropDownWidth", &T::DropDownWidth, &T::SetDropDownWidth).Default(0);
    c.Property("FlatButtonColor", &T::FlatButtonColor, &T::SetFlatButtonColor).Default(clBtnFace);
    c.Property("FlatButtons", &T::FlatButtons, &T::SetFlatButtons).Default(false);
    c.Property("KeepSearchCase", &T::KeepSearchCase, &T::SetKeepSearchCase).Default(false);
    c.Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
    c.Property("TabOnEnter", &T::TabOnEnter, &T::SetTabOnEnter).Default(false);
    c.Property("Values", &TKwComboBox::Values, &TKwComboBox::SetValues);
    c.Property("OnDeleteItem", &T::OnDeleteItem);
    c.Property("OnMatch", &T::OnMatch);
    c.Property("OnNotInList", &T::OnNotInList);
    c.Property("OnSelEndCancel", &T::OnSelEndCancel);
    c.Property("OnSelEndOk", &T::OnSelEndOk);
}

TKwComboBox::TKwComboBox(TComponent* AOwner) : TKwCustomComboBox(AOwner), FValues(std::make_unique<TStringList>()) {
    FValues->OnChange = TNotifyEvent(this, &TKwComboBox::ValuesChanged);
}

TKwComboBox::~TKwComboBox() { FValues->OnChange = TNotifyEvent(); }

void TKwComboBox::AddItemValue(const AnsiString& Item, const AnsiString& Value) {
    Items()->Add(Item);
    FValues->Add(Value);
}

void TKwComboBox::InsertItemValue(int Index, const AnsiString& Item, const AnsiString& Value) {
    Items()->Insert(Index, Item);
    FValues->Insert(Index, Value);
}

void TKwComboBox::ClearItemsValues() {
    Items()->Clear();
    FValues->Clear();
}

AnsiString TKwComboBox::GetItemValue(int Index) {
    if (Index >= 0 && Index < FValues->Count() && !FValues->Strings(Index).IsEmpty()) return FValues->Strings(Index);
    if (Index >= 0 && Index < Items()->Count()) return Items()->Strings(Index);
    return AnsiString();
}

AnsiString TKwComboBox::GetValue() {
    int index;
    if (Style() == csDropDownList || Style() == csOwnerDrawFixed || Style() == csOwnerDrawVariable)
        index = ItemIndex();
    else
        index = Text().IsEmpty() ? -1 : Items()->IndexOf(Text());
    if (index >= 0 && index < FValues->Count() && !FValues->Strings(index).IsEmpty()) return FValues->Strings(index);
    return Text();
}

void TKwComboBox::SetValue(const AnsiString& Value) {
    if (Value == FLastValue && !FValuesChanging) return;
    TFlagUp up(FSettingValue);
    int found = -1;
    for (int i = 0; i < Items()->Count() && found == -1; ++i)
        if (GetItemValue(i) == Value) found = i;
    SetItemIndex(found);
    FLastValue = Value;
}

void TKwComboBox::ValuesChanged(TObject*) {
    TFlagUp up(FValuesChanging);
    SetValue(GetValue());
}

void TKwComboBox::Change() {
    if (FSettingValue || FValuesChanging) return;
    TKwCustomComboBox::Change();
    if (ItemIndex() >= 0) SetValue(GetItemValue(ItemIndex()));
}

void TKwComboBox::Click() {
    if (FSettingValue) return;
    TKwCustomComboBox::Click();
    if (ItemIndex() >= 0) SetValue(GetItemValue(ItemIndex()));
}
