// MetafilePlayerTest: enhanced metafiles made by hand from the record layouts,
// loaded and drawn, checked by pixels: objects, shapes, 16- and 32-bit
// points, clipping with save and restore, palette and 24-bit DIBs, text,
// map modes, the frame stretched over the target, records skipped; malformed
// records refused with a message naming them.
#include "platform/gdi/MetafilePlayer.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/MetafileWriter.h"
#include "support/MetafileBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace metafile_bytes;

namespace {

// The high bit of an object index marks a stock object instead of a table entry, so kStock |
// NULL_PEN selects the null pen without any create record. The constants are 64-bit so that this
// value stays positive in the field lists.
constexpr std::int64_t kStock = 0x80000000LL;
// Pens, brushes and text colours in records hold red in the low byte. The colours handed to Dib()
// below run the other way, where 0xFF0000 is red.
constexpr std::int64_t kRed = 0x0000FF, kGreen = 0x008000, kBlue = 0xFF0000;
constexpr std::int64_t kOne = 0x3F800000;   // 1.0f

TColor Pixel(TBitmap& b, int x, int y) { return b.Canvas()->Pixels(x, y); }

// The caller owns the returned bitmap. A target whose Right is 0, as in the default, means drawing
// at the metafile's own size from (0, 0); any other target is stretched into.
TBitmap* Played(const std::vector<std::uint8_t>& file, int w, int h, TRect target = TRect()) {
    TMetafile m;
    // Loading comes before the allocation, so a refused file throws with no bitmap to free.
    Load(m, file);
    auto* b = new TBitmap;
    b->SetSize(w, h);
    if (target.Right == 0) b->Canvas()->Draw(0, 0, &m);
    else b->Canvas()->StretchDraw(target, &m);
    return b;
}

// Each byte becomes a little-endian 16-bit unit with a zero high byte, which is right for plain
// ASCII. No terminator is added: text records carry a count, and Font() pads with zeros.
std::vector<std::uint8_t> Wide(const char* s) {
    std::vector<std::uint8_t> v;
    for (; *s; ++s) { v.push_back(static_cast<std::uint8_t>(*s)); v.push_back(0); }
    return v;
}

// EXTCREATEFONTINDIRECTW: the LOGFONTW (92 bytes) after the index.
Emf& Font(Emf& e, std::int64_t ih, int height, const char* face) {
    std::vector<std::uint8_t> name = Wide(face);
    // The face name field is 32 wide characters, 64 bytes. A shorter name is zero-filled, which
    // also ends it; one of 32 characters or more would lose its terminator.
    name.resize(64, 0);
    // After the index come five longs (height to weight) and two words covering the eight
    // byte-sized fields: 28 bytes, and 64 for the name make the 92.
    return e.R(EMR_EXTCREATEFONTINDIRECTW, {ih, height, 0, 0, 0, 400, 0, 0}, name);
}

}  // namespace

// The four leading zeros of the polygon and polyline records are their bounds, left empty so that
// the shapes must come from the points alone. 16-bit points pack x low and y high: 2 | (20 << 16)
// is (2, 20).
TEST(MetafilePlayer, ObjectsShapesAndPointsOfBothWidthsAreDrawnWithTheirPenAndBrush) {
    Emf e;
    e.R(EMR_CREATEPEN, {1, PS_SOLID, 1, 0, kRed})
        .R(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, kBlue, 0})
        .R(EMR_SELECTOBJECT, {1})
        .R(EMR_SELECTOBJECT, {2})
        .R(EMR_RECTANGLE, {2, 2, 12, 10})
        .R(EMR_POLYGON16, {0, 0, 0, 0, 3, 2 | (20 << 16), 12 | (20 << 16), 7 | (28 << 16)})
        .R(EMR_POLYLINE, {0, 0, 0, 0, 2, 20, 20, 35, 20})
        .R(EMR_MOVETOEX, {20, 25})
        .R(EMR_LINETO, {35, 25})
        .R(EMR_SELECTOBJECT, {kStock | NULL_PEN})
        .R(EMR_ELLIPSE, {20, 2, 30, 12})
        .R(EMR_DELETEOBJECT, {2})
        .R(EMR_SELECTOBJECT, {2})   // a deleted object selects nothing
        .R(EMR_PIE, {14, 0, 40, 26, 40, 13, 27, 0});
    // The file is made the same size as the bitmap, so record coordinates are pixel coordinates.
    std::unique_ptr<TBitmap> b(Played(e.File(40, 30), 40, 30));
    EXPECT_EQ(Pixel(*b, 2, 2), clRed);      // rectangle border
    EXPECT_EQ(Pixel(*b, 6, 6), clBlue);     // its inside
    EXPECT_EQ(Pixel(*b, 7, 23), clBlue);    // 16-bit polygon
    EXPECT_EQ(Pixel(*b, 2, 20), clRed);
    EXPECT_EQ(Pixel(*b, 25, 20), clRed);    // 32-bit polyline
    EXPECT_EQ(Pixel(*b, 28, 25), clRed);    // line from the current position
    EXPECT_EQ(Pixel(*b, 25, 7), clBlue);    // ellipse without a pen
    EXPECT_EQ(Pixel(*b, 20, 7), clBlue);
    // The pie's box is centred on (27, 13). Its arc runs counterclockwise from the ray to (40,
    // 13), east, to the ray to (27, 0), north, so only the upper right quarter is filled.
    EXPECT_EQ(Pixel(*b, 35, 8), clBlue);    // the pie's quarter, still the blue brush
    EXPECT_EQ(Pixel(*b, 16, 20), clWhite);  // outside the pie's quarter
    EXPECT_EQ(Pixel(*b, 38, 28), clWhite);
}

