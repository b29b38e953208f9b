// The chart editor form: its pages and their captions, its size at creation,
// the window placement read from and written to the editor's registry key
// (clamps, defaults left unwritten), the hidden tabs and the default tab's
// fall-back, the caption, the series list's buttons by options and series
// style, reordering, the show listeners and the help switch.
#include "chart/editors/editor/PlotEditCha.h"
#include "chart/editors/editor/PlotEditTools.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/editor/PlotPrevi.h"

#include "chart/engine/PlotFunctions.h"
#include "chart/tools/PlotTools.h"
#include "chart/tools/RazAradeGrid.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/CheckLst.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TypeAndLeave.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A page registered under a name the editor looks up: it keeps its element.
class TTestWallPage : public TForm {
    KW_CLASS(TTestWallPage, TForm)
public:
    explicit TTestWallPage(TComponent* AOwner) : TForm(AOwner) {}
};
KW_IMPLEMENT_CLASS(TTestWallPage)
void TTestWallPage::DescribeClass(TClassBuilder<TTestWallPage>&) {}

namespace {

// Common ground for the editor tests: Make creates an editor without a chart, the test sets it up,
// and ShowWhile runs the checks while it is modal. Much of what they check, such as hidden tabs,
// the default tab and the caption, is settled by the show, so it has to be set before ShowWhile.
class ChartEditFormTest : public EditorFixture {
protected:
    TChartEditForm* Make() {
        auto* f = NewForm<TChartEditForm>(nullptr);
        FOwned.push_back(f);
        return f;
    }
    // Shows the form modally on the chart, runs Check while it is up, closes it.
    void ShowWhile(TChartEditForm* f, const std::function<void()>& Check) {
        // ShowModal does not return until the form closes, so the checks run from the scripted
        // callback. A fatal assertion inside Check leaves just that function, and the Close click
        // after it still ends the modal loop.
        ScriptedDialogs dialogs;
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm*) {
            Check();
            f->BClose->Click();
        });
        f->ShowModal();
    }
    // Gives "(none)" when no page is active, which happens on the sub-pages once all of them are
    // hidden.
    static std::string Active(TPageControl* p) {
        return p->ActivePage() ? p->ActivePage()->Caption().c_str() : "(none)";
    }
    static std::vector<std::string> Captions(TPageControl* p) {
        std::vector<std::string> out;
        for (int i = 0; i < p->PageCount(); ++i) out.push_back(p->Pages(i)->Caption().c_str());
        return out;
    }
};

TEST_F(ChartEditFormTest, CreatedWithItsPagesSizeAndNoChart) {
    TChartEditForm* f = Make();
    EXPECT_EQ(Captions(f->MainPage), (std::vector<std::string>{"Chart", "Series", "Data", "Tools", "Export", "Print"}));
    EXPECT_EQ(Captions(f->SubPage), (std::vector<std::string>{"Series", "General", "Axis", "Titles", "Legend", "Panel",
                                                               "Paging", "Walls", "3D"}));
    EXPECT_EQ(f->Width(), 414);
    // The design height of 347 is corrected by how far the system's caption button height differs
    // from 18. With a button height of 22 the form comes out at 347 + 22 - 18 = 351.
    EXPECT_EQ(f->Height(), 347 + GetSystemMetrics(SM_CYSIZE) - 18);
    EXPECT_EQ(f->DefaultTab, -1);
    EXPECT_EQ(f->Options.Bits(), 895u);
    EXPECT_FALSE(f->Options.Contains(ceGroups));
    EXPECT_TRUE(f->HideTabs.Empty());
    EXPECT_EQ(f->MainPage->ActivePage(), f->TabChart);
    EXPECT_EQ(f->SubPage->ActivePage(), f->TabSeriesList);
    EXPECT_TRUE(f->RememberPosition);
    EXPECT_TRUE(f->RememberSize);
    EXPECT_FALSE(f->TreeVisible());
    EXPECT_EQ(f->BClose->Caption(), "Close");
    EXPECT_TRUE(f->BClose->Default());
    EXPECT_TRUE(f->BClose->Cancel());
    // Without a chart both page controls are disabled.
    f->SetChart(nullptr);
    EXPECT_FALSE(f->MainPage->Enabled());
    EXPECT_FALSE(f->SubPage->Enabled());
    f->SetChart(chart);
    EXPECT_TRUE(f->MainPage->Enabled());
}

// The switches are read while the form is created: they hold here without a chart having been
// given. The placement itself is read later, by SetChart, so a caller can still turn the remember
// switches off in between.
TEST_F(ChartEditFormTest, TheUsersSwitchesComeFromTheRegistry) {
    Remember("RememberPosition", 0);
    Remember("RememberSize", 0);
    Remember("TreeMode", 1);
    TChartEditForm* f = Make();
    EXPECT_FALSE(f->RememberPosition);
    EXPECT_FALSE(f->RememberSize);
    EXPECT_TRUE(f->TreeVisible());
}

// Each case writes its values to an emptied key, makes an editor and gives it the chart, which is
// the moment the placement is read and clamped. Values a case does not write are left unchecked by
// -1, with the exception of left and top, which are compared in each case.
TEST_F(ChartEditFormTest, RememberedPlacementIsClampedWhenTheChartIsGiven) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> values;
        int left, top, width, height, tree;  // -1: not checked
    };
    const int screenW = Screen->Width();
    // On a screen 1920 wide, a left of 1930 lies outside and is pulled back to 1920 - 300 = 1620,
    // so the form ends at the edge. A left of 1870 is still on the screen and stays, while the
    // width of 2120 is cut to 1920. The minimums are 100 for the size, 0 for the corner and 10 for
    // the tree.
    const std::vector<Case> cases{
        {"as written", {{"Left", 30}, {"Top", 40}, {"Width", 500}, {"Height", 420}, {"TreeWidth", 150}}, 30, 40, 500, 420, 150},
        {"below the minimums", {{"Left", -50}, {"Top", -7}, {"Width", 20}, {"Height", 99}, {"TreeWidth", 3}}, 0, 0, 100, 100, 10},
        {"beyond the screen", {{"Left", screenW + 10}, {"Top", 5}, {"Width", 300}}, screenW - 300, 5, 300, -1, -1},
        {"below the screen", {{"Left", 5}, {"Top", Screen->Height() + 1}, {"Height", 200}}, 5, Screen->Height() - 200, -1, 200, -1},
        // A corner on the screen stays, however far the form reaches past its edge;
        // the size is at most the screen's.
        {"near the edge and wider than the screen", {{"Left", screenW - 50}, {"Top", 10}, {"Width", screenW + 200}},
         screenW - 50, 10, screenW, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            TRegistry registry;
            registry.DeleteKey(PlotEditorKey);
        }
        for (const auto& [name, value] : c.values) Remember(name, value);
        TChartEditForm* f = Make();
        f->SetChart(chart);
        // The form has to switch to the designed position; with a position mode that centres it,
        // showing it would override the remembered corner.
        EXPECT_EQ(f->Position(), poDesigned);
        EXPECT_EQ(f->Left(), c.left);
        EXPECT_EQ(f->Top(), c.top);
        if (c.width >= 0) {
            EXPECT_EQ(f->Width(), c.width);
        }
        if (c.height >= 0) {
            EXPECT_EQ(f->Height(), c.height);
        }
        if (c.tree >= 0) {
            EXPECT_EQ(f->Tree->Width(), c.tree);
        }
    }
    // Without the remember switches nothing is read.
    TChartEditForm* f = Make();
    f->RememberPosition = false;
    f->RememberSize = false;
    f->SetChart(chart);
    EXPECT_EQ(f->Width(), 414);
}

TEST_F(ChartEditFormTest, PlacementIsWrittenAtDestructionSkippingTheDefaultSize) {
    TChartEditForm* f = Make();
    f->SetChart(chart);
    f->SetLeft(33);
    f->SetTop(44);
    // The destructor does the writing, so the form is deleted here before the registry is looked
    // at. Remembered gives -1 for a value that is not there.
    delete f;
    EXPECT_EQ(Remembered("Left"), 33);
    EXPECT_EQ(Remembered("Top"), 44);
    EXPECT_EQ(Remembered("Width"), -1);  // the default width is not written
    // The height carries the caption-button correction, so it differs from 347
    // unless that correction is zero.
    const int height = 347 + GetSystemMetrics(SM_CYSIZE) - 18;
    EXPECT_EQ(Remembered("Height"), height == 347 ? -1 : height);
    EXPECT_EQ(Remembered("TreeWidth"), -1);  // no tree shown

    f = Make();
    f->SetChart(chart);
    f->SetTreeVisible(true);
    // The tree width is written because the tree is switched on, and 600 because it differs from
    // the default of 414. The form is never shown, so the writing does not depend on a show.
    f->Tree->SetWidth(120);
    f->SetWidth(600);
    delete f;
    EXPECT_EQ(Remembered("Width"), 600);
    EXPECT_EQ(Remembered("TreeWidth"), 120);

    // Without a chart nothing is written.
    {
        TRegistry registry;
        // The forms above have left values in the key. It is cleared so that -1 for "Left" can
        // come just from the last form having written nothing.
        registry.DeleteKey(PlotEditorKey);
    }
    f = Make();
    f->SetLeft(5);
    delete f;
    EXPECT_EQ(Remembered("Left"), -1);
}

