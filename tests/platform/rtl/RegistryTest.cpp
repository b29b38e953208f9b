// The registry stand-in: typed values in a key tree kept in the user's
// configuration folder, read-only keys, and the registry-backed settings.
#include "platform/rtl/Registry.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"

#include "support/FileSizeLimit.h"
#include "support/RunUnprivileged.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Points the user's configuration folder at a scratch folder.
class RegistryTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder, so no store from one test is seen by the next. The variable
    // has to be set before the test body makes its first registry call, or the calls would reach
    // the real configuration folder of whoever runs the tests.
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal. After the call it holds the name of the folder that was made.
        char pattern[] = "/tmp/kw-reg-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        Dir = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        HadXdg = old != nullptr;
        // The text is copied because the pointer from getenv may stop being valid once setenv
        // changes the same variable.
        if (old) OldXdg = old;
        ::setenv("XDG_CONFIG_HOME", Dir.c_str(), 1);
        // Tests read, replace and damage this file directly, so the path must match the one the
        // registry code derives from XDG_CONFIG_HOME.
        Store = Dir / "kw4170" / "registry";
    }
    void TearDown() override {
        // A variable that was not set before is removed again, since a variable set to nothing is
        // not the same as an unset one.
        if (HadXdg)
            ::setenv("XDG_CONFIG_HOME", OldXdg.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(Dir);
    }
    // Returns the raw bytes, so that tests can show a refused call left the store exactly as it
    // was, line ends included.
    std::string StoreBytes() const { return FileBytes(Store); }

    fs::path Dir;
    fs::path Store;
    bool HadXdg = false;
    std::string OldXdg;
};

}  // namespace

TEST_F(RegistryTest, TypedValuesSurviveInTheStoreFile) {
    // The text holds the characters that give the store file its structure: "=" parts a name from
    // its value, brackets enclose a key line and CR LF ends a line. Unless they are escaped on
    // writing, this value would break into several lines when read back.
    const std::string awkward = "a=b%c[d]\r\nline\t2 \xCE\xF5\xEB\xE0\xE4\xE8\xF2\xE5\xEB\xFC";   // "Охладитель"
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Temp\\Tester", true));
        EXPECT_EQ(reg.CurrentPath(), "Software\\Temp\\Tester");
        reg.WriteString("Name", "KW4170");
        // The name holds "=" as well, so a reader that simply splits at the first "=" would take
        // "Awkward " for the name.
        reg.WriteString("Awkward = name", awkward);
        reg.WriteExpandString("Path", "%HOME%\\x");
        reg.WriteInteger("Count", -5);
        reg.WriteBool("Smooth", true);
        reg.WriteFloat("Zoom", 0.1);
        const unsigned char data[] = {0x01, 0xAB, 0x00};
        reg.WriteBinaryData("Data", data, 3);
        // The value becomes 5 but keeps its place and its first spelling: the list of names below
        // still shows "Count" in fourth position.
        reg.WriteInteger("count", 5);  // names ignore case: replaces Count
    }
    ASSERT_TRUE(fs::exists(Store));

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\software\\TEMP\\tester"));
    EXPECT_EQ(reg.ReadString("name"), "KW4170");
    EXPECT_EQ(reg.ReadString("AWKWARD = NAME"), AnsiString(awkward));
    EXPECT_EQ(reg.ReadString("Path"), "%HOME%\\x");
    EXPECT_EQ(reg.GetDataType("Path"), rdExpandString);
    EXPECT_EQ(reg.ReadInteger("Count"), 5);
    EXPECT_EQ(reg.GetDataType("Count"), rdInteger);
    EXPECT_TRUE(reg.ReadBool("Smooth"));
    // The comparison is exact on purpose: the stored text must carry enough digits to give back
    // the very same double.
    EXPECT_EQ(reg.ReadFloat("Zoom"), 0.1);
    unsigned char back[8] = {};
    // The result is the size of the stored value, 3, and not the 8 bytes of room offered.
    EXPECT_EQ(reg.ReadBinaryData("Data", back, sizeof back), 3);
    EXPECT_EQ(back[1], 0xAB);
    EXPECT_EQ(reg.GetDataSize("Data"), 3);
    EXPECT_EQ(reg.GetDataSize("Name"), 7);  // with its terminating NUL
    // A missing value answers -1, which no real size can be, so it can be told from a value that
    // holds no bytes.
    EXPECT_EQ(reg.GetDataSize("Missing"), -1);

    TStringList names;
    reg.GetValueNames(&names);
    // Values are listed in the order in which they were first written, unlike subkeys, which
    // another test expects sorted.
    EXPECT_EQ(names.Text(), "Name\r\nAwkward = name\r\nPath\r\nCount\r\nSmooth\r\nZoom\r\nData\r\n");
}

