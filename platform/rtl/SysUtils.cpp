// SysUtils: exceptions, the process-wide format settings, number <-> text
// conversion, Format/CFormat and the string routines. Nothing here reads the C
// locale: Qt sets LC_ALL from the environment, which would turn "." into ","
// in strtod/printf/iostreams.
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/AsciiText.h"
#include "platform/rtl/AssertPlace.h"
#include "platform/rtl/QtText.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

// ---------------------------------------------------------------------------
// Exceptions

void Abort() { throw EAbort("Operation aborted"); }

// The message is an ordinary argument, so a caller that builds it with Format pays for that even
// when the condition holds.
void Assert(bool condition, const AnsiString& message) {
    if (!condition) throw EAssertionFailed(message);
}

void AssertAtPlace(bool condition, const AnsiString& message, const char* where, int line) {
    if (condition) return;
    // A string_view must not be built from a null pointer, so a missing place becomes an empty
    // unit name.
    const std::string_view file = where ? where : "";
    // Both kinds of slash are accepted, so the folder part is cut off whichever way the path was
    // written.
    const size_t slash = file.find_last_of("/\\");
    std::string_view unit = slash == std::string_view::npos ? file : file.substr(slash + 1);
    // The dot is looked for after the folders are gone, so a dot in a folder name cannot cut the
    // text short. A name without a dot stays whole.
    if (const size_t dot = unit.rfind('.'); dot != std::string_view::npos) unit = unit.substr(0, dot);
    throw EAssertionFailed(Format("%s (%s, line %d)", message, AnsiString(std::string(unit)),
                                  line));
}

void AbstractError() { throw EAbstractError("Abstract Error"); }

// ---------------------------------------------------------------------------
// Format settings

TFormatSettings DefaultFormatSettings() {
    // The locale-independent base. LocaleFormatSettings starts from it as well, so a field set
    // here and not overwritten there reaches localised settings unchanged.
    TFormatSettings s;
    s.DecimalSeparator = '.';
    s.ThousandSeparator = ',';
    s.DateSeparator = '.';
    s.TimeSeparator = ':';
    // The "/" is a placeholder for DateSeparator and ":" one for TimeSeparator, the same
    // convention ConvertQtPattern writes. With the separator set to '.' above, the pattern
    // describes dates with dots.
    s.ShortDateFormat = "dd/mm/yyyy";
    s.LongDateFormat = "d mmmm yyyy";
    // Minutes are "nn", because "mm" in these patterns is the month.
    s.ShortTimeFormat = "hh:nn";
    s.LongTimeFormat = "hh:nn:ss";
    s.TimeAMString = "AM";
    s.TimePMString = "PM";
    s.CurrencyString = "$";
    static const char* const kLongMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};
    // Index 0 is Sunday. LocaleFormatSettings fills the day arrays in the same order.
    static const char* const kLongDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 12; ++i) {
        s.LongMonthNames[i] = kLongMonths[i];
        // The short name is the first three letters, "September" giving "Sep". The length is safe
        // for the whole table because the shortest entry, "May", has exactly three.
        s.ShortMonthNames[i] = AnsiString(kLongMonths[i], 3);
    }
    for (int i = 0; i < 7; ++i) {
        s.LongDayNames[i] = kLongDays[i];
        s.ShortDayNames[i] = AnsiString(kLongDays[i], 3);
    }
    // Counted from Monday = 0, as the subtraction in LocaleFormatSettings shows. It is therefore
    // not an index into the day name arrays, which begin with Sunday.
    s.FirstWeekDay = 0;
    s.TwoDigitYearCenturyWindow = 50;
    return s;
}

// Default-constructed first (the separators are then constant-initialised
// where the compiler can, so other units' static initialisers already see
// '.'); the texts follow when this unit initialises.
TFormatSettings FormatSettings;
namespace {
// The comma expression turns the assignment into part of a static initialiser. Objects in one
// source file are initialised from top to bottom, so this must stay below the definition of
// FormatSettings, or the constructor would run after it and wipe the values.
const bool gFormatSettingsLoaded = (FormatSettings = DefaultFormatSettings(), true);
}

namespace {
// The grouping character actually written: never the decimal separator, or
// "5.500" would read back as 5.5.
char GroupSeparator(const TFormatSettings& settings) {
    // With ',' for both separators the result is '.'; with any other clash it is ','. The settings
    // themselves are not changed here, so number output stays unambiguous even if a caller never
    // normalised them.
    if (settings.ThousandSeparator != settings.DecimalSeparator) return settings.ThousandSeparator;
    return settings.DecimalSeparator == ',' ? '.' : ',';
}
}  // namespace

// Stores the replacement that GroupSeparator computes. Once the two separators differ, a second
// call changes nothing.
void NormalizeFormatSettings(TFormatSettings& settings) { settings.ThousandSeparator = GroupSeparator(settings); }

namespace {
// Qt date/time pattern -> this library's letters: "M" is the month, "m" the
// minute (written "n" here), "AP"/"a" the AM/PM marker, "t" (time zone) has
// no counterpart. When `detect` is set the first separator found becomes
// `separator`; occurrences of `separator` are written as `placeholder` ("/"
// or ":") so that a later change of the separator applies. Other letters and
// "/" or ":" are quoted so they stay literal.
AnsiString ConvertQtPattern(const QString& pattern, char placeholder, char& separator, bool detect) {
    // Worked example: "dd.MM.yyyy" with placeholder '/' and detect set stores '.' as the separator
    // and returns "dd/mm/yyyy". The input is walked once and the result goes to a separate string,
    // so a letter already converted is not converted again.
    const std::string p = FromQString(pattern).str();
    std::string out;
    // Each character gets its own pair of quotes. A double quote is wrapped in single ones, since
    // it could not stand inside its own kind.
    auto literal = [&out](char c) {
        const char quote = c == '"' ? '\'' : '"';
        out += quote;
        out += c;
        out += quote;
    };
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        // Quoted text is collected first and then written through literal, so "d 'de' MMMM"
        // becomes d "d""e" mmmm and the letters inside cannot be taken for codes.
        if (c == '\'') {  // quoted literal; '' is a quote character
            std::size_t j = i + 1;
            std::string text;
            while (j < p.size()) {
                if (p[j] == '\'' && j + 1 < p.size() && p[j + 1] == '\'') {
                    text += '\'';
                    j += 2;
                } else if (p[j] == '\'') {
                    break;
                } else {
                    text += p[j++];
                }
            }
            for (char t : text) literal(t);
            // j stands on the closing quote and the loop's own increment steps past it. If the
            // quote was not closed, j is the length of the text and the loop ends.
            i = j;
        } else if (c == 'M') {
            out += 'm';
        } else if (c == 'm') {
            out += 'n';
        } else if (c == 'H' || c == 'h') {
            // Both Qt hour letters become 'h', so the difference between them is not carried over;
            // an AM/PM marker is converted separately below.
            out += 'h';
        } else if (c == 'd' || c == 'y' || c == 's' || c == 'z') {
            out += c;
        } else if (c == 'A' || c == 'a') {
            // "AP" is one marker of two letters. Without skipping the second one, the 'P' would
            // come round again and be written as a quoted literal.
            if (i + 1 < p.size() && (p[i + 1] == 'P' || p[i + 1] == 'p')) ++i;
            out += "ampm";
        } else if (c == 't') {
            // time zone: nothing
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // A letter with no meaning in Qt's pattern could still be a code in this library, so
            // it is quoted.
            literal(c);
        } else if (c == ' ' || c == ',') {
            // Handled before the detection below, so that in a pattern like "d, MMMM" neither the
            // comma nor the space is mistaken for the separator.
            out += c;
        } else {
            // detect is a by-value parameter, so clearing it affects this call alone. Later
            // characters are then compared with the separator just found.
            if (detect) {
                separator = c;
                detect = false;
            }
            // The separator test comes first. A '/' that is the separator becomes the placeholder,
            // while a '/' in a pattern whose separator is '.' is quoted, or it would later be
            // printed as '.'.
            if (c == separator) out += placeholder;
            else if (c == '/' || c == ':' || c == '"') literal(c);
            else out += c;
        }
    }
    // Trimming removes the space left behind by a dropped time zone: "HH:mm:ss t" first gives
    // "hh:nn:ss " and then "hh:nn:ss".
    return AnsiString(std::move(out)).Trim();
}
}  // namespace

// Asks for the system's locale rather than the default QLocale, so a call to QLocale::setDefault
// does not influence the answer.
bool SystemLocaleIsJapanese() { return QLocale::system().language() == QLocale::Japanese; }

