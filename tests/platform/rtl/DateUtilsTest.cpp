// DateUtils: serial encoding (also before 1899-12-30), the calendar,
// FormatDateTime with the patterns in use, strict parsing and the
// monotonic clock.
#include "platform/rtl/DateUtils.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// SetUp gives a test the default FormatSettings and TearDown puts the earlier ones back. Some
// tests assign DateSeparator, TimeSeparator or ShortDateFormat, and without the restore these
// would leak into later tests.
class DateUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings = DefaultFormatSettings(); }
    void TearDown() override { FormatSettings = FSaved; }
    // Copied while the fixture is constructed, which gtest does before SetUp, so it holds the
    // settings from before the test.
    TFormatSettings FSaved = FormatSettings;
};

// The tables fill this by position, so the order of the fields matters. An empty {} gives zeros,
// which is no valid date.
struct Stamp {
    int Year, Month, Day, Hour, Minute, Second, MSec;
};

// The fields are narrowed to Word without a range check, so the tables must hold values that fit
// 16 unsigned bits.
TDateTime Make(const Stamp& s) {
    return EncodeDateTime(static_cast<Word>(s.Year), static_cast<Word>(s.Month), static_cast<Word>(s.Day),
                          static_cast<Word>(s.Hour), static_cast<Word>(s.Minute), static_cast<Word>(s.Second),
                          static_cast<Word>(s.MSec));
}
}  // namespace

TEST_F(DateUtilsTest, SerialsEncodeAndDecodeOnBothSidesOfTheOrigin) {
    struct Case {
        Stamp When;
        double Serial;
    };
    // A negative serial is not a plain sum. 1899-12-29 06:00 is day -1 with a time of 0.25,
    // written -1.25; plain arithmetic would give -0.75. Likewise 1899-01-01 is 363 days before the
    // origin, and 18:00 makes it -363.75.
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
        {{1899, 12, 31, 12, 0, 0, 0}, 1.5},
        {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
        {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // date from the integer part, time from |fraction|
        {{1899, 1, 1, 18, 0, 0, 0}, -363.75},
        {{2000, 2, 29, 0, 0, 0, 0}, 36585.0},
        {{2026, 12, 12, 6, 30, 15, 250}, 46368.0 + (6 * 3600 + 30 * 60 + 15.25) / 86400},
        {{1, 1, 1, 0, 0, 0, 0}, -693593.0},
        {{9999, 12, 31, 0, 0, 0, 0}, 2958465.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Serial);
        // The tolerance of 1e-9 day is about 0.09 ms, so an error of a whole millisecond still
        // fails.
        EXPECT_NEAR(Make(c.When), c.Serial, 1e-9);
        Word y, m, d, h, n, s, z;
        // Decoding starts from the table's serial and not from the encoded value, so two opposite
        // errors cannot cancel out. The milliseconds are compared exactly, although 15.25 s as a
        // fraction of a day has no exact double.
        DecodeDateTime(c.Serial, y, m, d, h, n, s, z);
        EXPECT_EQ(y, c.When.Year);
        EXPECT_EQ(m, c.When.Month);
        EXPECT_EQ(d, c.When.Day);
        EXPECT_EQ(h, c.When.Hour);
        EXPECT_EQ(n, c.When.Minute);
        EXPECT_EQ(s, c.When.Second);
        EXPECT_EQ(z, c.When.MSec);
    }
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    // 7 is a marker: a failed Try call must leave the caller's value alone.
    TDateTime untouched = 7;
    EXPECT_FALSE(TryEncodeDate(2023, 13, 1, untouched));
    EXPECT_EQ(untouched, 7);
}

TEST_F(DateUtilsTest, ValuesOutsideTheCalendarDecodeToZerosWithoutRaising) {
    // The finite values lie far beyond the limits -693593 and 2958465. NaN compares false with
    // everything, so a check of the form "below minimum or above maximum" would let it through.
    const double wild[] = {1e12, -1e12, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()};
    for (double v : wild) {
        // Starting from 1 shows that the zeros were really written. Word is unsigned, so a sum of
        // 0 means that the three parts are 0.
        Word y = 1, m = 1, d = 1;
        EXPECT_NO_THROW(DecodeDate(v, y, m, d));
        EXPECT_EQ(y + m + d, 0);
        EXPECT_NO_THROW((void)FormatDateTime("dddd d mmmm yyyy hh:nn", v));
        const TDateTime moved = IncMonth(v, 1);
        // NaN is not equal to itself, hence the separate isnan branch.
        EXPECT_TRUE(moved == v || (std::isnan(moved) && std::isnan(v))) << "unchanged, not thrown";
    }
}

TEST_F(DateUtilsTest, CalendarQueries) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(EncodeDate(2023, 2, 10)), 28);
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 13)), 1);   // a Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);   // a Saturday
    // Serial 0 is day 7, so -1 gives 6 and -2 gives 5. A remainder of a negative number is
    // negative in C++, so the calculation has to allow for it.
    EXPECT_EQ(DayOfWeek(-2), 5);                          // 1899-12-28, a Thursday
    // The same Sunday is 1 for DayOfWeek, which counts from Sunday, and 7 for DayOfTheWeek, which
    // counts from Monday.
    EXPECT_EQ(DayOfTheWeek(EncodeDate(2026, 12, 13)), 7);
    struct WeekCase {
        int Year, Month, Day, Week, WeekYear;
    };
    // A week belongs to the year of its Thursday. 2021-01-03 is a Sunday whose Thursday was
    // 2020-12-31, so it is week 53 of 2020; 2024-12-30 is a Monday whose Thursday is 2025-01-02,
    // so it is week 1 of 2025.
    const WeekCase weeks[] = {
        {2021, 1, 3, 53, 2020}, {2021, 1, 4, 1, 2021}, {2024, 12, 30, 1, 2025},
        {2026, 12, 12, 50, 2026}, {2015, 12, 31, 53, 2015},
    };
    for (const auto& w : weeks) {
        Word year = 0;
        EXPECT_EQ(WeekOfTheYear(EncodeDate(static_cast<Word>(w.Year), static_cast<Word>(w.Month),
                                           static_cast<Word>(w.Day)),
                                year),
                  w.Week)
            << w.Year << "-" << w.Month << "-" << w.Day;
        EXPECT_EQ(year, w.WeekYear);
    }
}

