// StdListBox: the class library's list box, TCustomListBox and TListBox, built
// on the "LISTBOX" window class. Items is a string list whose every operation
// is a LB_ message through the control's WindowProc, so a subclass can act
// before or after the window handles it; Objects are the item data. Choosing
// ItemIndex from code notifies nothing; OnClick answers the user's choices
// (LBN_SELCHANGE). A new window (style changes) gets back the items, their
// data, the selection and the top index.
#pragma once

#include "platform/win/Controls.h"
#include "platform/stdwin/ListBoxControl.h"

#include <memory>
#include <vector>

// The virtual styles hold no texts: only a count (SetCount), the texts come from
// OnData, the objects from OnDataObject and the index of a text from OnDataFind.
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
KW_ENUM_INFO(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw)

using TLBGetDataEvent = TClosure<TWinControl*, int, AnsiString&>;
using TLBGetDataObjectEvent = TClosure<TWinControl*, int, TObject*&>;
// The handler sets the index of the item with the text (it starts as -1: none).
using TLBFindDataEvent = TClosure<TWinControl*, const AnsiString&, int&>;

class TCustomListBox : public TWinControl {
    KW_CLASS(TCustomListBox, TWinControl)
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value);
    int Count() const;
    // The number of items of a virtual list; other lists count their Items.
    void SetCount(int Value);
    // The selected item (single selection) or the caret item (MultiSelect); -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int Value);
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelCount() const;
    int TopIndex() const;
    void SetTopIndex(int Value);
    // The item at a client point; off the items -1, or with Existing false the
    // item count for a point inside the client below the last item.
    int ItemAtPos(const TPoint& Pos, bool Existing) const;
    TRect ItemRect(int Index) const;
    void Clear();
    // With MultiSelect: every item selected; otherwise nothing happens.
    virtual void SelectAll();

    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    // The owner-draw height; a standard list reports its font's height.
    int ItemHeight() const;
    void SetItemHeight(int Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value);
    // Tab stops every TabWidth dialog units (0: the window's default).
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // The window's own type-ahead on typed characters.
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    TCanvas* Canvas() const { return FCanvas.get(); }

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    TLBGetDataEvent OnData;
    TLBGetDataObjectEvent OnDataObject;
    TLBFindDataEvent OnDataFind;

    void Dispatch(TMessage& Message) override;

protected:
    friend class TListBoxStrings;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    // The text of an item of a virtual list (OnData).
    virtual AnsiString DoGetData(int Index);
    // The object of an item of a virtual list (OnDataObject).
    virtual TObject* DoGetDataObject(int Index);
    // The index of the item of a virtual list with a text (OnDataFind); -1 for none.
    virtual int DoFindData(const AnsiString& Data);
    bool IsVirtual() const { return FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw; }
    // The item-data path of Items.Objects; a subclass may keep its own record
    // in the window's item data (the check list box does).
    virtual LONG_PTR GetItemData(int Index);
    virtual void SetItemData(int Index, LONG_PTR Data);
    LONG_PTR InternalGetItemData(int Index) const;
    void InternalSetItemData(int Index, LONG_PTR Data);
    // Removing items: Items.Delete and Items.Clear come here.
    virtual void DeleteString(int Index);
    virtual void ResetContent();
    // The window when there is one or one can be made; otherwise the items
    // wait in the control until its window is created.
    HWND ListHandle() const;
    // Raises EListError for an index outside the items.
    void CheckIndex(int Index) const;

    void CNCommand(TWMCommand& Message);
    void CNDrawItem(TMessage& Message);
    void CNMeasureItem(TMessage& Message);

private:
    struct TSavedItem {
        AnsiString Text;
        LONG_PTR Data = 0;
        bool Selected = false;
    };
    LRESULT Send(UINT Msg, WPARAM WParam, LPARAM LParam) const;
    void ApplyWindowSettings();
    // Typed search of a virtual list: the window holds no texts to search.
    void VirtualTypeAhead(TWMKey& Message);

    std::unique_ptr<TStrings> FItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    // Items while there is no window.
    std::vector<TSavedItem> FSaved;
    int FSavedItemIndex = -1;
    int FSavedTopIndex = 0;
    int FSavedCount = 0;   // virtual lists
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    bool FSorted = false;
    TListBoxStyle FStyle = lbStandard;
    int FItemHeight = 16;
    int FColumns = 0;
    bool FIntegralHeight = false;
    int FTabWidth = 0;
    TBorderStyle FBorderStyle = bsSingle;
    bool FAutoComplete = true;
    AnsiString FTyped;   // the virtual list's typed search so far
    DWORD FTypedAt = 0;
    UINT FControlId = 0;
};

class TListBox : public TCustomListBox {
    KW_CLASS(TListBox, TCustomListBox)
public:
    explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};
