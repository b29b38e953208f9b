// Shared routines of the chart panel unit: fields, unique names, date steps,
// hit tests, segment crossing, the index sort, palettes and the option store.
#include "chart/engine/PlotProcs.h"
#include "chart/engine/PlotEngine.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateUtils.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/Registry.h"

#include "platform/win/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <unistd.h>

// Calls the free routines of the plotting unit with small fixed inputs and compares the results
// with values worked out by hand or, for the sort, also with std::sort. The geometry, date and
// text checks pass their data in directly, while the palette, option store, bitmap resource and
// cursor checks go through state that lives for the whole process. Those tests therefore depend on
// the order of their own steps: set up, look, then put back what later tests would notice. The
// sort receives only index callbacks, so the tests own the data and can record where items end up.
TEST(PlotProcs, FieldsOfDelimitedText) {
    struct Case {
        const char* text;
        int index;
        const char* field;
    };
    // Fields count from 1. Index 0 gives an empty text, while an index past the end gives the last
    // field: 5 on "a;b;c" yields "c".
    const Case cases[] = {{"a;b;c", 2, "b"}, {"a;b;c", 3, "c"}, {"a;b;c", 5, "c"}, {"a;b;c", 0, ""},
                          {"a;b;c", 1, "a"}, {"", 1, ""},       {"a;;b", 2, ""},   {"abc", 1, "abc"}};
    for (const Case& c : cases) EXPECT_EQ(PlotExtractField(c.text, c.index), c.field) << c.text << " " << c.index;
    // Empty text has no fields, but text without a separator is one field, and the gap in "a;;b"
    // counts as a field of its own.
    EXPECT_EQ(PlotNumFields(""), 0);
    EXPECT_EQ(PlotNumFields("abc"), 1);
    EXPECT_EQ(PlotNumFields("a;;b"), 3);
    EXPECT_EQ(PlotNumFields("a,b", ","), 2);
    EXPECT_EQ(PlotExtractField("a,b", 2, ","), "b");
    EXPECT_EQ(PlotFieldsSeparator, ";");  // the temporary separator is given back
}

TEST(PlotProcs, UniqueNameSkipsUsedNames) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Series1");
    auto* b = new TComponent(&owner);
    b->SetName("Series2");
    // Series1 and Series2 are taken by the owner's components, so the first free number is 3.
    EXPECT_EQ(PlotGetUniqueName(&owner, "Series"), "Series3");
    EXPECT_EQ(PlotGetUniqueName(&owner, "PlotFunction"), "PlotFunction1");
    // Without an owner there are no names to collide with, and numbering starts at 1.
    EXPECT_EQ(PlotGetUniqueName(nullptr, "Series"), "Series1");
}

TEST(PlotProcs, DateTimeStepsFoundAndFollowed) {
    EXPECT_EQ(FindDateTimeStep(1.0), dtOneDay);
    // Four days is not one of the known steps, so the lookup reports dtNone instead of a near
    // match.
    EXPECT_EQ(FindDateTimeStep(4.0), dtNone);
    EXPECT_EQ(FindDateTimeStep(1.0 / 1440), dtOneMinute);
    EXPECT_EQ(FindDateTimeStep(365), dtOneYear);
    EXPECT_DOUBLE_EQ(NextDateTimeStep(1.0), 2.0);
    // Both 400 days, longer than a year, and 1e-12, far below a second, come back as 365.
    EXPECT_DOUBLE_EQ(NextDateTimeStep(400), 365.0);
    EXPECT_DOUBLE_EQ(NextDateTimeStep(1e-12), 365.0);
    EXPECT_DOUBLE_EQ(NextDateTimeStep(1.0 / 86400), 5.0 / 86400);
}

