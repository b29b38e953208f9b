// PlotEditorPictures: the editor dialogs' named bitmaps.
#include "chart/editors/editor/PlotEditorPictures.h"

#include "platform/gdi/Graphics.h"
#include "platform/rtl/Classes.h"

#include <string>
#include <vector>

namespace {
// Draws the arrows and the brush patterns pixel by pixel and registers each under its name.
// RegisterEditorPictures builds a bitmap, and Register turns it into a BMP file in memory and
// hands over a pointer to those bytes. The bytes stay in Files() for the life of the program.
const unsigned short kBrushRows[12][4] = {
    {0xAAAA, 0x0000, 0xAAAA, 0x0000}, {0x5555, 0xAAAA, 0x5555, 0xAAAA}, {0xFFFF, 0xAAAA, 0xFFFF, 0xAAAA},
    {0xFFFF, 0xBBBB, 0xFFFF, 0xEEEE}, {0x7777, 0xFFFF, 0xFFFF, 0xFFFF}, {0xEFBE, 0xD75D, 0xBAEB, 0x7DF7},
    {0xBBBB, 0xBBBB, 0xBBBB, 0xBBBB}, {0xFFFF, 0x0000, 0xFFFF, 0xFFFF}, {0xDDDD, 0xEEEE, 0x7777, 0xBBBB},
    {0xBBBB, 0x7777, 0xEEEE, 0xDDDD}, {0xBBBB, 0x0000, 0xBBBB, 0xBBBB}, {0xBBBB, 0x5555, 0xEEEE, 0x5555}};

// An upward arrow; the down arrow is its mirror. '#' ink, ' ' the glyph's
// transparent colour (its bottom-left pixel).
const char* const kArrowUp[8] = {"    #    ", "   ###   ", "  #####  ", " ####### ",
                                 "   ###   ", "   ###   ", "   ###   ", "         "};

// BMP files of the registered bitmaps; they must live as long as the program.
std::vector<std::string>& Files() {
    // Growth of the vector moves the strings, yet the registered pointers stay good: a moved
    // string hands over its heap buffer, and a BMP file is too long for the in-place storage of
    // short strings.
    static std::vector<std::string> files;
    return files;
}

void Register(const char* Name, TBitmap& Bitmap) {
    TMemoryStream stream;
    Bitmap.SaveToStream(&stream);
    std::string& file =
        Files().emplace_back(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    RegisterResourceBitmap(Name, file.data(), file.size());
}

void RegisterArrow(const char* Name, bool Down) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(9, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x) {
            // Only rows 0 to 6 are mirrored: the down arrow's row 0 reads row 6. Row 7 stays blank
            // at the bottom in both, so the bottom-left pixel has the transparent colour.
            const char ink = kArrowUp[Down && y < 7 ? 6 - y : y][x];
            b.Canvas()->SetPixels(x, y, ink == '#' ? clBlack : clOlive);
        }
    Register(Name, b);
}
}  // namespace

// Index counts from 1 and the table from 0; 0 or 13 gives null.
const unsigned short* PlotBrushRows(int Index) { return Index >= 1 && Index <= 12 ? kBrushRows[Index - 1] : nullptr; }

void RegisterEditorPictures() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterArrow("PlotArrowUp", false);
    RegisterArrow("PlotArrowDown", true);
    for (int i = 1; i <= 12; ++i) {
        TBitmap b;
        b.SetPixelFormat(pf1bit);
        b.SetSize(16, 16);
        const unsigned short* rows = PlotBrushRows(i);
        // Row y uses pattern row y % 4, so y = 5 takes row 1. At x = 0 bit 15 is tested, at x = 15
        // bit 0.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                b.Canvas()->SetPixels(x, y, (rows[y % 4] >> (15 - x)) & 1 ? clWhite : clBlack);
        Register(("PlotBrush" + std::to_string(i)).c_str(), b);
    }
}
