// Editchar: the routines that open the chart editor modally on a whole
// chart, on one of its pages, or on one of its parts (series, title, wall,
// axis, tool, or whatever lies under a mouse click). Each creates the
// editor, shows it and frees it, also when showing fails.
#pragma once

#include "chart/editors/editor/PlotEditCha.h"

class TChartAxis;
class TChartSeries;
class TChartTitle;
class TChartWall;
class TComponent;
class TCustomChart;
class TPlotCustomTool;
struct TChartClickedPart;

// The owner form argument is not used: the editor is owned by the application.
void EditChart(TCustomForm* AOwner, TCustomChart* AChart);
void EditChartPage(TCustomForm* AOwner, TCustomChart* AChart, int PageIndex);
void EditChartLegend(TCustomForm* AOwner, TCustomChart* AChart);
void EditChartTitle(TCustomForm* AOwner, TChartTitle* ATitle);
void EditChartWall(TCustomForm* AOwner, TChartWall* AWall);
void EditChartAxis(TCustomForm* AOwner, TChartAxis* Axis);
void EditChartTool(TCustomForm* AOwner, TPlotCustomTool* ATool);
void EditSeries(TCustomForm* AOwner, TChartSeries* ASeries);
// Opens the series page on its "Marks" tab (its "Symbol" tab with SymbolTab).
void EditSeriesMarks(TCustomForm* AOwner, TChartSeries* ASeries, bool SymbolTab = false);
void EditSeriesDataSource(TCustomForm* AOwner, TChartSeries* ASeries);
// The editor with the series page's "Persistent" box.
void EditDSSChart(TComponent* AOwner, TCustomChart* AChart);
// The page of the part the click found.
void EditChartPart(TCustomForm* AOwner, TCustomChart* AChart, const TChartClickedPart& Part);
