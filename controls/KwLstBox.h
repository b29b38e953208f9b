// KwLstBox: the library's list box. TKwCustomListBox adds to the platform
// list box the custom frame with hot tracking, colours that follow focus and
// enabled state, the frame controller link, incremental search by typing, an
// automatic horizontal extent and "group" rows (items marked by a text
// prefix, drawn in their own colour, font or gradient). TKwListBox publishes it.
// Also here: the tabbed list box (cells at tab stops), the edit list box
// (items edited in place), the rank list box (items re-ordered) and the
// font list box.
#pragma once

#include "controls/KwCmboBx.h"
#include "controls/KwFraming.h"
#include "controls/KwIntList.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/HintWindow.h"

#include <memory>

class TKwCustomListBox : public TKwFramed<TCustomListBox> {
    KW_CLASS(TKwCustomListBox, TCustomListBox)
public:
    explicit TKwCustomListBox(TComponent* AOwner);
    ~TKwCustomListBox() override;

    // Kept for the forms that carry them; nothing here acts on them (no
    // input method, no second character set, no 3D look from the parent).
    TImeMode ImeMode = imDontCare;
    AnsiString ImeName;
    bool ParentCtl3D = true;

    // --- items ---
    int Add(const AnsiString& S);
    void AddObject(const AnsiString& S, TObject* Obj) { GetItems()->AddObject(S, Obj); }
    void Insert(int Index, const AnsiString& S) { GetItems()->Insert(Index, S); }
    void InsertObject(int Index, const AnsiString& S, TObject* Obj) { GetItems()->InsertObject(Index, S, Obj); }
    // Deletes an item; a selection moves to the item now at its place (or
    // the new last one) and is announced with a click.
    void Delete(int Index);
    int IndexOf(const AnsiString& S);
    AnsiString SelectedItem();
    bool FindItem(const AnsiString& S);
    virtual int FindClosest(const AnsiString& S);
    void SelectAll() override;
    void UnselectAll();
    void DeleteSelectedItems();
    void ClearSearchString() { FSearchText = AnsiString(); }
    const AnsiString& SearchText() const { return FSearchText; }
    virtual TStrings* GetItems() { return Items(); }

    // --- groups ---
    virtual bool GetItemIsGroup(int Index);
    int AddGroup(const AnsiString& S);
    void ItemToGroup(int Index);
    void GroupToItem(int Index);
    int ItemIndexOfGroup(int Group);
    int ItemsInGroup(int Group);
    int InsertItemIntoGroup(int Group, int Position, const AnsiString& S);
    int AddItemToGroup(int Group, const AnsiString& S) { return InsertItemIntoGroup(Group, ItemsInGroup(Group), S); }
    AnsiString ItemCaption(int Index);
    virtual int ItemGroupIndex(int Index);
    virtual bool ItemInsideGroup(int Index) { return ItemGroupIndex(Index) != -1; }
    virtual int GroupIndexOfItem(int Index);

    // --- properties ---
    bool IncrementalSearch() const { return FIncrementalSearch; }
    void SetIncrementalSearch(bool Value) { FIncrementalSearch = Value; }
    bool BeepOnInvalidKey() const { return FBeepOnInvalidKey; }
    void SetBeepOnInvalidKey(bool Value) { FBeepOnInvalidKey = Value; }
    int HorzExtent() const { return FHorzExtent; }
    virtual void SetHorzExtent(int Value);
    bool HorzScrollBar() const { return FHorzScrollBar; }
    virtual void SetHorzScrollBar(bool Value);
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
    int OwnerDrawIndent() const { return FOwnerDrawIndent; }
    virtual void SetOwnerDrawIndent(int Value);
    bool ShowItemHints() const { return FShowItemHints; }
    void SetShowItemHints(bool Value) { FShowItemHints = Value; }
    // The window showing the whole text of a clipped item (none until needed).
    THintWindow* ItemHintWindow() const { return FHintWindow; }
    bool UseGradients() const { return FUseGradients; }
    virtual void SetUseGradients(bool Value);
    TColor GroupColor() const { return FGroupColor; }
    virtual void SetGroupColor(TColor Value);
    TFont* GroupFont() const { return FGroupFont.get(); }
    virtual void SetGroupFont(TFont* Value) { FGroupFont->Assign(Value); }
    const AnsiString& GroupPrefix() const { return FGroupPrefix; }
    virtual void SetGroupPrefix(const AnsiString& Value);
    bool ShowGroups() const { return FShowGroups; }
    virtual void SetShowGroups(bool Value);
    // Disabled, the list shows its disabled colour; the stream keeps the
    // colour it returns to when enabled (its colour at rest), or a disabled
    // list would lose it.
    bool ColorStored() const { return !FFraming.Governs(fcpColor); }
    bool GroupFontStored() const { return FGroupFontChanged; }
    bool GroupPrefixStored() const { return FGroupPrefix != "//"; }

    // The whole window's frame.
    void RepaintFrame() override;
    virtual void AdjustHorzExtent();

