// kw4170sim: a KW4170 tester on a pseudo-terminal, so the operation program
// (and its tests) can be run without the device. See the README.
#include <chrono>
#include <csignal>
#include <cstdio>

#include "SimCommandLine.h"
#include "SimPort.h"

namespace {
// Runs one simulated tester in the foreground until SIGINT, SIGTERM or an optional time limit ends
// it. The port is opened, linked if asked, and its path printed before Run takes over the main
// thread. The signal handler only sets gStop, which Run's stop function reads. A bad command line
// exits with 2, a failed open or link with 1.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }
}  // namespace

int main(int argc, char** argv) {
    kwsim::SimCommandLine cmd;
    std::string error;
    if (!kwsim::ParseSimCommandLine(std::vector<std::string>(argv + 1, argv + argc), cmd, error)) {
        std::fprintf(stderr, "kw4170sim: %s\n%s", error.c_str(), kwsim::SimUsage());
        return 2;
    }
    if (cmd.Help) {
        std::fputs(kwsim::SimUsage(), stdout);
        return 0;
    }
    kwsim::SimPort port(cmd.Options);
    if (!port.Open(&error)) {
        std::fprintf(stderr, "kw4170sim: %s\n", error.c_str());
        return 1;
    }
    if (!cmd.LinkPath.empty() && !port.LinkAs(cmd.LinkPath, &error)) {
        std::fprintf(stderr, "kw4170sim: cannot link %s: %s\n", cmd.LinkPath.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s\n", port.DevicePath().c_str());
    // Output to a pipe is buffered, so a waiting parent would not see the path without this.
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    auto start = std::chrono::steady_clock::now();
    port.Run([&] {
        if (gStop) return true;
        // A negative value means no time limit.
        return cmd.ExitAfterMs >= 0 &&
               std::chrono::steady_clock::now() - start > std::chrono::milliseconds(cmd.ExitAfterMs);
    });
    return 0;
}
