// PlotSelectList: the two-list chooser.
#include "chart/editors/dialogs/PlotSelectList.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdListBox.h"

namespace {
// Drives two list boxes whose items the user moves across and reorders. The click handlers hand
// the moving to MoveList, MoveListAll or the shared Move, then call Changed, which refreshes the
// buttons and raises OnChange. The lists themselves hold the whole state, so the button states are
// worked out afresh from their counts and the item index of ToList. The owner of the form fills
// the lists before it is shown and reads the result from ToList.
const bool gSelectListForm = RegisterFormResource("TSelectListForm",
#include "PlotSelectList.dfm.inc"
);

}  // namespace

KW_IMPLEMENT_CLASS(TSelectListForm)
void TSelectListForm::DescribeClass(TClassBuilder<TSelectListForm>& c) {
    // The strings are the names used in the form resource; through them the loader finds the
    // member for each control and the method for each event, so a rename has to be made in both
    // places.
    c.Field("L22", &TSelectListForm::L22);
    c.Field("FromList", &TSelectListForm::FromList);
    c.Field("L24", &TSelectListForm::L24);
    c.Field("ToList", &TSelectListForm::ToList);
    c.Field("BRightOne", &TSelectListForm::BRightOne);
    c.Field("BRightAll", &TSelectListForm::BRightAll);
    c.Field("BLeftOne", &TSelectListForm::BLeftOne);
    c.Field("BLeftAll", &TSelectListForm::BLeftAll);
    c.Field("BMoveUP", &TSelectListForm::BMoveUP);
    c.Field("BMoveDown", &TSelectListForm::BMoveDown);
    c.Method("FormCreate", &TSelectListForm::FormCreate);
    c.Method("FormShow", &TSelectListForm::FormShow);
    c.Method("BRightOneClick", &TSelectListForm::BRightOneClick);
    c.Method("BRightAllClick", &TSelectListForm::BRightAllClick);
    c.Method("BLeftOneClick", &TSelectListForm::BLeftOneClick);
    c.Method("BLeftAllClick", &TSelectListForm::BLeftAllClick);
    c.Method("FromListDblClick", &TSelectListForm::FromListDblClick);
    c.Method("ToListDblClick", &TSelectListForm::ToListDblClick);
    c.Method("BMoveUPClick", &TSelectListForm::BMoveUPClick);
    c.Method("BMoveDownClick", &TSelectListForm::BMoveDownClick);
    c.Method("ListClick", &TSelectListForm::ListClick);
}

TSelectListForm::TSelectListForm(TComponent* AOwner) : TForm(AOwner) {}

void TSelectListForm::FormCreate(TObject*) {
    SetAlign(alClient);
    PlotLoadArrowBitmaps(BMoveUP->Glyph(), BMoveDown->Glyph());
}

// The arrows depend on the item index of ToList. With three items, index 0 allows only down, index
// 2 only up, and -1, no item, neither.
void TSelectListForm::EnableButtons() {
    const int from = FromList->Items()->Count();
    const int to = ToList->Items()->Count();
    BRightOne->SetEnabled(from > 0);
    BRightAll->SetEnabled(from > 0);
    BLeftOne->SetEnabled(to > 0);
    BLeftAll->SetEnabled(to > 0);
    const int index = ToList->ItemIndex();
    BMoveUP->SetEnabled(index > 0);
    BMoveDown->SetEnabled(index >= 0 && index < to - 1);
}

// The buttons are updated first, so an OnChange handler already finds them in step with the lists.
void TSelectListForm::Changed() {
    TForm::Changed();
    EnableButtons();
    if (OnChange) OnChange(this);
}

void TSelectListForm::BRightOneClick(TObject*) {
    MoveList(FromList, ToList);
    Changed();
    // Changed has just disabled the button that was clicked, so the keyboard focus goes to the
    // list that still has items.
    if (FromList->Items()->Count() == 0) PlotFocusControl(ToList);
}

void TSelectListForm::BLeftOneClick(TObject*) {
    MoveList(ToList, FromList);
    Changed();
}

void TSelectListForm::BRightAllClick(TObject*) {
    MoveListAll(FromList->Items(), ToList->Items());
    Changed();
}

void TSelectListForm::BLeftAllClick(TObject*) {
    MoveListAll(ToList->Items(), FromList->Items());
    Changed();
}

void TSelectListForm::FromListDblClick(TObject* Sender) {
    BRightOneClick(Sender);
    SelectChosen(ToList->Items()->Count() - 1);
    // Changed ran inside BRightOneClick, before the last row was selected, so the arrows have to
    // be worked out again for the new index.
    EnableButtons();
}

void TSelectListForm::ToListDblClick(TObject* Sender) { BLeftOneClick(Sender); }

// Swaps the current item of ToList with its neighbour. Index 2 with Delta -1 exchanges rows 2 and
// 1 and leaves row 1 selected; index 0 with Delta -1 gives -1 and nothing happens, not even
// OnChange.
void TSelectListForm::Move(int Delta) {
    const int index = ToList->ItemIndex();
    const int other = index + Delta;
    if (index < 0 || other < 0 || other >= ToList->Items()->Count()) return;
    ToList->Items()->Exchange(index, other);
    // Has to precede Changed, which judges the arrows by the new index.
    SelectChosen(other);
    PlotFocusControl(ToList);
    Changed();
}

// In a multi-select list the item index is only the caret: the item is
// selected as well, alone, so that "<" and the arrows act on what is shown.
void TSelectListForm::SelectChosen(int Index) {
    ToList->SetItemIndex(Index);
    if (!ToList->MultiSelect()) return;
    for (int i = 0; i < ToList->Items()->Count(); ++i) ToList->SetSelected(i, i == Index);
}

void TSelectListForm::BMoveUPClick(TObject*) { Move(-1); }
void TSelectListForm::BMoveDownClick(TObject*) { Move(1); }
void TSelectListForm::ListClick(TObject*) { EnableButtons(); }

void TSelectListForm::FormShow(TObject*) {
    EnableButtons();
    // When both lists are empty, ToList gets the focus.
    PlotFocusControl(FromList->Items()->Count() > 0 ? FromList : ToList);
    PlotTranslateControl(this);
}
