// KwCmboBx: the library's combo box. TKwCustomComboBox adds to the platform
// combo box the custom frame painted over the client area, hot tracking, a
// flat drop-down button, colours for focus, disabled and read-only states, a
// read-only mode that blocks every change by keyboard and mouse, its own
// completion in the edit field and incremental search in drop-down lists, a
// settable drop-down width and extra events. TKwComboBox publishes it and
// gives each item a value apart from its text (Values). Also here: the
// history (most-recently-used), image and colour combo boxes.
#pragma once

#include "controls/KwFraming.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/DialogService.h"

#include <memory>
#include <vector>

using TKwDeleteComboItemEvent = TClosure<TObject* /*Sender*/, void* /*Item*/>;

class TKwCustomComboBox : public TKwFramed<TCustomComboBox> {
    KW_CLASS(TKwCustomComboBox, TCustomComboBox)
public:
    explicit TKwCustomComboBox(TComponent* AOwner);
    ~TKwCustomComboBox() override;

    // Kept for the forms that carry them; nothing here acts on them (no
    // input method, no second character set, no 3D look from the parent).
    TImeMode ImeMode = imDontCare;
    AnsiString ImeName;
    bool ParentCtl3D = true;

    int Add(const AnsiString& S) { return Items()->Add(S); }
    int AddObject(const AnsiString& S, TObject* Obj) { return Items()->AddObject(S, Obj); }
    void Insert(int Index, const AnsiString& S) { Items()->Insert(Index, S); }
    void InsertObject(int Index, const AnsiString& S, TObject* Obj) { Items()->InsertObject(Index, S, Obj); }
    void Delete(int Index) { Items()->Delete(Index); }
    void ClearItems() { Items()->Clear(); }
    virtual int IndexOf(const AnsiString& S) { return Items()->IndexOf(S); }
    int Count() const { return Items()->Count(); }
    bool FindItem(const AnsiString& S);
    bool FindClosestItem(const AnsiString& S);
    virtual int FindClosest(const AnsiString& S);
    void ClearSearchString() { FSearchText = AnsiString(); }
    const AnsiString& SearchText() const { return FSearchText; }
    // Sets the text without completing it.
    virtual void ForceText(const AnsiString& S);

    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    bool AllowEdit() const { return FAllowEdit; }
    void SetAllowEdit(bool Value) { FAllowEdit = Value; }
    bool BeepOnInvalidKey() const { return FBeepOnInvalidKey; }
    void SetBeepOnInvalidKey(bool Value) { FBeepOnInvalidKey = Value; }
    bool FlatButtons() const { return FFlatButtons; }
    virtual void SetFlatButtons(bool Value);
    TColor FlatButtonColor() const { return FFlatButtonColor; }
    // Written to a form only while no frame controller governs them.
    bool FlatButtonsStored() const { return !FFraming.Governs(fcpFlatButtons); }
    bool FlatButtonColorStored() const { return !FFraming.Governs(fcpFlatButtonColor); }
    virtual void SetFlatButtonColor(TColor Value);
    bool KeepSearchCase() const { return FKeepSearchCase; }
    void SetKeepSearchCase(bool Value) { FKeepSearchCase = Value; }
    int DropDownWidth() const { return FDropDownWidth; }
    virtual void SetDropDownWidth(int Value);
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
    bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool Value);
    // Owner-draw styles only; the standard styles keep the platform's height.
    void SetKwItemHeight(int Value);
    bool IsFocused() const { return FFocused; }
    // Focused while the control or its edit field holds the focus (entered and not yet left).
    bool Focused() const { return FFocused; }

    // The frame is drawn over the client area (see PaintOver), off Ctl3D.
    void SetFrameVisible(bool Value) override;
    void RepaintFrame() override { Invalidate(); }
    void UpdateFrame(bool ViaMouse, bool InControl) override;

    TKwDeleteComboItemEvent OnDeleteItem;
    TNotifyEvent OnMatch;
    TNotifyEvent OnNotInList;
    TNotifyEvent OnSelEndCancel;
    TNotifyEvent OnSelEndOk;

    void Loaded() override;
    void Dispatch(TMessage& Message) override;

