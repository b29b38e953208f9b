// The XML source page: the file's series listed, Apply binding the source
// to the series and loading it, one new source per page freed when never
// applied, "Active" switching the source at once (before Apply too), and the
// series page offering the registered source type.
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/editor/PlotXMLSourceEdit.h"

#include "chart/tools/PlotXML.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

// The series hold 3 and 2 points, so a point count alone tells which of them was loaded. Their
// titles are what the page lists and what the source keeps as its series node.
const char* const TwoSeries = R"(<?xml version="1.0"?>
<chart>
  <series title="Hot" type="line">
    <points count="3">
      <point X="1" Y="10"/>
      <point X="2" Y="20"/>
      <point X="3" Y="30"/>
    </points>
  </series>
  <series title="Cold" type="line">
    <points count="2">
      <point X="1" Y="5"/>
      <point X="2" Y="6"/>
    </points>
  </series>
</chart>
)";

// Places the page in a panel on the fixture's form, as an embedded editor, and gives each test a
// file with two series to point it at.
class XMLSourcePageTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The form has to be on screen, because some tests click at real screen positions.
        FForm->Show();
        file = FDir + "/points.xml";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a page reads it.
        std::ofstream(file) << TwoSeries;
        host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 420, 260);
    }
    // Opens the page for Series inside the host panel. Tests about what remains after closing
    // delete the page themselves.
    TXMLSourceEditor* OpenPage(TChartSeries* Series) {
        auto* page = static_cast<TXMLSourceEditor*>(NewFormOfClass(TXMLSourceEditor::StaticClass(), host));
        AddFormTo(page, host, Series);
        return page;
    }
    // A click with the mouse on the middle of the control, as a user gives it.
    static void Click(TControl* Control) {
        const TPoint p = Control->ClientToScreen(TPoint(Control->Width() / 2, Control->Height() / 2));
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    }
    // Counts the XML sources the form owns. A page gives its new source to the form, so a stray
    // one left behind would show up in this number.
    int Sources() const {
        int n = 0;
        for (int t = 0; t < FForm->ComponentCount(); ++t)
            if (dynamic_cast<TPlotXMLSource*>(FForm->Components(t))) ++n;
        return n;
    }
    std::string file;
    TPanel* host = nullptr;
};

TEST_F(XMLSourcePageTest, TheXMLSourceFindsThisPage) {
    TPlotXMLSource source(nullptr);
    // The source names its editor by class, not by instance, so the class is what is compared.
    EXPECT_EQ(source.Editor(), TXMLSourceEditor::StaticClass());
}

TEST_F(XMLSourcePageTest, ApplyBindsAndLoadsTheSource) {
    TXMLSourceEditor* page = OpenPage(s1);
    ASSERT_NE(page->DataSource(), nullptr);
    // The form owns the source, not the page, so the source can stay with the series after the
    // page is deleted.
    EXPECT_EQ(page->DataSource()->Owner(), FForm);
    EXPECT_EQ(page->DataSource()->Name(), "PlotXMLSource1");
    // Enabled from the start, because the new source isn't bound to the series yet.
    EXPECT_TRUE(page->BApply->Enabled());
    EXPECT_EQ(page->ESource->Text(), page->DataSource()->ValueSource());
    EXPECT_FALSE(page->CBSources->Visible());
    page->EFile->SetText(file.c_str());
    // Entering a file name doesn't fill the list. The file's series are listed when the box drops
    // down, which the next line triggers by calling the handler.
    EXPECT_EQ(page->CBSeries->Items()->Count(), 0);
    page->CBSeriesDropDown(page->CBSeries);
    ASSERT_EQ(page->CBSeries->Items()->Count(), 2);
    // Item 1 is "Cold", the second series in the file, and item 1 of the load mode below is
    // lmAppend.
    page->CBSeries->SetItemIndex(1);
    page->CBLoadMode->SetItemIndex(1);
    page->BApply->Click();
    EXPECT_FALSE(page->BApply->Enabled());
    EXPECT_EQ(s1->DataSource(), page->DataSource());
    EXPECT_EQ(page->DataSource()->Series(), s1);
    EXPECT_EQ(page->DataSource()->SeriesNode(), "Cold");
    EXPECT_EQ(page->DataSource()->LoadMode(), lmAppend);
    // The 2 points of "Cold"; "Hot" would have given 3.
    EXPECT_EQ(s1->Count(), 2);
    EXPECT_TRUE(page->CBActive->Enabled());
    EXPECT_TRUE(page->CBActive->Checked());
    // Applied: the source stays with the series when the page goes.
    TPlotXMLSource* source = page->DataSource();
    delete page;
    EXPECT_EQ(s1->DataSource(), source);
    // A page opened again edits that source.
    page = OpenPage(s1);
    EXPECT_EQ(page->DataSource(), source);
    // The source is already bound to the series, so there is nothing to apply.
    EXPECT_FALSE(page->BApply->Enabled());
    EXPECT_EQ(page->CBSeries->Text(), "Cold");
    page->CBActive->SetChecked(false);
    EXPECT_FALSE(source->Active());
}

