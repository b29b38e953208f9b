// WinGdi: device contexts and the drawing calls. Every pixel of lines, shapes,
// hatches, blits and frame drawings is computed here with the reference rules
// (end pixel of lines left out, right and bottom edges excluded, mix modes on
// every stroke and fill); glyphs come from FreeType (FontEngine), Qt is used
// only for filling large glyph outlines, wide-pen outlines and image storage.
// The clip is kept as a device-space region.
#include "platform/gdi/WinGdi.h"

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiPrivate.h"
#include "platform/gdi/MetafileRecorder.h"
#include "platform/gdi/MetafileWriter.h"
#include "platform/gdi/PolyStamp.h"
#include "platform/gdi/DrawLayer.h"
#include "platform/gdi/GdiSurface.h"
#include "platform/rtl/System.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QScreen>
#include <QTransform>

#include <algorithm>
#include <array>
#include <atomic>
#include <list>
#include <memory>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <cstddef>
#include <string>
#include <string_view>
#include <strings.h>
#include <unordered_map>
#include <unistd.h>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// ===========================================================================
// Surfaces
// ===========================================================================

namespace {

constexpr int kHuge = 1 << 27;   // the device's extent when nothing limits it

// ---- Raster target --------------------------------------------------------
// What a DC draws into: the surface image or the selected bitmap's image.
struct Target {
    QImage* img = nullptr;
    GdiSurface* surface = nullptr;   // for dirty tracking
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;

    int width() const { return img ? img->width() : 0; }
    int height() const { return img ? img->height() : 0; }
    int format() const {
        if (!img) return 0;
        switch (img->format()) {
        case QImage::Format_Mono: return 1;
        case QImage::Format_BGR888: return 24;
        default: return 32;
        }
    }
    std::uint32_t read(int x, int y) const {
        const uchar* line = img->constScanLine(y);
        switch (img->format()) {
        case QImage::Format_Mono: return (line[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFFu : 0u;
        case QImage::Format_BGR888: {
            const uchar* p = line + x * 3;
            return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
        }
        default: return reinterpret_cast<const std::uint32_t*>(line)[x] & 0xFFFFFFu;
        }
    }
    void write(int x, int y, std::uint32_t rgb) {
        uchar* line = img->scanLine(y);
        switch (img->format()) {
        case QImage::Format_Mono: {
            bool white = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) >= 384;
            if (white) line[x >> 3] |= uchar(0x80 >> (x & 7));
            else line[x >> 3] &= uchar(~(0x80 >> (x & 7)));
            break;
        }
        case QImage::Format_BGR888: {
            uchar* p = line + x * 3;
            p[0] = uchar(rgb); p[1] = uchar(rgb >> 8); p[2] = uchar(rgb >> 16);
            break;
        }
        default: reinterpret_cast<std::uint32_t*>(line)[x] = 0xFF000000u | rgb;
        }
    }
    void touch(int x0, int y, int x1) {
        if (x0 < minX) minX = x0;
        if (x1 > maxX) maxX = x1;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
    }
    void flushDirty() {
        if (surface && minX <= maxX) {
            QRect r(minX, minY, maxX - minX, maxY - minY + 1);
            surface->dirtyRect = surface->dirty ? surface->dirtyRect.united(r) : r;
            surface->dirty = true;
        }
        minX = minY = INT32_MAX;
        maxX = maxY = INT32_MIN;
    }
};

inline std::uint32_t Rop2(int rop, std::uint32_t p, std::uint32_t d) {
    std::uint32_t r;
    switch (rop) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(p | d); break;
    case R2_MASKNOTPEN: r = ~p & d; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = p ^ d; break;
    case R2_NOTMASKPEN: r = ~(p & d); break;
    case R2_MASKPEN: r = p & d; break;
    case R2_NOTXORPEN: r = ~(p ^ d); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = ~p | d; break;
    case R2_MERGEPEN: r = p | d; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_WHITE: r = 0xFFFFFF; break;
    default: r = p; break;   // R2_COPYPEN
    }
    return r & 0xFFFFFFu;
}

inline std::uint32_t Rop3(std::uint32_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    const unsigned code = (rop >> 16) & 0xFF;
    switch (code) {
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x5A: return p ^ d;
    case 0x55: return ~d & 0xFFFFFF;
    case 0xAA: return d;
    default: break;
    }
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(code & (1u << i))) continue;
        std::uint32_t t = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= t;
    }
    return r & 0xFFFFFFu;
}

// A run of 32-bit pixels set to one value, 16 bytes at a time where the
// processor has them (the compiler leaves such a loop scalar at this
// optimisation level). Aligned to a cache line, so its loop lies in one
// wherever the code around it moves (it ran at half speed across two).
[[gnu::aligned(64)]] inline void FillPixels(std::uint32_t* p, size_t n, std::uint32_t v) {
#if defined(__SSE2__)
    const __m128i q = _mm_set1_epi32(int(v));
    for (; n >= 8; n -= 8, p += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), q);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), q);
    }
    for (; n >= 4; n -= 4, p += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), q);
#endif
    for (; n > 0; --n) *p++ = v;
}

// ---- 8x8 hatch pictures: bit 7 of a row is its left pixel -----------------
const std::uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},   // horizontal: bottom row
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},   // vertical: left column
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},   // "\"
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},   // "/"
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFF},   // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},   // diagonal cross
};

// The classic grey system colour table, COLORREF values, indexes 0..30.
const COLORREF kSysColors[31] = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0x6A240A, 0xC8D0D4,
};

}  // namespace

namespace {
struct LiveObjects {
    std::mutex lock;
    std::unordered_set<const GdiObject*> set;
    // Deletions so far, counted per slot of the threads' caches below: while
    // a slot's count stands still, an object once found alive in that slot
    // is still alive. Per slot, so the brushes and fonts made and freed while
    // a chart draws do not send every other check to the lock.
    std::atomic<std::uint64_t> deletions[64] = {};
};
// Objects may be freed during exit, after static objects are gone: never destroyed.
LiveObjects& Live() {
    static auto* live = new LiveObjects;
    return *live;
}
// The objects this thread found alive, each with its slot's deletion count
// when it was found: a drawing call asks about the same few pens and bitmaps
// again and again, and answers from here take no lock.
struct LiveCache {
    const GdiObject* seen[64] = {};
    std::uint64_t at[64] = {};
};
thread_local LiveCache tLiveCache;
size_t LiveSlot(const GdiObject* o) {
    const auto v = reinterpret_cast<std::uintptr_t>(o);
    return ((v >> 4) ^ (v >> 10)) & 63;
}
}  // namespace

void RegisterGdiObject(const GdiObject* o) {
    LiveObjects& l = Live();
    std::lock_guard<std::mutex> g(l.lock);
    l.set.insert(o);
}

void UnregisterGdiObject(const GdiObject* o) {
    LiveObjects& l = Live();
    std::lock_guard<std::mutex> g(l.lock);
    l.deletions[LiveSlot(o)].fetch_add(1, std::memory_order_release);
    l.set.erase(o);
}

bool IsLiveGdiObject(const GdiObject* o) {
    if (!o) return false;
    LiveObjects& l = Live();
    LiveCache& c = tLiveCache;
    const size_t slot = LiveSlot(o);
    if (c.seen[slot] == o && c.at[slot] == l.deletions[slot].load(std::memory_order_acquire)) return true;
    std::lock_guard<std::mutex> g(l.lock);
    if (l.set.count(o) == 0) return false;
    c.seen[slot] = o;
    c.at[slot] = l.deletions[slot].load(std::memory_order_relaxed);
    return true;
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    long long p = static_cast<long long>(a) * b;
    long long q = (p >= 0) == (c > 0) ? (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c)
                                      : -((std::llabs(p) + std::llabs(c) / 2) / std::llabs(c));
    if (q > INT32_MAX || q < INT32_MIN) return -1;
    return static_cast<int>(q);
}

namespace {
int MulDivRound(int a, int b, int c) { return MulDiv(a, b, c); }
}  // namespace

// ===========================================================================
// Device context state
// ===========================================================================

namespace {

struct PathFigure {
    std::vector<QPointF> pts;   // device coordinates
    bool closed = false;
    // Worked out on pixel corners (ellipses, rounded boxes, glyphs, widened
    // outlines) rather than through pixels named by points.
    bool corners = false;
};

struct DCState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    HPALETTE palette = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = 0;
    int charExtra = 0;
    POINT brushOrg;
    int fillMode = ALTERNATE;
    int arcDir = AD_COUNTERCLOCKWISE;
    int stretchMode = BLACKONWHITE;
    POINT pos;
    int mapMode = MM_TEXT;
    POINT winOrg, vpOrg;
    SIZE winExt{1, 1}, vpExt{1, 1};
    bool hasClip = false;
    QRegion clip;                // device coordinates
    COLORREF dcPenColor = 0;
    COLORREF dcBrushColor = 0xFFFFFF;
};

}  // namespace

namespace {
// The pen as drawn: null, cosmetic 1-px (with its style), or wide.
struct PenPaint {
    bool none = true;
    bool wide = false;
    int width = 1;                 // device pixels
    std::uint32_t rgb = 0;
    int style = PS_SOLID;
    DWORD full = 0;
    std::vector<int> dashes;       // cosmetic on/off lengths in pixels
    bool insideFrame = false;
};

// The paint of the pen a DC drew with last, and what it was made from: a
// series drawn segment by segment asks for it once a segment.
struct PenPaintCache {
    const GdiPen* pen = nullptr;   // nullptr: nothing kept
    std::uint64_t serial = 0;
    COLORREF dcPenColor = 0;
    double scale = 1;
    PenPaint paint;
};

struct RealisedFont;
// The realised font a DC drew text with last, and what it was made from:
// every label drawn or measured asks for it.
struct DeviceFontCache {
    const GdiFont* font = nullptr;   // nullptr: nothing kept
    std::uint64_t serial = 0;
    double sx = 1, sy = 1;
    std::shared_ptr<const RealisedFont> realised;
};
}  // namespace

struct HDC__ {
    enum Kind { SurfaceDC, MemoryDC } kind = MemoryDC;
    GdiSurface* surface = nullptr;
    POINT origin;                 // device (0,0) on the target
    bool hasSystemClip = false;
    QRegion systemClip;           // device coordinates
    DCState st;
    std::vector<DCState> saved;
    // Path recording.
    bool inPath = false;
    bool pathDone = false;
    std::vector<PathFigure> path;
    // Cosmetic pen style phase, carried along connected segments.
    int stylePhase = 0;
    PenPaintCache penPaint;
    DeviceFontCache deviceFont;
    // Cached effective clip in target coordinates.
    bool clipValid = false;
    const QImage* clipImage = nullptr;   // the target and size the cache was made for
    QSize clipSize;
    std::vector<QRect> clipRects;
    bool clipBanded = false;             // clipRects in rows of equal top and bottom, top to bottom
    QRect clipBounds;
    Target target;
    // While a layer is drawn (BeginDrawLayer): the image drawing goes to.
    QImage* layerImage = nullptr;
    // A printer page's metrics (SetPrinterDeviceCaps); dpiX 0: not a printer.
    int printerWidth = 0, printerHeight = 0, printerDpiX = 0, printerDpiY = 0;
};

namespace {

// ---- Stock objects --------------------------------------------------------
struct Stock {
    HGDIOBJ objects[20] = {};
    HBRUSH sysBrushes[31] = {};
    HBITMAP defaultBitmap = nullptr;
};

template <class T>
T* MakeStock(T* o) { o->stock = true; return o; }

Stock& Stocks() {
    static Stock* s = [] {
        auto* st = new Stock;
        auto brush = [](COLORREF c, UINT style = BS_SOLID) {
            auto* b = new GdiBrush; b->style = style; b->color = c; b->stock = true; return b;
        };
        auto pen = [](COLORREF c, int style = PS_SOLID) {
            auto* p = new GdiPen; p->style = style; p->color = c; p->stock = true; return p;
        };
        auto font = [](const char* face, int height, int pitch) {
            auto* f = new GdiFont; f->stock = true; f->lf.lfHeight = height;
            f->lf.lfPitchAndFamily = static_cast<BYTE>(pitch);
            std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
            return f;
        };
        st->objects[WHITE_BRUSH] = HandleOf(brush(0xFFFFFF));
        st->objects[LTGRAY_BRUSH] = HandleOf(brush(0xC0C0C0));
        st->objects[GRAY_BRUSH] = HandleOf(brush(0x808080));
        st->objects[DKGRAY_BRUSH] = HandleOf(brush(0x404040));
        st->objects[BLACK_BRUSH] = HandleOf(brush(0x000000));
        st->objects[NULL_BRUSH] = HandleOf(brush(0, BS_NULL));
        st->objects[WHITE_PEN] = HandleOf(pen(0xFFFFFF));
        st->objects[BLACK_PEN] = HandleOf(pen(0x000000));
        st->objects[NULL_PEN] = HandleOf(pen(0, PS_NULL));
        st->objects[OEM_FIXED_FONT] = HandleOf(font("Courier New", -13, FIXED_PITCH));
        st->objects[ANSI_FIXED_FONT] = HandleOf(font("Courier New", -13, FIXED_PITCH));
        st->objects[ANSI_VAR_FONT] = HandleOf(font("MS Sans Serif", -11, VARIABLE_PITCH));
        st->objects[SYSTEM_FONT] = HandleOf(font("MS Sans Serif", -13, VARIABLE_PITCH));
        st->objects[DEVICE_DEFAULT_FONT] = HandleOf(font("MS Sans Serif", -13, VARIABLE_PITCH));
        st->objects[SYSTEM_FIXED_FONT] = HandleOf(font("Courier New", -13, FIXED_PITCH));
        st->objects[DEFAULT_GUI_FONT] = HandleOf(font("MS Sans Serif", -11, VARIABLE_PITCH));
        auto* dcb = brush(0xFFFFFF); dcb->dcBrush = true; st->objects[DC_BRUSH] = HandleOf(dcb);
        auto* dcp = pen(0); dcp->dcPen = true; st->objects[DC_PEN] = HandleOf(dcp);
        for (int i = 0; i < 31; ++i) st->sysBrushes[i] = HandleOf(brush(kSysColors[i]));
        auto* bm = new GdiBitmap; bm->stock = true;
        bm->image = QImage(1, 1, QImage::Format_Mono);
        bm->image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        bm->image.fill(1);
        st->defaultBitmap = HandleOf(bm);
        // The twenty static colours of the classic display palette.
        static const COLORREF kStatic[20] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                             0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
                                             0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
        auto* pal = new GdiPalette; pal->stock = true;
        for (COLORREF c : kStatic)
            pal->entries.push_back(PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0});
        st->objects[DEFAULT_PALETTE] = HandleOf(pal);
        return st;
    }();
    return *s;
}

template <class T>
T* LiveOf(HGDIOBJ h, int type) {
    GdiObject* o = LiveObjectOf(h);
    return o && o->type == type ? static_cast<T*>(o) : nullptr;
}
GdiPen* PenOf(HGDIOBJ h) { return LiveOf<GdiPen>(h, OBJ_PEN); }
GdiBrush* BrushOf(HGDIOBJ h) { return LiveOf<GdiBrush>(h, OBJ_BRUSH); }
GdiFont* FontOf(HGDIOBJ h) { return LiveOf<GdiFont>(h, OBJ_FONT); }
GdiRegion* RegionOf(HGDIOBJ h) { return LiveOf<GdiRegion>(h, OBJ_REGION); }
GdiPalette* PaletteOf(HGDIOBJ h) { return LiveOf<GdiPalette>(h, OBJ_PAL); }

void InitState(DCState& s) {
    s = DCState{};
    s.pen = static_cast<HPEN>(Stocks().objects[BLACK_PEN]);
    s.brush = static_cast<HBRUSH>(Stocks().objects[WHITE_BRUSH]);
    s.font = static_cast<HFONT>(Stocks().objects[SYSTEM_FONT]);
    s.palette = static_cast<HPALETTE>(Stocks().objects[DEFAULT_PALETTE]);
}

// ---- Targets and clipping ---------------------------------------------------
void BindTarget(HDC dc) {
    if (dc->layerImage) {
        dc->target.surface = nullptr;
        dc->target.img = dc->layerImage;
        return;
    }
    dc->target.surface = dc->surface;
    if (dc->kind == HDC__::SurfaceDC) {
        dc->target.img = dc->surface ? &dc->surface->image : nullptr;
    } else {
        // The selected bitmap is held by the DC, so it is alive.
        GdiObject* o = dc->st.bitmap ? ObjectOf(dc->st.bitmap) : nullptr;
        dc->target.img = o && o->type == OBJ_BITMAP ? &static_cast<GdiBitmap*>(o)->image : nullptr;
    }
}

// The device size of a DC: the target less the origin.
QRect DeviceBounds(HDC dc) {
    BindTarget(dc);
    return QRect(-dc->origin.x, -dc->origin.y, dc->target.width(), dc->target.height());
}

// Everything drawing may touch, in device coordinates.
QRegion EffectiveClipDevice(HDC dc) {
    QRegion r(DeviceBounds(dc));
    if (dc->hasSystemClip) r &= dc->systemClip;
    if (dc->st.hasClip) r &= dc->st.clip;
    return r;
}

void InvalidateClip(HDC dc) { dc->clipValid = false; }

void EnsureClip(HDC dc) {
    BindTarget(dc);
    const QImage* img = dc->target.img;
    const QSize size = img ? img->size() : QSize();
    if (dc->clipValid && dc->clipImage == img && dc->clipSize == size) return;
    dc->clipImage = img;
    dc->clipSize = size;
    QRegion r = EffectiveClipDevice(dc).translated(dc->origin.x, dc->origin.y);
    dc->clipRects.assign(r.begin(), r.end());
    dc->clipBanded = true;
    for (size_t i = 1; i < dc->clipRects.size() && dc->clipBanded; ++i) {
        const QRect &a = dc->clipRects[i - 1], &b = dc->clipRects[i];
        dc->clipBanded = (a.top() == b.top() && a.bottom() == b.bottom()) || a.bottom() < b.top();
    }
    dc->clipBounds = r.boundingRect();
    dc->clipValid = true;
}

// ---- The span and pixel writers: target coordinates, clipped ----------------
// The clip rectangles that may hold rows top .. bottom: in a banded clip
// (a region's rectangles) only the bands across those rows, found by halving.
inline std::pair<const QRect*, const QRect*> ClipRectsOfRows(HDC dc, int top, int bottom) {
    const QRect* first = dc->clipRects.data();
    const QRect* last = first + dc->clipRects.size();
    if (!dc->clipBanded || dc->clipRects.size() < 8) return {first, last};
    first = std::lower_bound(first, last, top, [](const QRect& r, int y) { return r.bottom() < y; });
    last = std::upper_bound(first, last, bottom, [](int y, const QRect& r) { return y < r.top(); });
    return {first, last};
}

template <class F>
void ForClippedSpan(HDC dc, int y, int x0, int x1, F&& f) {
    if (x0 >= x1) return;
    const QRect& b = dc->clipBounds;
    if (y < b.top() || y > b.bottom()) return;
    if (dc->clipRects.size() == 1) {
        int a = std::max(x0, b.left()), e = std::min(x1, b.right() + 1);
        if (a < e) f(a, e);
        return;
    }
    const auto [first, last] = ClipRectsOfRows(dc, y, y);
    for (const QRect* r = first; r != last; ++r) {
        if (y < r->top() || y > r->bottom()) continue;
        int a = std::max(x0, r->left()), e = std::min(x1, r->right() + 1);
        if (a < e) f(a, e);
    }
}

inline bool ClipHas(HDC dc, int x, int y) {
    const QRect& b = dc->clipBounds;
    if (x < b.left() || x > b.right() || y < b.top() || y > b.bottom()) return false;
    if (dc->clipRects.size() == 1) return true;
    const auto [first, last] = ClipRectsOfRows(dc, y, y);
    for (const QRect* r = first; r != last; ++r)
        if (r->contains(x, y)) return true;
    return false;
}

void SolidSpan(HDC dc, int y, int x0, int x1, std::uint32_t rgb, int rop) {
    Target& t = dc->target;
    ForClippedSpan(dc, y, x0, x1, [&](int a, int e) {
        t.touch(a, y, e);
        if (rop == R2_COPYPEN && t.format() == 32) {
            auto* line = reinterpret_cast<std::uint32_t*>(t.img->scanLine(y));
            FillPixels(line + a, size_t(e - a), 0xFF000000u | rgb);
            return;
        }
        for (int x = a; x < e; ++x) t.write(x, y, Rop2(rop, rgb, t.read(x, y)));
    });
}

// ---- Brushes ----------------------------------------------------------------
struct BrushPaint {
    enum Kind { None, Solid, Pattern } kind = None;
    std::uint32_t rgb = 0;
    // Pattern: per pixel colour or "leave" (hatch gaps in transparent mode).
    std::vector<std::uint32_t> pix;
    std::vector<std::uint8_t> keep;   // 1 = draw
    int w = 0, h = 0;
    int orgX = 0, orgY = 0;           // target coordinates of the pattern's (0,0)
};

int Mod(int a, int m) { int r = a % m; return r < 0 ? r + m : r; }

BrushPaint MakeBrushPaint(HDC dc, HBRUSH h) {
    BrushPaint bp;
    GdiBrush* b = BrushOf(h);
    if (!b) return bp;
    bp.orgX = dc->origin.x + dc->st.brushOrg.x;
    bp.orgY = dc->origin.y + dc->st.brushOrg.y;
    COLORREF color = b->dcBrush ? dc->st.dcBrushColor : b->color;
    switch (b->style) {
    case BS_NULL: return bp;
    case BS_HATCHED: {
        bp.kind = BrushPaint::Pattern;
        bp.w = bp.h = 8;
        bp.pix.resize(64);
        bp.keep.resize(64);
        int hs = std::clamp(b->hatch, 0, 5);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool line = (kHatch[hs][y] >> (7 - x)) & 1;
                bp.pix[y * 8 + x] = line ? RgbOf(color) : RgbOf(dc->st.bkColor);
                bp.keep[y * 8 + x] = line || dc->st.bkMode == OPAQUE;
            }
        return bp;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_PATTERN8X8: {
        const QImage& img = b->pattern;
        if (img.isNull()) return bp;
        bp.kind = BrushPaint::Pattern;
        bp.w = img.width();
        bp.h = img.height();
        bp.pix.resize(size_t(bp.w) * bp.h);
        bp.keep.assign(size_t(bp.w) * bp.h, 1);
        bool mono = img.format() == QImage::Format_Mono;
        for (int y = 0; y < bp.h; ++y)
            for (int x = 0; x < bp.w; ++x) {
                std::uint32_t v;
                if (mono) v = img.pixelIndex(x, y) ? RgbOf(dc->st.bkColor) : RgbOf(dc->st.textColor);
                else v = img.pixel(x, y) & 0xFFFFFF;
                bp.pix[size_t(y) * bp.w + x] = v;
            }
        return bp;
    }
    default:
        bp.kind = BrushPaint::Solid;
        bp.rgb = RgbOf(color);
        return bp;
    }
}

inline std::uint32_t BrushPixel(const BrushPaint& bp, int x, int y, bool* keep) {
    if (bp.kind == BrushPaint::Solid) { *keep = true; return bp.rgb; }
    size_t i = size_t(Mod(y - bp.orgY, bp.h)) * bp.w + Mod(x - bp.orgX, bp.w);
    *keep = bp.keep[i];
    return bp.pix[i];
}

void BrushSpan(HDC dc, const BrushPaint& bp, int y, int x0, int x1, int rop) {
    if (bp.kind == BrushPaint::None) return;
    if (bp.kind == BrushPaint::Solid) { SolidSpan(dc, y, x0, x1, bp.rgb, rop); return; }
    Target& t = dc->target;
    ForClippedSpan(dc, y, x0, x1, [&](int a, int e) {
        t.touch(a, y, e);
        for (int x = a; x < e; ++x) {
            bool keep;
            std::uint32_t p = BrushPixel(bp, x, y, &keep);
            if (keep) t.write(x, y, Rop2(rop, p, t.read(x, y)));
        }
    });
}

// ---- Coordinates ------------------------------------------------------------
bool IdentityScale(const DCState& s) {
    return s.mapMode == MM_TEXT || (s.winExt.cx == s.vpExt.cx && s.winExt.cy == s.vpExt.cy);
}

double ScaleX(const DCState& s) { return IdentityScale(s) ? 1.0 : double(s.vpExt.cx) / (s.winExt.cx ? s.winExt.cx : 1); }
double ScaleY(const DCState& s) { return IdentityScale(s) ? 1.0 : double(s.vpExt.cy) / (s.winExt.cy ? s.winExt.cy : 1); }

// Logical -> device (the DC's device space, not the target's).
QPointF ToDeviceF(const DCState& s, double x, double y) {
    return QPointF((x - s.winOrg.x) * ScaleX(s) + s.vpOrg.x, (y - s.winOrg.y) * ScaleY(s) + s.vpOrg.y);
}

long long RoundLL(double v) { return static_cast<long long>(std::floor(v + 0.5)); }

POINT ToDevice(const DCState& s, int x, int y) {
    if (IdentityScale(s)) return POINT{x - s.winOrg.x + s.vpOrg.x, y - s.winOrg.y + s.vpOrg.y};
    QPointF p = ToDeviceF(s, x, y);
    return POINT{LONG(RoundLL(p.x())), LONG(RoundLL(p.y()))};
}

POINT ToLogical(const DCState& s, int x, int y) {
    if (IdentityScale(s)) return POINT{x - s.vpOrg.x + s.winOrg.x, y - s.vpOrg.y + s.winOrg.y};
    double lx = (x - s.vpOrg.x) / ScaleX(s) + s.winOrg.x;
    double ly = (y - s.vpOrg.y) / ScaleY(s) + s.winOrg.y;
    return POINT{LONG(RoundLL(lx)), LONG(RoundLL(ly))};
}

// A logical box to a normalised device rect (right and bottom exclusive).
QRect BoxToDevice(const DCState& s, int l, int t, int r, int b) {
    POINT a = ToDevice(s, l, t), c = ToDevice(s, r, b);
    return QRect(QPoint(std::min(a.x, c.x), std::min(a.y, c.y)),
                 QPoint(std::max(a.x, c.x) - 1, std::max(a.y, c.y) - 1));
}

int DevicePenWidth(HDC dc, const GdiPen* p) {
    if (p->width <= 1 && !p->geometric()) return 1;
    double w = p->width * std::fabs(ScaleX(dc->st));
    return std::max(1, int(std::lround(w)));
}

// The DC's pen as drawn. The reference stays valid until the next call for
// the same DC; it is remade only when the pen, the DC pen colour or the scale
// changed (a pen never changes once made; its serial tells a new pen at a
// freed one's address apart).
const PenPaint& MakePenPaint(HDC dc) {
    static const PenPaint kNone;
    PenPaintCache& c = dc->penPaint;
    const double scale = ScaleX(dc->st);
    // The selected pen is held by the DC (its deletion waits for the
    // release), so the kept paint's pen needs no live check to be read.
    if (c.pen && c.pen == ObjectOf(dc->st.pen) && c.serial == c.pen->serial && c.dcPenColor == dc->st.dcPenColor &&
        c.scale == scale)
        return c.paint;
    GdiPen* p = PenOf(dc->st.pen);
    if (!p || p->dashStyle() == PS_NULL) return kNone;
    c.pen = p;
    c.serial = p->serial;
    c.dcPenColor = dc->st.dcPenColor;
    c.scale = scale;
    PenPaint& pp = c.paint;
    pp = PenPaint{};
    pp.none = false;
    pp.rgb = RgbOf(p->dcPen ? dc->st.dcPenColor : p->color);
    pp.style = p->dashStyle();
    pp.full = p->style;
    pp.insideFrame = pp.style == PS_INSIDEFRAME;
    pp.width = DevicePenWidth(dc, p);
    pp.wide = pp.width > 1 || p->geometric();
    if (!pp.wide) {
        switch (pp.style) {
        case PS_DASH: pp.dashes = {18, 6}; break;
        case PS_DOT: pp.dashes = {3, 3}; break;
        case PS_DASHDOT: pp.dashes = {9, 6, 3, 6}; break;
        case PS_DASHDOTDOT: pp.dashes = {9, 3, 3, 3, 3, 3}; break;
        case PS_ALTERNATE: pp.dashes = {1, 1}; break;
        case PS_USERSTYLE:
            for (DWORD v : p->user) pp.dashes.push_back(std::max<int>(1, int(v)));
            if (pp.dashes.size() % 2) pp.dashes.push_back(pp.dashes.back());
            break;
        default: break;
        }
    }
    return pp;
}

}  // namespace

// ===========================================================================
// Rasterising: lines, polygons, shapes
// ===========================================================================

