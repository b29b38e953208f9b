// PlotMapSeries: the map series (TMapSeries): named polygons (regions of a
// map, floor plans), each filled in the palette colour of its value, hit by
// point-in-polygon. Polygon i keeps its outline in a small private series and
// stands for point i of the map series: the point's Z value is the polygon's
// value, its label the polygon's text, its colour the polygon's colour.
#pragma once

#include "chart/series/DizOzadu.h"
#include "platform/rtl/Classes.h"

#include <vector>

class TMapSeries;
class TPlotPolygon;

// The outline of one polygon: X, Y in axis units, never in a chart.
class TPolygonSeries : public TChartSeries {
    KW_CLASS(TPolygonSeries, TChartSeries)
public:
    explicit TPolygonSeries(TComponent* AOwner);
    TPlotPolygon* Polygon() const { return FPolygon; }

    void NotifyValue(TValueEvent ValueEvent, int ValueIndex) override;
    void NotifyNewValue(TChartSeries* Sender, int ValueIndex) override;
    void SetActive(bool Value) override;
    void SetSeriesColor(TColor Value) override;
    void DrawLegendShape(int ValueIndex, const TRect& Rect) override;
    void FillSampleValues(int) override {}

private:
    friend class TPlotPolygon;
    void RepaintMap();
    TPlotPolygon* FPolygon = nullptr;
};

class TPlotPolygon : public TCollectionItem {
    KW_CLASS(TPlotPolygon, TCollectionItem)
public:
    explicit TPlotPolygon(TCollection* Collection);
    ~TPlotPolygon() override;

    bool Closed() const { return FClosed; }
    void SetClosed(bool Value);
    bool ParentPen() const { return FParentPen; }
    void SetParentPen(bool Value);
    bool ParentBrush() const { return FParentBrush; }
    void SetParentBrush(bool Value);
    TChartPen* Pen() const { return FPoints->Pen(); }
    void SetPen(TChartPen* Value) { FPoints->SetPen(Value); }
    TChartBrush* Brush() const { return FPoints->Brush(); }
    void SetBrush(TChartBrush* Value) { FPoints->SetBrush(Value); }
    TColor Color() const;
    void SetColor(TColor Value);
    bool IsColorStored() const;
    double Z() const;
    void SetZ(double Value);
    AnsiString Text() const;
    void SetText(const AnsiString& Value);
    // Created on first read; nullptr frees it.
    TPlotGradient* Gradient();
    void SetGradient(TPlotGradient* Value);
    bool HasGradient() const { return FGradient != nullptr; }
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value);

    TPolygonSeries* Points() const { return FPoints; }
    TMapSeries* ParentSeries() const;
    int AddXY(double X, double Y);
    // The outline in pixels through the map series' axes (refreshes the cache).
    const std::vector<TPoint>& GetPoints();
    TRect Bounds();
    // The pixel rectangle of the outline's value extent, without converting
    // every point (the pre-test of drawing and clicks).
    TRect ExtentRect() const;
    // The pixel rectangle of the outline's extent meets the plot rectangle
    // (always, when the chart does not clip points).
    bool Visible();
    void Draw(TCanvas3D* Canvas, int ValueIndex);

    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

private:
    void Changed();
    bool FClosed = true;
    bool FParentPen = true;
    bool FParentBrush = true;
    TPlotGradient* FGradient = nullptr;
    TPlotTransparency FTransparency = 0;
    TPolygonSeries* FPoints;
    std::vector<TPoint> FPixels;
};

class TPlotPolygonList : public TOwnedCollection {
    KW_CLASS(TPlotPolygonList, TOwnedCollection)
public:
    explicit TPlotPolygonList(TMapSeries* AOwner);
    TPlotPolygon* Add();
    void Delete(int Index, int Count);
    TPlotPolygon* Polygon(int Index) const { return static_cast<TPlotPolygon*>(Items(Index)); }
    void SetPolygon(int Index, TPlotPolygon* Value) { SetItem(Index, Value); }
    // The first polygon whose text equals Name ignoring case, else nullptr.
    TPlotPolygon* GetByName(const AnsiString& Name) const;
    TMapSeries* Owner() const;
};

class TMapSeries : public TCustom3DPaletteSeries {
    KW_CLASS(TMapSeries, TCustom3DPaletteSeries)
public:
    explicit TMapSeries(TComponent* AOwner);
    ~TMapSeries() override;

    TPlotPolygonList* Shapes() const { return FShapes; }
    void SetShapes(TPlotPolygonList* Value) { FShapes->Assign(Value); }
    TPlotPolygon* GetPolygon(int Index) const { return FShapes->Polygon(Index); }
    int PolygonCount() const { return FShapes->Count(); }

    // The order polygons are drawn in: by index in 2D; in 3D by Z, highest
    // first, so the lowest ends on top.
    std::vector<int> DrawOrder();
    int CompareOrder(int a, int b) const;
    void SwapPolygon(int a, int b);

    AnsiString GetEditorClass() const override { return "TMapSeriesEditor"; }
    void DrawValue(int ValueIndex) override;
    void DrawAllValues() override;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    void Delete(int Index) override;
    void Delete(int Start, int Quantity, bool RemoveGap = false) override;
    void Clear() override;
    void SwapValueIndex(int a, int b) override;
    double MaxXValue() override;
    double MaxYValue() override;
    double MinXValue() override;
    double MinYValue() override;
    void CalcHorizMargins(int& Left, int& Right) override;
    void CalcVerticalMargins(int& Top, int& Bottom) override;
    void Assign(TPersistent* Source) override;
    int NumSampleValues() override { return 12; }
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void GalleryChanged3D(bool Is3D) override;

private:
    friend class TPlotPolygon;
    double Extent(bool X, bool Max);
    TPlotPolygonList* FShapes;
    // Points go with their polygons, not the other way round, while set.
    bool FRemovingPolygons = false;
    std::vector<int> FOrder;
};

void PlotMapSeriesInitialization();
void PlotMapSeriesFinalization();