protected:
    bool FramingFocused() const override { return FFocused; }
    bool FramingReadOnly() const override { return FReadOnly; }
    virtual void InvalidKeyPressed();
    virtual void UpdateIndex(const AnsiString& S, TMessage& Message);
    virtual bool FindListItem(const AnsiString& S);
    virtual void DeleteItem(void* Data) { OnDeleteItem(this, Data); }
    virtual void Match() { OnMatch(this); }
    virtual void NotInList() { OnNotInList(this); }
    virtual void SelEndCancel() { OnSelEndCancel(this); }
    virtual void SelEndOk() { OnSelEndOk(this); }
    void CloseUp() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    // The character of an Enter that went down on the open list: that Enter
    // picked from the list and is no Enter of the closed combo.
    bool EnterClosedTheList(char Key) const;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void EditWndProc(TMessage& Message) override;
    bool HasEdit() const { return Style() == csDropDown || Style() == csSimple; }
    // Whether drawing a focus border around the selected item (the image combo clears it).
    bool FFocusBorder = true;

private:
    void DropDownListChar(TMessage& Message);
    bool EditChar(TMessage& Message);
    void EditKeyDown(TMessage& Message);
    // Complete: the text came from the program (typed text completes key by key).
    void UpdateSearchStr(bool Complete);
    void PaintOver();
    void DrawItemMessage(TMessage& Message);
    void SearchTimerExpired(TObject* Sender);
    void PostTab();
    bool WheelStep(int Step);

    bool FAutoComplete = true;
    bool FAllowEdit = true;
    bool FBeepOnInvalidKey = true;
    bool FFlatButtons = false;
    TColor FFlatButtonColor = clBtnFace;
    bool FKeepSearchCase = false;
    AnsiString FSearchText;
    int FSavedDropDownWidth = 0;
    int FDropDownWidth = 0;
    bool FKeyProcessing = false;
    std::unique_ptr<TTimer> FSearchTimer;
    bool FTabOnEnter = false;
    bool FEnterOnOpenList = false;
    bool FSkipCompletion = false;
    bool FEnterPressed = false;
    bool FReadOnly = false;
    bool FSysKey = false;
    bool FTextFromProgram = false;
    bool FFocused = false;
};

class TKwComboBox : public TKwCustomComboBox {
    KW_CLASS(TKwComboBox, TKwCustomComboBox)
public:
    explicit TKwComboBox(TComponent* AOwner);
    ~TKwComboBox() override;

    TStrings* Values() const { return FValues.get(); }
    virtual void SetValues(TStrings* Value) { FValues->Assign(Value); }
    void AddItemValue(const AnsiString& Item, const AnsiString& Value);
    void InsertItemValue(int Index, const AnsiString& Item, const AnsiString& Value);
    void ClearItemsValues();
    virtual AnsiString GetItemValue(int Index);
    virtual AnsiString GetValue();
    virtual void SetValue(const AnsiString& Value);

protected:
    void Change() override;
    void Click() override;

private:
    void ValuesChanged(TObject* Sender);
    std::unique_ptr<TStringList> FValues;
    AnsiString FLastValue;
    bool FSettingValue = false;
    bool FValuesChanging = false;
};

// ---------------------------------------------------------------------------
// The most-recently-used combo box: a history of entered texts, most recent
// first, kept in an ini file or the registry, with its own edit menu.

class TKwRegIniFile;
class TPopupMenu;
class TMenuItem;

class TKwMRUComboBox : public TKwCustomComboBox {
    KW_CLASS(TKwMRUComboBox, TKwCustomComboBox)
public:
    explicit TKwMRUComboBox(TComponent* AOwner);
    ~TKwMRUComboBox() override;

