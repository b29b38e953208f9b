// Fuzz target of the check list's text format: any bytes as a saved list.
// Decoding either yields lines or raises EConvertError for a bad state; each
// decoded line written out and read again is the same line.
#include "controls/KwChkLst.h"
#include "platform/rtl/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AnsiString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    std::vector<TKwCheckListLine> lines;
    try {
        lines = DecodeCheckListText(text);
    } catch (const EConvertError&) {
        return 0;
    }
    for (const TKwCheckListLine& line : lines) {
        const TKwCheckListLine back = DecodeCheckListLine(EncodeCheckListLine(line));
        if (back.Text != line.Text || back.Enabled != line.Enabled || back.State != line.State) std::abort();
    }
    return 0;
}
