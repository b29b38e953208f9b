// PlotChartPages: registration of the chart pages by class name.
#include "chart/editors/PlotChartPages.h"

#include "chart/editors/PlotEdi3D.h"
#include "chart/editors/PlotEdiAxis.h"
#include "chart/editors/PlotEdiGene.h"
#include "chart/editors/PlotEdiLege.h"
#include "chart/editors/PlotEdiPage.h"
#include "chart/editors/PlotEdiPane.h"
#include "chart/editors/PlotEdiTitl.h"
#include "chart/editors/PlotEdiWall.h"

// Registers the chart's page forms, and the page navigator besides them, so that they can be
// created from their class names alone; it runs once at program start and can be called again by
// others.
void RegisterPlotChartPages() {
    RegisterClasses({TFormPlotAxis::StaticClass(), TFormPlotGeneral::StaticClass(), TFormPlotPage::StaticClass(),
                     TFormPlot3D::StaticClass(), TFormPlotLegend::StaticClass(), TFormPlotTitle::StaticClass(),
                     TFormPlotWall::StaticClass(), TFormPlotPanel::StaticClass(),
                     TChartPageNavigator::StaticClass()});
}

namespace {
// The comma expression makes the call part of a constant's initialisation, which runs it before
// main.
const bool gPlotChartPagesClasses = (RegisterPlotChartPages(), true);
}  // namespace
