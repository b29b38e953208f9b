// PlotGally: the tabbed gallery and the gallery routines.
#include "chart/editors/dialogs/PlotGally.h"

#include "chart/editors/dialogs/PlotGalleryAlternate.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotConst.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"

#include <memory>

namespace {
// The value itself is of no use. The initialiser is there so that the form resource is registered
// during static initialisation, before a gallery is created by class.
const bool gGalleryForm = RegisterFormResource("TPlotGallery",
#include "PlotGally.dfm.inc"
);
// The comma expression turns the registration call into a bool initialiser. The form resource
// names these control classes, and reading it needs them registered.
const bool gPlotGallyClasses = (RegisterClasses({TChartGalleryPanel::StaticClass(), TTabControl::StaticClass()}), true);

// The selected series is ignored: with no old series passed on, the new one gets the chart's owner
// and the functions tab is offered. The sub-style has already been applied when the call returns,
// so it is dropped here.
TChartSeries* AddGallery(TComponent* AOwner, TCustomChart* AChart, TChartSeries*) {
    if (!AChart) return nullptr;
    int sub = -1;
    return CreateNewSeriesGallery(AOwner, nullptr, AChart, true, false, sub);
}

// On success ASeries already points to the replacement, so the class returned is that of the new
// series. The list box gives this class to the rest of its selection; null tells it that nothing
// was changed.
TClass ChangeGallery(TComponent* AOwner, TChartSeries*& ASeries) {
    TChartSeries* made = ChangeSeriesTypeGallery(AOwner, ASeries);
    return made ? ASeries->ClassType() : nullptr;
}

// The hooks of the series list box, while this unit is in the program.
struct THooks {
    THooks() {
        PlotAddGalleryProc = AddGallery;
        PlotChangeGalleryProc = ChangeGallery;
    }
    // With the hooks null again, the list box's add and change-type commands return without doing
    // anything.
    ~THooks() {
        PlotAddGalleryProc = nullptr;
        PlotChangeGalleryProc = nullptr;
    }
} gHooks;
}  // namespace

KW_IMPLEMENT_CLASS(TPlotGallery)
void TPlotGallery::DescribeClass(TClassBuilder<TPlotGallery>& c) {
    // The strings are the names the form resource uses for the controls and handlers, so renaming
    // one means changing both places.
    c.Field("P1", &TPlotGallery::P1);
    c.Field("BOk", &TPlotGallery::BOk);
    c.Field("BCancel", &TPlotGallery::BCancel);
    c.Field("CB3D", &TPlotGallery::CB3D);
    c.Field("CBSmooth", &TPlotGallery::CBSmooth);
    c.Field("TabTypes", &TPlotGallery::TabTypes);
    c.Field("TabPages", &TPlotGallery::TabPages);
    c.Field("ChartGalleryPanel1", &TPlotGallery::ChartGalleryPanel1);
    c.Method("FormCreate", &TPlotGallery::FormCreate);
    c.Method("FormShow", &TPlotGallery::FormShow);
    c.Method("TabTypesChange", &TPlotGallery::TabTypesChange);
    c.Method("TabPagesChange", &TPlotGallery::TabPagesChange);
    c.Method("CB3DClick", &TPlotGallery::CB3DClick);
    c.Method("CBSmoothClick", &TPlotGallery::CBSmoothClick);
}

TPlotGallery::TPlotGallery(TComponent* AOwner) : TForm(AOwner) {}

// The series tab goes in first because FormShow selects index 0. The functions tab is later found
// by its caption, so its position does not matter.
void TPlotGallery::FormCreate(TObject*) {
    TabTypes->Tabs()->Add(PlotMsg_Series);
    TabTypes->Tabs()->Add(PlotMsg_GalleryFunctions);
    ChartGalleryPanel1->OnSelectedChart = TNotifyEvent(this, &TPlotGallery::GallerySelected);
}

// FormCreate must have added the tabs before this runs. A second call finds no such caption and
// deletes nothing.
void TPlotGallery::HideFunctions() {
    const int at = TabTypes->Tabs()->IndexOf(PlotMsg_GalleryFunctions);
    if (at >= 0) TabTypes->Tabs()->Delete(at);
    ChartGalleryPanel1->FunctionsMode = false;
}

void TPlotGallery::HideButtons() { P1->SetVisible(false); }

