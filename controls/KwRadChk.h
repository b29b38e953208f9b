// KwRadChk: a check box and a radio button that draw their own glyph (from a
// strip of custom cells, the library's flat drawing, or the classic frame
// control) and caption: TKwCustomGlyphButton is their base.
#pragma once

#include "controls/KwButton.h"
#include "controls/KwFrameCtrl.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/win/ActnList.h"

// Holds the drawing, colour and read-only settings that a radio button and a check box have in
// common, while each descendant keeps its own checked state. The base reaches that state through
// the virtual pair GetChecked and SetChecked, and asks for the right picture through SelectGlyph,
// which has no default. A radio button's state is a plain flag, a check box's a three-valued state
// that the checked flag only partly reflects. The action link at the end feeds an action's checked
// state into whichever of them is its client.
class TKwCustomGlyphButton : public TKwCustomButton, public IKwCustomFramingNotification {
    KW_CLASS(TKwCustomGlyphButton, TKwCustomButton)
public:
    explicit TKwCustomGlyphButton(TComponent* AOwner);
    ~TKwCustomGlyphButton() override;

    TLeftRight Alignment() const { return FAlignment; }
    virtual void SetAlignment(TLeftRight Value);
    TBitmap* CustomGlyphs() const { return FCustomGlyphs; }
    virtual void SetCustomGlyphs(TBitmap* Value);
    bool UseCustomGlyphs() const { return FUseCustomGlyphs; }
    virtual void SetUseCustomGlyphs(bool Value);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value);
    TColor FillColor() const { return FFillColor; }
    virtual void SetFillColor(TColor Value);
    TColor FocusColor() const { return FFocusColor; }
    virtual void SetFocusColor(TColor Value);
    TColor DisabledColor() const { return FDisabledColor; }
    virtual void SetDisabledColor(TColor Value);
    bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool Value);
    TColor ReadOnlyColor() const { return FReadOnlyColor; }
    virtual void SetReadOnlyColor(TColor Value);
    bool ReadOnlyColorOnFocus() const { return FReadOnlyColorOnFocus; }
    void SetReadOnlyColorOnFocus(bool Value);
    TKwButtonHotTrackStyle HotTrackStyle() const { return FHotTrackStyle; }
    void SetHotTrackStyle(TKwButtonHotTrackStyle Value);
    TColor TransparentColor() const { return FTransparentColor; }
    virtual void SetTransparentColor(TColor Value);
    TColor WinMaskColor() const { return FWinMaskColor; }
    virtual void SetWinMaskColor(TColor Value);
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
    TKwFrameController* FrameController() const { return FFrameController; }
    virtual void SetFrameController(TKwFrameController* Value);
    TKwFrameControllerNotifications FrameControllerNotifications() const { return FNotifications; }
    void SetFrameControllerNotifications(TKwFrameControllerNotifications Value) { FNotifications = Value; }
    // Checked and SetCheckedValue are fixed fronts for the virtual pair below, so code holding
    // only a base pointer still reads and writes the descendant's state.
    bool Checked() const { return GetChecked(); }
    void SetCheckedValue(bool Value) { SetChecked(Value); }
    // The base has no state of its own: it reads as false and drops writes. A descendant with a
    // state must override both, or reads and writes stop agreeing.
    virtual bool GetChecked() const { return false; }
    virtual void SetChecked(bool) {}
    void SetTransparent(bool Value) override;
    int GlyphWidth() const { return FGlyphWidth; }
    int GlyphHeight() const { return FGlyphHeight; }

    void CustomFramingChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

protected:
    friend class TKwCheckedActionLink;
    TControlActionLink* CreateActionLink() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    // Checked is written with the form only when no action governs it.
    bool IsCheckedStored() const;
    virtual void SelectGlyph(TBitmap* Glyph) = 0;
    // Optional step, empty here. TKwRadioButton overrides it; the check box classes do not.
    virtual void BlendButtonFrame(TBitmap*) {}
    virtual void DrawGlyph(TCanvas* Canvas);
    // Copies cell Index of Source (Width x Height cells) into Dest.
    virtual void ExtractGlyph(int Index, TBitmap* Dest, int Height, int Width, TBitmap* Source);
    void PaintBackground(HDC DC) override;
    void UpdateDisplay() override { Repaint(); }
    void RepaintDisplay() override { Repaint(); }
    // Hot tracking covers the glyph's rectangle, not the whole control with its caption.
    TRect GetHotTrackRect() override { return GlyphRect(); }
    void DefineProperties(TFiler* Filer) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;
    bool GlyphOnRight() const;
    TRect GlyphRect() const;
    // The hot colours of the flat drawing: light and hot.
    void HotColors(TColor& Light, TColor& Hot) const;
    TKwButtonDisplayState DisplayState() const;

    // Protected, so a descendant can set another count. Two fits checked and unchecked; a check
    // box can also be grayed.
    int FNumStates = 2;
    bool FInMousePress = false;
    bool FClicksDisabled = false;
    bool FReadOnly = false;

