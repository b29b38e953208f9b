// BenchProcess: what a benchmark's child process says of itself when it
// answers: its peak resident memory and the processor time it has used.
// Header only, so programs built without this system's libraries (the
// start-up floor) report the same way.
#pragma once

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

inline long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

inline double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
