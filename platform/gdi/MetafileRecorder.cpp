// MetafileRecorder: drawing calls recorded as enhanced-metafile records.
#include "platform/gdi/MetafileRecorder.h"

#include "platform/gdi/GdiPrivate.h"
#include "platform/gdi/MetafileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

// Turns GDI drawing calls on a registered DC into enhanced-metafile records. A drawing method
// first runs Sync, which compares the DC with the state the records have set so far and writes
// just the differences, then appends its own record; pens, brushes and fonts go through a
// content-keyed table of limited size. Because Sync reads the DC, a call must be recorded before
// the DC moves its position or changes its clip. Work that needs the finished result, such as
// captured pixels or a combined clip, is left pending until the outermost TRecordScope ends.
// Finish deletes the remaining objects and closes the file.
int GRecordingDCs = 0;

namespace {

// A function-local static is built on first use, so recorders may register during static
// initialisation whatever the order of the source files.
std::unordered_map<HDC, TMetafileRecorder*>& Recorders() {
    static std::unordered_map<HDC, TMetafileRecorder*> r;
    return r;
}

// More objects than this alive in a recording: the least recently used goes.
constexpr size_t kMaxObjects = 64;

// Bits 16 to 23 of a raster operation are its truth table, in which entries two apart differ in
// the source bit alone. If such a pair differs, the source matters: SRCCOPY has 0xCC, and (0x33 ^
// 0xCC) & 0x33 is 0x33; PATCOPY has 0xF0, and (0x3C ^ 0xF0) & 0x33 is 0.
bool UsesSource(DWORD rop) { return ((rop >> 2) ^ rop) & 0x00330000u; }

// An object's content: equal content shares one table entry.
struct ObjKey {
    int kind = 0;   // OBJ_PEN, OBJ_BRUSH, OBJ_FONT
    std::vector<std::uint8_t> bytes;
    // Byte order as vector's own <, spelt out: GCC 12 misreads the length of
    // the memcmp inside vector's comparison and warns.
    bool operator<(const ObjKey& o) const {
        if (kind != o.kind) return kind < o.kind;
        const size_t n = std::min(bytes.size(), o.bytes.size());
        // When either key is empty, memcmp is skipped, so it is not handed a null data pointer;
        // the lengths then decide.
        if (const int c = n ? std::memcmp(bytes.data(), o.bytes.data(), n) : 0) return c < 0;
        return bytes.size() < o.bytes.size();
    }
    bool operator==(const ObjKey& o) const { return kind == o.kind && bytes == o.bytes; }
};

// Appends the raw object bytes, so T must be trivially copyable. Create reads the values back by
// fixed offset, which ties the order of Put calls in the key builders to the offsets there.
template <class T>
void Put(std::vector<std::uint8_t>& v, const T& x) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&x);
    v.insert(v.end(), p, p + sizeof x);
}

}  // namespace

TMetafileRecorder* RecorderOf(HDC dc) {
    auto it = Recorders().find(dc);
    return it == Recorders().end() ? nullptr : it->second;
}

// Scopes nest when one drawing call is carried out through others on the same DC. FOuter is true
// just for the scope that found the depth at zero, which lets the caller record the outer call and
// not its inner steps. A null recorder makes the scope do nothing.
TRecordScope::TRecordScope(TMetafileRecorder* r) : FRecorder(r) {
    if (!r) return;
    FOuter = r->FDepth == 0;
    ++r->FDepth;
}

TRecordScope::~TRecordScope() {
    if (!FRecorder) return;
    // Pending work runs when the depth returns to zero, by which time the inner calls have
    // finished too.
    if (--FRecorder->FDepth == 0) FRecorder->Captured();
}

// The state the records have set so far, as the playing DC will have it; a
// saved copy per SaveDC recorded.
struct RecordedState {
    ObjKey pen, brush, font;
    // The starting values are those of a fresh DC, since that is what the playing DC has before
    // the first record. A DC that still has them at the first drawing therefore gets no records
    // for them.
    int penStock = BLACK_PEN, brushStock = WHITE_BRUSH, fontStock = SYSTEM_FONT;   // -1: a table object
    COLORREF textColor = 0, bkColor = 0xFFFFFF;
    int bkMode = OPAQUE, rop2 = R2_COPYPEN, fillMode = ALTERNATE, arcDir = AD_COUNTERCLOCKWISE, stretchMode = BLACKONWHITE;
    UINT textAlign = 0;
    int mapMode = MM_TEXT;
    POINT winOrg{}, vpOrg{};
    SIZE winExt{1, 1}, vpExt{1, 1};
    bool hasClip = false;
    QRegion clip;
    // False when a record moved the position to a point not worked out here; the next record that
    // needs the position then gets an explicit move first.
    bool posKnown = true;
    POINT pos{};
};

struct TMetafileRecorder::Impl : RecordedState {
    HDC dc;
    TEmfBuilder b;
    // Scratch region that GetClipRgn fills again on each query; it is owned here and deleted with
    // the Impl.
    HRGN clipProbe = CreateRectRgn(0, 0, 0, 0);
    std::vector<RecordedState> saved;
    // A clip call was recorded: its result is taken from the DC once it ran.
    bool adoptClip = false;
    // Objects in the table: content -> index, with the order of last use.
    std::map<ObjKey, std::uint32_t> table;
    std::map<std::uint32_t, std::uint64_t> lastUse;
    std::vector<std::uint32_t> freeSlots;
    // Index 0 of a metafile's handle table stands for the metafile itself, so objects start at 1.
    std::uint32_t nextSlot = 1;
    std::uint64_t clock = 0;
    // Highest index handed out. Finish needs it for the handle count, and it does not fall when
    // objects are deleted.
    std::uint32_t maxSlot = 0;
    bool hasCapture = false;
    RECT capture{};

