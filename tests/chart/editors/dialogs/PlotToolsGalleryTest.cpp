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
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Each test opens the gallery over the fixture's form and does its checking inside the modal loop.
// A callback is queued with WhileModal, ShowModal then runs it, and the callback brings about the
// modal result that lets ShowModal return. PlotToolsInitialization has to run before the gallery
// is built, because the rows are compared with the registered tool types.
class ToolsGalleryTest : public EditorFixture {};

TEST_F(ToolsGalleryTest, EveryRegisteredToolIsOnTheTabOfWhatItIsBoundTo) {
    PlotToolsInitialization();  // the tool units' start-up
    // Declared before the form, so it is destroyed after it: the gallery goes first, then the tool
    // types, also when an ASSERT leaves the test early.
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
            // The handler is called by hand, so the refill does not depend on SetTabIndex raising
            // the event.
            g->TabControl1Change(g->TabControl1);
            for (int i = 0; i < g->LBTool->Items()->Count(); ++i) {
                g->LBTool->SetItemIndex(i);
                const TClass cls = g->SelectedTool();
                // insert gives false for a class already seen, so a tool listed twice, on one tab
                // or on two, fails here.
                EXPECT_TRUE(seen.insert(cls).second);
                // The binding is read from the class hierarchy by dynamic_cast, which needs an
                // instance; it has no owner, so the pointer frees it.
                std::unique_ptr<TObject> tool(cls->CreateComponent(nullptr));
                const bool series = dynamic_cast<TPlotCustomToolSeries*>(tool.get()) != nullptr;
                const bool axis = dynamic_cast<TPlotCustomToolAxis*>(tool.get()) != nullptr;
                EXPECT_EQ(tab, series ? 0 : axis ? 1 : 2) << cls->ClassName().c_str();
            }
        }
        // With no duplicates above, equal counts mean that no registered type is left out.
        EXPECT_EQ(static_cast<int>(seen.size()), PlotToolTypes->Count());
        g->TabControl1->SetTabIndex(0);
        g->TabControl1Change(g->TabControl1);
        EXPECT_FALSE(g->BAdd->Enabled());
        ASSERT_GT(g->LBTool->Items()->Count(), 0);
        g->LBTool->SetItemIndex(0);
        g->LBToolClick(g->LBTool);
        EXPECT_TRUE(g->BAdd->Enabled());
        chosen = g->SelectedTool();
        // Nothing else in this callback closes the form, so the mrOk below comes from the double
        // click.
        g->LBToolDblClick(g->LBTool);
    });
    EXPECT_EQ(g->ShowModal(), mrOk);
    EXPECT_EQ(g->SelectedTool(), chosen);
}

// Each row of the gallery shows its tool's own picture left of the name: ink
// in the picture's square where the row is otherwise the list's colour, and
// no two rows alike.
TEST_F(ToolsGalleryTest, EveryRowShowsTheToolsPicture) {
    PlotToolsInitialization();
    struct Done {
        ~Done() { PlotToolsFinalization(); }
    } done;
    std::unique_ptr<TPlotToolsGallery> g(
        static_cast<TPlotToolsGallery*>(PlotCreateForm(TPlotToolsGallery::StaticClass(), FForm)));
    ScriptedDialogs dialogs;
    int rows = 0;
    std::map<std::vector<COLORREF>, std::string> pictures;
    dialogs.WhileModal("PlotToolsGallery", [&](TCustomForm*) {
        Settle();
        // Color may name a system colour; pixels can only be compared with the resolved RGB value.
        const COLORREF back = static_cast<COLORREF>(ColorToRGB(g->LBTool->Color()));
        for (int i = 0; i < g->LBTool->Items()->Count(); ++i) {
            const TRect r = g->LBTool->ItemRect(i);
            // A row cut off by the lower edge would give an incomplete picture, and the rows after
            // it lie lower still.
            if (r.Bottom > g->LBTool->ClientHeight()) break;
            SCOPED_TRACE(g->LBTool->Items()->Strings(i).c_str());
            int ink = 0;
            std::vector<COLORREF> picture;
            // A 16 by 16 square: for a row at 0, 0 it covers x 2 to 17 and y 1 to 16, 256 pixels.
            for (int y = r.Top + 1; y < r.Top + 17; ++y)
                for (int x = r.Left + 2; x < r.Left + 18; ++x) {
                    const COLORREF p = GetWindowPixel(g->LBTool->Handle(), x, y);
                    ink += p != back && p != 0xFFFFFF;
                    picture.push_back(p);
                }
            EXPECT_GT(ink, 6);
            // Each tool its own picture, not the sign of its family.
            if (auto [at, fresh] = pictures.emplace(picture, g->LBTool->Items()->Strings(i).c_str()); !fresh)
                ADD_FAILURE() << "looks like " << at->second;
            ++rows;
        }
        g->SetModalResult(mrCancel);
    });
    g->ShowModal();
    // Keeps the test from passing when the loop compared hardly any rows.
    EXPECT_GT(rows, 3);
}

}  // namespace
