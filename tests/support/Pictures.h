// Pictures: a blank bitmap for the pixel tests of the drawing units to draw on.
#pragma once

#include "platform/gdi/Graphics.h"

#include <memory>

// A 24-bit bitmap of w x h pixels filled with background.
inline std::unique_ptr<TBitmap> Surface(int w, int h, TColor background) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(background);
    b->Canvas()->FillRect(TRect(0, 0, w, h));
    return b;
}
