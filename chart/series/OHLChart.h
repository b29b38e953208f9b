// OHLChart: the base of the financial series (TOHLCSeries): an open, high,
// low and close value per date.
#pragma once

#include "chart/engine/PlotSeries.h"

// Dates and closes are the X and Y lists of the base series under other names, while highs, lows
// and opens have lists of their own. A point shares one index across all of them, so points should
// go in through AddOHLC, which fills every list together.
class TOHLCSeries : public TCustomSeries {
    KW_CLASS(TOHLCSeries, TCustomSeries)
public:
    explicit TOHLCSeries(TComponent* AOwner);

    TChartValueList* DateValues() const { return XValues(); }
    // Copies the values into the series' list; the list object itself is not replaced, and the
    // other setters work alike.
    void SetDateValues(TChartValueList* Value) { XValues()->Assign(Value); }
    TChartValueList* CloseValues() const { return YValues(); }
    void SetCloseValues(TChartValueList* Value) { YValues()->Assign(Value); }
    TChartValueList* HighValues() const { return FHigh; }
    void SetHighValues(TChartValueList* Value) { FHigh->Assign(Value); }
    TChartValueList* LowValues() const { return FLow; }
    void SetLowValues(TChartValueList* Value) { FLow->Assign(Value); }
    TChartValueList* OpenValues() const { return FOpen; }
    void SetOpenValues(TChartValueList* Value) { FOpen->Assign(Value); }

    int AddOHLC(TDateTime Date, double Open, double High, double Low, double Close);
    // Without a date: the date list stops being a date-time list.
    int AddOHLC(double Open, double High, double Low, double Close);

    double MaxYValue() override;
    double MinYValue() override;
    bool IsValidSourceOf(TChartSeries* Value) override;
    int NumSampleValues() override { return 40; }
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    // Static, with Series used only as the source of random numbers; the results come back through
    // the references.
    static void GetRandomOHLC(TChartSeries* Series, double Open, double& Close, double& High, double& Low,
                              double YRange);

private:
    TChartValueList* FHigh;
    TChartValueList* FLow;
    TChartValueList* FOpen;
};
