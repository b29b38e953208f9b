// PlotEdiSeri: the series editor page and the editor lookup of a series.
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/dialogs/PlotTypePictures.h"

#include "chart/editors/dialogs/PlotCustomShapeEditor.h"
#include "chart/editors/dialogs/PlotFormatting.h"
#include "chart/editors/editor/PlotFuncEdit.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/editors/editor/PlotXMLSourceEdit.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotProcs.h"
#include "chart/engine/PlotSeries.h"
#include "chart/tools/RazAradeGrid.h"
#include "platform/StdCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"

#include <algorithm>
#include <memory>

// Two optional hooks for code outside the form: a plain function pointer and a closure. FormShow
// tests each one and calls it with the form and the chart of the series being edited. When both
// are set, both run, the function pointer first.
TOnCreateEditSeries InternalOnCreateEditSeries = nullptr;
TOnCreateEditSeriesObj InternalOnCreateEditSeriesObj;

// Looks the page class up by the name the series gives, so the class has to be registered under
// that same name. A null result is a normal answer, for a null series or an empty name, and makes
// RebuildTabs hide the type's own tab.
TClass SeriesEditorForm(TChartSeries* Series) {
    if (!Series) return nullptr;
    const AnsiString name = Series->GetEditorClass();
    return name.IsEmpty() ? nullptr : GetClass(name);
}

namespace {
// The constant exists for its initializer: registering the form's resource is the side effect
// wanted, and the bool merely gives the call a place to run during static initialization.
const bool gPlotEdiSeriForm = RegisterFormResource("TFormPlotSeries",
#include "PlotEdiSeri.dfm.inc"
);
// The comma expression drops the result of RegisterClasses and yields true, which makes the call
// usable as an initializer. As in Delphi streaming, component classes are found by name when the
// form resource is read, so a control type newly placed on the form needs its class registered
// too.
const bool gPlotEdiSeriClasses =
    (RegisterClasses({TSeriesColorBox::StaticClass(), TPageControl::StaticClass(), TTabSheet::StaticClass(),
                      TComboBox::StaticClass(), TEdit::StaticClass(), TUpDown::StaticClass(),
                      TGroupBox::StaticClass(), TButtonPen::StaticClass(), TChartGrid::StaticClass(),
                      TChartGridNavigator::StaticClass(), TImage::StaticClass(),
                      // Pages the data-source types name: listed here so their units come along.
                      TXMLSourceEditor::StaticClass()}),
     true);
}  // namespace

KW_IMPLEMENT_CLASS(TSeriesColorBox)
void TSeriesColorBox::DescribeClass(TClassBuilder<TSeriesColorBox>&) {}
TSeriesColorBox::TSeriesColorBox(TComponent* AOwner) : TGraphicControl(AOwner) {}
// The box draws nothing itself. The drawing is done by the form's SHColorPaint, which FormCreate
// hooks to OnPaint.
void TSeriesColorBox::Paint() { OnPaint(this); }

