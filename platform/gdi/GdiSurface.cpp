// GdiSurface: the 32-bit back buffers of top-level windows, their dirty area
// and their rendering to PNG files. Device contexts on a surface are made in
// WinGdi.cpp, which owns the device context's insides.
#include "platform/gdi/GdiSurface.h"

#include "platform/gdi/GdiPrivate.h"

#include <algorithm>
#include <cstring>

namespace {

GdiSurfaceAllocate gSurfaceAllocate = nullptr;
GdiSurfaceRelease gSurfaceRelease = nullptr;

// A back buffer's image, in the memory the windowing system asked for when
// it can have it. Rows are exactly width * 4 bytes apart.
QImage NewSurfaceImage(int width, int height) {
    const qsizetype rowBytes = qsizetype(width) * 4;
    void* handle = nullptr;
    if (gSurfaceAllocate && gSurfaceRelease)
        if (uchar* bits = gSurfaceAllocate(size_t(rowBytes) * size_t(height), &handle))
            return QImage(bits, width, height, rowBytes, QImage::Format_RGB32, gSurfaceRelease, handle);
    return QImage(width, height, QImage::Format_RGB32);
}

}  // namespace

void SetGdiSurfaceMemory(GdiSurfaceAllocate allocate, GdiSurfaceRelease release) {
    gSurfaceAllocate = allocate;
    gSurfaceRelease = release;
}

GdiSurface* CreateGdiSurface(int width, int height) {
    auto* s = new GdiSurface;
    s->image = NewSurfaceImage(std::max(1, width), std::max(1, height));
    s->image.fill(0xFFFFFFFFu);
    return s;
}

void DestroyGdiSurface(GdiSurface* surface) { delete surface; }

void ResizeGdiSurface(GdiSurface* s, int width, int height) {
    if (!s) return;
    width = std::max(1, width);
    height = std::max(1, height);
    if (s->image.width() == width && s->image.height() == height) return;
    // Each pixel of the new buffer is written once (what is kept, then white):
    // a window's buffer is large, and its first touch is what costs.
    QImage next = NewSurfaceImage(width, height);
    const int keepWidth = std::min(width, s->image.width());
    const int keepHeight = std::min(height, s->image.height());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(next.scanLine(y));
        int x = 0;
        if (y < keepHeight) {
            std::memcpy(row, s->image.constScanLine(y), size_t(keepWidth) * 4);
            x = keepWidth;
        }
        std::fill(row + x, row + width, 0xFFFFFFFFu);
    }
    s->image = std::move(next);
    s->dirty = true;
    s->dirtyRect = QRect(0, 0, width, height);
}

int GdiSurfaceWidth(const GdiSurface* s) { return s ? s->image.width() : 0; }
int GdiSurfaceHeight(const GdiSurface* s) { return s ? s->image.height() : 0; }

BOOL TakeGdiSurfaceDirtyRect(GdiSurface* s, RECT* dirty) {
    if (dirty) *dirty = RECT{};
    if (!s || !s->dirty) return FALSE;
    QRect r = s->dirtyRect.intersected(s->image.rect());
    s->dirty = false;
    if (r.isEmpty()) return FALSE;
    if (dirty) *dirty = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

COLORREF GetGdiSurfacePixel(const GdiSurface* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= s->image.width() || y >= s->image.height()) return CLR_INVALID;
    return ColorRefOf(s->image.pixel(x, y) & 0xFFFFFFu);
}

BOOL SaveGdiSurfaceToPng(const GdiSurface* s, const char* utf8Path) {
    if (!s || !utf8Path) return FALSE;
    return s->image.save(QString::fromUtf8(utf8Path), "PNG") ? TRUE : FALSE;
}

QImage& GdiSurfaceImage(GdiSurface* s) { return s->image; }
