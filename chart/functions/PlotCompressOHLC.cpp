// PlotCompressOHLC: the compression function.
#include "chart/functions/PlotCompressOHLC.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/CandleCh.h"
#include "platform/rtl/DateUtils.h"

#include <algorithm>
#include <cmath>

using namespace PlotExtended;

// Merges runs of neighbouring source points into single candles. AddPoints hands the source and
// the parent series to CompressSeries, which walks the points once and either opens a new candle
// or folds the point into the current one. A Period of 1 or more cuts the runs by point count;
// otherwise PeriodKey turns each date into a number, and a change of that number starts a candle.
// CompressSeries can also be called directly to total a volume series alongside.
KW_IMPLEMENT_CLASS(TCompressFunction)
void TCompressFunction::DescribeClass(TClassBuilder<TCompressFunction>& c) {
    c.Property("Compress", &TCompressFunction::Compress, &TCompressFunction::SetCompress).Default(ocWeek);
    c.Property("OnGetDate", &TCompressFunction::OnGetDate);
}

TCompressFunction::TCompressFunction(TComponent* AOwner) : TPlotFunction(AOwner) {
    OneSourceOnly = true;
    HideValueListChoice = true;
    PeriodAllowed = false;
}

void TCompressFunction::SetCompress(TCompressionPeriod Value) {
    if (FCompress == Value) return;
    FCompress = Value;
    ReCalculate();
}

double TCompressFunction::PeriodKey(TCompressionPeriod Period, TDateTime Date) {
    const double day = std::floor(Date);
    Word y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDateTime(Date, y, mo, d, h, mi, s, ms);
    const double minute = h * 60.0 + mi, second = minute * 60 + s;
    // Slots per day times the day, plus the slot within the day. This needs k to divide 1440 (and
    // 24 for hours), as the values used below do. For k = 15, 10:37 is minute 637, slot 42 of 96.
    auto minutes = [&](int k) { return day * (1440 / k) + std::floor(minute / k); };
    auto hours = [&](int k) { return day * (24 / k) + std::floor(h / k); };
    switch (Period) {
        case ocDay: return day;
        case ocWeek: return std::floor((day - 2) / 7);   // day 2 (1 January 1900) is a Monday
        case ocMonth: return y * 12.0 + mo - 1;
        // Integer division pairs the months: January and February give 0, November and December 5,
        // so the next January continues at the following number.
        case ocBiMonth: return y * 6.0 + (mo - 1) / 2;
        case ocQuarter: return y * 4.0 + (mo - 1) / 3;
        case ocYear: return y;
        case ocSecond: return day * 86400 + second;
        case ocTenSecond: return day * 8640 + std::floor(second / 10);
        case ocMinute: return minutes(1);
        case ocTwoMinutes: return minutes(2);
        case ocFiveMinutes: return minutes(5);
        case ocTenMinutes: return minutes(10);
        case ocFifteenMinutes: return minutes(15);
        case ocTwentyMinutes: return minutes(20);
        case ocHalfHour: return minutes(30);
        case ocHour: return hours(1);
        case ocTwoHours: return hours(2);
        case ocThreeHour: return hours(3);
        case ocSixHour: return hours(6);
        case ocTwelveHour: return hours(12);
    }
    return day;
}

