// PlotLisB: the series list box.
#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/editors/editor/PlotChartListening.h"
#include "chart/editors/dialogs/PlotTypePictures.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/gdi/WinGdi.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Forms.h"
#include "platform/rtl/TypInfoWithdraw.h"
#include "platform/win/WinUser.h"

#include <algorithm>

namespace {
// The in-place title editor keeps Enter and Esc to itself: on a dialog they
// would otherwise press its default or cancel button and close the form
// under the edit, the typed title lost.
class TTitleEditor : public TEdit {
public:
    using TEdit::TEdit;

protected:
    void Dispatch(TMessage& Message) override {
        // The edit answers first and the flag is then added to its result. In the other order its
        // own answer could overwrite the flag.
        TEdit::Dispatch(Message);
        if (Message.Msg == WM_GETDLGCODE) Message.Result |= DLGC_WANTALLKEYS;
    }
};
}  // namespace

// Both hooks stay null until a gallery unit installs its routines. AddSeriesGallery and
// ChangeTypeSeries test them and do nothing while they are null.
TPlotAddGalleryProc PlotAddGalleryProc = nullptr;
TPlotChangeGalleryProc PlotChangeGalleryProc = nullptr;

// Forwards the chart's events while the list lives; the chart may hold it longer.
class TChartListBox::TListener : public TPlotEventForwarder<TChartListBox, &TChartListBox::ChartEvent> {
public:
    using TPlotEventForwarder::TPlotEventForwarder;
};

KW_IMPLEMENT_CLASS(TChartListBox)
void TChartListBox::DescribeClass(TClassBuilder<TChartListBox>& c) {
    using T = TChartListBox;
    // The rows are drawn by the list itself at a fixed height.
    for (const char* name : {"ItemHeight", "Style", "OnDrawItem", "OnMeasureItem"})
        WithdrawPublishedProperty(StaticClass(), name);
    // The constructor turns multiple selection on.
    c.Property("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect).Default(true);
    // A property equal to its default is left out when a form is stored, so each default has to
    // agree with the value a new list starts with.
    c.Property("AllowAddSeries", &T::AllowAddSeries).Default(true);
    c.Property("AllowDeleteSeries", &T::AllowDeleteSeries).Default(true);
    c.Property("AskDelete", &T::AskDelete).Default(true);
    c.Property("Chart", &T::Chart, &T::SetChart);
    c.Property("CheckStyle", &T::CheckStyle, &T::SetCheckStyle).Default(cbsCheck);
    c.Property("EnableChangeColor", &T::EnableChangeColor).Default(true);
    c.Property("EnableDragSeries", &T::EnableDragSeries).Default(true);
    c.Property("EnableChangeType", &T::EnableChangeType).Default(true);
    c.Property("ShowActiveCheck", &T::ShowActiveCheck, &T::SetShowActiveCheck).Default(true);
    c.Property("ShowSeriesColor", &T::ShowSeriesColor, &T::SetShowSeriesColor).Default(true);
    c.Property("ShowSeriesIcon", &T::ShowSeriesIcon, &T::SetShowSeriesIcon).Default(true);
    c.Property("ShowSeriesTitle", &T::ShowSeriesTitle, &T::SetShowSeriesTitle).Default(true);
    c.Property("OnChangeActive", &T::OnChangeActive);
    c.Property("OnChangeColor", &T::OnChangeColor);
    c.Property("OnChangeOrder", &T::OnChangeOrder);
    c.Property("OnDblClickSeries", &T::OnDblClickSeries);
    c.Property("OnOtherItemsChange", &T::OnOtherItemsChange);
    c.Property("OnRefresh", &T::OnRefresh);
    c.Property("OnRemovedSeries", &T::OnRemovedSeries);
}

// Sorting is off because the rows must stand in the order of the chart's series: moving a row
// exchanges the two series as well.
TChartListBox::TChartListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
    SetStyle(lbOwnerDrawFixed);
    SetItemHeight(24);
    SetSorted(false);
    SetMultiSelect(true);
    FListener = std::make_shared<TListener>(this);
}

