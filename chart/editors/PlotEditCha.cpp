// PlotEditCha: the chart editor form.
#include "chart/editors/PlotEditCha.h"

#include "chart/editors/PlotPenDlg.h"
#include "chart/editors/PlotPrevi.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotProcs.h"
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

// Runs the chart editor window: it attaches to a chart, lists its series, opens the wanted page
// and keeps the window's placement in the registry. FormCreate sets the defaults and must come
// before SetChart, which links the chart, fills the list and restores the placement; FormShow then
// hides tabs and chooses the page from DefaultTab, EditedSeries and EditedTool. The rows of
// LBSeries carry the series pointers, so selection, buttons and reordering all go through that
// list. The destructor saves the placement before it lets go of the chart.
std::vector<TPlotOnShowEditor> PlotOnShowEditor;
// When set, the names check box is also shown for a chart that is not being designed; FormShow
// reads it.
bool PlotSeriesNamesRuntime = false;

namespace {
const bool gChartEditForm = RegisterFormResource("TChartEditForm",
#include "PlotEditCha.dfm.inc"
);

// Reached by name by the editor's openers; the form names these classes.
const bool gClasses = (RegisterClasses({TChartEditForm::StaticClass(), TPageControl::StaticClass(),
                                        TTabSheet::StaticClass(), TTreeView::StaticClass(), TSplitter::StaticClass(),
                                        TPanel::StaticClass(), TCheckListBox::StaticClass(), TListBox::StaticClass(),
                                        TSpeedButton::StaticClass(), TButton::StaticClass(),
                                        TCheckBox::StaticClass()}),
                       true);

// Where the help files of the chart engine were installed: one value a file
// name under this per-user key, holding its folder.
const char* const kHelpFoldersKey = "\\Software\\KW4170\\Chart\\Help";

// Joins the registered folder and the file name: the folder C:\Help and the name a.hlp give
// C:\Help\a.hlp. A missing key, a missing value, an empty folder and a value of the wrong type all
// give an empty string, which CheckHelpFile takes as no help. The file itself is not looked for.
AnsiString RegisteredHelpFile(const AnsiString& name) {
    TRegistry registry;
    // The order matters: a value can be asked for only once the key is open.
    if (!registry.OpenKeyReadOnly(kHelpFoldersKey) || !registry.ValueExists(name)) return AnsiString();
    try {
        const AnsiString folder = registry.ReadString(name);
        return folder.IsEmpty() ? AnsiString() : folder + "\\" + name;
    } catch (const ERegistryException&) {
        return AnsiString();
    }
}

// Both sizes are kept as text constants and converted at each call, so the constants must stay
// whole numbers or StrToInt throws.
int DefaultEditorWidth() { return StrToInt(PlotMsg_DefaultEditorSize); }
int DefaultEditorHeight() { return StrToInt(PlotMsg_DefaultEditorHeight); }

// A value that is missing or of another type leaves the current one.
bool ReadInt(TRegistry& registry, const AnsiString& name, int& value) {
    if (!registry.ValueExists(name)) return false;
    try {
        // The assignment happens only after the read has succeeded, so an exception leaves the
        // caller's value as it was.
        value = registry.ReadInteger(name);
        return true;
    } catch (const ERegistryException&) {
        return false;
    }
}
}  // namespace

KW_IMPLEMENT_CLASS(TChartEditForm)
void TChartEditForm::DescribeClass(TClassBuilder<TChartEditForm>& c) {
    // These names must match the controls in the form text, since the loader fills the members by
    // name; the methods below use the controls without testing most of them.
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
    c.Field("LBSeries", &TChartEditForm::LBSeries);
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
    // FormDestroy is not in this list, because the destructor calls it directly and no event has
    // to find it.
    c.Method("FormCreate", &TChartEditForm::FormCreate);
    c.Method("FormShow", &TChartEditForm::FormShow);
    c.Method("BCloseClick", &TChartEditForm::BCloseClick);
    c.Method("MainPageChange", &TChartEditForm::MainPageChange);
    c.Method("LBSeriesClick", &TChartEditForm::LBSeriesClick);
    c.Method("BMoveUPClick", &TChartEditForm::BMoveUPClick);
    c.Method("BMoveDownClick", &TChartEditForm::BMoveDownClick);
}

