// PlotEditCha: the chart editor form.
#include "chart/editors/editor/PlotEditCha.h"

#include "chart/editors/editor/PlotEditTools.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/editor/PlotPrevi.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotProcs.h"
#include "chart/tools/PlotTools.h"
#include "chart/tools/RazAradeGrid.h"
#include "platform/services/Dialogs.h"
#include "platform/win/DialogService.h"
#include "platform/win/Menus.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/CheckLst.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/WinUser.h"

#include <algorithm>

// Called at two moments: with a null tab while the form is being shown, and with TabChart each
// time the chart tab comes to the front.
std::vector<TPlotOnShowEditor> PlotOnShowEditor;
// Shows the CBNames check box at run time too; otherwise it appears only for a chart that is being
// designed.
bool PlotSeriesNamesRuntime = false;
// The hooks live in a function static, built on first use, so another unit can install them during
// its own static initialisation whatever the link order. A hook may stay empty: the form tests
// each one before calling it.
TPlotEditorPageHooks& PlotEditorPageHooks() {
    static TPlotEditorPageHooks hooks;
    return hooks;
}
// Indexed like ChartEditorSubTab and FSubForms. Entry 0 is null because the series list sits on
// the form itself. The classes are looked up by name on the first visit, so this unit need not
// know them, and a tab whose class is not registered stays empty.
const char* PlotEditorSubPageClasses[9] = {nullptr,          "TFormPlotGeneral", "TFormPlotAxis",
                                           "TFormPlotTitle", "TFormPlotLegend",  "TFormPlotPanel",
                                           "TFormPlotPage",  "TFormPlotWall",    "TFormPlot3D"};
const char* PlotEditorExportPageClass = "TPlotExportForm";

namespace {
const bool gChartEditForm = RegisterFormResource("TChartEditForm",
#include "PlotEditCha.dfm.inc"
);

// Reached by name by the editor's openers; the form names these classes.
const bool gPlotEditChaClasses = (RegisterClasses({TChartEditForm::StaticClass(), TPageControl::StaticClass(),
                                        TTabSheet::StaticClass(), TTreeView::StaticClass(), TSplitter::StaticClass(),
                                        TPanel::StaticClass(), TCheckListBox::StaticClass(), TListBox::StaticClass(),
                                        TSpeedButton::StaticClass(), TButton::StaticClass(),
                                        TCheckBox::StaticClass(), TPopupMenu::StaticClass(),
                                        TMenuItem::StaticClass()}),
                       true);

// Where the help files of the chart engine were installed: one value a file
// name under this per-user key, holding its folder.
const char* const kHelpFoldersKey = "\\Software\\KW4170\\Chart\\Help";

// Joins the stored folder and the file name, so a folder C:\Help and the name a.hlp give
// C:\Help\a.hlp. A missing key, a missing value, an empty folder or a value that is not a string
// give an empty result. Whether the file exists is not tested.
AnsiString RegisteredHelpFile(const AnsiString& name) {
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(kHelpFoldersKey) || !registry.ValueExists(name)) return AnsiString();
    try {
        const AnsiString folder = registry.ReadString(name);
        return folder.IsEmpty() ? AnsiString() : folder + "\\" + name;
    } catch (const ERegistryException&) {
        return AnsiString();
    }
}

// The default sizes are kept as message texts, so both texts have to stay plain whole numbers or
// StrToInt raises.
int DefaultEditorWidth() { return StrToInt(PlotMsg_DefaultEditorSize); }
int DefaultEditorHeight() { return StrToInt(PlotMsg_DefaultEditorHeight); }

// A value that is missing or of another type leaves the current one.
bool ReadInt(TRegistry& registry, const AnsiString& name, int& value) {
    if (!registry.ValueExists(name)) return false;
    try {
        value = registry.ReadInteger(name);
        return true;
    } catch (const ERegistryException&) {
        return false;
    }
}


// Looks by name, ignoring case, from the third value list on. A null result means the series has
// no Z values, which disables the 3D grid button and its mouse shortcut.
TChartValueList* ZValues(TChartSeries* Series) {
    if (!Series) return nullptr;
    for (int t = 2; t < Series->ValuesList().Count(); ++t)
        if (SameText(Series->ValuesList().Get(t)->Name(), "Z")) return Series->ValuesList().Get(t);
    return nullptr;
}

TChartSeries* FirstSeries(TCustomChart* Chart) {
    return Chart && Chart->SeriesCount() > 0 ? Chart->Series(0) : nullptr;
}

// A tree node carries the object it stands for.
void* NodeData(TObject* Object) { return Object; }

// Translates a page of the editor but the controls that hold the user's data
// rather than texts of the program: the cursor list, the titles' text, the
// legend title's text and the series page's list of series.
void TranslatePage(TCustomForm* Page) {
    // A page has only some of these controls: a name that is not found gives null and is skipped.
    std::vector<TControl*> keep;
    for (const char* name : {"CBCursor", "MText", "MemoText", "CBSeries"})
        if (auto* c = dynamic_cast<TControl*>(Page->FindComponent(name))) keep.push_back(c);
    PlotTranslateControl(Page, keep);
}
// The counterpart of NodeData. The void pointer was made from a TObject pointer, so it has to be
// read back as exactly that; callers then use dynamic_cast to learn what the node stands for.
TObject* NodeObject(TTreeNode* Node) { return Node ? static_cast<TObject*>(Node->Data()) : nullptr; }
}  // namespace

KW_IMPLEMENT_CLASS(TChartEditForm)
void TChartEditForm::DescribeClass(TClassBuilder<TChartEditForm>& c) {
    // The names of fields and methods have to match the form resource, which binds its components
    // and events by these strings.
    c.Field("Tree", &TChartEditForm::Tree);
    c.Field("TreeSplitter", &TChartEditForm::TreeSplitter);
    c.Field("MainPage", &TChartEditForm::MainPage);
    c.Field("TabChart", &TChartEditForm::TabChart);
    c.Field("SubPage", &TChartEditForm::SubPage);
    c.Field("TabSeriesList", &TChartEditForm::TabSeriesList);
    c.Field("TabGeneral", &TChartEditForm::TabGeneral);
    c.Field("TabAxis", &TChartEditForm::TabAxis);
    c.Field("TabTitle", &TChartEditForm::TabTitle);
    c.Field("TabLegend", &TChartEditForm::TabLegend);
    c.Field("TabPanel", &TChartEditForm::TabPanel);
    c.Field("TabPaging", &TChartEditForm::TabPaging);
    c.Field("TabWalls", &TChartEditForm::TabWalls);
    c.Field("Tab3D", &TChartEditForm::Tab3D);
    c.Field("TabSeries", &TChartEditForm::TabSeries);
    c.Field("TabData", &TChartEditForm::TabData);
    c.Field("TabTools", &TChartEditForm::TabTools);
    c.Field("TabExport", &TChartEditForm::TabExport);
    c.Field("TabPrint", &TChartEditForm::TabPrint);
    c.Field("PanelGroups", &TChartEditForm::PanelGroups);
    c.Field("Groups", &TChartEditForm::Groups);
    c.Field("GroupsSplitter", &TChartEditForm::GroupsSplitter);
    c.Field("PanelSeriesList", &TChartEditForm::PanelSeriesList);
    c.Field("BMoveUP", &TChartEditForm::BMoveUP);
    c.Field("BMoveDown", &TChartEditForm::BMoveDown);
    c.Field("BAddSeries", &TChartEditForm::BAddSeries);
    c.Field("BDeleteSeries", &TChartEditForm::BDeleteSeries);
    c.Field("BRenameSeries", &TChartEditForm::BRenameSeries);
    c.Field("BCloneSeries", &TChartEditForm::BCloneSeries);
    c.Field("BChangeTypeSeries", &TChartEditForm::BChangeTypeSeries);
    c.Field("BAddGroup", &TChartEditForm::BAddGroup);
    c.Field("BDeleteGroup", &TChartEditForm::BDeleteGroup);
    c.Field("BRenameGroup", &TChartEditForm::BRenameGroup);
    c.Field("CBNames", &TChartEditForm::CBNames);
    c.Field("PanBottom", &TChartEditForm::PanBottom);
    c.Field("ButtonHelp", &TChartEditForm::ButtonHelp);
    c.Field("BClose", &TChartEditForm::BClose);
    c.Field("PanelData", &TChartEditForm::PanelData);
    c.Field("SBLabels", &TChartEditForm::SBLabels);
    c.Field("SBColors", &TChartEditForm::SBColors);
    c.Field("SB3D", &TChartEditForm::SB3D);
    c.Field("SBXValues", &TChartEditForm::SBXValues);
    c.Field("PopupData", &TChartEditForm::PopupData);
    c.Field("MIEditColor", &TChartEditForm::MIEditColor);
    c.Field("MIDefaultColor", &TChartEditForm::MIDefaultColor);
    c.Field("MINullPoint", &TChartEditForm::MINullPoint);
    c.Field("MISeparator1", &TChartEditForm::MISeparator1);
    c.Field("MIAppendRow", &TChartEditForm::MIAppendRow);
    c.Field("MIDeleteRow", &TChartEditForm::MIDeleteRow);
    c.Field("MISeparator2", &TChartEditForm::MISeparator2);
    c.Field("MITextFont", &TChartEditForm::MITextFont);
    c.Method("FormCreate", &TChartEditForm::FormCreate);
    c.Method("FormShow", &TChartEditForm::FormShow);
    c.Method("FormCloseQuery", &TChartEditForm::FormCloseQuery);
    c.Method("FormResize", &TChartEditForm::FormResize);
    c.Method("BCloseClick", &TChartEditForm::BCloseClick);
    c.Method("ButtonHelpClick", &TChartEditForm::ButtonHelpClick);
    c.Method("MainPageChange", &TChartEditForm::MainPageChange);
    c.Method("MainPageChanging", &TChartEditForm::MainPageChanging);
    c.Method("SubPageChange", &TChartEditForm::SubPageChange);
    c.Method("SubPageChanging", &TChartEditForm::SubPageChanging);
    c.Method("LBSeriesClick", &TChartEditForm::LBSeriesClick);
    c.Method("BMoveUPClick", &TChartEditForm::BMoveUPClick);
    c.Method("BMoveDownClick", &TChartEditForm::BMoveDownClick);
    c.Method("BAddSeriesClick", &TChartEditForm::BAddSeriesClick);
    c.Method("BDeleteSeriesClick", &TChartEditForm::BDeleteSeriesClick);
    c.Method("BRenameSeriesClick", &TChartEditForm::BRenameSeriesClick);
    c.Method("BCloneSeriesClick", &TChartEditForm::BCloneSeriesClick);
    c.Method("BChangeTypeSeriesClick", &TChartEditForm::BChangeTypeSeriesClick);
    c.Method("CBNamesClick", &TChartEditForm::CBNamesClick);
    c.Method("PopupDataPopup", &TChartEditForm::PopupDataPopup);
    c.Method("MIEditColorClick", &TChartEditForm::MIEditColorClick);
    c.Method("MIDefaultColorClick", &TChartEditForm::MIDefaultColorClick);
    c.Method("MINullPointClick", &TChartEditForm::MINullPointClick);
    c.Method("MIAppendRowClick", &TChartEditForm::MIAppendRowClick);
    c.Method("MIDeleteRowClick", &TChartEditForm::MIDeleteRowClick);
    c.Method("MITextFontClick", &TChartEditForm::MITextFontClick);
    c.Method("SBLabelsClick", &TChartEditForm::SBLabelsClick);
    c.Method("SBColorsClick", &TChartEditForm::SBColorsClick);
    c.Method("SB3DClick", &TChartEditForm::SB3DClick);
    c.Method("SBXValuesClick", &TChartEditForm::SBXValuesClick);
    c.Method("GroupsClick", &TChartEditForm::GroupsClick);
    c.Method("GroupsClickCheck", &TChartEditForm::GroupsClickCheck);
    c.Method("BAddGroupClick", &TChartEditForm::BAddGroupClick);
    c.Method("BDeleteGroupClick", &TChartEditForm::BDeleteGroupClick);
    c.Method("BRenameGroupClick", &TChartEditForm::BRenameGroupClick);
    c.Method("GroupsDragOver", &TChartEditForm::GroupsDragOver);
    c.Method("GroupsDragDrop", &TChartEditForm::GroupsDragDrop);
    c.Method("TreeChange", &TChartEditForm::TreeChange);
    c.Method("TreeChanging", &TChartEditForm::TreeChanging);
}

