// PlotChartPages: the chart editor's pages of the chart itself (axis,
// general, paging, 3D, legend, titles, walls, panel), registered by class
// name so the editor can create them by name.
#pragma once

// Registers the eight page classes (again is harmless). The unit also does
// it at start-up; calling this keeps the pages linked into a program that
// reaches them only by name.
void RegisterPlotChartPages();
