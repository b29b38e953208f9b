// PlotFuncEdit: the function page of the series editor.
#include "chart/editors/editor/PlotFuncEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotSelectList.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotProcs.h"
#include "platform/StdCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"

#include <memory>
#include <vector>

namespace {
// The constant is there for its initializer: registration runs during static initialisation,
// before an editor can be built from the resource.
const bool gPlotFuncEditForm = RegisterFormResource("TPlotFuncEditor",
#include "PlotFuncEdit.dfm.inc"
);
// The option pages are reached by name; their units register them.
const bool gPlotFuncEditClasses = (RegisterClasses({TPageControl::StaticClass(), TTabSheet::StaticClass(), TComboBox::StaticClass()}),
                       true);
}  // namespace

// FormShow fills the lists from the series and ends in ChooseFunction, which lays out the pages
// for the selected function class. Picking a function there puts it on the series at once, while
// the sources stay in the controls until ApplyChanges writes them. Chart events come back through
// SeriesEvent and refill the lists.
KW_IMPLEMENT_CLASS(TPlotFuncEditor)
void TPlotFuncEditor::DescribeClass(TClassBuilder<TPlotFuncEditor>& c) {
    // The strings are the names by which the form resource reaches these members, so renaming a
    // control or handler means changing the string and the resource together.
    c.Field("PageControl1", &TPlotFuncEditor::PageControl1);
    c.Field("TabSource", &TPlotFuncEditor::TabSource);
    c.Field("TabOptions", &TPlotFuncEditor::TabOptions);
    c.Field("PanSingle", &TPlotFuncEditor::PanSingle);
    c.Field("LSingle", &TPlotFuncEditor::LSingle);
    c.Field("CBSingle", &TPlotFuncEditor::CBSingle);
    c.Field("LValues", &TPlotFuncEditor::LValues);
    c.Field("CBValues", &TPlotFuncEditor::CBValues);
    c.Field("BNone", &TPlotFuncEditor::BNone);
    c.Field("Timer1", &TPlotFuncEditor::Timer1);
    c.Field("Timer2", &TPlotFuncEditor::Timer2);
    c.Method("FormShow", &TPlotFuncEditor::FormShow);
    c.Method("FormDestroy", &TPlotFuncEditor::FormDestroy);
    c.Method("CBSourcesChange", &TPlotFuncEditor::CBSourcesChange);
    c.Method("BApplyClick", &TPlotFuncEditor::BApplyClick);
    c.Method("CBSingleChange", &TPlotFuncEditor::CBSingleChange);
    c.Method("CBValuesChange", &TPlotFuncEditor::CBValuesChange);
    c.Method("BNoneClick", &TPlotFuncEditor::BNoneClick);
    c.Method("Timer1Timer", &TPlotFuncEditor::Timer1Timer);
    c.Method("Timer2Timer", &TPlotFuncEditor::Timer2Timer);
}

// The listener's callback captures this object, so it must be detached before the object goes.
// Nothing is listened to yet: FormShow attaches it once the series is known.
TPlotFuncEditor::TPlotFuncEditor(TComponent* AOwner)
    : TBaseSourceEditor(AOwner), FListening(this, [this](int Event, TChartSeries* Series) { SeriesEvent(Event, Series); }) {}

TPlotFuncEditor::~TPlotFuncEditor() { FormDestroy(this); }

// Called by the destructor: the form's own OnDestroy would come after this
// class is gone.
void TPlotFuncEditor::FormDestroy(TObject*) {
    // The flag goes up before detaching, so an event arriving meanwhile is dropped by SeriesEvent.
    // Both steps can be repeated, which matters because the handler is also registered for the
    // form resource.
    FDestroying = true;
    FListening.ListenTo(nullptr);
}

// Embedded forms can be freed from elsewhere. Clearing the pointers here keeps the null checks in
// FillSeries and ApplyChanges valid and stops ShowOptionsForm from deleting a page twice.
void TPlotFuncEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TBaseSourceEditor::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    FListening.Removed(AComponent);
    if (AComponent == ISources) ISources = nullptr;
    if (AComponent == TheFormFunction) TheFormFunction = nullptr;
}

