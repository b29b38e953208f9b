// PlotBoxPlot: the box plot series.
#include "chart/series/PlotBoxPlot.h"
#include "chart/series/PlotSeriesSymbol.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

using namespace PlotExtended;

namespace {
// Reduces a set of samples to quartiles, fences and adjacent points, and draws them as a box with
// whiskers and outlier markers. Before drawing, DoBeforeDrawValues calls RecalcStats if the
// samples or the whisker length have changed, unless the program supplies its own statistics.
// DrawAllValues then draws the outliers through DrawValue, followed by box, median and whiskers.
// FStats is what gets drawn; FComputed, FComputedFrom and FOutliers remember the last computation,
// so unchanged samples are not sorted again.
const bool gPlotBoxPlotStreamClasses = (RegisterClasses({TBoxSeries::StaticClass(), THorizBoxSeries::StaticClass()}), true);

const AnsiString& SamplesName() {
    static const AnsiString name("Samples");
    return name;
}

// The quartile at fraction F of N sorted values: sample j stands at
// (j + 0.5) / N, values between two samples are interpolated.
double Quartile(const std::vector<double>& v, double f) {
    const int n = static_cast<int>(v.size());
    // Solving (j + 0.5) / n >= f for j gives the first sample at or past f; the two loops correct
    // a rounding error in that guess. For 1, 2, 3, 4 and f = 0.25, j is 1, and f lies halfway
    // between 0.125 and 0.375, so the result is 1.5.
    int j = static_cast<int>(std::ceil(f * n - 0.5));
    while (j > 0 && (j - 1 + 0.5) / n >= f) --j;
    while (j < n && (j + 0.5) / n < f) ++j;
    // Past the last sample (one sample only): the last sample.
    if (j >= n) j = n - 1;
    // No sample lies before the first, so there is nothing to interpolate with.
    if (j <= 0) return v[0];
    const double p0 = (j - 1 + 0.5) / n, p1 = (j + 0.5) / n;
    return v[static_cast<size_t>(j - 1)] +
           (v[static_cast<size_t>(j)] - v[static_cast<size_t>(j - 1)]) * (f - p0) / (p1 - p0);
}
}  // namespace

// Works on a local result and copies it at the end, which keeps Stats unchanged on failure; Sorted
// is cleared even then. For 1 to 7 and 20 with length 1.5, the quartiles are 2.5 and 6.5, the
// inner fences -3.5 and 12.5, the outer ones -9.5 and 18.5, and the adjacent points 1 and 7.
bool CalcBoxStatistics(const double* Samples, int Count, double WhiskerLength, TBoxStatistics& Stats,
                       std::vector<double>& Sorted) {
    Sorted.clear();
    if (Count <= 0) return false;
    // A sorted copy: the samples keep the order they were added in.
    Sorted.reserve(static_cast<size_t>(Count));
    // NaN has no place in the order std::sort relies on, so it must be dropped before sorting.
    for (int t = 0; t < Count; ++t)
        if (!std::isnan(Samples[t])) Sorted.push_back(Samples[t]);
    if (Sorted.empty()) return false;
    std::sort(Sorted.begin(), Sorted.end());
    const std::vector<double>& v = Sorted;
    // m is the middle sample for an odd n and the upper of the two middle ones for an even n.
    const int n = static_cast<int>(v.size()), m = n / 2;
    TBoxStatistics s;
    s.Median = n % 2 == 0 ? (v[static_cast<size_t>(m - 1)] + v[static_cast<size_t>(m)]) / 2 : v[static_cast<size_t>(m)];
    s.Quartile1 = Quartile(v, 0.25);
    s.Quartile3 = Quartile(v, 0.75);
    const double iqr = s.Quartile3 - s.Quartile1;
    s.InnerFence1 = s.Quartile1 - WhiskerLength * iqr;
    s.InnerFence3 = s.Quartile3 + WhiskerLength * iqr;
    s.OuterFence1 = s.Quartile1 - 2 * WhiskerLength * iqr;
    s.OuterFence3 = s.Quartile3 + 2 * WhiskerLength * iqr;
    // The fences belong to the whiskers: a sample on a fence is adjacent.
    s.AdjacentPoint1 = v[static_cast<size_t>(m)];
    for (int i = 0; i <= m; ++i)
        if (v[static_cast<size_t>(i)] >= s.InnerFence1) {
            s.AdjacentPoint1 = v[static_cast<size_t>(i)];
            break;
        }
    // Starts from the largest sample, which stands if none passes the fence. Otherwise the sample
    // just before the first one beyond the fence is taken; max keeps the index valid when the scan
    // starts at 0.
    s.AdjacentPoint3 = v[static_cast<size_t>(n - 1)];
    for (int i = m; i < n; ++i)
        if (v[static_cast<size_t>(i)] > s.InnerFence3) {
            s.AdjacentPoint3 = v[static_cast<size_t>(std::max(i - 1, 0))];
            break;
        }
    Stats = s;
    return true;
}

