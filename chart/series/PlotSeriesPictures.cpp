// PlotSeriesPictures: the named pictures of the picture series.
#include "chart/series/PlotSeriesPictures.h"

#include "platform/gdi/Graphics.h"
#include "platform/rtl/Classes.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// The BMP contents stay alive for the resource table.
std::vector<std::unique_ptr<TMemoryStream>>& Storage() {
    // Created on first use and kept until the program ends. The vector holds pointers, so its
    // growth does not move a stream whose memory is already registered.
    static std::vector<std::unique_ptr<TMemoryStream>> storage;
    return storage;
}

// Paints a picture on a temporary bitmap, saves it as a BMP in memory and registers that memory
// under the name. The drawing procedure gets a canvas already filled with white.
void Make(const char* name, int width, int height, const std::function<void(TCanvas*)>& draw) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(width, height);
    TCanvas* c = bitmap.Canvas();
    // White is the transparent colour of the pictures (their corner pixel).
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, width, height));
    draw(c);
    auto stream = std::make_unique<TMemoryStream>();
    bitmap.SaveToStream(stream.get());
    // The table is given the stream's own buffer, so the stream must neither be written again nor
    // freed; it goes to Storage for that reason.
    RegisterResourceBitmap(name, stream->Memory(), static_cast<std::size_t>(stream->Size()));
    Storage().push_back(std::move(stream));
}

// A round face; Mood > 0 smiles, 0 is level, < 0 is sad.
void Face(TCanvas* c, TColor color, int mood) {
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(color);
    // The circle stays clear of the corners of the 20 by 20 picture, which remain white and so
    // transparent.
    c->Ellipse(1, 1, 19, 19);
    c->Brush()->SetColor(clBlack);
    c->Rectangle(6, 6, 8, 9);
    c->Rectangle(12, 6, 14, 9);
    // Arcs run counterclockwise from the first point to the second: from left to right they pass
    // through the bottom and smile, from right to left through the top and frown.
    if (mood > 0) c->Arc(5, 7, 15, 16, 5, 12, 15, 12);
    else if (mood < 0) c->Arc(5, 12, 15, 20, 15, 15, 5, 15);
    else {
        c->MoveTo(6, 13);
        c->LineTo(14, 13);
    }
}

// A fist with the thumb pointing in Direction: 1 up, 0 sideways, -1 down.
void Hand(TCanvas* c, TColor color, int direction) {
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(color);
    // The fist comes first, and the thumb then overlaps its edge so that the two join.
    c->RoundRect(4, 7, 16, 17, 4, 4);
    if (direction > 0) c->Rectangle(6, 1, 10, 8);
    else if (direction < 0) c->Rectangle(10, 16, 14, 20);
    else c->Rectangle(15, 9, 20, 13);
}

}  // namespace

void RegisterPlotSeriesPictures() {
    // A second call returns at once, so no name is registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    Make("PlotMoney", 32, 16, [](TCanvas* c) {
        c->Pen()->SetColor(TColor(0x006000));
        c->Brush()->SetColor(TColor(0x80D080));
        c->Rectangle(0, 0, 32, 16);
        c->Brush()->SetColor(TColor(0x40A040));
        c->Ellipse(10, 2, 22, 14);
        c->Pen()->SetColor(clWhite);
        c->MoveTo(16, 3);
        c->LineTo(16, 13);
    });
    Make("PlotDefaultImage", 16, 16, [](TCanvas* c) {
        c->Pen()->SetColor(TColor(0x800000));
        c->Brush()->SetColor(TColor(0xFF8000));
        c->Polygon({TPoint(8, 0), TPoint(15, 8), TPoint(8, 15), TPoint(0, 8)});
    });
    // Colours hold red in the low byte: 0x00FFFF is yellow, 0x00FF00 green and 0x0000FF red.
    Make("PlotEqualSmile", 20, 20, [](TCanvas* c) { Face(c, TColor(0x00FFFF), 0); });
    Make("PlotGreaterSmile", 20, 20, [](TCanvas* c) { Face(c, TColor(0x00FF00), 1); });
    Make("PlotLowerSmile", 20, 20, [](TCanvas* c) { Face(c, TColor(0x0000FF), -1); });
    Make("PlotEqualHand", 20, 20, [](TCanvas* c) { Hand(c, TColor(0x00FFFF), 0); });
    Make("PlotGreaterHand", 20, 20, [](TCanvas* c) { Hand(c, TColor(0x00FF00), 1); });
    Make("PlotLowerHand", 20, 20, [](TCanvas* c) { Hand(c, TColor(0x0000FF), -1); });
}
