// MetafileBytes: hand-made metafile fixtures for tests, written word by word
// from the record layouts (not through the writer under test).
#pragma once

#include "platform/gdi/Graphics.h"
#include "platform/rtl/Classes.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace metafile_bytes {

inline void Le(std::vector<std::uint8_t>& v, std::uint64_t x, int n) {
    for (int i = 0; i < n; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

// An enhanced metafile: records of 32-bit words (and raw bytes), then the
// header (bounds, frame in 0.01 mm, a 96 dots-per-inch reference device) and EOF.
struct Emf {
    std::vector<std::uint8_t> body;
    int records = 0;
    // A record of 32-bit words, then Tail bytes padded to 4.
    Emf& R(std::uint32_t type, std::initializer_list<std::int64_t> words, const std::vector<std::uint8_t>& tail = {}) {
        const std::uint32_t size = std::uint32_t(8 + 4 * words.size() + (tail.size() + 3) / 4 * 4);
        Le(body, type, 4);
        Le(body, size, 4);
        for (std::int64_t w : words) Le(body, static_cast<std::uint64_t>(w), 4);
        body.insert(body.end(), tail.begin(), tail.end());
        while (body.size() % 4) body.push_back(0);
        ++records;
        return *this;
    }
    // Bytes as they are, for malformed records.
    Emf& Raw(const std::vector<std::uint8_t>& bytes) {
        body.insert(body.end(), bytes.begin(), bytes.end());
        ++records;
        return *this;
    }
    std::vector<std::uint8_t> File(int width, int height, int handles = 8) const {
        std::vector<std::uint8_t> f;
        Le(f, 1, 4); Le(f, 108, 4);
        Le(f, 0, 4); Le(f, 0, 4); Le(f, std::uint32_t(width - 1), 4); Le(f, std::uint32_t(height - 1), 4);
        // Frame: pixels at 96 per inch in 0.01 mm, rounded.
        Le(f, 0, 4); Le(f, 0, 4); Le(f, std::uint32_t((width * 2540 + 48) / 96), 4); Le(f, std::uint32_t((height * 2540 + 48) / 96), 4);
        Le(f, 0x464D4520, 4); Le(f, 0x10000, 4);
        const std::uint32_t total = std::uint32_t(108 + body.size() + 20);
        Le(f, total, 4);
        Le(f, std::uint32_t(records + 2), 4);
        Le(f, std::uint32_t(handles), 2); Le(f, 0, 2);
        Le(f, 0, 4); Le(f, 0, 4); Le(f, 0, 4);
        Le(f, 1920, 4); Le(f, 1440, 4); Le(f, 508, 4); Le(f, 381, 4);
        Le(f, 0, 4); Le(f, 0, 4); Le(f, 0, 4);
        Le(f, 508000, 4); Le(f, 381000, 4);
        f.insert(f.end(), body.begin(), body.end());
        Le(f, 14, 4); Le(f, 20, 4); Le(f, 0, 4); Le(f, 16, 4); Le(f, 20, 4);
        return f;
    }
};

// A placeable Windows metafile: records of 16-bit words, bounding box and units per inch.
struct Wmf {
    std::vector<std::uint8_t> body;
    std::uint32_t largest = 3;
    Wmf& R(std::uint16_t fn, std::initializer_list<std::int64_t> words, const std::vector<std::uint8_t>& tail = {}) {
        const std::uint32_t size = std::uint32_t(3 + words.size() + (tail.size() + 1) / 2);
        Le(body, size, 4);
        Le(body, fn, 2);
        for (std::int64_t w : words) Le(body, static_cast<std::uint64_t>(w), 2);
        body.insert(body.end(), tail.begin(), tail.end());
        if (tail.size() % 2) body.push_back(0);
        largest = std::max(largest, size);
        return *this;
    }
    std::vector<std::uint8_t> File(int left, int top, int right, int bottom, int inch, int objects = 8) const {
        std::vector<std::uint8_t> f;
        Le(f, 0x9AC6CDD7u, 4); Le(f, 0, 2);
        Le(f, std::uint16_t(left), 2); Le(f, std::uint16_t(top), 2); Le(f, std::uint16_t(right), 2); Le(f, std::uint16_t(bottom), 2);
        Le(f, std::uint32_t(inch), 2); Le(f, 0, 4);
        std::uint16_t sum = 0;
        for (int i = 0; i < 10; ++i) sum ^= static_cast<std::uint16_t>(f[size_t(2 * i)] | f[size_t(2 * i + 1)] << 8);
        Le(f, sum, 2);
        Le(f, 1, 2); Le(f, 9, 2); Le(f, 0x300, 2);
        Le(f, std::uint32_t(9 + body.size() / 2 + 3), 4);
        Le(f, std::uint32_t(objects), 2);
        Le(f, largest, 4);
        Le(f, 0, 2);
        f.insert(f.end(), body.begin(), body.end());
        Le(f, 3, 4); Le(f, 0, 2);
        return f;
    }
};

// A bottom-up DIB: BITMAPINFOHEADER, colour table (0x00RRGGBB each) and rows
// given top-down as palette indexes (8 bits) or colours (24 bits).
inline std::vector<std::uint8_t> Dib(int width, int bpp, const std::vector<std::uint32_t>& palette,
                                     const std::vector<std::vector<std::uint32_t>>& rowsTopDown, size_t* infoSize = nullptr) {
    std::vector<std::uint8_t> d;
    const int height = static_cast<int>(rowsTopDown.size());
    const std::uint32_t stride = std::uint32_t((width * bpp + 31) / 32 * 4);
    Le(d, 40, 4); Le(d, std::uint32_t(width), 4); Le(d, std::uint32_t(height), 4);
    Le(d, 1, 2); Le(d, std::uint32_t(bpp), 2); Le(d, 0, 4); Le(d, stride * std::uint32_t(height), 4);
    Le(d, 3780, 4); Le(d, 3780, 4); Le(d, palette.size(), 4); Le(d, 0, 4);
    for (std::uint32_t c : palette) { Le(d, c & 0xFF, 1); Le(d, (c >> 8) & 0xFF, 1); Le(d, (c >> 16) & 0xFF, 1); Le(d, 0, 1); }
    if (infoSize) *infoSize = d.size();
    for (int y = height - 1; y >= 0; --y) {
        const size_t start = d.size();
        for (std::uint32_t v : rowsTopDown[size_t(y)]) {
            if (bpp == 8) Le(d, v, 1);
            else { Le(d, v & 0xFF, 1); Le(d, (v >> 8) & 0xFF, 1); Le(d, (v >> 16) & 0xFF, 1); }
        }
        while (d.size() - start < stride) d.push_back(0);
    }
    return d;
}

inline void Load(TMetafile& m, const std::vector<std::uint8_t>& bytes) {
    TMemoryStream ms;
    if (!bytes.empty()) ms.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    ms.SetPosition(0);
    m.LoadFromStream(&ms);
}

}  // namespace metafile_bytes