// The flag comes first so that notifications during teardown leave the rows alone. The listener
// loses its target because the chart may still hold it. The editor was created without an owner,
// so it is deleted here.
TChartListBox::~TChartListBox() {
    FDestroying = true;
    FListener->Target = nullptr;
    Detach();
    delete FEditor;
}

// Undoes both registrations made by SetChart. The rows are left as they are; the caller clears or
// refills them.
void TChartListBox::Detach() {
    if (!FChart) return;
    FChart->RemoveListener(FListener);
    FChart->RemoveFreeNotification(this);
    FChart = nullptr;
}

// The old chart is let go before the new one is stored, since Detach works on FChart. A null chart
// leaves both lists empty.
void TChartListBox::SetChart(TCustomChart* Value) {
    if (FChart == Value) return;
    Detach();
    FChart = Value;
    if (!FChart) {
        Items()->Clear();
        if (OtherItems) OtherItems->Clear();
        return;
    }
    // The free notification brings the chart's destruction to Notification, so that FChart does
    // not outlive it. The listener brings the series changes to ChartEvent.
    FChart->FreeNotification(this);
    FChart->Listeners()->Add(FListener);
    FillSeries(nullptr);
}

void TChartListBox::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomListBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FChart) {
        // The chart is going: its listeners go with it.
        FChart = nullptr;
        // While the list itself is being destroyed, its items and the companion list are not
        // touched.
        if (!FDestroying) {
            Items()->Clear();
            if (OtherItems) OtherItems->Clear();
        }
    }
}

// Section positions are summed from the flags whenever they are needed, so a repaint is enough.
// Section indexes FSections directly and must be in range.
void TChartListBox::SetSectionVisible(int Section, bool Value) {
    FSections[Section].Visible = Value;
    Invalidate();
}

void TChartListBox::SetNames(bool Value) {
    if (FNames == Value) return;
    FNames = Value;
    // The row texts are chosen while filling, so switching between names and titles needs a
    // refill.
    UpdateSeries();
}

// Without a group the rows show the whole chart.
void TChartListBox::SetGroup(TSeriesGroup* Value) {
    if (FGroup == Value) return;
    FGroup = Value;
    UpdateSeries();
}

// An index outside the rows gives null, so callers can pass an ItemIndex of -1 or a missed
// ItemAtPos without testing it first.
TChartSeries* TChartListBox::Series(int Index) const {
    if (Index < 0 || Index >= Items()->Count()) return nullptr;
    return dynamic_cast<TChartSeries*>(static_cast<TObject*>(Items()->Objects(Index)));
}

// Adds the widths of the visible sections before this one. If section 0 is 20 wide and section 1
// is hidden, section 2 starts at 20.
int TChartListBox::SectionLeft(int Section) const {
    int left = 0;
    for (int i = 0; i < Section; ++i)
        if (FSections[i].Visible) left += FSections[i].Width;
    return left;
}

bool TChartListBox::PointInSection(const TPoint& P, int Section) const {
    if (!FSections[Section].Visible) return false;
    const int left = SectionLeft(Section);
    // Both edges are excluded: a section starting at 20 with width 26 takes x from 21 to 45. Only
    // x is tested; the row has to be found separately.
    return P.x > left && P.x < left + FSections[Section].Width;
}

// Rebuilds the rows and the companion list, then selects OldSeries again if it still has a row,
// otherwise the first row. Listeners are told last, when rows and selection agree.
void TChartListBox::FillSeries(TChartSeries* OldSeries) {
    Items()->Clear();
    if (OtherItems) OtherItems->Clear();
    if (FChart) {
        FillSeriesItems(Items(), FGroup ? FGroup->Series() : static_cast<TCustomSeriesList*>(FChart->SeriesList()),
                        !FNames);
        if (OtherItems) OtherItems->Assign(Items());
    }
    const int index = Items()->IndexOfObject(OldSeries);
    if (index >= 0) SetSelectedSeries(OldSeries);
    else if (Items()->Count() > 0) SelectSeries(0);
    if (OnOtherItemsChange) OnOtherItemsChange(this);
    Refreshed();
}

