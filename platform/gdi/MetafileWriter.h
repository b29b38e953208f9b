// MetafileWriter: the file formats of recorded pictures. An enhanced
// metafile (EMR_HEADER, one EMR_STRETCHDIBITS that stretches the recorded
// pixels over the frame, EMR_EOF) and a placeable Windows metafile (the
// 0x9AC6CDD7 header with its checksum, the window origin and extent, one
// META_STRETCHDIB, META_EOF); both are opened by other programs, and both are
// read back here when they hold a picture written this way.
#pragma once

#include <cstdint>
#include <vector>

// Pixels top-down, 0x00RRGGBB each.
struct TMetafilePixels {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
};

constexpr std::uint32_t EMR_HEADER = 1;
constexpr std::uint32_t EMR_EOF = 14;
constexpr std::uint32_t EMR_STRETCHDIBITS = 81;
constexpr std::uint32_t ENHMETA_SIGNATURE = 0x464D4520;   // " EMF"
constexpr std::uint32_t WMF_PLACEABLE_KEY = 0x9AC6CDD7;
constexpr std::uint16_t META_SETWINDOWORG = 0x020B;
constexpr std::uint16_t META_SETWINDOWEXT = 0x020C;
constexpr std::uint16_t META_STRETCHDIB = 0x0F43;
constexpr std::uint16_t META_EOF = 0x0000;

// The frame of a picture of Width × Height pixels at 96 dots per inch, in 0.01 mm.
int PixelsToHiMetric(int Pixels);
int HiMetricToPixels(int HiMetric);

std::vector<std::uint8_t> WriteEnhancedMetafile(const TMetafilePixels& Picture);
// Placeable metafiles keep 16-bit coordinates: larger pictures raise
// EInvalidGraphicOperation.
std::vector<std::uint8_t> WritePlaceableMetafile(const TMetafilePixels& Picture);

// The size (from the frame or the bounding box) and the pixels of the first
// stretch record; false when the bytes are not such a file. A file without a
// readable stretch record gives its size and no pixels.
bool ReadEnhancedMetafile(const std::vector<std::uint8_t>& Bytes, TMetafilePixels& Picture);
bool ReadPlaceableMetafile(const std::vector<std::uint8_t>& Bytes, TMetafilePixels& Picture);

// XOR of the first ten 16-bit words of a placeable header.
std::uint16_t PlaceableChecksum(const std::uint8_t* Header);
