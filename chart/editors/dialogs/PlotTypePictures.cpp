// PlotTypePictures: the pictures of the series and tool classes, made on
// first need and kept for the run under the class's name.
#include "chart/editors/dialogs/PlotTypePictures.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Math.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The sample is drawn this many times larger than its picture, so that it
// keeps its shape when each block of pixels becomes one.
constexpr int kScale = 3;

// Owns the encoded pictures until the program ends, because Register passes on the address of each
// stream's memory. The vector holds pointers, so its growth never moves a stream. Being a local
// static, it is built on first use and does not depend on the initialisation order of other files.
std::vector<std::unique_ptr<TMemoryStream>>& Storage() {
    static std::vector<std::unique_ptr<TMemoryStream>> storage;
    return storage;
}

// Encodes the bitmap into a memory stream and registers that memory under the class's name. Moving
// the pointer into Storage leaves the stream and its buffer where they are, so the address just
// registered stays valid; nothing may write to the stream afterwards.
void Register(const AnsiString& Name, TBitmap* Bitmap) {
    auto stream = std::make_unique<TMemoryStream>();
    Bitmap->SaveToStream(stream.get());
    RegisterResourceBitmap(Name, stream->Memory(), static_cast<std::size_t>(stream->Size()));
    Storage().push_back(std::move(stream));
}

