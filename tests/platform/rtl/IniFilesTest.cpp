// TIniFile: the reading rules of private-profile files, writes that change only
// their own line and keep everything else byte for byte, and writes that fail.
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"

#include "support/FileSizeLimit.h"
#include "support/RunUnprivileged.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kw-ini-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        Dir = pattern;
        Path = Dir / "Parameters.ini";
        Name = AnsiString::FromUtf8(Path.string());
    }
    void TearDown() override { fs::remove_all(Dir); }

    void Put(const std::string& bytes) { std::ofstream(Path, std::ios::binary) << bytes; }
    std::string Bytes() const { return FileBytes(Path); }

    fs::path Dir;
    fs::path Path;
    AnsiString Name;
};

// A settings file with the things real files hold: comments, odd case and
// spacing, quotes, duplicates, a foreign line, LF-only lines, no final newline.
const std::string Fixture =
    "; KW4170 settings\r\n"
    "[General]\r\n"
    "ComPort = 3 \r\n"
    "BaudPort=115200\r\n"
    "Quoted=\" spaced \"\r\n"
    "Single='x'\r\n"
    "Empty=\r\n"
    "not a setting\r\n"
    "ComPort=9\r\n"
    "\r\n"
    "; the physics\r\n"
    "[ constant ]\n"
    "Gam=0,8\n"
    "Hex=0x1F\n"
    "Dollar=$10\n"
    "Half=1.5\n"
    "Sb=5.67e-8\n"
    "[general]\r\n"
    "Extra=1";

}  // namespace