TChartEditForm::TChartEditForm(TComponent* AOwner) : TForm(AOwner) {}

TChartEditForm::~TChartEditForm() {
    // Must run before the chart is detached, because FormDestroy saves nothing without a chart.
    FormDestroy(this);
    // Withdraws the free notification, so that a chart that outlives the editor does not notify a
    // form that is gone.
    SetChart(nullptr);
}

void TChartEditForm::FormCreate(TObject*) {
    const int ppi = Screen->PixelsPerInch();
    // The default sizes are meant for 96 pixels an inch: a width of 600 becomes 900 at 144.
    // Multiplying before dividing keeps the integer division from losing the fraction of the
    // scale.
    SetWidth(DefaultEditorWidth() * ppi / 96);
    // Adds the amount by which the system's caption buttons are taller than 18 pixels: a height of
    // 22 adds 4, and 18 adds nothing.
    SetHeight(DefaultEditorHeight() * ppi / 96 + GetSystemMetrics(SM_CYSIZE) - 18);
    // Set directly and not through SetChart, so no notification is withdrawn here; a chart has to
    // be attached after this handler has run.
    FChart = nullptr;
    SetCaption("");
    // Means that no page was asked for; FormShow then selects the first series.
    DefaultTab = -1;
    Options = eoAll;
    HideTabs = TChartEditorHiddenTabs{};
    MainPage->SetActivePage(TabChart);
    SubPage->SetActivePage(TabSeriesList);
    // The same two flags decide later whether SetChart reads the placement and whether FormDestroy
    // writes it.
    RememberPosition = PlotReadBoolOption("RememberPosition", true);
    RememberSize = PlotReadBoolOption("RememberSize", true);
    SetTreeVisible(PlotReadBoolOption("TreeMode", false));
}

// The tree control itself holds the state, so there is no separate flag to keep in step.
bool TChartEditForm::TreeVisible() const { return Tree->Visible(); }

void TChartEditForm::SetTreeVisible(bool Value) {
    Tree->SetVisible(Value);
    // The splitter follows the tree, otherwise a bar with nothing to resize would remain.
    TreeSplitter->SetVisible(Value);
}

// Called when another component goes away. If it is the attached chart, the pointer is dropped and
// the list emptied, since its rows hold pointers to the chart's series. The list is tested because
// a notification can arrive while the control member is not set.
void TChartEditForm::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FChart) {
        FChart = nullptr;
        if (LBSeries) LBSeries->Items()->Clear();
    }
}

// Attaches a chart, or detaches with null. Giving the same chart again skips the relinking but
// still refreshes the list, the enabled state and the placement.
void TChartEditForm::SetChart(TCustomChart* Value) {
    if (FChart != Value) {
        // The old chart must be released before the pointer is overwritten, or it would go on
        // notifying this form.
        if (FChart) FChart->RemoveFreeNotification(this);
        FChart = Value;
        if (FChart) FChart->FreeNotification(this);
    }
    // During destruction the controls may already be on their way out, so only the link to the
    // chart is changed.
    if (ComponentState().Contains(csDestroying)) return;
    FillSeriesList();
    MainPage->SetEnabled(FChart != nullptr);
    SubPage->SetEnabled(FChart != nullptr);
    if (FChart && (RememberPosition || RememberSize)) ReadPlacement();
}

