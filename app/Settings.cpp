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
#include <string>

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

// The settings file read once for one use. Raises when a file is there but
// cannot be read or is too large, where the platform's reading would give the
// defaults: the user is told and nothing is written over it.
class TSettingsFile {
public:
    explicit TSettingsFile(const AnsiString& fileName) {
        // A folder under the name is no settings file: as missing.
        if (FileExists(fileName)) {
            Int64 size = -1;
            try {
                size = TFileStream(fileName, fmOpenRead | fmShareDenyWrite).Size();
            } catch (const EStreamError&) {
                throw EInOutError("The settings file \"" + fileName + "\" cannot be read.");
            }
            if (size < 0 || size > static_cast<Int64>(MaxParametersFileSize)) RefuseTooLarge(fileName);
        }
        FIni = std::make_unique<TMemIniFile>(fileName);
    }

    TMemIniFile& Ini() { return *FIni; }

    bool SectionExists(const AnsiString& section) const { return FIni->SectionExists(section); }

    AnsiString Text(const AnsiString& section, const AnsiString& key, const AnsiString& def) const {
        return FIni->ReadString(section, key, def);
    }

    int Integer(const AnsiString& section, const AnsiString& key, int def) const {
        return FIni->ReadInteger(section, key, def);
    }

    std::vector<AnsiString> Keys(const AnsiString& section) const {
        TStringList list;
        FIni->ReadSection(section, &list);
        std::vector<AnsiString> keys;
        for (int i = 0; i < list.Count(); ++i) keys.push_back(list[i]);
        return keys;
    }

private:
    std::unique_ptr<TMemIniFile> FIni;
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
    return TSettingsFile(ParametersFileName()).Text(section, key, def);
}

std::vector<AnsiString> ReadSettingKeys(const AnsiString& section) {
    return TSettingsFile(ParametersFileName()).Keys(section);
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
double DecimalSetting(const TSettingsFile& file, const AnsiString& section, const AnsiString& key, double def) {
    return DecimalSettingValue(section, key, file.Text(section, key, DecimalSettingText(def)));
}

}  // namespace

double ReadDecimalSetting(const AnsiString& section, const AnsiString& key, double def) {
    return DecimalSetting(TSettingsFile(ParametersFileName()), section, key, def);
}

int ReadIntegerSetting(const AnsiString& section, const AnsiString& key, int def) {
    return TSettingsFile(ParametersFileName()).Integer(section, key, def);
}

void WriteSettings(const AnsiString& section, const TSettingValues& values) {
    // One read and one atomic save for all the keys: a failure raises once
    // and the file stays whole.
    const AnsiString fileName = ParametersFileName();
    TSettingsFile file(fileName);
    for (const auto& [key, text] : values) file.Ini().WriteString(section, key, text);
    // The program's folder cannot take the change: the user's copy starts as
    // the file beside the program, so no setting read from it is lost.
    if (fileName == BesideFileName() && !DirectoryWritable(ProgramFolder())) {
        file.Ini().Rename(UserFileName(), false);
        // The user's folder may not be there yet; a folder that cannot be
        // made shows as the failed save below.
        ForceDirectories(ExtractFileDir(UserFileName()));
    }
    try {
        file.Ini().UpdateFile();
    } catch (const EIniFileException& e) {
        // The names and values were taken above: what fails here is the file.
        throw EInOutError(e.Message);
    }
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
    const TSettingsFile file(ParametersFileName());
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
    const TSettingsFile file(ParametersFileName());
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
    const TSettingsFile file(ParametersFileName());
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
    const TSettingsFile file(ParametersFileName());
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