// Finds out by trying: the load throws when it cannot deliver a bitmap of that name, and the
// exception is turned into false. PlotEnsureTypePicture calls it at most once for a class name, so
// the cost of the throw does not repeat with every drawing.
bool HasPicture(const AnsiString& Name) {
    try {
        TBitmap probe;
        probe.LoadFromResourceName(nullptr, Name);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

std::unique_ptr<TBitmap> WhiteBitmap(int Size) {
    auto b = std::make_unique<TBitmap>();
    // Shrink writes into this bitmap by byte offsets and relies on three bytes per pixel.
    b->SetPixelFormat(pf24bit);
    b->SetSize(Size, Size);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(TRect(0, 0, Size, Size));
    return b;
}

// Each kScale x kScale block of Big becomes its most inked pixel (the
// farthest from white): one-pixel lines of the sample stay whole and keep
// their colour, where an average would fade them.
std::unique_ptr<TBitmap> Shrink(TBitmap* Big) {
    auto small = WhiteBitmap(PlotTypePictureSize);
    // The reading below steps three bytes per pixel, so the source is brought to that format
    // whatever it came in. It must also be at least kScale times the picture size in both
    // directions.
    Big->SetPixelFormat(pf24bit);
    for (int y = 0; y < PlotTypePictureSize; ++y) {
        auto* out = static_cast<unsigned char*>(small->ScanLine(y));
        for (int x = 0; x < PlotTypePictureSize; ++x) {
            const unsigned char* best = nullptr;
            // One more than the sum of a white pixel, 765, so the first pixel of a block is always
            // taken and best is never null, even in an all-white block.
            int bestSum = 3 * 255 + 1;
            for (int j = 0; j < kScale; ++j) {
                // The start of one row of the block. For x = 2 and y = 1 the rows are 3 to 5 and
                // the byte offset is 2 * 3 * 3 = 18, which is column 6; the inner loop then reads
                // columns 6 to 8.
                const auto* in = static_cast<const unsigned char*>(Big->ScanLine(y * kScale + j)) + x * kScale * 3;
                for (int i = 0; i < kScale; ++i, in += 3)
                    if (const int sum = in[0] + in[1] + in[2]; sum < bestSum) {
                        // Only a strictly smaller sum replaces the choice, so among equally dark
                        // pixels the first in reading order wins. A black pixel has sum 0 and
                        // beats a pure red one with 255, which beats white with 765.
                        bestSum = sum;
                        best = in;
                    }
            }
            // The three bytes come from one real pixel, so no colour arises that the sample did
            // not contain.
            for (int k = 0; k < 3; ++k) out[x * 3 + k] = best[k];
        }
    }
    return small;
}

// The gallery's sample of the series class in a bare two-dimensional chart.
std::unique_ptr<TBitmap> SeriesPicture(TClass SeriesClass) {
    // A class can be listed several times, alone and combined with functions. The first match is
    // kept until an entry without a function turns up, which then stays. Given a function entry
    // followed by two plain ones, the first plain one is used. Null is possible, when the class or
    // the whole list is not registered.
    const TPlotSeriesType* type = nullptr;
    for (int i = 0; PlotSeriesTypes && i < PlotSeriesTypes->Count(); ++i) {
        const TPlotSeriesType* t = PlotSeriesTypes->Get(i);
        if (t->SeriesClass != SeriesClass) continue;
        if (!type || (type->FunctionClass && !t->FunctionClass)) type = t;
    }
    const int big = PlotTypePictureSize * kScale;
    // The chart lives only in this function. The series are created with it as their owner, so
    // they go with it and need no cleanup.
    TChart chart(nullptr);
    chart.SetBounds(0, 0, big, big);
    chart.SetColor(clWhite);
    chart.Legend()->SetVisible(false);
    chart.Title()->SetVisible(false);
    chart.SetAxisVisible(false);
    chart.SetView3D(false);
    chart.SetView3DWalls(false);
    chart.Frame()->SetVisible(false);
    chart.SetBevelOuter(bvNone);
    for (int k = 0; k < 4; ++k) chart.SetMargin(k, 2);
    // A class without an entry gets one series, and an entry that asks for fewer than one is
    // raised to one, so the sample does not come out empty for that reason.
    const int count = type ? std::max(1, type->NumGallerySeries) : 1;
    for (int i = 0; i < count; ++i) CreateNewSeries(&chart, &chart, SeriesClass);
    for (int i = 0; i < chart.SeriesCount(); ++i) chart.Series(i)->PrepareForGallery(true);
    if (chart.SeriesCount() > 0) chart.Series(0)->GalleryChanged3D(false);
    // The bitmap is handed over to this function, and the smart pointer frees it once the small
    // copy has been made.
    std::unique_ptr<TBitmap> drawn(chart.PlotCreateBitmap(clWhite, TRect(0, 0, big, big), pf24bit));
    return Shrink(drawn.get());
}

// A tool's family sign: a cursor over a line for series tools, an axis with
// ticks for axis tools, a framed chart for the others. A tool class with no
// picture of its own shows it.
void FamilySign(TCanvas* c, TObject* Tool) {
    // Black serves the axes of the second branch and the frames of the last one; the branches that
    // need another colour set it themselves.
    c->Pen()->SetColor(clBlack);
    if (dynamic_cast<TPlotCustomToolSeries*>(Tool)) {
        c->Pen()->SetColor(static_cast<TColor>(0x0000C0));
        c->Polyline({TPoint(1, 12), TPoint(5, 7), TPoint(9, 10), TPoint(14, 3)});
        c->Pen()->SetColor(static_cast<TColor>(0x800000));
        c->MoveTo(9, 1);
        c->LineTo(9, 15);
        c->MoveTo(2, 10);
        c->LineTo(15, 10);
    } else if (dynamic_cast<TPlotCustomToolAxis*>(Tool)) {
        c->MoveTo(3, 1);
        c->LineTo(3, 13);
        c->LineTo(15, 13);
        // t runs through 5, 8, 11 and 14. Each pass draws a tick below the bottom axis at x = t
        // and one left of the vertical axis at y = t - 3, that is 2, 5, 8 and 11.
        for (int t = 5; t < 15; t += 3) {
            c->MoveTo(t, 13);
            c->LineTo(t, 15);
            c->MoveTo(1, t - 3);
            c->LineTo(3, t - 3);
        }
        c->Pen()->SetColor(static_cast<TColor>(0x0000C0));
        c->MoveTo(5, 10);
        c->LineTo(13, 4);
    } else {
        c->Brush()->SetColor(static_cast<TColor>(0xF0E0C0));
        c->Rectangle(1, 2, 15, 14);
        c->Brush()->SetColor(static_cast<TColor>(0x00A000));
        c->Rectangle(4, 8, 7, 14);
        c->Brush()->SetColor(static_cast<TColor>(0x0000C0));
        c->Rectangle(9, 5, 12, 14);
    }
}

// Drawing words of the tool pictures (colours as BGR values).
constexpr TColor kRed = static_cast<TColor>(0x0000C0);
constexpr TColor kBlue = static_cast<TColor>(0xC00000);
constexpr TColor kNavy = static_cast<TColor>(0x800000);
constexpr TColor kGreen = static_cast<TColor>(0x00A000);
constexpr TColor kYellow = static_cast<TColor>(0x80FFFF);
constexpr TColor kGrey = static_cast<TColor>(0x808080);
// The high byte is blue: 0xF0 blue, 0xE0 green and 0xC0 red make a light blue.
constexpr TColor kPale = static_cast<TColor>(0xF0E0C0);

// LineTo leaves out the end point, so a line from y = 0 to y = 16 marks rows 0 to 15. The drawings
// below use 16 as an end for this reason.
void Line(TCanvas* c, TColor Color, int X1, int Y1, int X2, int Y2) {
    c->Pen()->SetColor(Color);
    c->MoveTo(X1, Y1);
    c->LineTo(X2, Y2);
}
// The line stays open and uses no brush, so nothing is filled between the points.
void Lines(TCanvas* c, TColor Color, const std::vector<TPoint>& Points) {
    c->Pen()->SetColor(Color);
    c->Polyline(Points);
}
// Draws a filled rectangle with a one-colour border. The right and bottom values are exclusive: 0,
// 11, 5, 16 covers columns 0 to 4 and rows 11 to 15. The pen and brush colours remain set on the
// canvas afterwards.
void Box(TCanvas* c, TColor Pen, TColor Fill, int X1, int Y1, int X2, int Y2) {
    c->Pen()->SetColor(Pen);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Fill);
    c->Rectangle(X1, Y1, X2, Y2);
}
// Fills without a border, and the pen plays no part; 3, 3, 6, 6 covers a square of three by three
// pixels. The solid style is set each time because a drawing may have switched to a clear brush
// before, as the one for TSelectorTool does.
void Fill(TCanvas* c, TColor Fill, int X1, int Y1, int X2, int Y2) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Fill);
    c->FillRect(TRect(X1, Y1, X2, Y2));
}
// The polygon closes itself from the last point to the first, so callers do not repeat the first
// point.
void Shape(TCanvas* c, TColor Pen, TColor Fill, const std::vector<TPoint>& Points) {
    c->Pen()->SetColor(Pen);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Fill);
    c->Polygon(Points);
}
// The left and bottom axis lines most pictures stand on.
void Axes(TCanvas* c) {
    // This line stops short of row 14; the corner pixel at (2, 14) is the first one of the
    // horizontal line.
    Line(c, clBlack, 2, 1, 2, 14);
    Line(c, clBlack, 2, 14, 15, 14);
}
// A small sample series line.
void SeriesLine(TCanvas* c) { Lines(c, kRed, {TPoint(3, 11), TPoint(6, 6), TPoint(9, 9), TPoint(14, 3)}); }

