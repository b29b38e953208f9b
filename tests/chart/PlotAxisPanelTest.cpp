// The axis panel and the engine lists: series membership, extremes over
// series, paging, 3D sizes, free colours, series groups, axis containers,
// custom axes that follow another, and the unit routines.
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/TypInfo.h"
#include "support/ChartOnAForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// What the panel's listeners hear: series events with their series, and page
// changes (as -1).
class RecordingListener : public IPlotEventListener {
public:
    std::vector<TChartSeriesEvent> events;
    std::vector<TChartSeries*> series;
    int pageChanges = 0;
    TCustomPlotPanel* sender = nullptr;
    // The sender is noted for whatever event arrives, even one of neither kind. A series event
    // adds one entry to both lists, so events[i] and series[i] describe the same notification and
    // the tests can compare them by position.
    void PlotEvent(TPlotEvent* Event) override {
        sender = Event->Sender;
        if (auto* e = dynamic_cast<TPlotSeriesEvent*>(Event)) {
            events.push_back(e->Event);
            series.push_back(e->Series);
        } else if (dynamic_cast<TChartChangePage*>(Event)) {
            ++pageChanges;
        }
    }
};

class CountingPanel : public TCustomAxisPanel {
public:
    // The listener's default initialiser runs before this body, so the object exists by the time
    // it is handed to the panel.
    explicit CountingPanel(TComponent* AOwner) : TCustomAxisPanel(AOwner) { Listeners()->Add(listener); }
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    // Bound through listener, so it must stay declared after it: members are initialised in
    // declaration order, and the other way round this would go through a pointer not yet set.
    std::vector<TChartSeriesEvent>& events = listener->events;
};

struct PanelFixture {
    // Owns the chart and the series made by Add, which are held as raw pointers. It comes first
    // because the chart's initialiser calls owner.get().
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    CountingPanel* chart = new CountingPanel(owner.get());
    // The series joins the chart before it gets its values. The values take 0, 1, 2 and so on as
    // X, so {1, 5, 3} ends at X = 2; an empty list gives a series without points.
    TChartSeries* Add(std::initializer_list<double> ys = {}) {
        auto* s = new TChartSeries(owner.get());
        chart->AddSeries(s);
        for (double y : ys) s->Add(y);
        return s;
    }
};

TEST(PlotAxisPanel, StandardAxesAsCreated) {
    PanelFixture f;
    TCustomAxisPanel* c = f.chart;
    EXPECT_EQ(c->Axes()->Count(), 6);
    EXPECT_EQ(c->CustomAxes()->Count(), 0);
    EXPECT_TRUE(c->BottomAxis()->Horizontal());
    EXPECT_TRUE(c->TopAxis()->Horizontal());
    EXPECT_TRUE(c->TopAxis()->OtherSide());
    EXPECT_EQ(c->TopAxis()->ZPosition(), 100);
    EXPECT_EQ(c->TopAxis()->Grid()->ZPosition(), 100);
    EXPECT_EQ(c->LeftAxis()->Title()->Angle(), 90);
    EXPECT_EQ(c->RightAxis()->Title()->Angle(), 270);
    EXPECT_TRUE(c->RightAxis()->OtherSide());
    EXPECT_TRUE(c->DepthAxis()->IsDepth);
    EXPECT_FALSE(c->DepthAxis()->Visible());
    EXPECT_TRUE(c->DepthAxis()->OtherSide());
    EXPECT_EQ(c->Axes()->Left(), c->LeftAxis());
    EXPECT_EQ(c->Chart3DPercent(), 15);
    // Pages count from 1, so a chart without paging is on page 1, not 0.
    EXPECT_EQ(c->Page(), 1);
}

TEST(PlotAxisPanel, AddingTwiceListsOnceAndAnnouncesOnce) {
    PanelFixture f;
    TChartSeries* s = f.Add();
    // The fixture's Add has already listed s, so this call must neither list it again nor send a
    // second seAdd.
    f.chart->AddSeries(s);
    EXPECT_EQ(f.chart->SeriesCount(), 1);
    EXPECT_EQ(std::count(f.chart->events.begin(), f.chart->events.end(), seAdd), 1);
    EXPECT_EQ(s->ParentChart(), f.chart);
    EXPECT_EQ(s->GetHorizAxis(), f.chart->BottomAxis());
    f.chart->RemoveSeries(s);
    EXPECT_EQ(f.chart->SeriesCount(), 0);
    EXPECT_EQ(s->ParentChart(), nullptr);
    // An index outside the list has to be tolerated. No expectation is needed, since an exception
    // or a crash here would fail the test.
    f.chart->RemoveSeries(-1);
}

