// Candle, big candle and volume series: the up or down rule (also over a long
// run of equal closes), candles and volume lines drawn onto a bitmap, clicks,
// the legend colour, the value extents and the stream form.
#include "chart/series/BigCandl.h"
#include "chart/series/CandleCh.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/ChartOnAForm.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct Plot : SeriesPlot {
    Plot() {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
    }
};

TEST(CandleCh, UpOrDownRules) {
    Plot p;
    auto* s = p.Add<TCandleSeries>();
    // Relative to the previous close: 10, 12, 12, 9 -> up, up, up (as before), down.
    s->SetColorStyle(cssRelativeToClose);
    s->AddCandle(1, 5, 20, 1, 10);
    s->AddCandle(2, 50, 60, 1, 12);
    s->AddCandle(3, 1, 60, 1, 12);
    s->AddCandle(4, 1, 60, 1, 9);
    EXPECT_EQ(s->CalculateUp(0), true);
    EXPECT_EQ(s->CalculateUp(1), true);
    EXPECT_EQ(s->CalculateUp(2), true);
    EXPECT_EQ(s->CalculateUp(3), false);
    // Relative to the open; an open equal to the close asks the previous close.
    s->SetColorStyle(cssRelativeToOpen);
    EXPECT_EQ(s->CalculateUp(1), false);   // 12 < 50
    EXPECT_EQ(s->CalculateUp(2), true);    // 12 > 1
    s->AddCandle(5, 9, 60, 1, 9);          // open = close = previous close: as candle 3 (up)
    EXPECT_EQ(s->CalculateUp(4), true);
    s->AddCandle(6, 20, 60, 1, 9);         // down against its open
    s->AddCandle(7, 9, 60, 1, 9);          // as candle 5
    EXPECT_EQ(s->CalculateUp(6), false);
    // Points in the series colour take the up or down colour; own colours stay.
    EXPECT_EQ(s->CalculateColor(2), clWhite);
    EXPECT_EQ(s->CalculateColor(1), clRed);
    s->SetValueColor(1, clLime);
    EXPECT_EQ(s->CalculateColor(1), clLime);
    s->SetUpCloseColor(clBlue);
    EXPECT_EQ(s->UpCloseGradient()->StartColor(), clBlue);
}

TEST(CandleCh, LongFlatRunsAreDecidedWithoutRecursion) {
    Plot p;
    auto* s = p.Add<TCandleSeries>();
    s->SetColorStyle(cssRelativeToClose);
    s->AddCandle(0, 5, 6, 4, 5);
    s->AddCandle(1, 5, 6, 4, 4);   // down
    for (int k = 2; k < 1000000; ++k) s->AddCandle(k, 4, 4, 4, 4);
    EXPECT_FALSE(s->CalculateUp(999999));
}

TEST(CandleCh, CandlesDrawBodiesWicksAndTicks) {
    Plot p;
    auto* s = p.Add<TCandleSeries>({}, clBlack);
    s->SetCandleWidth(10);
    s->CandlePen()->SetColor(clBlack);
    s->AddCandle(20, 30, 70, 10, 60);   // up: white body 30..60, wick 10..70
    s->AddCandle(60, 60, 80, 20, 40);   // down: red body 40..60
    p.Draw(s);
    EXPECT_EQ(p.At(30, 110 - 45), clWhite);   // inside the up body
    EXPECT_EQ(p.At(30 - 5, 110 - 45), clBlack);   // its left side
    EXPECT_EQ(p.At(30, 110 - 65), clBlack);   // wick above the body
    EXPECT_EQ(p.At(30, 110 - 75), clWhite);   // nothing above the high
    EXPECT_EQ(p.At(70 + 2, 110 - 50), clRed);   // inside the down body
    EXPECT_EQ(s->Clicked(72, 60), 1);
    EXPECT_EQ(s->Clicked(30, 110 - 65), 0);
    EXPECT_EQ(s->Clicked(50, 60), -1);
    EXPECT_EQ(s->LegendItemColor(1), clRed);

    Plot bar;
    auto* b = bar.Add<TCandleSeries>({}, clBlack);
    b->SetCandleWidth(10);
    b->SetCandleStyle(csCandleBar);
    b->SetShowCloseTick(false);
    b->SetUpCloseColor(clBlue);
    b->AddCandle(50, 30, 70, 10, 60);
    bar.Draw(b);
    EXPECT_NE(bar.At(60 - 3, 110 - 30), clWhite);   // open tick to the left
    EXPECT_EQ(bar.At(60 + 3, 110 - 60), clWhite);   // no close tick
}

