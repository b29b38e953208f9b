// StdButtons: the class library's buttons, check boxes, radio buttons, labels,
// group boxes and radio groups. The button family sits on the standard
// "BUTTON" window class and hears its notifications back as CN_COMMAND; the
// label is window-less and draws itself through DoDrawText.
#pragma once

#include "platform/stdwin/ButtonControl.h"
#include "platform/rtl/Classes.h"
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"

#include <vector>

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
KW_ENUM_INFO(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)
enum TTextLayout { tlTop, tlCenter, tlBottom };
KW_ENUM_INFO(TTextLayout, tlTop, tlCenter, tlBottom)
using TLeftRight = TAlignment;   // taLeftJustify or taRightJustify

// The common base of the controls built on the "BUTTON" class: their mouse
// messages reach the window class first (it tracks the press), the window
// takes the control's font, and the colours come from the control.
class TButtonControl : public TWinControl {
    KW_CLASS(TButtonControl, TWinControl)
public:
    explicit TButtonControl(TComponent* AOwner);

    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);
    bool Checked() const { return GetChecked(); }
    void SetChecked(bool v) { SetCheckedValue(v); }

    void Dispatch(TMessage& Message) override;

protected:
    virtual bool GetChecked() const { return false; }
    virtual void SetCheckedValue(bool) {}
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void SendFont();
    // Set while the window is being given its state, so no click follows.
    bool ClicksDisabled = false;

private:
    bool FWordWrap = false;
};

// A push button. Default answers Enter and Cancel answers Esc (through the
// form's CM_DIALOGKEY); a focused button answers Enter itself. Every click
// sets the parent form's ModalResult to the button's, also when that is 0.
class TButton : public TButtonControl {
    KW_CLASS(TButton, TButtonControl)
public:
    explicit TButton(TComponent* AOwner);

    bool Default() const { return FDefault; }
    void SetDefault(bool v);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool v) { FCancel = v; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult v) { FModalResult = v; }
    // Enter presses this button now (it is focused, or it is the default one
    // while no other button has the focus).
    bool Active() const { return FActive; }

    void Click() override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;

private:
    void SetButtonStyle(bool ADefault);
    bool FDefault = false;
    bool FCancel = false;
    bool FActive = false;
    TModalResult FModalResult = mrNone;
};

// A check box with two or three states; OnClick fires whenever State changes,
// from the user or from code.
class TCustomCheckBox : public TButtonControl {
    KW_CLASS(TCustomCheckBox, TButtonControl)
public:
    explicit TCustomCheckBox(TComponent* AOwner);

    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState v);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool v) { FAllowGrayed = v; }
    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight v);

    void Dispatch(TMessage& Message) override;

protected:
    bool GetChecked() const override { return FState == cbChecked; }
    void SetCheckedValue(bool v) override { SetState(v ? cbChecked : cbUnchecked); }
    // The user's click: unchecked, (grayed,) checked, unchecked...
    virtual void Toggle();
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TLeftRight FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
    KW_CLASS(TCheckBox, TCustomCheckBox)
public:
    explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

// A radio button: checking it unchecks the radio buttons among its siblings;
// becoming checked (from the user or from code) fires OnClick.
class TRadioButton : public TButtonControl {
    KW_CLASS(TRadioButton, TButtonControl)
public:
    explicit TRadioButton(TComponent* AOwner);

    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight v);

    void Dispatch(TMessage& Message) override;

protected:
    bool GetChecked() const override { return FChecked; }
    void SetCheckedValue(bool v) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;

private:
    bool FChecked = false;
    TLeftRight FAlignment = taRightJustify;
};

// A window-less caption. Descendants change how it looks through DoDrawText
// and GetLabelText; with AutoSize the label takes the size of its text.
class TCustomLabel : public TGraphicControl {
    KW_CLASS(TCustomLabel, TGraphicControl)
public:
    explicit TCustomLabel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout v);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool v);
    bool Transparent() const { return !ControlStyle.Contains(csOpaque); }
    void SetTransparent(bool v);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* v);

    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

protected:
    virtual AnsiString GetLabelText() const { return Caption(); }
    // Draws (or with DT_CALCRECT measures into Rect) the label's text on the
    // canvas; a disabled label is etched.
    virtual void DoDrawText(TRect& Rect, UINT Flags);
    // With AutoSize, takes the size of the text (a right-aligned label keeps
    // its right edge).
    virtual void AdjustBounds();
    void AdjustSize() override { AdjustBounds(); }
    void Paint() override;

private:
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
    KW_CLASS(TLabel, TCustomLabel)
public:
    explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// A framed container with a caption in its top line.
class TCustomGroupBox : public TCustomControl {
    KW_CLASS(TCustomGroupBox, TCustomControl)
public:
    explicit TCustomGroupBox(TComponent* AOwner);
    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    int CaptionHeight();
};

class TGroupBox : public TCustomGroupBox {
    KW_CLASS(TGroupBox, TCustomGroupBox)
public:
    explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};

class TCustomRadioGroup;

// One radio button of a radio group, made and placed by the group.
class TGroupButton : public TRadioButton {
    KW_CLASS(TGroupButton, TRadioButton)
public:
    TGroupButton(TCustomRadioGroup* Group);
    ~TGroupButton() override;
    void Dispatch(TMessage& Message) override;

private:
    bool FInClick = false;
};

// A group box holding one radio button per line of Items, in Columns columns.
// ItemIndex picks one (-1: none); setting it from code fires OnClick. Other
// controls may be placed in it too.
class TCustomRadioGroup : public TCustomGroupBox {
    KW_CLASS(TCustomRadioGroup, TCustomGroupBox)
public:
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;

    TStrings* Items() const { return FItems; }
    void SetItems(TStrings* v) { FItems->Assign(v); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int v);
    int Columns() const { return FColumns; }
    void SetColumns(int v);
    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TRadioButton* Buttons(int Index) const;

    void Loaded() override;
    void Dispatch(TMessage& Message) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
    virtual bool CanModify() { return true; }
    void ReadState(TReader* Reader) override;

private:
    friend class TGroupButton;
    void ItemsChange(TObject* Sender);
    void ButtonClick(TObject* Sender);
    void UpdateButtons();
    void ArrangeButtons();
    void SetButtonCount(int Value);
    TStringList* FItems;
    std::vector<TGroupButton*> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FReading = false;
    bool FUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
    KW_CLASS(TRadioGroup, TCustomRadioGroup)
public:
    explicit TRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner) {}
};
