// The print preview dialog: the margin edits and their limit, margins dragged
// in the preview, reset, the proportional box, the printer controls with and
// without printers, another printer chosen in the list, the paper orientation
// at opening, and printing.
#include "chart/editors/editor/PlotPrevi.h"

#include "chart/engine/Chart.h"
#include "platform/services/Printers.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/WinUser.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
// A navigator of a chart with three pages that counts its prints.
class TPagesNavigator : public TCustomPlotNavigator {
public:
    explicit TPagesNavigator(TComponent* AOwner) : TCustomPlotNavigator(AOwner) {}
    // Reads the static on each call, so the count a test sets before opening the dialog is the one
    // the dialog sees.
    int PageCount() override { return Pages; }
    void Print() override { ++Prints; }
    // Has the shape that PageNavigatorClass takes. The caller passes the owner, and the tests
    // never delete a navigator themselves.
    static TCustomPlotNavigator* Create(TComponent* AOwner) { return new TPagesNavigator(AOwner); }
    // Static because the dialog makes the navigator itself, through Create, and a test has no
    // instance to prepare. The values outlive a test, so a test that relies on them sets both
    // first.
    static inline int Pages = 3;
    static inline int Prints = 0;
};

// Starts each test from the same global printer state: one PDF printer at 150 pixels per inch,
// portrait, with no jobs recorded. The chart's margins are fixed too, which is why the tests can
// compare with literal numbers.
class PlotPreviTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the name of the running test, so two tests don't write into each
        // other's output. It is removed before it is created, in case an earlier run ended without
        // its TearDown.
        FFolder = std::filesystem::path(::testing::TempDir()) /
                  (std::string("plot_previ_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
        UsePdfPrinter("PDF", FFolder.string().c_str(), 150);
        // The opening dialog turns the printer to landscape when the switch below is on. Starting
        // from portrait makes that turn visible.
        Printer()->SetOrientation(poPortrait);
        ClearPrintJobs();
        chart->SetBounds(0, 0, 400, 250);
        chart->PrintProportional = false;
        // The order is left, top, right, bottom. Opposite margins are limited by their sum, which
        // must stay under 100: here 10 + 30 for top and bottom.
        chart->PrintMargins = TRect(15, 10, 15, 30);
        PlotChangePaperOrientation = true;
    }
    // The switch and the printer list belong to the whole process, so they are put back for the
    // tests that follow. The printer goes before the folder it writes to.
    void TearDown() override {
        PlotChangePaperOrientation = true;
        UseNoPrinters();
        std::filesystem::remove_all(FFolder);
    }
    // Opens the dialog on the chart and runs Body while it is up.
    void WhileUp(const std::function<void(TChartPreview*)>& Body, TCustomPlotPanel* Panel = nullptr) {
        // Registered before PlotPreview is called, because that call returns only when the dialog
        // has closed. A failed ASSERT inside Body leaves Body alone, so the modal result below is
        // still set and the dialog still closes.
        dialogs.WhileModal("ChartPreview", [&](TCustomForm* form) {
            Body(static_cast<TChartPreview*>(form));
            form->SetModalResult(mrOk);
        });
        // A null Panel means the fixture's chart here, so this helper can't open the dialog
        // without a panel.
        PlotPreview(nullptr, Panel ? Panel : chart.get());
    }
    std::filesystem::path FFolder;
    ScriptedDialogs dialogs;
    // The chart has no owner, so this pointer alone frees it.
    std::unique_ptr<TChart> chart{new TChart(nullptr)};
};

TEST_F(PlotPreviTest, OpensWithTheChartsSettingsAndTheCaptions) {
    chart->PrintResolution = -20;
    WhileUp([&](TChartPreview* f) {
        EXPECT_EQ(f->Caption(), "RazArade Print Preview");
        EXPECT_EQ(f->PreviewPanel()->Panel(), chart.get());
        EXPECT_EQ(f->SETopMa->Text(), "10");
        EXPECT_EQ(f->SELeftMa->Text(), "15");
        EXPECT_EQ(f->SEBotMa->Text(), "30");
        EXPECT_EQ(f->SERightMa->Text(), "15");
        EXPECT_EQ(f->UDTopMa->Increment(), 5);
        // The track bar shows the resolution plus 100: -20 stands at 80, and the position 90 set
        // further down is stored as -10.
        EXPECT_EQ(f->Resolution->Position(), 80);
        EXPECT_FALSE(f->CBProp->Checked());
        // No margin has been edited yet, so there is nothing to reset.
        EXPECT_FALSE(f->BReset->Enabled());
        EXPECT_TRUE(f->ShowMargins->Checked());
        EXPECT_EQ(f->CBPrinters->Items()->Count(), 1);
        EXPECT_EQ(f->CBPrinters->ItemIndex(), 0);
        EXPECT_TRUE(f->BPrint->Enabled());
        EXPECT_EQ(f->BClose->Caption(), "Close");
        EXPECT_EQ(f->BReset->Caption(), "Reset &Margins");
        EXPECT_EQ(f->CBProp->Caption(), "Proport&ional");
        // The dialog turned the printer to landscape.
        EXPECT_EQ(Printer()->Orientation(), poLandscape);
        // Item 0 of the group is portrait and item 1 is landscape.
        EXPECT_EQ(f->Orientation->ItemIndex(), 1);
        // The detail track bar sets the chart's print resolution.
        f->Resolution->SetPosition(90);
        EXPECT_EQ(chart->PrintResolution, -10);
    });
}

