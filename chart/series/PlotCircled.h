// PlotCircled: the base of the series that draw into a circle or an ellipse
// instead of onto the axes (TCircledSeries): the circle fitted into the chart
// rectangle, angles and screen points, rotation, back colour and gradient,
// and the 3D view of its own a circled series imposes while it is shown.
#pragma once

#include "chart/engine/PlotEngine.h"

// Degrees to radians, for every round series.
inline constexpr double PiDegree = 0.017453292519943295;

// The whole-pixel offsets from the centre of the point at Angle (radians) on
// an ellipse of radii XRadius and YRadius: RoundInt(cos(Angle) * XRadius) and
// RoundInt(sin(Angle) * YRadius), worked out quickly where that gives the
// same numbers.
void CirclePointOffset(double Angle, double XRadius, double YRadius, int& DX, int& DY);

class TCircledSeries : public TChartSeries {
    KW_CLASS(TCircledSeries, TChartSeries)
public:
    explicit TCircledSeries(TComponent* AOwner);
    ~TCircledSeries() override;

    TColor CircleBackColor() const { return FCircleBackColor; }
    void SetCircleBackColor(TColor Value) { SetColorProperty(FCircleBackColor, Value); }
    bool Circled() const { return FCircled; }
    void SetCircled(bool Value);
    int CustomXRadius() const { return FCustomXRadius; }
    void SetCustomXRadius(int Value);
    int CustomYRadius() const { return FCustomYRadius; }
    void SetCustomYRadius(int Value);
    int RotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(int Value);
    TPlotGradient* CircleGradient() const { return FCircleGradient; }
    void SetCircleGradient(TPlotGradient* Value) { FCircleGradient->Assign(Value); }

    int XRadius() const { return FXRadius; }
    int YRadius() const { return FYRadius; }
    int CircleWidth() const { return FCircleWidth; }
    int CircleHeight() const { return FCircleHeight; }
    int CircleXCenter() const { return FCircleXCenter; }
    int CircleYCenter() const { return FCircleYCenter; }
    const TRect& CircleRect() const { return FCircleRect; }
    double RotationRadians() const { return FRotDegree; }
    // The chart's own 3D options while this series imposes its view.
    TView3DOptions* SavedView3D() const { return FOldChartRanges; }

    // Angles in radians, counter-clockwise from the positive X direction.
    void AngleToPos(double Angle, double AXRadius, double AYRadius, int& X, int& Y) const;
    double PointToAngle(int X, int Y) const;
    double PointToRadius(int X, int Y);
    void Rotate(int Degrees);
    bool HasBackColor() const { return FCircleBackColor != clPlotAuto && FCircleBackColor != clNone; }
    TColor CalcCircleBackColor();
    void CalcRadius();
    void AdjustCircleRect();
    // The rectangle the circle is fitted from (the chart rectangle when drawing).
    void SetCircleRect(const TRect& Value);

    virtual void DrawCircleGradient();
    virtual void CheckOtherSeriesMarks();
    virtual void InitCustom3DOptions() {}
    void SetParentProperties(bool Restore);

    void Assign(TPersistent* Source) override;
    void SetActive(bool Value) override;
    void SetParentChart(TCustomAxisPanel* Value) override;
    void Removed() override;
    void DoBeforeDrawValues() override;
    void PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    bool AssociatedToAxis(TChartAxis* Axis) const override { return true; }
    bool UseAxis() const override { return false; }

protected:
    // Fits the circle into the rectangle, leaving room for the marks.
    void FitCircle(const TRect& Area);
    bool SameOrAncestorClass(TChartSeries* Other) const;

private:
    // The chart's own 3D options back, when this series imposed its view.
    void RestoreView();
    TCircledSeries* OtherShownCircled(bool Holding) const;
    TColor FCircleBackColor = clPlotAuto;
    bool FCircled = false;
    int FCustomXRadius = 0;
    int FCustomYRadius = 0;
    int FRotationAngle = 0;
    int FXRadius = 0;
    int FYRadius = 0;
    TView3DOptions* FOldChartRanges = nullptr;
    int FCircleWidth = 0;
    int FCircleHeight = 0;
    int FCircleXCenter = 0;
    int FCircleYCenter = 0;
    TRect FCircleRect;
    double FRotDegree = 0;
    TPlotGradient* FCircleGradient;
};
