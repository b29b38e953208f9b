// PlotTypePictures: the small picture of a series or tool class, which the
// series list, the series page's header and the tool lists show. Each is a
// named bitmap under the class's name, made on first need: a series class's
// from the sample its gallery entry draws, a tool's drawn for its class: what
// the tool shows or does on a chart (a class with no drawing of its own shows
// the sign of its family: series, axis or other tools).
#pragma once

class TObject;

constexpr int PlotTypePictureSize = 16;

// Registers the picture of the element's class unless it has one.
void PlotEnsureTypePicture(TObject* Element);
