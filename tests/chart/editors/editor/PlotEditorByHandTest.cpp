// The chart editor as the user meets it: opened on a chart at its own size,
// with the program's pages, and driven by clicks and keys on its window. A
// type changed on the middle series keeps the list in the chart's order; the
// series page's combo and the legend page's title memo hold the user's texts
// untranslated; typed numbers reach the chart as they are typed, a percent
// margin refused shows the one in force before the typing, and a 3D percent
// out of range reaches the error display; the series page's hooks run each
// time it shows with a series, and opened on another tab it has the tabs its
// type's page adds; in the tree layout a tool's node clicked first shows its
// editor, and a series node asks once about an unapplied function.
#include "chart/editors/chartpages/PlotEdi3D.h"
#include "chart/editors/chartpages/PlotEdiAxis.h"
#include "chart/editors/chartpages/PlotEdiGene.h"
#include "chart/editors/chartpages/PlotEdiLege.h"
#include "chart/editors/dialogs/PlotGalleryPanel.h"
#include "chart/editors/dialogs/PlotGally.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/editors/editor/Editchar.h"
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/editor/PlotEditCha.h"
#include "chart/editors/editor/PlotEditTools.h"
#include "chart/editors/editor/PlotFuncEdit.h"
#include "chart/editors/editor/PlotUnits.h"
#include "chart/engine/PlotProcs.h"
#include "chart/series/PlotBar.h"
#include "chart/tools/PlotTools.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TestTranslation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class EditorByHandTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        InitializePlotUnits();
        FForm->Show();
        s1->SetTitle("Inlet");
        s2->SetTitle("Temperature");
        outlet = AddLine(chart, "Outlet");
        for (TLineSeries* s : {s1, s2, outlet})
            for (double y : {3.0, 5.0, 4.0}) s->Add(y);
    }

    // The editor opened by its entry routine on the chart; While runs while it
    // is up, then the editor is closed by its Close button.
    void Edit(const std::function<void(TChartEditForm*)>& While) {
        EditBy([this] { EditChart(FForm, chart); }, While);
    }
    // The same, with the editor opened by another entry routine.
    void EditBy(const std::function<void()>& Open, const std::function<void(TChartEditForm*)>& While) {
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
            auto* editor = dynamic_cast<TChartEditForm*>(f);
            ASSERT_NE(editor, nullptr);
            Settle();
            While(editor);
            if (ControlAlive(editor->BClose)) Click(editor->BClose);
        });
        Open();
    }

    // Twice: a double click, the clock standing still between its clicks.
    void Click(TControl* Control, int X, int Y, bool Twice = false) {
        const TPoint p = Control->ClientToScreen(TPoint(X, Y));
        if (Twice) {
            InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
            InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
            Application->ProcessMessages();
        }
        ClickAndSettle(Control, TPoint(X, Y));
    }
    void Click(TControl* Control) { Click(Control, Control->Width() / 2, Control->Height() / 2); }
    void ClickTab(TTabSheet* Sheet) {
        TPageControl* pages = Sheet->PageControl();
        int index = 0;
        for (int i = 0; i < pages->PageCount() && pages->Pages(i) != Sheet; ++i)
            if (pages->Pages(i)->TabVisible()) ++index;
        const TRect r = pages->TabRect(index);
        Click(pages, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        ASSERT_EQ(pages->ActivePage(), Sheet);
    }
    static void Key(WORD Vk, char Ch = 0) {
        InputKey(Vk, true, Ch);
        InputKey(Vk, false);
        Application->ProcessMessages();
    }
    // Into the field with a click, its text all selected and Text typed; the
    // field keeps the focus.
    void Type(TCustomEdit* Edit, const std::string& Text) {
        Click(Edit);
        ASSERT_TRUE(Edit->Focused());
        Key(VK_HOME);
        InputKey(VK_SHIFT, true);
        Key(VK_END);
        InputKey(VK_SHIFT, false);
        for (char c : Text) Key(static_cast<WORD>(c), c);
    }
    template <class T>
    static T* Page(TChartEditForm* Editor) {
        for (int i = 0; i < Editor->ComponentCount(); ++i)
            if (auto* page = dynamic_cast<T*>(Editor->Components(i))) return page;
        return nullptr;
    }
    static std::vector<std::string> Rows(TStrings* Items) {
        std::vector<std::string> rows;
        for (int i = 0; i < Items->Count(); ++i) rows.push_back(Items->Strings(i).c_str());
        return rows;
    }
    static std::vector<std::string> ChartOrder(TCustomChart* Chart) {
        std::vector<std::string> order;
        for (int i = 0; i < Chart->SeriesCount(); ++i) order.push_back(SeriesTitleOrName(Chart->Series(i)).c_str());
        return order;
    }

    ScriptedDialogs dialogs;
    TLineSeries* outlet = nullptr;
};

