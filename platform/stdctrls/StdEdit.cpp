// StdEdit: TCustomEdit, TEdit, TCustomMemo and TMemo over the "EDIT" class.
#include "platform/stdctrls/StdEdit.h"

#include "platform/win/Clipbrd.h"
#include "platform/win/Forms.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// The common published properties of the edit classes.
template <class T>
void DescribeEditCommon(TClassBuilder<T>& c) {
    // The text is published as Text (edits) or Lines (memos), never as Caption.
    c.Property("Caption", &TControl::Caption, &TControl::SetCaption).Stored(false);
    // The defaults from here to TabStop match the values the TCustomEdit constructor sets, so the
    // two places have to change together.
    c.Property("Color", &TControl::Color, &TControl::SetColor).Default(clWindow);
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    c.Property("Alignment", &TCustomEdit::Alignment, &TCustomEdit::SetAlignment).Default(taLeftJustify);
    c.Property("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(bsSingle);
    c.Property("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
    c.Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
    c.Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
    c.Property("OnChange", &TCustomEdit::OnChange);
}

// A memo's lines over its window text: every change rewrites the text, so
// each one is an EN_CHANGE (and an OnChange) of its own.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* memo) : FMemo(memo) {}

    // The text is split anew on each call, so a loop that calls Count and Get for every line does
    // work that grows with the square of the text. "a\r\nb" and "a\r\nb\r\n" both count 2, an
    // empty text 0.
    int Count() const override { return static_cast<int>(Split().lines.size()); }
    void Insert(int Index, const AnsiString& S) override {
        Parts p = Split();
        // Index may equal the line count, which appends. The code below relies on IndexError not
        // returning.
        if (Index < 0 || Index > static_cast<int>(p.lines.size())) IndexError(Index);
        // An appended line gets a closing break: "a" plus "b" becomes "a\r\nb\r\n". An empty line
        // appended to an empty text becomes "\r\n"; without the break it would store as "" and be
        // lost.
        if (Index == static_cast<int>(p.lines.size())) p.endsWithBreak = true;
        p.lines.insert(p.lines.begin() + Index, std::string(S.c_str(), static_cast<size_t>(S.Length())));
        Store(p);
    }
    void Delete(int Index) override {
        Parts p = Split();
        if (Index < 0 || Index >= static_cast<int>(p.lines.size())) IndexError(Index);
        // endsWithBreak stays as it was, so deleting the second line of "a\r\nb\r\n" leaves
        // "a\r\n". When no line is left, Store writes an empty text whatever the flag says.
        p.lines.erase(p.lines.begin() + Index);
        Store(p);
    }
    void Clear() override { FMemo->SetText(AnsiString()); }
    AnsiString Text() const override { return FMemo->Text(); }
    void SetText(const AnsiString& Value) override { FMemo->SetText(Value); }

protected:
    AnsiString Get(int Index) const override {
        Parts p = Split();
        if (Index < 0 || Index >= static_cast<int>(p.lines.size())) IndexError(Index);
        const std::string& s = p.lines[static_cast<size_t>(Index)];
        return AnsiString(s.data(), static_cast<int>(s.size()));
    }
    void Put(int Index, const AnsiString& S) override {
        Parts p = Split();
        if (Index < 0 || Index >= static_cast<int>(p.lines.size())) IndexError(Index);
        // A value that itself holds "\r\n" is stored as given, so the next Split sees it as
        // several lines and the indexes after it shift.
        p.lines[static_cast<size_t>(Index)] = std::string(S.c_str(), static_cast<size_t>(S.Length()));
        Store(p);
    }

private:
    // The lines alone can't tell "a" from "a\r\n". endsWithBreak keeps the difference, so that
    // Split followed by Store gives back the same text.
    struct Parts {
        std::vector<std::string> lines;
        bool endsWithBreak = false;
    };

    // Cuts at "\r\n" pairs; a lone "\r" or "\n" stays inside its line. "a\r\n\r\nb" gives "a", ""
    // and "b".
    Parts Split() const {
        AnsiString text = FMemo->Text();
        std::string s(text.c_str(), static_cast<size_t>(text.Length()));
        Parts p;
        size_t start = 0;
        while (start < s.size()) {
            size_t br = s.find("\r\n", start);
            if (br == std::string::npos) {
                p.lines.push_back(s.substr(start));
                // A last line without a break leaves here, with endsWithBreak still false.
                return p;
            }
            p.lines.push_back(s.substr(start, br - start));
            start = br + 2;
        }
        // Reached when the text is empty or its last two characters are a break, so being
        // non-empty is enough to set the flag.
        p.endsWithBreak = !s.empty();
        return p;
    }

    // Puts a break between lines, and after the last one if the flag asks for it. The whole window
    // text is replaced, so the caret and selection are not kept.
    void Store(const Parts& p) {
        std::string s;
        for (size_t i = 0; i < p.lines.size(); ++i) {
            s += p.lines[i];
            if (i + 1 < p.lines.size() || p.endsWithBreak) s += "\r\n";
        }
        FMemo->SetText(AnsiString(s.data(), static_cast<int>(s.size())));
    }

    // Not owned: the memo creates this list and deletes it in its destructor.
    TCustomMemo* FMemo;
};

}  // namespace

