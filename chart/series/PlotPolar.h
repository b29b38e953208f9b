// PlotPolar: the series that plot points by angle and radius inside a circle
// over the chart's plot area. TCustomPolarSeries draws the circle's grid
// (rings and spokes), its angle labels, the pointer of each point and the
// chart's axes as radius scales; TPolarSeries joins the points with lines
// (optionally a filled fan from the centre), TRadarSeries spreads one point
// per category evenly round a polygon, TPolarBarSeries draws a spoke from
// the centre to each point.
#pragma once

#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotCircled.h"

// The degree sign after the polar angle labels (written as UTF-8 here, kept
// as the code page's degree sign like every text of the program).
extern AnsiString PlotPolarDegreeSymbol;

class TCustomPolarSeries : public TCircledSeries {
    KW_CLASS(TCustomPolarSeries, TCircledSeries)
public:
    explicit TCustomPolarSeries(TComponent* AOwner);
    ~TCustomPolarSeries() override;

    // --- published settings
    bool CircleLabels() const { return FCircleLabels; }
    void SetCircleLabels(bool Value) { SetBooleanProperty(FCircleLabels, Value); }
    TPlotFont* CircleLabelsFont() const { return FCircleLabelsFont; }
    void SetCircleLabelsFont(TPlotFont* Value) { FCircleLabelsFont->Assign(Value); }
    bool CircleLabelsInside() const { return FCircleLabelsInside; }
    void SetCircleLabelsInside(bool Value) { SetBooleanProperty(FCircleLabelsInside, Value); }
    bool CircleLabelsRotated() const { return FCircleLabelsRotated; }
    void SetCircleLabelsRotated(bool Value) { SetBooleanProperty(FCircleLabelsRotated, Value); }
    TChartPen* CirclePen() const { return FCirclePen; }
    void SetCirclePen(TChartPen* Value) { FCirclePen->Assign(Value); }
    bool ClockWiseLabels() const { return FClockWiseLabels; }
    void SetClockWiseLabels(bool Value) { SetBooleanProperty(FClockWiseLabels, Value); }
    bool CloseCircle() const { return FCloseCircle; }
    void SetCloseCircle(bool Value) { SetBooleanProperty(FCloseCircle, Value); }
    int LabelsMargin() const { return FLabelsMargin; }
    void SetLabelsMargin(int Value) { SetIntegerProperty(FLabelsMargin, Value); }
    TSeriesPointer* Pointer() const { return FPointer; }
    void SetPointer(TSeriesPointer* Value) { FPointer->Assign(Value); }
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value) { SetIntegerProperty(FTransparency, Value); }
    // The horizontal axis' increment (10 without a chart or for 0).
    double AngleIncrement() const;
    void SetAngleIncrement(double Value);
    double RadiusIncrement() const;
    void SetRadiusIncrement(double Value);
    TChartValueList* AngleValues() const { return XValues(); }
    void SetAngleValues(TChartValueList* Value) { SetXValues(Value); }
    TChartValueList* RadiusValues() const { return YValues(); }
    void SetRadiusValues(TChartValueList* Value) { SetYValues(Value); }
    bool IsRadiusValuesStored() const;

    TOnGetPointerStyle OnGetPointerStyle;

    // 0 draws the circle as an ellipse, more as a regular polygon.
    int PolygonSides = 0;
    int OldX = 0;
    int OldY = 0;

    // --- geometry
    virtual AnsiString GetCircleLabel(double Angle, int Index);
    virtual void InternalDrawValue(int ValueIndex, int X, int Y);
    void DrawRing(double Value, int Z);
    void DrawZone(double Min, double Max, int Z);
    void CalcXYRadius(double Value, int& XRadius, int& YRadius);
    // The point's place on a circle of these radii.
    void CalcXYPos(int ValueIndex, double RadiusX, double RadiusY, int& X, int& Y);
    int CalcXPos(int ValueIndex) override;
    int CalcYPos(int ValueIndex) override;
    void DrawAxis();
    void LinePrepareCanvas(int ValueIndex);
    void FillTriangle(const TPoint& P0, const TPoint& P1, int Z);
    bool DrawAxesBehind();

    // --- overrides
    void Assign(TPersistent* Source) override;
    void SetParentChart(TCustomAxisPanel* Value) override;
    void SetSeriesColor(TColor Value) override;
    bool DrawValuesForward() override { return true; }
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
    void DrawLegendShape(int ValueIndex, const TRect& Rect) override;
    void DrawAllValues() override;
    void DrawValue(int ValueIndex) override;
    void DoBeforeDrawValues() override;
    void DoAfterDrawValues() override;
    void DrawCircleGradient() override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    AnsiString GetEditorClass() const override { return "TPolarSeriesEditor"; }

