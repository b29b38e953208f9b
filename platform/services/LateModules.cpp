// LateModules: finds and loads the modules (see the header).
#include "platform/services/LateModules.h"

#include "platform/late/NetworkModule.h"
#include "platform/late/PrintModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Where a module is looked for: beside the executable (an installed program),
// then where this build put it (tests and benchmarks run from other folders).
std::vector<std::string> ModuleFolders() {
    std::vector<std::string> folders;
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n > 0) {
        std::string exe(path, static_cast<size_t>(n));
        folders.push_back(exe.substr(0, exe.rfind('/')));
    }
#ifdef KW_MODULE_DIR
    folders.push_back(KW_MODULE_DIR);
#endif
    return folders;
}

struct TLoaded {
    const void* Table = nullptr;
    AnsiString Reason;
};

TLoaded Load(const char* file, const char* entry, int version) {
    TLoaded loaded;
    loaded.Table = LoadLateModule(file, entry, version, &loaded.Reason);
    return loaded;
}

}  // namespace

const void* LoadLateModule(const char* file, const char* entry, int version, AnsiString* reason) {
    std::string errors;
    const auto note = [&](const std::string& text) { errors += (errors.empty() ? "" : "; ") + text; };
    for (const std::string& folder : ModuleFolders()) {
        const std::string path = folder + "/" + file;
        if (access(path.c_str(), F_OK) != 0) continue;
        // Once loaded, a module stays for the run.
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            note(why ? why : path + " could not be loaded");
            continue;
        }
        using TEntry = const void* (*)();
        auto get = reinterpret_cast<TEntry>(dlsym(library, entry));
        const void* table = get ? get() : nullptr;
        // Every table starts with the version of the header it was built from.
        if (!table || *static_cast<const int*>(table) != version) {
            note(path + " does not belong to this program");
            continue;
        }
        if (reason) *reason = AnsiString();
        return table;
    }
    if (reason)
        *reason = AnsiString::FromUtf8(errors.empty() ? std::string(file) + " was not found beside the program" : errors);
    return nullptr;
}

const TNetworkModule* NetworkModule(AnsiString* reason) {
    static const TLoaded loaded = Load(kNetworkModuleFile, kNetworkModuleEntry, kNetworkModuleVersion);
    if (reason) *reason = loaded.Reason;
    return static_cast<const TNetworkModule*>(loaded.Table);
}

const TPrintModule* PrintModule(AnsiString* reason) {
    static const TLoaded loaded = Load(kPrintModuleFile, kPrintModuleEntry, kPrintModuleVersion);
    if (reason) *reason = loaded.Reason;
    return static_cast<const TPrintModule*>(loaded.Table);
}
