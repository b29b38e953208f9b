// PlotPointerCulling: many opaque square pointers drawn in one pass. A pixel
// shows the last square drawn over it, so a square that later squares cover
// whole is left out of the pass and the picture stays the same.
#pragma once

// On, covered pointers are left out; off, every pointer is drawn (the two
// pictures are compared by the tests).
extern bool PlotPointerCulling;
