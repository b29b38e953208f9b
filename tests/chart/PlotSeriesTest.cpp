// Series data: adding in order, colours and null points, labels, deletes,
// updates and notifications of linked series, data sources and copies,
// sample values, the drawn range, and mark and legend texts.
#include "chart/engine/PlotEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the data side of chart series: what is stored, what is passed on to linked series and
// which texts and ranges come out. Tests that need just the data use a series without an owner;
// ChartFixture adds a chart where palette colours, links, axes or depth play a part. Values copies
// a value list into a vector so that a whole list is compared at once. Recorder and MouseLog
// gather events, and are declared before the series that call them so that they outlive them.
std::vector<double> Values(TChartValueList* l) {
    std::vector<double> r;
    for (int t = 0; t < l->Count(); ++t) r.push_back(l->Value(t));
    return r;
}

class Recorder : public TObject {
public:
    std::vector<int> added;
    int clears = 0;
    // The answer BeforeAdd hands back through its reference argument; set to false, it makes the
    // series turn a point down.
    bool accept = true;
    void AfterAdd(TChartSeries*, int index) { added.push_back(index); }
    void BeforeAdd(TChartSeries*, bool& ok) { ok = accept; }
    void Cleared(TChartSeries*) { ++clears; }
};

// A chart with series owned by one owner, as on a form.
struct ChartFixture {
    // Owns the chart and the series made by Add, and frees them with the fixture, so tests keep
    // plain pointers.
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    TCustomAxisPanel* chart = new TCustomAxisPanel(owner.get());
    TChartSeries* Add(const char* name = "") {
        auto* s = new TChartSeries(owner.get());
        // A component's name must be unique within its owner, so series added without one are left
        // unnamed instead of sharing a default.
        if (*name) s->SetName(name);
        chart->AddSeries(s);
        return s;
    }
};

TEST(PlotSeries, AddXYKeepsXInOrderAndEqualXBehind) {
    TChartSeries s(nullptr);
    EXPECT_EQ(s.AddXY(2, 10), 0);
    // X = 1 goes before the 2 already there and takes index 0. The next X = 2 is placed behind its
    // equal, at index 2, and the Y values move along with their points.
    EXPECT_EQ(s.AddXY(1, 20), 0);
    EXPECT_EQ(s.AddXY(2, 30), 2);
    EXPECT_EQ(Values(s.XValues()), (std::vector<double>{1, 2, 2}));
    EXPECT_EQ(Values(s.YValues()), (std::vector<double>{20, 10, 30}));
}

TEST(PlotSeries, AddTakesTheCountAsPosition) {
    TChartSeries v(nullptr);
    for (double y : {1, 2, 3}) v.Add(y);
    // Three points are there, so the new one gets X = 3 and index 3.
    EXPECT_EQ(v.Add(5), 3);
    EXPECT_EQ(v.XValue(3), 3);
    EXPECT_EQ(v.YValue(3), 5);
    TChartSeries h(nullptr);
    // In a horizontal series the value goes into X and the position into Y, so Add(5) gives X = 5
    // and Y = 3. The X order is switched off so that values stay as they were added.
    h.SetHorizontal();
    h.XValues()->Order = loNone;
    for (double x : {1, 2, 3}) h.Add(x);
    const int i = h.Add(5);
    EXPECT_EQ(h.XValue(i), 5);
    EXPECT_EQ(h.YValue(i), 3);
    TChartSeries a(nullptr);
    // Returns how many points were added, whereas Add returns an index.
    EXPECT_EQ(a.AddArray({4, 5, 6}), 3);
    EXPECT_EQ(Values(a.YValues()), (std::vector<double>{4, 5, 6}));
}

