// Histogram series: bars that touch, widths from the points per page, the
// outline and separators, clicks, an empty series, the sub-gallery and the
// sideways variant.
#include "chart/functions/StatChar.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "platform/win/Forms.h"
#include "support/ChartOnAForm.h"
#include "support/FormTest.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Plot : SeriesPlot {
    Plot() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
        chart->BottomAxis()->SetMinMax(-0.5, 3.5);   // 25 pixels a point
    }
};

TEST(Histogram, BarsTouchAndSpanHalfwayToTheirNeighbours) {
    Plot p;
    auto* h = p.Add<THistogramSeries>({{0, 40}, {1, 80}, {2, 20}, {3, 60}}, clRed);
    h->Pen()->SetVisible(false);
    p.Draw(h);
    // A row low enough to cross every bar: red from the first bar's left edge
    // to the last one's right edge, no gap.
    const int y = 110 - 10;
    int red = 0;
    for (int x = 0; x < 200; ++x) red += p.At(x, y) == clRed;
    EXPECT_GE(red, 99);
    EXPECT_LE(red, 102);
    EXPECT_EQ(p.At(10 + 37, 110 - 70), clRed);    // point 1 (80) is tall
    EXPECT_EQ(p.At(10 + 62, 110 - 70), clWhite);  // point 2 (20) is not
    EXPECT_EQ(h->Clicked(10 + 37, 110 - 70), 1);
    EXPECT_EQ(h->Clicked(10 + 62, 110 - 70), -1);
    const TRect r0 = h->CalcRect(0), r1 = h->CalcRect(1);
    EXPECT_EQ(r1.Left, r0.Right - 1);   // neighbours share one pixel column
    EXPECT_EQ(r0.Right - r0.Left, 24);
}

TEST(Histogram, PointsPerPageAndEmptySeries) {
    Plot p;
    auto* h = p.Add<THistogramSeries>({{0, 40}, {1, 80}, {2, 20}, {3, 60}});
    p.Layout(h);
    p.chart->SetMaxPointsPerPage(2);
    EXPECT_EQ(h->VisiblePoints(), 2);
    const TRect r = h->CalcRect(h->FirstDisplayedIndex());
    EXPECT_EQ(r.Right - r.Left, 50);
    auto* empty = p.Add<THistogramSeries>();
    p.chart->SetMaxPointsPerPage(0);
    EXPECT_EQ(empty->VisiblePoints(), 0);
    EXPECT_EQ(empty->CalcRect(0), TRect(0, 0, 0, 0));   // no division by zero
    int l = 0, r2 = 0;
    empty->CalcHorizMargins(l, r2);
    EXPECT_EQ(l, 0);
}

TEST(Histogram, OutlineSeparatorsAndSubGallery) {
    Plot p;
    auto* h = p.Add<THistogramSeries>({{0, 40}, {1, 80}}, clYellow);
    h->Pen()->SetColor(clBlack);
    h->LinesPen()->SetVisible(true);
    h->LinesPen()->SetColor(clBlue);
    p.Draw(h);
    h->CalcRect(0);   // the bars are laid out in order
    const TRect r1 = h->CalcRect(1);
    EXPECT_EQ(p.At(r1.Left + 5, r1.Top), clBlack);           // the top outline
    EXPECT_EQ(p.At(r1.Left, 110 - 20), clBlue);              // the separator
    int n = 0;
    h->CreateSubGallery([&](const AnsiString&) { ++n; });
    EXPECT_EQ(n, 5);
    h->SetSubGallery(h, 4);
    EXPECT_EQ(h->Transparency(), 30);
    h->SetSubGallery(h, 1);
    EXPECT_EQ(h->Brush()->Style(), bsClear);
    EXPECT_EQ(h->GetEditorClass(), "THistogramSeriesEditor");
}

