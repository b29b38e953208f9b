// KwToolbar: the library's toolbar: a panel that lays its controls out in
// rows or columns in the order of its own control list, wraps them, sizes
// itself, applies text-label presets to its buttons, tiles a background,
// saves and restores its layout; the overflow button that pops up the
// buttons cut off at the right edge; and the customising dialog.
#pragma once

#include "controls/KwButton.h"
#include "controls/KwPanel.h"
#include "controls/KwRegIni.h"

#include <memory>
#include <vector>

class TKwToolbar;
class TKwToolbarPopupButton;

enum TKwToolbarTextOptions : std::uint8_t { ttoNoTextLabels, ttoShowTextLabels, ttoSelectiveTextOnRight, ttoCustom };
KW_ENUM_INFO(TKwToolbarTextOptions, ttoNoTextLabels, ttoShowTextLabels, ttoSelectiveTextOnRight, ttoCustom)

class TKwToolbarControl : public TObject {
    KW_CLASS(TKwToolbarControl, TObject)
public:
    TKwToolbarControl() = default;
    TControl* Control = nullptr;
    AnsiString ControlName;
    virtual void AssignElements(TKwToolbarControl*) {}
};

// The toolbar's controls in its order; owns its entries.
class TKwToolbarControlList {
public:
    explicit TKwToolbarControlList(TKwToolbar* Toolbar) : FToolbar(Toolbar) {}
    virtual ~TKwToolbarControlList() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Raise EListError outside the list.
    TKwToolbarControl* Get(int Index) const;
    void Put(int Index, TKwToolbarControl* Entry);
    void Move(int CurIndex, int NewIndex);
    int IndexOf(TControl* Control) const;
    int IndexOfName(const AnsiString& Name) const;
    int AddControl(TControl* Control);
    int AddControlName(const AnsiString& Name);
    int RemoveControl(TControl* Control);
    int RemoveControlName(const AnsiString& Name);
    void Clear() { FItems.clear(); }
    void ReadControls(TReader* Reader);
    void WriteControls(TWriter* Writer);
    void ControlsAreLoaded(TComponent* Owner);
    bool Loading() const { return FNames != nullptr; }

protected:
    virtual void ReadControl(TReader* Reader);
    virtual void WriteControl(TWriter* Writer, TKwToolbarControl* Entry);
    virtual TKwToolbarControl* CreateToolBarControl() { return new TKwToolbarControl(); }

private:
    TKwToolbar* FToolbar;
    std::vector<std::unique_ptr<TKwToolbarControl>> FItems;
    std::unique_ptr<std::vector<AnsiString>> FNames;   // while loading
};

class TKwCustomizeCaptions : public TPersistent {
    KW_CLASS(TKwCustomizeCaptions, TPersistent)
public:
    TKwCustomizeCaptions();
    void Assign(TPersistent* Source) override;
    // 1 Title .. 9 SelectiveTextOnRight.
    const AnsiString& GetCaption(int Index) const;
    void SetCaption(int Index, const AnsiString& Value);
    bool CaptionsStored() const { return FSet; }

private:
    AnsiString FCaptions[9];
    bool FSet = false;
};

class TKwToolbar : public TKwCustomPanel {
    KW_CLASS(TKwToolbar, TKwCustomPanel)
public:
    explicit TKwToolbar(TComponent* AOwner);
    ~TKwToolbar() override;

    TKwToolbarControlList* ControlList() const { return FControls.get(); }
    TKwToolbarPopupButton* PopupButton() const { return FPopupButton; }
    bool ShowToolbarPopupButton() const { return FShowPopupButton; }
    void SetShowToolbarPopupButton(bool Value);
    void AlignToolbarPopupButton();

