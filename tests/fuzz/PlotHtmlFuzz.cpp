// Fuzz target of the chart's tagged text: any bytes as a text, measured and
// drawn on a small bitmap canvas. A tag left open or an unknown FONT field
// raises HtmlParserException, a colour that is no colour EConvertError;
// nothing may crash, leak, hang or grow without bound (font sizes included).
// Images stay placeholders: no hook fetches anything.
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotHtml.h"
#include "platform/rtl/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AnsiString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    TBitmap target;
    target.SetSize(64, 48);
    TPlotCanvas3D canvas;
    canvas.SetUseBuffer(false);
    canvas.InitWindow(target.Canvas(), nullptr, clWhite, false, TRect(0, 0, 64, 48));
    canvas.ResetState();
    try {
        (void)HtmlTextExtent(&canvas, text);
        HtmlTextOut(&canvas, 2, 2, text);
    } catch (const HtmlParserException&) {
    } catch (const EConvertError&) {
    }
    return 0;
}
