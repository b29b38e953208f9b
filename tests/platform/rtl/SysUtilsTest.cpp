// SysUtils: number parsing and formatting under both decimal separators and
// under a comma C locale, Format and CFormat, the string routines and the
// exception classes.
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/AssertPlace.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>

namespace {
// Every test leaves the process-wide settings as it found them.
class SysUtilsTest : public ::testing::Test {
protected:
    // The separators are part of FormatSettings, so setting DecimalSeparator in one test would
    // otherwise change the results of the next.
    void TearDown() override { FormatSettings = FSaved; }
    // Runs when the fixture is built, which googletest does anew for each test and before the test
    // body, so it always holds the settings from before any change.
    TFormatSettings FSaved = FormatSettings;
};

// Value counts only when Valid is true; the rows for refused texts carry a 0 there just to fill
// the field.
struct FloatParseCase {
    const char* Text;
    bool Valid;
    double Value;
};

// Puts one text through the parsing functions and checks that they agree: what TryStrToFloat
// refuses must make StrToFloat raise and StrToFloatDef return its default. The separator in force
// is added to the trace because the same text can pass under one and fail under the other.
void CheckParse(const FloatParseCase& c) {
    SCOPED_TRACE(std::string("'") + c.Text + "' with '" + DecimalSeparator + "'");
    // No text in the tables parses to -999, so finding it afterwards proves that the variable was
    // not written.
    double v = -999;
    EXPECT_EQ(TryStrToFloat(c.Text, v), c.Valid);
    if (c.Valid) {
        EXPECT_DOUBLE_EQ(v, c.Value);
        EXPECT_DOUBLE_EQ(StrToFloat(c.Text), c.Value);
    } else {
        EXPECT_EQ(v, -999) << "a failed parse leaves the value alone";
        EXPECT_THROW(StrToFloat(c.Text), EConvertError);
        EXPECT_EQ(StrToFloatDef(c.Text, 7.5), 7.5);
    }
}
}  // namespace

TEST_F(SysUtilsTest, StrToFloatIsStrictAndFollowsTheDecimalSeparator) {
    // A value too small for a double is accepted and becomes zero, as with 1e-400, but one too
    // large, such as 1e999, is refused. The hexadecimal forms that StrToInt takes are refused
    // here.
    const FloatParseCase point[] = {
        {"1.5", true, 1.5},         {"  -2.25 ", true, -2.25},    {"+3", true, 3},
        {"5.67e-8", true, 5.67e-8}, {"1.667E-08", true, 1.667e-8}, {".5", true, 0.5},
        {"7.", true, 7},            {"1e-400", true, 0},          {"0.00264", true, 0.00264},
        {"4.9e-324", true, 4.9e-324}, {"-1e-330", true, -0.0},    {"1.7976931348623157e308", true, 1.7976931348623157e308},
        {"", false, 0},             {" ", false, 0},              {"-", false, 0},
        {".", false, 0},            {",", false, 0},              {"0,8", false, 0},
        {"1,234.5", false, 0},      {"1.2.3", false, 0},          {"inf", false, 0},
        {"nan", false, 0},          {"0x10", false, 0},           {"$10", false, 0},
        {"12abc", false, 0},        {"1e", false, 0},             {"1e+", false, 0},
        {"1e999", false, 0},        {"- 1", false, 0},            {"1 2", false, 0},
    };
    for (const auto& c : point) CheckParse(c);

    // The separator is exchanged and not added to: "1.5" now fails. Grouped digits such as
    // "1.234,5" fail as well, although they follow local habit.
    DecimalSeparator = ',';
    const FloatParseCase comma[] = {
        {"0,8", true, 0.8}, {"-1,5e2", true, -150}, {"1.5", false, 0}, {"1.234,5", false, 0},
    };
    for (const auto& c : comma) CheckParse(c);
}

TEST_F(SysUtilsTest, StrToIntTakesDecimalOrDollarHexWithin32Bits) {
    struct Case {
        const char* Text;
        bool Valid;
        int Value;
    };
    // Hex digits fill the 32 bits as they are, so $FFFFFFFF is -1, while the decimal 2147483648 is
    // out of range. The smallest value is written as a subtraction because 2147483648 on its own
    // does not fit an int.
    const Case cases[] = {
        {"42", true, 42},           {" -17 ", true, -17},          {"+5", true, 5},
        {"$FF", true, 255},         {"$ffffff", true, 0xFFFFFF},    {"0x1A", true, 26},
        {"$FFFFFFFF", true, -1},    {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},   {"$100000000", false, 0},      {"1.5", false, 0},
        {"", false, 0},             {"$", false, 0},               {"12a", false, 0},
        {"--1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        int v = 0;
        EXPECT_EQ(TryStrToInt(c.Text, v), c.Valid);
        if (c.Valid) EXPECT_EQ(StrToInt(c.Text), c.Value);
        else EXPECT_THROW(StrToInt(c.Text), EConvertError);
        EXPECT_EQ(StrToIntDef(c.Text, -7), c.Valid ? c.Value : -7);
    }
    EXPECT_EQ(AnsiString("12").ToInt(), 12);
    EXPECT_EQ(AnsiString("1.5").ToIntDef(3), 3);
    // The ends of the 64-bit range: the lowest value is accepted, and one past the highest raises
    // instead of wrapping round.
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<Int64>::min());
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError& e) {
        // The message quotes the text exactly as given, so its wording is part of what callers may
        // rely on.
        EXPECT_EQ(e.Message, "'abc' is not a valid integer value");
    }
}

