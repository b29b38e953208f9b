// The properties dialog's wire grid: keys it takes, cells formatted on
// leaving, cells validated before they reach Parameters.ini, the resistivity
// shown times 1e8 and stored times 1e-8.
#include "app/UnitPropert.h"

#include "support/ProgramFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitPropert, KeysOfTheGrid) {
    EXPECT_TRUE(WireKeyAllowed(1, "1", '5'));
    EXPECT_TRUE(WireKeyAllowed(1, "1", '\b'));
    EXPECT_TRUE(WireKeyAllowed(1, "1", '.'));
    EXPECT_FALSE(WireKeyAllowed(1, "1.5", '.'));   // a second decimal point
    EXPECT_FALSE(WireKeyAllowed(0, "1", '.'));     // the number of wires is whole
    EXPECT_FALSE(WireKeyAllowed(1, "1", '-'));
    EXPECT_FALSE(WireKeyAllowed(1, "1", 'a'));
}

TEST(UnitPropert, CellsFormattedOnLeaving) {
    EXPECT_EQ(FormatWireCell(0, "2"), "2");
    EXPECT_EQ(FormatWireCell(1, "0.07"), "0.07");
    EXPECT_EQ(FormatWireCell(4, "1.667"), "1.6670");
    EXPECT_EQ(FormatWireCell(2, "abc"), "abc");
}

TEST(UnitPropert, SectionRoundTripAndValidation) {
    TempProgramFolder folder;
    auto cells = WireCellsFromSection(0);
    EXPECT_EQ(cells[0], "1");
    EXPECT_EQ(cells[4], "1.667");
    cells[4] = "1.6670";
    cells[0] = "3";
    WriteWireCells(1, cells);
    const TWireSettings w = ReadWireSettings(1);
    EXPECT_EQ(w.N, 3);
    EXPECT_NEAR(w.p, 1.667e-8, 1e-22);

    for (auto [row, text] : {std::pair{0, "1.5"}, {2, ""}, {3, "."}, {5, "x"}}) {
        auto bad = cells;
        bad[row] = text;
        EXPECT_FALSE(WireCellsError(bad).IsEmpty()) << row << text;
        const std::string before = FileBytes(folder.Path("Parameters.ini"));
        EXPECT_THROW(WriteWireCells(1, bad), EConvertError);
        EXPECT_EQ(FileBytes(folder.Path("Parameters.ini")), before);
    }
}

}  // namespace
