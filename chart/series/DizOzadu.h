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
    // Builds at most MaxPaletteSteps entries whatever the step count asked.
    void CreateDefaultPalette(int NumSteps);
    static int MaxPaletteSteps;
    void CreateRangePalette();
    void CheckPaletteEmpty();
    void CalcColorRange();
    void CalcValueRange();

    TColor GetSurfacePaletteColor(double Value) const;
    TColor RangePercent(double Percent) const;
    TColor GetValueColorValue(double Value) const;
    // GetValueColorValue of each of Count values.
    void GetValueColorValues(const double* Values, int Count, TColor* Colors) const;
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
    // The values the colour range spans (CalcValueRange).
    double ColorRangeMin() const { return FMinY; }
    double ColorRangeMax() const { return FMaxY; }

private:
    void Changed() { Repaint(); }
    void RebuildDefaultPalette();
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
    // The points of index row Z from column X on, Count of them, when they
    // are the consecutive points First, First + 1, ...: First; else -1.
    int ConsecutiveGridRow(int X, int Z, int Count) const;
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
    struct TIndexStamp {
        int count, start;
        unsigned xChanges, zChanges;
        bool irregular;
        friend bool operator==(const TIndexStamp&, const TIndexStamp&) = default;
    };
    TIndexStamp FIndexStamp{};
    bool FIndexValid = false;
    int FIndexedNX = 0;
    int FIndexedNZ = 0;
    std::vector<int> FGridIndex;
    // Per index row: its first point when the whole row (from column 1) holds
    // consecutive points, else -1; worked out on first use after a change.
    mutable std::vector<int> FConsecutiveRows;
    int FIndexNX = 0;  // columns of the index, including the unused column 0
    int FIndexNZ = 0;
    std::vector<double> FXList;
    std::vector<double> FZList;
};

// The walk over the cells from the back to the front; stops are exclusive.
struct TCellsOrientation {
    int XFrom = 0, XStop = 0, XStep = 1;
    int ZFrom = 0, ZStop = 0, ZStep = 1;
};

// A grid drawn as a 3D surface of four-cornered cells, or (water-fall mode)
// as one curtain per grid row.
class TSurfaceSeries : public TCustom3DGridSeries {
    KW_CLASS(TSurfaceSeries, TCustom3DGridSeries)
public:
    explicit TSurfaceSeries(TComponent* AOwner);
    ~TSurfaceSeries() override;

    bool WireFrame() const { return FWireFrame; }
    void SetWireFrame(bool Value);
    bool DotFrame() const { return FDotFrame; }
    void SetDotFrame(bool Value);
    bool SmoothPalette() const { return FSmoothPalette; }
    void SetSmoothPalette(bool Value) { SetBooleanProperty(FSmoothPalette, Value); }
    bool FastBrush() const { return FFastBrush; }
    void SetFastBrush(bool Value);
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value) { SetIntegerProperty(FTransparency, Value); }
    TChartBrush* SideBrush() const { return FSideBrush; }
    void SetSideBrush(TChartBrush* Value) { FSideBrush->Assign(Value); }
    TChartHiddenPen* SideLines() const { return FSideLines; }
    void SetSideLines(TChartHiddenPen* Value) { FSideLines->Assign(Value); }
    bool WaterFall() const { return FWaterFall; }
    void SetWaterFall(bool Value) { SetBooleanProperty(FWaterFall, Value); }
    TChartPen* WaterLines() const { return FWaterLines; }
    void SetWaterLines(TChartPen* Value) { FWaterLines->Assign(Value); }

    void CellsOrientation(TCellsOrientation& O);
    virtual void DrawCell(int X, int Z);
    void DrawAllValues() override;
    bool FourGridIndex(int X, int Z);
    TPoint CalcPointPos(int Index) const;
    void PointsTo2D(int Z0, int Z1, TPoint (&P)[4]);
    bool FastCalcPoints(int X, int Z, TPoint3D& P0, TPoint3D& P1, TColor& C0, TColor& C1);
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;

    AnsiString GetEditorClass() const override { return FWaterFall ? "TWaterFallEditor" : "TSurfaceSeriesEditor"; }
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void Assign(TPersistent* Source) override;

    // The X columns of one drawing in the order drawn (for callers that
    // walk the cells as the drawing does).
    std::vector<int> ColumnOrder(const TCellsOrientation& O);

