// MetafileWriter: enhanced and placeable metafile files, and the translation
// between the two.
#include "platform/gdi/MetafileWriter.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

// Pictures larger than this many pixels a side are taken as damaged.
constexpr std::int64_t kMaxPictureSide = 65535;

// The readers reject malformed input through this one throw. Being noreturn, it lets the code
// after a failed test rely on the tested condition, so a test such as a size check needs no else
// branch.
[[noreturn]] void Invalid(const AnsiString& why) { throw EInvalidGraphic("Metafile is not valid: " + why); }

}  // namespace

// Assembles the value byte by byte, low byte first, so the offset needs no alignment. A read that
// would pass the end gives 0 instead of failing. Testing at > v.size() first keeps the subtraction
// from wrapping. Callers build on the 0: a record size of 0 fails their minimum size test.
std::uint32_t MetaGet32(const std::vector<std::uint8_t>& v, size_t at) {
    if (at > v.size() || v.size() - at < 4) return 0;
    return std::uint32_t(v[at]) | std::uint32_t(v[at + 1]) << 8 | std::uint32_t(v[at + 2]) << 16 | std::uint32_t(v[at + 3]) << 24;
}
// Same contract as MetaGet32 for two bytes. The result is unsigned, so a caller that wants a
// signed coordinate casts it to int16_t itself.
std::uint16_t MetaGet16(const std::vector<std::uint8_t>& v, size_t at) {
    if (at > v.size() || v.size() - at < 2) return 0;
    return static_cast<std::uint16_t>(v[at] | v[at + 1] << 8);
}

// MulDiv rounds to the nearest value, so an ordinary pixel size survives the round trip: 100
// pixels give 2646 hundredths of a millimetre, and HiMetricToPixels turns 2646 back into 100.
int PixelsToHiMetric(int Pixels) { return MulDiv(Pixels, 2540, 96); }
int HiMetricToPixels(int HiMetric) { return MulDiv(HiMetric, 96, 2540); }

// ---- Building ----------------------------------------------------------------------

size_t TEmfBuilder::Begin(std::uint32_t type) {
    // The returned offset is the record's identity until End: the size word written as 0 here is
    // filled in from it. Records must not overlap, because End measures from this offset to the
    // current end of the buffer. The counter incremented here feeds the record count in Finish.
    const size_t at = FBytes.size();
    U32(type);
    U32(0);
    ++FRecords;
    return at;
}
// Pads before measuring, so the stored size is a multiple of four and covers the 8 bytes of type
// and size. A record with two 32-bit parameters ends up as 16.
void TEmfBuilder::End(size_t at) {
    Pad4();
    Set32(at + 4, std::uint32_t(FBytes.size() - at));
}
// Keeps the low 8 bits and drops the rest. U16 and U32 are built on this, which is what makes the
// output little-endian whatever the host's order.
void TEmfBuilder::U8(std::uint32_t x) { FBytes.push_back(static_cast<std::uint8_t>(x)); }
void TEmfBuilder::U16(std::uint32_t x) { U8(x); U8(x >> 8); }
void TEmfBuilder::U32(std::uint32_t x) { U16(x & 0xFFFF); U16(x >> 16); }
void TEmfBuilder::Rect(const RECT& r) { I32(r.left); I32(r.top); I32(r.right); I32(r.bottom); }
// The source must not lie inside this builder's own buffer, since the insertion may reallocate it.
// A size of 0 is skipped, so an empty vector's data() may be passed, as Finish does when nothing
// was recorded.
void TEmfBuilder::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (size) FBytes.insert(FBytes.end(), p, p + size);
}
// Alignment is counted from the start of the buffer, not of the record. The two agree because End
// leaves the buffer at a multiple of four, where the next record starts.
void TEmfBuilder::Pad4() { while (FBytes.size() % 4) U8(0); }
// Overwrites in place and never grows the buffer: the four bytes at this offset must have been
// written already.
void TEmfBuilder::Set32(size_t at, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) FBytes[at + size_t(i)] = static_cast<std::uint8_t>(x >> (8 * i));
}

// Leaves this builder unchanged: a second builder receives the 108-byte header, then a copy of the
// records, then the end record. Bounds are inclusive device pixels, while the frame is in
// hundredths of a millimetre. The order of the writes is the layout of the header, so inserting a
// field shifts the ones after it.
std::vector<std::uint8_t> TEmfBuilder::Finish(const RECT& bounds, const RECT& frame, int handles) const {
    TEmfBuilder h;
    h.U32(EMR_HEADER);
    h.U32(108);
    h.Rect(bounds);
    h.Rect(frame);
    h.U32(ENHMETA_SIGNATURE);
    h.U32(0x00010000);   // version
    h.U32(0);            // total bytes (set below)
    // The header and the end record are written here without Begin, so they are added to the count
    // by hand.
    h.U32(std::uint32_t(FRecords + 2));
    // The field is 16 bits wide. It is at least 1 because handle index 0 is reserved for the
    // metafile itself; callers count their own objects from 1.
    h.U16(std::uint32_t(std::clamp(handles, 1, 0xFFFF)));
    h.U16(0);
    h.U32(0); h.U32(0);  // description
    h.U32(0);            // palette entries
    // The reference device: 96 dots per inch exactly, so device pixels and
    // the frame convert without drift.
    h.U32(1920); h.U32(1440);
    // 1920 pixels at 96 per inch are 20 inches, or 508 mm, and 1440 are 15 inches, or 381 mm. The
    // pixel, millimetre and micrometre sizes must change together, or readers that divide one by
    // another get another resolution.
    h.U32(508); h.U32(381);
    h.U32(0); h.U32(0); h.U32(0);   // pixel format, OpenGL
    h.U32(508000); h.U32(381000);   // micrometres
    h.Bytes(FBytes.data(), FBytes.size());
    h.U32(EMR_EOF);
    // The end record is 20 bytes: type, size, no palette entries, their offset, and its own size
    // once more as the last word, which lets a reader find the record from the end of the file.
    h.U32(20);
    h.U32(0); h.U32(16); h.U32(20);
    // Offset 48 is the total byte count, known only once the end record is in. ReadEnhancedHeader
    // compares this field with the real file size.
    h.Set32(48, std::uint32_t(h.FBytes.size()));
    return h.FBytes;
}

// ---- Reading the enhanced header ---------------------------------------------------

bool IsEnhancedMetafile(const std::vector<std::uint8_t>& f) {
    // 88 bytes is the smallest enhanced header, so the offsets tested here lie inside it. The
    // signature sits at 40, after type and size (8) and two rectangles (32). This only recognises
    // the format; ReadEnhancedHeader does the validation.
    return f.size() >= 88 && MetaGet32(f, 0) == EMR_HEADER && MetaGet32(f, 40) == ENHMETA_SIGNATURE;
}

// Looks at the key alone. The checksum is left to PlaceableToEnhanced, so a damaged placeable file
// is still recognised as one and gets a precise error there.
bool IsPlaceableMetafile(const std::vector<std::uint8_t>& f) {
    return f.size() >= 22 && MetaGet32(f, 0) == WMF_PLACEABLE_KEY;
}

// Works in three stages: check the header's own size, derive a picture size in pixels at 96 dots
// per inch, then walk the record chain to the end record. EnhancedToPlaceable calls this first and
// leans on the result: nonzero device sizes, positive width and height, and records that lie
// inside the file.
TEnhMetaHeader ReadEnhancedHeader(const std::vector<std::uint8_t>& f) {
    if (!IsEnhancedMetafile(f)) Invalid("it is not an enhanced metafile");
    // The header size is also the offset of the first record, so it must be a multiple of four and
    // lie within the file before the walk below starts from it.
    const std::uint32_t headerSize = MetaGet32(f, 4);
    if (headerSize < 88 || headerSize > f.size() || headerSize % 4) Invalid("its header has a bad size");
    TEnhMetaHeader h;
    auto rect = [&](size_t at) {
        return RECT{static_cast<int>(MetaGet32(f, at)), static_cast<int>(MetaGet32(f, at + 4)),
                    static_cast<int>(MetaGet32(f, at + 8)), static_cast<int>(MetaGet32(f, at + 12))};
    };
    h.Bounds = rect(8);
    h.Frame = rect(24);
    h.Handles = MetaGet16(f, 56);
    h.DevicePixels = SIZE{static_cast<int>(MetaGet32(f, 72)), static_cast<int>(MetaGet32(f, 76))};
    h.DeviceMillimetres = SIZE{static_cast<int>(MetaGet32(f, 80)), static_cast<int>(MetaGet32(f, 84))};
    // EnhancedToPlaceable divides by the millimetre sizes, so an unusable device is replaced by
    // the same 96 dots per inch device that TEmfBuilder::Finish writes. One bad value replaces
    // both sizes, since a mixture would give a meaningless resolution.
    if (h.DevicePixels.cx <= 0 || h.DevicePixels.cy <= 0 || h.DeviceMillimetres.cx <= 0 || h.DeviceMillimetres.cy <= 0) {
        h.DevicePixels = SIZE{1920, 1440};
        h.DeviceMillimetres = SIZE{508, 381};
    }
    // The picture's size comes from the frame; a file without one falls back
    // on its bounds. Differences in 64 bits: the corners may be anything.
    const std::int64_t fw = std::int64_t(h.Frame.right) - h.Frame.left, fh = std::int64_t(h.Frame.bottom) - h.Frame.top;
    std::int64_t w, hgt;
    if (fw > 0 && fh > 0) {
        // Adding half the divisor rounds to the nearest pixel: a frame 2646 wide gives (254016 +
        // 1270) / 2540 = 100. The device's own resolution plays no part here; 96 dots per inch is
        // fixed.
        w = (fw * 96 + 1270) / 2540;
        hgt = (fh * 96 + 1270) / 2540;
    } else {
        // Bounds include their last pixel, hence the + 1: 0 to 99 is 100 pixels wide.
        w = std::int64_t(h.Bounds.right) - h.Bounds.left + 1;
        hgt = std::int64_t(h.Bounds.bottom) - h.Bounds.top + 1;
        if (w <= 0 || hgt <= 0) Invalid("its frame and bounds are empty");
    }
    // Must come before the casts below, which would otherwise cut a 64-bit size down to an
    // arbitrary int.
    if (w > kMaxPictureSide || hgt > kMaxPictureSide) Invalid("its frame is too large");
    // A frame thinner than half a pixel rounds to 0 yet is not empty, so it becomes one pixel: a
    // width of 10 units gives 2230 / 2540 = 0, then 1.
    h.Width = static_cast<int>(std::max<std::int64_t>(1, w));
    h.Height = static_cast<int>(std::max<std::int64_t>(1, hgt));
    // Every record whole and sized in words, up to the end record. A file cut
    // short is refused, never taken for the whole picture.
    const std::uint32_t declared = MetaGet32(f, 48);
    if (declared > f.size())
        Invalid("it is cut short (" + IntToStr(static_cast<int>(f.size())) + " of " +
                IntToStr(static_cast<int>(std::min<std::uint32_t>(declared, 0x7FFFFFFF))) + " bytes)");
    bool ended = false;
    // A size of at least 8 guarantees progress, so the loop ends on damaged input too. The size is
    // compared with the bytes left, not added to the offset, which keeps the test free of
    // overflow.
    for (size_t at = headerSize; at + 8 <= f.size();) {
        const std::uint32_t type = MetaGet32(f, at), size = MetaGet32(f, at + 4);
        if (size < 8 || size % 4) Invalid("a record at byte " + IntToStr(static_cast<int>(at)) + " has a bad size");
        if (size > f.size() - at)
            Invalid("it is cut short in the record at byte " + IntToStr(static_cast<int>(at)));
        // The walk stops at the first end record, so whatever follows it is neither checked nor
        // counted as an error.
        if (type == EMR_EOF) {
            ended = true;
            break;
        }
        at += size;
    }
    if (!ended) Invalid("it is cut short: its end record is missing");
    return h;
}

