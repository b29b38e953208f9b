// KwPopups: the date and time text parsers.
#include "controls/KwPopups.h"

#include "platform/rtl/SysUtils.h"

#include <string>
#include <vector>

namespace {

// Letters of code page 1251: the Latin ones and the Cyrillic ones, including
// those of the languages beside Russian that sit below 0xC0.
bool IsLetter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0) return true;
    static const unsigned char extra[] = {0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C,
                                          0x9D, 0x9E, 0x9F, 0xA1, 0xA2, 0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2,
                                          0xB3, 0xB4, 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF};
    for (unsigned char e : extra)
        if (c == e) return true;
    return false;
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The letters of Set in their first-occurrence order in the upper-cased format.
std::string OrderOf(const AnsiString& Format, const char* Set) {
    std::string order;
    const std::string f = AnsiUpperCase(Format).str();
    for (char ch : f) {
        bool inSet = false;
        for (const char* p = Set; *p; ++p) inSet |= *p == ch;
        if (inSet && order.find(ch) == std::string::npos) order += ch;
    }
    return order;
}

// Splits upper-cased text into letter runs and digit runs.
class TTokenReader {
public:
    explicit TTokenReader(const AnsiString& S) : FText(AnsiUpperCase(S).str()) {}
    // False when no letter or digit is left.
    bool Next(std::string& Token, bool& Alpha) {
        while (FPos < FText.size() && !IsLetter(Byte(FText[FPos])) && !IsDigit(Byte(FText[FPos]))) ++FPos;
        if (FPos >= FText.size()) return false;
        Alpha = IsLetter(Byte(FText[FPos]));
        const size_t start = FPos;
        while (FPos < FText.size() && (Alpha ? IsLetter(Byte(FText[FPos])) : IsDigit(Byte(FText[FPos])))) ++FPos;
        Token = FText.substr(start, FPos - start);
        return true;
    }

private:
    static unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
    std::string FText;
    size_t FPos = 0;
};

const char* const EnglishMonths[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                       "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// The month (1..12) an alphabetic token names, or 0.
int MonthOf(const std::string& Token) {
    for (int i = 0; i < 12; ++i) {
        if (Token == AnsiUpperCase(FormatSettings.ShortMonthNames[i]).str()) return i + 1;
        if (Token == AnsiUpperCase(FormatSettings.LongMonthNames[i]).str()) return i + 1;
        if (Token == EnglishMonths[i]) return i + 1;
    }
    return 0;
}

// A number of the token; digits beyond what an int holds saturate.
long long Number(const std::string& digits) {
    long long v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
        if (v > 1000000000LL) v = 1000000000LL;
    }
    return v;
}

std::vector<std::string> SplitDigits(const std::string& t, std::initializer_list<int> parts) {
    std::vector<std::string> out;
    size_t at = 0;
    for (int n : parts) {
        out.push_back(t.substr(at, static_cast<size_t>(n)));
        at += static_cast<size_t>(n);
    }
    return out;
}

bool Blank(const AnsiString& S) {
    for (char c : S.str())
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

}  // namespace

