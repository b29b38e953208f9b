// PlotEditCha: the chart editor form, TChartEditForm: the chart's parts on
// pages ("Chart" with its nine sub-pages, "Series", "Data", "Tools", "Export",
// "Print"), the series list with its buttons, the tree switch, and the window
// placement kept in the editor's per-user registry key. The pages' own forms
// join as their units come; until then a page stays empty.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

#include <vector>

class TButton;
class TCheckBox;
class TCheckListBox;
class TCustomChart;
class TChartAxis;
class TChartSeries;
class TChartTitle;
class TChartWall;
class TListBox;
class TPageControl;
class TPanel;
class TPlotCustomTool;
class TSpeedButton;
class TSplitter;
class TTabSheet;
class TTreeView;

enum TChartEditorTab {
    cetMain, cetGeneral, cetAxis, cetTitles, cetLegend, cetPanel, cetPaging, cetWalls, cet3D, cetSeriesGeneral,
    cetSeriesMarks, cetAllSeries, cetSeriesData, cetExport, cetExportNative, cetTools, cetPrintPreview
};
KW_ENUM_INFO(TChartEditorTab, cetMain, cetGeneral, cetAxis, cetTitles, cetLegend, cetPanel, cetPaging, cetWalls,
             cet3D, cetSeriesGeneral, cetSeriesMarks, cetAllSeries, cetSeriesData, cetExport, cetExportNative,
             cetTools, cetPrintPreview)
using TChartEditorHiddenTabs = TSet<TChartEditorTab>;

enum TChartEditorOption {
    ceAdd, ceDelete, ceChange, ceClone, ceDataSource, ceTitle, ceHelp, ceGroups, ceGroupAll, ceOrderSeries
};
KW_ENUM_INFO(TChartEditorOption, ceAdd, ceDelete, ceChange, ceClone, ceDataSource, ceTitle, ceHelp, ceGroups,
             ceGroupAll, ceOrderSeries)
using TChartEditorOptions = TSet<TChartEditorOption>;
// Every option but ceGroups (895).
constexpr TChartEditorOptions eoAll = TChartEditorOptions::FromBits(895);

// After the series list exchanged two series: (list, series 1, series 2).
using TChangeOrderEvent = TClosure<TObject*, TChartSeries*, TChartSeries*>;

class TChartPreview;

class TChartEditForm;
// Called with nil when an editor form shows, and with the tab whenever its
// "Chart" tab becomes active.
using TPlotOnShowEditor = void (*)(TChartEditForm* Editor, TTabSheet* Tab);
extern std::vector<TPlotOnShowEditor> PlotOnShowEditor;
// Shows "View Series Names" also for charts that are not being designed.
extern bool PlotSeriesNamesRuntime;

class TChartEditForm : public TForm {
    KW_CLASS(TChartEditForm, TForm)
public:
    explicit TChartEditForm(TComponent* AOwner);
    // Keeps the window placement (FormDestroy) before the controls go.
    ~TChartEditForm() override;

    // --- controls (from the form resource)
    TTreeView* Tree = nullptr;
    TSplitter* TreeSplitter = nullptr;
    TPageControl* MainPage = nullptr;
    TTabSheet* TabChart = nullptr;
    TPageControl* SubPage = nullptr;
    TTabSheet* TabSeriesList = nullptr;
    TTabSheet* TabGeneral = nullptr;
    TTabSheet* TabAxis = nullptr;
    TTabSheet* TabTitle = nullptr;
    TTabSheet* TabLegend = nullptr;
    TTabSheet* TabPanel = nullptr;
    TTabSheet* TabPaging = nullptr;
    TTabSheet* TabWalls = nullptr;
    TTabSheet* Tab3D = nullptr;
    TTabSheet* TabSeries = nullptr;
    TTabSheet* TabData = nullptr;
    TTabSheet* TabTools = nullptr;
    TTabSheet* TabExport = nullptr;
    TTabSheet* TabPrint = nullptr;
    TPanel* PanelGroups = nullptr;
    TCheckListBox* Groups = nullptr;
    TListBox* LBSeries = nullptr;
    TSpeedButton* BMoveUP = nullptr;
    TSpeedButton* BMoveDown = nullptr;
    TButton* BAddSeries = nullptr;
    TButton* BDeleteSeries = nullptr;
    TButton* BRenameSeries = nullptr;
    TButton* BCloneSeries = nullptr;
    TButton* BChangeTypeSeries = nullptr;
    TButton* BAddGroup = nullptr;
    TButton* BDeleteGroup = nullptr;
    TButton* BRenameGroup = nullptr;
    TCheckBox* CBNames = nullptr;
    TPanel* PanBottom = nullptr;
    TButton* ButtonHelp = nullptr;
    TButton* BClose = nullptr;

    // --- what the opener fills before showing
    TCustomChart* Chart() const { return FChart; }
    void SetChart(TCustomChart* Value);
    int DefaultTab = -1;  // a TChartEditorTab, or -1 for none
    TChartEditorHiddenTabs HideTabs;
    TChartEditorOptions Options = eoAll;
    bool HighLightTabs = false;
    bool RememberPosition = true;
    bool RememberSize = true;
    TChartSeries* EditedSeries = nullptr;
    TChartAxis* EditedAxis = nullptr;
    TChartTitle* EditedTitle = nullptr;
    TChartWall* EditedWall = nullptr;
    TPlotCustomTool* EditedTool = nullptr;
    bool DssMode = false;
    AnsiString HelpFile;
    // Passed on from the series list when the user exchanges two series.
    TChangeOrderEvent OnChangeSeriesOrder;
    // The "Print" page: the print preview embedded with the chart, made on
    // the page's first visit.
    TChartPreview* PreviewPage = nullptr;

    // The tree layout (tree and splitter shown).
    bool TreeVisible() const;
    void SetTreeVisible(bool Value);

    // The help file of the chart's mode when ceHelp is in Options (none
    // without); a help file adds the help border icon.
    void CheckHelpFile();
    // The series of the list's selected row, or nil.
    TChartSeries* SelectedSeries() const;
    // Sets the series buttons' states from the list, the chart and Options.
    void LBSeriesRefreshButtons();
    // Selects the series in the list and opens the "Series" page on it.
    void LBSeriesEditSeries();

    // --- handlers named by the form resource
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void BCloseClick(TObject* Sender);
    void MainPageChange(TObject* Sender);
    void LBSeriesClick(TObject* Sender);
    void BMoveUPClick(TObject* Sender);
    void BMoveDownClick(TObject* Sender);

private:
    void FillSeriesList();
    void ReadPlacement();
    void OpenDefaultTab();
    void SwapSelected(int Delta);
    void ShowPrintPage();
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TCustomChart* FChart = nullptr;
};

// The default tab's sheet for a tab value 0..8 (cetMain..cet3D) of SubPage.
TTabSheet* ChartEditorSubTab(TChartEditForm* Form, int Index);