TEST(CandleCh, ExtentsAndDatelessCandles) {
    Plot p;
    auto* s = p.Add<TCandleSeries>();
    s->AddCandle(1, 5, 20, 1, 10);
    s->AddCandle(2, 6, 30, 2, 12);
    EXPECT_EQ(s->MaxYValue(), 30);
    EXPECT_EQ(s->MinYValue(), 1);
    s->SetCandleStyle(csLine);
    EXPECT_EQ(s->MaxYValue(), 12);
    EXPECT_FALSE(s->Pointer()->Visible());
    EXPECT_TRUE(s->XValues()->DateTime());
    s->AddOHLC(1, 2, 0, 1);
    EXPECT_FALSE(s->XValues()->DateTime());
    EXPECT_EQ(s->HighValues()->Name(), "High");
    EXPECT_EQ(s->OpenValues()->GetValue(2), 1);
    // Only another open-high-low-close series can be the data source.
    EXPECT_FALSE(s->IsValidSourceOf(p.Add<TChartSeries>()));
    EXPECT_TRUE(s->IsValidSourceOf(p.Add<TBigCandleSeries>()));
}

TEST(CandleCh, VolumeLinesFromTheOrigin) {
    Plot p;
    auto* v = p.Add<TVolumeSeries>({{20, 50}, {40, 80}}, clBlue);
    p.Draw(v);
    EXPECT_EQ(p.At(30, 110 - 20), clBlue);
    EXPECT_EQ(p.At(30, 110 - 55), clWhite);
    EXPECT_EQ(v->Clicked(30, 110 - 10), 0);
    EXPECT_EQ(v->Clicked(31 + 2, 110 - 10), -1);
    Plot q;
    auto* o = q.Add<TVolumeSeries>({{20, 30}}, clBlue);
    o->SetUseYOrigin(true);
    o->SetYOrigin(60);
    q.Draw(o);
    EXPECT_EQ(q.At(30, 110 - 45), clBlue);   // hangs down from 60 to 30
    EXPECT_EQ(q.At(30, 110 - 20), clWhite);
    EXPECT_FALSE(o->DrawArea());
    o->SetSeriesColor(clGreen);
    EXPECT_EQ(o->LinePen()->Color(), clGreen);
}

// Sample candles keep to their rule, which rounds halves to even: with the
// default range of 1000 a wick reaches at most 1 past its body's margin
// (random(round(2.5)) = random(2)), and a body 5 or 15 high has a margin of
// 3·round(0.5) = 0 or 3·round(1.5) = 6.
TEST(CandleCh, SampleCandlesKeepToTheirRule) {
    for (int fill = 0; fill < 5; ++fill) {
        Plot p;
        auto* s = p.Add<TCandleSeries>();
        s->FillSampleValues(40);
        ASSERT_EQ(s->Count(), 40);
        for (int i = 0; i < s->Count(); ++i) {
            const double o = s->OpenValues()->GetValue(i), c = s->CloseValues()->GetValue(i);
            const double margin = 3 * std::nearbyint(std::fabs(c - o) / 10);
            const double above = s->HighValues()->GetValue(i) - std::max(o, c) - margin;
            const double below = std::min(o, c) - s->LowValues()->GetValue(i) - margin;
            EXPECT_TRUE(above == 0 || above == 1) << "candle " << i << ": " << above;
            EXPECT_TRUE(below == 0 || below == 1) << "candle " << i << ": " << below;
        }
    }
    // Volumes below round(range) div 15: a range of 1004.5 rounds to 1004.
    Plot q;
    q.Add<TChartSeries>({{0, 0}, {1, 1004.5}});
    auto* v = q.Add<TVolumeSeries>();
    v->FillSampleValues(2000);
    double highest = 0;
    for (int i = 0; i < v->Count(); ++i) highest = std::max(highest, v->YValue(i));
    EXPECT_LE(highest, 1004 / 15 - 1);
}