namespace {

// A cosmetic line in target coordinates, end pixel left out. The pixel of
// step i is exact for any coordinate range (64-bit arithmetic), and only the
// steps inside the clip box are visited.
// A solid copied segment whose both ends lie inside the one clip rectangle
// of a 32-bit image (Row: the image's pixels a row): the pixel pointer walks
// the steps as the general case of CosmeticLine would, without its clipping.
inline void SegmentInBox(Target& tg, uchar* bits, std::ptrdiff_t row, std::uint32_t fg32, long long x0, long long y0,
                         long long x1, long long y1) {
    const long long dx = x1 - x0, dy = y1 - y0, adx = std::llabs(dx), ady = std::llabs(dy);
    const long long major = std::max(adx, ady), minor = std::min(adx, ady);
    if (major == 0) return;
    const bool xMajor = adx >= ady;
    const std::ptrdiff_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -row : row;
    const std::ptrdiff_t dMaj = xMajor ? sx : sy, dMin = xMajor ? sy : sx;
    std::uint32_t* at = reinterpret_cast<std::uint32_t*>(bits) + y0 * row + x0;
    const long long twoMaj = 2 * major, twoMin = 2 * minor;
    long long r = major, q = 0;
    for (long long i = 0; i < major; ++i) {
        *at = fg32;
        at += dMaj;
        r += twoMin;
        if (r >= twoMaj) { r -= twoMaj; at += dMin; ++q; }
    }
    // The last pixel drawn is that of step major - 1.
    const long long lastMinor = q - (r < twoMin ? 1 : 0);
    const long long lx = xMajor ? x0 + (dx < 0 ? -(major - 1) : major - 1) : x0 + (dx < 0 ? -lastMinor : lastMinor);
    const long long ly = xMajor ? y0 + (dy < 0 ? -lastMinor : lastMinor) : y0 + (dy < 0 ? -(major - 1) : major - 1);
    tg.touch(int(std::min(x0, lx)), int(y0), int(std::max(x0, lx)) + 1);
    tg.touch(int(std::min(x0, lx)), int(ly), int(std::max(x0, lx)) + 1);
}

inline bool InBox(const QRect& b, long long x, long long y) {
    return x >= b.left() && x <= b.right() && y >= b.top() && y <= b.bottom();
}

void CosmeticLine(HDC dc, const PenPaint& pp, long long x0, long long y0, long long x1, long long y1) {
    {
        // The common segment of a series: solid, copied, both ends inside
        // one clip rectangle of a 32-bit image.
        const QRect& b = dc->clipBounds;
        Target& tg = dc->target;
        if (pp.dashes.empty() && dc->st.rop2 == R2_COPYPEN && dc->clipRects.size() == 1 && tg.img &&
            InBox(b, x0, y0) && InBox(b, x1, y1) && tg.format() == 32) {
            SegmentInBox(tg, tg.img->bits(), std::ptrdiff_t(tg.img->bytesPerLine() / 4), 0xFF000000u | pp.rgb, x0,
                         y0, x1, y1);
            return;
        }
    }
    long long dx = x1 - x0, dy = y1 - y0;
    long long adx = std::llabs(dx), ady = std::llabs(dy);
    long long n = std::max(adx, ady);
    if (n == 0) return;
    const bool xMajor = adx >= ady;
    const long long major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const int sMaj = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMin = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    // A line with nothing inside the clip still moves a styled pen's dashes
    // along by its length, so the next segment goes on from its end.
    auto passOver = [&] {
        int period = 0;
        for (int v : pp.dashes) period += v;
        if (period > 0) dc->stylePhase = int((dc->stylePhase + n) % period);
    };
    const QRect& b = dc->clipBounds;
    const long long majLo = xMajor ? b.left() : b.top(), majHi = xMajor ? b.right() : b.bottom();
    const long long minLo = xMajor ? b.top() : b.left(), minHi = xMajor ? b.bottom() : b.right();
    // Steps whose major coordinate is inside the clip box.
    long long iLo = 0, iHi = n - 1;
    auto clampRange = [&](long long start, int s, long long lo, long long hi, long long& a, long long& e) {
        // i such that lo <= start + s*i <= hi
        long long l, h;
        if (s > 0) { l = lo - start; h = hi - start; } else { l = start - hi; h = start - lo; }
        a = std::max(a, l);
        e = std::min(e, h);
    };
    clampRange(m0, sMaj, majLo, majHi, iLo, iHi);
    // The minor coordinate moves monotonically: narrow by its range too (with slack).
    const long long nEnd = n0 + sMin * minor;
    const bool minorInside = n0 >= minLo && n0 <= minHi && nEnd >= minLo && nEnd <= minHi;
    // A line whose minor range lies in the box needs no narrowing (the
    // divisions below would give the whole range): the common short segment.
    if (minor > 0 && iLo <= iHi && !minorInside) {
        long long l = 0, h = n - 1;
        long long lo = (sMin > 0 ? minLo - n0 : n0 - minHi), hi = (sMin > 0 ? minHi - n0 : n0 - minLo);
        // minor offset at i ~ i*minor/major
        if (hi < 0) {
            passOver();
            return;
        }
        l = lo <= 0 ? 0 : (lo * major) / minor - 2;
        h = (hi + 1) * major / minor + 2;
        iLo = std::max(iLo, l);
        iHi = std::min(iHi, h);
    } else if (minor == 0 && (n0 < minLo || n0 > minHi)) {
        passOver();
        return;
    }
    const bool dashed = !pp.dashes.empty();
    int total = 0;
    if (dashed) for (int v : pp.dashes) total += v;
    const std::uint32_t bk = RgbOf(dc->st.bkColor);
    const bool opaqueGaps = dc->st.bkMode == OPAQUE;
    const int rop = dc->st.rop2;
    Target& tg = dc->target;
    if (iLo <= iHi && !dc->clipRects.empty() && tg.img) {
        long long twoMaj = 2 * major;
        long long num = 2 * iLo * minor + major;
        // From the first step (the common case) the quotient is 0: no division.
        long long q = iLo == 0 ? 0 : num / twoMaj, r = iLo == 0 ? major : num % twoMaj;
        // The image is fetched once per line: a call into Qt per pixel would
        // cost more than the pixel.
        const bool oneRect = dc->clipRects.size() == 1;
        const bool direct32 = tg.format() == 32;
        uchar* bits = tg.img->bits();
        const qsizetype stride = tg.img->bytesPerLine();
        // The line is monotone in x and y: its first and last pixels drawn bound it.
        int fx = 0, fy = 0, lx = 0, ly = 0;
        bool any = false;
        // The dash position of step iLo; it then advances one pixel a step.
        int seg = 0, left = 0;
        if (dashed) {
            int pos = int((dc->stylePhase + iLo) % total);
            while (pos >= pp.dashes[size_t(seg)]) { pos -= pp.dashes[size_t(seg)]; ++seg; }
            left = pp.dashes[size_t(seg)] - pos;
        }
        const int nSeg = int(pp.dashes.size());
        // Steps iLo .. iHi known to lie in one clip rectangle.
        bool inRect = false;
        // One loop, specialised: the solid copy into one clip rectangle of a
        // 32-bit image, the common case, tests nothing per pixel but the box.
        auto run = [&]<bool Dashed, bool Fast>() {
            const std::uint32_t fg32 = 0xFF000000u | pp.rgb, bk32 = 0xFF000000u | bk;
            for (long long i = iLo; i <= iHi; ++i) {
                const long long mj = m0 + sMaj * i, mn = n0 + sMin * q;
                // The major coordinate is inside the clip box by the step range.
                if (mn >= minLo && mn <= minHi) {
                    const int px = int(xMajor ? mj : mn), py = int(xMajor ? mn : mj);
                    const bool on = !Dashed || seg % 2 == 0;
                    if ((on || opaqueGaps) && (Fast || oneRect || inRect || ClipHas(dc, px, py))) {
                        if constexpr (Fast) {
                            reinterpret_cast<std::uint32_t*>(bits + stride * py)[px] = on ? fg32 : bk32;
                        } else {
                            const std::uint32_t rgb = on ? pp.rgb : bk;
                            if (direct32) {
                                auto* d = reinterpret_cast<std::uint32_t*>(bits + stride * py) + px;
                                *d = 0xFF000000u | (rop == R2_COPYPEN ? rgb : Rop2(rop, rgb, *d & 0xFFFFFFu));
                            } else {
                                tg.write(px, py, rop == R2_COPYPEN ? rgb : Rop2(rop, rgb, tg.read(px, py)));
                            }
                        }
                        if (!any) { fx = px; fy = py; any = true; }
                        lx = px; ly = py;
                    }
                }
                if constexpr (Dashed) {
                    if (--left == 0) {
                        do { if (++seg == nSeg) seg = 0; } while (pp.dashes[size_t(seg)] == 0);
                        left = pp.dashes[size_t(seg)];
                    }
                }
                r += 2 * minor;
                if (r >= twoMaj) { r -= twoMaj; ++q; }
            }
        };
        const bool fast = direct32 && oneRect && rop == R2_COPYPEN;
        if (!oneRect) {
            // A clip of many rectangles (a region, such as a 3D chart's walls):
            // each rectangle across the line takes the run of steps whose
            // pixels lie in it, worked out from its edges, so no pixel is
            // looked up in the clip. The rectangles do not overlap: each
            // pixel is drawn once, as by the step-by-step test.
            auto floorDiv = [](__int128 a, __int128 b) { return (long long)(a >= 0 ? a / b : -((-a + b - 1) / b)); };
            auto ceilDiv = [&](__int128 a, __int128 b) { return -floorDiv(-a, b); };
            const long long allLo = iLo, allHi = iHi;
            const long long xa = std::min(x0, x1), xb = std::max(x0, x1), ya = std::min(y0, y1), yb = std::max(y0, y1);
            const auto [first, last] = ClipRectsOfRows(dc, int(std::max<long long>(ya, b.top())),
                                                       int(std::min<long long>(yb, b.bottom())));
            for (const QRect* rc = first; rc != last; ++rc) {
                if (rc->right() < xa || rc->left() > xb || rc->bottom() < ya || rc->top() > yb) continue;
                long long a = allLo, e = allHi;
                clampRange(m0, sMaj, xMajor ? rc->left() : rc->top(), xMajor ? rc->right() : rc->bottom(), a, e);
                const long long rMinLo = xMajor ? rc->top() : rc->left(), rMinHi = xMajor ? rc->bottom() : rc->right();
                // The minor offset of step i is (2 i minor + major) / (2 major), rounded down.
                const long long qa = sMin > 0 ? rMinLo - n0 : n0 - rMinHi, qb = sMin > 0 ? rMinHi - n0 : n0 - rMinLo;
                if (minor == 0) {
                    if (qa > 0 || qb < 0) continue;
                } else {
                    a = std::max(a, ceilDiv(__int128(2) * major * qa - major, __int128(2) * minor));
                    e = std::min(e, floorDiv(__int128(2) * major * (qb + 1) - major - 1, __int128(2) * minor));
                }
                if (a > e) continue;
                iLo = a;
                iHi = e;
                const long long at = 2 * a * minor + major;
                q = at / twoMaj;
                r = at % twoMaj;
                if (dashed) {
                    int pos = int((dc->stylePhase + a) % total);
                    seg = 0;
                    while (pos >= pp.dashes[size_t(seg)]) { pos -= pp.dashes[size_t(seg)]; ++seg; }
                    left = pp.dashes[size_t(seg)] - pos;
                }
                inRect = true;
                any = false;
                if (dashed) run.template operator()<true, false>();
                else run.template operator()<false, false>();
                if (any) {
                    tg.touch(std::min(fx, lx), fy, std::max(fx, lx) + 1);
                    tg.touch(std::min(fx, lx), ly, std::max(fx, lx) + 1);
                    any = false;
                }
            }
        } else if (fast && minor == 0) {
            // A horizontal or vertical line (the grid, the axes, the frames):
            // runs of pixels, one a dash, along a row or column inside the clip.
            const std::uint32_t fg32 = 0xFF000000u | pp.rgb, bk32 = 0xFF000000u | bk;
            const int ax = int(xMajor ? m0 + sMaj * iLo : n0), ay = int(xMajor ? n0 : m0 + sMaj * iLo);
            std::uint32_t* at = reinterpret_cast<std::uint32_t*>(bits + stride * ay) + ax;
            const std::ptrdiff_t step = xMajor ? sMaj : sMaj * std::ptrdiff_t(stride / 4);
            long long first = -1, last = -1;   // the steps of the first and last pixels drawn
            if (!dashed) {
                if (xMajor) FillPixels(sMaj > 0 ? at : at - (iHi - iLo), size_t(iHi - iLo + 1), fg32);
                else for (long long i = iLo; i <= iHi; ++i, at += step) *at = fg32;
                first = iLo;
                last = iHi;
            } else if (total <= 64) {
                // A short pattern (the grid's dots) spelled out pixel by pixel
                // once, then walked along: no dash bookkeeping per pixel.
                // Repeated up to 64 pixels or more, so a pattern of two
                // pixels does not cost a round of the outer loop each.
                const int period = total * std::max(1, 64 / total);
                std::uint32_t ink[128];
                bool draws[128];
                for (int at0 = 0; at0 < period; at0 += total)
                    for (int k = 0, o = at0; k < nSeg; o += pp.dashes[size_t(k)], ++k)
                        for (int j = 0; j < pp.dashes[size_t(k)]; ++j) {
                            draws[o + j] = k % 2 == 0 || opaqueGaps;
                            ink[o + j] = k % 2 == 0 ? fg32 : bk32;
                        }
                const int pos0 = int((dc->stylePhase + iLo) % total);
                for (long long i = iLo, pos = pos0; i <= iHi; pos = 0) {
                    // The rest of this period of the pattern.
                    const long long run = std::min<long long>(period - pos, iHi - i + 1);
                    for (long long k = 0; k < run; ++k)
                        if (draws[pos + k]) at[k * step] = ink[pos + k];
                    at += run * step;
                    i += run;
                }
                // The first and last steps drawn, for the dirty area.
                for (long long i = iLo; i <= iHi && i < iLo + total; ++i)
                    if (draws[(pos0 + (i - iLo)) % total]) { first = i; break; }
                for (long long i = iHi; i >= iLo && i > iHi - total; --i)
                    if (draws[(pos0 + (i - iLo)) % total]) { last = i; break; }
            } else {
                for (long long i = iLo; i <= iHi;) {
                    const long long steps = std::min<long long>(left, iHi - i + 1);
                    const bool on = seg % 2 == 0;
                    if (on || opaqueGaps) {
                        const std::uint32_t px = on ? fg32 : bk32;
                        for (long long k = 0; k < steps; ++k) at[k * step] = px;
                        if (first < 0) first = i;
                        last = i + steps - 1;
                    }
                    at += steps * step;
                    i += steps;
                    if ((left -= int(steps)) == 0) {
                        do { if (++seg == nSeg) seg = 0; } while (pp.dashes[size_t(seg)] == 0);
                        left = pp.dashes[size_t(seg)];
                    }
                }
            }
            if (first >= 0) {
                const long long a = m0 + sMaj * first, e = m0 + sMaj * last;
                const int lo = int(std::min(a, e)), hi = int(std::max(a, e)), mnr = int(n0);
                if (xMajor) {
                    tg.touch(lo, mnr, hi + 1);
                } else {
                    tg.touch(mnr, lo, mnr + 1);
                    tg.touch(mnr, hi, mnr + 1);
                }
            }
        } else if (fast && !dashed && minorInside) {
            // A solid line inside the box (a series segment): every step
            // inks, so the pixel pointer just walks, a row or column at a time.
            const std::uint32_t fg32 = 0xFF000000u | pp.rgb;
            const std::ptrdiff_t row = std::ptrdiff_t(stride / 4);
            const std::ptrdiff_t dMaj = xMajor ? sMaj : sMaj * row, dMin = xMajor ? sMin * row : sMin;
            const int ax = int(xMajor ? m0 + sMaj * iLo : n0 + sMin * q), ay = int(xMajor ? n0 + sMin * q : m0 + sMaj * iLo);
            std::uint32_t* at = reinterpret_cast<std::uint32_t*>(bits + stride * ay) + ax;
            long long qq = q;
            for (long long i = iLo; i <= iHi; ++i) {
                *at = fg32;
                at += dMaj;
                r += 2 * minor;
                if (r >= twoMaj) { r -= twoMaj; at += dMin; ++qq; }
            }
            // The last pixel drawn is that of step iHi: its minor offset is
            // qq less the carry of the step after it.
            const long long lastMinor = n0 + sMin * (qq - (r < 2 * minor ? 1 : 0));
            const int bx = int(xMajor ? m0 + sMaj * iHi : lastMinor), by = int(xMajor ? lastMinor : m0 + sMaj * iHi);
            tg.touch(std::min(ax, bx), ay, std::max(ax, bx) + 1);
            tg.touch(std::min(ax, bx), by, std::max(ax, bx) + 1);
        } else if (dashed) {
            if (fast) run.template operator()<true, true>();
            else run.template operator()<true, false>();
        } else {
            if (fast) run.template operator()<false, true>();
            else run.template operator()<false, false>();
        }
        if (any) {
            tg.touch(std::min(fx, lx), fy, std::max(fx, lx) + 1);
            tg.touch(std::min(fx, lx), ly, std::max(fx, lx) + 1);
        }
    }
    if (dashed) dc->stylePhase = int((dc->stylePhase + n) % total);
}

// ---- Scan-line polygon fill (pixel centres; top-left rule) -----------------
struct Edge {
    double x0, y0, x1, y1;
    int dir;
};

// The working lists of a fill, kept per thread so that many small fills (a
// band per segment of a 3D line) do not allocate them anew each time.
struct FillScratch {
    std::vector<Edge> edges;
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> xs;
    std::vector<std::pair<int, int>> spans;
    bool busy = false;
};

// A pixel is filled when its centre lies inside, a centre on a left or top
// edge counting as inside and one on a right or bottom edge as outside. The
// centre of pixel (x, y) is at (x + centre, y + centre): 0.5 for the shapes
// worked out on pixel corners (wide pens, glyph cells), 0 for polygons,
// polygon regions and paths, whose points name pixels.
template <class SpanFn>
void FillPolygons(const std::vector<std::vector<QPointF>>& polys, bool winding, int clipTop, int clipBottom, SpanFn&& span,
                  double centre = 0.5) {
    thread_local FillScratch shared;
    FillScratch own;
    // A span callback that fills again gets lists of its own.
    FillScratch& scratch = shared.busy ? own : shared;
    struct Busy {
        FillScratch& s;
        bool was;
        ~Busy() { s.busy = was; }
    } busy{scratch, scratch.busy};
    scratch.busy = true;
    std::vector<Edge>& edges = scratch.edges;
    edges.clear();
    double ymin = 1e300, ymax = -1e300;
    for (const auto& poly : polys) {
        size_t n = poly.size();
        if (n < 2) continue;
        for (size_t i = 0; i < n; ++i) {
            QPointF a = poly[i], b = poly[(i + 1) % n];
            if (a.y() == b.y()) continue;
            Edge e;
            if (a.y() < b.y()) e = {a.x(), a.y(), b.x(), b.y(), 1};
            else e = {b.x(), b.y(), a.x(), a.y(), -1};
            edges.push_back(e);
            ymin = std::min(ymin, e.y0);
            ymax = std::max(ymax, e.y1);
        }
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    // Rows whose centre lies in [ymin, ymax).
    long long yStart = (long long)std::ceil(ymin - centre), yEnd = (long long)std::ceil(ymax - centre) - 1;
    yStart = std::max<long long>(yStart, clipTop);
    yEnd = std::min<long long>(yEnd, clipBottom);
    std::vector<const Edge*>& active = scratch.active;
    std::vector<std::pair<double, int>>& xs = scratch.xs;
    active.clear();
    xs.clear();
    // The spans of the last row worked out. While the same edges stay active
    // and all of them are vertical, every row crosses them at the same x: the
    // spans repeat (the long sides of wide lines, boxes and bars).
    std::vector<std::pair<int, int>>& spans = scratch.spans;
    spans.clear();
    bool spansValid = false;
    size_t next = 0;
    for (long long y = yStart; y <= yEnd; ++y) {
        double yc = double(y) + centre;
        bool changed = false;
        while (next < edges.size() && edges[next].y0 <= yc) {
            active.push_back(&edges[next++]);
            changed = true;
        }
        bool vertical = true;
        for (size_t i = 0; i < active.size();) {
            const Edge* e = active[i];
            if (e->y1 <= yc) { active[i] = active.back(); active.pop_back(); changed = true; continue; }
            vertical = vertical && e->x0 == e->x1;
            ++i;
        }
        if (!spansValid || changed || !vertical) {
            spans.clear();
            xs.clear();
            for (const Edge* e : active) {
                double x = e->x0 + (yc - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0);
                xs.emplace_back(x, e->dir);
            }
            if (xs.size() >= 2) {
                std::sort(xs.begin(), xs.end(), [](auto& a, auto& b) { return a.first < b.first; });
                int wind = 0;
                for (size_t i = 0; i + 1 < xs.size(); ++i) {
                    wind += winding ? xs[i].second : 1;
                    bool inside = winding ? wind != 0 : (wind & 1);
                    if (!inside) continue;
                    double xl = xs[i].first, xr = xs[i + 1].first;
                    long long a = (long long)std::ceil(xl - centre), e = (long long)std::ceil(xr - centre);
                    if (a < e) {
                        a = std::max<long long>(a, -kHuge);
                        e = std::min<long long>(e, kHuge);
                        spans.emplace_back(int(a), int(e));
                    }
                }
            }
            spansValid = vertical;
        }
        for (const auto& [a, e] : spans) span(int(y), a, e);
    }
}

QPointF ToTargetF(HDC dc, double lx, double ly) {
    QPointF p = ToDeviceF(dc->st, lx, ly);
    return QPointF(p.x() + dc->origin.x, p.y() + dc->origin.y);
}

void FillPolysWithBrush(HDC dc, const std::vector<std::vector<QPointF>>& polys, bool winding, double centre = 0.5) {
    BrushPaint bp = MakeBrushPaint(dc, dc->st.brush);
    if (bp.kind == BrushPaint::None) return;
    const int rop = dc->st.rop2;
    FillPolygons(polys, winding, dc->clipBounds.top(), dc->clipBounds.bottom(),
                 [&](int y, int a, int e) { BrushSpan(dc, bp, y, a, e, rop); }, centre);
}

void FillPolysSolid(HDC dc, const std::vector<std::vector<QPointF>>& polys, bool winding, std::uint32_t rgb, int rop) {
    Target& t = dc->target;
    if (rop == R2_COPYPEN && dc->clipRects.size() == 1 && t.img && t.format() == 32) {
        // A plain copy into one clip rectangle of a 32-bit image (wide pens,
        // filled shapes): the rows go straight into the image, fetched once.
        uchar* bits = t.img->bits();
        const qsizetype stride = t.img->bytesPerLine();
        const QRect& b = dc->clipBounds;
        const std::uint32_t px = 0xFF000000u | rgb;
        int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        FillPolygons(polys, winding, b.top(), b.bottom(), [&](int y, int a, int e) {
            a = std::max(a, b.left());
            e = std::min(e, b.right() + 1);
            if (a >= e) return;
            FillPixels(reinterpret_cast<std::uint32_t*>(bits + stride * y) + a, size_t(e - a), px);
            x0 = std::min(x0, a); x1 = std::max(x1, e);
            y0 = std::min(y0, y); y1 = std::max(y1, y);
        });
        if (x0 < x1) { t.touch(x0, y0, x1); t.touch(x0, y1, x1); }
        return;
    }
    FillPolygons(polys, winding, dc->clipBounds.top(), dc->clipBounds.bottom(),
                 [&](int y, int a, int e) { SolidSpan(dc, y, a, e, rgb, rop); });
}

// ---- Wide pens: outline through the path stroker, then filled ---------------
void StrokeWide(HDC dc, const PenPaint& pp, const std::vector<QPointF>& pts, bool closed) {
    if (pts.empty()) return;
    const DWORD cap = pp.full & PS_ENDCAP_MASK, join = pp.full & PS_JOIN_MASK;
    const bool geometric = (pp.full & PS_TYPE_MASK) == PS_GEOMETRIC;
    Qt::PenCapStyle qcap = Qt::RoundCap;
    Qt::PenJoinStyle qjoin = Qt::RoundJoin;
    if (geometric) {
        qcap = cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : cap == PS_ENDCAP_FLAT ? Qt::FlatCap : Qt::RoundCap;
        qjoin = join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin;
    }
    const double w = pp.width;
    bool allSame = std::all_of(pts.begin(), pts.end(), [&](const QPointF& p) { return p == pts.front(); });
    std::vector<std::vector<QPointF>> polys;
    if (allSame) {
        // A zero-length line leaves a dot of the pen's width.
        QPointF c = pts.front();
        if (qcap == Qt::FlatCap) return;
        QPainterPath dot;
        if (qcap == Qt::RoundCap) dot.addEllipse(c, w / 2, w / 2);
        else dot.addRect(QRectF(c.x() - w / 2, c.y() - w / 2, w, w));
        for (const QPolygonF& poly : dot.toFillPolygons()) polys.emplace_back(poly.begin(), poly.end());
        FillPolysSolid(dc, polys, true, pp.rgb, dc->st.rop2);
        return;
    }
    QPainterPath path(pts.front());
    for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
    if (closed) path.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(w);
    stroker.setCapStyle(qcap);
    stroker.setJoinStyle(qjoin);
    stroker.setMiterLimit(10);
    if (geometric && pp.style != PS_SOLID && pp.style != PS_INSIDEFRAME) {
        QVector<qreal> d;
        switch (pp.style) {
        case PS_DASH: d = {3, 1}; break;
        case PS_DOT: d = {1, 1}; break;
        case PS_DASHDOT: d = {3, 1, 1, 1}; break;
        case PS_DASHDOTDOT: d = {3, 1, 1, 1, 1, 1}; break;
        case PS_USERSTYLE: {
            GdiPen* p = PenOf(dc->st.pen);
            double scale = std::fabs(ScaleX(dc->st)) / w;
            for (DWORD v : p->user) d.push_back(std::max(1e-3, v * scale));
            if (d.size() % 2) d.push_back(d.back());
            break;
        }
        default: break;
        }
        if (!d.isEmpty()) stroker.setDashPattern(d);
        if (!d.isEmpty() && !closed && pts.size() > 2) {
            // A long dashed path mostly outside the clip: only the runs of
            // segments that can reach the clip are stroked, each starting at
            // the dash phase it has on the whole path. What is left out lies
            // farther from the clip than any cap or join reaches (the miter
            // limit is 10), so the pixels are the same.
            const double margin = 5 * w + 4;
            const QRectF reach = QRectF(dc->clipBounds).adjusted(-margin, -margin, margin, margin);
            auto reaches = [&](size_t i) {
                const QPointF& a = pts[i];
                const QPointF& b = pts[i + 1];
                return std::max(a.x(), b.x()) >= reach.left() && std::min(a.x(), b.x()) <= reach.right() &&
                       std::max(a.y(), b.y()) >= reach.top() && std::min(a.y(), b.y()) <= reach.bottom();
            };
            const size_t n = pts.size();
            size_t outside = 0;
            for (size_t i = 0; i + 1 < n; ++i) outside += reaches(i) ? 0 : 1;
            if (outside > 0) {
                double along = 0;   // the path's length up to pts[i]
                for (size_t i = 0; i + 1 < n;) {
                    if (!reaches(i)) {
                        along += QLineF(pts[i], pts[i + 1]).length();
                        ++i;
                        continue;
                    }
                    const size_t first = i;
                    const double offset = along;
                    QPainterPath run(pts[first]);
                    for (; i + 1 < n && reaches(i); ++i) {
                        run.lineTo(pts[i + 1]);
                        along += QLineF(pts[i], pts[i + 1]).length();
                    }
                    stroker.setDashOffset(offset / w);
                    const QPainterPath outline = stroker.createStroke(run);
                    for (const QPolygonF& poly : outline.toFillPolygons()) polys.emplace_back(poly.begin(), poly.end());
                }
                FillPolysSolid(dc, polys, true, pp.rgb, dc->st.rop2);
                return;
            }
        }
    }
    QPainterPath outline = stroker.createStroke(path);
    for (const QPolygonF& poly : outline.toFillPolygons()) polys.emplace_back(poly.begin(), poly.end());
    FillPolysSolid(dc, polys, true, pp.rgb, dc->st.rop2);
}

// A 2-pixel solid pen with round caps along a row or a column (the axis
// lines) inks the box of the 1-pixel line grown by one pixel all round, less
// the right column and the bottom row: the pen covers the pixels above and
// left of the 1-pixel line, and the caps reach one pixel past the ends with
// no pixel centre near their edge. The rows are filled with no outline to
// work out. Target coordinates; false: not such a line.
bool StrokeUprightTwo(HDC dc, const PenPaint& pp, long long x0, long long y0, long long x1, long long y1) {
    if (pp.width != 2 || (pp.style != PS_SOLID && pp.style != PS_INSIDEFRAME)) return false;
    if ((pp.full & PS_TYPE_MASK) == PS_GEOMETRIC && (pp.full & PS_ENDCAP_MASK) != PS_ENDCAP_ROUND) return false;
    if ((x0 == x1) == (y0 == y1)) return false;   // slanted, or a dot
    const long long l = std::min(x0, x1) - 1, r = std::max(x0, x1) + 1;
    const long long t = std::min(y0, y1) - 1, b = std::max(y0, y1) + 1;
    if (l < -kHuge || r > kHuge || t < -kHuge || b > kHuge) return false;
    const QRect& box = dc->clipBounds;
    const long long top = std::max<long long>(t, box.top()), bottom = std::min<long long>(b - 1, box.bottom());
    Target& tg = dc->target;
    if (dc->st.rop2 == R2_COPYPEN && dc->clipRects.size() == 1 && tg.img && tg.format() == 32) {
        // A copy into one clip rectangle: the rows of the box straight into
        // the image (a vertical axis line is hundreds of rows two pixels wide).
        const int a = int(std::max<long long>(l, box.left())), e = int(std::min<long long>(r, box.right() + 1));
        if (a >= e || top > bottom) return true;
        uchar* bits = tg.img->bits();
        const qsizetype stride = tg.img->bytesPerLine();
        for (long long y = top; y <= bottom; ++y)
            FillPixels(reinterpret_cast<std::uint32_t*>(bits + stride * y) + a, size_t(e - a), 0xFF000000u | pp.rgb);
        tg.touch(a, int(top), e);
        tg.touch(a, int(bottom), e);
        return true;
    }
    for (long long y = top; y <= bottom; ++y) SolidSpan(dc, int(y), int(l), int(r), pp.rgb, dc->st.rop2);
    return true;
}

// Geometric 1-px pens with styles draw dots and dashes along the pixel run;
// round and square caps lengthen every dash by one pixel.
PenPaint ThinGeometric(HDC dc, PenPaint pp) {
    GdiPen* p = PenOf(dc->st.pen);
    pp.wide = false;
    pp.dashes.clear();
    std::vector<int> src;
    switch (pp.style) {
    case PS_DASH: src = {3, 1}; break;
    case PS_DOT: src = {1, 1}; break;
    case PS_DASHDOT: src = {3, 1, 1, 1}; break;
    case PS_DASHDOTDOT: src = {3, 1, 1, 1, 1, 1}; break;
    case PS_USERSTYLE: for (DWORD v : p->user) src.push_back(int(v)); break;
    default: return pp;
    }
    if (src.empty()) return pp;
    if (src.size() % 2) src.push_back(src.back());
    const bool capped = (pp.full & PS_ENDCAP_MASK) != PS_ENDCAP_FLAT;
    for (size_t i = 0; i < src.size(); i += 2) {
        int on = src[i] + (capped ? 1 : 0), off = src[i + 1] - (capped ? 1 : 0);
        if (on <= 0) continue;
        if (off <= 0) { if (pp.dashes.empty()) { pp.dashes.push_back(on); pp.dashes.push_back(0); } else pp.dashes[pp.dashes.size() - 2] += on; continue; }
        pp.dashes.push_back(on);
        pp.dashes.push_back(off);
    }
    // Zero-length gaps: drop them (solid).
    std::vector<int> clean;
    for (size_t i = 0; i + 1 < pp.dashes.size(); i += 2)
        if (pp.dashes[i + 1] > 0) { clean.push_back(pp.dashes[i]); clean.push_back(pp.dashes[i + 1]); }
    pp.dashes = clean;
    return pp;
}

// Draws a polyline of device points (target coordinates) with the DC's pen.
void StrokePolyline(HDC dc, const PenPaint& pp, const std::vector<QPointF>& pts, bool closed) {
    if (pp.none || pts.size() < 1) return;
    if (pp.wide && !(pp.width <= 1)) {
        // A point names a pixel. An odd width is centred on that pixel's
        // centre, covering (w-1)/2 pixels on each side of the 1-pixel line;
        // an even width on its top-left corner, so the extra pixel goes to
        // the top and left side (the rule of the wide box outlines too).
        const double half = pp.width % 2 ? 0.5 : 0.0;
        std::vector<QPointF> centred(pts);
        for (QPointF& p : centred) p += QPointF(half, half);
        StrokeWide(dc, pp, centred, closed);
        return;
    }
    PenPaint thin = pp.wide ? ThinGeometric(dc, pp) : pp;
    if (pts.size() < 2) return;
    size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i)
        CosmeticLine(dc, thin, RoundLL(pts[i].x()), RoundLL(pts[i].y()), RoundLL(pts[i + 1].x()), RoundLL(pts[i + 1].y()));
    if (closed) CosmeticLine(dc, thin, RoundLL(pts[n - 1].x()), RoundLL(pts[n - 1].y()), RoundLL(pts[0].x()), RoundLL(pts[0].y()));
}

// ---- Convex shapes by rows: [x0, x1) of the pixels whose centres are inside --
// Floor and ceiling worked out inline where the value has a fractional part
// to lose (the same whole number; a zero's sign aside): a shape's rows take
// a few of them each.
inline double RowFloor(double x) {
    if (!(std::fabs(x) < 4503599627370496.0)) return std::floor(x);
    const double t = double(static_cast<long long>(x));
    return t > x ? t - 1 : t;
}
inline double RowCeil(double x) {
    if (!(std::fabs(x) < 4503599627370496.0)) return std::ceil(x);
    const double t = double(static_cast<long long>(x));
    return t < x ? t + 1 : t;
}

struct Shape {
    enum Kind { Rect, Ellipse, Round } kind = Rect;
    double l = 0, t = 0, r = 0, b = 0;   // continuous box
    double rw = 0, rh = 0;               // corner ellipse (RoundRect)
    int top() const { return int(std::ceil(t - 0.5)); }
    int bottom() const { return int(std::ceil(b - 0.5)) - 1; }
    bool span(int y, int& x0, int& x1) const {
        double yc = y + 0.5;
        if (yc < t || yc >= b || r <= l) return false;
        double xl = l, xr = r;
        // An ellipse on whole pixels is worked out from its left edge, so it
        // inks the same pixels wherever it stands: from its centre, the
        // rounding of the centre's coordinate could move an edge that falls
        // just on a pixel centre.
        const double base = kind == Ellipse && l == RowFloor(l) && std::fabs(l) <= kHuge ? l : 0.0;
        if (kind == Ellipse || kind == Round) {
            double a = (kind == Ellipse ? (r - l) : std::min(rw, r - l)) / 2;
            double bb = (kind == Ellipse ? (b - t) : std::min(rh, b - t)) / 2;
            double cy;
            if (kind == Ellipse) cy = (t + b) / 2;
            else if (yc < t + bb) cy = t + bb;
            else if (yc > b - bb) cy = b - bb;
            else cy = yc;
            double dy = (yc - cy) / (bb > 0 ? bb : 1);
            double k = 1 - dy * dy;
            if (k < 0) return false;
            double half = a * std::sqrt(k);
            if (kind == Ellipse) { double cx = (l + r) / 2 - base; xl = cx - half; xr = cx + half; }
            else { xl = l + a - half; xr = r - a + half; }
        }
        long long a0 = (long long)RowCeil(xl - 0.5), a1 = (long long)RowCeil(xr - 0.5);
        if (kind == Ellipse || kind == Round) a1 = (long long)RowFloor(xr - 0.5) + 1;
        a0 += (long long)base;
        a1 += (long long)base;
        if (a0 >= a1) return false;
        x0 = int(std::max<long long>(a0, -kHuge));
        x1 = int(std::min<long long>(a1, kHuge));
        return true;
    }
    Shape inset(double dl, double dt, double dr, double db) const {
        Shape s = *this;
        s.l += dl; s.t += dt; s.r -= dr; s.b -= db;
        s.rw = std::max(0.0, rw - dl - dr);
        s.rh = std::max(0.0, rh - dt - db);
        return s;
    }
};

// A thin ellipse outline's rows, relative to its box: [a, e) is the row's
// span and [ia, ie) its inside (the pixels whose 4-neighbours are all in the
// shape); a row outside the shape has a == e.
struct RingRow {
    int a = 0, e = 0, ia = 0, ie = 0;
};

// A thin ellipse's ring at one size: its rows and, once a styled pen has
// asked for them, its pixels in their order along the curve (RingInOrder),
// both relative to its box.
struct RingOfSize {
    int w = 0, h = 0;
    std::uint64_t used = 0;
    std::vector<RingRow> rows;
    std::vector<QPoint> order;
};

// The ring of a thin ellipse on whole pixels depends on its size alone, and
// the rings of a chart come back at the same few sizes at every redraw: each
// size's ring is worked out once and kept (per thread, the least recently
// used size going first; a ring stays where it is until a new size pushes it
// out). Null for a shape it does not fit.
RingOfSize* RingOf(const Shape& s) {
    constexpr int kMinHeight = 32, kMaxHeight = 16384, kMaxSizes = 64;
    constexpr size_t kMaxRows = size_t(1) << 16;
    if (s.kind != Shape::Ellipse) return nullptr;
    if (!(std::fabs(s.l) <= kHuge && std::fabs(s.r) <= kHuge && std::fabs(s.t) <= kHuge && std::fabs(s.b) <= kHuge))
        return nullptr;
    if (s.l != std::floor(s.l) || s.t != std::floor(s.t) || s.r != std::floor(s.r) || s.b != std::floor(s.b))
        return nullptr;
    const int w = int(s.r - s.l), h = int(s.b - s.t);
    if (w <= 0 || h < kMinHeight || h > kMaxHeight) return nullptr;
    struct Cache {
        std::vector<std::unique_ptr<RingOfSize>> sizes;
        std::uint64_t clock = 0;
        size_t rows = 0;
    };
    thread_local Cache cache;
    ++cache.clock;
    for (const auto& en : cache.sizes)
        if (en->w == w && en->h == h) {
            en->used = cache.clock;
            return en.get();
        }
    while (!cache.sizes.empty() && (cache.sizes.size() >= kMaxSizes || cache.rows + size_t(h) > kMaxRows)) {
        auto old = std::min_element(cache.sizes.begin(), cache.sizes.end(),
                                    [](const auto& x, const auto& y) { return x->used < y->used; });
        cache.rows -= (*old)->rows.size();
        cache.sizes.erase(old);
    }
    // The same shape at the origin: an ellipse on whole pixels is worked out
    // from its left edge, so its spans do not depend on where it stands. It is
    // symmetric about its middle row: the lower half mirrors the upper one.
    Shape at = s;
    at.l = 0;
    at.t = 0;
    at.r = w;
    at.b = h;
    struct Span {
        bool in = false;
        int a = 0, e = 0;
    };
    std::vector<Span> spans(size_t(h) + 2);   // rows -1 .. h
    for (int y = -1; y <= h; ++y) {
        const int m = h - 1 - y;
        Span& sp = spans[size_t(y + 1)];
        if (m < y) sp = spans[size_t(m + 1)];
        else sp.in = at.span(y, sp.a, sp.e);
    }
    auto kept = std::make_unique<RingOfSize>();
    RingOfSize& en = *kept;
    en.w = w;
    en.h = h;
    en.used = cache.clock;
    en.rows.resize(size_t(h));
    for (int y = 0; y < h; ++y) {
        const Span &up = spans[size_t(y)], &here = spans[size_t(y + 1)], &dn = spans[size_t(y + 2)];
        if (!here.in) continue;
        RingRow& r = en.rows[size_t(y)];
        r.a = here.a;
        r.e = here.e;
        if (up.in && dn.in) {
            r.ia = std::max({here.a + 1, up.a, dn.a});
            r.ie = std::min({here.e - 1, up.e, dn.e});
        }
    }
    cache.rows += en.rows.size();
    cache.sizes.push_back(std::move(kept));
    return cache.sizes.back().get();
}

// Fill and outline of a shape: the outline is the set of pixels of `outer`
// not in `inner` (1-px pens: the pixels with a 4-neighbour outside).
template <class Filter>
void DrawShapeRows(HDC dc, const Shape& outer, const Shape* inner, bool thinRing, const PenPaint& pp,
                   const BrushPaint& bp, Filter&& keep) {
    const int rop = dc->st.rop2;
    int y0 = std::max(outer.top(), dc->clipBounds.top()), y1 = std::min(outer.bottom(), dc->clipBounds.bottom());
    // A copy into one clip rectangle of a 32-bit image (rings, circles): the
    // pen's and a solid brush's spans go straight into the rows, cut to the
    // box (the rows are inside it already).
    Target& tg = dc->target;
    const bool direct = rop == R2_COPYPEN && tg.img && tg.format() == 32 && dc->clipRects.size() == 1;
    uchar* const bits = direct ? tg.img->bits() : nullptr;
    const qsizetype stride = direct ? tg.img->bytesPerLine() : 0;
    const int boxL = dc->clipBounds.left(), boxR = dc->clipBounds.right() + 1;
    auto directSpan = [&](int y, int s, int f, std::uint32_t rgb) {
        s = std::max(s, boxL);
        f = std::min(f, boxR);
        if (s >= f) return;
        tg.touch(s, y, f);
        FillPixels(reinterpret_cast<std::uint32_t*>(bits + stride * y) + s, size_t(f - s), 0xFF000000u | rgb);
    };
    auto ringAndFill = [&](int y, int a, int e, int ia, int ie) {
        // ring: [a, e) minus [ia, ie); fill: [ia, ie)
        auto put = [&](int s, int f, bool isPen) {
            if (s >= f) return;
            if (!keep) {
                if (direct && isPen) directSpan(y, s, f, pp.rgb);
                else if (direct && bp.kind == BrushPaint::Solid) directSpan(y, s, f, bp.rgb);
                else if (isPen) SolidSpan(dc, y, s, f, pp.rgb, rop);
                else BrushSpan(dc, bp, y, s, f, rop);
                return;
            }
            // Filtered (pies, arcs): run by run of accepted pixels.
            int x = s;
            while (x < f) {
                while (x < f && !keep(x, y, isPen)) ++x;
                int st = x;
                while (x < f && keep(x, y, isPen)) ++x;
                if (st < x) {
                    if (isPen) SolidSpan(dc, y, st, x, pp.rgb, rop);
                    else BrushSpan(dc, bp, y, st, x, rop);
                }
            }
        };
        if (ia >= ie) { if (!pp.none) put(a, e, true); return; }
        if (!pp.none) { put(a, std::min(ia, e), true); put(std::max(ie, a), e, true); }
        if (bp.kind != BrushPaint::None) put(ia, ie, false);
    };
    // A thin ring's rows: its outline and inside per row, worked out from the
    // row's span and its neighbours', kept per size (see RingOf).
    const RingOfSize* kept = thinRing ? RingOf(outer) : nullptr;
    if (const RingRow* rows = kept ? kept->rows.data() : nullptr) {
        const int left = int(outer.l), top = int(outer.t);
        if (direct && !keep && !pp.none && bp.kind == BrushPaint::None) {
            // The outline alone (grid rings): its few pixels a row straight
            // into the image, and the touched box marked once.
            const std::uint32_t px = 0xFF000000u | pp.rgb;
            int lo = INT32_MAX, hi = INT32_MIN, first = -1, last = -1;
            auto run = [&](std::uint32_t* line, int y, int s, int f) {
                s = std::max(s, boxL);
                f = std::min(f, boxR);
                if (s >= f) return;
                lo = std::min(lo, s);
                hi = std::max(hi, f);
                if (first < 0) first = y;
                last = y;
                if (f - s >= 8) FillPixels(line + s, size_t(f - s), px);
                else for (int x = s; x < f; ++x) line[x] = px;
            };
            for (int y = y0; y <= y1; ++y) {
                const RingRow& w = rows[y - top];
                if (w.a >= w.e) continue;
                auto* line = reinterpret_cast<std::uint32_t*>(bits + stride * y);
                const int a = left + w.a, e = left + w.e;
                if (w.ia >= w.ie) {
                    run(line, y, a, e);
                } else {
                    run(line, y, a, std::min(left + w.ia, e));
                    run(line, y, std::max(left + w.ie, a), e);
                }
            }
            if (first >= 0) {
                tg.touch(lo, first, hi);
                tg.touch(lo, last, hi);
            }
            return;
        }
        for (int y = y0; y <= y1; ++y) {
            const RingRow& w = rows[y - top];
            if (w.a >= w.e) continue;
            if (pp.none) ringAndFill(y, left + w.a, left + w.e, left + w.a, left + w.e);
            else ringAndFill(y, left + w.a, left + w.e, left + w.ia, left + w.ie);
        }
        return;
    }
    // Other thin rings need each row's span with its neighbours': the rows
    // are worked out once each, rolling down the shape.
    struct Row {
        bool in = false;
        int a = 0, e = 0;
    };
    auto rowOf = [&](int y) {
        Row r;
        r.in = outer.span(y, r.a, r.e);
        return r;
    };
    Row above, here, below;
    if (thinRing && y0 <= y1) {
        above = rowOf(y0 - 1);
        below = rowOf(y0);
    }
    for (int y = y0; y <= y1; ++y) {
        int a, e;
        if (thinRing) {
            if (y > y0) above = here;
            here = below;
            below = rowOf(y + 1);
            if (!here.in) continue;
            a = here.a;
            e = here.e;
        } else if (!outer.span(y, a, e)) {
            continue;
        }
        int ia = 0, ie = 0;
        if (thinRing) {
            if (above.in && below.in) {
                ia = std::max({a + 1, above.a, below.a});
                ie = std::min({e - 1, above.e, below.e});
            }
        } else if (inner) {
            if (!inner->span(y, ia, ie)) ia = ie = 0;
        } else {
            ia = a;
            ie = e;
        }
        if (pp.none) { if (bp.kind != BrushPaint::None) ringAndFill(y, a, e, a, e); continue; }
        ringAndFill(y, a, e, ia, ie);
    }
}

struct NoFilter {
    explicit operator bool() const { return false; }
    bool operator()(int, int, bool) const { return true; }
};

// The brush alone, inside a shape's thin ring (its outline drawn apart).
struct InsideOnly {
    explicit operator bool() const { return true; }
    bool operator()(int, int, bool isPen) const { return !isPen; }
};

// The pixels of a thin outline whose rows are `rows` (top to bottom, the
// first being row `top`), in their order along the curve: counter-clockwise
// on the screen, from the right end of the middle row. In each quarter about
// the centre the ring is a staircase, so the order there is row by row, and
// along the row towards the next quarter. (cx2, cy2) is twice the centre.
void WalkRing(const RingRow* rows, int top, int bottom, double cx2, double cy2, std::vector<QPoint>& out) {
    // A pixel's quarter, on twice the coordinates so that it is worked out on
    // whole numbers: u = 2x + 1 - cx2 and v = cy2 - (2y + 1). Quarter 0:
    // u > 0, v >= 0 (and the centre itself); 1: u <= 0, v > 0; 2: u < 0,
    // v <= 0; 3: u >= 0, v < 0. Along a row only u changes, so a quarter takes
    // the row's pixels on one side of a column: xPos is the first with u > 0,
    // xNonNeg the first with u >= 0.
    const int xPos = int(std::floor((cx2 - 1) / 2)) + 1, xNonNeg = int(std::ceil((cx2 - 1) / 2));
    // A row's ring is one run, or a run at each end around its inside; of
    // them, the pixels of quarter q, walked leftward or rightward.
    auto take = [&](int q, int y, bool leftward) {
        const RingRow& g = rows[y - top];
        if (g.a >= g.e) return;
        const double v = cy2 - (2.0 * y + 1);
        int lo = INT32_MIN, hi = INT32_MAX;
        switch (q) {
        case 0: if (v < 0) return; lo = v > 0 ? xPos : xNonNeg; break;
        case 1: if (v <= 0) return; hi = xPos; break;
        case 2: if (v > 0) return; hi = xNonNeg; break;
        default: if (v >= 0) return; lo = xNonNeg; break;
        }
        const bool split = g.ia < g.ie;
        const int runs[2][2] = {{g.a, split ? std::min(g.ia, g.e) : g.e}, {split ? std::max(g.ie, g.a) : g.e, g.e}};
        for (int i = 0; i < 2; ++i) {
            const auto& run = runs[leftward ? 1 - i : i];
            const int a = std::max(run[0], lo), e = std::min(run[1], hi);
            if (leftward) {
                for (int x = e - 1; x >= a; --x) out.emplace_back(x, y);
            } else {
                for (int x = a; x < e; ++x) out.emplace_back(x, y);
            }
        }
    };
    for (int y = bottom; y >= top; --y) take(0, y, true);    // up the right side
    for (int y = top; y <= bottom; ++y) take(1, y, true);    // down the left side from the top
    for (int y = top; y <= bottom; ++y) take(2, y, false);   // on down the left side
    for (int y = bottom; y >= top; --y) take(3, y, false);   // up the right side from the bottom
}

// A thin outline's pixels in their order along the curve: a list of its own,
// or the list kept for an ellipse's size (RingOf) placed at its box, read
// while no other size is kept.
struct RingPixels {
    std::vector<QPoint> own;
    const std::vector<QPoint>* kept = nullptr;
    QPoint at;
    const std::vector<QPoint>& list() const { return kept ? *kept : own; }
    size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }
    QPoint operator[](size_t k) const { return list()[k] + at; }
};

