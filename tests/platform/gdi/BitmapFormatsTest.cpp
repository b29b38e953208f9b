// BitmapFormatsTest: BMP bytes of each pixel format on a 3 × 2 picture
// (header fields, masks, palettes, row padding, pixel bytes), the size limit,
// and bitmaps keeping their format through files.
#include "platform/gdi/BitmapFormats.h"

#include "platform/rtl/Classes.h"
#include "platform/gdi/Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Top row: red, lime, blue; bottom row: white, black, a colour of no palette.
const std::uint32_t kFixture[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x123456};

// Reads four bytes, lowest first, as BMP stores its numbers. Each goes through uint8_t because a
// signed char of 0x80 or more would otherwise spread ones over the higher bytes. The string must
// reach at least at + 4 bytes.
std::uint32_t U32(const std::string& s, size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 16 | std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}
std::uint32_t U16(const std::string& s, size_t at) { return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8; }

// Overwrites four bytes in place, lowest first; it does not lengthen the string, so the field must
// already exist.
void Put32(std::string& s, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (8 * i));
}

// The CRC-32 that PNG chunks carry, worked bit by bit: it starts from all ones, shifts right
// through the reflected polynomial and is inverted at the end.
std::uint32_t Crc32(const std::string& s) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : s) {
        c ^= ch;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

// A PNG stating the given size with no pixels: signature, IHDR, empty IDAT.
std::string PngHeaderOnly(std::uint32_t w, std::uint32_t h) {
    // PNG stores its numbers highest byte first, the reverse of what Put32 writes for BMP.
    auto be = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // The explicit length 5 keeps the zero bytes, at the first of which a plain literal would end.
    // Width, height and these five make the 13 data bytes stated as the chunk's length.
    std::string ihdr = "IHDR" + be(w) + be(h) + std::string("\x08\x02\x00\x00\x00", 5);
    // A chunk's CRC covers its type and data but not its length. The sums are correct, so a bad
    // checksum is not a reason to refuse the picture.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be(13) + ihdr + be(Crc32(ihdr)) + be(0) + "IDAT" +
           be(Crc32("IDAT"));
}

std::vector<std::uint8_t> Bytes(const std::string& s, size_t at, size_t n) {
    return std::vector<std::uint8_t>(s.begin() + static_cast<long>(at), s.begin() + static_cast<long>(at + n));
}

}  // namespace

TEST(BitmapFormats, EachPixelFormatWritesItsHeaderPaletteAndRows) {
    struct Case {
        TPixelFormat format;
        // offBits is 54 bytes of headers plus four per palette entry or mask: 54 + 2 * 4 = 62 for
        // 1 bit, 54 + 3 * 4 = 66 for 16 bits. The stride rounds a row up to a multiple of four:
        // three 24-bit pixels take 9 bytes, stored as 12.
        std::uint32_t bpp, compression, colours, offBits, stride;
        std::vector<std::uint8_t> bottomRow, topRow;   // as stored, padding included
    };
    // 0x123456 shows how channels are cut down: at 5-5-5 they become 2, 6 and 10, giving 0x08CA,
    // stored CA 08; at 5-6-5 green keeps six bits and becomes 13, giving 0x11AA.
    const std::vector<Case> cases = {
        {pf1bit, 1, BI_RGB, 2, 62, 4, {0x80, 0, 0, 0}, {0, 0, 0, 0}},
        // Six colours fit: the palette is the picture's own, in order of appearance.
        {pf4bit, 4, BI_RGB, 16, 118, 4, {0x34, 0x50, 0, 0}, {0x01, 0x20, 0, 0}},
        {pf8bit, 8, BI_RGB, 256, 1078, 4, {3, 4, 5, 0}, {0, 1, 2, 0}},
        {pf15bit, 16, BI_RGB, 0, 54, 8, {0xFF, 0x7F, 0, 0, 0xCA, 0x08, 0, 0}, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0}},
        {pf16bit, 16, BI_BITFIELDS, 0, 66, 8, {0xFF, 0xFF, 0, 0, 0xAA, 0x11, 0, 0}, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0}},
        {pf24bit, 24, BI_RGB, 0, 54, 12, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0x56, 0x34, 0x12, 0, 0, 0},
         {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0}},
        {pf32bit, 32, BI_RGB, 0, 54, 12, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0x56, 0x34, 0x12, 0},
         {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0}},
        // "Device" is the screen's depth: 32 bits.
        {pfDevice, 32, BI_RGB, 0, 54, 12, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0x56, 0x34, 0x12, 0},
         {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string f = EncodeBmp(3, 2, kFixture, c.format);
        // Fatal on a mismatch, because the reads below index into the file by these offsets.
        ASSERT_EQ(f.size(), c.offBits + 2 * c.stride);
        EXPECT_EQ(f.substr(0, 2), "BM");
        EXPECT_EQ(U32(f, 2), f.size());
        EXPECT_EQ(U32(f, 10), c.offBits);
        EXPECT_EQ(U32(f, 14), 40u);   // BITMAPINFOHEADER
        EXPECT_EQ(U32(f, 18), 3u);
        EXPECT_EQ(U32(f, 22), 2u);    // positive height: bottom-up
        EXPECT_EQ(U16(f, 26), 1u);
        EXPECT_EQ(U16(f, 28), c.bpp);
        EXPECT_EQ(U32(f, 30), c.compression);
        EXPECT_EQ(U32(f, 34), 2 * c.stride);
        EXPECT_EQ(U32(f, 46), c.colours);
        EXPECT_EQ(Bytes(f, c.offBits, c.stride), c.bottomRow);
        EXPECT_EQ(Bytes(f, c.offBits + c.stride, c.stride), c.topRow);
    }
    // With BI_BITFIELDS the red, green and blue masks follow the 54 header bytes, where a palette
    // would otherwise begin.
    const std::string b16 = EncodeBmp(3, 2, kFixture, pf16bit);
    EXPECT_EQ(U32(b16, 54), 0xF800u);
    EXPECT_EQ(U32(b16, 58), 0x07E0u);
    EXPECT_EQ(U32(b16, 62), 0x001Fu);
    const std::string b1 = EncodeBmp(3, 2, kFixture, pf1bit);
    EXPECT_EQ(Bytes(b1, 54, 8), (std::vector<std::uint8_t>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}));
    const std::string b4 = EncodeBmp(3, 2, kFixture, pf4bit);
    EXPECT_EQ(Bytes(b4, 54, 8), (std::vector<std::uint8_t>{0, 0, 0xFF, 0, 0, 0xFF, 0, 0}));   // red, lime
    // Entry 5 is the sixth colour to appear, 0x123456, stored as blue, green, red and a zero.
    EXPECT_EQ(Bytes(b4, 54 + 5 * 4, 4), (std::vector<std::uint8_t>{0x56, 0x34, 0x12, 0}));
    EXPECT_THROW(EncodeBmp(3, 2, kFixture, pfCustom), EInvalidGraphicOperation);
}