    bool SelectFirstItemOnLoad() const { return FSelectFirstItemOnLoad; }
    void SetSelectFirstItemOnLoad(bool Value) { FSelectFirstItemOnLoad = Value; }
    const AnsiString& RemoveItemCaption() const { return FRemoveItemCaption; }
    void SetRemoveItemCaption(const AnsiString& Value);
    bool RemoveItemCaptionStored() const { return FRemoveItemCaption != "&Remove item from history list"; }
    TKwRegIniFile* MruRegIniFile() const { return FMruRegIniFile; }
    virtual void SetMruRegIniFile(TKwRegIniFile* Value);
    const AnsiString& MruPath() const { return FMruPath; }
    void SetMruPath(const AnsiString& Value) { FMruPath = Value; }
    const AnsiString& MruSection() const { return FMruSection; }
    void SetMruSection(const AnsiString& Value) { FMruSection = Value; }
    const AnsiString& MruID() const { return FMruID; }
    void SetMruID(const AnsiString& Value) { FMruID = Value; }
    int MaxHistory() const { return FMaxHistory; }
    void SetMaxHistory(int Value) { FMaxHistory = Value; }
    TPopupMenu* EmbeddedMenu() const { return FMenu; }
    bool PopupMenuStored() const;
    // Whether a store is named (a path or a store, a section and an id).
    bool HistoryUsable() const;

    virtual void LoadMRUData(bool Reorder);
    virtual void SaveMRUData();
    virtual void UpdateMRUList();
    // The menu's last entry: the current text leaves the history.
    void RemoveCurrentItem();

    TNotifyEvent OnEscapeKeyPressed;
    TNotifyEvent OnEnterKeyPressed;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    virtual void CreatePopupMenuItems();
    virtual void InitializePopupMenuItems();
    virtual void AddMenuItemsToPopupMenu();
    virtual void SetupMenuItem(TMenuItem* Item, const AnsiString& Caption, TNotifyEvent Handler);
    virtual void EnterKeyPressed() { OnEnterKeyPressed(this); }
    virtual void EscapeKeyPressed() { OnEscapeKeyPressed(this); }
    void KeyPress(char& Key) override;
    void CloseUp() override;
    void DoExit() override;
    void CreateWnd() override;

private:
    template <class F>
    void WithStore(F&& Action);
    void MenuPopup(TObject* Sender);
    void MenuUndo(TObject*);
    void MenuCut(TObject*);
    void MenuCopy(TObject*);
    void MenuPaste(TObject*);
    void MenuDelete(TObject*);
    void MenuSelectAll(TObject*);
    void MenuRemove(TObject*) { RemoveCurrentItem(); }
    bool FSelectFirstItemOnLoad = false;
    AnsiString FRemoveItemCaption = "&Remove item from history list";
    TKwRegIniFile* FMruRegIniFile = nullptr;
    AnsiString FMruPath;
    AnsiString FMruSection;
    AnsiString FMruID;
    int FMaxHistory = 25;
    bool FLoaded = false;
    TPopupMenu* FMenu = nullptr;
    TMenuItem* FMenuItems[10] = {};
    int FMenuTag = 0;
};

// ---------------------------------------------------------------------------
// The image combo box: owner-drawn entries with an image, an overlay and an
// indent level each. Every entry that goes with its item fires OnDeleteItem;
// the combo frees the item after it when the entry goes through Delete or with
// the combo itself, and leaves it to the handler otherwise (Items.Clear).

class TCustomImageList;
class TKwCustomImageComboBox;