protected:
    void PrepareCalcPos();
    void DrawSides(bool SecondPass);
    bool FWaterFall = false;

private:
    void DrawSidePair(int IndexA, int IndexB, int FloorY);
    bool CellsUseOneColor() const;
    bool FWireFrame = false;
    bool FDotFrame = false;
    bool FSmoothPalette = false;
    bool FFastBrush = false;
    TPlotTransparency FTransparency = 0;
    TChartBrush* FSideBrush;
    TChartHiddenPen* FSideLines;
    TChartPen* FWaterLines;
    // One drawing's state.
    TChartAxis* FHoriz = nullptr;
    TChartAxis* FVert = nullptr;
    const double* FXs = nullptr;
    const double* FYs = nullptr;
    TPoint FCorner[4];
    bool FOneColor = false;
    TPlotBlend* FBlend = nullptr;
    bool FUseFastBrush = false;
    HDC FDC = nullptr;
};

class TWaterFallSeries : public TSurfaceSeries {
    KW_CLASS(TWaterFallSeries, TSurfaceSeries)
public:
    explicit TWaterFallSeries(TComponent* AOwner);
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void GalleryChanged3D(bool Is3D) override;
    void Assign(TPersistent* Source) override;
};

// One polyline of a contour level, in data units (X, Z).
struct TLevelPoint {
    double X = 0;
    double Z = 0;
};
using TLevelSegment = std::vector<TLevelPoint>;
using TLevelSegments = std::vector<TLevelSegment>;

class TContourSeries;

class TContourLevel : public TCollectionItem {
    KW_CLASS(TContourLevel, TCollectionItem)
public:
    explicit TContourLevel(TCollection* Collection);
    ~TContourLevel() override;

    double UpToValue() const { return FUpToValue; }
    void SetUpToValue(double Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // The colour the level is drawn in: the automatic colour stands for the
    // chart's default colour of the level's index.
    TColor DrawColor() const;
    // Reading creates the level's own pen.
    TChartPen* Pen();
    void SetPen(TChartPen* Value);
    bool HasOwnPen() const { return FPen != nullptr; }
    TChartPen* InternalPen() const;
    bool DefaultPen() const { return FPen == nullptr; }

    TContourSeries* ParentSeries() const;
    TLevelSegments Segments;
    int SegmentCount() const { return static_cast<int>(Segments.size()); }
    void ClearSegments() { Segments.clear(); }
    void GetSegmentPoints(int Segment, TPointArray& Points) const;
    bool ClickedSegment(int X, int Y, int& PointIndex, int Segment) const;
    bool Clicked(int X, int Y, int& SegmentIndex, int& PointIndex) const;
    // Adds the segment from A to B, joining it to the polylines it touches.
    void AddSegment(const TLevelPoint& A, const TLevelPoint& B);
    void Assign(TPersistent* Source) override;

private:
    void LevelChanged();
    void PenChanged(TObject*);
    double FUpToValue = 0;
    TColor FColor = clPlotAuto;
    TChartPen* FPen = nullptr;
};

class TContourLevels : public TOwnedCollection {
    KW_CLASS(TContourLevels, TOwnedCollection)
public:
    explicit TContourLevels(TPersistent* AOwner) : TOwnedCollection(AOwner, TContourLevel::StaticClass()) {}
    TContourLevel* Get(int Index) const { return static_cast<TContourLevel*>(Items(Index)); }
    void Put(int Index, TContourLevel* Value) { Get(Index)->Assign(Value); }
    TContourLevel* AddLevel() { return static_cast<TContourLevel*>(Add()); }
    int Clicked(int X, int Y, int& SegmentIndex, int& PointIndex) const;
};

class TSmoothPoints : public TPersistent {
    KW_CLASS(TSmoothPoints, TPersistent)
public:
    explicit TSmoothPoints(TChartSeries* Series = nullptr) : FSeries(Series) {}
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    bool Interpolate() const { return FInterpolate; }
    void SetInterpolate(bool Value);
    // The smoothed polyline through Points[0..High].
    void Calculate(const TPointArray& Points, int High, TPointArray& Result) const;
    void Assign(TPersistent* Source) override;

private:
    TChartSeries* FSeries;
    bool FActive = false;
    bool FInterpolate = false;
};

using TOnGetLevelEvent = TClosure<TContourSeries*, int, double&, TColor&>;
using TOnBeforeDrawLevelEvent = TClosure<TContourSeries*, int>;

// The level lines of a grid.
class TContourSeries : public TCustom3DGridSeries {
    KW_CLASS(TContourSeries, TCustom3DGridSeries)
public:
    explicit TContourSeries(TComponent* AOwner);
    ~TContourSeries() override;

