// Value lists: ordered adding, growth, statistics with their cache, deletes,
// scrolling, locating, assignment and the checked accessors.
#include "chart/engine/PlotEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Exercises the value lists of a chart series, comparing returned indexes, statistics, capacity
// and exceptions with hand-worked results. The fixture owns a series and works on its Y list
// through a raw pointer, so series must stay declared before list, which is initialised from it.
// Fill goes through AddChartValue, so the list's Order decides where the values land, and Values
// reads them back in index order for whole-list comparisons. Several tests query a statistic
// before changing the list, because the cached figures, not a first calculation, are what they
// check.
struct ListFixture {
    std::unique_ptr<TChartSeries> series{new TChartSeries(nullptr)};
    TChartValueList* list = series->YValues();
    void Fill(std::initializer_list<double> values) {
        for (double v : values) list->AddChartValue(v);
    }
    std::vector<double> Values() const {
        std::vector<double> r;
        for (int t = 0; t < list->Count(); ++t) r.push_back(list->Value(t));
        return r;
    }
};

TEST(PlotValueList, EmptyListHasZeroStatisticsAndLocatesNothing) {
    ListFixture f;
    EXPECT_EQ(f.list->GetMaxValue(), 0);
    EXPECT_EQ(f.list->GetMinValue(), 0);
    EXPECT_EQ(f.list->GetTotal(), 0);
    EXPECT_EQ(f.list->GetTotalABS(), 0);
    EXPECT_EQ(f.list->Range(), 0);
    // The zeros above stand for "no values"; they are no element, so looking for 0 still finds
    // nothing.
    EXPECT_EQ(f.list->Locate(0), -1);
}

TEST(PlotValueList, OneValueIsMinimumMaximumAndTotal) {
    ListFixture f;
    // A lone negative value shows up a maximum that starts from 0: it must be -4, while the
    // absolute total is 4.
    f.Fill({-4});
    EXPECT_EQ(f.list->GetMinValue(), -4);
    EXPECT_EQ(f.list->GetMaxValue(), -4);
    EXPECT_EQ(f.list->GetTotal(), -4);
    EXPECT_EQ(f.list->GetTotalABS(), 4);
}

TEST(PlotValueList, OrderedAddPlacesValueBehindEqualOnes) {
    struct Case {
        TChartListOrder order;
        std::vector<double> start;
        double added;
        int index;
    };
    // In ascending {1, 3, 3, 5} another 3 goes behind both equal ones, to index 3, and 9 passes
    // all four and lands at 4. In descending {5, 3, 1} a 4 goes between 5 and 3, at index 1. With
    // loNone the value is appended whatever its size.
    const Case cases[] = {
        {loAscending, {1, 3, 3, 5}, 3, 3},
        {loAscending, {1, 3, 3, 5}, 0, 0},
        {loAscending, {1, 3, 3, 5}, 9, 4},
        {loDescending, {5, 3, 1}, 4, 1},
        {loDescending, {5, 3, 1}, 3, 2},
        {loNone, {5, 3, 1}, 4, 3},
    };
    for (const Case& c : cases) {
        ListFixture f;
        f.list->Order = c.order;
        // The start values are listed in the case's own order, so these adds keep them as written
        // and the ordered search matters for the last add.
        for (double v : c.start) f.list->AddChartValue(v);
        EXPECT_EQ(f.list->AddChartValue(c.added), c.index) << c.added;
        EXPECT_EQ(f.list->Value(c.index), c.added);
    }
}

TEST(PlotValueList, GrowsByTheStepFirstThenGeometrically) {
    ListFixture f;
    // A thousand values just fill the first step; the next add finds no room and doubles 1000 to
    // 2000.
    for (int t = 0; t < 1000; ++t) f.list->AddChartValue(t);
    EXPECT_EQ(f.list->Capacity(), 1000);
    f.list->AddChartValue(1000);
    EXPECT_EQ(f.list->Capacity(), 2000);
    // This brings the count to 2001, one more than 2000 slots hold, which forces the doubling to
    // 4000.
    for (int t = 1001; t <= 2000; ++t) f.list->AddChartValue(t);
    // Doubling: a million values cost about twenty reallocations, not a thousand.
    EXPECT_EQ(f.list->Capacity(), 4000);
    // Clearing gives the storage back as well as the values, so the capacity falls to 0.
    f.list->ClearValues();
    EXPECT_EQ(f.list->Capacity(), 0);
}