// HideTabs and DefaultTab take effect when the editor shows. A hidden default moves to the next
// visible sub-page, or to one before it when none follows, and DefaultTab itself is updated to the
// page found.
TEST_F(ChartEditFormTest, HiddenTabsAndTheDefaultTabsFallBack) {
    struct Case {
        const char* what;
        TChartEditorHiddenTabs hide;
        int defaultTab;
        const char* mainTab;
        const char* subTab;
        int defaultAfter;
    };
    // In the 3D case nothing comes after cet3D, so the search goes back, passes the hidden Walls
    // and stops at Paging. With all sub-pages hidden there is nothing to fall back to: "Chart"
    // disappears, "Data" opens instead and DefaultTab keeps cetGeneral.
    const std::vector<Case> cases{
        {"axis shown", {}, cetAxis, "Chart", "Axis", cetAxis},
        {"axis hidden: the next one", {cetAxis}, cetAxis, "Chart", "Titles", cetTitles},
        {"3D hidden: the one before", {cet3D, cetWalls}, cet3D, "Chart", "Paging", cetPaging},
        {"data", {}, cetSeriesData, "Data", "Series", cetSeriesData},
        {"every sub-tab hidden: Data",
         {cetMain, cetGeneral, cetAxis, cetTitles, cetLegend, cetPanel, cetPaging, cetWalls, cet3D}, cetGeneral,
         "Data", "(none)", cetGeneral},
        {"export", {}, cetExport, "Export", "Series", cetExport},
        {"print", {}, cetPrintPreview, "Print", "Series", cetPrintPreview},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TChartEditForm* f = Make();
        f->SetChart(chart);
        f->HideTabs = c.hide;
        f->DefaultTab = c.defaultTab;
        ShowWhile(f, [&] {
            EXPECT_EQ(Active(f->MainPage), c.mainTab);
            EXPECT_EQ(Active(f->SubPage), c.subTab);
            EXPECT_EQ(f->DefaultTab, c.defaultAfter);
        });
    }
    // Every sub-tab hidden hides "Chart" too; series tabs map to their sheets.
    TChartEditForm* f = Make();
    f->SetChart(chart);
    // cetAllSeries takes away the main "Series" tab and the nine sub-page entries take away
    // "Chart", so along with data and tools "Export" is left among the tabs checked here.
    f->HideTabs = {cetMain, cetGeneral, cetAxis, cetTitles, cetLegend, cetPanel, cetPaging, cetWalls, cet3D,
                   cetAllSeries, cetSeriesData, cetTools};
    ShowWhile(f, [&] {
        EXPECT_FALSE(f->TabChart->TabVisible());
        EXPECT_FALSE(f->TabSeries->TabVisible());
        EXPECT_FALSE(f->TabData->TabVisible());
        EXPECT_FALSE(f->TabTools->TabVisible());
        EXPECT_TRUE(f->TabExport->TabVisible());
    });
}

TEST_F(ChartEditFormTest, CaptionNamesTheChartUnlessGiven) {
    TChartEditForm* f = Make();
    f->SetChart(chart);
    ShowWhile(f, [&] { EXPECT_EQ(f->Caption(), "Editing Chart1"); });
    f = Make();
    f->SetChart(chart);
    // A caption set before the show counts as the opener's own and is kept; otherwise the show
    // puts the chart's name into it.
    f->SetCaption("Mine");
    ShowWhile(f, [&] { EXPECT_EQ(f->Caption(), "Mine"); });
}

// A button needs both its option and the consent of the selected series' style. A template series,
// for instance, loses delete and clone but can still be retitled, while without any options even
// "Add" is off and the move buttons are hidden rather than disabled.
TEST_F(ChartEditFormTest, SeriesButtonsFollowOptionsAndSeriesStyle) {
    struct Case {
        const char* what;
        TChartSeriesStyle style;
        TChartEditorOptions options;
        bool add, del, title, change, clone, moveVisible;
    };
    const std::vector<Case> cases{
        {"plain", {}, eoAll, true, true, true, true, true, true},
        {"template", {tssIsTemplate}, eoAll, true, false, true, true, false, true},
        {"deny change type", {tssDenyChangeType}, eoAll, true, true, true, false, true, true},
        {"deny delete and clone", {tssDenyDelete, tssDenyClone}, eoAll, true, false, true, true, false, true},
        {"no options", {}, TChartEditorOptions{}, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s1->Style = c.style;
        TChartEditForm* f = Make();
        f->SetChart(chart);
        f->Options = c.options;
        ShowWhile(f, [&] {
            ASSERT_EQ(f->SelectedSeries(), s1);  // the first series is selected
            EXPECT_EQ(f->BAddSeries->Enabled(), c.add);
            EXPECT_EQ(f->BDeleteSeries->Enabled(), c.del);
            EXPECT_EQ(f->BRenameSeries->Enabled(), c.title);
            EXPECT_EQ(f->BChangeTypeSeries->Enabled(), c.change);
            EXPECT_EQ(f->BCloneSeries->Enabled(), c.clone);
            EXPECT_EQ(f->BMoveUP->Visible(), c.moveVisible);
            EXPECT_EQ(f->BMoveDown->Visible(), c.moveVisible);
            // s1 is the first of two series in each case, so it can go down but not up. The group
            // button stays hidden even with eoAll, as groups have to be asked for separately.
            EXPECT_FALSE(f->BMoveUP->Enabled());  // the first item
            EXPECT_TRUE(f->BMoveDown->Enabled());
            EXPECT_FALSE(f->BAddGroup->Visible());
        });
    }
}

TEST_F(ChartEditFormTest, MovingASeriesReordersTheChartAndTellsTheOpener) {
    // The event is bound to an object and one of its methods, so the receiver has to be a TObject.
    // It outlives the modal show in which the event fires.
    struct Order : TObject {
        std::vector<TChartSeries*> swapped;
        void Changed(TObject*, TChartSeries* a, TChartSeries* b) { swapped = {a, b}; }
    } order;
    TChartEditForm* f = Make();
    f->SetChart(chart);
    f->OnChangeSeriesOrder = TChangeOrderEvent(&order, &Order::Changed);
    ShowWhile(f, [&] {
        // Swaps s1 at 0 with s2 at 1. The event names the moved series first, and the selection
        // follows s1 to its new row, which is the last, so the two move buttons trade their
        // states.
        f->BMoveDownClick(f->BMoveDown);
        EXPECT_EQ(chart->Series(0), s2);
        EXPECT_EQ(chart->Series(1), s1);
        EXPECT_EQ(order.swapped, (std::vector<TChartSeries*>{s1, s2}));
        EXPECT_EQ(f->SelectedSeries(), s1);
        EXPECT_TRUE(f->BMoveUP->Enabled());
        EXPECT_FALSE(f->BMoveDown->Enabled());
    });
}

// Global because the show listeners are plain function pointers without a place for the test's own
// data. The test empties it before use.
std::vector<std::pair<TChartEditForm*, TTabSheet*>> gShowCalls;
void RecordShow(TChartEditForm* e, TTabSheet* t) { gShowCalls.emplace_back(e, t); }

TEST_F(ChartEditFormTest, ShowListenersHearTheShowAndTheChartTab) {
    gShowCalls.clear();
    PlotOnShowEditor.push_back(&RecordShow);
    TChartEditForm* f = Make();
    f->SetChart(chart);
    // The editor opens on "Data" so that the first call is the one for the show, with a null tab.
    // Opened on "Chart", the later visit that brings the second call could not be told apart from
    // it.
    f->DefaultTab = cetSeriesData;
    ShowWhile(f, [&] {
        ASSERT_EQ(gShowCalls.size(), 1u);
        EXPECT_EQ(gShowCalls[0], std::make_pair(f, static_cast<TTabSheet*>(nullptr)));
        f->MainPage->SetActivePage(f->TabChart);
        f->MainPageChange(f->MainPage);
        ASSERT_EQ(gShowCalls.size(), 2u);
        EXPECT_EQ(gShowCalls[1], std::make_pair(f, f->TabChart));
    });
    // Takes off the listener pushed last, its own, and leaves any others in the list. Without
    // this, editors in later tests would go on recording.
    PlotOnShowEditor.pop_back();
}

// The "Print" page is the print preview of the chart, made on the first
// visit without its Close button and margins, and repainted on later visits.
TEST_F(ChartEditFormTest, ThePrintPageShowsTheChartsPrintPreview) {
    TChartEditForm* f = Make();
    f->SetChart(chart);
    ShowWhile(f, [&] {
        EXPECT_EQ(f->PreviewPage, nullptr);
        f->MainPage->SetActivePage(f->TabPrint);
        f->MainPageChange(f->MainPage);
        TChartPreview* preview = f->PreviewPage;
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->Parent(), f->TabPrint);
        EXPECT_EQ(preview->PreviewPanel()->Panel(), chart);
        EXPECT_FALSE(preview->PanelClose->Visible());
        EXPECT_FALSE(preview->GBMargins->Visible());
        EXPECT_FALSE(preview->PanelMargins->Visible());
        // The cursor has to be back to the default once the preview has been built.
        EXPECT_EQ(Screen->Cursor(), crDefault);
        f->MainPage->SetActivePage(f->TabChart);
        f->MainPageChange(f->MainPage);
        f->MainPage->SetActivePage(f->TabPrint);
        f->MainPageChange(f->MainPage);
        EXPECT_EQ(f->PreviewPage, preview) << "made once";
    });
}

