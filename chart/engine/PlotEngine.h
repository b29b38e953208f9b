// PlotEngine: the chart engine's data model. Value lists (one column of
// numbers of a series with cached statistics), chart elements and series
// (points, labels, colours, null points, links to data sources and
// functions, the point block of the component stream), the function base,
// axes (ranges, label increments, positions, value <-> pixel conversions),
// the axis panel that owns series and axes, the engine's lists, groups and
// globals, and the unit's start-up.
//
// Drawing of series, axes and marks belongs to the chart-on-screen units;
// the virtual operations they override are declared here.
#pragma once

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TChartSeries;
class TCustomAxisPanel;
class TChartAxis;
class TPlotFunction;
class TSeriesMarks;
class TCustomChartSeries;
class TReader;
class TWriter;
class TMarksCallout;
class TCustomChartLegend;

// ---------------------------------------------------------------------------
// Globals of the unit.
extern int PlotDefaultCapacity;         // least growth step of value arrays
extern double MinAxisIncrement;         // smallest label increment
extern double MinAxisRange;             // smallest range SetMinMax keeps
extern char PlotColumnSeparator;        // columns of legend texts (6)
extern char PlotLineSeparator;          // lines of multi-line texts (13)
extern bool PlotCheckMarkArrowColor;
extern bool PlotRandomAtRunTime;        // sample values outside design time
extern int clPlotGallery1;              // palette indexes of gallery colours
extern int clPlotGallery2;
extern int PlotAxisClickGap;
extern int PlotAxisPixelLimit;          // bound of converted pixels

// A hook that several tools share: each entry belongs to an owner token (the
// tool), a second Add by the same owner replaces its entry, Remove drops only
// the owner's own, so one tool never loses or clears another's hook and a
// user's event beside the list stays untouched. Entries run in the order they
// were added; a handler may add or remove entries (also its own) while the
// list runs: removed ones are not called, added ones wait for the next run.
template <class... Args>
class TPlotHookList {
public:
    using THandler = std::function<void(Args...)>;
    void Add(const void* Owner, THandler Handler) {
        for (Entry& e : FEntries)
            if (e.Owner == Owner) {
                e.Handler = std::move(Handler);
                return;
            }
        FEntries.push_back({Owner, std::move(Handler), ++FSerial});
    }
    void Remove(const void* Owner) {
        std::erase_if(FEntries, [Owner](const Entry& e) { return e.Owner == Owner; });
    }
    bool Contains(const void* Owner) const {
        for (const Entry& e : FEntries)
            if (e.Owner == Owner) return true;
        return false;
    }
    int Count() const { return static_cast<int>(FEntries.size()); }
    bool Empty() const { return FEntries.empty(); }
    explicit operator bool() const { return !FEntries.empty(); }
    void operator()(Args... args) const {
        if (FEntries.empty()) return;
        std::vector<unsigned> serials;
        serials.reserve(FEntries.size());
        for (const Entry& e : FEntries) serials.push_back(e.Serial);
        for (unsigned serial : serials) {
            THandler handler;
            for (const Entry& e : FEntries)
                if (e.Serial == serial) handler = e.Handler;
            // A copy: the handler may remove its own entry while it runs.
            if (handler) handler(args...);
        }
    }

private:
    struct Entry {
        const void* Owner;
        THandler Handler;
        unsigned Serial;
    };
    std::vector<Entry> FEntries;
    unsigned FSerial = 0;
};

// The colour that marks a null point.
constexpr TColor clPlotNull = clNone;

class ChartException : public Exception {
public:
    using Exception::Exception;
};
class AxisException : public Exception {
public:
    using Exception::Exception;
};

// Engine unit start-up and shut-down (pixel limit, stream classes).
void PlotEngineInitialization();
void PlotEngineFinalization();

// ---------------------------------------------------------------------------
// Value lists.
enum TChartListOrder { loNone, loAscending, loDescending };
KW_ENUM_INFO(TChartListOrder, loNone, loAscending, loDescending)
enum TValueEvent { veClear, veAdd, veDelete, veRefresh, veModify };

using TChartValue = double;
using TChartValues = std::vector<double>;

// The storage of a value list: a plain array whose length is the capacity.
// Growing leaves the new elements unwritten (they hold no values until the
// count reaches them), so adding costs no more than a vector's push_back.
class TValueBuffer {
public:
    double* data() const { return FData.get(); }
    double* begin() const { return FData.get(); }
    size_t size() const { return FSize; }
    double& operator[](size_t i) { return FData[i]; }
    double operator[](size_t i) const { return FData[i]; }
    void resize(size_t n, bool zeroNew = false);
    void clear() {
        FData.reset();
        FSize = 0;
    }

private:
    std::unique_ptr<double[]> FData;
    size_t FSize = 0;
};

class TChartValueList : public TPersistent {
    KW_CLASS(TChartValueList, TPersistent)
public:
    // Joins the owner's list of value lists.
    TChartValueList(TChartSeries* AOwner, const AnsiString& AName);
    ~TChartValueList() override;

    // Adds Value in order (see Order) and returns its index.
    virtual int AddChartValue(double Value);
    int AddChartValue();                 // adds PendingValue
    // Appends at the end whatever the order (the caller knows the place).
    void AppendValue(double Value) {
        if (FCount >= static_cast<int>(FValues.size())) Grow(FCount + 1);
        FValues[static_cast<size_t>(FCount++)] = Value;
    }
    virtual void ClearValues();
    // Empties the list but keeps its array, for a refill of about the same
    // size: the memory is not given back and taken anew (fresh pages cost
    // far more than writing them); ReleaseSpare gives back a large excess.
    void EmptyKeepingArray();
    void ReleaseSpare();
    // Index 0..Count; raises EListError outside.
    virtual void InsertChartValue(int Index, double Value);
    // Raises EListError for an index outside 0..Count-1.
    virtual void Delete(int Index);
    // Raises EAssertionFailed unless 0 <= Start and Start + Quantity <= Count.
    void Delete(int Start, int Quantity);
    // Rotates by one: value 0 goes last.
    virtual void Scroll();

    // Checked accessors: EListError outside 0..Count-1.
    double GetValue(int Index) const;
    void SetValue(int Index, double Value);
    double Value(int Index) const { return GetValue(Index); }
    double operator[](int Index) const { return GetValue(Index); }
    // Unchecked reading for loops that stay within Count.
    const double* Values() const { return FValues.data(); }

    int GetCount() const;
    int Count() const { return FCount; }
    // Stores the number as it is (the point block sizes the array first).
    void SetCount(int Value) {
        FCount = Value;
        FLastOtherChange = ++FChanges;
    }
    int Capacity() const { return static_cast<int>(FValues.size()); }
    // Makes the array Value elements long (never below Count).
    void SetCapacity(int Value);

    double First() const { return GetValue(0); }
    double Last() const { return GetValue(FCount - 1); }
    int Locate(double Value) const;
    int Locate(double Value, int FirstIndex, int LastIndex) const;

    // Cached statistics; NaN values are left out of them.
    double GetMaxValue();
    double GetMinValue();
    double GetTotal();
    double GetTotalABS();
    double Range();
    double MaxValue() { return GetMaxValue(); }
    double MinValue() { return GetMinValue(); }
    double Total() { return GetTotal(); }
    double TotalABS() { return GetTotalABS(); }
    void RecalcStats();
    void RecalcStats(int StartIndex);
    // Replaces the cached absolute total until the values change next: a
    // value that repeats others (a pie's other slice) must not count twice.
    void SetTotalABS(double Value) {
        GetTotalABS();
        FTotalABS = Value;
    }

    void Exchange(int Index1, int Index2);
    // Swaps two values without notifying the owner (its own point swaps).
    void SwapValues(int Index1, int Index2);
    void FillSequence();
    void Sort();
    int CompareValueIndex(int a, int b) const;
    AnsiString ToString(int Index) const;

    bool DateTime() const { return FDateTime; }
    void SetDateTime(bool Value);
    void InitDateTime(bool Value) { FDateTime = FDefaultDateTime = Value; }
    bool DefaultDateTime() const { return FDefaultDateTime; }
    bool IsDateTimeStored() const { return FDateTime != FDefaultDateTime; }

    const AnsiString& Name() const { return FName; }
    void SetName(const AnsiString& Value) { FName = Value; }
    TChartListOrder Order = loNone;
    // For lists a series starts in order: the order is written also when set
    // back to none.
    void InitOrder(TChartListOrder Value) { Order = FStartOrder = Value; }
    bool IsOrderStored() const { return Order != loNone || Order != FStartOrder; }
    const AnsiString& ValueSource() const { return FValueSource; }
    void SetValueSource(const AnsiString& Value);

    TChartSeries* Owner() const { return FOwner; }
    // The value the next parameterless AddChartValue adds.
    double PendingValue = 0;
    double& TempValue = PendingValue;
    // The cached statistics are stale.
    bool StatsDirty = true;
    bool Modified() const { return StatsDirty; }
    // Any change but an append: values written in place, inserted, deleted,
    // moved. Summaries of the values compare the count of changes they saw.
    void MarkChanged() {
        StatsDirty = true;
        FLastOtherChange = ++FChanges;
    }
    // Value Index was overwritten in place (it held Old): a change that
    // summaries can follow by that value alone (see WrittenSince).
    void MarkWritten(int Index, double Old);
    unsigned Changes() const { return FChanges; }
    // The indexes written in place (MarkWritten) after change Since, when
    // those were all the changes since then and few enough to be kept;
    // false when the values must be read again whole.
    bool WrittenSince(unsigned Since, std::vector<int>& Indexes) const;

    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

private:
    void Grow(int Needed);
    void ReadMultiplier(TReader* Reader);
    void CheckIndex(int Index) const;

    bool FDateTime = false;
    bool FDefaultDateTime = false;
    TChartListOrder FStartOrder = loNone;
    double FMaximum = 0;
    double FMinimum = 0;
    double FTotal = 0;
    double FTotalABS = 0;
    int FStatsCount = 0;          // values folded into the statistics
    unsigned FChanges = 0;
    unsigned FLastOtherChange = 0;   // the last change that was not a MarkWritten
    // The last writes in place, by their change number modulo the size.
    static constexpr unsigned kWriteLog = 64;
    struct TWrite {
        unsigned Change = 0;
        int Index = 0;
    };
    std::array<TWrite, kWriteLog> FWrites{};
    bool FTotalsStale = false;      // the totals miss a write in place
    AnsiString FName;
    AnsiString FValueSource;
    TChartSeries* FOwner;
    int FCount = 0;
    TValueBuffer FValues;
};

// The value lists of a series: X, Y, then the type's extra lists. Owns them.
class TChartValueLists {
public:
    ~TChartValueLists() { Clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TChartValueList* Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TChartValueList* operator[](int Index) const { return Get(Index); }
    void Add(TChartValueList* List) { FItems.push_back(List); }
    int IndexOf(const TChartValueList* List) const;
    void Remove(TChartValueList* List);
    void Put(int Index, TChartValueList* List) { FItems.at(static_cast<size_t>(Index)) = List; }
    void Clear();

private:
    std::vector<TChartValueList*> FItems;
};

// ---------------------------------------------------------------------------
// Chart elements: series and tools.
class TCustomChartElement : public TComponent {
    KW_CLASS(TCustomChartElement, TComponent)
public:
    explicit TCustomChartElement(TComponent* AOwner);
    ~TCustomChartElement() override;