TEST(Histogram, SidewaysBarsGrowFromTheLeft) {
    SeriesPlot p;
    p.bitmap->Canvas()->Brush()->SetColor(clWhite);
    p.bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
    p.chart->LeftAxis()->SetMinMax(-0.5, 3.5);
    auto* h = new THorizHistogramSeries(p.owner.get());
    p.chart->AddSeries(h);
    h->SetSeriesColor(clRed);
    h->Pen()->SetVisible(false);
    for (int k = 0; k < 4; ++k) h->AddXY(20 + k * 20, k);
    p.Draw(h);
    EXPECT_FALSE(h->YIsMandatory());
    EXPECT_EQ(p.At(10 + 5, 110 - 12), clRed);
    EXPECT_EQ(p.At(10 + 30, 110 - 12), clWhite);   // point 0 is 20 long
    EXPECT_EQ(p.At(10 + 75, 110 - 87), clRed);     // point 3 is 80 long
}

}  // namespace

// Charts at their real size on a shown form, read back from the window, in
// 2D and in 3D views turned either way (a view turned to the left draws the
// bars from the last to the first).
class HistogramOnAForm : public ChartOnAForm {};

TEST_F(HistogramOnAForm, BarsShowWholeInEveryView) {
    auto* chart = NewChartOnForm();
    const double values[] = {40, 80, 20, 60, 70};
    for (bool sideways : {false, true}) {
        chart->FreeAllSeries();
        THistogramSeries* h = sideways ? new THorizHistogramSeries(FForm) : new THistogramSeries(FForm);
        chart->AddSeries(h);
        h->Marks()->SetVisible(false);
        for (int i = 0; i < 5; ++i) {
            if (sideways) h->AddXY(values[i], i);
            else h->AddXY(i, values[i]);
        }
        (sideways ? chart->BottomAxis() : chart->LeftAxis())->SetMinMax(0, 100);
        (sideways ? chart->LeftAxis() : chart->BottomAxis())->SetMinMax(-0.5, 4.5);
        FForm->Show();
        // Each view in a colour of its own: a drawing that fails leaves the
        // last view's colour in the window.
        const TColor colours[] = {clRed, clBlue, clGreen, clPurple};
        for (int k = 0; k < 4; ++k) {
            const View& v = Views[k];
            h->SetSeriesColor(colours[k]);
            ShowView(chart, v);
            auto at = [&](double position, double value) {
                const int p = sideways ? h->CalcYPosValue(position) : h->CalcXPosValue(position);
                const int q = sideways ? h->CalcXPosValue(value) : h->CalcYPosValue(value);
                const TPoint pt = sideways ? TPoint(q, p) : TPoint(p, q);
                const TPoint s = v.is3D ? chart->Canvas3D()->Calculate3DPosition(pt, h->MiddleZ) : pt;
                return GetWindowPixel(FForm->Handle(), s.x, s.y);
            };
            const COLORREF colour = static_cast<COLORREF>(ColorToRGB(colours[k]));
            const char* name = sideways ? " sideways" : " upright";
            // Inside every bar, and where two bars meet below both tops.
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(at(i, values[i] / 2), colour) << "rotation " << v.rotation << name << ", bar " << i;
            for (int i = 1; i < 5; ++i)
                EXPECT_EQ(at(i - 0.5, 10), colour) << "rotation " << v.rotation << name << ", between " << i - 1 << " and " << i;
        }
    }
}

TEST_F(HistogramOnAForm, ClickingABarNamesThatBarInEveryView) {
    auto* chart = NewChartOnForm();
    SeriesClicks clicks(chart);
    auto* h = new THistogramSeries(FForm);
    chart->AddSeries(h);
    h->Marks()->SetVisible(false);
    for (int i = 0; i < 5; ++i) h->AddXY(i, 20 + 15 * i);
    chart->LeftAxis()->SetMinMax(0, 100);
    chart->BottomAxis()->SetMinMax(-0.5, 4.5);
    FForm->Show();
    for (const View& v : Views) {
        ShowView(chart, v);
        for (int i = 0; i < 5; ++i) {
            const TPoint p(h->CalcXPos(i), h->CalcYPosValue((20 + 15 * i) / 2.0));
            const TPoint s = v.is3D ? chart->Canvas3D()->Calculate3DPosition(p, h->MiddleZ) : p;
            clicks.indexes.clear();
            SendMessage(chart->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(s.x, s.y));
            SendMessage(chart->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(s.x, s.y));
            Settle();
            EXPECT_EQ(clicks.indexes, std::vector<int>{i}) << "rotation " << v.rotation << ", bar " << i;
        }
    }
}

