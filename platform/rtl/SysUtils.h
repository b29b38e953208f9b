// SysUtils: the class library's runtime utilities: the exception classes every
// unit raises, the process-wide format settings, text <-> number conversion
// (never through the C locale), the type-safe Format and the C-printf-style
// formatter for result files, and the string routines.
#pragma once

#include "platform/rtl/System.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

// ---------------------------------------------------------------------------
// Exceptions. Class tests are made with dynamic_cast / catch by type.

// Raised by every failed text -> value conversion and by Format on a bad
// pattern or an argument of the wrong type.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
// Bad list index, duplicates, sorted-list insert.
class EListError : public Exception {
public:
    using Exception::Exception;
};
class EStringListError : public EListError {
public:
    using EListError::EListError;
};
// The silent exception: unwinds the current operation, never shown.
class EAbort : public Exception {
public:
    using Exception::Exception;
};
class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};
class EAbstractError : public Exception {
public:
    using Exception::Exception;
};
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};
class EInOutError : public Exception {
public:
    using Exception::Exception;
    int ErrorCode = 0;
};
class EMathError : public Exception {
public:
    using Exception::Exception;
};
class EInvalidOp : public EMathError {
public:
    using EMathError::EMathError;
};
class EZeroDivide : public EMathError {
public:
    using EMathError::EMathError;
};
class EOverflow : public EMathError {
public:
    using EMathError::EMathError;
};
class EInvalidCast : public Exception {
public:
    using Exception::Exception;
};
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// Raises EAbort with the text "Operation aborted".
[[noreturn]] void Abort();
// Raises EAssertionFailed when the condition is false; the message is English.
void Assert(bool condition, const AnsiString& message = "Assertion failed");
// Raises EAbstractError ("Abstract Error").
[[noreturn]] void AbstractError();

// ---------------------------------------------------------------------------
// Process-wide format settings. Every routine below reads them at call time;
// code may change them (the entry routine sets DecimalSeparator to '.').
// Initial values are fixed so that behaviour does not depend on the machine:
//   DecimalSeparator '.', ThousandSeparator ',', DateSeparator '.',
//   TimeSeparator ':', ShortDateFormat "dd/mm/yyyy", LongDateFormat
//   "d mmmm yyyy", ShortTimeFormat "hh:nn", LongTimeFormat "hh:nn:ss",
//   TimeAMString "AM", TimePMString "PM", CurrencyString "$", English
//   month and day names,
//   TwoDigitYearCenturyWindow 50 (a two-digit year lands in the 100 years
//   that start 50 years before the current one), FirstWeekDay 0 (Monday).
// In patterns "/" stands for DateSeparator and ":" for TimeSeparator.
struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char DateSeparator = '.';
    char TimeSeparator = ':';
    AnsiString ShortDateFormat;
    AnsiString LongDateFormat;
    AnsiString ShortTimeFormat;
    AnsiString LongTimeFormat;
    AnsiString TimeAMString;
    AnsiString TimePMString;
    AnsiString CurrencyString;
    AnsiString ShortMonthNames[12];  // [0] = January
    AnsiString LongMonthNames[12];
    AnsiString ShortDayNames[7];     // [0] = Sunday
    AnsiString LongDayNames[7];
    int FirstWeekDay = 0;            // 0 = Monday
    Word TwoDigitYearCenturyWindow = 50;
};

extern TFormatSettings FormatSettings;

// The fields under their own names, so code can write DecimalSeparator = '.'.
inline char& DecimalSeparator = FormatSettings.DecimalSeparator;
inline char& ThousandSeparator = FormatSettings.ThousandSeparator;
inline char& DateSeparator = FormatSettings.DateSeparator;
inline char& TimeSeparator = FormatSettings.TimeSeparator;
inline AnsiString& ShortDateFormat = FormatSettings.ShortDateFormat;
inline AnsiString& LongDateFormat = FormatSettings.LongDateFormat;
inline AnsiString& ShortTimeFormat = FormatSettings.ShortTimeFormat;
inline AnsiString& LongTimeFormat = FormatSettings.LongTimeFormat;
inline AnsiString& TimeAMString = FormatSettings.TimeAMString;
inline AnsiString& TimePMString = FormatSettings.TimePMString;
inline AnsiString& CurrencyString = FormatSettings.CurrencyString;
inline Word& TwoDigitYearCenturyWindow = FormatSettings.TwoDigitYearCenturyWindow;