// The pixels of a thin outline (an ellipse's or a rounded box's ring, as
// DrawShapeRows inks it) in their order along the curve (see WalkRing).
// Empty for a shape too large to list. An ellipse on whole pixels walks the
// ring kept for its size once (a polar grid's dotted rings at every redraw).
RingPixels RingInOrder(const Shape& s) {
    RingPixels ring;
    std::vector<QPoint>& out = ring.own;
    if (!(std::fabs(s.l) <= kHuge && std::fabs(s.r) <= kHuge && std::fabs(s.t) <= kHuge && std::fabs(s.b) <= kHuge))
        return ring;
    const int top = s.top(), bottom = s.bottom();
    if (bottom < top || bottom - top > 65536 || s.r - s.l > 65536) return ring;
    if (RingOfSize* kept = RingOf(s)) {
        if (kept->order.empty()) WalkRing(kept->rows.data(), 0, kept->h - 1, kept->w, kept->h, kept->order);
        ring.kept = &kept->order;
        ring.at = QPoint(int(s.l), int(s.t));
        return ring;
    }
    // Each row's ring: [a, e) less [ia, ie), the pixels with all four
    // neighbours in the shape.
    struct Row {
        bool in = false;
        int a = 0, e = 0;
    };
    std::vector<Row> spans(size_t(bottom - top) + 3);   // rows top - 1 .. bottom + 1
    for (int y = top - 1; y <= bottom + 1; ++y) {
        Row& r = spans[size_t(y - top + 1)];
        r.in = s.span(y, r.a, r.e);
    }
    std::vector<RingRow> rings(size_t(bottom - top) + 1);
    for (int y = top; y <= bottom; ++y) {
        const Row &up = spans[size_t(y - top)], &here = spans[size_t(y - top + 1)], &dn = spans[size_t(y - top + 2)];
        RingRow& g = rings[size_t(y - top)];
        if (!here.in) continue;
        g.a = here.a;
        g.e = here.e;
        if (up.in && dn.in) {
            g.ia = std::max({here.a + 1, up.a, dn.a});
            g.ie = std::min({here.e - 1, up.e, dn.e});
        }
    }
    WalkRing(rings.data(), top, bottom, s.l + s.r, s.t + s.b, out);
    return ring;
}

// A thin styled outline, pixel by pixel along the curve: the pattern's dashes
// in the pen colour, its gaps in the background colour when it is opaque.
// Index k of `pts` is the k-th pixel of the pattern, from its start.
template <class Pixels>
void StyledRun(HDC dc, const PenPaint& pp, size_t count, Pixels&& pixel) {
    int total = 0;
    for (int v : pp.dashes) total += v;
    if (total <= 0) return;
    const std::uint32_t bk = RgbOf(dc->st.bkColor);
    const bool opaqueGaps = dc->st.bkMode == OPAQUE;
    const int rop = dc->st.rop2;
    // A copy into one clip rectangle of a 32-bit image (a polar grid's
    // dotted rings): each pixel straight into its row, kept to the box, and
    // the touched box marked once.
    Target& tg = dc->target;
    const bool direct = rop == R2_COPYPEN && tg.img && tg.format() == 32 && dc->clipRects.size() == 1;
    uchar* const bits = direct ? tg.img->bits() : nullptr;
    const qsizetype stride = direct ? tg.img->bytesPerLine() : 0;
    const int boxL = dc->clipBounds.left(), boxT = dc->clipBounds.top();
    const int boxR = dc->clipBounds.right(), boxB = dc->clipBounds.bottom();
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    auto directPut = [&](const QPoint& p, std::uint32_t rgb) {
        const int x = p.x(), y = p.y();
        if (x < boxL || x > boxR || y < boxT || y > boxB) return;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        reinterpret_cast<std::uint32_t*>(bits + stride * y)[x] = 0xFF000000u | rgb;
    };
    auto spanPut = [&](const QPoint& p, std::uint32_t rgb) { SolidSpan(dc, p.y(), p.x(), p.x() + 1, rgb, rop); };
    // Dash by dash: a dash's pixels in the pen colour, a gap's in the
    // background colour or left alone.
    auto walk = [&](auto&& put) {
        int seg = 0, left = pp.dashes[0];
        while (left == 0) left = pp.dashes[size_t(++seg)];
        for (size_t k = 0; k < count;) {
            const size_t end = std::min(count, k + size_t(left));
            const bool on = seg % 2 == 0;
            if (on || opaqueGaps) {
                const std::uint32_t rgb = on ? pp.rgb : bk;
                for (; k < end; ++k) put(pixel(k), rgb);
            }
            k = end;
            do { if (++seg == int(pp.dashes.size())) seg = 0; } while (pp.dashes[size_t(seg)] == 0);
            left = pp.dashes[size_t(seg)];
        }
    };
    if (direct) walk(directPut);
    else walk(spanPut);
    if (minX <= maxX) {
        tg.touch(minX, minY, maxX + 1);
        tg.touch(minX, maxY, maxX + 1);
    }
    dc->stylePhase = int(count % size_t(total));
}

// A 1-pixel pen drawing its style along curves: a cosmetic styled pen, or a
// geometric one of width 1 turned into its thin dashes. Null for a solid pen
// or a wide one.
const PenPaint* ThinStyled(HDC dc, const PenPaint& pp, PenPaint& geometric) {
    if (pp.none) return nullptr;
    if (!pp.wide) return pp.dashes.empty() ? nullptr : &pp;
    if (pp.width > 1 || (pp.full & PS_TYPE_MASK) != PS_GEOMETRIC) return nullptr;
    geometric = ThinGeometric(dc, pp);
    return geometric.dashes.empty() ? nullptr : &geometric;
}

// A rectangle [l, r) x [t, b) as DrawShapeRows draws it, without its shape
// arithmetic per row: with a 1-pixel pen, the top and bottom rows and the
// side columns in the pen and the inside in the brush; without a pen, the
// brush alone.
void DrawRectRows(HDC dc, int l, int t, int r, int b, const PenPaint& pp, const BrushPaint& bp) {
    if (r <= l) return;
    const int rop = dc->st.rop2;
    const int y0 = std::max(t, dc->clipBounds.top()), y1 = std::min(b - 1, dc->clipBounds.bottom());
    Target& tg = dc->target;
    if (rop == R2_COPYPEN && tg.img && tg.format() == 32 && dc->clipRects.size() == 1) {
        // A copy into one clip rectangle (frames, walls, a series' point
        // squares): the pen's ring and a solid brush's inside go straight
        // into the image, each row cut to the box.
        if (y0 > y1) return;
        const QRect& box = dc->clipBounds;
        const int bl = box.left(), br = box.right() + 1;
        uchar* bits = tg.img->bits();
        const qsizetype stride = tg.img->bytesPerLine();
        auto put = [&](int y, int a, int e, std::uint32_t rgb) {
            a = std::max(a, bl);
            e = std::min(e, br);
            if (a >= e) return;
            FillPixels(reinterpret_cast<std::uint32_t*>(bits + stride * y) + a, size_t(e - a), 0xFF000000u | rgb);
            tg.touch(a, y, e);
        };
        auto brush = [&](int y, int a, int e) {
            if (bp.kind == BrushPaint::Solid) put(y, a, e, bp.rgb);
            else if (bp.kind == BrushPaint::Pattern) BrushSpan(dc, bp, y, a, e, rop);
        };
        const std::uint32_t pen = 0xFF000000u | pp.rgb;
        const bool leftIn = l >= bl && l < br, rightIn = r - 1 >= bl && r - 1 < br;
        for (int y = y0; y <= y1; ++y) {
            if (pp.none) {
                brush(y, l, r);
            } else if (y == t || y == b - 1 || r - l <= 2) {
                put(y, l, r, pp.rgb);
            } else {
                auto* row = reinterpret_cast<std::uint32_t*>(bits + stride * y);
                if (leftIn) row[l] = pen;
                if (rightIn) row[r - 1] = pen;
                brush(y, l + 1, r - 1);
            }
        }
        // The side columns' part of the dirty area.
        const int m0 = std::max(y0, t + 1), m1 = std::min(y1, b - 2);
        if (!pp.none && r - l > 2 && m0 <= m1)
            for (int x : {l, r - 1})
                if (x >= bl && x < br) {
                    tg.touch(x, m0, x + 1);
                    tg.touch(x, m1, x + 1);
                }
        return;
    }
    for (int y = y0; y <= y1; ++y) {
        if (pp.none) {
            BrushSpan(dc, bp, y, l, r, rop);
        } else if (y == t || y == b - 1 || r - l <= 2) {
            SolidSpan(dc, y, l, r, pp.rgb, rop);
        } else {
            SolidSpan(dc, y, l, l + 1, pp.rgb, rop);
            SolidSpan(dc, y, r - 1, r, pp.rgb, rop);
            BrushSpan(dc, bp, y, l + 1, r - 1, rop);
        }
    }
}

// A rectangle whose edges are whole pixels well inside the integer range.
bool PlainRect(const Shape& s) {
    auto fits = [](double v) { return v >= -kHuge && v <= kHuge && v == std::floor(v); };
    return s.kind == Shape::Rect && fits(s.l) && fits(s.t) && fits(s.r) && fits(s.b);
}

// The outline and fill of Rectangle, Ellipse and RoundRect.
void DrawBoxShape(HDC dc, Shape::Kind kind, int l, int t, int r, int b, int cw, int ch) {
    EnsureClip(dc);
    QRect d = BoxToDevice(dc->st, l, t, r, b);
    Shape s;
    s.kind = kind;
    s.l = d.left() + dc->origin.x;
    s.t = d.top() + dc->origin.y;
    s.r = d.right() + 1 + dc->origin.x;
    s.b = d.bottom() + 1 + dc->origin.y;
    if (kind == Shape::Round) {
        s.rw = std::fabs(cw * ScaleX(dc->st));
        s.rh = std::fabs(ch * ScaleY(dc->st));
        if (s.rw < 1 || s.rh < 1) s.kind = Shape::Rect;
    }
    const PenPaint& pp = MakePenPaint(dc);
    BrushPaint bp = MakeBrushPaint(dc, dc->st.brush);
    if (pp.none) {
        // Without a pen the fill leaves out the right column and bottom row.
        Shape f = s.inset(0, 0, 1, 1);
        if (PlainRect(f)) DrawRectRows(dc, int(f.l), int(f.t), int(f.r), int(f.b), pp, bp);
        else DrawShapeRows(dc, f, nullptr, false, pp, bp, NoFilter{});
        return;
    }
    PenPaint geometric;
    const PenPaint* styled = ThinStyled(dc, pp, geometric);
    if (styled && s.kind == Shape::Rect) {
        // Styled outline as a closed run of lines (each pixel once), fill inside.
        Shape inner = s.inset(1, 1, 1, 1);
        PenPaint none;
        DrawShapeRows(dc, inner, nullptr, false, none, bp, NoFilter{});
        int L = int(s.l), T = int(s.t), R = int(s.r) - 1, B = int(s.b) - 1;
        if (R <= L || B <= T) { SolidSpan(dc, T, L, R + 1, styled->rgb, dc->st.rop2); return; }
        dc->stylePhase = 0;
        CosmeticLine(dc, *styled, L, T, R, T);
        CosmeticLine(dc, *styled, R, T, R, B);
        CosmeticLine(dc, *styled, R, B, L, B);
        CosmeticLine(dc, *styled, L, B, L, T);
        return;
    }
    if (styled) {
        // An ellipse or rounded box: the fill inside the ring, then the ring
        // pixel by pixel along the curve, so the dots run round it.
        const RingPixels ring = RingInOrder(s);
        if (!ring.empty()) {
            if (bp.kind != BrushPaint::None) DrawShapeRows(dc, s, nullptr, true, *styled, bp, InsideOnly{});
            const QPoint* pts = ring.list().data();
            StyledRun(dc, *styled, ring.size(), [&](size_t k) { return pts[k] + ring.at; });
            return;
        }
    }
    if (!pp.wide) {
        if (PlainRect(s)) DrawRectRows(dc, int(s.l), int(s.t), int(s.r), int(s.b), pp, bp);
        else DrawShapeRows(dc, s, nullptr, true, pp, bp, NoFilter{});
        return;
    }
    const double w = pp.width;
    Shape outer = pp.insideFrame ? s : s.inset(-std::floor(w / 2), -std::floor(w / 2), -std::floor((w - 1) / 2), -std::floor((w - 1) / 2));
    Shape inner = outer.inset(w, w, w, w);
    DrawShapeRows(dc, outer, &inner, false, pp, bp, NoFilter{});
}

// ---- Arcs, pies, chords ------------------------------------------------------
double NormAngle(double a) {
    const double tau = 2 * M_PI;
    a = std::fmod(a, tau);
    if (a < 0) a += tau;
    return a;
}

struct ArcRange {
    double cx, cy, start, sweep;   // counter-clockwise from start, in (0, 2pi]
    bool contains(double x, double y) const {
        double a = std::atan2(-(y - cy), x - cx);
        return NormAngle(a - start) <= sweep + 1e-9;
    }
};

ArcRange MakeArcRange(HDC dc, const Shape& s, int xs, int ys, int xe, int ye) {
    ArcRange ar;
    ar.cx = (s.l + s.r) / 2;
    ar.cy = (s.t + s.b) / 2;
    QPointF ps = ToTargetF(dc, xs, ys), pe = ToTargetF(dc, xe, ye);
    double as = std::atan2(-(ps.y() - ar.cy), ps.x() - ar.cx);
    double ae = std::atan2(-(pe.y() - ar.cy), pe.x() - ar.cx);
    // A flipped mapping turns the direction around.
    bool ccw = dc->st.arcDir == AD_COUNTERCLOCKWISE;
    if ((ScaleX(dc->st) < 0) != (ScaleY(dc->st) < 0)) ccw = !ccw;
    if (!ccw) std::swap(as, ae);
    ar.start = as;
    ar.sweep = NormAngle(ae - as);
    if (ar.sweep < 1e-12) ar.sweep = 2 * M_PI;
    return ar;
}

QPointF PointOnEllipse(const Shape& s, double angle) {
    double cx = (s.l + s.r) / 2, cy = (s.t + s.b) / 2, a = (s.r - s.l) / 2, b = (s.b - s.t) / 2;
    // The ray at `angle` from the centre cuts the ellipse here.
    double c = std::cos(angle), sn = -std::sin(angle);
    double k = 1 / std::sqrt((c * c) / (a * a > 0 ? a * a : 1) + (sn * sn) / (b * b > 0 ? b * b : 1));
    return QPointF(cx + c * k, cy + sn * k);
}

std::vector<QPointF> ArcPoints(const Shape& s, const ArcRange& ar, bool ccw) {
    int steps = std::max(8, int(ar.sweep / (2 * M_PI) * std::max(16.0, (s.r - s.l + s.b - s.t))));
    std::vector<QPointF> pts;
    for (int i = 0; i <= steps; ++i) {
        double t = ar.start + ar.sweep * i / steps;
        pts.push_back(PointOnEllipse(s, t));
    }
    if (!ccw) std::reverse(pts.begin(), pts.end());
    return pts;
}

enum class ArcKind { Arc, Pie, Chord };

// Returns the device end point of the arc (target coordinates) for ArcTo.
void DrawArcShape(HDC dc, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye,
                  QPointF* startPt = nullptr, QPointF* endPt = nullptr) {
    EnsureClip(dc);
    QRect d = BoxToDevice(dc->st, l, t, r, b);
    Shape s;
    s.kind = Shape::Ellipse;
    s.l = d.left() + dc->origin.x;
    s.t = d.top() + dc->origin.y;
    s.r = d.right() + 1 + dc->origin.x;
    s.b = d.bottom() + 1 + dc->origin.y;
    ArcRange ar = MakeArcRange(dc, s, xs, ys, xe, ye);
    bool ccw = dc->st.arcDir == AD_COUNTERCLOCKWISE;
    if ((ScaleX(dc->st) < 0) != (ScaleY(dc->st) < 0)) ccw = !ccw;
    // The ellipse points of the rays, in drawing order.
    QPointF a0 = PointOnEllipse(s, ccw ? ar.start : ar.start + ar.sweep);
    QPointF a1 = PointOnEllipse(s, ccw ? ar.start + ar.sweep : ar.start);
    if (startPt) *startPt = a0;
    if (endPt) *endPt = a1;
    const PenPaint& pp = MakePenPaint(dc);
    PenPaint geometric;
    const PenPaint* styled = ThinStyled(dc, pp, geometric);
    const bool thin = !pp.wide || styled;
    BrushPaint bp = kind == ArcKind::Arc ? BrushPaint{} : MakeBrushPaint(dc, dc->st.brush);
    const double cx = ar.cx, cy = ar.cy;
    // Chord: keep the side of the chord line that holds the arc's middle.
    QPointF mid = PointOnEllipse(s, ar.start + ar.sweep / 2);
    auto side = [&](double x, double y) {
        return (a1.x() - a0.x()) * (y - a0.y()) - (a1.y() - a0.y()) * (x - a0.x());
    };
    const double midSide = side(mid.x(), mid.y());
    // The pixels the outline's straight lines will take: the fill leaves them
    // out, so no pixel is drawn twice (it matters under XOR).
    std::unordered_set<long long> linePixels;
    auto addLine = [&](long long x0, long long y0, long long x1, long long y1) {
        long long dx = x1 - x0, dy = y1 - y0, n = std::max(std::llabs(dx), std::llabs(dy));
        if (n == 0 || n > 65536) return;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const long long major = xMajor ? std::llabs(dx) : std::llabs(dy), minor = xMajor ? std::llabs(dy) : std::llabs(dx);
        const int sMaj = (xMajor ? dx : dy) < 0 ? -1 : 1, sMin = (xMajor ? dy : dx) < 0 ? -1 : 1;
        for (long long i = 0; i < n; ++i) {
            long long q = (2 * i * minor + major) / (2 * major);
            long long x = xMajor ? x0 + sMaj * i : x0 + sMin * q, y = xMajor ? y0 + sMin * q : y0 + sMaj * i;
            linePixels.insert((y << 32) ^ (x & 0xFFFFFFFF));
        }
    };
    if (!pp.none && thin) {
        if (kind == ArcKind::Pie) {
            addLine(RoundLL(cx - 0.5), RoundLL(cy - 0.5), RoundLL(a0.x() - 0.5), RoundLL(a0.y() - 0.5));
            addLine(RoundLL(a1.x() - 0.5), RoundLL(a1.y() - 0.5), RoundLL(cx - 0.5), RoundLL(cy - 0.5));
        } else if (kind == ArcKind::Chord) {
            addLine(RoundLL(a1.x() - 0.5), RoundLL(a1.y() - 0.5), RoundLL(a0.x() - 0.5), RoundLL(a0.y() - 0.5));
        }
    }
    auto inFill = [&](int x, int y) {
        if (!linePixels.empty() && linePixels.count((static_cast<long long>(y) << 32) ^ (static_cast<long long>(x) & 0xFFFFFFFF)))
            return false;
        double px = x + 0.5, py = y + 0.5;
        if (kind == ArcKind::Pie) return ar.contains(px, py);
        if (kind == ArcKind::Chord) { double v = side(px, py); return ar.sweep >= 2 * M_PI - 1e-9 || (v * midSide > 0); }
        return false;
    };
    if (thin) {
        if (kind != ArcKind::Arc && bp.kind != BrushPaint::None) {
            // With a pen the fill stops inside the outline ring (each pixel once).
            PenPaint ringOnly = pp;
            ringOnly.none = false;
            Shape inner = pp.none ? s.inset(0, 0, 1, 1) : s;
            auto filter = [&](int x, int y, bool isPen) { return !isPen && inFill(x, y); };
            struct F { decltype(filter)& f; explicit operator bool() const { return true; } bool operator()(int x, int y, bool p) const { return f(x, y, p); } };
            DrawShapeRows(dc, inner, nullptr, !pp.none, ringOnly, bp, F{filter});
        }
        if (pp.none) return;
        auto onArc = [&](int x, int y, bool) { return ar.contains(x + 0.5, y + 0.5); };
        // A styled pen: the arc is one run of the ellipse's ring, walked in
        // the drawing direction from its start, and the pattern goes on along
        // the straight sides.
        const RingPixels ring = styled ? RingInOrder(s) : RingPixels{};
        if (!ring.empty()) {
            const size_t n = ring.size();
            auto on = [&](size_t i) { return onArc(ring[i].x(), ring[i].y(), true); };
            size_t first = n, len = 0;
            for (size_t i = 0; i < n && first == n; ++i)
                if (on(i) && !on((i + n - 1) % n)) first = i;
            if (first != n) {
                while (len < n && on((first + len) % n)) ++len;
            } else if (on(0)) {
                // The whole ring: from the pixel nearest the start.
                double best = 1e300;
                for (size_t i = 0; i < n; ++i) {
                    const double d = NormAngle(std::atan2(-(ring[i].y() + 0.5 - cy), ring[i].x() + 0.5 - cx) - ar.start);
                    if (d < best) { best = d; first = i; }
                }
                len = n;
            }
            StyledRun(dc, *styled, len, [&](size_t k) { return ring[(ccw ? first + k : first + len - 1 - k) % n]; });
            if (kind == ArcKind::Pie) {
                CosmeticLine(dc, *styled, RoundLL(a1.x() - 0.5), RoundLL(a1.y() - 0.5), RoundLL(cx - 0.5), RoundLL(cy - 0.5));
                CosmeticLine(dc, *styled, RoundLL(cx - 0.5), RoundLL(cy - 0.5), RoundLL(a0.x() - 0.5), RoundLL(a0.y() - 0.5));
            } else if (kind == ArcKind::Chord) {
                CosmeticLine(dc, *styled, RoundLL(a1.x() - 0.5), RoundLL(a1.y() - 0.5), RoundLL(a0.x() - 0.5), RoundLL(a0.y() - 0.5));
            }
            return;
        }
        BrushPaint noBrush;
        struct G { decltype(onArc)& f; explicit operator bool() const { return true; } bool operator()(int x, int y, bool p) const { return f(x, y, p); } };
        DrawShapeRows(dc, s, nullptr, true, styled ? *styled : pp, noBrush, G{onArc});
        PenPaint solid = styled ? *styled : pp;
        solid.dashes.clear();
        if (kind == ArcKind::Pie) {
            CosmeticLine(dc, solid, RoundLL(cx - 0.5), RoundLL(cy - 0.5), RoundLL(a0.x() - 0.5), RoundLL(a0.y() - 0.5));
            CosmeticLine(dc, solid, RoundLL(a1.x() - 0.5), RoundLL(a1.y() - 0.5), RoundLL(cx - 0.5), RoundLL(cy - 0.5));
        } else if (kind == ArcKind::Chord) {
            CosmeticLine(dc, solid, RoundLL(a1.x() - 0.5), RoundLL(a1.y() - 0.5), RoundLL(a0.x() - 0.5), RoundLL(a0.y() - 0.5));
        }
        return;
    }
    std::vector<QPointF> pts = ArcPoints(s, ar, ccw);
    if (kind != ArcKind::Arc) {
        std::vector<QPointF> poly = pts;
        if (kind == ArcKind::Pie) poly.emplace_back(cx, cy);
        FillPolygons({poly}, false, dc->clipBounds.top(), dc->clipBounds.bottom(),
                     [&](int y, int a, int e) { BrushSpan(dc, bp, y, a, e, dc->st.rop2); });
    }
    // The wide outline follows the 1-pixel ring as the wide Ellipse outline
    // does: an odd width centred on the ring's pixel centres, an even one half
    // a pixel up and to the left of them.
    const double odd = pp.width % 2 ? 0.5 : 0.0;
    std::vector<QPointF> ring = ArcPoints(s.inset(odd, odd, 1 - odd, 1 - odd), ar, ccw);
    if (kind == ArcKind::Pie) ring.emplace_back(cx, cy);
    StrokeWide(dc, pp, ring, kind != ArcKind::Arc);
}

}  // namespace

// ===========================================================================
// Objects
// ===========================================================================

namespace {

void Hold(HGDIOBJ h) { if (h && !ObjectOf(h)->stock) ++ObjectOf(h)->holds; }
void Release(HGDIOBJ h) {
    if (!h || ObjectOf(h)->stock) return;
    if (--ObjectOf(h)->holds <= 0) {
        ObjectOf(h)->holds = 0;
        if (ObjectOf(h)->deletePending) delete ObjectOf(h);
    }
}
void HoldState(const DCState& s) { Hold(s.pen); Hold(s.brush); Hold(s.font); Hold(s.bitmap); Hold(s.palette); }
void ReleaseState(const DCState& s) {
    Release(s.pen); Release(s.brush); Release(s.font); Release(s.bitmap); Release(s.palette);
}

bool ValidDC(HDC dc) { return dc != nullptr; }

}  // namespace

GdiBitmap* GdiBitmapOf(HBITMAP h) { return LiveOf<GdiBitmap>(h, OBJ_BITMAP); }

GdiBitmap* SelectedBitmapOf(HDC dc) {
    return dc && dc->kind == HDC__::MemoryDC ? GdiBitmapOf(dc->st.bitmap) : nullptr;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
    auto* bm = new GdiBitmap;
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_BGR888:
    case QImage::Format_RGB32:
        bm->image = image.copy();
        break;
    default:
        bm->image = image.convertToFormat(QImage::Format_RGB32);
    }
    if (bm->image.format() == QImage::Format_Mono && bm->image.colorCount() != 2)
        bm->image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    return HandleOf(bm);
}

DWORD GetSysColor(int index) { return index >= 0 && index < 31 ? kSysColors[index] : 0; }

HBRUSH GetSysColorBrush(int index) {
    return index >= 0 && index < 31 ? Stocks().sysBrushes[index] : nullptr;
}

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= 20) return nullptr;
    return Stocks().objects[index];
}

BOOL DeleteObject(HGDIOBJ h) {
    if (!h || h == HGDI_ERROR || !LiveObjectOf(h)) return FALSE;
    if (ObjectOf(h)->stock) return TRUE;
    if (ObjectOf(h)->holds > 0) { ObjectOf(h)->deletePending = true; return TRUE; }
    delete ObjectOf(h);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ h) { return LiveObjectOf(h) ? DWORD(ObjectOf(h)->type) : 0; }

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    if (!ValidDC(dc)) return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    case OBJ_BITMAP: return dc->st.bitmap;
    case OBJ_PAL: return dc->st.palette;
    default: return nullptr;
    }
}

