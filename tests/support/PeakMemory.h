// The growth of the process's resident memory at its peak while a piece of
// work runs (Linux: the peak is reset first). Under a sanitizer the numbers
// mean nothing (shadow memory, freed blocks held back): Measured says so.
// What the work's memory is measured against must not move on its own: the
// pages of files read in meanwhile (a library's code loaded by the first
// download) are left out, and the kernel does not round the work's memory
// up to huge pages while it runs. Other memory of the process (a test
// server's data, which the kernel may have swapped out and reads back in)
// still counts: keep it out of the process or do not touch it meanwhile.
#pragma once

#include "support/Sanitizer.h"

#include <sys/prctl.h>

#include <fstream>
#include <functional>
#include <string>

namespace PeakMemory {

constexpr bool Measured = !Sanitizer::Active;

// A line of /proc/self/status in bytes ("VmRSS:", "VmHWM:").
inline long long StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size())) * 1024;
    return 0;
}

// Peak resident bytes above those resident before `work` ran, less the pages
// of files that became resident meanwhile.
inline long long Growth(const std::function<void()>& work) {
    const int hugePagesOff = prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0);
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
    const long long files = StatusBytes("RssFile:");
    const long long before = StatusBytes("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";   // resets the peak to the current size
    work();
    const long long peak = StatusBytes("VmHWM:");
    const long long filesRead = StatusBytes("RssFile:") - files;
    if (hugePagesOff == 0) prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
    return peak - before - (filesRead > 0 ? filesRead : 0);
}

}  // namespace PeakMemory