    virtual int CalculateRowHeight(int Row) { (void)Row; return FRowHeight; }
    virtual void PositionControl(TKwToolbarControl* Entry, int Row, int& Pos);
    virtual void AdjustStyle(TAlign Value);
    TAlign GetAlign() const { return Align(); }
    virtual void SetAlign(TAlign Value);
    bool AutoResize() const { return FAutoResize; }
    virtual void SetAutoResize(bool Value);
    bool AutoStyle = true;
    TBitmap* Background() const { return FBackground.get(); }
    virtual void SetBackground(TBitmap* Value) { FBackground->Assign(Value); }
    TCustomImageList* Images() const { return FImages; }
    virtual void SetImages(TCustomImageList* Value);
    int Margin() const { return FMargin; }
    virtual void SetMargin(int Value);
    int TopMargin() const { return FTopMargin; }
    virtual void SetTopMargin(int Value);
    TOrientation Orientation() const { return FOrientation; }
    virtual void SetOrientation(TOrientation Value);
    int RowHeight() const { return FRowHeight; }
    virtual void SetRowHeight(int Value);
    bool ShowButtonCaptions() const { return FShowButtonCaptions; }
    virtual void SetShowButtonCaptions(bool Value);
    TButtonLayout ButtonLayout() const { return FButtonLayout; }
    virtual void SetButtonLayout(TButtonLayout Value);
    int ButtonWidth() const { return FButtonWidth; }
    virtual void SetButtonWidth(int Value);
    int ButtonHeight() const { return FButtonHeight; }
    virtual void SetButtonHeight(int Value);
    bool ShowDivider() const { return FShowDivider; }
    virtual void SetShowDivider(bool Value);
    TKwToolbarTextOptions TextOptions() const { return FTextOptions; }
    virtual void SetTextOptions(TKwToolbarTextOptions Value);
    bool WrapControls() const { return FWrapControls; }
    virtual void SetWrapControls(bool Value);
    TKwCustomizeCaptions* CustomizeCaptions() const { return FCaptions.get(); }
    virtual void SetCustomizeCaptions(TKwCustomizeCaptions* Value) { FCaptions->Assign(Value); }
    TKwRegIniFile* RegIniFile() const { return FRegIniFile; }
    virtual void SetRegIniFile(TKwRegIniFile* Value);
    virtual void CheckAutoResize(bool& Value);
    virtual void PositionControls();
    virtual void UpdateButtonSize(int W, int H, bool Captions);
    TNotifyEvent OnVisibleChanged;

    void Customize(bool ShowTextOptions);
    void SaveLayout();
    void RestoreLayout();

    void SetBorderInner(TFrameStyleEx Value) override;
    void SetBorderOuter(TFrameStyleEx Value) override;
    void SetBorderSides(TSides Value) override;
    void SetGradientColorStyle(TKwGradientColorStyle Value) override;
    void SetVisualStyle(TKwVisualStyle Value) override;
    void SetParent(TWinControl* AParent) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TPoint InvalidateMarginSize() const override;
    void Dispatch(TMessage& Message) override;
    // The rows scale with the controls they hold.
    void ChangeScale(int M, int D) override;

protected:
    virtual void VisibleChanged() { OnVisibleChanged(this); }
    void DefineProperties(TFiler* Filer) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;
    void DrawCaption(TRect) override {}

private:
    void Broadcast(UINT Msg);
    void ImagesChanged(TObject* Sender);
    void JudgeOverflow();

    std::unique_ptr<TKwToolbarControlList> FControls;
    // Children a stored control list left out: they keep the place they were
    // stored at while the form is read, and join the list on their first
    // request for alignment after it.
    std::vector<TControl*> FUnlisted;
    TKwToolbarPopupButton* FPopupButton = nullptr;
    bool FShowPopupButton = false;
    std::unique_ptr<TBitmap> FBackground;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    std::unique_ptr<TKwCustomizeCaptions> FCaptions;
    TCustomImageList* FImages = nullptr;
    TKwRegIniFile* FRegIniFile = nullptr;
    bool FAutoResize = true;
    int FMargin = 4;
    int FTopMargin = 2;
    TOrientation FOrientation = orHorizontal;
    int FRowHeight = 25;
    bool FShowButtonCaptions = false;
    TButtonLayout FButtonLayout = blGlyphLeft;
    int FButtonWidth = 25;
    int FButtonHeight = 25;
    bool FShowDivider = true;
    TKwToolbarTextOptions FTextOptions = ttoNoTextLabels;
    bool FWrapControls = true;
    bool FSettingTextOptions = false;
    bool FPositioning = false;
};