// The fixed defaults described above.
TFormatSettings DefaultFormatSettings();
// Defaults taken from the user's locale (decimal, date and time separators,
// date and time patterns converted to this library's letters, AM/PM, the
// currency symbol (its ISO code when code page 1251 lacks the symbol), month
// and day names, first weekday). The thousand separator stays ',' unless
// that is the decimal separator, then it is '.'.
// An empty name means the user's locale, else a name such as "de_DE".
TFormatSettings LocaleFormatSettings(const AnsiString& localeName = AnsiString());
// Whether the primary language of the system's locale is Japanese.
bool SystemLocaleIsJapanese();
// Makes a settings record usable: a thousand separator equal to the decimal
// separator would make "5.500" read back as 5.5, so it becomes ',' or '.'.
void NormalizeFormatSettings(TFormatSettings& settings);

// ---------------------------------------------------------------------------
// Text -> number. Strict: optional blanks around, optional sign, digits with
// at most one DecimalSeparator, optional exponent E/e[+-]digits. Anything else
// (empty text, grouping, "inf", "nan", hex, trailing junk, overflow) fails
// with EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(const AnsiString& s);
double StrToFloat(const AnsiString& s, const TFormatSettings& settings);
double StrToFloatDef(const AnsiString& s, double def);
bool TryStrToFloat(const AnsiString& s, double& value);
bool TryStrToFloat(const AnsiString& s, double& value, const TFormatSettings& settings);
bool TryStrToFloat(const AnsiString& s, long double& value);

// Integers: optional blanks and sign, decimal digits within the type's range,
// or "$"/"0x" + hex digits taken as the type's bit pattern ("$FFFFFFFF" is -1
// for int). Failure raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(const AnsiString& s);
int StrToIntDef(const AnsiString& s, int def);
bool TryStrToInt(const AnsiString& s, int& value);
Int64 StrToInt64(const AnsiString& s);
Int64 StrToInt64Def(const AnsiString& s, Int64 def);
bool TryStrToInt64(const AnsiString& s, Int64& value);

// "0"/"False" -> false, nonzero number/"True" -> true (case-insensitive).
bool StrToBool(const AnsiString& s);
bool StrToBoolDef(const AnsiString& s, bool def);
bool TryStrToBool(const AnsiString& s, bool& value);
// "True"/"False" when useBoolStrs, else "-1"/"0".
AnsiString BoolToStr(bool value, bool useBoolStrs = false);

// ---------------------------------------------------------------------------
// Number -> text. Non-finite values give "NAN", "INF", "-INF".
AnsiString IntToStr(Int64 value);
AnsiString UIntToStr(std::uint64_t value);
template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>)
AnsiString IntToStr(T value) {
    if constexpr (std::is_signed_v<T>) return IntToStr(static_cast<Int64>(value));
    else return UIntToStr(static_cast<std::uint64_t>(value));
}

// Upper-case hex with at least `digits` digits; negatives show the two's
// complement bits of their type (IntToHex(-1, 2) is "FFFFFFFF").
AnsiString IntToHexBits(std::uint64_t bits, int digits);
template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>)
AnsiString IntToHex(T value, int digits) {
    return IntToHexBits(static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value)), digits);
}

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// General format with 15 significant digits: fixed notation when
// 1E-5 <= |x| < 1E15, else "d.dddE-n"; no trailing zeros, no needless point.
AnsiString FloatToStr(long double value);
AnsiString FloatToStr(long double value, const TFormatSettings& settings);
// precision = significant digits (1..18); digits = decimals (ffFixed,
// ffNumber) or the least number of exponent digits (ffExponent, ffGeneral).
// ffFixed and ffNumber switch to ffExponent when the integer part has more
// than precision digits. Halves round away from zero.
AnsiString FloatToStrF(long double value, TFloatFormat format, int precision, int digits);
AnsiString FloatToStrF(long double value, TFloatFormat format, int precision, int digits,
                       const TFormatSettings& settings);
