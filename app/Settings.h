// Settings: Parameters.ini (beside the program or the user's) and the process-wide
// settings of the tester application (the physical constants of the
// corrections, the fixed ambient temperature, the current cooler base folder).
// Nothing else is held in memory: every use opens the file, reads it once
// (at most MaxParametersFileSize bytes) for the keys it needs and closes it;
// every writer saves the file whole and atomically.
#pragma once

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/System.h"

#include <utility>
#include <vector>

// The eight physical constants of the corrections, section [Constant].
struct TPhysicalConstants {
    double Sb = 5.67e-8;   // Stefan-Boltzmann constant
    double Gam = 0.8;      // emissivity of the plates across the pellet space
    double Cp = 1000.0;    // heat capacity of air at constant pressure, J/(kg*K)
    double A1 = 0.8;       // ceramics emissivity
    double A2 = 0.45;      // stainless steel emissivity
    double Ae = 0.04;      // aluminium foil emissivity
    double F2 = 0.062;
    double Fe = 0.00264;
    // The keys whose text in the file was no number (a bit per key in the
    // order Sb..Fe): they hold their defaults, and SaveConstants leaves the
    // user's text in the file until the value is changed.
    unsigned Unread = 0;
};

// Ambient temperature of the heat-load test's wire losses, deg C; fixed.
constexpr double AmbientTemperature = 27.0;

struct TGlobalSettings {
    TPhysicalConstants Constants;
    AnsiString TecBaseFolder = ".\\TECBASE\\PNVBASE\\";
};

// The one instance for the whole run (main thread only).
extern TGlobalSettings GlobalSettings;

// The settings file "Parameters.ini" in use: the one beside the program, but
// where a file is kept in the user's configuration folder
// ($XDG_CONFIG_HOME/kw4170, ~/.config/kw4170) and the program's folder cannot
// be written or holds none. Writes go beside the program when its folder may
// be written, else to the user's folder, which the first write makes,
// starting from a copy of the file beside the program.
AnsiString ParametersFileName();

// A settings file is a few kilobytes; a larger one than this is refused
// (read or written) with a message instead of being read into memory.
constexpr unsigned long long MaxParametersFileSize = MaxIniFileSize;

// Reads a decimal number written with "." or ","; anything else raises
// EConvertError.
double StrToFloatAnySep(const AnsiString& text);

// Readers of one key. A missing file, section or key and an empty value give
// the default. A decimal value that is no number raises EConvertError naming
// the section and key; an integer that is no number gives the default. A file
// that cannot be read or is too large raises EInOutError naming it.
double ReadDecimalSetting(const AnsiString& section, const AnsiString& key, double def);
int ReadIntegerSetting(const AnsiString& section, const AnsiString& key, int def);
AnsiString ReadTextSetting(const AnsiString& section, const AnsiString& key, const AnsiString& def);
// The key names of a section in file order, each once.
std::vector<AnsiString> ReadSettingKeys(const AnsiString& section);

// Writes the given key = text pairs of one section, leaving every other line
// of the file as it was. A failure (a file too large among them) raises once,
// and the file on disk stays whole.
using TSettingValues = std::vector<std::pair<AnsiString, AnsiString>>;
void WriteSettings(const AnsiString& section, const TSettingValues& values);
// Decimal values as the class library writes floats ("." separator).
AnsiString DecimalSettingText(double value);

// [Constant]: every key is read, in the order Sb, Gam, Cp, A1, A2, Ae, F2, Fe.
// A malformed value gives its default and is marked unread; after all keys,
// one EConvertError names every malformed key.
void LoadConstants(TPhysicalConstants& constants);
// Writes the eight but those still unread and at their defaults.
void SaveConstants(const TPhysicalConstants& constants);

// [General]: the serial port the worker opens.
struct TConnectionSettings {
    int ComPort = 0;
    int BaudPort = 115200;
};
TConnectionSettings ReadConnectionSettings();
void WriteConnectionSettings(const TConnectionSettings& settings);

// The two lead-wire sections of the heat-load test, "QdTWire" + 0 or 1.
struct TWireSettings {
    int N = 1;                 // number of wires
    double d = 0.07;           // diameter, mm
    double L = 15.0;           // length, mm
    double k = 400.0;          // thermal conductivity, W/(m*K)
    double p = 1.667e-8;       // electrical resistivity, Ohm*m
    double G = 0.02;           // emissivity
};
AnsiString WireSectionName(int wireType);
TWireSettings ReadWireSettings(int wireType);

// The thermal-conductivity polynomials of the two pellet materials,
// [PolinomKappaN] and [PolinomKappaP]: degree N and coefficients A0..AN in
// descending powers of the absolute temperature, W/(m*K).
// A degree beyond a million would ask for more memory than any file means.
constexpr int MaxKappaDegree = 1000000;
struct TKappaPolynomial {
    int Degree = 0;
    std::vector<double> Coefficients;  // Degree + 1 values
    // False when Parameters.ini has no such section: the defaults describe no
    // material, so there is no conductivity to compute.
    bool Given = true;
    // Not a number unless given with its Degree + 1 coefficients.
    double ValueAt(double kelvin) const;
};
// Raises EConvertError when a degree lies outside 0..MaxKappaDegree or a
// coefficient is no number.
TKappaPolynomial ReadKappaPolynomial(const AnsiString& section);
// The sections of the two polynomials, and the text that tells the operator
// which of them Parameters.ini lacks ("" when both are given).
constexpr const char* KappaSectionN = "PolinomKappaN";
constexpr const char* KappaSectionP = "PolinomKappaP";
AnsiString MissingKappaPolynomialsText(const TKappaPolynomial& n, const TKappaPolynomial& p);
