// DateUtils: TDateTime arithmetic, FormatDateTime and the strict date and
// time parsers, and the monotonic millisecond clock.
#include "platform/rtl/DateUtils.h"

#include "platform/rtl/SysUtils.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace {
// Serial of 1970-01-01, the origin of the civil-day arithmetic below.
constexpr Int64 kUnixEpochSerial = 25569;
// Both limits are serial days, not days since 1970. SplitSerial tests the whole day against them
// inclusively.
constexpr Int64 kMinDay = -693593;   // 0001-01-01
constexpr Int64 kMaxDay = 2958465;   // 9999-12-31

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
Int64 DaysFromCivil(Int64 y, unsigned m, unsigned d) {
    // Counting years from 1 March puts the leap day last, so January and February belong to the
    // year before.
    y -= m <= 2;
    // An era is 400 years, after which the calendar repeats. Subtracting 399 from a negative year
    // turns C++'s truncation into a floor and keeps yoe in 0..399.
    const Int64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year from 1 March. The 153/5 formula gives the days before each month: 0 for
    // March, 31 for April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 the days from 0000-03-01 to
    // 1970-01-01. For 1970-01-01, era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<Int64>(doe) - 719468;
}

// Runs the steps of DaysFromCivil backwards, so the shift, the era length and the March-based year
// must stay the same in both.
void CivilFromDays(Int64 z, Int64& y, unsigned& m, unsigned& d) {
    z += 719468;
    const Int64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Taking out the leap days passed so far makes each year 365 days long, so the last day of a
    // leap year does not spill into the next one.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<Int64>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted in the previous March-based year, so they move back to
    // their civil year here.
    y += m <= 2;
}

// A serial as a whole day and the milliseconds into it. Negative serials keep
// the date in the integer part and the time in the absolute fraction.
bool SplitSerial(TDateTime value, Int64& day, Int64& ms) {
    // This rough test comes first because converting NaN, infinity or a huge double to Int64 has
    // no defined result. The day of slack at each end is settled by the exact test on return.
    if (!std::isfinite(value) || value < kMinDay - 1 || value > kMaxDay + 1) return false;
    if (value >= 0) {
        // Rounding the whole value, not just its fraction, lets a time within half a millisecond
        // of midnight carry into the next day: 1.9999999999 becomes day 2, 0 ms.
        const Int64 total = std::llround(value * MSecsPerDay);
        day = total / MSecsPerDay;
        ms = total % MSecsPerDay;
    } else {
        // Truncation moves toward zero, so -1.25 is day -1 at 06:00. -0.25 gives day 0 at 06:00,
        // the same moment as 0.25.
        day = static_cast<Int64>(std::trunc(value));
        ms = std::llround(std::fabs(value - static_cast<double>(day)) * MSecsPerDay);
        // A negative serial does not carry when its time rounds up to a full day. It stays on its
        // date at 23:59:59.999, which keeps ms below MSecsPerDay.
        if (ms >= MSecsPerDay) ms = MSecsPerDay - 1;
    }
    return day >= kMinDay && day <= kMaxDay;
}

// The inverse of SplitSerial. It expects ms in 0..MSecsPerDay-1 and moves the time away from zero
// for negative days, so day -1 with 21600000 ms gives -1.25.
TDateTime JoinSerial(Int64 day, Int64 ms) {
    const double fraction = static_cast<double>(ms) / MSecsPerDay;
    return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

// Milliseconds on a straight time line, where serial arithmetic is plain
// addition even across the sign change of the serials.
bool ToTimeline(TDateTime value, Int64& linear) {
    Int64 day = 0, ms = 0;
    if (!SplitSerial(value, day, ms)) return false;
    // Time now runs forward on both sides of zero: -1.25 becomes -86400000 + 21600000 = -64800000,
    // which is 18 hours before day 0.
    linear = day * MSecsPerDay + ms;
    return true;
}

TDateTime FromTimeline(Int64 linear) {
    Int64 day = linear / MSecsPerDay;
    Int64 ms = linear % MSecsPerDay;
    // Division truncates toward zero, so a negative remainder has to borrow a day. -64800000 first
    // gives day 0 and a negative ms, then day -1 with 21600000 ms, which joins to -1.25.
    if (ms < 0) {
        --day;
        ms += MSecsPerDay;
    }
    return JoinSerial(day, ms);
}
}  // namespace

