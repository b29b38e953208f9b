// KwPopups: the popup host and the date and time text parsers.
#include "controls/KwPopups.h"

#include "controls/KwThemes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Letters of code page 1251: the Latin ones and the Cyrillic ones, including
// those of the languages beside Russian that sit below 0xC0.
bool IsLetter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0) return true;
    static const unsigned char extra[] = {0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C,
                                          0x9D, 0x9E, 0x9F, 0xA1, 0xA2, 0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2,
                                          0xB3, 0xB4, 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF};
    for (unsigned char e : extra)
        if (c == e) return true;
    return false;
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The letters of Set in their first-occurrence order in the upper-cased format.
std::string OrderOf(const AnsiString& Format, const char* Set) {
    std::string order;
    const std::string f = AnsiUpperCase(Format).str();
    for (char ch : f) {
        bool inSet = false;
        for (const char* p = Set; *p; ++p) inSet |= *p == ch;
        if (inSet && order.find(ch) == std::string::npos) order += ch;
    }
    return order;
}

// Splits upper-cased text into letter runs and digit runs.
class TTokenReader {
public:
    explicit TTokenReader(const AnsiString& S) : FText(AnsiUpperCase(S).str()) {}
    // False when no letter or digit is left.
    bool Next(std::string& Token, bool& Alpha) {
        while (FPos < FText.size() && !IsLetter(Byte(FText[FPos])) && !IsDigit(Byte(FText[FPos]))) ++FPos;
        if (FPos >= FText.size()) return false;
        Alpha = IsLetter(Byte(FText[FPos]));
        const size_t start = FPos;
        while (FPos < FText.size() && (Alpha ? IsLetter(Byte(FText[FPos])) : IsDigit(Byte(FText[FPos])))) ++FPos;
        Token = FText.substr(start, FPos - start);
        return true;
    }

private:
    static unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
    std::string FText;
    size_t FPos = 0;
};

const char* const EnglishMonths[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                       "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// The month (1..12) an alphabetic token names, or 0.
int MonthOf(const std::string& Token) {
    for (int i = 0; i < 12; ++i) {
        if (Token == AnsiUpperCase(FormatSettings.ShortMonthNames[i]).str()) return i + 1;
        if (Token == AnsiUpperCase(FormatSettings.LongMonthNames[i]).str()) return i + 1;
        if (Token == EnglishMonths[i]) return i + 1;
    }
    return 0;
}

// A number of the token; digits beyond what an int holds saturate.
long long Number(const std::string& digits) {
    long long v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
        if (v > 1000000000LL) v = 1000000000LL;
    }
    return v;
}

std::vector<std::string> SplitDigits(const std::string& t, std::initializer_list<int> parts) {
    std::vector<std::string> out;
    size_t at = 0;
    for (int n : parts) {
        out.push_back(t.substr(at, static_cast<size_t>(n)));
        at += static_cast<size_t>(n);
    }
    return out;
}

bool Blank(const AnsiString& S) {
    for (char c : S.str())
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

}  // namespace