class TKwImageComboBoxItem : public TObject {
    KW_CLASS(TKwImageComboBoxItem, TObject)
public:
    TKwImageComboBoxItem() = default;
    explicit TKwImageComboBoxItem(TKwCustomImageComboBox* Owner) : FOwner(Owner) {}
    const AnsiString& Caption() const { return FCaption; }
    void SetCaption(const AnsiString& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int IndentLevel() const { return FIndentLevel; }
    void SetIndentLevel(int Value);
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int Value);
    int Index() const { return FIndex; }
    void* Data = nullptr;

private:
    friend class TKwCustomImageComboBox;
    void Repaint();
    TKwCustomImageComboBox* FOwner = nullptr;
    AnsiString FCaption;
    int FImageIndex = -1;
    int FIndentLevel = 0;
    int FOverlayIndex = -1;
    int FIndex = -1;
};

using TKwDeleteImageComboBoxItemEvent = TClosure<TObject* /*Sender*/, TKwImageComboBoxItem* /*Item*/>;
using TKwImageComboBoxGetItemDataEvent = TClosure<TObject* /*Sender*/, TKwImageComboBoxItem* /*Item*/>;

class TKwCustomImageComboBox : public TKwCustomComboBox {
    KW_CLASS(TKwCustomImageComboBox, TKwCustomComboBox)
public:
    explicit TKwCustomImageComboBox(TComponent* AOwner);
    ~TKwCustomImageComboBox() override;

    virtual TKwImageComboBoxItem* AddItem(const AnsiString& Caption, int ImageIndex, int IndentLevel);
    TKwImageComboBoxItem* GetImageComboBoxItem(int Index) const;
    void Delete(int Index);
    int IndexOf(const AnsiString& S) override;
    int IndexOfItem(TKwImageComboBoxItem* Item) const;
    int IndexOfData(void* P) const;
    void ItemsBeginUpdate() { Items()->BeginUpdate(); }
    void ItemsEndUpdate() { Items()->EndUpdate(); }
    TCustomImageList* Images() const { return FImages; }
    virtual void SetImages(TCustomImageList* Value);
    int ItemIndent() const { return FItemIndent; }
    virtual void SetItemIndent(int Value);
    bool AutoSizeHeight() const { return FAutoSizeHeight; }
    void SetAutoSizeHeight(bool Value) { FAutoSizeHeight = Value; }

    TKwDeleteImageComboBoxItemEvent OnDeleteImageItem;
    TKwImageComboBoxGetItemDataEvent OnGetItemData;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual void GetItemData(TKwImageComboBoxItem* Item) { OnGetItemData(this, Item); }
    virtual void AutoSize(HFONT Font);
    virtual void DeleteImageItem(TKwImageComboBoxItem* Item);
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void CreateWnd() override;

private:
    // Fires OnDeleteItem for items whose entries went; frees them when the
    // combo owns their end (Delete, its own destruction).
    void ItemsGone(const std::vector<TKwImageComboBoxItem*>& Items);
    TCustomImageList* FImages = nullptr;
    bool FDeleting = false;   // a deletion through Delete is under way
    int FItemIndent = 12;
    bool FAutoSizeHeight = true;
    bool FSettingFont = false;
};

class TKwImageComboBox : public TKwCustomImageComboBox {
    KW_CLASS(TKwImageComboBox, TKwCustomImageComboBox)
public:
    explicit TKwImageComboBox(TComponent* AOwner) : TKwCustomImageComboBox(AOwner) {}
};

// ---------------------------------------------------------------------------
// The colour combo box: Default, the sixteen standard colours, the system
// colours and Custom (the colour dialog), each drawn as a box with its name.

class TKwColorComboBox;