TEST(PlotSeries, ColoursListMadeOnlyForOwnColours) {
    TChartSeries s(nullptr);
    s.Add(1);
    s.Add(2);
    EXPECT_FALSE(s.HasPointColors());
    // An automatic colour is what a point without a colour list has anyway, so no list is made for
    // it.
    s.SetValueColor(0, clPlotAuto);
    EXPECT_FALSE(s.HasPointColors());
    // A null point is stored with clNone as its colour. That needs the list, which is filled with
    // clPlotAuto for the two points before it.
    EXPECT_EQ(s.AddNull(7), 2);
    ASSERT_TRUE(s.HasPointColors());
    EXPECT_EQ(s.PointColors(), (std::vector<TColor>{clPlotAuto, clPlotAuto, clNone}));
    EXPECT_TRUE(s.IsNull(2));
    EXPECT_FALSE(s.IsNull(1));
    s.SetNull(2, false);
    EXPECT_FALSE(s.IsNull(2));
    // Three points allow 0 to 2, so index 3 throws instead of lengthening the list.
    EXPECT_THROW(s.SetValueColor(3, clRed), EListError);
}

// What editors, the data grid and exports ask of a series' points: a point's
// own stored colour, whether there are any, and whether X is more than the
// point's index (a difference far down the series counts too).
TEST(PlotSeries, StoredColoursAndNonTrivialXValues) {
    TChartSeries s(nullptr);
    EXPECT_FALSE(HasNoMandatoryValues(&s)) << "no points";
    for (int t = 0; t < 12000; ++t) s.Add(t % 7);
    EXPECT_FALSE(HasColors(&s));
    EXPECT_EQ(s.InternalColor(3), clPlotColor);
    EXPECT_FALSE(HasNoMandatoryValues(&s));
    // Lands at index 12000 with X = 20000, the one point in the series whose X differs from its
    // index.
    s.AddXY(20000, 1);
    EXPECT_TRUE(HasNoMandatoryValues(&s));
    s.SetValueColor(5, clRed);
    EXPECT_TRUE(HasColors(&s));
    EXPECT_EQ(s.InternalColor(5), clRed);
    EXPECT_EQ(s.InternalColor(4), clPlotColor);
    // An index below or beyond the points gives the default colour and does not throw.
    EXPECT_EQ(s.InternalColor(-1), clPlotColor);
    EXPECT_EQ(s.InternalColor(s.Count()), clPlotColor);
    // The point block's flag bits are the PlotFormatFlags in order.
    EXPECT_TRUE(PlotFormatFlagOf(dsNotMandatory | dsMarkPositions) == (PlotFormatFlag{tfNoMandatory, tfMarkPosition}));
    EXPECT_TRUE(PlotFormatFlagOf(dsColors | dsLabels) == (PlotFormatFlag{tfColor, tfLabel}));
}

TEST(PlotSeries, ValueListSetterCopiesAndTheDepthAxisIsTheCharts) {
    ChartFixture f;
    TChartSeries* a = f.Add("A");
    TChartValueList other(nullptr, "Other");
    // Differs from the target's order, so that the check after the setter shows the property was
    // carried over.
    other.Order = loDescending;
    a->SetChartValueList(a->YValues(), &other);
    EXPECT_EQ(a->YValues()->Order, loDescending);
    EXPECT_NE(a->YValues(), &other) << "copied, not shared";
    EXPECT_EQ(f.chart->Axes()->GetDepthAxis(), f.chart->DepthAxis());
}

TEST(PlotSeries, PointColourFallsBackToSeriesOrPalette) {
    ChartFixture f;
    TChartSeries* s = f.Add();
    for (int t = 0; t < 3; ++t) s->Add(t);
    EXPECT_EQ(s->SeriesColor(), clPlotAuto);
    // SeriesColor stays automatic while the colour drawn is worked out from the palette.
    EXPECT_EQ(s->GetValueColor(1), s->AutoSeriesColor());
    EXPECT_EQ(s->AutoSeriesColor(), ColorPalette[0]);
    // The second series takes the next free palette colour.
    EXPECT_EQ(f.Add()->AutoSeriesColor(), ColorPalette[1]);
    // Now point t takes palette entry t, whatever the series' own colour is.
    s->SetColorEachPoint(true);
    for (int t = 0; t < 3; ++t) EXPECT_EQ(s->GetValueColor(t), ColorPalette[static_cast<size_t>(t)]);
    s->SetColorEachPoint(false);
    // Points without a colour of their own take the series' colour, so clNone there makes them
    // null.
    s->SetSeriesColor(clNone);
    for (int t = 0; t < 3; ++t) EXPECT_TRUE(s->IsNull(t));
}