KW_IMPLEMENT_CLASS(TFormPlotSeries)
void TFormPlotSeries::DescribeClass(TClassBuilder<TFormPlotSeries>& c) {
    // Each string ties a component's name to the member that holds it, in the manner of Delphi's
    // published fields. Renaming a member therefore means keeping the string equal to the
    // component's name in the form resource.
    c.Field("PanTop", &TFormPlotSeries::PanTop);
    c.Field("ImageSeries", &TFormPlotSeries::ImageSeries);
    c.Field("LabelSeriesClass", &TFormPlotSeries::LabelSeriesClass);
    c.Field("SHColor", &TFormPlotSeries::SHColor);
    c.Field("CBSeries", &TFormPlotSeries::CBSeries);
    c.Field("CBPersistent", &TFormPlotSeries::CBPersistent);
    c.Field("PageSeries", &TFormPlotSeries::PageSeries);
    c.Field("TheTabSheet", &TFormPlotSeries::TheTabSheet);
    c.Field("TabGeneral", &TFormPlotSeries::TabGeneral);
    c.Field("TabMarks", &TFormPlotSeries::TabMarks);
    c.Field("TabDataSource", &TFormPlotSeries::TabDataSource);
    c.Field("CBShowInLegend", &TFormPlotSeries::CBShowInLegend);
    c.Field("LCursor", &TFormPlotSeries::LCursor);
    c.Field("CBCursor", &TFormPlotSeries::CBCursor);
    c.Field("LDepth", &TFormPlotSeries::LDepth);
    c.Field("SEDepth", &TFormPlotSeries::SEDepth);
    c.Field("UDDepth", &TFormPlotSeries::UDDepth);
    c.Field("CBDepthAuto", &TFormPlotSeries::CBDepthAuto);
    c.Field("LValues", &TFormPlotSeries::LValues);
    c.Field("CBFormat", &TFormPlotSeries::CBFormat);
    c.Field("BFormat", &TFormPlotSeries::BFormat);
    c.Field("LPercents", &TFormPlotSeries::LPercents);
    c.Field("EPercentFormat", &TFormPlotSeries::EPercentFormat);
    c.Field("BPercentFormat", &TFormPlotSeries::BPercentFormat);
    c.Field("GBHorizAxis", &TFormPlotSeries::GBHorizAxis);
    c.Field("CBHorizAxis", &TFormPlotSeries::CBHorizAxis);
    c.Field("CBXDateTime", &TFormPlotSeries::CBXDateTime);
    c.Field("GBVertAxis", &TFormPlotSeries::GBVertAxis);
    c.Field("CBVertAxis", &TFormPlotSeries::CBVertAxis);
    c.Field("CBYDateTime", &TFormPlotSeries::CBYDateTime);
    c.Field("LSort", &TFormPlotSeries::LSort);
    c.Field("CBSort", &TFormPlotSeries::CBSort);
    c.Field("CBZDateTime", &TFormPlotSeries::CBZDateTime);
    c.Field("CBShowInEditor", &TFormPlotSeries::CBShowInEditor);
    c.Field("PageMarks", &TFormPlotSeries::PageMarks);
    c.Field("TabMarksStyle", &TFormPlotSeries::TabMarksStyle);
    c.Field("TabArrows", &TFormPlotSeries::TabArrows);
    c.Field("TabSymbol", &TFormPlotSeries::TabSymbol);
    c.Field("CBMarksVisible", &TFormPlotSeries::CBMarksVisible);
    c.Field("CBMarkClip", &TFormPlotSeries::CBMarkClip);
    c.Field("SEMarksAngle", &TFormPlotSeries::SEMarksAngle);
    c.Field("UDMarksAngle", &TFormPlotSeries::UDMarksAngle);
    c.Field("SEDrawEvery", &TFormPlotSeries::SEDrawEvery);
    c.Field("UDDrawEvery", &TFormPlotSeries::UDDrawEvery);
    c.Field("CBMultiLine", &TFormPlotSeries::CBMultiLine);
    c.Field("CBAllVisible", &TFormPlotSeries::CBAllVisible);
    c.Field("CBMarkStyle", &TFormPlotSeries::CBMarkStyle);
    c.Field("BMarkLinCol", &TFormPlotSeries::BMarkLinCol);
    c.Field("SEArrowLength", &TFormPlotSeries::SEArrowLength);
    c.Field("UDArrowLength", &TFormPlotSeries::UDArrowLength);
    c.Field("SEArrowDistance", &TFormPlotSeries::SEArrowDistance);
    c.Field("UDArrowDistance", &TFormPlotSeries::UDArrowDistance);
    c.Field("BPointer", &TFormPlotSeries::BPointer);
    c.Field("CBArrowHead", &TFormPlotSeries::CBArrowHead);
    c.Field("SEHeadSize", &TFormPlotSeries::SEHeadSize);
    c.Field("UDHeadSize", &TFormPlotSeries::UDHeadSize);
    c.Field("PanDataSource", &TFormPlotSeries::PanDataSource);
    c.Field("CBDataSourcestyle", &TFormPlotSeries::CBDataSourcestyle);
    c.Field("BNew", &TFormPlotSeries::BNew);
    c.Field("BEdit", &TFormPlotSeries::BEdit);
    c.Field("BDelete", &TFormPlotSeries::BDelete);
    c.Field("PanForm", &TFormPlotSeries::PanForm);
    c.Field("ChartGrid1", &TFormPlotSeries::ChartGrid1);
    c.Field("ChartGridNavigator1", &TFormPlotSeries::ChartGridNavigator1);
    c.Field("PanRandom", &TFormPlotSeries::PanRandom);
    c.Field("LSamples", &TFormPlotSeries::LSamples);
    c.Field("ESamples", &TFormPlotSeries::ESamples);
    c.Field("CBDefaultSamples", &TFormPlotSeries::CBDefaultSamples);
    c.Field("BApplyRandom", &TFormPlotSeries::BApplyRandom);
    c.Field("BClearRandom", &TFormPlotSeries::BClearRandom);
    c.Field("Timer1", &TFormPlotSeries::Timer1);
    // Event handlers are bound by name in the same way. SHColorPaint, SHColorClick and
    // ChartGrid1SetEditText are also hooked by hand in FormCreate.
    c.Method("FormCreate", &TFormPlotSeries::FormCreate);
    c.Method("FormShow", &TFormPlotSeries::FormShow);
    c.Method("FormDestroy", &TFormPlotSeries::FormDestroy);
    c.Method("FormCloseQuery", &TFormPlotSeries::FormCloseQuery);
    c.Method("CBSeriesChange", &TFormPlotSeries::CBSeriesChange);
    c.Method("PageSeriesChange", &TFormPlotSeries::PageSeriesChange);
    c.Method("PageSeriesChanging", &TFormPlotSeries::PageSeriesChanging);
    c.Method("SHColorPaint", &TFormPlotSeries::SHColorPaint);
    c.Method("SHColorClick", &TFormPlotSeries::SHColorClick);
    c.Method("CBPersistentClick", &TFormPlotSeries::CBPersistentClick);
    c.Method("CBShowInLegendClick", &TFormPlotSeries::CBShowInLegendClick);
    c.Method("CBCursorChange", &TFormPlotSeries::CBCursorChange);
    c.Method("SEDepthChange", &TFormPlotSeries::SEDepthChange);
    c.Method("CBDepthAutoClick", &TFormPlotSeries::CBDepthAutoClick);
    c.Method("CBFormatChange", &TFormPlotSeries::CBFormatChange);
    c.Method("BFormatClick", &TFormPlotSeries::BFormatClick);
    c.Method("EPercentFormatChange", &TFormPlotSeries::EPercentFormatChange);
    c.Method("BPercentFormatClick", &TFormPlotSeries::BPercentFormatClick);
    c.Method("CBHorizAxisChange", &TFormPlotSeries::CBHorizAxisChange);
    c.Method("CBVertAxisChange", &TFormPlotSeries::CBVertAxisChange);
    c.Method("CBXDateTimeClick", &TFormPlotSeries::CBXDateTimeClick);
    c.Method("CBYDateTimeClick", &TFormPlotSeries::CBYDateTimeClick);
    c.Method("CBZDateTimeClick", &TFormPlotSeries::CBZDateTimeClick);
    c.Method("CBSortChange", &TFormPlotSeries::CBSortChange);
    c.Method("CBShowInEditorClick", &TFormPlotSeries::CBShowInEditorClick);
    c.Method("CBMarksVisibleClick", &TFormPlotSeries::CBMarksVisibleClick);
    c.Method("CBMarkClipClick", &TFormPlotSeries::CBMarkClipClick);
    c.Method("SEMarksAngleChange", &TFormPlotSeries::SEMarksAngleChange);
    c.Method("SEDrawEveryChange", &TFormPlotSeries::SEDrawEveryChange);
    c.Method("CBMultiLineClick", &TFormPlotSeries::CBMultiLineClick);
    c.Method("CBAllVisibleClick", &TFormPlotSeries::CBAllVisibleClick);
    c.Method("CBMarkStyleChange", &TFormPlotSeries::CBMarkStyleChange);
    c.Method("SEArrowLengthChange", &TFormPlotSeries::SEArrowLengthChange);
    c.Method("SEArrowDistanceChange", &TFormPlotSeries::SEArrowDistanceChange);
    c.Method("BPointerClick", &TFormPlotSeries::BPointerClick);
    c.Method("CBArrowHeadChange", &TFormPlotSeries::CBArrowHeadChange);
    c.Method("SEHeadSizeChange", &TFormPlotSeries::SEHeadSizeChange);
    c.Method("CBDataSourcestyleChange", &TFormPlotSeries::CBDataSourcestyleChange);
    c.Method("ESamplesChange", &TFormPlotSeries::ESamplesChange);
    c.Method("CBDefaultSamplesClick", &TFormPlotSeries::CBDefaultSamplesClick);
    c.Method("BApplyRandomClick", &TFormPlotSeries::BApplyRandomClick);
    c.Method("BClearRandomClick", &TFormPlotSeries::BClearRandomClick);
    c.Method("ChartGrid1SetEditText", &TFormPlotSeries::ChartGrid1SetEditText);
    c.Method("Timer1Timer", &TFormPlotSeries::Timer1Timer);
}

namespace {
// These are item indexes of CBDataSourcestyle, so they must follow the order in which FormCreate
// adds the fixed entries. From dsFirstSource (3) on, an entry stands for a source class and
// carries that class in its object slot.
enum { dsManual, dsRandom, dsFunction, dsFirstSource };
// Item indexes of the CBSort combo, used both to show the order and to read the choice back.
enum { sortAscending, sortDescending, sortNone };

// A throw-away instance of a data-source class, to ask the type's questions.
std::unique_ptr<TPlotSeriesSource> SourceProbe(TClass SourceClass) {
    // The result is null for a null class or one not derived from TPlotSeriesSource, so callers
    // test it. The instance is created without an owner, which leaves the unique_ptr as the one to
    // free it.
    if (!SourceClass || !SourceClass->InheritsFrom(TPlotSeriesSource::StaticClass())) return nullptr;
    return std::unique_ptr<TPlotSeriesSource>(dynamic_cast<TPlotSeriesSource*>(SourceClass->CreateComponent(nullptr)));
}

// Puts a class pointer into the object slot of a string list. The result is not a real TObject: it
// may be compared, or cast back with reinterpret_cast<TClass>, but a dynamic_cast, a method call
// or a delete on it would read class data as an object.
TObject* ClassObject(TClass Class) { return reinterpret_cast<TObject*>(const_cast<TClassInfo*>(Class)); }

AnsiString SeriesText(TChartSeries* Series) { return Series->Title().IsEmpty() ? Series->Name() : Series->Title(); }
}  // namespace

TFormPlotSeries::TFormPlotSeries(TComponent* AOwner) : TForm(AOwner) {}

TFormPlotSeries::~TFormPlotSeries() { FormDestroy(this); }

