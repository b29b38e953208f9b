// IniFiles: the settings file read and edited line by line, so that a write
// touches only its own line and everything else stays byte for byte.
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/AsciiText.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

constexpr std::string_view CrLf = "\r\n";

bool IsPadding(char c) { return c == ' ' || c == '\t' || c == '\r'; }  // a stray CR is no text

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && IsPadding(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsPadding(s.back())) s.remove_suffix(1);
    return s;
}

using AsciiText::FoldAscii;

bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// One line of the file: its text and the line end it came with ("" for a last
// line without one).
struct TIniLine {
    std::string Text;
    std::string Eol;
};

enum class TLineKind { Other, Section, Key };

// What a line means under the reading rules.
struct TLineMeaning {
    TLineKind Kind = TLineKind::Other;
    std::string_view Name;   // section or key name, trimmed
    std::string_view Value;  // key value, trimmed and unquoted
};

TLineMeaning Interpret(std::string_view text) {
    TLineMeaning m;
    const std::string_view t = TrimView(text);
    if (t.empty() || t.front() == ';') return m;
    if (t.front() == '[') {
        std::string_view inner = t.substr(1);
        const std::size_t close = inner.find(']');
        if (close != std::string_view::npos) inner = inner.substr(0, close);
        m.Kind = TLineKind::Section;
        m.Name = TrimView(inner);
        return m;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return m;
    m.Kind = TLineKind::Key;
    m.Name = TrimView(t.substr(0, eq));
    std::string_view value = TrimView(t.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    m.Value = value;
    return m;
}

// The file as lines. A missing file is an empty document.
class TIniDocument {
public:
    // Reading: a file that cannot be read reads as empty (defaults apply).
    static TIniDocument ForReading(const AnsiString& fileName) {
        TIniDocument doc;
        if (auto bytes = ReadFileBytes(fileName)) doc.Parse(*bytes);
        return doc;
    }

    // Editing: a file that exists but cannot be read must not be replaced by
    // one holding only the new line.
    static TIniDocument ForWriting(const AnsiString& fileName) {
        int error = 0;
        TIniDocument doc;
        if (auto bytes = ReadFileBytes(fileName, &error))
            doc.Parse(*bytes);
        else if (error != ENOENT && error != ENOTDIR)
            throw EIniFileException(AnsiString("Cannot read file \"") + fileName + "\" to update it (error " +
                                    IntToStr(error) + ")");
        return doc;
    }

    std::vector<TIniLine> Lines;

    std::string Bytes() const {
        std::string out;
        for (const TIniLine& line : Lines) out += line.Text + line.Eol;
        return out;
    }

    TLineMeaning Meaning(std::size_t index) const {
        std::string_view text = Lines[index].Text;
        if (index == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        return Interpret(text);
    }

    // The first section of that name: the index of its header and the end of
    // its body (the next header or the end of the file).
    std::optional<std::pair<std::size_t, std::size_t>> FindSection(std::string_view name) const {
        for (std::size_t i = 0; i < Lines.size(); ++i) {
            const TLineMeaning m = Meaning(i);
            if (m.Kind == TLineKind::Section && SameAscii(m.Name, name)) return std::make_pair(i, BodyEnd(i));
        }
        return std::nullopt;
    }

    std::size_t BodyEnd(std::size_t header) const {
        std::size_t end = header + 1;
        while (end < Lines.size() && Meaning(end).Kind != TLineKind::Section) ++end;
        return end;
    }

    std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const {
        const auto body = FindSection(section);
        if (!body) return std::nullopt;
        for (std::size_t i = body->first + 1; i < body->second; ++i) {
            const TLineMeaning m = Meaning(i);
            if (m.Kind == TLineKind::Key && SameAscii(m.Name, key)) return i;
        }
        return std::nullopt;
    }

    void Insert(std::size_t at, std::string text) {
        if (at > 0 && Lines[at - 1].Eol.empty()) Lines[at - 1].Eol = CrLf;
        Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(at), TIniLine {std::move(text), std::string(CrLf)});
    }

private:
    void Parse(const std::string& bytes) {
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t nl = bytes.find('\n', start);
            TIniLine line;
            if (nl == std::string::npos) {
                line.Text = bytes.substr(start);
                start = bytes.size();
            } else {
                line.Text = bytes.substr(start, nl - start);
                line.Eol = "\n";
                if (!line.Text.empty() && line.Text.back() == '\r') {
                    line.Text.pop_back();
                    line.Eol = CrLf;
                }
                start = nl + 1;
            }
            Lines.push_back(std::move(line));
        }
    }
};

void Save(const AnsiString& fileName, const TIniDocument& doc) {
    try {
        SaveFileAtomically(fileName, doc.Bytes());
    } catch (const EInOutError& e) {
        throw EIniFileException(e.Message);
    }
}

bool HasLineBreak(const AnsiString& s) { return s.view().find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

// Refuses what could not be read back as written, or would break other lines.
void CheckStorable(const AnsiString& fileName, const AnsiString& section, const AnsiString& ident,
                   const AnsiString* value) {
    const std::string_view s = TrimView(section.view());
    const std::string_view k = TrimView(ident.view());
    const bool bad = s.empty() || k.empty() || HasLineBreak(section) || HasLineBreak(ident) ||
                     (value && HasLineBreak(*value)) || s.find(']') != std::string_view::npos ||
                     k.find('=') != std::string_view::npos || k.front() == ';' || k.front() == '[';
    if (bad)
        throw EIniFileException(AnsiString("Cannot store [") + section + "] " + ident + " in file \"" + fileName +
                                "\": the name or value holds a line break or a reserved character");
}

// Adds name unless the list holds it already (names ignore ASCII case); the
// first spelling stays. True when it was added.
bool AddNewName(std::vector<AnsiString>& names, std::string_view name) {
    for (const AnsiString& n : names)
        if (SameAscii(n.view(), name)) return false;
    names.emplace_back(name);
    return true;
}

void FillList(TStrings* strings, const std::vector<AnsiString>& items) {
    if (!strings) return;
    strings->BeginUpdate();
    try {
        strings->Clear();
        for (const AnsiString& item : items) strings->Add(item);
    } catch (...) {
        strings->EndUpdate();
        throw;
    }
    strings->EndUpdate();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A key's value as parse reads it; def when the key is missing, empty or
// does not parse.
template <class T>
T ReadParsed(const TCustomIniFile& ini, const AnsiString& section, const AnsiString& ident, T def,
             std::type_identity_t<bool (*)(const AnsiString&, T&)> parse) {
    T value = 0;
    const AnsiString text = ini.ReadString(section, ident, AnsiString());
    return (!text.IsEmpty() && parse(text, value)) ? value : def;
}

}  // namespace

// ---------------------------------------------------------------------------
// Typed reads and writes on top of the string ones.

int TCustomIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, int def) const {
    AnsiString text = ReadString(section, ident, AnsiString()).Trim();
    if (text.Length() > 2 && text[1] == '0' && (text[2] == 'x' || text[2] == 'X')) text = "$" + text.SubString(3, text.Length());
    return StrToIntDef(text, def);
}

void TCustomIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int value) {
    WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool def) const {
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const AnsiString& section, const AnsiString& ident, double def) const {
    return ReadParsed(*this, section, ident, def, TryStrToFloat);
}