void TChartEditForm::ReadPlacement() {
    TRegistry registry;
    // Without a stored key, as on a first run, the form keeps the size and position it has.
    if (!registry.OpenKeyReadOnly(PlotEditorKey)) return;
    int value = 0;
    // A stored Left is the condition for the whole position: without it Top is not read either and
    // the placement mode stays as it was.
    if (RememberPosition && ReadInt(registry, "Left", value)) {
        // With poDesigned the form is shown at its own coordinates; a centring mode would override
        // the values set next.
        SetPosition(poDesigned);
        SetLeft(std::max(0, value));
        if (ReadInt(registry, "Top", value)) SetTop(std::max(0, value));
    }
    if (RememberSize) {
        // Lower limits keep a damaged or tiny stored value usable: a width of 40 becomes 100, and
        // a tree width of 3 becomes 10.
        if (ReadInt(registry, "Width", value)) SetWidth(std::max(100, value));
        if (ReadInt(registry, "Height", value)) SetHeight(std::max(100, value));
        if (ReadInt(registry, "TreeWidth", value)) Tree->SetWidth(std::max(10, value));
    }
    // Brings back a window stored on a larger screen: Left 2500 with a width of 600 becomes 1320
    // on a screen 1920 wide. It comes after the sizes are restored because it uses them.
    if (Left() > Screen->Width()) SetLeft(Screen->Width() - Width());
    if (Top() > Screen->Height()) SetTop(Screen->Height() - Height());
}

// Writes the placement under the names that ReadPlacement reads. An editor that has no chart, or
// has both options off, writes nothing.
void TChartEditForm::FormDestroy(TObject*) {
    if (!FChart || !(RememberPosition || RememberSize)) return;
    // A settings store that cannot be written must not stop the form from closing.
    try {
        TRegistry registry;
        // The second argument lets the key be created when it does not exist yet.
        if (!registry.OpenKey(PlotEditorKey, true)) return;
        if (RememberPosition) {
            registry.WriteInteger("Left", Left());
            registry.WriteInteger("Top", Top());
        }
        if (RememberSize) {
            if (Width() != DefaultEditorWidth()) registry.WriteInteger("Width", Width());
            if (Height() != DefaultEditorHeight()) registry.WriteInteger("Height", Height());
            // A hidden tree leaves the stored width alone, so the last width used while it was
            // visible survives.
            if (TreeVisible()) registry.WriteInteger("TreeWidth", Tree->Width());
        }
    } catch (const ERegistryException&) {
    }
}

// The help icon is first taken away and put back only if help is allowed and a help file is
// registered. The help button depends on the option alone.
void TChartEditForm::CheckHelpFile() {
    TBorderIcons icons = BorderIcons();
    icons >> biHelp;
    HelpFile = AnsiString();
    if (Options.Contains(ceHelp)) {
        // A chart in the designer uses one help file, a running program the other; with no chart
        // the running program's file is chosen.
        const bool designing = FChart && FChart->ComponentState().Contains(csDesigning);
        HelpFile = RegisteredHelpFile(designing ? "RazArade7.hlp" : "RadOduv7.odu");
        if (!HelpFile.IsEmpty()) icons << biHelp;
    }
    SetBorderIcons(icons);
    ButtonHelp->SetVisible(Options.Contains(ceHelp));
}

// Rebuilds the rows in the order of the chart's series, so a row number is also a series index;
// SwapSelected relies on this.
void TChartEditForm::FillSeriesList() {
    TStrings* items = LBSeries->Items();
    // Taken before the list is cleared, because it is read from the current row.
    TChartSeries* selected = SelectedSeries();
    // Holds back repainting until EndUpdate, so the list is not drawn again for every row.
    items->BeginUpdate();
    items->Clear();
    if (FChart)
        for (int i = 0; i < FChart->SeriesCount(); ++i)
            items->AddObject(SeriesTitleOrName(FChart->Series(i)), FChart->Series(i));
    items->EndUpdate();
    // The selection is found by pointer and not by row, so it follows a series that has moved. A
    // series no longer in the list gives -1, which means no row.
    if (selected) LBSeries->SetItemIndex(items->IndexOfObject(selected));
}

// Gives null when no row is selected, so callers can test the pointer and need not check the row
// number.
TChartSeries* TChartEditForm::SelectedSeries() const {
    const int i = LBSeries->ItemIndex();
    if (i < 0 || i >= LBSeries->Items()->Count()) return nullptr;
    return dynamic_cast<TChartSeries*>(LBSeries->Items()->Objects(i));
}

