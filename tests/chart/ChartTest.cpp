// The chart unit: the series and tool type registries, palettes given to a
// chart by index or by colours, themes and the basic functions' entries.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotFunctions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two bare series classes and a bare tool class serve as entries for the registries, and the
// ChartUnit fixture sets those registries up before each test and tears them down after it. Tests
// register classes, read the entries back by index or by class, and unregister them. The later
// tests use the same fixture for palettes, themes and data sources on charts they build
// themselves.
class TLineLikeSeries : public TChartSeries {
    KW_CLASS(TLineLikeSeries, TChartSeries)
public:
    explicit TLineLikeSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
};
class TOtherSeries : public TChartSeries {
    KW_CLASS(TOtherSeries, TChartSeries)
public:
    explicit TOtherSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
};
class TSomeTool : public TCustomChartElement {
    KW_CLASS(TSomeTool, TCustomChartElement)
public:
    explicit TSomeTool(TComponent* AOwner) : TCustomChartElement(AOwner) {}
};
KW_IMPLEMENT_CLASS(TLineLikeSeries)
void TLineLikeSeries::DescribeClass(TClassBuilder<TLineLikeSeries>&) {}
KW_IMPLEMENT_CLASS(TOtherSeries)
void TOtherSeries::DescribeClass(TClassBuilder<TOtherSeries>&) {}
KW_IMPLEMENT_CLASS(TSomeTool)
void TSomeTool::DescribeClass(TClassBuilder<TSomeTool>&) {}

class ChartUnit : public ::testing::Test {
protected:
    void SetUp() override { ChartInitialization(); }
    void TearDown() override {
        ChartFinalization();
        // The message texts are globals that outlive a test, and one test sets PlotMsg_GalleryLine
        // to "Linie". Resetting them here keeps that text out of the tests that compare names.
        PlotSetConstants();
    }
};

TEST_F(ChartUnit, SeriesRegistryKeepsOneEntryPerPair) {
    // The address of the text is passed, not its value, so the entry can follow a later change of
    // the variable.
    RegisterPlotSeries(TLineLikeSeries::StaticClass(), &PlotMsg_GalleryLine);
    RegisterPlotSeries(TLineLikeSeries::StaticClass(), &PlotMsg_GalleryLine);
    ASSERT_EQ(PlotSeriesTypes->Count(), 1);
    // Neither the page nor the number of gallery series was passed, so this line and the next
    // check the defaults.
    EXPECT_EQ(PlotSeriesTypes->Get(0)->GalleryPageText(), "Standard");
    EXPECT_EQ(PlotSeriesTypes->Get(0)->NumGallerySeries, 2);
    EXPECT_EQ(GetClass("TLineLikeSeries"), TLineLikeSeries::StaticClass());
    // The same class with a function is a different pair, so it gets a second entry. Find still
    // returns the entry without a function, at index 0.
    RegisterPlotSeriesFunction(TLineLikeSeries::StaticClass(), TAveragePlotFunction::StaticClass(),
                               &PlotMsg_FunctionAverage, &PlotMsg_GalleryFunctions, 1);
    EXPECT_EQ(PlotSeriesTypes->Count(), 2);
    EXPECT_EQ(PlotSeriesTypes->Find(TLineLikeSeries::StaticClass()), PlotSeriesTypes->Get(0));

    // Registered only with a function: not found, the class name stands in.
    RegisterPlotSeriesFunction(TOtherSeries::StaticClass(), TAddPlotFunction::StaticClass(), &PlotMsg_FunctionAdd,
                               &PlotMsg_GalleryFunctions, 1);
    EXPECT_EQ(PlotSeriesTypes->Find(TOtherSeries::StaticClass()), nullptr);
    TOtherSeries other(nullptr);
    EXPECT_EQ(GetGallerySeriesName(&other), "TOtherSeries");

    // A translation shows without registering again.
    TLineLikeSeries line(nullptr);
    PlotMsg_GalleryLine = "Linie";
    EXPECT_EQ(GetGallerySeriesName(&line), "Linie");

    // Three entries stand here: the line class alone, the line class with the average, and the
    // other class with Add. Both entries of the line class go, which leaves 1. The lookup by class
    // name keeps working, as the last check shows.
    UnRegisterPlotSeries({TLineLikeSeries::StaticClass()});
    EXPECT_EQ(PlotSeriesTypes->Count(), 1);
    EXPECT_NE(GetClass("TLineLikeSeries"), nullptr);
}