void TCustomIniFile::WriteFloat(const AnsiString& section, const AnsiString& ident, double value) {
    WriteString(section, ident, FloatToStr(value));
}

TDateTime TCustomIniFile::ReadDate(const AnsiString& section, const AnsiString& ident, TDateTime def) const {
    return ReadParsed(*this, section, ident, def, TryStrToDate);
}

TDateTime TCustomIniFile::ReadTime(const AnsiString& section, const AnsiString& ident, TDateTime def) const {
    return ReadParsed(*this, section, ident, def, TryStrToTime);
}

TDateTime TCustomIniFile::ReadDateTime(const AnsiString& section, const AnsiString& ident, TDateTime def) const {
    return ReadParsed(*this, section, ident, def, TryStrToDateTime);
}

void TCustomIniFile::WriteDate(const AnsiString& section, const AnsiString& ident, TDateTime value) {
    WriteString(section, ident, DateToStr(value));
}

void TCustomIniFile::WriteTime(const AnsiString& section, const AnsiString& ident, TDateTime value) {
    WriteString(section, ident, TimeToStr(value));
}

void TCustomIniFile::WriteDateTime(const AnsiString& section, const AnsiString& ident, TDateTime value) {
    WriteString(section, ident, DateTimeToStr(value));
}

int TCustomIniFile::ReadBinaryStream(const AnsiString& section, const AnsiString& ident, TStream* value) const {
    const AnsiString text = ReadString(section, ident, AnsiString());
    if (text.Length() % 2 != 0) return 0;
    std::string bytes;
    for (int i = 1; i < text.Length(); i += 2) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return 0;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    if (value && !bytes.empty()) value->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    return static_cast<int>(bytes.size());
}

void TCustomIniFile::WriteBinaryStream(const AnsiString& section, const AnsiString& ident, TStream* value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    if (value) {
        const Int64 count = value->Size() - value->Position();
        if (count > 0) {
            std::string bytes(static_cast<std::size_t>(count), '\0');
            value->ReadBuffer(bytes.data(), static_cast<int>(count));
            for (unsigned char b : bytes) {
                text += digits[b >> 4];
                text += digits[b & 15];
            }
        }
    }
    WriteString(section, ident, AnsiString(text));
}