TEST(PlotAxisPanel, ListenersHearEverySeriesChangeWithItsSeries) {
    PanelFixture f;
    RecordingListener& heard = *f.chart->listener;
    TChartSeries* a = f.Add();
    TChartSeries* b = f.Add();
    a->SetTitle("Hot side");
    b->SetActive(false);
    a->SetSeriesColor(clFuchsia);
    // An update pair with no change inside still ends in one seDataChanged for a.
    a->BeginUpdate();
    a->EndUpdate();
    // A swap concerns two series, so it is announced with none: the ninth entry is seSwap in one
    // list and nullptr in the other.
    f.chart->ExchangeSeries(0, 1);
    f.chart->RemoveSeries(a);
    // A series takes its free colour as it is added.
    const std::vector<TChartSeriesEvent> kinds{seChangeColor, seAdd,         seChangeColor, seAdd,   seChangeTitle,
                                               seChangeActive, seChangeColor, seDataChanged, seSwap, seRemove};
    EXPECT_EQ(heard.events, kinds);
    const std::vector<TChartSeries*> who{a, a, b, b, a, b, a, a, nullptr, a};
    EXPECT_EQ(heard.series, who);
    EXPECT_EQ(heard.sender, f.chart);
    EXPECT_EQ(heard.pageChanges, 0);
    // Removing a series detaches it from the chart without freeing it, so the pointer was still
    // good for the comparisons above and is deleted here.
    delete a;
}

TEST(PlotAxisPanel, PageChangesReachTheListeners) {
    PanelFixture f;
    RecordingListener& heard = *f.chart->listener;
    TChartSeries* s = f.Add();
    // 25 points make three pages of 10 but two pages of 20, which decides below whether page 2
    // survives a change of the paging.
    for (int t = 0; t < 25; ++t) s->AddXY(t, t);
    struct PageHandler : TObject {
        explicit PageHandler(RecordingListener* h) : heard(h) {}
        RecordingListener* heard;
        std::vector<int> heardWhenRaised;
        // Notes how many page events the listener had received at the moment OnPageChange was
        // raised; that count is what shows the order of the two.
        void Changed(TObject*) { heardWhenRaised.push_back(heard->pageChanges); }
    } handler{&heard};
    f.chart->OnPageChange = TNotifyEvent(&handler, &PageHandler::Changed);
    // A new page size tells the listeners but does not raise OnPageChange while the page stays the
    // same: the handler's first entry is 2, not 1.
    f.chart->SetMaxPointsPerPage(10);
    EXPECT_EQ(heard.pageChanges, 1) << "the paging changed";
    f.chart->SetPage(2);
    EXPECT_EQ(heard.pageChanges, 2);
    f.chart->SetPage(2);
    EXPECT_EQ(heard.pageChanges, 2) << "the same page again: nothing";
    f.chart->SetMaxPointsPerPage(20);  // two pages: page 2 stays
    EXPECT_EQ(heard.pageChanges, 3);
    // Two events come from this one call. Page 2 no longer exists, so the page drops to 1 (fourth
    // event, OnPageChange raised with the count at 4); then the paging itself is announced (fifth
    // event, no OnPageChange).
    f.chart->SetMaxPointsPerPage(0);   // one page: back to page 1, then the paging
    EXPECT_EQ(f.chart->Page(), 1);
    EXPECT_EQ(heard.pageChanges, 5);
    EXPECT_EQ(handler.heardWhenRaised, (std::vector<int>{2, 4})) << "listeners hear of a page before OnPageChange";
    // Here the caller names just the event's class. The listener counts by dynamic_cast, so a real
    // TChartChangePage object has to arrive.
    f.chart->BroadcastPlotEventClass(TChartChangePage::StaticClass());
    EXPECT_EQ(heard.pageChanges, 6);
}