TFormatSettings LocaleFormatSettings(const AnsiString& localeName) {
    TFormatSettings s = DefaultFormatSettings();
    // An empty name selects the application's default locale, which QLocale::setDefault can
    // change. For a name it has no data for, Qt falls back to its "C" locale, so no error is
    // reported here.
    const QLocale locale = localeName.IsEmpty() ? QLocale() : QLocale(ToQString(localeName));
    const QString decimal = locale.decimalPoint();
    // The setting holds a single char, so the locale's decimal point is taken over only if it is
    // one ASCII character. Otherwise the '.' of the defaults remains.
    if (decimal.size() == 1 && decimal[0].unicode() < 0x80) s.DecimalSeparator = static_cast<char>(decimal[0].unicode());
    // The thousand separator stays ',' (the program's "," patterns expect
    // it); NormalizeFormatSettings keeps it apart from a ',' decimal point.
    s.ShortDateFormat = ConvertQtPattern(locale.dateFormat(QLocale::ShortFormat), '/', s.DateSeparator, true);
    // Must follow the short date conversion, which detects DateSeparator. Here detection is off,
    // so the long pattern is matched against the separator already found instead of replacing it.
    s.LongDateFormat = ConvertQtPattern(locale.dateFormat(QLocale::LongFormat), '/', s.DateSeparator, false);
    s.ShortTimeFormat = ConvertQtPattern(locale.timeFormat(QLocale::ShortFormat), ':', s.TimeSeparator, true);
    // Depends on the short time conversion in the same way, this time through TimeSeparator.
    s.LongTimeFormat = ConvertQtPattern(locale.timeFormat(QLocale::LongFormat), ':', s.TimeSeparator, false);
    s.TimeAMString = FromQString(locale.amText());
    s.TimePMString = FromQString(locale.pmText());
    s.CurrencyString = FromQString(locale.currencySymbol());
    // A '?' in the converted symbol is taken as a sign that it could not be represented. The ISO
    // code, such as "JPY", is plain ASCII and survives the conversion.
    if (s.CurrencyString.Pos("?") > 0) s.CurrencyString = FromQString(locale.currencySymbol(QLocale::CurrencyIsoCode));
    for (int i = 0; i < 12; ++i) {
        // Qt numbers the months from 1, the arrays from 0.
        s.LongMonthNames[i] = FromQString(locale.monthName(i + 1, QLocale::LongFormat));
        s.ShortMonthNames[i] = FromQString(locale.monthName(i + 1, QLocale::ShortFormat));
    }
    for (int i = 0; i < 7; ++i) {
        const int qtDay = i == 0 ? 7 : i;  // Qt: 1 = Monday .. 7 = Sunday
        s.LongDayNames[i] = FromQString(locale.dayName(qtDay, QLocale::LongFormat));
        s.ShortDayNames[i] = FromQString(locale.dayName(qtDay, QLocale::ShortFormat));
    }
    // Qt's Monday = 1 becomes 0 and its Sunday = 7 becomes 6.
    s.FirstWeekDay = static_cast<int>(locale.firstDayOfWeek()) - 1;
    // Has to come after the decimal point is known. A locale with a ',' decimal point still has
    // the default ',' as thousand separator at this stage, and it becomes '.' here.
    NormalizeFormatSettings(s);
    return s;
}

// ---------------------------------------------------------------------------
// Text -> number

namespace {
// Line breaks are not blanks, so a number followed by a newline is rejected by the parsers below.
bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

// Returns a part of the caller's text without copying it, so the result is valid no longer than
// that text is.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the strict float syntax and copies it with '.' as the point, so that
// from_chars (which accepts neither a '+' nor another separator) can read it.
template <class T>
bool ParseFloat(std::string_view text, char decimalSeparator, T& value) {
    // value is written only on success, and the Try functions pass that promise on to their
    // callers. With ',' as the separator, "-1,5" is rebuilt as "1.5" in checked and the sign is
    // put back at the end.
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::string checked;
    checked.reserve(s.size());
    std::size_t i = 0;
    // Four pieces of bookkeeping about the digits. They are used to reject a text with no digits
    // at all and to tell a number too small from one too large, since from_chars reports both with
    // the same error code.
    int mantissaDigits = 0;
    int leadingIntDigits = 0;  // significant digits before the point
    int leadingFractionZeros = 0;
    bool seenNonZero = false;
    while (i < s.size() && IsDigit(s[i])) {
        if (s[i] != '0') seenNonZero = true;
        // Leading zeros do not count towards the size of the number: "0012" has two significant
        // digits before the point.
        if (seenNonZero) ++leadingIntDigits;
        checked += s[i++];
        ++mantissaDigits;
    }
    // The point is optional, and digits may be missing on either side of it: "5." and ".5" both
    // pass.
    if (i < s.size() && s[i] == decimalSeparator) {
        checked += '.';
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            if (s[i] != '0') seenNonZero = true;
            // Counts zeros between the point and the first significant digit, 3 for "0.00012". It
            // stays 0 if the integer part already had a non-zero digit.
            if (!seenNonZero) ++leadingFractionZeros;
            checked += s[i++];
            ++mantissaDigits;
        }
    }
    // Rejects the empty text, a lone sign, a lone separator and an exponent without a mantissa
    // such as "e5".
    if (mantissaDigits == 0) return false;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        checked += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) checked += s[i++];
        const std::size_t digitsStart = i;
        while (i < s.size() && IsDigit(s[i])) {
            // Stops growing once it reaches 100000, so a very long exponent cannot overflow. The
            // largest value it can take is 99999 * 10 + 9 = 999999, far beyond the range of the
            // floating types.
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
            checked += s[i++];
        }
        // "1e" and "1e+" are errors, not the number 1 with something left over.
        if (i == digitsStart) return false;
        // Looks at the character just before the exponent digits in the copy. For "1e-5" the copy
        // has 4 characters and 1 exponent digit, so index 2 is read, which is '-'.
        if (checked[checked.size() - (i - digitsStart) - 1] == '-') exponent = -exponent;
    }
    // The whole text must be used up. Thousand separators are not accepted either, so "1,234.5"
    // fails with '.' as the decimal separator.
    if (i != s.size()) return false;
    T parsed{};
    const auto result = std::from_chars(checked.data(), checked.data() + checked.size(), parsed);
    if (result.ptr != checked.data() + checked.size()) return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to represent reads as zero; too large is an error.
        const long magnitude = leadingIntDigits > 0 ? exponent + leadingIntDigits : exponent - leadingFractionZeros;
        if (!seenNonZero || magnitude < 0) parsed = 0;
        else return false;
    } else if (result.ec != std::errc()) {
        return false;
    }
    // Applying the sign last means that "-0" yields negative zero, and so does a negative number
    // too small to represent.
    value = negative ? -parsed : parsed;
    return true;
}

// Quotes the text as the caller passed it, blanks included, not the trimmed form the parser worked
// on.
[[noreturn]] void RaiseNotFloat(const AnsiString& s) {
    throw EConvertError("'" + s + "' is not a valid floating point value");
}
[[noreturn]] void RaiseNotInteger(const AnsiString& s) { throw EConvertError("'" + s + "' is not a valid integer value"); }

using AsciiText::HexValue;

// Decimal within [min, max], or "$"/"0x" hex of at most `hexBits` bits whose
// bit pattern is taken as is ("$FFFFFFFF" is -1 for 32 bits).
bool ParseInteger(std::string_view text, Int64 min, Int64 max, int hexBits, Int64& value) {
    // min and max must match hexBits: a positive hex value is not compared with them, because its
    // width already keeps it in range. As in ParseFloat, value is untouched on failure.
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    bool hex = false;
    if (s.front() == '$') {
        hex = true;
        s.remove_prefix(1);
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        hex = true;
        s.remove_prefix(2);
    }
    // A prefix with nothing after it, "$" or "0x", is not a number.
    if (s.empty()) return false;
    if (hex) {
        std::uint64_t u = 0;
        for (char c : s) {
            const int d = HexValue(c);
            if (d < 0) return false;
            // Any bit in the top four of the allowed width would be pushed out by the next digit.
            // The test looks at the value and not at the number of digits, so "$00000000FF" is
            // valid for 32 bits.
            if (u >> (hexBits - 4)) return false;  // would exceed the width
            u = (u << 4) | static_cast<unsigned>(d);
        }
        // The 32-bit case goes through int32_t so that the sign bit is extended: "$80000000"
        // becomes -2147483648 and not 2147483648.
        Int64 v = hexBits == 32 ? static_cast<Int64>(static_cast<std::int32_t>(static_cast<std::uint32_t>(u)))
                                : static_cast<Int64>(u);
        // A minus sign negates the value the bits stand for, "-$FF" being -255. The result may
        // then leave the range, as "-$80000000" does for 32 bits, so this is checked here.
        if (negative) {
            // The smallest Int64 has no positive counterpart, and negating it would overflow.
            if (v == std::numeric_limits<Int64>::min()) return false;
            v = -v;
            if (v < min || v > max) return false;
        }
        value = v;
        return true;
    }
    std::uint64_t u = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        // Leaves room for one more digit of up to 9, so the multiplication below cannot wrap
        // around and turn a long text into a small number.
        if (u > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return false;
        u = u * 10 + static_cast<unsigned>(c - '0');
    }
    if (negative) {
        // The negative side reaches one further than the positive: for int, 2147483648 is allowed
        // here but not below. The second test is skipped for the smallest Int64, because -min
        // would overflow.
        if (u > static_cast<std::uint64_t>(max) + 1 || (min != std::numeric_limits<Int64>::min() && u > static_cast<std::uint64_t>(-min)))
            return false;
        // A magnitude of max + 1 is mapped straight to min. For "-9223372036854775808" the
        // magnitude does not fit in Int64, so negating it after the cast would not be valid.
        value = u == static_cast<std::uint64_t>(max) + 1 ? min : -static_cast<Int64>(u);
        return true;
    }
    if (u > static_cast<std::uint64_t>(max)) return false;
    value = static_cast<Int64>(u);
    return true;
}
}  // namespace

