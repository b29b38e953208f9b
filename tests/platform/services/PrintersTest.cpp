// Tests of the printer: "no printer" raised as EPrinter, jobs on the PDF
// printer recorded with title, pages, metrics and orientation and written to
// a real PDF, the hourglass while printing, abort, and misuse of the job calls.
#include "platform/win/Forms.h"
#include "platform/services/Printers.h"
#include "platform/gdi/WinGdi.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Runs the shared printer through three states: no printer at all, a job carried to its end, and
// an aborted job followed by a fresh one. The fixture gives each test its own output folder and an
// empty job list, and UsePdf installs a PDF printer writing there at a chosen resolution. Tests
// then drive BeginDoc, drawing, NewPage and EndDoc or Abort in that order, and compare the
// printer's state with the records from PrintJobs and the file on disk. Printer, job list and
// Screen outlive a test, so they have to be put back afterwards.
class PrintersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test cases may run at the same time in separate processes: one folder each.
        FFolder = std::filesystem::path(::testing::TempDir()) /
                  ("kw_printers_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(FFolder);
        ClearPrintJobs();
    }
    void TearDown() override {
        // A failed ASSERT can leave a job open. The check on Printing() is needed because Abort
        // raises EPrinter when no job is running.
        if (Printer()->Printing()) Printer()->Abort();
        UseNoPrinters();
        ClearPrintJobs();
        std::filesystem::remove_all(FFolder);
    }
    void UsePdf(int dpi = 72) { UsePdfPrinter("PDF Printer", FFolder.string().c_str(), dpi); }

    std::filesystem::path FFolder;
};