void TCompressFunction::CompressSeries(TChartSeries* Source, TOHLCSeries* Dest, TChartSeries* DestVolume,
                                       TChartSeries* SourceVolume) {
    if (!Source || !Dest) return;
    Dest->Clear();
    if (DestVolume) DestVolume->Clear();
    // Null for a source of another kind; each of its plain values then serves as open, high, low
    // and close alike.
    auto* ohlc = dynamic_cast<TOHLCSeries*>(Source);
    TChartValueList* V = ValueList(Source);
    TChartValueList* pos = Source->NonMandatoryList();
    const int n = std::min({Source->Count(), V->Count(), pos->Count()});
    const double period = std::nearbyint(Period());
    // An infinite or NaN period becomes 0 and so selects grouping by date.
    const double P = std::isfinite(period) ? period : 0;
    double key = 0;
    int k = -1;
    for (int i = 0; i < n; ++i) {
        TDateTime date = pos->Values()[i];
        // The first point is forced to open a candle, because key starts at 0, which is also a
        // possible period key.
        bool fresh = i == 0;
        if (P >= 1) {
            if (std::fmod(static_cast<double>(i), P) == 0) fresh = true;
        } else {
            // The handler may change date, which affects both the key and the position of a candle
            // opened at this point.
            if (OnGetDate) OnGetDate(this, Source, i, date);
            const double next = PeriodKey(FCompress, date);
            // Only the previous point's key is compared, so dates that return to an earlier period
            // open another candle instead of rejoining the old one.
            if (next != key) fresh = true;
            key = next;
        }
        const double o = ohlc ? ohlc->OpenValues()->GetValue(i) : V->Values()[i];
        const double hi = ohlc ? ohlc->HighValues()->GetValue(i) : V->Values()[i];
        const double lo = ohlc ? ohlc->LowValues()->GetValue(i) : V->Values()[i];
        const double c = ohlc ? ohlc->CloseValues()->GetValue(i) : V->Values()[i];
        const double vol = SourceVolume && i < SourceVolume->Count() ? SourceVolume->YValues()->Values()[i] : 0;
        // k < 0 also covers an AddOHLC that returned no valid index: the next point then tries to
        // open a candle again.
        if (fresh || k < 0) {
            k = Dest->AddOHLC(date, o, hi, lo, c);
            Dest->SetXLabel(k, Source->GetXLabel(i));
            if (DestVolume) DestVolume->AddXY(pos->Values()[i], vol);
        } else {
            // The open stays that of the first point. Folding 11, 15, 10, 14 (open, high, low,
            // close) into 10, 12, 9, 11 gives 10, 15, 9, 14, placed at the later point's date and
            // label.
            Dest->CloseValues()->SetValue(k, c);
            Dest->XValues()->SetValue(k, ohlc ? ohlc->DateValues()->GetValue(i) : pos->Values()[i]);
            Dest->HighValues()->SetValue(k, std::max(Dest->HighValues()->GetValue(k), hi));
            Dest->LowValues()->SetValue(k, std::min(Dest->LowValues()->GetValue(k), lo));
            Dest->SetXLabel(k, Source->GetXLabel(i));
            // k indexes the volume output as well, since both outputs were cleared together and
            // receive one point per new candle.
            if (DestVolume && k < DestVolume->Count()) {
                DestVolume->YValues()->SetValue(k, DestVolume->YValues()->GetValue(k) + vol);
                if (SourceVolume && i < SourceVolume->Count())
                    DestVolume->XValues()->SetValue(k, SourceVolume->XValues()->Values()[i]);
            }
        }
    }
    if (DestVolume) {
        DestVolume->XValues()->StatsDirty = true;
        DestVolume->YValues()->StatsDirty = true;
    }
}

void TCompressFunction::AddPoints(TChartSeries* Source) {
    if (Updating || !Source) return;
    // A parent that is not an open-high-low-close series is left untouched, not even cleared.
    if (auto* dest = dynamic_cast<TOHLCSeries*>(ParentSeries())) CompressSeries(Source, dest);
}

// Empties the chart first; the loop ends only because a deleted series leaves the chart's list.
// The sample is then a candle series, as AddPoints needs an output with four prices.
void TCompressFunction::PrepareForGallery(TCustomAxisPanel* Chart) {
    while (Chart->SeriesCount() > 0) delete Chart->GetSeries(0);
    auto* s = new TCandleSeries(Chart->Owner());
    Chart->AddSeries(s);
    s->SetFunction(new TCompressFunction(s->Owner()));
    s->PrepareForGallery(true);
}

void PlotCompressOHLCInitialization() {
    RegisterPlotFunction(TCompressFunction::StaticClass(), &PlotMsg_FunctionCompress, &PlotMsg_GalleryFinancial, 1);
}
void PlotCompressOHLCFinalization() { UnRegisterPlotFunctions({TCompressFunction::StaticClass()}); }