// ===========================================================================
// TCustomEdit

KW_IMPLEMENT_CLASS(TCustomEdit)
void TCustomEdit::DescribeClass(TClassBuilder<TCustomEdit>& c) {
    // Its values at creation, also for the edits that publish no more than this.
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
}

// The fields are written directly, so no setter runs and nothing is measured or sent while the
// control is being built.
TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    ControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    FWidth = 121;
    FHeight = 21;
    FColor = clWindow;
    FParentColor = false;
    FTabStop = true;
    FAutoSize = true;
}

// Switching on fits the height at once; switching off leaves the height as it is.
void TCustomEdit::SetAutoSize(bool v) {
    TWinControl::SetAutoSize(v);
    if (v) AdjustHeight();
}

// The font's line height plus the frame: 8 pixels with the 3D look, else 6.
void TCustomEdit::AdjustHeight() {
    // A control that is still loading keeps the height it has.
    if (!FAutoSize || ComponentState().Contains(csLoading)) return;
    // A multi-line window is not tied to the height of one line. Without a window the style can't
    // be asked, and there the memo is kept out by its FAutoSize of false.
    if (FHandle && (GetWindowLong(FHandle, GWL_STYLE) & ES_MULTILINE)) return;
    // The screen's device context is used, so the font can be measured before the control has a
    // window. The old font is selected back before the context is released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // With a 13-pixel line and a 1-pixel border this is 13 + 8 = 21 with the 3D look, the height
    // set in the constructor, and 13 + 6 = 19 without it.
    SetHeight(tm.tmHeight + GetSystemMetrics(SM_CYBORDER) * (Ctl3D ? 8 : 6));
}

// Turns the fields into window styles. A setter whose field is read here and can't be applied to a
// living window calls RecreateWnd to come through again.
void TCustomEdit::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    RegisterEditClass();
    CreateSubClass(Params, "EDIT");
    Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (FAlignment == taRightJustify) Params.Style |= ES_RIGHT;
    if (FAlignment == taCenter) Params.Style |= ES_CENTER;
    if (FBorderStyle == bsSingle) {
        if (Ctl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    if (FReadOnly) Params.Style |= ES_READONLY;
    // The style bit has the opposite sense of the field: it is set when the selection stays
    // visible without the focus.
    if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
    if (FCharCase == ecUpperCase) Params.Style |= ES_UPPERCASE;
    if (FCharCase == ecLowerCase) Params.Style |= ES_LOWERCASE;
    // Without these two class styles a change of size doesn't invalidate the whole window, which
    // saves flicker.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomEdit::CreateWnd() {
    // The text handed to the new window is no change of the control's text.
    FCreating = true;
    // If creation throws, FCreating must still be cleared, or Dispatch would go on ignoring
    // EN_CHANGE and OnChange would stay silent.
    try {
        TWinControl::CreateWnd();
    } catch (...) {
        FCreating = false;
        throw;
    }
    FCreating = false;
    SetFontOfWindow();
    AdjustHeight();
    // The limit, the modified flag and the password character live in the window, so a new one has
    // to be given them from the fields. A limit of 0 means the largest the edit allows.
    SendMessage(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    SendMessage(FHandle, EM_SETMODIFY, FModified ? 1 : 0, 0);
    if (FPasswordChar) SendMessage(FHandle, EM_SETPASSWORDCHAR, static_cast<unsigned char>(FPasswordChar), 0);
    // A recreated window keeps the selection of the old one.
    if (FSavedSelStart >= 0) {
        // EM_SETSEL takes a start and an end, not a length: a saved start of 3 and length of 4
        // select 3 to 7. The start is then set to -1, which marks that nothing is saved.
        SendMessage(FHandle, EM_SETSEL, static_cast<WPARAM>(FSavedSelStart),
                    static_cast<LPARAM>(FSavedSelStart + FSavedSelLength));
        FSavedSelStart = -1;
    }
}

// Reads the state out of the window before the base method destroys it. The modified flag is kept
// in any case, the selection just for a window that is about to be made again.
void TCustomEdit::DestroyWnd() {
    if (FHandle) {
        FModified = SendMessage(FHandle, EM_GETMODIFY, 0, 0) != 0;
        if (FRecreating) {
            FSavedSelStart = SelStart();
            FSavedSelLength = SelLength();
        }
    }
    TWinControl::DestroyWnd();
}

void TCustomEdit::SetFontOfWindow() {
    if (FHandle) SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
}

void TCustomEdit::Change() {
    TControl::Changed();
    OnChange(this);
}

// The edit's own handling comes before TWinControl's. A case that breaks goes on to the base
// class; one that returns has finished the message or passed it on itself.
void TCustomEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        // The high word of WParam is the notification code. The other codes end here too, without
        // reaching the base class.
        if (HIWORD(Message.WParam) == EN_CHANGE && !FCreating) Change();
        return;
    // With the left button down the entry came from a click, which places the caret itself, so the
    // selection is left alone.
    case CM_ENTER:
        // Keyboard entry into a one-line edit selects its whole text.
        if (FAutoSelect && !ControlState.Contains(csLButtonDown) && FHandle &&
            !(GetWindowLong(FHandle, GWL_STYLE) & ES_MULTILINE))
            SelectAll();
        break;
    case CM_FONTCHANGED:
        // The base class goes first, so the height is measured after it has dealt with the new
        // font. The message has then been passed on and must not be dispatched again below.
        TWinControl::Dispatch(Message);
        AdjustHeight();
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        // The control that had the focus gives up what it had going before
        // the window class takes the focus.
        if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
            // The handler of CM_CANCELMODE may destroy controls. The focused control is therefore
            // tested before it is called, and this one afterwards, before any member is used
            // again.
            TCustomForm* form = GetParentForm(this);
            TWinControl* focused = form ? form->ActiveControl() : nullptr;
            if (focused && focused != this && ControlAlive(focused))
                focused->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(this));
            if (!ControlAlive(this)) return;
        }
        break;   // TWinControl lets the window class see the mouse first
    default: break;
    }
    TWinControl::Dispatch(Message);
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    // The border is read in CreateParams, so it takes a new window. DestroyWnd and CreateWnd carry
    // the selection and the modified flag across.
    RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase v) {
    if (FCharCase == v) return;
    FCharCase = v;
    RecreateWnd();
}