bool StrToDateEx(const AnsiString& S, TDateTime& Value) {
    Value = 0;
    if (Blank(S)) return true;
    std::string order = OrderOf(FormatSettings.ShortDateFormat, "DMY");
    const std::string remembered = order;
    Word year, month, day;
    DecodeDate(Date(), year, month, day);
    long long d = day, m = month, y = year;
    // A number goes to the field of the first open letter, except that one
    // above 999 is a year and one above 12 cannot be a month; either way the
    // first open letter closes. Without open letters the number is dropped.
    auto store = [&](long long v) {
        if (order.empty()) return;
        const char first = order[0];
        const char letter = v > 999 ? 'Y' : (v > 12 && first != 'Y') ? 'D' : first;
        switch (letter) {
        case 'D': d = v; break;
        case 'M': m = v; break;
        default: y = v; break;
        }
        order.erase(0, 1);
    };
    const bool hasSeparator = S.str().find(FormatSettings.DateSeparator) != std::string::npos;
    TTokenReader reader(S);
    std::string token;
    bool alpha = false;
    for (int pass = 0; pass < 3; ++pass) {
        bool found = reader.Next(token, alpha);
        while (found && alpha) {
            if (const int month = MonthOf(token)) {
                m = month;
                if (const auto at = order.find('M'); at != std::string::npos) order.erase(at, 1);
            }
            found = reader.Next(token, alpha);
        }
        if (!found || order.empty()) continue;
        const size_t n = token.size();
        if ((n == 3 || n == 4 || n == 5 || n == 6 || n == 8) && !hasSeparator && order != "Y") {
            std::vector<std::string> parts;
            switch (n) {
            case 3: parts = SplitDigits(token, {1, 2}); break;
            case 4: parts = SplitDigits(token, {2, 2}); break;
            case 5: parts = SplitDigits(token, {1, 2, 2}); break;
            case 6: parts = SplitDigits(token, {2, 2, 2}); break;
            default: parts = SplitDigits(token, {2, 2, 4}); break;
            }
            for (const std::string& p : parts) store(Number(p));
        } else {
            store(Number(token));
        }
    }
    if (y >= 100) {
        TDateTime result;
        if (y > 9999 || m < 1 || m > 12 || d < 1 || d > 31 ||
            !TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), result))
            return false;
        Value = result;
        return true;
    }
    // A short year goes through the strict conversion and its year window.
    std::string text;
    for (char letter : remembered) {
        if (!text.empty()) text += FormatSettings.DateSeparator;
        text += std::to_string(letter == 'D' ? d : letter == 'M' ? m : y);
    }
    TDateTime result;
    if (!TryStrToDate(AnsiString(text.c_str()), result)) return false;
    Value = result;
    return true;
}

bool StrToTimeEx(const AnsiString& S, TDateTime& Value) {
    Value = 0;
    std::string order = OrderOf(FormatSettings.LongTimeFormat, "HMNSZ");
    long long h = 0, mi = 0, s = 0, ms = 0;
    int half = 0;   // 1 AM, 2 PM
    bool anyNumber = false;
    const std::string am = AnsiUpperCase(FormatSettings.TimeAMString).str();
    const std::string pm = AnsiUpperCase(FormatSettings.TimePMString).str();
    auto store = [&](long long v) {
        if (order.empty()) return;
        anyNumber = true;
        switch (order[0]) {
        case 'H': h = v; break;
        case 'M':
        case 'N': mi = v; break;
        case 'S': s = v; break;
        default: ms = v; break;
        }
        order.erase(0, 1);
    };
    TTokenReader reader(S);
    std::string token;
    bool alpha = false;
    for (int pass = 0; pass < 4; ++pass) {
        bool found = reader.Next(token, alpha);
        while (found && alpha) {
            if (half == 0) {
                if (token == am || token == "AM" || token == "A")
                    half = 1;
                else if (token == pm || token == "PM" || token == "P")
                    half = 2;
            }
            found = reader.Next(token, alpha);
        }
        if (!found || order.empty()) continue;
        if (token.size() == 3) {
            for (const std::string& p : SplitDigits(token, {1, 2})) store(Number(p));
        } else if (token.size() == 4) {
            for (const std::string& p : SplitDigits(token, {2, 2})) store(Number(p));
        } else {
            store(Number(token));
        }
    }
    if (!anyNumber) return false;
    if (half == 2 && h < 12) h += 12;
    if (half == 1 && h == 12) h = 0;
    h %= 24;
    if (mi > 59) mi = 0;
    if (s > 59) s = 0;
    while (ms > 999) ms /= 10;
    TDateTime result;
    if (!TryEncodeTime(static_cast<Word>(h), static_cast<Word>(mi), static_cast<Word>(s), static_cast<Word>(ms), result))
        return false;
    Value = result;
    return true;
}

TDateTime StrToTimeEx(const AnsiString& S) {
    TDateTime value;
    StrToTimeEx(S, value);
    return value;
}