TChartEditForm::TChartEditForm(TComponent* AOwner) : TForm(AOwner) {}

TChartEditForm::~TChartEditForm() {
    // The list mirrors the series page's combo: it lets go before the page.
    if (LBSeries) LBSeries->OtherItems = nullptr;
    // The page goes while the form's other controls still exist, because it was built around the
    // list box and the chart.
    FSeriesPage.reset();
    // Has to run before the chart is dropped: FormDestroy stores the placement only while FChart
    // is set.
    FormDestroy(this);
    SetChart(nullptr);
}

// Sets the defaults an opener may override afterwards and builds the controls that are created in
// code: the series list, the data grid and its navigator.
void TChartEditForm::FormCreate(TObject*) {
    PlotEditChaPagesInstall();
    // The default size is meant for 96 pixels per inch. A width of 600 at 120 pixels per inch
    // becomes 600 * 120 / 96 = 750.
    const int ppi = Screen->PixelsPerInch();
    SetWidth(DefaultEditorWidth() * ppi / 96);
    // The default height already counts 18 pixels for the title bar, so only the difference is
    // added: an SM_CYSIZE of 22 makes the form 4 pixels higher.
    SetHeight(DefaultEditorHeight() * ppi / 96 + GetSystemMetrics(SM_CYSIZE) - 18);
    FChart = nullptr;
    SetCaption("");
    // -1 stands for no tab asked for; FormShow then selects the first series instead of opening a
    // page.
    DefaultTab = -1;
    Options = eoAll;
    HideTabs = TChartEditorHiddenTabs{};
    // The series list.
    LBSeries = new TChartListBox(this);
    static_cast<TComponent*>(LBSeries)->SetName("LBSeries");
    // Between the group buttons and the series buttons; it narrows as the groups
    // panel on its left opens or widens.
    LBSeries->SetBounds(6, 28, 270, 196);
    LBSeries->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    LBSeries->SetParent(PanelSeriesList);
    // The list is not part of the form resource, so its events are connected here.
    LBSeries->OnClick = TNotifyEvent(this, &TChartEditForm::LBSeriesClick);
    LBSeries->OnRefresh = TNotifyEvent(this, &TChartEditForm::LBSeriesRefresh);
    LBSeries->OnOtherItemsChange = TNotifyEvent(this, &TChartEditForm::LBSeriesOtherItemsChange);
    LBSeries->OnDblClickSeries = TDblClickSeriesEvent(this, &TChartEditForm::LBSeriesDblClickSeries);
    LBSeries->OnChangeOrder = TListChangeOrderEvent(this, &TChartEditForm::LBSeriesChangeOrder);
    // The data grid and its navigator.
    ChartGrid1 = new TChartGrid(this);
    static_cast<TComponent*>(ChartGrid1)->SetName("ChartGrid1");
    ChartGrid1->SetAlign(alClient);
    ChartGrid1->SetParent(TabData);
    ChartGrid1->SetPopupMenu(PopupData);
    ChartGrid1->OnMouseDown = TMouseEvent(this, &TChartEditForm::GridMouseDown);
    ChartGridNavigator1 = new TChartGridNavigator(this);
    static_cast<TComponent*>(ChartGridNavigator1)->SetName("ChartGridNavigator1");
    ChartGridNavigator1->SetBounds(0, 2, 160, 22);
    ChartGridNavigator1->SetParent(PanelData);
    ChartGridNavigator1->SetGrid(ChartGrid1);
    Tree->SetReadOnly(true);
    MainPage->SetActivePage(TabChart);
    SubPage->SetActivePage(TabSeriesList);
    // The stored preferences are only a start: TChartEditor::Execute and the editor panel
    // overwrite these flags after the form is created.
    RememberPosition = PlotReadBoolOption("RememberPosition", true);
    RememberSize = PlotReadBoolOption("RememberSize", true);
    SetTreeVisible(PlotReadBoolOption("TreeMode", false));
}

bool TChartEditForm::TreeVisible() const { return Tree->Visible(); }

// Only shows or hides the empty tree. The layout itself is built by FillTree, which FormShow calls
// when the tree is visible at that moment.
void TChartEditForm::SetTreeVisible(bool Value) {
    Tree->SetVisible(Value);
    TreeSplitter->SetVisible(Value);
}

void TChartEditForm::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    FListening.Removed(AComponent);
    if (AComponent == FChart) {
        FChart = nullptr;
        // While the form is being destroyed its child controls may already be going, so they are
        // left alone and only the pointer is cleared.
        if (!ComponentState().Contains(csDestroying)) {
            if (ChartGrid1) ChartGrid1->SetChart(nullptr);
            // Nothing left to edit, as without a chart.
            if (MainPage) MainPage->SetEnabled(false);
            if (SubPage) SubPage->SetEnabled(false);
        }
    }
    if (AComponent == ToolsPage) ToolsPage = nullptr;
    if (AComponent == ExportPage) ExportPage = nullptr;
    if (AComponent == PreviewPage) PreviewPage = nullptr;
    // A cleared slot makes SubPageChange build that page anew on the next visit.
    for (TCustomForm*& form : FSubForms)
        if (AComponent == form) form = nullptr;
    if (AComponent == LBSeries) LBSeries = nullptr;
    if (AComponent == ChartGrid1) ChartGrid1 = nullptr;
    if (AComponent == ChartGridNavigator1) ChartGridNavigator1 = nullptr;
}

// Everything after the first block also runs for an unchanged chart, so calling it again refreshes
// the list and the listener. FormShow's later work relies on FChart alone, not on how often this
// ran.
void TChartEditForm::SetChart(TCustomChart* Value) {
    if (FChart != Value) {
        if (FChart) FChart->RemoveFreeNotification(this);
        FChart = Value;
        if (FChart) FChart->FreeNotification(this);
    }
    // During destruction the form only detaches its listener and list; enabling pages or moving
    // the window would touch controls on their way out.
    if (ComponentState().Contains(csDestroying)) {
        FListening.ListenTo(nullptr);
        if (LBSeries) LBSeries->SetChart(nullptr);
        return;
    }
    FListening.ListenTo(FChart);
    if (LBSeries) LBSeries->SetChart(FChart);
    MainPage->SetEnabled(FChart != nullptr);
    SubPage->SetEnabled(FChart != nullptr);
    // RememberPosition and RememberSize must have their final values before a chart is assigned,
    // since this is where they take effect.
    if (FChart && (RememberPosition || RememberSize)) ReadPlacement();
}

