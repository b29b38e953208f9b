// System: AnsiString's positional routines (every one is total: positions are
// clamped, never undefined) and its code page 1251 <-> UTF-8 conversion.
#include "platform/rtl/System.h"

#include <algorithm>
#include <ostream>

namespace {
// Clamp a 1-based (index, count) pair to a 0-based [begin, begin+len) range.
bool ClampRange(int size, int index, int count, int& begin, int& len) {
    // Only the start moves; the count is not reduced to match. Index -2 with count 3 gives begin 0
    // and len 3, the first three bytes.
    if (index < 1) index = 1;
    if (count <= 0 || index > size) return false;
    begin = index - 1;
    // Subtracting from the size keeps a huge count from overflowing, which index + count could do.
    // Size 5, index 4, count 100 gives begin 3 and len 2.
    len = std::min(count, size - begin);
    return true;
}

// The cast is essential: where char is signed, bytes from 0x80 up are negative and would compare
// below a space, so the trimming routines would strip Cyrillic letters.
bool IsSpaceOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

AnsiString::AnsiString(const char* s, int length) {
    if (s && length > 0) FData.assign(s, static_cast<std::size_t>(length));
}

char AnsiString::operator[](int index) const {
    if (index < 1 || index > Length()) throw ERangeError("Range check error");
    return FData[static_cast<std::size_t>(index - 1)];
}

// The reference points into FData, so it must not be kept across a call that changes the length.
char& AnsiString::operator[](int index) {
    if (index < 1 || index > Length()) throw ERangeError("Range check error");
    return FData[static_cast<std::size_t>(index - 1)];
}

AnsiString AnsiString::SubString(int index, int count) const {
    int begin = 0, len = 0;
    if (!ClampRange(Length(), index, count, begin, len)) return AnsiString();
    return AnsiString(FData.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(len)));
}

