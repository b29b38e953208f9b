// PlotRectBatch: series items put down as solid rectangles.
#include "chart/series/PlotRectBatch.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/PolyStamp.h"

#include <typeinfo>

bool PlotRectBatching = true;

bool TPlotRectBatch::CanDraw(TCanvas3D* Canvas) {
    // A canvas of another kind may draw lines and rectangles its own way.
    if (!PlotRectBatching || !Canvas || typeid(*Canvas) != typeid(TPlotCanvas3D) || Canvas->Metafiling) return false;
    const HDC dc = Canvas->GetHandle();
    return dc && GetMapMode(dc) == MM_TEXT && GetROP2(dc) == R2_COPYPEN;
}

bool TPlotRectBatch::PenInk(TCanvas3D* Canvas, bool& Visible, COLORREF& Color) {
    TPen* pen = Canvas->Pen();
    // A hidden pen keeps the canvas pen's mode, which a fill uses too.
    if (pen->Mode() != pmCopy) return false;
    Visible = pen->Style() != psClear;
    if (!Visible) return true;
    if (pen->Style() != psSolid || pen->Width() > 1 || pen->Color() == clNone) return false;
    Color = static_cast<COLORREF>(ColorToRGB(pen->Color())) & 0xFFFFFF;
    return true;
}

bool TPlotRectBatch::BrushInk(TCanvas3D* Canvas, COLORREF& Color) {
    TBrush* brush = Canvas->Brush();
    if (brush->Style() != bsSolid || brush->Bitmap() || brush->Color() == clNone) return false;
    Color = static_cast<COLORREF>(ColorToRGB(brush->Color())) & 0xFFFFFF;
    return true;
}

bool TPlotRectBatch::Draw(TCanvas3D* Canvas) {
    if (FRects.empty()) return true;
    TCanvas* rc = Canvas->ReferenceCanvas();
    rc->OnChanging(rc);
    const bool drawn = PolyFillRects(Canvas->GetHandle(), FRects.data(), FColors.data(), static_cast<int>(FRects.size()));
    rc->OnChange(rc);
    Clear();
    return drawn;
}
