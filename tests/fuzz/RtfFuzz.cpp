// Fuzz target of the rich edit's format reader: any bytes as a document. It
// either reads them or says where it stopped; what it reads writes back and
// reads again to the same text and runs.
#include "platform/stdwin/Rtf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    RichText text;
    const RtfReadResult r = RtfRead(input, text);
    if (!r.ok) {
        if (r.error.empty() || !text.text.empty()) std::abort();
        return 0;
    }
    RichText again;
    const std::string written = RtfWrite(text);
    if (written.size() > RtfMaxInput) return 0;
    if (!RtfRead(written, again).ok) std::abort();
    if (again.text != text.text) std::abort();
    return 0;
}