// With highlighted tabs, the tab in front on each page control is drawn
// highlighted from the moment the editor shows, whichever tab it opens on,
// and exactly that one as the user clicks from tab to tab.
TEST_F(ChartEditFormTest, HighlightedTabsMarkTheTabInFrontFromTheStart) {
    // Gathers the captions of all highlighted tabs on a page control. Comparing that list with a
    // list of one name checks two things at once: the front tab is highlighted and no other is.
    auto highlighted = [](TPageControl* Pages) {
        std::vector<std::string> on;
        for (int i = 0; i < Pages->PageCount(); ++i)
            if (Pages->Pages(i)->Highlighted()) on.push_back(Pages->Pages(i)->Caption().c_str());
        return on;
    };
    using Names = std::vector<std::string>;
    // The three starts cover the editor's own choice, a sub-page that is not the first, and a main
    // tab other than "Chart". In the last one the sub-pages are out of sight, yet their front tab
    // must be marked already.
    for (const int defaultTab : {-1, static_cast<int>(cetAxis), static_cast<int>(cetSeriesData)}) {
        SCOPED_TRACE(defaultTab);
        TChartEditForm* f = Make();
        f->HighLightTabs = true;
        f->DefaultTab = defaultTab;
        f->SetChart(chart);
        ShowWhile(f, [&] {
            EXPECT_EQ(highlighted(f->MainPage), Names{Active(f->MainPage)});
            EXPECT_EQ(highlighted(f->SubPage), Names{Active(f->SubPage)});
            // Clicks a tab that is not in front: "General" when the editor is on "Chart",
            // otherwise "Chart" itself. Both ways end on "Chart", so the checks after it are the
            // same for each start.
            userinput::ClickTab(f->MainPage->ActivePage() == f->TabChart ? f->TabGeneral : f->TabChart);
            Application->ProcessMessages();
            EXPECT_EQ(highlighted(f->MainPage), Names{"Chart"});
            EXPECT_EQ(highlighted(f->SubPage), Names{Active(f->SubPage)});
            userinput::ClickTab(f->TabData);
            Application->ProcessMessages();
            EXPECT_EQ(highlighted(f->MainPage), Names{"Data"});
        });
    }
}

TEST_F(ChartEditFormTest, HelpButtonAndIconFollowTheHelpOption) {
    TChartEditForm* f = Make();
    f->SetChart(chart);
    // The button depends on the option alone, the border icon also needs a help file. The three
    // calls of CheckHelpFile go through option without file, option with file, and no option, and
    // each has to undo what the one before set up.
    f->CheckHelpFile();  // ceHelp, no help installed: the button shows, the border's help icon does not
    EXPECT_TRUE(f->ButtonHelp->Visible());
    EXPECT_TRUE(f->HelpFile.IsEmpty());
    EXPECT_FALSE(f->BorderIcons().Contains(biHelp));
    {
        TRegistry registry;
        // The value is named after the help file and holds its folder, from which the editor
        // builds "C:\Help\RadOduv7.odu".
        ASSERT_TRUE(registry.OpenKey("\\Software\\KW4170\\Chart\\Help", true));
        registry.WriteString("RadOduv7.odu", "C:\\Help");
    }
    f->CheckHelpFile();
    EXPECT_EQ(f->HelpFile, "C:\\Help\\RadOduv7.odu");
    EXPECT_TRUE(f->BorderIcons().Contains(biHelp));
    EXPECT_TRUE(f->ButtonHelp->Visible());
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerHelp(true);
        f->ButtonHelp->Click();
    }
    f->Options >> ceHelp;
    f->CheckHelpFile();
    EXPECT_FALSE(f->ButtonHelp->Visible());
    EXPECT_TRUE(f->HelpFile.IsEmpty());
    EXPECT_FALSE(f->BorderIcons().Contains(biHelp));
}

// A stand-in for the series page: records what the editor asks of it.
class FakeSeriesPage : public TChartEditorSeriesPage {
public:
    // The form belongs to the editor and goes with it. FForm is therefore a plain pointer, in
    // contrast to the item list, which this object owns and lends out through SeriesItems.
    explicit FakeSeriesPage(TChartEditForm* Editor) : FForm(NewForm<TForm>(Editor)) {}
    TCustomForm* Form() const override { return FForm; }
    TStrings* SeriesItems() const override { return FItems.get(); }
    void SetSeriesIndex(int Index) override { ShownIndex = Index; }
    // Keeps the four switches in the order of the parameters: data source, general, marks,
    // persistent. A test comparing Tabs has to list them in that order.
    void Configure(TChartListBox* List, bool DataSourceTab, bool GeneralTab, bool MarksTab, bool Persistent) override {
        Linked = List;
        Tabs = {DataSourceTab, GeneralTab, MarksTab, Persistent};
    }
    void TakeSeries(TChartSeries*) override {}
    void SetCBSeries() override { Log.push_back("SetCBSeries"); }
    void FillAxes() override { Log.push_back("FillAxes"); }
    bool CheckCanClose() override { return CanClose; }
    void ForgetSeries() override { Log.push_back("ForgetSeries"); }
    // Logs the tab's number, so the texts the tests expect, such as "OpenTab 1", depend on the
    // order of the TTab values.
    void OpenTab(TTab Tab) override { Log.push_back("OpenTab " + std::to_string(Tab)); }
    void RefreshTab() override { Log.push_back("RefreshTab"); }

    TCustomForm* FForm;
    std::unique_ptr<TStringList> FItems = std::make_unique<TStringList>();
    TChartListBox* Linked = nullptr;
    std::vector<bool> Tabs;
    std::vector<std::string> Log;
    // Starts at -2, which is neither a row nor the usual -1 for no row, so a test can see whether
    // SetSeriesIndex was called at all.
    int ShownIndex = -2;
    bool CanClose = true;
};

// The editor with a stand-in series page and without the units of the other
// pages; what the test changes in the hooks is given back.
class ChartEditorPagesTest : public ChartEditFormTest {
protected:
    // The hooks, the class names of the sub-pages and the gallery procedures are global, so they
    // are saved here and put back in TearDown. Tests may overwrite them freely, but before the
    // editor that should use them asks for them.
    void SetUp() override {
        ChartEditFormTest::SetUp();
        FSavedHooks = PlotEditorPageHooks();
        std::copy(std::begin(PlotEditorSubPageClasses), std::end(PlotEditorSubPageClasses), FSavedNames);
        // The editor owns the page it gets from this hook, and page_ merely points to it. The
        // pointer is set again for each editor that opens its series page and is good as long as
        // that editor lives.
        PlotEditorPageHooks().SeriesPage = [this](TChartEditForm* e) {
            auto page = std::make_unique<FakeSeriesPage>(e);
            page_ = page.get();
            return page;
        };
        RegisterClass(TTestWallPage::StaticClass());
        PlotToolsInitialization();  // the tool units' start-up
        // Read after the tools' start-up and written back after their finalization, so that
        // neither of the two can overwrite the procedure the next test should find.
        FSavedAdd = PlotAddGalleryProc;
        FSavedChange = PlotChangeGalleryProc;
    }
    void TearDown() override {
        PlotEditorPageHooks() = FSavedHooks;
        std::copy(std::begin(FSavedNames), std::end(FSavedNames), PlotEditorSubPageClasses);
        UnRegisterClass(TTestWallPage::StaticClass());
        PlotToolsFinalization();
        PlotAddGalleryProc = FSavedAdd;
        PlotChangeGalleryProc = FSavedChange;
        ChartEditFormTest::TearDown();
    }
    // Gives the editor its chart but does not show it. The tests set options, hidden tabs and the
    // default tab on the result and then show it modally.
    TChartEditForm* Shown() {
        TChartEditForm* f = Make();
        f->SetChart(chart);
        return f;
    }
    FakeSeriesPage* page_ = nullptr;

private:
    TPlotEditorPageHooks FSavedHooks;
    // SetUp copies the whole of PlotEditorSubPageClasses into this array without checking its
    // length, so it has to grow when a sub-page is added there.
    const char* FSavedNames[9] = {};
    TPlotAddGalleryProc FSavedAdd = nullptr;
    TPlotChangeGalleryProc FSavedChange = nullptr;
};