TTabSheet* ChartEditorSubTab(TChartEditForm* Form, int Index) {
    // The order must follow the tab constants from cetMain to cet3D, since OpenDefaultTab passes
    // such a constant as the index.
    const TTabSheet* tabs[] = {Form->TabSeriesList, Form->TabGeneral, Form->TabAxis, Form->TabTitle, Form->TabLegend,
                               Form->TabPanel,      Form->TabPaging,  Form->TabWalls, Form->Tab3D};
    // The limit 9 is the length of the table and has to change with it. The cast only removes the
    // const that the table's element type added.
    return Index >= 0 && Index < 9 ? const_cast<TTabSheet*>(tabs[Index]) : nullptr;
}

void TChartEditForm::FormShow(TObject*) {
    // Everything below reads the chart, so a form without one is shown as it was loaded.
    if (!FChart) return;
    // 1. Names and glyphs.
    CBNames->SetVisible(FChart->ComponentState().Contains(csDesigning) || PlotSeriesNamesRuntime);
    PlotLoadArrowBitmaps(BMoveUP->Glyph(), BMoveDown->Glyph());
    // 2. Tools only when there are tools to add.
    TabTools->SetTabVisible(PlotToolTypes && PlotToolTypes->Count() > 0);
    // 3. The list and the caption.
    FillSeriesList();
    // A caption set by the opener is kept; only an empty one is made from the chart's name.
    if (Caption().IsEmpty()) SetCaption(Format(PlotMsg_Editing, FChart->Name()));
    // 4. Hidden tabs.
    const std::pair<TChartEditorTab, TTabSheet*> hidden[] = {
        {cetMain, TabSeriesList}, {cetGeneral, TabGeneral},   {cetAxis, TabAxis},         {cetTitles, TabTitle},
        {cetLegend, TabLegend},   {cetPanel, TabPanel},       {cetPaging, TabPaging},     {cetWalls, TabWalls},
        {cet3D, Tab3D},           {cetSeriesData, TabData},   {cetExport, TabExport},     {cetTools, TabTools},
        {cetPrintPreview, TabPrint}, {cetAllSeries, TabSeries}};
    // This loop can only hide. A sheet hidden earlier, such as the tools sheet when there are no
    // tool types, is not shown again.
    for (const auto& [tab, sheet] : hidden)
        if (HideTabs.Contains(tab)) sheet->SetTabVisible(false);
    // If none of the inner sheets is left visible, the outer chart sheet would be empty and is
    // hidden too.
    bool anySub = false;
    for (int i = 0; i < SubPage->PageCount(); ++i) anySub = anySub || SubPage->Pages(i)->TabVisible();
    if (!anySub) TabChart->SetTabVisible(false);
    // 5. Listeners of the editor.
    for (TPlotOnShowEditor proc : PlotOnShowEditor) proc(this, nullptr);
    // 7. The first page.
    if (DefaultTab != -1) OpenDefaultTab();
    // 8. Groups.
    const bool groups = Options.Contains(ceGroups);
    ShowControls(groups, {BAddGroup, BDeleteGroup, BRenameGroup, PanelGroups});
    // Without the group controls the names check box moves to the left edge of the series list.
    if (!groups) CBNames->SetLeft(LBSeries->Left());
    // 9. The element to open on.
    auto selectFirst = [this] {
        if (LBSeries->Items()->Count() > 0) {
            LBSeries->SetItemIndex(0);
            // In a list with multiple selection the item index is only the focused row, so the row
            // has to be selected separately.
            if (LBSeries->MultiSelect()) LBSeries->SetSelected(0, true);
        }
        LBSeriesRefreshButtons();
    };
    // An edited series comes before an edited tool, and both come before the default choice. A
    // series that is not in the list gives no selection, and LBSeriesEditSeries then leaves the
    // page as it is.
    if (EditedSeries) {
        LBSeries->SetItemIndex(LBSeries->Items()->IndexOfObject(EditedSeries));
        LBSeriesEditSeries();
    } else if (EditedTool && TabTools->TabVisible()) {
        MainPage->SetActivePage(TabTools);
        MainPageChange(MainPage);
    } else if (DefaultTab == -1) {
        selectFirst();
    }
    // 10. The series list when it is the page in front.
    const bool listInFront = MainPage->ActivePage() == TabChart && TabChart->TabVisible() &&
                             SubPage->ActivePage() == TabSeriesList && TabSeriesList->TabVisible();
    // Judged after the steps above, since they may have moved to another page. If the list is in
    // front and has rows, either the series page is opened or the first row is selected; the
    // buttons are refreshed in the other cases.
    if (listInFront) {
        if (LBSeries->Items()->Count() == 0)
            LBSeriesRefreshButtons();
        else if (DefaultTab == cetSeriesGeneral || DefaultTab == cetSeriesMarks)
            LBSeriesEditSeries();
        else
            selectFirst();
    } else {
        LBSeriesRefreshButtons();
    }
}