// A double click on the middle series' type icon, a bar chosen in the
// gallery: the list shows the new series where the chart has it, and its
// move buttons are those of a middle row.
TEST_F(EditorByHandTest, ATypeChangedInTheMiddleKeepsTheListInTheChartsOrder) {
    const std::vector<std::string> titles = {"Inlet", "Temperature", "Outlet"};
    Edit([&](TChartEditForm* e) {
        TChartListBox* list = e->LBSeries;
        ASSERT_EQ(Rows(list->Items()), titles);
        dialogs.WhileModal("PlotGallery", [&](TCustomForm* f) {
            auto* gallery = dynamic_cast<TPlotGallery*>(f);
            ASSERT_NE(gallery, nullptr);
            TGalleryChart* bar = nullptr;
            for (TGalleryChart* c : gallery->ChartGalleryPanel1->Charts())
                if (c->SeriesCount() > 0 && c->Series(0)->ClassType() == TBarSeries::StaticClass() && !bar) bar = c;
            ASSERT_NE(bar, nullptr);
            Click(bar);
            Click(gallery->BOk);
        });
        const int row = list->ItemHeight();
        Click(list, 10, row + row / 2, true);   // the icon of the middle row
        ASSERT_NE(dynamic_cast<TBarSeries*>(chart->Series(1)), nullptr);
        EXPECT_EQ(ChartOrder(chart), titles);
        EXPECT_EQ(Rows(list->Items()), titles);
        EXPECT_EQ(list->ItemIndex(), 1);
        EXPECT_EQ(list->SelectedSeries(), chart->Series(1));
        EXPECT_TRUE(e->BMoveUP->Enabled());
        EXPECT_TRUE(e->BMoveDown->Enabled());
        // The series page's combo mirrors the list.
        ClickTab(e->TabSeries);
        auto* page = Page<TFormPlotSeries>(e);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Rows(page->CBSeries->Items()), titles);
    });
}

// Opened straight on "Marks" (with and without its symbol tab) or on "Data
// Source", the series page has the tabs the line series' own page adds, as
// when opened on "Format": the "Point" tab is there and edits the pointer.
TEST_F(EditorByHandTest, TheTypesTabsAreThereWhenTheSeriesPageOpensOnAnotherTab) {
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* active;
    };
    const std::vector<Case> cases{
        {"series", [this] { EditSeries(FForm, s2); }, "Format"},
        {"marks", [this] { EditSeriesMarks(FForm, s2, false); }, "Marks"},
        {"marks' symbol", [this] { EditSeriesMarks(FForm, s2, true); }, "Marks"},
        {"data source", [this] { EditSeriesDataSource(FForm, s2); }, "Data Source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditBy(c.open, [&](TChartEditForm* e) {
            auto* page = Page<TFormPlotSeries>(e);
            ASSERT_NE(page, nullptr);
            TPageControl* tabs = page->PageSeries;
            EXPECT_EQ(tabs->ActivePage()->Caption(), c.active);
            std::vector<std::string> shown;
            TTabSheet* point = nullptr;
            for (int i = 0; i < tabs->PageCount(); ++i) {
                if (!tabs->Pages(i)->TabVisible()) continue;
                shown.push_back(tabs->Pages(i)->Caption().c_str());
                if (tabs->Pages(i)->Caption() == "Point") point = tabs->Pages(i);
            }
            EXPECT_EQ(shown, (std::vector<std::string>{"Format", "Point", "General", "Marks", "Data Source"}));
            ASSERT_NE(point, nullptr);
            ClickTab(point);
            TSeriesPointerEditor* pointer = nullptr;
            for (int i = 0; i < point->ControlCount() && !pointer; ++i)
                pointer = dynamic_cast<TSeriesPointerEditor*>(point->Controls(i));
            ASSERT_NE(pointer, nullptr);
            EXPECT_TRUE(pointer->Showing());
            EXPECT_EQ(pointer->ThePointer, s2->Pointer());
        });
    }
}

