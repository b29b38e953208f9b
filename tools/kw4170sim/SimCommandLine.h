// SimCommandLine: the simulator program's options, parsed into SimOptions.
#pragma once

#include <string>
#include <vector>

#include "SimDevice.h"

namespace kwsim {

struct SimCommandLine {
    SimOptions Options;
    std::string LinkPath;     // symbolic link to create to the device, e.g. ports/COM3
    int ExitAfterMs = -1;     // stop by itself after this long (-1: run until killed)
    bool Help = false;
};

// Parses the arguments (without the program name); false with a reason when
// an option is unknown or lacks its value.
bool ParseSimCommandLine(const std::vector<std::string>& args, SimCommandLine& out, std::string& error);
const char* SimUsage();

}  // namespace kwsim