using TToolDrawing = void (*)(TCanvas*);

// Each tool class's own picture: what the tool shows or does on a chart.
const std::vector<std::pair<const char*, TToolDrawing>>& ToolDrawings() {
    // Built on the first call and then kept. The lambdas capture nothing, which lets them be
    // stored as plain function pointers. The key must be the exact class name that ClassName
    // returns. Each drawing starts on a white bitmap and uses coordinates from 0 to 15, with 16 as
    // an exclusive end; what is drawn later covers what came before.
    static const std::vector<std::pair<const char*, TToolDrawing>> drawings = {
        {"TCursorTool",
         [](TCanvas* c) {
             SeriesLine(c);
             Line(c, kNavy, 8, 0, 8, 16);
             Line(c, kNavy, 0, 8, 16, 8);
         }},
        {"TDragMarksTool",
         [](TCanvas* c) {
             SeriesLine(c);
             Box(c, clBlack, kYellow, 1, 1, 9, 6);
             Lines(c, kNavy, {TPoint(10, 14), TPoint(15, 9)});
             Lines(c, kNavy, {TPoint(12, 9), TPoint(15, 9), TPoint(15, 12)});
         }},
        {"TAxisArrowTool",
         [](TCanvas* c) {
             Line(c, clBlack, 2, 8, 14, 8);
             Shape(c, kNavy, kNavy, {TPoint(0, 8), TPoint(4, 4), TPoint(4, 12)});
             Shape(c, kNavy, kNavy, {TPoint(15, 8), TPoint(11, 4), TPoint(11, 12)});
         }},
        {"TDrawLineTool",
         [](TCanvas* c) {
             Line(c, kBlue, 2, 13, 13, 2);
             Box(c, clBlack, clWhite, 0, 11, 5, 16);
             Box(c, clBlack, clWhite, 11, 0, 16, 5);
         }},
        {"TNearestTool",
         [](TCanvas* c) {
             SeriesLine(c);
             // A clear brush keeps the circle from painting over the series line inside it.
             c->Brush()->SetStyle(bsClear);
             c->Pen()->SetColor(kNavy);
             c->Ellipse(5, 3, 13, 11);
         }},
        {"TColorBandTool",
         [](TCanvas* c) {
             // The band begins at x = 3, right beside the vertical axis line at x = 2.
             Fill(c, static_cast<TColor>(0x40C0F0), 3, 5, 16, 10);
             Axes(c);
         }},
        {"TColorLineTool",
         [](TCanvas* c) {
             Axes(c);
             // Two neighbouring rows make a line of double thickness without touching the pen's
             // width, which would otherwise have to be reset.
             Line(c, kRed, 3, 7, 16, 7);
             Line(c, kRed, 3, 8, 16, 8);
         }},
        {"TRotateTool",
         [](TCanvas* c) {
             // Three quarters of a circle ending in an arrow head.
             Lines(c, kNavy, {TPoint(8, 2), TPoint(5, 3), TPoint(3, 5), TPoint(2, 8), TPoint(3, 11), TPoint(5, 13),
                              TPoint(8, 14), TPoint(11, 13), TPoint(13, 11), TPoint(14, 8), TPoint(13, 5)});
             Shape(c, kNavy, kNavy, {TPoint(11, 2), TPoint(15, 2), TPoint(13, 6)});
         }},
        {"TChartImageTool",
         [](TCanvas* c) {
             Box(c, clBlack, static_cast<TColor>(0xF0C080), 1, 2, 15, 14);
             Shape(c, kGreen, kGreen, {TPoint(2, 13), TPoint(7, 7), TPoint(10, 10), TPoint(14, 13)});
             // Only colours are set here; the solid brush style is the one that Shape has just
             // left behind.
             c->Brush()->SetColor(static_cast<TColor>(0x00FFFF));
             c->Pen()->SetColor(static_cast<TColor>(0x00C0C0));
             c->Ellipse(10, 3, 14, 7);
         }},
        {"TMarksTipTool",
         [](TCanvas* c) {
             Shape(c, clBlack, kYellow, {TPoint(1, 1), TPoint(14, 1), TPoint(14, 9), TPoint(7, 9), TPoint(4, 14),
                                         TPoint(4, 9), TPoint(1, 9)});
             Line(c, clBlack, 3, 5, 12, 5);
         }},
        {"TAnnotationTool",
         [](TCanvas* c) {
             Box(c, clBlack, clWhite, 1, 2, 15, 14);
             // Text lines at y = 5, 8 and 11; the last ends at 9 instead of 13, like the short
             // last line of a paragraph.
             for (int y = 5; y <= 11; y += 3) Line(c, kNavy, 3, y, y == 11 ? 9 : 13, y);
         }},
        {"TSeriesAnimationTool",
         [](TCanvas* c) {
             Box(c, clBlack, kGreen, 1, 10, 5, 15);
             Box(c, clBlack, kGreen, 6, 6, 10, 15);
             Box(c, clBlack, kGreen, 11, 2, 15, 15);
             Line(c, kRed, 3, 7, 3, 1);
             Lines(c, kRed, {TPoint(1, 3), TPoint(3, 1), TPoint(5, 3)});
         }},
        {"TGridBandTool",
         [](TCanvas* c) {
             // The bands start at y = 1, 7 and 13. The last covers rows 13 to 15, and with them
             // the row of the bottom axis at 14, so the axes have to be drawn after the bands.
             for (int y = 1; y < 14; y += 6) Fill(c, static_cast<TColor>(0xC0C0C0), 3, y, 16, y + 3);
             Axes(c);
         }},
        {"TAxisScrollTool",
         [](TCanvas* c) {
             Line(c, clBlack, 1, 12, 15, 12);
             for (int x = 3; x < 15; x += 4) Line(c, clBlack, x, 12, x, 15);
             Shape(c, kNavy, kNavy, {TPoint(1, 5), TPoint(5, 1), TPoint(5, 9)});
             Shape(c, kNavy, kNavy, {TPoint(14, 5), TPoint(10, 1), TPoint(10, 9)});
         }},
        {"TRectangleTool",
         [](TCanvas* c) {
             Box(c, kNavy, kPale, 2, 3, 14, 13);
             Fill(c, clBlack, 1, 2, 3, 4);
             Fill(c, clBlack, 13, 12, 15, 14);
         }},
        {"TClipSeriesTool",
         [](TCanvas* c) {
             Lines(c, kGrey, {TPoint(0, 14), TPoint(3, 9), TPoint(12, 7), TPoint(15, 1)});
             // The frame must not be filled, or it would hide the grey line drawn before it. The
             // red line then repeats only the part of the series inside the frame.
             c->Brush()->SetStyle(bsClear);
             c->Pen()->SetColor(clBlack);
             c->Rectangle(4, 3, 12, 13);
             Lines(c, kRed, {TPoint(4, 9), TPoint(11, 7)});
         }},
        {"TSurfaceNearestTool",
         [](TCanvas* c) {
             // The cell is filled before the grid, so that the lines at 6 run over its left and
             // top edges.
             Fill(c, static_cast<TColor>(0x40C0F0), 6, 6, 11, 11);
             for (int k = 1; k <= 16; k += 5) {
                 Line(c, kGrey, k, 1, k, 16);
                 Line(c, kGrey, 1, k, 16, k);
             }
         }},
        {"TDataTableTool",
         [](TCanvas* c) {
             SeriesLine(c);
             // Drawn after the series line, because the white table has to cover the line's lower
             // end, which starts at y = 11.
             Box(c, clBlack, clWhite, 0, 9, 16, 16);
             Line(c, clBlack, 0, 12, 16, 12);
             Line(c, clBlack, 5, 9, 5, 16);
             Line(c, clBlack, 10, 9, 10, 16);
         }},
        {"TDragPointTool",
         [](TCanvas* c) {
             Line(c, kNavy, 8, 1, 8, 15);
             Line(c, kNavy, 1, 8, 15, 8);
             Lines(c, kNavy, {TPoint(6, 3), TPoint(8, 1), TPoint(10, 3)});
             Lines(c, kNavy, {TPoint(6, 13), TPoint(8, 15), TPoint(10, 13)});
             Box(c, kRed, kRed, 6, 6, 11, 11);
         }},
        {"TExtraLegendTool",
         [](TCanvas* c) {
             Box(c, clBlack, clWhite, 1, 1, 15, 15);
             Fill(c, kRed, 3, 3, 6, 6);
             Fill(c, kGreen, 3, 7, 6, 10);
             Fill(c, kBlue, 3, 11, 6, 14);
             // The lines at y = 4, 8 and 12 meet the middle rows of the three colour squares,
             // which cover rows 3 to 5, 7 to 9 and 11 to 13.
             for (int y = 4; y <= 12; y += 4) Line(c, clBlack, 8, y, 13, y);
         }},
        {"TGanttTool",
         [](TCanvas* c) {
             Box(c, clBlack, kGreen, 1, 2, 9, 6);
             Box(c, clBlack, kBlue, 5, 9, 13, 13);
             Lines(c, kRed, {TPoint(12, 3), TPoint(15, 3)});
             Lines(c, kRed, {TPoint(14, 1), TPoint(15, 3), TPoint(14, 5)});
         }},
        {"TLegendScrollBar",
         [](TCanvas* c) {
             Box(c, clBlack, clWhite, 1, 1, 10, 15);
             Fill(c, kRed, 3, 3, 5, 5);
             Fill(c, kBlue, 3, 7, 5, 9);
             Box(c, clBlack, static_cast<TColor>(0xE0E0E0), 10, 1, 15, 15);
             Fill(c, kGrey, 11, 4, 14, 9);
         }},
        {"TPlotScrollBar",
         [](TCanvas* c) {
             Box(c, clBlack, static_cast<TColor>(0xE0E0E0), 5, 0, 11, 16);
             Fill(c, kGrey, 6, 5, 10, 10);
             Shape(c, clBlack, clBlack, {TPoint(8, 1), TPoint(6, 3), TPoint(10, 3)});
             Shape(c, clBlack, clBlack, {TPoint(8, 14), TPoint(6, 12), TPoint(10, 12)});
         }},
        {"TLightTool",
         [](TCanvas* c) {
             c->Pen()->SetColor(static_cast<TColor>(0x00C0C0));
             c->Brush()->SetStyle(bsSolid);
             c->Brush()->SetColor(static_cast<TColor>(0x40FFFF));
             c->Ellipse(4, 4, 12, 12);
             Line(c, static_cast<TColor>(0x00A0C0), 8, 0, 8, 3);
             Line(c, static_cast<TColor>(0x00A0C0), 8, 13, 8, 16);
             Line(c, static_cast<TColor>(0x00A0C0), 0, 8, 3, 8);
             Line(c, static_cast<TColor>(0x00A0C0), 13, 8, 16, 8);
         }},
        {"TPageNumTool",
         [](TCanvas* c) {
             Shape(c, clBlack, clWhite, {TPoint(2, 1), TPoint(10, 1), TPoint(14, 5), TPoint(14, 15), TPoint(2, 15)});
             Line(c, kNavy, 8, 5, 8, 13);
             Line(c, kNavy, 6, 7, 8, 5);
             Line(c, kNavy, 6, 12, 11, 12);
         }},
        {"TPieTool",
         [](TCanvas* c) {
             c->Pen()->SetColor(clBlack);
             c->Brush()->SetStyle(bsSolid);
             c->Brush()->SetColor(kBlue);
             c->Pie(0, 2, 13, 15, 13, 8, 7, 2);
             c->Brush()->SetColor(kRed);
             c->Pie(3, 0, 16, 13, 10, 0, 16, 6);
         }},
        {"TSelectorTool",
         [](TCanvas* c) {
             c->Brush()->SetStyle(bsClear);
             c->Pen()->SetColor(kGrey);
             c->Rectangle(2, 2, 14, 14);
             // Each mark is three pixels wide and centred on a corner of the frame: the frame's
             // edges lie at 2 and 13, the marks cover 1 to 3 and 12 to 14.
             for (const TPoint& p : {TPoint(1, 1), TPoint(12, 1), TPoint(1, 12), TPoint(12, 12)})
                 Fill(c, clBlack, p.x, p.y, p.x + 3, p.y + 3);
         }},
        {"TSeriesBandTool",
         [](TCanvas* c) {
             Shape(c, static_cast<TColor>(0xF0C080), static_cast<TColor>(0xF0C080),
                   {TPoint(1, 6), TPoint(8, 3), TPoint(15, 5), TPoint(15, 11), TPoint(8, 9), TPoint(1, 12)});
             // The coloured edges come after the filled band, whose own outline in the fill colour
             // would otherwise cover them.
             Lines(c, kRed, {TPoint(1, 6), TPoint(8, 3), TPoint(15, 5)});
             Lines(c, kGreen, {TPoint(1, 12), TPoint(8, 9), TPoint(15, 11)});
         }},
        {"TGridTransposeTool",
         [](TCanvas* c) {
             for (int k = 1; k <= 11; k += 5) {
                 Line(c, kGrey, k, 1, k, 12);
                 Line(c, kGrey, 1, k, 12, k);
             }
             Line(c, kRed, 4, 4, 14, 14);
             Lines(c, kRed, {TPoint(10, 14), TPoint(14, 14), TPoint(14, 10)});
         }},
    };
    return drawings;
}

