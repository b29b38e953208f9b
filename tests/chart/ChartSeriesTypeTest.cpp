// The chart unit's series routines: new series names and owners, functions
// made for a series, clones, and the change of a series' type that keeps
// its place, name, points, events, the series computed from it and the
// tools bound to it; the legend symbol painted onto any canvas.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotBar.h"

#include "support/ChartBitmap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Three helpers carry the tests: this tool class gives a concrete tool to bind to a series, Clicks
// counts handler calls, and ChartOnForm supplies a chart with a plain component as its owner. The
// tests build series through CreateNewSeries, then clone, retype or paint them, and read the
// outcome back through the chart, the owner and the links between series.
class TBoundTool : public TPlotCustomToolSeries {
    KW_CLASS(TBoundTool, TPlotCustomToolSeries)
public:
    explicit TBoundTool(TComponent* AOwner) : TPlotCustomToolSeries(AOwner) {}
};
KW_IMPLEMENT_CLASS(TBoundTool)
void TBoundTool::DescribeClass(TClassBuilder<TBoundTool>&) {}

struct Clicks : TObject {
    int count = 0;
    void Click(TChartSeries*, int, TMouseButton, TShiftState, int, int) { ++count; }
};

// Members are initialised in the order they are declared, so owner must stay above chart, whose
// initialiser uses it. The chart is a plain pointer because its owner component frees it.
struct ChartOnForm {
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    TChart* chart = new TChart(owner.get());
};
}  // namespace

TEST(ChartSeriesType, NewSeriesAreNamedAndOwnedByTheRule) {
    ChartOnForm f;
    TChartSeries* a = CreateNewSeries(f.owner.get(), f.chart, TLineSeries::StaticClass());
    TChartSeries* b = CreateNewSeries(f.owner.get(), f.chart, TLineSeries::StaticClass());
    EXPECT_EQ(a->Name(), "Series1");
    EXPECT_EQ(b->Name(), "Series2");
    EXPECT_EQ(a->Owner(), f.owner.get());
    EXPECT_EQ(b->ParentChart(), f.chart);
    // This asks for a name without making a series: Series1 and Series2 are taken under this
    // owner, so 3 comes next.
    EXPECT_EQ(GetNewSeriesName(f.owner.get()), "Series3");

    // Without an owner the chart owns it; once the chart owns a series, it owns every new one.
    TChartSeries* c = CreateNewSeries(nullptr, f.chart, TBarSeries::StaticClass());
    EXPECT_EQ(c->Owner(), f.chart);
    TChartSeries* d = CreateNewSeries(f.owner.get(), f.chart, TBarSeries::StaticClass());
    EXPECT_EQ(d->Owner(), f.chart);

    TChartSeries* e = CreateNewSeries(f.owner.get(), f.chart, TLineSeries::StaticClass(),
                                      TAddPlotFunction::StaticClass());
    // An assertion that stops the test, since the next lines dereference the function.
    ASSERT_NE(e->FunctionType(), nullptr);
    EXPECT_EQ(e->FunctionType()->ParentSeries(), e);
    // Functions are numbered apart from series: this one gets 1 although e is the fifth series
    // made here.
    EXPECT_EQ(e->FunctionType()->Name(), "PlotFunction1");
}

TEST(ChartSeriesType, CloneTakesSettingsDataAndFunctionClass) {
    ChartOnForm f;
    auto* a = static_cast<TLineSeries*>(CreateNewSeries(f.owner.get(), f.chart, TLineSeries::StaticClass()));
    a->AddXY(1, 2);
    a->AddXY(2, 5);
    a->DataIsManual = true;
    a->SetStairs(true);
    // Nothing here adds the clone to the chart or names it; the checks for Series2 and for two
    // series show that cloning does both.
    TChartSeries* clone = CloneChartSeries(a);
    ASSERT_NE(clone, a);
    EXPECT_EQ(clone->ClassType(), TLineSeries::StaticClass());
    EXPECT_EQ(clone->Name(), "Series2");
    EXPECT_EQ(clone->Count(), 2);
    // Index 1 is the second point, (2, 5), so this checks the copied values and not just their
    // number.
    EXPECT_EQ(clone->YValue(1), 5);
    EXPECT_TRUE(static_cast<TLineSeries*>(clone)->Stairs());
    EXPECT_EQ(f.chart->SeriesCount(), 2);
}

