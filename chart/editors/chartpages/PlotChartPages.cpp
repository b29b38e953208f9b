// PlotChartPages: registration of the chart pages by class name.
#include "chart/editors/chartpages/PlotChartPages.h"

#include "chart/editors/chartpages/PlotEdi3D.h"
#include "chart/editors/chartpages/PlotEdiAxis.h"
#include "chart/editors/chartpages/PlotEdiGene.h"
#include "chart/editors/chartpages/PlotEdiLege.h"
#include "chart/editors/chartpages/PlotEdiPage.h"
#include "chart/editors/chartpages/PlotEdiPane.h"
#include "chart/editors/chartpages/PlotEdiTitl.h"
#include "chart/editors/chartpages/PlotEdiWall.h"

// Enters the chart editor's page classes and the page navigator in the class registry, so the
// editor can create them from a name. The constant at the end calls this during static
// initialisation, its comma expression turning a call without a result into an initialiser.
void RegisterPlotChartPages() {
    RegisterClasses({TFormPlotAxis::StaticClass(), TFormPlotGeneral::StaticClass(), TFormPlotPage::StaticClass(),
                     TFormPlot3D::StaticClass(), TFormPlotLegend::StaticClass(), TFormPlotTitle::StaticClass(),
                     TFormPlotWall::StaticClass(), TFormPlotPanel::StaticClass(),
                     TChartPageNavigator::StaticClass()});
}

namespace {
const bool gPlotChartPagesClasses = (RegisterPlotChartPages(), true);
}  // namespace
