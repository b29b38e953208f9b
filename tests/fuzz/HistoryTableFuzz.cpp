// Fuzz target of the measuring history reader: any bytes as a saved table.
// No crash; a table that reads back keeps an empty last row, and writing it
// and reading that again gives the same table.
#include "app/HistoryUnit.h"

#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/Grids.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    static TStringGrid* grid = new TStringGrid(nullptr);
    try {
        HistoryTableFromBytes(grid, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const EConvertError&) {
        return 0;
    }
    const int last = grid->RowCount() - 1;
    for (int c = 1; c < grid->ColCount(); ++c)
        if (!grid->Cells(c, last).IsEmpty()) __builtin_trap();
    const std::string once = HistoryTableBytes(grid);
    HistoryTableFromBytes(grid, once);
    if (HistoryTableBytes(grid) != once) __builtin_trap();
    return 0;
}
