// MyPoint: the line point series (TMyPointSeries), a point series with drop
// lines from each point to both axes, and the bar join series
// (TBarJoinSeries), a bar series with a line joining the tops of
// consecutive bars.
#pragma once

#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotBar.h"
#include "chart/series/PlotBarSeriesUnits.h"

class TMyPointSeries : public TPointSeries {
    KW_CLASS(TMyPointSeries, TPointSeries)
public:
    explicit TMyPointSeries(TComponent* AOwner);
    ~TMyPointSeries() override;

    TChartPen* LinesPen() const { return FLinesPen; }
    void SetLinesPen(TChartPen* Value) { FLinesPen->Assign(Value); }

    AnsiString GetEditorClass() const override { return "TLinePointEditor"; }
    void DrawValue(int ValueIndex) override;
    void Assign(TPersistent* Source) override;

private:
    void PenChanged(TObject*) { Repaint(); }
    TChartPen* FLinesPen;
};

class TBarJoinSeries : public TBarSeries {
    KW_CLASS(TBarJoinSeries, TBarSeries)
public:
    explicit TBarJoinSeries(TComponent* AOwner);
    ~TBarJoinSeries() override;

    TChartPen* JoinPen() const { return FJoinPen; }
    void SetJoinPen(TChartPen* Value) { FJoinPen->Assign(Value); }

    AnsiString GetEditorClass() const override { return "TBarJoinEditor"; }
    void DoBeforeDrawChart() override;
    void DrawBar(int ValueIndex, int StartPos, int EndPos) override;
    int NumSampleValues() override { return 3; }
    void PrepareForGallery(bool IsEnabled) override;
    void Assign(TPersistent* Source) override;

private:
    void PenChanged(TObject*) { Repaint(); }
    TChartPen* FJoinPen;
    bool FFirstBar = true;
    TRect FPreviousBar;
};
