// Fuzz target of the chart data grid: cell texts typed anywhere into a grid
// over two series (lines of the input: column, row, text), in 2D and 3D mode,
// with the grid's own keys between them. No crash; the grid's rows always
// cover the series' points.
#include "chart/engine/Chart.h"
#include "chart/tools/RazAradeGrid.h"
#include "platform/win/Forms.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitApplication();
    Application->Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 4096) return 0;
    std::unique_ptr<TForm> form(new TForm(nullptr));
    auto* chart = new TChart(form.get());
    auto* a = new TChartSeries(form.get());
    chart->AddSeries(a);
    auto* b = new TChartSeries(form.get());
    auto* z = new TChartValueList(b, "Z");
    chart->AddSeries(b);
    for (int t = 0; t < 3; ++t) {
        a->AddXY(t, t);
        z->PendingValue = t % 2;
        b->AddXY(t * 2, t + 1);
    }
    auto* grid = new TChartGrid(form.get());
    grid->SetParent(form.get());
    grid->SetChart(chart);
    grid->SetGrid3DMode(data[0] & 1);
    grid->SetShowColors(data[0] & 2);
    grid->SetShowFields(!(data[0] & 4));
    std::size_t at = 1;
    int steps = 0;
    while (at + 2 < size && steps++ < 64) {
        const int col = data[at] % (grid->ColCount() + 2) - 1;
        const int row = data[at + 1] % (grid->RowCount() + 40) - 1;
        const std::uint8_t key = data[at + 2];
        at += 3;
        std::string text;
        while (at < size && data[at] != '\n' && text.size() < 64) text += static_cast<char>(data[at++]);
        ++at;
        try {
            grid->WriteCell(col, row, AnsiString(text));
            Word k = static_cast<Word>(key & 3) == 0 ? VK_DOWN : (key & 3) == 1 ? VK_UP : (key & 3) == 2 ? VK_INSERT : 0;
            if (k && row >= grid->FixedRows() && row < grid->RowCount() && col > 0 && col < grid->ColCount()) {
                grid->SetCol(col);
                grid->SetRow(row);
                grid->KeyDown(k, TShiftState());
            }
            (void)grid->CellText(col, row);
        } catch (const Exception&) {
        }
        if (!grid->Grid3DMode() && grid->RowCount() < grid->FirstDataRow() + grid->PointCount()) __builtin_trap();
    }
    return 0;
}