TLineSeries* gAdded = nullptr;
// Takes the place of the gallery dialog. It returns a new line already added to the chart, leaving
// the editor to list and select it.
TChartSeries* AddLineFromGallery(TComponent*, TCustomChart* Chart, TChartSeries*) {
    gAdded = new TLineSeries(Chart->Owner());
    gAdded->SetName("Added");
    Chart->AddSeries(gAdded);
    return gAdded;
}
// Series comes by reference because changing the type replaces the series object. Pointers to the
// old one, such as the fixture's s1, must not be used afterwards.
TClass ChangeToPoints(TComponent*, TChartSeries*& Series) {
    ChangeSeriesType(Series, TPointSeries::StaticClass());
    return TPointSeries::StaticClass();
}

// Presses the buttons as a user would in one session, each step building on the one before: 2
// series become 3 by adding and 4 by cloning the one just added. The answers for the title and the
// delete question are queued further down, after the callback but before ShowModal starts it.
TEST_F(ChartEditorPagesTest, SeriesButtonsAddCloneRetitleChangeAndDelete) {
    PlotAddGalleryProc = &AddLineFromGallery;
    PlotChangeGalleryProc = &ChangeToPoints;
    TChartEditForm* f = Shown();
    ScriptedDialogs dialogs;
    dialogs.WhileModal("ChartEditForm", [&](TCustomForm*) {
        f->BAddSeries->Click();
        ASSERT_EQ(chart->SeriesCount(), 3);
        EXPECT_EQ(f->SelectedSeries(), gAdded);
        EXPECT_EQ(f->LBSeries->Items()->Count(), 3);

        f->BCloneSeries->Click();
        EXPECT_EQ(chart->SeriesCount(), 4);

        f->LBSeries->SetSelectedSeries(s1);
        f->LBSeriesRefreshButtons();
        f->BRenameSeries->Click();
        EXPECT_EQ(s1->Title(), "Inlet");

        f->BChangeTypeSeries->Click();
        // Looked up through the chart and not through s1, since the change of type has replaced
        // that object.
        ASSERT_NE(dynamic_cast<TPointSeries*>(chart->Series(0)), nullptr);

        const int before = chart->SeriesCount();
        // The list allows several selected rows, and deleting takes them all. The old selection is
        // cleared so that exactly s2 goes and the count drops by one.
        for (int i = 0; i < f->LBSeries->Items()->Count(); ++i) f->LBSeries->SetSelected(i, false);
        f->LBSeries->SetSelectedSeries(s2);
        f->BDeleteSeries->Click();
        EXPECT_EQ(chart->SeriesCount(), before - 1);
        EXPECT_EQ(chart->SeriesList()->IndexOf(s2), -1);
        EXPECT_EQ(f->LBSeries->Items()->Count(), before - 1);
        f->BClose->Click();
    });
    dialogs.AnswerInputQuery(true, "Inlet");
    dialogs.AnswerMessageBox(mrYes);
    f->ShowModal();
}

// A series from an ancestor form stays that form's; several selected series
// can be deleted or changed together but not retitled, cloned or moved.
TEST_F(ChartEditorPagesTest, MultiSelectionAndInheritedSeriesLimitTheButtons) {
    // The subclass exists to reach the protected state flag. Setting csAncestor makes the series
    // look as if it came from an ancestor form.
    struct TInheritedLine : TLineSeries {
        using TLineSeries::TLineSeries;
        void MarkInherited() { SetComponentStateFlag(csAncestor, true); }
    };
    auto* inherited = new TInheritedLine(FForm);
    inherited->SetName("Inherited");
    chart->AddSeries(inherited);
    inherited->MarkInherited();
    TChartEditForm* f = Shown();
    ShowWhile(f, [&] {
        TChartListBox* list = f->LBSeries;
        // With rows 0 and 1 selected, delete and change of type still make sense for the group,
        // while retitling, cloning and moving need one particular series. Setting the selection in
        // code does not update the buttons, hence the refresh after it.
        list->SetSelected(0, true);
        list->SetSelected(1, true);
        f->LBSeriesRefreshButtons();
        EXPECT_TRUE(f->BDeleteSeries->Enabled());
        EXPECT_TRUE(f->BChangeTypeSeries->Enabled());
        EXPECT_FALSE(f->BRenameSeries->Enabled());
        EXPECT_FALSE(f->BCloneSeries->Enabled());
        EXPECT_FALSE(f->BMoveUP->Enabled());
        EXPECT_FALSE(f->BMoveDown->Enabled());

        for (int i = 0; i < list->Items()->Count(); ++i) list->SetSelected(i, false);
        list->SetSelectedSeries(inherited);
        f->LBSeriesRefreshButtons();
        EXPECT_FALSE(f->BDeleteSeries->Enabled());
        EXPECT_FALSE(f->BChangeTypeSeries->Enabled());
        EXPECT_FALSE(list->EnableChangeType) << "the icon's double click follows the button";
        EXPECT_TRUE(f->BRenameSeries->Enabled());
        EXPECT_TRUE(f->BCloneSeries->Enabled());
    });
}

