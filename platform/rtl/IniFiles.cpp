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
#include <unordered_map>
#include <unordered_set>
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

std::string Folded(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = FoldAscii(c);
    return out;
}

// A section: where its header line starts and where its body ends (at the
// next header or the end of the file).
struct TBody {
    std::size_t Header;
    std::size_t End;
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

// One line of the file's bytes: its text runs from Start to TextEnd (a CR
// before the LF is no part of it), and the next line starts at End.
struct TLineSpan {
    std::size_t Start, TextEnd, End;
};

// The file as its bytes, read and edited line by line in place, so that
// every byte not edited stays as it was. A line is named by the offset it
// starts at. A missing file is an empty document.
class TIniDocument {
public:
    // Reading: a file that cannot be read, or is too large, reads as empty
    // (defaults apply). Unreadable tells that it was there all the same.
    static TIniDocument Read(const AnsiString& fileName) {
        int error = 0;
        TIniDocument doc;
        if (auto bytes = ReadFileBytes(fileName, &error, MaxIniFileSize))
            doc.Data = std::move(*bytes);
        else if (error != ENOENT && error != ENOTDIR)
            doc.Unreadable = error;
        return doc;
    }

    // Editing: a file that exists but cannot be read must not be replaced by
    // one holding only the new lines.
    static TIniDocument ForWriting(const AnsiString& fileName) {
        TIniDocument doc = Read(fileName);
        doc.CheckWritable(fileName);
        return doc;
    }

    void CheckWritable(const AnsiString& fileName) const {
        if (Unreadable == EFBIG)
            throw EIniFileException(AnsiString("The file \"") + fileName + "\" is larger than " +
                                    IntToStr(static_cast<int>(MaxIniFileSize / 1024)) +
                                    " KB, which no settings file is; it is not written over");
        if (Unreadable)
            throw EIniFileException(AnsiString("Cannot read file \"") + fileName + "\" to update it (error " +
                                    IntToStr(Unreadable) + ")");
    }

    std::string Data;
    int Unreadable = 0;  // the error that kept an existing file from being read

    const std::string& Bytes() const { return Data; }
    std::size_t Size() const { return Data.size(); }

    TLineSpan LineAt(std::size_t start) const {
        const std::size_t nl = Data.find('\n', start);
        if (nl == std::string::npos) return {start, Data.size(), Data.size()};
        return {start, nl > start && Data[nl - 1] == '\r' ? nl - 1 : nl, nl + 1};
    }

