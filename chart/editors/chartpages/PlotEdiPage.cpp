// PlotEdiPage: the paging page of the chart editor.
#include "chart/editors/chartpages/PlotEdiPage.h"

#include "chart/editors/chartpages/PlotEdiGene.h"
#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/editor/PlotPageBuilder.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"

using namespace PlotPage;

// Builds the paging page and ties its controls to the chart held by its page navigator; the form
// keeps no chart pointer of its own. FormShow finds a chart if none was given and fills the
// controls with FShowing false, so the handlers ignore the events this raises. Later edits go
// straight to the chart, and the page label is refreshed after an edit of the page size or a click
// on the navigator.
KW_IMPLEMENT_CLASS(TFormPlotPage)
void TFormPlotPage::DescribeClass(TClassBuilder<TFormPlotPage>&) {}

TFormPlotPage::TFormPlotPage(TComponent* AOwner, TCustomChart* Chart) : TForm(AOwner) {
    NameForm(this, "FormPlotPage");
    SetClientWidth(320);
    SetClientHeight(200);
    UpDownEdit(this, this, "SEPointsPerPage", "UDPointsPerPage", 120, 8, 0, 32000, 1, SEPointsPerPage,
               UDPointsPerPage, 60);
    Label(this, this, "LPointsPerPage", "P&oints per Page:", 8, 12, SEPointsPerPage);
    CBScaleLast = Check(this, this, "CBScaleLast", "&Scale Last Page", 8, 40, 160);
    CBPageLegend = Check(this, this, "CBPageLegend", "&Current page Legend", 8, 62, 160);
    CBPageNum = Check(this, this, "CBPageNum", "Show &Page Number", 8, 84, 160);
    LabelPages = Label(this, this, "LabelPages", "", 8, 112);
    LabelPages->SetWidth(200);
    ChartPageNavigator1 = Make<TChartPageNavigator>(this, this, "ChartPageNavigator1", 8, 136, 120, 25);

    OnShow = TNotifyEvent(this, &TFormPlotPage::FormShow);
    SEPointsPerPage->OnChange = TNotifyEvent(this, &TFormPlotPage::SEPointsPerPageChange);
    CBScaleLast->OnClick = TNotifyEvent(this, &TFormPlotPage::CBScaleLastClick);
    CBPageLegend->OnClick = TNotifyEvent(this, &TFormPlotPage::CBPageLegendClick);
    CBPageNum->OnClick = TNotifyEvent(this, &TFormPlotPage::CBPageNumClick);
    ChartPageNavigator1->OnButtonClicked = TPlotNavClickEvent(this, &TFormPlotPage::NavigatorClicked);
    if (Chart) ChartPageNavigator1->SetChart(Chart);
    // An empty count means every point on one page.
    PlotKeepSpinEdits(this, {.EmptyAllowed = {SEPointsPerPage}});
    AfterConstruction();
}

TCustomChart* TFormPlotPage::Chart() const { return ChartPageNavigator1->Chart(); }

namespace {
// Returns the first tool of the registered page-number class or of a class derived from it, and
// null if the class is not registered or the chart has no such tool.
TPlotCustomTool* PageNumberTool(TCustomChart* Chart) {
    if (!PlotPageNumToolClass) return nullptr;
    for (int t = 0; t < Chart->Tools()->Count(); ++t) {
        TPlotCustomTool* tool = Chart->Tools()->Get(t);
        if (tool->InheritsFrom(PlotPageNumToolClass)) return tool;
    }
    return nullptr;
}

// Whether any page-number tool of the chart shows the page, the first or another.
bool HasActivePageNumberTool(TCustomChart* Chart) {
    if (!PlotPageNumToolClass) return false;
    for (int t = 0; t < Chart->Tools()->Count(); ++t) {
        TPlotCustomTool* tool = Chart->Tools()->Get(t);
        if (tool->InheritsFrom(PlotPageNumToolClass) && tool->Active()) return true;
    }
    return false;
}
}  // namespace

void TFormPlotPage::FormShow(TObject*) {
    if (!Chart())
        if (auto* chart = PlotPageElement<TCustomChart>(this)) ChartPageNavigator1->SetChart(chart);
    TCustomChart* chart = Chart();
    if (!chart) return;
    FShowing = false;
    UDPointsPerPage->SetPosition(chart->MaxPointsPerPage());
    CBScaleLast->SetChecked(chart->ScaleLastPage());
    CBPageLegend->SetChecked(chart->Legend()->CurrentPage());
    ShowPages();
    // Without a registered tool class there is nothing to create, so the box is hidden instead of
    // being shown without effect.
    CBPageNum->SetVisible(PlotPageNumToolClass != nullptr);
    CBPageNum->SetChecked(HasActivePageNumberTool(chart));
    FShowing = true;
}

void TFormPlotPage::ShowPages() {
    // The caption takes the current page first and the page count second, as in "Page 2 of 5".
    // With no chart the old caption stays.
    if (TCustomChart* chart = Chart())
        LabelPages->SetCaption(Format(PlotMsg_PageOfPages, chart->Page(), chart->NumPages()));
}

void TFormPlotPage::SEPointsPerPageChange(TObject*) {
    TCustomChart* chart = Chart();
    if (!FShowing || !chart) return;
    // An empty field is written as 0, whatever position the up-down still holds. A new page size
    // can change the number of pages, so the label and the navigator's buttons are brought up to
    // date afterwards.
    chart->SetMaxPointsPerPage(SEPointsPerPage->Text().IsEmpty() ? 0 : UDPointsPerPage->Position());
    ShowPages();
    ChartPageNavigator1->EnableButtons();
}

void TFormPlotPage::CBScaleLastClick(TObject*) {
    if (FShowing && Chart()) Chart()->SetScaleLastPage(CBScaleLast->Checked());
}

void TFormPlotPage::CBPageLegendClick(TObject*) {
    if (FShowing && Chart()) Chart()->Legend()->SetCurrentPage(CBPageLegend->Checked());
}

void TFormPlotPage::CBPageNumClick(TObject*) {
    TCustomChart* chart = Chart();
    if (!FShowing || !chart || !PlotPageNumToolClass) return;
    TPlotCustomTool* tool = PageNumberTool(chart);
    if (!tool) {
        // The tool is created on first use. It gets the same owner as the chart, or the chart
        // itself if that has none, and its name is made unique within that owner.
        TComponent* owner = chart->Owner() ? chart->Owner() : chart;
        tool = dynamic_cast<TPlotCustomTool*>(PlotPageNumToolClass->CreateComponent(owner));
        if (!tool) return;
        tool->SetName(PlotGetUniqueName(owner, "ChartTool"));
        chart->Tools()->Add(tool);
    }
    // Unticking the box deactivates the tool but leaves it in the chart's list, so the next tick
    // finds it again and creates no second one.
    tool->SetActive(CBPageNum->Checked());
}

void TFormPlotPage::NavigatorClicked(TPlotNavigateBtn) { ShowPages(); }
