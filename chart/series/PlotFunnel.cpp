// PlotFunnel: the funnel series.
#include "chart/series/PlotFunnel.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

using namespace PlotExtended;

namespace {
const bool gPlotFunnelStreamClasses = (RegisterClasses({TFunnelSeries::StaticClass()}), true);
}

KW_IMPLEMENT_CLASS(TFunnelSeries)
void TFunnelSeries::DescribeClass(TClassBuilder<TFunnelSeries>& c) {
    using T = TFunnelSeries;
    c.Property("AboveColor", &T::AboveColor, &T::SetAboveColor).Default(TColor(0x8000));
    c.Property("AutoUpdate", &T::AutoUpdate, &T::SetAutoUpdate).Default(true);
    c.Property("BelowColor", &T::BelowColor, &T::SetBelowColor).Default(TColor(0xFF));
    c.Property("DifferenceLimit", &T::DifferenceLimit, &T::SetDifferenceLimit).Default(30.0);
    c.Property("LinesPen", &T::LinesPen, &T::SetLinesPen);
    c.Property("OpportunityValues", &T::OpportunityValues, &T::SetOpportunityValues);
    c.Property("QuotesSorted", &T::QuotesSorted, &T::SetQuotesSorted).Default(false);
    c.Property("QuoteValues", &T::QuoteValues, &T::SetQuoteValues);
    c.Property("WithinColor", &T::WithinColor, &T::SetWithinColor).Default(TColor(0xFFFF));
}

TFunnelSeries::TFunnelSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    XValues()->SetName("");
    XValues()->InitOrder(loNone);
    YValues()->SetName(PlotMsg_QuoteValues);
    // The geometry counts on the largest quote coming first: Recalc takes the two ends of the
    // funnel from the first and last points.
    YValues()->InitOrder(loDescending);
    FOpportunityValues = new TChartValueList(this, PlotMsg_OpportunityValues);
    FLinesPen = new TChartPen(TNotifyEvent(this, &TFunnelSeries::LinesPenChanged));
    SetPercentFormat(PlotMsg_FunnelPercent);
    OnGetMarkText = TSeriesOnGetMarkText(this, &TFunnelSeries::GetFunnelMarkText);
}

TFunnelSeries::~TFunnelSeries() { delete FLinesPen; }

void TFunnelSeries::SetDifferenceLimit(double Value) {
    if (FDifferenceLimit == Value) return;
    FDifferenceLimit = Value;
    // DrawAllValues recalculates in any case, so FAutoUpdate only decides whether the results are
    // already current before the next drawing.
    if (FAutoUpdate) Recalc();
    Repaint();
}

void TFunnelSeries::SetAutoUpdate(bool Value) {
    FAutoUpdate = Value;
    if (Value) Recalc();
}

void TFunnelSeries::SetQuotesSorted(bool Value) {
    FQuotesSorted = Value;
    // True is the caller's promise that the points come in descending order and numbered from 0:
    // AddSegment and Recalc then skip sorting and checking. False makes the next Recalc check
    // them.
    FSorted = Value;
}

int TFunnelSeries::AddSegment(double Quote, double Opportunity, const AnsiString& Label, TColor Color) {
    // Has to be set before Add, which is given only the quote, the label and the colour.
    FOpportunityValues->PendingValue = Opportunity;
    const int result = Add(Quote, Label, Color);
    // A caller reading the series right after the add sees it in order.
    if (!FQuotesSorted) SortQuotes();
    return result;
}

void TFunnelSeries::SortQuotes() {
    YValues()->Sort();
    // Must follow the sort: each point's X has to be its new index, since the segments are laid
    // out by index.
    XValues()->FillSequence();
    FSorted = true;
}

void TFunnelSeries::Recalc() {
    if (!FSorted) {
        // Points may come from anywhere (the stream, plain Add): sort only
        // when they are out of order.
        const double* q = YValues()->Values();
        bool ordered = true;
        // Equal neighbours count as ordered.
        for (int t = 1; t < Count() && ordered; ++t) ordered = q[t - 1] >= q[t];
        if (ordered) {
            bool numbered = true;
            const double* x = XValues()->Values();
            for (int t = 0; t < Count() && numbered; ++t) numbered = x[t] == t;
            if (!numbered) XValues()->FillSequence();
            FSorted = true;
        } else {
            SortQuotes();
        }
    }
    if (Count() > 0) {
        FFirst = YValues()->Value(0);
        FLast = YValues()->Value(Count() - 1);
        // Half the height lost per segment, since the funnel narrows equally from above and below.
        // Quotes of 100, 80 and 40 give (100 - 40) * 0.5 / 3 = 10. The quotes in between do not
        // affect the shape.
        FStep = (FFirst - FLast) * 0.5 / Count();
    } else {
        FFirst = FLast = FStep = 0;
    }
}

