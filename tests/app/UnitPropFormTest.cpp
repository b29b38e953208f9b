// The connection dialog's lists: the stored port and rate shown, and what OK
// stores, also for a rate the list does not offer.
#include "app/UnitPropForm.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitPropForm, StoredValuesShownAndStored) {
    EXPECT_EQ(ComPortEntryIndex(0), 0);
    EXPECT_EQ(ComPortEntryIndex(3), 2);
    EXPECT_EQ(ConnectionFromEntries(ComPortEntryIndex(0), "9600").ComPort, 1);
    EXPECT_EQ(BaudRateEntries()[BaudRateEntryIndex(9600)], "9600");
    // 14400 is not offered: no entry, and OK has no rate to store.
    EXPECT_EQ(BaudRateEntryIndex(14400), -1);
    EXPECT_THROW(ConnectionFromEntries(2, ""), EConvertError);
}

}  // namespace
