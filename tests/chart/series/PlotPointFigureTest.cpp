// Point and figure series: the column pass of the definition's examples, the
// drawn symbols, a refused box size, tiny boxes, the legend and the stream.
#include "chart/series/PlotPointFigure.h"

#include "chart/engine/Chart.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"
#include "support/FormTest.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(PlotPointFigure, ColumnsOfTheExamples) {
    SeriesPlot p;
    auto* s = p.Add<TPointFigureSeries>();
    s->AddOHLC(0, 0, 13, 10, 12);
    EXPECT_EQ(s->GetInversionColumn(0), -1);
    EXPECT_EQ(s->CalcMaxColumns(false), 1);
    EXPECT_EQ(s->MaxXValue(), 0);
    s->Clear();
    const double highs[] = {10, 11, 14, 15}, lows[] = {9, 10, 11, 12};
    for (int i = 0; i < 4; ++i) s->AddOHLC(i, 0, highs[i], lows[i], 0);
    EXPECT_EQ(s->CalcMaxColumns(false), 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->GetInversionColumn(i), i < 2 ? 0 : 1) << i;
    EXPECT_EQ(s->MinXValue(), 0);
    EXPECT_EQ(s->MaxXValue(), 1);
}

TEST(PlotPointFigure, SymbolsPerBoxAndRefusedBoxSizes) {
    SeriesPlot p;
    p.bitmap->Canvas()->Brush()->SetColor(clWhite);
    p.bitmap->Canvas()->FillRect(TRect(0, 0, 200, 150));
    auto* s = p.Add<TPointFigureSeries>();
    s->SetBoxSize(10);
    s->AddOHLC(0, 0, 40, 10, 20);   // one falling column of circles at 10, 20, 30, 40
    p.Draw(s);
    for (int v : {10, 20, 30, 40}) EXPECT_EQ(p.At(10, 110 - v), clRed) << v;
    EXPECT_EQ(p.At(10, 110 - 55), clWhite);
    for (double bad : {0.0, -1.0, std::nan("")}) {
        s->SetBoxSize(bad);
        EXPECT_EQ(s->BoxSize(), 10) << bad;
    }
    // A tiny box on a tall column draws row by row, not billions of symbols.
    s->SetBoxSize(1e-12);
    s->Clear();
    s->AddOHLC(0, 0, 1e9, -1e9, 0);
    p.Draw(s);
    EXPECT_EQ(s->CalcMaxColumns(false), 1);
}

TEST(PlotPointFigure, LegendAndStream) {
    SeriesForm f;
    auto* s = f.Add<TPointFigureSeries>("Figure1");
    EXPECT_EQ(s->CountLegendItems(), 2);
    EXPECT_EQ(s->LegendString(0, ltsPlain), "Up");
    EXPECT_EQ(s->LegendString(1, ltsPlain), "Down");
    EXPECT_EQ(s->LegendItemColor(0), clGreen);
    EXPECT_EQ(s->LegendItemColor(1), clRed);
    s->SetBoxSize(2.5);
    s->SetReversalAmount(2);
    s->AddOHLC(1, 1, 5, 0, 2);
    s->DataIsManual = true;
    const std::string text = ComponentToText(f.form.get());
    EXPECT_NE(text.find("BoxSize = 2.5"), std::string::npos) << text;
    RegisterFormResource("TFigureStreamForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TFigureStreamForm", &back);
    auto* b = dynamic_cast<TPointFigureSeries*>(back.FindComponent("Figure1"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->BoxSize(), 2.5);
    EXPECT_EQ(b->ReversalAmount(), 2);
    EXPECT_EQ(b->HighValues()->GetValue(0), 5);
    EXPECT_EQ(ComponentToText(&back), text);
}

TEST(PlotPointFigure, SymbolStylesSurviveASaveAndALoad) {
    // Every style on either symbol, the series' own starting styles among them.
    for (TSeriesPointerStyle style : {psRectangle, psCircle, psDiagCross, psStar}) {
        SeriesForm f;
        auto* s = f.Add<TPointFigureSeries>("Figure1");
        s->UpSymbol()->SetStyle(style);
        s->DownSymbol()->SetStyle(style);
        const std::string text = ComponentToText(f.form.get());
        const std::string name = "TFigureSymbolsForm" + std::to_string(static_cast<int>(style));
        RegisterFormResource(name.c_str(), text.c_str());
        TForm back(nullptr);
        ReadComponentRes(name.c_str(), &back);
        auto* b = dynamic_cast<TPointFigureSeries*>(back.FindComponent("Figure1"));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->UpSymbol()->Style(), style) << static_cast<int>(style);
        EXPECT_EQ(b->DownSymbol()->Style(), style) << static_cast<int>(style);
    }
}

}  // namespace

// A chart at its real size on a shown form: the symbols belong to the chart
// the series is added to, so a change to one shows at once.
class PointFigureOnAForm : public ChartOnAForm {};

TEST_F(PointFigureOnAForm, SymbolChangesRepaintTheShownChart) {
    auto* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* s = new TPointFigureSeries(FForm);
    chart->AddSeries(s);
    s->Marks()->SetVisible(false);
    // A falling column 2..6, then a rising one 3..9.
    s->AddOHLC(0, 0, 6, 2, 0);
    s->AddOHLC(1, 0, 9, 4, 0);
    EXPECT_EQ(s->UpSymbol()->Parent(), chart);
    EXPECT_EQ(s->DownSymbol()->Parent(), chart);
    FForm->Show();
    Settle();
    auto count = [&](TColor c) {
        int n = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                n += GetWindowPixel(FForm->Handle(), x, y) == static_cast<COLORREF>(ColorToRGB(c));
        return n;
    };
    // The crosses are drawn with the symbol's black pen, the circles filled red.
    EXPECT_EQ(count(clGreen), 0);
    ASSERT_GT(count(clRed), 0);

    s->UpSymbol()->SetStyle(psRectangle);
    Settle();
    EXPECT_GT(count(clGreen), 0) << "the rising column shows green squares";
    s->DownSymbol()->Brush()->SetColor(clBlue);
    Settle();
    EXPECT_EQ(count(clRed), 0);
    EXPECT_GT(count(clBlue), 0);
}