TEST(PlotAxisPanel, ExtremesOverBoundSeries) {
    PanelFixture f;
    TChartSeries* a = f.Add({1, 5, 3});
    TChartSeries* b = f.Add({-2, 4});
    // Once b is on the right axis its -2 must not count for the left one, whose minimum is 1. Both
    // series still share the bottom axis, where a reaches X = 2 and b X = 1.
    b->SetVertAxis(aRightAxis);
    EXPECT_EQ(f.chart->MaxYValue(f.chart->LeftAxis()), 5);
    EXPECT_EQ(f.chart->MinYValue(f.chart->LeftAxis()), 1);
    EXPECT_EQ(f.chart->MinYValue(f.chart->RightAxis()), -2);
    EXPECT_EQ(f.chart->MaxXValue(f.chart->BottomAxis()), 2);
    // With no active series the inactive ones give the range.
    a->SetActive(false);
    b->SetActive(false);
    EXPECT_EQ(f.chart->MaxYValue(f.chart->LeftAxis()), 5);
    // No series is bound to the top axis, active or not, so there is nothing to fall back on and
    // the answer is 0.
    EXPECT_EQ(f.chart->MaxYValue(f.chart->TopAxis()), 0);
}

TEST(PlotAxisPanel, PagingClampsAndScalesTheLastPage) {
    PanelFixture f;
    TChartSeries* s = f.Add();
    for (int t = 0; t < 25; ++t) s->AddXY(t, t);
    f.chart->SetMaxPointsPerPage(10);
    EXPECT_EQ(f.chart->NumPages(), 3);
    // 25 points at 10 a page fill pages of 10, 10 and 5. SetPage clamps instead of refusing: 5
    // becomes 3 and 0 becomes 1.
    f.chart->SetPage(5);
    EXPECT_EQ(f.chart->Page(), 3);
    f.chart->SetPage(0);
    EXPECT_EQ(f.chart->Page(), 1);
    f.chart->SetPage(3);
    // Page 3 holds the five points 20 to 24. Unscaled, it keeps the width of a full page instead
    // of ending at 24: the span of 4 stretched by 10 / 5 is 8, which gives 20 to 28.
    f.chart->SetScaleLastPage(false);
    EXPECT_EQ(f.chart->MinXValue(f.chart->BottomAxis()), 20);
    EXPECT_EQ(f.chart->MaxXValue(f.chart->BottomAxis()), 28);
    f.chart->SetMaxPointsPerPage(0);
    EXPECT_EQ(f.chart->NumPages(), 1);
    EXPECT_EQ(f.chart->Page(), 1);
    try {
        f.chart->SetMaxPointsPerPage(-1);
        FAIL();
    } catch (const ChartException& e) {
        EXPECT_EQ(e.Message, "MaxPointsPerPage must be >= 0");
    }
}

TEST(PlotAxisPanel, Depth3DPercentAndSizes) {
    PanelFixture f;
    // These are the nearest values outside 1 to 100. The 15 read after the loop shows that a
    // refused value is not stored.
    for (int bad : {0, 101}) {
        try {
            f.chart->Set3DPercent(bad);
            FAIL();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "3D effect percent must be between 1 and 100");
        }
    }
    EXPECT_EQ(f.chart->Chart3DPercent(), 15);
    f.chart->RecalcWidthHeight(TRect{0, 0, 400, 300});
    f.chart->SetView3D(true);
    f.chart->View3DOptions()->SetOrthogonal(false);
    // A highest Z order of 1 means the orders 0 and 1, so the walls are two series deep: 2 * 12 =
    // 24.
    f.chart->MaxZOrder = 1;
    f.chart->CalcSize3DWalls();
    EXPECT_EQ(f.chart->SeriesDepth, 12);   // 400 * 15 * 0.002
    EXPECT_EQ(f.chart->Width3D, 24);
    f.chart->SetView3D(false);
    f.chart->CalcSize3DWalls();
    EXPECT_EQ(f.chart->Width3D, 0);
}

TEST(PlotAxisPanel, FreeColoursAndTheChartPalette) {
    PanelFixture f;
    // Each series takes a free colour as it is added, so this loop uses up the palette. Asked once
    // more, the chart answers with the last palette entry rather than failing.
    for (size_t t = 0; t < ColorPalette.size(); ++t) f.Add();
    EXPECT_EQ(f.chart->GetFreeSeriesColor(false, nullptr), ColorPalette.back());
    // The chart's own palette takes the place of the global one, and an index past its end wraps
    // round: 3 % 2 = 1, which is clBlue.
    f.chart->ChartPalette = {clRed, clBlue};
    EXPECT_EQ(f.chart->GetDefaultColor(3), clBlue);
}

