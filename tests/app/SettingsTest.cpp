// Parameters.ini: defaults when the file, a section or a key is missing or
// empty, "." and "," in decimal values, writes that keep every other line and
// fail loudly, and the bounds on the conductivity polynomials.
#include "app/Settings.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include "support/RunUnprivileged.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FDir = fs::temp_directory_path() /
               ("kw_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::remove_all(FDir);
        fs::create_directories(FDir);
        SetProgramFileName(AnsiString((FDir / "kw4170").string()));
        if (const char* config = std::getenv("XDG_CONFIG_HOME")) FSavedConfig = config;
        ::setenv("XDG_CONFIG_HOME", (FDir / "config").c_str(), 1);
        FSavedSeparator = DecimalSeparator;
        DecimalSeparator = '.';
    }
    void TearDown() override {
        DecimalSeparator = FSavedSeparator;
        if (FSavedConfig.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", FSavedConfig.c_str(), 1);
        SetProgramFileName("");
        fs::remove_all(FDir);
    }
    // The copy beside the program, and the user's.
    void WriteIni(const std::string& text) { std::ofstream(FDir / "Parameters.ini", std::ios::binary) << text; }
    std::string ReadIni() const { return FileBytes(FDir / "Parameters.ini"); }
    bool IniExists() const { return fs::exists(FDir / "Parameters.ini"); }
    fs::path UserIni() const { return FDir / "config" / "kw4170" / "Parameters.ini"; }

    fs::path FDir;
    std::string FSavedConfig;
    char FSavedSeparator = '.';
};

TEST_F(SettingsTest, MissingFileGivesDefaultsAndIsNotCreated) {
    EXPECT_EQ(ParametersFileName(), AnsiString((FDir / "Parameters.ini").string()));
    TPhysicalConstants c;
    c.Sb = c.Gam = c.Cp = c.A1 = c.A2 = c.Ae = c.F2 = c.Fe = -1;
    LoadConstants(c);
    EXPECT_EQ(c.Sb, 5.67e-8);
    EXPECT_EQ(c.Gam, 0.8);
    EXPECT_EQ(c.Cp, 1000.0);
    EXPECT_EQ(c.A1, 0.8);
    EXPECT_EQ(c.A2, 0.45);
    EXPECT_EQ(c.Ae, 0.04);
    EXPECT_EQ(c.F2, 0.062);
    EXPECT_EQ(c.Fe, 0.00264);

    const TConnectionSettings link = ReadConnectionSettings();
    EXPECT_EQ(link.ComPort, 0);
    EXPECT_EQ(link.BaudPort, 115200);
    for (int type : {0, 1}) {
        const TWireSettings w = ReadWireSettings(type);
        EXPECT_EQ(w.N, 1);
        EXPECT_EQ(w.d, 0.07);
        EXPECT_EQ(w.L, 15.0);
        EXPECT_EQ(w.k, 400.0);
        EXPECT_EQ(w.p, 1.667e-8);
        EXPECT_EQ(w.G, 0.02);
    }
    // Without its section a polynomial is not given: no conductivity at all
    // rather than T^4 + T^3 + T^2 + T + 1 of no material.
    const TKappaPolynomial kappa = ReadKappaPolynomial("PolinomKappaN");
    EXPECT_EQ(kappa.Degree, 4);
    EXPECT_FALSE(kappa.Given);
    EXPECT_TRUE(std::isnan(kappa.ValueAt(10)));
    EXPECT_FALSE(IniExists());
    EXPECT_FALSE(fs::exists(UserIni()));
    EXPECT_EQ(GlobalSettings.TecBaseFolder, ".\\TECBASE\\PNVBASE\\");
    EXPECT_EQ(AmbientTemperature, 27.0);
}

