// PlotSeries: series pointer, callouts, and the line and point series.
#include "chart/engine/PlotSeries.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotPointerCulling.h"
#include "platform/gdi/DrawLayer.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/PolyStamp.h"
#include "platform/rtl/TypInfoWithdraw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {
// Form streams name these classes; registering them links the unit.
const bool gPlotSeriesStreamClasses = (RegisterClasses({TLineSeries::StaticClass(), THorizLineSeries::StaticClass(),
                                              TPointSeries::StaticClass()}),
                             true);

}  // namespace

// ---------------------------------------------------------------------------
// Long lines.
bool PlotLineColumnReduction = true;
// Turned off, CanSkipRepeatedBands answers false and the pass goes on to the inherited point by
// point drawing. DrawBandsKept is called from that same branch, so the kept picture needs this
// switch as well as its own.
bool PlotLineSkipRepeatedBands = true;
// Turned off, DrawBandsKept gives up a picture it holds and records no new one, while the leaving
// out of repeated bands goes on as before.
bool PlotLineKeepBands = true;

namespace {
// What an axis maps values to pixels with.
struct TAxisMapping {
    // The axis is compared by address as well as by its numbers, so two axes with equal scales
    // still count as different sources.
    const TChartAxis* axis = nullptr;
    bool depth = false, logarithmic = false, fast = false, inverted = false, horizontal = false, rangeIsZero = false;
    double minimum = 0, maximum = 0, perValue = 0, logMinimum = 0, logMaximum = 0, logRange = 0, perLogValue = 0;
    int start = 0, end = 0, pixels = 0, center = 0, limit = 0;
    // Compares member by member. A NaN in one of the scale numbers makes a mapping unequal to its
    // own copy, which ends in drawing the bands again and not in showing an old picture.
    bool operator==(const TAxisMapping&) const = default;

    TAxisMapping() = default;
    explicit TAxisMapping(const TChartAxis* a) : axis(a) {
        // A null axis leaves the defaults declared above, which compare equal to another mapping
        // made from null.
        if (!a) return;
        depth = a->IsDepth;
        logarithmic = a->Logarithmic();
        fast = a->ParentChart() && a->ParentChart()->Axes() && a->ParentChart()->Axes()->FastCalc();
        inverted = a->Inverted();
        horizontal = a->Horizontal();
        rangeIsZero = a->ScaleRangeIsZero;
        minimum = a->ScaleMinimum;
        maximum = a->ScaleMaximum;
        perValue = a->PixelsPerValue;
        logMinimum = a->LogMinimum;
        logMaximum = a->LogMaximum;
        logRange = a->LogRange;
        perLogValue = a->PixelsPerLogValue;
        start = a->StartPixel;
        end = a->EndPixel;
        pixels = a->AxisPixels;
        center = a->CenterPixel;
        // A global setting is copied with the axis numbers: changing it between two drawings has
        // to count as a change of the mapping, though the axis itself did not change.
        limit = PlotAxisPixelLimit;
    }
};

// Everything a 3D line's bands are drawn from (see CanSkipRepeatedBands and
// DrawBandsKept for what is fixed beforehand).
struct TBandsSource {
    // Chart and value lists are held for their address alone and are not read through here. The
    // change counters and counts beside them tell whether the contents are still those that were
    // drawn.
    const void *chart = nullptr, *xList = nullptr, *yList = nullptr;
    unsigned xChanges = 0, yChanges = 0;
    int xCount = 0, yCount = 0;
    int first = 0, last = 0;
    bool forward = true;
    TAxisMapping horiz, vert;
    TPlotProjection projection;
    TRect chartRect;
    int startZ = 0, endZ = 0, seriesDepth = 0, seriesRise = 0;
    bool monochrome = false, dark3D = false, colorEachLine = false;
    TColor seriesColor = clNone, areaColor = clNone, backColor = clNone;
    TCanvasBackMode backMode = cbmNone;
    int fillMode = 0;
    TBrushStyle brushStyle = bsSolid;
    bool penVisible = false, penSmallDots = false, checkPenWidth = false;
    TColor penColor = clNone;
    int penWidth = 0, penSmallSpace = 0;
    TPenStyle penStyle = psSolid;
    TPenMode penMode = pmCopy;
    TPenEndStyle penEndStyle = esRound;
    // The comparison decides whether an old picture may stand in for a new drawing. Something new
    // that influences how a band looks needs a field here and a line in DrawBandsKept that fills
    // it; without both, the chart keeps showing the picture from before the change.
    bool operator==(const TBandsSource&) const = default;
};
}  // namespace

// One recorded pass: the drawing, what it was made from, and the pass state it ended with. The
// three belong together and are set in one go at the end of DrawBandsKept.
struct TCustomSeries::TKeptBands {
    TBandsSource source;
    HDRAWLAYER layer = CreateDrawLayer();
    // False from the moment a recording starts until it has ended well, so an exception or a
    // failed recording leaves a layer that is not put on the canvas.
    bool valid = false;
    // The state the pass left behind.
    TPassState pass;

    // The layer handle has one owner. Copying is deleted because two copies would both delete the
    // same handle in their destructors.
    TKeptBands() = default;
    TKeptBands(const TKeptBands&) = delete;
    TKeptBands& operator=(const TKeptBands&) = delete;
    ~TKeptBands() { DeleteDrawLayer(layer); }
};

// Tells whether the order and number of strokes over a pixel make no difference, which the drawing
// by pixel columns builds on. A hidden pen passes as it inks nothing. A wide pen, a dash pattern
// that depends on the length drawn so far, or a mode that mixes with the pixels below fails.
bool PlotPenDrawsThinSolid(TChartPen* Pen) {
    if (!Pen->Visible()) return true;
    return Pen->Style() == psSolid && Pen->Width() <= 1 && !Pen->SmallDots() && Pen->Mode() == pmCopy;
}

// Starting where the line already ends is no new start: the polyline goes on, so a caller may give
// both ends of each segment and still get one connected line. A different start first sends out
// the line so far.
void TColumnPolyline::MoveTo(int X, int Y) {
    if (FStarted && X == FX && Y == FLast.Y) return;
    Finish();
    FPoints.assign(1, TPoint(X, Y));
    FStarted = true;
    FX = X;
    FCount = 1;
    // K counts the vertices of the current column from 0. The first one is in FPoints already, and
    // K of -1 in FOff means that the column has had no vertex at another height yet.
    FLow = FHigh = FLast = TVertex{0, Y};
    FOff = TVertex{-1, 0};
}

// Collects the vertices of one pixel column into a lowest, a highest and a last one instead of
// storing them. Heights 5, 9, 2, 7 in column 10 followed by a step to column 11 give FHigh at K 1,
// FLow at K 2 and FLast at K 3; Flush adds those three after the first vertex. A thousand vertices
// in the column would leave no more than that either.
void TColumnPolyline::LineTo(int X, int Y) {
    if (!FStarted) {
        MoveTo(X, Y);
        return;
    }
    if (X == FX) {
        const long long k = FCount++;
        if (Y < FLow.Y) FLow = TVertex{k, Y};
        if (Y > FHigh.Y) FHigh = TVertex{k, Y};
        // Remembers the latest vertex whose height differs from the end height. Repeats of the end
        // height leave it alone: after 3, 8, 8, 8 it is still the first vertex, with height 3.
        if (Y != FLast.Y) FOff = FLast;
        FLast = TVertex{k, Y};
        return;
    }
    // The old column's kept vertices have to enter the list before the first vertex of the new
    // column, or the polyline would run through them in the wrong order. False says that a segment
    // leaves the column.
    Flush(false);
    Add(X, Y);
    FX = X;
    FCount = 1;
    FLow = FHigh = FLast = TVertex{0, Y};
    FOff = TVertex{-1, 0};
}

// Sends out what is pending and places the canvas position on the last vertex, where drawing
// segment by segment would have left it. It does nothing without a started line, so calling it
// twice is harmless; without a final call the last piece would not be drawn.
void TColumnPolyline::Finish() {
    if (!FStarted) return;
    Flush(true);
    Emit();
    FCanvas->MoveTo(FX, FLast.Y);
    FStarted = false;
}

void TColumnPolyline::Add(int X, int Y) {
    FPoints.emplace_back(X, Y);
    // A long line goes out in pieces that share their end vertex.
    if (FPoints.size() >= 4096) {
        // Emit empties the list, so the shared vertex is put back as the start of the next piece.
        // Without it a gap of one segment would show after 4096 vertices.
        Emit();
        FPoints.assign(1, TPoint(X, Y));
    }
}

void TColumnPolyline::Emit() {
    // A single vertex is no line and is dropped.
    if (FPoints.size() >= 2) FCanvas->Polyline(FPoints);
    FPoints.clear();
}

// The run's first vertex is kept already. A segment out of the column starts
// on the last vertex's pixel; without one, that pixel is inked only when the
// line left the end height after reaching it, which the last vertex off that
// height keeps true.
void TColumnPolyline::Flush(bool LineEnds) {
    // With one vertex the column is complete already: MoveTo or the Add in LineTo stored it.
    if (FCount <= 1) return;
    TVertex v[4] = {FLow, FHigh, FLast, FOff};
    const int n = LineEnds && FOff.K > 0 ? 4 : 3;
    // Sorting by K brings the chosen vertices back into the order in which they were visited, so
    // the reduced line passes over the same pixels in the column and ends at the same height.
    std::sort(v, v + n, [](const TVertex& a, const TVertex& b) { return a.K < b.K; });
    long long kept = 0;
    for (int t = 0; t < n; ++t) {
        // The same vertex may hold several roles, for example highest and last, and K 0 is stored
        // beforehand. Taking just rising values of K adds a vertex once.
        if (v[t].K <= kept) continue;
        Add(FX, v[t].Y);
        kept = v[t].K;
    }
}

namespace {
// One base entry sums up 32 values, and an entry of a higher level sums up 8 entries below it. For
// 70000 values the levels hold 2188, 274, 35 and 5 entries; building stops once a level has no
// more than 8.
constexpr int kPyramidBlock = 32, kPyramidFan = 8;
// Below this many points a column is read whole: the summary would not pay.
constexpr int kPyramidMinimumCount = 1 << 16;
// A run whose ends lie 64 or more apart has at least one whole block between its two end blocks,
// wherever it starts. From 31 to 95, for instance, block 1 lies whole between blocks 0 and 2.
// Shorter runs might find no block to use.
constexpr int kPyramidMinimumRun = 2 * kPyramidBlock;
}  // namespace

// Merges Part into E. A position of -1 marks a NaN somewhere below and spreads upwards, so one NaN
// spoils the entries above it and the reader learns that lowest and highest cannot be trusted. The
// strict comparisons let E keep its position when the values are equal.
void TValuePyramid::Fold(TEntry& E, const TEntry& Part) {
    if (E.LowAt < 0) return;
    if (Part.LowAt < 0) {
        E.LowAt = E.HighAt = -1;
        return;
    }
    if (Part.Low < E.Low) {
        E.Low = Part.Low;
        E.LowAt = Part.LowAt;
    }
    if (Part.High > E.High) {
        E.High = Part.High;
        E.HighAt = Part.HighAt;
    }
}

// Sums up one block again and then the one entry above it on each level. Writing value 1000
// refreshes block 31, entry 3 on the next level and entry 0 on the one after that.
void TValuePyramid::RefreshBlock(const double* Values, size_t Block) {
    const int from = static_cast<int>(Block) * kPyramidBlock, to = std::min(FCount, from + kPyramidBlock);
    auto entry = [Values](int i) {
        return std::isnan(Values[i]) ? TEntry{0, 0, -1, -1} : TEntry{Values[i], Values[i], i, i};
    };
    TEntry e = entry(from);
    for (int i = from + 1; i < to; ++i) Fold(e, entry(i));
    FLevels[0][Block] = e;
    size_t at = Block;
    for (size_t level = 1; level < FLevels.size(); ++level) {
        const std::vector<TEntry>& below = FLevels[level - 1];
        at /= kPyramidFan;
        const size_t first = at * kPyramidFan, last = std::min(below.size(), first + kPyramidFan);
        TEntry& here = FLevels[level][at];
        // The entry is rebuilt from its children and not folded into its old content: the value
        // that was the extreme may be the one just overwritten, and folding can only widen a
        // range.
        here = below[first];
        for (size_t c = first + 1; c < last; ++c) Fold(here, below[c]);
    }
}

// Brings the summary in line with the list at the least cost: values appended are added at the
// end, values written in place refresh their blocks, and another list, a shorter one or a change
// that cannot be traced to single values starts afresh. It has to run before Extremes is asked
// about values that may have changed.
void TValuePyramid::Update(const TChartValueList* List) {
    const int n = List->Count();
    const double* v = List->Values();
    if (List != FList || n < FCount) {
        FLevels.clear();
        FCount = 0;
    } else if (List->Changes() != FChanges) {
        // Values written in place: only their blocks are summarised again.
        if (!FLevels.empty() && List->WrittenSince(FChanges, FWritten)) {
            // Positions from FCount on are not summarised yet; the loop over new values further
            // down takes them in.
            for (int i : FWritten)
                if (i < FCount) RefreshBlock(v, static_cast<size_t>(i / kPyramidBlock));
        } else {
            FLevels.clear();
            FCount = 0;
        }
    }
    FList = List;
    FChanges = List->Changes();
    // Nothing was appended. This also ends the case of an empty list, for which no level is made.
    if (n == FCount) return;
    if (FLevels.empty()) FLevels.emplace_back();
    // Room grows by an eighth at a time, not twofold: appends stay O(1)
    // amortised and the slack stays small against the values' memory.
    auto makeRoom = [](std::vector<TEntry>& level, size_t needed) {
        // A level of 8000 entries that needs one more gets room for 9064: its size, an eighth of
        // it, and 64.
        if (needed > level.capacity()) level.reserve(std::max(needed, level.size() + level.size() / 8 + 64));
    };
    std::vector<TEntry>& base = FLevels[0];
    makeRoom(base, static_cast<size_t>(n / kPyramidBlock + 1));
    for (int i = FCount; i < n; ++i) {
        const TEntry e = std::isnan(v[i]) ? TEntry{0, 0, -1, -1} : TEntry{v[i], v[i], i, i};
        // A value at a multiple of 32 opens a new entry; others go into the last one. A block left
        // partly filled by the previous update is therefore carried on, not started again.
        if (i % kPyramidBlock == 0) base.push_back(e);
        else Fold(base.back(), e);
    }
    // Each level above: the entries over the blocks that changed.
    size_t changed = static_cast<size_t>(FCount / kPyramidBlock);
    for (size_t level = 1; FLevels[level - 1].size() > static_cast<size_t>(kPyramidFan); ++level) {
        // The level is added before the references below are taken, because growing FLevels may
        // move its elements and would leave earlier references pointing at freed memory.
        if (FLevels.size() <= level) FLevels.emplace_back();
        const std::vector<TEntry>& below = FLevels[level - 1];
        std::vector<TEntry>& here = FLevels[level];
        changed /= kPyramidFan;
        // Rounded up, so that a last group with fewer than 8 children gets an entry too: 274
        // entries below make 35 here.
        const size_t entries = (below.size() + kPyramidFan - 1) / kPyramidFan;
        makeRoom(here, entries);
        here.resize(entries);
        for (size_t e = changed; e < here.size(); ++e) {
            const size_t from = e * kPyramidFan, to = std::min(below.size(), from + kPyramidFan);
            here[e] = below[from];
            for (size_t c = from + 1; c < to; ++c) Fold(here[e], below[c]);
        }
    }
    // Set last, since the loops above still need the old count to know where the new values begin.
    FCount = n;
}

// Entries First .. Last of a level, through the level above where it covers
// whole groups of them.
void TValuePyramid::TakeEntries(size_t Level, long long First, long long Last, TEntry& Acc) const {
    const std::vector<TEntry>& here = FLevels[Level];
    // With 16 or more entries at least one aligned group of 8 is left after both ends are trimmed.
    // For entries 3 to 29, the ends 3 to 7 and 24 to 29 are folded one by one and the groups 1 and
    // 2 are taken from the level above, which may in turn go higher.
    if (Level + 1 < FLevels.size() && Last - First + 1 >= 2 * kPyramidFan) {
        while (First % kPyramidFan != 0) Fold(Acc, here[static_cast<size_t>(First++)]);
        while ((Last + 1) % kPyramidFan != 0) Fold(Acc, here[static_cast<size_t>(Last--)]);
        TakeEntries(Level + 1, First / kPyramidFan, (Last + 1) / kPyramidFan - 1, Acc);
        return;
    }
    for (long long e = First; e <= Last; ++e) Fold(Acc, here[static_cast<size_t>(e)]);
}

