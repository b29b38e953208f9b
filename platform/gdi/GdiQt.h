// GdiQt: the Qt side of the drawing layer, for platform .cpp files only (never
// include it from a header): the image behind a surface for presenting it,
// the QFont a font handle stands for, and the one Qt application object that
// fonts and windows need.
#pragma once

#include "platform/gdi/GdiSurface.h"

#include <QFont>
#include <QImage>
#include <QRegion>

// The surface's pixels (Format_RGB32). Valid until the surface is resized or destroyed.
QImage& GdiSurfaceImage(GdiSurface* surface);
// The Qt font a font handle is drawn with (face substituted, pixel size at 96 dpi).
QFont GdiQFont(HFONT font);
// The exact shape of a region handle (empty for none or an invalid handle).
QRegion GdiQRegion(HRGN region);
// Creates the QApplication when there is none yet, and registers the bundled
// fonts once. Every use of fonts goes through it.
void EnsureGdiQtApplication();
