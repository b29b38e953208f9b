// The chart editor components: TChartEditor's binding of chart and series,
// what Execute hands to the editor form and what it gives back to the chart
// (automatic repaint, the mouse-taken flag), also when the dialog fails;
// TChartPreviewer's options on the preview dialog and what it restores; the
// editor panel's embedded form and the page it opens for the part under the
// mouse; streaming the component on a form.
#include "chart/editors/editor/PlotEdit.h"
#include "chart/editors/dialogs/PlotLisB.h"

#include "chart/editors/chartpages/PlotEdiAxis.h"
#include "chart/editors/chartpages/PlotEdiTitl.h"
#include "chart/editors/editor/PlotPrevi.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ComponentText.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Drives the editor, the previewer and the editor panel on the charts of the shared fixture, where
// s1 and s2 belong to chart and s3 to chart2. A test of a modal dialog registers a WhileModal
// script before Execute; the script runs inside that call, checks what the form received and
// closes it or throws. The checks after Execute then cover what was freed, forgotten or given
// back. The panel has no modal phase, so its tests move the real cursor over a drawn chart and ask
// which page opened.
class ChartEditorTest : public EditorFixture {
protected:
    // Records the Sender of OnShow and OnClose.
    struct Events : TObject {
        // Only addresses are kept. By the time a test reads closed the form may be gone, so the
        // entries are for comparing, not for use.
        std::vector<TObject*> shown, closed;
        void Show(TObject* Sender) { shown.push_back(Sender); }
        void Close(TObject* Sender) { closed.push_back(Sender); }
    };
};

TEST_F(ChartEditorTest, ExecuteWithoutChartOpensNothing) {
    ScriptedDialogs dialogs;  // any dialog would fail the test
    Events events;
    TChartEditor editor(nullptr);
    editor.OnShow = TNotifyEvent(&events, &Events::Show);
    editor.Execute();
    EXPECT_TRUE(dialogs.Log().empty());
    EXPECT_TRUE(events.shown.empty());
}

TEST_F(ChartEditorTest, SeriesAndChartFollowEachOther) {
    TChartEditor editor(nullptr);
    editor.SetChart(chart);
    // A series of another chart brings its chart along.
    editor.SetSeries(s3);
    EXPECT_EQ(editor.Chart(), chart2);
    EXPECT_EQ(editor.Series(), s3);
    // A chart that does not own the series drops it; one that does keeps it.
    editor.SetSeries(s1);
    EXPECT_EQ(editor.Chart(), chart);
    editor.SetChart(chart);
    EXPECT_EQ(editor.Series(), s1);
    // s1 belongs to chart, so binding to chart2 has to clear the series, or the editor would hold
    // a series that its chart does not contain.
    editor.SetChart(chart2);
    EXPECT_EQ(editor.Series(), nullptr);
    // Freed partners are forgotten.
    editor.SetSeries(s3);
    // The series goes first while chart2 still lives, which shows that the editor drops each
    // reference on its own.
    delete s3;
    s3 = nullptr;
    EXPECT_EQ(editor.Series(), nullptr);
    delete chart2;
    chart2 = nullptr;
    EXPECT_EQ(editor.Chart(), nullptr);
}

