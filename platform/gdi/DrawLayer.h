// DrawLayer: what a run of drawing on a device context wrote, kept so that
// the same pixels can be put back on a later drawing without drawing again
// (a long series whose picture did not change).
#pragma once

#include "platform/gdi/WinGdi.h"

struct DRAWLAYER__;
using HDRAWLAYER = DRAWLAYER__*;

HDRAWLAYER CreateDrawLayer();
void DeleteDrawLayer(HDRAWLAYER layer);

// From BeginDrawLayer to EndDrawLayer, drawing on dc goes to an empty layer
// of the target's size, with the same clip; EndDrawLayer puts the pixels
// written on the target and keeps them in the layer, in place of what the
// layer held. Only for opaque drawing that does not read the target: a
// copying (R2_COPYPEN) device context of 32 bits, mapped pixel for pixel,
// not recording a metafile or a path, not already drawing into a layer.
// FALSE and nothing changed otherwise.
BOOL BeginDrawLayer(HDC dc, HDRAWLAYER layer);
// FALSE and nothing kept when dc was not drawing into this layer, or when
// the drawing changed dc's target, mapping or clip (what it wrote within
// the first clip is put all the same).
BOOL EndDrawLayer(HDC dc, HDRAWLAYER layer);
// Puts the pixels kept again, as they were drawn. FALSE and nothing drawn
// when the layer holds nothing, or dc's target, origin, mapping or clip
// differ from those the pixels were drawn with.
BOOL PutDrawLayer(HDC dc, HDRAWLAYER layer);
