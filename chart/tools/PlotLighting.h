// PlotLighting: the light tool, which shades the finished chart image as if
// lit from one point (pixels darken with their distance from the light
// centre); the shading routine; and the unit's start-up that registers the
// tool and frees the shading bitmap the light tools share.
#pragma once

#include "chart/engine/PlotEngine.h"

enum TLightStyle { lsLinear, lsSpotLight };
KW_ENUM_INFO(TLightStyle, lsLinear, lsSpotLight)

class TLightTool : public TPlotCustomTool {
    KW_CLASS(TLightTool, TPlotCustomTool)
public:
    explicit TLightTool(TComponent* AOwner) : TPlotCustomTool(AOwner) {}
    ~TLightTool() override;

    int Factor() const { return FFactor; }
    void SetFactor(int Value) { SetIntegerProperty(FFactor, Value); }
    bool FollowMouse = false;
    // The light centre in chart pixels; -1 takes the chart's middle.
    int Left() const { return FLeft; }
    void SetLeft(int Value) { SetIntegerProperty(FLeft, Value); }
    int Top() const { return FTop; }
    void SetTop(int Value) { SetIntegerProperty(FTop, Value); }
    TLightStyle Style() const { return FStyle; }
    void SetStyle(TLightStyle Value);

    // The light centre in use.
    TPoint Centre() const;
    // Shades the chart's image onto its canvas.
    void Iluminate();
    // The tool's copy of the chart image, taken at the last drawing.
    TBitmap* Image() const { return FImage.get(); }

    void SetParentChart(TCustomAxisPanel* Value) override;
    void ChartEvent(TChartToolEvent Event) override;
    void ChartMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    AnsiString Description() const override;
    AnsiString GetEditorClass() const override { return "TLightToolEditor"; }

private:
    int FFactor = 10;
    int FLeft = -1;
    int FTop = -1;
    TLightStyle FStyle = lsLinear;
    std::unique_ptr<TBitmap> FImage;
    bool FInProgress = false;
};

// Source (24-bit) shaded around (CX, CY) into Dest, which becomes a 24-bit
// bitmap of the same size.
void ShadeLight(TBitmap* Source, TBitmap* Dest, int CX, int CY, int Factor, TLightStyle Style);

void PlotLightingInitialization();
void PlotLightingFinalization();