    bool Active() const { return FActive; }
    virtual void SetActive(bool Value);
    TChartBrush* Brush() const { return FBrush; }
    void SetBrush(TChartBrush* Value) { FBrush->Assign(Value); }
    TChartPen* Pen() const { return FPen; }
    virtual void SetPen(TChartPen* Value) { FPen->Assign(Value); }
    TCustomAxisPanel* ParentChart() const { return FParentChart; }
    virtual void SetParentChart(TCustomAxisPanel* Value);
    bool ShowInEditor = true;
    // An element the program makes for its own use: not streamed, not listed.
    bool IsInternal = false;

    virtual void CanvasChanged(TObject* Sender) { Repaint(); }
    virtual AnsiString GetEditorClass() const { return AnsiString(); }
    void Repaint();
    TChartPen* CreateChartPen();

    void SetBooleanProperty(bool& Variable, bool Value);
    void SetIntegerProperty(int& Variable, int Value);
    void SetDoubleProperty(double& Variable, double Value);
    void SetColorProperty(TColor& Variable, TColor Value);
    void SetStringProperty(AnsiString& Variable, const AnsiString& Value);

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void Assign(TPersistent* Source) override;

protected:
    TCustomAxisPanel* FParentChart = nullptr;
    bool FActive = true;

private:
    TChartBrush* FBrush;
    TChartPen* FPen;
};

enum TChartSeriesStyleFlag {
    tssIsTemplate, tssDenyChangeType, tssDenyDelete, tssDenyClone, tssIsPersistent, tssHideDataSource
};
KW_ENUM_INFO(TChartSeriesStyleFlag, tssIsTemplate, tssDenyChangeType, tssDenyDelete, tssDenyClone,
             tssIsPersistent, tssHideDataSource)
using TChartSeriesStyle = TSet<TChartSeriesStyleFlag>;

class TCustomChartSeries : public TCustomChartElement {
    KW_CLASS(TCustomChartSeries, TCustomChartElement)
public:
    explicit TCustomChartSeries(TComponent* AOwner) : TCustomChartElement(AOwner) {}

    bool ShowInLegend() const { return FShowInLegend; }
    void SetShowInLegend(bool Value) { SetBooleanProperty(FShowInLegend, Value); }
    const AnsiString& Title() const { return FTitle; }
    void SetTitle(const AnsiString& Value);
    AnsiString Identifier;
    TChartSeriesStyle Style;

    void SetActive(bool Value) override;
    virtual void CalcHorizMargins(int& Left, int& Right) { Left = Right = 0; }
    virtual void CalcVerticalMargins(int& Top, int& Bottom) { Top = Bottom = 0; }
    virtual void DoBeforeDrawChart() {}
    virtual void Added() {}
    virtual void Removed();
    virtual void GalleryChanged3D(bool Value);
    bool SameClass(TCustomChartSeries* Series) const;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

private:
    bool FShowInLegend = true;
    AnsiString FTitle;
};

// ---------------------------------------------------------------------------
// Series marks: the part of the marks the data model keeps (positions read
// from the stream, per-point items, the style the texts follow).
enum TSeriesMarksStyle {
    smsValue, smsPercent, smsLabel, smsLabelPercent, smsLabelValue, smsLegend, smsPercentTotal,
    smsLabelPercentTotal, smsXValue, smsXY
};
KW_ENUM_INFO(TSeriesMarksStyle, smsValue, smsPercent, smsLabel, smsLabelPercent, smsLabelValue, smsLegend,
             smsPercentTotal, smsLabelPercentTotal, smsXValue, smsXY)

class TSeriesMarkPosition {
public:
    TPoint ArrowStart;
    bool ArrowFixed = false;
    TPoint ArrowEnd;
    bool IsCustom = false;
    int Height = 0;
    TPoint TopLeft;
    int Width = 0;
    // Copies the points and the size, not the two flags.
    void Assign(const TSeriesMarkPosition& Source);
    TRect Bounds() const { return TRect{TopLeft.x, TopLeft.y, TopLeft.x + Width, TopLeft.y + Height}; }
    // Names of the other subsystems (functions, so that a position copies
    // as a plain value).
    bool& Custom() { return IsCustom; }
    TPoint& LeftTop() { return TopLeft; }
    TPoint& ArrowTo() { return ArrowEnd; }
};

// Entries by point index; an entry may be empty. Owns the positions.
template <class T>
class TPointIndexedList {
public:
    ~TPointIndexedList() { Clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    T* Get(int Index) const {
        return (Index >= 0 && Index < Count()) ? FItems[static_cast<size_t>(Index)] : nullptr;
    }
    T* operator[](int Index) const { return Get(Index); }
    // Stores Item at Index (growing with empty entries); frees what was there.
    void Put(int Index, T* Item);
    void Insert(int Index, T* Item);   // Index beyond the end grows first
    void Add(T* Item) { FItems.push_back(Item); }
    void Delete(int Index);            // nothing outside the list
    void Delete(int Start, int Quantity);
    void Exchange(int a, int b);
    void Clear();

private:
    std::vector<T*> FItems;
};

// The small symbol in the point's colour that marks may show left of their
// text; invisible by default.
class TSeriesMarksSymbol : public TPlotCustomShape {
    KW_CLASS(TSeriesMarksSymbol, TPlotCustomShape)
public:
    explicit TSeriesMarksSymbol(TCustomPlotPanel* AOwner = nullptr);
    bool ShouldDraw() const { return Visible() && !Transparent(); }

protected:
    void InitShadow() override;
};

// The box style and text of one point's mark.
class TMarksItem : public TPlotCustomShape {
    KW_CLASS(TMarksItem, TPlotCustomShape)
public:
    explicit TMarksItem(TCustomPlotPanel* AOwner = nullptr);
    ~TMarksItem() override;
    // Created on first use; its changes repaint the chart.
    TStrings* Text();
    bool HasText() const { return FText != nullptr && FText->Count() > 0; }
    // nullptr frees the text.
    void SetText(TStrings* Value);
    void Assign(TPersistent* Source) override;

protected:
    // The marks' own shadow: grey, one pixel.
    void InitShadow() override;

private:
    void TextChanged(TObject*) { Repaint(); }
    TStringList* FText = nullptr;
};

// The marks' gradient: silver to white, right to left.
class TSeriesMarksGradient : public TPlotGradient {
    KW_CLASS(TSeriesMarksGradient, TPlotGradient)
public:
    explicit TSeriesMarksGradient(TNotifyEvent onChange = nullptr);
};

// The marks' positions by point index.
class TSeriesMarksPositions : public TPointIndexedList<TSeriesMarkPosition> {
public:
    using TPointIndexedList<TSeriesMarkPosition>::Put;
    // Places the mark of Index where Position says and keeps it there: the
    // entry is made when missing, marked custom and takes Position's points
    // and size.
    void Put(int Index, const TSeriesMarkPosition& Position);
    // The mark of Index follows the series' layout again.
    void Automatic(int Index);
    bool ExistCustom() const;
};
class TSeriesMarks;
// The points' own boxes; clearing them repaints the series.
class TMarksItems : public TPointIndexedList<TMarksItem> {
public:
    explicit TMarksItems(TSeriesMarks* Marks) : FMarks(Marks) {}
    void Clear();

private:
    TSeriesMarks* FMarks;
};

// The framed text boxes drawn next to a series' points.
class TSeriesMarks : public TPlotCustomShape {
    KW_CLASS(TSeriesMarks, TPlotCustomShape)
public:
    explicit TSeriesMarks(TChartSeries* ASeries);
    ~TSeriesMarks() override;

    TChartSeries* Series() const { return FSeries; }
    TSeriesMarksStyle Style() const { return FStyle; }
    void SetStyle(TSeriesMarksStyle Value);
    // Stored as given; a value below 1 counts as 1 wherever every n-th
    // point is chosen.
    int DrawEvery() const { return FDrawEvery; }
    void SetDrawEvery(int Value);
    int EffectiveDrawEvery() const { return FDrawEvery > 0 ? FDrawEvery : 1; }
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    bool Clip() const { return FClip; }
    void SetClip(bool Value);
    int Angle() const { return FAngle; }
    void SetAngle(int Value);
    TColor BackColor() const { return Color(); }
    void SetBackColor(TColor Value) { SetColor(Value); }
    TSeriesMarksSymbol* Symbol();
    bool HasSymbol() const { return FSymbol != nullptr; }
    // For series that set their marks up after making them (shown, drawn
    // without a frame): what they show now is their start, and a value set
    // back to the plain marks' default is written too.
    void KeepStartingValues();
    bool IsVisibleStored() const { return IsVisibleStoredAgainst(false); }
    bool IsTransparentStored() const {
        return Transparent() || (FKeepsStart && Transparent() != FStartTransparent);
    }
    // nullptr frees the symbol.
    void SetSymbol(TSeriesMarksSymbol* Value);
    int ZPosition = 0;
    TCustomAxisPanel* ParentChart() const;
    void SetParent(TCustomPlotPanel* Value) override;