namespace {
// Folds the lowest and highest of Values[A .. B] (and where they first are)
// into Low and High; false on a NaN. The values are read without branches,
// two at a time; the places are looked up afterwards, only when they win.
bool ScanExtremes(const double* Values, int A, int B, double& Low, int& LowAt, double& High, int& HighAt) {
    // An empty range is a success that changes nothing. Extremes relies on it when its first value
    // is the last of a block or the only one of the run.
    if (A > B) return true;
    // The two pairs of accumulators are independent, so one half of a step need not wait for the
    // other. Starting them at a value of the range keeps the result inside it.
    double lo0 = Values[A], lo1 = lo0, hi0 = lo0, hi1 = lo0;
    bool nan = false;
    int i = A;
    for (; i < B; i += 2) {
        const double a = Values[i], b = Values[i + 1];
        lo0 = a < lo0 ? a : lo0;
        lo1 = b < lo1 ? b : lo1;
        hi0 = a > hi0 ? a : hi0;
        hi1 = b > hi1 ? b : hi1;
        // A comparison with NaN is false, so a NaN would be passed over silently by the lines
        // above. Only a NaN differs from itself, which is what this test collects for the check
        // after the loop.
        nan |= (a != a) | (b != b);
    }
    // The value left over when the range has an odd length: for 4 to 8 the pairs are 4 and 5, 6
    // and 7, and 8 is handled here. With an even length i has already gone past B.
    if (i == B) {
        const double a = Values[i];
        lo0 = a < lo0 ? a : lo0;
        hi0 = a > hi0 ? a : hi0;
        nan |= a != a;
    }
    if (nan) return false;
    const double lo = lo1 < lo0 ? lo1 : lo0, hi = hi1 > hi0 ? hi1 : hi0;
    // Strictly lower, so an equal value found earlier keeps its place. The search below needs no
    // bound: lo was copied from this range, so an equal value is met by B at the latest.
    if (lo < Low) {
        Low = lo;
        LowAt = A;
        while (Values[LowAt] != lo) ++LowAt;
    }
    if (hi > High) {
        High = hi;
        HighAt = A;
        while (Values[HighAt] != hi) ++HighAt;
    }
    return true;
}
}  // namespace

// Finds where the lowest and highest value of a run are. Values must be the array that the last
// Update summarised. A false result means that a NaN lies in the run, and Low and High are then
// left as they were.
bool TValuePyramid::Extremes(const double* Values, int From, int To, int& Low, int& High) const {
    if (std::isnan(Values[From])) return false;
    TEntry acc{Values[From], Values[From], From, From};
    const int b0 = From / kPyramidBlock, b1 = To / kPyramidBlock;
    // Read directly when no summary exists, when the run reaches past what it covers, or when no
    // whole block lies between the two end blocks.
    if (FLevels.empty() || To >= FCount || b1 - b0 < 2) {
        if (!ScanExtremes(Values, From + 1, To, acc.Low, acc.LowAt, acc.High, acc.HighAt)) return false;
    } else {
        // The parts of blocks at both ends are scanned and the whole blocks between them are taken
        // from the summary. For 40 to 200 the values 41 to 63 and 192 to 200 are read, and blocks
        // 2 to 5 come from their entries.
        if (!ScanExtremes(Values, From + 1, (b0 + 1) * kPyramidBlock - 1, acc.Low, acc.LowAt, acc.High, acc.HighAt) ||
            !ScanExtremes(Values, b1 * kPyramidBlock, To, acc.Low, acc.LowAt, acc.High, acc.HighAt))
            return false;
        TakeEntries(0, b0 + 1, b1 - 1, acc);
    }
    // A NaN inside one of the whole blocks shows up here as a position of -1.
    if (acc.LowAt < 0) return false;
    Low = acc.LowAt;
    High = acc.HighAt;
    return true;
}

size_t TValuePyramid::MemoryBytes() const {
    size_t bytes = 0;
    // Counts the room reserved and not just the entries in use, as that is what the levels occupy.
    for (const auto& level : FLevels) bytes += level.capacity() * sizeof(TEntry);
    return bytes;
}

// The summary of the Y values, or null when the series is too short for one. The series owns it; a
// later call may free it once the count has dropped below the limit, so the pointer should not be
// kept beyond the drawing it was asked for.
const TValuePyramid* TCustomLineSeries::YSummary() {
    if (Count() < kPyramidMinimumCount) {
        FYSummary.reset();
        return nullptr;
    }
    if (!FYSummary) FYSummary = std::make_unique<TValuePyramid>();
    // Called at each request and not once at creation: an update with nothing changed costs
    // little, and a skipped one would give the extremes of old values.
    FYSummary->Update(YValues());
    return FYSummary.get();
}

namespace {
// The axis turns values into pixels by a monotone rule, so the lowest and
// highest value of a run are its lowest and highest pixel, and the points of
// one pixel column of sorted values are consecutive.
bool MonotoneAxis(const TChartAxis* A) {
    // Logarithmic and depth axes are refused, which makes the visiting of column points report
    // false and the callers draw point by point.
    if (!A || A->Logarithmic() || A->IsDepth) return false;
    if (A->ScaleRangeIsZero) return true;
    // A factor of zero or one that is not finite, or a minimum that is not finite, does not give
    // the ordered pixels that the column search needs.
    return std::isfinite(A->PixelsPerValue) && A->PixelsPerValue != 0 && std::isfinite(A->ScaleMinimum);
}
}  // namespace

bool PlotVisitColumnPoints(TChartAxis* Horiz, TChartAxis* Vert, const double* Xs, const double* Ys, int From, int To,
                           const TValuePyramid* YSummary, void (*VisitPoint)(void* Context, int Index),
                           void* Context) {
    // Visits a subset of From to To that gives the same pixels for a thin line. Xs has to ascend,
    // or the searches below would find wrong column ends. False comes before the first visit, so a
    // caller can then draw the points itself without drawing some twice.
    auto Visit = [&](int i) { VisitPoint(Context, i); };
    if (!MonotoneAxis(Horiz) || !MonotoneAxis(Vert)) return false;
    int i = From;
    long long run = 1;   // the last run's length: the next one is likely as long
    while (i <= To) {
        // The pixel column of the run that starts at i. The rest of the loop body finds the last
        // point in the same column.
        const int px = Horiz->CalcXPosValue(Xs[i]);
        // The run's end: tried at the last run's length, then galloped to and
        // halved. lo is in the run, hi is not.
        long long lo = i, hi = static_cast<long long>(To) + 1, step = 1;
        // Tests the point at which this run would end if it were as long as the last. Inside the
        // column it moves the lower bound up, outside it brings the upper bound down; either way
        // the evenly spaced case needs few further tests.
        const long long guess = i + run - 1;
        if (run > 1 && guess <= To) {
            if (Horiz->CalcXPosValue(Xs[guess]) == px) lo = guess;
            else hi = guess;
        }
        const long long end = static_cast<long long>(To) + 1;
        // Steps of doubling length are tried while no point outside the column is known. With the
        // column ending at 10, the tests from 0 go to 1, 3, 7 and 15; 15 is outside, and the
        // halving below tries 11, 9 and 10 to settle on 10.
        while (hi == end && lo + step <= To) {
            if (Horiz->CalcXPosValue(Xs[lo + step]) != px) {
                hi = lo + step;
                break;
            }
            lo += step;
            step *= 2;
        }
        while (hi - lo > 1) {
            const long long mid = lo + (hi - lo) / 2;
            if (Horiz->CalcXPosValue(Xs[mid]) == px) lo = mid;
            else hi = mid;
        }
        const int j = static_cast<int>(lo);
        run = j - i + 1;
        // A run of four points or fewer has nothing to gain from a selection. The last run is
        // visited whole, because the line ends there and no segment leaves the column to ink its
        // final pixel.
        if (j == To || j - i < 4) {
            for (int k = i; k <= j; ++k) Visit(k);
            i = j + 1;
            continue;
        }
        double low = Ys[i], high = Ys[i];
        int iLow = i, iHigh = i;
        bool nan;
        // The summary is asked for runs long enough to contain a whole block; others are scanned.
        // Both ways report a NaN, and the points of such a run are then visited one by one.
        if (YSummary && j - i >= kPyramidMinimumRun) nan = !YSummary->Extremes(Ys, i, j, iLow, iHigh);
        else nan = std::isnan(low) || !ScanExtremes(Ys, i + 1, j, low, iLow, high, iHigh);
        if (nan) {
            for (int k = i; k <= j; ++k) Visit(k);
        } else {
            // A segment leaves the column from its last point, so the two
            // extremes may come in either order: the shorter way is taken.
            const double first = Ys[i], last = Ys[j], lo = Ys[iLow], hi = Ys[iHigh];
            // Compares the vertical way from first to last over both extremes in either order. For
            // first 5, last 9, lowest 1 and highest 10, going to the lowest first costs 4 + 1 and
            // to the highest first 5 + 8, so the lowest goes first. The visitor may therefore see
            // an index lower than the one before it.
            const bool lowFirst = std::fabs(first - lo) + std::fabs(hi - last) <= std::fabs(first - hi) + std::fabs(lo - last);
            const int a = lowFirst ? iLow : iHigh, b = lowFirst ? iHigh : iLow;
            Visit(i);
            // An extreme that is also an end of the run is not visited again, and in a run of
            // equal values both extremes fall on the first point, leaving just the two ends.
            if (a != i && a != j) Visit(a);
            if (b != i && b != j && b != a) Visit(b);
            Visit(j);
        }
        i = j + 1;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Pointer.
KW_IMPLEMENT_CLASS(TSeriesPointer)
void TSeriesPointer::DescribeClass(TClassBuilder<TSeriesPointer>& c) {
    // Series types start their pointer shown or hidden: always stored.
    c.Property("Visible", &TPlotCustomShapeBrushPen::Visible, &TPlotCustomShapeBrushPen::SetVisible).NoDefault();
    c.Property("Brush", &TPlotCustomShapeBrushPen::Brush, &TPlotCustomShapeBrushPen::SetBrush)
        .Stored(&TSeriesPointer::IsBrushStored);
    c.Property("Dark3D", &TSeriesPointer::Dark3D, &TSeriesPointer::SetDark3D).Default(true);
    c.Property("Draw3D", &TSeriesPointer::Draw3D, &TSeriesPointer::SetDraw3D)
        .NoDefault()
        .Stored(&TSeriesPointer::IsDraw3DStored);
    c.Property("Gradient", &TSeriesPointer::Gradient, &TSeriesPointer::SetGradient);
    c.Property("HorizSize", &TSeriesPointer::HorizSize, &TSeriesPointer::SetHorizSize)
        .NoDefault()
        .Stored(&TSeriesPointer::IsHorizSizeStored);
    c.Property("InflateMargins", &TSeriesPointer::InflateMargins, &TSeriesPointer::SetInflateMargins)
        .NoDefault()
        .Stored(&TSeriesPointer::IsInflateMarginsStored);
    c.Property("Pen", &TPlotCustomShapeBrushPen::Pen, &TPlotCustomShapeBrushPen::SetPen)
        .Stored(&TSeriesPointer::IsPenStored);
    c.Property("Style", &TSeriesPointer::Style, &TSeriesPointer::SetStyle)
        .NoDefault()
        .Stored(&TSeriesPointer::IsStyleStored);
    c.Property("Transparency", &TSeriesPointer::Transparency, &TSeriesPointer::SetTransparency).Default(0);
    c.Property("VertSize", &TSeriesPointer::VertSize, &TSeriesPointer::SetVertSize)
        .NoDefault()
        .Stored(&TSeriesPointer::IsVertSizeStored);
}

// A pointer may exist without a series; its depth positions are then 0. It takes its chart from
// the series at construction, and TCustomSeries::SetParentChart passes on later changes.
TSeriesPointer::TSeriesPointer(TChartSeries* ASeries) : FSeries(ASeries) {
    FGradient = new TPlotGradient(TNotifyEvent(this, &TSeriesPointer::GradientChanged));
    if (ASeries) SetParent(ASeries->ParentChart());
}

TSeriesPointer::~TSeriesPointer() { delete FGradient; }

namespace {
// Tells whether the owner itself publishes this very part, compared by address. The pointer uses
// it to leave out a brush or pen that the series writes under a property of its own, so the same
// object is not stored twice.
bool PublishedBy(TObject* Owner, TObject* Part) {
    if (!Owner) return false;
    // Parts written only when present may be made by their getter: not asked.
    for (const TPropInfo* p : Owner->ClassType()->Properties())
        if (p->Kind == tkClass && !p->StoredFn && p->GetObject(Owner) == Part) return true;
    return false;
}
}  // namespace

bool TSeriesPointer::IsBrushStored() const {
    return !PublishedBy(FSeries, const_cast<TSeriesPointer*>(this)->Brush());
}
bool TSeriesPointer::IsPenStored() const { return !PublishedBy(FSeries, Pen()); }

// The setters call this before they store, so a size of zero or less throws and the old size
// stays.
void TSeriesPointer::CheckPointerSize(int Value) const {
    if (Value <= 0) throw ChartException(PlotMsg_CheckPointerSize);
}

void TSeriesPointer::SetHorizSize(int Value) {
    CheckPointerSize(Value);
    Store(FHorizSize, Value);
}

void TSeriesPointer::SetVertSize(int Value) {
    CheckPointerSize(Value);
    Store(FVertSize, Value);
}

void TSeriesPointer::SetSize(int Value) {
    SetHorizSize(Value);
    SetVertSize(Value);
}

// A pointer has no colour field of its own: its colour is the brush's. clPlotAuto there means that
// the colour handed to PrepareCanvas is used.
TColor TSeriesPointer::GetColor() { return Brush()->Color(); }
void TSeriesPointer::SetColor(TColor Value) { Brush()->SetColor(Value); }

int TSeriesPointer::GetStartZ() const { return FSeries ? FSeries->StartZ : 0; }
int TSeriesPointer::GetMiddleZ() const { return FSeries ? FSeries->MiddleZ : 0; }
int TSeriesPointer::GetEndZ() const { return FSeries ? FSeries->EndZ : 0; }

// Widens the margins where the pointer needs more and leaves larger ones as they are. With a size
// of 4 a left margin of 3 becomes 5, and one of 9 stays 9. A hidden pointer asks for no room.
void TSeriesPointer::CalcHorizMargins(int& Left, int& Right) const {
    if (!Visible() || !FInflateMargins) return;
    Left = std::max(Left, FHorizSize + 1);
    Right = std::max(Right, FHorizSize + 1);
}

void TSeriesPointer::CalcVerticalMargins(int& Top, int& Bottom) const {
    if (!Visible() || !FInflateMargins) return;
    Top = std::max(Top, FVertSize + 1);
    Bottom = std::max(Bottom, FVertSize + 1);
}

TCanvas3D* TSeriesPointer::ParentCanvas() const { return Parent() ? Parent()->Canvas3D() : nullptr; }
bool TSeriesPointer::ParentIs3D() const { return Parent() && Parent()->View3D(); }

// Sets the canvas pen and brush for a pointer in the given colour. It must come before
// DrawPointer, which takes the canvas as it finds it.
void TSeriesPointer::PrepareCanvas(TCanvas3D* ACanvas, TColor ColorValue) {
    if (Pen()->Visible()) {
        if (Pen()->Color() == clPlotAuto) ACanvas->AssignVisiblePenColor(Pen(), ColorValue);
        else ACanvas->AssignVisiblePen(Pen());
    } else {
        // Only the style is changed for a hidden pen: colour and mode stay what they were on the
        // canvas. The stamped drawing counts on that when it sets the pen black beforehand.
        ACanvas->Pen()->SetStyle(psClear);
    }
    TColor color = Brush()->Color();
    // An automatic colour becomes the point's colour for a solid brush. For a pattern or hollow
    // brush it becomes black, with the point's colour passed along as the second colour.
    if (color == clPlotAuto) color = Brush()->Style() == bsSolid ? ColorValue : clBlack;
    ACanvas->AssignBrushColor(Brush(), color, ColorValue);
}

void TSeriesPointer::Prepare() {
    if (TCanvas3D* c = ParentCanvas()) PrepareCanvas(c, GetColor());
}

void TSeriesPointer::Draw(int X, int Y) { Draw(X, Y, GetColor(), FStyle); }

// Draws with the pen and brush the canvas has at the moment; Prepare is the caller's task. Without
// a chart nothing is drawn.
void TSeriesPointer::Draw(int X, int Y, TColor Value, TSeriesPointerStyle AStyle) {
    if (TCanvas3D* c = ParentCanvas()) DrawPointer(c, ParentIs3D(), X, Y, FHorizSize, FVertSize, Value, AStyle);
}

void TSeriesPointer::DrawPointer(TCanvas3D* ACanvas, bool Is3D, int PX, int PY, int PHorizSize, int PVertSize,
                                 TColor ColorValue, TSeriesPointerStyle AStyle) {
    TCanvas3D* c = ACanvas;
    // Both ends belong to the pointer: at 100 with a size of 4 it runs from 96 to 104, nine
    // pixels. The calls below that leave out their right and bottom edge are given one more.
    const int L = PX - PHorizSize, R = PX + PHorizSize, T = PY - PVertSize, B = PY + PVertSize;
    const int z0 = GetStartZ(), zm = GetMiddleZ(), z1 = GetEndZ();
    const bool orthogonal = c->View3DOptions && c->View3DOptions->Orthogonal();

    TPlotBlend* blend = nullptr;
    if (FTransparency > 0) {
        TRect r(L, T, R + 1, B + 1);
        if (Is3D) {
            // A cube in the orthogonal view also reaches to the right and upwards by its depth.
            // The rectangle to blend is enlarged by that much, as what is drawn outside it would
            // not be blended.
            if (AStyle == psRectangle && FDraw3D && orthogonal) {
                r.Right += z1 - z0;
                r.Top -= z1 - z0;
            }
            r = c->CalcRect3D(r, z0);
        }
        blend = c->BeginBlending(r, FTransparency);
    }

    auto triangle = [&](int vs) -> TPointArray {
        return {{L, PY + vs}, {R, PY + vs}, {PX, PY - vs}};
    };
    auto cross = [&] {
        if (Is3D) {
            c->VertLine3D(PX, T, B + 1, z0);
            c->HorizLine3D(L, R + 1, PY, z0);
        } else {
            c->DoVertLine(PX, T, B + 1);
            c->DoHorizLine(L, R + 1, PY);
        }
    };
    auto diagCross = [&] {
        if (Is3D) {
            // A line leaves out its end pixel, so both diagonals aim one pixel past the corner
            // they are meant to reach.
            c->LineWithZ(L, T, R + 1, B + 1, z0);
            c->LineWithZ(R, T, L - 1, B + 1, z0);
        } else {
            c->Line(L, T, R + 1, B + 1);
            c->Line(R, T, L - 1, B + 1);
        }
    };
    auto polygon = [&](const TPointArray& points) {
        if (Is3D) c->PolygonWithZ(points, z0);
        else c->Polygon(points);
    };

    switch (AStyle) {
    case psRectangle:
        if (!Is3D) c->Rectangle(L, T, R + 1, B + 1);
        else if (FDraw3D) c->Cube(L, R, T, B, z0, z1, FDark3D);
        else c->RectangleWithZ(TRect(L, T, R + 1, B + 1), z0);
        break;
    case psCircle:
        // The sphere stands in the middle of the series' depth and has one radius, the horizontal
        // size; the flat ellipses use both sizes.
        if (Is3D && FDraw3D && c->GetSupportsFullRotation()) c->Sphere(PX, PY, zm, PHorizSize);
        else if (Is3D) c->EllipseWithZ(L, T, R, B, z0);
        else c->Ellipse(L, T, R, B);
        break;
    case psTriangle:
    case psDownTriangle: {
        // The downward triangle is the upward one with its height negated. At 50 with a size of 4
        // the base is at 54 and the tip at 46, and with -4 the two change places.
        const int vs = AStyle == psTriangle ? PVertSize : -PVertSize;
        if (Is3D && FDraw3D) {
            c->Pyramid(true, L, PY - vs, R, PY + vs, z0, z1, FDark3D);
        } else {
            const TPointArray p = triangle(vs);
            if (Is3D) c->TriangleWithZ(p[0], p[1], p[2], z0);
            else c->Polygon(p);
        }
        break;
    }
    case psCross: cross(); break;
    case psDiagCross: diagCross(); break;
    case psStar:
        cross();
        diagCross();
        break;
    case psDiamond: polygon({{L, PY}, {PX, T}, {R, PY}, {PX, B}}); break;
    case psSmallDot:
        // The dot takes the canvas brush's colour and not ColorValue, so a fixed brush colour set
        // by PrepareCanvas is respected.
        if (Is3D) c->SetPixel3D(PX, PY, zm, c->Brush()->Color());
        else c->SetPixel(PX, PY, c->Brush()->Color());
        break;
    case psNothing: break;
    case psLeftTriangle: polygon({{L, PY}, {R, B}, {R, T}}); break;
    case psRightTriangle: polygon({{R, PY}, {L, B}, {L, T}}); break;
    }

    // The gradient goes over the finished shape but still inside the blending, so it becomes
    // transparent together with the shape.
    if (FGradient->Visible()) DrawGradient(c, Is3D, PX, PY, PHorizSize, PVertSize, ColorValue, AStyle);
    if (blend) c->EndBlending(blend);
}

void TSeriesPointer::DrawGradient(TCanvas3D* c, bool Is3D, int PX, int PY, int PHorizSize, int PVertSize,
                                  TColor ColorValue, TSeriesPointerStyle AStyle) {
    // A visible pen keeps its outline: the gradient begins inside it by the pen's width.
    const int pw = Pen()->Visible() ? Pen()->Width() : 0;
    const int z0 = GetStartZ();
    TRect area(PX - PHorizSize + pw, PY - PVertSize + pw, PX + PHorizSize, PY + PVertSize);
    if (!FKeepGradientColors) {
        // Changing the gradient's colour notifies the chart. Repainting is held back here, as this
        // happens in the middle of a drawing and would ask for another one after each pointer.
        TNoRepaint quiet(Parent());
        FGradient->SetEndColor(ColorValue);
    }
    const bool orthogonal = c->View3DOptions && c->View3DOptions->Orthogonal();
    // In a turned view a rectangle is no longer upright on the screen, so the gradient is given
    // its four corners at the front depth and needs no clip.
    if (Is3D && !orthogonal && AStyle == psRectangle) {
        area.Right -= pw;
        area.Bottom -= pw;
        FGradient->Draw(c, TFourPoints{TPoint(area.Left, area.Top), TPoint(area.Right, area.Top),
                                       TPoint(area.Right, area.Bottom), TPoint(area.Left, area.Bottom)},
                        z0);
        return;
    }
    if (Is3D) area = c->CalcRect3D(area, z0);
    const int cx = (area.Left + area.Right) / 2, cy = (area.Top + area.Bottom) / 2;
    bool clipped = true;
    switch (AStyle) {
    case psRectangle:
        c->ClipRectangle(area);
        FGradient->Draw(c, area);
        break;
    case psCircle:
        c->ClipEllipse(area, false);
        FGradient->Draw(c, area);
        break;
    case psTriangle:
    case psDownTriangle:
    case psLeftTriangle:
    case psRightTriangle: {
        // Solid triangles in 3D are pyramids with slanted faces; they stay without a gradient.
        if (Is3D && FDraw3D && (AStyle == psTriangle || AStyle == psDownTriangle)) {
            clipped = false;
            break;
        }
        TPoint p[3];
        if (AStyle == psTriangle) {
            p[0] = TPoint(area.Left, area.Bottom); p[1] = TPoint(area.Right, area.Bottom); p[2] = TPoint(cx, area.Top);
        } else if (AStyle == psDownTriangle) {
            p[0] = TPoint(area.Left, area.Top); p[1] = TPoint(area.Right, area.Top); p[2] = TPoint(cx, area.Bottom);
        } else if (AStyle == psLeftTriangle) {
            p[0] = TPoint(area.Left, cy); p[1] = TPoint(area.Right, area.Bottom); p[2] = TPoint(area.Right, area.Top);
        } else {
            p[0] = TPoint(area.Right, cy); p[1] = TPoint(area.Left, area.Bottom); p[2] = TPoint(area.Left, area.Top);
        }
        c->ClipPolygon(p, 3);
        FGradient->Draw(c, RectFromTriangle(p[0], p[1], p[2]));
        break;
    }
    case psDiamond:
        // The diamond is handed over as its four corners, so no clip has to be set up or taken
        // away.
        FGradient->Draw(static_cast<TPlotCanvas*>(c),
                        TFourPoints{TPoint(area.Left, cy), TPoint(cx, area.Top), TPoint(area.Right, cy),
                                    TPoint(cx, area.Bottom)});
        clipped = false;
        break;
    default: clipped = false; break;
    }
    // Only a clip made here is taken away: an unclip pops the caller's clip otherwise.
    if (clipped) c->UnClipRectangle();
}

// Copies the fields directly, without the setters and their size check, and leaves pen, brush and
// visibility to the inherited Assign. That one runs for other kinds of source as well.
void TSeriesPointer::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSeriesPointer*>(Source)) {
        FDark3D = s->FDark3D;
        FDraw3D = s->FDraw3D;
        FGradient->Assign(s->FGradient);
        FHorizSize = s->FHorizSize;
        FInflateMargins = s->FInflateMargins;
        FStyle = s->FStyle;
        FTransparency = s->FTransparency;
        FVertSize = s->FVertSize;
    }
    TPlotCustomShapeBrushPen::Assign(Source);
}