// The entries' names, renameable (translatable) from a form.
class TKwColorNames : public TPersistent {
    KW_CLASS(TKwColorNames, TPersistent)
public:
    TKwColorNames() : TKwColorNames(nullptr) {}
    explicit TKwColorNames(TKwColorComboBox* Combo);
    const AnsiString& DefaultName() const { return FDefault; }
    void SetDefaultName(const AnsiString& Value);
    const AnsiString& CustomName() const { return FCustom; }
    void SetCustomName(const AnsiString& Value);
    const AnsiString& StdName(int Index) const { return FStd[Index]; }
    void SetStdName(int Index, const AnsiString& Value);
    const AnsiString& SysName(int Index) const { return FSys[Index]; }
    void SetSysName(int Index, const AnsiString& Value);
    bool ShowDefaultColor = true;
    bool ShowCustomColor = true;
    bool ShowSysColors = true;
    void Assign(TPersistent* Source) override;

private:
    void Rename(int Item, const AnsiString& Value);
    TKwColorComboBox* FCombo;
    AnsiString FDefault, FCustom;
    AnsiString FStd[16];
    AnsiString FSys[25];
};

class TKwColorComboBox : public TKwCustomComboBox {
    KW_CLASS(TKwColorComboBox, TKwCustomComboBox)
public:
    explicit TKwColorComboBox(TComponent* AOwner);
    ~TKwColorComboBox() override;

    TKwColorNames* ColorNames() const { return FColorNames.get(); }
    virtual void SetColorNames(TKwColorNames* Value) { FColorNames->Assign(Value); }
    bool ColorNamesStored() const { return FNamesChanged; }
    void NamesChanged() { FNamesChanged = true; }
    bool ShowColorNames() const { return FShowColorNames; }
    virtual void SetShowColorNames(bool Value);
    bool ShowSysColors() const { return FShowSysColors; }
    virtual void SetShowSysColors(bool Value);
    bool ShowDefaultColor() const { return FShowDefaultColor; }
    virtual void SetShowDefaultColor(bool Value);
    bool ShowCustomColor() const { return FShowCustomColor; }
    virtual void SetShowCustomColor(bool Value);
    TColor DefaultColor() const { return FDefaultColor; }
    virtual void SetDefaultColor(TColor Value);
    TColor CustomColor() const { return FCustomColor; }
    virtual void SetCustomColor(TColor Value);
    TStrings* CustomColors() const { return FCustomColors.get(); }
    virtual void SetCustomColors(TStrings* Value);
    TKwRegIniFile* RegIniFile() const { return FRegIniFile; }
    virtual void SetRegIniFile(TKwRegIniFile* Value);
    TColorDialogOptions ColorDlgOptions = TColorDialogOptions{cdFullOpen};

    virtual TColor GetColorFromItem(int Index) const;
    virtual TColor GetSelectedColor() const;
    virtual void SetSelectedColor(TColor Value);
    // Values become six upper-case hex digits; a value that is no hex
    // number raises the conversion error.
    virtual void FixupCustomColors();
    // The entries' names as the tables give them, written into the list.
    virtual void InitColorNames();
    void LoadCustomColors(const AnsiString& Section);
    void SaveCustomColors(const AnsiString& Section);
    void SetFrameVisible(bool Value) override;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

protected:
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void CloseUp() override;
    void CreateWnd() override;
    void DestroyWnd() override;

private:
    std::unique_ptr<TKwColorNames> FColorNames;
    std::unique_ptr<TKwColorNames> FSavedNames;
    bool FNamesChanged = false;
    int FSavedItemIndex = 0;
    bool FSavedCustom = false;     // the custom entry was selected
    bool FListHasCustom = false;   // the list was built with the custom entry
    bool FShowColorNames = true;
    bool FShowSysColors = true;
    bool FShowDefaultColor = true;
    bool FShowCustomColor = true;
    TColor FDefaultColor = clBlack;
    TColor FCustomColor = clBlack;
    std::unique_ptr<TStringList> FCustomColors;
    TKwRegIniFile* FRegIniFile = nullptr;
    bool FCancelled = false;
    // A colour selected while there is no list (no window: a form being
    // read), selected when the list is built.
    bool FSelectWhenBuilt = false;
    TColor FColorToSelect = clBlack;
    void SelectColor(TColor Value);
    // Whether an entry of the list the window would be built with has Value.
    bool Listed(TColor Value) const;
};