void TPlotFuncEditor::SeriesEvent(int Event, TObject* Series) {
    if (FDestroying || ComponentState().Contains(csDestroying)) return;
    if (Event != seAdd && Event != seRemove && Event != seSwap) return;
    // An event about the edited series itself does not refill the lists, it just turns Apply off.
    // An event without a series goes to the refill branch.
    if (Series && Series == TheSeries)
        BApply->SetEnabled(false);
    else if (TheSeries)
        FillSeries();
}

void TPlotFuncEditor::FillFunctions() {
    TStrings* items = CBSources->Items();
    items->BeginUpdate();
    items->Clear();
    // Each item's object slot carries a class pointer, not an instance, and FunctionClass reads it
    // back. This entry carries null, which the rest of the editor takes as no function.
    items->AddObject(PlotMsg_FunctionNone, nullptr);
    if (PlotSeriesTypes)
        for (int t = 0; t < PlotSeriesTypes->Count(); ++t) {
            TPlotSeriesType* type = PlotSeriesTypes->Get(t);
            // Entries that pair a function with a series class are gallery charts, so just those
            // with a function alone are listed.
            if (!type->FunctionClass || type->SeriesClass) continue;
            auto* object = reinterpret_cast<TObject*>(const_cast<TClassInfo*>(type->FunctionClass));
            // Several gallery entries may share one function class; the first one met gives the
            // text.
            if (items->IndexOfObject(object) != -1) continue;
            // A gallery name may run over lines; the list shows it on one.
            AnsiString text = type->DescriptionText();
            // The pair is replaced before the single characters, so "A\r\nB" becomes "A B".
            // Replacing '\n' first would break up the pair and leave the '\r' in the text.
            text = StringReplace(text, "\r\n", " ", {rfReplaceAll});
            for (const char separator : {'\n', PlotLineSeparator})
                text = StringReplace(text, AnsiString(separator), " ", {rfReplaceAll});
            items->AddObject(text, object);
        }
    items->EndUpdate();
}

// Null stands for both no selection and the entry without a function, so callers treat the two
// alike.
TClass TPlotFuncEditor::FunctionClass() const {
    const int index = CBSources->ItemIndex();
    if (index < 0 || index >= CBSources->Items()->Count()) return nullptr;
    return reinterpret_cast<TClass>(CBSources->Items()->Objects(index));
}

void TPlotFuncEditor::FormShow(TObject* Sender) {
    TBaseSourceEditor::FormShow(Sender);
    PageControl1->SetActivePage(TabSource);
    FListening.ListenTo(TheSeries ? TheSeries->ParentChart() : nullptr);
    // The chooser is built on the first show and kept for later ones; the height trims would add
    // up if they ran each time.
    if (!ISources) {
        ISources = static_cast<TSelectListForm*>(NewFormOfClass(TSelectListForm::StaticClass(), this));
        ISources->FromList->SetHeight(ISources->FromList->Height() - 5);
        ISources->ToList->SetHeight(ISources->ToList->Height() - 5);
        ISources->SetHeight(ISources->Height() - 8);
        ISources->SetAlign(alClient);
        ISources->OnChange = TNotifyEvent(this, &TPlotFuncEditor::CBSourcesChange);
        AddFormTo(ISources, TabSource, TheSeries);
        PlotTranslateControl(ISources);
    }
    FillFunctions();
    if (!TheSeries) return;
    FillSeries();
    TPlotFunction* function = TheSeries->GetFunction();
    // The list is sorted: "Copy" need not be first.
    const int copy = CBSources->Items()->IndexOf(PlotMsg_FunctionNone);
    int index = copy;
    if (function) {
        index = CBSources->Items()->IndexOfObject(reinterpret_cast<TObject*>(const_cast<TClassInfo*>(function->ClassType())));
        // A function whose class is not in the list falls back to the entry without a function.
        if (index < 0) index = copy;
    }
    CBSources->SetItemIndex(index);
    CBSourcesChange(CBSources);
    // This comes after CBSourcesChange, which can change the button itself. Apply starts enabled
    // just for a series with neither function nor data source.
    BApply->SetEnabled(!function && !TheSeries->DataSource());
    ISources->EnableButtons();
}

