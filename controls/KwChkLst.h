// KwChkLst: the check list, a tabbed list box (KwLstBox) whose items carry a
// check box (unchecked, checked, grayed) and an enabled flag of their own.
// The flags live beside each item's data, so they follow the item through
// sorting, moves and a recreated window. Its items read and write a text
// format of one line an item: "&" enabled-flag, blank, state digit, blank,
// text ("&1 1 Cooler").
#pragma once

#include "controls/KwLstBox.h"

#include <memory>
#include <vector>

class TKwCheckList;

// One decoded line of the check list's text format.
struct TKwCheckListLine {
    AnsiString Text;
    bool Enabled = true;
    TCheckBoxState State = cbUnchecked;
};
// Decodes one line: "&E S text" gives the flag, the state and the text
// (missing fields keep their defaults); any other line is a plain item.
// A state that is not 0, 1 or 2 raises EConvertError.
TKwCheckListLine DecodeCheckListLine(const AnsiString& Line);
// The whole text, split into lines (CR LF, CR or LF), all decoded before
// anything is handed on, so a bad line leaves no half-read list behind.
std::vector<TKwCheckListLine> DecodeCheckListText(const AnsiString& Text);
AnsiString EncodeCheckListLine(const TKwCheckListLine& Line);

// The check list's items: texts, objects, states and enabled flags.
class TKwCheckListStrings : public TStrings {
    KW_CLASS(TKwCheckListStrings, TStrings)
public:
    TKwCheckListStrings() : TKwCheckListStrings(nullptr) {}
    explicit TKwCheckListStrings(TKwCheckList* CheckList) : FCheckList(CheckList) {}

    int Count() const override;
    int Add(const AnsiString& S) override;
    void Insert(int Index, const AnsiString& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    void Move(int CurIndex, int NewIndex) override;
    void AddStrings(TStrings* Strings) override;
    void Assign(TPersistent* Source) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) const override;
    void DefineProperties(TFiler* Filer) override;

protected:
    AnsiString Get(int Index) const override;
    void Put(int Index, const AnsiString& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;

private:
    TStrings* Inner() const;
    TKwCheckList* FCheckList;
};

class TKwCheckList : public TKwCustomTabbedListBox {
    KW_CLASS(TKwCheckList, TKwCustomTabbedListBox)
public:
    explicit TKwCheckList(TComponent* AOwner);
    ~TKwCheckList() override;

    TKwCheckListStrings* CheckItems() const { return FItems.get(); }
    // The list's own strings, in place of the plain list box's: a caller that
    // reads, writes or assigns them keeps every item's state and enabled flag.
    TKwCheckListStrings* Items() const { return FItems.get(); }
    TStrings* GetItems() override { return FItems.get(); }
    virtual void SetItems(TStrings* Value) { FItems->Assign(Value); }

    int AddEx(const AnsiString& S, bool Checked, bool Enabled);
    virtual bool GetItemChecked(int Index);
    virtual void SetItemChecked(int Index, bool Value);
    virtual bool GetItemEnabled(int Index);
    virtual void SetItemEnabled(int Index, bool Value);
    virtual TCheckBoxState GetItemState(int Index);
    virtual void SetItemState(int Index, TCheckBoxState Value);
    void CheckAll();
    void UncheckAll();
    int ItemsChecked();
    void SetGroupState(int Group, TCheckBoxState State);
    void CheckGroup(int Group) { SetGroupState(Group, cbChecked); }
    void UncheckGroup(int Group) { SetGroupState(Group, cbUnchecked); }
    void EnableGroup(int Group);
    void DisableGroup(int Group);
    void LoadFromStream(TStream* Stream) { FItems->LoadFromStream(Stream); }
    void SaveToStream(TStream* Stream) { FItems->SaveToStream(Stream); }
    void LoadFromFile(const AnsiString& FileName) { FItems->LoadFromFile(FileName); }
    void SaveToFile(const AnsiString& FileName) { FItems->SaveToFile(FileName); }

    bool AllowGrayed() const { return FAllowGrayed; }
    virtual void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    TBitmap* CustomGlyphs() const { return FCustomGlyphs.get(); }
    virtual void SetCustomGlyphs(TBitmap* Value) { FCustomGlyphs->Assign(Value); }
    bool UseCustomGlyphs() const { return FUseCustomGlyphs; }
    virtual void SetUseCustomGlyphs(bool Value);
    TColor TransparentColor() const { return FTransparentColor; }
    virtual void SetTransparentColor(TColor Value);
    TColor HighlightColor() const { return FHighlightColor; }
    virtual void SetHighlightColor(TColor Value);
    TColor ItemFillColor() const { return FItemFillColor; }
    virtual void SetItemFillColor(TColor Value);
    TColor ItemFocusColor() const { return FItemFocusColor; }
    virtual void SetItemFocusColor(TColor Value);
    TColor ItemFrameColor() const { return FItemFrameColor; }
    virtual void SetItemFrameColor(TColor Value);
    bool ToggleOnItemClick() const { return FToggleOnItemClick; }
    void SetToggleOnItemClick(bool Value) { FToggleOnItemClick = Value; }
    int GlyphWidth() const { return FGlyphWidth; }
    int GlyphHeight() const { return FGlyphHeight; }

    TStateChangingEvent OnChanging;
    TStateChangeEvent OnChange;

    void Dispatch(TMessage& Message) override;

protected:
    friend class TKwCheckListStrings;
    virtual void ToggleCheckState();
    virtual void SelectGlyph(int Index, TBitmap* Bitmap);
    virtual bool CanChange(int Index, TCheckBoxState NewState);
    virtual void Change(int Index, TCheckBoxState NewState) { OnChange(this, Index, NewState); }
    void UpdateItemHeight() override;
    int OwnerDrawItemIndent() override { return FGlyphWidth + 8; }
    int InitialTabStopOffset() override { return FGlyphWidth; }
    void DrawListItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    LONG_PTR GetItemData(int Index) override;
    void SetItemData(int Index, LONG_PTR Data) override;
    void DeleteString(int Index) override;
    void ResetContent() override;

private:
    struct TPacket {
        LONG_PTR Data = 0;
        TCheckBoxState State = cbUnchecked;
        bool Enabled = true;
    };
    TPacket* Packet(int Index) const;
    TPacket* EnsurePacket(int Index);
    // The strip at an item's left edge that holds its box: the glyph and
    // the four pixels before it. A click there toggles the item.
    int CheckStripWidth() const { return FGlyphWidth + 4; }
    void InvalidateCheck(int Index);
    void GlyphsChanged(TObject* Sender);
    void ApplyToGroup(int Group, const std::function<void(int)>& Action);

    std::unique_ptr<TKwCheckListStrings> FItems;
    bool FAllowGrayed = false;
    int FGlyphWidth = 13;
    int FGlyphHeight = 13;
    std::unique_ptr<TBitmap> FCustomGlyphs;
    bool FUseCustomGlyphs = false;
    TColor FTransparentColor = clOlive;   // the background of the glyph strips
    TColor FHighlightColor = clHighlight;
    TColor FItemFillColor = clWindow;
    TColor FItemFocusColor = clWindow;
    TColor FItemFrameColor = clBtnShadow;
    bool FTogglePending = false;
    int FToggleIndex = -1;
    bool FToggleOnItemClick = false;
};
