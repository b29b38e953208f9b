// MetafileWriter: enhanced and placeable metafile files of recorded pictures.
#include "platform/gdi/MetafileWriter.h"

#include "platform/gdi/BitmapFormats.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/SysUtils.h"
#include "platform/gdi/WinGdi.h"

#include <algorithm>

namespace {

struct Bytes {
    std::vector<std::uint8_t> v;
    void U8(std::uint32_t x) { v.push_back(static_cast<std::uint8_t>(x)); }
    void U16(std::uint32_t x) { U8(x); U8(x >> 8); }
    void U32(std::uint32_t x) { U16(x & 0xFFFF); U16(x >> 16); }
    void Set32(size_t at, std::uint32_t x) { for (int i = 0; i < 4; ++i) v[at + size_t(i)] = static_cast<std::uint8_t>(x >> (8 * i)); }
    void Set16(size_t at, std::uint32_t x) { v[at] = static_cast<std::uint8_t>(x); v[at + 1] = static_cast<std::uint8_t>(x >> 8); }
};

std::uint32_t Get32(const std::vector<std::uint8_t>& v, size_t at) {
    if (at + 4 > v.size() || at + 4 < at) return 0;
    return std::uint32_t(v[at]) | std::uint32_t(v[at + 1]) << 8 | std::uint32_t(v[at + 2]) << 16 | std::uint32_t(v[at + 3]) << 24;
}
std::uint16_t Get16(const std::vector<std::uint8_t>& v, size_t at) {
    if (at + 2 > v.size() || at + 2 < at) return 0;
    return static_cast<std::uint16_t>(v[at] | v[at + 1] << 8);
}

// A BITMAPINFOHEADER and bottom-up rows of Bpp (24 or 32) bits.
void PutDib(Bytes& b, const TMetafilePixels& p, int bpp) {
    const std::uint32_t stride = ((std::uint32_t(p.Width) * std::uint32_t(bpp) + 31) / 32) * 4;
    b.U32(40);
    b.U32(std::uint32_t(p.Width));
    b.U32(std::uint32_t(p.Height));
    b.U16(1);
    b.U16(std::uint32_t(bpp));
    b.U32(BI_RGB);
    b.U32(stride * std::uint32_t(p.Height));
    b.U32(3780);
    b.U32(3780);
    b.U32(0);
    b.U32(0);
    for (int y = p.Height - 1; y >= 0; --y) {
        const size_t start = b.v.size();
        for (int x = 0; x < p.Width; ++x) {
            const std::uint32_t c = p.Pixels[size_t(y) * size_t(p.Width) + size_t(x)];
            b.U8(c);
            b.U8(c >> 8);
            b.U8(c >> 16);
            if (bpp == 32) b.U8(0);
        }
        while (b.v.size() - start < stride) b.U8(0);
    }
}

std::uint32_t DibBitsSize(const TMetafilePixels& p, int bpp) {
    return ((std::uint32_t(p.Width) * std::uint32_t(bpp) + 31) / 32) * 4 * std::uint32_t(p.Height);
}

// The pixels of a BITMAPINFOHEADER at Info and its bits at Bits (24 or 32
// bits, uncompressed, either row order); false when they do not fit the file.
bool ReadDib(const std::vector<std::uint8_t>& f, size_t info, size_t bits, TMetafilePixels& p) {
    const int w = static_cast<int>(Get32(f, info + 4));
    const int rawH = static_cast<int>(Get32(f, info + 8));
    const int bpp = Get16(f, info + 14);
    const std::uint32_t compression = Get32(f, info + 16);
    // Negated in 64 bits: the most negative height has no positive int.
    const std::int64_t h64 = rawH < 0 ? -std::int64_t(rawH) : std::int64_t(rawH);
    if (h64 > kMaxBitmapPixels) return false;
    const int h = static_cast<int>(h64);
    if ((bpp != 24 && bpp != 32) || compression != BI_RGB || w <= 0 || h <= 0) return false;
    if (std::int64_t(w) * h > kMaxBitmapPixels) return false;
    const size_t stride = ((size_t(w) * size_t(bpp) + 31) / 32) * 4;
    if (bits > f.size() || stride * size_t(h) > f.size() - bits) return false;
    p.Width = w;
    p.Height = h;
    p.Pixels.assign(size_t(w) * size_t(h), 0);
    for (int row = 0; row < h; ++row) {
        const int y = rawH < 0 ? row : h - 1 - row;
        const std::uint8_t* src = f.data() + bits + size_t(row) * stride;
        for (int x = 0; x < w; ++x, src += bpp / 8)
            p.Pixels[size_t(y) * size_t(w) + size_t(x)] = std::uint32_t(src[0]) | std::uint32_t(src[1]) << 8 | std::uint32_t(src[2]) << 16;
    }
    return true;
}

}  // namespace

