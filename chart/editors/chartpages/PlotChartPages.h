// PlotChartPages: the chart editor's pages of the chart itself (axis,
// general, paging, 3D, legend, titles, walls, panel), registered by class
// name so the editor can create them by name. Each page's constructors
// build it whole (its creation handler has run); a page made by name takes
// its element from the Tag AddFormTo gives it when it shows.
#pragma once

// Registers the eight page classes (again is harmless). The unit also does
// it at start-up; calling this keeps the pages linked into a program that
// reaches them only by name.
void RegisterPlotChartPages();
