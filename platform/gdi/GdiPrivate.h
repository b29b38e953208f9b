// GdiPrivate: the objects behind the drawing layer's handles, shared by the
// platform .cpp files that implement GDI, surfaces and the Graphics classes.
// Internal: includes Qt, never included from a header.
#pragma once

#include "platform/gdi/GdiQt.h"
#include "platform/gdi/WinGdi.h"

#include <QRegion>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// Pixels inside the layer are 0x00RRGGBB ("rgb"); COLORREF is 0x00BBGGRR.
inline std::uint32_t RgbOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF ColorRefOf(std::uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

struct GdiObject;
// The objects alive: a handle whose object was deleted is refused as an
// unknown handle is, instead of being read after it was freed.
void RegisterGdiObject(const GdiObject* o);
void UnregisterGdiObject(const GdiObject* o);
bool IsLiveGdiObject(const GdiObject* o);

// Every drawing object behind a handle. A handle of any kind is the object's
// address; ObjectOf and HandleOf are the only casts between the two
// (LiveObjectOf when the handle comes from a caller).
struct GdiObject {
    explicit GdiObject(int t) : type(t) { RegisterGdiObject(this); }
    virtual ~GdiObject() { UnregisterGdiObject(this); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    int type;
    bool stock = false;
    int holds = 0;                // DC states holding it selected (current and saved)
    bool deletePending = false;   // DeleteObject while selected: freed when released
};

// A number no other pen had: a pen made at the address of a freed one is
// still told apart from it (device contexts keep the paint of their pen).
inline std::uint64_t NextPenSerial() {
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

struct GdiPen : GdiObject {
    GdiPen() : GdiObject(OBJ_PEN), serial(NextPenSerial()) {}
    const std::uint64_t serial;
    DWORD style = PS_SOLID;       // full style word (type, caps, joins, dash style)
    int width = 0;                // logical width
    COLORREF color = 0;
    std::vector<DWORD> user;      // PS_USERSTYLE entries
    bool dcPen = false;           // the DC_PEN stock object: colour from the DC
    int dashStyle() const { return static_cast<int>(style & PS_STYLE_MASK); }
    bool geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

// Pixels of a bitmap: QImage in Format_RGB32 (32 bit), Format_BGR888 (24 bit,
// rows B,G,R padded to 4 bytes) or Format_Mono (1 bit; index 0 black, 1 white).
struct GdiBitmap : GdiObject {
    GdiBitmap() : GdiObject(OBJ_BITMAP) {}
    QImage image;
    // A pointer into the pixels has been handed out (a DIB section's bits, a
    // scan line): the image keeps its own memory for good, never sharing it.
    bool pixelsOut = false;
};

struct GdiBrush : GdiObject {
    GdiBrush() : GdiObject(OBJ_BRUSH) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    QImage pattern;               // BS_PATTERN: a copy of the bitmap
    bool dcBrush = false;
};

struct GdiFont : GdiObject {
    // Serials are shared with pens: unique among both.
    GdiFont() : GdiObject(OBJ_FONT), serial(NextPenSerial()) {}
    const std::uint64_t serial;   // a font made at a freed one's address is told apart
    LOGFONT lf;
};

struct GdiRegion : GdiObject {
    GdiRegion() : GdiObject(OBJ_REGION) {}
    QRegion rgn;
};

struct GdiPalette : GdiObject {
    GdiPalette() : GdiObject(OBJ_PAL) {}
    std::vector<PALETTEENTRY> entries;
};

inline GdiObject* ObjectOf(HGDIOBJ h) { return reinterpret_cast<GdiObject*>(h); }
// The object of a handle, or nullptr when it is not (or no longer) one.
inline GdiObject* LiveObjectOf(HGDIOBJ h) { return h && IsLiveGdiObject(ObjectOf(h)) ? ObjectOf(h) : nullptr; }
inline HGDIOBJ HandleOf(GdiObject* o) { return reinterpret_cast<HGDIOBJ>(o); }
inline HPEN HandleOf(GdiPen* o) { return reinterpret_cast<HPEN>(static_cast<GdiObject*>(o)); }
inline HBRUSH HandleOf(GdiBrush* o) { return reinterpret_cast<HBRUSH>(static_cast<GdiObject*>(o)); }
inline HFONT HandleOf(GdiFont* o) { return reinterpret_cast<HFONT>(static_cast<GdiObject*>(o)); }
inline HBITMAP HandleOf(GdiBitmap* o) { return reinterpret_cast<HBITMAP>(static_cast<GdiObject*>(o)); }
inline HRGN HandleOf(GdiRegion* o) { return reinterpret_cast<HRGN>(static_cast<GdiObject*>(o)); }
inline HPALETTE HandleOf(GdiPalette* o) { return reinterpret_cast<HPALETTE>(static_cast<GdiObject*>(o)); }

// The back buffer of a top-level window and the area drawn since it was last presented.
struct GdiSurface {
    QImage image;   // Format_RGB32
    bool dirty = false;
    QRect dirtyRect;
};

GdiBitmap* GdiBitmapOf(HBITMAP bitmap);
// The bitmap selected in a memory DC, or nullptr.
GdiBitmap* SelectedBitmapOf(HDC dc);
// Creates a bitmap object wrapping an image (converted to one of the three formats).
HBITMAP CreateBitmapFromImage(const QImage& image);