// Separators run from the axis up to the lower of the two neighbouring tops,
// their upper end left out as a line's end is: the corner stays the
// outline's or the bar's, and with the outline hidden they reach the lower
// top itself, one pixel further, and no further.
TEST_F(HistogramOnAForm, SeparatorsEndAtTheLowerTop) {
    auto* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* h = new THistogramSeries(FForm);
    chart->AddSeries(h);
    h->Marks()->SetVisible(false);
    h->SetSeriesColor(clRed);
    h->Pen()->SetColor(clBlack);
    h->LinesPen()->SetVisible(true);
    h->LinesPen()->SetColor(clBlue);
    const double values[] = {40, 80, 20, 60};
    for (int i = 0; i < 4; ++i) h->AddXY(i, values[i]);
    chart->LeftAxis()->SetMinMax(0, 100);
    chart->BottomAxis()->SetMinMax(-0.5, 3.5);
    FForm->Show();
    const COLORREF blue = static_cast<COLORREF>(ColorToRGB(clBlue));
    for (bool pen : {true, false}) {
        h->Pen()->SetVisible(pen);
        Settle();
        h->CalcRect(0);
        for (int i = 1; i < 4; ++i) {
            const int left = h->CalcRect(i).Left;
            const int lowerTop = std::max(h->CalcYPos(i - 1), h->CalcYPos(i));
            const char* name = pen ? "outline shown" : "outline hidden";
            EXPECT_EQ(GetWindowPixel(chart->Handle(), left, lowerTop + 2), blue) << name << ", bar " << i;
            if (pen) {
                EXPECT_EQ(GetWindowPixel(chart->Handle(), left, lowerTop + 1), blue) << name << ", bar " << i;
                EXPECT_NE(GetWindowPixel(chart->Handle(), left, lowerTop), blue) << name << ", bar " << i;
            } else {
                EXPECT_EQ(GetWindowPixel(chart->Handle(), left, lowerTop), blue) << name << ", bar " << i;
                EXPECT_NE(GetWindowPixel(chart->Handle(), left, lowerTop - 1), blue) << name << ", bar " << i;
            }
        }
    }
}

// On an inverted bottom axis each bar still stands on its own point, in 2D
// and in the 3D views either way: every bar in a colour of its own is seen
// at its point, and a click there names it.
TEST_F(HistogramOnAForm, BarsStandOnTheirPointsOnAnInvertedAxis) {
    auto* chart = NewChartOnForm();
    SeriesClicks clicks(chart);
    auto* h = new THistogramSeries(FForm);
    chart->AddSeries(h);
    h->Marks()->SetVisible(false);
    h->Pen()->SetVisible(false);
    const TColor colours[] = {clRed, clBlue, clGreen, clPurple, clOlive};
    for (int i = 0; i < 5; ++i) h->AddXY(i, 20 + 15 * i, "", colours[i]);
    chart->LeftAxis()->SetMinMax(0, 100);
    chart->BottomAxis()->SetMinMax(-0.5, 4.5);
    chart->BottomAxis()->SetInverted(true);
    chart->LeftAxis()->Grid()->SetVisible(false);
    chart->BottomAxis()->Grid()->SetVisible(false);
    FForm->Show();
    for (const View& v : Views) {
        ShowView(chart, v);
        for (int i = 0; i < 5; ++i) {
            const TPoint p(h->CalcXPos(i), h->CalcYPosValue((20 + 15 * i) / 2.0));
            const TPoint s = v.is3D ? chart->Canvas3D()->Calculate3DPosition(p, h->MiddleZ) : p;
            EXPECT_EQ(GetWindowPixel(chart->Handle(), s.x, s.y), static_cast<COLORREF>(ColorToRGB(colours[i])))
                << "rotation " << v.rotation << ", bar " << i;
            clicks.indexes.clear();
            SendMessage(chart->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(s.x, s.y));
            SendMessage(chart->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(s.x, s.y));
            Settle();
            EXPECT_EQ(clicks.indexes, std::vector<int>{i}) << "rotation " << v.rotation << ", bar " << i;
        }
    }
}