TEST(PlotProcs, RoundDateToStepStart) {
    const TDateTime date = EncodeDateTime(2005, 3, 20, 14, 0, 0, 0);
    // Half months start on the 1st and the 15th: the 20th goes back to the 15th, the 14th to the
    // 1st.
    EXPECT_EQ(PlotRoundDate(date, dtHalfMonth), EncodeDate(2005, 3, 15));
    EXPECT_EQ(PlotRoundDate(EncodeDate(2005, 3, 14), dtHalfMonth), EncodeDate(2005, 3, 1));
    EXPECT_EQ(PlotRoundDate(date, dtOneYear), EncodeDate(2005, 1, 1));
    // Three months rounds to the first of the date's own month, March, and not to the start of the
    // quarter in January.
    EXPECT_EQ(PlotRoundDate(date, dtThreeMonths), EncodeDate(2005, 3, 1));
    // A step shorter than a day still drops the whole time of day, so 14:00 becomes midnight and
    // not the full hour.
    EXPECT_EQ(PlotRoundDate(date, dtOneHour), EncodeDate(2005, 3, 20));
    const TDateTime early = EncodeDateTime(1899, 6, 5, 10, 0, 0, 0);
    EXPECT_EQ(PlotRoundDate(early, dtOneYear), early);  // before the lower limit: unchanged
}

TEST(PlotProcs, DateTimeIncrementByCalendar) {
    struct Case {
        TDateTime from;
        bool increment;
        TDateTimeStep step;
        TDateTime to;
    };
    // Month steps land on the first of a month and carry over the year: June minus six is month 0,
    // hence December 2004, and November plus three is month 14, hence February 2006. A year step
    // keeps the day but drops the 08:00.
    const Case cases[] = {
        {EncodeDate(2005, 3, 1), false, dtHalfMonth, EncodeDate(2005, 2, 15)},
        {EncodeDate(2005, 3, 20), false, dtHalfMonth, EncodeDate(2005, 3, 15)},
        {EncodeDate(2005, 3, 15), false, dtHalfMonth, EncodeDate(2005, 3, 1)},
        {EncodeDate(2005, 1, 1), false, dtHalfMonth, EncodeDate(2004, 12, 15)},
        {EncodeDate(2005, 3, 1), true, dtHalfMonth, EncodeDate(2005, 3, 15)},
        {EncodeDate(2005, 12, 15), true, dtHalfMonth, EncodeDate(2006, 1, 1)},
        {EncodeDate(2005, 1, 15), false, dtOneMonth, EncodeDate(2004, 12, 1)},
        {EncodeDate(2005, 6, 15), false, dtSixMonths, EncodeDate(2004, 12, 1)},
        {EncodeDate(2005, 7, 15), false, dtSixMonths, EncodeDate(2005, 1, 1)},
        {EncodeDate(2005, 11, 9), true, dtThreeMonths, EncodeDate(2006, 2, 1)},
        {EncodeDateTime(2005, 11, 9, 8, 0, 0, 0), true, dtOneYear, EncodeDate(2006, 11, 9)},
        // 29 February has no twin a year later or earlier.
        {EncodeDate(2004, 2, 29), true, dtOneYear, EncodeDate(2005, 2, 28)},
        {EncodeDate(2004, 2, 29), false, dtOneYear, EncodeDate(2003, 2, 28)},
    };
    // The plain step size is passed as 0, so the date can only move through the calendar step.
    for (const Case& c : cases)
        EXPECT_EQ(PlotDateTimeIncrement(true, c.increment, c.from, 0, c.step), c.to)
            << FormatDateTime("yyyy-mm-dd", c.from).c_str() << " step " << c.step;
    // With the date flag off, the named step is ignored and the size is added: 10.5 + 30, whatever
    // the month's length. The next two lines show dates using the size too, for six hours and for
    // dtNone.
    EXPECT_DOUBLE_EQ(PlotDateTimeIncrement(false, true, 10.5, 30, dtOneMonth), 40.5);
    EXPECT_DOUBLE_EQ(PlotDateTimeIncrement(true, false, 10.5, 0.25, dtSixHours), 10.25);
    EXPECT_DOUBLE_EQ(PlotDateTimeIncrement(true, true, 10.5, 2, dtNone), 12.5);
}