    bool AutomaticLevels() const { return FAutomaticLevels; }
    void SetAutomaticLevels(bool Value);
    int NumLevels() const;
    void SetNumLevels(int Value);
    TContourLevels* Levels() const { return FLevels; }
    void SetLevels(TContourLevels* Value) { FLevels->Assign(Value); }
    double YPosition() const { return FYPosition; }
    void SetYPosition(double Value) { SetDoubleProperty(FYPosition, Value); }
    bool YPositionLevel() const { return FYPositionLevel; }
    void SetYPositionLevel(bool Value) { SetBooleanProperty(FYPositionLevel, Value); }
    TSmoothPoints* Smoothing() const { return FSmoothing; }
    void SetSmoothing(TSmoothPoints* Value) { FSmoothing->Assign(Value); }
    TOnGetLevelEvent OnGetLevel;
    TOnBeforeDrawLevelEvent OnBeforeDrawLevel;

    // Builds at most MaxAutoLevels levels whatever NumLevels says.
    void CreateAutoLevels();
    static int MaxAutoLevels;
    // Traces every level through the grid cells (the drawing's first half).
    void TraceLevels();
    TChartAxis* GetZAxis() const;
    void DrawAllValues() override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    double MinYValue() override;
    double MaxYValue() override;
    int CountLegendItems() override;
    AnsiString LegendString(int LegendIndex, TLegendTextStyle LegendTextStyle) override;
    TColor LegendItemColor(int LegendIndex) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    AnsiString GetEditorClass() const override { return "TContourSeriesEditor"; }
    void DoBeforeDrawChart() override;
    void Assign(TPersistent* Source) override;

    bool RebuildingLevels() const { return FRebuilding; }
    bool IsLevelsStored() const { return !FAutomaticLevels; }

private:
    bool FAutomaticLevels = true;
    int FNumLevels = 10;
    TContourLevels* FLevels;
    double FYPosition = 0;
    bool FYPositionLevel = false;
    TSmoothPoints* FSmoothing;
    bool FRebuilding = false;
};

// A grid drawn as a flat map of coloured cells; can be filled from a picture.
// Colour grids keep their coloured picture, and its copy stretched to the
// drawn size, between drawings (off: every drawing makes both anew, the
// road the kept ones are compared with).
extern bool PlotKeepColorGridPictures;

class TColorGridSeries : public TCustom3DGridSeries {
    KW_CLASS(TColorGridSeries, TCustom3DGridSeries)
public:
    explicit TColorGridSeries(TComponent* AOwner);
    ~TColorGridSeries() override;

