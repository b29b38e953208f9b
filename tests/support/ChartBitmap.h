// ChartBitmap: a chart whose canvas draws straight onto a white 24-bit
// bitmap, with the chart rectangle set by the test, so that titles, legend
// and walls can be drawn and measured one step at a time; and pixel counts.
#pragma once

#include "chart/engine/Chart.h"

#include <memory>
#include <vector>

inline std::unique_ptr<TBitmap> WhiteChartBitmap(int width, int height) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    bitmap->Canvas()->Brush()->SetColor(clWhite);
    bitmap->Canvas()->FillRect(TRect(0, 0, width, height));
    return bitmap;
}

inline int CountColor(TCanvas* canvas, const TRect& area, TColor color) {
    int count = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) count += canvas->Pixels(x, y) == color;
    return count;
}

// Every pixel of a 32-bit bitmap, row by row, as Pixels() gives them: read
// from its rows at once, as a pixel-by-pixel read of a large picture is slow.
inline std::vector<TColor> BitmapPicture(TBitmap* bitmap) {
    std::vector<TColor> picture;
    picture.reserve(static_cast<size_t>(bitmap->Width()) * static_cast<size_t>(bitmap->Height()));
    for (int y = 0; y < bitmap->Height(); ++y) {
        const auto* row = static_cast<const unsigned char*>(bitmap->ScanLine(y));
        for (int x = 0; x < bitmap->Width(); ++x, row += 4)
            picture.push_back(static_cast<TColor>(row[2] | (row[1] << 8) | (row[0] << 16)));
    }
    return picture;
}

inline int CountNotColor(TCanvas* canvas, const TRect& area, TColor color) {
    return (area.Right - area.Left) * (area.Bottom - area.Top) - CountColor(canvas, area, color);
}

struct ChartOnBitmap {
    std::unique_ptr<TChart> chart;
    std::unique_ptr<TBitmap> target;

    explicit ChartOnBitmap(bool is3D = false, int width = 400, int height = 300)
        : chart(new TChart(nullptr)), target(WhiteChartBitmap(width, height)) {
        chart->SetView3D(is3D);
        chart->SetBounds(0, 0, width, height);
        Begin(TRect(10, 10, width - 10, height - 10));
    }
    // Binds the canvas to the bitmap and sets the chart rectangle.
    void Begin(const TRect& chartRect) {
        TCanvas3D* canvas = chart->Canvas3D();
        canvas->SetUseBuffer(false);
        chart->ChartBounds = canvas->InitWindow(target->Canvas(), chart->View3DOptions(), clWhite, chart->View3D(),
                                                TRect(0, 0, target->Width(), target->Height()));
        canvas->ResetState();
        chart->RecalcWidthHeight(chartRect);
    }
    // The 3D sizes and the projection for the current chart rectangle.
    void Project() {
        chart->CalcWallsRect();
        chart->Canvas3D()->Projection(chart->Width3D, chart->ChartBounds, chart->ChartRect);
    }
    TCanvas* Canvas() const { return target->Canvas(); }
    TColor Pixel(int x, int y) const { return target->Canvas()->Pixels(x, y); }
    int FontHeight(TPlotFont* font) {
        chart->Canvas3D()->AssignFont(font);
        return chart->Canvas3D()->GetFontHeight();
    }
    int TextWidth(TPlotFont* font, const AnsiString& text) {
        chart->Canvas3D()->AssignFont(font);
        return chart->Canvas3D()->TextWidth(text);
    }
};

// The whole chart drawn onto the bitmap through the panel's drawing entry.
inline void RenderChart(TCustomChart* chart, TBitmap* bitmap) {
    chart->Draw(bitmap->Canvas(), TRect(0, 0, bitmap->Width(), bitmap->Height()));
}
