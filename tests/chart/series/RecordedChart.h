// RecordedChart: a chart whose canvas draws onto a white bitmap and records
// the lines, shapes and texts it is asked to draw (with the pen and brush
// colour in force), so that a series' drawing can be checked call by call;
// and the steps of the chart's drawing pipeline for one series.
#pragma once

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"

#include "support/ChartBitmap.h"

#include <memory>
#include <string>
#include <vector>

// Drawing goes through a canvas that first logs the request as a DrawCall and then passes it to
// the base canvas, so one run yields both a call list and real pixels. RecordedChart sets up the
// chart, bitmap and canvas in its constructor. A test then calls Add, fills the series, calls
// Draw, and looks at the canvas' Calls or at Pixel. The log keeps growing over several draws until
// Clear is called.
struct DrawCall {
    // Matched by exact text in Count and Of. The names differ from the methods in places:
    // LineWithZ is logged as "Line", while the plain Line is "Line2D".
    std::string Op;
    std::vector<int> Args;
    AnsiString Text;
    TColor Pen = clNone;
    TColor Brush = clNone;
    bool PenClear = false;
    bool BrushClear = false;
};

class RecordingCanvas3D : public TPlotCanvas3D {
public:
    // In call order. When a base method draws through another overridden method, that inner call
    // is logged as well, after the outer one.
    std::vector<DrawCall> Calls;
    // Switching this off stops the log only; drawing still reaches the base canvas and
    // Invalidations still counts.
    bool Recording = true;
    // Times the chart asked for a repaint (the buffer was made dirty).
    int Invalidations = 0;
    void Invalidate() override {
        ++Invalidations;
        TPlotCanvas3D::Invalidate();
    }

    // Leaves Invalidations and Recording as they are.
    void Clear() { Calls.clear(); }
    int Count(const std::string& op) const {
        int n = 0;
        for (const DrawCall& c : Calls) n += c.Op == op;
        return n;
    }
    // Returns copies in their original order, so the result stays valid after Clear or further
    // drawing.
    std::vector<DrawCall> Of(const std::string& op) const {
        std::vector<DrawCall> r;
        for (const DrawCall& c : Calls)
            if (c.Op == op) r.push_back(c);
        return r;
    }

    void LineWithZ(int x0, int y0, int x1, int y1, int z) override {
        Record("Line", {x0, y0, x1, y1, z});
        TPlotCanvas3D::LineWithZ(x0, y0, x1, y1, z);
    }
    void MoveTo3D(int x, int y, int z) override {
        Record("MoveTo", {x, y, z});
        TPlotCanvas3D::MoveTo3D(x, y, z);
    }
    void EllipseWithZ(int x1, int y1, int x2, int y2, int z) override {
        Record("Ellipse", {x1, y1, x2, y2, z});
        TPlotCanvas3D::EllipseWithZ(x1, y1, x2, y2, z);
    }
    void TriangleWithZ(const TPoint& p1, const TPoint& p2, const TPoint& p3, int z) override {
        Record("Triangle", {p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, z});
        TPlotCanvas3D::TriangleWithZ(p1, p2, p3, z);
    }
    void TextOut3D(int x, int y, int z, const AnsiString& text) override {
        // The fourth number is the text alignment in force at the call, which the caller set
        // beforehand and does not pass.
        Record("Text", {x, y, z, GetTextAlign()}, text);
        TPlotCanvas3D::TextOut3D(x, y, z, text);
    }
    void RotateLabel3D(int x, int y, int z, const AnsiString& text, double angle) override {
        // The cast drops the fraction, so 89.9 degrees is logged as 89.
        Record("RotatedText", {x, y, z, static_cast<int>(angle)}, text);
        TPlotCanvas3D::RotateLabel3D(x, y, z, text, angle);
    }
    void DoHorizLine(int x0, int x1, int y) override {
        Record("HLine", {x0, x1, y});
        TPlotCanvas3D::DoHorizLine(x0, x1, y);
    }
    void DoVertLine(int x, int y0, int y1) override {
        Record("VLine", {x, y0, y1});
        TPlotCanvas3D::DoVertLine(x, y0, y1);
    }
    void HorizLine3D(int left, int right, int y, int z) override {
        Record("HLine3D", {left, right, y, z});
        TPlotCanvas3D::HorizLine3D(left, right, y, z);
    }
    void VertLine3D(int x, int top, int bottom, int z) override {
        Record("VLine3D", {x, top, bottom, z});
        TPlotCanvas3D::VertLine3D(x, top, bottom, z);
    }
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override {
        Record("Arc", {x1, y1, x2, y2, x3, y3, x4, y4});
        TPlotCanvas3D::Arc(x1, y1, x2, y2, x3, y3, x4, y4);
    }
    void Arrow(bool filled, const TPoint& from, const TPoint& to, int headWidth, int headHeight, int z,
               double arrowPercent) override {
        // Neither filled nor arrowPercent is logged; a test cannot tell them from Args.
        Record("Arrow", {from.x, from.y, to.x, to.y, headWidth, headHeight, z});
        TPlotCanvas3D::Arrow(filled, from, to, headWidth, headHeight, z, arrowPercent);
    }
    void Polygon(const TPointArray& points) override {
        // Points are flattened to x, y pairs: (1,2), (3,4) becomes 1, 2, 3, 4. An empty array
        // gives empty Args.
        std::vector<int> a;
        for (const TPoint& p : points) {
            a.push_back(p.x);
            a.push_back(p.y);
        }
        Record("Polygon", a);
        TPlotCanvas3D::Polygon(points);
    }
    using TPlotCanvas3D::Polyline;
    // This override alone would hide the base's other Polyline overloads, hence the using
    // declaration above it.
    void Polyline(const TPointArray& points) override {
        std::vector<int> a;
        for (const TPoint& p : points) {
            a.push_back(p.x);
            a.push_back(p.y);
        }
        Record("Polyline", a);
        TPlotCanvas3D::Polyline(points);
    }
    void PlaneWithZ(const TPoint& p1, const TPoint& p2, const TPoint& p3, const TPoint& p4, int z) override {
        Record("Plane", {p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, z});
        TPlotCanvas3D::PlaneWithZ(p1, p2, p3, p4, z);
    }
    void Line(int x0, int y0, int x1, int y1) override {
        Record("Line2D", {x0, y0, x1, y1});
        TPlotCanvas3D::Line(x0, y0, x1, y1);
    }

private:
    // Runs before the base method, so the pen and brush are logged as the caller left them.
    void Record(const char* op, std::vector<int> args, const AnsiString& text = AnsiString()) {
        if (!Recording) return;
        // Filled by position, so Op, Args and Text must remain the first three fields of DrawCall,
        // in this order.
        DrawCall c{op, std::move(args), text};
        c.Pen = Pen()->Color();
        c.PenClear = Pen()->Style() == psClear;
        c.Brush = Brush()->Color();
        c.BrushClear = Brush()->Style() == bsClear;
        Calls.push_back(std::move(c));
    }
};

