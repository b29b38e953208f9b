// PlotEditChaPages: the chart editor's bindings to its pages: the series
// page behind the editor's series-page interface, the axis page's
// orientation news, the axis and titles pages' parts for the tree layout,
// the 3D page's re-check and the export page's buttons; and the chart pages
// kept linked, since the editor reaches them by name only.
#include "chart/editors/editor/PlotEditCha.h"

#include "chart/editors/chartpages/PlotChartPages.h"
#include "chart/editors/chartpages/PlotEdi3D.h"
#include "chart/editors/chartpages/PlotEdiAxis.h"
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/chartpages/PlotEdiTitl.h"
#include "chart/editors/editor/PlotExport.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdListBox.h"

#include <memory>

namespace {
class TSeriesPageOfEditor : public TChartEditorSeriesPage {
public:
    explicit TSeriesPageOfEditor(TChartEditForm* Editor) : FPage(NewForm<TFormPlotSeries>(Editor)) {}
    TCustomForm* Form() const override { return FPage; }
    // A page without its combo yet keeps the mirrored items aside.
    TStrings* SeriesItems() const override { return FPage->CBSeries ? FPage->CBSeries->Items() : FItems.get(); }
    void SetSeriesIndex(int Index) override {
        if (FPage->CBSeries) FPage->CBSeries->SetItemIndex(Index);
    }
    void Configure(TChartListBox* List, bool DataSourceTab, bool GeneralTab, bool MarksTab, bool Persistent) override {
        FPage->SeriesListBox = List;
        FPage->ShowDataSourceTab = DataSourceTab;
        FPage->ShowGeneralTab = GeneralTab;
        FPage->ShowMarksTab = MarksTab;
        FPage->ShowPersistent = Persistent;
    }
    void TakeSeries(TChartSeries* Series) override { FPage->TheSeries = Series; }
    void SetCBSeries() override {
        FPage->TheSeries = FPage->SeriesListBox ? FPage->SeriesListBox->SelectedSeries() : nullptr;
        FPage->SetCBSeries();
    }
    void FillAxes() override { FPage->FillAxes(); }
    bool CheckCanClose() override { return FPage->CheckCanClose(); }
    // The series may be gone: its data-source page is let go without asking.
    void ForgetSeries() override { FPage->ForgetSeries(); }
    void OpenTab(TTab Tab) override {
        TTabSheet* sheet = Tab == General ? FPage->TabGeneral : Tab == DataSource ? FPage->TabDataSource : FPage->TabMarks;
        if (!sheet || !sheet->TabVisible()) return;
        FPage->OpenTab(sheet);
        if (Tab == MarksSymbol && FPage->PageMarks && FPage->TabSymbol) FPage->PageMarks->SetActivePage(FPage->TabSymbol);
    }
    void RefreshTab() override { FPage->RefreshTab(); }

private:
    TFormPlotSeries* FPage;
    std::unique_ptr<TStringList> FItems = std::make_unique<TStringList>();
};

void Install() {
    RegisterPlotChartPages();
    TPlotEditorPageHooks& hooks = PlotEditorPageHooks();
    if (!hooks.SeriesPage)
        hooks.SeriesPage = [](TChartEditForm* Editor) -> std::unique_ptr<TChartEditorSeriesPage> {
            return std::make_unique<TSeriesPageOfEditor>(Editor);
        };
    if (!hooks.AxisChangeHorizontal)
        hooks.AxisChangeHorizontal = [](TCustomForm* Page, TNotifyEvent Handler) {
            if (auto* axis = dynamic_cast<TFormPlotAxis*>(Page)) axis->OnChangeHorizontal = Handler;
        };
    if (!hooks.AxisPart)
        hooks.AxisPart = [](TCustomForm* Page, TObject*, int Position) -> TWinControl* {
            auto* axis = dynamic_cast<TFormPlotAxis*>(Page);
            if (!axis || !axis->LBAxes) return nullptr;
            if (Position >= 0 && Position < axis->LBAxes->Items()->Count()) {
                axis->LBAxes->SetItemIndex(Position);
                axis->LBAxesClick(axis->LBAxes);
            }
            return axis->PageAxis;
        };
    if (!hooks.TitlePart)
        hooks.TitlePart = [](TCustomForm* Page, TObject*, int Position) -> TWinControl* {
            auto* titles = dynamic_cast<TFormPlotTitle*>(Page);
            if (!titles || !titles->CBTitles) return nullptr;
            // The tree lists Title, SubTitle, Footer, SubFoot; the combo Title, SubTitle, SubFoot, Foot.
            const int item = Position == 2 ? 3 : Position == 3 ? 2 : Position;
            if (item >= 0 && item < titles->CBTitles->Items()->Count()) {
                titles->CBTitles->SetItemIndex(item);
                titles->CBTitlesChange(titles->CBTitles);
            }
            return titles->PageControlTitle;
        };
    if (!hooks.Recheck3D)
        hooks.Recheck3D = [](TCustomForm* Page) {
            if (auto* page = dynamic_cast<TFormPlot3D*>(Page)) page->CheckControls();
        };
    if (!hooks.ExportShown)
        hooks.ExportShown = [](TCustomForm* Page) {
            if (auto* page = dynamic_cast<TPlotExportFormBase*>(Page)) page->EnableButtons();
        };
}
}  // namespace

void PlotEditChaPagesInstall() { Install(); }