TEST(ChartSeriesType, ChangingTheTypeKeepsPlaceNameDataEventsLinksAndTools) {
    ChartOnForm f;
    // This series takes index 0 so that source sits at index 1, between two others. A replacement
    // put at the front or appended at the end would then show up in the IndexOf check.
    TChartSeries* first = CreateNewSeries(f.owner.get(), f.chart, TLineSeries::StaticClass());
    TChartSeries* source = CreateNewSeries(f.owner.get(), f.chart, TLineSeries::StaticClass());
    TChartSeries* sum = CreateNewSeries(f.owner.get(), f.chart, TLineSeries::StaticClass(),
                                        TAddPlotFunction::StaticClass());
    source->AddXY(1, 3);
    source->AddXY(2, 4);
    source->DataIsManual = true;
    // The link is held on both sides: sum lists source among its data sources, and source lists
    // sum among its linked series. Both sides have to move to the new object.
    sum->SetDataSource(source);
    Clicks clicks;
    source->OnClick = TSeriesClick(&clicks, &Clicks::Click);
    auto* tool = new TBoundTool(f.owner.get());
    tool->SetParentChart(f.chart);
    tool->SetSeries(source);

    // ChangeSeriesType writes the new object into the variable it is given. A separate variable
    // takes it, and source, which still holds the old address, is not used after the call.
    TChartSeries* ref = source;
    ChangeSeriesType(ref, TBarSeries::StaticClass());
    ASSERT_NE(ref, nullptr);
    // An object cannot change its class in C++, so a successful cast shows that ref now points to
    // another object.
    EXPECT_NE(dynamic_cast<TBarSeries*>(ref), nullptr);
    EXPECT_EQ(ref->Name(), "Series2");
    EXPECT_EQ(f.chart->SeriesList()->IndexOf(ref), 1);
    // Still three: the new series replaces the old one in the list and does not stand beside it.
    EXPECT_EQ(f.chart->SeriesCount(), 3);
    EXPECT_EQ(f.chart->GetSeries(0), first);
    EXPECT_EQ(ref->Count(), 2);
    EXPECT_EQ(ref->YValue(1), 4);
    // The event is called directly, with no mouse involved; a count of 1 shows that the handler
    // and its target object were carried over.
    ref->OnClick(ref, 0, mbLeft, TShiftState(), 0, 0);
    EXPECT_EQ(clicks.count, 1);
    // Exactly one source: the new series must not be added next to the old one.
    ASSERT_EQ(sum->DataSources().Count(), 1);
    EXPECT_EQ(sum->DataSource(), ref);
    ASSERT_EQ(ref->LinkedSeries().size(), 1u);
    EXPECT_EQ(ref->LinkedSeries()[0], sum);
    EXPECT_EQ(tool->Series(), ref);
    EXPECT_EQ(f.owner->FindComponent("Series2"), ref);

    // The same class: the same object.
    TChartSeries* same = ref;
    ChangeSeriesType(same, TBarSeries::StaticClass());
    EXPECT_EQ(same, ref);

    // By now the chart mixes line and bar series, one of them computed by a function, and all
    // three must become point series.
    ChangeAllSeriesType(f.chart, TPointSeries::StaticClass());
    for (int t = 0; t < f.chart->SeriesCount(); ++t)
        EXPECT_NE(dynamic_cast<TPointSeries*>(f.chart->GetSeries(t)), nullptr) << t;
    EXPECT_EQ(f.chart->GetSeries(0)->Name(), "Series1");
}

TEST(ChartSeriesType, LegendSymbolPaintsWithoutLeavingAChartBehind) {
    auto bitmap = WhiteChartBitmap(40, 20);
    TBarSeries bars(nullptr);
    bars.SetSeriesColor(clRed);
    PaintSeriesLegend(&bars, bitmap->Canvas(), TRect(2, 2, 38, 18));
    EXPECT_EQ(bars.ParentChart(), nullptr);
    // The symbol's rectangle is 36 by 16, or 576 pixels. Asking for just over 100 red ones leaves
    // room for a border and margins.
    EXPECT_GT(CountColor(bitmap->Canvas(), TRect(0, 0, 40, 20), clRed), 100);

    // Borrowing a reference chart leaves it without the series.
    ChartOnForm f;
    PaintSeriesLegend(&bars, bitmap->Canvas(), TRect(2, 2, 38, 18), f.chart);
    EXPECT_EQ(bars.ParentChart(), nullptr);
    EXPECT_EQ(f.chart->SeriesCount(), 0);
}