    TSeriesMarksPositions& Positions() { return FPositions; }
    TMarksItems& Items() { return FItems; }
    // Items read from a stream survive the series' clearing while it loads.
    bool ItemsLoading = false;
    // The item of a point, made (with every missing one before it) on demand.
    TMarksItem* Item(int Index);
    // The shape that draws a point's box: its item, or the marks themselves.
    TPlotCustomShape* MarkItem(int Index);
    // Clears positions, and the items unless they are being loaded.
    void Clear();
    void ResetPositions();
    void UsePosition(int Index, TSeriesMarkPosition& Position);
    // The arrow and its end pointer; created on first use.
    TMarksCallout* Callout();
    bool HasCallout() const { return FCallout != nullptr; }
    // nullptr frees the callout; anything else is copied into it.
    void SetCallout(TMarksCallout* Value);
    // Reading either makes the callout.
    TWhitePen* Arrow();
    void SetArrow(TWhitePen* Value);
    int ArrowLength();
    void SetArrowLength(int Value);
    // Lifts the position by the callout's length (nothing without a callout).
    void ApplyArrowLength(TSeriesMarkPosition& Position);
    TPoint ConvertTo2D(const TPoint& Point, const TPoint& P);
    int Clicked(int X, int Y);
    int TextWidth(int ValueIndex);
    void InternalDraw(int Index, TColor AColor, const AnsiString& Text, TSeriesMarkPosition& Position);
    void DrawText(const TRect& R, const AnsiString& Text);
    void AntiOverlap(int First, int ValueIndex, TSeriesMarkPosition& Position);

    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

protected:
    TClass GetGradientClass() const override { return TSeriesMarksGradient::StaticClass(); }
    void InitShadow() override;

private:
    void Changed();
    int DrawnAngle() const;
    void DrawItemText(TPlotCustomShape* Shape, const TRect& R, const AnsiString& Text);
    TRect ExtendedBounds(const TSeriesMarkPosition& P, TPlotCustomShape* Shape);
    void ReadItems(TStream* Stream);
    void WriteItems(TStream* Stream);
    TChartSeries* FSeries;
    TSeriesMarksStyle FStyle = smsLabel;
    int FDrawEvery = 1;
    bool FMultiLine = false;
    bool FClip = false;
    int FAngle = 0;
    TSeriesMarksSymbol* FSymbol = nullptr;
    TMarksCallout* FCallout = nullptr;
    TSeriesMarksPositions FPositions;
    TMarksItems FItems{this};
    bool FKeepsStart = false;
    bool FStartTransparent = false;
};

// ---------------------------------------------------------------------------
// Series.
class TLabelsList {
public:
    explicit TLabelsList(TChartSeries* ASeries) : FSeries(ASeries) {}
    int Count() const { return static_cast<int>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    AnsiString GetLabel(int Index) const;
    void SetLabel(int Index, const AnsiString& Text);
    void InsertLabel(int Index, const AnsiString& Text);
    void DeleteLabel(int Index);
    void Delete(int Start, int Quantity);
    void Exchange(int a, int b);
    int IndexOfLabel(const AnsiString& Text, bool CaseSensitive = true) const;
    void Assign(const TLabelsList& Other);
    void Clear() { FItems.clear(); }
    TChartSeries* Series() const { return FSeries; }

private:
    TChartSeries* FSeries;
    std::vector<AnsiString> FItems;
};

class TDataSourcesList {
public:
    explicit TDataSourcesList(TChartSeries* ASeries) : FSeries(ASeries) {}
    int Count() const { return static_cast<int>(FItems.size()); }
    TComponent* Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TComponent* operator[](int Index) const { return Get(Index); }
    int IndexOf(TComponent* Item) const;
    // Validated like DataSource; keeps the other sources. -1 when present.
    int Add(TComponent* Value);
    void Clear();
    void Remove(TComponent* Item);
    // Without validation (the series' own bookkeeping).
    void InternalAppend(TComponent* Item) { FItems.push_back(Item); }
    void InternalClear() { FItems.clear(); }

private:
    TChartSeries* FSeries;
    std::vector<TComponent*> FItems;
};

enum THorizAxis { aTopAxis, aBottomAxis, aBothHorizAxis, aCustomHorizAxis };
KW_ENUM_INFO(THorizAxis, aTopAxis, aBottomAxis, aBothHorizAxis, aCustomHorizAxis)
enum TVertAxis { aLeftAxis, aRightAxis, aBothVertAxis, aCustomVertAxis };
KW_ENUM_INFO(TVertAxis, aLeftAxis, aRightAxis, aBothVertAxis, aCustomVertAxis)
enum TSeriesRecalcOption { rOnDelete, rOnModify, rOnInsert, rOnClear };
KW_ENUM_INFO(TSeriesRecalcOption, rOnDelete, rOnModify, rOnInsert, rOnClear)
using TSeriesRecalcOptions = TSet<TSeriesRecalcOption>;
enum TLegendTextStyle {
    ltsPlain, ltsLeftValue, ltsRightValue, ltsLeftPercent, ltsRightPercent, ltsXValue, ltsValue, ltsPercent,
    ltsXAndValue, ltsXAndPercent
};
KW_ENUM_INFO(TLegendTextStyle, ltsPlain, ltsLeftValue, ltsRightValue, ltsLeftPercent, ltsRightPercent, ltsXValue,
             ltsValue, ltsPercent, ltsXAndValue, ltsXAndPercent)

using TSeriesOnAfterAdd = TClosure<TChartSeries*, int>;
// The handler sets Accept to false to reject the point.
using TSeriesOnBeforeAdd = TClosure<TChartSeries*, bool&>;
using TSeriesOnClear = TClosure<TChartSeries*>;
using TSeriesOnGetMarkText = TClosure<TChartSeries*, int, AnsiString&>;
// Sender, ValueIndex, Button, Shift, X, Y.
using TSeriesClick = TClosure<TChartSeries*, int, TMouseButton, TShiftState, int, int>;

// The optional contents of a series' points, in the order of the point
// block's flag bits.
enum PlotFormatFlags { tfNoMandatory, tfColor, tfLabel, tfMarkPosition };
KW_ENUM_INFO(PlotFormatFlags, tfNoMandatory, tfColor, tfLabel, tfMarkPosition)
using PlotFormatFlag = TSet<PlotFormatFlags>;
// Content flags of the point block: the bits of PlotFormatFlag.
constexpr Byte dsNotMandatory = 1 << tfNoMandatory;
constexpr Byte dsColors = 1 << tfColor;
constexpr Byte dsLabels = 1 << tfLabel;
constexpr Byte dsMarkPositions = 1 << tfMarkPosition;
inline PlotFormatFlag PlotFormatFlagOf(Byte Bits) { return PlotFormatFlag::FromBits(Bits & 15u); }
// Bytes of one stored mark position.
constexpr int PlotMarkPositionSize = 34;

class TChartSeries : public TCustomChartSeries {
    KW_CLASS(TChartSeries, TCustomChartSeries)
public:
    explicit TChartSeries(TComponent* AOwner);
    ~TChartSeries() override;

    // --- points
    virtual int AddXY(double X, double Y, const AnsiString& Label = AnsiString(), TColor Color = clPlotAuto);
    virtual int Add(double Value, const AnsiString& Label = AnsiString(), TColor Color = clPlotAuto);
    int AddX(double Value, const AnsiString& Label = AnsiString(), TColor Color = clPlotAuto);
    int AddY(double Value, const AnsiString& Label = AnsiString(), TColor Color = clPlotAuto);
    virtual int AddNull(double Value = 0);
    int AddNull(const AnsiString& Label);
    virtual int AddNullXY(double X, double Y, const AnsiString& Label = AnsiString());
    int AddArray(const std::vector<double>& Values);

    int Count() const;
    int VisibleCount() const { return LastDrawnIndex - FirstDrawnIndex + 1; }
    virtual double GetxValue(int Index) const;
    virtual double GetyValue(int Index) const;
    double XValue(int Index) const { return GetxValue(Index); }
    double YValue(int Index) const { return GetyValue(Index); }
    void SetXValue(int Index, double Value);
    void SetYValue(int Index, double Value);
    virtual double MaxXValue();
    virtual double MinXValue();
    virtual double MaxYValue();
    virtual double MinYValue();
    virtual double MaxZValue() { return GetZOrder(); }
    virtual double MinZValue() { return GetZOrder(); }

    AnsiString GetXLabel(int Index) const { return FLabels.GetLabel(Index); }
    void SetXLabel(int Index, const AnsiString& Text) { FLabels.SetLabel(Index, Text); }
    void SetMarkText(int Index, const AnsiString& Text) { SetXLabel(Index, Text); }
    TLabelsList& Labels() { return FLabels; }

    virtual TColor GetValueColor(int Index) const;
    void SetValueColor(int Index, TColor Color);
    TColor ValueColor(int Index) const { return GetValueColor(Index); }
    // The point's own stored colour; clPlotColor without one.
    TColor InternalColor(int Index) const;
    bool IsNull(int Index) const { return GetValueColor(Index) == clNone; }
    void SetNull(int Index, bool Null = true) { SetValueColor(Index, Null ? clNone : clPlotAuto); }
    void ColorRange(TChartValueList* ValueList, double FromValue, double ToValue, TColor Color);
    // The own colour of each point, empty while no point has one.
    const std::vector<TColor>& PointColors() const { return FPointColors; }
    bool HasPointColors() const { return FHasPointColors; }

    TColor GetSeriesColor() const { return FSeriesColor == clPlotAuto ? FAutoSeriesColor : FSeriesColor; }
    TColor SeriesColor() const { return FSeriesColor; }
    virtual void SetSeriesColor(TColor Value);
    // For series that start with a colour of their own: the colour now is
    // the start, and automatic colour set back is written too.
    void KeepStartingColor() {
        FStartSeriesColor = FSeriesColor;
        FKeepsStartColor = true;
    }
    bool IsSeriesColorStored() const {
        return FSeriesColor != clPlotAuto || (FKeepsStartColor && FSeriesColor != FStartSeriesColor);
    }
    void ChangeInternalColor(TColor Value);
    TColor AutoSeriesColor() const { return FAutoSeriesColor; }
    bool ColorEachPoint() const { return FColorEachPoint; }
    virtual void SetColorEachPoint(bool Value);

    // --- value lists
    TChartValueList* XValues() const { return FX; }
    TChartValueList* YValues() const { return FY; }
    void SetXValues(TChartValueList* Value);
    void SetYValues(TChartValueList* Value);
    // Copies Value into one of the series' own lists (the setters of the
    // value lists a series type publishes).
    void SetChartValueList(TChartValueList* AList, TChartValueList* Value);
    TChartValueLists& ValueLists() { return FValueLists; }
    TChartValueLists& ValuesList() { return FValueLists; }
    virtual TChartValueList* GetYValueList(const AnsiString& AName);
    void ReplaceList(TChartValueList* Old, TChartValueList* New);
    void SetHorizontal();
    TChartValueList* MandatoryValueList() const { return FMandatory; }
    TChartValueList* NotMandatoryValueList() const { return FNotMandatory; }
    TChartValueList* MandatoryList() const { return FMandatory; }
    TChartValueList* NonMandatoryList() const { return FNotMandatory; }
    bool MandatoryIsY() const { return FMandatoryIsY; }
    bool YIsMandatory() const { return FMandatoryIsY; }

    // --- removing and order
    virtual void Delete(int Index);
    virtual void Delete(int Start, int Quantity, bool RemoveGap = false);
    virtual void Clear();
    virtual void ClearLists();
    virtual void SwapValueIndex(int a, int b);
    virtual void CheckOrder();
    void SortByLabels(TChartListOrder Order = loAscending);
    int CompareLabelIndex(int a, int b) const;

    // --- updates and notifications
    void BeginUpdate() { ++UpdateCount; }
    void EndUpdate();
    void RefreshSeries();
    virtual void NotifyNewValue(TChartSeries* Sender, int ValueIndex);
    virtual void NotifyValue(TValueEvent ValueEvent, int ValueIndex);

    // --- data sources, links and functions
    TComponent* DataSource() const { return FDataSources.Count() ? FDataSources[0] : nullptr; }
    void SetDataSource(TComponent* Value);
    TDataSourcesList& DataSources() { return FDataSources; }
    int InternalSetDataSource(TComponent* Value, bool ClearOthers);
    // Raises what InternalSetDataSource raises when the chart refuses Value.
    void CheckValidDataSource(TComponent* Value) const;
    int InternalAddDataSource(TComponent* Value);
    void InternalRemoveDataSource(TComponent* Value);
    void RemoveDataSource(TComponent* Value);
    const std::vector<TChartSeries*>& LinkedSeries() const { return FLinkedSeries; }
    void AddLinkedSeries(TChartSeries* Series);
    void RemoveLinkedSeries(TChartSeries* Series);
    void RemoveAllLinkedSeries();
    void CheckDataSource();
    void CheckOtherSeries(TChartSeries* Source);
    virtual bool IsValidSourceOf(TChartSeries* Value) { return Value != this; }
    virtual bool IsValidSeriesSource(TChartSeries* Value);
    TPlotFunction* FunctionType() const { return FFunction; }
    TPlotFunction* GetFunction() const { return FFunction; }
    virtual void SetFunction(TPlotFunction* Value);
    // The function field without any other effect (the function's re-parenting).
    void InternalForgetFunction() { FFunction = nullptr; }
    const AnsiString& ColorSource() const { return FColorSource; }
    void SetColorSource(const AnsiString& Value);
    const AnsiString& XLabelsSource() const { return FXLabelsSource; }
    void SetLabelsSource(const AnsiString& Value);

    virtual void AddValues(TChartSeries* Source);
    void AssignValues(TChartSeries* Source) { AddValues(Source); }
    virtual void AddedValue(TChartSeries* Source, int ValueIndex);
    virtual int AddChartValue(TChartSeries* Source, int ValueIndex);
    virtual void DeletedValue(TChartSeries* Source, int ValueIndex) { Delete(ValueIndex); }
    void AssignFormat(TChartSeries* Source);
    void Assign(TPersistent* Source) override;

    // --- sample values and gallery
    bool CanAddRandomPoints() const;
    virtual int NumSampleValues() { return 25; }
    int RandomValue(int Range);
    struct TSeriesRandomBounds {
        double X = 0, XStep = 0, Y = 0, MinY = 0, YRange = 0;
    };
    TSeriesRandomBounds RandomBounds(int NumValues);
    virtual void AddSampleValues(int NumValues, bool OnlyMandatory = false);
    virtual void FillSampleValues(int NumValues = 0);
    virtual void PrepareForGallery(bool IsEnabled);
    void GalleryChanged3D(bool Value) override;
    // The sub-styles a gallery offers for this type, by name ("Normal" here).
    using TSubGalleryProc = std::function<void(const AnsiString& Name)>;
    virtual void CreateSubGallery(const TSubGalleryProc& AddSubChart);
    virtual void SetSubGallery(TChartSeries* Series, int Index) {}

