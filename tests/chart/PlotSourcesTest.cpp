// Series sources: attaching to a series, activating, deactivating by load
// mode, moving to another series, and loading once after a stream is read.
#include "chart/engine/PlotEngine.h"
#include "platform/win/Forms.h"

#include <gtest/gtest.h>

#include <memory>

// These tests drive a source whose load adds one point of value 7 to its series, so the load
// counter and the series' point count together show how often data was loaded and where it went. A
// fixture builds a panel, a series holding two points and a source on one form. The tests then
// attach, open, close and move the source, and check both ends of the link, the source's series
// and the series' data source, which have to agree after each step.
class TCountingSource : public TPlotSeriesSource {
    KW_CLASS(TCountingSource, TPlotSeriesSource)
public:
    using TPlotSeriesSource::TPlotSeriesSource;
    int loads = 0;
    void BeginLoading() { Loading(); }
    void Load() override {
        ++loads;
        // Adds without clearing first, so points already in the series stay countable after a
        // load.
        if (Series()) Series()->Add(7);
    }
};
KW_IMPLEMENT_CLASS(TCountingSource)
void TCountingSource::DescribeClass(TClassBuilder<TCountingSource>& c) {
    c.Property("Active", &TCountingSource::Active, &TCountingSource::SetActive).Default(false);
    c.Property("LoadMode", &TCountingSource::LoadMode, &TCountingSource::SetLoadMode).Default(lmClear);
    c.Property("Series", &TCountingSource::Series, &TCountingSource::SetSeries);
}

namespace {
struct Fixture {
    // Owns the chart, series and source below, which is why no test frees them at its end. It has
    // to be declared first, because their initialisers use it.
    std::unique_ptr<TForm> form{new TForm(nullptr)};
    TCustomAxisPanel* chart = new TCustomAxisPanel(form.get());
    TChartSeries* series = new TChartSeries(form.get());
    TCountingSource* source = new TCountingSource(form.get());
    Fixture() {
        chart->AddSeries(series);
        // Two points to start with, so a test can tell an emptied series from an untouched one.
        series->Add(1);
        series->Add(2);
    }
};
}  // namespace

TEST(PlotSources, ActivatingWithoutASeriesOnlySetsActive) {
    Fixture f;
    f.source->Open();
    EXPECT_TRUE(f.source->Active());
    EXPECT_EQ(f.source->loads, 0);
    EXPECT_FALSE(f.source->HasSeries(f.series));   // a series without a source
}

TEST(PlotSources, DeactivatingClearsTheSeriesOnlyInClearMode) {
    for (TSourceLoadMode mode : {lmClear, lmAppend}) {
        Fixture f;
        f.source->SetLoadMode(mode);
        f.source->SetSeries(f.series);   // a new data source empties the series
        EXPECT_EQ(f.series->DataSource(), f.source);
        // Attaching emptied the series, so two points by hand plus the loaded one make 3. Closing
        // then leaves 0 with lmClear and 3 with lmAppend.
        f.series->Add(1);
        f.series->Add(2);
        EXPECT_TRUE(f.source->HasSeries(f.series));
        f.source->Open();
        EXPECT_EQ(f.source->loads, 1);
        EXPECT_EQ(f.series->Count(), 3);
        f.source->Close();
        EXPECT_FALSE(f.source->Active());
        EXPECT_EQ(f.series->Count(), mode == lmClear ? 0 : 3) << mode;
    }
}

TEST(PlotSources, MovingToAnotherSeriesClosesAndDetaches) {
    Fixture f;
    auto* second = new TChartSeries(f.form.get());
    f.chart->AddSeries(second);
    f.source->SetLoadMode(lmAppend);
    f.source->SetSeries(f.series);
    f.source->Open();
    // Moved while still open: SetSeries itself closes the source, and the new series does not
    // reopen it.
    f.source->SetSeries(second);
    EXPECT_FALSE(f.source->Active());
    EXPECT_EQ(f.source->Series(), second);
    EXPECT_EQ(f.series->DataSource(), nullptr);
    EXPECT_EQ(second->DataSource(), f.source);
    // The series drops the source: the source forgets the series.
    second->SetDataSource(nullptr);
    EXPECT_EQ(f.source->Series(), nullptr);
    // A freed series is forgotten too.
    f.source->SetSeries(f.series);
    delete f.series;
    EXPECT_EQ(f.source->Series(), nullptr);
}