// ---------------------------------------------------------------------------
// Encoding and decoding

bool IsLeapYear(Word year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

Word DaysInAMonth(Word year, Word month) {
    static const Word kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The check guards the table index. A result of 0 also makes later day tests fail, as no day
    // is both at least 1 and at most 0.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

Word DaysInAYear(Word year) { return IsLeapYear(year) ? 366 : 365; }

// On failure date is left untouched, and the Start and End functions and the parsers rely on the
// returned flag. 1900-01-01 is -25567 days from 1970, so it encodes as serial 2.
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month)) return false;
    date = static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochSerial);
    return true;
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time) {
    // Neither 24:00 nor a leap second of 60 is accepted, so the result stays below 1. 18:00 gives
    // 0.75.
    if (hour >= 24 || min >= 60 || sec >= 60 || msec >= 1000) return false;
    time = static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / MSecsPerDay;
    return true;
}

bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec,
                       TDateTime& value) {
    // The parts go into locals first, so value keeps its old content if either one is invalid.
    TDateTime d = 0, t = 0;
    if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, min, sec, msec, t)) return false;
    // For days before serial 0 the time is subtracted: 1899-12-29 06:00 is -1 and 0.25, stored as
    // -1.25. Adding would give -0.75, which decodes as another date and time.
    value = d >= 0 ? d + t : d - t;
    return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
    TDateTime d = 0;
    if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
    return d;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
    TDateTime t = 0;
    if (!TryEncodeTime(hour, min, sec, msec, t)) throw EConvertError("Invalid argument to time encode");
    return t;
}

TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec) {
    TDateTime v = 0;
    if (!TryEncodeDateTime(year, month, day, hour, min, sec, msec, v))
        throw EConvertError("Invalid argument to date encode");
    return v;
}

// The result tells whether the year is a leap year, not whether decoding worked. A value outside
// the calendar sets the four outputs to 0, so a year of 0 is the sign of failure. Weekdays run
// from 1 for Sunday to 7 for Saturday.
bool DecodeDateFully(TDateTime date, Word& year, Word& month, Word& day, Word& dayOfWeek) {
    Int64 d = 0, ms = 0;
    if (!SplitSerial(date, d, ms)) {
        year = month = day = dayOfWeek = 0;
        return false;
    }
    Int64 y = 0;
    unsigned m = 0, dd = 0;
    CivilFromDays(d - kUnixEpochSerial, y, m, dd);
    year = static_cast<Word>(y);
    month = static_cast<Word>(m);
    day = static_cast<Word>(dd);
    // Serial 0 (1899-12-30) was a Saturday.
    dayOfWeek = static_cast<Word>(((d % 7) + 7 + 6) % 7 + 1);
    return IsLeapYear(year);
}

void DecodeDate(TDateTime date, Word& year, Word& month, Word& day) {
    Word dow = 0;
    DecodeDateFully(date, year, month, day, dow);
}

void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec) {
    Int64 d = 0, ms = 0;
    // A value outside the calendar yields zeros, which look the same as midnight.
    if (!SplitSerial(time, d, ms)) {
        hour = min = sec = msec = 0;
        return;
    }
    // ms is below one day, so the hour needs no modulo. 45296789 splits into 12:34:56.789.
    hour = static_cast<Word>(ms / 3600000);
    min = static_cast<Word>(ms / 60000 % 60);
    sec = static_cast<Word>(ms / 1000 % 60);
    msec = static_cast<Word>(ms % 1000);
}

void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec) {
    // Both calls split the same value with the same rounding, so a time that rounds up to midnight
    // shows the new date together with 00:00.
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, min, sec, msec);
}

Word DaysInMonth(TDateTime date) {
    Word y, m, d;
    DecodeDate(date, y, m, d);
    return DaysInAMonth(y, m);
}

Word DaysInYear(TDateTime date) { return DaysInAYear(YearOf(date)); }

int DayOfWeek(TDateTime date) {
    Word y, m, d, dow;
    DecodeDateFully(date, y, m, d, dow);
    return dow;
}

// Renumbers the Sunday-based day to Monday = 1 through Sunday = 7, and passes on 0 for a value
// that cannot be decoded.
Word DayOfTheWeek(TDateTime date) {
    const int dow = DayOfWeek(date);
    return dow == 0 ? 0 : static_cast<Word>(dow == 1 ? 7 : dow - 1);
}

