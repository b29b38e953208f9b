// PlotFunnel: the funnel series (TFunnelSeries): one segment per stage of a
// sales funnel with a quote (target) and an opportunity (achieved) value. The
// funnel narrows from the largest quote to the smallest; each segment is
// filled up to opportunity / quote in the colour of how far it is from quota.
#pragma once

#include "chart/engine/PlotEngine.h"

#include <vector>

class TFunnelSeries : public TChartSeries {
    KW_CLASS(TFunnelSeries, TChartSeries)
public:
    explicit TFunnelSeries(TComponent* AOwner);
    ~TFunnelSeries() override;

    virtual TChartValueList* GetQuoteValues() const { return YValues(); }
    virtual void SetQuoteValues(TChartValueList* Value) { SetYValues(Value); }
    TChartValueList* QuoteValues() const { return GetQuoteValues(); }
    TChartValueList* OpportunityValues() const { return FOpportunityValues; }
    void SetOpportunityValues(TChartValueList* Value) { SetChartValueList(FOpportunityValues, Value); }
    TColor AboveColor() const { return FAboveColor; }
    void SetAboveColor(TColor Value) { SetColorProperty(FAboveColor, Value); }
    TColor WithinColor() const { return FWithinColor; }
    void SetWithinColor(TColor Value) { SetColorProperty(FWithinColor, Value); }
    TColor BelowColor() const { return FBelowColor; }
    void SetBelowColor(TColor Value) { SetColorProperty(FBelowColor, Value); }
    double DifferenceLimit() const { return FDifferenceLimit; }
    void SetDifferenceLimit(double Value);
    bool AutoUpdate() const { return FAutoUpdate; }
    void SetAutoUpdate(bool Value);
    bool QuotesSorted() const { return FQuotesSorted; }
    void SetQuotesSorted(bool Value);
    TChartPen* LinesPen() const { return FLinesPen; }
    void SetLinesPen(TChartPen* Value) { FLinesPen->Assign(Value); }

    int AddSegment(double Quote, double Opportunity, const AnsiString& Label = AnsiString(),
                   TColor Color = clPlotAuto);
    // Sorts the quotes (when they are not known to be sorted) and works out
    // the funnel's first and last quote and its step.
    void Recalc();
    // Segment i's filled polygon (see Region) and its colour.
    TColor DefineFunnelRegion(int ValueIndex);
    const std::vector<TPoint>& Region() const { return FRegion; }
    double FirstQuote() const { return FFirst; }
    double LastQuote() const { return FLast; }
    double Step() const { return FStep; }

    AnsiString GetEditorClass() const override { return "TFunnelSeriesEditor"; }
    double MinXValue() override { return -0.5; }
    double MaxXValue() override { return Count() - 0.5; }
    double MinYValue() override { return 0; }
    void DoBeforeDrawChart() override;
    void DrawAllValues() override;
    void DrawValue(int ValueIndex) override;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    int CountLegendItems() override { return 3; }
    int LegendToValueIndex(int LegendIndex) override { return LegendIndex; }
    TColor LegendItemColor(int LegendIndex) override;
    AnsiString LegendString(int LegendIndex, TLegendTextStyle LegendTextStyle) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void Assign(TPersistent* Source) override;

private:
    void SortQuotes();
    void GetFunnelMarkText(TChartSeries* Sender, int ValueIndex, AnsiString& Text);
    void LinesPenChanged(TObject*) { Repaint(); }

    TChartValueList* FOpportunityValues;
    TColor FAboveColor = TColor(0x8000);
    TColor FWithinColor = TColor(0xFFFF);
    TColor FBelowColor = TColor(0xFF);
    double FDifferenceLimit = 30;
    bool FAutoUpdate = true;
    bool FQuotesSorted = false;
    bool FSorted = false;
    TChartPen* FLinesPen;
    double FFirst = 0, FLast = 0, FStep = 0;
    std::vector<TPoint> FRegion;
};

void PlotFunnelInitialization();
void PlotFunnelFinalization();