TEST_F(PlotPreviTest, WithoutTheOrientationSwitchThePrinterKeepsItsOrientation) {
    // Set before the dialog opens, since the orientation is turned during opening.
    PlotChangePaperOrientation = false;
    WhileUp([&](TChartPreview* f) {
        EXPECT_EQ(Printer()->Orientation(), poPortrait);
        EXPECT_EQ(f->Orientation->ItemIndex(), 0);
        // The switch governs only the turn at opening. A choice in the group still reaches the
        // printer at once.
        f->Orientation->SetItemIndex(1);
        EXPECT_EQ(Printer()->Orientation(), poLandscape);
    });
}

TEST_F(PlotPreviTest, ATopMarginThatMeetsTheBottomOneIsRefused) {
    WhileUp([&](TChartPreview* f) {
        f->SETopMa->SetText("75");   // 75 + 30 reaches 100
        // The refused text is replaced by the margin in force, and the chart never receives 75.
        EXPECT_EQ(f->SETopMa->Text(), "10");
        EXPECT_EQ(chart->PrintMargins.Top, 10);
        EXPECT_FALSE(f->BReset->Enabled());
        // 65 + 30 is 95, which is under the limit, so the chart, the up-down control and Reset all
        // follow.
        f->SETopMa->SetText("65");
        EXPECT_EQ(chart->PrintMargins.Top, 65);
        EXPECT_EQ(f->UDTopMa->Position(), 65);
        EXPECT_TRUE(f->BReset->Enabled());
        EXPECT_FALSE(f->CBProp->Checked());
        // Reset brings back the margins of the moment the dialog opened.
        f->BReset->Click();
        EXPECT_EQ(chart->PrintMargins, TRect(15, 10, 15, 30));
        EXPECT_EQ(f->SETopMa->Text(), "10");
        EXPECT_FALSE(f->BReset->Enabled());
    });
}

// Typed as a user types (a click into the edit, all selected, the digits,
// Tab): the margin is taken when the edit is left, so the first digit of
// "75" never becomes a margin of its own.
TEST_F(PlotPreviTest, ATypedMarginIsTakenWhenTheEditIsLeft) {
    // Presses and releases one key, then handles the queued messages, so the edit has reacted
    // before the next statement runs.
    const auto key = [](WORD Vk, char Ch = 0) {
        InputKey(Vk, true, Ch);
        InputKey(Vk, false);
        Application->ProcessMessages();
    };
    // Replaces the whole text of an edit through real input and leaves it with Tab. The ASSERT on
    // the focus ends only this lambda, so the calling test goes on with its own checks.
    const auto retype = [&](TCustomEdit* Edit, const std::string& Text) {
        const TPoint p = Edit->ClientToScreen(TPoint(Edit->Width() / 2, Edit->Height() / 2));
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
        ASSERT_TRUE(Edit->Focused());
        key(VK_HOME);
        // Shift is held down around End, so the caret's move from Home selects the whole text and
        // the first typed character replaces it.
        InputKey(VK_SHIFT, true);
        key(VK_END);
        InputKey(VK_SHIFT, false);
        // Digits serve as their own virtual key codes and a letter needs its upper case code: 'x'
        // is 120, and 120 - 32 is 88, the X key. The minus sign needs 0xBD, because its character
        // code 0x2D is the Insert key.
        for (char c : Text) key(static_cast<WORD>(c == '-' ? 0xBD : c >= 'a' && c <= 'z' ? c - 32 : c), c);
        key(VK_TAB, 9);
    };
    WhileUp([&](TChartPreview* f) {
        retype(f->SETopMa, "75");   // 75 + 30 reaches 100
        EXPECT_EQ(chart->PrintMargins.Top, 10);
        EXPECT_EQ(f->SETopMa->Text(), "10");
        EXPECT_FALSE(f->BReset->Enabled());
        retype(f->SETopMa, "65");
        EXPECT_EQ(chart->PrintMargins.Top, 65);
        EXPECT_EQ(f->SETopMa->Text(), "65");
        EXPECT_TRUE(f->BReset->Enabled());
        EXPECT_FALSE(f->CBProp->Checked());
        // Left with a number below the range: the range's end; with text
        // that is no number: the margin in force again.
        retype(f->SELeftMa, "-5");
        EXPECT_EQ(f->SELeftMa->Text(), "0");
        retype(f->SERightMa, "x");
        EXPECT_EQ(f->SERightMa->Text(), "15");
        // Left is 0 from the "-5", top is 65 from the second entry, right stayed 15 after the "x",
        // and bottom was never touched.
        EXPECT_EQ(chart->PrintMargins, TRect(0, 65, 15, 30));
    });
}