TEST_F(ChartUnit, BasicFunctionsRegisterInOrder) {
    // The fixture does not register the basic functions, so the test does it and can expect
    // exactly ten entries.
    PlotFunctionsInitialization();
    ASSERT_EQ(PlotSeriesTypes->Count(), 10);
    const char* names[] = {"Add", "Subtract", "Multiply", "Divide", "High", "Low", "Average", "y = f(x)", "Median",
                           "Mode"};
    for (int t = 0; t < 10; ++t) {
        EXPECT_EQ(PlotSeriesTypes->Get(t)->DescriptionText(), names[t]);
        // These entries hold a function without any series class, unlike the ones made by
        // RegisterPlotSeriesFunction above.
        EXPECT_EQ(PlotSeriesTypes->Get(t)->SeriesClass, nullptr);
    }
    EXPECT_EQ(GetClass("TMedianPlotFunction"), TMedianPlotFunction::StaticClass());
    PlotFunctionsFinalization();
    EXPECT_EQ(PlotSeriesTypes->Count(), 0);
}

TEST_F(ChartUnit, ToolRegistrySkipsDuplicates) {
    // The duplicate sits within one list, so the check has to cover tools added earlier in the
    // same call.
    RegisterPlotTools({TSomeTool::StaticClass(), TSomeTool::StaticClass()});
    EXPECT_EQ(PlotToolTypes->Count(), 1);
    EXPECT_EQ(PlotToolTypes->Get(0), TSomeTool::StaticClass());
    UnRegisterPlotTools({TSomeTool::StaticClass()});
    EXPECT_EQ(PlotToolTypes->Count(), 0);
}

TEST_F(ChartUnit, PalettesByIndexAndByColours) {
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* chart = new TCustomAxisPanel(owner.get());
    TColorPalettes::ApplyPalette(chart, 8);
    EXPECT_EQ(chart->ColorPaletteIndex(), 8);
    EXPECT_EQ(chart->ChartPalette.size(), 25u);
    EXPECT_EQ(chart->GetDefaultColor(0), RainbowPalette[0]);
    // Both indexes leave the chart without a palette of its own, so GetDefaultColor falls back to
    // the default colours, yet the chart still remembers which index was applied.
    for (int index : {0, 10}) {
        TColorPalettes::ApplyPalette(chart, index);
        EXPECT_TRUE(chart->ChartPalette.empty());
        EXPECT_EQ(chart->ColorPaletteIndex(), index);
        EXPECT_EQ(chart->GetDefaultColor(20), clRed);
        EXPECT_EQ(chart->GetDefaultColor(15), clBlack);
    }
    auto* s = new TChartSeries(owner.get());
    chart->AddSeries(s);
    // The loop ended with index 10, so the series takes its colour from the default colours.
    EXPECT_EQ(s->GetSeriesColor(), clRed);
    TColorPalettes::ApplyPalette(chart, TColorArray{clLime, clBlue});
    // The series was added before this palette was applied and still shows its first colour. Its
    // own SeriesColor stays clPlotAuto, so the shown colour is looked up from the palette and not
    // stored in the series.
    EXPECT_EQ(s->GetSeriesColor(), clLime);
    EXPECT_EQ(s->SeriesColor(), clPlotAuto);
}

TEST_F(ChartUnit, ThemeBaseDoesNothing) {
    TCustomAxisPanel chart(nullptr);
    TChartTheme theme(&chart);
    EXPECT_EQ(theme.Description(), "Default");
    EXPECT_EQ(theme.Chart(), &chart);
    theme.Apply();
    EXPECT_FALSE(static_cast<bool>(PlotThemeSelectorHook));
}

}  // namespace

// A data-source editor offers the value lists of the series a value list's
// series takes its data from; nothing without such a source.
TEST_F(ChartUnit, ValueSourceItemsAreTheSourceSeriesLists) {
    TComponent owner(nullptr);
    auto* chart = new TChart(&owner);
    auto* source = new TChartSeries(&owner);
    auto* copy = new TChartSeries(&owner);
    chart->AddSeries(source);
    chart->AddSeries(copy);
    std::vector<AnsiString> names;
    // The callback appends to names, so the list must be cleared before another call is checked on
    // its own.
    const auto collect = [&](const AnsiString& name) { names.push_back(name); };
    // The owning series has no data source yet, so the callback is never called.
    chart->FillValueSourceItems(copy->YValues(), collect);
    EXPECT_TRUE(names.empty());
    copy->SetDataSource(source);
    chart->FillValueSourceItems(copy->YValues(), collect);
    EXPECT_EQ(names, (std::vector<AnsiString>{"X", "Y"}));
    names.clear();
    // The same series offers nothing here even though its data source is set: this call does not
    // list the value lists that FillValueSourceItems gave.
    chart->FillSeriesSourceItems(copy, collect);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(PlotPageNumToolClass, nullptr) << "until the page-number tool registers";
    TPlotDragObject drag(TChartClickedPart{cpSeries, 3, source, nullptr});
    // The position is the same in both calls, so the first argument alone decides between the hand
    // and the no-drop cursor.
    EXPECT_EQ(drag.GetDragCursor(true, 0, 0), crPlotHand);
    EXPECT_EQ(drag.GetDragCursor(false, 0, 0), crNoDrop);
}
