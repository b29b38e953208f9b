// Fuzz target of the settings reader: any bytes as Parameters.ini, read
// through every reader of the settings. Malformed numbers may raise the
// conversion failure; nothing may crash, leak or allocate without bound.
#include "app/Settings.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// The settings file lives in a folder of its own, removed when the run ends,
// in memory (/dev/shm) where there is one: every input is written and read
// back several times, which on disk made the run crawl.
const std::filesystem::path* FuzzFolder = nullptr;

std::filesystem::path MemoryFolder() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

const std::filesystem::path& Folder() {
    if (!FuzzFolder) {
        FuzzFolder = new std::filesystem::path(MemoryFolder() /
                                               ("kw_settings_fuzz_" + std::to_string(std::random_device()())));
        std::filesystem::create_directories(*FuzzFolder);
        SetProgramFileName(AnsiString((*FuzzFolder / "kw4170").string()));
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*FuzzFolder, ignored);
        });
    }
    return *FuzzFolder;
}

template <class Read>
void Tolerant(Read read) {
    try {
        read();
    } catch (const EConvertError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(Folder() / "Parameters.ini", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Tolerant([] {
        TPhysicalConstants constants;
        LoadConstants(constants);
    });
    ReadConnectionSettings();
    Tolerant([] { ReadWireSettings(0); });
    Tolerant([] { ReadWireSettings(1); });
    Tolerant([] {
        const TKappaPolynomial n = ReadKappaPolynomial("PolinomKappaN");
        if (n.Degree < 0 || n.Degree > MaxKappaDegree || static_cast<int>(n.Coefficients.size()) != n.Degree + 1)
            __builtin_trap();
        n.ValueAt(300);
    });
    Tolerant([] { ReadKappaPolynomial("PolinomKappaP"); });
    ReadTextSetting("ListTECBASE", "PNVBASE", ".\\TECBASE\\PNVBASE\\");
    return 0;
}
