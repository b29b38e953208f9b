// System: AnsiString's positional routines. Every one is total: positions are
// clamped, never undefined.
#include "platform/System.h"

#include <algorithm>

namespace {
// Clamp a 1-based (index, count) pair to a 0-based [begin, begin+len) range.
bool ClampRange(int size, int index, int count, int& begin, int& len) {
    // An index below 1 moves up to 1 without shortening count: index -2 with count 3 still yields
    // the first three characters.
    if (index < 1) index = 1;
    // On false, begin and len are left unset by this function; callers then return an empty string
    // or change nothing.
    if (count <= 0 || index > size) return false;
    begin = index - 1;
    // Comparing count with what remains avoids the sum index + count, which could overflow. For
    // size 5, index 4 and the largest int as count, begin is 3 and len is 2.
    len = std::min(count, size - begin);
    return true;
}

// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

AnsiString::AnsiString(const char* s, int length) {
    if (s && length > 0) FData.assign(s, static_cast<std::size_t>(length));
}

char AnsiString::operator[](int index) const {
    // Indexing raises instead of clamping, because there is no character to return outside
    // 1..Length().
    if (index < 1 || index > Length()) throw ERangeError("Range check error");
    return FData[static_cast<std::size_t>(index - 1)];
}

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
    // std::string::find would report an empty sub at offset 0, which would become position 1; here
    // it counts as not found.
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
    // Length() + 1 is the append position: inserting into "abc" at 9 is treated as 4.
    if (index > Length() + 1) index = Length() + 1;
    FData.insert(static_cast<std::size_t>(index - 1), s.FData);
    return *this;
}

// Growing pads with zero bytes, and a negative length empties the string.
void AnsiString::SetLength(int length) { FData.resize(static_cast<std::size_t>(std::max(0, length))); }

AnsiString AnsiString::Trim() const { return TrimLeft().TrimRight(); }

AnsiString AnsiString::TrimLeft() const {
    auto it = std::find_if_not(FData.begin(), FData.end(), IsBlank);
    return AnsiString(std::string(it, FData.end()));
}

AnsiString AnsiString::TrimRight() const {
    auto it = std::find_if_not(FData.rbegin(), FData.rend(), IsBlank);
    // base() points just past the last non-blank character. In an all-blank string it equals
    // begin(), which gives an empty result.
    return AnsiString(std::string(FData.begin(), it.base()));
}

AnsiString AnsiString::UpperCase() const {
    std::string r = FData;
    // Only a to z change; bytes of accented letters pass through untouched.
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
