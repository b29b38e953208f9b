// MetafileRecorder: a device context that records. Each drawing call of the
// layer opens a record scope at its top; while the DC records, the outermost
// call becomes enhanced-metafile records: first the state it draws with that
// differs from what was recorded last (objects created, selected and deleted,
// colours, modes, text alignment, mapping, clip, current position), then the
// drawing itself; saving and restoring the DC and clip rectangles are
// records of their own. A call made of other calls without a record form of its own
// (frame drawings) records the calls it is made of; a drawing with no record
// form (blending, gradients) records the pixels it left in its own bounds as a
// bitmap record. The DC draws as well, so its pixels stay readable.
#pragma once

#include "platform/gdi/WinGdi.h"

#include <cstdint>
#include <memory>
#include <vector>

class TMetafileRecorder;

// The guard a drawing call holds for its whole run: true only for the
// outermost call on a recording DC.
class TRecordScope {
public:
    TRecordScope() = default;
    explicit TRecordScope(TMetafileRecorder* Recorder);
    ~TRecordScope();
    TRecordScope(const TRecordScope&) = delete;
    TRecordScope& operator=(const TRecordScope&) = delete;
    explicit operator bool() const { return FOuter; }
    TMetafileRecorder* operator->() const { return FRecorder; }

private:
    TMetafileRecorder* FRecorder = nullptr;
    bool FOuter = false;
};

// How many DCs record now: drawing asks for its recorder only when any does.
extern int GRecordingDCs;
TMetafileRecorder* RecorderOf(HDC DC);

class TMetafileRecorder {
public:
    // Records what is drawn on DC (a memory DC with a bitmap) until destroyed.
    explicit TMetafileRecorder(HDC DC);
    ~TMetafileRecorder();
    TMetafileRecorder(const TMetafileRecorder&) = delete;
    TMetafileRecorder& operator=(const TMetafileRecorder&) = delete;

    // The enhanced metafile of everything recorded, for a picture of Width x Height pixels.
    std::vector<std::uint8_t> Finish(int Width, int Height);

    // The drawing calls, in the caller's logical coordinates.
    void LineTo(int x, int y);
    void Poly(std::uint32_t Type, const POINT* Points, int Count);   // EMR_POLYLINE, POLYGON, POLYLINETO, POLYBEZIER, POLYBEZIERTO
    void PolyPoly(std::uint32_t Type, const POINT* Points, const DWORD* Counts, const int* IntCounts, int Figures);
    void Box(std::uint32_t Type, int l, int t, int r, int b);        // EMR_RECTANGLE, ELLIPSE
    void RoundRect(int l, int t, int r, int b, int w, int h);
    void ArcLike(std::uint32_t Type, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
    void SetPixel(int x, int y, COLORREF Color);
    void PatBlt(int x, int y, int w, int h, DWORD Rop, HBRUSH Brush = nullptr);
    void FrameRect(const RECT& R, HBRUSH Brush);
    void Region(std::uint32_t Type, HRGN Region, HBRUSH Brush, int w, int h);   // EMR_FILLRGN, FRAMERGN, PAINTRGN, INVERTRGN
    void Text(int x, int y, UINT Options, const RECT* Rect, const char* Text, int Count, const int* Dx,
              const int* DeviceAdvances, UINT Align);
    void Blt(int x, int y, int w, int h, HDC Source, int xs, int ys, int ws, int hs, DWORD Rop, bool Stretch);
    void StretchDIBits(int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* Bits,
                       const BITMAPINFO* Info, UINT Usage, DWORD Rop);
    void PathCall(std::uint32_t Type, int Mode = 0);   // EMR_BEGINPATH .. EMR_ABORTPATH, EMR_SELECTCLIPPATH
    void SaveDC();
    void RestoreDC(int Level);
    void ClipRect(std::uint32_t Type, int l, int t, int r, int b);   // EMR_INTERSECTCLIPRECT, EXCLUDECLIPRECT
    // The pixels of this logical rectangle, once the call has drawn them.
    void CaptureAfter(const RECT& LogicalRect);
    void CaptureAfter(const TRIVERTEX* Vertices, DWORD Count);

private:
    friend class TRecordScope;
    struct Impl;
    std::unique_ptr<Impl> F;
    int FDepth = 0;
    void Captured();
};

// The hook at the top of each drawing call: METAFILE_RECORD(dc)->Call(...)
// records only when dc records and the call is the outermost one.
#define METAFILE_SCOPE(dc) TRecordScope metafileRecord_(GRecordingDCs ? RecorderOf(dc) : nullptr)
#define METAFILE_RECORD(dc) \
    METAFILE_SCOPE(dc);     \
    if (metafileRecord_) metafileRecord_
