// BitmapFormats: BMP file bytes in each pixel format, and the bitmap size limit.
#include "platform/gdi/BitmapFormats.h"

#include "platform/rtl/SysUtils.h"
#include "platform/gdi/WinGdi.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace {

// Turns 32-bit pixels, red in bits 16 to 23 and top row first, into the bytes of a BMP file, and
// enforces the bitmap size limit. EncodeBmp settles the format, computes the layout, and appends
// headers, masks or palette and then the rows to one string through the little-endian Put helpers.
// For 1, 4 and 8 bits it first has ToIndexed choose a palette and give each pixel an index into
// it.
void Put8(std::string& s, std::uint32_t x) { s.push_back(static_cast<char>(x & 0xFF)); }
void Put16(std::string& s, std::uint32_t x) { Put8(s, x); Put8(s, x >> 8); }
void Put32(std::string& s, std::uint32_t x) { Put16(s, x & 0xFFFF); Put16(s, x >> 16); }

int BitsOf(TPixelFormat f) {
    switch (f) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    // Fifteen-bit pixels also occupy two bytes in the file, with the top bit left 0.
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
    }
}

// The fixed palettes used when a picture has more colours than entries: the
// 16 standard colours, then (8 bits) a 6 × 6 × 6 colour cube and 24 greys.
std::vector<std::uint32_t> FixedPalette(int entries) {
    std::vector<std::uint32_t> p = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (entries == 256) {
        // Steps of 51 spread six levels evenly over 0..255. The 216 cube colours and the 24 greys,
        // 8 to 238, bring the 16 standard colours to exactly 256 entries.
        for (std::uint32_t r = 0; r < 6; ++r)
            for (std::uint32_t g = 0; g < 6; ++g)
                for (std::uint32_t b = 0; b < 6; ++b) p.push_back(r * 51 << 16 | g * 51 << 8 | b * 51);
        for (std::uint32_t i = 0; i < 24; ++i) {
            const std::uint32_t v = 8 + i * 10;
            p.push_back(v << 16 | v << 8 | v);
        }
    }
    return p;
}

