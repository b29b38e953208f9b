// PlotEditPro: the save-chart dialog (a chart file or any picture format),
// and the chart picture: a picture class holding a chart, so that picture
// holders load, show and save chart files.
#pragma once

#include "chart/engine/Chart.h"
#include "platform/gdi/Graphics.h"

// Asks for a file and saves the chart there, as a chart file with its data
// or as the picture format chosen; the file name, or "" when cancelled.
AnsiString SaveChartDialog(TCustomChart* Chart);

class TControl;
// Edits one series in a dialog of its class's editor form, centred on the
// owner's form; nothing when no editor form is registered for the series.
void EditOneSeries(TControl* AOwner, TChartSeries* ASeries);

// Unit start: picture holders take chart files (extension PlotMsg_PlotExtension)
// as chart pictures; unit end: they no longer do.
void PlotEditProInitialization();
void PlotEditProFinalization();

class TChartImage : public TGraphic {
    KW_CLASS(TChartImage, TGraphic)
public:
    TChartImage() = default;
    ~TChartImage() override;
    TChartImage(const TChartImage&) = delete;
    TChartImage& operator=(const TChartImage&) = delete;

    // Created on first use (no owner, unbuffered) and owned by the picture.
    TChart* Chart();
    // Shows an outside chart, not owned.
    void SetChart(TChart* Value);
    bool OwnsChart() const { return FOwned; }

    bool Empty() const override { return FChart == nullptr; }
    int Width() const override { return FChart ? FChart->Width() : 0; }
    int Height() const override { return FChart ? FChart->Height() : 0; }
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;
    void SetTransparent(bool Value) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    void SaveToFile(const AnsiString& FileName) override;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    void Assign(TPersistent* Source) override;
    // Frees an owned chart; an outside chart is only forgotten.
    void Clear();

protected:
    void ReadData(TStream* Stream) override { LoadFromStream(Stream); }
    void WriteData(TStream* Stream) override { SaveToStream(Stream); }

private:
    TChart* FChart = nullptr;
    bool FOwned = true;
    TColor FOpaqueColor = clBtnFace;   // the chart's colour before it went transparent
};