void TFormPlotSeries::FormCreate(TObject*) {
    // The flag stays up until FormShow, so that handlers testing it take the values set during
    // creation for loading and not for the user's edits.
    FLoading = true;
    PlotKeepSpinEdits(this);
    SHColor->OnPaint = TNotifyEvent(this, &TFormPlotSeries::SHColorPaint);
    SHColor->OnClick = TNotifyEvent(this, &TFormPlotSeries::SHColorClick);
    ChartGrid1->OnSetEditText = TSetEditEvent(this, &TFormPlotSeries::ChartGrid1SetEditText);
    ChartGridNavigator1->SetGrid(ChartGrid1);
    PageSeries->SetActivePage(TheTabSheet);
    PageMarks->SetActivePage(TabMarksStyle);
    // The order here has to match dsManual, dsRandom and dsFunction. The class stored with
    // "Function" also makes RebuildTabs skip an equal class in PlotSources(), as it looks for the
    // class among the entries before adding one.
    TStrings* styles = CBDataSourcestyle->Items();
    styles->Clear();
    styles->AddObject("Manual", nullptr);
    styles->AddObject("Random", nullptr);
    styles->AddObject("Function", ClassObject(TPlotFuncEditor::StaticClass()));
}

// Called by the destructor: the form's own OnDestroy would come after this
// class is gone.
void TFormPlotSeries::FormDestroy(TObject*) {
    // Raised before the listener lets go of the chart, so that ChartEvent returns at once if an
    // event still arrives while the form comes down.
    FDestroying = true;
    FListening.ListenTo(nullptr);
}

void TFormPlotSeries::FormShow(TObject*) {
    // Loading ends before the hooks run, so changes they make to the controls reach the handlers
    // as ordinary edits.
    FLoading = false;
    if (TheSeries) {
        TCustomAxisPanel* chart = TheSeries->ParentChart();
        if (InternalOnCreateEditSeries) InternalOnCreateEditSeries(this, chart);
        if (InternalOnCreateEditSeriesObj) InternalOnCreateEditSeriesObj(this, chart);
    }
    // The box is for design time: it appears when the series itself is in the designing state, and
    // its value is read only then.
    CBShowInEditor->SetVisible(TheSeries && TheSeries->ComponentState().Contains(csDesigning));
    if (CBShowInEditor->Visible()) CBShowInEditor->SetChecked(TheSeries->ShowInEditor);
}

void TFormPlotSeries::FormCloseQuery(TObject*, bool& CanClose) { CanClose = CheckCanClose(); }

// Without a data-source page there is nothing to ask. With one, its CloseQuery decides, and the
// same answer governs closing the form, leaving a tab and switching to another series.
bool TFormPlotSeries::CheckCanClose() { return !DataSourceForm || DataSourceForm->CloseQuery(); }

void TFormPlotSeries::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Every pointer to a component that can be freed elsewhere is dropped here. Otherwise the next
    // tab change or series change would use a freed form or list box. A new member of that kind
    // needs its own line here.
    FListening.Removed(AComponent);
    if (AComponent == DataSourceForm) DataSourceForm = nullptr;
    if (AComponent == MarksFormatForm) MarksFormatForm = nullptr;
    if (AComponent == MarksSymbolForm) MarksSymbolForm = nullptr;
    if (AComponent == SeriesListBox) SeriesListBox = nullptr;
    SeriesForms.erase(std::remove(SeriesForms.begin(), SeriesForms.end(), AComponent), SeriesForms.end());
}

void TFormPlotSeries::ChartEvent(int Event, TChartSeries* Series) {
    // While the form is being destroyed its controls may be half gone, so chart events are ignored
    // from then on.
    if (FDestroying || ComponentState().Contains(csDestroying)) return;
    if (Event == seChangeColor) {
        SHColor->Invalidate();
    } else if (Event == seRemove && Series && Series == TheSeries) {
        // The series is going: its pages go without asking about changes
        // that could no longer be applied.
        ForgetSeries();
        // The entry is removed before the index is cleared, as its object slot still points to the
        // series that is going. CBSeriesChange then finds no selection and takes its empty branch,
        // which hides the pages.
        const int index = CBSeries->Items()->IndexOfObject(Series);
        if (index != -1) CBSeries->Items()->Delete(index);
        CBSeries->SetItemIndex(-1);
        CBSeriesChange(CBSeries);
    }
}

// --- choosing the series

void TFormPlotSeries::SetCBSeries() {
    if (!TheSeries) {
        PageSeries->SetVisible(false);
        return;
    }
    int index = CBSeries->Items()->IndexOfObject(TheSeries);
    // Without a series list to mirror, the page lists the series it edits.
    if (index == -1) index = CBSeries->Items()->AddObject(SeriesText(TheSeries), TheSeries);
    CBSeries->SetItemIndex(index);
    // Called directly, so that the page is brought up to date whether or not setting the index
    // raises the combo's own change event.
    CBSeriesChange(CBSeries);
}

// Has three outcomes: no series chosen hides the pages; a refusal by the data-source page puts the
// old series back; otherwise the chosen series becomes TheSeries and the tabs are rebuilt if it
// differs from LastSeries. FLoading is up throughout and gets its former value back on the error
// path too.
void TFormPlotSeries::CBSeriesChange(TObject*) {
    const bool loading = FLoading;
    FLoading = true;
    try {
        // Read before anything is rebuilt, as the tab now shown may belong to the old series and
        // be deleted by RebuildTabs. The caption survives and is used to find a like tab for the
        // new series.
        const AnsiString caption = PageSeries->ActivePage() ? PageSeries->ActivePage()->Caption() : AnsiString();
        const int index = CBSeries->ItemIndex();
        auto* series = index >= 0 ? dynamic_cast<TChartSeries*>(CBSeries->Items()->Objects(index)) : nullptr;
        if (!series) {
            ImageSeries->SetVisible(false);
            LabelSeriesClass->SetCaption("");
            PageSeries->SetVisible(false);
            // LastSeries is kept on purpose of the test below: choosing the same series again
            // finds its tabs still built and just shows them.
            TheSeries = nullptr;
        } else if (series != LastSeries && LastSeries && DataSourceForm && !CheckCanClose()) {
            // The data-source page keeps its unapplied changes: stay on its series.
            TheSeries = LastSeries;
            // The combo already shows the refused series, so it and the list box are both set back
            // to the one whose page is still open.
            CBSeries->SetItemIndex(CBSeries->Items()->IndexOfObject(LastSeries));
            if (SeriesListBox) SeriesListBox->SetSelectedSeries(LastSeries);
        } else {
            TheSeries = series;
            if (SeriesListBox) {
                // In a multi-select list the old selections would stay beside the new one, so they
                // are cleared first.
                if (SeriesListBox->MultiSelect())
                    for (int t = 0; t < SeriesListBox->Items()->Count(); ++t) SeriesListBox->SetSelected(t, false);
                SeriesListBox->SetSelectedSeries(series);
            }
            PageSeries->SetVisible(true);
            // LastSeries is set after the rebuild has succeeded. If RebuildTabs throws, the next
            // choice of this series differs from LastSeries and builds the tabs again.
            if (series != LastSeries) {
                RebuildTabs(caption);
                LastSeries = series;
            }
        }
    } catch (...) {
        FLoading = loading;
        throw;
    }
    FLoading = loading;
}