TEST_F(DateUtilsTest, IncrementsClampTheDayAndCrossTheOrigin) {
    // The 31st is missing in the target months below, so the day drops to their last one, 29 or 28
    // February or 30 November, while 10:30 is kept.
    const TDateTime jan31 = Make({2024, 1, 31, 10, 30, 0, 0});
    EXPECT_DOUBLE_EQ(IncMonth(jan31, 1), Make({2024, 2, 29, 10, 30, 0, 0}));
    EXPECT_DOUBLE_EQ(IncMonth(jan31, -2), Make({2023, 11, 30, 10, 30, 0, 0}));
    EXPECT_DOUBLE_EQ(IncMonth(jan31, 13), Make({2025, 2, 28, 10, 30, 0, 0}));
    EXPECT_DOUBLE_EQ(IncYear(Make({2024, 2, 29, 0, 0, 0, 0}), 1), Make({2025, 2, 28, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(IncDay(Make({2024, 12, 31, 23, 0, 0, 0}), 1), Make({2025, 1, 1, 23, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(IncHour(Make({2024, 3, 1, 23, 0, 0, 0}), 2), Make({2024, 3, 2, 1, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(IncMinute(Make({2024, 3, 1, 0, 0, 0, 0}), -1), Make({2024, 2, 29, 23, 59, 0, 0}));
    // One hour before 1899-12-30 01:00 is midnight; one more is the evening before.
    EXPECT_DOUBLE_EQ(IncHour(1.0 / 24, -1), 0.0);
    // Plain subtraction would give about -0.0417, which reads as 01:00 on 1899-12-30. The right
    // serial is about -1.9583: day -1 with 23:00 as its fraction.
    EXPECT_DOUBLE_EQ(IncHour(0.0, -1), Make({1899, 12, 29, 23, 0, 0, 0}));
    // 1899-12-29 06:00 plus two days is 1899-12-31 06:00, or 1.25. Adding 2 to the serial would
    // give 0.75, which is 18:00 on the 30th.
    EXPECT_DOUBLE_EQ(IncDay(-1.25, 2), 1.25);
    // The serials differ by 2.5, but the moments are exactly two days apart.
    EXPECT_EQ(MilliSecondsBetween(-1.25, 1.25), 2 * 86400000LL);
    // The span is 47 hours, and whole days are counted, not changes of date.
    EXPECT_EQ(DaysBetween(Make({2024, 1, 1, 12, 0, 0, 0}), Make({2024, 1, 3, 11, 0, 0, 0})), 1);
}

TEST_F(DateUtilsTest, FormatDateTimeWritesThePatternsInUse) {
    // Month, day, minute, second and millisecond have leading zeros when padded, so padded and
    // unpadded patterns give different text.
    const TDateTime t = Make({2026, 3, 7, 14, 5, 9, 42});
    struct Case {
        const char* Format;
        const char* Text;
    };
    // A slash in a pattern stands for DateSeparator, which is why "d/m/yy" gives "7.3.26". Quoted
    // text is copied as it is, and an unclosed quote runs to the end.
    const Case cases[] = {
        {"c", "07.03.2026 14:05:09"},
        {"ddddd", "07.03.2026"},
        {"dddddd", "7 March 2026"},
        {"t", "14:05"},
        {"tt", "14:05:09"},
        {"mmmm", "March"},
        {"yyyy", "2026"},
        {"mmmm, yyyy", "March, 2026"},
        {"ddd", "Sat"},
        {"dddd", "Saturday"},
        {"mmm", "Mar"},
        {"yyyy-mm-dd", "2026-03-07"},
        {"mm-dd-yyyy", "03-07-2026"},
        {"dd-mm-yyyy", "07-03-2026"},
        {"mm-yyyy", "03-2026"},
        {"mm-dd-yy", "03-07-26"},
        {"MM", "03"},
        {"hh:nn", "14:05"},
        {"hh:nn:ss", "14:05:09"},
        {"hh:nn:ss.zzz", "14:05:09.042"},
        {"h:mm ampm", "2:05 PM"},  // "mm" after an hour means minutes
        {"h:nn am/pm", "2:05 pm"},
        {"H:NN A/P", "2:05 P"},
        {"d/m/yy h:n:s z", "7.3.26 14:5:9 42"},
        {"'day' d \"of\" mmmm", "day 7 of March"},
        {"'unclosed", "unclosed"},
        {"yyy zz hhh:nnn:sss dddddddd", "2026 42 14:05:09 7 March 2026"},  // a run is one token
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.Format, t), c.Text) << c.Format;

    DateSeparator = '/';
    TimeSeparator = '.';
    EXPECT_EQ(FormatDateTime("c", t), "07/03/2026 14.05.09");
    // Half past midnight is hour 0, which the twelve-hour clock writes as 12 AM.
    EXPECT_EQ(FormatDateTime("h:mm ampm", Make({2026, 3, 7, 0, 30, 0, 0})), "12.30 AM");
}

TEST_F(DateUtilsTest, DateBefore1899FormatsItsOwnDay) {
    // January 1899 labels of a date axis: negative serials.
    const TDateTime jan1899 = Make({1899, 1, 2, 0, 0, 0, 0});
    // Guards the premise: with a serial of 0 or more the test would prove nothing about negative
    // ones.
    ASSERT_LT(jan1899, 0);
    EXPECT_EQ(FormatDateTime("ddd d mmm yyyy", jan1899), "Mon 2 Jan 1899");
    EXPECT_EQ(FormatDateTime("ddd hh:nn", -1.25), "Fri 06:00");
}

TEST_F(DateUtilsTest, DateTimeToStrOmitsMidnightAndFileNamesGetNoSlashes) {
    const TDateTime midnight = Make({2026, 12, 12, 0, 0, 0, 0});
    const TDateTime evening = Make({2026, 12, 12, 21, 7, 3, 0});
    EXPECT_EQ(DateTimeToStr(midnight), "12.12.2026");
    EXPECT_EQ(DateTimeToStr(evening), "12.12.2026 21:07:03");
    EXPECT_EQ(DateToStr(evening), "12.12.2026");
    EXPECT_EQ(TimeToStr(evening), "21:07:03");
    // A value with a date part gets the date format even though it also has a time; 0.5 has no
    // date part and gets the time format.
    EXPECT_EQ(DateTimeDefaultFormat(evening), ShortDateFormat);
    EXPECT_EQ(DateTimeDefaultFormat(0.5), ShortTimeFormat);

    // A slash would split a file name into folders, so the name must not follow this setting.
    DateSeparator = '/';
    EXPECT_EQ(DateTimeToFileNameStr(evening), "12-12-2026 21-07-03");
    EXPECT_EQ(DateSeparator, '/') << "the settings stay as they were";
    EXPECT_EQ(TimeSeparator, ':');
}

TEST_F(DateUtilsTest, ParsingIsStrictAndFollowsTheShortDateOrder) {
    struct Case {
        const char* Text;
        bool Valid;
        Stamp When;
    };
    // The last seven cases must be refused outright. Month 13 is not swapped with the day, a slash
    // is not taken for the current separator, and 13:00 does not go with PM.
    const Case dmy[] = {
        {"07.03.2026", true, {2026, 3, 7, 0, 0, 0, 0}},
        {" 7.3.2026 ", true, {2026, 3, 7, 0, 0, 0, 0}},
        {"29.02.2024", true, {2024, 2, 29, 0, 0, 0, 0}},
        {"07.03.2026 14:05", true, {2026, 3, 7, 14, 5, 0, 0}},
        {"07.03.2026 2:05:09 PM", true, {2026, 3, 7, 14, 5, 9, 0}},
        {"07.03.2026 12:00 AM", true, {2026, 3, 7, 0, 0, 0, 0}},
        {"29.02.2023", false, {}},
        {"07/03/2026", false, {}},
        {"07.03.2026x", false, {}},
        {"7..2026", false, {}},
        {"", false, {}},
        {"07.13.2026", false, {}},
        {"07.03.2026 25:00", false, {}},
        {"07.03.2026 13:00 PM", false, {}},
    };
    for (const auto& c : dmy) {
        SCOPED_TRACE(c.Text);
        // No valid case yields -5, so finding it afterwards shows that a failed parse wrote
        // nothing.
        TDateTime v = -5;
        EXPECT_EQ(TryStrToDateTime(c.Text, v), c.Valid);
        if (c.Valid) EXPECT_NEAR(v, Make(c.When), 1e-9);
        else {
            EXPECT_EQ(v, -5);
            EXPECT_THROW(StrToDateTime(c.Text), EConvertError);
        }
    }
    // The format supplies the order of the parts and its slash stands for DateSeparator, so
    // "2026-03-07" fits "yyyy/mm/dd" here.
    ShortDateFormat = "yyyy/mm/dd";
    DateSeparator = '-';
    EXPECT_DOUBLE_EQ(StrToDate("2026-03-07"), EncodeDate(2026, 3, 7));
    ShortDateFormat = "m/d/yyyy";
    DateSeparator = '/';
    EXPECT_DOUBLE_EQ(StrToDate("3/7/2026"), EncodeDate(2026, 3, 7));
    EXPECT_THROW(StrToDate("3/7/2026 10:00"), EConvertError);
}

TEST_F(DateUtilsTest, TwoDigitYearsFallInTheSlidingWindow) {
    const int current = YearOf(Date());
    // For example, a window of 50 in the year 2026 would start at 1976: "76" is read as 1976,
    // while "75" falls outside and becomes 2075, which is first + 99.
    const int first = current - TwoDigitYearCenturyWindow;  // the window's oldest year
    // Pads to two digits, so 2005 gives "05".
    auto twoDigits = [](int year) {
        return AnsiString((year % 100 < 10 ? "0" : "") + std::to_string(year % 100));
    };
    EXPECT_EQ(YearOf(StrToDate("01.01." + twoDigits(first))), first);
    EXPECT_EQ(YearOf(StrToDate("01.01." + twoDigits(first - 1))), first + 99);
    EXPECT_EQ(YearOf(StrToDate("01.01." + twoDigits(current))), current);
    EXPECT_EQ(YearOf(StrToDate("01.01.0026")), 26) << "four digits are taken as written";
}

TEST_F(DateUtilsTest, TimeParsingReportsFailureInsteadOfMidnight) {
    // A start value other than 0 shows that midnight was really stored; it is set again below
    // because the success overwrites it.
    TDateTime v = 0.75;
    EXPECT_TRUE(TryStrToTime("00:00", v));
    EXPECT_EQ(v, 0.0);
    v = 0.75;
    EXPECT_FALSE(TryStrToTime("ab:cd", v));
    EXPECT_EQ(v, 0.75);
    EXPECT_THROW(StrToTime("12"), EConvertError);
    EXPECT_THROW(StrToTime("12:60"), EConvertError);
    EXPECT_NEAR(StrToTime("12:30:15.5"), (12 * 3600 + 30 * 60 + 15.5) / 86400, 1e-12);
    EXPECT_EQ(StrToTimeDef("x", 0.25), 0.25);
}

TEST_F(DateUtilsTest, TickCountIsMonotonicAndReplaceableForTests) {
    const std::uint64_t a = GetTickCount64();
    const std::uint64_t b = GetTickCount64();
    EXPECT_LE(a, b);
    // 49 days are 4,233,600,000 ms, and the sum is 8,528,567,295. That is more than 32 bits hold,
    // so a tick count cut to 32 bits would differ.
    std::uint64_t fake = 49ULL * 24 * 3600 * 1000 + 0xFFFFFFFFULL;  // past a 32-bit wrap
    // The source captures fake by reference, so adding 10 below moves the clock. It must be
    // removed before fake goes out of scope, or later calls would read a dead variable.
    SetTickCountSource([&fake] { return fake; });
    EXPECT_EQ(GetTickCount64(), fake);
    fake += 10;
    EXPECT_EQ(GetTickCount64(), fake);
    SetTickCountSource(nullptr);
    EXPECT_GE(GetTickCount64(), b);
}