void TChartEditForm::ReadPlacement() {
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(PlotEditorKey)) return;
    int value = 0;
    // Starts from the present bounds, so a value that is missing or unreadable keeps what the form
    // has.
    int left = Left(), top = Top(), width = Width(), height = Height();
    // Top is looked at only when Left was read. The position mode changes too, or the form's own
    // placement rule would move the window when it shows. Negative values are raised to 0.
    if (RememberPosition && ReadInt(registry, "Left", value)) {
        SetPosition(poDesigned);
        left = std::max(0, value);
        if (ReadInt(registry, "Top", value)) top = std::max(0, value);
    }
    if (RememberSize) {
        // No larger than the screen, as the system keeps a window: a stored size of
        // up to 2^31 would otherwise ask for a picture no memory holds.
        if (ReadInt(registry, "Width", value)) width = std::max(100, std::min(value, Screen->Width()));
        if (ReadInt(registry, "Height", value)) height = std::max(100, std::min(value, Screen->Height()));
        if (ReadInt(registry, "TreeWidth", value)) Tree->SetWidth(std::max(10, value));
    }
    // Only a corner off the screen is brought back, by the form's size.
    if (left > Screen->Width()) left = Screen->Width() - width;
    // With a screen height of 1080, a stored top of 1200 and a height of 500, top becomes 580. A
    // top of 1000 stays, although the lower part then lies below the screen.
    if (top > Screen->Height()) top = Screen->Height() - height;
    SetBounds(left, top, width, height);
}

// Undoes the tree layout and then stores the placement. Without a chart, or with both flags off,
// nothing is written.
void TChartEditForm::FormDestroy(TObject*) {
    // The tree layout gives every sheet back first: the width written below
    // is the one without the tree.
    RestoreTree();
    if (!FChart || !(RememberPosition || RememberSize)) return;
    // A settings store that cannot be written must not stop the form from closing.
    try {
        TRegistry registry;
        // Opens the key for writing and creates it if needed. The registry object itself is made
        // inside the try block, so a failure there is caught as well.
        if (!registry.OpenKey(PlotEditorKey, true)) return;
        if (RememberPosition) {
            registry.WriteInteger("Left", Left());
            registry.WriteInteger("Top", Top());
        }
        if (RememberSize) {
            // A width equal to the default is not written; the height is treated the same way. The
            // tree's width is stored only when the tree is in use.
            if (Width() != DefaultEditorWidth()) registry.WriteInteger("Width", Width());
            if (Height() != DefaultEditorHeight()) registry.WriteInteger("Height", Height());
            if (TreeVisible()) registry.WriteInteger("TreeWidth", Tree->Width());
        }
    } catch (const ERegistryException&) {
    }
}

void TChartEditForm::CheckHelpFile() {
    TBorderIcons icons = BorderIcons();
    // The help icon is removed first and put back only when a file was found, so a second call
    // with other options leaves no stale icon.
    icons >> biHelp;
    HelpFile = AnsiString();
    if (Options.Contains(ceHelp)) {
        const bool designing = FChart && FChart->ComponentState().Contains(csDesigning);
        HelpFile = RegisteredHelpFile(designing ? "RazArade7.hlp" : "RadOduv7.odu");
        if (!HelpFile.IsEmpty()) icons << biHelp;
    }
    SetBorderIcons(icons);
    // The button depends on the option alone. Without a registered file it is still shown, and its
    // click does nothing because HelpFile is empty.
    ButtonHelp->SetVisible(Options.Contains(ceHelp));
}

void TChartEditForm::ButtonHelpClick(TObject*) {
    if (HelpFile.IsEmpty()) return;
    THelpRequest request;
    request.HelpFile = HelpFile;
    request.Context = HelpContext;
    DialogService().Help(request);
}

TChartSeries* TChartEditForm::SelectedSeries() const { return LBSeries ? LBSeries->SelectedSeries() : nullptr; }

TTabSheet* ChartEditorSubTab(TChartEditForm* Form, int Index) {
    // The order has to follow TChartEditorTab from cetMain (0) to cet3D (8): the same number also
    // indexes FSubForms and PlotEditorSubPageClasses. Index 2, for instance, is TabAxis, cetAxis
    // and TFormPlotAxis alike. An index outside 0 to 8 gives null.
    const TTabSheet* tabs[] = {Form->TabSeriesList, Form->TabGeneral, Form->TabAxis, Form->TabTitle, Form->TabLegend,
                               Form->TabPanel,      Form->TabPaging,  Form->TabWalls, Form->Tab3D};
    return Index >= 0 && Index < 9 ? const_cast<TTabSheet*>(tabs[Index]) : nullptr;
}

// Starts at 1 because the series list has no form of its own. A tab that was not visited yet gives
// null, as its form is made on the first visit.
TCustomForm* TChartEditForm::SubPageForm(TTabSheet* Tab) const {
    for (int i = 1; i < 9; ++i)
        if (ChartEditorSubTab(const_cast<TChartEditForm*>(this), i) == Tab) return FSubForms[i];
    return nullptr;
}

// Prepares the form for its chart in a fixed order: tabs are hidden before the tree is built,
// since the tree lists only visible tabs, and the tree exists before a page is opened, since
// opening one also selects its node.
void TChartEditForm::FormShow(TObject*) {
    if (!FChart) return;
    // 1. Names and glyphs.
    CBNames->SetVisible(FChart->ComponentState().Contains(csDesigning) || PlotSeriesNamesRuntime);
    PlotLoadArrowBitmaps(BMoveUP->Glyph(), BMoveDown->Glyph());
    // 2. Tools only when there are tools to add.
    TabTools->SetTabVisible(PlotToolTypes && PlotToolTypes->Count() > 0);
    // 3. The list and the caption.
    LBSeries->SetChart(FChart);
    // A caption set by the opener wins; only an empty one is replaced by a text with the chart's
    // name.
    if (Caption().IsEmpty()) SetCaption(Format(PlotMsg_Editing, FChart->Name()));
    // 4. Hidden tabs.
    const std::pair<TChartEditorTab, TTabSheet*> hidden[] = {
        {cetMain, TabSeriesList}, {cetGeneral, TabGeneral},   {cetAxis, TabAxis},         {cetTitles, TabTitle},
        {cetLegend, TabLegend},   {cetPanel, TabPanel},       {cetPaging, TabPaging},     {cetWalls, TabWalls},
        {cet3D, Tab3D},           {cetSeriesData, TabData},   {cetExport, TabExport},     {cetTools, TabTools},
        {cetPrintPreview, TabPrint}, {cetAllSeries, TabSeries}};
    // This only hides tabs. One that was hidden above, such as the tools tab without tool types,
    // is not brought back.
    for (const auto& [tab, sheet] : hidden)
        if (HideTabs.Contains(tab)) sheet->SetTabVisible(false);
    bool anySub = false;
    for (int i = 0; i < SubPage->PageCount(); ++i) anySub = anySub || SubPage->Pages(i)->TabVisible();
    // With each chart sub-tab hidden, the chart tab would be an empty frame, so it goes too.
    if (!anySub) TabChart->SetTabVisible(false);
    // 5. Listeners of the editor.
    for (TPlotOnShowEditor proc : PlotOnShowEditor) proc(this, nullptr);
    // 6. The tree layout.
    if (TreeVisible()) FillTree();
    // 7. The first page.
    if (DefaultTab != -1) OpenDefaultTab();
    // 8. Groups.
    const bool groups = Options.Contains(ceGroups);
    ShowControls(groups, {BAddGroup, BDeleteGroup, BRenameGroup, PanelGroups, GroupsSplitter});
    if (groups) FillGroups();
    else CBNames->SetLeft(LBSeries->Left());
    // 9. The element to open on.
    auto selectFirst = [this] {
        // In a multi-select list the item index is only the focused row, so the row also has to be
        // marked as selected. An empty list just refreshes the buttons.
        if (LBSeries->Items()->Count() > 0) {
            if (LBSeries->CanFocus()) LBSeries->SetFocus();
            LBSeries->SetItemIndex(0);
            if (LBSeries->MultiSelect()) LBSeries->SetSelected(0, true);
        }
        LBSeriesRefreshButtons();
    };
    // An edited series takes precedence over an edited tool, and both over selecting the first
    // row. A default tab that was asked for suppresses that last choice.
    if (EditedSeries) {
        LBSeries->SetSelectedSeries(EditedSeries);
        LBSeriesEditSeries();
        if (OpenSeriesTabOnShow >= 0 && FSeriesPage)
            FSeriesPage->OpenTab(static_cast<TChartEditorSeriesPage::TTab>(OpenSeriesTabOnShow));
    } else if (EditedTool && TabTools->TabVisible()) {
        // ShowToolsPage, reached through MainPageChange, selects EditedTool and then clears it.
        MainPage->SetActivePage(TabTools);
        MainPageChange(MainPage);
    } else if (DefaultTab == -1) {
        selectFirst();
    }
    // 10. The series list when it is the page in front.
    const bool listInFront = MainPage->ActivePage() == TabChart && TabChart->TabVisible() &&
                             SubPage->ActivePage() == TabSeriesList && TabSeriesList->TabVisible();
    // The series list is still in front when no other page was opened above. cetSeriesGeneral and
    // cetSeriesMarks end here because OpenDefaultTab has no page for them: they are tabs inside
    // the series page, which has to be opened first.
    if (listInFront) {
        if (LBSeries->Items()->Count() == 0) {
            LBSeriesRefreshButtons();
        } else if (DefaultTab == cetSeriesGeneral || DefaultTab == cetSeriesMarks) {
            LBSeriesEditSeries();
            if (FSeriesPage)
                FSeriesPage->OpenTab(DefaultTab == cetSeriesGeneral ? TChartEditorSeriesPage::General
                                                                    : TChartEditorSeriesPage::Marks);
        } else {
            selectFirst();
        }
    } else {
        LBSeriesRefreshButtons();
    }
    // The tabs the editor opens on are in front without a change of tab:
    // each page control's front tab, and only it, is marked from the start.
    if (HighLightTabs)
        for (TPageControl* pages : {MainPage, SubPage})
            for (int i = 0; i < pages->PageCount(); ++i)
                pages->Pages(i)->SetHighlighted(pages->Pages(i) == pages->ActivePage());
}

