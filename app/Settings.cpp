// Settings: Parameters.ini and the process-wide settings of the tester
// application.
#include "app/Settings.h"

#include "app/Polinom.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <limits>
#include <string>
#include <unordered_map>

TGlobalSettings GlobalSettings;

namespace {

AnsiString Where(const AnsiString& section, const AnsiString& key) {
    return "Parameters.ini, [" + section + "] " + key + ": ";
}

}  // namespace

AnsiString ParametersFileName() {
    // A copy beside the program, in a folder the user may write, is a
    // portable installation's own; otherwise the settings are the user's.
    const AnsiString beside = IncludeTrailingPathDelimiter(ProgramFolder()) + "Parameters.ini";
    if (FileExists(beside) && DirectoryWritable(ProgramFolder())) return beside;
    return IncludeTrailingPathDelimiter(UserConfigFolder()) + "Parameters.ini";
}

double StrToFloatAnySep(const AnsiString& text) {
    AnsiString s = text;
    for (int i = 1; i <= s.Length(); ++i)
        if ((s[i] == '.' || s[i] == ',') && s[i] != DecimalSeparator)
            s[i] = DecimalSeparator;
    return StrToFloat(s);
}

AnsiString ReadTextSetting(const AnsiString& section, const AnsiString& key, const AnsiString& def) {
    const TIniFile ini(ParametersFileName());
    return ini.ReadString(section, key, def);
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

double ReadDecimalSetting(const AnsiString& section, const AnsiString& key, double def) {
    // A key written without a value ("Gam=") reads as its empty text, which
    // is no number: only a missing key gives the default.
    return DecimalSettingValue(section, key, ReadTextSetting(section, key, DecimalSettingText(def)));
}

int ReadIntegerSetting(const AnsiString& section, const AnsiString& key, int def) {
    const TIniFile ini(ParametersFileName());
    return ini.ReadInteger(section, key, def);
}

void WriteSettings(const AnsiString& section, const TSettingValues& values) {
    // Each write is an atomic save of the whole file; the first failure ends
    // the sequence, so the caller hears of it once and the file stays whole.
    const AnsiString fileName = ParametersFileName();
    // The user's folder may not be there yet; a folder that cannot be made
    // shows as the failed save below.
    ForceDirectories(ExtractFileDir(fileName));
    TIniFile ini(fileName);
    for (const auto& [key, text] : values)
        ini.WriteString(section, key, text);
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
    for (const auto& k : ConstantKeys)
        constants.*k.Field = ReadDecimalSetting(ConstantSection, k.Key, defaults.*k.Field);
}

void SaveConstants(const TPhysicalConstants& constants) {
    TSettingValues values;
    for (const auto& k : ConstantKeys)
        values.emplace_back(k.Key, DecimalSettingText(constants.*k.Field));
    WriteSettings(ConstantSection, values);
}

// ---------------------------------------------------------------------------
// [General]

TConnectionSettings ReadConnectionSettings() {
    const TConnectionSettings defaults;
    TConnectionSettings s;
    s.ComPort = ReadIntegerSetting("General", "ComPort", defaults.ComPort);
    s.BaudPort = ReadIntegerSetting("General", "BaudPort", defaults.BaudPort);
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
    TWireSettings s;
    s.N = ReadIntegerSetting(section, "N", defaults.N);
    s.d = ReadDecimalSetting(section, "d", defaults.d);
    s.L = ReadDecimalSetting(section, "L", defaults.L);
    s.k = ReadDecimalSetting(section, "k", defaults.k);
    s.p = ReadDecimalSetting(section, "p", defaults.p);
    s.G = ReadDecimalSetting(section, "G", defaults.G);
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
    p.Given = TIniFile(ParametersFileName()).SectionExists(section);
    p.Degree = ReadIntegerSetting(section, "N", 4);
    // The degree sizes the coefficient array: a negative one has no array,
    // one beyond the bound would ask for more memory than any file means.
    if (p.Degree < 0 || p.Degree > MaxKappaDegree)
        throw EConvertError(Where(section, "N") + "the degree must lie between 0 and " + IntToStr(MaxKappaDegree) +
                            ", not " + IntToStr(p.Degree));
    // The section is read once: a key at a time would read the file once per
    // coefficient, seconds for a few thousand.
    TStringList lines;
    TIniFile(ParametersFileName()).ReadSectionValues(section, &lines);
    std::unordered_map<std::string, AnsiString> values;   // by upper-case key, the first of each
    for (int i = 0; i < lines.Count(); ++i) values.emplace(UpperCase(lines.Names(i)).str(), lines.ValueFromIndex(i));
    const AnsiString missing = DecimalSettingText(1.0);
    p.Coefficients.resize(static_cast<size_t>(p.Degree) + 1);
    for (int i = 0; i <= p.Degree; ++i) {
        const AnsiString key = "A" + IntToStr(i);
        const auto found = values.find(key.str());
        p.Coefficients[static_cast<size_t>(i)] =
            DecimalSettingValue(section, key, found == values.end() ? missing : found->second);
    }
    return p;
}
