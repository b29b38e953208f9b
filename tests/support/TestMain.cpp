// Entry of every test program: tests run under the offscreen platform with a
// fixed font, so drawn pixels and text metrics do not depend on the machine.
// The application object exists from the start, as in the program.
// Each test program gets a temporary folder of its own (what
// ::testing::TempDir() returns), so the same test run twice at once, from two
// build trees, never shares a file.
#include "platform/win/Forms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string folder = (std::filesystem::temp_directory_path() / "kwtest-XXXXXX").string();
    const bool ownFolder = mkdtemp(folder.data()) != nullptr;
    if (ownFolder) setenv("TEST_TMPDIR", folder.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    InitApplication();
    Application->Initialize();
    const int result = RUN_ALL_TESTS();
    if (ownFolder) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return result;
}
