// The test data folder: KW_TEST_DATA (CTest sets it), else the source tree's
// tests/data as this build was configured, so a test program finds its data
// from whatever folder it is started.
#include "support/TestFiles.h"

#include <cstdlib>

std::filesystem::path TestDataFolder() {
    if (const char* dir = std::getenv("KW_TEST_DATA"); dir && *dir) return dir;
    return KW_SOURCE_TEST_DATA;
}
