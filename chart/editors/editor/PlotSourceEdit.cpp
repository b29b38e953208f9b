// PlotSourceEdit: the base of the data-source pages.
#include "chart/editors/editor/PlotSourceEdit.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotEngine.h"
#include "platform/StdCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"

namespace {
// Form that lets the user pick the component a series takes its data from. FormShow binds the
// series and switches Apply off, and a change in the combo switches it on. That enabled state is
// the only record of unapplied changes, and FormCloseQuery reads it before letting the page go. A
// click on Apply runs the virtual ApplyChanges, where a derived page does its work and must switch
// the button off to report success. Derived pages can fill their list through
// AddComponentDataSource and swap the source through CheckReplaceSource.
const bool gPlotSourceEditForm = RegisterFormResource("TBaseSourceEditor",
#include "PlotSourceEdit.dfm.inc"
);
// The comma expression gives a constant to initialise, so the registration runs during static
// initialisation, before a form needs the combo class by name.
const bool gPlotSourceEditClasses = (RegisterClasses({TComboBox::StaticClass()}), true);
}  // namespace

KW_IMPLEMENT_CLASS(TBaseSourceEditor)
void TBaseSourceEditor::DescribeClass(TClassBuilder<TBaseSourceEditor>& c) {
    // These strings must match the names in the form resource, or the control pointers stay null
    // and the events find no handler.
    c.Field("Pan", &TBaseSourceEditor::Pan);
    c.Field("LLabel", &TBaseSourceEditor::LLabel);
    c.Field("CBSources", &TBaseSourceEditor::CBSources);
    c.Field("BApply", &TBaseSourceEditor::BApply);
    c.Method("FormCreate", &TBaseSourceEditor::FormCreate);
    c.Method("FormShow", &TBaseSourceEditor::FormShow);
    c.Method("FormCloseQuery", &TBaseSourceEditor::FormCloseQuery);
    c.Method("CBSourcesChange", &TBaseSourceEditor::CBSourcesChange);
    c.Method("BApplyClick", &TBaseSourceEditor::BApplyClick);
}

TBaseSourceEditor::TBaseSourceEditor(TComponent* AOwner) : TForm(AOwner) {}

void TBaseSourceEditor::FormCreate(TObject*) { SetAlign(alClient); }

void TBaseSourceEditor::FormShow(TObject*) {
    // Read again at each showing, since the page may be shown for another series; it can be null,
    // which the methods below check for.
    TheSeries = PlotPageElement<TChartSeries>(this);
    BApply->SetEnabled(false);
}

// As long as a page does not override this, AddComponentDataSource lists nothing.
bool TBaseSourceEditor::IsValid(TComponent*) { return false; }

void TBaseSourceEditor::CBSourcesChange(TObject*) { BApply->SetEnabled(true); }

void TBaseSourceEditor::BApplyClick(TObject*) { ApplyChanges(); }

// Asks only when Apply is enabled. Yes closes the page only if ApplyChanges switched the button
// off, so an override that leaves it on keeps the page open.
void TBaseSourceEditor::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = true;
    if (!BApply->Enabled()) return;
    switch (MessageDlg(PlotMsg_SureToApply, mtConfirmation, mbYesNoCancel, 0)) {
        case mrYes:
            BApply->Click();
            // Closes only when the changes were taken.
            CanClose = !BApply->Enabled();
            break;
        case mrNo:
            // Drops the pending state, so a second close query does not ask again.
            BApply->SetEnabled(false);
            break;
        default:
            CanClose = false;
            break;
    }
}

// The cheap tests come first: null arguments, then a component already in Items, then one the
// series already uses, and last the page's and the chart's own checks. A component that fails one
// is left out without a message.
void TBaseSourceEditor::AddComponentDataSource(TComponent* AComponent, TStrings* Items, bool AddCurrent) {
    if (!AComponent || !Items || !TheSeries) return;
    if (Items->IndexOfObject(AComponent) != -1) return;
    if (!AddCurrent && TheSeries->DataSources().IndexOf(AComponent) != -1) return;
    if (!IsValid(AComponent)) return;
    if (!SkipValidation) {
        TCustomAxisPanel* chart = TheSeries->ParentChart();
        if (!chart || !chart->IsValidDataSource(TheSeries, AComponent)) return;
    }
    // A series titled "Sales" is listed as "Sales"; without a title its name is used. If its owner
    // is a form named Form2 that does not own the edited series, the entry becomes "Form2.Sales",
    // which tells apart equal names on different forms.
    AnsiString text;
    if (auto* series = dynamic_cast<TChartSeries*>(AComponent))
        text = series->Title().IsEmpty() ? series->Name() : series->Title();
    else
        text = AComponent->Name();
    TComponent* owner = AComponent->Owner();
    if (owner && owner != TheSeries->Owner() && !owner->Name().IsEmpty()) text = owner->Name() + "." + text;
    Items->AddObject(text, AComponent);
}

// Does nothing when Source is already in use, so the current source is never freed and then set
// again. An old source that the series does not own is only unlinked, not deleted.
void TBaseSourceEditor::CheckReplaceSource(TComponent* Source) {
    if (!TheSeries || TheSeries->DataSource() == Source) return;
    TComponent* old = TheSeries->DataSource();
    if (old && old->Owner() == TheSeries) {
        // The links are cut in both directions before the delete, so neither side is left holding
        // a pointer to the other.
        TheSeries->RemoveDataSource(old);
        if (auto* oldSource = dynamic_cast<TPlotSeriesSource*>(old)) oldSource->SetSeries(nullptr);
        delete old;
    }
    TheSeries->SetDataSource(nullptr);
    // A source that already has a series keeps it. A free one learns its series before it is
    // attached, so it is already bound when SetDataSource runs.
    if (auto* source = dynamic_cast<TPlotSeriesSource*>(Source))
        if (!source->Series()) source->SetSeries(TheSeries);
    TheSeries->SetDataSource(Source);
}