TEST(PlotValueList, StatisticsFollowChangesAndAppends) {
    ListFixture f;
    f.Fill({1, 2, 3});
    // This query fills the cache, so the write below has to bring an already computed maximum up
    // to date.
    EXPECT_EQ(f.list->GetMaxValue(), 3);
    f.list->SetValue(1, 10);
    EXPECT_EQ(f.list->GetMaxValue(), 10);
    EXPECT_EQ(f.list->GetTotal(), 14);
    // Appends after a query are folded into the cached statistics.
    f.list->AddChartValue(-7);
    EXPECT_EQ(f.list->GetMinValue(), -7);
    // The list is now 1, 10, 3, -7: the absolute total is 21, while the plain total would be 7.
    EXPECT_EQ(f.list->GetTotalABS(), 21);
    f.list->InsertChartValue(0, 50);
    EXPECT_EQ(f.list->GetMaxValue(), 50);
    // The deleted value was the maximum, so the next highest, 10, has to be found among the
    // remaining values.
    f.list->Delete(0);
    EXPECT_EQ(f.list->GetMaxValue(), 10);
}

// Values written in place one at a time keep the statistics without a full
// pass where they can: after each write of a table of them the statistics
// equal those of a fresh list of the same values.
TEST(PlotValueList, StatisticsAfterWritesInPlaceEqualAFreshPass) {
    // The writes add up: each row acts on the list the rows before it left, so their order
    // matters.
    struct Write {
        int index;
        double value;
    } writes[] = {
        {2, 5},     // inside the range
        {0, 100},   // a new highest
        {0, 7},     // the highest gone
        {4, -50},   // a new lowest
        {3, NAN},   // a value gone
        {3, 2.5},   // back
        {4, 1},     // the lowest gone
        {1, 0.1},   // the sum's rounding
        {5, 0.2},
    };
    ListFixture f;
    f.Fill({1, 2, 3, 4, 0, 6, 0.3});
    for (const Write& w : writes) {
        // Querying first brings the cache up to date, so the write meets valid statistics and not
        // ones due for recalculation anyway.
        f.list->GetMaxValue();
        f.list->SetValue(w.index, w.value);
        ListFixture fresh;
        for (double v : f.Values()) fresh.list->AddChartValue(v);
        EXPECT_EQ(f.list->GetMinValue(), fresh.list->GetMinValue()) << w.index << " " << w.value;
        EXPECT_EQ(f.list->GetMaxValue(), fresh.list->GetMaxValue()) << w.index << " " << w.value;
        // The totals are compared exactly, not within a tolerance. A running sum corrected by new
        // minus old could differ in its last bits once 0.1 and 0.2 are written, and would fail
        // here.
        EXPECT_EQ(f.list->GetTotal(), fresh.list->GetTotal()) << w.index << " " << w.value;
        EXPECT_EQ(f.list->GetTotalABS(), fresh.list->GetTotalABS()) << w.index << " " << w.value;
    }
}

// WrittenSince names the writes in place after a change number, and only
// when nothing else happened since and the writes are still kept.
TEST(PlotValueList, WrittenSinceNamesOnlyWritesInPlace) {
    ListFixture f;
    f.Fill({1, 2, 3, 4});
    std::vector<int> written;
    unsigned seen = f.list->Changes();
    EXPECT_TRUE(f.list->WrittenSince(seen, written));
    EXPECT_TRUE(written.empty());
    f.list->SetValue(2, 9);
    // A write through the series has to be noted like one on the list. The indexes come back in
    // the order of writing, 2 then 0, not sorted.
    f.series->SetYValue(0, 8);
    EXPECT_TRUE(f.list->WrittenSince(seen, written));
    EXPECT_EQ(written, (std::vector<int>{2, 0}));
    f.list->AddChartValue(5);   // an append is no change of the values before it
    EXPECT_TRUE(f.list->WrittenSince(seen, written));
    EXPECT_EQ(written.size(), 2u);
    // The unary plus turns each lambda into a plain function pointer. Without it the five closures
    // have five different types and the braced list has no common element type.
    for (auto other : {+[](TChartValueList* l) { l->Delete(0); }, +[](TChartValueList* l) { l->InsertChartValue(1, 3); },
                       +[](TChartValueList* l) { l->Scroll(); }, +[](TChartValueList* l) { l->Exchange(0, 1); },
                       +[](TChartValueList* l) { l->SetCount(l->Count()); }}) {
        seen = f.list->Changes();
        // The other change sits between two writes, so an answer naming just the indexes written
        // would hide it. Setting the count to its present value counts as such a change too.
        f.list->SetValue(0, 1);
        other(f.list);
        f.list->SetValue(1, 1);
        EXPECT_FALSE(f.list->WrittenSince(seen, written));
    }
    seen = f.list->Changes();
    for (int t = 0; t < 1000; ++t) f.list->SetValue(t % 4, t);
    EXPECT_FALSE(f.list->WrittenSince(seen, written));   // too many to keep
    // Each write raises the change number by one, so going back 3 asks for t = 997, 998 and 999,
    // which wrote indexes 1, 2 and 3 (t % 4).
    EXPECT_TRUE(f.list->WrittenSince(f.list->Changes() - 3, written));
    EXPECT_EQ(written, (std::vector<int>{1, 2, 3}));
}

