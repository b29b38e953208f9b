// PlotEditCha: the chart editor form, TChartEditForm: the chart's parts on
// pages ("Chart" with its nine sub-pages, "Series", "Data", "Tools", "Export",
// "Print"), the series list with its buttons and groups, the data grid, the
// tree layout, and the window placement kept in the editor's per-user
// registry key. The chart pages are found by their registered class names and
// the series page through a factory its unit installs; a page whose unit is
// not linked stays empty.
#pragma once

#include "chart/editors/editor/PlotChartListening.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

#include <functional>
#include <memory>
#include <vector>

class TButton;
class TChartGrid;
class TChartGridNavigator;
class TChartListBox;
class TCustomForm;
class TFormPlotTools;
class TMenuItem;
class TPopupMenu;
class TStrings;
class TTreeNode;
class TWinControl;
class TCheckBox;
class TCheckListBox;
class TCustomChart;
class TChartAxis;
class TChartSeries;
class TChartTitle;
class TChartWall;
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

// The series page as the chart editor drives it. The series page's unit
// installs PlotEditorPageHooks().SeriesPage; without it the "Series" tab stays
// empty.
class TChartEditorSeriesPage {
public:
    enum TTab { General, Marks, MarksSymbol, DataSource };
    virtual ~TChartEditorSeriesPage() = default;
    // The page's form (owned by the editor).
    virtual TCustomForm* Form() const = 0;
    // The page's series combo, which the series list mirrors.
    virtual TStrings* SeriesItems() const = 0;
    virtual void SetSeriesIndex(int Index) = 0;
    // Before the first show: the list box it follows and the tabs it offers.
    virtual void Configure(TChartListBox* List, bool DataSourceTab, bool GeneralTab, bool MarksTab,
                           bool Persistent) = 0;
    // Before its first show: the series it is shown with, so that its show
    // runs as for any series; SetCBSeries builds the page for it.
    virtual void TakeSeries(TChartSeries* Series) = 0;
    // Takes the series of its series combo's selection (SetCBSeries).
    virtual void SetCBSeries() = 0;
    // Refills its axis lists.
    virtual void FillAxes() = 0;
    // Whether its data-source page lets it close or change tab.
    virtual bool CheckCanClose() = 0;
    // Drops its series and the forms embedded for it.
    virtual void ForgetSeries() = 0;
    // Makes a tab active and fills it as a user's tab change does.
    virtual void OpenTab(TTab Tab) = 0;
    // Fills its current tab again.
    virtual void RefreshTab() = 0;
};