TEST(PlotSeries, DeleteChecksBothEndsWithTheMessage) {
    TChartSeries s(nullptr);
    for (int t = 0; t < 3; ++t) s.Add(t, "L" + IntToStr(t), t == 1 ? clRed : clPlotAuto);
    // The indices just outside both ends of 0 to 2; the message names the bad index and the valid
    // range.
    for (int bad : {3, -1}) {
        try {
            s.Delete(bad);
            FAIL();
        } catch (const ChartException& e) {
            EXPECT_EQ(e.Message, Format("Series Delete: ValueIndex %d out of bounds (0 to 2).", bad));
        }
    }
    s.Delete(1);
    EXPECT_EQ(Values(s.YValues()), (std::vector<double>{0, 2}));
    EXPECT_EQ(s.GetXLabel(1), "L2");
    // Point 1 was point 2 before and had no colour of its own. The red must have gone with the
    // deleted point, or it would show up here.
    EXPECT_EQ(s.GetValueColor(1), s.GetSeriesColor());
}

TEST(PlotSeries, RangeDeleteChecksAndRenumbers) {
    TChartSeries s(nullptr);
    for (int t = 0; t < 5; ++t) s.Add(t * 10, "", t == 4 ? clRed : clPlotAuto);
    // The arguments are a start and a count. Refused are a count of 0, a range from 3 to 5 where
    // the last index is 4, and a negative start.
    EXPECT_THROW(s.Delete(0, 0), EAssertionFailed);
    EXPECT_THROW(s.Delete(3, 3), EAssertionFailed);
    EXPECT_THROW(s.Delete(-1, 2), EAssertionFailed);
    // Removes indices 1 and 2. The X values left are 0, 3 and 4, and the last argument has them
    // renumbered to 0, 1 and 2. The red of point 4 has to arrive at index 2.
    s.Delete(1, 2, true);
    EXPECT_EQ(Values(s.YValues()), (std::vector<double>{0, 30, 40}));
    EXPECT_EQ(Values(s.XValues()), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(s.GetValueColor(2), clRed);
}

TEST(PlotSeries, EventsAndRejection) {
    Recorder r;   // outlives the series, whose destruction clears it
    TChartSeries s(nullptr);
    s.OnAfterAdd = TSeriesOnAfterAdd(&r, &Recorder::AfterAdd);
    s.OnBeforeAdd = TSeriesOnBeforeAdd(&r, &Recorder::BeforeAdd);
    s.OnClearValues = TSeriesOnClear(&r, &Recorder::Cleared);
    s.Add(1);
    r.accept = false;
    // A rejected point returns -1 and leaves the count as it was.
    EXPECT_EQ(s.Add(2), -1);
    EXPECT_EQ(s.Count(), 1);
    r.accept = true;
    s.BeginUpdate();
    s.Add(3);
    s.EndUpdate();
    // The point added inside the update raised no event, neither at once nor on EndUpdate, so the
    // list still holds the first index alone.
    EXPECT_EQ(r.added, (std::vector<int>{0}));
    s.EndUpdate();   // unbalanced: nothing happens
    EXPECT_EQ(s.UpdateCount, 0);
    s.Clear();
    EXPECT_EQ(r.clears, 1);
    EXPECT_EQ(s.Count(), 0);
}

TEST(PlotSeries, LabelsSortAndLookup) {
    TChartSeries s(nullptr);
    s.Add(1, "b");
    s.Add(2, "a");
    s.Add(3, "c");
    // Points move as a whole: labels b, a, c with Y 1, 2, 3 become a, b, c with Y 2, 1, 3. X is
    // numbered again from 0 instead of moving along.
    s.SortByLabels(loAscending);
    EXPECT_EQ(s.GetXLabel(0), "a");
    EXPECT_EQ(s.GetXLabel(2), "c");
    EXPECT_EQ(Values(s.YValues()), (std::vector<double>{2, 1, 3}));
    EXPECT_EQ(Values(s.XValues()), (std::vector<double>{0, 1, 2}));
    // The last argument makes the search case-sensitive: "B" finds "b" at index 1 without it and
    // nothing with it.
    EXPECT_EQ(s.Labels().IndexOfLabel("B", false), 1);
    EXPECT_EQ(s.Labels().IndexOfLabel("B", true), -1);
    s.SortByLabels(loDescending);
    EXPECT_EQ(s.GetXLabel(0), "c");
}

TEST(PlotSeries, ExtraListsByNameAndReplace) {
    TChartSeries s(nullptr);
    // Making a list with the series as its owner is enough to register it; the series then finds
    // it by name whatever the case.
    auto* open = new TChartValueList(&s, "Open");
    EXPECT_EQ(s.GetYValueList("open"), open);
    // X does not count as a Y list, so asking for it gives the default one.
    EXPECT_EQ(s.GetYValueList("X"), s.YValues());
    // AddXY has no argument for extra lists. The value waits here and is stored by the next point
    // added.
    open->PendingValue = 7;
    s.AddXY(1, 2);
    EXPECT_EQ(open->Value(0), 7);
    auto* y2 = new TChartValueList(nullptr, "other");
    // The new list takes over the role entirely: it becomes the mandatory list and its name
    // changes from "other" to "Y".
    s.ReplaceList(s.YValues(), y2);
    EXPECT_EQ(s.YValues(), y2);
    EXPECT_EQ(s.MandatoryValueList(), y2);
    EXPECT_EQ(y2->Name(), "Y");
}

TEST(PlotSeries, LinkedSeriesFollowTheirSource) {
    ChartFixture f;
    TChartSeries* a = f.Add("A");
    TChartSeries* b = f.Add("B");
    a->DataIsManual = true;
    b->SetDataSource(a);
    EXPECT_EQ(a->LinkedSeries().size(), 1u);
    a->AddXY(1, 10, "x");
    a->AddXY(2, 20);
    // Points reach the linked series as soon as they are added, with their labels, and without a
    // call to refresh it.
    EXPECT_EQ(Values(b->YValues()), (std::vector<double>{10, 20}));
    EXPECT_EQ(b->GetXLabel(0), "x");
    a->Delete(0);
    EXPECT_EQ(Values(b->YValues()), (std::vector<double>{20}));
    a->YValues()->SetValue(0, 5);   // a change recomputes the copy
    EXPECT_EQ(Values(b->YValues()), (std::vector<double>{5}));
    // With inserts as the one event followed, b keeps its point when the source is cleared.
    b->RecalcOptions = TSeriesRecalcOptions{rOnInsert};
    a->Clear();
    EXPECT_EQ(b->Count(), 1);
    b->RecalcOptions << rOnClear;
    // Gives the source a point again, so that the Clear after it has something to remove.
    a->Add(1);
    a->Clear();
    EXPECT_EQ(b->Count(), 0);
}

TEST(PlotSeries, UpdateRefreshesLinkedSeriesOnce) {
    Recorder r;
    ChartFixture f;
    TChartSeries* a = f.Add("A");
    TChartSeries* b = f.Add("B");
    b->SetDataSource(a);
    b->OnClearValues = TSeriesOnClear(&r, &Recorder::Cleared);
    // Linking may itself have cleared b, so clears are counted from here on.
    const int before = r.clears;
    a->BeginUpdate();
    for (int t = 0; t < 10; ++t) a->Add(t);
    // During an update the linked series hears nothing; EndUpdate then brings ten points in one
    // refresh, seen as a single clear.
    EXPECT_EQ(b->Count(), 0);
    a->EndUpdate();
    EXPECT_EQ(b->Count(), 10);
    EXPECT_EQ(r.clears - before, 1);
}

TEST(PlotSeries, DataSourceRulesAndCircles) {
    ChartFixture f;
    TChartSeries* a = f.Add("A");
    TChartSeries* b = f.Add("B");
    try {
        a->SetDataSource(a);
        FAIL();
    } catch (const ChartException& e) {
        EXPECT_EQ(e.Message, "No valid DataSource: A");
    }
    b->SetDataSource(a);
    try {
        // b already takes its data from a, so this link would close a circle. The refused call
        // must leave a without a source.
        a->SetDataSource(b);
        FAIL();
    } catch (const ChartException& e) {
        EXPECT_EQ(e.Message, "Circular Series dependences are not allowed");
    }
    EXPECT_EQ(a->DataSource(), nullptr);
    // Belongs to no chart, and so cannot take a series of the chart as its source.
    TChartSeries loose(nullptr);
    EXPECT_THROW(loose.SetDataSource(a), ChartException);
    // Dropping the source clears computed points, keeps manual ones.
    b->SetDataSource(nullptr);
    EXPECT_TRUE(a->LinkedSeries().empty());
    b->SetDataSource(a);
    a->Add(1);
    // Marks the point copied from a as b's own, so dropping the source leaves it in place.
    b->DataIsManual = true;
    b->SetDataSource(nullptr);
    EXPECT_EQ(b->Count(), 1);
}

TEST(PlotSeries, CopiesExchangeAxesAndFillMissingLists) {
    TChartSeries h(nullptr);
    h.SetHorizontal();
    h.AddXY(5, 0);
    h.AddXY(7, 1);
    TChartSeries v(nullptr);
    auto* extra = new TChartValueList(&v, "Extra");
    // The source is horizontal and the target is not, so X and Y change places: values 5 and 7
    // move from X to Y. The extra list has no counterpart in the source and gets a 0 for each
    // point, keeping the lists equally long.
    v.AddValues(&h);
    EXPECT_EQ(Values(v.XValues()), (std::vector<double>{0, 1}));
    EXPECT_EQ(Values(v.YValues()), (std::vector<double>{5, 7}));
    EXPECT_EQ(Values(extra), (std::vector<double>{0, 0}));
}

TEST(PlotSeries, AssignCopiesFormatAndManualPoints) {
    ChartFixture f;
    TChartSeries* a = f.Add("A");
    a->SetTitle("t");
    a->SetValueFormat("0.0");
    a->SetSeriesColor(clLime);
    // Manual data is what makes Assign bring the points along with the format; the flag itself is
    // copied too.
    a->DataIsManual = true;
    a->AddXY(1, 2, "p", clRed);
    TChartSeries* b = f.Add("B");
    b->Assign(a);
    EXPECT_EQ(b->Title(), "t");
    EXPECT_EQ(b->ValueFormat(), "0.0");
    EXPECT_EQ(b->SeriesColor(), clLime);
    ASSERT_EQ(b->Count(), 1);
    EXPECT_EQ(b->GetXLabel(0), "p");
    EXPECT_EQ(b->GetValueColor(0), clRed);
    EXPECT_TRUE(b->DataIsManual);
}

TEST(PlotSeries, SampleValues) {
    ChartFixture f;
    TChartSeries* s = f.Add();
    // 0 asks for the series' own number of samples, 25 unless SampleCount says otherwise. A new
    // fill replaces the old points: 7 are left, not 32.
    s->FillSampleValues(0);
    EXPECT_EQ(s->Count(), 25);
    EXPECT_FALSE(s->DataIsManual);
    s->SampleCount = 7;
    s->FillSampleValues(0);
    EXPECT_EQ(s->Count(), 7);
    try {
        s->FillSampleValues(-1);
        FAIL();
    } catch (const ChartException& e) {
        EXPECT_EQ(e.Message, "FillSampleValues NumValues must be > 0");
    }
    for (int t = 1; t < s->Count(); ++t) EXPECT_GE(s->XValue(t), s->XValue(t - 1));
}

TEST(PlotSeries, DrawnRangeSearchesTheAxisRange) {
    ChartFixture f;
    // Gives the chart a size, which the axis needs to work out its positions.
    f.chart->RecalcWidthHeight(TRect{0, 0, 1000, 500});
    TChartSeries* s = f.Add();
    for (int t = 0; t < 100; ++t) s->AddXY(t, t);
    TChartAxis* x = f.chart->BottomAxis();
    struct Case {
        double min, max;
        bool keepOuter;
        int first, last;
    };
    // Index and X are equal here. For 10 to 20.5 the last point inside is 20, or 21 when the outer
    // neighbour is kept; the start stays at 10 because a point lies right on that limit. A range
    // beyond the data gives -1 for both ends.
    const Case cases[] = {
        {10, 20, false, 10, 20}, {10, 20.5, false, 10, 20}, {10, 20.5, true, 10, 21},
        {-5, 200, false, 0, 99}, {150, 200, false, -1, -1},  {9.5, 10.5, false, 10, 10},
    };
    for (const Case& c : cases) {
        // The axis takes in its new limits and works out its positions before the series looks for
        // the points within them.
        x->SetMinMax(c.min, c.max);
        x->InternalCalcPositions();
        x->AdjustMaxMin();
        s->KeepOuterNeighbour = c.keepOuter;
        s->CalcFirstLastVisibleIndex();
        EXPECT_EQ(s->FirstDrawnIndex, c.first) << c.min << " " << c.max;
        EXPECT_EQ(s->LastDrawnIndex, c.last) << c.min << " " << c.max;
    }
    // Without an order in X the range cannot be searched, so the whole series counts as drawn
    // although the axis still shows 9.5 to 10.5.
    s->XValues()->Order = loNone;
    s->CalcFirstLastVisibleIndex();
    EXPECT_EQ(s->FirstDrawnIndex, 0);
    EXPECT_EQ(s->LastDrawnIndex, 99);
}

TEST(PlotSeries, PageRange) {
    ChartFixture f;
    TChartSeries* s = f.Add();
    for (int t = 0; t < 25; ++t) s->Add(t);
    int first, last;
    s->CalcFirstLastPage(first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 24);
    f.chart->SetMaxPointsPerPage(10);
    // Pages count from 1: the third starts at (3 - 1) * 10 = 20 and is cut off at the last point,
    // 24, instead of running to 29.
    f.chart->SetPage(3);
    s->CalcFirstLastPage(first, last);
    EXPECT_EQ(first, 20);
    EXPECT_EQ(last, 24);
}

TEST(PlotSeries, MarkTexts) {
    TChartSeries s(nullptr);
    s.Add(1, "a");
    s.Add(1, "b");
    s.Add(2, "c");
    s.Marks()->SetStyle(smsLabelPercentTotal);
    // The total is 1 + 1 + 2 = 4, so the first point is a quarter of it.
    EXPECT_EQ(s.GetMarkText(0), "a 25 % of 4");
    struct Case {
        TSeriesMarksStyle style;
        int index;
        const char* text;
    };
    const Case cases[] = {
        {smsValue, 2, "2"},         {smsPercent, 2, "50 %"}, {smsLabel, 1, "b"},
        {smsLabelValue, 2, "c 2"},  {smsXValue, 2, "2"},     {smsXY, 1, "1 1"},
        {smsPercentTotal, 0, "25 % of 4"},
    };
    for (const Case& c : cases) {
        s.Marks()->SetStyle(c.style);
        EXPECT_EQ(s.GetMarkText(c.index), c.text) << c.style;
    }
    // With several lines allowed, the space between label and value becomes a carriage return.
    s.Marks()->SetMultiLine(true);
    s.Marks()->SetStyle(smsLabelValue);
    EXPECT_EQ(s.GetMarkText(2), "c\r2");
    TChartSeries zero(nullptr);
    // With a total of 0 no share can be computed, and the text is 100 % instead of a division by
    // zero.
    zero.Add(0);
    zero.Add(0);
    zero.Marks()->SetStyle(smsPercent);
    EXPECT_EQ(zero.GetMarkText(1), "100 %");
}

TEST(PlotSeries, LegendTexts) {
    TChartSeries s(nullptr);
    s.Add(5);
    s.Add(5, "a");
    const AnsiString sep(PlotColumnSeparator);
    // This point has no label, so the value stands alone, without a separator.
    EXPECT_EQ(s.LegendString(0, ltsRightValue), "5");
    EXPECT_EQ(s.LegendString(1, ltsRightValue), "a" + sep + "5");
    EXPECT_EQ(s.LegendString(1, ltsLeftValue), "5" + sep + "a");
    EXPECT_EQ(s.LegendString(1, ltsPercent), "50 %");
    EXPECT_EQ(s.LegendString(1, ltsXAndValue), "1" + sep + "5");
    EXPECT_EQ(s.LegendString(1, ltsPlain), "a");

    // A date value is shown as a date, not as the pattern of one.
    TChartSeries dates(nullptr);
    dates.YValues()->SetDateTime(true);
    const double day = EncodeDate(2024, 3, 9);
    dates.Add(day);
    // The short date format depends on the system's settings, so the expected text is built from
    // it instead of being written out.
    EXPECT_EQ(dates.LegendString(0, ltsValue), FormatDateTime(FormatSettings.ShortDateFormat, day));
    EXPECT_NE(dates.LegendString(0, ltsValue), FormatSettings.ShortDateFormat);
}

class HitSeries : public TChartSeries {
public:
    using TChartSeries::TChartSeries;
    // Stands in for real hit testing: X below 10 is point 0, anything else is no point (-1).
    int Clicked(int X, int) override { return X < 10 ? 0 : -1; }
};
class MouseLog : public TObject {
public:
    std::vector<std::string> log;
    void Enter(TObject*) { log.push_back("enter"); }
    void Leave(TObject*) { log.push_back("leave"); }
};

TEST(PlotSeries, MouseEntersAndLeavesPoints) {
    MouseLog m;
    ChartFixture f;
    auto* s = new HitSeries(f.owner.get());
    f.chart->AddSeries(s);
    // The position is over point 0, but with no handler and no cursor set there is nothing to
    // report.
    EXPECT_FALSE(s->CheckMouse(5, 5));   // nobody listens
    s->OnMouseEnter = TNotifyEvent(&m, &MouseLog::Enter);
    s->OnMouseLeave = TNotifyEvent(&m, &MouseLog::Leave);
    EXPECT_TRUE(s->CheckMouse(5, 5));
    // Goes through the chart and is still on the same point, so no second enter is logged.
    // Likewise the second call outside logs no further leave.
    EXPECT_TRUE(f.chart->CheckMouseSeries(6, 5));
    EXPECT_FALSE(s->CheckMouse(50, 5));
    EXPECT_FALSE(s->CheckMouse(60, 5));
    EXPECT_EQ(m.log, (std::vector<std::string>{"enter", "leave"}));
    // A cursor set on the series is handed to the chart when the mouse is over a point.
    s->Cursor = crHandPoint;
    s->CheckMouse(1, 1);
    EXPECT_EQ(f.chart->Cursor(), crHandPoint);
}

TEST(PlotSeries, GalleryOffersTheNormalStyle) {
    TChartSeries s(nullptr);
    std::vector<std::string> names;
    s.CreateSubGallery([&](const AnsiString& n) { names.push_back(n.c_str()); });
    EXPECT_EQ(names, (std::vector<std::string>{"Normal"}));
}

TEST(PlotSeries, ZOrderAndDepthBand) {
    ChartFixture f;
    TChartSeries* a = f.Add();
    TChartSeries* b = f.Add();
    f.chart->SetView3D(true);
    // The highest order used so far. Starting at -1, the first series gets 0 and the second 1,
    // with the chart's counter following.
    f.chart->MaxZOrder = -1;
    a->CalcZOrder();
    b->CalcZOrder();
    EXPECT_EQ(a->InternalZOrder, 0);
    EXPECT_EQ(b->InternalZOrder, 1);
    EXPECT_EQ(f.chart->MaxZOrder, 1);
    f.chart->SeriesDepth = 10;
    // Order 1 with a depth of 10 gives 1 * 10 = 10 to 20, and 15 in the middle.
    b->CalcDepthPositions();
    EXPECT_EQ(b->StartZ, 10);
    EXPECT_EQ(b->EndZ, 20);
    EXPECT_EQ(b->MiddleZ, 15);
    // Puts b on the same order as a. As a comes earlier in the chart, b shares its place but is
    // not the first there.
    b->SetZOrder(0);
    EXPECT_TRUE(b->MoreSameZOrder());
    EXPECT_FALSE(b->FirstInZOrder());
}

}  // namespace