// Opens the page of DefaultTab, or the nearest visible one when a chart sub-tab is hidden. The
// change handlers are called by hand because they are what fills a page.
void TChartEditForm::OpenDefaultTab() {
    auto openMain = [this](TTabSheet* sheet) {
        MainPage->SetActivePage(sheet);
        MainPageChange(MainPage);
    };
    switch (DefaultTab) {
    case cetSeriesData: openMain(TabData); return;
    case cetExport: openMain(TabExport); return;
    case cetTools: openMain(TabTools); return;
    case cetPrintPreview: openMain(TabPrint); return;
    default: break;
    }
    if (DefaultTab < cetMain || DefaultTab > cet3D) return;
    // Searches from the wanted tab upwards and then downwards. For cetTitles (3) with tabs 3 and 4
    // hidden, tab 5 is taken if visible; with 3 to 8 all hidden, the search goes on with 2, 1 and
    // 0.
    int found = -1;
    for (int i = DefaultTab; i <= cet3D && found < 0; ++i)
        if (ChartEditorSubTab(this, i)->TabVisible()) found = i;
    for (int i = DefaultTab - 1; i >= cetMain && found < 0; --i)
        if (ChartEditorSubTab(this, i)->TabVisible()) found = i;
    if (found >= 0) {
        // The tab that was really opened replaces the wish, so the rest of FormShow works with it.
        DefaultTab = found;
        MainPage->SetActivePage(TabChart);
        SubPage->SetActivePage(ChartEditorSubTab(this, found));
        MainPageChange(MainPage);
        SubPageChange(SubPage);
        return;
    }
    // Reached when no chart sub-tab is visible at all: the first visible main page of this list
    // opens instead.
    for (TTabSheet* sheet : {TabData, TabTools, TabExport, TabPrint})
        if (sheet->TabVisible()) {
            openMain(sheet);
            return;
        }
}

void TChartEditForm::HighlightActive(TPageControl* Pages, bool On) {
    if (TTabSheet* tab = Pages ? Pages->ActivePage() : nullptr) tab->SetHighlighted(On);
}

void TChartEditForm::MainPageChanging(TObject*, bool& AllowChange) {
    // The series page may refuse to be left, for instance when its data-source form does not agree
    // to close. The highlight is taken off only when the change goes ahead, so it stays on the tab
    // that remains in front.
    AllowChange = !FSeriesPage || FSeriesPage->CheckCanClose();
    if (AllowChange && HighLightTabs) HighlightActive(MainPage, false);
}

void TChartEditForm::MainPageChange(TObject*) {
    if (HighLightTabs) HighlightActive(MainPage, true);
    TTabSheet* tab = MainPage->ActivePage();
    // Keeps the tree in step when the page was changed from elsewhere. During a change that began
    // in the tree this is skipped, or the selection would jump away from the node just chosen.
    if (FTreeBuilt && !FInTreeChange) SelectNodeOf(tab);
    // Each page is built or refreshed here when it comes to the front, so the cost of a page never
    // opened is not paid.
    if (tab == TabSeries)
        SetTabSeries();
    else if (tab == TabData)
        ShowDataPage();
    else if (tab == TabTools)
        ShowToolsPage();
    else if (tab == TabExport)
        ShowExportPage();
    else if (tab == TabPrint)
        ShowPrintPage();
    else if (tab == TabChart)
        for (TPlotOnShowEditor proc : PlotOnShowEditor) proc(this, TabChart);
}

// Never refuses: the sub-pages have no close query, so only the highlight is handled.
void TChartEditForm::SubPageChanging(TObject*, bool&) {
    if (HighLightTabs) HighlightActive(SubPage, false);
}

void TChartEditForm::SubPageChange(TObject* Sender) {
    if (HighLightTabs) HighlightActive(SubPage, true);
    TTabSheet* tab = SubPage->ActivePage();
    // Calls coming from the tree pass Tree as Sender, so only a change made on SubPage selects a
    // node.
    if (FTreeBuilt && !FInTreeChange && Sender == SubPage) SelectNodeOf(tab);
    if (!FChart || !tab) return;
    int index = -1;
    for (int i = 1; i < 9; ++i)
        if (ChartEditorSubTab(this, i) == tab) index = i;
    // The series list is index 0 and is not searched for, so it leaves index at -1 and ends here.
    if (index < 1) return;
    // A reference into FSubForms, so the form created below is stored in its slot without a
    // further assignment.
    TCustomForm*& form = FSubForms[index];
    if (!form) {
        TClass formClass = GetClass(PlotEditorSubPageClasses[index]);
        if (!formClass) return;
        // The object the page edits is the chart unless the tab has one of its own. Axis, title
        // and wall pages open on the element chosen beforehand, else on the left axis, the main
        // title or the left wall. This counts only when the page is created.
        TObject* element = FChart;
        switch (index) {
        case cetAxis: element = EditedAxis ? EditedAxis : FChart->LeftAxis(); break;
        case cetTitles: element = EditedTitle ? static_cast<TObject*>(EditedTitle) : FChart->Title(); break;
        case cetLegend: element = FChart->Legend(); break;
        case cetWalls: element = EditedWall ? static_cast<TObject*>(EditedWall) : FChart->LeftWall(); break;
        default: break;
        }
        form = NewFormOfClass(formClass, this);
        // Notification clears the slot when the page is freed, so no dangling pointer is left in
        // FSubForms.
        form->FreeNotification(this);
        if (index == cetAxis && PlotEditorPageHooks().AxisChangeHorizontal)
            PlotEditorPageHooks().AxisChangeHorizontal(form, TNotifyEvent(this, &TChartEditForm::AxisNotifyCustom));
        form->SetBorderIcons(TBorderIcons{});
        form->SetAlign(alClient);
        AddFormTo(form, tab, element);
        form->Realign();
        TranslatePage(form);
    }
    // Runs on every visit, the first included, because the chart may have changed since the page
    // was filled.
    if (index == cet3D && form && PlotEditorPageHooks().Recheck3D) PlotEditorPageHooks().Recheck3D(form);
}

void TChartEditForm::OpenChartPage(TTabSheet* Tab, TObject* Element) {
    auto* axis = dynamic_cast<TChartAxis*>(Element);
    auto* title = dynamic_cast<TChartTitle*>(Element);
    // Stored before the tabs change, so a page that is created by this call already opens on the
    // element. A page that existed before is switched by the hooks further down.
    if (axis) EditedAxis = axis;
    if (title) EditedTitle = title;
    MainPage->SetActivePage(TabChart);
    SubPage->SetActivePage(Tab);
    MainPageChange(MainPage);
    SubPageChange(SubPage);
    if (!FChart) return;
    // The positions are those of the axis page's list and of the tree.
    if (TCustomForm* page = FSubForms[cetAxis]; axis && page && PlotEditorPageHooks().AxisPart) {
        // The bottom axis, for example, is position 3. An axis that is not one of these six takes
        // its index in the chart's full axis list.
        const TChartAxis* standard[] = {FChart->LeftAxis(),   FChart->RightAxis(), FChart->TopAxis(),
                                        FChart->BottomAxis(), FChart->DepthAxis(), FChart->DepthTopAxis()};
        const auto* at = std::find(std::begin(standard), std::end(standard), axis);
        const int position =
            at != std::end(standard) ? static_cast<int>(at - std::begin(standard)) : FChart->Axes()->IndexOf(axis);
        PlotEditorPageHooks().AxisPart(page, axis, position);
    }
    if (TCustomForm* page = FSubForms[cetTitles]; title && page && PlotEditorPageHooks().TitlePart) {
        // Positions run from 0 for the title to 3 for the sub-foot, the order in which FillTree
        // adds the title nodes. A title that is none of the four is not passed on.
        const TChartTitle* titles[] = {FChart->Title(), FChart->SubTitle(), FChart->Foot(), FChart->SubFoot()};
        const auto* at = std::find(std::begin(titles), std::end(titles), title);
        if (at != std::end(titles)) PlotEditorPageHooks().TitlePart(page, title, static_cast<int>(at - std::begin(titles)));
    }
}

// Connected to the axis page when that is created; it makes the series page refill its axis combos
// if it exists already.
void TChartEditForm::AxisNotifyCustom(TObject*) {
    if (FSeriesPage) FSeriesPage->FillAxes();
}