TEST_F(SettingsTest, DecimalValuesWithPointCommaOrNothing) {
    WriteIni(
        "[Constant]\r\n"
        "Sb=5,67E-8\r\n"
        "Gam=0,8\r\n"
        "A1= 0.75 \r\n"
        "A2=0.5\r\n"
        "[QdTWire1]\r\n"
        "N=abc\r\n"          // an integer that is no number: the default
        "d=0,1\r\n"
        "[General]\r\n"
        "ComPort=3\r\n");
    TPhysicalConstants c;
    LoadConstants(c);
    EXPECT_DOUBLE_EQ(c.Sb, 5.67e-8);
    EXPECT_DOUBLE_EQ(c.Gam, 0.8);
    EXPECT_EQ(c.Cp, 1000.0);
    EXPECT_EQ(c.A1, 0.75);
    EXPECT_EQ(c.A2, 0.5);
    EXPECT_EQ(c.Ae, 0.04);
    const TWireSettings w = ReadWireSettings(1);
    EXPECT_EQ(w.N, 1);
    EXPECT_DOUBLE_EQ(w.d, 0.1);
    EXPECT_EQ(ReadWireSettings(0).d, 0.07);  // the other wire type keeps its defaults
    EXPECT_EQ(ReadConnectionSettings().ComPort, 3);

    // A process running with "," still reads both forms.
    DecimalSeparator = ',';
    EXPECT_DOUBLE_EQ(StrToFloatAnySep("0.8"), 0.8);
    EXPECT_DOUBLE_EQ(StrToFloatAnySep("0,8"), 0.8);
    DecimalSeparator = '.';
    for (const char* bad : {"1,234.5", "abc", "0.8x", "-"})
        EXPECT_THROW(StrToFloatAnySep(bad), EConvertError) << bad;
}

// A value that is no number, an empty one ("Cp=") among them, raises once the
// section is read; only a missing key gives the default.
TEST_F(SettingsTest, MalformedDecimalRaisesNamingTheKey) {
    for (const char* value : {"lots", "", "  "}) {
        SCOPED_TRACE(std::string("Cp=") + value);
        WriteIni(std::string("[Constant]\r\nSb=1e-7\r\nGam=0.5\r\nCp=") + value + "\r\nA1=0.1\r\n");
        TPhysicalConstants c;
        try {
            LoadConstants(c);
            FAIL() << "no conversion failure";
        } catch (const EConvertError& e) {
            EXPECT_NE(e.Message.Pos("[Constant] Cp"), 0) << e.Message.c_str();
            if (*value && *value != ' ') {
                EXPECT_NE(e.Message.Pos(value), 0) << e.Message.c_str();
            }
        }
        // The keys around the failing one are taken, it gets its default.
        EXPECT_EQ(c.Sb, 1e-7);
        EXPECT_EQ(c.Gam, 0.5);
        EXPECT_EQ(c.Cp, 1000.0);
        EXPECT_EQ(c.A1, 0.1);
    }
}

TEST_F(SettingsTest, WritesKeepTheRestOfTheFile) {
    // Without a file: the eight constants, "." and shortest text, CR LF.
    TPhysicalConstants c;
    c.Cp = 1005.5;
    DecimalSeparator = ',';  // the written file still uses "."
    SaveConstants(c);
    DecimalSeparator = '.';
    EXPECT_FALSE(fs::exists(UserIni()));
    EXPECT_EQ(ReadIni(),
              "[Constant]\r\nSb=5.67E-8\r\nGam=0.8\r\nCp=1005.5\r\nA1=0.8\r\nA2=0.45\r\nAe=0.04\r\n"
              "F2=0.062\r\nFe=0.00264\r\n");
    TPhysicalConstants back;
    back.Cp = 0;
    LoadConstants(back);
    EXPECT_EQ(back.Cp, 1005.5);
    EXPECT_EQ(back.Sb, 5.67e-8);

    // Over a file with foreign lines: only the written keys change.
    WriteIni("; set up by hand\nComment line\r\n[General]\r\nComPort=2\r\nBaudPort=9600\r\nExtra=x\r\n[Other]\r\nA=1\r\n");
    WriteConnectionSettings({4, 57600});
    EXPECT_EQ(ReadIni(),
              "; set up by hand\nComment line\r\n[General]\r\nComPort=4\r\nBaudPort=57600\r\nExtra=x\r\n"
              "[Other]\r\nA=1\r\n");
    WriteSettings(WireSectionName(0), {{"p", DecimalSettingText(1.667e-8)}, {"N", "2"}});
    EXPECT_EQ(ReadWireSettings(0).N, 2);
    EXPECT_EQ(ReadWireSettings(0).p, 1.667e-8);
}