// The separator comes from the settings passed in; the overloads without settings read the global
// FormatSettings at the time of the call.
bool TryStrToFloat(const AnsiString& s, double& value, const TFormatSettings& settings) {
    return ParseFloat(s.view(), settings.DecimalSeparator, value);
}
bool TryStrToFloat(const AnsiString& s, double& value) { return TryStrToFloat(s, value, FormatSettings); }
// Parses directly into a long double, so no digits are lost by going through double first.
bool TryStrToFloat(const AnsiString& s, long double& value) {
    return ParseFloat(s.view(), FormatSettings.DecimalSeparator, value);
}

double StrToFloat(const AnsiString& s, const TFormatSettings& settings) {
    double v = 0;
    if (!TryStrToFloat(s, v, settings)) RaiseNotFloat(s);
    return v;
}
double StrToFloat(const AnsiString& s) { return StrToFloat(s, FormatSettings); }

// Falls back for text that is not a number and for one too large. Text too small to represent
// counts as a valid zero, so def is not used for it.
double StrToFloatDef(const AnsiString& s, double def) {
    double v = 0;
    return TryStrToFloat(s, v) ? v : def;
}

// Parsed as Int64 against the limits of int, so the narrowing cast below loses nothing.
bool TryStrToInt(const AnsiString& s, int& value) {
    Int64 v = 0;
    if (!ParseInteger(s.view(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 32, v))
        return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(const AnsiString& s) {
    int v = 0;
    if (!TryStrToInt(s, v)) RaiseNotInteger(s);
    return v;
}

int StrToIntDef(const AnsiString& s, int def) {
    int v = 0;
    return TryStrToInt(s, v) ? v : def;
}

// value is handed straight to ParseInteger, which leaves it alone when the text is refused.
bool TryStrToInt64(const AnsiString& s, Int64& value) {
    return ParseInteger(s.view(), std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max(), 64, value);
}

Int64 StrToInt64(const AnsiString& s) {
    Int64 v = 0;
    if (!TryStrToInt64(s, v)) RaiseNotInteger(s);
    return v;
}

Int64 StrToInt64Def(const AnsiString& s, Int64 def) {
    Int64 v = 0;
    return TryStrToInt64(s, v) ? v : def;
}

// The words are tried first, in any letter case, and then the text as a number, where anything but
// zero is true. This lets both forms that BoolToStr writes be read back: "True" and "-1", "False"
// and "0".
bool TryStrToBool(const AnsiString& s, bool& value) {
    const AnsiString t = Trim(s);
    if (SameText(t, "True")) { value = true; return true; }
    if (SameText(t, "False")) { value = false; return true; }
    double d = 0;
    if (TryStrToFloat(t, d)) { value = d != 0; return true; }
    return false;
}

bool StrToBool(const AnsiString& s) {
    bool v = false;
    if (!TryStrToBool(s, v)) throw EConvertError("'" + s + "' is not a valid boolean value");
    return v;
}

bool StrToBoolDef(const AnsiString& s, bool def) {
    bool v = false;
    return TryStrToBool(s, v) ? v : def;
}

AnsiString BoolToStr(bool value, bool useBoolStrs) {
    if (useBoolStrs) return value ? "True" : "False";
    return value ? "-1" : "0";
}

// The AnsiString conversions are defined here because they share the parsers above, so they raise
// the same EConvertError and follow the same FormatSettings.
int AnsiString::ToInt() const { return StrToInt(*this); }
int AnsiString::ToIntDef(int def) const { return StrToIntDef(*this, def); }
double AnsiString::ToDouble() const { return StrToFloat(*this); }

// ---------------------------------------------------------------------------
// Integer -> text

AnsiString UIntToStr(std::uint64_t value) {
    // The longest result is 20 characters, for the largest unsigned 64-bit value, and to_chars
    // adds no terminator. That is why the length is passed on explicitly.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return AnsiString(buf, static_cast<int>(r.ptr - buf));
}
AnsiString IntToStr(Int64 value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return AnsiString(buf, static_cast<int>(r.ptr - buf));
}

namespace {
// The value needs at most 16 digits. minDigits widens the result and does not cut it, and a
// negative one, which DoFormat passes when no precision was given, has no effect.
std::string HexDigits(std::uint64_t value, int minDigits, bool upper) {
    char buf[20];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    std::string s(buf, r.ptr);
    if (upper)
        for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    // The cap of 64 stays above the 16 digits a value can have, so the subtraction cannot go below
    // zero.
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, static_cast<std::size_t>(std::min(minDigits, 64)) - s.size(), '0');
    return s;
}

// The bits a negative value of `bytes` bytes shows in hex.
std::uint64_t HexPattern(Int64 v, int bytes) {
    const auto u = static_cast<std::uint64_t>(v);
    // For one byte the mask is 0xFF, so -1 shows as FF instead of sixteen F's. Eight bytes need a
    // case of their own, because shifting a 64-bit value by 64 is undefined.
    return bytes >= 8 ? u : u & ((std::uint64_t{1} << (8 * bytes)) - 1);
}
}  // namespace

AnsiString IntToHexBits(std::uint64_t bits, int digits) { return AnsiString(HexDigits(bits, digits, true)); }

// ---------------------------------------------------------------------------
// Float -> text. Every float routine starts from a decimal form rounded to a
// number of significant digits and rounds further on those digits, so what
// FormatFloat shows agrees with what FloatToStr shows (1.005 is a half).

namespace {
// |value| = 0.d1d2d3... * 10^Exponent; Digits has no trailing zeros and is
// empty for zero.
struct TDecimal {
    // 123.45 is held as "12345" with Exponent 3, and 0.05 as "5" with Exponent -1. RoundDigits can
    // leave Negative and Exponent set on a number that became zero, so users of the sign test
    // IsZero too.
    std::string Digits;
    int Exponent = 0;
    bool Negative = false;
    bool IsZero() const { return Digits.empty(); }
};

// Keeps the first `keep` digits, rounding half away from zero.
void RoundDigits(TDecimal& d, int keep) {
    // Asking for at least as many digits as there are leaves the number as it is; missing digits
    // count as zeros and are supplied by DigitAt.
    if (d.IsZero() || keep >= static_cast<int>(d.Digits.size())) return;
    // The number is then less than a tenth of the last place wanted, so it rounds to zero whatever
    // its digits are. keep == 0 is different, because there the first digit still decides: 0.7
    // becomes 1.
    if (keep < 0) {
        d.Digits.clear();
        return;
    }
    const bool up = d.Digits[static_cast<std::size_t>(keep)] >= '5';
    d.Digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // Carries through a run of nines. 9.99 is "999" with Exponent 1; keeping 2 digits turns
        // both into '0', the carry falls off the front, and '1' is inserted with Exponent 2, which
        // is 10.
        int i = keep - 1;
        while (i >= 0 && d.Digits[static_cast<std::size_t>(i)] == '9') d.Digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.Digits[static_cast<std::size_t>(i)];
        } else {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        }
    }
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
}

// Fast path for the common short values (axis labels, readings): when
// a * 10^k lies so close to an integer m of at most `significant` digits that
// the 18-digit form rounds to m whichever side it falls, the digits are m's,
// found without the long-double text conversion. Whether a falls a hair
// above or below m does not matter: either way the rounding lands on m, so
// the margin is a hundredth of m's last kept digit (a power of ten m may
// also come out as 0.999... with one digit less).
bool ShortDecimal(long double a, int significant, TDecimal& d) {
    static constexpr long double kPow10[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                             1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                             1e14L, 1e15L, 1e16L, 1e17L, 1e18L};
    // Written as !(a < 1e15L) so that a NaN would be refused as well. Values outside the range, or
    // more than 15 digits, go through the text conversion in ToDecimal.
    if (significant > 15 || !(a < 1e15L) || a < 1e-6L) return false;
    // Tries one decimal place more each time. For 2.5, k = 0 gives 2.5, too far from an integer; k
    // = 1 gives 25, so Digits is "25" and Exponent is 2 - 1 = 1.
    for (int k = 0; k <= 18; ++k) {
        const long double p = a * kPow10[k];
        // From here on m would have more digits than were asked for, so the number must be rounded
        // properly, and larger k only make it longer.
        if (p >= kPow10[significant]) return false;
        // rint rounds as nearbyint does, without saving the floating-point state.
        const long double m = std::rint(p);
        // Still below one after rounding, as 0.001 is for small k, so there is no digit to take
        // yet.
        if (m < 1) continue;
        auto n = static_cast<std::uint64_t>(m);
        // nd becomes the number of decimal digits of m, which gives both the tolerance and the
        // exponent.
        int nd = 1;
        while (nd < 19 && kPow10[nd] <= m) ++nd;
        if (std::fabs(p - m) > 0.01L * kPow10[nd] / kPow10[significant]) continue;
        char buf[20];
        int len = 0;
        // Digits come out lowest first, and the reverse iterators put them in reading order. For
        // 1500 the buffer holds "0051", two zeros are skipped, and "15" remains with Exponent 4.
        for (; n != 0; n /= 10) buf[len++] = static_cast<char>('0' + n % 10);
        int skip = 0;
        while (skip < len && buf[skip] == '0') ++skip;  // trailing zeros of the decimal
        d.Digits.assign(std::make_reverse_iterator(buf + len), std::make_reverse_iterator(buf + skip));
        d.Exponent = nd - k;
        return true;
    }
    return false;
}