// Pattern formatting. Sections "positive;negative;zero": an empty or missing
// negative or zero section uses the positive one (negatives then get "-"); a
// given negative section gets no "-"; an empty positive section or pattern
// gives FloatToStr. "0" digit, "#" optional digit, the first "." the decimal
// point, "," anywhere groups by three, "E+0"/"E-0" exponent, '...' and "..."
// literals, anything else copied. Halves round away from zero on the first 15
// significant digits (0.125 -> "0.13" and 1.005 -> "1.01" for "0.00"); a
// value that rounds to zero is formatted as zero (no "-0.0"). Beyond 1E18
// without an exponent the general format is used.
AnsiString FormatFloat(const AnsiString& format, long double value);
AnsiString FormatFloat(const AnsiString& format, long double value, const TFormatSettings& settings);

// Patterns stored with "," and "." <-> the current thousand and decimal
// separators (unchanged when both are equal).
AnsiString StoredToLocalFormat(const AnsiString& format);
AnsiString LocalToStoredFormat(const AnsiString& format);

// ---------------------------------------------------------------------------
// Format: the class library's pattern formatting, type-checked. Specifiers
// %[index:][-][width][.precision]type with type d (or i) u x s f e g n p and %%;
// '*' takes width or precision from an integer argument. %x is upper case.
// Floats use DecimalSeparator; %n and %m group with ThousandSeparator.
// Floats round half away from zero on their first 15 significant digits,
// like FloatToStr shows them. A missing argument or one of the wrong type
// raises EConvertError "Format '<pattern>' invalid or incompatible with
// argument", never undefined behaviour.
// The argument text is data, never a pattern.

// One argument of Format or CFormat, holding its kind and value.
class TVarRec {
public:
    enum Kind { vtInteger, vtUnsigned, vtExtended, vtString, vtChar, vtPointer };

    template <class T>
        requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>)
    TVarRec(T v) {
        VBytes = static_cast<int>(sizeof(T));
        if constexpr (std::is_signed_v<T>) {
            VType = vtInteger;
            VInteger = static_cast<Int64>(v);
        } else {
            VType = vtUnsigned;
            VUnsigned = static_cast<std::uint64_t>(v);
        }
    }
    template <class T>
        requires std::floating_point<T>
    TVarRec(T v) : VType(vtExtended), VExtended(static_cast<long double>(v)) {}
    TVarRec(char c) : VType(vtChar), VChar(c) {}
    TVarRec(const char* s) : VType(vtString), VString(s ? s : "") {}
    TVarRec(const AnsiString& s) : VType(vtString), VString(s.c_str()), VLength(s.Length()) {}
    TVarRec(const std::string& s) : VType(vtString), VString(s.c_str()), VLength(static_cast<int>(s.size())) {}
    TVarRec(std::string_view s) : VType(vtString), VString(s.data()), VLength(static_cast<int>(s.size())) {}
    TVarRec(const void* p) : VType(vtPointer), VPointer(p) {}
    TVarRec(bool) = delete;  // a bool is no number here; convert explicitly
    TVarRec(std::nullptr_t) = delete;

    Kind VType;
    union {
        Int64 VInteger;
        std::uint64_t VUnsigned;
        long double VExtended;
        const char* VString;
        char VChar;
        const void* VPointer;
    };
    int VLength = -1;  // for VString: byte count, or -1 for NUL-terminated
    int VBytes = 8;    // for integers: the argument's size (hex shows its bits)
};

AnsiString FormatArgs(const AnsiString& format, const TVarRec* args, int count);
// Same, with %x in lower case (for the few texts that want it).
AnsiString FormatArgsLowerHex(const AnsiString& format, const TVarRec* args, int count);

template <class... Args>
AnsiString Format(const AnsiString& format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(format, nullptr, 0);
    } else {
        const TVarRec list[] = {TVarRec(args)...};
        return FormatArgs(format, list, static_cast<int>(sizeof...(Args)));
    }
}

template <class... Args>
AnsiString FormatLowerHex(const AnsiString& format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgsLowerHex(format, nullptr, 0);
    } else {
        const TVarRec list[] = {TVarRec(args)...};
        return FormatArgsLowerHex(format, list, static_cast<int>(sizeof...(Args)));
    }
}