TEST_F(XMLSourcePageTest, UnappliedSourceIsOneAndGoesWithThePage) {
    // A starting count, so the checks don't depend on what else the form owns.
    const int before = Sources();
    TXMLSourceEditor* page = OpenPage(s1);
    TPlotXMLSource* first = page->DataSource();
    // Shown again while unapplied: the same source, no stray.
    page->Hide();
    page->Show();
    page->Hide();
    page->Show();
    EXPECT_EQ(page->DataSource(), first);
    EXPECT_EQ(Sources(), before + 1);
    {
        ScriptedDialogs dialogs;
        // Closing with an unapplied source asks a question. Answering No declines the apply but
        // still lets the page close.
        dialogs.AnswerMessageBox(mrNo);
        EXPECT_TRUE(page->CloseQuery());
    }
    // Deleting the page must take the unapplied source along, although the form owns it: the count
    // returns to its start and the series has no source.
    delete page;
    EXPECT_EQ(Sources(), before);
    EXPECT_EQ(s1->DataSource(), nullptr);
}

// "Active" switches the edited source at once, before Apply as after it.
TEST_F(XMLSourcePageTest, TheActiveBoxSwitchesTheSourceAtOnce) {
    TXMLSourceEditor* page = OpenPage(s1);
    TPlotXMLSource* source = page->DataSource();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(s1->DataSource(), source);
    Settle();
    ASSERT_FALSE(source->Active());
    Click(page->CBActive);
    EXPECT_TRUE(page->CBActive->Checked());
    EXPECT_TRUE(source->Active());
    // Switching the source on doesn't bind it to the series, so Apply is still on offer.
    EXPECT_TRUE(page->BApply->Enabled());
    Click(page->CBActive);
    EXPECT_FALSE(page->CBActive->Checked());
    EXPECT_FALSE(source->Active());
    // Applied: the box shows the opened source and switches it off and on.
    page->EFile->SetText(file.c_str());
    page->CBSeriesDropDown(page->CBSeries);
    // Item 0 is "Hot", whose 3 points are counted below.
    page->CBSeries->SetItemIndex(0);
    Click(page->BApply);
    ASSERT_EQ(s1->DataSource(), source);
    EXPECT_EQ(s1->Count(), 3);
    EXPECT_TRUE(page->CBActive->Checked());
    Click(page->CBActive);
    EXPECT_FALSE(source->Active());
    // Switching the bound source off empties the series, and switching it on again loads the 3
    // points back from the file.
    EXPECT_EQ(s1->Count(), 0);
    Click(page->CBActive);
    EXPECT_TRUE(source->Active());
    EXPECT_EQ(s1->Count(), 3);
}

TEST_F(XMLSourcePageTest, SourceFreedWithItsOwnerLeavesThePageSafe) {
    TXMLSourceEditor* page = OpenPage(s1);
    // Deletes the source behind the page's back. The page has to forget its pointer, or deleting
    // the page next would reach a source that no longer exists.
    delete page->DataSource();
    EXPECT_EQ(page->DataSource(), nullptr);
    delete page;
}

}  // namespace

namespace {

TEST_F(XMLSourcePageTest, SeriesPageOffersTheRegisteredSource) {
    // A reference to the shared list, so an entry added here would be seen by later tests. The
    // flag below remembers whether this test added it and has to take it out again.
    std::vector<TClass>& sources = PlotSources();
    const bool added = std::find(sources.begin(), sources.end(), TPlotXMLSource::StaticClass()) == sources.end();
    if (added) sources.push_back(TPlotXMLSource::StaticClass());
    auto* source = new TPlotXMLSource(FForm);
    // No file has this name, so the page must open on a source it can't read. That is why its
    // series list is expected to be empty further down.
    source->SetFileName(AnsiString(file.c_str()) + ".gone");
    source->SetSeries(s1);
    auto* page = NewForm<TFormPlotSeries>(FForm);
    page->SetParent(FForm);
    page->TheSeries = s1;
    page->Show();
    page->SetCBSeries();
    const int index = page->CBDataSourcestyle->Items()->IndexOf("XML file");
    // At least three other entries stand before the registered source in the box.
    ASSERT_GE(index, 3);
    page->PageSeries->SetActivePage(page->TabDataSource);
    // The handler is called directly, so the embedded editor is built here whether or not
    // SetActivePage raises the event.
    page->PageSeriesChange(page->PageSeries);
    EXPECT_EQ(page->CBDataSourcestyle->ItemIndex(), index);
    auto* xml = dynamic_cast<TXMLSourceEditor*>(page->DataSourceForm);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->DataSource(), source);
    EXPECT_EQ(xml->CBSeries->Items()->Count(), 0);
    delete page;
    // Done after the page is deleted, so the class stays registered for as long as the page
    // exists.
    if (added) sources.erase(std::remove(sources.begin(), sources.end(), TPlotXMLSource::StaticClass()), sources.end());
}

}  // namespace

namespace {

TEST_F(XMLSourcePageTest, BrowseButtonPutsTheChosenFileInTheField) {
    TXMLSourceEditor* page = OpenPage(s1);
    ScriptedDialogs dialogs;
    // Stands in for the user in the file dialog. The request is passed by reference, so the name
    // set here travels back to the page, and returning true means a file was chosen.
    dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
        EXPECT_EQ(r.Filter, "XML file|*.xml");
        EXPECT_EQ(r.DefaultExt, "xml");
        EXPECT_TRUE(r.Options.Contains(ofFileMustExist));
        r.FileName = file.c_str();
        return true;
    });
    page->SpeedButton1->Click();
    EXPECT_EQ(page->EFile->Text(), file.c_str());
    EXPECT_TRUE(page->BApply->Enabled());
    EXPECT_EQ(page->SpeedButton1->HelpContext, 1865);
}

}  // namespace
