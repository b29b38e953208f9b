// PlotEngine: value lists, chart elements and series data, the function
// base, axes, engine lists and the axis panel.
#include "chart/engine/PlotEngine.h"

#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotHtml.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/Printers.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <limits>
#include <set>

// ---------------------------------------------------------------------------
int PlotDefaultCapacity = 1000;
// CalcLabelsIncrement uses it as the floor for a number axis' label step. WalkLinearLabels also
// uses it as a tolerance, so that a last label which rounding left just below the minimum is still
// drawn.
double MinAxisIncrement = 1e-12;
// SetMinMax widens a narrower range to this width, so that pixels per value stay finite. The
// logarithmic labels also take it as the start for a minimum below zero.
double MinAxisRange = 1e-10;
// Divides the columns of a legend text. Where one text must stay in a single column, as in
// SeriesTitleOrName, it is replaced by a space.
char PlotColumnSeparator = '\x06';
// Line break inside labels, titles and mark texts. MultiLineTextWidth, CountTextLines and
// SplitTextLines must split at this same character, or measured and drawn sizes differ.
char PlotLineSeparator = '\r';
bool PlotCheckMarkArrowColor = false;
// When true, a series without data of its own fills itself with sample values outside design mode
// too; see CanAddRandomPoints.
bool PlotRandomAtRunTime = false;
// This and the next are positions in the default palette, not colours: PrepareForGallery passes
// them to GetDefaultColor, the first for the chart's first series and the second for the others.
int clPlotGallery1 = 0;
int clPlotGallery2 = 3;
// Pixels AxisRect adds beyond the axis line, on the side away from the labels, so that a thin line
// can still be hit with the mouse.
int PlotAxisClickGap = 3;
// The platform is of the NT family: its pixel range is the wide one.
int PlotAxisPixelLimit = 0x3FFFFFF;

namespace {
// The engine's classes that streams name.
std::vector<TClass> StreamedEngineClasses() {
    return {TChartAxisTitle::StaticClass(), TChartAxis::StaticClass(), TChartDepthAxis::StaticClass(),
            TSeriesMarks::StaticClass(), TChartSeries::StaticClass()};
}
}  // namespace

// Run it before a stream that names these classes is read, because the reader finds a class by its
// registered name. PlotEngineFinalization undoes the same list.
void PlotEngineInitialization() {
    PlotAxisPixelLimit = 0x3FFFFFF;
    for (TClass c : StreamedEngineClasses()) RegisterClass(c);
}

void PlotEngineFinalization() {
    PlotSources().clear();
    for (TClass c : StreamedEngineClasses()) UnRegisterClass(c);
}

namespace {
// It does not return, so a caller needs no fallback value after the call.
[[noreturn]] void ListIndexError(int Index) {
    throw EListError(Format("List index out of bounds (%d)", Index));
}
}  // namespace

// ---------------------------------------------------------------------------
// Value lists.
KW_IMPLEMENT_CLASS(TChartValueList)
void TChartValueList::DescribeClass(TClassBuilder<TChartValueList>& c) {
    c.Property("DateTime", &TChartValueList::DateTime, &TChartValueList::SetDateTime)
        .Stored(&TChartValueList::IsDateTimeStored);
    c.Property("Name", &TChartValueList::Name, &TChartValueList::SetName);
    // With no default declared, only IsOrderStored decides whether the order is written.
    c.Property("Order", &TChartValueList::Order).NoDefault().Stored(&TChartValueList::IsOrderStored);
    c.Property("ValueSource", &TChartValueList::ValueSource, &TChartValueList::SetValueSource);
}

// A list joins its series as it is made, so the order of construction fixes its number: X is 0, Y
// is 1, and lists a derived series adds start at 2. The loops in TChartSeries that begin at 2
// count on this.
TChartValueList::TChartValueList(TChartSeries* AOwner, const AnsiString& AName) : FName(AName), FOwner(AOwner) {
    if (FOwner) FOwner->ValueLists().Add(this);
    ClearValues();
}

TChartValueList::~TChartValueList() { ClearValues(); }

// The bound is the number of values, not the length of the array, which usually has spare places
// behind them.
void TChartValueList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= FCount) ListIndexError(Index);
}

double TChartValueList::GetValue(int Index) const {
    CheckIndex(Index);
    return FValues[static_cast<size_t>(Index)];
}

// Writes in place and tells the series fed from the owner. The value keeps its position even when
// the list has an order, so a caller who breaks the order has to sort afterwards.
void TChartValueList::SetValue(int Index, double Value) {
    CheckIndex(Index);
    const double old = FValues[static_cast<size_t>(Index)];
    FValues[static_cast<size_t>(Index)] = Value;
    MarkWritten(Index, old);
    if (FOwner) FOwner->NotifyValue(veModify, Index);
}

// Call it after the new value is stored, with the one it replaced: the new value is read from the
// array. It logs the write for WrittenSince and keeps the statistics current where that needs no
// full pass.
void TChartValueList::MarkWritten(int Index, double Old) {
    ++FChanges;
    // The log is a ring. Each entry carries its change number, so that a reader can tell a current
    // entry from one left over from an earlier round.
    FWrites[FChanges % kWriteLog] = TWrite{FChanges, Index};
    if (StatsDirty || Index >= FStatsCount) return;   // not folded into the statistics yet
    // The extremes stay right unless the old value was one of them; the
    // totals are summed again when asked for, in the order a full pass sums.
    const double v = FValues[static_cast<size_t>(Index)];
    // With values 1, 5, 9, changing 9 to 4 loses the maximum, and what replaces it is known only
    // after a full pass. Changing 5 to 12 merely raises the maximum to 12. A value that turns into
    // NaN or stops being one also forces the full pass.
    if (std::isnan(Old) != std::isnan(v) || Old == FMinimum || Old == FMaximum) {
        StatsDirty = true;
        return;
    }
    // When NaN replaces NaN nothing needs doing, since neither was in the statistics.
    if (!std::isnan(v)) {
        if (v < FMinimum)
            FMinimum = v;
        else if (v > FMaximum)
            FMaximum = v;
        // The totals are not adjusted by the difference, because adding and subtracting would let
        // rounding errors build up; GetTotal sums again when asked.
        FTotalsStale = true;
    }
}

// Lets a cache redo only the points that were written singly. With Since at 9 and the counter at
// 12, it reads changes 10, 11 and 12. On false the whole list counts as changed and Indexes is not
// to be used; a position written twice appears twice.
bool TChartValueList::WrittenSince(unsigned Since, std::vector<int>& Indexes) const {
    Indexes.clear();
    // Refused when something other than a single write happened since, or when more writes came
    // than the ring holds, so that early ones are overwritten.
    if (FLastOtherChange > Since || FChanges - Since > kWriteLog) return false;
    for (unsigned c = Since + 1; c != FChanges + 1; ++c) {
        const TWrite& w = FWrites[c % kWriteLog];
        // An entry with another number means that change was not logged as a single write.
        if (w.Change != c) return false;
        Indexes.push_back(w.Index);
    }
    return true;
}

int TChartValueList::GetCount() const {
    Assert(FCount <= Capacity(), Format("ValueList Count (%d) greater than array length (%d).", FCount, Capacity()));
    Assert(FCount >= 0, "ValueList Count must be greater than zero.");
    return FCount;
}

// Resizes to exactly n and keeps the common front part. The new block is allocated before the old
// one is released, so a failed allocation leaves the buffer as it was. Without zeroNew the added
// places hold no defined value and must be written before they are read.
void TValueBuffer::resize(size_t n, bool zeroNew) {
    if (n == FSize) return;
    std::unique_ptr<double[]> p;
    if (n) p = std::make_unique_for_overwrite<double[]>(n);
    const size_t keep = std::min(n, FSize);
    // Skipped for an empty front part, where either pointer may be null.
    if (keep) std::memcpy(p.get(), FData.get(), keep * sizeof(double));
    if (zeroNew && n > keep) std::fill(p.get() + keep, p.get() + n, 0.0);
    FData = std::move(p);
    FSize = n;
}

// Never goes below the values in use, so asking for 0 trims the spare places and loses nothing.
void TChartValueList::SetCapacity(int Value) {
    FValues.resize(static_cast<size_t>(std::max(Value, FCount)), true);
}

// Geometric growth: adding n values costs O(n) however large n gets; the
// unit's step stays the least growth so small lists behave as before.
void TChartValueList::Grow(int Needed) {
    const int cap = Capacity();
    if (Needed <= cap) return;
    // With the default capacity of 1000, an empty list goes to 1000 places, then 2000, then 4000.
    // The 1 keeps the step positive should the default be set to 0 or less.
    const long long step = std::max<long long>({static_cast<long long>(PlotDefaultCapacity), cap, 1});
    long long target = cap + step;
    if (target < Needed) target = Needed;
    // The sum is formed in 64 bits, so that doubling a very large list cannot overflow before this
    // cut to the largest int.
    if (target > std::numeric_limits<int>::max()) target = std::numeric_limits<int>::max();
    FValues.resize(static_cast<size_t>(target));
}

// PendingValue is the way a value reaches the other overload; AddXY uses the same field so that
// OnBeforeAdd can still change it.
int TChartValueList::AddChartValue(double Value) {
    PendingValue = Value;
    return AddChartValue();
}

// Inserts by Order and returns the position, which the caller must use for the other lists of the
// same point. The search runs from the end, as new data mostly belongs there, and equal values
// keep their order of arrival: a 3 added to 1, 3, 3, 7 goes to position 3.
int TChartValueList::AddChartValue() {
    const double v = PendingValue;
    int pos = FCount;
    if (Order != loNone && FCount > 0) {
        const double last = FValues[static_cast<size_t>(FCount - 1)];
        // A NaN fails this test and also the comparison in the search below, so it ends up at the
        // end of the list.
        const bool inOrder = Order == loAscending ? v >= last : v <= last;
        if (!inOrder) {
            int t = FCount - 1;
            if (Order == loAscending)
                while (t >= 0 && FValues[static_cast<size_t>(t)] > v) --t;
            else
                while (t >= 0 && FValues[static_cast<size_t>(t)] < v) --t;
            pos = t + 1;
        }
    }
    // Room must exist first, because the shift below writes one place past the last value.
    Grow(FCount + 1);
    if (pos < FCount)
        std::copy_backward(FValues.begin() + pos, FValues.begin() + FCount, FValues.begin() + FCount + 1);
    FValues[static_cast<size_t>(pos)] = v;
    // Compared before the count changes; afterwards an append could not be told from an insert in
    // the last place but one.
    const bool appended = pos == FCount;
    ++FCount;
    // An append keeps the statistics of the values before it; they are
    // folded in with the new ones at the next query.
    if (!appended) MarkChanged();
    return pos;
}

// Inserts at a given position without looking at Order. The series uses it for the lists that have
// to follow the position the X list chose. Index may equal the count, which appends.
void TChartValueList::InsertChartValue(int Index, double Value) {
    if (Index < 0 || Index > FCount) ListIndexError(Index);
    Grow(FCount + 1);
    if (Index < FCount)
        std::copy_backward(FValues.begin() + Index, FValues.begin() + FCount, FValues.begin() + FCount + 1);
    FValues[static_cast<size_t>(Index)] = Value;
    const bool appended = Index == FCount;
    ++FCount;
    // An insert in the middle moves values that the statistics and the write log refer to by
    // position, so both start over; an append leaves them valid.
    if (!appended) MarkChanged();
}

// Closes the gap and keeps the array's length, so repeated deletes and adds do not reallocate.
void TChartValueList::Delete(int Index) {
    CheckIndex(Index);
    std::copy(FValues.begin() + Index + 1, FValues.begin() + FCount, FValues.begin() + Index);
    --FCount;
    MarkChanged();
}

void TChartValueList::Delete(int Start, int Quantity) {
    // Worked out in 64 bits, so that a large Start plus Quantity cannot wrap round and pass the
    // test.
    Assert(Start >= 0 && Quantity >= 0 && static_cast<long long>(Start) + Quantity - 1 < FCount,
           "Quantity of data to delete must be less than Count.");
    std::copy(FValues.begin() + Start + Quantity, FValues.begin() + FCount, FValues.begin() + Start);
    FCount -= Quantity;
    MarkChanged();
}

// Drops the array as well. Setting the statistics count to zero makes the next query start from
// nothing instead of folding new values into old extremes.
void TChartValueList::ClearValues() {
    FCount = 0;
    FValues.clear();
    MarkChanged();
    FStatsCount = 0;
}

// Like ClearValues, but the array stays for the values about to come. TChartSeries::ClearLists
// picks this one while a series is being refilled.
void TChartValueList::EmptyKeepingArray() {
    FCount = 0;
    MarkChanged();
    FStatsCount = 0;
}

// Gives memory back only when the excess is large. With a default capacity of 1000, 300 values in
// 4000 places are cut to 300, while 900 values in 1800 places stay, so refills of similar size do
// not allocate each time.
void TChartValueList::ReleaseSpare() {
    if (Capacity() > std::max(2 * FCount, PlotDefaultCapacity)) SetCapacity(FCount);
}

// Moves the first value to the end and the others one place forward, so a fixed number of points
// can run through without inserts. The count and the set of values stay the same.
void TChartValueList::Scroll() {
    if (FCount < 2) return;
    std::rotate(FValues.begin(), FValues.begin() + 1, FValues.begin() + FCount);
    FLastOtherChange = ++FChanges;   // the positions changed
    // The same values: a cache that covered all of them stays right, but an
    // incremental one now covers different positions.
    if (FStatsCount != FCount) StatsDirty = true;
}

int TChartValueList::Locate(double Value) const { return Locate(Value, 0, FCount - 1); }

// Finds the first value that is exactly equal, with no tolerance, or gives -1. Bounds outside the
// list are pulled in, and NaN is not found, since it equals nothing.
int TChartValueList::Locate(double Value, int FirstIndex, int LastIndex) const {
    FirstIndex = std::max(FirstIndex, 0);
    LastIndex = std::min(LastIndex, FCount - 1);
    for (int t = FirstIndex; t <= LastIndex; ++t)
        if (FValues[static_cast<size_t>(t)] == Value) return t;
    return -1;
}

void TChartValueList::RecalcStats() {
    // The count may not exceed the array, or the pass would read past its end.
    if (FCount > Capacity()) FCount = Capacity();
    FMinimum = FMaximum = FTotal = FTotalABS = 0;
    FStatsCount = 0;
    StatsDirty = false;
    FTotalsStale = false;
    RecalcStats(0);
}

// Folds values StartIndex..Count-1 into the statistics. NaN values stay out,
// so one bad value can neither spread to the extremes nor reach the axes.
void TChartValueList::RecalcStats(int StartIndex) {
    // FStatsCount says how many leading values are already folded in. A start above zero goes on
    // from there with the extremes and totals already held, so a growing list is not read again
    // from the front.
    if (FCount > Capacity()) FCount = Capacity();
    bool have = StartIndex > 0 && FStatsCount > 0;
    if (StartIndex <= 0) {
        FMinimum = FMaximum = FTotal = FTotalABS = 0;
        FTotalsStale = false;
        StartIndex = 0;
        have = false;
    } else if (FStatsCount == 0) {
        // Nothing counted before (all NaN so far).
        have = false;
    }
    // Used only to tell none from some: its final value decides whether the statistics cover the
    // list or still count as empty.
    int counted = StartIndex > 0 ? FStatsCount : 0;
    for (int t = StartIndex; t < FCount; ++t) {
        const double v = FValues[static_cast<size_t>(t)];
        if (std::isnan(v)) continue;
        // The first real number seeds the extremes. Starting from 0 instead would give -5, -3 a
        // maximum of 0 rather than -3.
        if (!have) {
            FMinimum = FMaximum = v;
            FTotal = v;
            FTotalABS = std::fabs(v);
            have = true;
        } else {
            if (v < FMinimum)
                FMinimum = v;
            else if (v > FMaximum)
                FMaximum = v;
            FTotal += v;
            FTotalABS += std::fabs(v);
        }
        ++counted;
    }
    // If nothing but NaN was found the count stays 0, so the next query begins at the front again
    // and can seed itself from a real number.
    FStatsCount = counted > 0 ? FCount : 0;
    StatsDirty = false;
}

// The other statistics queries go through here. A dirty list is read in full, and otherwise only
// values appended since the last query are folded in. A list without real numbers gives 0.
double TChartValueList::GetMaxValue() {
    if (StatsDirty)
        RecalcStats();
    else if (FStatsCount < FCount)
        RecalcStats(FStatsCount);
    return FMaximum;
}
double TChartValueList::GetMinValue() {
    GetMaxValue();
    return FMinimum;
}
double TChartValueList::GetTotal() {
    GetMaxValue();
    // Single writes leave only the totals behind. If the call above already made a full pass the
    // flag is clear, and the list is not summed twice.
    if (FTotalsStale) RecalcStats();
    return FTotal;
}
double TChartValueList::GetTotalABS() {
    GetTotal();
    return FTotalABS;
}
double TChartValueList::Range() {
    GetMaxValue();
    return FMaximum - FMinimum;
}

// Swaps within this list alone, so the two points trade one coordinate. To move whole points use
// TChartSeries::SwapValueIndex.
void TChartValueList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FValues[static_cast<size_t>(Index1)], FValues[static_cast<size_t>(Index2)]);
    MarkChanged();
    if (FOwner) FOwner->NotifyValue(veModify, Index1);
}

// Overwrites the values with their positions 0, 1, 2 and so on, and tells linked series once
// instead of for each value.
void TChartValueList::FillSequence() {
    for (int t = 0; t < FCount; ++t) FValues[static_cast<size_t>(t)] = t;
    MarkChanged();
    if (FOwner) FOwner->NotifyValue(veModify, 0);
}

// Gives the sign the sort needs, turned round for a descending list. The indexes are not checked,
// and a NaN compares as equal to anything.
int TChartValueList::CompareValueIndex(int a, int b) const {
    const double va = FValues[static_cast<size_t>(a)], vb = FValues[static_cast<size_t>(b)];
    int r = va < vb ? -1 : (va > vb ? 1 : 0);
    return Order == loDescending ? -r : r;
}

// Swaps go through the owner so that the other coordinates, colours and labels move with the
// value. A list without an owner swaps only its own values.
void TChartValueList::Sort() {
    if (Order == loNone || FCount < 2) return;
    PlotSort(
        0, FCount - 1, [this](int a, int b) { return CompareValueIndex(a, b); },
        [this](int a, int b) {
            if (FOwner)
                FOwner->SwapValueIndex(a, b);
            else
                std::swap(FValues[static_cast<size_t>(a)], FValues[static_cast<size_t>(b)]);
        });
    MarkChanged();
}

AnsiString TChartValueList::ToString(int Index) const { return FloatToStr(GetValue(Index)); }

// The flag changes how values are shown, not the numbers, so a repaint is enough.
void TChartValueList::SetDateTime(bool Value) {
    if (FDateTime == Value) return;
    FDateTime = Value;
    if (FOwner) FOwner->Repaint();
}

// Names the field or list to read from, so a change makes the series fetch its data again.
void TChartValueList::SetValueSource(const AnsiString& Value) {
    if (FValueSource == Value) return;
    FValueSource = Value;
    if (FOwner) FOwner->CheckDataSource();
}

// Copies the settings only. Values and name stay, which lets a series take another's format
// without its points.
void TChartValueList::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TChartValueList*>(Source)) {
        Order = s->Order;
        FDateTime = s->FDateTime;
        FValueSource = s->FValueSource;
        return;
    }
    TPersistent::Assign(Source);
}

void TChartValueList::ReadMultiplier(TReader* Reader) {
    const long double m = Reader->ReadFloat();
    // A factor of 1 changes nothing and passes silently; another value cannot be honoured, and the
    // user is told.
    if (m != 1)
        ShowMessageUser(AnsiString("Error: Multiplier property is obsolete.") + PlotLineSeparator +
                        "Enable the Multiplier property in the engine's build options and recompile.");
}

void TChartValueList::DefineProperties(TFiler* Filer) {
    TPersistent::DefineProperties(Filer);
    // There is no writer and the last argument is false, so the property is still read from a
    // stream but not written to one.
    Filer->DefineProperty("Multiplier", [this](TReader* r) { ReadMultiplier(r); }, nullptr, false);
}

// ---------------------------------------------------------------------------
int TChartValueLists::IndexOf(const TChartValueList* List) const {
    for (int t = 0; t < Count(); ++t)
        if (FItems[static_cast<size_t>(t)] == List) return t;
    return -1;
}
// Takes the list out without deleting it; ReplaceList relies on that.
void TChartValueLists::Remove(TChartValueList* List) {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), List), FItems.end());
}
void TChartValueLists::Clear() {
    // The member is emptied before the lists are deleted, so it never holds pointers to lists that
    // are already gone.
    std::vector<TChartValueList*> items;
    items.swap(FItems);
    for (auto* l : items) delete l;
}

// ---------------------------------------------------------------------------
// Elements.
KW_IMPLEMENT_CLASS(TCustomChartElement)
void TCustomChartElement::DescribeClass(TClassBuilder<TCustomChartElement>& c) {
    c.Property("Active", &TCustomChartElement::Active, &TCustomChartElement::SetActive).Default(true);
    c.Property("Brush", &TCustomChartElement::Brush, &TCustomChartElement::SetBrush);
    c.Property("Pen", &TCustomChartElement::Pen, &TCustomChartElement::SetPen);
    c.Property("ShowInEditor", &TCustomChartElement::ShowInEditor).Default(true);
}

TCustomChartElement::TCustomChartElement(TComponent* AOwner) : TComponent(AOwner) {
    // Changes to the brush or the pen come back through CanvasChanged, so editing either one
    // reaches the element without the caller asking for it.
    FBrush = new TChartBrush(TNotifyEvent(this, &TCustomChartElement::CanvasChanged));
    FPen = CreateChartPen();
}

TCustomChartElement::~TCustomChartElement() {
    delete FPen;
    delete FBrush;
}

TChartPen* TCustomChartElement::CreateChartPen() {
    return new TChartPen(TNotifyEvent(this, &TCustomChartElement::CanvasChanged));
}

// An element outside a chart has nothing to draw on, so setters can call this before it is placed.
void TCustomChartElement::Repaint() {
    if (FParentChart) FParentChart->Invalidate();
}

void TCustomChartElement::SetActive(bool Value) { SetBooleanProperty(FActive, Value); }

void TCustomChartElement::SetParentChart(TCustomAxisPanel* Value) { FParentChart = Value; }

// This and the setters after it repaint only when the value really differs, so assigning the same
// value again costs no drawing.
void TCustomChartElement::SetBooleanProperty(bool& Variable, bool Value) {
    if (Variable != Value) { Variable = Value; Repaint(); }
}
void TCustomChartElement::SetIntegerProperty(int& Variable, int Value) {
    if (Variable != Value) { Variable = Value; Repaint(); }
}
void TCustomChartElement::SetDoubleProperty(double& Variable, double Value) {
    if (Variable != Value) { Variable = Value; Repaint(); }
}
void TCustomChartElement::SetColorProperty(TColor& Variable, TColor Value) {
    if (Variable != Value) { Variable = Value; Repaint(); }
}
void TCustomChartElement::SetStringProperty(AnsiString& Variable, const AnsiString& Value) {
    if (Variable != Value) { Variable = Value; Repaint(); }
}

TComponent* TCustomChartElement::GetParentComponent() const { return FParentChart; }

void TCustomChartElement::SetParentComponent(TComponent* Value) {
    // A value that is not an axis panel, null included, leaves the element in the chart it has.
    if (auto* chart = dynamic_cast<TCustomAxisPanel*>(Value)) SetParentChart(chart);
}

// Copies the look and the tag but not the chart. The active flag is written directly, so a series
// sends no event for it here.
void TCustomChartElement::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomChartElement*>(Source)) {
        FActive = s->FActive;
        FBrush->Assign(s->FBrush);
        FPen->Assign(s->FPen);
        SetTag(s->Tag());
        return;
    }
    TComponent::Assign(Source);
}

KW_IMPLEMENT_CLASS(TCustomChartSeries)
void TCustomChartSeries::DescribeClass(TClassBuilder<TCustomChartSeries>& c) {
    c.Property("ShowInLegend", &TCustomChartSeries::ShowInLegend, &TCustomChartSeries::SetShowInLegend)
        .Default(true);
    c.Property("Title", &TCustomChartSeries::Title, &TCustomChartSeries::SetTitle);
}

void TCustomChartSeries::SetActive(bool Value) {
    if (FActive == Value) return;
    // The state changes first, so that a listener asking the series finds the new one.
    TCustomChartElement::SetActive(Value);
    if (FParentChart) {
        // The cast gives null when the element is not a full TChartSeries, and the event then goes
        // out without a series.
        FParentChart->BroadcastSeriesEvent(dynamic_cast<TChartSeries*>(this), seChangeActive);
        FParentChart->RefreshDesigner();
    }
}

void TCustomChartSeries::SetTitle(const AnsiString& Value) {
    if (FTitle == Value) return;
    SetStringProperty(FTitle, Value);
    if (FParentChart) {
        FParentChart->BroadcastSeriesEvent(dynamic_cast<TChartSeries*>(this), seChangeTitle);
        FParentChart->RefreshDesigner();
    }
}

// The base part only forgets the chart. TChartSeries does its own clean-up first, while the
// pointer is still good.
void TCustomChartSeries::Removed() { FParentChart = nullptr; }

void TCustomChartSeries::GalleryChanged3D(bool Value) {
    if (FParentChart) FParentChart->SetView3D(Value);
}

// True when either class descends from the other, in whichever order the two are asked. Null gives
// false.
bool TCustomChartSeries::SameClass(TCustomChartSeries* Series) const {
    return Series && (InheritsFrom(Series->ClassType()) || Series->InheritsFrom(ClassType()));
}

void TCustomChartSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomChartSeries*>(Source)) {
        FShowInLegend = s->FShowInLegend;
        FTitle = s->FTitle;
        Style = s->Style;
        Identifier = s->Identifier;
    }
    TCustomChartElement::Assign(Source);
}

void TCustomChartSeries::DefineProperties(TFiler* Filer) {
    TCustomChartElement::DefineProperties(Filer);
}

// ---------------------------------------------------------------------------
// Marks.
void TSeriesMarkPosition::Assign(const TSeriesMarkPosition& Source) {
    // Copies the geometry alone. Whether a position counts as set by the user is left to the
    // caller; TSeriesMarksPositions::Put marks it so.
    ArrowStart = Source.ArrowStart;
    ArrowEnd = Source.ArrowEnd;
    TopLeft = Source.TopLeft;
    Height = Source.Height;
    Width = Source.Width;
}

// Items are stored by point number, with null for points that have none. The list owns them: the
// item already at that place is deleted, so Item must not be that same object. A negative index
// stores nothing and leaves Item with the caller.
template <class T>
void TPointIndexedList<T>::Put(int Index, T* Item) {
    if (Index < 0) return;
    if (Index >= Count()) FItems.resize(static_cast<size_t>(Index) + 1, nullptr);
    delete FItems[static_cast<size_t>(Index)];
    FItems[static_cast<size_t>(Index)] = Item;
}
// Shifts later items one point up, as when a point is inserted before them. The list is padded to
// Index and not one further, since the insert itself adds the last place.
template <class T>
void TPointIndexedList<T>::Insert(int Index, T* Item) {
    if (Index < 0) return;
    if (Index > Count()) FItems.resize(static_cast<size_t>(Index), nullptr);
    FItems.insert(FItems.begin() + Index, Item);
}
// Deletes the item and closes the gap. An index past the end is normal, because the list is only
// as long as the last point that has an item.
template <class T>
void TPointIndexedList<T>::Delete(int Index) {
    if (Index < 0 || Index >= Count()) return;
    delete FItems[static_cast<size_t>(Index)];
    FItems.erase(FItems.begin() + Index);
}
// The range is cut at the end of the list for the same reason: the points deleted may reach beyond
// the last item stored.
template <class T>
void TPointIndexedList<T>::Delete(int Start, int Quantity) {
    if (Start < 0 || Start >= Count() || Quantity <= 0) return;
    const int end = std::min(Count(), Start + Quantity);
    for (int t = Start; t < end; ++t) delete FItems[static_cast<size_t>(t)];
    FItems.erase(FItems.begin() + Start, FItems.begin() + end);
}
// Swaps only when both places exist; the list does not grow for it.
template <class T>
void TPointIndexedList<T>::Exchange(int a, int b) {
    const int n = std::max(a, b);
    if (a < 0 || b < 0 || n >= Count()) return;
    std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
}
// The member is emptied first, so that code run by an item's destructor sees an empty list.
template <class T>
void TPointIndexedList<T>::Clear() {
    std::vector<T*> items;
    items.swap(FItems);
    for (T* i : items) delete i;
}
// The member functions are defined in this unit, so other units link only against the types listed
// here; another item type needs its own line.
template class TPointIndexedList<TSeriesMarkPosition>;
template class TPointIndexedList<TMarksItem>;

// Copies the geometry into a record of its own and marks it custom, which makes UsePosition prefer
// it to the calculated place.
void TSeriesMarksPositions::Put(int Index, const TSeriesMarkPosition& Position) {
    if (Index < 0) return;
    TSeriesMarkPosition* p = Get(Index);
    if (!p) {
        p = new TSeriesMarkPosition;
        Put(Index, p);
    }
    p->IsCustom = true;
    p->Assign(Position);
}

// Keeps the record but gives it up to the layout: the next drawing writes the calculated place
// over it.
void TSeriesMarksPositions::Automatic(int Index) {
    if (TSeriesMarkPosition* p = Get(Index)) p->IsCustom = false;
}

// Tells the writer whether the mark records are worth storing; places the layout calculated can be
// worked out again.
bool TSeriesMarksPositions::ExistCustom() const {
    for (int t = 0; t < Count(); ++t)
        if (const TSeriesMarkPosition* p = Get(t); p && p->IsCustom) return true;
    return false;
}

KW_IMPLEMENT_CLASS(TSeriesMarksSymbol)
void TSeriesMarksSymbol::DescribeClass(TClassBuilder<TSeriesMarksSymbol>& c) {
    using P = TSeriesMarksSymbol;
    c.Property("Bevel", &P::Bevel, &P::SetBevel).Default(bvNone);
    c.Property("BevelWidth", &P::BevelWidth, &P::SetBevelWidth).Default(2);
    c.Property("Color", &P::Color, &P::SetColor).Default(clWhite);
    c.Property("Gradient", &P::Gradient, &P::SetGradient).Stored(&P::HasGradient);
    c.Property("Shadow", &P::Shadow, &P::SetShadow);
    c.Property("ShapeStyle", &P::ShapeStyle, &P::SetShapeStyle).Default(fosRectangle);
    c.Property("Transparent", &P::Transparent, &P::SetTransparent).Default(false);
    c.Property("Visible", &P::Visible, &P::SetVisible).Default(false);
}

TSeriesMarksSymbol::TSeriesMarksSymbol(TCustomPlotPanel* AOwner) : TPlotCustomShape(AOwner) {
    // Hidden at first, in line with the published default, so an untouched symbol writes no
    // Visible value.
    FVisible = false;
    InitShadow();
}

void TSeriesMarksSymbol::InitShadow() {
    if (!Shadow()) return;
    // The default and the size are set to the same number, so a shadow nobody changed is not
    // stored.
    Shadow()->SetDefaultSize(1);
    const TNotifyEvent saved = Shadow()->OnChange;
    // The handler is taken off while the size is set, so that building the symbol does not report
    // a change.
    Shadow()->OnChange = nullptr;
    Shadow()->SetSize(1);
    Shadow()->OnChange = saved;
}

KW_IMPLEMENT_CLASS(TMarksItem)
void TMarksItem::DescribeClass(TClassBuilder<TMarksItem>& c) {
    using P = TMarksItem;
    c.Property("Bevel", &P::Bevel, &P::SetBevel).Default(bvNone);
    c.Property("BevelWidth", &P::BevelWidth, &P::SetBevelWidth).Default(2);
    c.Property("Color", &P::Color, &P::SetColor).Default(static_cast<TColor>(clInfoBk));
    c.Property("Font", &P::Font, &P::SetFont);
    c.Property("Gradient", &P::Gradient, &P::SetGradient).Stored(&P::HasGradient);
    c.Property("Shadow", &P::Shadow, &P::SetShadow);
    c.Property("ShapeStyle", &P::ShapeStyle, &P::SetShapeStyle).Default(fosRectangle);
    c.Property("Text", &P::Text, &P::SetText).Stored(&P::HasText);
    c.Property("Transparency", &P::Transparency, &P::SetTransparency).Default(0);
    c.Property("Transparent", &P::Transparent, &P::SetTransparent).Default(false);
}

namespace {
// Grey and one pixel, as the shadow's defaults too, so that the stream stores
// only a shadow changed from them.
void InitMarksShadow(TPlotShadow* shadow) {
    if (!shadow) return;
    shadow->SetDefaultColor(static_cast<TColor>(0x808080));
    shadow->SetDefaultSize(1);
    // Saved and put back, since setting the two values would otherwise call a handler while the
    // owner is still being built.
    const TNotifyEvent saved = shadow->OnChange;
    shadow->OnChange = nullptr;
    shadow->SetColor(static_cast<TColor>(0x808080));
    shadow->SetSize(1);
    shadow->OnChange = saved;
}
}  // namespace

// The base starts with its own colour, so the published default has to be set here; otherwise a
// fresh item would look changed to the stream.
TMarksItem::TMarksItem(TCustomPlotPanel* AOwner) : TPlotCustomShape(AOwner) {
    SetColor(static_cast<TColor>(clInfoBk));
    InitShadow();
}

void TMarksItem::InitShadow() { InitMarksShadow(Shadow()); }

TMarksItem::~TMarksItem() { delete FText; }

// Made on first use, since most points carry no text of their own. Code that only wants to know
// whether there is text should ask HasText, as GetMarkText does, and not create an empty list.
TStrings* TMarksItem::Text() {
    if (!FText) {
        FText = new TStringList;
        FText->OnChange = TNotifyEvent(this, &TMarksItem::TextChanged);
    }
    return FText;
}

// Null removes the item's lines altogether; anything else is copied, so the caller keeps the list
// it passed.
void TMarksItem::SetText(TStrings* Value) {
    if (!Value) {
        delete FText;
        FText = nullptr;
        return;
    }
    Text()->Assign(Value);
}

void TMarksItem::Assign(TPersistent* Source) {
    // The field is passed, not Text(), so a source without text removes this item's text and no
    // list is made in the source.
    if (auto* i = dynamic_cast<TMarksItem*>(Source)) SetText(i->FText);
    TPlotCustomShape::Assign(Source);
}

KW_IMPLEMENT_CLASS(TSeriesMarksGradient)
void TSeriesMarksGradient::DescribeClass(TClassBuilder<TSeriesMarksGradient>&) {}
// The base gets no handler and OnChange is set last, so the colours set here report nothing. They
// are kept as starting values after they are set, since those are what later changes are measured
// against.
TSeriesMarksGradient::TSeriesMarksGradient(TNotifyEvent onChange) : TPlotGradient(nullptr) {
    SetDirection(gdRightLeft);
    SetEndColor(clWhite);
    SetStartColor(clSilver);
    KeepStartingValues();
    OnChange = onChange;
}

KW_IMPLEMENT_CLASS(TSeriesMarks)
void TSeriesMarks::DescribeClass(TClassBuilder<TSeriesMarks>& c) {
    using P = TSeriesMarks;
    c.Property("Angle", &P::Angle, &P::SetAngle).Default(0);
    // The arrow and its length live in the callout, which is stored under its own name. Both names
    // are still read but not written, or the same setting would be stored twice.
    c.Property("Arrow", &P::Arrow, &P::SetArrow).Stored(false);
    c.Property("ArrowLength", &P::ArrowLength, &P::SetArrowLength).Stored(false);
    c.Property("Callout", &P::Callout, &P::SetCallout).Stored(&P::HasCallout);
    c.Property("BackColor", &P::BackColor, &P::SetBackColor).Stored(false);
    c.Property("Bevel", &P::Bevel, &P::SetBevel).Default(bvNone);
    c.Property("BevelWidth", &P::BevelWidth, &P::SetBevelWidth).Default(2);
    c.Property("Brush", &P::Brush, &P::SetBrush);
    c.Property("Clip", &P::Clip, &P::SetClip).Default(false);
    c.Property("Color", &P::Color, &P::SetColor).Default(static_cast<TColor>(clInfoBk));
    c.Property("DrawEvery", &P::DrawEvery, &P::SetDrawEvery).Default(1);
    c.Property("Font", &P::Font, &P::SetFont);
    c.Property("Frame", &P::Pen, &P::SetPen);
    c.Property("Gradient", &P::Gradient, &P::SetGradient).Stored(&P::HasGradient);
    c.Property("MultiLine", &P::MultiLine, &P::SetMultiLine).Default(false);
    c.Property("Shadow", &P::Shadow, &P::SetShadow);
    c.Property("ShapeStyle", &P::ShapeStyle, &P::SetShapeStyle).Default(fosRectangle);
    c.Property("Style", &P::Style, &P::SetStyle).Default(smsLabel);
    c.Property("Symbol", &P::Symbol, &P::SetSymbol).Stored(&P::HasSymbol);
    c.Property("Transparency", &P::Transparency, &P::SetTransparency).Default(0);
    c.Property("Transparent", &P::Transparent, &P::SetTransparent).Stored(&P::IsTransparentStored);
    c.Property("Visible", &P::Visible, &P::SetVisible).Stored(&P::IsVisibleStored);
}

// The marks start without a chart; TChartSeries::SetParentChart hands it over through SetParent.
// Until then ParentChart gives null and nothing is drawn.
TSeriesMarks::TSeriesMarks(TChartSeries* ASeries) : TPlotCustomShape(nullptr), FSeries(ASeries) {
    FVisible = false;
    const TNotifyEvent saved = Brush()->OnChange;
    // The brush handler is off while the default colour is set, so building the marks asks for no
    // repaint.
    Brush()->OnChange = nullptr;
    SetColor(static_cast<TColor>(clInfoBk));
    Brush()->OnChange = saved;
    InitShadow();
}

void TSeriesMarks::KeepStartingValues() {
    TPlotCustomShape::KeepStartingValues();
    // HasGradient is asked first, so that keeping the starting values does not bring a gradient
    // into being.
    if (HasGradient()) Gradient()->KeepStartingValues();
    FStartTransparent = Transparent();
    FKeepsStart = true;
}

TSeriesMarks::~TSeriesMarks() {
    delete FCallout;
    delete FSymbol;
}

// Made on first use and given the chart the marks have at that moment; SetParent passes later
// changes on. Arrow and ArrowLength come through here, so merely reading them creates the callout.
TMarksCallout* TSeriesMarks::Callout() {
    if (!FCallout) {
        FCallout = new TMarksCallout(FSeries);
        FCallout->SetParent(Parent());
    }
    return FCallout;
}

// Null deletes the callout; a source's callout is copied into this one, never shared.
void TSeriesMarks::SetCallout(TMarksCallout* Value) {
    if (!Value) {
        delete FCallout;
        FCallout = nullptr;
        return;
    }
    Callout()->Assign(Value);
}

TWhitePen* TSeriesMarks::Arrow() { return Callout()->Arrow(); }
void TSeriesMarks::SetArrow(TWhitePen* Value) { Callout()->SetArrow(Value); }
int TSeriesMarks::ArrowLength() { return Callout()->Length(); }
void TSeriesMarks::SetArrowLength(int Value) { Callout()->SetLength(Value); }

void TSeriesMarks::ApplyArrowLength(TSeriesMarkPosition& Position) {
    // Works on the field, so marks without a callout keep their position and none is created just
    // to ask for its length.
    if (FCallout) FCallout->ApplyArrowLength(&Position);
}

void TSeriesMarks::InitShadow() { InitMarksShadow(Shadow()); }

TCustomAxisPanel* TSeriesMarks::ParentChart() const { return dynamic_cast<TCustomAxisPanel*>(Parent()); }

// The symbol, the callout and the items are made at different times and each holds its own chart
// pointer, so the change is passed to those that exist. Null is passed on too when the series
// leaves its chart.
void TSeriesMarks::SetParent(TCustomPlotPanel* Value) {
    TPlotCustomShape::SetParent(Value);
    if (FSymbol) FSymbol->SetParent(Value);
    if (FCallout) FCallout->SetParent(Value);
    for (int t = 0; t < FItems.Count(); ++t)
        if (TMarksItem* i = FItems.Get(t)) i->SetParent(Value);
}

void TSeriesMarks::Changed() {
    if (FSeries) FSeries->Repaint();
}
void TSeriesMarks::SetStyle(TSeriesMarksStyle Value) {
    // Here and in the setters that follow, the marks have no canvas of their own, so a change
    // repaints through the series.
    if (FStyle != Value) { FStyle = Value; Changed(); }
}
void TSeriesMarks::SetDrawEvery(int Value) {
    if (FDrawEvery != Value) { FDrawEvery = Value; Changed(); }
}
void TSeriesMarks::SetMultiLine(bool Value) {
    if (FMultiLine != Value) { FMultiLine = Value; Changed(); }
}
void TSeriesMarks::SetClip(bool Value) {
    if (FClip != Value) { FClip = Value; Changed(); }
}
void TSeriesMarks::SetAngle(int Value) {
    if (FAngle != Value) { FAngle = Value; Changed(); }
}

// Made on first use; drawing code tests the field or HasSymbol, so marks without a symbol stay
// without one.
TSeriesMarksSymbol* TSeriesMarks::Symbol() {
    if (!FSymbol) FSymbol = new TSeriesMarksSymbol(Parent());
    return FSymbol;
}

void TSeriesMarks::SetSymbol(TSeriesMarksSymbol* Value) {
    if (!Value) {
        delete FSymbol;
        FSymbol = nullptr;
        return;
    }
    Symbol()->Assign(Value);
}

// Gives the item of a point and creates it if needed, padding the list with null up to it. Use it
// to change an item; for reading, MarkItem creates nothing.
TMarksItem* TSeriesMarks::Item(int Index) {
    if (Index < 0) return nullptr;
    for (int t = FItems.Count(); t <= Index; ++t) FItems.Put(t, nullptr);
    TMarksItem* item = FItems.Get(Index);
    if (!item) {
        item = new TMarksItem(Parent());
        FItems.Put(Index, item);
    }
    return item;
}

// A point without an item of its own uses the marks themselves as its shape. Drawing thousands of
// points therefore makes no items.
TPlotCustomShape* TSeriesMarks::MarkItem(int Index) {
    TMarksItem* item = FItems.Get(Index);
    return item ? static_cast<TPlotCustomShape*>(item) : this;
}

// For a caller who clears the items directly: the drawing follows at once. TSeriesMarks::Clear
// calls the base version instead and leaves the repaint to the series.
void TMarksItems::Clear() {
    TPointIndexedList<TMarksItem>::Clear();
    if (FMarks && FMarks->Series()) FMarks->Series()->Repaint();
}

// The series that clears its points repaints itself.
void TSeriesMarks::Clear() {
    FPositions.Clear();
    // Items can be read from a stream before the points. Reading the points begins by clearing the
    // series, which would throw those items away without this test.
    if (!ItemsLoading) FItems.TPointIndexedList<TMarksItem>::Clear();
}

// The records stay, so the marks can still be hit with the mouse until the next drawing places
// them anew.
void TSeriesMarks::ResetPositions() {
    for (int t = 0; t < FPositions.Count(); ++t) FPositions.Automatic(t);
    if (FSeries) FSeries->Repaint();
}

void TSeriesMarks::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSeriesMarks*>(Source)) {
        FAngle = s->FAngle;
        FClip = s->FClip;
        FDrawEvery = s->FDrawEvery;
        FStyle = s->FStyle;
        FMultiLine = s->FMultiLine;
        // Both fields may be null, and then the part is removed here as well; going through the
        // accessors would create it in the source.
        SetCallout(s->FCallout);
        SetSymbol(s->FSymbol);
        FItems.Clear();
        // Only points that have an item in the source get one here, so the gaps stay gaps.
        for (int t = 0; t < s->FItems.Count(); ++t)
            if (TMarksItem* i = s->FItems.Get(t)) Item(t)->Assign(i);
    }
    TPlotCustomShape::Assign(Source);
}

// ---------------------------------------------------------------------------
// Labels and data sources.
AnsiString TLabelsList::GetLabel(int Index) const {
    // The list may be shorter than the series, so a missing label is simply empty and no caller
    // has to check the range.
    return (Index >= 0 && Index < Count()) ? FItems[static_cast<size_t>(Index)] : AnsiString();
}

void TLabelsList::SetLabel(int Index, const AnsiString& Text) {
    if (Index < 0) return;
    // Only a real text makes the list grow. Clearing a label past the end needs no storage, and a
    // series without labels keeps an empty list.
    if (!Text.IsEmpty()) {
        if (Index >= Count()) FItems.resize(static_cast<size_t>(Index) + 1);
        FItems[static_cast<size_t>(Index)] = Text;
    } else if (Index < Count()) {
        FItems[static_cast<size_t>(Index)] = AnsiString();
    }
    if (FSeries) FSeries->Repaint();
}

void TLabelsList::InsertLabel(int Index, const AnsiString& Text) {
    if (Index < 0) return;
    // A first empty label is not stored either; it would create a list that says nothing.
    if (Text.IsEmpty() && FItems.empty()) return;
    // Pads the points before this one that had no label, so the text lands at its point's number.
    if (Index > Count()) FItems.resize(static_cast<size_t>(Index));
    FItems.insert(FItems.begin() + Index, Text);
}

void TLabelsList::DeleteLabel(int Index) {
    if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}

void TLabelsList::Delete(int Start, int Quantity) {
    if (Start < 0 || Start >= Count() || Quantity <= 0) return;
    const int end = std::min(Count(), Start + Quantity);
    FItems.erase(FItems.begin() + Start, FItems.begin() + end);
}

void TLabelsList::Exchange(int a, int b) {
    if (a < 0 || b < 0) return;
    const int n = std::max(a, b);
    // Unlike the mark items this list does grow: a label has to be able to move to a point beyond
    // the last labelled one.
    if (n >= Count()) FItems.resize(static_cast<size_t>(n) + 1);
    std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
}

int TLabelsList::IndexOfLabel(const AnsiString& Text, bool CaseSensitive) const {
    // The search text is folded once outside the loop; the labels are folded one by one as they
    // are compared.
    const AnsiString up = CaseSensitive ? Text : AnsiUpperCase(Text);
    for (int t = 0; t < Count(); ++t) {
        const AnsiString& s = FItems[static_cast<size_t>(t)];
        if (CaseSensitive ? s == Text : AnsiUpperCase(s) == up) return t;
    }
    return -1;
}

void TLabelsList::Assign(const TLabelsList& Other) {
    Clear();
    // Leading empty labels are skipped while the list is empty and come back as padding: with a
    // source of an empty text and "a", the first insert does nothing and the second pads one place
    // before storing "a" at 1.
    for (int t = 0; t < Other.Count(); ++t) InsertLabel(t, Other.GetLabel(t));
}

int TDataSourcesList::IndexOf(TComponent* Item) const {
    for (int t = 0; t < Count(); ++t)
        if (FItems[static_cast<size_t>(t)] == Item) return t;
    return -1;
}

// Goes through the series, which checks the source, refuses circles and links back. False keeps
// the sources already present.
int TDataSourcesList::Add(TComponent* Value) { return FSeries->InternalSetDataSource(Value, false); }

// Edits this list alone. The source's own note of the link is removed by
// TChartSeries::RemoveDataSource.
void TDataSourcesList::Remove(TComponent* Item) {
    const int i = IndexOf(Item);
    if (i >= 0) FItems.erase(FItems.begin() + i);
}

void TDataSourcesList::Clear() {
    // Each source series must forget this one, or it would go on sending its changes here.
    for (TComponent* c : FItems)
        if (auto* s = dynamic_cast<TChartSeries*>(c)) s->RemoveLinkedSeries(FSeries);
    FItems.clear();
    // Points that came from the sources go with them; points the user entered stay.
    if (!FSeries->DataIsManual) FSeries->Clear();
}

// The quiet form of Exchange: SwapValueIndex calls it on every list of a point during a sort,
// where a message for each swap would make linked series copy again and again.
void TChartValueList::SwapValues(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FValues[static_cast<size_t>(Index1)], FValues[static_cast<size_t>(Index2)]);
    MarkChanged();
}

// ---------------------------------------------------------------------------
// Series.
KW_IMPLEMENT_CLASS(TChartSeries)
void TChartSeries::DescribeClass(TClassBuilder<TChartSeries>& c) {
    c.Property("ColorEachPoint", &TChartSeries::ColorEachPoint, &TChartSeries::SetColorEachPoint).Default(false);
    c.Property("ColorSource", &TChartSeries::ColorSource, &TChartSeries::SetColorSource);
    c.Property("Cursor", &TChartSeries::Cursor).Default(0);
    c.Property("DataSource", &TChartSeries::DataSource, &TChartSeries::SetDataSource);
    // The value -1 means as deep as the chart gives one series; CalcDepthPositions tells the two
    // cases apart.
    c.Property("Depth", &TChartSeries::Depth, &TChartSeries::SetDepth).Default(-1);
    c.Property("HorizAxis", &TChartSeries::HorizAxis, &TChartSeries::SetHorizAxis).Default(aBottomAxis);
    c.Property("Marks", &TChartSeries::Marks, &TChartSeries::SetMarks);
    c.Property("PercentFormat", &TChartSeries::PercentFormat, &TChartSeries::SetPercentFormat)
        .Stored(&TChartSeries::IsPercentFormatStored);
    c.Property("SeriesColor", &TChartSeries::SeriesColor, &TChartSeries::SetSeriesColor)
        .NoDefault()
        .Stored(&TChartSeries::IsSeriesColorStored);
    c.Property("ValueFormat", &TChartSeries::ValueFormat, &TChartSeries::SetValueFormat)
        .Stored(&TChartSeries::IsValueFormatStored);
    c.Property("VertAxis", &TChartSeries::VertAxis, &TChartSeries::SetVertAxis).Default(aLeftAxis);
    c.Property("XLabelsSource", &TChartSeries::XLabelsSource, &TChartSeries::SetLabelsSource);
    c.Property("XValues", &TChartSeries::XValues, &TChartSeries::SetXValues);
    c.Property("YValues", &TChartSeries::YValues, &TChartSeries::SetYValues);
    // The value -1 leaves the place in depth to CalcZOrder, which takes the next free one.
    c.Property("ZOrder", &TChartSeries::ZOrder, &TChartSeries::SetZOrder).Default(-1);
    c.Property("AfterDrawValues", &TChartSeries::AfterDrawValues);
    c.Property("BeforeDrawValues", &TChartSeries::BeforeDrawValues);
    c.Property("OnAfterAdd", &TChartSeries::OnAfterAdd);
    c.Property("OnBeforeAdd", &TChartSeries::OnBeforeAdd);
    c.Property("OnClearValues", &TChartSeries::OnClearValues);
    c.Property("OnClick", &TChartSeries::OnClick);
    c.Property("OnDblClick", &TChartSeries::OnDblClick);
    c.Property("OnGetMarkText", &TChartSeries::OnGetMarkText);
    c.Property("OnMouseEnter", &TChartSeries::OnMouseEnter);
    c.Property("OnMouseLeave", &TChartSeries::OnMouseLeave);
}

// X is made before Y, so they become lists 0 and 1. Y starts as the mandatory list, the one that
// holds the measured values, and X as the one that places them; SetHorizontal exchanges the two
// roles.
TChartSeries::TChartSeries(TComponent* AOwner)
    : TCustomChartSeries(AOwner), FDataSources(this), FLabels(this) {
    FX = new TChartValueList(this, PlotMsg_ValuesX);
    // With an ascending X list, a point added out of order is placed between its neighbours and
    // not at the end.
    FX->InitOrder(loAscending);
    FY = new TChartValueList(this, PlotMsg_ValuesY);
    FMandatory = FY;
    FNotMandatory = FX;
    FMarks = new TSeriesMarks(this);
    FValueFormat = PlotMsg_DefValueFormat;
    FPercentFormat = PlotMsg_DefPercentFormat;
}

// The order matters: the chart lets go while the lists still exist, then the function goes, then
// the links to the sources and from linked series are cut, and only then are the points and lists
// freed.
TChartSeries::~TChartSeries() {
    Destroying();
    if (FParentChart) SetParentChart(nullptr);
    if (TPlotFunction* f = FFunction) {
        // Cleared before the delete, because the function's destructor looks whether the series
        // still points to it and would otherwise call back.
        FFunction = nullptr;
        delete f;
    }
    RemoveAllLinkedSeries();
    FDataSources.InternalClear();
    const std::vector<TChartSeries*> linked = FLinkedSeries;
    for (TChartSeries* s : linked) s->FDataSources.Remove(this);
    // The linked series are still known here, so those that follow clearing are emptied along with
    // their source. The list of them is dropped afterwards.
    Clear();
    FLinkedSeries.clear();
    FValueLists.Clear();
    delete FMarks;
    FMarks = nullptr;
}

bool TChartSeries::IsValueFormatStored() const { return FValueFormat != PlotMsg_DefValueFormat; }
bool TChartSeries::IsPercentFormatStored() const { return FPercentFormat != PlotMsg_DefPercentFormat; }

// The X list stands for the series: adding and deleting keep the lists at the same length.
int TChartSeries::Count() const { return FX->Count(); }
double TChartSeries::GetxValue(int Index) const { return FX->GetValue(Index); }
double TChartSeries::GetyValue(int Index) const { return FY->GetValue(Index); }

// GetValue checks the index before the array is written. The point keeps its position whatever its
// new X, and linked series are not told; the call logs the write and repaints.
void TChartSeries::SetXValue(int Index, double Value) {
    const double old = FX->GetValue(Index);
    const_cast<double*>(FX->Values())[Index] = Value;
    FX->MarkWritten(Index, old);
    Repaint();
}
void TChartSeries::SetYValue(int Index, double Value) {
    const double old = FY->GetValue(Index);
    const_cast<double*>(FY->Values())[Index] = Value;
    FY->MarkWritten(Index, old);
    Repaint();
}

double TChartSeries::MaxXValue() { return FX->GetMaxValue(); }
double TChartSeries::MinXValue() { return FX->GetMinValue(); }
double TChartSeries::MaxYValue() { return FY->GetMaxValue(); }
double TChartSeries::MinYValue() { return FY->GetMinValue(); }

// Call it after the value lists have grown: Count then already includes the new point. Colours are
// kept only once a point differs from the automatic one.
void TChartSeries::InsertPointColor(int Index, TColor Color) {
    if (FHasPointColors) {
        if (Index > static_cast<int>(FPointColors.size())) FPointColors.resize(static_cast<size_t>(Index), clPlotAuto);
        FPointColors.insert(FPointColors.begin() + Index, Color);
    } else if (Color != clPlotAuto) {
        // The first own colour needs an array for the points before it. If it belongs to the sixth
        // point, Count is 6, so five automatic entries are made and the new one goes in at 5.
        FPointColors.assign(static_cast<size_t>(std::max(Count() - 1, 0)), clPlotAuto);
        if (Index > static_cast<int>(FPointColors.size())) FPointColors.resize(static_cast<size_t>(Index), clPlotAuto);
        FPointColors.insert(FPointColors.begin() + Index, Color);
        FHasPointColors = true;
    }
}

// Adds one point to the lists in step and returns its position, or -1 when OnBeforeAdd refuses it.
// A series with further lists must set their PendingValue before the call, as ReadData does.
int TChartSeries::AddXY(double X, double Y, const AnsiString& Label, TColor Color) {
    FX->PendingValue = X;
    FY->PendingValue = Y;
    // The values are parked in the lists first, so that the handler can change them through
    // PendingValue. A refusal leaves before anything is stored.
    if (OnBeforeAdd) {
        bool accept = true;
        OnBeforeAdd(this, accept);
        if (!accept) return -1;
    }
    // The X list alone decides the position, by its Order; the other lists must take the same
    // index or the coordinates of different points would mix.
    const int index = FX->AddChartValue();
    // Appending is the common case (live charts): no shifting to do.
    const bool atEnd = index == FY->Count();
    if (atEnd)
        FY->AppendValue(FY->PendingValue);
    else
        FY->InsertChartValue(index, FY->PendingValue);
    for (int t = 2; t < FValueLists.Count(); ++t) {
        TChartValueList* l = FValueLists[t];
        // A further list may be shorter than the series, so its own length is compared before the
        // quick append is used.
        if (atEnd && index == l->Count())
            l->AppendValue(l->PendingValue);
        else
            l->InsertChartValue(index, l->PendingValue);
    }
    // Nothing is stored while the colours are automatic, which keeps the large plain series free
    // of a colour array. The same idea holds for the labels on the next line.
    if (FHasPointColors || Color != clPlotAuto) InsertPointColor(index, Color);
    if (!Label.IsEmpty() || !FLabels.Empty()) FLabels.InsertLabel(index, Label);
    // Positions and items stay with their points when one goes in before them.
    if (index < FMarks->Positions().Count()) FMarks->Positions().Insert(index, nullptr);
    // Items read from the stream already belong to the points now loading.
    if (!FMarks->ItemsLoading && index < FMarks->Items().Count()) FMarks->Items().Insert(index, nullptr);
    // Inside an update the messages wait; EndUpdate sends one refresh for all the points.
    if (UpdateCount == 0) NotifyNewValue(this, index);
    return index;
}

// The coordinate that is not given is the number of points so far, so values added singly come out
// at 0, 1, 2 and so on along the other axis.
int TChartSeries::Add(double Value, const AnsiString& Label, TColor Color) {
    if (FMandatoryIsY) return AddXY(FX->Count(), Value, Label, Color);
    return AddXY(Value, FY->Count(), Label, Color);
}
int TChartSeries::AddX(double Value, const AnsiString& Label, TColor Color) {
    return AddXY(Value, FX->Count(), Label, Color);
}
int TChartSeries::AddY(double Value, const AnsiString& Label, TColor Color) {
    return AddXY(FX->Count(), Value, Label, Color);
}
// A null point is an ordinary point in the colour clNone: it holds its place, its value and its
// label in the lists.
int TChartSeries::AddNull(double Value) { return Add(Value, AnsiString(), clNone); }
int TChartSeries::AddNull(const AnsiString& Label) { return Add(0, Label, clNone); }
int TChartSeries::AddNullXY(double X, double Y, const AnsiString& Label) { return AddXY(X, Y, Label, clNone); }

int TChartSeries::AddArray(const std::vector<double>& Values) {
    // One refresh at the end replaces a repaint and a message for each value.
    BeginUpdate();
    try {
        for (double v : Values) Add(v);
    } catch (...) {
        // The update count has to be balanced on failure too, or the series would stay silent from
        // then on.
        EndUpdate();
        throw;
    }
    EndUpdate();
    return static_cast<int>(Values.size());
}

// The point's own colour comes first. Without one the series colour is used, or with
// ColorEachPoint the palette entry of the point's number.
TColor TChartSeries::GetValueColor(int Index) const {
    const TColor own = (FHasPointColors && Index >= 0 && Index < static_cast<int>(FPointColors.size()))
                           ? FPointColors[static_cast<size_t>(Index)]
                           : clPlotAuto;
    if (own != clPlotAuto) return own;
    if (!FColorEachPoint) return GetSeriesColor();
    return FParentChart ? FParentChart->GetDefaultColor(Index) : ::GetDefaultColor(Index);
}

void TChartSeries::SetValueColor(int Index, TColor Color) {
    // Automatic is what a point without a colour array already has, so no array is made for it.
    if (!FHasPointColors && Color == clPlotAuto) return;
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
    if (!FHasPointColors) {
        // All earlier points are filled with automatic, so setting one colour leaves the others as
        // they look.
        FPointColors.assign(static_cast<size_t>(Count()), clPlotAuto);
        FHasPointColors = true;
    }
    if (Index >= static_cast<int>(FPointColors.size())) FPointColors.resize(static_cast<size_t>(Index) + 1, clPlotAuto);
    FPointColors[static_cast<size_t>(Index)] = Color;
    Repaint();
}

void TChartSeries::ColorRange(TChartValueList* ValueList, double FromValue, double ToValue, TColor Color) {
    for (int t = 0; t < ValueList->Count(); ++t) {
        const double v = ValueList->Values()[t];
        // Both limits belong to the range. Null points are left out, since their colour is what
        // marks them as null.
        if (v >= FromValue && v <= ToValue && !IsNull(t)) SetValueColor(t, Color);
    }
    Repaint();
}

void TChartSeries::SetSeriesColor(TColor Value) {
    // A series on its automatic colour that is given that same colour stays automatic and so still
    // follows a palette change.
    if (FSeriesColor == clPlotAuto && Value == FAutoSeriesColor) return;
    SetColorProperty(FSeriesColor, Value);
    // The automatic colour follows an explicit one, so the two agree whenever a colour was set by
    // hand.
    FAutoSeriesColor = FSeriesColor;
    if (FParentChart) {
        FParentChart->BroadcastSeriesEvent(this, seChangeColor);
        FParentChart->RefreshDesigner();
    }
}

// The order of the two steps matters. With the automatic colour set first, SetSeriesColor
// recognises the value and returns early for an automatic series, which therefore stays automatic.
// A series with an explicit colour takes the value as its new one.
void TChartSeries::ChangeInternalColor(TColor Value) {
    FAutoSeriesColor = Value;
    SetSeriesColor(Value);
}

void TChartSeries::SetColorEachPoint(bool Value) { SetBooleanProperty(FColorEachPoint, Value); }

void TChartSeries::SetXValues(TChartValueList* Value) { SetChartValueList(FX, Value); }
void TChartSeries::SetChartValueList(TChartValueList* AList, TChartValueList* Value) {
    // Takes over order, date flag and source name; the points are not touched.
    AList->Assign(Value);
    Repaint();
}

// Gives the colour exactly as stored, with clPlotColor when there is none. GetValueColor is the
// one that resolves it to something drawable.
TColor TChartSeries::InternalColor(int Index) const {
    if (!FHasPointColors || Index < 0 || Index >= static_cast<int>(FPointColors.size())) return clPlotColor;
    return FPointColors[static_cast<size_t>(Index)];
}

void TChartSeries::GetCursorValues(double& X, double& Y) {
    const TPoint p = FParentChart ? FParentChart->GetCursorPos() : TPoint();
    X = XScreenToValue(p.x);
    Y = YScreenToValue(p.y);
}

int TChartSeries::GetCursorValueIndex() {
    if (!FParentChart) return -1;
    const TPoint p = FParentChart->GetCursorPos();
    return Clicked(p.x, p.y);
}
void TChartSeries::SetYValues(TChartValueList* Value) {
    FY->Assign(Value);
    Repaint();
}

// Only the further lists are searched by name. A name that matches none of them gives Y, so the
// result is never null.
TChartValueList* TChartSeries::GetYValueList(const AnsiString& AName) {
    for (int t = 2; t < FValueLists.Count(); ++t)
        if (AnsiSameText(FValueLists[t]->Name(), AName)) return FValueLists[t];
    return FY;
}

// Puts a list of another kind in the place of one the constructor made. New has already added
// itself at the end, so it is taken out there first and put where Old was, under Old's name. Old
// is deleted with its values.
void TChartSeries::ReplaceList(TChartValueList* Old, TChartValueList* New) {
    FValueLists.Remove(New);
    const int i = FValueLists.IndexOf(Old);
    if (i < 0) return;
    New->SetName(Old->Name());
    FValueLists.Put(i, New);
    // The shortcuts have to follow, or they would point to the deleted list.
    if (Old == FX) {
        FX = New;
        FNotMandatory = New;
    } else if (Old == FY) {
        FY = New;
        FMandatory = New;
    }
    delete Old;
}

// For series whose values run along the X axis: X becomes the measured coordinate and Y the
// position. The flag and the two pointers must agree, since code uses either.
void TChartSeries::SetHorizontal() {
    FMandatory = FX;
    FNotMandatory = FY;
    FMandatoryIsY = false;
}

void TChartSeries::Delete(int Index) {
    // A negative index is refused like one beyond the end.
    if (Index < 0 || Index >= Count())
        throw ChartException(PlotFormatMsg(PlotMsg_SeriesDelete, Index, Count() - 1));
    for (int t = 0; t < FValueLists.Count(); ++t)
        if (Index < FValueLists[t]->Count()) FValueLists[t]->Delete(Index);
    if (FHasPointColors && Index < static_cast<int>(FPointColors.size()))
        FPointColors.erase(FPointColors.begin() + Index);
    FLabels.DeleteLabel(Index);
    FMarks->Positions().Delete(Index);
    FMarks->Items().Delete(Index);
    // Linked series are told when values, colours, labels and marks agree again, because they may
    // read the series at once.
    NotifyValue(veDelete, Index);
    if (Active()) Repaint();
}

void TChartSeries::Delete(int Start, int Quantity, bool RemoveGap) {
    Assert(Quantity > 0, "Quantity of data points to delete must be greater than zero.");
    // Formed in 64 bits, so that two large numbers cannot wrap round and pass.
    Assert(Start >= 0 && static_cast<long long>(Start) + Quantity - 1 < Count(),
           "Quantity of data to delete must be less than Count.");
    for (int t = 0; t < FValueLists.Count(); ++t) FValueLists[t]->Delete(Start, Quantity);
    if (FHasPointColors && Start < static_cast<int>(FPointColors.size())) {
        const int end = std::min(static_cast<int>(FPointColors.size()), Start + Quantity);
        FPointColors.erase(FPointColors.begin() + Start, FPointColors.begin() + end);
        if (FPointColors.empty()) FHasPointColors = false;
    }
    FLabels.Delete(Start, Quantity);
    FMarks->Positions().Delete(Start, Quantity);
    FMarks->Items().Delete(Start, Quantity);
    // An index of -1 stands for a range; linked series answer it by copying the whole series anew.
    NotifyValue(veDelete, -1);
    if (Active()) Repaint();
    // Deleting leaves the other coordinates as they were. With RemoveGap they are numbered from 0
    // again, so the points close up.
    if (RemoveGap) RenumberNotMandatory();
}

void TChartSeries::ClearLists() {
    // During a refill the arrays stay allocated, since about as many points return.
    for (int t = 0; t < FValueLists.Count(); ++t)
        if (FRefilling)
            FValueLists[t]->EmptyKeepingArray();
        else
            FValueLists[t]->ClearValues();
    // Swapping with an empty vector releases the memory, which clear alone would keep.
    std::vector<TColor>().swap(FPointColors);
    FHasPointColors = false;
    FLabels.Clear();
    FMarks->Clear();
}

// The drawn range is reset first, so that nothing draws by old indexes. The lists are empty before
// the event and the message go out, and whoever answers them sees the cleared series.
void TChartSeries::Clear() {
    FirstDrawnIndex = LastDrawnIndex = -1;
    ClearLists();
    OnClearValues(this);
    NotifyValue(veClear, 0);
    if (FFunction) FFunction->Clear();
    // A chart that is being destroyed must not be asked to draw.
    if (Active() && FParentChart && !FParentChart->ChartDestroying()) Repaint();
}

// Moves a point as a whole, with its values, its colour and its label. The sorts use it, so it
// sends no message.
void TChartSeries::SwapValueIndex(int a, int b) {
    for (int t = 0; t < FValueLists.Count(); ++t) FValueLists[t]->SwapValues(a, b);
    if (FHasPointColors) {
        const size_t n = static_cast<size_t>(std::max(a, b)) + 1;
        // Colours may cover only the first points; the missing ones count as automatic and are
        // added before the swap.
        if (FPointColors.size() < n) FPointColors.resize(n, clPlotAuto);
        std::swap(FPointColors[static_cast<size_t>(a)], FPointColors[static_cast<size_t>(b)]);
    }
    if (!FLabels.Empty()) FLabels.Exchange(a, b);
}

void TChartSeries::RenumberNotMandatory() {
    // Written straight into the array with one change mark at the end, rather than logged value by
    // value.
    double* v = const_cast<double*>(FNotMandatory->Values());
    for (int t = 0; t < FNotMandatory->Count(); ++t) v[t] = t;
    FNotMandatory->MarkChanged();
}

void TChartSeries::CheckOrder() {
    if (FMandatory->Order == loNone) return;
    FMandatory->Sort();
    // After sorting by value the old positions would scramble the picture, so the points are
    // numbered anew. Positions read from a named source carry meaning and stay.
    if (FNotMandatory->ValueSource().IsEmpty()) RenumberNotMandatory();
    Repaint();
}

// Compares the characters byte by byte, so capitals come before small letters. A missing label is
// empty and comes first in ascending order.
int TChartSeries::CompareLabelIndex(int a, int b) const {
    const AnsiString la = FLabels.GetLabel(a);
    const AnsiString lb = FLabels.GetLabel(b);
    const int c = la.str().compare(lb.str());
    const int r = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return LabelSortOrder == loDescending ? -r : r;
}

void TChartSeries::SortByLabels(TChartListOrder Order) {
    if (Order == loNone) return;
    // CompareLabelIndex reads the direction from this field, so it has to be set before the sort
    // and is reset after it.
    LabelSortOrder = Order;
    if (Count() > 1)
        PlotSort(
            0, Count() - 1, [this](int a, int b) { return CompareLabelIndex(a, b); },
            [this](int a, int b) { SwapValueIndex(a, b); });
    LabelSortOrder = loNone;
    // The points have changed places, so their positions are counted again from 0 to show the new
    // order.
    RenumberNotMandatory();
    Repaint();
}

void TChartSeries::EndUpdate() {
    // One EndUpdate too many is ignored rather than driving the count below zero. Updates may be
    // nested, and only the outermost one refreshes.
    if (UpdateCount == 0) return;
    if (--UpdateCount == 0) RefreshSeries();
}

void TChartSeries::RefreshSeries() {
    // Linked series copy first and the chart's listeners hear afterwards, so a listener sees both
    // up to date.
    NotifyValue(veRefresh, 0);
    if (FParentChart) FParentChart->BroadcastSeriesEvent(this, seDataChanged);
}

void TChartSeries::NotifyNewValue(TChartSeries* Sender, int ValueIndex) {
    // The series' own handler comes before the linked series, so a change it makes to the point is
    // copied along with it.
    OnAfterAdd(this, ValueIndex);
    NotifyValue(veAdd, ValueIndex);
    if (Active()) Repaint();
}

void TChartSeries::NotifyValue(TValueEvent ValueEvent, int ValueIndex) {
    // Messages are dropped during an update, not collected: the refresh at its end makes linked
    // series copy everything.
    if (UpdateCount > 0 || FLinkedSeries.empty()) return;
    // A copy is walked, because a linked series may change the links while it refills itself.
    const std::vector<TChartSeries*> linked = FLinkedSeries;
    for (TChartSeries* l : linked) {
        switch (ValueEvent) {
        case veClear:
            // RecalcOptions is the linked series' own choice of the events it follows.
            if (l->RecalcOptions.Contains(rOnClear)) l->Clear();
            break;
        case veAdd:
            // A calculated series takes no single points; its result depends on the whole source
            // and not on one new value.
            if (l->RecalcOptions.Contains(rOnInsert) && !l->FFunction) l->AddedValue(this, ValueIndex);
            break;
        case veDelete:
            if (l->RecalcOptions.Contains(rOnDelete) && !l->FFunction) {
                // A range deletion carries no index: the copy is made again.
                if (ValueIndex < 0)
                    l->AddValues(this);
                else if (ValueIndex < l->Count())
                    l->DeletedValue(this, ValueIndex);
            }
            break;
        case veModify:
            // A changed value can belong in another place of an ordered copy, so the series is
            // copied as a whole.
            if (l->RecalcOptions.Contains(rOnModify)) l->AddValues(this);
            break;
        case veRefresh:
            // A refresh asks no option: it ends an update, during which the single messages were
            // dropped.
            l->AddValues(this);
            break;
        }
    }
}

// --- data sources -----------------------------------------------------------
void TChartSeries::SetDataSource(TComponent* Value) {
    if (Value)
        InternalSetDataSource(Value, true);
    else
        InternalRemoveDataSource(nullptr);
}

void TChartSeries::CheckValidDataSource(TComponent* Value) const {
    // The chart judges which sources are allowed, so a series has to be in one before it can be
    // given a source.
    if (!FParentChart) throw ChartException(PlotMsg_SeriesSetDataSource);
    if (!FParentChart->IsValidDataSource(const_cast<TChartSeries*>(this), Value))
        throw ChartException(PlotFormatMsg(PlotMsg_SeriesInvDataSource, Value ? Value->Name() : AnsiString()));
}

// The checks come before the first change, so a refused source leaves the series as it was. The
// result is the place in the list, or -1 for a source that is already there.
int TChartSeries::InternalSetDataSource(TComponent* Value, bool ClearOthers) {
    CheckValidDataSource(Value);
    if (FDataSources.IndexOf(Value) >= 0) return -1;
    if (auto* s = dynamic_cast<TChartSeries*>(Value)) FParentChart->CheckOtherSeries(this, s);
    // While a stream is read, sources may arrive one after another, and clearing would lose the
    // earlier ones.
    if (ClearOthers && !IsLoading()) FDataSources.Clear();
    const int result = InternalAddDataSource(Value);
    // Opening a source again in InternalAddDataSource has already loaded its points. Checking the
    // data source once more would load them a second time.
    const bool loaded = FReopenedSource == Value && DataSource() == Value;
    FReopenedSource = nullptr;
    if (!loaded) CheckDataSource();
    return result;
}

int TChartSeries::InternalAddDataSource(TComponent* Value) {
    if (!Value) return -1;
    FDataSources.InternalAppend(Value);
    // From here on the points belong to the source, so they are normally not written to the stream
    // as the series' own data.
    DataIsManual = false;
    if (auto* s = dynamic_cast<TChartSeries*>(Value)) {
        // A source series keeps a list of those it feeds and sends its changes along it. Another
        // kind of source is watched only for its end.
        s->AddLinkedSeries(this);
    } else {
        Value->FreeNotification(this);
        // A source filling another series comes over whole: closed there,
        // detached from it, and reopened here when it was open.
        auto* source = dynamic_cast<TPlotSeriesSource*>(Value);
        if (source && source->Series() != this) {
            const bool wasActive = source->Active();
            // Closed while it is still tied to the old series, so that closing acts on that series
            // and not on this one.
            if (wasActive) source->Close();
            TChartSeries* old = source->Series();
            // A source owned by its old series would be destroyed along with it, so the ownership
            // moves here as well.
            if (old && source->Owner() == old) {
                old->RemoveComponent(source);
                InsertComponent(source);
            }
            // SetSeries in turn sets the data source of its series unless it finds itself there;
            // the append above came first for that reason.
            source->SetSeries(this);
            if (wasActive) {
                source->Open();
                FReopenedSource = source;
            }
        }
    }
    return FDataSources.Count() - 1;
}

void TChartSeries::InternalRemoveDataSource(TComponent* Value) {
    // A series on its way out cuts its links in the destructor and must not load data again.
    if (IsDestroying()) return;
    if (FParentChart && DataSource()) FParentChart->RemovedDataSource(this, DataSource());
    // Null, or the first source, ends the whole list and with it the points taken from it; another
    // source is only struck off.
    if (!Value || Value == DataSource())
        FDataSources.Clear();
    else
        RemoveDataSource(Value);
    // With the sources that remain the values are worked out again.
    CheckDataSource();
}

void TChartSeries::RemoveDataSource(TComponent* Value) {
    FDataSources.Remove(Value);
    if (auto* s = dynamic_cast<TChartSeries*>(Value)) s->RemoveLinkedSeries(this);
}

void TChartSeries::AddLinkedSeries(TChartSeries* Series) {
    // Linked once only, or each change of this series would reach the other one twice.
    if (std::find(FLinkedSeries.begin(), FLinkedSeries.end(), Series) == FLinkedSeries.end())
        FLinkedSeries.push_back(Series);
}
void TChartSeries::RemoveLinkedSeries(TChartSeries* Series) {
    FLinkedSeries.erase(std::remove(FLinkedSeries.begin(), FLinkedSeries.end(), Series), FLinkedSeries.end());
}
void TChartSeries::RemoveAllLinkedSeries() {
    // Takes this series off the lists of its sources. Its own list of series that it feeds is not
    // touched, in spite of the name.
    for (int t = 0; t < FDataSources.Count(); ++t)
        if (auto* s = dynamic_cast<TChartSeries*>(FDataSources[t])) s->RemoveLinkedSeries(this);
}

void TChartSeries::CheckDataSource() {
    // The single place from which data is fetched again. It waits for the end of an update and
    // needs a chart, which knows how to load from each kind of source.
    if (UpdateCount > 0 || !FParentChart) return;
    FParentChart->CheckDatasource(this);
}

void TChartSeries::CheckOtherSeries(TChartSeries* Source) {
    if (FParentChart) FParentChart->CheckOtherSeries(this, Source);
}

bool TChartSeries::IsValidSeriesSource(TChartSeries* Value) {
    return FFunction ? FFunction->IsValidSource(Value) : true;
}

void TChartSeries::SetFunction(TPlotFunction* Value) {
    if (FFunction == Value) return;
    TPlotFunction* old = FFunction;
    // Cleared before the delete, so that the old function, looking back from its destructor, no
    // longer finds itself here.
    FFunction = nullptr;
    delete old;
    FFunction = Value;
    if (Value) {
        // SetParentSeries calls this method again; by then the field holds the new function, so
        // the second call returns in its first line.
        if (Value->ParentSeries() != this) Value->SetParentSeries(this);
        // The points are results now, not input, and can be worked out again.
        DataIsManual = false;
        Value->FreeNotification(this);
    }
    CheckDataSource();
}

void TChartSeries::SetColorSource(const AnsiString& Value) {
    if (FColorSource == Value) return;
    FColorSource = Value;
    CheckDataSource();
}
void TChartSeries::SetLabelsSource(const AnsiString& Value) {
    if (FXLabelsSource == Value) return;
    FXLabelsSource = Value;
    CheckDataSource();
}

// A recalculation refills the series with about as many points as before:
// the value arrays are kept through it, and only a large excess is given back.
void TChartSeries::AddValues(TChartSeries* Source) {
    // Replaces the whole content from Source, by the function if there is one and otherwise point
    // by point. The update around it turns thousands of single messages into one refresh.
    BeginUpdate();
    // Only the outermost call may end the refill, because a nested one would give up the arrays
    // while the outer call still needs them.
    const bool outer = !FRefilling;
    FRefilling = true;
    try {
        Clear();
        if (FFunction) {
            // Results keep the source's date flags, so that the axes go on writing them as dates.
            FX->SetDateTime(Source->FX->DateTime());
            FY->SetDateTime(Source->FY->DateTime());
            FFunction->AddPoints(Source);
        } else if (IsValidSourceOf(Source)) {
            for (int t = 0; t < Source->Count(); ++t) AddedValue(Source, t);
        }
    } catch (...) {
        // The flag must not stay set after a failure, or a later plain Clear would keep the
        // memory.
        if (outer) FRefilling = false;
        EndUpdate();
        throw;
    }
    if (outer) {
        FRefilling = false;
        for (int t = 0; t < FValueLists.Count(); ++t) FValueLists[t]->ReleaseSpare();
    }
    EndUpdate();
}

void TChartSeries::AddedValue(TChartSeries* Source, int ValueIndex) {
    // The position may differ from ValueIndex, as this series orders its own X values. Colour and
    // label have to use the position returned here.
    const int index = AddChartValue(Source, ValueIndex);
    TColor color = clPlotAuto;
    if (Source->FHasPointColors && ValueIndex < static_cast<int>(Source->FPointColors.size()))
        color = Source->FPointColors[static_cast<size_t>(ValueIndex)];
    if (FHasPointColors || color != clPlotAuto) InsertPointColor(index, color);
    const AnsiString label = Source->FLabels.GetLabel(ValueIndex);
    // An empty label is inserted only where labels follow it, so those keep to their points.
    if (!label.IsEmpty() || FLabels.Count() > index) FLabels.InsertLabel(index, label);
    // The event OnAfterAdd is raised even within an update; the message to linked series is held
    // back by NotifyValue.
    NotifyNewValue(this, index);
}

int TChartSeries::AddChartValue(TChartSeries* Source, int ValueIndex) {
    double x = Source->FX->GetValue(ValueIndex);
    double y = Source->FY->GetValue(ValueIndex);
    // When one series is horizontal and the other vertical, the measured value has to change axis:
    // a column of height 7 at place 2 becomes a bar of length 7 at place 2.
    if (FMandatoryIsY != Source->FMandatoryIsY) std::swap(x, y);
    const int index = FX->AddChartValue(x);
    FY->InsertChartValue(index, y);
    for (int t = 2; t < FValueLists.Count(); ++t) {
        // A source with fewer lists, or shorter ones, supplies 0 for the missing value, so the
        // lists of this series stay equally long.
        const double v = t < Source->FValueLists.Count() && ValueIndex < Source->FValueLists[t]->Count()
                             ? Source->FValueLists[t]->Values()[ValueIndex]
                             : 0;
        FValueLists[t]->InsertChartValue(index, v);
    }
    if (index < FMarks->Positions().Count()) FMarks->Positions().Insert(index, nullptr);
    // Items read from the stream already belong to the points now loading.
    if (!FMarks->ItemsLoading && index < FMarks->Items().Count()) FMarks->Items().Insert(index, nullptr);
    return index;
}

void TChartSeries::AssignFormat(TChartSeries* Source) {
    // The own sources go first; otherwise the changes below could load from a source that no
    // longer fits the new settings.
    SetDataSource(nullptr);
    if (FMandatoryIsY == Source->FMandatoryIsY) {
        FX->Assign(Source->FX);
        FY->Assign(Source->FY);
    } else {
        // Between a horizontal and a vertical series the list settings cross over, just as the
        // values do in AddChartValue.
        FX->Assign(Source->FY);
        FY->Assign(Source->FX);
    }
    for (int t = 2; t < std::min(FValueLists.Count(), Source->FValueLists.Count()); ++t)
        FValueLists[t]->Assign(Source->FValueLists[t]);
    FXLabelsSource = Source->FXLabelsSource;
    FColorSource = Source->FColorSource;
    FMarks->Assign(Source->FMarks);
    FSeriesColor = Source->FSeriesColor;
    // With the source's choice copied on the line above, an automatic series takes only the
    // automatic colour. For an explicit one both fields hold the same colour, so nothing is
    // altered.
    ChangeInternalColor(Source->FAutoSeriesColor);
    FColorEachPoint = Source->FColorEachPoint;
    FValueFormat = Source->FValueFormat;
    FPercentFormat = Source->FPercentFormat;
    FCustomHorizAxis = Source->FCustomHorizAxis;
    FHorizAxis = Source->FHorizAxis;
    FCustomVertAxis = Source->FCustomVertAxis;
    FVertAxis = Source->FVertAxis;
    RecalcOptions = Source->RecalcOptions;
    Cursor = Source->Cursor;
    FDepth = Source->FDepth;
    // The axis choices were written as fields, so the axes actually used have to be looked up
    // again.
    RecalcGetAxis();
}

void TChartSeries::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TChartSeries*>(Source);
    if (!s) {
        TCustomChartSeries::Assign(Source);
        return;
    }
    TCustomChartSeries::Assign(Source);
    AssignFormat(s);
    if (s->FFunction && !FFunction) {
        TPlotFunction* f = s->FFunction;
        // The function is moved, not copied: setting its parent takes it away from the source
        // series.
        f->SetParentSeries(this);
    }
    DataIsManual = s->DataIsManual;
    // Points are copied when the source series owns them. If they come from a data source, that
    // source is shared further down, and the points follow from it.
    if (!s->DataSource() || s->DataIsManual) {
        if (s->DataIsManual || !s->IsDesigning()) {
            s->DropDrawingPoints();
            // The copy keeps this series' own bookkeeping: no link to s.
            BeginUpdate();
            // The copy runs inside an update, and the count has to come down again on failure as
            // well.
            try {
                Clear();
                for (int t = 0; t < s->Count(); ++t) AddedValue(s, t);
            } catch (...) {
                EndUpdate();
                throw;
            }
            EndUpdate();
        }
    } else {
        // InternalAddDataSource is called directly, without the check for each source; the single
        // CheckDataSource at the end loads the data once.
        FDataSources.InternalClear();
        for (int t = 0; t < s->FDataSources.Count(); ++t) InternalAddDataSource(s->FDataSources[t]);
    }
    CheckDataSource();
}

// --- sample values ----------------------------------------------------------
bool TChartSeries::CanAddRandomPoints() const { return PlotRandomAtRunTime || IsDesigning(); }

int TChartSeries::RandomValue(int Range) { return ::RandomValue(Range); }

TChartSeries::TSeriesRandomBounds TChartSeries::RandomBounds(int NumValues) {
    TSeriesRandomBounds b;
    // Used while the chart has no points: values from 0 to 1000, with positions counted from 0.
    double maxY = 1000, minX = 0, maxX = 0;
    b.MinY = 0;
    if (FParentChart && FParentChart->GetMaxValuesCount() > 0) {
        b.MinY = FParentChart->MinYValue(FGetVertAxis);
        maxY = FParentChart->MaxYValue(FGetVertAxis);
        // A flat range would make equal samples, so it is opened: values that are all 50 give 50
        // to 100, and values that are all 0 give 0 to 1000.
        if (maxY == b.MinY) maxY = b.MinY != 0 ? 2 * b.MinY : 1000;
        minX = FParentChart->MinXValue(FGetHorizAxis);
        maxX = FParentChart->MaxXValue(FGetHorizAxis);
        if (maxX == minX) maxX = minX != 0 ? 2 * minX : NumValues - 1;
        // For a horizontal series the value runs along X, so the ranges of the two axes trade
        // places.
        if (!FMandatoryIsY) {
            std::swap(minX, b.MinY);
            std::swap(maxX, maxY);
        }
    } else if (FX->DateTime()) {
        // Dates begin today. The range is one less than the number of values, which makes the step
        // below exactly one day.
        minX = Date();
        maxX = minX + NumValues - 1;
    } else {
        minX = 0;
        maxX = NumValues - 1;
    }
    b.XStep = maxX - minX;
    // There is one step fewer than there are points: ten points over 0 to 9 lie 1 apart. For a
    // single point no step is needed, and dividing by zero is avoided.
    if (NumValues > 1) b.XStep /= (NumValues - 1);
    // Held within the range of an int on both sides, so extreme data in the chart cannot blow up
    // the samples.
    b.YRange = std::clamp(maxY - b.MinY, -2147483647.0, 2147483647.0);
    b.Y = b.MinY + RandomValue(100) * b.YRange / 100;
    b.X = minX;
    return b;
}

void TChartSeries::AddSampleValues(int NumValues, bool OnlyMandatory) {
    TSeriesRandomBounds b = RandomBounds(NumValues);
    // Each value wanders from the one before by up to half of this quarter either way. With a
    // range of 1000 the quarter is 250, and a random 80 of 100 moves the value by 200 - 125 = 75.
    const double s = b.YRange / 4;
    for (int t = 0; t < NumValues; ++t) {
        // The absolute value folds a walk that drops below zero back up, so the samples are not
        // negative.
        b.Y = std::fabs(b.Y + RandomValue(100) * s / 100 - s / 2);
        if (OnlyMandatory)
            Add(b.Y);
        else if (FMandatoryIsY)
            AddXY(b.X, b.Y);
        else
            AddXY(b.Y, b.X);
        b.X += b.XStep;
    }
}

void TChartSeries::FillSampleValues(int NumValues) {
    if (NumValues < 0) throw ChartException(PlotMsg_FillSample);
    // Zero asks for the usual number: SampleCount when it is set, otherwise what the series type
    // suggests.
    if (NumValues == 0) NumValues = SampleCount > 0 ? SampleCount : NumSampleValues();
    Clear();
    SetRandSeed(static_cast<std::uint32_t>(::RandomValue(7774444)));
    BeginUpdate();
    try {
        AddSampleValues(NumValues, false);
        // The random values come in any order, so a series sorted by value has to be brought into
        // order before it is shown.
        CheckOrder();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // Samples count as replaceable: they are not stored as the user's data, and CheckDatasource
    // may fill them in again.
    DataIsManual = false;
}

void TChartSeries::PrepareForGallery(bool IsEnabled) {
    // Four points and small marks with short arrows keep the picture readable at thumbnail size.
    FillSampleValues(4);
    FMarks->SetVisible(false);
    FMarks->Font()->SetSize(7);
    FMarks->SetArrowLength(4);
    FMarks->SetDrawEvery(2);
    SetColorEachPoint(false);
    if (!IsEnabled)
        SetSeriesColor(clSilver);
    else if (FParentChart)
        SetSeriesColor(FParentChart->GetDefaultColor(
            FParentChart->SeriesCount() > 0 && FParentChart->GetSeries(0) == this ? clPlotGallery1 : clPlotGallery2));
}

void TChartSeries::GalleryChanged3D(bool Value) { TCustomChartSeries::GalleryChanged3D(Value); }

// --- chart membership -----------------------------------------------------------
void TChartSeries::SetParentChart(TCustomAxisPanel* Value) {
    if (FParentChart == Value) return;
    // The old chart must let go first, because its RemoveSeries tells listeners and groups and
    // calls Removed on this series.
    if (FParentChart) FParentChart->RemoveSeries(this);
    FParentChart = Value;
    FMarks->SetParent(Value);
    if (Value) {
        FParentChart = nullptr;   // the chart sets it when it lists the series
        Value->InternalAddSeries(this);
    }
}

void TChartSeries::Added() {
    // The colour is picked before the chart lists the series, so the search for a free one
    // compares it only with the others.
    if (FSeriesColor == clPlotAuto && FParentChart) {
        ChangeInternalColor(FParentChart->GetFreeSeriesColor(true, nullptr));
        FParentChart->BroadcastSeriesEvent(this, seChangeColor);
    }
    // The axes have to be known before the data is checked, because filling in samples asks the
    // chart for their ranges.
    RecalcGetAxis();
    CheckDataSource();
}

void TChartSeries::Removed() {
    // The chart may be showing this series' cursor (the mouse rests on one
    // of its points): it shows its own again.
    if (FParentChart && FParentChart->Cursor() == Cursor) FParentChart->SetCursor(FParentChart->SavedCursor);
    // The sources stop sending to a series outside a chart. The list of sources stays, so the data
    // can be taken up again in another chart.
    RemoveAllLinkedSeries();
    TCustomChartSeries::Removed();
    // The axes belong to the chart and may not be used after leaving it.
    FGetHorizAxis = FGetVertAxis = nullptr;
}

void TChartSeries::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomChartSeries::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FFunction) FFunction = nullptr;
    if (FDataSources.IndexOf(AComponent) >= 0) {
        // Losing the first source clears the whole list and reloads; losing a further one only
        // strikes it off.
        if (AComponent == DataSource())
            InternalRemoveDataSource(AComponent);
        else
            FDataSources.Remove(AComponent);
    }
}

void TChartSeries::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // The function is stored as a child of its series and so is found again when the stream is
    // read.
    if (FFunction) Proc(FFunction);
}

// --- axes --------------------------------------------------------------------
void TChartSeries::RecalcGetAxis() {
    // Turns the chosen sides into the axes actually used. Call it after every change of choice,
    // custom axis or chart, since the conversions read only the result. A custom choice without an
    // axis falls back to the bottom or left one.
    if (!FParentChart) {
        FGetHorizAxis = FGetVertAxis = nullptr;
        return;
    }
    if (FHorizAxis == aTopAxis)
        FGetHorizAxis = FParentChart->TopAxis();
    else if (FHorizAxis == aCustomHorizAxis && FCustomHorizAxis)
        FGetHorizAxis = FCustomHorizAxis;
    else
        FGetHorizAxis = FParentChart->BottomAxis();
    if (FVertAxis == aRightAxis)
        FGetVertAxis = FParentChart->RightAxis();
    else if (FVertAxis == aCustomVertAxis && FCustomVertAxis)
        FGetVertAxis = FCustomVertAxis;
    else
        FGetVertAxis = FParentChart->LeftAxis();
}

void TChartSeries::SetHorizAxis(THorizAxis Value) {
    if (FHorizAxis == Value) return;
    FHorizAxis = Value;
    // In a stream the custom axis and the choice may come in either order, so while loading the
    // reference is not thrown away.
    if (Value != aCustomHorizAxis && !IsLoading()) FCustomHorizAxis = nullptr;
    RecalcGetAxis();
    Repaint();
}
void TChartSeries::SetVertAxis(TVertAxis Value) {
    if (FVertAxis == Value) return;
    FVertAxis = Value;
    if (Value != aCustomVertAxis && !IsLoading()) FCustomVertAxis = nullptr;
    RecalcGetAxis();
    Repaint();
}
// Sets the axis and the choice together, so the two cannot disagree. Null goes back to the bottom
// axis.
void TChartSeries::SetCustomHorizAxis(TChartAxis* Value) {
    FCustomHorizAxis = Value;
    FHorizAxis = Value ? aCustomHorizAxis : aBottomAxis;
    RecalcGetAxis();
    Repaint();
}
// The vertical counterpart; null goes back to the left axis.
void TChartSeries::SetCustomVertAxis(TChartAxis* Value) {
    FCustomVertAxis = Value;
    FVertAxis = Value ? aCustomVertAxis : aLeftAxis;
    RecalcGetAxis();
    Repaint();
}

bool TChartSeries::AssociatedToAxis(TChartAxis* Axis) const {
    if (!UseAxis() || !Axis) return false;
    // A series on both horizontal axes belongs to any horizontal axis asked about, although its
    // points are placed by one of them.
    if (Axis->Horizontal()) return FHorizAxis == aBothHorizAxis || Axis == FGetHorizAxis;
    return FVertAxis == aBothVertAxis || Axis == FGetVertAxis;
}

TChartValueList* TChartSeries::ValueListOfAxis(TChartAxis* Axis) const {
    // Null tells the caller that the axis says nothing about this series; IsDateTime skips such
    // series.
    if (!AssociatedToAxis(Axis)) return nullptr;
    return Axis->Horizontal() ? FX : FY;
}

int TChartSeries::CalcXPos(int ValueIndex) {
    // Without a chart there is no axis, and the pixel is 0 rather than an error. The other
    // conversions below follow the same rule.
    return FGetHorizAxis ? FGetHorizAxis->CalcXPosValue(FX->GetValue(ValueIndex)) : 0;
}
int TChartSeries::CalcYPos(int ValueIndex) {
    return FGetVertAxis ? FGetVertAxis->CalcYPosValue(FY->GetValue(ValueIndex)) : 0;
}
int TChartSeries::CalcXPosValue(double Value) { return FGetHorizAxis ? FGetHorizAxis->CalcXPosValue(Value) : 0; }
int TChartSeries::CalcYPosValue(double Value) { return FGetVertAxis ? FGetVertAxis->CalcYPosValue(Value) : 0; }
int TChartSeries::CalcPosValue(double Value) { return FMandatoryIsY ? CalcYPosValue(Value) : CalcXPosValue(Value); }
int TChartSeries::CalcXSizeValue(double Value) { return FGetHorizAxis ? FGetHorizAxis->CalcSizeValue(Value) : 0; }
int TChartSeries::CalcYSizeValue(double Value) { return FGetVertAxis ? FGetVertAxis->CalcSizeValue(Value) : 0; }
double TChartSeries::XScreenToValue(int ScreenPos) { return FGetHorizAxis ? FGetHorizAxis->CalcPosPoint(ScreenPos) : 0; }
double TChartSeries::YScreenToValue(int ScreenPos) { return FGetVertAxis ? FGetVertAxis->CalcPosPoint(ScreenPos) : 0; }

// The axis knows the format its labels use; the format of the series stands in only while there is
// no axis.
AnsiString TChartSeries::XValueToText(double Value) {
    return FGetHorizAxis ? FGetHorizAxis->LabelValue(Value) : FormatFloat(FValueFormat, Value);
}
AnsiString TChartSeries::YValueToText(double Value) {
    return FGetVertAxis ? FGetVertAxis->LabelValue(Value) : FormatFloat(FValueFormat, Value);
}

// --- drawn range ---------------------------------------------------------------
void TChartSeries::CalcFirstLastVisibleIndex() {
    // The value -1 means that nothing is to be drawn, and the drawing methods test for it.
    // Otherwise both indexes belong to the range.
    FirstDrawnIndex = LastDrawnIndex = -1;
    const int n = Count();
    if (n == 0) return;
    // Points are limited along the axis that places them, which is the vertical one for a
    // horizontal series.
    TChartAxis* axis = FMandatoryIsY ? FGetHorizAxis : FGetVertAxis;
    // Without an order, neighbouring indexes need not be neighbours on the screen, so no range can
    // be cut out and all points are drawn.
    if (!LimitToVisiblePoints || FNotMandatory->Order == loNone || !FParentChart || !axis) {
        FirstDrawnIndex = 0;
        LastDrawnIndex = n - 1;
        return;
    }
    const TRect& r = FParentChart->ChartRect;
    double low, high;
    if (FMandatoryIsY) {
        // The two ends of the chart rectangle are turned into values, exchanged for an inverted
        // axis so that low is the smaller one.
        low = axis->CalcPosPoint(axis->Inverted() ? r.Right : r.Left);
        high = axis->CalcPosPoint(axis->Inverted() ? r.Left : r.Right);
    } else {
        // Pixels grow downwards, so the low value of a vertical axis lies at the bottom.
        low = axis->CalcPosPoint(axis->Inverted() ? r.Top : r.Bottom);
        high = axis->CalcPosPoint(axis->Inverted() ? r.Bottom : r.Top);
    }
    const double* v = FNotMandatory->Values();
    const bool ascending = FNotMandatory->Order == loAscending;
    // First index from From on whose value is >= Limit: a binary search on an
    // ascending list, a scan otherwise.
    auto firstAtLeast = [&](int from, double limit) {
        // The search starts at from, so the second call does not look again at points the first
        // one passed.
        if (ascending) return static_cast<int>(std::lower_bound(v + from, v + n, limit) - v);
        for (int t = from; t < n; ++t)
            if (v[t] >= limit) return t;
        return n;
    };
    const int first = firstAtLeast(0, low);
    // All points lie before the visible range; the indexes stay at -1.
    if (first >= n) return;
    FirstDrawnIndex = first;
    if (v[n - 1] <= high) {
        LastDrawnIndex = n - 1;
        return;
    }
    // Finds the first point at or past the upper edge. With values 0 to 10 and 2.5 to 6.5 visible,
    // the first index is 3 and this one is 7.
    int last = firstAtLeast(first, high);
    if (last >= n) last = n - 1;
    // The point past the edge is kept when lines have to run on to the border. In the example a
    // series that does not need it stops at 6.
    if (!KeepOuterNeighbour && v[last] > high) --last;
    LastDrawnIndex = last;
}

void TChartSeries::CalcFirstLastPage(int& First, int& Last) {
    const int n = Count();
    const int p = FParentChart ? FParentChart->MaxPointsPerPage() : 0;
    // An empty series gives -1 for both, which callers must not use as an index.
    if (n == 0) {
        First = Last = -1;
        return;
    }
    if (p <= 0) {
        First = 0;
        Last = n - 1;
        return;
    }
    First = p * (FParentChart->Page() - 1);
    // Another series may have more pages than this one. With 20 points, 10 to a page and page 3
    // shown, First would be 20, so it goes back to 10, a page that exists.
    if (First >= n) First = p * std::max(0, n / p - 1);
    Last = First + p - 1;
    // The last page may be short: 25 points, 10 to a page, page 3 begins at 20 and ends at 5 + 20
    // - 1 = 24.
    if (Last >= n) Last = (n % p) + First - 1;
}

// The order decides which point covers its neighbour. It turns round with an inverted axis and,
// for vertical series, again when the view is seen from the other side.
bool TChartSeries::DrawValuesForward() {
    const bool inverted = FParentChart && FParentChart->InvertedRotation;
    if (FMandatoryIsY) {
        const bool r = !(FGetHorizAxis && FGetHorizAxis->Inverted());
        return inverted ? !r : r;
    }
    return !(FGetVertAxis && FGetVertAxis->Inverted());
}

bool TChartSeries::DrawSeriesForward(int) { return !(FParentChart && FParentChart->InvertedRotation); }

void TChartSeries::DrawAllValues() {
    // The indexes are those CalcFirstLastVisibleIndex left behind, so it must have run for the
    // present axes.
    if (FirstDrawnIndex < 0) return;
    if (DrawValuesForward())
        for (int t = FirstDrawnIndex; t <= LastDrawnIndex; ++t) DrawValue(t);
    else
        for (int t = LastDrawnIndex; t >= FirstDrawnIndex; --t) DrawValue(t);
}

int TChartSeries::FirstDisplayedIndex() { return DrawValuesForward() ? FirstDrawnIndex : LastDrawnIndex; }

void TChartSeries::SetZOrder(int Value) {
    SetIntegerProperty(FZOrder, Value);
    // The drawing uses this second field; an automatic order starts at 0 until CalcZOrder gives it
    // a place.
    InternalZOrder = Value == -1 ? 0 : Value;
}

void TChartSeries::CalcZOrder() {
    // Called for the active series in turn, with the chart's MaxZOrder starting at -1. An
    // automatic series takes the next place, so the first gets 0, while a fixed order only raises
    // the maximum to cover itself.
    if (!FParentChart) return;
    if (FZOrder == -1) {
        if (FParentChart->View3D()) {
            InternalZOrder = FParentChart->MaxZOrder + 1;
            FParentChart->MaxZOrder = InternalZOrder;
        } else {
            InternalZOrder = 0;
        }
    } else if (FParentChart->MaxZOrder < FZOrder) {
        FParentChart->MaxZOrder = FZOrder;
    }
}

// True when another visible series shares this depth, in which case the points have to be drawn
// interleaved. Series with Z values of their own are left out of the comparison.
bool TChartSeries::MoreSameZOrder() {
    if (!FParentChart || !FParentChart->ApplyZOrder) return false;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        if (s != this && s->Active() && !s->UsesZValues && s->GetZOrder() == GetZOrder()) return true;
    }
    return false;
}

// Picks one series to draw for a whole group: the first active one at this depth. The others
// answer false and are not drawn twice.
bool TChartSeries::FirstInZOrder() {
    if (!Active()) return false;
    if (!FParentChart) return true;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        if (s == this) break;
        if (s->Active() && s->GetZOrder() == GetZOrder()) return false;
    }
    return true;
}

void TChartSeries::CalcDepthPositions() {
    const int depth = FParentChart ? FParentChart->SeriesDepth : 0;
    // Each place in depth is one series deep: with a depth of 20, place 2 runs from 40 to 60 with
    // its middle at 50. An own depth of 5 would end at 45.
    StartZ = depth * InternalZOrder;
    EndZ = FDepth == -1 ? StartZ + depth : StartZ + FDepth;
    MiddleZ = (StartZ + EndZ) / 2;
    // The marks stand in the middle of the series' depth.
    FMarks->ZPosition = MiddleZ;
}

void TChartSeries::SetDepth(int Value) { SetIntegerProperty(FDepth, Value); }

// --- texts -----------------------------------------------------------------------
AnsiString TChartSeries::MarkPercent(int ValueIndex, bool AddTotal) {
    // The share is taken of the sum of absolute values: of -20, 30 and 50 the total is 100, and
    // the first mark shows 20. A total of 0 shows 100 and avoids the division.
    const double total = FMandatory->GetTotalABS();
    const double percent = total == 0 ? 100 : std::fabs(GetMarkValue(ValueIndex)) * 100 / total;
    AnsiString result = FormatFloat(FPercentFormat, percent);
    if (AddTotal)
        result = PlotFormatMsg(FMarks->MultiLine() ? PlotMsg_DefaultPercentOf2 : PlotMsg_DefaultPercentOf, result,
                               FormatFloat(FValueFormat, total));
    return result;
}

// A text set for the point wins over the marks' style. The event comes last and has the final word
// on both, even when the text is empty so far.
AnsiString TChartSeries::GetMarkText(int ValueIndex) {
    AnsiString text;
    TMarksItem* item = FMarks->Items().Get(ValueIndex);
    if (item && item->HasText()) {
        TStrings* lines = item->Text();
        for (int t = 0; t < lines->Count(); ++t) {
            if (t > 0) text += "\r\n";
            text += lines->Strings(t);
        }
    } else {
        const AnsiString sep = FMarks->MultiLine() ? AnsiString(PlotLineSeparator) : AnsiString(" ");
        const AnsiString value = FormatFloat(FValueFormat, GetMarkValue(ValueIndex));
        AnsiString labelOrValue = GetXLabel(ValueIndex);
        // Styles that show a label fall back to the value, so a point without a label still gets a
        // text.
        if (labelOrValue.IsEmpty()) labelOrValue = value;
        const double nm = FNotMandatory->GetValue(ValueIndex);
        const AnsiString xText = FGetHorizAxis ? FGetHorizAxis->LabelValue(nm) : FormatFloat(FValueFormat, nm);
        switch (FMarks->Style()) {
        case smsValue: text = value; break;
        case smsPercent: text = MarkPercent(ValueIndex, false); break;
        case smsLabel: text = labelOrValue; break;
        case smsLabelPercent: text = labelOrValue + sep + MarkPercent(ValueIndex, false); break;
        case smsLabelValue: text = labelOrValue + sep + value; break;
        case smsLegend:
            // The legend's own text is reused, column separators included. In a mark on one line
            // they would not act as columns, so spaces replace them.
            text = FParentChart ? FParentChart->FormattedValueLegend(this, ValueIndex) : AnsiString();
            if (!FMarks->MultiLine())
                for (char& c : text.str())
                    if (c == PlotColumnSeparator) c = ' ';
            break;
        case smsPercentTotal: text = MarkPercent(ValueIndex, true); break;
        case smsLabelPercentTotal: text = labelOrValue + sep + MarkPercent(ValueIndex, true); break;
        case smsXValue: text = xText; break;
        case smsXY: text = xText + sep + value; break;
        }
    }
    OnGetMarkText(this, ValueIndex, text);
    return text;
}

void TChartSeries::DrawLegend(int ValueIndex, const TRect& Rect) {
    // A series that colours each point has no single colour to show for itself.
    if (ValueIndex == -1 && ColorEachPoint()) return;
    TCustomAxisPanel* chart = ParentChart();
    TCanvas3D* canvas = chart ? chart->Canvas3D() : nullptr;
    if (!canvas) return;
    // Changes made while drawing the symbol request no repaint.
    const bool oldRepaint = chart->AutoRepaint;
    chart->AutoRepaint = false;
    const TColor color = ValueIndex == -1 ? GetSeriesColor() : LegendItemColor(ValueIndex);
    canvas->Brush()->SetColor(color);
    // The colour clNone marks a null point, whose symbol stays empty.
    if (color != clNone) {
        // Both are offered to PrepareLegendCanvas, which may replace them for a particular kind of
        // series.
        TColor back = chart->LegendColor;
        TBrushStyle style = Brush()->Style();
        canvas->AssignVisiblePen(Pen());
        PrepareLegendCanvas(ValueIndex, back, style);
        // A pen set for the whole legend overrides the one the series just chose, so it has to
        // come after it.
        if (chart->LegendPen) canvas->AssignVisiblePen(chart->LegendPen);
        if (back == clPlotAuto) back = chart->LegendColor == clPlotAuto ? chart->Color() : chart->LegendColor;
        const TBrushStyle oldStyle = Brush()->Style();
        const bool picture = Brush()->HasImage();
        // The style is changed on the series' own brush for this one symbol and put back below.
        // With repaints off, the change does not ask for a new drawing.
        if (style != oldStyle && !picture) Brush()->SetStyle(style);
        chart->SetBrushCanvas(color, Brush(), back);
        DrawLegendShape(ValueIndex, Rect);
        // An image stays with its symbol: what is drawn next fills with plain brushes.
        if (canvas->Brush()->Bitmap()) canvas->Brush()->SetBitmap(nullptr);
        if (Brush()->Style() != oldStyle) Brush()->SetStyle(oldStyle);
    }
    chart->AutoRepaint = oldRepaint;
}

void TChartSeries::DrawLegendShape(int, const TRect& Rect) { ParentChart()->DrawLegendShape(Rect); }

AnsiString TChartSeries::LegendString(int LegendIndex, TLegendTextStyle LegendTextStyle) {
    // Legend rows and points may run in different orders, so the row is translated before anything
    // is looked up.
    const int index = LegendToValueIndex(LegendIndex);
    const AnsiString label = GetXLabel(index);
    // Plain text needs neither value nor percentage, so the work below is skipped.
    if (LegendTextStyle == ltsPlain) return label;
    const AnsiString sep(PlotColumnSeparator);
    const double v = GetMarkValue(index);
    // A date value shows as a date (or a time below one day), in the
    // default format's pattern for it.
    const AnsiString value =
        FMandatory->DateTime() ? FormatDateTime(DateTimeDefaultFormat(v), v) : FormatFloat(FValueFormat, v);
    const double total = FMandatory->GetTotalABS();
    // The sign is kept here, unlike in MarkPercent: with a total of 100, a value of -20 shows as
    // -20 per cent.
    const AnsiString percent = FormatFloat(FPercentFormat, total == 0 ? 100 : v * 100 / total);
    const double x = FX->GetValue(index);
    const AnsiString xText = FGetHorizAxis ? FGetHorizAxis->LabelValue(x) : FormatFloat(FValueFormat, x);
    switch (LegendTextStyle) {
    // Without a label the separator is left out too, since it would open an empty column.
    case ltsLeftValue: return label.IsEmpty() ? value : value + sep + label;
    case ltsRightValue: return label.IsEmpty() ? value : label + sep + value;
    case ltsLeftPercent: return label.IsEmpty() ? percent : percent + sep + label;
    case ltsRightPercent: return label.IsEmpty() ? percent : label + sep + percent;
    case ltsXValue: return xText;
    case ltsValue: return value;
    case ltsPercent: return percent;
    case ltsXAndValue: return xText + sep + value;
    case ltsXAndPercent: return xText + sep + percent;
    default: return label;
    }
}

// --- stream -----------------------------------------------------------------------


void TChartSeries::ReadIdentifier(TReader* Reader) { Identifier = Reader->ReadString(); }
void TChartSeries::WriteIdentifier(TWriter* Writer) { Writer->WriteString(Identifier); }
void TChartSeries::ReadStyle(TReader* Reader) {
    // Only the low six bits are read, and WriteStyle writes the same six.
    Style = TChartSeriesStyle::FromBits(static_cast<std::uint64_t>(Reader->ReadInteger()) & 0x3F);
}
void TChartSeries::WriteStyle(TWriter* Writer) { Writer->WriteInteger(static_cast<Int64>(Style.Bits() & 0x3F)); }

void TChartSeries::ReadDataSources(TReader* Reader) {
    // The names are only collected. The components they name may come later in the stream, so
    // Loaded looks them up once everything is there.
    FPendingDataSourceNames.clear();
    FHasPendingDataSourceNames = true;
    // Kept so that Loaded can report a circular source through the reader's error handling.
    FLoadingReader = Reader;
    Reader->ReadListBegin();
    while (!Reader->EndOfList()) FPendingDataSourceNames.push_back(Reader->ReadString());
    Reader->ReadListEnd();
}
void TChartSeries::WriteDataSources(TWriter* Writer) {
    Writer->WriteListBegin();
    for (int t = 0; t < FDataSources.Count(); ++t) Writer->WriteString(FDataSources[t]->Name());
    Writer->WriteListEnd();
}

// An index that names no custom axis of the chart is a damaged stream.
void TChartSeries::ReadCustomAxis(TReader* Reader, bool Horizontal) {
    // The custom axes must already be in the chart, since the stream holds only their number.
    const int index = Reader->ReadInteger();
    TChartCustomAxes* axes = FParentChart ? FParentChart->CustomAxes() : nullptr;
    if (!axes || index < 0 || index >= axes->Count()) {
        const AnsiString message = Format("List index out of bounds (%d)", index);
        // The reader's handler may accept the error; loading then goes on and the series keeps its
        // present axis.
        if (!Reader->Error(message)) throw EReadError(message);
        return;
    }
    if (Horizontal)
        FCustomHorizAxis = axes->Get(index);
    else
        FCustomVertAxis = axes->Get(index);
    RecalcGetAxis();
}
void TChartSeries::ReadCustomHorizAxis(TReader* Reader) { ReadCustomAxis(Reader, true); }
void TChartSeries::ReadCustomVertAxis(TReader* Reader) { ReadCustomAxis(Reader, false); }
// The pointer is not tested here: DefineProperties calls the writer only when there is a custom
// axis that has an index.
void TChartSeries::WriteCustomHorizAxis(TWriter* Writer) { Writer->WriteInteger(FCustomHorizAxis->Index()); }
void TChartSeries::WriteCustomVertAxis(TWriter* Writer) { Writer->WriteInteger(FCustomVertAxis->Index()); }

void TChartSeries::DefineProperties(TFiler* Filer) {
    TCustomChartSeries::DefineProperties(Filer);
    Filer->DefineProperty("Identifier", [this](TReader* r) { ReadIdentifier(r); },
                          [this](TWriter* w) { WriteIdentifier(w); }, !Identifier.IsEmpty());
    Filer->DefineProperty("Style", [this](TReader* r) { ReadStyle(r); }, [this](TWriter* w) { WriteStyle(w); },
                          !Style.Empty());
    // A single source is stored by the published DataSource property; the list is written only
    // when there are several.
    Filer->DefineProperty("DataSources", [this](TReader* r) { ReadDataSources(r); },
                          [this](TWriter* w) { WriteDataSources(w); }, FDataSources.Count() > 1);
    Filer->DefineProperty("CustomHorizAxis", [this](TReader* r) { ReadCustomHorizAxis(r); },
                          [this](TWriter* w) { WriteCustomHorizAxis(w); },
                          FCustomHorizAxis != nullptr && FCustomHorizAxis->Index() >= 0);
    Filer->DefineProperty("CustomVertAxis", [this](TReader* r) { ReadCustomVertAxis(r); },
                          [this](TWriter* w) { WriteCustomVertAxis(w); },
                          FCustomVertAxis != nullptr && FCustomVertAxis->Index() >= 0);
    // Data from a source is not stored, since it can be fetched again. AlwaysStoreData overrides
    // that, and NeverStoreData holds back even points entered by hand.
    Filer->DefineBinaryProperty("Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); },
                                AlwaysStoreData || (DataIsManual && !NeverStoreData));
}

// Every point is looked at: a difference after the first ten thousand would
// otherwise be lost when the block is written.
bool HasColors(TChartSeries* Series) { return Series->HasPointColors(); }

// Tells whether the positions are anything other than 0, 1, 2 and so on; an empty series has none
// to tell.
bool HasNoMandatoryValues(TChartSeries* Series) {
    const int n = Series->Count();
    if (n == 0) return false;
    const double* v = Series->NotMandatoryValueList()->Values();
    for (int t = 0; t < n; ++t)
        if (v[t] != t) return true;
    return false;
}

// Chooses what the data block has to hold. A part that ReadData can supply by itself is left out
// of every record, so both sides must read the flag bits alike.
Byte SeriesGuessContents(TChartSeries* Series) {
    Byte flags = 0;
    const int n = Series->Count();
    TChartValueList* nm = Series->NotMandatoryValueList();
    if (Series->StoreXValues && n > 0) {
        const double* v = nm->Values();
        // The two ends are compared first, which rules out most real positions without a pass over
        // the series. Positions 0 to n - 1 are not stored, and ReadData takes the point's number
        // instead.
        bool sequence = v[0] == 0 && v[n - 1] == n - 1;
        for (int t = 0; sequence && t < n; ++t)
            if (v[t] != t) sequence = false;
        if (!sequence) flags |= dsNotMandatory;
    }
    if (Series->HasPointColors()) {
        const std::vector<TColor>& colors = Series->PointColors();
        const TColor own = Series->SeriesColor();
        const int m = std::min(n, static_cast<int>(colors.size()));
        // Colours that are automatic or equal to the series' own say nothing new. One different
        // colour is enough to store them for every point.
        for (int t = 0; t < m; ++t)
            if (colors[static_cast<size_t>(t)] != clPlotAuto && colors[static_cast<size_t>(t)] != own) {
                flags |= dsColors;
                break;
            }
    }
    if (!Series->Labels().Empty()) {
        const int m = std::min(n, Series->Labels().Count());
        for (int t = 0; t < m; ++t)
            if (!Series->Labels().GetLabel(t).IsEmpty()) {
                // One label that is not empty is enough; the search stops there.
                flags |= dsLabels;
                break;
            }
    }
    if (Series->Marks()->Positions().ExistCustom()) flags |= dsMarkPositions;
    return flags;
}

namespace {
// The order of the two numbers is part of the stored format and matches ReadPoint.
void WritePoint(TStream* s, const TPoint& p) {
    s->WriteInt32(p.x);
    s->WriteInt32(p.y);
}
TPoint ReadPoint(TStream* s) {
    TPoint p;
    p.x = s->ReadInt32();
    p.y = s->ReadInt32();
    return p;
}
}  // namespace

void TChartSeries::WriteData(TStream* Stream) {
    // The block begins with the flags and the count. Each record then holds the position if
    // flagged, the value, the colour and the label if flagged, the further lists and the mark
    // position if flagged. ReadData reads in exactly this order, so a change to one needs the same
    // change in the other.
    const Byte flags = SeriesGuessContents(this);
    const int n = Count();
    Stream->WriteUInt8(flags);
    Stream->WriteInt32(n);
    const double* nm = FNotMandatory->Values();
    const double* m = FMandatory->Values();
    for (int t = 0; t < n; ++t) {
        if (flags & dsNotMandatory) Stream->WriteDouble(nm[t]);
        Stream->WriteDouble(m[t]);
        if (flags & dsColors) {
            const TColor c = (FHasPointColors && t < static_cast<int>(FPointColors.size()))
                                 ? FPointColors[static_cast<size_t>(t)]
                                 : clPlotAuto;
            Stream->WriteUInt32(static_cast<std::uint32_t>(c));
        }
        if (flags & dsLabels) {
            // The length byte holds at most 255: a longer label keeps its
            // first 255 characters instead of a length taken modulo 256.
            const AnsiString label = FLabels.GetLabel(t);
            const int len = std::min(label.Length(), 255);
            Stream->WriteUInt8(static_cast<std::uint8_t>(len));
            if (len) Stream->WriteBuffer(label.data(), len);
        }
        // The further lists carry no flag of their own, so the series that reads the block must
        // have as many lists as the one that wrote it.
        for (int l = 2; l < FValueLists.Count(); ++l) Stream->WriteDouble(FValueLists[l]->Values()[t]);
        if (flags & dsMarkPositions) {
            // A point without a position of its own writes a zeroed record.
            static const TSeriesMarkPosition none;
            const TSeriesMarkPosition* p = FMarks->Positions().Get(t);
            if (!p) p = &none;
            // The fields go out one by one and not as a memory block, so padding in the record
            // does not reach the file.
            WritePoint(Stream, p->ArrowStart);
            Stream->WriteUInt8(p->ArrowFixed ? 1 : 0);
            WritePoint(Stream, p->ArrowEnd);
            Stream->WriteUInt8(p->IsCustom ? 1 : 0);
            Stream->WriteInt32(p->Height);
            WritePoint(Stream, p->TopLeft);
            Stream->WriteInt32(p->Width);
        }
    }
}

void TChartSeries::ReadData(TStream* Stream) {
    // Cleared before the bytes are checked, so a damaged block leaves an empty series and not a
    // mixture of old and new points.
    Clear();
    const Byte flags = Stream->ReadUInt8();
    const int n = Stream->ReadInt32();
    const bool horizontal = !FMandatoryIsY;
    const int extra = FValueLists.Count() - 2;
    if (n > 0) {
        // The count must fit the bytes left: a damaged block fails here
        // instead of reading garbage or reporting a short block as read.
        const Int64 record = 8 + ((flags & dsNotMandatory) ? 8 : 0) + ((flags & dsColors) ? 4 : 0) +
                             ((flags & dsLabels) ? 1 : 0) + 8LL * extra +
                             ((flags & dsMarkPositions) ? PlotMarkPositionSize : 0);
        const Int64 left = Stream->Size() - Stream->Position();
        // Record is the least size a point can have, with a label counted as its length byte.
        // Positions and labels without further lists need 8 + 8 + 1 = 17 bytes, so a count of 1000
        // is refused when fewer than 17000 bytes are left.
        if (record * n > left) throw EReadError("Stream read error");
    }
    // The count is checked against the bytes: the lists take it at once.
    if (n > 0)
        for (int l = 0; l < FValueLists.Count(); ++l) FValueLists[l]->SetCapacity(FValueLists[l]->Count() + n);
    BeginUpdate();
    try {
        for (int t = 0; t < n; ++t) {
            // A position left out of the block is the point's number, as SeriesGuessContents saw
            // it.
            double first = (flags & dsNotMandatory) ? Stream->ReadDouble() : static_cast<double>(t);
            double second = Stream->ReadDouble();
            // The block holds the position before the value. For a horizontal series the value is
            // X, so the two are exchanged for AddXY.
            if (horizontal) std::swap(first, second);
            const TColor color = (flags & dsColors) ? static_cast<TColor>(Stream->ReadUInt32()) : clPlotAuto;
            AnsiString label;
            if (flags & dsLabels) {
                const int len = Stream->ReadUInt8();
                if (len) {
                    label.SetLength(len);
                    Stream->ReadBuffer(label.str().data(), len);
                }
            }
            // AddXY picks the further values up from here, so they have to be set before it is
            // called.
            for (int l = 2; l < FValueLists.Count(); ++l) FValueLists[l]->PendingValue = Stream->ReadDouble();
            const int index = AddXY(first, second, label, color);
            // The bytes are read even when a handler refused the point, or the next record would
            // begin in the wrong place.
            if (flags & dsMarkPositions) {
                auto* p = new TSeriesMarkPosition;
                try {
                    p->ArrowStart = ReadPoint(Stream);
                    p->ArrowFixed = Stream->ReadUInt8() != 0;
                    p->ArrowEnd = ReadPoint(Stream);
                    p->IsCustom = Stream->ReadUInt8() != 0;
                    p->Height = Stream->ReadInt32();
                    p->TopLeft = ReadPoint(Stream);
                    p->Width = Stream->ReadInt32();
                } catch (...) {
                    // Until it is put into the list the record belongs to this method, so a failed
                    // read has to free it.
                    delete p;
                    throw;
                }
                // The position goes with its point, wherever the X order put it.
                if (index >= 0)
                    FMarks->Positions().Put(index, p);
                else
                    delete p;
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // The points count as the series' own from now on and are written again when the chart is
    // stored.
    DataIsManual = true;
}

// Follows the data sources from this series and tells whether Target can be reached. A series
// leads to itself, since the walk begins with it.
bool TChartSeries::LeadsTo(TChartSeries* Target) const {
    // Walks the data-source chain with a visited set, so an existing circle
    // cannot recurse without end.
    std::vector<const TChartSeries*> stack{this};
    std::set<const TChartSeries*> seen;
    while (!stack.empty()) {
        const TChartSeries* s = stack.back();
        stack.pop_back();
        if (s == Target) return true;
        if (!seen.insert(s).second) continue;
        for (int t = 0; t < s->FDataSources.Count(); ++t)
            if (auto* src = dynamic_cast<TChartSeries*>(s->FDataSources[t])) stack.push_back(src);
    }
    return false;
}

void TChartSeries::Loaded() {
    // The base comes first and ends the loading state; while that lasts the chart ignores requests
    // to load data.
    TCustomChartSeries::Loaded();
    // The points are in place, so a later Clear may drop the items along with them again.
    FMarks->ItemsLoading = false;
    // The reader lives only as long as the loading, so the field is emptied before anything can
    // fail.
    TReader* reader = FLoadingReader;
    FLoadingReader = nullptr;
    if (FHasPendingDataSourceNames) {
        const std::vector<AnsiString> names = std::move(FPendingDataSourceNames);
        // A vector that was moved from has no promised content, so it is cleared explicitly.
        FPendingDataSourceNames.clear();
        FHasPendingDataSourceNames = false;
        if (!names.empty()) {
            // The stored list replaces a single source set before it, and that source has to
            // forget this series too.
            RemoveAllLinkedSeries();
            FDataSources.InternalClear();
            // A name that matches nothing is left out silently; a source
            // that would close a circle is reported through the reader
            // (which raises unless its error handler lets it pass) and left
            // out.
            for (const AnsiString& name : names) {
                // Names are looked up among the components of the same owner.
                TComponent* c = Owner() ? Owner()->FindComponent(name) : nullptr;
                if (!c) continue;
                if (auto* s = dynamic_cast<TChartSeries*>(c); s && (s == this || s->LeadsTo(this))) {
                    if (!reader || !reader->Error(PlotMsg_CircularSeries)) throw EReadError(PlotMsg_CircularSeries);
                    continue;
                }
                // Added without InternalSetDataSource, which would load after every source. The
                // circle test has been made just above, and the data is fetched once at the end.
                if (FDataSources.IndexOf(c) < 0) InternalAddDataSource(c);
            }
        }
    }
    // A single source from the published reference: refuse a circle too.
    if (auto* s = dynamic_cast<TChartSeries*>(DataSource()); s && s->LeadsTo(this)) {
        RemoveAllLinkedSeries();
        FDataSources.InternalClear();
        if (!reader || !reader->Error(PlotMsg_CircularSeries)) throw EReadError(PlotMsg_CircularSeries);
    }
    CheckDataSource();
}

// ---------------------------------------------------------------------------
// Functions.
KW_IMPLEMENT_CLASS(TPlotFunction)
void TPlotFunction::DescribeClass(TClassBuilder<TPlotFunction>& c) {
    c.Property("Period", &TPlotFunction::Period, &TPlotFunction::SetPeriod);
    c.Property("PeriodAlign", &TPlotFunction::PeriodAlign, &TPlotFunction::SetPeriodAlign).Default(TFunctionPeriodAlign::paCenter);
    c.Property("PeriodStyle", &TPlotFunction::PeriodStyle, &TPlotFunction::SetPeriodStyle).Default(psNumPoints);
}

TPlotFunction::TPlotFunction(TComponent* AOwner) : TComponent(AOwner) {}

TPlotFunction::~TPlotFunction() {
    // The series must not keep a pointer to a function that is gone. A series that is deleting its
    // function has already cleared the field, so nothing happens then.
    if (FParent && FParent->GetFunction() == this) FParent->InternalForgetFunction();
}

void TPlotFunction::EndUpdate() {
    // A simple flag, not a count: the first EndUpdate recalculates, however many updates were
    // begun.
    if (!Updating) return;
    Updating = false;
    ReCalculate();
}

void TPlotFunction::ReCalculate() {
    // The function does not calculate here. It asks the series to check its source, which clears
    // the points and comes back through AddPoints.
    if (!Updating && FParent) FParent->CheckDataSource();
}

void TPlotFunction::SetPeriod(double Value) {
    // Zero is allowed and means one result for the whole source; a negative length has no meaning.
    if (Value < 0) throw ChartException(PlotMsg_FunctionPeriod);
    if (FPeriod == Value) return;
    FPeriod = Value;
    ReCalculate();
}
void TPlotFunction::SetPeriodStyle(TFunctionPeriodStyle Value) {
    if (FPeriodStyle == Value) return;
    FPeriodStyle = Value;
    ReCalculate();
}
void TPlotFunction::SetPeriodAlign(TFunctionPeriodAlign Value) {
    if (FPeriodAlign == Value) return;
    FPeriodAlign = Value;
    ReCalculate();
}

// Only the settings are copied. The function stays with its own series, and nothing is
// recalculated here.
void TPlotFunction::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TPlotFunction*>(Source)) {
        FPeriod = f->FPeriod;
        FPeriodStyle = f->FPeriodStyle;
        FPeriodAlign = f->FPeriodAlign;
        return;
    }
    TComponent::Assign(Source);
}

TComponent* TPlotFunction::GetParentComponent() const { return FParent; }
void TPlotFunction::SetParentComponent(TComponent* Value) {
    if (auto* s = dynamic_cast<TChartSeries*>(Value)) SetParentSeries(s);
}

void TPlotFunction::SetParentSeries(TChartSeries* Value) {
    if (FParent == Value) return;
    // The old series gives the function up without deleting it, so it can move to another.
    if (FParent && FParent->GetFunction() == this) FParent->InternalForgetFunction();
    // Set before the call below, because SetFunction compares the parent and would otherwise call
    // back here.
    FParent = Value;
    if (Value) Value->SetFunction(this);
}

void TPlotFunction::PrepareForGallery(TCustomAxisPanel* Chart) {
    for (int t = 0; t < Chart->SeriesCount(); ++t) Chart->GetSeries(t)->PrepareForGallery(true);
}

TChartValueList* TPlotFunction::ValueList(TChartSeries* Source) {
    const AnsiString& name = FParent ? FParent->MandatoryValueList()->ValueSource() : AnsiString();
    // The source name of the result's value list picks the list to calculate from, such as one of
    // several further lists of the source. Without a name the source's main values are used.
    return name.IsEmpty() ? Source->MandatoryValueList() : Source->GetYValueList(name);
}

// The caller gives position and value. For a horizontal source the two change axis, so the result
// lies the same way as the data.
void TPlotFunction::AddFunctionXY(bool YMandatorySource, double X, double Y) {
    if (!FParent) return;
    if (YMandatorySource)
        FParent->AddXY(X, Y, AnsiString(), clPlotAuto);
    else
        FParent->AddXY(Y, X, AnsiString(), clPlotAuto);
}

void TPlotFunction::AddPoints(TChartSeries* Source) {
    // Also called with null for functions that need no source; this base version then adds
    // nothing.
    if (Updating || !Source || !FParent) return;
    // Several sources are combined point by point, while a single one is summed up along its
    // length.
    if (FParent->DataSources().Count() > 1)
        CalculateAllSources(Source);
    else if (Source->Count() > 0)
        DoCalculation(Source, Source->NotMandatoryValueList());
}

void TPlotFunction::DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) {
    // Zero is the mark for one result over all points.
    if (FPeriod != 0)
        CalculateByPeriod(Source, NotMandatorySource);
    else
        CalculateAllPoints(Source, NotMandatorySource);
}

void TPlotFunction::CalculatePeriod(TChartSeries* Source, double X, int FirstIndex, int LastIndex) {
    AddFunctionXY(Source->MandatoryIsY(), X, Calculate(Source, FirstIndex, LastIndex));
}

void TPlotFunction::CalculateAllPoints(TChartSeries* Source, TChartValueList* NotMandatorySource) {
    // The pair -1, -1 stands for the whole source.
    const double y = Calculate(Source, -1, -1);
    if (!FParent->FunctionResultAsPoint) {
        // One result is drawn as a line: the same value at the smallest and the largest position
        // of the source.
        AddFunctionXY(Source->MandatoryIsY(), NotMandatorySource->GetMinValue(), y);
        AddFunctionXY(Source->MandatoryIsY(), NotMandatorySource->GetMaxValue(), y);
    } else {
        // As a single point the result sits in the middle: positions from 2 to 10 give 8 * 0.5 + 2
        // = 6.
        const double m = NotMandatorySource->Range() * 0.5 + NotMandatorySource->GetMinValue();
        if (FParent->MandatoryIsY())
            FParent->AddXY(m, y);
        else
            FParent->AddXY(y, m);
    }
}

// Periods by number of points (at least one point each) or by X range. Every
// empty range period gives its zero point. A range step too small to move D
// forward ends the calculation, and so does an output beyond MaxOutputPoints:
// a gap of a billion periods would otherwise fill the memory.
void TPlotFunction::CalculateByPeriod(TChartSeries* Source, TChartValueList* NotMandatorySource) {
    // Runs over the source in periods and adds one result for each. By points, ten values with a
    // period of 3 give the groups 0 to 2, 3 to 5 and 6 to 8. By range, positions 0, 1 and 5 with
    // plain steps of 2 give a value, a zero for the empty stretch and another value.
    const int n = Source->Count();
    if (n == 0) return;
    const double* xs = NotMandatorySource->Values();
    const int nmCount = NotMandatorySource->Count();
    auto X = [&](int i) { return i < nmCount ? xs[i] : 0.0; };
    int first = 0;
    // In range mode d is the running edge between periods; it begins at the first position.
    double d = X(0);
    // A period as long as a calendar unit moves by that unit on an axis with exact dates, so
    // months keep their different lengths.
    const TDateTimeStep step = FindDateTimeStep(FPeriod);
    TChartAxis* axis = FParent->GetHorizAxis();
    const bool exact = axis && axis->ExactDateTime() && axis->IsDateTime();
    const int points = std::max(1, RoundInt(FPeriod));
    int produced = 0;
    do {
        double end = 0, start;
        int last;
        if (FPeriodStyle == psNumPoints) {
            last = first + points - 1;
            start = X(first);
            // A last group that is not full leaves end unset; no result is added for it below.
            if (last < n) end = X(last);
        } else {
            last = first;
            start = d;
            const double next = PlotDateTimeIncrement(exact, true, d, FPeriod, step);
            if (!(next > d)) break;   // the step no longer moves
            d = next;
            // Just short of the edge, so that a result aligned to the end of its period does not
            // fall into the next one.
            end = d - FPeriod * 0.001;
            while (last < n - 1 && X(last + 1) < d) ++last;
        }
        // By points each round moves on. By range it moves on only when the period held points;
        // otherwise the same point is tried against the next period.
        bool advanced = FPeriodStyle == psNumPoints;
        if (last < n) {
            const double x = FPeriodAlign == TFunctionPeriodAlign::paFirst ? start : (FPeriodAlign == TFunctionPeriodAlign::paLast ? end : (start + end) * 0.5);
            // The first waiting point lies before the new edge, so this period has at least one
            // point.
            if (FPeriodStyle == psNumPoints || X(first) < d) {
                CalculatePeriod(Source, x, first, last);
                advanced = true;
            } else {
                // No period ever holds a position that is not a finite number.
                if (!std::isfinite(X(first))) break;
                AddFunctionXY(Source->MandatoryIsY(), x, 0);
            }
            // Zero points count as well, since long gaps are just what makes the output grow.
            if (++produced >= MaxOutputPoints) break;
        }
        if (advanced) first = last + 1;
    } while (first <= n - 1);
}

void TPlotFunction::CalculateAllSources(TChartSeries* Source) {
    TDataSourcesList& sources = FParent->DataSources();
    std::vector<TChartSeries*> list;
    TChartSeries* s = Source;
    for (int t = 0; t < sources.Count(); ++t)
        if (auto* src = dynamic_cast<TChartSeries*>(sources[t])) {
            list.push_back(src);
            // The source with the most points leads and gives the positions and labels; the others
            // are read at the same index.
            if (src->Count() > s->Count()) s = src;
        }
    TChartValueList* l = s->NotMandatoryValueList();
    for (int a = 0; a < s->Count(); ++a) {
        double y = CalculateMany(list, a);
        double x = l->GetValue(a);
        // CalculateMany returns the value and the list the position; a horizontal leader needs
        // them the other way round.
        if (!s->MandatoryIsY()) std::swap(x, y);
        FParent->AddXY(x, y, s->GetXLabel(a), clPlotAuto);
    }
}

KW_IMPLEMENT_CLASS(TPlotMovingFunction)
void TPlotMovingFunction::DescribeClass(TClassBuilder<TPlotMovingFunction>&) {}

TPlotMovingFunction::TPlotMovingFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    // Set through the internal method so that no recalculation is asked for during construction.
    InternalSetPeriod(1);
    OneSourceOnly = true;
}

// A period below one point counts as one, so the first output is the first point.
void TPlotMovingFunction::DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) {
    const int p = std::max(1, RoundInt(Period()));
    const int n = Source->Count();
    // The window ends at the point it belongs to: a period of 3 over five points gives results at
    // 2, 3 and 4 from the windows 0 to 2, 1 to 3 and 2 to 4. The points before the first full
    // window get no result.
    for (int i = p - 1; i < n; ++i)
        AddFunctionXY(Source->MandatoryIsY(), NotMandatorySource->GetValue(i), Calculate(Source, i - p + 1, i));
}

// ---------------------------------------------------------------------------
// Axes.
KW_IMPLEMENT_CLASS(TChartAxisPen)
void TChartAxisPen::DescribeClass(TClassBuilder<TChartAxisPen>& c) {
    c.Property("Width", [](TChartAxisPen& p) { return p.Width(); }, [](TChartAxisPen& p, int v) { p.SetWidth(v); })
        .Default(2);
}
// The width has to match the published default above, or an untouched axis pen would be stored as
// changed.
TChartAxisPen::TChartAxisPen(TNotifyEvent onChange) : TChartPen(onChange) { SetWidth(2); }

KW_IMPLEMENT_CLASS(TAxisGridPen)
void TAxisGridPen::DescribeClass(TClassBuilder<TAxisGridPen>& c) {
    c.Property("ZPosition", &TAxisGridPen::ZPosition, &TAxisGridPen::SetZ).Stored(&TAxisGridPen::IsZStored);
}
void TAxisGridPen::SetCentered(bool Value) {
    if (FCentered == Value) return;
    FCentered = Value;
    Changed();
}
void TAxisGridPen::SetZ(double Value) {
    if (FZ == Value) return;
    FZ = Value;
    Changed();
}
// The base copies the pen itself; position and centring exist only on this class and are skipped
// for another kind of pen.
void TAxisGridPen::Assign(TPersistent* Source) {
    if (auto* g = dynamic_cast<TAxisGridPen*>(Source)) {
        FCentered = g->FCentered;
        FZ = g->FZ;
    }
    TDottedGrayPen::Assign(Source);
}

KW_IMPLEMENT_CLASS(TChartAxisTitle)
void TChartAxisTitle::DescribeClass(TClassBuilder<TChartAxisTitle>& c) {
    c.Property("Angle", &TChartAxisTitle::Angle, &TChartAxisTitle::SetAngle).Stored(&TChartAxisTitle::IsAngleStored);
    c.Property("Caption", &TChartAxisTitle::Caption, &TChartAxisTitle::SetCaption);
    c.Property("Font", &TChartAxisTitle::Font, &TChartAxisTitle::SetFont);
    c.Property("Visible", &TChartAxisTitle::Visible, &TChartAxisTitle::SetVisible).Default(true);
}
TChartAxisTitle::TChartAxisTitle(TCustomAxisPanel* AChart) : TPlotCustomShape(AChart) {}
void TChartAxisTitle::SetAngle(int Value) {
    // The remainder keeps its sign, so 450 becomes 90 while -90 stays. Code that needs an angle
    // from 0 to 359 goes through PlotDrawnAngle.
    Value %= 360;
    if (FAngle == Value) return;
    FAngle = Value;
    Repaint();
}
void TChartAxisTitle::SetCaption(const AnsiString& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Repaint();
}
void TChartAxisTitle::Assign(TPersistent* Source) {
    if (auto* t = dynamic_cast<TChartAxisTitle*>(Source)) {
        FAngle = t->FAngle;
        FCaption = t->FCaption;
    }
    TPlotCustomShape::Assign(Source);
}

KW_IMPLEMENT_CLASS(TAxisItem)
void TAxisItem::DescribeClass(TClassBuilder<TAxisItem>& c) {
    using P = TAxisItem;
    c.Property("Bevel", &P::Bevel, &P::SetBevel).Default(bvNone);
    c.Property("BevelWidth", &P::BevelWidth, &P::SetBevelWidth).Default(2);
    c.Property("Color", &P::Color, &P::SetColor).Default(clWhite);
    c.Property("Font", &P::Font, &P::SetFont);
    c.Property("Gradient", &P::Gradient, &P::SetGradient).Stored(&P::HasGradient);
    c.Property("Shadow", &P::Shadow, &P::SetShadow);
    c.Property("ShapeStyle", &P::ShapeStyle, &P::SetShapeStyle).Default(fosRectangle);
    c.Property("Text", &P::Text, &P::SetText);
    c.Property("Transparency", &P::Transparency, &P::SetTransparency).Default(0);
    c.Property("Transparent", &P::Transparent, &P::SetTransparent).Default(true);
    c.Property("Value", &P::Value, &P::SetValue);
}
TAxisItem::TAxisItem(TChartAxis* AAxis) : TPlotCustomShape(AAxis ? AAxis->ParentChart() : nullptr), FAxis(AAxis) {
    // The default is changed along with the value, so a transparent label, the usual case, is not
    // stored.
    DefaultTransparent = true;
    SetTransparent(true);
    // A copy of the font as it is now; changing the axis' label font later does not reach labels
    // that already exist.
    if (AAxis) Font()->Assign(AAxis->LabelsFont());
}
void TAxisItem::SetValue(double Value) {
    if (FValue == Value) return;
    FValue = Value;
    Repaint();
}
void TAxisItem::SetText(const AnsiString& Value) {
    if (FText == Value) return;
    FText = Value;
    Repaint();
}
void TAxisItem::Assign(TPersistent* Source) {
    if (auto* i = dynamic_cast<TAxisItem*>(Source)) {
        FValue = i->FValue;
        FText = i->FText;
    }
    TPlotCustomShape::Assign(Source);
}

void TAxisItems::CreateFormat(TCustomPlotPanel* Chart) {
    // Made only once, because the axis borrows this shape's font as its label font and would be
    // left with a dead pointer if the shape were replaced.
    if (FFormat) return;
    FFormat = new TPlotShape(Chart);
    FFormat->DefaultTransparent = true;
    FFormat->SetTransparent(true);
}

TAxisItems::~TAxisItems() {
    for (auto* i : FItems) delete i;
    delete FFormat;
}
// The list owns the label it returns and frees it in Clear or in its destructor.
TAxisItem* TAxisItems::Add(double Value) {
    auto* item = new TAxisItem(FAxis);
    item->SetValue(Value);
    FItems.push_back(item);
    return item;
}
TAxisItem* TAxisItems::Add(double Value, const AnsiString& Text) {
    TAxisItem* item = Add(Value);
    item->SetText(Text);
    return item;
}
void TAxisItems::Clear() {
    for (auto* i : FItems) delete i;
    FItems.clear();
    // The axis and its chart may be missing, for instance for a list not attached to an axis.
    if (FAxis && FAxis->ParentChart()) FAxis->ParentChart()->Invalidate();
}
// The labels' values and texts only: looks given to one label stay with it.
void TAxisItems::CopyFrom(const TAxisItems& Source) {
    Clear();
    for (auto* i : Source.FItems) Add(i->Value(), i->Text());
    if (FFormat && Source.FFormat) FFormat->Assign(Source.FFormat);
}

// Gives the next larger step of the series 1, 2, 5, 10. For 0.3 the value is scaled to 3, answered
// with 5 and scaled back to 0.5. A value already in the series moves on, 2 to 5, which lets a loop
// always make progress.
double NextNiceStep(double x) {
    // Zero, negative and infinite values have no next step, so 1 is returned and callers cannot
    // loop on them.
    if (std::isinf(x) || std::isnan(x) || x <= 0) return 1;
    // Scaled by powers of ten without recursion, so no input can nest deeply; the step
    // is scaled back one power at a time, as the nested rule composes it, so 0.1 comes
    // out as the double 0.1 and an axis 0..1 keeps its top label.
    int ups = 0, downs = 0;
    while (x >= 10) {
        x *= 0.1;
        ++ups;
    }
    while (x < 1) {
        x *= 10;
        ++downs;
    }
    double step = x < 2 ? 2 : (x < 5 ? 5 : 10);
    for (; downs > 0; --downs) step = 0.1 * step;
    for (; ups > 0; --ups) step = 10 * step;
    return step;
}

KW_IMPLEMENT_CLASS(TChartAxis)
void TChartAxis::DescribeClass(TClassBuilder<TChartAxis>& c) {
    using A = TChartAxis;
    c.Property("Automatic", &A::Automatic, &A::SetAutomatic).Default(true);
    c.Property("AutomaticMaximum", &A::AutomaticMaximum, &A::SetAutomaticMaximum).Default(true);
    c.Property("AutomaticMinimum", &A::AutomaticMinimum, &A::SetAutomaticMinimum).Default(true);
    c.Property("Axis", &A::Axis, &A::SetAxis);
    c.Property("AxisValuesFormat", &A::AxisValuesFormat, &A::SetAxisValuesFormat)
        .Stored(&A::IsAxisValuesFormatStored);
    c.Property("DateTimeFormat", &A::DateTimeFormat, &A::SetDateTimeFormat);
    c.Property("ExactDateTime", &A::ExactDateTime, &A::SetExactDateTime).Default(true);
    c.Property("Grid", &A::Grid, &A::SetGrid);
    c.Property("GridCentered", &A::GridCentered, &A::SetGridCentered).Default(false);
    c.Property("Increment", &A::Increment, &A::SetDesiredIncrement).Default(0.0);
    c.Property("Inverted", &A::Inverted, &A::SetInverted).Default(false);
    c.Property("Horizontal", &A::Horizontal, &A::SetHorizontal).Stored(&A::IsPositionStored);
    c.Property("OtherSide", &A::OtherSide, &A::SetOtherSide).Stored(&A::IsPositionStored);
    c.Property("Labels", &A::Labels, &A::SetLabels).Default(true);
    c.Property("LabelsAlign", &A::LabelsAlign, &A::SetLabelsAlign).Default(alDefault);
    c.Property("LabelsAlternate", &A::LabelsAlternate, &A::SetLabelsAlternate).Default(false);
    c.Property("LabelsAngle", &A::LabelsAngle, &A::SetLabelsAngle).Default(0);
    c.Property("LabelsExponent", &A::LabelsExponent, &A::SetLabelsExponent).Default(false);
    c.Property("LabelsFont", &A::LabelsFont, &A::SetLabelsFont);
    c.Property("LabelsMultiLine", &A::LabelsMultiLine, &A::SetLabelsMultiLine).Default(false);
    c.Property("LabelsOnAxis", &A::LabelsOnAxis, &A::SetLabelsOnAxis).Default(true);
    c.Property("LabelsSeparation", &A::LabelsSeparation, &A::SetLabelsSeparation).Default(10);
    c.Property("LabelsSize", &A::LabelsSize, &A::SetLabelsSize).Default(0);
    c.Property("LabelStyle", &A::LabelStyle, &A::SetLabelStyle).Default(talAuto);
    c.Property("Logarithmic", &A::Logarithmic, &A::SetLogarithmic).Default(false);
    c.Property("LogarithmicBase", &A::LogarithmicBase, &A::SetLogarithmicBase).Default(10.0);
    c.Property("Maximum", &A::Maximum, &A::SetMaximum).Default(0.0).Stored(&A::IsMaxStored);
    c.Property("MaximumOffset", &A::MaximumOffset, &A::SetMaximumOffset).Default(0);
    c.Property("Minimum", &A::Minimum, &A::SetMinimum).Default(0.0).Stored(&A::IsMinStored);
    c.Property("MinimumOffset", &A::MinimumOffset, &A::SetMinimumOffset).Default(0);
    c.Property("MinorGrid", &A::MinorGrid, &A::SetMinorGrid);
    c.Property("MinorTickCount", &A::MinorTickCount, &A::SetMinorTickCount).Default(3);
    c.Property("MinorTickLength", &A::MinorTickLength, &A::SetMinorTickLength).Default(2);
    c.Property("MinorTicks", &A::MinorTicks, &A::SetMinorTicks);
    c.Property("StartPosition", &A::StartPosition, &A::SetStartPosition).Default(0.0);
    c.Property("EndPosition", &A::EndPosition, &A::SetEndPosition).Default(100.0);
    c.Property("PositionPercent", &A::PositionPercent, &A::SetPositionPercent).Default(0.0);
    c.Property("PositionUnits", &A::PositionUnits, &A::SetPosUnits).Default(muPercent);
    c.Property("RoundFirstLabel", &A::RoundFirstLabel, &A::SetRoundFirstLabel).Default(true);
    c.Property("TickInnerLength", &A::TickInnerLength, &A::SetTickInnerLength).Default(0);
    c.Property("TickLength", &A::TickLength, &A::SetTickLength).Default(4);
    c.Property("Ticks", &A::Ticks, &A::SetTicks);
    c.Property("TicksInner", &A::TicksInner, &A::SetTicksInner);
    c.Property("TickOnLabelsOnly", &A::TickOnLabelsOnly, &A::SetTickOnLabelsOnly).Default(true);
    c.Property("Title", &A::Title, &A::SetTitle);
    c.Property("TitleSize", &A::TitleSize, &A::SetTitleSize).Default(0);
    c.Property("Visible", &A::Visible, &A::SetVisible).Default(true);
    c.Property("ZPosition", &A::ZPosition, &A::SetZPosition).Default(0.0).Stored(&A::IsZPositionStored);
    c.Property("OnDrawLabel", &A::OnDrawLabel);
}

namespace {
TCustomAxisPanel* ChartOfCollection(TCollection* Collection) {
    return Collection ? dynamic_cast<TCustomAxisPanel*>(Collection->GetOwner()) : nullptr;
}
// Joins the collection only as the seventh or later axis of its chart.
TCollection* CustomCollection(TCollection* Collection) {
    // The first six axes are the chart's standard ones. They use the collection only to find their
    // chart and stay out of it, so they are not stored as custom axes.
    TCustomAxisPanel* chart = ChartOfCollection(Collection);
    return chart && chart->Axes() && chart->Axes()->Count() >= 6 ? Collection : nullptr;
}
}  // namespace

// Used by the collection and for the standard axes; whether the axis joins the collection is
// decided by how many the chart has already.
TChartAxis::TChartAxis(TCollection* Collection) : TCollectionItem(CustomCollection(Collection)) {
    Init(ChartOfCollection(Collection));
}

// Always joins the chart's custom axes, unlike the constructor above.
TChartAxis::TChartAxis(TCustomAxisPanel* Chart) : TCollectionItem(Chart->CustomAxes()) { Init(Chart); }

void TChartAxis::Init(TCustomAxisPanel* Chart) {
    FParentChart = Chart;
    const TNotifyEvent changed(this, &TChartAxis::PenChanged);
    FAxisPen = new TChartAxisPen(changed);
    FGrid = new TAxisGridPen(changed);
    FMinorGrid = new TChartHiddenPen(changed);
    FMinorTicks = new TDarkGrayPen(changed);
    FTicks = new TDarkGrayPen(changed);
    FTicksInner = new TDarkGrayPen(changed);
    // The format shape is made first because the label font is taken from it. The font belongs to
    // that shape, which is why the destructor does not delete it.
    FItems.CreateFormat(Chart);
    FLabelsFont = FItems.Format()->Font();
    FTitle = new TChartAxisTitle(Chart);
    FAxisValuesFormat = PlotMsg_DefValueFormat;
    // The place in this list is the axis' number: IsCustom and the stored AxisID of the tools go
    // by it.
    if (FParentChart && FParentChart->Axes()) FParentChart->Axes()->Add(this);
    // Needs the chart, which decides whether the fast converters are used.
    SetCalcPosValue();
}

TChartAxis::~TChartAxis() {
    if (FParentChart) {
        // Series placed on this axis go back to the bottom or left one, so that none is left with
        // a pointer to it.
        for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
            TChartSeries* s = FParentChart->GetSeries(t);
            if (s->CustomHorizAxis() == this) s->SetHorizAxis(aBottomAxis);
            if (s->CustomVertAxis() == this) s->SetVertAxis(aLeftAxis);
            // SetHorizAxis does nothing when the choice is already the bottom axis, and it keeps
            // the custom axis while loading. The pointer can therefore still be here and is then
            // cleared directly.
            if (s->CustomHorizAxis() == this) s->SetCustomHorizAxis(nullptr);
            if (s->CustomVertAxis() == this) s->SetCustomVertAxis(nullptr);
        }
        // Out of the chart's list before the pens go, so a drawing cannot meet a half-destroyed
        // axis.
        if (FParentChart->Axes()) FParentChart->Axes()->Remove(this);
        // Custom axes that follow this one forget it.
        for (int t = 0; FParentChart->CustomAxes() && t < FParentChart->CustomAxes()->Count(); ++t)
            if (FParentChart->CustomAxes()->Get(t)->FollowAxis == this)
                FParentChart->CustomAxes()->Get(t)->FollowAxis = nullptr;
    }
    delete FAxisPen;
    delete FGrid;
    delete FMinorGrid;
    delete FMinorTicks;
    delete FTicks;
    delete FTicksInner;
    delete FTitle;
}

bool TChartAxis::IsCustom() const {
    // Numbers 0 to 5 are the standard axes.
    return FParentChart && FParentChart->Axes() && FParentChart->Axes()->IndexOf(this) > 5;
}

void TChartAxis::Changed() {
    if (FParentChart) FParentChart->Invalidate();
}
// The small setters share these helpers, so an equal value asks for no repaint.
void TChartAxis::SetBool(bool& Field, bool Value) {
    if (Field != Value) { Field = Value; Changed(); }
}
void TChartAxis::SetInt(int& Field, int Value) {
    if (Field != Value) { Field = Value; Changed(); }
}
void TChartAxis::SetDouble(double& Field, double Value) {
    if (Field != Value) { Field = Value; Changed(); }
}
void TChartAxis::SetStr(AnsiString& Field, const AnsiString& Value) {
    if (Field != Value) { Field = Value; Changed(); }
}

void TChartAxis::Assign(TPersistent* Source) {
    auto* a = dynamic_cast<TChartAxis*>(Source);
    if (!a) {
        TCollectionItem::Assign(Source);
        return;
    }
    FAxisPen->Assign(a->FAxisPen);
    FItems.CopyFrom(a->FItems);
    FLabels = a->FLabels;
    FLabelsAlign = a->FLabelsAlign;
    FLabelsAlternate = a->FLabelsAlternate;
    FLabelsAngle = a->FLabelsAngle;
    FLabelsExponent = a->FLabelsExponent;
    // The characters are copied into this axis' own font, which still belongs to its format shape.
    FLabelsFont->Assign(a->FLabelsFont);
    FLabelsMultiLine = a->FLabelsMultiLine;
    FLabelsOnAxis = a->FLabelsOnAxis;
    FLabelsSeparation = a->FLabelsSeparation;
    FLabelsSize = a->FLabelsSize;
    FLabelStyle = a->FLabelStyle;
    FTicks->Assign(a->FTicks);
    FTicksInner->Assign(a->FTicksInner);
    FTitleSize = a->FTitleSize;
    FGrid->Assign(a->FGrid);
    FMinorTicks->Assign(a->FMinorTicks);
    FMinorGrid->Assign(a->FMinorGrid);
    FTickLength = a->FTickLength;
    FMinorTickLength = a->FMinorTickLength;
    FMinorTickCount = a->FMinorTickCount;
    FTickInnerLength = a->FTickInnerLength;
    FAxisValuesFormat = a->FAxisValuesFormat;
    FDesiredIncrement = a->FDesiredIncrement;
    // The limits are copied as fields. Going through the setters could fail halfway, when a new
    // maximum lies below the old minimum.
    FMaximumValue = a->FMaximumValue;
    FMaximumOffset = a->FMaximumOffset;
    FMinimumValue = a->FMinimumValue;
    FMinimumOffset = a->FMinimumOffset;
    FAutomatic = a->FAutomatic;
    FAutomaticMaximum = a->FAutomaticMaximum;
    FAutomaticMinimum = a->FAutomaticMinimum;
    FTitle->Assign(a->FTitle);
    FDateTimeFormat = a->FDateTimeFormat;
    FLogarithmic = a->FLogarithmic;
    FLogarithmicBase = a->FLogarithmicBase;
    FInverted = a->FInverted;
    FExactDateTime = a->FExactDateTime;
    FRoundFirstLabel = a->FRoundFirstLabel;
    FTickOnLabelsOnly = a->FTickOnLabelsOnly;
    IsDepth = a->IsDepth;
    FStartPosition = a->FStartPosition;
    FEndPosition = a->FEndPosition;
    FPositionPercent = a->FPositionPercent;
    FPosUnits = a->FPosUnits;
    FVisible = a->FVisible;
    FHorizontal = a->FHorizontal;
    FOtherSide = a->FOtherSide;
    // Depth, logarithm and direction were written directly, so the converters are chosen again at
    // the end.
    SetCalcPosValue();
}

// --- setters ----------------------------------------------------------------
void TChartAxis::SetAutomatic(bool Value) {
    SetBool(FAutomatic, Value);
    // In a stream the two single flags have values of their own and may come before this one, so
    // loading must not overwrite them.
    if (!(FParentChart && FParentChart->IsLoading())) {
        FAutomaticMinimum = Value;
        FAutomaticMaximum = Value;
    }
}
void TChartAxis::SetAutomaticMaximum(bool Value) {
    SetBool(FAutomaticMaximum, Value);
    // Automatic is true only when both ends are; switching one end off ends it, and switching the
    // second one on brings it back.
    if (!Value)
        FAutomatic = false;
    else if (FAutomaticMinimum)
        FAutomatic = true;
}
void TChartAxis::SetAutomaticMinimum(bool Value) {
    SetBool(FAutomaticMinimum, Value);
    if (!Value)
        FAutomatic = false;
    else if (FAutomaticMaximum)
        FAutomatic = true;
}
bool TChartAxis::IsAxisValuesFormatStored() const { return FAxisValuesFormat != PlotMsg_DefValueFormat; }
void TChartAxis::SetAxisValuesFormat(const AnsiString& Value) { SetStr(FAxisValuesFormat, Value); }
void TChartAxis::SetDateTimeFormat(const AnsiString& Value) { SetStr(FDateTimeFormat, Value); }
void TChartAxis::SetExactDateTime(bool Value) { SetBool(FExactDateTime, Value); }
void TChartAxis::SetDesiredIncrement(double Value) {
    if (Value < 0) throw AxisException(PlotMsg_AxisIncrementNeg);
    SetDouble(FDesiredIncrement, Value);
}
void TChartAxis::SetInverted(bool Value) { SetBool(FInverted, Value); }
void TChartAxis::SetHorizontal(bool Value) {
    SetBool(FHorizontal, Value);
    // The stored converter depends on the direction, so it must be chosen again.
    SetCalcPosValue();
}
void TChartAxis::SetOtherSide(bool Value) { SetBool(FOtherSide, Value); }
void TChartAxis::SetLabels(bool Value) {
    // The shape that carries the label format is shown and hidden with the labels, so both tell
    // the same.
    if (FItems.Format()) FItems.Format()->SetVisible(Value);
    SetBool(FLabels, Value);
}
void TChartAxis::SetLabelsAlign(TAxisLabelAlign Value) {
    if (FLabelsAlign != Value) { FLabelsAlign = Value; Changed(); }
}
void TChartAxis::SetLabelsAlternate(bool Value) { SetBool(FLabelsAlternate, Value); }
void TChartAxis::SetLabelsAngle(int Value) { SetInt(FLabelsAngle, Value % 360); }
void TChartAxis::SetLabelsExponent(bool Value) { SetBool(FLabelsExponent, Value); }
void TChartAxis::SetLabelsMultiLine(bool Value) { SetBool(FLabelsMultiLine, Value); }
void TChartAxis::SetLabelsOnAxis(bool Value) { SetBool(FLabelsOnAxis, Value); }
void TChartAxis::SetLabelsSeparation(int Value) {
    if (Value < 0) throw AxisException(PlotMsg_AxisLabelSep);
    SetInt(FLabelsSeparation, Value);
}
void TChartAxis::SetLabelsSize(int Value) { SetInt(FLabelsSize, Value); }
void TChartAxis::SetLabelStyle(TAxisLabelStyle Value) {
    if (FLabelStyle != Value) { FLabelStyle = Value; Changed(); }
}
void TChartAxis::SetLogarithmic(bool Value) {
    if (Value && !FLogarithmic) {
        // A logarithmic scale and dates exclude each other. The test looks at the series now on
        // the axis.
        if (IsDateTime()) throw AxisException(PlotMsg_AxisLogDateTime);
        // The limits are brought up to date first, or the test would judge those of the last
        // drawing. Zero is let through, because the label code replaces it.
        AdjustMaxMin();
        if (ScaleMinimum < 0 || ScaleMaximum < 0) throw AxisException(PlotMsg_AxisLogNotPositive);
    }
    SetBool(FLogarithmic, Value);
    SetCalcPosValue();
}
void TChartAxis::SetLogarithmicBase(double Value) {
    // The logarithm of the base is a divisor: a base of 1 would make it zero, and one of 0 or
    // below has none. NaN needs its own test, since it passes the comparisons.
    if (Value == 1 || Value <= 0 || std::isnan(Value)) throw AxisException(PlotMsg_AxisLogBase);
    SetDouble(FLogarithmicBase, Value);
}
void TChartAxis::SetMaximum(double Value) {
    // While a stream is read the two limits come one at a time, and the first may contradict the
    // old value of the other, so they are not compared. An end that is automatic is overwritten at
    // the next AdjustMaxMin.
    if (!(FParentChart && FParentChart->IsReading()) && Value < FMinimumValue)
        throw AxisException(PlotMsg_AxisMaxMin);
    SetDouble(FMaximumValue, Value);
}
void TChartAxis::SetMinimum(double Value) {
    if (!(FParentChart && FParentChart->IsReading()) && Value > FMaximumValue)
        throw AxisException(PlotMsg_AxisMinMax);
    SetDouble(FMinimumValue, Value);
}
void TChartAxis::SetMaximumOffset(int Value) { SetInt(FMaximumOffset, Value); }
void TChartAxis::SetMinimumOffset(int Value) { SetInt(FMinimumOffset, Value); }
void TChartAxis::SetMinorTickCount(int Value) { SetInt(FMinorTickCount, Value); }
void TChartAxis::SetMinorTickLength(int Value) { SetInt(FMinorTickLength, Value); }
void TChartAxis::SetStartPosition(double Value) { SetDouble(FStartPosition, Value); }
void TChartAxis::SetEndPosition(double Value) { SetDouble(FEndPosition, Value); }
void TChartAxis::SetPositionPercent(double Value) { SetDouble(FPositionPercent, Value); }
void TChartAxis::SetPosUnits(TPlotUnits Value) {
    if (FPosUnits != Value) { FPosUnits = Value; Changed(); }
}
void TChartAxis::SetRoundFirstLabel(bool Value) { SetBool(FRoundFirstLabel, Value); }
void TChartAxis::SetTickInnerLength(int Value) { SetInt(FTickInnerLength, Value); }
void TChartAxis::SetTickLength(int Value) { SetInt(FTickLength, Value); }
void TChartAxis::SetTickOnLabelsOnly(bool Value) { SetBool(FTickOnLabelsOnly, Value); }
void TChartAxis::SetTitleSize(int Value) { SetInt(FTitleSize, Value); }
void TChartAxis::SetVisible(bool Value) { SetBool(FVisible, Value); }
// Zero is kept as 0.01, which IsZPositionStored treats as the default for an axis on the near
// side.
void TChartAxis::SetZPosition(double Value) { SetDouble(FZPosition, Value == 0 ? 0.01 : Value); }
bool TChartAxis::IsZPositionStored() const {
    if (IsDepth) return false;
    // An axis on the other side stands at the back, so 100 is its usual place; the limit 0.011
    // leaves room for the 0.01 that stands for zero.
    return FOtherSide ? FZPosition != 100 : FZPosition > 0.011;
}

void TChartAxis::SetMinMax(double AMin, double AMax) {
    // Fixed limits switch the automatic ones off, or the next drawing would work them out anew.
    FAutomatic = FAutomaticMinimum = FAutomaticMaximum = false;
    // Limits in the wrong order are exchanged here and not refused, unlike in SetMinimum and
    // SetMaximum.
    if (AMin > AMax) std::swap(AMin, AMax);
    SetDouble(FMinimumValue, AMin);
    SetDouble(FMaximumValue, AMax);
    if (FMaximumValue - FMinimumValue < MinAxisRange) SetDouble(FMaximumValue, FMinimumValue + MinAxisRange);
    // Axes that follow this one take the new limits. They get them through this same method, so a
    // chain of followers is reached too.
    if (FParentChart && FParentChart->CustomAxes()) FParentChart->CustomAxes()->ResetScales(this);
}

void TChartAxis::Scroll(double Offset, bool CheckLimits) {
    bool go = !CheckLimits;
    if (CheckLimits && FParentChart) {
        // With limits checked, the axis moves only while there is data beyond the edge it moves
        // towards. The offset itself is not shortened, so the last step may go past the data.
        if (Offset > 0)
            go = FParentChart->InternalMinMax(this, false, FHorizontal) > FMaximumValue;
        else if (Offset < 0)
            go = FParentChart->InternalMinMax(this, true, FHorizontal) < FMinimumValue;
    }
    if (!go) return;
    // A scrolled axis keeps its own range from now on; automatic limits would jump back at the
    // next drawing.
    FAutomatic = FAutomaticMinimum = FAutomaticMaximum = false;
    FMaximumValue += Offset;
    FMinimumValue += Offset;
    Changed();
}

// --- queries ----------------------------------------------------------------
bool TChartAxis::IsDateTime() const {
    if (!FParentChart) return false;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        if (!s->Active()) continue;
        // The first active series on this axis decides for all of them.
        if (TChartValueList* l = s->ValueListOfAxis(const_cast<TChartAxis*>(this))) return l->DateTime();
    }
    return false;
}

void TChartAxis::CalcMinMax(double& AMin, double& AMax) {
    if (!FParentChart) return;
    // Only the ends that are automatic are replaced; a fixed one comes back as the caller passed
    // it.
    if (FAutomatic || FAutomaticMaximum) AMax = FParentChart->InternalMinMax(this, false, FHorizontal);
    if (FAutomatic || FAutomaticMinimum) AMin = FParentChart->InternalMinMax(this, true, FHorizontal);
}

// The limits found are stored as the axis' own and copied to the scale fields. Drawing works with
// that copy, which CalcSeriesMargins may widen without touching the limits.
void TChartAxis::AdjustMaxMin() {
    CalcMinMax(FMinimumValue, FMaximumValue);
    ScaleMaximum = FMaximumValue;
    ScaleMinimum = FMinimumValue;
    InternalCalcRange();
}

// Works out the factors the converters use. Run it whenever the scale or the pixel length changes,
// or values land in the wrong places.
void TChartAxis::InternalCalcRange() {
    ScaleRange = ScaleMaximum - ScaleMinimum;
    ScaleRangeIsZero = ScaleRange == 0;
    // With an empty range the factor is 0, and the converters answer with the middle of the axis.
    PixelsPerValue = ScaleRangeIsZero ? 0 : AxisPixels / ScaleRange;
    if (FLogarithmic) {
        // A limit of 0 or below has no logarithm; its place is taken by 0, the logarithm of 1.
        LogMinimum = ScaleMinimum > 0 ? std::log(ScaleMinimum) : 0;
        LogMaximum = ScaleMaximum > 0 ? std::log(ScaleMaximum) : 0;
        LogRange = LogMaximum - LogMinimum;
        PixelsPerLogValue = LogRange == 0 ? 0 : AxisPixels / LogRange;
    }
    DepthPixel = CalcZPos();
}

void TChartAxis::InternalCalcPositions() {
    int start = 0, size = 0;
    if (FParentChart) {
        // A depth axis runs from 0 to the depth of the 3D view, not along the chart rectangle.
        if (IsDepth) {
            start = 0;
            size = FParentChart->Width3D;
        } else if (FHorizontal) {
            start = FParentChart->ChartRect.Left;
            size = FParentChart->ChartWidth;
        } else {
            start = FParentChart->ChartRect.Top;
            size = FParentChart->ChartHeight;
        }
    }
    // Start and end are percentages of the chart's side. With the left edge at 50, a width of 400
    // and an axis from 25 to 75, it runs from pixel 150 to 350.
    StartPixel = start + RoundInt(size * 0.01 * FStartPosition);
    EndPixel = start + RoundInt(size * 0.01 * FEndPosition);
    RecalcSizeCenter();
}

void TChartAxis::RecalcSizeCenter() {
    // The length feeds the factors, so the range is calculated last.
    AxisPixels = EndPixel - StartPixel;
    CenterPixel = (StartPixel + EndPixel) / 2;
    InternalCalcRange();
}

int TChartAxis::CalcZPos() const {
    if (!FParentChart) return 0;
    // An ordinary axis is placed in depth; a depth axis is placed along the height, so its
    // percentage is taken of that.
    const int d = IsDepth ? FParentChart->ChartHeight : FParentChart->Width3D;
    return RoundInt(FZPosition * d * 0.01);
}

int TChartAxis::DepthAxisPos() const {
    if (!FParentChart) return 0;
    // A depth axis on the other side is measured up from the bottom of the chart, otherwise down
    // from the top.
    return FOtherSide ? FParentChart->ChartRect.Bottom - CalcZPos() : FParentChart->ChartRect.Top + CalcZPos();
}

void TChartAxis::AdjustMaxMinRect(const TRect& Rect) {
    // Widens the scale so that the given pixels stay free at both ends. The old range is laid on
    // the shortened axis, and the values that fall on the true ends become the new limits. A scale
    // 0 to 100 on 100 pixels with 10 free at each end gives 80 pixels, so -12.5 to 112.5.
    const int s = StartPixel, e = EndPixel;
    const int a = FHorizontal ? Rect.Left : Rect.Top;
    const int b = FHorizontal ? Rect.Right : Rect.Bottom;
    StartPixel = s + a;
    EndPixel = e - b;
    AxisPixels = EndPixel - StartPixel;
    InternalCalcRange();
    const double v1 = CalcPosPoint(s);
    const double v2 = CalcPosPoint(e);
    // The real pixel ends return before the new limits are set.
    InternalCalcPositions();
    ScaleMaximum = v1;
    ScaleMinimum = v2;
    // A vertical or an inverted axis gives the larger value first or last, so the two are put in
    // order.
    if (ScaleMinimum > ScaleMaximum) std::swap(ScaleMinimum, ScaleMaximum);
    InternalCalcRange();
}

// --- conversions -------------------------------------------------------------
void TChartAxis::SetCalcPosValue() {
    // Chooses the conversion once, so that placing a point needs no tests of the axis' kind. Call
    // it after any change of depth, logarithm, direction or fast mode, since the stored choice
    // does not follow by itself.
    if (IsDepth) {
        FCalcXPosValue = FCalcYPosValue = &TChartAxis::XPosDepth;
    } else if (FLogarithmic) {
        FCalcXPosValue = &TChartAxis::XPosLog;
        FCalcYPosValue = &TChartAxis::YPosLog;
    } else if (FParentChart && FParentChart->Axes() && FParentChart->Axes()->FastCalc()) {
        FCalcXPosValue = &TChartAxis::XPosFast;
        FCalcYPosValue = &TChartAxis::YPosFast;
    } else {
        FCalcXPosValue = &TChartAxis::XPosLimited;
        FCalcYPosValue = &TChartAxis::YPosLimited;
    }
    FCalcPosValue = FHorizontal ? FCalcXPosValue : FCalcYPosValue;
}

// The result counts from the front of the depth, so no start pixel is added.
int TChartAxis::XPosDepth(double Value) const {
    if (ScaleRangeIsZero) return CenterPixel;
    return FInverted ? RoundInt(PixelsPerValue * (ScaleMaximum - Value))
                     : RoundInt((Value - ScaleMinimum) * PixelsPerValue);
}

int TChartAxis::XPosLog(double Value) const {
    if (LogRange == 0) return CenterPixel;
    // Zero and negative values have no logarithm and are placed at the low end of the axis.
    if (Value <= 0) return FInverted ? EndPixel : StartPixel;
    const double d = FInverted ? LogMaximum - std::log(Value) : std::log(Value) - LogMinimum;
    return LimitPixel(StartPixel + PixelsPerLogValue * d);
}

// The same as XPosLog turned over, because pixels grow downwards while values grow upwards.
int TChartAxis::YPosLog(double Value) const {
    if (LogRange == 0) return CenterPixel;
    if (Value <= 0) return FInverted ? StartPixel : EndPixel;
    const double d = FInverted ? LogMaximum - std::log(Value) : std::log(Value) - LogMinimum;
    return LimitPixel(EndPixel - PixelsPerLogValue * d);
}

// The fast converter rounds the distance first, as the classic one did, but
// it is held to the pixel limit too: a far value would otherwise overflow.
int TChartAxis::XPosFast(double Value) const {
    if (ScaleRangeIsZero) return CenterPixel;
    const double a = std::nearbyint((Value - ScaleMinimum) * PixelsPerValue);
    // Distance is measured from the start, or back from the end when the axis is inverted.
    return LimitPixel(FInverted ? EndPixel - a : StartPixel + a);
}

int TChartAxis::YPosFast(double Value) const {
    if (ScaleRangeIsZero) return CenterPixel;
    const double a = std::nearbyint((Value - ScaleMinimum) * PixelsPerValue);
    return LimitPixel(FInverted ? StartPixel + a : EndPixel - a);
}

// Values far outside the scale would overflow an int, so they stop at the limit before rounding.
// NaN has no place and goes to the middle.
int TChartAxis::LimitPixel(double Pixel) const {
    if (std::isnan(Pixel)) return CenterPixel;
    if (Pixel > PlotAxisPixelLimit) return PlotAxisPixelLimit;
    if (Pixel < -PlotAxisPixelLimit) return -PlotAxisPixelLimit;
    return RoundInt(Pixel);
}

// Describes the linear conversion in a few numbers. Equal keys mean equal pixels, so a caller can
// keep positions while the key stays the same. It returns false for logarithmic, depth and fast
// conversions and for an empty range.
bool TChartAxis::PosValuesKey(bool Horizontal, TPosValuesKey& Key) const {
    const TAxisCalcPos f = Horizontal ? FCalcXPosValue : FCalcYPosValue;
    const bool limitedX = f == &TChartAxis::XPosLimited, limitedY = f == &TChartAxis::YPosLimited;
    if (!f || (!limitedX && !limitedY) || ScaleRangeIsZero) return false;
    // XPosLimited and YPosLimited with their branches taken once: from
    // StartPixel up or from EndPixel down (x - a is x + -a, bit for bit).
    const bool down = limitedX == FInverted;
    // An X axis counts from its start and a Y axis from its end, and inverting turns either round.
    // That leaves two cases, with the sign moved into the scale.
    Key.Origin = down ? EndPixel : StartPixel;
    Key.Scale = down ? -PixelsPerValue : PixelsPerValue;
    Key.Minimum = ScaleMinimum;
    Key.Limit = PlotAxisPixelLimit;
    Key.Center = CenterPixel;
    return true;
}

// Converts many values with the result XPosLimited or YPosLimited would give for each. Stride is
// the distance between two results in Out, so that x and y can be written alternately into an
// array of points.
void TChartAxis::CalcPosValues(bool Horizontal, const double* Values, int Count, int* Out, int Stride) const {
    TPosValuesKey key;
    if (!PosValuesKey(Horizontal, key)) {
        const TAxisCalcPos f = Horizontal ? FCalcXPosValue : FCalcYPosValue;
        // The kinds without a key are converted one at a time by their own method.
        for (int i = 0; i < Count; ++i) Out[static_cast<ptrdiff_t>(i) * Stride] = f ? (this->*f)(Values[i]) : 0;
        return;
    }
    // Only what the key holds is read below: a kept mapping stays right while the key does.
    const double origin = key.Origin, scale = key.Scale, minimum = key.Minimum;
    const double limit = key.Limit;
    const int limitPixel = key.Limit, center = key.Center;
    // Within the limit, adding and taking off 1.5 * 2^52 rounds to the
    // nearest whole number, halves to even, as RoundInt's nearbyint does
    // (any int limit lies far inside 2^51).
    constexpr double kRound = 6755399441055744.0;
    auto one = [&](int i) {
        // The same operations in the same order as the single conversion, so the two cannot differ
        // by a pixel.
        const double p = origin + (Values[i] - minimum) * scale;
        int v;
        if (p > limit) v = limitPixel;
        else if (p < -limit) v = -limitPixel;
        else if (p == p) v = static_cast<int>((p + kRound) - kRound);
        else v = center;
        Out[static_cast<ptrdiff_t>(i) * Stride] = v;
    };
    int i = 0;
#if defined(__SSE2__)
    // Two values at a time, the same operations in the same order; the
    // limits are whole numbers, so clamping before rounding gives them as
    // they are. A pair holding a NaN goes the plain way.
    const __m128d o = _mm_set1_pd(origin), m = _mm_set1_pd(minimum), k = _mm_set1_pd(scale);
    const __m128d hi = _mm_set1_pd(limit), lo = _mm_set1_pd(-limit), r = _mm_set1_pd(kRound);
    for (; i + 2 <= Count; i += 2) {
        const __m128d p = _mm_add_pd(o, _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(Values + i), m), k));
        // A NaN would come out of the packed clamp as a limit and not as the middle of the axis,
        // so such a pair is left to the scalar form.
        if (_mm_movemask_pd(_mm_cmpunord_pd(p, p))) {
            one(i);
            one(i + 1);
            continue;
        }
        // The sum and difference have already rounded the number, so cutting off the fraction here
        // loses nothing.
        const __m128i v = _mm_cvttpd_epi32(_mm_sub_pd(_mm_add_pd(_mm_min_pd(_mm_max_pd(p, lo), hi), r), r));
        Out[static_cast<ptrdiff_t>(i) * Stride] = _mm_cvtsi128_si32(v);
        Out[static_cast<ptrdiff_t>(i + 1) * Stride] = _mm_cvtsi128_si32(_mm_shuffle_epi32(v, 1));
    }
#endif
    // Takes the odd value at the end, or all of them where SSE2 is not available.
    for (; i < Count; ++i) one(i);
}

// With an axis from pixel 50 to 250 and a scale of 0 to 10, one unit is 20 pixels: 3 lands at 110,
// or at 190 when inverted.
int TChartAxis::XPosLimited(double Value) const {
    if (ScaleRangeIsZero) return CenterPixel;
    const double a = (Value - ScaleMinimum) * PixelsPerValue;
    return LimitPixel(FInverted ? EndPixel - a : StartPixel + a);
}

// Values rise from the bottom, so the distance is taken off the end pixel, and added to the start
// only when inverted.
int TChartAxis::YPosLimited(double Value) const {
    if (ScaleRangeIsZero) return CenterPixel;
    const double a = (Value - ScaleMinimum) * PixelsPerValue;
    return LimitPixel(FInverted ? StartPixel + a : EndPixel - a);
}

// The way back from a pixel to a value. On the axis from pixel 50 to 250 with a scale of 0 to 10,
// pixel 110 gives 60 * 10 / 200 = 3.
double TChartAxis::CalcPosPoint(int Value) const {
    if (FLogarithmic) {
        const bool startIsMax = (!FHorizontal && !FInverted) || (FHorizontal && FInverted);
        // The ends are answered from the limits themselves; going through logarithm and
        // exponential would return them slightly off.
        if (Value == StartPixel) return startIsMax ? ScaleMaximum : ScaleMinimum;
        if (Value == EndPixel) return startIsMax ? ScaleMinimum : ScaleMaximum;
        if (LogRange != 0 && AxisPixels != 0) {
            const double d = (FInverted ? EndPixel - Value : Value - StartPixel) * LogRange / AxisPixels;
            return FHorizontal ? std::exp(LogMinimum + d) : std::exp(LogMaximum - d);
        }
        return ScaleMinimum;
    }
    // An axis without length has no values to tell apart.
    if (AxisPixels < 1) return 0;
    const double a = static_cast<double>(FInverted ? EndPixel - Value : Value - StartPixel) * ScaleRange / AxisPixels;
    // A vertical axis is measured from its top, where the maximum is.
    return FHorizontal ? ScaleMinimum + a : ScaleMaximum - a;
}

int TChartAxis::CalcSizeValue(double Value) const {
    // Written as a negation so that NaN gives 0 too, as sizes of zero and below do.
    if (!(Value > 0)) return 0;
    if (FLogarithmic) return LogRange != 0 ? LimitPixel(std::log(Value) * PixelsPerLogValue) : 0;
    return ScaleRange != 0 ? LimitPixel(Value * PixelsPerValue) : 0;
}

// --- label increment -------------------------------------------------------------
// FormatFloat of the axis' format, from the texts kept while the format and
// the separators stay (values told apart by their bits, so -0 is not 0).
AnsiString TChartAxis::FormattedValue(double Value) {
    // Labels are measured, laid out and drawn with the same few values, so the last 48 texts are
    // kept.
    constexpr std::size_t kKept = 48;
    const char separators[2] = {FormatSettings.DecimalSeparator, FormatSettings.ThousandSeparator};
    // A change of format or separators makes the kept texts wrong, so they are thrown away
    // together.
    if (FLabelTextFormat != FAxisValuesFormat || FLabelTextSeparators[0] != separators[0] ||
        FLabelTextSeparators[1] != separators[1]) {
        FLabelTexts.clear();
        FLabelTextNext = 0;
        FLabelTextFormat = FAxisValuesFormat;
        FLabelTextSeparators[0] = separators[0];
        FLabelTextSeparators[1] = separators[1];
    }
    std::uint64_t bits;
    std::memcpy(&bits, &Value, sizeof bits);
    for (const TLabelText& t : FLabelTexts)
        if (t.Bits == bits) return t.Text;
    AnsiString text = FormatFloat(FAxisValuesFormat, Value);
    if (FLabelTexts.size() < kKept) {
        FLabelTexts.push_back({bits, text});
    } else {
        // The store is full, so the entry written longest ago is replaced.
        FLabelTexts[FLabelTextNext] = {bits, text};
        FLabelTextNext = (FLabelTextNext + 1) % kKept;
    }
    return text;
}

AnsiString TChartAxis::LabelValue(double Value) {
    AnsiString result;
    if (ScaleIsDateTime) {
        // A negative date is written as no text at all.
        if (Value >= 0)
            result = FormatDateTime(FDateTimeFormat.IsEmpty() ? DateTimeDefaultFormat(ScaleRange) : FDateTimeFormat,
                                    Value);
    } else {
        result = FormattedValue(Value);
    }
    // The handler may replace the text, and so it comes after the formatting. The index -1 and the
    // missing series tell it that this is a value label.
    if (FParentChart && FParentChart->OnGetAxisLabel) FParentChart->OnGetAxisLabel(this, nullptr, -1, result);
    // Each space becomes a line break, so a date and its time stand one above the other. It is
    // done last, so the handler's text is split as well.
    if (FLabelsMultiLine)
        for (char& c : result.str())
            if (c == ' ') c = PlotLineSeparator;
    return result;
}

// Gives the room one label takes along the axis, which limits how many fit. That is its width or
// its height, depending on the axis' direction and the angle of the text.
int TChartAxis::InternalLabelSize(double Value) {
    const AnsiString text = LabelValue(Value);
    int lines = 1;
    int width = 0;
    if (FParentChart && FParentChart->Canvas3D()) {
        width = FParentChart->MultiLineTextWidth(text, lines);
    } else {
        // No canvas yet: a nominal 7 pixels a character and 12 a line.
        lines = 0;
        int longest = 0, run = 0;
        for (char c : text.str()) {
            if (c == PlotLineSeparator) {
                longest = std::max(longest, run);
                run = 0;
                ++lines;
            } else {
                ++run;
            }
        }
        // The last line has no separator after it and is counted here; an empty text still takes
        // one line.
        if (run > 0 || text.IsEmpty()) ++lines;
        width = std::max(longest, run) * 7;
    }
    // The angle may be negative or above a full turn; it is brought to 0 to 359 before it is
    // compared.
    const int angle = PlotDrawnAngle(FLabelsAngle);
    const bool alongIsHeight = FHorizontal ? (angle == 90 || angle == 270) : (angle == 0 || angle == 180);
    if (!alongIsHeight) return width;
    const int fontHeight =
        FParentChart && FParentChart->Canvas3D() ? FParentChart->Canvas3D()->GetFontHeight() : 12;
    return fontHeight * std::max(lines, 1);
}

int TChartAxis::LabelWidth(double Value) {
    int lines = 1;
    if (FParentChart && FParentChart->Canvas3D()) return FParentChart->MultiLineTextWidth(LabelValue(Value), lines);
    return LabelValue(Value).Length() * 7;
}

int TChartAxis::LabelHeight(double Value) {
    int lines = 1;
    const AnsiString text = LabelValue(Value);
    if (FParentChart && FParentChart->Canvas3D()) {
        // Called only for the number of lines; the width is not needed.
        FParentChart->MultiLineTextWidth(text, lines);
        return FParentChart->Canvas3D()->GetFontHeight() * std::max(lines, 1);
    }
    return 12;
}

double TChartAxis::CalcIncrement() {
    // The widest labels are looked for at the ends of the scale and, further down, one step inside
    // them or in the middle. The step is not known yet, so the real labels cannot be measured.
    int m = std::max(InternalLabelSize(ScaleMinimum), InternalLabelSize(ScaleMaximum));
    if (FDesiredIncrement != 0) {
        m = std::max(m, InternalLabelSize(ScaleMinimum + FDesiredIncrement));
        m = std::max(m, InternalLabelSize(ScaleMaximum - FDesiredIncrement));
    } else {
        m = std::max(m, InternalLabelSize((ScaleMaximum + ScaleMinimum) * 0.5));
    }
    double i = CalcXYIncrement(m);
    // Alternating labels stand in two rows, so twice as many fit: the step is halved, or divided
    // by the base on a logarithmic axis.
    if (FLabelsAlternate) i = FLogarithmic ? i / FLogarithmicBase : i * 0.5;
    return i;
}

double TChartAxis::CalcXYIncrement(int MaxLabelSize) {
    int n = 1;
    if (MaxLabelSize > 0) {
        // The separation is a percentage of the label's size. A label of 36 pixels with 10 per
        // cent takes 36 + 4 = 40, so a room of 400 holds ten.
        if (FLabelsSeparation > 0) MaxLabelSize += RoundInt(FLabelsSeparation * 0.01 * MaxLabelSize);
        n = RoundInt(static_cast<double>(LabelsRoom()) / MaxLabelSize);
    }
    return CalcLabelsIncrement(n);
}

// The room the labels share along the axis. A rotated 3D view draws the axis
// shorter on the screen than its length in the chart (the labels are written
// at its projected points, at their own size): the room is then the axis'
// projected extent across the screen (x for a horizontal axis, y for a
// vertical one), taken back to the chart's scale when texts follow the zoom,
// and never more than the axis' length.
int TChartAxis::LabelsRoom() const {
    // Only a freely rotated 3D view shortens the axis on the screen; in the other cases its own
    // length is the room.
    if (IsDepth || !FParentChart || !FParentChart->View3D()) return AxisPixels;
    const TView3DOptions* view = FParentChart->View3DOptions();
    TCanvas3D* canvas = FParentChart->Canvas3D();
    if (!view || view->Orthogonal() || !canvas) return AxisPixels;
    // Both ends are projected at the depth where the axis is drawn.
    const TPoint a = FHorizontal ? canvas->Calculate3DPosition(StartPixel, AxisLinePos, DepthPixel)
                                 : canvas->Calculate3DPosition(AxisLinePos, StartPixel, DepthPixel);
    const TPoint b = FHorizontal ? canvas->Calculate3DPosition(EndPixel, AxisLinePos, DepthPixel)
                                 : canvas->Calculate3DPosition(AxisLinePos, EndPixel, DepthPixel);
    double room = FHorizontal ? std::abs(b.x - a.x) : std::abs(b.y - a.y);
    if (view->ZoomText() && view->Zoom() > 0) room = room * 100.0 / view->Zoom();
    // Foreshortening can only take room away, so the axis' length stays the upper bound.
    return AxisPixels > 0 ? std::min(AxisPixels, RoundInt(room)) : AxisPixels;
}

double TChartAxis::RoundLogPower(double Value) const {
    if (!(Value > 0)) return Value;
    // Rounds the exponent, not the number: 300 with base 10 has the exponent 2.48, which becomes 2
    // and gives 100. The turning point therefore lies near 316, not at 550.
    return std::pow(FLogarithmicBase, std::nearbyint(std::log(Value) / std::log(FLogarithmicBase)));
}

// The next larger label step. A logarithmic base below one would shrink the
// step for ever; it grows by the inverse base instead.
double TChartAxis::GrowIncrement(double Value) const {
    if (FLogarithmic) {
        const double base = FLogarithmicBase > 1 ? FLogarithmicBase : 1 / FLogarithmicBase;
        const double next = Value * base;
        // When the product no longer grows, for example from infinity, the plain rule takes over,
        // so the caller's loop still makes progress.
        return next > Value ? next : NextNiceStep(Value);
    }
    return NextNiceStep(Value);
}

double TChartAxis::CalcLabelsIncrement(int MaxNumLabels) {
    // No room for even one label gives the smallest step; the label walk then refuses it as too
    // many.
    if (MaxNumLabels < 1) return ScaleIsDateTime ? DateTimeStep[dtOneMicroSecond] : MinAxisIncrement;
    if (ScaleIsDateTime) return CalcDateTimeIncrement(MaxNumLabels);
    // A range that is not a number counts as no range, so the loop below has
    // something to end on.
    const double range = std::isfinite(ScaleRange) ? ScaleRange : 0;
    double i;
    if (FDesiredIncrement > 0) {
        i = FDesiredIncrement;
    } else if (range == 0) {
        i = 1;
    } else {
        // Starts a little finer than allowed and is widened below to a round number. For a range
        // of 100 and six labels, 100 / 7 = 14.3 gives seven steps, one too many, so the step
        // becomes 20 and five remain.
        i = std::fabs(range) / (MaxNumLabels + 1);
        if (FLogarithmic) i = RoundLogPower(i);
        if (range >= 1 && FParentChart) {
            for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
                TChartSeries* s = FParentChart->GetSeries(t);
                if (!s->Active() || !s->AssociatedToAxis(this)) continue;
                // Looks for a series whose points are placed along this axis. If they are few
                // enough to get a label each, steps below 1 would fall between them.
                const bool xDirection = s->MandatoryIsY() == FHorizontal;
                if (xDirection && s->Count() <= MaxNumLabels) {
                    i = std::max(i, 1.0);
                    break;
                }
            }
        }
    }
    // Catches zero and NaN, by which the loop below could not divide sensibly.
    if (!(i > 0)) i = MinAxisIncrement;
    // Without a separation the labels may stand as close as they like, and the step is not
    // widened.
    if (FLabelsSeparation >= 1) {
        int n = MaxNumLabels + 1;
        // Each turn at least doubles i, so the loop ends within about 2100
        // turns for any double; the bound is a last guard.
        for (int guard = 0; guard < 4000; ++guard) {
            const double t = range / i;
            // A quotient beyond the range of an int cannot be rounded to one, so the step grows
            // without being counted.
            if (std::fabs(t) < 2147483647.0) {
                n = RoundInt(t);
                if (n > MaxNumLabels) i = GrowIncrement(i);
            } else {
                i = GrowIncrement(i);
            }
            // Stops when the labels fit, when the step exceeds the range or when it has run off to
            // infinity.
            if (n <= MaxNumLabels || i > range || std::isinf(i)) break;
        }
    }
    if (std::isinf(i)) return range;
    return std::max(MinAxisIncrement, i);
}

double TChartAxis::CalcDateTimeIncrement(int MaxNumLabels) {
    const double micro = DateTimeStep[dtOneMicroSecond];
    const double range = std::isfinite(ScaleRange) ? ScaleRange : 0;
    // Never finer than a microsecond, even when a smaller step was asked for.
    double i = std::max(micro, FDesiredIncrement);
    if (i > 0 && MaxNumLabels > 0) {
        // Caps the number of steps at a million, which keeps the rounding below within an int and
        // the loop short.
        if (range / i > 1000000) i = range / 1000000;
        // Three rules widen the step: the series 1, 2, 5 below a second, calendar units from a
        // second up, and doubling from a year on, where no larger unit follows.
        for (int guard = 0; guard < 4000 && RoundInt(range / i) > MaxNumLabels; ++guard) {
            if (i >= DateTimeStep[dtOneYear])
                i *= 2;
            else if (i >= DateTimeStep[dtOneSecond])
                i = NextDateTimeStep(i);
            else
                i = NextNiceStep(i);
        }
    }
    return std::max(micro, i);
}

// --- positions ----------------------------------------------------------------
int TChartAxis::GetRectangleEdge(const TRect& R) const {
    // The side the axis stands on: bottom or left, and top or right on the other side.
    if (FHorizontal) return FOtherSide ? R.Top : R.Bottom;
    return FOtherSide ? R.Right : R.Left;
}

int TChartAxis::ApplyPosition(int Pos, const TRect& R) const {
    // Moves the axis from its side into the rectangle, by pixels or by a percentage. A bottom axis
    // at 300 in a rectangle 200 high, set to 25 per cent, moves up 50 to 250. An axis on the other
    // side moves the opposite way.
    if (FPositionPercent == 0) return Pos;
    int d = FPosUnits == muPixels
                ? RoundInt(FPositionPercent)
                : RoundInt(FPositionPercent * 0.01 * (FHorizontal ? R.Bottom - R.Top : R.Right - R.Left));
    if (FOtherSide) d = -d;
    return FHorizontal ? Pos - d : Pos + d;
}

int TChartAxis::InflateAxisPos(int Value, int Amount) const {
    // Moves outwards from the chart: up for the top axis, left for the left one, down or right for
    // the others.
    const bool minus = FHorizontal ? FOtherSide : !FOtherSide;
    return minus ? Value - Amount : Value + Amount;
}

void TChartAxis::InflateAxisRect(TRect& R, int Size) const {
    // Makes room for the axis by taking Size off the rectangle at the side it stands on.
    if (FHorizontal) {
        if (FOtherSide)
            R.Top += Size;
        else
            R.Bottom -= Size;
    } else {
        if (FOtherSide)
            R.Right -= Size;
        else
            R.Left += Size;
    }
}

int TChartAxis::SizeTickAxis() const {
    int r = FAxisPen->Visible() ? FAxisPen->Width() + 1 : 0;
    if (FTicks->Visible()) r += FTickLength;
    // Minor ticks share the room of the longer parts. A pen of width 2 counts 3, ticks of 4 make
    // 7, and minor ticks of 2 change nothing.
    if (FMinorTicks->Visible()) r = std::max(r, FMinorTickLength);
    return r;
}

TRect TChartAxis::AxisRect() const {
    const int s = std::min(StartPixel, EndPixel), e = std::max(StartPixel, EndPixel);
    int a, b;
    // The labels may lie on either side of the line, so the band is built in the right order; the
    // extra gap goes to the far side.
    if (LabelsPos < AxisLinePos) {
        a = LabelsPos;
        b = AxisLinePos + PlotAxisClickGap;
    } else {
        a = AxisLinePos - PlotAxisClickGap;
        b = LabelsPos;
    }
    return FHorizontal ? TRect{s, a, e, b} : TRect{a, s, b, e};
}

// The band is where the axis is drawn: in 3D at the front, or at the back
// for an axis on the other side.
bool TChartAxis::Clicked(int X, int Y) {
    // A hidden axis keeps its last positions, which must not be hit.
    if (!FParentChart || !FParentChart->IsAxisVisible(this)) return false;
    TRect r = AxisRect();
    if (FParentChart->View3D())
        if (TCanvas3D* canvas = FParentChart->Canvas3D())
            r = canvas->CalcRect3D(r, FOtherSide ? FParentChart->Width3D : 0);
    return PointInRect(r, X, Y);
}

KW_IMPLEMENT_CLASS(TChartDepthAxis)
void TChartDepthAxis::DescribeClass(TClassBuilder<TChartDepthAxis>& c) {
    c.Property("Visible", &TChartDepthAxis::Visible, &TChartDepthAxis::SetVisible).Default(false);
}

// The base constructor chose the converters before this was known to be a depth axis, so they are
// chosen again after the flag is set.
TChartDepthAxis::TChartDepthAxis(TCollection* Collection) : TChartAxis(Collection) {
    IsDepth = true;
    InternalSetVisible(false);
    SetCalcPosValue();
}

void TChartDepthAxis::SetInverted(bool Value) {
    TChartAxis::SetInverted(Value);
    if (TCustomAxisPanel* chart = ParentChart()) {
        TChartAxis* other = this == chart->DepthAxis() ? static_cast<TChartAxis*>(chart->DepthTopAxis())
                                                       : static_cast<TChartAxis*>(chart->DepthAxis());
        // The chart has two depth axes that must agree on the direction. The internal setter is
        // used because the public one would come back to this axis.
        if (other && other != this) other->InternalSetInverted(Value);
    }
}

// ---------------------------------------------------------------------------
// Engine lists.
int TCustomSeriesList::Add(TChartSeries* Series) {
    FItems.push_back(Series);
    return Count() - 1;
}
void TCustomSeriesList::Insert(int Index, TChartSeries* Series) {
    // An index outside the list is pulled to the nearest end instead of failing.
    FItems.insert(FItems.begin() + std::clamp(Index, 0, Count()), Series);
}
void TCustomSeriesList::Delete(int Index) {
    // Remove passes on the -1 of a series it did not find, so an index out of range has to do
    // nothing.
    if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}
int TCustomSeriesList::Remove(TChartSeries* Series) {
    const int i = IndexOf(Series);
    Delete(i);
    return i;
}
int TCustomSeriesList::IndexOf(const TChartSeries* Series) const {
    for (int t = 0; t < Count(); ++t)
        if (FItems[static_cast<size_t>(t)] == Series) return t;
    return -1;
}
void TCustomSeriesList::Exchange(int a, int b) {
    // The positions are checked, and a wrong one raises an exception instead of writing past the
    // list.
    std::swap(FItems.at(static_cast<size_t>(a)), FItems.at(static_cast<size_t>(b)));
}
void TCustomSeriesList::ClearValues() {
    // Walks a copy, since clearing raises events whose handlers may add or remove series.
    for (TChartSeries* s : std::vector<TChartSeries*>(FItems)) s->Clear();
}
void TCustomSeriesList::FillSampleValues(int NumValues) {
    for (TChartSeries* s : std::vector<TChartSeries*>(FItems)) s->FillSampleValues(NumValues);
}

KW_IMPLEMENT_CLASS(TSeriesGroup)
void TSeriesGroup::DescribeClass(TClassBuilder<TSeriesGroup>& c) {
    c.Property("Name", &TSeriesGroup::Name);
    c.Property("Active", &TSeriesGroup::Active, &TSeriesGroup::SetActive).Default(gaYes);
}
TSeriesGroup::TSeriesGroup(TCollection* Collection) : TCollectionItem(Collection) {
    // The list is made with the chart that owns the collection, which ResolveSeriesNames later
    // asks for the series.
    TCustomAxisPanel* chart = Collection ? dynamic_cast<TCustomAxisPanel*>(Collection->GetOwner()) : nullptr;
    FSeries = new TCustomSeriesList(chart);
}
TSeriesGroup::~TSeriesGroup() { delete FSeries; }
void TSeriesGroup::Assign(TPersistent* Source) {
    if (auto* g = dynamic_cast<TSeriesGroup*>(Source)) {
        Name = g->Name;
        // The group refers to the same series as the source; they are not copied.
        SetSeries(*g->FSeries);
        FPendingNames = g->FPendingNames;
        FHasPendingNames = g->FHasPendingNames;
        return;
    }
    TCollectionItem::Assign(Source);
}
void TSeriesGroup::DefineProperties(TFiler* Filer) {
    TCollectionItem::DefineProperties(Filer);
    Filer->DefineProperty(
        "Series",
        [this](TReader* r) {
            // The series may not have been read yet, so their names are kept until
            // ResolveSeriesNames is called from the chart's Loaded.
            FPendingNames.clear();
            FHasPendingNames = true;
            r->ReadListBegin();
            while (!r->EndOfList()) FPendingNames.push_back(r->ReadString());
            r->ReadListEnd();
        },
        [this](TWriter* w) {
            w->WriteListBegin();
            for (int t = 0; t < FSeries->Count(); ++t) w->WriteString((*FSeries)[t]->Name());
            w->WriteListEnd();
        },
        FSeries->Count() > 0);
}
// A name that no series of the chart has is left out.
void TSeriesGroup::ResolveSeriesNames() {
    if (!FHasPendingNames) return;
    // The flag is cleared first, so a group is resolved once for each reading.
    FHasPendingNames = false;
    const std::vector<AnsiString> names = std::move(FPendingNames);
    FPendingNames.clear();
    TCustomAxisPanel* chart = FSeries->Owner();
    if (!chart) return;
    // The stored names replace what the group held before.
    FSeries->Clear();
    for (const AnsiString& name : names)
        for (int t = 0; t < chart->SeriesCount(); ++t)
            if (SameText(chart->GetSeries(t)->Name(), name)) {
                FSeries->Add(chart->GetSeries(t));
                break;
            }
}
void TSeriesGroup::SetSeries(const TCustomSeriesList& List) {
    // The list only refers to the series, so emptying it frees none of them.
    FSeries->Clear();
    for (int t = 0; t < List.Count(); ++t) FSeries->Add(List[t]);
}
TSeriesGroupActive TSeriesGroup::Active() const {
    int active = 0;
    for (int t = 0; t < FSeries->Count(); ++t)
        if ((*FSeries)[t]->Active()) ++active;
    // An empty group counts as active, since no member is switched off.
    if (active == FSeries->Count()) return gaYes;
    return active == 0 ? gaNo : gaSome;
}
void TSeriesGroup::SetActive(TSeriesGroupActive Value) {
    // A mixed state describes a group but cannot be imposed on it, so it is ignored.
    if (Value == gaSome || Value == Active()) return;
    for (int t = 0; t < FSeries->Count(); ++t) (*FSeries)[t]->SetActive(Value == gaYes);
}

KW_IMPLEMENT_CLASS(TCustomSeriesList)
void TCustomSeriesList::DescribeClass(TClassBuilder<TCustomSeriesList>&) {}
KW_IMPLEMENT_CLASS(TChartSeriesList)
void TChartSeriesList::DescribeClass(TClassBuilder<TChartSeriesList>& c) {
    c.Property("Groups", &TChartSeriesList::Groups, &TChartSeriesList::SetGroups).Stored(&TChartSeriesList::HasGroups);
}
// The groups only: the series themselves belong to the chart.
void TChartSeriesList::Assign(TPersistent* Source) {
    if (auto* list = dynamic_cast<TChartSeriesList*>(Source)) {
        FGroups->Assign(list->FGroups);
        return;
    }
    TCustomSeriesList::Assign(Source);
}

KW_IMPLEMENT_CLASS(TSeriesGroups)
void TSeriesGroups::DescribeClass(TClassBuilder<TSeriesGroups>&) {}
int TSeriesGroups::Contains(TChartSeries* Series) const {
    // Gives the number of the first group that holds the series, or -1.
    for (int t = 0; t < Count(); ++t)
        if (Get(t)->Series()->IndexOf(Series) >= 0) return t;
    return -1;
}

TChartSeriesList::TChartSeriesList(TCustomAxisPanel* AOwner) : TCustomSeriesList(AOwner) {
    FGroups = new TSeriesGroups(AOwner);
}
TChartSeriesList::~TChartSeriesList() { delete FGroups; }
TSeriesGroup* TChartSeriesList::AddGroup(const AnsiString& Name) {
    auto* g = static_cast<TSeriesGroup*>(FGroups->Add());
    g->Name = Name;
    return g;
}
bool TChartSeriesList::AllActive() const {
    for (int t = 0; t < Count(); ++t)
        if (!Get(t)->Active()) return false;
    return true;
}
void TChartSeriesList::SetAllActive(bool Value) {
    for (int t = 0; t < Count(); ++t) Get(t)->SetActive(Value);
}

int TChartAxes::IndexOf(const TChartAxis* Axis) const {
    for (int t = 0; t < Count(); ++t)
        if (FItems[static_cast<size_t>(t)] == Axis) return t;
    return -1;
}
void TChartAxes::Remove(TChartAxis* Axis) {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Axis), FItems.end());
}
void TChartAxes::Clear() {
    while (!FItems.empty()) {
        TChartAxis* a = FItems.back();
        // Taken off before the delete, because the axis' destructor also removes itself from this
        // list and then finds nothing to do.
        FItems.pop_back();
        delete a;
    }
}
TChartAxis* TChartAxes::Left() const { return FChart->LeftAxis(); }
TChartAxis* TChartAxes::Top() const { return FChart->TopAxis(); }
TChartAxis* TChartAxes::Right() const { return FChart->RightAxis(); }
TChartAxis* TChartAxes::Bottom() const { return FChart->BottomAxis(); }
TChartAxis* TChartAxes::Depth() const { return FChart->DepthAxis(); }
TChartAxis* TChartAxes::DepthTop() const { return FChart->DepthTopAxis(); }
TChartDepthAxis* TChartAxes::GetDepthAxis() const { return FChart->DepthAxis(); }
void TChartAxes::SetFastCalc(bool Value) {
    FFastCalc = Value;
    // Each axis holds its own choice of converter, so the new setting must be brought to all of
    // them.
    for (TChartAxis* a : FItems) a->SetCalcPosValue();
}
bool TChartAxes::Behind() const { return FChart->AxisBehind(); }
// The list stands in for the chart here; the setting itself lives there, so both ways of setting
// it agree.
void TChartAxes::SetBehind(bool Value) { FChart->SetAxisBehind(Value); }
bool TChartAxes::Visible() const { return FChart->AxisVisible(); }
void TChartAxes::SetVisible(bool Value) { FChart->SetAxisVisible(Value); }
void TChartAxes::Reset() {
    for (TChartAxis* a : FItems) a->SetAutomatic(true);
}
void TChartAxes::Hide() { SetVisible(false); }

KW_IMPLEMENT_CLASS(TChartCustomAxes)
void TChartCustomAxes::DescribeClass(TClassBuilder<TChartCustomAxes>&) {}
TChartCustomAxes::TChartCustomAxes(TCustomAxisPanel* AOwner) : TOwnedCollection(AOwner, TChartAxis::StaticClass()) {}
void TChartCustomAxes::ResetScales(TChartAxis* Axis) {
    for (int t = 0; t < Count(); ++t) {
        TChartAxis* a = Get(t);
        // An axis told to follow itself is skipped, or the two methods would call each other
        // without end.
        if (a->FollowAxis == Axis && a != Axis) a->SetMinMax(Axis->Minimum(), Axis->Maximum());
    }
}

KW_IMPLEMENT_CLASS(TPlotCustomDesigner)
void TPlotCustomDesigner::DescribeClass(TClassBuilder<TPlotCustomDesigner>&) {}

// ---------------------------------------------------------------------------
// The axis panel.
KW_IMPLEMENT_CLASS(TCustomAxisPanel)
void TCustomAxisPanel::DescribeClass(TClassBuilder<TCustomAxisPanel>& c) {
    using P = TCustomAxisPanel;
    c.Property("AxisBehind", &P::AxisBehind, &P::SetAxisBehind).Default(true);
    c.Property("AxisVisible", &P::AxisVisible, &P::SetAxisVisible).Default(true);
    c.Property("BottomAxis", &P::BottomAxis, &P::SetBottomAxis);
    c.Property("Chart3DPercent", &P::Chart3DPercent, &P::Set3DPercent).Default(15);
    c.Property("ClipPoints", &P::ClipPoints, &P::SetClipPoints).Default(true);
    // Written only for a palette of the list in use.
    c.Property("ColorPaletteIndex", &P::ColorPaletteIndex, &P::SetColorPaletteIndex)
        .Stored([](const P& p) { return p.ColorPaletteIndex() > 0; });
    c.Property("CustomAxes", &P::CustomAxes, &P::SetCustomAxes);
    c.Property("DepthAxis", &P::DepthAxis, &P::SetDepthAxis);
    c.Property("DepthTopAxis", &P::DepthTopAxis, &P::SetDepthTopAxis);
    c.Property("LeftAxis", &P::LeftAxis, &P::SetLeftAxis);
    c.Property("MaxPointsPerPage", &P::MaxPointsPerPage, &P::SetMaxPointsPerPage).Default(0);
    c.Property("Page", &P::Page, &P::SetPage).Default(1);
    c.Property("RightAxis", &P::RightAxis, &P::SetRightAxis);
    c.Property("ScaleLastPage", &P::ScaleLastPage, &P::SetScaleLastPage).Default(true);
    c.Property("SeriesList", &P::SeriesList, &P::SetSeriesList);
    c.Property("TopAxis", &P::TopAxis, &P::SetTopAxis);
    c.Property("View3DWalls", &P::View3DWalls, &P::SetView3DWalls).Default(true);
    c.Property("OnPageChange", &P::OnPageChange);
    c.Property("OnBeforeDrawChart", &P::OnBeforeDrawChart);
    c.Property("OnBeforeDrawAxes", &P::OnBeforeDrawAxes);
    c.Property("OnBeforeDrawSeries", &P::OnBeforeDrawSeries);
}

TChartAxis* TCustomAxisPanel::NewStandardAxis(bool Depth) {
    // The collection is passed only so that the axis can find its chart; the first six do not join
    // it.
    return Depth ? new TChartDepthAxis(FCustomAxes) : new TChartAxis(FCustomAxes);
}

TCustomAxisPanel::TCustomAxisPanel(TComponent* AOwner) : TCustomPlotPanelExtended(AOwner) {
    // Nothing may be drawn until the axes exist; the last line of the constructor switches
    // repaints on again.
    AutoRepaint = false;
    FSeriesList = new TChartSeriesList(this);
    FTools = new TChartTools(this);
    // The list must exist before the first axis is made, because the axes enter themselves into
    // it.
    FAxes = new TChartAxes(this);
    FCustomAxes = new TChartCustomAxes(this);
    FCustomAxes->SetPropName("CustomAxes");
    // The order of creation fixes the numbers: top 0, bottom 1, left 2, right 3, depth 4 and upper
    // depth 5. Stored axis numbers and the layout loop in CalcAxesRoom depend on it.
    FTopAxis = NewStandardAxis(false);
    FTopAxis->SetHorizontal(true);
    FTopAxis->SetOtherSide(true);
    // The top and right axes stand at the back of the 3D view, and their grids start there as
    // well.
    FTopAxis->SetZPosition(100);
    FTopAxis->Grid()->SetZ(100);
    // The default is moved along, so the stream does not treat this starting place as a change.
    FTopAxis->Grid()->DefaultZ = 100;
    FBottomAxis = NewStandardAxis(false);
    FBottomAxis->SetHorizontal(true);
    FLeftAxis = NewStandardAxis(false);
    // Titles beside the chart are turned to run along it, and the matching default keeps them out
    // of the stream.
    FLeftAxis->Title()->DefaultAngle = 90;
    FLeftAxis->Title()->SetAngle(90);
    FRightAxis = NewStandardAxis(false);
    FRightAxis->Title()->DefaultAngle = 270;
    FRightAxis->Title()->SetAngle(270);
    FRightAxis->SetOtherSide(true);
    FRightAxis->SetZPosition(100);
    FRightAxis->Grid()->SetZ(100);
    FRightAxis->Grid()->DefaultZ = 100;
    FDepthAxis = static_cast<TChartDepthAxis*>(NewStandardAxis(true));
    FDepthAxis->SetOtherSide(true);
    FDepthTopAxis = static_cast<TChartDepthAxis*>(NewStandardAxis(true));
    AutoRepaint = true;
}

TCustomAxisPanel::~TCustomAxisPanel() {
    // Freeing the series below must not reach the listeners.
    Destroying();
    // Series being freed test this state before they ask for a repaint.
    FDestroying = true;
    AutoRepaint = false;
    // No tool may reach an axis once the axes are gone.
    for (int t = 0; t < FTools->Count(); ++t)
        if (auto* tool = dynamic_cast<TPlotCustomToolAxis*>(FTools->Get(t))) tool->InternalClearAxis();
    // The series go while axes, lists and tools still exist, because leaving the chart uses them.
    FreeAllSeries();
    TChartCustomAxes* custom = FCustomAxes;
    // The pointer is cleared first, so that the axes' destructors find no collection to search for
    // followers.
    FCustomAxes = nullptr;
    delete custom;   // the custom axes leave Axes as they go
    // What remains are the standard axes, which no collection owns.
    FAxes->Clear();
    delete FAxes;
    FAxes = nullptr;
    delete FSeriesList;
    FSeriesList = nullptr;
    delete Designer;
    Designer = nullptr;
    TChartTools* tools = FTools;
    // The tools are deleted while FTools is still set, since each one takes itself out of that
    // list as it goes.
    tools->Clear();
    FTools = nullptr;
    delete tools;
}

int TCustomAxisPanel::CountActiveSeries() const {
    int r = 0;
    for (int t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active()) ++r;
    return r;
}

TChartSeries* TCustomAxisPanel::AddSeries(TChartSeries* ASeries) {
    // The series starts the exchange: it leaves its old chart and then calls InternalAddSeries on
    // this one.
    ASeries->SetParentChart(this);
    return ASeries;
}

TChartSeries* TCustomAxisPanel::AddSeries(TClass SeriesClass) {
    // The new series belongs to the chart's owner, not to the chart, so it is freed with the form
    // or module that holds both.
    auto* s = dynamic_cast<TChartSeries*>(SeriesClass->CreateComponent(Owner()));
    if (!s) return nullptr;
    return AddSeries(s);
}

void TCustomAxisPanel::InternalAddSeries(TChartSeries* ASeries) {
    if (FSeriesList->IndexOf(ASeries) >= 0) return;
    // The base method is called by name because it only sets the pointer; the series' own version
    // would come back here.
    ASeries->TCustomChartElement::SetParentChart(this);
    ASeries->Marks()->SetParent(this);
    // Runs before the series is listed, so the search for a free colour does not meet the series
    // itself.
    ASeries->Added();
    FSeriesList->Add(ASeries);
    BroadcastSeriesEvent(ASeries, seAdd);
    Invalidate();
}

void TCustomAxisPanel::RemoveSeries(TChartSeries* ASeries) { RemoveSeries(FSeriesList->IndexOf(ASeries)); }

void TCustomAxisPanel::RemoveSeries(int Index) {
    if (Index < 0 || Index >= SeriesCount()) return;
    TChartSeries* s = GetSeries(Index);
    // Listeners hear of it while the series is still in place and can be asked for its data.
    BroadcastSeriesEvent(s, seRemove);
    s->Removed();
    FSeriesList->Delete(Index);
    // A group must not keep a series that has left the chart.
    for (int g = 0; g < FSeriesList->Groups()->Count(); ++g) FSeriesList->Groups()->Get(g)->Series()->Remove(s);
    Invalidate();
}

void TCustomAxisPanel::FreeAllSeries(TClass SeriesClass) {
    // Goes backwards, so that removing one does not move those still to come.
    for (int t = SeriesCount() - 1; t >= 0; --t) {
        // Freeing a series can take others with it, after which this number may no longer exist.
        if (t >= SeriesCount()) continue;
        TChartSeries* s = GetSeries(t);
        if (SeriesClass && !s->InheritsFrom(SeriesClass)) continue;
        // Leaves the chart first, so that the series is whole while listeners and groups are told.
        s->SetParentChart(nullptr);
        delete s;
    }
}

void TCustomAxisPanel::ExchangeSeries(int a, int b) {
    TChartSeries* s1 = GetSeries(a);
    TChartSeries* s2 = GetSeries(b);
    FSeriesList->Exchange(a, b);
    // Components are stored in the order of their owner. Without this exchange the old order would
    // return when the chart is loaded.
    if (s1->Owner() && s1->Owner() == s2->Owner()) {
        const int i1 = s1->ComponentIndex(), i2 = s2->ComponentIndex();
        s1->SetComponentIndex(i2);
        s2->SetComponentIndex(i1);
    }
    // If both series are in the same group they change places there too.
    const int g = FSeriesList->Groups()->Contains(GetSeries(a));
    if (g >= 0) {
        TCustomSeriesList* list = FSeriesList->Groups()->Get(g)->Series();
        const int i1 = list->IndexOf(s1), i2 = list->IndexOf(s2);
        if (i1 >= 0 && i2 >= 0) list->Exchange(i1, i2);
    }
    BroadcastSeriesEvent(nullptr, seSwap);
    Invalidate();
}

void TCustomAxisPanel::ExchangeSeries(TChartSeries* a, TChartSeries* b) {
    ExchangeSeries(FSeriesList->IndexOf(a), FSeriesList->IndexOf(b));
}

int TCustomAxisPanel::GetMaxValuesCount() const {
    int r = 0;
    for (int t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active()) r = std::max(r, GetSeries(t)->Count());
    return r;
}

TChartSeries* TCustomAxisPanel::SeriesLegend(int Index, bool OnlyActive) {
    int n = 0;
    for (int t = 0; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        // Counts only the series the legend shows, so Index is a row of the legend and not a
        // series number.
        if (s->ShowInLegend() && (!OnlyActive || s->Active())) {
            if (n == Index) return s;
            ++n;
        }
    }
    return nullptr;
}

AnsiString TCustomAxisPanel::SeriesTitleLegend(int Index, bool OnlyActive) {
    TChartSeries* s = SeriesLegend(Index, OnlyActive);
    return s ? SeriesTitleOrName(s) : AnsiString();
}

TChartSeries* TCustomAxisPanel::GetAxisSeries(TChartAxis* Axis) const {
    // Two passes: active series count first, and hidden ones are considered only if no active
    // series uses the axis. The scale so keeps its meaning when everything is switched off.
    bool anyActive = false;
    for (int t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active() && GetSeries(t)->AssociatedToAxis(Axis)) anyActive = true;
    for (int t = 0; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        if ((s->Active() || !anyActive) && s->AssociatedToAxis(Axis)) return s;
    }
    return nullptr;
}

TChartSeries* TCustomAxisPanel::GetAxisSeriesMaxPoints(TChartAxis* Axis) const {
    bool anyActive = false;
    for (int t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active() && GetSeries(t)->AssociatedToAxis(Axis)) anyActive = true;
    TChartSeries* best = nullptr;
    for (int t = 0; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        // Of several series with equally many points, the first in the list stays.
        if ((s->Active() || !anyActive) && s->AssociatedToAxis(Axis) && (!best || s->Count() > best->Count()))
            best = s;
    }
    return best;
}

bool TCustomAxisPanel::NoActiveSeries(TChartAxis* Axis) const {
    for (int t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active() && GetSeries(t)->AssociatedToAxis(Axis)) return false;
    return true;
}

bool TCustomAxisPanel::HasActiveSeries(TChartAxis* Axis, bool Default) const {
    bool anyActive = false;
    for (int t = 0; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        if (!s->Active()) continue;
        anyActive = true;
        // A series that is drawn without axes, met before one that uses this axis, hides the axis.
        if (!s->UseAxis()) return false;
        if (s->AssociatedToAxis(Axis)) return true;
    }
    // With no active series at all the caller decides; with active ones on other axes the answer
    // is no.
    return anyActive ? false : Default;
}

int TCustomAxisPanel::MultiLineTextWidth(const AnsiString& Text, int& NumLines) {
    // An empty text has no lines. A separator at the end opens no further one, so "a" followed by
    // a separator counts 1, in agreement with CountTextLines.
    NumLines = 0;
    if (Text.IsEmpty()) return 0;
    TCanvas3D* canvas = Canvas3D();
    int widest = 0;
    std::string_view rest = Text.view();
    for (;;) {
        const size_t p = rest.find(PlotLineSeparator);
        const std::string_view part = rest.substr(0, p);
        if (p != std::string_view::npos || !part.empty()) {
            // Without a canvas a nominal 7 pixels a character stands in.
            const int w = canvas ? canvas->TextWidth(AnsiString(part)) : static_cast<int>(part.size()) * 7;
            widest = std::max(widest, w);
            ++NumLines;
        }
        if (p == std::string_view::npos) break;
        rest = rest.substr(p + 1);
    }
    return widest;
}

bool TCustomAxisPanel::IsAxisVisible(TChartAxis* Axis) const { return CalcIsAxisVisible(Axis); }

bool TCustomAxisPanel::CalcIsAxisVisible(TChartAxis* Axis) const {
    if (!FAxisVisible || !Axis->Visible()) return false;
    if (Axis->IsDepth) return View3D();
    // True is passed as the default, so an empty chart still shows its axes.
    return HasActiveSeries(Axis, true);
}

double TCustomAxisPanel::MaxXValue(TChartAxis* Axis) { return InternalMinMax(Axis, false, true); }
double TCustomAxisPanel::MaxYValue(TChartAxis* Axis) { return InternalMinMax(Axis, false, false); }
double TCustomAxisPanel::MinXValue(TChartAxis* Axis) { return InternalMinMax(Axis, true, true); }
double TCustomAxisPanel::MinYValue(TChartAxis* Axis) { return InternalMinMax(Axis, true, false); }

double TCustomAxisPanel::InternalMinMax(TChartAxis* AAxis, bool IsMin, bool IsX) {
    if (!AAxis) return 0;
    if (AAxis->IsDepth) {
        // A depth axis that shows values takes the range of the series' Z values.
        if (AAxis->CalcLabelStyle() == talValue) {
            bool first = true;
            double r = 0;
            for (int t = 0; t < SeriesCount(); ++t) {
                TChartSeries* s = GetSeries(t);
                if (!s->Active()) continue;
                const double v = IsMin ? s->MinZValue() : s->MaxZValue();
                if (first || (IsMin ? v < r : v > r)) r = v;
                first = false;
            }
            return r;
        }
        // Otherwise each series takes one unit of depth around its order: three series give -0.5
        // to 2.5, and each title stands in the middle of its unit.
        return IsMin ? -0.5 : MaxZOrder + 0.5;
    }
    double result = 0;
    TChartSeries* axisSeries = GetAxisSeries(AAxis);
    // Pages cut the series along the axis that places the points. The value axis is not cut, but
    // takes the range of all the points.
    const bool paged = !axisSeries || axisSeries->MandatoryIsY() ? IsX : !IsX;
    if (FMaxPointsPerPage > 0 && paged) {
        // The series with the most points sets the page for the axis.
        TChartSeries* s = GetAxisSeriesMaxPoints(AAxis);
        if (s && s->Count() > 0) {
            int first, last;
            s->CalcFirstLastPage(first, last);
            TChartValueList* l = IsX ? s->XValues() : s->YValues();
            result = l->GetValue(IsMin ? first : last);
            if (!IsMin && !FScaleLastPage) {
                const int d = last - first + 1;
                // On a page that is not full the scale is stretched as if it were, so points keep
                // their spacing. Five points from 20 to 24 on pages of ten give 20 + 4 * 10 / 5 =
                // 28 as the maximum.
                if (d < FMaxPointsPerPage) {
                    const double f = l->GetValue(first);
                    result = result == f ? f + static_cast<double>(FMaxPointsPerPage) / d
                                          : f + (result - f) * FMaxPointsPerPage / d;
                }
            }
        }
        return result;
    }
    const bool anyActive = !NoActiveSeries(AAxis);
    bool first = true;
    for (int t = 0; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        // Hidden series count only when no active one uses the axis, and empty ones would
        // contribute a false 0.
        if (!(s->Active() || !anyActive) || s->Count() == 0) continue;
        const bool bound = IsX ? (s->HorizAxis() == aBothHorizAxis || s->GetHorizAxis() == AAxis)
                               : (s->VertAxis() == aBothVertAxis || s->GetVertAxis() == AAxis);
        if (!bound) continue;
        const double v = IsX ? (IsMin ? s->MinXValue() : s->MaxXValue()) : (IsMin ? s->MinYValue() : s->MaxYValue());
        // The first series sets the value, so a range that does not contain 0 is not stretched to
        // it.
        if (first || (IsMin ? v < result : v > result)) result = v;
        first = false;
    }
    return result;
}

TColor TCustomAxisPanel::GetDefaultColor(int Index) const {
    if (!ChartPalette.empty()) {
        const int n = static_cast<int>(ChartPalette.size());
        // Wraps round in both directions: with five colours, number 5 gives the first again and -1
        // the last.
        return ChartPalette[static_cast<size_t>(((Index % n) + n) % n)];
    }
    return ::GetDefaultColor(Index);
}

bool TCustomAxisPanel::IsFreeSeriesColor(TColor AColor, bool CheckBackground, TChartSeries* Series) {
    for (int t = 0; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        if (s != Series && s->GetSeriesColor() == AColor) return false;
    }
    // A series in the chart's own background colour could not be seen.
    return !(CheckBackground && AColor == Color());
}

TColor TCustomAxisPanel::GetFreeSeriesColor(bool CheckBackground, TChartSeries* Series) {
    const TColorArray& palette = ChartPalette.empty() ? ColorPalette : ChartPalette;
    for (TColor c : palette)
        if (IsFreeSeriesColor(c, CheckBackground, Series)) return c;
    // When all colours are taken the last one is used again.
    return palette.empty() ? clBlack : palette.back();
}

void TCustomAxisPanel::ColorPaletteChanged() {
    for (int t = 0; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        if (s->SeriesColor() == clPlotAuto) {
            // Its old automatic colour must not count as taken.
            s->ChangeInternalColor(clPlotAuto);
            s->ChangeInternalColor(GetFreeSeriesColor(true, s));
        }
    }
    Invalidate();
}

void TCustomAxisPanel::SetColorPaletteIndex(int Value) {
    FColorPaletteIndex = Value;
    ChartPalette = PlotPaletteColors(Value);
    Invalidate();
}

KW_IMPLEMENT_CLASS(TPlotSeriesEvent)
void TPlotSeriesEvent::DescribeClass(TClassBuilder<TPlotSeriesEvent>&) {}
KW_IMPLEMENT_CLASS(TChartChangePage)
void TChartChangePage::DescribeClass(TClassBuilder<TChartChangePage>&) {}

// Data changes come at every refresh: without listeners no event is made.
void TCustomAxisPanel::BroadcastSeriesEvent(TChartSeries* Series, TChartSeriesEvent Event) {
    if (Listeners()->Count() == 0) return;
    TPlotSeriesEvent event;
    event.Event = Event;
    // The event lives on the stack, so a listener may use it during the call but must not keep it.
    event.Series = Series;
    BroadcastPlotEvent(&event);
}

void TCustomAxisPanel::BroadcastPlotEventClass(TClass EventClass) {
    // A class that cannot be created sends no event. The object is freed at the end of the method,
    // whatever its class.
    if (!EventClass || !EventClass->CanCreateObject()) return;
    std::unique_ptr<TObject> object(EventClass->CreateObject());
    if (auto* event = dynamic_cast<TPlotEvent*>(object.get())) BroadcastPlotEvent(event);
}

void TCustomAxisPanel::CheckDatasource(TChartSeries* ASeries) {
    // Decides where the points of a series come from: a source series, another kind of source, a
    // function that needs none, or samples. A series still loading is left alone, since its own
    // Loaded comes back here.
    if (ASeries->ComponentState().Contains(csLoading)) return;
    if (TComponent* src = ASeries->DataSource()) {
        if (auto* s = dynamic_cast<TChartSeries*>(src))
            ASeries->AddValues(s);
        else if (auto* source = dynamic_cast<TPlotSeriesSource*>(src))
            source->Refresh();
    } else if (ASeries->GetFunction() && ASeries->GetFunction()->SourceNotRequired) {
        // A function that needs no source is given null and adds its points itself, within one
        // update.
        ASeries->BeginUpdate();
        try {
            ASeries->Clear();
            ASeries->GetFunction()->AddPoints(nullptr);
        } catch (...) {
            ASeries->EndUpdate();
            throw;
        }
        ASeries->EndUpdate();
    } else if (!ASeries->DataIsManual && ASeries->CanAddRandomPoints()) {
        ASeries->FillSampleValues(ASeries->NumSampleValues());
    }
}

bool TCustomAxisPanel::IsValidDataSource(TChartSeries* ASeries, TComponent* AComponent) {
    // A series cannot feed itself, and its function may refuse further kinds of source.
    if (auto* s = dynamic_cast<TChartSeries*>(AComponent)) return s != ASeries && ASeries->IsValidSeriesSource(s);
    if (auto* source = dynamic_cast<TPlotSeriesSource*>(AComponent)) return source->Available(this);
    return false;
}

// Walks Source's data sources with a visited set: a circle already present
// (from a damaged file) cannot make the check recurse without end.
void TCustomAxisPanel::CheckOtherSeries(TChartSeries* Dest, TChartSeries* Source) {
    if (!Source) return;
    std::vector<TChartSeries*> stack{Source};
    std::set<TChartSeries*> seen;
    while (!stack.empty()) {
        TChartSeries* s = stack.back();
        stack.pop_back();
        if (!seen.insert(s).second) continue;
        for (int t = 0; t < s->DataSources().Count(); ++t) {
            TComponent* c = s->DataSources()[t];
            if (c == Dest) throw ChartException(PlotMsg_CircularSeries);
            if (auto* src = dynamic_cast<TChartSeries*>(c)) stack.push_back(src);
        }
    }
}

void TCustomAxisPanel::SetPage(int Value) {
    // A page outside the range is pulled to the nearest one, so the events below are sent only for
    // a real change.
    Value = std::max(1, std::min(Value, NumPages()));
    if (Value == FPage) return;
    SetIntegerProperty(FPage, Value);
    BroadcastPlotEventClass(TChartChangePage::StaticClass());
    OnPageChange(this);
}

void TCustomAxisPanel::SetMaxPointsPerPage(int Value) {
    if (Value < 0) throw ChartException(PlotMsg_MaxPointsPerPage);
    SetIntegerProperty(FMaxPointsPerPage, Value);
    // Larger pages may mean fewer of them, and the current one must still exist.
    if (NumPages() < FPage) SetPage(NumPages());
    BroadcastPlotEventClass(TChartChangePage::StaticClass());
}

void TCustomAxisPanel::PrintPages(int FromPage, int ToPage) {
    TPrinter* printer = Printer();
    if (!Name().IsEmpty()) printer->Title = Name();
    printer->BeginDoc();
    try {
        // Zero stands for the first and the last page, so 0, 0 prints the whole chart.
        if (ToPage == 0) ToPage = NumPages();
        if (FromPage == 0) FromPage = 1;
        // Printing turns the pages of the chart itself, so the page on display is set again
        // whether or not the printing succeeds.
        const int shown = FPage;
        try {
            const TRect R = ChartPrintRect();
            for (int p = FromPage; p <= ToPage; ++p) {
                SetPage(p);
                PrintPartial(R);
                if (p < ToPage) printer->NewPage();
            }
        } catch (...) {
            SetPage(shown);
            throw;
        }
        SetPage(shown);
    } catch (...) {
        // After an error the job is dropped, and closed if the printer still counts it as running,
        // before the error goes on.
        printer->Abort();
        if (printer->Printing()) printer->EndDoc();
        throw;
    }
    printer->EndDoc();
}

int TCustomAxisPanel::NumPages() {
    if (FMaxPointsPerPage < 1 || SeriesCount() == 0) return 1;
    // The first series tells which direction is cut into pages.
    const bool vertical = GetSeries(0)->MandatoryIsY();
    auto pages = [this](TChartAxis* axis) {
        int count = 0;
        for (int t = 0; t < SeriesCount(); ++t) {
            TChartSeries* s = GetSeries(t);
            if (s->Active() && s->AssociatedToAxis(axis)) count = std::max(count, s->Count());
        }
        // Rounded up: 25 points at 10 to a page make 3 pages. An axis without points counts as one
        // page.
        return count == 0 ? 1 : (count + FMaxPointsPerPage - 1) / FMaxPointsPerPage;
    };
    return vertical ? std::max(pages(FTopAxis), pages(FBottomAxis)) : std::max(pages(FLeftAxis), pages(FRightAxis));
}

void TCustomAxisPanel::Set3DPercent(int Value) {
    if (Value < 1 || Value > 100) throw Exception(PlotFormatMsg(PlotMsg_3dPercent, 1, 100));
    SetIntegerProperty(FChart3DPercent, Value);
}

void TCustomAxisPanel::CalcSize3DWalls() {
    if (!View3D()) {
        // A flat chart has no depth, and leftover sizes would shift what is drawn.
        SeriesDepth = SeriesRise = Width3D = Height3D = 0;
        return;
    }
    TView3DOptions* v = View3DOptions();
    // The depth of one series is a share of the chart's width: 400 pixels at 15 per cent give 12
    // in a rotated view and half of that in an orthogonal one.
    SeriesDepth = RoundInt(ChartWidth * FChart3DPercent * (v->Orthogonal() ? 0.001 : 0.002));
    const double r = v->CalcOrthoRatio();
    // A steep angle would make the rise larger than the depth, so the depth is reduced by the same
    // ratio.
    if (r > 1) SeriesDepth = RoundInt(SeriesDepth / r);
    SeriesRise = RoundInt(SeriesDepth * r);
    // One place in depth for each order, or a single one for all series when they share it. Three
    // orders of 12 make a chart 36 deep.
    const int c = ApplyZOrder ? std::max(1, MaxZOrder + 1) : 1;
    Height3D = c * SeriesRise;
    Width3D = c * SeriesDepth;
}

void TCustomAxisPanel::CalcInvertedRotation() {
    TView3DOptions* v = View3DOptions();
    // The view from behind or from the other side, in which series and points have to be drawn in
    // reverse so that nearer ones cover farther ones.
    InvertedRotation = View3D() && ((v->Orthogonal() && v->OrthoAngle() > 90) || (!v->Orthogonal() && v->Rotation() < 180));
}

void TCustomAxisPanel::CalcAxesScales() {
    for (int t = 0; t < FAxes->Count(); ++t) {
        TChartAxis* a = FAxes->Get(t);
        a->ScaleIsDateTime = a->IsDateTime();
        // The pixel ends come first, as the factors of the scale are worked out from the length
        // between them.
        a->InternalCalcPositions();
        a->AdjustMaxMin();
    }
}

void TCustomAxisPanel::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Controls placed on the chart come first, as on any other parent.
    TCustomPlotPanelExtended::GetChildren(Proc, Root);
    for (int t = 0; t < SeriesCount(); ++t)
        if (!GetSeries(t)->IsInternal) Proc(GetSeries(t));
}

void TCustomAxisPanel::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TCustomAxisPanel*>(Source)) {
        FChart3DPercent = p->FChart3DPercent;
        FAxisBehind = p->FAxisBehind;
        FAxisVisible = p->FAxisVisible;
        // Axes are copied setting by setting, so the chart keeps its own axis objects and pointers
        // to them stay good. The series are not copied.
        FBottomAxis->Assign(p->FBottomAxis);
        FLeftAxis->Assign(p->FLeftAxis);
        FRightAxis->Assign(p->FRightAxis);
        FTopAxis->Assign(p->FTopAxis);
        FDepthAxis->Assign(p->FDepthAxis);
        FDepthTopAxis->Assign(p->FDepthTopAxis);
        FClipPoints = p->FClipPoints;
        ChartPalette = p->ChartPalette;
        FColorPaletteIndex = p->FColorPaletteIndex;
        FCustomAxes->Assign(p->FCustomAxes);
        FMaxPointsPerPage = p->FMaxPointsPerPage;
        FPage = p->FPage;
        FScaleLastPage = p->FScaleLastPage;
        FView3DWalls = p->FView3DWalls;
    }
    TCustomPlotPanelExtended::Assign(Source);
    Invalidate();
}

void TCustomAxisPanel::Loaded() {
    TCustomPlotPanelExtended::Loaded();
    // Only now are the series of the stream complete, so the groups can find them by name.
    for (int t = 0; t < FSeriesList->Groups()->Count(); ++t) FSeriesList->Groups()->Get(t)->ResolveSeriesNames();
    for (int t = 0; t < FAxes->Count(); ++t) FAxes->Get(t)->SetCalcPosValue();
}

// ---------------------------------------------------------------------------
// Unit routines.
AnsiString SeriesTitleOrName(TCustomChartSeries* Series) {
    AnsiString r = Series->Title();
    if (!r.IsEmpty()) {
        // A column separator inside the title would split it into two legend columns.
        for (char& c : r.str())
            if (c == PlotColumnSeparator) c = ' ';
        return r;
    }
    r = Series->Name();
    // A series without title and name is called by its place in the chart, counted from 1.
    if (r.IsEmpty() && Series->ParentChart()) {
        const int i = Series->ParentChart()->SeriesList()->IndexOf(dynamic_cast<TChartSeries*>(Series));
        r = PlotMsg_Series + IntToStr(i + 1);
    }
    return r;
}

void FillSeriesItems(TStrings* Items, TCustomSeriesList* List, bool UseTitles) {
    Items->BeginUpdate();
    try {
        for (int t = 0; t < List->Count(); ++t) {
            TChartSeries* s = List->Get(t);
            // In design mode hidden entries are offered too, except those the chart made itself.
            if (s->ShowInEditor || (s->IsDesigning() && !s->IsInternal))
                Items->AddObject(UseTitles ? SeriesTitleOrName(s) : s->Name(), s);
        }
    } catch (...) {
        Items->EndUpdate();
        throw;
    }
    Items->EndUpdate();
}

// The text goes to the box whole, however long.
void ShowMessageUser(const AnsiString& Text) {
    MessageBox(nullptr, Text.c_str(), "", MB_ICONERROR | MB_TASKMODAL);
}

// ---------------------------------------------------------------------------
// Axis room, mouse over series.

int TChartAxis::InternalCalcSize(TPlotFont* Font, int Angle, int FixedSize, const AnsiString& Text) {
    // Gives the room a text takes across the axis, away from the chart. A fixed size wins over
    // measuring.
    if (FixedSize != 0) return FixedSize;
    Angle = PlotDrawnAngle(Angle);
    TCanvas3D* canvas = FParentChart ? FParentChart->Canvas3D() : nullptr;
    if (canvas) canvas->AssignFont(Font);
    // Text running along the axis needs only its height; turned or upright text needs its width.
    const bool along = FHorizontal ? (Angle == 0 || Angle == 180) : (Angle == 90 || Angle == 270);
    if (along) return canvas ? canvas->GetFontHeight() : 12;
    // An empty text is the sign that the labels are meant, and their widest one counts.
    if (Text.IsEmpty()) return MaxLabelsWidth();
    return canvas ? canvas->TextWidth(Text) : Text.Length() * 7;
}

// While LayOutAxes repeats the layout it may hold a size here, so that measuring again does not
// change the result in between.
int TChartAxis::SizeLabels() { return HeldLabelsSize >= 0 ? HeldLabelsSize : MeasureSizeLabels(); }

int TChartAxis::MeasureSizeLabels() {
    const int size = InternalCalcSize(FLabelsFont, FLabelsAngle, FLabelsSize, AnsiString());
    // Alternating labels stand in two rows and take the room twice.
    return FLabelsAlternate ? 2 * size : size;
}

// Two ways to lay an axis out. When it takes room from the chart, the title, the labels and the
// ticks each cut a strip off R, from the outside inwards. Otherwise R stays, and the positions are
// counted outwards from the axis line.
void TChartAxis::CalcRect(TRect& R, bool InflateChartRectangle) {
    ScaleIsDateTime = IsDateTime();
    if (!InflateChartRectangle) {
        AxisLinePos = ApplyPosition(GetRectangleEdge(R), R);
        LabelsPos = InflateAxisPos(AxisLinePos, SizeTickAxis());
        // The size used is remembered, so that LayOutAxes can compare it with what the final axis
        // draws.
        LaidLabelsSize = SizeLabels();
        TitlePos = InflateAxisPos(LabelsPos, LaidLabelsSize);
        return;
    }
    if (IsDepth && !(FTitle->Visible() && !FTitle->Caption().IsEmpty())) {
        TitlePos = FOtherSide ? R.Right : R.Left;
    } else if (FTitle->Visible() && !FTitle->Caption().IsEmpty()) {
        // A depth axis' title takes its room too, beside its labels: at the
        // rectangle's edge alone it ran past the chart's edge.
        InflateAxisRect(R, InternalCalcSize(FTitle->Font(), FTitle->Angle(), FTitleSize, FTitle->Caption()));
        TitlePos = GetRectangleEdge(R);
    }
    if (FLabels) {
        int size = LaidLabelsSize = SizeLabels();
        // A handler may ask for another size for the labels, for example to line up several
        // charts.
        if (FParentChart && FParentChart->Axes()) size = FParentChart->Axes()->CalcPosLabels(this, size);
        InflateAxisRect(R, size);
        LabelsPos = GetRectangleEdge(R);
    }
    const int t = (FParentChart ? FParentChart->CalcWallSize(this) : 0) + SizeTickAxis();
    if (t > 0) InflateAxisRect(R, t);
    // The offset into the chart is applied last, when the rectangle is final, so a percentage
    // refers to the right length.
    TitlePos = ApplyPosition(TitlePos, R);
    LabelsPos = ApplyPosition(LabelsPos, R);
}

bool TChartSeries::CheckMouse(int X, int Y) {
    // A series that shows no cursor and has no handlers is not tested, as the hit test can be
    // costly with many points.
    if (Cursor == 0 && !OnMouseEnter && !OnMouseLeave) return false;
    if (Clicked(X, Y) == -1) {
        if (MouseInside) {
            // The flag makes enter and leave come once for each visit and not for each move of the
            // mouse.
            MouseInside = false;
            OnMouseLeave(this);
        }
        return false;
    }
    // The cursor is set at every move, since another part of the chart may have changed it in
    // between.
    if (Cursor != 0 && FParentChart) FParentChart->SetCursor(Cursor);
    if (MouseInside) return true;
    MouseInside = true;
    OnMouseEnter(this);
    return true;
}

bool TCustomAxisPanel::CheckMouseSeries(int X, int Y) {
    bool result = false;
    // The search does not stop at the first hit; a series the mouse has just left must be asked
    // too, or it would not notice.
    for (int t = SeriesCount() - 1; t >= 0; --t)
        if (GetSeries(t)->Active() && GetSeries(t)->CheckMouse(X, Y)) result = true;
    return result;
}

int TCustomAxisPanel::MaxTextWidth() {
    int widest = 0;
    for (int t = 0; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        for (int i = 0; i < s->Labels().Count(); ++i) {
            int lines;
            widest = std::max(widest, MultiLineTextWidth(s->Labels().GetLabel(i), lines));
        }
    }
    return widest;
}

void TChartSeries::CreateSubGallery(const TSubGalleryProc& AddSubChart) {
    if (AddSubChart) AddSubChart(PlotMsg_Normal);
}

void PlotDrawBitmapEditor(TCanvas3D* Canvas, TCustomChartElement* Element, int X, int Y) {
    TBitmap bitmap;
    PlotGetBitmapEditor(Element, &bitmap);
    if (!bitmap.Empty()) Canvas->Draw(X, Y, &bitmap);
}

// ---------------------------------------------------------------------------
// Axis drawing: labels, title, line, ticks and grid.
namespace {
// Value labels stop here, so a tiny increment cannot hang a repaint.
constexpr int MaxValueLabels = 10000;
// The limit on labels taken from the event, so a handler that never stops cannot hold up the
// drawing for ever.
constexpr int MaxEventLabels = 2001;

// Separators, plus one when text follows the last one.
int CountTextLines(const AnsiString& Text) {
    int lines = 0;
    bool pending = false;
    for (char c : Text.view()) {
        if (c == PlotLineSeparator) {
            ++lines;
            pending = false;
        } else {
            pending = true;
        }
    }
    return pending ? lines + 1 : lines;
}

// Line Index (from 0) of a multi-line text.
std::vector<AnsiString> SplitTextLines(const AnsiString& Text) {
    // Empty lines between separators are kept, while one after the last separator is not made, so
    // the number of lines agrees with CountTextLines.
    std::vector<AnsiString> lines;
    std::string_view rest = Text.view();
    while (!rest.empty()) {
        const size_t p = rest.find(PlotLineSeparator);
        lines.emplace_back(rest.substr(0, p));
        if (p == std::string_view::npos) break;
        rest = rest.substr(p + 1);
    }
    return lines;
}

void ResetBrush(TCanvas3D* Canvas) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetStyle(bsClear);
}
}  // namespace

// The state of one drawing of the labels, passed from method to method. It is made anew for each
// drawing, so nothing carries over to the next.
struct TChartAxis::TDrawState {
    TCanvas3D* Canvas = nullptr;
    double Increment = 0;
    TDateTimeStep Step = dtNone;
    bool Toggle = false;   // alternation: the next label stays in place
    int LabelsWidth = -1;  // alternation: the widest label, once measured
};

TAxisLabelStyle TChartAxis::CalcLabelStyle() {
    return FLabelStyle == talAuto ? InternalCalcLabelStyle() : FLabelStyle;
}

TAxisLabelStyle TChartAxis::InternalCalcLabelStyle() {
    // Labels show the texts of the points as soon as one active series placed along this axis has
    // any. With series but no texts the values are shown, and without series nothing is.
    if (!FParentChart) return talNone;
    bool any = false;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        if (!s->Active() || !s->AssociatedToAxis(this)) continue;
        any = true;
        // Texts belong to the points' positions, so they do not suit the axis that shows the
        // measured values.
        if (s->UsesZValues || s->MandatoryIsY() != FHorizontal) continue;
        TLabelsList& labels = s->Labels();
        for (int i = 0; i < labels.Count(); ++i)
            if (!labels.GetLabel(i).IsEmpty()) return talText;
    }
    return any ? talValue : talNone;
}

TAxisLabelStyle TChartDepthAxis::InternalCalcLabelStyle() {
    TCustomAxisPanel* chart = ParentChart();
    if (chart)
        for (int t = 0; t < chart->SeriesCount(); ++t) {
            TChartSeries* s = chart->GetSeries(t);
            // Series that extend in depth get values along it; plain ones are told apart by their
            // titles.
            if (s->Active() && (s->UsesZValues || s->MaxZValue() != s->MinZValue())) return talValue;
        }
    return talText;
}

int TChartAxis::MaxLabelsWidth() {
    TCanvas3D* canvas = FParentChart ? FParentChart->Canvas3D() : nullptr;
    // Labels set by hand replace the calculated ones, so only they are measured, each in its own
    // font.
    if (FItems.Count() > 0) {
        int widest = 0;
        for (int t = 0; t < FItems.Count(); ++t) {
            TAxisItem* item = FItems.Get(t);
            if (canvas) canvas->AssignFont(item->Font());
            const AnsiString text = item->Text().IsEmpty() ? LabelValue(item->Value()) : item->Text();
            int lines;
            widest = std::max(widest, FParentChart ? FParentChart->MultiLineTextWidth(text, lines)
                                                   : text.Length() * 7);
        }
        return widest;
    }
    switch (CalcLabelStyle()) {
        case talValue: {
            // The chart's label event is not asked while measuring.
            TAxisOnGetLabel saved;
            // The handler is swapped out rather than skipped, because the text is made deep inside
            // LabelValue. The catch below puts it back, so an error cannot lose it.
            if (FParentChart) std::swap(saved, FParentChart->OnGetAxisLabel);
            int w = 0;
            try {
                w = ValueLabelsWidth();
            } catch (...) {
                if (FParentChart) std::swap(saved, FParentChart->OnGetAxisLabel);
                throw;
            }
            if (FParentChart) std::swap(saved, FParentChart->OnGetAxisLabel);
            // One space of air separates the labels from what comes after them.
            return w + (canvas ? canvas->TextWidth(" ") : 7);
        }
        case talMark: return FParentChart ? FParentChart->MaxMarkWidth() : 0;
        case talText:
            if (!FParentChart) return 0;
            return IsDepth ? SeriesTitleLabelsWidth() : FParentChart->MaxTextWidth();
        default: return 0;
    }
}

// The widest value label. The labels between the ends may print wider than
// both ends ("4.5" between "5" and "0"), so every label the labels pass
// walks is measured; else the title is written over them.
int TChartAxis::ValueLabelsWidth() {
    const double inc = CalcIncrement();
    // Labels from the event cannot be foreseen here, so for them the estimate from the two ends
    // below is used.
    if (FParentChart && !FParentChart->OnGetNextAxisLabel) {
        int widest = -1;
        const auto measure = [&](double v) { widest = std::max(widest, LabelWidth(v)); };
        // The same choice as in DrawValueLabels; measuring another kind of label than is drawn
        // would leave too little room.
        if (!FLogarithmic || FDesiredIncrement != 0) {
            WalkLinearLabels(inc, DateLabelStep(inc), measure);
        } else if (ScaleMinimum != ScaleMaximum) {
            // As drawn: a minimum of 0 or below is replaced for the labels.
            const double minimum =
                ScaleMinimum > 0 ? ScaleMinimum : ScaleMinimum == 0 ? 0.1 : RoundLogPower(MinAxisRange);
            WalkLogLabels(minimum, ScaleMinimum > 0 ? RoundLogPower(ScaleMinimum) : minimum, measure);
        }
        // The value -1 means that the walk gave no label at all, which the estimate then covers.
        if (widest >= 0) return widest;
    }
    double first = ScaleMinimum, last = ScaleMaximum;
    // Ends that print alike get the one label at the maximum itself: measured
    // so, not rounded down.
    const bool oneLabel =
        !(ScaleIsDateTime && FExactDateTime) && FloatToStr(ScaleMinimum) == FloatToStr(ScaleMaximum);
    if (!oneLabel && (FRoundFirstLabel || (ScaleIsDateTime && FExactDateTime)) && inc > 0) {
        // With rounded labels the ends are multiples of the step, so those are measured and not
        // the limits.
        first = std::trunc(ScaleMinimum / inc) * inc;
        last = std::trunc(ScaleMaximum / inc) * inc;
    }
    return std::max(LabelWidth(last), LabelWidth(first));
}

TDateTimeStep TChartAxis::DateLabelStep(double Increment) const {
    TDateTimeStep step = dtNone;
    if (ScaleIsDateTime && FExactDateTime && FDesiredIncrement != 0) {
        // Starts from the calendar unit that was asked for and moves to larger ones until the step
        // is covered, so that days become weeks or months when there is no room for each day.
        step = FindDateTimeStep(FDesiredIncrement);
        if (step != dtNone)
            while (Increment > DateTimeStep[step] && step < dtOneYear) step = static_cast<TDateTimeStep>(step + 1);
    }
    return step;
}

void TChartAxis::Draw(bool CalculatePosAxis) {
    TCanvas3D* canvas = FParentChart ? FParentChart->Canvas3D() : nullptr;
    if (!canvas) return;
    // Series may have changed since the layout, and the label format depends on this flag.
    ScaleIsDateTime = IsDateTime();
    const TRect& chartRect = FParentChart->ChartRect;
    // CustomDraw passes false, because it has set the line's place itself.
    if (CalculatePosAxis) AxisLinePos = ApplyPosition(GetRectangleEdge(chartRect), chartRect);
    if (FTitle->Visible() && !FTitle->Caption().IsEmpty()) {
        if (IsDepth)
            DrawTitle(TitlePos, DepthAxisPos());
        else if (FHorizontal)
            DrawTitle(CenterPixel, TitlePos);
        else
            DrawTitle(TitlePos, CenterPixel);
    }
    // The labels collect the places of their ticks here. Ticks and grid are drawn from this list
    // afterwards, and so they stand exactly where the labels do.
    TickPixels.clear();
    TDrawState S;
    S.Canvas = canvas;
    // On a horizontal axis the first label stays in place and the second is moved out; a vertical
    // axis begins the other way.
    S.Toggle = FHorizontal;
    if (FItems.Count() > 0) {
        for (int t = 0; t < FItems.Count(); ++t) {
            TAxisItem* item = FItems.Get(t);
            const double v = item->Value();
            // Labels set by hand are shown only within the limits of the axis.
            if (v < FMinimumValue || v > FMaximumValue) continue;
            const int p = CalcPosValue(v);
            // When ticks belong to visible labels only, DrawThisLabel adds them; otherwise each
            // value gets its tick here, even without a label.
            if (!FTickOnLabelsOnly) AddTick(p);
            if (item->Visible()) DrawThisLabel(S, p, item->Text().IsEmpty() ? LabelValue(v) : item->Text(), item);
        }
    } else {
        const TAxisLabelStyle style = CalcLabelStyle();
        if (style != talNone) {
            canvas->AssignFont(FLabelsFont);
            S.Increment = CalcIncrement();
            S.Step = DateLabelStep(S.Increment);
            // Calendar units from half a month up are walked by date, so they do not need a
            // positive step.
            const bool calendar = S.Step >= dtHalfMonth && S.Step <= dtOneYear;
            if ((S.Increment > 0 || calendar) && ScaleMaximum >= ScaleMinimum) {
                switch (style) {
                    case talValue:
                        if (FParentChart->OnGetNextAxisLabel)
                            DrawEventLabels(S);
                        else
                            DrawValueLabels(S);
                        break;
                    case talMark: DrawSeriesLabels(S, talMark); break;
                    case talText:
                        if (IsDepth)
                            DrawSeriesTitleLabels(S);
                        else
                            DrawSeriesLabels(S, talText);
                        break;
                    default: break;
                }
            }
        }
    }
    DrawTicksGridAndLine();
}

void TChartAxis::DrawValueLabels(TDrawState& S) {
    if (!FLogarithmic || FDesiredIncrement != 0)
        DrawLinearLabels(S);
    else
        DrawLogLabels(S);
}

void TChartAxis::InternalDrawLabel(TDrawState& S, double Value) {
    const int p = CalcPosValue(Value);
    // With LabelsOnAxis off, labels at the very ends are left out, where they would meet those of
    // the neighbouring axes.
    if (FLabelsOnAxis || (p > StartPixel && p < EndPixel)) {
        if (!FTickOnLabelsOnly) AddTick(p);
        if (FLabels) DrawThisLabel(S, p, LabelValue(Value), nullptr);
    }
}

// The values of the linear labels, from the maximum down, as drawn.
template <class F>
void TChartAxis::WalkLinearLabels(double Increment, TDateTimeStep Step, F&& Label) {
    const double inc = Increment;
    // The test is turned round, so that NaN and infinity are refused as well as a step that is
    // zero or far too small.
    if (!(inc > 0) || !(std::fabs(ScaleRange / inc) < MaxValueLabels)) return;
    // The walk starts at the largest round value within the scale: with a maximum of 97 and steps
    // of 20 it is 80. Exact dates start at the beginning of their unit, and without rounding it is
    // the maximum itself.
    double v;
    if (ScaleIsDateTime && FExactDateTime && Step >= dtOneDay && Step <= dtOneYear)
        v = PlotRoundDate(ScaleMaximum, Step);
    else if (FloatToStr(ScaleMinimum) == FloatToStr(ScaleMaximum) || !FRoundFirstLabel)
        v = ScaleMaximum;
    else
        v = std::trunc(ScaleMaximum / inc) * inc;
    const auto down = [&] {
        if (FExactDateTime && ScaleIsDateTime && Step >= dtHalfMonth && Step != dtNone)
            v = PlotDateTimeIncrement(true, false, v, inc, Step);
        else
            v -= inc;
    };
    // Rounding a date can land above the maximum, so the start is moved down until it fits.
    for (int guard = 0; v > ScaleMaximum && guard < MaxValueLabels; ++guard) v -= inc;
    // If the step does not change the printed text, the labels would all read the same, so a
    // single one is given.
    if (ScaleRangeIsZero || std::fabs(ScaleMaximum - ScaleMinimum) < 1e-10 || FloatToStr(v) == FloatToStr(v - inc)) {
        Label(v);
        return;
    }
    // Repeated subtraction leaves small errors, and the last value for a minimum of 0 may come out
    // just below it. The limit is lowered by a trace so that this label is not lost.
    const double limit =
        ScaleMinimum >= 0 ? (ScaleMinimum - MinAxisIncrement) / (1 + MinAxisIncrement) : ScaleMinimum;
    for (int n = 0; v >= limit && n <= MaxValueLabels; ++n) {
        Label(v);
        down();
    }
}

void TChartAxis::DrawLinearLabels(TDrawState& S) {
    WalkLinearLabels(S.Increment, S.Step, [&](double v) { InternalDrawLabel(S, v); });
}

// Both passes are capped like the linear labels: a base near one or a tiny
// first step would otherwise ask for labels without end.
void TChartAxis::DrawLogLabels(TDrawState& S) {
    if (ScaleMinimum == ScaleMaximum) return;
    const double base = FLogarithmicBase;
    double v;
    if (ScaleMinimum > 0) {
        v = RoundLogPower(ScaleMinimum);
    } else {
        // A logarithmic scale cannot begin at 0 or below, so the scale itself is given a small
        // positive start and its factors are worked out again.
        ScaleMinimum = ScaleMinimum == 0 ? 0.1 : RoundLogPower(MinAxisRange);
        InternalCalcRange();
        v = ScaleMinimum;
    }
    const bool minorGrid = FMinorGrid->Visible();
    if (minorGrid && base > 0 && base != 1) {
        double w = v;
        // The place of the power below the first label, added as a tick so that the minor grid has
        // a start to count from.
        if (v >= ScaleMinimum) w = std::pow(base, std::log(ScaleMinimum) / std::log(base) - 1);
        if (w < ScaleMinimum) AddTick(CalcPosValue(w));
    }
    WalkLogLabels(ScaleMinimum, v, [&](double x) { InternalDrawLabel(S, x); });
    // Likewise past the upper end, when no power of the base lies in the range.
    if (minorGrid && v > ScaleMaximum) AddTick(CalcPosValue(v));
}

// The values of the logarithmic labels from Start: the powers of the base,
// or, when none lies in the range, steps of Start / base.
template <class F>
void TChartAxis::WalkLogLabels(double Minimum, double Start, F&& Label) {
    const double base = FLogarithmicBase;
    const double v = Start;
    int drawn = 0;
    // The number of powers is estimated before the loop, so a base just above 1 cannot ask for
    // endless labels.
    if (base > 1 && v > 0 && std::log(ScaleMaximum / v) / std::log(base) < MaxValueLabels) {
        for (double x = v; x <= ScaleMaximum; x *= base) {
            // Start may be rounded down below the scale; such values are passed over.
            if (x < Minimum) continue;
            Label(x);
            ++drawn;
        }
    }
    // A range between two powers has no label yet. For 20 to 70 with base 10 the start is 10, the
    // step becomes 1, and the labels run from 20 to 70.
    if (drawn == 0 && base > 0) {
        const double step = v / base;
        if (step > 0 && (ScaleMaximum - v) / step < MaxValueLabels) {
            for (double x = v; x <= ScaleMaximum; x += step) {
                if (x < Minimum) continue;
                Label(x);
            }
        }
    }
}

void TChartAxis::DrawEventLabels(TDrawState& S) {
    double v = ScaleMinimum;
    // The handler has to clear this to give a label. If it leaves it set at the first call, the
    // usual labels are drawn, so a handler may serve only some of the axes.
    bool stop = true;
    for (int i = 0; i < MaxEventLabels;) {
        FParentChart->OnGetNextAxisLabel(this, i, v, stop);
        if (stop) {
            if (i == 0) DrawValueLabels(S);
            return;
        }
        // A value outside the scale, apart from a trace of rounding, ends the labels.
        if (v < ScaleMinimum - 1e-7 || v > ScaleMaximum + 1e-7) return;
        InternalDrawLabel(S, v);
        ++i;
    }
}

void TChartAxis::DrawSeriesLabels(TDrawState& S, TAxisLabelStyle Style) {
    std::vector<TChartSeries*> axisSeries;
    int first = std::numeric_limits<int>::max(), last = -1;
    for (int t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* s = FParentChart->GetSeries(t);
        if (!s->Active() || !s->AssociatedToAxis(this)) continue;
        // The visible range is needed here, before the series themselves are drawn.
        s->CalcFirstLastVisibleIndex();
        axisSeries.push_back(s);
        // A series with nothing to show stays in the list but does not widen the range of indexes.
        if (s->FirstDrawnIndex == -1) continue;
        first = std::min(first, s->FirstDrawnIndex);
        last = std::max(last, s->LastDrawnIndex);
    }
    if (last < 0) return;
    // Turned text lies along the other direction, so width and height change roles in the overlap
    // test.
    bool along = FHorizontal;
    if (const int angle = PlotDrawnAngle(FLabelsAngle); angle == 90 || angle == 270) along = !along;
    int prevPos = -1, prevHalf = 0;
    for (int i = first; i <= last; ++i) {
        TChartSeries* source = nullptr;
        AnsiString text;
        for (TChartSeries* s : axisSeries) {
            if (s->FirstDrawnIndex == -1 || i < s->FirstDrawnIndex || i > s->LastDrawnIndex) continue;
            // The first series with a text for this index gives the label; the others are not
            // asked.
            text = Style == talMark ? s->GetMarkText(i) : s->GetXLabel(i);
            if (FParentChart->OnGetAxisLabel) FParentChart->OnGetAxisLabel(this, s, i, text);
            if (!text.IsEmpty()) {
                source = s;
                break;
            }
        }
        if (!source) continue;
        const double value = FHorizontal ? source->XValue(i) : source->YValue(i);
        if (value < ScaleMinimum || value > ScaleMaximum) continue;
        const int p = CalcPosValue(value);
        // When ticks do not depend on the labels, a point keeps its tick even if its label is left
        // out below for lack of room.
        if (!FTickOnLabelsOnly) AddTick(p);
        if (!FLabels) continue;
        int lines;
        const int width = FParentChart->MultiLineTextWidth(text, lines);
        const int size = along ? width : S.Canvas->GetFontHeight() * lines;
        // Every label, the first too, keeps its share of the separation: a
        // first label measured bare let the next one stand a pixel from it,
        // closer than any later pair, and the two read as one number.
        int half = size / 2;
        // Half the label plus its share of the separation on each side: 40 pixels with 10 per cent
        // give (40 + 8) / 2 = 24.
        if (FLabelsSeparation != 0) half = (size + static_cast<int>(std::trunc(size * 0.02 * FLabelsSeparation))) / 2;
        bool draw = true;
        // Labels may run in either direction along the axis, so the previous one can lie on either
        // side. Without a separation no label is left out.
        if (FLabelsSeparation != 0 && prevPos != -1)
            draw = p < prevPos ? prevPos - prevHalf >= p + half : p - half >= prevPos + prevHalf;
        if (!draw) continue;
        DrawThisLabel(S, p, text, nullptr);
        // Only labels that were drawn count as neighbours, so after a gap the next one has its
        // full room.
        prevPos = p;
        prevHalf = half;
    }
}

// The series' titles along a depth axis, one a whole number of its scale.
template <class F>
void TChartAxis::WalkSeriesTitleLabels(F&& Label) {
    if (!FParentChart || FParentChart->CountActiveSeries() == 0) return;
    // A scale from -0.5 to 2.5 gives the whole numbers 0 to 2, one for each of three series.
    const double lo = std::trunc(ScaleMinimum), hi = std::trunc(ScaleMaximum);
    if (!(hi - lo < MaxValueLabels)) return;
    for (int a = static_cast<int>(lo); a <= static_cast<int>(hi); ++a) Label(a);
}

// The room of the titles a depth axis draws: measured as drawn, without
// the label event (as the value labels are), or they would run over the
// axis title and past the chart's edge.
int TChartAxis::SeriesTitleLabelsWidth() {
    int widest = 0;
    WalkSeriesTitleLabels([&](int a) {
        int lines;
        // Measured without the event, but split into lines as the drawing does it.
        widest = std::max(widest, FParentChart->MultiLineTextWidth(FParentChart->SeriesTitleLegend(a), lines));
    });
    return widest;
}

void TChartAxis::DrawSeriesTitleLabels(TDrawState& S) {
    WalkSeriesTitleLabels([&](int a) {
        // The titles run against the scale: with a maximum of 2.5 the first one stands at 2, where
        // the first series of the list lies when the depth axis is not inverted.
        const int p = CalcYPosValue(ScaleMaximum - a - 0.5);
        if (!FTickOnLabelsOnly) AddTick(p);
        if (!FLabels) return;
        AnsiString text = FParentChart->SeriesTitleLegend(a);
        if (FParentChart->OnGetAxisLabel) FParentChart->OnGetAxisLabel(this, nullptr, a, text);
        DrawThisLabel(S, p, text, nullptr);
    });
}

void TChartAxis::DrawThisLabel(TDrawState& S, int P, const AnsiString& Text, TAxisItem* Format) {
    // With ticks tied to labels the tick is added here, so a label left out for lack of room has
    // none.
    if (FTickOnLabelsOnly) AddTick(P);
    TCanvas3D* canvas = S.Canvas;
    canvas->AssignFont(Format ? Format->Font() : FLabelsFont);
    ResetBrush(canvas);
    if (IsDepth) {
        canvas->SetTextAlign(FOtherSide ? TA_LEFT : TA_RIGHT);
        int z = P;
        TView3DOptions* view = FParentChart->View3DOptions();
        // In these views the text is not turned with the depth, so it is moved by half its height
        // to stand centred on its place.
        if (view && (view->Rotation() == 360 || view->Orthogonal())) z += canvas->GetFontHeight() / 2;
        const int x = FOtherSide ? LabelsPos : LabelsPos - 2 - canvas->TextWidth("W") / 2;
        canvas->TextOut3D(x, DepthAxisPos(), z, Text);
        return;
    }
    int c = LabelsPos;
    if (FLabelsAlternate) {
        // Every second label is moved outwards by one row, or on a vertical axis by the width of
        // the widest label.
        if (!S.Toggle) {
            if (FHorizontal)
                c += FOtherSide ? -canvas->GetFontHeight() : canvas->GetFontHeight();
            else
            {
                // Measured once a drawing: it measures every label. Measuring
                // may change the canvas font; this label's is put back.
                if (S.LabelsWidth < 0) {
                    S.LabelsWidth = MaxLabelsWidth();
                    canvas->AssignFont(Format ? Format->Font() : FLabelsFont);
                }
                c += FOtherSide ? S.LabelsWidth : -S.LabelsWidth;
            }
        }
        S.Toggle = !S.Toggle;
    }
    // On a horizontal axis P is the x position and the label row gives y; on a vertical axis the
    // two change places.
    if (FHorizontal)
        DrawAxisLabel(P, c, FLabelsAngle, Text, Format);
    else
        DrawAxisLabel(c, P, FLabelsAngle, Text, Format);
}

void TChartAxis::DrawAxisLabel(int X, int Y, int Angle, const AnsiString& Text, TAxisItem* Format) {
    // Writes one text at an anchor point, for labels and for titles. The angle and the side of the
    // axis choose the alignment and a shift, then come the box, the handler and the lines one
    // after another.
    TCanvas3D* canvas = FParentChart ? FParentChart->Canvas3D() : nullptr;
    if (!canvas) return;
    Angle = PlotDrawnAngle(Angle);
    const int fontHeight = canvas->GetFontHeight();
    const int h = fontHeight / 2;
    int align = TA_LEFT;
    if (FHorizontal) {
        switch (Angle) {
            case 0: align = FOtherSide ? TA_CENTER | TA_BOTTOM : TA_CENTER; break;
            case 45:
                if (FOtherSide) {
                    // Tilted text starts at a corner and not at its middle, so the anchor is moved
                    // diagonally until the text ends or begins at the tick.
                    const int w = canvas->TextWidth("Wj");
                    X -= w;
                    Y -= w;
                } else {
                    const int d = RoundInt(canvas->TextWidth(Text) * std::sin(45 * PlotPiStep));
                    X -= d;
                    Y += d;
                }
                break;
            case 90:
                align = FOtherSide ? TA_LEFT : TA_RIGHT;
                // The text stands upright, so half its height is its half width on the screen; the
                // shift centres it on the tick.
                X -= h;
                break;
            case 180: align = FOtherSide ? TA_CENTER : TA_CENTER | TA_BOTTOM; break;
            case 270:
                align = FOtherSide ? TA_RIGHT : TA_LEFT;
                X += h;
                break;
            default: break;
        }
    } else {
        switch (Angle) {
            case 0:
                // By default a label begins next to the axis. With the other alignment the labels
                // line up at their far edge, which lies SizeLabels away.
                if (FOtherSide) {
                    if (FLabelsAlign == alDefault) {
                        align = TA_LEFT;
                    } else {
                        align = TA_RIGHT;
                        X += SizeLabels();
                    }
                } else {
                    if (FLabelsAlign == alDefault) {
                        align = TA_RIGHT;
                    } else {
                        align = TA_LEFT;
                        X -= SizeLabels();
                    }
                }
                // The text is drawn from its top, so half its height brings its middle to the
                // tick.
                Y -= h;
                break;
            case 90: align = FOtherSide ? TA_CENTER : TA_CENTER | TA_BOTTOM; break;
            case 180:
                align = FOtherSide ? TA_RIGHT : TA_LEFT;
                Y += h;
                break;
            case 270: align = FOtherSide ? TA_CENTER | TA_BOTTOM : TA_CENTER; break;
            default: break;
        }
    }
    int lines = CountTextLines(Text);
    // In text turned by 180 or 270 degrees the following lines run the other way, hence the sign.
    const int f = (Angle == 180 || Angle == 270) ? -fontHeight : fontHeight;
    const int total = RoundInt(static_cast<double>(f) * lines);
    // The loop below steps before it writes, so the block starts one line early. With a height of
    // 12 and two lines, half is 18; together with the 6 taken off above, the lines begin 12 above
    // the tick and at it.
    const int half = RoundInt(f * 0.5 * (lines + 1));
    if (FHorizontal) {
        if (Angle == 0)
            Y -= FOtherSide ? total : f;
        else if (Angle == 180)
            Y -= FOtherSide ? f : total;
        else if (Angle == 90 || Angle == 270)
            X -= half;
    } else {
        if (Angle == 0 || Angle == 180)
            Y -= half;
        else if (Angle == 90)
            X -= FOtherSide ? f : total;
        else if (Angle == 270)
            X -= FOtherSide ? total : f;
    }
    // A label of its own has its own box; the others share the axis' format shape.
    TPlotCustomShape* box = Format ? static_cast<TPlotCustomShape*>(Format) : FItems.Format();
    if (box && !box->Transparent()) {
        int boxLines;
        const int width = FParentChart->MultiLineTextWidth(Text, boxLines);
        const int height = canvas->GetFontHeight() * boxLines;
        // Begins at the first line, which the loop writes one step after Y.
        TRect r(X, Y + f, X + width, Y + f + height);
        if (align & TA_BOTTOM) {
            r.Top -= height;
            r.Bottom -= height;
        }
        // TA_CENTER contains the bit of TA_RIGHT, so the bits are masked and compared whole;
        // testing one bit would take centred text for right-aligned.
        if ((align & TA_CENTER) == TA_RIGHT) {
            r.Left -= width;
            r.Right -= width;
        } else if ((align & TA_CENTER) == TA_CENTER) {
            r.Left -= width / 2;
            r.Right -= width / 2;
        }
        // A little air at both sides, half a capital wide.
        const int grow = canvas->TextWidth("W") / 2;
        r.Left -= grow;
        r.Right += grow;
        if (DepthPixel != 0) r = canvas->CalcRect3D(r, DepthPixel);
        box->DrawRectRotated(r, PlotDrawnAngle(FLabelsAngle), DepthPixel);
        // Drawing the box has changed the brush, and a filled one would paint behind the letters.
        ResetBrush(canvas);
    }
    canvas->SetTextAlign(align);
    AnsiString text = Text;
    bool drawLabel = true;
    int z = DepthPixel;
    if (OnDrawLabel) {
        // The handler may move the text, change it or draw it itself and clear the flag. The box
        // has been drawn by then.
        OnDrawLabel(this, X, Y, z, text, drawLabel);
        if (drawLabel) lines = CountTextLines(text);
    }
    if (drawLabel) {
        for (const AnsiString& line : SplitTextLines(text)) {
            if (Angle == 0) {
                Y += f;
                if (FLabelsExponent)
                    TextOutExponent(X, Y, z, line);
                else
                    canvas->TextOut3D(X, Y, z, line);
                continue;
            }
            if (Angle == 90 || Angle == 270)
                X += f;
            else if (Angle == 180)
                Y += f;
            canvas->RotateLabel3D(X, Y, z, line, Angle);
        }
    }
    // Other drawing expects left-aligned text, so the setting does not stay behind.
    canvas->SetTextAlign(TA_LEFT);
}

// "1.5E3" is written as 1.5 followed by a raised, smaller 3.
void TChartAxis::TextOutExponent(int X, int Y, int Z, const AnsiString& Line) {
    TCanvas3D* canvas = FParentChart->Canvas3D();
    // Searched in capitals, so a small e counts too. Without one the text is written as it is.
    const size_t e = UpperCase(Line).view().find('E');
    if (e == std::string_view::npos) {
        canvas->TextOut3D(X, Y, Z, Line);
        return;
    }
    const AnsiString mantissa(Line.view().substr(0, e));
    const AnsiString exponent(Line.view().substr(e + 1));
    const int fh = canvas->GetFontHeight() - 1;
    const int mantissaWidth = canvas->TextWidth(mantissa);
    TFont* font = canvas->Font();
    const int size = font->Size();
    // The exponent is written at three quarters of the size, so 12 becomes 9.
    font->SetSize(size - size / 4);
    const int exponentWidth = canvas->TextWidth(exponent);
    const int ey = Y - fh / 2 + 2;
    try {
        // Left-aligned text begins with the mantissa. Otherwise the end of the number is fixed, so
        // the exponent is placed first and the mantissa is set to its left.
        if ((canvas->GetTextAlign() & TA_CENTER) == TA_LEFT) {
            font->SetSize(size);
            canvas->TextOut3D(X, Y, Z, mantissa);
            font->SetSize(size - size / 4);
            canvas->TextOut3D(X + mantissaWidth + 1, ey, Z, exponent);
        } else {
            canvas->TextOut3D(X, ey, Z, exponent);
            font->SetSize(size);
            canvas->TextOut3D(X - exponentWidth - 1, Y, Z, mantissa);
        }
    } catch (...) {
        // The size belongs to the canvas font, which the next label uses too.
        font->SetSize(size);
        throw;
    }
    font->SetSize(size);
}

void TChartAxis::DrawTitle(int X, int Y) {
    TCanvas3D* canvas = FParentChart ? FParentChart->Canvas3D() : nullptr;
    if (!canvas) return;
    canvas->AssignFont(FTitle->Font());
    canvas->SetBackMode(cbmTransparent);
    if (IsDepth) {
        canvas->SetTextAlign(FOtherSide ? TA_LEFT : TA_RIGHT);
        // The title of a depth axis stands in the middle of the depth.
        canvas->TextOut3D(X, Y, FParentChart->Width3D / 2, FTitle->Caption());
        return;
    }
    const bool exponent = FLabelsExponent;
    // The title goes through the label method, which would take an E in its text for an exponent.
    FLabelsExponent = false;
    try {
        DrawAxisLabel(X, Y, FTitle->Angle(), FTitle->Caption(), nullptr);
    } catch (...) {
        FLabelsExponent = exponent;
        throw;
    }
    FLabelsExponent = exponent;
}

void TChartAxis::DrawTick(int T, int Offset, int Length, int WallSize) {
    // Draws one tick at place T. Offset is the distance from the axis line and Length the way
    // outwards; inner ticks pass both as negative numbers and so point into the chart.
    TCanvas3D* canvas = FParentChart->Canvas3D();
    if (IsDepth) {
        const int y = DepthAxisPos();
        if (FOtherSide)
            canvas->LineWithZ(AxisLinePos + Offset, y, AxisLinePos + Offset + Length, y, T);
        else
            canvas->LineWithZ(AxisLinePos - Offset, y, AxisLinePos - Offset - Length, y, T);
        return;
    }
    if (FOtherSide) {
        if (FHorizontal) {
            canvas->LineWithZ(T, AxisLinePos - Offset, T, AxisLinePos - Offset - Length, DepthPixel);
        } else {
            // The wall beside the right axis has a thickness, so the tick begins outside it.
            const int x = AxisLinePos + WallSize + Offset;
            canvas->LineWithZ(x, T, x + Length, T, DepthPixel);
        }
        return;
    }
    // On the near side the walls lie between the axis line and the tick, so their thickness is
    // added to the distance.
    const int c = Offset + WallSize;
    if (FHorizontal) {
        if (FParentChart->View3D())
            canvas->LineWithZ(T, AxisLinePos + c, T, AxisLinePos + c + Length, DepthPixel);
        else
            canvas->DoVertLine(T, AxisLinePos + c, AxisLinePos + c + Length);
    } else {
        if (FParentChart->View3D())
            canvas->LineWithZ(AxisLinePos - c, T, AxisLinePos - c - Length, T, DepthPixel);
        else
            canvas->DoHorizLine(AxisLinePos - c, AxisLinePos - c - Length, T);
    }
}

void TChartAxis::DrawTicksGridAndLine() {
    // Uses the places the labels left in TickPixels. The axis line comes first, then ticks, grid,
    // inner ticks and the minor ones, so later parts lie over earlier ones.
    TCanvas3D* canvas = FParentChart->Canvas3D();
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBackMode(cbmTransparent);
    const int wall = FParentChart->CalcWallSize(this);
    const TRect& r = FParentChart->ChartRect;
    if (FAxisPen->Visible()) {
        canvas->AssignVisiblePen(FAxisPen);
        if (IsDepth) {
            const int y = FOtherSide ? r.Bottom + FParentChart->CalcWallSize(FParentChart->BottomAxis()) - DepthPixel
                                     : r.Top - DepthPixel;
            canvas->ZLine3D(AxisLinePos, y, StartPixel, EndPixel);
        } else if (FHorizontal) {
            if (FOtherSide)
                canvas->HorizLine3D(StartPixel, EndPixel, AxisLinePos, DepthPixel);
            else
                canvas->HorizLine3D(StartPixel - FParentChart->CalcWallSize(FParentChart->LeftAxis()),
                                    EndPixel + FParentChart->CalcWallSize(FParentChart->RightAxis()),
                                    AxisLinePos + wall, DepthPixel);
        } else {
            canvas->VertLine3D(FOtherSide ? AxisLinePos + wall : AxisLinePos - wall, StartPixel,
                               EndPixel + FParentChart->CalcWallSize(FParentChart->BottomAxis()), DepthPixel);
        }
    }
    const int n = static_cast<int>(TickPixels.size());
    if (FTicks->Visible() && n > 0) {
        canvas->AssignVisiblePen(FTicks);
        for (int t : TickPixels) DrawTick(t, 1, FTickLength, wall);
    }
    DrawGrids(n);
    if (FTicksInner->Visible() && n > 0) {
        canvas->AssignVisiblePen(FTicksInner);
        for (int t : TickPixels) DrawTick(t, -1, -FTickInnerLength, wall);
    }
    if (n > 0 && FMinorTicks->Visible()) {
        canvas->AssignVisiblePen(FMinorTicks);
        DrawMinorTicks(false);
    }
    if (n > 0 && FMinorGrid->Visible()) {
        canvas->AssignVisiblePen(FMinorGrid);
        DrawMinorTicks(true);
    }
    canvas->SetBackMode(cbmOpaque);
}

void TChartAxis::DrawMinorTicks(bool AsGrid) {
    const int wall = FParentChart->CalcWallSize(this);
    const int k = FMinorTickCount;
    const double f = 1.0 / (k + 1);
    auto draw = [&](int p) {
        // Places on or beyond the ends are left out, because the main line or the frame is already
        // there.
        if (p <= StartPixel || p >= EndPixel) return;
        if (AsGrid)
            DrawGridLine(p);
        else
            DrawTick(p, 1, FMinorTickLength, wall);
    };
    const std::vector<int>& ticks = TickPixels;
    const int n = static_cast<int>(ticks.size());
    if (!FLogarithmic) {
        if (n < 2) return;
        // Minor ticks go on past the first and last main ones, spaced like the first pair. Main
        // ticks at 100 and 140 with three minor ones lie 10 apart, so they come at 110, 120 and
        // 130 between them.
        const double outer = (ticks[1] - ticks[0]) * f;
        for (int j = 1; j <= k; ++j) {
            draw(ticks[0] - RoundInt(j * outer));
            draw(ticks[static_cast<size_t>(n - 1)] + RoundInt(j * outer));
        }
        for (int i = 1; i < n; ++i) {
            const double s = (ticks[static_cast<size_t>(i)] - ticks[static_cast<size_t>(i - 1)]) * f;
            for (int j = 1; j <= k; ++j) draw(ticks[static_cast<size_t>(i)] - RoundInt(s * j));
        }
        return;
    }
    if (n < 1) return;
    const double base = FLogarithmicBase;
    std::vector<double> values;
    // On a logarithmic axis the spaces are divided by value and not by pixel, so the ticks are
    // turned back into values.
    const double lastValue = CalcPosPoint(ticks[static_cast<size_t>(n - 1)]);
    // One interval is added at each side, so that the parts before the first and after the last
    // main tick are divided too.
    values.push_back(lastValue / base);
    for (int t : ticks) values.push_back(CalcPosPoint(t));
    values.push_back(lastValue * base);
    std::vector<double> handled;
    for (double v : values) {
        // The added values can equal one of the ticks, and an interval is not drawn twice.
        if (std::find(handled.begin(), handled.end(), v) != handled.end()) continue;
        handled.push_back(v);
        for (int j = 1; j <= k; ++j) {
            // Equal steps between a value and the next power: from 10 to 100 with three ticks they
            // are 32.5, 55 and 77.5.
            const double m = v + j * (v * base - v) * f;
            if (m >= ScaleMinimum && m <= ScaleMaximum) draw(CalcPosValue(m));
        }
    }
}

void TChartAxis::DrawGrids(int TicksCount) {
    // The hook runs even when the grid is hidden, so a tool can draw between grid lines that do
    // not show.
    GridsHook(this);
    if (!FGrid->Visible()) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    canvas->SetBackMode(cbmTransparent);
    canvas->Brush()->SetStyle(bsClear);
    canvas->AssignVisiblePenColor(FGrid, FGrid->Color() == clPlotAuto ? static_cast<TColor>(0x808080) : FGrid->Color());
    const int n = std::min(TicksCount, static_cast<int>(TickPixels.size()));
    if (FGrid->Centered()) {
        // A centred grid lies halfway between two ticks, so there is one line fewer than ticks.
        for (int i = 1; i < n; ++i)
            DrawGridLine(RoundInt((TickPixels[static_cast<size_t>(i)] + TickPixels[static_cast<size_t>(i - 1)]) * 0.5));
    } else {
        for (int i = 0; i < n; ++i) DrawGridLine(TickPixels[static_cast<size_t>(i)]);
    }
}

void TChartAxis::DrawGridLine(int Pos) {
    // Lines at the very ends would cover the axes and the frame.
    if (Pos <= StartPixel || Pos >= EndPixel) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    const TRect& r = FParentChart->ChartRect;
    if (IsDepth) {
        canvas->VertLine3D(r.Left, r.Top, r.Bottom, Pos);
        canvas->HorizLine3D(r.Left, r.Right, r.Bottom, Pos);
        return;
    }
    if (!FParentChart->View3D()) {
        if (FHorizontal)
            canvas->DoVertLine(Pos, r.Top + 1, r.Bottom);
        else
            canvas->DoHorizLine(r.Left + 1, r.Right, Pos);
        return;
    }
    const int width3D = FParentChart->Width3D;
    auto backLine = [&](int z) {
        if (FHorizontal)
            canvas->VertLine3D(Pos, r.Top, r.Bottom, z);
        else
            canvas->HorizLine3D(r.Left, r.Right, Pos, z);
    };
    // With the axes in front of the series the grid is drawn at the front too, and needs no line
    // along the depth.
    if (!FParentChart->AxisBehind()) {
        backLine(0);
        return;
    }
    if (!BackGridHidden) backLine(width3D);
    if (!SideGridHidden) {
        // The line along the side wall or floor begins at a percentage of the depth and runs to
        // the back; at 100 per cent nothing is left of it.
        const int z0 = RoundInt(width3D * FGrid->ZPosition() * 0.01);
        if (z0 != width3D) {
            if (FHorizontal)
                canvas->ZLine3D(Pos, AxisLinePos, z0, width3D);
            else
                canvas->ZLine3D(AxisLinePos, Pos, z0, width3D);
        }
    }
}

void TChartAxis::CustomDraw(int APosLabels, int APosTitle, int APosAxis, bool GridVisible) {
    // Brings the pixel ends to their usual place first, since an earlier custom drawing may have
    // left others.
    InternalCalcPositions();
    CustomDrawStartEnd(APosLabels, APosTitle, APosAxis, GridVisible, StartPixel, EndPixel);
}

void TChartAxis::CustomDrawStartEnd(int APosLabels, int APosTitle, int APosAxis, bool GridVisible, int AStartPos,
                                    int AEndPos) {
    const bool gridVisible = FGrid->Visible();
    // The axis is drawn with these places, and the fields keep them afterwards; the next layout
    // sets them anew.
    LabelsPos = APosLabels;
    TitlePos = APosTitle;
    AxisLinePos = APosAxis;
    StartPixel = AStartPos;
    EndPixel = AEndPos;
    // The length has changed with the ends, so the factors must follow before values are placed.
    RecalcSizeCenter();
    // Silently: the grid's switch must not repaint the chart being drawn.
    const TNotifyEvent onChange = FGrid->OnChange;
    FGrid->OnChange = nullptr;
    FGrid->SetVisible(GridVisible);
    try {
        Draw(false);
    } catch (...) {
        FGrid->SetVisible(gridVisible);
        // The handler returns only after the grid has its old setting back, so neither change is
        // reported.
        FGrid->OnChange = onChange;
        throw;
    }
    FGrid->SetVisible(gridVisible);
    FGrid->OnChange = onChange;
}

void TChartAxis::CustomDrawMinMax(int APosLabels, int APosTitle, int APosAxis, bool GridVisible, double AMinimum,
                                  double AMaximum, double AIncrement) {
    InternalCalcPositions();
    CustomDrawMinMaxStartEnd(APosLabels, APosTitle, APosAxis, GridVisible, AMinimum, AMaximum, AIncrement,
                             StartPixel, EndPixel);
}

void TChartAxis::CustomDrawMinMaxStartEnd(int APosLabels, int APosTitle, int APosAxis, bool GridVisible,
                                          double AMinimum, double AMaximum, double AIncrement, int AStartPos,
                                          int AEndPos) {
    // The axis is borrowed: everything changed for this drawing is remembered and put back, on
    // success and on failure alike.
    const double oldMin = FMinimumValue, oldMax = FMaximumValue, oldIncrement = FDesiredIncrement;
    const bool oldAutomatic = FAutomatic, oldAutoMin = FAutomaticMinimum, oldAutoMax = FAutomaticMaximum;
    const double scaleMin = ScaleMinimum, scaleMax = ScaleMaximum;
    auto restore = [&] {
        FMinimumValue = oldMin;
        FMaximumValue = oldMax;
        FDesiredIncrement = oldIncrement;
        FAutomatic = oldAutomatic;
        FAutomaticMinimum = oldAutoMin;
        FAutomaticMaximum = oldAutoMax;
        ScaleMinimum = scaleMin;
        ScaleMaximum = scaleMax;
        // The factors belong to the limits, so they are worked out again for the old ones.
        InternalCalcRange();
    };
    // Automatic limits would replace the ones given here as soon as something asks for them.
    FAutomatic = false;
    FMinimumValue = AMinimum;
    FMaximumValue = AMaximum;
    FDesiredIncrement = AIncrement;
    ScaleMinimum = AMinimum;
    ScaleMaximum = AMaximum;
    InternalCalcRange();
    try {
        CustomDrawStartEnd(APosLabels, APosTitle, APosAxis, GridVisible, AStartPos, AEndPos);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// ---------------------------------------------------------------------------
// Chart tools.
KW_IMPLEMENT_CLASS(TPlotCustomTool)
void TPlotCustomTool::DescribeClass(TClassBuilder<TPlotCustomTool>&) {}

// A freed tool leaves its chart as one sent to no chart: the chart is drawn
// again without it.
TPlotCustomTool::~TPlotCustomTool() { TPlotCustomTool::SetParentChart(nullptr); }

void TPlotCustomTool::SetParentChart(TCustomAxisPanel* Value) {
    if (FParentChart == Value) return;
    if (TCustomAxisPanel* old = FParentChart) {
        // The chart has no tool list any more in the last part of its destruction.
        if (old->Tools()) old->Tools()->InternalRemove(this);
        if (!Value) old->Invalidate();
    }
    // The pointer is set before the tool is listed, so an entry in the list always knows its
    // chart.
    TCustomChartElement::SetParentChart(Value);
    if (Value && Value->Tools()) Value->Tools()->InternalAppend(this);
}

int TChartTools::IndexOf(const TPlotCustomTool* Tool) const {
    const auto it = std::find(FItems.begin(), FItems.end(), Tool);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TPlotCustomTool* TChartTools::Add(TPlotCustomTool* Tool) {
    // The tool enters the list by itself, and a tool from another chart leaves that one on the
    // way.
    Tool->SetParentChart(FChart);
    return Tool;
}

void TChartTools::InternalRemove(TPlotCustomTool* Tool) {
    const auto it = std::find(FItems.begin(), FItems.end(), Tool);
    if (it != FItems.end()) FItems.erase(it);
}

void TChartTools::Clear() {
    while (!FItems.empty()) delete FItems.back();   // each leaves the list as it goes
}

void TChartTools::SetActive(bool Value) {
    for (TPlotCustomTool* tool : FItems) tool->SetActive(Value);
}

KW_IMPLEMENT_CLASS(TPlotCustomToolSeries)
void TPlotCustomToolSeries::DescribeClass(TClassBuilder<TPlotCustomToolSeries>&) {}

void TPlotCustomToolSeries::SetSeries(TChartSeries* Value) {
    if (FSeries == Value) return;
    // The tool asks to be told when the series goes, so the old watch has to end before a new one
    // begins.
    if (FSeries) FSeries->RemoveFreeNotification(this);
    FSeries = Value;
    if (FSeries) FSeries->FreeNotification(this);
}

void TPlotCustomToolSeries::Notification(TComponent* AComponent, TOperation Operation) {
    TPlotCustomTool::Notification(AComponent, Operation);
    // Only the reference is dropped; the tool lives on and works with the chart's own axes.
    if (Operation == opRemove && AComponent == FSeries) SetSeries(nullptr);
}

TChartAxis* TPlotCustomToolSeries::GetHorizAxis() const {
    if (FSeries) return FSeries->GetHorizAxis();
    if (!FParentChart) return nullptr;
    TCustomAxisPanel* c = FParentChart;
    // Without a series the tool takes the bottom axis, unless the top one alone is in use.
    if (!c->HasActiveSeries(c->BottomAxis(), false) && c->HasActiveSeries(c->TopAxis(), false)) return c->TopAxis();
    return c->BottomAxis();
}

TChartAxis* TPlotCustomToolSeries::GetVertAxis() const {
    if (FSeries) return FSeries->GetVertAxis();
    if (!FParentChart) return nullptr;
    TCustomAxisPanel* c = FParentChart;
    // The same rule for the sides: the right axis only when nothing uses the left.
    if (!c->HasActiveSeries(c->LeftAxis(), false) && c->HasActiveSeries(c->RightAxis(), false)) return c->RightAxis();
    return c->LeftAxis();
}

KW_IMPLEMENT_CLASS(TPlotCustomToolAxis)
void TPlotCustomToolAxis::DescribeClass(TClassBuilder<TPlotCustomToolAxis>&) {}

void TPlotCustomToolAxis::SetAxis(TChartAxis* Value) {
    if (FAxis == Value) return;
    FAxis = Value;
    // The tool moves to the chart of its axis, and without an axis it leaves the chart.
    SetParentChart(Value ? Value->ParentChart() : nullptr);
    Repaint();
}

void TPlotCustomToolAxis::DefineProperties(TFiler* Filer) {
    TPlotCustomTool::DefineProperties(Filer);
    Filer->DefineProperty("AxisID", [this](TReader* r) { ReadAxisID(r); }, [this](TWriter* w) { WriteAxisID(w); },
                          FAxis != nullptr && FParentChart != nullptr);
}

// Stores the number of the axis in the chart's list. DefineProperties calls it only when both the
// axis and the chart exist.
void TPlotCustomToolAxis::WriteAxisID(TWriter* Writer) { Writer->WriteInteger(FParentChart->Axes()->IndexOf(FAxis)); }

// An index that names no axis of the chart is a damaged stream.
void TPlotCustomToolAxis::ReadAxisID(TReader* Reader) {
    const int index = Reader->ReadInteger();
    TChartAxes* axes = FParentChart ? FParentChart->Axes() : nullptr;
    if (!axes || index < 0 || index >= axes->Count()) {
        const AnsiString message = Format("List index out of bounds (%d)", index);
        // If the reader's handler accepts the error, the tool stays without a new axis and loading
        // goes on.
        if (!Reader->Error(message)) throw EReadError(message);
        return;
    }
    SetAxis(axes->Get(index));
}

// ---------------------------------------------------------------------------
// The drawing pipeline of the axis panel.
void TCustomAxisPanel::BroadcastToolEvent(TChartToolEvent Event) {
    for (int t = 0; t < FTools->Count(); ++t) {
        TPlotCustomTool* tool = FTools->Get(t);
        // A switched-off tool hears nothing, so it neither draws nor reacts.
        if (tool->Active()) tool->ChartEvent(Event);
    }
}

void TCustomAxisPanel::CalcWallsRect() {
    // The depth is a share of the chart's width, so the width has to be current first.
    RecalcWidthHeight(ChartRect);
    CalcSize3DWalls();
}

void TCustomAxisPanel::DrawLegendShape(const TRect& Rect) {
    TCanvas3D* canvas = Canvas3D();
    // Drawn in the brush the series has set up; the rest of the method concerns only a symbol that
    // cannot be told from its background.
    canvas->Rectangle(Rect);
    if (canvas->Brush()->Color() != LegendColor) return;
    // A symbol in the legend's own colour would vanish: outline it.
    const TColor oldPen = canvas->Pen()->Color();
    if (canvas->Brush()->Color() == clBlack) canvas->Pen()->SetColor(clWhite);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(Rect);
    canvas->Pen()->SetColor(oldPen);
}

bool TCustomAxisPanel::DrawBackWallAfter(int Z) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return false;
    // Three projected corners of the chart rectangle at depth Z show which way it faces in the
    // present view. The callers use the answer for the order of drawing.
    const TFourPoints p = canvas->FourPointsFromRect(ChartRect, Z);
    return !PlotCull(p[0], p[1], p[2]);
}

void TCustomAxisPanel::DoOnAfterDraw() { OnAfterDraw(this); }

int TCustomAxisPanel::MaxMarkWidth() {
    int widest = 0;
    for (int t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active()) widest = std::max(widest, GetSeries(t)->MaxMarkWidth());
    return widest;
}

void TCustomAxisPanel::InternalDraw(const TRect& UserRect) {
    // One drawing from back to front: background, titles, layout, walls, axes, series, titles
    // again, tools. Sizes and orders are worked out on the way, and each stage uses what the
    // earlier ones left in the panel's fields.
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    // Property changes made while drawing must not queue repaints; a stage
    // that raises must leave neither repaints off nor a series clip behind.
    struct Restore {
        TCustomAxisPanel* Panel;
        bool AutoRepaint;
        ~Restore() {
            Panel->UnClipSeries();
            Panel->AutoRepaint = AutoRepaint;
        }
    } restore{this, AutoRepaint};
    AutoRepaint = false;
    CalcInvertedRotation();
    const bool fullRotation = canvas->GetSupportsFullRotation();
    // A canvas without full rotation gets its background and titles flat, before the view is set
    // up. One with it gets them after the projection.
    if (!fullRotation) PanelPaint(UserRect);
    BroadcastToolEvent(cteBeforeDraw);
    DoOnBeforeDrawChart();
    for (int t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active()) GetSeries(t)->DoBeforeDrawChart();
    if (!fullRotation) DrawTitlesAndLegend(true);
    CalcZOrders();
    CalcWallsRect();
    // The rectangle before the axes take their room. The layout may start from it several times,
    // and the background is drawn to it.
    const TRect wallsRect = ChartRect;
    LayOutAxes(wallsRect);
    // The projection needs the final depth and chart rectangle, so it follows the layout.
    canvas->Projection(Width3D, ChartBounds, ChartRect);
    if (fullRotation) {
        const TRect axesRect = ChartRect;
        ChartRect = wallsRect;
        PanelPaint(UserRect);
        DrawTitlesAndLegend(true);
        ChartRect = axesRect;
    }
    DrawWalls();
    // The axes are drawn once, before the series or after them; the tools hear of it at the
    // matching moment.
    if (FAxisBehind) {
        BroadcastToolEvent(cteBeforeDrawAxes);
        DrawAxes();
    }
    for (int t = 0; t < SeriesCount(); ++t)
        if (TPlotFunction* f = GetSeries(t)->GetFunction()) f->ChartLaidOut();
    BroadcastToolEvent(cteBeforeDrawSeries);
    DoOnBeforeDrawSeries();
    DrawAllSeries();
    BroadcastToolEvent(cteAfterDrawSeries);
    if (!FAxisBehind) {
        BroadcastToolEvent(cteBeforeDrawAxes);
        DrawAxes();
    }
    DrawTitlesAndLegend(false);
    if (Zoom() && Zoom()->Active) DrawZoomRectangle();
    BroadcastToolEvent(cteAfterDraw);
    canvas->ResetState();
    DoOnAfterDraw();
}

void TCustomAxisPanel::CalcZOrders() {
    MaxZOrder = 0;
    const bool ordered = ApplyZOrder && View3D();
    if (ordered) {
        // CalcZOrder takes the next number, so the first automatic series gets 0.
        MaxZOrder = -1;
        for (int t = 0; t < SeriesCount(); ++t)
            if (GetSeries(t)->Active()) GetSeries(t)->CalcZOrder();
    }
    // The first series of the list goes to the back unless the depth axis
    // is inverted.
    if (FDepthAxis->Inverted()) return;
    for (int t = 0; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        // Turns the order round: series 0, 1 and 2 lie at 2, 1 and 0. Without depth they all lie
        // at 0.
        if (s->Active()) s->InternalZOrder = ordered ? MaxZOrder - s->GetZOrder() : 0;
    }
}

void TCustomAxisPanel::CalcAxesRoom() {
    // Visibility and limits come first, because the width of the labels depends on the range they
    // show.
    for (int t = 0; t < FAxes->Count(); ++t) {
        TChartAxis* a = FAxes->Get(t);
        a->VisibleInDrawing = CalcIsAxisVisible(a);
        a->AdjustMaxMin();
    }
    // The pixel length decides the label step, and with it the texts to be measured.
    for (int t = 0; t < FAxes->Count(); ++t) FAxes->Get(t)->InternalCalcPositions();
    TRect r = ChartRect;
    for (int t = 0; t < FAxes->Count(); ++t) {
        TChartAxis* a = FAxes->Get(t);
        if (a->VisibleInDrawing) {
            // Each axis works on a copy, and its result is merged into r, so an axis can only take
            // room away.
            TRect c = r;
            a->CalcRect(c, t < 5);
            const TRect both{std::max(c.Left, r.Left), std::max(c.Top, r.Top), std::min(c.Right, r.Right),
                             std::min(c.Bottom, r.Bottom)};
            // Room that would leave nothing of the chart is not taken; the axis is then drawn over
            // it.
            if (both.Left < both.Right && both.Top < both.Bottom) r = both;
        } else if (FAxes->OnCalcPosLabels) {
            a->InflateAxisRect(r, FAxes->CalcPosLabels(a, 0));
        }
    }
    // The axes have shortened each other, so all of them get their final pixel ends once more.
    RecalcWidthHeight(r);
    for (int t = 0; t < FAxes->Count(); ++t) FAxes->Get(t)->InternalCalcPositions();
}

// The labels' room is measured while the rectangle is laid out, with the
// label step of the axis' length and range at that moment. The final axis
// (shorter, widened by the series' margins) may step otherwise and draw
// narrower or wider labels ("8.5" measured, only "9" drawn): the layout is
// then done again with the room of the labels the final axes draw. A room
// that has to grow after that never shrinks again, so the layout settles and
// the title never runs over the labels drawn.
void TCustomAxisPanel::LayOutAxes(const TRect& WallsRect) {
    // At most three rounds, so that labels which change with every layout cannot keep it running.
    constexpr int MaxLayouts = 3;
    // Held rooms belong to this layout only, whether it ends or raises.
    struct Release {
        TChartAxes* Axes;
        ~Release() {
            for (int t = 0; t < Axes->Count(); ++t) Axes->Get(t)->HeldLabelsSize = -1;
        }
    } release{FAxes};
    for (int pass = 1;; ++pass) {
        // Every round starts from the full rectangle; otherwise the room already taken would be
        // taken again.
        RecalcWidthHeight(WallsRect);
        CalcAxesRoom();
        for (int t = 0; t < SeriesCount(); ++t)
            if (GetSeries(t)->Active()) GetSeries(t)->CalcDepthPositions();
        CalcSeriesMargins();
        bool again = false;
        if (pass < MaxLayouts)
            for (int t = 0; t < FAxes->Count(); ++t) {
                TChartAxis* a = FAxes->Get(t);
                if (!a->VisibleInDrawing || !a->Labels()) continue;
                // Measured afresh, past the held size, with the step and the range the axis now
                // has.
                const int drawn = a->MeasureSizeLabels();
                if (drawn == a->LaidLabelsSize || (pass > 1 && drawn < a->LaidLabelsSize)) continue;
                // The next round lays out with this size. The struct above releases it when the
                // layout ends.
                a->HeldLabelsSize = drawn;
                again = true;
            }
        if (!again) break;
    }
}

void TCustomAxisPanel::CalcSeriesMargins() {
    for (int t = 0; t < FAxes->Count(); ++t) {
        TChartAxis* a = FAxes->Get(t);
        TRect m{0, 0, 0, 0};
        for (int i = 0; i < SeriesCount(); ++i) {
            // Each series asks for room at the ends, such as half a bar's width, and the largest
            // wish counts.
            TChartSeries* s = GetSeries(i);
            if (!s->Active() || !s->AssociatedToAxis(a)) continue;
            if (a->Horizontal()) {
                int left = 0, right = 0;
                s->CalcHorizMargins(left, right);
                // Room is added only at ends that are automatic; a limit the user fixed stays
                // exactly where it is.
                if (a->AutomaticMinimum()) m.Left = std::max(m.Left, left);
                if (a->AutomaticMaximum()) m.Right = std::max(m.Right, right);
            } else {
                int top = 0, bottom = 0;
                s->CalcVerticalMargins(top, bottom);
                if (a->AutomaticMaximum()) m.Top = std::max(m.Top, top);
                if (a->AutomaticMinimum()) m.Bottom = std::max(m.Bottom, bottom);
            }
        }
        const bool offsets = a->MinimumOffset() != 0 || a->MaximumOffset() != 0;
        if (offsets) {
            // The offsets are meant for the minimum and the maximum, which change ends on an
            // inverted axis.
            const int low = a->Inverted() ? a->MaximumOffset() : a->MinimumOffset();
            const int high = a->Inverted() ? a->MinimumOffset() : a->MaximumOffset();
            if (a->Horizontal()) {
                m.Left += low;
                m.Right += high;
            } else {
                m.Bottom += low;
                m.Top += high;
            }
        }
        // No margin: the range stays exactly as it is.
        if (m.Left == 0 && m.Top == 0 && m.Right == 0 && m.Bottom == 0) continue;
        a->AdjustMaxMinRect(m);
        if (offsets && a->Labels()) a->TitlePos = a->InflateAxisPos(a->LabelsPos, a->SizeLabels());
    }
}

void TCustomAxisPanel::DrawAxes() {
    // Axes switched off for the whole chart skip the event as well.
    if (!FAxisVisible) return;
    DoOnBeforeDrawAxes();
    const bool bottomWithWalls = DrawBackWallAfter(0);
    for (int t = 0; t < FAxes->Count(); ++t) {
        TChartAxis* a = FAxes->Get(t);
        if (!a->VisibleInDrawing) continue;
        if (a == FBottomAxis && bottomWithWalls) continue;
        a->Draw(true);
    }
}

void TCustomAxisPanel::DrawAllSeries() {
    // The farthest series has to be drawn first. Which end of the list that is depends on the
    // direction of the depth axis and on the side the view comes from.
    const bool backwards = FDepthAxis->Inverted() != DrawBackWallAfter(Width3D);
    const int n = SeriesCount();
    for (int i = 0; i < n; ++i) {
        const int t = backwards ? n - 1 - i : i;
        // A handler may remove series while they are drawn, so the number is checked again.
        if (t < SeriesCount() && GetSeries(t)->Active()) DrawSeries(GetSeries(t));
    }
}

void TCustomAxisPanel::ClipSeries() {
    // Clipping is not nested: the flag makes a second call do nothing, so a group of series can
    // ask for it one after the other.
    if (!CanClip() || FSeriesClipped) return;
    TRect r = ChartRect;
    // The bottom line of the chart belongs to the series, while the rectangle ends before it.
    ++r.Bottom;
    Canvas3D()->ClipCube(r, 0, Width3D);
    FSeriesClipped = true;
}

void TCustomAxisPanel::UnClipSeries() {
    if (!FSeriesClipped) return;
    // The flag is cleared even if the canvas is gone, so the pair can start anew.
    FSeriesClipped = false;
    if (Canvas3D()) Canvas3D()->UnClipRectangle();
}

void TCustomAxisPanel::DrawMarksOf(TChartSeries* Series) {
    if (Series->Count() == 0 || !Series->Marks()->Visible()) return;
    // Marks are usually drawn whole beyond the chart's edge; only marks that ask for it are
    // clipped.
    if (Series->Marks()->Clip()) ClipSeries();
    Series->DrawMarks();
    UnClipSeries();
}

void TCustomAxisPanel::DrawSeries(TChartSeries* Series) {
    // A series alone at its depth is drawn at once, values first and marks over them.
    if (!View3D() || !Series->MoreSameZOrder()) {
        Series->CalcFirstLastVisibleIndex();
        if (Series->FirstDrawnIndex == -1) return;
        Series->DoBeforeDrawValues();
        if (Series->UseAxis() && FClipPoints) ClipSeries();
        Series->DrawAllValues();
        UnClipSeries();
        DrawMarksOf(Series);
        Series->DoAfterDrawValues();
        return;
    }
    // Series sharing a depth are drawn together when the first of them comes up; the others have
    // their turn within that call.
    if (Series->FirstInZOrder()) DrawSeriesGroup(Series);
}

// The series of one z order drawn point index by point index, so that the
// points of equal index interleave in depth.
void TCustomAxisPanel::DrawSeriesGroup(TChartSeries* First) {
    const int start = FSeriesList->IndexOf(First);
    const int z = First->GetZOrder();
    // Checked again at each point, so a series that a handler switches off is no longer drawn.
    auto member = [&](TChartSeries* s) { return s->Active() && s->GetZOrder() == z; };
    std::vector<TChartSeries*> drawn;
    int first = std::numeric_limits<int>::max(), last = -1;
    for (int t = start; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        if (!member(s)) continue;
        s->CalcFirstLastVisibleIndex();
        // A series with nothing visible gets neither the events nor marks.
        if (s->FirstDrawnIndex == -1) continue;
        first = std::min(first, s->FirstDrawnIndex);
        last = std::max(last, s->LastDrawnIndex);
        s->DoBeforeDrawValues();
        if (FClipPoints) ClipSeries();
        drawn.push_back(s);
    }
    auto drawPoint = [&](int index) {
        // The order of the series is asked for each point, because it can depend on the sign of
        // the value, as with stacked bars.
        const bool backwards = index < First->Count() && !First->DrawSeriesForward(index);
        const int n = SeriesCount();
        for (int i = start; i < n; ++i) {
            const int t = backwards ? n - 1 - (i - start) : i;
            if (t >= SeriesCount()) continue;
            TChartSeries* s = GetSeries(t);
            // The series may differ in length, and a shorter one has no value at this index.
            if (member(s) && s->Count() > index) s->DrawValue(index);
        }
    };
    if (last >= 0) {
        if (First->DrawValuesForward())
            for (int index = first; index <= last; ++index) drawPoint(index);
        else
            for (int index = last; index >= first; --index) drawPoint(index);
    }
    UnClipSeries();
    // Marks come after all points of the group, or points drawn later would cover them.
    for (TChartSeries* s : drawn) {
        DrawMarksOf(s);
        s->DoAfterDrawValues();
    }
}

// ---------------------------------------------------------------------------
// Series marks: layout of a series' marks.
int TChartSeries::MaxMarkWidth() {
    int widest = 0;
    if (!FParentChart) return 0;
    for (int t = 0; t < Count(); ++t)
        if (FMarks->MarkItem(t)->Visible()) widest = std::max(widest, FMarks->TextWidth(t));
    return widest;
}

void TChartSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    FMarks->InternalDraw(ValueIndex, GetValueColor(ValueIndex), St, APosition);
}

void TChartSeries::DrawMarks() {
    TCanvas3D* canvas = FParentChart ? FParentChart->Canvas3D() : nullptr;
    if (!canvas || FirstDrawnIndex < 0) return;
    const int every = FMarks->EffectiveDrawEvery();
    TView3DOptions* view = FParentChart->View3DOptions();
    TSeriesMarkPosition position;
    for (int t = FirstDrawnIndex; t <= LastDrawnIndex && t < Count(); ++t) {
        // The rule goes by the point's own number, so the same points keep their marks when the
        // chart is scrolled.
        if (t % every != 0 || IsNull(t)) continue;
        const AnsiString text = GetMarkText(t);
        if (text.IsEmpty()) continue;
        TPlotCustomShape* item = FMarks->MarkItem(t);
        if (!item->Visible()) continue;
        canvas->AssignFont(item->Font());
        // A canvas that writes flat text does not enlarge it with the view, so the font is scaled
        // here, to at least size 1.
        if (FParentChart->View3D() && !canvas->GetSupports3DText() && view && view->ZoomText() && view->Zoom() != 100)
            canvas->Font()->SetSize(std::max(1, RoundInt(canvas->Font()->Size() * view->Zoom() / 100.0)));
        int width, height;
        const int fontHeight = canvas->GetFontHeight();
        if (FMarks->TextFormat() == ttfHtml) {
            const TSize size = ChartHtmlTextExtent(canvas, text);
            width = size.cx;
            height = size.cy;
        } else {
            int lines;
            width = FParentChart->MultiLineTextWidth(text, lines);
            height = lines * fontHeight;
        }
        // The box is made wider than its text by one capital, which leaves air on both sides.
        width += canvas->TextWidth("W");
        const bool symbol = FMarks->HasSymbol() && FMarks->Symbol()->ShouldDraw();
        // The symbol stands inside the box and needs its own room beside the text.
        if (symbol) width += fontHeight - 4;
        if (item->Pen()->Visible()) {
            canvas->AssignVisiblePen(item->Pen());
            width += 2 * item->Pen()->Width();
            height += 2 * item->Pen()->Width();
        } else {
            ++width;
            ++height;
        }
        const int x = CalcXPos(t), y = CalcYPos(t);
        // The starting place: a box centred above the point, with no arrow. DrawMark may move it
        // for a kind of series before it is drawn.
        position.ArrowStart = position.ArrowEnd = TPoint{x, y};
        position.TopLeft = TPoint{x - width / 2, y - height + 1};
        position.Width = width;
        position.Height = height;
        if (symbol) {
            const int left = position.TopLeft.x + 2, top = y - height + 3;
            FMarks->Symbol()->ShapeBounds = TRect(left, top, left + fontHeight, top + fontHeight);
        }
        DrawMark(t, text, position);
    }
}

// ---------------------------------------------------------------------------
// Series marks: positions, drawing, hit test and the stored items.
void TSeriesMarks::UsePosition(int Index, TSeriesMarkPosition& Position) {
    TSeriesMarkPosition* stored = FPositions.Get(Index);
    if (!stored) {
        stored = new TSeriesMarkPosition;
        FPositions.Put(Index, stored);
    }
    // A calculated place is stored as well, because Clicked and AntiOverlap look marks up there.
    if (!stored->IsCustom) {
        stored->Assign(Position);
        return;
    }
    const TPoint start = Position.ArrowStart;
    Position.Assign(*stored);
    if (Position.ArrowFixed) Position.ArrowStart = start;
}

// A canvas that does not draw text in 3D gets the box moved to where the
// point lies in the projection.
TPoint TSeriesMarks::ConvertTo2D(const TPoint& Point, const TPoint& P) {
    TCustomAxisPanel* chart = ParentChart();
    TCanvas3D* canvas = chart ? chart->Canvas3D() : nullptr;
    if (!canvas || !chart->View3D() || canvas->GetSupports3DText()) return P;
    const TPoint q = canvas->Calculate3DPosition(Point.x, Point.y, ZPosition);
    // The box keeps its distance from the point and moves by as much as the projection moves the
    // point.
    return TPoint{P.x - Point.x + q.x, P.y - Point.y + q.y};
}

int TSeriesMarks::Clicked(int X, int Y) {
    const int every = EffectiveDrawEvery();
    // Goes from the last mark to the first, since later marks lie over earlier ones.
    for (int t = FPositions.Count() - 1; t >= 0; --t) {
        // Marks that are not drawn keep old places in the list and must not be hit; the rule
        // matches the one in DrawMarks.
        if (t % every != 0) continue;
        const TSeriesMarkPosition* p = FPositions.Get(t);
        if (!p) continue;
        const TPoint tl = ConvertTo2D(p->ArrowEnd, p->TopLeft);
        if (PointInRect(TRect(tl.x, tl.y, tl.x + p->Width, tl.y + p->Height), X, Y)) return t;
    }
    return -1;
}

int TSeriesMarks::TextWidth(int ValueIndex) {
    TCustomAxisPanel* chart = ParentChart();
    if (!chart || !FSeries) return 0;
    int lines;
    return chart->MultiLineTextWidth(FSeries->GetMarkText(ValueIndex), lines);
}

void TSeriesMarks::InternalDraw(int Index, TColor AColor, const AnsiString& Text, TSeriesMarkPosition& Position) {
    TCustomAxisPanel* chart = ParentChart();
    TCanvas3D* canvas = chart ? chart->Canvas3D() : nullptr;
    if (!canvas) return;
    // A place the user chose replaces the calculated one before anything is drawn.
    UsePosition(Index, Position);
    TPlotCustomShape* shape = MarkItem(Index);
    // The arrow is drawn before the box, so the box covers its end.
    if (FCallout && (FCallout->Visible() || FCallout->Arrow()->Visible()))
        FCallout->Draw(AColor, Position.ArrowStart, ZPosition, Position.ArrowEnd);
    if (shape->Transparent()) {
        canvas->Brush()->SetStyle(bsClear);
        canvas->SetBackMode(cbmTransparent);
    } else {
        canvas->AssignBrush(shape->Brush(), shape->Color());
    }
    canvas->AssignVisiblePen(shape->Pen());
    // The conversion comes after the position is stored, so the list keeps places in the chart's
    // own coordinates and Clicked converts them itself.
    Position.TopLeft = ConvertTo2D(Position.ArrowEnd, Position.TopLeft);
    TRect r(Position.TopLeft.x, Position.TopLeft.y, Position.TopLeft.x + Position.Width,
            Position.TopLeft.y + Position.Height);
    const int angle = DrawnAngle();
    shape->DrawRectRotated(r, angle, ZPosition + 1);
    const bool symbol = FSymbol && FSymbol->ShouldDraw();
    if (symbol) {
        FSymbol->SetParent(chart);
        const TNotifyEvent saved = FSymbol->Brush()->OnChange;
        // The style is set on each drawing; the handler is taken off, as the change must not ask
        // for another one.
        FSymbol->Brush()->OnChange = nullptr;
        FSymbol->Brush()->SetStyle(bsSolid);
        FSymbol->Brush()->OnChange = saved;
        const bool repaint = chart->AutoRepaint;
        chart->AutoRepaint = false;
        // The symbol takes the colour of its point, with repaints off for the same reason.
        FSymbol->SetColor(FSeries ? FSeries->GetValueColor(Index) : AColor);
        chart->AutoRepaint = repaint;
        const int fh = canvas->GetFontHeight();
        FSymbol->ShapeBounds = TRect(r.Left + 4, r.Top + 3, r.Left + fh - 1, r.Top + fh - 2);
        FSymbol->DrawRectRotated(FSymbol->ShapeBounds, angle, ZPosition + 1);
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBackMode(cbmTransparent);
    canvas->SetTextAlign(TA_CENTER);
    r.Left += 2;
    // The text is centred in what the symbol leaves of the box.
    if (symbol) r.Left += FSymbol->Width() + 4;
    DrawItemText(shape, r, Text);
}

void TSeriesMarks::DrawText(const TRect& R, const AnsiString& Text) { DrawItemText(this, R, Text); }

// The angle the box and its text are turned by, 0..359: a negative angle
// turns them the same way as the angle 360 degrees above it, box included.
int TSeriesMarks::DrawnAngle() const { return PlotDrawnAngle(FAngle); }

// Lines of any length: a long mark text is written whole.
void TSeriesMarks::DrawItemText(TPlotCustomShape* Shape, const TRect& R, const AnsiString& Text) {
    TCustomAxisPanel* chart = ParentChart();
    TCanvas3D* canvas = chart ? chart->Canvas3D() : nullptr;
    if (!canvas) return;
    const int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
    if (Shape->TextFormat() == ttfHtml) {
        // Text with markup is handed over whole, because the canvas breaks its lines itself.
        canvas->TextOut(cx, R.Top, Text, true);
        return;
    }
    const int h = canvas->GetFontHeight();
    const bool text3D = canvas->GetSupports3DText();
    const std::vector<AnsiString> lines = SplitTextLines(Text);
    const int angle = DrawnAngle();
    // In a zoomed 3D view the series hands over the font at the zoomed size
    // (the box is measured with it), and the canvas zooms turned text once
    // more: a turned text takes the font's own size, so it is zoomed once.
    const TView3DOptions* view = chart->View3DOptions();
    const bool zoomedTwice = !text3D && angle != 0 && chart->View3D() && view && view->ZoomText() &&
                             view->Zoom() != 100;
    const int zoomedSize = canvas->Font()->Size();
    if (zoomedTwice) canvas->AssignFont(Shape->Font());
    for (size_t i = 0; i < lines.size(); ++i) {
        int x, y;
        if (angle != 0) {
            const double a = angle * PlotPiStep;
            // The distance of line i from the middle of the box, as if it were not turned: the
            // first line begins half a box above it. The angle then carries that distance round
            // the middle, so the text turns together with its box.
            const int d = static_cast<int>(i) * h + cy - R.Bottom;
            x = cx + RoundInt(std::sin(a) * d) + (angle == 90 ? 1 : 0);
            y = cy + RoundInt(std::cos(a) * d);
        } else {
            x = cx;
            // Unturned lines begin below the frame, which takes its pen's width of the box.
            y = static_cast<int>(i) * h + R.Top + (Shape->Pen()->Visible() ? Shape->Pen()->Width() : 0);
        }
        if (text3D) {
            if (angle != 0)
                canvas->RotateLabel3D(x, y, ZPosition, lines[i], angle);
            else
                canvas->TextOut3D(x, y, ZPosition, lines[i]);
        } else if (angle != 0) {
            canvas->RotateLabel(x, y, lines[i], angle);
        } else {
            canvas->TextOut(x, y, lines[i]);
        }
    }
    // The next part of this mark is measured with the size the series handed over, so that one is
    // set again.
    if (zoomedTwice) canvas->Font()->SetSize(zoomedSize);
}

TRect TSeriesMarks::ExtendedBounds(const TSeriesMarkPosition& P, TPlotCustomShape* Shape) {
    // The box with its frame and shadow, moved to where it appears on the screen, so two marks are
    // compared as they look.
    TRect r = P.Bounds();
    if (Shape->Pen()->Visible()) {
        r.Right += Shape->Pen()->Width();
        r.Bottom += Shape->Pen()->Width();
    }
    if (TPlotShadow* shadow = Shape->Shadow()) {
        // A shadow may fall to either side, and a negative size extends the box to the left or
        // upwards.
        const int hs = shadow->HorizSize(), vs = shadow->VertSize();
        if (hs > 0) r.Right += hs; else r.Left += hs;
        if (vs > 0) r.Bottom += vs; else r.Top += vs;
    }
    const TPoint moved = ConvertTo2D(P.ArrowEnd, TPoint{r.Left, r.Top});
    const int dx = moved.x - r.Left, dy = moved.y - r.Top;
    return TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
}

void TSeriesMarks::AntiOverlap(int First, int ValueIndex, TSeriesMarkPosition& Position) {
    const TRect r0 = ExtendedBounds(Position, MarkItem(ValueIndex));
    for (int j = std::max(0, First); j < ValueIndex; ++j) {
        // Marks that have not been placed yet have no record and cannot be in the way.
        const TSeriesMarkPosition* p = FPositions.Get(j);
        if (!p) continue;
        const TRect rj = ExtendedBounds(*p, MarkItem(j));
        const bool overlap = std::max(r0.Left, rj.Left) < std::min(r0.Right, rj.Right) &&
                             std::max(r0.Top, rj.Top) < std::min(r0.Bottom, rj.Bottom);
        if (!overlap) continue;
        // Moves the mark to the nearer free side. A box from 10 to 30 over one from 20 to 40 goes
        // up by 10, and a box from 30 to 50 goes down by 10. The end of the arrow moves with it.
        const int d = r0.Top < rj.Top ? r0.Bottom - rj.Top : r0.Top - rj.Bottom;
        Position.TopLeft.y -= d;
        Position.ArrowEnd.y -= d;
    }
}

void TSeriesMarks::DefineProperties(TFiler* Filer) {
    TPlotCustomShape::DefineProperties(Filer);
    Filer->DefineBinaryProperty("Items", [this](TStream* s) { ReadItems(s); }, [this](TStream* s) { WriteItems(s); },
                                FItems.Count() > 0);
}

void TSeriesMarks::WriteItems(TStream* Stream) {
    // The count is written for the whole list, gaps included, so an item's place in the stream is
    // its point's number.
    const int32_t n = FItems.Count();
    Stream->WriteBuffer(&n, sizeof n);
    TWriter writer(Stream, 1024);
    for (int t = 0; t < n; ++t) {
        writer.WriteListBegin();
        // Item creates a missing entry, so every number up to the count has a record and the
        // reader needs no gaps.
        writer.WriteProperties(Item(t));
        writer.WriteListEnd();
    }
}

// Every record takes at least its two list markers, so a count the bytes
// left cannot hold is a damaged stream, refused before anything is made.
void TSeriesMarks::ReadItems(TStream* Stream) {
    int32_t n = 0;
    Stream->ReadBuffer(&n, sizeof n);
    const Int64 left = Stream->Size() - Stream->Position();
    // The count is tested in 64 bits, because doubling a large one would overflow an int.
    if (n < 0 || static_cast<Int64>(n) * 2 > left) throw EReadError(Format("Invalid marks item count (%d)", n));
    if (n == 0) return;
    // Holds until the series has been loaded; reading the points in between clears the marks and
    // would lose these items.
    ItemsLoading = true;
    TReader reader(Stream, 1024);
    for (int t = 0; t < n; ++t) {
        // The item is made before its properties are read, so each value is set on an object that
        // already has its defaults.
        TMarksItem* item = Item(t);
        reader.ReadListBegin();
        while (!reader.EndOfList()) reader.ReadProperty(item);
        reader.ReadListEnd();
    }
}

// ---------------------------------------------------------------------------
// Series sources.
void TCustomAxisPanel::RemovedDataSource(TChartSeries* ASeries, TComponent* AComponent) {
    auto* source = dynamic_cast<TPlotSeriesSource*>(AComponent);
    // Only the first source is tied to the series; a further one is not released here.
    if (source && ASeries->DataSource() == source) source->SetSeries(nullptr);
}

KW_IMPLEMENT_CLASS(TPlotSeriesSource)
void TPlotSeriesSource::DescribeClass(TClassBuilder<TPlotSeriesSource>&) {}

TPlotSeriesSource::TPlotSeriesSource(TComponent* AOwner) : TComponent(AOwner) {}

TPlotSeriesSource::~TPlotSeriesSource() {
    // A source that goes leaves its series' points alone.
    Destroying();
    Close();
    // The series hears of the source's end through its own watch.
    FSeries = nullptr;
}

void TPlotSeriesSource::SetSeries(TChartSeries* Value) {
    if (FSeries == Value) return;
    // A series whose chart refuses this source leaves both links as they were.
    if (Value && Value->DataSource() != this) Value->CheckValidDataSource(this);
    // Closed while the old series is still known, so that closing can clear its points where the
    // load mode asks for it.
    Close();
    TChartSeries* old = FSeries;
    // Cleared first: the old series, dropping this source, tells it back
    // (RemovedDataSource), and that must not undo the new link.
    FSeries = nullptr;
    if (old) {
        old->RemoveFreeNotification(this);
        // The old series drops this source, unless it is being destroyed and cuts its links
        // itself.
        if (old->DataSource() == this && !old->ComponentState().Contains(csDestroying)) old->SetDataSource(nullptr);
    }
    FSeries = Value;
    if (Value) {
        Value->FreeNotification(this);
        // The series calls back into this method; it then finds itself already set, and the
        // exchange ends.
        if (Value->DataSource() != this) Value->SetDataSource(this);
    }
}

void TPlotSeriesSource::SetActive(bool Value) {
    if (FActive == Value) return;
    if (FSeries) {
        if (Value) {
            // While a stream is read only the flag is set; Loaded refreshes once the series and
            // its lists are complete.
            if (!Reading()) Load();
        } else if (FLoadMode == lmClear && !ComponentState().Contains(csDestroying) &&
                   !FSeries->ComponentState().Contains(csDestroying)) {
            FSeries->Clear();
        }
    }
    // Set after loading, so a load that fails leaves the source closed.
    FActive = Value;
}

void TPlotSeriesSource::Close() {
    if (!Reading() && !ComponentState().Contains(csDestroying)) SetActive(false);
}

void TPlotSeriesSource::Refresh() {
    // Only an open source loads, so a closed one leaves the present points in place.
    if (FActive && !Reading()) Load();
}

void TPlotSeriesSource::Loaded() {
    TComponent::Loaded();
    Refresh();
}

void TPlotSeriesSource::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The series is past its own part of destruction: only the reference
    // goes, and the source closes without touching it.
    if (Operation == opRemove && AComponent == FSeries) {
        FSeries = nullptr;
        Close();
    }
}

// Tells whether the series is fed by a source of this kind, compared by class name; it need not be
// this very object.
bool TPlotSeriesSource::HasSeries(TChartSeries* ASeries) const {
    TComponent* source = ASeries ? ASeries->DataSource() : nullptr;
    return source && source->ClassName() == ClassName();
}

std::vector<TClass>& PlotSources() {
    // Made at the first call, so units may enter their sources during start-up in any order.
    static std::vector<TClass> sources;
    return sources;
}

void TCustomAxisPanel::WndProc(TMessage& Message) {
    // The base handles the message first; what follows only adds to the mouse leaving.
    TCustomPlotPanelExtended::WndProc(Message);
    if (Message.Msg != CM_MOUSELEAVE) return;
    // A series the mouse was over when it left the window hears it left, so
    // that coming back onto it is a new enter.
    for (int t = 0; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        if (!s->MouseInside) continue;
        // Cleared before the handler runs, so that a handler which leads back here does not send
        // the event twice.
        s->MouseInside = false;
        s->OnMouseLeave(s);
    }
    BroadcastToolEvent(cteMouseLeave);
}
