// StdComboBox: the class library's combo boxes, TCustomComboBox and TComboBox,
// built on the "COMBOBOX" window class. Items is a string list whose every
// operation is a CB_ message through the control's WindowProc; Objects are the
// item data. Choosing ItemIndex from code notifies nothing; the user's choices
// fire OnClick, OnChange and OnSelect (CBN_SELCHANGE) and typing fires OnChange
// (CBN_EDITCHANGE). The edit child's messages pass through EditWindowProc
// first, so a subclass can act on them or swallow them. A new window (style
// changes) gets back the items, their data, the selection, the text, the top
// index and the drop-down width.
#pragma once

#include "platform/stdwin/ComboBoxControl.h"
#include "platform/win/Controls.h"
#include "platform/stdctrls/StdEdit.h"   // TEditCharCase

#include <functional>
#include <memory>
#include <vector>

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
KW_ENUM_INFO(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable)


class TCustomComboBox : public TWinControl {
    KW_CLASS(TCustomComboBox, TWinControl)
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value);
    // The selected item, -1 for none. Setting it fires no event.
    int ItemIndex() const;
    void SetItemIndex(int Value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    // Typing a character opens the list.
    bool AutoDropDown() const { return FAutoDropDown; }
    void SetAutoDropDown(bool Value) { FAutoDropDown = Value; }
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    bool DroppedDown() const;
    void SetDroppedDown(bool Value);
    // The owner-draw item height; standard styles report the window's (font) height.
    int ItemHeight() const;
    void SetItemHeight(int Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    // The edit's selection: 0-based start and length; SelText replaces it.
    int SelStart();
    void SetSelStart(int Value);
    int SelLength();
    void SetSelLength(int Value);
    AnsiString SelText();
    void SetSelText(const AnsiString& Value);
    void SelectAll();
    void Clear();
    TCanvas* Canvas() const { return FCanvas.get(); }

    // The edit child (csDropDown, csSimple) and the list window.
    HWND EditHandle() const { return FEditHandle; }
    HWND ListHandle() const { return FListHandle; }
    // The edit child's messages come here first (replaceable, like WindowProc);
    // the default is EditWndProc.
    std::function<void(TMessage&)> EditWindowProc;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    void Dispatch(TMessage& Message) override;

protected:
    friend class TComboBoxStrings;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void CreateHandle() override;
    void DestroyWnd() override;
    // The edit child's own handling: the key events of the control, then the
    // window's procedure.
    virtual void EditWndProc(TMessage& Message);
    // Passes an edit message on to the edit's procedure.
    void DefaultEditHandler(TMessage& Message);
    void KeyPress(char& Key) override;
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);

private:
    static LRESULT EditEntry(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool WindowReady();
    LRESULT Send(UINT Msg, WPARAM WParam, LPARAM LParam) { return Perform(Msg, WParam, LParam); }
    void CNCommand(TWMCommand& Message);
    void CNDrawItem(TMessage& Message);
    void CNMeasureItem(TMessage& Message);
    void SetFontOfWindow();

    struct TSavedItem {
        AnsiString Text;
        TObject* Object = nullptr;
    };
    std::unique_ptr<TStrings> FItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    // Items and state kept while there is no window.
    std::vector<TSavedItem> FSaved;
    int FSavedIndex = -1;
    int FSavedTopIndex = 0;
    int FSavedDroppedWidth = 0;
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownCount = 8;
    bool FAutoDropDown = false;
    int FItemHeight = 16;
    bool FSorted = false;
    int FMaxLength = 0;
    TEditCharCase FCharCase = ecNormal;
    HWND FEditHandle = nullptr;
    HWND FListHandle = nullptr;
    WNDPROC FDefEditProc = nullptr;
    bool FRestoreFocus = false;   // the edit had the focus when the window went
};

class TComboBox : public TCustomComboBox {
    KW_CLASS(TComboBox, TCustomComboBox)
public:
    explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};
