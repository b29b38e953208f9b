// PlotEdiGene: the general page of the chart editor, TFormPlotGeneral: zoom
// and scroll by mouse, margins, the chart's cursor and a print preview
// button. Also the page navigator of paged charts, TChartPageNavigator, and
// ChartPreview, the print preview with that navigator.
#pragma once

#include "chart/tools/PlotNavigator.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonPen;
class TCheckBox;
class TComboBox;
class TCustomChart;
class TCustomPlotPanel;
class TEdit;
class TGroupBox;
class TPageControl;
class TPanel;
class TRadioGroup;
class TTabSheet;
class TUpDown;

// Steps through the pages of a paged chart (first, prior, next, last).
class TChartPageNavigator : public TCustomPlotNavigator {
    KW_CLASS(TChartPageNavigator, TCustomPlotNavigator)
public:
    explicit TChartPageNavigator(TComponent* AOwner);

    TCustomChart* Chart() const;
    void SetChart(TCustomChart* Value);

    void DoPlotEvent(TPlotEvent* Event) override;
    // Only an axis panel pages; any other panel is refused.
    void SetPanel(TCustomPlotPanel* Value) override;
    void EnableButtons() override;
    int PageCount() override;
    // One page prints at once; more ask the pages in the print dialog.
    void Print() override;
    void BtnClick(TPlotNavigateBtn Index) override;
};

// The print preview of Panel with a page navigator, owned by AOwner; the
// panel is repainted afterwards, also when the preview failed.
void ChartPreview(TComponent* AOwner, TCustomPlotPanel* Panel);

class TFormPlotGeneral : public TForm {
    KW_CLASS(TFormPlotGeneral, TForm)
public:
    explicit TFormPlotGeneral(TComponent* AOwner) : TFormPlotGeneral(AOwner, nullptr) {}
    TFormPlotGeneral(TComponent* AOwner, TCustomChart* Chart);

    TCustomChart* TheChart = nullptr;

    TPanel* PanelLeft = nullptr;
    TComboBox* CBCursor = nullptr;
    TButton* BPrint = nullptr;
    TGroupBox* GBMargins = nullptr;
    TEdit* SETopMa = nullptr;
    TUpDown* UDTopMa = nullptr;
    TEdit* SELeftMa = nullptr;
    TUpDown* UDLeftMa = nullptr;
    TEdit* SEBotMa = nullptr;
    TUpDown* UDBotMa = nullptr;
    TEdit* SERightMa = nullptr;
    TUpDown* UDRightMa = nullptr;
    TComboBox* CBMarUnits = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabZoom = nullptr;
    TCheckBox* CBAllowZoom = nullptr;
    TCheckBox* CBAnimatedZoom = nullptr;
    TEdit* SEAniZoomSteps = nullptr;
    TUpDown* UDAniZoomSteps = nullptr;
    TEdit* EMinPix = nullptr;
    TUpDown* UDMinPix = nullptr;
    TComboBox* CBDir = nullptr;
    TComboBox* CBZoomMouse = nullptr;
    TCheckBox* CBUpLeft = nullptr;
    TButtonPen* BZoomPen = nullptr;
    TButton* BZoomColor = nullptr;
    TTabSheet* TabScroll = nullptr;
    TRadioGroup* RGPanning = nullptr;
    TComboBox* CBScrollMouse = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBCursorChange(TObject* Sender);
    void BPrintClick(TObject* Sender);
    void MarginChange(TObject* Sender);
    void CBMarUnitsChange(TObject* Sender);
    void CBAllowZoomClick(TObject* Sender);
    void CBAnimatedZoomClick(TObject* Sender);
    void SEAniZoomStepsChange(TObject* Sender);
    void EMinPixChange(TObject* Sender);
    void CBDirChange(TObject* Sender);
    void CBZoomMouseChange(TObject* Sender);
    void CBUpLeftClick(TObject* Sender);
    void BZoomColorClick(TObject* Sender);
    void RGPanningClick(TObject* Sender);
    void CBScrollMouseChange(TObject* Sender);

private:
    void SetMarginLimits();
    void EnableZoomControls();
    bool CanChange() const { return FShowing && TheChart; }
    bool FShowing = false;
};
