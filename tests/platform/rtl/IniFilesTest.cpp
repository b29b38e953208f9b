// TIniFile and TMemIniFile: the reading rules of private-profile files, writes
// that change only their own line and keep everything else byte for byte, and
// writes that fail; the one class reading the file on every call, the other
// once, saving a batch of writes in one pass.
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"

#include "support/FileSizeLimit.h"
#include "support/RunUnprivileged.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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

// The rules both classes share, run on each: TMemIniFile is made after the
// file is put and saved after every write (UpdateFile does nothing on a
// TIniFile, whose writes are saved at once).
class IniRulesTest : public IniFileTest, public ::testing::WithParamInterface<bool> {
protected:
    std::unique_ptr<TCustomIniFile> Open(const AnsiString& name) const {
        if (GetParam()) return std::make_unique<TMemIniFile>(name);
        return std::make_unique<TIniFile>(name);
    }
    std::unique_ptr<TCustomIniFile> Open() const { return Open(Name); }
    // The file after the writes so far are saved.
    std::string Saved(TCustomIniFile& ini) const {
        ini.UpdateFile();
        return Bytes();
    }
};

INSTANTIATE_TEST_SUITE_P(BothClasses, IniRulesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InMemory" : "ReadEveryCall"; });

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

TEST_P(IniRulesTest, ReadsFollowThePrivateProfileRules) {
    Put(Fixture);
    const auto opened = Open();
    TCustomIniFile& ini = *opened;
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

TEST_P(IniRulesTest, SectionListsComeInFileOrderWithoutDuplicates) {
    Put(Fixture);
    const auto opened = Open();
    TCustomIniFile& ini = *opened;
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

TEST_P(IniRulesTest, MissingFileReadsDefaultsAndIsCreatedByTheFirstWrite) {
    const auto opened = Open();
    TCustomIniFile& ini = *opened;
    EXPECT_EQ(ini.ReadInteger("General", "BaudPort", 115200), 115200);
    EXPECT_FALSE(ini.SectionExists("General"));
    EXPECT_FALSE(fs::exists(Path));

    ini.WriteFloat("Constant", "Sb", 5.67e-8);
    ini.WriteFloat("Constant", "Gam", 0.8);
    ini.WriteInteger("General", "ComPort", 3);
    ini.WriteBool("General", "CreateLogFile", true);
    ini.WriteString("ListTECBASE", "PNVBASE", ".\\TECBASE\\PNVBASE\\");
    EXPECT_EQ(Saved(ini),
              "[Constant]\r\nSb=5.67E-8\r\nGam=0.8\r\n"
              "[General]\r\nComPort=3\r\nCreateLogFile=1\r\n"
              "[ListTECBASE]\r\nPNVBASE=.\\TECBASE\\PNVBASE\\\r\n");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Constant", "Sb", 0), 5.67e-8);
}

TEST_P(IniRulesTest, WritesChangeOnlyTheirOwnLine) {
    Put(Fixture);
    const auto opened = Open();
    TCustomIniFile& ini = *opened;

    // A key replaced in place keeps its spelling and its line's end.
    ini.WriteString("general", "COMPORT", "5");
    std::string expected = Fixture;
    expected.replace(expected.find("ComPort = 3 "), 12, "ComPort=5");
    EXPECT_EQ(Saved(ini), expected);

    // A new key goes after the last key of its section, before the blank line
    // and the comment that lead to the next one.
    ini.WriteString("General", "BaudPort2", "9600");
    expected.insert(expected.find("\r\n\r\n; the physics") + 2, "BaudPort2=9600\r\n");
    EXPECT_EQ(Saved(ini), expected);

    // A key in an LF-only section: the new line ends in CR LF, the others keep LF.
    ini.WriteString("Constant", "Cp", "1000");
    expected.insert(expected.find("[general]"), "Cp=1000\r\n");
    EXPECT_EQ(Saved(ini), expected);

    // A new section at the end; the last line gets its missing line end.
    ini.WriteString("ZMeter", "I", "20");
    expected += "\r\n[ZMeter]\r\nI=20\r\n";
    EXPECT_EQ(Saved(ini), expected);

    // Cyrillic text stays as its code page 1251 bytes ("Охладитель").
    ini.WriteString("ZMeter", "Name", "\xCE\xF5\xEB\xE0\xE4\xE8\xF2\xE5\xEB\xFC");
    EXPECT_EQ(ini.ReadString("zmeter", "name", ""), "\xCE\xF5\xEB\xE0\xE4\xE8\xF2\xE5\xEB\xFC");
    EXPECT_NE(Saved(ini).find("Name=\xCE\xF5\xEB\xE0\xE4\xE8\xF2\xE5\xEB\xFC\r\n"), std::string::npos);
}

TEST_P(IniRulesTest, DeletingKeysAndSectionsKeepsTheRest) {
    Put("[A]\r\nk=1\r\n; note\r\nK=2\r\nj=3\r\n[B]\r\nk=4\r\n[a]\r\nx=5\r\n");
    const auto opened = Open();
    TCustomIniFile& ini = *opened;
    ini.DeleteKey("a", "K");
    EXPECT_EQ(Saved(ini), "[A]\r\n; note\r\nj=3\r\n[B]\r\nk=4\r\n[a]\r\nx=5\r\n");
    EXPECT_FALSE(ini.ValueExists("A", "k"));  // no hidden duplicate shows up afterwards

    ini.DeleteKey("A", "absent");
    ini.EraseSection("absent");
    EXPECT_EQ(Saved(ini), "[A]\r\n; note\r\nj=3\r\n[B]\r\nk=4\r\n[a]\r\nx=5\r\n");

    ini.EraseSection("A");
    EXPECT_EQ(Saved(ini), "[B]\r\nk=4\r\n");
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

TEST_P(IniRulesTest, FailedOrUnsafeWritesRaiseAndLeaveTheFile) {
    Put(Fixture);
    const auto opened = Open();
    TCustomIniFile& ini = *opened;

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
    EXPECT_EQ(Saved(ini), Fixture);

    // The disk refuses the save: raised, and the old file survives whole.
    {
        FileSizeLimit limit(64);
        EXPECT_THROW(
            {
                ini.WriteString("General", "ComPort", "4");
                ini.UpdateFile();
            },
            EIniFileException);
    }
    EXPECT_EQ(Bytes(), Fixture);

    // A folder that does not exist (a read-only or missing program folder).
    const auto nowhere = Open(AnsiString::FromUtf8((Dir / "missing" / "x.ini").string()));
    try {
        nowhere->WriteInteger("General", "ComPort", 1);
        nowhere->UpdateFile();
        FAIL() << "the failed write was reported as success";
    } catch (const EIniFileException& e) {
        EXPECT_NE(e.Message.Pos("x.ini"), 0) << e.Message.c_str();
    }
}

TEST_P(IniRulesTest, BinaryValuesRoundTripAsHexText) {
    const auto opened = Open();
    TCustomIniFile& ini = *opened;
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

TEST_P(IniRulesTest, AByteOrderMarkIsSkippedAndKept) {
    Put("\xEF\xBB\xBF[General]\r\nComPort=2\r\n");
    const auto opened = Open();
    TCustomIniFile& ini = *opened;
    EXPECT_EQ(ini.ReadInteger("General", "ComPort", 0), 2);
    ini.WriteInteger("General", "ComPort", 4);
    EXPECT_EQ(Saved(ini), "\xEF\xBB\xBF[General]\r\nComPort=4\r\n");
}

TEST_P(IniRulesTest, AFileThatCannotBeReadIsNotOverwritten) {
    // The folder lets anyone write, the file nobody but its owner read: a
    // write must not replace it by a file holding only the new key.
    Put(Fixture);
    ::chmod(Dir.c_str(), 0777);
    ::chmod(Path.c_str(), 0200);
    const AnsiString name = Name;
    const int result = RunUnprivileged([&] {
        const auto opened = Open(name);
        TCustomIniFile& ini = *opened;
        if (ini.ReadString("General", "ComPort", "default") != "default") return false;  // unreadable: defaults
        try {
            ini.WriteString("General", "ComPort", "4");
            ini.UpdateFile();
        } catch (const EIniFileException&) {
            return true;
        }
        return false;
    });
    ::chmod(Path.c_str(), 0600);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bytes(), Fixture);
}

// Settings files are a few kilobytes: a larger file is read as one that
// cannot be read (without holding it in memory) and is not written over, and
// no write takes a file past the bound.
TEST_P(IniRulesTest, AFileLargerThanTheBoundIsNeitherReadNorWrittenOver) {
    std::string big = "[General]\r\nComPort=5\r\n";
    big.resize(MaxIniFileSize + 1, '\n');
    Put(big);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "one byte over" : "a sparse file of 3 GiB");
        const auto size = fs::file_size(Path);
        const auto opened = Open();
        TCustomIniFile& ini = *opened;
        EXPECT_EQ(ini.ReadInteger("General", "ComPort", -1), -1);
        EXPECT_FALSE(ini.SectionExists("General"));
        try {
            ini.WriteInteger("General", "ComPort", 6);
            ini.UpdateFile();
            ADD_FAILURE() << "the file was written over";
        } catch (const EIniFileException& e) {
            EXPECT_NE(e.Message.Pos("is larger than"), 0) << e.Message.c_str();
        }
        EXPECT_EQ(fs::file_size(Path), size);
        fs::resize_file(Path, 3ull << 30);
    }
    std::string head(21, '\0');
    std::ifstream(Path, std::ios::binary).read(head.data(), 21);
    EXPECT_EQ(head, "[General]\r\nComPort=5\r");

    // At the bound it is a settings file; a write that would take it past is
    // refused and leaves it as it was.
    big.resize(MaxIniFileSize);
    Put(big);
    const auto opened = Open();
    TCustomIniFile& ini = *opened;
    EXPECT_EQ(ini.ReadInteger("General", "ComPort", -1), 5);
    EXPECT_THROW(
        {
            ini.WriteInteger("General", "ComPort", 10);
            ini.UpdateFile();
        },
        EIniFileException);
    EXPECT_EQ(Bytes(), big);
}

// Duplicates are dropped from the lists in one pass: a section of 100,000
// keys is listed in well under a second (comparing each key with every one
// before took tens of seconds).
TEST_P(IniRulesTest, ALargeSectionIsListedInOnePass) {
    constexpr int Keys = 100000;
    std::string file = "[ListTECBASE]\n";
    for (int i = 0; i < Keys; ++i) file += "K" + std::to_string(i) + "=\n";
    for (int i = 0; i < Keys; i += 1000) file += "k" + std::to_string(i) + "=dup\n";  // the first spelling wins
    ASSERT_LE(file.size(), MaxIniFileSize);
    Put(file);
    const auto opened = Open();
    const auto start = std::chrono::steady_clock::now();
    TStringList keys, values;
    opened->ReadSection("ListTECBASE", &keys);
    opened->ReadSectionValues("ListTECBASE", &values);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_EQ(keys.Count(), Keys);
    ASSERT_EQ(values.Count(), Keys);
    EXPECT_EQ(keys[Keys - 1], "K99999");
    EXPECT_EQ(values[1000], "K1000=");
}

// The same rules whichever class reads or writes: one object's reads against
// the other's, and a batch of writes saved in one pass against the same
// writes saved one by one.
TEST_F(IniFileTest, BothClassesReadAndWriteAlike) {
    Put("\xEF\xBB\xBF" "Loose=1\r\n"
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
    const TIniFile file(Name);
    const TMemIniFile memory(Name);
    const std::pair<const char*, const char*> keys[] = {
        {"General", "ComPort"}, {"General", "Text"},  {"General", "NoEquals"}, {"General", "BaudPort"},
        {"Other", "A"},         {"General", "Loose"}, {"ListTECBASE", "Two"}, {"General", "Hex"},
        {" other ", " a "}};
    for (const auto& [section, key] : keys) {
        EXPECT_EQ(memory.ReadString(section, key, "-"), file.ReadString(section, key, "-")) << section << " " << key;
        EXPECT_EQ(memory.ReadInteger(section, key, -1), file.ReadInteger(section, key, -1)) << section << " " << key;
        EXPECT_EQ(memory.ValueExists(section, key), file.ValueExists(section, key)) << section << " " << key;
        EXPECT_EQ(memory.SectionExists(section), file.SectionExists(section)) << section;
    }
    TStringList fromFile, fromMemory;
    file.ReadSections(&fromFile);
    memory.ReadSections(&fromMemory);
    EXPECT_EQ(fromMemory.Text(), fromFile.Text());
    file.ReadSectionValues("listtecbase", &fromFile);
    memory.ReadSectionValues("listtecbase", &fromMemory);
    EXPECT_EQ(fromMemory.Text(), fromFile.Text());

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
    const fs::path reference = Dir / "reference.ini";
    for (const char* before : files) {
        SCOPED_TRACE(before);
        fs::remove(reference);
        fs::remove(Path);
        if (*before) {
            std::ofstream(reference, std::ios::binary) << before;
            Put(before);
        }
        TIniFile one(AnsiString::FromUtf8(reference.string()));
        TMemIniFile batch(Name);
        for (TCustomIniFile* ini : {static_cast<TCustomIniFile*>(&one), static_cast<TCustomIniFile*>(&batch)}) {
            ini->WriteString("General", "ComPort", "7");
            ini->WriteString(" general ", "BaudPort", "9600");
            ini->DeleteKey("Other", "A");
        }
        EXPECT_EQ(fs::exists(Path), *before != '\0');  // nothing saved before UpdateFile
        batch.UpdateFile();
        EXPECT_EQ(Bytes(), FileBytes(reference));
    }
}

// Reads answer from what was read when the object was made; writes stay in
// memory until UpdateFile, which saves only a change.
TEST_F(IniFileTest, AMemoryFileIsReadOnceAndSavedOnUpdate) {
    Put("[General]\r\nComPort=1\r\n");
    TMemIniFile ini(Name);
    Put("[General]\r\nComPort=7\r\n");  // changed behind the object's back
    EXPECT_EQ(ini.ReadInteger("General", "ComPort", 0), 1);

    ini.WriteInteger("General", "ComPort", 1);  // no change: nothing to save
    ini.UpdateFile();
    EXPECT_EQ(Bytes(), "[General]\r\nComPort=7\r\n");

    ini.WriteInteger("General", "ComPort", 2);
    ini.WriteInteger("General", "BaudPort", 9600);
    EXPECT_EQ(ini.ReadInteger("general", "baudport", 0), 9600);
    EXPECT_EQ(Bytes(), "[General]\r\nComPort=7\r\n");

    // A save that fails keeps the writes for the next try.
    {
        FileSizeLimit limit(16);
        EXPECT_THROW(ini.UpdateFile(), EIniFileException);
    }
    EXPECT_EQ(Bytes(), "[General]\r\nComPort=7\r\n");
    ini.UpdateFile();
    EXPECT_EQ(Bytes(), "[General]\r\nComPort=2\r\nBaudPort=9600\r\n");

    // Saved to another file, which need not exist; reloaded from one.
    const AnsiString other = AnsiString::FromUtf8((Dir / "other.ini").string());
    ini.Rename(other, false);
    ini.WriteInteger("General", "ComPort", 2);
    ini.UpdateFile();
    EXPECT_EQ(FileBytes(Dir / "other.ini"), "[General]\r\nComPort=2\r\nBaudPort=9600\r\n");
    Put("[Z]\nk=v\n");
    ini.Rename(Name, true);
    EXPECT_FALSE(ini.SectionExists("General"));
    EXPECT_EQ(ini.ReadString("z", "K", ""), "v");
}