    explicit Impl(HDC d) : dc(d) {}
    ~Impl() { DeleteObject(clipProbe); }

    // Words are taken as 64-bit so that signed coordinates and unsigned colours or flags fit in
    // one list without narrowing. The cast keeps the low 32 bits: -1 is written as 0xFFFFFFFF.
    void Rec(std::uint32_t type, std::initializer_list<std::int64_t> words) {
        size_t at = b.Begin(type);
        for (std::int64_t x : words) b.U32(static_cast<std::uint32_t>(x));
        b.End(at);
    }
    void Bounds() { b.Rect(RECT{0, 0, 0, 0}); }   // the records' own bounds: set at Finish

    // DC_PEN and DC_BRUSH count as non-stock because their colour belongs to the DC and can change
    // under the same handle. With -1 they become table objects whose key holds the colour of the
    // moment.
    static int StockIndex(HGDIOBJ h) {
        if (!LiveObjectOf(h) || !ObjectOf(h)->stock) return -1;
        for (int i = 0; i <= DC_PEN; ++i)
            if (GetStockObject(i) == h && i != DC_PEN && i != DC_BRUSH) return i;
        return -1;
    }

    // Key layout, read back by Create: style at byte 0, width at 4, colour at 8, user dash entries
    // from 12 on.
    ObjKey PenKey(HPEN h) {
        ObjKey k;
        k.kind = OBJ_PEN;
        const GdiPen* p = static_cast<const GdiPen*>(ObjectOf(h));
        Put(k.bytes, p->style);
        Put(k.bytes, p->width);
        Put(k.bytes, p->dcPen ? GetDCPenColor(dc) : p->color);
        for (DWORD d : p->user) Put(k.bytes, d);
        return k;
    }
    // Key layout, read back by Create: style at byte 0, colour at 4, hatch at 8. A pattern adds
    // its width at 12, height at 16 and 32-bit pixels from 20, so an 8 by 8 pattern gives 20 + 256
    // = 276 bytes. Holding the pixels in the key lets two brushes with the same picture share an
    // index.
    ObjKey BrushKey(HBRUSH h) {
        ObjKey k;
        k.kind = OBJ_BRUSH;
        const GdiBrush* p = static_cast<const GdiBrush*>(ObjectOf(h));
        Put(k.bytes, p->style);
        Put(k.bytes, p->dcBrush ? GetDCBrushColor(dc) : p->color);
        Put(k.bytes, p->hatch);
        if (p->style == BS_PATTERN && !p->pattern.isNull()) {
            const QImage img = p->pattern.convertToFormat(QImage::Format_RGB32);
            Put(k.bytes, img.width());
            Put(k.bytes, img.height());
            for (int y = 0; y < img.height(); ++y) {
                const auto* line = img.constScanLine(y);
                k.bytes.insert(k.bytes.end(), line, line + 4 * img.width());
            }
        }
        return k;
    }
    ObjKey FontKey(HFONT h) {
        ObjKey k;
        k.kind = OBJ_FONT;
        LOGFONT lf = static_cast<const GdiFont*>(ObjectOf(h))->lf;
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        const size_t n = std::strlen(lf.lfFaceName);
        // Clears what follows the terminator, as leftover bytes there would make equal fonts
        // compare as different and fill the table with duplicates.
        std::memset(lf.lfFaceName + n, 0, LF_FACESIZE - n);
        Put(k.bytes, lf);
        return k;
    }

    // The creation record of an object from its content.
    void Create(const ObjKey& k, std::uint32_t ih) {
        const std::uint8_t* p = k.bytes.data();
        auto get32 = [&](size_t at) { std::uint32_t v; std::memcpy(&v, p + at, 4); return v; };
        if (k.kind == OBJ_PEN) {
            const DWORD style = get32(0);
            const int width = static_cast<int>(get32(4));
            const COLORREF color = get32(8);
            // The 12 bytes before the entries are style, width and colour; a key of 20 bytes thus
            // has (20 - 12) / 4 = 2 dash entries.
            const size_t entries = (k.bytes.size() - 12) / 4;
            // The plain pen record has no room for dash entries or geometric attributes, so these
            // pens take the extended one.
            if ((style & PS_TYPE_MASK) == PS_GEOMETRIC || entries) {
                size_t at = b.Begin(EMR_EXTCREATEPEN);
                b.U32(ih);
                b.U32(0); b.U32(0); b.U32(0); b.U32(0);   // no brush bitmap
                b.U32(style); b.U32(std::uint32_t(width)); b.U32(BS_SOLID); b.U32(color); b.U32(0);
                b.U32(std::uint32_t(entries));
                for (size_t i = 0; i < entries; ++i) b.U32(get32(12 + 4 * i));
                b.End(at);
            } else {
                Rec(EMR_CREATEPEN, {ih, style, width, 0, color});
            }
        } else if (k.kind == OBJ_BRUSH) {
            const UINT style = get32(0);
            const COLORREF color = get32(4);
            const int hatch = static_cast<int>(get32(8));
            if (style == BS_PATTERN && k.bytes.size() > 20) {
                const int w = static_cast<int>(get32(12)), h = static_cast<int>(get32(16));
                size_t at = b.Begin(EMR_CREATEDIBPATTERNBRUSHPT);
                b.U32(ih);
                b.U32(DIB_RGB_COLORS);
                // Offsets count from the start of the record: 8 bytes of type and size plus six
                // words make 32, the 40-byte bitmap header follows, and the pixels begin at 72.
                // The negative height in that header marks the rows as top-down, the order in
                // which the key holds them.
                b.U32(32); b.U32(40); b.U32(72); b.U32(std::uint32_t(w * h * 4));
                b.U32(40); b.I32(w); b.I32(-h); b.U16(1); b.U16(32); b.U32(BI_RGB); b.U32(std::uint32_t(w * h * 4));
                b.U32(3780); b.U32(3780); b.U32(0); b.U32(0);
                b.Bytes(p + 20, size_t(w) * size_t(h) * 4);
                b.End(at);
            } else {
                // A pattern brush whose key has no pixels is written as a solid brush of its
                // colour, since this record cannot carry a pattern.
                Rec(EMR_CREATEBRUSHINDIRECT, {ih, style == BS_PATTERN ? BS_SOLID : style, color, hatch});
            }
        } else {
            LOGFONT lf;
            std::memcpy(&lf, p, sizeof lf);
            size_t at = b.Begin(EMR_EXTCREATEFONTINDIRECTW);
            b.U32(ih);
            b.I32(lf.lfHeight); b.I32(lf.lfWidth); b.I32(lf.lfEscapement); b.I32(lf.lfOrientation); b.I32(lf.lfWeight);
            b.U8(lf.lfItalic); b.U8(lf.lfUnderline); b.U8(lf.lfStrikeOut); b.U8(lf.lfCharSet);
            b.U8(lf.lfOutPrecision); b.U8(lf.lfClipPrecision); b.U8(lf.lfQuality); b.U8(lf.lfPitchAndFamily);
            const std::vector<std::uint16_t> face = Cp1251ToUtf16(lf.lfFaceName);
            // The face name has a fixed field of LF_FACESIZE units; shorter names are padded with
            // zeros and the last unit stays zero, so a long name is cut but still terminated.
            for (size_t i = 0; i < LF_FACESIZE; ++i) b.U16(i < face.size() && i < LF_FACESIZE - 1 ? face[i] : 0);
            b.End(at);
        }
    }