bool StrToDateEx(const AnsiString& S, TDateTime& Value) {
    Value = 0;
    if (Blank(S)) return true;
    std::string order = OrderOf(FormatSettings.ShortDateFormat, "DMY");
    const std::string remembered = order;
    Word year, month, day;
    DecodeDate(Date(), year, month, day);
    long long d = day, m = month, y = year;
    // A number goes to the field of the first open letter, except that one
    // above 999 is a year and one above 12 cannot be a month; either way the
    // first open letter closes. Without open letters the number is dropped.
    auto store = [&](long long v) {
        if (order.empty()) return;
        const char first = order[0];
        const char letter = v > 999 ? 'Y' : (v > 12 && first != 'Y') ? 'D' : first;
        switch (letter) {
        case 'D': d = v; break;
        case 'M': m = v; break;
        default: y = v; break;
        }
        order.erase(0, 1);
    };
    const bool hasSeparator = S.str().find(FormatSettings.DateSeparator) != std::string::npos;
    TTokenReader reader(S);
    std::string token;
    bool alpha = false;
    for (int pass = 0; pass < 3; ++pass) {
        bool found = reader.Next(token, alpha);
        while (found && alpha) {
            if (const int month = MonthOf(token)) {
                m = month;
                if (const auto at = order.find('M'); at != std::string::npos) order.erase(at, 1);
            }
            found = reader.Next(token, alpha);
        }
        if (!found || order.empty()) continue;
        const size_t n = token.size();
        if ((n == 3 || n == 4 || n == 5 || n == 6 || n == 8) && !hasSeparator && order != "Y") {
            std::vector<std::string> parts;
            switch (n) {
            case 3: parts = SplitDigits(token, {1, 2}); break;
            case 4: parts = SplitDigits(token, {2, 2}); break;
            case 5: parts = SplitDigits(token, {1, 2, 2}); break;
            case 6: parts = SplitDigits(token, {2, 2, 2}); break;
            default: parts = SplitDigits(token, {2, 2, 4}); break;
            }
            for (const std::string& p : parts) store(Number(p));
        } else {
            store(Number(token));
        }
    }
    if (y >= 100) {
        TDateTime result;
        if (y > 9999 || m < 1 || m > 12 || d < 1 || d > 31 ||
            !TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), result))
            return false;
        Value = result;
        return true;
    }
    // A short year goes through the strict conversion and its year window.
    std::string text;
    for (char letter : remembered) {
        if (!text.empty()) text += FormatSettings.DateSeparator;
        text += std::to_string(letter == 'D' ? d : letter == 'M' ? m : y);
    }
    TDateTime result;
    if (!TryStrToDate(AnsiString(text.c_str()), result)) return false;
    Value = result;
    return true;
}

bool StrToTimeEx(const AnsiString& S, TDateTime& Value) {
    Value = 0;
    std::string order = OrderOf(FormatSettings.LongTimeFormat, "HMNSZ");
    long long h = 0, mi = 0, s = 0, ms = 0;
    int half = 0;   // 1 AM, 2 PM
    bool anyNumber = false;
    const std::string am = AnsiUpperCase(FormatSettings.TimeAMString).str();
    const std::string pm = AnsiUpperCase(FormatSettings.TimePMString).str();
    auto store = [&](long long v) {
        if (order.empty()) return;
        anyNumber = true;
        switch (order[0]) {
        case 'H': h = v; break;
        case 'M':
        case 'N': mi = v; break;
        case 'S': s = v; break;
        default: ms = v; break;
        }
        order.erase(0, 1);
    };
    TTokenReader reader(S);
    std::string token;
    bool alpha = false;
    for (int pass = 0; pass < 4; ++pass) {
        bool found = reader.Next(token, alpha);
        while (found && alpha) {
            if (half == 0) {
                if (token == am || token == "AM" || token == "A")
                    half = 1;
                else if (token == pm || token == "PM" || token == "P")
                    half = 2;
            }
            found = reader.Next(token, alpha);
        }
        if (!found || order.empty()) continue;
        if (token.size() == 3) {
            for (const std::string& p : SplitDigits(token, {1, 2})) store(Number(p));
        } else if (token.size() == 4) {
            for (const std::string& p : SplitDigits(token, {2, 2})) store(Number(p));
        } else {
            store(Number(token));
        }
    }
    if (!anyNumber) return false;
    if (half == 2 && h < 12) h += 12;
    if (half == 1 && h == 12) h = 0;
    h %= 24;
    if (mi > 59) mi = 0;
    if (s > 59) s = 0;
    while (ms > 999) ms /= 10;
    TDateTime result;
    if (!TryEncodeTime(static_cast<Word>(h), static_cast<Word>(mi), static_cast<Word>(s), static_cast<Word>(ms), result))
        return false;
    Value = result;
    return true;
}

TDateTime StrToTimeEx(const AnsiString& S) {
    TDateTime value;
    StrToTimeEx(S, value);
    return value;
}

// ===========================================================================
// The popup host

KW_IMPLEMENT_CLASS(TKwCustomPopup)
void TKwCustomPopup::DescribeClass(TClassBuilder<TKwCustomPopup>& c) {
    using T = TKwCustomPopup;
    c.Property("BorderOuter", &T::BorderOuter, &T::SetBorderOuter).Default(fsRaised);
    c.Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(0);
}