void TPlotGallery::FormShow(TObject*) {
    CBSmooth->SetChecked(ChartGalleryPanel1->Smooth());
    TabTypes->SetTabIndex(0);
    // The handler is called directly, so the pages and sample charts are built before
    // SelectedChart is read below.
    TabTypesChange(TabTypes);
    PlotTranslateControl(this);
    // The selected sample has the keyboard as the form comes up: the arrow
    // keys move the selection at once.
    if (ChartGalleryPanel1->SelectedChart) SetActiveControl(ChartGalleryPanel1->SelectedChart);
}

// Rebuilds the page tabs from the registry for the chosen kind, then passes on to TabPagesChange,
// which fills the panel.
void TPlotGallery::TabTypesChange(TObject*) {
    const bool functions = TabTypes->TabIndex() >= 0 &&
                           TabTypes->Tabs()->Strings(TabTypes->TabIndex()) == PlotMsg_GalleryFunctions;
    TStrings* pages = TabPages->Tabs();
    pages->Clear();
    if (PlotSeriesTypes)
        for (int i = 0; i < PlotSeriesTypes->Count(); ++i) {
            const TPlotSeriesType* t = PlotSeriesTypes->Get(i);
            // A type is kept only if having a function class agrees with the tab. On the series
            // tab functions is false, so a type with a function class is skipped, as is one with
            // no gallery series.
            if (t->NumGallerySeries < 1 || (t->FunctionClass != nullptr) != functions) continue;
            const AnsiString page = t->GalleryPageText();
            // Several types can share a page. It is added once, where its first type stands in the
            // registry.
            if (pages->IndexOf(page) < 0) pages->Add(page);
        }
    const int standard = pages->IndexOf(PlotMsg_GalleryStandard);
    // The two pages trade places, the others stay: A, B, Standard becomes Standard, B, A. Index 0
    // needs no exchange, and -1 means that the page is not there.
    if (standard > 0) pages->Exchange(0, standard);
    // Without pages the index is -1, which makes TabPagesChange clear the charts.
    TabPages->SetTabIndex(pages->Count() > 0 ? 0 : -1);
    TabPagesChange(TabPages);
}

void TPlotGallery::TabPagesChange(TObject*) {
    // The mode and the 3D state reach the panel before the page is created from them.
    ChartGalleryPanel1->FunctionsMode = TabTypes->TabIndex() >= 0 &&
                                        TabTypes->Tabs()->Strings(TabTypes->TabIndex()) == PlotMsg_GalleryFunctions;
    ChartGalleryPanel1->SetView3D(CB3D->Checked());
    if (TabPages->TabIndex() < 0) ChartGalleryPanel1->ClearCharts();
    else ChartGalleryPanel1->CreateGalleryPage(TabPages->Tabs()->Strings(TabPages->TabIndex()));
}

void TPlotGallery::CB3DClick(TObject*) { ChartGalleryPanel1->SetView3D(CB3D->Checked()); }

// Changes the open panel at once and also stores the choice as the user's setting, whether the
// dialog ends with OK or Cancel.
void TPlotGallery::CBSmoothClick(TObject*) {
    ChartGalleryPanel1->SetSmooth(CBSmooth->Checked());
    TChartGalleryPanel::SaveSmooth(CBSmooth->Checked());
}

// Choosing a sample ends ShowModal with the same result as OK.
void TPlotGallery::GallerySelected(TObject*) { SetModalResult(mrOk); }

