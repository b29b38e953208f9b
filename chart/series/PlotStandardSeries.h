// PlotStandardSeries: makes the standard series types known to the
// series-type registry, in the order and on the gallery page the gallery
// shows them.
#pragma once

// Registers the standard types in their gallery order, without functions.
void RegisterPlotStandardSeries();
