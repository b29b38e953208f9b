// PlotGally: the tabbed gallery dialog, TPlotGallery: series or functions,
// then the gallery pages of the registered types, as sample charts; and the
// routines that open it to create a series or change series types. Its
// start-up gives the series list box its gallery hooks.
#pragma once

#include "chart/editors/dialogs/PlotGalleryPanel.h"
#include "platform/win/Forms.h"

class TButton;
class TCheckBox;
class TPanel;
class TTabControl;

class TPlotGallery : public TForm {
    KW_CLASS(TPlotGallery, TForm)
public:
    explicit TPlotGallery(TComponent* AOwner);

    // Removes the "Functions" tab and leaves functions mode.
    void HideFunctions();
    // Hides the bottom bar (OK, Cancel, 3D, Smooth).
    void HideButtons();

    // --- controls (from the form resource)
    TPanel* P1 = nullptr;
    TButton* BOk = nullptr;
    TButton* BCancel = nullptr;
    TCheckBox* CB3D = nullptr;
    TCheckBox* CBSmooth = nullptr;
    TTabControl* TabTypes = nullptr;
    TTabControl* TabPages = nullptr;
    TChartGalleryPanel* ChartGalleryPanel1 = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void TabTypesChange(TObject* Sender);
    void TabPagesChange(TObject* Sender);
    void CB3DClick(TObject* Sender);
    void CBSmoothClick(TObject* Sender);
    void GallerySelected(TObject* Sender);
};

// Opens the gallery; on OK the chosen series and function classes, the
// sub-style (the chart's Tag) and whether it is to be shown in 3D.
bool GetChartGalleryClass(TComponent* AOwner, TChartSeries* ASeries, bool ShowFunctions, TClass& SeriesClass,
                          bool& View3D, TClass& FunctionClass, bool CheckSeries, int& SubIndex);
// A new series of the chosen type in the chart, or nil when cancelled (or
// when a type change chose the series' own type and style).
TChartSeries* CreateNewSeriesGallery(TComponent* AOwner, TChartSeries* OldSeries, TCustomAxisPanel* AChart,
                                     bool ShowFunctions, bool CheckSeries, int& SubIndex);
TChartSeries* CreateNewSeriesGallery(TComponent* AOwner, TCustomAxisPanel* AChart);
// Replaces the series by one of the chosen type; nil when cancelled.
TChartSeries* ChangeSeriesTypeGallery(TComponent* AOwner, TChartSeries*& ASeries);
// Changes every series of the chart to the type chosen for the first.
void ChangeAllSeriesGallery(TComponent* AOwner, TCustomAxisPanel* AChart);
