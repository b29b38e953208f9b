// The connection dialog's lists: the stored port and rate shown, and what OK
// stores, also for a rate the list does not offer.
#include "app/UnitPropForm.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitPropForm, StoredValuesShownAndStored) {
    EXPECT_EQ(ComPortEntryIndex(0), 0);
    EXPECT_EQ(ComPortEntryIndex(3), 2);
    EXPECT_EQ(ConnectionFromEntries(ComPortEntryIndex(0), 0).ComPort, 1);
    EXPECT_EQ(BaudRateEntries()[BaudRateEntryIndex(9600)], "9600");
    // 14400 is not offered: the default shows, and OK stores what is shown.
    EXPECT_EQ(BaudRateEntries()[BaudRateEntryIndex(14400)], "115200");
    EXPECT_EQ(ConnectionFromEntries(2, BaudRateEntryIndex(14400)).BaudPort, 115200);
}

}  // namespace