TEST(PlotProcs, PointHitTests) {
    // Segment (0,0)-(10,0).
    EXPECT_TRUE(PointInLine(TPoint(5, 1), 0, 0, 10, 0));
    EXPECT_FALSE(PointInLine(TPoint(5, 2), 0, 0, 10, 0));
    // A tolerance of 2 still accepts a point 3 pixels away, so the reach is one pixel more than
    // the number given.
    EXPECT_TRUE(PointInLine(TPoint(5, 3), 0, 0, 10, 0, 2));
    EXPECT_FALSE(PointInLine(TPoint(13, 0), 0, 0, 10, 0));     // beyond the end on the extension
    EXPECT_TRUE(PointInLine(TPoint(13, 0), 0, 0, 10, 0, 2));   // within the tolerance of the end
    // A segment of no length must still be hit at its own point; its direction is undefined there.
    EXPECT_TRUE(PointInLine(TPoint(4, 4), TPoint(4, 4), TPoint(4, 4)));
    EXPECT_TRUE(PointInLine(TPoint(-9, 7), TPoint(-9, 7), TPoint(100, 300), 0));

    const std::vector<TPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(PointInPolygon(TPoint(5, 5), square));
    EXPECT_FALSE(PointInPolygon(TPoint(15, 5), square));
    EXPECT_FALSE(PointInPolygon(TPoint(5, 5), std::vector<TPoint>{}));
    // Even-odd: the overlap of a self-crossing star is outside.
    const std::vector<TPoint> bow = {{0, 0}, {20, 10}, {20, 0}, {0, 10}};
    // The diagonals cross at (10, 5), leaving a left and a right triangle. At x = 3 the left one
    // spans y from 1.5 to 8.5, so (3, 5) is inside; going right from (10, 2) meets edges at x = 16
    // and x = 20, an even count, so it is outside.
    EXPECT_TRUE(PointInPolygon(TPoint(3, 5), bow));
    EXPECT_FALSE(PointInPolygon(TPoint(10, 2), bow));

    EXPECT_TRUE(PointInTriangle(TPoint(10, 9), 0, 20, 0, 10));
    EXPECT_FALSE(PointInTriangle(TPoint(1, 1), 0, 20, 0, 10));  // beside the apex
    // The vertical range comes first here and the horizontal one second: x = 18 fits only the
    // range 0 to 20.
    EXPECT_TRUE(PointInHorizTriangle(TPoint(18, 5), 0, 10, 0, 20));
    EXPECT_FALSE(PointInHorizTriangle(TPoint(1, 1), 0, 10, 0, 20));

    EXPECT_TRUE(PointInEllipse(TPoint(10, 5), 0, 0, 20, 10));
    // The rim belongs to the ellipse: (20, 5) is its rightmost point.
    EXPECT_TRUE(PointInEllipse(TPoint(20, 5), TRect(0, 0, 20, 10)));
    // Inside the bounding box but outside the curve: 0.9² + 0.8² = 1.45, which is more than 1.
    EXPECT_FALSE(PointInEllipse(TPoint(19, 9), 0, 0, 20, 10));
    EXPECT_FALSE(PointInEllipse(TPoint(10, 5), 0, 5, 20, 5));  // no height: never inside
}

TEST(PlotProcs, SegmentsCross) {
    double x = 0, y = 0;
    EXPECT_TRUE(CrossingLines(0, 0, 10, 10, 0, 10, 10, 0, x, y));
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 5);
    // Parallel lines: X is the third point's X, Y the first line's value there.
    const struct {
        double x1, y1, x2, y2, x3, y3, x4, y4, x, y;
    } parallels[] = {
        {0, 0, 10, 0, 0, 5, 10, 5, 0, 0},
        {0, -3, -1, 4, 2, 3, 3, -4, 2, -17},
        {2, 2, 4, 4, -1, -1, 3, 3, -1, -1},  // one line
    };
    // In the second row the first line falls by 7 for each unit of x, so at x = 2 it is at -3 - 14
    // = -17.
    for (const auto& p : parallels) {
        EXPECT_FALSE(CrossingLines(p.x1, p.y1, p.x2, p.y2, p.x3, p.y3, p.x4, p.y4, x, y));
        EXPECT_DOUBLE_EQ(x, p.x);
        EXPECT_DOUBLE_EQ(y, p.y);
    }
    // The outputs are written even when the result is false: the lines meet at (5, 5), past the
    // first segment's end at (4, 4). Only the return value tells whether the segments cross.
    EXPECT_FALSE(CrossingLines(0, 0, 4, 4, 0, 10, 10, 0, x, y));   // lines cross beyond a segment's end
    EXPECT_DOUBLE_EQ(x, 5);
    // Vertical segments: a finite crossing, no division by zero.
    EXPECT_TRUE(CrossingLines(5, -5, 5, 5, 0, 0, 10, 2, x, y));
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 1);
    // The same pair in swapped order, since either segment may be the vertical one.
    EXPECT_TRUE(CrossingLines(0, 0, 10, 2, 5, -5, 5, 5, x, y));
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 1);
    // Two verticals differ from the other parallels: x is the first line's 1, not the third
    // point's 3.
    EXPECT_FALSE(CrossingLines(1, 0, 1, 9, 3, 0, 3, 9, x, y));  // two verticals
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 9);
    // The lines meet at (5, 1), but the vertical segment covers only y from 3 to 9.
    EXPECT_FALSE(CrossingLines(5, 3, 5, 9, 0, 0, 10, 2, x, y));  // vertical segment above the other
}

