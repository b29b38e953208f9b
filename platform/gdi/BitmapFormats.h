// BitmapFormats: BMP file bytes of a picture in each of the bitmap pixel
// formats (1, 4, 8, 15, 16, 24 and 32 bits, and "device"), written by us
// because image libraries turn 16 and 32-bit requests into 24 bits. Also the
// size limit every bitmap obeys.
#pragma once

#include "platform/gdi/Graphics.h"

#include <cstdint>
#include <string>

// No bitmap may have more pixels than this (a 32-bit copy is 256 MiB).
constexpr std::int64_t kMaxBitmapPixels = 64LL * 1024 * 1024;

// Raises EInvalidGraphicOperation when Width × Height exceeds the limit.
void CheckBitmapSize(int Width, int Height);

// The pixel format a BMP file is written in: "device" is the screen's depth,
// which is 32 bits on this platform.
TPixelFormat StoredPixelFormat(TPixelFormat Format);

// A complete BMP file (file header, BITMAPINFOHEADER, masks or palette, rows
// bottom-up padded to 4 bytes) of Width × Height pixels given top-down as
// 0x00RRGGBB. 1 bit: black and white, white stays white and every other
// colour turns black; 4 and 8 bits: the picture's own colours when they fit
// the palette of 16 or 256 entries, otherwise the nearest of a fixed palette;
// 15 bits: 5-5-5; 16 bits: BI_BITFIELDS 5-6-5. pfCustom raises.
std::string EncodeBmp(int Width, int Height, const std::uint32_t* Pixels, TPixelFormat Format);
