// MetafilePlayer: enhanced-metafile records replayed through a device context.
#include "platform/gdi/MetafilePlayer.h"

#include "platform/gdi/BitmapFormats.h"
#include "platform/gdi/GdiPrivate.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/MetafileWriter.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// Coordinates are kept within this range after scaling: beyond any picture
// or printed page, near enough that the drawing arithmetic cannot overflow
// and a dashed wide line across the range stays a bounded amount of work.
constexpr double kCoordLimit = 1 << 15;
// An EMR_SAVEDC beyond this depth is skipped for both the mapping stack and the DC, so the two
// stay in step and neither grows with the number of records.
constexpr int kMaxSaveDepth = 1024;

// A bounded view of one record: p points at its type field, n is the length given in its size
// field, and fields start at offset 8 after those two. It does not own the bytes, so the metafile
// buffer must outlive it. DeviceRegion and Text also build one over a block inside a record, where
// offsets count from the start of that block.
struct Rec {
    const std::uint8_t* p;
    size_t n;
    int index;
    std::uint32_t type;
    // Aborts the whole playback by exception. Views over an inner block are given the outer
    // record's index and type, so the message still names the real record.
    [[noreturn]] void Bad(const char* why) const {
        throw EInvalidGraphic("Metafile is not valid: record " + IntToStr(index) + " (type " + IntToStr(int(type)) + ") " + why);
    }
    // The end offset is exclusive: a 4-byte field at 8 needs 12 bytes.
    void Need(size_t end) const { if (end > n) Bad("is shorter than its fields"); }
    // Built byte by byte in little-endian order, so the field may lie at an unaligned address.
    std::uint32_t U32(size_t at) const {
        Need(at + 4);
        return std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 | std::uint32_t(p[at + 2]) << 16 | std::uint32_t(p[at + 3]) << 24;
    }
    int I32(size_t at) const { return static_cast<int>(U32(at)); }
    // The cast to 16 bits restores the sign: the bytes FF FF give -1, not 65535.
    int I16(size_t at) const { Need(at + 2); return static_cast<std::int16_t>(p[at] | p[at + 1] << 8); }
    RECT Rect(size_t at) const { return RECT{I32(at), I32(at + 4), I32(at + 8), I32(at + 12)}; }
    // A block of Size bytes at Offset from the record start, inside the record.
    const std::uint8_t* Block(std::uint32_t offset, std::uint64_t size, const char* what) const {
        // The offset is tested first so that n - offset cannot wrap. With n = 100 and offset 90, a
        // size of 20 fails because only 10 bytes are left. The size is 64-bit so that products
        // such as count * 8 arrive here whole.
        if (offset > n || size > n - offset) Bad(what);
        return p + offset;
    }
};

// The mapping state as the picture set it, copied whole by EMR_SAVEDC. Extents are doubles because
// the scaling records can leave fractions.
struct Mapping {
    int mode = MM_TEXT;
    double wox = 0, woy = 0, wex = 1, wey = 1, vox = 0, voy = 0, vex = 1, vey = 1;
};

// The description of an object as recorded, in the picture's own units, and not a GDI handle.
// Realise turns it into a handle when it is needed, with the scale in force at that moment. The
// kind decides which of the fields below count.
struct Obj {
    enum Kind { Pen, Brush, Font, Palette } kind = Pen;
    // Pens
    DWORD penStyle = PS_SOLID;
    int penWidth = 0;
    bool extPen = false;
    // Dash and gap lengths, at most 16, filled only for PS_USERSTYLE pens.
    std::vector<DWORD> user;
    // Pens and brushes
    LOGBRUSH lb;
    // When this is null the brush is made from lb instead.
    QImage pattern;   // a DIB pattern brush
    // Fonts
    LOGFONT lf;
    // Palettes
    std::vector<std::uint32_t> entries;   // 0x00RRGGBB
};

// NaN becomes 0 because it has no rounded value, and the range is applied before rounding so that
// lround gets a number it can return. Halves round away from zero: 2.5 gives 3, -2.5 gives -3, and
// 40000 gives 32768.
int Clamp(double v) {
    if (!(v == v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -kCoordLimit, kCoordLimit)));
}