    TNotifyEvent OnMatch;
    TNotifyEvent OnDeleteItems;

    void Loaded() override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual int OwnerDrawItemIndent() { return FOwnerDrawIndent; }
    virtual void UpdateItemHeight();
    virtual void GroupFontChanged() {}
    virtual void DrawListItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void DrawGroup(int Index, TRect Rect, TOwnerDrawState State);
    virtual void DefaultDrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void Match() { OnMatch(this); }
    virtual void DoDeleteItems() { OnDeleteItems(this); }
    void InvalidKeyPressed();
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Resize() override;

private:
    void WMChar(TMessage& Message);
    void SearchStep(const AnsiString& Text, TMessage& Message);
    void SearchTimerExpired(TObject* Sender);
    void GroupFontChange(TObject* Sender);
    void DrawItemMessage(TMessage& Message);
    bool ItemsUpdating();
    void PassKeyPress(TMessage& Message);
    void DoHint(int X, int Y);
    void HideHint();

    bool FIncrementalSearch = true;
    bool FBeepOnInvalidKey = true;
    int FHorzExtent = 0;
    bool FHorzScrollBar = false;
    AnsiString FSearchText;
    std::unique_ptr<TTimer> FSearchTimer;
    int FKeyProcessing = 0;
    bool FTabOnEnter = false;
    int FOwnerDrawIndent = 0;
    bool FShowItemHints = true;
    THintWindow* FHintWindow = nullptr;
    bool FUseGradients = true;
    TColor FGroupColor = clInactiveCaptionText;
    std::unique_ptr<TFont> FGroupFont;
    bool FGroupFontChanged = false;
    AnsiString FGroupPrefix = "//";
    bool FShowGroups = false;
};

class TKwListBox : public TKwCustomListBox {
    KW_CLASS(TKwListBox, TKwCustomListBox)
public:
    explicit TKwListBox(TComponent* AOwner) : TKwCustomListBox(AOwner) {}
};

// ---------------------------------------------------------------------------
// The tabbed list box: items are rows of tab-separated cells drawn at tab
// stops, set by the program, computed from the widest cell of each column or
// taken from a header's sections.


class TKwCustomTabbedListBox;

// Tab stops in tab units; a negative stop is right-aligned. Every change
// reaches the linked list box's window.
class TKwTabStopList : public TKwIntegerList {
    KW_CLASS(TKwTabStopList, TKwIntegerList)
public:
    TKwTabStopList() : TKwTabStopList(nullptr) {}
    explicit TKwTabStopList(TKwCustomTabbedListBox* ListBox);
    void SetItem(int Index, int Value) override;
    int Add(int Value) override;
    void Delete(int Index) override;
    void Insert(int Index, int Value) override;

private:
    void Changed();
    TKwCustomTabbedListBox* FListBox;
};

enum TKwTabStopsMode : std::uint8_t { tsmManual, tsmAutomatic };
KW_ENUM_INFO(TKwTabStopsMode, tsmManual, tsmAutomatic)

class EHeaderError : public Exception {
public:
    using Exception::Exception;
};

class TKwCustomTabbedListBox : public TKwCustomListBox {
    KW_CLASS(TKwCustomTabbedListBox, TKwCustomListBox)
public:
    explicit TKwCustomTabbedListBox(TComponent* AOwner);
    ~TKwCustomTabbedListBox() override;

    TKwTabStopList* TabStops() const { return FTabStops.get(); }
    virtual void SetTabStops(TKwIntegerList* Value);
    bool TabStopsStored() const { return FTabStops->Count() > 0; }
    TKwTabStopsMode TabStopsMode() const { return FTabStopsMode; }
    virtual void SetTabStopsMode(TKwTabStopsMode Value);
    int TabUnit() const { return FTabUnit; }

    // Dialog units (four per tab unit), at most 1000 stops.
    virtual void GetTabArray(int& Count, std::vector<int>& Positions);
    void UpdateTabStops();
    virtual AnsiString GetCellText(int Col, int Row);
    virtual void SetCellText(int Col, int Row, const AnsiString& Value);
    virtual void AdjustTabStops();
    virtual void UpdateFromHeader(TControl* Header);
    void AdjustHorzExtent() override;

    void Loaded() override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual int InitialTabStopOffset() { return 0; }
    void GroupFontChanged() override;
    void DrawGroup(int Index, TRect Rect, TOwnerDrawState State) override;
    void DefaultDrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    // Draws the text at the tab stops, clipped to Rect.
    void DrawTabbedText(const AnsiString& Text, const TRect& Rect);

private:
    std::unique_ptr<TKwTabStopList> FTabStops;
    TKwTabStopsMode FTabStopsMode = tsmManual;
    int FTabUnit = 6;
};

class TKwTabbedListBox : public TKwCustomTabbedListBox {
    KW_CLASS(TKwTabbedListBox, TKwCustomTabbedListBox)
public:
    explicit TKwTabbedListBox(TComponent* AOwner) : TKwCustomTabbedListBox(AOwner) {}
};