// Exclusive-or of the ten little-endian words in front of the checksum field, so the caller must
// supply at least 20 bytes. The reader compares the result with the word at offset 20; the writer
// calls this when exactly those 20 bytes have been written.
std::uint16_t PlaceableChecksum(const std::uint8_t* header) {
    std::uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= static_cast<std::uint16_t>(header[2 * i] | header[2 * i + 1] << 8);
    return sum;
}

// ---- Windows metafile to enhanced --------------------------------------------------

namespace {

// The byte size of the BITMAPINFO at the start of a packed DIB, or 0 when it
// is not one this layer reads.
size_t PackedDibInfoSize(const std::uint8_t* p, size_t n, std::uint32_t usage) {
    // 40 bytes is the BITMAPINFOHEADER. The older 12-byte core header has other field positions,
    // so it is reported as unreadable instead of being misread by the offsets below.
    if (n < 40) return 0;
    const std::uint32_t biSize = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    if (biSize < 40 || biSize > 124) return 0;
    const int bpp = p[14] | p[15] << 8;
    const std::uint32_t compression = std::uint32_t(p[16]) | std::uint32_t(p[17]) << 8 | std::uint32_t(p[18]) << 16 | std::uint32_t(p[19]) << 24;
    std::uint32_t used = std::uint32_t(p[32]) | std::uint32_t(p[33]) << 8 | std::uint32_t(p[34]) << 16 | std::uint32_t(p[35]) << 24;
    // A colour count of 0 means the full table for 8 bits per pixel or fewer, and no table above
    // that. An 8-bit DIB with count 0 has 256 entries of 4 bytes, so its info takes 40 + 1024 =
    // 1064 bytes. With DIB_PAL_COLORS the entries are 2-byte palette indexes: 16 of them give 72
    // bytes.
    std::uint64_t colours = used ? used : (bpp <= 8 ? (1u << bpp) : 0);
    if (bpp <= 8 && colours > (1u << bpp)) colours = 1u << bpp;
    // Tests the count as stored, not the one limited above, so a DIB claiming more than 256
    // colours is rejected whatever its depth.
    if (used > 256) return 0;
    std::uint64_t size = biSize + colours * (usage == DIB_PAL_COLORS ? 2 : 4);
    // With a plain 40-byte header the three colour masks follow it as 12 extra bytes. Longer
    // headers hold the masks inside themselves, so nothing is added for them.
    if (compression == BI_BITFIELDS && biSize == 40) size += 12;
    return size <= n ? size_t(size) : 0;
}

// A view of one WMF record, built afresh for each step of the loop in PlaceableToEnhanced. It
// holds a reference to the file, not a copy. Parameter indexes count 16-bit words after the 6
// bytes of size and function.
struct WmfReader {
    const std::vector<std::uint8_t>& f;
    size_t at = 0, size = 0;   // the record: its start and its size in bytes
    int index = 0;
    // Needs a size of at least 6, or the subtraction wraps to a huge count. The record loop tests
    // that before it reads a parameter.
    size_t params() const { return (size - 6) / 2; }
    // Parameter i (16 bits) of the record; a record too short is malformed.
    int W(size_t i) const {
        // The bounds check that the parameter reads share: U and L go through W, so they fail the
        // same way. The index in the message counts records from 1.
        if (i >= params()) Invalid("record " + IntToStr(index) + " is shorter than its parameters");
        return static_cast<std::int16_t>(MetaGet16(f, at + 6 + 2 * i));
    }
    // Undoes the sign extension of W: the word 0xFFFF is -1 through W and 65535 through U. Use U
    // for counts, slots and flags, W for coordinates.
    unsigned U(size_t i) const { return static_cast<std::uint16_t>(W(i)); }
    std::uint32_t L(size_t i) const { return std::uint32_t(U(i)) | std::uint32_t(U(i + 1)) << 16; }
    // Not checked against the record's end. Test BytesFrom for the same index before reading
    // through the pointer.
    const std::uint8_t* Bytes(size_t i) const { return f.data() + at + 6 + 2 * i; }
    // Unlike W it returns 0 past the end instead of throwing, so the caller can ask whether an
    // optional tail, such as character advances, is there.
    size_t BytesFrom(size_t i) const { return i >= params() ? 0 : size - 6 - 2 * i; }
};

// The mapping state that both translations follow beside the records, because regions change units
// on the way: WMF regions hold logical units, enhanced ones device pixels. Extents start at 1 by
// 1, a scale of one to one.
struct WmfMapping {
    int mapMode = MM_ANISOTROPIC;
    POINT winOrg{}, vpOrg{};
    SIZE winExt{1, 1}, vpExt{1, 1};
};

// Writes an RGNDATA: a 32-byte header with the bounding box, then 16 bytes per rectangle. Callers
// write the byte count in front themselves as 32 + 16 * n, so two rectangles must come to 64. An
// empty list is valid and gives a zero box and the header alone.
void RegionData(TEmfBuilder& b, const std::vector<RECT>& rects) {
    RECT bound{0, 0, 0, 0};
    if (!rects.empty()) {
        bound = rects[0];
        for (const RECT& r : rects) {
            bound.left = std::min(bound.left, r.left); bound.top = std::min(bound.top, r.top);
            bound.right = std::max(bound.right, r.right); bound.bottom = std::max(bound.bottom, r.bottom);
        }
    }
    b.U32(32); b.U32(1); b.U32(std::uint32_t(rects.size())); b.U32(std::uint32_t(rects.size() * 16));
    b.Rect(bound);
    for (const RECT& r : rects) b.Rect(r);
}

}  // namespace

