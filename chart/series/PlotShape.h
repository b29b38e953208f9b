// PlotShape: the shape series (TChartShape): one figure (rectangle, ellipse,
// lines, triangles, diamond, cube, pyramids, crosses, star) over the
// rectangle its two points give, in axis values or in pixels, with an
// optional multi-line text inside.
#pragma once

#include "chart/engine/PlotEngine.h"
#include "platform/win/Controls.h"

enum TChartShapeStyle {
    chasRectangle, chasCircle, chasVertLine, chasHorizLine, chasTriangle, chasInvertTriangle, chasLine,
    chasDiamond, chasCube, chasCross, chasDiagCross, chasStar, chasPyramid, chasInvertPyramid
};
KW_ENUM_INFO(TChartShapeStyle, chasRectangle, chasCircle, chasVertLine, chasHorizLine, chasTriangle,
             chasInvertTriangle, chasLine, chasDiamond, chasCube, chasCross, chasDiagCross, chasStar, chasPyramid,
             chasInvertPyramid)

enum TChartShapeXYStyle { xysPixels, xysAxis, xysAxisOrigin };
KW_ENUM_INFO(TChartShapeXYStyle, xysPixels, xysAxis, xysAxisOrigin)

enum TPlotVertAlign { vaTop, vaCenter, vaBottom };
KW_ENUM_INFO(TPlotVertAlign, vaTop, vaCenter, vaBottom)

class TChartShape : public TChartSeries {
    KW_CLASS(TChartShape, TChartSeries)
public:
    explicit TChartShape(TComponent* AOwner);
    ~TChartShape() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TPlotFont* Font() const { return FFont; }
    void SetFont(TPlotFont* Value) { FFont->Assign(Value); }
    TPlotGradient* Gradient() const { return FGradient; }
    void SetGradient(TPlotGradient* Value) { FGradient->Assign(Value); }
    bool RoundRectangle() const { return FRoundRectangle; }
    void SetRoundRectangle(bool Value) { SetBooleanProperty(FRoundRectangle, Value); }
    TChartShapeStyle Style() const { return FStyle; }
    void SetStyle(TChartShapeStyle Value);
    TStrings* Text() const { return FText; }
    virtual void SetText(TStrings* Value) { FText->Assign(Value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { SetBooleanProperty(FTransparent, Value); }
    TPlotVertAlign VertAlign() const { return FVertAlign; }
    void SetVertAlign(TPlotVertAlign Value);
    TChartShapeXYStyle XYStyle() const { return FXYStyle; }
    void SetXYStyle(TChartShapeXYStyle Value);

    // The X and Y values of points 0 and 1. A shape that lost its points
    // reads 0 and gets the two default points back when one is set.
    double X0() const { return Corner(XValues(), 0); }
    void SetX0(double Value) { SetCorner(XValues(), 0, Value); }
    double Y0() const { return Corner(YValues(), 0); }
    void SetY0(double Value) { SetCorner(YValues(), 0, Value); }
    double X1() const { return Corner(XValues(), 1); }
    void SetX1(double Value) { SetCorner(XValues(), 1, Value); }
    double Y1() const { return Corner(YValues(), 1); }
    void SetY1(double Value) { SetCorner(YValues(), 1, Value); }

    // Makes the shape a pixel shape over Rect.
    void SetShapeRectangle(const TRect& Rect);
    virtual TRect GetShapeRectangle();
    // The shape rectangle put in order, at least 1 x 1.
    TRect GetAdjustedRectangle();

    AnsiString GetEditorClass() const override { return "TChartShapeEditor"; }
    void CalcZOrder() override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void DrawLegendShape(int ValueIndex, const TRect& Rect) override;
    void DrawValue(int ValueIndex) override;
    bool MoreSameZOrder() override { return false; }
    void SetSeriesColor(TColor Value) override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    bool UseAxis() const override { return FXYStyle != xysPixels; }
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    bool IsValidSourceOf(TChartSeries* Value) override;
    void Assign(TPersistent* Source) override;

private:
    double Corner(TChartValueList* List, int Index) const;
    void SetCorner(TChartValueList* List, int Index, double Value);
    void ChangeToManual();
    void AddDefaultPoints();
    void SubChanged(TObject*) { Repaint(); }
    void DrawShape(bool Is3D, const TRect& R);
    void DrawText(const TRect& R);

    TAlignment FAlignment = taCenter;
    TPlotFont* FFont;
    TPlotGradient* FGradient;
    bool FRoundRectangle = false;
    TChartShapeStyle FStyle = chasCircle;
    TStringList* FText;
    // The brush colour the series colour gave it last.
    TColor FBrushOfSeries = clWhite;
    bool FTransparent = false;
    TPlotVertAlign FVertAlign = vaCenter;
    TChartShapeXYStyle FXYStyle = xysAxis;
};

// Unit start-up: registers the type in the series gallery.
void PlotShapeInitialization();
void PlotShapeFinalization();
