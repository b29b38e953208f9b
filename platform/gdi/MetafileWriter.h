// MetafileWriter: the file formats of recorded pictures. An enhanced metafile
// (EMF) is a header record, drawing records and an end record; a placeable
// Windows metafile (WMF) is the 0x9AC6CDD7 header with its checksum, a
// metafile header and 16-bit records. A recording is kept as EMF; WMF files
// are translated record by record into EMF when read and back when written.
#pragma once

#include "platform/rtl/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// ---- Enhanced metafile record types ---------------------------------------
constexpr std::uint32_t EMR_HEADER = 1;
constexpr std::uint32_t EMR_POLYBEZIER = 2;
constexpr std::uint32_t EMR_POLYGON = 3;
constexpr std::uint32_t EMR_POLYLINE = 4;
constexpr std::uint32_t EMR_POLYBEZIERTO = 5;
constexpr std::uint32_t EMR_POLYLINETO = 6;
constexpr std::uint32_t EMR_POLYPOLYLINE = 7;
constexpr std::uint32_t EMR_POLYPOLYGON = 8;
constexpr std::uint32_t EMR_SETWINDOWEXTEX = 9;
constexpr std::uint32_t EMR_SETWINDOWORGEX = 10;
constexpr std::uint32_t EMR_SETVIEWPORTEXTEX = 11;
constexpr std::uint32_t EMR_SETVIEWPORTORGEX = 12;
constexpr std::uint32_t EMR_SETBRUSHORGEX = 13;
constexpr std::uint32_t EMR_EOF = 14;
constexpr std::uint32_t EMR_SETPIXELV = 15;
constexpr std::uint32_t EMR_SETMAPMODE = 17;
constexpr std::uint32_t EMR_SETBKMODE = 18;
constexpr std::uint32_t EMR_SETPOLYFILLMODE = 19;
constexpr std::uint32_t EMR_SETROP2 = 20;
constexpr std::uint32_t EMR_SETSTRETCHBLTMODE = 21;
constexpr std::uint32_t EMR_SETTEXTALIGN = 22;
constexpr std::uint32_t EMR_SETTEXTCOLOR = 24;
constexpr std::uint32_t EMR_SETBKCOLOR = 25;
constexpr std::uint32_t EMR_OFFSETCLIPRGN = 26;
constexpr std::uint32_t EMR_MOVETOEX = 27;
constexpr std::uint32_t EMR_EXCLUDECLIPRECT = 29;
constexpr std::uint32_t EMR_INTERSECTCLIPRECT = 30;
constexpr std::uint32_t EMR_SCALEVIEWPORTEXTEX = 31;
constexpr std::uint32_t EMR_SCALEWINDOWEXTEX = 32;
constexpr std::uint32_t EMR_SAVEDC = 33;
constexpr std::uint32_t EMR_RESTOREDC = 34;
constexpr std::uint32_t EMR_SELECTOBJECT = 37;
constexpr std::uint32_t EMR_CREATEPEN = 38;
constexpr std::uint32_t EMR_CREATEBRUSHINDIRECT = 39;
constexpr std::uint32_t EMR_DELETEOBJECT = 40;
constexpr std::uint32_t EMR_ELLIPSE = 42;
constexpr std::uint32_t EMR_RECTANGLE = 43;
constexpr std::uint32_t EMR_ROUNDRECT = 44;
constexpr std::uint32_t EMR_ARC = 45;
constexpr std::uint32_t EMR_CHORD = 46;
constexpr std::uint32_t EMR_PIE = 47;
constexpr std::uint32_t EMR_SELECTPALETTE = 48;
constexpr std::uint32_t EMR_CREATEPALETTE = 49;
constexpr std::uint32_t EMR_LINETO = 54;
constexpr std::uint32_t EMR_ARCTO = 55;
constexpr std::uint32_t EMR_SETARCDIRECTION = 57;
constexpr std::uint32_t EMR_BEGINPATH = 59;
constexpr std::uint32_t EMR_ENDPATH = 60;
constexpr std::uint32_t EMR_CLOSEFIGURE = 61;
constexpr std::uint32_t EMR_FILLPATH = 62;
constexpr std::uint32_t EMR_STROKEANDFILLPATH = 63;
constexpr std::uint32_t EMR_STROKEPATH = 64;
constexpr std::uint32_t EMR_WIDENPATH = 66;
constexpr std::uint32_t EMR_SELECTCLIPPATH = 67;
constexpr std::uint32_t EMR_ABORTPATH = 68;
constexpr std::uint32_t EMR_GDICOMMENT = 70;
constexpr std::uint32_t EMR_FILLRGN = 71;
constexpr std::uint32_t EMR_FRAMERGN = 72;
constexpr std::uint32_t EMR_INVERTRGN = 73;
constexpr std::uint32_t EMR_PAINTRGN = 74;
constexpr std::uint32_t EMR_EXTSELECTCLIPRGN = 75;
constexpr std::uint32_t EMR_BITBLT = 76;
constexpr std::uint32_t EMR_STRETCHBLT = 77;
constexpr std::uint32_t EMR_SETDIBITSTODEVICE = 80;
constexpr std::uint32_t EMR_STRETCHDIBITS = 81;
constexpr std::uint32_t EMR_EXTCREATEFONTINDIRECTW = 82;
constexpr std::uint32_t EMR_EXTTEXTOUTA = 83;
constexpr std::uint32_t EMR_EXTTEXTOUTW = 84;
constexpr std::uint32_t EMR_POLYBEZIER16 = 85;
constexpr std::uint32_t EMR_POLYGON16 = 86;
constexpr std::uint32_t EMR_POLYLINE16 = 87;
constexpr std::uint32_t EMR_POLYBEZIERTO16 = 88;
constexpr std::uint32_t EMR_POLYLINETO16 = 89;
constexpr std::uint32_t EMR_POLYPOLYLINE16 = 90;
constexpr std::uint32_t EMR_POLYPOLYGON16 = 91;
constexpr std::uint32_t EMR_CREATEMONOBRUSH = 93;
constexpr std::uint32_t EMR_CREATEDIBPATTERNBRUSHPT = 94;
constexpr std::uint32_t EMR_EXTCREATEPEN = 95;
constexpr std::uint32_t ENHMETA_SIGNATURE = 0x464D4520;   // " EMF"
// A selected object index with this bit set names a stock object.
constexpr std::uint32_t ENHMETA_STOCK_OBJECT = 0x80000000u;
constexpr std::uint32_t DIB_PAL_COLORS = 1;

