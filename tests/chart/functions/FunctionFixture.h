// A chart with plain source series and series computed by a function, for the
// tests of the computing functions.
#pragma once

#include "chart/engine/PlotEngine.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using Points = std::vector<std::pair<double, double>>;

inline Points PointsOf(TChartSeries* s) {
    Points r;
    for (int t = 0; t < s->Count(); ++t) r.emplace_back(s->XValue(t), s->YValue(t));
    return r;
}
inline std::vector<double> YsOf(TChartSeries* s) {
    std::vector<double> r;
    for (int t = 0; t < s->Count(); ++t) r.push_back(s->YValue(t));
    return r;
}

// |a - b| within a relative tolerance (absolute near 0).
inline bool Close(double a, double b, double rel = 1e-9) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::fabs(a - b) <= rel * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

struct FunctionFixture {
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    TCustomAxisPanel* chart = new TCustomAxisPanel(owner.get());
    template <class S = TChartSeries>
    S* Source(const Points& points) {
        auto* s = new S(owner.get());
        chart->AddSeries(s);
        for (auto [x, y] : points) s->AddXY(x, y);
        return s;
    }
    template <class S = TChartSeries>
    S* Source(const std::vector<double>& ys) {
        auto* s = new S(owner.get());
        chart->AddSeries(s);
        for (double y : ys) s->Add(y);
        return s;
    }
    // A series computed by F from Sources (Period set first, without a recalculation).
    template <class S = TChartSeries>
    S* Computed(TPlotFunction* f, std::initializer_list<TChartSeries*> sources, double period) {
        auto* s = new S(owner.get());
        chart->AddSeries(s);
        f->InternalSetPeriod(period);
        s->SetFunction(f);
        for (TChartSeries* src : sources) s->DataSources().Add(src);
        return s;
    }
    template <class S = TChartSeries>
    S* Computed(TPlotFunction* f, std::initializer_list<TChartSeries*> sources) {
        auto* s = new S(owner.get());
        chart->AddSeries(s);
        s->SetFunction(f);
        for (TChartSeries* src : sources) s->DataSources().Add(src);
        return s;
    }
};
