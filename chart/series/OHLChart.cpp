// OHLChart: the open-high-low-close series base.
#include "chart/series/OHLChart.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"

#include <algorithm>
#include <cmath>

using namespace PlotExtended;

// Stores prices by adding three value lists to the X and Y lists of the base series. AddOHLC
// leaves open, high and low in the PendingValue of their lists and then adds the point through the
// base class with the close as its Y value. The minimum and maximum methods look at all the price
// lists, so that the axis has room for the whole range.
KW_IMPLEMENT_CLASS(TOHLCSeries)
void TOHLCSeries::DescribeClass(TClassBuilder<TOHLCSeries>& c) {
    using T = TOHLCSeries;
    // DateValues and CloseValues below publish these same two lists, so storing them here as well
    // would write the data twice.
    c.Property("XValues", &TChartSeries::XValues, &TChartSeries::SetXValues).Stored(false);
    c.Property("YValues", &TChartSeries::YValues, &TChartSeries::SetYValues).Stored(false);
    c.Property("CloseValues", &T::CloseValues, &T::SetCloseValues);
    c.Property("DateValues", &T::DateValues, &T::SetDateValues);
    c.Property("HighValues", &T::HighValues, &T::SetHighValues);
    c.Property("LowValues", &T::LowValues, &T::SetLowValues);
    c.Property("OpenValues", &T::OpenValues, &T::SetOpenValues);
}

TOHLCSeries::TOHLCSeries(TComponent* AOwner) : TCustomSeries(AOwner) {
    XValues()->InitDateTime(true);
    XValues()->SetName(PlotMsg_ValuesDate);
    YValues()->SetName(PlotMsg_ValuesClose);
    FHigh = new TChartValueList(this, PlotMsg_ValuesHigh);
    FLow = new TChartValueList(this, PlotMsg_ValuesLow);
    FOpen = new TChartValueList(this, PlotMsg_ValuesOpen);
}

int TOHLCSeries::AddOHLC(TDateTime Date, double Open, double High, double Low, double Close) {
    // The pending values have to be in place before the add, which is what creates the point.
    FHigh->PendingValue = High;
    FLow->PendingValue = Low;
    FOpen->PendingValue = Open;
    return AddXY(Date, Close);
}

int TOHLCSeries::AddOHLC(double Open, double High, double Low, double Close) {
    XValues()->SetDateTime(false);
    FHigh->PendingValue = High;
    FLow->PendingValue = Low;
    FOpen->PendingValue = Open;
    return Add(Close);
}

double TOHLCSeries::MaxYValue() {
    return std::max({TCustomSeries::MaxYValue(), FHigh->MaxValue(), FLow->MaxValue(), FOpen->MaxValue()});
}
double TOHLCSeries::MinYValue() {
    return std::min({TCustomSeries::MinYValue(), FHigh->MinValue(), FLow->MinValue(), FOpen->MinValue()});
}

bool TOHLCSeries::IsValidSourceOf(TChartSeries* Value) {
    return Value != this && dynamic_cast<TOHLCSeries*>(Value) != nullptr;
}

void TOHLCSeries::GetRandomOHLC(TChartSeries* Series, double Open, double& Close, double& High, double& Low,
                                double YRange) {
    // Rounded as the engine rounds, halves to even.
    const int m = std::abs(RoundInt(YRange / 400));
    // Taking off YRange / 50 lets the close move either way: for a YRange of 1000 it is the open
    // plus a random value drawn with 40, less 20.
    Close = Open + Series->RandomValue(RoundInt(YRange / 25)) - YRange / 50;
    // The distance beyond the body grows with the body: a move of 15 gives 1.5, rounded to 2, so t
    // is 6.
    const double t = 3.0 * RoundInt(std::fabs(Close - Open) / 10);
    // The high is built on the greater of open and close and the low on the lesser, so both
    // enclose the body.
    if (Close > Open) {
        High = Close + t + Series->RandomValue(m);
        Low = Open - t - Series->RandomValue(m);
    } else {
        High = Open + t + Series->RandomValue(m);
        Low = Close - t - Series->RandomValue(m);
    }
}

void TOHLCSeries::AddSampleValues(int NumValues, bool) {
    const TSeriesRandomBounds b = RandomBounds(NumValues);
    double x = b.X;
    double open = b.MinY + RandomValue(RoundInt(b.YRange));
    for (int t = 0; t < NumValues; ++t) {
        double close, high, low;
        GetRandomOHLC(this, open, close, high, low, b.YRange);
        AddOHLC(x, open, high, low, close);
        x += b.XStep;
        // Each sample opens close to where the one before it closed, which makes the run look
        // continuous.
        open = close + RandomValue(10) - 5;
    }
}
