// KwEdit: the library's framed edits. TKwCustomEdit is the one-line edit
// every framed edit derives from: a flat frame painted in the non-client
// area with hot tracking, colours that follow the state (idle, focused,
// disabled, read-only), the frame controller link, Enter-as-Tab, left or
// right alignment and an optional drop-down button at the right edge.
// TKwEdit and TKwMaskEdit publish it; TKwExpandEdit widens while edited;
// TKwNumericEdit holds a number as
// formatted text; TKwMemo is the multi-line text control with the same
// framing and caret line/column events, TKwRichEdit the same over the rich
// edit; TKwHotKeyEdit the key-combination field with the same framing.
#pragma once

#include "controls/KwFraming.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/RichEdit.h"
#include "platform/stdctrls/StdEdit.h"

#include <memory>

using TLeftRight = TAlignment;   // taLeftJustify or taRightJustify only

using TKwValidateErrorEvent = TClosure<TObject* /*Sender*/, AnsiString& /*ErrorMsg*/>;

class TKwCustomEdit : public TKwFramed<TCustomMaskEdit> {
    KW_CLASS(TKwCustomEdit, TCustomMaskEdit)
public:
    explicit TKwCustomEdit(TComponent* AOwner);
    ~TKwCustomEdit() override;

    // Kept for the forms that carry them; nothing here acts on them (no
    // input method, no second character set, no 3D look from the parent).
    TImeMode ImeMode = imDontCare;
    AnsiString ImeName;
    bool OEMConvert = false;
    bool ParentCtl3D = true;

    TLeftRight Alignment() const { return FAlignment; }
    virtual void SetAlignment(TLeftRight Value);
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
    bool BeepOnInvalidKey() const { return FBeepOnInvalidKey; }
    void SetBeepOnInvalidKey(bool Value) { FBeepOnInvalidKey = Value; }
    bool DropButtonVisible() const { return FDropButtonVisible; }
    virtual void SetDropButtonVisible(bool Value);
    bool FlatButtons() const { return FFlatButtons; }
    virtual void SetFlatButtons(bool Value);
    TColor FlatButtonColor() const { return FFlatButtonColor; }
    void SetFlatButtonColor(TColor Value);
    // Not written while a frame controller sets them.
    bool FlatButtonsStored() const { return !FFraming.Governs(fcpFlatButtons); }
    bool FlatButtonColorStored() const { return !FFraming.Governs(fcpFlatButtonColor); }
    TButtonState ButtonState() const { return FButtonState; }
    virtual void SetButtonState(TButtonState Value);
    bool DropDownActive() const { return FDropDownActive; }
    bool CursorOnButton() const { return FCursorOnButton; }
    bool FrameFocused() const { return FFraming.FrameFocused; }

    bool GetReadOnly() const { return ReadOnly(); }
    void SetReadOnly(bool Value);
    virtual bool ReadOnlyValue() const { return GetReadOnly(); }

    // With the drop button: its column (or the whole edit while hot
    // tracking) is redrawn instead of the frame alone.
    void UpdateFrame(bool ViaMouse, bool Active) override;
    virtual TRect GetEditRect();
    virtual AnsiString GetRightJustifiedText() { return Text(); }
    // Beeps when BeepOnInvalidKey (a rejected character).
    void InvalidKeyPressed();

    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TKwValidateErrorEvent OnValidateError;