// Fits the whole page to TheSeries, which must not be null: source list, header, tab visibility,
// the type's own form, then the tab to show. The old forms have to be destroyed before the new one
// is made, and the active tab is chosen last because it depends on which tabs ended up visible.
void TFormPlotSeries::RebuildTabs(const AnsiString& ActiveCaption) {
    TChartSeries* series = TheSeries;
    TCustomAxisPanel* chart = series->ParentChart();
    FListening.ListenTo(chart);
    // The source combo: the three fixed styles, then the source types the chart can use.
    TStrings* styles = CBDataSourcestyle->Items();
    while (styles->Count() > dsFirstSource) styles->Delete(styles->Count() - 1);
    // The trim above leaves the three fixed entries, and the types are then tested afresh, since
    // Available may answer differently for another chart. Say two types are available: they become
    // items 3 and 4, the indexes FillDataSourceTab and RebuildDataSourceForm work with.
    for (TClass sourceClass : PlotSources()) {
        if (styles->IndexOfObject(ClassObject(sourceClass)) != -1) continue;
        std::unique_ptr<TPlotSeriesSource> probe = SourceProbe(sourceClass);
        if (probe && probe->Available(chart)) styles->AddObject(probe->Description(), ClassObject(sourceClass));
    }
    // The header.
    ImageSeries->Picture()->Bitmap()->SetSize(0, 0);
    PlotEnsureTypePicture(series);
    PlotGetBitmapEditor(series, ImageSeries->Picture()->Bitmap());
    ImageSeries->SetVisible(true);
    ImageSeries->Invalidate();
    // One colour box makes sense for a series with a single colour; with a colour for each point
    // it is hidden.
    SHColor->SetVisible(series->HasSeriesColor && !series->ColorEachPoint());
    // The header is one line: a gallery name written on two lines reads on one.
    AnsiString gallery = StringReplace(GetGallerySeriesName(series), AnsiString(PlotLineSeparator), " ", {rfReplaceAll});
    // A single ampersand in a caption marks the shortcut letter and is not drawn, so the first one
    // in the gallery name is doubled. For "Bar & Line" Pos gives 5, and inserting there makes "Bar
    // && Line", which shows as "Bar & Line". Pos counts from 1 and gives 0 when there is none.
    const int amp = gallery.Pos("&");
    if (amp > 0) gallery.Insert("&", amp);
    LabelSeriesClass->SetCaption(gallery + ": " + SeriesText(series));
    // Tab visibility.
    TabGeneral->SetTabVisible(ShowGeneralTab);
    TabMarks->SetTabVisible(ShowMarksTab);
    // Templates have no data of their own to link, and a series type can also ask for the tab to
    // be hidden through its style.
    TabDataSource->SetTabVisible(ShowDataSourceTab && !series->Style.Contains(tssIsTemplate) &&
                                 !series->Style.Contains(tssHideDataSource));
    GBHorizAxis->SetVisible(series->UseAxis());
    GBVertAxis->SetVisible(series->UseAxis());
    CBPersistent->SetVisible(ShowPersistent && !series->Style.Contains(tssIsTemplate));
    // Ticking the box may raise its click event; CBPersistentClick ignores it because
    // CBSeriesChange holds FLoading up during the rebuild.
    if (CBPersistent->Visible()) CBPersistent->SetChecked(series->Style.Contains(tssIsPersistent));
    // The type's own page.
    DestroySeriesForms();
    // This form goes into the fixed sheet TheTabSheet. A type that needs more pages adds them
    // through InsertSeriesForm, and both kinds end up in SeriesForms.
    if (TClass editorClass = SeriesEditorForm(series)) {
        TheTabSheet->SetTabVisible(true);
        TCustomForm* form = NewFormOfClass(editorClass, this);
        AddToTab(form, TheTabSheet, series);
    } else {
        TheTabSheet->SetTabVisible(false);
    }
    // The tab to show: the one shown before, else "Format", else "General".
    TTabSheet* active = nullptr;
    // Tabs are matched by caption and not by pointer, as the extra tabs of the former series have
    // been deleted and those of the new one are other objects.
    if (!ActiveCaption.IsEmpty())
        for (int t = 0; t < PageSeries->PageCount(); ++t)
            if (PageSeries->Pages(t)->Caption() == ActiveCaption) active = PageSeries->Pages(t);
    // Example: "Data Source" was showing and the new series hides it, so the choice falls to
    // TheTabSheet. If the series has no editor class either, that sheet is hidden as well and the
    // next line ends at TabGeneral.
    if (!active || (active == TabDataSource && !TabDataSource->TabVisible())) active = TheTabSheet;
    if (!active->TabVisible()) active = TabGeneral;
    PageSeries->SetActivePage(active);
    // "Data Source" rebuilds its form on its next visit.
    CBDataSourcestyle->SetItemIndex(-1);
    // No real style has index -1, so the comparison in FillDataSourceTab fails and the form is
    // built for the new series even when its style equals the old one.
    FDataSourceIndex = -1;
    PageSeriesChange(PageSeries);
    SHColor->Invalidate();
}

// Opens a tab from code by the same road a user's click takes: PageSeriesChanging may refuse
// because of unapplied data-source changes, and PageSeriesChange fills the tab. A tab that is
// hidden or belongs to another page control is ignored; one already in front is just refilled.
void TFormPlotSeries::OpenTab(TTabSheet* Tab) {
    if (!Tab || Tab->PageControl() != PageSeries || !Tab->TabVisible()) return;
    if (PageSeries->ActivePage() != Tab) {
        bool allow = true;
        PageSeriesChanging(PageSeries, allow);
        if (!allow) return;
        PageSeries->SetActivePage(Tab);
    }
    PageSeriesChange(PageSeries);
}

void TFormPlotSeries::RefreshTab() { PageSeriesChange(PageSeries); }

void TFormPlotSeries::ForgetSeries() {
    // The series may be gone already: its data-source page goes without asking.
    delete DataSourceForm;
    // Must be null before the next call, which ends in DestroyDataSourceForm and would otherwise
    // ask the freed form whether it may close.
    DataSourceForm = nullptr;
    DestroySeriesForms();
    TheSeries = nullptr;
    // A leftover pointer here would be compared with later choices, and a new series allocated at
    // the same address would pass for the old one and get no tabs.
    LastSeries = nullptr;
    FDataSourceIndex = -1;
}

// --- the per-type pages

TCustomForm* TFormPlotSeries::InsertSeriesForm(TClass FormClass, int TabPosition, TObject* Element,
                                              const AnsiString& Caption) {
    // Makes a new tab with a form in it, for the pages a series type adds. The tab needs no
    // separate record: DestroySeriesForms finds it as the form's parent and deletes it with the
    // form.
    if (!FormClass) return nullptr;
    auto* tab = new TTabSheet(this);
    tab->SetPageControl(PageSeries);
    // The new tab already counts in PageCount, so the upper bound is at least 0. With five pages
    // including this one, a position of 99 becomes 4 and -1 becomes 0.
    tab->SetPageIndex(std::clamp(TabPosition, 0, PageSeries->PageCount() - 1));
    tab->SetCaption(Caption);
    TCustomForm* form = NewFormOfClass(FormClass, this);
    AddToTab(form, tab, Element);
    return form;
}

void TFormPlotSeries::AddToTab(TCustomForm* Form, TTabSheet* Tab, TObject* Element) {
    Form->SetAlign(alClient);
    // Recorded together with the free notification, so that a form freed by someone else leaves
    // the list through Notification and is not deleted twice.
    SeriesForms.push_back(Form);
    Form->FreeNotification(this);
    PlotTranslateControl(Form);
    AddFormTo(Form, Tab, Element);
}

