// PlotSmith: the Smith chart series (TSmithSeries). Each point is a
// normalised impedance z = r + jx (resistance, reactance) drawn at its
// reflection coefficient (z - 1) / (z + 1) inside the unit circle, with the
// grid of constant-resistance circles and constant-reactance arcs.
#pragma once

#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotCircled.h"

class TSmithSeries : public TCircledSeries {
    KW_CLASS(TSmithSeries, TCircledSeries)
public:
    explicit TSmithSeries(TComponent* AOwner);
    ~TSmithSeries() override;

    TChartPen* CirclePen() const { return FCirclePen; }
    void SetCirclePen(TChartPen* Value) { FCirclePen->Assign(Value); }
    const AnsiString& ImagSymbol() const { return FImagSymbol; }
    void SetImagSymbol(const AnsiString& Value) { SetStringProperty(FImagSymbol, Value); }
    TSeriesPointer* Pointer() const { return FPointer; }
    void SetPointer(TSeriesPointer* Value) { FPointer->Assign(Value); }
    // The grid of the reactance arcs is the vertical axis' grid, that of the
    // resistance circles the horizontal axis' grid.
    TChartPen* CCirclePen() const;
    void SetCCirclePen(TChartPen* Value);
    TChartPen* RCirclePen() const;
    void SetRCirclePen(TChartPen* Value);
    bool CLabels() const;
    void SetCLabels(bool Value);
    bool RLabels() const;
    void SetRLabels(bool Value);
    TPlotFont* CLabelsFont() const;
    void SetCLabelsFont(TPlotFont* Value);
    TPlotFont* RLabelsFont() const;
    void SetRLabelsFont(TPlotFont* Value);
    TChartValueList* ResistanceValues() const { return XValues(); }
    void SetResistanceValues(TChartValueList* Value) { SetXValues(Value); }
    TChartValueList* ReactanceValues() const { return YValues(); }
    void SetReactanceValues(TChartValueList* Value) { SetYValues(Value); }

    TOnGetPointerStyle OnGetPointerStyle;
    int OldX = 0;
    int OldY = 0;

    // The pixel of an impedance; false (and the centre) for z = -1, which has
    // no reflection coefficient.
    bool ZToPos(double Resistance, double Reactance, int& X, int& Y) const;
    // The impedance of a pixel; false, with both values infinite, at the
    // right end of the diameter (an infinite impedance) or without a circle.
    bool PosToZ(int X, int Y, double& Resistance, double& Reactance) const;
    int AddPoint(double Resistance, double Reactance, const AnsiString& Label = AnsiString(),
                 TColor Color = clPlotAuto) {
        return AddXY(Resistance, Reactance, Label, Color);
    }
    void DrawRCircle(double Value, int Z, bool WithLabel);
    void DrawXCircle(double Value, int Z, bool WithLabel);
    AnsiString GetXCircleLabel(double Value) const;
    void LinePrepareCanvas(int ValueIndex);
    int CalcXPos(int ValueIndex) override;
    int CalcYPos(int ValueIndex) override;

    void DoBeforeDrawValues() override;
    void DoAfterDrawValues() override;
    void DrawValue(int ValueIndex) override;
    void DrawAllValues() override;
    int Clicked(int X, int Y) override;
    using TChartSeries::Clicked;
    void SetParentChart(TCustomAxisPanel* Value) override;
    void AddSampleValues(int NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    void Assign(TPersistent* Source) override;
    AnsiString GetEditorClass() const override { return "TSmithSeriesEdit"; }

private:
    TCanvas3D* Canvas3D() const { return FParentChart ? FParentChart->Canvas3D() : nullptr; }
    bool Is3D() const { return FParentChart && FParentChart->View3D(); }
    bool FlatArcs() const;
    TSmithSeries* FirstOfFamily() const;
    void DrawXLabel(const AnsiString& Text, int X, int Y);
    TChartPen* FCirclePen;
    AnsiString FImagSymbol = "i";
    TSeriesPointer* FPointer;
    TRect FOldChartRect;
    bool FChartRectSaved = false;
    // The line continues from the last point drawn (none after a skipped one).
    bool FHasOld = false;
};

void PlotSmithInitialization();
void PlotSmithFinalization();
