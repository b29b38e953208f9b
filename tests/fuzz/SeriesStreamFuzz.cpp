// Fuzz target of a series' stream properties inside a chart on a form: with
// the first byte odd the rest is the text of one series record (its
// "DataSources" names, custom axis indices, "Data" block, collections with
// their items, functions as children), placed beside a valid series and a
// custom axis; with it even the rest is a whole binary component stream.
// No crash, no read out of bounds, no endless recursion over data sources.
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotFunctions.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
void ReadBinary(TStream* binary) {
    TForm form(nullptr);
    try {
        TReader r(binary);
        r.ReadRootComponent(&form);
    } catch (const Exception&) {
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitApplication();
    Application->Initialize();
    RegisterClasses({TCustomAxisPanel::StaticClass(), TChartSeries::StaticClass(),
                     TAveragePlotFunction::StaticClass(), TAddPlotFunction::StaticClass(),
                     TMedianPlotFunction::StaticClass()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    TMemoryStream binary;
    if (data[0] & 1) {
        const std::string text =
            "object F: TForm\n"
            "  object C: TCustomAxisPanel\n"
            "    CustomAxes = <\n      item\n        Horizontal = False\n      end>\n"
            "    object A: TChartSeries\n"
            "      Data = {00020000000000000000000000F03F0000000000000040}\n"
            "    end\n"
            "    object B: TChartSeries\n" +
            rest +
            "\n    end\n"
            "  end\n"
            "end\n";
        TMemoryStream in;
        in.WriteBuffer(text.data(), static_cast<int>(text.size()));
        in.SetPosition(0);
        try {
            ObjectTextToBinary(&in, &binary);
        } catch (const Exception&) {
            return 0;
        }
    } else {
        if (!rest.empty()) binary.WriteBuffer(rest.data(), static_cast<int>(rest.size()));
    }
    binary.SetPosition(0);
    ReadBinary(&binary);
    return 0;
}
