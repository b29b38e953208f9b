// PlotArea: the area series, line series that fill the region between their
// line and an origin (the axis' low end, a fixed origin value, or the series
// stacked below them): TAreaSeries and the horizontal THorizAreaSeries.
#pragma once

#include "chart/engine/PlotSeries.h"

enum TMultiArea { maNone, maStacked, maStacked100 };
KW_ENUM_INFO(TMultiArea, maNone, maStacked, maStacked100)

class TAreaSeries : public TCustomSeries {
    KW_CLASS(TAreaSeries, TCustomSeries)
public:
    explicit TAreaSeries(TComponent* AOwner);

    // The style of the area brush.
    TBrushStyle AreaBrush() const { return AreaChartBrush()->Style(); }
    void SetAreaBrush(TBrushStyle Value) { AreaChartBrush()->SetStyle(Value); }
    // A view of Stacked.
    TMultiArea MultiArea() const;
    void SetMultiArea(TMultiArea Value);
    bool UseYOrigin() const { return FUseOrigin; }
    void SetUseYOrigin(bool Value) { SetBooleanProperty(FUseOrigin, Value); }
    double YOrigin() const { return FOrigin; }
    void SetYOrigin(double Value) { SetDoubleProperty(FOrigin, Value); }

    int GetOriginPos(int ValueIndex) override;
    double MaxXValue() override;
    double MinXValue() override;
    double MaxYValue() override;
    double MinYValue() override;
    bool DrawSeriesForward(int ValueIndex) override;

    AnsiString GetEditorClass() const override { return "TAreaSeriesEditor"; }
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void PrepareForGallery(bool IsEnabled) override;
    void PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    void DrawLegendShape(int ValueIndex, const TRect& Rect) override;
    void Assign(TPersistent* Source) override;

private:
    // The origin widens the mandatory extent.
    double WithOrigin(double Value, bool IsMax) const;
    bool FUseOrigin = false;
    double FOrigin = 0;
};

class THorizAreaSeries : public TAreaSeries {
    KW_CLASS(THorizAreaSeries, TAreaSeries)
public:
    explicit THorizAreaSeries(TComponent* AOwner);
    int NumSampleValues() override { return 10; }
    void DrawMark(int ValueIndex, const AnsiString& St, TSeriesMarkPosition& APosition) override;
};
