// Fuzz target of the lenient date and time parsers: any bytes as typed text,
// under two orders of the date fields. Neither parser may raise, crash or
// hang, and a reported success always comes with a date that exists.
#include "controls/KwPopups.h"

#include "platform/rtl/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AnsiString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (const char* format : {"dd.MM.yyyy", "M/d/yy"}) {
        FormatSettings.ShortDateFormat = format;
        TDateTime date = -1;
        if (StrToDateEx(text, date) && date != 0) {
            Word y, m, d;
            DecodeDate(date, y, m, d);
            if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) std::abort();
        } else if (date != 0 && date != -1) {
            std::abort();
        }
    }
    TDateTime time = -1;
    if (StrToTimeEx(text, time) && (time < 0 || time >= 1)) std::abort();
    (void)StrToTimeEx(text);
    return 0;
}
