// Entry of every test program: tests run under the offscreen platform with a
// fixed font, so drawn pixels and text metrics do not depend on the machine.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