TEST_F(PlotPreviTest, MarginsDraggedInThePreviewFillTheEditsAndUncheckProportional) {
    chart->PrintProportional = true;
    WhileUp([&](TChartPreview* f) {
        ASSERT_TRUE(f->CBProp->Checked());
        // Read after the dialog has opened, so these are the margins in force while the box is
        // checked, and the ones that checking it again must restore.
        const TRect proportional = chart->PrintMargins;
        TPlotPreviewPanel* preview = f->PreviewPanel();
        chart->PrintMargins = TRect(20, 5, 10, 40);
        // The test plays the part of the drag: it changes the chart's margins and then raises the
        // preview's event itself. What is checked is the dialog's answer to the event, not the
        // mouse handling.
        preview->OnChangeMargins(preview, true, chart->PrintMargins);
        EXPECT_EQ(f->SELeftMa->Text(), "20");
        EXPECT_EQ(f->SETopMa->Text(), "5");
        EXPECT_EQ(f->SERightMa->Text(), "10");
        EXPECT_EQ(f->SEBotMa->Text(), "40");
        EXPECT_FALSE(f->CBProp->Checked());
        EXPECT_FALSE(chart->PrintProportional);
        EXPECT_FALSE(f->BReset->Enabled()) << "a drag leaves Reset as it was";
        // Unchecking the box from within the event must not disturb the margins that were just
        // dragged.
        EXPECT_EQ(chart->PrintMargins, TRect(20, 5, 10, 40));
        // Checking Proportional again brings the page's rule back.
        f->CBProp->SetChecked(true);
        EXPECT_TRUE(chart->PrintProportional);
        EXPECT_EQ(chart->PrintMargins, proportional);
        EXPECT_EQ(f->SETopMa->Text(), IntToStr(proportional.Top));
    });
}

TEST_F(PlotPreviTest, WithoutPrintersThePrinterControlsAreDisabled) {
    // Takes away the printer that SetUp installed, before the dialog looks for one.
    UseNoPrinters();
    WhileUp([&](TChartPreview* f) {
        EXPECT_FALSE(f->BPrint->Enabled());
        EXPECT_FALSE(f->BSetupPrinter->Enabled());
        EXPECT_FALSE(f->Orientation->Enabled());
        EXPECT_EQ(f->CBPrinters->Items()->Count(), 0);
        // The margins belong to the chart, so they can be edited without a printer.
        EXPECT_TRUE(f->GBMargins->Enabled());
    });
}

TEST_F(PlotPreviTest, WithoutAPanelTheChartControlsAreDisabled) {
    // Calls PlotPreview directly, because WhileUp would put the fixture's chart in place of the
    // null panel.
    dialogs.WhileModal("ChartPreview", [&](TCustomForm* form) {
        auto* f = static_cast<TChartPreview*>(form);
        EXPECT_FALSE(f->CBProp->Enabled());
        EXPECT_FALSE(f->Resolution->Enabled());
        EXPECT_FALSE(f->GBMargins->Enabled());
        // A printer is installed here, so it is the lack of a chart that disables the button.
        EXPECT_FALSE(f->BPrint->Enabled());
        form->SetModalResult(mrOk);
    });
    PlotPreview(nullptr, nullptr);
}

