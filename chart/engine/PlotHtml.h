// PlotHtml: chart texts with a small set of HTML-like tags (size, style,
// name and colour changes, line breaks, centring, rules and images), drawn
// on a chart canvas or measured with the same layout rules.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/System.h"

#include <functional>

class TPlotCanvas;

// A tag that is never closed ("Missing > at ...").
class HtmlParserException : public Exception {
public:
    using Exception::Exception;
};

// Image hooks of <IMG SRC=...>: a new graphic able to load files of that
// upper-case extension (with its dot), or nullptr; and the download of the
// source into the stream, 0 on success. While either is unset images show
// as a crossed placeholder.
extern std::function<TGraphic*(const AnsiString& extension)> GraphicFileExtension;
extern std::function<int(const AnsiString& source, TMemoryStream* stream)> GraphicDownload;

// Draws the text at (X, Y) with the canvas's font, pen and brush, which the
// tags change and which are not restored afterwards.
void HtmlTextOut(TPlotCanvas* canvas, int x, int y, const AnsiString& text);
// Width and height of the layout at (0, 0); texts are not written.
TSize HtmlTextExtent(TPlotCanvas* canvas, const AnsiString& text);
// The chart's own texts (titles, legend, marks): a text whose tags cannot be
// read is written and measured as typed, so that one such text does not stop
// the whole chart from drawing.
void ChartHtmlTextOut(TPlotCanvas* canvas, int x, int y, const AnsiString& text);
TSize ChartHtmlTextExtent(TPlotCanvas* canvas, const AnsiString& text);
// A picture that could not be had is not asked for again while its text
// stays the same (its placeholder shows); this forgets those failures, so
// the next drawing of every text tries its pictures again.
void HtmlReloadPictures();