// Builds the series page on the first call and connects it to the list; later calls only make it
// take the list's selection again. Without the hook the tab stays empty.
void TChartEditForm::SetTabSeries() {
    if (FSeriesPage) {
        FSeriesPage->SetCBSeries();
        return;
    }
    if (!PlotEditorPageHooks().SeriesPage) return;
    FSeriesPage = PlotEditorPageHooks().SeriesPage(this);
    if (!FSeriesPage) return;
    TCustomForm* page = FSeriesPage->Form();
    // From here on the list mirrors its rows into the page's combo. The destructor undoes this
    // link before it frees the page.
    LBSeries->OtherItems = FSeriesPage->SeriesItems();
    FSeriesPage->Configure(LBSeries, Options.Contains(ceDataSource), !HideTabs.Contains(cetSeriesGeneral),
                           !HideTabs.Contains(cetSeriesMarks), DssMode);
    page->SetBorderStyle(bsNone);
    page->SetBorderIcons(TBorderIcons{});
    page->SetParent(TabSeries);
    page->SetAlign(alClient);
    // The page gets its series before the list refills the shared items, and SetCBSeries comes
    // last, when the page is shown and translated and the combo has its rows.
    FSeriesPage->TakeSeries(LBSeries->SelectedSeries());
    LBSeries->FillSeries(LBSeries->SelectedSeries());
    page->Show();
    TranslatePage(page);
    FSeriesPage->SetCBSeries();
}

// Brings the page's combo to the row selected in the list after the mirrored items changed.
void TChartEditForm::LBSeriesOtherItemsChange(TObject*) {
    if (FSeriesPage && LBSeries) FSeriesPage->SetSeriesIndex(LBSeries->ItemIndex());
}

void TChartEditForm::ShowDataPage() {
    if (!ChartGrid1) return;
    ChartGrid1->SetChart(FChart);
    TChartSeries* first = FirstSeries(FChart);
    // A chart whose first series colours each point switches the colour column on. It is not
    // switched off for other charts, so a choice made by the user stays.
    if (first && first->ColorEachPoint()) ChartGrid1->SetShowColors(true);
    // The buttons are set from the grid, not the other way round, and only after the grid has its
    // chart.
    SBColors->SetDown(ChartGrid1->ShowColors());
    SBLabels->SetDown(ChartGrid1->ShowLabels());
    SB3D->SetDown(ChartGrid1->Grid3DMode());
    SB3D->SetEnabled(ZValues(first) != nullptr);
    // Down exactly when the grid shows the first series' X column.
    SBXValues->SetDown(first && HasNoMandatoryValues(first));
    // In the tree layout the focus stays where it is, so the user can go on moving through the
    // tree with the keyboard.
    if (!TreeVisible() && ChartGrid1->CanFocus()) ChartGrid1->SetFocus();
}

void TChartEditForm::GridMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int, int) {
    // Alt with the right button toggles the 3D grid. It asks for Z values first, the same
    // condition that enables the button.
    if (Button == mbRight && Shift.Contains(ssAlt) && ZValues(FirstSeries(FChart))) {
        SB3D->SetDown(!SB3D->Down());
        SB3DClick(SB3D);
    }
}

void TChartEditForm::SBLabelsClick(TObject*) { ChartGrid1->SetShowLabels(SBLabels->Down()); }
void TChartEditForm::SBColorsClick(TObject*) { ChartGrid1->SetShowColors(SBColors->Down()); }
void TChartEditForm::SB3DClick(TObject*) { ChartGrid1->SetGrid3DMode(SB3D->Down()); }
void TChartEditForm::SBXValuesClick(TObject*) { ChartGrid1->SetShowXValues(SBXValues->Down() ? cgsYes : cgsNo); }

// Translates the grid's current cell into a series and a point. Index is -1 whenever the result is
// null: for a column without a series, or a row that is no point of it, such as a row beyond its
// last value. The menu handlers rely on this and do nothing then.
TChartSeries* TChartEditForm::GridPoint(int& Index) const {
    Index = -1;
    if (!ChartGrid1) return nullptr;
    TChartSeries* s = ChartGrid1->CellSeries(ChartGrid1->Col());
    if (!s) return nullptr;
    const int index = ChartGrid1->CellPoint(ChartGrid1->Col(), ChartGrid1->Row());
    if (index < 0 || index >= s->Count()) return nullptr;
    Index = index;
    return s;
}

void TChartEditForm::PopupDataPopup(TObject*) {
    int index = -1;
    TChartSeries* s = GridPoint(index);
    MIEditColor->SetVisible(s != nullptr);
    MISeparator1->SetVisible(s != nullptr);
    // The point's own colour: the automatic one draws in the series' colour.
    const TColor color = s ? s->InternalColor(index) : clPlotAuto;
    // A point with its own colour offers both items; an automatic one hides the default colour
    // item, since it has that already; a null point hides the null item but can be set back to the
    // default.
    MIDefaultColor->SetVisible(s && color != clPlotAuto);
    MINullPoint->SetVisible(s && color != clNone);
}

void TChartEditForm::MIEditColorClick(TObject*) {
    int index = -1;
    TChartSeries* s = GridPoint(index);
    if (!s) return;
    TColor color = s->GetValueColor(index);
    // The dialog needs a real colour to start from, so a null or automatic point begins with the
    // colour of its series.
    if (color == clNone || color == clPlotAuto) color = s->GetSeriesColor();
    if (!EditColorDialog(this, color)) return;
    s->SetValueColor(index, color);
    ChartGrid1->Invalidate();
}

void TChartEditForm::MIDefaultColorClick(TObject*) {
    int index = -1;
    if (TChartSeries* s = GridPoint(index)) {
        // clPlotAuto takes away the point's own colour, so that it draws in the colour of its
        // series again.
        s->SetValueColor(index, clPlotAuto);
        ChartGrid1->Invalidate();
    }
}

void TChartEditForm::MINullPointClick(TObject*) {
    int index = -1;
    if (TChartSeries* s = GridPoint(index)) {
        // A null point is marked by the colour clNone; its values are not touched, so choosing the
        // default colour brings it back.
        s->SetValueColor(index, clNone);
        ChartGrid1->Invalidate();
    }
}

void TChartEditForm::MIAppendRowClick(TObject*) { ChartGrid1->AppendRow(); }
void TChartEditForm::MIDeleteRowClick(TObject*) { ChartGrid1->Delete(); }

void TChartEditForm::MITextFontClick(TObject*) {
    TFontDialog dialog(nullptr);
    dialog.SetFont(ChartGrid1->Font());
    if (!dialog.Execute()) return;
    ChartGrid1->Font()->Assign(dialog.Font());
    // TextHeight measures with the canvas font, so that has to be the new font before the row
    // height is computed. A text height of 16 gives rows of 18 pixels.
    ChartGrid1->Canvas()->Font()->Assign(ChartGrid1->Font());
    ChartGrid1->SetDefaultRowHeight(ChartGrid1->Canvas()->TextHeight("W") + 2);
}

void TChartEditForm::ShowToolsPage() {
    if (ToolsPage) {
        // The page is kept between visits, but tools may have been added or removed elsewhere, so
        // its list is read again.
        ToolsPage->Reload();
    } else {
        ToolsPage = NewForm<TFormPlotTools>(this);
        ToolsPage->FreeNotification(this);
        ToolsPage->OnAdded = TToolPageEvent(this, &TChartEditForm::ToolAdded);
        ToolsPage->OnDeleted = TToolPageEvent(this, &TChartEditForm::ToolDeleted);
        ToolsPage->SetAlign(alClient);
        AddFormTo(ToolsPage, TabTools, FChart);
    }
    // EditedTool is a request for one visit: cleared once served, it does not override what the
    // user selects later.
    if (EditedTool) {
        ToolsPage->SelectTool(EditedTool);
        EditedTool = nullptr;
    }
}

void TChartEditForm::ShowExportPage() {
    if (!ExportPage) {
        TClass formClass = GetClass(PlotEditorExportPageClass);
        // Without a registered export class the tab stays empty, and the next visit tries again.
        if (!formClass) return;
        ExportPage = NewFormOfClass(formClass, this);
        ExportPage->FreeNotification(this);
        ExportPage->SetAlign(alClient);
        AddFormTo(ExportPage, TabExport, FChart);
        // The export form also works as a dialog; embedded in a tab, its own close button has no
        // use.
        if (auto* close = dynamic_cast<TControl*>(ExportPage->FindComponent("BClose"))) close->Hide();
    }
    // Reset on each visit, as are the native tab's visibility and the hook's work below; only the
    // creation above happens once.
    if (auto* size = dynamic_cast<TCheckBox*>(ExportPage->FindComponent("CBFileSize"))) size->SetChecked(false);
    if (auto* native = dynamic_cast<TTabSheet*>(ExportPage->FindComponent("TabNative")))
        native->SetTabVisible(!HideTabs.Contains(cetExportNative));
    if (PlotEditorPageHooks().ExportShown) PlotEditorPageHooks().ExportShown(ExportPage);
}