// A translation installed: the series page is translated, but its combo
// holds the series' titles, which stay as the user gave them.
TEST_F(EditorByHandTest, TheSeriesPagesComboIsLeftOutOfTheTranslation) {
    TestTranslation translation([](TControl* Control) {
        if (auto* combo = dynamic_cast<TComboBox*>(Control))
            for (int i = 0; i < combo->Items()->Count(); ++i)
                if (combo->Items()->Strings(i) == "Temperature") combo->Items()->SetStrings(i, "Temperatur");
    });
    Edit([&](TChartEditForm* e) {
        Click(e->LBSeries, 100, e->LBSeries->ItemHeight() * 3 / 2);   // Temperature
        ClickTab(e->TabSeries);
        auto* page = Page<TFormPlotSeries>(e);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Rows(page->CBSeries->Items()), (std::vector<std::string>{"Inlet", "Temperature", "Outlet"}));
        EXPECT_EQ(page->CBSeries->Text(), "Temperature");
    });
}

// A translation installed: the legend page is translated as it opens, but
// its title memo holds the user's text, which neither the memo nor the
// legend's title may lose.
TEST_F(EditorByHandTest, TheLegendTitleMemoIsLeftOutOfTheTranslation) {
    chart->Legend()->Title()->Text()->SetText("Temperature");
    {
        TestTranslation translation([](TControl* Control) {
            if (auto* memo = dynamic_cast<TMemo*>(Control))
                if (memo->Lines()->Count() > 0 && memo->Lines()->Strings(0) == "Temperature")
                    memo->Lines()->SetStrings(0, "Temperatur");
        });
        Edit([&](TChartEditForm* e) {
            ClickTab(e->TabChart);
            ClickTab(e->TabLegend);
            auto* page = Page<TFormPlotLegend>(e);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->MemoText->Lines()->Strings(0), "Temperature");
        });
    }
    ASSERT_EQ(chart->Legend()->Title()->Text()->Count(), 1);
    EXPECT_EQ(chart->Legend()->Title()->Text()->Strings(0), "Temperature");
}

// "Z %" typed on the axis page's Position tab reaches the axis while the
// field still has the focus, digit by digit.
TEST_F(EditorByHandTest, TheAxisZPositionFollowsTheTyping) {
    Edit([&](TChartEditForm* e) {
        ClickTab(e->TabAxis);
        auto* page = Page<TFormPlotAxis>(e);
        ASSERT_NE(page, nullptr);
        ClickTab(page->TabPosition);
        Type(page->Edit1, "4");
        EXPECT_EQ(chart->LeftAxis()->ZPosition(), 4);
        Key('0', '0');
        EXPECT_TRUE(page->Edit1->Focused());
        EXPECT_EQ(chart->LeftAxis()->ZPosition(), 40);
        EXPECT_EQ(page->UDZ->Position(), 40);
    });
}

