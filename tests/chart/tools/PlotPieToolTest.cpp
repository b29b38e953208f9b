// The pie tool: the slice under the mouse outlined in the pen's colour (black
// or white where the slice has that colour), the outline kept by every
// drawing while the slice has the focus and no other outline left on a shown
// chart as the mouse moves on, exploding in steps, and no series.
#include "chart/tools/PlotPieTool.h"

#include "chart/engine/Chart.h"
#include "chart/series/PlotPie.h"

#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"
#include "support/ChartBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// A 2D pie of two halves on a 220 x 220 bitmap: centre (110, 110), radii
// 100; slice 0 is the upper half, slice 1 the lower.
struct PieToolChart : ChartOnBitmap {
    TPieSeries* pie = new TPieSeries(chart.get());
    TPieTool* tool = new TPieTool(chart.get());
    explicit PieToolChart(TColor upper = clRed, TColor lower = clBlue) : ChartOnBitmap(false, 220, 220) {
        chart->AddSeries(pie);
        pie->Marks()->SetVisible(false);
        pie->Add(1, AnsiString(), upper);
        pie->Add(1, AnsiString(), lower);
        chart->Tools()->Add(tool);
        tool->SetSeries(pie);
        Draw();
    }
    void Draw() {
        target->Canvas()->Brush()->SetColor(clWhite);
        target->Canvas()->FillRect(TRect(0, 0, 220, 220));
        pie->DoBeforeDrawChart();
        pie->CalcZOrder();
        pie->CalcDepthPositions();
        pie->CalcFirstLastVisibleIndex();
        pie->DoBeforeDrawValues();
        pie->DrawAllValues();
        pie->DoAfterDrawValues();
        tool->ChartEvent(cteAfterDraw);
    }
    void Move(int x, int y) { tool->ChartMouseEvent(cmeMove, mbLeft, {}, x, y); }
};

TEST(PieTool, TheFocusedSliceIsOutlinedAtEveryDrawing) {
    struct Case {
        TColor pen, upper, outline;
    };
    const Case cases[] = {
        {clYellow, clRed, clYellow},  // the pen's own colour
        {clRed, clRed, clBlack},      // the slice has the pen's colour: black
        {clBlack, clBlack, clWhite},  // ... and white for a black pen
    };
    for (const Case& c : cases) {
        PieToolChart p(c.upper);
        p.tool->Pen()->SetColor(c.pen);
        EXPECT_EQ(p.Pixel(110, 11), c.upper);
        p.Move(110, 50);
        ASSERT_EQ(p.tool->Slice(), 0);
        p.Draw();
        EXPECT_EQ(p.Pixel(110, 11), c.outline) << "the upper slice's rim";
        EXPECT_EQ(p.Pixel(110, 60), c.upper) << "unfilled";
        EXPECT_EQ(p.Pixel(110, 208), clBlue) << "the lower slice stays";
        // Moving to the other slice outlines that one in the next drawing.
        p.Move(110, 170);
        EXPECT_EQ(p.tool->Slice(), 1);
        p.Draw();
        EXPECT_EQ(p.Pixel(110, 11), c.upper);
        EXPECT_NE(p.Pixel(110, 208), clBlue);
        // Off the pie nothing is focused.
        p.Move(215, 215);
        EXPECT_EQ(p.tool->Slice(), -1);
        p.Draw();
        EXPECT_EQ(p.Pixel(110, 208), clBlue);
    }
}

TEST(PieTool, ExplodeStepsOutAndComesBack) {
    PieToolChart p;
    p.tool->Style = ptExplode;
    p.Move(110, 50);
    EXPECT_EQ(p.pie->ExplodedSlice()[0], 40);
    EXPECT_EQ(p.pie->ExplodedSlice()[1], 0);
    p.Move(110, 170);
    EXPECT_EQ(p.pie->ExplodedSlice()[0], 0);
    EXPECT_EQ(p.pie->ExplodedSlice()[1], 40);
    // The mouse never taken.
    EXPECT_FALSE(p.chart->CancelMouse);
}

// A pie on a shown chart, the mouse moved over it by messages on the
// chart's window and the outline read back from the window's picture.
TEST(PieTool, OnAShownChartOnlyTheSliceUnderTheMouseIsOutlined) {
    std::unique_ptr<TForm> form{new TForm(nullptr)};
    auto* chart = new TChart(form.get());
    chart->SetParent(form.get());
    chart->SetBounds(0, 0, 300, 300);
    chart->SetView3D(false);
    chart->Legend()->SetVisible(false);
    auto* pie = new TPieSeries(chart);
    chart->AddSeries(pie);
    pie->Marks()->SetVisible(false);
    pie->Add(1, AnsiString(), clRed);     // upper right quarter
    pie->Add(1, AnsiString(), clBlue);    // upper left quarter
    pie->Add(2, AnsiString(), clYellow);  // lower half
    auto* tool = new TPieTool(chart);
    chart->Tools()->Add(tool);
    tool->SetSeries(pie);
    tool->Pen()->SetColor(clLime);
    form->SetBounds(10, 10, 320, 320);
    form->Show();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) Application->ProcessMessages();
        FlushPaint();
    };
    settle();
    const TRect circle = pie->CircleRect();
    const int cx = (circle.Left + circle.Right) / 2, cy = (circle.Top + circle.Bottom) / 2;
    // Outline pixels in the red quarter and in the yellow half, each away
    // from the lines the slices share.
    struct Outlines {
        int red = 0, yellow = 0;
    };
    const auto moveTo = [&](int x, int y) {
        SendMessage(chart->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        settle();
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "pietool-shown.png";
        EXPECT_TRUE(SaveWindowToPng(chart->Handle(), file.string().c_str()));
        TBitmap shot;
        shot.LoadFromFile(file.string().c_str());
        std::filesystem::remove(file);
        Outlines o;
        for (int py = circle.Top - 4; py <= circle.Bottom + 4; ++py)
            for (int px = circle.Left - 4; px <= circle.Right + 4; ++px) {
                if (ColorToRGB(shot.Canvas()->Pixels(px, py)) != ColorToRGB(clLime)) continue;
                if (px > cx + 6 && py < cy - 6) ++o.red;
                if (py > cy + 6) ++o.yellow;
            }
        return o;
    };
    Outlines o = moveTo(cx + 30, cy - 40);
    ASSERT_EQ(tool->Slice(), 0);
    EXPECT_GT(o.red, 0);
    EXPECT_EQ(o.yellow, 0);
    o = moveTo(cx - 20, cy + 50);
    ASSERT_EQ(tool->Slice(), 2);
    EXPECT_EQ(o.red, 0) << "the slice the mouse left keeps no outline";
    EXPECT_GT(o.yellow, 0);
    o = moveTo(2, 2);
    EXPECT_EQ(tool->Slice(), -1);
    EXPECT_EQ(o.red + o.yellow, 0) << "off the pie nothing is outlined";
}

TEST(PieTool, NothingWithoutASeries) {
    PieToolChart p;
    p.tool->SetSeries(nullptr);
    p.Move(110, 50);
    EXPECT_EQ(p.tool->Slice(), -1);
    p.Draw();
    EXPECT_EQ(p.Pixel(110, 11), clRed);
    EXPECT_EQ(p.tool->Pen()->Width(), 4);
    EXPECT_EQ(p.tool->Description(), "Pie Slices");
}

}  // namespace