KW_IMPLEMENT_CLASS(TCustomBoxSeries)
void TCustomBoxSeries::DescribeClass(TClassBuilder<TCustomBoxSeries>& c) {
    using T = TCustomBoxSeries;
    c.Property("SampleValues", &T::SampleValues, &T::SetSampleValues);
    // The defaults given here repeat the fields' initial values in the class; change both
    // together.
    c.Property("Position", &T::Position, &T::SetPosition).Default(0.0);
    c.Property("WhiskerLength", &T::WhiskerLength, &T::SetWhiskerLength).Default(1.5);
    c.Property("WhiskerPen", &T::WhiskerPen, &T::SetWhiskerPen);
    c.Property("MedianPen", &T::MedianPen, &T::SetMedianPen);
    c.Property("MildOut", &T::MildOut, &T::SetMildOut);
    c.Property("ExtrOut", &T::ExtrOut, &T::SetExtrOut);
    c.Property("UseCustomValues", &T::UseCustomValues, &T::SetUseCustomValues).Default(false);
}
KW_IMPLEMENT_CLASS(TBoxSeries)
void TBoxSeries::DescribeClass(TClassBuilder<TBoxSeries>&) {}
KW_IMPLEMENT_CLASS(THorizBoxSeries)
void THorizBoxSeries::DescribeClass(TClassBuilder<THorizBoxSeries>&) {}

TCustomBoxSeries::TCustomBoxSeries(TComponent* AOwner) : TPointSeries(AOwner) {
    // Both pens share this handler, so changing either one repaints the series.
    const TNotifyEvent changed(this, &TCustomBoxSeries::SubChanged);
    XValues()->SetName(AnsiString());
    YValues()->SetName(SamplesName());
    FunctionResultAsPoint = false;
    Marks()->SetVisible(false);
    Marks()->Callout()->SetLength(0);
    FMildOut = new TSeriesSymbol(this, psCircle);
    FExtrOut = new TSeriesSymbol(this, psStar);
    TSeriesPointer* box = Pointer();
    box->SetDraw3D(false);
    box->Pen()->SetWidth(1);
    box->SetHorizSize(15);
    box->SetVertSize(15);
    box->Brush()->SetColor(clWhite);
    box->Brush()->DefaultColor = clWhite;
    FWhiskerPen = new TChartPen(changed);
    FMedianPen = new TChartPen(changed);
    FMedianPen->SetWidth(1);
    FMedianPen->SetStyle(psDot);
    box->KeepStartingValues();
    FMedianPen->KeepStartingValues();
    LimitToVisiblePoints = false;
}

TCustomBoxSeries::~TCustomBoxSeries() {
    // The series owns these four objects and deletes them in the reverse order of their creation.
    delete FMedianPen;
    delete FWhiskerPen;
    delete FExtrOut;
    delete FMildOut;
}

THorizBoxSeries::THorizBoxSeries(TComponent* AOwner) : TCustomBoxSeries(AOwner) {
    // Runs after the base constructor, which has set things up for the upright form: the flag
    // turns the drawing code round and the two list names change places.
    FVertical = false;
    SetHorizontal();
    XValues()->SetName(SamplesName());
    YValues()->SetName(AnsiString());
}

TCustomBoxSeries::TStatsSource TCustomBoxSeries::StatsSource() const {
    const TChartValueList* samples = SampleValues();
    // Identifies the input of a computation: which list, its change counter, its size and the
    // whisker length. A fresh TStatsSource has a count of -1, so it matches no real list and the
    // first drawing computes.
    return {samples, samples->Changes(), samples->Count(), FWhiskerLength};
}

