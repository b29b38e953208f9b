// The chart editor form: its pages and their captions, its size at creation,
// the window placement read from and written to the editor's registry key
// (clamps, defaults left unwritten), the hidden tabs and the default tab's
// fall-back, the caption, the series list's buttons by options and series
// style, reordering, the show listeners and the help switch.
#include "chart/editors/PlotEditCha.h"
#include "chart/editors/PlotLisB.h"
#include "chart/editors/PlotPrevi.h"

#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Takes the chart editor form through creation, being given a chart, being shown and being
// destroyed, and checks its controls and the registry values it reads and writes. Make creates a
// form and enters it in FOwned; a test then gives it the chart, sets options, hidden tabs or a
// default tab, and passes its checks to ShowWhile, which runs them inside the modal loop. The
// order counts: the remember switches are read at creation, the placement when the chart is given,
// and the tabs are settled by the time the form is up.
class ChartEditFormTest : public EditorFixture {
protected:
    TChartEditForm* Make() {
        auto* f = NewForm<TChartEditForm>(nullptr);
        FOwned.push_back(f);
        return f;
    }
    // Shows the form modally on the chart, runs Check while it is up, closes it.
    void ShowWhile(TChartEditForm* f, const std::function<void()>& Check) {
        ScriptedDialogs dialogs;
        // The script has to be in place before ShowModal, which does not return until the form is
        // closed; the click on BClose is what ends it.
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm*) {
            // A failed ASSERT inside Check returns from Check alone, so the form is still closed
            // and the test cannot hang in the modal loop.
            Check();
            f->BClose->Click();
        });
        f->ShowModal();
    }
    static std::string Active(TPageControl* p) {
        // A page control whose tabs are all hidden has no active page; "(none)" lets a table of
        // cases name that state.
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
    // The designed height of 347 is corrected by how far the caption button height differs from
    // 18: a system value of 22 gives 351.
    EXPECT_EQ(f->Height(), 347 + GetSystemMetrics(SM_CYSIZE) - 18);
    EXPECT_EQ(f->DefaultTab, -1);
    // 895 is 1023 - 128: of the ten lowest bits just bit 7 is clear.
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
    // The same form becomes usable again once it gets a chart, so the disabling is not final.
    f->SetChart(chart);
    EXPECT_TRUE(f->MainPage->Enabled());
}

TEST_F(ChartEditFormTest, TheUsersSwitchesComeFromTheRegistry) {
    // These have to be written before Make, since the form takes the switches over while it is
    // created; no chart is given in this test.
    Remember("RememberPosition", 0);
    Remember("RememberSize", 0);
    Remember("TreeMode", 1);
    TChartEditForm* f = Make();
    EXPECT_FALSE(f->RememberPosition);
    EXPECT_FALSE(f->RememberSize);
    EXPECT_TRUE(f->TreeVisible());
}

TEST_F(ChartEditFormTest, RememberedPlacementIsClampedWhenTheChartIsGiven) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> values;
        int left, top, width, height, tree;  // -1: not checked
    };
    // The width of the present screen is used, so the right-edge case holds at whatever resolution
    // the test runs.
    const int screenW = Screen->Width();
    // Left and Top are raised to 0, Width and Height to 100 and TreeWidth to 10. A form beyond the
    // right edge is pulled back until it just fits: with a width of 300 its left becomes the
    // screen width less 300.
    const std::vector<Case> cases{
        {"as written", {{"Left", 30}, {"Top", 40}, {"Width", 500}, {"Height", 420}, {"TreeWidth", 150}}, 30, 40, 500, 420, 150},
        {"below the minimums", {{"Left", -50}, {"Top", -7}, {"Width", 20}, {"Height", 99}, {"TreeWidth", 3}}, 0, 0, 100, 100, 10},
        {"beyond the screen", {{"Left", screenW + 10}, {"Top", 5}, {"Width", 300}}, screenW - 300, 5, 300, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The key is emptied for each case; otherwise a value the case does not write, such as
            // Top or Height, would be left over from the case before.
            TRegistry registry;
            registry.DeleteKey(PlotEditorKey);
        }
        for (const auto& [name, value] : c.values) Remember(name, value);
        TChartEditForm* f = Make();
        // The remembered placement is applied here and not in Make, which gives a caller time to
        // turn the remember switches off in between.
        f->SetChart(chart);
        // In the VCL other position modes let the form be placed anew when it shows; poDesigned
        // keeps the Left and Top just read.
        EXPECT_EQ(f->Position(), poDesigned);
        EXPECT_EQ(f->Left(), c.left);
        EXPECT_EQ(f->Top(), c.top);
        EXPECT_EQ(f->Width(), c.width);
        if (c.height >= 0) {
            EXPECT_EQ(f->Height(), c.height);
        }
        if (c.tree >= 0) {
            EXPECT_EQ(f->Tree->Width(), c.tree);
        }
    }
    // Without the remember switches nothing is read.
    TChartEditForm* f = Make();
    // The last case left a Width of 300 in the registry, so the default 414 below proves that it
    // was not read.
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
    // The destructor does the writing, so the registry can be checked only after the form is gone.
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
    // Both values skipped before are written this time: the tree is shown, and a width of 600 is
    // not the default 414.
    f->SetTreeVisible(true);
    f->Tree->SetWidth(120);
    f->SetWidth(600);
    delete f;
    EXPECT_EQ(Remembered("Width"), 600);
    EXPECT_EQ(Remembered("TreeWidth"), 120);

    // Without a chart nothing is written.
    {
        // Without emptying the key the Left of 33 written above would still be found and the last
        // check would mean nothing.
        TRegistry registry;
        registry.DeleteKey(PlotEditorKey);
    }
    f = Make();
    f->SetLeft(5);
    delete f;
    EXPECT_EQ(Remembered("Left"), -1);
}

