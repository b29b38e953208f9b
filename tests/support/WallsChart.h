// WallsChart: an axis panel whose walls sit at a fixed rectangle, drawn
// without axes or a buffer straight into a bitmap, so that two roads of
// drawing the same series can be compared pixel for pixel; and what a
// drawing left: the count of drawing calls and the canvas's pen and brush;
// and where two such pictures differ.
#pragma once

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotSeries.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class FixedWallsPanel : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    TRect walls{40, 20, 380, 230};
    int draws = 0;   // whole drawings finished
    void CalcWallsRect() override {
        RecalcWidthHeight(walls);
        CalcSize3DWalls();
    }
    void DoOnAfterDraw() override {
        ++draws;
        TCustomAxisPanel::DoOnAfterDraw();
    }
};

// Every change of a canvas: one per drawing call on it.
struct CanvasChangeCounter : TObject {
    int hits = 0;
    void Hit(TObject*) { ++hits; }
};

struct WallsDrawing {
    int calls = 0;   // drawing calls on the bitmap's canvas
    // The canvas as the drawing leaves it.
    TColor penColor = clNone, brushColor = clNone;
    TPenStyle penStyle = psSolid;
    TBrushStyle brushStyle = bsSolid;
    int penWidth = 0;
};

struct WallsChart {
    std::unique_ptr<TBitmap> bitmap{new TBitmap()};   // outlives the panel's canvas
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    FixedWallsPanel* chart = new FixedWallsPanel(owner.get());
    TPlotCanvas3D& canvas = *static_cast<TPlotCanvas3D*>(chart->Canvas3D());

    WallsChart(int width, int height, const TRect& walls, TPixelFormat format = pf32bit, bool view3D = false) {
        bitmap->SetPixelFormat(format);
        bitmap->SetSize(width, height);
        chart->walls = walls;
        chart->SetView3D(view3D);
        chart->SetAxisVisible(false);
        canvas.SetUseBuffer(false);
    }

    int Width() const { return bitmap->Width(); }
    int Height() const { return bitmap->Height(); }
    TRect Bounds() const { return TRect(0, 0, Width(), Height()); }

    // The whole chart on a white bitmap.
    WallsDrawing Draw() {
        Prepare();
        CanvasChangeCounter counter;
        bitmap->Canvas()->OnChange = TNotifyEvent(&counter, &CanvasChangeCounter::Hit);
        chart->InternalDraw(Bounds());
        bitmap->Canvas()->OnChange = nullptr;
        WallsDrawing d;
        d.calls = counter.hits;
        d.penColor = canvas.Pen()->Color();
        d.penStyle = canvas.Pen()->Style();
        d.penWidth = canvas.Pen()->Width();
        d.brushColor = canvas.Brush()->Color();
        d.brushStyle = canvas.Brush()->Style();
        return d;
    }
    // The same with a global choice of road set one way for this drawing only.
    WallsDrawing Draw(bool& road, bool on) {
        const bool saved = road;
        road = on;
        WallsDrawing d = Draw();
        road = saved;
        return d;
    }

    TColor At(int x, int y) const { return bitmap->Canvas()->Pixels(x, y); }
    // Every pixel, row by row, as At() gives them (a 32-bit picture read from
    // its rows at once: a pixel-by-pixel read of a large picture is slow).
    std::vector<TColor> Picture() const {
        std::vector<TColor> picture;
        picture.reserve(static_cast<size_t>(Width()) * static_cast<size_t>(Height()));
        for (int y = 0; y < Height(); ++y) {
            if (bitmap->PixelFormat() != pf32bit) {
                for (int x = 0; x < Width(); ++x) picture.push_back(At(x, y));
                continue;
            }
            const auto* row = static_cast<const unsigned char*>(bitmap->ScanLine(y));
            for (int x = 0; x < Width(); ++x, row += 4)
                picture.push_back(static_cast<TColor>(row[2] | (row[1] << 8) | (row[0] << 16)));
        }
        return picture;
    }
    int PixelBytes() const { return bitmap->PixelFormat() == pf32bit ? 4 : 3; }
    // The rows' bytes as they are, the unused byte of a 32-bit pixel included.
    std::vector<unsigned char> Bytes() const {
        const size_t rowBytes = static_cast<size_t>(Width()) * static_cast<size_t>(PixelBytes());
        std::vector<unsigned char> bytes(rowBytes * static_cast<size_t>(Height()));
        for (int y = 0; y < Height(); ++y)
            std::memcpy(&bytes[rowBytes * static_cast<size_t>(y)], bitmap->ScanLine(y), rowBytes);
        return bytes;
    }

private:
    void Prepare() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(Bounds());
        canvas.InitWindow(bitmap->Canvas(), chart->View3DOptions(), clWhite, chart->View3D(), Bounds());
        canvas.ResetState();
        chart->ChartBounds = Bounds();
    }
};

// Where two pictures differ, "" where they do not: the count of differing
// pixels and the first of them. A picture holds its rows one after the other,
// `width` pixels of `perPixel` entries each (Picture(): one colour a pixel;
// Bytes(): PixelBytes() bytes).
template <class T>
std::string PictureDifference(const std::vector<T>& a, const std::vector<T>& b, int width, int perPixel = 1) {
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    if (a == b) return "";
    const size_t step = static_cast<size_t>(perPixel), w = static_cast<size_t>(width);
    size_t differ = 0, first = 0;
    for (size_t p = 0; p < a.size() / step; ++p)
        if (!std::equal(a.begin() + p * step, a.begin() + (p + 1) * step, b.begin() + p * step) && differ++ == 0)
            first = p;
    if (differ == 0) return "";
    return std::to_string(differ) + " pixels, first at (" + std::to_string(first % w) + ", " +
           std::to_string(first / w) + ")";
}