// ---------------------------------------------------------------------------
// Callouts.
KW_IMPLEMENT_CLASS(TCallout)
void TCallout::DescribeClass(TClassBuilder<TCallout>& c) {
    c.Property("Draw3D", &TSeriesPointer::Draw3D, &TSeriesPointer::SetDraw3D).Default(false);
    c.Property("Arrow", &TCallout::Arrow, &TCallout::SetArrow);
    c.Property("ArrowHead", &TCallout::ArrowHead, &TCallout::SetArrowHead).Default(ahNone);
    c.Property("Distance", &TCallout::Distance, &TCallout::SetDistance).Default(0);
    c.Property("ArrowHeadSize", &TCallout::ArrowHeadSize, &TCallout::SetArrowHeadSize).Default(8);
}

TCallout::TCallout(TChartSeries* AOwner) : TSeriesPointer(AOwner) {
    FArrow = new TWhitePen(TNotifyEvent(static_cast<TPlotCustomShapeBrushPen*>(this),
                                        &TPlotCustomShapeBrushPen::CanvasChanged));
    // Flat by its nature: false is its start, so a solid callout is written.
    FDraw3D = false;
    KeepStartingValues();
    FKeepGradientColors = true;
    Brush()->SetColor(clBlack);
    Brush()->DefaultColor = clBlack;
}

TCallout::~TCallout() { delete FArrow; }

// Draws the arrow first and the end symbol after it. AOrigin is where the arrow starts and ATarget
// where its head or the symbol goes. Prepare sets pen and brush from the callout, and the arrow's
// pen then replaces the pen.
void TCallout::Draw(TColor AColor, const TPoint& ATarget, int Z, const TPoint& AOrigin) {
    TCanvas3D* c = ParentCanvas();
    if (!c) return;
    const bool is3D = ParentIs3D();
    if (FArrow->Visible()) {
        c->Brush()->SetStyle(bsClear);
        Prepare();
        TColor arrowColor = FArrow->Color();
        if (PlotCheckMarkArrowColor) {
            const TColor chartColor = Parent()->Color();
            // An arrow in the colour of the series or of the chart would not be seen, so it turns
            // black, or white on a black chart.
            if (arrowColor == AColor || arrowColor == chartColor)
                arrowColor = chartColor == clBlack ? clWhite : clBlack;
        }
        c->AssignVisiblePenColor(FArrow, arrowColor);
        switch (FArrowHead) {
        case ahLine: c->Arrow(false, AOrigin, ATarget, FArrowHeadSize, FArrowHeadSize, Z, 50.0); break;
        case ahSolid: c->Arrow(true, AOrigin, ATarget, FArrowHeadSize, FArrowHeadSize, Z, 50.0); break;
        case ahNone:
            if (is3D) c->LineWithZ(AOrigin.x, AOrigin.y, ATarget.x, ATarget.y, Z);
            else c->Line(AOrigin, ATarget);
            break;
        }
    }
    // An arrow head takes the symbol's place, so the symbol appears with ahNone alone. It does not
    // need the arrow line to be visible.
    if (FArrowHead == ahNone && Visible()) {
        Prepare();
        TPoint target = ATarget;
        // The target is turned into a screen position and the symbol then drawn as in 2D, so it
        // keeps its size and faces the viewer however the chart is turned.
        if (is3D) target = c->Calculate3DPosition(target, Z);
        DrawPointer(c, false, target.x, target.y, HorizSize(), VertSize(), GetColor(), Style());
    }
}

void TCallout::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCallout*>(Source)) {
        FDistance = s->FDistance;
        FArrow->Assign(s->FArrow);
        FArrowHead = s->FArrowHead;
        FArrowHeadSize = s->FArrowHeadSize;
    }
    TSeriesPointer::Assign(Source);
}

KW_IMPLEMENT_CLASS(TMarksCallout)
void TMarksCallout::DescribeClass(TClassBuilder<TMarksCallout>& c) {
    c.Property("Visible", &TPlotCustomShapeBrushPen::Visible, &TPlotCustomShapeBrushPen::SetVisible)
        .Default(false);
    c.Property("Length", &TMarksCallout::Length, &TMarksCallout::SetLength).Stored(&TMarksCallout::IsLengthStored);
}

TMarksCallout::TMarksCallout(TChartSeries* AOwner) : TCallout(AOwner) {
    // Hidden without a repaint: the callout is being made.
    TNoRepaint quiet(Parent());
    SetVisible(false);
}

void TMarksCallout::SetLength(int Value) {
    // Within a series the change goes through the series' own property setting; a callout without
    // one just takes the value.
    if (Series()) Series()->SetIntegerProperty(FLength, Value);
    else FLength = Value;
}

void TMarksCallout::ApplyArrowLength(TSeriesMarkPosition* APosition) const {
    // Moves the mark up, which is towards smaller Y. With a length of 10 and a distance of 2 the
    // mark and the arrow's end rise by 12 and the arrow's start by 2, leaving a gap of 2 at the
    // point.
    const int a = FLength + Distance();
    APosition->TopLeft.y -= a;
    APosition->ArrowEnd.y -= a;
    APosition->ArrowStart.y -= Distance();
}

void TMarksCallout::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TMarksCallout*>(Source)) FLength = s->FLength;
    TCallout::Assign(Source);
}

// ---------------------------------------------------------------------------
// Line and point series.
KW_IMPLEMENT_CLASS(TCustomLineSeries)
void TCustomLineSeries::DescribeClass(TClassBuilder<TCustomLineSeries>&) {}

KW_IMPLEMENT_CLASS(TCustomSeries)
void TCustomSeries::DescribeClass(TClassBuilder<TCustomSeries>& c) {
    c.Property("ClickableLine", &TCustomSeries::ClickableLine, &TCustomSeries::SetClickableLine)
        .NoDefault()
        .Stored(&TCustomSeries::IsClickableLineStored);
    c.Property("Pointer", &TCustomSeries::Pointer, &TCustomSeries::SetPointer);
    c.Property("Stacked", &TCustomSeries::Stacked, &TCustomSeries::SetStacked).Default(cssNone);
    c.Property("OnGetPointerStyle", &TCustomSeries::OnGetPointerStyle);
}

TCustomSeries::TCustomSeries(TComponent* AOwner) : TCustomLineSeries(AOwner) {
    const TNotifyEvent changed(this, &TCustomSeries::SubChanged);
    FAreaBrush = new TChartBrush(changed);
    FAreaLinesPen = new TChartPen(changed);
    FOutLine = new TChartHiddenPen(changed);
    FPointer = new TSeriesPointer(this);
    FShadow = new TPlotShadow(changed);
    FGradient = new TPlotGradient(changed);
    // Has no change event, unlike the pens above: the outline pass rewrites it during drawing, and
    // a notification would ask for another repaint.
    FOutlinePassPen = new TChartPen();
    KeepOuterNeighbour = true;
}

struct TCustomSeries::TKeptPointers {
    // What the positions were mapped from.
    struct TSource {
        // Lists and their value arrays are both compared, together with change counters, counts,
        // drawn range, direction and the two axis keys. A difference in one of them makes the kept
        // positions worthless.
        const TChartValueList *X = nullptr, *Y = nullptr;
        const double *Xs = nullptr, *Ys = nullptr;
        unsigned XChanges = 0, YChanges = 0;
        int XCount = 0, YCount = 0, First = 0, Last = -1;
        bool Forward = true;
        TChartAxis::TPosValuesKey H, V;
        bool operator==(const TSource&) const = default;
    } Source;
    bool Pending = true;   // Source drawn once, nothing kept yet
    // In drawing order; a point a later one lies on is left out, as that
    // one puts the same pixels in the same colour over it.
    std::vector<POINT> At;
    // Those of At whose pointer the later ones do not cover whole, for the
    // pointer's picture of Footprint (the pixels it inks), when Showing.
    // Found at the next drawing of the same points.
    bool Showing = false, DrawnOnce = false;
    int FootWidth = 0, FootHeight = 0;
    std::vector<bool> Footprint;
    std::vector<POINT> Shown;
    const std::vector<POINT>& ShownFor(const STAMPMASK& Mask);
};

// Defined in this unit, where TKeptBands and TKeptPointers are complete types, which the
// std::unique_ptr members need to delete what they hold. The parts below are plain pointers made
// in the constructor.
TCustomSeries::~TCustomSeries() {
    delete FOutlinePassPen;
    delete FGradient;
    delete FShadow;
    delete FPointer;
    delete FOutLine;
    delete FAreaLinesPen;
    delete FAreaBrush;
}

void TCustomSeries::SetStacked(TCustomSeriesStack Value) {
    if (FStacked == Value) return;
    FStacked = Value;
    // Series of this class and of its ancestors stack together: they share the mode.
    if (FParentChart)
        for (int t = 0; t < FParentChart->SeriesCount(); ++t)
            if (auto* s = dynamic_cast<TCustomSeries*>(FParentChart->GetSeries(t)))
                if (s != this && InheritsFrom(s->ClassType())) s->FStacked = Value;
    Repaint();
}

