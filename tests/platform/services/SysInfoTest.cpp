// SysInfo: the fixed system version, the program's version information and the
// expansion of environment references.
#include "platform/services/SysInfo.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(SysInfo, TheSystemIsNewerThanEveryVersionTheProgramNames) {
    // (major, minor) of the newer-family versions the controls test for.
    const int named[][2] = {{4, 0}, {5, 0}, {5, 1}, {5, 2}, {6, 0}};
    EXPECT_EQ(Win32Platform, VER_PLATFORM_WIN32_NT);
    for (const auto& v : named) {
        const bool atLeast = Win32MajorVersion > v[0] || (Win32MajorVersion == v[0] && Win32MinorVersion >= v[1]);
        const bool exactly = Win32MajorVersion == v[0] && Win32MinorVersion == v[1];
        EXPECT_TRUE(atLeast) << v[0] << "." << v[1];
        EXPECT_FALSE(exactly) << v[0] << "." << v[1];
    }
}

TEST(SysInfo, OnlyTheProgramHasVersionInformation) {
    TFileVersionInfo info;
    ASSERT_NE(GetFileVersionInfoSize(""), 0u);
    ASSERT_TRUE(GetFileVersionInfo(ProgramFileName(), info));
    DWORD translation = 0;
    ASSERT_TRUE(VerQueryTranslation(info, translation));

    // The string-table path as the version pane builds it: "%.4x" twice.
    const AnsiString table = "\\StringFileInfo\\" + FormatLowerHex("%.4x", static_cast<int>(translation & 0xFFFF)) +
                             FormatLowerHex("%.4x", static_cast<int>(translation >> 16)) + "\\";
    AnsiString value;
    // The low word of the translation comes first in the path: 0x04E40409 would give 040904e4. An
    // order swap would name another table and the lookups would fail.
    EXPECT_TRUE(VerQueryValue(info, table + "ProductName", value));
    EXPECT_EQ(value, "KW4170 Operation Programm");
    for (const char* key : VersionInfoKeys) EXPECT_TRUE(VerQueryValue(info, table + key, value)) << key;
    EXPECT_FALSE(VerQueryValue(info, table + "NoSuchKey", value));
    EXPECT_FALSE(VerQueryValue(info, "\\StringFileInfo\\00000000\\ProductName", value));

    EXPECT_EQ(GetFileVersionInfoSize("/bin/sh"), 0u);
    // The failed load reuses the filled object, so the two queries below show that no earlier data
    // survives in it.
    EXPECT_FALSE(GetFileVersionInfo("/bin/sh", info));
    EXPECT_FALSE(VerQueryTranslation(info, translation));
    EXPECT_FALSE(VerQueryValue(info, table + "ProductName", value));
}

TEST(SysInfo, EnvironmentReferencesExpandAndUnknownOnesStay) {
    ::setenv("KW_TEST_VAR", "abc", 1);
    ::unsetenv("KW_TEST_UNSET");
    // An unknown reference is copied with both its percent signs. In the fourth case the second
    // sign is thus used up, and KW_TEST_VAR% stays plain text for lack of an opening sign.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"%KW_TEST_VAR%\\x", "abc\\x"},
        {"a%KW_TEST_VAR%b%KW_TEST_VAR%", "aabcbabc"},
        {"%KW_TEST_UNSET%", "%KW_TEST_UNSET%"},
        {"%KW_TEST_UNSET%KW_TEST_VAR%", "%KW_TEST_UNSET%KW_TEST_VAR%"},
        {"100%", "100%"},
        {"%%", "%%"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandEnvironmentStrings(c.in), c.out) << c.in;
}

namespace {
int BuiltInBlend() { return 42; }
}  // namespace

TEST(SysInfo, OnlyBuiltInLibrariesLoad) {
    // Probes of system libraries fail, so callers take their own paths; the
    // internet library is one the platform provides.
    for (const char* name : {"uxtheme.dll", "RSRC32.DLL"}) EXPECT_EQ(LoadLibrary(name), nullptr) << name;
    EXPECT_NE(LoadLibrary("WININET.DLL"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "AlphaBlend"), nullptr);

    RegisterBuiltInLibrary("msimg32.dll", {{"AlphaBlend", reinterpret_cast<FARPROC>(&BuiltInBlend)}});
    // The lookup must ignore both directory and letter case to reach the module registered as
    // msimg32.dll.
    const HMODULE module = LoadLibrary("C:\\WINDOWS\\system32\\MSIMG32.DLL");
    ASSERT_NE(module, nullptr);
    const FARPROC proc = GetProcAddress(module, "AlphaBlend");
    ASSERT_NE(proc, nullptr);
    // The pointer is cast back to its real type before the call, as C++ requires; 42 proves the
    // registered function was reached.
    EXPECT_EQ(reinterpret_cast<int (*)()>(proc)(), 42);
    EXPECT_EQ(GetProcAddress(module, "TransparentBlt"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(LoadLibrary("msimg32.dll"), module);  // still there after a release
}