TEST_F(SysUtilsTest, FloatToStrUsesFifteenDigitsAndSwitchesToExponentOutsideItsWindow) {
    struct Case {
        double Value;
        const char* Point;
    };
    // The rows mark the edges of plain notation: 0.00001 and 999999999999999 are still written
    // out, while 9.99E-6 and 1E15 switch. Fifteen digits also turn 0.1 + 0.2, which is slightly
    // above 0.3 in binary, back into "0.3".
    const Case cases[] = {
        {5.67e-8, "5.67E-8"},        {1.667e-8, "1.667E-8"},        {0.00264, "0.00264"},
        {0.1 + 0.2, "0.3"},          {1234.5, "1234.5"},            {0, "0"},
        {-2.5, "-2.5"},              {1e-5, "0.00001"},             {9.99e-6, "9.99E-6"},
        {999999999999999.0, "999999999999999"}, {1e15, "1E15"},     {-1.5e20, "-1.5E20"},
        {1.0 / 3, "0.333333333333333"}, {2.0 / 3, "0.666666666666667"}, {100, "100"},
        {123456789012345678.0, "1.23456789012346E17"},
        // Whole numbers: their digits, up to the fifteenth.
        {-0.0, "0"},                 {20, "20"},                    {-42, "-42"},
        {-999999999999999.0, "-999999999999999"}, {-1e15, "-1E15"}, {24.99999999999999, "25"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.Value), c.Point) << c.Point;

    // The separator applies to the exponent form as well, not just to plain numbers.
    DecimalSeparator = ',';
    EXPECT_EQ(FloatToStr(1234.5), "1234,5");
    EXPECT_EQ(FloatToStr(5.67e-8), "5,67E-8");
    EXPECT_EQ(FloatToStr(0.1), "0,1");
}

TEST_F(SysUtilsTest, FloatToStrFLaysOutFixedNumberExponentAndGeneral) {
    struct Case {
        long double Value;
        TFloatFormat Format;
        int Precision, Digits;
        const char* Text;
    };
    // Digits means decimals for fixed and number, but the least number of exponent digits for
    // ffExponent: with 2 the exponent reads E+03, with 0 it reads E-4. Precision counts
    // significant digits, so 1234.5 at 4 becomes 1.235. In the general form 123456 has more whole
    // digits than the 4 allowed and therefore turns to an exponent.
    const Case cases[] = {
        {1.5L, ffFixed, 18, 3, "1.500"},
        {0.125L, ffFixed, 18, 2, "0.13"},       // a true half: away from zero
        {-0.125L, ffFixed, 18, 2, "-0.13"},
        {-0.001L, ffFixed, 18, 2, "0.00"},      // no "-0.00"
        {2.5L, ffFixed, 18, 0, "3"},
        {1234567.891L, ffNumber, 15, 2, "1,234,567.89"},
        {-999.5L, ffNumber, 15, 0, "-1,000"},
        {1234.5L, ffExponent, 4, 2, "1.235E+03"},
        {0.00012L, ffExponent, 3, 0, "1.20E-4"},
        {1e20L, ffFixed, 15, 2, "1.00000000000000E+020"},  // too wide for fixed
        {123.456L, ffGeneral, 4, 0, "123.5"},
        {123456.0L, ffGeneral, 4, 0, "1.235E5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.Value, c.Format, c.Precision, c.Digits), c.Text) << c.Text;
}

TEST_F(SysUtilsTest, FormatFloatHandlesThePatternsInUse) {
    // One value has two expected texts because the pattern itself never changes: "." and "," in it
    // only mark places, and the settings decide which characters are written there.
    struct Case {
        const char* Format;
        double Value;
        const char* Point;  // DecimalSeparator '.', ThousandSeparator ','
        const char* Comma;  // DecimalSeparator ',', ThousandSeparator ' '
    };
    // Sections parted by ";" serve positive, negative and zero values. With "0.0;-0.0;'zero'" the
    // value -0.01 rounds to zero and so moves to the third section. A section for negatives writes
    // its own sign, which is why ";0" shows -5 as "5". A percent sign is plain text and does not
    // multiply: 12.345 gives "12.35 %".
    const Case cases[] = {
        {"0", 2.5, "3", "3"},
        {"0", -2.5, "-3", "-3"},
        {"0.0", 25.04, "25.0", "25,0"},
        {"0.0", -0.01, "0.0", "0,0"},  // a tiny difference of temperatures is no "-0.0"
        {"0.00", 0.125, "0.13", "0,13"},
        {"0.00", 1.005, "1.01", "1,01"},  // decided on the 15 digits FloatToStr shows
        {"0.000", 3.14159, "3.142", "3,142"},
        {"0.0000", 0.00264, "0.0026", "0,0026"},
        {"0.##", 1.5, "1.5", "1,5"},
        {"0.##", 2, "2", "2"},
        {"0.###", 0.0005, "0.001", "0,001"},
        {"0.####", 1.23456, "1.2346", "1,2346"},
        {"0.#########", 0.1 + 0.2, "0.3", "0,3"},
        {"0.###########", 5.67e-8, "0.0000000567", "0,0000000567"},
        {"#,##0.##", 1234567.891, "1,234,567.89", "1 234 567,89"},
        {"#,##0.###", 0.5, "0.5", "0,5"},
        {",0;", 1234567, "1,234,567", "1 234 567"},
        {",0;", -1234, "-1,234", "-1 234"},
        {",0;(,0)", -1234, "(1,234)", "(1 234)"},
        {",0;(,0)", 1234, "1,234", "1 234"},
        {",0.0;-,0.0", -12345.67, "-12,345.7", "-12 345,7"},
        {";0", 5.67e-8, "5.67E-8", "5,67E-8"},
        {";0", -5, "5", "5"},
        {"", 1234.5, "1234.5", "1234,5"},
        {"##0.## %", 12.345, "12.35 %", "12,35 %"},
        {"0.00 %", 0.5, "0.50 %", "0,50 %"},
        {"#.0 \"x10\" E+0", 12345, "1.2 x10 E+4", "1,2 x10 E+4"},
        {"0.00E+00", 0.000123, "1.23E-04", "1,23E-04"},
        {"0.0e-0", 1500, "1.5e3", "1,5e3"},
        {"0000", 12, "0012", "0012"},
        {"0,000", 5, "0,005", "0 005"},
        {"'Value: '0.0", 2, "Value: 2.0", "Value: 2,0"},
        {"0;-0;'zero'", 0, "zero", "zero"},
        {"0.0;-0.0;'zero'", -0.01, "zero", "zero"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.Format, c.Value), c.Point) << c.Format;

    // The same table runs again with the other pair of separators, so a character fixed in the
    // code would show up in one of the two passes.
    DecimalSeparator = ',';
    ThousandSeparator = ' ';
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.Format, c.Value), c.Comma) << c.Format;
}

