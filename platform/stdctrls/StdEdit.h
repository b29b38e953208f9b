// StdEdit: the class library's edit controls on the "EDIT" window class:
// TCustomEdit and TEdit (one line), TCustomMaskEdit and TMaskEdit (the
// masked line; an empty mask makes a plain edit), TCustomMemo and TMemo (many
// lines, with Lines bound to the window's text, lines ending in CR LF).
// OnChange fires on every change of the text, typed or set from code.
#pragma once

#include "platform/win/Controls.h"
#include "platform/stdwin/EditControl.h"

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
KW_ENUM_INFO(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase)

class TCustomEdit : public TWinControl {
    KW_CLASS(TCustomEdit, TWinControl)
public:
    explicit TCustomEdit(TComponent* AOwner);

    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool v) { FAutoSelect = v; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase v);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool v);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int v);
    bool Modified() const;
    void SetModified(bool v);
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char v);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);

    // Selection: 0-based start and length; SelText replaces the selection.
    int SelStart();
    void SetSelStart(int v);
    int SelLength();
    void SetSelLength(int v);
    AnsiString SelText();
    void SetSelText(const AnsiString& v);
    void SelectAll();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    void ClearUndo();
    bool CanUndo();
    void Clear();

    TNotifyEvent OnChange;

    // With AutoSize (the default) a one-line edit is as high as its font's
    // line plus its frame.
    void SetAutoSize(bool v) override;

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual void Change();

private:
    void SetFontOfWindow();
    void AdjustHeight();
    bool FAutoSelect = true;
    TBorderStyle FBorderStyle = bsSingle;
    TEditCharCase FCharCase = ecNormal;
    bool FHideSelection = true;
    int FMaxLength = 0;
    bool FModified = false;
    char FPasswordChar = 0;
    bool FReadOnly = false;
    TAlignment FAlignment = taLeftJustify;
    bool FCreating = false;
    int FSavedSelStart = -1;
    int FSavedSelLength = 0;
};

class TEdit : public TCustomEdit {
    KW_CLASS(TEdit, TCustomEdit)
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

// Raised when the text does not fit the edit mask.
class EDBEditError : public Exception {
public:
    using Exception::Exception;
};

// The masked edit. Without a mask it is a plain edit. An edit mask has up to
// three sections, "mask;save literals;blank": the mask holds one position a
// character, where L (letter), A (letter or digit), C (any character) and 0
// (digit) must be filled, l, a, c, 9 and # (digit or sign) may be; > and <
// turn what follows to upper or lower case (<> ends that), \ takes the next
// character as a literal, _ is a space and every other character a literal.
// "0" as the second section leaves the literals out of Text; the third names
// the character shown in an empty position ('_' by default). The edit shows
// every position (EditText); a typed character lands on the next position
// that is to be filled, past the literals, and one that does not fit there is
// refused with a beep. Leaving an edited text with a position that must be
// filled still empty goes to ValidateError, with the focus kept.
class TCustomMaskEdit : public TCustomEdit {
    KW_CLASS(TCustomMaskEdit, TCustomEdit)
public:
    explicit TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

    const AnsiString& EditMask() const { return FEditMask; }
    // The text kept is put under the new mask.
    void SetEditMask(const AnsiString& v);
    bool IsMasked() const { return !FEditMask.IsEmpty(); }
    // The text as shown: literals and empty positions included.
    AnsiString EditText() const { return TCustomEdit::GetText(); }
    void SetEditText(const AnsiString& v);
    // Under a mask: each filled position, a space for an empty one, and the
    // literals unless the mask leaves them out.
    AnsiString GetText() const override;
    // Checks the text against the mask; a misfit goes to ValidateError.
    virtual void ValidateEdit();

    void Dispatch(TMessage& Message) override;

protected:
    // Beeps and raises EDBEditError.
    virtual void ValidateError();
    void KeyPress(char& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    // Empties the positions from..to (selection end), puts in what is typed
    // from there on and places the caret after it; a misfit beeps and changes nothing.
    void TypeOver(int From, int To, const AnsiString& Typed);
    void EmptyBackwards();
    AnsiString FEditMask;
    bool FSettingEditText = false;
};

class TMaskEdit : public TCustomMaskEdit {
    KW_CLASS(TMaskEdit, TCustomMaskEdit)
public:
    explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};

class TCustomMemo : public TCustomEdit {
    KW_CLASS(TCustomMemo, TCustomEdit)
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    // The text as lines (split at CR LF; a final CR LF ends the last line).
    TStrings* Lines() const { return FLines; }
    void SetLines(TStrings* v) { FLines->Assign(v); }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle v);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool v) { FWantReturns = v; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool v) { FWantTabs = v; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);
    // The caret as column (X) and line (Y), 0-based.
    TPoint CaretPos();

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyPress(char& Key) override;

private:
    TStrings* FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FWantReturns = true;
    bool FWantTabs = false;
    bool FWordWrap = true;
};

class TMemo : public TCustomMemo {
    KW_CLASS(TMemo, TCustomMemo)
public:
    explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};
