// DateUtils: TDateTime, days since 1899-12-30 00:00 with the time of day as
// the fraction: encoding and decoding, the calendar, text <-> date and time
// following the format settings, and the monotonic millisecond clock.
#pragma once

#include "platform/rtl/System.h"

#include <cstdint>
#include <functional>

struct TFormatSettings;

// Milliseconds, seconds... per day, and the serial of 0001-01-01.
constexpr int HoursPerDay = 24;
constexpr int MinsPerDay = 24 * 60;
constexpr int SecsPerDay = 24 * 60 * 60;
constexpr int MSecsPerDay = SecsPerDay * 1000;
constexpr double MinDateTime = -693593.0;           // 0001-01-01
constexpr double MaxDateTime = 2958465.99999999;    // 9999-12-31 23:59:59.999
constexpr double DateDelta = 693594.0;              // days from 0001-01-01 to 1899-12-31

// Negative serials decode with the date from the integer part and the time
// from the absolute fraction (-1.25 is 1899-12-29 06:00).
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time);
bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec,
                       TDateTime& value);
// Raise EConvertError on invalid parts.
TDateTime EncodeDate(Word year, Word month, Word day);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec);
// Serials outside 0001..9999 (or not finite) decode to zeros instead of
// raising, so axis code can pass any data value. DecodeDateFully returns
// whether the year is a leap year; dayOfWeek is 1 = Sunday .. 7.
bool DecodeDateFully(TDateTime date, Word& year, Word& month, Word& day, Word& dayOfWeek);
void DecodeDate(TDateTime date, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec);
void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec);

bool IsLeapYear(Word year);
Word DaysInAMonth(Word year, Word month);
Word DaysInMonth(TDateTime date);
Word DaysInAYear(Word year);
Word DaysInYear(TDateTime date);
int DayOfWeek(TDateTime date);      // 1 = Sunday .. 7 = Saturday
Word DayOfTheWeek(TDateTime date);  // ISO: 1 = Monday .. 7 = Sunday
Word WeekOfTheYear(TDateTime date);  // ISO 8601 week number
Word WeekOfTheYear(TDateTime date, Word& year);
Word YearOf(TDateTime date);
Word MonthOf(TDateTime date);
Word DayOf(TDateTime date);
Word HourOf(TDateTime date);
Word MinuteOf(TDateTime date);
Word SecondOf(TDateTime date);
Word MilliSecondOf(TDateTime date);
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
TDateTime StartOfTheMonth(TDateTime value);
TDateTime EndOfTheMonth(TDateTime value);
TDateTime StartOfTheYear(TDateTime value);
TDateTime EndOfTheYear(TDateTime value);

// The day is clamped to the length of the target month (Jan 31 + 1 month = Feb 28/29).
TDateTime IncMonth(TDateTime date, int months = 1);
TDateTime IncYear(TDateTime date, int years = 1);
TDateTime IncWeek(TDateTime date, int weeks = 1);
TDateTime IncDay(TDateTime date, int days = 1);
TDateTime IncHour(TDateTime date, Int64 hours = 1);
TDateTime IncMinute(TDateTime date, Int64 minutes = 1);
TDateTime IncSecond(TDateTime date, Int64 seconds = 1);
TDateTime IncMilliSecond(TDateTime date, Int64 msecs = 1);
int DaysBetween(TDateTime a, TDateTime b);
Int64 MilliSecondsBetween(TDateTime a, TDateTime b);

// Wall clock (local time).
TDateTime Now();
TDateTime Date();
TDateTime Time();

// FormatDateTime tokens: c, d, dd, ddd, dddd, ddddd, dddddd, m, mm, mmm, mmmm,
// yy, yyyy, h, hh, n, nn, s, ss, z, zzz, t, tt, am/pm, a/p, ampm, "/", ":",
// '...' and "..." literals. "m"/"mm" right after h/hh mean minutes. Any
// other character is copied.
AnsiString FormatDateTime(const AnsiString& format, TDateTime value);
AnsiString FormatDateTime(const AnsiString& format, TDateTime value, const TFormatSettings& settings);
// ShortDateFormat, plus " " + LongTimeFormat unless the time is midnight.
AnsiString DateTimeToStr(TDateTime value);
AnsiString DateToStr(TDateTime value);
AnsiString TimeToStr(TDateTime value);
// The pattern that suits a value: ShortDateFormat when value > 1, else
// ShortTimeFormat.
AnsiString DateTimeDefaultFormat(TDateTime value);
// A date and time usable inside a file name on every system: like
// DateTimeToStr but with "-" for both separators.
AnsiString DateTimeToFileNameStr(TDateTime value);

// Strict parsing: the order of ShortDateFormat's d, m and y, DateSeparator,
// TimeSeparator, an optional AM/PM; a two-digit year falls in the window of
// TwoDigitYearCenturyWindow years around the current year. Failures raise
// EConvertError; the Try forms return false and leave the value alone.
TDateTime StrToDate(const AnsiString& s);
TDateTime StrToTime(const AnsiString& s);
TDateTime StrToDateTime(const AnsiString& s);
bool TryStrToDate(const AnsiString& s, TDateTime& value);
bool TryStrToTime(const AnsiString& s, TDateTime& value);
bool TryStrToDateTime(const AnsiString& s, TDateTime& value);
TDateTime StrToDateDef(const AnsiString& s, TDateTime def);
TDateTime StrToTimeDef(const AnsiString& s, TDateTime def);
TDateTime StrToDateTimeDef(const AnsiString& s, TDateTime def);

// Monotonic milliseconds since an arbitrary start, 64 bits: no wrap, and not
// moved by changes of the wall clock.
std::uint64_t GetTickCount64();
// Tests replace the clock (nullptr restores the real one).
void SetTickCountSource(std::function<std::uint64_t()> source);
