// MetafilePlayer: draws the records of an enhanced metafile through a device
// context with its own drawing rules, the picture's frame stretched over a
// target rectangle (coordinates, pen widths, font sizes and text advances
// scaled; cosmetic pens stay one pixel wide). The same walk checks a file
// without drawing: a malformed record raises EInvalidGraphic naming it, and
// nothing is allocated beyond what the file's own sizes hold. Records this
// layer does not draw (comments, extended records) are skipped.
#pragma once

#include "platform/rtl/WinTypes.h"

#include <cstdint>
#include <vector>

// Walks every record as drawing would; raises EInvalidGraphic on the first
// malformed one.
void CheckEnhancedMetafile(const std::vector<std::uint8_t>& Emf);

// Draws the picture into Rect (logical coordinates of DC), clipped to it.
// The DC's state is as it was afterwards.
void PlayEnhancedMetafile(HDC DC, const std::vector<std::uint8_t>& Emf, const RECT& Rect);
