// The series point block: content flags, the bytes of each record, reading
// back (also into horizontal series and out of order), and the damaged,
// truncated and over-long cases.
#include "chart/engine/PlotEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the binary form of a series' points by comparing blocks byte for byte and by reading them
// back. A block is a flags byte and a 32-bit count, then one record per point: X if flagged, the
// value, colour, label with a length byte, the extra value lists, and a 34-byte mark position,
// where the flagged fields are left out when unused. Write and Read carry blocks between a series
// and a byte vector, and the Append helpers build expected or damaged blocks by hand.
Bytes Write(TChartSeries& s) {
    TMemoryStream m;
    s.WriteData(&m);
    const auto* p = static_cast<const std::uint8_t*>(m.Memory());
    return Bytes(p, p + m.Size());
}

void Read(TChartSeries& s, const Bytes& b) {
    TMemoryStream m;
    // An empty vector writes nothing, so ReadData meets the end of the stream at its first byte.
    if (!b.empty()) m.WriteBuffer(b.data(), static_cast<int>(b.size()));
    // Writing leaves the position at the end; without the rewind ReadData would find no bytes.
    m.SetPosition(0);
    s.ReadData(&m);
}

// Copies the value's bytes as they lie in memory, which matches the block's low-byte-first layout
// on a little-endian machine.
void Append(Bytes& b, const void* p, size_t n) {
    const auto* c = static_cast<const std::uint8_t*>(p);
    b.insert(b.end(), c, c + n);
}
void Int32(Bytes& b, std::int32_t v) { Append(b, &v, 4); }
void Double(Bytes& b, double v) { Append(b, &v, 8); }

// X values 0, 1, 2 equal the indexes, so they are left out and made again on reading. The block is
// 5 + 3 * 8 = 29 bytes.
TEST(PlotPointBlock, SequenceXWritesOnlyValues) {
    TChartSeries s(nullptr);
    for (double y : {1, 2, 3}) s.Add(y);
    const Bytes expected = {0x00, 0x03, 0x00, 0x00, 0x00,                         //
                            0, 0, 0, 0, 0, 0, 0xF0, 0x3F,                         // 1.0
                            0, 0, 0, 0, 0, 0, 0x00, 0x40,                         // 2.0
                            0, 0, 0, 0, 0, 0, 0x08, 0x40};                        // 3.0
    EXPECT_EQ(Write(s), expected);
    TChartSeries back(nullptr);
    Read(back, expected);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.XValue(2), 2);
    EXPECT_EQ(back.YValue(2), 3);
    EXPECT_TRUE(back.DataIsManual);
}

// The flags follow what the points hold, not how they were added. A null counts as a colour, a
// point colour equal to the series colour does not, and X counts as soon as one value leaves 0, 1,
// 2, ...
TEST(PlotPointBlock, FlagsFromTheContent) {
    struct Case {
        const char* what;
        std::function<void(TChartSeries&)> fill;
        std::uint8_t flags;
    };
    const Case cases[] = {
        {"x 1..3", [](TChartSeries& s) { for (double x : {1, 2, 3}) s.AddXY(x, x); }, dsNotMandatory},
        {"null point", [](TChartSeries& s) { s.Add(1); s.AddNull(2); }, dsColors},
        {"series colour", [](TChartSeries& s) { s.SetSeriesColor(clRed); s.Add(1, "", clRed); }, 0},
        {"label", [](TChartSeries& s) { s.Add(1); s.Add(2, "b"); }, dsLabels},
        {"no points", [](TChartSeries&) {}, 0},
        // The first ten thousand points say nothing: the later ones count too.
        {"late x", [](TChartSeries& s) { for (int t = 0; t < 20000; ++t) s.Add(t); s.SetXValue(15000, 0.5); },
         dsNotMandatory},
        {"late colour", [](TChartSeries& s) { for (int t = 0; t < 20000; ++t) s.Add(t, "", t == 19999 ? clLime : clPlotAuto); },
         dsColors},
        {"late label", [](TChartSeries& s) { for (int t = 0; t < 500; ++t) s.Add(t, t == 400 ? "z" : ""); }, dsLabels},
    };
    for (const Case& c : cases) {
        TChartSeries s(nullptr);
        c.fill(s);
        EXPECT_EQ(SeriesGuessContents(&s), c.flags) << c.what;
    }
    TChartSeries pie(nullptr);
    // With StoreXValues off, X 5 and 6 leave the flag unset although they are not the indexes.
    pie.StoreXValues = false;
    for (double x : {5, 6}) pie.AddXY(x, 1);
    EXPECT_EQ(SeriesGuessContents(&pie), 0);
}