// A DIB of a record as a top-down 32-bit image; a null image for a format
// this layer does not draw (compressed rows, core headers). Sizes that do
// not fit the record are malformed.
QImage DecodeDib(const Rec& r, std::uint32_t offBmi, std::uint32_t cbBmi, std::uint32_t offBits, std::uint32_t cbBits,
                 std::uint32_t usage, const std::vector<std::uint32_t>* palette, bool* bottomUp = nullptr,
                 std::int64_t bandRows = 0) {
    // Both blocks are proved to lie inside the record before a byte of them is read; the direct
    // indexing below relies on this and on the size checks that follow.
    const std::uint8_t* bmi = r.Block(offBmi, cbBmi, "has a bitmap header outside the record");
    const std::uint8_t* bits = r.Block(offBits, cbBits, "has bitmap bits outside the record");
    if (cbBmi < 40) return {};
    auto u32 = [&](size_t at) { return std::uint32_t(bmi[at]) | std::uint32_t(bmi[at + 1]) << 8 | std::uint32_t(bmi[at + 2]) << 16 | std::uint32_t(bmi[at + 3]) << 24; };
    const std::uint32_t biSize = u32(0);
    // The colour table is looked up right after biSize bytes, so the stated header size has to fit
    // in the block.
    if (biSize < 40 || biSize > cbBmi) r.Bad("has a bad bitmap header");
    // Width and height are widened to 64 bits, so negating the lowest 32-bit height and
    // multiplying the two cannot overflow.
    const std::int64_t w = static_cast<std::int32_t>(u32(4));
    const std::int64_t rawH = static_cast<std::int32_t>(u32(8));
    const int bpp = bmi[14] | bmi[15] << 8;
    const std::uint32_t compression = u32(16);
    // A negative height marks rows stored top to bottom; the sign is kept in rawH for the row
    // order below.
    std::int64_t h = rawH < 0 ? -rawH : rawH;
    if (w <= 0 || h <= 0) r.Bad("has an empty bitmap");
    // Bits that hold only a band of the rows (device-independent bits set by scans).
    if (bandRows > 0 && bandRows < h) h = bandRows;
    if (w * h > kMaxBitmapPixels) r.Bad("has a bitmap larger than any picture");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) r.Bad("has a bitmap of an unknown depth");
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bpp == 16 || bpp == 32))) return {};
    // Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 units, hence 32 bytes for 30 bytes of pixels.
    const std::uint64_t stride = ((std::uint64_t(w) * std::uint64_t(bpp) + 31) / 32) * 4;
    // Once this passes, the pixel loop needs no bounds checks: it reads h rows and stays within
    // stride bytes in each.
    if (stride * std::uint64_t(h) > cbBits) r.Bad("has bitmap bits shorter than the bitmap");
    if (bottomUp) *bottomUp = rawH > 0;
    // Colour table or masks.
    std::vector<std::uint32_t> colours;
    if (bpp <= 8) {
        std::uint32_t count = u32(32);
        // A count of zero stands for the full table, and a count too large for the depth is cut to
        // it.
        if (count == 0 || count > (1u << bpp)) count = 1u << bpp;
        // The table has a slot for each value a pixel can hold, so a pixel index is always in
        // range; slots the record does not fill stay black.
        colours.assign(size_t(1) << bpp, 0);
        const size_t entry = usage == DIB_PAL_COLORS ? 2 : 4;
        for (std::uint32_t i = 0; i < count; ++i) {
            const size_t at = biSize + i * entry;
            if (at + entry > cbBmi) break;
            // With DIB_PAL_COLORS the table holds 16-bit indices into the selected palette instead
            // of colours. An index beyond the palette, or no palette at all, gives black.
            if (usage == DIB_PAL_COLORS) {
                const unsigned k = bmi[at] | bmi[at + 1] << 8;
                colours[i] = palette && k < palette->size() ? (*palette)[k] : 0;
            } else {
                // Entries are stored blue, green, red, spare; the result is 0x00RRGGBB as in
                // Obj::entries.
                colours[i] = std::uint32_t(bmi[at + 2]) << 16 | std::uint32_t(bmi[at + 1]) << 8 | bmi[at];
            }
        }
    }
    // The masks that apply without BI_BITFIELDS: five bits a channel for 16-bit pixels, replaced
    // by eight a channel for 32-bit ones.
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bpp == 32) { masks[0] = 0xFF0000; masks[1] = 0xFF00; masks[2] = 0xFF; }
    if (compression == BI_BITFIELDS) {
        // A 40-byte header is followed by the three masks, while a header of 52 bytes or more
        // contains them; both put them at offset 40. If neither case fits, the defaults above
        // stay.
        if (biSize + 12 <= cbBmi && biSize == 40) for (int i = 0; i < 3; ++i) masks[i] = u32(40 + 4 * size_t(i));
        else if (biSize >= 52) for (int i = 0; i < 3; ++i) masks[i] = u32(40 + 4 * size_t(i));
    }
    // Extracts a channel and stretches it to 0..255. For mask 0x7C00 the largest value is 31, so
    // 31 gives 255 and 16 gives 16 * 255 / 31 = 131. A zero mask returns early because the search
    // for its lowest set bit would have nothing to stop at.
    auto channel = [](std::uint32_t v, std::uint32_t mask) -> std::uint32_t {
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const std::uint32_t m = mask >> shift, x = (v & mask) >> shift;
        return m ? x * 255 / m : 0;
    };
    QImage img(int(w), int(h), QImage::Format_RGB32);
    if (img.isNull()) r.Bad("has a bitmap that cannot be held");
    for (std::int64_t row = 0; row < h; ++row) {
        const std::uint8_t* src = bits + stride * std::uint64_t(row);
        auto* dst = reinterpret_cast<std::uint32_t*>(img.scanLine(int(rawH > 0 ? h - 1 - row : row)));
        for (std::int64_t x = 0; x < w; ++x) {
            std::uint32_t c = 0;
            switch (bpp) {
            // The leftmost pixel is the highest bit of its byte; for 4-bit pixels it is likewise
            // the high half.
            case 1: c = colours[(src[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: c = colours[(src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
            case 8: c = colours[src[x]]; break;
            case 16: {
                const std::uint32_t v = src[2 * x] | src[2 * x + 1] << 8;
                c = channel(v, masks[0]) << 16 | channel(v, masks[1]) << 8 | channel(v, masks[2]);
                break;
            }
            case 24: c = std::uint32_t(src[3 * x + 2]) << 16 | std::uint32_t(src[3 * x + 1]) << 8 | src[3 * x]; break;
            case 32: {
                const std::uint32_t v = std::uint32_t(src[4 * x]) | std::uint32_t(src[4 * x + 1]) << 8 |
                                        std::uint32_t(src[4 * x + 2]) << 16 | std::uint32_t(src[4 * x + 3]) << 24;
                // Without masks the fourth byte carries no colour and is dropped.
                c = compression == BI_BITFIELDS ? channel(v, masks[0]) << 16 | channel(v, masks[1]) << 8 | channel(v, masks[2])
                                                : v & 0xFFFFFF;
                break;
            }
            }
            // Format_RGB32 expects the unused top byte to be 0xFF.
            dst[x] = 0xFF000000u | c;
        }
    }
    return img;
}

// Wraps a region in a new GDI object. The caller owns the handle and releases it with
// DeleteObject, as both users in Record do.
HRGN RegionHandle(const QRegion& r) {
    auto* g = new GdiRegion;
    g->rgn = r;
    return HandleOf(g);
}

// Plays one metafile once. Coordinates pass through two steps, the picture's logical units to
// reference-device pixels by m, then those to the target's logical units by the d values; Update
// folds both into ax, bx, ay and by. The object table, mapping and palette build up from record to
// record, so records must be fed in file order and a new play needs a new Player. With a null dc
// the same parsing and checks run, but nothing is drawn.
class Player {
public:
    // The bytes are held by reference and must stay alive and unchanged until Run returns.
    Player(HDC dc, const std::vector<std::uint8_t>& f) : dc(dc), f(f) {}
    void Run(const RECT& target);

private:
    HDC dc;   // nullptr: check only
    const std::vector<std::uint8_t>& f;
    // Filled at the start of Run; the PxPerMm functions, and through them Update, depend on it.
    TEnhMetaHeader h;
    // Device (reference pixels) -> target logical: t = dOff + d * dScale.
    double dxOff = 0, dyOff = 0, dxScale = 1, dyScale = 1;
    // The coefficients below are derived from this, so each change to it has to be followed by
    // Update.
    Mapping m;
    // Logical -> target logical: t = a * x + b.
    double ax = 1, bx = 0, ay = 1, by = 0;
    // Holds only mappings, one for each recorded save that was accepted; the DC's own save stack
    // keeps the rest of the state, level by level alongside it.
    std::vector<Mapping> saved;
    // Keyed by the object numbers the records use. Number 0 is refused on creation, which lets
    // palette = 0 mean that none is selected.
    std::unordered_map<std::uint32_t, Obj> objects;
    std::uint32_t pen = ENHMETA_STOCK_OBJECT | BLACK_PEN, brush = ENHMETA_STOCK_OBJECT | WHITE_BRUSH,
                  font = ENHMETA_STOCK_OBJECT | SYSTEM_FONT, palette = 0;
    // The clip in force when playback starts, narrowed to the target rectangle. It is made in Run,
    // freed by the guard there, and intersected again after operations that could enlarge or move
    // the clip.
    HRGN base = nullptr;
    // The DC level saved before the picture touches anything. Recorded saves lie above it, so a
    // recorded restore must not reach it.
    int baseLevel = 0;

    void Update();
    // Resolution of the device the picture was recorded on, taken from the header and not from the
    // DC being drawn on.
    double PxPerMmX() const { return double(h.DevicePixels.cx) / h.DeviceMillimetres.cx; }
    double PxPerMmY() const { return double(h.DevicePixels.cy) / h.DeviceMillimetres.cy; }
    int X(double x) const { return Clamp(ax * x + bx); }
    int Y(double y) const { return Clamp(ay * y + by); }
    POINT P(double x, double y) const { return POINT{X(x), Y(y)}; }
    // True when exactly one axis is mirrored. Two mirrored axes make a half turn, which keeps the
    // direction of arcs.
    bool Flipped() const { return (ax < 0) != (ay < 0); }
    QRegion DeviceRegion(const Rec& r, size_t at, std::uint32_t cb);
    void SetClip(HRGN rgn, int mode);
    void Select(const Rec& r, std::uint32_t ih);
    HGDIOBJ Realise(const Obj& o);
    const std::vector<std::uint32_t>* Palette() const;
    void Record(const Rec& r);
    void Points(const Rec& r, bool shorts, std::vector<POINT>& pts, size_t at, std::uint32_t count);
    void Text(const Rec& r, bool wide);
    void Blit(const Rec& r);
};

// Rebuilds the logical-to-target coefficients. Example for one axis: window origin 100, window
// extent 1000, viewport origin 0 and extent 500 give sx = 0.5 and ox = -50, so logical 300 is
// device 100. With dxScale 2 and dxOff 10, ax = 1 and bx = -90, and 300 lands on 210, the same as
// 100 * 2 + 10.
void Player::Update() {
    double sx = 1, sy = 1, ox = 0, oy = 0;   // logical -> device: d = (l - wo) * s + vo
    switch (m.mode) {
    case MM_TEXT: break;
    // The fixed modes state how many millimetres a unit is, here 0.1. Their y axis points up while
    // device rows count down, hence the minus sign.
    case MM_LOMETRIC: sx = PxPerMmX() * 0.1; sy = -PxPerMmY() * 0.1; break;
    case MM_HIMETRIC: sx = PxPerMmX() * 0.01; sy = -PxPerMmY() * 0.01; break;
    case MM_LOENGLISH: sx = PxPerMmX() * 0.254; sy = -PxPerMmY() * 0.254; break;
    case MM_HIENGLISH: sx = PxPerMmX() * 0.0254; sy = -PxPerMmY() * 0.0254; break;
    // A twip is 1/1440 inch, and an inch is 25.4 mm.
    case MM_TWIPS: sx = PxPerMmX() * 25.4 / 1440; sy = -PxPerMmY() * 25.4 / 1440; break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        sx = m.wex ? m.vex / m.wex : 1;
        sy = m.wey ? m.vey / m.wey : 1;
        if (m.mode == MM_ISOTROPIC) {
            // Equal units on both axes: the smaller magnitude wins so the picture fits, and each
            // axis keeps its direction. Scales 2 and -3 become 2 and -2.
            const double s = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
        break;
    default: break;
    }
    // The offset that puts the window origin exactly on the viewport origin.
    ox = m.vox - m.wox * sx;
    oy = m.voy - m.woy * sy;
    ax = sx * dxScale;
    bx = ox * dxScale + dxOff;
    ay = sy * dyScale;
    by = oy * dyScale + dyOff;
}

// Reads count points from offset at, as 16-bit or 32-bit pairs, and leaves them already mapped to
// the target.
void Player::Points(const Rec& r, bool shorts, std::vector<POINT>& pts, size_t at, std::uint32_t count) {
    const size_t each = shorts ? 4 : 8;
    // The count is compared by division, so a huge value cannot overflow, and this happens before
    // memory is taken for it. A 44-byte record with 16-bit points from offset 28 has room for (44
    // - 28) / 4 = 4. The min keeps the subtraction from wrapping when the offset is past the end.
    if (count > (r.n - std::min(r.n, at)) / each) r.Bad("is shorter than its points");
    pts.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const size_t p = at + i * each;
        pts[i] = shorts ? P(r.I16(p), r.I16(p + 2)) : P(r.I32(p), r.I32(p + 4));
    }
}

// Returns the region in device pixels of the playing DC, the unit clip regions use. Recorded
// region data is already in reference pixels, so the picture's mapping m must not be applied to
// it; only the d step is, followed by LPtoDP for the DC's own mapping.
QRegion Player::DeviceRegion(const Rec& r, size_t at, std::uint32_t cb) {
    // RGNDATAHEADER (size, type, count, region size, bounds), then the rectangles.
    const std::uint8_t* p = r.Block(std::uint32_t(at), cb, "has region data outside the record");
    if (cb < 32) r.Bad("has a region header too short");
    Rec sub{p, cb, r.index, r.type};
    const std::uint32_t count = sub.U32(8);
    // Each rectangle takes 16 bytes after the 32-byte header, so cb = 64 allows two.
    if (count > (cb - 32) / 16) r.Bad("has more region rectangles than bytes");
    QRegion rgn;
    // A check-only run stops here with an empty region, after the sizes have been verified.
    if (!dc) return rgn;
    std::vector<QRect> rects;
    rects.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const RECT d = sub.Rect(32 + 16 * size_t(i));
        POINT c[2] = {POINT{Clamp(dxOff + d.left * dxScale), Clamp(dyOff + d.top * dyScale)},
                      POINT{Clamp(dxOff + d.right * dxScale), Clamp(dyOff + d.bottom * dyScale)}};
        LPtoDP(dc, c, 2);
        // A mirrored target or DC mapping can swap the corners, so they are sorted; rectangles
        // that shrink to nothing are left out.
        const int l = std::min(c[0].x, c[1].x), t = std::min(c[0].y, c[1].y), rr = std::max(c[0].x, c[1].x), b = std::max(c[0].y, c[1].y);
        if (rr > l && b > t) rects.push_back(QRect(l, t, rr - l, b - t));
    }
    rgn.setRects(rects.data(), int(rects.size()));
    return rgn;
}

// The picture's clip always stays inside the target's own clip and rectangle.
void Player::SetClip(HRGN rgn, int mode) {
    // Copying no region means no clip of the picture's own, which here is the base clip and not an
    // unlimited one.
    if (mode == RGN_COPY && !rgn) SelectClipRgn(dc, base);
    else ExtSelectClipRgn(dc, rgn, mode);
    // Copy, union and exclusive-or can reach outside the target, so the result is cut back to
    // base. Only the plain reset above can skip this, being base already.
    if (mode != RGN_COPY || rgn) ExtSelectClipRgn(dc, base, RGN_AND);
}

// Looks the selected palette up by number on each call, so one that was deleted, or whose number
// now names another kind of object, yields nullptr. The pointer is good only until the object
// table changes.
const std::vector<std::uint32_t>* Player::Palette() const {
    auto it = objects.find(palette);
    return it != objects.end() && it->second.kind == Obj::Palette ? &it->second.entries : nullptr;
}

// Makes a GDI handle from a recorded object, sized by the current coefficients; a later mapping
// change does not resize it. The caller owns the handle and must delete it.
HGDIOBJ Player::Realise(const Obj& o) {
    // A pen has one width for both directions, so it uses the mean of the two scales: 2 and 4 give
    // 3.
    const double s = (std::fabs(ax) + std::fabs(ay)) / 2;
    switch (o.kind) {
    case Obj::Pen: {
        const bool geometric = (o.penStyle & PS_TYPE_MASK) == PS_GEOMETRIC;
        // Cosmetic pens stay one pixel wide at any scale; others scale.
        int width = o.penWidth;
        // A scaled line never vanishes: width 3 at scale 0.1 would round to 0 and is kept at 1.
        if (geometric || width > 1) width = std::max(1, Clamp(width * s));
        if (width > 4096) width = 4096;
        if (o.extPen) {
            std::vector<DWORD> user = o.user;
            // Dashes of geometric pens are in logical units and scale with the width, each staying
            // at least 1 so that no dash disappears. Those of cosmetic pens are passed on
            // unscaled.
            if (geometric)
                for (DWORD& d : user) d = DWORD(std::clamp(Clamp(d * s), 1, 1 << 16));
            return ExtCreatePen(o.penStyle, DWORD(width), &o.lb, DWORD(user.size()), user.empty() ? nullptr : user.data());
        }
        return CreatePen(int(o.penStyle), width, o.lb.lbColor);
    }
    case Obj::Brush: {
        if (!o.pattern.isNull()) {
            // The bitmap is needed only to create the brush, so it is released straight away and
            // the brush alone goes to the caller.
            HBITMAP bm = CreateBitmapFromImage(o.pattern);
            HBRUSH b = CreatePatternBrush(bm);
            DeleteObject(bm);
            return b;
        }
        LOGBRUSH lb = o.lb;
        // Other brush styles need data that lb does not carry here, so they are drawn as a solid
        // fill in lbColor.
        if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_NULL && lb.lbStyle != BS_HATCHED) lb.lbStyle = BS_SOLID;
        return CreateBrushIndirect(&lb);
    }
    case Obj::Font: {
        LOGFONT lf = o.lf;
        // Zero has its own meaning, the default size, so it stays zero and a tiny non-zero size
        // must not round to it: -12 at scale 0.02 becomes -1. The sign is kept as well, since a
        // negative height measures the characters and a positive one the cell; this is why the
        // callers pass magnitudes of ax and ay.
        auto scale = [](LONG v, double k) {
            if (v == 0) return LONG(0);
            const LONG r = LONG(Clamp(v * k));
            return r == 0 ? LONG(v < 0 ? -1 : 1) : r;
        };
        lf.lfHeight = scale(lf.lfHeight, std::fabs(ay));
        lf.lfWidth = scale(lf.lfWidth, std::fabs(ax));
        return CreateFontIndirect(&lf);
    }
    // Palettes are never selected into the DC; their entries are read through Palette when a
    // bitmap is decoded.
    case Obj::Palette: return nullptr;
    }
    return nullptr;
}

// Selects a stock or recorded object. The bookkeeping is done without a DC too, so a check-only
// run follows the same palette as a real one.
void Player::Select(const Rec& r, std::uint32_t ih) {
    // The top bit marks a stock object, whose number is in the remaining bits and which has no
    // entry in the object table.
    if (ih & ENHMETA_STOCK_OBJECT) {
        const std::uint32_t stock = ih & ~ENHMETA_STOCK_OBJECT;
        if (stock > DC_PEN) return;   // not a stock object: nothing to select
        HGDIOBJ o = GetStockObject(int(stock));
        if (!o) return;
        const DWORD type = GetObjectType(o);
        if (type == OBJ_PEN) pen = ih;
        else if (type == OBJ_BRUSH) brush = ih;
        else if (type == OBJ_FONT) font = ih;
        if (dc) SelectObject(dc, o);
        return;
    }
    auto it = objects.find(ih);
    if (it == objects.end()) return;   // a deleted or never created object selects nothing
    (void)r;
    const Obj& o = it->second;
    switch (o.kind) {
    case Obj::Pen: pen = ih; break;
    case Obj::Brush: brush = ih; break;
    case Obj::Font: font = ih; break;
    // Only remembered for later bitmaps, with nothing to select into the DC.
    case Obj::Palette: palette = ih; return;
    }
    if (!dc) return;
    HGDIOBJ made = Realise(o);
    // If no handle could be made, the previous object simply stays selected.
    if (!made) return;
    SelectObject(dc, made);
    // Freed as soon as the DC lets it go.
    DeleteObject(made);
}

// Draws one text record, wide or single-byte. String and advance offsets count from the start of
// the record. Everything is read and checked before the DC is tested, so a check-only run finds
// the same errors as playback.
void Player::Text(const Rec& r, bool wide) {
    // Bounds, graphics mode, scales, then the text record.
    const int x = r.I32(36), y = r.I32(40);
    const std::uint32_t count = r.U32(44), offString = r.U32(48), options = r.U32(52);
    const RECT rc = r.Rect(56);
    const std::uint32_t offDx = r.U32(72);
    const std::uint8_t* s = r.Block(offString, std::uint64_t(count) * (wide ? 2 : 1), "has text outside the record");
    std::string text;
    if (wide) {
        std::vector<std::uint16_t> w(count);
        for (std::uint32_t i = 0; i < count; ++i) w[i] = static_cast<std::uint16_t>(s[2 * i] | s[2 * i + 1] << 8);
        // The drawing call below takes single-byte text, so UTF-16 is converted to code page 1251
        // first.
        text = Utf16ToCp1251(w.data(), w.size());
    } else {
        text.assign(reinterpret_cast<const char*>(s), count);
    }
    std::vector<int> dx;
    if (offDx && count) {
        // With this flag each character has an x and a y advance; the step of 8 moves over the y,
        // and only x is used.
        const std::uint64_t each = (options & 0x2000) ? 8 : 4;   // ETO_PDY: x and y per character
        const std::uint8_t* d = r.Block(offDx, std::uint64_t(count) * each, "has advances outside the record");
        Rec sub{d, size_t(count * each), r.index, r.type};
        // Cumulative positions scaled, so rounding does not add up along the run.
        std::vector<int> logical(count);
        for (std::uint32_t i = 0; i < count; ++i) logical[i] = sub.I32(size_t(i * each));
        // A wide text's characters may become fewer bytes: keep the first ones.
        dx.resize(text.size());
        // The running total is scaled and each advance is the difference of rounded positions. At
        // scale 0.4, advances 3, 3, 3 reach 1.2, 2.4 and 3.6, rounded to 1, 2 and 4, which gives
        // 1, 1, 2. Rounding each one alone would give 1, 1, 1 and lose a unit.
        double sum = 0;
        int prev = 0;
        for (size_t i = 0; i < dx.size() && i < count; ++i) {
            sum += logical[i];
            const int pos = Clamp(sum * std::fabs(ax));
            dx[i] = pos - prev;
            prev = pos;
        }
    }
    if (!dc) return;
    RECT t{X(rc.left), Y(rc.top), X(rc.right), Y(rc.bottom)};
    // ExtTextOut gets an ordered rectangle even when the mapping mirrors an axis.
    if (t.left > t.right) std::swap(t.left, t.right);
    if (t.top > t.bottom) std::swap(t.top, t.bottom);
    // Other option bits describe how the record is stored or are not used here. The rectangle is
    // passed only when it is to be filled or clipped to.
    const UINT opts = options & (ETO_OPAQUE | ETO_CLIPPED);
    ExtTextOut(dc, X(x), Y(y), opts, opts ? &t : nullptr, text.data(), UINT(text.size()), dx.empty() ? nullptr : dx.data());
}

// Handles the four bitmap records by bringing their two field layouts to one set of variables. The
// callers in Record check the length of the fixed part first; the bitmap blocks are checked by
// DecodeDib.
void Player::Blit(const Rec& r) {
    const bool stretchDib = r.type == EMR_STRETCHDIBITS, toDevice = r.type == EMR_SETDIBITSTODEVICE;
    int xd, yd, wd, hd, xs, ys, ws, hs;
    DWORD rop = SRCCOPY;
    std::uint32_t offBmi, cbBmi, offBits, cbBits, usage;
    std::uint32_t startScan = 0, scans = 0;
    if (stretchDib || toDevice) {
        xd = r.I32(24); yd = r.I32(28); xs = r.I32(32); ys = r.I32(36); ws = r.I32(40); hs = r.I32(44);
        offBmi = r.U32(48); cbBmi = r.U32(52); offBits = r.U32(56); cbBits = r.U32(60); usage = r.U32(64);
        if (stretchDib) { rop = r.U32(68); wd = r.I32(72); hd = r.I32(76); }
        else { startScan = r.U32(68); scans = r.U32(72); wd = ws; hd = hs; }
    } else {
        xd = r.I32(24); yd = r.I32(28); wd = r.I32(32); hd = r.I32(36); rop = r.U32(40);
        xs = r.I32(44); ys = r.I32(48);
        usage = r.U32(80); offBmi = r.U32(84); cbBmi = r.U32(88); offBits = r.U32(92); cbBits = r.U32(96);
        // A plain bit-block transfer records no source size, so the source is as large as the
        // logical destination.
        if (r.type == EMR_STRETCHBLT) { ws = r.I32(100); hs = r.I32(104); }
        else { ws = wd; hs = hd; }
    }
    const int tx = X(xd), ty = Y(yd);
    // The size is the distance between two rounded corners, so neighbouring pieces meet exactly.
    // At ax = 1.5, a piece at 1 of width 1 runs from 2 to 3 and the next one starts at 3; rounding
    // the width 1.5 to 2 would overlap it. Adding in doubles also avoids overflow of xd + wd.
    // Mirrored axes give negative sizes.
    const int tw = Clamp(ax * xd + bx + ax * wd) - tx, th = Clamp(ay * yd + by + ay * hd) - ty;
    // The operation code in bits 16..23 is a truth table, and the source matters if flipping its
    // input changes a result. For SRCCOPY, 0xCC against 0x33 differs under the mask; for PATCOPY,
    // 0xF0 against 0x3C differs only in bits outside it.
    const bool usesSource = ((rop >> 2) ^ rop) & 0x00330000u;
    if (!usesSource || cbBmi == 0) {
        // An operation that needs a source but has no bitmap draws nothing.
        if (!dc || usesSource) return;
        if (rop == PATCOPY) {
            // A plain brush fill: the same pixels by the span filler.
            RECT fill{std::min(tx, tx + tw), std::min(ty, ty + th), std::max(tx, tx + tw), std::max(ty, ty + th)};
            FillRect(dc, &fill, static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
        } else {
            PatBlt(dc, tx, ty, tw, th, rop);
        }
        return;
    }
    bool bottomUp = false;
    // Decoding takes place in a check-only run too, since it is what validates the bitmap. For
    // SetDIBits records only the stored scans are decoded.
    QImage img = DecodeDib(r, offBmi, cbBmi, offBits, cbBits, usage, Palette(), &bottomUp, toDevice ? std::int64_t(scans) : 0);
    if (img.isNull() || !dc) return;
    // Example: a 100-row picture with ys = 0 and hs = 100, whose record holds 10 scans from scan
    // 20. The result is 20 + 10 - 0 - 100 = -70: the band's first decoded row is scan 29, 70 rows
    // below the top scan 99. The 64-bit sum and the clamp keep extreme fields from overflowing.
    if (toDevice && bottomUp) {
        // The band holds rows startScan .. startScan + scans counted from the
        // bottom; the source rectangle counts from the bottom as well.
        ys = static_cast<int>(std::clamp<std::int64_t>(std::int64_t(startScan) + img.height() - ys - hs, -(1 << 30), 1 << 30));
    } else if (stretchDib && bottomUp) {
        // In a 50-row image, ys = 10 and hs = 20 become row 20 from the top.
        ys = img.height() - ys - hs;   // DIB rows count from the bottom
    } else if (toDevice) {
        // Rows are stored top down, so the band's row 0 is picture row startScan.
        ys = static_cast<int>(std::clamp<std::int64_t>(std::int64_t(ys) - startScan, -(1 << 30), 1 << 30));
    }
    HBITMAP bm = CreateBitmapFromImage(img);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bm);
    // Equal sizes are copied pixel for pixel; a mirrored or scaled target takes the stretching
    // path.
    if (tw == ws && th == hs) BitBlt(dc, tx, ty, tw, th, mem, xs, ys, rop);
    else StretchBlt(dc, tx, ty, tw, th, mem, xs, ys, ws, hs, rop);
    // The bitmap is taken out of the memory DC before both are deleted, so neither is destroyed
    // while the other still uses it.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
}

// Executes one record. Cases read their fields before testing dc, so a null DC still rejects
// records that are too short; keep that order when adding a case. State that steers later parsing,
// such as the mapping, saves, objects and palette, is updated with or without a DC.
void Player::Record(const Rec& r) {
    std::vector<POINT> pts;
    switch (r.type) {
    // ---- State ----
    case EMR_SETMAPMODE: {
        const int mode = r.I32(8);
        if (mode < MM_TEXT || mode > MM_ANISOTROPIC) break;
        m.mode = mode;
        // The fixed modes ignore the extents; resetting them makes a later switch to a scalable
        // mode start at 1:1.
        if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) { m.wex = m.wey = m.vex = m.vey = 1; }
        Update();
        break;
    }
    case EMR_SETWINDOWORGEX: m.wox = r.I32(8); m.woy = r.I32(12); Update(); break;
    case EMR_SETVIEWPORTORGEX: m.vox = r.I32(8); m.voy = r.I32(12); Update(); break;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETVIEWPORTEXTEX: {
        const int cx = r.I32(8), cy = r.I32(12);
        // Extents count only in the two scalable modes, so the mode record has to come first. A
        // zero extent is ignored because Update divides by the window extent.
        if (cx == 0 || cy == 0 || (m.mode != MM_ISOTROPIC && m.mode != MM_ANISOTROPIC)) break;
        if (r.type == EMR_SETWINDOWEXTEX) { m.wex = cx; m.wey = cy; }
        else { m.vex = cx; m.vey = cy; }
        Update();
        break;
    }
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
        const int xn = r.I32(8), xd = r.I32(12), yn = r.I32(16), yd = r.I32(20);
        if (!xd || !yd || !xn || !yn || (m.mode != MM_ISOTROPIC && m.mode != MM_ANISOTROPIC)) break;
        double& ex = r.type == EMR_SCALEWINDOWEXTEX ? m.wex : m.vex;
        double& ey = r.type == EMR_SCALEWINDOWEXTEX ? m.wey : m.vey;
        ex = ex * xn / xd;
        ey = ey * yn / yd;
        // Repeated scaling can run to infinity or down to zero, either of which would spoil the
        // coefficients, so both extents fall back to 1.
        if (!std::isfinite(ex) || !std::isfinite(ey) || ex == 0 || ey == 0) { ex = 1; ey = 1; }
        Update();
        break;
    }
    case EMR_SETBKMODE: { const int v = r.I32(8); if (dc) SetBkMode(dc, v); break; }
    case EMR_SETPOLYFILLMODE: { const int v = r.I32(8); if (dc) SetPolyFillMode(dc, v); break; }
    case EMR_SETROP2: { const int v = r.I32(8); if (dc) SetROP2(dc, v); break; }
    case EMR_SETSTRETCHBLTMODE: { const int v = r.I32(8); if (dc) SetStretchBltMode(dc, v); break; }
    case EMR_SETTEXTALIGN: { const UINT v = r.U32(8); if (dc) SetTextAlign(dc, v); break; }
    case EMR_SETTEXTCOLOR: { const COLORREF v = r.U32(8) & 0xFFFFFF; if (dc) SetTextColor(dc, v); break; }
    case EMR_SETBKCOLOR: { const COLORREF v = r.U32(8) & 0xFFFFFF; if (dc) SetBkColor(dc, v); break; }
    case EMR_SETARCDIRECTION: { const int v = r.I32(8); if (dc) SetArcDirection(dc, v); break; }
    case EMR_SETBRUSHORGEX: {
        // The brush origin is in device units, so the picture's own mapping is left out and only
        // the d step applies.
        const int x = Clamp(dxOff + r.I32(8) * dxScale), y = Clamp(dyOff + r.I32(12) * dyScale);
        if (dc) SetBrushOrgEx(dc, x, y, nullptr);
        break;
    }
    case EMR_MOVETOEX: { const POINT p = P(r.I32(8), r.I32(12)); if (dc) MoveToEx(dc, p.x, p.y, nullptr); break; }
    case EMR_SAVEDC:
        // Skipping both pushes together keeps the level arithmetic of EMR_RESTOREDC right.
        if (saved.size() >= size_t(kMaxSaveDepth)) break;
        saved.push_back(m);
        if (dc) SaveDC(dc);
        break;
    case EMR_RESTOREDC: {
        const int n = r.I32(8);
        // Only relative levels are honoured: -1 is the latest save. A restore reaching past the
        // picture's own saves is ignored, so the caller's saved state cannot be popped.
        if (n >= 0 || size_t(-std::int64_t(n)) > saved.size()) break;
        const size_t k = size_t(-std::int64_t(n));
        m = saved[saved.size() - k];
        // With baseLevel 1 and three saves, the saves are DC levels 2, 3 and 4. For n = -2, k is
        // 2, the mapping is saved[1] and the level is 1 + 3 - 2 + 1 = 3, the matching second save.
        const int level = baseLevel + int(saved.size()) - int(k) + 1;
        saved.resize(saved.size() - k);
        Update();
        if (dc) RestoreDC(dc, level);
        break;
    }
    // ---- Objects ----
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_CREATEMONOBRUSH:
    case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_CREATEPALETTE: {
        const std::uint32_t ih = r.U32(8);
        // Object numbers are 16-bit, and 0 is kept for the metafile itself.
        if (ih == 0 || ih > 0xFFFF) r.Bad("names an object outside the table");
        Obj o;
        if (r.type == EMR_CREATEPEN) {
            o.kind = Obj::Pen;
            o.penStyle = r.U32(12);
            // The recorded width is a point and only its x, at 16, counts; the colour follows
            // after the unused y, at 24.
            o.penWidth = std::clamp(r.I32(16), 0, 1 << 16);
            o.lb.lbColor = r.U32(24) & 0xFFFFFF;
        } else if (r.type == EMR_EXTCREATEPEN) {
            // ih, offBmi, cbBmi, offBits, cbBits, then style, width, brush style, colour, hatch, entries.
            o.kind = Obj::Pen;
            o.extPen = true;
            o.penStyle = r.U32(28);
            o.penWidth = static_cast<int>(std::min<std::uint32_t>(r.U32(32), 1 << 16));
            o.lb.lbStyle = r.U32(36);
            o.lb.lbColor = r.U32(40) & 0xFFFFFF;
            o.lb.lbHatch = r.U32(44);
            const std::uint32_t entries = r.U32(48);
            // The entry count is checked even for pens that will not use the entries, and before
            // the first one is read.
            if (entries > (r.n - std::min<size_t>(r.n, 52)) / 4) r.Bad("is shorter than its dash entries");
            if ((o.penStyle & PS_STYLE_MASK) == PS_USERSTYLE)
                for (std::uint32_t i = 0; i < entries && i < 16; ++i) o.user.push_back(r.U32(52 + 4 * size_t(i)));
        } else if (r.type == EMR_CREATEBRUSHINDIRECT) {
            o.kind = Obj::Brush;
            o.lb.lbStyle = r.U32(12);
            o.lb.lbColor = r.U32(16) & 0xFFFFFF;
            o.lb.lbHatch = std::min<std::uint32_t>(r.U32(20), HS_DIAGCROSS);
        } else if (r.type == EMR_CREATEDIBPATTERNBRUSHPT || r.type == EMR_CREATEMONOBRUSH) {
            o.kind = Obj::Brush;
            // Indexed colours are resolved now, with the palette selected at creation, so a later
            // palette change does not alter the brush.
            o.pattern = DecodeDib(r, r.U32(16), r.U32(20), r.U32(24), r.U32(28), r.U32(12), Palette());
            // A pattern in a format that is not drawn becomes a solid mid-grey brush.
            if (o.pattern.isNull()) o.lb.lbColor = 0x808080;
        } else if (r.type == EMR_EXTCREATEFONTINDIRECTW) {
            o.kind = Obj::Font;
            // A wide LOGFONT has 28 bytes of fields and 32 two-byte characters, 92 in all. This
            // one check covers the direct r.p reads below.
            r.Need(12 + 92);
            LOGFONT& lf = o.lf;
            lf.lfHeight = r.I32(12); lf.lfWidth = r.I32(16); lf.lfEscapement = r.I32(20);
            lf.lfOrientation = r.I32(24); lf.lfWeight = r.I32(28);
            lf.lfItalic = r.p[32]; lf.lfUnderline = r.p[33]; lf.lfStrikeOut = r.p[34]; lf.lfCharSet = r.p[35];
            lf.lfOutPrecision = r.p[36]; lf.lfClipPrecision = r.p[37]; lf.lfQuality = r.p[38]; lf.lfPitchAndFamily = r.p[39];
            std::uint16_t face[LF_FACESIZE];
            size_t n = 0;
            // At most 31 characters are taken, so a name without a terminator still ends; n
            // carries the length.
            for (; n < LF_FACESIZE - 1; ++n) {
                face[n] = static_cast<std::uint16_t>(r.p[40 + 2 * n] | r.p[41 + 2 * n] << 8);
                if (!face[n]) break;
            }
            const std::string name = Utf16ToCp1251(face, n);
            std::strncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
            // Bounds the sizes before Realise multiplies them by the scale.
            lf.lfHeight = std::clamp<LONG>(lf.lfHeight, -(1 << 16), 1 << 16);
            lf.lfWidth = std::clamp<LONG>(lf.lfWidth, -(1 << 16), 1 << 16);
        } else {
            o.kind = Obj::Palette;
            // I16 is signed, so the mask turns -1 back into 65535.
            const unsigned count = static_cast<unsigned>(r.I16(14)) & 0xFFFF;
            r.Need(16 + size_t(count) * 4);
            for (unsigned i = 0; i < count; ++i) {
                const size_t at = 16 + 4 * size_t(i);
                o.entries.push_back(std::uint32_t(r.p[at]) << 16 | std::uint32_t(r.p[at + 1]) << 8 | r.p[at + 2]);
            }
        }
        // Reusing a number replaces the old description. What the DC has selected is a separate
        // handle and does not change until the next select.
        objects[ih] = std::move(o);
        break;
    }
    case EMR_SELECTOBJECT: Select(r, r.U32(8)); break;
    case EMR_SELECTPALETTE: {
        const std::uint32_t ih = r.U32(8);
        // The stock palette is treated as no palette.
        palette = (ih & ENHMETA_STOCK_OBJECT) ? 0 : ih;
        break;
    }
    // Removes only the description; a handle already selected in the DC goes on drawing.
    case EMR_DELETEOBJECT: objects.erase(r.U32(8)); break;
    // ---- Lines and shapes ----
    case EMR_LINETO: { const POINT p = P(r.I32(8), r.I32(12)); if (dc) LineTo(dc, p.x, p.y); break; }
    case EMR_POLYLINE: case EMR_POLYLINE16: case EMR_POLYGON: case EMR_POLYGON16:
    case EMR_POLYBEZIER: case EMR_POLYBEZIER16: case EMR_POLYBEZIERTO: case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO: case EMR_POLYLINETO16: {
        // Types from EMR_POLYBEZIER16 upward store 16-bit points.
        const bool shorts = r.type >= EMR_POLYBEZIER16;
        Points(r, shorts, pts, 28, r.U32(24));
        if (!dc) break;
        // The 16-bit types follow the same order as the 32-bit ones, so a shift maps one to the
        // other: EMR_POLYGON16 is one above EMR_POLYBEZIER16, as EMR_POLYGON is above
        // EMR_POLYBEZIER.
        const std::uint32_t base = shorts ? r.type - EMR_POLYBEZIER16 + EMR_POLYBEZIER : r.type;
        switch (base) {
        case EMR_POLYLINE: Polyline(dc, pts.data(), int(pts.size())); break;
        case EMR_POLYGON: Polygon(dc, pts.data(), int(pts.size())); break;
        case EMR_POLYBEZIER: PolyBezier(dc, pts.data(), DWORD(pts.size())); break;
        case EMR_POLYBEZIERTO: PolyBezierTo(dc, pts.data(), DWORD(pts.size())); break;
        case EMR_POLYLINETO: PolylineTo(dc, pts.data(), DWORD(pts.size())); break;
        default: break;
        }
        break;
    }
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16: {
        const bool shorts = r.type >= EMR_POLYBEZIER16;
        const std::uint32_t polys = r.U32(24), total = r.U32(28);
        if (polys > (r.n - std::min<size_t>(r.n, 32)) / 4) r.Bad("is shorter than its figures");
        std::vector<DWORD> counts(polys);
        std::uint64_t sum = 0;
        for (std::uint32_t i = 0; i < polys; ++i) { counts[i] = r.U32(32 + 4 * size_t(i)); sum += counts[i]; }
        // The point array is sized by total but walked by the counts, so a mismatch would read
        // past its end. The sum is 64-bit so that large counts cannot wrap round to a match.
        if (sum != total) r.Bad("has figure counts that do not add up");
        Points(r, shorts, pts, 32 + 4 * size_t(polys), total);
        if (!dc) break;
        if (r.type == EMR_POLYPOLYLINE || r.type == EMR_POLYPOLYLINE16) {
            PolyPolyline(dc, pts.data(), counts.data(), DWORD(polys));
        } else {
            std::vector<int> c(counts.begin(), counts.end());
            PolyPolygon(dc, pts.data(), c.data(), int(polys));
        }
        break;
    }
    case EMR_RECTANGLE: case EMR_ELLIPSE: case EMR_ROUNDRECT: {
        const RECT b = r.Rect(8);
        const POINT a = P(b.left, b.top), c = P(b.right, b.bottom);
        if (r.type == EMR_ROUNDRECT) {
            // Corner sizes are lengths, so they take the magnitude of the scale and no offset.
            const int cw = Clamp(std::fabs(ax) * r.I32(24)), ch = Clamp(std::fabs(ay) * r.I32(28));
            if (dc) RoundRect(dc, a.x, a.y, c.x, c.y, cw, ch);
        } else if (dc) {
            if (r.type == EMR_RECTANGLE) Rectangle(dc, a.x, a.y, c.x, c.y);
            else Ellipse(dc, a.x, a.y, c.x, c.y);
        }
        break;
    }
    case EMR_ARC: case EMR_CHORD: case EMR_PIE: case EMR_ARCTO: {
        const RECT b = r.Rect(8);
        const POINT a = P(b.left, b.top), c = P(b.right, b.bottom);
        const POINT s = P(r.I32(24), r.I32(28)), e = P(r.I32(32), r.I32(36));
        if (!dc) break;
        // A mirrored mapping turns the arc the other way round.
        int dir = 0;
        // The previous direction is kept and put back after the arc, so the picture's own setting
        // survives. Zero means nothing was changed.
        if (Flipped()) dir = SetArcDirection(dc, GetArcDirection(dc) == AD_CLOCKWISE ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE);
        switch (r.type) {
        case EMR_ARC: Arc(dc, a.x, a.y, c.x, c.y, s.x, s.y, e.x, e.y); break;
        case EMR_CHORD: Chord(dc, a.x, a.y, c.x, c.y, s.x, s.y, e.x, e.y); break;
        case EMR_PIE: Pie(dc, a.x, a.y, c.x, c.y, s.x, s.y, e.x, e.y); break;
        default: ArcTo(dc, a.x, a.y, c.x, c.y, s.x, s.y, e.x, e.y); break;
        }
        if (dir) SetArcDirection(dc, dir);
        break;
    }
    case EMR_SETPIXELV: {
        const POINT p = P(r.I32(8), r.I32(12));
        const COLORREF c = r.U32(16) & 0xFFFFFF;
        if (dc) SetPixelV(dc, p.x, p.y, c);
        break;
    }
    // ---- Text ----
    case EMR_EXTTEXTOUTA: Text(r, false); break;
    case EMR_EXTTEXTOUTW: Text(r, true); break;
    // ---- Clipping ----
    case EMR_INTERSECTCLIPRECT: case EMR_EXCLUDECLIPRECT: {
        const RECT b = r.Rect(8);
        if (!dc) break;
        int l = X(b.left), t = Y(b.top), rr = X(b.right), bb = Y(b.bottom);
        // Mirroring can exchange the edges. Neither operation below can enlarge the clip, so base
        // need not be applied again.
        if (l > rr) std::swap(l, rr);
        if (t > bb) std::swap(t, bb);
        if (r.type == EMR_INTERSECTCLIPRECT) IntersectClipRect(dc, l, t, rr, bb);
        else ExcludeClipRect(dc, l, t, rr, bb);
        break;
    }
    case EMR_OFFSETCLIPRGN: {
        // A shift is a distance: it takes the scale with its sign but not the offset.
        const int dx = Clamp(ax * r.I32(8)), dy = Clamp(ay * r.I32(12));
        if (!dc) break;
        OffsetClipRgn(dc, dx, dy);
        // The moved clip may stick out of the target, so it is cut back.
        ExtSelectClipRgn(dc, base, RGN_AND);
        break;
    }
    case EMR_EXTSELECTCLIPRGN: {
        const std::uint32_t cb = r.U32(8);
        const int mode = r.I32(12);
        if (mode < RGN_AND || mode > RGN_COPY) r.Bad("has an unknown clip mode");
        if (cb == 0) {
            if (mode != RGN_COPY) r.Bad("combines the clip with no region");
            if (dc) SetClip(nullptr, RGN_COPY);
            break;
        }
        QRegion rgn = DeviceRegion(r, 16, cb);
        if (!dc) break;
        HRGN h = RegionHandle(rgn);
        SetClip(h, mode);
        // The DC keeps its own copy of the clip, so the region is released here.
        DeleteObject(h);
        break;
    }
    case EMR_SELECTCLIPPATH: {
        const int mode = r.I32(8);
        // Depending on the mode, the path may add area outside the target; intersecting with base
        // removes it.
        if (dc) { SelectClipPath(dc, mode); ExtSelectClipRgn(dc, base, RGN_AND); }
        break;
    }
    // ---- Paths ----
    case EMR_BEGINPATH: if (dc) BeginPath(dc); break;
    case EMR_ENDPATH: if (dc) EndPath(dc); break;
    case EMR_CLOSEFIGURE: if (dc) CloseFigure(dc); break;
    case EMR_ABORTPATH: if (dc) AbortPath(dc); break;
    case EMR_FILLPATH: if (dc) FillPath(dc); break;
    case EMR_STROKEPATH: if (dc) StrokePath(dc); break;
    case EMR_STROKEANDFILLPATH: if (dc) StrokeAndFillPath(dc); break;
    case EMR_WIDENPATH: if (dc) WidenPath(dc); break;
    // ---- Regions ----
    case EMR_FILLRGN: case EMR_FRAMERGN: case EMR_PAINTRGN: case EMR_INVERTRGN: {
        const std::uint32_t cb = r.U32(24);
        const bool withBrush = r.type == EMR_FILLRGN || r.type == EMR_FRAMERGN;
        // Region data starts after the fixed fields: at 28 for paint and invert, at 32 after a
        // brush number, and at 40 when a frame width and height follow it.
        const size_t at = r.type == EMR_FRAMERGN ? 40 : withBrush ? 32 : 28;
        const std::uint32_t ih = withBrush ? r.U32(28) : 0;
        // A frame stays at least one unit thick at small scales.
        const int fw = r.type == EMR_FRAMERGN ? std::max(1, Clamp(std::fabs(ax) * r.I32(32))) : 0;
        const int fh = r.type == EMR_FRAMERGN ? std::max(1, Clamp(std::fabs(ay) * r.I32(36))) : 0;
        QRegion rgn = DeviceRegion(r, at, cb);
        if (!dc) break;
        HRGN h = RegionHandle(rgn);
        HBRUSH b = nullptr;
        if (withBrush) {
            if (ih & ENHMETA_STOCK_OBJECT) {
                HGDIOBJ o = (ih & ~ENHMETA_STOCK_OBJECT) <= DC_PEN ? GetStockObject(int(ih & ~ENHMETA_STOCK_OBJECT)) : nullptr;
                if (o && GetObjectType(o) == OBJ_BRUSH) b = static_cast<HBRUSH>(o);
            } else {
                auto it = objects.find(ih);
                // Made for this one record and deleted below. A missing object or one of another
                // kind leaves b null, and filling or framing is then skipped.
                if (it != objects.end() && it->second.kind == Obj::Brush) b = static_cast<HBRUSH>(Realise(it->second));
            }
        }
        switch (r.type) {
        case EMR_FILLRGN: if (b) FillRgn(dc, h, b); break;
        case EMR_FRAMERGN: if (b) FrameRgn(dc, h, b, std::min(fw, 4096), std::min(fh, 4096)); break;
        case EMR_PAINTRGN: PaintRgn(dc, h); break;
        default: InvertRgn(dc, h); break;
        }
        // Stock brushes are shared and not ours to delete.
        if (b && !(ih & ENHMETA_STOCK_OBJECT)) DeleteObject(b);
        DeleteObject(h);
        break;
    }
    // ---- Bitmaps ----
    case EMR_BITBLT: r.Need(100); Blit(r); break;
    // The larger minimum covers the source size at 100 and 104, which only this layout has.
    case EMR_STRETCHBLT: r.Need(108); Blit(r); break;
    case EMR_STRETCHDIBITS: r.Need(80); Blit(r); break;
    case EMR_SETDIBITSTODEVICE: r.Need(76); Blit(r); break;
    default: break;   // comments (extended records among them) and records without a drawing here
    }
}

