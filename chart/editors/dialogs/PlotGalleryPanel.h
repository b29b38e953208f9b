// PlotGalleryPanel: the gallery panel, TChartGalleryPanel: a grid of small
// sample charts (TGalleryChart), one per registered series type of a gallery
// page, with keyboard navigation, a focused look, a hover frame, smooth
// (anti-aliased) drawing and a pop-up sub-gallery of a type's sub-styles;
// the settings "SmoothGallery" and "GalleryMode" of the editors.
#pragma once

#include "chart/engine/Chart.h"
#include "chart/engine/PlotProcs.h"

#include <vector>

class TChartGalleryPanel;

class TGalleryChart : public TCustomChart {
    KW_CLASS(TGalleryChart, TCustomChart)
public:
    explicit TGalleryChart(TComponent* AOwner);
    // Shown grey and not selectable: its type cannot take the current series.
    bool Disabled = false;

    // The normal draw, then, with the panel's Smooth, the smooth picture.
    void Draw(TCanvas* UserCanvas, const TRect& UserRect) override;
    using TCustomChart::Draw;
    // The corner the sub-gallery arrow hangs from (client coordinates).
    TPoint SubArrowOrigin() const;
    // The one-pixel frame of the hovered chart (raised) or its colour.
    void DrawHoverFrame(bool Raised);
    // A smooth draw is running (its own nested draw is a plain one).
    bool Smoothing() const { return FSmoothing; }

protected:
    void DoOnAfterDraw() override;

private:
    TChartGalleryPanel* GalleryPanel() const;
    void SmoothDraw(TCanvas* UserCanvas, const TRect& UserRect);
    bool FSmoothing = false;
};

// The end colour of the focused chart's gradient.
extern TColor clPlotGallery;
// Sample charts show their axis labels while the gallery's window is maximized.
extern bool PlotGalleryCheckMaximize;

// A theme class as the gallery uses it: makes a theme for a chart (themes are
// made with their chart, which a class reference alone cannot give them).
using TChartThemeClass = TChartTheme* (*)(TCustomAxisPanel* Chart);

class TChartGalleryPanel : public TCustomPanelNoCaption {
    KW_CLASS(TChartGalleryPanel, TCustomPanelNoCaption)
public:
    explicit TChartGalleryPanel(TComponent* AOwner);
    ~TChartGalleryPanel() override;

    bool DisplaySub = true;
    bool FocusRotation = true;
    int NumRows() const { return FNumRows; }
    void SetNumRows(int Value);
    int NumCols() const { return FNumCols; }
    void SetNumCols(int Value);
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value);
    bool View3D() const { return FView3D; }
    void SetView3D(bool Value);

    TNotifyEvent OnSelectedChart;
    TNotifyEvent OnChangeChart;
    TNotifyEvent OnSubSelected;

    // The sample charts of the page, in registry order.
    const std::vector<TGalleryChart*>& Charts() const { return FCharts; }
    TGalleryChart* SelectedChart = nullptr;
    bool FunctionsMode = false;
    bool CheckSeries = false;
    TChartSeries* CurrentSeries = nullptr;

    void CreateGalleryPage(const AnsiString& Page);
    // One sample chart per class found in the registry, in the given order;
    // then the current series' chart is selected as on a page.
    void CreateChartList(const std::vector<TClass>& SeriesClasses);
    TGalleryChart* CreateChart(const TPlotSeriesType& Type);
    // A new theme of that class on every sample chart, each series then
    // prepared for the gallery again.
    void UseTheme(TChartThemeClass ThemeClass);
    // An empty sample chart in the next cell, selectable (the direction
    // gallery of the gradient editor fills its own).
    TGalleryChart* AddChart();
    void ClearCharts();
    // One sample chart a sub-style of SeriesClass, its Tag the style's position.
    void CreateSubStyles(TClass SeriesClass);
    void SelectChart(TGalleryChart* Chart);
    // The selected chart's sub-styles in a window below it; on OK the choice
    // goes to the chart and OnSubSelected fires.
    void ShowSubGallery();
    // This panel shows the sub-styles in a sub-gallery window.
    bool IsSubPanel = false;
    void ShowSelectedChart();
    void FindSelectedChart();
    void ResizeChart(TGalleryChart* Chart, int Offset = 0);
    void ResizeCharts();
    // The focused chart's first series class, its function class and the
    // chart's Tag as sub-style; false when nothing is focused.
    bool GetSeriesClass(TClass& SeriesClass, TClass& FunctionClass, int& SubIndex) const;
    // Enter chooses; the arrows move within the grid, never past its last
    // column or row; true when the key was handled.
    bool NavigateKey(Word Key, TShiftState Shift);
    int ChartWidth() const { return FChartWidth; }
    int ChartHeight() const { return FChartHeight; }

    static bool DefaultSmooth();
    static int DefaultMode();
    static void SaveSmooth(bool Value);
    static void SaveMode(int Value);

protected:
    void Dispatch(TMessage& Message) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Preselect();
    // Smooth as a form resource sets it: ignored, the user's setting stands.
    void SetStoredSmooth(bool Value);
    void Resize() override;

private:
    int Columns() const { return FNumCols > 0 ? FNumCols : 1; }
    int Margin() const;
    void ChartClick(TObject* Sender);
    void ChartDblClick(TObject* Sender);
    void ChartKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void ChartMouseEnter(TObject* Sender);
    void ChartMouseLeave(TObject* Sender);
    void SubChartChosen(TObject* Sender);
    // The sub-style of that position given to the selected chart.
    void ApplySubStyle(int Position);
    TCustomForm* FSubForm = nullptr;
    TChartGalleryPanel* FSubPanel = nullptr;
    std::vector<TGalleryChart*> FCharts;
    int FNumRows = 3;
    int FNumCols = 4;
    bool FSmooth = false;
    bool FSmoothRead = false;
    bool FView3D = true;
    int FChartWidth = 0;
    int FChartHeight = 0;
};