// The volume series keeps its line pen under the name the line series use,
// and gets it back from a file.
TEST(CandleCh, VolumePenIsStoredAsTheLinePen) {
    SeriesForm f;
    auto* v = f.Add<TVolumeSeries>("Volume1");
    v->LinePen()->SetWidth(3);
    v->LinePen()->SetStyle(psDot);
    v->AddXY(1, 7);
    v->DataIsManual = true;
    const std::string text = ComponentToText(f.form.get());
    EXPECT_NE(text.find("LinePen.Width = 3"), std::string::npos) << text;
    EXPECT_EQ(text.find(" Pen.Width"), std::string::npos) << text;
    RegisterFormResource("TVolumePenForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TVolumePenForm", &back);
    auto* v2 = dynamic_cast<TVolumeSeries*>(back.FindComponent("Volume1"));
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->LinePen()->Width(), 3);
    EXPECT_EQ(v2->LinePen()->Style(), psDot);
    EXPECT_EQ(ComponentToText(&back), text);
}

TEST(CandleCh, StreamAndRegistration) {
    CandleChInitialization();
    BigCandlInitialization();
    EXPECT_EQ(PlotSeriesTypes->Find(TCandleSeries::StaticClass())->GalleryPage, &PlotExtended::PlotMsg_GalleryFinancial);
    EXPECT_EQ(PlotSeriesTypes->Find(TBigCandleSeries::StaticClass())->Description, &PlotExtended::PlotMsg_GalleryBigCandle);
    SeriesForm f;
    auto* c = f.Add<TCandleSeries>("Candle1");
    c->SetCandleStyle(csOpenClose);
    c->CandlePen()->SetColor(clBlue);   // the pointer's pen: written once, as the candle's
    c->AddCandle(1, 2, 3, 1, 2.5);
    c->DataIsManual = true;
    auto* v = f.Add<TVolumeSeries>("Volume1");
    v->SetUseYOrigin(true);
    v->AddXY(1, 7);
    v->DataIsManual = true;
    const std::string text = ComponentToText(f.form.get());
    for (const char* piece : {"CandleStyle = csOpenClose", "UseYOrigin = True", "Pen.Color = clBlue"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    EXPECT_EQ(text.find("Pointer.Pen"), std::string::npos) << text;
    RegisterFormResource("TCandleStreamForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TCandleStreamForm", &back);
    auto* c2 = dynamic_cast<TCandleSeries*>(back.FindComponent("Candle1"));
    ASSERT_TRUE(c2);
    ASSERT_EQ(c2->Count(), 1);
    EXPECT_EQ(c2->HighValues()->GetValue(0), 3);
    EXPECT_EQ(c2->OpenValues()->GetValue(0), 2);
    EXPECT_EQ(c2->CandlePen()->Color(), clBlue);
    EXPECT_EQ(ComponentToText(&back), text);
    CandleChFinalization();
    BigCandlFinalization();
}

}  // namespace

// Bars with open and close ticks on a shown chart: each tick is drawn from
// the bar outwards, its far end left out as a line's end is, so a candle
// width of 6 gives ticks three pixels long on either side of the bar.
class CandleOnAForm : public ChartOnAForm {};

TEST_F(CandleOnAForm, BarTicksReachHalfTheCandleWidth) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* s = new TCandleSeries(chart);
    chart->AddSeries(s);
    s->Marks()->SetVisible(false);
    s->SetCandleStyle(csCandleBar);
    s->SetCandleWidth(6);
    s->CandlePen()->SetColor(clBlack);
    s->SetColorEachPoint(false);
    s->SetUpCloseColor(clBlack);
    s->SetDownCloseColor(clBlack);
    // Several candles: all but the last go down together, the last alone.
    for (int d = 0; d < 4; ++d) s->AddCandle(d, 30, 70, 10, 60);
    chart->LeftAxis()->SetMinMax(0, 100);
    chart->BottomAxis()->SetMinMax(-1, 4);
    chart->LeftAxis()->Grid()->SetVisible(false);
    chart->BottomAxis()->Grid()->SetVisible(false);
    FForm->Show();
    Settle();
    const COLORREF black = 0, back = GetWindowPixel(chart->Handle(), s->CalcXPos(0) - 20, s->CalcYPosValue(30));
    for (int d = 0; d < 4; ++d) {
        const int x = s->CalcXPos(d), yOpen = s->CalcYPosValue(30), yClose = s->CalcYPosValue(60);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(GetWindowPixel(chart->Handle(), x - k, yOpen), black) << "candle " << d << ", open tick " << k;
            EXPECT_EQ(GetWindowPixel(chart->Handle(), x + k, yClose), black) << "candle " << d << ", close tick " << k;
        }
        EXPECT_EQ(GetWindowPixel(chart->Handle(), x - 4, yOpen), back) << "candle " << d << ": open tick too long";
        EXPECT_EQ(GetWindowPixel(chart->Handle(), x + 4, yClose), back) << "candle " << d << ": close tick too long";
    }
}

