// KwDlgBtns: the dialog-button bar: a panel that owns an OK, a Cancel and a
// Help button and keeps them along its edge (a right-aligned row, or a column
// when docked left or right), forwarding their settings and clicks.
#pragma once

#include "controls/KwButton.h"
#include "controls/KwPanel.h"

class TKwDialogButtons : public TKwCustomPanel {
    KW_CLASS(TKwDialogButtons, TKwCustomPanel)
public:
    explicit TKwDialogButtons(TComponent* AOwner);

    void Loaded() override;
    void ChangeScale(int M, int D) override;
    virtual void AdjustPanelSize();
    virtual void PositionButtons();

    // Index 1 OK, 2 Cancel, 3 Help.
    TKwBitBtn* Button(int Index) const { return Index == 1 ? FOk : Index == 2 ? FCancel : FHelp; }
    // The button's action: a click runs it, then the bar's click event.
    TBasicAction* GetBtnAction(int Index) const { return Button(Index)->Action(); }
    virtual void SetBtnAction(int Index, TBasicAction* Value);
    TAlign GetAlign() const { return Align(); }
    virtual void SetAlignValue(TAlign Value);
    AnsiString GetBtnCaption(int Index) const { return Button(Index)->Caption(); }
    void SetBtnCaption(int Index, const AnsiString& Value) { Button(Index)->SetCaption(Value); }
    bool GetBtnEnable(int Index) const { return Button(Index)->Enabled(); }
    void SetBtnEnable(int Index, bool Value) { Button(Index)->SetEnabled(Value); }
    int GetBtnWidth(int Index) const { return FWidths[Index == 1 ? 0 : Index == 2 ? 1 : 2]; }
    virtual void SetBtnWidth(int Index, int Value);
    TModalResult GetBtnModalResult(int Index) const { return Button(Index)->ModalResult(); }
    void SetBtnModalResult(int Index, TModalResult Value) { Button(Index)->SetModalResult(Value); }
    bool GetShowButton(int Index) const { return Button(Index)->Visible(); }
    virtual void SetShowButton(int Index, bool Value);
    // The look is forwarded to all three buttons and read back from OK.
    virtual TColor GetButtonColor() const { return FOk->Color(); }
    virtual void SetButtonColor(TColor Value);
    virtual TColor GetButtonFrameColor() const { return FOk->FrameColor(); }
    virtual void SetButtonFrameColor(TColor Value);
    virtual bool GetHotTrack() const { return FOk->HotTrack(); }
    virtual void SetHotTrack(bool Value);
    virtual TColor GetHighlightColor() const { return FOk->HighlightColor(); }
    virtual void SetHighlightColor(TColor Value);
    virtual TColor GetHotTrackColor() const { return FOk->HotTrackColor(); }
    virtual void SetHotTrackColor(TColor Value);
    virtual TKwHotTrackColorType GetHotTrackColorType() const { return FOk->HotTrackColorType(); }
    virtual void SetHotTrackColorType(TKwHotTrackColorType Value);
    virtual bool GetCancelCancel() const { return FCancel->Cancel(); }
    virtual void SetCancelCancel(bool Value) { FCancel->SetCancel(Value); }
    virtual bool GetOKDefault() const { return FOk->Default(); }
    virtual void SetOKDefault(bool Value) { FOk->SetDefault(Value); }
    bool ShowDivider() const { return FShowDivider; }
    virtual void SetShowDivider(bool Value);
    bool ShowGlyphs() const { return FShowGlyphs; }
    virtual void SetShowGlyphs(bool Value);
    int ButtonHeight() const { return FButtonHeight; }

    TNotifyEvent OnClickOk;
    TNotifyEvent OnClickCancel;
    TNotifyEvent OnClickHelp;

protected:
    // Makes the OK, Cancel and Help buttons at the default width.
    virtual void CreateButtons();
    void DefineProperties(TFiler* Filer) override;
    void Paint() override;
    void Resize() override;
    virtual void BtnOkClick() { OnClickOk(this); }
    virtual void BtnCancelClick() { OnClickCancel(this); }
    virtual void BtnHelpClick() { OnClickHelp(this); }

private:
    TKwBitBtn* MakeButton(TModalResult Result, TBitBtnKind Kind, void (TKwDialogButtons::*Handler)(TObject*));
    void OkClicked(TObject*);
    void CancelClicked(TObject*);
    void HelpClicked(TObject*);
    // Runs the button's action, when it has one.
    static void RunAction(TKwBitBtn* Button);

    TKwBitBtn* FOk = nullptr;
    TKwBitBtn* FCancel = nullptr;
    TKwBitBtn* FHelp = nullptr;
    int FButtonHeight = 25;
    int FDefaultWidth = 75;
    int FWidths[3] = {75, 75, 75};
    bool FShowDivider = false;
    bool FShowGlyphs = false;
};
