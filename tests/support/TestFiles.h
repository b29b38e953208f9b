// TestFiles: reading files back whole in tests, byte for byte, and the
// fixtures kept in the test data folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A file's bytes as they are on disk; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The test data folder: KW_TEST_DATA, else the source tree's tests/data as
// the build was configured; never the working folder.
std::filesystem::path TestDataFolder();

// A fixture by its path under the test data folder; empty when missing.
inline std::string TestDataText(const std::string& relative) { return FileBytes(TestDataFolder() / relative); }