// The value's 18 leading digits, then rounded half away from zero to
// `significant` digits.
TDecimal ToDecimal(long double value, int significant) {
    // Expects a finite value; FloatToStrF and FormatFloat turn NaN and the infinities into text
    // before they get here.
    TDecimal d;
    // Uses the sign bit, so negative zero is marked as negative too. The callers drop the sign
    // when the number is zero.
    d.Negative = std::signbit(value);
    const long double a = std::fabs(value);
    if (a == 0) return d;
    if (ShortDecimal(a, std::clamp(significant, 1, 18), d)) return d;
    char buf[64];
    // 17 digits after the point and one before it make the 18. The exact tail beyond them is
    // already rounded off here.
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 17);
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.Digits += s[i];
    int exp = 0;
    // from_chars does not accept a '+', so the start moves past it in "e+02" but keeps the '-' of
    // "e-05".
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp);
    // The text has one digit before the point while TDecimal has none, hence the added one:
    // 1.25e+02 is 0.125 * 10^3.
    d.Exponent = exp + 1;
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    RoundDigits(d, std::clamp(significant, 1, 18));
    return d;
}

// Any index outside the stored digits reads as '0'. This supplies trailing zeros as well as those
// right after the point: for 0.05 the decimals are read from index -1 on, giving "05".
char DigitAt(const TDecimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<std::size_t>(index)] : '0';
}

const char* NonFiniteText(long double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// Integer digits of d (at least "0"), grouped when separator != 0.
std::string IntegerPart(const TDecimal& d, char separator) {
    // 1500 is stored as "15" with Exponent 4, so the loop runs over the exponent and not over the
    // stored digits. For grouping, a separator follows a digit when the number of digits after it
    // is a multiple of three.
    std::string out;
    const int count = std::max(d.Exponent, 0);
    if (count == 0) return "0";
    for (int i = 0; i < count; ++i) {
        out += DigitAt(d, i);
        const int power = count - 1 - i;
        if (separator && power > 0 && power % 3 == 0) out += separator;
    }
    return out;
}

// ExponentText(5, true, 3) gives "+005". minDigits pads the number alone, so the sign comes on top
// of it.
std::string ExponentText(int exponent, bool alwaysSign, int minDigits) {
    std::string out;
    if (exponent < 0) out += '-';
    else if (alwaysSign) out += '+';
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return out + digits;
}

// d.ddd with exactly `decimals` digits after the point (none: no point).
std::string MantissaText(const TDecimal& d, int decimals, char decimalSeparator) {
    std::string out(1, DigitAt(d, 0));
    if (decimals > 0) {
        out += decimalSeparator;
        for (int i = 1; i <= decimals; ++i) out += DigitAt(d, i);
    }
    return out;
}

std::string GeneralText(long double value, int precision, int expDigits, const TFormatSettings& fs) {
    // A whole number of no more digits than the precision is its digits (an
    // axis label mostly): written without the decimal expansion.
    if (precision >= 15 && std::fabs(value) < 1e15L && value == std::trunc(value)) {
        if (value == 0) return "0";
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
        return std::string(buf, r.ptr);
    }
    TDecimal d = ToDecimal(value, precision);
    if (d.IsZero()) return "0";
    std::string out = d.Negative ? "-" : "";
    // Fixed notation holds while the integer part has no more digits than the precision and there
    // are at most four zeros after the point. With precision 15, 0.00001 (Exponent -4) is written
    // out, while 0.000001 (Exponent -5) becomes "1E-6".
    if (d.Exponent > precision || d.Exponent < -4) {
        out += MantissaText(d, static_cast<int>(d.Digits.size()) - 1, fs.DecimalSeparator);
        out += 'E';
        out += ExponentText(d.Exponent - 1, false, expDigits);
        return out;
    }
    out += IntegerPart(d, 0);
    // Counts only the digits really present, so no trailing zeros are shown. A whole number has
    // none left over and gets no separator.
    const int decimals = static_cast<int>(d.Digits.size()) - d.Exponent;
    if (decimals > 0) {
        out += fs.DecimalSeparator;
        for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.Exponent + i);
    }
    return out;
}

// Keeps its full width, trailing zeros included, and puts a sign on the exponent: 1234.5 with
// precision 5 and three exponent digits gives "1.2345E+003".
std::string ExponentFormText(long double value, int precision, int expDigits, const TFormatSettings& fs) {
    TDecimal d = ToDecimal(value, precision);
    std::string out = d.Negative && !d.IsZero() ? "-" : "";
    out += MantissaText(d, precision - 1, fs.DecimalSeparator);
    out += 'E';
    out += ExponentText(d.IsZero() ? 0 : d.Exponent - 1, true, expDigits);
    return out;
}

std::string FixedText(long double value, int precision, int decimals, char thousands, const TFormatSettings& fs) {
    TDecimal d = ToDecimal(value, precision);
    // More integer digits than the precision covers would have to be filled with made-up zeros, so
    // such a number is shown in exponent form: 1e20 at precision 15 is "1.00000000000000E+020".
    if (d.Exponent > precision) return ExponentFormText(value, precision, 3, fs);
    // The digits to keep are those before the point plus the decimals. 1.005 is "1005" with
    // Exponent 1, so two decimals keep 3 digits and the '5' after them rounds it to 1.01.
    RoundDigits(d, d.Exponent + decimals);
    // Taken after rounding, so -0.001 with two decimals is "0.00" and not "-0.00".
    std::string out = d.Negative && !d.IsZero() ? "-" : "";
    out += IntegerPart(d, thousands);
    if (decimals > 0) {
        out += fs.DecimalSeparator;
        for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.Exponent + i);
    }
    return out;
}
}  // namespace

// The meaning of digits depends on the format: for ffGeneral and ffExponent it is the least number
// of exponent digits, for ffFixed and ffNumber the number of decimals. Out-of-range values are
// clamped, not reported.
AnsiString FloatToStrF(long double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    precision = std::clamp(precision, 1, 18);
    switch (format) {
        case ffGeneral: return AnsiString(GeneralText(value, precision, std::clamp(digits, 0, 4), fs));
        case ffExponent: return AnsiString(ExponentFormText(value, precision, std::clamp(digits, 0, 4), fs));
        case ffFixed: return AnsiString(FixedText(value, precision, std::clamp(digits, 0, 18), 0, fs));
        case ffNumber: return AnsiString(FixedText(value, precision, std::clamp(digits, 0, 18), GroupSeparator(fs), fs));
    }
    return AnsiString();
}

AnsiString FloatToStrF(long double value, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(value, format, precision, digits, FormatSettings);
}

AnsiString FloatToStr(long double value, const TFormatSettings& settings) {
    // Fifteen significant digits hide the binary representation error, so the sum of 0.1 and 0.2
    // shows as "0.3". A double may need 17 digits to be read back exactly, so this text is for
    // display more than for lossless storage.
    return FloatToStrF(value, ffGeneral, 15, 0, settings);
}
AnsiString FloatToStr(long double value) { return FloatToStr(value, FormatSettings); }

// ---------------------------------------------------------------------------
// FormatFloat

namespace {
// The parts point into format, which must outlive them. There is always at least one part, and
// empty ones are kept, since FormatFloat gives an empty section a meaning: "0.0;;" yields "0.0"
// and two empty parts.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            // The other kind of quote is ordinary text inside a quoted run, so only the one that
            // opened it can close it.
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// What a section asks for, found by one scan that skips quoted text.
struct TSectionLayout {
    int IntCount = 0;       // digit placeholders before the point
    int MinInt = 0;         // of them, from the first '0' on
    int DecCount = 0;       // digit placeholders after the point
    int MinDec = 0;         // up to the last '0' after the point
    bool Thousands = false;
    bool Scientific = false;
    bool HasPlaceholder = false;
};

// Length of an exponent marker "E+0..." at i (0 if none): the letter, its
// sign and the zeros after it.
std::size_t ExponentMarkerLength(std::string_view s, std::size_t i, int& zeros) {
    zeros = 0;
    // An 'E' without a sign after it is not a marker and is printed as text. At "E+00" the length
    // is 4 and zeros is 2.
    if (i + 1 >= s.size() || (s[i] != 'E' && s[i] != 'e') || (s[i + 1] != '+' && s[i + 1] != '-')) return 0;
    std::size_t j = i + 2;
    while (j < s.size() && s[j] == '0') ++j, ++zeros;
    return j - i;
}

TSectionLayout AnalyseSection(std::string_view s) {
    TSectionLayout l;
    bool afterPoint = false;
    int firstIntZero = -1, lastDecZero = -1;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            // An unclosed quote makes the rest of the section literal. ApplySection reads it the
            // same way, and the two must agree, or its placeholder positions would not match the
            // counts made here.
            const std::size_t end = s.find(c, i + 1);
            if (end == std::string_view::npos) break;
            i = end;
        } else if (c == '0' || c == '#') {
            l.HasPlaceholder = true;
            if (afterPoint) {
                if (c == '0') lastDecZero = l.DecCount;
                ++l.DecCount;
            } else {
                if (c == '0' && firstIntZero < 0) firstIntZero = l.IntCount;
                ++l.IntCount;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            l.Thousands = true;
        } else {
            int zeros = 0;
            if (ExponentMarkerLength(s, i, zeros) > 0) {
                l.Scientific = true;
                break;  // the mantissa ends at the exponent
            }
        }
    }
    // For "#,##0.00" there are 4 integer placeholders with the first '0' at index 3, so MinInt is
    // 1 and MinDec is 2. For "0.0#" DecCount is 2 but MinDec is 1, so the last decimal is
    // optional.
    l.MinInt = firstIntZero < 0 ? 0 : l.IntCount - firstIntZero;
    l.MinDec = lastDecZero + 1;
    return l;
}