void TFormPlotSeries::DestroySeriesForms() {
    // When the page control itself is being destroyed it takes its sheets with it, so the loop
    // below must leave them alone.
    const bool pagesGoing = PageSeries->ComponentState().Contains(csDestroying);
    // Newest first; a form freed meanwhile leaves the list through its notification.
    while (!SeriesForms.empty()) {
        TCustomForm* form = SeriesForms.back();
        SeriesForms.pop_back();
        // The parent is read while the form still exists, as the tab has to be deleted after it.
        auto* tab = dynamic_cast<TTabSheet*>(form->Parent());
        form->RemoveFreeNotification(this);
        delete form;
        // TheTabSheet belongs to the form's fixed layout and is reused for the next series; the
        // other tabs were made for these forms and go with them.
        if (tab && tab != TheTabSheet && !pagesGoing && !tab->ComponentState().Contains(csDestroying)) delete tab;
    }
    DestroyDataSourceForm();
}

// Asks the page first and may leave it standing. A caller that needs the place free has to check
// DataSourceForm afterwards, as RebuildDataSourceForm does.
void TFormPlotSeries::DestroyDataSourceForm() {
    if (DataSourceForm && DataSourceForm->CloseQuery()) {
        delete DataSourceForm;
        DataSourceForm = nullptr;
    }
}

// Reuses the general shape editor for the marks' symbol: the back colour button and the text tab
// are hidden, and a "Visible" check box takes the button's exact place. The box is owned by the
// form and goes with it.
TFormPlotShape* TFormPlotSeries::MarkSymbolsForm(TComponent* AOwner, TSeriesMarksSymbol* Symbol, TTabSheet* Tab) {
    TFormPlotShape* form = TFormPlotShape::CreateForm(AOwner, Symbol, Tab);
    form->BBackColor->SetVisible(false);
    form->TabText->SetTabVisible(false);
    auto* visible = new TCheckBox(form);
    visible->SetParent(form->BBackColor->Parent());
    visible->SetBounds(form->BBackColor->Left(), form->BBackColor->Top(), form->BBackColor->Width(),
                       form->BBackColor->Height());
    visible->SetCaption("&Visible");
    // Set before OnClick is hooked, so that showing the present state does not count as a click.
    visible->SetChecked(Symbol->Visible());
    visible->OnClick = TNotifyEvent(form, &TFormPlotShape::CBVisibleChecked);
    return form;
}

// --- filling the tabs

void TFormPlotSeries::PageSeriesChanging(TObject*, bool& AllowChange) {
    // A page with changes still to apply can hold the tab. When the change is allowed, FChanging
    // stays up until PageSeriesChange has finished, and is lowered there on the error path too.
    AllowChange = CheckCanClose();
    if (AllowChange) FChanging = true;
}

// Refills the tab now in front from the series; the forms the series types bring are not touched.
// FLoading covers the General and Marks tabs, where setting the controls would otherwise look like
// edits.
void TFormPlotSeries::PageSeriesChange(TObject*) {
    try {
        if (TheSeries) {
            TTabSheet* page = PageSeries->ActivePage();
            const bool loading = FLoading;
            FLoading = true;
            try {
                if (page == TabGeneral)
                    FillGeneralTab();
                else if (page == TabMarks)
                    FillMarksTab();
            } catch (...) {
                FLoading = loading;
                throw;
            }
            FLoading = loading;
            // Runs with FLoading back at its former value. FillDataSourceTab creates forms, and
            // raises the flag itself just around the controls it sets.
            if (page == TabDataSource) FillDataSourceTab();
        }
    } catch (...) {
        FChanging = false;
        throw;
    }
    FChanging = false;
}

void TFormPlotSeries::FillAxes() {
    // Without a series the chart being listened to is used. With no chart at all, both combos keep
    // just their three fixed entries.
    TCustomAxisPanel* chart = TheSeries ? TheSeries->ParentChart() : ListenedChart();
    for (TComboBox* combo : {CBHorizAxis, CBVertAxis}) {
        TStrings* items = combo->Items();
        while (items->Count() > 3) items->Delete(items->Count() - 1);
        if (!chart) continue;
        const bool horizontal = combo == CBHorizAxis;
        // Axes 0 to 5 are the built-in ones, so the custom ones start at 6 and are numbered from
        // 0. The number counts custom axes of both directions: with axis 6 vertical and axis 7
        // horizontal, the horizontal combo gets one extra entry, numbered 1. The axis itself is
        // stored with the item for the change handlers.
        for (int t = 6; t < chart->Axes()->Count(); ++t) {
            TChartAxis* axis = chart->Axes()->Get(t);
            if (axis->Horizontal() == horizontal)
                items->AddObject(PlotMsg_CustomAxesEditor + " " + IntToStr(t - 6), axis);
        }
    }
}

void TFormPlotSeries::FillGeneralTab() {
    TChartSeries* s = TheSeries;
    CBShowInLegend->SetChecked(s->ShowInLegend());
    // A depth of -1 means automatic. The spinner has no way to show that, so it shows 0 beside the
    // ticked box.
    CBDepthAuto->SetChecked(s->Depth() == -1);
    UDDepth->SetPosition(s->Depth() == -1 ? 0 : s->Depth());
    if (CBFormat->Items()->Count() == 0) AddDefaultValueFormats(CBFormat->Items());
    const AnsiString format = StoredToLocalFormat(s->ValueFormat());
    // Once only: the series' own format joins the defaults when it is none of them.
    if (CBFormat->Items()->IndexOf(format) == -1) {
        while (CBFormat->Items()->Count() > 9) CBFormat->Items()->Delete(CBFormat->Items()->Count() - 1);
        // The trim above cuts the list to nine entries, which drops a format added for an earlier
        // series. After this line the list holds ten at the most, however many series are visited.
        if (CBFormat->Items()->IndexOf(format) == -1) CBFormat->Items()->Add(format);
    }
    CBFormat->SetItemIndex(CBFormat->Items()->IndexOf(format));
    CBFormat->SetText(format);
    EPercentFormat->SetText(StoredToLocalFormat(s->PercentFormat()));
    FillAxes();
    // Items 0, 1 and 2 are top, bottom and both. A custom axis is looked up by its pointer, stored
    // by FillAxes, which is why FillAxes has to come first; an axis not in the list gives -1 and
    // leaves nothing selected.
    switch (s->HorizAxis()) {
        case aTopAxis: CBHorizAxis->SetItemIndex(0); break;
        case aBottomAxis: CBHorizAxis->SetItemIndex(1); break;
        case aBothHorizAxis: CBHorizAxis->SetItemIndex(2); break;
        default: CBHorizAxis->SetItemIndex(CBHorizAxis->Items()->IndexOfObject(s->CustomHorizAxis())); break;
    }
    switch (s->VertAxis()) {
        case aLeftAxis: CBVertAxis->SetItemIndex(0); break;
        case aRightAxis: CBVertAxis->SetItemIndex(1); break;
        case aBothVertAxis: CBVertAxis->SetItemIndex(2); break;
        default: CBVertAxis->SetItemIndex(CBVertAxis->Items()->IndexOfObject(s->CustomVertAxis())); break;
    }
    CBXDateTime->SetChecked(s->XValues()->DateTime());
    CBYDateTime->SetChecked(s->YValues()->DateTime());
    TChartValueList* zList = DepthList();
    CBZDateTime->SetVisible(zList != nullptr);
    if (zList) CBZDateTime->SetChecked(zList->DateTime());
    switch (s->MandatoryList()->Order) {
        case loAscending: CBSort->SetItemIndex(sortAscending); break;
        case loDescending: CBSort->SetItemIndex(sortDescending); break;
        default: CBSort->SetItemIndex(sortNone); break;
    }
    // Sorting and depth are offered for series with fewer than three value lists, and hidden for
    // those with more.
    const bool few = s->ValuesList().Count() < 3;
    ShowControls(few, {LSort, CBSort, LDepth, SEDepth, UDDepth, CBDepthAuto});
    PlotFillCursors(CBCursor, s->Cursor);
}