TEST_F(IniFileTest, ReadsFollowThePrivateProfileRules) {
    Put(Fixture);
    TIniFile ini(Name);
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"General", "ComPort", "3"},            // blanks trimmed; the first duplicate wins
        {"GENERAL", "baudport", "115200"},      // names ignore case
        {"General", "Quoted", " spaced "},      // one pair of quotes removed, inside kept
        {"General", "Single", "x"},
        {"General", "Empty", ""},               // an existing empty value is "", not the default
        {"General", "not a setting", "?"},      // no "=": no key
        {"General", "Extra", "?"},              // in the second [general]: the first section wins
        {"Constant", "Gam", "0,8"},             // section name trimmed; LF-only lines
        {"Constant", "Missing", "?"},
        {"Nothing", "ComPort", "?"},
        {"; KW4170 settings", "x", "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "?"), c.expected) << c.section << "/" << c.key;

    EXPECT_EQ(ini.ReadInteger("General", "ComPort", -1), 3);
    EXPECT_EQ(ini.ReadInteger("General", "Empty", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Constant", "Hex", -1), 31);
    EXPECT_EQ(ini.ReadInteger("Constant", "Dollar", -1), 16);
    EXPECT_EQ(ini.ReadInteger("Constant", "Half", -1), -1);  // not an integer
    EXPECT_EQ(ini.ReadInteger("Constant", "Gam", -1), -1);
    EXPECT_TRUE(ini.ReadBool("General", "ComPort", false));
    EXPECT_FALSE(ini.ReadBool("General", "Quoted", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Constant", "Sb", 0), 5.67e-8);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Constant", "Gam", -1), -1);  // "," is not the separator here
    EXPECT_DOUBLE_EQ(ini.ReadFloat("General", "Empty", 2.5), 2.5);

    EXPECT_TRUE(ini.SectionExists("constant"));
    EXPECT_FALSE(ini.SectionExists("QdT"));
    EXPECT_TRUE(ini.ValueExists("general", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("general", "Extra"));
    EXPECT_EQ(Bytes(), Fixture);  // reading never writes
}

TEST_F(IniFileTest, SectionListsComeInFileOrderWithoutDuplicates) {
    Put(Fixture);
    TIniFile ini(Name);
    TStringList list;
    list.Add("stale");
    ini.ReadSections(&list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], "General");
    EXPECT_EQ(list[1], "constant");

    ini.ReadSection("GENERAL", &list);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list[0], "ComPort");
    EXPECT_EQ(list[4], "Empty");

    ini.ReadSectionValues("General", &list);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list[0], "ComPort=3");
    EXPECT_EQ(list[2], "Quoted= spaced ");
    EXPECT_EQ(list[4], "Empty=");

    ini.ReadSection("Nothing", &list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsCreatedByTheFirstWrite) {
    TIniFile ini(Name);
    EXPECT_EQ(ini.ReadInteger("General", "BaudPort", 115200), 115200);
    EXPECT_FALSE(ini.SectionExists("General"));
    EXPECT_FALSE(fs::exists(Path));

    ini.WriteFloat("Constant", "Sb", 5.67e-8);
    ini.WriteFloat("Constant", "Gam", 0.8);
    ini.WriteInteger("General", "ComPort", 3);
    ini.WriteBool("General", "CreateLogFile", true);
    ini.WriteString("ListTECBASE", "PNVBASE", ".\\TECBASE\\PNVBASE\\");
    EXPECT_EQ(Bytes(),
              "[Constant]\r\nSb=5.67E-8\r\nGam=0.8\r\n"
              "[General]\r\nComPort=3\r\nCreateLogFile=1\r\n"
              "[ListTECBASE]\r\nPNVBASE=.\\TECBASE\\PNVBASE\\\r\n");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Constant", "Sb", 0), 5.67e-8);
}

TEST_F(IniFileTest, WritesChangeOnlyTheirOwnLine) {
    Put(Fixture);
    TIniFile ini(Name);

    // A key replaced in place keeps its spelling and its line's end.
    ini.WriteString("general", "COMPORT", "5");
    std::string expected = Fixture;
    expected.replace(expected.find("ComPort = 3 "), 12, "ComPort=5");
    EXPECT_EQ(Bytes(), expected);

    // A new key goes after the last key of its section, before the blank line
    // and the comment that lead to the next one.
    ini.WriteString("General", "BaudPort2", "9600");
    expected.insert(expected.find("\r\n\r\n; the physics") + 2, "BaudPort2=9600\r\n");
    EXPECT_EQ(Bytes(), expected);

    // A key in an LF-only section: the new line ends in CR LF, the others keep LF.
    ini.WriteString("Constant", "Cp", "1000");
    expected.insert(expected.find("[general]"), "Cp=1000\r\n");
    EXPECT_EQ(Bytes(), expected);

    // A new section at the end; the last line gets its missing line end.
    ini.WriteString("ZMeter", "I", "20");
    expected += "\r\n[ZMeter]\r\nI=20\r\n";
    EXPECT_EQ(Bytes(), expected);

    // Cyrillic text stays as its code page 1251 bytes ("Охладитель").
    ini.WriteString("ZMeter", "Name", "\xCE\xF5\xEB\xE0\xE4\xE8\xF2\xE5\xEB\xFC");
    EXPECT_EQ(ini.ReadString("zmeter", "name", ""), "\xCE\xF5\xEB\xE0\xE4\xE8\xF2\xE5\xEB\xFC");
    EXPECT_NE(Bytes().find("Name=\xCE\xF5\xEB\xE0\xE4\xE8\xF2\xE5\xEB\xFC\r\n"), std::string::npos);
}

TEST_F(IniFileTest, DeletingKeysAndSectionsKeepsTheRest) {
    Put("[A]\r\nk=1\r\n; note\r\nK=2\r\nj=3\r\n[B]\r\nk=4\r\n[a]\r\nx=5\r\n");
    TIniFile ini(Name);
    ini.DeleteKey("a", "K");
    EXPECT_EQ(Bytes(), "[A]\r\n; note\r\nj=3\r\n[B]\r\nk=4\r\n[a]\r\nx=5\r\n");
    EXPECT_FALSE(ini.ValueExists("A", "k"));  // no hidden duplicate shows up afterwards

    ini.DeleteKey("A", "absent");
    ini.EraseSection("absent");
    EXPECT_EQ(Bytes(), "[A]\r\n; note\r\nj=3\r\n[B]\r\nk=4\r\n[a]\r\nx=5\r\n");

    ini.EraseSection("A");
    EXPECT_EQ(Bytes(), "[B]\r\nk=4\r\n");
}

TEST_F(IniFileTest, EveryReadSeesTheLatestFile) {
    TIniFile reader(Name);
    TIniFile writer(Name);
    writer.WriteInteger("General", "ComPort", 1);
    EXPECT_EQ(reader.ReadInteger("General", "ComPort", 0), 1);
    Put("[General]\nComPort=7\n");  // changed behind the objects' backs
    EXPECT_EQ(reader.ReadInteger("General", "ComPort", 0), 7);
    writer.WriteInteger("General", "BaudPort", 9600);
    EXPECT_EQ(Bytes(), "[General]\nComPort=7\nBaudPort=9600\r\n");
}

TEST_F(IniFileTest, FailedOrUnsafeWritesRaiseAndLeaveTheFile) {
    Put(Fixture);
    TIniFile ini(Name);

    const struct {
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {
        {"General", "ComPort", "1\r\n[General]\r\nBaudPort=0"},  // would plant other settings
        {"General", "ComPort", "1\n"},
        {"Gen]eral", "ComPort", "1"},
        {"General", "Com=Port", "1"},
        {"General", ";ComPort", "1"},
        {"", "ComPort", "1"},
        {"General", " ", "1"},
    };
    for (const auto& r : refused)
        EXPECT_THROW(ini.WriteString(r.section, r.key, r.value), EIniFileException) << r.section << "/" << r.key;
    EXPECT_EQ(Bytes(), Fixture);

    // The disk refuses the save: raised, and the old file survives whole.
    {
        FileSizeLimit limit(64);
        EXPECT_THROW(ini.WriteString("General", "ComPort", "4"), EIniFileException);
    }
    EXPECT_EQ(Bytes(), Fixture);

    // A folder that does not exist (a read-only or missing program folder).
    TIniFile nowhere(AnsiString::FromUtf8((Dir / "missing" / "x.ini").string()));
    try {
        nowhere.WriteInteger("General", "ComPort", 1);
        FAIL() << "the failed write was reported as success";
    } catch (const EIniFileException& e) {
        EXPECT_NE(e.Message.Pos("x.ini"), 0) << e.Message.c_str();
    }
}

TEST_F(IniFileTest, BinaryValuesRoundTripAsHexText) {
    TIniFile ini(Name);
    TMemoryStream out;
    const unsigned char bytes[] = {0x00, 0x01, 0xAB, 0xFF};
    out.WriteBuffer(bytes, 4);
    out.SetPosition(1);
    ini.WriteBinaryStream("Toolbar", "Layout", &out);  // from the position on
    EXPECT_EQ(ini.ReadString("Toolbar", "Layout", ""), "01ABFF");

    TMemoryStream in;
    EXPECT_EQ(ini.ReadBinaryStream("Toolbar", "Layout", &in), 3);
    EXPECT_EQ(in.Size(), 3);
    ini.WriteString("Toolbar", "Bad", "0G");
    EXPECT_EQ(ini.ReadBinaryStream("Toolbar", "Bad", &in), 0);
    EXPECT_EQ(ini.ReadBinaryStream("Toolbar", "Missing", &in), 0);
}

TEST_F(IniFileTest, AByteOrderMarkIsSkippedAndKept) {
    Put("\xEF\xBB\xBF[General]\r\nComPort=2\r\n");
    TIniFile ini(Name);
    EXPECT_EQ(ini.ReadInteger("General", "ComPort", 0), 2);
    ini.WriteInteger("General", "ComPort", 4);
    EXPECT_EQ(Bytes(), "\xEF\xBB\xBF[General]\r\nComPort=4\r\n");
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNotOverwritten) {
    // The folder lets anyone write, the file nobody but its owner read: a
    // write must not replace it by a file holding only the new key.
    Put(Fixture);
    ::chmod(Dir.c_str(), 0777);
    ::chmod(Path.c_str(), 0200);
    const AnsiString name = Name;
    const int result = RunUnprivileged([&] {
        TIniFile ini(name);
        if (ini.ReadString("General", "ComPort", "default") != "default") return false;  // unreadable: defaults
        try {
            ini.WriteString("General", "ComPort", "4");
        } catch (const EIniFileException&) {
            return true;
        }
        return false;
    });
    ::chmod(Path.c_str(), 0600);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bytes(), Fixture);
}
