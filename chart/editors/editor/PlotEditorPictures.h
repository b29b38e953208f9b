// PlotEditorPictures: the named bitmaps of the editor dialogs, drawn here:
// the move arrows ("PlotArrowUp", "PlotArrowDown") and the twelve brush
// patterns ("PlotBrush1" to "PlotBrush12"). Registered once, on first use.
#pragma once

void RegisterEditorPictures();

// The four rows (leftmost pixel in the highest bit) repeated down the 16 x 16
// pattern of "PlotBrush<Index>", 1 to 12; bit 1 is white, bit 0 black ink.
const unsigned short* PlotBrushRows(int Index);