// ---------------------------------------------------------------------------
// The font combo box: the font families of the screen or the printer, each
// marked with a glyph for its kind, drawn by name, in its own face or both,
// with the recently chosen ones at the top and a large sample of the focused
// one in a floating panel beside the open list. The font list box shares the
// rules, the drawing and the panel (TKwFontPicker).

enum TKwShowStyle : std::uint8_t { ssFontName, ssFontSample, ssFontNameAndSample, ssFontPreview };
KW_ENUM_INFO(TKwShowStyle, ssFontName, ssFontSample, ssFontNameAndSample, ssFontPreview)
enum TKwFontType : std::uint8_t { ftAll, ftTrueType, ftFixedPitch, ftPrinter };
KW_ENUM_INFO(TKwFontType, ftAll, ftTrueType, ftFixedPitch, ftPrinter)
enum TKwFontDevice : std::uint8_t { fdScreen, fdPrinter };
KW_ENUM_INFO(TKwFontDevice, fdScreen, fdPrinter)

// The floating sample: a popup panel that tells its control to hide it when
// another control takes the mouse or it loses the focus.
class TKwPreviewFontPanel : public TCustomPanel {
    KW_CLASS(TKwPreviewFontPanel, TCustomPanel)
public:
    explicit TKwPreviewFontPanel(TComponent* AOwner);
    TWinControl* Control() const { return FControl; }
    void SetControl(TWinControl* Value) { FControl = Value; }
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;

private:
    TWinControl* FControl = nullptr;
};

constexpr const char* DefaultPreviewText = "AaBbYyZz";

// What the font combo box and the font list box share: the listing rules,
// the look of an entry, the preview panel and the recently used section at
// the top of the items.
class TKwFontPicker {
public:
    TKwFontPicker(TWinControl* Control, bool MaintainMRUFonts);
    ~TKwFontPicker();
    TKwFontPicker(const TKwFontPicker&) = delete;
    TKwFontPicker& operator=(const TKwFontPicker&) = delete;

    AnsiString SavedFontName;
    TKwShowStyle ShowStyle = ssFontName;
    bool ShowSymbolFonts = true;
    int FontSize = 8;
    TFontStyles FontStyle;
    TKwFontType FontType = ftAll;
    TKwFontDevice FontDevice = fdScreen;
    bool MaintainMRUFonts;
    int LastRecent = -1;   // the last entry of the recent section (-1: none)
    bool PreviewShown = false;
    int PreviewFontSize = 36;
    int PreviewHeight = 65;
    int PreviewWidth = 260;
    AnsiString PreviewText;
    TCustomEdit* PreviewEdit = nullptr;

    // The width left of each entry's rectangle that holds its glyph.
    static constexpr int GlyphColumn = 24;

    TKwPreviewFontPanel* Panel() const { return FPanel; }
    TFont* SelectedFont() const { return FSelectedFont.get(); }
    TBitmap* Glyph(int Index) const { return FGlyphs[Index].get(); }

    // Fills the items with the families the settings list (the recent
    // section starts again empty).
    void LoadFonts(TStrings* Items);
    void LoadBitmaps();
    // The font for the family with FontSize and FontStyle.
    TFont* FontFor(const AnsiString& Family);
    // Draws entry Index inside Rect (the glyph goes 20 pixels left of it).
    // InEdit: the combo's edit part; ClipNames: names clipped to Rect.
    void DrawEntry(TCanvas* Canvas, TStrings* Items, int Index, const TRect& Rect, TOwnerDrawState State,
                   bool ClipNames);
    void UpdatePreviewText();
    // Shows the panel beside the control: right of Left + Width on the
    // screen, or left of Left when the work area has no room there.
    void ShowPreviewPanel(int Left, int Top, int Width, int CheckWidth);
    void HidePreviewPanel();
    // The selected entry (other than the first) moves, or a copy of it goes,
    // to the top of the recent section; true when the top is to be selected.
    bool PromoteRecent(TStrings* Items, int Selected);

private:
    TWinControl* FControl;
    TKwPreviewFontPanel* FPanel = nullptr;
    std::unique_ptr<TFont> FSelectedFont;
    std::unique_ptr<TBitmap> FGlyphs[5];
};