TEST(PlotAxisPanel, SeriesGroupsActiveState) {
    PanelFixture f;
    TSeriesGroup* g = f.chart->SeriesList()->AddGroup("g");
    // A group without members counts as active.
    EXPECT_EQ(g->Active(), gaYes);
    TChartSeries* a = f.Add();
    TChartSeries* b = f.Add();
    TChartSeries* c = f.Add();
    for (TChartSeries* s : {a, b, c}) g->Add(s);
    b->SetActive(false);
    c->SetActive(false);
    EXPECT_EQ(g->Active(), gaSome);
    // gaSome describes a mixture and cannot be applied to a member, so setting it changes nothing:
    // b stays inactive.
    g->SetActive(gaSome);
    EXPECT_FALSE(b->Active());
    g->Show();
    EXPECT_TRUE(b->Active() && c->Active());
    g->Hide();
    EXPECT_EQ(g->Active(), gaNo);
    // Contains answers with an index, not a flag: 0 is the place of g, the list's first group,
    // which holds c.
    EXPECT_EQ(f.chart->SeriesList()->Groups()->Contains(c), 0);
    EXPECT_FALSE(f.chart->SeriesList()->AllActive());
    f.chart->SeriesList()->SetAllActive(true);
    EXPECT_TRUE(f.chart->SeriesList()->AllActive());
}

TEST(PlotAxisPanel, SeriesTitleOrName) {
    PanelFixture f;
    f.Add();
    TChartSeries* s = f.Add();
    // With neither title nor name the text is made from the place in the list, counted from 1:
    // index 1 gives "Series2". A name replaces that, and a title goes before the name.
    EXPECT_EQ(SeriesTitleOrName(s), "Series2");
    s->SetName("Temp");
    EXPECT_EQ(SeriesTitleOrName(s), "Temp");
    // The column separator may stand in a title but is shown as a space.
    s->SetTitle(AnsiString("A") + PlotColumnSeparator + "B");
    EXPECT_EQ(SeriesTitleOrName(s), "A B");
    TStringList items;
    FillSeriesItems(&items, f.chart->SeriesList());
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items[1], "A B");
    EXPECT_EQ(items.Objects(1), s);
}

TEST(PlotAxisPanel, CustomAxesFollowAndItemsCopy) {
    PanelFixture f;
    auto* c = new TChartAxis(f.chart);
    // c is given no range of its own. Its limits must be those of the left axis, even when they
    // are set after the link was made.
    c->FollowAxis = f.chart->LeftAxis();
    f.chart->LeftAxis()->SetMinMax(0, 10);
    EXPECT_EQ(c->Minimum(), 0);
    EXPECT_EQ(c->Maximum(), 10);
    TAxisItem* boxed = f.chart->LeftAxis()->Items().Add(1, "one");
    boxed->Font()->SetStyle(TFontStyles{fsBold});
    boxed->SetTransparent(false);
    f.chart->LeftAxis()->Items().Add(2);
    c->Items().CopyFrom(f.chart->LeftAxis()->Items());
    ASSERT_EQ(c->Items().Count(), 2);
    EXPECT_EQ(c->Items().Get(0)->Text(), "one");
    EXPECT_EQ(c->Items().Get(1)->Value(), 2);
    // SetMinMax above switched the automatic range off; Reset has to bring it back.
    f.chart->Axes()->Reset();
    EXPECT_TRUE(f.chart->LeftAxis()->Automatic());
}

// The engine's start-up registers the axis, depth axis, axis title and marks
// classes for streams; its shut-down takes them back.
TEST(PlotAxisPanel, StartUpRegistersTheAxisAndMarksClasses) {
    const char* const names[] = {"TChartAxisTitle", "TChartAxis", "TChartDepthAxis", "TSeriesMarks"};
    const std::vector<TClass> sources = PlotSources();   // the shut-down forgets them
    PlotEngineInitialization();
    for (const char* name : names) EXPECT_NE(GetClass(name), nullptr) << name;
    PlotEngineFinalization();
    for (const char* name : names) EXPECT_EQ(GetClass(name), nullptr) << name;
    EXPECT_TRUE(PlotSources().empty());
    PlotEngineInitialization();
    // The start-up is run again so that later tests in this process find the classes. The saved
    // list goes back last, so that it replaces whatever stands there after the start-up.
    PlotSources() = sources;
}