Word WeekOfTheYear(TDateTime date, Word& year) {
    // The week belongs to the year of its Thursday.
    const TDateTime day = DateOf(date);
    // Moves to the Thursday of the same Monday-based week. 2021-01-01 is a Friday, serial 44197,
    // so its Thursday is 44196, or 2020-12-31, and year becomes 2020.
    const TDateTime thursday = day - DayOfTheWeek(day) + 4;
    Word m, d;
    DecodeDate(thursday, year, m, d);
    TDateTime jan1 = 0;
    // A Thursday that cannot be decoded has year 0, which fails to encode and gives week 0.
    if (!TryEncodeDate(year, 1, 1, jan1)) return 0;
    // Counts whole weeks from 1 January to the Thursday. In the 2021-01-01 case 365 days have
    // passed, and 365 / 7 + 1 gives week 53 of 2020.
    return static_cast<Word>(static_cast<int>(thursday - jan1) / 7 + 1);
}

Word WeekOfTheYear(TDateTime date) {
    Word year = 0;
    return WeekOfTheYear(date, year);
}

Word YearOf(TDateTime date) { Word y, m, d; DecodeDate(date, y, m, d); return y; }
Word MonthOf(TDateTime date) { Word y, m, d; DecodeDate(date, y, m, d); return m; }
Word DayOf(TDateTime date) { Word y, m, d; DecodeDate(date, y, m, d); return d; }
Word HourOf(TDateTime date) { Word h, n, s, z; DecodeTime(date, h, n, s, z); return h; }
Word MinuteOf(TDateTime date) { Word h, n, s, z; DecodeTime(date, h, n, s, z); return n; }
Word SecondOf(TDateTime date) { Word h, n, s, z; DecodeTime(date, h, n, s, z); return s; }
Word MilliSecondOf(TDateTime date) { Word h, n, s, z; DecodeTime(date, h, n, s, z); return z; }

// Goes through SplitSerial so that the date agrees with DecodeDate when the time rounds up to
// midnight. Plain truncation serves just the values outside the calendar.
TDateTime DateOf(TDateTime value) {
    Int64 d = 0, ms = 0;
    return SplitSerial(value, d, ms) ? static_cast<double>(d) : std::trunc(value);
}

// The result is positive for negative serials too: -1.25 gives 0.25.
TDateTime TimeOf(TDateTime value) {
    Int64 d = 0, ms = 0;
    return SplitSerial(value, d, ms) ? static_cast<double>(ms) / MSecsPerDay : 0;
}

// An undecodable value has year 0, which TryEncodeDate rejects, so the input comes back unchanged.
// EndOfTheMonth, StartOfTheYear and EndOfTheYear fall back the same way.
TDateTime StartOfTheMonth(TDateTime value) {
    Word y, m, d;
    DecodeDate(value, y, m, d);
    TDateTime r = 0;
    return TryEncodeDate(y, m, 1, r) ? r : value;
}

TDateTime EndOfTheMonth(TDateTime value) {
    Word y, m, d;
    DecodeDate(value, y, m, d);
    TDateTime r = 0;
    // The end is the last millisecond that still belongs to the month, so a range test against it
    // must be inclusive.
    return TryEncodeDateTime(y, m, DaysInAMonth(y, m), 23, 59, 59, 999, r) ? r : value;
}

TDateTime StartOfTheYear(TDateTime value) {
    TDateTime r = 0;
    return TryEncodeDate(YearOf(value), 1, 1, r) ? r : value;
}

TDateTime EndOfTheYear(TDateTime value) {
    TDateTime r = 0;
    return TryEncodeDateTime(YearOf(value), 12, 31, 23, 59, 59, 999, r) ? r : value;
}

// ---------------------------------------------------------------------------
// Arithmetic. Values that leave the calendar are returned unchanged.

TDateTime IncMonth(TDateTime date, int months) {
    Int64 day = 0, ms = 0;
    if (!SplitSerial(date, day, ms)) return date;
    Word y, m, d;
    DecodeDate(date, y, m, d);
    // Months are counted from zero so that one division gives year and month. 2024-01-31 plus one
    // month is 24289, which is year 2024 with remainder 1, so February.
    const Int64 total = static_cast<Int64>(y) * 12 + (m - 1) + months;
    const Int64 ny = total / 12;
    const Word nm = static_cast<Word>(total % 12 + 1);
    // A negative total lands here as well, because its year is at most 0. The month taken from its
    // negative remainder is then never used.
    if (ny < 1 || ny > 9999) return date;
    // The day is cut to the length of the target month: 2024-01-31 plus one month is 29 February.
    // Going back a month then gives 29 January, so the steps are not reversible.
    const Word nd = std::min(d, DaysInAMonth(static_cast<Word>(ny), nm));
    TDateTime r = 0;
    TryEncodeDate(static_cast<Word>(ny), nm, nd, r);
    // Joining the original milliseconds to the new day applies the sign rule afresh, which matters
    // when the date crosses serial 0.
    return JoinSerial(static_cast<Int64>(r), ms);
}

