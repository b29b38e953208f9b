// The growth of the process's resident memory at its peak while a piece of
// work runs (Linux: the peak is reset first). Under a sanitizer the numbers
// mean nothing (shadow memory, freed blocks held back): Measured says so.
#pragma once

#include "support/Sanitizer.h"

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

// Peak resident bytes above those resident before `work` ran.
inline long long Growth(const std::function<void()>& work) {
    const long long before = StatusBytes("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";   // resets the peak to the current size
    work();
    return StatusBytes("VmHWM:") - before;
}

}  // namespace PeakMemory
