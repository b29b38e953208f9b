// CheckLst: the check list box, a list box whose items carry a check box
// (unchecked, checked or grayed) drawn in a column on their left. A click in
// that column or Space toggles the check of an enabled item and fires
// OnClickCheck; choosing the item itself fires OnClick as in any list box.
// Items.Objects keep working: the check state lives beside the item's data.
#pragma once

#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdListBox.h"

class TCheckListBox : public TCustomListBox {
    KW_CLASS(TCheckListBox, TCustomListBox)
public:
    explicit TCheckListBox(TComponent* AOwner);
    ~TCheckListBox() override;

    TCheckBoxState State(int Index);
    void SetState(int Index, TCheckBoxState Value);
    bool Checked(int Index) { return State(Index) == cbChecked; }
    void SetChecked(int Index, bool Value) { SetState(Index, Value ? cbChecked : cbUnchecked); }
    bool ItemEnabled(int Index);
    void SetItemEnabled(int Index, bool Value);
    // Whether a click steps through the grayed state too.
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);

    TNotifyEvent OnClickCheck;

    // Width of the check column: the 13-pixel glyph and a pixel either side.
    static constexpr int CheckGlyphSize = 13;
    static constexpr int CheckColumnWidth = CheckGlyphSize + 2;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyPress(char& Key) override;
    LONG_PTR GetItemData(int Index) override;
    void SetItemData(int Index, LONG_PTR Data) override;
    void DeleteString(int Index) override;
    void ResetContent() override;
    virtual void ClickCheck();

public:
    void Dispatch(TMessage& Message) override;

private:
    struct TItemRecord;
    TItemRecord* Record(int Index) const;
    TItemRecord* EnsureRecord(int Index);
    void ToggleClickCheck(int Index);
    void InvalidateCheck(int Index);
    void ResetItemHeight();
    bool FAllowGrayed = false;
    bool FFlat = true;
};
