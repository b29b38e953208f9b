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

// The masked edit. Without a mask it is a plain edit; the mask engine
// (editing and validation under a non-empty mask) is not built yet, so a mask
// is kept and streamed but does not restrict the text.
class TCustomMaskEdit : public TCustomEdit {
    KW_CLASS(TCustomMaskEdit, TCustomEdit)
public:
    explicit TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

    const AnsiString& EditMask() const { return FEditMask; }
    void SetEditMask(const AnsiString& v) { FEditMask = v; }
    bool IsMasked() const { return !FEditMask.IsEmpty(); }
    // The text as shown, mask literals included.
    AnsiString EditText() const { return GetText(); }
    void SetEditText(const AnsiString& v) { SetText(v); }
    // Checks the text against the mask; a misfit goes to ValidateError.
    virtual void ValidateEdit() {}

protected:
    // Beeps and raises EDBEditError.
    virtual void ValidateError();

private:
    AnsiString FEditMask;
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