    bool CenteredPoints() const { return FCenteredPoints; }
    void SetCenteredPoints(bool Value) { SetBooleanProperty(FCenteredPoints, Value); }
    int XGridEvery() const { return FXGridEvery; }
    void SetXGridEvery(int Value) { SetIntegerProperty(FXGridEvery, Value); }
    int ZGridEvery() const { return FZGridEvery; }
    void SetZGridEvery(int Value) { SetIntegerProperty(FZGridEvery, Value); }
    bool SmoothBitmap() const { return FSmoothBitmap; }
    void SetSmoothBitmap(bool Value) { SetBooleanProperty(FSmoothBitmap, Value); }
    TChartHiddenPen* Frame() const { return FFrame; }
    void SetFrame(TChartHiddenPen* Value) { FFrame->Assign(Value); }
    TBitmap* Bitmap() const { return FBitmap; }

    double CalcMinValue(double V) const { return FCenteredPoints ? V - 0.5 : V; }
    double CalcMaxValue(double V) const;
    double MinXValue() override;
    double MaxXValue() override;
    double MinYValue() override;
    double MaxYValue() override;
    double MinZValue() override;
    double MaxZValue() override;
    // Each pixel becomes a point: X column + 1, Z row + 1, Y the colour number.
    void SetBitmap(TBitmap* Value);

    void DrawAllValues() override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    AnsiString GetEditorClass() const override { return "TColorGridEditor"; }
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void GalleryChanged3D(bool Is3D) override;
    void Assign(TPersistent* Source) override;

private:
    void DrawGridLines(const TRect& R, int Extra);
    // What the coloured picture (FBitmap) was made from: the cells shown, the
    // points and the colour rule. A drawing with the same source keeps the
    // picture; values written in place since recolour their cells alone.
    struct TPictureSource {
        int XFirst = 0, XLast = 0, ZFirst = 0, ZLast = 0;
        bool FlipX = false, FlipZ = false, Irregular = false;
        int Count = 0, NumX = 0, NumZ = 0;
        unsigned XChanges = 0, YChanges = 0, ZChanges = 0;
        bool UseColorRange = false, UsePalette = false;
        TColor Start = clNone, Mid = clNone, End = clNone, Series = clNone;
        double MinY = 0, MaxY = 0;
        bool operator==(const TPictureSource&) const = default;
    };
    bool SamePictureBut(const TPictureSource& Source) const;
    // The cells of the points written since the picture was made, coloured
    // again; false when the picture must be made whole.
    bool RecolourWrittenCells(const TPictureSource& Source, bool ByValue);
    bool FCenteredPoints = false;
    int FXGridEvery = 1;
    int FZGridEvery = 1;
    bool FSmoothBitmap = false;
    TChartHiddenPen* FFrame;
    TBitmap* FBitmap;
    TPictureSource FPictureFrom;
    TCustom3DPalette FPicturePalette;
    bool FPictureValid = false;
    bool FPictureHoles = false;
    std::vector<int> FWritten;
    // The picture stretched to the size it is drawn at, for a plain copy
    // each drawing: the same pixels as stretching it there.
    std::unique_ptr<TBitmap> FStretched;
    unsigned FPictureVersion = 0, FStretchedVersion = 0;
};

// One 3D arrow per point, from (X, Y, Z) to (EndX, EndY, EndZ).
class TVector3DSeries : public TCustom3DPaletteSeries {
    KW_CLASS(TVector3DSeries, TCustom3DPaletteSeries)
public:
    explicit TVector3DSeries(TComponent* AOwner);
    ~TVector3DSeries() override;

    TChartValueList* EndXValues() const { return FEndXValues; }
    void SetEndXValues(TChartValueList* Value) { SetChartValueList(FEndXValues, Value); }
    TChartValueList* EndYValues() const { return FEndYValues; }
    void SetEndYValues(TChartValueList* Value) { SetChartValueList(FEndYValues, Value); }
    TChartValueList* EndZValues() const { return FEndZValues; }
    void SetEndZValues(TChartValueList* Value) { SetChartValueList(FEndZValues, Value); }
    int ArrowWidth() const { return FArrowWidth; }
    void SetArrowWidth(int Value) { SetIntegerProperty(FArrowWidth, Value); }
    int ArrowHeight() const { return FArrowHeight; }
    void SetArrowHeight(int Value) { SetIntegerProperty(FArrowHeight, Value); }
    TChartHiddenPen* StartArrow() const { return FStartArrow; }
    void SetStartArrow(TChartHiddenPen* Value) { FStartArrow->Assign(Value); }
    TChartPen* EndArrow() const { return FEndArrow; }
    void SetEndArrow(TChartPen* Value) { FEndArrow->Assign(Value); }

