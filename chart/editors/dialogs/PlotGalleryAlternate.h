// PlotGalleryAlternate: the alternate gallery, TPlotGalleryForm: the series
// types of a page in a list, the chosen type's sub-styles as sample charts.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TChartGalleryPanel;
class TChartListBox;
class TCheckBox;
class TComboBox;
class TCustomChart;
class TLabel;
class TPanel;

class TPlotGalleryForm : public TForm {
    KW_CLASS(TPlotGalleryForm, TForm)
public:
    explicit TPlotGalleryForm(TComponent* AOwner);

    TChartListBox* List = nullptr;
    TChartGalleryPanel* Gallery = nullptr;
    TCustomChart* HiddenChart = nullptr;

    // --- controls (from the form resource)
    TPanel* PanelTop = nullptr;
    TLabel* Label1 = nullptr;
    TComboBox* CBPage = nullptr;
    TCheckBox* CB3D = nullptr;
    TCheckBox* CBSmooth = nullptr;
    TPanel* PanelBottom = nullptr;
    TButton* BOk = nullptr;
    TButton* BCancel = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBPageChange(TObject* Sender);
    void CB3DClick(TObject* Sender);
    void CBSmoothClick(TObject* Sender);
    void ListClick(TObject* Sender);
    void GallerySelected(TObject* Sender);

protected:
    // Key preview: every key goes to the gallery panel first.
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    TClass FShown = nullptr;
};
