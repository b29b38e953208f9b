// CandleCh: the candle series (TCandleSeries: candlesticks, open-close boxes,
// bars with ticks, or a line through the closes, in up and down colours), the
// volume series (TVolumeSeries: a vertical line per point from an origin), and
// the ADX and RSI functions over open-high-low-close sources.
#pragma once

#include "chart/engine/PlotFastLine.h"
#include "chart/series/OHLChart.h"

enum TCandleStyle { csCandleStick, csCandleBar, csOpenClose, csLine };
KW_ENUM_INFO(TCandleStyle, csCandleStick, csCandleBar, csOpenClose, csLine)
enum TCandleColorStyle { cssRelativeToOpen, cssRelativeToClose };
KW_ENUM_INFO(TCandleColorStyle, cssRelativeToOpen, cssRelativeToClose)

// A candle's pixels.
struct TCandleItem {
    int X = 0, yOpen = 0, yHigh = 0, yLow = 0, yClose = 0, leftHalf = 0, rightHalf = 0;
};

class TCandleSeries : public TOHLCSeries {
    KW_CLASS(TCandleSeries, TOHLCSeries)
public:
    explicit TCandleSeries(TComponent* AOwner);
    ~TCandleSeries() override;

    TCandleStyle CandleStyle() const { return FCandleStyle; }
    void SetCandleStyle(TCandleStyle Value);
    int CandleWidth() const { return FCandleWidth; }
    void SetCandleWidth(int Value) { SetIntegerProperty(FCandleWidth, Value); }
    TCandleColorStyle ColorStyle() const { return FColorStyle; }
    void SetColorStyle(TCandleColorStyle Value);
    bool Draw3D() const { return Pointer()->Draw3D(); }
    void SetDraw3D(bool Value) { Pointer()->SetDraw3D(Value); }
    bool CandleDark3D() const { return Pointer()->Dark3D(); }
    void SetCandleDark3D(bool Value) { Pointer()->SetDark3D(Value); }
    // The start colours of the two gradients.
    TColor UpCloseColor() const { return FUpCloseGradient->StartColor(); }
    void SetUpCloseColor(TColor Value) { FUpCloseGradient->SetStartColor(Value); }
    TColor DownCloseColor() const { return FDownCloseGradient->StartColor(); }
    void SetDownCloseColor(TColor Value) { FDownCloseGradient->SetStartColor(Value); }
    TPlotGradient* UpCloseGradient() const { return FUpCloseGradient; }
    void SetUpCloseGradient(TPlotGradient* Value) { FUpCloseGradient->Assign(Value); }
    TPlotGradient* DownCloseGradient() const { return FDownCloseGradient; }
    void SetDownCloseGradient(TPlotGradient* Value) { FDownCloseGradient->Assign(Value); }
    TChartPen* HighLowPen() const { return FHighLowPen; }
    void SetHighLowPen(TChartPen* Value) { FHighLowPen->Assign(Value); }
    bool ShowOpenTick() const { return FShowOpenTick; }
    void SetShowOpenTick(bool Value) { SetBooleanProperty(FShowOpenTick, Value); }
    bool ShowCloseTick() const { return FShowCloseTick; }
    void SetShowCloseTick(bool Value) { SetBooleanProperty(FShowCloseTick, Value); }
    // The body outline is the pointer's pen.
    TChartPen* CandlePen() const { return Pointer()->Pen(); }
    void SetCandlePen(TChartPen* Value) { Pointer()->Pen()->Assign(Value); }

    int AddCandle(TDateTime Date, double Open, double High, double Low, double Close) {
        return AddOHLC(Date, Open, High, Low, Close);
    }
    TCandleItem CalcItem(int ValueIndex);
    // True for the up gradient. Equal closes take the previous candle's
    // direction: walked back in a loop (a flat run is no recursion); a
    // drawing decides every candle once beforehand.
    bool CalculateUp(int ValueIndex);
    TPlotGradient* CalculateGradient(int ValueIndex) {
        return CalculateUp(ValueIndex) ? FUpCloseGradient : FDownCloseGradient;
    }
    TColor CalculateColor(int ValueIndex);
    bool ClickedCandle(int ValueIndex, const TPoint& P);

    void DrawAllValues() override;
    void DrawValue(int ValueIndex) override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    TColor LegendItemColor(int LegendIndex) override { return CalculateColor(LegendIndex); }
    double MaxYValue() override;
    double MinYValue() override;
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void Assign(TPersistent* Source) override;
    AnsiString GetEditorClass() const override { return "TCandleEditor"; }

private:
    void GradientBody(int ValueIndex, TRect R, int Z);