TEST_F(ChartEditFormTest, HiddenTabsAndTheDefaultTabsFallBack) {
    struct Case {
        const char* what;
        TChartEditorHiddenTabs hide;
        int defaultTab;
        const char* mainTab;
        const char* subTab;
        int defaultAfter;
    };
    // A hidden default tab is replaced by the next visible one, or, with none behind it, by the
    // nearest one before: Axis gives Titles, and 3D with Walls hidden gives Paging. DefaultTab is
    // then changed to the tab found. With no sub-tab left the main page moves to "Data" and
    // DefaultTab stays as set. A default outside "Chart" leaves the sub-page on its first tab.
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
        // Both are set while the form is still hidden, because the fall-back has to be settled
        // when the checks run in the modal loop.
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
    f->HideTabs = {cetMain, cetGeneral, cetAxis, cetTitles, cetLegend, cetPanel, cetPaging, cetWalls, cet3D,
                   cetAllSeries, cetSeriesData, cetTools};
    ShowWhile(f, [&] {
        EXPECT_FALSE(f->TabChart->TabVisible());
        EXPECT_FALSE(f->TabSeries->TabVisible());
        EXPECT_FALSE(f->TabData->TabVisible());
        EXPECT_FALSE(f->TabTools->TabVisible());
        // Its tab is not in the hidden set, so it shows that hiding is per tab and that the form
        // keeps a page to stand on.
        EXPECT_TRUE(f->TabExport->TabVisible());
    });
}

TEST_F(ChartEditFormTest, CaptionNamesTheChartUnlessGiven) {
    TChartEditForm* f = Make();
    f->SetChart(chart);
    ShowWhile(f, [&] { EXPECT_EQ(f->Caption(), "Editing Chart1"); });
    f = Make();
    f->SetChart(chart);
    // A caption set before the form shows is kept; just an unset one is built from the chart's
    // name.
    f->SetCaption("Mine");
    ShowWhile(f, [&] { EXPECT_EQ(f->Caption(), "Mine"); });
}

TEST_F(ChartEditFormTest, SeriesButtonsFollowOptionsAndSeriesStyle) {
    struct Case {
        const char* what;
        TChartSeriesStyle style;
        TChartEditorOptions options;
        bool add, del, title, change, clone, moveVisible;
    };
    // A template series may be neither deleted nor cloned, which gives the same buttons as denying
    // both. Denying a change of type closes that one button. Without options the four editing
    // buttons and "Add" are disabled, and the two move buttons are hidden.
    const std::vector<Case> cases{
        {"plain", {}, eoAll, true, true, true, true, true, true},
        {"template", {tssIsTemplate}, eoAll, true, false, true, true, false, true},
        {"deny change type", {tssDenyChangeType}, eoAll, true, true, true, false, true, true},
        {"deny delete and clone", {tssDenyDelete, tssDenyClone}, eoAll, true, false, true, true, false, true},
        {"no options", {}, TChartEditorOptions{}, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The series is shared by all cases, so its style is replaced outright on each pass,
        // before the form looks at it.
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
            EXPECT_FALSE(f->BMoveUP->Enabled());  // the first item
            // This holds in the case without options as well: there the button is hidden but not
            // disabled, since s2 still follows s1.
            EXPECT_TRUE(f->BMoveDown->Enabled());
            EXPECT_FALSE(f->BAddGroup->Visible());
        });
    }
}

