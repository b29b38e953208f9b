// Fuzz target of the scattered XYZ series (triangle surface, point 3D,
// bubble 3D), the bar 3D and the calendar series read from a component
// stream and drawn into a 200 x 150 bitmap, in 2D or 3D. The first bytes
// choose the type and its settings; then come the points (each value from
// one byte, with repeated, far-apart and non-finite values among them);
// whatever follows is added to the series' record as text. No crash, no
// hang, nothing beyond the points' own memory.
#include "chart/series/Bar3D.h"
#include "chart/series/PlotCalendar.h"
#include "chart/series/PlotPoin3.h"
#include "chart/series/PlotTriSurface.h"

#include "FuzzForm.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace {

const char* const kTypes[] = {"TTriSurfaceSeries", "TPoint3DSeries", "TBubble3DSeries", "TBar3DSeries",
                              "TCalendarSeries"};
// Values after X and Y in a point of each type.
const int kExtraValues[] = {1, 1, 2, 1, 0};

double Value(std::uint8_t b) {
    switch (b) {
    case 0xFF: return std::numeric_limits<double>::quiet_NaN();
    case 0xFE: return std::numeric_limits<double>::infinity();
    case 0xFD: return -1e9;
    case 0xFC: return 1e9;
    case 0xFB: return 1e300;
    case 0xFA: return 1e-300;
    default: return (b % 32 - 16) / 2.0;  // few distinct values: repeats and lines
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitApplication();
    Application->Initialize();
    RegisterClasses({TCustomAxisPanel::StaticClass(), TTriSurfaceSeries::StaticClass(),
                     TPoint3DSeries::StaticClass(), TBubble3DSeries::StaticClass(), TBar3DSeries::StaticClass(),
                     TCalendarSeries::StaticClass()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in{data, size};
    const int type = in.Next() % 5;
    const std::uint8_t flags = in.Next();
    const int transparency = in.Next() % 101;
    const int multiBar = in.Next() % 6;
    const int count = in.Next();
    std::string record = std::string("    object S: ") + kTypes[type] + "\n";
    auto flag = [&](int bit, const char* text) {
        if (flags & (1 << bit)) record += std::string("      ") + text + "\n";
    };
    if (type == 0) {
        flag(0, "HideTriangles = False");
        flag(1, "FastBrush = True");
        flag(2, "Border.Visible = True");
        flag(3, "UsePalette = True");
        record += "      Transparency = " + std::to_string(transparency) + "\n";
    } else if (type == 1 || type == 2) {
        flag(0, "BaseLine.Visible = True");
        flag(1, "Pointer.Visible = False");
        flag(2, "LinePen.Visible = False");
        record += "      DepthSize = " + std::to_string(transparency - 50) + "\n";
    } else if (type == 3) {
        static const char* const modes[] = {"mbNone", "mbSide", "mbStacked", "mbStacked100", "mbSideAll",
                                            "mbSelfStack"};
        record += std::string("      MultiBar = ") + modes[multiBar] + "\n";
        flag(0, "UseYOrigin = False");
    } else {
        flag(0, "Months.Visible = False");
        flag(1, "WeekDays.Visible = False");
        flag(2, "Trailing.Visible = False");
        flag(3, "Today.Visible = False");
        flag(4, "Sunday.Visible = False");
        record += "      Date = " + std::to_string(static_cast<int>(in.Next()) * 300 - 20000) + "\n";
    }
    if (type != 4) {
        std::string block;
        block += static_cast<char>(1);  // X values stored
        const std::int32_t n = count;
        block.append(reinterpret_cast<const char*>(&n), 4);
        for (int t = 0; t < count; ++t)
            for (int k = 0; k < 2 + kExtraValues[type]; ++k) FuzzPutDouble(block, Value(in.Next()));
        record += "      Data = {" + FuzzHex(block) + "}\n";
    }
    const std::string rest = in.Rest();
    record += rest + "\n    end\n";
    const std::string text = "object F: TForm\n  object C: TCustomAxisPanel\n" + record + "  end\nend\n";

    TForm form(nullptr);
    if (!FuzzReadForm(text, form)) return 0;
    auto* chart = dynamic_cast<TCustomAxisPanel*>(form.FindComponent("C"));
    if (!chart) return 0;
    chart->SetView3D((flags & 0x40) != 0);
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(200, 150);
    try {
        // Twice: the second drawing reuses what the first one kept.
        chart->Draw(target.Canvas(), TRect(0, 0, 200, 150));
        chart->Draw(target.Canvas(), TRect(0, 0, 200, 150));
        if (chart->SeriesCount() > 0) {
            TChartSeries* s = chart->GetSeries(0);
            for (int y = 10; y < 150; y += 35)
                for (int x = 10; x < 200; x += 45) {
                    s->Clicked(x, y);
                    if (auto* calendar = dynamic_cast<TCalendarSeries*>(s)) {
                        TDateTime d = 0;
                        calendar->ClickedDate(x, y, d);
                    }
                }
        }
    } catch (const Exception&) {
    }
    return 0;
}