// What the chart editor asks of pages it cannot name: each page's unit fills
// its entry (at its start-up, or in a static initialiser: the record is made
// on first use).
struct TPlotEditorPageHooks {
    // Creates the series page with the editor as owner.
    std::function<std::unique_ptr<TChartEditorSeriesPage>(TChartEditForm* Editor)> SeriesPage;
    // The axis page calls Handler after its "Horizontal" box changed an axis.
    std::function<void(TCustomForm* AxisPage, TNotifyEvent Handler)> AxisChangeHorizontal;
    // Tree layout: the axis or titles page takes the element at its list
    // position and returns its control to be shown in the tree's panel.
    std::function<TWinControl*(TCustomForm* Page, TObject* Element, int Position)> AxisPart;
    std::function<TWinControl*(TCustomForm* Page, TObject* Element, int Position)> TitlePart;
    // The 3D page re-checks its controls each time its tab becomes active.
    std::function<void(TCustomForm* Page)> Recheck3D;
    // The export page enables its buttons anew each time it is shown.
    std::function<void(TCustomForm* Page)> ExportShown;
};
TPlotEditorPageHooks& PlotEditorPageHooks();
// Fills the hooks still empty with this library's pages and keeps the chart
// pages registered; every editor form calls it when it is made.
void PlotEditChaPagesInstall();
// The registered form classes of the "Chart" sub-pages by tab position
// (General "TFormPlotGeneral" ... 3D "TFormPlot3D"; none for the series
// list), and of the export page.
extern const char* PlotEditorSubPageClasses[9];
extern const char* PlotEditorExportPageClass;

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
    // Gives moved sheets back and keeps the window placement (FormDestroy)
    // before the controls go.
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
    TSplitter* GroupsSplitter = nullptr;
    TPanel* PanelSeriesList = nullptr;   // the list and its buttons, right of the groups
    // The series list (made at creation in the place the resource keeps for it).
    TChartListBox* LBSeries = nullptr;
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
    // The "Data" tab: the grid (made at creation), its navigator and toggles.
    TChartGrid* ChartGrid1 = nullptr;
    TChartGridNavigator* ChartGridNavigator1 = nullptr;
    TPanel* PanelData = nullptr;
    TSpeedButton* SBLabels = nullptr;
    TSpeedButton* SBColors = nullptr;
    TSpeedButton* SB3D = nullptr;
    TSpeedButton* SBXValues = nullptr;
    TPopupMenu* PopupData = nullptr;
    TMenuItem* MIEditColor = nullptr;
    TMenuItem* MIDefaultColor = nullptr;
    TMenuItem* MINullPoint = nullptr;
    TMenuItem* MISeparator1 = nullptr;
    TMenuItem* MIAppendRow = nullptr;
    TMenuItem* MIDeleteRow = nullptr;
    TMenuItem* MISeparator2 = nullptr;
    TMenuItem* MITextFont = nullptr;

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
    // A TChartEditorSeriesPage::TTab the series page opens on once the
    // editor shows on EditedSeries, or -1.
    int OpenSeriesTabOnShow = -1;
    AnsiString HelpFile;
    // Passed on from the series list when the user exchanges two series.
    TChangeOrderEvent OnChangeSeriesOrder;
    // The "Print" page: the print preview embedded with the chart, made on
    // the page's first visit.
    TChartPreview* PreviewPage = nullptr;
    // The "Series" page, made on first use (nil while none, or when no
    // series page is installed).
    TChartEditorSeriesPage* SeriesPage() const { return FSeriesPage.get(); }
    // The "Tools" and "Export" pages, made on their tab's first visit.
    TFormPlotTools* ToolsPage = nullptr;
    TCustomForm* ExportPage = nullptr;
    // The form of a "Chart" sub-tab (nil until its first visit or when its
    // unit is not linked).
    TCustomForm* SubPageForm(TTabSheet* Tab) const;

    // --- the tree layout
    bool TreeVisible() const;
    void SetTreeVisible(bool Value);
    TPanel* TreePanel = nullptr;
    TTreeNode* SeriesNode = nullptr;
    TTreeNode* ToolsNode = nullptr;
    int WidthBeforeTree = 0;
    // Builds the tree of the chart's parts (the form must have a chart).
    void FillTree();
    // Gives every moved sheet and control back to its place; safe to call
    // again and whatever went wrong half-way.
    void RestoreTree();

    // The help file of the chart's mode when ceHelp is in Options (none
    // without); a help file adds the help border icon and the Help button.
    void CheckHelpFile();
    // The series of the list's selected row, or nil.
    TChartSeries* SelectedSeries() const;
    // Sets the series buttons' states from the list, the chart and Options.
    void LBSeriesRefreshButtons();
    // Selects the series in the list and opens the "Series" page on it.
    void LBSeriesEditSeries();
    // Builds or refreshes the series page.
    void SetTabSeries();
    // Opens the "Chart" page's tab Tab, its page made when missing, on
    // Element when it is an axis or a title (a page made earlier for another
    // axis or title takes this one).
    void OpenChartPage(TTabSheet* Tab, TObject* Element = nullptr);
    // Stops every running series animation of the chart.
    void StopAnimations();

    // --- handlers named by the form resource
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormResize(TObject* Sender);
    void BCloseClick(TObject* Sender);
    void ButtonHelpClick(TObject* Sender);
    void MainPageChange(TObject* Sender);
    void MainPageChanging(TObject* Sender, bool& AllowChange);
    void SubPageChange(TObject* Sender);
    void SubPageChanging(TObject* Sender, bool& AllowChange);
    void LBSeriesClick(TObject* Sender);
    void BMoveUPClick(TObject* Sender);
    void BMoveDownClick(TObject* Sender);
    void BAddSeriesClick(TObject* Sender);
    void BDeleteSeriesClick(TObject* Sender);
    void BRenameSeriesClick(TObject* Sender);
    void BCloneSeriesClick(TObject* Sender);
    void BChangeTypeSeriesClick(TObject* Sender);
    void CBNamesClick(TObject* Sender);
    void LBSeriesOtherItemsChange(TObject* Sender);
    void LBSeriesRefresh(TObject* Sender);
    void LBSeriesDblClickSeries(TObject* Sender, int Index);
    void LBSeriesChangeOrder(TObject* Sender, TChartSeries* Series1, TChartSeries* Series2);
    void AxisNotifyCustom(TObject* Sender);
    void PopupDataPopup(TObject* Sender);
    void MIEditColorClick(TObject* Sender);
    void MIDefaultColorClick(TObject* Sender);
    void MINullPointClick(TObject* Sender);
    void MIAppendRowClick(TObject* Sender);
    void MIDeleteRowClick(TObject* Sender);
    void MITextFontClick(TObject* Sender);
    void SBLabelsClick(TObject* Sender);
    void SBColorsClick(TObject* Sender);
    void SB3DClick(TObject* Sender);
    void SBXValuesClick(TObject* Sender);
    void GridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Groups.
    void FillGroups();
    void GroupsClick(TObject* Sender);
    void GroupsClickCheck(TObject* Sender);
    void BAddGroupClick(TObject* Sender);
    void BDeleteGroupClick(TObject* Sender);
    void BRenameGroupClick(TObject* Sender);
    void GroupsDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void GroupsDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    // Tree.
    void TreeChange(TObject* Sender, TTreeNode* Node);
    void TreeChanging(TObject* Sender, TTreeNode* Node, bool& AllowChange);
    void ToolAdded(TObject* Sender, TPlotCustomTool* Tool);
    void ToolDeleted(TObject* Sender, TPlotCustomTool* Tool);