// Finds the list plotted along the depth axis, trying the second depth axis when the first gives
// none. Null means there is no chart or no such list, and the Z date-time box is then hidden.
TChartValueList* TFormPlotSeries::DepthList() const {
    TCustomAxisPanel* chart = TheSeries ? TheSeries->ParentChart() : nullptr;
    if (!chart) return nullptr;
    TChartValueList* list = TheSeries->ValueListOfAxis(chart->DepthAxis());
    return list ? list : TheSeries->ValueListOfAxis(chart->DepthTopAxis());
}

void TFormPlotSeries::FillMarksTab() {
    TSeriesMarks* marks = TheSeries->Marks();
    // These two forms are made on the first visit and are not in SeriesForms, so they outlive a
    // change of series. The RefreshControls calls at the end point them at the marks of the
    // present one.
    if (!MarksFormatForm) MarksFormatForm = InsertPlotObjectForm(PageMarks, marks);
    if (!MarksSymbolForm) MarksSymbolForm = MarkSymbolsForm(this, marks->Symbol(), TabSymbol);
    TMarksCallout* callout = marks->Callout();
    // The cast takes the combo's entries to be in the order of TSeriesMarksStyle;
    // CBMarkStyleChange relies on the same order when it casts back.
    CBMarkStyle->SetItemIndex(static_cast<int>(marks->Style()));
    UDArrowLength->SetPosition(callout->Length());
    UDArrowDistance->SetPosition(callout->Distance());
    UDMarksAngle->SetPosition(marks->Angle());
    UDDrawEvery->SetPosition(marks->DrawEvery());
    CBMarkClip->SetChecked(marks->Clip());
    CBMultiLine->SetChecked(marks->MultiLine());
    CBMarksVisible->SetChecked(marks->Visible());
    BMarkLinCol->LinkPen(callout->Arrow());
    CBArrowHead->SetItemIndex(static_cast<int>(callout->ArrowHead()));
    UDHeadSize->SetPosition(callout->ArrowHeadSize());
    CBAllVisible->SetChecked(AllMarksVisible());
    // Comes after the style combo has been set, as it reads the combo and not the marks.
    SetMultiLineEnabled();
    MarksFormatForm->RefreshControls(marks);
    MarksSymbolForm->RefreshControls(marks->Symbol());
}

// One hidden set of marks is enough for false, and so is a missing chart. The series being edited
// is among those checked.
bool TFormPlotSeries::AllMarksVisible() const {
    TCustomAxisPanel* chart = TheSeries ? TheSeries->ParentChart() : nullptr;
    if (!chart) return false;
    for (int t = 0; t < chart->SeriesCount(); ++t)
        if (!chart->GetSeries(t)->Marks()->Visible()) return false;
    return true;
}

// Multi-line text is offered for the five styles listed here. With nothing chosen the index is -1,
// which matches none of them and disables the box.
void TFormPlotSeries::SetMultiLineEnabled() {
    const int style = CBMarkStyle->ItemIndex();
    CBMultiLine->SetEnabled(style == smsLabelPercent || style == smsLabelValue || style == smsPercentTotal ||
                            style == smsLabelPercentTotal || style == smsXY);
}

// --- "General" handlers

void TFormPlotSeries::SHColorPaint(TObject*) {
    TCanvas* canvas = SHColor->Canvas();
    const TRect r = SHColor->ClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(SHColor->Color());
    canvas->FillRect(r);
    // The legend symbol is drawn 4 pixels in from the top and bottom: in a box 25 high it runs
    // from 4 to 21, with the background filled first showing around it.
    if (TheSeries) PaintSeriesLegend(TheSeries, canvas, TRect{r.Left, r.Top + 4, r.Right, r.Bottom - 4});
}

void TFormPlotSeries::SHColorClick(TObject*) {
    if (!TheSeries) return;
    TColor color = TheSeries->GetSeriesColor();
    // A cancelled dialog returns false and the series keeps its colour.
    if (EditColorDialog(this, color)) {
        TheSeries->SetSeriesColor(color);
        SHColor->Invalidate();
    }
}

void TFormPlotSeries::CBPersistentClick(TObject*) {
    if (!TheSeries || FLoading) return;
    if (CBPersistent->Checked())
        TheSeries->Style << tssIsPersistent;
    else
        TheSeries->Style >> tssIsPersistent;
}

// Needs no loading test: while the tab is filled the box is set from the series, so a click event
// raised then writes back the value already there.
void TFormPlotSeries::CBShowInLegendClick(TObject*) {
    if (TheSeries) TheSeries->SetShowInLegend(CBShowInLegend->Checked());
}

void TFormPlotSeries::CBCursorChange(TObject*) {
    if (TheSeries) TheSeries->Cursor = PlotSetCursor(TheSeries->Cursor, CBCursor->Text());
}

// Guarded() has to come first, since the lines after it use TheSeries without a test. The other
// spinner handlers rest on it in the same way.
void TFormPlotSeries::SEDepthChange(TObject*) {
    if (Guarded()) return;
    TheSeries->SetDepth(UDDepth->Position());
    // A typed depth ends automatic mode. If unticking raises CBDepthAutoClick, that reads the same
    // spinner: after typing 20 it just sets 20 again.
    CBDepthAuto->SetChecked(false);
}

void TFormPlotSeries::CBDepthAutoClick(TObject*) {
    if (Guarded()) return;
    TheSeries->SetDepth(CBDepthAuto->Checked() ? -1 : UDDepth->Position());
}

// The text on screen is in local form and is converted before it is stored; FillGeneralTab
// converts the other way. Writing the text unconverted would store a format that depends on the
// user's settings.
void TFormPlotSeries::CBFormatChange(TObject*) {
    if (TheSeries) TheSeries->SetValueFormat(LocalToStoredFormat(CBFormat->Text()));
}

void TFormPlotSeries::BFormatClick(TObject*) {
    if (!TheSeries) return;
    CBFormat->SetText(TFormatEditor::Change(this, CBFormat->Text()));
    // Stored here explicitly, so the result of the dialog reaches the series even if setting the
    // text raises no change event.
    TheSeries->SetValueFormat(LocalToStoredFormat(CBFormat->Text()));
}

void TFormPlotSeries::EPercentFormatChange(TObject*) {
    if (TheSeries) TheSeries->SetPercentFormat(LocalToStoredFormat(EPercentFormat->Text()));
}

void TFormPlotSeries::BPercentFormatClick(TObject*) {
    if (!TheSeries) return;
    EPercentFormat->SetText(TFormatEditor::Change(this, EPercentFormat->Text()));
    TheSeries->SetPercentFormat(LocalToStoredFormat(EPercentFormat->Text()));
}

// For items 0 to 2 the index is cast straight to THorizAxis, so the combo's order must match the
// enum. From 3 on, the item's object is the custom axis put there by FillAxes, and both the kind
// and the axis have to be set. An index of -1 changes nothing.
void TFormPlotSeries::CBHorizAxisChange(TObject*) {
    if (!TheSeries) return;
    const int index = CBHorizAxis->ItemIndex();
    if (index < 0) return;
    if (index > 2) {
        TheSeries->SetHorizAxis(aCustomHorizAxis);
        TheSeries->SetCustomHorizAxis(static_cast<TChartAxis*>(CBHorizAxis->Items()->Objects(index)));
    } else {
        TheSeries->SetHorizAxis(static_cast<THorizAxis>(index));
    }
}

