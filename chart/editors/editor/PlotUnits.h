// PlotUnits: the start-up of every chart unit a program uses (engine, series,
// functions, tools, storage, editor pages), each once, in order.
#pragma once

void InitializePlotUnits();
