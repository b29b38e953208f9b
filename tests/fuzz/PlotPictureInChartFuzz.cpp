// Fuzz target of a chart file inside a picture property: a chart whose back
// image holds a chart picture ("TChartImage") made of the input bytes, read
// from its text form. Nested chart pictures are capped; every failure is an
// exception; the chart is drawn afterwards. No crash, hang or unbounded
// allocation.
#include "chart/editors/editor/PlotEditPro.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "chart/tools/PlotStore.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitApplication();
    Application->Initialize();
    RegisterClasses({TLineSeries::StaticClass()});
    PlotEditProInitialization();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 15) return 0;
    // The picture block: the graphic class name, then the graphic's own bytes
    // (a chart stream for a chart picture).
    static const char kClass[] = "TChartImage";
    std::string hex;
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(sizeof kClass - 1));
    hex += digits;
    for (const char ch : std::string(kClass)) {
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(ch));
        hex += digits;
    }
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", data[i]);
        hex += digits;
    }
    const std::string form = "object Chart1: TChart\r\n  BackImage.Data = {" + hex + "}\r\nend\r\n";
    TMemoryStream text;
    text.WriteBuffer(form.data(), static_cast<int>(form.size()));
    text.SetPosition(0);
    TMemoryStream binary;
    try {
        PlotStreamToBinary(&text, &binary);
    } catch (const Exception&) {
        return 0;
    }
    binary.SetPosition(0);
    auto chart = std::make_unique<TChart>(nullptr);
    chart->SetBounds(0, 0, 120, 90);
    TCustomChart* c = chart.get();
    try {
        LoadChartFromStream(c, &binary);
    } catch (const Exception&) {
        return 0;
    }
    TBitmap bitmap;
    bitmap.SetSize(120, 90);
    try {
        chart->Draw(bitmap.Canvas(), TRect(0, 0, 120, 90));
    } catch (const Exception&) {
    }
    return 0;
}
