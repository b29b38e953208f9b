// Functions in the chart stream: their published properties go out and come
// back with the series they compute, and the companion series they own stay
// out of the stream.
#include "chart/functions/CurvFitt.h"
#include "chart/functions/PlotDownSampling.h"
#include "chart/functions/StatChar.h"
#include "chart/series/CandleCh.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

namespace {

// Builds one form with a source and three computed series, writes it to text, loads that text into
// a second form and compares the two. The settings differ from one function to the next, so a
// value that lands on the wrong function shows up.
TEST(FunctionStream, PropertiesRoundTripWithoutCompanions) {
    StatCharInitialization();
    CurvFittInitialization();
    PlotDownSamplingInitialization();
    // The reader creates objects from the class names in the text, so the series classes are
    // registered before the load; the Initialization calls above come first for the functions'
    // units.
    RegisterClasses({TChartSeries::StaticClass(), TLineSeries::StaticClass()});
    SeriesForm f;
    auto* src = f.Add<TChartSeries>("Source1");
    for (int k = 0; k < 30; ++k) src->AddXY(k, k % 7);
    src->DataIsManual = true;
    auto* band = f.Add<TLineSeries>("Band1");
    auto* boll = new TBollingerFunction(f.form.get());
    boll->SetName("Bollinger1");
    // The function is attached and set up before the band gets its source, so the points are
    // computed with these settings.
    band->SetFunction(boll);
    boll->SetExponential(false);
    boll->SetDeviation(1.5);
    band->SetDataSource(src);
    auto* fit = f.Add<TLineSeries>("Fit1");
    auto* fitting = new TCurveFittingFunction(f.form.get());
    fitting->SetName("Fitting1");
    fit->SetFunction(fitting);
    fitting->SetPolyDegree(3);
    fitting->SetFactor(2);
    fit->SetDataSource(src);
    auto* down = f.Add<TLineSeries>("Down1");
    auto* ds = new TDownSamplingFunction(f.form.get());
    ds->SetName("Down1Function");
    down->SetFunction(ds);
    ds->SetDownSampleMethod(dsMinMax);
    down->SetDataSource(src);
    // The lower band must exist and hold points before the form is written; otherwise its absence
    // from the text below would prove nothing.
    ASSERT_GT(boll->LowerBand()->Count(), 0);

    const std::string text = ComponentToText(f.form.get());
    // Looks for the values as text first, so a property that was never written is told apart from
    // one that was written but not read back.
    for (const char* piece : {"Exponential = False", "Deviation = 1.5", "PolyDegree = 3", "Factor = 2",
                              "DownSampleMethod = dsMinMax"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    EXPECT_EQ(text.find("TFastLineSeries"), std::string::npos) << text;   // the lower band is internal

    RegisterFormResource("TFunctionStreamForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TFunctionStreamForm", &back);
    // Components are found by the names given above, and each function is reached through its
    // series, which also shows that the link between them was restored.
    auto* b = dynamic_cast<TChartSeries*>(back.FindComponent("Band1"));
    ASSERT_TRUE(b);
    auto* bf = dynamic_cast<TBollingerFunction*>(b->GetFunction());
    ASSERT_TRUE(bf);
    EXPECT_FALSE(bf->Exponential());
    // An exact comparison works because 1.5 has an exact binary form.
    EXPECT_EQ(bf->Deviation(), 1.5);
    EXPECT_EQ(b->Count(), band->Count());
    auto* fi = dynamic_cast<TChartSeries*>(back.FindComponent("Fit1"));
    ASSERT_TRUE(fi);
    EXPECT_EQ(static_cast<TCurveFittingFunction*>(fi->GetFunction())->PolyDegree(), 3);
    EXPECT_EQ(fi->Count(), fit->Count());
    // Writing the loaded form again must give the same text, which catches any streamed property
    // lost or changed that the checks above don't name.
    EXPECT_EQ(ComponentToText(&back), text);
    StatCharFinalization();
    CurvFittFinalization();
    PlotDownSamplingFinalization();
}

// The pens of the companion lines are the function's own properties: a
// signal line, histogram or lower band drawn in a pen of the user's choice
// comes back so after a save and a load.
TEST(FunctionStream, CompanionPensSurviveASaveAndALoad) {
    StatCharInitialization();
    RegisterClasses({TChartSeries::StaticClass(), TLineSeries::StaticClass()});
    SeriesForm f;
    auto* src = f.Add<TChartSeries>("Source1");
    for (int k = 0; k < 30; ++k) src->AddXY(k, k % 7);
    src->DataIsManual = true;
    auto* macdLine = f.Add<TLineSeries>("Macd1");
    auto* macd = new TMACDFunction(f.form.get());
    macd->SetName("MacdFunction");
    macdLine->SetFunction(macd);
    macdLine->SetDataSource(src);
    // Each pen gets its own width (3, 4 and 5), so pens swapped between companions fail the checks
    // after the load.
    macd->MACDExpPen()->SetWidth(3);
    macd->MACDExpPen()->SetColor(clYellow);
    macd->HistogramPen()->SetWidth(4);
    macd->HistogramPen()->SetStyle(psDash);
    auto* band = f.Add<TLineSeries>("Band1");
    auto* boll = new TBollingerFunction(f.form.get());
    boll->SetName("BollingerFunction");
    band->SetFunction(boll);
    band->SetDataSource(src);
    boll->LowBandPen()->SetWidth(5);
    boll->LowBandPen()->SetStyle(psDot);

    const std::string text = ComponentToText(f.form.get());
    RegisterFormResource("TCompanionPensForm", text.c_str());
    TForm back(nullptr);
    ReadComponentRes("TCompanionPensForm", &back);
    auto* m = dynamic_cast<TChartSeries*>(back.FindComponent("Macd1"));
    auto* b = dynamic_cast<TChartSeries*>(back.FindComponent("Band1"));
    // Both series are needed before their functions can be read, so a failed lookup stops the test
    // here.
    ASSERT_TRUE(m && b);
    auto* mf = dynamic_cast<TMACDFunction*>(m->GetFunction());
    auto* bf = dynamic_cast<TBollingerFunction*>(b->GetFunction());
    ASSERT_TRUE(mf && bf);
    // The whole text is printed on failure, to show whether the pen was lost in writing or in
    // reading.
    EXPECT_EQ(mf->MACDExpPen()->Width(), 3) << text;
    EXPECT_EQ(mf->MACDExpPen()->Color(), clYellow);
    EXPECT_EQ(mf->HistogramPen()->Width(), 4);
    EXPECT_EQ(mf->HistogramPen()->Style(), psDash);
    EXPECT_EQ(bf->LowBandPen()->Width(), 5);
    EXPECT_EQ(bf->LowBandPen()->Style(), psDot);
    EXPECT_EQ(ComponentToText(&back), text);
    StatCharFinalization();
}

}  // namespace