// Picks the smallest squared RGB distance; on a tie the earlier entry wins, as the comparison is
// strict. Among the 16 standard colours 0xF00000 goes to index 9, 0xFF0000, at distance 15 * 15 =
// 225.
int Nearest(const std::vector<std::uint32_t>& palette, std::uint32_t c) {
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const long dr = long(palette[i] >> 16 & 0xFF) - long(c >> 16 & 0xFF);
        const long dg = long(palette[i] >> 8 & 0xFF) - long(c >> 8 & 0xFF);
        const long db = long(palette[i] & 0xFF) - long(c & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// The palette and each pixel's index into it.
struct Indexed {
    std::vector<std::uint32_t> palette;
    // One byte per pixel at any depth; EncodeBmp does the packing into bits or nibbles.
    std::vector<std::uint8_t> index;
};

Indexed ToIndexed(int w, int h, const std::uint32_t* px, int entries) {
    Indexed out;
    const size_t n = size_t(w) * size_t(h);
    out.index.resize(n);
    if (entries == 2) {
        out.palette = {0x000000, 0xFFFFFF};
        // Only pure white becomes 1: even 0xFEFEFE turns black.
        for (size_t i = 0; i < n; ++i) out.index[i] = (px[i] & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
        return out;
    }
    // The picture's own colours, in order of appearance, when they fit.
    std::unordered_map<std::uint32_t, std::uint8_t> own;
    bool fits = true;
    for (size_t i = 0; i < n && fits; ++i) {
        const std::uint32_t c = px[i] & 0xFFFFFF;
        if (own.count(c)) continue;
        if (static_cast<int>(own.size()) == entries) { fits = false; break; }
        // The size is read before the insertion, so it is the new colour's index. The 256th colour
        // gets 255, which still fits the byte.
        own.emplace(c, static_cast<std::uint8_t>(own.size()));
        out.palette.push_back(c);
    }
    if (fits) {
        for (size_t i = 0; i < n; ++i) out.index[i] = own[px[i] & 0xFFFFFF];
    } else {
        // Replaces the entries gathered before the picture turned out to have too many colours.
        out.palette = FixedPalette(entries);
        // Nearest scans the whole palette, so its answer is kept for each distinct colour.
        std::unordered_map<std::uint32_t, std::uint8_t> seen;
        for (size_t i = 0; i < n; ++i) {
            const std::uint32_t c = px[i] & 0xFFFFFF;
            auto it = seen.find(c);
            if (it == seen.end()) it = seen.emplace(c, static_cast<std::uint8_t>(Nearest(out.palette, c))).first;
            out.index[i] = it->second;
        }
    }
    // Pads with black to the full count, because the header announces that many entries and
    // offBits reserves room for them.
    out.palette.resize(static_cast<size_t>(entries), 0);
    return out;
}

}  // namespace

void CheckBitmapSize(int Width, int Height) {
    // The product is taken in 64 bits, as two large ints could overflow. A width or height of 0
    // passes.
    if (Width < 0 || Height < 0 || std::int64_t(Width) * std::int64_t(Height) > kMaxBitmapPixels)
        throw EInvalidGraphicOperation("Bitmap of " + IntToStr(Width) + " x " + IntToStr(Height) +
                                       " pixels is too large (at most " + IntToStr(kMaxBitmapPixels) + " pixels)");
}

TPixelFormat StoredPixelFormat(TPixelFormat Format) { return Format == pfDevice ? pf32bit : Format; }

std::string EncodeBmp(int Width, int Height, const std::uint32_t* Pixels, TPixelFormat Format) {
    CheckBitmapSize(Width, Height);
    const TPixelFormat pf = StoredPixelFormat(Format);
    if (pf == pfCustom) throw EInvalidGraphicOperation("A custom pixel format cannot be written");
    const int bpp = BitsOf(pf);
    const int entries = bpp <= 8 ? 1 << bpp : 0;
    // Three 4-byte masks, needed just for the 5-6-5 layout; plain BI_RGB already means 5-5-5 at 16
    // bits.
    const int masks = pf == pf16bit ? 12 : 0;
    // Rows are padded to a multiple of 4 bytes. Ten pixels at 24 bits take 30 bytes: (240 + 31) /
    // 32 = 8, times 4 gives 32.
    const std::uint32_t stride = ((std::uint32_t(Width) * std::uint32_t(bpp) + 31) / 32) * 4;
    const std::uint32_t imageSize = stride * std::uint32_t(Height);
    // File header, info header, masks and palette, in the order written below. At 8 bits that is
    // 14 + 40 + 1024 = 1078.
    const std::uint32_t offBits = 14 + 40 + std::uint32_t(masks) + std::uint32_t(entries) * 4;

    std::string f;
    f.reserve(offBits + imageSize);
    Put16(f, 0x4D42);   // "BM"
    Put32(f, offBits + imageSize);
    Put32(f, 0);
    Put32(f, offBits);
    Put32(f, 40);
    Put32(f, std::uint32_t(Width));
    Put32(f, std::uint32_t(Height));   // positive: rows bottom-up
    Put16(f, 1);
    Put16(f, std::uint32_t(bpp));
    Put32(f, pf == pf16bit ? BI_BITFIELDS : BI_RGB);
    Put32(f, imageSize);
    Put32(f, 3780);   // 96 dots per inch
    Put32(f, 3780);
    Put32(f, std::uint32_t(entries));
    Put32(f, 0);
    if (pf == pf16bit) {
        Put32(f, 0xF800);
        Put32(f, 0x07E0);
        Put32(f, 0x001F);
    }
    Indexed ix;
    if (entries) {
        ix = ToIndexed(Width, Height, Pixels, entries);
        for (std::uint32_t c : ix.palette) Put32(f, c & 0xFFFFFF);   // B, G, R, 0
    }
    std::string row(stride, '\0');
    for (int y = Height - 1; y >= 0; --y) {
        // The row buffer is reused, and the 1-bit and 4-bit cases OR into it, so bits of the
        // previous row would otherwise show through.
        std::fill(row.begin(), row.end(), '\0');
        const std::uint32_t* line = Pixels + size_t(y) * size_t(Width);
        auto* out = reinterpret_cast<std::uint8_t*>(row.data());
        for (int x = 0; x < Width; ++x) {
            const std::uint32_t c = line[x];
            const std::uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
            switch (bpp) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                if (ix.index[size_t(y) * size_t(Width) + size_t(x)]) out[x / 8] |= std::uint8_t(0x80 >> (x % 8));
                break;
            case 4:
                // An even x goes into the high nibble, an odd x into the low one.
                out[x / 2] |= std::uint8_t(ix.index[size_t(y) * size_t(Width) + size_t(x)] << (x % 2 ? 0 : 4));
                break;
            case 8: out[x] = ix.index[size_t(y) * size_t(Width) + size_t(x)]; break;
            case 16: {
                // The low bits of each channel are cut off, not rounded. 0xFF8000 becomes 0xFC00
                // in 5-6-5 and 0x7E00 in 5-5-5.
                const std::uint32_t v = pf == pf16bit ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3
                                                      : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
                out[x * 2] = std::uint8_t(v);
                out[x * 2 + 1] = std::uint8_t(v >> 8);
                break;
            }
            case 24:
                out[x * 3] = std::uint8_t(b);
                out[x * 3 + 1] = std::uint8_t(g);
                out[x * 3 + 2] = std::uint8_t(r);
                break;
            default:
                out[x * 4] = std::uint8_t(b);
                out[x * 4 + 1] = std::uint8_t(g);
                out[x * 4 + 2] = std::uint8_t(r);
                break;
            }
        }
        f += row;
    }
    return f;
}