TEST_F(ChartEditFormTest, MovingASeriesReordersTheChartAndTellsTheOpener) {
    // It derives from TObject because the event type pairs an object with one of its member
    // functions.
    struct Order : TObject {
        std::vector<TChartSeries*> swapped;
        void Changed(TObject*, TChartSeries* a, TChartSeries* b) { swapped = {a, b}; }
    } order;
    TChartEditForm* f = Make();
    f->SetChart(chart);
    f->OnChangeSeriesOrder = TChangeOrderEvent(&order, &Order::Changed);
    ShowWhile(f, [&] {
        // The first series, s1, is selected on show, so this moves it behind s2. The listener gets
        // the moved series first, and the selection goes along with s1, which is now last and can
        // only move up.
        f->BMoveDownClick(f->BMoveDown);
        EXPECT_EQ(chart->Series(0), s2);
        EXPECT_EQ(chart->Series(1), s1);
        EXPECT_EQ(order.swapped, (std::vector<TChartSeries*>{s1, s2}));
        EXPECT_EQ(f->SelectedSeries(), s1);
        EXPECT_TRUE(f->BMoveUP->Enabled());
        EXPECT_FALSE(f->BMoveDown->Enabled());
    });
}

// The listeners are plain function pointers that can carry no state, so the calls are collected in
// a global.
std::vector<std::pair<TChartEditForm*, TTabSheet*>> gShowCalls;
void RecordShow(TChartEditForm* e, TTabSheet* t) { gShowCalls.emplace_back(e, t); }

TEST_F(ChartEditFormTest, ShowListenersHearTheShowAndTheChartTab) {
    gShowCalls.clear();
    PlotOnShowEditor.push_back(&RecordShow);
    TChartEditForm* f = Make();
    f->SetChart(chart);
    // Starting on "Data" keeps the "Chart" tab closed at first, so the show itself gives one call,
    // without a sheet.
    f->DefaultTab = cetSeriesData;
    ShowWhile(f, [&] {
        ASSERT_EQ(gShowCalls.size(), 1u);
        EXPECT_EQ(gShowCalls[0], std::make_pair(f, static_cast<TTabSheet*>(nullptr)));
        f->MainPage->SetActivePage(f->TabChart);
        // The change handler is called by hand after the page is set. The count of exactly two
        // shows that setting the page did not call it as well.
        f->MainPageChange(f->MainPage);
        ASSERT_EQ(gShowCalls.size(), 2u);
        EXPECT_EQ(gShowCalls[1], std::make_pair(f, f->TabChart));
    });
    // The listener list outlives the test, so the entry added above must be taken off again. A
    // failed ASSERT in the lambda leaves just the lambda, so this line is still reached.
    PlotOnShowEditor.pop_back();
}

// The "Print" page is the print preview of the chart, made on the first
// visit without its Close button and margins, and repainted on later visits.
TEST_F(ChartEditFormTest, ThePrintPageShowsTheChartsPrintPreview) {
    TChartEditForm* f = Make();
    f->SetChart(chart);
    ShowWhile(f, [&] {
        // The preview does not exist until its page is first visited; the visits below create it
        // once and then reuse it.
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
        // Creating the preview must not leave a wait cursor behind.
        EXPECT_EQ(Screen->Cursor(), crDefault);
        f->MainPage->SetActivePage(f->TabChart);
        f->MainPageChange(f->MainPage);
        f->MainPage->SetActivePage(f->TabPrint);
        f->MainPageChange(f->MainPage);
        EXPECT_EQ(f->PreviewPage, preview) << "made once";
    });
}

TEST_F(ChartEditFormTest, HelpButtonAndIconFollowTheHelpOption) {
    TChartEditForm* f = Make();
    f->SetChart(chart);
    f->CheckHelpFile();  // ceHelp, but no help installed: the button would lead nowhere
    EXPECT_FALSE(f->ButtonHelp->Visible());
    EXPECT_TRUE(f->HelpFile.IsEmpty());
    EXPECT_FALSE(f->BorderIcons().Contains(biHelp));
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("\\Software\\KW4170\\Chart\\Help", true));
        // The entry's name is the help file and its value the directory; CheckHelpFile joins them
        // to C:\Help\RadOduv7.odu.
        registry.WriteString("RadOduv7.odu", "C:\\Help");
    }
    f->CheckHelpFile();
    EXPECT_EQ(f->HelpFile, "C:\\Help\\RadOduv7.odu");
    EXPECT_TRUE(f->BorderIcons().Contains(biHelp));
    EXPECT_TRUE(f->ButtonHelp->Visible());
    {
        ScriptedDialogs dialogs;
        // The answer is scripted before the click, so the help request is met by the test.
        dialogs.AnswerHelp(true);
        f->ButtonHelp->Click();
    }
    // The operator takes ceHelp out of the set. The registry entry is still there, so the option
    // alone must be enough to hide the button, clear the file name and drop the border icon.
    f->Options >> ceHelp;
    f->CheckHelpFile();
    EXPECT_FALSE(f->ButtonHelp->Visible());
    EXPECT_TRUE(f->HelpFile.IsEmpty());
    EXPECT_FALSE(f->BorderIcons().Contains(biHelp));
}

}  // namespace