// The sum on which this series' point stands: values of the same sign from the series before it in
// the chart or, with SumAll, from the whole stack. For 3, -2 and 4 at one index the third series
// starts at 3 with a total of 7, and the second starts at 0 with a total of -2.
double TCustomSeries::PointOrigin(int ValueIndex, bool SumAll) {
    if (!FParentChart) return 0;
    const bool positive = MandatoryValueList()->GetValue(ValueIndex) >= 0;
    double result = 0;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        // The order in the chart is the stacking order, so the walk stops at this series when just
        // the part below it is wanted.
        if (!SumAll && s == this) break;
        // Hidden series, series of another class and series too short to have this index add
        // nothing.
        if (!s->Active() || !SameClass(s) || s->Count() <= ValueIndex) continue;
        const double v = s->GetOriginValue(ValueIndex);
        if (positive ? v > 0 : v < 0) result += v;
    }
    return result;
}

// The pixel of Value on top of the series below. GetOriginPos passes 0 to get the foot of the
// point, while the position functions pass its own value; the sign that selects the stack comes
// from the stored value in both cases.
int TCustomSeries::CalcStackedPos(int ValueIndex, double Value) {
    TChartAxis* axis = MandatoryAxis();
    const int end = axis ? axis->EndPixel : 0;
    const double origin = PointOrigin(ValueIndex, false);
    if (FStacked == cssStack100) {
        const double total = PointOrigin(ValueIndex, true);
        // With 3 below, a value of 1 and a total of 4 the point lies at 100 percent. A negative
        // stack gives positive percentages as well, since sum and total have the same sign. A
        // total of 0 would divide by zero and goes to the axis end instead.
        return total == 0 ? end : CalcPosValue((origin + Value) * 100.0 / total);
    }
    return std::min(CalcPosValue(origin + Value), end);
}

int TCustomSeries::CalcXPos(int ValueIndex) {
    if (IsStacking() && !MandatoryIsY()) return CalcStackedPos(ValueIndex, XValue(ValueIndex));
    return TChartSeries::CalcXPos(ValueIndex);
}

int TCustomSeries::CalcYPos(int ValueIndex) {
    if (IsStacking() && MandatoryIsY()) return CalcStackedPos(ValueIndex, YValue(ValueIndex));
    return TChartSeries::CalcYPos(ValueIndex);
}

double TCustomSeries::StackedMax(double BaseMax) {
    // A percent stack has a fixed scale from 0 to 100, so the values need not be read.
    if (FStacked == cssStack100) return 100;
    if (FStacked != cssStack) return BaseMax;
    TChartValueList* m = MandatoryValueList();
    // Adds each point to what lies below it. The largest sum seen from this series counts; series
    // stacked higher report their own larger sums.
    for (int t = 0; t < Count(); ++t) BaseMax = std::max(BaseMax, PointOrigin(t, false) + m->GetValue(t));
    return BaseMax;
}

double TCustomSeries::StackedMin(double BaseMin) {
    if (FStacked == cssStack100) return 0;
    if (FStacked != cssStack) return BaseMin;
    TChartValueList* m = MandatoryValueList();
    for (int t = 0; t < Count(); ++t) BaseMin = std::min(BaseMin, PointOrigin(t, false) + m->GetValue(t));
    return BaseMin;
}

// Only the mandatory extent stacks; the other one is the plain extent of its
// values (also the minimum of a horizontal series' Y values).
double TCustomSeries::MaxXValue() {
    const double base = TChartSeries::MaxXValue();
    return MandatoryIsY() ? base : StackedMax(base);
}
double TCustomSeries::MinXValue() {
    const double base = TChartSeries::MinXValue();
    return MandatoryIsY() ? base : StackedMin(base);
}
double TCustomSeries::MaxYValue() {
    const double base = TChartSeries::MaxYValue();
    return MandatoryIsY() ? StackedMax(base) : base;
}
double TCustomSeries::MinYValue() {
    const double base = TChartSeries::MinYValue();
    return MandatoryIsY() ? StackedMin(base) : base;
}

void TCustomSeries::SetTransparency(TPlotTransparency Value) { SetIntegerProperty(FTransparency, Value); }

void TCustomSeries::SetParentChart(TCustomAxisPanel* Value) {
    TChartSeries::SetParentChart(Value);
    // The pointer draws through its own parent's canvas, so it has to follow the series to another
    // chart or to none.
    FPointer->SetParent(Value);
}

TCanvas3D* TCustomSeries::Canvas3D() const { return FParentChart ? FParentChart->Canvas3D() : nullptr; }
bool TCustomSeries::Is3D() const { return FParentChart && FParentChart->View3D(); }

TColor TCustomSeries::GetAreaBrushColor(TColor AColor) const {
    // Colours given to single points win over the area colour; otherwise an automatic area colour
    // means the colour passed in.
    return (ColorEachPoint() || FAreaColor == clPlotAuto) ? AColor : FAreaColor;
}

TColor TCustomSeries::GetValueColor(int Index) const {
    // An automatic pass colour marks the normal pass. The shadow and outline passes set another
    // one for their duration and must set it back.
    if (FPassColor == clPlotAuto) return TChartSeries::GetValueColor(Index);
    // A shadow or outline pass: the points that would take the series colour take the pass colour.
    const TColor own = (HasPointColors() && Index >= 0 && Index < static_cast<int>(PointColors().size()))
                           ? PointColors()[static_cast<size_t>(Index)]
                           : clPlotAuto;
    if (own != clPlotAuto || ColorEachPoint()) return TChartSeries::GetValueColor(Index);
    return FPassColor;
}

int TCustomSeries::GetOriginPos(int ValueIndex) {
    if (IsStacking()) return CalcStackedPos(ValueIndex, 0);
    if (MandatoryIsY()) {
        TChartAxis* v = GetVertAxis();
        // Where an area or a stacked foot begins without stacking: the end of the axis that holds
        // its low values, which changes sides when the axis is inverted.
        return v ? (v->Inverted() ? v->StartPixel : v->EndPixel) : 0;
    }
    TChartAxis* h = GetHorizAxis();
    return h ? (h->Inverted() ? h->EndPixel : h->StartPixel) : 0;
}

TSeriesPointerStyle TCustomSeries::PointerStyle(int ValueIndex) {
    TSeriesPointerStyle style = FPointer->Style();
    // The event gets the style by reference and may change it for this point. Without a handler
    // the pointer's own style is returned.
    OnGetPointerStyle(this, ValueIndex, style);
    return style;
}

void TCustomSeries::DrawPointer(int AX, int AY, TColor AColor, int ValueIndex) {
    TCanvas3D* c = Canvas3D();
    if (!c) return;
    FPointer->PrepareCanvas(c, AColor);
    FPointer->DrawPointer(c, Is3D(), AX, AY, FPointer->HorizSize(), FPointer->VertSize(), AColor,
                          PointerStyle(ValueIndex));
    // The pointer has changed the canvas pen, so the next line segment must prepare it again even
    // if its colour is the same as before.
    FPass.preparedLineColor = clNone;
}

void TCustomSeries::LinePrepareCanvas(TCanvas3D* ACanvas, TColor AColor) {
    if (ACanvas->GetMonochrome()) AColor = clWhite;
    if (Is3D()) {
        // In 3D a line is a band with a surface, so the brush carries its colour or picture and
        // the pen draws the edges. In 2D the pen carries the colour.
        if (Brush()->HasImage()) {
            ACanvas->Brush()->SetBitmap(Brush()->Image()->Bitmap());
        } else {
            ACanvas->Brush()->SetBitmap(nullptr);
            if (ACanvas->Brush()->Color() != AColor || ACanvas->Brush()->Style() == bsClear)
                ACanvas->Brush()->SetColor(AColor);
            ACanvas->Brush()->SetStyle(LineBrush());
        }
        ACanvas->AssignVisiblePen(DrawLinePen());
    } else {
        ACanvas->Brush()->SetStyle(bsClear);
        ACanvas->AssignVisiblePenColor(DrawLinePen(), AColor);
    }
}

// The height at which the segment from the point before ValueIndex crosses the chart's edge.
// ValueIndex must be at least 1.
int TCustomSeries::InterpolatedEdgeY(int ValueIndex, int EdgeX) {
    const int prev = ValueIndex - 1;
    const double x0 = XValue(prev), x1 = XValue(ValueIndex);
    // Two points at the same X give no slope, and the division further down would be by zero.
    if (x1 == x0) return CalcYPos(prev);
    const double y0 = YValue(prev), y1 = YValue(ValueIndex);
    TChartAxis* h = GetHorizAxis();
    const double x = h ? h->CalcPosPoint(EdgeX) : x0;
    TChartAxis* m = MandatoryAxis();
    if (m && m->Logarithmic()) {
        if (y0 > 0 && y1 > 0) {
            const double l0 = std::log(y0), l1 = std::log(y1);
            // On a logarithmic axis the straight line on the screen is straight in the logarithms.
            // Halfway between 1 and 100 this gives 10, where a linear mean would give 50.5 and a
            // kink at the edge.
            return CalcYPosValue(std::exp(l0 + (x - x0) * (l1 - l0) / (x1 - x0)));
        }
        // A value that is not positive has no logarithm: follow the segment
        // as it is drawn, between the two points' pixels.
        const int px0 = CalcXPos(prev), px1 = CalcXPos(ValueIndex);
        const int py0 = CalcYPos(prev), py1 = CalcYPos(ValueIndex);
        if (px1 == px0) return py0;
        return RoundInt(py0 + static_cast<double>(EdgeX - px0) * (py1 - py0) / (px1 - px0));
    }
    // From (0, 10) to (10, 20) an edge at X 4 gives 14.
    return CalcYPosValue(y0 + (x - x0) * (y1 - y0) / (x1 - x0));
}

// Draws one point of a pass together with the segment that leads to it. FPass carries the previous
// point from call to call, so the calls have to come in drawing order with the pass state reset
// before the first. The pointer of a point is drawn one call later, over both segments that meet
// there.
void TCustomSeries::DrawValue(int ValueIndex) {
    TCanvas3D* c = Canvas3D();
    if (!c || !FParentChart) return;
    const TColor color = GetValueColor(ValueIndex);
    const int x = CalcXPos(ValueIndex), y = CalcYPos(ValueIndex);
    // The 2D line replaces the pen before anything is drawn with it; leaving
    // the pen alone there keeps a run of equal segments free of pen changes.
    const bool plain2DLine = !Is3D() && FDrawLine && !FDrawArea;
    if (!plain2DLine && c->Pen()->Color() != clBlack) {
        c->Pen()->SetColor(clBlack);
        FPass.preparedLineColor = clNone;
    }
    if (c->Brush()->Color() != color) c->Brush()->SetColor(color);
    FPass.pointAfterBand = true;
    // After a null point, and at the start of a pass, the previous position is moved onto this
    // point. The segment then has no length and the gap stays open.
    if (FPass.prevColor == clNone) {
        FPass.prevX = x;
        FPass.prevY = y;
    }
    FPass.originPos = GetOriginPos(ValueIndex);
    const bool forward = DrawValuesForward();
    const bool isLast = ValueIndex == (forward ? LastDrawnIndex : FirstDrawnIndex);

    // The first point of the pass has no segment from a drawn neighbour. It sets up what holds for
    // the whole pass, adds the piece from the chart's edge, and draws its pointer itself if it is
    // also the last.
    if (ValueIndex == (forward ? FirstDrawnIndex : LastDrawnIndex)) {
        FPass.preparedLineColor = clNone;
        if (FDark3D) {
            const int depth = FParentChart->SeriesDepth;
            // The slope of the depth direction on the screen, compared in DrawBand3D with the
            // slope of a band. It falls back to 1 when there is no depth to divide by.
            FPass.darkSlope = depth == 0 ? 1.0 : std::fabs(static_cast<double>(FParentChart->SeriesRise) / depth);
        }
        if (ValueIndex == FirstDrawnIndex && ValueIndex > 0) DrawEdgeEntry(ValueIndex, x, y, color, isLast);
        if (isLast && FPointer->Visible() && !FPointerHidden && color != clNone)
            DrawPointer(x, y, color, ValueIndex);
        if (c->GetSupportsFullRotation() && FDrawArea && Is3D())
            c->RectangleZ(x, y, FPass.originPos, StartZ, EndZ);
    } else {
        DrawSegment(FPass.prevX, FPass.prevY, FPass.prevOriginPos, x, y, color, ValueIndex, isLast, true);
        // Drawn backwards, the first drawn point comes last: the line still
        // runs on from it to the chart's edge.
        if (ValueIndex == FirstDrawnIndex && ValueIndex > 0) DrawEdgeEntry(ValueIndex, x, y, color, false);
    }
    FPass.prevX = x;
    FPass.prevY = y;
    FPass.prevOriginPos = FPass.originPos;
    FPass.prevColor = color;
    FPass.prevIndex = ValueIndex;
}

// Draws the piece that comes in from the point before the first drawn one. An area starts at that
// point itself, a line at the chart's edge. It overwrites the previous position in FPass, which
// DrawValue sets again afterwards.
void TCustomSeries::DrawEdgeEntry(int ValueIndex, int X, int Y, TColor AColor, bool IsLastInPass) {
    const int prev = ValueIndex - 1;
    if (FDrawArea) {
        FPass.prevX = CalcXPos(prev);
        FPass.prevY = CalcYPos(prev);
        FPass.prevOriginPos = GetOriginPos(prev);
    } else {
        TChartAxis* h = GetHorizAxis();
        const TRect& r = FParentChart->ChartRect;
        FPass.prevX = (h && h->Inverted()) ? r.Right : r.Left;
        // Stairs run flat from the previous point, so its height holds at the edge; a slanted line
        // needs the height where it crosses.
        FPass.prevY = FStairs ? CalcYPos(prev) : InterpolatedEdgeY(ValueIndex, FPass.prevX);
        FPass.prevOriginPos = FPass.originPos;
    }
    if (!IsNull(prev))
        DrawSegment(FPass.prevX, FPass.prevY, FPass.prevOriginPos, X, Y, AColor, ValueIndex, IsLastInPass, false);
}

// The band of a 3D segment from P to Q, in depth from StartZ to EndZ.
void TCustomSeries::DrawBand3D(const TPoint& P, const TPoint& Q, TColor AColor, bool IsLastInPass) {
    TCanvas3D* c = Canvas3D();
    PrepareBandCanvas(AColor);
    // Darkening changes the brush and may change the background colour. Both are restored so that
    // the next face starts from the band's own colours.
    const TColor savedBrush = c->Brush()->Color();
    const TColor savedBack = c->GetBackColor();
    auto darken = [&] {
        if (FDark3D) c->InternalDark(savedBrush, DarkColorQuantity);
    };
    auto restore = [&] {
        if (c->Brush()->Color() != savedBrush) c->Brush()->SetColor(savedBrush);
        if (c->GetBackColor() != savedBack) c->SetBackColor(savedBack);
    };
    if (FStairs) {
        const bool vertical = MandatoryIsY();
        // Normal stairs keep the height of P as far as Q and step there; inverted ones step at P
        // first and then run at the height of Q. The face of the step is the darkened one, the
        // flat part keeps the plain colour.
        if (!FInvertedStairs) {
            if (vertical) c->RectangleY(P.x, P.y, Q.x, StartZ, EndZ);
            else c->RectangleZ(P.x, P.y, Q.y, StartZ, EndZ);
            darken();
            if (vertical) c->RectangleZ(Q.x, Q.y, P.y, StartZ, EndZ);
            else c->RectangleY(P.x, Q.y, Q.x, StartZ, EndZ);
            restore();
        } else {
            darken();
            if (vertical) c->RectangleZ(P.x, P.y, Q.y, StartZ, EndZ);
            else c->RectangleY(P.x, P.y, Q.x, StartZ, EndZ);
            restore();
            if (vertical) c->RectangleY(Q.x, Q.y, P.x, StartZ, EndZ);
            else c->RectangleZ(Q.x, Q.y, P.y, StartZ, EndZ);
        }
    } else {
        const int lh = FLineHeight;
        // A line with height gets a front wall hanging down from it, and an end wall at the last
        // band, which no following band would hide.
        if (lh > 0 && !FDrawArea) {
            c->PlaneFour3D(TFourPoints{Q, P, TPoint(P.x, P.y + lh), TPoint(Q.x, Q.y + lh)}, StartZ, StartZ);
            if (IsLastInPass) c->RectangleZ(Q.x, Q.y, Q.y + lh, StartZ, EndZ);
        }
        TPoint p = P, q = Q;
        // A band that climbs more steeply than the depth direction is seen from below and is drawn
        // dark. With a rise of 10 over a depth of 20 the limit is 0.5; a band from (0, 100) to
        // (10, 90) has slope 1 and is darkened.
        if (FDark3D && !c->GetSupportsFullRotation() && Q.x != P.x && FPass.darkSlope != 0 &&
            static_cast<double>(P.y - Q.y) / (Q.x - P.x) > FPass.darkSlope) {
            darken();
            // From below the lower edge is what shows, so the surface moves down by the line's
            // height.
            if (lh > 0 && !FDrawArea) {
                p.y += lh;
                q.y += lh;
            }
        }
        if (c->GetMonochrome()) c->Brush()->SetColor(clWhite);
        c->Plane3D(q, p, StartZ, EndZ);
        restore();
    }
}