// One pass over the WMF records, each turned into enhanced records in b. Two pieces of state run
// beside it: m, the current mapping, needed to convert regions, and slots, the object table,
// needed because WMF records name objects by slot number. Damaged input throws; a record with no
// counterpart here is passed over.
std::vector<std::uint8_t> PlaceableToEnhanced(const std::vector<std::uint8_t>& f) {
    if (!IsPlaceableMetafile(f)) Invalid("it is not a placeable Windows metafile");
    if (PlaceableChecksum(f.data()) != MetaGet16(f, 20)) Invalid("its header checksum is wrong");
    const int left = static_cast<std::int16_t>(MetaGet16(f, 6)), top = static_cast<std::int16_t>(MetaGet16(f, 8));
    const int right = static_cast<std::int16_t>(MetaGet16(f, 10)), bottom = static_cast<std::int16_t>(MetaGet16(f, 12));
    // Logical units per inch. A 0 is replaced by 96, which also protects the division below.
    const int inch = MetaGet16(f, 14) ? MetaGet16(f, 14) : 96;
    // Scales the box to 96 dots per inch: 2880 units at 1440 per inch are 192 pixels. The division
    // truncates, so a box narrower than one pixel becomes 0 and is refused by the next test.
    const std::int64_t w = (std::int64_t(right) - left) * 96 / inch, h = (std::int64_t(bottom) - top) * 96 / inch;
    if (right <= left || bottom <= top || w <= 0 || h <= 0) Invalid("its bounding box is empty or inverted");
    if (w > kMaxPictureSide || h > kMaxPictureSide) Invalid("its bounding box is too large");
    const int W = static_cast<int>(w), H = static_cast<int>(h);

    TEmfBuilder b;
    // Writes a record made only of 32-bit words. The list is 64-bit so that signed coordinates and
    // unsigned colours can be mixed without narrowing; the cast keeps the bit pattern, so -1
    // becomes 0xFFFFFFFF.
    auto rec = [&](std::uint32_t type, std::initializer_list<std::int64_t> words) {
        size_t at = b.Begin(type);
        for (std::int64_t x : words) b.U32(static_cast<std::uint32_t>(x));
        b.End(at);
    };
    WmfMapping m;
    // Starts the picture with its bounding box mapped onto W by H pixels, so a WMF that sets no
    // mapping of its own still fills the frame. These values in m must equal the five records
    // written below.
    m.winOrg = POINT{left, top};
    m.winExt = SIZE{right - left, bottom - top};
    m.vpExt = SIZE{W, H};
    std::vector<WmfMapping> saved;
    // The map mode goes first, because GDI ignores window and viewport extents in modes that are
    // neither isotropic nor anisotropic.
    rec(EMR_SETMAPMODE, {MM_ANISOTROPIC});
    rec(EMR_SETWINDOWORGEX, {left, top});
    rec(EMR_SETWINDOWEXTEX, {m.winExt.cx, m.winExt.cy});
    rec(EMR_SETVIEWPORTORGEX, {0, 0});
    rec(EMR_SETVIEWPORTEXTEX, {W, H});

    // The object table: WMF puts each new object in the lowest free slot; the
    // enhanced index is the slot + 1. Regions stay here as rectangles.
    enum Kind { Free, Object, Region };
    // The rectangles are used by regions only and stay in the WMF's logical units. They are
    // converted when the region is used, under the mapping in force then, not the one at its
    // creation.
    struct Slot { Kind kind = Free; std::vector<RECT> rects; };
    std::vector<Slot> slots;
    auto newSlot = [&](Kind kind) -> size_t {
        // Each creation record must take a slot, even for an object that cannot be translated;
        // otherwise later records would name the wrong object. An index is returned, not a
        // reference, since push_back may move the slots.
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].kind == Free) { slots[i].kind = kind; return i; }
        if (slots.size() >= 65535) Invalid("it creates too many objects");
        slots.push_back(Slot{kind, {}});
        return slots.size() - 1;
    };
    // A region in logical units as device pixels of the picture.
    auto toDevice = [&](const RECT& r) {
        // Window to viewport: with window origin 100 and extent 1000, viewport origin 0 and extent
        // 500, x = 300 becomes 200 * 500 / 1000 = 100. A zero window extent collapses to the
        // viewport origin instead of dividing by zero.
        auto dx = [&](std::int64_t x) {
            if (m.winExt.cx == 0) return std::int64_t(m.vpOrg.x);
            return (x - m.winOrg.x) * m.vpExt.cx / m.winExt.cx + m.vpOrg.x;
        };
        auto dy = [&](std::int64_t y) {
            if (m.winExt.cy == 0) return std::int64_t(m.vpOrg.y);
            return (y - m.winOrg.y) * m.vpExt.cy / m.winExt.cy + m.vpOrg.y;
        };
        // Limiting both corners to 2 to the power of 28 either way means the width between them
        // still fits in an int.
        auto c = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -(1 << 28), 1 << 28)); };
        std::int64_t l = dx(r.left), rr = dx(r.right), t = dy(r.top), bb = dy(r.bottom);
        // An extent of opposite sign, as in a y axis that points up, swaps the edges, so they are
        // put back in order here.
        return RECT{c(std::min(l, rr)), c(std::min(t, bb)), c(std::max(l, rr)), c(std::max(t, bb))};
    };
    // Common body of the fill, frame, paint and invert region records, which differ only in
    // optional fields. A brush of -1 means that the record has no brush field, and only the frame
    // record has a stroke size. The order of the writes is the order of the fields.
    auto regionRecord = [&](std::uint32_t type, const std::vector<RECT>& rects, int brush, SIZE stroke, bool hasStroke) {
        std::vector<RECT> dev;
        dev.reserve(rects.size());
        for (const RECT& r : rects) dev.push_back(toDevice(r));
        size_t at = b.Begin(type);
        b.Rect(RECT{0, 0, W - 1, H - 1});
        b.U32(std::uint32_t(32 + dev.size() * 16));
        if (brush >= 0) b.U32(std::uint32_t(brush));
        if (hasStroke) { b.I32(stroke.cx); b.I32(stroke.cy); }
        RegionData(b, dev);
        b.End(at);
    };
    // A null pointer and an empty list differ. Null writes a region size of 0 with RGN_COPY, which
    // removes the clip; an empty list writes a region without rectangles, which clips away the
    // whole drawing.
    auto selectClip = [&](const std::vector<RECT>* rects) {
        std::vector<RECT> dev;
        if (rects)
            for (const RECT& r : *rects) dev.push_back(toDevice(r));
        size_t at = b.Begin(EMR_EXTSELECTCLIPRGN);
        b.U32(rects ? std::uint32_t(32 + dev.size() * 16) : 0);
        b.U32(RGN_COPY);
        if (rects) RegionData(b, dev);
        b.End(at);
    };
    // A packed DIB at parameter i as the info and bits of a blit record whose
    // fixed part is Fixed bytes long; false when it is not a DIB we read.
    auto dibRecord = [&](const WmfReader& r, size_t i, std::uint32_t usage, size_t& infoSize, size_t& bitsSize) {
        // The bits are taken to run from the end of the info to the end of the record, so a
        // padding byte there counts as bits. On failure infoSize is 0 and bitsSize is left alone,
        // which is why callers start both at 0.
        const size_t n = r.BytesFrom(i);
        infoSize = n ? PackedDibInfoSize(r.Bytes(i), n, usage) : 0;
        if (!infoSize) return false;
        bitsSize = n - infoSize;
        return true;
    };

    // The metafile header's size (in 16-bit words) and the end record must both
    // be there: a file cut short is refused, never taken for the whole picture.
    if (f.size() < 22 + 18) Invalid("it is cut short in its header");
    // The size field counts 16-bit words from the standard header on, without the 22 placeable
    // bytes. A value of 500 means 1000 bytes, so the file needs at least 1022.
    const std::uint64_t declared = std::uint64_t(MetaGet32(f, 22 + 6)) * 2;
    if (declared > f.size() - 22)
        Invalid("it is cut short (" + IntToStr(static_cast<int>(f.size())) + " of " +
                IntToStr(static_cast<int>(std::min<std::uint64_t>(declared + 22, 0x7FFFFFFF))) + " bytes)");
    size_t at = 22 + 18;
    int index = 0;
    bool ended = false;
    while (at + 6 <= f.size()) {
        // The size field counts words, so it is doubled. It can hold anything at this point; the
        // two tests below must run before a parameter is read.
        WmfReader r{f, at, size_t(MetaGet32(f, at)) * 2, ++index};
        // Rejects records without room for size and function. A size of 0 would also keep the loop
        // at the same offset for ever.
        if (r.size < 6) Invalid("record " + IntToStr(index) + " has a bad size");
        if (r.size > f.size() - at) Invalid("it is cut short in record " + IntToStr(index));
        const std::uint16_t fn = MetaGet16(f, at + 4);
        if (fn == META_EOF) {
            ended = true;
            break;
        }
        // WMF stores the arguments of a call in reverse, so for a point W(0) is y and W(1) is x,
        // and a rectangle reads bottom, right, top, left. The cases below turn that round. A break
        // in a case leaves only the switch, and the loop still steps on to the next record.
        switch (fn) {
        case META_SETBKCOLOR: rec(EMR_SETBKCOLOR, {r.L(0)}); break;
        case META_SETTEXTCOLOR: rec(EMR_SETTEXTCOLOR, {r.L(0)}); break;
        case META_SETBKMODE: rec(EMR_SETBKMODE, {r.U(0)}); break;
        case META_SETMAPMODE: m.mapMode = r.U(0); rec(EMR_SETMAPMODE, {r.U(0)}); break;
        case META_SETROP2: rec(EMR_SETROP2, {r.U(0)}); break;
        case META_SETPOLYFILLMODE: rec(EMR_SETPOLYFILLMODE, {r.U(0)}); break;
        case META_SETSTRETCHBLTMODE: rec(EMR_SETSTRETCHBLTMODE, {r.U(0)}); break;
        case META_SETTEXTALIGN: rec(EMR_SETTEXTALIGN, {r.U(0)}); break;
        // The four origin and extent cases update m together with the record they write. If one of
        // them did only half, later regions would land in the wrong place while lines stayed
        // correct.
        case META_SETWINDOWORG: m.winOrg = POINT{r.W(1), r.W(0)}; rec(EMR_SETWINDOWORGEX, {r.W(1), r.W(0)}); break;
        case META_SETWINDOWEXT: m.winExt = SIZE{r.W(1), r.W(0)}; rec(EMR_SETWINDOWEXTEX, {r.W(1), r.W(0)}); break;
        case META_SETVIEWPORTORG: m.vpOrg = POINT{r.W(1), r.W(0)}; rec(EMR_SETVIEWPORTORGEX, {r.W(1), r.W(0)}); break;
        case META_SETVIEWPORTEXT: m.vpExt = SIZE{r.W(1), r.W(0)}; rec(EMR_SETVIEWPORTEXTEX, {r.W(1), r.W(0)}); break;
        case META_OFFSETWINDOWORG:
            // Enhanced metafiles have no record for moving an origin by an offset, so the running
            // sum in m is written as an absolute origin.
            m.winOrg.x += r.W(1); m.winOrg.y += r.W(0);
            rec(EMR_SETWINDOWORGEX, {m.winOrg.x, m.winOrg.y});
            break;
        case META_OFFSETVIEWPORTORG:
            m.vpOrg.x += r.W(1); m.vpOrg.y += r.W(0);
            rec(EMR_SETVIEWPORTORGEX, {m.vpOrg.x, m.vpOrg.y});
            break;
        case META_SCALEWINDOWEXT:
        case META_SCALEVIEWPORTEXT: {
            // The words are y denominator, y numerator, x denominator, x numerator, and the
            // enhanced record wants x first with numerators leading. An extent of 1000 scaled by 1
            // / 2 becomes 500. With a zero denominator the tracked extent stays as it was.
            const int yd = r.W(0), yn = r.W(1), xd = r.W(2), xn = r.W(3);
            SIZE& e = fn == META_SCALEWINDOWEXT ? m.winExt : m.vpExt;
            if (xd && yd) e = SIZE{static_cast<int>(std::int64_t(e.cx) * xn / xd), static_cast<int>(std::int64_t(e.cy) * yn / yd)};
            rec(fn == META_SCALEWINDOWEXT ? EMR_SCALEWINDOWEXTEX : EMR_SCALEVIEWPORTEXTEX, {xn, xd, yn, yd});
            break;
        }
        case META_SAVEDC:
            if (saved.size() < 4096) saved.push_back(m);
            rec(EMR_SAVEDC, {});
            break;
        case META_RESTOREDC: {
            int n = r.W(0);
            // Negative levels count back from the newest save, and the levels above the restored
            // one are dropped too. With three saved mappings, -2 restores the second and leaves
            // one on the stack.
            if (n < 0 && size_t(-n) <= saved.size()) {
                m = saved[saved.size() - size_t(-n)];
                saved.resize(saved.size() - size_t(-n));
            }
            rec(EMR_RESTOREDC, {n});
            break;
        }
        case META_LINETO: rec(EMR_LINETO, {r.W(1), r.W(0)}); break;
        case META_MOVETO: rec(EMR_MOVETOEX, {r.W(1), r.W(0)}); break;
        case META_EXCLUDECLIPRECT: rec(EMR_EXCLUDECLIPRECT, {r.W(3), r.W(2), r.W(1), r.W(0)}); break;
        case META_INTERSECTCLIPRECT: rec(EMR_INTERSECTCLIPRECT, {r.W(3), r.W(2), r.W(1), r.W(0)}); break;
        case META_OFFSETCLIPRGN: rec(EMR_OFFSETCLIPRGN, {r.W(1), r.W(0)}); break;
        case META_ARC:
        case META_PIE:
        case META_CHORD:
            // In reverse order the words are end point, start point, then the box. The enhanced
            // record takes box, start, end, each as x then y, which is the word order read
            // backwards.
            rec(fn == META_ARC ? EMR_ARC : fn == META_PIE ? EMR_PIE : EMR_CHORD,
                {r.W(7), r.W(6), r.W(5), r.W(4), r.W(3), r.W(2), r.W(1), r.W(0)});
            break;
        case META_ELLIPSE: rec(EMR_ELLIPSE, {r.W(3), r.W(2), r.W(1), r.W(0)}); break;
        case META_RECTANGLE: rec(EMR_RECTANGLE, {r.W(3), r.W(2), r.W(1), r.W(0)}); break;
        case META_ROUNDRECT: rec(EMR_ROUNDRECT, {r.W(5), r.W(4), r.W(3), r.W(2), r.W(1), r.W(0)}); break;
        // The colour fills the first two words, so y and x follow at 2 and 3.
        case META_SETPIXEL: rec(EMR_SETPIXELV, {r.W(3), r.W(2), r.L(0)}); break;
        case META_POLYGON:
        case META_POLYLINE: {
            const int n = r.W(0);
            // The count word and two words per point must fit: 5 points need 11 words. Checking
            // before Begin means that no half-written record is started.
            if (n < 0 || size_t(n) * 2 + 1 > r.params()) Invalid("record " + IntToStr(index) + " is shorter than its points");
            size_t a = b.Begin(fn == META_POLYGON ? EMR_POLYGON : EMR_POLYLINE);
            // No tight bounds are worked out. This record and the other drawing records below give
            // the whole picture as their bounds.
            b.Rect(RECT{0, 0, W - 1, H - 1});
            b.U32(std::uint32_t(n));
            for (int i = 0; i < n; ++i) { b.I32(r.W(1 + 2 * size_t(i))); b.I32(r.W(2 + 2 * size_t(i))); }
            b.End(a);
            break;
        }
        case META_POLYPOLYGON: {
            const int polys = r.W(0);
            if (polys < 0 || size_t(polys) + 1 > r.params()) Invalid("record " + IntToStr(index) + " is shorter than its polygons");
            size_t total = 0;
            // The enhanced record puts the total in front of the counts, so they are added up
            // first. Polygons of 3 and 4 points need 1 + 2 + 14 = 17 words.
            for (int i = 0; i < polys; ++i) total += r.U(1 + size_t(i));
            if (total * 2 + size_t(polys) + 1 > r.params()) Invalid("record " + IntToStr(index) + " is shorter than its points");
            size_t a = b.Begin(EMR_POLYPOLYGON);
            b.Rect(RECT{0, 0, W - 1, H - 1});
            b.U32(std::uint32_t(polys));
            b.U32(std::uint32_t(total));
            for (int i = 0; i < polys; ++i) b.U32(r.U(1 + size_t(i)));
            const size_t p0 = 1 + size_t(polys);
            for (size_t i = 0; i < total; ++i) { b.I32(r.W(p0 + 2 * i)); b.I32(r.W(p0 + 2 * i + 1)); }
            b.End(a);
            break;
        }
        case META_TEXTOUT:
        case META_EXTTEXTOUT: {
            int x, y, n;
            UINT options = 0;
            RECT rc{};
            size_t str;
            if (fn == META_TEXTOUT) {
                n = r.W(0);
                if (n < 0) Invalid("record " + IntToStr(index) + " has a negative length");
                // In this older form the string follows the count at once and the position comes
                // after it, rounded up to whole words. With 5 characters the string takes 3 words,
                // so y is word 4 and x is word 5.
                const size_t words = (size_t(n) + 1) / 2;
                y = r.W(1 + words);
                x = r.W(2 + words);
                str = 1;
            } else {
                y = r.W(0); x = r.W(1); n = r.W(2); options = r.U(3);
                if (n < 0) Invalid("record " + IntToStr(index) + " has a negative length");
                str = 4;
                // The rectangle is present only when one of these two flags is set. It moves the
                // string from word 4 to word 8, so these flags decide how the rest of the record
                // is read.
                if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
                    rc = RECT{r.W(4), r.W(5), r.W(6), r.W(7)};
                    str = 8;
                }
            }
            if (r.BytesFrom(str) < size_t(n)) Invalid("record " + IntToStr(index) + " is shorter than its text");
            const std::uint8_t* s = r.Bytes(str);
            // Advances start on the word after the string: 5 characters from word 4 occupy 3
            // words, so they start at 7. They are optional, and a record that ends too early for a
            // full set is taken to have none.
            const size_t dxAt = str + (size_t(n) + 1) / 2;
            const bool hasDx = fn == META_EXTTEXTOUT && n > 0 && r.BytesFrom(dxAt) >= size_t(n) * 2;
            size_t a = b.Begin(EMR_EXTTEXTOUTA);
            b.Rect(RECT{0, 0, W - 1, H - 1});
            b.U32(1);                         // graphics mode: compatible
            b.U32(0); b.U32(0);               // scales
            b.I32(x); b.I32(y);
            b.U32(std::uint32_t(n));
            // The fixed part is 76 bytes: 8 of head, 16 of bounds, 12 of mode and scales, 40
            // describing the text. The string is padded to four, so for 5 characters the advances
            // start at 76 + 8 = 84. This must agree with the Pad4 after the string.
            const std::uint32_t offString = 76, offDx = hasDx ? std::uint32_t(76 + ((n + 3) / 4) * 4) : 0;
            b.U32(offString);
            b.U32(options & (ETO_OPAQUE | ETO_CLIPPED));
            b.Rect(rc);
            b.U32(offDx);
            // The bytes are copied without conversion, which is why the record is the single-byte
            // text form and not the UTF-16 one.
            b.Bytes(s, size_t(n));
            b.Pad4();
            if (hasDx)
                for (int i = 0; i < n; ++i) b.I32(r.W(dxAt + size_t(i)));
            b.End(a);
            break;
        }
        case META_CREATEPENINDIRECT: {
            // The enhanced index is the slot plus one because index 0 belongs to the metafile
            // itself. The other creation cases use the same rule, and so do select and delete.
            const size_t slot = newSlot(Object);
            rec(EMR_CREATEPEN, {std::int64_t(slot + 1), r.U(0), r.W(1), r.W(2), r.L(3)});
            break;
        }
        case META_CREATEBRUSHINDIRECT: {
            const size_t slot = newSlot(Object);
            rec(EMR_CREATEBRUSHINDIRECT, {std::int64_t(slot + 1), r.U(0), r.L(1), r.U(3)});
            break;
        }
        case META_CREATEFONTINDIRECT: {
            const size_t slot = newSlot(Object);
            size_t a = b.Begin(EMR_EXTCREATEFONTINDIRECTW);
            b.U32(std::uint32_t(slot + 1));
            // The five sizes are widened from 16 to 32 bits and must be present. The eight
            // attribute bytes after them may be cut off, in which case the missing ones are
            // written as 0.
            for (size_t i = 0; i < 5; ++i) b.I32(r.W(i));
            const size_t have = r.BytesFrom(5);
            for (size_t i = 0; i < 8; ++i) b.U8(i < have ? r.Bytes(5)[i] : 0);
            // The face, as UTF-16 code units of its code page 1251 bytes.
            const std::uint8_t* face = have > 8 ? r.Bytes(5) + 8 : nullptr;
            // The face name follows the eight attribute bytes and ends at its NUL, at LF_FACESIZE,
            // or at the end of the record, whichever comes first. A record without one gives an
            // empty name.
            const size_t faceLen = have > 8 ? std::min<size_t>(have - 8, LF_FACESIZE) : 0;
            std::string name;
            for (size_t i = 0; i < faceLen && face[i]; ++i) name += static_cast<char>(face[i]);
            std::vector<std::uint16_t> wide = Cp1251ToUtf16(name);
            // The field has a fixed width of LF_FACESIZE units. The last one is always 0, so a
            // name that fills the field still ends.
            for (size_t i = 0; i < LF_FACESIZE; ++i) b.U16(i < wide.size() && i < LF_FACESIZE - 1 ? wide[i] : 0);
            b.End(a);
            break;
        }
        case META_DIBCREATEPATTERNBRUSH: {
            const size_t slot = newSlot(Object);
            const unsigned style = r.U(0), usage = r.U(1);
            size_t info = 0, bits = 0;
            // The DIB starts after the style and usage words. The slot has been taken already, so
            // both branches have to create an object under the same index.
            if (style == BS_DIBPATTERN && dibRecord(r, 2, usage, info, bits)) {
                size_t a = b.Begin(EMR_CREATEDIBPATTERNBRUSHPT);
                b.U32(std::uint32_t(slot + 1));
                b.U32(usage);
                b.U32(32); b.U32(std::uint32_t(info));
                // 32 bytes come before the info, whose length is rounded up to four to find the
                // bits. A two-colour DIB has 48 bytes of info, so its bits start at 80.
                b.U32(std::uint32_t(32 + ((info + 3) / 4) * 4)); b.U32(std::uint32_t(bits));
                b.Bytes(r.Bytes(2), info);
                b.Pad4();
                b.Bytes(r.Bytes(2) + info, bits);
                b.End(a);
            } else {
                // A pattern this layer cannot read keeps its slot as a grey brush.
                rec(EMR_CREATEBRUSHINDIRECT, {std::int64_t(slot + 1), BS_SOLID, 0x808080, 0});
            }
            break;
        }
        case META_CREATEPATTERNBRUSH: {
            const size_t slot = newSlot(Object);
            rec(EMR_CREATEBRUSHINDIRECT, {std::int64_t(slot + 1), BS_SOLID, 0x808080, 0});
            break;
        }
        case META_CREATEPALETTE: {
            const size_t slot = newSlot(Object);
            const unsigned n = r.U(1);
            // Version and count take two words, and each entry takes two more: 16 colours need 34
            // words. This covers the unchecked Bytes call below.
            if (size_t(n) * 2 + 2 > r.params()) Invalid("record " + IntToStr(index) + " is shorter than its palette");
            size_t a = b.Begin(EMR_CREATEPALETTE);
            b.U32(std::uint32_t(slot + 1));
            b.U16(0x300);
            b.U16(n);
            b.Bytes(r.Bytes(2), size_t(n) * 4);
            b.End(a);
            break;
        }
        case META_CREATEREGION: {
            const size_t slot = newSlot(Region);
            // nextInChain, type, count (2), size, scans, max scan, bounds (4), then the scans.
            const int scans = r.W(5);
            size_t p = 11;
            std::vector<RECT>& rects = slots[slot].rects;
            for (int s = 0; s < scans; ++s) {
                const unsigned count = r.U(p);
                const int t = r.W(p + 1), bo = r.W(p + 2);
                // x values come in pairs, so an odd count is damage. The comparison is >= because
                // the closing copy of the count must be inside the record as well.
                if (count % 2 || p + 3 + count >= r.params()) Invalid("record " + IntToStr(index) + " has a bad region scan");
                for (unsigned k = 0; k < count; k += 2) rects.push_back(RECT{r.W(p + 3 + k), t, r.W(p + 4 + k), bo});
                p += 4 + count;
            }
            // A region without scans is taken as its bounding box, unless that is empty. The word
            // count is tested first because W throws on a short record.
            if (scans == 0 && r.params() >= 11) {
                const RECT box{r.W(7), r.W(8), r.W(9), r.W(10)};
                if (box.right > box.left && box.bottom > box.top) rects.push_back(box);
            }
            break;
        }
        case META_SELECTOBJECT: {
            const unsigned slot = r.U(0);
            // Selecting a region into a DC sets its clip, so it becomes a clip record here. A free
            // or unknown slot is ignored.
            if (slot < slots.size() && slots[slot].kind == Region) selectClip(&slots[slot].rects);
            else if (slot < slots.size() && slots[slot].kind == Object) rec(EMR_SELECTOBJECT, {std::int64_t(slot) + 1});
            break;
        }
        case META_SELECTCLIPREGION: {
            const unsigned slot = r.U(0);
            // A slot that holds no region removes the clip instead of being ignored.
            selectClip(slot < slots.size() && slots[slot].kind == Region ? &slots[slot].rects : nullptr);
            break;
        }
        case META_SELECTPALETTE: {
            const unsigned slot = r.U(0);
            if (slot < slots.size() && slots[slot].kind == Object) rec(EMR_SELECTPALETTE, {std::int64_t(slot) + 1});
            break;
        }
        case META_DELETEOBJECT: {
            const unsigned slot = r.U(0);
            if (slot < slots.size() && slots[slot].kind != Free) {
                // Regions were never given an enhanced object, so only real objects need a delete
                // record. Resetting the slot releases its rectangles and marks it free for
                // newSlot, which keeps the numbering in step with a WMF player.
                if (slots[slot].kind == Object) rec(EMR_DELETEOBJECT, {std::int64_t(slot) + 1});
                slots[slot] = Slot{};
            }
            break;
        }
        case META_FILLREGION:
        case META_FRAMEREGION:
        case META_PAINTREGION:
        case META_INVERTREGION: {
            const unsigned slot = r.U(0);
            if (slot >= slots.size() || slots[slot].kind != Region) break;
            if (fn == META_FILLREGION || fn == META_FRAMEREGION) {
                const unsigned brush = r.U(1);
                // Enhanced region records refer to the brush by index, so the slot must hold a
                // real object. The record is dropped otherwise.
                if (brush >= slots.size() || slots[brush].kind != Object) break;
                if (fn == META_FILLREGION) regionRecord(EMR_FILLRGN, slots[slot].rects, int(brush + 1), SIZE{}, false);
                else regionRecord(EMR_FRAMERGN, slots[slot].rects, int(brush + 1), SIZE{r.W(3), r.W(2)}, true);
            } else {
                regionRecord(fn == META_PAINTREGION ? EMR_PAINTRGN : EMR_INVERTRGN, slots[slot].rects, -1, SIZE{}, false);
            }
            break;
        }
        case META_PATBLT: {
            // A pattern blit is a bit blit without a source: the bitmap offsets and sizes stay 0.
            // EnhancedToPlaceable uses that zero info size to turn it back into META_PATBLT.
            size_t a = b.Begin(EMR_BITBLT);
            b.Rect(RECT{0, 0, W - 1, H - 1});
            b.I32(r.W(5)); b.I32(r.W(4)); b.I32(r.W(3)); b.I32(r.W(2));
            b.U32(r.L(0));
            // Fourteen words fill the record up to 100 bytes: two for the source position, six for
            // the transform, two for colour and usage, four for the bitmap. Positions 2 and 5 are
            // the diagonal of the transform, and 0x3F800000 is 1.0 as a float.
            for (int i = 0; i < 2 + 6 + 2 + 4; ++i) b.U32(i == 2 || i == 5 ? 0x3F800000u : 0);   // source, identity transform, colours, no bitmap
            b.End(a);
            break;
        }
        case META_DIBBITBLT:
        case META_DIBSTRETCHBLT:
        case META_BITBLT:
        case META_STRETCHBLT: {
            const bool stretch = fn == META_DIBSTRETCHBLT || fn == META_STRETCHBLT;
            const bool dib = fn == META_DIBBITBLT || fn == META_DIBSTRETCHBLT;
            // The high byte of the function gives the number of parameter words in the form
            // without a bitmap, and the record head adds 3. For META_DIBBITBLT that byte is 9, so
            // a record of exactly 12 words has no bitmap.
            const bool noBitmap = r.size / 2 == size_t((fn >> 8) + 3);
            const std::uint32_t rop = r.L(0);
            int xs, ys, ws = 0, hs = 0, xd, yd, wd, hd;
            size_t dibAt;
            if (stretch) {
                hs = r.W(2); ws = r.W(3); ys = r.W(4); xs = r.W(5);
                // The form without a bitmap has one unused word between source and destination, so
                // the destination starts one word later. The same holds for the plain blit below.
                const size_t k = noBitmap ? 7 : 6;
                hd = r.W(k); wd = r.W(k + 1); yd = r.W(k + 2); xd = r.W(k + 3);
                dibAt = k + 4;
            } else {
                ys = r.W(2); xs = r.W(3);
                const size_t k = noBitmap ? 5 : 4;
                hd = r.W(k); wd = r.W(k + 1); yd = r.W(k + 2); xd = r.W(k + 3);
                dibAt = k + 4;
            }
            size_t info = 0, bits = 0;
            const bool withDib = !noBitmap && dib && dibRecord(r, dibAt, DIB_RGB_COLORS, info, bits);
            if (!noBitmap && !withDib) break;   // an old device-dependent bitmap: not drawn
            size_t a = b.Begin(stretch ? EMR_STRETCHBLT : EMR_BITBLT);
            b.Rect(RECT{0, 0, W - 1, H - 1});
            b.I32(xd); b.I32(yd); b.I32(wd); b.I32(hd);
            b.U32(rop);
            b.I32(xs); b.I32(ys);
            b.U32(0x3F800000u); b.U32(0); b.U32(0); b.U32(0x3F800000u); b.U32(0); b.U32(0);   // identity transform
            b.U32(0);                    // background colour
            b.U32(DIB_RGB_COLORS);
            // The stretching record has two more words, the source size, ahead of the bitmap,
            // which makes 108 bytes instead of 100. The offsets below depend on it, and the source
            // size is written after them to match the layout.
            const std::uint32_t fixed = stretch ? 108 : 100;
            b.U32(withDib ? fixed : 0); b.U32(std::uint32_t(info));
            b.U32(withDib ? std::uint32_t(fixed + ((info + 3) / 4) * 4) : 0); b.U32(std::uint32_t(bits));
            if (stretch) { b.I32(ws); b.I32(hs); }
            if (withDib) {
                b.Bytes(r.Bytes(dibAt), info);
                b.Pad4();
                b.Bytes(r.Bytes(dibAt) + info, bits);
            }
            b.End(a);
            break;
        }
        case META_STRETCHDIB:
        case META_SETDIBTODEV: {
            const bool stretch = fn == META_STRETCHDIB;
            size_t info = 0, bits = 0;
            // The packed DIB follows the fixed words: eleven with raster operation and two full
            // rectangles, nine for the form without scaling.
            const size_t dibAt = stretch ? 11 : 9;
            const std::uint32_t usage = stretch ? r.U(2) : r.U(0);
            if (!dibRecord(r, dibAt, usage, info, bits)) break;
            size_t a = b.Begin(stretch ? EMR_STRETCHDIBITS : EMR_SETDIBITSTODEVICE);
            b.Rect(RECT{0, 0, W - 1, H - 1});
            // Bytes in front of the info in the enhanced record. The stretching form is one word
            // longer because it ends with a destination size, where the other has start scan and
            // scan count.
            const std::uint32_t fixed = stretch ? 80 : 76;
            if (stretch) {
                // rop, usage, source h, w, y, x, destination h, w, y, x
                b.I32(r.W(10)); b.I32(r.W(9));          // destination x, y
                b.I32(r.W(6)); b.I32(r.W(5));           // source x, y
                b.I32(r.W(4)); b.I32(r.W(3));           // source w, h
                b.U32(fixed); b.U32(std::uint32_t(info));
                b.U32(std::uint32_t(fixed + ((info + 3) / 4) * 4)); b.U32(std::uint32_t(bits));
                b.U32(usage);
                b.U32(r.L(0));
                b.I32(r.W(8)); b.I32(r.W(7));           // destination w, h
            } else {
                // usage, scans, start scan, source y, x, height, width, destination y, x
                b.I32(r.W(8)); b.I32(r.W(7));
                b.I32(r.W(4)); b.I32(r.W(3));
                b.I32(r.W(6)); b.I32(r.W(5));
                b.U32(fixed); b.U32(std::uint32_t(info));
                b.U32(std::uint32_t(fixed + ((info + 3) / 4) * 4)); b.U32(std::uint32_t(bits));
                b.U32(usage);
                // WMF stores the number of scans before the start scan, while the enhanced record
                // wants the start scan first.
                b.U32(r.U(2)); b.U32(r.U(1));
            }
            b.Bytes(r.Bytes(dibAt), info);
            b.Pad4();
            b.Bytes(r.Bytes(dibAt) + info, bits);
            b.End(a);
            break;
        }
        default: break;   // escapes and records without a drawing here
        }
        // Reached from each case, so a record that was skipped or not understood costs only its
        // own drawing.
        at += r.size;
    }
    if (!ended) Invalid("it is cut short: its end record is missing");
    // The slot table never shrinks, so its size is the largest number of objects alive at once,
    // and one is added for reserved index 0. The bounds are inclusive pixels, hence W - 1, while
    // the frame is the full size in hundredths of a millimetre.
    return b.Finish(RECT{0, 0, W - 1, H - 1}, RECT{0, 0, PixelsToHiMetric(W), PixelsToHiMetric(H)},
                    static_cast<int>(slots.size()) + 1);
}