// The selected series is read before FillSeries clears the rows, so the selection survives the
// refill.
void TChartListBox::UpdateSeries() { FillSeries(SelectedSeries()); }

// With multiple selection this adds the row and leaves the others selected. Callers that want a
// single row clear the rest first.
void TChartListBox::SelectSeries(int Index) {
    if (MultiSelect()) SetSelected(Index, true);
    else SetItemIndex(Index);
}

// A series without a row sets the index to -1. With multiple selection the item index alone does
// not select, so the row is marked too; rows already marked stay so.
void TChartListBox::SetSelectedSeries(TChartSeries* Value) {
    const int index = Items()->IndexOfObject(Value);
    SetItemIndex(index);
    if (index >= 0 && MultiSelect()) SetSelected(index, true);
}

// This can change the selection: with multiple selection and no row marked, the current row is
// marked and counts as selected. DeleteSeries and ChangeTypeSeries rely on that before they
// collect the list.
bool TChartListBox::AnySelected() {
    if (!MultiSelect()) return ItemIndex() >= 0;
    for (int i = 0; i < Items()->Count(); ++i)
        if (Selected(i)) return true;
    if (ItemIndex() >= 0 && ItemIndex() < Items()->Count()) {
        SetSelected(ItemIndex(), true);
        return true;
    }
    return false;
}

bool TChartListBox::RowSelected(int Index) const { return MultiSelect() ? Selected(Index) : ItemIndex() == Index; }

// The series come in row order, and rows without a series are skipped. Callers keep this copy
// because their changes can rebuild the rows.
std::vector<TChartSeries*> TChartListBox::SelectedList() {
    std::vector<TChartSeries*> out;
    if (MultiSelect()) {
        for (int i = 0; i < Items()->Count(); ++i)
            if (Selected(i))
                if (TChartSeries* s = Series(i)) out.push_back(s);
    } else if (TChartSeries* s = SelectedSeries()) {
        out.push_back(s);
    }
    return out;
}

void TChartListBox::RefreshDesigner() {
    if (FChart) FChart->RefreshDesigner();
}

// Exchanges two series in the rows and in the chart, and moves the selection to Index2. An index
// without a series leaves everything as it was.
void TChartListBox::SwapSeries(int Index1, int Index2) {
    TChartSeries* s1 = Series(Index1);
    TChartSeries* s2 = Series(Index2);
    if (!s1 || !s2 || !FChart) return;
    Items()->Exchange(Index1, Index2);
    // The companion list belongs to someone else and may be shorter, so both indexes are checked
    // against it.
    if (OtherItems && Index1 < OtherItems->Count() && Index2 < OtherItems->Count())
        OtherItems->Exchange(Index1, Index2);
    FChart->ExchangeSeries(s1, s2);
    if (OnChangeOrder) OnChangeOrder(this, s1, s2);
    if (TCustomForm* form = GetParentForm(this); form && CanFocus()) form->SetActiveControl(this);
    if (MultiSelect())
        for (int i = 0; i < Items()->Count(); ++i) SetSelected(i, false);
    // The series that was at Index1 now stands at Index2, so repeated moves carry the same series
    // along.
    SetItemIndex(Index2);
    SelectSeries(Index2);
    Refreshed();
    RefreshDesigner();
}

void TChartListBox::MoveCurrentUp() {
    const int index = ItemIndex();
    // Row 0 has nothing above it, and -1 means there is no current row.
    if (index > 0) SwapSeries(index, index - 1);
}

void TChartListBox::MoveCurrentDown() {
    const int index = ItemIndex();
    if (index >= 0 && index < Items()->Count() - 1) SwapSeries(index, index + 1);
}