    int AddVector(double X0, double Y0, double Z0, double X1, double Y1, double Z1,
                  const AnsiString& Text = AnsiString(), TColor Color = clPlotAuto);
    void DrawValue(int ValueIndex) override;
    void DrawAllValues() override;
    double MinXValue() override;
    double MaxXValue() override;
    double MinYValue() override;
    double MaxYValue() override;
    double MinZValue() override;
    double MaxZValue() override;
    bool IsValidSourceOf(TChartSeries* Value) override;
    int NumSampleValues() override { return 250; }
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    AnsiString GetEditorClass() const override { return "TVectorSeriesEditor"; }
    void Assign(TPersistent* Source) override;

private:
    void DrawHead(TPen* Pen, TColor Color, const TPoint& P, int Z, double S, double C);
    TChartValueList* FEndXValues;
    TChartValueList* FEndYValues;
    TChartValueList* FEndZValues;
    int FArrowWidth = 4;
    int FArrowHeight = 4;
    TChartHiddenPen* FStartArrow;
    TChartPen* FEndArrow;
};

enum TTowerStyle { tsCube, tsRectangle, tsCover, tsCylinder, tsArrow, tsCone, tsPyramid, tsSlantCube };
KW_ENUM_INFO(TTowerStyle, tsCube, tsRectangle, tsCover, tsCylinder, tsArrow, tsCone, tsPyramid, tsSlantCube)

// A grid drawn as one 3D solid per point.
class TTowerSeries : public TCustom3DGridSeries {
    KW_CLASS(TTowerSeries, TCustom3DGridSeries)
public:
    explicit TTowerSeries(TComponent* AOwner);

    TTowerStyle TowerStyle() const { return FTowerStyle; }
    void SetTowerStyle(TTowerStyle Value);
    int PercentWidth() const { return FPercentWidth; }
    void SetPercWidth(int Value) { SetIntegerProperty(FPercentWidth, Value); }
    int PercentDepth() const { return FPercentDepth; }
    void SetPercDepth(int Value) { SetIntegerProperty(FPercentDepth, Value); }
    bool Dark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { SetBooleanProperty(FDark3D, Value); }
    bool UseOrigin() const { return FUseOrigin; }
    void SetUseOrigin(bool Value) { SetBooleanProperty(FUseOrigin, Value); }
    double Origin() const { return FOrigin; }
    void SetOrigin(double Value) { SetDoubleProperty(FOrigin, Value); }
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value) { SetIntegerProperty(FTransparency, Value); }

    void CalcCell(int Index, int& TopY, TRect& Rect, int& Z0, int& Z1, int& BaseY);
    void DrawAllValues() override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    double MinXValue() override;
    double MaxXValue() override;
    double MinZValue() override;
    double MaxZValue() override;
    AnsiString GetEditorClass() const override { return "TTowerSeriesEditor"; }
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void Assign(TPersistent* Source) override;

private:
    void CalcFactors();
    TTowerStyle FTowerStyle = tsCube;
    int FPercentWidth = 100;
    int FPercentDepth = 100;
    bool FDark3D = true;
    bool FUseOrigin = false;
    double FOrigin = 0;
    TPlotTransparency FTransparency = 0;
    double FHalfWidth = 0.5;
    double FHalfDepth = 0.5;
};

// Unit start-up: registers the series types in the gallery.
void DizOzaduInitialization();
void DizOzaduFinalization();
