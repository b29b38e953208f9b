// PlotGauges: the gauge series (TGaugeSeries): a dial with major and minor
// ticks and value labels along an arc, styled by the series' vertical axis,
// and a hand (line or triangle) pointing at the one value, with a centre knob
// and an optional knob at the hand's tip. A value change can redraw only the
// hand, with an exclusive-or pen, instead of the whole chart.
#pragma once

#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotCircled.h"

enum THandStyle { hsLine, hsTriangle };
KW_ENUM_INFO(THandStyle, hsLine, hsTriangle)

class TGaugeSeries : public TCircledSeries {
    KW_CLASS(TGaugeSeries, TCircledSeries)
public:
    explicit TGaugeSeries(TComponent* AOwner);
    ~TGaugeSeries() override;

    double Value() const;
    void SetValue(double Value);
    double Minimum() const { return FMinimum; }
    void SetMinimum(double Value);
    double Maximum() const { return FMaximum; }
    void SetMaximum(double Value);
    double TotalAngle() const { return FTotalAngle; }
    void SetTotalAngle(double Value) { SetDoubleProperty(FTotalAngle, Value); }
    THandStyle HandStyle() const { return FHandStyle; }
    void SetHandStyle(THandStyle Value);
    int HandDistance() const { return FHandDistance; }
    void SetHandDistance(int Value) { SetIntegerProperty(FHandDistance, Value); }
    TSeriesPointer* Center() const { return FCenter; }
    void SetCenter(TSeriesPointer* Value) { FCenter->Assign(Value); }
    TSeriesPointer* EndPoint() const { return FEndPoint; }
    void SetEndPoint(TSeriesPointer* Value) { FEndPoint->Assign(Value); }
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool Value) { SetBooleanProperty(FFullRepaint, Value); }
    int MinorTickDistance() const { return FMinorTickDistance; }
    void SetMinorTickDistance(int Value) { SetIntegerProperty(FMinorTickDistance, Value); }
    bool LabelsInside() const { return FLabelsInside; }
    void SetLabelsInside(bool Value) { SetBooleanProperty(FLabelsInside, Value); }
    TNotifyEvent OnChange;

    // The scale is styled by the series' vertical axis.
    TChartAxis* Axis() const { return GetVertAxis(); }
    // The direction of a value on the dial, in degrees within [0, 360):
    // 0 points left, 90 up, 180 right.
    double ValueAngle(double V) const;
    // Angles grow clockwise on screen: 0 left, 90 degrees up, 180 right.
    static TPoint CalcPoint(double Angle, const TPoint& Center, double RadiusX, double RadiusY);
    void CalcLinePoints(TPoint& Start, TPoint& End);
    static int SizePointer(TSeriesPointer* Pointer);
    // The values the scale shows a tick (and label) at.
    std::vector<double> TickValues() const;
    void DrawValueLine();

    AnsiString GetEditorClass() const override { return "TGaugeSeriesEditor"; }
    void NotifyNewValue(TChartSeries* Sender, int ValueIndex) override;
    void SetParentChart(TCustomAxisPanel* Value) override;
    double MinYValue() override { return FMinimum; }
    double MaxYValue() override { return FMaximum; }
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    void DrawAllValues() override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    int NumSampleValues() override { return 1; }
    void PrepareForGallery(bool IsEnabled) override;
    void GalleryChanged3D(bool Value) override;
    void Assign(TPersistent* Source) override;

private:
    double SafeStep() const;
    void DrawScale();
    void DrawArc();
    // Draws the hand into the chart's back buffer outside a paint and shows
    // only the area it covers again.
    void DrawHandOutsidePaint();
    TPoint DialCenter() const { return TPoint(CircleXCenter(), CircleYCenter()); }

    double FMinimum = 0;
    double FMaximum = 100;
    double FTotalAngle = 90;
    THandStyle FHandStyle = hsLine;
    int FHandDistance = 30;
    TSeriesPointer* FCenter;
    TSeriesPointer* FEndPoint;
    bool FFullRepaint = false;
    int FMinorTickDistance = 0;
    bool FLabelsInside = true;
    bool FSettingValue = false;
};

// Unit start-up: registers the type in the series gallery.
void PlotGaugesInitialization();
void PlotGaugesFinalization();