// ---- Windows metafile record functions --------------------------------------
constexpr std::uint32_t WMF_PLACEABLE_KEY = 0x9AC6CDD7;
constexpr std::uint16_t META_EOF = 0x0000;
constexpr std::uint16_t META_SAVEDC = 0x001E;
constexpr std::uint16_t META_REALIZEPALETTE = 0x0035;
constexpr std::uint16_t META_SETPALENTRIES = 0x0037;
constexpr std::uint16_t META_CREATEPALETTE = 0x00F7;
constexpr std::uint16_t META_SETBKMODE = 0x0102;
constexpr std::uint16_t META_SETMAPMODE = 0x0103;
constexpr std::uint16_t META_SETROP2 = 0x0104;
constexpr std::uint16_t META_SETPOLYFILLMODE = 0x0106;
constexpr std::uint16_t META_SETSTRETCHBLTMODE = 0x0107;
constexpr std::uint16_t META_INVERTREGION = 0x012A;
constexpr std::uint16_t META_PAINTREGION = 0x012B;
constexpr std::uint16_t META_SELECTCLIPREGION = 0x012C;
constexpr std::uint16_t META_SELECTOBJECT = 0x012D;
constexpr std::uint16_t META_SETTEXTALIGN = 0x012E;
constexpr std::uint16_t META_RESTOREDC = 0x0127;
constexpr std::uint16_t META_DIBCREATEPATTERNBRUSH = 0x0142;
constexpr std::uint16_t META_DELETEOBJECT = 0x01F0;
constexpr std::uint16_t META_CREATEPATTERNBRUSH = 0x01F9;
constexpr std::uint16_t META_SETBKCOLOR = 0x0201;
constexpr std::uint16_t META_SETTEXTCOLOR = 0x0209;
constexpr std::uint16_t META_SETWINDOWORG = 0x020B;
constexpr std::uint16_t META_SETWINDOWEXT = 0x020C;
constexpr std::uint16_t META_SETVIEWPORTORG = 0x020D;
constexpr std::uint16_t META_SETVIEWPORTEXT = 0x020E;
constexpr std::uint16_t META_OFFSETWINDOWORG = 0x020F;
constexpr std::uint16_t META_OFFSETVIEWPORTORG = 0x0211;
constexpr std::uint16_t META_LINETO = 0x0213;
constexpr std::uint16_t META_MOVETO = 0x0214;
constexpr std::uint16_t META_OFFSETCLIPRGN = 0x0220;
constexpr std::uint16_t META_FILLREGION = 0x0228;
constexpr std::uint16_t META_SELECTPALETTE = 0x0234;
constexpr std::uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr std::uint16_t META_CREATEFONTINDIRECT = 0x02FB;
constexpr std::uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr std::uint16_t META_POLYGON = 0x0324;
constexpr std::uint16_t META_POLYLINE = 0x0325;
constexpr std::uint16_t META_SCALEWINDOWEXT = 0x0410;
constexpr std::uint16_t META_SCALEVIEWPORTEXT = 0x0412;
constexpr std::uint16_t META_EXCLUDECLIPRECT = 0x0415;
constexpr std::uint16_t META_INTERSECTCLIPRECT = 0x0416;
constexpr std::uint16_t META_ELLIPSE = 0x0418;
constexpr std::uint16_t META_RECTANGLE = 0x041B;
constexpr std::uint16_t META_SETPIXEL = 0x041F;
constexpr std::uint16_t META_FRAMEREGION = 0x0429;
constexpr std::uint16_t META_TEXTOUT = 0x0521;
constexpr std::uint16_t META_POLYPOLYGON = 0x0538;
constexpr std::uint16_t META_ROUNDRECT = 0x061C;
constexpr std::uint16_t META_PATBLT = 0x061D;
constexpr std::uint16_t META_ESCAPE = 0x0626;
constexpr std::uint16_t META_CREATEREGION = 0x06FF;
constexpr std::uint16_t META_ARC = 0x0817;
constexpr std::uint16_t META_PIE = 0x081A;
constexpr std::uint16_t META_CHORD = 0x0830;
constexpr std::uint16_t META_BITBLT = 0x0922;
constexpr std::uint16_t META_DIBBITBLT = 0x0940;
constexpr std::uint16_t META_EXTTEXTOUT = 0x0A32;
constexpr std::uint16_t META_STRETCHBLT = 0x0B23;
constexpr std::uint16_t META_DIBSTRETCHBLT = 0x0B41;
constexpr std::uint16_t META_SETDIBTODEV = 0x0D33;
constexpr std::uint16_t META_STRETCHDIB = 0x0F43;

