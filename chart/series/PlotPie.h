// PlotPie: the pie series (TPieSeries): one slice per point sized by the
// point's absolute value, flat, as a donut or in 3D, with exploded slices,
// patterns, a dark pen, a shadow, marks outside the circle, the "other" slice
// that groups small points (with a legend of its own), and several pies
// sharing one chart.
#pragma once

#include "chart/series/PlotCircled.h"

#include <vector>

class TChartLegend;
class TPieSeries;

// Per point: the explode distance (percent of the radius) or the slice height
// (percent of the series depth).
class TSliceValueList {
public:
    explicit TSliceValueList(TPieSeries* AOwner) : FOwner(AOwner) {}
    int Count() const { return static_cast<int>(FItems.size()); }
    // 0 for an index beyond the list.
    int Get(int Index) const;
    // Pads with zeros up to Index; repaints the owner on change.
    void Put(int Index, int Value);
    int operator[](int Index) const { return Get(Index); }
    void Delete(int Index);
    void Exchange(int a, int b);
    void Pad(int NewCount);
    void Clear() { FItems.clear(); }
    const std::vector<int>& Items() const { return FItems; }
    void Assign(const TSliceValueList& Source) { FItems = Source.FItems; }

private:
    TPieSeries* FOwner;
    std::vector<int> FItems;
};

enum TPieOtherStyle { poNone, poBelowPercent, poBelowValue };
KW_ENUM_INFO(TPieOtherStyle, poNone, poBelowPercent, poBelowValue)

enum TMultiPie { mpAutomatic, mpDisabled };
KW_ENUM_INFO(TMultiPie, mpAutomatic, mpDisabled)

class TPieOtherSlice : public TPersistent {
    KW_CLASS(TPieOtherSlice, TPersistent)
public:
    explicit TPieOtherSlice(TPieSeries* AOwner);
    ~TPieOtherSlice() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Created on first use: hidden, bound to the series.
    TChartLegend* Legend();
    bool HasLegend() const { return FLegend != nullptr; }
    // None frees the legend; otherwise the given one is copied into it.
    void SetLegend(TChartLegend* Value);
    TPieOtherStyle Style() const { return FStyle; }
    void SetStyle(TPieOtherStyle Value);
    // Empty reads as "Other".
    AnsiString Text() const;
    void SetText(const AnsiString& Value);
    bool IsTextStored() const { return !FText.IsEmpty(); }
    double Value() const { return FValue; }
    void SetValue(double Value);
    // The legend follows the series to another chart.
    void SetParentChart(TCustomAxisPanel* Chart);

    void Assign(TPersistent* Source) override;

private:
    void Changed();
    TPieSeries* FOwner;
    TColor FColor = clPlotAuto;
    TChartLegend* FLegend = nullptr;
    TPieOtherStyle FStyle = poNone;
    AnsiString FText;
    double FValue = 0;
};

class TPieShadow : public TPlotShadow {
    KW_CLASS(TPieShadow, TPlotShadow)
public:
    explicit TPieShadow(TNotifyEvent onChange = nullptr);
};

class TPieSeries : public TCircledSeries {
    KW_CLASS(TPieSeries, TCircledSeries)
public:
    // The X value of the point that holds the grouped small slices.
    static constexpr double OtherSliceX = 2147483647.0;

    explicit TPieSeries(TComponent* AOwner);
    ~TPieSeries() override;

    int AngleSize() const { return FAngleSize; }
    void SetAngleSize(int Value) { SetIntegerProperty(FAngleSize, Value); }
    bool AutoMarkPosition() const { return FAutoMarkPosition; }
    void SetAutoMarkPosition(bool Value) { SetBooleanProperty(FAutoMarkPosition, Value); }
    bool Dark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { SetBooleanProperty(FDark3D, Value); }
    int DarkPen() const { return FDarkPen; }
    void SetDarkPen(int Value) { SetIntegerProperty(FDarkPen, Value); }
    int DonutPercent() const { return FDonutPercent; }
    void SetDonutPercent(int Value) { SetIntegerProperty(FDonutPercent, Value); }
    TSliceValueList& ExplodedSlice() { return FExplodedSlice; }
    TSliceValueList& SliceHeight() { return FSliceHeight; }
    int ExplodeBiggest() const { return FExplodeBiggest; }
    void SetExplodeBiggest(int Value);
    TMultiPie MultiPie() const { return FMultiPie; }
    void SetMultiPie(TMultiPie Value);
    TPieOtherSlice* OtherSlice() const { return FOtherSlice; }
    void SetOtherSlice(TPieOtherSlice* Value) { FOtherSlice->Assign(Value); }
    TPieShadow* Shadow() const { return FShadow; }
    void SetShadow(TPieShadow* Value) { FShadow->Assign(Value); }
    bool UsePatterns() const { return FUsePatterns; }
    void SetUsePatterns(bool Value) { SetBooleanProperty(FUsePatterns, Value); }
    TChartValueList* PieValues() const { return YValues(); }
    void SetPieValues(TChartValueList* Value) { SetYValues(Value); }
    TChartPen* PiePen() const { return Pen(); }
    void SetPiePen(TChartPen* Value) { SetPen(Value); }
    TPlotGradient* Gradient() const { return CircleGradient(); }
    void SetGradient(TPlotGradient* Value) { SetCircleGradient(Value); }
    // Angles of the drawn points, in radians.
    struct TPieAngle {
        double StartAngle = 0, MidAngle = 0, EndAngle = 0;
    };
    const std::vector<TPieAngle>& Angles() const { return FAngles; }
    bool IsExploded() const { return FIsExploded; }

