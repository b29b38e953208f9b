// The settings store: back-end choice, default locations, registry section
// values, and writes that fail.
#include "controls/KwRegIni.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/win/Forms.h"
#include "platform/rtl/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
// Checks the settings store against both of its back ends, an ini file and the registry, by
// writing through the store and reading back with a separate TIniFile, TRegIniFile or TRegistry.
// Each test gets a fresh temporary folder and a registry kept in a file inside it, so no value
// carries over between tests. The store opens its back end only at an operation, so the tests set
// path type, path and access rights first.
class KwRegIniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name into its argument, so the template must be a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/kwregini-XXXXXX";
        Dir = mkdtemp(tmpl);
        SetRegistryFileName((Dir + "/registry.dat").c_str());
    }
    void TearDown() override {
        SetRegistryFileName("");
        std::system(("rm -rf " + Dir).c_str());
    }
    std::string Dir;
};
}  // namespace

TEST_F(KwRegIniTest, EmptyIniPathIsTheProgramsIniFile) {
    TKwRegIniFile store(nullptr);
    // No path type is set, so this goes to the ini back end, and the write is also what fills in
    // the empty path.
    store.WriteInteger("S", "K", 7);
    const AnsiString expected = ChangeFileExt(ParamStr(0), ".ini");
    EXPECT_EQ(store.Path(), expected);
    ASSERT_TRUE(FileExists(expected));
    EXPECT_EQ(TIniFile(expected).ReadInteger("S", "K", 0), 7);
    // This file lies beside the test program and not in the temporary folder, so TearDown would
    // leave it behind.
    DeleteFile(expected);
}

TEST_F(KwRegIniTest, SwitchingTheBackEndTakesEffectAtTheNextOperation) {
    const AnsiString ini = (Dir + "/settings.ini").c_str();
    TKwRegIniFile store(nullptr);
    store.SetPath(ini);
    store.WriteString("Colors", "A", "ini");
    store.SetPathType(ptRegistry);
    store.SetPath("\\Software\\KwTest");
    // Section and key are the same as in the ini file, so the two different values show which back
    // end received each write.
    store.WriteString("Colors", "A", "registry");
    EXPECT_EQ(TIniFile(ini).ReadString("Colors", "A", ""), "ini");
    TRegIniFile reg("\\Software\\KwTest");
    EXPECT_EQ(reg.ReadString("Colors", "A", ""), "registry");
    EXPECT_EQ(store.ReadString("Colors", "A", ""), "registry");
    // Setting a property to its own value does not reopen.
    store.SetPathType(ptRegistry);
    EXPECT_EQ(store.Path(), "\\Software\\KwTest");
}

TEST_F(KwRegIniTest, EmptyRegistryPathFollowsTheApplicationTitle) {
    const AnsiString saved = Application->Title;
    Application->Title = "Tester";
    TKwRegIniFile store(nullptr);
    store.SetPathType(ptRegistry);
    store.WriteInteger("Frame", "Style", 3);
    // The title is shared by the whole program, so it is restored before any check can leave the
    // test. Path still names Tester afterwards, which shows that the default was fixed at the
    // write.
    Application->Title = saved;
    EXPECT_EQ(store.Path(), "\\Software\\Temp\\Tester");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Temp\\Tester\\Frame"));
    EXPECT_EQ(reg.ReadInteger("Style"), 3);
}

TEST_F(KwRegIniTest, RegistrySectionValuesAreSortedAndTyped) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\KwTest\\Sec", true));
        // Binary data reads back as two hex digits and a blank per byte: 1 and 171 give "01 AB ",
        // trailing blank included.
        const unsigned char data[] = {1, 171};
        reg.WriteBinaryData("Data", data, 2);
        reg.WriteInteger("Count", 5);
        reg.WriteString("Name", "abc");
    }
    TKwRegIniFile store(nullptr);
    store.SetPathType(ptRegistry);
    store.SetPath("\\Software\\KwTest");
    TStringList lines;
    // An existing section replaces what the list held, so this line must be gone. The values come
    // back sorted by name, although Data was written first.
    lines.Add("old");
    store.ReadSectionValues("Sec", &lines);
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines[0], "Count=5");
    EXPECT_EQ(lines[1], "Data=01 AB ");
    EXPECT_EQ(lines[2], "Name=abc");
    // A missing section leaves the caller's list as it was.
    store.ReadSectionValues("Missing", &lines);
    EXPECT_EQ(lines.Count(), 3);
}