    // The table index of an object's content, created when new.
    std::uint32_t Index(const ObjKey& k) {
        auto it = table.find(k);
        if (it != table.end()) {
            lastUse[it->second] = ++clock;
            return it->second;
        }
        // Evicting before a slot is chosen lets the new object take the freed index: with 64
        // objects in the table, the 65th content reuses the victim's index and maxSlot does not
        // grow.
        if (table.size() >= kMaxObjects) Evict();
        std::uint32_t ih;
        if (!freeSlots.empty()) { ih = freeSlots.back(); freeSlots.pop_back(); }
        else ih = nextSlot++;
        maxSlot = std::max(maxSlot, ih);
        Create(k, ih);
        table[k] = ih;
        lastUse[ih] = ++clock;
        return ih;
    }
    // Marks an object used when no select record is needed; otherwise a pen selected once and
    // drawn with for long would look old as soon as another is selected.
    void Touch(const ObjKey& k) {
        auto it = table.find(k);
        if (it != table.end()) lastUse[it->second] = ++clock;
    }
    void Evict() {
        // The least recently used object that is not selected now.
        const ObjKey* victim = nullptr;
        std::uint64_t oldest = ~std::uint64_t(0);
        for (const auto& [k, ih] : table) {
            // Selected objects are passed over, since deleting one would pull it from under the
            // records that follow. At most three can be selected, so a full table still yields a
            // victim.
            if ((penStock < 0 && k == pen) || (brushStock < 0 && k == brush) || (fontStock < 0 && k == font)) continue;
            if (lastUse[ih] < oldest) { oldest = lastUse[ih]; victim = &k; }
        }
        if (!victim) return;
        const std::uint32_t ih = table[*victim];
        Rec(EMR_DELETEOBJECT, {ih});
        lastUse.erase(ih);
        freeSlots.push_back(ih);
        table.erase(*victim);
    }

    // A stock object is selected by its flagged index and takes no table slot. Other pens are
    // compared by content and not by handle, so a handle reused for a different pen is noticed,
    // and a new handle with equal content writes nothing.
    void SelectPen(HPEN h) {
        const int stock = StockIndex(h);
        if (stock >= 0) {
            if (penStock != stock) { Rec(EMR_SELECTOBJECT, {ENHMETA_STOCK_OBJECT | std::uint32_t(stock)}); penStock = stock; }
            return;
        }
        ObjKey k = PenKey(h);
        // The test of penStock matters because pen keeps its old key while a stock pen is
        // selected; without it, going back to the earlier pen would write no select record.
        if (penStock < 0 && k == pen) { Touch(k); return; }
        const std::uint32_t ih = Index(k);
        Rec(EMR_SELECTOBJECT, {ih});
        pen = std::move(k);
        penStock = -1;
    }
    void SelectBrush(HBRUSH h) {
        const int stock = StockIndex(h);
        if (stock >= 0) {
            if (brushStock != stock) { Rec(EMR_SELECTOBJECT, {ENHMETA_STOCK_OBJECT | std::uint32_t(stock)}); brushStock = stock; }
            return;
        }
        ObjKey k = BrushKey(h);
        if (brushStock < 0 && k == brush) { Touch(k); return; }
        const std::uint32_t ih = Index(k);
        Rec(EMR_SELECTOBJECT, {ih});
        brush = std::move(k);
        brushStock = -1;
    }
    void SelectFont(HFONT h) {
        const int stock = StockIndex(h);
        if (stock >= 0) {
            if (fontStock != stock) { Rec(EMR_SELECTOBJECT, {ENHMETA_STOCK_OBJECT | std::uint32_t(stock)}); fontStock = stock; }
            return;
        }
        ObjKey k = FontKey(h);
        if (fontStock < 0 && k == font) { Touch(k); return; }
        const std::uint32_t ih = Index(k);
        Rec(EMR_SELECTOBJECT, {ih});
        font = std::move(k);
        fontStock = -1;
    }

