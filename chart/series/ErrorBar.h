// ErrorBar: statistical series. The error series (TErrorSeries) draws an
// error whisker with a cross cap round each point's value; the error bar
// series (TErrorBarSeries) draws a bar and a whisker on its end; both keep
// the error amounts in a value list of their own. The high-low series
// (THighLowSeries) draws the lines through the highs and the lows, fills the
// band between them and joins each point's high and low.
#pragma once

#include "chart/series/PlotBarSeriesUnits.h"
#include "chart/series/PlotBar.h"

#include <utility>
#include <vector>

enum TErrorSeriesStyle { essLeft, essRight, essLeftRight, essTop, essBottom, essTopBottom };
KW_ENUM_INFO(TErrorSeriesStyle, essLeft, essRight, essLeftRight, essTop, essBottom, essTopBottom)
enum TErrorWidthUnits { ewuPercent, ewuPixels };
KW_ENUM_INFO(TErrorWidthUnits, ewuPercent, ewuPixels)

class TCustomErrorSeries : public TBarSeries {
    KW_CLASS(TCustomErrorSeries, TBarSeries)
public:
    explicit TCustomErrorSeries(TComponent* AOwner);
    ~TCustomErrorSeries() override;

    TChartPen* ErrorPen() const { return FErrorPen; }
    virtual void SetErrorPen(TChartPen* Value) { FErrorPen->Assign(Value); }
    TErrorSeriesStyle ErrorStyle() const { return FErrorStyle; }
    void SetErrorStyle(TErrorSeriesStyle Value);
    TChartValueList* ErrorValues() const { return FErrorValues; }
    void SetErrorValues(TChartValueList* Value) { SetChartValueList(FErrorValues, Value); }
    int ErrorWidth() const { return FErrorWidth; }
    void SetErrorWidth(int Value) { SetIntegerProperty(FErrorWidth, Value); }
    TErrorWidthUnits ErrorWidthUnits() const { return FErrorWidthUnits; }
    void SetErrorWidthUnits(TErrorWidthUnits Value);
    // The bar itself is drawn (the error bar series).
    virtual bool DrawsBar() const { return false; }

    int AddErrorBar(double X, double Y, double Error, const AnsiString& Label = AnsiString(),
                    TColor Color = clPlotAuto);
    double GetErrorValue(int Index) const { return FErrorValues->GetValue(Index); }
    void SetErrorValue(int Index, double Value) { FErrorValues->SetValue(Index, Value); }
    void PrepareErrorPen(int ValueIndex);
    void DrawError(int X, int Y, int Width, int Length, bool Draw3D);
    // The cap width of a bar of that pixel width.
    int ErrorCapWidth(int BarWidth) const;

    void DrawBar(int ValueIndex, int StartPos, int EndPos) override;
    void CalcHorizMargins(int& Left, int& Right) override;
    void CalcVerticalMargins(int& Top, int& Bottom) override;
    double MaxYValue() override;
    double MinYValue() override;
    void DrawLegendShape(int ValueIndex, const TRect& Rect) override;
    void PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    bool SubGalleryStack() const override { return false; }
    void Assign(TPersistent* Source) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    AnsiString GetEditorClass() const override { return "TErrorSeriesEditor"; }

protected:
    bool CanBatchBars() override;
    bool BatchBar(int ValueIndex, TPlotRectBatch& Batch) override;

private:
    void SubChanged(TObject*) { Repaint(); }
    // The whisker of a point whose bar bounds are FBarBounds: false when it has none.
    bool ErrorWhisker(int ValueIndex, int& X, int& Y, int& Width, int& Length);
    // The error pen's ink by point colour (clNone: the pen's own) in a batched pass.
    std::vector<std::pair<TColor, COLORREF>> FErrorInks;
    TChartPen* FErrorPen;
    TErrorSeriesStyle FErrorStyle = essTopBottom;
    TChartValueList* FErrorValues;
    int FErrorWidth = 100;
    TErrorWidthUnits FErrorWidthUnits = ewuPercent;
};

class TErrorSeries : public TCustomErrorSeries {
    KW_CLASS(TErrorSeries, TCustomErrorSeries)
public:
    explicit TErrorSeries(TComponent* AOwner) : TCustomErrorSeries(AOwner) {}
    void SetSeriesColor(TColor Value) override;
    void SetErrorPen(TChartPen* Value) override;
};

class TErrorBarSeries : public TCustomErrorSeries {
    KW_CLASS(TErrorBarSeries, TCustomErrorSeries)
public:
    explicit TErrorBarSeries(TComponent* AOwner);
    bool DrawsBar() const override { return true; }
    void PrepareForGallery(bool IsEnabled) override;
};

class THighLowSeries : public TChartSeries {
    KW_CLASS(THighLowSeries, TChartSeries)
public:
    explicit THighLowSeries(TComponent* AOwner);
    ~THighLowSeries() override;

    TChartValueList* HighValues() const { return YValues(); }
    void SetHighValues(TChartValueList* Value) { SetYValues(Value); }
    TChartValueList* LowValues() const { return FLowValues; }
    void SetLowValues(TChartValueList* Value) { SetChartValueList(FLowValues, Value); }
    TChartPen* HighPen() const { return FHighPen; }
    void SetHighPen(TChartPen* Value) { FHighPen->Assign(Value); }
    TChartPen* LowPen() const { return FLowPen; }
    void SetLowPen(TChartPen* Value) { FLowPen->Assign(Value); }
    TChartBrush* HighBrush() const { return Brush(); }
    void SetHighBrush(TChartBrush* Value) { SetBrush(Value); }
    TChartBrush* LowBrush() const { return FLowBrush; }
    void SetLowBrush(TChartBrush* Value) { FLowBrush->Assign(Value); }
    TPlotTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TPlotTransparency Value) { SetIntegerProperty(FTransparency, Value); }

    int AddHighLow(double X, double High, double Low, const AnsiString& Label = AnsiString(),
                   TColor Color = clPlotAuto);

    void DrawValue(int ValueIndex) override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    double MaxYValue() override;
    double MinYValue() override;
    bool IsValidSourceOf(TChartSeries* Value) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void Assign(TPersistent* Source) override;
    AnsiString GetEditorClass() const override { return "THighLowEditor"; }

private:
    void SubChanged(TObject*) { Repaint(); }
    TCanvas3D* Canvas3D() const { return FParentChart ? FParentChart->Canvas3D() : nullptr; }
    bool Is3D() const { return FParentChart && FParentChart->View3D(); }
    TChartValueList* FLowValues;
    TChartPen* FHighPen;
    TChartPen* FLowPen;
    TChartBrush* FLowBrush;
    TPlotTransparency FTransparency = 0;
    // The point drawn before, in pixels.
    int FPrevIndex = -1;
    int FPrevX = 0;
    int FPrevHigh = 0;
    int FPrevLow = 0;
};