int GetObject(HGDIOBJ h, int size, void* buffer) {
    if (!LiveObjectOf(h)) return 0;
    switch (ObjectOf(h)->type) {
    case OBJ_PEN: {
        auto* p = static_cast<GdiPen*>(ObjectOf(h));
        if (!buffer) return sizeof(LOGPEN);
        if (size < int(sizeof(LOGPEN))) return 0;
        LOGPEN lp;
        lp.lopnStyle = p->style;
        lp.lopnWidth.x = p->width;
        lp.lopnColor = p->color;
        std::memcpy(buffer, &lp, sizeof lp);
        return sizeof lp;
    }
    case OBJ_BRUSH: {
        auto* b = static_cast<GdiBrush*>(ObjectOf(h));
        if (!buffer) return sizeof(LOGBRUSH);
        if (size < int(sizeof(LOGBRUSH))) return 0;
        LOGBRUSH lb;
        lb.lbStyle = b->style;
        lb.lbColor = b->color;
        lb.lbHatch = std::uintptr_t(b->hatch);
        std::memcpy(buffer, &lb, sizeof lb);
        return sizeof lb;
    }
    case OBJ_FONT: {
        auto* f = static_cast<GdiFont*>(ObjectOf(h));
        if (!buffer) return sizeof(LOGFONT);
        int n = std::min<int>(size, sizeof(LOGFONT));
        std::memcpy(buffer, &f->lf, size_t(n));
        return n;
    }
    case OBJ_BITMAP: {
        auto* b = static_cast<GdiBitmap*>(ObjectOf(h));
        if (!buffer) return sizeof(BITMAP);
        if (size < int(sizeof(BITMAP))) return 0;
        BITMAP bm;
        bm.bmWidth = b->image.width();
        bm.bmHeight = b->image.height();
        bm.bmBitsPixel = WORD(b->image.format() == QImage::Format_Mono ? 1 : b->image.format() == QImage::Format_BGR888 ? 24 : 32);
        bm.bmWidthBytes = LONG(b->image.bytesPerLine());
        bm.bmBits = b->image.bits();
        b->pixelsOut = true;
        std::memcpy(buffer, &bm, sizeof bm);
        return sizeof bm;
    }
    case OBJ_PAL: {
        auto* p = static_cast<GdiPalette*>(ObjectOf(h));
        if (!buffer) return sizeof(WORD);
        if (size < int(sizeof(WORD))) return 0;
        const WORD count = WORD(p->entries.size());
        std::memcpy(buffer, &count, sizeof count);
        return sizeof count;
    }
    default: return 0;
    }
}

COLORREF SetDCPenColor(HDC dc, COLORREF c) {
    if (!ValidDC(dc)) return CLR_INVALID;
    COLORREF old = dc->st.dcPenColor;
    dc->st.dcPenColor = c & 0xFFFFFF;
    return old;
}
COLORREF SetDCBrushColor(HDC dc, COLORREF c) {
    if (!ValidDC(dc)) return CLR_INVALID;
    COLORREF old = dc->st.dcBrushColor;
    dc->st.dcBrushColor = c & 0xFFFFFF;
    return old;
}
COLORREF GetDCPenColor(HDC dc) { return ValidDC(dc) ? dc->st.dcPenColor : CLR_INVALID; }
COLORREF GetDCBrushColor(HDC dc) { return ValidDC(dc) ? dc->st.dcBrushColor : CLR_INVALID; }

HPEN CreatePen(int style, int width, COLORREF color) {
    auto* p = new GdiPen;
    int ds = style & PS_STYLE_MASK;
    // Wide pens made this way draw solid; their caps and joins are round.
    if (width > 1 && ds != PS_NULL && ds != PS_INSIDEFRAME) ds = PS_SOLID;
    p->style = DWORD(ds);
    p->width = std::max(0, width);
    p->color = color & 0xFFFFFF;
    return HandleOf(p);
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    return lp ? CreatePen(int(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : nullptr;
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count, const DWORD* styles) {
    auto* p = new GdiPen;
    p->style = style;
    p->width = int(width);
    p->color = brush ? brush->lbColor & 0xFFFFFF : 0;
    if (brush && brush->lbStyle == BS_NULL) p->style = (style & ~DWORD(PS_STYLE_MASK)) | PS_NULL;
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE && styles)
        p->user.assign(styles, styles + count);
    if ((style & PS_TYPE_MASK) == PS_COSMETIC) p->width = 1;
    return HandleOf(p);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto* b = new GdiBrush;
    b->color = color & 0xFFFFFF;
    return HandleOf(b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    auto* b = new GdiBrush;
    b->style = BS_HATCHED;
    b->hatch = std::clamp(hatch, 0, 5);
    b->color = color & 0xFFFFFF;
    return HandleOf(b);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    GdiBitmap* bm = GdiBitmapOf(bitmap);
    if (!bm || bm->image.isNull()) return nullptr;
    auto* b = new GdiBrush;
    b->style = BS_PATTERN;
    b->pattern = bm->image.copy();
    return HandleOf(b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    switch (lb->lbStyle) {
    case BS_NULL: { auto* b = new GdiBrush; b->style = BS_NULL; return HandleOf(b); }
    case BS_HATCHED: return CreateHatchBrush(int(lb->lbHatch), lb->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default: return CreateSolidBrush(lb->lbColor);
    }
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return nullptr;
    auto* f = new GdiFont;
    f->lf = *lf;
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return HandleOf(f);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char* face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic != 0);
    lf.lfUnderline = BYTE(underline != 0);
    lf.lfStrikeOut = BYTE(strikeOut != 0);
    lf.lfCharSet = BYTE(charSet);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// ---- Bitmaps ------------------------------------------------------------------

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
    width = std::max(1, width);
    height = std::max(1, height);
    auto* bm = new GdiBitmap;
    if (bpp <= 1) {
        bm->image = QImage(width, height, QImage::Format_Mono);
        bm->image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        bm->image.fill(1);
        if (bits) {
            // Rows of word-aligned (2-byte) scan lines, as the call defines them.
            int src = ((width + 15) / 16) * 2;
            for (int y = 0; y < height; ++y)
                std::memcpy(bm->image.scanLine(y), static_cast<const uchar*>(bits) + size_t(y) * src, size_t((width + 7) / 8));
        }
    } else {
        bm->image = QImage(width, height, QImage::Format_RGB32);
        bm->image.fill(0xFFFFFFFFu);
        if (bits && bpp == 32)
            for (int y = 0; y < height; ++y) {
                auto* d = reinterpret_cast<std::uint32_t*>(bm->image.scanLine(y));
                auto* s = static_cast<const std::uint32_t*>(bits) + size_t(y) * width;
                for (int x = 0; x < width; ++x) d[x] = 0xFF000000u | s[x];
            }
    }
    return HandleOf(bm);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    // Compatible with a memory DC holding a monochrome bitmap means monochrome.
    GdiBitmap* cur = SelectedBitmapOf(dc);
    bool mono = cur && cur->image.format() == QImage::Format_Mono;
    return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
    if (!info) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int w = std::max(1, int(h.biWidth)), ht = std::max(1, std::abs(int(h.biHeight)));
    auto* bm = new GdiBitmap;
    if (h.biBitCount == 1) {
        bm->image = QImage(w, ht, QImage::Format_Mono);
        bm->image.setColorTable({qRgb(info->bmiColors[0].rgbRed, info->bmiColors[0].rgbGreen, info->bmiColors[0].rgbBlue),
                                 qRgb(info->bmiColors[1].rgbRed, info->bmiColors[1].rgbGreen, info->bmiColors[1].rgbBlue)});
        bm->image.fill(1);
    } else if (h.biBitCount == 24) {
        bm->image = QImage(w, ht, QImage::Format_BGR888);
        bm->image.fill(Qt::white);
    } else {
        bm->image = QImage(w, ht, QImage::Format_RGB32);
        bm->image.fill(0xFFFFFFFFu);
    }
    if (bits) {
        *bits = bm->image.bits();
        bm->pixelsOut = true;
    }
    return HandleOf(bm);
}

namespace {
int DibStride(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT) {
    GdiBitmap* bm = GdiBitmapOf(bitmap);
    if (!bm || !info) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    const QImage& img = bm->image;
    if (h.biBitCount == 0) {
        h.biWidth = img.width();
        h.biHeight = img.height();
        h.biBitCount = WORD(img.format() == QImage::Format_Mono ? 1 : img.format() == QImage::Format_BGR888 ? 24 : 32);
        h.biSizeImage = DWORD(DibStride(img.width(), h.biBitCount) * img.height());
        return img.height();
    }
    if (!bits) return img.height();
    const int w = img.width(), ht = img.height(), bpp = h.biBitCount;
    const int stride = DibStride(w, bpp);
    const bool bottomUp = h.biHeight > 0;
    int done = 0;
    for (UINT i = 0; i < lines && int(start + i) < ht; ++i) {
        int dibRow = int(start + i);
        int y = bottomUp ? ht - 1 - dibRow : dibRow;
        auto* d = static_cast<uchar*>(bits) + size_t(i) * stride;
        std::memset(d, 0, size_t(stride));
        for (int x = 0; x < w; ++x) {
            QRgb c = img.pixel(x, y);
            if (bpp == 1) { if (qGray(c) >= 128) d[x >> 3] |= uchar(0x80 >> (x & 7)); }
            else if (bpp == 24) { d[x * 3] = uchar(qBlue(c)); d[x * 3 + 1] = uchar(qGreen(c)); d[x * 3 + 2] = uchar(qRed(c)); }
            else { d[x * 4] = uchar(qBlue(c)); d[x * 4 + 1] = uchar(qGreen(c)); d[x * 4 + 2] = uchar(qRed(c)); d[x * 4 + 3] = 0; }
        }
        ++done;
    }
    if (bpp == 1) {
        info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        info->bmiColors[1] = RGBQUAD{255, 255, 255, 0};
    }
    return done;
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
    GdiBitmap* bm = GdiBitmapOf(bitmap);
    if (!bm || !info || !bits) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int w = std::min<int>(bm->image.width(), h.biWidth), ht = bm->image.height(), bpp = h.biBitCount;
    const int stride = DibStride(int(h.biWidth), bpp);
    const bool bottomUp = h.biHeight > 0;
    int done = 0;
    for (UINT i = 0; i < lines && int(start + i) < ht; ++i) {
        int dibRow = int(start + i);
        int y = bottomUp ? ht - 1 - dibRow : dibRow;
        auto* s = static_cast<const uchar*>(bits) + size_t(i) * stride;
        for (int x = 0; x < w; ++x) {
            QRgb c;
            if (bpp == 1) {
                const RGBQUAD& q = info->bmiColors[(s[x >> 3] >> (7 - (x & 7))) & 1];
                c = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
            } else if (bpp == 24) c = qRgb(s[x * 3 + 2], s[x * 3 + 1], s[x * 3]);
            else c = qRgb(s[x * 4 + 2], s[x * 4 + 1], s[x * 4]);
            if (bm->image.format() == QImage::Format_Mono) bm->image.setPixel(x, y, qGray(c) >= 128 ? 1 : 0);
            else bm->image.setPixel(x, y, c);
        }
        ++done;
    }
    return done;
}

// ===========================================================================
// Device contexts
// ===========================================================================

HDC CreateCompatibleDC(HDC) {
    auto* dc = new HDC__;
    dc->kind = HDC__::MemoryDC;
    InitState(dc->st);
    dc->st.bitmap = Stocks().defaultBitmap;
    HoldState(dc->st);
    return dc;
}

BOOL DeleteDC(HDC dc) {
    if (!dc) return FALSE;
    ReleaseState(dc->st);
    for (auto& s : dc->saved) ReleaseState(s);
    delete dc;
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ h) {
    if (!ValidDC(dc) || !LiveObjectOf(h)) return nullptr;
    auto select = [&](auto& slot) -> HGDIOBJ {
        HGDIOBJ old = slot;
        if (old == h) return old;
        Hold(h);
        slot = static_cast<std::remove_reference_t<decltype(slot)>>(h);
        // The old object stays alive for the caller even when it was pending deletion.
        if (old && !ObjectOf(old)->stock) {
            if (--ObjectOf(old)->holds <= 0) ObjectOf(old)->holds = 0;
            if (ObjectOf(old)->holds == 0 && ObjectOf(old)->deletePending) { delete ObjectOf(old); old = nullptr; }
        }
        return old;
    };
    switch (ObjectOf(h)->type) {
    case OBJ_PEN: return select(dc->st.pen);
    case OBJ_BRUSH: return select(dc->st.brush);
    case OBJ_FONT: return select(dc->st.font);
    case OBJ_BITMAP:
        if (dc->kind != HDC__::MemoryDC) return nullptr;
        InvalidateClip(dc);
        return select(dc->st.bitmap);
    case OBJ_REGION: {
        int r = SelectClipRgn(dc, static_cast<HRGN>(h));
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(r));
    }
    default: return nullptr;
    }
}

int SaveDC(HDC dc) {
    METAFILE_RECORD(dc)->SaveDC();
    if (!ValidDC(dc)) return 0;
    HoldState(dc->st);
    dc->saved.push_back(dc->st);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
    METAFILE_RECORD(dc)->RestoreDC(saved);
    if (!ValidDC(dc)) return FALSE;
    int depth = int(dc->saved.size());
    int target = saved < 0 ? depth + saved + 1 : saved;
    if (target < 1 || target > depth) return FALSE;
    while (int(dc->saved.size()) > target) {
        ReleaseState(dc->saved.back());
        dc->saved.pop_back();
    }
    ReleaseState(dc->st);
    dc->st = dc->saved.back();
    dc->saved.pop_back();
    InvalidateClip(dc);
    return TRUE;
}

BOOL SetPrinterDeviceCaps(HDC dc, int width, int height, int dpiX, int dpiY) {
    if (!dc || width <= 0 || height <= 0 || dpiX <= 0 || dpiY <= 0) return FALSE;
    dc->printerWidth = width;
    dc->printerHeight = height;
    dc->printerDpiX = dpiX;
    dc->printerDpiY = dpiY;
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
    if (dc && dc->printerDpiX > 0) {
        switch (index) {
        case LOGPIXELSX: return dc->printerDpiX;
        case LOGPIXELSY: return dc->printerDpiY;
        case TECHNOLOGY: return DT_RASPRINTER;
        case HORZRES: case PHYSICALWIDTH: return dc->printerWidth;
        case VERTRES: case PHYSICALHEIGHT: return dc->printerHeight;
        case HORZSIZE: return MulDivRound(dc->printerWidth, 254, dc->printerDpiX * 10);
        case VERTSIZE: return MulDivRound(dc->printerHeight, 254, dc->printerDpiY * 10);
        default: break;
        }
    }
    // Any other context draws for the display, whatever window or bitmap it
    // draws into: its resolution and size are the screen's.
    int w = 1280, h = 1024;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            w = screen->geometry().width();
            h = screen->geometry().height();
        }
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: {
        GdiBitmap* bm = SelectedBitmapOf(dc);
        return bm && bm->image.format() == QImage::Format_Mono ? 1 : 32;
    }
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: case PHYSICALWIDTH: return w;
    case VERTRES: case PHYSICALHEIGHT: return h;
    case HORZSIZE: return MulDivRound(w, 254, 960);
    case VERTSIZE: return MulDivRound(h, 254, 960);
    case PHYSICALOFFSETX: case PHYSICALOFFSETY: return 0;
    default: return 0;
    }
}

BOOL GdiFlush() { return TRUE; }
HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return nullptr;
    auto* p = new GdiPalette;
    p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return HandleOf(p);
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    GdiPalette* p = PaletteOf(palette);
    if (!p) return 0;
    const UINT size = UINT(p->entries.size());
    if (!entries) return size;
    if (start >= size) return 0;
    const UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    if (!ValidDC(dc) || !PaletteOf(palette)) return nullptr;
    HPALETTE old = dc->st.palette;
    if (old == palette) return old;
    Hold(palette);
    dc->st.palette = palette;
    // The old palette stays alive for the caller even when it was pending deletion.
    if (old && !ObjectOf(old)->stock && --ObjectOf(old)->holds <= 0) {
        ObjectOf(old)->holds = 0;
        if (ObjectOf(old)->deletePending) { delete ObjectOf(old); old = nullptr; }
    }
    return old;
}

UINT RealizePalette(HDC dc) { return ValidDC(dc) ? 0 : GDI_ERROR; }

#define KW_STATE_SETGET(Set, Get, Type, field)                                 \
    Type Set(HDC dc, Type v) {                                                 \
        if (!ValidDC(dc)) return Type(0);                                     \
        Type old = dc->st.field;                                               \
        dc->st.field = v;                                                      \
        return old;                                                            \
    }                                                                          \
    Type Get(HDC dc) { return ValidDC(dc) ? dc->st.field : Type(0); }

COLORREF SetBkColor(HDC dc, COLORREF c) {
    if (!ValidDC(dc)) return CLR_INVALID;
    COLORREF old = dc->st.bkColor;
    dc->st.bkColor = c & 0xFFFFFF;
    return old;
}
COLORREF GetBkColor(HDC dc) { return ValidDC(dc) ? dc->st.bkColor : CLR_INVALID; }
COLORREF SetTextColor(HDC dc, COLORREF c) {
    if (!ValidDC(dc)) return CLR_INVALID;
    COLORREF old = dc->st.textColor;
    dc->st.textColor = c & 0xFFFFFF;
    return old;
}
COLORREF GetTextColor(HDC dc) { return ValidDC(dc) ? dc->st.textColor : CLR_INVALID; }
int SetBkMode(HDC dc, int mode) {
    if (!ValidDC(dc) || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    int old = dc->st.bkMode;
    dc->st.bkMode = mode;
    return old;
}
int GetBkMode(HDC dc) { return ValidDC(dc) ? dc->st.bkMode : 0; }
int SetROP2(HDC dc, int mode) {
    if (!ValidDC(dc) || mode < R2_BLACK || mode > R2_WHITE) return 0;
    int old = dc->st.rop2;
    dc->st.rop2 = mode;
    return old;
}
int GetROP2(HDC dc) { return ValidDC(dc) ? dc->st.rop2 : 0; }
UINT SetTextAlign(HDC dc, UINT a) {
    if (!ValidDC(dc)) return GDI_ERROR;
    UINT old = dc->st.textAlign;
    dc->st.textAlign = a;
    return old;
}
UINT GetTextAlign(HDC dc) { return ValidDC(dc) ? dc->st.textAlign : GDI_ERROR; }
KW_STATE_SETGET(SetTextCharacterExtra, GetTextCharacterExtra, int, charExtra)
int SetPolyFillMode(HDC dc, int mode) {
    if (!ValidDC(dc) || (mode != ALTERNATE && mode != WINDING)) return 0;
    int old = dc->st.fillMode;
    dc->st.fillMode = mode;
    return old;
}
int GetPolyFillMode(HDC dc) { return ValidDC(dc) ? dc->st.fillMode : 0; }
int SetArcDirection(HDC dc, int d) {
    if (!ValidDC(dc) || (d != AD_COUNTERCLOCKWISE && d != AD_CLOCKWISE)) return 0;
    int old = dc->st.arcDir;
    dc->st.arcDir = d;
    return old;
}
int GetArcDirection(HDC dc) { return ValidDC(dc) ? dc->st.arcDir : 0; }
KW_STATE_SETGET(SetStretchBltMode, GetStretchBltMode, int, stretchMode)

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old) {
    if (!ValidDC(dc)) return FALSE;
    if (old) *old = dc->st.brushOrg;
    dc->st.brushOrg = POINT{x, y};
    return TRUE;
}
BOOL GetBrushOrgEx(HDC dc, POINT* org) {
    if (!ValidDC(dc) || !org) return FALSE;
    *org = dc->st.brushOrg;
    return TRUE;
}

// ---- Coordinates ----------------------------------------------------------------

int SetMapMode(HDC dc, int mode) {
    if (!ValidDC(dc) || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int old = dc->st.mapMode;
    dc->st.mapMode = mode;
    auto metric = [&](int unitsPerInchX10) {
        // logical units of 1/unitsPerInch inch, y up
        dc->st.winExt = SIZE{unitsPerInchX10, unitsPerInchX10};
        dc->st.vpExt = SIZE{960, -960};
    };
    switch (mode) {
    case MM_TEXT: dc->st.winExt = SIZE{1, 1}; dc->st.vpExt = SIZE{1, 1}; break;
    case MM_LOMETRIC: metric(2540); break;
    case MM_HIMETRIC: metric(25400); break;
    case MM_LOENGLISH: metric(1000); break;
    case MM_HIENGLISH: metric(10000); break;
    case MM_TWIPS: metric(14400); break;
    default: break;   // isotropic and anisotropic keep the current extents
    }
    return old;
}
int GetMapMode(HDC dc) { return ValidDC(dc) ? dc->st.mapMode : 0; }

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old) {
    if (!ValidDC(dc)) return FALSE;
    if (old) *old = dc->st.winOrg;
    dc->st.winOrg = POINT{x, y};
    return TRUE;
}
BOOL GetWindowOrgEx(HDC dc, POINT* p) { if (!ValidDC(dc) || !p) return FALSE; *p = dc->st.winOrg; return TRUE; }
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) {
    if (!ValidDC(dc)) return FALSE;
    if (old) *old = dc->st.vpOrg;
    dc->st.vpOrg = POINT{x, y};
    return TRUE;
}
BOOL GetViewportOrgEx(HDC dc, POINT* p) { if (!ValidDC(dc) || !p) return FALSE; *p = dc->st.vpOrg; return TRUE; }
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old) {
    if (!ValidDC(dc)) return FALSE;
    if (old) *old = dc->st.vpOrg;
    dc->st.vpOrg.x += dx;
    dc->st.vpOrg.y += dy;
    return TRUE;
}
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old) {
    if (!ValidDC(dc)) return FALSE;
    if (old) *old = dc->st.winOrg;
    dc->st.winOrg.x += dx;
    dc->st.winOrg.y += dy;
    return TRUE;
}
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* old) {
    if (!ValidDC(dc)) return FALSE;
    if (old) *old = dc->st.winExt;
    if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    dc->st.winExt = SIZE{x, y};
    return TRUE;
}
BOOL GetWindowExtEx(HDC dc, SIZE* s) { if (!ValidDC(dc) || !s) return FALSE; *s = dc->st.winExt; return TRUE; }
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* old) {
    if (!ValidDC(dc)) return FALSE;
    if (old) *old = dc->st.vpExt;
    if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    dc->st.vpExt = SIZE{x, y};
    if (dc->st.mapMode == MM_ISOTROPIC) {
        // Same scale on both axes: the smaller one wins, signs kept.
        double sx = std::fabs(double(x) / dc->st.winExt.cx), sy = std::fabs(double(y) / dc->st.winExt.cy);
        if (sx < sy) dc->st.vpExt.cy = LONG((y < 0 ? -1 : 1) * std::lround(sx * std::abs(dc->st.winExt.cy)));
        else dc->st.vpExt.cx = LONG((x < 0 ? -1 : 1) * std::lround(sy * std::abs(dc->st.winExt.cx)));
    }
    return TRUE;
}
BOOL GetViewportExtEx(HDC dc, SIZE* s) { if (!ValidDC(dc) || !s) return FALSE; *s = dc->st.vpExt; return TRUE; }

BOOL LPtoDP(HDC dc, POINT* pts, int count) {
    if (!ValidDC(dc) || !pts) return FALSE;
    for (int i = 0; i < count; ++i) pts[i] = ToDevice(dc->st, pts[i].x, pts[i].y);
    return TRUE;
}
BOOL DPtoLP(HDC dc, POINT* pts, int count) {
    if (!ValidDC(dc) || !pts) return FALSE;
    for (int i = 0; i < count; ++i) pts[i] = ToLogical(dc->st, pts[i].x, pts[i].y);
    return TRUE;
}

// ===========================================================================
// Lines and shapes
// ===========================================================================

namespace {

// Paths record figures in target coordinates instead of drawing.
void PathMoveTo(HDC dc, QPointF p) {
    dc->path.push_back(PathFigure{{p}, false});
}
void PathLineTo(HDC dc, QPointF p) {
    if (dc->path.empty() || dc->path.back().closed) {
        QPointF cur = ToTargetF(dc, dc->st.pos.x, dc->st.pos.y);
        dc->path.push_back(PathFigure{{cur}, false});
    }
    dc->path.back().pts.push_back(p);
}
void PathAddClosed(HDC dc, std::vector<QPointF> pts, bool corners = false) {
    dc->path.push_back(PathFigure{std::move(pts), true, corners});
}

void Done(HDC dc) { dc->target.flushDirty(); }

std::vector<QPointF> TargetPoints(HDC dc, const POINT* pts, int n) {
    std::vector<QPointF> v;
    v.reserve(size_t(std::max(0, n)));
    if (IdentityScale(dc->st)) {
        const double ox = dc->origin.x - dc->st.winOrg.x + dc->st.vpOrg.x;
        const double oy = dc->origin.y - dc->st.winOrg.y + dc->st.vpOrg.y;
        for (int i = 0; i < n; ++i) v.emplace_back(pts[i].x + ox, pts[i].y + oy);
    } else {
        for (int i = 0; i < n; ++i) {
            POINT d = ToDevice(dc->st, pts[i].x, pts[i].y);
            v.emplace_back(d.x + dc->origin.x, d.y + dc->origin.y);
        }
    }
    return v;
}

// Bezier segments flattened for paths and wide pens.
void FlattenBezier(std::vector<QPointF>& out, QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
    double len = QLineF(p0, p1).length() + QLineF(p1, p2).length() + QLineF(p2, p3).length();
    int steps = std::clamp(int(len / 2), 2, 512);
    for (int i = 1; i <= steps; ++i) {
        double t = double(i) / steps, u = 1 - t;
        out.emplace_back(u * u * u * p0.x() + 3 * u * u * t * p1.x() + 3 * u * t * t * p2.x() + t * t * t * p3.x(),
                         u * u * u * p0.y() + 3 * u * u * t * p1.y() + 3 * u * t * t * p2.y() + t * t * t * p3.y());
    }
}

}  // namespace

BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
    if (!ValidDC(dc)) return FALSE;
    if (old) *old = dc->st.pos;
    dc->st.pos = POINT{x, y};
    dc->stylePhase = 0;
    if (dc->inPath) PathMoveTo(dc, ToTargetF(dc, x, y));
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* pos) {
    if (!ValidDC(dc) || !pos) return FALSE;
    *pos = dc->st.pos;
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    METAFILE_RECORD(dc)->LineTo(x, y);
    if (!ValidDC(dc)) return FALSE;
    if (dc->inPath) {
        PathLineTo(dc, ToTargetF(dc, x, y));
        dc->st.pos = POINT{x, y};
        return TRUE;
    }
    EnsureClip(dc);
    const PenPaint& pp = MakePenPaint(dc);
    if (!pp.none) {
        POINT a = ToDevice(dc->st, dc->st.pos.x, dc->st.pos.y), b = ToDevice(dc->st, x, y);
        const long long ax = a.x + dc->origin.x, ay = a.y + dc->origin.y, bx = b.x + dc->origin.x, by = b.y + dc->origin.y;
        if (!pp.wide)
            CosmeticLine(dc, pp, ax, ay, bx, by);
        else if (!StrokeUprightTwo(dc, pp, ax, ay, bx, by))
            StrokePolyline(dc, pp, {QPointF(a.x + dc->origin.x, a.y + dc->origin.y), QPointF(b.x + dc->origin.x, b.y + dc->origin.y)}, false);
        Done(dc);
    }
    dc->st.pos = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* pts, int count) {
    METAFILE_RECORD(dc)->Poly(EMR_POLYLINE, pts, count);
    if (!ValidDC(dc) || !pts || count < 2) return FALSE;
    if (dc->inPath) {
        PathMoveTo(dc, ToTargetF(dc, pts[0].x, pts[0].y));
        for (int i = 1; i < count; ++i) dc->path.back().pts.push_back(ToTargetF(dc, pts[i].x, pts[i].y));
        return TRUE;
    }
    EnsureClip(dc);
    const PenPaint& pp = MakePenPaint(dc);
    dc->stylePhase = 0;
    if (pp.none) return TRUE;
    if (pp.wide && pp.width > 1) {
        StrokePolyline(dc, pp, TargetPoints(dc, pts, count), false);
    } else {
        // A 1-pixel pen draws segment by segment straight from the caller's
        // points: a long series costs no memory per call.
        PenPaint geometric;
        const PenPaint& thin = pp.wide ? (geometric = ThinGeometric(dc, pp)) : pp;
        const bool identity = IdentityScale(dc->st);
        const long long ox = dc->origin.x - dc->st.winOrg.x + dc->st.vpOrg.x;
        const long long oy = dc->origin.y - dc->st.winOrg.y + dc->st.vpOrg.y;
        auto target = [&](const POINT& p, long long& x, long long& y) {
            if (identity) {
                x = p.x + ox;
                y = p.y + oy;
            } else {
                const POINT d = ToDevice(dc->st, p.x, p.y);
                x = d.x + (long long)dc->origin.x;
                y = d.y + (long long)dc->origin.y;
            }
        };
        long long x0, y0, x1, y1;
        target(pts[0], x0, y0);
        // A solid copy into one clip rectangle of a 32-bit image (a series'
        // line): the image is fetched once for the whole line, and each
        // segment inside the box goes straight to its pixels.
        Target& tg = dc->target;
        const bool direct = thin.dashes.empty() && dc->st.rop2 == R2_COPYPEN && dc->clipRects.size() == 1 && tg.img &&
                            tg.format() == 32;
        uchar* const bits = direct ? tg.img->bits() : nullptr;
        const std::ptrdiff_t row = direct ? std::ptrdiff_t(tg.img->bytesPerLine() / 4) : 0;
        const std::uint32_t fg32 = 0xFF000000u | thin.rgb;
        const QRect box = dc->clipBounds;
        for (int i = 1; i < count; ++i) {
            target(pts[i], x1, y1);
            if (direct && InBox(box, x0, y0) && InBox(box, x1, y1)) SegmentInBox(tg, bits, row, fg32, x0, y0, x1, y1);
            else CosmeticLine(dc, thin, x0, y0, x1, y1);
            x0 = x1;
            y0 = y1;
        }
    }
    Done(dc);
    return TRUE;
}

BOOL PolylineTo(HDC dc, const POINT* pts, DWORD count) {
    METAFILE_RECORD(dc)->Poly(EMR_POLYLINETO, pts, int(count));
    if (!ValidDC(dc) || !pts || count < 1) return FALSE;
    if (dc->inPath) {
        for (DWORD i = 0; i < count; ++i) PathLineTo(dc, ToTargetF(dc, pts[i].x, pts[i].y));
        dc->st.pos = pts[count - 1];
        return TRUE;
    }
    std::vector<POINT> all;
    all.reserve(count + 1);
    all.push_back(dc->st.pos);
    all.insert(all.end(), pts, pts + count);
    EnsureClip(dc);
    const PenPaint& pp = MakePenPaint(dc);
    StrokePolyline(dc, pp, TargetPoints(dc, all.data(), int(all.size())), false);
    Done(dc);
    dc->st.pos = pts[count - 1];
    return TRUE;
}

BOOL PolyPolyline(HDC dc, const POINT* pts, const DWORD* counts, DWORD polylines) {
    METAFILE_RECORD(dc)->PolyPoly(EMR_POLYPOLYLINE, pts, counts, nullptr, int(polylines));
    if (!ValidDC(dc) || !pts || !counts) return FALSE;
    size_t at = 0;
    for (DWORD i = 0; i < polylines; ++i) {
        if (counts[i] >= 2) Polyline(dc, pts + at, int(counts[i]));
        at += counts[i];
    }
    return TRUE;
}

namespace {
void DrawPolygons(HDC dc, const std::vector<std::vector<QPointF>>& polys) {
    EnsureClip(dc);
    // A polygon's points name pixels, so each pixel's centre is its own
    // coordinate: the fill lies under the outline the pen draws through the
    // same points (a small arrow is solid, not a pixel off to the left).
    FillPolysWithBrush(dc, polys, dc->st.fillMode == WINDING, 0.0);
    const PenPaint& pp = MakePenPaint(dc);
    for (const auto& p : polys) {
        dc->stylePhase = 0;
        StrokePolyline(dc, pp, p, true);
    }
    Done(dc);
}
}  // namespace

BOOL Polygon(HDC dc, const POINT* pts, int count) {
    METAFILE_RECORD(dc)->Poly(EMR_POLYGON, pts, count);
    if (!ValidDC(dc) || !pts || count < 2) return FALSE;
    auto poly = TargetPoints(dc, pts, count);
    if (dc->inPath) { PathAddClosed(dc, std::move(poly)); return TRUE; }
    DrawPolygons(dc, {poly});
    return TRUE;
}

BOOL PolyPolygon(HDC dc, const POINT* pts, const int* counts, int polygons) {
    METAFILE_RECORD(dc)->PolyPoly(EMR_POLYPOLYGON, pts, nullptr, counts, polygons);
    if (!ValidDC(dc) || !pts || !counts) return FALSE;
    std::vector<std::vector<QPointF>> polys;
    size_t at = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] >= 2) polys.push_back(TargetPoints(dc, pts + at, counts[i]));
        at += size_t(std::max(0, counts[i]));
    }
    if (dc->inPath) { for (auto& p : polys) PathAddClosed(dc, std::move(p)); return TRUE; }
    DrawPolygons(dc, polys);
    return TRUE;
}

namespace {
BOOL BezierRun(HDC dc, QPointF start, const POINT* pts, DWORD count, bool fromCurrent) {
    std::vector<QPointF> out{start};
    QPointF p0 = start;
    for (DWORD i = 0; i + 2 < count; i += 3) {
        QPointF p1 = ToTargetF(dc, pts[i].x, pts[i].y), p2 = ToTargetF(dc, pts[i + 1].x, pts[i + 1].y),
                p3 = ToTargetF(dc, pts[i + 2].x, pts[i + 2].y);
        FlattenBezier(out, p0, p1, p2, p3);
        out.back() = p3;
        p0 = p3;
    }
    if (dc->inPath) {
        if (!fromCurrent) PathMoveTo(dc, start);
        for (size_t i = 1; i < out.size(); ++i) PathLineTo(dc, out[i]);
        return TRUE;
    }
    EnsureClip(dc);
    const PenPaint& pp = MakePenPaint(dc);
    dc->stylePhase = 0;
    StrokePolyline(dc, pp, out, false);
    Done(dc);
    return TRUE;
}
}  // namespace

BOOL PolyBezier(HDC dc, const POINT* pts, DWORD count) {
    METAFILE_RECORD(dc)->Poly(EMR_POLYBEZIER, pts, int(count));
    if (!ValidDC(dc) || !pts || count < 4 || (count - 1) % 3) return FALSE;
    return BezierRun(dc, ToTargetF(dc, pts[0].x, pts[0].y), pts + 1, count - 1, false);
}

BOOL PolyBezierTo(HDC dc, const POINT* pts, DWORD count) {
    METAFILE_RECORD(dc)->Poly(EMR_POLYBEZIERTO, pts, int(count));
    if (!ValidDC(dc) || !pts || count < 3 || count % 3) return FALSE;
    BOOL r = BezierRun(dc, ToTargetF(dc, dc->st.pos.x, dc->st.pos.y), pts, count, true);
    dc->st.pos = pts[count - 1];
    return r;
}

namespace {
std::vector<QPointF> BoxPolygon(HDC dc, int l, int t, int r, int b) {
    return {ToTargetF(dc, l, t), ToTargetF(dc, r, t), ToTargetF(dc, r, b), ToTargetF(dc, l, b)};
}
std::vector<QPointF> EllipsePolygon(HDC dc, int l, int t, int r, int b) {
    QPointF a = ToTargetF(dc, l, t), c = ToTargetF(dc, r, b);
    QPainterPath p;
    p.addEllipse(QRectF(a, c).normalized());
    QPolygonF poly = p.toFillPolygon();
    return std::vector<QPointF>(poly.begin(), poly.end());
}
}  // namespace

BOOL Rectangle(HDC dc, int l, int t, int r, int b) {
    METAFILE_RECORD(dc)->Box(EMR_RECTANGLE, l, t, r, b);
    if (!ValidDC(dc)) return FALSE;
    if (dc->inPath) { PathAddClosed(dc, BoxPolygon(dc, l, t, r, b)); return TRUE; }
    DrawBoxShape(dc, Shape::Rect, l, t, r, b, 0, 0);
    Done(dc);
    return TRUE;
}