TEST(BitmapFormats, TooManyColoursFallBackToTheNearestOfTheFixedPalette) {
    std::vector<std::uint32_t> greys;
    // Sixteen greys from 0x000000 to 0x0F0F0F fill a 4-bit palette exactly, so the next colour is
    // the one that overflows it.
    for (std::uint32_t i = 0; i < 16; ++i) greys.push_back(i * 0x010101);
    greys.push_back(0xF00000);   // a 17th colour, closest to red
    const std::string f = EncodeBmp(17, 1, greys.data(), pf4bit);
    EXPECT_EQ(Bytes(f, 54 + 9 * 4, 4), (std::vector<std::uint8_t>{0, 0, 0xFF, 0}));      // entry 9 is red
    EXPECT_EQ(Bytes(f, 54 + 15 * 4, 4), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0}));
    // Two pixels share a byte, the left one in the high half, so pixel 16 opens byte 8 of the row;
    // the row is 17 wide, which leaves the low half as filler.
    EXPECT_EQ(std::uint8_t(f[118 + 8]), 0x90);   // pixel 16 → red, its neighbour → black
    EXPECT_EQ(std::uint8_t(f[118]), 0x00);       // near-blacks → black
}

TEST(BitmapFormats, AbsurdSizesAreRefusedWithAClearError) {
    // 8192 x 8192, or 67,108,864 pixels, is still accepted; one more row is not.
    EXPECT_NO_THROW(CheckBitmapSize(8192, 8192));
    // 1 << 30 by 2 makes 2^31, one more than a 32-bit int holds, so a product taken in int would
    // not show the true size.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{8192, 8193}, {100000, 100000}, {-1, 5}, {1 << 30, 2}}) {
        try {
            CheckBitmapSize(w, h);
            ADD_FAILURE() << w << " x " << h;
        } catch (const EInvalidGraphicOperation& e) {
            // Pos counts from 1 and gives 0 when the text is absent, so above 0 means the message
            // contains it.
            EXPECT_GT(e.Message.Pos("too large"), 0) << e.Message.c_str();
        }
    }
    TBitmap b;
    b.SetSize(4, 4);
    EXPECT_THROW(b.SetSize(100000, 100000), EInvalidGraphicOperation);
    EXPECT_EQ(b.Width(), 4);   // the bitmap is left as it was
}