// Builds in FRegion the part of a segment filled up to its opportunity and returns the colour for
// it. FRegion is shared by all segments and overwritten by each call, so it must be used before
// the next one. Recalc has to have run first.
TColor TFunnelSeries::DefineFunnelRegion(int ValueIndex) {
    const double quote = YValues()->Value(ValueIndex);
    const double opportunity = FOpportunityValues->Value(ValueIndex);
    const double ratio = quote != 0 ? opportunity / quote : 0;
    const double i = ValueIndex, s = FStep, F = FFirst;
    auto X = [this](double v) { return CalcXPosValue(v); };
    auto Y = [this](double v) { return CalcYPosValue(v); };
    // With F = 100 and s = 10, segment 1 runs from 0.5 to 1.5 across; its top falls from 90 to 80
    // and its bottom rises from 10 to 20.
    const TPoint tl(X(i - 0.5), Y(F - i * s)), tr(X(i + 0.5), Y(F - (i + 1) * s));
    const TPoint br(X(i + 0.5), Y((i + 1) * s)), bl(X(i - 0.5), Y(i * s));
    // A negative opportunity fills nothing; more than the quote fills all.
    const double r = std::clamp(ratio, 0.0, 1.0);
    const double left = F - 2 * s * i;  // the segment's left height
    // The level is a share of the left height, measured up from the bottom left corner. In segment
    // 1 above, left is 80, so a ratio of 0.5 lies at 40 + 10 = 50.
    const int y = Y(left * r + i * s);
    // Where the level crosses a slanted edge; a funnel of equal quotes has no
    // slant and is cut straight across.
    auto cut = [&](double fraction) {
        // Solves the edge's line for the level. For a ratio of 0.95 the level is 86 and cut(0.05)
        // gives 80 * 0.05 / 10 + 0.5 = 0.9, where the top edge is also at 86. The clamp keeps the
        // point within the segment.
        const double x = s > 0 ? left * fraction / s + i - 0.5 : i + 0.5;
        return X(std::clamp(x, i - 0.5, i + 0.5));
    };
    // Screen Y grows downwards, so a smaller y is higher. The cases are: full segment, level
    // crossing the top edge, level crossing the bottom edge (a triangle), and level between the
    // two.
    if (y <= tl.y) FRegion = {tl, tr, br, bl};
    else if (y <= tr.y) FRegion = {TPoint(tl.x, y), TPoint(cut(1 - r), y), tr, br, bl};
    else if (y > br.y) FRegion = {TPoint(tl.x, y), TPoint(cut(r), y), bl};
    else FRegion = {TPoint(tl.x, y), TPoint(tr.x, y), br, bl};

    if (ratio >= 1) return FAboveColor;
    // The shortfall in percent, computed so that exactly the limit is within.
    const double shortfall = quote != 0 ? (quote - opportunity) * 100 / quote : 100;
    // With a limit of 30 and a quote of 100, an opportunity of 70 falls short by exactly 30 and is
    // within; 69 is below. A quote of 0 counts as a shortfall of 100.
    return shortfall > FDifferenceLimit ? FBelowColor : FWithinColor;
}

void TFunnelSeries::DoBeforeDrawChart() {
    TChartSeries::DoBeforeDrawChart();
    // Done at every drawing, so an axis switched on again by hand is hidden the next time.
    if (Active() && GetVertAxis()) GetVertAxis()->SetVisible(false);
}

void TFunnelSeries::DrawValue(int ValueIndex) {
    TCanvas3D* canvas = FParentChart->Canvas3D();
    // The call in the argument also fills FRegion, which the polygon calls below draw.
    canvas->AssignBrush(Brush(), DefineFunnelRegion(ValueIndex));
    canvas->Pen()->SetStyle(psClear);
    if (FParentChart->View3D()) canvas->PolygonWithZ(FRegion, StartZ);
    else canvas->Polygon(FRegion);
}

void TFunnelSeries::DrawAllValues() {
    if (!FParentChart) return;
    // Must come first, because the regions and the outline are worked out from FFirst, FLast and
    // FStep.
    Recalc();
    TChartSeries::DrawAllValues();
    if (Count() == 0) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    const bool is3D = FParentChart->View3D();
    const double F = FFirst, L = FLast;
    canvas->AssignVisiblePen(Pen());
    canvas->Brush()->SetStyle(bsClear);
    // The right edge is as high as the last quote and centred on F / 2: for 100 and 40 it runs
    // from 70 down to 30, which meets the edge of the last segment.
    const TPointArray outline{TPoint(CalcXPosValue(-0.5), CalcYPosValue(F)),
                              TPoint(CalcXPosValue(Count() - 0.5), CalcYPosValue((F + L) / 2)),
                              TPoint(CalcXPosValue(Count() - 0.5), CalcYPosValue((F - L) / 2)),
                              TPoint(CalcXPosValue(-0.5), CalcYPosValue(0))};
    if (is3D) canvas->PolygonWithZ(outline, StartZ);
    else canvas->Polygon(outline);
    if (!FLinesPen->Visible()) return;
    canvas->AssignVisiblePen(FLinesPen);
    // Draws the lines between segments only; the right edge of the last one belongs to the
    // outline.
    for (int t = std::max(0, FirstDrawnIndex); t <= LastDrawnIndex && t < Count() - 1; ++t) {
        const int x = CalcXPosValue(t + 0.5);
        const int y0 = CalcYPosValue(F - (t + 1) * FStep), y1 = CalcYPosValue((t + 1) * FStep);
        if (is3D) canvas->VertLine3D(x, y0, y1, StartZ);
        else canvas->DoVertLine(x, y0, y1);
    }
}