int PixelsToHiMetric(int Pixels) { return MulDiv(Pixels, 2540, 96); }
int HiMetricToPixels(int HiMetric) { return MulDiv(HiMetric, 96, 2540); }

std::vector<std::uint8_t> WriteEnhancedMetafile(const TMetafilePixels& p) {
    const int w = p.Width, h = p.Height;
    Bytes f;
    // Header record (108 bytes, no description).
    f.U32(EMR_HEADER);
    f.U32(108);
    f.U32(0); f.U32(0); f.U32(std::uint32_t(w - 1)); f.U32(std::uint32_t(h - 1));   // bounds, inclusive
    f.U32(0); f.U32(0); f.U32(std::uint32_t(PixelsToHiMetric(w))); f.U32(std::uint32_t(PixelsToHiMetric(h)));   // frame
    f.U32(ENHMETA_SIGNATURE);
    f.U32(0x00010000);   // version
    f.U32(0);            // total bytes (set below)
    f.U32(3);            // records
    f.U16(1);            // handles (index 0 is reserved)
    f.U16(0);
    f.U32(0); f.U32(0);  // description
    f.U32(0);            // palette entries
    f.U32(1024); f.U32(768);   // reference device in pixels
    f.U32(271); f.U32(203);    // and in millimetres (96 dots per inch)
    f.U32(0); f.U32(0); f.U32(0);   // pixel format, OpenGL
    f.U32(271000); f.U32(203000);   // micrometres
    // The pixels: a 32-bit bottom-up DIB stretched over the frame (none for a
    // picture that holds only its size).
    if (p.Pixels.size() != size_t(std::max(0, w)) * size_t(std::max(0, h)) || p.Pixels.empty()) {
        f.Set32(52, 2);
        f.U32(EMR_EOF);
        f.U32(20);
        f.U32(0); f.U32(16); f.U32(20);
        f.Set32(48, std::uint32_t(f.v.size()));
        return f.v;
    }
    const size_t rec = f.v.size();
    f.U32(EMR_STRETCHDIBITS);
    f.U32(0);   // size (set below)
    f.U32(0); f.U32(0); f.U32(std::uint32_t(w - 1)); f.U32(std::uint32_t(h - 1));
    f.U32(0); f.U32(0);   // destination x, y
    f.U32(0); f.U32(0);   // source x, y
    f.U32(std::uint32_t(w)); f.U32(std::uint32_t(h));
    f.U32(80);            // the info header, from the record start
    f.U32(40);
    f.U32(120);           // the bits
    f.U32(DibBitsSize(p, 32));
    f.U32(DIB_RGB_COLORS);
    f.U32(SRCCOPY);
    f.U32(std::uint32_t(w)); f.U32(std::uint32_t(h));   // destination size
    PutDib(f, p, 32);
    f.Set32(rec + 4, std::uint32_t(f.v.size() - rec));
    f.U32(EMR_EOF);
    f.U32(20);
    f.U32(0); f.U32(16); f.U32(20);
    f.Set32(48, std::uint32_t(f.v.size()));
    return f.v;
}

std::uint16_t PlaceableChecksum(const std::uint8_t* header) {
    std::uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= static_cast<std::uint16_t>(header[2 * i] | header[2 * i + 1] << 8);
    return sum;
}