TEST_F(KwRegIniTest, AFailedWriteRaises) {
    TKwRegIniFile store(nullptr);
    // The folder does not exist and the store does not create it, so both writes must raise.
    store.SetPath((Dir + "/no-such-folder/settings.ini").c_str());
    EXPECT_THROW(store.WriteString("S", "K", "v"), Exception);
    EXPECT_THROW(store.WriteInteger("S", "K", 1), Exception);
}

// A file where the store's folder should be: the key cannot be opened, and
// the error names the key, the file in the way and the OS reason.
TEST_F(KwRegIniTest, AKeyThatCannotBeOpenedSaysWhy) {
    SetRegistryFileName((Dir + "/blocked/registry.dat").c_str());
    { std::ofstream(Dir + "/blocked") << "not a folder"; }
    TKwRegIniFile store(nullptr);
    store.SetPathType(ptRegistry);
    store.SetPath("\\Software\\KwTest");
    // Reading needs the key as well, so both directions have to raise the same error and not
    // return the default.
    for (bool write : {true, false}) {
        try {
            if (write)
                store.WriteInteger("S", "K", 1);
            else
                store.ReadInteger("S", "K", 0);
            ADD_FAILURE() << "opened";
        } catch (const ERegistryException& e) {
            const std::string m = e.Message.c_str();
            EXPECT_NE(m.find("\\Software\\KwTest"), std::string::npos) << m;
            EXPECT_NE(m.find(Dir + "/blocked\" is a file, not a folder"), std::string::npos) << m;
            EXPECT_NE(m.find("Not a directory"), std::string::npos) << m;
        }
    }
}

// The access rights decide what the store may do with the key: without the
// right to set values a write fails and the value stays as it was.
TEST_F(KwRegIniTest, WritesNeedTheRightToSetValues) {
    {
        TKwRegIniFile owner(nullptr);
        owner.SetPathType(ptRegistry);
        owner.SetPath("\\Software\\KwTest");
        owner.WriteInteger("Frame", "Style", 3);
    }
    struct Case {
        TKwRegAccess Access;
        bool MayWrite;
    } cases[] = {{TKwRegAccess{keyRead}, false},
                 {TKwRegAccess{keyQueryValue, keyEnumerateSubKeys}, false},
                 {TKwRegAccess{keyWrite}, true},
                 {TKwRegAccess{keySetValue}, true},
                 {TKwRegAccess{keyAllAccess}, true}};
    // Holds what the key should contain at each point: it stays 3 through the two refused cases,
    // then the three permitted writes make it 4, 5 and 6.
    int value = 3;
    for (const Case& c : cases) {
        TKwRegIniFile store(nullptr);
        store.SetPathType(ptRegistry);
        store.SetPath("\\Software\\KwTest");
        // The rights are set before the first operation, so the key is opened with them.
        store.SetRegAccess(c.Access);
        if (c.MayWrite) {
            EXPECT_NO_THROW(store.WriteInteger("Frame", "Style", ++value));
        } else {
            EXPECT_EQ(store.ReadInteger("Frame", "Style", 0), value);
            EXPECT_THROW(store.WriteInteger("Frame", "Style", 99), ERegistryException);
            EXPECT_THROW(store.WriteString("Frame", "Name", "x"), ERegistryException);
        }
        // A separate TRegistry does the checking, since the right to set values alone does not
        // include reading. Name is written only in the refused cases, so finding it would mean
        // that a refused write got through.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\KwTest\\Frame"));
        EXPECT_EQ(reg.ReadInteger("Style"), value) << RegAccessMask(c.Access);
        EXPECT_FALSE(reg.ValueExists("Name"));
    }
}