// ---------------------------------------------------------------------------
// The edit list box (items edited in place by a borderless edit laid over
// them) and the rank list box (items re-ordered by dragging or Shift+keys).

class TKwEditListBox;

class TKwPopupEdit : public TCustomEdit {
    KW_CLASS(TKwPopupEdit, TCustomEdit)
public:
    explicit TKwPopupEdit(TComponent* AOwner);
    void SetListBox(TKwEditListBox* Value) { FListBox = Value; }
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyPress(char& Key) override;

private:
    TKwEditListBox* FListBox = nullptr;
};

using TKwSizeEditRectEvent = TClosure<TObject* /*Sender*/, int /*Index*/, TRect& /*EditRect*/>;
using TKwShowingEditorEvent = TClosure<TObject* /*Sender*/, int /*Index*/, bool& /*AllowShow*/>;
using TKwItemChangedEvent = TClosure<TObject* /*Sender*/, int /*Index*/>;

class TKwEditListBox : public TKwListBox {
    KW_CLASS(TKwEditListBox, TKwListBox)
public:
    explicit TKwEditListBox(TComponent* AOwner);
    ~TKwEditListBox() override;

    bool PopupVisible() const { return FPopupVisible; }
    bool AllowEdit() const { return FAllowEdit; }
    void SetAllowEdit(bool Value) { FAllowEdit = Value; }
    bool AllowDeleteByKbd() const { return FAllowDeleteByKbd; }
    void SetAllowDeleteByKbd(bool Value) { FAllowDeleteByKbd = Value; }
    TKwPopupEdit* PopupEdit() const { return FEdit; }
    int CurrentIndex() const { return FCurrentIndex; }

    virtual void ShowEditor();
    // Writes the text back (Save) to the edited item: the same item even when
    // the program changed the list meanwhile, or nothing when it is gone.
    virtual void HideEditor(bool Save);

    TKwSizeEditRectEvent OnSizeEditRect;
    TKwShowingEditorEvent OnShowingEditor;
    TNotifyEvent OnHidingEditor;
    TKwItemChangedEvent OnItemChanged;

    void Dispatch(TMessage& Message) override;

protected:
    virtual void TimerExpired(TObject* Sender);
    virtual void SizeEditRect(int Index, TRect& EditRect) { OnSizeEditRect(this, Index, EditRect); }
    virtual bool DoShowingEditor(int Index);
    virtual void DoHidingEditor() { OnHidingEditor(this); }
    virtual void ItemChanged(int Index) { OnItemChanged(this, Index); }
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    int LocateEditedItem();
    TKwPopupEdit* FEdit;
    bool FPopupVisible = false;
    bool FHiding = false;
    bool FAllowEdit = true;
    bool FAllowDeleteByKbd = false;
    int FCurrentIndex = -1;
    int FEditorIndex = -1;
    AnsiString FEditedText;
    TObject* FEditedObject = nullptr;
    bool FJustGotFocus = false;
    bool FShowOnNextClick = false;
    bool FDoubleClicked = false;
    std::unique_ptr<TTimer> FEditTimer;
};

enum TKwModifierKey : std::uint8_t { mkShift, mkNone };
KW_ENUM_INFO(TKwModifierKey, mkShift, mkNone)
using TKwMoveItemEvent = TClosure<TObject* /*Sender*/, int /*OldIndex*/, int /*NewIndex*/>;

class TKwRankListBox : public TKwListBox {
    KW_CLASS(TKwRankListBox, TKwListBox)
public:
    explicit TKwRankListBox(TComponent* AOwner);

    TKwModifierKey ModifierKey() const { return FModifierKey; }
    void SetModifierKey(TKwModifierKey Value) { FModifierKey = Value; }
    bool MoveOnDrag() const { return FMoveOnDrag; }
    void SetMoveOnDrag(bool Value);
    bool Moving() const { return FMoving; }
    virtual void MoveItem(int OldIndex, int NewIndex);

    TKwMoveItemEvent OnMoveItem;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    int TargetAt(int X, int Y, bool Above);
    TKwModifierKey FModifierKey = mkShift;
    bool FMoveOnDrag = true;
    int FOldIndex = -1;
    bool FMoving = false;
    TCursor FSavedCursor = crDefault;
};

// ---------------------------------------------------------------------------
// The font list box: the font combo box's families, glyphs, drawing styles,
// preview panel (shown while the mouse button is held on the list) and
// recent section, as a list box; the program fills the recent section.

class TKwFontListBox : public TKwFontPicking<TKwCustomListBox> {
    KW_CLASS(TKwFontListBox, TKwCustomListBox)
public:
    explicit TKwFontListBox(TComponent* AOwner);
    ~TKwFontListBox() override;

    // With MaintainMRUFonts: the selected font goes to the top (moved when
    // it is already a recent one, else copied) and the top is selected.
    void AddFontToMRUList();

    void Dispatch(TMessage& Message) override;

protected:
    virtual void ShowPreviewPanel();
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
};
