// Fuzz target of the registry stand-in's file reader: any bytes as the store
// file, walked through every key and value, then changed once so the tree is
// written back. The written store must read back to itself: saving it again
// unchanged gives the same bytes. Nothing may crash, leak or grow without bound.
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysUtils.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The store lives in memory (/dev/shm) where there is one, so each input
// costs no disk; the folder is removed when the run ends.
const std::filesystem::path& Folder() {
    static const std::filesystem::path* folder = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        auto* path = new std::filesystem::path(base / ("kw_registry_fuzz_" + std::to_string(::getpid())));
        std::filesystem::create_directories(*path);
        SetRegistryFileName(AnsiString(*path / "registry").c_str());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*folder, ignored);
        });
        return path;
    }();
    return *folder;
}

// Every key below the open one, depth first, every value read by its type.
void Walk(TRegistry& reg, const AnsiString& path, int depth) {
    if (!reg.OpenKeyReadOnly(path)) __builtin_trap();   // listed, so it exists
    std::unique_ptr<TStringList> values(new TStringList);
    reg.GetValueNames(values.get());
    for (int i = 0; i < values->Count(); ++i) {
        const AnsiString name = values->Strings(i);
        TRegDataInfo info;
        if (!reg.GetDataInfo(name, info)) __builtin_trap();
        try {
            switch (info.RegData) {
            case rdString:
            case rdExpandString: reg.ReadString(name); break;
            case rdInteger: reg.ReadInteger(name); break;
            default: {
                std::string bytes(static_cast<std::size_t>(info.DataSize), '\0');
                if (reg.ReadBinaryData(name, bytes.data(), info.DataSize) != info.DataSize) __builtin_trap();
            }
            }
        } catch (const ERegistryException&) {
            // Values of one name differing only in letter case: the first is found.
        }
    }
    std::unique_ptr<TStringList> keys(new TStringList);
    reg.GetKeyNames(keys.get());
    if (depth >= 520 && keys->Count() > 0) __builtin_trap();   // deeper keys are never read
    for (int i = 0; i < keys->Count(); ++i) Walk(reg, path + "\\" + keys->Strings(i), depth + 1);
}

std::string Store() {
    std::ifstream in(Folder() / "registry", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(Folder() / "registry", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        TRegistry reg(KEY_READ);
        reg.SetRootKey(root);
        Walk(reg, "\\", 0);
    }

    TRegistry reg;
    if (!reg.OpenKey("\\Software\\Fuzz", true)) __builtin_trap();
    reg.WriteInteger("Run", 1);
    const std::string first = Store();
    reg.WriteInteger("Run", 1);
    if (Store() != first) __builtin_trap();
    return 0;
}