    // A UTF-8 mark at the start of the file is no part of the first line.
    TLineMeaning Meaning(const TLineSpan& line) const {
        std::string_view text = std::string_view(Data).substr(line.Start, line.TextEnd - line.Start);
        if (line.Start == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        return Interpret(text);
    }
    TLineMeaning Meaning(std::size_t start) const { return Meaning(LineAt(start)); }

    // Calls visit(span, meaning) for each line from start to end.
    template <class Visit>
    void ForEachLine(std::size_t start, std::size_t end, Visit visit) const {
        for (std::size_t pos = start; pos < end;) {
            const TLineSpan line = LineAt(pos);
            pos = line.End;
            visit(line, Meaning(line));
        }
    }

    // The first section of that name.
    std::optional<TBody> FindSection(std::string_view name) const {
        for (std::size_t pos = 0; pos < Data.size();) {
            const TLineSpan line = LineAt(pos);
            pos = line.End;
            const TLineMeaning m = Meaning(line);
            if (m.Kind == TLineKind::Section && SameAscii(m.Name, name)) return TBody {line.Start, BodyEnd(line.End)};
        }
        return std::nullopt;
    }

    // Where the body starting at from ends: at the next header or the end.
    std::size_t BodyEnd(std::size_t from) const {
        for (std::size_t pos = from; pos < Data.size();) {
            const TLineSpan line = LineAt(pos);
            if (Meaning(line).Kind == TLineKind::Section) return line.Start;
            pos = line.End;
        }
        return Data.size();
    }

    std::optional<std::size_t> FindKey(const TBody& body, std::string_view key) const {
        for (std::size_t pos = LineAt(body.Header).End; pos < body.End;) {
            const TLineSpan line = LineAt(pos);
            pos = line.End;
            const TLineMeaning m = Meaning(line);
            if (m.Kind == TLineKind::Key && SameAscii(m.Name, key)) return line.Start;
        }
        return std::nullopt;
    }

    std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const {
        const auto body = FindSection(section);
        return body ? FindKey(*body, key) : std::nullopt;
    }

    // Sets the key: in place, keeping the key's spelling and the line's end;
    // else after the last key of the first section of that name; else in a
    // new section at the end.
    void Set(std::string_view section, std::string_view key, std::string_view value) {
        const auto body = FindSection(section);
        if (!body) {
            Insert(Data.size(), "[" + std::string(section) + "]");
            Insert(Data.size(), std::string(key) + "=" + std::string(value));
            return;
        }
        std::size_t at = LineAt(body->Header).End;
        for (std::size_t pos = at; pos < body->End;) {
            const TLineSpan line = LineAt(pos);
            pos = line.End;
            const TLineMeaning m = Meaning(line);
            if (m.Kind != TLineKind::Key) continue;
            if (SameAscii(m.Name, key)) {
                Data.replace(line.Start, line.TextEnd - line.Start, std::string(m.Name) + "=" + std::string(value));
                return;
            }
            at = line.End;
        }
        Insert(at, std::string(key) + "=" + std::string(value));
    }

    // Removes every section of that name with all its lines. True when any was.
    bool EraseSections(std::string_view name) {
        std::string kept;
        bool inErased = false, changed = false;
        ForEachLine(0, Data.size(), [&](const TLineSpan& line, const TLineMeaning& m) {
            if (m.Kind == TLineKind::Section) inErased = SameAscii(m.Name, name);
            if (inErased)
                changed = true;
            else
                kept.append(Data, line.Start, line.End - line.Start);
        });
        if (changed) Data = std::move(kept);
        return changed;
    }

    // Removes every line of the key in the first section of that name. True
    // when any was.
    bool DeleteKeys(std::string_view section, std::string_view key) {
        const auto body = FindSection(section);
        if (!body) return false;
        std::string kept;
        bool changed = false;
        ForEachLine(LineAt(body->Header).End, body->End, [&](const TLineSpan& line, const TLineMeaning& m) {
            if (m.Kind == TLineKind::Key && SameAscii(m.Name, key))
                changed = true;
            else
                kept.append(Data, line.Start, line.End - line.Start);
        });
        if (changed) Data.replace(LineAt(body->Header).End, body->End - LineAt(body->Header).End, kept);
        return changed;
    }

    // The key names of a section body, each once (the first spelling), in
    // file order; with values, "key=value" lines.
    std::vector<AnsiString> KeyList(const std::optional<TBody>& body, bool withValues) const {
        std::vector<AnsiString> out;
        if (!body) return out;
        std::unordered_set<std::string> seen;
        ForEachLine(LineAt(body->Header).End, body->End, [&](const TLineSpan&, const TLineMeaning& m) {
            if (m.Kind != TLineKind::Key || !seen.insert(Folded(m.Name)).second) return;
            out.push_back(withValues ? AnsiString(m.Name) + "=" + AnsiString(m.Value) : AnsiString(m.Name));
        });
        return out;
    }

    // The section names, each once, in file order.
    std::vector<AnsiString> SectionList() const {
        std::vector<AnsiString> out;
        std::unordered_set<std::string> seen;
        ForEachLine(0, Data.size(), [&](const TLineSpan&, const TLineMeaning& m) {
            if (m.Kind == TLineKind::Section && seen.insert(Folded(m.Name)).second) out.emplace_back(m.Name);
        });
        return out;
    }

    // A new line at a line start (or the end); written lines end in CR LF,
    // and a last line without an end gets one before a line goes after it.
    void Insert(std::size_t at, const std::string& text) {
        std::string line = text + std::string(CrLf);
        if (at == Data.size() && !Data.empty() && Data.back() != '\n') line.insert(0, CrLf);
        Data.insert(at, line);
    }
};

// Where the first section of each name and the first of each key in it lie,
// so that a read from memory costs no pass over the file.
class TIniIndex {
public:
    explicit TIniIndex(const TIniDocument& doc) {
        TSection* current = nullptr;
        doc.ForEachLine(0, doc.Size(), [&](const TLineSpan& line, const TLineMeaning& m) {
            if (m.Kind == TLineKind::Section) {
                if (current) current->Body.End = line.Start;
                // A repeated section is not read: the first one holds its keys.
                const auto [it, added] = FSections.try_emplace(Folded(m.Name));
                current = added ? &it->second : nullptr;
                if (current) current->Body = TBody {line.Start, doc.Size()};
            } else if (m.Kind == TLineKind::Key && current) {
                current->Keys.try_emplace(Folded(m.Name), line.Start);
            }
        });
    }

    std::optional<TBody> Section(std::string_view name) const {
        const auto s = FSections.find(Folded(name));
        return s == FSections.end() ? std::nullopt : std::optional<TBody>(s->second.Body);
    }