namespace {
// Sorts the values through PlotSort, counting the calls.
struct SortRun {
    // Must stay the first member, because the tests fill it by position, as in SortRun one{{3}}.
    std::vector<int> values;
    int compares = 0;
    int swaps = 0;
    // Both bounds are inclusive. The callbacks receive positions, not values, so the comparison
    // has to read the vector afresh after earlier swaps.
    void Run(int from, int to) {
        PlotSort(
            from, to, [&](int a, int b) { ++compares; return (values[a] > values[b]) - (values[a] < values[b]); },
            [&](int a, int b) { ++swaps; std::swap(values[a], values[b]); });
    }
};
}  // namespace

TEST(PlotProcs, SortMatchesReferenceOnAnyData) {
    // The fixed seed gives the same data on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int size : {2, 3, 5, 17, 100, 1000}) {
        // A spread of 2 produces long runs of equal values, a million almost none.
        for (int spread : {2, 10, 1000000}) {
            SortRun run;
            for (int i = 0; i < size; ++i) run.values.push_back(static_cast<int>(random() % spread));
            std::vector<int> expected = run.values;
            std::sort(expected.begin(), expected.end());
            run.Run(0, size - 1);
            EXPECT_EQ(run.values, expected) << size << " " << spread;
        }
    }
    SortRun part{{9, 8, 7, 6, 5, 4}};
    part.Run(1, 4);  // only the given range moves
    // Positions 1 to 4 held 8, 7, 6, 5 and are sorted; the 9 and the 4 outside the range stay,
    // though they are out of order.
    EXPECT_EQ(part.values, (std::vector<int>{9, 5, 6, 7, 8, 4}));
}