// A chart on a white bitmap with a recording canvas; by default 220 x 220
// with the chart rectangle (10, 10, 210, 210), axes 0..100.
struct RecordedChart {
    std::unique_ptr<TChart> chart{new TChart(nullptr)};
    std::unique_ptr<TBitmap> target;
    RecordingCanvas3D* canvas = new RecordingCanvas3D;

    explicit RecordedChart(bool is3D = false, int width = 220, int height = 220)
        : target(WhiteChartBitmap(width, height)) {
        // Installed before the other setup steps, so that they work on the recording canvas.
        chart->SetInternalCanvas(canvas);
        chart->SetView3D(is3D);
        chart->SetBounds(0, 0, width, height);
        // Set before InitWindow is given the bitmap's canvas, since Pixel reads the drawing from
        // that bitmap.
        canvas->SetUseBuffer(false);
        chart->ChartBounds = canvas->InitWindow(target->Canvas(), chart->View3DOptions(), clWhite, is3D,
                                                TRect(0, 0, width, height));
        canvas->ResetState();
        chart->RecalcWidthHeight(TRect(10, 10, width - 10, height - 10));
        // Fixed ranges keep the scale independent of the data: by default 200 pixels cover 100
        // units, 2 pixels a unit.
        chart->LeftAxis()->SetMinMax(0, 100);
        chart->BottomAxis()->SetMinMax(0, 100);
        if (is3D) {
            chart->CalcWallsRect();
            chart->RecalcWidthHeight(TRect(10, 10, width - 10, height - 10));
            // Takes the depth and both rectangles as input, so it has to follow the steps that
            // compute them.
            canvas->Projection(chart->Width3D, chart->ChartBounds, chart->ChartRect);
        }
    }
    // The series is owned by the chart and must not be deleted by the test. Its marks are hidden
    // so that their texts and frames stay out of the log.
    template <class S>
    S* Add() {
        auto* s = new S(chart.get());
        chart->AddSeries(s);
        s->Marks()->SetVisible(false);
        return s;
    }
    // The chart's drawing steps for one series.
    void Draw(TChartSeries* s) {
        chart->CalcAxesScales();
        s->DoBeforeDrawChart();
        s->CalcZOrder();
        s->CalcDepthPositions();
        s->CalcFirstLastVisibleIndex();
        // With no visible point the values are not drawn, and the before and after steps around
        // them are skipped as well.
        if (s->FirstDrawnIndex == -1) return;
        s->DoBeforeDrawValues();
        s->DrawAllValues();
        s->DoAfterDrawValues();
    }
    TColor Pixel(int x, int y) const { return target->Canvas()->Pixels(x, y); }
};