TEST(PlotPointBlock, RecordWithEveryField) {
    TChartSeries s(nullptr);
    // The list attaches itself to the series, which is how GetYValueList finds it by name.
    new TChartValueList(&s, "Extra");
    // Must be set before the point is added: the new point takes its Extra value from here.
    s.GetYValueList("Extra")->PendingValue = 9;
    s.AddXY(2, 3, "ab", clNone);
    auto* p = new TSeriesMarkPosition;
    p->IsCustom = true;
    p->TopLeft = TPoint{5, 6};
    p->Width = 7;
    s.Marks()->Positions().Put(0, p);
    Bytes expected = {dsNotMandatory | dsColors | dsLabels | dsMarkPositions};
    Int32(expected, 1);
    Double(expected, 2);
    Double(expected, 3);
    // The value of clNone, the colour that marks a null; it makes IsNull true after reading.
    Int32(expected, 0x1FFFFFFF);
    expected.push_back(2);
    expected.push_back('a');
    expected.push_back('b');
    Double(expected, 9);
    // Offset 17 holds IsCustom, 22 and 26 the left and top of TopLeft, and 30 the width, each
    // number four bytes with the low byte first.
    const std::uint8_t position[34] = {0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,
                                       1, 0, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0};
    Append(expected, position, 34);
    EXPECT_EQ(Write(s), expected);

    TChartSeries back(nullptr);
    // The block names no lists, so the reading series needs its extra list beforehand; otherwise
    // the eight bytes of the 9 would be taken for the next field.
    new TChartValueList(&back, "Extra");
    Read(back, expected);
    EXPECT_EQ(back.GetXLabel(0), "ab");
    EXPECT_TRUE(back.IsNull(0));
    EXPECT_EQ(back.GetYValueList("Extra")->Value(0), 9);
    ASSERT_NE(back.Marks()->Positions().Get(0), nullptr);
    EXPECT_TRUE(back.Marks()->Positions().Get(0)->IsCustom);
    EXPECT_EQ(back.Marks()->Positions().Get(0)->Width, 7);
}

TEST(PlotPointBlock, PointsWithoutPositionWriteZeros) {
    TChartSeries s(nullptr);
    s.Add(1);
    s.Add(2);
    auto* p = new TSeriesMarkPosition;
    p->IsCustom = true;
    s.Marks()->Positions().Put(1, p);
    const Bytes b = Write(s);
    // One custom position puts a 34-byte slot in both records: 5 + 2 * 42 = 89 bytes. The first
    // record's slot follows its value, at offsets 13 to 46.
    ASSERT_EQ(b.size(), 5u + 2 * (8 + 34));
    EXPECT_EQ(Bytes(b.begin() + 13, b.begin() + 47), Bytes(34, 0));
}

// Reading sorts the points by X, so the record 5 with width 50 ends up behind the record 1 with
// width 10. Each position must move with its point instead of keeping its index in the block.
TEST(PlotPointBlock, PositionsFollowPointsTheReaderReorders) {
    Bytes b = {dsNotMandatory | dsMarkPositions};
    Int32(b, 2);
    for (int point = 0; point < 2; ++point) {
        Double(b, point == 0 ? 5 : 1);   // out of X order
        Double(b, 0);
        std::uint8_t position[34] = {};
        position[17] = 1;
        position[30] = static_cast<std::uint8_t>(point == 0 ? 50 : 10);   // Width
        Append(b, position, 34);
    }
    TChartSeries s(nullptr);
    Read(s, b);
    EXPECT_EQ(s.XValue(0), 1);
    EXPECT_EQ(s.Marks()->Positions().Get(0)->Width, 10);
    EXPECT_EQ(s.Marks()->Positions().Get(1)->Width, 50);
}