// Draws at the final size, without the enlargement that SeriesPicture needs. The tool only
// supplies its class name and family and is not changed.
std::unique_ptr<TBitmap> ToolPicture(TObject* Tool) {
    auto b = WhiteBitmap(PlotTypePictureSize);
    TCanvas* c = b->Canvas();
    TToolDrawing drawing = nullptr;
    // The name must match exactly, so a class derived from a listed one does not take over its
    // picture and gets the family sign. The loop runs to the end: if a name were listed twice, the
    // later entry would be used.
    for (const auto& [name, draw] : ToolDrawings())
        if (Tool->ClassName() == name) drawing = draw;
    if (drawing) drawing(c);
    else FamilySign(c, Tool);
    return b;
}

}  // namespace

// Makes sure that the class of Element has a picture under its name, and is cheap enough to be
// called before every drawing, as PlotDrawTool does. The first call for a class makes the picture
// and registers it; later calls return after a lookup. A picture that is already available under
// the name is left in place. Null is ignored.
void PlotEnsureTypePicture(TObject* Element) {
    if (!Element) return;
    static std::set<std::string> done;
    const AnsiString name = Element->ClassName();
    // The name is recorded before the work begins, so a class whose picture fails is not tried
    // again at each repaint. HasPicture is asked only when the name is new.
    if (!done.insert(name.c_str()).second || HasPicture(name)) return;
    std::unique_ptr<TBitmap> picture;
    try {
        if (dynamic_cast<TChartSeries*>(Element)) {
            // The sample's random values from a seed of the class's own: a
            // class looks the same in every run, and unlike its relatives;
            // the program's own random sequence goes on undisturbed.
            const std::uint32_t seed = GetRandSeed();
            std::uint32_t own = 0x4170;
            // Multiplying by 31 and adding each character makes the seed depend on the order of
            // the letters too. For a name starting with T, character 84, the first step gives
            // 16752 * 31 + 84 = 519396. Overflow simply wraps, as the type is unsigned.
            for (const char* c = name.c_str(); *c; ++c) own = own * 31 + static_cast<unsigned char>(*c);
            SetRandSeed(own);
            try {
                // Only the class is passed on: the sample is drawn with new series, and the
                // caller's own series stays as it is.
                picture = SeriesPicture(Element->ClassType());
            } catch (...) {
                // The program's seed has to be restored on this path as well; the exception then
                // goes on to the outer handler, which absorbs those derived from Exception.
                SetRandSeed(seed);
                throw;
            }
            SetRandSeed(seed);
        }
        else if (dynamic_cast<TPlotCustomTool*>(Element)) picture = ToolPicture(Element);
    } catch (const Exception&) {
        picture.reset();   // a sample that cannot be drawn leaves the class without a picture
    }
    // Nothing is registered when the drawing failed, or when Element is neither a series nor a
    // tool.
    if (picture) Register(name, picture.get());
}