// The narrow chevron button at the right edge of a toolbar that does not
// wrap: a click pops up copies of the tool buttons that are cut off.
class TKwToolbarPopupButton : public TCustomControl {
    KW_CLASS(TKwToolbarPopupButton, TCustomControl)
public:
    explicit TKwToolbarPopupButton(TComponent* AOwner);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value);
    TKwToolbar* Toolbar() const { return FToolbar; }
    // The tool buttons that the popup would show, in toolbar order.
    std::vector<TKwToolButton*> HiddenButtons() const;
    TKwToolButton* ChosenButton = nullptr;
    void DisplayButtons();
    void Dispatch(TMessage& Message) override;

protected:
    virtual void DrawBackground(TRect R, bool Down);
    virtual void DrawChevron(TRect R);
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TKwToolbar* FToolbar;
    TColor FFrameColor = clBtnShadow;
    bool FPressed = false;
    bool FDown = false;
};

// A copy of a cut-off tool button inside the overflow popup.
class TKwPopupToolButton : public TKwToolButton {
    KW_CLASS(TKwPopupToolButton, TKwToolButton)
public:
    // The owner must be a toolbar.
    explicit TKwPopupToolButton(TComponent* AOwner);
    void Assign(TPersistent* Source) override;
    void Click() override;
    TKwToolButton* SourceButton() const { return FSourceButton; }
    TKwToolbarPopupButton* PopupButton = nullptr;

private:
    TKwToolbar* FPopupToolbar;
    TKwToolButton* FSourceButton = nullptr;
};

// The customising dialog (built in code): the toolbar's controls with check
// boxes that show or hide them, Move Up and Move Down, dragging, and the
// text-label presets.
class TKwCheckList;
class TKwComboBox;
class TKwButton;
class TKwLabel;

class TKwFrmCustomizeToolbar : public TForm {
    KW_CLASS(TKwFrmCustomizeToolbar, TForm)
public:
    TKwFrmCustomizeToolbar(TComponent* AOwner, TComponent* ToolbarOwner, TKwToolbar* Toolbar);
    void Reposition();
    void UpdateControls(TKwCustomizeCaptions* Captions, bool ShowTextOptions);
    void EnableMoveButtons(int Index);

    TKwLabel* LblHint;
    TKwCheckList* LstControls;
    TKwLabel* LblTextOptions;
    TKwComboBox* CbxTextOptions;
    TKwButton* BtnClose;
    TKwButton* BtnMoveUp;
    TKwButton* BtnMoveDown;
    // Invisible: their glyphs draw the spacers in the list.
    TSpeedButton* BtnSpacer;
    TSpeedButton* BtnGrooveSpacer;
    TTimer* Timer1;

    void BtnMoveUpClick(TObject* Sender);
    void BtnMoveDownClick(TObject* Sender);
    void LstControlsClick(TObject* Sender);
    void LstControlsMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void LstControlsDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void LstControlsDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void LstControlsEndDrag(TObject* Sender, TObject* Target, int X, int Y);
    void ListBoxDrawItem(TWinControl* Control, int Index, TRect R, TOwnerDrawState State);
    void Timer1Timer(TObject* Sender);
    void CbxTextOptionsClick(TObject* Sender);
    void LstControlsChange(TObject* Sender, int Index, TCheckBoxState NewState);
    // Moves item and toolbar entry From to To and selects it.
    void MoveItem(int From, int To);

private:
    TComponent* FToolbarOwner;
    TKwToolbar* FToolbar;
    int FDragStart = -1;
    int FDragOver = -1;
    bool FScrollUp = false;
};