TKwCustomPopup::TKwCustomPopup(TComponent* AOwner) : TKwCustomPanel(AOwner) {
    FBorderWidth = 2;
    FBorderOuter = fsPopup;
    FFlatColorAdjustment = 0;
    FVisible = false;
}

void TKwCustomPopup::AdjustClientRect(TRect& Rect) {
    inherited::AdjustClientRect(Rect);
    FixClientRect(Rect, false);
}

// The frames are taken off once, by AdjustClientRect.
void TKwCustomPopup::AlignControls(TControl* AControl, TRect& Rect) { TCustomPanel::AlignControls(AControl, Rect); }

KW_IMPLEMENT_CLASS(TKwPopupPanel)
void TKwPopupPanel::DescribeClass(TClassBuilder<TKwPopupPanel>& c) {
    using T = TKwPopupPanel;
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taRightJustify);
    c.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
    c.Property("OnPopup", &T::OnPopup);
    c.Property("OnClose", &T::OnClose);
}

TKwPopupPanel::TKwPopupPanel(TComponent* AOwner) : TKwCustomPopup(AOwner) {
    SetAlignment(taRightJustify);
    FWidth = 100;
    FHeight = 100;
    ControlStyle << csAcceptsControls;
    FColor = clBtnFace;
    FParentColor = false;
    FAutoSize = true;
}

TKwPopupPanel::~TKwPopupPanel() = default;

// The caller may be freed while its drop-down waits: the loop then ends.
void TKwPopupPanel::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && FPopupControl && static_cast<TComponent*>(FPopupControl) == AComponent) {
        FPopupControl = nullptr;
        FControlGone = true;
    }
}

bool TKwPopupPanel::Popup(TControl* Control, int X, int Y) {
    if (GetActive()) return false;
    FPopupControl = Control;
    FControlGone = false;
    if (Control) Control->FreeNotification(this);
    TCustomForm* form = GetParentForm(this);
    TWinControl* active = form ? form->ActiveControl() : nullptr;
    bool result = false;
    try {
        DoPopup();
        HandleNeeded();
        FPopupWindow = new TKwPopup(this);
        FPopupWindow->SetBorderOuter(BorderOuter());
        FPopupWindow->SetFlatColor(FlatColor());
        result = FPopupWindow->Popup(Control, Alignment(), X, Y);
        DoClose();
    } catch (...) {
        if (FPopupControl) FPopupControl->RemoveFreeNotification(this);
        FPopupControl = nullptr;
        FPopupWindow = nullptr;
        throw;
    }
    if (active && ControlAlive(active) && active->CanFocus() && form && form->Visible()) active->SetFocus();
    if (FPopupControl) FPopupControl->RemoveFreeNotification(this);
    FPopupControl = nullptr;
    FPopupWindow = nullptr;
    return result;
}

void TKwPopupPanel::Close(TObject*) {
    if (FPopupWindow) FPopupWindow->Close();
}

void TKwPopupPanel::DestroyWnd() {
    Close();
    inherited::DestroyWnd();
}

KW_IMPLEMENT_CLASS(TKwPopup)
void TKwPopup::DescribeClass(TClassBuilder<TKwPopup>&) {}

TKwPopup::TKwPopup(TComponent* AOwner) : TKwCustomPopup(AOwner), FPanel(dynamic_cast<TKwPopupPanel*>(AOwner)) {
    FVisible = false;
    if (FPanel) {
        if (TCustomForm* form = GetParentForm(FPanel)) SetParent(form);
        SetColor(FPanel->Color());
        Font()->Assign(FPanel->Font());
        SetHint(FPanel->Hint());
        SetShowHint(FPanel->ShowHint());
    }
    Ctl3D = false;
}

void TKwPopup::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.Style = WS_POPUP;
}

void TKwPopup::MoveControls(TWinControl* Source, TWinControl* Dest) {
    for (int i = Source->ControlCount() - 1; i >= 0; --i) Source->Controls(i)->SetParent(Dest);
}

bool TKwPopup::IsPopupWindow(HWND Handle) {
    if (!HandleAllocated()) return false;
    for (HWND h = Handle; h; h = GetParent(h))
        if (h == WindowHandle()) return true;
    return false;
}

