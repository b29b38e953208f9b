// PlotFastLine: the fast line series, for long data: one pen for the whole
// series, no pointers, no per-point colours, no 3D ribbon; points on a pixel
// column already drawn can be skipped, and with its own automatic repaint off
// a new point costs one segment drawn into the chart's buffer and the window
// area it covers, not a repaint of the chart.
#pragma once

#include "chart/engine/PlotSeries.h"

class TFastLineSeries : public TCustomLineSeries {
    KW_CLASS(TFastLineSeries, TCustomLineSeries)
public:
    explicit TFastLineSeries(TComponent* AOwner);

    bool AutoRepaint = true;
    bool GetAutoRepaint() const { return AutoRepaint; }
    void SetAutoRepaint(bool Value) { AutoRepaint = Value; }
    bool DrawAllPoints() const { return FDrawAllPoints; }
    void SetDrawAllPoints(bool Value);
    bool FastPen() const { return FFastPen; }
    void SetFastPen(bool Value);
    bool IgnoreNulls() const { return FIgnoreNulls; }
    void SetIgnoreNulls(bool Value);
    bool InvertedStairs() const { return FInvertedStairs; }
    void SetInvertedStairs(bool Value);
    bool Stairs() const { return FStairs; }
    void SetStairs(bool Value);

    void CalcPosition(int ValueIndex, int& X, int& Y);

    void Assign(TPersistent* Source) override;
    AnsiString GetEditorClass() const override { return "TFastLineSeriesEditor"; }
    void SetPen(TChartPen* Value) override;
    void SetSeriesColor(TColor Value) override;
    void CalcHorizMargins(int& Left, int& Right) override;
    void CalcVerticalMargins(int& Top, int& Bottom) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void DrawAllValues() override;
    void DrawValue(int ValueIndex) override;
    void DrawLegendShape(int ValueIndex, const TRect& Rect) override;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    void NotifyNewValue(TChartSeries* Sender, int ValueIndex) override;
    void PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    int Clicked(int X, int Y) override;

protected:
    void PrepareCanvas();
    void DoMove(int X, int Y);

private:
    // One segment to (X, Y) from the previous position, as the options say.
    void Segment(TCanvas3D* Canvas, bool Is3D, int X, int Y, bool Null);
    void DrawColumns(TCanvas3D* Canvas, TChartAxis* H, TChartAxis* V, int First, int Last);

    bool FDrawAllPoints = true;
    bool FFastPen = false;
    bool FIgnoreNulls = true;
    bool FInvertedStairs = false;
    bool FStairs = false;
    int FOldX = 0;
    int FOldY = 0;
};