// The 3D percent goes to the chart as typed: 0 and 150 reach the error
// display with the chart's own message and change nothing; the field shows
// the percent in force when left; 40 is taken as typed.
TEST_F(EditorByHandTest, A3DPercentOutOfRangeReachesTheErrorDisplay) {
    chart->Set3DPercent(20);
    std::vector<std::string> errors;
    Edit([&](TChartEditForm* e) {
        ClickTab(e->Tab3D);
        auto* page = Page<TFormPlot3D>(e);
        ASSERT_NE(page, nullptr);
        dialogs.AnswerMessageBox([&](const TMessageBoxRequest& r) {
            errors.push_back(r.Text.c_str());
            return mrOk;
        });
        Type(page->SE3d, "0");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "3D effect percent must be between 1 and 100");
        EXPECT_EQ(chart->Chart3DPercent(), 20);
        Key(VK_TAB, 9);
        EXPECT_EQ(page->SE3d->Text(), "20");

        dialogs.AnswerMessageBox([&](const TMessageBoxRequest& r) {
            errors.push_back(r.Text.c_str());
            return mrOk;
        });
        Type(page->SE3d, "150");
        EXPECT_EQ(errors.size(), 2u);
        EXPECT_EQ(chart->Chart3DPercent(), 15);   // its digits on the way were taken
        Key(VK_TAB, 9);
        EXPECT_EQ(page->SE3d->Text(), "15");
        EXPECT_EQ(page->UD3D->Position(), 15);

        Type(page->SE3d, "40");
        EXPECT_EQ(chart->Chart3DPercent(), 40);
        EXPECT_EQ(page->UD3D->Position(), 40);
    });
    EXPECT_EQ(errors.size(), 2u);
}

// Percent margins left 60 and right 30: a right margin of 40 typed on the
// General page is refused when the field is left, which then shows the
// margin in force before the typing (not its first digit); 35 is taken.
TEST_F(EditorByHandTest, APercentMarginRefusedShowsTheMarginBeforeTheTyping) {
    chart->SetMarginLeft(60);
    chart->SetMarginRight(30);
    Edit([&](TChartEditForm* e) {
        ClickTab(e->TabGeneral);
        auto* page = Page<TFormPlotGeneral>(e);
        ASSERT_NE(page, nullptr);
        Type(page->SERightMa, "40");
        Key(VK_TAB, 9);
        EXPECT_EQ(chart->MarginRight(), 30);
        EXPECT_EQ(page->SERightMa->Text(), "30");
        Type(page->SERightMa, "35");
        Key(VK_TAB, 9);
        EXPECT_EQ(chart->MarginRight(), 35);
        EXPECT_EQ(page->SERightMa->Text(), "35");
    });
}

}  // namespace

