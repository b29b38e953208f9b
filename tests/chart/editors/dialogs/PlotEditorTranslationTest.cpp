// Every editor dialog passes through the translation hook before the user
// sees it: a translation that renames the dialogs' captions shows in each.
#include "chart/editors/dialogs/PlotAbout.h"
#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotFormatting.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotShadowEditor.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotProcs.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Replaces the global translation hook with one that puts brackets round a form's caption, so a
// dialog that skipped the hook is recognised by its plain title.
class EditorTranslationTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        FSaved = PlotTranslateHook;
        PlotTranslateHook = [](TControl* c, const std::vector<TControl*>&) {
            // The hook takes any control, but only forms are renamed. A second pass nests the
            // brackets, giving "[[Border Editor]]", which still contains the text searched for.
            if (auto* f = dynamic_cast<TCustomForm*>(c)) f->SetCaption("[" + f->Caption() + "]");
        };
    }
    void TearDown() override {
        // The hook is global, so leaving it in place would rename the dialogs of later tests.
        PlotTranslateHook = FSaved;
        EditorFixture::TearDown();
    }
    TPlotTranslateHook FSaved;
};

TEST_F(EditorTranslationTest, EveryDialogIsTranslatedBeforeItShows) {
    TChartPen pen;
    TChartBrush brush;
    TPlotGradient gradient;
    TPlotShadow shadow;
    struct Case {
        const char* form;
        std::string caption;
        std::function<void()> open;
    };
    const std::string about = std::string("[About ") + PlotProductTitle + "]";
    // The openers capture the locals above by reference and run only within the loop below, while
    // those still exist.
    const Case cases[] = {
        {"FormatEditor", "[Numeric Format]", [] { TFormatEditor::Change(nullptr, "0.0"); }},
        {"PenDialog", "[Border Editor]", [&] { EditChartPen(FForm, &pen); }},
        {"BrushDialog", "[Pattern Color Editor]", [&] { EditChartBrush(FForm, &brush); }},
        {"PlotGradientEditor", "[Gradient Editor]", [&] { EditPlotGradient(FForm, &gradient); }},
        {"PlotShadowEditor", "[Shadow editor]", [&] { EditPlotShadow(FForm, &shadow); }},
        {"PlotAboutForm", about, [] { PlotShowAboutBox(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        ScriptedDialogs dialogs;
        std::string seen;
        dialogs.WhileModal(c.form, [&](TCustomForm* f) {
            // The caption is copied while the dialog is up, because the check runs after the
            // opener has returned.
            seen = f->Caption().c_str();
            // Ends the modal loop; without it the opener would not return.
            f->SetModalResult(mrCancel);
        });
        c.open();
        // Translated at least once (some pass the hook at creation and on show).
        EXPECT_NE(seen.find(c.caption), std::string::npos) << seen;
    }
}

}  // namespace
