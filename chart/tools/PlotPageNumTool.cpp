// PlotPageNumTool: the page-number tool (see the header).
#include "chart/tools/PlotPageNumTool.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"

KW_IMPLEMENT_CLASS(TPageNumTool)
void TPageNumTool::DescribeClass(TClassBuilder<TPageNumTool>& c) {
    c.Property("Format", &TPageNumTool::Format, &TPageNumTool::SetFormat).Stored(&TPageNumTool::IsFormatStored);
    c.Property("Text", &TPageNumTool::Text, &TPageNumTool::SetText).Stored(false);
}

TPageNumTool::TPageNumTool(TComponent* AOwner) : TAnnotationTool(AOwner) { SetText(PlotMsg_PageOfPages); }

bool TPageNumTool::IsFormatStored() const { return Text() != PlotMsg_PageOfPages; }

AnsiString TPageNumTool::Description() const { return PlotExtended::PlotMsg_PageNumber; }

AnsiString FormatPageNumber(const AnsiString& Pattern, int Page, int Pages) {
    AnsiString result;
    const int numbers[2] = {Page, Pages};
    int used = 0;
    const int n = Pattern.Length();
    for (int i = 1; i <= n; ++i) {
        const char c = Pattern[i];
        if (c == '%' && i < n && Pattern[i + 1] == '%') {
            result += "%";
            ++i;
        } else if (c == '%' && i < n && Pattern[i + 1] == 'd' && used < 2) {
            result += IntToStr(numbers[used++]);
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

AnsiString TPageNumTool::GetText() const {
    TCustomAxisPanel* chart = ParentChart();
    if (!chart) return FormatPageNumber(Format(), 0, 0);
    return FormatPageNumber(Format(), chart->Page(), chart->NumPages());
}

void PlotPageNumToolInitialization() {
    RegisterPlotTools({TPageNumTool::StaticClass()});
    PlotPageNumToolClass = TPageNumTool::StaticClass();
}

void PlotPageNumToolFinalization() {
    PlotPageNumToolClass = nullptr;
    UnRegisterPlotTools({TPageNumTool::StaticClass()});
}