// Returns true only after series have been deleted; an empty selection or a refused question gives
// false.
bool TChartListBox::DeleteSeries() {
    if (!AnySelected()) return false;
    std::vector<TChartSeries*> doomed = SelectedList();
    if (doomed.empty()) return false;
    if (AskDelete) {
        // Several series are asked about with one general text, a single one by its title or name.
        const AnsiString what = doomed.size() > 1 ? PlotMsg_SelectedSeries : SeriesTitleOrName(doomed.front());
        if (!PlotYesNoDelete(what, this)) return false;
    }
    // The series are collected first: freeing one deletes its row through
    // the chart's removal event, which would shift the rows under a loop.
    for (TChartSeries* s : doomed) delete s;
    if (Items()->Count() > 0) SelectSeries(0);
    Refreshed();
    RefreshDesigner();
    return true;
}

// No row is added here. The chart's add event reaches ChartEvent, which refills the list.
void TChartListBox::CloneSeries() {
    if (TChartSeries* s = SelectedSeries()) {
        CloneChartSeries(s);
        RefreshDesigner();
    }
}

// A cancelled gallery returns null and leaves the selection alone. Otherwise the new series
// becomes the only selected one.
TChartSeries* TChartListBox::AddSeriesGallery() {
    if (!PlotAddGalleryProc || !FChart) return nullptr;
    TChartSeries* added = PlotAddGalleryProc(Owner(), FChart, SelectedSeries());
    if (!added) return nullptr;
    if (MultiSelect())
        for (int i = 0; i < Items()->Count(); ++i) SetSelected(i, false);
    SetSelectedSeries(added);
    Refreshed();
    RefreshDesigner();
    return added;
}

// The gallery opens once, for the first selected series, and the class chosen there is applied to
// the others. Afterwards the same set is selected again.
void TChartListBox::ChangeTypeSeries() {
    if (!AnySelected() || !FChart || !PlotChangeGalleryProc) return;
    std::vector<TChartSeries*> list = SelectedList();
    if (list.empty()) return;
    TChartSeries* first = list.front();
    // The hook takes the series by reference and puts the replacement in its place. The list still
    // holds the old pointer, which the assignment below corrects.
    const TClass chosen = PlotChangeGalleryProc(Owner(), first);
    if (!chosen) return;
    list.front() = first;
    for (std::size_t i = 1; i < list.size(); ++i) ChangeSeriesType(list[i], chosen);
    // A new series takes its old one's place in the chart without an event
    // the list hears: the rows follow the chart's order again.
    FillSeries(first);
    if (MultiSelect())
        for (int i = 0; i < Items()->Count(); ++i) SetSelected(i, false);
    for (TChartSeries* s : list) SetSelectedSeries(s);
    Refreshed();
    RefreshDesigner();
}

bool TChartListBox::RenameSeries() {
    const int index = ItemIndex();
    TChartSeries* s = Series(index);
    if (!s) return false;
    // Called before and after the question, so that the result tells whether the visible text
    // really changed and not just whether OK was pressed.
    auto shown = [this, s] { return FNames ? s->Name() : SeriesTitleOrName(s); };
    const AnsiString before = shown();
    AnsiString text = before;
    if (InputQuery(PlotMsg_ChangeSeriesTitle, PlotMsg_NewSeriesTitle, text) && !text.IsEmpty()) {
        if (FNames) {
            s->SetName(text);
            // In names mode the row text is written directly. A new title comes back through the
            // title event in ChartEvent.
            Items()->SetStrings(index, text);
            s->Repaint();
        } else {
            // Text equal to the series' name is not stored as a title of its own.
            s->SetTitle(text == s->Name() ? AnsiString() : text);
        }
    }
    SelectSeries(index);
    return shown() != before;
}

void TChartListBox::ShowEditor() {
    const int index = ItemIndex();
    TChartSeries* s = Series(index);
    if (!s || !ShowSeriesTitle()) return;
    // The editor is made on first use and then kept. It has no owner, so the destructor frees it.
    if (!FEditor) {
        FEditor = new TTitleEditor(nullptr);
        FEditor->OnKeyDown = TKeyEvent(this, &TChartListBox::EditorKeyDown);
        FEditor->OnKeyPress = TKeyPressEvent(this, &TChartListBox::EditorKeyPress);
    }
    const TRect r = ItemRect(index);
    FEditor->SetParent(this);
    // The edit starts where the row's highlight does, two pixels before the title section, and is
    // one pixel taller than the row: 25 for a row of 24.
    FEditor->SetBounds(SectionLeft(clsTitle) - 2, r.Top, 216, r.Bottom - r.Top + 1);
    FEditor->SetText(SeriesTitleOrName(s));
    // The pointer is stored as a TObject pointer because CloseEditor reads it back as one; the two
    // casts have to match.
    FEditor->SetTag(reinterpret_cast<std::intptr_t>(static_cast<TObject*>(s)));
    FEditor->SetVisible(true);
    if (FEditor->CanFocus()) FEditor->SetFocus();
}

