// Fuzz target of the XYZ series read from a component stream and drawn into
// a 200 x 150 bitmap, in 2D or 3D. The first bytes choose the series type
// and its settings (grid kind, palette, levels, smoothing, styles); then come
// the points (X, Y, Z and the vector ends), each from one byte, with
// far-apart and non-finite values among them; whatever follows is added to
// the series' record as text (level items, further properties). No crash, no
// hang, no memory beyond the grid limits set below.
#include "chart/series/DizOzadu.h"

#include "FuzzForm.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace {

const char* const kTypes[] = {"TSurfaceSeries", "TContourSeries", "TWaterFallSeries",
                              "TColorGridSeries", "TVector3DSeries", "TTowerSeries"};

double Value(std::uint8_t b) {
    switch (b) {
    case 0xFF: return std::numeric_limits<double>::quiet_NaN();
    case 0xFE: return std::numeric_limits<double>::infinity();
    case 0xFD: return -1e9;
    case 0xFC: return 1e9;
    case 0xFB: return 1e300;
    default: return (b - 100) / 4.0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitApplication();
    Application->Initialize();
    RegisterClasses({TCustomAxisPanel::StaticClass()});
    // Small limits keep every input's work and memory bounded.
    TCustom3DGridSeries::MaxGridCells = 1 << 14;
    TCustom3DPaletteSeries::MaxPaletteSteps = 1 << 10;
    TContourSeries::MaxAutoLevels = 64;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in{data, size};
    const int type = in.Next() % 6;
    const std::uint8_t flags = in.Next();
    const int levels = in.Next() % 40;
    const int steps = in.Next() % 70;
    const int paletteStyle = in.Next() % 5;
    const int towerStyle = in.Next() % 8;
    const int every = in.Next() % 4;
    const int transparency = in.Next() % 101;
    const int count = in.Next();
    const bool vector = type == 4;
    std::string block;
    block += static_cast<char>(1);  // X values stored
    const std::int32_t n = count;
    block.append(reinterpret_cast<const char*>(&n), 4);
    for (int t = 0; t < count; ++t) {
        FuzzPutDouble(block, Value(in.Next()));  // X
        FuzzPutDouble(block, Value(in.Next()));  // Y
        FuzzPutDouble(block, Value(in.Next()));  // Z
        if (vector)
            for (int k = 0; k < 3; ++k) FuzzPutDouble(block, Value(in.Next()));
    }
    const std::string rest = in.Rest();
    std::string record = std::string("    object S: ") + kTypes[type] + "\n";
    auto flag = [&](int bit, const char* text) {
        if (flags & (1 << bit)) record += std::string("      ") + text + "\n";
    };
    if (!vector) flag(0, "IrregularGrid = True");
    flag(1, "UsePalette = True");
    flag(2, "UseColorRange = False");
    if (type == 1) {
        flag(3, "Smoothing.Active = True");
        flag(6, "YPositionLevel = True");
        record += "      NumLevels = " + std::to_string(levels) + "\n";
    }
    if (type == 3) flag(4, "CenteredPoints = True");
    if (type == 0 || type == 2) {
        flag(6, "WireFrame = True");
        flag(4, "DotFrame = True");
        flag(7, "SideLines.Visible = True");
        record += "      Transparency = " + std::to_string(transparency) + "\n";
    }
    if (type == 3) {
        record += "      XGridEvery = " + std::to_string(every) + "\n";
        record += "      ZGridEvery = " + std::to_string(3 - every) + "\n";
        flag(7, "Frame.Visible = True");
    }
    if (type == 5) {
        record += "      TowerStyle = " + std::string(towerStyle == 0 ? "tsCube" : towerStyle == 1 ? "tsRectangle"
                                                                : towerStyle == 2 ? "tsCover"
                                                                : towerStyle == 3 ? "tsCylinder"
                                                                : towerStyle == 4 ? "tsArrow"
                                                                : towerStyle == 5 ? "tsCone"
                                                                : towerStyle == 6 ? "tsPyramid"
                                                                                  : "tsSlantCube") +
                  "\n";
        record += "      Transparency = " + std::to_string(transparency) + "\n";
    }
    record += "      PaletteSteps = " + std::to_string(steps) + "\n";
    record += "      PaletteStyle = " + std::string(paletteStyle == 0 ? "psPale" : paletteStyle == 1 ? "psStrong"
                                                                   : paletteStyle == 2 ? "psGrayScale"
                                                                   : paletteStyle == 3 ? "psInvGray"
                                                                                       : "psRainbow") +
              "\n";
    record += "      LegendEvery = " + std::to_string(every) + "\n";
    record += "      Data = {" + FuzzHex(block) + "}\n";
    record += rest + "\n    end\n";
    const std::string text = "object F: TForm\n  object C: TCustomAxisPanel\n" + record + "  end\nend\n";

    TForm form(nullptr);
    if (!FuzzReadForm(text, form)) return 0;
    auto* chart = dynamic_cast<TCustomAxisPanel*>(form.FindComponent("C"));
    if (!chart) return 0;
    chart->SetView3D((flags & 0x20) != 0);
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(200, 150);
    try {
        chart->Draw(target.Canvas(), TRect(0, 0, 200, 150));
        // The hit tests walk the same grids.
        if (chart->SeriesCount() > 0) {
            TChartSeries* s = chart->GetSeries(0);
            for (int y = 10; y < 150; y += 35)
                for (int x = 10; x < 200; x += 45) s->Clicked(x, y);
            // Legend texts and colours of every item.
            for (int i = 0; i < s->CountLegendItems() && i < 200; ++i) {
                s->LegendString(i, ltsLeftValue);
                s->LegendItemColor(i);
            }
        }
    } catch (const Exception&) {
    }
    return 0;
}