TEST_F(ChartEditorTest, ExecuteHandsItsSettingsToTheEditorForm) {
    ScriptedDialogs dialogs;
    Events events;
    TChartEditor editor(nullptr);
    editor.SetChart(chart);
    editor.SetSeries(s2);
    editor.Title = "Chart of dT";
    editor.TreeView = true;
    editor.RememberPosition = true;
    editor.HighLightTabs = true;
    editor.Options = TChartEditorOptions{ceAdd, ceOrderSeries};
    editor.HideTabs = TChartEditorHiddenTabs{cetExport, cetPrintPreview};
    editor.DefaultTab = cetLegend;
    editor.OnShow = TNotifyEvent(&events, &Events::Show);
    editor.OnClose = TNotifyEvent(&events, &Events::Close);
    TCustomForm* seen = nullptr;
    // The script runs while Execute is still on the stack, so capturing the locals by reference is
    // sound. A failed ASSERT inside it leaves only the script, not the test.
    dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
        seen = f;
        auto* form = dynamic_cast<TChartEditForm*>(f);
        ASSERT_NE(form, nullptr);
        // With no owner to free the form, its release depends on Execute, which is checked after
        // the call.
        EXPECT_EQ(form->Owner(), nullptr);
        EXPECT_EQ(form->Chart(), chart);
        EXPECT_EQ(form->Caption(), "Chart of dT");
        EXPECT_TRUE(form->TreeVisible());
        EXPECT_TRUE(form->RememberPosition);
        EXPECT_TRUE(form->HighLightTabs);
        EXPECT_EQ(form->Options, (TChartEditorOptions{ceAdd, ceOrderSeries}));
        EXPECT_FALSE(form->ButtonHelp->Visible());  // no ceHelp
        EXPECT_FALSE(form->TabExport->TabVisible());
        EXPECT_FALSE(form->TabPrint->TabVisible());
        EXPECT_TRUE(form->TabData->TabVisible());
        // The series to open on wins over the default tab: the Series page.
        EXPECT_EQ(form->EditedSeries, s2);
        EXPECT_EQ(form->SelectedSeries(), s2);
        EXPECT_EQ(form->MainPage->ActivePage(), form->TabSeries);
        // The default tab still reaches the form although the series decided which page is open.
        EXPECT_EQ(form->DefaultTab, cetLegend);
        // OnShow has fired once by the time the script runs, with the form as Sender, and OnClose
        // has not fired yet.
        ASSERT_EQ(events.shown.size(), 1u);
        EXPECT_EQ(events.shown[0], f);
        EXPECT_TRUE(events.closed.empty());
        // Closes the form through its own button, as a user would, where other tests set a modal
        // result.
        form->BClose->Click();
    });
    // Starts from false so that a true value afterwards can only come from this Execute.
    chart->CancelMouse = false;
    editor.Execute();
    ASSERT_EQ(events.closed.size(), 1u);
    EXPECT_EQ(events.closed[0], seen);
    EXPECT_FALSE(ControlAlive(static_cast<TControl*>(seen)));  // freed
    // After a normal close the chart drops the rest of the double click that opened it.
    EXPECT_TRUE(chart->CancelMouse);
}

TEST_F(ChartEditorTest, AutoRepaintFalseHoldsTheChartsRepaintsWhileOpen) {
    struct Case {
        bool editorAutoRepaint;
        bool chartBefore;
        bool chartWhileOpen;
    };
    // The first case leaves the chart's setting alone and the second turns it off while the form
    // is open. The third starts with it off and must end with it off, which catches code that
    // simply sets it to true on closing.
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.editorAutoRepaint << c.chartBefore);
        // Made anew on each pass, so that no script or log carries over from the case before.
        ScriptedDialogs dialogs;
        TChartEditor editor(nullptr);
        editor.SetChart(chart);
        editor.AutoRepaint = c.editorAutoRepaint;
        chart->AutoRepaint = c.chartBefore;
        // Starts as the opposite of the expected value, so a script that never runs fails the
        // comparison.
        bool whileOpen = !c.chartWhileOpen;
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
            whileOpen = chart->AutoRepaint;
            f->SetModalResult(mrCancel);
        });
        editor.Execute();
        EXPECT_EQ(whileOpen, c.chartWhileOpen);
        EXPECT_EQ(chart->AutoRepaint, c.chartBefore);  // given back as it was
    }
}

TEST_F(ChartEditorTest, AFailingDialogIsClosedAndFreedAndTheChartRepaintsAgain) {
    ScriptedDialogs dialogs;
    Events events;
    TChartEditor editor(nullptr);
    editor.SetChart(chart);
    editor.AutoRepaint = false;
    editor.OnClose = TNotifyEvent(&events, &Events::Close);
    TCustomForm* seen = nullptr;
    dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
        seen = f;
        // The exception leaves the modal phase and passes through Execute, whose clean-up has to
        // run on the way out before the caller sees it.
        throw std::runtime_error("page failed");
    });
    chart->CancelMouse = false;
    EXPECT_THROW(editor.Execute(), std::runtime_error);
    ASSERT_EQ(events.closed.size(), 1u);
    EXPECT_EQ(events.closed[0], seen);
    EXPECT_FALSE(ControlAlive(static_cast<TControl*>(seen)));
    // Execute held repaints back for this editor, so the setting must be restored on the error
    // path too, or the chart would stay frozen.
    EXPECT_TRUE(chart->AutoRepaint);
    EXPECT_FALSE(chart->CancelMouse);  // only a normal close takes the mouse
}

