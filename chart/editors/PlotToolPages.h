// PlotToolPages: the start-up of the chart tools' editor pages: registers every
// page class under the name its tool asks for (once).
#pragma once

void PlotToolPagesInitialization();
