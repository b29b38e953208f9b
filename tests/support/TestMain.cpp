// Entry of every test program: tests run under the offscreen platform with a
// fixed font, so drawn pixels and text metrics do not depend on the machine.
// The application object exists from the start, as in the program.
#include "platform/win/Forms.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    InitApplication();
    Application->Initialize();
    return RUN_ALL_TESTS();
}