TEST_F(RegistryTest, MissingAndMistypedValuesAndOsOwnedKeys) {
    TRegistry reg;
    // Values only the operating system would provide are not there.
    EXPECT_FALSE(reg.OpenKeyReadOnly("\\Control Panel\\Desktop"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager"));
    TRegIniFile scheme("\\Software\\Microsoft\\Windows\\CurrentVersion");
    EXPECT_EQ(scheme.ReadString("ThemeManager", "ColorName", ""), "");
    EXPECT_FALSE(fs::exists(Store));  // looking creates nothing

    ASSERT_TRUE(reg.OpenKey("\\Software\\Temp\\Tester", true));
    reg.WriteString("Text", "12");
    EXPECT_EQ(reg.ReadString("Missing"), "");
    // Number reads have no value that could mean "missing", so they raise. A caller that is not
    // sure has to ask ValueExists first.
    EXPECT_THROW(reg.ReadInteger("Missing"), ERegistryException);
    // "12" would parse as a number, yet a read of another type raises: TRegistry goes by the
    // stored type and does not convert.
    EXPECT_THROW(reg.ReadInteger("Text"), ERegistryException);
    EXPECT_THROW(reg.ReadFloat("Text"), ERegistryException);
    unsigned char buffer[4];
    EXPECT_THROW(reg.ReadBinaryData("Text", buffer, 4), ERegistryException);
    reg.WriteInteger("Number", 3);
    EXPECT_THROW(reg.ReadString("Number"), ERegistryException);
    EXPECT_FALSE(reg.ValueExists("Missing"));
    // The name is matched without regard to case, and the answer tells whether something was
    // removed, so the second deletion two lines down returns false.
    EXPECT_TRUE(reg.DeleteValue("text"));
    EXPECT_FALSE(reg.ValueExists("Text"));
    EXPECT_FALSE(reg.DeleteValue("Text"));
}

TEST_F(RegistryTest, ReadOnlyAndClosedKeysAreNeverWritten) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Editor", true));
        reg.WriteInteger("GalleryMode", 1);
    }
    // This is taken while the store is known to be good; the comparison at the end shows that none
    // of the refused calls below touched the file.
    const std::string before = StoreBytes();

    TRegistry reg;
    // With false as its second argument OpenKey only looks: a key that is absent is an answer of
    // false and is not created.
    EXPECT_FALSE(reg.OpenKey("\\Software\\Absent", false));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Editor"));
    // The two kinds of change fail differently on a read-only key: a write raises, while
    // DeleteValue just returns false. Callers of DeleteValue must look at the result.
    EXPECT_THROW(reg.WriteInteger("GalleryMode", 2), ERegistryException);
    EXPECT_FALSE(reg.DeleteValue("GalleryMode"));
    // With no key open, writes still raise but questions such as ValueExists answer false.
    // CurrentKey is 0 in this state.
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentKey(), 0u);
    EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);
    EXPECT_FALSE(reg.ValueExists("GalleryMode"));
    EXPECT_EQ(StoreBytes(), before);
}