private:
    void CustomGlyphsChanged(TObject* Sender);
    TLeftRight FAlignment = taRightJustify;
    // A raw pointer without an initialiser, like FBackground below, so the constructor has to set
    // both before anything reads them.
    TBitmap* FCustomGlyphs;
    bool FUseCustomGlyphs = false;
    // The 13 by 13 default matches the cell that TKwCustomItemGroup::UpdateGlyphCell assumes when
    // no custom strip is in use. Change both together, or group columns are measured for a glyph
    // of another size.
    int FGlyphWidth = 13;
    int FGlyphHeight = 13;
    TColor FFrameColor = clBtnShadow;
    TColor FFillColor = clWindow;
    TColor FFocusColor = clWindow;
    TColor FDisabledColor = clBtnFace;
    TColor FReadOnlyColor = clInfoBk;
    bool FReadOnlyColorOnFocus = false;
    TKwButtonHotTrackStyle FHotTrackStyle = htsInterior;
    TColor FTransparentColor = static_cast<TColor>(0x008080);
    // A button inside a radio or check group does not keep this default: the group's layout
    // overwrites it with the group's own mask colour.
    TColor FWinMaskColor = static_cast<TColor>(0x00FF00);
    bool FTabOnEnter = false;
    TKwFrameController* FFrameController = nullptr;
    TKwFrameControllerNotifications FNotifications = AllFrameControllerNotifications();
    TBitmap* FBackground;
    bool FBackgroundStale = true;
};

class TKwRadioButton : public TKwCustomGlyphButton {
    KW_CLASS(TKwRadioButton, TKwCustomGlyphButton)
public:
    explicit TKwRadioButton(TComponent* AOwner);
    void SetReadOnly(bool Value) override;
    void Dispatch(TMessage& Message) override;
    bool GetChecked() const override { return FChecked; }
    void SetChecked(bool Value) override;
    void SetTabStopFromForm(bool Value);

protected:
    void Loaded() override;
    // The tab stop is written only when it differs from the checked state. A checked button with a
    // tab stop, or an unchecked one without, writes nothing; an unchecked button with a tab stop
    // does.
    bool IsTabStopStored() const { return TabStop() != FChecked; }
    void ChangeState() override;
    void SelectGlyph(TBitmap* Glyph) override;
    void BlendButtonFrame(TBitmap* Bitmap) override;
    void DoExit() override;

private:
    bool FChecked = false;
    bool FTabStopRead = false;
};

class TKwCustomCheckBox : public TKwCustomGlyphButton {
    KW_CLASS(TKwCustomCheckBox, TKwCustomGlyphButton)
public:
    explicit TKwCustomCheckBox(TComponent* AOwner);
    TCheckBoxState State() const { return FState; }
    virtual void SetState(TCheckBoxState Value);
    // Stores the state and shows it without any click.
    void InitState(TCheckBoxState Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    // Only stores the flag. A box that is already grayed stays grayed when the flag is turned off.
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    void Dispatch(TMessage& Message) override;
    // Grayed counts as not checked, so Checked cannot tell it from unchecked. Writing the value
    // back loses it: cbGrayed reads false, and SetChecked(false) then stores cbUnchecked. Use
    // State where all three values matter.
    bool GetChecked() const override { return FState == cbChecked; }
    void SetChecked(bool Value) override { SetState(Value ? cbChecked : cbUnchecked); }

protected:
    void ChangeState() override;
    void SelectGlyph(TBitmap* Glyph) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void DoExit() override;

    bool FSpaceArmed = false;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
};

// Adds no behaviour; it is the concrete class that the check group's items derive from.
class TKwCheckBox : public TKwCustomCheckBox {
    KW_CLASS(TKwCheckBox, TKwCustomCheckBox)
public:
    explicit TKwCheckBox(TComponent* AOwner) : TKwCustomCheckBox(AOwner) {}
};

// Ties the checked state of a glyph check box or radio button to its action:
// the action's Checked reaches the button without a click.
class TKwCheckedActionLink : public TControlActionLink {
public:
    // AssignClient is called again here because a virtual call made inside the base constructor
    // cannot reach this class's override, and FGlyphClient's initialiser runs after the base
    // constructor. Without this call the typed pointer would still be null.
    explicit TKwCheckedActionLink(TObject* AClient) : TControlActionLink(AClient) { AssignClient(AClient); }
    bool IsCheckedLinked() override;
    void SetChecked(bool Value) override;

protected:
    void AssignClient(TObject* AClient) override;
    TKwCustomGlyphButton* FGlyphClient = nullptr;
};
