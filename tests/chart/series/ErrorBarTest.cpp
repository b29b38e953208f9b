// The error, error bar and high-low series: whisker ends and caps, the cap
// width (and the pixels a cap inks on a shown chart), the extents with errors
// of either sign, whiskers of bars below the origin, and the high-low band
// with its brushes, null points, clicks, extents and the colour of its
// pieces in every view.
#include "chart/series/ErrorBar.h"

#include "chart/engine/Chart.h"
#include "platform/win/Forms.h"

#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"
#include "support/FormTest.h"
#include "support/SeriesPlot.h"
#include "tests/chart/series/RecordedChart.h"

#include <gtest/gtest.h>

namespace {
std::vector<std::vector<int>> Lines(const RecordingCanvas3D& c) {
    std::vector<std::vector<int>> r;
    for (const DrawCall& k : c.Calls)
        if (k.Op == "HLine" || k.Op == "VLine") {
            std::vector<int> v{k.Op == "HLine" ? 0 : 1};
            v.insert(v.end(), k.Args.begin(), k.Args.end());
            r.push_back(v);
        }
    return r;
}
}  // namespace

TEST(ErrorBar, WhiskerEndsAndCapsOfEveryStyle) {
    // {0, x0, x1, y} is a horizontal line, {1, x, y0, y1} a vertical one.
    using L = std::vector<std::vector<int>>;
    struct Case {
        TErrorSeriesStyle style;
        L lines;
    } cases[] = {
        {essLeft, {{0, 50, 30, 100}, {1, 30, 95, 106}}},
        {essRight, {{0, 50, 70, 100}, {1, 70, 95, 106}}},
        {essLeftRight, {{0, 50, 30, 100}, {1, 30, 95, 106}, {0, 50, 70, 100}, {1, 70, 95, 106}}},
        {essTop, {{1, 50, 100, 80}, {0, 45, 56, 80}}},
        {essBottom, {{1, 50, 100, 120}, {0, 45, 56, 120}}},
        {essTopBottom, {{1, 50, 100, 80}, {0, 45, 56, 80}, {1, 50, 100, 120}, {0, 45, 56, 120}}},
    };
    for (const Case& k : cases) {
        RecordedChart c;
        auto* s = c.Add<TErrorSeries>();
        s->SetErrorStyle(k.style);
        s->DrawError(50, 100, 11, 20, false);  // half of 11 is 5; a cap inks 11 pixels
        EXPECT_EQ(Lines(*c.canvas), k.lines) << k.style;
    }
    TErrorSeries s(nullptr);
    EXPECT_EQ(s.ErrorCapWidth(30), 30);  // 100 %
    s.SetErrorWidth(0);
    EXPECT_EQ(s.ErrorCapWidth(30), 30);  // 0: the bar's width
    s.SetErrorWidth(50);
    EXPECT_EQ(s.ErrorCapWidth(30), 15);
    s.SetErrorWidth(7);
    s.SetErrorWidthUnits(ewuPixels);
    EXPECT_EQ(s.ErrorCapWidth(30), 7);
}

TEST(ErrorBar, ExtentsCountErrorsByTheirSize) {
    TErrorSeries e(nullptr);
    EXPECT_EQ(e.MaxYValue(), 0);
    e.AddErrorBar(0, 10, -3);
    e.AddErrorBar(1, 5, 2);
    EXPECT_EQ(e.MaxYValue(), 13);
    EXPECT_EQ(e.MinYValue(), 3);
    EXPECT_EQ(e.GetErrorValue(0), -3);

    TErrorBarSeries b(nullptr);
    b.AddErrorBar(0, 10, -3);
    b.AddErrorBar(1, -4, -1);
    EXPECT_EQ(b.MaxYValue(), 13);
    EXPECT_EQ(b.MinYValue(), -5);
    EXPECT_EQ(b.ErrorStyle(), essTop);
}

TEST(ErrorBar, BarsWithWhiskersAwayFromTheOrigin) {
    RecordedChart c;
    c.chart->LeftAxis()->SetMinMax(-50, 50);
    auto* s = c.Add<TErrorBarSeries>();
    s->AddErrorBar(0, 20, 5);
    s->AddErrorBar(1, -30, -5);
    s->AddErrorBar(2, 10, 0);  // a bar without whisker
    c.Draw(s);
    const auto verticals = c.canvas->Of("VLine");
    ASSERT_EQ(verticals.size(), 2u);
    // Up from the end of the first bar, down from the end of the second, 10 pixels each.
    EXPECT_EQ(verticals[0].Args[1], s->CalcYPosValue(20));
    EXPECT_EQ(verticals[0].Args[2], s->CalcYPosValue(20) - 10);
    EXPECT_EQ(verticals[1].Args[1], s->CalcYPosValue(-30));
    EXPECT_EQ(verticals[1].Args[2], s->CalcYPosValue(-30) + 10);
    // The cap is as wide as the bar, centred on it.
    const auto caps = c.canvas->Of("HLine");
    ASSERT_EQ(caps.size(), 2u);
    const int width = caps[0].Args[1] - caps[0].Args[0];
    EXPECT_NEAR(width, s->BarSize(), 2);
    EXPECT_EQ((caps[0].Args[0] + caps[0].Args[1]) / 2, verticals[0].Args[0]);
}

