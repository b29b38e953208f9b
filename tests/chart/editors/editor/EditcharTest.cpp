// The chart editor's entry routines: what each sets in the editor it opens
// (the clicked part's dispatch among them), the application as its owner,
// and the editor freed also when showing it fails.
#include "chart/editors/editor/Editchar.h"

#include "chart/editors/editor/PlotEditTools.h"
#include "chart/tools/PlotTools.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Calls the entry routines and looks at the editor each one opens. Open queues a callback for the
// modal form, runs the routine, and the callback copies the editor's state into a Seen before it
// clicks Close, which lets the routine return. The tests then compare that copy and never touch
// the closed editor. The last test takes another way: a hook makes showing throw, and no form may
// be left behind.
class EditcharTest : public EditorFixture {
protected:
    // What the editor held while it was up.
    struct Seen {
        // Stays false unless the callback ran and found a TChartEditForm, so it tells a real
        // result from the defaults.
        bool shown = false;
        TComponent* owner = nullptr;
        TCustomChart* chart = nullptr;
        int defaultTab = -2;
        TObject* series = nullptr;
        TObject* title = nullptr;
        TObject* axis = nullptr;
        TObject* wall = nullptr;
        bool dss = false;
        std::string mainTab;
    };
    // Call has to open the editor modally: the callback runs inside it and fills the local seen
    // before Call returns.
    Seen Open(const std::function<void()>& Call) {
        Seen seen;
        ScriptedDialogs dialogs;
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
            auto* e = dynamic_cast<TChartEditForm*>(f);
            ASSERT_NE(e, nullptr);
            // The values are matched to Seen's fields by position, so a field added or moved there
            // must be added or moved here too.
            seen = Seen{true,          e->Owner(),      e->Chart(),     e->DefaultTab, e->EditedSeries,
                        e->EditedTitle, e->EditedAxis,   e->EditedWall,  e->DssMode,    e->MainPage->ActivePage()->Caption().c_str()};
            e->BClose->Click();
        });
        Call();
        return seen;
    }
};

TEST_F(EditcharTest, TheClickedPartOpensItsPage) {
    struct Case {
        const char* what;
        TChartClickedPartStyle part;
        int defaultTab;
        TObject* title;
    };
    // The title objects belong to this test's chart, so the table is built at run time; parts that
    // are no title expect nullptr.
    const std::vector<Case> cases{
        {"nothing", cpNone, cetMain, nullptr},
        {"the chart rectangle", cpChartRect, cetMain, nullptr},
        {"legend", cpLegend, cetLegend, nullptr},
        {"title", cpTitle, cetTitles, chart->Title()},
        {"foot", cpFoot, cetTitles, chart->Foot()},
        {"subtitle", cpSubTitle, cetTitles, chart->SubTitle()},
        {"subfoot", cpSubFoot, cetTitles, chart->SubFoot()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TChartClickedPart part;
        part.Part = c.part;
        const Seen seen = Open([&] { EditChartPart(nullptr, chart, part); });
        ASSERT_TRUE(seen.shown);
        // The routine was given nullptr as its first argument, and the application has to own the
        // editor all the same.
        EXPECT_EQ(seen.owner, Application);
        EXPECT_EQ(seen.chart, chart);
        EXPECT_EQ(seen.defaultTab, c.defaultTab);
        EXPECT_EQ(seen.title, c.title);
    }
    TChartClickedPart part;
    part.Part = cpAxis;
    part.AAxis = chart->BottomAxis();
    Seen seen = Open([&] { EditChartPart(nullptr, chart, part); });
    EXPECT_EQ(seen.axis, chart->BottomAxis());
    EXPECT_EQ(seen.defaultTab, cetAxis);
    part.Part = cpSeries;
    part.ASeries = s2;
    seen = Open([&] { EditChartPart(nullptr, chart, part); });
    EXPECT_EQ(seen.series, s2);
    // Only Part changes; ASeries still holds s2 from the step before.
    part.Part = cpSeriesMarks;
    seen = Open([&] { EditChartPart(nullptr, chart, part); });
    EXPECT_EQ(seen.series, s2);
}

TEST_F(EditcharTest, EachRoutineSetsItsPart) {
    // Only the wall is passed, so the routine has to find the chart through it.
    Seen seen = Open([&] { EditChartWall(nullptr, chart->LeftWall()); });
    EXPECT_EQ(seen.chart, chart);
    EXPECT_EQ(seen.wall, chart->LeftWall());
    EXPECT_EQ(seen.defaultTab, cetWalls);
    seen = Open([&] { EditChartPage(nullptr, chart, cetPanel); });
    EXPECT_EQ(seen.defaultTab, cetPanel);
    seen = Open([&] { EditDSSChart(nullptr, chart); });
    EXPECT_TRUE(seen.dss);
    seen = Open([&] { EditSeriesDataSource(nullptr, s1); });
    EXPECT_EQ(seen.series, s1);

    PlotToolsInitialization();
    struct Done {
        ~Done() { PlotToolsFinalization(); }
    } done;
    auto* tool = new TCursorTool(FForm);
    tool->SetParentChart(chart);
    seen = Open([&] { EditChartTool(nullptr, tool); });
    EXPECT_EQ(seen.chart, chart);
    EXPECT_EQ(seen.mainTab, "Tools");
}

void FailingShow(TChartEditForm*, TTabSheet* Tab) {
    // Throws only on the call that comes without a tab; calls naming a tab pass through.
    if (!Tab) throw Exception("no show");
}

TEST_F(EditcharTest, TheEditorIsFreedWhenShowingFails) {
    const int forms = Screen->FormCount();
    PlotOnShowEditor.push_back(&FailingShow);
    EXPECT_THROW(EditChart(nullptr, chart), Exception);
    // The hook list outlives the test: left in, the hook would make later editors fail too.
    // EXPECT_THROW does not leave the test, so this line is reached either way.
    PlotOnShowEditor.pop_back();
    EXPECT_EQ(Screen->FormCount(), forms);
    EXPECT_EQ(Application->FindComponent("ChartEditForm"), nullptr);
}

}  // namespace
