// The chart editor's tools page: the listed tools and the buttons' states,
// the row chosen after a delete, reordering in the chart and in the stored
// component order, adding through the gallery with the owner rule, and the
// order in which a deleted tool, its editor page and its animation go; in the
// chart editor, a running animation's page that keeps its tool selected.
#include "chart/editors/editor/PlotEditTools.h"

#include "chart/editors/editor/Editchar.h"
#include "chart/editors/editor/PlotEditCha.h"
#include "chart/editors/editor/PlotUnits.h"
#include "chart/editors/toolpages/PlotSeriesAnimEdit.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotToolsGallery.h"
#include "chart/tools/PlotTools.h"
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
// The tool's constructor sets this and its destructor clears it, so it is meaningful for one
// watched tool at a time.
bool gToolAlive = false;
// Copied from gToolAlive as the editor page is destroyed. It starts false, so a page that is never
// destroyed fails the test just as one destroyed after its tool does.
bool gToolAliveWhenPageWent = false;
}  // namespace

// A tool with an editor page of its own, telling when each goes.
class TWatchedTool : public TPlotCustomTool {
    KW_CLASS(TWatchedTool, TPlotCustomTool)
public:
    explicit TWatchedTool(TComponent* AOwner) : TPlotCustomTool(AOwner) { gToolAlive = true; }
    ~TWatchedTool() override { gToolAlive = false; }
    AnsiString Description() const override { return "Watched"; }
    // The page is asked for by class name, so this text has to match the class that the fixture
    // registers in SetUp.
    AnsiString GetEditorClass() const override { return "TWatchedToolEditor"; }
};
KW_IMPLEMENT_CLASS(TWatchedTool)
void TWatchedTool::DescribeClass(TClassBuilder<TWatchedTool>&) {}

// The page half of the pair: its destructor records whether the tool still existed at that moment.
class TWatchedToolEditor : public TForm {
    KW_CLASS(TWatchedToolEditor, TForm)
public:
    explicit TWatchedToolEditor(TComponent* AOwner) : TForm(AOwner) {}
    ~TWatchedToolEditor() override { gToolAliveWhenPageWent = gToolAlive; }
};
KW_IMPLEMENT_CLASS(TWatchedToolEditor)
void TWatchedToolEditor::DescribeClass(TClassBuilder<TWatchedToolEditor>&) {}

