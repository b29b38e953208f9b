// PlotSeriesSymbol: a series pointer with a starting style of its own.
#include "chart/series/PlotSeriesSymbol.h"

KW_IMPLEMENT_CLASS(TSeriesSymbol)
void TSeriesSymbol::DescribeClass(TClassBuilder<TSeriesSymbol>& c) {
    // The pointer's stream default (rectangle) is not this symbol's starting
    // style: a rectangle chosen for it must be written, or a load brings the
    // starting style back. Always, not on the pointer's condition.
    c.Property("Style", &TSeriesPointer::Style, &TSeriesPointer::SetStyle).NoDefault().Stored([](const TSeriesSymbol&) {
        return true;
    });
}