    void Loaded() override;
    void Dispatch(TMessage& Message) override;

protected:
    bool FramingReadOnly() const override { return ReadOnlyValue(); }
    virtual void HideButton() {}
    virtual void ShowButton() {}
    virtual void DrawButton(TRect& R);
    virtual void ReadOnlyChanged();
    virtual void DropDown() { OnDropDown(this); }
    virtual void CloseUp() { OnCloseUp(this); }
    void CreateParams(TCreateParams& Params) override;
    void ValidateError() override;
    void KeyPress(char& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void RepaintButton();
    // A descendant that is all button records every pointer as on it.
    void SetCursorOnButton(bool Value) { FCursorOnButton = Value; }
    // Runs the drop-down with the button held down.
    void DoDropDown();
    // Posts a Tab key to the own window so the focus moves on.
    void PostTab();

private:
    void WMNCPaint(TMessage& Message);
    void WMNCCalcSize(TMessage& Message);
    void MouseCancel();
    TLeftRight FAlignment = taLeftJustify;
    bool FTabOnEnter = false;
    bool FBeepOnInvalidKey = true;
    bool FDropButtonVisible = false;
    bool FFlatButtons = false;
    TColor FFlatButtonColor = clBtnFace;
    TButtonState FButtonState = bsUp;
    bool FCursorOnButton = false;
    bool FDropDownActive = false;
};

// The properties every framed one-line edit publishes (framing included).
template <class T>
void DescribeEditProps(TClassBuilder<T>& c);

class TKwEdit : public TKwCustomEdit {
    KW_CLASS(TKwEdit, TKwCustomEdit)
public:
    explicit TKwEdit(TComponent* AOwner) : TKwCustomEdit(AOwner) {}
    AnsiString GetText() const override { return TKwCustomEdit::GetText(); }
    void SetText(const AnsiString& Value) { TControl::SetText(Value); }
};

class TKwMaskEdit : public TKwCustomEdit {
    KW_CLASS(TKwMaskEdit, TKwCustomEdit)
public:
    explicit TKwMaskEdit(TComponent* AOwner) : TKwCustomEdit(AOwner) {}
    AnsiString GetRightJustifiedText() override { return EditText(); }
};

// ---------------------------------------------------------------------------
// The expand edit: widens to ExpandedWidth while focused or after a right
// click, so a narrow field can show long text while it is edited.

class TKwExpandEdit : public TKwEdit {
    KW_CLASS(TKwExpandEdit, TKwEdit)
public:
    explicit TKwExpandEdit(TComponent* AOwner);
    TExpandOnType ExpandOn() const { return FExpandOn; }
    virtual void SetExpandOn(TExpandOnType Value);
    int ExpandedWidth() const { return FExpandedWidth; }
    virtual void SetExpandedWidth(int Value);
    bool Expanded() const { return FExpanded; }
    void Dispatch(TMessage& Message) override;

private:
    void Expand();
    TExpandOnType FExpandOn = etNone;
    int FExpandedWidth = 0;
    bool FExpanded = false;
    int FSavedWidth = 0;
};

// ---------------------------------------------------------------------------
// The numeric edit: the text is the number, shown in DisplayFormat.

using TKwRangeErrorEvent = TClosure<TObject* /*Sender*/, long double /*EnteredValue*/,
                                    long double /*AdjustedValue*/, bool& /*AutoCorrect*/>;

// The number a numeric edit's text stands for: digits, exponent and the
// decimal separator are kept; a sign, parentheses and grouping are read as
// the display formats write them. 0 for text that holds no number.
long double EvaluateNumericText(const AnsiString& Text);

class TKwNumericEdit : public TKwEdit {
    KW_CLASS(TKwNumericEdit, TKwEdit)
public:
    explicit TKwNumericEdit(TComponent* AOwner);

    bool AllowBlank() const { return FAllowBlank; }
    void SetAllowBlank(bool Value) { FAllowBlank = Value; }
    long double BlankValue() const { return FBlankValue; }
    void SetBlankValue(long double Value) { FBlankValue = Value; }
    bool CheckRange() const { return FCheckRange; }
    void SetCheckRange(bool Value) { FCheckRange = Value; }
    bool IntegersOnly() const { return FIntegersOnly; }
    virtual void SetIntegersOnly(bool Value);
    long double Min() const { return FMin; }
    virtual void SetMin(long double Value);
    long double Max() const { return FMax; }
    virtual void SetMax(long double Value);
    const AnsiString& DisplayFormat() const { return FDisplayFormat; }
    virtual void SetDisplayFormat(const AnsiString& Value);
    long double LastValue() const { return FLastValue; }

    // The number the text shows, always finite and, when a range applies,
    // inside it (the text itself may still hold what the user typed).
    virtual long double GetValue();
    virtual void SetValue(long double Value);
    virtual int GetIntValue();
    virtual void SetIntValue(int Value) { SetValue(Value); }
    virtual AnsiString FormatText(long double Value);
    virtual long double EvaluateText();
    virtual bool IsValidChar(char Key);
    virtual long double CheckValue(long double NewValue, bool& KeepFocus);

    TKwRangeErrorEvent OnRangeError;

    void Loaded() override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual void RangeError(long double EnteredValue, long double AdjustedValue, bool& AutoCorrect);
    void Change() override;
    void KeyPress(char& Key) override;

private:
    bool RangeApplies() const { return FMin != FMax || FCheckRange; }
    long double Clamp(long double V) const;
    bool FAllowBlank = false;
    long double FBlankValue = 0;
    bool FCheckRange = false;
    bool FIntegersOnly = true;
    long double FMin = 0;
    long double FMax = 0;
    AnsiString FDisplayFormat = ",0;(,0)";
    long double FLastValue = 0;
    bool FReformatting = false;
};

// ---------------------------------------------------------------------------
// The memo.

using TLineColChangeEvent = TClosure<TObject* /*Sender*/, int /*Line*/, int /*Column*/>;
using TClipboardChangeEvent = TClosure<TObject* /*Sender*/, bool /*HasSelection*/, bool /*HasText*/>;

// The memo's behaviour over a platform memo (the plain one or the rich edit).
template <class Base>
class TKwFramedMemo : public TKwFramed<Base> {
public:
    explicit TKwFramedMemo(TComponent* AOwner);

    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
    void SetReadOnly(bool Value);