// A series computing A - B keeps computing A - B whichever of its sources
// changes type: the new series takes the old one's place among the sources.
TEST(ChartSeriesType, ChangingASourcesTypeKeepsItsPlaceAmongTheSources) {
    // Each operand is retyped in its own run on a fresh chart; changed is also the index expected
    // among the sources.
    for (int changed : {0, 1}) {
        SCOPED_TRACE(changed);
        ChartOnForm f;
        TChartSeries* a = CreateNewSeries(f.owner.get(), f.chart, TLineSeries::StaticClass());
        TChartSeries* b = CreateNewSeries(f.owner.get(), f.chart, TLineSeries::StaticClass());
        a->AddXY(1, 10);
        a->AddXY(2, 20);
        a->DataIsManual = true;
        b->AddXY(1, 1);
        b->AddXY(2, 2);
        b->DataIsManual = true;
        TChartSeries* diff = CreateNewSeries(f.owner.get(), f.chart, TLineSeries::StaticClass(),
                                             TSubtractPlotFunction::StaticClass());
        // The order of these two calls sets the operands: the first source is the one subtracted
        // from.
        diff->DataSources().Add(a);
        diff->DataSources().Add(b);
        diff->CheckDataSource();
        ASSERT_EQ(diff->Count(), 2);
        EXPECT_EQ(diff->YValue(1), 18);

        TChartSeries* ref = changed == 0 ? a : b;
        ChangeSeriesType(ref, TBarSeries::StaticClass());
        ASSERT_EQ(diff->DataSources().Count(), 2);
        EXPECT_EQ(diff->DataSources()[changed], ref);
        ASSERT_EQ(diff->Count(), 2);
        // The points are 10 - 1 = 9 and 20 - 2 = 18; swapped sources would give -9 and -18. The
        // test does not call CheckDataSource again, so the type change itself must leave diff with
        // correct points.
        EXPECT_EQ(diff->YValue(0), 9);
        EXPECT_EQ(diff->YValue(1), 18);
    }
}

// A clone of a computed series computes the same points: its function has the
// original's period, not a fresh function's.
TEST(ChartSeriesType, CloneOfAComputedSeriesComputesTheSamePoints) {
    ChartOnForm f;
    TChartSeries* src = CreateNewSeries(f.owner.get(), f.chart, TLineSeries::StaticClass());
    // Count is read before the point is added, so X runs 1, 2, 3, 4.
    for (double y : {2.0, 4.0, 9.0, 1.0}) src->AddXY(src->Count() + 1, y);
    src->DataIsManual = true;
    TChartSeries* sums = CreateNewSeries(f.owner.get(), f.chart, TLineSeries::StaticClass(),
                                         TAddPlotFunction::StaticClass());
    // With a period of 2 the four source points give two results. It is set before the source is
    // attached, so the points counted below already depend on it.
    sums->FunctionType()->SetPeriod(2);
    sums->SetDataSource(src);
    ASSERT_EQ(sums->Count(), 2);

    TChartSeries* clone = CloneChartSeries(sums);
    ASSERT_NE(clone->FunctionType(), nullptr);
    // A function has a single ParentSeries, so the clone needs an object of its own.
    EXPECT_NE(clone->FunctionType(), sums->FunctionType());
    EXPECT_EQ(clone->FunctionType()->Period(), 2);
    EXPECT_EQ(clone->DataSource(), src);
    // The loop indexes both series by the clone's count, so unequal counts must stop the test
    // first.
    ASSERT_EQ(clone->Count(), sums->Count());
    for (int t = 0; t < clone->Count(); ++t) {
        EXPECT_EQ(clone->XValue(t), sums->XValue(t)) << t;
        EXPECT_EQ(clone->YValue(t), sums->YValue(t)) << t;
    }
}