// Writes |value| as the section lays it out. `d` is already rounded;
// `pointPos` is where the decimal point falls in its digits, and in
// scientific form `exponent` is the exponent to print.
std::string ApplySection(std::string_view s, const TSectionLayout& l, const TDecimal& d, int pointPos,
                         int exponent, const TFormatSettings& fs) {
    std::string out;
    const int intDigits = std::max(pointPos, 0);
    const int significantDecimals = std::max(0, static_cast<int>(d.Digits.size()) - pointPos);
    // Shows the decimals the number has, within the bounds of the section: 2.5 under "0.0#" has
    // one and prints "2.5", while under "0.00" it is raised to two and prints "2.50".
    const int decimalsShown = std::clamp(significantDecimals, l.MinDec, l.DecCount);
    const char group = GroupSeparator(fs);
    int intIndex = 0, decIndex = 0;
    bool afterPoint = false, intDone = false, inExponent = false;
    // power is the digit's place counted from the units, so the separator lands after thousands,
    // millions and so on, however the placeholders are spread.
    auto emitIntDigit = [&](int power, char digit) {
        out += digit;
        if (l.Thousands && power > 0 && power % 3 == 0) out += group;
    };
    // Integer digits above the placeholders go out at the first one.
    auto emitLeadingDigits = [&]() {
        // 1234 under "0" has one placeholder for four digits, so "123" goes out here and the
        // placeholder itself writes the "4". An integer part is therefore not cut off by a short
        // format.
        for (int power = intDigits - 1; power >= l.IntCount; --power) emitIntDigit(power, DigitAt(d, pointPos - 1 - power));
        intDone = true;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = s.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? s.size() : end;
            out.append(s.substr(i + 1, stop - i - 1));
            i = stop;
        } else if ((c == '0' || c == '#') && !inExponent) {
            if (!afterPoint) {
                if (!intDone) emitLeadingDigits();
                // Placeholders stand for fixed places, counted down from the left. 7 under "000"
                // gives "007", and under "##0" the two '#' write nothing. Text in between stays
                // where it is, so 1234 under "00-00" is "12-34".
                const int power = l.IntCount - 1 - intIndex++;
                if (power < intDigits) emitIntDigit(power, DigitAt(d, pointPos - 1 - power));
                else if (power < l.MinInt) emitIntDigit(power, '0');
            } else {
                if (decIndex < decimalsShown) out += DigitAt(d, pointPos + decIndex);
                ++decIndex;
            }
        } else if (c == '.' && !inExponent) {
            // Further points are ignored. If the section has no integer placeholder, the integer
            // digits go out here, so 12.5 under ".00" is "12.50". Without decimals to show, the
            // point is left out too: 3 under "0.##" is "3".
            if (!afterPoint) {
                if (!intDone) emitLeadingDigits();
                afterPoint = true;
                if (decimalsShown > 0) out += fs.DecimalSeparator;
            }
        } else if (c == ',' && !inExponent) {
            // grouping flag only
        } else {
            int zeros = 0;
            const std::size_t len = inExponent ? 0 : ExponentMarkerLength(s, i, zeros);
            if (len > 0) {
                if (!intDone) emitLeadingDigits();
                inExponent = true;
                out += c;
                // A '+' in the marker asks for a sign on every exponent, a '-' for one on negative
                // exponents alone. Exponent 5 under "E+00" is written "E+05".
                out += ExponentText(exponent, s[i + 1] == '+', std::max(zeros, 1));
                // Skips the sign and the zeros; the loop's increment accounts for the letter.
                i += len - 1;
            } else {
                out += c;
            }
        }
    }
    return out;
}

// Formats |value| with one section; `zero` tells whether it rounded to zero.
std::string FormatWithSection(std::string_view s, long double value, const TFormatSettings& fs, bool& zero) {
    const TSectionLayout l = AnalyseSection(s);
    TDecimal d = ToDecimal(value, 15);
    // The sign is the business of FormatFloat, which knows whether a section for negative numbers
    // was chosen.
    d.Negative = false;
    if (l.Scientific) {
        // The mantissa has one digit for each placeholder. 12345 under "0.00E+00" is rounded to
        // "123" with Exponent 5; one of the digits stands before the point, so the exponent
        // printed is 4 and the text is "1.23E+04".
        const int significant = std::clamp(l.IntCount + l.DecCount, 1, 18);
        RoundDigits(d, significant);
        zero = d.IsZero();
        const int exponent = zero ? 0 : d.Exponent - l.IntCount;
        return ApplySection(s, l, d, zero ? 0 : l.IntCount, exponent, fs);
    }
    // The same rule as in FixedText, so a number shows the same digits under "0.00" as with two
    // fixed decimals. Rounding can raise Exponent, which is why it is read again below.
    RoundDigits(d, d.Exponent + l.DecCount);
    zero = d.IsZero();
    return ApplySection(s, l, d, zero ? 0 : d.Exponent, 0, fs);
}
}  // namespace

AnsiString FormatFloat(const AnsiString& format, long double value, const TFormatSettings& fs) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    // The sections are views into format, a reference parameter that stays alive for the whole
    // call.
    const std::vector<std::string_view> sections = SplitSections(format.view());
    // A section that is absent reads as empty, so "0.0" and "0.0;;" give the same result.
    auto section = [&](std::size_t i) { return i < sections.size() ? sections[i] : std::string_view(); };

    std::string_view chosen = section(0);
    bool minus = false;
    // A section for negative numbers has to show the sign itself: -2.5 under "0.0;(0.0)" is
    // "(2.5)". Without one, the first section is used and a '-' is put in front.
    if (value < 0) {
        if (!section(1).empty()) chosen = section(1);
        else minus = true;
    } else if (value == 0 && !section(2).empty()) {
        chosen = section(2);
    }
    // An empty section stands for the general format, which writes the sign on its own.
    if (chosen.empty()) return FloatToStr(value, fs);
    // Numbers too long for a fixed layout fall back to the general format.
    if (!AnalyseSection(chosen).Scientific && std::fabs(value) >= 1e18L) return FloatToStr(value, fs);

    bool zero = false;
    std::string text = FormatWithSection(chosen, value, fs, zero);
    // The section was chosen from the exact value, but what is shown is zero, so the choice is
    // made again. 0.04 under "0.0;(0.0);-" prints "-", and -0.04 under "0.0;(0.0)" prints "0.0"
    // without the brackets.
    if (zero && value != 0) {
        // Rounded to zero: shown as zero, never as "-0.0".
        minus = false;
        if (!section(2).empty()) text = FormatWithSection(section(2), 0, fs, zero);
        else if (value < 0 && !section(1).empty()) text = FormatWithSection(section(0).empty() ? chosen : section(0), 0, fs, zero);
    }
    return AnsiString(minus ? "-" + text : text);
}

AnsiString FormatFloat(const AnsiString& format, long double value) { return FormatFloat(format, value, FormatSettings); }

AnsiString StoredToLocalFormat(const AnsiString& format) {
    // With equal separators the two signs would become one and could not be told apart again, so
    // the pattern stays in its stored form.
    if (FormatSettings.DecimalSeparator == FormatSettings.ThousandSeparator) return format;
    std::string s = format.str();
    // Each character is replaced once in a single pass, so exchanging the two signs works: with
    // ',' as the decimal point and '.' for thousands, "#,##0.00" becomes "#.##0,00".
    for (char& c : s) {
        if (c == ',') c = FormatSettings.ThousandSeparator;
        else if (c == '.') c = FormatSettings.DecimalSeparator;
    }
    return AnsiString(std::move(s));
}

// The reverse direction, used with the same settings as StoredToLocalFormat: "#.##0,00" turns back
// into "#,##0.00" in that example.
AnsiString LocalToStoredFormat(const AnsiString& format) {
    if (FormatSettings.DecimalSeparator == FormatSettings.ThousandSeparator) return format;
    std::string s = format.str();
    for (char& c : s) {
        if (c == FormatSettings.ThousandSeparator) c = ',';
        else if (c == FormatSettings.DecimalSeparator) c = '.';
    }
    return AnsiString(std::move(s));
}

