// BigCandl: the big candle series.
#include "chart/series/BigCandl.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/SysUtils.h"

using namespace PlotExtended;

namespace {
// Labels each candle with four values in place of one mark text. DrawMark receives a single
// laid-out position, derives four from it and passes each to TCandleSeries::DrawMark with its own
// formatted text.
const bool gBigCandlStreamClasses = (RegisterClasses({TBigCandleSeries::StaticClass()}), true);
}

KW_IMPLEMENT_CLASS(TBigCandleSeries)
void TBigCandleSeries::DescribeClass(TClassBuilder<TBigCandleSeries>& c) {
    c.Property("HorizGap", &TBigCandleSeries::HorizGap, &TBigCandleSeries::SetHorizGap);
    c.Property("VertGap", &TBigCandleSeries::VertGap, &TBigCandleSeries::SetVertGap);
}

TBigCandleSeries::TBigCandleSeries(TComponent* AOwner) : TCandleSeries(AOwner) {
    Marks()->SetVisible(true);
    Marks()->Callout()->SetLength(0);
    Marks()->KeepStartingValues();
}

void TBigCandleSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    const int w = APosition.Width, h = APosition.Height, x0 = APosition.TopLeft.x;
    TCanvas3D* canvas = Canvas3D();
    // The margin the given position has beyond its text, kept for the four new texts: a width of
    // 50 around a text of 42 leaves 8, so a text of 30 gets 38.
    const int pad = canvas ? w - canvas->TextWidth(St) : 0;
    auto mark = [&](double value, int left, int top) {
        const AnsiString text = FormatFloat(ValueFormat(), value);
        TSeriesMarkPosition p;
        p.Assign(APosition);
        p.TopLeft = TPoint(left, top);
        if (canvas) p.Width = canvas->TextWidth(text) + pad;
        p.Height = h;
        p.ArrowEnd = p.ArrowStart = TPoint(left, top);
        TCandleSeries::DrawMark(ValueIndex, text, p);
    };
    // With x0 100, w 40 and a gap of 20, the open mark starts at 60 and the other three at 140.
    mark(OpenValues()->GetValue(ValueIndex), x0 - (w / 2 + FHorizGap), CalcYPosValue(OpenValues()->GetValue(ValueIndex)) - h / 2);
    const int closeLeft = x0 + w / 2 + FHorizGap;
    mark(CloseValues()->GetValue(ValueIndex), closeLeft, CalcYPosValue(CloseValues()->GetValue(ValueIndex)) - h / 2);
    // The top is the mark's upper edge, so the height is subtracted too and the mark ends FVertGap
    // above the high.
    mark(HighValues()->GetValue(ValueIndex), closeLeft, CalcYPosValue(HighValues()->GetValue(ValueIndex)) - h - FVertGap);
    mark(LowValues()->GetValue(ValueIndex), closeLeft, CalcYPosValue(LowValues()->GetValue(ValueIndex)) + FVertGap);
}

void BigCandlInitialization() {
    RegisterPlotSeries(TBigCandleSeries::StaticClass(), &PlotMsg_GalleryBigCandle, &PlotMsg_GallerySamples, 1);
}
void BigCandlFinalization() { UnRegisterPlotSeries({TBigCandleSeries::StaticClass()}); }