void TChartEditForm::ShowPrintPage() {
    // The preview is built once. On later visits a repaint is enough to show the chart's present
    // state.
    if (PreviewPage) {
        PreviewPage->PreviewPanel()->Invalidate();
        return;
    }
    // The hourglass lasts until this object goes out of scope, so it covers the creation and
    // embedding of the preview.
    TScreenHourGlass wait;
    PreviewPage = new TChartPreview(this);
    PreviewPage->FreeNotification(this);
    PreviewPage->GBMargins->Hide();
    PreviewPage->PanelMargins->Hide();
    PreviewPage->HideCloseButton();
    PreviewPage->SetAlign(alClient);
    // The chart is converted to TCustomPlotPanel before it becomes an integer. Whoever reads the
    // number back has to cast to that same type, as another base class may lie at another address.
    AddFormTo(PreviewPage, TabPrint, reinterpret_cast<std::intptr_t>(static_cast<TCustomPlotPanel*>(FChart)));
}

void TChartEditForm::StopAnimations() {
    // Only tools that are animation tools and running are stopped, so calling this again, as
    // closing does through several paths, has no further effect.
    if (!FChart) return;
    for (int i = 0; i < FChart->Tools()->Count(); ++i)
        if (auto* anim = dynamic_cast<TSeriesAnimationTool*>(FChart->Tools()->Get(i)); anim && anim->Running())
            anim->Stop();
}

// A running animation steps inside its own message loop; it must end before
// the editor goes, or the loop would come back into freed pages.
void TChartEditForm::BCloseClick(TObject*) {
    StopAnimations();
    SetModalResult(mrCancel);
}

// The window's close box asks a modal form to close only once control is back
// in its own loop, which a running animation's loop holds: it stops first.
void TChartEditForm::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_CLOSE) StopAnimations();
    TForm::Dispatch(Message);
}

void TChartEditForm::FormCloseQuery(TObject*, bool& CanClose) {
    // Repeated here because a form can be asked to close without its button or close box. After
    // that the series page decides whether the form may go.
    StopAnimations();
    CanClose = !FSeriesPage || FSeriesPage->CheckCanClose();
}

void TChartEditForm::LBSeriesEditSeries() {
    TChartSeries* s = SelectedSeries();
    if (!s) return;
    // With the tree in place, selecting the node does the work: TreeChange moves the series sheet
    // into the tree's panel. Without it, the tab is changed directly.
    if (FTreeBuilt) {
        SelectNodeOf(s);
        return;
    }
    MainPage->SetActivePage(TabSeries);
    MainPageChange(MainPage);
}

void TChartEditForm::LBSeriesDblClickSeries(TObject*, int) { LBSeriesEditSeries(); }

void TChartEditForm::LBSeriesClick(TObject*) { LBSeriesRefreshButtons(); }
void TChartEditForm::LBSeriesRefresh(TObject*) { LBSeriesRefreshButtons(); }

void TChartEditForm::LBSeriesChangeOrder(TObject* Sender, TChartSeries* Series1, TChartSeries* Series2) {
    if (OnChangeSeriesOrder) OnChangeSeriesOrder(Sender, Series1, Series2);
}

// Decides which buttons apply to the present selection. It is called after nearly each change of
// the list, and also rebuilds the tree's series nodes when their number differs from the list's
// rows.
void TChartEditForm::LBSeriesRefreshButtons() {
    if (!LBSeries) return;
    TChartSeries* series = SelectedSeries();
    // False without a selected series, so the tests below never act on the empty style that stands
    // in for a missing one.
    const bool current = FChart && FChart->SeriesCount() > 0 && LBSeries->Enabled() && LBSeries->Visible() && series;
    // Renaming, cloning and moving need at most one selected row; deleting and changing the type
    // also work on several.
    const bool single = !LBSeries->MultiSelect() || LBSeries->SelCount() <= 1;
    // A series that comes from an ancestor form belongs to that form.
    const bool inherited = series && series->ComponentState().Contains(csAncestor);
    const TChartSeriesStyle style = series ? series->Style : TChartSeriesStyle{};
    BAddSeries->SetEnabled(Options.Contains(ceAdd));
    BDeleteSeries->SetEnabled(current && !inherited && Options.Contains(ceDelete) && !style.Contains(tssIsTemplate) &&
                              !style.Contains(tssDenyDelete));
    BRenameSeries->SetEnabled(current && single && Options.Contains(ceTitle));
    BChangeTypeSeries->SetEnabled(current && !inherited && Options.Contains(ceChange) &&
                                  !style.Contains(tssDenyChangeType));
    // The list can change a series' type by itself when it shows icons, so it follows the same
    // rule as the button.
    if (LBSeries->ShowSeriesIcon()) LBSeries->EnableChangeType = BChangeTypeSeries->Enabled();
    BCloneSeries->SetEnabled(current && single && Options.Contains(ceClone) && !style.Contains(tssIsTemplate) &&
                             !style.Contains(tssDenyClone));
    const int index = LBSeries->ItemIndex();
    // With three rows and index 2, 2 < 2 is false, so the last row cannot move down; index 0
    // cannot move up.
    BMoveDown->SetEnabled(current && single && index < LBSeries->Items()->Count() - 1);
    BMoveUP->SetEnabled(current && single && index > 0);
    const bool order = Options.Contains(ceOrderSeries);
    LBSeries->EnableDragSeries = order;
    BMoveUP->SetVisible(order);
    BMoveDown->SetVisible(order);
    if (FTreeBuilt && LBSeries->Enabled() && LBSeries->Visible() && LBSeries->Items()->Count() != SeriesNodeCount())
        FillSeriesNodes();
}

void TChartEditForm::BMoveUPClick(TObject*) { LBSeries->MoveCurrentUp(); }
void TChartEditForm::BMoveDownClick(TObject*) { LBSeries->MoveCurrentDown(); }

void TChartEditForm::BAddSeriesClick(TObject*) {
    // The tree layout may have moved the sheet out of its page control.
    if (TabSeries->Parent() != MainPage) ClearTreePanel();
    TChartSeries* added = LBSeries->AddSeriesGallery();
    // A function series takes its values from other data, so the user is led straight to its "Data
    // Source" tab.
    if (added && added->FunctionType()) {
        if (FTreeBuilt) {
            // The tree shows the series sheet through the new series' node.
            LBSeriesRefreshButtons();
            // The refresh above has to come first: it adds the new series' node, without which
            // nothing would be selected.
            SelectNodeOf(added);
        } else {
            MainPage->SetActivePage(TabSeries);
            MainPageChange(MainPage);
        }
        if (FSeriesPage) FSeriesPage->OpenTab(TChartEditorSeriesPage::DataSource);
    }
    if (LBSeries->CanFocus()) LBSeries->SetFocus();
    LBSeriesRefreshButtons();
}

// After the list lost or replaced series: the series page lets go of what it
// showed and takes the list's selection.
void TChartEditForm::AfterSeriesGone() {
    if (FSeriesPage) {
        // The page drops the old series before it asks for the new selection, so it does not go on
        // holding an object that was deleted.
        FSeriesPage->ForgetSeries();
        FSeriesPage->SetCBSeries();
    }
    LBSeriesRefreshButtons();
}

void TChartEditForm::BDeleteSeriesClick(TObject*) {
    if (LBSeries->DeleteSeries()) AfterSeriesGone();
}

void TChartEditForm::BRenameSeriesClick(TObject*) {
    // Taken before the rename so that its node can be found afterwards by the object, which stays
    // the same while its text changes.
    TChartSeries* s = SelectedSeries();
    if (LBSeries->RenameSeries() && FTreeBuilt && s)
        if (TTreeNode* node = NodeOf(s)) node->SetText(LBSeries->Items()->Strings(LBSeries->Items()->IndexOfObject(s)));
    // Only a free-standing editor sets its active control; one embedded in a panel has a parent
    // and leaves the focus to the form around it.
    if (!Parent() && LBSeries->CanFocus()) SetActiveControl(LBSeries);
}

void TChartEditForm::BCloneSeriesClick(TObject*) {
    LBSeries->CloneSeries();
    LBSeriesRefreshButtons();
}

void TChartEditForm::BChangeTypeSeriesClick(TObject*) {
    // A change of type puts another series object in place of the old one, so the page has to let
    // go of it just as after a deletion.
    LBSeries->ChangeTypeSeries();
    AfterSeriesGone();
}

void TChartEditForm::CBNamesClick(TObject*) { LBSeries->SetNames(CBNames->Checked()); }

void TChartEditForm::FormResize(TObject*) {
    // Follows the user's resizing, so RestoreTree gives back the matching width: 900 with a tree
    // of 150 and a splitter of 5 leaves 745.
    if (FTreeBuilt) WidthBeforeTree = Width() - Tree->Width() - TreeSplitter->Width();
}

// ===========================================================================
// Series groups

namespace {
// Null has two meanings: an index outside the list, or the row for all series, which carries no
// object. Callers that need to tell them apart test the index first.
TSeriesGroup* GroupOf(TCheckListBox* List, int Index) {
    if (Index < 0 || Index >= List->Items()->Count()) return nullptr;
    return dynamic_cast<TSeriesGroup*>(List->Items()->Objects(Index));
}
}  // namespace