// Reads the header, fits the recorded frame to the target, puts the DC in a known state and plays
// the records in order. A target whose right lies left of its left, or bottom above its top, gives
// a negative scale and a mirrored picture.
void Player::Run(const RECT& target) {
    h = ReadEnhancedHeader(f);
    // The frame in reference-device pixels is stretched over the target.
    const double fl = double(h.Frame.left) * PxPerMmX() / 100, ft = double(h.Frame.top) * PxPerMmY() / 100;
    // The frame is in hundredths of a millimetre: 21000 units at 4 pixels per millimetre are 840
    // pixels.
    double fw = (double(h.Frame.right) - h.Frame.left) * PxPerMmX() / 100, fh = (double(h.Frame.bottom) - h.Frame.top) * PxPerMmY() / 100;
    double ol = fl, ot = ft;
    // The negated test also catches NaN. The bounds are used instead; their edges are inclusive,
    // so 0..99 is 100 pixels wide, hence the + 1.
    if (!(fw > 0 && fh > 0)) {
        ol = h.Bounds.left; ot = h.Bounds.top;
        fw = double(h.Bounds.right) - h.Bounds.left + 1;
        fh = double(h.Bounds.bottom) - h.Bounds.top + 1;
    }
    const double tw = double(target.right) - target.left, th = double(target.bottom) - target.top;
    // A frame that is the target's size to the pixel is played 1:1, so a
    // picture drawn at its own size is exactly the drawing it recorded.
    dxScale = std::lround(fw) == std::lround(tw) ? 1.0 : tw / fw;
    // Each axis is compared separately, so one can be 1:1 while the other is stretched.
    dyScale = std::lround(fh) == std::lround(th) ? 1.0 : th / fh;
    // At 1:1 the origin is rounded so that the shift is a whole number of units: origin 10.4 and
    // target 100 give 90, and recorded pixel 10 falls exactly on 100.
    dxOff = target.left - (dxScale == 1.0 ? std::round(ol) : ol * dxScale);
    dyOff = target.top - (dyScale == 1.0 ? std::round(ot) : ot * dyScale);
    Update();
    if (dc) {
        // Comes before any change to the DC, so the restore at the end brings back the caller's
        // full state.
        baseLevel = SaveDC(dc);
        base = CreateRectRgn(0, 0, 0, 0);
        // The target's clip, narrowed to the target rectangle.
        RECT t = target;
        if (t.left > t.right) std::swap(t.left, t.right);
        if (t.top > t.bottom) std::swap(t.top, t.bottom);
        IntersectClipRect(dc, t.left, t.top, t.right, t.bottom);
        // Taken after the intersection, which guarantees that there is a clip to copy; GetClipRgn
        // needs the existing region made above.
        GetClipRgn(dc, base);
        // Records assume the defaults of a fresh DC, so what the caller had selected or set must
        // not leak into the picture.
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, 0xFFFFFF);
        SetTextColor(dc, 0);
        SetTextAlign(dc, TA_NOUPDATECP);
        SetROP2(dc, R2_COPYPEN);
        SetPolyFillMode(dc, ALTERNATE);
        SetArcDirection(dc, AD_COUNTERCLOCKWISE);
        SetStretchBltMode(dc, BLACKONWHITE);
        SetTextCharacterExtra(dc, 0);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        MoveToEx(dc, X(0), Y(0), nullptr);
    }
    // Runs on normal return and when a record throws. Restoring to baseLevel also discards saves
    // the picture never restored, and base is freed after the DC has gone back to its old clip.
    struct Restore {
        Player* p;
        ~Restore() {
            if (!p->dc) return;
            RestoreDC(p->dc, p->baseLevel);
            DeleteObject(p->base);
        }
    } restore{this};
    // The size field of the header record tells where the first played record begins. The header
    // counts as record 1, so that one is reported as 2.
    const size_t start = MetaGet32(f, 4);
    int index = 1;
    for (size_t at = start; at + 8 <= f.size();) {
        const std::uint32_t type = MetaGet32(f, at), size = MetaGet32(f, at + 4);
        // A size that cannot be right ends the playback quietly, keeping what is drawn so far,
        // unlike bad fields inside a record, which raise. The minimum of 8 also guarantees that
        // the loop moves on.
        if (size < 8 || size > f.size() - at) break;
        if (type == EMR_EOF) break;
        ++index;
        Record(Rec{f.data() + at, size, index, type});
        at += size;
    }
}

}  // namespace

// A dry run without a DC: it raises EInvalidGraphic for malformed records. The target only has to
// have a non-zero size, since nothing is drawn.
void CheckEnhancedMetafile(const std::vector<std::uint8_t>& emf) {
    Player p(nullptr, emf);
    p.Run(RECT{0, 0, 100, 100});
}

// An error in the middle of the picture reaches the caller after the DC state has been restored;
// records already drawn stay on the surface.
void PlayEnhancedMetafile(HDC dc, const std::vector<std::uint8_t>& emf, const RECT& rect) {
    if (!dc) return;
    Player p(dc, emf);
    p.Run(rect);
}