void TCustomSeries::DrawSegment(int PX, int PY, int PrevOrigin, int QX, int QY, TColor AColor, int ValueIndex,
                                bool IsLastInPass, bool WithPointers) {
    TCanvas3D* c = Canvas3D();
    const bool is3D = Is3D();
    const TPoint P(PX, PY), Q(QX, QY);
    if (!(P == Q) && AColor != clNone) {
        // When bands are being listed, the key is noted and nothing is drawn. Returning here skips
        // the area and pointers as well, which CanSkipRepeatedBands has ruled out before this mode
        // is used.
        if (FBandMode == bandsList) {
            FBandKeys.push_back({P.x, P.y, Q.x, Q.y, AColor});
            // Drawn, this band would prepare the canvas.
            FPass.bandPrepared = true;
            FPass.pointAfterBand = false;
            return;
        }
        if (is3D && (FDrawLine || FDrawArea)) DrawBand3D(P, Q, AColor, IsLastInPass);
        if (!FDrawArea && !is3D && FDrawLine) {
            const TColor lineColor = (ColorEachPoint() && FColorEachLine) ? AColor : DrawSeriesColor();
            // Preparing the canvas is saved for a run of segments in one colour. Code that changes
            // pen or brush in between has to set preparedLineColor to clNone.
            if (lineColor != FPass.preparedLineColor) {
                LinePrepareCanvas(c, lineColor);
                FPass.preparedLineColor = lineColor;
            }
            if (FStairs) {
                // The corner of a step lies above or below P for inverted stairs and level with P
                // otherwise; the LineTo that follows draws the second leg from there to Q.
                if (FInvertedStairs) c->DoVertLine(P.x, P.y, Q.y);
                else c->DoHorizLine(P.x, Q.x, P.y);
                c->LineTo(Q.x, Q.y);
            } else {
                c->Line(P.x, P.y, Q.x, Q.y);
            }
        }
    }
    if (FDrawArea && !(P == Q) && AColor != clNone)
        DrawAreaUnderSegment(P, PrevOrigin, Q, FPass.originPos, AColor, IsLastInPass);
    if (WithPointers && FPointer->Visible() && !FPointerHidden) {
        // The pointer of the earlier point comes after the segment, so that the line does not run
        // over it. A previous colour of clNone means that there was no such point.
        if (FPass.prevColor != clNone) DrawPointer(P.x, P.y, FPass.prevColor, FPass.prevIndex);
        if (IsLastInPass && AColor != clNone) DrawPointer(Q.x, Q.y, AColor, ValueIndex);
    }
}

// The pen and brush a band is drawn with.
void TCustomSeries::PrepareBandCanvas(TColor AColor) {
    // Kept apart from DrawBand3D because DrawBandsKept calls it too: after putting back a picture
    // it leaves the canvas as if the last band had just been drawn.
    TCanvas3D* c = Canvas3D();
    FPass.preparedLineColor = clNone;
    c->AssignVisiblePen(DrawLinePen());
    const TColor brushColor = (FColorEachLine || FDrawArea) ? GetAreaBrushColor(AColor) : DrawSeriesColor();
    c->Brush()->SetColor(brushColor);
    c->Brush()->SetStyle(LineBrush());
    c->Brush()->SetBitmap(Brush()->HasImage() ? Brush()->Image()->Bitmap() : nullptr);
    FPass.bandPrepared = true;
    FPass.pointAfterBand = false;
}

// P0 and Q0 are the pixels of the area's foot under P and Q: heights for a vertical series, X
// positions for a horizontal one. In a stack they may differ from point to point.
void TCustomSeries::DrawAreaUnderSegment(const TPoint& P, int P0, const TPoint& Q, int Q0, TColor AColor,
                                         bool IsLastInPass) {
    TCanvas3D* c = Canvas3D();
    const bool is3D = Is3D();
    const bool vertical = MandatoryIsY();
    FPass.preparedLineColor = clNone;
    if (FAreaLinesPen->Visible() && FAreaLinesPen->Color() != clPlotAuto) c->AssignVisiblePen(FAreaLinesPen);
    else c->AssignVisiblePenColor(FAreaLinesPen, AColor);
    const TColor brushColor = GetAreaBrushColor(AColor);
    TColor fill = FAreaBrush->Color() == clPlotAuto ? DrawSeriesColor() : FAreaBrush->Color();
    // A picture or pattern in the same colour as its ground would vanish, so the ground becomes
    // white.
    if (FAreaBrush->HasImage() && fill == brushColor) fill = clWhite;
    FParentChart->SetBrushCanvas(brushColor, FAreaBrush, fill);
    const bool fullRotation = c->GetSupportsFullRotation();
    if (is3D && IsLastInPass) {
        // Closes the open end of the solid after the last segment.
        if (vertical) c->RectangleZ(Q.x, Q.y, Q0, StartZ, EndZ);
        else c->RectangleY(Q.x, Q.y, Q0, StartZ, EndZ);
    }
    auto beginBlend = [&](TRect r) -> TPlotBlend* {
        if (FTransparency == 0) return nullptr;
        if (is3D) r = c->CalcRect3D(r, StartZ);
        return c->BeginBlending(r, FTransparency);
    };
    // The outline of a gradient fill: the gradient paints over the pen's edge.
    auto leadingEdge = [&] {
        // The brush is made hollow first, so what follows cannot fill over the gradient.
        c->Brush()->SetStyle(bsClear);
        if (c->Pen()->Style() == psClear) return;
        if (vertical) c->DoVertLine(P.x, P.y, P0);
        else c->DoHorizLine(P0, P.x, P.y);
    };
    TChartPen* linePen = DrawLinePen();
    if (!FStairs) {
        // The corners go round the area: foot of P, P, Q, foot of Q. The polygon, the clip and the
        // plane in 3D use the same order.
        const TFourPoints quad = vertical
                                     ? TFourPoints{TPoint(P.x, P0), P, Q, TPoint(Q.x, Q0)}
                                     : TFourPoints{TPoint(P0, P.y), P, Q, TPoint(Q0, Q.y)};
        TRect bounds(quad[0].x, quad[0].y, quad[0].x, quad[0].y);
        for (const TPoint& q : quad) {
            bounds.Left = std::min(bounds.Left, q.x);
            bounds.Top = std::min(bounds.Top, q.y);
            bounds.Right = std::max(bounds.Right, q.x);
            bounds.Bottom = std::max(bounds.Bottom, q.y);
        }
        TPlotBlend* blend = beginBlend(bounds);
        if (is3D) {
            const int rotation = FParentChart->View3DOptions()->Rotation();
            // Picks the face turned to the viewer: a rotation of 45 draws at StartZ, one of 180 at
            // EndZ.
            const int z = (rotation < 91 || rotation > 269) ? StartZ : EndZ;
            if (FGradient->Visible()) FGradient->Draw(c, quad, z);
            else c->PlaneWithZ(quad[0], quad[1], quad[2], quad[3], z);
        } else if (FGradient->Visible()) {
            c->ClipPolygon(quad.data(), 4);
            // One gradient band for all segments: from the highest value to the lowest.
            TChartValueList* m = MandatoryValueList();
            // The band spans the whole range of the series' values and not this segment's height,
            // so the same value has the same gradient colour in neighbouring segments.
            const int hi = CalcPosValue(m->MaxValue()), lo = CalcPosValue(m->MinValue());
            const TRect band = vertical ? TRect(std::min(P.x, Q.x), std::min(hi, lo), std::max(P.x, Q.x),
                                                std::max(hi, lo))
                                        : TRect(std::min(hi, lo), std::min(P.y, Q.y), std::max(hi, lo),
                                                std::max(P.y, Q.y));
            FGradient->Draw(c, band);
            c->UnClipRectangle();
            leadingEdge();
        } else {
            c->Polygon(TPointArray(quad.begin(), quad.end()));
        }
        if (blend) c->EndBlending(blend);
        if (fullRotation) c->PlaneWithZ(quad[0], quad[1], quad[2], quad[3], EndZ);
        if (linePen->Visible()) {
            c->AssignVisiblePen(linePen);
            // The line itself lies on top of its area, drawn after the blending has ended so that
            // it stays opaque.
            c->LineWithZ(P.x, P.y, Q.x, Q.y, StartZ);
        }
        return;
    }
    // A step: the rectangle between its height and the origin, from the
    // point to the next one both included, whichever way the positions run
    // (up the rows for a horizontal area), so that steps meet without a gap.
    TRect r;
    if (vertical) {
        // Height and foot are taken together from one end: from P for normal steps, from Q for
        // inverted ones.
        const int h = FInvertedStairs ? Q.y : P.y, o = FInvertedStairs ? Q0 : P0;
        // With points at 10, 20 and 30 the first rectangle covers 10 to 20 and the second 20 to
        // 30; the shared column closes the seam.
        r = TRect(std::min(P.x, Q.x), std::min(h, o), std::max(P.x, Q.x) + 1, std::max(h, o));
    } else {
        const int h = FInvertedStairs ? Q.x : P.x, o = FInvertedStairs ? Q0 : P0;
        r = TRect(std::min(h, o), std::min(P.y, Q.y), std::max(h, o), std::max(P.y, Q.y) + 1);
    }
    TPlotBlend* blend = beginBlend(r);
    if (is3D) {
        c->RectangleWithZ(r, StartZ);
        if (fullRotation) c->RectangleWithZ(r, EndZ);
    } else if (FGradient->Visible()) {
        FGradient->Draw(c, r);
        c->Brush()->SetStyle(bsClear);
        if (c->Pen()->Style() != psClear) c->Rectangle(r);
    } else {
        c->Rectangle(r);
    }
    if (blend) c->EndBlending(blend);
    // A visible area pen has outlined the step already; the line pen is used just when it has not.
    if (linePen->Visible() && !FAreaLinesPen->Visible()) {
        c->AssignVisiblePen(linePen);
        if (vertical) {
            if (!FInvertedStairs) {
                c->HorizLine3D(P.x, Q.x, P.y, StartZ);
                c->VertLine3D(Q.x - 1, P.y, Q.y, StartZ);
            } else {
                c->HorizLine3D(P.x, Q.x, Q.y, StartZ);
                c->VertLine3D(P.x, P.y, Q.y, StartZ);
            }
        } else if (!FInvertedStairs) {
            c->VertLine3D(P.x, P.y, Q.y, StartZ);
            c->HorizLine3D(P.x, Q.x, Q.y - 1, StartZ);
        } else {
            c->VertLine3D(Q.x, P.y, Q.y, StartZ);
            c->HorizLine3D(P.x, Q.x, P.y, StartZ);
        }
    }
}

// A 2D line in one colour with no pointers, drawn with a thin solid pen:
// runs of points in one pixel column can be drawn through the few points
// that add pixels (the point series and its kinds draw each point their way).
bool TCustomSeries::CanDrawColumns() {
    // The pointer test looks at the pass and not just at the property: the shadow pass hides the
    // pointers, so it can be drawn by columns even for a series whose main pass cannot.
    return PlotLineColumnReduction && FParentChart && Canvas3D() && !Is3D() && FDrawLine && !FDrawArea &&
           !(FPointer->Visible() && !FPointerHidden) && !(ColorEachPoint() && FColorEachLine) &&
           !dynamic_cast<TPointSeries*>(this) && PlotPenDrawsThinSolid(DrawLinePen());
}

namespace {
// The pixels of the points a line pass draws, made at once.
thread_local std::vector<POINT> gColumnAt;
}  // namespace

// What DrawValue draws for every point of a plain 2D line, with runs of
// points in one pixel column reduced to those that add pixels.
void TCustomSeries::DrawColumns() {
    TCanvas3D* c = Canvas3D();
    // No point is visible, so there is nothing to draw and no state to leave.
    if (FirstDrawnIndex < 0) return;
    const bool forward = DrawValuesForward();
    const int firstShown = forward ? FirstDrawnIndex : LastDrawnIndex;
    const int lastShown = forward ? LastDrawnIndex : FirstDrawnIndex;
    const TColor lineColor = DrawSeriesColor();
    // Points are null only through their own colour, the palette or a colourless series.
    bool mayBeNull = ColorEachPoint() || GetSeriesColor() == clNone || FPassColor == clNone;
    if (!mayBeNull && HasPointColors()) {
        // Then only a point's own colour can be none: looked for once over the
        // points drawn, not asked point by point (a series given its own
        // colour for every point keeps the drawing by pixel columns).
        const auto& colors = PointColors();
        // The colour list may be shorter than the series; points beyond its end have no colour of
        // their own and cannot be null through it.
        const size_t end = std::min(colors.size(), static_cast<size_t>(LastDrawnIndex) + 1);
        for (size_t i = static_cast<size_t>(FirstDrawnIndex); i < end && !mayBeNull; ++i)
            mayBeNull = colors[i] == clNone;
    }
    TColumnPolyline line(c, ColumnBuffer);
    bool prepared = false;
    // Hands a segment to the column line. The canvas is prepared at the first segment with a
    // length, so a pass without one leaves pen and brush alone and says so in the pass state.
    auto segment = [&](int PX, int PY, int QX, int QY) {
        if (PX == QX && PY == QY) return;
        if (!prepared) {
            LinePrepareCanvas(c, lineColor);
            prepared = true;
        }
        // Where the segment continues the last one this MoveTo changes nothing; after a gap it
        // closes the old line and starts a new one.
        line.MoveTo(PX, PY);
        if (FStairs) {
            if (FInvertedStairs) line.LineTo(PX, QY);
            else line.LineTo(QX, PY);
        }
        line.LineTo(QX, QY);
    };
    // The points' pixels as CalcXPos and CalcYPos give them, all at once
    // where those are the axes' own linear mapping: a line series not
    // stacked (other types may place their points their own way).
    const POINT* at = nullptr;
    {
        TChartAxis* h = GetHorizAxis();
        TChartAxis* v = GetVertAxis();
        TChartAxis::TPosValuesKey kh, kv;
        const int n = LastDrawnIndex - FirstDrawnIndex + 1;
        // The type is compared exactly and not by inheritance, since a derived series may override
        // how its points are placed. Both lists must reach to the last drawn index, and both axes
        // must provide a key.
        if (typeid(*this) == typeid(TLineSeries) && !IsStacking() && h && v && n > 0 &&
            LastDrawnIndex < XValues()->Count() && LastDrawnIndex < YValues()->Count() && h->PosValuesKey(true, kh) &&
            v->PosValuesKey(false, kv)) {
            static_assert(sizeof(POINT) == 2 * sizeof(int) && offsetof(POINT, y) == sizeof(int));
            gColumnAt.resize(static_cast<size_t>(n));
            // X and Y are written into the same array with a stride of two ints, each filling its
            // half of the POINTs. The assertion above guards the layout this needs.
            h->CalcPosValues(true, XValues()->Values() + FirstDrawnIndex, n, &gColumnAt[0].x, 2);
            v->CalcPosValues(false, YValues()->Values() + FirstDrawnIndex, n, &gColumnAt[0].y, 2);
            at = gColumnAt.data();
        }
    }
    int prevX = 0, prevY = 0;
    bool prevNull = true;
    auto point = [&](int i) {
        const bool isNull = mayBeNull && GetValueColor(i) == clNone;
        const int x = at ? at[i - FirstDrawnIndex].x : CalcXPos(i), y = at ? at[i - FirstDrawnIndex].y : CalcYPos(i);
        // After a null point the line starts here. The segment then has equal ends and is dropped.
        if (prevNull) {
            prevX = x;
            prevY = y;
        }
        if (!isNull) {
            // The first point shown has no segment from a neighbour. For the others the segment
            // runs from the last visited point, which in a reduced column need not be the one just
            // before it in the list.
            if (i != firstShown) segment(prevX, prevY, x, y);
            // The piece entering from the chart's edge, whichever way the pass runs.
            if (i == FirstDrawnIndex && i > 0 && !IsNull(i - 1)) {
                TChartAxis* h = GetHorizAxis();
                const TRect& r = FParentChart->ChartRect;
                const int edgeX = (h && h->Inverted()) ? r.Right : r.Left;
                segment(edgeX, FStairs ? CalcYPos(i - 1) : InterpolatedEdgeY(i, edgeX), x, y);
            }
        }
        prevX = x;
        prevY = y;
        prevNull = isNull;
    };
    // Leaving out points needs a forward pass over ascending X values and no null points, since a
    // skipped null would close a gap that has to stay open. Otherwise, and when the axes are
    // refused, the loops below take the points one by one.
    const bool visited = forward && !mayBeNull && !IsStacking() && XValues()->Order == loAscending &&
                         PlotVisitColumnPoints(GetHorizAxis(), GetVertAxis(), XValues()->Values(),
                                               YValues()->Values(), FirstDrawnIndex, LastDrawnIndex, YSummary(), point);
    if (!visited) {
        if (forward)
            for (int i = FirstDrawnIndex; i <= LastDrawnIndex; ++i) point(i);
        else
            for (int i = LastDrawnIndex; i >= FirstDrawnIndex; --i) point(i);
    }
    // The last column is still being collected and would be lost without this call.
    line.Finish();
    // The state a pass point by point leaves behind.
    const TColor lastColor = GetValueColor(lastShown);
    if (c->Brush()->Color() != lastColor) c->Brush()->SetColor(lastColor);
    // Clears the claim of a prepared pen when no segment was drawn, so that later code does not
    // count on a pen that was not set.
    FPass.preparedLineColor = prepared ? lineColor : clNone;
    FPass.prevX = prevX;
    FPass.prevY = prevY;
    FPass.prevColor = lastColor;
    FPass.prevIndex = lastShown;
}

