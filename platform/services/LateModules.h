// LateModules: the program's modules that are loaded on first use, not at
// start: the network module (downloads) and the printing module. Each is a
// shared library found beside the executable, else in the build's module
// folder; loading is tried once, and a module that is missing or does not
// match this build leaves a reason instead.
#pragma once

#include "platform/rtl/System.h"

struct TNetworkModule;
struct TPrintModule;

// nullptr when the module cannot be loaded; reason (when given) then says why.
const TNetworkModule* NetworkModule(AnsiString* reason = nullptr);
const TPrintModule* PrintModule(AnsiString* reason = nullptr);

// The road of both: the table that file's entry point returns, when the file
// is found and its table carries this version; else nullptr and the reason.
const void* LoadLateModule(const char* file, const char* entry, int version, AnsiString* reason);