// ---------------------------------------------------------------------------

TIniFile::TIniFile(const AnsiString& fileName) : TCustomIniFile(fileName) {}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) const {
    const TIniDocument doc = TIniDocument::ForReading(FFileName);
    const auto line = doc.FindKey(TrimView(section.view()), TrimView(ident.view()));
    if (!line) return def;
    return AnsiString(doc.Meaning(*line).Value);
}

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
    CheckStorable(FFileName, section, ident, &value);
    const std::string_view sectionName = TrimView(section.view());
    const std::string_view keyName = TrimView(ident.view());
    TIniDocument doc = TIniDocument::ForWriting(FFileName);
    const std::string before = doc.Bytes();

    if (const auto line = doc.FindKey(sectionName, keyName)) {
        // Replaced in place, keeping the key's spelling and the line's end.
        doc.Lines[*line].Text = std::string(doc.Meaning(*line).Name) + "=" + value.str();
    } else if (const auto body = doc.FindSection(sectionName)) {
        std::size_t at = body->first + 1;
        for (std::size_t i = body->first + 1; i < body->second; ++i)
            if (doc.Meaning(i).Kind == TLineKind::Key) at = i + 1;
        doc.Insert(at, std::string(keyName) + "=" + value.str());
    } else {
        doc.Insert(doc.Lines.size(), "[" + std::string(sectionName) + "]");
        doc.Insert(doc.Lines.size(), std::string(keyName) + "=" + value.str());
    }
    if (doc.Bytes() != before || !FileExists(FFileName)) Save(FFileName, doc);
}

void TIniFile::ReadSection(const AnsiString& section, TStrings* strings) const {
    const TIniDocument doc = TIniDocument::ForReading(FFileName);
    std::vector<AnsiString> keys;
    if (const auto body = doc.FindSection(TrimView(section.view()))) {
        for (std::size_t i = body->first + 1; i < body->second; ++i) {
            const TLineMeaning m = doc.Meaning(i);
            if (m.Kind != TLineKind::Key) continue;
            AddNewName(keys, m.Name);
        }
    }
    FillList(strings, keys);
}

void TIniFile::ReadSections(TStrings* strings) const {
    const TIniDocument doc = TIniDocument::ForReading(FFileName);
    std::vector<AnsiString> sections;
    for (std::size_t i = 0; i < doc.Lines.size(); ++i) {
        const TLineMeaning m = doc.Meaning(i);
        if (m.Kind != TLineKind::Section) continue;
        AddNewName(sections, m.Name);
    }
    FillList(strings, sections);
}

void TIniFile::ReadSectionValues(const AnsiString& section, TStrings* strings) const {
    const TIniDocument doc = TIniDocument::ForReading(FFileName);
    std::vector<AnsiString> keys, lines;
    if (const auto body = doc.FindSection(TrimView(section.view()))) {
        for (std::size_t i = body->first + 1; i < body->second; ++i) {
            const TLineMeaning m = doc.Meaning(i);
            if (m.Kind != TLineKind::Key) continue;
            if (!AddNewName(keys, m.Name)) continue;
            lines.push_back(AnsiString(m.Name) + "=" + AnsiString(m.Value));
        }
    }
    FillList(strings, lines);
}

bool TIniFile::SectionExists(const AnsiString& section) const {
    return TIniDocument::ForReading(FFileName).FindSection(TrimView(section.view())).has_value();
}

bool TIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) const {
    return TIniDocument::ForReading(FFileName).FindKey(TrimView(section.view()), TrimView(ident.view())).has_value();
}

void TIniFile::EraseSection(const AnsiString& section) {
    const std::string_view name = TrimView(section.view());
    TIniDocument doc = TIniDocument::ForWriting(FFileName);
    bool changed = false;
    while (const auto body = doc.FindSection(name)) {
        doc.Lines.erase(doc.Lines.begin() + static_cast<std::ptrdiff_t>(body->first),
                        doc.Lines.begin() + static_cast<std::ptrdiff_t>(body->second));
        changed = true;
    }
    if (changed) Save(FFileName, doc);
}

void TIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
    const std::string_view sectionName = TrimView(section.view());
    const std::string_view keyName = TrimView(ident.view());
    TIniDocument doc = TIniDocument::ForWriting(FFileName);
    bool changed = false;
    while (const auto line = doc.FindKey(sectionName, keyName)) {
        doc.Lines.erase(doc.Lines.begin() + static_cast<std::ptrdiff_t>(*line));
        changed = true;
    }
    if (changed) Save(FFileName, doc);
}