// Brush and null pen are selected before SAVEDC, so RESTOREDC with -1, the latest save, drops the
// clip rectangle but keeps them. The region record's 64 bytes are a 32-byte header plus two
// 16-byte rectangles.
TEST(MetafilePlayer, ClippingRectanglesRegionsSaveAndRestoreNest) {
    Emf e;
    e.R(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, kGreen, 0})
        .R(EMR_SELECTOBJECT, {1})
        .R(EMR_SELECTOBJECT, {kStock | NULL_PEN})
        .R(EMR_SAVEDC, {})
        .R(EMR_INTERSECTCLIPRECT, {5, 5, 15, 15})
        .R(EMR_RECTANGLE, {0, 0, 7, 21})   // only x 5..6 inside
        .R(EMR_RESTOREDC, {-1})
        // Two bands of a region, in device units.
        .R(EMR_EXTSELECTCLIPRGN, {64, RGN_COPY, 32, 1, 2, 32, 0, 0, 20, 20, 0, 0, 20, 4, 0, 16, 20, 20})
        .R(EMR_RECTANGLE, {10, 0, 21, 21})
        .R(EMR_EXTSELECTCLIPRGN, {0, RGN_COPY})   // no clip again
        .R(EMR_EXCLUDECLIPRECT, {0, 0, 20, 19})
        .R(EMR_RECTANGLE, {0, 0, 21, 21});
    std::unique_ptr<TBitmap> b(Played(e.File(20, 20), 20, 20));
    EXPECT_EQ(Pixel(*b, 5, 10), clGreen);
    EXPECT_EQ(Pixel(*b, 4, 10), clWhite);    // outside the clip rectangle
    EXPECT_EQ(Pixel(*b, 8, 10), clWhite);    // outside the first rectangle
    EXPECT_EQ(Pixel(*b, 12, 2), clGreen);    // in the region's first rectangle
    EXPECT_EQ(Pixel(*b, 12, 10), clWhite);   // between them
    EXPECT_EQ(Pixel(*b, 12, 17), clGreen);   // in its second
    // The exclusion covers rows 0 to 18, leaving row 19 of the 20. Column 3 was not reached by the
    // earlier rectangles, so it shows the last one alone.
    EXPECT_EQ(Pixel(*b, 3, 19), clGreen);    // after the reset, what the exclusion leaves
    EXPECT_EQ(Pixel(*b, 3, 15), clWhite);
}

