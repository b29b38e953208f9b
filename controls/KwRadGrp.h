// KwRadGrp: group boxes that show a list of strings as the library's own
// radio buttons (one selected index) or check boxes (a state each, stored
// with the form), laid out in columns and styled by the group.
#pragma once

#include "controls/KwCommon.h"
#include "controls/KwPanel.h"
#include "controls/KwRadChk.h"

#include <memory>
#include <vector>

using TKwIndexChangingEvent = TClosure<TObject* /*Sender*/, int /*NewIndex*/, bool& /*AllowChange*/>;

// What the radio and check groups share: the strings, the column layout and
// the look handed to every item.
class TKwCustomItemGroup : public TKwCustomGroupBox {
    KW_CLASS(TKwCustomItemGroup, TKwCustomGroupBox)
public:
    explicit TKwCustomItemGroup(TComponent* AOwner);
    ~TKwCustomItemGroup() override;

    void ReadState(TReader* Reader) override;
    void ChangeScale(int M, int D) override;
    void Dispatch(TMessage& Message) override;
    void SetGroupBoxStyle(TKwGroupBoxStyle Value) override;
    void SetTransparent(bool Value) override;
    void CustomFramingChanged() override;
    virtual bool CanModify() const { return true; }

    int ItemCount() const { return static_cast<int>(FItems.size()); }
    TKwCustomGlyphButton* Item(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    bool GetItemEnabled(int Index) const { return Item(Index)->Enabled(); }
    void SetItemEnabled(int Index, bool Value) { Item(Index)->SetEnabled(Value); }
    // Places the items and hands them the group's item look (each group
    // through its own ArrangeButtons or ArrangeChecks).
    virtual void Arrange() { LayOutItems(); }

    TStrings* Items() const { return FStrings.get(); }
    void SetItems(TStrings* Value) { FStrings->Assign(Value); }
    AnsiString GroupCaption() const { return Caption(); }
    void SetGroupCaption(const AnsiString& Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    TFont* ItemFont() const { return FItemFont.get(); }
    void SetItemFont(TFont* Value);
    TBitmap* CustomGlyphs() const { return FCustomGlyphs.get(); }
    void SetCustomGlyphs(TBitmap* Value);
    bool UseCustomGlyphs() const { return FUseCustomGlyphs; }
    void SetUseCustomGlyphs(bool Value);
    TSize GlyphCell() const { return FGlyphCell; }

    // Layout and look; each change lays the items out again.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { SetLayoutValue(FItemHeight, Value); }
    int VerticalSpacing() const { return FVerticalSpacing; }
    void SetVerticalSpacing(int Value) { SetLayoutValue(FVerticalSpacing, Value); }
    int StartXPos() const { return FStartXPos; }
    void SetStartXPos(int Value) { SetStartPos(1, Value); }
    int StartYPos() const { return FStartYPos; }
    void SetStartYPos(int Value) { SetStartPos(2, Value); }
    // Index 1 StartXPos, 2 StartYPos.
    virtual void SetStartPos(int Index, int Value) { SetLayoutValue(Index == 1 ? FStartXPos : FStartYPos, Value); }
    bool SpaceEvenly() const { return FSpaceEvenly; }
    void SetSpaceEvenly(bool Value) { SetLayoutValue(FSpaceEvenly, Value); }
    TColor ItemFrameColor() const { return FItemFrameColor; }
    void SetItemFrameColor(TColor Value) { SetLayoutValue(FItemFrameColor, Value); }
    bool ItemHotTrack() const { return FItemHotTrack; }
    void SetItemHotTrack(bool Value) { SetLayoutValue(FItemHotTrack, Value); }
    TColor ItemHighlightColor() const { return FItemHighlightColor; }
    void SetItemHighlightColor(TColor Value) { SetLayoutValue(FItemHighlightColor, Value); }
    TColor ItemHotTrackColor() const { return FItemHotTrackColor; }
    void SetItemHotTrackColor(TColor Value) { SetLayoutValue(FItemHotTrackColor, Value); }
    TKwHotTrackColorType ItemHotTrackColorType() const { return FItemHotTrackColorType; }
    void SetItemHotTrackColorType(TKwHotTrackColorType Value) { SetLayoutValue(FItemHotTrackColorType, Value); }
    TTextStyle TextStyle() const { return FTextStyle; }
    void SetTextStyle(TTextStyle Value) { SetLayoutValue(FTextStyle, Value); }
    bool LightTextStyle() const { return FLightTextStyle; }
    void SetLightTextStyle(bool Value) { SetLayoutValue(FLightTextStyle, Value); }
    TColor TextHighlightColor() const { return FTextHighlightColor; }
    void SetTextHighlightColor(TColor Value) { SetLayoutValue(FTextHighlightColor, Value); }
    TColor TextShadowColor() const { return FTextShadowColor; }
    void SetTextShadowColor(TColor Value) { SetLayoutValue(FTextShadowColor, Value); }
    int TextShadowDepth() const { return FTextShadowDepth; }
    void SetTextShadowDepth(int Value) { SetLayoutValue(FTextShadowDepth, Value); }
    TColor TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(TColor Value) { SetLayoutValue(FTransparentColor, Value); }
    TColor WinMaskColor() const { return FWinMaskColor; }
    void SetWinMaskColor(TColor Value) { SetLayoutValue(FWinMaskColor, Value); }
    bool TabOnEnter = false;

protected:
    friend class TKwGroupButton;
    friend class TKwGroupCheck;
    virtual TKwCustomGlyphButton* NewItem() = 0;
    // Rebuilds the items from the strings (each group through its own
    // UpdateButtons or UpdateChecks).
    virtual void UpdateItems() = 0;
    virtual void ItemsChanged();
    // Makes or frees items until there are N.
    void SetItemCount(int N);
    // The column layout shared by both groups.
    void LayOutItems();
    void KeyPress(char& Key) override;
    // The strips' cell count: 6 for radio glyphs, 9 for check glyphs.
    virtual int GlyphCells() const = 0;
    bool Reading() const { return FReading; }

    std::vector<TKwCustomGlyphButton*> FItems;

private:
    template <class V>
    void SetLayoutValue(V& Field, V Value) {
        if (Field == Value) return;
        Field = Value;
        Arrange();
    }
    void StringsChanged(TObject*);
    void ItemFontChanged(TObject*);
    void GlyphsChanged(TObject*);
    // The layout's glyph cell: the strip's cells while custom glyphs are on.
    void UpdateGlyphCell();

    std::unique_ptr<TStringList> FStrings;
    std::unique_ptr<TFont> FItemFont;
    std::unique_ptr<TBitmap> FCustomGlyphs;
    bool FItemFontSet = false;
    bool FFollowingFont = false;
    bool FUseCustomGlyphs = false;
    TSize FGlyphCell{13, 13};
    int FColumns = 1;
    bool FReading = false;
    int FItemHeight = 17;
    int FVerticalSpacing = 3;
    int FStartXPos = 8;
    int FStartYPos = 2;
    bool FSpaceEvenly = false;
    TColor FItemFrameColor = clBtnShadow;
    bool FItemHotTrack = false;
    TColor FItemHighlightColor = clHighlight;
    TColor FItemHotTrackColor = static_cast<TColor>(1350640);
    TKwHotTrackColorType FItemHotTrackColorType = htctActual;
    TTextStyle FTextStyle = tsNormal;
    bool FLightTextStyle = false;
    TColor FTextHighlightColor = clBtnHighlight;
    TColor FTextShadowColor = clBtnShadow;
    int FTextShadowDepth = 2;
    TColor FTransparentColor = static_cast<TColor>(0x008080);
    TColor FWinMaskColor = static_cast<TColor>(0x808000);
};

// ---------------------------------------------------------------------------
class TKwCustomRadioGroup;

// An item of the radio group: the library's radio button, made, placed and
// styled by its group; presses count only while the group may be changed.
class TKwGroupButton : public TKwRadioButton {
    KW_CLASS(TKwGroupButton, TKwRadioButton)
public:
    explicit TKwGroupButton(TKwCustomRadioGroup* Group);
    ~TKwGroupButton() override;

protected:
    void KeyPress(char& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TKwCustomRadioGroup* FGroup;
    bool FInMouseUp = false;
};

class TKwCustomRadioGroup : public TKwCustomItemGroup {
    KW_CLASS(TKwCustomRadioGroup, TKwCustomItemGroup)
public:
    explicit TKwCustomRadioGroup(TComponent* AOwner);

    int ItemIndex() const { return FItemIndex; }
    virtual void SetItemIndex(int Value);
    TKwGroupButton* GetButtons(int Index) const { return static_cast<TKwGroupButton*>(Item(Index)); }
    virtual bool CanChange(int NewIndex);
    void Arrange() override { ArrangeButtons(); }
    TKwIndexChangingEvent OnChanging;

protected:
    friend class TKwGroupButton;
    virtual void SetButtonCount(int N) { SetItemCount(N); }
    virtual void ArrangeButtons() { LayOutItems(); }
    virtual void UpdateButtons();
    TKwCustomGlyphButton* NewItem() override;
    void UpdateItems() override { UpdateButtons(); }
    void ItemsChanged() override;
    int GlyphCells() const override { return 6; }
    void DefineProperties(TFiler* Filer) override;
    void ButtonClick(TObject* Sender);

private:
    int FItemIndex = -1;
    bool FReverting = false;
    bool FRefused = false;
};

class TKwRadioGroup : public TKwCustomRadioGroup {
    KW_CLASS(TKwRadioGroup, TKwCustomRadioGroup)
public:
    explicit TKwRadioGroup(TComponent* AOwner) : TKwCustomRadioGroup(AOwner) {}
};

// ---------------------------------------------------------------------------
class TKwCustomCheckGroup;

// An item of the check group: the library's check box, made, placed and
// styled by its group.
class TKwGroupCheck : public TKwCheckBox {
    KW_CLASS(TKwGroupCheck, TKwCheckBox)
public:
    explicit TKwGroupCheck(TKwCustomCheckGroup* Group);
    ~TKwGroupCheck() override;

protected:
    void KeyPress(char& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TKwCustomCheckGroup* FGroup;
    bool FInMouseUp = false;
};

class TKwCustomCheckGroup : public TKwCustomItemGroup {
    KW_CLASS(TKwCustomCheckGroup, TKwCustomItemGroup)
public:
    explicit TKwCustomCheckGroup(TComponent* AOwner);

    void Loaded() override;
    TKwGroupCheck* GetChecks(int Index) const { return static_cast<TKwGroupCheck*>(Item(Index)); }
    bool GetItemChecked(int Index) const { return GetChecks(Index)->State() == cbChecked; }
    void SetItemChecked(int Index, bool Value) { GetChecks(Index)->SetChecked(Value); }
    TCheckBoxState GetItemState(int Index) const { return GetChecks(Index)->State(); }
    void SetItemState(int Index, TCheckBoxState Value) { GetChecks(Index)->SetState(Value); }
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);
    void Arrange() override { ArrangeChecks(); }
    TStateChangeEvent OnChange;

protected:
    friend class TKwGroupCheck;
    virtual void SetCheckCount(int N) { SetItemCount(N); }
    // The shared layout, then every item takes AllowGrayed.
    virtual void ArrangeChecks();
    // The items follow the strings; their states are left as they are.
    virtual void UpdateChecks();
    TKwCustomGlyphButton* NewItem() override;
    void UpdateItems() override { UpdateChecks(); }
    int GlyphCells() const override { return 9; }
    void DefineProperties(TFiler* Filer) override;
    virtual void Change(int Index, TCheckBoxState NewState) { OnChange(this, Index, NewState); }
    void CheckClick(TObject* Sender);

private:
    bool FAllowGrayed = false;
    std::vector<int> FStoredStates;
};

class TKwCheckGroup : public TKwCustomCheckGroup {
    KW_CLASS(TKwCheckGroup, TKwCustomCheckGroup)
public:
    explicit TKwCheckGroup(TComponent* AOwner) : TKwCustomCheckGroup(AOwner) {}
};