// A click on a row's title (where a drag may start) refreshes the buttons as a
// click on its icon does: the buttons follow the row clicked, never the one before.
TEST_F(ChartEditorPagesTest, ClickingASeriesTitleRefreshesTheButtons) {
    struct TInheritedLine : TLineSeries {
        using TLineSeries::TLineSeries;
        void MarkInherited() { SetComponentStateFlag(csAncestor, true); }
    };
    auto* inherited = new TInheritedLine(FForm);
    inherited->SetName("Inherited");
    chart->AddSeries(inherited);
    inherited->MarkInherited();
    TChartEditForm* f = Shown();
    ShowWhile(f, [&] {
        TChartListBox* list = f->LBSeries;
        ASSERT_EQ(list->ItemIndex(), 0);
        // Sends the mouse messages straight to the list's window, at the given x and half way down
        // the row. The fixture's clock moves on by 2000 after each click, so two clicks on the
        // same spot are not paired.
        auto click = [&](int row, int x) {
            const TRect r = list->ItemRect(row);
            const LPARAM at = MAKELPARAM(x, (r.Top + r.Bottom) / 2);
            SendMessage(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessage(list->Handle(), WM_LBUTTONUP, 0, at);
            FNow += 2000;   // never a double click
        };
        const int title = list->SectionLeft(clsTitle) + 20, icon = list->SectionLeft(clsIcon) + 5;
        // Going to the last row and back to the first makes the buttons change state twice for
        // either column. If a click left them as they were, one of the two rows would show the
        // other's states.
        for (int x : {title, icon}) {
            SCOPED_TRACE(x == title ? "title" : "icon");
            click(2, x);
            EXPECT_EQ(list->SelectedSeries(), inherited);
            EXPECT_FALSE(f->BDeleteSeries->Enabled()) << "an inherited series stays";
            EXPECT_FALSE(f->BMoveDown->Enabled());
            EXPECT_TRUE(f->BMoveUP->Enabled());
            click(0, x);
            EXPECT_EQ(list->SelectedSeries(), s1);
            EXPECT_TRUE(f->BDeleteSeries->Enabled());
            EXPECT_TRUE(f->BMoveDown->Enabled());
            EXPECT_FALSE(f->BMoveUP->Enabled());
        }
    });
}

TEST_F(ChartEditorPagesTest, TheSeriesPageIsMadeThroughItsHookAndFollowsTheList) {
    TChartEditForm* f = Shown();
    // Each setting is meant to reach the series page as one switch of Configure: without
    // ceDataSource the data-source tab is off, cetSeriesMarks turns the marks tab off, and DssMode
    // turns the persistent box on. That gives false, true, false, true below.
    f->Options >> ceDataSource;
    f->HideTabs = {cetSeriesMarks};
    f->DssMode = true;
    ShowWhile(f, [&] {
        EXPECT_EQ(f->SeriesPage(), nullptr) << "made on first use";
        f->LBSeries->SetSelectedSeries(s2);
        f->LBSeriesEditSeries();
        ASSERT_NE(page_, nullptr);
        EXPECT_EQ(f->SeriesPage(), page_);
        EXPECT_EQ(f->MainPage->ActivePage(), f->TabSeries);
        EXPECT_EQ(page_->Form()->Parent(), f->TabSeries);
        EXPECT_EQ(page_->Linked, f->LBSeries);
        EXPECT_EQ(page_->Tabs, (std::vector<bool>{false, true, false, true}));
        EXPECT_EQ(page_->FItems->Count(), 2) << "the series combo mirrors the list";
        EXPECT_EQ(page_->FItems->Objects(1), s2);
        // Drops the calls made while the page was being set up, so the next comparison shows that
        // a later visit makes a single one.
        page_->Log.clear();
        // Later visits only hand over the selection.
        f->MainPage->SetActivePage(f->TabChart);
        f->MainPageChange(f->MainPage);
        f->LBSeriesEditSeries();
        EXPECT_EQ(page_->Log, (std::vector<std::string>{"SetCBSeries"}));
        f->LBSeries->SetItemIndex(0);
        f->LBSeriesOtherItemsChange(f->LBSeries);
        EXPECT_EQ(page_->ShownIndex, 0);
        f->AxisNotifyCustom(nullptr);
        EXPECT_EQ(page_->Log.back(), "FillAxes");
        // An invalid data-source page keeps the editor and its tab.
        page_->CanClose = false;
        EXPECT_FALSE(f->CloseQuery());
        bool allow = true;
        f->MainPageChanging(f->MainPage, allow);
        EXPECT_FALSE(allow);
        page_->CanClose = true;
        EXPECT_TRUE(f->CloseQuery());
    });
}

TEST_F(ChartEditorPagesTest, DeletingAndChangingASeriesResetsTheSeriesPage) {
    PlotChangeGalleryProc = &ChangeToPoints;
    TChartEditForm* f = Shown();
    ScriptedDialogs dialogs;
    dialogs.WhileModal("ChartEditForm", [&](TCustomForm*) {
        f->LBSeriesEditSeries();
        ASSERT_NE(page_, nullptr);
        page_->Log.clear();
        f->BDeleteSeriesClick(nullptr);
        // The order counts: the page has to let go of the old series before it is told to take up
        // the current one. Changing the type gives the same pair, since it too replaces the series
        // object.
        EXPECT_EQ(page_->Log, (std::vector<std::string>{"ForgetSeries", "SetCBSeries"}));
        page_->Log.clear();
        f->LBSeries->SetSelectedSeries(chart->Series(0));
        f->BChangeTypeSeriesClick(nullptr);
        EXPECT_EQ(page_->Log, (std::vector<std::string>{"ForgetSeries", "SetCBSeries"}));
        f->BClose->Click();
    });
    dialogs.AnswerMessageBox(mrYes);
    f->ShowModal();
}

TEST_F(ChartEditorPagesTest, TheEntryOnASeriesTabOpensThatTabOfTheSeriesPage) {
    const std::vector<std::pair<int, std::string>> cases{{cetSeriesGeneral, "OpenTab 0"},
                                                          {cetSeriesMarks, "OpenTab 1"}};
    for (const auto& item : cases) {
        const std::string& expected = item.second;
        SCOPED_TRACE(expected);
        TChartEditForm* f = Shown();
        f->DefaultTab = item.first;
        ShowWhile(f, [&] {
            ASSERT_NE(page_, nullptr);
            EXPECT_EQ(f->MainPage->ActivePage(), f->TabSeries);
            EXPECT_EQ(page_->Log.back(), expected);
        });
    }
}

TEST_F(ChartEditorPagesTest, ChartPagesAreFoundByTheirRegisteredNames) {
    // The table is indexed by the tab constants and holds the class name looked up on the first
    // visit of a sub-page. It is global; TearDown copies the old names back.
    PlotEditorSubPageClasses[cetWalls] = "TTestWallPage";
    PlotEditorSubPageClasses[cetAxis] = "TNoSuchPage";
    TChartEditForm* f = Shown();
    f->HighLightTabs = true;
    ShowWhile(f, [&] {
        f->SubPage->SetActivePage(f->TabWalls);
        f->SubPageChange(f->SubPage);
        TCustomForm* page = f->SubPageForm(f->TabWalls);
        ASSERT_NE(dynamic_cast<TTestWallPage*>(page), nullptr);
        EXPECT_EQ(page->Owner(), f);
        EXPECT_EQ(page->Parent(), f->TabWalls);
        EXPECT_EQ(page->Align(), alClient);
        // A chart has several walls; the page starts with the left one as its element.
        EXPECT_EQ(PlotEditedElement(page), chart->LeftWall());
        EXPECT_TRUE(f->TabWalls->Highlighted());
        // Made once.
        f->SubPageChange(f->SubPage);
        EXPECT_EQ(f->SubPageForm(f->TabWalls), page);
        // An unknown name leaves the page empty.
        bool allow = true;
        // Leaving a tab removes its highlight, and the change event gives it to the new one, so
        // both handlers are needed in this order when a switch is replayed by hand.
        f->SubPageChanging(f->SubPage, allow);
        EXPECT_FALSE(f->TabWalls->Highlighted());
        f->SubPage->SetActivePage(f->TabAxis);
        f->SubPageChange(f->SubPage);
        EXPECT_EQ(f->SubPageForm(f->TabAxis), nullptr);
        EXPECT_EQ(f->TabAxis->ControlCount(), 0);
    });
}

TEST_F(ChartEditorPagesTest, TheDataTabShowsTheGridWithItsToggleButtonsAndPopup) {
    for (int i = 0; i < 3; ++i) s1->AddXY(i, i * 2);
    // Makes the grid show its colour column from the start, and with it the colour button down.
    // The points at X 0, 1 and 2 have no Z values, so the 3D button is disabled.
    s1->SetColorEachPoint(true);
    TChartEditForm* f = Shown();
    f->DefaultTab = cetSeriesData;
    ScriptedDialogs dialogs;
    dialogs.WhileModal("ChartEditForm", [&](TCustomForm*) {
        TChartGrid* grid = f->ChartGrid1;
        EXPECT_EQ(f->MainPage->ActivePage(), f->TabData);
        EXPECT_EQ(grid->Chart(), chart);
        EXPECT_TRUE(grid->ShowColors()) << "the first series colours each point";
        EXPECT_TRUE(f->SBColors->Down());
        EXPECT_TRUE(f->SBLabels->Down());
        EXPECT_FALSE(f->SB3D->Enabled()) << "no Z values";
        EXPECT_EQ(f->SBXValues->Hint(), "Show X values");
        // Click runs the button's handler but does not move the button as the mouse would, so Down
        // is flipped first. The handler then reads the new state.
        auto toggle = [](TSpeedButton* b) {
            b->SetDown(!b->Down());
            b->Click();
        };
        toggle(f->SBXValues);
        EXPECT_EQ(grid->ShowXValues(), f->SBXValues->Down() ? cgsYes : cgsNo);
        toggle(f->SBXValues);
        EXPECT_EQ(grid->ShowXValues(), f->SBXValues->Down() ? cgsYes : cgsNo);
        toggle(f->SBLabels);
        EXPECT_FALSE(grid->ShowLabels());

        // The first point of the first series.
        int col = -1;
        // Column 0 is left out and the search ends at the first match. col stays -1 when the grid
        // has no such column, which the assertion after it catches.
        for (int c = 1; c < grid->ColCount() && col < 0; ++c)
            if (grid->CellSeries(c) == s1 && grid->CellPoint(c, grid->FirstDataRow()) == 0) col = c;
        ASSERT_GT(col, 0);
        grid->SetCol(col);
        grid->SetRow(grid->FirstDataRow());
        f->PopupDataPopup(f->PopupData);
        EXPECT_TRUE(f->MIEditColor->Visible());
        EXPECT_FALSE(f->MIDefaultColor->Visible()) << "already automatic";
        EXPECT_TRUE(f->MINullPoint->Visible());
        // The null point counts as having a colour of its own: the popup now offers the default
        // colour and no longer offers to make the point null. Choosing the default brings the
        // colour back to automatic, from which the next step sets red.
        f->MINullPoint->Click();
        EXPECT_TRUE(s1->IsNull(0));
        f->PopupDataPopup(f->PopupData);
        EXPECT_FALSE(f->MINullPoint->Visible());
        EXPECT_TRUE(f->MIDefaultColor->Visible());
        f->MIDefaultColor->Click();
        EXPECT_EQ(s1->InternalColor(0), clPlotAuto);
        f->MIEditColor->Click();
        EXPECT_EQ(s1->GetValueColor(0), clRed);
        f->MITextFont->Click();
        EXPECT_EQ(grid->Font()->Size(), 20);
        EXPECT_GT(grid->DefaultRowHeight(), 20);
        // Taken before the row is appended. The grid then has its header rows, the three points
        // and one new row.
        const int rows = s1->Count();
        f->MIAppendRow->Click();
        EXPECT_EQ(grid->RowCount(), grid->FirstDataRow() + rows + 1);
        f->BClose->Click();
    });
    // The answers are queued after the callback is defined but before ShowModal runs it: red for
    // the colour item, size 20 for the font item.
    dialogs.AnswerColor(true, clRed);
    dialogs.AnswerFont([](TFontRequest& r) {
        r.Size = 20;
        return true;
    });
    f->ShowModal();
}

// Closing the editor inside a running animation's own message loop stops
// the animation first; the loop then returns into a form that still exists.
TEST_F(ChartEditorPagesTest, ClosingStopsARunningAnimationBeforeTheEditorGoes) {
    for (int i = 0; i < 20; ++i) s1->AddXY(i, i);
    auto* anim = new TSeriesAnimationTool(FForm);
    anim->SetParentChart(chart);
    anim->SetSeries(s1);
    // Circular, so the animation has no end of its own and its message loop returns just because
    // closing the editor stops it. Were it not stopped, the test would hang or run far past the
    // third step.
    anim->Loop = salCircular;
    anim->Steps = 5;
    struct Closer : TObject {
        std::function<void()> OnThird;
        int steps = 0;
        void Step(TSeriesAnimationTool*, int) {
            // Fires on exactly the third step, from inside the animation's loop. Testing for
            // equality keeps later steps from closing the editor again.
            if (++steps == 3) OnThird();
        }
    };
    for (const bool systemClose : {false, true}) {
        SCOPED_TRACE(systemClose ? "the window's close box" : "Close button");
        Closer closer;
        // Made directly and not through Make, because the test deletes the editor itself once the
        // modal call has returned, with the animation still existing.
        auto* f = NewForm<TChartEditForm>(nullptr);
        f->SetChart(chart);
        closer.OnThird = [&] {
            if (systemClose) f->Perform(WM_CLOSE, 0, 0);
            else f->BClose->Click();
        };
        anim->OnStep = TSeriesAnimationStep(&closer, &Closer::Step);
        ScriptedDialogs dialogs;
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm*) { anim->Execute(); });
        f->ShowModal();
        EXPECT_FALSE(anim->Running());
        EXPECT_LT(closer.steps, 100) << "a circular animation ends only when stopped";
        delete f;
    }
    // The tool outlives the loop, while each closer was a local of it. The event is cleared so
    // that it no longer points at one that is gone.
    anim->OnStep = TSeriesAnimationStep();
}

