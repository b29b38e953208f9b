// Fuzz target of the series point block reader: any bytes, read into a plain
// series, a horizontal one and one with an extra value list. No crash, no
// read out of bounds; a block that reads writes a block that reads back to
// the very same bytes.
#include "chart/engine/PlotEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
std::vector<std::uint8_t> Write(TChartSeries& s) {
    TMemoryStream m;
    s.WriteData(&m);
    const auto* p = static_cast<const std::uint8_t*>(m.Memory());
    return std::vector<std::uint8_t>(p, p + m.Size());
}

void Check(TChartSeries& s, TChartSeries& again, const std::uint8_t* data, std::size_t size) {
    TMemoryStream in;
    if (size) in.WriteBuffer(data, static_cast<int>(size));
    in.SetPosition(0);
    try {
        s.ReadData(&in);
    } catch (const Exception&) {
        if (s.UpdateCount != 0) __builtin_trap();
        return;
    }
    if (s.UpdateCount != 0 || !s.DataIsManual) __builtin_trap();
    const std::vector<std::uint8_t> first = Write(s);
    TMemoryStream copy;
    copy.WriteBuffer(first.data(), static_cast<int>(first.size()));
    copy.SetPosition(0);
    again.ReadData(&copy);
    if (again.Count() != s.Count() || Write(again) != first) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        TChartSeries s(nullptr), again(nullptr);
        Check(s, again, data, size);
    }
    {
        TChartSeries s(nullptr), again(nullptr);
        s.SetHorizontal();
        again.SetHorizontal();
        Check(s, again, data, size);
    }
    {
        TChartSeries s(nullptr), again(nullptr);
        new TChartValueList(&s, "Extra");
        new TChartValueList(&again, "Extra");
        s.XValues()->Order = loNone;
        again.XValues()->Order = loNone;
        Check(s, again, data, size);
    }
    return 0;
}