BOOL Ellipse(HDC dc, int l, int t, int r, int b) {
    METAFILE_RECORD(dc)->Box(EMR_ELLIPSE, l, t, r, b);
    if (!ValidDC(dc)) return FALSE;
    if (dc->inPath) { PathAddClosed(dc, EllipsePolygon(dc, l, t, r, b), true); return TRUE; }
    DrawBoxShape(dc, Shape::Ellipse, l, t, r, b, 0, 0);
    Done(dc);
    return TRUE;
}

BOOL RoundRect(HDC dc, int l, int t, int r, int b, int w, int h) {
    METAFILE_RECORD(dc)->RoundRect(l, t, r, b, w, h);
    if (!ValidDC(dc)) return FALSE;
    if (dc->inPath) {
        QPainterPath p;
        p.addRoundedRect(QRectF(ToTargetF(dc, l, t), ToTargetF(dc, r, b)).normalized(), w / 2.0, h / 2.0);
        QPolygonF poly = p.toFillPolygon();
        PathAddClosed(dc, std::vector<QPointF>(poly.begin(), poly.end()), true);
        return TRUE;
    }
    DrawBoxShape(dc, Shape::Round, l, t, r, b, w, h);
    Done(dc);
    return TRUE;
}

BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    METAFILE_RECORD(dc)->ArcLike(EMR_ARC, l, t, r, b, xs, ys, xe, ye);
    if (!ValidDC(dc)) return FALSE;
    DrawArcShape(dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
    Done(dc);
    return TRUE;
}

BOOL ArcTo(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    METAFILE_RECORD(dc)->ArcLike(EMR_ARCTO, l, t, r, b, xs, ys, xe, ye);
    if (!ValidDC(dc)) return FALSE;
    // A line to the arc's start, the arc, and the position left at its end.
    QRect d = BoxToDevice(dc->st, l, t, r, b);
    Shape s;
    s.kind = Shape::Ellipse;
    s.l = d.left() + dc->origin.x; s.t = d.top() + dc->origin.y;
    s.r = d.right() + 1 + dc->origin.x; s.b = d.bottom() + 1 + dc->origin.y;
    ArcRange ar = MakeArcRange(dc, s, xs, ys, xe, ye);
    bool ccw = dc->st.arcDir == AD_COUNTERCLOCKWISE;
    if ((ScaleX(dc->st) < 0) != (ScaleY(dc->st) < 0)) ccw = !ccw;
    QPointF a0 = PointOnEllipse(s, ccw ? ar.start : ar.start + ar.sweep);
    QPointF a1 = PointOnEllipse(s, ccw ? ar.start + ar.sweep : ar.start);
    auto toLogical = [&](QPointF p) {
        POINT q = ToLogical(dc->st, int(std::floor(p.x() - dc->origin.x)), int(std::floor(p.y() - dc->origin.y)));
        return q;
    };
    if (dc->inPath) {
        PathLineTo(dc, a0);
        std::vector<QPointF> pts = ArcPoints(s, ar, ccw);
        for (const QPointF& p : pts) PathLineTo(dc, p);
        dc->st.pos = toLogical(a1);
        return TRUE;
    }
    POINT start = toLogical(a0);
    LineTo(dc, start.x, start.y);
    DrawArcShape(dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
    Done(dc);
    dc->st.pos = toLogical(a1);
    return TRUE;
}

BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    METAFILE_RECORD(dc)->ArcLike(EMR_PIE, l, t, r, b, xs, ys, xe, ye);
    if (!ValidDC(dc)) return FALSE;
    DrawArcShape(dc, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye);
    Done(dc);
    return TRUE;
}

BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    METAFILE_RECORD(dc)->ArcLike(EMR_CHORD, l, t, r, b, xs, ys, xe, ye);
    if (!ValidDC(dc)) return FALSE;
    DrawArcShape(dc, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye);
    Done(dc);
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    METAFILE_RECORD(dc)->SetPixel(x, y, color);
    if (!ValidDC(dc)) return CLR_INVALID;
    EnsureClip(dc);
    POINT d = ToDevice(dc->st, x, y);
    int tx = d.x + dc->origin.x, ty = d.y + dc->origin.y;
    if (!ClipHas(dc, tx, ty)) return CLR_INVALID;
    dc->target.touch(tx, ty, tx + 1);
    dc->target.write(tx, ty, RgbOf(color));
    Done(dc);
    return ColorRefOf(dc->target.read(tx, ty));
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

namespace {
// The covered pixels of a stamp pass: one bit a pixel of the clip box grown
// by a stamp all round, kept between passes.
thread_local std::vector<std::uint64_t> gStampCover, gStampSeen;
}  // namespace

namespace {
constexpr int kStampBlock = 2048;
// PolyStamp with the points First .. First + Count - 1 (within one block of
// kStampBlock) at PointsOf(First, Count), asked for from the last block to
// the first (and first to last on a huge surface).
template <class P>
BOOL StampPass(HDC dc, const STAMPMASK* mask, P&& PointsOf, bool hasPoints, int count, const COLORREF* penColors,
               const COLORREF* brushColors, int colorCount) {
    if (!ValidDC(dc) || !mask || mask->width < 0 || mask->height < 0 || count < 0) return FALSE;
    if (count > 0 && (!hasPoints || !penColors || !brushColors || (colorCount != count && colorCount != 1))) return FALSE;
    const int colorStep = colorCount == 1 ? 0 : 1;
    if (mask->width > 0 && mask->height > 0 && !mask->bits) return FALSE;
    {
        METAFILE_SCOPE(dc);
        if (metafileRecord_) return FALSE;
    }
    if (dc->inPath || dc->st.rop2 != R2_COPYPEN || !IdentityScale(dc->st)) return FALSE;
    EnsureClip(dc);
    Target& t = dc->target;
    const int w = mask->width, h = mask->height;
    if (!t.img || dc->clipRects.empty() || count == 0 || w == 0 || h == 0) return TRUE;
    // The device point of each stamp's top-left mask pixel, in target coordinates.
    const POINT shift = ToDevice(dc->st, 0, 0);
    const long long offX = static_cast<long long>(shift.x) + dc->origin.x - mask->originX;
    const long long offY = static_cast<long long>(shift.y) + dc->origin.y - mask->originY;
    const QRect& box = dc->clipBounds;
    const long long bx0 = box.left(), by0 = box.top(), bw = box.width(), bh = box.height();
    const BYTE* ink = mask->bits;
    auto colourOf = [&](int k, BYTE what) {
        return RgbOf((what == 1 ? penColors[k * colorStep] : brushColors[k * colorStep]) & 0xFFFFFFu);
    };
    int dx0 = INT32_MAX, dy0 = INT32_MAX, dx1 = INT32_MIN, dy1 = INT32_MIN;   // the pixels written
    auto hits = [&](long long ax, long long ay) {
        return (ax > bx0 - w) & (ax < bx0 + bw) & (ay > by0 - h) & (ay < by0 + bh);
    };

    // The grid: the clip box with a stamp's width and height to each side
    // (a stamp that reaches the box lies in it whole), one spare word a row.
    const long long gx0 = bx0 - w, gy0 = by0 - h;
    const long long gw = bw + 2LL * w, gh = bh + 2LL * h;
    const long long words = (gw + 63) / 64 + 1;
    // The points, a block at a time: pts[k - blockStart] is point k.
    const POINT* pts = nullptr;
    int blockStart = 0;
    if (words * gh > (1LL << 22)) {
        // A huge surface (a print): each stamp in turn, row by row in runs of one ink.
        for (int k = 0; k < count; ++k) {
            if (k % kStampBlock == 0) {
                blockStart = k;
                pts = PointsOf(k, std::min(kStampBlock, count - k));
            }
            const POINT pt = pts[k - blockStart];
            const long long ax = pt.x + offX, ay = pt.y + offY;
            if (!hits(ax, ay)) continue;
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w;) {
                    const BYTE what = ink[r * w + c];
                    int e = c + 1;
                    while (e < w && ink[r * w + e] == what) ++e;
                    if (what != 0) SolidSpan(dc, int(ay + r), int(ax + c), int(ax + e), colourOf(k, what), R2_COPYPEN);
                    c = e;
                }
        }
        Done(dc);
        return TRUE;
    }
    // Outside the clip counts as covered: nothing is ever written there.
    std::vector<std::uint64_t>& cover = gStampCover;
    std::vector<std::uint64_t>& seen = gStampSeen;
    cover.assign(static_cast<size_t>(words * gh), ~0ULL);
    seen.assign(static_cast<size_t>(words * gh), 0);
    for (const QRect& r : dc->clipRects) {
        const long long a = r.left() - gx0, e = r.right() + 1 - gx0;
        for (long long y = r.top() - gy0; y <= r.bottom() - gy0; ++y) {
            std::uint64_t* row = &cover[static_cast<size_t>(y * words)];
            for (long long x = a; x < e;) {
                const long long wi = x / 64, from = x % 64, to = std::min<long long>(64, from + (e - x));
                const std::uint64_t bits = (to == 64 ? ~0ULL : (1ULL << to) - 1) & ~((1ULL << from) - 1);
                row[wi] &= ~bits;
                x += to - from;
            }
        }
    }
    // Each mask row as bits, in words of 64 columns.
    const int sw = (w + 63) / 64;
    std::vector<std::uint64_t> rowBits(static_cast<size_t>(sw) * static_cast<size_t>(h), 0);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (ink[r * w + c]) rowBits[static_cast<size_t>(r * sw + c / 64)] |= 1ULL << (c % 64);
    const bool direct32 = t.format() == 32;
    uchar* bits = t.img->bits();
    const qsizetype stride = t.img->bytesPerLine();
    // From the last stamp back: a pixel shows the last stamp over it, so a
    // stamp draws only what the later ones left uncovered. A stamp on the
    // same point as a later one is covered whole.
    int showing[kStampBlock];
    for (int end = count; end > 0; end = blockStart) {
        blockStart = (end - 1) / kStampBlock * kStampBlock;
        pts = PointsOf(blockStart, end - blockStart);
        // The stamps of the block that can show (on the grid, on a pixel no
        // later stamp took), from the last: told without a branch a point,
        // since which points of a dense pass repeat a pixel follows no pattern.
        int shown = 0;
        for (int j = end; j-- > blockStart;) {
            const POINT p = pts[j - blockStart];
            const long long px = p.x + offX, py = p.y + offY;
            const bool in = hits(px, py);
            const long long gx = in ? px - gx0 : 0, gy = in ? py - gy0 : 0;
            std::uint64_t& seenWord = seen[static_cast<size_t>(gy * words + gx / 64)];
            const std::uint64_t seenBit = std::uint64_t(in) << (gx % 64);
            showing[shown] = j;
            shown += in & ((seenWord & seenBit) == 0);
            seenWord |= seenBit;
        }
        for (int i = 0; i < shown; ++i) {
            const int k = showing[i];
            const POINT pt = pts[k - blockStart];
            const long long ax = pt.x + offX, ay = pt.y + offY;
            const long long gx = ax - gx0, gy = ay - gy0;
            if (sw == 1) {
                // A stamp of up to 64 columns: two words of a row each.
                const long long wi = gx / 64;
                const int sh = int(gx % 64);
                std::uint64_t* row = &cover[static_cast<size_t>(gy * words + wi)];
                const std::uint64_t* b = rowBits.data();
                // Most stamps of a dense pass are covered whole: one sweep tells.
                std::uint64_t any = 0;
                if (sh == 0) {
                    for (int r = 0; r < h; ++r) any |= b[r] & ~row[r * words];
                } else {
                    for (int r = 0; r < h; ++r)
                        any |= ((b[r] << sh) & ~row[r * words]) | ((b[r] >> (64 - sh)) & ~row[r * words + 1]);
                }
                if (!any) continue;
                for (int r = 0; r < h; ++r, row += words) {
                    const std::uint64_t lo = b[r] << sh, hi = sh ? b[r] >> (64 - sh) : 0;
                    const std::uint64_t fresh[2] = {lo & ~row[0], hi & ~row[1]};
                    if (!(fresh[0] | fresh[1])) continue;
                    row[0] |= lo;
                    row[1] |= hi;
                    const long long y = ay + r;
                    auto* line = direct32 ? reinterpret_cast<std::uint32_t*>(bits + stride * y) : nullptr;
                    dy0 = std::min(dy0, int(y));
                    dy1 = std::max(dy1, int(y));
                    for (int half = 0; half < 2; ++half)
                        for (std::uint64_t f = fresh[half]; f; f &= f - 1) {
                            const long long x = gx0 + (wi + half) * 64 + __builtin_ctzll(f);
                            const std::uint32_t rgb = colourOf(k, ink[r * w + int(x - ax)]);
                            if (line) line[x] = 0xFF000000u | rgb;
                            else t.write(int(x), int(y), rgb);
                            dx0 = std::min(dx0, int(x));
                            dx1 = std::max(dx1, int(x));
                        }
                }
                continue;
            }
            for (int r = 0; r < h; ++r) {
                std::uint64_t* row = &cover[static_cast<size_t>((gy + r) * words)];
                const long long y = ay + r;
                for (int j = 0; j < sw; ++j) {
                    const std::uint64_t b = rowBits[static_cast<size_t>(r * sw + j)];
                    if (!b) continue;
                    const long long pos = gx + 64LL * j;
                    const long long wi = pos / 64;
                    const int sh = int(pos % 64);
                    const std::uint64_t lo = b << sh, hi = sh ? b >> (64 - sh) : 0;
                    std::uint64_t fresh[2] = {lo & ~row[wi], hi & ~row[wi + 1]};
                    if (!(fresh[0] | fresh[1])) continue;
                    row[wi] |= lo;
                    row[wi + 1] |= hi;
                    for (int half = 0; half < 2; ++half)
                        for (std::uint64_t f = fresh[half]; f; f &= f - 1) {
                            const long long x = gx0 + (wi + half) * 64 + __builtin_ctzll(f);
                            const BYTE what = ink[r * w + int(x - ax)];
                            const std::uint32_t rgb = colourOf(k, what);
                            if (direct32) reinterpret_cast<std::uint32_t*>(bits + stride * y)[x] = 0xFF000000u | rgb;
                            else t.write(int(x), int(y), rgb);
                            dx0 = std::min(dx0, int(x));
                            dx1 = std::max(dx1, int(x));
                            dy0 = std::min(dy0, int(y));
                            dy1 = std::max(dy1, int(y));
                        }
                }
            }
        }
    }
    if (dx0 <= dx1) {
        t.touch(dx0, dy0, dx1 + 1);
        t.touch(dx0, dy1, dx1 + 1);
    }
    Done(dc);
    return TRUE;
}
}  // namespace

BOOL PolyStamp(HDC dc, const STAMPMASK* mask, const POINT* points, int count, const COLORREF* penColors,
               const COLORREF* brushColors, int colorCount) {
    return StampPass(dc, mask, [points](int first, int) { return points + first; }, points != nullptr, count,
                     penColors, brushColors, colorCount);
}

BOOL PolyStampBy(HDC dc, const STAMPMASK* mask, STAMPPOINTSPROC points, void* context, int count,
                 const COLORREF* penColors, const COLORREF* brushColors, int colorCount) {
    POINT block[kStampBlock];
    auto pointsOf = [&](int first, int n) -> const POINT* {
        points(context, first, n, block);
        return block;
    };
    return StampPass(dc, mask, pointsOf, points != nullptr, count, penColors, brushColors, colorCount);
}

int PolyStampShowing(const STAMPMASK* mask, const POINT* points, int count, POINT* keep) {
    if (!mask || mask->width < 0 || mask->height < 0 || count < 0 || (count > 0 && (!points || !keep))) return -1;
    const int w = mask->width, h = mask->height;
    if (w > 0 && h > 0 && !mask->bits) return -1;
    // Stamps near the origin go on a grid of one bit a pixel (one spare word
    // a row); a stamp beyond it, or all of them when the grid would be too
    // large, is kept as it is.
    constexpr long long kNear = 1 << 14;
    auto inReach = [&](const POINT& p) { return p.x >= -kNear && p.x < kNear && p.y >= -kNear && p.y < kNear; };
    long long x0 = kNear, y0 = kNear, x1 = -kNear, y1 = -kNear;
    for (int k = 0; k < count; ++k)
        if (inReach(points[k])) {
            x0 = std::min<long long>(x0, points[k].x);
            x1 = std::max<long long>(x1, points[k].x);
            y0 = std::min<long long>(y0, points[k].y);
            y1 = std::max<long long>(y1, points[k].y);
        }
    const long long words = x1 >= x0 ? (x1 - x0 + w) / 64 + 2 : 0, rows = y1 >= y0 ? y1 - y0 + h : 0;
    const int sw = (w + 63) / 64;
    std::vector<std::uint64_t> rowBits(static_cast<size_t>(sw) * static_cast<size_t>(h), 0);
    bool inks = false;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (mask->bits[r * w + c]) {
                rowBits[static_cast<size_t>(r * sw + c / 64)] |= 1ULL << (c % 64);
                inks = true;
            }
    if (!inks) return 0;   // a stamp that inks nothing never shows
    if (words * rows > (1LL << 21)) {
        std::copy(points, points + count, keep);
        return count;
    }
    thread_local std::vector<std::uint64_t> grid;
    grid.assign(static_cast<size_t>(words * rows), 0);
    int kept = 0;
    for (int k = count; k-- > 0;) {
        const POINT p = points[k];
        bool shows = true;
        if (inReach(p)) {
            const long long gx = p.x - x0, gy = p.y - y0;
            std::uint64_t any = 0;
            for (int pass = 0; pass < 2; ++pass) {
                // First tell whether a pixel is left, then take them all.
                for (int r = 0; r < h; ++r) {
                    std::uint64_t* row = &grid[static_cast<size_t>((gy + r) * words)];
                    for (int j = 0; j < sw; ++j) {
                        const std::uint64_t b = rowBits[static_cast<size_t>(r * sw + j)];
                        const long long pos = gx + 64LL * j;
                        const long long wi = pos / 64;
                        const int sh = int(pos % 64);
                        const std::uint64_t lo = b << sh, hi = sh ? b >> (64 - sh) : 0;
                        if (pass == 0) {
                            any |= (lo & ~row[wi]) | (hi & ~row[wi + 1]);
                        } else {
                            row[wi] |= lo;
                            row[wi + 1] |= hi;
                        }
                    }
                }
                if (!any) break;
            }
            shows = any != 0;
        }
        if (shows) keep[kept++] = p;
    }
    std::reverse(keep, keep + kept);
    return kept;
}

BOOL PolyFillRects(HDC dc, const RECT* rects, const COLORREF* colors, int count) {
    if (!ValidDC(dc) || count < 0 || (count > 0 && (!rects || !colors))) return FALSE;
    {
        METAFILE_SCOPE(dc);
        if (metafileRecord_) return FALSE;
    }
    if (dc->inPath || dc->st.rop2 != R2_COPYPEN || !IdentityScale(dc->st)) return FALSE;
    EnsureClip(dc);
    Target& t = dc->target;
    if (!t.img || dc->clipRects.empty() || count == 0) return TRUE;
    const POINT shift = ToDevice(dc->st, 0, 0);
    const long long offX = static_cast<long long>(shift.x) + dc->origin.x;
    const long long offY = static_cast<long long>(shift.y) + dc->origin.y;
    const QRect& box = dc->clipBounds;
    const long long bl = box.left(), br = box.right() + 1, bt = box.top(), bb = box.bottom() + 1;
    // One clip rectangle of a 32-bit image: each row straight into the image.
    const bool direct = t.format() == 32 && dc->clipRects.size() == 1;
    uchar* bits = t.img->bits();
    const qsizetype stride = t.img->bytesPerLine();
    for (int k = 0; k < count; ++k) {
        const RECT& r = rects[k];
        const int a = int(std::max(bl, r.left + offX)), e = int(std::min(br, r.right + offX));
        const int y0 = int(std::max(bt, r.top + offY)), y1 = int(std::min(bb, r.bottom + offY));
        if (a >= e || y0 >= y1) continue;
        const std::uint32_t rgb = RgbOf(colors[k] & 0xFFFFFFu);
        if (direct) {
            const std::uint32_t px = 0xFF000000u | rgb;
            const size_t n = size_t(e - a);
            for (int y = y0; y < y1; ++y) {
                std::uint32_t* at = reinterpret_cast<std::uint32_t*>(bits + stride * y) + a;
                if (n == 1) *at = px;
                else FillPixels(at, n, px);
            }
            t.touch(a, y0, e);
            t.touch(a, y1 - 1, e);
        } else {
            for (int y = y0; y < y1; ++y) SolidSpan(dc, y, a, e, rgb, R2_COPYPEN);
        }
    }
    Done(dc);
    return TRUE;
}

// ---- Draw layers --------------------------------------------------------------
struct DRAWLAYER__ {
    // Where the pixels were drawn: the target's size, the logical to target
    // offset and the clip, in target coordinates.
    QSize size;
    QPoint offset;
    std::vector<QRect> clip;
    bool kept = false;
    // The pixels written: runs of one colour along a row.
    struct Run {
        int x, y, length;
        std::uint32_t rgb;
    };
    std::vector<Run> runs;
    HDC drawing = nullptr;   // the DC drawing into the layer now
};

namespace {
// The image layers are drawn into, one per thread, its memory kept between
// layers (fresh pages cost far more than writing them).
struct LayerScratch {
    QImage image;
    bool busy = false;
};
thread_local LayerScratch gLayerScratch;

QPoint LayerOffset(HDC dc) {
    const POINT shift = ToDevice(dc->st, 0, 0);
    return QPoint(shift.x + dc->origin.x, shift.y + dc->origin.y);
}

void PutLayerRuns(HDC dc, const DRAWLAYER__& layer) {
    Target& t = dc->target;
    const bool direct = t.format() == 32;
    uchar* bits = direct ? t.img->bits() : nullptr;
    const qsizetype stride = direct ? t.img->bytesPerLine() : 0;
    for (const DRAWLAYER__::Run& r : layer.runs) {
        if (direct) {
            FillPixels(reinterpret_cast<std::uint32_t*>(bits + stride * r.y) + r.x, size_t(r.length),
                       0xFF000000u | r.rgb);
        } else {
            for (int x = r.x; x < r.x + r.length; ++x) t.write(x, r.y, r.rgb);
        }
        t.touch(r.x, r.y, r.x + r.length);
    }
    Done(dc);
}
}  // namespace

HDRAWLAYER CreateDrawLayer() { return new DRAWLAYER__; }

void DeleteDrawLayer(HDRAWLAYER layer) {
    if (layer && layer->drawing) EndDrawLayer(layer->drawing, layer);
    delete layer;
}

BOOL BeginDrawLayer(HDC dc, HDRAWLAYER layer) {
    if (!ValidDC(dc) || !layer || layer->drawing || dc->layerImage || gLayerScratch.busy) return FALSE;
    {
        METAFILE_SCOPE(dc);
        if (metafileRecord_) return FALSE;
    }
    if (dc->inPath || dc->st.rop2 != R2_COPYPEN || !IdentityScale(dc->st)) return FALSE;
    EnsureClip(dc);
    const Target& t = dc->target;
    if (!t.img || t.format() != 32) return FALSE;
    QImage& image = gLayerScratch.image;
    if (image.size() != t.img->size() || image.format() != QImage::Format_RGB32)
        image = QImage(t.img->size(), QImage::Format_RGB32);
    if (image.isNull()) return FALSE;
    // The pixels drawing may reach start out of any colour: every write
    // makes a pixel opaque, so the untouched ones keep a clear top byte.
    const QRect& box = dc->clipBounds;
    const qsizetype stride = image.bytesPerLine();
    uchar* bits = image.bits();
    if (!dc->clipRects.empty())
        for (int y = box.top(); y <= box.bottom(); ++y)
            std::memset(bits + stride * y + qsizetype(box.left()) * 4, 0, size_t(box.width()) * 4);
    layer->size = t.img->size();
    layer->offset = LayerOffset(dc);
    layer->clip = dc->clipRects;
    layer->kept = false;
    layer->runs.clear();
    layer->drawing = dc;
    gLayerScratch.busy = true;
    dc->layerImage = &image;
    InvalidateClip(dc);
    return TRUE;
}

BOOL EndDrawLayer(HDC dc, HDRAWLAYER layer) {
    if (!ValidDC(dc) || !layer || layer->drawing != dc || !dc->layerImage) return FALSE;
    const QImage& image = *dc->layerImage;
    dc->layerImage = nullptr;
    layer->drawing = nullptr;
    gLayerScratch.busy = false;
    InvalidateClip(dc);
    EnsureClip(dc);
    // The layer's clip is the one drawing had; the runs lie within it.
    QRect box;
    for (const QRect& r : layer->clip) box = box.united(r);
    for (int y = box.top(); y <= box.bottom() && !box.isEmpty(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = box.left(); x <= box.right();) {
            if ((row[x] >> 24) == 0) {
                ++x;
                continue;
            }
            const std::uint32_t p = row[x];
            int e = x + 1;
            while (e <= box.right() && row[e] == p) ++e;
            layer->runs.push_back({x, y, e - x, p & 0xFFFFFFu});
            x = e;
        }
    }
    // Drawing that moved the mapping or the clip may have written outside
    // what was scanned: what was found is put, and nothing is kept.
    const Target& t = dc->target;
    if (!t.img || t.img->size() != layer->size) {
        layer->runs.clear();
        return FALSE;
    }
    PutLayerRuns(dc, *layer);
    layer->kept = LayerOffset(dc) == layer->offset && dc->clipRects == layer->clip;
    if (!layer->kept) layer->runs.clear();
    return layer->kept ? TRUE : FALSE;
}

BOOL PutDrawLayer(HDC dc, HDRAWLAYER layer) {
    if (!ValidDC(dc) || !layer || !layer->kept || layer->drawing || dc->layerImage) return FALSE;
    {
        METAFILE_SCOPE(dc);
        if (metafileRecord_) return FALSE;
    }
    if (dc->inPath || dc->st.rop2 != R2_COPYPEN || !IdentityScale(dc->st)) return FALSE;
    EnsureClip(dc);
    const Target& t = dc->target;
    if (!t.img || t.format() != 32 || t.img->size() != layer->size || LayerOffset(dc) != layer->offset || dc->clipRects != layer->clip)
        return FALSE;
    PutLayerRuns(dc, *layer);
    return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    if (!ValidDC(dc)) return CLR_INVALID;
    EnsureClip(dc);
    POINT d = ToDevice(dc->st, x, y);
    int tx = d.x + dc->origin.x, ty = d.y + dc->origin.y;
    if (!ClipHas(dc, tx, ty)) return CLR_INVALID;
    return ColorRefOf(dc->target.read(tx, ty));
}

namespace {
HBRUSH ResolveBrush(HBRUSH b) {
    // Small values stand for a system colour + 1, as window classes pass them.
    auto v = reinterpret_cast<std::uintptr_t>(b);
    if (v >= 1 && v <= 31) return GetSysColorBrush(int(v - 1));
    return b;
}

// Gives an image that shares its pixels with another (after a whole-image
// copy) memory of its own, left unset: for a caller that paints every pixel.
void OwnFreshPixels(QImage& img) {
    QImage fresh(img.size(), img.format());
    if (fresh.isNull()) return;   // out of memory: the usual copy on write follows
    fresh.setDotsPerMeterX(img.dotsPerMeterX());
    fresh.setDotsPerMeterY(img.dotsPerMeterY());
    fresh.setDevicePixelRatio(img.devicePixelRatio());
    img = std::move(fresh);
}

void FillDeviceRect(HDC dc, const QRect& r, const BrushPaint& bp, int rop) {
    Target& t = dc->target;
    if (bp.kind == BrushPaint::Solid && rop == R2_COPYPEN && t.format() == 32) {
        // A solid copy (a window's or a chart's background): each clip
        // rectangle's part in one pass over the image's memory, and a part
        // as wide as the image as one run.
        if (!t.img->isDetached() && dc->clipRects.size() == 1 && r.contains(t.img->rect()) &&
            dc->clipRects.front().contains(t.img->rect()))
            OwnFreshPixels(*t.img);   // a copy of pixels about to be painted over would be wasted
        uchar* bits = t.img->bits();
        const qsizetype stride = t.img->bytesPerLine();
        const std::uint32_t px = 0xFF000000u | bp.rgb;
        for (const QRect& c : dc->clipRects) {
            const QRect a = r.intersected(c);
            if (a.isEmpty()) continue;
            t.touch(a.left(), a.top(), a.right() + 1);
            t.touch(a.left(), a.bottom(), a.right() + 1);
            auto* first = reinterpret_cast<std::uint32_t*>(bits + stride * a.top()) + a.left();
            if (a.width() == t.width() && stride == qsizetype(t.width()) * 4) {
                FillPixels(first, size_t(a.width()) * size_t(a.height()), px);
                continue;
            }
            for (int y = 0; y < a.height(); ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<uchar*>(first) + stride * y);
                FillPixels(row, size_t(a.width()), px);
            }
        }
        return;
    }
    int y0 = std::max(r.top(), dc->clipBounds.top()), y1 = std::min(r.bottom(), dc->clipBounds.bottom());
    for (int y = y0; y <= y1; ++y) BrushSpan(dc, bp, y, r.left(), r.right() + 1, rop);
}

QRect TargetRect(HDC dc, const RECT* rc) {
    QRect d = BoxToDevice(dc->st, rc->left, rc->top, rc->right, rc->bottom);
    return d.translated(dc->origin.x, dc->origin.y);
}
}  // namespace

int FillRect(HDC dc, const RECT* rc, HBRUSH brush) {
    METAFILE_SCOPE(dc);
    if (metafileRecord_ && rc && BrushOf(ResolveBrush(brush)))
        metafileRecord_->PatBlt(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, PATCOPY, ResolveBrush(brush));
    if (!ValidDC(dc) || !rc) return 0;
    brush = ResolveBrush(brush);
    if (!BrushOf(brush)) return 0;
    EnsureClip(dc);
    if (rc->right <= rc->left || rc->bottom <= rc->top) return 1;
    FillDeviceRect(dc, TargetRect(dc, rc), MakeBrushPaint(dc, brush), R2_COPYPEN);
    Done(dc);
    return 1;
}

int FrameRect(HDC dc, const RECT* rc, HBRUSH brush) {
    METAFILE_SCOPE(dc);
    if (metafileRecord_ && rc && BrushOf(ResolveBrush(brush)) && rc->right > rc->left && rc->bottom > rc->top)
        metafileRecord_->FrameRect(*rc, ResolveBrush(brush));
    if (!ValidDC(dc) || !rc) return 0;
    brush = ResolveBrush(brush);
    if (!BrushOf(brush)) return 0;
    if (rc->right <= rc->left || rc->bottom <= rc->top) return 1;
    EnsureClip(dc);
    QRect r = TargetRect(dc, rc);
    BrushPaint bp = MakeBrushPaint(dc, brush);
    FillDeviceRect(dc, QRect(r.left(), r.top(), r.width(), 1), bp, R2_COPYPEN);
    if (r.height() > 1) FillDeviceRect(dc, QRect(r.left(), r.bottom(), r.width(), 1), bp, R2_COPYPEN);
    if (r.height() > 2) {
        FillDeviceRect(dc, QRect(r.left(), r.top() + 1, 1, r.height() - 2), bp, R2_COPYPEN);
        if (r.width() > 1) FillDeviceRect(dc, QRect(r.right(), r.top() + 1, 1, r.height() - 2), bp, R2_COPYPEN);
    }
    Done(dc);
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rc) {
    METAFILE_SCOPE(dc);
    if (metafileRecord_ && rc) metafileRecord_->PatBlt(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, DSTINVERT);
    if (!ValidDC(dc) || !rc) return FALSE;
    if (rc->right <= rc->left || rc->bottom <= rc->top) return TRUE;
    EnsureClip(dc);
    QRect r = TargetRect(dc, rc);
    for (int y = std::max(r.top(), dc->clipBounds.top()); y <= std::min(r.bottom(), dc->clipBounds.bottom()); ++y)
        SolidSpan(dc, y, r.left(), r.right() + 1, 0, R2_NOT);
    Done(dc);
    return TRUE;
}

namespace {
template <class F>
void ForRegionSpans(HDC dc, const QRegion& rgn, F&& f) {
    // Regions are in device coordinates.
    for (const QRect& r : rgn) {
        QRect t = r.translated(dc->origin.x, dc->origin.y);
        for (int y = std::max(t.top(), dc->clipBounds.top()); y <= std::min(t.bottom(), dc->clipBounds.bottom()); ++y)
            f(y, t.left(), t.right() + 1);
    }
}
}  // namespace

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
    METAFILE_SCOPE(dc);
    if (metafileRecord_ && BrushOf(ResolveBrush(brush))) metafileRecord_->Region(EMR_FILLRGN, region, ResolveBrush(brush), 0, 0);
    GdiRegion* r = RegionOf(region);
    brush = ResolveBrush(brush);
    if (!ValidDC(dc) || !r || !BrushOf(brush)) return FALSE;
    EnsureClip(dc);
    BrushPaint bp = MakeBrushPaint(dc, brush);
    ForRegionSpans(dc, r->rgn, [&](int y, int a, int e) { BrushSpan(dc, bp, y, a, e, R2_COPYPEN); });
    Done(dc);
    return TRUE;
}

BOOL PaintRgn(HDC dc, HRGN region) {
    METAFILE_RECORD(dc)->Region(EMR_PAINTRGN, region, nullptr, 0, 0);
    GdiRegion* r = RegionOf(region);
    if (!ValidDC(dc) || !r) return FALSE;
    EnsureClip(dc);
    BrushPaint bp = MakeBrushPaint(dc, dc->st.brush);
    ForRegionSpans(dc, r->rgn, [&](int y, int a, int e) { BrushSpan(dc, bp, y, a, e, dc->st.rop2); });
    Done(dc);
    return TRUE;
}

BOOL InvertRgn(HDC dc, HRGN region) {
    METAFILE_RECORD(dc)->Region(EMR_INVERTRGN, region, nullptr, 0, 0);
    GdiRegion* r = RegionOf(region);
    if (!ValidDC(dc) || !r) return FALSE;
    EnsureClip(dc);
    ForRegionSpans(dc, r->rgn, [&](int y, int a, int e) { SolidSpan(dc, y, a, e, 0, R2_NOT); });
    Done(dc);
    return TRUE;
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int w, int h) {
    METAFILE_SCOPE(dc);
    if (metafileRecord_ && BrushOf(ResolveBrush(brush))) metafileRecord_->Region(EMR_FRAMERGN, region, ResolveBrush(brush), w, h);
    GdiRegion* r = RegionOf(region);
    brush = ResolveBrush(brush);
    if (!ValidDC(dc) || !r || !BrushOf(brush)) return FALSE;
    // The frame: the region less the region shrunk by (w, h) from every side.
    QRegion inner = r->rgn;
    inner &= r->rgn.translated(w, 0);
    inner &= r->rgn.translated(-w, 0);
    inner &= r->rgn.translated(0, h);
    inner &= r->rgn.translated(0, -h);
    QRegion frame = r->rgn.subtracted(inner);
    EnsureClip(dc);
    BrushPaint bp = MakeBrushPaint(dc, brush);
    ForRegionSpans(dc, frame, [&](int y, int a, int e) { BrushSpan(dc, bp, y, a, e, R2_COPYPEN); });
    Done(dc);
    return TRUE;
}