// A 2D area of one colour under a thin solid line, with X sorted and no
// outline of its own: the quadrilateral under two points of one pixel column
// has no width and fills nothing, so the column's points that add pixels to
// the line are all it needs.
bool TCustomSeries::CanDrawAreaColumns() {
    // The colour conditions exclude null points, which would otherwise interrupt the area at
    // places the column search does not look at.
    return PlotLineColumnReduction && FParentChart && Canvas3D() && !Is3D() && FDrawArea && MandatoryIsY() &&
           !FStairs && !IsStacking() && !FAreaLinesPen->Visible() && !FGradient->Visible() && FTransparency == 0 &&
           !(FPointer->Visible() && !FPointerHidden) && !ColorEachPoint() && !HasPointColors() &&
           GetSeriesColor() != clNone && FPassColor != clNone && XValues()->Order == loAscending &&
           DrawValuesForward() && !dynamic_cast<TPointSeries*>(this) && PlotPenDrawsThinSolid(DrawLinePen());
}

// The points an area needs, drawn as DrawValue draws every point; false when
// they cannot be told apart.
bool TCustomSeries::DrawAreaColumns() {
    if (!CanDrawAreaColumns() || FirstDrawnIndex < 0) return false;
    auto draw = [this](int i) { DrawValue(i); };
    // The first and the last drawn index are always among the points visited, so DrawValue still
    // recognises the start and end of the pass. A false result comes before the first point, and
    // the caller can then try another way.
    return PlotVisitColumnPoints(GetHorizAxis(), GetVertAxis(), XValues()->Values(), YValues()->Values(),
                                 FirstDrawnIndex, LastDrawnIndex, YSummary(), draw);
}

namespace {
// Kept between drawings: the pointers of a pass, their colours and stamp.
thread_local std::vector<POINT> gPointerAt;
// One entry for each point when colours differ, or a single one that holds for the whole pass.
thread_local std::vector<COLORREF> gPointerPen, gPointerBrush;
thread_local std::vector<BYTE> gPointerMask;

// The pixels one pointer inks, as its own drawing inks them on a canvas
// mapped pixel for pixel: drawn once on a small bitmap in three colours
// that tell the background, the pen and the brush apart. Mask bytes: 0
// untouched, 1 pen, 2 brush; the pointer's point is (Mask.originX,
// Mask.originY). False when the pointer reaches past the bitmap.
bool PointerStamp(TSeriesPointer* Pointer, TSeriesPointerStyle Style, TColor AColor, STAMPMASK& Mask) {
    const int hs = Pointer->HorizSize(), vs = Pointer->VertSize();
    // The pointer covers 2 * hs + 1 pixels and has a margin of two on each side. With a size of 4
    // the bitmap is 13 wide, the centre is 6 and the pointer fills 2 to 10.
    const int w = 2 * hs + 5, h = 2 * vs + 5;
    constexpr TColor kBack = static_cast<TColor>(0x030201), kPen = static_cast<TColor>(0x0000C8),
                     kBrush = static_cast<TColor>(0xC80000);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(w, h);
    TCanvas* bc = bitmap.Canvas();
    bc->Brush()->SetColor(kBack);
    bc->FillRect(TRect(0, 0, w, h));
    TPlotCanvas3D canvas;
    canvas.SetCanvas(bc);
    Pointer->PrepareCanvas(&canvas, AColor);
    // PrepareCanvas sets up the pen and brush as for a real pointer; the marking colours then
    // replace its colours. A hidden pen has no strokes to tell apart.
    if (Pointer->Pen()->Visible()) canvas.Pen()->SetColor(kPen);
    canvas.Brush()->SetColor(kBrush);
    Pointer->DrawPointer(&canvas, false, hs + 2, vs + 2, hs, vs, AColor, Style);
    gPointerMask.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColor p = bc->Pixels(x, y);
            if (p == kBack) continue;
            // Another colour means that something was inked which two inks cannot describe. Ink on
            // the outermost ring means that more may lie outside the bitmap. Either way the caller
            // has to draw the pointers themselves.
            if ((p != kPen && p != kBrush) || x == 0 || y == 0 || x == w - 1 || y == h - 1) return false;
            gPointerMask[static_cast<size_t>(y * w + x)] = p == kPen ? 1 : 2;
        }
    Mask.width = w;
    Mask.height = h;
    Mask.originX = hs + 2;
    Mask.originY = vs + 2;
    // The mask borrows this thread's buffer and stays valid until the next picture is made on the
    // same thread.
    Mask.bits = gPointerMask.data();
    return true;
}
}  // namespace

// Turned off, pointers are drawn one by one and not by copying a picture; the kept positions below
// are then not used either.
bool PlotPointerCulling = true;
bool PlotKeepPointerPositions = true;

// Returns the positions of the pass if the same points were drawn before, and null if they have to
// be mapped now. The first drawing just notes its source, the second fills the list, and later
// ones return it until the source differs.
TCustomSeries::TKeptPointers* TCustomSeries::KeptPointerPositions(TChartAxis* Horiz, TChartAxis* Vert, bool Forward) {
    TKeptPointers::TSource source;
    if (!PlotKeepPointerPositions) return nullptr;
    if (!Horiz->PosValuesKey(true, source.H) || !Vert->PosValuesKey(false, source.V)) {
        FKeptPointers.reset();
        return nullptr;
    }
    const TChartValueList* xs = XValues();
    const TChartValueList* ys = YValues();
    source.X = xs;
    source.Y = ys;
    source.Xs = xs->Values();
    source.Ys = ys->Values();
    source.XChanges = xs->Changes();
    source.YChanges = ys->Changes();
    source.XCount = xs->Count();
    source.YCount = ys->Count();
    source.First = FirstDrawnIndex;
    source.Last = LastDrawnIndex;
    source.Forward = Forward;
    const int n = LastDrawnIndex - FirstDrawnIndex + 1;
    // An index range that the lists do not cover is refused before the value arrays are read.
    if (FirstDrawnIndex < 0 || n <= 0 || LastDrawnIndex >= source.XCount || LastDrawnIndex >= source.YCount) {
        FKeptPointers.reset();
        return nullptr;
    }
    if (!FKeptPointers) FKeptPointers = std::make_unique<TKeptPointers>();
    TKeptPointers& kept = *FKeptPointers;
    if (!(kept.Source == source)) {
        // Points not drawn before are drawn straight from the values: those
        // that change at every drawing would pay for keeping and not gain.
        kept.Source = source;
        // Old positions are cleared together with the new source, so a later call cannot pair them
        // with it.
        kept.Pending = true;
        kept.At.clear();
        kept.Shown.clear();
        kept.Showing = false;
        return nullptr;
    }
    if (!kept.Pending) return &kept;

    // The same points a second time: kept from now on. Every point in
    // drawing order, as the pass would map it.
    std::vector<POINT>& all = gPointerAt;
    all.resize(static_cast<size_t>(n));
    static_assert(sizeof(POINT) == 2 * sizeof(int) && offsetof(POINT, y) == sizeof(int));
    // The axes map the values in rising index order. For a backward pass writing starts at the end
    // of the array and moves towards the front, so the array still comes out in drawing order.
    POINT* to = Forward ? all.data() : all.data() + n - 1;
    const int stride = Forward ? 2 : -2;
    Horiz->CalcPosValues(true, source.Xs + FirstDrawnIndex, n, &to->x, stride);
    Vert->CalcPosValues(false, source.Ys + FirstDrawnIndex, n, &to->y, stride);

    // New positions make earlier results about covered pointers void.
    kept.Pending = kept.Showing = kept.DrawnOnce = false;
    std::vector<POINT>& at = kept.At;
    at.clear();
    // One bit a pixel over the points near the chart (a far one is kept as
    // it is), from the last point back: the first seen of a pixel is kept.
    constexpr int kNear = 1 << 14;
    auto inReach = [](const POINT& p) { return p.x >= -kNear && p.x < kNear && p.y >= -kNear && p.y < kNear; };
    int x0 = kNear, y0 = kNear, x1 = -kNear, y1 = -kNear;
    for (const POINT& p : all)
        if (inReach(p)) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    // The bitmap's width in words of 64 pixels: columns 0 to 799 need 13. With no point in reach
    // both sizes are 0 and nothing is looked up.
    const long long words = x1 >= x0 ? (static_cast<long long>(x1) - x0) / 64 + 1 : 0;
    const long long rows = y1 >= y0 ? static_cast<long long>(y1) - y0 + 1 : 0;
    // More than 2097152 words, or 16 MB, would cost more than the duplicates are worth; the points
    // are then kept as they are.
    if (words * rows > (1LL << 21)) {
        at = all;
    } else {
        thread_local std::vector<std::uint64_t> seen;
        seen.assign(static_cast<size_t>(words * rows), 0);
        // Packed towards the end in place (a point goes no lower than it
        // was), then kept at its own size.
        size_t packed = all.size();
        // Going backwards keeps the last of several points on one pixel. The write position never
        // falls below k, because at most one point is written for each one read, so no unread
        // point is overwritten.
        for (int k = n; k-- > 0;) {
            const POINT p = all[static_cast<size_t>(k)];
            if (inReach(p)) {
                const long long gx = p.x - x0;
                std::uint64_t& word = seen[static_cast<size_t>((p.y - y0) * words + gx / 64)];
                const std::uint64_t bit = 1ULL << (gx % 64);
                // A later point on the same pixel has been kept already.
                if (word & bit) continue;
                word |= bit;
            }
            all[--packed] = p;
        }
        at.assign(all.begin() + static_cast<ptrdiff_t>(packed), all.end());
    }
    return &kept;
}

// The kept points whose pointer of this picture can show, found again when
// the points or the pixels the picture inks differ.
const std::vector<POINT>& TCustomSeries::TKeptPointers::ShownFor(const STAMPMASK& Mask) {
    const size_t size = static_cast<size_t>(Mask.width) * static_cast<size_t>(Mask.height);
    std::vector<bool> foot(size);
    // The picture is compared by which pixels it inks, not by pen or brush: which pointers are
    // covered does not depend on the colours, so a colour change alone keeps the result.
    for (size_t i = 0; i < size; ++i) foot[i] = Mask.bits[i] != 0;
    if (Showing && FootWidth == Mask.width && FootHeight == Mask.height && Footprint == foot) return Shown;
    // The first request after the positions were made gets them unreduced. The search for covered
    // pointers is put off until the same points are drawn once more and it can pay.
    if (!DrawnOnce) {
        DrawnOnce = true;
        return At;
    }
    Shown.resize(At.size());
    const int n = PolyStampShowing(&Mask, At.data(), static_cast<int>(At.size()), Shown.data());
    // A negative count means that no selection was made, and the whole list is used.
    if (n < 0) Shown = At;
    else Shown.resize(static_cast<size_t>(n));
    FootWidth = Mask.width;
    FootHeight = Mask.height;
    Footprint = std::move(foot);
    Showing = true;
    return Shown;
}

void TCustomSeries::DrawAllValues() {
    // A 2D pass of pointers alone, each inking its pixels opaquely in the
    // copy mode on a canvas mapped pixel for pixel. Kinds that draw their
    // pointers their own way, per-point styles, blending, gradients, pattern
    // and hollow brushes, wide or styled pens and metafiles keep every
    // pointer.
    auto canStampPointers = [this]() -> bool {
        // The cheap tests on the series come first; the device context is asked at the end, when
        // the rest has passed.
        if (!PlotPointerCulling || !FParentChart || Is3D() || FDrawLine || FDrawArea) return false;
        if (!FPointer->Visible() || FPointerHidden || OnGetPointerStyle) return false;
        if (typeid(*this) != typeid(TPointSeries) && typeid(*this) != typeid(TLineSeries)) return false;
        TCanvas3D* c = Canvas3D();
        if (!c || c->Metafiling) return false;
        // The upper limit of 60 keeps the picture of one pointer to at most 125 by 125 pixels.
        if (FPointer->HorizSize() < 0 || FPointer->VertSize() < 0 || FPointer->HorizSize() > 60 ||
            FPointer->VertSize() > 60 || FPointer->Transparency() != 0 || FPointer->Gradient()->Visible())
            return false;
        TChartBrush* brush = FPointer->Brush();
        if (brush->Style() != bsSolid || brush->HasImage() || brush->Color() == clNone)
            return false;
        TChartPen* pen = FPointer->Pen();
        if (pen->Visible() && (!PlotPenDrawsThinSolid(pen) || pen->Color() == clNone)) return false;
        // A hidden pen keeps the canvas pen's mode for the fill.
        if (c->Pen()->Mode() != pmCopy) return false;
        const HDC dc = c->GetHandle();
        // The picture is copied pixel for pixel, which matches the pointer's own drawing just with
        // the default mapping and the copying mode.
        return dc && GetMapMode(dc) == MM_TEXT && GetROP2(dc) == R2_COPYPEN;
    };
    // What DrawValue draws for every point of such a pass: one picture of
    // the pointer put at each point, a pixel showing the last pointer over
    // it. False when the pass cannot be drawn so.
    auto drawStampedPointers = [&]() -> bool {
        if (FirstDrawnIndex < 0 || !canStampPointers()) return false;
        TCanvas3D* c = Canvas3D();
        const bool forward = DrawValuesForward();
        const int firstShown = forward ? FirstDrawnIndex : LastDrawnIndex;
        const int lastShown = forward ? LastDrawnIndex : FirstDrawnIndex;
        const int step = forward ? 1 : -1;
        STAMPMASK mask;
        // The colour given here decides nothing but the preparation of the canvas; the mask holds
        // pen and brush places, and the real colours are passed separately.
        if (!PointerStamp(FPointer, FPointer->Style(), GetValueColor(lastShown), mask)) return false;

        // The pen and brush each point's colour gives, as the canvas makes them.
        // The canvas as DrawValue leaves it between pointers: the pen black
        // (what a hidden pointer pen keeps); each pointer prepares the rest.
        if (c->Pen()->Color() != clBlack) c->Pen()->SetColor(clBlack);
        TColor prepared = clNone, lastDrawn = clNone;
        COLORREF pen = 0, brush = 0;
        auto inks = [&](TColor color) {
            if (color != prepared) {
                FPointer->PrepareCanvas(c, color);
                prepared = color;
                // The colours are read back from the prepared canvas, so automatic and fixed
                // colours come out as PrepareCanvas decided them. The mask keeps the three colour
                // bytes.
                pen = static_cast<COLORREF>(ColorToRGB(c->Pen()->Color())) & 0xFFFFFF;
                brush = static_cast<COLORREF>(ColorToRGB(c->Brush()->Color())) & 0xFFFFFF;
            }
        };
        std::vector<POINT>& at = gPointerAt;
        std::vector<COLORREF>& pens = gPointerPen;
        std::vector<COLORREF>& brushes = gPointerBrush;
        int count = 0;
        bool stream = false;   // one colour: the points worked out a block at a time as they are put
        TChartAxis* h = GetHorizAxis();
        TChartAxis* v = GetVertAxis();
        if (!HasPointColors() && !ColorEachPoint() && !IsStacking() && h && v) {
            // One colour for every point: the positions straight from the values.
            const TColor color = GetValueColor(lastShown);
            if (color != clNone) {
                // Prepares the canvas once, since one pen and one brush colour serve the whole
                // pass. Without a colour, count stays 0 and no pointer is put.
                inks(color);
                lastDrawn = color;
                pens.assign(1, pen);
                brushes.assign(1, brush);
                count = LastDrawnIndex - FirstDrawnIndex + 1;
                stream = true;
            }
        } else {
            at.clear();
            pens.clear();
            brushes.clear();
            for (int i = firstShown;; i += step) {
                const TColor color = GetValueColor(i);
                // A null point gets no pointer, so positions and colours are collected in step and
                // their lists stay equally long.
                if (color != clNone) {
                    inks(color);
                    lastDrawn = color;
                    at.push_back(POINT{CalcXPos(i), CalcYPos(i)});
                    pens.push_back(pen);
                    brushes.push_back(brush);
                }
                // The loop ends on the last index and not by comparing sizes, so the same line
                // works for both directions and for a single point.
                if (i == lastShown) break;
            }
            count = static_cast<int>(at.size());
        }
        TCanvas* rc = c->ReferenceCanvas();
        // The pixels go straight to the device context, past the canvas, so its change events are
        // raised by hand around them.
        rc->OnChanging(rc);
        // Points First .. First + Count - 1 of the pass, straight from the values.
        static_assert(sizeof(POINT) == 2 * sizeof(int) && offsetof(POINT, y) == sizeof(int));
        struct TBlock {
            TChartAxis *H, *V;
            const double *Xs, *Ys;
            int FirstIndex, LastIndex;
            bool Forward;
            static void Make(void* Context, int First, int Count, POINT* Out) {
                const TBlock& b = *static_cast<const TBlock*>(Context);
                // Turns a place in the drawing order into a range of indexes. Backwards over 0 to
                // 99, the first block of 10 takes the values 90 to 99 and writes them from its
                // last place to its first.
                const int from = b.Forward ? b.FirstIndex + First : b.LastIndex - First - Count + 1;
                POINT* to = b.Forward ? Out : Out + Count - 1;
                const int stride = b.Forward ? 2 : -2;
                b.H->CalcPosValues(true, b.Xs + from, Count, &to->x, stride);
                b.V->CalcPosValues(false, b.Ys + from, Count, &to->y, stride);
            }
        } block{h, v, XValues()->Values(), YValues()->Values(), FirstDrawnIndex, LastDrawnIndex, forward};
        TKeptPointers* keptPointers = stream ? KeptPointerPositions(h, v, forward) : nullptr;
        const std::vector<POINT>* kept = keptPointers ? &keptPointers->ShownFor(mask) : nullptr;
        const bool drawn =
            kept ? PolyStamp(c->GetHandle(), &mask, kept->data(), static_cast<int>(kept->size()), pens.data(),
                             brushes.data(), 1)
            : stream ? PolyStampBy(c->GetHandle(), &mask, &TBlock::Make, &block, count, pens.data(), brushes.data(), 1)
                     : PolyStamp(c->GetHandle(), &mask, at.data(), count, pens.data(), brushes.data(),
                                 static_cast<int>(pens.size()) == count ? count : 1);
        rc->OnChange(rc);
        // Reports failure before the pass state is touched; the caller then draws the points one
        // by one.
        if (!drawn) return false;

        // The state a pass point by point leaves behind: the last pointer
        // drawn prepared the canvas; when neither of the last two points
        // draws, the pen black and the brush in the last colour.
        if (c->Pen()->Color() != clBlack) c->Pen()->SetColor(clBlack);
        // The pen is black before this call for the benefit of a hidden pointer pen, whose colour
        // PrepareCanvas leaves alone.
        if (lastDrawn != clNone) FPointer->PrepareCanvas(c, lastDrawn);
        const TColor lastColor = GetValueColor(lastShown);
        // In a pass point by point a null last point still draws the pointer of the point before
        // it, which prepares the canvas. Only if that one is null too does the canvas stay as
        // DrawValue set it.
        if (lastColor == clNone && (firstShown == lastShown || GetValueColor(lastShown - step) == clNone)) {
            if (c->Pen()->Color() != clBlack) c->Pen()->SetColor(clBlack);
            if (c->Brush()->Color() != lastColor) c->Brush()->SetColor(lastColor);
        }
        if (FDark3D) {
            const int depth = FParentChart->SeriesDepth;
            FPass.darkSlope = depth == 0 ? 1.0 : std::fabs(static_cast<double>(FParentChart->SeriesRise) / depth);
        }
        FPass.preparedLineColor = clNone;
        FPass.prevX = CalcXPos(lastShown);
        FPass.prevY = CalcYPos(lastShown);
        FPass.originPos = FPass.prevOriginPos = GetOriginPos(lastShown);
        FPass.prevColor = lastColor;
        FPass.prevIndex = lastShown;
        return true;
    };

    FPass.prevColor = clNone;
    FPass.preparedLineColor = clNone;
    // Shadow, outline and line are drawn in this order, so that each lies over the one before.
    if (FShadow->HorizSize() != 0 || FShadow->VertSize() != 0) {
        TChartAxis* h = GetHorizAxis();
        TChartAxis* v = GetVertAxis();
        const int hs = FShadow->HorizSize(), vs = FShadow->VertSize();
        auto shift = [&](int dx, int dy) {
            if (h) {
                // The shadow moves by shifting the axes' pixel range and not the points, so each
                // way of working out positions gives shifted ones. The axes are shared with other
                // series and have to be shifted back, also when drawing throws.
                h->StartPixel += dx;
                h->EndPixel += dx;
            }
            if (v) {
                v->StartPixel += dy;
                v->EndPixel += dy;
            }
        };
        shift(hs, vs);
        FPassColor = FShadow->Color();
        FPointerHidden = true;
        try {
            if (CanDrawColumns()) DrawColumns();
            else TChartSeries::DrawAllValues();
        } catch (...) {
            shift(-hs, -vs);
            FPassColor = clPlotAuto;
            FPointerHidden = false;
            throw;
        }
        shift(-hs, -vs);
        FPassColor = clPlotAuto;
        FPointerHidden = false;
        // The shadow's last point must not count as the predecessor of the first point of the next
        // pass.
        FPass.prevColor = clNone;
    }
    if (FOutLine->Visible()) {
        // The outline pass draws a wider line in the outline colour under the
        // line; the series' own pen and colour stay as they are, in 2D and 3D.
        FOutlinePassPen->Assign(FOutLine);
        // Wide enough to show on both sides of the line: a line of 2 with an outline of 3 is
        // underlaid with 8.
        FOutlinePassPen->SetWidth(2 * LinePen()->Width() + FOutLine->Width() + 1);
        FPassPen = FOutlinePassPen;
        FPassColor = FOutLine->Color();
        FPass.preparedLineColor = clNone;
        try {
            TChartSeries::DrawAllValues();
        } catch (...) {
            FPassPen = nullptr;
            FPassColor = clPlotAuto;
            throw;
        }
        FPassPen = nullptr;
        FPassColor = clPlotAuto;
        FPass.preparedLineColor = clNone;
        FPass.prevColor = clNone;
    }
    // The special ways are tried from the narrowest condition on, and the inherited loop over the
    // points remains for what none of them can take. A way that answers false has drawn no point
    // yet.
    if (CanDrawColumns()) DrawColumns();
    else if (CanSkipRepeatedBands()) DrawBandsKept();
    else if (!DrawAreaColumns() && !drawStampedPointers())
        TChartSeries::DrawAllValues();
}