// Binary values a hair off a short decimal: the 15-digit form decides, from
// either side, across a power of ten and at the edges of the short form.
TEST_F(SysUtilsTest, FormatFloatRoundsTheFifteenDigitFormOfNearDecimalValues) {
    struct Case {
        const char* Format;
        long double Value;
        const char* Text;
    };
    // Most values are double literals widened to long double, which keeps their binary error.
    // Rounding takes two steps: 0.15 is stored slightly low, its 15-digit form is 0.15 exactly,
    // and that rounds up to 0.2. Likewise 999.9999999999999 has 16 digits, becomes 1000 at 15 and
    // so gains a place before the point.
    const Case cases[] = {
        {"0.0", 0.15, "0.2"},  // stored as 0.1499999999999999944...
        {"0.0", -0.15, "-0.2"},
        {"0.00", 2.675, "2.68"},  // stored as 2.67499999999999982...
        {"0.0", 0.25, "0.3"},     // exact half, away from zero
        {"0.#####", 999.9999999999999, "1000"},
        {"0.###", 0.1 + 0.2, "0.3"},
        {"0.##############", 1.00000000000001, "1.00000000000001"},
        {"0", 123456789012345.6, "123456789012346"},  // 16 digits, rounded to 15
        {"0.#########", 0.000001, "0.000001"},
        {"0.#########", 9.99e-7, "0.000000999"},
        {"0.##", 1.0L + 1e-17L, "1"},
        {"#,##0.##", 4.0L - 1e-16L, "4"},
        {"0.0000000000000", 12.3456789012345678, "12.3456789012346"},
        {"0.##", 1e-12, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.Format, c.Value), c.Text) << c.Format << " " << double(c.Value);
}

TEST_F(SysUtilsTest, GroupingNeverUsesTheDecimalSeparator) {
    DecimalSeparator = '.';
    ThousandSeparator = '.';
    // Both separators are set to a point, so the grouping mark has to give way to a comma. "5.500"
    // would read back as 5.5, a thousandth of the real value, and the check below guards against
    // exactly that.
    const AnsiString text = FormatFloat("#,##0", 5500);
    EXPECT_EQ(text, "5,500");
    EXPECT_NE(StrToFloatDef(text, 0), 5.5);

    TFormatSettings settings = DefaultFormatSettings();
    settings.DecimalSeparator = ',';
    settings.ThousandSeparator = ',';
    // The decimal separator wins: it stays a comma, and the thousand separator is the one that
    // changes, here to a point.
    NormalizeFormatSettings(settings);
    EXPECT_EQ(settings.ThousandSeparator, '.');
    EXPECT_EQ(FormatFloat("#,##0.0", 5500.25, settings), "5.500,3");
}

