// AnsiString's positional routines: 1-based and total.
#include "platform/rtl/System.h"

#include <gtest/gtest.h>

// Checks how AnsiString treats text as single bytes of code page 1251, with positions counted from
// 1. Copy, Pos, Delete and Insert accept positions outside the string, while indexing throws.
// FromUtf8 and ToUtf8 are the way in and out for Unicode text, and are tested in both directions
// against byte tables. The tests share no state and build their own strings, so they can run in
// any order.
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
    // Removes positions 2 and 3, "bc". Delete and Insert change their argument in place, hence the
    // copy of s.
    Delete(t, 2, 2);
    EXPECT_EQ(t, "adef");
    Delete(t, 9, 1);
    EXPECT_EQ(t, "adef");
    Insert("XY", t, 2);
    EXPECT_EQ(t, "aXYdef");
    // Indexing is strict where Copy clamps: 0 throws, and 6 is the last valid position of six
    // characters.
    EXPECT_THROW((void)s[0], ERangeError);
    EXPECT_EQ(s[6], 'f');
}

TEST(AnsiString, Utf8LiteralsBecomeTheirCodePage1251Bytes) {
    const AnsiString s = AnsiString::FromUtf8(u8"dT [К] °");
    ASSERT_EQ(s.Length(), 8);
    // The cast matters where char is signed: the byte 0xCA would compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(s[5]), 0xCA);
    EXPECT_EQ(static_cast<unsigned char>(s[8]), 0xB0);
}

TEST(AnsiString, Utf8ConversionUsesTheCodePage1251Table) {
    struct Case {
        const char* Ansi;   // code page 1251 bytes
        const char* Utf8;   // as UTF-8 bytes
    };
    const Case cases[] = {
        {"\xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB", reinterpret_cast<const char*>(u8"Протокол")},
        {"Tamb [\xB0\xD1]", reinterpret_cast<const char*>(u8"Tamb [°С]")},
        {"I [m\xC0] \xB8\xA8 \xB9", reinterpret_cast<const char*>(u8"I [mА] ёЁ №")},
        {"\x84\x82\x85\x86\x87\x88\x89\x8B\x9B\x91\x92\x93\x94\x95\x96\x97\x99", reinterpret_cast<const char*>(u8"„‚…†‡€‰‹›‘’“”•–—™")},
        {"\x80\x81\x83\x8A\x8C\x8D\x8E\x8F\x90\x9A\x9C\x9D\x9E\x9F\xA1\xA2\xA3\xA4\xA5\xAA\xAF\xB2\xB3\xB4\xBA\xBC\xBD\xBE\xBF", reinterpret_cast<const char*>(u8"ЂЃѓЉЊЌЋЏђљњќћџЎўЈ¤ҐЄЇІіґєјЅѕї")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiString(c.Ansi).ToUtf8(), std::string(c.Utf8)) << c.Utf8;
        EXPECT_EQ(AnsiString::FromUtf8(c.Utf8), AnsiString(c.Ansi)) << c.Utf8;
    }
    // Every byte survives the round trip, the unassigned 0x98 included.
    std::string all;
    // Byte 0 is left out here; the string_view case at the end covers an embedded zero.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(AnsiString::FromUtf8(AnsiString(all).ToUtf8()).str(), all);

    // What code page 1251 cannot hold, and broken UTF-8, becomes "?".
    // "a€b", a CJK letter, "c", an emoji, "d" as UTF-8 bytes; "€" is 0x88.
    const char* foreign = "a\xE2\x82\xAC" "b\xE4\xB8\xAD" "c\xF0\x9F\x98\x80" "d";
    // Each foreign character gives one "?", not one per byte, although the CJK letter has three
    // bytes and the emoji four.
    EXPECT_EQ(AnsiString::FromUtf8(foreign), AnsiString("a\x88" "b?c?d"));
    EXPECT_EQ(AnsiString::FromUtf8("x\xC3"), "x?");            // cut sequence
    EXPECT_EQ(AnsiString::FromUtf8("\xC0\xAFz"), "?z");       // overlong "/"
    EXPECT_EQ(AnsiString::FromUtf8("\xED\xA0\x80!"), "?!");   // lone surrogate
    // The explicit length carries the zero byte through; a plain C string would end at it.
    EXPECT_EQ(AnsiString::FromUtf8(std::string_view("a\0b", 3)).Length(), 3);
}

TEST(AnsiString, NumberConversions) {
    EXPECT_EQ(AnsiString(" 42 ").ToInt(), 42);
    // Trailing text spoils the whole number: the result is the default, not 4.
    EXPECT_EQ(AnsiString("4x").ToIntDef(-1), -1);
    EXPECT_DOUBLE_EQ(AnsiString("1.667e-8").ToDouble(), 1.667e-8);
}

TEST(AnsiString, CyrillicLookAlikesInCaptionsKeepTheirBytes) {
    struct Case {
        const char8_t* Text;
        int Index;  // 1-based
        unsigned Byte;
    };
    const Case cases[] = {
        {u8"I [mА]", 5, 0xC0},                  // Cyrillic A
        {u8"Tamb [°С]", 7, 0xB0},                // degree sign
        {u8"Tamb [°С]", 8, 0xD1},                // Cyrillic Es
        {u8"Reference temperature Тref [°C]", 23, 0xD2},
        {u8"Tconst [с]", 9, 0xF1},
        {u8"dT [К]", 5, 0xCA},
        {u8"Point #%d - I [мА] = %2.0f; dTmax [К] = %2.1f", 16, 0xEC},
        {u8"Maximum heat load [vВ]", 21, 0xC2},
        {u8"Протокол", 1, 0xCF},
    };
    for (const auto& c : cases) {
        const AnsiString s = AnsiString::FromUtf8(c.Text);
        EXPECT_EQ(static_cast<unsigned char>(s[c.Index]), c.Byte) << s.ToUtf8();
    }
}