// ---- Text ------------------------------------------------------------------------------

std::vector<std::uint16_t> Cp1251ToUtf16(const std::string& text) {
    // Goes through UTF-8 because that is the conversion AnsiString offers. The C string ends at
    // the first NUL, so characters after an embedded one are lost.
    const std::string u8 = AnsiString(text.c_str()).ToUtf8();
    std::vector<std::uint16_t> out;
    for (size_t i = 0; i < u8.size();) {
        const unsigned char c = static_cast<unsigned char>(u8[i]);
        std::uint32_t cp = c;
        size_t n = 1;
        // Sequences of up to three bytes are enough, since the characters of code page 1251 lie
        // below 0x10000. E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC, the euro sign, and D0 90
        // gives 0x410.
        if (c >= 0xE0 && i + 2 < u8.size()) { cp = (c & 0x0Fu) << 12 | (u8[i + 1] & 0x3Fu) << 6 | (u8[i + 2] & 0x3Fu); n = 3; }
        else if (c >= 0xC0 && i + 1 < u8.size()) { cp = (c & 0x1Fu) << 6 | (u8[i + 1] & 0x3Fu); n = 2; }
        out.push_back(static_cast<std::uint16_t>(cp));
        i += n;
    }
    return out;
}

std::string Utf16ToCp1251(const std::uint16_t* text, size_t count) {
    std::string u8;
    for (size_t i = 0; i < count; ++i) {
        std::uint32_t cp = text[i];
        // Surrogates have no character in the code page, and each half is replaced on its own, so
        // a pair becomes two question marks.
        if (cp >= 0xD800 && cp < 0xE000) cp = '?';
        if (cp < 0x80) u8 += static_cast<char>(cp);
        else if (cp < 0x800) { u8 += static_cast<char>(0xC0 | (cp >> 6)); u8 += static_cast<char>(0x80 | (cp & 0x3F)); }
        else {
            u8 += static_cast<char>(0xE0 | (cp >> 12));
            u8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            u8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // The encoded text is converted in one go at the end. Callers should take the length from the
    // result and not from count.
    return AnsiString::FromUtf8(u8).str();
}

// ---- Enhanced metafile to Windows metafile -----------------------------------------

namespace {

// Writes WMF data: sizes in 16-bit words, fields two bytes wide. The member largest feeds the
// header and starts at 3 words, the size of a record without parameters.
struct WmfBuilder {
    std::vector<std::uint8_t> v;
    std::uint32_t largest = 3;
    // Limits to the signed 16-bit range instead of wrapping, so a point far outside the picture
    // stays on its own side: 40000 becomes 32767, where plain truncation would give a negative
    // number.
    static int C(std::int64_t x) { return static_cast<int>(std::clamp<std::int64_t>(x, -32768, 32767)); }
    size_t Begin(std::uint16_t fn) {
        const size_t at = v.size();
        U32(0);
        U16(fn);
        return at;
    }
    void End(size_t at) {
        // Pads to a whole word, counted from the record's start. The size then covers the three
        // words of size and function as well, so a line with two coordinates is 5 words.
        if ((v.size() - at) % 2) U8(0);
        const std::uint32_t words = std::uint32_t((v.size() - at) / 2);
        for (int i = 0; i < 4; ++i) v[at + size_t(i)] = static_cast<std::uint8_t>(words >> (8 * i));
        largest = std::max(largest, words);
    }
    void U8(std::uint32_t x) { v.push_back(static_cast<std::uint8_t>(x)); }
    void U16(std::uint32_t x) { U8(x); U8(x >> 8); }
    void U32(std::uint32_t x) { U16(x & 0xFFFF); U16(x >> 16); }
    // For coordinates. Colours, flags and counts must go through U16, which keeps the low 16 bits:
    // 0xFFFF stays 0xFFFF there but would be limited to 32767 here.
    void W(std::int64_t x) { U16(static_cast<std::uint32_t>(C(x)) & 0xFFFF); }
    // Coordinates are clamped to 16 bits; colours and codes (Raw) are written as they are.
    void Rec(std::uint16_t fn, std::initializer_list<std::int64_t> words, size_t raw = 0) {
        size_t at = Begin(fn);
        size_t i = 0;
        for (std::int64_t x : words) {
            // The raw words are counted from the front of the list. A pixel record passes 2, so
            // its two colour words are copied whole and the y and x behind them are limited.
            if (i++ < raw) U16(static_cast<std::uint32_t>(x) & 0xFFFF);
            else W(x);
        }
        End(at);
    }
    void Bytes(const std::uint8_t* p, size_t n) { if (n) v.insert(v.end(), p, p + n); }
};

}  // namespace

// Validates the file, writes both WMF headers with some fields left at 0, translates record by
// record, then fills those fields in. The central task is numbering: enhanced records choose their
// own object index, while a WMF player gives out the lowest free slot, so alloc and release
// imitate the player.
std::vector<std::uint8_t> EnhancedToPlaceable(const std::vector<std::uint8_t>& f) {
    const TEnhMetaHeader h = ReadEnhancedHeader(f);
    if (h.Width > 32767 || h.Height > 32767)
        throw EInvalidGraphicOperation("A Windows metafile cannot hold a picture of " + IntToStr(h.Width) + " x " +
                                       IntToStr(h.Height) + " pixels");
    // Logical units of the WMF are the reference device's pixels; the window
    // is the frame in them.
    const double pxX = double(h.DevicePixels.cx) / h.DeviceMillimetres.cx, pxY = double(h.DevicePixels.cy) / h.DeviceMillimetres.cy;
    int fl = static_cast<int>(std::lround(h.Frame.left * pxX / 100)), ft = static_cast<int>(std::lround(h.Frame.top * pxY / 100));
    int fw = static_cast<int>(std::lround((double(h.Frame.right) - h.Frame.left) * pxX / 100));
    int fh = static_cast<int>(std::lround((double(h.Frame.bottom) - h.Frame.top) * pxY / 100));
    // Without a usable frame the window comes from the bounds. ReadEnhancedHeader has already
    // refused files where both are empty.
    if (fw <= 0 || fh <= 0) {
        fl = h.Bounds.left; ft = h.Bounds.top;
        fw = h.Width; fh = h.Height;
    }
    const int inch = std::clamp(static_cast<int>(std::lround(pxX * 25.4)), 1, 32767);
    // The origin is limited first, as the room left for the size depends on it. With a left edge
    // of 30000 the width can be at most 2767, so the right edge still fits in 16 bits.
    fl = WmfBuilder::C(fl); ft = WmfBuilder::C(ft);
    fw = std::clamp(fw, 1, 32767 - std::max(0, fl)); fh = std::clamp(fh, 1, 32767 - std::max(0, ft));

    WmfBuilder w;
    w.U32(WMF_PLACEABLE_KEY);
    w.U16(0);
    w.W(fl); w.W(ft); w.W(fl + fw); w.W(ft + fh);
    w.U16(std::uint32_t(inch));
    w.U32(0);
    // The checksum covers the 20 bytes written so far, so it has to be the last header field and
    // no earlier one may change afterwards.
    w.U16(PlaceableChecksum(w.v.data()));
    // Start of the standard header. The size, object count and largest record are filled in at the
    // end at offsets 6, 10 and 12 from here.
    const size_t meta = w.v.size();
    w.U16(1); w.U16(9); w.U16(0x0300);
    w.U32(0);     // size in words (set below)
    w.U16(0);     // objects (set below)
    w.U32(0);     // largest record (set below)
    w.U16(0);
    // The window equals the placeable box, so an enhanced file that sets no mapping, with device
    // pixels as its units, lands in the right place.
    w.Rec(META_SETWINDOWORG, {ft, fl});
    w.Rec(META_SETWINDOWEXT, {fh, fw});

    // Objects: the enhanced index to the WMF slot (lowest free, as WMF players allocate).
    std::vector<bool> used;
    std::map<std::uint32_t, int> slotOf;
    int stockSlot[3] = {-1, -1, -1};   // the objects standing in for selected stock pen, brush, font
    auto alloc = [&]() {
        // Mirrors the player's choice of slot. Each call must be followed by exactly one creation
        // record before the next call, or this table and the player's disagree from then on.
        for (size_t i = 0; i < used.size(); ++i)
            if (!used[i]) { used[i] = true; return int(i); }
        used.push_back(true);
        return int(used.size() - 1);
    };
    auto release = [&](int slot) {
        // Writes the deletion and frees the slot together, so that the player and this table give
        // out the same slot next.
        w.Rec(META_DELETEOBJECT, {slot});
        used[size_t(slot)] = false;
    };
    auto penRecord = [&](UINT style, int width, COLORREF c) {
        // The width is a point in WMF, with its y unused. The mask on the style drops the upper
        // bits, which hold the geometric pen flags of extended pens.
        size_t a = w.Begin(META_CREATEPENINDIRECT);
        w.U16(style & 0xFFFF); w.W(width); w.W(0); w.U32(c & 0xFFFFFF);
        w.End(a);
    };
    auto brushRecord = [&](UINT style, COLORREF c, int hatch) {
        size_t a = w.Begin(META_CREATEBRUSHINDIRECT);
        w.U16(style); w.U32(c & 0xFFFFFF); w.U16(std::uint32_t(hatch));
        w.End(a);
    };
    auto fontRecord = [&](const LOGFONT& lf) {
        size_t at = w.Begin(META_CREATEFONTINDIRECT);
        w.W(lf.lfHeight); w.W(lf.lfWidth); w.W(lf.lfEscapement); w.W(lf.lfOrientation); w.W(lf.lfWeight);
        w.U8(lf.lfItalic); w.U8(lf.lfUnderline); w.U8(lf.lfStrikeOut); w.U8(lf.lfCharSet);
        w.U8(lf.lfOutPrecision); w.U8(lf.lfClipPrecision); w.U8(lf.lfQuality); w.U8(lf.lfPitchAndFamily);
        for (int i = 0; i < LF_FACESIZE; ++i) w.U8(static_cast<std::uint8_t>(lf.lfFaceName[i]));
        w.End(at);
    };
    // The enhanced mapping as it goes, to turn device regions into the WMF's logical units.
    WmfMapping map;
    // An enhanced file starts in MM_TEXT, where device and logical units are the same, until a
    // record changes the mode.
    map.mapMode = MM_TEXT;
    auto toLogical = [&](int& x, int& y) {
        // The inverse of toDevice above: with window origin 100 and extent 1000, viewport extent
        // 500 and origin 0, device x = 100 becomes 100 * 2 + 100 = 300. Modes without free
        // extents, and a zero viewport extent, use a scale of 1.
        double sx = 1, sy = 1;
        if (map.mapMode == MM_ANISOTROPIC || map.mapMode == MM_ISOTROPIC) {
            sx = map.vpExt.cx ? double(map.winExt.cx) / map.vpExt.cx : 1;
            sy = map.vpExt.cy ? double(map.winExt.cy) / map.vpExt.cy : 1;
        }
        x = WmfBuilder::C(std::llround((x - map.vpOrg.x) * sx + map.winOrg.x));
        y = WmfBuilder::C(std::llround((y - map.vpOrg.y) * sy + map.winOrg.y));
    };
    auto regionRecord = [&](const std::uint8_t* data, std::uint32_t cb) -> int {
        // RGNDATA rectangles, banded by equal top and bottom.
        std::vector<RECT> rects;
        // The count is at offset 8 of the region header. Data shorter than that header counts as
        // an empty region, and the loop below also stops at the end of the supplied bytes,
        // whatever the count says.
        const std::uint32_t count = cb >= 32 ? std::uint32_t(data[8] | data[9] << 8 | data[10] << 16 | std::uint32_t(data[11]) << 24) : 0;
        for (std::uint32_t i = 0; i < count && 32 + 16 * size_t(i) + 16 <= cb; ++i) {
            const std::uint8_t* p = data + 32 + 16 * size_t(i);
            auto g = [&](int k) { return static_cast<int>(std::uint32_t(p[4 * k]) | std::uint32_t(p[4 * k + 1]) << 8 | std::uint32_t(p[4 * k + 2]) << 16 | std::uint32_t(p[4 * k + 3]) << 24); };
            int l = g(0), t = g(1), r = g(2), b = g(3);
            // The corner at -32768, -32768 marks the region over the full WMF range built for
            // removing a clip. It is already in WMF units, and converting it would shrink or shift
            // it.
            if (!(l == -32768 && t == -32768)) { toLogical(l, t); toLogical(r, b); }
            rects.push_back(RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)});
        }
        // The region becomes a temporary WMF object. The caller uses the returned slot in one
        // record and then has to release it.
        const int slot = alloc();
        size_t at = w.Begin(META_CREATEREGION);
        RECT box = rects.empty() ? RECT{0, 0, 0, 0} : rects[0];
        for (const RECT& r : rects) {
            box.left = std::min(box.left, r.left); box.top = std::min(box.top, r.top);
            box.right = std::max(box.right, r.right); box.bottom = std::max(box.bottom, r.bottom);
        }
        std::vector<std::vector<RECT>> scans;
        for (const RECT& r : rects) {
            // Only neighbours in the list are joined into a scan. The rectangles (0,0,10,5),
            // (20,0,30,5) and (0,5,30,9) give two scans, with four x values and with two.
            if (scans.empty() || scans.back()[0].top != r.top || scans.back()[0].bottom != r.bottom) scans.push_back({});
            scans.back().push_back(r);
        }
        // 11 words of head, then 4 per scan and 2 per rectangle. The three rectangles above give
        // 11 + 8 + 6 = 25 words, and the size field holds bytes, so 50.
        size_t words = 11;
        size_t maxScan = 0;
        for (auto& s : scans) { words += 4 + 2 * s.size(); maxScan = std::max(maxScan, 2 * s.size()); }
        w.U16(0); w.U16(6); w.U32(0);
        w.U16(std::uint32_t(words * 2)); w.U16(std::uint32_t(scans.size())); w.U16(std::uint32_t(maxScan));
        w.W(box.left); w.W(box.top); w.W(box.right); w.W(box.bottom);
        for (auto& s : scans) {
            w.U16(std::uint32_t(2 * s.size())); w.W(s[0].top); w.W(s[0].bottom);
            for (const RECT& r : s) { w.W(r.left); w.W(r.right); }
            // The count closes the scan as well as opening it. The reader in PlaceableToEnhanced
            // depends on this when it steps by 4 + count words.
            w.U16(std::uint32_t(2 * s.size()));
        }
        w.End(at);
        return slot;
    };
    auto dib = [&](const std::uint8_t* rec, std::uint32_t size, std::uint32_t offBmi, std::uint32_t cbBmi, std::uint32_t offBits, std::uint32_t cbBits) {
        // Offsets and lengths come from the file, so each is compared by subtraction, which cannot
        // overflow. Info and bits are then written without a gap, as a packed DIB needs. On false
        // nothing was added, and the caller must cut off the record it had begun.
        if (offBmi > size || cbBmi > size - offBmi || offBits > size || cbBits > size - offBits) return false;
        w.Bytes(rec + offBmi, cbBmi);
        w.Bytes(rec + offBits, cbBits);
        return true;
    };

    const size_t start = MetaGet32(f, 4);
    for (size_t at = start; at + 8 <= f.size();) {
        const std::uint32_t type = MetaGet32(f, at), size = MetaGet32(f, at + 4);
        // ReadEnhancedHeader has already checked the chain, so in practice the loop leaves at the
        // end record. The WMF gets its own end record after the loop.
        if (size < 8 || size > f.size() - at || type == EMR_EOF) break;
        const std::uint8_t* rec = f.data() + at;
        // Field readers by byte offset within the record. A field beyond the record's size reads
        // as 0, so a short record never picks up bytes of the one after it.
        auto I = [&](size_t k) { return k + 4 <= size ? static_cast<int>(MetaGet32(f, at + k)) : 0; };
        auto U = [&](size_t k) { return k + 4 <= size ? MetaGet32(f, at + k) : 0u; };
        auto I16 = [&](size_t k) { return k + 2 <= size ? static_cast<int>(static_cast<std::int16_t>(MetaGet16(f, at + k))) : 0; };
        switch (type) {
        // The mapping records here are copied and also stored in map, because region records
        // arrive in device pixels and have to be brought back to logical units.
        case EMR_SETMAPMODE: map.mapMode = I(8); w.Rec(META_SETMAPMODE, {I(8)}); break;
        case EMR_SETWINDOWORGEX: map.winOrg = POINT{I(8), I(12)}; w.Rec(META_SETWINDOWORG, {I(12), I(8)}); break;
        case EMR_SETWINDOWEXTEX: map.winExt = SIZE{I(8), I(12)}; w.Rec(META_SETWINDOWEXT, {I(12), I(8)}); break;
        case EMR_SETVIEWPORTORGEX: map.vpOrg = POINT{I(8), I(12)}; w.Rec(META_SETVIEWPORTORG, {I(12), I(8)}); break;
        case EMR_SETVIEWPORTEXTEX: map.vpExt = SIZE{I(8), I(12)}; w.Rec(META_SETVIEWPORTEXT, {I(12), I(8)}); break;
        case EMR_SCALEWINDOWEXTEX: w.Rec(META_SCALEWINDOWEXT, {I(20), I(16), I(12), I(8)}); break;
        case EMR_SCALEVIEWPORTEXTEX: w.Rec(META_SCALEVIEWPORTEXT, {I(20), I(16), I(12), I(8)}); break;
        case EMR_SETBKMODE: w.Rec(META_SETBKMODE, {I(8)}); break;
        case EMR_SETROP2: w.Rec(META_SETROP2, {I(8)}); break;
        case EMR_SETPOLYFILLMODE: w.Rec(META_SETPOLYFILLMODE, {I(8)}); break;
        case EMR_SETSTRETCHBLTMODE: w.Rec(META_SETSTRETCHBLTMODE, {I(8)}); break;
        case EMR_SETTEXTALIGN: w.Rec(META_SETTEXTALIGN, {I(8) & 0xFFFF}, 1); break;
        // The colour is split into a low and a high word and passed as raw. White is 0xFFFF and
        // 0x00FF; limiting the low word to 32767 would change its red and green.
        case EMR_SETTEXTCOLOR: w.Rec(META_SETTEXTCOLOR, {U(8) & 0xFFFF, (U(8) >> 16) & 0xFF}, 2); break;
        case EMR_SETBKCOLOR: w.Rec(META_SETBKCOLOR, {U(8) & 0xFFFF, (U(8) >> 16) & 0xFF}, 2); break;
        case EMR_MOVETOEX: w.Rec(META_MOVETO, {I(12), I(8)}); break;
        case EMR_LINETO: w.Rec(META_LINETO, {I(12), I(8)}); break;
        case EMR_SAVEDC: w.Rec(META_SAVEDC, {}); break;
        case EMR_RESTOREDC: w.Rec(META_RESTOREDC, {I(8)}); break;
        case EMR_INTERSECTCLIPRECT: w.Rec(META_INTERSECTCLIPRECT, {I(20), I(16), I(12), I(8)}); break;
        case EMR_EXCLUDECLIPRECT: w.Rec(META_EXCLUDECLIPRECT, {I(20), I(16), I(12), I(8)}); break;
        case EMR_OFFSETCLIPRGN: w.Rec(META_OFFSETCLIPRGN, {I(12), I(8)}); break;
        case EMR_RECTANGLE: w.Rec(META_RECTANGLE, {I(20), I(16), I(12), I(8)}); break;
        case EMR_ELLIPSE: w.Rec(META_ELLIPSE, {I(20), I(16), I(12), I(8)}); break;
        case EMR_ROUNDRECT: w.Rec(META_ROUNDRECT, {I(28), I(24), I(20), I(16), I(12), I(8)}); break;
        case EMR_ARC: case EMR_ARCTO: case EMR_CHORD: case EMR_PIE:
            w.Rec(type == EMR_CHORD ? META_CHORD : type == EMR_PIE ? META_PIE : META_ARC,
                  {I(36), I(32), I(28), I(24), I(20), I(16), I(12), I(8)});
            break;
        case EMR_SETPIXELV: w.Rec(META_SETPIXEL, {U(16) & 0xFFFF, (U(16) >> 16) & 0xFF, I(12), I(8)}, 2); break;
        case EMR_POLYLINE: case EMR_POLYGON: case EMR_POLYLINETO: case EMR_POLYBEZIER: case EMR_POLYBEZIERTO:
        case EMR_POLYLINE16: case EMR_POLYGON16: case EMR_POLYLINETO16: case EMR_POLYBEZIER16: case EMR_POLYBEZIERTO16: {
            const bool shorts = type >= EMR_POLYBEZIER16;
            // The 16-bit point records are numbered in the same order as the 32-bit ones, so
            // subtracting the distance gives the matching type and the code below handles one set.
            const std::uint32_t base = shorts ? type - EMR_POLYBEZIER16 + EMR_POLYBEZIER : type;
            const size_t each = shorts ? 4 : 8;
            // Takes the smaller of the stated count and what fits after the 28 bytes of head. A
            // 68-byte record of 32-bit points holds at most 40 / 8 = 5.
            const std::uint32_t n = std::min<std::uint64_t>(U(24), (size - std::min<size_t>(size, 28)) / each);
            std::vector<POINT> pts(n);
            for (std::uint32_t i = 0; i < n; ++i)
                pts[i] = shorts ? POINT{I16(28 + 4 * size_t(i)), I16(30 + 4 * size_t(i))} : POINT{I(28 + 8 * size_t(i)), I(32 + 8 * size_t(i))};
            if (base == EMR_POLYBEZIER || base == EMR_POLYBEZIERTO) {
                // No curves in WMF: each segment flattened into 8 lines.
                std::vector<POINT> flat;
                size_t k = 0;
                // The first point of this form is the start of the curve, and each further group
                // of three is two control points and an end. Four points give 1 + 8 = 9 line
                // points.
                if (base == EMR_POLYBEZIER && !pts.empty()) flat.push_back(pts[k++]);
                for (; k + 3 <= pts.size(); k += 3) {
                    const POINT p0 = flat.empty() ? pts[k] : flat.back();
                    // Starts at 1 because the segment's first point is already the last one in the
                    // list. At s = 8 the weights of the other points are 0, so the segment ends
                    // exactly on its end point.
                    for (int s = 1; s <= 8; ++s) {
                        const double t = s / 8.0, u = 1 - t;
                        auto bez = [&](double a, double b, double c, double d) { return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d; };
                        flat.push_back(POINT{static_cast<int>(std::lround(bez(p0.x, pts[k].x, pts[k + 1].x, pts[k + 2].x))),
                                             static_cast<int>(std::lround(bez(p0.y, pts[k].y, pts[k + 1].y, pts[k + 2].y)))});
                    }
                }
                pts = flat;
            }
            if (base == EMR_POLYLINETO || base == EMR_POLYBEZIERTO) {
                // One line record for each point continues from the player's current position and
                // moves it along, as the original record does.
                for (const POINT& p : pts) w.Rec(META_LINETO, {p.y, p.x});
                break;
            }
            const bool polygon = base == EMR_POLYGON;
            // A count is 16 bits: long lines go in pieces sharing their ends.
            for (size_t from = 0; from < pts.size();) {
                const size_t take = std::min<size_t>(pts.size() - from, 32767);
                size_t a = w.Begin(polygon ? META_POLYGON : META_POLYLINE);
                w.U16(std::uint32_t(take));
                for (size_t i = from; i < from + take; ++i) { w.W(pts[i].x); w.W(pts[i].y); }
                w.End(a);
                // 40000 points give a first piece of 32767, and the second starts again at index
                // 32766 with 7234 points, so no gap appears. A polygon is never continued, because
                // each piece would be closed by an edge of its own.
                if (polygon || from + take >= pts.size()) break;
                from += take - 1;
            }
            break;
        }
        case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16: {
            const bool shorts = type >= EMR_POLYBEZIER16;
            const size_t each = shorts ? 4 : 8;
            const std::uint32_t polys = std::min<std::uint64_t>(U(24), (size - std::min<size_t>(size, 32)) / 4);
            std::vector<std::uint32_t> counts(polys);
            // A 64-bit sum cannot wrap for 32-bit counts. It is compared with the space behind the
            // counts before a point is read, and the record is dropped when they do not fit.
            std::uint64_t total = 0;
            for (std::uint32_t i = 0; i < polys; ++i) { counts[i] = U(32 + 4 * size_t(i)); total += counts[i]; }
            const size_t p0 = 32 + 4 * size_t(polys);
            if (total > (size - std::min<size_t>(size, p0)) / each) break;
            auto pt = [&](size_t i) {
                return shorts ? POINT{I16(p0 + 4 * i), I16(p0 + 4 * i + 2)} : POINT{I(p0 + 8 * i), I(p0 + 8 * i + 4)};
            };
            if (type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16) {
                size_t a = w.Begin(META_POLYPOLYGON);
                w.U16(polys);
                for (std::uint32_t c : counts) w.U16(std::min<std::uint32_t>(c, 0xFFFF));
                for (size_t i = 0; i < total; ++i) { w.W(pt(i).x); w.W(pt(i).y); }
                w.End(a);
            } else {
                // WMF has no record for several polylines, so each figure becomes one of its own.
                // The point index k runs on across figures, and also over points beyond the 32767
                // limit, so that the next figure starts at its own first point.
                size_t k = 0;
                for (std::uint32_t c : counts) {
                    size_t a = w.Begin(META_POLYLINE);
                    w.U16(std::min<std::uint32_t>(c, 32767));
                    for (std::uint32_t i = 0; i < c; ++i, ++k) if (i < 32767) { w.W(pt(k).x); w.W(pt(k).y); }
                    w.End(a);
                }
            }
            break;
        }
        case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW: {
            const bool wide = type == EMR_EXTTEXTOUTW;
            const std::uint32_t n = U(44), offString = U(48), options = U(52), offDx = U(72);
            // The string must lie inside the record, at two bytes per character in the wide form.
            // The count is limited to 32767, since WMF readers take it as a signed 16-bit number.
            if (offString > size || std::uint64_t(n) * (wide ? 2 : 1) > size - offString || n > 32767) break;
            std::string text;
            if (wide) {
                std::vector<std::uint16_t> u(n);
                for (std::uint32_t i = 0; i < n; ++i) u[i] = MetaGet16(f, at + offString + 2 * i);
                text = Utf16ToCp1251(u.data(), u.size());
            } else {
                text.assign(reinterpret_cast<const char*>(rec + offString), n);
            }
            const bool hasDx = offDx && offDx <= size && std::uint64_t(n) * 4 <= size - offDx;
            const std::uint32_t opts = options & (ETO_OPAQUE | ETO_CLIPPED);
            size_t a = w.Begin(META_EXTTEXTOUT);
            // The length is that of the converted text, not n. The rectangle is written only when
            // one of the two flags is set, as a reader uses those flags to find where the string
            // starts.
            w.W(I(40)); w.W(I(36)); w.U16(std::uint32_t(text.size())); w.U16(opts);
            if (opts) { w.W(I(56)); w.W(I(60)); w.W(I(64)); w.W(I(68)); }
            w.Bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
            // The padding has to come before the advances, which start on a word. End would add it
            // only after them.
            if (text.size() % 2) w.U8(0);
            if (hasDx)
                for (size_t i = 0; i < text.size() && i < n; ++i) w.W(I(offDx + 4 * i));
            w.End(a);
            break;
        }
        case EMR_CREATEPEN: case EMR_EXTCREATEPEN: case EMR_CREATEBRUSHINDIRECT: case EMR_CREATEDIBPATTERNBRUSHPT:
        case EMR_CREATEMONOBRUSH: case EMR_EXTCREATEFONTINDIRECTW: case EMR_CREATEPALETTE: {
            const std::uint32_t ih = U(8);
            // An index may be created again without a deletion. Releasing the old slot first lets
            // alloc hand it out again and leaves no orphan object behind.
            if (slotOf.count(ih)) release(slotOf[ih]);
            const int slot = alloc();
            slotOf[ih] = slot;
            if (type == EMR_CREATEPEN) penRecord(U(12), I(16), U(24));
            else if (type == EMR_EXTCREATEPEN) penRecord(U(28), I(32), U(40));
            else if (type == EMR_CREATEBRUSHINDIRECT) brushRecord(U(12), U(16), I(20));
            else if (type == EMR_EXTCREATEFONTINDIRECTW) {
                LOGFONT lf;
                lf.lfHeight = I(12); lf.lfWidth = I(16); lf.lfEscapement = I(20); lf.lfOrientation = I(24); lf.lfWeight = I(28);
                // The eight attribute bytes are at 32 to 39 and are read straight from the record,
                // without the bounds test of the field readers, so the size is tested here.
                if (size >= 40) {
                    lf.lfItalic = rec[32]; lf.lfUnderline = rec[33]; lf.lfStrikeOut = rec[34]; lf.lfCharSet = rec[35];
                    lf.lfOutPrecision = rec[36]; lf.lfClipPrecision = rec[37]; lf.lfQuality = rec[38]; lf.lfPitchAndFamily = rec[39];
                }
                std::vector<std::uint16_t> face;
                for (size_t i = 0; i < LF_FACESIZE - 1 && 40 + 2 * i + 2 <= size; ++i) {
                    const std::uint16_t c = MetaGet16(f, at + 40 + 2 * i);
                    if (!c) break;
                    face.push_back(c);
                }
                std::strncpy(lf.lfFaceName, Utf16ToCp1251(face.data(), face.size()).c_str(), LF_FACESIZE - 1);
                fontRecord(lf);
            } else if (type == EMR_CREATEPALETTE) {
                const std::uint32_t n = std::min<std::uint32_t>(MetaGet16(f, at + 14), (size - std::min<size_t>(size, 16)) / 4);
                size_t a = w.Begin(META_CREATEPALETTE);
                w.U16(0x300); w.U16(n);
                w.Bytes(rec + 16, size_t(n) * 4);
                w.End(a);
            } else {
                size_t a = w.Begin(META_DIBCREATEPATTERNBRUSH);
                w.U16(BS_DIBPATTERN); w.U16(U(12));
                // The record is begun before its DIB is checked. If that fails the buffer is cut
                // back to its start and a grey brush takes its place, because the slot is already
                // allotted and the player must create something in it.
                if (!dib(rec, size, U(16), U(20), U(24), U(28))) {
                    w.v.resize(a);
                    brushRecord(BS_SOLID, 0x808080, 0);
                } else {
                    w.End(a);
                }
            }
            break;
        }
        case EMR_SELECTOBJECT: {
            const std::uint32_t ih = U(8);
            if (ih & ENHMETA_STOCK_OBJECT) {
                const std::uint32_t stock = ih & ~ENHMETA_STOCK_OBJECT;
                // Indexes above DC_PEN name no stock object here. Stock objects other than pens,
                // brushes and fonts are skipped below.
                HGDIOBJ o = stock <= DC_PEN ? GetStockObject(int(stock)) : nullptr;
                if (!o) break;
                const DWORD kind = GetObjectType(o);
                const int k = kind == OBJ_PEN ? 0 : kind == OBJ_BRUSH ? 1 : kind == OBJ_FONT ? 2 : -1;
                if (k < 0) break;
                // WMF has no stock objects: an equal object stands in for it.
                const int slot = alloc();
                if (kind == OBJ_PEN) {
                    LOGPEN lp;
                    GetObject(o, sizeof lp, &lp);
                    penRecord(lp.lopnStyle, lp.lopnWidth.x, lp.lopnColor);
                } else if (kind == OBJ_BRUSH) {
                    LOGBRUSH lb;
                    GetObject(o, sizeof lb, &lb);
                    brushRecord(lb.lbStyle, lb.lbColor, int(lb.lbHatch));
                } else {
                    LOGFONT lf;
                    GetObject(o, sizeof lf, &lf);
                    fontRecord(lf);
                }
                w.Rec(META_SELECTOBJECT, {slot});
                if (stockSlot[k] >= 0) release(stockSlot[k]);
                stockSlot[k] = slot;
            } else if (slotOf.count(ih)) {
                w.Rec(META_SELECTOBJECT, {slotOf[ih]});
            }
            break;
        }
        case EMR_SELECTPALETTE:
            if (slotOf.count(U(8))) w.Rec(META_SELECTPALETTE, {slotOf[U(8)]});
            break;
        case EMR_DELETEOBJECT:
            if (slotOf.count(U(8))) { release(slotOf[U(8)]); slotOf.erase(U(8)); }
            break;
        case EMR_EXTSELECTCLIPRGN: {
            const std::uint32_t cb = U(8);
            // Only RGN_COPY is translated, because selecting a clip region in WMF replaces the
            // clip and cannot combine it with the current one.
            if (I(12) != RGN_COPY || cb > size - std::min<size_t>(size, 16)) break;
            int slot;
            if (cb == 0) {
                // No clip: a region over every coordinate a WMF can hold.
                std::uint8_t all[48] = {32, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 16};
                // The bytes above are the region header: size 32, rectangle type, one rectangle of
                // 16 bytes. This box goes in at offset 32, low byte first, and its corner is the
                // marker that regionRecord leaves unconverted.
                const int box[4] = {-32768, -32768, 32767, 32767};
                for (int i = 0; i < 4; ++i)
                    for (int b = 0; b < 4; ++b) all[32 + 4 * i + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(box[i]) >> (8 * b));
                slot = regionRecord(all, 48);
            } else {
                slot = regionRecord(rec + 16, cb);
            }
            w.Rec(META_SELECTCLIPREGION, {slot});
            // The region can go at once, as selecting a clip region makes the DC keep a copy of
            // it.
            release(slot);
            break;
        }
        case EMR_FILLRGN: case EMR_FRAMERGN: case EMR_PAINTRGN: case EMR_INVERTRGN: {
            const std::uint32_t cb = U(24);
            // The region data starts at 28 for paint and invert, at 32 when a brush index comes
            // first, and at 40 when the frame's stroke size follows that.
            const size_t data = type == EMR_FRAMERGN ? 40 : (type == EMR_FILLRGN ? 32 : 28);
            if (data > size || cb > size - data) break;
            int brush = -1;
            if (type == EMR_FILLRGN || type == EMR_FRAMERGN) {
                if (!slotOf.count(U(28))) break;
                brush = slotOf[U(28)];
            }
            const int slot = regionRecord(rec + data, cb);
            // The WMF frame record takes the stroke height before the width, hence offset 36
            // before 32 in the line below.
            if (type == EMR_FILLRGN) w.Rec(META_FILLREGION, {slot, brush});
            else if (type == EMR_FRAMERGN) w.Rec(META_FRAMEREGION, {slot, brush, I(36), I(32)});
            else w.Rec(type == EMR_PAINTRGN ? META_PAINTREGION : META_INVERTREGION, {slot});
            release(slot);
            break;
        }
        case EMR_BITBLT: case EMR_STRETCHBLT: {
            const bool stretch = type == EMR_STRETCHBLT;
            const std::uint32_t rop = U(40), cbBmi = U(88);
            const int xd = I(24), yd = I(28), wd = I(32), hd = I(36), xs = I(44), ys = I(48);
            // The plain blit has no source size, so it takes the destination's. That lets both
            // forms be written below as a stretching blit.
            const int ws = stretch ? I(100) : wd, hs = stretch ? I(104) : hd;
            // No bitmap info means that only the brush and the destination take part, which is
            // what a pattern blit does. The raster operation is passed as two raw words, low
            // first.
            if (cbBmi == 0) {
                w.Rec(META_PATBLT, {rop & 0xFFFF, rop >> 16, hd, wd, yd, xd}, 2);
                break;
            }
            size_t a = w.Begin(META_DIBSTRETCHBLT);
            w.U16(rop & 0xFFFF); w.U16(rop >> 16);
            w.W(hs); w.W(ws); w.W(ys); w.W(xs); w.W(hd); w.W(wd); w.W(yd); w.W(xd);
            if (dib(rec, size, U(84), cbBmi, U(92), U(96))) w.End(a);
            else w.v.resize(a);
            break;
        }
        case EMR_STRETCHDIBITS: case EMR_SETDIBITSTODEVICE: {
            const bool stretch = type == EMR_STRETCHDIBITS;
            size_t a = w.Begin(stretch ? META_STRETCHDIB : META_SETDIBTODEV);
            if (stretch) {
                const std::uint32_t rop = U(68);
                w.U16(rop & 0xFFFF); w.U16(rop >> 16); w.U16(U(64));
                w.W(I(44)); w.W(I(40)); w.W(I(36)); w.W(I(32));   // source h, w, y, x
                w.W(I(76)); w.W(I(72)); w.W(I(28)); w.W(I(24));   // destination h, w, y, x
            } else {
                // Usage, number of scans, start scan: WMF has the last two the other way round
                // from the enhanced record, so 72 is read before 68.
                w.U16(U(64)); w.U16(U(72)); w.U16(U(68));
                w.W(I(36)); w.W(I(32)); w.W(I(44)); w.W(I(40)); w.W(I(28)); w.W(I(24));
            }
            // A bitmap that points outside its record removes the whole WMF record. Since End is
            // not called, the largest record size is not affected either.
            if (dib(rec, size, U(48), U(52), U(56), U(60))) w.End(a);
            else w.v.resize(a);
            break;
        }
        default: break;   // paths, comments and the rest have no WMF form
        }
        at += size;
    }
    w.Rec(META_EOF, {});
    // The size counts words from the standard header on, end record included and the 22 placeable
    // bytes left out, which is what PlaceableToEnhanced checks it against.
    const std::uint32_t words = std::uint32_t((w.v.size() - meta) / 2);
    for (int i = 0; i < 4; ++i) w.v[meta + 6 + size_t(i)] = static_cast<std::uint8_t>(words >> (8 * i));
    // Freed slots stay in the list as unused entries, so its length is the largest number of slots
    // in use at once, the table size a player has to set aside.
    const std::uint16_t objects = static_cast<std::uint16_t>(std::min<size_t>(used.size(), 0xFFFF));
    w.v[meta + 10] = static_cast<std::uint8_t>(objects);
    w.v[meta + 11] = static_cast<std::uint8_t>(objects >> 8);
    for (int i = 0; i < 4; ++i) w.v[meta + 12 + size_t(i)] = static_cast<std::uint8_t>(w.largest >> (8 * i));
    return w.v;
}