void TFunnelSeries::DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) {
    // Top and bottom of the funnel are mirrored about half the first quote, so this is the middle
    // of the segment. Arrow start and end coincide there, which leaves the arrow no length.
    const int x = CalcXPosValue(XValues()->Value(ValueIndex)), y = CalcYPosValue(FFirst / 2);
    APosition.TopLeft = TPoint(x - APosition.Width / 2, y - APosition.Height / 2);
    APosition.ArrowStart = APosition.ArrowEnd = TPoint(x, y);
    TChartSeries::DrawMark(ValueIndex, St, APosition);
}

void TFunnelSeries::GetFunnelMarkText(TChartSeries*, int ValueIndex, AnsiString& Text) {
    const double quote = YValues()->Value(ValueIndex);
    const double percent = quote != 0 ? FOpportunityValues->Value(ValueIndex) * 100 / quote : 0;
    Text = FormatFloat(PercentFormat(), percent);
}

int TFunnelSeries::Clicked(int X, int Y) {
    const int result = TChartSeries::Clicked(X, Y);
    if (result != -1 || !FParentChart) return result;
    // Points may have changed since the last drawing, and the regions tested below depend on the
    // recalculated values.
    Recalc();
    int x = X, y = Y;
    // The segments are drawn at StartZ in 3D, so the point is brought back to that plane before
    // the test.
    if (FParentChart->View3D()) FParentChart->Canvas3D()->Calculate2DPosition(x, y, StartZ);
    // A negative last index means no drawn range is known, and all points are tested.
    const int first = std::max(0, FirstDrawnIndex), last = LastDrawnIndex < 0 ? Count() - 1 : LastDrawnIndex;
    for (int t = first; t <= last && t < Count(); ++t) {
        DefineFunnelRegion(t);
        // Only the filled part of a segment counts as a hit, not the empty space above its level.
        if (PointInPolygon(TPoint(x, y), FRegion)) return t;
    }
    return -1;
}

TColor TFunnelSeries::LegendItemColor(int LegendIndex) {
    switch (LegendIndex) {
        case 0: return FAboveColor;
        case 1: return FWithinColor;
        default: return FBelowColor;
    }
}

AnsiString TFunnelSeries::LegendString(int LegendIndex, TLegendTextStyle) {
    if (LegendIndex == 0) return PlotMsg_FunnelExceed;
    const AnsiString limit = FormatFloat(PercentFormat(), FDifferenceLimit);
    // The index order has to match LegendItemColor: 0 above, 1 within, anything else below.
    return limit + (LegendIndex == 1 ? PlotMsg_FunnelWithin : PlotMsg_FunnelBelow);
}

void TFunnelSeries::AddSampleValues(int NumValues, bool) {
    for (int k = 1; k <= NumValues; ++k)
        AddSegment(2.3 * NumValues * k, (2.3 - RandomValue(2)) * NumValues * (k + 1),
                   PlotMsg_FunnelSegment + IntToStr(k));
    Recalc();
}

void TFunnelSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TFunnelSeries*>(Source)) {
        FAboveColor = s->FAboveColor;
        FWithinColor = s->FWithinColor;
        FBelowColor = s->FBelowColor;
        FDifferenceLimit = s->FDifferenceLimit;
        FAutoUpdate = s->FAutoUpdate;
        FQuotesSorted = s->FQuotesSorted;
        FLinesPen->Assign(s->FLinesPen);
    }
    TChartSeries::Assign(Source);
    // Comes after the base Assign so that the next Recalc checks the order and numbering of the
    // points, even when QuotesSorted was copied as true.
    FSorted = false;
}

void PlotFunnelInitialization() {
    RegisterPlotSeries(TFunnelSeries::StaticClass(), &PlotMsg_FunnelSeries, &PlotMsg_GalleryStats, 1);
}
void PlotFunnelFinalization() { UnRegisterPlotSeries({TFunnelSeries::StaticClass()}); }