    TCandleStyle FCandleStyle = csCandleStick;
    int FCandleWidth = 4;
    TCandleColorStyle FColorStyle = cssRelativeToOpen;
    TPlotGradient* FUpCloseGradient;
    TPlotGradient* FDownCloseGradient;
    TChartPen* FHighLowPen;
    bool FShowOpenTick = true;
    bool FShowCloseTick = true;
    TPoint FOldPoint;
    int Direction(int j);
    int Decidable() const;
    // Every candle of a 2D pass but the last drawn, put down as rectangles
    // (false when the pass cannot be so, nothing drawn then); DrawValue
    // leaves out the candles FBatchedFirst .. FBatchedLast.
    bool DrawCandleRects();
    int FBatchedFirst = 0, FBatchedLast = -1;
    // Up (1) or down (0) per candle while a drawing runs; empty otherwise.
    std::vector<char> FUpDirs;
};

class TVolumeSeries : public TCustomSeries {
    KW_CLASS(TVolumeSeries, TCustomSeries)
public:
    explicit TVolumeSeries(TComponent* AOwner);

    bool UseYOrigin() const { return FUseYOrigin; }
    void SetUseYOrigin(bool Value) { SetBooleanProperty(FUseYOrigin, Value); }
    double YOrigin() const { return FYOrigin; }
    void SetYOrigin(double Value) { SetDoubleProperty(FYOrigin, Value); }
    TChartValueList* VolumeValues() const { return YValues(); }
    void SetVolumeValues(TChartValueList* Value) { YValues()->Assign(Value); }

    int OriginPosition();
    void PrepareCanvas(bool Forced, TColor AColor);
    void DrawValue(int ValueIndex) override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    void DrawLegendShape(int ValueIndex, const TRect& Rect) override;
    void PrepareLegendCanvas(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    void SetSeriesColor(TColor Value) override;
    int NumSampleValues() override { return 40; }
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TSubGalleryProc& AddSubChart) override;
    void SetSubGallery(TChartSeries* Series, int Index) override;
    void Assign(TPersistent* Source) override;
    AnsiString GetEditorClass() const override { return "TVolumeSeriesEditor"; }

private:
    bool FUseYOrigin = false;
    double FYOrigin = 0;
    TColor FLastColor = clNone;
};

// Average directional index: the ADX line in the function's own series, +DI
// and -DI in two companion series it owns. One rounded period P serves the
// windows and the divisors; the ADX starts at index 2P - 2 (its first value
// averages the P - 1 directional indexes from P on); a stretch where nothing
// moves gives DI and DX 0.
class TADXFunction : public TPlotFunction {
    KW_CLASS(TADXFunction, TPlotFunction)
public:
    explicit TADXFunction(TComponent* AOwner);
    ~TADXFunction() override;
    TChartPen* UpLinePen() const { return FUpLine->Pen(); }
    void SetUpLinePen(TChartPen* Value) { FUpLine->Pen()->Assign(Value); }
    TChartPen* DownLinePen() const { return FDownLine->Pen(); }
    void SetDownLinePen(TChartPen* Value) { FDownLine->Pen()->Assign(Value); }
    TFastLineSeries* UpLine() const { return FUpLine; }
    TFastLineSeries* DownLine() const { return FDownLine; }
    void AddPoints(TChartSeries* Source) override;
    bool IsValidSource(TChartSeries* Value) override { return dynamic_cast<TOHLCSeries*>(Value) != nullptr; }
    AnsiString GetEditorClass() const override { return "TADXFuncEditor"; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TFastLineSeries* FDownLine;
    TFastLineSeries* FUpLine;
};

enum TRSIStyle { rsiOpenClose, rsiClose };
KW_ENUM_INFO(TRSIStyle, rsiOpenClose, rsiClose)

// Relative strength index over each window: rsiOpenClose sums the closes of
// rising and of falling candles, rsiClose the rises and falls from close to
// close.
class TRSIFunction : public TPlotMovingFunction {
    KW_CLASS(TRSIFunction, TPlotMovingFunction)
public:
    explicit TRSIFunction(TComponent* AOwner);
    TRSIStyle Style() const { return FStyle; }
    void SetStyle(TRSIStyle Value);
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override;
    void DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) override;
    bool IsValidSource(TChartSeries* Value) override { return dynamic_cast<TOHLCSeries*>(Value) != nullptr; }

private:
    TRSIStyle FStyle = rsiOpenClose;
};

void CandleChInitialization();
void CandleChFinalization();
