// Settings: Parameters.ini and the process-wide settings of the tester
// application.
#include "app/Settings.h"

#include "app/Polinom.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

TGlobalSettings GlobalSettings;

namespace {

AnsiString Where(const AnsiString& section, const AnsiString& key) {
    return "Parameters.ini, [" + section + "] " + key + ": ";
}

AnsiString BesideFileName() {
    return IncludeTrailingPathDelimiter(ProgramFolder()) + "Parameters.ini";
}

AnsiString UserFileName() {
    return IncludeTrailingPathDelimiter(UserConfigFolder()) + "Parameters.ini";
}

[[noreturn]] void RefuseTooLarge(const AnsiString& fileName) {
    throw EInOutError("The settings file \"" + fileName + "\" is larger than " +
                      IntToStr(static_cast<int>(MaxParametersFileSize / 1024)) +
                      " KB, which no settings file is; it is neither read nor written. Remove it or replace it "
                      "with a file of the program's settings.");
}

// The file's bytes, at most MaxParametersFileSize of them; nullopt when there
// is no such file. Raises when it cannot be read or is larger.
std::optional<std::string> ReadSettingsBytes(const AnsiString& fileName) {
    // A folder under the name is no settings file: as missing.
    if (!FileExists(fileName)) return std::nullopt;
    std::unique_ptr<TFileStream> file;
    try {
        file = std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
    } catch (const EStreamError&) {
        throw EInOutError("The settings file \"" + fileName + "\" cannot be read.");
    }
    const Int64 size = file->Size();
    if (size < 0 || size > static_cast<Int64>(MaxParametersFileSize)) RefuseTooLarge(fileName);
    // Never more than the size seen: settings files are replaced whole, never
    // grown in place.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    bytes.resize(static_cast<std::size_t>(file->Read(bytes.data(), static_cast<int>(bytes.size()))));
    return bytes;
}

bool IsPadding(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsPadding(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsPadding(s.back())) s.remove_suffix(1);
    return s;
}

// Names match ignoring ASCII case.
char FoldedChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Folded(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = FoldedChar(c);
    return out;
}

bool SameFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldedChar(a[i]) != FoldedChar(b[i])) return false;
    return true;
}

// What one line of a settings file means: the rules of the settings files
// (";" comments, "[name]" sections, "key=value" with names and values
// trimmed and one pair of quotes taken off the value; anything else is no
// setting).
struct TSettingLine {
    enum { Other, Section, Key } Kind = Other;
    std::string_view Name;
    std::string_view Value;
};