protected:
    TCanvas3D* Canvas3D() const { return FParentChart ? FParentChart->Canvas3D() : nullptr; }
    bool Is3D() const { return FParentChart && FParentChart->View3D(); }
    // The first active series of this class or a descendant of it in the chart.
    TCustomPolarSeries* FirstOfFamily() const;
    bool IsFirstOfFamily() const { return FirstOfFamily() == this; }
    // No active series of the family follows this one in the chart's list
    // (a hidden one draws nothing, so it cannot draw the grid after it).
    bool IsLastOfFamily() const;
    // The polygon's or circle's corner at an angle in degrees.
    TPoint CircleCorner(double Degrees, int XR, int YR) const;
    void DrawPolarCircle(int XR, int YR, int Z);
    void DrawCircleLabel(double Angle, int Index);
    // The circle background, grid and labels room of the family's first series.
    void DrawPolarBackground();
    // Points i and 0 joined (or the segment ending at i) with the fan triangle.
    void DrawSegmentTo(int ValueIndex, int X, int Y);
    bool CanDrawLineAtOnce();
    void DrawLineAtOnce();

private:
    void SubChanged(TObject*) { Repaint(); }
    bool FCircleLabels = false;
    TPlotFont* FCircleLabelsFont;
    bool FCircleLabelsInside = false;
    bool FCircleLabelsRotated = false;
    TChartPen* FCirclePen;
    bool FClockWiseLabels = false;
    bool FCloseCircle = true;
    int FLabelsMargin = 3;
    TSeriesPointer* FPointer;
    TPlotTransparency FTransparency = 0;
    // The chart rectangle before the labels' room was taken from it.
    TRect FOldChartRect;
    bool FChartRectSaved = false;
    // The line's vertices not yet drawn, kept from one drawing to the next.
    TPointArray FLineBuffer;
};

class TPolarSeries : public TCustomPolarSeries {
    KW_CLASS(TPolarSeries, TCustomPolarSeries)
public:
    explicit TPolarSeries(TComponent* AOwner) : TCustomPolarSeries(AOwner) {}
    int AddPolar(double Angle, double Value, const AnsiString& Label = AnsiString(), TColor Color = clPlotAuto) {
        return AddXY(Angle, Value, Label, Color);
    }
};

class TPolarBarSeries : public TPolarSeries {
    KW_CLASS(TPolarBarSeries, TPolarSeries)
public:
    explicit TPolarBarSeries(TComponent* AOwner) : TPolarSeries(AOwner) {}
    void InternalDrawValue(int ValueIndex, int X, int Y) override;
};

class TRadarSeries : public TCustomPolarSeries {
    KW_CLASS(TRadarSeries, TCustomPolarSeries)
public:
    explicit TRadarSeries(TComponent* AOwner) : TCustomPolarSeries(AOwner) {}
    void DoBeforeDrawChart() override;
    double GetxValue(int Index) const override;
    AnsiString GetCircleLabel(double Angle, int Index) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    int NumSampleValues() override { return 5; }
    void PrepareForGallery(bool IsEnabled) override;
};

void PlotPolarInitialization();
void PlotPolarFinalization();
