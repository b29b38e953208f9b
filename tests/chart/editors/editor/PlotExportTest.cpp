// The export dialog: the delimiters, the buttons per page and format, the
// kept aspect ratio, data and native saving through the save dialogs (the
// extension of chart files and the question it raises), the file size,
// mail through a private folder, and a translation that leaves the series
// combo's titles alone.
#include "chart/editors/editor/PlotExport.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotProcs.h"
#include "chart/engine/PlotSeries.h"
#include "chart/tools/PlotStore.h"
#include "platform/rtl/Files.h"
#include "platform/services/Mapi.h"
#include "platform/services/SysInfo.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/WinUser.h"
#include "support/ScriptedDialogs.h"
#include "support/TestTranslation.h"
#include "support/TypeAndLeave.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps line ends and high bytes as they are on disk, which the byte comparisons of
// the XML and native tests depend on. A file that cannot be opened gives an empty string, so a
// missing file shows up as a failed search in the caller.
std::string ReadFile(const std::filesystem::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own chart, scripted dialogs and folder. The chart holds one line series with
// two labelled points, and WhileUp is the way the tests run a body against the open dialog.
class PlotExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so two tests do not write into the same
        // folder.
        FFolder = std::filesystem::path(::testing::TempDir()) /
                  (std::string("plot_export_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an interrupted run have to go first: an old chart.plot, for instance,
        // would raise the replace question in the first save of the native test.
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
        // 400 by 300 is the 4:3 ratio from which the size tests take their numbers, such as 800
        // giving 600 and 150 giving 200.
        chart->SetBounds(0, 0, 400, 300);
        auto* line = new TLineSeries(chart.get());
        line->SetParentChart(chart.get());
        line->SetTitle("Line");
        // The values 10 and 20 are what the saving tests look for behind a delimiter, as ";10" and
        // ";20".
        line->AddXY(1, 10, "one");
        line->AddXY(2, 20, "two");
    }
    void TearDown() override { std::filesystem::remove_all(FFolder); }
    // Opens the dialog on the chart and runs Body while it is up.
    void WhileUp(const std::function<void(TPlotExportForm*)>& Body) {
        // The handler is set up before PlotExport is called, because the dialog is modal and the
        // body has to run inside that call. A failed ASSERT in Body returns from Body alone, so
        // the modal result is still set and the dialog still closes.
        dialogs.WhileModal("PlotExportForm", [&](TCustomForm* form) {
            Body(static_cast<TPlotExportForm*>(form));
            form->SetModalResult(mrOk);
        });
        PlotExport(nullptr, chart.get());
    }
    AnsiString File(const char* Name) const { return AnsiString((FFolder / Name).string().c_str()); }
    std::filesystem::path FFolder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TChart> chart{new TChart(nullptr)};
};

TEST_F(PlotExportTest, OpensOnThePictureListWithTheChartsSize) {
    WhileUp([&](TPlotExportForm* f) {
        EXPECT_EQ(f->Caption(), "Export Dialog");
        EXPECT_EQ(f->PageControl1->ActivePage(), f->TabPicture);
        EXPECT_GE(f->LBFormat->Items()->Count(), 2);
        EXPECT_EQ(f->LBFormat->ItemIndex(), 0);
        EXPECT_EQ(f->UDWidth->Position(), 400);
        EXPECT_EQ(f->UDHeight->Position(), 300);
        EXPECT_EQ(f->CBSeries->Items()->Strings(0), "(all)");
        // The "(all)" entry and the fixture's single line series make two.
        EXPECT_EQ(f->CBSeries->Items()->Count(), 2);
        // Item 1 is the tab, as the table in DelimitersAsWritten shows.
        EXPECT_EQ(f->CBDelim->ItemIndex(), 1);
        EXPECT_TRUE(f->BCopy->Enabled());
        EXPECT_TRUE(f->BSave->Enabled());
    });
}

TEST_F(PlotExportTest, KeepsTheAspectRatioBothWays) {
    WhileUp([&](TPlotExportForm* f) {
        f->PageOptions->SetActivePage(f->TabSize);
        // 800 * 300 / 400 = 600. The edits are set from code here; the tests below type into them.
        f->EWidth->SetText("800");
        EXPECT_EQ(f->ExportHeight(), 600);
        f->EWidth->SetText("400");
        EXPECT_EQ(f->ExportHeight(), 300);
        // The other way round: 150 * 400 / 300 = 200.
        f->EHeight->SetText("150");
        EXPECT_EQ(f->ExportWidth(), 200);
        // With the box cleared the height stays at 150; the ratio would have made it 375 for a
        // width of 500.
        f->CBAspect->SetChecked(false);
        f->EWidth->SetText("500");
        EXPECT_EQ(f->ExportHeight(), 150);
    });
}

// A width typed keeps the aspect at once: the height follows each number
// while the width field still has the focus.
TEST_F(PlotExportTest, TheHeightFollowsAWidthAsItIsTyped) {
    WhileUp([&](TPlotExportForm* f) {
        f->PageOptions->SetActivePage(f->TabSize);
        Application->ProcessMessages();
        // The mouse input takes screen coordinates, so the middle of the edit is converted first.
        const TPoint p = f->EWidth->ClientToScreen(TPoint(f->EWidth->Width() / 2, f->EWidth->Height() / 2));
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
        ASSERT_TRUE(f->EWidth->Focused());
        // Home and then Shift+End select the whole text, so the first digit typed replaces "400"
        // instead of being added to it.
        PressKey(VK_HOME);
        InputKey(VK_SHIFT, true);
        PressKey(VK_END);
        InputKey(VK_SHIFT, false);
        // For digits the virtual key code equals the character code, so one value serves for both
        // arguments.
        for (char c : std::string("800")) PressKey(static_cast<WORD>(c), c);
        EXPECT_TRUE(f->EWidth->Focused());
        EXPECT_EQ(f->ExportWidth(), 800);
        EXPECT_EQ(f->EHeight->Text(), "600");
        EXPECT_EQ(f->ExportHeight(), 600);
    });
}

// The size typed as a user types, in the dialog opened on its own: a number
// past the range is the range's end when the edit is left, and
// text that is no number shows the size in force again, the height kept.
TEST_F(PlotExportTest, ATypedSizeOutOfRangeIsItsEndWhenTheEditIsLeft) {
    WhileUp([&](TPlotExportForm* f) {
        f->PageOptions->SetActivePage(f->TabSize);
        Application->ProcessMessages();
        // Text that is no number leaves the size alone, so 400 comes back and the height stays
        // 300.
        TypeAndLeave(f->EWidth, "x");
        EXPECT_EQ(f->EWidth->Text(), "400");
        EXPECT_EQ(f->ExportHeight(), 300);
        // 4000 is cut to 3000, and the height follows the cut value: 3000 * 3 / 4 = 2250.
        TypeAndLeave(f->EWidth, "4000");
        EXPECT_EQ(f->EWidth->Text(), "3000");
        EXPECT_EQ(f->ExportHeight(), 2250);
        // Empty text is treated like "x" above, but the size in force is now 3000, not the chart's
        // own 400.
        TypeAndLeave(f->EWidth, "");
        EXPECT_EQ(f->EWidth->Text(), "3000");
        EXPECT_EQ(f->ExportHeight(), 2250);
        TypeAndLeave(f->EHeight, "150");
        EXPECT_EQ(f->ExportWidth(), 200);
    });
}

TEST_F(PlotExportTest, AChartWithoutHeightKeepsNoRatio) {
    // A height of 0 gives no usable ratio, so a new width must leave the height at 0 and must not
    // divide by it.
    chart->SetBounds(0, 0, 400, 0);
    WhileUp([&](TPlotExportForm* f) {
        f->PageOptions->SetActivePage(f->TabSize);
        f->EWidth->SetText("800");
        EXPECT_EQ(f->ExportHeight(), 0);
    });
}

TEST_F(PlotExportTest, ButtonsFollowPageAndFormat) {
    WhileUp([&](TPlotExportForm* f) {
        f->PageControl1->SetActivePage(f->TabData);
        // The page is changed from code and not by a click, so the test brings the buttons up to
        // date itself.
        f->EnableButtons();
        EXPECT_TRUE(f->BCopy->Enabled());
        f->RGText->SetItemIndex(3);   // Excel
        EXPECT_FALSE(f->BCopy->Enabled());
        EXPECT_TRUE(f->BSave->Enabled());
        // The delimiter has no part in the Excel format, so its combo is disabled along with Copy.
        EXPECT_FALSE(f->CBDelim->Enabled());

        f->PageControl1->SetActivePage(f->TabNative);
        f->EnableButtons();
        EXPECT_FALSE(f->BCopy->Enabled());   // binary: nothing to copy as text
        EXPECT_TRUE(f->BSave->Enabled());
        f->CBNativeFormat->SetItemIndex(1);
        // The index was set from code, so the change handler is called by hand. Item 1 can be
        // copied, unlike the binary format the page starts with.
        f->CBNativeFormatChange(nullptr);
        EXPECT_TRUE(f->BCopy->Enabled());
    });
}

TEST_F(PlotExportTest, DelimitersAsWritten) {
    struct Case {
        int Item;
        const char* Custom;
        char Expected;
    };
    // Item 4 takes the delimiter from the custom edit: "|" gives '|', and an empty edit falls back
    // to a blank. For items 0 to 3 the custom edit is disabled.
    const Case cases[] = {{0, "", ' '}, {1, "", '\t'}, {2, "", ','}, {3, "", ';'}, {4, "|", '|'}, {4, "", ' '}};
    WhileUp([&](TPlotExportForm* f) {
        for (const Case& c : cases) {
            f->CBDelim->SetItemIndex(c.Item);
            f->CBDelimChange(nullptr);
            f->ECustom->SetText(c.Custom);
            EXPECT_EQ(f->Delimiter(), c.Expected) << c.Item;
            EXPECT_EQ(f->ECustom->Enabled(), c.Item == 4);
        }
        f->CBDelim->SetItemIndex(3);
        std::unique_ptr<TPlotExportData> data(f->CreateData());
        // The first point's value 10 follows a semicolon, which shows that the chosen delimiter
        // reaches the data and not just the Delimiter() result.
        EXPECT_NE(std::string(data->AsString().c_str()).find(";10"), std::string::npos) << data->AsString().c_str();
    });
}

TEST_F(PlotExportTest, SavingDataThroughAnotherFilterKeepsTheDelimiter) {
    const AnsiString name = File("data.csv");
    WhileUp([&](TPlotExportForm* f) {
        dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
            // Filters count from one and the combo from zero, so combo item 3 arrives as filter 4.
            EXPECT_EQ(r.FilterIndex, 4);   // Colon chosen
            r.FileName = name;
            r.FilterIndex = 3;             // the comma entry
            return true;
        });
        f->PageControl1->SetActivePage(f->TabData);
        // Going to item 1 first makes the return to item 0 a real change, even if item 0 was
        // already selected.
        f->RGText->SetItemIndex(1);
        f->RGText->SetItemIndex(0);
        f->CBDelim->SetItemIndex(3);
        f->BSaveClick(nullptr);
        EXPECT_EQ(f->RGText->ItemIndex(), 0);
        EXPECT_EQ(f->CBDelim->ItemIndex(), 3);
    });
    // The answer named the comma filter, yet the file must still hold ";20", as the combo said.
    const std::string text = ReadFile(name.c_str());
    EXPECT_NE(text.find(";20"), std::string::npos) << text;
}