TEST_F(SysUtilsTest, FormatFloatSurvivesHostilePatternsAndValues) {
    // Unclosed quotes, too many sections, repeated exponents and bare separators. Crossed with the
    // extreme values below, they only have to return without raising; their text is not checked.
    const char* patterns[] = {
        "'unbalanced", "\"x", "0.0'", ";;;;;;", "0;0;0;0;0", "E+", "E+0000000000", "0E-", ",,,,", "....",
        "#.#.#.#", "0000000000000000000000000000000000000000.00000000000000000000000000000000", "%", "'';''",
        "0.0E+0;'neg'", "#,##0.00;;", "\"\"\"", "0e+0e+0",
    };
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.5,
                             1e308,
                             -1e308,
                             5e-324,
                             123456789.123,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (const char* p : patterns)
        for (double v : values) EXPECT_NO_THROW((void)FormatFloat(p, v)) << p << " " << v;
    // Values that are not finite ignore the pattern and give the same texts as FloatToStr.
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatFloat("#,##0", -std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(FormatFloat("0", 1e308), "1E308");  // no 309-digit integer part
    // Rounding carries through all the nines and adds a digit in front, so the length of the whole
    // part cannot be fixed before rounding.
    EXPECT_EQ(FormatFloat("0.00", 99999.999), "100000.00");
    EXPECT_EQ(FormatFloat("0", 0.4999999), "0");
}

TEST_F(SysUtilsTest, StoredFormatsSwapToTheCurrentSeparators) {
    DecimalSeparator = ',';
    ThousandSeparator = '.';
    // Stored formats use a point for decimals and a comma for groups. The second call has to undo
    // the first exactly, or a format would change each time it is loaded and saved.
    EXPECT_EQ(StoredToLocalFormat("#,##0.00"), "#.##0,00");
    EXPECT_EQ(LocalToStoredFormat("#.##0,00"), "#,##0.00");
    // With two equal separators a swap would make the marks alike and impossible to undo, so the
    // format is expected unchanged.
    ThousandSeparator = ',';
    EXPECT_EQ(StoredToLocalFormat("#,##0.00"), "#,##0.00");
}

TEST_F(SysUtilsTest, FormatWritesThePatternsInUse) {
    // Exact halves go away from zero, so 0.125 gives 0.13 and 1.5 gives 2. CFormat, tested further
    // down, rounds such halves differently.
    EXPECT_EQ(Format("\t%d\t%2.2f\t%2.2f\t%2.2f\t%1.0f\t%1.0f\t", 3, 25.126, -4.5, 0.125, 1.5, 120.0),
              "\t3\t25.13\t-4.50\t0.13\t2\t120\t");
    // "I [мА]", "dTmax [К]" in code page 1251.
    EXPECT_EQ(Format("Point #%d - I [\xEC\xC0] = %2.0f; dTmax [\xCA] = %2.1f", 2, 1500.0, 65.25),
              "Point #2 - I [\xEC\xC0] = 1500; dTmax [\xCA] = 65.3");
    EXPECT_EQ(Format("\t%d\t%1.0f\t%1.2f\t%1.0f\t%1.3f\t%1.3f\t%1.3f\t", 1, 2000.0, 60.5, 850.0, 1.0, 0.0005, -2.0),
              "\t1\t2000\t60.50\t850\t1.000\t0.001\t-2.000\t");
    EXPECT_EQ(Format("%u%% %i", 50u, -3), "50% -3");
    EXPECT_EQ(Format("%.6x", 255), "0000FF");
    EXPECT_EQ(FormatLowerHex("#%.2x%.2x%.2x", 255, 160, 1), "#ffa001");
    EXPECT_EQ(FormatLowerHex("%.4x", 0xBEEF), "beef");
    EXPECT_EQ(Format("%x", -1), "FFFFFFFF");
    EXPECT_EQ(Format("Date exceeds maximum of %s", AnsiString("31.12.9999")), "Date exceeds maximum of 31.12.9999");
    // A precision on %d pads with zeros and does not count the sign, so -7 becomes -007. On %s it
    // cuts the text instead: two characters of "abcdef" remain.
    EXPECT_EQ(Format("[%5d|%-5d|%.3d|%5s|%-3s|%.2s]", 42, 42, -7, "ab", "ab", "abcdef"),
              "[   42|42   |-007|   ab|ab |ab]");
    // An index also moves the place from which later arguments are taken: after "%0:s" the plain
    // "%s" uses argument 1, which gives "b a b".
    EXPECT_EQ(Format("%1:s %0:s %s", "a", "b"), "b a b");
    // Each "*" uses up an argument ahead of the value: 4 is the width for 7, and 1 is the
    // precision for 2.25.
    EXPECT_EQ(Format("%*d|%.*f", 4, 7, 1, 2.25), "   7|2.3");
    EXPECT_EQ(Format("%e", 1234.5), "1.23450000000000E+003");
    EXPECT_EQ(Format("%n", 1234567.891), "1,234,567.89");
    EXPECT_EQ(Format("%d", static_cast<Int64>(-9000000000)), "-9000000000");
    EXPECT_EQ(Format("%s", 'x'), "x");

    DecimalSeparator = ',';
    EXPECT_EQ(Format("%2.1f", 65.25), "65,3");
}

TEST_F(SysUtilsTest, FormatChecksItsArgumentsInsteadOfMisreadingThem) {
    // An integer is not turned into a float for %f, nor a float into an integer for %d; the kind
    // of argument must fit the letter.
    EXPECT_THROW(Format("%d", 1.5), EConvertError);
    EXPECT_THROW(Format("%f", 3), EConvertError);
    EXPECT_THROW(Format("%s", 3), EConvertError);
    EXPECT_THROW(Format("%d"), EConvertError);
    EXPECT_THROW(Format("%d %d", 1), EConvertError);
    EXPECT_THROW(Format("%q", 1), EConvertError);
    EXPECT_THROW(Format("50%"), EConvertError);
    // The index asks for the sixth argument while only one is given.
    EXPECT_THROW(Format("%5:d", 1), EConvertError);
    // Text from data is an argument, never a pattern: its '%' stays as it is.
    const AnsiString line("75% done %s %d");
    EXPECT_EQ(Format("%s", line), line);
    EXPECT_EQ(CFormat("%s\n", line), line + "\n");
}

TEST_F(SysUtilsTest, CFormatMatchesThePrintfOfTheCLocale) {
    // The reference texts come from snprintf, which writes the decimal mark of the current C
    // locale, so the locale must be known before the comparison.
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    char expected[512];
// Passes the same pattern and arguments to snprintf and to CFormat. The arguments are evaluated
// twice, so they must be free of side effects, and the expected text has to fit into the 512 bytes
// of the buffer.
#define KW_EXPECT_LIKE_PRINTF(fmt, ...)                                      \
    std::snprintf(expected, sizeof expected, fmt, __VA_ARGS__);             \
    EXPECT_EQ(CFormat(fmt, __VA_ARGS__), expected) << fmt;
    // As in glibc's printf, exact halves go to the even digit: 0.5 and 2.5 at "%.0f" give 0 and 2.
    // A negative value that rounds to zero keeps its sign, so -0.001 gives -0.00 where FloatToStrF
    // writes 0.00.
    KW_EXPECT_LIKE_PRINTF("Base temperature :\t%f\t[C]\n", 25.5)
    KW_EXPECT_LIKE_PRINTF("Current of the measuring :\t%d\t[mA]\n", 1500)
    KW_EXPECT_LIKE_PRINTF("%i\t%1.2f\t%1.2f\t%1.2f\t%1.2f\t%1.2f\t%1.2f\t%1.2f\t%1.2f\t%1.2f", 123456, 25.125, -3.0,
                          0.005, 1e6, 2.675, 1.0 / 3, -0.001, 99.995, 7.0)
    KW_EXPECT_LIKE_PRINTF("%.0f %.0f %.0f %.1f", 0.5, 1.5, 2.5, 0.25)
    KW_EXPECT_LIKE_PRINTF("%e|%E|%.3e|%g|%G|%g|%g|%.3g", 1234.5, 0.000123, -5.67e-8, 0.0001, 1e-5, 123456.0, 1234567.0,
                          3.14159)
    KW_EXPECT_LIKE_PRINTF("%+d|% d|%05d|%-5d|%5.3d|%x|%X|%#x|%o|%u", 5, 5, -42, 42, 7, 255, 255, 255, 8, 4000000000u)
    KW_EXPECT_LIKE_PRINTF("%08.3f|%-8.2f|%+.1f|%#.0f|%10.4e", -3.14159, 2.5, 2.25, 3.0, 12345.678)
    KW_EXPECT_LIKE_PRINTF("%c%c|%5s|%-5s|%.2s|%%", 'o', 'k', "ab", "ab", "abcdef")
    KW_EXPECT_LIKE_PRINTF("%ld %lld %hd %zu", 1L, -2LL, static_cast<short>(3), static_cast<std::size_t>(4))
    KW_EXPECT_LIKE_PRINTF("%x|%lx|%llX|%o", -1, -2L, -3LL, -8)
#undef KW_EXPECT_LIKE_PRINTF
    EXPECT_EQ(CFormat("%f|%F|%e", std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::quiet_NaN()),
              "inf|-INF|nan");
    EXPECT_EQ(CFormat("KW4170 Andvance mode\n"), "KW4170 Andvance mode\n");
    // An AnsiString goes straight to %s, which a real printf could not take, and its bytes above
    // 127 pass through unchanged.
    EXPECT_EQ(CFormat("TE Cooler: %s\n", AnsiString("\xD2\xE5\xF1\xF2")), AnsiString("TE Cooler: \xD2\xE5\xF1\xF2\n"));   // "Тест"
}

TEST_F(SysUtilsTest, CFormatRefusesWhatPrintfWouldLeaveUndefined) {
    EXPECT_THROW(CFormat("%d", 1.5), EConvertError);   // a double to %d
    EXPECT_THROW(CFormat("%f", 1500), EConvertError);  // an int to %f
    EXPECT_THROW(CFormat("%s", 1), EConvertError);
    EXPECT_THROW(CFormat("%d %d", 1), EConvertError);
    // The variable starts at 0 and must stay there: %n would make printf store a count through the
    // pointer, and CFormat has to refuse before it does.
    int written = 0;
    EXPECT_THROW(CFormat("%n", &written), EConvertError);
    EXPECT_EQ(written, 0);
    EXPECT_THROW(CFormat("%"), EConvertError);
}

TEST_F(SysUtilsTest, CFormatBufCutsLongLinesLikeSnprintf) {
    char line[1024];
    // Filling the array first makes sure that no zero byte left there by chance is mistaken for
    // the terminator.
    std::memset(line, 'x', sizeof line);
    const std::string longText(2000, 'a');
    const int full = CFormatBuf(line, sizeof line, "%i\t%s", 42, longText);
    // The result is the full length that the text would need, 2003, even though only 1023
    // characters and the terminator fit. Callers can compare it with the size of the buffer to
    // notice a cut.
    EXPECT_EQ(full, 3 + 2000);
    EXPECT_EQ(std::strlen(line), 1023u);
    EXPECT_EQ(std::string(line, 3), "42\t");
    char tiny[4];
    // The whole text is "25.12", 5 characters long; with room for 4 bytes, three characters and
    // the terminator remain.
    EXPECT_EQ(CFormatBuf(tiny, sizeof tiny, "%1.2f", 25.125), 5);
    EXPECT_STREQ(tiny, "25.");
}

namespace {
// Switches the C locale to one that writes "," (German) for its lifetime,
// generating the locale into a private folder when the system has none.
class CommaLocale {
public:
    // Tries the installed locale first and builds one only if that fails. Each early return leaves
    // FActive false, so a system without the tools leads to a skipped test and not to a failed
    // one.
    CommaLocale() {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            FActive = true;
            return;
        }
        char dir[] = "/tmp/kw-locale-XXXXXX";
        if (!mkdtemp(dir)) return;
        FFolder = dir;
        const std::string cmd = "localedef -i de_DE -f UTF-8 " + FFolder + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return;
        // glibc looks for locales in LOCPATH when setlocale is called, so the variable has to be
        // set before the second attempt.
        setenv("LOCPATH", FFolder.c_str(), 1);
        FActive = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    // Goes back to the "C" locale before the folder is removed. The variable and the folder are
    // touched only if this object made a folder; with an installed locale FFolder is still empty.
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        if (!FFolder.empty()) {
            unsetenv("LOCPATH");
            std::filesystem::remove_all(FFolder);
        }
    }
    bool Active() const { return FActive; }

private:
    bool FActive = false;
    std::string FFolder;
};
}  // namespace