    // Writes a 32-byte header and 16 bytes for each rectangle; callers state the size as 32 + 16 *
    // rectCount, and the two must agree. QRect's right and bottom are inclusive while RECT's are
    // exclusive, hence the + 1.
    void RegionData(const QRegion& rgn) {
        const QRect box = rgn.boundingRect();
        const int n = rgn.rectCount();
        b.U32(32); b.U32(1); b.U32(std::uint32_t(n)); b.U32(std::uint32_t(n * 16));
        b.Rect(RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1});
        for (const QRect& r : rgn) b.Rect(RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    }

    static constexpr unsigned kPos = 1, kText = 2;
    // The DC's state written where it differs from what was recorded last.
    void Sync(unsigned needs, UINT align = 0, HBRUSH brushOverride = nullptr) {
        SyncMapping();
        SyncClip();
        SyncRest(needs, align, brushOverride);
    }
    void SyncMapping() {
        // Mapping first: objects and clips are read in its terms.
        const int mm = GetMapMode(dc);
        if (mm != mapMode) {
            Rec(EMR_SETMAPMODE, {mm});
            mapMode = mm;
            // The other modes fix their own extents, so the tracked ones go back to the starting
            // values and are compared afresh when a scalable mode returns.
            if (mm != MM_ISOTROPIC && mm != MM_ANISOTROPIC) { winExt = SIZE{1, 1}; vpExt = SIZE{1, 1}; }
        }
        if (mm == MM_ISOTROPIC || mm == MM_ANISOTROPIC) {
            SIZE we, ve;
            GetWindowExtEx(dc, &we);
            GetViewportExtEx(dc, &ve);
            // The window extent goes before the viewport extent: in MM_ISOTROPIC, setting the
            // viewport adjusts it to the window extent then in force.
            if (we.cx != winExt.cx || we.cy != winExt.cy) { Rec(EMR_SETWINDOWEXTEX, {we.cx, we.cy}); winExt = we; }
            if (ve.cx != vpExt.cx || ve.cy != vpExt.cy) { Rec(EMR_SETVIEWPORTEXTEX, {ve.cx, ve.cy}); vpExt = ve; }
        }
        POINT wo, vo;
        GetWindowOrgEx(dc, &wo);
        GetViewportOrgEx(dc, &vo);
        if (wo.x != winOrg.x || wo.y != winOrg.y) { Rec(EMR_SETWINDOWORGEX, {wo.x, wo.y}); winOrg = wo; }
        if (vo.x != vpOrg.x || vo.y != vpOrg.y) { Rec(EMR_SETVIEWPORTORGEX, {vo.x, vo.y}); vpOrg = vo; }
    }
    void SyncClip() {
        const bool has = GetClipRgn(dc, clipProbe) == 1;
        const QRegion& now = static_cast<GdiRegion*>(ObjectOf(clipProbe))->rgn;
        // The regions are compared just when a clip exists, because GetClipRgn leaves the probe
        // with old contents otherwise.
        if (has != hasClip || (has && now != clip)) {
            size_t at = b.Begin(EMR_EXTSELECTCLIPRGN);
            if (has) {
                b.U32(std::uint32_t(32 + 16 * now.rectCount()));
                b.U32(RGN_COPY);
                RegionData(now);
                clip = now;
            } else {
                // A zero data size with RGN_COPY removes the clip on replay, which differs from an
                // empty region that would hide everything.
                b.U32(0);
                b.U32(RGN_COPY);
                clip = QRegion();
            }
            b.End(at);
            hasClip = has;
        }
    }
    void SyncRest(unsigned needs, UINT align, HBRUSH brushOverride) {
        SelectPen(static_cast<HPEN>(GetCurrentObject(dc, OBJ_PEN)));
        SelectBrush(brushOverride ? brushOverride : static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
        if (needs & kText) SelectFont(static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT)));
        // Modes and colours.
        auto mode = [&](std::uint32_t type, auto now, auto& last) {
            if (now != last) { Rec(type, {static_cast<std::int64_t>(now)}); last = now; }
        };
        mode(EMR_SETBKMODE, GetBkMode(dc), bkMode);
        mode(EMR_SETBKCOLOR, GetBkColor(dc), bkColor);
        mode(EMR_SETROP2, GetROP2(dc), rop2);
        mode(EMR_SETPOLYFILLMODE, GetPolyFillMode(dc), fillMode);
        mode(EMR_SETARCDIRECTION, GetArcDirection(dc), arcDir);
        mode(EMR_SETSTRETCHBLTMODE, GetStretchBltMode(dc), stretchMode);
        if (needs & kText) {
            mode(EMR_SETTEXTCOLOR, GetTextColor(dc), textColor);
            mode(EMR_SETTEXTALIGN, align, textAlign);
        }
        if (needs & kPos) {
            POINT p;
            GetCurrentPositionEx(dc, &p);
            // In a chain of connected lines the DC's position equals the end of the last record,
            // so no move is written between them.
            if (!posKnown || p.x != pos.x || p.y != pos.y) { Rec(EMR_MOVETOEX, {p.x, p.y}); pos = p; posKnown = true; }
        }
    }

    void Points(const POINT* pts, int n) {
        for (int i = 0; i < n; ++i) { b.I32(pts[i].x); b.I32(pts[i].y); }
    }

    // A top-down 32-bit DIB of an image: info at Fixed, bits after it.
    void Dib(size_t recordAt, size_t fixed, const QImage& src) {
        const QImage img = src.convertToFormat(QImage::Format_RGB32);
        const std::uint32_t bits = std::uint32_t(img.width()) * std::uint32_t(img.height()) * 4;
        (void)recordAt;
        (void)fixed;
        b.U32(40); b.I32(img.width()); b.I32(-img.height()); b.U16(1); b.U16(32); b.U32(BI_RGB); b.U32(bits);
        b.U32(3780); b.U32(3780); b.U32(0); b.U32(0);
        for (int y = 0; y < img.height(); ++y) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
            // The top byte is cleared: Format_RGB32 fills it with 0xFF, while a BI_RGB bitmap
            // leaves it reserved.
            for (int x = 0; x < img.width(); ++x) b.U32(line[x] & 0xFFFFFF);
        }
    }

    // A bitmap record of image drawn at (x, y, w, h) logical, from source (0, 0, iw, ih).
    void StretchImage(int x, int y, int w, int h, const QImage& img, DWORD rop) {
        size_t at = b.Begin(EMR_STRETCHDIBITS);
        Bounds();
        b.I32(x); b.I32(y);
        b.I32(0); b.I32(0); b.I32(img.width()); b.I32(img.height());
        // The fixed part of this record is 80 bytes, the bitmap header takes 40, so the pixels
        // start at 120. A 10 by 5 image then has 200 bytes of them.
        b.U32(80); b.U32(40); b.U32(120); b.U32(std::uint32_t(img.width()) * std::uint32_t(img.height()) * 4);
        b.U32(DIB_RGB_COLORS);
        b.U32(rop);
        b.I32(w); b.I32(h);
        Dib(at, 80, img);
        b.End(at);
    }
};

