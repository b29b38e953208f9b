// PlotRectBatch: series items made of upright lines and rectangles (candles,
// bars, error whiskers) put down as one list of solid rectangles. Drawn by a
// one-pixel solid pen and a solid brush in the copy mode on a canvas mapped
// pixel for pixel, each line and rectangle inks exactly such rectangles, a
// later item over an earlier one; the list paints the same pixels without
// the canvas's per-item pen and brush work.
#pragma once

#include "chart/engine/PlotCanvas.h"

#include <vector>

// On, such items are put down as rectangles; off, every item is drawn in turn
// (the two pictures are compared by the tests).
extern bool PlotRectBatching;

class TPlotRectBatch {
public:
    // True when Canvas paints as the batch assumes: the chart's own canvas,
    // not recording a metafile, copying, one logical unit a pixel.
    static bool CanDraw(TCanvas3D* Canvas);
    // The canvas's pen as it would ink a line (false when it inks something
    // other than one solid pixel wide line; Visible false when it inks nothing).
    static bool PenInk(TCanvas3D* Canvas, bool& Visible, COLORREF& Color);
    // The canvas's brush as it would fill (false when not a solid colour).
    static bool BrushInk(TCanvas3D* Canvas, COLORREF& Color);

    void Clear() {
        FRects.clear();
        FColors.clear();
    }
    bool Empty() const { return FRects.empty(); }
    void Fill(int Left, int Top, int Right, int Bottom, COLORREF Color) {
        if (Left >= Right || Top >= Bottom) return;
        FRects.push_back(RECT{Left, Top, Right, Bottom});
        FColors.push_back(Color);
    }
    // A line from (X, Y0) to (X, Y1), its end pixel left out, as LineTo inks it.
    void VertLine(int X, int Y0, int Y1, COLORREF Color) {
        if (Y1 < Y0) Fill(X, Y1 + 1, X + 1, Y0 + 1, Color);
        else Fill(X, Y0, X + 1, Y1, Color);
    }
    void HorizLine(int X0, int X1, int Y, COLORREF Color) {
        if (X1 < X0) Fill(X1 + 1, Y, X0 + 1, Y + 1, Color);
        else Fill(X0, Y, X1, Y + 1, Color);
    }
    // Rectangle(X0, Y0, X1, Y1) with a one-pixel pen: its ring in the pen,
    // the inside in the brush.
    void Box(int X0, int Y0, int X1, int Y1, COLORREF Pen, COLORREF Brush) {
        const int l = X0 < X1 ? X0 : X1, r = X0 < X1 ? X1 : X0, t = Y0 < Y1 ? Y0 : Y1, b = Y0 < Y1 ? Y1 : Y0;
        Fill(l, t, r, b, Pen);
        if (r - l > 2 && b - t > 2) Fill(l + 1, t + 1, r - 1, b - 1, Brush);
    }
    // Paints the list on the canvas and empties it; false (nothing painted)
    // when it cannot.
    bool Draw(TCanvas3D* Canvas);
    // A long pass is painted a block at a time, so the list stays small. A
    // pass given up after some blocks is drawn item by item from its start:
    // the items paint opaquely in order, so the picture is the same.
    bool Full() const { return FRects.size() >= kBlock; }

private:
    static constexpr size_t kBlock = 16384;
    std::vector<RECT> FRects;
    std::vector<COLORREF> FColors;
};