    // --- axes and positions
    THorizAxis HorizAxis() const { return FHorizAxis; }
    void SetHorizAxis(THorizAxis Value);
    TVertAxis VertAxis() const { return FVertAxis; }
    void SetVertAxis(TVertAxis Value);
    TChartAxis* CustomHorizAxis() const { return FCustomHorizAxis; }
    void SetCustomHorizAxis(TChartAxis* Value);
    TChartAxis* CustomVertAxis() const { return FCustomVertAxis; }
    void SetCustomVertAxis(TChartAxis* Value);
    TChartAxis* GetHorizAxis() const { return FGetHorizAxis; }
    TChartAxis* GetVertAxis() const { return FGetVertAxis; }
    void RecalcGetAxis();
    virtual bool UseAxis() const { return true; }
    virtual bool AssociatedToAxis(TChartAxis* Axis) const;
    virtual TChartValueList* ValueListOfAxis(TChartAxis* Axis) const;
    TChartAxis* MandatoryAxis() const { return FMandatoryIsY ? FGetVertAxis : FGetHorizAxis; }
    virtual int CalcXPos(int ValueIndex);
    virtual int CalcYPos(int ValueIndex);
    int CalcXPosValue(double Value);
    int CalcYPosValue(double Value);
    int CalcPosValue(double Value);
    int CalcXSizeValue(double Value);
    int CalcYSizeValue(double Value);
    double XScreenToValue(int ScreenPos);
    // The values under the mouse (the chart's cursor position), and the point
    // there (-1 for none).
    void GetCursorValues(double& X, double& Y);
    int GetCursorValueIndex();
    double YScreenToValue(int ScreenPos);

    // --- drawn range and order
    virtual void CalcFirstLastVisibleIndex();
    void CalcFirstLastPage(int& First, int& Last);
    virtual bool DrawValuesForward();
    virtual bool DrawSeriesForward(int ValueIndex);
    virtual void DrawAllValues();
    virtual void DrawValue(int ValueIndex) {}
    int FirstDisplayedIndex();
    // The user's event first, then the tools' hooks; after drawing the tools'
    // hooks run before the user's event, so a tool's clip nests inside.
    virtual void DoBeforeDrawValues() {
        BeforeDrawValues(this);
        BeforeDrawHooks(this);
    }
    virtual void DoAfterDrawValues() {
        AfterDrawHooks(this);
        AfterDrawValues(this);
    }
    int ZOrder() const { return FZOrder; }
    void SetZOrder(int Value);
    int GetZOrder() const { return FZOrder == -1 ? InternalZOrder : FZOrder; }
    virtual void CalcZOrder();
    virtual bool MoreSameZOrder();
    bool FirstInZOrder();
    virtual void CalcDepthPositions();
    int Depth() const { return FDepth; }
    void SetDepth(int Value);

    // --- marks and legend texts
    TSeriesMarks* Marks() const { return FMarks; }
    void SetMarks(TSeriesMarks* Value) { FMarks->Assign(Value); }
    virtual double GetMarkValue(int ValueIndex) { return FMandatory->GetValue(ValueIndex); }
    virtual double GetOriginValue(int ValueIndex) { return GetMarkValue(ValueIndex); }
    AnsiString GetMarkText(int ValueIndex);
    // Lays out and draws the marks of the drawn points.
    virtual void DrawMarks();
    virtual void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition);
    int MaxMarkWidth();
    AnsiString MarkPercent(int ValueIndex, bool AddTotal = false);
    virtual int CountLegendItems() { return Count(); }
    virtual int LegendToValueIndex(int LegendIndex) { return LegendIndex; }
    virtual TColor LegendItemColor(int LegendIndex) { return GetValueColor(LegendIndex); }
    virtual AnsiString LegendString(int LegendIndex, TLegendTextStyle LegendTextStyle);
    // The label text of a value on the series' horizontal axis, or the value
    // in ValueFormat without one.
    AnsiString XValueToText(double Value);
    AnsiString YValueToText(double Value);
    const AnsiString& ValueFormat() const { return FValueFormat; }
    void SetValueFormat(const AnsiString& Value) { SetStringProperty(FValueFormat, Value); }
    const AnsiString& PercentFormat() const { return FPercentFormat; }
    void SetPercentFormat(const AnsiString& Value) { SetStringProperty(FPercentFormat, Value); }
    bool IsValueFormatStored() const;
    bool IsPercentFormatStored() const;

    virtual int Clicked(int X, int Y) { return -1; }
    // The legend symbol of a point (-1: the series' own item) in Rect.
    virtual void DrawLegend(int ValueIndex, const TRect& Rect);
    virtual void DrawLegendShape(int ValueIndex, const TRect& Rect);
    virtual void PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {}
    int Clicked(const TPoint& P) { return Clicked(P.x, P.y); }
    // Raises OnMouseEnter / OnMouseLeave and shows the series' cursor; true
    // while the mouse is over a point.
    bool CheckMouse(int X, int Y);

    // --- stream
    void DefineProperties(TFiler* Filer) override;
    virtual void WriteData(TStream* Stream);
    // Drops the points the series added for its own drawing, before its
    // points are copied into another series.
    virtual void DropDrawingPoints() {}
    virtual void ReadData(TStream* Stream);
    void Loaded() override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Added() override;
    void Removed() override;
    void SetParentChart(TCustomAxisPanel* Value) override;

    // --- public fields
    TSeriesRecalcOptions RecalcOptions{rOnDelete, rOnModify, rOnInsert, rOnClear};
    int Cursor = 0;
    bool NeverStoreData = false;
    bool AlwaysStoreData = false;
    bool DataIsManual = false;
    bool& DontSaveData = NeverStoreData;
    bool& ForceSaveData = AlwaysStoreData;
    bool& ManualData = DataIsManual;
    int FirstDrawnIndex = -1;
    int LastDrawnIndex = -1;
    // The legend drawing this series' items while it is another than the
    // chart's (a pie's other-slice legend); it formats their values.
    TCustomChartLegend* ActiveLegend = nullptr;
    int SampleCount = 0;
    int UpdateCount = 0;
    bool HasSeriesColor = true;
    bool StoreXValues = true;
    int InternalZOrder = 0;
    bool LimitToVisiblePoints = true;
    bool& SearchVisibleRange = LimitToVisiblePoints;
    bool KeepOuterNeighbour = false;
    bool FunctionResultAsPoint = true;
    bool& SinglePointResult = FunctionResultAsPoint;
    bool UsesZValues = false;
    int StartZ = 0;
    int MiddleZ = 0;
    int EndZ = 0;
    bool MouseInside = false;
    TChartListOrder LabelSortOrder = loNone;

    TNotifyEvent AfterDrawValues;
    TNotifyEvent BeforeDrawValues;
    // The tools' hooks around the drawing of the points (owner: the tool).
    TPlotHookList<TChartSeries*> BeforeDrawHooks;
    TPlotHookList<TChartSeries*> AfterDrawHooks;
    TSeriesOnAfterAdd OnAfterAdd;
    TSeriesOnBeforeAdd OnBeforeAdd;
    TSeriesOnClear OnClearValues;
    TSeriesOnGetMarkText OnGetMarkText;
    TSeriesClick OnClick;
    TSeriesClick OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void InsertPointColor(int Index, TColor Color);
    void RenumberNotMandatory();
    bool IsLoading() const { return ComponentState().Contains(csLoading); }
    bool IsDestroying() const { return ComponentState().Contains(csDestroying); }

private:
    // A source just moved over from another series and reopened here: it
    // has loaded its points, the check that follows must not load them again.
    TComponent* FReopenedSource = nullptr;
    // Stream properties.
    void ReadIdentifier(TReader* Reader);
    void WriteIdentifier(TWriter* Writer);
    void ReadStyle(TReader* Reader);
    void WriteStyle(TWriter* Writer);
    void ReadDataSources(TReader* Reader);
    void WriteDataSources(TWriter* Writer);
    void ReadCustomHorizAxis(TReader* Reader);
    void WriteCustomHorizAxis(TWriter* Writer);
    void ReadCustomVertAxis(TReader* Reader);
    void WriteCustomVertAxis(TWriter* Writer);
    void ReadCustomAxis(TReader* Reader, bool Horizontal);
    bool LeadsTo(TChartSeries* Target) const;

    TColor FSeriesColor = clPlotAuto;
    TColor FStartSeriesColor = clPlotAuto;
    bool FKeepsStartColor = false;
    TColor FAutoSeriesColor = clPlotAuto;
    bool FColorEachPoint = false;
    std::vector<TColor> FPointColors;
    bool FHasPointColors = false;
    AnsiString FColorSource;
    TDataSourcesList FDataSources;
    int FDepth = -1;
    TChartAxis* FGetHorizAxis = nullptr;
    TChartAxis* FGetVertAxis = nullptr;
    AnsiString FXLabelsSource;
    std::vector<TChartSeries*> FLinkedSeries;
    TSeriesMarks* FMarks;
    AnsiString FPercentFormat;
    std::vector<AnsiString> FPendingDataSourceNames;
    bool FHasPendingDataSourceNames = false;
    TReader* FLoadingReader = nullptr;
    AnsiString FValueFormat;
    TChartValueLists FValueLists;
    bool FRefilling = false;   // a recalculation refills the series: its arrays stay
    TChartValueList* FX;
    TLabelsList FLabels;
    TChartValueList* FY;
    THorizAxis FHorizAxis = aBottomAxis;
    TChartAxis* FCustomHorizAxis = nullptr;
    TChartAxis* FCustomVertAxis = nullptr;
    int FZOrder = -1;
    TVertAxis FVertAxis = aLeftAxis;
    TPlotFunction* FFunction = nullptr;
    TChartValueList* FMandatory;
    TChartValueList* FNotMandatory;
    bool FMandatoryIsY = true;
};

// The content flags a series' point block gets (every point is looked at).
Byte SeriesGuessContents(TChartSeries* Series);
// The series keeps a colour per point.
bool HasColors(TChartSeries* Series);
// The series has points whose X values are not simply 0, 1, 2, ... (every
// point is looked at, as for the point block).
bool HasNoMandatoryValues(TChartSeries* Series);

// ---------------------------------------------------------------------------
// Functions: compute a series' points from other series.
enum TFunctionPeriodStyle { psNumPoints, psRange };
KW_ENUM_INFO(TFunctionPeriodStyle, psNumPoints, psRange)
// Scoped: the platform's popup alignment already names a paCenter.
enum class TFunctionPeriodAlign { paFirst, paCenter, paLast };
KW_ENUM_INFO(TFunctionPeriodAlign, paFirst, paCenter, paLast)

class TPlotFunction : public TComponent {
    KW_CLASS(TPlotFunction, TComponent)
public:
    explicit TPlotFunction(TComponent* AOwner);
    ~TPlotFunction() override;

    double Period() const { return FPeriod; }
    void SetPeriod(double Value);
    void InternalSetPeriod(double Value) { FPeriod = Value; }
    TFunctionPeriodStyle PeriodStyle() const { return FPeriodStyle; }
    void SetPeriodStyle(TFunctionPeriodStyle Value);
    TFunctionPeriodAlign PeriodAlign() const { return FPeriodAlign; }
    void SetPeriodAlign(TFunctionPeriodAlign Value);
    TChartSeries* ParentSeries() const { return FParent; }
    void SetParentSeries(TChartSeries* Value);