// A custom axis label shows its value, text and box to whoever reads its
// published properties, with the box's defaults.
TEST(PlotAxisPanel, ACustomLabelPublishesItsValueTextAndBox) {
    PanelFixture f;
    TAxisItem* item = f.chart->LeftAxis()->Items().Add(2.5, "mid");
    struct Default {
        const char* name;
        Int64 value;
    };
    // GetOrd gives enumerations, colours and booleans alike as integers, so one table serves them
    // all; the 1 for "Transparent" is true.
    for (const Default& d : {Default{"Bevel", bvNone}, Default{"BevelWidth", 2}, Default{"Color", clWhite},
                             Default{"ShapeStyle", fosRectangle}, Default{"Transparency", 0},
                             Default{"Transparent", 1}}) {
        const TPropInfo* p = GetPropInfo(item, d.name);
        ASSERT_NE(p, nullptr) << d.name;
        EXPECT_EQ(p->GetOrd(item), d.value) << d.name;
        EXPECT_TRUE(p->IsDefaultValue(item)) << d.name << " is not written while it keeps its default";
    }
    for (const char* name : {"Font", "Gradient", "Shadow"}) EXPECT_NE(GetPropInfo(item, name), nullptr) << name;
    ASSERT_NE(GetPropInfo(item, "Value"), nullptr);
    EXPECT_EQ(GetPropInfo(item, "Value")->GetFloat(item), 2.5);
    ASSERT_NE(GetPropInfo(item, "Text"), nullptr);
    EXPECT_EQ(GetPropInfo(item, "Text")->GetStr(item), "mid");
    // The default check must follow the item's present value: once changed, the property no longer
    // counts as default and would be written.
    item->SetTransparent(false);
    EXPECT_FALSE(GetPropInfo(item, "Transparent")->IsDefaultValue(item));
}

TEST(PlotAxisPanel, AxisVisibility) {
    PanelFixture f;
    EXPECT_TRUE(f.chart->CalcIsAxisVisible(f.chart->LeftAxis()));   // no series: default
    f.Add({1});
    EXPECT_FALSE(f.chart->CalcIsAxisVisible(f.chart->RightAxis()));
    EXPECT_TRUE(f.chart->CalcIsAxisVisible(f.chart->LeftAxis()));
    // The depth axis needs both its own visible flag, which is off at first, and the 3D view;
    // either one missing hides it.
    f.chart->DepthAxis()->SetVisible(true);
    f.chart->SetView3D(false);
    EXPECT_FALSE(f.chart->CalcIsAxisVisible(f.chart->DepthAxis()));
    f.chart->SetView3D(true);
    EXPECT_TRUE(f.chart->CalcIsAxisVisible(f.chart->DepthAxis()));
    // The chart-wide switch outranks the axis's own flag and the series bound to it.
    f.chart->SetAxisVisible(false);
    EXPECT_FALSE(f.chart->CalcIsAxisVisible(f.chart->LeftAxis()));
}

TEST(PlotAxisPanel, MultiLineTextCountsLines) {
    PanelFixture f;
    // Starts at a value no count can have, so the 0 expected for the empty text must have been
    // written by the call.
    int lines = -1;
    EXPECT_EQ(f.chart->MultiLineTextWidth("", lines), 0);
    EXPECT_EQ(lines, 0);
    f.chart->MultiLineTextWidth("ab\rcde", lines);
    EXPECT_EQ(lines, 2);
    // A carriage return separates lines and does not open one at the end of the text: "ab\r" is
    // one line, "ab\rcde" two.
    f.chart->MultiLineTextWidth("ab\r", lines);
    EXPECT_EQ(lines, 1);
}

TEST(PlotAxisPanel, FreeingTheChartFreesItsSeries) {
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* chart = new TCustomAxisPanel(owner.get());
    auto* a = new TChartSeries(owner.get());
    auto* b = new TChartSeries(owner.get());
    chart->AddSeries(a);
    chart->AddSeries(b);
    // One series now feeds on the other, so freeing them has to cope with the link whichever goes
    // first.
    b->SetDataSource(a);
    EXPECT_EQ(owner->ComponentCount(), 3);
    // The series belong to owner, not to the chart, yet they go with the chart: the count falls
    // from 3 to 0.
    delete chart;
    EXPECT_EQ(owner->ComponentCount(), 0);
}

}  // namespace