TEST(BitmapFormats, BitmapsWriteTheirPixelFormatAndReadItBack) {
    for (TPixelFormat pf : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        SCOPED_TRACE(pf);
        TBitmap b;
        b.SetPixelFormat(pf);
        b.SetSize(5, 3);
        b.Canvas()->SetPixels(1, 2, clBlack);
        // A two-colour bitmap has no red to give back, so that format is checked with black and
        // white only.
        if (pf != pf1bit) b.Canvas()->SetPixels(3, 0, clRed);
        TMemoryStream ms;
        b.SaveToStream(&ms);
        // 15-bit and 16-bit pixels both state 16 here, so the depth alone cannot tell them apart,
        // yet each must come back as its own format.
        const int bits = pf == pf1bit ? 1 : pf == pf4bit ? 4 : pf == pf8bit ? 8 : pf == pf24bit ? 24 : pf == pf32bit ? 32 : 16;
        EXPECT_EQ(static_cast<const std::uint8_t*>(ms.Memory())[28], bits);
        // Saving leaves the position at the end, so loading needs it moved back to the start.
        ms.SetPosition(0);
        TBitmap c;
        c.LoadFromStream(&ms);
        EXPECT_EQ(c.PixelFormat(), pf);
        EXPECT_EQ(c.Width(), 5);
        EXPECT_EQ(c.Canvas()->Pixels(1, 2), clBlack);
        EXPECT_EQ(c.Canvas()->Pixels(0, 0), clWhite);
        if (pf != pf1bit) {
            EXPECT_EQ(c.Canvas()->Pixels(3, 0), clRed);
        }
    }
    // A failed write is reported.
    TBitmap b;
    b.SetSize(2, 2);
    EXPECT_THROW(b.SaveToFile("/nonexistent-kw-dir/x.bmp"), Exception);
}

// Picture files come from outside: a header stating more pixels than the
// file holds, or more than the cap, is refused before anything is decoded.
TEST(BitmapFormats, PictureHeadersAreCheckedAgainstTheBytesAndTheCap) {
    const std::uint32_t px[12] = {};
    const std::string good = EncodeBmp(4, 3, px, pf24bit);   // 54 + 3 rows of 12 bytes
    // Its 31,981,868 pixels stay under the cap, so this case has to be refused for its missing
    // bytes and not for its size.
    std::string tiny = good.substr(0, 55);                     // 15,990,934 x 2 at 32 bits, one byte of pixels
    // The stated file size is made to agree with the real 55 bytes, which leaves the pixel count
    // as the contradiction.
    Put32(tiny, 2, 55);
    Put32(tiny, 18, 15990934);
    Put32(tiny, 22, 2);
    tiny[28] = 32;
    std::string wider = good;
    Put32(wider, 18, 100000);
    // The length of run-coded data does not follow from width and height, so a byte count cannot
    // refuse this one; its 100,000,000 pixels are over the cap.
    std::string rle = good.substr(0, 54) + std::string("\x00\x01", 2);   // 8-bit runs, 10000 x 10000
    Put32(rle, 18, 10000);
    Put32(rle, 22, 10000);
    rle[28] = 8;
    Put32(rle, 30, 1);
    std::string topDown = good;
    // A negative height marks rows stored top first; the loaded bitmap must still report 3.
    Put32(topDown, 22, std::uint32_t(-3));
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;   // nullptr: loads
    } cases[] = {
        {"the whole file", good, nullptr},
        {"top-down rows", topDown, nullptr},
        {"55 bytes stating 15990934 x 2", tiny, "truncated"},
        {"one byte short", good.substr(0, good.size() - 1), "truncated"},
        {"header alone", good.substr(0, 30), "truncated"},
        {"width beyond the rows present", wider, "truncated"},
        {"runs stating 10000 x 10000", rle, "too large"},
        {"PNG stating 100000 x 100000", PngHeaderOnly(100000, 100000), "too large"},
    };
    for (const Case& k : cases) {
        TBitmap b;
        // Starting at 2 x 2, unlike the 4 x 3 of the good file, makes it visible whether a refused
        // load changed the bitmap.
        b.SetSize(2, 2);
        TMemoryStream ms;
        ms.WriteBuffer(k.bytes.data(), int(k.bytes.size()));
        ms.SetPosition(0);
        try {
            b.LoadFromStream(&ms);
            EXPECT_EQ(k.error, nullptr) << k.what << " loads as " << b.Width() << " x " << b.Height();
            EXPECT_EQ(b.Width(), 4) << k.what;
            EXPECT_EQ(b.Height(), 3) << k.what;
        } catch (const EInvalidGraphic& e) {
            // Fatal, since the next line passes k.error to Pos as text and a case that should load
            // has none.
            ASSERT_NE(k.error, nullptr) << k.what << ": " << e.Message.c_str();
            EXPECT_GT(e.Message.Pos(k.error), 0) << k.what << ": " << e.Message.c_str();
            EXPECT_EQ(b.Width(), 2) << k.what;   // the bitmap is left as it was
        }
    }
    // Icons go through the same checks.
    TIcon icon;
    TMemoryStream ms;
    const std::string png = PngHeaderOnly(100000, 100000);
    ms.WriteBuffer(png.data(), int(png.size()));
    ms.SetPosition(0);
    try {
        icon.LoadFromStream(&ms);
        ADD_FAILURE() << "a 100000 x 100000 icon loads";
    } catch (const EInvalidGraphic& e) {
        EXPECT_GT(e.Message.Pos("too large"), 0) << e.Message.c_str();
    }
}