TMetafileRecorder::TMetafileRecorder(HDC dc) : F(std::make_unique<Impl>(dc)) {
    Recorders()[dc] = this;
    GRecordingDCs = static_cast<int>(Recorders().size());
}

TMetafileRecorder::~TMetafileRecorder() {
    Recorders().erase(F->dc);
    GRecordingDCs = static_cast<int>(Recorders().size());
}

std::vector<std::uint8_t> TMetafileRecorder::Finish(int w, int h) {
    // A size below 1 is raised to 1, so the inclusive bounds w - 1 and h - 1 do not become
    // negative.
    w = std::max(1, w);
    h = std::max(1, h);
    // Objects still alive are deselected and deleted before the end.
    if (!F->table.empty()) {
        // Stock objects are selected first, because a GDI object cannot be deleted while it is
        // selected. The tracked values are reset after these tests, which rely on them.
        if (F->penStock < 0) F->Rec(EMR_SELECTOBJECT, {ENHMETA_STOCK_OBJECT | BLACK_PEN});
        if (F->brushStock < 0) F->Rec(EMR_SELECTOBJECT, {ENHMETA_STOCK_OBJECT | WHITE_BRUSH});
        if (F->fontStock < 0) F->Rec(EMR_SELECTOBJECT, {ENHMETA_STOCK_OBJECT | SYSTEM_FONT});
        F->penStock = BLACK_PEN;
        F->brushStock = WHITE_BRUSH;
        F->fontStock = SYSTEM_FONT;
        std::vector<std::uint32_t> alive;
        for (const auto& [k, ih] : F->table) alive.push_back(ih);
        // The table is ordered by content; sorting gives the delete records in ascending index
        // order.
        std::sort(alive.begin(), alive.end());
        for (std::uint32_t ih : alive) F->Rec(EMR_DELETEOBJECT, {ih});
        F->table.clear();
        F->lastUse.clear();
    }
    // Bounds are inclusive pixels, so 100 by 50 gives (0, 0, 99, 49), while the frame is in
    // hundredths of a millimetre. The handle count is maxSlot + 1 to include the reserved index 0.
    return F->b.Finish(RECT{0, 0, w - 1, h - 1}, RECT{0, 0, PixelsToHiMetric(w), PixelsToHiMetric(h)},
                       static_cast<int>(F->maxSlot) + 1);
}

void TMetafileRecorder::LineTo(int x, int y) {
    // Must run before the DC draws the line: Sync reads the line's start from the DC's position,
    // and the tracked position then moves to the end point.
    F->Sync(Impl::kPos);
    F->Rec(EMR_LINETO, {x, y});
    F->pos = POINT{x, y};
}

void TMetafileRecorder::Poly(std::uint32_t type, const POINT* pts, int n) {
    if (!pts || n < 0) return;
    // The "To" forms start at the current position and leave it at their last point; with no
    // points it stays where it was.
    const bool to = type == EMR_POLYLINETO || type == EMR_POLYBEZIERTO;
    F->Sync(to ? Impl::kPos : 0);
    size_t at = F->b.Begin(type);
    F->Bounds();
    F->b.U32(std::uint32_t(n));
    F->Points(pts, n);
    F->b.End(at);
    if (to && n > 0) F->pos = pts[n - 1];
}

// Takes the figure sizes from either counts or intCounts, with counts first if both are given. A
// negative size counts as zero in the total and in the list alike. Sizes 3 and 4 are written as 2
// figures, 7 points, then 3, 4 and the seven points in a row.
void TMetafileRecorder::PolyPoly(std::uint32_t type, const POINT* pts, const DWORD* counts, const int* intCounts, int figures) {
    if (!pts || figures < 0 || (!counts && !intCounts)) return;
    F->Sync(0);
    std::uint64_t total = 0;
    for (int i = 0; i < figures; ++i) total += counts ? counts[i] : std::uint32_t(std::max(0, intCounts[i]));
    size_t at = F->b.Begin(type);
    F->Bounds();
    F->b.U32(std::uint32_t(figures));
    F->b.U32(std::uint32_t(total));
    for (int i = 0; i < figures; ++i) F->b.U32(counts ? counts[i] : std::uint32_t(std::max(0, intCounts[i])));
    F->Points(pts, static_cast<int>(total));
    F->b.End(at);
}