TSettingLine Interpret(std::string_view text) {
    TSettingLine m;
    const std::string_view line = Trimmed(text);
    if (line.empty() || line.front() == ';') return m;
    if (line.front() == '[') {
        std::string_view inner = line.substr(1);
        m.Kind = TSettingLine::Section;
        m.Name = Trimmed(inner.substr(0, inner.find(']')));
        return m;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return m;
    m.Kind = TSettingLine::Key;
    m.Name = Trimmed(line.substr(0, eq));
    std::string_view value = Trimmed(line.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    m.Value = value;
    return m;
}

// One line of a file's bytes: its text runs from Start to TextEnd (a CR
// before the LF is no part of it), and the next line starts at End.
struct TLineSpan {
    std::size_t Start, TextEnd, End;
};

TLineSpan LineAt(std::string_view bytes, std::size_t start) {
    const std::size_t nl = bytes.find('\n', start);
    if (nl == std::string_view::npos) return {start, bytes.size(), bytes.size()};
    return {start, nl > start && bytes[nl - 1] == '\r' ? nl - 1 : nl, nl + 1};
}

// A UTF-8 mark at the start of the file is no part of the first line's text.
TSettingLine MeaningOf(std::string_view bytes, const TLineSpan& line) {
    std::string_view text = bytes.substr(line.Start, line.TextEnd - line.Start);
    if (line.Start == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return Interpret(text);
}

// The settings file read once for one use, under the rules of the settings
// files (names ignore ASCII case, the first of duplicated sections or keys
// wins, values trimmed and unquoted, ";" comments, a UTF-8 mark skipped).
class TSettingsSnapshot {
public:
    TSettingsSnapshot() {
        const AnsiString fileName = ParametersFileName();
        if (const auto bytes = ReadSettingsBytes(fileName)) Parse(*bytes);
    }

    bool SectionExists(const AnsiString& section) const { return FSections.count(Folded(section.view())) > 0; }

    // nullptr when the key is missing.
    const std::string* Value(const AnsiString& section, const AnsiString& key) const {
        const auto s = FSections.find(Folded(section.view()));
        if (s == FSections.end()) return nullptr;
        const auto k = s->second.Index.find(Folded(key.view()));
        return k == s->second.Index.end() ? nullptr : &s->second.Keys[k->second].second;
    }

    AnsiString Text(const AnsiString& section, const AnsiString& key, const AnsiString& def) const {
        const std::string* value = Value(section, key);
        return value ? AnsiString(*value) : def;
    }

    // As the settings files' integer read: decimal or hexadecimal ("$1F",
    // "0x1F"); anything else gives the default.
    int Integer(const AnsiString& section, const AnsiString& key, int def) const {
        AnsiString text = Text(section, key, AnsiString()).Trim();
        if (text.Length() > 2 && text[1] == '0' && (text[2] == 'x' || text[2] == 'X'))
            text = "$" + text.SubString(3, text.Length());
        return StrToIntDef(text, def);
    }

    std::vector<AnsiString> Keys(const AnsiString& section) const {
        std::vector<AnsiString> keys;
        const auto s = FSections.find(Folded(section.view()));
        if (s != FSections.end())
            for (const auto& [key, value] : s->second.Keys) keys.emplace_back(key);
        return keys;
    }

private:
    struct TSection {
        std::vector<std::pair<std::string, std::string>> Keys;  // file order, first of each
        std::unordered_map<std::string, std::size_t> Index;     // by folded name
    };

    void Parse(std::string_view bytes) {
        TSection* current = nullptr;
        for (std::size_t pos = 0; pos < bytes.size();) {
            const TLineSpan line = LineAt(bytes, pos);
            pos = line.End;
            const TSettingLine m = MeaningOf(bytes, line);
            if (m.Kind == TSettingLine::Section) {
                // A repeated section is not read: the first one holds its keys.
                const auto [it, added] = FSections.try_emplace(Folded(m.Name));
                current = added ? &it->second : nullptr;
            } else if (m.Kind == TSettingLine::Key && current &&
                       current->Index.try_emplace(Folded(m.Name), current->Keys.size()).second) {
                current->Keys.emplace_back(std::string(m.Name), std::string(m.Value));
            }
        }
    }

    std::unordered_map<std::string, TSection> FSections;  // by folded name
};

}  // namespace

AnsiString ParametersFileName() {
    const AnsiString beside = BesideFileName(), user = UserFileName();
    const bool besideWritable = DirectoryWritable(ProgramFolder());
    if (besideWritable && FileExists(beside)) return beside;
    // The user's copy, once there, holds what was written where the program's
    // folder could not be.
    if (FileExists(user)) return user;
    if (besideWritable || FileExists(beside)) return beside;
    return user;
}

double StrToFloatAnySep(const AnsiString& text) {
    AnsiString s = text;
    for (int i = 1; i <= s.Length(); ++i)
        if ((s[i] == '.' || s[i] == ',') && s[i] != DecimalSeparator)
            s[i] = DecimalSeparator;
    return StrToFloat(s);
}

AnsiString ReadTextSetting(const AnsiString& section, const AnsiString& key, const AnsiString& def) {
    return TSettingsSnapshot().Text(section, key, def);
}

std::vector<AnsiString> ReadSettingKeys(const AnsiString& section) {
    return TSettingsSnapshot().Keys(section);
}

namespace {

// A setting's text as a number; a failure names where the text came from.
double DecimalSettingValue(const AnsiString& section, const AnsiString& key, const AnsiString& text) {
    try {
        return StrToFloatAnySep(text);
    } catch (const EConvertError& e) {
        throw EConvertError(Where(section, key) + e.Message);
    }
}

}  // namespace

namespace {

// A key written without a value ("Gam=") reads as its empty text, which is no
// number: only a missing key gives the default.
double DecimalSetting(const TSettingsSnapshot& file, const AnsiString& section, const AnsiString& key, double def) {
    return DecimalSettingValue(section, key, file.Text(section, key, DecimalSettingText(def)));
}

}  // namespace

double ReadDecimalSetting(const AnsiString& section, const AnsiString& key, double def) {
    return DecimalSetting(TSettingsSnapshot(), section, key, def);
}

int ReadIntegerSetting(const AnsiString& section, const AnsiString& key, int def) {
    return TSettingsSnapshot().Integer(section, key, def);
}

namespace {

// Refuses what could not be read back as written, or would break other lines.
void CheckStorable(const AnsiString& fileName, std::string_view section, std::string_view key, std::string_view value) {
    const auto breaks = [](std::string_view text) {
        return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
    };
    const bool bad = section.empty() || key.empty() || breaks(section) || breaks(key) || breaks(value) ||
                     section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
                     key.front() == ';' || key.front() == '[';
    if (bad)
        throw EIniFileException("Cannot store [" + AnsiString(section) + "] " + AnsiString(key) + " in file \"" +
                                fileName + "\": the name or value holds a line break or a reserved character");
}

// The file's bytes with the keys set in their section: a key is replaced in
// place (keeping its spelling and line end), a new key goes after the last
// key of the first section of that name, a new section at the end. Every
// other line stays byte for byte; written lines end in CR LF.
std::string WithSettings(std::string out, std::string_view section, const TSettingValues& values) {
    constexpr std::string_view CrLf = "\r\n";
    // The last line gets its line end before a line goes after it.
    const auto endLastLine = [&] {
        if (!out.empty() && out.back() != '\n') out += CrLf;
    };
    for (const auto& [keyText, value] : values) {
        const std::string_view key = Trimmed(keyText.view());
        bool inSection = false, replaced = false;
        std::size_t after = 0;   // where a new key goes: behind the section's last key
        for (std::size_t pos = 0; pos < out.size() && !replaced;) {
            const TLineSpan line = LineAt(out, pos);
            pos = line.End;
            const TSettingLine m = MeaningOf(out, line);
            if (!inSection) {
                inSection = m.Kind == TSettingLine::Section && SameFolded(m.Name, section);
                after = line.End;
            } else if (m.Kind == TSettingLine::Section) {
                break;
            } else if (m.Kind == TSettingLine::Key) {
                after = line.End;
                if (SameFolded(m.Name, key)) {
                    // In place, keeping the key's spelling and the line's end.
                    const std::string text = std::string(m.Name) + "=" + value.str();
                    out.replace(line.Start, line.TextEnd - line.Start, text);
                    replaced = true;
                }
            }
        }
        if (replaced) continue;
        const std::string text = std::string(key) + "=" + value.str() + std::string(CrLf);
        if (!inSection) {
            endLastLine();
            out += "[" + std::string(section) + "]" + std::string(CrLf) + text;
        } else if (after == out.size()) {
            endLastLine();
            out += text;
        } else {
            out.insert(after, text);
        }
    }
    return out;
}

}  // namespace

void WriteSettings(const AnsiString& section, const TSettingValues& values) {
    // One read and one atomic save for all the keys: a failure raises once
    // and the file stays whole.
    AnsiString fileName = ParametersFileName();
    const std::string_view sectionName = Trimmed(section.view());
    for (const auto& [key, text] : values) CheckStorable(fileName, sectionName, Trimmed(key.view()), text.view());
    const std::optional<std::string> bytes = ReadSettingsBytes(fileName);
    // The program's folder cannot take the change: the user's copy starts as
    // the file beside the program, so no setting read from it is lost.
    const bool toUserCopy = fileName == BesideFileName() && !DirectoryWritable(ProgramFolder());
    if (toUserCopy) fileName = UserFileName();
    const std::string after = WithSettings(bytes.value_or(std::string()), sectionName, values);
    if (bytes && after == *bytes && !toUserCopy) return;
    // A file the next reading would refuse is not written.
    if (after.size() > MaxParametersFileSize)
        throw EInOutError("The settings file \"" + fileName + "\" would grow larger than " +
                          IntToStr(static_cast<int>(MaxParametersFileSize / 1024)) + " KB: the change is not written.");
    // The user's folder may not be there yet; a folder that cannot be made
    // shows as the failed save below.
    ForceDirectories(ExtractFileDir(fileName));
    SaveFileAtomically(fileName, after);
}

AnsiString DecimalSettingText(double value) {
    TFormatSettings point = FormatSettings;
    point.DecimalSeparator = '.';
    return FloatToStr(value, point);
}

// ---------------------------------------------------------------------------
// [Constant]

namespace {

struct TConstantKey {
    const char* Key;
    double TPhysicalConstants::*Field;
};

constexpr TConstantKey ConstantKeys[] = {
    {"Sb", &TPhysicalConstants::Sb}, {"Gam", &TPhysicalConstants::Gam}, {"Cp", &TPhysicalConstants::Cp},
    {"A1", &TPhysicalConstants::A1}, {"A2", &TPhysicalConstants::A2},   {"Ae", &TPhysicalConstants::Ae},
    {"F2", &TPhysicalConstants::F2}, {"Fe", &TPhysicalConstants::Fe},
};

const char* const ConstantSection = "Constant";

}  // namespace

void LoadConstants(TPhysicalConstants& constants) {
    const TPhysicalConstants defaults;
    const TSettingsSnapshot file;
    constants.Unread = 0;
    AnsiString failures;
    for (std::size_t i = 0; i < std::size(ConstantKeys); ++i) {
        const TConstantKey& k = ConstantKeys[i];
        try {
            constants.*k.Field = DecimalSetting(file, ConstantSection, k.Key, defaults.*k.Field);
        } catch (const EConvertError& e) {
            // One bad value must not cost the ones after it.
            constants.*k.Field = defaults.*k.Field;
            constants.Unread |= 1u << i;
            failures += (failures.IsEmpty() ? "" : "\n") + e.Message;
        }
    }
    if (!failures.IsEmpty())
        throw EConvertError(failures + "\nThe default is used and the file keeps the text until the value is changed.");
}

void SaveConstants(const TPhysicalConstants& constants) {
    const TPhysicalConstants defaults;
    TSettingValues values;
    for (std::size_t i = 0; i < std::size(ConstantKeys); ++i) {
        const TConstantKey& k = ConstantKeys[i];
        // A value never read is not written over the user's text.
        if ((constants.Unread & (1u << i)) && constants.*k.Field == defaults.*k.Field) continue;
        values.emplace_back(k.Key, DecimalSettingText(constants.*k.Field));
    }
    if (!values.empty()) WriteSettings(ConstantSection, values);
}

// ---------------------------------------------------------------------------
// [General]

TConnectionSettings ReadConnectionSettings() {
    const TConnectionSettings defaults;
    const TSettingsSnapshot file;
    TConnectionSettings s;
    s.ComPort = file.Integer("General", "ComPort", defaults.ComPort);
    s.BaudPort = file.Integer("General", "BaudPort", defaults.BaudPort);
    return s;
}

void WriteConnectionSettings(const TConnectionSettings& settings) {
    WriteSettings("General", {{"ComPort", IntToStr(settings.ComPort)}, {"BaudPort", IntToStr(settings.BaudPort)}});
}

// ---------------------------------------------------------------------------
// QdTWire0, QdTWire1

AnsiString WireSectionName(int wireType) {
    return "QdTWire" + IntToStr(wireType);
}

TWireSettings ReadWireSettings(int wireType) {
    const AnsiString section = WireSectionName(wireType);
    const TWireSettings defaults;
    const TSettingsSnapshot file;
    TWireSettings s;
    s.N = file.Integer(section, "N", defaults.N);
    s.d = DecimalSetting(file, section, "d", defaults.d);
    s.L = DecimalSetting(file, section, "L", defaults.L);
    s.k = DecimalSetting(file, section, "k", defaults.k);
    s.p = DecimalSetting(file, section, "p", defaults.p);
    s.G = DecimalSetting(file, section, "G", defaults.G);
    return s;
}

// ---------------------------------------------------------------------------
// [PolinomKappaN], [PolinomKappaP]

double TKappaPolynomial::ValueAt(double kelvin) const {
    if (!Given || Degree < 0 || Coefficients.size() != static_cast<size_t>(Degree) + 1)
        return std::numeric_limits<double>::quiet_NaN();
    return PolynomialValue(kelvin, Degree, Coefficients.data());
}

AnsiString MissingKappaPolynomialsText(const TKappaPolynomial& n, const TKappaPolynomial& p) {
    AnsiString missing;
    int count = 0;
    for (const auto& [polynomial, section] : {std::pair{&n, KappaSectionN}, std::pair{&p, KappaSectionP}}) {
        if (polynomial->Given) continue;
        if (count++ > 0) missing += " and ";
        missing += "[" + AnsiString(section) + "]";
    }
    if (count == 0) return missing;
    return AnsiString(count == 1 ? "Thermal conductivity polynomial " : "Thermal conductivity polynomials ") + missing +
           " not found in Parameters.ini.\nKappa and alfa not be calculated.";
}

TKappaPolynomial ReadKappaPolynomial(const AnsiString& section) {
    TKappaPolynomial p;
    const TSettingsSnapshot file;
    p.Given = file.SectionExists(section);
    p.Degree = file.Integer(section, "N", 4);
    // The degree sizes the coefficient array: a negative one has no array,
    // one beyond the bound would ask for more memory than any file means.
    if (p.Degree < 0 || p.Degree > MaxKappaDegree)
        throw EConvertError(Where(section, "N") + "the degree must lie between 0 and " + IntToStr(MaxKappaDegree) +
                            ", not " + IntToStr(p.Degree));
    p.Coefficients.resize(static_cast<size_t>(p.Degree) + 1);
    for (int i = 0; i <= p.Degree; ++i)
        p.Coefficients[static_cast<size_t>(i)] = DecimalSetting(file, section, "A" + IntToStr(i), 1.0);
    return p;
}
