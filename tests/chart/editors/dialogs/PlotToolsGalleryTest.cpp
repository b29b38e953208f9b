// The tools gallery: every registered tool type on exactly one tab (by what
// it is bound to), Add enabled by a choice, and the chosen class returned.
#include "chart/editors/dialogs/PlotToolsGallery.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"
#include "chart/tools/PlotTools.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdListBox.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

class ToolsGalleryTest : public EditorFixture {};

TEST_F(ToolsGalleryTest, EveryRegisteredToolIsOnTheTabOfWhatItIsBoundTo) {
    PlotToolsInitialization();  // the tool units' start-up
    struct Done {
        ~Done() { PlotToolsFinalization(); }
    } done;
    ASSERT_NE(PlotToolTypes, nullptr);
    ASSERT_GT(PlotToolTypes->Count(), 0);
    std::unique_ptr<TPlotToolsGallery> g(
        static_cast<TPlotToolsGallery*>(PlotCreateForm(TPlotToolsGallery::StaticClass(), FForm)));
    ScriptedDialogs dialogs;
    TClass chosen = nullptr;
    dialogs.WhileModal("PlotToolsGallery", [&](TCustomForm*) {
        EXPECT_EQ(g->Caption(), "Chart Tools Gallery");
        ASSERT_EQ(g->TabControl1->Tabs()->Count(), 3);
        std::set<TClass> seen;
        for (int tab = 0; tab < 3; ++tab) {
            g->TabControl1->SetTabIndex(tab);
            g->TabControl1Change(g->TabControl1);
            for (int i = 0; i < g->LBTool->Items()->Count(); ++i) {
                g->LBTool->SetItemIndex(i);
                const TClass cls = g->SelectedTool();
                EXPECT_TRUE(seen.insert(cls).second);
                std::unique_ptr<TObject> tool(cls->CreateComponent(nullptr));
                const bool series = dynamic_cast<TPlotCustomToolSeries*>(tool.get()) != nullptr;
                const bool axis = dynamic_cast<TPlotCustomToolAxis*>(tool.get()) != nullptr;
                EXPECT_EQ(tab, series ? 0 : axis ? 1 : 2) << cls->ClassName().c_str();
            }
        }
        EXPECT_EQ(static_cast<int>(seen.size()), PlotToolTypes->Count());
        g->TabControl1->SetTabIndex(0);
        g->TabControl1Change(g->TabControl1);
        EXPECT_FALSE(g->BAdd->Enabled());
        ASSERT_GT(g->LBTool->Items()->Count(), 0);
        g->LBTool->SetItemIndex(0);
        g->LBToolClick(g->LBTool);
        EXPECT_TRUE(g->BAdd->Enabled());
        chosen = g->SelectedTool();
        g->LBToolDblClick(g->LBTool);
    });
    EXPECT_EQ(g->ShowModal(), mrOk);
    EXPECT_EQ(g->SelectedTool(), chosen);
}

}  // namespace