TEST(ErrorBar, HighLowBandBrushesNullsAndClicks) {
    RecordedChart c;
    auto* s = c.Add<THighLowSeries>();
    s->HighPen()->SetColor(clRed);
    s->LowPen()->SetColor(clBlue);
    s->LowBrush()->SetStyle(bsSolid);
    s->AddHighLow(0, 10, 5);
    s->AddHighLow(10, 12, 6, "second", clLime);
    s->AddHighLow(20, 3, 8);  // high below low: the low brush
    EXPECT_EQ(s->GetXLabel(1), "second");
    EXPECT_EQ(s->ValueColor(1), clLime);
    EXPECT_EQ(s->MaxYValue(), 12);
    EXPECT_EQ(s->MinYValue(), 3);
    c.Draw(s);
    const auto fills = c.canvas->Of("Polygon");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Args, (std::vector<int>{s->CalcXPos(1), s->CalcYPos(1), s->CalcXPos(1),
                                               s->CalcYPosValue(6), s->CalcXPos(2), s->CalcYPosValue(8),
                                               s->CalcXPos(2), s->CalcYPos(2)}));
    EXPECT_EQ(fills[0].Brush, clLime);  // the colour of the point before
    int high = 0, low = 0;
    for (const DrawCall& l : c.canvas->Of("Line2D")) {
        high += l.Pen == clRed;
        low += l.Pen == clBlue;
    }
    EXPECT_EQ(high, 2);
    EXPECT_EQ(low, 2);
    // The click falls in the quadrilateral of point 0 and point 1.
    EXPECT_EQ(s->Clicked((s->CalcXPos(0) + s->CalcXPos(1)) / 2, s->CalcYPosValue(8)), 1);
    EXPECT_EQ(s->Clicked(s->CalcXPos(0) - 5, s->CalcYPos(0)), -1);

    // A null point interrupts the band and both lines on its two sides.
    RecordedChart d;
    auto* n = d.Add<THighLowSeries>();
    n->HighPen()->SetColor(clRed);
    n->AddHighLow(0, 10, 5);
    n->AddHighLow(10, 12, 6);
    n->SetNull(1);
    n->AddHighLow(20, 11, 4);
    n->AddHighLow(30, 13, 7);
    d.Draw(n);
    int lines = 0;
    for (const DrawCall& l : d.canvas->Of("Line2D")) lines += l.Pen == clRed;
    EXPECT_EQ(lines, 1);
}

TEST(ErrorBar, StreamKeepsErrorsLowsAndSettings) {
    SeriesForm form;
    auto* e = form.Add<TErrorSeries>("Error1");
    e->SetErrorStyle(essLeftRight);
    e->SetErrorWidth(7);
    e->SetErrorWidthUnits(ewuPixels);
    e->AddErrorBar(1, 2, 0.5);
    e->AddErrorBar(2, 3, -0.25);
    e->DataIsManual = true;
    auto* h = form.Add<THighLowSeries>("Band1");
    h->SetTransparency(30);
    h->LowBrush()->SetStyle(bsSolid);
    h->AddHighLow(1, 9, 4);
    h->DataIsManual = true;
    const std::string text = ComponentToText(form.form.get());
    RegisterFormResource("TErrorStreamForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TErrorStreamForm", &back);
    auto* e2 = dynamic_cast<TErrorSeries*>(back.FindComponent("Error1"));
    auto* h2 = dynamic_cast<THighLowSeries*>(back.FindComponent("Band1"));
    ASSERT_TRUE(e2 && h2) << text;
    EXPECT_EQ(e2->ErrorStyle(), essLeftRight);
    EXPECT_EQ(e2->ErrorWidth(), 7);
    EXPECT_EQ(e2->ErrorWidthUnits(), ewuPixels);
    ASSERT_EQ(e2->Count(), 2);
    EXPECT_EQ(e2->GetErrorValue(1), -0.25);
    EXPECT_EQ(h2->Transparency(), 30);
    EXPECT_EQ(h2->LowBrush()->Style(), bsSolid);
    EXPECT_EQ(h2->HighBrush()->Style(), bsClear);
    ASSERT_EQ(h2->Count(), 1);
    EXPECT_EQ(h2->LowValues()->Value(0), 4);
    EXPECT_EQ(h2->HighValues()->Value(0), 9);
}

// A chart at its real size on a shown form, read back from the window: the
// joining lines stand where the high and low lines meet them.
class HighLowOnAForm : public ChartOnAForm {};