void TKwPopup::Close() {
    FCancelled = false;
    Cancel();
}

void TKwPopup::Cancel() {
    if (HandleAllocated()) PostMessage(WindowHandle(), CM_KWPOPUPCLOSE, 0, 0);
}

void TKwPopup::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
    case WM_NCACTIVATE: Message.Result = 0; return;
    case WM_SYSCOMMAND: Cancel(); return;
    case CM_KWPOPUPCLOSE: FreeControlLater(this); return;
    default: break;
    }
    if (Message.Msg >= WM_KEYDOWN && Message.Msg <= 264) {
        if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_ESCAPE) Cancel();
        if (FKeyboardTarget && ControlAlive(FKeyboardTarget)) {
            FKeyboardTarget->WndProc(Message);
            return;
        }
    }
    inherited::WndProc(Message);
}

bool TKwPopup::Popup(TControl* Control, TAlignment Alignment, int X, int Y) {
    FControl = Control;
    TRect rc;
    if (Control) {
        const TPoint tl = Control->ClientToScreen(TPoint(0, 0));
        rc = TRect(tl.x, tl.y, tl.x + Control->Width(), tl.y + Control->Height());
        if (auto* win = dynamic_cast<TWinControl*>(Control); win && win->HandleAllocated()) {
            RECT wr;
            GetWindowRect(win->WindowHandle(), &wr);
            rc = TRect(wr.left, wr.top, wr.right, wr.bottom);
        }
    }
    MoveControls(FPanel, this);
    FKeyboardTarget = nullptr;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(Controls(i)); w && w->Enabled() && w->Visible()) {
            FKeyboardTarget = w;
            break;
        }
    if (FPanel->HandleAllocated()) ::SetFocus(FPanel->WindowHandle());
    const int w = FPanel->Width(), h = FPanel->Height();
    int left, top;
    if (X == -1 && Y == -1) {
        top = rc.Bottom;
        switch (Alignment) {
        case taLeftJustify: left = rc.Left; break;
        case taRightJustify: left = rc.Right - w; break;
        default: left = (rc.Left + rc.Right - w) / 2; break;
        }
    } else {
        left = rc.Left + X;
        top = rc.Top + Y;
    }
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfo(MonitorFromPoint(POINT{left, top}, MONITOR_DEFAULTTONEAREST), &info)) {
        const RECT& work = info.rcWork;
        if (left + w > work.right) left = work.right - w;
        if (top + h > work.bottom) top = rc.Top - h;
        left = std::max<int>(left, work.left);
        top = std::max<int>(top, work.top);
    }
    HandleNeeded();
    SetBounds(left, top, w, h);
    SetWindowPos(WindowHandle(), nullptr, left, top, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
    FVisible = true;
    FCancelled = true;
    try {
        RunLoop();
    } catch (...) {
        CleanUp();
        throw;
    }
    CleanUp();
    return !FCancelled;
}

void TKwPopup::CleanUp() {
    if (HandleAllocated())
        SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    FVisible = false;
    MoveControls(this, FPanel);
}

void TKwPopup::RunLoop() {
    auto endCancelled = [this] {
        FCancelled = true;
        Cancel();
    };
    while (!Application->Terminated()) {
        if (FPanel->FControlGone) {
            endCancelled();
            return;
        }
        MSG m{};
        if (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
            Application->HandleMessage();
            continue;
        }
        switch (m.message) {
        case CM_KWPOPUPCLOSE:
            if (m.hwnd == WindowHandle()) return;
            break;
        case WM_KILLFOCUS: return;
        case WM_ACTIVATEAPP:
        case CM_ACTIVATE: endCancelled(); return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
            if (!IsPopupWindow(m.hwnd)) {
                PeekMessage(&m, nullptr, m.message, m.message, PM_REMOVE);
                endCancelled();
                return;
            }
            break;
        default:
            if (m.message >= WM_KEYDOWN && m.message <= 264) {
                PeekMessage(&m, nullptr, m.message, m.message, PM_REMOVE);
                if (HandleAllocated()) SendMessage(WindowHandle(), m.message, m.wParam, m.lParam);
                continue;
            }
            break;
        }
        Application->HandleMessage();
    }
    FCancelled = true;
}