TEST_F(SysUtilsTest, ACommaCLocaleChangesNoTextAndNoParse) {
    // This must be a named object: an unnamed one would be destroyed at the end of the statement,
    // and the checks would run in the "C" locale.
    const CommaLocale locale;
    if (!locale.Active()) GTEST_SKIP() << "no comma locale available";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // Without this check the test could pass simply because the locale had no effect.
    ASSERT_STREQ(probe, "1,5") << "the C locale should write a comma here";

    // 0.125 gives 0.12 here and would give 0.13 with Format: CFormat keeps the rounding of printf
    // in this locale too, and only the decimal mark stays a point.
    EXPECT_EQ(CFormat("%f|%1.2f|%e|%g", 25.5, 0.125, 1234.5, 0.5), "25.500000|0.12|1.234500e+03|0.5");
    EXPECT_EQ(Format("%2.1f", 1.25), "1.3");
    EXPECT_EQ(FloatToStr(0.00264), "0.00264");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1,234.50");
    EXPECT_DOUBLE_EQ(StrToFloat("5.67e-8"), 5.67e-8);
    EXPECT_THROW(StrToFloat("0,8"), EConvertError);
    long double extended = 0;
    EXPECT_TRUE(TryStrToFloat("0.4", extended));
    // The type may be wider than double, so its value for 0.4 is compared with a small tolerance.
    EXPECT_NEAR(static_cast<double>(extended), 0.4, 1e-15);
    EXPECT_EQ(FloatToStrF(0.4L, ffFixed, 18, 3), "0.400");
}

