// PlotGalleryAlternate: the alternate gallery.
#include "chart/editors/dialogs/PlotGalleryAlternate.h"

#include "chart/editors/dialogs/PlotGalleryPanel.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"

namespace {
// Builds a form that lists the series types of a chosen page and shows the sub-styles of the
// chosen type as sample charts. FormCreate makes the hidden chart, the list and the gallery panel,
// and fills the page box; FormShow then loads the first page. CBPageChange puts one series per
// type into the hidden chart, which feeds the list, and ListClick hands the class of the chosen
// series to the gallery. Enter or a double click in the gallery ends the form with mrOk.
const bool gAlternateForm = RegisterFormResource("TPlotGalleryForm",
#include "PlotGalleryAlternate.dfm.inc"
);
// The comma expression makes the constant true and runs the registration during static
// initialization.
const bool gPlotGalleryAlternateClasses = (RegisterClasses({TComboBox::StaticClass()}), true);
}  // namespace

KW_IMPLEMENT_CLASS(TPlotGalleryForm)
void TPlotGalleryForm::DescribeClass(TClassBuilder<TPlotGalleryForm>& c) {
    c.Field("PanelTop", &TPlotGalleryForm::PanelTop);
    c.Field("Label1", &TPlotGalleryForm::Label1);
    c.Field("CBPage", &TPlotGalleryForm::CBPage);
    c.Field("CB3D", &TPlotGalleryForm::CB3D);
    c.Field("CBSmooth", &TPlotGalleryForm::CBSmooth);
    c.Field("PanelBottom", &TPlotGalleryForm::PanelBottom);
    c.Field("BOk", &TPlotGalleryForm::BOk);
    c.Field("BCancel", &TPlotGalleryForm::BCancel);
    // These names must match the ones in the form resource. ListClick and GallerySelected are
    // missing here because FormCreate connects them in code.
    c.Method("FormCreate", &TPlotGalleryForm::FormCreate);
    c.Method("FormShow", &TPlotGalleryForm::FormShow);
    c.Method("CBPageChange", &TPlotGalleryForm::CBPageChange);
    c.Method("CB3DClick", &TPlotGalleryForm::CB3DClick);
    c.Method("CBSmoothClick", &TPlotGalleryForm::CBSmoothClick);
}

TPlotGalleryForm::TPlotGalleryForm(TComponent* AOwner) : TForm(AOwner) {}

void TPlotGalleryForm::FormCreate(TObject*) {
    KeyPreview = true;
    HiddenChart = new TCustomChart(this);
    HiddenChart->SetVisible(false);
    HiddenChart->SetParent(this);
    List = new TChartListBox(this);
    List->SetParent(this);
    List->SetAlign(alLeft);
    List->SetWidth(170);
    List->AllowAddSeries = List->AllowDeleteSeries = false;
    List->EnableDragSeries = List->EnableChangeType = List->EnableChangeColor = false;
    List->SetShowActiveCheck(false);
    List->SetShowSeriesColor(false);
    List->SetMultiSelect(false);
    List->SetSorted(true);
    List->OnClick = TNotifyEvent(this, &TPlotGalleryForm::ListClick);
    List->SetChart(HiddenChart);
    Gallery = new TChartGalleryPanel(this);
    Gallery->SetParent(this);
    Gallery->SetAlign(alClient);
    // The panel already shows sub-styles, so its charts get no arrow that would open a further
    // level.
    Gallery->DisplaySub = false;
    Gallery->SetNumRows(3);
    Gallery->OnSelectedChart = TNotifyEvent(this, &TPlotGalleryForm::GallerySelected);
    TStrings* pages = CBPage->Items();
    if (PlotSeriesTypes)
        for (int i = 0; i < PlotSeriesTypes->Count(); ++i) {
            const TPlotSeriesType* t = PlotSeriesTypes->Get(i);
            // Function types are left out, and a page shared by several types is added once.
            if (!t->FunctionClass && pages->IndexOf(t->GalleryPageText()) < 0) pages->Add(t->GalleryPageText());
        }
    pages->Add(PlotMsg_All);  // "(" sorts before every page name
    // Looked up after the last Add, because a page added later can shift the positions.
    CBPage->SetItemIndex(pages->IndexOf(PlotMsg_GalleryStandard));
    CBSmooth->SetChecked(TChartGalleryPanel::DefaultSmooth());
}

void TPlotGalleryForm::FormShow(TObject*) {
    CBPageChange(CBPage);
    PlotTranslateControl(this);
    // The focused sample has the keyboard as the form comes up.
    if (Gallery->SelectedChart) SetActiveControl(Gallery->SelectedChart);
}

void TPlotGalleryForm::KeyDown(Word& Key, TShiftState Shift) {
    // The base runs first, so a key it sets to 0 is not passed on to the gallery.
    TForm::KeyDown(Key, Shift);
    if (Key && Gallery && Gallery->NavigateKey(Key, Shift)) Key = 0;
}

void TPlotGalleryForm::CBPageChange(TObject*) {
    while (HiddenChart->SeriesCount() > 0) delete HiddenChart->Series(0);
    const AnsiString page = CBPage->ItemIndex() >= 0 ? CBPage->Items()->Strings(CBPage->ItemIndex()) : AnsiString();
    const bool all = page == PlotMsg_All;
    if (PlotSeriesTypes)
        for (int i = 0; i < PlotSeriesTypes->Count(); ++i) {
            const TPlotSeriesType* t = PlotSeriesTypes->Get(i);
            if (t->FunctionClass || !t->SeriesClass || (!all && t->GalleryPageText() != page)) continue;
            auto* s = dynamic_cast<TChartSeries*>(t->SeriesClass->CreateComponent(this));
            if (!s) continue;
            AnsiString title = t->DescriptionText();
            // Pos counts from 1 and gives 0 when nothing is found. Each pass replaces one line
            // break, so a title of several lines becomes a single list line.
            for (int at; (at = title.Pos("\r")) > 0;) title[at] = ' ';
            s->SetTitle(title);
            HiddenChart->AddSeries(s);
        }
    // Forgetting the shown class makes ListClick build the samples again even when the new page
    // starts with the same type.
    FShown = nullptr;
    ListClick(List);
}

void TPlotGalleryForm::ListClick(TObject*) {
    TChartSeries* s = List->SelectedSeries();
    if (!s && List->Items()->Count() > 0) {
        List->SetItemIndex(0);
        s = List->SelectedSeries();
    }
    const TClass cls = s ? s->ClassType() : nullptr;
    // A click on the type already shown keeps its charts, and with them the selected style.
    if (cls == FShown) return;
    FShown = cls;
    // Set before the charts are made, since CreateChart takes the 3D state from the panel.
    Gallery->SetView3D(CB3D->Checked());
    Gallery->CreateSubStyles(cls);
}

void TPlotGalleryForm::CB3DClick(TObject*) { Gallery->SetView3D(CB3D->Checked()); }

void TPlotGalleryForm::CBSmoothClick(TObject*) {
    Gallery->SetSmooth(CBSmooth->Checked());
    TChartGalleryPanel::SaveSmooth(CBSmooth->Checked());
}

void TPlotGalleryForm::GallerySelected(TObject*) { SetModalResult(mrOk); }