// A candle body clicked row by row down one of its columns and column by
// column across one of its rows, on a shown chart: every pixel the body was
// drawn on hits the candle, and those beside it miss, with the pen shown
// (the outline closes the body) and hidden (the body is filled one pixel
// short on the right and at the bottom, its top raised by one).
TEST_F(CandleOnAForm, AClickHitsTheDrawnBodyAndNothingBeside) {
    struct Case {
        TCandleStyle style;
        bool pen;
    };
    for (const Case k : {Case{csCandleStick, true}, Case{csCandleStick, false}, Case{csOpenClose, true},
                         Case{csOpenClose, false}}) {
        SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(k.style) << ", pen " << k.pen);
        TChart* chart = NewChartOnForm();
        chart->SetView3D(false);
        SeriesClicks clicks(chart);
        auto* s = new TCandleSeries(chart);
        chart->AddSeries(s);
        s->Marks()->SetVisible(false);
        s->SetCandleStyle(k.style);
        s->SetCandleWidth(10);
        s->CandlePen()->SetColor(clBlack);
        s->CandlePen()->SetVisible(k.pen);
        s->SetColorEachPoint(false);
        s->SetDownCloseColor(clRed);
        s->AddCandle(0, 60, 70, 30, 40);
        chart->LeftAxis()->SetMinMax(0, 100);
        chart->BottomAxis()->SetMinMax(-1, 1);
        chart->LeftAxis()->Grid()->SetVisible(false);
        chart->BottomAxis()->Grid()->SetVisible(false);
        FForm->Show();
        Settle();
        TBitmap seen;
        GrabChart(chart, seen);
        const int x = s->CalcXPos(0), yOpen = s->CalcYPosValue(60), yClose = s->CalcYPosValue(40);
        const COLORREF back = seen.Canvas()->Pixels(x - 20, (yOpen + yClose) / 2);
        auto click = [&](int cx, int cy) {
            clicks.indexes.clear();
            SendMessage(chart->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, cy));
            SendMessage(chart->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(cx, cy));
            Settle();
            return clicks.indexes.size() == 1 && clicks.indexes[0] == 0;
        };
        auto drawn = [&](int cx, int cy) { return COLORREF(seen.Canvas()->Pixels(cx, cy)) != back; };
        // Down the body's left column, clear of the wick.
        const int column = x - 5;
        int rows = 0;
        for (int y = yOpen - 4; y <= yClose + 4; ++y) {
            rows += drawn(column, y);
            EXPECT_EQ(click(column, y), drawn(column, y)) << "row " << y;
        }
        EXPECT_GE(rows, yClose - yOpen);
        // Across the body's middle row, wick included.
        const int row = (yOpen + yClose) / 2;
        for (int cx = x - 8; cx <= x + 8; ++cx) EXPECT_EQ(click(cx, row), drawn(cx, row)) << "column " << cx;
        delete FForm;
        FForm = nullptr;
    }
}