// ---------------------------------------------------------------------------
// Format and CFormat

namespace {
[[noreturn]] void RaiseBadFormat(const char* format) {
    throw EConvertError("Format '" + AnsiString(format) + "' invalid or incompatible with argument");
}

std::string_view StringArg(const TVarRec& a) {
    // The view for a single character points into the argument record itself, so the record must
    // outlive it. For strings a negative VLength means the length is found from the terminating
    // zero.
    if (a.VType == TVarRec::vtChar) return std::string_view(&a.VChar, 1);
    return a.VLength >= 0 ? std::string_view(a.VString, static_cast<std::size_t>(a.VLength)) : std::string_view(a.VString);
}

// Text already as wide as asked is left whole. On the right the padding is made of spaces whatever
// fill is, since other characters there could change how a number reads.
void Pad(std::string& text, int width, bool left, char fill = ' ') {
    if (width > 0 && static_cast<int>(text.size()) < width) {
        const std::size_t n = static_cast<std::size_t>(width) - text.size();
        if (left) text.append(n, ' ');
        else text.insert(0, n, fill);
    }
}

// Reads a decimal number at format[i], or '*' from the arguments.
int ReadCount(const char* format, std::size_t& i, const TVarRec* args, int count, int& argIndex, bool& given) {
    // Moves i past what it read and, for '*', argIndex past the argument used. It may read up to
    // the terminating zero, which is not a digit and stops the loop.
    given = false;
    if (format[i] == '*') {
        ++i;
        if (argIndex >= count || args[argIndex].VType != TVarRec::vtInteger) RaiseBadFormat(format);
        given = true;
        // A '*' value may be negative, so it is limited on both sides; what a negative width or
        // precision means is left to the caller.
        return static_cast<int>(std::clamp<Int64>(args[argIndex++].VInteger, -100000, 100000));
    }
    int n = 0;
    while (IsDigit(format[i])) {
        given = true;
        // Capping at each step keeps the product small, so a width of many digits cannot overflow
        // int.
        n = std::min(n * 10 + (format[i] - '0'), 100000);  // widths are capped
        ++i;
    }
    return n;
}

AnsiString DoFormat(const AnsiString& formatText, const TVarRec* args, int count, bool lowerHex) {
    // Walks by length and not to the first zero, but relies on the zero after the text: the
    // lookups below may read format[size] before the end is checked.
    const char* format = formatText.c_str();
    const std::size_t size = static_cast<std::size_t>(formatText.Length());
    std::string out;
    int argIndex = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        ++i;
        if (i >= size) RaiseBadFormat(format);
        if (format[i] == '%') {
            out += '%';
            continue;
        }
        // %[index:][-][width][.precision]type
        bool given = false;
        // Looks ahead, because digits are an argument index only if a ':' follows and a width
        // otherwise: "%1:s" against "%10s".
        std::size_t digitsEnd = i;
        while (IsDigit(format[digitsEnd])) ++digitsEnd;
        if (digitsEnd > i && format[digitsEnd] == ':') {
            // Later specifiers go on from the new position. "%1:s %s" uses the second argument and
            // then the third, and "%1:s %0:s" swaps the first two.
            argIndex = ReadCount(format, i, args, count, argIndex, given);
            ++i;
        }
        bool left = false;
        if (format[i] == '-') {
            left = true;
            ++i;
        }
        const int width = ReadCount(format, i, args, count, argIndex, given);
        // -1 means that no precision was written, which the types below treat differently from an
        // explicit 0.
        int precision = -1;
        if (format[i] == '.') {
            ++i;
            precision = std::max(0, ReadCount(format, i, args, count, argIndex, given));
        }
        // The text ended within a specifier, as in "%5", so there is no type letter to read.
        if (i >= size) RaiseBadFormat(format);
        // The letter's case does not matter: "%X" and "%x" give the same digits, and lowerHex
        // alone decides how they are written.
        char type = static_cast<char>(format[i] >= 'A' && format[i] <= 'Z' ? format[i] - 'A' + 'a' : format[i]);
        if (type == 'i') type = 'd';
        if (argIndex < 0 || argIndex >= count) RaiseBadFormat(format);
        const TVarRec& a = args[argIndex++];
        std::string text;
        switch (type) {
            case 'd':
            case 'u':
            case 'x': {
                std::uint64_t magnitude = 0;
                bool negative = false;
                if (a.VType == TVarRec::vtInteger) {
                    if (type == 'd') {
                        negative = a.VInteger < 0;
                        // Subtracting in unsigned arithmetic also works for the smallest Int64,
                        // which cannot be negated as a signed number.
                        magnitude = negative ? 0 - static_cast<std::uint64_t>(a.VInteger) : static_cast<std::uint64_t>(a.VInteger);
                    } else {
                        // Negative numbers show the bits of the argument's own width, so -1 from a
                        // four-byte integer is 4294967295 with "%u" and FFFFFFFF with "%x".
                        magnitude = HexPattern(a.VInteger, a.VBytes);
                    }
                } else if (a.VType == TVarRec::vtUnsigned) {
                    magnitude = a.VUnsigned;
                } else {
                    RaiseBadFormat(format);
                }
                // For integers the precision is the least number of digits: 255 with "%.4x" gives
                // "00FF".
                text = type == 'x' ? HexDigits(magnitude, precision, !lowerHex) : std::to_string(magnitude);
                if (type != 'x' && static_cast<int>(text.size()) < precision)
                    text.insert(0, static_cast<std::size_t>(std::min(precision, 64)) - text.size(), '0');
                // Added after the zeros, so -5 with "%.3d" is "-005". The width is applied later
                // and pads with spaces in front of the sign.
                if (negative) text.insert(0, 1, '-');
                break;
            }
            case 'e':
            case 'f':
            case 'g':
            case 'n': {
                // Integers are not converted to floating point; passing one to "%f" raises
                // EConvertError.
                if (a.VType != TVarRec::vtExtended) RaiseBadFormat(format);
                const long double v = a.VExtended;
                // For 'e' and 'g' the precision counts significant digits, 15 unless given. For
                // 'f' and 'n' it counts decimals, 2 unless given, with 15 significant digits
                // behind them. 'n' adds the thousand separators.
                if (type == 'e') text = FloatToStrF(v, ffExponent, precision < 0 ? 15 : precision, 3).str();
                else if (type == 'g') text = FloatToStrF(v, ffGeneral, precision < 0 ? 15 : precision, 0).str();
                else if (type == 'f') text = FloatToStrF(v, ffFixed, 15, precision < 0 ? 2 : precision).str();
                else text = FloatToStrF(v, ffNumber, 15, precision < 0 ? 2 : precision).str();
                break;
            }
            case 's': {
                if (a.VType != TVarRec::vtString && a.VType != TVarRec::vtChar) RaiseBadFormat(format);
                std::string_view s = StringArg(a);
                // The precision is an upper limit for strings: "abcdef" with "%.3s" gives "abc".
                if (precision >= 0 && static_cast<std::size_t>(precision) < s.size()) s = s.substr(0, static_cast<std::size_t>(precision));
                text = s;
                break;
            }
            case 'p': {
                if (a.VType != TVarRec::vtPointer) RaiseBadFormat(format);
                // Padded to the full width of a pointer, two digits for each byte, so addresses
                // line up.
                text = HexDigits(reinterpret_cast<std::uintptr_t>(a.VPointer), 2 * static_cast<int>(sizeof(void*)), true);
                break;
            }
            default: RaiseBadFormat(format);
        }
        Pad(text, width, left);
        out += text;
    }
    return AnsiString(std::move(out));
}
}  // namespace

AnsiString FormatArgs(const AnsiString& format, const TVarRec* args, int count) {
    return DoFormat(format, args, count, false);
}

// Differs from FormatArgs only in the letter case of "%x"; pointers keep their upper-case digits.
AnsiString FormatArgsLowerHex(const AnsiString& format, const TVarRec* args, int count) {
    return DoFormat(format, args, count, true);
}

namespace {
// One C float conversion (f e g, upper-case for F E G) of a finite value.
std::string CFloatText(long double v, char conv, int precision, bool alternate) {
    // In ASCII the bit 0x20 tells the lower-case letter from the upper-case one, so the choice of
    // form below needs one letter per conversion.
    const char lower = static_cast<char>(conv | 0x20);
    // Six is the C default. The cap, together with the longest integer part, keeps the text within
    // the large buffer: 4933 + 1 + 4000 characters are less than 10000.
    precision = precision < 0 ? 6 : std::min(precision, 4000);
    // Converted without the sign, which the caller adds itself so that zero padding can go between
    // it and the digits.
    const long double a = std::fabs(v);
    auto convert = [&](char* first, char* last) {
        if (lower == 'f') return std::to_chars(first, last, a, std::chars_format::fixed, precision);
        if (lower == 'e') return std::to_chars(first, last, a, std::chars_format::scientific, precision);
        // As in C, a precision of 0 counts as 1 in the general form.
        return std::to_chars(first, last, a, std::chars_format::general, std::max(precision, 1));
    };
    char small[128];
    std::string large;
    char* first = small;
    std::to_chars_result r = convert(small, small + sizeof small);
    // to_chars reports a buffer that is too short instead of writing past it. Ordinary numbers fit
    // in the small one, so the allocation is made just for the long ones.
    if (r.ec != std::errc()) {
        large.assign(10000, '\0');  // the longest fixed long double has 4933 integer digits
        first = large.data();
        r = convert(first, first + large.size());
        if (r.ec != std::errc()) return "?";
    }
    std::string s(first, r.ptr);
    // The '#' flag keeps a point even when no decimals follow: 3 with "%#.0f" is "3.", and with
    // "%#.0e" the point goes before the exponent, "3.e+00".
    if (alternate && s.find('.') == std::string::npos && lower != 'g') {
        const std::size_t e = s.find('e');
        s.insert(e == std::string::npos ? s.size() : e, 1, '.');
    }
    if (conv != lower)
        for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}
}  // namespace