// Works as the horizontal handler does, with left, right and both as the three fixed items.
void TFormPlotSeries::CBVertAxisChange(TObject*) {
    if (!TheSeries) return;
    const int index = CBVertAxis->ItemIndex();
    if (index < 0) return;
    if (index > 2) {
        TheSeries->SetVertAxis(aCustomVertAxis);
        TheSeries->SetCustomVertAxis(static_cast<TChartAxis*>(CBVertAxis->Items()->Objects(index)));
    } else {
        TheSeries->SetVertAxis(static_cast<TVertAxis>(index));
    }
}

void TFormPlotSeries::CBXDateTimeClick(TObject*) {
    if (TheSeries) TheSeries->XValues()->SetDateTime(CBXDateTime->Checked());
}

void TFormPlotSeries::CBYDateTimeClick(TObject*) {
    if (TheSeries) TheSeries->YValues()->SetDateTime(CBYDateTime->Checked());
}

void TFormPlotSeries::CBZDateTimeClick(TObject*) {
    if (!TheSeries) return;
    // The list is looked up again at each click and not kept from the filling of the tab. If there
    // is none any more, the box hides itself.
    if (TChartValueList* list = DepthList())
        list->SetDateTime(CBZDateTime->Checked());
    else
        CBZDateTime->SetVisible(false);
}

// The other list's order is cleared first, so that the two lists are not both asked to sort the
// points. Choosing no order returns before CheckOrder, which leaves the points in the sequence
// they have now; the other two choices go on to it to have the new order applied.
void TFormPlotSeries::CBSortChange(TObject*) {
    if (!TheSeries) return;
    TheSeries->NonMandatoryList()->Order = loNone;
    switch (CBSort->ItemIndex()) {
        case sortAscending: TheSeries->MandatoryList()->Order = loAscending; break;
        case sortDescending: TheSeries->MandatoryList()->Order = loDescending; break;
        default: TheSeries->MandatoryList()->Order = loNone; return;
    }
    TheSeries->CheckOrder();
}

void TFormPlotSeries::CBShowInEditorClick(TObject*) {
    if (TheSeries) TheSeries->ShowInEditor = CBShowInEditor->Checked();
}

// --- "Marks" handlers

void TFormPlotSeries::CBMarksVisibleClick(TObject*) {
    if (!TheSeries) return;
    TheSeries->Marks()->SetVisible(CBMarksVisible->Checked());
    // Ticking or unticking "all" here just reports the new state. With the flag up,
    // CBAllVisibleClick does not act on it; otherwise, hiding the marks of one series out of three
    // would untick the box and hide the other two as well.
    const bool loading = FLoading;
    FLoading = true;
    CBAllVisible->SetChecked(AllMarksVisible());
    FLoading = loading;
}

void TFormPlotSeries::CBMarkClipClick(TObject*) {
    if (TheSeries) TheSeries->Marks()->SetClip(CBMarkClip->Checked());
}

void TFormPlotSeries::SEMarksAngleChange(TObject*) {
    if (!Guarded()) TheSeries->Marks()->SetAngle(UDMarksAngle->Position());
}

void TFormPlotSeries::SEDrawEveryChange(TObject*) {
    if (!Guarded()) TheSeries->Marks()->SetDrawEvery(UDDrawEvery->Position());
}

void TFormPlotSeries::CBMultiLineClick(TObject*) {
    if (TheSeries) TheSeries->Marks()->SetMultiLine(CBMultiLine->Checked());
}

void TFormPlotSeries::CBAllVisibleClick(TObject*) {
    if (Guarded()) return;
    const bool visible = CBAllVisible->Checked();
    if (TCustomAxisPanel* chart = TheSeries->ParentChart())
        for (int t = 0; t < chart->SeriesCount(); ++t) chart->GetSeries(t)->Marks()->SetVisible(visible);
    // The reverse case: the box of the edited series follows the common setting, with the flag
    // raised so that it counts as loading.
    const bool loading = FLoading;
    FLoading = true;
    CBMarksVisible->SetChecked(visible);
    FLoading = loading;
}

void TFormPlotSeries::CBMarkStyleChange(TObject*) {
    if (!TheSeries || CBMarkStyle->ItemIndex() < 0) return;
    TheSeries->Marks()->SetStyle(static_cast<TSeriesMarksStyle>(CBMarkStyle->ItemIndex()));
    // The new style may allow or rule out multi-line text, so the box is brought in line at once.
    SetMultiLineEnabled();
}

void TFormPlotSeries::SEArrowLengthChange(TObject*) {
    if (!Guarded()) TheSeries->Marks()->Callout()->SetLength(UDArrowLength->Position());
}

void TFormPlotSeries::SEArrowDistanceChange(TObject*) {
    if (!Guarded()) TheSeries->Marks()->Callout()->SetDistance(UDArrowDistance->Position());
}

void TFormPlotSeries::SEHeadSizeChange(TObject*) {
    if (!Guarded()) TheSeries->Marks()->Callout()->SetArrowHeadSize(UDHeadSize->Position());
}

void TFormPlotSeries::CBArrowHeadChange(TObject*) {
    if (Guarded() || CBArrowHead->ItemIndex() < 0) return;
    TheSeries->Marks()->Callout()->SetArrowHead(static_cast<TArrowHeadStyle>(CBArrowHead->ItemIndex()));
}

void TFormPlotSeries::BPointerClick(TObject*) {
    if (!TheSeries) return;
    EditSeriesPointer(this, TheSeries->Marks()->Callout());
}

// --- "Data Source"

void TFormPlotSeries::FillDataSourceTab() {
    // Works the style out from the series, in this order: a function, no source at all, another
    // series as source, then the source types. Points without a source count as random unless
    // ManualData is set. Another series as source belongs to the function page. A source that no
    // type claims leaves the index at dsManual.
    TChartSeries* s = TheSeries;
    int index = dsManual;
    if (s->GetFunction()) {
        index = dsFunction;
    } else if (!s->DataSource()) {
        index = s->Count() > 0 && !s->ManualData ? dsRandom : dsManual;
    } else if (dynamic_cast<TChartSeries*>(s->DataSource())) {
        index = dsFunction;
    } else {
        TStrings* styles = CBDataSourcestyle->Items();
        for (int t = dsFirstSource; t < styles->Count(); ++t) {
            std::unique_ptr<TPlotSeriesSource> probe = SourceProbe(reinterpret_cast<TClass>(styles->Objects(t)));
            if (probe && probe->HasSeries(s)) {
                index = t;
                break;
            }
        }
    }
    // When the style has not changed, the page already open stays, along with any changes typed
    // into it.
    if (index == FDataSourceIndex) return;
    // The combo has to be set first, because RebuildDataSourceForm takes the style from it.
    SelectDataSourceStyle(index);
    RebuildDataSourceForm();
}

// Changes the combo quietly: with FLoading up, CBDataSourcestyleChange returns before
// DataSourceStyleChosen, which could unlink or clear the series' data.
void TFormPlotSeries::SelectDataSourceStyle(int Index) {
    const bool loading = FLoading;
    FLoading = true;
    CBDataSourcestyle->SetItemIndex(Index);
    FLoading = loading;
}

void TFormPlotSeries::CBDataSourcestyleChange(TObject*) {
    if (FLoading || !TheSeries) return;
    DataSourceStyleChosen();
}