void TPlotFuncEditor::FillSeries() {
    if (!TheSeries) return;
    CBSingle->Items()->Clear();
    TStrings* from = ISources ? ISources->FromList->Items() : nullptr;
    TStrings* to = ISources ? ISources->ToList->Items() : nullptr;
    if (from) from->Clear();
    TCustomAxisPanel* chart = TheSeries->ParentChart();
    auto addCandidates = [&](TComponent* owner, const AnsiString& prefix) {
        if (!owner) return;
        for (int t = 0; t < owner->ComponentCount(); ++t) {
            auto* series = dynamic_cast<TChartSeries*>(owner->Components(t));
            if (!series || series->ComponentState().Contains(csDestroying)) continue;
            // Without a parent chart no series qualifies, so both candidate lists stay empty.
            if (!chart || !chart->IsValidDataSource(TheSeries, series)) continue;
            const AnsiString text = prefix + (series->Title().IsEmpty() ? series->Name() : series->Title());
            CBSingle->Items()->AddObject(text, series);
            // The single-source combo gets every valid candidate, but the chooser's left list
            // leaves out those already used as sources, which go in the right list below.
            if (from && TheSeries->DataSources().IndexOf(series) == -1) from->AddObject(text, series);
        }
    };
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    if (main && main->FormStyle() == fsMDIForm) {
        for (int t = 0; t < Screen->FormCount(); ++t) {
            TCustomForm* child = Screen->Forms(t);
            // In an MDI application the candidates come from all child windows, so the caption
            // tells them apart: series "Line1" in window "Sales" shows as "Sales Line1".
            if (child->FormStyle() == fsMDIChild) addCandidates(child, child->Caption() + " ");
        }
    } else {
        addCandidates(TheSeries->Owner(), AnsiString());
    }
    if (to) {
        to->Clear();
        for (int t = 0; t < TheSeries->DataSources().Count(); ++t) {
            auto* series = dynamic_cast<TChartSeries*>(TheSeries->DataSources()[t]);
            if (!series) continue;
            to->AddObject(series->Title().IsEmpty() ? series->Name() : series->Title(), series);
            if (from) {
                const int i = from->IndexOfObject(series);
                if (i != -1) from->Delete(i);
            }
        }
    }
    if (!PanSingle->Visible()) return;
    auto* source = dynamic_cast<TChartSeries*>(TheSeries->DataSource());
    if (source) {
        const int index = CBSingle->Items()->IndexOfObject(source);
        if (index != CBSingle->ItemIndex()) {
            CBSingle->SetItemIndex(index);
            // Filling: Apply stays as it was.
            FFilling = true;
            try {
                // This reloads CBValues with the value lists of the source, which must happen
                // before the stored value source is looked up in it below.
                CBSingleChange(CBSingle);
            } catch (...) {
                // The flag has to drop on the failing path too, or later choices by the user would
                // no longer enable Apply.
                FFilling = false;
                throw;
            }
            FFilling = false;
        }
        const AnsiString valueSource = TheSeries->MandatoryList()->ValueSource();
        // An empty value source selects the first entry; a name the source does not have gives -1,
        // so nothing is selected.
        const int value = valueSource.IsEmpty() ? 0 : CBValues->Items()->IndexOf(valueSource);
        CBValues->SetItemIndex(CBValues->Items()->Count() ? value : -1);
    } else {
        CBSingle->SetItemIndex(-1);
    }
}

void TPlotFuncEditor::TryCreateNewFunction() {
    if (!TheSeries) return;
    TClass functionClass = FunctionClass();
    if (!functionClass) {
        TheSeries->SetFunction(nullptr);
        return;
    }
    TPlotFunction* current = TheSeries->GetFunction();
    // A function of the same class is kept with its options, so calling this again from
    // ApplyChanges does not reset what the option page has written.
    if (current && current->ClassType() == functionClass) return;
    TheSeries->SetFunction(nullptr);
    TheSeries->SetFunction(CreateNewPlotFunction(TheSeries, functionClass));
    BApply->SetEnabled(false);
}