std::vector<std::uint8_t> WritePlaceableMetafile(const TMetafilePixels& p) {
    if (p.Width > 32767 || p.Height > 32767)
        throw EInvalidGraphicOperation("A Windows metafile cannot hold a picture of " + IntToStr(p.Width) + " x " +
                                       IntToStr(p.Height) + " pixels");
    Bytes f;
    f.U32(WMF_PLACEABLE_KEY);
    f.U16(0);                                   // handle
    f.U16(0); f.U16(0);                         // bounding box: left, top
    f.U16(std::uint32_t(p.Width)); f.U16(std::uint32_t(p.Height));   // right, bottom
    f.U16(96);                                  // units per inch: pixels
    f.U32(0);
    f.U16(PlaceableChecksum(f.v.data()));
    const size_t meta = f.v.size();
    f.U16(1);        // in memory
    f.U16(9);        // header words
    f.U16(0x0300);
    f.U32(0);        // size in words (set below)
    f.U16(0);        // objects
    f.U32(0);        // largest record in words (set below)
    f.U16(0);
    std::uint32_t largest = 5;
    f.U32(5); f.U16(META_SETWINDOWORG); f.U16(0); f.U16(0);
    f.U32(5); f.U16(META_SETWINDOWEXT); f.U16(std::uint32_t(p.Height)); f.U16(std::uint32_t(p.Width));
    const size_t rec = f.v.size();
    f.U32(0);        // size in words (set below)
    f.U16(META_STRETCHDIB);
    f.U32(SRCCOPY);
    f.U16(DIB_RGB_COLORS);
    f.U16(std::uint32_t(p.Height)); f.U16(std::uint32_t(p.Width));   // source size
    f.U16(0); f.U16(0);                                             // source y, x
    f.U16(std::uint32_t(p.Height)); f.U16(std::uint32_t(p.Width));   // destination size
    f.U16(0); f.U16(0);                                             // destination y, x
    PutDib(f, p, 24);
    if ((f.v.size() - rec) % 2) f.U8(0);
    const std::uint32_t words = std::uint32_t((f.v.size() - rec) / 2);
    f.Set32(rec, words);
    largest = std::max(largest, words);
    f.U32(3); f.U16(META_EOF);
    f.Set32(meta + 6, std::uint32_t((f.v.size() - meta) / 2));
    f.Set32(meta + 12, largest);
    return f.v;
}

bool ReadEnhancedMetafile(const std::vector<std::uint8_t>& f, TMetafilePixels& p) {
    if (f.size() < 88 || Get32(f, 0) != EMR_HEADER || Get32(f, 40) != ENHMETA_SIGNATURE) return false;
    p = TMetafilePixels();
    p.Width = HiMetricToPixels(static_cast<int>(Get32(f, 32) - Get32(f, 24)));
    p.Height = HiMetricToPixels(static_cast<int>(Get32(f, 36) - Get32(f, 28)));
    size_t at = Get32(f, 4);
    while (at + 8 <= f.size()) {
        const std::uint32_t type = Get32(f, at), size = Get32(f, at + 4);
        if (size < 8 || size > f.size() - at) break;
        if (type == EMR_STRETCHDIBITS && size >= 80) {
            TMetafilePixels dib;
            if (ReadDib(f, at + Get32(f, at + 48), at + Get32(f, at + 56), dib)) {
                // The recorded pixels define the picture's size.
                p = std::move(dib);
            }
            break;
        }
        if (type == EMR_EOF) break;
        at += size;
    }
    return true;
}

bool ReadPlaceableMetafile(const std::vector<std::uint8_t>& f, TMetafilePixels& p) {
    if (f.size() < 22 + 18 || Get32(f, 0) != WMF_PLACEABLE_KEY || PlaceableChecksum(f.data()) != Get16(f, 20)) return false;
    p = TMetafilePixels();
    const int inch = Get16(f, 14) ? Get16(f, 14) : 96;
    p.Width = MulDiv(static_cast<std::int16_t>(Get16(f, 10)) - static_cast<std::int16_t>(Get16(f, 6)), 96, inch);
    p.Height = MulDiv(static_cast<std::int16_t>(Get16(f, 12)) - static_cast<std::int16_t>(Get16(f, 8)), 96, inch);
    if (p.Width <= 0 || p.Height <= 0)
        throw EInvalidGraphic("Metafile is not valid: its bounding box is empty or inverted");
    size_t at = 22 + size_t(Get16(f, 24)) * 2;
    while (at + 6 <= f.size()) {
        const size_t size = size_t(Get32(f, at)) * 2;
        const std::uint16_t function = Get16(f, at + 4);
        if (size < 6 || size > f.size() - at || function == META_EOF) break;
        if (function == META_STRETCHDIB && size >= 28) {
            TMetafilePixels dib;
            if (ReadDib(f, at + 28, at + 28 + Get32(f, at + 28), dib) && dib.Width == p.Width && dib.Height == p.Height)
                p.Pixels = std::move(dib.Pixels);
            break;
        }
        at += size;
    }
    return true;
}
