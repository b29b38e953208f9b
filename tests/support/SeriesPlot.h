// SeriesPlot: a 200x150 bitmap with a chart whose axes map values 0..100 onto
// pixels 10..110 (X value v is pixel 10 + v, Y value v is pixel 110 - v), in
// 2D or 3D, for drawing one series at a time and reading its pixels; and a
// chart on a form for the stream round trip of series.
#pragma once

#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotCanvas.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include <initializer_list>
#include <memory>
#include <utility>

struct SeriesPlot {
    std::unique_ptr<TBitmap> bitmap{new TBitmap};
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    TCustomAxisPanel* chart = new TCustomAxisPanel(owner.get());
    TPlotCanvas3D& canvas = *static_cast<TPlotCanvas3D*>(chart->Canvas3D());

    explicit SeriesPlot(bool is3D = false) {
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetSize(200, 150);
        chart->SetView3D(is3D);
        canvas.SetUseBuffer(false);
        canvas.InitWindow(bitmap->Canvas(), is3D ? chart->View3DOptions() : nullptr, clWhite, is3D,
                          TRect(0, 0, 200, 150));
        canvas.ResetState();
        chart->RecalcWidthHeight(TRect(10, 10, 110, 110));
        chart->BottomAxis()->SetMinMax(0, 100);
        chart->LeftAxis()->SetMinMax(0, 100);
        if (is3D) {
            chart->SeriesDepth = chart->SeriesRise = chart->Width3D = 20;
            canvas.Projection(20, TRect(0, 0, 200, 150), chart->ChartRect);
        }
    }

    template <class S>
    S* Add(std::initializer_list<std::pair<double, double>> points = {}, TColor color = clRed) {
        auto* s = new S(owner.get());
        chart->AddSeries(s);
        s->SetSeriesColor(color);
        for (auto [x, y] : points) s->AddXY(x, y);
        return s;
    }
    void Layout(TChartSeries* s) {
        chart->CalcAxesScales();
        s->CalcDepthPositions();
        s->CalcFirstLastVisibleIndex();
    }
    void Draw(TChartSeries* s) {
        Layout(s);
        s->DrawAllValues();
    }
    TColor At(int x, int y) { return bitmap->Canvas()->Pixels(x, y); }
    int Count(TColor c, const TRect& r = TRect(0, 0, 200, 150)) {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) n += At(x, y) == c;
        return n;
    }
};

// A form holding one chart, for writing series out and reading them back.
struct SeriesForm {
    std::unique_ptr<TForm> form{new TForm(nullptr)};
    TCustomAxisPanel* chart;
    SeriesForm() {
        RegisterClasses({TCustomAxisPanel::StaticClass()});
        static_cast<TComponent*>(form.get())->SetName("SeriesForm");
        chart = new TCustomAxisPanel(form.get());
        static_cast<TComponent*>(chart)->SetName("Chart1");
        chart->SetParent(form.get());
    }
    template <class S>
    S* Add(const char* name) {
        auto* s = new S(form.get());
        s->SetName(name);
        chart->AddSeries(s);
        return s;
    }
};