// ===========================================================================
// Regions and clipping
// ===========================================================================

namespace {

// Builds a region from row spans (y, x0, x1), merging equal rows into bands.
class SpanRegionBuilder {
public:
    void add(int y, int a, int e) {
        if (a >= e) return;
        if (rows_.empty() || rows_.back().y != y) rows_.push_back(Row{y, {}});
        rows_.back().spans.emplace_back(a, e);
    }
    QRegion region() {
        std::vector<QRect> rects;
        size_t i = 0;
        while (i < rows_.size()) {
            Row& r = rows_[i];
            std::sort(r.spans.begin(), r.spans.end());
            // Merge touching spans.
            std::vector<std::pair<int, int>> m;
            for (auto s : r.spans) {
                if (!m.empty() && s.first <= m.back().second) m.back().second = std::max(m.back().second, s.second);
                else m.push_back(s);
            }
            r.spans = m;
            size_t j = i + 1;
            while (j < rows_.size() && rows_[j].y == rows_[j - 1].y + 1) {
                std::sort(rows_[j].spans.begin(), rows_[j].spans.end());
                std::vector<std::pair<int, int>> mj;
                for (auto s : rows_[j].spans) {
                    if (!mj.empty() && s.first <= mj.back().second) mj.back().second = std::max(mj.back().second, s.second);
                    else mj.push_back(s);
                }
                rows_[j].spans = mj;
                if (mj != m) break;
                ++j;
            }
            int h = rows_[j - 1].y - r.y + 1;
            for (auto s : m) rects.emplace_back(s.first, r.y, s.second - s.first, h);
            i = j;
        }
        QRegion rgn;
        if (!rects.empty()) rgn.setRects(rects.data(), int(rects.size()));
        return rgn;
    }
private:
    struct Row { int y; std::vector<std::pair<int, int>> spans; };
    std::vector<Row> rows_;
};

QRegion ShapeRegion(const Shape& s) {
    SpanRegionBuilder b;
    for (int y = s.top(); y <= s.bottom(); ++y) {
        int a, e;
        if (s.span(y, a, e)) b.add(y, a, e);
    }
    return b.region();
}

// A polygon's points name pixels, so the region holds the pixels Polygon
// fills through the same points (a tab clipped by it meets its outline).
QRegion PolygonRegion(const std::vector<std::vector<QPointF>>& polys, bool winding) {
    SpanRegionBuilder b;
    FillPolygons(polys, winding, -kHuge, kHuge, [&](int y, int a, int e) { b.add(y, a, e); }, 0.0);
    return b.region();
}

int RegionType(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN NewRegion(QRegion r) {
    auto* g = new GdiRegion;
    g->rgn = std::move(r);
    return HandleOf(g);
}

QRect NormRect(int l, int t, int r, int b) {
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}

QRegion DeviceAll() { return QRegion(-kHuge, -kHuge, 2 * kHuge, 2 * kHuge); }

int ClipResult(HDC dc) {
    InvalidateClip(dc);
    return RegionType(EffectiveClipDevice(dc));
}

}  // namespace

HRGN CreateRectRgn(int l, int t, int r, int b) { return NewRegion(QRegion(NormRect(l, t, r, b))); }
HRGN CreateRectRgnIndirect(const RECT* rc) { return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr; }

HRGN CreateEllipticRgn(int l, int t, int r, int b) {
    QRect n = NormRect(l, t, r, b);
    Shape s;
    s.kind = Shape::Ellipse;
    s.l = n.left(); s.t = n.top(); s.r = n.left() + n.width(); s.b = n.top() + n.height();
    return NewRegion(ShapeRegion(s));
}
HRGN CreateEllipticRgnIndirect(const RECT* rc) { return rc ? CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr; }

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    QRect n = NormRect(l, t, r, b);
    Shape s;
    s.kind = (w >= 1 && h >= 1) ? Shape::Round : Shape::Rect;
    s.l = n.left(); s.t = n.top(); s.r = n.left() + n.width(); s.b = n.top() + n.height();
    s.rw = std::abs(w);
    s.rh = std::abs(h);
    return NewRegion(ShapeRegion(s));
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
    if (!pts || count < 3) return NewRegion(QRegion());
    std::vector<QPointF> poly;
    for (int i = 0; i < count; ++i) poly.emplace_back(pts[i].x, pts[i].y);
    return NewRegion(PolygonRegion({poly}, fillMode == WINDING));
}

BOOL SetRectRgn(HRGN h, int l, int t, int r, int b) {
    GdiRegion* g = RegionOf(h);
    if (!g) return FALSE;
    g->rgn = QRegion(NormRect(l, t, r, b));
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    GdiRegion* d = RegionOf(dest);
    GdiRegion* ra = RegionOf(a);
    GdiRegion* rb = RegionOf(b);
    if (!d || !ra || (mode != RGN_COPY && !rb)) return ERROR;
    QRegion r;
    switch (mode) {
    case RGN_AND: r = ra->rgn.intersected(rb->rgn); break;
    case RGN_OR: r = ra->rgn.united(rb->rgn); break;
    case RGN_XOR: r = ra->rgn.xored(rb->rgn); break;
    case RGN_DIFF: r = ra->rgn.subtracted(rb->rgn); break;
    case RGN_COPY: r = ra->rgn; break;
    default: return ERROR;
    }
    d->rgn = r;
    return RegionType(r);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    GdiRegion* ra = RegionOf(a);
    GdiRegion* rb = RegionOf(b);
    return ra && rb && ra->rgn == rb->rgn;
}

int OffsetRgn(HRGN h, int dx, int dy) {
    GdiRegion* g = RegionOf(h);
    if (!g) return ERROR;
    g->rgn.translate(dx, dy);
    return RegionType(g->rgn);
}

BOOL PtInRegion(HRGN h, int x, int y) {
    GdiRegion* g = RegionOf(h);
    return g && g->rgn.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN h, const RECT* rc) {
    GdiRegion* g = RegionOf(h);
    return g && rc && g->rgn.intersects(NormRect(rc->left, rc->top, rc->right, rc->bottom));
}

int GetRgnBox(HRGN h, RECT* rc) {
    GdiRegion* g = RegionOf(h);
    if (!g || !rc) return ERROR;
    QRect b = g->rgn.boundingRect();
    *rc = g->rgn.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return RegionType(g->rgn);
}

int SelectClipRgn(HDC dc, HRGN h) {
    if (!ValidDC(dc)) return ERROR;
    GdiRegion* g = RegionOf(h);
    if (h && !g) return ERROR;   // only a null region removes the clip
    if (!g) dc->st.hasClip = false;
    else { dc->st.hasClip = true; dc->st.clip = g->rgn; }
    return ClipResult(dc);
}

int ExtSelectClipRgn(HDC dc, HRGN h, int mode) {
    if (!ValidDC(dc)) return ERROR;
    GdiRegion* g = RegionOf(h);
    if (mode == RGN_COPY) return SelectClipRgn(dc, h);
    if (!g) return ERROR;
    QRegion cur = dc->st.hasClip ? dc->st.clip : DeviceAll();
    switch (mode) {
    case RGN_AND: cur &= g->rgn; break;
    case RGN_OR: cur |= g->rgn; break;
    case RGN_XOR: cur ^= g->rgn; break;
    case RGN_DIFF: cur -= g->rgn; break;
    default: return ERROR;
    }
    dc->st.hasClip = true;
    dc->st.clip = cur;
    return ClipResult(dc);
}

int GetClipRgn(HDC dc, HRGN h) {
    GdiRegion* g = RegionOf(h);
    if (!ValidDC(dc) || !g) return -1;
    if (!dc->st.hasClip) return 0;
    g->rgn = dc->st.clip;
    return 1;
}

int GetClipBox(HDC dc, RECT* rc) {
    if (!ValidDC(dc) || !rc) return ERROR;
    QRegion r = EffectiveClipDevice(dc);
    if (r.isEmpty()) { *rc = RECT{}; return NULLREGION; }
    QRect b = r.boundingRect();
    POINT a = ToLogical(dc->st, b.left(), b.top()), c = ToLogical(dc->st, b.left() + b.width(), b.top() + b.height());
    *rc = RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    return RegionType(r);
}

int IntersectClipRect(HDC dc, int l, int t, int r, int b) {
    METAFILE_RECORD(dc)->ClipRect(EMR_INTERSECTCLIPRECT, l, t, r, b);
    if (!ValidDC(dc)) return ERROR;
    QRect d = BoxToDevice(dc->st, l, t, r, b);
    QRegion cur = dc->st.hasClip ? dc->st.clip : DeviceAll();
    dc->st.clip = cur & QRegion(d);
    dc->st.hasClip = true;
    return ClipResult(dc);
}

int ExcludeClipRect(HDC dc, int l, int t, int r, int b) {
    METAFILE_RECORD(dc)->ClipRect(EMR_EXCLUDECLIPRECT, l, t, r, b);
    if (!ValidDC(dc)) return ERROR;
    QRect d = BoxToDevice(dc->st, l, t, r, b);
    QRegion cur = dc->st.hasClip ? dc->st.clip : DeviceAll();
    dc->st.clip = cur - QRegion(d);
    dc->st.hasClip = true;
    return ClipResult(dc);
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
    if (!ValidDC(dc)) return ERROR;
    if (dc->st.hasClip)
        dc->st.clip.translate(int(std::lround(dx * ScaleX(dc->st))), int(std::lround(dy * ScaleY(dc->st))));
    return ClipResult(dc);
}

BOOL PtVisible(HDC dc, int x, int y) {
    if (!ValidDC(dc)) return FALSE;
    POINT d = ToDevice(dc->st, x, y);
    return EffectiveClipDevice(dc).contains(QPoint(d.x, d.y));
}

BOOL RectVisible(HDC dc, const RECT* rc) {
    if (!ValidDC(dc) || !rc) return FALSE;
    return EffectiveClipDevice(dc).intersects(BoxToDevice(dc->st, rc->left, rc->top, rc->right, rc->bottom));
}

// ===========================================================================
// Paths
// ===========================================================================

namespace {
// The figures to fill, with each pixel's centre on its own coordinate: a
// path's points name pixels as a polygon's do, so it fills (and clips to)
// what Polygon fills through them. Figures worked out on pixel corners move
// half a pixel up and left, which keeps their pixels.
std::vector<std::vector<QPointF>> PathPolys(HDC dc) {
    std::vector<std::vector<QPointF>> v;
    for (const auto& f : dc->path) {
        if (f.pts.size() < 2) continue;
        v.push_back(f.pts);
        if (f.corners)
            for (QPointF& p : v.back()) p -= QPointF(0.5, 0.5);
    }
    return v;
}
}  // namespace

BOOL BeginPath(HDC dc) {
    METAFILE_RECORD(dc)->PathCall(EMR_BEGINPATH);
    if (!ValidDC(dc)) return FALSE;
    dc->path.clear();
    dc->inPath = true;
    dc->pathDone = false;
    PathMoveTo(dc, ToTargetF(dc, dc->st.pos.x, dc->st.pos.y));
    return TRUE;
}

BOOL EndPath(HDC dc) {
    METAFILE_RECORD(dc)->PathCall(EMR_ENDPATH);
    if (!ValidDC(dc) || !dc->inPath) return FALSE;
    dc->inPath = false;
    dc->pathDone = true;
    return TRUE;
}

BOOL AbortPath(HDC dc) {
    METAFILE_RECORD(dc)->PathCall(EMR_ABORTPATH);
    if (!ValidDC(dc)) return FALSE;
    dc->inPath = false;
    dc->pathDone = false;
    dc->path.clear();
    return TRUE;
}

BOOL CloseFigure(HDC dc) {
    METAFILE_RECORD(dc)->PathCall(EMR_CLOSEFIGURE);
    if (!ValidDC(dc) || !dc->inPath || dc->path.empty()) return FALSE;
    dc->path.back().closed = true;
    return TRUE;
}

namespace {
BOOL PathDraw(HDC dc, bool fill, bool stroke) {
    if (!ValidDC(dc) || !dc->pathDone) return FALSE;
    EnsureClip(dc);
    if (fill) FillPolysWithBrush(dc, PathPolys(dc), dc->st.fillMode == WINDING, 0.0);
    if (stroke) {
        const PenPaint& pp = MakePenPaint(dc);
        for (const auto& f : dc->path) {
            dc->stylePhase = 0;
            StrokePolyline(dc, pp, f.pts, f.closed || fill);
        }
    }
    Done(dc);
    dc->path.clear();
    dc->pathDone = false;
    return TRUE;
}
}  // namespace

BOOL StrokePath(HDC dc) {
    METAFILE_RECORD(dc)->PathCall(EMR_STROKEPATH);
    return PathDraw(dc, false, true);
}
BOOL FillPath(HDC dc) {
    METAFILE_RECORD(dc)->PathCall(EMR_FILLPATH);
    return PathDraw(dc, true, false);
}
BOOL StrokeAndFillPath(HDC dc) {
    METAFILE_RECORD(dc)->PathCall(EMR_STROKEANDFILLPATH);
    return PathDraw(dc, true, true);
}

BOOL WidenPath(HDC dc) {
    METAFILE_RECORD(dc)->PathCall(EMR_WIDENPATH);
    if (!ValidDC(dc) || !dc->pathDone) return FALSE;
    const PenPaint& pp = MakePenPaint(dc);
    QPainterPath all;
    for (const auto& f : dc->path) {
        if (f.pts.empty()) continue;
        all.moveTo(f.pts.front());
        for (size_t i = 1; i < f.pts.size(); ++i) all.lineTo(f.pts[i]);
        if (f.closed) all.closeSubpath();
    }
    // Centred as a wide pen's stroke is, so filling the widened path inks
    // the pixels stroking it would.
    const double half = std::max(1, pp.width) % 2 ? 0.5 : 0.0;
    all.translate(half, half);
    QPainterPathStroker st;
    st.setWidth(std::max(1, pp.width));
    st.setCapStyle(Qt::RoundCap);
    st.setJoinStyle(Qt::RoundJoin);
    QPainterPath wide = st.createStroke(all).simplified();
    dc->path.clear();
    for (const QPolygonF& poly : wide.toSubpathPolygons())
        dc->path.push_back(PathFigure{std::vector<QPointF>(poly.begin(), poly.end()), true, true});
    return TRUE;
}

HRGN PathToRegion(HDC dc) {
    if (!ValidDC(dc) || !dc->pathDone) return nullptr;
    QRegion r = PolygonRegion(PathPolys(dc), dc->st.fillMode == WINDING).translated(-dc->origin.x, -dc->origin.y);
    dc->path.clear();
    dc->pathDone = false;
    return NewRegion(r);
}

BOOL SelectClipPath(HDC dc, int mode) {
    METAFILE_RECORD(dc)->PathCall(EMR_SELECTCLIPPATH, mode);
    HRGN r = PathToRegion(dc);
    if (!r) return FALSE;
    int res = ExtSelectClipRgn(dc, r, mode);
    DeleteObject(r);
    return res != ERROR;
}

// ===========================================================================
// Surfaces' device contexts
// ===========================================================================

HDC CreateSurfaceDC(GdiSurface* surface, POINT origin, HRGN systemClip) {
    if (!surface) return nullptr;
    auto* dc = new HDC__;
    dc->kind = HDC__::SurfaceDC;
    dc->surface = surface;
    dc->origin = origin;
    InitState(dc->st);
    HoldState(dc->st);
    SetSurfaceDCSystemClip(dc, systemClip);
    return dc;
}

void SetSurfaceDCSystemClip(HDC dc, HRGN systemClip) {
    if (!dc) return;
    GdiRegion* g = RegionOf(systemClip);
    dc->hasSystemClip = g != nullptr;
    dc->systemClip = g ? g->rgn : QRegion();
    InvalidateClip(dc);
}

GdiSurface* GetSurfaceOfDC(HDC dc) { return dc && dc->kind == HDC__::SurfaceDC ? dc->surface : nullptr; }

void DetachSurfaceDC(HDC dc) {
    if (!dc || dc->kind != HDC__::SurfaceDC) return;
    dc->target.flushDirty();
    dc->surface = nullptr;
    dc->target = Target{};
    InvalidateClip(dc);
}

// ===========================================================================
// Fonts and text
// ===========================================================================

namespace {

// The bundled faces: every face name maps to one of them, so metrics and
// glyphs are the same on every machine. A named face is drawn with a face of
// the same advance widths where one is free (Arial, Times New Roman and
// Courier New), else with the nearest in design and width.
enum class Face { Sans, SansBold, Serif, SerifBold, Mono, MonoBold, Humanist, HumanistBold, Narrow, NarrowBold,
                  HumanistMono, HumanistMonoBold, Count };
constexpr int kFaceCount = int(Face::Count);

// A face file is mapped, not read: the font engine touches only the tables
// and glyphs it uses. The mapping (and its file, kept in `file`) lives as
// long as the process.
// The folders a face file is looked for in, in order.
std::vector<std::string> FontDirs() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("KW_FONT_DIR")) dirs.emplace_back(env);
    std::string here = __FILE__;
    auto slash = here.find_last_of('/');
    if (slash != std::string::npos) dirs.push_back(here.substr(0, slash) + "/fonts");
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/truetype/liberation2");
    return dirs;
}

QByteArray LoadFontFile(const char* name, QFile*& file) {
    for (const auto& d : FontDirs()) {
        auto* f = new QFile(QString::fromStdString(d + "/" + name));
        if (f->open(QIODevice::ReadOnly)) {
            if (uchar* mapped = f->size() > 0 ? f->map(0, f->size()) : nullptr) {
                file = f;
                return QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(f->size()));
            }
            QByteArray all = f->readAll();
            delete f;
            return all;
        }
        delete f;
    }
    return {};
}

const char* const kFaceFiles[kFaceCount] = {
    "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSerif-Regular.ttf",
    "LiberationSerif-Bold.ttf",   "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf",
    "DejaVuSans.ttf",             "DejaVuSans-Bold.ttf",     "DejaVuSansCondensed.ttf",
    "DejaVuSansCondensed-Bold.ttf", "DejaVuSansMono.ttf",    "DejaVuSansMono-Bold.ttf"};

// The whole file in memory, for Qt's font database; loaded when Qt first
// draws with the face.
const QByteArray& FaceData(Face f) {
    static QByteArray data[kFaceCount];
    static QFile* mapped[kFaceCount];
    static std::once_flag loaded[kFaceCount];
    std::call_once(loaded[int(f)], [f] { data[int(f)] = LoadFontFile(kFaceFiles[int(f)], mapped[int(f)]); });
    return data[int(f)];
}

// The face read by the font engine, opened when a font first needs it and
// read from its file as the engine needs its parts; nullptr when its file is
// missing or unreadable. Faces live as long as the process, as the cache of
// realised fonts that uses them does.
const fontengine::Face* EngineFace(Face f) {
    static fontengine::Face* faces[kFaceCount];
    static std::once_flag opened[kFaceCount];
    std::call_once(opened[int(f)], [f] {
        for (const auto& d : FontDirs()) {
            const std::string path = d + "/" + kFaceFiles[int(f)];
            if (access(path.c_str(), R_OK) != 0) continue;
            faces[int(f)] = fontengine::Face::OpenFile(path.c_str()).release();
            break;
        }
    });
    return faces[int(f)];
}

// The cell height of a face per pixel of em (for fonts asked for by cell
// height), measured once per face.
double CellPerEm(Face f) {
    static double cell[kFaceCount];
    static std::once_flag measured[kFaceCount];
    std::call_once(measured[int(f)], [f] {
        const fontengine::Face* face = EngineFace(f);
        if (!face) {
            cell[int(f)] = 1.2;
            return;
        }
        fontengine::Size unit(*face, 1000);
        cell[int(f)] = (unit.Ascent() + unit.Descent()) / 1000.0;
    });
    return cell[int(f)];
}

std::string LowerFace(const char* face) {
    std::string f = face ? face : "";
    for (auto& c : f) c = char(std::tolower(static_cast<unsigned char>(c)));
    return f;
}

bool IsMonoFace(const char* face) {
    const std::string f = LowerFace(face);
    for (const char* m : {"courier", "fixedsys", "terminal", "lucida console", "consolas", "mono"})
        if (f.find(m) != std::string::npos) return true;
    return false;
}

// The regular cut of the bundled face a face name (and pitch) is drawn with.
// Arial, Times New Roman and Courier New have faces of the same widths. The
// dialog face (MS Sans Serif, 8 points in every form) has none; the nearest
// in design and width is the Arial-compatible grotesque (a mean letter of 6.4
// pixels at 8 points against its 6; DejaVu Sans has 6.8). Unknown names take
// that face too, as Arial stands in for them.
// Tahoma is the narrow cut of Verdana's design: DejaVu Sans, drawn to
// Verdana's proportions, stands for Verdana and its condensed cut for Tahoma.
// The window-glyph and symbol faces need arrows, crosses and check marks:
// of the bundled faces only DejaVu Sans has them all.
Face RegularFaceFor(const char* face, bool fixedPitch) {
    const std::string f = LowerFace(face);
    auto has = [&f](const char* part) { return f.find(part) != std::string::npos; };
    if (has("courier")) return Face::Mono;
    if (IsMonoFace(face)) return Face::HumanistMono;
    if (has("times") || f == "ms serif" || f == "serif" || has("roman") || has("georgia")) return Face::Serif;
    if (has("tahoma") || f == "ms shell dlg 2") return Face::Narrow;
    if (has("verdana") || f == "marlett" || f == "symbol" || has("dejavu")) return Face::Humanist;
    if (fixedPitch) return Face::Mono;
    return Face::Sans;
}

bool IsGlyphFace(const char* face) {
    std::string f = face ? face : "";
    for (auto& c : f) c = char(std::tolower(static_cast<unsigned char>(c)));
    return f == "marlett";
}

// Turned glyph images kept per realised font (a few turned titles' worth).
constexpr size_t kMaxTurnedGlyphs = 256;

// Counts every change of any font's glyph images, so the font cache sums its
// fonts' images again only after one (every text call looks its font up).
std::atomic<unsigned long long> gGlyphBytesChanges{0};

struct RealisedFont {
    // The face at this size; null when the face could not be read.
    std::unique_ptr<fontengine::Size> size;
    int em = 13;
    double xScale = 1;
    bool italic = false, underline = false, strike = false, mono = false, aa = true;
    int face = 0;   // the bundled face (a Face)
    TEXTMETRIC tm;
    int advance[256] = {};
    quint32 glyph[256] = {};
    int underlinePos = 0, lineWidth = 1, strikePos = 0;
    QString family;
    // Coverage of each glyph drawn alone at a whole-pixel origin on the
    // baseline; made on first use. Upright runs are composed from these.
    // Bitmaps may be drawn on by any thread and fonts are shared: a mask is
    // made under the font's lock and published by its flag, and every other
    // use of the font engine (not safe from two threads at once) takes the
    // lock too.
    struct GlyphMask {
        std::atomic<bool> made{false};
        QImage coverage;   // Format_Alpha8
        int dx = 0, dy = 0; // top-left relative to the origin
        QRect ink;          // the part of the coverage that is not 0 (in its own pixels)
    };
    mutable GlyphMask masks[256];
    mutable std::atomic<long long> maskBytes{0};
    mutable std::mutex engineLock;
    // Turned glyphs as rendered under one matrix and shift: a turned axis
    // title is drawn again at every redraw of its chart, and rendering a
    // glyph reads its outline from the face file. Used under engineLock.
    struct TurnedKey {
        unsigned glyph;
        long m[4];
        int shift;
        bool operator==(const TurnedKey& o) const {
            return glyph == o.glyph && shift == o.shift && std::equal(m, m + 4, o.m);
        }
    };
    struct TurnedKeyHash {
        size_t operator()(const TurnedKey& k) const {
            size_t h = k.glyph * 0x9E3779B97F4A7C15ull ^ size_t(k.shift);
            for (long v : k.m) h = (h ^ size_t(v)) * 0x100000001B3ull;
            return h;
        }
    };
    mutable std::unordered_map<TurnedKey, fontengine::Size::Image, TurnedKeyHash> turned;
    // The glyph under the matrix, rendered once per matrix and shift; null
    // when it has no outline. Called under engineLock.
    const fontengine::Size::Image* Turned(unsigned g, const long m[4], int shift) const {
        const TurnedKey key{g, {m[0], m[1], m[2], m[3]}, shift};
        if (auto it = turned.find(key); it != turned.end()) return it->second.width ? &it->second : nullptr;
        // Any angle may come: the set stays small by starting again.
        if (turned.size() >= kMaxTurnedGlyphs) {
            for (const auto& e : turned) maskBytes -= (long long)e.second.coverage.size();
            turned.clear();
            gGlyphBytesChanges.fetch_add(1, std::memory_order_release);
        }
        fontengine::Size::Image img;
        if (!size || !size->RenderTransformed(g, m, shift, aa, img)) img = {};
        maskBytes += (long long)img.coverage.size();
        gGlyphBytesChanges.fetch_add(1, std::memory_order_release);
        const auto& kept = turned.emplace(key, std::move(img)).first->second;
        return kept.width ? &kept : nullptr;
    }
    // Glyph images are kept only for sizes where 256 of them stay small.
    bool CachesMasks() const { return em <= kMaxCachedGlyphEm; }
    // The glyph's box relative to its origin, 2 pixels of margin around.
    // Called under engineLock.
    QRect GlyphBox(unsigned char c) const {
        int l, t, r, b;
        if (!size || !size->Box(glyph[c], l, t, r, b)) return {};
        return QRect(l - 2, t - 2, r - l + 4, b - t + 4);
    }
    // Coverage of the part `part` (relative to the origin) of a glyph.
    // Called under engineLock.
    QImage Render(unsigned char c, const QRect& part) const {
        QImage cov(part.size(), QImage::Format_Alpha8);
        cov.fill(0);
        if (size) size->Render(glyph[c], aa, part.left(), part.top(), part.width(), part.height(), cov.bits(), cov.bytesPerLine());
        return cov;
    }
    const GlyphMask& Mask(unsigned char c) const {
        GlyphMask& m = masks[c];
        if (m.made.load(std::memory_order_acquire)) return m;
        std::lock_guard<std::mutex> g(engineLock);
        if (m.made.load(std::memory_order_relaxed)) return m;
        const QRect box = GlyphBox(c);
        m.dx = box.left();
        m.dy = box.top();
        if (!box.isEmpty()) {
            m.coverage = Render(c, box);
            for (int y = 0; y < m.coverage.height(); ++y) {
                const uchar* row = m.coverage.constScanLine(y);
                for (int x = 0; x < m.coverage.width(); ++x)
                    if (row[x]) m.ink |= QRect(x, y, 1, 1);
            }
            maskBytes += m.coverage.sizeInBytes();
            gGlyphBytesChanges.fetch_add(1, std::memory_order_release);
        }
        m.made.store(true, std::memory_order_release);
        return m;
    }
};
using FontRef = std::shared_ptr<const RealisedFont>;

// A LOGFONT as the cache looks it up: the fields and the face name up to its
// end, the rest zero, so equal fonts have equal keys; made without allocating,
// as every text call looks its font up.
struct FontKey {
    std::array<char, sizeof(LOGFONT)> bytes{};
    explicit FontKey(const LOGFONT& lf) {
        constexpr size_t head = offsetof(LOGFONT, lfFaceName);
        std::memcpy(bytes.data(), &lf, head);
        std::memcpy(bytes.data() + head, lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    }
    bool operator==(const FontKey& o) const { return bytes == o.bytes; }
};
struct FontKeyHash {
    size_t operator()(const FontKey& k) const {
        return std::hash<std::string_view>()(std::string_view(k.bytes.data(), k.bytes.size()));
    }
};

// The realised fonts, most recently used first. The cache itself lives for
// the whole process (Qt's font engines must not be freed after Qt has shut
// down); fonts leave it by use, so it stays bounded, and a font still being
// drawn with is kept alive by its holder.
struct FontCache {
    std::mutex lock;
    std::list<std::pair<FontKey, std::shared_ptr<RealisedFont>>> lru;
    std::unordered_map<FontKey, decltype(lru)::iterator, FontKeyHash> index;
    int largestEm = 0;
    // The sum of the cached fonts' glyph images, as of the change count
    // `counted`; any font added or dropped makes it stale too.
    long long countedBytes = 0;
    unsigned long long counted = 0;
    bool countedStale = true;
    long long GlyphBytes() {
        // The count is read before the images: a change while summing is
        // counted after it and so sums again next time.
        const unsigned long long changes = gGlyphBytesChanges.load(std::memory_order_acquire);
        if (countedStale || changes != counted) {
            long long n = 0;
            for (const auto& e : lru) n += e.second->maskBytes;
            countedBytes = n;
            counted = changes;
            countedStale = false;
        }
        return countedBytes;
    }
    // The least recently used fonts go first; the one in use always stays.
    void Trim() {
        while (lru.size() > 1 && (lru.size() > size_t(kMaxRealisedFonts) || GlyphBytes() > kMaxGlyphCacheBytes)) {
            index.erase(lru.back().first);
            lru.pop_back();
            countedStale = true;
        }
    }
};
FontCache& Fonts() {
    static auto& cache = *new FontCache;
    return cache;
}

FontRef Realise(const LOGFONT& lf) {
    FontCache& cache = Fonts();
    std::lock_guard<std::mutex> g(cache.lock);
    const FontKey key(lf);
    if (!cache.lru.empty() && cache.lru.front().first == key) {
        cache.Trim();   // glyph images grow after realisation
        return cache.lru.front().second;
    }
    auto it = cache.index.find(key);
    if (it != cache.index.end()) {
        cache.lru.splice(cache.lru.begin(), cache.lru, it->second);
        cache.Trim();   // glyph images grow after realisation
        return cache.lru.front().second;
    }
    EnsureGdiQtApplication();
    auto rf = std::make_unique<RealisedFont>();
    rf->mono = IsMonoFace(lf.lfFaceName) || (lf.lfPitchAndFamily & 3) == FIXED_PITCH;
    const bool bold = lf.lfWeight >= 600;
    const Face regular = RegularFaceFor(lf.lfFaceName, rf->mono);
    const Face face = bold ? Face(int(regular) + 1) : regular;
    rf->face = int(face);
    // Sizes: negative height = em in pixels; positive = cell height.
    int em = 13;
    if (lf.lfHeight < 0) em = int(std::min<long long>(-(long long)lf.lfHeight, kMaxFontEmPixels));
    else if (lf.lfHeight > 0) em = std::max(1, int(std::lround(lf.lfHeight / CellPerEm(face))));
    em = std::min(em, kMaxFontEmPixels);
    rf->em = em;
    cache.largestEm = std::max(cache.largestEm, em);
    const fontengine::Face* engine = EngineFace(face);
    if (engine) {
        rf->size = std::make_unique<fontengine::Size>(*engine, em);
        rf->family = QString::fromStdString(engine->FamilyName());
    }
    rf->italic = lf.lfItalic != 0;
    rf->underline = lf.lfUnderline != 0;
    rf->strike = lf.lfStrikeOut != 0;
    rf->aa = lf.lfQuality != NONANTIALIASED_QUALITY;
    TEXTMETRIC& tm = rf->tm;
    if (rf->size) {
        tm.tmAscent = LONG(std::ceil(rf->size->Ascent() - 0.01));
        tm.tmDescent = LONG(std::ceil(rf->size->Descent() - 0.01));
    } else {
        tm.tmAscent = em;
        tm.tmDescent = em / 4;
    }
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - em);
    tm.tmExternalLeading = 0;
    // Advances per code page byte.
    if (rf->size) {
        double adv[256];
        for (int i = 0; i < 256; ++i) rf->glyph[i] = engine->GlyphIndex(AnsiCharToUnicode(static_cast<unsigned char>(i)));
        rf->size->Advances(rf->glyph, 256, adv);
        for (int i = 0; i < 256; ++i) rf->advance[i] = int(std::lround(adv[i]));
    }
    // The window-glyph face: its letters stand for arrows, the close cross and checks.
    if (IsGlyphFace(lf.lfFaceName) && rf->size) {
        const std::pair<char, std::array<char32_t, 2>> glyphs[] = {
            {'3', {U'\u25C0', U'<'}}, {'4', {U'\u25B6', U'>'}}, {'5', {U'\u25B2', U'^'}}, {'6', {U'\u25BC', U'v'}},
            {'r', {U'\u2715', U'\u00D7'}}, {'a', {U'\u2713', U'v'}}, {'h', {U'\u25CF', U'o'}}, {'n', {U'\u25CF', U'o'}},
            {'0', {U'\u2581', U'_'}}, {'1', {U'\u25A1', U'o'}}, {'2', {U'\u2750', U'o'}},
        };
        for (const auto& [byte, choices] : glyphs) {
            unsigned g = engine->GlyphIndex(choices[0]);
            if (g == 0) g = engine->GlyphIndex(choices[1]);
            double a = 0;
            rf->size->Advances(&g, 1, &a);
            rf->glyph[static_cast<unsigned char>(byte)] = g;
            rf->advance[static_cast<unsigned char>(byte)] = int(std::lround(a));
        }
    }
    int sum = 0;
    for (char c = 'a'; c <= 'z'; ++c) sum += rf->advance[int(c)] + rf->advance[int(c - 'a' + 'A')];
    int ave = std::max(1, (sum + 26) / 52);
    if (lf.lfWidth > 0 && lf.lfWidth != ave) {
        rf->xScale = double(std::min<LONG>(lf.lfWidth, kMaxFontEmPixels)) / ave;
        for (int& a : rf->advance) a = int(std::lround(a * rf->xScale));
        ave = std::min<LONG>(lf.lfWidth, kMaxFontEmPixels);
    }
    tm.tmAveCharWidth = ave;
    tm.tmMaxCharWidth = *std::max_element(rf->advance, rf->advance + 256);
    tm.tmWeight = bold ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = rf->italic;
    tm.tmUnderlined = rf->underline;
    tm.tmStruckOut = rf->strike;
    tm.tmPitchAndFamily = BYTE(TMPF_TRUETYPE | TMPF_VECTOR | (rf->mono ? 0 : TMPF_FIXED_PITCH) |
                               (rf->mono ? FF_MODERN : regular == Face::Serif ? FF_ROMAN : FF_SWISS));
    tm.tmCharSet = lf.lfCharSet;
    rf->lineWidth = std::max(1, int(std::lround(rf->size ? rf->size->LineThickness() : 1)));
    rf->underlinePos = std::max(1, int(std::lround(rf->size ? rf->size->UnderlinePosition() : 1)));
    rf->strikePos = -std::max(1, int(std::lround(tm.tmAscent * 0.3)));
    std::shared_ptr<RealisedFont> made(std::move(rf));
    cache.lru.emplace_front(key, made);
    cache.index[key] = cache.lru.begin();
    cache.countedStale = true;
    cache.Trim();
    return made;
}