AnsiString CFormatArgs(const char* format, const TVarRec* args, int count) {
    if (!format) return AnsiString();
    std::string out;
    int argIndex = 0;
    // Hands out the arguments in order and raises EConvertError when the format asks for more than
    // were passed.
    auto next = [&]() -> const TVarRec& {
        if (argIndex >= count) RaiseBadFormat(format);
        return args[argIndex++];
    };
    for (std::size_t i = 0; format[i]; ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        ++i;
        // A '%' at the very end of the text passes through the steps below without matching
        // anything, and is refused where conv turns out to be zero.
        if (format[i] == '%') {
            out += '%';
            continue;
        }
        bool left = false, plus = false, space = false, alternate = false, zeroPad = false;
        // Flags may come in any order and be repeated. A '0' here is the padding flag, so it must
        // be taken before the width is read: "%05d" is the flag and a width of 5.
        for (;; ++i) {
            const char c = format[i];
            if (c == '-') left = true;
            else if (c == '+') plus = true;
            else if (c == ' ') space = true;
            else if (c == '#') alternate = true;
            else if (c == '0') zeroPad = true;
            else break;
        }
        bool given = false;
        int width = ReadCount(format, i, args, count, argIndex, given);
        // As in C, a negative width from '*' means left alignment with the positive width.
        if (width < 0) {
            left = true;
            width = -width;
        }
        int precision = -1;
        if (format[i] == '.') {
            ++i;
            precision = ReadCount(format, i, args, count, argIndex, given);
            // A negative precision from '*' counts as not given. A '.' without digits, on the
            // other hand, is a precision of 0.
            if (precision < 0) precision = -1;
        }
        // Length modifiers are accepted and skipped, because the argument record carries its own
        // type and size.
        while (format[i] == 'h' || format[i] == 'l' || format[i] == 'L' || format[i] == 'q' || format[i] == 'j' ||
               format[i] == 'z' || format[i] == 't')
            ++i;
        const char conv = format[i];
        if (!conv) RaiseBadFormat(format);
        std::string sign, body;
        bool numeric = true;
        switch (conv) {
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                const TVarRec& a = next();
                std::uint64_t magnitude = 0;
                bool negative = false;
                if (a.VType == TVarRec::vtInteger) {
                    if (conv == 'd' || conv == 'i') {
                        negative = a.VInteger < 0;
                        magnitude = negative ? 0 - static_cast<std::uint64_t>(a.VInteger) : static_cast<std::uint64_t>(a.VInteger);
                    } else {
                        magnitude = HexPattern(a.VInteger, a.VBytes);
                    }
                } else if (a.VType == TVarRec::vtUnsigned) {
                    magnitude = a.VUnsigned;
                } else if (a.VType == TVarRec::vtChar) {
                    // Going through unsigned char gives a code from 0 to 255, also where plain
                    // char is signed.
                    magnitude = static_cast<unsigned char>(a.VChar);
                } else {
                    RaiseBadFormat(format);
                }
                const int base = conv == 'o' ? 8 : (conv == 'x' || conv == 'X') ? 16 : 10;
                // Octal is the longest form: 64 bits take 22 digits.
                char buf[24];
                const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, base);
                body.assign(buf, r.ptr);
                if (conv == 'X')
                    for (char& c : body) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
                // The C rule that zero with a precision of 0 prints no digits at all.
                if (precision == 0 && magnitude == 0) body.clear();
                if (precision > static_cast<int>(body.size()))
                    body.insert(0, static_cast<std::size_t>(std::min(precision, 4000)) - body.size(), '0');
                // Comes after the precision zeros, so a number already starting with '0' gets no
                // second one. 8 with "%#o" is "010".
                if (alternate && conv == 'o' && (body.empty() || body[0] != '0')) body.insert(0, 1, '0');
                // '+' wins over the space flag, and both apply to signed conversions only.
                if (negative) sign = "-";
                else if ((conv == 'd' || conv == 'i') && plus) sign = "+";
                else if ((conv == 'd' || conv == 'i') && space) sign = " ";
                // The prefix is put with the sign so that padding zeros fall behind it: 255 with
                // "%#06x" is "0x00ff".
                if (alternate && magnitude != 0 && (conv == 'x' || conv == 'X')) sign += conv == 'x' ? "0x" : "0X";
                // As in C, a precision given for an integer switches the '0' flag off, and the
                // width is then filled with spaces.
                if (precision >= 0) zeroPad = false;
                break;
            }
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G': {
                const TVarRec& a = next();
                if (a.VType != TVarRec::vtExtended) RaiseBadFormat(format);
                const long double v = a.VExtended;
                // Tests the sign bit, so negative zero prints as "-0.000000" here, unlike in
                // Format, where zero has no sign.
                if (std::signbit(v)) sign = "-";
                else if (plus) sign = "+";
                else if (space) sign = " ";
                if (std::isnan(v) || std::isinf(v)) {
                    body = std::isnan(v) ? "nan" : "inf";
                    if (conv >= 'A' && conv <= 'Z') body = std::isnan(v) ? "NAN" : "INF";
                    // Zeros in front of "inf" or "nan" would make no sense, so they are padded
                    // with spaces.
                    zeroPad = false;
                } else {
                    body = CFloatText(v, conv, precision, alternate);
                }
                break;
            }
            case 'c':
            case 's': {
                numeric = false;
                const TVarRec& a = next();
                // An integer passed for "%c" is taken as a character code, as in C.
                if (conv == 'c' && a.VType == TVarRec::vtInteger) {
                    body.assign(1, static_cast<char>(a.VInteger));
                } else if (a.VType == TVarRec::vtChar || (conv == 's' && a.VType == TVarRec::vtString)) {
                    std::string_view s = StringArg(a);
                    if (conv == 's' && precision >= 0 && static_cast<std::size_t>(precision) < s.size())
                        s = s.substr(0, static_cast<std::size_t>(precision));
                    body = s;
                } else {
                    RaiseBadFormat(format);
                }
                break;
            }
            case 'p': {
                numeric = false;
                const TVarRec& a = next();
                if (a.VType != TVarRec::vtPointer) RaiseBadFormat(format);
                // A null pointer prints as "(nil)", as glibc does; other addresses are lower-case
                // hex without leading zeros.
                body = a.VPointer ? "0x" + HexDigits(reinterpret_cast<std::uintptr_t>(a.VPointer), 1, false) : "(nil)";
                break;
            }
            default: RaiseBadFormat(format);  // also %n: nothing is ever written through an argument
        }
        std::string text;
        const int length = static_cast<int>(sign.size() + body.size());
        // The zeros go between sign and digits: -42 with "%05d" is "-0042". Left alignment
        // overrides the '0' flag, and after this the call to Pad finds nothing left to fill.
        if (numeric && zeroPad && !left && width > length) text = sign + std::string(static_cast<std::size_t>(width - length), '0') + body;
        else text = sign + body;
        Pad(text, std::min(width, 100000), left);
        out += text;
    }
    return AnsiString(std::move(out));
}

// ---------------------------------------------------------------------------
// String routines

namespace {
unsigned char AsciiUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

unsigned char AnsiLowerByte(unsigned char c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
    // The block C0..DF has its lower-case letters exactly 0x20 above, the opposite of the
    // subtraction in AnsiUpperByte.
    if (c >= 0xC0 && c <= 0xDF) return static_cast<unsigned char>(c + 0x20);
    // Searches for the byte whose upper case is c, so the irregular pairs are listed in
    // AnsiUpperByte alone and the two directions cannot disagree. 0xA8 finds 0xB8 this way. The
    // test b != c keeps a byte from matching itself.
    for (int b = 0x80; b < 0xC0; ++b)
        if (b != c && AnsiUpperByte(static_cast<unsigned char>(b)) == c) return static_cast<unsigned char>(b);
    return c;
}

// A letter is whatever has two cases in the tables here, so digits and punctuation are not
// letters.
bool IsAnsiLetter(unsigned char c) { return AnsiUpperByte(c) != AnsiLowerByte(c); }

// Alphabetical key: letters by their upper case, with Ё sorted right after Е.
int AnsiSortKey(unsigned char c) {
    // Doubling the codes leaves a free odd number after each letter. Е is 0xC5 * 2 = 394 and Ж is
    // 396, so Ё fits between them as 395.
    const unsigned char u = AnsiUpperByte(c);
    if (u == 0xA8) return 0xC5 * 2 + 1;
    return u * 2;
}

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Compares unsigned values, so bytes from 0x80 up come after ASCII even where char is signed. If
// one text is the beginning of the other, the shorter comes first.
int CompareBytes(std::string_view a, std::string_view b, unsigned char (*fold)(unsigned char)) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = fold(static_cast<unsigned char>(a[i]));
        const int y = fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

unsigned char Identity(unsigned char c) { return c; }
}  // namespace