void TChartListBox::CloseEditor(bool Store) {
    // Calls with no visible editor do nothing, so MouseDown can call this on every press.
    if (!FEditor || !FEditor->Visible()) return;
    if (Store) {
        // The pointer is only looked up in the chart's list at first. It is used as a series once
        // it has been found there.
        auto* s = reinterpret_cast<TObject*>(FEditor->Tag());
        // The series may have gone while the editor was up.
        if (FChart && FChart->SeriesList()->IndexOf(static_cast<TChartSeries*>(s)) >= 0)
            static_cast<TChartSeries*>(s)->SetTitle(FEditor->Text());
    }
    FEditor->SetVisible(false);
    if (CanFocus()) SetFocus();
    Invalidate();
}

// Closes the editor and drops the typed text.
void TChartListBox::HideEditor() { CloseEditor(false); }

void TChartListBox::EditorKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN || Key == VK_F2) CloseEditor(true);
    else if (Key == VK_ESCAPE) CloseEditor(false);
}

void TChartListBox::EditorKeyPress(TObject*, char& Key) {
    // The character follows the key-down that closed the editor. Setting it to zero keeps the edit
    // from processing it.
    if (Key == '\r' || Key == 27) Key = 0;
}

void TChartListBox::SelectAll() {
    if (!MultiSelect()) return;
    TCustomListBox::SelectAll();
    RefreshDesigner();
}

void TChartListBox::SetCheckStyle(TCheckBoxesStyle Value) {
    if (FCheckStyle == Value) return;
    FCheckStyle = Value;
    if (Value == cbsRadio && FChart) {
        // Radio style allows one active series. The first active one stays and later ones are
        // switched off: with 1, 3 and 4 active, only 1 remains. If none is active, none is
        // switched on.
        bool first = true;
        for (int i = 0; i < FChart->SeriesCount(); ++i) {
            TChartSeries* s = FChart->Series(i);
            if (!s->Active()) continue;
            if (first) first = false;
            else s->SetActive(false);
        }
    }
    Invalidate();
}

void TChartListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* canvas = Canvas();
    const bool focused = Focused();
    // Without the focus the current row is also drawn as selected, in the inactive colour.
    const bool selected = State.Contains(odSelected) || (!focused && Index == ItemIndex());
    TColor back = Color();
    if (selected) back = focused ? clHighlight : clInactiveCaption;
    else if (State.Contains(odFocused)) back = clInactiveCaption;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(back);
    canvas->FillRect(Rect);
    canvas->Brush()->SetColor(Color());
    // The whole row has just been filled with the selection colour. This restores the list colour
    // to the left of the title, so that only the title looks highlighted.
    canvas->FillRect(TRect(Rect.Left, Rect.Top, SectionLeft(clsTitle) - 2, Rect.Bottom));
    TChartSeries* s = Series(Index);
    if (!s) return;
    if (ShowSeriesIcon()) {
        TPlotCanvas3D plot;
        plot.SetCanvas(canvas);
        PlotEnsureTypePicture(s);
        PlotDrawBitmapEditor(&plot, s, SectionLeft(clsIcon), Rect.Top);
    }
    // A series coloured point by point has no single colour to show, and DblClick offers no colour
    // dialog for it either.
    if (ShowSeriesColor() && !s->ColorEachPoint()) {
        const int left = SectionLeft(clsColor) - 2;
        // The swatch is 18 pixels wide, from left + 4 to left + 22, and in a row of 24 it is 16
        // high.
        const TRect r(left + 4, Rect.Top + 4, left + 26 - 4, Rect.Bottom - 4);
        PaintSeriesLegend(s, canvas, r);
    }
    if (ShowActiveCheck()) {
        // Centres a box of 13 pixels: in a row of 24 it starts (24 - 13) / 2 = 5 pixels below the
        // top.
        const int top = Rect.Top + (Rect.Bottom - Rect.Top - 13) / 2;
        PlotDrawCheckBox(SectionLeft(clsActive) + 2, top, canvas, s->Active(), Color(), FCheckStyle == cbsCheck);
    }
    if (ShowSeriesTitle()) {
        // A clear brush lets the text stand on the background already painted.
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->SetColor(selected ? clHighlightText : Font()->Color());
        const int h = canvas->TextHeight("W");
        canvas->TextOut(SectionLeft(clsTitle) + 1, Rect.Top + (ItemHeight() - h) / 2, Items()->Strings(Index));
    }
}

void TChartListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomListBox::MouseDown(Button, Shift, X, Y);
    // A press elsewhere in the list accepts the title being typed.
    CloseEditor(true);
    // DblClick receives no coordinates and takes them from here.
    FLastDown = TPoint{X, Y};
    // The second press of a double click must not start a drag, which would take the mouse before
    // the double click is handled.
    const bool dbl = FDblClicked || Shift.Contains(ssDouble);
    if (ItemIndex() >= 0) {
        const TPoint p{X, Y};
        const int row = ItemAtPos(p, true);
        TChartSeries* s = Series(row);
        if (s && PointInSection(p, clsActive)) {
            // Radio style makes the clicked series the only active one, and a second click leaves
            // it active. Check style toggles the clicked series alone.
            if (FCheckStyle == cbsRadio) {
                if (FChart)
                    for (int i = 0; i < FChart->SeriesCount(); ++i) FChart->Series(i)->SetActive(FChart->Series(i) == s);
            } else {
                s->SetActive(!s->Active());
            }
            // A series outside a chart sends no event that would bring ChartEvent to repaint the
            // row.
            if (!s->ParentChart()) Invalidate();
            if (OnChangeActive) OnChangeActive(this, s);
        } else if (s && PointInSection(p, clsTitle) && EnableDragSeries && !dbl && Button == mbLeft &&
                   !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl)) {
            // The drag takes the mouse from the list before its release, when
            // the list would tell of the new selection: tell of it now.
            Click();
            BeginDrag(false);
        }
    }
    FDblClicked = false;
    if (OnOtherItemsChange) OnOtherItemsChange(this);
}

void TChartListBox::Click() {
    TCustomListBox::Click();
    // MouseDown may already have reported this selection before a drag. Comparing with the last
    // one told avoids a second OnRefresh for it.
    if (SelectionNow() != FToldSelection) Refreshed();
}

// The item index, then the selected rows.
std::vector<int> TChartListBox::SelectionNow() const {
    // The item index leads, even when it is -1. With rows 1 and 2 marked and row 2 current the
    // result is 2, 1, 2, so a move of the current row alone also counts as a change.
    std::vector<int> rows{ItemIndex()};
    if (MultiSelect())
        for (int i = 0; i < Items()->Count(); ++i)
            if (Selected(i)) rows.push_back(i);
    return rows;
}

void TChartListBox::Refreshed() {
    // Recorded before the event, so that a Click caused by the handler compares with the new
    // state.
    FToldSelection = SelectionNow();
    if (OnRefresh) OnRefresh(this);
}

// Returns the row under the mouse, negative when there is none, and leaves the client position in
// Pos.
int TChartListBox::SeriesAtMousePos(TPoint& Pos) const {
    POINT screen{};
    GetCursorPos(&screen);
    Pos = ScreenToClient(TPoint(screen.x, screen.y));
    return ItemAtPos(Pos, true);
}

