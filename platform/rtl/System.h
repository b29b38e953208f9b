// System: the class library's basic types: the 8-bit string in code page 1251
// with 1-based positions, the integer and float aliases the units use, and the
// base of every exception.
#pragma once

#include <compare>
#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

using Byte = std::uint8_t;
using ShortInt = std::int8_t;
using SmallInt = std::int16_t;
using Word = std::uint16_t;
using LongInt = std::int32_t;
using LongWord = std::uint32_t;
using Cardinal = std::uint32_t;
using Int64 = std::int64_t;
using Single = float;
using Double = double;
using Extended = long double;
// Days since 1899-12-30 00:00; the fraction is the time of day.
using TDateTime = double;

// Text as the program keeps it: bytes of code page 1251. Positions are 1-based
// and every routine is total: a start below 1 acts as 1, a start past the end or
// a count <= 0 gives an empty result or no change. Conversion to UTF-8 happens
// only at the edges (screen, file names, clipboard).
class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* s) : FData(s ? s : "") {}
    AnsiString(const char* s, int length);
    AnsiString(std::string s) : FData(std::move(s)) {}
    AnsiString(std::string_view s) : FData(s) {}
    explicit AnsiString(char c) : FData(1, c) {}

    int Length() const noexcept { return static_cast<int>(FData.size()); }
    bool IsEmpty() const noexcept { return FData.empty(); }
    const char* c_str() const noexcept { return FData.c_str(); }
    const char* data() const noexcept { return FData.data(); }

    // 1-based byte access; an index outside 1..Length raises ERangeError.
    char operator[](int index) const;
    char& operator[](int index);

    AnsiString SubString(int index, int count) const;
    int Pos(const AnsiString& sub) const;           // 0 when absent
    AnsiString& Delete(int index, int count);
    AnsiString& Insert(const AnsiString& s, int index);
    void SetLength(int length);

    AnsiString Trim() const;
    AnsiString TrimLeft() const;
    AnsiString TrimRight() const;
    AnsiString UpperCase() const;                   // ASCII letters only
    AnsiString LowerCase() const;

    int ToInt() const;                              // raises EConvertError
    int ToIntDef(int def) const;
    double ToDouble() const;                        // raises EConvertError

    AnsiString& operator+=(const AnsiString& s) { FData += s.FData; return *this; }
    AnsiString& operator+=(const char* s) { if (s) FData += s; return *this; }
    AnsiString& operator+=(char c) { FData += c; return *this; }

    friend AnsiString operator+(const AnsiString& a, const AnsiString& b) { return AnsiString(a.FData + b.FData); }
    friend AnsiString operator+(const AnsiString& a, const char* b) { AnsiString r(a); r += b; return r; }
    friend AnsiString operator+(const char* a, const AnsiString& b) { AnsiString r(a); r += b; return r; }
    friend AnsiString operator+(const AnsiString& a, char b) { AnsiString r(a); r += b; return r; }
    friend AnsiString operator+(char a, const AnsiString& b) { AnsiString r(a); r += b; return r; }

    // Byte-wise comparison, bytes taken as unsigned.
    friend bool operator==(const AnsiString& a, const AnsiString& b) noexcept { return a.FData == b.FData; }
    friend bool operator==(const AnsiString& a, const char* b) noexcept { return a.FData == (b ? b : ""); }
    friend std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b) noexcept;

    const std::string& str() const noexcept { return FData; }
    std::string& str() noexcept { return FData; }
    std::string_view view() const noexcept { return FData; }

    // Code page 1251 <-> UTF-8 through the built-in table.
    static AnsiString FromUtf8(std::string_view utf8);
    // A u8"..." literal: how the sources write a non-ASCII text, since every
    // compiler keeps it UTF-8 whatever its narrow character set.
    static AnsiString FromUtf8(std::u8string_view utf8) {
        return FromUtf8(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
    }
    std::string ToUtf8() const;

private:
    std::string FData;
};

using String = AnsiString;

// The Unicode character of one code page 1251 byte (the table's own).
char16_t AnsiCharToUnicode(unsigned char b);

// The Pascal string routines over AnsiString (1-based, total).
AnsiString Copy(const AnsiString& s, int index, int count);
int Pos(const AnsiString& sub, const AnsiString& s);
void Delete(AnsiString& s, int index, int count);
void Insert(const AnsiString& sub, AnsiString& s, int index);
inline int Length(const AnsiString& s) noexcept { return s.Length(); }
AnsiString StringOfChar(char c, int count);

// How test frameworks print an AnsiString.
void PrintTo(const AnsiString& s, std::ostream* os);

template <>
struct std::hash<AnsiString> {
    std::size_t operator()(const AnsiString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};

// Base of every exception of the system: a message text in code page 1251.
class Exception : public std::exception {
public:
    explicit Exception(const AnsiString& message) : Message(message) {}
    ~Exception() override = default;
    const char* what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
};

// Raised by out-of-range string and list positions.
class ERangeError : public Exception {
public:
    using Exception::Exception;
};