// Removes the function, then a source that belongs to the series itself. A source with another
// owner stays linked and alive. An owned one is told to let go of the series and is unlinked
// before the delete, so that neither side keeps a pointer to the other; the points it supplied are
// cleared last. TheSeries must not be null.
void TFormPlotSeries::RemoveOwnedSource() {
    TheSeries->SetFunction(nullptr);
    TComponent* source = TheSeries->DataSource();
    if (source && source->Owner() == TheSeries) {
        if (auto* seriesSource = dynamic_cast<TPlotSeriesSource*>(source)) seriesSource->SetSeries(nullptr);
        TheSeries->RemoveDataSource(source);
        delete source;
        TheSeries->Clear();
    }
}

// Acts on a style the user picked. Manual and random cut the series' present links at once; for a
// function or another source the series is left as it is here, and just the page is changed.
void TFormPlotSeries::DataSourceStyleChosen() {
    // The page is about to be replaced, so its Apply button is switched off before
    // RebuildDataSourceForm asks it to close.
    if (auto* page = dynamic_cast<TBaseSourceEditor*>(DataSourceForm)) page->BApply->SetEnabled(false);
    const int index = CBDataSourcestyle->ItemIndex();
    if (index == dsManual || index == dsRandom) {
        // The series computed by a function or fed by a source keeps its points by hand from now on.
        if (TheSeries->GetFunction() || TheSeries->DataSource()) {
            TheSeries->SetFunction(nullptr);
            // A source that is itself a series is just unlinked here. Doing so before
            // RemoveOwnedSource keeps that call from deleting it should this series own it.
            if (dynamic_cast<TChartSeries*>(TheSeries->DataSource())) TheSeries->SetDataSource(nullptr);
        }
        RemoveOwnedSource();
        if (index == dsManual) TheSeries->ManualData = true;
    }
    RebuildDataSourceForm();
}

// Replaces what the tab shows by the style now in the combo. FDataSourceIndex changes only after
// the old page has agreed to go, so on a refusal it still names that page's style and the combo
// can be set back to it.
void TFormPlotSeries::RebuildDataSourceForm() {
    DestroyDataSourceForm();
    if (DataSourceForm) {
        // The page kept its changes: the combo goes back to it.
        SelectDataSourceStyle(FDataSourceIndex);
        return;
    }
    const int index = CBDataSourcestyle->ItemIndex();
    FDataSourceIndex = index;
    // Everything a style may use is hidden first, so each branch below has to show just its own
    // controls.
    ShowControls(false, {BNew, BEdit, BDelete, ChartGrid1, ChartGridNavigator1, PanRandom});
    TCustomForm* form = nullptr;
    if (index == dsManual) {
        ChartGrid1->SetSeries(TheSeries);
        ShowControls(true, {ChartGrid1, ChartGridNavigator1});
    } else if (index == dsRandom) {
        // A SampleCount of 0 means none was chosen, and the series' own default number is shown in
        // its place.
        const int count = TheSeries->SampleCount > 0 ? TheSeries->SampleCount : TheSeries->NumSampleValues();
        const bool loading = FLoading;
        // Keeps ESamplesChange from storing the number just shown as if it had been typed, which
        // would also enable the Apply button.
        FLoading = true;
        ESamples->SetText(IntToStr(count));
        FLoading = loading;
        CheckDefaultSamples();
        BApplyRandom->SetEnabled(false);
        PanRandom->SetVisible(true);
    } else if (index == dsFunction) {
        form = NewFormOfClass(TPlotFuncEditor::StaticClass(), this);
    } else if (index >= dsFirstSource) {
        TClass sourceClass = reinterpret_cast<TClass>(CBDataSourcestyle->Items()->Objects(index));
        std::unique_ptr<TPlotSeriesSource> probe = SourceProbe(sourceClass);
        if (probe) {
            // A source type that can create sources gets the three buttons, but each one shows
            // only if a handler was assigned to it, so a button without an action stays hidden.
            if (probe->HasNew()) {
                BNew->SetVisible(static_cast<bool>(BNew->OnClick));
                BEdit->SetVisible(static_cast<bool>(BEdit->OnClick));
                BDelete->SetVisible(static_cast<bool>(BDelete->OnClick));
            }
            if (TClass editor = probe->Editor()) form = NewFormOfClass(editor, this);
        }
    }
    // The manual and random styles end here, as they use controls of the tab itself, and so does a
    // source type without an editor.
    if (!form) return;
    // Stored before the form is filled, with the free notification right after, so that the
    // pointer is cleared if the form is freed elsewhere.
    DataSourceForm = form;
    form->FreeNotification(this);
    form->SetAlign(alClient);
    AddFormTo(form, PanForm, TheSeries);
    PlotTranslateControl(form);
    // Once, after the form is laid out in its tab.
    Timer1->SetEnabled(true);
}

// Brings the "default" box in line with SampleCount. With a default of 25, a count of 0 or 25
// ticks and disables the box, and 40 unticks and enables it. The box can thus be ticked by hand
// but not unticked; typing another number does that.
void TFormPlotSeries::CheckDefaultSamples() {
    const int count = TheSeries ? TheSeries->SampleCount : 0;
    const bool isDefault = count == 0 || (TheSeries && count == TheSeries->NumSampleValues());
    const bool loading = FLoading;
    FLoading = true;
    CBDefaultSamples->SetChecked(isDefault);
    CBDefaultSamples->SetEnabled(!isDefault);
    FLoading = loading;
}

void TFormPlotSeries::ESamplesChange(TObject*) {
    if (FLoading || !TheSeries) return;
    int count = 0;
    // Text that is no number counts as 0, as does a negative number after the clamp, and 0 stands
    // for the default.
    if (!TryStrToInt(ESamples->Text().Trim(), count)) count = 0;
    // Beyond the cap a typing slip would fill the series with millions of points.
    TheSeries->SampleCount = std::clamp(count, 0, MaxSampleValues);
    CheckDefaultSamples();
    BApplyRandom->SetEnabled(true);
}

void TFormPlotSeries::CBDefaultSamplesClick(TObject*) {
    if (FLoading || !TheSeries || !CBDefaultSamples->Checked()) return;
    // Setting the text raises ESamplesChange, which stores the number and enables Apply, so
    // neither is repeated here.
    ESamples->SetText(IntToStr(TheSeries->NumSampleValues()));
    CBDefaultSamples->SetEnabled(false);
}

void TFormPlotSeries::BApplyRandomClick(TObject*) {
    if (!TheSeries) return;
    // Clamped again because SampleCount is a plain field of the series, which other code can set
    // without passing through ESamplesChange.
    TheSeries->FillSampleValues(std::clamp(TheSeries->SampleCount, 0, MaxSampleValues));
}

void TFormPlotSeries::BClearRandomClick(TObject*) {
    if (!TheSeries) return;
    TheSeries->Clear();
    // The quiet change of the combo does not start the follow-up work, so DataSourceStyleChosen is
    // called by hand. It removes the links, marks the series as manual and shows the grid.
    SelectDataSourceStyle(dsManual);
    DataSourceStyleChosen();
}

void TFormPlotSeries::ChartGrid1SetEditText(TObject*, int, int, AnsiString) {
    if (TheSeries) TheSeries->RefreshSeries();
}

void TFormPlotSeries::Timer1Timer(TObject*) {
    // Stopped first, so that the timer fires once for each form built. The tab is tested again
    // because it may have been hidden between the start of the timer and this tick.
    Timer1->SetEnabled(false);
    if (TabDataSource->TabVisible()) PageSeries->SetActivePage(TabDataSource);
}