TEST_F(ChartEditorTest, TheChartFreedWhileTheEditorIsOpen) {
    ScriptedDialogs dialogs;
    TChartEditor editor(nullptr);
    editor.SetChart(chart2);
    // With repaints held, Execute has a setting to give back when the form closes. The script
    // deletes the chart in between, so Execute must notice that there is no chart left to restore.
    editor.AutoRepaint = false;
    dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
        delete chart2;
        chart2 = nullptr;
        // The open form lets go of the chart as well, not just the editor component.
        EXPECT_EQ(static_cast<TChartEditForm*>(f)->Chart(), nullptr);
        f->SetModalResult(mrCancel);
    });
    editor.Execute();
    EXPECT_EQ(editor.Chart(), nullptr);
}

TEST_F(ChartEditorTest, PreviewerWithoutChartOpensNothing) {
    ScriptedDialogs dialogs;
    TChartPreviewer previewer(nullptr);
    previewer.Execute();
    EXPECT_TRUE(dialogs.Log().empty());
    EXPECT_EQ(previewer.GetPreview(), nullptr);
}

TEST_F(ChartEditorTest, PreviewerOptionsShapeTheDialog) {
    struct Case {
        const char* what;
        TChartPreviewOptions options;
        // What each case expects of the dialog. The values for setup and orientation are checked
        // only when they are false.
        bool printers, setup, detail, orientation, margins, resize, move, drag, asBitmap, printPanel;
    };
    // 0x7FF sets the eleven lowest bits, that is the options with ordinals 0 to 10.
    const TChartPreviewOptions all = TChartPreviewOptions::FromBits(0x7FF);
    const std::vector<Case> cases{
        {"defaults", DefaultChartPreviewOptions, true, true, true, true, true, true, true, false, false, false},
        {"none", TChartPreviewOptions{}, false, false, false, false, false, false, false, false, false, false},
        {"all", all, true, true, true, true, true, true, true, true, true, true},
        {"no margins", all - TChartPreviewOptions{cpoChangeMargins}, true, true, true, true, false, true, true, true,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDialogs dialogs;
        Events events;
        TChartPreviewer previewer(nullptr);
        previewer.SetChart(chart);
        previewer.Options = c.options;
        previewer.PaperColor = clYellow;
        previewer.Title = "Page";
        previewer.OnShow = TNotifyEvent(&events, &Events::Show);
        previewer.OnClose = TNotifyEvent(&events, &Events::Close);
        // A global switch, so it is put into a known state in each pass. In the cases that expect
        // it on in the dialog, the later check for false shows that it was restored.
        PrintPlotPanel = false;
        // Starts as true so that the case without options shows the previewer switching it off:
        // the option is absent there and the chart must read false.
        chart->PrintProportional = true;
        chart->CancelMouse = false;
        TCustomForm* seen = nullptr;
        dialogs.WhileModal("ChartPreview", [&](TCustomForm* f) {
            seen = f;
            auto* d = dynamic_cast<TChartPreview*>(f);
            ASSERT_NE(d, nullptr);
            // The previewer gives access to its dialog and preview panel only while the dialog is
            // open; after Execute both are null again.
            EXPECT_EQ(previewer.Dialog(), d);
            EXPECT_EQ(d->Caption(), "Page");
            TPlotPreviewPanel* p = previewer.GetPreview();
            ASSERT_EQ(p, d->PreviewPanel());
            EXPECT_EQ(p->Panel(), chart);
            EXPECT_EQ(p->PaperColor(), clYellow);
            EXPECT_EQ(d->CBPrinters->Enabled(), c.printers);
            // The dialog itself disables printer set-up and orientation when
            // no printer is installed: the option can only take them away.
            if (!c.setup) {
                EXPECT_FALSE(d->BSetupPrinter->Enabled());
            }
            EXPECT_EQ(d->ChangeDetailGroup->Enabled(), c.detail);
            if (!c.orientation) {
                EXPECT_FALSE(d->Orientation->Enabled());
            }
            // One option governs both the margin fields and the reset button, so the "no margins"
            // case expects both disabled and the rest still on.
            EXPECT_EQ(d->GBMargins->Enabled(), c.margins);
            EXPECT_EQ(d->BReset->Enabled(), c.margins);
            EXPECT_EQ(p->AllowResize(), c.resize);
            EXPECT_EQ(p->AllowMove(), c.move);
            EXPECT_EQ(p->DragImage(), c.drag);
            EXPECT_EQ(p->AsBitmap(), c.asBitmap);
            EXPECT_EQ(PrintPlotPanel, c.printPanel);
            // Compared with the option set itself, since the table has no column for it.
            EXPECT_EQ(chart->PrintProportional, c.options.Contains(cpoProportional));
            ASSERT_EQ(events.shown.size(), 1u);
            EXPECT_EQ(events.shown[0], f);
            f->SetModalResult(mrCancel);
        });
        previewer.Execute();
        EXPECT_FALSE(PrintPlotPanel);  // given back
        ASSERT_EQ(events.closed.size(), 1u);
        EXPECT_EQ(events.closed[0], seen);
        EXPECT_EQ(previewer.Dialog(), nullptr);
        EXPECT_EQ(previewer.GetPreview(), nullptr);
        EXPECT_TRUE(chart->CancelMouse);
    }
}

TEST_F(ChartEditorTest, AFailingPreviewIsClosedAndForgottenAndTheSwitchRestored) {
    ScriptedDialogs dialogs;
    Events events;
    TChartPreviewer previewer(nullptr);
    previewer.SetChart(chart);
    // This option turns the global switch on for the preview. Without it the check for false at
    // the end would pass even if nothing were restored.
    previewer.Options = TChartPreviewOptions{cpoPrintPanel};
    previewer.OnClose = TNotifyEvent(&events, &Events::Close);
    PrintPlotPanel = false;
    chart->CancelMouse = false;
    dialogs.WhileModal("ChartPreview", [&](TCustomForm*) { throw std::runtime_error("printer gone"); });
    EXPECT_THROW(previewer.Execute(), std::runtime_error);
    // The close event fires on the error path too, once, although the script threw before any
    // normal close.
    EXPECT_EQ(events.closed.size(), 1u);
    EXPECT_EQ(previewer.Dialog(), nullptr);
    EXPECT_FALSE(PrintPlotPanel);
    EXPECT_FALSE(chart->CancelMouse);
}

TEST_F(ChartEditorTest, AFormCarriesAnEditorBoundToItsChart) {
    // The editor names its chart and series as text, so the reader has to turn both names into the
    // objects read from the same form.
    const std::string text = R"(object Host: TForm
  object Chart1: TChart
    object Series1: TLineSeries
    end
  end
  object ChartEditor1: TChartEditor
    Chart = Chart1
    Series = Series1
    AutoRepaint = False
    Options = [ceAdd]
    HideTabs = [cet3D]
    Title = 'Editing'
  end
end
)";
    auto* host = new TForm(nullptr);
    // The fixture's list takes the form, and the form owns the components read into it, so the
    // test deletes neither.
    FOwned.push_back(host);
    ComponentFromText(text, host);
    auto* editor = dynamic_cast<TChartEditor*>(host->FindComponent("ChartEditor1"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Chart(), host->FindComponent("Chart1"));
    // Found through the form although the series stands inside the chart in the text: nesting
    // there gives the parent, while the form is the owner.
    EXPECT_EQ(editor->Series(), host->FindComponent("Series1"));
    EXPECT_FALSE(editor->AutoRepaint);
    EXPECT_EQ(editor->Options, TChartEditorOptions{ceAdd});
    EXPECT_EQ(editor->HideTabs, TChartEditorHiddenTabs{cet3D});
    EXPECT_EQ(editor->Title, "Editing");
    // What the text does not say keeps the component's defaults.
    EXPECT_EQ(editor->DefaultTab, cetMain);
    EXPECT_FALSE(editor->TreeView);
    EXPECT_FALSE(editor->RememberPosition);
    // A fresh editor has all options, so the single option read above shows that the text replaces
    // the default set and does not add to it.
    EXPECT_EQ(TChartEditor(nullptr).Options, eoAll);
    // Reading a form creates components by class name, so each of these classes must be found
    // under its own name.
    for (TClass c : {TChartEditor::StaticClass(), TChartPreviewer::StaticClass(), TChartEditorPanel::StaticClass()})
        EXPECT_EQ(GetClass(c->ClassName()), c);
}

TEST_F(ChartEditorTest, PanelEmbedsAnEditorWithoutButtonsOrMemory) {
    auto* panel = new TChartEditorPanel(FForm);
    panel->SetParent(FForm);
    EXPECT_EQ(panel->Width(), 409);
    EXPECT_EQ(panel->Height(), 291);
    EXPECT_EQ(panel->BevelOuter(), bvLowered);
    TChartEditForm* e = panel->Editor();
    ASSERT_NE(e, nullptr);
    // The panel is both owner and parent of the embedded form: it frees the form and also displays
    // it.
    EXPECT_EQ(e->Owner(), panel);
    EXPECT_EQ(e->Parent(), panel);
    EXPECT_EQ(e->BorderStyle(), bsNone);
    EXPECT_EQ(e->Align(), alClient);
    // The bottom button row makes no sense without a dialog to close, and an embedded form must
    // not store a position or size that its host decides.
    EXPECT_FALSE(e->PanBottom->Visible());
    EXPECT_FALSE(e->RememberPosition);
    EXPECT_FALSE(e->RememberSize);
    panel->SetChart(chart);
    EXPECT_EQ(e->Chart(), chart);
    // The list holds s1 and s2, so binding the panel also filled the form's series list.
    EXPECT_EQ(e->LBSeries->Items()->Count(), 2);
    // Panel and embedded form each hold the chart, so both must forget it when it is freed.
    delete chart;
    chart = nullptr;
    EXPECT_EQ(panel->Chart(), nullptr);
    EXPECT_EQ(e->Chart(), nullptr);
}

TEST_F(ChartEditorTest, PanelOpensThePageOfThePartUnderTheMouse) {
    auto* panel = new TChartEditorPanel(FForm);
    panel->SetParent(FForm);
    panel->SetChart(chart);
    chart->SetBounds(0, 0, 400, 300);
    chart->Legend()->SetVisible(true);
    s1->AddXY(1, 2);
    s2->AddXY(2, 3);
    // The window must be shown before client points can be mapped to the screen, and the chart
    // drawn before its legend has a rectangle to aim at.
    FForm->Show();
    Settle();
    chart->Draw();
    TChartEditForm* e = panel->Editor();
    auto mouseAt = [&](int x, int y) {
        const TPoint p = chart->ClientToScreen(TPoint{x, y});
        // SelectUnderMouse takes no point, so the cursor itself has to be moved, in screen
        // coordinates.
        SetCursorPos(p.x, p.y);
        panel->SelectUnderMouse();
    };
    const TRect legend = chart->Legend()->GetRectLegend();
    // An empty rectangle would put the cursor on some other part and make the page checks
    // misleading, so the test stops here.
    ASSERT_GT(legend.Width(), 0);
    mouseAt((legend.Left + legend.Right) / 2, (legend.Top + legend.Bottom) / 2);
    EXPECT_EQ(e->MainPage->ActivePage(), e->TabChart);
    EXPECT_EQ(e->SubPage->ActivePage(), e->TabLegend);
    // Nothing in particular: the panel page.
    mouseAt(1, 1);
    EXPECT_EQ(e->SubPage->ActivePage(), e->TabPanel);
}

// The page opened for the part under the mouse edits that part: the axis
// page on the axis clicked (also when the page was already made for another
// axis), the titles page on the title clicked, and the series page on the
// marks' "Marks" tab.
TEST_F(ChartEditorTest, PanelEditsThePartUnderTheMouse) {
    auto* panel = new TChartEditorPanel(FForm);
    panel->SetParent(FForm);
    // The chart covers x from 0 to 299 and the panel starts at 320, so the panel hides none of the
    // points that the cursor is sent to.
    panel->SetBounds(320, 0, 420, 320);
    panel->SetChart(chart);
    chart->SetBounds(0, 0, 300, 250);
    chart->Title()->SetVisible(true);
    chart->Title()->Text()->SetText("Top");
    chart->Foot()->SetVisible(true);
    chart->Foot()->Text()->SetText("Bottom");
    for (double y : {2.0, 5.0, 3.0}) s1->Add(y);
    s1->Marks()->SetVisible(true);
    FForm->Show();
    Settle();
    chart->Draw();
    TChartEditForm* e = panel->Editor();
    // Where each part lies, found as the chart finds it.
    auto find = [&](TChartClickedPartStyle Part, TObject* Element) {
        TChartClickedPart part;
        for (int y = 0; y < chart->Height(); ++y)
            for (int x = 0; x < chart->Width(); ++x) {
                chart->CalcClickedPart(TPoint{x, y}, part);
                // A null Element accepts any hit of the given kind. That is enough for the titles,
                // whose kinds differ, while axes share one kind and need the object to tell them
                // apart.
                if (part.Part == Part && (!Element || Element == part.AAxis || Element == part.ASeries)) return TPoint{x, y};
            }
        // Records the failure but lets the test go on from the corner, so the checks that follow
        // may fail as a consequence.
        ADD_FAILURE() << "no part " << Part;
        return TPoint{0, 0};
    };
    auto mouseOn = [&](TPoint At) {
        const TPoint p = chart->ClientToScreen(At);
        SetCursorPos(p.x, p.y);
        panel->SelectUnderMouse();
        // Lets pending messages run, so that the page is in place before it is inspected.
        Settle();
    };
    // Gives the first form placed on the tab, or null if the tab has none, which the callers check
    // before use.
    auto pageOn = [](TTabSheet* Tab) -> TCustomForm* {
        for (int i = 0; i < Tab->ControlCount(); ++i)
            if (auto* f = dynamic_cast<TCustomForm*>(Tab->Controls(i))) return f;
        return nullptr;
    };
    // The bottom axis comes first and makes the page; the left axis then has to redirect the page
    // that already exists.
    for (TChartAxis* axis : {chart->BottomAxis(), chart->LeftAxis()}) {
        mouseOn(find(cpAxis, axis));
        EXPECT_EQ(e->SubPage->ActivePage(), e->TabAxis);
        auto* page = dynamic_cast<TFormPlotAxis*>(pageOn(e->TabAxis));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->TheAxis, axis);
        // The page's list selection must follow the axis as well: entry 0 for the left axis and
        // entry 3 for the bottom one.
        EXPECT_EQ(page->LBAxes->ItemIndex(), axis == chart->LeftAxis() ? 0 : 3);
    }
    struct TitleCase {
        TChartClickedPartStyle part;
        TChartTitle* title;
    };
    for (const TitleCase& c : {TitleCase{cpTitle, chart->Title()}, TitleCase{cpFoot, chart->Foot()}}) {
        mouseOn(find(c.part, nullptr));
        EXPECT_EQ(e->SubPage->ActivePage(), e->TabTitle);
        auto* page = dynamic_cast<TFormPlotTitle*>(pageOn(e->TabTitle));
        ASSERT_NE(page, nullptr);
        // The second pass moves from the title to the foot on the same tab, so the page must
        // change its subject and not keep the first title.
        EXPECT_EQ(page->TheTitle(), c.title);
    }
    // Needs the points added and the marks made visible before the drawing above, or the search
    // would find no mark.
    mouseOn(find(cpSeriesMarks, s1));
    EXPECT_EQ(e->MainPage->ActivePage(), e->TabSeries);
    EXPECT_EQ(e->SelectedSeries(), s1);
    ASSERT_NE(e->SeriesPage(), nullptr);
    // The tab control belongs to the series page's own form and is looked up there by its
    // component name, so renaming that component breaks this test.
    auto* tabs = dynamic_cast<TPageControl*>(e->SeriesPage()->Form()->FindComponent("PageSeries"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->ActivePage()->Caption(), "Marks");
}

}  // namespace
