// RichEdit: the rich edit component over the "RICHEDIT" window class.
#include "platform/stdctrls/RichEdit.h"

#include "platform/stdwin/RichEditControl.h"
#include "platform/win/Messages.h"

#include <cstring>

namespace {

// The memo's lines, with rich text through the streams.
class TRichEditStrings : public TStrings {
public:
    // Both pointers are borrowed: the edit supplies the window handle and the PlainText choice,
    // the plain list does the line work. Nothing here frees them, so both must outlive this
    // object.
    TRichEditStrings(TCustomRichEdit* Edit, TStrings* Plain) : FEdit(Edit), FPlain(Plain) {}

    int Count() const override { return FPlain->Count(); }
    void Insert(int Index, const AnsiString& S) override { FPlain->Insert(Index, S); }
    void Delete(int Index) override { FPlain->Delete(Index); }
    void Clear() override { FPlain->Clear(); }
    AnsiString Text() const override { return FPlain->Text(); }
    void SetText(const AnsiString& Value) override { FPlain->SetText(Value); }

    // EM_STREAMOUT calls the callback block by block before SendMessage returns. The stream
    // pointer travels in dwCookie because a lambda used as a plain callback cannot capture it.
    void SaveToStream(TStream* Stream) const override {
        EDITSTREAM es;
        es.dwCookie = reinterpret_cast<DWORD_PTR>(Stream);
        es.pfnCallback = [](DWORD_PTR cookie, BYTE* buf, LONG cb, LONG* pcb) -> DWORD {
            *pcb = reinterpret_cast<TStream*>(cookie)->Write(buf, cb);
            // A zero result tells the control to carry on; the byte count goes back through pcb.
            return 0;
        };
        SendMessage(FEdit->Handle(), EM_STREAMOUT, FEdit->PlainText() ? SF_TEXT : SF_RTF, reinterpret_cast<LPARAM>(&es));
        if (es.dwError != 0) throw EWriteError("Stream write error");
    }
    // The control asks for blocks until Read reports zero bytes. The format is chosen at the
    // moment of the call, so RTF loaded while PlainText is set arrives as its raw source text.
    void LoadFromStream(TStream* Stream) override {
        EDITSTREAM es;
        es.dwCookie = reinterpret_cast<DWORD_PTR>(Stream);
        es.pfnCallback = [](DWORD_PTR cookie, BYTE* buf, LONG cb, LONG* pcb) -> DWORD {
            *pcb = reinterpret_cast<TStream*>(cookie)->Read(buf, cb);
            return 0;
        };
        SendMessage(FEdit->Handle(), EM_STREAMIN, FEdit->PlainText() ? SF_TEXT : SF_RTF, reinterpret_cast<LPARAM>(&es));
        if (es.dwError != 0) throw EOutOfResources("Failed to load stream");
    }

protected:
    AnsiString Get(int Index) const override { return FPlain->Strings(Index); }
    void Put(int Index, const AnsiString& S) override { FPlain->SetStrings(Index, S); }

private:
    TCustomRichEdit* FEdit;
    TStrings* FPlain;
};

}  // namespace

// ---------------------------------------------------------------------------
// TTextAttributes

KW_IMPLEMENT_CLASS(TTextAttributes)
void TTextAttributes::DescribeClass(TClassBuilder<TTextAttributes>&) {}

// The format is cleared before the window fills it in. In the answer for a selection, dwMask marks
// the attributes that are the same throughout.
void TTextAttributes::Read(CHARFORMATA& Format) const {
    Format = CHARFORMATA{};
    SendMessage(FRichEdit->Handle(), EM_GETCHARFORMAT, FType == atSelected ? SCF_SELECTION : SCF_DEFAULT,
                reinterpret_cast<LPARAM>(&Format));
}

// The window applies just the attributes named in dwMask, so a caller must set the mask bit for
// each field it fills; other formatting stays as it is.
void TTextAttributes::Write(CHARFORMATA& Format) const {
    SendMessage(FRichEdit->Handle(), EM_SETCHARFORMAT, FType == atSelected ? SCF_SELECTION : SCF_DEFAULT,
                reinterpret_cast<LPARAM>(&Format));
}

AnsiString TTextAttributes::Name() const {
    CHARFORMATA f;
    Read(f);
    // strnlen stops at the end of the array, so a name without a terminator cannot be read past
    // it.
    return AnsiString(f.szFaceName, static_cast<int>(strnlen(f.szFaceName, sizeof f.szFaceName)));
}

void TTextAttributes::SetName(const AnsiString& Value) {
    CHARFORMATA f;
    f.dwMask = CFM_FACE;
    std::strncpy(f.szFaceName, Value.c_str(), sizeof f.szFaceName - 1);
    Write(f);
}

int TTextAttributes::Size() const {
    CHARFORMATA f;
    Read(f);
    // yHeight is in twentieths of a point: 240 gives 12, and 230 gives 11 because the half point
    // is dropped.
    return f.yHeight / 20;
}

void TTextAttributes::SetSize(int Value) {
    CHARFORMATA f;
    f.dwMask = CFM_SIZE;
    f.yHeight = Value * 20;
    Write(f);
}

TFontStyles TTextAttributes::Style() const {
    CHARFORMATA f;
    Read(f);
    TFontStyles s;
    if (f.dwEffects & CFE_BOLD) s << fsBold;
    if (f.dwEffects & CFE_ITALIC) s << fsItalic;
    if (f.dwEffects & CFE_UNDERLINE) s << fsUnderline;
    return s;
}