TEST(MetafilePlayer, PaletteAnd24BitDibsAreDrawnStretchedAndBlitted) {
    size_t info = 0;
    // Rows are given top first: indices 0 and 1 are the upper row, as the checks below expect.
    const std::vector<std::uint8_t> pal = Dib(2, 8, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}, {{0, 1}, {2, 3}}, &info);
    // info is the length of the header and colour table, so what remains of the DIB is its pixel
    // bits.
    const std::int64_t cbBits = std::int64_t(pal.size() - info);
    size_t info24 = 0;
    const std::vector<std::uint8_t> rgb = Dib(3, 24, {}, {{0xFF0000, 0x00FF00, 0x0000FF}}, &info24);
    // Offsets in these records count from the record's start, including the 8 bytes of type and
    // size. STRETCHDIBITS has 18 fields, so its DIB begins at 8 + 18 * 4 = 80; likewise 100 for
    // BITBLT with 23 and 76 for SETDIBITSTODEVICE with 17.
    Emf e;
    // STRETCHDIBITS: the 2 x 2 palette DIB over 20 x 20 pixels.
    e.R(EMR_STRETCHDIBITS, {0, 0, 19, 19, 0, 0, 0, 0, 2, 2, 80, std::int64_t(info), 80 + std::int64_t(info), cbBits,
                            DIB_RGB_COLORS, SRCCOPY, 20, 20},
        pal);
    // BITBLT: the 3 x 1 DIB at (22, 5), 1:1.
    e.R(EMR_BITBLT, {0, 0, 0, 0, 22, 5, 3, 1, SRCCOPY, 0, 0, kOne, 0, 0, kOne, 0, 0, 0, DIB_RGB_COLORS, 100,
                     std::int64_t(info24), 100 + std::int64_t(info24), std::int64_t(rgb.size() - info24)},
        rgb);
    // SETDIBITSTODEVICE: the same DIB's one scan at (22, 8).
    e.R(EMR_SETDIBITSTODEVICE, {0, 0, 0, 0, 22, 8, 0, 0, 3, 1, 76, std::int64_t(info24), 76 + std::int64_t(info24),
                                std::int64_t(rgb.size() - info24), DIB_RGB_COLORS, 0, 1},
        rgb);
    std::unique_ptr<TBitmap> b(Played(e.File(30, 20), 30, 20));
    EXPECT_EQ(Pixel(*b, 22, 8), clRed);
    EXPECT_EQ(Pixel(*b, 24, 8), clBlue);
    // Each source pixel covers 10 x 10 target pixels, so the four samples lie well inside their
    // cells.
    EXPECT_EQ(Pixel(*b, 4, 4), clRed);      // index 0, top left
    EXPECT_EQ(Pixel(*b, 15, 4), clLime);    // index 1
    EXPECT_EQ(Pixel(*b, 4, 15), clBlue);    // index 2
    EXPECT_EQ(Pixel(*b, 15, 15), clYellow); // index 3
    EXPECT_EQ(Pixel(*b, 22, 5), clRed);
    EXPECT_EQ(Pixel(*b, 23, 5), clLime);
    EXPECT_EQ(Pixel(*b, 24, 5), clBlue);
    EXPECT_EQ(Pixel(*b, 25, 5), clWhite);   // a small DIB stays small: the picture keeps its size
}

TEST(MetafilePlayer, WideTextIsDrawnWithItsFontColourModeAndAlignmentLikeDirectText) {
    Emf e;
    Font(e, 1, -12, "Arial");
    e.R(EMR_SELECTOBJECT, {1})
        .R(EMR_SETTEXTCOLOR, {kBlue})
        .R(EMR_SETBKMODE, {TRANSPARENT})
        .R(EMR_SETTEXTALIGN, {TA_RIGHT | TA_BOTTOM})
        .R(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 38, 18, 2, 76, 0, 0, 0, 0, 0, 0}, Wide("Hi"));
    // The record gives (38, 18) as the text's lower right corner, two characters, the string at
    // offset 76 and no spacing array, which matches the null last argument of the direct call
    // below.
    std::unique_ptr<TBitmap> b(Played(e.File(40, 20), 40, 20));
    TBitmap direct;
    direct.SetSize(40, 20);
    HDC dc = direct.Canvas()->Handle();
    LOGFONT lf;
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT f = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, f);
    SetTextColor(dc, RGB(0, 0, 255));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    ExtTextOut(dc, 38, 18, 0, nullptr, "Hi", 2, nullptr);
    // The font has to be deselected before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(f);
    int inked = 0, differences = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            inked += Pixel(*b, x, y) != clWhite;
            differences += Pixel(*b, x, y) != Pixel(direct, x, y);
        }
    // Two blank bitmaps would also be equal, so this makes sure that text was really drawn.
    EXPECT_GT(inked, 10);
    EXPECT_EQ(differences, 0);
}