    bool Updating = false;
    bool PeriodAllowed = true;
    bool SourceNotRequired = false;
    bool& NoSourceNeeded = SourceNotRequired;
    bool OneSourceOnly = false;
    // The editor offers no choice of the source's value list.
    bool HideValueListChoice = false;
    bool& HideSources = HideValueListChoice;

    void BeginUpdate() { Updating = true; }
    void EndUpdate();
    void ReCalculate();

    virtual void CalculatePeriod(TChartSeries* Source, double X, int FirstIndex, int LastIndex);
    virtual void CalculateAllPoints(TChartSeries* Source, TChartValueList* NotMandatorySource);
    virtual void CalculateByPeriod(TChartSeries* Source, TChartValueList* NotMandatorySource);
    virtual void DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource);
    virtual AnsiString GetEditorClass() const { return "TPlotFunctionEditor"; }
    virtual void PrepareForGallery(TCustomAxisPanel* Chart);
    virtual double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) { return 0; }
    virtual double CalculateMany(const std::vector<TChartSeries*>& SourceSeriesList, int ValueIndex) { return 0; }
    virtual void Clear() {}
    virtual bool IsValidSource(TChartSeries* Value) { return true; }
    virtual void AddPoints(TChartSeries* Source);
    // The chart has laid out its axes for a drawing, before drawing the series
    // (functions that work in screen positions wait for it).
    virtual void ChartLaidOut() {}

    void AddFunctionXY(bool YMandatorySource, double X, double Y);
    TChartValueList* ValueList(TChartSeries* Source);

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void Assign(TPersistent* Source) override;

protected:
    void CalculateAllSources(TChartSeries* Source);

public:
    // A stop for runaway periods: output points of one calculation.
    static constexpr int MaxOutputPoints = 4000000;

private:
    double FPeriod = 0;
    TFunctionPeriodStyle FPeriodStyle = psNumPoints;
    TFunctionPeriodAlign FPeriodAlign = TFunctionPeriodAlign::paCenter;
    TChartSeries* FParent = nullptr;
};

class TPlotMovingFunction : public TPlotFunction {
    KW_CLASS(TPlotMovingFunction, TPlotFunction)
public:
    explicit TPlotMovingFunction(TComponent* AOwner);
    void DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) override;
};

// ---------------------------------------------------------------------------
// Axes.
enum TAxisLabelStyle { talAuto, talNone, talValue, talMark, talText };
KW_ENUM_INFO(TAxisLabelStyle, talAuto, talNone, talValue, talMark, talText)
enum TAxisLabelAlign { alDefault, alOpposite };
KW_ENUM_INFO(TAxisLabelAlign, alDefault, alOpposite)

class TChartAxisPen : public TChartPen {
    KW_CLASS(TChartAxisPen, TChartPen)
public:
    explicit TChartAxisPen(TNotifyEvent onChange = nullptr);
};

class TAxisGridPen : public TDottedGrayPen {
    KW_CLASS(TAxisGridPen, TDottedGrayPen)
public:
    explicit TAxisGridPen(TNotifyEvent onChange = nullptr) : TDottedGrayPen(onChange) {}
    bool Centered() const { return FCentered; }
    void SetCentered(bool Value);
    double ZPosition() const { return FZ; }
    void SetZ(double Value);
    double DefaultZ = 0;
    bool IsZStored() const { return FZ != DefaultZ; }
    void Assign(TPersistent* Source) override;

private:
    bool FCentered = false;
    double FZ = 0;
};

class TChartAxisTitle : public TPlotCustomShape {
    KW_CLASS(TChartAxisTitle, TPlotCustomShape)
public:
    explicit TChartAxisTitle(TCustomAxisPanel* AChart);
    int Angle() const { return FAngle; }
    void SetAngle(int Value);
    int DefaultAngle = 0;
    bool IsAngleStored() const { return FAngle != DefaultAngle; }
    const AnsiString& Caption() const { return FCaption; }
    void SetCaption(const AnsiString& Value);
    void Assign(TPersistent* Source) override;

private:
    int FAngle = 0;
    AnsiString FCaption;
};

// A custom label of an axis: a value, a text and its own font and box.
class TAxisItem : public TPlotCustomShape {
    KW_CLASS(TAxisItem, TPlotCustomShape)
public:
    explicit TAxisItem(TChartAxis* AAxis);
    double Value() const { return FValue; }
    void SetValue(double Value);
    const AnsiString& Text() const { return FText; }
    void SetText(const AnsiString& Value);
    void Assign(TPersistent* Source) override;

private:
    [[maybe_unused]] TChartAxis* FAxis;  // the owner, kept for the item's lifetime
    double FValue = 0;
    AnsiString FText;
};

class TAxisItems {
public:
    explicit TAxisItems(TChartAxis* AAxis) : FAxis(AAxis) {}
    ~TAxisItems();
    TAxisItem* Add(double Value);
    TAxisItem* Add(double Value, const AnsiString& Text);
    int Count() const { return static_cast<int>(FItems.size()); }
    TAxisItem* Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TAxisItem* Item(int Index) const { return Get(Index); }
    void Clear();
    void CopyFrom(const TAxisItems& Source);
    TChartAxis* Axis() const { return FAxis; }
    // The format of the axis' value labels: their font and, when not
    // transparent, their box. Made by the axis once it knows its chart.
    TPlotShape* Format() const { return FFormat; }
    void CreateFormat(TCustomPlotPanel* Chart);

private:
    TChartAxis* FAxis;
    std::vector<TAxisItem*> FItems;
    TPlotShape* FFormat = nullptr;
};

using TAxisCalcPos = int (TChartAxis::*)(double) const;
// Sender, X, Y, Z, Text, DrawLabel: a handler may move, change or drop a label.
using TAxisDrawLabelEvent = TClosure<TChartAxis*, int&, int&, int&, AnsiString&, bool&>;

class TChartAxis : public TCollectionItem {
    KW_CLASS(TChartAxis, TCollectionItem)
public:
    // The owner chart is the collection's owner; the six standard axes do not
    // join the collection.
    explicit TChartAxis(TCollection* Collection);
    // A new custom axis of the chart.
    explicit TChartAxis(TCustomAxisPanel* Chart);
    ~TChartAxis() override;

    TCustomAxisPanel* ParentChart() const { return FParentChart; }
    bool IsCustom() const;
    void Assign(TPersistent* Source) override;