// The frame of a picture of Width × Height pixels at 96 dots per inch, in 0.01 mm.
int PixelsToHiMetric(int Pixels);
int HiMetricToPixels(int HiMetric);

// What the header of an enhanced metafile says.
struct TEnhMetaHeader {
    RECT Bounds;          // device pixels, inclusive
    RECT Frame;           // 0.01 mm
    SIZE DevicePixels;    // the reference device
    SIZE DeviceMillimetres;
    int Handles = 0;
    int Width = 0, Height = 0;   // the picture's size in pixels at 96 dots per inch
};

// An enhanced metafile being built: records appended, then the header and the
// end record completed. Records are little-endian words, 4-byte aligned.
class TEmfBuilder {
public:
    // Starts a record; returns its offset for End.
    size_t Begin(std::uint32_t Type);
    void End(size_t At);
    void U32(std::uint32_t Value);
    void I32(int Value) { U32(static_cast<std::uint32_t>(Value)); }
    void U16(std::uint32_t Value);
    void U8(std::uint32_t Value);
    void Rect(const RECT& R);
    void Bytes(const void* Data, size_t Size);
    void Pad4();
    size_t Size() const { return FBytes.size(); }
    void Set32(size_t At, std::uint32_t Value);
    int Records() const { return FRecords; }
    // Header (bounds in device pixels, frame in 0.01 mm; the reference device
    // is 96 dots per inch), the records and the end record.
    std::vector<std::uint8_t> Finish(const RECT& Bounds, const RECT& Frame, int Handles) const;

private:
    std::vector<std::uint8_t> FBytes;
    int FRecords = 0;
};

// The header of an enhanced metafile after checking it and walking every
// record's size; raises EInvalidGraphic naming the fault. A file cut short
// keeps the records it holds whole.
TEnhMetaHeader ReadEnhancedHeader(const std::vector<std::uint8_t>& Bytes);
bool IsEnhancedMetafile(const std::vector<std::uint8_t>& Bytes);
bool IsPlaceableMetafile(const std::vector<std::uint8_t>& Bytes);

// A placeable Windows metafile translated into an enhanced metafile that
// draws the same; raises EInvalidGraphic for a malformed file or record.
std::vector<std::uint8_t> PlaceableToEnhanced(const std::vector<std::uint8_t>& Wmf);
// An enhanced metafile written as a placeable Windows metafile: the records
// with a 16-bit form are translated, the others left out. Coordinates beyond
// 16 bits raise EInvalidGraphicOperation.
std::vector<std::uint8_t> EnhancedToPlaceable(const std::vector<std::uint8_t>& Emf);

// XOR of the first ten 16-bit words of a placeable header.
std::uint16_t PlaceableChecksum(const std::uint8_t* Header);

// Little-endian reads that give 0 outside the bytes.
std::uint32_t MetaGet32(const std::vector<std::uint8_t>& Bytes, size_t At);
std::uint16_t MetaGet16(const std::vector<std::uint8_t>& Bytes, size_t At);

// Face names and texts of enhanced records are UTF-16; ours are code page 1251.
std::vector<std::uint16_t> Cp1251ToUtf16(const std::string& Text);
std::string Utf16ToCp1251(const std::uint16_t* Text, size_t Count);
