// PlotCompressOHLC: the compression function (TCompressFunction): one candle
// of an open-high-low-close series per day, week, month, ... of the source's
// dates, or per N points.
#pragma once

#include "chart/engine/PlotEngine.h"

class TOHLCSeries;

enum TCompressionPeriod {
    ocDay, ocWeek, ocMonth, ocBiMonth, ocQuarter, ocYear, ocSecond, ocTenSecond, ocMinute, ocTwoMinutes,
    ocFiveMinutes, ocTenMinutes, ocFifteenMinutes, ocTwentyMinutes, ocHalfHour, ocHour, ocTwoHours, ocThreeHour,
    ocSixHour, ocTwelveHour
};
KW_ENUM_INFO(TCompressionPeriod, ocDay, ocWeek, ocMonth, ocBiMonth, ocQuarter, ocYear, ocSecond, ocTenSecond,
             ocMinute, ocTwoMinutes, ocFiveMinutes, ocTenMinutes, ocFifteenMinutes, ocTwentyMinutes, ocHalfHour,
             ocHour, ocTwoHours, ocThreeHour, ocSixHour, ocTwelveHour)

class TCompressFunction;
// Sender, Source, ValueIndex, Date (may be changed).
using TCompressGetDate = TClosure<TPlotFunction*, TChartSeries*, int, TDateTime&>;

class TCompressFunction : public TPlotFunction {
    KW_CLASS(TCompressFunction, TPlotFunction)
public:
    explicit TCompressFunction(TComponent* AOwner);
    TCompressionPeriod Compress() const { return FCompress; }
    void SetCompress(TCompressionPeriod Value);
    TCompressGetDate OnGetDate;

    // The key of the period a date falls in. Keys count from a fixed origin
    // (the month key holds the year too, the week key is the number of the
    // Monday-based week), so the January of two years makes two candles.
    static double PeriodKey(TCompressionPeriod Period, TDateTime Date);
    // Fills Dest (and DestVolume from SourceVolume, when both are given).
    void CompressSeries(TChartSeries* Source, TOHLCSeries* Dest, TChartSeries* DestVolume = nullptr,
                        TChartSeries* SourceVolume = nullptr);
    void AddPoints(TChartSeries* Source) override;
    void PrepareForGallery(TCustomAxisPanel* Chart) override;
    AnsiString GetEditorClass() const override { return "TCompressFuncEditor"; }

private:
    TCompressionPeriod FCompress = ocWeek;
};

void PlotCompressOHLCInitialization();
void PlotCompressOHLCFinalization();