TEST(MetafilePlayer, MapModesAndTheFrameScaleTheDrawingIntoTheTarget) {
    Emf e;
    // The mode goes first because the extents have no effect in the fixed map modes. 200 window
    // units over 100 viewport units halve each coordinate: 20 becomes 10.
    e.R(EMR_SETMAPMODE, {MM_ANISOTROPIC})
        .R(EMR_SETWINDOWEXTEX, {200, 200})
        .R(EMR_SETVIEWPORTEXTEX, {100, 100})
        .R(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, kRed, 0})
        .R(EMR_SELECTOBJECT, {1})
        .R(EMR_SELECTOBJECT, {kStock | NULL_PEN})
        .R(200, {1, 2, 3})                                        // unknown: skipped
        .R(EMR_GDICOMMENT, {8, 0x2B464D45, 0x4001, 12})           // an extended record: skipped
        .R(EMR_RECTANGLE, {20, 20, 101, 101});                    // device 10..50
    const std::vector<std::uint8_t> file = e.File(60, 60);
    std::unique_ptr<TBitmap> b(Played(file, 60, 60));
    EXPECT_EQ(Pixel(*b, 10, 10), clRed);
    EXPECT_EQ(Pixel(*b, 49, 49), clRed);
    EXPECT_EQ(Pixel(*b, 9, 30), clWhite);
    EXPECT_EQ(Pixel(*b, 51, 30), clWhite);
    // The frame (60 x 60 pixels) over a 120 x 120 rectangle at (10, 10): twice the size.
    std::unique_ptr<TBitmap> big(Played(file, 140, 140, Rect(10, 10, 130, 130)));
    // The stretch doubles and shifts by 10: the left edge at 10 lands on 2 * 10 + 10 = 30, and the
    // last sure column, 49, on 108 and 109.
    EXPECT_EQ(Pixel(*big, 30, 30), clRed);
    EXPECT_EQ(Pixel(*big, 109, 109), clRed);
    EXPECT_EQ(Pixel(*big, 29, 60), clWhite);
    EXPECT_EQ(Pixel(*big, 111, 60), clWhite);
    TMetafile m;
    Load(m, file);
    EXPECT_EQ(m.Width(), 60);
    EXPECT_EQ(m.Height(), 60);
}

// Each case breaks one rule and is refused while loading; nothing is drawn here.
TEST(MetafilePlayer, MalformedRecordsAreRefusedWithAMessageNamingThem) {
    size_t info = 0;
    const std::vector<std::uint8_t> pal = Dib(2, 8, {0xFF0000, 0x00FF00}, {{0, 1}, {1, 0}}, &info);
    struct Case {
        const char* what;
        Emf e;
    };
    std::vector<Case> cases;
    cases.push_back({"more points than bytes", Emf().R(EMR_POLYLINE, {0, 0, 0, 0, 1000, 1, 1, 2, 2})});
    // Two figures of 2 points each make 4, but the total claims 5.
    cases.push_back({"figure counts that do not add up", Emf().R(EMR_POLYPOLYGON, {0, 0, 0, 0, 2, 5, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4})});
    // Two rows of two 8-bit pixels, each padded to four bytes, need 8 bytes; the record declares
    // 2.
    cases.push_back({"bits shorter than the bitmap",
                     Emf().R(EMR_STRETCHDIBITS, {0, 0, 1, 1, 0, 0, 0, 0, 2, 2, 80, std::int64_t(info), 80 + std::int64_t(info), 2,
                                                 DIB_RGB_COLORS, SRCCOPY, 2, 2},
                             pal)});
    cases.push_back({"a bitmap header outside the record",
                     Emf().R(EMR_STRETCHDIBITS, {0, 0, 1, 1, 0, 0, 0, 0, 2, 2, 80, 4000, 80, 8, DIB_RGB_COLORS, SRCCOPY, 2, 2})});
    // 48 bytes hold the header and one rectangle, not 900.
    cases.push_back({"more region rectangles than bytes", Emf().R(EMR_EXTSELECTCLIPRGN, {48, RGN_COPY, 32, 1, 900, 16, 0, 0, 5, 5, 0, 0, 5, 5})});
    cases.push_back({"an object outside the table", Emf().R(EMR_CREATEPEN, {0x10000, PS_SOLID, 1, 0, 0})});
    cases.push_back({"a size that is not whole words", Emf().Raw({4, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0})});
    // A walk that advances by the record size would never get past this one.
    cases.push_back({"a size of nothing", Emf().Raw({4, 0, 0, 0, 0, 0, 0, 0})});
    cases.push_back({"a font shorter than its fields", Emf().R(EMR_EXTCREATEFONTINDIRECTW, {1, -12})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMetafile m;
        try {
            Load(m, c.e.File(10, 10));
            // This records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const EInvalidGraphic& e) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(std::string(e.what()).rfind("Metafile is not valid", 0), 0u) << e.what();
        }
    }
}