TEST_F(RegistryTest, KeysFormATreeUnderSeparateRoots) {
    TRegistry reg;
    // A leading backslash starts from the root and its absence starts from the open key, so the
    // next call reaches Software\KW\Toolbar.
    ASSERT_TRUE(reg.OpenKey("\\Software\\KW", true));
    ASSERT_TRUE(reg.OpenKey("Toolbar", true));  // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\KW\\Toolbar");
    reg.WriteInteger("Count", 2);
    EXPECT_TRUE(reg.CreateKey("\\Software\\KW\\Colors"));
    // The missing key "alpha" between the two is made along the way, which is why it turns up in
    // the list below.
    EXPECT_TRUE(reg.CreateKey("\\Software\\KW\\alpha\\deep"));

    // The absolute path leaves Toolbar again, so that the subkeys listed next are those of KW.
    ASSERT_TRUE(reg.OpenKey("\\Software\\KW", false));
    EXPECT_TRUE(reg.HasSubKeys());
    TStringList keys;
    reg.GetKeyNames(&keys);
    // Only direct children are listed, so "deep" is absent. Plain byte order would put "alpha"
    // last, after "Toolbar".
    EXPECT_EQ(keys.Text(), "alpha\r\nColors\r\nToolbar\r\n");  // sorted ignoring case

    // The same path under another root is another key.
    TRegistry machine;
    // The root has to be chosen before the key is opened, because an absolute path is resolved
    // under the current root.
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.KeyExists("\\Software\\KW\\Toolbar"));
    ASSERT_TRUE(machine.OpenKey("\\Software\\KW\\Toolbar", true));
    EXPECT_FALSE(machine.ValueExists("Count"));

    // Deleting a key takes its whole subtree with it, here "deep" too. A second attempt finds
    // nothing and returns false.
    EXPECT_TRUE(reg.DeleteKey("\\software\\kw\\ALPHA"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\KW\\alpha\\deep"));
    EXPECT_FALSE(reg.DeleteKey("\\Software\\KW\\alpha"));
    EXPECT_FALSE(reg.DeleteKey("\\"));  // a root stays
    EXPECT_TRUE(reg.KeyExists("\\Software\\KW\\Toolbar"));
}

TEST_F(RegistryTest, ADamagedStoreKeepsWhatCanBeRead) {
    fs::create_directories(Store.parent_path());
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // registry looks. The bad lines are a word for an integer, three hex digits that make no whole
    // bytes, a line without type or "=", an unknown root and a key line without its closing
    // bracket.
    std::ofstream(Store, std::ios::binary) << "KW4170 registry 1\r\n"
                                              "[HKEY_CURRENT_USER\\Software\\KW]\r\n"
                                              "integer Good=7\r\n"
                                              "integer Bad=seven\r\n"
                                              "binary Odd=ABC\r\n"
                                              "nonsense\r\n"
                                              "[NOT_A_ROOT\\x]\r\n"
                                              "string Lost=1\r\n"
                                              "[HKEY_CURRENT_USER\\Software\\KW\r\n"
                                              "string Also=lost\r\n";
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\KW", false));
    EXPECT_EQ(reg.ReadInteger("Good"), 7);
    EXPECT_FALSE(reg.ValueExists("Bad"));
    EXPECT_FALSE(reg.ValueExists("Odd"));
    // This value stands after the key line that lacks its bracket. It must be dropped with that
    // line and not be added to the last good key, which is this one.
    EXPECT_FALSE(reg.ValueExists("Also"));
    // A write saves the store anew, so the second object shows that the good value of the damaged
    // file is carried over along with the new one.
    reg.WriteString("New", "1");
    TRegistry again;
    ASSERT_TRUE(again.OpenKey("\\Software\\KW", false));
    EXPECT_EQ(again.ReadInteger("Good"), 7);
    EXPECT_EQ(again.ReadString("New"), "1");
}

TEST_F(RegistryTest, RegistryBackedSettingsUseSubkeysAsSections) {
    // The settings store's registry mode: root, then the key, created.
    TRegIniFile ini("", KEY_ALL_ACCESS);
    ini.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(ini.OpenKey("\\Software\\Temp\\Tester", true));

    // A section is a subkey of the key opened above, so this lands in Software\Temp\Tester\Colors,
    // where the plain TRegistry below finds it as a typed integer.
    ini.WriteInteger("Colors", "Count", 5);
    ini.WriteString("Colors", "ColorA", "FFFFFF");
    ini.WriteBool("Toolbar", "Visible", true);
    ini.WriteFloat("Toolbar", "Scale", 1.5);

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Temp\\Tester\\Colors"));
    EXPECT_EQ(reg.GetDataType("Count"), rdInteger);
    EXPECT_EQ(reg.ReadInteger("Count"), 5);

    EXPECT_EQ(ini.ReadInteger("colors", "count", 0), 5);
    // Unlike TRegistry, which raises on a type mismatch, the settings class turns the stored
    // integer into text.
    EXPECT_EQ(ini.ReadString("Colors", "Count", ""), "5");
    // "FFFFFF" is not an integer, so the caller's default comes back instead of an exception.
    EXPECT_EQ(ini.ReadInteger("Colors", "ColorA", -1), -1);
    EXPECT_TRUE(ini.ReadBool("Toolbar", "Visible", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Toolbar", "Scale", 0), 1.5);
    EXPECT_EQ(ini.ReadString("Absent", "x", "def"), "def");
    EXPECT_TRUE(ini.SectionExists("Colors"));
    EXPECT_TRUE(ini.ValueExists("Colors", "ColorA"));
    EXPECT_FALSE(ini.ValueExists("Colors", "ColorB"));

    TStringList list;
    ini.ReadSections(&list);
    EXPECT_EQ(list.Text(), "Colors\r\nToolbar\r\n");
    // The same list is used again without being cleared here; each call must replace its contents,
    // or the section names would still be in it.
    ini.ReadSection("Colors", &list);
    EXPECT_EQ(list.Text(), "Count\r\nColorA\r\n");
    ini.ReadSectionValues("Colors", &list);
    EXPECT_EQ(list.Text(), "Count=5\r\nColorA=FFFFFF\r\n");

    // Despite its name, the form with two arguments removes one value of a section and not a key.
    // EraseSection below is what removes the whole subkey.
    ini.DeleteKey("Colors", "Count");
    EXPECT_FALSE(ini.ValueExists("Colors", "Count"));
    ini.DeleteKey("Absent", "x");
    EXPECT_FALSE(ini.SectionExists("Absent"));  // deleting does not create
    ini.EraseSection("Colors");
    EXPECT_FALSE(ini.SectionExists("Colors"));
    EXPECT_TRUE(ini.SectionExists("Toolbar"));

    // The one-argument form opens its key under the current user.
    TRegIniFile editor("\\Software\\KW4170\\Editor");
    editor.WriteInteger("", "GalleryMode", 1);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\KW4170\\Editor"));
    EXPECT_EQ(reg.ReadInteger("GalleryMode"), 1);
}

TEST_F(RegistryTest, AStoreThatCannotBeSavedFailsTheCallAndKeepsTheOldStore) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\KW", true));
        reg.WriteInteger("Kept", 1);
    }
    const std::string before = StoreBytes();
    {
        // The heading line of a store alone takes 19 bytes with its line end, so under a limit of
        // 16 no save can be completed. The limit lasts to the end of this block.
        FileSizeLimit limit(16);
        TRegistry reg;
        EXPECT_FALSE(reg.OpenKey("\\Software\\Other", true));  // answered with false, as documented
        EXPECT_FALSE(reg.CreateKey("\\Software\\Other"));
        // Opening a key that exists needs no save, so it works even now. The calls after it then
        // fail on saving and not on a missing key.
        ASSERT_TRUE(reg.OpenKey("\\Software\\KW", false));
        EXPECT_THROW(reg.WriteInteger("Kept", 2), ERegistryException);  // writes raise
        // As on a read-only key, a deletion that cannot be carried out is answered with false
        // while writes raise.
        EXPECT_FALSE(reg.DeleteValue("Kept"));
        TRegIniFile ini("\\Software\\KW");
        EXPECT_THROW(ini.WriteString("Section", "x", "y"), ERegistryException);
    }
    EXPECT_EQ(StoreBytes(), before);

    // The configuration folder is a file: nothing can be created below it.
    fs::remove_all(Dir / "kw4170");
    std::ofstream(Dir / "kw4170") << "not a folder";
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("\\Software\\KW", true));
    // The answer keeps its reason.
    EXPECT_EQ(reg.LastError(), ENOTDIR);
    // Pos counts from 1 and returns 0 when nothing is found, so a result other than 0 means that
    // the text occurs.
    EXPECT_NE(reg.LastErrorMsg().Pos("registry"), 0) << reg.LastErrorMsg().c_str();
    EXPECT_NE(reg.LastErrorMsg().Pos("Not a directory"), 0) << reg.LastErrorMsg().c_str();
    EXPECT_FALSE(reg.CreateKey("\\Software\\KW"));
    EXPECT_EQ(reg.LastError(), ENOTDIR);
    EXPECT_THROW(TRegIniFile("\\Software\\KW").WriteInteger("", "x", 1), ERegistryException);
    // With the blocking file gone, the same call fails for another reason: there is now no store
    // and so no such key. The successful call after it must clear the error again.
    fs::remove(Dir / "kw4170");
    EXPECT_FALSE(reg.OpenKey("\\Software\\KW", false));
    EXPECT_EQ(reg.LastError(), ENOENT);
    EXPECT_TRUE(reg.OpenKey("\\Software\\KW", true));
    EXPECT_EQ(reg.LastError(), 0);
    EXPECT_EQ(reg.LastErrorMsg(), "");
}

