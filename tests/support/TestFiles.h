// TestFiles: reading files back whole in tests, byte for byte, and the
// fixtures kept in the test data folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A file's bytes as they are on disk; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A fixture by its path under the test data folder (KW_TEST_DATA, else
// tests/data from the working folder); empty when missing.
inline std::string TestDataText(const std::string& relative) {
    const char* dir = std::getenv("KW_TEST_DATA");
    return FileBytes(std::string(dir ? dir : "tests/data") + "/" + relative);
}