    // --- published settings
    bool Automatic() const { return FAutomatic; }
    void SetAutomatic(bool Value);
    bool AutomaticMaximum() const { return FAutomaticMaximum; }
    void SetAutomaticMaximum(bool Value);
    bool AutomaticMinimum() const { return FAutomaticMinimum; }
    void SetAutomaticMinimum(bool Value);
    TChartAxisPen* Axis() const { return FAxisPen; }
    void SetAxis(TChartAxisPen* Value) { FAxisPen->Assign(Value); }
    const AnsiString& AxisValuesFormat() const { return FAxisValuesFormat; }
    void SetAxisValuesFormat(const AnsiString& Value);
    bool IsAxisValuesFormatStored() const;
    const AnsiString& DateTimeFormat() const { return FDateTimeFormat; }
    void SetDateTimeFormat(const AnsiString& Value);
    bool ExactDateTime() const { return FExactDateTime; }
    void SetExactDateTime(bool Value);
    TAxisGridPen* Grid() const { return FGrid; }
    void SetGrid(TAxisGridPen* Value) { FGrid->Assign(Value); }
    bool GridCentered() const { return FGrid->Centered(); }
    void SetGridCentered(bool Value) { FGrid->SetCentered(Value); }
    double Increment() const { return FDesiredIncrement; }
    void SetDesiredIncrement(double Value);
    void SetIncrement(double Value) { SetDesiredIncrement(Value); }
    bool Inverted() const { return FInverted; }
    virtual void SetInverted(bool Value);
    void InternalSetInverted(bool Value) { FInverted = Value; }
    bool Horizontal() const { return FHorizontal; }
    void SetHorizontal(bool Value);
    bool OtherSide() const { return FOtherSide; }
    void SetOtherSide(bool Value);
    bool Labels() const { return FLabels; }
    void SetLabels(bool Value);
    TAxisLabelAlign LabelsAlign() const { return FLabelsAlign; }
    void SetLabelsAlign(TAxisLabelAlign Value);
    bool LabelsAlternate() const { return FLabelsAlternate; }
    void SetLabelsAlternate(bool Value);
    int LabelsAngle() const { return FLabelsAngle; }
    void SetLabelsAngle(int Value);
    bool LabelsExponent() const { return FLabelsExponent; }
    void SetLabelsExponent(bool Value);
    TPlotFont* LabelsFont() const { return FLabelsFont; }
    void SetLabelsFont(TPlotFont* Value) { FLabelsFont->Assign(Value); }
    bool LabelsMultiLine() const { return FLabelsMultiLine; }
    void SetLabelsMultiLine(bool Value);
    bool LabelsOnAxis() const { return FLabelsOnAxis; }
    void SetLabelsOnAxis(bool Value);
    int LabelsSeparation() const { return FLabelsSeparation; }
    void SetLabelsSeparation(int Value);
    int LabelsSize() const { return FLabelsSize; }
    void SetLabelsSize(int Value);
    TAxisLabelStyle LabelStyle() const { return FLabelStyle; }
    void SetLabelStyle(TAxisLabelStyle Value);
    bool Logarithmic() const { return FLogarithmic; }
    void SetLogarithmic(bool Value);
    double LogarithmicBase() const { return FLogarithmicBase; }
    void SetLogarithmicBase(double Value);
    double Maximum() const { return FMaximumValue; }
    void SetMaximum(double Value);
    double Minimum() const { return FMinimumValue; }
    void SetMinimum(double Value);
    bool IsMaxStored() const { return !FAutomatic && !FAutomaticMaximum; }
    bool IsMinStored() const { return !FAutomatic && !FAutomaticMinimum; }
    int MaximumOffset() const { return FMaximumOffset; }
    void SetMaximumOffset(int Value);
    int MinimumOffset() const { return FMinimumOffset; }
    void SetMinimumOffset(int Value);
    TChartHiddenPen* MinorGrid() const { return FMinorGrid; }
    void SetMinorGrid(TChartHiddenPen* Value) { FMinorGrid->Assign(Value); }
    int MinorTickCount() const { return FMinorTickCount; }
    void SetMinorTickCount(int Value);
    int MinorTickLength() const { return FMinorTickLength; }
    void SetMinorTickLength(int Value);
    TDarkGrayPen* MinorTicks() const { return FMinorTicks; }
    void SetMinorTicks(TDarkGrayPen* Value) { FMinorTicks->Assign(Value); }
    double StartPosition() const { return FStartPosition; }
    void SetStartPosition(double Value);
    double EndPosition() const { return FEndPosition; }
    void SetEndPosition(double Value);
    double PositionPercent() const { return FPositionPercent; }
    void SetPositionPercent(double Value);
    TPlotUnits PositionUnits() const { return FPosUnits; }
    void SetPosUnits(TPlotUnits Value);
    bool RoundFirstLabel() const { return FRoundFirstLabel; }
    void SetRoundFirstLabel(bool Value);
    int TickInnerLength() const { return FTickInnerLength; }
    void SetTickInnerLength(int Value);
    int TickLength() const { return FTickLength; }
    void SetTickLength(int Value);
    TDarkGrayPen* Ticks() const { return FTicks; }
    void SetTicks(TDarkGrayPen* Value) { FTicks->Assign(Value); }
    TDarkGrayPen* TicksInner() const { return FTicksInner; }
    void SetTicksInner(TDarkGrayPen* Value) { FTicksInner->Assign(Value); }
    bool TickOnLabelsOnly() const { return FTickOnLabelsOnly; }
    void SetTickOnLabelsOnly(bool Value);
    TChartAxisTitle* Title() const { return FTitle; }
    void SetTitle(TChartAxisTitle* Value) { FTitle->Assign(Value); }
    int TitleSize() const { return FTitleSize; }
    void SetTitleSize(int Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void InternalSetVisible(bool Value) { FVisible = Value; }
    double ZPosition() const { return FZPosition; }
    void SetZPosition(double Value);
    bool IsZPositionStored() const;
    bool IsPositionStored() const { return IsCustom(); }

    // --- state of the last drawing
    bool IsDepth = false;
    bool ScaleIsDateTime = false;
    double ScaleMinimum = 0;
    double ScaleMaximum = 0;
    double ScaleRange = 0;
    bool ScaleRangeIsZero = true;
    double LogMinimum = 0;
    double LogMaximum = 0;
    double LogRange = 0;
    double PixelsPerValue = 0;
    double PixelsPerLogValue = 0;
    int StartPixel = 0;
    int EndPixel = 0;
    int AxisPixels = 0;
    int CenterPixel = 0;
    int DepthPixel = 0;
    int AxisLinePos = 0;
    int LabelsPos = 0;
    int TitlePos = 0;
    // The room the last layout gave the labels, and a room the next layout
    // takes instead of measuring (-1: measure).
    int LaidLabelsSize = 0;
    int HeldLabelsSize = -1;
    std::vector<int> TickPixels;
    bool BackGridHidden = false;
    bool SideGridHidden = false;
    TChartAxis* FollowAxis = nullptr;
    // Tools that paint before the grid lines (owner: the tool).
    TPlotHookList<TChartAxis*> GridsHook;
    // Names of the other subsystems.
    int AxisSize() const { return AxisPixels; }
    int IAxisSize() const { return AxisPixels; }
    int StartPos() const { return StartPixel; }
    int EndPos() const { return EndPixel; }
    int PosAxis() const { return AxisLinePos; }

    TAxisItems& Items() { return FItems; }

    // --- queries and calculations
    bool IsDateTime() const;
    void CalcMinMax(double& AMin, double& AMax);
    void AdjustMaxMin();
    void InternalCalcRange();
    void InternalCalcPositions();
    void RecalcSizeCenter();
    int CalcZPos() const;
    int DepthAxisPos() const;
    void AdjustMaxMinRect(const TRect& Rect);
    void SetMinMax(double AMin, double AMax);
    void Scroll(double Offset, bool CheckLimits = false);

    int CalcXPosValue(double Value) const { return (this->*FCalcXPosValue)(Value); }
    int CalcYPosValue(double Value) const { return (this->*FCalcYPosValue)(Value); }
    int CalcPosValue(double Value) const { return (this->*FCalcPosValue)(Value); }
    // The pixels of Count values, each as CalcXPosValue (Horizontal) or
    // CalcYPosValue gives it, into Out[0], Out[Stride], ...: a long series
    // is mapped in one tight loop.
    void CalcPosValues(bool Horizontal, const double* Values, int Count, int* Out, int Stride) const;
    // All that CalcPosValues' pixels depend on when it maps linearly: two
    // equal keys map every value to the same pixel. False for any other
    // mapping (logarithmic, custom, an empty range).
    struct TPosValuesKey {
        double Origin = 0, Scale = 0, Minimum = 0;
        int Limit = 0, Center = 0;
        bool operator==(const TPosValuesKey&) const = default;
    };
    bool PosValuesKey(bool Horizontal, TPosValuesKey& Key) const;
    double CalcPosPoint(int Value) const;
    int CalcSizeValue(double Value) const;
    // Chooses the converters for the axis' kind and the fast mode.
    void SetCalcPosValue();

    double CalcIncrement();
    double CalcXYIncrement(int MaxLabelSize);
    // Pixels along the axis that its labels share (the projected length in a
    // rotated 3D view).
    int LabelsRoom() const;
    double CalcLabelsIncrement(int MaxNumLabels);
    double CalcDateTimeIncrement(int MaxNumLabels);
    // The label text of a value (number format or date-time format).
    virtual AnsiString LabelValue(double Value);
    // The measured size of a value's label along the axis; without a canvas
    // the number of characters times a nominal 7 pixels.
    virtual int InternalLabelSize(double Value);
    int LabelWidth(double Value);
    int LabelHeight(double Value);
    double RoundLogPower(double Value) const;

    // Room of a text across the axis: FixedSize when set, else the font
    // height when the text runs along, else the text's (or the labels') width.
    int InternalCalcSize(TPlotFont* Font, int Angle, int FixedSize, const AnsiString& Text);
    int SizeLabels();
    // The labels' room measured at the current scale and step.
    int MeasureSizeLabels();
    // The widest label of the current scale (the labels unit measures them
    // all; here the two ends).
    virtual int MaxLabelsWidth();
    // Places the axis beside R and, when asked, takes its room from R.
    void CalcRect(TRect& R, bool InflateChartRectangle);
    int GetRectangleEdge(const TRect& R) const;
    int ApplyPosition(int Pos, const TRect& R) const;
    int InflateAxisPos(int Value, int Amount) const;
    void InflateAxisRect(TRect& R, int Size) const;
    int SizeTickAxis() const;
    TRect AxisRect() const;
    bool Clicked(int X, int Y);

    // --- drawing: labels, title, line, ticks and grid
    TAxisLabelStyle CalcLabelStyle();
    virtual TAxisLabelStyle InternalCalcLabelStyle();
    void Draw(bool CalculatePosAxis);
    // Format: a custom label item, or none for the axis' label format.
    void DrawAxisLabel(int X, int Y, int Angle, const AnsiString& Text, TAxisItem* Format = nullptr);
    void DrawTitle(int X, int Y);
    void DrawGrids(int TicksCount);
    void DrawGridLine(int Pos);
    void CustomDraw(int APosLabels, int APosTitle, int APosAxis, bool GridVisible);
    void CustomDrawStartEnd(int APosLabels, int APosTitle, int APosAxis, bool GridVisible, int AStartPos,
                            int AEndPos);
    void CustomDrawMinMax(int APosLabels, int APosTitle, int APosAxis, bool GridVisible, double AMinimum,
                          double AMaximum, double AIncrement);
    void CustomDrawMinMaxStartEnd(int APosLabels, int APosTitle, int APosAxis, bool GridVisible, double AMinimum,
                                  double AMaximum, double AIncrement, int AStartPos, int AEndPos);
    TAxisDrawLabelEvent OnDrawLabel;
    // The visibility the current drawing worked out (CalcIsAxisVisible).
    bool VisibleInDrawing = false;

    using TCollectionItem::Changed;
    void Changed();

private:
    // One drawing's label state.
    struct TDrawState;
    void DrawThisLabel(TDrawState& S, int P, const AnsiString& Text, TAxisItem* Format);
    void InternalDrawLabel(TDrawState& S, double Value);
    template <class F>
    void WalkLinearLabels(double Increment, TDateTimeStep Step, F&& Label);
    template <class F>
    void WalkLogLabels(double Minimum, double Start, F&& Label);
    TDateTimeStep DateLabelStep(double Increment) const;
    int ValueLabelsWidth();
    void DrawLinearLabels(TDrawState& S);
    void DrawLogLabels(TDrawState& S);
    void DrawValueLabels(TDrawState& S);
    void DrawEventLabels(TDrawState& S);
    void DrawSeriesLabels(TDrawState& S, TAxisLabelStyle Style);
    template <class F>
    void WalkSeriesTitleLabels(F&& Label);
    int SeriesTitleLabelsWidth();
    void DrawSeriesTitleLabels(TDrawState& S);
    void DrawTicksGridAndLine();
    void DrawTick(int T, int Offset, int Length, int WallSize);
    void DrawMinorTicks(bool AsGrid);
    void TextOutExponent(int X, int Y, int Z, const AnsiString& Line);
    void AddTick(int Pixel) { TickPixels.push_back(Pixel); }
    void Init(TCustomAxisPanel* Chart);
    void PenChanged(TObject*) { Changed(); }
    void SetBool(bool& Field, bool Value);
    void SetInt(int& Field, int Value);
    void SetDouble(double& Field, double Value);
    void SetStr(AnsiString& Field, const AnsiString& Value);
    int XPosDepth(double Value) const;
    int XPosLog(double Value) const;
    int YPosLog(double Value) const;
    int XPosFast(double Value) const;
    int YPosFast(double Value) const;
    int XPosLimited(double Value) const;
    int YPosLimited(double Value) const;
    int LimitPixel(double Pixel) const;
    double GrowIncrement(double Value) const;

    // The texts of the values formatted last, with the format and separators
    // they were made with: sizing and drawing the labels format the same few
    // values again on every redraw.
    struct TLabelText {
        std::uint64_t Bits = 0;
        AnsiString Text;
    };
    AnsiString FormattedValue(double Value);
    std::vector<TLabelText> FLabelTexts;
    std::size_t FLabelTextNext = 0;
    AnsiString FLabelTextFormat;
    char FLabelTextSeparators[2] = {0, 0};

    TCustomAxisPanel* FParentChart = nullptr;
    bool FAutomatic = true;
    bool FAutomaticMaximum = true;
    bool FAutomaticMinimum = true;
    TChartAxisPen* FAxisPen = nullptr;
    AnsiString FAxisValuesFormat;
    AnsiString FDateTimeFormat;
    bool FExactDateTime = true;
    TAxisGridPen* FGrid = nullptr;
    double FDesiredIncrement = 0;
    bool FInverted = false;
    bool FHorizontal = false;
    bool FOtherSide = false;
    bool FLabels = true;
    TAxisLabelAlign FLabelsAlign = alDefault;
    bool FLabelsAlternate = false;
    int FLabelsAngle = 0;
    bool FLabelsExponent = false;
    TPlotFont* FLabelsFont = nullptr;
    bool FLabelsMultiLine = false;
    bool FLabelsOnAxis = true;
    int FLabelsSeparation = 10;
    int FLabelsSize = 0;
    TAxisLabelStyle FLabelStyle = talAuto;
    bool FLogarithmic = false;
    double FLogarithmicBase = 10;
    double FMaximumValue = 0;
    double FMinimumValue = 0;
    int FMaximumOffset = 0;
    int FMinimumOffset = 0;
    TChartHiddenPen* FMinorGrid = nullptr;
    int FMinorTickCount = 3;
    int FMinorTickLength = 2;
    TDarkGrayPen* FMinorTicks = nullptr;
    double FStartPosition = 0;
    double FEndPosition = 100;
    double FPositionPercent = 0;
    TPlotUnits FPosUnits = muPercent;
    bool FRoundFirstLabel = true;
    int FTickInnerLength = 0;
    int FTickLength = 4;
    TDarkGrayPen* FTicks = nullptr;
    TDarkGrayPen* FTicksInner = nullptr;
    bool FTickOnLabelsOnly = true;
    TChartAxisTitle* FTitle = nullptr;
    int FTitleSize = 0;
    bool FVisible = true;
    double FZPosition = 0;
    TAxisItems FItems{this};
    TAxisCalcPos FCalcXPosValue = nullptr;
    TAxisCalcPos FCalcYPosValue = nullptr;
    TAxisCalcPos FCalcPosValue = nullptr;
};

class TChartDepthAxis : public TChartAxis {
    KW_CLASS(TChartDepthAxis, TChartAxis)
public:
    explicit TChartDepthAxis(TCollection* Collection);
    void SetInverted(bool Value) override;
    TAxisLabelStyle InternalCalcLabelStyle() override;
};

// The step after x on 1, 2, 5, 10, 20, 50 ...
double NextNiceStep(double x);

// ---------------------------------------------------------------------------
// Chart tools: elements that take part in drawing and mouse handling.
enum TChartToolEvent {
    cteAfterDraw, cteBeforeDrawSeries, cteBeforeDraw, cteBeforeDrawAxes, cteAfterDrawSeries, cteMouseLeave
};
KW_ENUM_INFO(TChartToolEvent, cteAfterDraw, cteBeforeDrawSeries, cteBeforeDraw, cteBeforeDrawAxes,
             cteAfterDrawSeries, cteMouseLeave)
enum TChartMouseEvent { cmeDown, cmeMove, cmeUp };
KW_ENUM_INFO(TChartMouseEvent, cmeDown, cmeMove, cmeUp)

class TPlotCustomTool : public TCustomChartElement {
    KW_CLASS(TPlotCustomTool, TCustomChartElement)
public:
    explicit TPlotCustomTool(TComponent* AOwner) : TCustomChartElement(AOwner) {}
    ~TPlotCustomTool() override;
    virtual void ChartEvent(TChartToolEvent Event) {}
    virtual void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) {}
    // The tool type's display name.
    virtual AnsiString Description() const { return AnsiString(); }
    void SetParentChart(TCustomAxisPanel* Value) override;
};