namespace {
// Two charts of a line series on a shown form; the pictures are read back
// from the form.
class AxesOnAForm : public ChartOnAForm {
protected:
    TChart* MakeChart(int left) {
        // The first call makes the form along with its chart, and FForm is set from then on; a
        // later call puts another chart on the same form.
        TChart* chart = FForm ? new TChart(FForm) : NewChartOnForm();
        // Wide enough for two charts side by side: the second starts at 420 and ends at 820.
        FForm->SetBounds(20, 20, 840, 320);
        chart->SetBounds(left, 0, 400, 300);
        chart->SetParent(FForm);
        chart->Legend()->SetVisible(false);
        chart->SetView3D(false);
        auto* s = new TLineSeries(FForm);
        s->SetParentChart(chart);
        // Black keeps the line out of the counts of pure red and pure blue pixels taken in the
        // label test.
        s->SetSeriesColor(clBlack);
        for (double y : {3.0, 1.0, 4.0, 1.0, 5.0}) s->Add(y);
        return chart;
    }
    std::vector<COLORREF> Picture(TChart* chart) {
        // The form must have finished painting before its pixels are read. They are stored row by
        // row, so two pictures compare point by point only while the chart keeps its size.
        Settle();
        std::vector<COLORREF> pixels;
        for (int y = 0; y < chart->Height(); ++y)
            for (int x = 0; x < chart->Width(); ++x) pixels.push_back(GetWindowPixel(chart->Handle(), x, y));
        return pixels;
    }
};
}  // namespace

// Hiding the axes is the chart's axis visibility: the same picture as with
// it switched off, and switching it on shows every axis again.
TEST_F(AxesOnAForm, HideSwitchesTheChartsAxesOffAndVisibleBringsThemBack) {
    TChart* chart = MakeChart(0);
    FForm->Show();
    const std::vector<COLORREF> withAxes = Picture(chart);
    chart->SetAxisVisible(false);
    const std::vector<COLORREF> withoutAxes = Picture(chart);
    // Without a visible difference between the two pictures the comparisons below would prove
    // nothing, so the test stops here.
    ASSERT_NE(withAxes, withoutAxes);
    chart->SetAxisVisible(true);

    chart->Axes()->Hide();
    EXPECT_FALSE(chart->AxisVisible());
    EXPECT_FALSE(chart->Axes()->Visible());
    EXPECT_TRUE(Picture(chart) == withoutAxes);
    chart->Axes()->SetVisible(true);
    EXPECT_TRUE(chart->AxisVisible());
    EXPECT_TRUE(Picture(chart) == withAxes) << "every axis shows again";
}

// A chart copied whole copies its axes' custom labels by value and text; the
// looks a label was given on its own stay with the original.
TEST_F(AxesOnAForm, CopiedCustomLabelsKeepValueAndTextButNotTheirOwnLooks) {
    TChart* a = MakeChart(0);
    TChart* b = MakeChart(420);
    TAxisItem* boxed = a->LeftAxis()->Items().Add(2, "two");
    boxed->Font()->SetStyle(TFontStyles{fsBold});
    boxed->Font()->SetColor(clBlue);
    boxed->SetTransparent(false);
    boxed->SetColor(clRed);
    a->LeftAxis()->Items().Add(4, "four");
    FForm->Show();
    Settle();
    b->Assign(a);
    ASSERT_EQ(b->LeftAxis()->Items().Count(), 2);
    TAxisItem* copied = b->LeftAxis()->Items().Get(0);
    EXPECT_EQ(copied->Value(), 2);
    EXPECT_EQ(copied->Text(), "two");
    EXPECT_EQ(b->LeftAxis()->Items().Get(1)->Text(), "four");
    // The copy's font and transparency are back at a label's defaults, although the original was
    // set to bold and boxed before the copying.
    EXPECT_FALSE(copied->Font()->Style().Contains(fsBold));
    EXPECT_TRUE(copied->Transparent());

    // On the screen: the original's label sits in a red box, the copy's not.
    const auto count = [this](TChart* chart, COLORREF colour) {
        int n = 0;
        // The comparison adds 1 or 0. It takes exact colours, so text pixels blended with the
        // background are not counted and the limits below are lower bounds.
        for (COLORREF p : Picture(chart)) n += p == colour;
        return n;
    };
    EXPECT_GT(count(a, RGB(255, 0, 0)), 20);
    EXPECT_GT(count(a, RGB(0, 0, 255)), 5);
    EXPECT_EQ(count(b, RGB(255, 0, 0)), 0);
    EXPECT_EQ(count(b, RGB(0, 0, 255)), 0);
}