// The font a DC draws with, at device size (fonts scale with the mapping).
// Kept by the DC while its font and scale stay: a font never changes once
// made, and the one selected is held by the DC (its deletion waits for the
// release), so the kept font's serial can be read without a live check.
FontRef DeviceFont(HDC dc) {
    DeviceFontCache& c = dc->deviceFont;
    const double sy = std::fabs(ScaleY(dc->st)), sx = std::fabs(ScaleX(dc->st));
    if (c.font && c.font == ObjectOf(dc->st.font) && c.serial == c.font->serial && c.sx == sx && c.sy == sy)
        return c.realised;
    GdiFont* f = FontOf(dc->st.font);
    LOGFONT lf = f ? f->lf : LOGFONT{};
    if (!IdentityScale(dc->st)) {
        lf.lfHeight = LONG(std::lround(lf.lfHeight * sy));
        if (lf.lfHeight == 0 && f && f->lf.lfHeight != 0) lf.lfHeight = f->lf.lfHeight < 0 ? -1 : 1;
        lf.lfWidth = LONG(std::lround(lf.lfWidth * sx));
    }
    FontRef realised = Realise(lf);
    c.font = f;
    c.serial = f ? f->serial : 0;
    c.sx = sx;
    c.sy = sy;
    c.realised = realised;
    return realised;
}

int EscapementTenths(HDC dc) {
    GdiFont* f = FontOf(dc->st.font);
    return f ? int(f->lf.lfEscapement) : 0;
}

double EscapementRadians(HDC dc) { return EscapementTenths(dc) / 10.0 * M_PI / 180.0; }

// Device advances of the bytes of a run (character extra and explicit dx included).
std::vector<int> RunAdvances(HDC dc, const RealisedFont& rf, const char* s, int n, const int* dx) {
    std::vector<int> adv(size_t(std::max(0, n)));
    int extra = int(std::lround(dc->st.charExtra * std::fabs(ScaleX(dc->st))));
    for (int i = 0; i < n; ++i) {
        if (dx) adv[size_t(i)] = int(std::lround(dx[i] * std::fabs(ScaleX(dc->st))));
        else adv[size_t(i)] = rf.advance[static_cast<unsigned char>(s[i])] + extra;
    }
    return adv;
}

struct TextFrame {
    QTransform toTarget;   // text frame (x along the baseline, y down) -> target
    double start = 0;      // x of the first cell
    double baseline = 0;   // y of the baseline in the frame
    double width = 0;
};

TextFrame MakeTextFrame(HDC dc, const RealisedFont& rf, QPointF ref, int width, UINT align) {
    TextFrame f;
    double angle = EscapementRadians(dc);
    f.toTarget.translate(ref.x(), ref.y());
    if (angle != 0) f.toTarget.rotateRadians(-angle);
    f.width = width;
    const UINT h = align & (TA_CENTER), v = align & TA_BASELINE;
    f.start = h == TA_CENTER ? -(width / 2) : h == TA_RIGHT ? -width : 0;
    f.baseline = v == TA_BASELINE ? 0 : v == TA_BOTTOM ? -rf.tm.tmDescent : rf.tm.tmAscent;
    return f;
}

void FillFramePolygon(HDC dc, const TextFrame& f, QRectF r, std::uint32_t rgb) {
    QPolygonF p = f.toTarget.map(QPolygonF(r));
    FillPolysSolid(dc, {std::vector<QPointF>(p.begin(), p.end())}, false, rgb, R2_COPYPEN);
}

// Glyphs of a run as coverage, composited in the text colour inside the clip.
// Blends coverage c (0..255) of the text colour into a target pixel.
// The text colour rgb over the pixel d by the coverage c (0..255), rounded to
// the nearest step per channel; the alpha byte comes out 0.
inline std::uint32_t BlendOver(std::uint32_t d, std::uint32_t rgb, int c) {
    const int cr = (rgb >> 16) & 0xFF, cg = (rgb >> 8) & 0xFF, cb = rgb & 0xFF;
    int dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
    dr += ((cr - dr) * c + 127) / 255;
    dg += ((cg - dg) * c + 127) / 255;
    db += ((cb - db) * c + 127) / 255;
    return std::uint32_t(dr << 16 | dg << 8 | db);
}

inline void BlendPixel(Target& tg, int tx, int ty, int c, std::uint32_t rgb, bool mono) {
    tg.touch(tx, ty, tx + 1);
    if (c >= 255 || (mono && c >= 128)) { tg.write(tx, ty, rgb); return; }
    if (mono) return;
    tg.write(tx, ty, BlendOver(tg.read(tx, ty), rgb, c));
}

// The text colour blended over a 32-bit pixel by a partial coverage (1..254),
// as BlendPixel blends it. Text lies mostly on a plain background, so the
// same colour over the same pixel by the same coverage comes again and
// again: the last result per coverage is kept (a pure function of the three).
struct CoverageBlends {
    struct Entry {
        std::uint32_t key = 0;   // the text colour with bit 31 set; 0: nothing kept
        std::uint32_t pixel = 0, out = 0;
    };
    Entry kept[256];
    [[gnu::always_inline]] std::uint32_t Blend(std::uint32_t d, std::uint32_t rgb, int c) {
        Entry& e = kept[c];
        const std::uint32_t key = rgb | 0x80000000u;
        if (e.key == key && e.pixel == d) return e.out;
        e.key = key;
        e.pixel = d;
        e.out = 0xFF000000u | BlendOver(d, rgb, c);
        return e.out;
    }
};
thread_local CoverageBlends gCoverageBlends;

void DrawGlyphs(HDC dc, const RealisedFont& rf, const TextFrame& f, const char* s, int n,
                const std::vector<int>& adv, std::uint32_t rgb, const QRegion* extraClip) {
    if (!rf.size || n <= 0) return;
    CoverageBlends& blends = gCoverageBlends;
    if (f.toTarget.type() <= QTransform::TxTranslate && !rf.italic && rf.xScale == 1) {
        // Upright text: glyph by glyph from the cached coverage.
        Target& tg = dc->target;
        const bool mono = tg.format() == 1;
        // The image's rows are fetched once for the run, not once a glyph row.
        const bool direct = tg.img && tg.format() == 32;
        uchar* const bits = direct ? tg.img->bits() : nullptr;
        const qsizetype stride = direct ? tg.img->bytesPerLine() : 0;
        const int ox = int(std::lround(f.toTarget.dx() + f.start)), oy = int(std::lround(f.toTarget.dy() + f.baseline));
        int x = ox;
        for (int i = 0; i < n; ++i) {
            if (!rf.CachesMasks()) {
                // A large glyph: only its part inside the clip is rasterised.
                const unsigned char c = static_cast<unsigned char>(s[i]);
                std::unique_lock<std::mutex> engine(rf.engineLock);
                QRect part = rf.GlyphBox(c).translated(x, oy).intersected(dc->clipBounds);
                if (extraClip) part = part.intersected(extraClip->boundingRect());
                if (!part.isEmpty()) {
                    const QImage cov = rf.Render(c, part.translated(-x, -oy));
                    engine.unlock();
                    for (int y = 0; y < cov.height(); ++y) {
                        const uchar* line = cov.constScanLine(y);
                        const int ty = part.top() + y;
                        for (int xx = 0; xx < cov.width(); ++xx) {
                            const int cv = line[xx], tx = part.left() + xx;
                            if (!cv || !ClipHas(dc, tx, ty)) continue;
                            if (extraClip && !extraClip->contains(QPoint(tx, ty))) continue;
                            BlendPixel(tg, tx, ty, cv, rgb, mono);
                        }
                    }
                }
                x += adv[size_t(i)];
                continue;
            }
            const auto& m = rf.Mask(static_cast<unsigned char>(s[i]));
            if (!m.coverage.isNull() && !extraClip && dc->clipRects.size() == 1 && direct) {
                // One clip rectangle on a 32-bit image: straight over the rows.
                const QRect g(x + m.dx, oy + m.dy, m.coverage.width(), m.coverage.height());
                const QRect r = g.intersected(dc->clipBounds);
                if (!r.isEmpty()) {
                    tg.touch(r.left(), r.top(), r.right() + 1);
                    tg.touch(r.left(), r.bottom(), r.right() + 1);
                    // The mask's rows by address: a call into Qt per row costs more than its pixels.
                    // Only the inked part is visited: the rest is 0 and leaves its pixels.
                    const uchar* const maskBits = m.coverage.constBits();
                    const qsizetype maskStride = m.coverage.bytesPerLine();
                    const QRect inked = m.ink.translated(g.topLeft()).intersected(r);
                    for (int ty = inked.top(); ty <= inked.bottom(); ++ty) {
                        const uchar* cov = maskBits + maskStride * (ty - g.top()) + (inked.left() - g.left());
                        auto* dst = reinterpret_cast<std::uint32_t*>(bits + stride * ty) + inked.left();
                        for (int k = 0; k < inked.width(); ++k) {
                            int c = cov[k];
                            if (!c) continue;
                            if (c >= 255) { dst[k] = 0xFF000000u | rgb; continue; }
                            dst[k] = blends.Blend(dst[k], rgb, c);
                        }
                    }
                }
            } else if (!m.coverage.isNull()) {
                const int gx = x + m.dx, gy = oy + m.dy;
                for (int y = 0; y < m.coverage.height(); ++y) {
                    const uchar* line = m.coverage.constScanLine(y);
                    const int ty = gy + y;
                    if (ty < dc->clipBounds.top() || ty > dc->clipBounds.bottom()) continue;
                    for (int xx = 0; xx < m.coverage.width(); ++xx) {
                        int c = line[xx];
                        if (!c) continue;
                        int tx = gx + xx;
                        if (!ClipHas(dc, tx, ty)) continue;
                        if (extraClip && !extraClip->contains(QPoint(tx, ty))) continue;
                        BlendPixel(tg, tx, ty, c, rgb, mono);
                    }
                }
            }
            x += adv[size_t(i)];
        }
        auto bar = [&](int top) {
            // Only the part of the bar inside the clip is visited.
            QRect b = QRect(ox, top, int(f.width), rf.lineWidth).intersected(dc->clipBounds);
            if (extraClip) b = b.intersected(extraClip->boundingRect());
            for (int ty = b.top(); ty <= b.bottom(); ++ty)
                for (int xx = b.left(); xx <= b.right(); ++xx) {
                    if (!ClipHas(dc, xx, ty) || (extraClip && !extraClip->contains(QPoint(xx, ty)))) continue;
                    BlendPixel(tg, xx, ty, 255, rgb, mono);
                }
        };
        if (rf.underline) bar(oy + rf.underlinePos);
        if (rf.strike) bar(oy + rf.strikePos);
        return;
    }
    QRectF cell(f.start - rf.em, f.baseline - rf.tm.tmAscent - 2, f.width + 2 * rf.em, rf.tm.tmHeight + 4);
    QRect box = f.toTarget.mapRect(cell).toAlignedRect().intersected(dc->clipBounds);
    if (extraClip) box = box.intersected(extraClip->boundingRect());
    if (box.isEmpty()) return;
    QImage cov(box.size(), QImage::Format_Alpha8);
    cov.fill(0);
    const int covWidth = cov.width(), covHeight = cov.height();
    // The part of the coverage glyph images were copied into; all of it once
    // a painter drew.
    QRect written;
    {
        std::lock_guard<std::mutex> engine(rf.engineLock);
        QTransform t = f.toTarget * QTransform::fromTranslate(-box.left(), -box.top());
        // Small glyphs are copied from their turned images: a painter is set
        // up only for what it draws (outlines, underline, strike-out).
        std::optional<QPainter> painter;
        auto paint = [&]() -> QPainter& {
            if (!painter) {
                painter.emplace(&cov);
                painter->setRenderHint(QPainter::Antialiasing, rf.aa);
                painter->setRenderHint(QPainter::TextAntialiasing, rf.aa);
                painter->setTransform(t);
                written = QRect(0, 0, covWidth, covHeight);
            }
            return *painter;
        };
        QVector<quint32> glyphs(n);
        QVector<QPointF> pos(n);
        double x = f.start;
        for (int i = 0; i < n; ++i) {
            glyphs[i] = rf.glyph[static_cast<unsigned char>(s[i])];
            pos[i] = QPointF(x, f.baseline);
            x += adv[size_t(i)];
        }
        QTransform glyphT;
        if (rf.italic) glyphT = QTransform(1, 0, -0.2, 1, 0.2 * f.baseline, 0);
        if (rf.xScale != 1) {
            glyphT = QTransform(rf.xScale, 0, 0, 1, 0, 0) * glyphT;
            for (auto& q : pos) q.setX(q.x() / rf.xScale);
        }
        const QTransform T = glyphT * t;
        // Positions to the 1/64 pixel, cut toward zero, as the glyphs have
        // always been placed.
        const auto fixed = [](double v) { return long(v * 64); };
        if (double(rf.em) * rf.em * std::fabs(T.determinant()) <= 64.0 * 64.0) {
            // Small glyphs: rendered one by one under the run's matrix, as
            // FreeType takes it (16.16, y up).
            const long m[4] = {long(T.m11() * 65536), long(-T.m21() * 65536), long(-T.m12() * 65536), long(T.m22() * 65536)};
            // The coverage's rows by address (no painter is on it here).
            uchar* const covRows = cov.bits();
            const qsizetype covRowBytes = cov.bytesPerLine();
            for (int i = 0; i < n; ++i) {
                const QPointF d = T.map(pos[i]);
                // Whole-pixel glyphs go to the nearest pixel (a cut would move
                // a glyph of a turned run a pixel off for a tiny error).
                const long fx = rf.aa ? fixed(d.x()) : std::lround(d.x() * 64);
                const long fy = rf.aa ? fixed(d.y()) : std::lround(d.y() * 64);
                // Antialiased glyphs are placed to a quarter pixel across.
                int shift = 0;
                if ((fx & 63) && rf.aa) shift = int((((fx & 63) + 1) * 4) >> 6) * 16;
                const fontengine::Size::Image* turned = rf.Turned(glyphs[i], m, shift);
                if (!turned) continue;
                const fontengine::Size::Image& g = *turned;
                const int gx = int(fx >> 6) + g.left, gy = int((fy + 32) >> 6) + g.top;
                written |= QRect(gx, gy, g.width, g.height).intersected(QRect(0, 0, covWidth, covHeight));
                for (int y = std::max(0, -gy); y < g.height && gy + y < covHeight; ++y) {
                    const std::uint8_t* src = g.coverage.data() + std::ptrdiff_t(y) * g.width;
                    uchar* dst = covRows + covRowBytes * (gy + y);
                    for (int x = std::max(0, -gx); x < g.width && gx + x < covWidth; ++x) {
                        const int c = src[x];
                        if (!c) continue;
                        // Overlapping glyphs add up as coverage over coverage.
                        const int r = dst[gx + x] * (255 - c) + 128;
                        dst[gx + x] = uchar(c + ((r + (r >> 8)) >> 8));
                    }
                }
            }
        } else {
            // Large glyphs: filled from their outlines.
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            for (int i = 0; i < n; ++i)
                rf.size->AddOutline(glyphs[i], fixed(pos[i].x()) / 64.0, fixed(pos[i].y()) / 64.0, path);
            QPainter& p = paint();
            p.setTransform(T);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 255));
            p.drawPath(path);
        }
        if (rf.underline || rf.strike) {
            QPainter& p = paint();
            p.setTransform(t);
            p.setRenderHint(QPainter::Antialiasing, false);
            if (rf.underline)
                p.fillRect(QRectF(f.start, f.baseline + rf.underlinePos, f.width, rf.lineWidth), QColor(0, 0, 0, 255));
            if (rf.strike)
                p.fillRect(QRectF(f.start, f.baseline + rf.strikePos, f.width, rf.lineWidth), QColor(0, 0, 0, 255));
        }
    }
    Target& tg = dc->target;
    const bool mono = tg.format() == 1;
    if (!extraClip && dc->clipRects.size() == 1 && tg.img && tg.format() == 32) {
        // One clip rectangle on a 32-bit image (the box lies inside it):
        // straight over the rows, as BlendPixel blends, marking what it wrote.
        uchar* const bits = tg.img->bits();
        const qsizetype stride = tg.img->bytesPerLine();
        const uchar* const covBits = cov.constBits();
        const qsizetype covStride = cov.bytesPerLine();
        // Outside what was written the coverage is 0 and leaves its pixels.
        for (int y = written.top(); y <= written.bottom(); ++y) {
            const uchar* line = covBits + covStride * y;
            const int ty = box.top() + y;
            auto* dst = reinterpret_cast<std::uint32_t*>(bits + stride * ty) + box.left();
            int first = -1, last = -1;
            for (int x = written.left(); x <= written.right(); ++x) {
                const int c = line[x];
                if (!c) continue;
                if (first < 0) first = x;
                last = x;
                if (c >= 255) { dst[x] = 0xFF000000u | rgb; continue; }
                dst[x] = blends.Blend(dst[x], rgb, c);
            }
            if (first >= 0) tg.touch(box.left() + first, ty, box.left() + last + 1);
        }
        return;
    }
    for (int y = 0; y < covHeight; ++y) {
        const uchar* line = cov.constScanLine(y);
        int ty = box.top() + y;
        for (int x = 0; x < covWidth; ++x) {
            int c = line[x];
            if (!c) continue;
            int tx = box.left() + x;
            if (!ClipHas(dc, tx, ty)) continue;
            if (extraClip && !extraClip->contains(QPoint(tx, ty))) continue;
            BlendPixel(tg, tx, ty, c, rgb, mono);
        }
    }
}

void AddTextToPath(HDC dc, const RealisedFont& rf, const TextFrame& f, const char* s, int n, const std::vector<int>& adv) {
    double x = f.start;
    for (int i = 0; i < n; ++i) {
        QPainterPath gp;
        if (rf.size) rf.size->AddOutline(rf.glyph[static_cast<unsigned char>(s[i])], 0, 0, gp);
        QTransform t = QTransform::fromTranslate(x, f.baseline) * f.toTarget;
        for (const QPolygonF& poly : t.map(gp).toSubpathPolygons())
            dc->path.push_back(PathFigure{std::vector<QPointF>(poly.begin(), poly.end()), true, true});
        x += adv[size_t(i)];
    }
}

// The one text output: TextOut, ExtTextOut, TabbedTextOut and DrawText end here.
BOOL OutputText(HDC dc, int x, int y, UINT options, const RECT* rect, const char* s, int n, const int* dx,
                UINT align) {
    if (!ValidDC(dc)) return FALSE;
    if (!s) n = 0;
    EnsureClip(dc);
    const FontRef font = DeviceFont(dc);
    const RealisedFont& rf = *font;
    std::vector<int> adv = RunAdvances(dc, rf, s, n, dx);
    METAFILE_RECORD(dc)->Text(x, y, options, rect, s, n, dx, adv.data(), align);
    int width = 0;
    for (int a : adv) width += a;
    const bool updateCp = align & TA_UPDATECP;
    POINT refL = updateCp ? dc->st.pos : POINT{x, y};
    QPointF ref = ToTargetF(dc, refL.x, refL.y);
    TextFrame f = MakeTextFrame(dc, rf, ref, width, align);
    if (dc->inPath) {
        AddTextToPath(dc, rf, f, s, n, adv);
    } else {
        QRegion clipRect;
        const QRegion* extra = nullptr;
        if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
            QRect r = TargetRect(dc, rect);
            if (options & ETO_OPAQUE)
                {
                BrushPaint bk;
                bk.kind = BrushPaint::Solid;
                bk.rgb = RgbOf(dc->st.bkColor);
                FillDeviceRect(dc, r, bk, R2_COPYPEN);
            }
            if (options & ETO_CLIPPED) { clipRect = QRegion(r); extra = &clipRect; }
        }
        if (dc->st.bkMode == OPAQUE && n > 0) {
            QRectF cell(f.start, f.baseline - rf.tm.tmAscent, width, rf.tm.tmHeight);
            if (extra) {
                QPolygonF p = f.toTarget.map(QPolygonF(cell));
                FillPolygons({std::vector<QPointF>(p.begin(), p.end())}, false, dc->clipBounds.top(), dc->clipBounds.bottom(),
                             [&](int yy, int a, int e) {
                                 for (const QRect& r : *extra)
                                     if (yy >= r.top() && yy <= r.bottom())
                                         SolidSpan(dc, yy, std::max(a, r.left()), std::min(e, r.right() + 1), RgbOf(dc->st.bkColor), R2_COPYPEN);
                             });
            } else {
                FillFramePolygon(dc, f, cell, RgbOf(dc->st.bkColor));
            }
        }
        DrawGlyphs(dc, rf, f, s, n, adv, RgbOf(dc->st.textColor), extra);
        Done(dc);
    }
    if (updateCp) {
        // The position moves along the run by its advance.
        double angle = EscapementRadians(dc);
        double dxp = width * std::cos(angle), dyp = -width * std::sin(angle);
        const UINT h = align & TA_CENTER;
        if (h == TA_LEFT) {
            POINT d = ToDevice(dc->st, refL.x, refL.y);
            dc->st.pos = ToLogical(dc->st, int(std::lround(d.x + dxp)), int(std::lround(d.y + dyp)));
        }
    }
    return TRUE;
}

}  // namespace

BOOL TextOut(HDC dc, int x, int y, const char* text, int count) {
    if (!ValidDC(dc)) return FALSE;
    return OutputText(dc, x, y, 0, nullptr, text, count, nullptr, dc->st.textAlign);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const int* dx) {
    if (!ValidDC(dc)) return FALSE;
    return OutputText(dc, x, y, options, rect, text, int(count), dx, dc->st.textAlign);
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size) {
    if (!ValidDC(dc) || !size || count < 0) return FALSE;
    const FontRef font = DeviceFont(dc);
    const RealisedFont& rf = *font;
    // The advances RunAdvances gives, summed without keeping them.
    const int extra = int(std::lround(dc->st.charExtra * std::fabs(ScaleX(dc->st))));
    int w = 0;
    for (int i = 0; text && i < count; ++i) w += rf.advance[static_cast<unsigned char>(text[i])] + extra;
    size->cx = LONG(std::lround(w / std::fabs(ScaleX(dc->st))));
    size->cy = LONG(std::lround(rf.tm.tmHeight / std::fabs(ScaleY(dc->st))));
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
    if (!ValidDC(dc) || !tm) return FALSE;
    *tm = DeviceFont(dc)->tm;
    if (!IdentityScale(dc->st)) {
        double sx = std::fabs(ScaleX(dc->st)), sy = std::fabs(ScaleY(dc->st));
        for (LONG* v : {&tm->tmHeight, &tm->tmAscent, &tm->tmDescent, &tm->tmInternalLeading, &tm->tmExternalLeading})
            *v = LONG(std::lround(*v / sy));
        for (LONG* v : {&tm->tmAveCharWidth, &tm->tmMaxCharWidth}) *v = LONG(std::lround(*v / sx));
    }
    return TRUE;
}

int GetTextFace(HDC dc, int size, char* face) {
    if (!ValidDC(dc)) return 0;
    GdiFont* f = FontOf(dc->st.font);
    const char* name = f ? f->lf.lfFaceName : "";
    int len = int(std::strlen(name));
    if (!face) return len + 1;
    if (size <= 0) return 0;
    int n = std::min(len, size - 1);
    std::memcpy(face, name, size_t(n));
    face[n] = 0;
    return n;
}

int EnumFontFamilies(HDC dc, const char* family, FONTENUMPROC proc, LPARAM data) {
    if (!proc) return 0;
    static const char* const faces[] = {"Arial", "Courier New", "MS Sans Serif", "Marlett", "Symbol",
                                        "Tahoma", "Times New Roman", "Verdana"};
    int last = 1;
    for (const char* face : faces) {
        if (family && strcasecmp(family, face) != 0) continue;
        LOGFONT lf;
        lf.lfHeight = -16;
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        lf.lfPitchAndFamily = BYTE(IsMonoFace(face) ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS);
        lf.lfCharSet = std::strcmp(face, "Marlett") == 0 || std::strcmp(face, "Symbol") == 0 ? SYMBOL_CHARSET : ANSI_CHARSET;
        TEXTMETRIC tm = Realise(lf)->tm;
        last = proc(&lf, &tm, TRUETYPE_FONTTYPE, data);
        if (last == 0) break;
    }
    (void)dc;
    return last;
}

QRegion GdiQRegion(HRGN h) {
    GdiRegion* g = RegionOf(h);
    return g ? g->rgn : QRegion();
}

QFont GdiQFont(HFONT h) {
    GdiFont* f = FontOf(h);
    LOGFONT lf = f ? f->lf : LOGFONT{};
    const FontRef font = Realise(lf);
    const RealisedFont& rf = *font;
    // Qt learns of a bundled face when a font first draws with it.
    static std::once_flag registered[kFaceCount];
    std::call_once(registered[rf.face], [&rf] { QFontDatabase::addApplicationFontFromData(FaceData(Face(rf.face))); });
    QFont q(rf.family);
    q.setPixelSize(rf.em);
    q.setBold(lf.lfWeight >= 600);
    q.setItalic(rf.italic);
    q.setUnderline(rf.underline);
    q.setStrikeOut(rf.strike);
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

void EnsureGdiQtApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "kw4170";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// ---- Tabbed text ----------------------------------------------------------------

namespace {

// Lays out a tabbed run: calls out(x, segment start, length) per segment and
// returns the total width (device pixels).
template <class Out>
int LayoutTabbed(HDC dc, const RealisedFont& rf, int x0, const char* s, int n, int tabCount, const int* tabs,
                 int tabOrigin, Out&& out) {
    auto segWidth = [&](int a, int len) {
        auto adv = RunAdvances(dc, rf, s + a, len, nullptr);
        int w = 0;
        for (int v : adv) w += v;
        return w;
    };
    int x = x0, segStart = 0, stopIndex = 0;
    bool rightAlignNext = false;
    int rightEdge = 0;
    for (int i = 0; i <= n; ++i) {
        if (i < n && s[i] != '\t') continue;
        int len = i - segStart;
        int w = segWidth(segStart, len);
        int sx = rightAlignNext ? std::max(x, rightEdge - w) : x;
        out(sx, segStart, len);
        x = sx + w;
        rightAlignNext = false;
        if (i < n) {
            // Next stop after x.
            int rel = x - tabOrigin;
            if (tabCount <= 1) {
                int step = tabCount == 1 && tabs && tabs[0] != 0 ? std::abs(tabs[0]) : 8 * rf.tm.tmAveCharWidth;
                step = std::max(1, step);
                x = tabOrigin + (rel / step + 1) * step;
            } else {
                while (stopIndex < tabCount && std::abs(tabs[stopIndex]) <= rel) ++stopIndex;
                if (stopIndex < tabCount) {
                    int stop = tabs[stopIndex++];
                    if (stop < 0) { rightAlignNext = true; rightEdge = tabOrigin - stop; }
                    else x = tabOrigin + stop;
                } else {
                    x += rf.advance[static_cast<unsigned char>(' ')];
                }
            }
            segStart = i + 1;
        }
    }
    return x - x0;
}

}  // namespace

LONG TabbedTextOut(HDC dc, int x, int y, const char* text, int count, int tabCount, const int* tabs, int tabOrigin) {
    if (!ValidDC(dc) || !text) return 0;
    if (count < 0) count = int(std::strlen(text));
    const FontRef font = DeviceFont(dc);
    const RealisedFont& rf = *font;
    UINT align = dc->st.textAlign & ~UINT(TA_CENTER) & ~UINT(TA_UPDATECP);
    int w = LayoutTabbed(dc, rf, x, text, count, tabCount, tabs, tabOrigin, [&](int sx, int a, int len) {
        if (len > 0) OutputText(dc, sx, y, 0, nullptr, text + a, len, nullptr, align);
    });
    return MAKELONG(WORD(w), WORD(rf.tm.tmHeight));
}

DWORD GetTabbedTextExtent(HDC dc, const char* text, int count, int tabCount, const int* tabs) {
    if (!ValidDC(dc) || !text) return 0;
    if (count < 0) count = int(std::strlen(text));
    const FontRef font = DeviceFont(dc);
    const RealisedFont& rf = *font;
    int w = LayoutTabbed(dc, rf, 0, text, count, tabCount, tabs, 0, [](int, int, int) {});
    return DWORD(MAKELONG(WORD(w), WORD(rf.tm.tmHeight)));
}

// ---- DrawText ----------------------------------------------------------------

namespace {

struct DtLine {
    std::string text;
    int underline = -1;   // index of the prefixed character, or -1
    bool broken = false;  // ended by a word break, not by the end of its paragraph
};

int RunWidth(HDC dc, const RealisedFont& rf, const std::string& s) {
    auto adv = RunAdvances(dc, rf, s.data(), int(s.size()), nullptr);
    int w = 0;
    for (int a : adv) w += a;
    return w;
}

// Removes "&" prefixes: "&&" is "&", "&x" marks x.
DtLine StripPrefix(const std::string& s, bool keepMark) {
    DtLine l;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') { l.text += '&'; ++i; continue; }
            if (i + 1 < s.size()) { if (keepMark && l.underline < 0) l.underline = int(l.text.size()); continue; }
            continue;   // a trailing "&" shows nothing
        }
        l.text += s[i];
    }
    return l;
}

// Width of a line whose tabs move on to the next multiple of tabW device
// pixels from the line's start (the tabbed layout with one repeating stop);
// tabW 0 leaves tabs to the font.
int LineWidth(HDC dc, const RealisedFont& rf, const std::string& s, int tabW) {
    if (tabW <= 0 || s.find('\t') == std::string::npos) return RunWidth(dc, rf, s);
    return LayoutTabbed(dc, rf, 0, s.data(), int(s.size()), 1, &tabW, 0, [](int, int, int) {});
}

std::string FitEnd(HDC dc, const RealisedFont& rf, const std::string& s, int width, int tabW) {
    if (LineWidth(dc, rf, s, tabW) <= width) return s;
    std::string head = s;
    while (!head.empty() && LineWidth(dc, rf, head + "...", tabW) > width) head.pop_back();
    return head + "...";
}

std::string FitPath(HDC dc, const RealisedFont& rf, const std::string& s, int width, int tabW) {
    if (LineWidth(dc, rf, s, tabW) <= width) return s;
    size_t sep = s.find_last_of("\\/");
    if (sep == std::string::npos || sep == 0) return FitEnd(dc, rf, s, width, tabW);
    std::string tail = s.substr(sep);
    std::string head = s.substr(0, sep);
    while (!head.empty() && LineWidth(dc, rf, head + "..." + tail, tabW) > width) head.pop_back();
    std::string r = head + "..." + tail;
    return LineWidth(dc, rf, r, tabW) <= width ? r : FitEnd(dc, rf, r, width, tabW);
}

}  // namespace

int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format) {
    if (!ValidDC(dc) || !text || !rect) return 0;
    if (count < 0) count = int(std::strlen(text));
    // With DT_TABSTOP the second byte is the tab length, not flags.
    const int tabChars = (format & DT_TABSTOP) ? std::max(1, int((format >> 8) & 0xFF)) : 8;
    if (format & DT_TABSTOP) format &= ~0xFF00u;
    const FontRef font = DeviceFont(dc);
    const RealisedFont& rf = *font;
    const double sx = std::fabs(ScaleX(dc->st));
    const int lineH = int(std::lround(rf.tm.tmHeight / std::fabs(ScaleY(dc->st))));
    const int boxW = int(std::lround((rect->right - rect->left) * sx));   // device pixels
    const bool single = format & DT_SINGLELINE;
    const bool prefix = !(format & DT_NOPREFIX);
    // Tab stops fall every tabChars average character widths.
    const int tabW = (format & DT_EXPANDTABS) ? tabChars * std::max(1, int(rf.tm.tmAveCharWidth)) : 0;
    std::string src(text, size_t(count));

    // Paragraphs.
    std::vector<std::string> paras;
    if (single) {
        std::string one;
        for (char c : src) if (c != '\r' && c != '\n') one += c;
        paras.push_back(one);
    } else {
        std::string cur;
        for (size_t i = 0; i < src.size(); ++i) {
            char c = src[i];
            if (c == '\r' || c == '\n') {
                paras.push_back(cur);
                cur.clear();
                if (c == '\r' && i + 1 < src.size() && src[i + 1] == '\n') ++i;
            } else {
                cur += c;
            }
        }
        paras.push_back(cur);
    }
    // Lines (prefixes removed, tabs expanded, words wrapped).
    std::vector<DtLine> lines;
    for (const std::string& p : paras) {
        DtLine l = prefix ? StripPrefix(p, !(format & DT_HIDEPREFIX)) : DtLine{p, -1};
        if (!(format & DT_WORDBREAK) || single) { lines.push_back(l); continue; }
        // Break at spaces; a word wider than the box stays whole on its line.
        size_t pos = 0;
        const std::string& t = l.text;
        if (t.empty()) { lines.push_back(l); continue; }
        while (pos < t.size()) {
            // The longest run of whole words that fits; the first word always goes.
            size_t stop = std::string::npos, scan = pos;
            for (;;) {
                size_t wordEnd = t.find(' ', scan);
                if (wordEnd == std::string::npos) wordEnd = t.size();
                bool fits = LineWidth(dc, rf, t.substr(pos, wordEnd - pos), tabW) <= boxW;
                if (!fits && stop != std::string::npos) break;
                stop = wordEnd;
                if (!fits || wordEnd >= t.size()) break;
                scan = wordEnd + 1;
            }
            DtLine piece{t.substr(pos, stop - pos), -1, t.find_first_not_of(' ', stop) != std::string::npos};
            if (l.underline >= int(pos) && l.underline < int(stop)) piece.underline = l.underline - int(pos);
            // Trailing spaces of a broken line do not count.
            while (!piece.text.empty() && piece.text.back() == ' ' && stop < t.size()) piece.text.pop_back();
            lines.push_back(piece);
            pos = stop;
            while (pos < t.size() && t[pos] == ' ') ++pos;
        }
    }
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        for (DtLine& l : lines) {
            // An over-long word inside the text is cut by the box, not shortened.
            if (l.broken && !(format & (DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))) continue;
            std::string fit = (format & DT_PATH_ELLIPSIS) ? FitPath(dc, rf, l.text, boxW, tabW) : FitEnd(dc, rf, l.text, boxW, tabW);
            if (fit != l.text) { l.text = fit; if (l.underline >= int(fit.size()) - 3) l.underline = -1; }
        }
    }
    int maxW = 0;
    for (const DtLine& l : lines) maxW = std::max(maxW, LineWidth(dc, rf, l.text, tabW));
    const int totalH = lineH * int(lines.size());
    const int maxWL = int(std::lround(maxW / sx));
    if (format & DT_CALCRECT) {
        // Wrapped or not, the width is the widest line's: narrower than the box
        // when the text is, wider when one word does not fit.
        rect->right = rect->left + maxWL;
        rect->bottom = rect->top + totalH;
        return totalH;
    }
    int y = rect->top;
    if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - lineH) / 2;
    else if (single && (format & DT_BOTTOM)) y = rect->bottom - lineH;
    const int saved = (format & DT_NOCLIP) ? 0 : SaveDC(dc);
    if (saved) IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    const UINT align = TA_LEFT | TA_TOP;
    for (const DtLine& l : lines) {
        int w = int(std::lround(LineWidth(dc, rf, l.text, tabW) / sx));
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - w) / 2;
        else if (format & DT_RIGHT) x = rect->right - w;
        if (tabW > 0) {
            // Each run between tabs starts at its stop.
            LayoutTabbed(dc, rf, 0, l.text.data(), int(l.text.size()), 1, &tabW, 0, [&](int at, int a, int len) {
                if (len > 0)
                    OutputText(dc, x + int(std::lround(at / sx)), y, 0, nullptr, l.text.data() + a, len, nullptr, align);
            });
        } else {
            OutputText(dc, x, y, 0, nullptr, l.text.data(), int(l.text.size()), nullptr, align);
        }
        if (l.underline >= 0 && l.underline < int(l.text.size())) {
            int ux = LineWidth(dc, rf, l.text.substr(0, size_t(l.underline)), tabW);
            int uw = rf.advance[static_cast<unsigned char>(l.text[size_t(l.underline)])];
            POINT d = ToDevice(dc->st, x, y);
            EnsureClip(dc);
            int ty = d.y + dc->origin.y + rf.tm.tmAscent + rf.underlinePos;
            for (int k = 0; k < rf.lineWidth; ++k)
                SolidSpan(dc, ty + k, d.x + dc->origin.x + ux, d.x + dc->origin.x + ux + uw, RgbOf(dc->st.textColor), R2_COPYPEN);
            Done(dc);
        }
        y += lineH;
    }
    if (saved) RestoreDC(dc, saved);
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) return y - rect->top;
    return totalH;
}