TEST(PlotSources, AStreamedActiveSourceLoadsOnceAfterLoading) {
    Fixture f;
    // As the reader does: the component is loading, its properties are set
    // in stream order, then Loaded runs.
    f.source->BeginLoading();
    // Active comes before Series, as in DescribeClass, so the source is already active when its
    // series arrives. Loading must wait for Loaded even then.
    f.source->SetActive(true);
    f.source->SetSeries(f.series);
    EXPECT_EQ(f.source->loads, 0);
    EXPECT_TRUE(f.source->Active());
    f.source->Loaded();
    EXPECT_EQ(f.source->loads, 1);
    // The fixture's two points went when the source was attached, which leaves just the loaded
    // one.
    EXPECT_EQ(f.series->Count(), 1);
    f.source->Refresh();
    EXPECT_EQ(f.source->loads, 2);
}

TEST(PlotSources, ASeriesTakingAnotherSeriesSourceMovesItOver) {
    for (bool active : {false, true}) {
        Fixture f;
        auto* second = new TChartSeries(f.form.get());
        f.chart->AddSeries(second);
        // A source owned by its series goes with it to the new one.
        auto* owned = new TCountingSource(f.series);
        owned->SetSeries(f.series);
        if (active) owned->Open();
        second->SetDataSource(owned);
        EXPECT_EQ(owned->Series(), second) << active;
        // Ownership has to move too: still owned by the old series, the source would be freed with
        // it by the delete below.
        EXPECT_EQ(owned->Owner(), second) << active;
        EXPECT_EQ(f.series->DataSource(), nullptr) << active;
        EXPECT_EQ(second->DataSource(), owned) << active;
        EXPECT_EQ(owned->Active(), active);
        // Reopened into the new series; the old one was closed (cleared).
        EXPECT_EQ(second->Count(), active ? 1 : 0) << active;
        EXPECT_EQ(f.series->Count(), 0) << active;
        // The old series is gone: the source keeps its new series.
        delete f.series;
        EXPECT_EQ(owned->Series(), second) << active;
    }
}

TEST(PlotSources, ASeriesTakingAnOpenSourceWithoutASeriesLoadsItOnce) {
    Fixture f;
    // Nothing can load yet, so the single load counted below comes from attaching the series.
    f.source->Open();
    f.series->SetDataSource(f.source);
    EXPECT_EQ(f.source->Series(), f.series);
    EXPECT_TRUE(f.source->Active());
    EXPECT_EQ(f.source->loads, 1);
    EXPECT_EQ(f.series->Count(), 1);
}

TEST(PlotSources, ARefusedSeriesLeavesTheSourceAsItWas) {
    Fixture f;
    // Never added to a chart, which is what the first case is refused for.
    auto* chartless = new TChartSeries(f.form.get());
    struct TNoChartSource : TCountingSource {
        using TCountingSource::TCountingSource;
        bool Available(TCustomAxisPanel*) const override { return false; }
    };
    auto* refused = new TNoChartSource(f.form.get());
    f.source->SetSeries(f.series);
    f.source->Open();
    struct Case {
        TPlotSeriesSource* source;
        TChartSeries* series;
        const char* message;
    };
    for (const Case& c : {Case{f.source, chartless, "No ParentChart to validate DataSource"},
                          Case{refused, f.series, "No valid DataSource: Refused"}}) {
        // The expected message of the second case ends in this name.
        refused->SetName("Refused");
        TChartSeries* before = c.source->Series();
        try {
            c.source->SetSeries(c.series);
            ADD_FAILURE() << c.message;
        } catch (const ChartException& e) {
            EXPECT_EQ(e.Message, c.message);
        }
        // The first source must keep its series, while the refused one must still have none.
        EXPECT_EQ(c.source->Series(), before) << c.message;
    }
    EXPECT_EQ(f.series->DataSource(), f.source);
    EXPECT_TRUE(f.source->Active());
    // Still the one point from Open: a refused move neither clears the series nor loads it again.
    EXPECT_EQ(f.series->Count(), 1);
    EXPECT_EQ(chartless->DataSource(), nullptr);
}
