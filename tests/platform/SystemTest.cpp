// AnsiString's positional routines: 1-based and total.
#include "platform/System.h"

#include <gtest/gtest.h>

TEST(AnsiString, PositionalRoutinesAreOneBasedAndTotal) {
    const AnsiString s("abcdef");
    EXPECT_EQ(Copy(s, 2, 3), "bcd");
    EXPECT_EQ(Copy(s, 0, 2), "ab");       // start below 1 acts as 1
    EXPECT_EQ(Copy(s, 5, 99), "ef");
    EXPECT_EQ(Copy(s, 7, 1), "");         // past the end
    EXPECT_EQ(Copy(s, 2, -4), "");        // negative count from a short reply
    EXPECT_EQ(Pos("cd", s), 3);
    EXPECT_EQ(Pos("x", s), 0);

    AnsiString t = s;
    Delete(t, 2, 2);
    EXPECT_EQ(t, "adef");
    Delete(t, 9, 1);
    EXPECT_EQ(t, "adef");
    Insert("XY", t, 2);
    EXPECT_EQ(t, "aXYdef");
    EXPECT_THROW((void)s[0], ERangeError);
    EXPECT_EQ(s[6], 'f');
}

TEST(AnsiString, LiteralsKeepTheirCodePage1251Bytes) {
    const AnsiString s("dT [К] °");
    ASSERT_EQ(s.Length(), 8);
    EXPECT_EQ(static_cast<unsigned char>(s[5]), 0xCA);
    EXPECT_EQ(static_cast<unsigned char>(s[8]), 0xB0);
}