// Rebuilds the group rows from the chart while keeping the selected position, then runs
// GroupsClick so that the series list follows.
void TChartEditForm::FillGroups() {
    if (!FChart) return;
    TChartSeriesList* list = FChart->SeriesList();
    const int old = Groups->ItemIndex();
    TStrings* items = Groups->Items();
    // A group with only some active series shows a greyed box, which the list has to allow.
    Groups->SetAllowGrayed(true);
    items->BeginUpdate();
    items->Clear();
    if (Options.Contains(ceGroupAll)) {
        items->Add(PlotMsg_All);
        // The row for all series is always row 0 when it exists; GroupsClickCheck counts on that.
        Groups->SetChecked(0, list->AllActive());
    }
    for (int i = 0; i < list->Groups()->Count(); ++i) {
        TSeriesGroup* group = list->Groups()->Get(i);
        const int row = items->AddObject(group->Name, group);
        const TSeriesGroupActive active = group->Active();
        Groups->SetState(row, active == gaYes ? cbChecked : active == gaNo ? cbUnchecked : cbGrayed);
    }
    items->EndUpdate();
    const int count = items->Count();
    // An empty list selects nothing, no earlier selection becomes row 0, and an old index past the
    // end is pulled back: 4 with three rows left gives 2.
    Groups->SetItemIndex(count == 0 ? -1 : old < 0 ? 0 : std::min(old, count - 1));
    GroupsClick(Groups);
}

void TChartEditForm::GroupsClick(TObject*) {
    TSeriesGroup* group = GroupOf(Groups, Groups->ItemIndex());
    // The row for all series passes null here, and for the same reason it can be neither deleted
    // nor renamed.
    LBSeries->SetGroup(group);
    BDeleteGroup->SetEnabled(group != nullptr);
    BRenameGroup->SetEnabled(group != nullptr);
    LBSeriesRefreshButtons();
}

void TChartEditForm::GroupsClickCheck(TObject*) {
    if (!FChart) return;
    const int index = Groups->ItemIndex();
    if (index < 0) return;
    TChartSeriesList* list = FChart->SeriesList();
    if (TSeriesGroup* group = GroupOf(Groups, index)) {
        const TCheckBoxState state = Groups->State(index);
        group->SetActive(state == cbChecked ? gaYes : state == cbUnchecked ? gaNo : gaSome);
        // One group's change can decide whether all series are active, so row 0 is brought up to
        // date.
        if (Options.Contains(ceGroupAll)) Groups->SetChecked(0, list->AllActive());
    } else {
        // No group behind the row means it is the one for all series.
        list->SetAllActive(Groups->Checked(index));
        LBSeries->UpdateSeries();
        // Every group's check mark follows its series.
        FillGroups();
    }
    LBSeries->Invalidate();
}

void TChartEditForm::BAddGroupClick(TObject*) {
    if (!FChart) return;
    AnsiString name;
    // Cancelling the question leaves the groups as they are.
    if (!InputQuery(PlotMsg_AddNewGroup, PlotMsg_GroupName, name)) return;
    TSeriesGroup* group = FChart->SeriesList()->AddGroup(name);
    FillGroups();
    // FillGroups kept the old position, so the new group is looked up by its object and selected.
    // GroupsClick is then called by hand to make the list follow.
    Groups->SetItemIndex(Groups->Items()->IndexOfObject(group));
    GroupsClick(Groups);
}

void TChartEditForm::BRenameGroupClick(TObject*) {
    const int index = Groups->ItemIndex();
    TSeriesGroup* group = GroupOf(Groups, index);
    if (!group) return;
    AnsiString name = Groups->Items()->Strings(index);
    if (!InputQuery(PlotMsg_ChangeGroupName, PlotMsg_GroupName, name)) return;
    group->Name = name;
    FillGroups();
}

void TChartEditForm::BDeleteGroupClick(TObject*) {
    const int index = Groups->ItemIndex();
    TSeriesGroup* group = GroupOf(Groups, index);
    if (!group || !PlotYesNoDelete(Groups->Items()->Strings(index), this)) return;
    // The series list lets go of the group before it is deleted, or it would keep filtering by an
    // object that no longer exists.
    LBSeries->SetGroup(nullptr);
    delete group;
    FillGroups();
}

void TChartEditForm::GroupsDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    Accept = false;
    auto* list = dynamic_cast<TChartListBox*>(Source);
    if (!list) return;
    // Gives -1 below the last row, so empty space accepts no drop.
    const int row = Groups->ItemAtPos(TPoint{X, Y}, true);
    if (row < 0) return;
    TSeriesGroup* group = GroupOf(Groups, row);
    TChartSeries* s = list->SelectedSeries();
    // The row for all series takes any drag, as a drop there takes the series out of the selected
    // group. A group takes only a series it does not hold yet.
    Accept = !group || (s && group->Series()->IndexOf(s) < 0);
}

// Moves a series between groups. From group A to group B it is added to B and removed from A;
// dragged while the row for all series is selected, it is only added to B; dropped on that row, it
// is only removed from A.
void TChartEditForm::GroupsDragDrop(TObject*, TObject* Source, int X, int Y) {
    auto* list = dynamic_cast<TChartListBox*>(Source);
    TChartSeries* s = list ? list->SelectedSeries() : nullptr;
    const int row = Groups->ItemAtPos(TPoint{X, Y}, true);
    if (!s || row < 0) return;
    TSeriesGroup* target = GroupOf(Groups, row);
    TSeriesGroup* from = GroupOf(Groups, Groups->ItemIndex());
    if (target) {
        // Returning here also skips the removal below, so dropping a series on a group that has it
        // already changes nothing.
        if (target->Series()->IndexOf(s) >= 0) return;
        target->Add(s);
    }
    if (from && from != target) from->Series()->Remove(s);
    FillGroups();
    // The row that received the series becomes the selected one, so the list shows the result of
    // the drop.
    Groups->SetItemIndex(row);
    GroupsClick(Groups);
}

// ===========================================================================
// Tree layout

TTreeNode* TChartEditForm::NodeOf(TObject* Data) const {
    // Searches all nodes at every depth for the one that carries this object, so sheets, series,
    // axes, titles and tools are found in the same way.
    TTreeNodes* nodes = Tree->Items();
    for (int i = 0; i < nodes->Count(); ++i)
        if (NodeObject(nodes->Item(i)) == Data) return nodes->Item(i);
    return nullptr;
}

// Does nothing when the object has no node. Otherwise the new selection runs TreeChange, unless a
// tree change is already under way.
void TChartEditForm::SelectNodeOf(TObject* Data) {
    if (TTreeNode* node = NodeOf(Data)) Tree->SetSelected(node);
}

int TChartEditForm::SeriesNodeCount() const { return SeriesNode ? SeriesNode->Count() : 0; }

void TChartEditForm::FillSeriesNodes() {
    if (!SeriesNode || !FChart) return;
    // The old nodes go first, so the method can be called again whenever the list changes.
    SeriesNode->DeleteChildren();
    for (int i = 0; i < LBSeries->Items()->Count(); ++i) {
        TChartSeries* s = LBSeries->Series(i);
        // At run time a series can hide itself from the editor through ShowInEditor; while
        // designing, each one is listed.
        if (s && (s->IsDesigning() || s->ShowInEditor))
            Tree->Items()->AddChildObject(SeriesNode, LBSeries->Items()->Strings(i), NodeData(s));
    }
}

void TChartEditForm::FillTree() {
    // Building twice would widen the form a second time, so a built tree returns here until
    // RestoreTree has run.
    if (!FChart || FTreeBuilt) return;
    TreeSplitter->SetVisible(true);
    // Saved before the form is widened. FormResize does not overwrite it here, because FTreeBuilt
    // is still false.
    WidthBeforeTree = Width();
    SetWidth(Width() + Tree->Width() + TreeSplitter->Width());
    ButtonHelp->SetLeft(16);
    if (!TreePanel) {
        TreePanel = new TPanel(this);
        TreePanel->SetBevelOuter(bvNone);
        TreePanel->SetCaption("");
        TreePanel->SetAlign(alClient);
        TreePanel->SetParent(this);
    }
    // The page control is hidden but stays the owner of its sheets: MoveIntoTree borrows the one
    // that is needed and shows it in TreePanel.
    MainPage->SetVisible(false);
    TreePanel->SetVisible(true);
    TTreeNodes* nodes = Tree->Items();
    nodes->BeginUpdate();
    nodes->Clear();
    // Series.
    SeriesNode = nodes->AddObject(nullptr, TabSeriesList->Caption(), NodeData(TabSeriesList));
    FillSeriesNodes();
    // Chart, with its visible sub-tabs.
    TTreeNode* chartNode = nodes->AddObject(nullptr, TabChart->Caption(), NodeData(SubPage));
    // Index 0, the series list, is left out because it has its own node at the top level. The
    // chart node itself carries SubPage rather than a sheet, which is how TreeChange recognises
    // it.
    for (int i = 1; i < 9; ++i) {
        TTabSheet* tab = ChartEditorSubTab(this, i);
        if (!tab->TabVisible()) continue;
        TTreeNode* node = nodes->AddChildObject(chartNode, tab->Caption(), NodeData(tab));
        if (tab == TabAxis) {
            const std::pair<const AnsiString*, TChartAxis*> axes[] = {
                {&PlotMsg_LeftAxis, FChart->LeftAxis()},     {&PlotMsg_RightAxis, FChart->RightAxis()},
                {&PlotMsg_TopAxis, FChart->TopAxis()},       {&PlotMsg_BottomAxis, FChart->BottomAxis()},
                {&PlotMsg_DepthAxis, FChart->DepthAxis()},   {&PlotMsg_DepthTopAxis, FChart->DepthTopAxis()}};
            // The order matters: TreeChange passes a node's index on as the axis position, so it
            // has to agree with the array in OpenChartPage. The custom axes follow, the first of
            // them at index 6.
            for (const auto& [text, axis] : axes) nodes->AddChildObject(node, *text, NodeData(axis));
            for (int c = 0; c < FChart->CustomAxes()->Count(); ++c)
                nodes->AddChildObject(node, PlotMsg_CustomAxesEditor + IntToStr(c),
                                      NodeData(FChart->CustomAxes()->Get(c)));
        } else if (tab == TabTitle) {
            const std::pair<const AnsiString*, TChartTitle*> titles[] = {{&PlotMsg_Title, FChart->Title()},
                                                                         {&PlotMsg_SubTitle, FChart->SubTitle()},
                                                                         {&PlotMsg_Foot, FChart->Foot()},
                                                                         {&PlotMsg_SubFoot, FChart->SubFoot()}};
            for (const auto& [text, title] : titles) nodes->AddChildObject(node, *text, NodeData(title));
        }
    }
    // The other main tabs.
    ToolsNode = nullptr;
    for (TTabSheet* tab : {TabData, TabTools, TabExport, TabPrint}) {
        if (!tab->TabVisible()) continue;
        TTreeNode* node = nodes->AddObject(nullptr, tab->Caption(), NodeData(tab));
        if (tab == TabTools) {
            ToolsNode = node;
            for (int i = 0; i < FChart->Tools()->Count(); ++i) {
                TPlotCustomTool* tool = FChart->Tools()->Get(i);
                if (tool->ShowInEditor) nodes->AddChildObject(node, tool->Description(), NodeData(tool));
            }
        }
    }
    nodes->EndUpdate();
    // Up to ten series are shown unfolded; a longer list starts closed so that the other nodes
    // stay in view.
    SeriesNode->SetExpanded(FChart->SeriesCount() < 11);
    chartNode->SetExpanded(true);
    // Set before a node is selected, because TreeChange ignores selections until the tree counts
    // as built.
    FTreeBuilt = true;
    Tree->SetSelected(SeriesNode);
    if (Tree->CanFocus()) Tree->SetFocus();
}