    // 1-based line and column of the caret.
    virtual int GetLine();
    virtual void SetLine(int Line);
    virtual int GetColumn();
    virtual void SetColumn(int Column);
    void JumpTo(int Line, int Column);

    TLineColChangeEvent OnLineColChange;
    TClipboardChangeEvent OnClipboardChange;

    void Loaded() override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual void LineColChange();
    virtual void ClipboardChange();
    bool FramingReadOnly() const override { return this->ReadOnly(); }
    void CreateWnd() override;
    void Change() override;
    void Click() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

private:
    bool FTabOnEnter = false;
};

class TKwMemo : public TKwFramedMemo<TMemo> {
    KW_CLASS(TKwMemo, TMemo)
public:
    explicit TKwMemo(TComponent* AOwner) : TKwFramedMemo<TMemo>(AOwner) {}
};

// ---------------------------------------------------------------------------
// The rich edit: the platform's rich edit framed and coloured as the memo,
// with the memo's caret and clipboard events and its content as RTF text.

class TKwRichEdit : public TKwFramedMemo<TRichEdit> {
    KW_CLASS(TKwRichEdit, TRichEdit)
public:
    explicit TKwRichEdit(TComponent* AOwner) : TKwFramedMemo<TRichEdit>(AOwner) {}

    int GetLine() override { return CaretPos().y + 1; }
    int GetColumn() override { return CaretPos().x + 1; }
    // The content as RTF, exactly as the window writes it.
    AnsiString GetRtfData();

    void Dispatch(TMessage& Message) override;

protected:
    void SelectionChange() override;
};

// ---------------------------------------------------------------------------
// The hot-key edit: the platform's key-combination field with the framing and
// state colours of the framed edits (no read-only state).

class TKwHotKeyEdit : public TKwFramed<THotKey> {
    KW_CLASS(TKwHotKeyEdit, THotKey)
public:
    explicit TKwHotKeyEdit(TComponent* AOwner);

    void Loaded() override;
    void Dispatch(TMessage& Message) override;
};

// The drop button's flat look: left out of a form while a frame controller
// governs it, which then gives it to the edit again.
template <class T>
void DescribeEditFlatButtons(TClassBuilder<T>& c) {
    c.Property("FlatButtons", &TKwCustomEdit::FlatButtons, &TKwCustomEdit::SetFlatButtons)
        .Default(false)
        .Stored(&TKwCustomEdit::FlatButtonsStored);
    c.Property("FlatButtonColor", &TKwCustomEdit::FlatButtonColor, &TKwCustomEdit::SetFlatButtonColor)
        .Default(clBtnFace)
        .Stored(&TKwCustomEdit::FlatButtonColorStored);
}

template <class T>
void DescribeEditProps(TClassBuilder<T>& c) {
    c.Property("Caption", &TControl::Caption, &TControl::SetCaption).Stored(false);
    c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    c.Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
    c.Property("AutoSize", &TControl::AutoSize, &TCustomEdit::SetAutoSize).Default(true);
    c.Property("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(bsSingle);
    c.Property("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(ecNormal);
    c.Property("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
    c.Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
    c.Property("ImeMode", &TKwCustomEdit::ImeMode).Default(imDontCare);
    c.Property("ImeName", &TKwCustomEdit::ImeName);
    c.Property("OEMConvert", &TKwCustomEdit::OEMConvert).Default(false);
    c.Property(
        "PasswordChar",
        [](T& e) {
            char ch = e.PasswordChar();
            return ch ? AnsiString(&ch, 1) : AnsiString();
        },
        [](T& e, const AnsiString& v) { e.SetPasswordChar(v.IsEmpty() ? '\0' : v[1]); });
    c.Property("ReadOnly", &TKwCustomEdit::GetReadOnly, &TKwCustomEdit::SetReadOnly).Default(false);
    c.Property("TabOnEnter", &TKwCustomEdit::TabOnEnter, &TKwCustomEdit::SetTabOnEnter).Default(false);
    c.Property("OnChange", &TCustomEdit::OnChange);
    DescribeFraming(c);
}
