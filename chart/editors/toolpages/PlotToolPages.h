// PlotToolPages: the start-up of the chart tools' editor pages: registers every
// page class under the name its tool asks for (once).
#pragma once

void PlotToolPagesInitialization();
// The pages' pointer and legend buttons open the pointer editor and the
// legend page (the program's start; tests set their own).
void PlotToolPageDialogsInitialization();