namespace {
// The bit argument may be a mask of several bits, which are set or cleared together. Without a
// window nothing is done, as CreateParams reads the field when one is made.
void SetStyleBit(HWND wnd, DWORD bit, bool on) {
    if (!wnd) return;
    DWORD style = static_cast<DWORD>(GetWindowLong(wnd, GWL_STYLE));
    SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(on ? (style | bit) : (style & ~bit)));
    InvalidateRect(wnd, nullptr, FALSE);
}
}  // namespace

void TCustomEdit::SetHideSelection(bool v) {
    if (FHideSelection == v) return;
    FHideSelection = v;
    SetStyleBit(FHandle, ES_NOHIDESEL, !v);
}

void TCustomEdit::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    if (!FHandle) return;
    // Both bits are cleared first, so a change from right to centre doesn't leave ES_RIGHT
    // standing beside ES_CENTER. Left alignment is the state with neither bit.
    SetStyleBit(FHandle, ES_RIGHT | ES_CENTER, false);
    if (v == taRightJustify) SetStyleBit(FHandle, ES_RIGHT, true);
    if (v == taCenter) SetStyleBit(FHandle, ES_CENTER, true);
}

// The limit applies to what the user types or pastes; a longer text set from code is not cut by
// it. 0 lifts the limit to the edit's maximum.
void TCustomEdit::SetMaxLength(int v) {
    FMaxLength = v;
    if (FHandle) SendMessage(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(v), 0);
}

// While there is a window its flag is the true one, since typing changes it without touching
// FModified. DestroyWnd copies it back to the field.
bool TCustomEdit::Modified() const {
    return FHandle ? SendMessage(FHandle, EM_GETMODIFY, 0, 0) != 0 : FModified;
}

void TCustomEdit::SetModified(bool v) {
    FModified = v;
    if (FHandle) SendMessage(FHandle, EM_SETMODIFY, v ? 1 : 0, 0);
}

void TCustomEdit::SetPasswordChar(char v) {
    if (FPasswordChar == v) return;
    FPasswordChar = v;
    // The cast through unsigned char keeps a character above 127 from being sign-extended into a
    // different code. 0 shows the text again.
    if (FHandle) SendMessage(FHandle, EM_SETPASSWORDCHAR, static_cast<unsigned char>(v), 0);
}