// A 3D line of bands alone (no stairs, height, area, pointers or blending),
// drawn by a copying pen on a canvas that paints in drawing order: a band
// paints the same pixels in the same colours whenever its two points and
// colour are the same, so a band that a later band repeats is painted over
// by it whatever comes between, and can be left out.
bool TCustomSeries::CanSkipRepeatedBands() {
    TCanvas3D* c = Canvas3D();
    // The last condition asks for at least 18 points in the drawn range; below that, listing and
    // looking up the bands would not pay. A line height is excluded because its end wall depends
    // on which band is last.
    return PlotLineSkipRepeatedBands && FParentChart && c && Is3D() && FDrawLine && !FDrawArea && !FStairs &&
           FLineHeight == 0 && FTransparency == 0 && !FGradient->Visible() && !c->GetSupportsFullRotation() &&
           !(FPointer->Visible() && !FPointerHidden) && DrawLinePen()->Mode() == pmCopy &&
           c->Pen()->Mode() == pmCopy && !dynamic_cast<TPointSeries*>(this) && LastDrawnIndex - FirstDrawnIndex > 16;
}

// The bands of a pass as they were drawn last, while nothing they are drawn
// from changed: their pixels are put back where they were, in their place
// in the drawing order, and the state the pass left is set again.
void TCustomSeries::DrawBandsKept() {
    // The recording needs a canvas with a reference canvas and a device context. Another kind of
    // canvas gives null here and is not keepable.
    auto* c = dynamic_cast<TPlotCanvas3D*>(Canvas3D());
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    TCanvas* rc = c ? c->ReferenceCanvas() : nullptr;
    const HDC dc = c ? c->GetHandle() : nullptr;
    TChartPen* pen = DrawLinePen();
    // One colour for every point, no point of another kind: no per-point
    // colours, no stacking, no drawing of a series type's own.
    const bool keepable = PlotLineKeepBands && c && rc && dc && h && v && FPassPen == nullptr &&
                          FPassColor == clPlotAuto && !HasPointColors() && !ColorEachPoint() && !IsStacking() &&
                          LineBrush() == bsSolid && !Brush()->HasImage() &&
                          (typeid(*this) == typeid(TLineSeries) || typeid(*this) == typeid(THorizLineSeries));
    if (!keepable) {
        // A picture from an earlier drawing is freed at once: while the series does not qualify it
        // cannot be used, and it holds memory.
        FKeptBands.reset();
        DrawSkippingRepeatedBands();
        return;
    }
    TBandsSource source;
    source.chart = FParentChart;
    source.xList = XValues();
    source.yList = YValues();
    source.xChanges = XValues()->Changes();
    source.yChanges = YValues()->Changes();
    source.xCount = XValues()->Count();
    source.yCount = YValues()->Count();
    source.first = FirstDrawnIndex;
    source.last = LastDrawnIndex;
    source.forward = DrawValuesForward();
    source.horiz = TAxisMapping(h);
    source.vert = TAxisMapping(v);
    source.projection = c->Projection();
    source.chartRect = FParentChart->ChartRect;
    source.startZ = StartZ;
    source.endZ = EndZ;
    source.seriesDepth = FParentChart->SeriesDepth;
    source.seriesRise = FParentChart->SeriesRise;
    source.monochrome = c->GetMonochrome();
    source.dark3D = FDark3D;
    source.colorEachLine = FColorEachLine;
    source.areaColor = FAreaColor;
    source.seriesColor = GetSeriesColor();
    source.backColor = c->GetBackColor();
    source.backMode = c->GetBackMode();
    // Asked from the device context, since the canvas keeps no field for it among those read here,
    // yet it decides how a polygon that crosses itself is filled.
    source.fillMode = GetPolyFillMode(dc);
    source.brushStyle = LineBrush();
    source.penVisible = pen->Visible();
    source.penSmallDots = pen->SmallDots();
    source.checkPenWidth = PlotCheckPenWidth;
    source.penColor = pen->Color();
    source.penWidth = pen->Width();
    source.penSmallSpace = pen->SmallSpace();
    source.penStyle = pen->Style();
    source.penMode = pen->Mode();
    source.penEndStyle = pen->EndStyle();

    TKeptBands* kept = FKeptBands.get();
    if (kept && kept->valid && kept->source == source) {
        rc->OnChanging(rc);
        // Putting the layer may fail; the pass is then recorded anew below as if nothing had been
        // kept.
        const bool put = PutDrawLayer(dc, kept->layer);
        rc->OnChange(rc);
        if (put) {
            // The canvas as the pass leaves it: the last band's pen and
            // brush, then a point's black pen and colour when one came after.
            // Every point sets the pen black and the brush to its colour
            // before its band prepares the canvas.
            auto point = [&] {
                if (c->Pen()->Color() != clBlack) c->Pen()->SetColor(clBlack);
                if (c->Brush()->Color() != kept->pass.prevColor) c->Brush()->SetColor(kept->pass.prevColor);
            };
            if (kept->pass.bandPrepared || kept->pass.pointAfterBand) point();
            if (kept->pass.bandPrepared) {
                PrepareBandCanvas(kept->pass.prevColor);
                if (kept->pass.pointAfterBand) point();
            }
            // Following code finds the same pass state as after a real drawing, including the last
            // point and its colour.
            FPass = kept->pass;
            return;
        }
    }
    if (!kept) {
        FKeptBands = std::make_unique<TKeptBands>();
        kept = FKeptBands.get();
    }
    // Cleared before the layer is opened, so that an exception on the way leaves a picture that
    // will not be used.
    kept->valid = false;
    if (!BeginDrawLayer(dc, kept->layer)) {
        DrawSkippingRepeatedBands();
        return;
    }
    // The two flags are to describe this pass alone, as they are stored with it and steer how the
    // canvas is set when the picture is put back.
    FPass.bandPrepared = FPass.pointAfterBand = false;
    try {
        DrawSkippingRepeatedBands();
    } catch (...) {
        // The recording has to be closed on this way out too; otherwise later drawing would still
        // go through the open layer.
        EndDrawLayer(dc, kept->layer);
        throw;
    }
    kept->valid = EndDrawLayer(dc, kept->layer) != FALSE;
    kept->source = source;
    // Copied after the drawing, because the state that matters is the one the pass ended with.
    kept->pass = FPass;
}

void TCustomSeries::DrawSkippingRepeatedBands() {
    // The pass is run once to list its bands, with the state it starts from
    // put back afterwards; the bands that count are drawn from the list, and
    // the state the pass leaves is set as it ended.
    TCanvas3D* c = Canvas3D();
    // The listing run changes pen and brush colour like a real one. Both are remembered here and
    // set back before the bands are drawn.
    const TColor penColor = c->Pen()->Color(), brushColor = c->Brush()->Color();
    const TPassState start = FPass;
    FBandKeys.clear();
    // One band for each drawn point and one more for the piece coming in from the edge is the
    // upper limit.
    FBandKeys.reserve(static_cast<size_t>(LastDrawnIndex - FirstDrawnIndex + 2));
    FPass.bandPrepared = FPass.pointAfterBand = false;
    FBandMode = bandsList;
    try {
        TChartSeries::DrawAllValues();
    } catch (...) {
        // The mode is reset before the exception leaves; otherwise the next drawing would list
        // bands and paint none.
        FBandMode = bandsDraw;
        throw;
    }
    FBandMode = bandsDraw;
    const TPassState end = FPass;
    if (c->Pen()->Color() != penColor) c->Pen()->SetColor(penColor);
    if (c->Brush()->Color() != brushColor) c->Brush()->SetColor(brushColor);
    FPass = start;
    // From the last band back: a band whose points and colour come again later is repeated.
    const size_t n = FBandKeys.size();
    FBandRepeated.assign(n, false);
    size_t size = 64;
    while (size < 2 * n) size *= 2;
    std::vector<std::uint32_t>& table = FBandTable;  // band index + 1; 0 is empty
    table.assign(size, 0);
    // Bands A, B, A, C are looked at from the back: C, the second A and B enter the table, and the
    // first A finds its later twin and is marked. Drawn are B, A and C, which paints the same
    // picture.
    for (size_t k = n; k-- > 0;) {
        const TBandKey& key = FBandKeys[k];
        // The coordinates are converted to unsigned first, so negative pixels hash in a defined
        // way. The hash only chooses where to start looking; the comparison of the whole key
        // decides.
        std::uint64_t h = static_cast<std::uint32_t>(key.px) * 0x9E3779B97F4A7C15ull;
        h = (h ^ static_cast<std::uint32_t>(key.py)) * 0xC2B2AE3D27D4EB4Full;
        h = (h ^ static_cast<std::uint32_t>(key.qx)) * 0x165667B19E3779F9ull;
        h = (h ^ static_cast<std::uint32_t>(key.qy)) * 0x9E3779B97F4A7C15ull;
        h = (h ^ static_cast<std::uint32_t>(key.color)) * 0xC2B2AE3D27D4EB4Full;
        // Collisions move on to the next slot. The table is a power of two and at least twice the
        // number of bands, so the mask works as a remainder and an empty slot ends the search.
        for (size_t i = (h >> 17) & (size - 1);; i = (i + 1) & (size - 1)) {
            if (table[i] == 0) {
                table[i] = static_cast<std::uint32_t>(k + 1);
                break;
            }
            if (FBandKeys[table[i] - 1] == key) {
                FBandRepeated[k] = true;
                break;
            }
        }
    }
    // Set by the pass's first point, before any band.
    FPass.darkSlope = end.darkSlope;
    // Each point sets the pen black and the brush to its colour before its
    // band prepares the canvas and is drawn.
    auto point = [c](TColor AColor) {
        if (c->Pen()->Color() != clBlack) c->Pen()->SetColor(clBlack);
        if (c->Brush()->Color() != AColor) c->Brush()->SetColor(AColor);
    };
    for (size_t k = 0; k < n; ++k) {
        if (FBandRepeated[k]) continue;
        const TBandKey& key = FBandKeys[k];
        point(key.color);
        // The flag for the last band matters to the end wall of a line with height alone, and such
        // lines do not come here.
        DrawBand3D(TPoint(key.px, key.py), TPoint(key.qx, key.qy), key.color, false);
    }
    // The canvas as the pass leaves it: its last band is drawn last (no
    // later band repeats it), and a point after it sets the canvas again.
    if (end.pointAfterBand) point(end.prevColor);
    FPass = end;
}

// --- layout ----------------------------------------------------------------------
int TCustomSeries::CalcMarkLength() {
    TMarksCallout* callout = Marks()->Callout();
    return callout->Length() + callout->Distance();
}

void TCustomSeries::CalcHorizMargins(int& Left, int& Right) {
    TChartSeries::CalcHorizMargins(Left, Right);
    FPointer->CalcHorizMargins(Left, Right);
    // Takes the largest need of the inherited margins, the pointer, the line and the marks. They
    // share the same strip, so the needs are not added up.
    if (FDrawLine) {
        if (FStairs) {
            Left = std::max(Left, LinePen()->Width());
            Right = std::max(Right, LinePen()->Width());
        }
        if (FOutLine->Visible()) {
            Left = std::max(Left, FOutLine->Width());
            Right = std::max(Right, FOutLine->Width());
        }
    }
    if (Marks()->Visible() && !MandatoryIsY()) Right = std::max(Right, CalcMarkLength());
}

void TCustomSeries::CalcVerticalMargins(int& Top, int& Bottom) {
    TChartSeries::CalcVerticalMargins(Top, Bottom);
    FPointer->CalcVerticalMargins(Top, Bottom);
    if (FDrawLine) {
        if (FStairs) {
            Top = std::max(Top, LinePen()->Width());
            Bottom = std::max(Bottom, LinePen()->Width());
        }
        if (FOutLine->Visible()) {
            Top = std::max(Top, FOutLine->Width());
            Bottom = std::max(Bottom, FOutLine->Width());
        }
    }
    if (Marks()->Visible() && MandatoryIsY()) Top = std::max(Top, CalcMarkLength());
    // The wall of a 3D line hangs below its points and needs that much more room at the bottom.
    if (FLineHeight > 0 && !FDrawArea && Is3D()) Bottom = std::max(Bottom, FLineHeight);
}

void TCustomSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    Marks()->ZPosition = StartZ;
    if (MandatoryIsY()) Marks()->ApplyArrowLength(APosition);
    TChartSeries::DrawMark(ValueIndex, St, APosition);
}

void TCustomSeries::CalcZOrder() {
    // Stacked series are drawn at one depth, so they take the current highest order without
    // opening a new one.
    if (FStacked != cssNone && FParentChart) InternalZOrder = FParentChart->MaxZOrder;
    else TChartSeries::CalcZOrder();
}

// --- mouse -----------------------------------------------------------------------
bool TCustomSeries::ClickedPointer(int ValueIndex, int PX, int PY, int ClickX, int ClickY) {
    PreparePointer(ValueIndex);
    // The bounds are exclusive: with a size of 4 a click up to 3 pixels from the centre hits. A
    // point whose style is psNothing cannot be hit by its pointer.
    return PointerStyle(ValueIndex) != psNothing && std::abs(PX - ClickX) < FPointer->HorizSize() &&
           std::abs(PY - ClickY) < FPointer->VertSize();
}

int TCustomSeries::Clicked(int X, int Y) {
    int x = X, y = Y;
    const bool is3D = Is3D();
    // In 3D the click is carried back to the front plane of the series, where the points' own
    // pixels lie. The event further down still gets the original position.
    if (is3D)
        if (TCanvas3D* c = Canvas3D()) c->Calculate2DPosition(x, y, StartZ);
    const int base = TChartSeries::Clicked(x, y);
    if (base != -1) return base;
    if (FirstDrawnIndex == -1 || LastDrawnIndex == -1) return -1;
    // One point earlier than the first drawn one, so that a click on the piece coming in from the
    // edge finds its segment.
    const int start = FClickableLine ? std::max(0, FirstDrawnIndex - 1) : FirstDrawnIndex;
    const TPoint click(x, y);
    const int depth = FParentChart ? FParentChart->SeriesDepth : 0;
    const int rise = FParentChart ? FParentChart->SeriesRise : 0;
    TPoint p;
    int prevOrigin = 0;
    for (int i = start; i <= LastDrawnIndex && i < Count(); ++i) {
        const TPoint q(CalcXPos(i), CalcYPos(i));
        // Pointers are tested before the segments that meet at the same point, so a click on a
        // pointer gives the point itself and raises the event.
        if (FPointer->Visible() && ClickedPointer(i, q.x, q.y, x, y)) {
            OnClickPointer(this, i, X, Y);
            return i;
        }
        if (q == click) return i;
        const int origin = FDrawArea ? GetOriginPos(i) : 0;
        if (FClickableLine && i > start) {
            bool hit;
            if (!is3D) {
                if (!FStairs) hit = PointInLine(click, p, q);
                else if (FInvertedStairs)
                    hit = PointInLine(click, p.x, p.y, p.x, q.y) || PointInLine(click, p.x, q.y, q.x, q.y);
                else
                    hit = PointInLine(click, p.x, p.y, q.x, p.y) || PointInLine(click, q.x, p.y, q.x, q.y);
            } else {
                // The band as seen on the screen: the segment and its copy moved to the right by
                // the depth and up by the rise.
                const TPoint band[4] = {q, TPoint(q.x + depth, q.y - rise), TPoint(p.x + depth, p.y - rise), p};
                hit = PointInPolygon(click, band, 4);
            }
            // The fill under the segment, in 2D as in 3D; a horizontal
            // series fills towards an origin on X.
            if (!hit && FDrawArea) {
                const bool vertical = MandatoryIsY();
                const TPoint area[4] = {p, q, vertical ? TPoint(q.x, origin) : TPoint(origin, q.y),
                                        vertical ? TPoint(p.x, prevOrigin) : TPoint(prevOrigin, p.y)};
                hit = PointInPolygon(click, area, 4);
            }
            // A hit on the line or the fill is reported as the point at which the segment starts.
            if (hit) return i - 1;
        }
        p = q;
        prevOrigin = origin;
    }
    return -1;
}

// --- legend ----------------------------------------------------------------------
void PlotPointerDrawLegend(TSeriesPointer* Pointer, TColor AColor, const TRect& Rect, bool DrawPen) {
    TChartSeries* series = Pointer ? Pointer->Series() : nullptr;
    TCanvas3D* c = series && series->ParentChart() ? series->ParentChart()->Canvas3D() : nullptr;
    if (!c) return;
    Pointer->PrepareCanvas(c, AColor);
    const int w = Rect.Width(), h = Rect.Height();
    // The symbol is made smaller when the legend's rectangle is small. In a width of 30 a pointer
    // reaches at most 10 to each side when a pen is shown, leaving the line visible beside it, and
    // at most 16 otherwise.
    const int hs = std::min(Pointer->HorizSize(), DrawPen ? w / 3 : w / 2 + 1);
    const int vs = std::min(Pointer->VertSize(), DrawPen ? h / 3 : h / 2 + 1);
    int cx, cy;
    RectCenter(Rect, cx, cy);
    // Drawn flat even if the chart is in 3D, because the rectangle is a place on the screen.
    Pointer->DrawPointer(c, false, cx, cy, hs, vs, AColor, Pointer->Style());
}

void TCustomSeries::DrawLegendShape(int ValueIndex, const TRect& Rect) {
    TCanvas3D* c = Canvas3D();
    if (!c) return;
    const TColor color = ValueIndex == -1 ? GetSeriesColor() : LegendItemColor(ValueIndex);
    const int midY = (Rect.Top + Rect.Bottom) / 2;
    FPass.preparedLineColor = clNone;
    // The legend's own symbol pen, when it does not use the series' pen.
    TChartPen* symbolPen = FParentChart ? FParentChart->LegendPen : nullptr;
    if (FPointer->Visible()) {
        if (FDrawLine) {
            // With a legend pen of its own the canvas is left as it was prepared for the symbol;
            // otherwise the series' line pen is set.
            if (!symbolPen) LinePrepareCanvas(c, color);
            c->DoHorizLine(Rect.Left, Rect.Right, midY);
        }
        // A visible symbol pen leaves room for itself: a third of the symbol.
        PlotPointerDrawLegend(FPointer, color, Rect, (symbolPen ? symbolPen : LinePen())->Visible());
    } else if (!FDrawLine || FDrawArea) {
        TChartSeries::DrawLegendShape(ValueIndex, Rect);
    } else if (Is3D()) {
        c->Brush()->SetColor(color);
        c->Brush()->SetStyle(LineBrush());
        // In 3D the line appears as a filled band, so its legend symbol is a filled rectangle.
        c->FillRect(Rect);
    } else {
        LinePrepareCanvas(c, color);
        c->DoHorizLine(Rect.Left, Rect.Right, midY);
    }
}

void TCustomSeries::Assign(TPersistent* Source) {
    // A source of another kind leaves these settings alone and passes just the inherited ones on.
    // The parts are copied by content, so each series keeps its own brush, pens, pointer and
    // gradient.
    if (auto* s = dynamic_cast<TCustomSeries*>(Source)) {
        FClickableLine = s->FClickableLine;
        FAreaBrush->Assign(s->FAreaBrush);
        FAreaColor = s->FAreaColor;
        FAreaLinesPen->Assign(s->FAreaLinesPen);
        FColorEachLine = s->FColorEachLine;
        FDark3D = s->FDark3D;
        FDrawArea = s->FDrawArea;
        FDrawLine = s->FDrawLine;
        FInvertedStairs = s->FInvertedStairs;
        FLineHeight = s->FLineHeight;
        FPointer->Assign(s->FPointer);
        FStacked = s->FStacked;
        FStairs = s->FStairs;
        FOutLine->Assign(s->FOutLine);
        FShadow->Assign(s->FShadow);
        FTransparency = s->FTransparency;
        FGradient->Assign(s->FGradient);
    }
    TChartSeries::Assign(Source);
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TLineSeries)
void TLineSeries::DescribeClass(TClassBuilder<TLineSeries>& c) {
    // The series pen is stored as LinePen.
    c.Property("Pen", &TCustomChartElement::Pen, &TCustomChartElement::SetPen).Stored(false);
    c.Property("ColorEachLine", &TCustomSeries::ColorEachLine, &TCustomSeries::SetColorEachLine).Default(true);
    c.Property("Dark3D", &TCustomSeries::Dark3D, &TCustomSeries::SetDark3D).Default(true);
    c.Property("InvertedStairs", &TCustomSeries::InvertedStairs, &TCustomSeries::SetInvertedStairs).Default(false);
    c.Property("LineBrush", &TCustomSeries::LineBrush, &TCustomSeries::SetLineBrush).Default(bsSolid);
    c.Property("LineHeight", &TCustomSeries::LineHeight, &TCustomSeries::SetLineHeight).Default(0);
    c.Property("LinePen", &TCustomLineSeries::LinePen, &TCustomLineSeries::SetLinePen);
    c.Property("OutLine", &TCustomSeries::OutLine, &TCustomSeries::SetOutLine);
    c.Property("Shadow", &TCustomSeries::Shadow, &TCustomSeries::SetShadow);
    c.Property("Stairs", &TCustomSeries::Stairs, &TCustomSeries::SetStairs).Default(false);
}

TLineSeries::TLineSeries(TComponent* AOwner) : TCustomSeries(AOwner) {
    SetDrawLine(true);
    Pointer()->SetVisible(false);
    FunctionResultAsPoint = false;
}

void TLineSeries::Assign(TPersistent* Source) {
    TCustomSeries::Assign(Source);
    // The inherited Assign has copied the pointer of whatever series this was. Coming from a kind
    // that is no line, a visible pointer would be carried along, so it is hidden; drawing as a
    // line and not as an area is set again for each source.
    if (!dynamic_cast<TLineSeries*>(Source)) Pointer()->SetVisible(false);
    SetDrawArea(false);
    SetDrawLine(true);
}

void TLineSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustomSeries::CreateSubGallery(AddSubChart);
    for (const AnsiString* name : {&PlotMsg_Stairs, &PlotMsg_Points, &PlotMsg_Height, &PlotMsg_Hollow,
                                   &PlotMsg_Colors, &PlotMsg_Marks, &PlotMsg_NoBorder, &PlotMsg_Outline})
        AddSubChart(*name);
}

// Index is the place of the name in the list that CreateSubGallery adds, the first name there
// being 1. Names and cases have to be changed together.
void TLineSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TCustomSeries*>(Series);
    if (!s) return;
    switch (Index) {
    case 1: s->SetStairs(true); break;
    case 2: s->Pointer()->SetVisible(true); break;
    case 3: s->SetLineHeight(5); break;
    case 4: s->SetLineBrush(bsClear); break;
    case 5: s->SetColorEachPoint(true); break;
    case 6: s->Marks()->SetVisible(true); break;
    case 7: s->Pen()->SetVisible(false); break;
    case 8: s->OutLine()->SetVisible(true); break;
    default: break;
    }
}

void TLineSeries::PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
    if (TCanvas3D* c = Canvas3D()) c->AssignVisiblePen(LinePen());
    BrushStyle = LineBrush();
}

KW_IMPLEMENT_CLASS(THorizLineSeries)
void THorizLineSeries::DescribeClass(TClassBuilder<THorizLineSeries>&) {}

THorizLineSeries::THorizLineSeries(TComponent* AOwner) : TLineSeries(AOwner) {
    // The roles of X and Y change: the points are sorted by Y and left unsorted in X. The range of
    // visible points is not narrowed for this series.
    SetHorizontal();
    LimitToVisiblePoints = false;
    XValues()->InitOrder(loNone);
    YValues()->InitOrder(loAscending);
}

// Marks stand beside the points here, so the room they take is their width and not the length of
// an upright arrow.
int THorizLineSeries::CalcMarkLength() { return MaxMarkWidth(); }

void THorizLineSeries::PlaceMark(int ValueIndex, TSeriesMarkPosition& APosition) {
    TMarksCallout* callout = Marks()->Callout();
    const bool left = CalcXPos(ValueIndex) < GetOriginPos(ValueIndex);
    int l = callout->Length() + callout->Distance();
    // A point to the left of the origin gets its mark on the left, so the mark's own width has to
    // be stepped over as well. With a length of 8, a distance of 2 and a width of 40, TopLeft
    // moves by 30 to the right or by 30 to the left.
    if (left) l = -l - APosition.Width;
    APosition.TopLeft.x += l + APosition.Width / 2;
    APosition.TopLeft.y += APosition.Height / 2;
    APosition.ArrowEnd.x += l;
    APosition.ArrowStart.x += left ? -callout->Distance() : callout->Distance();
}

void THorizLineSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    PlaceMark(ValueIndex, APosition);
    TLineSeries::DrawMark(ValueIndex, St, APosition);
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TPointSeries)
void TPointSeries::DescribeClass(TClassBuilder<TPointSeries>& c) {
    // Its pointer has a pen and a brush of its own; the element's are unused.
    WithdrawPublishedProperty(StaticClass(), "Brush");
    WithdrawPublishedProperty(StaticClass(), "Pen");
    c.Property("Transparency", &TPointSeries::GetTransparency, &TPointSeries::SetTransparency).Default(0);
    c.Property("OnClickPointer", &TCustomSeries::OnClickPointer);
}

TPointSeries::TPointSeries(TComponent* AOwner) : TCustomSeries(AOwner) { FixSettings(); }

// Brings back what makes a series one of points. The constructor calls it for the start and Assign
// calls it after copying, since a line or area given as the source would otherwise bring its line,
// area or hidden pointer along.
void TPointSeries::FixSettings() {
    Pointer()->SetVisible(true);
    SetDrawArea(false);
    SetDrawLine(false);
    InitClickableLine(false);
    TMarksCallout* callout = Marks()->Callout();
    callout->SetLength(0);
    // The default goes to 0 together with the length, so an untouched length compares equal to its
    // default.
    callout->SetDefaultLength(0);
}

void TPointSeries::Assign(TPersistent* Source) {
    TCustomSeries::Assign(Source);
    FixSettings();
}

void TPointSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    TCustomSeries::CreateSubGallery(AddSubChart);
    AddSubChart(PlotMsg_Colors);
    AddSubChart(PlotMsg_Marks);
    AddSubChart(PlotMsg_Hollow);
    AddSubChart(PlotMsg_NoBorder);
    AddSubChart(PlotMsg_Gradient);
    // The names from here on are added just for kinds that allow them. They come last, so the
    // numbers of the earlier names are the same with or without them.
    if (!CanDoExtra()) return;
    for (const AnsiString* name : {&PlotMsg_Point2D, &PlotMsg_Triangle, &PlotMsg_Star, &PlotMsg_Circle,
                                   &PlotMsg_DownTri, &PlotMsg_Cross, &PlotMsg_Diamond})
        AddSubChart(*name);
}

void TPointSeries::SetSubGallery(TChartSeries* Series, int Index) {
    auto* s = dynamic_cast<TCustomSeries*>(Series);
    if (!s) return;
    TSeriesPointer* p = s->Pointer();
    switch (Index) {
    case 1: s->SetColorEachPoint(true); break;
    case 2: s->Marks()->SetVisible(true); break;
    case 3: p->Brush()->SetStyle(bsClear); break;
    case 4: p->Pen()->SetVisible(false); break;
    case 5: p->Gradient()->SetVisible(true); break;
    case 6: p->SetDraw3D(false); break;
    case 7: p->SetStyle(psTriangle); break;
    case 8: p->SetStyle(psStar); break;
    case 9:
        p->SetStyle(psCircle);
        // A sub gallery entry with two settings: the circle is also given its own size.
        p->SetSize(8);
        break;
    case 10: p->SetStyle(psDownTriangle); break;
    case 11: p->SetStyle(psCross); break;
    case 12: p->SetStyle(psDiamond); break;
    default: break;
    }
}

void TPointSeries::SetColorEachPoint(bool Value) {
    TCustomSeries::SetColorEachPoint(Value);
    // A fixed brush colour would win over the points' colours in PrepareCanvas; the automatic one
    // lets them through. Turning the setting off does not bring an earlier colour back.
    if (Value) Pointer()->SetColor(clPlotAuto);
}

// The series' transparency is that of its pointer, the one thing it draws, so there is a single
// value behind both properties.
TPlotTransparency TPointSeries::GetTransparency() const { return Pointer()->Transparency(); }
void TPointSeries::SetTransparency(TPlotTransparency Value) { Pointer()->SetTransparency(Value); }

void TPointSeries::PrepareForGallery(bool IsEnabled) {
    TCustomSeries::PrepareForGallery(IsEnabled);
    if (!FParentChart) return;
    // Small gallery charts, up to 49 pixels wide, get smaller pointers.
    Pointer()->SetSize(FParentChart->Width() > 49 ? 6 : 4);
    // The second series in the chart gets another shape, so the two can be told apart in the
    // gallery.
    if (FParentChart->SeriesList()->IndexOf(this) == 1) Pointer()->SetStyle(psTriangle);
}