void TCustomBoxSeries::RecalcStats() {
    TChartValueList* samples = SampleValues();
    // Recorded even if the computation fails, so samples that are all NaN are not tried again at
    // every drawing.
    FComputedFrom = StatsSource();
    FComputedValid = CalcBoxStatistics(samples->Values(), samples->Count(), FWhiskerLength, FComputed, FSorted);
    FOutliers.clear();
    if (FComputedValid) {
        const double* v = samples->Values();
        // Goes through the samples in their own order, not the sorted copy, so FOutliers holds
        // ascending sample indices, as the binary search in DrawAllValues requires. NaN fails both
        // comparisons and stays out.
        for (int t = 0; t < samples->Count(); ++t)
            if (v[t] < FComputed.InnerFence1 || v[t] > FComputed.InnerFence3) FOutliers.push_back(t);
        FStats = FComputed;
        Repaint();
    }
}

void TCustomBoxSeries::DoBeforeDrawValues() {
    TPointSeries::DoBeforeDrawValues();
    // With custom values, FStats belongs to the program and must not be overwritten here.
    if (FUseCustomValues || Count() <= 0) return;
    if (FComputedFrom != StatsSource()) {
        RecalcStats();
    } else if (FComputedValid && std::memcmp(&FStats, &FComputed, sizeof FStats) != 0) {
        // Set by the program meanwhile: the samples' own statistics again.
        FStats = FComputed;
        Repaint();
    }
}

TSeriesPointer* TCustomBoxSeries::OutlierMarker(double b) const {
    // Fences count as inside, so a sample on an inner fence gets no marker and one on an outer
    // fence gets the mild one. With upper fences 12.5 and 18.5, 15 is mild and 20 extreme. NaN
    // would fall through to the extreme marker, so callers must filter it out first.
    if (FStats.InnerFence1 <= b && b <= FStats.InnerFence3) return nullptr;
    if ((FStats.InnerFence3 <= b && b <= FStats.OuterFence3) || (FStats.OuterFence1 <= b && b <= FStats.InnerFence1))
        return FMildOut;
    return FExtrOut;
}

void TCustomBoxSeries::DrawValue(int ValueIndex) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas || ValueIndex >= SampleValues()->Count()) return;
    const double b = SampleValues()->Values()[ValueIndex];
    if (std::isnan(b)) return;
    TSeriesPointer* marker = OutlierMarker(b);
    if (!marker || !marker->Visible()) return;
    const TColor color = GetValueColor(ValueIndex);
    if (color == clNone) return;
    // One coordinate is the fixed position of the box, the other the sample's value; FVertical
    // decides which is which.
    const int x = FVertical ? CalcXPosValue(FPosition) : CalcXPosValue(b);
    const int y = FVertical ? CalcYPosValue(b) : CalcYPosValue(FPosition);
    marker->PrepareCanvas(canvas, color);
    marker->DrawPointer(canvas, Is3D(), x, y, marker->HorizSize(), marker->VertSize(), color, marker->Style());
}

