// DizOzadu: the XYZ series. TCustom3DSeries adds a Z value to every point;
// TCustom3DPaletteSeries colours points by value (a continuous range or a
// stepped palette) and can list the palette in the legend.
#pragma once

#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotCanvas.h"

#include <vector>

class TCustom3DSeries : public TChartSeries {
    KW_CLASS(TCustom3DSeries, TChartSeries)
public:
    explicit TCustom3DSeries(TComponent* AOwner);

    TChartValueList* ZValues() const { return FZValues; }
    void SetZValues(TChartValueList* Value) { SetChartValueList(FZValues, Value); }
    int TimesZOrder() const { return FTimesZOrder; }
    void SetTimesZOrder(int Value) { SetIntegerProperty(FTimesZOrder, Value); }

    virtual int AddXYZ(double X, double Y, double Z, const AnsiString& Text = AnsiString(), TColor Color = clPlotAuto);
    // Row i, column j becomes the point (j, Values[i][j], i).
    void AddArray(const std::vector<std::vector<double>>& Values);
    using TChartSeries::AddArray;
    double GetZValue(int Index) const { return FZValues->GetValue(Index); }
    void SetZValue(int Index, double Value) { FZValues->SetValue(Index, Value); }
    double MinZValue() override { return FZValues->GetMinValue(); }
    double MaxZValue() override { return FZValues->GetMaxValue(); }
    int CalcZPos(int Index);
    int CalcZPosValue(double Value);
    // The depth axis looks at the series from behind.
    bool BackFaced();

    TChartValueList* ValueListOfAxis(TChartAxis* Axis) const override;
    bool AssociatedToAxis(TChartAxis* Axis) const override;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    void CalcZOrder() override;
    void PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    bool IsValidSourceOf(TChartSeries* Value) override;
    // The mark under the pixel, -1 for none: the derived series test their
    // own shapes and fall back to this.
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    void Assign(TPersistent* Source) override;

protected:
    TCanvas3D* Canvas3D() const;
    TChartAxis* DepthAxisOf() const;

private:
    TChartValueList* FZValues;
    int FTimesZOrder = 3;
};

enum TPlotPaletteStyle { psPale, psStrong, psGrayScale, psInvGray, psRainbow };
KW_ENUM_INFO(TPlotPaletteStyle, psPale, psStrong, psGrayScale, psInvGray, psRainbow)

struct TCustom3DPaletteEntry {
    double UpToValue = 0;
    TColor Color = clBlack;
};
using TCustom3DPalette = std::vector<TCustom3DPaletteEntry>;

using TChartSurfaceGetColor = TClosure<TChartSeries*, int, TColor&>;

class TCustom3DPaletteSeries : public TCustom3DSeries {
    KW_CLASS(TCustom3DPaletteSeries, TCustom3DSeries)
public:
    explicit TCustom3DPaletteSeries(TComponent* AOwner);
    ~TCustom3DPaletteSeries() override;

    bool UseColorRange() const { return FUseColorRange; }
    void SetUseColorRange(bool Value);
    bool UsePalette() const { return FUsePalette; }
    void SetUsePalette(bool Value);
    TColor StartColor() const { return FStartColor; }
    void SetStartColor(TColor Value);
    TColor MidColor() const { return FMidColor; }
    void SetMidColor(TColor Value);
    TColor EndColor() const { return FEndColor; }
    void SetEndColor(TColor Value);
    int PaletteSteps() const { return FPaletteSteps; }
    void SetPaletteSteps(int Value);
    TPlotPaletteStyle PaletteStyle() const { return FPaletteStyle; }
    void SetPaletteStyle(TPlotPaletteStyle Value);
    double PaletteMin() const { return FPaletteMin; }
    void SetPaletteMin(double Value);
    double PaletteStep() const { return FPaletteStep; }
    void SetPaletteStep(double Value);
    bool UsePaletteMin() const { return FUsePaletteMin; }
    void SetUsePaletteMin(bool Value);
    int LegendEvery() const { return FLegendEvery; }
    void SetLegendEvery(int Value) { SetIntegerProperty(FLegendEvery, Value); }
    TChartSurfaceGetColor OnGetColor;

    const TCustom3DPalette& Palette() const { return FPalette; }
    int AddPalette(double Value, TColor Color);
    void ClearPalette() { FPalette.clear(); }
    void CreateDefaultPalette(int NumSteps);
    void CreateRangePalette();
    void CheckPaletteEmpty();
    void CalcColorRange();
    void CalcValueRange();

    TColor GetSurfacePaletteColor(double Value) const;
    TColor RangePercent(double Percent) const;
    TColor GetValueColorValue(double Value) const;
    TColor GetValueColor(int Index) const override;