void TPlotFuncEditor::ShowOptionsForm(const AnsiString& EditorClass) {
    // The old page goes first, whatever follows. With an empty or unregistered editor class there
    // is then no page, and the Options tab is hidden.
    delete TheFormFunction;
    TheFormFunction = nullptr;
    TClass formClass = EditorClass.IsEmpty() ? nullptr : GetClass(EditorClass);
    if (!formClass) {
        TabOptions->SetTabVisible(false);
        return;
    }
    TheFormFunction = NewFormOfClass(formClass, this);
    PlotTranslateControl(TheFormFunction);
    TheFormFunction->SetAlign(alClient);
    PlotKeepSpinEdits(TheFormFunction, {.UntilApply = true});
    // "Options" may not be showing yet: the page loads its function as it is
    // embedded all the same, so that Apply writes what the page shows.
    AddFormTo(TheFormFunction, TabOptions, TheSeries ? TheSeries->GetFunction() : nullptr);
}

void TPlotFuncEditor::CBSourcesChange(TObject* Sender) {
    TBaseSourceEditor::CBSourcesChange(Sender);
    // The chooser's moves come here too: they only enable Apply.
    if (Sender && Sender == ISources) return;
    // Showing the chooser focuses its list and hiding it drops the focus:
    // a user walking the function list with the keys keeps it.
    const bool listFocused = CBSources->Focused();
    ChooseFunction();
    if (listFocused && !CBSources->Focused() && CBSources->CanFocus()) CBSources->SetFocus();
}

void TPlotFuncEditor::ChooseFunction() {
    TClass functionClass = FunctionClass();
    TabOptions->SetTabVisible(functionClass != nullptr);
    if (functionClass) {
        // The function is created on the series before its page is shown, because ShowOptionsForm
        // hands the series' function to the page to load.
        TryCreateNewFunction();
        // A throwaway instance is made to read the class's flags and editor name, which works even
        // when there is no series. It is freed at the end of this block.
        std::unique_ptr<TPlotFunction> temp(dynamic_cast<TPlotFunction*>(functionClass->CreateComponent(nullptr)));
        const bool noSource = temp && temp->NoSourceNeeded;
        // A function that needs no source hides this panel even if OneSourceOnly is set; one that
        // takes several sources gets the chooser instead.
        PanSingle->SetVisible(temp && !noSource && temp->OneSourceOnly);
        if (PanSingle->Visible()) {
            const bool choice = !temp->HideValueListChoice;
            LValues->SetVisible(choice);
            CBValues->SetVisible(choice);
        }
        ShowOptionsForm(temp ? temp->GetEditorClass() : AnsiString());
        if (noSource) {
            // ShowOptionsForm may have hidden this tab. It is shown and made active before the
            // source tab is hidden, so the active page is not the one that disappears.
            TabOptions->SetTabVisible(true);
            PageControl1->SetActivePage(TabOptions);
            TabSource->SetTabVisible(false);
        } else {
            TabSource->SetTabVisible(true);
        }
        if ((noSource || (TheSeries && TheSeries->DataSource())) && TheFormFunction) Timer1->SetEnabled(true);
    } else {
        // Here the series keeps its function; ApplyChanges removes it through
        // TryCreateNewFunction.
        TabSource->SetTabVisible(true);
        PanSingle->SetVisible(false);
        delete TheFormFunction;
        TheFormFunction = nullptr;
    }
    if (ISources) {
        // The chooser and the single-source panel are alternatives: exactly one of them is visible
        // on the source page.
        ISources->SetVisible(!PanSingle->Visible());
        if (ISources->Visible()) Timer2->SetEnabled(true);
    }
}

void TPlotFuncEditor::Timer1Timer(TObject*) {
    // The timer works as a one-shot. Left running, it would keep pulling the user back to this
    // page.
    Timer1->SetEnabled(false);
    if (TabOptions->TabVisible()) PageControl1->SetActivePage(TabOptions);
}

