// Fuzz target of the numeric edit's evaluation: any bytes as the text an
// operator typed or pasted. The number read is always finite, and formatting
// it with the display formats the windows use reads back finite too.
#include "controls/KwEdit.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AnsiString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const long double v = EvaluateNumericText(text);
    if (!std::isfinite(v)) std::abort();
    static const char* const formats[] = {",0;(,0)", ",0;", ",0.0;-,0.0", ";0", "0.##", "0.#########", ""};
    for (const char* f : formats) {
        const long double back = EvaluateNumericText(FormatFloat(f, v));
        if (!std::isfinite(back)) std::abort();
    }
    return 0;
}