TEST_F(PlotPreviTest, PrintSendsTheChartAndSmoothPrintsABitmap) {
    WhileUp([&](TChartPreview* f) {
        f->CheckBox1->SetChecked(true);
        EXPECT_TRUE(f->PreviewPanel()->AsBitmap());
        f->BPrint->Click();
        EXPECT_EQ(Screen->Cursor(), crDefault);
    });
    // An ASSERT, because the lines below index the first job.
    ASSERT_EQ(PrintJobs().size(), 1u);
    EXPECT_EQ(PrintJobs()[0].Pages, 1);
    EXPECT_FALSE(PrintJobs()[0].Aborted);
}

// Another printer chosen in the list by the keyboard: it becomes the printer,
// the orientation group shows its orientation, and Print prints on it.
TEST_F(PlotPreviTest, AnotherPrinterChosenInTheListIsTheOnePrintedOn) {
    // The two resolutions differ, so the job's pixels per inch show which printer it went to.
    UsePdfPrinters({{"PDF", 150}, {"Draft", 75}}, FFolder.string().c_str());
    const auto click = [](TControl* Control) {
        const TPoint p = Control->ClientToScreen(TPoint(Control->Width() / 2, Control->Height() / 2));
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    };
    const auto key = [](WORD Vk, char Ch = 0) {
        InputKey(Vk, true, Ch);
        InputKey(Vk, false);
        Application->ProcessMessages();
    };
    WhileUp([&](TChartPreview* f) {
        ASSERT_EQ(f->CBPrinters->Items()->Count(), 2);
        EXPECT_EQ(f->CBPrinters->Text(), "PDF");
        EXPECT_EQ(f->Orientation->ItemIndex(), 1);   // turned to landscape as it opened
        click(f->CBPrinters);
        // Down moves from "PDF", item 0, to "Draft", item 1, and Enter confirms it.
        key(VK_DOWN);
        key(VK_RETURN, '\r');
        EXPECT_EQ(f->ModalResult(), mrNone);   // Enter took the choice, not the dialog
        EXPECT_EQ(f->CBPrinters->Text(), "Draft");
        EXPECT_EQ(Printer()->PrinterIndex(), 1);
        // Compared with what the printer reports instead of a fixed index, so the check is that
        // the group and the chosen printer agree.
        EXPECT_EQ(f->Orientation->ItemIndex(), Printer()->Orientation() == poPortrait ? 0 : 1);
        click(f->BPrint);
    });
    ASSERT_EQ(PrintJobs().size(), 1u);
    EXPECT_EQ(PrintJobs()[0].Printer, "Draft");
    EXPECT_EQ(PrintJobs()[0].PixelsPerInchX, 75);
    EXPECT_EQ(PrintJobs()[0].Orientation, poLandscape);
}

TEST_F(PlotPreviTest, APagedChartPrintsThroughItsNavigator) {
    // With 3 pages the navigator prints once and no job appears, since its Print only counts. With
    // 1 page the navigator is passed over and the chart itself gives one job.
    for (int pages : {3, 1}) {
        TPagesNavigator::Pages = pages;
        // The counter and the job list carry over from the round before, so both are cleared.
        TPagesNavigator::Prints = 0;
        ClearPrintJobs();
        dialogs.WhileModal("ChartPreview", [&](TCustomForm* form) {
            auto* f = static_cast<TChartPreview*>(form);
            ASSERT_NE(f->PageNavigator(), nullptr);
            EXPECT_EQ(f->PageNavigator()->Parent(), f->Panel2);
            EXPECT_EQ(f->PageNavigator()->HelpContext, 1488);
            EXPECT_EQ(f->PageNavigator()->Panel(), chart.get());
            f->BPrint->Click();
            form->SetModalResult(mrOk);
        });
        // Built by hand, not through PlotPreview, so that the navigator factory can be set before
        // the panel and before the dialog is shown.
        TChartPreview preview(nullptr);
        preview.PageNavigatorClass = TPagesNavigator::Create;
        preview.PreviewPanel()->SetPanel(chart.get());
        preview.ShowModal();
        EXPECT_EQ(TPagesNavigator::Prints, pages > 1 ? 1 : 0);
        EXPECT_EQ(PrintJobs().size(), pages > 1 ? 0u : 1u);
    }
}

TEST_F(PlotPreviTest, HideCloseButtonHidesTheClosePanel) {
    TChartPreview preview(nullptr);
    EXPECT_TRUE(preview.PanelClose->Visible());
    // The dialog is never shown in this test, so the hiding and the new width of the printer list
    // must take effect without ShowModal.
    preview.HideCloseButton();
    EXPECT_FALSE(preview.PanelClose->Visible());
    EXPECT_EQ(preview.CBPrinters->Width(), preview.Panel1->Width() - 346);
}
}  // namespace