TEST_F(ChartEditorPagesTest, TheToolsTabHostsTheToolsPageOnTheEditedTool) {
    // Comes first so that the band is not the tool the page would select by default; finding the
    // band selected shows that EditedTool was followed.
    auto* cursor = new TCursorTool(FForm);
    cursor->SetParentChart(chart);
    auto* band = new TColorBandTool(FForm);
    band->SetParentChart(chart);
    TChartEditForm* f = Shown();
    f->EditedTool = band;
    ShowWhile(f, [&] {
        EXPECT_EQ(f->MainPage->ActivePage(), f->TabTools);
        ASSERT_NE(f->ToolsPage, nullptr);
        EXPECT_EQ(f->ToolsPage->Parent(), f->TabTools);
        EXPECT_EQ(f->ToolsPage->Chart, chart);
        EXPECT_EQ(f->ToolsPage->CurrentTool(), band);
        EXPECT_EQ(f->EditedTool, nullptr) << "forgotten once opened";
    });
}

namespace {
// Goes through the input layer at screen coordinates, so the click reaches whatever window lies at
// that point, unlike a message sent to one control. The messages are processed before returning,
// so a caller can check the result at once.
void ClickAt(TControl* c, TPoint client) {
    const TPoint p = c->ClientToScreen(client);
    InputMouseMove(POINT{p.x, p.y});
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
    Application->ProcessMessages();
}
// The tests use x 5 to hit a row's check box and x 40 to hit its text.
TPoint RowMiddle(TCustomListBox* list, int index, int x) {
    const TRect r = list->ItemRect(index);
    return TPoint(r.Left + x, (r.Top + r.Bottom) / 2);
}
}  // namespace

TEST_F(ChartEditorPagesTest, GroupsFilterTheListAndTakeDroppedSeries) {
    TSeriesGroup* a = chart->SeriesList()->AddGroup("A");
    TSeriesGroup* b = chart->SeriesList()->AddGroup("B");
    // A gets s1 and B stays empty, so the list shows one series once A is chosen, and the drop can
    // be seen in both groups.
    a->Add(s1);
    TChartEditForm* f = Shown();
    f->Options << ceGroups;
    ShowWhile(f, [&] {
        EXPECT_TRUE(f->PanelGroups->Visible());
        EXPECT_TRUE(f->BAddGroup->Visible());
        TStrings* items = f->Groups->Items();
        ASSERT_EQ(items->Count(), 3);
        EXPECT_EQ(items->Strings(0), "(all)");
        EXPECT_EQ(f->Groups->State(1), cbChecked);
        EXPECT_FALSE(f->BDeleteGroup->Enabled()) << "(all) selected";
        // The groups sit beside the list and its buttons, under none of them.
        const TPoint onB = f->Groups->ClientToScreen(RowMiddle(f->Groups, 2, 40));
        // Asks which control would take a drop at this point. If another control covered the
        // groups, the drag below would end there and fail for a less obvious reason.
        EXPECT_EQ(FindDragTarget(onB, false), f->Groups);
        ClickAt(f->Groups, RowMiddle(f->Groups, 1, 40));
        EXPECT_EQ(f->LBSeries->Items()->Count(), 1) << "only A's series";
        EXPECT_TRUE(f->BDeleteGroup->Enabled());
        // Dragging s1 from A onto B leaves it only in B.
        const TRect sr = f->LBSeries->ItemRect(0);
        const TPoint from = f->LBSeries->ClientToScreen(TPoint(sr.Right - 20, (sr.Top + sr.Bottom) / 2));
        InputMouseMove(POINT{from.x, from.y});
        InputMouseButton(POINT{from.x, from.y}, MouseButton::Left, true);
        Application->ProcessMessages();
        // Moves in ten steps with the messages processed after each, so the list sees the pointer
        // travel far enough to start a drag and the groups see it arrive. Step 10 lands exactly on
        // onB, as the whole distance times 10 is divided by 10.
        for (int i = 1; i <= 10; ++i) {
            InputMouseMove(POINT{from.x + (onB.x - from.x) * i / 10, from.y + (onB.y - from.y) * i / 10});
            Application->ProcessMessages();
        }
        InputMouseButton(POINT{onB.x, onB.y}, MouseButton::Left, false);
        Application->ProcessMessages();
        // A drop moves the series instead of adding it to a second group, and the row dropped on
        // becomes the selected one.
        EXPECT_EQ(a->Series()->IndexOf(s1), -1);
        EXPECT_GE(b->Series()->IndexOf(s1), 0);
        EXPECT_EQ(f->Groups->ItemIndex(), 2);
        // A click on (all)'s check box makes every series inactive.
        ClickAt(f->Groups, RowMiddle(f->Groups, 0, 5));
        EXPECT_FALSE(s1->Active());
        EXPECT_FALSE(s2->Active());
    });
}

// "Show X values" opens in the state of the grid beside it: down exactly
// when the grid shows the first series' X column, so the user's first click
// on it hides or shows that column.
TEST_F(ChartEditorPagesTest, ShowXValuesOpensAsTheGridShowsTheXColumn) {
    struct Case {
        std::vector<double> xs;
        bool shown;
    };
    // X values 0, 1, 2, 3 equal the point indexes and tell the user nothing, so the grid leaves
    // their column out. 10, 15, 30, 55 are positions of their own and get one. The button has to
    // start in the matching state for both.
    for (const Case& k : {Case{{0, 1, 2, 3}, false}, Case{{10, 15, 30, 55}, true}}) {
        SCOPED_TRACE(k.shown ? "X values of their own" : "X values 0, 1, 2, ...");
        s1->Clear();
        for (size_t i = 0; i < k.xs.size(); ++i) s1->AddXY(k.xs[i], 100 + static_cast<double>(i));
        TChartEditForm* f = Shown();
        f->DefaultTab = cetSeriesData;
        ScriptedDialogs dialogs;
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm*) {
            TChartGrid* grid = f->ChartGrid1;
            // A column of the first series headed by its X list's name.
            auto xColumn = [&] {
                // Looks at the header row just above the data, within the columns of s1, so an X
                // column belonging to another series does not count.
                for (int c = 1; c < grid->ColCount(); ++c)
                    if (grid->CellSeries(c) == s1 &&
                        grid->CellText(c, grid->FirstDataRow() - 1) == s1->XValues()->Name())
                        return true;
                return false;
            };
            EXPECT_EQ(xColumn(), k.shown);
            EXPECT_EQ(f->SBXValues->Down(), k.shown);
            // A real click on the button, which flips its state and runs the handler together. A
            // button that opened in the wrong state would make this first click change nothing in
            // the grid.
            ClickAt(f->SBXValues, TPoint(f->SBXValues->Width() / 2, f->SBXValues->Height() / 2));
            Application->ProcessMessages();
            EXPECT_EQ(xColumn(), !k.shown) << "the first click changes what the grid shows";
            EXPECT_EQ(f->SBXValues->Down(), !k.shown);
            f->BClose->Click();
        });
        f->ShowModal();
    }
}