TEST_F(SysUtilsTest, IntegerTextsAndHex) {
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(static_cast<Int64>(1) << 40), "1099511627776");
    EXPECT_EQ(IntToStr(4000000000u), "4000000000");
    EXPECT_EQ(IntToHex(34, 2), "22");
    EXPECT_EQ(IntToHex(10, 2), "0A");
    EXPECT_EQ(IntToHex(0x1ABC, 2), "1ABC");  // at least, not at most
    // The type of the argument sets the width of a negative number: 8 digits for an int, 16 for
    // Int64 and 2 for a signed char. Passing a narrower value through int first would change the
    // text.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(static_cast<Int64>(-2), 2), "FFFFFFFFFFFFFFFE");
    EXPECT_EQ(IntToHex(static_cast<std::uint32_t>(0xA0B0C0), 6), "A0B0C0");  // a colour
    EXPECT_EQ(IntToHex(static_cast<signed char>(-1), 1), "FF");
    EXPECT_EQ(IntToStr(-5LL), "-5");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(BoolToStr(true, true), "True");
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_TRUE(StrToBool("true"));
    EXPECT_FALSE(StrToBool("0"));
    EXPECT_THROW(StrToBool("maybe"), EConvertError);
}

TEST_F(SysUtilsTest, PlainCaseRoutinesTouchOnlyAsciiLetters) {
    const AnsiString cyr("\xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB");   // "Протокол"
    EXPECT_EQ(UpperCase("error kw4170 " + cyr), "ERROR KW4170 " + cyr);
    EXPECT_EQ(LowerCase("SeriesNode"), "seriesnode");
    EXPECT_TRUE(SameText("TScrollBarEditor", "TScrollbarEditor"));
    // The two differ only in the case of Cyrillic letters, which SameText does not fold, so it
    // calls them different. AnsiSameText is the one to use for such text.
    EXPECT_FALSE(SameText(cyr, AnsiUpperCase(cyr)));
    // Here the result is expected to be exactly -1 or 1, while other lines check only the sign.
    EXPECT_EQ(CompareText("abc", "ABD"), -1);
    EXPECT_EQ(CompareText("b", "A"), 1);
    EXPECT_EQ(CompareText("ab", "AB"), 0);
    EXPECT_LT(CompareStr("A", "a"), 0);
    EXPECT_LT(CompareStr("z", "\xC0"), 0);  // "А": bytes compare unsigned
    EXPECT_GT(CompareText("abc", "ab"), 0);
}