    int AddPie(double Value, const AnsiString& Label = AnsiString(), TColor Color = clPlotAuto);
    bool BelongsToOtherSlice(int ValueIndex) const;
    int PieCount() const;
    void CalcExplodedOffset(int ValueIndex, int& DX, int& DY);
    void CalcExplodedRadius(int ValueIndex, int& XR, int& YR);
    int SliceEndZ(int ValueIndex) const;
    void CalcAngles();
    void CalcExplodeBiggest();
    void PreparePiePen(int ValueIndex);
    TBrushStyle SliceBrushStyle(int ValueIndex) const;
    void RemoveOtherSlice();
    void DisableRotation();
    int CalcClickedPie(int X, int Y);
    // The click falls into the empty centre of a donut (the slice offset by DX, DY).
    bool InDonutHole(const TPoint& Click, int DX, int DY);
    virtual void DrawPie(int ValueIndex);

    AnsiString GetEditorClass() const override { return "TPieSeriesEditor"; }
    void SetParentChart(TCustomAxisPanel* Value) override;
    void DoBeforeDrawChart() override;
    void CalcFirstLastVisibleIndex() override;
    void CalcZOrder() override;
    void CalcDepthPositions() override;
    void ClearLists() override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void DoAfterDrawValues() override;
    void DoBeforeDrawValues() override;
    void DrawAllValues() override;
    void DrawLegendShape(int ValueIndex, const TRect& Rect) override;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    void DrawValue(int ValueIndex) override;
    bool MoreSameZOrder() override { return false; }
    void PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    int CountLegendItems() override;
    int LegendToValueIndex(int LegendIndex) override;
    void Delete(int Index) override;
    using TChartSeries::Delete;
    double MaxXValue() override;
    double MaxYValue() override;
    double MinXValue() override;
    double MinYValue() override;
    int CalcXPos(int ValueIndex) override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    void InitCustom3DOptions() override;
    void CheckOtherSeriesMarks() override {}
    void SwapValueIndex(int a, int b) override;
    int NumSampleValues() override { return 8; }
    void CheckOrder() override;
    void DropDrawingPoints() override;
    void WriteData(TStream* Stream) override;
    void PrepareForGallery(bool IsEnabled) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void GalleryChanged3D(bool Value) override;
    void Assign(TPersistent* Source) override;

private:
    TCanvas3D* Canvas3D() const { return FParentChart ? FParentChart->Canvas3D() : nullptr; }
    bool Is3D() const { return FParentChart && FParentChart->View3D(); }
    bool FullRotation() const;
    TColor SliceColor(int ValueIndex) const;
    void DrawShadow();

    int FAngleSize = 360;
    bool FAutoMarkPosition = true;
    bool FDark3D = true;
    int FDarkPen = 0;
    int FDonutPercent = 0;
    TSliceValueList FExplodedSlice{this};
    int FExplodeBiggest = 0;
    TMultiPie FMultiPie = mpAutomatic;
    TPieOtherSlice* FOtherSlice;
    TPieShadow* FShadow;
    TSliceValueList FSliceHeight{this};
    bool FUsePatterns = false;

    // Drawing state.
    std::vector<int> FSortedSlice;
    TRect FOldChartRect;
    bool FChartRectSaved = false;
    std::vector<TPieAngle> FAngles;
    int FAngleFirst = -1;
    TPoint FFirstArc, FLastArc;
    bool FIsExploded = false;
};