// A chart freed while its editor is open leaves both page controls
// disabled, as an editor without a chart has them.
TEST_F(ChartEditorPagesTest, AChartFreedUnderTheEditorDisablesItsPages) {
    // A separate chart, since the fixture's own is still needed when the test is torn down.
    auto* other = new TChart(FForm);
    other->SetParent(FForm);
    AddLine(other, "Other1");
    TChartEditForm* f = Make();
    f->SetChart(other);
    ShowWhile(f, [&] {
        EXPECT_TRUE(f->MainPage->Enabled());
        EXPECT_TRUE(f->SubPage->Enabled());
        delete other;
        // Lets any work posted by the chart's removal be done before the page controls are looked
        // at.
        Application->ProcessMessages();
        EXPECT_FALSE(f->MainPage->Enabled());
        EXPECT_FALSE(f->SubPage->Enabled());
    });
}

// "(all)" unchecked by a click on its box makes every series inactive and
// every group's box unchecked with it, in the tab and in the tree layout;
// clicks on a group's box then turn that group back on.
TEST_F(ChartEditorPagesTest, UncheckingAllUnchecksEveryGroup) {
    TSeriesGroup* a = chart->SeriesList()->AddGroup("A");
    TSeriesGroup* b = chart->SeriesList()->AddGroup("B");
    a->Add(s1);
    b->Add(s2);
    for (bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "tree" : "tabs");
        // The first pass leaves s2 inactive, so both are switched on again for the tree layout.
        // The editor is made afterwards and opens with both group boxes checked.
        s1->SetActive(true);
        s2->SetActive(true);
        TChartEditForm* f = Shown();
        f->Options << ceGroups << ceGroupAll;
        f->SetTreeVisible(tree);
        ShowWhile(f, [&] {
            ASSERT_EQ(f->Groups->Items()->Count(), 3);
            ASSERT_EQ(f->Groups->State(1), cbChecked);
            ASSERT_EQ(f->Groups->State(2), cbChecked);
            ClickAt(f->Groups, RowMiddle(f->Groups, 0, 5));
            EXPECT_FALSE(s1->Active());
            EXPECT_FALSE(s2->Active());
            EXPECT_FALSE(f->Groups->Checked(0));
            EXPECT_EQ(f->Groups->State(1), cbUnchecked);
            EXPECT_EQ(f->Groups->State(2), cbUnchecked);
            // A's box goes on from unchecked (through grey, as the list
            // allows) to checked, turning A's series on.
            FNow += 2000;
            ClickAt(f->Groups, RowMiddle(f->Groups, 1, 5));
            EXPECT_NE(f->Groups->State(1), cbUnchecked) << "a click does not leave A off";
            // A box that allows the grey state needs two clicks from unchecked to checked, one
            // that does not needs a single one. The test accepts both routes and asks just for the
            // end state.
            if (f->Groups->State(1) == cbGrayed) {
                FNow += 2000;
                ClickAt(f->Groups, RowMiddle(f->Groups, 1, 5));
            }
            EXPECT_EQ(f->Groups->State(1), cbChecked);
            EXPECT_TRUE(s1->Active());
            EXPECT_FALSE(s2->Active());
        });
    }
}

// --- the tree layout

// A control that refuses to go back where it came from.
class StubbornPanel : public TPanel {
public:
    using TPanel::TPanel;
    // Null lets the panel move freely. Once it is set, moving to that one parent throws, while
    // moves elsewhere still work, so the tree can take the panel but cannot give it back.
    TWinControl* home = nullptr;
    void SetParent(TWinControl* AParent) override {
        if (home && AParent == home) throw Exception("stuck");
        TPanel::SetParent(AParent);
    }
};

TEST_F(ChartEditorPagesTest, TheTreeListsTheChartsPartsAndShowsTheChosenPage) {
    // Two custom axes join the six fixed entries under the "Axis" node, which makes 8, with the
    // custom ones at 6 and 7.
    new TChartAxis(chart->CustomAxes());
    new TChartAxis(chart->CustomAxes());
    auto* cursor = new TCursorTool(FForm);
    cursor->SetParentChart(chart);
    TChartEditForm* f = Shown();
    f->SetTreeVisible(true);
    f->HideTabs = {cetPaging};
    // Taken after the tree is switched on but before the show. The form grows by the tree and its
    // splitter when it shows, and RestoreTree has to bring exactly this width back.
    const int width = f->Width();
    ShowWhile(f, [&] {
        TTreeNodes* nodes = f->Tree->Items();
        std::vector<std::string> roots;
        for (TTreeNode* n = nodes->GetFirstNode(); n; n = n->getNextSibling()) roots.push_back(n->Text().c_str());
        EXPECT_EQ(roots, (std::vector<std::string>{"Series", "Chart", "Data", "Tools", "Export", "Print"}));
        EXPECT_EQ(f->Width(), width + f->Tree->Width() + f->TreeSplitter->Width());
        EXPECT_EQ(f->WidthBeforeTree, width);
        EXPECT_FALSE(f->MainPage->Visible());
        ASSERT_NE(f->SeriesNode, nullptr);
        EXPECT_EQ(f->SeriesNode->Count(), 2);
        EXPECT_TRUE(f->SeriesNode->Expanded());
        TTreeNode* chartNode = f->SeriesNode->getNextSibling();
        std::vector<std::string> pages;
        for (int i = 0; i < chartNode->Count(); ++i) pages.push_back(chartNode->Item(i)->Text().c_str());
        EXPECT_EQ(pages, (std::vector<std::string>{"General", "Axis", "Titles", "Legend", "Panel", "Walls", "3D"}));
        TTreeNode* axisNode = chartNode->Item(1);
        ASSERT_EQ(axisNode->Count(), 8);
        EXPECT_EQ(axisNode->Item(6)->Text(), "Custom 0");
        EXPECT_EQ(axisNode->Item(7)->Text(), "Custom 1");
        ASSERT_NE(f->ToolsNode, nullptr);
        // Counts the tool set up before the show; the tool handlers are called by hand further
        // down and have to take this node's count to 0 and back to 1.
        EXPECT_EQ(f->ToolsNode->Count(), 1);
        // The "Series" node shows the list tab in the tree's panel.
        EXPECT_EQ(f->TabSeriesList->Parent(), f->TreePanel);
        // "Data" moves its tab there instead, and the list tab goes home.
        f->Tree->SetSelected(f->ToolsNode->getPrevSibling());
        EXPECT_EQ(f->TabData->Parent(), f->TreePanel);
        EXPECT_EQ(f->TabSeriesList->Parent(), f->SubPage);
        EXPECT_EQ(f->ChartGrid1->Chart(), chart);
        // "Chart" shows the sub-pages without the series list tab.
        f->Tree->SetSelected(chartNode);
        EXPECT_EQ(f->SubPage->Parent(), f->TreePanel);
        EXPECT_FALSE(f->TabSeriesList->TabVisible());
        EXPECT_EQ(f->TabData->Parent(), f->MainPage);
        // A series node shows the series page.
        f->Tree->SetSelected(f->SeriesNode->Item(1));
        EXPECT_EQ(f->TabSeries->Parent(), f->TreePanel);
        EXPECT_EQ(f->SubPage->Parent(), f->TabChart);
        EXPECT_TRUE(f->TabSeriesList->TabVisible());
        EXPECT_EQ(f->SelectedSeries(), s2);
        ASSERT_NE(page_, nullptr);
        EXPECT_EQ(page_->Log.back(), "RefreshTab");
        // A refusing series page keeps the tree where it is.
        page_->CanClose = false;
        f->Tree->SetSelected(f->SeriesNode->Item(0));
        EXPECT_EQ(f->Tree->Selected(), f->SeriesNode->Item(1));
        page_->CanClose = true;
        // Adding and deleting a tool on the tools page follow in the tree.
        f->ToolDeleted(nullptr, cursor);
        EXPECT_EQ(f->ToolsNode->Count(), 0);
        f->ToolAdded(nullptr, cursor);
        EXPECT_EQ(f->ToolsNode->Count(), 1);
        // Giving everything back restores the page layout and the width.
        f->RestoreTree();
        EXPECT_EQ(f->TabSeries->Parent(), f->MainPage);
        EXPECT_TRUE(f->MainPage->Visible());
        EXPECT_EQ(f->Width(), width);
    });
}