int AnsiString::Pos(const AnsiString& sub) const {
    // std::string::find reports an empty text at offset 0, which would come out as position 1;
    // here an empty text counts as absent.
    if (sub.IsEmpty()) return 0;
    const auto at = FData.find(sub.FData);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

AnsiString& AnsiString::Delete(int index, int count) {
    int begin = 0, len = 0;
    if (ClampRange(Length(), index, count, begin, len))
        FData.erase(static_cast<std::size_t>(begin), static_cast<std::size_t>(len));
    return *this;
}

AnsiString& AnsiString::Insert(const AnsiString& s, int index) {
    if (index < 1) index = 1;
    // Length() + 1 is the append position. For an empty string both clamps lead to 1, which is
    // offset 0.
    if (index > Length() + 1) index = Length() + 1;
    FData.insert(static_cast<std::size_t>(index - 1), s.FData);
    return *this;
}

// Growth adds zero bytes, and a negative length empties the string.
void AnsiString::SetLength(int length) { FData.resize(static_cast<std::size_t>(std::max(0, length))); }

AnsiString AnsiString::Trim() const { return TrimLeft().TrimRight(); }

AnsiString AnsiString::TrimLeft() const {
    auto it = std::find_if_not(FData.begin(), FData.end(), IsSpaceOrControl);
    return AnsiString(std::string(it, FData.end()));
}

AnsiString AnsiString::TrimRight() const {
    // base() of a reverse iterator points just past the last byte to keep. If every byte is blank
    // it equals begin(), and the result is empty.
    auto it = std::find_if_not(FData.rbegin(), FData.rend(), IsSpaceOrControl);
    return AnsiString(std::string(FData.begin(), it.base()));
}

AnsiString AnsiString::UpperCase() const {
    std::string r = FData;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return AnsiString(std::move(r));
}

AnsiString AnsiString::LowerCase() const {
    std::string r = FData;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return AnsiString(std::move(r));
}

std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b) noexcept {
    const int c = a.FData.compare(b.FData);  // char_traits<char>::compare is unsigned
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

AnsiString Copy(const AnsiString& s, int index, int count) { return s.SubString(index, count); }
int Pos(const AnsiString& sub, const AnsiString& s) { return s.Pos(sub); }
void Delete(AnsiString& s, int index, int count) { s.Delete(index, count); }
void Insert(const AnsiString& sub, AnsiString& s, int index) { s.Insert(sub, index); }
AnsiString StringOfChar(char c, int count) { return AnsiString(std::string(static_cast<std::size_t>(std::max(0, count)), c)); }

// ---------------------------------------------------------------------------
// Code page 1251 <-> UTF-8. Qt's converters have this code page only in ICU
// builds, so the table is our own. Byte 0x98 has no character; it maps to
// U+0098 so that every byte survives a round trip.
namespace {
// Just the first 64 entries carry data and are read. Bytes C0..FF are contiguous in Unicode, so
// both directions compute them by offset.
constexpr char16_t kHighHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    // C0..FF: U+0410..U+044F, filled below
};

// Unicode -> 1251 byte, or 0 when the character has none.
unsigned char FromUnicode(char32_t u) {
    if (u < 0x80) return static_cast<unsigned char>(u);
    // U+0416 lies 6 past U+0410 and becomes byte 0xC6.
    if (u >= 0x0410 && u <= 0x044F) return static_cast<unsigned char>(0xC0 + (u - 0x0410));
    for (int i = 0; i < 64; ++i)
        if (kHighHalf[i] == u) return static_cast<unsigned char>(0x80 + i);
    // Zero is also the correct result for U+0000, so a caller has to look at u to tell the two
    // cases apart.
    return 0;
}

// Three bytes are the longest form needed, as the input comes from a char16_t table. U+0416 takes
// the middle branch: 0xC0 | 0x10 and 0x80 | 0x16 give D0 96.
void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; a malformed one (cut, overlong,
// surrogate, stray byte) yields U+FFFD, and decoding always advances.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t u = 0;
    if (lead < 0x80) { ++i; return lead; }
    // The high bits of the lead byte tell how many continuation bytes follow; its remaining low
    // bits start the value.
    if ((lead & 0xE0) == 0xC0) { extra = 1; u = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; u = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; u = lead & 0x07; }
    else { ++i; return 0xFFFD; }
    if (i + static_cast<std::size_t>(extra) >= s.size()) {  // truncated at the end
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: D0
        // 41 yields U+FFFD and then the letter A.
        if ((c & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        u = (u << 6) | (c & 0x3F);
    }
    // Smallest value that needs each length, indexed by the continuation count. C0 80 decodes to 0
    // with one continuation byte, which is below 0x80 and therefore overlong.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    i += static_cast<std::size_t>(extra) + 1;
    if (u < kMin[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0xFFFD;
    return u;
}
}  // namespace

char16_t AnsiCharToUnicode(unsigned char b) {
    if (b < 0x80) return b;
    if (b >= 0xC0) return static_cast<char16_t>(0x0410 + (b - 0xC0));
    return kHighHalf[b - 0x80];
}

AnsiString AnsiString::FromUtf8(std::string_view utf8) {
    std::string out;
    // Each pass consumes at least one input byte and writes exactly one, so the input size is
    // always enough.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t u = NextCodePoint(utf8, i);
        const unsigned char b = FromUnicode(u);
        // A real U+0000 stays a zero byte; a character outside the code page, including the U+FFFD
        // of malformed input, becomes a question mark.
        out += (b != 0 || u == 0) ? static_cast<char>(b) : '?';
    }
    return AnsiString(std::move(out));
}

std::string AnsiString::ToUtf8() const {
    std::string out;
    out.reserve(FData.size());
    for (char c : FData) AppendUtf8(out, AnsiCharToUnicode(static_cast<unsigned char>(c)));
    return out;
}

void PrintTo(const AnsiString& s, std::ostream* os) {
    // Test output shows the text as UTF-8 so Cyrillic letters stay readable.
    *os << '"' << s.ToUtf8() << '"';
}
