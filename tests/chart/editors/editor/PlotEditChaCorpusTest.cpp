// The chart editor on every chart of the chart-file seeds (and of a fuzz
// corpus named by KW_CHART_CORPUS): each loads as far as it can, then the
// editor opens on it, in the page and in the tree layout, and every page it
// offers is shown. And "Editor" settings out of range (negative, huge,
// missing, of another type) are clamped.
#include "chart/editors/editor/PlotEditCha.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/tools/PlotStore.h"
#include "chart/tools/PlotTools.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Collects the regular files that lie directly in the two seed folders and, when KW_CHART_CORPUS
// is set, in the folder it names. Subfolders are not entered, and nothing is filtered by
// extension.
std::vector<std::filesystem::path> CorpusFiles() {
    std::vector<std::filesystem::path> files;
    const std::string base = TestDataFolder().string();
    std::vector<std::string> dirs{base + "/plotstore", base + "/chartstream"};
    if (const char* corpus = std::getenv("KW_CHART_CORPUS")) dirs.push_back(corpus);
    for (const std::string& dir : dirs) {
        // With an error code the iterator of a missing or unreadable folder is simply empty
        // instead of throwing. A missing seed folder thus shows up as fewer files, and the test
        // asserts that some were found.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

class ChartEditorCorpusTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        PlotToolsInitialization();
        // Streams name their classes, so the types the seeds contain have to be registered before
        // anything is loaded. TearDown undoes the tool start-up before the base fixture goes, the
        // reverse of the order here.
        RegisterClasses({TChartSeries::StaticClass(), TAveragePlotFunction::StaticClass(),
                         TAddPlotFunction::StaticClass(), TColorLineTool::StaticClass()});
    }
    void TearDown() override {
        PlotToolsFinalization();
        EditorFixture::TearDown();
    }
    // Shows every page the editor offers on the chart, then closes it.
    static void VisitEverything(TChartEditForm* e) {
        // Setting the active page in code does not raise the page control's change event, so the
        // handler that builds the page is called after it. Hidden tabs are passed over, as the
        // user cannot reach them.
        for (int i = 0; i < e->MainPage->PageCount(); ++i) {
            TTabSheet* tab = e->MainPage->Pages(i);
            if (!tab->TabVisible()) continue;
            e->MainPage->SetActivePage(tab);
            e->MainPageChange(e->MainPage);
        }
        // Back to "Chart" first, because the sub-pages live on that tab and would otherwise be
        // visited while their parent is not in front.
        e->MainPage->SetActivePage(e->TabChart);
        for (int i = 0; i < e->SubPage->PageCount(); ++i) {
            if (!e->SubPage->Pages(i)->TabVisible()) continue;
            e->SubPage->SetActivePage(e->SubPage->Pages(i));
            e->SubPageChange(e->SubPage);
        }
        for (int i = 0; i < e->LBSeries->Items()->Count(); ++i) {
            e->LBSeries->SetItemIndex(i);
            e->LBSeriesRefreshButtons();
            e->LBSeriesEditSeries();
        }
        // In the tree layout selecting a node is what shows its page, so going through the items
        // reaches pages, axes, series and tools once more by the other route.
        if (e->TreeVisible())
            for (int i = 0; i < e->Tree->Items()->Count(); ++i) e->Tree->SetSelected(e->Tree->Items()->Item(i));
    }
};

TEST_F(ChartEditorCorpusTest, TheEditorAndEveryPageOpenOnEveryChartThatLoads) {
    const std::vector<std::filesystem::path> files = CorpusFiles();
    ASSERT_FALSE(files.empty()) << "the chart-file seeds are missing";
    int opened = 0;
    for (size_t n = 0; n < files.size(); ++n) {
        SCOPED_TRACE(files[n].string());
        const std::string bytes = FileBytes(files[n]);
        // Files above 65536 bytes are skipped, which keeps the time per file bounded. The last
        // check of the test notices if that left nothing to open.
        if (bytes.size() > (1u << 16)) continue;
        // Declared before the editors of the inner loop, so each editor is destroyed while the
        // chart still exists.
        std::unique_ptr<TForm> owner(NewForm<TForm>(nullptr));
        auto* loaded = new TChart(owner.get());
        loaded->SetBounds(0, 0, 300, 200);
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
        stream.SetPosition(0);
        TCustomChart* c = loaded;
        // A damaged file may stop the load halfway. The exception is swallowed and the editor
        // opened on whatever is in the chart by then, which is the interesting case here; an
        // exception of a type not derived from Exception still fails the test.
        try {
            LoadChartFromStream(c, &stream);
        } catch (const Exception&) {
        }
        for (const bool tree : {false, true}) {
            std::unique_ptr<TChartEditForm> e(NewForm<TChartEditForm>(nullptr));
            // Keeps the window placement of one run out of the registry, so files do not influence
            // each other.
            e->RememberPosition = e->RememberSize = false;
            e->SetTreeVisible(tree);
            e->Options << ceGroups;
            e->SetChart(c);
            ScriptedDialogs dialogs;
            dialogs.WhileModal("ChartEditForm", [&](TCustomForm*) {
                VisitEverything(e.get());
                e->BClose->Click();
            });
            e->ShowModal();
            ++opened;
        }
    }
    EXPECT_GT(opened, 0);
}

TEST_F(ChartEditorCorpusTest, EditorSettingsOutOfRangeAreClamped) {
    const TRect desk = Screen->WorkAreaRect();
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> ints;
        std::vector<std::pair<const char*, const char*>> strings;
    };
    // The smallest integer is written as -2147483647 - 1, since 2147483648 does not fit an int and
    // its negation would have a wider type. The strings sit under names that are read as integers,
    // and the empty last case stands for a key without any values.
    const std::vector<Case> cases{
        {"negative", {{"Left", -5000}, {"Top", -1}, {"Width", -300}, {"Height", -2}, {"TreeWidth", -9}}, {}},
        {"huge", {{"Left", 2147483647}, {"Top", 2147483647}, {"Width", 2147483647}, {"Height", 2147483647},
                  {"TreeWidth", 2147483647}}, {}},
        {"smallest", {{"Left", -2147483647 - 1}, {"Top", -2147483647 - 1}, {"Width", -2147483647 - 1}}, {}},
        {"of another type", {}, {{"Left", "far"}, {"Width", "wide"}, {"Height", ""}}},
        {"missing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The key is deleted first so that a value from the previous case cannot stand in for
            // one this case leaves out. The block closes the registry before the form is made and
            // reads it.
            TRegistry registry;
            registry.DeleteKey(PlotEditorKey);
            ASSERT_TRUE(registry.OpenKey(PlotEditorKey, true));
            for (const auto& [name, value] : c.ints) registry.WriteInteger(name, value);
            for (const auto& [name, value] : c.strings) registry.WriteString(name, value);
        }
        std::unique_ptr<TChartEditForm> e(NewForm<TChartEditForm>(nullptr));
        e->SetChart(chart);
        EXPECT_GE(e->Width(), 100);
        EXPECT_GE(e->Height(), 100);
        // The 100 pixel minimum wins over the desktop size, hence the max. The right edge is
        // compared likewise: the form must end within the work area unless it is itself wider than
        // that.
        EXPECT_LE(e->Width(), std::max(100, desk.Width()));
        EXPECT_LE(e->Height(), std::max(100, desk.Height()));
        EXPECT_GE(e->Left(), 0);
        EXPECT_GE(e->Top(), 0);
        EXPECT_LE(e->Left() + e->Width(), std::max<int>(desk.Right, e->Width()));
        EXPECT_GE(e->Tree->Width(), 10);
    }
}

}  // namespace