// Turns DefaultTab into an open page. The outer pages are opened directly, while an inner chart
// page that is hidden is replaced by a visible neighbour.
void TChartEditForm::OpenDefaultTab() {
    auto openMain = [this](TTabSheet* sheet) {
        MainPage->SetActivePage(sheet);
        // Called by hand so that the listeners and the print page react to a page chosen in code
        // as they do to a click.
        MainPageChange(MainPage);
    };
    switch (DefaultTab) {
    case cetSeriesData: openMain(TabData); return;
    case cetExport: openMain(TabExport); return;
    case cetTools: openMain(TabTools); return;
    case cetPrintPreview: openMain(TabPrint); return;
    default: break;
    }
    // Other values, -1 among them, leave the pages untouched.
    if (DefaultTab < cetMain || DefaultTab > cet3D) return;
    int found = -1;
    // Searches forward from the wanted sheet first and backward only if that fails. With only
    // General and Panel visible, a request for Axis opens Panel, although General is nearer.
    for (int i = DefaultTab; i <= cet3D && found < 0; ++i)
        if (ChartEditorSubTab(this, i)->TabVisible()) found = i;
    for (int i = DefaultTab - 1; i >= cetMain && found < 0; --i)
        if (ChartEditorSubTab(this, i)->TabVisible()) found = i;
    if (found >= 0) {
        // From now on DefaultTab names the page that was really opened, not the one asked for.
        DefaultTab = found;
        MainPage->SetActivePage(TabChart);
        SubPage->SetActivePage(ChartEditorSubTab(this, found));
        MainPageChange(MainPage);
        return;
    }
    // Reached only when no inner sheet is visible; the first visible sheet in this order is
    // opened.
    for (TTabSheet* sheet : {TabData, TabTools, TabExport, TabPrint})
        if (sheet->TabVisible()) {
            openMain(sheet);
            return;
        }
}

// Listeners receive the chart sheet here, while FormShow passes null, so they can tell a page
// change from the opening of the editor. The print page is built or repainted when it comes to the
// front.
void TChartEditForm::MainPageChange(TObject*) {
    if (MainPage->ActivePage() == TabChart)
        for (TPlotOnShowEditor proc : PlotOnShowEditor) proc(this, TabChart);
    else if (MainPage->ActivePage() == TabPrint)
        ShowPrintPage();
}

void TChartEditForm::ShowPrintPage() {
    // The preview is built at the first visit only; later visits repaint it so that it shows the
    // chart's present state.
    if (PreviewPage) {
        PreviewPage->PreviewPanel()->Invalidate();
        return;
    }
    const TCursor old = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    try {
        // The editor is the owner, so the preview is freed together with it.
        PreviewPage = new TChartPreview(this);
        PreviewPage->GBMargins->Hide();
        PreviewPage->PanelMargins->Hide();
        PreviewPage->HideCloseButton();
        // The integer carries no type, so the inner cast fixes which base class pointer is passed.
        // The receiver must convert it back to exactly that type, as the address of another base
        // could differ.
        AddFormTo(PreviewPage, TabPrint, reinterpret_cast<std::intptr_t>(static_cast<TCustomPlotPanel*>(FChart)));
    } catch (...) {
        // Restores the cursor before the exception goes on, or the hourglass would stay for the
        // whole program.
        Screen->SetCursor(old);
        throw;
    }
    Screen->SetCursor(old);
}