// The font picking that the font combo box and the font list box run the
// same way over their list: the published font settings, the font name that
// waits for the window, the list rebuilt when the fonts to list change, and
// the preview edit link.
template <class Base>
class TKwFontPicking : public Base {
public:
    TKwFontPicking(TComponent* AOwner, bool MaintainMRUFonts) : Base(AOwner), FFonts(this, MaintainMRUFonts) {}

    TKwShowStyle ShowStyle() const { return FFonts.ShowStyle; }
    virtual void SetShowStyle(TKwShowStyle Value) {
        FFonts.ShowStyle = Value;
        this->Invalidate();
    }
    bool ShowSymbolFonts() const { return FFonts.ShowSymbolFonts; }
    virtual void SetShowSymbolFonts(bool Value) { ChangeListing(FFonts.ShowSymbolFonts, Value); }
    int FontSize() const { return FFonts.FontSize; }
    void SetFontSize(int Value) { FFonts.FontSize = Value; }
    TFontStyles FontStyle() const { return FFonts.FontStyle; }
    void SetFontStyle(TFontStyles Value) { FFonts.FontStyle = Value; }
    TKwFontType FontType() const { return FFonts.FontType; }
    virtual void SetFontType(TKwFontType Value) { ChangeListing(FFonts.FontType, Value); }
    TKwFontDevice FontDevice() const { return FFonts.FontDevice; }
    virtual void SetFontDevice(TKwFontDevice Value) { ChangeListing(FFonts.FontDevice, Value); }
    bool MaintainMRUFonts() const { return FFonts.MaintainMRUFonts; }
    void SetMaintainMRUFonts(bool Value) { FFonts.MaintainMRUFonts = Value; }
    int PreviewFontSize() const { return FFonts.PreviewFontSize; }
    void SetPreviewFontSize(int Value) { FFonts.PreviewFontSize = Value; }
    int PreviewHeight() const { return FFonts.PreviewHeight; }
    void SetPreviewHeight(int Value) { FFonts.PreviewHeight = Value; }
    int PreviewWidth() const { return FFonts.PreviewWidth; }
    void SetPreviewWidth(int Value) { FFonts.PreviewWidth = Value; }
    const AnsiString& PreviewText() const { return FFonts.PreviewText; }
    void SetPreviewText(const AnsiString& Value) { FFonts.PreviewText = Value; }
    TCustomEdit* PreviewEdit() const { return FFonts.PreviewEdit; }
    virtual void SetPreviewEdit(TCustomEdit* Value) {
        FFonts.PreviewEdit = Value;
        if (Value) Value->FreeNotification(this);
    }
    int LastRecentIndex() const { return FFonts.LastRecent; }
    TKwPreviewFontPanel* PreviewPanel() const { return FFonts.Panel(); }
    bool PreviewShown() const { return FFonts.PreviewShown; }

    virtual AnsiString GetFontName() {
        if (!this->HandleAllocated()) return FFonts.SavedFontName;
        const int i = this->ItemIndex();
        return i >= 0 && i < this->Items()->Count() ? this->Items()->Strings(i) : AnsiString();
    }
    virtual void SetFontName(const AnsiString& Value) {
        if (!this->HandleAllocated() && !this->IsDesigning()) {
            FFonts.SavedFontName = Value;   // chosen when the list is built
            return;
        }
        this->SetItemIndex(this->Items()->IndexOf(Value));
    }
    virtual TFont* GetSelectedFont() {
        const int i = this->ItemIndex();
        if (i < 0 || i >= this->Items()->Count()) return nullptr;
        return FFonts.FontFor(this->Items()->Strings(i));
    }
    virtual void SetSelectedFont(TFont* Value) {
        if (Value) SetFontName(Value->Name());
    }