TEST_F(PlotExportTest, SavingDataAsXmlFollowsTheFilter) {
    const AnsiString name = File("data.xml");
    WhileUp([&](TPlotExportForm* f) {
        // Filter 6 is the XML entry. The page is left on its initial text format, so item 1 below
        // can come only from the filter the dialog returned.
        dialogs.AnswerFileDialog(true, name, 6);
        f->PageControl1->SetActivePage(f->TabData);
        f->BSaveClick(nullptr);
        EXPECT_EQ(f->RGText->ItemIndex(), 1);
    });
    EXPECT_NE(ReadFile(name.c_str()).find("<?xml"), std::string::npos);
}

// Saved as XML from the data page, clicked through as a user does: the
// declaration names ISO-8859-1 and the bytes are in it (the degree sign is
// its one byte B0); only "&", "<" and the double quote are escaped.
TEST_F(PlotExportTest, DataSavedAsXmlIsInTheEncodingItsDeclarationNames) {
    // The literal is split after \xB0 because a hex escape takes in every hex digit that follows,
    // and "C" is one.
    chart->Series(0)->SetTitle("Line > 20 \xB0" "C");
    const AnsiString name = File("named.xml");
    const auto click = [](TWinControl* control, const TRect& at) {
        // The messages carry client coordinates, here the middle of the given rectangle, with x in
        // the low word and y in the high word.
        const LPARAM where = MAKELPARAM((at.Left + at.Right) / 2, (at.Top + at.Bottom) / 2);
        SendMessage(control->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessage(control->Handle(), WM_LBUTTONUP, 0, where);
        Application->ProcessMessages();
    };
    WhileUp([&](TPlotExportForm* f) {
        click(f->PageControl1, f->PageControl1->TabRect(f->TabData->TabIndex()));
        ASSERT_EQ(f->PageControl1->ActivePage(), f->TabData);
        // The answer has to be ready before the click, since the save dialog opens inside it.
        dialogs.AnswerFileDialog(true, name, 6);
        click(f->BSave, TRect(0, 0, f->BSave->Width(), f->BSave->Height()));
    });
    const std::string bytes = ReadFile(name.c_str());
    // 45 is the length of the declaration: 43 characters and the line end of two bytes.
    EXPECT_EQ(bytes.substr(0, 45), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n") << bytes;
    EXPECT_NE(bytes.find("title=\"Line > 20 \xB0" "C\""), std::string::npos) << bytes;
}

TEST_F(PlotExportTest, NativeFilesGetTheChartExtensionAndAskBeforeReplacingOne) {
    WhileUp([&](TPlotExportForm* f) {
        dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
            EXPECT_EQ(r.DefaultExt, "plot");
            EXPECT_TRUE(r.FileName.IsEmpty());
            // The name comes back with a foreign extension; the file is then written as chart.plot
            // and no chart.txt appears.
            r.FileName = File("chart.txt");
            return true;
        });
        f->PageControl1->SetActivePage(f->TabNative);
        f->BSaveClick(nullptr);
    });
    EXPECT_FALSE(std::filesystem::exists(FFolder / "chart.txt"));
    ASSERT_TRUE(std::filesystem::exists(FFolder / "chart.plot"));
    // The bytes of the first save are kept to show later that a refused save left the file
    // untouched.
    const std::string saved = ReadFile(FFolder / "chart.plot");

    // The dialog checked "chart.txt"; the file written would be chart.plot.
    chart->Series(0)->Clear();
    // The series has been cleared, so a second save that went through would change the file.
    // Answering No must leave it equal to the first save.
    WhileUp([&](TPlotExportForm* f) {
        dialogs.AnswerFileDialog(true, File("chart.txt"));
        dialogs.AnswerMessageBox(mrNo);
        f->PageControl1->SetActivePage(f->TabNative);
        f->BSaveClick(nullptr);
    });
    EXPECT_EQ(ReadFile(FFolder / "chart.plot"), saved);
}