void TTextAttributes::SetStyle(TFontStyles Value) {
    CHARFORMATA f;
    // The mask names the three styles whatever Value holds, so the call sets the whole style set
    // instead of adding to it.
    f.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
    if (Value.Contains(fsBold)) f.dwEffects |= CFE_BOLD;
    if (Value.Contains(fsItalic)) f.dwEffects |= CFE_ITALIC;
    if (Value.Contains(fsUnderline)) f.dwEffects |= CFE_UNDERLINE;
    Write(f);
}

TColor TTextAttributes::Color() const {
    CHARFORMATA f;
    Read(f);
    // The flag is tested first because crTextColor does not count while the automatic colour is
    // on.
    if (f.dwEffects & CFE_AUTOCOLOR) return clWindowText;
    return static_cast<TColor>(f.crTextColor);
}

void TTextAttributes::SetColor(TColor Value) {
    CHARFORMATA f;
    f.dwMask = CFM_COLOR;
    // Counterpart of Color: clWindowText turns into the automatic colour. Other values go through
    // ColorToRGB, since the control needs a real RGB value and not a system colour index.
    if (Value == clWindowText) f.dwEffects = CFE_AUTOCOLOR;
    else f.crTextColor = static_cast<COLORREF>(ColorToRGB(Value));
    Write(f);
}

int TTextAttributes::Charset() const {
    CHARFORMATA f;
    Read(f);
    return f.bCharSet;
}

void TTextAttributes::SetCharset(int Value) {
    CHARFORMATA f;
    f.dwMask = CFM_CHARSET;
    f.bCharSet = static_cast<BYTE>(Value);
    Write(f);
}

unsigned TTextAttributes::ConsistentAttributes() const {
    CHARFORMATA f;
    Read(f);
    // For a selection that is partly bold, CFM_BOLD is missing from the result.
    return f.dwMask;
}

void TTextAttributes::Assign(TPersistent* Source) {
    if (auto* font = dynamic_cast<TFont*>(Source)) {
        CHARFORMATA f;
        // One mask covers the whole font, so it is applied with a single message.
        f.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_CHARSET;
        std::strncpy(f.szFaceName, font->Name().c_str(), sizeof f.szFaceName - 1);
        f.yHeight = font->Size() * 20;
        const TFontStyles s = font->Style();
        if (s.Contains(fsBold)) f.dwEffects |= CFE_BOLD;
        if (s.Contains(fsItalic)) f.dwEffects |= CFE_ITALIC;
        if (s.Contains(fsUnderline)) f.dwEffects |= CFE_UNDERLINE;
        if (font->Color() == clWindowText) f.dwEffects |= CFE_AUTOCOLOR;
        else f.crTextColor = static_cast<COLORREF>(ColorToRGB(font->Color()));
        f.bCharSet = static_cast<BYTE>(font->Charset());
        Write(f);
        return;
    }
    if (auto* other = dynamic_cast<TTextAttributes*>(Source)) {
        CHARFORMATA f;
        // The mask is copied with the values: an attribute that is mixed in the source selection
        // has no mask bit and is left unchanged here.
        other->Read(f);
        Write(f);
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// TCustomRichEdit

KW_IMPLEMENT_CLASS(TCustomRichEdit)
void TCustomRichEdit::DescribeClass(TClassBuilder<TCustomRichEdit>&) {}

// The base is built first, so its plain lines exist when the wrapper takes them. The helpers just
// store the edit pointer here; no window is needed yet.
TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TCustomMemo(AOwner),
      FRichLines(std::make_unique<TRichEditStrings>(this, TCustomMemo::Lines())),
      FSelAttributes(std::make_unique<TTextAttributes>(this, atSelected)),
      FDefAttributes(std::make_unique<TTextAttributes>(this, atDefaultText)) {}

// The body runs before the members are destroyed, so the lines and attribute objects still exist
// during Destroying.
TCustomRichEdit::~TCustomRichEdit() { Destroying(); }

void TCustomRichEdit::CreateParams(TCreateParams& Params) {
    TCustomMemo::CreateParams(Params);
    // The window class has to be registered before a window based on it can be created.
    RegisterRichEditClass();
    CreateSubClass(Params, RICHEDIT_CLASS);
}

void TCustomRichEdit::CreateWnd() {
    TCustomMemo::CreateWnd();
    // A new rich edit window sends neither notification until asked, so the mask is set again for
    // each window created.
    SendMessage(Handle(), EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE);
}

void TCustomRichEdit::SelectionChange() { OnSelectionChange(this); }

// EN_SELCHANGE arrives as a notify message with an NMHDR in LParam, and is consumed here.
// Everything else, EN_CHANGE included, goes on to the memo.
void TCustomRichEdit::Dispatch(TMessage& Message) {
    if (Message.Msg == CN_NOTIFY && Message.LParam) {
        const auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
        if (header->code == EN_SELCHANGE) {
            SelectionChange();
            return;
        }
    }
    TCustomMemo::Dispatch(Message);
}

KW_IMPLEMENT_CLASS(TRichEdit)
void TRichEdit::DescribeClass(TClassBuilder<TRichEdit>& c) {
    using T = TRichEdit;
    c.Property("Color", &TControl::Color, &TControl::SetColor).Default(clWindow);
    c.Property("Lines", &TCustomRichEdit::Lines);
    c.Property("PlainText", &T::PlainText, &T::SetPlainText).Default(false);
    c.Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
    c.Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone);
    c.Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
    c.Property("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false);
    c.Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
    c.Property("OnChange", &TCustomEdit::OnChange);
    c.Property("OnSelectionChange", &T::OnSelectionChange);
}
