// The chart data grid on a million points, opened and paged: the grid set on
// the chart and twenty pages painted, against a QTableView over a trivial
// model of the same values painted at the same rows (goal <= 1.5x). Run
// with QT_QPA_PLATFORM=offscreen; the ratio is of the same run.
#include "BenchChart.h"
#include "chart/engine/Chart.h"
#include "chart/tools/RazAradeGrid.h"
#include "platform/win/Forms.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {
constexpr int kPoints = 1000000;
constexpr int kPages = 20;

class TValuesModel : public QAbstractTableModel {
public:
    explicit TValuesModel(const std::vector<double>* Values) : FValues(Values) {}
    int rowCount(const QModelIndex&) const override { return static_cast<int>(FValues->size()); }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return QString::number((*FValues)[static_cast<size_t>(index.row())]);
    }

private:
    const std::vector<double>* FValues;
};
}  // namespace

int main() {
    InitApplication();
    std::vector<double> values(kPoints);
    for (int i = 0; i < kPoints; ++i) values[static_cast<size_t>(i)] = i * 0.25;

    std::unique_ptr<TForm> form(new TForm(nullptr));
    form->SetBounds(0, 0, 420, 320);
    auto* chart = new TChart(form.get());
    auto* series = new TChartSeries(form.get());
    chart->AddSeries(series);
    for (int i = 0; i < kPoints; ++i) series->Add(values[static_cast<size_t>(i)]);
    TBitmap bitmap;
    bitmap.SetSize(400, 300);

    const double ours = BestSeconds([&] {
        auto* grid = new TChartGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 400, 300);
        grid->SetChart(chart);
        for (int p = 0; p < kPages; ++p) {
            grid->SetTopRow(2 + p * (kPoints / kPages - 20));
            grid->PaintTo(bitmap.Canvas()->Handle(), 0, 0);
        }
        delete grid;
    }, 3);

    // The pages were painted: the last one shows text and lines.
    int inked = 0;
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 400; x += 3)
            if (bitmap.Canvas()->Pixels(x, y) != bitmap.Canvas()->Pixels(399, 299)) ++inked;
    std::printf("grid page: %d of %d sampled pixels inked\n", inked, 134 * 100);

    TValuesModel model(&values);
    const double peer = BestSeconds([&] {
        QTableView view;
        view.resize(400, 300);
        view.setModel(&model);
        view.verticalHeader()->setDefaultSectionSize(16);
        for (int p = 0; p < kPages; ++p) {
            view.scrollTo(model.index(p * (kPoints / kPages - 20), 0), QAbstractItemView::PositionAtTop);
            QPixmap shot = view.grab();
            if (shot.isNull()) std::puts("");
        }
    }, 3);

    std::printf("data grid on %d points, opened and %d pages painted: %.1f ms / QTableView %.1f ms: ratio %.2f "
                "(goal <= 1.5)\n",
                kPoints, kPages, ours * 1e3, peer * 1e3, ours / peer);
    return 0;
}
