// Chart storage and data export on a million points: a binary chart stream
// saved and loaded against writing and reading the same doubles with
// QDataStream (goal <= 2x), and the text and XML export against a plain
// std::to_chars loop over the same values (goal <= 3x). Ratios of the same run.
// And the chart stream saved and loaded again against the same with warm
// memory (the C library told to keep every freed block, so no page goes back
// and is faulted in again): goal about 1, as memory is reused.
#include "BenchChart.h"
#include "chart/engine/Chart.h"
#include "chart/tools/PlotStore.h"
#include "platform/win/Forms.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

#include <malloc.h>

#include <charconv>
#include <climits>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kPoints = 1000000;

double Value(int i) { return std::sin(i * 0.001) * 1000.0 + i * 0.37; }

// The best of a few runs, in seconds of wall time.
struct Fixture {
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    TChart* chart = new TChart(owner.get());
    TChartSeries* series = new TChartSeries(owner.get());
    Fixture() {
        RegisterClasses({TChartSeries::StaticClass()});
        series->SetName("Data");
        chart->AddSeries(series);
        for (int i = 0; i < kPoints; ++i) series->AddXY(i * 0.5, Value(i));
    }
};

}  // namespace

int main() {
    InitApplication();
    std::vector<double> xs(kPoints), ys(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        xs[static_cast<size_t>(i)] = i * 0.5;
        ys[static_cast<size_t>(i)] = Value(i);
    }
    const double fill = BestSeconds([] { Fixture f; }, 3);
    Fixture f;

    // Binary chart stream against QDataStream.
    TMemoryStream saved;
    const double save = BestSeconds([&] {
        saved.SetSize(0);
        SaveChartToStream(f.chart, &saved, true, false);
    }, 5);
    TChart target(nullptr);
    const double load = BestSeconds([&] {
        saved.SetPosition(0);
        TCustomChart* c = &target;
        LoadChartFromStream(c, &saved);
    }, 5);
    QByteArray bytes;
    const double qtWrite = BestSeconds([&] {
        bytes.clear();
        QDataStream out(&bytes, QIODevice::WriteOnly);
        for (int i = 0; i < kPoints; ++i) out << xs[static_cast<size_t>(i)] << ys[static_cast<size_t>(i)];
    }, 5);
    const double qtRead = BestSeconds([&] {
        QDataStream in(bytes);
        double x = 0, y = 0, sum = 0;
        for (int i = 0; i < kPoints; ++i) {
            in >> x >> y;
            sum += x + y;
        }
        if (sum == 0.123) std::puts("");
    }, 5);

    // Export against a to_chars loop writing the same values, a row each.
    const double floor = BestSeconds([&] {
        std::string out;
        char buffer[64];
        for (int i = 0; i < kPoints; ++i) {
            auto r = std::to_chars(buffer, buffer + sizeof buffer, i);
            out.append(buffer, r.ptr);
            out += '\t';
            r = std::to_chars(buffer, buffer + sizeof buffer, xs[static_cast<size_t>(i)]);
            out.append(buffer, r.ptr);
            out += '\t';
            r = std::to_chars(buffer, buffer + sizeof buffer, ys[static_cast<size_t>(i)]);
            out.append(buffer, r.ptr);
            out += "\r\n";
        }
        if (out.size() == 1) std::puts("");
    }, 5);
    const double text = BestSeconds([&] {
        TSeriesDataText data(f.chart, nullptr);
        data.IncludePointIndex = true;
        if (data.AsString().Length() == 1) std::puts("");
    }, 5);
    const double xml = BestSeconds([&] {
        TSeriesDataXML data(f.chart, nullptr);
        data.IncludePointIndex = true;
        if (data.AsString().Length() == 1) std::puts("");
    }, 5);

    // Warm memory from here on.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    const double warmSave = BestSeconds([&] {
        saved.SetSize(0);
        SaveChartToStream(f.chart, &saved, true, false);
    }, 5);
    const double warmLoad = BestSeconds([&] {
        saved.SetPosition(0);
        TCustomChart* c = &target;
        LoadChartFromStream(c, &saved);
    }, 5);

    std::printf("filling a series of %d points: %.1f ms\n", kPoints, fill * 1e3);
    std::printf("chart stream save %.1f ms / QDataStream write %.1f ms: ratio %.2f (goal <= 2)\n", save * 1e3,
                qtWrite * 1e3, save / qtWrite);
    std::printf("chart stream load %.1f ms / QDataStream read %.1f ms: ratio %.2f (goal <= 2)\n", load * 1e3,
                qtRead * 1e3, load / qtRead);
    std::printf("text export %.1f ms / to_chars loop %.1f ms: ratio %.2f (goal <= 3)\n", text * 1e3, floor * 1e3,
                text / floor);
    std::printf("XML export %.1f ms / to_chars loop %.1f ms: ratio %.2f (goal <= 3)\n", xml * 1e3, floor * 1e3,
                xml / floor);
    std::printf("ratio chart stream save again / with warm memory (%.1f / %.1f ms): %.2f (goal about 1)\n", save * 1e3,
                warmSave * 1e3, save / warmSave);
    std::printf("ratio chart stream load again / with warm memory (%.1f / %.1f ms): %.2f (goal about 1)\n", load * 1e3,
                warmLoad * 1e3, load / warmLoad);
    return 0;
}