// Items of equal keys end in the order the quicksort's steps leave them: the
// left part of each split is sorted before the right one, also where the two
// share an index.
TEST(PlotProcs, EqualKeysEndWhereTheStepsOfTheSortPutThem) {
    struct Case {
        std::vector<int> keys;
        std::vector<int> order;  // the items' first places, in their sorted order
    } cases[] = {
        {{1, 1, 1}, {1, 0, 2}},
        {{2, 1, 2, 1, 2, 1}, {3, 1, 5, 2, 4, 0}},
        {{3, 3, 1, 1, 2, 2, 3, 1}, {3, 7, 2, 4, 5, 6, 1, 0}},
        {{5, 5, 5, 5, 5, 5, 5}, {4, 3, 6, 1, 0, 5, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int> items(c.keys.size());
        // Each item is its own starting position, which makes equal keys distinguishable after the
        // sort.
        for (size_t i = 0; i < items.size(); ++i) items[i] = static_cast<int>(i);
        PlotSort(
            0, static_cast<int>(items.size()) - 1,
            [&](int a, int b) {
                // The key belongs to the item now standing at the position, so the lookup goes
                // through items; indexing keys directly would ignore the swaps.
                const int ka = c.keys[static_cast<size_t>(items[static_cast<size_t>(a)])];
                const int kb = c.keys[static_cast<size_t>(items[static_cast<size_t>(b)])];
                return (ka > kb) - (ka < kb);
            },
            [&](int a, int b) { std::swap(items[static_cast<size_t>(a)], items[static_cast<size_t>(b)]); });
        EXPECT_EQ(items, c.order) << c.keys.size() << " keys";
    }
    // A series of three points at one X keeps the sort's order of their Y values.
    TComponent owner(nullptr);
    auto* series = new TChartSeries(&owner);
    // Without an order the points stay as added until the explicit sort below.
    series->XValues()->Order = loNone;
    for (double y : {10.0, 20.0, 30.0}) series->AddXY(5, y);
    series->XValues()->Order = loAscending;
    series->XValues()->Sort();
    // The same result as {1, 0, 2} for three equal keys above: the second point comes first, then
    // the first, then the third.
    EXPECT_EQ(series->YValue(0), 20);
    EXPECT_EQ(series->YValue(1), 10);
    EXPECT_EQ(series->YValue(2), 30);
}

TEST(PlotProcs, SortOfOneIndexCallsNothingAndLargeOrderedInputsFinish) {
    SortRun one{{3}};
    one.Run(0, 0);
    // Equal bounds must return before either callback is used.
    EXPECT_EQ(one.compares + one.swaps, 0);
    // Already ordered, reversed and constant data of a size whose worst case
    // would exhaust the stack with a naive recursion.
    for (int kind = 0; kind < 3; ++kind) {
        SortRun run;
        for (int i = 0; i < 200000; ++i) run.values.push_back(kind == 0 ? i : kind == 1 ? -i : 4);
        run.Run(0, 199999);
        EXPECT_TRUE(std::is_sorted(run.values.begin(), run.values.end()));
    }
}

TEST(PlotProcs, DefaultAndNamedPalettes) {
    // The palette is global, so a known state is set first and restored before the named palettes
    // are checked.
    SetDefaultColorPalette();
    EXPECT_EQ(ColorPalette.size(), 20u);
    EXPECT_EQ(GetDefaultColor(0), clRed);
    // Indexes wrap around the palette's size: 20 of 20 colours is index 0 again, and below, 3 of 2
    // colours is index 1.
    EXPECT_EQ(GetDefaultColor(20), clRed);
    EXPECT_EQ(GetDefaultColor(15), clBlack);
    EXPECT_EQ(GetDefaultColor(19), clMedGray);
    SetDefaultColorPalette({clBlue});  // too few colours: default palette
    EXPECT_EQ(GetDefaultColor(1), clGreen);
    SetDefaultColorPalette({clBlue, clWhite});
    EXPECT_EQ(GetDefaultColor(3), clWhite);
    SetDefaultColorPalette();

    const size_t sizes[PlotPaletteCount] = {0, 22, 11, 14, 8, 12, 9, 14, 25, 13};
    for (int i = 0; i < PlotPaletteCount; ++i) EXPECT_EQ(PlotPaletteColors(i).size(), sizes[i]) << i;
    EXPECT_TRUE(PlotPaletteColors(10).empty());
    // Stops the test here on a wrong count, because the next lines index into the list.
    ASSERT_EQ(ColorPalettes->Count(), PlotPaletteCount);
    EXPECT_EQ(ColorPalettes->Strings(8), "Rainbow");
    EXPECT_EQ(ColorPalettes->Strings(9), "Win. XP");
    EXPECT_EQ(RainbowPalette.back(), TColorOf(0xFF00CC));
}

TEST(PlotProcs, EditorOptionsPersistPerUser) {
    // Has to be a writable array: mkdtemp replaces the six X characters in place.
    char dir[] = "/tmp/plotprocsXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // Redirects the store before the first option is touched, so the test starts without saved
    // options and the defaults come back.
    SetRegistryFileName(AnsiString(dir) + "/registry");
    EXPECT_TRUE(PlotReadBoolOption("ShowGallery", true));
    EXPECT_EQ(PlotReadIntegerOption("Width", 414), 414);
    PlotSaveBoolOption("ShowGallery", false);
    PlotSaveIntegerOption("Width", 600);
    // The default passed is the opposite of the saved value, so a false can only come from the
    // store.
    EXPECT_FALSE(PlotReadBoolOption("ShowGallery", true));
    EXPECT_EQ(PlotReadIntegerOption("Width", 414), 600);
    // A value of another type reads as missing.
    {
        TRegistry registry;
        // False means the key is not created: it must already exist from the saves above.
        ASSERT_TRUE(registry.OpenKey(PlotEditorKey, false));
        registry.WriteString("Height", "tall");
    }
    EXPECT_EQ(PlotReadIntegerOption("Height", 347), 347);
    SetRegistryFileName("");
    // The file goes first, since rmdir removes only an empty directory.
    std::remove((AnsiString(dir) + "/registry").c_str());
    rmdir(dir);
}

namespace {
// A 2 x 1 24-bit BMP file: one red and one blue pixel.
const unsigned char RedBlueBmp[] = {
    'B', 'M', 64, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
    40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,
    0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // info header
    0, 0, 255, 255, 0, 0, 0, 0};                                  // pixels, padded row
}  // namespace

TEST(PlotProcs, BitmapResourcesByNameAndClass) {
    RegisterResourceBitmap("TCOMPONENT", RedBlueBmp, sizeof RedBlueBmp);
    TBitmap bitmap;
    PlotLoadBitmap(&bitmap, "NoSuchBitmap", "NoOtherBitmap");  // neither: nothing happens
    EXPECT_TRUE(bitmap.Empty());
    // The first name is unknown, so the second is tried; it matches the upper-case registration,
    // so case does not matter.
    PlotLoadBitmap(&bitmap, "NoSuchBitmap", "TComponent");
    // Ends the test if nothing was loaded, before a pixel is read.
    ASSERT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clRed);

    // By class name, and for a class without its own bitmap by its parent's.
    TBitmap byClass;
    TComponent component(nullptr);
    // Relies on the TCOMPONENT bitmap registered above.
    PlotGetBitmapEditor(&component, &byClass);
    EXPECT_EQ(byClass.Width(), 2);
    RegisterResourceBitmap("TSTRINGS", RedBlueBmp, sizeof RedBlueBmp);
    TBitmap byParent;
    TStringList list;
    // TStringList has no bitmap registered here, so the search climbs to its parent TStrings.
    PlotGetBitmapEditor(&list, &byParent);
    EXPECT_EQ(byParent.Width(), 2);
}

TEST(PlotProcs, CheckBoxDrawsInItsSquare) {
    TBitmap bitmap;
    bitmap.SetSize(30, 30);
    // Lime serves as the untouched background: a pixel of another colour later was painted by the
    // check box.
    bitmap.Canvas()->Brush()->SetColor(clLime);
    bitmap.Canvas()->FillRect(TRect(0, 0, 30, 30));
    PlotDrawCheckBox(5, 5, bitmap.Canvas(), true, clNone);
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // The box is 13 pixels square, covering 5 to 17 in both directions.
            const bool inside = x >= 5 && x < 18 && y >= 5 && y < 18;
            if (bitmap.Canvas()->Pixels(x, y) != clLime) ++(inside ? changedInside : changedOutside);
        }
    // Without this check, drawing nothing at all would pass the one below.
    EXPECT_GT(changedInside, 0);
    EXPECT_EQ(changedOutside, 0);
}

TEST(PlotProcs, HandCursorIsRegisteredAtStartUpAndRemovedAtShutDown) {
    // Read before registration, as the reference for a cursor number that has no cursor of its
    // own.
    const HCURSOR fallback = Screen->Cursors(crDefault);
    PlotProcsInitialization();
    const HCURSOR hand = Screen->Cursors(crPlotHand);
    EXPECT_NE(hand, nullptr);
    EXPECT_NE(hand, fallback);
    // Looked up in lower case here and in upper case after shutdown.
    EXPECT_EQ(LoadCursor(nullptr, "plot_cursor_hand"), hand);
    // Leaves the hand cursor unregistered for tests that run later in the same process.
    PlotProcsFinalization();
    EXPECT_EQ(Screen->Cursors(crPlotHand), fallback);
    EXPECT_EQ(LoadCursor(nullptr, "PLOT_CURSOR_HAND"), nullptr);
}
