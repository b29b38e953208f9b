// Plot3DSeriesPages: the start-up of the 3D series' editor pages: registers
// every page class under the name its series asks for (once).
#pragma once

void Plot3DSeriesPagesInitialization();