// The tools of one chart in the order they were added. Owns them.
class TChartTools {
public:
    explicit TChartTools(TCustomAxisPanel* AChart) : FChart(AChart) {}
    ~TChartTools() { Clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TPlotCustomTool* Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TPlotCustomTool* Items(int Index) const { return Get(Index); }
    TPlotCustomTool* operator[](int Index) const { return Get(Index); }
    int IndexOf(const TPlotCustomTool* Tool) const;
    TPlotCustomTool* Add(TPlotCustomTool* Tool);
    // Frees every tool.
    void Clear();
    void SetActive(bool Value);
    TCustomAxisPanel* Chart() const { return FChart; }
    // The list part of a tool's SetParentChart.
    void InternalAppend(TPlotCustomTool* Tool) { FItems.push_back(Tool); }
    void InternalRemove(TPlotCustomTool* Tool);

private:
    TCustomAxisPanel* FChart;
    std::vector<TPlotCustomTool*> FItems;
};

class TPlotCustomToolSeries : public TPlotCustomTool {
    KW_CLASS(TPlotCustomToolSeries, TPlotCustomTool)
public:
    explicit TPlotCustomToolSeries(TComponent* AOwner) : TPlotCustomTool(AOwner) {}
    TChartSeries* Series() const { return FSeries; }
    virtual void SetSeries(TChartSeries* Value);
    TChartAxis* GetHorizAxis() const;
    TChartAxis* GetVertAxis() const;
    AnsiString GetEditorClass() const override { return "TSeriesToolEditor"; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TChartSeries* FSeries = nullptr;
};

class TPlotCustomToolAxis : public TPlotCustomTool {
    KW_CLASS(TPlotCustomToolAxis, TPlotCustomTool)
public:
    explicit TPlotCustomToolAxis(TComponent* AOwner) : TPlotCustomTool(AOwner) {}
    TChartAxis* Axis() const { return FAxis; }
    virtual void SetAxis(TChartAxis* Value);
    // The chart frees its axes: the reference goes first.
    void InternalClearAxis() { FAxis = nullptr; }
    AnsiString GetEditorClass() const override { return "TAxisToolEditor"; }
    void DefineProperties(TFiler* Filer) override;

private:
    void ReadAxisID(TReader* Reader);
    void WriteAxisID(TWriter* Writer);
    TChartAxis* FAxis = nullptr;
};

// ---------------------------------------------------------------------------
// Series sources: components that load points into a series from outside
// the chart (files, documents).
enum TSourceLoadMode { lmClear, lmAppend };
KW_ENUM_INFO(TSourceLoadMode, lmClear, lmAppend)

class TPlotSeriesSource : public TComponent {
    KW_CLASS(TPlotSeriesSource, TComponent)
public:
    explicit TPlotSeriesSource(TComponent* AOwner);
    ~TPlotSeriesSource() override;

    bool Active() const { return FActive; }
    virtual void SetActive(bool Value);
    TSourceLoadMode LoadMode() const { return FLoadMode; }
    void SetLoadMode(TSourceLoadMode Value) { FLoadMode = Value; }
    TChartSeries* Series() const { return FSeries; }
    void SetSeries(TChartSeries* Value);

    // Questions about the source type (they read no state of the source).
    virtual bool Available(TCustomAxisPanel* Chart) const { return true; }
    virtual AnsiString Description() const { return AnsiString(); }
    // The class of the type's editor form; none here.
    virtual TClass Editor() const { return nullptr; }
    virtual bool HasNew() const { return false; }
    // The series' data source is of this source type (false without one).
    virtual bool HasSeries(TChartSeries* ASeries) const;

    virtual void Close();
    // Fills the series; nothing here.
    virtual void Load() {}
    virtual void Open() { SetActive(true); }
    void Refresh();

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool Reading() const { return ComponentState().Contains(csLoading); }
    bool FActive = false;
    TSourceLoadMode FLoadMode = lmClear;
    TChartSeries* FSeries = nullptr;
};

// The registered source types; concrete source units add theirs at start-up.
std::vector<TClass>& PlotSources();

// ---------------------------------------------------------------------------
// Engine lists.
class TCustomSeriesList : public TPersistent {
    KW_CLASS(TCustomSeriesList, TPersistent)
public:
    explicit TCustomSeriesList(TCustomAxisPanel* AOwner = nullptr) : FOwner(AOwner) {}
    virtual ~TCustomSeriesList() = default;
    TCustomAxisPanel* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TChartSeries* Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TChartSeries* Items(int Index) const { return Get(Index); }
    TChartSeries* operator[](int Index) const { return Get(Index); }
    void Put(int Index, TChartSeries* Series) { FItems.at(static_cast<size_t>(Index)) = Series; }
    int Add(TChartSeries* Series);
    void Insert(int Index, TChartSeries* Series);
    void Delete(int Index);
    int Remove(TChartSeries* Series);
    int IndexOf(const TChartSeries* Series) const;
    void Exchange(int a, int b);
    void Clear() { FItems.clear(); }
    void ClearValues();
    void FillSampleValues(int NumValues = 0);

private:
    TCustomAxisPanel* FOwner;
    std::vector<TChartSeries*> FItems;
};

enum TSeriesGroupActive { gaYes, gaNo, gaSome };
KW_ENUM_INFO(TSeriesGroupActive, gaYes, gaNo, gaSome)

class TSeriesGroup : public TCollectionItem {
    KW_CLASS(TSeriesGroup, TCollectionItem)
public:
    explicit TSeriesGroup(TCollection* Collection);
    ~TSeriesGroup() override;
    AnsiString Name;
    TCustomSeriesList* Series() const { return FSeries; }
    void SetSeries(const TCustomSeriesList& List);
    void Add(TChartSeries* Series) { FSeries->Add(Series); }
    TSeriesGroupActive Active() const;
    void SetActive(TSeriesGroupActive Value);
    void Show() { SetActive(gaYes); }
    void Hide() { SetActive(gaNo); }
    void Assign(TPersistent* Source) override;
    // The members are stored by name ("Series", only when there are any) and
    // found among the chart's series when the chart has loaded.
    void DefineProperties(TFiler* Filer) override;
    void ResolveSeriesNames();

private:
    TCustomSeriesList* FSeries;
    std::vector<AnsiString> FPendingNames;
    bool FHasPendingNames = false;
};

class TSeriesGroups : public TOwnedCollection {
    KW_CLASS(TSeriesGroups, TOwnedCollection)
public:
    explicit TSeriesGroups(TPersistent* AOwner) : TOwnedCollection(AOwner, TSeriesGroup::StaticClass()) {}
    TSeriesGroup* Get(int Index) const { return static_cast<TSeriesGroup*>(Items(Index)); }
    int Contains(TChartSeries* Series) const;
};

// Published by the chart as "SeriesList": its groups survive a save.
class TChartSeriesList : public TCustomSeriesList {
    KW_CLASS(TChartSeriesList, TCustomSeriesList)
public:
    explicit TChartSeriesList(TCustomAxisPanel* AOwner);
    ~TChartSeriesList() override;
    TSeriesGroups* Groups() const { return FGroups; }
    void SetGroups(TSeriesGroups* Value) { FGroups->Assign(Value); }
    bool HasGroups() const { return FGroups->Count() > 0; }
    void Assign(TPersistent* Source) override;
    TSeriesGroup* AddGroup(const AnsiString& Name);
    bool AllActive() const;
    bool GetAllActive() const { return AllActive(); }
    void SetAllActive(bool Value);

private:
    TSeriesGroups* FGroups;
};


class TChartAxes {
public:
    explicit TChartAxes(TCustomAxisPanel* AChart) : FChart(AChart) {}
    ~TChartAxes() { Clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TChartAxis* Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TChartAxis* Items(int Index) const { return Get(Index); }
    TChartAxis* operator[](int Index) const { return Get(Index); }
    int IndexOf(const TChartAxis* Axis) const;
    void Add(TChartAxis* Axis) { FItems.push_back(Axis); }
    void Remove(TChartAxis* Axis);
    // Frees every axis.
    void Clear();
    TChartAxis* Left() const;
    TChartAxis* Top() const;
    TChartAxis* Right() const;
    TChartAxis* Bottom() const;
    TChartAxis* Depth() const;
    TChartAxis* DepthTop() const;
    // The chart's depth axis, whose CalcPosValue turns a Z value into a depth.
    TChartDepthAxis* GetDepthAxis() const;
    bool FastCalc() const { return FFastCalc; }
    void SetFastCalc(bool Value);
    bool Behind() const;
    void SetBehind(bool Value);
    bool Visible() const;
    void SetVisible(bool Value);
    void Reset();
    void Hide();
    // Tools that reserve room next to an axis' labels (owner: the tool); each
    // may enlarge the distance the previous one answered.
    TPlotHookList<TChartAxis*, int&> OnCalcPosLabels;
    int CalcPosLabels(TChartAxis* Axis, int Value) const {
        OnCalcPosLabels(Axis, Value);
        return Value;
    }
    TCustomAxisPanel* Chart() const { return FChart; }

private:
    TCustomAxisPanel* FChart;
    std::vector<TChartAxis*> FItems;
    bool FFastCalc = false;
};

class TChartCustomAxes : public TOwnedCollection {
    KW_CLASS(TChartCustomAxes, TOwnedCollection)
public:
    explicit TChartCustomAxes(TCustomAxisPanel* AOwner);
    TChartAxis* Get(int Index) const { return static_cast<TChartAxis*>(Items(Index)); }
    void Put(int Index, TChartAxis* Axis) { Get(Index)->Assign(Axis); }
    void ResetScales(TChartAxis* Axis);
};

class TPlotCustomDesigner : public TObject {
    KW_CLASS(TPlotCustomDesigner, TObject)
public:
    virtual void Refresh() {}
    virtual void Repaint() {}
};

// ---------------------------------------------------------------------------
// The axis panel: a chart panel with series, axes and paging.
enum TChartSeriesEvent { seAdd, seRemove, seChangeTitle, seChangeColor, seSwap, seChangeActive, seDataChanged };

// Sent to the panel's listeners when a series is added, removed, renamed,
// recoloured, swapped (no series), switched on or off, or its data changed.
class TPlotSeriesEvent : public TPlotEvent {
    KW_CLASS(TPlotSeriesEvent, TPlotEvent)
public:
    TPlotSeriesEvent() = default;
    TChartSeriesEvent Event = seAdd;
    TChartSeries* Series = nullptr;
};

// Sent to the panel's listeners when the page shown or the paging changes.
class TChartChangePage : public TPlotEvent {
    KW_CLASS(TChartChangePage, TPlotEvent)
public:
    TChartChangePage() = default;
};
using TAxisOnGetLabel = TClosure<TChartAxis*, TChartSeries*, int, AnsiString&>;
using TAxisOnGetNextLabel = TClosure<TChartAxis*, int, double&, bool&>;

class TCustomAxisPanel : public TCustomPlotPanelExtended {
    KW_CLASS(TCustomAxisPanel, TCustomPlotPanelExtended)
public:
    explicit TCustomAxisPanel(TComponent* AOwner);
    ~TCustomAxisPanel() override;