// Using IncMonth means 29 February plus one year becomes 28 February.
TDateTime IncYear(TDateTime date, int years) { return IncMonth(date, years * 12); }

namespace {
// Adding on the straight line is what makes steps across serial 0 right: -1.25 plus one day is
// -64800000 + 86400000 = 21600000, or 0.25. Adding 1 to the serial itself would give -0.25.
TDateTime IncMs(TDateTime date, Int64 ms) {
    Int64 linear = 0;
    if (!ToTimeline(date, linear)) return date;
    return FromTimeline(linear + ms);
}
}  // namespace

// The cast comes before the multiplication because 25 days in milliseconds already exceed a 32-bit
// int.
TDateTime IncWeek(TDateTime date, int weeks) { return IncMs(date, static_cast<Int64>(weeks) * 7 * MSecsPerDay); }
TDateTime IncDay(TDateTime date, int days) { return IncMs(date, static_cast<Int64>(days) * MSecsPerDay); }
TDateTime IncHour(TDateTime date, Int64 hours) { return IncMs(date, hours * 3600000); }
TDateTime IncMinute(TDateTime date, Int64 minutes) { return IncMs(date, minutes * 60000); }
TDateTime IncSecond(TDateTime date, Int64 seconds) { return IncMs(date, seconds * 1000); }
TDateTime IncMilliSecond(TDateTime date, Int64 msecs) { return IncMs(date, msecs); }

// The distance has no sign, and the order of the arguments does not matter. An undecodable
// argument gives 0, the same as two equal moments.
Int64 MilliSecondsBetween(TDateTime a, TDateTime b) {
    Int64 x = 0, y = 0;
    if (!ToTimeline(a, x) || !ToTimeline(b, y)) return 0;
    return x > y ? x - y : y - x;
}

// Counts full 24-hour spans, not changes of date: 23:00 to 01:00 the next day is 0.
int DaysBetween(TDateTime a, TDateTime b) { return static_cast<int>(MilliSecondsBetween(a, b) / MSecsPerDay); }

// ---------------------------------------------------------------------------
// Wall clock

namespace {
TDateTime LocalNow() {
    const auto now = std::chrono::system_clock::now();
    // Seconds and milliseconds both come from this one reading, so they cannot disagree around a
    // second boundary.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    TDateTime v = 0;
    // tm counts years from 1900 and months from 0. A leap second reported as 60 is held at 59,
    // since TryEncodeTime would refuse it and leave v at 0.
    TryEncodeDateTime(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                      static_cast<Word>(local.tm_mday), static_cast<Word>(local.tm_hour),
                      static_cast<Word>(local.tm_min), static_cast<Word>(std::min(local.tm_sec, 59)),
                      static_cast<Word>(ms % 1000), v);
    return v;
}
}  // namespace

TDateTime Now() { return LocalNow(); }
// Date and Time each read the clock, so a pair taken around midnight can belong to different days.
// Splitting one Now value with DateOf and TimeOf avoids that.
TDateTime Date() { return DateOf(LocalNow()); }
TDateTime Time() { return TimeOf(LocalNow()); }

// ---------------------------------------------------------------------------
// FormatDateTime

