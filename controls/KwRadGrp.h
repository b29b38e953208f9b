// KwRadGrp: group boxes that show a list of strings as radio buttons (one
// selected index) or as check boxes (a state each, stored with the form),
// laid out in columns.
#pragma once

#include "controls/KwCommon.h"
#include "controls/KwPanel.h"
#include "platform/stdctrls/StdButtons.h"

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
    TButtonControl* Item(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    bool GetItemEnabled(int Index) const { return Item(Index)->Enabled(); }
    void SetItemEnabled(int Index, bool Value) { Item(Index)->SetEnabled(Value); }
    virtual void Arrange();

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
    int ItemHeight = 17;
    int VerticalSpacing = 3;
    int StartXPos = 8;
    int StartYPos = 2;
    bool SpaceEvenly = false;
    TColor ItemFrameColor = clBtnShadow;
    bool ItemHotTrack = false;
    TColor ItemHighlightColor = clHighlight;
    TColor ItemHotTrackColor = static_cast<TColor>(1350640);
    TKwHotTrackColorType ItemHotTrackColorType = htctActual;
    TTextStyle TextStyle = tsNormal;
    bool LightTextStyle = false;
    TColor TextHighlightColor = clBtnHighlight;
    TColor TextShadowColor = clBtnShadow;
    int TextShadowDepth = 2;
    TColor TransparentColor = static_cast<TColor>(0x008080);
    TColor WinMaskColor = static_cast<TColor>(0x808000);
    bool TabOnEnter = false;

protected:
    friend class TKwGroupButton;
    friend class TKwGroupCheck;
    virtual TButtonControl* NewItem() = 0;
    virtual void UpdateItems();
    virtual void ItemsChanged();
    void SetItemCount(int N);
    void KeyPress(char& Key) override;
    // The strips' cell count: 6 for radio glyphs, 9 for check glyphs.
    virtual int GlyphCells() const = 0;
    bool Reading() const { return FReading; }

    std::vector<TButtonControl*> FItems;

private:
    void StringsChanged(TObject*);
    void ItemFontChanged(TObject*);
    void GlyphsChanged(TObject*);

    std::unique_ptr<TStringList> FStrings;
    std::unique_ptr<TFont> FItemFont;
    std::unique_ptr<TBitmap> FCustomGlyphs;
    bool FItemFontSet = false;
    bool FFollowingFont = false;
    bool FUseCustomGlyphs = false;
    TSize FGlyphCell{13, 13};
    int FColumns = 1;
    bool FReading = false;
};

// ---------------------------------------------------------------------------
class TKwCustomRadioGroup;

class TKwGroupButton : public TRadioButton {
    KW_CLASS(TKwGroupButton, TRadioButton)
public:
    explicit TKwGroupButton(TKwCustomRadioGroup* Group);
    ~TKwGroupButton() override;

protected:
    void KeyPress(char& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Dispatch(TMessage& Message) override;

private:
    TKwCustomRadioGroup* FGroup;
};

class TKwCustomRadioGroup : public TKwCustomItemGroup {
    KW_CLASS(TKwCustomRadioGroup, TKwCustomItemGroup)
public:
    explicit TKwCustomRadioGroup(TComponent* AOwner);

    int ItemIndex() const { return FItemIndex; }
    virtual void SetItemIndex(int Value);
    TKwGroupButton* GetButtons(int Index) const { return static_cast<TKwGroupButton*>(Item(Index)); }
    virtual bool CanChange(int NewIndex);
    TKwIndexChangingEvent OnChanging;

protected:
    friend class TKwGroupButton;
    TButtonControl* NewItem() override;
    void UpdateItems() override;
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

class TKwGroupCheck : public TCheckBox {
    KW_CLASS(TKwGroupCheck, TCheckBox)
public:
    explicit TKwGroupCheck(TKwCustomCheckGroup* Group);
    ~TKwGroupCheck() override;

protected:
    void KeyPress(char& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Dispatch(TMessage& Message) override;

private:
    TKwCustomCheckGroup* FGroup;
};

class TKwCustomCheckGroup : public TKwCustomItemGroup {
    KW_CLASS(TKwCustomCheckGroup, TKwCustomItemGroup)
public:
    explicit TKwCustomCheckGroup(TComponent* AOwner);

    void Loaded() override;
    TKwGroupCheck* GetChecks(int Index) const { return static_cast<TKwGroupCheck*>(Item(Index)); }
    bool GetItemChecked(int Index) const { return GetChecks(Index)->State() == cbChecked; }
    void SetItemChecked(int Index, bool Value) { GetChecks(Index)->SetChecked(Value); }
    TKwCheckState GetItemState(int Index) const { return static_cast<TKwCheckState>(GetChecks(Index)->State()); }
    void SetItemState(int Index, TKwCheckState Value) {
        GetChecks(Index)->SetState(static_cast<TCheckBoxState>(Value));
    }
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);
    TStateChangeEvent OnChange;

protected:
    friend class TKwGroupCheck;
    TButtonControl* NewItem() override;
    void Arrange() override;
    int GlyphCells() const override { return 9; }
    void DefineProperties(TFiler* Filer) override;
    virtual void Change(int Index, TKwCheckState NewState) { OnChange(this, Index, NewState); }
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