    std::optional<std::size_t> Key(std::string_view section, std::string_view key) const {
        const auto s = FSections.find(Folded(section));
        if (s == FSections.end()) return std::nullopt;
        const auto k = s->second.Keys.find(Folded(key));
        return k == s->second.Keys.end() ? std::nullopt : std::optional<std::size_t>(k->second);
    }

private:
    struct TSection {
        TBody Body {};
        std::unordered_map<std::string, std::size_t> Keys;  // by folded name
    };
    std::unordered_map<std::string, TSection> FSections;  // by folded name
};

void Save(const AnsiString& fileName, const TIniDocument& doc) {
    const std::string& bytes = doc.Bytes();
    // A file the next reading would refuse is not written.
    if (bytes.size() > MaxIniFileSize)
        throw EIniFileException(AnsiString("The file \"") + fileName + "\" would grow larger than " +
                                IntToStr(static_cast<int>(MaxIniFileSize / 1024)) + " KB: the change is not written");
    try {
        SaveFileAtomically(fileName, bytes);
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
    const TIniDocument doc = TIniDocument::Read(FFileName);
    const auto line = doc.FindKey(TrimView(section.view()), TrimView(ident.view()));
    if (!line) return def;
    return AnsiString(doc.Meaning(*line).Value);
}

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
    CheckStorable(FFileName, section, ident, &value);
    TIniDocument doc = TIniDocument::ForWriting(FFileName);
    const std::string before = doc.Bytes();
    doc.Set(TrimView(section.view()), TrimView(ident.view()), value.view());
    if (doc.Bytes() != before || !FileExists(FFileName)) Save(FFileName, doc);
}

void TIniFile::ReadSection(const AnsiString& section, TStrings* strings) const {
    const TIniDocument doc = TIniDocument::Read(FFileName);
    FillList(strings, doc.KeyList(doc.FindSection(TrimView(section.view())), false));
}

void TIniFile::ReadSections(TStrings* strings) const {
    FillList(strings, TIniDocument::Read(FFileName).SectionList());
}

void TIniFile::ReadSectionValues(const AnsiString& section, TStrings* strings) const {
    const TIniDocument doc = TIniDocument::Read(FFileName);
    FillList(strings, doc.KeyList(doc.FindSection(TrimView(section.view())), true));
}

bool TIniFile::SectionExists(const AnsiString& section) const {
    return TIniDocument::Read(FFileName).FindSection(TrimView(section.view())).has_value();
}

bool TIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) const {
    return TIniDocument::Read(FFileName).FindKey(TrimView(section.view()), TrimView(ident.view())).has_value();
}

void TIniFile::EraseSection(const AnsiString& section) {
    TIniDocument doc = TIniDocument::ForWriting(FFileName);
    if (doc.EraseSections(TrimView(section.view()))) Save(FFileName, doc);
}

void TIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
    TIniDocument doc = TIniDocument::ForWriting(FFileName);
    if (doc.DeleteKeys(TrimView(section.view()), TrimView(ident.view()))) Save(FFileName, doc);
}

// ---------------------------------------------------------------------------

struct TMemIniFile::TState {
    TIniDocument Doc;
    std::string Saved;          // the bytes of the file as read or last saved
    bool Written = false;       // a write since then (a missing file is then made)
    mutable std::optional<TIniIndex> Index;  // dropped by every change

    void Load(const AnsiString& fileName) {
        Doc = TIniDocument::Read(fileName);
        Saved = Doc.Bytes();
        Written = false;
        Index.reset();
    }

    const TIniIndex& Lookup() const {
        if (!Index) Index.emplace(Doc);
        return *Index;
    }
};

TMemIniFile::TMemIniFile(const AnsiString& fileName) : TCustomIniFile(fileName), FState(std::make_unique<TState>()) {
    FState->Load(FFileName);
}

TMemIniFile::~TMemIniFile() = default;

AnsiString TMemIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) const {
    const auto line = FState->Lookup().Key(TrimView(section.view()), TrimView(ident.view()));
    return line ? AnsiString(FState->Doc.Meaning(*line).Value) : def;
}

void TMemIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
    CheckStorable(FFileName, section, ident, &value);
    FState->Doc.Set(TrimView(section.view()), TrimView(ident.view()), value.view());
    FState->Written = true;
    FState->Index.reset();
}

void TMemIniFile::ReadSection(const AnsiString& section, TStrings* strings) const {
    FillList(strings, FState->Doc.KeyList(FState->Lookup().Section(TrimView(section.view())), false));
}

void TMemIniFile::ReadSections(TStrings* strings) const {
    FillList(strings, FState->Doc.SectionList());
}

void TMemIniFile::ReadSectionValues(const AnsiString& section, TStrings* strings) const {
    FillList(strings, FState->Doc.KeyList(FState->Lookup().Section(TrimView(section.view())), true));
}

bool TMemIniFile::SectionExists(const AnsiString& section) const {
    return FState->Lookup().Section(TrimView(section.view())).has_value();
}

bool TMemIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) const {
    return FState->Lookup().Key(TrimView(section.view()), TrimView(ident.view())).has_value();
}

void TMemIniFile::EraseSection(const AnsiString& section) {
    if (FState->Doc.EraseSections(TrimView(section.view()))) FState->Index.reset();
}

void TMemIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
    if (FState->Doc.DeleteKeys(TrimView(section.view()), TrimView(ident.view()))) FState->Index.reset();
}

void TMemIniFile::UpdateFile() {
    const std::string bytes = FState->Doc.Bytes();
    if (bytes == FState->Saved && !(FState->Written && !FileExists(FFileName))) return;
    FState->Doc.CheckWritable(FFileName);
    Save(FFileName, FState->Doc);
    FState->Saved = bytes;
    FState->Written = false;
}

void TMemIniFile::Rename(const AnsiString& fileName, bool reload) {
    FFileName = fileName;
    if (reload) FState->Load(FFileName);
}