// The tree layout opens as the page layout does: with the "Series" node
// selected the series list has the focus and Down walks the series. An
// edited series leaves the focus in the tree, on its node.
TEST_F(ChartEditorPagesTest, TheTreeLayoutOpensWithTheFocusInTheSeriesList) {
    Remember("TreeMode", 1);
    struct Case {
        const char* what;
        int defaultTab;
        TChartSeries* edited;
        bool list;
    };
    // The first two cases open on the "Series" node and give the series list the focus. With an
    // edited series the tree opens on that series' own node and keeps the focus, so the same Down
    // key moves the tree selection instead of the list's.
    for (const Case& c : {Case{"plain", -1, nullptr, true}, Case{"default list page", cetMain, nullptr, true},
                          Case{"edited series", -1, s2, false}}) {
        SCOPED_TRACE(c.what);
        TChartEditForm* f = Shown();
        ASSERT_TRUE(f->TreeVisible());
        f->DefaultTab = c.defaultTab;
        f->EditedSeries = c.edited;
        ShowWhile(f, [&] {
            Settle();
            if (c.list) {
                EXPECT_EQ(f->Tree->Selected(), f->SeriesNode);
                EXPECT_EQ(f->ActiveControl(), f->LBSeries);
                ASSERT_TRUE(f->LBSeries->Focused());
                EXPECT_EQ(f->LBSeries->ItemIndex(), 0);
                PressKey(VK_DOWN);
                EXPECT_EQ(f->LBSeries->ItemIndex(), 1);
                EXPECT_EQ(f->SelectedSeries(), s2);
            } else {
                EXPECT_TRUE(f->Tree->Focused());
                TTreeNode* before = f->Tree->Selected();
                ASSERT_NE(before, nullptr);
                // The node keeps its series as an untyped pointer to the TObject part. The cast
                // goes through TObject first, because a void pointer made straight from a derived
                // type may hold a different address.
                EXPECT_EQ(before->Data(), static_cast<void*>(static_cast<TObject*>(s2)));
                PressKey(VK_DOWN);
                EXPECT_TRUE(f->Tree->Focused());
                EXPECT_EQ(f->Tree->Selected(), before->GetNextVisible());
            }
        });
    }
}

// The series list's in-place title editor (F2) on the editor form: Enter
// stores the typed title and Esc drops it, each closing only the edit, not
// the editor through its default and cancel button; in the tree layout the
// series' node takes the new title.
TEST_F(ChartEditorPagesTest, TheListsTitleEditorKeepsEnterAndEscOnTheEditorForm) {
    for (bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "tree" : "tabs");
        // Both passes use the same series, so the title "Volts" left by the first one is removed
        // for the second to start alike.
        s1->SetTitle("");
        TChartEditForm* f = Shown();
        f->SetTreeVisible(tree);
        ShowWhile(f, [&] {
            Settle();
            // In the tab layout the list need not have the focus after the show; F2 goes to the
            // focused control, so it is given the focus here.
            if (!f->LBSeries->Focused()) f->LBSeries->SetFocus();
            ASSERT_TRUE(f->LBSeries->Focused());
            ASSERT_EQ(f->SelectedSeries(), s1);
            PressKey(VK_F2);
            ASSERT_NE(f->LBSeries->Editor(), nullptr);
            ASSERT_TRUE(f->LBSeries->Editor()->Focused());
            userinput::TypeOverFocused("Volts");
            PressKey(VK_RETURN, '\r');
            // "Close" is both the default and the cancel button of the form. Had the in-place edit
            // let Enter or Esc through, the form would have received a modal result.
            EXPECT_EQ(f->ModalResult(), mrNone) << "Enter closed the editor form";
            EXPECT_FALSE(f->LBSeries->Editor()->Visible());
            EXPECT_EQ(s1->Title(), "Volts");
            EXPECT_EQ(f->LBSeries->Items()->Strings(0), "Volts");
            if (tree) {
                EXPECT_EQ(f->SeriesNode->Item(0)->Text(), "Volts");
            }
            EXPECT_TRUE(f->LBSeries->Focused());
            PressKey(VK_F2);
            userinput::TypeOverFocused("Amps");
            PressKey(VK_ESCAPE, 27);
            EXPECT_EQ(f->ModalResult(), mrNone) << "Esc closed the editor form";
            EXPECT_FALSE(f->LBSeries->Editor()->Visible());
            EXPECT_EQ(s1->Title(), "Volts");
            // Clears any result a failed check above has reported, so the Close click in ShowWhile
            // ends the form in the normal way.
            f->SetModalResult(mrNone);
        });
    }
}

TChartSeries* AddSumFromGallery(TComponent*, TCustomChart* Chart, TChartSeries*) {
    auto* s = new TLineSeries(Chart->Owner());
    s->SetName("Sum");
    Chart->AddSeries(s);
    s->SetFunction(new TAddPlotFunction(Chart->Owner()));
    return s;
}

// A series added with a function opens its data source, in the tree layout
// as on the tabs: its node is selected and the series sheet shows in the
// tree's panel on that tab.
TEST_F(ChartEditorPagesTest, ASeriesAddedWithAFunctionShowsItsSourceInTheTree) {
    PlotAddGalleryProc = &AddSumFromGallery;
    TChartEditForm* f = Shown();
    f->SetTreeVisible(true);
    ShowWhile(f, [&] {
        Settle();
        // Moves the clock on so that the click below is not paired with an earlier one.
        FNow += 2000;
        ClickAt(f->BAddSeries, TPoint(f->BAddSeries->Width() / 2, f->BAddSeries->Height() / 2));
        Settle();
        ASSERT_EQ(chart->SeriesCount(), 3);
        TChartSeries* sum = chart->Series(2);
        ASSERT_EQ(f->SeriesNode->Count(), 3);
        ASSERT_NE(f->Tree->Selected(), nullptr);
        EXPECT_EQ(f->Tree->Selected()->Data(), static_cast<void*>(static_cast<TObject*>(sum)));
        EXPECT_EQ(f->TabSeries->Parent(), f->TreePanel);
        EXPECT_TRUE(f->TabSeries->Visible());
        EXPECT_EQ(f->SelectedSeries(), sum);
        ASSERT_NE(page_, nullptr);
        // The last thing asked of the series page must be its data-source tab; a later request,
        // such as a refresh for the selected node, would replace it at the end of the log.
        EXPECT_EQ(page_->Log.back(), "OpenTab " + std::to_string(TChartEditorSeriesPage::DataSource));
    });
}

TEST_F(ChartEditorPagesTest, ElevenSeriesCollapseTheSeriesNode) {
    // Nine more lines on top of the fixture's two make 11 children, and the node then starts
    // collapsed, whereas with two series it starts expanded.
    for (int i = 0; i < 9; ++i) AddLine(chart, ("More" + std::to_string(i)).c_str());
    TChartEditForm* f = Shown();
    f->SetTreeVisible(true);
    ShowWhile(f, [&] {
        ASSERT_NE(f->SeriesNode, nullptr);
        EXPECT_EQ(f->SeriesNode->Count(), 11);
        EXPECT_FALSE(f->SeriesNode->Expanded());
    });
}

// An axis page's control that cannot be moved back must not keep the tabs
// moved before it out of their page controls.
TEST_F(ChartEditorPagesTest, TheTreeTeardownGivesEverySheetBackWhenOneMoveFails) {
    PlotEditorSubPageClasses[cetAxis] = "TTestWallPage";
    StubbornPanel* stubborn = nullptr;
    // The hook hands the tree the part of the axis page that belongs to the chosen axis. It puts
    // the panel on its page first and sets home after that, as the first placement would otherwise
    // be refused too.
    PlotEditorPageHooks().AxisPart = [&](TCustomForm* page, TObject*, int) -> TWinControl* {
        stubborn = new StubbornPanel(page);
        stubborn->SetParent(page);
        stubborn->home = page;
        return stubborn;
    };
    TChartEditForm* f = Shown();
    f->SetTreeVisible(true);
    const int width = f->Width();
    ShowWhile(f, [&] {
        TTreeNode* axisNode = f->SeriesNode->getNextSibling()->Item(1);
        // Selecting an axis node makes the tree borrow three things at different levels: the panel
        // from its axis page and the sheets around it. The panel's return fails, and the axis tab
        // and the sub-pages must still go home.
        f->Tree->SetSelected(axisNode->Item(0));
        ASSERT_NE(stubborn, nullptr);
        EXPECT_EQ(stubborn->Parent(), f->TreePanel);
        EXPECT_NO_THROW(f->RestoreTree());
        EXPECT_TRUE(f->MainPage->Visible());
        EXPECT_EQ(f->Width(), width);
        EXPECT_EQ(f->TabAxis->Parent(), f->SubPage);
        EXPECT_EQ(f->SubPage->Parent(), f->TabChart);
        // Lets the panel move freely again before the editor closes and is destroyed, so no
        // further move throws.
        stubborn->home = nullptr;
    });
}

}  // namespace
