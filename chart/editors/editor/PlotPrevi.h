// PlotPrevi: the print preview dialog of a chart: printer choice and set-up,
// paper orientation, print margins in per cent, print detail, proportional
// and smooth printing, and the preview panel showing the page.
#pragma once

#include "chart/tools/PlotNavigator.h"
#include "chart/tools/PlotPreviewPanel.h"
#include "platform/StdCtrls.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"

// Makes a page navigator for a paged chart, owned by AOwner.
using TPlotNavigatorClass = TCustomPlotNavigator* (*)(TComponent* AOwner);

// When set, showing the preview turns the printer to landscape.
extern bool PlotChangePaperOrientation;

class TChartPreview : public TForm {
    KW_CLASS(TChartPreview, TForm)
public:
    explicit TChartPreview(TComponent* AOwner);
    ~TChartPreview() override;

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TComboBox* CBPrinters = nullptr;
    TPanel* PanelClose = nullptr;
    TButton* BClose = nullptr;
    TPanel* Panel3 = nullptr;
    TButton* BSetupPrinter = nullptr;
    TButton* BPrint = nullptr;
    TPanel* Panel2 = nullptr;
    TRadioGroup* Orientation = nullptr;
    TGroupBox* GBMargins = nullptr;
    TEdit* SETopMa = nullptr;
    TEdit* SELeftMa = nullptr;
    TEdit* SEBotMa = nullptr;
    TEdit* SERightMa = nullptr;
    TUpDown* UDTopMa = nullptr;
    TUpDown* UDLeftMa = nullptr;
    TUpDown* UDBotMa = nullptr;
    TUpDown* UDRightMa = nullptr;
    TGroupBox* ChangeDetailGroup = nullptr;
    TTrackBar* Resolution = nullptr;
    TLabel* Label2 = nullptr;   // "More"
    TLabel* Label3 = nullptr;   // "Normal"
    TPanel* PanelMargins = nullptr;
    TButton* BReset = nullptr;
    TCheckBox* ShowMargins = nullptr;
    TPanel* Panel4 = nullptr;
    TCheckBox* CBProp = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TPlotPreviewPanel* PlotPreviewPanel1 = nullptr;
    TPrinterSetupDialog* PrinterSetupDialog1 = nullptr;

    // Set before showing: the dialog then shows a page navigator under its
    // left panel, and Print prints all pages through it.
    TPlotNavigatorClass PageNavigatorClass = nullptr;
    TCustomPlotNavigator* PageNavigator() const { return FNavigator; }

    TPlotPreviewPanel* PreviewPanel() const { return PlotPreviewPanel1; }
    void HideCloseButton() { PanelClose->Hide(); }
    // The printer combo's width follows the top panel.
    void Resize() override;

protected:
    void DoShow() override;

private:
    TCustomPlotPanel* PreviewedPanel() const { return PlotPreviewPanel1->Panel(); }
    void ChangeMargin(TUpDown* UpDown, int& Margin, int Opposite);
    void ResetMargins();
    void ShowPanelMargins(bool DisableProportional, const TRect& Margins);
    void ShowPrinterOrientation();
    void StackOptions();
    void FillPrinters();
    // Event handlers.
    void SETopMaChange(TObject* Sender);
    void SELeftMaChange(TObject* Sender);
    void SEBotMaChange(TObject* Sender);
    void SERightMaChange(TObject* Sender);
    void PanelMarginsChanged(TObject* Sender, bool DisableProportional, const TRect& Margins);
    void CBPropClick(TObject* Sender);
    void BResetClick(TObject* Sender);
    void OrientationClick(TObject* Sender);
    void CBPrintersChange(TObject* Sender);
    void BSetupPrinterClick(TObject* Sender);
    void ResolutionChange(TObject* Sender);
    void ShowMarginsClick(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void BPrintClick(TObject* Sender);
    void NavigatorClicked(TPlotNavigateBtn Index);

    TCustomPlotNavigator* FNavigator = nullptr;   // owned by the form
    TRect FOldMargins;
    bool FUpdating = true;
    bool FChangingProp = false;
};

// Shows the preview of Panel in a dialog owned by AOwner; the panel is
// repainted afterwards.
// With a navigator class, the dialog pages through the chart with it.
void PlotPreview(TComponent* AOwner, TCustomPlotPanel* Panel, TPlotNavigatorClass PageNavigatorClass = nullptr);
