// PlotPointerCulling: many opaque pointers drawn in one pass. A pixel shows
// the last pointer drawn over it, so the pass puts one picture of the pointer
// at every point and writes each pixel once, from the last pointer back: the
// picture stays the same as drawing every pointer in turn.
#pragma once

// On, pointers are put as pictures; off, every pointer is drawn (the two
// pictures are compared by the tests).
extern bool PlotPointerCulling;
// On, a pass of pointers in one colour keeps their pixel positions (less
// those a later pointer lies exactly on) while the values and both axes'
// mappings stay as they were; off, they are mapped anew at every drawing.
extern bool PlotKeepPointerPositions;