namespace {
// Folds ASCII letters without regard to the locale; other bytes pass through unchanged.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

std::string Padded(int v, int width) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

bool StartsWithText(std::string_view s, std::size_t i, std::string_view word) {
    // i must not exceed s.size(), because the unsigned subtraction would wrap to a huge length.
    if (s.size() - i < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (Upper(s[i + k]) != Upper(word[k])) return false;
    return true;
}

// Whether an AM/PM marker follows, outside quotes: then "h" counts 1..12.
bool HasAmPmAfter(std::string_view f, std::size_t from) {
    for (std::size_t i = from; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = f.find(c, i + 1);
            // An unclosed quote turns the rest of the pattern into literal text, so no marker can
            // follow. AppendFormatted reads such a quote the same way.
            if (end == std::string_view::npos) return false;
            i = end;
        } else if (StartsWithText(f, i, "am/pm") || StartsWithText(f, i, "a/p") || StartsWithText(f, i, "ampm")) {
            return true;
        }
    }
    return false;
}

// The value is decoded once and the parts are handed to nested patterns, so date and time in one
// output describe the same moment.
struct TDateParts {
    Word Year = 0, Month = 0, Day = 0, DayOfWeek = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0;
    bool HasTime = false;
};

void AppendFormatted(std::string& out, std::string_view f, const TDateParts& p, const TFormatSettings& fs, int depth) {
    if (depth > 3) return;  // patterns that name themselves
    // The last letter token seen in this pattern. Separators and quoted text leave it alone, so
    // the m in "h:m" still finds the H before it. Nested patterns start with their own.
    char lastToken = 0;
    for (std::size_t i = 0; i < f.size();) {
        const char c = f[i];
        const char token = Upper(c);
        std::size_t run = 1;
        while (i + run < f.size() && Upper(f[i + run]) == token) ++run;
        if (c == '\'' || c == '"') {
            // Quoted text is copied without its quotes, up to the end if the closing one is
            // missing. i may then pass f.size() by one, which the loop test allows.
            const std::size_t end = f.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? f.size() : end;
            out.append(f.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        const bool letter = token >= 'A' && token <= 'Z';
        const char previous = lastToken;
        if (letter) lastToken = token;
        switch (token) {
            case 'C':
                // A nested pattern is expanded with depth + 1, so a ShortDateFormat that contains
                // "c" itself stops after a few rounds instead of recursing forever.
                AppendFormatted(out, fs.ShortDateFormat.view(), p, fs, depth + 1);
                if (p.HasTime) {
                    out += ' ';
                    AppendFormatted(out, fs.LongTimeFormat.view(), p, fs, depth + 1);
                }
                i += run;
                break;
            case 'D': {
                const std::size_t n = std::min<std::size_t>(run, 6);  // a longer run counts as six
                // DayOfWeek starts at 1 and the name arrays at 0. A 0 from an undecodable value
                // gives empty text, which avoids an index of -1.
                if (n == 1) out += std::to_string(p.Day);
                else if (n == 2) out += TwoDigits(p.Day);
                else if (n == 3) out += p.DayOfWeek ? fs.ShortDayNames[p.DayOfWeek - 1].str() : "";
                else if (n == 4) out += p.DayOfWeek ? fs.LongDayNames[p.DayOfWeek - 1].str() : "";
                else if (n == 5) AppendFormatted(out, fs.ShortDateFormat.view(), p, fs, depth + 1);
                else AppendFormatted(out, fs.LongDateFormat.view(), p, fs, depth + 1);
                i += run;
                break;
            }
            case 'M': {
                const std::size_t n = std::min<std::size_t>(run, 4);
                // An M directly after an hour token means minutes. In "hh:mm mm" the first pair
                // prints the minute and the second the month, because the latest token is then no
                // longer H.
                if (previous == 'H') {
                    out += n == 1 ? std::to_string(p.Minute) : TwoDigits(p.Minute);
                    lastToken = 'N';
                } else if (n == 1) {
                    out += std::to_string(p.Month);
                } else if (n == 2) {
                    out += TwoDigits(p.Month);
                } else if (p.Month >= 1 && p.Month <= 12) {
                    out += (n == 3 ? fs.ShortMonthNames : fs.LongMonthNames)[p.Month - 1].str();
                }
                i += run;
                break;
            }
            case 'Y':
                // One or two letters print the last two digits, and longer runs at least four:
                // 2024 gives "24" or "2024", and year 5 gives "0005".
                out += run <= 2 ? TwoDigits(p.Year % 100) : Padded(p.Year, 4);
                i += run;
                break;
            case 'H': {
                const std::size_t n = std::min<std::size_t>(run, 2);
                int hour = p.Hour;
                // The search covers the rest of this pattern, not nested ones. With a marker
                // ahead, hour 0 prints as 12 and 13 as 1.
                if (HasAmPmAfter(f, i + run)) {
                    hour %= 12;
                    if (hour == 0) hour = 12;
                }
                out += n == 1 ? std::to_string(hour) : TwoDigits(hour);
                i += run;
                break;
            }
            case 'N': {
                const std::size_t n = std::min<std::size_t>(run, 2);
                out += n == 1 ? std::to_string(p.Minute) : TwoDigits(p.Minute);
                i += run;
                break;
            }
            case 'S':
                out += run == 1 ? std::to_string(p.Second) : TwoDigits(p.Second);
                i += run;
                break;
            case 'Z':
                // Short runs print the plain number and longer ones pad it: 7 ms gives "7" for "z"
                // and "007" for "zzz".
                out += run <= 2 ? std::to_string(p.MSec) : Padded(p.MSec, 3);
                i += run;
                break;
            case 'T':
                AppendFormatted(out, (run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat).view(), p, fs, depth + 1);
                i += run;
                break;
            case 'A':
                if (StartsWithText(f, i, "am/pm")) {
                    // The text is cut from the pattern itself: the first two characters before
                    // noon, or the two after the slash from 12:00 on.
                    out.append(f.substr(p.Hour >= 12 ? i + 3 : i, 2));  // keeps the case written
                    i += 5;
                } else if (StartsWithText(f, i, "a/p")) {
                    out += f[p.Hour >= 12 ? i + 2 : i];
                    i += 3;
                } else if (StartsWithText(f, i, "ampm")) {
                    out += (p.Hour >= 12 ? fs.TimePMString : fs.TimeAMString).str();
                    i += 4;
                } else {
                    // An A that starts no marker is copied as it stands, one character at a time.
                    out += c;
                    i += 1;
                }
                break;
            case '/':
                out += fs.DateSeparator;
                i += 1;
                break;
            case ':':
                out += fs.TimeSeparator;
                i += 1;
                break;
            default:
                out += c;
                i += 1;
                break;
        }
    }
}

TDateParts PartsOf(TDateTime value) {
    TDateParts p;
    DecodeDateFully(value, p.Year, p.Month, p.Day, p.DayOfWeek);
    DecodeTime(value, p.Hour, p.Minute, p.Second, p.MSec);
    // Midnight counts as having no time, so "c" prints just the date for it.
    p.HasTime = p.Hour || p.Minute || p.Second || p.MSec;
    return p;
}
}  // namespace

AnsiString FormatDateTime(const AnsiString& format, TDateTime value, const TFormatSettings& settings) {
    std::string out;
    AppendFormatted(out, format.IsEmpty() ? std::string_view("c") : format.view(), PartsOf(value), settings, 0);
    return AnsiString(std::move(out));
}

AnsiString FormatDateTime(const AnsiString& format, TDateTime value) {
    return FormatDateTime(format, value, FormatSettings);
}

AnsiString DateTimeToStr(TDateTime value) { return FormatDateTime("c", value); }
AnsiString DateToStr(TDateTime value) { return FormatDateTime("ddddd", value); }
AnsiString TimeToStr(TDateTime value) { return FormatDateTime("tt", value); }

AnsiString DateTimeDefaultFormat(TDateTime value) {
    // A serial above 1 gets the date format; 1 or less is taken as a time of day.
    return value > 1 ? FormatSettings.ShortDateFormat : FormatSettings.ShortTimeFormat;
}

AnsiString DateTimeToFileNameStr(TDateTime value) {
    // Works on a copy so the global settings keep their separators. The change reaches '/' and ':'
    // in the patterns, while other literal characters stay as written.
    TFormatSettings settings = FormatSettings;
    settings.DateSeparator = '-';
    settings.TimeSeparator = '-';
    return FormatDateTime("c", value, settings);
}

// ---------------------------------------------------------------------------
// Parsing

namespace {
// A cursor over text it does not own, so the string passed in must outlive the scanner. Char and
// Word leave the position alone when they fail, but Number may already have consumed digits.
class TScanner {
public:
    explicit TScanner(std::string_view s) : FText(s) {}

    void SkipBlanks() {
        while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t')) ++FPos;
    }
    bool AtEnd() const { return FPos >= FText.size(); }
    bool Char(char c) {
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }
    // Up to 9 digits; `digits` receives how many were read.
    bool Number(int& value, int& digits) {
        value = 0;
        digits = 0;
        while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') {
            // Nine digits fit in a 32-bit int, so the tenth is refused before it can overflow.
            // Leading zeros count, which ExpandYear and the millisecond scaling depend on.
            if (++digits > 9) return false;
            value = value * 10 + (FText[FPos++] - '0');
        }
        return digits > 0;
    }
    bool Word(const AnsiString& word) {
        // An empty word is refused because it would match at any position, and an unset AM string
        // would then mark each time as AM.
        if (word.IsEmpty() || !StartsWithText(FText, FPos, word.view())) return false;
        FPos += static_cast<std::size_t>(word.Length());
        return true;
    }
    std::size_t Position() const { return FPos; }
    void Rewind(std::size_t pos) { FPos = pos; }

private:
    std::string_view FText;
    std::size_t FPos = 0;
};

enum class TDateOrder { MDY, DMY, YMD };

// The first D, M or Y in the pattern decides the order: "dd/mm/yyyy" gives DMY. A pattern with
// none of them falls back to MDY.
TDateOrder OrderOf(const AnsiString& shortDateFormat) {
    for (char c : shortDateFormat.str()) {
        const char u = Upper(c);
        if (u == 'D') return TDateOrder::DMY;
        if (u == 'Y') return TDateOrder::YMD;
        if (u == 'M') return TDateOrder::MDY;
    }
    return TDateOrder::MDY;
}

// A two-digit year lands in [current - window, current - window + 99].
int ExpandYear(int year, int digits, const TFormatSettings& fs) {
    // Three or more digits are taken literally, so "0024" means year 24.
    if (digits > 2) return year;
    const int current = YearOf(Date());
    const int century = current - fs.TwoDigitYearCenturyWindow;
    // With current year 2024 and a window of 50, century is 1974. 80 becomes 1980 and stays, while
    // 30 becomes 1930, falls below 1974 and moves to 2030.
    year += century / 100 * 100;
    if (fs.TwoDigitYearCenturyWindow > 0 && year < century) year += 100;
    return year;
}

bool ScanDate(TScanner& s, const TFormatSettings& fs, TDateTime& date) {
    int n[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
    s.SkipBlanks();
    if (!s.Number(n[0], digits[0]) || !s.Char(fs.DateSeparator) || !s.Number(n[1], digits[1])) return false;
    int count = 2;
    if (s.Char(fs.DateSeparator)) {
        // After a second separator a third number is required, so "12/3/" is rejected.
        if (!s.Number(n[2], digits[2])) return false;
        count = 3;
    }
    int year = 0, month = 0, day = 0, yearDigits = 4;
    const TDateOrder order = OrderOf(fs.ShortDateFormat);
    if (count == 2) {
        // yearDigits is still 4 here, so ExpandYear passes the current year through. With two
        // numbers, YMD is read as month then day, like MDY.
        year = YearOf(Date());
        if (order == TDateOrder::DMY) day = n[0], month = n[1];
        else month = n[0], day = n[1];
    } else if (order == TDateOrder::MDY) {
        month = n[0], day = n[1], year = n[2], yearDigits = digits[2];
    } else if (order == TDateOrder::DMY) {
        day = n[0], month = n[1], year = n[2], yearDigits = digits[2];
    } else {
        year = n[0], month = n[1], day = n[2], yearDigits = digits[0];
    }
    year = ExpandYear(year, yearDigits, fs);
    // The range is tested on the ints because a large number could wrap to a valid one when
    // narrowed to Word. A day such as 31 April is left to TryEncodeDate.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    return TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), date);
}

bool ScanTime(TScanner& s, const TFormatSettings& fs, TDateTime& time) {
    int hour = 0, minute = 0, second = 0, msec = 0, digits = 0;
    s.SkipBlanks();
    // Hour and minute are both required; seconds, the fraction and the AM/PM marker are optional.
    if (!s.Number(hour, digits) || !s.Char(fs.TimeSeparator) || !s.Number(minute, digits)) return false;
    if (s.Char(fs.TimeSeparator)) {
        if (!s.Number(second, digits)) return false;
        if (s.Char(fs.DecimalSeparator)) {
            if (!s.Number(msec, digits) || digits > 3) return false;
            // The digits are a decimal fraction, so they are scaled to thousandths: ".5" is 500 ms
            // and ".05" is 50 ms.
            for (; digits < 3; ++digits) msec *= 10;
        }
    }
    s.SkipBlanks();
    int half = -1;  // 0 = AM, 1 = PM
    // The configured strings are tried before the plain English ones. Matching looks at the start
    // of the remaining text, and the callers' AtEnd test rejects whatever is left over, as in
    // "10:00 AMX".
    if (s.Word(fs.TimeAMString) || s.Word("AM")) half = 0;
    else if (s.Word(fs.TimePMString) || s.Word("PM")) half = 1;
    if (half >= 0) {
        if (hour < 1 || hour > 12) return false;
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. With a marker the hour must be
        // 1..12, so "13:00 PM" has already failed.
        hour = hour % 12 + (half == 1 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59) return false;
    return TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second),
                         static_cast<Word>(msec), time);
}
}  // namespace

bool TryStrToDate(const AnsiString& text, TDateTime& value) {
    TScanner s(text.view());
    TDateTime d = 0;
    if (!ScanDate(s, FormatSettings, d)) return false;
    s.SkipBlanks();
    // The whole text must be consumed, and value is written only after that, so a failed parse
    // leaves the caller's variable as it was.
    if (!s.AtEnd()) return false;
    value = d;
    return true;
}

bool TryStrToTime(const AnsiString& text, TDateTime& value) {
    TScanner s(text.view());
    TDateTime t = 0;
    if (!ScanTime(s, FormatSettings, t)) return false;
    s.SkipBlanks();
    if (!s.AtEnd()) return false;
    value = t;
    return true;
}

bool TryStrToDateTime(const AnsiString& text, TDateTime& value) {
    TScanner s(text.view());
    TDateTime d = 0, t = 0;
    if (ScanDate(s, FormatSettings, d)) {
        s.SkipBlanks();
        // Once a date has been read, the rest must be a valid time; there is no second attempt at
        // the text as a time alone.
        if (!s.AtEnd() && !ScanTime(s, FormatSettings, t)) return false;
        s.SkipBlanks();
        if (!s.AtEnd()) return false;
        value = d >= 0 ? d + t : d - t;
        return true;
    }
    // A failed ScanDate may have consumed characters, so the time is parsed from the start of the
    // text with a new scanner.
    return TryStrToTime(text, value);
}

TDateTime StrToDate(const AnsiString& s) {
    TDateTime v = 0;
    if (!TryStrToDate(s, v)) throw EConvertError("'" + s + "' is not a valid date");
    return v;
}

TDateTime StrToTime(const AnsiString& s) {
    TDateTime v = 0;
    if (!TryStrToTime(s, v)) throw EConvertError("'" + s + "' is not a valid time");
    return v;
}

TDateTime StrToDateTime(const AnsiString& s) {
    TDateTime v = 0;
    if (!TryStrToDateTime(s, v)) throw EConvertError("'" + s + "' is not a valid date and time");
    return v;
}

TDateTime StrToDateDef(const AnsiString& s, TDateTime def) {
    TDateTime v = 0;
    return TryStrToDate(s, v) ? v : def;
}

TDateTime StrToTimeDef(const AnsiString& s, TDateTime def) {
    TDateTime v = 0;
    return TryStrToTime(s, v) ? v : def;
}

TDateTime StrToDateTimeDef(const AnsiString& s, TDateTime def) {
    TDateTime v = 0;
    return TryStrToDateTime(s, v) ? v : def;
}

// ---------------------------------------------------------------------------
// Monotonic clock

namespace {
// The hook is for tests; the flag keeps the real clock free of the lock.
std::atomic<bool> gTickHooked{false};
std::mutex gTickMutex;
// Read and replaced under gTickMutex, since a std::function must not be called while another
// thread assigns it.
std::function<std::uint64_t()> gTickSource;

// Milliseconds since boot, as the original tick count counts them.
std::uint64_t SteadyMilliseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}
}  // namespace

std::uint64_t GetTickCount64() {
    if (gTickHooked.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(gTickMutex);
        // Tested again under the lock because the source may have been cleared after the flag was
        // read. It runs with the mutex held, so a source that calls GetTickCount64 or
        // SetTickCountSource would lock it twice.
        if (gTickSource) return gTickSource();
    }
    return SteadyMilliseconds();
}

// An empty function removes the hook and returns to the steady clock. The call waits for a source
// that is still running, because both take the same mutex.
void SetTickCountSource(std::function<std::uint64_t()> source) {
    std::lock_guard<std::mutex> lock(gTickMutex);
    gTickSource = std::move(source);
    // Stored after the source is in place, so a thread that sees the flag set goes on to take the
    // lock and finds the new function.
    gTickHooked.store(static_cast<bool>(gTickSource), std::memory_order_release);
}