void TChartListBox::DblClick() {
    FDblClicked = true;
    TCustomListBox::DblClick();
    const TPoint p = FLastDown;
    const int row = ItemAtPos(p, true);
    TChartSeries* s = Series(row);
    // A double click can end with its row unselected, for instance with Ctrl held. Such a row is
    // ignored, since the change of type works on the selection.
    if (!s || !RowSelected(row)) return;
    if (PointInSection(p, clsIcon) && EnableChangeType) {
        ChangeTypeSeries();
    } else if (PointInSection(p, clsColor) && EnableChangeColor) {
        if (s->ColorEachPoint()) return;
        TColor color = s->GetSeriesColor();
        if (EditColorDialog(this, color)) {
            s->SetColorEachPoint(false);
            s->SetSeriesColor(color);
            if (OnChangeColor) OnChangeColor(this, s);
        }
    } else if (PointInSection(p, clsTitle)) {
        if (OnDblClickSeries) OnDblClickSeries(this, row);
    }
}

void TChartListBox::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomListBox::MouseMove(Shift, X, Y);
    const TPoint p{X, Y};
    // The hand appears just where a double click would open something: over the icon or colour of
    // a real row, with that change enabled, and not in the designer.
    TCursor cursor = crDefault;
    if (!ComponentState().Contains(csDesigning) && ItemAtPos(p, true) >= 0 &&
        ((PointInSection(p, clsIcon) && EnableChangeType) || (PointInSection(p, clsColor) && EnableChangeColor)))
        cursor = crHandPoint;
    SetCursor(cursor);
}

void TChartListBox::KeyUp(Word& Key, TShiftState Shift) {
    TCustomListBox::KeyUp(Key, Shift);
    // The Allow switches govern the keys only; code can still call these methods directly.
    if (Key == VK_INSERT && AllowAddSeries) AddSeriesGallery();
    else if (Key == VK_DELETE && AllowDeleteSeries) DeleteSeries();
    else if (Key == VK_F2 && SelectedSeries()) ShowEditor();
}

void TChartListBox::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    TCustomListBox::DragOver(Source, X, Y, State, Accept);
    // Set after the base call, so its answer is replaced: only a drag that began in this list is
    // accepted.
    Accept = Source == this && EnableDragSeries;
}

void TChartListBox::DragDrop(TObject* Source, int X, int Y) {
    TCustomListBox::DragDrop(Source, X, Y);
    if (Source != this || !EnableDragSeries) return;
    const int row = ItemAtPos(TPoint{X, Y}, true);
    const int from = ItemIndex();
    // The press made the dragged row current, so ItemIndex is the source. The two rows trade
    // places: dropping A on D in A, B, C, D gives D, B, C, A.
    if (row >= 0 && from >= 0 && row != from) SwapSeries(from, row);
}

void TChartListBox::ChartEvent(TPlotEvent* Event) {
    // Events that arrive during teardown would otherwise work on rows that are going away.
    if (FDestroying || ComponentState().Contains(csDestroying)) return;
    if (auto* e = dynamic_cast<TPlotSeriesEvent*>(Event)) {
        switch (e->Event) {
        case seAdd:
        // Adding and swapping affect the order, so the rows are rebuilt from the chart.
        case seSwap: UpdateSeries(); break;
        case seRemove: {
            // Only the one row is deleted, without a refill. With a group shown the series may
            // have no row, yet OnRemovedSeries still fires.
            const int row = Items()->IndexOfObject(e->Series);
            if (row >= 0) {
                Items()->Delete(row);
                if (OtherItems && row < OtherItems->Count()) OtherItems->Delete(row);
            }
            if (OnRemovedSeries) OnRemovedSeries(this, e->Series);
            break;
        }
        case seChangeTitle: {
            const int row = Items()->IndexOfObject(e->Series);
            if (row >= 0) Items()->SetStrings(row, FNames ? e->Series->Name() : SeriesTitleOrName(e->Series));
            break;
        }
        case seChangeColor:
        // Colour and active state are read from the series while drawing, so the rows need just a
        // repaint.
        case seChangeActive: Invalidate(); break;
        case seDataChanged: break;
        }
    } else if (dynamic_cast<TPlotView3DEvent*>(Event)) {
        Invalidate();
    }
}