// Setting the modal result is what ends a form shown modally.
void TChartEditForm::BCloseClick(TObject*) { SetModalResult(mrCancel); }

void TChartEditForm::LBSeriesEditSeries() {
    // Without a selected series the series page would have nothing to edit, so the current page
    // stays.
    if (!SelectedSeries()) return;
    MainPage->SetActivePage(TabSeries);
    MainPageChange(MainPage);
}

void TChartEditForm::LBSeriesClick(TObject*) { LBSeriesRefreshButtons(); }

// Sets the buttons from three sources: the selected row, the Options of the editor and the style
// flags of the series. It has to run after every change of the selection or the order.
void TChartEditForm::LBSeriesRefreshButtons() {
    TChartSeries* series = SelectedSeries();
    const bool current = FChart && FChart->SeriesCount() > 0 && LBSeries->Enabled() && LBSeries->Visible() && series;
    // With no series the style is empty; the buttons that read it are off anyway through the first
    // condition.
    const TChartSeriesStyle style = series ? series->Style : TChartSeriesStyle{};
    // Adding needs no selection, so an empty chart can receive its first series.
    BAddSeries->SetEnabled(Options.Contains(ceAdd));
    // A template series can be neither deleted nor cloned, whatever the options allow; the deny
    // flags block one action each.
    BDeleteSeries->SetEnabled(current && Options.Contains(ceDelete) && !style.Contains(tssIsTemplate) &&
                              !style.Contains(tssDenyDelete));
    BRenameSeries->SetEnabled(current && Options.Contains(ceTitle));
    BChangeTypeSeries->SetEnabled(current && Options.Contains(ceChange) && !style.Contains(tssDenyChangeType));
    BCloneSeries->SetEnabled(current && Options.Contains(ceClone) && !style.Contains(tssIsTemplate) &&
                             !style.Contains(tssDenyClone));
    const int index = LBSeries->ItemIndex();
    // With three series, row 0 can only move down, row 2 only up, and row 1 both ways.
    BMoveDown->SetEnabled(current && index < LBSeries->Items()->Count() - 1);
    BMoveUP->SetEnabled(current && index > 0);
    const bool order = Options.Contains(ceOrderSeries);
    // Without the order option the arrows are hidden, not merely disabled.
    BMoveUP->SetVisible(order);
    BMoveDown->SetVisible(order);
}

// Exchanges the selected series with the one Delta rows away, in the chart first and then in the
// list.
void TChartEditForm::SwapSelected(int Delta) {
    const int index = LBSeries->ItemIndex();
    const int other = index + Delta;
    // Moving row 0 up gives -1, and moving the last row down gives the series count; both are
    // ignored.
    if (!FChart || index < 0 || other < 0 || other >= FChart->SeriesCount()) return;
    // Both pointers are read before the exchange, so the first is the series the user moved and
    // the second the one it changed places with.
    TChartSeries* first = FChart->Series(index);
    TChartSeries* second = FChart->Series(other);
    FChart->ExchangeSeries(index, other);
    FillSeriesList();
    // The selection stays on the moved series, so repeated clicks carry it further.
    LBSeries->SetItemIndex(other);
    // Listeners are told after the chart and the list already show the new order.
    OnChangeSeriesOrder(LBSeries, first, second);
    LBSeriesRefreshButtons();
}

void TChartEditForm::BMoveUPClick(TObject*) { SwapSelected(-1); }
void TChartEditForm::BMoveDownClick(TObject*) { SwapSelected(1); }