// Code page 1251 letter case: the Cyrillic block C0..FF and the letters of
// 80..BF in their pairs.
unsigned char AnsiUpperByte(unsigned char c) {
    if (c < 0x80) return AsciiUpper(c);
    if (c >= 0xE0) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
        // These pairs have no common distance, so they are listed one by one. Bytes that are
        // already upper case, or have no case, fall through to the default and stay as they are.
        case 0x90: return 0x80;
        case 0x83: return 0x81;
        case 0x9A: return 0x8A;
        case 0x9C: return 0x8C;
        case 0x9D: return 0x8D;
        case 0x9E: return 0x8E;
        case 0x9F: return 0x8F;
        case 0xA2: return 0xA1;
        case 0xBC: return 0xA3;
        case 0xB4: return 0xA5;
        case 0xB8: return 0xA8;
        case 0xBA: return 0xAA;
        case 0xBF: return 0xAF;
        case 0xB3: return 0xB2;
        case 0xBE: return 0xBD;
        default: return c;
    }
}


AnsiString UpperCase(const AnsiString& s) { return s.UpperCase(); }
AnsiString LowerCase(const AnsiString& s) { return s.LowerCase(); }
// Plain byte order, in which all ASCII capitals come before the small letters: "B" is less than
// "a".
int CompareStr(const AnsiString& a, const AnsiString& b) { return CompareBytes(a.view(), b.view(), Identity); }
// Folds ASCII letters only. Cyrillic texts that differ in case compare as different here;
// AnsiCompareText treats them as equal.
int CompareText(const AnsiString& a, const AnsiString& b) { return CompareBytes(a.view(), b.view(), AsciiUpper); }
bool SameText(const AnsiString& a, const AnsiString& b) { return CompareText(a, b) == 0; }
bool SameStr(const AnsiString& a, const AnsiString& b) { return a == b; }

// Each byte is replaced by one byte, so the length and all positions stay the same. StringReplace
// depends on this.
AnsiString AnsiUpperCase(const AnsiString& s) {
    std::string r = s.str();
    for (char& c : r) c = static_cast<char>(AnsiUpperByte(static_cast<unsigned char>(c)));
    return AnsiString(std::move(r));
}

AnsiString AnsiLowerCase(const AnsiString& s) {
    std::string r = s.str();
    for (char& c : r) c = static_cast<char>(AnsiLowerByte(static_cast<unsigned char>(c)));
    return AnsiString(std::move(r));
}

// Uses alphabetical keys rather than raw codes, so letter case is ignored and Ё takes its place in
// the alphabet.
int AnsiCompareText(const AnsiString& a, const AnsiString& b) {
    const std::size_t n = std::min(a.str().size(), b.str().size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = AnsiSortKey(static_cast<unsigned char>(a.str()[i]));
        const int y = AnsiSortKey(static_cast<unsigned char>(b.str()[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return Sign(a.Length() - b.Length());
}

// Alphabetical first; of two texts that differ only in case, lower case first.
int AnsiCompareStr(const AnsiString& a, const AnsiString& b) {
    if (const int c = AnsiCompareText(a, b)) return c;
    // A zero from AnsiCompareText means the lengths are equal too, so the length of one text is
    // enough for both.
    const std::size_t n = a.str().size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a.str()[i]);
        const auto y = static_cast<unsigned char>(b.str()[i]);
        // The sort keys are equal at each position, so two different bytes can only be the two
        // cases of one letter. The first such place decides: "abc" comes before "Abc".
        if (x != y) {
            const bool xLower = IsAnsiLetter(x) && AnsiLowerByte(x) == x;
            return xLower ? -1 : 1;
        }
    }
    return 0;
}

bool AnsiSameText(const AnsiString& a, const AnsiString& b) { return AnsiCompareText(a, b) == 0; }
bool AnsiSameStr(const AnsiString& a, const AnsiString& b) { return a == b; }
int AnsiPos(const AnsiString& sub, const AnsiString& s) { return s.Pos(sub); }

AnsiString Trim(const AnsiString& s) { return s.Trim(); }
AnsiString TrimLeft(const AnsiString& s) { return s.TrimLeft(); }
AnsiString TrimRight(const AnsiString& s) { return s.TrimRight(); }

AnsiString StringReplace(const AnsiString& s, const AnsiString& oldPattern, const AnsiString& newPattern,
                         TReplaceFlags flags) {
    // An empty pattern would be found at every position without moving on, and replacing all would
    // not end.
    if (oldPattern.IsEmpty()) return s;
    const bool ignoreCase = flags.Contains(rfIgnoreCase);
    // The upper-case copies serve for searching only. They have the same length as the originals,
    // so a position found in hay is valid in s.
    const std::string hay = ignoreCase ? AnsiUpperCase(s).str() : s.str();
    const std::string needle = ignoreCase ? AnsiUpperCase(oldPattern).str() : oldPattern.str();
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = hay.find(needle, from);
        if (at == std::string::npos) break;
        // Copied from s and not from hay, so the text between the matches keeps its letter case.
        out.append(s.str(), from, at - from);
        out += newPattern.str();
        // Continues behind the match, and the inserted text is not searched again: replacing "aa"
        // by "a" in "aaaa" gives "aa".
        from = at + needle.size();
        if (!flags.Contains(rfReplaceAll)) break;
    }
    out.append(s.str(), from, std::string::npos);
    return AnsiString(std::move(out));
}

AnsiString ReplaceChar(const AnsiString& s, char oldChar, char newChar) {
    std::string r = s.str();
    // A zero as the new character means removal, so the result can be shorter than the input.
    if (newChar == '\0') r.erase(std::remove(r.begin(), r.end(), oldChar), r.end());
    else std::replace(r.begin(), r.end(), oldChar, newChar);
    return AnsiString(std::move(r));
}

// Quotes inside the text are doubled, which is what AnsiDequotedStr undoes: it's becomes 'it''s'.
AnsiString AnsiQuotedStr(const AnsiString& s, char quote) {
    std::string r(1, quote);
    for (char c : s.str()) {
        r += c;
        if (c == quote) r += c;
    }
    r += quote;
    return AnsiString(std::move(r));
}

AnsiString QuotedStr(const AnsiString& s) { return AnsiQuotedStr(s, '\''); }

AnsiString AnsiDequotedStr(const AnsiString& s, char quote) {
    const std::string& t = s.str();
    // Text that does not begin with the quote is returned unchanged, so unquoted values can be
    // passed in too.
    if (t.empty() || t.front() != quote) return s;
    std::string r;
    std::size_t i = 1;
    for (; i < t.size(); ++i) {
        if (t[i] == quote) {
            // A doubled quote stands for one quote, and the second is skipped so that it is not
            // taken for the closing one.
            if (i + 1 < t.size() && t[i + 1] == quote) {
                r += quote;
                ++i;
            } else {
                return AnsiString(std::move(r));  // closing quote: the rest is ignored
            }
        } else {
            r += t[i];
        }
    }
    return s;  // no closing quote: not a quoted text
}

int LastDelimiter(const AnsiString& delimiters, const AnsiString& s) {
    const std::size_t at = s.str().find_last_of(delimiters.str());
    // Positions count from 1 and 0 means none: the last '/' in "a/b/c" is at position 4.
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

bool IsDelimiter(const AnsiString& delimiters, const AnsiString& s, int index) {
    // An index outside the text gives false, so a caller may pass the 0 that LastDelimiter returns
    // for no match.
    if (index < 1 || index > s.Length()) return false;
    return delimiters.str().find(s.str()[static_cast<std::size_t>(index - 1)]) != std::string::npos;
}

AnsiString AdjustLineBreaks(const AnsiString& s) {
    std::string r;
    const std::string& t = s.str();
    r.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r') {
            r += "\r\n";
            // An existing pair is taken as one break, so text that already has CR LF is not
            // changed and a second call has no further effect. A lone CR or a lone LF becomes a
            // pair.
            if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
        } else if (t[i] == '\n') {
            r += "\r\n";
        } else {
            r += t[i];
        }
    }
    return AnsiString(std::move(r));
}

bool IsValidIdent(const AnsiString& s) {
    if (s.IsEmpty()) return false;
    for (int i = 0; i < s.Length(); ++i) {
        const char c = s.str()[static_cast<std::size_t>(i)];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        // Digits are allowed from the second character on, so "a1" is valid and "1a" is not.
        // Letters are ASCII only, and a dot is refused, so a qualified name does not pass.
        if (!letter && !(i > 0 && IsDigit(c))) return false;
    }
    return true;
}