bool GetChartGalleryClass(TComponent* AOwner, TChartSeries* ASeries, bool ShowFunctions, TClass& SeriesClass,
                          bool& View3D, TClass& FunctionClass, bool CheckSeries, int& SubIndex) {
    // Mode 0 is the tabbed gallery below; other values open the alternate form.
    if (TChartGalleryPanel::DefaultMode() != 0) {
        std::unique_ptr<TPlotGalleryForm> alternate(
            static_cast<TPlotGalleryForm*>(PlotCreateForm(TPlotGalleryForm::StaticClass(), AOwner)));
        alternate->CB3D->SetChecked(View3D);
        if (alternate->ShowModal() != mrOk) return false;
        TClass seriesClass = nullptr, functionClass = nullptr;
        int sub = -1;
        // OK with nothing focused counts as a cancel. The locals keep the caller's variables
        // unchanged on this path.
        if (!alternate->Gallery->GetSeriesClass(seriesClass, functionClass, sub)) return false;
        SeriesClass = seriesClass;
        FunctionClass = functionClass;
        SubIndex = sub;
        // 3D needs both the check box and the chosen sample: a checked box with a 2D sample gives
        // false.
        View3D = alternate->CB3D->Checked() && alternate->Gallery->SelectedChart->View3D();
        return true;
    }
    std::unique_ptr<TPlotGallery> gallery(
        static_cast<TPlotGallery*>(PlotCreateForm(TPlotGallery::StaticClass(), AOwner)));
    gallery->CB3D->SetChecked(View3D);
    // ShowModal runs FormShow, which builds the first page, so the series, the check flag and the
    // removal of the functions tab must all come before it.
    gallery->ChartGalleryPanel1->CurrentSeries = ASeries;
    gallery->ChartGalleryPanel1->CheckSeries = CheckSeries;
    if (!ShowFunctions) gallery->HideFunctions();
    if (gallery->ShowModal() != mrOk) return false;
    TClass seriesClass = nullptr, functionClass = nullptr;
    int sub = -1;
    if (!gallery->ChartGalleryPanel1->GetSeriesClass(seriesClass, functionClass, sub)) return false;
    SeriesClass = seriesClass;
    FunctionClass = functionClass;
    SubIndex = sub;
    View3D = gallery->CB3D->Checked() && gallery->ChartGalleryPanel1->SelectedChart->View3D();
    return true;
}

TChartSeries* CreateNewSeriesGallery(TComponent* AOwner, TChartSeries* OldSeries, TCustomAxisPanel* AChart,
                                     bool ShowFunctions, bool CheckSeries, int& SubIndex) {
    if (!AChart) return nullptr;
    bool view3D = AChart->View3D();
    TClass seriesClass = nullptr, functionClass = nullptr;
    SubIndex = -1;
    if (!GetChartGalleryClass(AOwner, OldSeries, ShowFunctions, seriesClass, view3D, functionClass, CheckSeries,
                              SubIndex))
        return nullptr;
    // This precedes the test for an unchanged type, so a new 3D choice is kept even when no series
    // is made.
    AChart->SetView3D(view3D);
    // Picking the series' own class without a sub-style is no change. With sub-style 2, say, a new
    // series of the same class is made.
    if (OldSeries && !ShowFunctions && seriesClass == OldSeries->ClassType() && SubIndex == -1) return nullptr;
    // A replacement gets the owner of the series it replaces, so its lifetime stays tied to the
    // same component.
    TComponent* owner = OldSeries ? OldSeries->Owner() : AChart->Owner();
    TChartSeries* made = CreateNewSeries(owner, AChart, seriesClass, functionClass);
    if (made && SubIndex != -1) made->SetSubGallery(made, SubIndex);
    return made;
}

TChartSeries* CreateNewSeriesGallery(TComponent* AOwner, TCustomAxisPanel* AChart) {
    int sub = -1;
    return CreateNewSeriesGallery(AOwner, nullptr, AChart, true, false, sub);
}

TChartSeries* ChangeSeriesTypeGallery(TComponent* AOwner, TChartSeries*& ASeries) {
    if (!ASeries) return nullptr;
    int sub = -1;
    // Functions are left out of a type change. A series without a chart ends here too, as a null
    // chart returns null.
    TChartSeries* made = CreateNewSeriesGallery(AOwner, ASeries, ASeries->ParentChart(), false, true, sub);
    if (!made) return nullptr;
    AssignSeries(ASeries, made);
    // The caller's pointer has to follow the replacement from here on.
    ASeries = made;
    // The style was set when the series was made, but AssignSeries then brought over the old
    // settings, so it is applied again.
    if (sub != -1) made->SetSubGallery(made, sub);
    return made;
}

// The first series serves as the model: the gallery opens for it, and its new class is then given
// to the whole chart. A null or empty chart opens no gallery.
void ChangeAllSeriesGallery(TComponent* AOwner, TCustomAxisPanel* AChart) {
    if (!AChart || AChart->SeriesCount() == 0) return;
    TChartSeries* first = AChart->Series(0);
    int sub = -1;
    TChartSeries* made = CreateNewSeriesGallery(AOwner, first, AChart, false, true, sub);
    if (!made) return;
    AssignSeries(first, made);
    ChangeAllSeriesType(AChart, made->ClassType());
    // The chosen style reaches every series: the first lost it to its old
    // settings, the others were made without it.
    if (sub != -1)
        for (int i = 0; i < AChart->SeriesCount(); ++i) AChart->Series(i)->SetSubGallery(AChart->Series(i), sub);
}