    // --- series
    int SeriesCount() const { return FSeriesList->Count(); }
    TChartSeries* GetSeries(int Index) const { return FSeriesList->Get(Index); }
    TChartSeries* Series(int Index) const { return GetSeries(Index); }
    TChartSeriesList* SeriesList() const { return FSeriesList; }
    void SetSeriesList(TChartSeriesList* Value) { FSeriesList->Assign(Value); }
    int CountActiveSeries() const;
    TChartSeries* AddSeries(TChartSeries* ASeries);
    TChartSeries* AddSeries(TClass SeriesClass);
    void InternalAddSeries(TChartSeries* ASeries);
    void RemoveSeries(TChartSeries* ASeries);
    void RemoveSeries(int Index);
    void FreeAllSeries(TClass SeriesClass = nullptr);
    void ExchangeSeries(int a, int b);
    void ExchangeSeries(TChartSeries* a, TChartSeries* b);
    int GetMaxValuesCount() const;
    TChartSeries* SeriesLegend(int Index, bool OnlyActive);
    TChartSeries* ActiveSeriesLegend(int Index) { return SeriesLegend(Index, true); }
    AnsiString SeriesTitleLegend(int Index, bool OnlyActive = false);
    TChartSeries* GetAxisSeries(TChartAxis* Axis) const;
    TChartSeries* GetAxisSeriesMaxPoints(TChartAxis* Axis) const;
    bool NoActiveSeries(TChartAxis* Axis) const;
    bool HasActiveSeries(TChartAxis* Axis, bool Default) const;
    int MultiLineTextWidth(const AnsiString& Text, int& NumLines);

    // --- axes
    TChartAxes* Axes() const { return FAxes; }
    TChartCustomAxes* CustomAxes() const { return FCustomAxes; }
    void SetCustomAxes(TChartCustomAxes* Value) { FCustomAxes->Assign(Value); }
    TChartAxis* TopAxis() const { return FTopAxis; }
    TChartAxis* BottomAxis() const { return FBottomAxis; }
    TChartAxis* LeftAxis() const { return FLeftAxis; }
    TChartAxis* RightAxis() const { return FRightAxis; }
    TChartDepthAxis* DepthAxis() const { return FDepthAxis; }
    TChartDepthAxis* DepthTopAxis() const { return FDepthTopAxis; }
    void SetTopAxis(TChartAxis* Value) { FTopAxis->Assign(Value); }
    void SetBottomAxis(TChartAxis* Value) { FBottomAxis->Assign(Value); }
    void SetLeftAxis(TChartAxis* Value) { FLeftAxis->Assign(Value); }
    void SetRightAxis(TChartAxis* Value) { FRightAxis->Assign(Value); }
    void SetDepthAxis(TChartDepthAxis* Value) { FDepthAxis->Assign(Value); }
    void SetDepthTopAxis(TChartDepthAxis* Value) { FDepthTopAxis->Assign(Value); }
    bool AxisBehind() const { return FAxisBehind; }
    void SetAxisBehind(bool Value) { SetBooleanProperty(FAxisBehind, Value); }
    bool AxisVisible() const { return FAxisVisible; }
    void SetAxisVisible(bool Value) { SetBooleanProperty(FAxisVisible, Value); }
    bool ClipPoints() const { return FClipPoints; }
    void SetClipPoints(bool Value) { SetBooleanProperty(FClipPoints, Value); }
    bool View3DWalls() const { return FView3DWalls; }
    void SetView3DWalls(bool Value) { SetBooleanProperty(FView3DWalls, Value); }
    bool IsAxisVisible(TChartAxis* Axis) const;
    bool CalcIsAxisVisible(TChartAxis* Axis) const;
    bool IsLoading() const { return ComponentState().Contains(csLoading); }
    bool IsReading() const { return ComponentState().Contains(csReading) || IsLoading(); }

    double MaxXValue(TChartAxis* Axis);
    double MaxYValue(TChartAxis* Axis);
    double MinXValue(TChartAxis* Axis);
    double MinYValue(TChartAxis* Axis);
    double InternalMinMax(TChartAxis* AAxis, bool IsMin, bool IsX);
    int MaxZOrder = 0;
    // The pen of legend symbols while the legend draws; none: the series' own.
    TChartPen* LegendPen = nullptr;
    // A legend symbol: a rectangle in the canvas' pen and brush.
    virtual void DrawLegendShape(const TRect& Rect);

    // --- colours
    TColor GetDefaultColor(int Index) const;
    TColor GetFreeSeriesColor(bool CheckBackground, TChartSeries* Series);
    // No other series has Color as its colour (the chart adds its walls).
    virtual bool IsFreeSeriesColor(TColor AColor, bool CheckBackground, TChartSeries* Series);
    void ColorPaletteChanged();
    // The chart's own palette; empty: the engine's default palette.
    TColorArray ChartPalette;
    bool HasChartPalette() const { return !ChartPalette.empty(); }
    int ColorPaletteIndex() const { return FColorPaletteIndex; }
    void SetColorPaletteIndex(int Value);
    // The index as stored, without taking the palette (ApplyPalette does).
    void InternalSetColorPaletteIndex(int Value) { FColorPaletteIndex = Value; }

    // --- events to listeners and designer
    virtual void BroadcastSeriesEvent(TChartSeries* Series, TChartSeriesEvent Event);
    // Makes an event of that class (a TPlotEvent descendant), sends it to the
    // listeners and frees it.
    void BroadcastPlotEventClass(TClass EventClass);
    TPlotCustomDesigner* Designer = nullptr;
    void RefreshDesigner() { if (Designer) Designer->Refresh(); }

    // --- data sources
    // The thickness of the wall beside an axis (the chart supplies it).
    virtual int CalcWallSize(TChartAxis* Axis) { return 0; }
    bool CheckMouseSeries(int X, int Y);
    int MaxTextWidth();
    virtual void CheckDatasource(TChartSeries* ASeries);
    virtual bool IsValidDataSource(TChartSeries* ASeries, TComponent* AComponent);
    virtual void RemovedDataSource(TChartSeries* ASeries, TComponent* AComponent);
    void CheckOtherSeries(TChartSeries* Dest, TChartSeries* Source);

    // --- pages
    int Page() const { return FPage; }
    void SetPage(int Value);
    int MaxPointsPerPage() const { return FMaxPointsPerPage; }
    void SetMaxPointsPerPage(int Value);
    bool ScaleLastPage() const { return FScaleLastPage; }
    void SetScaleLastPage(bool Value) { SetBooleanProperty(FScaleLastPage, Value); }
    virtual int NumPages();
    // Prints pages FromPage to ToPage (0: the first / the last), one sheet
    // each, in one print job named after the chart; the page shown is
    // restored, and a failure aborts the job.
    void PrintPages(int FromPage = 0, int ToPage = 0);

    // --- 3D
    int Chart3DPercent() const { return FChart3DPercent; }
    void Set3DPercent(int Value);
    void CalcSize3DWalls();
    void CalcInvertedRotation();
    int SeriesDepth = 0;
    int SeriesRise = 0;
    bool InvertedRotation = false;

    // --- legend hooks
    virtual AnsiString FormattedValueLegend(TChartSeries* ASeries, int ValueIndex) { return AnsiString(); }
    TColor LegendColor = clWhite;

    // --- tools
    TChartTools* Tools() const { return FTools; }
    void BroadcastToolEvent(TChartToolEvent Event);

    // --- drawing
    // Draws the whole chart onto the canvas: background, titles and legend,
    // walls, axes, series, marks and the tools' drawings.
    void InternalDraw(const TRect& UserRect) override;
    // The chart's stages (empty here; the chart component supplies them).
    // CalcWallsRect sets ChartRect and the 3D sizes.
    virtual void CalcWallsRect();
    virtual void DrawTitlesAndLegend(bool BeforeSeries) {}
    virtual void DrawWalls() {}
    // The chart rectangle at depth Z is seen from behind.
    virtual bool DrawBackWallAfter(int Z);
    virtual void DoOnAfterDraw();
    virtual void DoOnBeforeDrawAxes() { OnBeforeDrawAxes(this); }
    virtual void DoOnBeforeDrawChart() { OnBeforeDrawChart(this); }
    virtual void DoOnBeforeDrawSeries() { OnBeforeDrawSeries(this); }
    int MaxMarkWidth();

    TAxisOnGetLabel OnGetAxisLabel;
    TAxisOnGetNextLabel OnGetNextAxisLabel;
    TNotifyEvent OnPageChange;
    TNotifyEvent OnBeforeDrawChart;
    TNotifyEvent OnBeforeDrawAxes;
    TNotifyEvent OnBeforeDrawSeries;

    // Scale of each axis as the drawing works it out, in the drawing's order,
    // for the current ChartRect (no labels are measured and no room taken).
    void CalcAxesScales();

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void Assign(TPersistent* Source) override;
    void Loaded() override;
    bool ChartDestroying() const { return FDestroying; }
    // The tools hear when the mouse leaves the panel.
    void WndProc(TMessage& Message) override;

private:
    TChartAxis* NewStandardAxis(bool Depth);
    void CalcZOrders();
    void CalcAxesRoom();
    void CalcSeriesMargins();
    void LayOutAxes(const TRect& WallsRect);
    void DrawAxes();
    void DrawAllSeries();
    void DrawSeries(TChartSeries* Series);
    void DrawSeriesGroup(TChartSeries* First);
    void DrawMarksOf(TChartSeries* Series);
    void ClipSeries();
    void UnClipSeries();
    bool FSeriesClipped = false;
    TChartTools* FTools = nullptr;
    int FChart3DPercent = 15;
    TChartAxes* FAxes;
    bool FAxisBehind = true;
    bool FAxisVisible = true;
    bool FClipPoints = true;
    TChartCustomAxes* FCustomAxes;
    TChartSeriesList* FSeriesList;
    TChartDepthAxis* FDepthAxis = nullptr;
    TChartDepthAxis* FDepthTopAxis = nullptr;
    TChartAxis* FTopAxis = nullptr;
    TChartAxis* FBottomAxis = nullptr;
    TChartAxis* FLeftAxis = nullptr;
    TChartAxis* FRightAxis = nullptr;
    bool FView3DWalls = true;
    int FPage = 1;
    int FMaxPointsPerPage = 0;
    bool FScaleLastPage = true;
    int FColorPaletteIndex = 0;
    bool FDestroying = false;
    friend class TChartAxis;
};

// ---------------------------------------------------------------------------
// Unit routines.
AnsiString SeriesTitleOrName(TCustomChartSeries* Series);
void FillSeriesItems(TStrings* Items, TCustomSeriesList* List, bool UseTitles = true);
// Draws the element's editor picture (found by its class) at (X, Y).
void PlotDrawBitmapEditor(TCanvas3D* Canvas, TCustomChartElement* Element, int X, int Y);
// A task-modal error box without owner or caption; the whole text is shown.
void ShowMessageUser(const AnsiString& Text);
