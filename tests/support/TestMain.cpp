// Entry of every test program: tests run under the offscreen platform with a
// fixed font, so drawn pixels and text metrics do not depend on the machine.
// The application object exists from the start, as in the program.
// Each test program gets a temporary folder of its own, both what
// ::testing::TempDir() returns and the system's temporary folder (TMPDIR), so
// two test programs running at once (two build trees, or tests of one suite
// run as processes of their own) never share a file. The folder is kept when
// a test fails, for the pictures a failing comparison leaves there.
#include "platform/win/Forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string folder = (std::filesystem::temp_directory_path() / "kwtest-XXXXXX").string();
    const bool ownFolder = mkdtemp(folder.data()) != nullptr;
    if (ownFolder) {
        // Open to all as the system's temporary folder is: tests of file
        // permissions run parts of themselves as another user.
        std::filesystem::permissions(folder, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
        setenv("TEST_TMPDIR", folder.c_str(), 1);
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    InitApplication();
    Application->Initialize();
    const int result = RUN_ALL_TESTS();
    if (ownFolder && result == 0) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    } else if (ownFolder) {
        std::fprintf(stderr, "the test program's files are kept in %s\n", folder.c_str());
    }
    return result;
}