namespace {

// In the tree layout a click on a tool's node, before the tools page was ever
// made, shows that tool's editor in the tree's panel.
TEST_F(EditorByHandTest, AToolNodeClickedFirstShowsTheToolsEditor) {
    auto* cursor = new TCursorTool(FForm);
    cursor->SetParentChart(chart);
    Remember("TreeMode", 1);
    Edit([&](TChartEditForm* e) {
        ASSERT_NE(e->ToolsNode, nullptr);
        ASSERT_EQ(e->ToolsNode->Count(), 1);
        e->ToolsNode->SetExpanded(true);
        Settle();
        const TRect r = e->Tree->NodeTextRect(e->ToolsNode->Item(0));
        Click(e->Tree, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        ASSERT_EQ(e->Tree->Selected(), e->ToolsNode->Item(0));
        TFormPlotTools* tools = e->ToolsPage;
        ASSERT_NE(tools, nullptr);
        EXPECT_EQ(tools->CurrentTool(), cursor);
        ASSERT_NE(tools->ToolForm(), nullptr);
        EXPECT_EQ(PlotEditedElement(tools->ToolForm()), cursor);
        EXPECT_EQ(tools->PanelToolEditor->Parent(), e->TreePanel);
        EXPECT_TRUE(tools->ToolForm()->Showing());
    });
    Remember("TreeMode", 0);
}

}  // namespace

// The application's hooks on the series page: both kinds are called each
// time the page shows with a series, with the page and the series' chart;
// the first time too, when the editor makes the page.
class TSeriesPageHookCounter : public TObject {
public:
    void Called(TFormPlotSeries* Page, TCustomAxisPanel* Chart) { calls.push_back({Page, Chart}); }
    std::vector<std::pair<TFormPlotSeries*, TCustomAxisPanel*>> calls;
};

namespace {

std::vector<std::pair<TFormPlotSeries*, TCustomAxisPanel*>> gSeriesPageHookCalls;

TEST_F(EditorByHandTest, TheSeriesPageHooksRunEachTimeItShowsWithASeries) {
    gSeriesPageHookCalls.clear();
    TSeriesPageHookCounter method;
    InternalOnCreateEditSeries = [](TFormPlotSeries* Page, TCustomAxisPanel* Chart) {
        gSeriesPageHookCalls.push_back({Page, Chart});
    };
    InternalOnCreateEditSeriesObj = TOnCreateEditSeriesObj(&method, &TSeriesPageHookCounter::Called);
    struct Uninstall {
        ~Uninstall() {
            InternalOnCreateEditSeries = nullptr;
            InternalOnCreateEditSeriesObj = nullptr;
        }
    } uninstall;
    Edit([&](TChartEditForm* e) {
        Click(e->LBSeries, 100, e->LBSeries->ItemHeight() * 3 / 2);   // Temperature
        ClickTab(e->TabSeries);
        auto* page = Page<TFormPlotSeries>(e);
        ASSERT_NE(page, nullptr);
        const std::vector<std::pair<TFormPlotSeries*, TCustomAxisPanel*>> once = {{page, chart}};
        EXPECT_EQ(gSeriesPageHookCalls, once);
        EXPECT_EQ(method.calls, once);
        ClickTab(e->TabData);
        ClickTab(e->TabSeries);
        EXPECT_EQ(gSeriesPageHookCalls.size(), 2u);
        EXPECT_EQ(method.calls.size(), 2u);
    });
}

}  // namespace

namespace {

// In the tree layout, with a function chosen on a series' "Data Source" tab
// and not applied, a click on another series' node asks "Apply Changes ?"
// once: Cancel keeps the tree and the page where they are, No shows the
// clicked series.
TEST_F(EditorByHandTest, ASeriesNodeAsksOnceAboutAnUnappliedFunction) {
    Remember("TreeMode", 1);
    Edit([&](TChartEditForm* e) {
        ASSERT_NE(e->SeriesNode, nullptr);
        ASSERT_GE(e->SeriesNode->Count(), 2);
        e->SeriesNode->SetExpanded(true);
        Settle();
        auto clickNode = [&](TTreeNode* Node) {
            const TRect r = e->Tree->NodeTextRect(Node);
            Click(e->Tree, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        };
        TTreeNode* inlet = e->SeriesNode->Item(0);
        TTreeNode* temperature = e->SeriesNode->Item(1);
        clickNode(inlet);
        auto* page = Page<TFormPlotSeries>(e);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->TheSeries, s1);
        ClickTab(page->TabDataSource);
        Click(page->CBDataSourcestyle);
        Key(VK_ESCAPE);
        Key(VK_HOME);
        Key(VK_DOWN);
        Key(VK_DOWN);   // "Function"
        auto* functions = dynamic_cast<TPlotFuncEditor*>(page->DataSourceForm);
        ASSERT_NE(functions, nullptr);
        ASSERT_TRUE(functions->BApply->Enabled());
        {
            ScriptedDialogs asked;
            asked.AnswerMessageBox(mrCancel);
            clickNode(temperature);
        }
        EXPECT_EQ(e->Tree->Selected(), inlet);
        EXPECT_EQ(page->TheSeries, s1);
        EXPECT_EQ(page->PageSeries->ActivePage(), page->TabDataSource);
        EXPECT_EQ(page->DataSourceForm, functions);
        {
            ScriptedDialogs asked;
            asked.AnswerMessageBox(mrNo);
            clickNode(temperature);
        }
        EXPECT_EQ(e->Tree->Selected(), temperature);
        EXPECT_EQ(page->TheSeries, s2);
        EXPECT_EQ(e->LBSeries->SelectedSeries(), s2);
        EXPECT_EQ(e->TabSeries->Parent(), e->TreePanel);
        EXPECT_TRUE(page->Showing());
        EXPECT_EQ(s1->GetFunction(), nullptr);
    });
    Remember("TreeMode", 0);
}

}  // namespace