void TPlotFuncEditor::Timer2Timer(TObject*) {
    Timer2->SetEnabled(false);
    // A function without sources also makes the chooser visible and so starts this timer; the
    // check then leaves the options page in front, as the source tab is hidden.
    if (TabSource->TabVisible()) PageControl1->SetActivePage(TabSource);
}

void TPlotFuncEditor::CBSingleChange(TObject*) {
    if (!FFilling) BApply->SetEnabled(true);
    auto* source = CBSingle->ItemIndex() >= 0
                       ? dynamic_cast<TChartSeries*>(CBSingle->Items()->Objects(CBSingle->ItemIndex()))
                       : nullptr;
    CBValues->Items()->Clear();
    CBValues->SetEnabled(source != nullptr);
    BNone->SetEnabled(source != nullptr);
    if (!source) return;
    // The first list holds the positions: it is no value to compute from.
    for (int t = 1; t < source->ValuesList().Count(); ++t) CBValues->Items()->Add(source->ValuesList()[t]->Name());
    // For a source with the lists X, Open and Close the combo holds Open and Close, and index 0
    // selects Open. A source with just the first list leaves nothing to select.
    CBValues->SetItemIndex(CBValues->Items()->Count() ? 0 : -1);
}

void TPlotFuncEditor::CBValuesChange(TObject*) { BApply->SetEnabled(true); }

void TPlotFuncEditor::BNoneClick(TObject*) {
    CBSingle->SetItemIndex(-1);
    // Setting the index from code raises no change event, so the handler is called directly to
    // empty the value combo and enable Apply.
    CBSingleChange(CBSingle);
}

void TPlotFuncEditor::BApplyClick(TObject* Sender) { TBaseSourceEditor::BApplyClick(Sender); }

void TPlotFuncEditor::ApplyChanges() {
    if (!TheSeries) return;
    // The option page writes first; a field that does not convert stops
    // Apply before the sources change.
    if (TheFormFunction && TheFormFunction->OnCloseQuery) {
        bool canClose = true;
        // The answer in canClose is not read. The call comes before BeginUpdate, so an exception
        // from the page leaves no update open.
        TheFormFunction->OnCloseQuery(TheFormFunction, canClose);
    }
    TheSeries->BeginUpdate();
    try {
        if (PanSingle->Visible()) {
            auto* source = CBSingle->ItemIndex() >= 0
                               ? dynamic_cast<TChartSeries*>(CBSingle->Items()->Objects(CBSingle->ItemIndex()))
                               : nullptr;
            if (!source) {
                TheSeries->SetDataSource(nullptr);
                // The value source is cleared along with the data source, so no list name of the
                // former source stays behind.
                TheSeries->MandatoryList()->SetValueSource(AnsiString());
            } else {
                TheSeries->SetDataSource(source);
                TheSeries->MandatoryList()->SetValueSource(
                    CBValues->ItemIndex() >= 0 ? CBValues->Items()->Strings(CBValues->ItemIndex()) : AnsiString());
            }
        } else if (ISources && ISources->ToList->Items()->Count() > 0) {
            TStrings* to = ISources->ToList->Items();
            std::vector<TChartSeries*> sources;
            for (int t = 0; t < to->Count(); ++t)
                if (auto* source = dynamic_cast<TChartSeries*>(to->Objects(t))) {
                    // Each source is checked and collected before the series' own list is cleared,
                    // so an exception from a check leaves the existing sources as they were.
                    TheSeries->CheckOtherSeries(source);
                    sources.push_back(source);
                }
            TheSeries->DataSources().Clear();
            for (TChartSeries* source : sources) TheSeries->DataSources().Add(source);
        } else {
            TheSeries->SetDataSource(nullptr);
        }
        // The function follows the sources inside the same update, so the series is not left open
        // to a recalculation between the two changes.
        TryCreateNewFunction();
    } catch (...) {
        TheSeries->EndUpdate();
        throw;
    }
    TheSeries->EndUpdate();
    // The check waits until the update is closed and the new sources and function are both in
    // place. After an exception neither it nor the disabling of Apply is reached.
    TheSeries->CheckDataSource();
    BApply->SetEnabled(false);
}