void TCustomBoxSeries::DrawAllValues() {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    // Every sample is looked at (no column reduction): each may be an
    // outlier. Those inside the inner fences (and NaN ones) draw nothing, so
    // they are passed over here, in the order the values are drawn.
    if (FirstDrawnIndex >= 0) {
        const int last = std::min(LastDrawnIndex, SampleValues()->Count() - 1);
        const bool forward = DrawValuesForward();
        // The outlier list may be used only while it matches both the current samples and the
        // statistics being drawn. If the program has set a fence, the other branch tests the
        // samples against FStats instead.
        if (FComputedValid && FComputedFrom == StatsSource() &&
            std::memcmp(&FStats, &FComputed, sizeof FStats) == 0) {
            // The outliers found with the statistics.
            const auto from = std::lower_bound(FOutliers.begin(), FOutliers.end(), FirstDrawnIndex);
            // Cuts the list to the drawn range: outliers 2, 5 and 9 with a range of 3 to 8 leave
            // just 5. An empty range of 0 to -1 gives no outliers.
            const auto to = std::upper_bound(from, FOutliers.end(), last);
            if (forward)
                for (auto t = from; t != to; ++t) DrawValue(*t);
            else
                for (auto t = to; t != from;) DrawValue(*--t);
        } else {
            const double* v = SampleValues()->Values();
            const double f1 = FStats.InnerFence1, f3 = FStats.InnerFence3;
            auto visit = [&](int t) {
                if (v[t] < f1 || v[t] > f3) DrawValue(t);
            };
            if (forward)
                for (int t = FirstDrawnIndex; t <= last; ++t) visit(t);
            else
                for (int t = last; t >= FirstDrawnIndex; --t) visit(t);
        }
    }
    // Statistics of samples that are gone are not drawn.
    if (Count() == 0 && !FUseCustomValues) return;
    TSeriesPointer* box = Box();
    // Half the box's thickness, in both orientations: with h = 15 and a position at pixel 100, the
    // edges are 85 and 115.
    const int h = box->HorizSize();
    int left, right, top, bottom;
    if (FVertical) {
        const int pos = CalcXPosValue(FPosition);
        left = pos - h;
        right = pos + h;
        // Pixel rows grow downwards, so the third quartile is normally the upper edge.
        top = CalcYPosValue(FStats.Quartile3);
        bottom = CalcYPosValue(FStats.Quartile1);
    } else {
        const int pos = CalcYPosValue(FPosition);
        top = pos - h;
        bottom = pos + h;
        left = CalcXPosValue(FStats.Quartile1);
        right = CalcXPosValue(FStats.Quartile3);
    }
    // An inverted axis turns the quartiles over; the box keeps its edges in
    // order, so it stays on its position between them.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const bool is3D = Is3D();
    if (box->Visible()) {
        const TColor color = box->Brush()->Color();
        box->PrepareCanvas(canvas, color);
        if (FVertical) {
            // The pointer is drawn from its centre with half sizes. For top 40 and bottom 100, d
            // is 30, the centre row 70 and the half height 29.
            const int d = (bottom - top) / 2;
            box->DrawPointer(canvas, is3D, left + h - 1, top + d, box->HorizSize() - 1, d - 1, color, box->Style());
        } else {
            const int d = (right - left) / 2;
            box->DrawPointer(canvas, is3D, left + d, top + h - 1, d - 1, box->VertSize() - 1, color, box->Style());
        }
    }
    // Drawn after the box, whose fill would otherwise cover the line.
    if (FMedianPen->Visible()) {
        canvas->AssignVisiblePen(FMedianPen);
        canvas->Brush()->SetStyle(bsClear);
        if (FVertical) {
            const int y = CalcYPosValue(FStats.Median);
            if (is3D) canvas->HorizLine3D(left, right, y, StartZ);
            else canvas->DoHorizLine(left, right, y);
        } else {
            const int x = CalcXPosValue(FStats.Median);
            if (is3D) canvas->VertLine3D(x, top, bottom, StartZ);
            else canvas->DoVertLine(x, top, bottom);
        }
    }
    if (FWhiskerPen->Visible()) {
        canvas->AssignVisiblePen(FWhiskerPen);
        // On the box: a flat box stands at the start depth, a 3D one round the middle.
        const int z = box->Visible() && box->Draw3D() && is3D ? MiddleZ : StartZ;
        auto hline = [&](int x0, int x1, int y) {
            if (is3D) canvas->HorizLine3D(x0, x1, y, z);
            else canvas->DoHorizLine(x0, x1, y);
        };
        auto vline = [&](int x, int y0, int y1) {
            if (is3D) canvas->VertLine3D(x, y0, y1, z);
            else canvas->DoVertLine(x, y0, y1);
        };
        if (FVertical) {
            const int c = (left + right) / 2;
            // Draws the lower and then the upper whisker, each from its quartile to its adjacent
            // point with a cap 2h wide. The ends are converted from the values again, because top
            // and bottom may have been swapped and no longer tell which quartile they stand for.
            for (auto [from, to] : {std::pair{FStats.Quartile1, FStats.AdjacentPoint1},
                                    std::pair{FStats.Quartile3, FStats.AdjacentPoint3}}) {
                const int y0 = CalcYPosValue(from), y1 = CalcYPosValue(to);
                vline(c, y0, y1);
                hline(c - h, c + h, y1);
            }
        } else {
            const int c = (top + bottom) / 2;
            for (auto [from, to] : {std::pair{FStats.Quartile1, FStats.AdjacentPoint1},
                                    std::pair{FStats.Quartile3, FStats.AdjacentPoint3}}) {
                const int x0 = CalcXPosValue(from), x1 = CalcXPosValue(to);
                hline(x0, x1, c);
                vline(x1, c - h, c + h);
            }
        }
    }
}

void TCustomBoxSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    // Marks are lined up with the box position whatever the sample's index: arrow and text are
    // centred on it along one axis, and the base class's placement is kept on the other.
    if (FVertical) {
        const int pos = CalcXPosValue(FPosition);
        APosition.ArrowStart.x = APosition.ArrowEnd.x = pos;
        APosition.TopLeft.x = pos - APosition.Width / 2;
    } else {
        const int pos = CalcYPosValue(FPosition);
        APosition.ArrowStart.y = APosition.ArrowEnd.y = pos;
        APosition.TopLeft.y = pos - APosition.Height / 2;
    }
    TPointSeries::DrawMark(ValueIndex, St, APosition);
}

// The outlier markers repaint the chart they are drawn on.
void TCustomBoxSeries::SetParentChart(TCustomAxisPanel* Value) {
    TPointSeries::SetParentChart(Value);
    // The destructor deletes the markers, so they are not touched once destruction has begun.
    if (ComponentState().Contains(csDestroying)) return;
    FMildOut->SetParent(Value);
    FExtrOut->SetParent(Value);
}

// Statistics set by the program make a box without samples: the chart,
// which passes over a series with nothing to draw, is given an empty range.
void TCustomBoxSeries::CalcFirstLastVisibleIndex() {
    TPointSeries::CalcFirstLastVisibleIndex();
    if (FUseCustomValues && Count() == 0) {
        // First index 0 passes the range test in DrawAllValues, while last index -1 lets no sample
        // be visited, so drawing goes straight on to the box.
        FirstDrawnIndex = 0;
        LastDrawnIndex = -1;
    }
}

void TCustomBoxSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomBoxSeries*>(Source)) {
        FMildOut->Assign(s->FMildOut);
        FExtrOut->Assign(s->FExtrOut);
        FMedianPen->Assign(s->FMedianPen);
        FPosition = s->FPosition;
        FWhiskerLength = s->FWhiskerLength;
        FWhiskerPen->Assign(s->FWhiskerPen);
        FUseCustomValues = s->FUseCustomValues;
    }
    TPointSeries::Assign(Source);
}

void TCustomBoxSeries::AddSampleValues(int NumValues, bool) {
    const int series = FParentChart ? FParentChart->SeriesCount() : 0;
    // Builds an even middle part with one far value on either side. With c = 10 and NumValues = 10
    // the samples are -10, 2 to 8 and 20; at length 1.5 the inner fences are -4 and 14, so both
    // ends show as outliers.
    const double c = (series + 1) * (3 + RandomValue(10));
    Add(-c);
    for (int b = 2; b <= NumValues - 2; ++b) Add(c * b / NumValues);
    Add(2 * c);
}

void TCustomBoxSeries::PrepareForGallery(bool IsEnabled) {
    TPointSeries::PrepareForGallery(IsEnabled);
    if (!FParentChart) return;
    int i = 0;
    // Prepares all box series of the chart, not just this one, so they stand side by side at
    // positions 1, 2, 3 with 10, 20, 30 requested samples. Other series are skipped without using
    // up a position.
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        auto* s = dynamic_cast<TCustomBoxSeries*>(FParentChart->GetSeries(t));
        if (!s) continue;
        s->SetPosition(i + 1);
        s->Box()->SetHorizSize(12);
        s->MildOut()->SetHorizSize(3);
        s->ExtrOut()->SetVertSize(3);
        s->FillSampleValues((i + 1) * 10);
        ++i;
    }
}

void PlotBoxPlotInitialization() {
    // Separate from the class registration at the top, which happens during static initialisation;
    // this one takes effect when called and is undone by PlotBoxPlotFinalization.
    RegisterPlotSeries(TBoxSeries::StaticClass(), &PlotMsg_GalleryBoxPlot, &PlotMsg_GalleryStats, 2);
    RegisterPlotSeries(THorizBoxSeries::StaticClass(), &PlotMsg_GalleryHorizBoxPlot, &PlotMsg_GalleryStats, 2);
}

void PlotBoxPlotFinalization() {
    UnRegisterPlotSeries({TBoxSeries::StaticClass(), THorizBoxSeries::StaticClass()});
}