TEST_F(SysUtilsTest, AnsiRoutinesKnowCyrillicLettersOfCodePage1251) {
    // In code page 1251: "протокол ёж їі" and "ПРОТОКОЛ ЁЖ ЇІ"; "Кулер", "КУЛЕР",
    // "кулер"; "Елка", "Ёлка", "Жук", "азбука".
    EXPECT_EQ(AnsiUpperCase("\xEF\xF0\xEE\xF2\xEE\xEA\xEE\xEB \xB8\xE6 \xBF\xB3"), AnsiString("\xCF\xD0\xCE\xD2\xCE\xCA\xCE\xCB \xA8\xC6 \xAF\xB2"));
    EXPECT_EQ(AnsiLowerCase("\xCF\xD0\xCE\xD2\xCE\xCA\xCE\xCB \xA8\xC6 \xAF\xB2 ABC"), AnsiString("\xEF\xF0\xEE\xF2\xEE\xEA\xEE\xEB \xB8\xE6 \xBF\xB3 abc"));
    EXPECT_TRUE(AnsiSameText("\xCA\xF3\xEB\xE5\xF0", "\xCA\xD3\xCB\xC5\xD0"));
    // By bytes this would come out the other way, since Ё is 0xA8 and Е is 0xC5. The order must
    // therefore come from the alphabet and not from the code page.
    EXPECT_LT(AnsiCompareText("\xC5\xEB\xEA\xE0", "\xA8\xEB\xEA\xE0"), 0);  // Ё right after Е
    EXPECT_LT(AnsiCompareText("\xA8\xEB\xEA\xE0", "\xC6\xF3\xEA"), 0);
    EXPECT_LT(AnsiCompareText("zebra", "\xE0\xE7\xE1\xF3\xEA\xE0"), 0);
    // Small letters sort before capitals here, again against the byte order, where the capital
    // 0xCA comes before the small 0xEA.
    EXPECT_LT(AnsiCompareStr("\xEA\xF3\xEB\xE5\xF0", "\xCA\xF3\xEB\xE5\xF0"), 0);
    EXPECT_NE(AnsiCompareStr("\xEA\xF3\xEB\xE5\xF0", "\xCA\xF3\xEB\xE5\xF0"), 0);
}

TEST_F(SysUtilsTest, StringRoutines) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    // Without flags only the first match is replaced; every match needs rfReplaceAll.
    EXPECT_EQ(StringReplace("a.b.c", ".", ",", {}), "a,b.c");
    EXPECT_EQ(StringReplace("a.b.c", ".", ",", rfReplaceAll), "a,b,c");
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", {rfReplaceAll, rfIgnoreCase}), "a-b-c");
    EXPECT_EQ(StringReplace("aaa", "a", "aa", rfReplaceAll), "aaaaaa");  // no rescan of inserted text
    EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");
    EXPECT_EQ(ReplaceChar("1,5;2,5", ',', '.'), "1.5;2.5");
    // A zero character as the replacement removes the matches instead of putting zero bytes into
    // the text.
    EXPECT_EQ(ReplaceChar("a|b||c", '|', '\0'), "abc");
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    // Reading stops at the closing quote, so " tail" is dropped, and a doubled quote becomes a
    // single one. Text without a complete pair of quotes comes back as it was, as the next two
    // lines show.
    EXPECT_EQ(AnsiDequotedStr("'it''s' tail", '\''), "it's");
    EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
    EXPECT_EQ(AnsiDequotedStr("'open", '\''), "'open");
    // Positions count from 1: the slash is the seventh character, and 0 is left to mean that none
    // was found.
    EXPECT_EQ(LastDelimiter("\\/", "C:\\a\\b/c.txt"), 7);
    EXPECT_EQ(LastDelimiter(".", "none"), 0);
    EXPECT_TRUE(IsDelimiter(",;", "a;b", 2));
    EXPECT_FALSE(IsDelimiter(",;", "a;b", 9));
    // CR LF has to be taken as one break; treating the two characters apart would double the break
    // before "d".
    EXPECT_EQ(AdjustLineBreaks("a\nb\rc\r\nd"), "a\r\nb\r\nc\r\nd");
    EXPECT_TRUE(IsValidIdent("Series_1"));
    EXPECT_FALSE(IsValidIdent("1Series"));
    EXPECT_FALSE(IsValidIdent(""));
}

