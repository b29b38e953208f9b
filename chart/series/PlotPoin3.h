// PlotPoin3: the point 3D and bubble 3D series. XYZ points drawn as markers
// in the chart's 3D box, optionally joined in order by a line and with a
// base line from each point down to the bottom of the vertical axis; the
// bubble series sizes each marker by the point's radius.
#pragma once

#include "chart/engine/PlotSeries.h"
#include "chart/series/DizOzadu.h"

class TPoint3DSeries;
using TSeriesClickPointer3DEvent = TClosure<TPoint3DSeries*, int, int, int>;

class TPoint3DSeries : public TCustom3DSeries {
    KW_CLASS(TPoint3DSeries, TCustom3DSeries)
public:
    explicit TPoint3DSeries(TComponent* AOwner);
    ~TPoint3DSeries() override;

    TSeriesPointer* Pointer() const { return FPointer; }
    void SetPointer(TSeriesPointer* Value) { FPointer->Assign(Value); }
    TChartPen* LinePen() const { return Pen(); }
    void SetLinePen(TChartPen* Value) { SetPen(Value); }
    TChartHiddenPen* BaseLine() const { return FBaseLine; }
    void SetBaseLine(TChartHiddenPen* Value) { FBaseLine->Assign(Value); }
    double DepthSize() const { return FDepthSize; }
    void SetDepthSize(double Value) { SetDoubleProperty(FDepthSize, Value); }
    TSeriesClickPointer3DEvent OnClickPointer;
    TOnGetPointerStyle OnGetPointerStyle;

    virtual void CalcZPositions(int ValueIndex);
    virtual int GetDepthSize(int ValueIndex);
    virtual bool SubGalleryStyles() const { return true; }

    void DrawValue(int ValueIndex) override;
    void DrawAllValues() override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    void DrawLegendShape(int ValueIndex, const TRect& Rect) override;
    void CalcHorizMargins(int& Left, int& Right) override;
    void CalcVerticalMargins(int& Top, int& Bottom) override;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    double MaxZValue() override;
    void SetParentChart(TCustomAxisPanel* Value) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    AnsiString GetEditorClass() const override { return "TPoint3DSeriesEditor"; }
    void Assign(TPersistent* Source) override;

protected:
    TSeriesPointerStyle PointStyle(int ValueIndex);
    // Sizes the marker for a point before it is drawn or hit-tested.
    virtual void PreparePointer(int ValueIndex) {}

private:
    TSeriesPointer* FPointer;
    TChartHiddenPen* FBaseLine;
    double FDepthSize = 0;
    // The previous drawn point, the start of the joining line.
    bool FHasPrevious = false;
    int FPrevX = 0, FPrevY = 0, FPrevZ = 0;
};

class TBubble3DSeries : public TPoint3DSeries {
    KW_CLASS(TBubble3DSeries, TPoint3DSeries)
public:
    explicit TBubble3DSeries(TComponent* AOwner);

    TChartValueList* RadiusValues() const { return FRadiusValues; }
    void SetRadiusValues(TChartValueList* Value) { SetChartValueList(FRadiusValues, Value); }

    int AddBubble(double X, double Y, double Z, double Radius, const AnsiString& Text = AnsiString(),
                  TColor Color = clPlotAuto);
    // The larger (IsMax) of Value and List[i] + Radius[i] over all points, or
    // the smaller of Value and List[i] - Radius[i].
    double ApplyRadius(TChartValueList* List, bool IsMax, double Value);

    int GetDepthSize(int ValueIndex) override;
    void CalcZPositions(int ValueIndex) override;
    bool SubGalleryStyles() const override { return false; }
    double MaxYValue() override;
    double MinYValue() override;
    double MaxZValue() override;
    double MinZValue() override;
    bool IsValidSourceOf(TChartSeries* Value) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;

protected:
    // Both sizes from the radius on the vertical axis, never below 1: set
    // without the setters, which refuse sizes below 1 and would repaint.
    void PreparePointer(int ValueIndex) override;

private:
    TChartValueList* FRadiusValues;
};

// Unit start-up: registers the types in the series gallery.
void PlotPoin3Initialization();
void PlotPoin3Finalization();
