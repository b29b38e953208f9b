// PlotSeriesPictures: the program's own named pictures of the picture series
// ("PlotMoney", "PlotDefaultImage", the smiles and the hands), drawn once and
// registered as bitmap resources so that they load by name.
#pragma once

void RegisterPlotSeriesPictures();