TEST_F(PlotExportTest, TheSavedChartLoadsBack) {
    WhileUp([&](TPlotExportForm* f) {
        dialogs.AnswerFileDialog(true, File("back.plot"));
        f->PageControl1->SetActivePage(f->TabNative);
        // The file is saved in the format that is not the default. The loader gets just the file
        // name, so it has to recognise the format from the file.
        f->CBNativeFormat->SetItemIndex(1);
        f->BSaveClick(nullptr);
    });
    std::unique_ptr<TChart> other(new TChart(nullptr));
    TCustomChart* loaded = other.get();
    LoadChartFromFile(loaded, File("back.plot"));
    ASSERT_EQ(loaded->SeriesCount(), 1);
    EXPECT_EQ(loaded->Series(0)->Count(), 2);
}

TEST_F(PlotExportTest, FileSizeIsTheNativeStreams) {
    WhileUp([&](TPlotExportForm* f) {
        f->PageControl1->SetActivePage(f->TabNative);
        EXPECT_EQ(f->LabelSize->Caption(), "?");
        f->CBFileSize->SetChecked(true);
        // The caller owns the stream. Its size is the number the label has to show once the box is
        // ticked; before that the label shows "?".
        std::unique_ptr<TMemoryStream> stream(f->CreateNativeStream());
        EXPECT_EQ(f->LabelSize->Caption(), Format("%d bytes", static_cast<int>(stream->Size())));
        // Without the series data the stream must shrink, and the label must follow the new size.
        f->CBNativeData->SetChecked(false);
        std::unique_ptr<TMemoryStream> smaller(f->CreateNativeStream());
        EXPECT_LT(smaller->Size(), stream->Size());
        EXPECT_EQ(f->LabelSize->Caption(), Format("%d bytes", static_cast<int>(smaller->Size())));
    });
}

