// PlotFunctionPages: the start-up table of the function and financial series
// pages.
#pragma once

// Registers the pages of the functions and the financial series for the
// editor lookup (each page's unit does so at start-up too; this reaches
// every one of them from a unit table).
void PlotFunctionPagesInitialization();