private:
    void ReadPlacement();
    void OpenDefaultTab();
    void ShowPrintPage();
    void ShowToolsPage();
    void ShowExportPage();
    void ShowDataPage();
    void HighlightActive(TPageControl* Pages, bool On);
    void AfterSeriesGone();
    // The point of the grid's current cell: its series and index (nil, -1 when none).
    TChartSeries* GridPoint(int& Index) const;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    // Tree layout.
    TTreeNode* NodeOf(TObject* Data) const;
    void SelectNodeOf(TObject* Data);
    void ClearTreePanel(TWinControl* Keep = nullptr);
    void MoveIntoTree(TWinControl* Control);
    void FillSeriesNodes();
    int SeriesNodeCount() const;
    // A series retitled anywhere (the list's in-place editor, the series
    // page) gives its tree node the new text.
    void ChartSeriesEvent(int Event, TChartSeries* Series);

    TCustomChart* FChart = nullptr;
    std::unique_ptr<TChartEditorSeriesPage> FSeriesPage;
    TCustomForm* FSubForms[9] = {};
    bool FTreeBuilt = false;
    bool FInTreeChange = false;
    TPlotChartListening FListening{this, [this](int Event, TChartSeries* Series) { ChartSeriesEvent(Event, Series); }};
    // Controls moved into the tree's panel, with the place they came from.
    struct TMoved {
        TWinControl* Control;
        TWinControl* Parent;
        int Align;
    };
    std::vector<TMoved> FMoved;
};

// The default tab's sheet for a tab value 0..8 (cetMain..cet3D) of SubPage.
TTabSheet* ChartEditorSubTab(TChartEditForm* Form, int Index);
