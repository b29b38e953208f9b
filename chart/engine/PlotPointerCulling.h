// PlotPointerCulling: many opaque pointers drawn in one pass. A pixel shows
// the last pointer drawn over it, so the pass puts one picture of the pointer
// at every point and writes each pixel once, from the last pointer back: the
// picture stays the same as drawing every pointer in turn.
#pragma once

// On, pointers are put as pictures; off, every pointer is drawn (the two
// pictures are compared by the tests).
extern bool PlotPointerCulling;
