// PlotBoxPlot: the box-and-whisker plot. A series holds the samples of one
// distribution and draws, at a fixed position on the other axis, a box from
// the first to the third quartile with a median line, whiskers out to the
// adjacent points and markers for mild and extreme outliers. TBoxSeries
// stands upright (samples on the Y axis), THorizBoxSeries lies on its side.
#pragma once

#include "chart/engine/PlotSeries.h"

#include <vector>

// The statistics of a set of samples (the box plot's, computed on a sorted
// copy; NaN samples are left out).
struct TBoxStatistics {
    double Median = 0, Quartile1 = 0, Quartile3 = 0;
    double InnerFence1 = 0, InnerFence3 = 0, OuterFence1 = 0, OuterFence3 = 0;
    double AdjacentPoint1 = 0, AdjacentPoint3 = 0;
};
// False (Stats untouched) when no sample is a number. Sorted is work space
// the caller may keep between calls.
bool CalcBoxStatistics(const double* Samples, int Count, double WhiskerLength, TBoxStatistics& Stats,
                       std::vector<double>& Sorted);

class TCustomBoxSeries : public TPointSeries {
    KW_CLASS(TCustomBoxSeries, TPointSeries)
public:
    explicit TCustomBoxSeries(TComponent* AOwner);
    ~TCustomBoxSeries() override;

    virtual TChartValueList* GetSampleValues() const { return MandatoryValueList(); }
    virtual void SetSampleValues(TChartValueList* Value) { SetChartValueList(MandatoryValueList(), Value); }
    TChartValueList* SampleValues() const { return GetSampleValues(); }

    double Position() const { return FPosition; }
    void SetPosition(double Value) { SetDoubleProperty(FPosition, Value); }
    double WhiskerLength() const { return FWhiskerLength; }
    void SetWhiskerLength(double Value) { SetDoubleProperty(FWhiskerLength, Value); }
    TChartPen* WhiskerPen() const { return FWhiskerPen; }
    void SetWhiskerPen(TChartPen* Value) { FWhiskerPen->Assign(Value); }
    TChartPen* MedianPen() const { return FMedianPen; }
    void SetMedianPen(TChartPen* Value) { FMedianPen->Assign(Value); }
    TSeriesPointer* MildOut() const { return FMildOut; }
    void SetMildOut(TSeriesPointer* Value) { FMildOut->Assign(Value); }
    TSeriesPointer* ExtrOut() const { return FExtrOut; }
    void SetExtrOut(TSeriesPointer* Value) { FExtrOut->Assign(Value); }
    bool UseCustomValues() const { return FUseCustomValues; }
    void SetUseCustomValues(bool Value) { SetBooleanProperty(FUseCustomValues, Value); }
    TSeriesPointer* Box() const { return Pointer(); }
    bool Vertical() const { return FVertical; }

    // --- statistics (set by RecalcStats, or by the program with UseCustomValues)
    double Median() const { return FStats.Median; }
    void SetMedian(double Value) { SetDoubleProperty(FStats.Median, Value); }
    double Quartile1() const { return FStats.Quartile1; }
    void SetQuartile1(double Value) { SetDoubleProperty(FStats.Quartile1, Value); }
    double Quartile3() const { return FStats.Quartile3; }
    void SetQuartile3(double Value) { SetDoubleProperty(FStats.Quartile3, Value); }
    double InnerFence1() const { return FStats.InnerFence1; }
    void SetInnerFence1(double Value) { SetDoubleProperty(FStats.InnerFence1, Value); }
    double InnerFence3() const { return FStats.InnerFence3; }
    void SetInnerFence3(double Value) { SetDoubleProperty(FStats.InnerFence3, Value); }
    double OuterFence1() const { return FStats.OuterFence1; }
    void SetOuterFence1(double Value) { SetDoubleProperty(FStats.OuterFence1, Value); }
    double OuterFence3() const { return FStats.OuterFence3; }
    void SetOuterFence3(double Value) { SetDoubleProperty(FStats.OuterFence3, Value); }
    double AdjacentPoint1() const { return FStats.AdjacentPoint1; }
    void SetAdjacentPoint1(double Value) { SetDoubleProperty(FStats.AdjacentPoint1, Value); }
    double AdjacentPoint3() const { return FStats.AdjacentPoint3; }
    void SetAdjacentPoint3(double Value) { SetDoubleProperty(FStats.AdjacentPoint3, Value); }

    // Computes the statistics from the samples now.
    void RecalcStats();
    // The marker a sample gets: none inside the inner fences, the mild one
    // up to the outer fences, else the extreme one.
    TSeriesPointer* OutlierMarker(double Value) const;

    void DoBeforeDrawValues() override;
    void DrawValue(int ValueIndex) override;
    void DrawAllValues() override;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    void SetParentChart(TCustomAxisPanel* Value) override;
    void CalcFirstLastVisibleIndex() override;
    void Assign(TPersistent* Source) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    AnsiString GetEditorClass() const override { return "TBoxSeriesEditor"; }

protected:
    bool FVertical = true;

private:
    void SubChanged(TObject*) { Repaint(); }
    double FPosition = 0;
    double FWhiskerLength = 1.5;
    TChartPen* FWhiskerPen;
    TChartPen* FMedianPen;
    TSeriesPointer* FMildOut;
    TSeriesPointer* FExtrOut;
    bool FUseCustomValues = false;
    TBoxStatistics FStats;
    std::vector<double> FSorted;
    // What the last computation saw, and what it gave: a drawing of unchanged
    // samples takes the statistics from here instead of sorting them again.
    struct TStatsSource {
        const TChartValueList* List = nullptr;
        unsigned Changes = 0;
        int Count = -1;
        double WhiskerLength = 0;
        bool operator==(const TStatsSource&) const = default;
    };
    TStatsSource StatsSource() const;
    TStatsSource FComputedFrom;
    TBoxStatistics FComputed;
    bool FComputedValid = false;
    // The samples outside the computed inner fences, in index order: the
    // only ones drawn while the statistics are the computed ones.
    std::vector<int> FOutliers;
};

class TBoxSeries : public TCustomBoxSeries {
    KW_CLASS(TBoxSeries, TCustomBoxSeries)
public:
    explicit TBoxSeries(TComponent* AOwner) : TCustomBoxSeries(AOwner) {}
    double MaxXValue() override { return Position(); }
    double MinXValue() override { return Position(); }
};

class THorizBoxSeries : public TCustomBoxSeries {
    KW_CLASS(THorizBoxSeries, TCustomBoxSeries)
public:
    explicit THorizBoxSeries(TComponent* AOwner);
    double MaxYValue() override { return Position(); }
    double MinYValue() override { return Position(); }
};

void PlotBoxPlotInitialization();
void PlotBoxPlotFinalization();