TEST_F(PlotExportTest, SendWritesIntoThePrivateFolderAndKeepsTheFile) {
    // The mail library as present, whatever this machine has on its path.
    RegisterBuiltInLibrary("mapi32.dll", {{"MAPISendMail", reinterpret_cast<FARPROC>(&MapiSendMailToDesktop)}});
    // This comes after the library is registered and before the dialog opens, so that the Send
    // button reflects the library registered here.
    PlotResetMailProbe();
    WhileUp([&](TPlotExportForm* f) {
        // 0 is MAPI's success code.
        dialogs.AnswerMail(0);
        EXPECT_TRUE(f->BSend->Enabled());
        f->PageControl1->SetActivePage(f->TabData);
        f->RGText->SetItemIndex(2);   // HTML
        f->BSendClick(nullptr);
    });
    const std::filesystem::path sent = std::filesystem::path(PrivateTempFolder().c_str()) / "RazArade.htm";
    EXPECT_TRUE(std::filesystem::exists(sent));
    // TearDown clears the test's own folder alone, so the file in the private folder is removed
    // here.
    std::filesystem::remove(sent);
    PlotResetMailProbe();
}
}  // namespace

namespace {

// A translation installed: the dialog's own texts are translated as it opens,
// but the series combo of the data page lists the series as the user titled
// them.
TEST_F(PlotExportTest, TheSeriesComboIsLeftOutOfTheTranslation) {
    chart->Series(0)->SetTitle("Temperature");
    // The callback would rename the title if it were handed the series combo, so the test fails
    // when the combo is not left out. The renamed "Data" tab proves that the translation ran at
    // all.
    TestTranslation translation([](TControl* Control) {
        if (auto* combo = dynamic_cast<TComboBox*>(Control))
            for (int i = 0; i < combo->Items()->Count(); ++i)
                if (combo->Items()->Strings(i) == "Temperature") combo->Items()->SetStrings(i, "Temperatur");
        if (auto* sheet = dynamic_cast<TTabSheet*>(Control); sheet && sheet->Caption() == "Data")
            sheet->SetCaption("Daten");
    });
    WhileUp([&](TPlotExportForm* f) {
        ASSERT_EQ(f->TabData->Caption(), "Daten");   // the dialog is translated
        userinput::ClickTab(f->TabData);
        ASSERT_EQ(f->PageControl1->ActivePage(), f->TabData);
        // The first item is "(all)", so the series stands at index 1; the count is asserted before
        // that index is read.
        ASSERT_EQ(f->CBSeries->Items()->Count(), 2);
        EXPECT_EQ(f->CBSeries->Items()->Strings(1), "Temperature");
    });
}

}  // namespace
