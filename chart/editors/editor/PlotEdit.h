// PlotEdit: the non-visual components a form carries to open the chart
// dialogs from code: TChartEditor opens the chart editor form on its chart,
// TChartPreviewer the print preview dialog, and TChartEditorPanel embeds a
// chart editor form in a panel.
#pragma once

#include "chart/editors/editor/PlotEditCha.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/Classes.h"

class TCustomChart;
class TChartSeries;
class TChartPreview;
class TPlotPreviewPanel;

class TCustomChartEditor : public TComponent {
    KW_CLASS(TCustomChartEditor, TComponent)
public:
    explicit TCustomChartEditor(TComponent* AOwner);
    ~TCustomChartEditor() override;

    TCustomChart* Chart() const { return FChart; }
    // Moves the free notification to the new chart.
    virtual void SetChart(TCustomChart* Value);
    // Opens the dialog; nothing here.
    virtual void Execute() {}

    // Called with the dialog form as Sender.
    TNotifyEvent OnClose;
    TNotifyEvent OnShow;

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    TCustomChart* FChart = nullptr;
};

class TChartEditor : public TCustomChartEditor {
    KW_CLASS(TChartEditor, TCustomChartEditor)
public:
    explicit TChartEditor(TComponent* AOwner);
    ~TChartEditor() override;

    // A chart that does not own Series clears Series.
    void SetChart(TCustomChart* Value) override;
    // Opens the chart editor modally on Chart (nothing without one).
    void Execute() override;

    TChartSeries* Series() const { return FSeries; }
    // A series of another chart makes that chart the editor's Chart.
    void SetSeries(TChartSeries* Value);

    bool AutoRepaint = true;
    TChartEditorTab DefaultTab = cetMain;
    TChartEditorHiddenTabs HideTabs;
    bool HighLightTabs = false;
    TChartEditorOptions Options = eoAll;
    bool RememberPosition = false;
    AnsiString Title;
    bool TreeView = false;
    TChangeOrderEvent OnChangeSeriesOrder;

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TChartSeries* FSeries = nullptr;
};

enum TChartPreviewOption {
    cpoChangePrinter, cpoSetupPrinter, cpoResizeChart, cpoMoveChart, cpoChangeDetail, cpoChangePaperOrientation,
    cpoChangeMargins, cpoProportional, cpoDragChart, cpoPrintPanel, cpoAsBitmap
};
KW_ENUM_INFO(TChartPreviewOption, cpoChangePrinter, cpoSetupPrinter, cpoResizeChart, cpoMoveChart, cpoChangeDetail,
             cpoChangePaperOrientation, cpoChangeMargins, cpoProportional, cpoDragChart, cpoPrintPanel, cpoAsBitmap)
using TChartPreviewOptions = TSet<TChartPreviewOption>;
// cpoChangePrinter to cpoProportional.
constexpr TChartPreviewOptions DefaultChartPreviewOptions = TChartPreviewOptions::FromBits(0xFF);

class TChartPreviewer : public TCustomChartEditor {
    KW_CLASS(TChartPreviewer, TCustomChartEditor)
public:
    explicit TChartPreviewer(TComponent* AOwner);
    ~TChartPreviewer() override;

    // Opens the print preview modally on Chart (nothing without one).
    void Execute() override;
    // The open dialog's preview panel, or nil.
    TPlotPreviewPanel* GetPreview() const;
    // The open dialog, or nil.
    TChartPreview* Dialog() const { return FDialog; }

    TChartPreviewOptions Options = DefaultChartPreviewOptions;
    TColor PaperColor = clWhite;
    AnsiString Title;
    TWindowState WindowState = wsNormal;
    TNotifyEvent OnAfterDraw;

private:
    TChartPreview* FDialog = nullptr;
};

class TChartEditorPanel : public TCustomPanelNoCaption {
    KW_CLASS(TChartEditorPanel, TCustomPanelNoCaption)
public:
    explicit TChartEditorPanel(TComponent* AOwner);
    ~TChartEditorPanel() override;

    TCustomChart* Chart() const { return FChart; }
    void SetChart(TCustomChart* Value);
    // The embedded editor (nil while designing).
    TChartEditForm* Editor() const { return FEditor; }
    // Opens the editor's page of the chart part under the mouse.
    void SelectUnderMouse();

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomChart* FChart = nullptr;
    TChartEditForm* FEditor = nullptr;
};