void TChartEditForm::MoveIntoTree(TWinControl* Control) {
    // A null control is accepted because the page hooks may have no part to show.
    if (!Control || !TreePanel) return;
    if (Control->Parent() == TreePanel) return;   // kept there from the node before
    // A sheet stays its page control's page: only its window moves.
    FMoved.push_back(TMoved{Control, Control->Parent(), Control->Align()});
    Control->SetParent(TreePanel);
    Control->SetAlign(alClient);
    Control->SetVisible(true);
}

// Each control goes back on its own: one that fails to move must not leave
// the others outside their page controls. Keep stays in the panel.
void TChartEditForm::ClearTreePanel(TWinControl* Keep) {
    std::vector<TMoved> moved;
    // FMoved is emptied before anything is moved, so the list is already consistent if a step
    // fails; only the kept control is entered again.
    moved.swap(FMoved);
    // Goes backwards so that a control moved out of another one returns before its former host
    // does.
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        if (it->Control == Keep) {
            FMoved.push_back(*it);
            continue;
        }
        try {
            it->Control->SetParent(it->Parent);
            it->Control->SetAlign(static_cast<TAlign>(it->Align));
            if (auto* sheet = dynamic_cast<TTabSheet*>(it->Control); sheet && sheet->PageControl()) {
                // A page control shows only its active sheet. The sheet was stretched to the
                // tree's panel, so the active one gets the page's area back and the others are
                // hidden again.
                const bool active = sheet->PageControl()->ActivePage() == sheet;
                if (active) sheet->SetBoundsRect(sheet->PageControl()->DisplayRect());
                sheet->SetVisible(active);
            }
        } catch (...) {
        }
    }
    // Undoes what TreeChange does for the chart node, which hides this tab while SubPage is shown;
    // a tab hidden by HideTabs stays hidden.
    if (!HideTabs.Contains(cetMain)) TabSeriesList->SetTabVisible(true);
}

void TChartEditForm::RestoreTree() {
    ClearTreePanel();
    if (!FTreeBuilt) return;
    // Cleared before the width changes, or FormResize would compute a new WidthBeforeTree while
    // the form is shrinking.
    FTreeBuilt = false;
    SeriesNode = ToolsNode = nullptr;
    // This also runs from the form's destructor, which an exception must not leave, so a failure
    // here only costs the layout.
    try {
        MainPage->SetVisible(true);
        if (TreePanel) TreePanel->SetVisible(false);
        SetWidth(WidthBeforeTree);
    } catch (...) {
    }
}

void TChartEditForm::TreeChanging(TObject*, TTreeNode*, bool& AllowChange) {
    // Changes the editor makes itself while it handles a node are let through, so the series page
    // is not asked a second time.
    AllowChange = FInTreeChange || !FSeriesPage || FSeriesPage->CheckCanClose();
}

// Shows what the chosen node stands for: the previous control is given back, the matching page is
// activated and filled as a tab change would do, and its control is then moved into the tree's
// panel.
void TChartEditForm::TreeChange(TObject*, TTreeNode* Node) {
    if (!FTreeBuilt || FInTreeChange || !Node || !FChart) return;
    FInTreeChange = true;
    // Clears the flag on every way out, exceptions included; left set, it would make the tree
    // ignore later selections.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FInTreeChange};
    TObject* o = NodeObject(Node);
    // From one series to the next the series sheet stays in the panel: taken
    // out and put back, its pages would show again, and a data-source page
    // shown again offers its changes anew although the user just declined them.
    ClearTreePanel(dynamic_cast<TChartSeries*>(o) ? TabSeries : nullptr);
    if (auto* sheet = dynamic_cast<TTabSheet*>(o)) {
        if (sheet->PageControl() == MainPage) {
            MainPage->SetActivePage(sheet);
            MainPageChange(MainPage);
        } else {
            MainPage->SetActivePage(TabChart);
            SubPage->SetActivePage(sheet);
            SubPageChange(Tree);
        }
        MoveIntoTree(sheet);
        if (sheet == TabSeriesList) {
            if (LBSeries->CanFocus()) LBSeries->SetFocus();
            LBSeries->Invalidate();
        }
    } else if (o == SubPage) {
        // The series list has its own node, so it is taken out of the tabs shown here.
        // ClearTreePanel puts it back at the next change of node.
        TabSeriesList->SetTabVisible(false);
        MainPage->SetActivePage(TabChart);
        MoveIntoTree(SubPage);
        SubPageChange(Tree);
    } else if (auto* series = dynamic_cast<TChartSeries*>(o)) {
        // Selected before SetTabSeries, which takes its series from the list. RefreshTab at the
        // end fills the tab in front again for the new series.
        LBSeries->SetSelectedSeries(series);
        MainPage->SetActivePage(TabSeries);
        MoveIntoTree(TabSeries);
        SetTabSeries();
        if (FSeriesPage) FSeriesPage->RefreshTab();
    } else if (auto* tool = dynamic_cast<TPlotCustomTool*>(o)) {
        MainPage->SetActivePage(TabTools);
        if (!ToolsPage) ShowToolsPage();
        if (ToolsPage) {
            ToolsPage->SelectTool(tool);
            // Its sheet never shows in the tree layout: an unfilled page is
            // filled as its show would, choosing the tool.
            if (ToolsPage->LBTools->Items()->Count() == 0) ToolsPage->FormShow(ToolsPage);
            MoveIntoTree(ToolsPage->PanelToolEditor);
        }
    } else if (auto* axis = dynamic_cast<TChartAxis*>(o)) {
        MainPage->SetActivePage(TabChart);
        SubPage->SetActivePage(TabAxis);
        // Creates the axis page if this is the first visit, so the slot read next is filled.
        // Titles work the same way below.
        SubPageChange(Tree);
        TCustomForm* page = FSubForms[cetAxis];
        if (page && PlotEditorPageHooks().AxisPart)
            MoveIntoTree(PlotEditorPageHooks().AxisPart(page, axis, Node->Index()));
    } else if (auto* title = dynamic_cast<TChartTitle*>(o)) {
        MainPage->SetActivePage(TabChart);
        SubPage->SetActivePage(TabTitle);
        SubPageChange(Tree);
        TCustomForm* page = FSubForms[cetTitles];
        if (page && PlotEditorPageHooks().TitlePart)
            MoveIntoTree(PlotEditorPageHooks().TitlePart(page, title, Node->Index()));
    }
}

void TChartEditForm::ChartSeriesEvent(int Event, TChartSeries* Series) {
    // Of the chart's events only a changed title matters here, and only while there is a tree. The
    // node then shows the name or the title, whichever the list is showing.
    if (Event != seChangeTitle || !FTreeBuilt || !Series) return;
    if (TTreeNode* node = NodeOf(Series))
        node->SetText(LBSeries && LBSeries->Names() ? Series->Name() : SeriesTitleOrName(Series));
}

void TChartEditForm::ToolAdded(TObject*, TPlotCustomTool* Tool) {
    // ToolsNode is null without a tree or with the tools tab hidden, so nothing is added then.
    if (ToolsNode && Tool) Tree->Items()->AddChildObject(ToolsNode, Tool->Description(), NodeData(Tool));
}

void TChartEditForm::ToolDeleted(TObject*, TPlotCustomTool* Tool) {
    if (!FTreeBuilt) return;
    if (TTreeNode* node = NodeOf(Tool)) {
        // The tool editor panel may be shown in the tree's panel.
        if (Tree->Selected() == node) ClearTreePanel();
        node->Delete();
    }
}