// A store with keys nested ever deeper: keys deeper than 512 levels are
// skipped on reading (with their values) and refused on creating; the next
// write takes the store as it is, without a path rebuilt per level or a
// stack frame per level.
TEST_F(RegistryTest, DeeplyNestedKeysAreBoundedOnReadAndWrittenIteratively) {
    // Builds the root name followed by the given number of one-letter keys: chain(2) gives
    // HKEY_CURRENT_USER\k\k. The root name is 17 characters long, so substr(17) yields the path
    // from its leading backslash and substr(18) the path without it.
    auto chain = [](int depth) {
        std::string path = "HKEY_CURRENT_USER";
        for (int i = 1; i <= depth; ++i) path += "\\k";
        return path;
    };
    // 512 is the deepest level kept and 513 the first one skipped; 100000 is deep enough to
    // overrun the stack if each level cost a call.
    for (int depth : {512, 513, 100000}) {
        SCOPED_TRACE(depth);
        fs::create_directories(Store.parent_path());
        std::ofstream(Store, std::ios::binary) << "KW4170 registry 1\r\n[" << chain(depth) << "]\r\ninteger Deep=7\r\n";
        {
            TRegistry reg;
            // Making this key and writing to it forces a save of everything that was read, so the
            // file afterwards shows what survived the reading.
            ASSERT_TRUE(reg.OpenKey("\\Software\\KW", true));
            reg.WriteInteger("x", 1);
        }
        // The key line of level d takes 2d + 21 bytes, which for 512 levels adds up to 273408,
        // well under the bound of 532480 used below.
        const std::string after = StoreBytes();
        const bool kept = depth <= 512;
        EXPECT_EQ(after.find("integer Deep=7") != std::string::npos, kept);
        // Every level of a kept chain is a key line of its own; a skipped
        // chain leaves nothing behind.
        EXPECT_LT(after.size(), kept ? 512u * 2 * 520 : 200u);
        TRegistry reg;
        EXPECT_EQ(reg.KeyExists("\\" + AnsiString(chain(depth).substr(18))), kept);
    }
    const AnsiString tooDeep(chain(513).substr(17));
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(tooDeep, true));
    EXPECT_EQ(reg.LastError(), ENAMETOOLONG);
    EXPECT_FALSE(reg.CreateKey(tooDeep));
    // Placed right after the refusal of 513 levels, this shows that the limit itself is still
    // allowed.
    EXPECT_TRUE(reg.CreateKey(AnsiString(chain(512).substr(17))));
}