void TMetafileRecorder::Box(std::uint32_t type, int l, int t, int r, int b) {
    F->Sync(0);
    F->Rec(type, {l, t, r, b});
}

void TMetafileRecorder::RoundRect(int l, int t, int r, int b, int w, int h) {
    F->Sync(0);
    F->Rec(EMR_ROUNDRECT, {l, t, r, b, w, h});
}

void TMetafileRecorder::ArcLike(std::uint32_t type, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    F->Sync(type == EMR_ARCTO ? Impl::kPos : 0);
    F->Rec(type, {l, t, r, b, xs, ys, xe, ye});
    // The arc ends where the radial line meets the ellipse, which is not computed here, so the
    // next record needing the position writes a move.
    if (type == EMR_ARCTO) F->posKnown = false;
}

void TMetafileRecorder::SetPixel(int x, int y, COLORREF c) {
    F->Sync(0);
    F->Rec(EMR_SETPIXELV, {x, y, c & 0xFFFFFF});
}

// Recorded as a BITBLT without a source: bitmap offsets and sizes are zero, and the source
// transform is the identity, 0x3F800000 being 1.0 as a float. A null brush means the DC's own.
void TMetafileRecorder::PatBlt(int x, int y, int w, int h, DWORD rop, HBRUSH brush) {
    F->Sync(0, 0, brush);
    size_t at = F->b.Begin(EMR_BITBLT);
    F->Bounds();
    F->b.I32(x); F->b.I32(y); F->b.I32(w); F->b.I32(h);
    F->b.U32(rop);
    F->b.U32(0); F->b.U32(0);
    F->b.U32(0x3F800000u); F->b.U32(0); F->b.U32(0); F->b.U32(0x3F800000u); F->b.U32(0); F->b.U32(0);
    F->b.U32(0); F->b.U32(DIB_RGB_COLORS);
    F->b.U32(0); F->b.U32(0); F->b.U32(0); F->b.U32(0);
    F->b.End(at);
}

void TMetafileRecorder::FrameRect(const RECT& r, HBRUSH brush) {
    // The frame's four sides as pattern fills of one unit, as the frame draws them.
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The sides do not overlap, so no unit is painted twice: a 10 by 5 frame gives two rows of 10
    // by 1 and two columns of 1 by 3. The tests drop the bottom row at height 1 and the right
    // column at width 1.
    PatBlt(r.left, r.top, w, 1, PATCOPY, brush);
    if (h > 1) PatBlt(r.left, r.bottom - 1, w, 1, PATCOPY, brush);
    if (h > 2) {
        PatBlt(r.left, r.top + 1, 1, h - 2, PATCOPY, brush);
        if (w > 1) PatBlt(r.right - 1, r.top + 1, 1, h - 2, PATCOPY, brush);
    }
}

void TMetafileRecorder::Region(std::uint32_t type, HRGN rgn, HBRUSH brush, int w, int h) {
    if (!LiveObjectOf(rgn) || ObjectOf(rgn)->type != OBJ_REGION) return;
    if (brush && (!LiveObjectOf(brush) || ObjectOf(brush)->type != OBJ_BRUSH)) return;
    F->Sync(0);
    const QRegion& q = static_cast<GdiRegion*>(ObjectOf(rgn))->rgn;
    std::uint32_t ih = 0;
    if (brush) {
        const int stock = Impl::StockIndex(brush);
        // Resolved before Begin, since Index may write records that must not land inside this one.
        // The brush is named by index and not selected, so the tracked selection stays valid.
        ih = stock >= 0 ? (ENHMETA_STOCK_OBJECT | std::uint32_t(stock)) : F->Index(F->BrushKey(brush));
    }
    size_t at = F->b.Begin(type);
    F->Bounds();
    F->b.U32(std::uint32_t(32 + 16 * q.rectCount()));
    if (type == EMR_FILLRGN || type == EMR_FRAMERGN) F->b.U32(ih);
    if (type == EMR_FRAMERGN) { F->b.I32(w); F->b.I32(h); }
    F->RegionData(q);
    F->b.End(at);
}

void TMetafileRecorder::Text(int x, int y, UINT options, const RECT* rect, const char* s, int n, const int* dx,
                             const int* adv, UINT align) {
    if (!s || n < 0) n = 0;
    F->Sync(Impl::kText | ((align & TA_UPDATECP) ? Impl::kPos : 0), align);
    // Advances in logical units, so a scaled replay spaces the run the same.
    std::vector<int> logical(static_cast<size_t>(n));
    // Pixels per logical unit, measured over 1000 units so that rounding in LPtoDP costs little.
    // Zero is replaced by 1 to keep the division below valid.
    double sx = 1;
    {
        POINT p[2] = {POINT{0, 0}, POINT{1000, 0}};
        LPtoDP(F->dc, p, 2);
        sx = std::fabs(p[1].x - p[0].x) / 1000.0;
        if (sx == 0) sx = 1;
    }
    // dx is taken as logical already; adv is in pixels and is divided by the scale. At 2 pixels a
    // unit, an advance of 14 is written as 7.
    for (int i = 0; i < n; ++i) logical[size_t(i)] = dx ? dx[i] : (sx == 1 ? adv[i] : static_cast<int>(std::lround(adv[i] / sx)));
    const UINT opts = rect ? options & (ETO_OPAQUE | ETO_CLIPPED) : 0;
    size_t at = F->b.Begin(EMR_EXTTEXTOUTA);
    F->Bounds();
    F->b.U32(1);
    F->b.U32(0); F->b.U32(0);
    F->b.I32(x); F->b.I32(y);
    F->b.U32(std::uint32_t(n));
    F->b.U32(76);
    F->b.U32(opts);
    F->b.Rect(opts ? *rect : RECT{0, 0, -1, -1});
    // The string starts at 76, after the fixed part, and is padded to four bytes before the
    // advances: five characters take 8, so the advances begin at 84.
    F->b.U32(std::uint32_t(76 + ((n + 3) / 4) * 4));
    F->b.Bytes(s, size_t(n));
    F->b.Pad4();
    for (int d : logical) F->b.I32(d);
    F->b.End(at);
    if (align & TA_UPDATECP) F->posKnown = false;
}

