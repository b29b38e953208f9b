// Fuzz target of the value format editor's reading of a format text (formats
// come from chart files) and building it back: no crash, no hang, and a
// format built from what was read reads back as the same options.
#include "chart/editors/dialogs/PlotFormatting.h"

#include "platform/rtl/SysUtils.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the locale's thousands separator.
    static const char kSeparators[] = {',', '.', ' ', '\''};
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ThousandSeparator = kSeparators[data[0] % 4];
    FormatSettings.CurrencyString = "$";
    const AnsiString text(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    TNumberFormatOptions read;
    if (!ReadNumberFormat(text, read)) return 0;
    const AnsiString built = BuildNumberFormat(read);
    TNumberFormatOptions again;
    if (!ReadNumberFormat(built, again) || again.Percent != read.Percent || again.Currency != read.Currency ||
        again.Thousands != read.Thousands || again.Decimals != read.Decimals ||
        again.FixedDecimals != read.FixedDecimals || again.FixedDigits != read.FixedDigits)
        __builtin_trap();
    return 0;
}