TEST_F(SettingsTest, FailedWriteRaisesOnceAndLeavesNoFile) {
    // The program's folder is gone, and the user's cannot be made (a file
    // stands where a folder of its path should be).
    SetProgramFileName(AnsiString((FDir / "missing" / "kw4170").string()));
    std::ofstream(FDir / "config") << "a file";
    int failures = 0;
    try {
        SaveConstants(TPhysicalConstants());
    } catch (const Exception& e) {
        ++failures;
        EXPECT_FALSE(e.Message.IsEmpty());
    }
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(fs::exists(FDir / "missing"));
    // Reading from there still gives the defaults.
    TPhysicalConstants c;
    LoadConstants(c);
    EXPECT_EQ(c.Gam, 0.8);
}

// Parameters.ini is the one beside the program: read there, also from a
// folder the user may not write, and written there when the folder may be
// written. Only a change the program's folder cannot take goes to the user's
// folder, whose copy is then kept.
TEST_F(SettingsTest, SettingsFileIsTheOneBesideTheProgram) {
    const AnsiString beside((FDir / "Parameters.ini").string()), user(UserIni().string());
    // A fresh installation the user may write: the first write makes it there.
    EXPECT_EQ(ParametersFileName(), beside);
    WriteConnectionSettings({3, 115200});
    EXPECT_EQ(ReadIni(), "[General]\r\nComPort=3\r\nBaudPort=115200\r\n");
    EXPECT_FALSE(fs::exists(UserIni()));

    // Installed where the user may not write: the file there is read, and a
    // change goes to the user's copy of it, which is read from then on.
    WriteIni("[Constant]\r\nGam=0,9\r\nCp=1234\r\n[General]\r\nComPort=5\r\n");
    fs::create_directories(FDir / "config");
    fs::permissions(FDir / "config", fs::perms::all, fs::perm_options::add);
    fs::permissions(FDir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const int result = RunUnprivileged([&] {
        TPhysicalConstants c;
        LoadConstants(c);
        if (ParametersFileName() != beside || c.Gam != 0.9 || c.Cp != 1234) return false;
        if (ReadConnectionSettings().ComPort != 5) return false;
        WriteConnectionSettings({7, 115200});
        LoadConstants(c);
        return ParametersFileName() == user && ReadConnectionSettings().ComPort == 7 && c.Cp == 1234;
    });
    fs::permissions(FDir, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadIni(), "[Constant]\r\nGam=0,9\r\nCp=1234\r\n[General]\r\nComPort=5\r\n");
    EXPECT_EQ(FileBytes(UserIni()), "[Constant]\r\nGam=0,9\r\nCp=1234\r\n[General]\r\nComPort=7\r\nBaudPort=115200\r\n");

    // A copy kept in the user's folder stays in use while nothing is beside
    // the program; a file beside it in a folder the user may write comes first.
    fs::remove(FDir / "Parameters.ini");
    EXPECT_EQ(ParametersFileName(), user);
    EXPECT_EQ(ReadConnectionSettings().ComPort, 7);
    WriteIni("[General]\r\nComPort=2\r\n");
    EXPECT_EQ(ParametersFileName(), beside);
    EXPECT_EQ(ReadConnectionSettings().ComPort, 2);
}

// One value that is no number costs no other: every key is read, the failure
// is told once, and the file keeps the user's text until the value changes.
TEST_F(SettingsTest, AMalformedConstantCostsNoOtherAndIsNotWrittenOver) {
    const std::string ini = "[Constant]\r\nGam=0.8x\r\nCp=1005\r\nA1=0.75\r\nA2=0.5\r\nAe=0.05\r\nF2=0.07\r\nFe=0.003\r\n";
    WriteIni(ini);
    TPhysicalConstants c;
    int failures = 0;
    try {
        LoadConstants(c);
    } catch (const EConvertError& e) {
        ++failures;
        EXPECT_NE(e.Message.Pos("[Constant] Gam"), 0) << e.Message.c_str();
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(c.Sb, 5.67e-8);   // missing: its default, written at close
    EXPECT_EQ(c.Gam, 0.8);
    EXPECT_EQ(c.Cp, 1005.0);
    EXPECT_EQ(c.A1, 0.75);
    EXPECT_EQ(c.A2, 0.5);
    EXPECT_EQ(c.Ae, 0.05);
    EXPECT_EQ(c.F2, 0.07);
    EXPECT_EQ(c.Fe, 0.003);

    SaveConstants(c);
    EXPECT_EQ(ReadIni(), ini + "Sb=5.67E-8\r\n");
    c.Gam = 0.85;   // changed by the user: written
    SaveConstants(c);
    EXPECT_NE(ReadIni().find("Gam=0.85\r\n"), std::string::npos) << ReadIni();

    // Two bad values: one failure naming both.
    WriteIni("[Constant]\r\nSb=x\r\nGam=0.5\r\nFe=y\r\n");
    try {
        LoadConstants(c);
        ADD_FAILURE() << "no conversion failure";
    } catch (const EConvertError& e) {
        EXPECT_NE(e.Message.Pos("[Constant] Sb"), 0) << e.Message.c_str();
        EXPECT_NE(e.Message.Pos("[Constant] Fe"), 0) << e.Message.c_str();
    }
    EXPECT_EQ(c.Gam, 0.5);
    EXPECT_EQ(c.Sb, 5.67e-8);
}

// A settings file is read under the same rules whichever reader asks.
TEST_F(SettingsTest, ReadersFollowTheSettingsFileRules) {
    WriteIni(
        "\xEF\xBB\xBF" "Loose=1\r\n"
        "; [General]\r\n"
        "[ general ]\r\n"
        "  comport =  \"4\"  \r\n"
        "ComPort=9\r\n"
        "Text='quoted'\r\n"
        "NoEquals\r\n"
        "Hex=0x1F\r\n"
        "[Other]\n"
        "A=1\n"
        "[GENERAL]\r\n"
        "BaudPort=300\r\n"
        "[ListTECBASE]\r\n"
        "Two=b\r\n"
        "one=a\r\n"
        "TWO=c\r\n");
    const TIniFile ini(ParametersFileName());
    const std::pair<const char*, const char*> keys[] = {
        {"General", "ComPort"}, {"General", "Text"}, {"General", "NoEquals"}, {"General", "BaudPort"},
        {"Other", "A"},         {"General", "Loose"}, {"ListTECBASE", "Two"}, {"General", "Hex"}};
    for (const auto& [section, key] : keys) {
        EXPECT_EQ(ReadTextSetting(section, key, "-"), ini.ReadString(section, key, "-")) << section << " " << key;
        EXPECT_EQ(ReadIntegerSetting(section, key, -1), ini.ReadInteger(section, key, -1)) << section << " " << key;
    }
    EXPECT_EQ(ReadConnectionSettings().ComPort, 4);
    EXPECT_EQ(ReadConnectionSettings().BaudPort, 115200);
    EXPECT_EQ(ReadIntegerSetting("General", "Hex", 0), 31);
    EXPECT_EQ(ReadSettingKeys("ListTECBASE"), (std::vector<AnsiString>{"Two", "one"}));
}

// Writes change only their own lines, as every writer of settings files does.
TEST_F(SettingsTest, WritesFollowTheSettingsFileRules) {
    const char* const files[] = {
        "",
        "[General]",
        "[General]\nComPort=1",
        "\xEF\xBB\xBF[general]\r\n comport = 1 \r\n;c\r\nX=1\r\n\r\n[Other]\r\nA=1\r\n",
        "[General]\r\nA=1\r\n[General]\r\nComPort=9\r\nBaudPort=1\r\n",
        "k=v\r\n[Other]\r\n",
        "[General]\r\n\r\n; only a comment\r\n[Next]\r\n",
        "[General]\r\nComPort=1\r\nstray line\r\n\r\n[Next]\r\nBaudPort=5\r\n",
        "[General]\nBaudPort=9600\nComPort=7\n",
    };
    const TSettingValues values = {{"ComPort", "7"}, {"BaudPort", "9600"}};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const fs::path reference = FDir / "reference.ini";
        fs::remove(reference);
        if (*file) std::ofstream(reference, std::ios::binary) << file;
        TIniFile ini(AnsiString(reference.string()));
        for (const auto& [key, text] : values) ini.WriteString("General", key, text);
        if (*file) WriteIni(file);
        else fs::remove(FDir / "Parameters.ini");
        WriteSettings("General", values);
        EXPECT_EQ(ReadIni(), FileBytes(reference));
    }
    // What could not be read back as written is refused, and nothing written.
    WriteIni("[General]\r\n");
    for (const auto& [section, key, value] : {std::tuple{"General", "A", "1\r\nInjected=1"}, std::tuple{"General", "A=B", "1"},
                                              std::tuple{"Gen]eral", "A", "1"}, std::tuple{"General", " ", "1"}})
        EXPECT_THROW(WriteSettings(section, {{"ComPort", "1"}, {key, value}}), EIniFileException) << key;
    EXPECT_EQ(ReadIni(), "[General]\r\n");
}

// A file at the bound, blank lines but for a few keys, is read once per use
// and written in one pass: start and close take milliseconds (read key by
// key, each reading the whole file again, they took seconds each).
TEST_F(SettingsTest, AFileAtTheBoundIsReadOncePerUse) {
    std::string big = "[Constant]\r\nGam=0.5\r\n[QdTWire0]\r\nd=0.1\r\n";
    big.resize(MaxParametersFileSize - 200, '\n');   // room for the keys written
    big += "[General]\r\n";
    WriteIni(big);
    const auto start = std::chrono::steady_clock::now();
    TPhysicalConstants c;
    LoadConstants(c);
    EXPECT_EQ(c.Gam, 0.5);
    EXPECT_EQ(ReadWireSettings(0).d, 0.1);
    c.Cp = 1001;
    SaveConstants(c);
    WriteConnectionSettings({2, 9600});
    EXPECT_EQ(ReadConnectionSettings().ComPort, 2);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_EQ(ReadIni().rfind("[Constant]\r\nGam=0.5\r\nSb=5.67E-8\r\nCp=1001\r\n", 0), 0u);

    // A write that would take the file past the bound is refused: the file
    // would no longer be read.
    const std::string before = ReadIni();
    EXPECT_THROW(WriteSettings("General", {{"Long", std::string(300, 'x')}}), EInOutError);
    EXPECT_EQ(ReadIni(), before);
}

// A file far larger than any settings file is refused at once, read or
// written, with a message that says so; it stays as it was.
TEST_F(SettingsTest, AnOversizedSettingsFileIsRefused) {
    const auto expectRefused = [](const auto& action, const char* what) {
        try {
            action();
            ADD_FAILURE() << what << " accepted the file";
        } catch (const EInOutError& e) {
            EXPECT_NE(e.Message.Pos("is larger than"), 0) << what << ": " << e.Message.c_str();
        }
    };
    // Just over the bound, its settings at the top; then a sparse file of 3 GiB.
    std::string big = "[General]\r\nComPort=5\r\n[Constant]\r\nGam=0.5\r\n";
    big.resize(MaxParametersFileSize + 1, '\n');
    WriteIni(big);
    for (int round = 0; round < 2; ++round) {
        const auto size = fs::file_size(FDir / "Parameters.ini");
        expectRefused([] { ReadConnectionSettings(); }, "reading [General]");
        expectRefused([] { ReadTextSetting("ListTECBASE", "PNVBASE", ""); }, "reading a key");
        TPhysicalConstants c;
        expectRefused([&] { LoadConstants(c); }, "loading the constants");
        expectRefused([] { SaveConstants(TPhysicalConstants()); }, "saving the constants");
        expectRefused([] { WriteConnectionSettings({1, 9600}); }, "writing [General]");
        EXPECT_EQ(fs::file_size(FDir / "Parameters.ini"), size);
        fs::resize_file(FDir / "Parameters.ini", 3ull << 30);
    }
    EXPECT_FALSE(fs::exists(UserIni()));
    // One at the bound is read.
    big.resize(MaxParametersFileSize);
    WriteIni(big);
    EXPECT_EQ(ReadConnectionSettings().ComPort, 5);
}

TEST_F(SettingsTest, KappaPolynomials) {
    WriteIni(
        "[PolinomKappaN]\r\nN=0\r\nA0=1.5\r\nA1=99\r\n"
        "[PolinomKappaP]\r\nN=2\r\nA0=0,001\r\nA1=-0.5\r\nA2=200\r\n");
    const TKappaPolynomial n = ReadKappaPolynomial("PolinomKappaN");
    const TKappaPolynomial p = ReadKappaPolynomial("PolinomKappaP");
    EXPECT_EQ(n.Degree, 0);
    EXPECT_EQ(n.Coefficients.size(), 1u);  // read up to its own degree only
    EXPECT_EQ(n.ValueAt(300), 1.5);
    EXPECT_EQ(p.Coefficients.size(), 3u);
    EXPECT_DOUBLE_EQ(p.ValueAt(300), 0.001 * 300 * 300 - 0.5 * 300 + 200);

    struct {
        const char* ini;
        const char* mentions;
    } bad[] = {
        {"[PolinomKappaN]\r\nN=-1\r\n", "N"},
        {"[PolinomKappaN]\r\nN=2000000000\r\n", "N"},
        {"[PolinomKappaN]\r\nN=1\r\nA0=1\r\nA1=one\r\n", "A1"},
    };
    for (const auto& b : bad) {
        WriteIni(b.ini);
        try {
            ReadKappaPolynomial("PolinomKappaN");
            ADD_FAILURE() << "accepted " << b.ini;
        } catch (const EConvertError& e) {
            EXPECT_NE(e.Message.Pos(AnsiString("] ") + b.mentions), 0) << e.Message.c_str();
        }
    }
    // Any degree a file means is read whole, its keys in any case and order.
    std::string high = "[PolinomKappaN]\r\nN=1000\r\nA1000=2.5\r\n";
    for (int i = 999; i >= 0; --i) high += (i % 2 ? "a" : "A") + std::to_string(i) + "=0\r\n";
    WriteIni(high);
    const TKappaPolynomial read = ReadKappaPolynomial("PolinomKappaN");
    ASSERT_EQ(read.Coefficients.size(), 1001u);
    EXPECT_EQ(read.ValueAt(300), 2.5);

    // A section that is there but lacks keys takes their defaults: degree 4,
    // every coefficient 1.
    WriteIni("[PolinomKappaN]\r\n");
    EXPECT_DOUBLE_EQ(ReadKappaPolynomial("PolinomKappaN").ValueAt(10), 11111.0);
    EXPECT_TRUE(std::isnan(TKappaPolynomial{}.ValueAt(10)));   // no coefficients
}

TEST_F(SettingsTest, MissingKappaPolynomialsAreNamed) {
    struct {
        const char* ini;
        const char* text;
    } cases[] = {
        {"", "Thermal conductivity polynomials [PolinomKappaN] and [PolinomKappaP] not found in Parameters.ini.\n"
             "Kappa and alfa not be calculated."},
        {"[PolinomKappaN]\r\nN=0\r\nA0=1.5\r\n",
         "Thermal conductivity polynomial [PolinomKappaP] not found in Parameters.ini.\nKappa and alfa not be calculated."},
        {"[PolinomKappaP]\r\nN=0\r\nA0=1.4\r\n",
         "Thermal conductivity polynomial [PolinomKappaN] not found in Parameters.ini.\nKappa and alfa not be calculated."},
        {"[PolinomKappaN]\r\nN=0\r\nA0=1.5\r\n[PolinomKappaP]\r\nN=0\r\nA0=1.4\r\n", ""},
    };
    for (const auto& c : cases) {
        WriteIni(c.ini);
        EXPECT_EQ(MissingKappaPolynomialsText(ReadKappaPolynomial("PolinomKappaN"), ReadKappaPolynomial("PolinomKappaP")),
                  c.text)
            << c.ini;
    }
}

}  // namespace
