// PlotToolPageKit: the layout helper and lists of the tool editor pages.
#include "chart/editors/toolpages/PlotToolPageKit.h"

#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotEngine.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Lays out tool pages row by row and turns list entries and edit texts into axes, objects and
// numbers. The layout keeps a running top: a control is placed at it, and the method that finishes
// a row moves it down, by this height for combos and edits, 4 less for check boxes and 2 more for
// buttons. The axis functions are a pair, one mapping an axis to its list entry and the other
// back, and must change together.
constexpr int kRow = 28;
// Also the offset of the field behind the label, so fields line up in one column even where a
// combo has no label.
constexpr int kLabelWidth = 116;
}  // namespace

TToolPageLayout::TToolPageLayout(TComponent* Owner, TWinControl* Parent, int Left, int Top)
    : FOwner(Owner), FParent(Parent), FLeft(Left), FTop(Top) {}

// Uses the current top without moving it, which lets a label, its field and an up-down share one
// row; the caller adds the row height afterwards. An empty name leaves the control unnamed.
void TToolPageLayout::Place(TControl* Control, const AnsiString& Name, int Left, int Width, int Height) {
    if (!Name.IsEmpty()) static_cast<TComponent*>(Control)->SetName(Name);
    Control->SetBounds(Left, FTop, Width, Height);
    Control->SetParent(FParent);
}

// Leaves the running top alone, so the next control lands beside the label. Used on its own, it
// needs a Skip() after it.
TLabel* TToolPageLayout::Label(const AnsiString& Name, const AnsiString& Caption) {
    auto* label = new TLabel(FOwner);
    Place(label, Name, FLeft, kLabelWidth, 16);
    label->SetCaption(Caption);
    return label;
}

TCheckBox* TToolPageLayout::Check(const AnsiString& Name, const AnsiString& Caption, TNotifyEvent OnClick) {
    auto* check = new TCheckBox(FOwner);
    Place(check, Name, FLeft, 220, 20);
    check->SetCaption(Caption);
    check->OnClick = OnClick;
    FTop += kRow - 4;
    return check;
}

TComboBox* TToolPageLayout::Combo(const AnsiString& Name, const AnsiString& Caption,
                                  std::initializer_list<const char*> Items, TNotifyEvent OnChange) {
    TLabel* label = Caption.IsEmpty() ? nullptr : Label(Name + "Label", Caption);
    auto* combo = new TComboBox(FOwner);
    Place(combo, Name, FLeft + kLabelWidth, 132, 24);
    combo->SetStyle(csDropDownList);
    for (const char* item : Items) combo->Items()->Add(item);
    combo->OnChange = OnChange;
    if (label) label->SetFocusControl(combo);
    FTop += kRow;
    return combo;
}

TEdit* TToolPageLayout::Edit(const AnsiString& Name, const AnsiString& Caption, TNotifyEvent OnChange) {
    TLabel* label = Label(Name + "Label", Caption);
    auto* edit = new TEdit(FOwner);
    Place(edit, Name, FLeft + kLabelWidth, 100, 24);
    edit->OnChange = OnChange;
    label->SetFocusControl(edit);
    FTop += kRow;
    return edit;
}

TEdit* TToolPageLayout::Number(const AnsiString& Name, const AnsiString& UpDownName, const AnsiString& Caption,
                               int Min, int Max, TNotifyEvent OnChange, TUpDown*& UpDown, int Increment,
                               bool Thousands, const AnsiString& Suffix) {
    TLabel* label = Label(Name + "Label", Caption);
    auto* edit = new TEdit(FOwner);
    Place(edit, Name, FLeft + kLabelWidth, 60, 24);
    auto* updown = new TUpDown(FOwner);
    Place(updown, UpDownName, FLeft + kLabelWidth + 60, 17, 24);
    updown->SetMin(Min);
    updown->SetMax(Max);
    updown->SetIncrement(Increment);
    updown->SetThousands(Thousands);
    // Starts at the value nearest to zero inside the range: 0 to 100 gives 0, 5 to 10 gives 5, and
    // -10 to -1 gives -1.
    updown->SetPosition(Min > 0 ? Min : (Max < 0 ? Max : 0));
    updown->SetAssociate(edit);
    // The up-down writes into an edit that shows a number only.
    edit->SetText(updown->PositionText(updown->Position()));
    // Hooked up last, so that setting the range and the first text does not reach the page's
    // handler.
    edit->OnChange = OnChange;
    label->SetFocusControl(edit);
    if (!Suffix.IsEmpty()) {
        auto* after = new TLabel(FOwner);
        // 82 is the 60 pixels of the edit, the 17 of the up-down and a gap of 5.
        Place(after, Name + "Suffix", FLeft + kLabelWidth + 82, 60, 16);
        after->SetCaption(Suffix);
    }
    UpDown = updown;
    FTop += kRow;
    return edit;
}

