// BigCandl: the big candle series (TBigCandleSeries): a candle series that
// labels every candle with its open, close, high and low values.
#pragma once

#include "chart/series/CandleCh.h"

class TBigCandleSeries : public TCandleSeries {
    KW_CLASS(TBigCandleSeries, TCandleSeries)
public:
    explicit TBigCandleSeries(TComponent* AOwner);
    int HorizGap() const { return FHorizGap; }
    void SetHorizGap(int Value) { SetIntegerProperty(FHorizGap, Value); }
    int VertGap() const { return FVertGap; }
    void SetVertGap(int Value) { SetIntegerProperty(FVertGap, Value); }
    // Four marks around the candle (open left, close right, high above and
    // low below, both at the close mark's left); St is not used.
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;

private:
    int FHorizGap = 20;
    int FVertGap = 6;
};

void BigCandlInitialization();
void BigCandlFinalization();