// Pages of a PDF as its page objects count them.
int PdfPages(const std::string& pdf) {
    int pages = 0;
    // The search text is also the start of "/Type /Pages", the page tree node, so the 12-character
    // compare leaves that one out. One "/Type /Pages" and two "/Type /Page" give 2.
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

TEST_F(PrintersTest, WithoutAPrinterEveryDeviceCallRaisesEPrinter) {
    UseNoPrinters();
    TPrinter* p = Printer();
    EXPECT_EQ(p->Printers()->Count(), 0);
    EXPECT_EQ(p->PrinterIndex(), -1);
    EXPECT_FALSE(p->HasPrinter());
    std::function<void()> calls[] = {
        [p] { p->PageWidth(); },
        [p] { p->PageHeight(); },
        [p] { p->Orientation(); },
        [p] { p->SetOrientation(poLandscape); },
        [p] { p->Canvas(); },
        [p] { p->BeginDoc(); },
        [p] { p->SetPrinterIndex(0); },
    };
    // The calls are kept as functions so that each one is checked for its own exception; a throw
    // from one doesn't keep the rest from running.
    for (auto& call : calls) EXPECT_THROW(call(), EPrinter);
    EXPECT_FALSE(p->Printing());
    EXPECT_TRUE(PrintJobs().empty());
}

TEST_F(PrintersTest, AJobIsRecordedAndWrittenPageByPage) {
    UsePdf(72);
    TPrinter* p = Printer();
    ASSERT_EQ(p->Printers()->Count(), 1);
    EXPECT_EQ(p->Printers()->Strings(0), "PDF Printer");
    EXPECT_EQ(p->PrinterIndex(), 0);

    p->SetOrientation(poPortrait);
    // Measured in portrait and kept, because landscape must give the same two numbers swapped: 595
    // x 842 becomes 842 x 595.
    int portraitWidth = p->PageWidth(), portraitHeight = p->PageHeight();
    EXPECT_EQ(portraitWidth, 595);    // A4 at 72 dots per inch
    EXPECT_EQ(portraitHeight, 842);
    p->SetOrientation(poLandscape);
    EXPECT_EQ(p->PageWidth(), portraitHeight);
    EXPECT_EQ(p->PageHeight(), portraitWidth);
    EXPECT_EQ(GetDeviceCaps(p->Handle(), LOGPIXELSX), 72);
    EXPECT_EQ(GetDeviceCaps(p->Handle(), TECHNOLOGY), DT_RASPRINTER);

    // A cursor other than the default shows that EndDoc restores the previous one instead of just
    // setting crDefault.
    Screen->SetCursor(crCross);
    std::vector<TCursor> cursors;
    // The handler holds a reference to the local vector, so it is cleared before the test returns.
    Screen->OnCursorChange = [&](TCursor c) { cursors.push_back(c); };
    p->Title = "Chart1";
    p->BeginDoc();
    EXPECT_TRUE(p->Printing());
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    EXPECT_EQ(p->PageNumber(), 1);
    TCanvas* c = p->Canvas();
    EXPECT_EQ(GetDeviceCaps(c->Handle(), HORZRES), portraitHeight);
    c->Brush()->SetColor(clRed);
    c->FillRect(TRect(10, 10, 200, 100));
    EXPECT_EQ(c->Pixels(20, 20), clRed);
    // Outside the filled rectangle, which ends at 200 x 100, but still on the 842 x 595 page.
    EXPECT_EQ(c->Pixels(300, 300), clWhite);
    p->NewPage();
    EXPECT_EQ(p->PageNumber(), 2);
    EXPECT_EQ(c->Pixels(20, 20), clWhite);   // a new page starts blank
    c->TextOut(20, 20, "Page 2");
    p->EndDoc();
    EXPECT_FALSE(p->Printing());
    EXPECT_FALSE(p->Aborted());
    EXPECT_EQ(Screen->Cursor(), crCross);
    Screen->OnCursorChange = nullptr;
    EXPECT_EQ(cursors, (std::vector<TCursor>{crHourGlass, crCross}));   // the hourglass for the whole job
    Screen->SetCursor(crDefault);

    // Stops here if there is no record, since the next line reads element 0.
    ASSERT_EQ(PrintJobs().size(), 1u);
    TPrintJobRecord job = PrintJobs()[0];
    EXPECT_EQ(job.Printer, "PDF Printer");
    EXPECT_EQ(job.Title, "Chart1");
    EXPECT_EQ(job.Pages, 2);
    EXPECT_EQ(job.Orientation, poLandscape);
    EXPECT_EQ(job.PageWidth, portraitHeight);
    EXPECT_EQ(job.PageHeight, portraitWidth);
    EXPECT_EQ(job.PixelsPerInchX, 72);
    EXPECT_FALSE(job.Aborted);
    std::string pdf = FileBytes(job.OutputFile.c_str());
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(PdfPages(pdf), 2);
    p->SetOrientation(poPortrait);
}

TEST_F(PrintersTest, AbortEndsTheJobWithoutAFileAndMisuseIsRefused) {
    UsePdf(50);
    TPrinter* p = Printer();
    EXPECT_THROW(p->NewPage(), EPrinter);
    EXPECT_THROW(p->EndDoc(), EPrinter);
    EXPECT_THROW(p->Abort(), EPrinter);
    p->Title = "Broken";
    p->BeginDoc();
    // Both refusals must leave the running job intact, as the Abort below still has to end it.
    EXPECT_THROW(p->BeginDoc(), EPrinter);
    EXPECT_THROW(p->SetOrientation(poLandscape), EPrinter);
    p->Abort();
    EXPECT_FALSE(p->Printing());
    EXPECT_TRUE(p->Aborted());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    ASSERT_EQ(PrintJobs().size(), 1u);
    EXPECT_TRUE(PrintJobs()[0].Aborted);
    // The page opened by BeginDoc counts even though nothing was drawn on it.
    EXPECT_EQ(PrintJobs()[0].Pages, 1);
    EXPECT_FALSE(std::filesystem::exists(PrintJobs()[0].OutputFile.c_str()));

    // The next job works again and clears the aborted state.
    p->BeginDoc();
    p->EndDoc();
    EXPECT_FALSE(p->Aborted());
    // The aborted job keeps its record, so the new one is the second.
    EXPECT_EQ(PrintJobs().size(), 2u);
}

}  // namespace
