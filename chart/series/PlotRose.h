// PlotRose: two flat polar series. The wind rose (TWindRoseSeries) labels
// its spokes with compass directions; the clock (TClockSeries) is an analogue
// clock face whose hands show the current time (or a time the program
// supplies) and which repaints itself once a second while it is shown.
#pragma once

#include "chart/series/PlotPolar.h"

class TTimer;

class TCustom2DPolarSeries : public TCustomPolarSeries {
    KW_CLASS(TCustom2DPolarSeries, TCustomPolarSeries)
public:
    explicit TCustom2DPolarSeries(TComponent* AOwner) : TCustomPolarSeries(AOwner) {}
    void GalleryChanged3D(bool Value) override;
    void PrepareForGallery(bool IsEnabled) override;
};

class TWindRoseSeries : public TCustom2DPolarSeries {
    KW_CLASS(TWindRoseSeries, TCustom2DPolarSeries)
public:
    explicit TWindRoseSeries(TComponent* AOwner);
    bool MirrorLabels() const { return FMirrorLabels; }
    void SetMirrorLabels(bool Value) { SetBooleanProperty(FMirrorLabels, Value); }
    AnsiString GetCircleLabel(double Angle, int Index) override;
    void PrepareForGallery(bool IsEnabled) override;
    void Assign(TPersistent* Source) override;
    AnsiString GetEditorClass() const override { return "TWindRoseEditor"; }

private:
    bool FMirrorLabels = false;
};

enum TClockSeriesStyle { cssDecimal, cssRoman };
KW_ENUM_INFO(TClockSeriesStyle, cssDecimal, cssRoman)

// The handler may replace the time shown.
using TClockSeriesGetTimeEvent = TClosure<TChartSeries*, TDateTime&>;

class TClockSeries : public TCustom2DPolarSeries {
    KW_CLASS(TClockSeries, TCustom2DPolarSeries)
public:
    explicit TClockSeries(TComponent* AOwner);
    ~TClockSeries() override;

    TChartPen* PenHours() const { return FPenHours; }
    void SetPenHours(TChartPen* Value) { FPenHours->Assign(Value); }
    TChartPen* PenMinutes() const { return FPenMinutes; }
    void SetPenMinutes(TChartPen* Value) { FPenMinutes->Assign(Value); }
    TChartPen* PenSeconds() const { return FPenSeconds; }
    void SetPenSeconds(TChartPen* Value) { FPenSeconds->Assign(Value); }
    TClockSeriesStyle Style() const { return FStyle; }
    void SetStyle(TClockSeriesStyle Value);
    TClockSeriesGetTimeEvent OnGetTime;

    // The system's time, passed through OnGetTime.
    TDateTime ClockTime();
    void OnTimerExpired(TObject* Sender);
    // The timer that repaints the clock; it runs only while the clock is
    // active in a chart.
    TTimer* Timer() const { return FTimer; }
    // The point of a hand at an angle in degrees with a length factor.
    TPoint HandPoint(double Degrees, double Factor) const;

    void SetParentChart(TCustomAxisPanel* Value) override;
    void SetActive(bool Value) override;
    void Removed() override;
    void DoBeforeDrawValues() override;
    void DrawAllValues() override;
    AnsiString GetCircleLabel(double Angle, int Index) override;
    int CountLegendItems() override { return 1; }
    TColor LegendItemColor(int) override { return clNone; }
    AnsiString LegendString(int LegendIndex, TLegendTextStyle LegendTextStyle) override;
    int NumSampleValues() override { return 1; }
    void Assign(TPersistent* Source) override;
    AnsiString GetEditorClass() const override { return "TClockEditor"; }

private:
    void UpdateTimer();
    TChartPen* FPenHours;
    TChartPen* FPenMinutes;
    TChartPen* FPenSeconds;
    TClockSeriesStyle FStyle = cssRoman;
    TTimer* FTimer;
    bool FOldAxesVisible = true;
};

void PlotRoseInitialization();
void PlotRoseFinalization();
