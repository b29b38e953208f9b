// The modules loaded on first use: both are found from a test program (not
// beside it), and a module that is missing or from another build is refused
// with a reason instead of being called.
#include "platform/services/LateModules.h"

#include <gtest/gtest.h>

TEST(LateModules, BothModulesLoadAndAnswerTheirTables) {
    AnsiString reason;
    const TNetworkModule* network = NetworkModule(&reason);
    EXPECT_NE(network, nullptr) << reason.c_str();
    EXPECT_TRUE(reason.IsEmpty());
    EXPECT_NE(PrintModule(&reason), nullptr) << reason.c_str();
    // Asked again, the same table: the library is loaded once.
    EXPECT_EQ(NetworkModule(), network);
}

TEST(LateModules, MissingOrForeignModulesAreRefusedWithAReason) {
    struct Case {
        const char* file;
        const char* entry;
        int version;
        const char* reason;
    };
    const Case cases[] = {
        {"kwnosuchmodule.so", "KwNetworkModule", 1, "kwnosuchmodule.so was not found beside the program"},
        // A table of another version, and a module without the entry asked for.
        {"kwnetwork.so", "KwNetworkModule", -1, "does not belong to this program"},
        {"kwnetwork.so", "KwPrintModule", 1, "does not belong to this program"},
    };
    for (const Case& c : cases) {
        AnsiString reason;
        EXPECT_EQ(LoadLateModule(c.file, c.entry, c.version, &reason), nullptr) << c.file;
        EXPECT_NE(reason.Pos(c.reason), 0) << reason.c_str();
    }
}