// In a horizontal series the one stored value goes to X, and Y gets the index. Writing makes the
// same swap, so the bytes come back unchanged.
TEST(PlotPointBlock, HorizontalSeriesSwapsTheSlots) {
    Bytes b = {0};
    Int32(b, 2);
    Double(b, 7);
    Double(b, 8);
    TChartSeries h(nullptr);
    h.SetHorizontal();
    // Turns off sorting by X, which now holds the data, so the points keep the block's order.
    h.XValues()->Order = loNone;
    Read(h, b);
    EXPECT_EQ(h.XValue(0), 7);
    EXPECT_EQ(h.YValue(0), 0);
    EXPECT_EQ(h.YValue(1), 1);
    EXPECT_EQ(Write(h), b);
}

TEST(PlotPointBlock, LongLabelKeepsItsFirst255Characters) {
    TChartSeries s(nullptr);
    const AnsiString label = StringOfChar('x', 300);
    s.Add(1, label);
    const Bytes b = Write(s);
    // The length byte follows the 5-byte header and the 8-byte value. It cannot hold more than
    // 255, so a label of 300 loses its last 45 characters.
    EXPECT_EQ(b[13], 255);
    EXPECT_EQ(b.size(), 5u + 8 + 1 + 255);
    TChartSeries back(nullptr);
    Read(back, b);
    EXPECT_EQ(back.GetXLabel(0), StringOfChar('x', 255));
}

TEST(PlotPointBlock, EmptyAndDamagedBlocks) {
    TChartSeries s(nullptr);
    s.Add(4);
    Bytes empty = {0};
    Int32(empty, 0);
    // Reading replaces what the series held: the point added above is gone.
    Read(s, empty);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_TRUE(s.DataIsManual);

    Bytes negative = {0};
    // A negative count is taken as no points and raises no error.
    Int32(negative, -5);
    Read(s, negative);
    EXPECT_EQ(s.Count(), 0);

    // A count beyond the bytes that follow fails before anything is read.
    Bytes truncated = {dsNotMandatory};
    // A million records of 16 bytes are announced and 16 bytes follow.
    Int32(truncated, 1000000);
    Double(truncated, 1);
    Double(truncated, 2);
    TChartSeries t(nullptr);
    EXPECT_THROW(Read(t, truncated), EReadError);
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.UpdateCount, 0);

    // A label running past the end fails and leaves the counter balanced.
    Bytes label = {dsLabels};
    // Two records need at least 18 bytes and 19 follow, so the count alone looks possible. The
    // error comes inside the second label, which claims 200 characters and has one, when reading
    // is already under way.
    Int32(label, 2);
    Double(label, 1);
    label.push_back(0);
    Double(label, 2);
    label.push_back(200);
    label.push_back('a');
    TChartSeries u(nullptr);
    EXPECT_THROW(Read(u, label), EReadError);
    EXPECT_EQ(u.UpdateCount, 0);

    TChartSeries v(nullptr);
    // Not even the flags byte is there, which is an error and not an empty series.
    EXPECT_THROW(Read(v, Bytes{}), EReadError);
}

TEST(PlotPointBlock, LargeBlockRoundTrips) {
    TChartSeries s(nullptr);
    // Half steps in X, a label at every hundredth point and red at every seventh give records of
    // differing lengths, so one misread length would shift all that follow.
    for (int t = 0; t < 5000; ++t) s.AddXY(t * 0.5, t % 17, t % 100 == 0 ? "m" : "", t % 7 == 0 ? clRed : clPlotAuto);
    const Bytes b = Write(s);
    TChartSeries back(nullptr);
    Read(back, b);
    ASSERT_EQ(back.Count(), 5000);
    // Writing the copy again compares X, values, colours and labels in one step.
    EXPECT_EQ(Write(back), b);
}

// X values that leave 0, 1, 2, ... only after the 10,000th point are still
// the series' own: stored, and read back.
TEST(PlotPointBlock, XValuesLeavingTheSequenceLateAreKept) {
    TChartSeries s(nullptr);
    for (int t = 0; t < 10005; ++t) s.AddXY(t, 1);
    EXPECT_FALSE(HasNoMandatoryValues(&s));
    // Changes the last point alone and keeps X ascending, so a check that stops early would miss
    // it.
    s.XValues()->SetValue(10004, 20000);
    EXPECT_TRUE(HasNoMandatoryValues(&s));
    const Bytes b = Write(s);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b[0] & dsNotMandatory, dsNotMandatory);
    TChartSeries back(nullptr);
    Read(back, b);
    ASSERT_EQ(back.Count(), 10005);
    EXPECT_EQ(back.XValue(10004), 20000);
}

}  // namespace