    void Notification(TComponent* AComponent, TOperation Operation) override {
        Base::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == FFonts.PreviewEdit) FFonts.PreviewEdit = nullptr;
    }
    void Dispatch(TMessage& Message) override {
        switch (Message.Msg) {
        case CM_FONTCHANGED:
            Base::Dispatch(Message);
            if (this->HandleAllocated()) this->RecreateWnd();
            return;
        case CM_CANCELMODE:
            if (reinterpret_cast<TControl*>(Message.LParam) != this && FFonts.ShowStyle == ssFontPreview)
                HidePreviewPanel();
            break;
        case CM_HIDEPREVIEWPANEL: HidePreviewPanel(); return;
        default: break;
        }
        Base::Dispatch(Message);
    }

protected:
    virtual void LoadFonts() { FFonts.LoadFonts(this->Items()); }
    virtual void LoadBitmaps() { FFonts.LoadBitmaps(); }
    virtual void HidePreviewPanel() { FFonts.HidePreviewPanel(); }
    void CreateWnd() override {
        Base::CreateWnd();
        this->Items()->Clear();
        LoadFonts();
        if (!FFonts.SavedFontName.IsEmpty()) {
            SetFontName(FFonts.SavedFontName);
            FFonts.SavedFontName = AnsiString();
        }
    }
    void DestroyWnd() override {
        FFonts.SavedFontName = GetFontName();
        Base::DestroyWnd();
    }

    TKwFontPicker FFonts;

private:
    // A setting that changes which fonts are listed rebuilds the list.
    template <class V>
    void ChangeListing(V& Field, V Value) {
        if (Field == Value) return;
        Field = Value;
        if (this->HandleAllocated()) this->RecreateWnd();
    }
};

// Publishes the font picking settings of T, in the order its streams keep.
template <class T>
void DescribeFontPicking(TClassBuilder<T>& c, bool MaintainMRUFontsDefault) {
    c.Property("FontDevice", &T::FontDevice, &T::SetFontDevice).Default(fdScreen);
    c.Property("FontName", &T::GetFontName, &T::SetFontName);
    c.Property("FontSize", &T::FontSize, &T::SetFontSize).Default(8);
    c.Property("FontStyle", &T::FontStyle, &T::SetFontStyle).Default(TFontStyles{});
    c.Property("FontType", &T::FontType, &T::SetFontType).Default(ftAll);
    c.Property("MaintainMRUFonts", &T::MaintainMRUFonts, &T::SetMaintainMRUFonts).Default(MaintainMRUFontsDefault);
    c.Property("PreviewEdit", &T::PreviewEdit, &T::SetPreviewEdit);
    c.Property("PreviewFontSize", &T::PreviewFontSize, &T::SetPreviewFontSize).Default(36);
    c.Property("PreviewHeight", &T::PreviewHeight, &T::SetPreviewHeight).Default(65);
    c.Property("PreviewText", &T::PreviewText, &T::SetPreviewText);
    c.Property("PreviewWidth", &T::PreviewWidth, &T::SetPreviewWidth).Default(260);
    c.Property("ShowStyle", &T::ShowStyle, &T::SetShowStyle).Default(ssFontName);
    c.Property("ShowSymbolFonts", &T::ShowSymbolFonts, &T::SetShowSymbolFonts).Default(true);
}

class TKwFontComboBox : public TKwFontPicking<TKwCustomComboBox> {
    KW_CLASS(TKwFontComboBox, TKwCustomComboBox)
public:
    explicit TKwFontComboBox(TComponent* AOwner);
    ~TKwFontComboBox() override;

    void Dispatch(TMessage& Message) override;

protected:
    virtual void ShowPreviewPanel();
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void DropDown() override;
    void CloseUp() override;
};
