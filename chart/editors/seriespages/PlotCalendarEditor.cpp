// PlotCalendarEditor: the calendar page.
#include "chart/editors/seriespages/PlotCalendarEditor.h"

#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/dialogs/PlotCustomShapeEditor.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotConst.h"
#include "chart/series/PlotCalendar.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"

namespace {
// Edits a calendar series: its pen, its visibility and upper-case options, and the look of six
// kinds of cell, each in an embedded shape editor on its own page. FormShow takes the series,
// places or refreshes the six editors and fills the check boxes while FFilling is set. The click
// handlers then write single options to the series or to one of its cells. Notification clears the
// kept pointers when the series or an embedded editor is destroyed, so the next show starts from
// valid ones.
const bool gCalendarForm = RegisterFormResource("TCalendarSeriesEditor",
#include "PlotCalendarEditor.dfm.inc"
);
const bool gPlotCalendarEditorClasses = (RegisterClasses({TButtonPen::StaticClass(), TPageControl::StaticClass(),
                                        TTabSheet::StaticClass()}),
                       true);
// Registering the page class lets it be found by name without a call to
// PlotCalendarEditorInitialization.
const bool gPlotCalendarEditorRegistered = (RegisterClass(TCalendarSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(TCalendarSeriesEditor)
void TCalendarSeriesEditor::DescribeClass(TClassBuilder<TCalendarSeriesEditor>& c) {
    using T = TCalendarSeriesEditor;
    // These names tie the resource to the members; the Page controls named here are the hosts that
    // FormShow fills with shape editors.
    c.Field("PageControl1", &T::PageControl1);
    c.Field("TabOptions", &T::TabOptions);
    c.Field("ButtonPen1", &T::ButtonPen1);
    c.Field("CBWeekDays", &T::CBWeekDays);
    c.Field("CBWeekUpper", &T::CBWeekUpper);
    c.Field("CBTrailing", &T::CBTrailing);
    c.Field("CBToday", &T::CBToday);
    c.Field("CBMonths", &T::CBMonths);
    c.Field("CBMonthUpper", &T::CBMonthUpper);
    c.Field("CBPrevious", &T::CBPrevious);
    c.Field("CBNext", &T::CBNext);
    c.Field("TabDays", &T::TabDays);
    c.Field("PageDays", &T::PageDays);
    c.Field("TabWeekDays", &T::TabWeekDays);
    c.Field("PageWeekDays", &T::PageWeekDays);
    c.Field("TabToday", &T::TabToday);
    c.Field("PageToday", &T::PageToday);
    c.Field("TabSunday", &T::TabSunday);
    c.Field("PageSunday", &T::PageSunday);
    c.Field("TabTrailing", &T::TabTrailing);
    c.Field("PageTrailing", &T::PageTrailing);
    c.Field("TabMonths", &T::TabMonths);
    c.Field("PageMonths", &T::PageMonths);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBWeekDaysClick", &T::CBWeekDaysClick);
    c.Method("CBWeekUpperClick", &T::CBWeekUpperClick);
    c.Method("CBTrailingClick", &T::CBTrailingClick);
    c.Method("CBTodayClick", &T::CBTodayClick);
    c.Method("CBMonthsClick", &T::CBMonthsClick);
    c.Method("CBMonthUpperClick", &T::CBMonthUpperClick);
    c.Method("CBPreviousClick", &T::CBPreviousClick);
    c.Method("CBNextClick", &T::CBNextClick);
}

TCalendarSeriesEditor::TCalendarSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

// Marks the controls as being filled from creation until the end of the first FormShow.
void TCalendarSeriesEditor::FormCreate(TObject*) { FFilling = true; }

void TCalendarSeriesEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    // The component may already be partly destroyed, so it is only compared by address and not
    // used.
    if (AComponent == static_cast<TComponent*>(FSeries)) {
        FSeries = nullptr;
        // The pen belongs to the series, so the button must let go of it. The button itself can be
        // null if the form has not been loaded.
        if (ButtonPen1) ButtonPen1->LinkPen(nullptr);
    }
    // A cleared slot makes the next FormShow insert a new editor on that page.
    for (TFormPlotShape*& shape : FShapes)
        if (AComponent == shape) shape = nullptr;
}

void TCalendarSeriesEditor::FormShow(TObject*) {
    // When no series is found, the previous FSeries is kept; the same series again needs no new
    // subscription.
    if (auto* series = PlotPageElement<TCalendarSeries>(this); series && series != FSeries) {
        // Ends the subscription to the old series, so that only the current one reports its
        // destruction here.
        if (FSeries) FSeries->RemoveFreeNotification(this);
        FSeries = series;
        FSeries->FreeNotification(this);
    }
    FFilling = true;
    if (FSeries) {
        // The two arrays run in parallel and must keep the same order: index 2, for example, pairs
        // Today() with PageToday. FShapes uses the same index.
        TPlotCustomShape* cells[6] = {FSeries->Days(),     FSeries->WeekDays(), FSeries->Today(),
                                      FSeries->Sunday(),   FSeries->Trailing(), FSeries->Months()};
        TPageControl* pages[6] = {PageDays, PageWeekDays, PageToday, PageSunday, PageTrailing, PageMonths};
        // Placed once per page: a second show refreshes the editors in place.
        for (int i = 0; i < 6; ++i) {
            if (!FShapes[i]) {
                FShapes[i] = InsertPlotObjectForm(pages[i], cells[i]);
                // Asks for word of the editor's destruction, on which Notification relies to clear
                // the slot.
                FShapes[i]->FreeNotification(this);
            } else {
                // The cell is passed again because FSeries may have changed since the editor was
                // placed.
                FShapes[i]->RefreshControls(cells[i]);
            }
        }
        ButtonPen1->LinkPen(FSeries->Pen());
        CBWeekDays->SetChecked(FSeries->WeekDays()->Visible());
        CBWeekUpper->SetChecked(FSeries->WeekDays()->UpperCase());
        CBTrailing->SetChecked(FSeries->Trailing()->Visible());
        CBToday->SetChecked(FSeries->Today()->Visible());
        CBMonths->SetChecked(FSeries->Months()->Visible());
        CBMonthUpper->SetChecked(FSeries->Months()->UpperCase());
        CBPrevious->SetChecked(FSeries->GetPreviousVisible());
        CBNext->SetChecked(FSeries->GetNextVisible());
    }
    // Set outside the series test, so the upper-case boxes are hidden for languages without
    // capitals even when there is no series.
    CBWeekUpper->SetVisible(PlotLanguageCanUpper);
    CBMonthUpper->SetVisible(PlotLanguageCanUpper);
    FFilling = false;
}

// Visibility of the week days belongs to the cell object that PageWeekDays also edits, not to the
// series itself.
void TCalendarSeriesEditor::CBWeekDaysClick(TObject*) {
    if (CanChange()) FSeries->WeekDays()->SetVisible(CBWeekDays->Checked());
}

void TCalendarSeriesEditor::CBWeekUpperClick(TObject*) {
    if (CanChange()) FSeries->WeekDays()->SetUpperCase(CBWeekUpper->Checked());
}

void TCalendarSeriesEditor::CBTrailingClick(TObject*) {
    if (CanChange()) FSeries->Trailing()->SetVisible(CBTrailing->Checked());
}

void TCalendarSeriesEditor::CBTodayClick(TObject*) {
    if (CanChange()) FSeries->Today()->SetVisible(CBToday->Checked());
}

void TCalendarSeriesEditor::CBMonthsClick(TObject*) {
    if (CanChange()) FSeries->Months()->SetVisible(CBMonths->Checked());
}

void TCalendarSeriesEditor::CBMonthUpperClick(TObject*) {
    if (CanChange()) FSeries->Months()->SetUpperCase(CBMonthUpper->Checked());
}

// Unlike the cell options above, the previous and next settings are stored on the series directly.
void TCalendarSeriesEditor::CBPreviousClick(TObject*) {
    if (CanChange()) FSeries->SetPreviousVisible(CBPrevious->Checked());
}

void TCalendarSeriesEditor::CBNextClick(TObject*) {
    if (CanChange()) FSeries->SetNextVisible(CBNext->Checked());
}

// Registers the page class once more, as the static initialiser has already done so.
void PlotCalendarEditorInitialization() { RegisterClass(TCalendarSeriesEditor::StaticClass()); }