TEST_F(RegistryTest, AStoreThatCannotBeReadIsNotOverwritten) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\KW", true));
        reg.WriteInteger("Kept", 1);
    }
    const std::string before = StoreBytes();
    ::chmod(Dir.c_str(), 0777);
    ::chmod((Dir / "kw4170").c_str(), 0777);
    ::chmod(Store.c_str(), 0200);
    // The folders are open to all, so a new file could be put in place of the store; only reading
    // it is barred. The work runs unprivileged because permission bits do not hold back root.
    const int result = RunUnprivileged([] {
        TRegistry reg;
        // Taking an unreadable store for an empty one would let this call succeed and its save
        // would wipe out "Kept". It must fail, and with the reason EACCES.
        if (reg.OpenKey("\\Software\\New", true) || reg.LastError() != EACCES) return false;
        if (reg.OpenKeyReadOnly("\\Software\\KW") || reg.LastError() != EACCES) return false;
        TRegIniFile ini("\\Software\\KW");
        try {
            ini.WriteInteger("", "Other", 2);
        } catch (const ERegistryException&) {
            return true;
        }
        return false;
    });
    ::chmod(Store.c_str(), 0600);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(StoreBytes(), before);
}

// Reading and writing keep to the file as it is: unchanged, it is not read
// again; changed by another program, the next call sees the change, and a
// write on top of it keeps it.
TEST_F(RegistryTest, TheStoreIsReadAgainOnlyWhenItChanged) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\KW", true));
        reg.WriteInteger("Count", 1);
    }
    // Only differences of this counter mean anything, since other tests in the same process may
    // have read stores before.
    const long reads = RegistryFileReads();
    // Every round uses a new object, so what was read must be shared between objects and not be
    // kept in each one.
    for (int i = 0; i < 50; ++i) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\KW"));
        EXPECT_EQ(reg.ReadInteger("Count"), 1);
        EXPECT_TRUE(reg.ValueExists("Count"));
    }
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\KW", false));
        reg.WriteInteger("Other", 5);
        EXPECT_EQ(reg.ReadInteger("Other"), 5);
    }
    EXPECT_EQ(RegistryFileReads(), reads) << "our own reads and writes need no reading";

    // Another program replaces the file.
    std::string text = StoreBytes();
    const std::size_t at = text.find("integer Count=1");
    ASSERT_NE(at, std::string::npos);
    // 15 is the length of "integer Count=1". The new text is just as long, so the size of the file
    // cannot give the change away.
    text.replace(at, 15, "integer Count=2");
    {
        std::ofstream(Dir / "kw4170" / "other", std::ios::binary) << text;
    }
    // The rename puts a different file under the old name in one step, as a program that saves by
    // replacing would do.
    fs::rename(Dir / "kw4170" / "other", Store);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\KW", false));
    EXPECT_EQ(reg.ReadInteger("Count"), 2);
    EXPECT_EQ(RegistryFileReads(), reads + 1);
    // This write must be made on top of the content just read again; saving from an older copy in
    // memory would put Count back to 1.
    reg.WriteInteger("Third", 3);
    EXPECT_NE(StoreBytes().find("integer Count=2"), std::string::npos) << "the other program's change stays";

    // The same file changed in place, to the same size.
    text = StoreBytes();
    // Now the file is the same one and has the same size, so neither of these shows the change.
    // The key also stays open, so the check has to happen in the read itself.
    text.replace(text.find("integer Count=2"), 15, "integer Count=7");
    {
        std::ofstream(Store, std::ios::binary | std::ios::trunc) << text;
    }
    EXPECT_EQ(reg.ReadInteger("Count"), 7);
}