void TMetafileRecorder::Blt(int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop, bool stretch) {
    // Operations that ignore the source carry no bitmap and are recorded as a pattern fill.
    if (!UsesSource(rop) || !src) {
        PatBlt(x, y, w, h, rop);
        return;
    }
    F->Sync(0);
    // The source's pixels as they are now: copied through a plain DC, so the
    // source's own mapping applies.
    const int cw = std::clamp(std::abs(ws), 1, 1 << 14), ch = std::clamp(std::abs(hs), 1, 1 << 14);
    HDC mem = CreateCompatibleDC(nullptr);
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = cw;
    bi.bmiHeader.biHeight = -ch;
    bi.bmiHeader.biBitCount = 32;
    HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bm);
    // The smaller of the two edges is the left or top one. With xs = 100 and ws = -40, the copy
    // starts at 60 and is 40 wide; the record then starts at 40 with width -40, which keeps the
    // mirroring.
    BitBlt(mem, 0, 0, cw, ch, src, std::min(xs, xs + ws), std::min(ys, ys + hs), SRCCOPY);
    // The bitmap is taken out of the DC first, because a selected bitmap cannot be deleted.
    SelectObject(mem, old);
    const QImage img = GdiBitmapOf(bm)->image;
    DeleteDC(mem);
    DeleteObject(bm);
    const int sx = ws < 0 ? cw : 0, sy = hs < 0 ? ch : 0;
    size_t at = F->b.Begin(stretch ? EMR_STRETCHBLT : EMR_BITBLT);
    F->Bounds();
    F->b.I32(x); F->b.I32(y); F->b.I32(w); F->b.I32(h);
    F->b.U32(rop);
    F->b.I32(sx); F->b.I32(sy);
    F->b.U32(0x3F800000u); F->b.U32(0); F->b.U32(0); F->b.U32(0x3F800000u); F->b.U32(0); F->b.U32(0);
    F->b.U32(GetBkColor(src));
    F->b.U32(DIB_RGB_COLORS);
    // STRETCHBLT has two more words than BITBLT, the source width and height, so the header starts
    // 8 bytes later.
    const std::uint32_t fixed = stretch ? 108 : 100;
    F->b.U32(fixed); F->b.U32(40);
    F->b.U32(fixed + 40); F->b.U32(std::uint32_t(cw) * std::uint32_t(ch) * 4);
    if (stretch) { F->b.I32(ws < 0 ? -cw : cw); F->b.I32(hs < 0 ? -ch : ch); }
    F->Dib(at, fixed, img);
    F->b.End(at);
}

void TMetafileRecorder::StretchDIBits(int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                                      const BITMAPINFO* info, UINT usage, DWORD rop) {
    if (!bits || !info) return;
    const BITMAPINFOHEADER& bh = info->bmiHeader;
    const int bpp = bh.biBitCount;
    // Nothing is recorded for other depths, as the sizes and the colour table below are worked out
    // for these three.
    if (bh.biWidth <= 0 || bh.biHeight == 0 || (bpp != 1 && bpp != 24 && bpp != 32)) return;
    F->Sync(0);
    // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // 16 bytes.
    const std::uint64_t stride = ((std::uint64_t(bh.biWidth) * std::uint64_t(bpp) + 31) / 32) * 4;
    // Negating in 64 bits keeps the most negative 32-bit height from overflowing.
    const std::uint64_t rows = bh.biHeight < 0 ? std::uint64_t(-std::int64_t(bh.biHeight)) : std::uint64_t(bh.biHeight);
    const std::uint32_t cbBmi = bpp == 1 ? 48 : 40;
    const std::uint32_t cbBits = std::uint32_t(stride * rows);
    size_t at = F->b.Begin(EMR_STRETCHDIBITS);
    F->Bounds();
    F->b.I32(x); F->b.I32(y); F->b.I32(xs); F->b.I32(ys); F->b.I32(ws); F->b.I32(hs);
    F->b.U32(80); F->b.U32(cbBmi); F->b.U32(80 + cbBmi); F->b.U32(cbBits);
    F->b.U32(usage);
    F->b.U32(rop);
    F->b.I32(w); F->b.I32(h);
    BITMAPINFOHEADER hdr = bh;
    // The header is rewritten to match what follows it: 40 bytes, uncompressed, with two colours
    // for 1-bit data and no table otherwise, as counted in cbBmi.
    hdr.biSize = 40;
    hdr.biCompression = BI_RGB;
    hdr.biClrUsed = bpp == 1 ? 2 : 0;
    F->b.Bytes(&hdr, 40);
    if (bpp == 1) F->b.Bytes(info->bmiColors, 8);
    F->b.Bytes(bits, cbBits);
    F->b.End(at);
}