TEST(PlotValueList, NaNStaysOutOfStatistics) {
    ListFixture f;
    f.Fill({NAN, 4, -2, NAN});
    EXPECT_EQ(f.list->GetMinValue(), -2);
    EXPECT_EQ(f.list->GetMaxValue(), 4);
    EXPECT_EQ(f.list->GetTotal(), 2);
    EXPECT_EQ(f.list->GetTotalABS(), 6);
    ListFixture all;
    // With nothing but NaN the list reports a range of 0, as an empty one does.
    all.Fill({NAN, NAN});
    EXPECT_EQ(all.list->Range(), 0);
}

TEST(PlotValueList, RangeDeleteRemovesTailAndRefusesTooMuch) {
    ListFixture f;
    f.Fill({1, 2, 3, 4, 5});
    // Index 3 with quantity 2 reaches exactly the end of five values, the furthest a range may go.
    f.list->Delete(3, 2);
    EXPECT_EQ(f.Values(), (std::vector<double>{1, 2, 3}));
    try {
        // Three values from index 1 would need index 3, but the last is 2. The refusal comes
        // before anything is removed, as the final comparison shows.
        f.list->Delete(1, 3);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Message, "Quantity of data to delete must be less than Count.");
    }
    EXPECT_THROW(f.list->Delete(-1, 1), EAssertionFailed);
    EXPECT_EQ(f.Values(), (std::vector<double>{1, 2, 3}));
}

TEST(PlotValueList, AccessorsAreChecked) {
    ListFixture f;
    EXPECT_THROW(f.list->Last(), EListError);
    EXPECT_THROW(f.list->First(), EListError);
    f.Fill({1, 2});
    EXPECT_THROW(f.list->Value(2), EListError);
    EXPECT_THROW(f.list->Value(-1), EListError);
    EXPECT_THROW(f.list->SetValue(2, 0), EListError);
    // The single-index Delete reports a bad index as EListError, while the form with a quantity
    // raises EAssertionFailed.
    EXPECT_THROW(f.list->Delete(-1), EListError);
    EXPECT_THROW(f.list->InsertChartValue(3, 0), EListError);
    EXPECT_THROW(f.list->Exchange(0, 5), EListError);
    f.list->InsertChartValue(2, 9);   // at Count is an append
    EXPECT_EQ(f.list->Last(), 9);
}

TEST(PlotValueList, ScrollRotatesAndKeepsStatistics) {
    ListFixture f;
    f.Fill({1, 2, 3});
    EXPECT_EQ(f.list->GetTotal(), 6);
    f.list->Scroll();
    EXPECT_EQ(f.Values(), (std::vector<double>{2, 3, 1}));
    // Rotating changes the order but not the set of values, so the statistics computed above stay
    // valid.
    EXPECT_FALSE(f.list->StatsDirty);
    EXPECT_EQ(f.list->GetMaxValue(), 3);
}

TEST(PlotValueList, LocateFindsFirstExactMatch) {
    ListFixture f;
    f.Fill({4, 2, 4, 2.0000001});
    EXPECT_EQ(f.list->Locate(4), 0);
    EXPECT_EQ(f.list->Locate(2), 1);
    EXPECT_EQ(f.list->Locate(4, 1, 3), 2);
    // A first index above the last is an empty range, so nothing is found although 4 is in the
    // list.
    EXPECT_EQ(f.list->Locate(4, 3, 1), -1);
    EXPECT_EQ(f.list->Locate(2.00000001), -1);
}

TEST(PlotValueList, AssignCopiesSettingsOnly) {
    ListFixture a, b;
    a.Fill({1, 2});
    a.list->Order = loDescending;
    a.list->SetDateTime(true);
    a.list->SetValueSource("Field");
    b.Fill({7});
    // The order, date-time flag and value source come over; b keeps its own value 7 and its name.
    b.list->Assign(a.list);
    EXPECT_EQ(b.list->Order, loDescending);
    EXPECT_TRUE(b.list->DateTime());
    EXPECT_EQ(b.list->ValueSource(), "Field");
    EXPECT_EQ(b.Values(), (std::vector<double>{7}));
    EXPECT_EQ(b.list->Name(), "Y");
}

TEST(PlotValueList, SortMovesEveryListOfTheSeries) {
    TChartSeries s(nullptr);
    // Without an order the points stay as added, 3, 1, 2, which leaves Sort something to move.
    s.XValues()->Order = loNone;
    s.AddXY(3, 30, "c");
    s.AddXY(1, 10, "a");
    s.AddXY(2, 20, "b");
    s.XValues()->Order = loAscending;
    s.XValues()->Sort();
    EXPECT_EQ(s.XValue(0), 1);
    EXPECT_EQ(s.YValue(0), 10);
    EXPECT_EQ(s.GetXLabel(0), "a");
    EXPECT_EQ(s.YValue(2), 30);
    // The X values 1, 2, 3 are replaced by their indexes 0, 1, 2, so the last one changes from 3
    // to 2.
    s.XValues()->FillSequence();
    EXPECT_EQ(s.XValue(2), 2);
}

}  // namespace