void TCustomEdit::SetReadOnly(bool v) {
    FReadOnly = v;
    if (FHandle) SendMessage(FHandle, EM_SETREADONLY, v ? 1 : 0, 0);
}

int TCustomEdit::SelStart() {
    DWORD start = 0;
    // The position is taken through the pointer because the message's return value packs it into
    // 16 bits, too few for a long text.
    SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
}

// Start and end are the same, so this drops any selection. Set SelStart first and SelLength after
// it.
void TCustomEdit::SetSelStart(int v) { SendMessage(Handle(), EM_SETSEL, static_cast<WPARAM>(v), v); }

int TCustomEdit::SelLength() {
    DWORD start = 0, end = 0;
    SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

// Keeps the start and moves the end: start 2 and length 3 select 2 to 5.
void TCustomEdit::SetSelLength(int v) {
    int start = SelStart();
    SendMessage(Handle(), EM_SETSEL, static_cast<WPARAM>(start), start + v);
}

AnsiString TCustomEdit::SelText() {
    DWORD start = 0, end = 0;
    SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Edit positions count from 0 and AnsiString from 1. In "abcdef" a selection from 2 to 4 is
    // SubString(3, 2), which is "cd".
    return Text().SubString(static_cast<int>(start) + 1, static_cast<int>(end - start));
}

void TCustomEdit::SetSelText(const AnsiString& v) {
    // With nothing selected the text goes in at the caret. The 0 means the replacement can't be
    // undone.
    SendMessage(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(v.c_str()));
}

void TCustomEdit::SelectAll() { SendMessage(Handle(), EM_SETSEL, 0, -1); }
// The clipboard calls are sent as messages to the control's own window, so a subclass can change
// them in Dispatch, as TCustomMaskEdit does for WM_CLEAR, WM_CUT and WM_PASTE.
void TCustomEdit::ClearSelection() { SendMessage(Handle(), WM_CLEAR, 0, 0); }
void TCustomEdit::CopyToClipboard() { SendMessage(Handle(), WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { SendMessage(Handle(), WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { SendMessage(Handle(), WM_PASTE, 0, 0); }
void TCustomEdit::Undo() { SendMessage(Handle(), WM_UNDO, 0, 0); }
void TCustomEdit::ClearUndo() { SendMessage(Handle(), EM_EMPTYUNDOBUFFER, 0, 0); }
bool TCustomEdit::CanUndo() { return SendMessage(Handle(), EM_CANUNDO, 0, 0) != 0; }
void TCustomEdit::Clear() { SetText(AnsiString()); }

// ===========================================================================
// TEdit

KW_IMPLEMENT_CLASS(TEdit)
void TEdit::DescribeClass(TClassBuilder<TEdit>& c) {
    DescribeEditCommon(c);
    c.Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
    c.Property("AutoSize", &TControl::AutoSize, &TCustomEdit::SetAutoSize).Default(true);
    c.Property("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(ecNormal);
    // Published as a string of no or one character. An empty string stands for no password
    // character, and of a longer one the first is taken; AnsiString counts from 1, hence v[1].
    c.Property(
        "PasswordChar",
        [](TEdit& e) {
            char ch = e.PasswordChar();
            return ch ? AnsiString(&ch, 1) : AnsiString();
        },
        [](TEdit& e, const AnsiString& v) { e.SetPasswordChar(v.IsEmpty() ? '\0' : v[1]); });
    c.Property(
        "Text", [](TEdit& e) { return e.Text(); }, [](TEdit& e, const AnsiString& v) { e.SetText(v); });
}

// ===========================================================================
// TCustomMaskEdit, TMaskEdit

namespace {

// One position of an edit mask: a literal (Rule 0) or a character to type.
struct MaskSlot {
    // Upper and lower case of L, A and C accept the same characters, as do 0 and 9. They differ in
    // MustFill: "LAC0" have to be filled, the others may stay empty.
    char Rule = 0;      // L l A a C c 0 9 #, or 0 for a literal
    char Literal = 0;
    char Fold = 0;      // '>' upper case, '<' lower case
};

struct ParsedMask {
    std::vector<MaskSlot> Slots;
    bool SaveLiterals = true;
    char Blank = '_';
};

// Makes one slot for each character of the edit text, so a slot index is also a caret position.
// "(999) 000;0;*" gives nine slots, with literals left out of the text and '*' shown for an empty
// position.
ParsedMask ParseMask(const AnsiString& mask) {
    const std::string s(mask.c_str(), static_cast<size_t>(mask.Length()));
    ParsedMask m;
    char fold = 0;
    size_t i = 0;
    for (; i < s.size() && s[i] != ';'; ++i) {
        const char c = s[i];
        // The next character becomes a literal whatever it is, even ';', because the extra step
        // takes it past the loop's test. A backslash at the very end falls through and is itself a
        // literal.
        if (c == '\\' && i + 1 < s.size()) {
            m.Slots.push_back({0, s[++i], 0});
        } else if (c == '>') {
            fold = '>';
        } else if (c == '<') {
            // "<>" ends the folding, where '<' alone starts lower case. Both characters are used
            // up.
            if (i + 1 < s.size() && s[i + 1] == '>') {
                fold = 0;
                ++i;
            } else {
                fold = '<';
            }
        } else if (c == '!') {
            // Optional positions shown as leading blanks: typing goes from the left here.
        } else if (std::string("LlAaCc09#").find(c) != std::string::npos) {
            m.Slots.push_back({c, 0, fold});
        } else {
            // An underscore in the mask stands for a space literal.
            m.Slots.push_back({0, c == '_' ? ' ' : c, 0});
        }
    }
    if (i < s.size()) {   // ";save literals;blank"
        const size_t save = i + 1;
        // An empty field keeps the default: with ";;*" the literals stay saved and the search
        // below, which starts at this same position, still finds '*' as the blank.
        if (save < s.size() && s[save] != ';') m.SaveLiterals = s[save] != '0';
        const size_t second = s.find(';', save);
        if (second != std::string::npos && second + 1 < s.size()) m.Blank = s[second + 1];
    }
    return m;
}

bool MustFill(const MaskSlot& slot) { return std::string("LAC0").find(slot.Rule) != std::string::npos; }

// The character as it goes into the position, or 0 when it does not fit.
char Fit(const MaskSlot& slot, char c) {
    // The ctype functions take the value of an unsigned char; a negative char would be undefined
    // behaviour.
    const auto u = static_cast<unsigned char>(c);
    bool fits = false;
    switch (slot.Rule) {
    case 'L':
    case 'l': fits = std::isalpha(u) != 0; break;
    case 'A':
    case 'a': fits = std::isalnum(u) != 0; break;
    case 'C':
    case 'c': fits = u >= ' '; break;
    case '0':
    case '9': fits = std::isdigit(u) != 0; break;
    case '#': fits = std::isdigit(u) != 0 || c == '+' || c == '-'; break;
    default: break;
    }
    if (!fits) return 0;
    // Folding comes after the test, so it changes how a character is stored and not whether it is
    // accepted.
    if (slot.Fold == '>') return static_cast<char>(std::toupper(u));
    if (slot.Fold == '<') return static_cast<char>(std::tolower(u));
    return c;
}

// A text put under the mask: with the literals saved it holds them at their
// places, else only what goes into the positions to type; what does not fit
// leaves its position empty.
std::string ToEditText(const ParsedMask& m, const AnsiString& text) {
    // The result has exactly one character per slot. With the mask "00/00" the text "12/34" is
    // kept when literals are saved; when they are not, "1234" becomes "12/34". A text of "1" gives
    // "1_/__".
    const std::string t(text.c_str(), static_cast<size_t>(text.Length()));
    std::string out;
    size_t j = 0;
    for (const MaskSlot& slot : m.Slots) {
        if (slot.Rule == 0) {
            out += slot.Literal;
            // The saved literal's place in the text is stepped over without comparing what stands
            // there.
            if (m.SaveLiterals) ++j;
            continue;
        }
        // A character that doesn't fit is used up as well, so the ones after it still go to the
        // positions that follow.
        const char c = j < t.size() ? t[j++] : ' ';
        const char fitted = c == ' ' || c == m.Blank ? 0 : Fit(slot, c);
        out += fitted ? fitted : m.Blank;
    }
    return out;
}

// The edit text fitted to the mask's length (a text set before the mask, or
// cut by a window that was not there yet, is put under it again).
std::string CurrentEditText(const ParsedMask& m, const AnsiString& shown) {
    std::string t(shown.c_str(), static_cast<size_t>(shown.Length()));
    // Callers index the result by slot without a bounds check, so its length has to equal the
    // number of slots.
    if (t.size() != m.Slots.size()) t = ToEditText(m, shown);
    return t;
}

}  // namespace

KW_IMPLEMENT_CLASS(TCustomMaskEdit)
void TCustomMaskEdit::DescribeClass(TClassBuilder<TCustomMaskEdit>&) {}

void TCustomMaskEdit::SetEditMask(const AnsiString& v) {
    if (v == FEditMask) return;
    // The text must be read before the mask is replaced, as GetText interprets the edit text by
    // the current mask. "1234" without a mask, then given "00/00;0", shows as "12/34".
    const AnsiString text = GetText();
    FEditMask = v;
    if (!IsMasked()) {
        SetEditText(text);
        return;
    }
    const std::string shown = ToEditText(ParseMask(FEditMask), text);
    SetEditText(AnsiString(shown.data(), static_cast<int>(shown.size())));
}

// An unchanged text sends nothing, so there is no change notification and the caret stays.
void TCustomMaskEdit::SetEditText(const AnsiString& v) {
    if (v == EditText()) return;
    // Tells Dispatch that the text is already under the mask. Without it a mask that doesn't save
    // literals would be applied twice: for "00/00;0" the text "12/34" would turn into "12/_3".
    FSettingEditText = true;
    try {
        Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(v.c_str()));
    } catch (...) {
        FSettingEditText = false;
        throw;
    }
    FSettingEditText = false;
}

// Takes the text from under the mask. Empty positions come out as spaces, so later characters keep
// their places: "1_/34" gives "1 /34" with literals saved and "1 34" without.
AnsiString TCustomMaskEdit::GetText() const {
    const AnsiString shown = EditText();
    if (!IsMasked()) return shown;
    const ParsedMask m = ParseMask(FEditMask);
    const std::string t = CurrentEditText(m, shown);
    std::string out;
    for (size_t i = 0; i < m.Slots.size(); ++i) {
        if (m.Slots[i].Rule == 0) {
            if (m.SaveLiterals) out += m.Slots[i].Literal;
        } else {
            out += t[i] == m.Blank ? ' ' : t[i];
        }
    }
    return AnsiString(out.data(), static_cast<int>(out.size()));
}

// Stops at the first empty position that must be filled; empty optional positions pass.
void TCustomMaskEdit::ValidateEdit() {
    if (!IsMasked()) return;
    const ParsedMask m = ParseMask(FEditMask);
    const std::string t = CurrentEditText(m, EditText());
    for (size_t i = 0; i < m.Slots.size(); ++i) {
        const MaskSlot& slot = m.Slots[i];
        if (slot.Rule == 0 || t[i] != m.Blank || !MustFill(slot)) continue;
        // Back into the edit, on the position to fill.
        if (CanFocus()) SetFocus();
        // The selection comes after the focus, because CM_ENTER may select the whole text.
        // Selecting the one position lets the next key fill it.
        if (HandleAllocated()) SendMessage(FHandle, EM_SETSEL, i, static_cast<LPARAM>(i + 1));
        ValidateError();
        return;
    }
}

// Leaves by an exception, which the CM_EXIT case in Dispatch catches to keep the focus here.
void TCustomMaskEdit::ValidateError() {
    MessageBeep(0);
    throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
}

// Typing, pasting, cutting and deleting under a mask all end here. The positions From up to, but
// not including, To are emptied and Typed is laid in from From on. In an empty "00/00" both "1234"
// and "12/34" typed at 0 give "12/34".
void TCustomMaskEdit::TypeOver(int From, int To, const AnsiString& Typed) {
    const ParsedMask m = ParseMask(FEditMask);
    std::string t = CurrentEditText(m, EditText());
    const int n = static_cast<int>(m.Slots.size());
    // Clamping makes an oversized range harmless, such as a Delete at the end of the text, and
    // keeps To from lying before From.
    From = std::clamp(From, 0, n);
    To = std::clamp(To, From, n);
    for (int i = From; i < To; ++i)
        if (m.Slots[static_cast<size_t>(i)].Rule) t[static_cast<size_t>(i)] = m.Blank;
    int p = From;
    for (int k = 1; k <= Typed.Length(); ++k) {
        const char c = Typed[k];
        // A literal typed where it stands steps over it.
        while (p < n && m.Slots[static_cast<size_t>(p)].Rule == 0 && m.Slots[static_cast<size_t>(p)].Literal != c) ++p;
        // The loop above stops on a literal only if it is the typed character, so stepping over it
        // is all there is to do.
        if (p < n && m.Slots[static_cast<size_t>(p)].Rule == 0) {
            ++p;
            continue;
        }
        const char fitted = p < n ? Fit(m.Slots[static_cast<size_t>(p)], c) : 0;
        if (fitted) {
            t[static_cast<size_t>(p++)] = fitted;
            continue;
        }
        // A literal further on, typed here, leaves the positions before it as they are.
        int literal = p;
        // With "00/00" and the caret after "1", typing '/' doesn't fit position 1. The search
        // finds the literal at 2 and goes on from 3, which leaves "1_/__".
        while (literal < n && !(m.Slots[static_cast<size_t>(literal)].Rule == 0 &&
                                m.Slots[static_cast<size_t>(literal)].Literal == c))
            ++literal;
        // One character that has no place rejects the whole input. All work so far was on the
        // local copy, so even the emptied selection stays as it was in the window.
        if (literal == n) {
            MessageBeep(0);
            return;
        }
        p = literal + 1;
    }
    while (p < n && m.Slots[static_cast<size_t>(p)].Rule == 0) ++p;
    SetEditText(AnsiString(t.data(), static_cast<int>(t.size())));
    // Setting the text clears the edit's modified flag and moves the caret, so both are set after
    // it. CM_EXIT relies on the flag to know that the user edited.
    SetModified(true);
    if (HandleAllocated()) SendMessage(FHandle, EM_SETSEL, static_cast<WPARAM>(p), p);
}

// Backspace: empties the selection, or else the nearest typed position to the left, passing over
// literals. In "12/34" with the caret at 3 it skips '/' and gives "1_/34" with the caret at 1.
void TCustomMaskEdit::EmptyBackwards() {
    const int start = SelStart(), length = SelLength();
    if (length > 0) {
        TypeOver(start, start + length, AnsiString());
        return;
    }
    const ParsedMask m = ParseMask(FEditMask);
    int p = start - 1;
    while (p >= 0 && m.Slots[static_cast<size_t>(p)].Rule == 0) --p;
    if (p >= 0) TypeOver(p, p + 1, AnsiString());
}

void TCustomMaskEdit::KeyPress(char& Key) {
    // The inherited handling comes first and may take the key by setting it to 0.
    TCustomEdit::KeyPress(Key);
    if (!IsMasked() || Key == 0) return;
    const char typed = Key;
    if (typed < ' ' && typed != '\b' && typed != 22 && typed != 24) return;   // copy and the like
    // The key is taken before the read-only test, so in either case the window class never inserts
    // the character itself and the text keeps one character per slot.
    Key = 0;
    if (ReadOnly()) return;
    if (typed == 22)
        PasteFromClipboard();
    else if (typed == 24)
        CutToClipboard();
    else if (typed == '\b')
        EmptyBackwards();
    else
        TypeOver(SelStart(), SelStart() + SelLength(), AnsiString(&typed, 1));
}

void TCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
    TCustomEdit::KeyDown(Key, Shift);
    if (!IsMasked() || Key != VK_DELETE || ReadOnly()) return;
    // Delete empties the selection or the position at the caret; the text keeps its length.
    const int start = SelStart(), length = SelLength();
    // Without a selection the range is the one position at the caret. If a literal stands there,
    // the text stays as it is.
    TypeOver(start, start + std::max(length, 1), AnsiString());
    // TypeOver moves the caret past literals. With "12/34" and the caret at 2 it would end at 3;
    // this puts it back.
    if (HandleAllocated()) SendMessage(FHandle, EM_SETSEL, static_cast<WPARAM>(start), start);
    // Keeps the window class from deleting the character and shortening the text.
    Key = 0;
}

// With a mask set, the messages that would change the text are answered here instead of by the
// window class, which knows nothing of slots. Without a mask everything goes to TCustomEdit.
void TCustomMaskEdit::Dispatch(TMessage& Message) {
    if (IsMasked()) {
        switch (Message.Msg) {
        case WM_SETTEXT: {
            // The text comes from SetEditText, already under the mask, and goes on unchanged.
            if (FSettingEditText) break;
            // A text from the program is put under the mask.
            const std::string shown =
                ToEditText(ParseMask(FEditMask), AnsiString(reinterpret_cast<const char*>(Message.LParam)));
            // LParam now points into the local string, so the message has to be dispatched before
            // this block ends.
            Message.LParam = reinterpret_cast<LPARAM>(shown.c_str());
            TCustomEdit::Dispatch(Message);
            return;
        }
        case WM_PASTE:
            if (!ReadOnly() && Clipboard()->HasFormat(CF_TEXT))
                TypeOver(SelStart(), SelStart() + SelLength(), Clipboard()->AsText());
            return;
        case WM_CUT:
            // A read-only edit doesn't even copy here. Otherwise the copy comes first, since the
            // clearing it falls through to empties the selection.
            if (ReadOnly()) return;
            CopyToClipboard();
            [[fallthrough]];
        case WM_CLEAR:
            if (!ReadOnly()) TypeOver(SelStart(), SelStart() + SelLength(), AnsiString());
            return;
        case CM_EXIT:
            // An edited text that leaves a position to fill empty keeps the focus.
            if (Modified()) {
                // A failed check is shown through the application's handler, and returning without
                // the inherited CM_EXIT handling stops the exit. A text set by the program and not
                // edited since is not checked.
                try {
                    ValidateEdit();
                } catch (...) {
                    if (Application) Application->HandleException(this);
                    return;
                }
            }
            break;
        default: break;
        }
    }
    TCustomEdit::Dispatch(Message);
}

KW_IMPLEMENT_CLASS(TMaskEdit)
void TMaskEdit::DescribeClass(TClassBuilder<TMaskEdit>& c) {
    DescribeEditCommon(c);
    c.Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
    c.Property("AutoSize", &TControl::AutoSize, &TCustomEdit::SetAutoSize).Default(true);
    c.Property("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(ecNormal);
    // EditMask and Text may be set in either order: SetEditMask puts a text already there under
    // the new mask, and a text that comes later is masked on WM_SETTEXT.
    c.Property("EditMask", &TCustomMaskEdit::EditMask, &TCustomMaskEdit::SetEditMask);
    c.Property(
        "Text", [](TMaskEdit& e) { return e.Text(); }, [](TMaskEdit& e, const AnsiString& v) { e.SetText(v); });
}

// ===========================================================================
// TCustomMemo, TMemo

KW_IMPLEMENT_CLASS(TCustomMemo)
void TCustomMemo::DescribeClass(TClassBuilder<TCustomMemo>&) {}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(new TMemoStrings(this)) {
    FWidth = 185;
    FHeight = 89;
    // Undoes what the base constructor set for one-line edits. With FAutoSize left on,
    // AdjustHeight could shrink a memo that has no window yet to a single line.
    FAutoSize = false;
    SetAutoSelect(false);
    ControlStyle >> csFixedHeight;
}

TCustomMemo::~TCustomMemo() {
    // Announces the destruction while FLines still exists; the memo owns the list and deletes it
    // after that.
    Destroying();
    delete FLines;
}

void TCustomMemo::CreateParams(TCreateParams& Params) {
    TCustomEdit::CreateParams(Params);
    Params.Style |= ES_MULTILINE;
    // A multi-line edit wraps its lines when it doesn't scroll sideways, so wrapping means taking
    // away the bit the base method has set. This has to follow the inherited call.
    if (FWordWrap) Params.Style &= ~ES_AUTOHSCROLL;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
}

void TCustomMemo::SetScrollBars(TScrollStyle v) {
    if (FScrollBars == v) return;
    FScrollBars = v;
    RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool v) {
    if (FWordWrap == v) return;
    FWordWrap = v;
    RecreateWnd();
}

TPoint TCustomMemo::CaretPos() {
    DWORD start = 0, end = 0;
    SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    auto line = static_cast<int>(SendMessage(FHandle, EM_LINEFROMCHAR, end, 0));
    auto first = static_cast<int>(SendMessage(FHandle, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    return TPoint(static_cast<int>(end) - first, line);
}

void TCustomMemo::KeyPress(char& Key) {
    TCustomEdit::KeyPress(Key);
    // With returns not wanted, the character is dropped before the window can break the line.
    if (Key == '\r' && !FWantReturns) Key = 0;
}

void TCustomMemo::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_MOUSEWHEEL) {
        // A turn nobody took (OnMouseWheel, the parents) scrolls the text by the window's own rule.
        TCustomEdit::Dispatch(Message);
        // A wheel handler may have destroyed the memo, so this is tested before any member is
        // used. A Result other than 0 means that somebody took the turn.
        if (ControlAlive(this) && Message.Result == 0 && FHandle)
            Message.Result = ::CallWindowProc(DefWndProc(), FHandle, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    if (Message.Msg == WM_GETDLGCODE) {
        TCustomEdit::Dispatch(Message);
        // The inherited answer is adjusted, not replaced. With DLGC_WANTTAB the Tab key goes to
        // the memo; without it Tab moves on to the next control.
        if (FWantTabs)
            Message.Result |= DLGC_WANTTAB;
        else
            Message.Result &= ~DLGC_WANTTAB;
        // Claiming all keys would include Enter, so the claim is dropped when returns are not
        // wanted and the form can use the key.
        if (!FWantReturns) Message.Result &= ~DLGC_WANTALLKEYS;
        return;
    }
    TCustomEdit::Dispatch(Message);
}

KW_IMPLEMENT_CLASS(TMemo)
void TMemo::DescribeClass(TClassBuilder<TMemo>& c) {
    DescribeEditCommon(c);
    c.Property("Lines", &TCustomMemo::Lines);
    // These defaults stand for the field values of a new memo; a change to one of those initial
    // values has to be made here too.
    c.Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone);
    c.Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
    c.Property("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false);
    c.Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
}