// ---------------------------------------------------------------------------
// CFormat: C printf semantics for the text written into result and log files,
// always with "." and never through the C locale. Flags "-+ #0", width,
// precision, '*', length modifiers (h l ll z j t L, ignored), conversions
// d i u o x X c s f F e E g G p and %%. Type-checked like Format.
AnsiString CFormatArgs(const char* format, const TVarRec* args, int count);

template <class... Args>
AnsiString CFormat(const char* format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return CFormatArgs(format, nullptr, 0);
    } else {
        const TVarRec list[] = {TVarRec(args)...};
        return CFormatArgs(format, list, static_cast<int>(sizeof...(Args)));
    }
}

// snprintf semantics: writes at most size-1 bytes and a terminating NUL into
// buffer, returns the full length the text would have had.
template <class... Args>
int CFormatBuf(char* buffer, std::size_t size, const char* format, const Args&... args) {
    const AnsiString text = CFormat(format, args...);
    if (buffer && size > 0) {
        const std::size_t n = std::min<std::size_t>(size - 1, static_cast<std::size_t>(text.Length()));
        text.str().copy(buffer, n);
        buffer[n] = '\0';
    }
    return text.Length();
}

// ---------------------------------------------------------------------------
// String routines. The plain forms are ASCII-only (bytes >= 0x80 unchanged
// and compared as unsigned); the Ansi forms also know the Cyrillic letters of
// code page 1251.
AnsiString UpperCase(const AnsiString& s);
AnsiString LowerCase(const AnsiString& s);
int CompareStr(const AnsiString& a, const AnsiString& b);   // <0, 0, >0
int CompareText(const AnsiString& a, const AnsiString& b);  // ignoring ASCII case
bool SameText(const AnsiString& a, const AnsiString& b);
bool SameStr(const AnsiString& a, const AnsiString& b);
// Upper case of one code page 1251 byte: Latin and Cyrillic letters.
unsigned char AnsiUpperByte(unsigned char c);
AnsiString AnsiUpperCase(const AnsiString& s);
AnsiString AnsiLowerCase(const AnsiString& s);
int AnsiCompareStr(const AnsiString& a, const AnsiString& b);
int AnsiCompareText(const AnsiString& a, const AnsiString& b);
bool AnsiSameText(const AnsiString& a, const AnsiString& b);
bool AnsiSameStr(const AnsiString& a, const AnsiString& b);
int AnsiPos(const AnsiString& sub, const AnsiString& s);

AnsiString Trim(const AnsiString& s);
AnsiString TrimLeft(const AnsiString& s);
AnsiString TrimRight(const AnsiString& s);

enum class TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
using enum TReplaceFlag;
struct TReplaceFlags {
    TReplaceFlags() = default;
    TReplaceFlags(TReplaceFlag f) : Bits(static_cast<int>(f)) {}
    TReplaceFlags(std::initializer_list<TReplaceFlag> flags) {
        for (TReplaceFlag f : flags) Bits |= static_cast<int>(f);
    }
    bool Contains(TReplaceFlag f) const { return (Bits & static_cast<int>(f)) != 0; }
    int Bits = 0;
};
// The replacement text is inserted as is and never searched again.
AnsiString StringReplace(const AnsiString& s, const AnsiString& oldPattern, const AnsiString& newPattern,
                         TReplaceFlags flags);
// Every occurrence of one byte replaced by another; a zero replacement deletes them.
AnsiString ReplaceChar(const AnsiString& s, char oldChar, char newChar);

AnsiString QuotedStr(const AnsiString& s);                    // 'it''s'
AnsiString AnsiQuotedStr(const AnsiString& s, char quote);
// Removes surrounding quotes and undoubles inner ones; unquoted text is
// returned unchanged.
AnsiString AnsiDequotedStr(const AnsiString& s, char quote);

// 1-based index of the last byte of s that is in delimiters, 0 when none.
int LastDelimiter(const AnsiString& delimiters, const AnsiString& s);
bool IsDelimiter(const AnsiString& delimiters, const AnsiString& s, int index);
// Line breaks (CR, LF, CR LF) normalised to CR LF.
AnsiString AdjustLineBreaks(const AnsiString& s);
bool IsValidIdent(const AnsiString& s);

// The date and time routines (FormatDateTime, Now, EncodeDate...) belong to
// the same runtime; code that includes SysUtils sees them too.
#include "platform/rtl/DateUtils.h"