    int CountLegendItems() override;
    AnsiString LegendString(int LegendIndex, TLegendTextStyle LegendTextStyle) override;
    TColor LegendItemColor(int LegendIndex) override;
    void DrawLegendShape(int ValueIndex, const TRect& Rect) override;
    int LegendPaletteIndex(int LegendIndex) const;

    AnsiString GetEditorClass() const override { return "TGrid3DSeriesEditor"; }
    void Clear() override;
    void DoBeforeDrawChart() override;
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void GalleryChanged3D(bool Is3D) override;
    void Assign(TPersistent* Source) override;

protected:
    // Palette series show the palette in the legend.
    bool LegendShowsPalette();

private:
    void Changed() { Repaint(); }
    bool FUseColorRange = true;
    bool FUsePalette = false;
    TColor FStartColor = TColor(0x800000);
    TColor FMidColor = clNone;
    TColor FEndColor = TColor(0xFFFFFF);
    int FPaletteSteps = 32;
    TPlotPaletteStyle FPaletteStyle = psPale;
    double FPaletteMin = 0;
    double FPaletteStep = 0;
    bool FUsePaletteMin = false;
    int FLegendEvery = 1;
    TCustom3DPalette FPalette;
    // Colour-range cache.
    int FEnd[3] = {};
    int FMid[3] = {};
    int FEndToNext[3] = {};
    int FMidToStart[3] = {};
    double FInvRange = 0;
    double FMinY = 0;
    double FMaxY = 0;
};

using TChartSurfaceGetY = TClosure<TChartSeries*, int, int, double&>;

// The series whose points lie on an X by Z grid, with an index from grid
// position (1-based column and row) to point.
class TCustom3DGridSeries : public TCustom3DPaletteSeries {
    KW_CLASS(TCustom3DGridSeries, TCustom3DPaletteSeries)
public:
    explicit TCustom3DGridSeries(TComponent* AOwner);

    int NumXValues() const { return FNumXValues; }
    void SetNumXValues(int Value);
    int NumZValues() const { return FNumZValues; }
    void SetNumZValues(int Value);
    bool IrregularGrid() const { return FIrregularGrid; }
    void SetIrregularGrid(bool Value) { SetBooleanProperty(FIrregularGrid, Value); }
    // The height at a grid position while sample values are made.
    TChartSurfaceGetY OnGetYValue;

    void InitGridIndex(int NX, int NZ);
    void FillGridIndex(int StartIndex = 0);
    // The point at grid position (X, Z), -1 for none or outside the index.
    int GridIndex(int X, int Z) const {
        if (X < 0 || Z < 0 || X >= FIndexNX || Z >= FIndexNZ) return -1;
        return FGridIndex[static_cast<size_t>(Z) * static_cast<size_t>(FIndexNX) + static_cast<size_t>(X)];
    }
    bool ExistFourGridIndex(int X, int Z);
    double GetValue(int X, int Z);
    void SetValue(int X, int Z, double Value);
    virtual void CreateValues(int NX, int NZ);
    virtual double GetXZValue(int X, int Z);
    bool CanCreateValues() const;
    void ReCreateValues() { CreateValues(FNumXValues, FNumZValues); }
    // The sorted distinct X and Z values of the last irregular index.
    const std::vector<double>& GridXValues() const { return FXList; }
    const std::vector<double>& GridZValues() const { return FZList; }
    // Most cells a grid index may have: beyond it a regular grid is indexed
    // by its distinct values, and a grid too large even so is not indexed.
    static int MaxGridCells;

    int NumSampleValues() override { return FNumXValues; }
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void Clear() override;
    void AddValues(TChartSeries* Source) override;
    void DoBeforeDrawChart() override;
    bool IsValidSeriesSource(TChartSeries* Value) override;
    void Assign(TPersistent* Source) override;

    int CornerDX = -1;
    int CornerDZ = -1;
    int CornerIndex[4] = {-1, -1, -1, -1};

protected:
    bool FSampling = false;
    int FNumXValues = 10;
    int FNumZValues = 10;

private:
    bool FillRegularIndex(int StartIndex);
    void FillIrregularIndex(int StartIndex);
    bool FIrregularGrid = false;
    std::vector<int> FGridIndex;
    int FIndexNX = 0;  // columns of the index, including the unused column 0
    int FIndexNZ = 0;
    std::vector<double> FXList;
    std::vector<double> FZList;
};

// Unit start-up: registers the series types in the gallery.
void DizOzaduInitialization();
void DizOzaduFinalization();