void TMetafileRecorder::PathCall(std::uint32_t type, int mode) {
    if (type == EMR_FILLPATH || type == EMR_STROKEPATH || type == EMR_STROKEANDFILLPATH) {
        F->Sync(0);
        size_t at = F->b.Begin(type);
        F->Bounds();
        F->b.End(at);
        return;
    }
    if (type == EMR_SELECTCLIPPATH) {
        F->Rec(type, {mode});
        // The clip is now the path's: read again at the next drawing.
        F->hasClip = true;
        // This region is empty, so a non-empty clip in the DC compares as different and is written
        // as a region; if the DC has no clip, hasClip differs instead.
        F->clip = QRegion(-1, -1, 0, 0);
        return;
    }
    // A figure may begin with a line from the current position, so the position is written before
    // the path opens.
    if (type == EMR_BEGINPATH) F->Sync(Impl::kPos);
    F->Rec(type, {});
}

// Uses the bounding box of the vertices as the area to capture; without vertices nothing becomes
// pending.
void TMetafileRecorder::CaptureAfter(const TRIVERTEX* v, DWORD n) {
    if (!v || n == 0) return;
    RECT r{v[0].x, v[0].y, v[0].x, v[0].y};
    for (DWORD i = 1; i < n; ++i) {
        r.left = std::min(r.left, v[i].x); r.top = std::min(r.top, v[i].y);
        r.right = std::max(r.right, v[i].x); r.bottom = std::max(r.bottom, v[i].y);
    }
    CaptureAfter(r);
}

// Notes an area whose finished pixels stand in for a drawing record. Several areas within one
// scope merge into their bounding box, so a single image is written when the scope ends. In
// MM_TEXT with zero origins, (10, 10, 20, 20) becomes (9, 9, 21, 21).
void TMetafileRecorder::CaptureAfter(const RECT& logical) {
    POINT c[2] = {POINT{logical.left, logical.top}, POINT{logical.right, logical.bottom}};
    LPtoDP(F->dc, c, 2);
    // One pixel more on each side: edges drawn by rounding stay inside.
    const RECT r{std::min(c[0].x, c[1].x) - 1, std::min(c[0].y, c[1].y) - 1, std::max(c[0].x, c[1].x) + 1, std::max(c[0].y, c[1].y) + 1};
    if (F->hasCapture) {
        F->capture.left = std::min(F->capture.left, r.left); F->capture.top = std::min(F->capture.top, r.top);
        F->capture.right = std::max(F->capture.right, r.right); F->capture.bottom = std::max(F->capture.bottom, r.bottom);
    } else {
        F->capture = r;
        F->hasCapture = true;
    }
}

void TMetafileRecorder::Captured() {
    if (F->adoptClip) {
        F->adoptClip = false;
        // The clip record has the same effect on replay, so the DC's resulting clip is taken as
        // already recorded and the next SyncClip writes no region for it.
        F->hasClip = GetClipRgn(F->dc, F->clipProbe) == 1;
        F->clip = F->hasClip ? static_cast<GdiRegion*>(ObjectOf(F->clipProbe))->rgn : QRegion();
    }
    if (!F->hasCapture) return;
    F->hasCapture = false;
    GdiBitmap* bm = SelectedBitmapOf(F->dc);
    if (!bm) return;
    // QRect's corners are inclusive, hence the - 1. Cutting to the bitmap drops the parts outside
    // it, including the extra pixel at its edges.
    const QRect area = QRect(QPoint(F->capture.left, F->capture.top), QPoint(F->capture.right - 1, F->capture.bottom - 1))
                           .normalized()
                           .intersected(bm->image.rect());
    if (area.isEmpty()) return;
    // The mapping must be up to date in the records, as the image is placed by logical coordinates
    // computed from the DC's present mapping.
    F->Sync(0);
    // Device rectangle back to logical coordinates for the record.
    POINT c[2] = {POINT{area.left(), area.top()}, POINT{area.right() + 1, area.bottom() + 1}};
    DPtoLP(F->dc, c, 2);
    F->StretchImage(c[0].x, c[0].y, c[1].x - c[0].x, c[1].y - c[0].y, bm->image.copy(area), SRCCOPY);
}

void TMetafileRecorder::SaveDC() {
    F->Rec(EMR_SAVEDC, {});
    // Copies just the RecordedState part, not the object table or the builder. DC changes not yet
    // recorded need no flush here: after a restore the tracked state is again what the records
    // had, and the next Sync writes what differs.
    F->saved.push_back(*F);
}

void TMetafileRecorder::RestoreDC(int level) {
    const int depth = static_cast<int>(F->saved.size());
    // A negative level counts back from the newest save, a positive one names a save from the
    // oldest. With three saves, -1 gives k = 1 and 1 gives k = 3; the record uses the relative
    // form, -k. Level 0 gives k = 4 and is turned away below.
    const int k = level < 0 ? -level : depth - level + 1;
    // Beyond what was saved while recording: the next drawing writes the state it finds.
    if (k < 1 || k > depth) return;
    F->Rec(EMR_RESTOREDC, {-k});
    static_cast<RecordedState&>(*F) = F->saved[size_t(depth - k)];
    // Drops the restored copy and those saved after it, as restoring a DC does.
    F->saved.resize(size_t(depth - k));
}

void TMetafileRecorder::ClipRect(std::uint32_t type, int l, int t, int r, int b) {
    // The rectangle is in logical units and combines with the clip in force, so both must be in
    // the records first. Pens, brushes and modes play no part and are left for the next drawing.
    F->SyncMapping();
    F->SyncClip();
    F->Rec(type, {l, t, r, b});
    F->adoptClip = true;
}