template <class TButtonKind>
TButtonKind* TToolPageLayout::Button(const AnsiString& Name, const AnsiString& Caption, TNotifyEvent OnClick) {
    auto* button = new TButtonKind(FOwner);
    Place(button, Name, FLeft, 130, 25);
    button->SetCaption(Caption);
    button->OnClick = OnClick;
    FTop += kRow + 2;
    return button;
}
// The template's body is in this source file, so a page can link only with the button kinds
// instantiated here; a new kind needs its own line.
template TButton* TToolPageLayout::Button<TButton>(const AnsiString&, const AnsiString&, TNotifyEvent);
template TButtonPen* TToolPageLayout::Button<TButtonPen>(const AnsiString&, const AnsiString&, TNotifyEvent);
template TButtonColor* TToolPageLayout::Button<TButtonColor>(const AnsiString&, const AnsiString&, TNotifyEvent);
template TButtonGradient* TToolPageLayout::Button<TButtonGradient>(const AnsiString&, const AnsiString&,
                                                                    TNotifyEvent);

TTabSheet* AddToolPageSheet(TComponent* Owner, TPageControl* Pages, const AnsiString& Caption) {
    auto* sheet = new TTabSheet(Owner);
    sheet->SetPageControl(Pages);
    sheet->SetCaption(Caption);
    return sheet;
}

TPageControl* AddToolPageControl(TComponent* Owner, TWinControl* Parent, const AnsiString& Name) {
    auto* pages = new TPageControl(Owner);
    static_cast<TComponent*>(pages)->SetName(Name);
    pages->SetParent(Parent);
    pages->SetAlign(alClient);
    return pages;
}

int ToolAxisItemIndex(TCustomAxisPanel* Chart, TChartAxis* Axis) {
    if (!Chart || !Axis) return -1;
    if (Axis == Chart->LeftAxis()) return 0;
    if (Axis == Chart->RightAxis()) return 1;
    if (Axis == Chart->TopAxis()) return 2;
    if (Axis == Chart->BottomAxis()) return 3;
    // Custom axes follow the six standard ones; the depth axes are not
    // offered, so a tool on one (or on another chart's axis) shows no entry.
    const int index = Chart->Axes()->IndexOf(Axis);
    // Undoes the gap left by the two depth axes: place 6 in the chart's list is entry 4, place 7
    // is entry 5. Places 4 and 5, and -1 for an axis not found, give -1.
    return index < 4 + ToolDepthAxesOffset ? -1 : index - ToolDepthAxesOffset;
}

TChartAxis* ToolAxisOfItem(TCustomAxisPanel* Chart, int Index) {
    if (!Chart || Index < 0) return nullptr;
    switch (Index) {
        case 0: return Chart->LeftAxis();
        case 1: return Chart->RightAxis();
        case 2: return Chart->TopAxis();
        case 3: return Chart->BottomAxis();
        default: break;
    }
    // The way back from ToolAxisItemIndex: entry 4 is place 6. An entry past the end of the list
    // gives null.
    const int at = Index + ToolDepthAxesOffset;
    return at < Chart->Axes()->Count() ? Chart->Axes()->Get(at) : nullptr;
}

void SelectItemObject(TComboBox* Combo, TObject* Object) {
    Combo->SetItemIndex(Combo->Items()->IndexOfObject(Object));
}

TObject* SelectedItemObject(TComboBox* Combo) {
    const int index = Combo->ItemIndex();
    return index < 0 ? nullptr : Combo->Items()->Objects(index);
}

// A half-typed number such as a lone minus sign does not parse, so the caller's current value
// stays until the text is a number again.
double ToolPageFloat(const AnsiString& Text, double Current) {
    double value = 0;
    return TryStrToFloat(Text.Trim(), value) ? value : Current;
}

int ToolPageInteger(const AnsiString& Text, int Current) {
    int value = 0;
    return TryStrToInt(Text.Trim(), value) ? value : Current;
}

TToolPagePointerDialog PlotToolPagePointerDialog = nullptr;
TToolPageLegendDialog PlotToolPageLegendDialog = nullptr;