// ===========================================================================
// Blits
// ===========================================================================

namespace {

bool RopUsesSource(DWORD rop) { unsigned c = (rop >> 16) & 0xFF; return ((c >> 2) & 0x33) != (c & 0x33); }
bool RopUsesPattern(DWORD rop) { unsigned c = (rop >> 16) & 0xFF; return ((c >> 4) & 0x0F) != (c & 0x0F); }

struct BlitSource {
    HDC dc = nullptr;
    QImage copy;            // a private copy when source and destination share pixels
    Target t;
    int offX = 0, offY = 0; // source target coordinates of copy's (0,0)
    bool mono = false;
    std::uint32_t bk = 0;   // source DC's background (colour -> mono)
};

enum class BlitMode { Rop, Transparent, Alpha, Mask };

struct BlitOptions {
    BlitMode mode = BlitMode::Rop;
    DWORD rop = SRCCOPY;
    DWORD backRop = SRCCOPY;          // MaskBlt: where the mask is 0
    std::uint32_t key = 0;            // TransparentBlt
    BLENDFUNCTION blend;
    const QImage* mask = nullptr;     // MaskBlt
    int maskX = 0, maskY = 0;
};

// Draws the source rect `s` (source target coordinates) onto the destination rect
// `d` (destination target coordinates), nearest-neighbour, mirrored as asked.
bool ShareWholeImage(HDC dst, const QRect& d, const BlitSource& src, const QRect& s);

void BlitCore(HDC dst, QRect d, bool mirrorX, bool mirrorY, BlitSource* src, QRect s, const BlitOptions& o) {
    EnsureClip(dst);
    if (d.isEmpty()) return;
    const bool needSrc = src != nullptr;
    const bool dstMono = dst->target.format() == 1;
    const std::uint32_t dstBk = RgbOf(dst->st.bkColor), dstText = RgbOf(dst->st.textColor);
    BrushPaint bp;
    const bool needPat = (o.mode == BlitMode::Rop || o.mode == BlitMode::Mask) && (RopUsesPattern(o.rop) || RopUsesPattern(o.backRop));
    if (needPat) bp = MakeBrushPaint(dst, dst->st.brush);
    const int dw = d.width(), dh = d.height();
    const int sw = needSrc ? s.width() : dw, sh = needSrc ? s.height() : dh;
    const bool sameSize = sw == dw && sh == dh;
    Target& tg = dst->target;
    // Fast path: plain copy between 32-bit images.
    if (needSrc && o.mode == BlitMode::Rop && o.rop == SRCCOPY && sameSize && !mirrorX && !mirrorY &&
        tg.format() == 32 && src->t.format() == 32) {
        if (ShareWholeImage(dst, d, *src, s)) return;
        for (int y = std::max(d.top(), dst->clipBounds.top()); y <= std::min(d.bottom(), dst->clipBounds.bottom()); ++y) {
            int sy = s.top() + (y - d.top()) - src->offY;
            if (sy < 0 || sy >= src->t.height()) continue;
            ForClippedSpan(dst, y, d.left(), d.right() + 1, [&](int a, int e) {
                int sa = s.left() + (a - d.left()) - src->offX, se = sa + (e - a);
                int ca = std::max(sa, 0), ce = std::min(se, src->t.width());
                if (ca >= ce) return;
                a += ca - sa;
                tg.touch(a, y, a + (ce - ca));
                auto* dl = reinterpret_cast<std::uint32_t*>(tg.img->scanLine(y));
                auto* sl = reinterpret_cast<const std::uint32_t*>(src->t.img->constScanLine(sy));
                std::memcpy(dl + a, sl + ca, size_t(ce - ca) * 4);
            });
        }
        return;
    }
    // A colour picture copied stretched onto a 32-bit one (a picture drawn to
    // fill a rectangle): each destination column's source column is worked
    // out once instead of at every pixel; the pixels are the general loop's.
    const int srcFormat = needSrc ? src->t.format() : 0;
    if (needSrc && o.mode == BlitMode::Rop && o.rop == SRCCOPY && tg.format() == 32 && (srcFormat == 24 || srcFormat == 32)) {
        const int srcW = src->t.width(), srcH = src->t.height();
        std::vector<int> cols(static_cast<size_t>(dw));
        for (int i = 0; i < dw; ++i) {
            int si = sameSize ? i : int((2LL * i + 1) * sw / (2LL * dw));
            if (mirrorX) si = sw - 1 - si;
            const int sx = s.left() + si - src->offX;
            cols[static_cast<size_t>(i)] = sx < 0 || sx >= srcW ? -1 : sx;
        }
        auto copyRows = [&](auto readPixel) {
            for (int y = std::max(d.top(), dst->clipBounds.top()); y <= std::min(d.bottom(), dst->clipBounds.bottom()); ++y) {
                const int j = y - d.top();
                int sj = sameSize ? j : int((2LL * j + 1) * sh / (2LL * dh));
                if (mirrorY) sj = sh - 1 - sj;
                const int sy = s.top() + sj - src->offY;
                if (sy < 0 || sy >= srcH) continue;
                const uchar* sl = src->t.img->constScanLine(sy);
                ForClippedSpan(dst, y, d.left(), d.right() + 1, [&](int a, int e) {
                    const int* col = cols.data() + (a - d.left());
                    int first = -1, last = -1;
                    std::uint32_t* dl = nullptr;
                    for (int x = a; x < e; ++x, ++col) {
                        if (*col < 0) continue;
                        // The line is asked for only when written: asking may unshare it.
                        if (!dl) dl = reinterpret_cast<std::uint32_t*>(tg.img->scanLine(y));
                        dl[x] = 0xFF000000u | readPixel(sl, *col);
                        if (first < 0) first = x;
                        last = x;
                    }
                    if (first >= 0) tg.touch(first, y, last + 1);
                });
            }
        };
        if (srcFormat == 24)
            copyRows([](const uchar* line, int x) {
                const uchar* p = line + x * 3;
                return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            });
        else
            copyRows([](const uchar* line, int x) { return reinterpret_cast<const std::uint32_t*>(line)[x] & 0xFFFFFFu; });
        return;
    }
    const int blendA = o.blend.SourceConstantAlpha;
    for (int y = std::max(d.top(), dst->clipBounds.top()); y <= std::min(d.bottom(), dst->clipBounds.bottom()); ++y) {
        int j = y - d.top();
        int sj = sameSize ? j : int((2LL * j + 1) * sh / (2LL * dh));
        if (mirrorY) sj = sh - 1 - sj;
        ForClippedSpan(dst, y, d.left(), d.right() + 1, [&](int a, int e) {
            for (int x = a; x < e; ++x) {
                int i = x - d.left();
                std::uint32_t S = 0;
                std::uint32_t srcAlpha = 255;
                if (needSrc) {
                    int si = sameSize ? i : int((2LL * i + 1) * sw / (2LL * dw));
                    if (mirrorX) si = sw - 1 - si;
                    int sx = s.left() + si - src->offX, sy = s.top() + sj - src->offY;
                    if (sx < 0 || sy < 0 || sx >= src->t.width() || sy >= src->t.height()) continue;
                    S = src->t.read(sx, sy);
                    if (o.mode == BlitMode::Alpha && src->t.format() == 32)
                        srcAlpha = reinterpret_cast<const std::uint32_t*>(src->t.img->constScanLine(sy))[sx] >> 24;
                    if (o.mode == BlitMode::Transparent && S == o.key) continue;
                    if (src->mono && !dstMono) S = S ? dstBk : dstText;
                    else if (!src->mono && dstMono) S = S == src->bk ? 0xFFFFFFu : 0u;
                }
                std::uint32_t D = tg.read(x, y), R;
                switch (o.mode) {
                case BlitMode::Transparent: R = S; break;
                case BlitMode::Alpha: {
                    int a2 = (o.blend.AlphaFormat & AC_SRC_ALPHA) ? int(srcAlpha) * blendA / 255 : blendA;
                    auto ch = [&](int sh2) {
                        int sc = (S >> sh2) & 0xFF, dc2 = (D >> sh2) & 0xFF;
                        int v = (o.blend.AlphaFormat & AC_SRC_ALPHA) ? (sc * blendA + dc2 * (255 - a2) + 127) / 255
                                                                    : (sc * a2 + dc2 * (255 - a2) + 127) / 255;
                        return std::uint32_t(std::min(255, v)) << sh2;
                    };
                    R = ch(16) | ch(8) | ch(0);
                    break;
                }
                case BlitMode::Mask: {
                    bool fore = true;
                    if (o.mask) {
                        int mx = o.maskX + i, my = o.maskY + j;
                        if (mx >= 0 && my >= 0 && mx < o.mask->width() && my < o.mask->height())
                            fore = o.mask->pixelIndex(mx, my) != 0;
                    }
                    bool keep;
                    std::uint32_t P = bp.kind == BrushPaint::None ? 0 : BrushPixel(bp, x, y, &keep);
                    R = Rop3(fore ? o.rop : o.backRop, P, S, D);
                    break;
                }
                default: {
                    bool keep = true;
                    std::uint32_t P = needPat && bp.kind != BrushPaint::None ? BrushPixel(bp, x, y, &keep) : 0;
                    // A hatch's gaps in transparent mode leave the pixel, as FillRect does.
                    if (!keep) continue;
                    R = Rop3(o.rop, P, S, D);
                }
                }
                tg.touch(x, y, x + 1);
                tg.write(x, y, R);
            }
        });
    }
}

// A copy of one bitmap whole onto another of its size and kind shares the
// pixels (copied on the first write to either) instead of copying them: the
// chart's off-screen picture handed to a bitmap. Only plain bitmaps whose
// pixels no one holds a pointer into take part; window surfaces do not.
bool ShareWholeImage(HDC dst, const QRect& d, const BlitSource& src, const QRect& s) {
    if (dst->kind == HDC__::SurfaceDC || src.dc->kind == HDC__::SurfaceDC || src.t.img != src.dc->target.img) return false;
    GdiBitmap* db = GdiBitmapOf(dst->st.bitmap);
    GdiBitmap* sb = GdiBitmapOf(src.dc->st.bitmap);
    if (!db || !sb || db == sb || db->pixelsOut || sb->pixelsOut) return false;
    QImage& di = db->image;
    const QImage& si = sb->image;
    if (dst->target.img != &di || src.t.img != &si) return false;
    const QRect all = di.rect();
    if (d != all || si.rect() != all || s.translated(-src.offX, -src.offY) != all) return false;
    if (dst->clipRects.size() != 1 || !dst->clipRects.front().contains(all)) return false;
    if (si.format() != di.format() || si.dotsPerMeterX() != di.dotsPerMeterX() ||
        si.dotsPerMeterY() != di.dotsPerMeterY() || si.devicePixelRatio() != di.devicePixelRatio())
        return false;
    di = si;
    dst->target.touch(0, 0, all.width());
    dst->target.touch(0, all.height() - 1, all.width());
    return true;
}

bool PrepareSource(HDC dst, HDC srcDC, BlitSource& bs) {
    if (!srcDC) return false;
    BindTarget(srcDC);
    BindTarget(dst);
    if (!srcDC->target.img) return false;
    bs.dc = srcDC;
    bs.mono = srcDC->target.format() == 1;
    bs.bk = RgbOf(srcDC->st.bkColor);
    if (srcDC->target.img == dst->target.img) {
        bs.copy = srcDC->target.img->copy();
        bs.t.img = &bs.copy;
    } else {
        bs.t.img = srcDC->target.img;
    }
    return true;
}

QRect DeviceRectOf(HDC dc, int x, int y, int w, int h, bool* mirrorX, bool* mirrorY) {
    POINT a = ToDevice(dc->st, x, y), b = ToDevice(dc->st, x + w, y + h);
    *mirrorX = b.x < a.x;
    *mirrorY = b.y < a.y;
    // A negative extent runs from the origin pixel backwards: (x, w < 0) covers x+w+1 .. x.
    int l = *mirrorX ? b.x + 1 : a.x, r0 = *mirrorX ? a.x : b.x - 1;
    int t = *mirrorY ? b.y + 1 : a.y, b0 = *mirrorY ? a.y : b.y - 1;
    QRect r(QPoint(l, t), QPoint(r0, b0));
    return r.translated(dc->origin.x, dc->origin.y);
}

// A copy that shrinks folds each block of source pixels that lands on one
// destination pixel into one, by the destination's stretch mode, as GDI does:
// BLACKONWHITE ands them (black survives on white), WHITEONBLACK ors them,
// HALFTONE averages them; COLORONCOLOR drops rows and columns, which the
// nearest-pixel copy does. The folded block replaces the source, which then
// has the destination's size along each shrunk side.
void FoldShrunkSource(HDC dest, BlitSource& bs, QRect& s, const QRect& d) {
    const int mode = dest->st.stretchMode;
    const int sw = s.width(), sh = s.height(), dw = d.width(), dh = d.height();
    const bool foldX = sw > dw, foldY = sh > dh;
    if ((!foldX && !foldY) || (mode != BLACKONWHITE && mode != WHITEONBLACK && mode != HALFTONE)) return;
    const QRect inSource = s.translated(-bs.offX, -bs.offY);
    if (!QRect(0, 0, bs.t.width(), bs.t.height()).contains(inSource)) return;
    const bool dstMono = dest->target.format() == 1;
    if (mode == HALFTONE && bs.mono && dstMono) return;
    // Halftone mixes colours: a monochrome source shows its two colours first.
    const bool toColour = mode == HALFTONE && bs.mono;
    const std::uint32_t dstBk = RgbOf(dest->st.bkColor), dstText = RgbOf(dest->st.textColor);
    const int rw = foldX ? dw : sw, rh = foldY ? dh : sh;
    QImage folded(rw, rh, bs.mono && !toColour ? QImage::Format_Mono : QImage::Format_RGB32);
    Target out;
    out.img = &folded;
    for (int j = 0; j < rh; ++j) {
        const int y0 = foldY ? int(std::int64_t(j) * sh / dh) : j;
        const int y1 = foldY ? std::max(y0 + 1, int(std::int64_t(j + 1) * sh / dh)) : j + 1;
        for (int i = 0; i < rw; ++i) {
            const int x0 = foldX ? int(std::int64_t(i) * sw / dw) : i;
            const int x1 = foldX ? std::max(x0 + 1, int(std::int64_t(i + 1) * sw / dw)) : i + 1;
            std::uint32_t acc = mode == BLACKONWHITE ? 0xFFFFFFu : 0u;
            std::uint64_t r = 0, g = 0, b = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    std::uint32_t p = bs.t.read(inSource.left() + x, inSource.top() + y);
                    if (toColour) p = p ? dstBk : dstText;
                    if (mode == BLACKONWHITE) acc &= p;
                    else if (mode == WHITEONBLACK) acc |= p;
                    else {
                        r += (p >> 16) & 0xFF;
                        g += (p >> 8) & 0xFF;
                        b += p & 0xFF;
                    }
                }
            if (mode == HALFTONE) {
                const std::uint64_t n = std::uint64_t(y1 - y0) * std::uint64_t(x1 - x0);
                acc = std::uint32_t((r + n / 2) / n) << 16 | std::uint32_t((g + n / 2) / n) << 8 | std::uint32_t((b + n / 2) / n);
            }
            out.write(i, j, acc);
        }
    }
    bs.copy = std::move(folded);
    bs.t.img = &bs.copy;
    bs.offX = bs.offY = 0;
    if (toColour) bs.mono = false;
    s = QRect(0, 0, rw, rh);
}

BOOL StretchCore(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, const BlitOptions& o) {
    if (!ValidDC(dest)) return FALSE;
    bool needSrc = o.mode != BlitMode::Rop || RopUsesSource(o.rop) || (o.mode == BlitMode::Mask);
    BlitSource bs;
    if (needSrc && !PrepareSource(dest, src, bs)) return FALSE;
    bool mxD, myD, mxS = false, myS = false;
    QRect d = DeviceRectOf(dest, x, y, w, h, &mxD, &myD);
    QRect s;
    if (needSrc) s = DeviceRectOf(src, xs, ys, ws, hs, &mxS, &myS);
    if (needSrc && o.mode == BlitMode::Rop) FoldShrunkSource(dest, bs, s, d);
    BlitCore(dest, d, mxD != mxS, myD != myS, needSrc ? &bs : nullptr, s, o);
    Done(dest);
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
    METAFILE_RECORD(dest)->Blt(x, y, w, h, src, xs, ys, w, h, rop, false);
    BlitOptions o;
    o.rop = rop;
    if (!src || !ValidDC(dest)) return RopUsesSource(rop) ? FALSE : PatBlt(dest, x, y, w, h, rop);
    // The source extent is the destination's, in the source's own units.
    POINT a = ToDevice(dest->st, x, y), b = ToDevice(dest->st, x + w, y + h);
    int dw = b.x - a.x, dh = b.y - a.y;
    POINT sa = ToDevice(src->st, xs, ys);
    POINT sb = ToLogical(src->st, sa.x + dw, sa.y + dh);
    return StretchCore(dest, x, y, w, h, src, xs, ys, sb.x - xs, sb.y - ys, o);
}

BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
    METAFILE_RECORD(dest)->Blt(x, y, w, h, src, xs, ys, ws, hs, rop, true);
    BlitOptions o;
    o.rop = rop;
    return StretchCore(dest, x, y, w, h, src, xs, ys, ws, hs, o);
}

BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
    METAFILE_SCOPE(dc);
    if (metafileRecord_ && !RopUsesSource(rop)) metafileRecord_->PatBlt(x, y, w, h, rop);
    if (!ValidDC(dc) || RopUsesSource(rop)) return FALSE;
    BlitOptions o;
    o.rop = rop;
    bool mx, my;
    QRect d = DeviceRectOf(dc, x, y, w, h, &mx, &my);
    BlitCore(dc, d, false, false, nullptr, QRect(), o);
    Done(dc);
    return TRUE;
}

BOOL MaskBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, HBITMAP mask, int xm, int ym, DWORD rop4) {
    METAFILE_RECORD(dest)->CaptureAfter(RECT{x, y, x + w, y + h});
    BlitOptions o;
    o.mode = BlitMode::Mask;
    o.rop = rop4 & 0x00FFFFFFu;
    o.backRop = ((rop4 >> 8) & 0x00FF0000u) | 0x0020u;
    GdiBitmap* m = GdiBitmapOf(mask);
    QImage mono;
    if (m) {
        mono = m->image.format() == QImage::Format_Mono ? m->image : m->image.convertToFormat(QImage::Format_Mono);
        o.mask = &mono;
    }
    o.maskX = xm;
    o.maskY = ym;
    if (!m) o.backRop = o.rop;
    if (!src) {
        if (RopUsesSource(o.rop) || RopUsesSource(o.backRop)) return FALSE;
        o.mode = BlitMode::Mask;
        bool mx, my;
        QRect d = DeviceRectOf(dest, x, y, w, h, &mx, &my);
        BlitCore(dest, d, false, false, nullptr, QRect(), o);
        Done(dest);
        return TRUE;
    }
    return StretchCore(dest, x, y, w, h, src, xs, ys, w, h, o);
}

BOOL TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, UINT key) {
    METAFILE_RECORD(dest)->CaptureAfter(RECT{x, y, x + w, y + h});
    BlitOptions o;
    o.mode = BlitMode::Transparent;
    o.key = RgbOf(key);
    return StretchCore(dest, x, y, w, h, src, xs, ys, ws, hs, o);
}

BOOL AlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, BLENDFUNCTION blend) {
    METAFILE_RECORD(dest)->CaptureAfter(RECT{x, y, x + w, y + h});
    if (w < 0 || h < 0 || ws < 0 || hs < 0) return FALSE;
    BlitOptions o;
    o.mode = BlitMode::Alpha;
    o.blend = blend;
    return StretchCore(dest, x, y, w, h, src, xs, ys, ws, hs, o);
}

BOOL GradientFill(HDC dc, const TRIVERTEX* v, DWORD nv, const void* mesh, DWORD nm, DWORD mode) {
    METAFILE_RECORD(dc)->CaptureAfter(v, nv);
    if (!ValidDC(dc) || !v || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) return FALSE;
    EnsureClip(dc);
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (DWORD k = 0; k < nm; ++k) {
        if (rects[k].UpperLeft >= nv || rects[k].LowerRight >= nv) return FALSE;
        const TRIVERTEX& a = v[rects[k].UpperLeft];
        const TRIVERTEX& b = v[rects[k].LowerRight];
        RECT rc{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        QRect r = TargetRect(dc, &rc);
        const bool horiz = mode == GRADIENT_FILL_RECT_H;
        const int n = horiz ? r.width() : r.height();
        const TRIVERTEX& first = horiz ? (a.x <= b.x ? a : b) : (a.y <= b.y ? a : b);
        const TRIVERTEX& last = &first == &a ? b : a;
        for (int i = 0; i < n; ++i) {
            auto lerp = [&](COLOR16 c0, COLOR16 c1) {
                int v0 = c0 >> 8, v1 = c1 >> 8;
                return n > 1 ? v0 + (v1 - v0) * i / (n - 1) : v0;
            };
            std::uint32_t rgb = std::uint32_t(lerp(first.Red, last.Red) << 16 | lerp(first.Green, last.Green) << 8 | lerp(first.Blue, last.Blue));
            if (horiz) {
                for (int y = r.top(); y <= r.bottom(); ++y) SolidSpan(dc, y, r.left() + i, r.left() + i + 1, rgb, R2_COPYPEN);
            } else {
                SolidSpan(dc, r.top() + i, r.left(), r.right() + 1, rgb, R2_COPYPEN);
            }
        }
    }
    Done(dc);
    return TRUE;
}

int StretchDIBits(HDC dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
    METAFILE_RECORD(dc)->StretchDIBits(x, y, w, h, xs, ys, ws, hs, bits, info, usage, rop);
    if (!ValidDC(dc) || !bits || !info) return 0;
    HBITMAP bm = CreateDIBSection(dc, info, usage, nullptr, nullptr, 0);
    SetDIBits(dc, bm, 0, UINT(std::abs(info->bmiHeader.biHeight)), bits, info, usage);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bm);
    // DIB source coordinates count rows from the bottom for bottom-up bitmaps.
    int sy = info->bmiHeader.biHeight > 0 ? std::abs(info->bmiHeader.biHeight) - ys - hs : ys;
    BOOL ok = StretchBlt(dc, x, y, w, h, mem, xs, sy, ws, hs, rop);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
    return ok ? hs : 0;
}

// ===========================================================================
// Classic frame drawings
// ===========================================================================

namespace {

void FillSys(HDC dc, int l, int t, int r, int b, int sysColor) {
    if (r <= l || b <= t) return;
    RECT rc{l, t, r, b};
    FillRect(dc, &rc, GetSysColorBrush(sysColor));
}

void FillColor(HDC dc, int l, int t, int r, int b, COLORREF c) {
    if (r <= l || b <= t) return;
    HBRUSH br = CreateSolidBrush(c);
    RECT rc{l, t, r, b};
    FillRect(dc, &rc, br);
    DeleteObject(br);
}

// One ring of an edge: the top-left colour on the top row and left column,
// the bottom-right colour on the bottom row and right column (it owns the
// top-right and bottom-left corners).
void EdgeRing(HDC dc, RECT& r, UINT flags, int tl, int br) {
    if (flags & BF_TOP) FillSys(dc, r.left, r.top, (flags & BF_RIGHT) ? r.right - 1 : r.right, r.top + 1, tl);
    if (flags & BF_LEFT) FillSys(dc, r.left, r.top, r.left + 1, (flags & BF_BOTTOM) ? r.bottom - 1 : r.bottom, tl);
    if (flags & BF_BOTTOM) FillSys(dc, r.left, r.bottom - 1, r.right, r.bottom, br);
    if (flags & BF_RIGHT) FillSys(dc, r.right - 1, r.top, r.right, r.bottom, br);
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
}

// 7x7 check mark, rows top to bottom, bit 6 = left pixel.
const std::uint8_t kCheck[7] = {0x01, 0x03, 0x47, 0x6E, 0x7C, 0x38, 0x10};

void DrawBits(HDC dc, int x, int y, const std::uint8_t* rows, int n, int width, COLORREF c) {
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < width; ++i)
            if ((rows[j] >> (width - 1 - i)) & 1) FillColor(dc, x + i, y + j, x + i + 1, y + j + 1, c);
}

// 12x12 radio button pictures, one per ring colour (bit 11 = left pixel).
const std::uint16_t kRadioOuterTL[12] = {0x0F0, 0x30C, 0x400, 0x400, 0x800, 0x800, 0x800, 0x800, 0x400, 0x400, 0x000, 0x000};
const std::uint16_t kRadioOuterBR[12] = {0x000, 0x000, 0x002, 0x002, 0x001, 0x001, 0x001, 0x001, 0x002, 0x002, 0x30C, 0x0F0};
const std::uint16_t kRadioInnerTL[12] = {0x000, 0x0F0, 0x30C, 0x200, 0x400, 0x400, 0x400, 0x400, 0x200, 0x000, 0x000, 0x000};
const std::uint16_t kRadioInnerBR[12] = {0x000, 0x000, 0x000, 0x004, 0x002, 0x002, 0x002, 0x002, 0x004, 0x30C, 0x0F0, 0x000};
const std::uint16_t kRadioFace[12] = {0x000, 0x000, 0x0F0, 0x1F8, 0x3FC, 0x3FC, 0x3FC, 0x3FC, 0x1F8, 0x0F0, 0x000, 0x000};
const std::uint16_t kRadioDot[12] = {0x000, 0x000, 0x000, 0x000, 0x0F0, 0x0F0, 0x0F0, 0x0F0, 0x000, 0x000, 0x000, 0x000};

void DrawBits16(HDC dc, int x, int y, const std::uint16_t* rows, COLORREF c) {
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 12; ++i)
            if ((rows[j] >> (11 - i)) & 1) FillColor(dc, x + i, y + j, x + i + 1, y + j + 1, c);
}

void DrawArrow(HDC dc, const RECT& r, int kind, COLORREF c, int shift) {
    int w = r.right - r.left, h = r.bottom - r.top;
    int n = std::max(1, (std::min(w, h) - 3) / 3);   // arrow height; base 2n-1
    int cx = r.left + w / 2 + shift, cy = r.top + h / 2 + shift;
    for (int k = 0; k < n; ++k) {
        switch (kind) {
        case DFCS_SCROLLUP: { int y = cy - n / 2 + k; FillColor(dc, cx - k, y, cx + k + 1, y + 1, c); break; }
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX: { int y = cy - (n - 1) / 2 + k; int half = n - 1 - k; FillColor(dc, cx - half, y, cx + half + 1, y + 1, c); break; }
        case DFCS_SCROLLLEFT: { int x = cx - n / 2 + k; FillColor(dc, x, cy - k, x + 1, cy + k + 1, c); break; }
        case DFCS_SCROLLRIGHT: { int x = cx - (n - 1) / 2 + k; int half = n - 1 - k; FillColor(dc, x, cy - half, x + 1, cy + half + 1, c); break; }
        default: break;
        }
    }
}

}  // namespace

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
    if (!ValidDC(dc) || !rect) return FALSE;
    RECT r = *rect;
    if (flags & (BF_FLAT | BF_MONO)) {
        // A single ring in one colour.
        if (edge & (BDR_OUTER | BDR_INNER)) {
            int c = (flags & BF_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW;
            EdgeRing(dc, r, flags, c, c);
            if ((edge & BDR_OUTER) && (edge & BDR_INNER)) {
                int inner = (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE;
                EdgeRing(dc, r, flags, inner, inner);
            }
        }
        if (flags & BF_MIDDLE) FillSys(dc, r.left, r.top, r.right, r.bottom, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
        if (flags & BF_ADJUST) *rect = r;
        return TRUE;
    }
    const bool soft = flags & BF_SOFT;
    if (edge & BDR_OUTER) {
        if (edge & BDR_RAISEDOUTER) EdgeRing(dc, r, flags, soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        else EdgeRing(dc, r, flags, soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    }
    if (edge & BDR_INNER) {
        if (edge & BDR_RAISEDINNER) EdgeRing(dc, r, flags, soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        else EdgeRing(dc, r, flags, soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    }
    if (flags & BF_MIDDLE) FillSys(dc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
    if (flags & BF_ADJUST) *rect = r;
    return TRUE;
}

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state) {
    if (!ValidDC(dc) || !rect) return FALSE;
    const RECT r = *rect;
    const int w = r.right - r.left, h = r.bottom - r.top;
    const bool inactive = state & DFCS_INACTIVE, pushed = state & DFCS_PUSHED, checked = state & DFCS_CHECKED;
    switch (type) {
    case DFC_BUTTON: {
        // Classic 13x13 glyphs, centred in the rectangle.
        const int kind = int(state & 0xFF);
        const int x = r.left + (w - 13) / 2, y = r.top + (h - 13) / 2;
        if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
            const int rx = r.left + (w - 12) / 2, ry = r.top + (h - 12) / 2;
            const COLORREF face = (inactive || pushed) ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
            if (!(state & DFCS_TRANSPARENT) && w >= 12 && h >= 12) {
                // Only the glyph's pixels are painted; the corners keep what is there.
            }
            DrawBits16(dc, rx, ry, kRadioFace, face);
            DrawBits16(dc, rx, ry, kRadioOuterTL, GetSysColor(COLOR_BTNSHADOW));
            DrawBits16(dc, rx, ry, kRadioOuterBR, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawBits16(dc, rx, ry, kRadioInnerTL, GetSysColor(COLOR_3DDKSHADOW));
            DrawBits16(dc, rx, ry, kRadioInnerBR, GetSysColor(COLOR_3DLIGHT));
            if (checked) DrawBits16(dc, rx, ry, kRadioDot, GetSysColor(inactive ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
            return TRUE;
        }
        if (kind == DFCS_BUTTONPUSH) {
            RECT e = r;
            if (pushed) DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_SOFT);
            else DrawEdge(dc, &e, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
            return TRUE;
        }
        // Check box and three-state box.
        RECT box{x, y, x + 13, y + 13};
        RECT e = box;
        if (state & DFCS_FLAT) {
            EdgeRing(dc, e, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
        } else {
            DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        }
        const bool threeState = (kind & DFCS_BUTTON3STATE) && checked;
        COLORREF face = (inactive || pushed || threeState) ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
        FillColor(dc, e.left, e.top, e.right, e.bottom, face);
        if (checked) {
            int c = (inactive || threeState) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
            DrawBits(dc, x + 3, y + 3, kCheck, 7, 7, GetSysColor(c));
        }
        return TRUE;
    }
    case DFC_MENU: {
        // Black glyph on white, as masks are drawn.
        FillColor(dc, r.left, r.top, r.right, r.bottom, 0xFFFFFF);
        if ((state & 0xFF) == DFCS_MENUCHECK) {
            DrawBits(dc, r.left + (w - 7) / 2, r.top + (h - 7) / 2, kCheck, 7, 7, 0);
        } else if ((state & 0xFF) == DFCS_MENUBULLET) {
            const std::uint8_t dot[6] = {0x1E, 0x3F, 0x3F, 0x3F, 0x3F, 0x1E};
            const std::uint8_t dotMask[6] = {0x0C, 0x1E, 0x3F, 0x3F, 0x1E, 0x0C};
            (void)dot;
            DrawBits(dc, r.left + (w - 6) / 2, r.top + (h - 6) / 2, dotMask, 6, 6, 0);
        } else if ((state & 0xFF) == DFCS_MENUARROW) {
            DrawArrow(dc, r, DFCS_SCROLLRIGHT, 0, 0);
        }
        return TRUE;
    }
    case DFC_SCROLL: {
        const int kind = int(state & 0xFF);
        RECT e = r;
        if (state & DFCS_FLAT) {
            FillSys(dc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
            if (pushed) { RECT f = r; EdgeRing(dc, f, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNSHADOW); }
        } else if (pushed) {
            EdgeRing(dc, e, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
            FillSys(dc, e.left, e.top, e.right, e.bottom, COLOR_BTNFACE);
        } else {
            DrawEdge(dc, &e, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        }
        if (kind == DFCS_SCROLLSIZEGRIP) return TRUE;
        int shift = pushed ? 1 : 0;
        if (inactive) {
            DrawArrow(dc, r, kind, GetSysColor(COLOR_BTNHIGHLIGHT), shift + 1);
            DrawArrow(dc, r, kind, GetSysColor(COLOR_BTNSHADOW), shift);
        } else {
            DrawArrow(dc, r, kind, GetSysColor(COLOR_BTNTEXT), shift);
        }
        return TRUE;
    }
    case DFC_CAPTION: {
        RECT e = r;
        DrawEdge(dc, &e, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
        return TRUE;
    }
    default: return FALSE;
    }
}

BOOL DrawFocusRect(HDC dc, const RECT* rc) {
    METAFILE_SCOPE(dc);
    if (metafileRecord_ && rc) metafileRecord_->CaptureAfter(*rc);
    if (!ValidDC(dc) || !rc) return FALSE;
    if (rc->right <= rc->left || rc->bottom <= rc->top) return TRUE;
    EnsureClip(dc);
    QRect r = TargetRect(dc, rc);
    // Every other pixel of the ring, inverted; the pattern is fixed to the
    // rectangle's corner so a second call restores every pixel.
    auto dot = [&](int x, int y) {
        if (((x - r.left()) + (y - r.top())) & 1) return;
        if (!ClipHas(dc, x, y)) return;
        dc->target.touch(x, y, x + 1);
        dc->target.write(x, y, ~dc->target.read(x, y) & 0xFFFFFFu);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        if (r.bottom() != r.top()) dot(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        if (r.right() != r.left()) dot(r.right(), y);
    }
    Done(dc);
    return TRUE;
}

RealisedFontCacheInfo GetRealisedFontCacheInfo(bool resetLargest) {
    FontCache& cache = Fonts();
    std::lock_guard<std::mutex> g(cache.lock);
    RealisedFontCacheInfo info;
    info.fonts = int(cache.lru.size());
    info.glyphBytes = cache.GlyphBytes();
    info.largestEm = cache.largestEm;
    if (resetLargest) cache.largestEm = 0;
    return info;
}

// GCC says AddressSanitizer with a macro, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define KW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KW_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(KW_ADDRESS_SANITIZER)
// The system font configuration library keeps a few bytes of its own alive
// until exit; the leak checker is told so, nothing of ours is hidden.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// The runtime follows __tls_get_addr to record the thread-local blocks of
// loaded libraries and guesses a block's extent from the bytes before it, a
// header this C library does not write: a block that happens to start 16 bytes
// into a page (the JPEG library's, once a PDF page is written) yields a wild
// range the leak checker's tracer faults on. Without the interception nothing
// is lost: those blocks are heap blocks the dynamic linker keeps in each
// thread's vector, so what they hold is still found reachable.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