namespace {

class ToolsPageTest : public EditorFixture {
protected:
    // The tools are initialized before the watched page is registered, and TearDown undoes these
    // steps in reverse, with the base fixture last.
    void SetUp() override {
        EditorFixture::SetUp();
        PlotToolsInitialization();
        RegisterClass(TWatchedToolEditor::StaticClass());
    }
    void TearDown() override {
        UnRegisterClass(TWatchedToolEditor::StaticClass());
        PlotToolsFinalization();
        EditorFixture::TearDown();
    }
    // The page as the editor embeds it, shown on the chart.
    TFormPlotTools* Page() {
        auto* page = NewForm<TFormPlotTools>(FForm);
        // The tag is the one place where the page is given its chart, so it is filled before
        // FormShow runs. The cast to TObject* comes first so that the integer holds the address of
        // that base, whatever the layout of the chart class.
        page->SetTag(reinterpret_cast<std::intptr_t>(static_cast<TObject*>(chart)));
        page->FormShow(page);
        return page;
    }
    // Owner and chart are set apart: the constructor argument decides which component owns the
    // tool, SetParentChart which chart lists it. The owner tests depend on the two being
    // independent.
    template <class T>
    T* AddTool(TComponent* owner) {
        auto* t = new T(owner);
        t->SetParentChart(chart);
        return t;
    }
    static std::vector<std::string> Rows(TFormPlotTools* p) {
        std::vector<std::string> out;
        for (int i = 0; i < p->LBTools->Items()->Count(); ++i) out.push_back(p->LBTools->Items()->Strings(i).c_str());
        return out;
    }
};

TEST_F(ToolsPageTest, AChartWithoutToolsShowsAnEmptyListAndDisabledButtons) {
    TFormPlotTools* page = Page();
    EXPECT_EQ(page->LBTools->Items()->Count(), 0);
    EXPECT_FALSE(page->CBActive->Enabled());
    EXPECT_FALSE(page->BDelete->Enabled());
    EXPECT_FALSE(page->BMoveUp->Enabled());
    EXPECT_FALSE(page->BMoveDown->Enabled());
    EXPECT_EQ(page->CurrentTool(), nullptr);
}

TEST_F(ToolsPageTest, ListsTheToolsShownInTheEditorAndSwitchesThem) {
    auto* cursor = AddTool<TCursorTool>(FForm);
    auto* hidden = AddTool<TColorLineTool>(FForm);
    // Set before the page is built, so the list is filled with two rows although the chart holds
    // three tools.
    hidden->ShowInEditor = false;
    auto* band = AddTool<TColorBandTool>(FForm);
    TFormPlotTools* page = Page();
    EXPECT_EQ(Rows(page), (std::vector<std::string>{cursor->Description().c_str(), band->Description().c_str()}));
    // Showing the page selects row 0 by itself. As the first of two rows it can move down but not
    // up.
    EXPECT_EQ(page->CurrentTool(), cursor);
    EXPECT_TRUE(page->CBActive->Checked());
    EXPECT_FALSE(page->BMoveUp->Enabled());
    EXPECT_TRUE(page->BMoveDown->Enabled());
    page->CBActive->SetChecked(false);
    // The handler is called directly with the box already unchecked, so the tool takes over the
    // new state.
    page->CBActiveClick(page->CBActive);
    EXPECT_FALSE(cursor->Active());
    // A tool freed elsewhere leaves the list.
    delete band;
    // Nobody tells the page about the delete here; its two rows must drop to one on their own.
    EXPECT_EQ(page->LBTools->Items()->Count(), 1);
}

TEST_F(ToolsPageTest, DeletingSelectsTheRowBeforeOrTheLastOne) {
    struct Case {
        int deleted;  // row
        int selectedAfter;
    };
    // Each case starts with five rows and leaves four, numbered 0 to 3. Deleting row 3 selects row
    // 2, the one before; deleting row 1 or row 0 selects row 3, the last one.
    for (const Case c : {Case{1, 3}, Case{3, 2}, Case{0, 3}}) {
        SCOPED_TRACE(c.deleted);
        std::vector<TPlotCustomTool*> tools;
        for (int i = 0; i < 5; ++i) tools.push_back(AddTool<TCursorTool>(FForm));
        // Read while the tools exist, since the case for row 0 deletes this very tool. The tools
        // share one class, so one description serves for whichever row is deleted.
        const std::string description = tools[0]->Description().c_str();
        TFormPlotTools* page = Page();
        page->LBTools->SetItemIndex(c.deleted);
        page->LBToolsClick(page->LBTools);
        ScriptedDialogs dialogs;
        std::string asked;
        dialogs.AnswerMessageBox([&](const TMessageBoxRequest& r) {
            asked = r.Text.c_str();
            return mrYes;
        });
        page->BDelete->Click();
        EXPECT_EQ(asked, "Delete " + description + " ?");
        EXPECT_EQ(chart->Tools()->IndexOf(tools[static_cast<size_t>(c.deleted)]), -1);
        EXPECT_EQ(page->LBTools->Items()->Count(), 4);
        EXPECT_EQ(page->LBTools->ItemIndex(), c.selectedAfter);
        EXPECT_TRUE(page->BDelete->Enabled());
        // Without this the four remaining tools would be joined by five more in the next case, and
        // its row numbers would no longer hold.
        chart->Tools()->Clear();
        delete page;
    }
}

TEST_F(ToolsPageTest, MovingTheFirstToolDownSwapsItEverywhere) {
    auto* a = AddTool<TCursorTool>(FForm);
    auto* b = AddTool<TColorBandTool>(FForm);
    // Taken before the move, so that afterwards each tool can be checked to hold the other's place
    // in the component order.
    const int ia = a->ComponentIndex(), ib = b->ComponentIndex();
    TFormPlotTools* page = Page();
    page->BMoveDownClick(page->BMoveDown);
    EXPECT_EQ(chart->Tools()->Get(0), b);
    EXPECT_EQ(chart->Tools()->Get(1), a);
    EXPECT_EQ(page->LBTools->Items()->Objects(0), b);
    // The selection follows the moved tool to row 1, now the last row, which is why only the up
    // button stays enabled.
    EXPECT_EQ(page->LBTools->ItemIndex(), 1);
    EXPECT_EQ(a->ComponentIndex(), ib);
    EXPECT_EQ(b->ComponentIndex(), ia);
    EXPECT_TRUE(page->BMoveUp->Enabled());
    EXPECT_FALSE(page->BMoveDown->Enabled());
}

TEST_F(ToolsPageTest, AddedToolsAreOwnedLikeTheChartsOtherTools) {
    struct Events : TObject {
        std::vector<TPlotCustomTool*> added;
        void Added(TObject*, TPlotCustomTool* t) { added.push_back(t); }
    };
    for (const bool chartOwnsOne : {false, true}) {
        SCOPED_TRACE(chartOwnsOne ? "a tool owned by the chart" : "tools owned by the form");
        // Starts each pass with a single tool, whose owner alone then decides the owner expected
        // for the added one.
        chart->Tools()->Clear();
        AddTool<TCursorTool>(chartOwnsOne ? static_cast<TComponent*>(chart) : FForm);
        TFormPlotTools* page = Page();
        Events events;
        page->OnAdded = TToolPageEvent(&events, &Events::Added);
        ScriptedDialogs dialogs;
        // The answer is scripted before the click because the gallery is modal: BAddClick returns
        // only once it has been closed.
        dialogs.WhileModal("PlotToolsGallery", [&](TCustomForm* f) {
            auto* g = static_cast<TPlotToolsGallery*>(f);
            g->TabControl1->SetTabIndex(1);  // axis tools
            // The tab's handler runs before a row is picked, so that row 0 is taken from the list
            // of the new tab.
            g->TabControl1Change(g->TabControl1);
            g->LBTool->SetItemIndex(0);
            g->SetModalResult(mrOk);
        });
        page->BAddClick(page->BAdd);
        ASSERT_EQ(chart->Tools()->Count(), 2);
        TPlotCustomTool* added = chart->Tools()->Get(1);
        EXPECT_EQ(events.added, std::vector<TPlotCustomTool*>{added});
        EXPECT_EQ(added->Owner(), chartOwnsOne ? static_cast<TComponent*>(chart) : FForm);
        // SubString counts from 1, so this compares the nine letters of the prefix and leaves the
        // rest of the name open.
        EXPECT_EQ(added->Name().SubString(1, 9), "ChartTool");
        EXPECT_EQ(page->CurrentTool(), added);
        delete page;
    }
    // A cancelled gallery adds nothing.
    TFormPlotTools* page = Page();
    ScriptedDialogs dialogs;
    dialogs.AnswerModal("PlotToolsGallery", mrCancel);
    page->BAddClick(page->BAdd);
    // The two tools are those left by the last pass of the loop, one made by the test and one
    // added.
    EXPECT_EQ(chart->Tools()->Count(), 2);
}

TEST_F(ToolsPageTest, DeleteFreesTheEditorPageBeforeItsTool) {
    auto* tool = AddTool<TWatchedTool>(FForm);
    TFormPlotTools* page = Page();
    // Selecting the first tool on show has already built its editor page, without a click on the
    // list.
    ASSERT_NE(dynamic_cast<TWatchedToolEditor*>(page->ToolForm()), nullptr);
    EXPECT_EQ(page->ToolForm()->Parent(), page->PanelToolEditor);
    EXPECT_EQ(PlotEditedElement(page->ToolForm()), tool);
    struct Events : TObject {
        bool aliveWhenTold = false;
        // Notes whether the tool can still be used by a handler of OnDeleted.
        void Deleted(TObject*, TPlotCustomTool*) { aliveWhenTold = gToolAlive; }
    } events;
    page->OnDeleted = TToolPageEvent(&events, &Events::Deleted);
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(mrYes);
    page->BDelete->Click();
    // Both the page's end and the event must come while the tool exists; only after them is it
    // freed. The order between those two is not checked.
    EXPECT_TRUE(gToolAliveWhenPageWent);
    EXPECT_TRUE(events.aliveWhenTold);
    EXPECT_FALSE(gToolAlive);
    EXPECT_EQ(page->ToolForm(), nullptr);
    EXPECT_FALSE(page->BDelete->Enabled());
}

// Deleting an animation tool from inside its own running loop ends the run.
TEST_F(ToolsPageTest, DeletingARunningAnimationStopsItFirst) {
    for (int i = 0; i < 10; ++i) s1->AddXY(i, i);
    auto* anim = AddTool<TSeriesAnimationTool>(FForm);
    anim->SetSeries(s1);
    anim->Loop = salCircular;
    anim->Steps = 4;
    TFormPlotTools* page = Page();
    ASSERT_EQ(page->CurrentTool(), anim);
    struct Deleter : TObject {
        TFormPlotTools* page;
        int steps = 0;
        void Step(TSeriesAnimationTool*, int) {
            // Runs inside Execute, so the tool is deleted while its own loop is still on the call
            // stack. The counter is raised first, so the click comes on the second step and is not
            // repeated.
            if (++steps == 2) page->BDelete->Click();
        }
    } deleter;
    deleter.page = page;
    anim->OnStep = TSeriesAnimationStep(&deleter, &Deleter::Step);
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(mrYes);
    anim->Execute();
    // No step may be reported after the deletion: the count stays at 2 although the run had 4
    // steps and was set to circle.
    EXPECT_EQ(deleter.steps, 2);
    EXPECT_EQ(chart->Tools()->Count(), 0);
    EXPECT_EQ(page->LBTools->Items()->Count(), 0);
}

// --- in the chart editor, by hand --------------------------------------------------

class ToolsPageByHandTest : public EditorFixture {
protected:
    // Unlike the fixture above, this one shows the form, as the tests here work by clicks on
    // windows.
    void SetUp() override {
        EditorFixture::SetUp();
        InitializePlotUnits();
        FForm->Show();
        for (int i = 0; i < 10; ++i) s1->AddXY(i, i);
    }
    void Click(TControl* Control, int X, int Y) { ClickAndSettle(Control, TPoint(X, Y)); }
    void Click(TControl* Control) { Click(Control, Control->Width() / 2, Control->Height() / 2); }
    // Clicks the middle of the row's rectangle; the row has to be in view for the click to land on
    // it.
    void ClickRow(TListBox* List, int Row) {
        const TRect r = List->ItemRect(Row);
        Click(List, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // The chart editor on its Tools tab; While runs there, then it is closed.
    void EditTools(const std::function<void(TFormPlotTools*)>& While) {
        // Registered before EditChart is called, since that call runs the editor modally and comes
        // back after the result is set below.
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
            auto* editor = dynamic_cast<TChartEditForm*>(f);
            ASSERT_NE(editor, nullptr);
            Settle();
            TPageControl* pages = editor->MainPage;
            int index = 0;
            // TabRect is asked by position among the visible tabs, so hidden pages are not
            // counted. With page 1 hidden, page 3 is found at index 2.
            for (int i = 0; i < pages->PageCount() && pages->Pages(i) != editor->TabTools; ++i)
                if (pages->Pages(i)->TabVisible()) ++index;
            const TRect r = pages->TabRect(index);
            Click(pages, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            ASSERT_EQ(pages->ActivePage(), editor->TabTools);
            ASSERT_NE(editor->ToolsPage, nullptr);
            While(editor->ToolsPage);
            f->SetModalResult(mrOk);
        });
        EditChart(FForm, chart);
    }
    ScriptedDialogs dialogs;
};

// A click on another tool while the animation runs is refused by the
// animation's page: that page stays, and so does the run it started.
TEST_F(ToolsPageByHandTest, ARunningAnimationKeepsItsPageAndItsRunWhenAnotherToolIsClicked) {
    auto* anim = new TSeriesAnimationTool(FForm);
    anim->SetParentChart(chart);
    anim->SetSeries(s1);
    anim->Steps = 30;
    auto* cursor = new TCursorTool(FForm);
    cursor->SetParentChart(chart);
    struct Stepper : TObject {
        // Filled in later, because the step's work needs the tools page and the animation's page,
        // which exist only once the editor is open.
        std::function<void()> Each;
        void Step(TSeriesAnimationTool*, int) { Each(); }
    } stepper;
    int steps = 0;
    bool pageKept = false, toolKept = false, runKept = false;
    EditTools([&](TFormPlotTools* tools) {
        ClickRow(tools->LBTools, 0);
        auto* page = dynamic_cast<TSeriesAnimToolEditor*>(tools->ToolForm());
        ASSERT_NE(page, nullptr);
        stepper.Each = [&] {
            // Only the third step clicks, while most of the 30 are still to come; the others are
            // just counted.
            if (++steps != 3) return;
            ClickRow(tools->LBTools, 1);
            // ControlAlive is tested first, so that page is not used if the click has freed it.
            // The results are kept in flags and checked after the editor has closed.
            pageKept = ControlAlive(page) && tools->ToolForm() == page && page->Running();
            toolKept = tools->CurrentTool() == anim && tools->LBTools->ItemIndex() == 0;
            runKept = anim->Running();
        };
        anim->OnStep = TSeriesAnimationStep(&stepper, &Stepper::Step);
        Click(page->Button1);
        // The step lambda refers to locals of this block, so it is detached before they go out of
        // scope.
        anim->OnStep = nullptr;
        EXPECT_EQ(page->Button1->Caption(), "Execute !");
        // Once the run is over the other tool can be chosen.
        ClickRow(tools->LBTools, 1);
        EXPECT_EQ(tools->CurrentTool(), cursor);
    });
    EXPECT_TRUE(pageKept);
    EXPECT_TRUE(toolKept);
    EXPECT_TRUE(runKept);
    // Shows that the run went on to its end and was not cut short by the click at step 3.
    EXPECT_GE(steps, 30);
}

}  // namespace