TEST_F(SysUtilsTest, ExceptionClassesAreTellableApart) {
    try {
        Abort();
        FAIL();
    } catch (const Exception& e) {
        // The exception is caught through its base class on purpose: a general handler must still
        // be able to recognise a silent abort by its type.
        EXPECT_NE(dynamic_cast<const EAbort*>(&e), nullptr);
    }
    EXPECT_NO_THROW(Assert(true, "never"));
    try {
        Assert(false, "Series index out of range");
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Message, "Series index out of range");
    }
    EXPECT_THROW(AbstractError(), EAbstractError);
    const EStringListError listError("Duplicates not allowed");
    // Code that handles EListError must also catch errors from string lists, so the derivation is
    // checked and not only the message.
    EXPECT_NE(dynamic_cast<const EListError*>(&listError), nullptr);
    EXPECT_STREQ(listError.what(), "Duplicates not allowed");
}

// The place follows the message: the caller's file without folder and
// extension, and the line of the check.
TEST_F(SysUtilsTest, AssertionAtAPlaceNamesTheUnitAndLine) {
    EXPECT_NO_THROW(AssertAtPlace(true, "never"));
    // The 2 is the distance from this line to the failing call below. A line added between them
    // makes the number wrong.
    const int line = __LINE__ + 2;
    try {
        AssertAtPlace(false, "Period must be bigger than zero.");
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Message, Format("Period must be bigger than zero. (SysUtilsTest, line %d)", line));
    }
}

TEST_F(SysUtilsTest, LocaleSettingsSpeakThisLibrarysPatternLetters) {
    // Replaces all settings at once, and DecimalSeparator and the other names read below follow
    // it. The fixture puts the old settings back.
    FormatSettings = LocaleFormatSettings("de_DE");

    EXPECT_EQ(DecimalSeparator, ',');
    EXPECT_EQ(ThousandSeparator, '.');
    EXPECT_EQ(DateSeparator, '.');
    EXPECT_EQ(TimeSeparator, ':');
    EXPECT_EQ(ShortDateFormat, "dd/mm/yy");  // Qt's "M" is the month, "mm" here
    EXPECT_EQ(ShortTimeFormat, "hh:nn");     // Qt's "mm" is the minute, "nn" here
    EXPECT_EQ(FormatSettings.LongMonthNames[2], "M?rz");  // code page 1251 has no a-umlaut
    EXPECT_EQ(FormatSettings.FirstWeekDay, 0);
    EXPECT_EQ(CurrencyString, "\x88");   // "€"
    EXPECT_EQ(LocaleFormatSettings("ja_JP").CurrencyString, "JPY");  // no yen sign in code page 1251
    const TDateTime t = EncodeDateTime(2026, 3, 7, 14, 5, 9, 0);
    // The "/" in the date pattern stands for the date separator, so dd/mm/yy comes out with
    // points. The time in "c" includes seconds although ShortTimeFormat has none.
    EXPECT_EQ(FormatDateTime("c", t), "07.03.26 14:05:09");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");

    const TFormatSettings us = LocaleFormatSettings("en_US");
    EXPECT_EQ(us.DecimalSeparator, '.');
    EXPECT_EQ(us.ThousandSeparator, ',');
    EXPECT_EQ(us.ShortDateFormat, "m/d/yy");
    EXPECT_EQ(us.DateSeparator, '/');
    // The settings are passed as an argument, so the American form is used while the global
    // settings are still German.
    EXPECT_EQ(FormatDateTime("t", EncodeTime(14, 5, 0, 0), us), "2:05 PM");
}

TEST_F(SysUtilsTest, FormattersStayBoundedOnExtremeArguments) {
    const long double huge = std::numeric_limits<long double>::max();
    // The largest long double is about 1.19E4932, so writing it out takes 4933 digits. A buffer of
    // fixed size meant for doubles would be too small.
    EXPECT_EQ(CFormat("%.0Lf", huge).Length(), 4933);
    // One digit, the point and 4000 decimals make 4002: a precision of this size is honoured and
    // not cut.
    EXPECT_EQ(CFormat("%.4000f", 1.0).Length(), 4002);
    EXPECT_EQ(CFormat("%99999999d", 1).Length(), 100000);  // widths are capped
    // The cap on the width holds for left-aligned text too; the bar after it brings the length to
    // 100001.
    EXPECT_EQ(Format("%-99999999s|", "x").Length(), 100001);
    EXPECT_NO_THROW((void)Format("%.99999f", 1e300));
    EXPECT_NO_THROW((void)FloatToStrF(huge, ffNumber, 99, 99));
    EXPECT_EQ(FloatToStr(huge), "1.18973149535723E4932");
}