// A store with very many values under one key and very many subkeys reads
// back whole, the last of two same-named values (in any letter case) winning.
TEST_F(RegistryTest, ALargeStoreReadsBackWhole) {
    fs::create_directories(Store.parent_path());
    {
        std::ofstream out(Store, std::ios::binary);
        out << "KW4170 registry 1\r\n[HKEY_CURRENT_USER\\Software\\Big]\r\n";
        for (int i = 0; i < 20000; ++i) out << "integer v" << i << "=" << i << "\r\n";
        // Differs from "v7" only in case, so it replaces that value and the count stays at 20000.
        out << "integer V7=-7\r\n";
        for (int i = 0; i < 5000; ++i) out << "[HKEY_CURRENT_USER\\Software\\Big\\k" << i << "]\r\ninteger x=" << i << "\r\n";
        // The key is named a second time in capitals; its values must join those of "k42", so that
        // both x and y are found there below.
        out << "[HKEY_CURRENT_USER\\Software\\BIG\\K42]\r\ninteger y=1\r\n";
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Big", false));
    TStringList names;
    reg.GetValueNames(&names);
    EXPECT_EQ(names.Count(), 20000);
    EXPECT_EQ(reg.ReadInteger("v19999"), 19999);
    EXPECT_EQ(reg.ReadInteger("v7"), -7);
    // Positions count from 0, so 7 is where "v7" stood. On reading, the later line's spelling is
    // taken over too, whereas WriteInteger keeps the first spelling.
    EXPECT_EQ(names.Strings(7), "V7") << "the later line wins, in the value's place";
    TStringList keys;
    reg.GetKeyNames(&keys);
    EXPECT_EQ(keys.Count(), 5000);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Big\\k42", false));
    EXPECT_EQ(reg.ReadInteger("x"), 42);
    EXPECT_EQ(reg.ReadInteger("y"), 1);
}

// A file where the store's folder should be: every call that fails says so,
// naming that file.
TEST_F(RegistryTest, AFileInPlaceOfTheFolderIsNamedAsTheReason) {
    std::ofstream(Dir / "kw4170") << "not a folder";
    const std::string blocker = (Dir / "kw4170").string();
    TRegistry reg;
    // Even a read-only open, which makes no folders, must report the obstacle and not treat the
    // store as merely absent.
    EXPECT_FALSE(reg.OpenKeyReadOnly("\\Software\\KW"));
    EXPECT_EQ(reg.LastError(), ENOTDIR);
    // The text searched for starts with the full path and its closing quote, so the message must
    // name this very file and not one below it.
    EXPECT_NE(reg.LastErrorMsg().Pos(AnsiString(blocker) + "\" is a file, not a folder"), 0) << reg.LastErrorMsg().c_str();
    EXPECT_FALSE(reg.OpenKey("\\Software\\KW", true));
    EXPECT_EQ(reg.LastError(), ENOTDIR);
    EXPECT_NE(reg.LastErrorMsg().Pos(AnsiString(blocker) + "\" is a file, not a folder"), 0) << reg.LastErrorMsg().c_str();
    try {
        TRegIniFile("\\Software\\KW").WriteInteger("", "x", 1);
        // Reached only when nothing was raised. ADD_FAILURE records the failure without leaving
        // the test.
        ADD_FAILURE() << "written";
    } catch (const ERegistryException& e) {
        EXPECT_NE(e.Message.Pos(AnsiString(blocker)), 0) << e.Message.c_str();
    }
}

// The store saved through a symbolic link whose file is not made yet: the
// file is made where the link points and the link stays; a link into a
// folder that does not exist is refused with the reason.
TEST_F(RegistryTest, ASaveThroughADanglingLinkMakesItsFile) {
    fs::create_directories(Store.parent_path());
    fs::create_directories(Dir / "elsewhere");
    // A relative target is resolved from the folder that holds the link, so this leads from the
    // store's folder to the one named "elsewhere" beside it.
    fs::create_symlink("../elsewhere/store", Store);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\KW", true)) << reg.LastErrorMsg().c_str();
        reg.WriteInteger("Kept", 4);
    }
    // is_symlink looks at the link itself. A save that renamed a new file over the store's name
    // would have replaced the link.
    EXPECT_TRUE(fs::is_symlink(Store));
    EXPECT_NE(FileBytes(Dir / "elsewhere" / "store").find("integer Kept=4"), std::string::npos);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\KW"));
    EXPECT_EQ(reg.ReadInteger("Kept"), 4);

    // remove takes away the link and not the file it points to, which frees the name for the
    // second link.
    fs::remove(Store);
    fs::create_symlink(Dir / "missing" / "store", Store);
    EXPECT_FALSE(reg.OpenKey("\\Software\\New", true));
    EXPECT_EQ(reg.LastError(), ENOENT);
    EXPECT_NE(reg.LastErrorMsg().Pos("No such file or directory"), 0) << reg.LastErrorMsg().c_str();
    EXPECT_TRUE(fs::is_symlink(Store)) << "the link is never replaced by a plain file";
    // A save may make the file a link points to, but not the folder for it.
    EXPECT_FALSE(fs::exists(Dir / "missing"));
}
