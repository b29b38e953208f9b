// Fuzz target of the text formatters and parsers: any bytes as a number or
// date pattern (charts store user patterns), as Format/CFormat patterns and as
// text to parse. Conversion failures may raise EConvertError; nothing may
// crash, hang or grow without bound.
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    // The first eight bytes are the value, the rest the text.
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const AnsiString text(reinterpret_cast<const char*>(data + 8), static_cast<int>(size - 8));
    const double values[] = {value, 0.0, -1.5, 1e308, std::numeric_limits<double>::quiet_NaN()};
    for (double v : values) {
        (void)FormatFloat(text, v);
        (void)FormatDateTime(text, v);
    }
    double parsed = 0;
    (void)TryStrToFloat(text, parsed);
    int integer = 0;
    (void)TryStrToInt(text, integer);
    TDateTime when = 0;
    (void)TryStrToDateTime(text, when);
    try {
        (void)Format(text, 42, value, text, 'c');
    } catch (const EConvertError&) {
    }
    try {
        (void)CFormat(text.c_str(), 42, value, text, 'c');
    } catch (const EConvertError&) {
    }
    (void)AnsiString::FromUtf8(text.view());
    (void)text.ToUtf8();
    return 0;
}
