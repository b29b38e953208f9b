// PlotSelectList: the two-list chooser, TSelectListForm: available items on
// the left, the chosen ones on the right in their order, with buttons to move
// one or all items either way and to reorder the chosen ones. Each item is a
// text with its object; every move keeps the pair.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TLabel;
class TListBox;
class TSpeedButton;

class TSelectListForm : public TForm {
    KW_CLASS(TSelectListForm, TForm)
public:
    explicit TSelectListForm(TComponent* AOwner);

    // Updates the buttons to what the lists allow.
    void EnableButtons();
    // EnableButtons, then OnChange (after the control's own change notice).
    void Changed() override;

    // After every move or reorder.
    TNotifyEvent OnChange;

    // --- controls (from the form resource)
    TLabel* L22 = nullptr;
    TListBox* FromList = nullptr;
    TLabel* L24 = nullptr;
    TListBox* ToList = nullptr;
    TButton* BRightOne = nullptr;
    TButton* BRightAll = nullptr;
    TButton* BLeftOne = nullptr;
    TButton* BLeftAll = nullptr;
    TSpeedButton* BMoveUP = nullptr;
    TSpeedButton* BMoveDown = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BRightOneClick(TObject* Sender);
    void BRightAllClick(TObject* Sender);
    void BLeftOneClick(TObject* Sender);
    void BLeftAllClick(TObject* Sender);
    void FromListDblClick(TObject* Sender);
    void ToListDblClick(TObject* Sender);
    void BMoveUPClick(TObject* Sender);
    void BMoveDownClick(TObject* Sender);
    void ListClick(TObject* Sender);

private:
    void Move(int Delta);
    // Makes Index the item index of ToList and its only selected item.
    void SelectChosen(int Index);
};