TEST_F(HighLowOnAForm, JoiningLinesStandOnThePointsInEveryView) {
    auto* chart = NewChartOnForm();
    auto* s = new THighLowSeries(FForm);
    chart->AddSeries(s);
    s->Marks()->SetVisible(false);
    s->Pen()->SetColor(clRed);
    s->Pen()->SetWidth(2);
    const double highs[] = {80, 90, 70, 85}, lows[] = {20, 40, 10, 30};
    for (int i = 0; i < 4; ++i) s->AddHighLow(i, highs[i], lows[i]);
    FForm->Show();
    auto redNear = [&](const TPoint& p) {
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                n += GetWindowPixel(FForm->Handle(), p.x + dx, p.y + dy) == static_cast<COLORREF>(ColorToRGB(clRed));
        return n;
    };
    for (const View& v : Views) {
        ShowView(chart, v);
        // The first and the last stand on the chart's frame in 2D; the middle two are free.
        for (int i = 1; i < 3; ++i) {
            const int x = s->CalcXPos(i), mid = s->CalcYPosValue((highs[i] + lows[i]) / 2);
            const TPoint p = v.is3D ? chart->Canvas3D()->Calculate3DPosition(x, mid, s->MiddleZ) : TPoint(x, mid);
            EXPECT_GT(redNear(p), 0) << "rotation " << v.rotation << (v.is3D ? " 3D" : " 2D") << ", point " << i;
        }
    }
}

// Each piece of the band takes the colour of the point on its left in every
// view, also in a view turned to the left, which draws from the last point.
TEST_F(HighLowOnAForm, BandPiecesKeepTheirColourInEveryView) {
    auto* chart = NewChartOnForm();
    auto* s = new THighLowSeries(FForm);
    chart->AddSeries(s);
    s->Marks()->SetVisible(false);
    s->HighBrush()->SetStyle(bsSolid);
    const TColor colours[] = {clLime, clYellow, clAqua, clFuchsia, clBlue};
    for (int i = 0; i < 5; ++i) s->AddHighLow(i, 80 + i % 2 * 5, 20 - i % 2 * 5, "", colours[i]);
    FForm->Show();
    for (const View& v : Views) {
        ShowView(chart, v);
        for (int i = 0; i < 4; ++i) {
            const int x = (s->CalcXPos(i) + s->CalcXPos(i + 1)) / 2, mid = s->CalcYPosValue(50);
            const TPoint p = v.is3D ? chart->Canvas3D()->Calculate3DPosition(x, mid, s->MiddleZ) : TPoint(x, mid);
            EXPECT_EQ(GetWindowPixel(FForm->Handle(), p.x, p.y), static_cast<COLORREF>(ColorToRGB(colours[i])))
                << "rotation " << v.rotation << (v.is3D ? " 3D" : " 2D") << ", piece " << i << "-" << i + 1;
        }
    }
}

class ErrorBarOnAForm : public ChartOnAForm {};

// The cap inks exactly the width it is given: as wide as the bar it stands
// on (ErrorWidth 0), half as wide at 50 %, 7 pixels at 7.
TEST_F(ErrorBarOnAForm, CapsAreAsWideAsSet) {
    auto* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* s = new TErrorBarSeries(FForm);
    chart->AddSeries(s);
    s->Marks()->SetVisible(false);
    s->SetColorEachPoint(false);
    s->SetSeriesColor(clYellow);
    s->Pen()->SetColor(clBlue);
    s->ErrorPen()->SetColor(clRed);
    s->AddErrorBar(0, 40, 10);
    s->AddErrorBar(1, 30, 10);
    chart->LeftAxis()->SetMinMax(0, 80);
    FForm->Show();
    // The first and last pixel of the first run of the colours in a row.
    auto run = [&](int y, std::initializer_list<TColor> colours) {
        int first = -1, last = -1;
        for (int x = 0; x < chart->Width(); ++x) {
            const COLORREF c = GetWindowPixel(FForm->Handle(), x, y);
            bool in = false;
            for (TColor k : colours) in = in || c == static_cast<COLORREF>(ColorToRGB(k));
            if (in && first < 0) first = x;
            if (in) last = x;
            if (!in && first >= 0) break;
        }
        return std::pair{first, last};
    };
    struct Case {
        int width;
        TErrorWidthUnits units;
    } cases[] = {{0, ewuPercent}, {50, ewuPercent}, {7, ewuPixels}};
    for (const Case& k : cases) {
        s->SetErrorWidth(k.width);
        s->SetErrorWidthUnits(k.units);
        Settle();
        const auto bar = run(s->CalcYPosValue(20), {clYellow, clBlue});
        const auto cap = run(s->CalcYPosValue(50), {clRed});
        const int barWidth = bar.second - bar.first + 1, capWidth = cap.second - cap.first + 1;
        ASSERT_GT(barWidth, 20);
        if (k.width == 0) {
            EXPECT_EQ(cap, bar);
        } else if (k.width == 50) {
            EXPECT_NEAR(capWidth, barWidth / 2.0, 1);
        } else {
            EXPECT_EQ(capWidth, 7);
        }
        EXPECT_NEAR(cap.first + cap.second, bar.first + bar.second, 1) << "centred, width " << k.width;
    }
}
