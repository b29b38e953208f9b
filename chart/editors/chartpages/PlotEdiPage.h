// PlotEdiPage: the paging page of the chart editor, TFormPlotPage: points per
// page, scaling of the last page, the legend of the current page, a page
// number tool and a page navigator.
#pragma once

#include "chart/tools/PlotNavigator.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TChartPageNavigator;
class TCheckBox;
class TCustomChart;
class TEdit;
class TLabel;
class TUpDown;

class TFormPlotPage : public TForm {
    KW_CLASS(TFormPlotPage, TForm)
public:
    explicit TFormPlotPage(TComponent* AOwner) : TFormPlotPage(AOwner, nullptr) {}
    TFormPlotPage(TComponent* AOwner, TCustomChart* Chart);

    // The navigator's chart.
    TCustomChart* Chart() const;

    TEdit* SEPointsPerPage = nullptr;
    TUpDown* UDPointsPerPage = nullptr;
    TCheckBox* CBScaleLast = nullptr;
    TCheckBox* CBPageLegend = nullptr;
    TCheckBox* CBPageNum = nullptr;
    TLabel* LabelPages = nullptr;
    TChartPageNavigator* ChartPageNavigator1 = nullptr;

    void FormShow(TObject* Sender);
    void SEPointsPerPageChange(TObject* Sender);
    void CBScaleLastClick(TObject* Sender);
    void CBPageLegendClick(TObject* Sender);
    void CBPageNumClick(TObject* Sender);
    void NavigatorClicked(TPlotNavigateBtn Index);
    // "Page %d of %d".
    void ShowPages();

private:
    bool FShowing = false;
};
