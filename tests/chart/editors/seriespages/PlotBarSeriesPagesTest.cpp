// The editor pages of the bar-based series: high-low, error and error bar,
// image bar. (This unit stays clear of the up-down's header, whose names
// clash with the bar series'; the up-downs are read through the pages' own
// accessors.)
#include "chart/editors/seriespages/PlotBarJoinEditor.h"
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/seriespages/PlotErrBarEd.h"
#include "chart/editors/seriespages/PlotHighLowEdit.h"
#include "chart/editors/seriespages/PlotImaEd.h"
#include "chart/editors/seriespages/PlotLinePointEditor.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/series/ErrorBar.h"
#include "chart/series/ImageBar.h"
#include "chart/series/MyPoint.h"
#include "platform/gdi/Graphics.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/SeriesEditorTabs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The fixture puts an editor page into a panel on the shown form and binds it to a series.
// AddSeries supplies the series and OpenPage its page; both have FForm as owner, so the tests
// delete neither.
class BarSeriesPagesTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // These calls must come before OpenPage, which finds a page class by name through
        // GetClass. The line-point and bar-join pages are not among them; the two tests that need
        // those run their initialization first.
        PlotHighLowEditInitialization();
        PlotErrBarEdInitialization();
        PlotImaEdInitialization();
        // The form is shown before a page goes into the panel, because an embedded page fills its
        // controls when it shows.
        FForm->Show();
        panel = new TPanel(FForm);
        panel->SetParent(FForm);
        panel->SetBounds(0, 0, 480, 380);
    }
    template <class S>
    S* AddSeries() {
        auto* s = new S(FForm);
        chart->AddSeries(s);
        return s;
    }
    template <class P>
    P* OpenPage(TChartSeries* Series) {
        // The series itself names its page class. It is compared with P first because the
        // static_cast below checks nothing at run time.
        TClass cls = GetClass(Series->GetEditorClass());
        EXPECT_EQ(cls, P::StaticClass());
        auto* page = static_cast<P*>(NewFormOfClass(cls, FForm));
        AddFormTo(page, panel, Series);
        return page;
    }
    TPanel* panel = nullptr;
};

TEST_F(BarSeriesPagesTest, HighLowControlsShowAndWriteTheirProperties) {
    auto* series = AddSeries<THighLowSeries>();
    series->SetColorEachPoint(true);
    series->SetTransparency(30);
    auto* page = OpenPage<THighLowEditor>(series);
    EXPECT_TRUE(page->CBColorEach->Checked());
    EXPECT_EQ(PlotSpinPosition(page->UDTransp), 30);
    // Pointers are compared, not colours: the button must hold the series' own pen object, so that
    // an edit of the pen reaches the series.
    EXPECT_EQ(page->BPen->GetPen(), series->Pen());
    EXPECT_EQ(page->BHighPen->GetPen(), series->HighPen());
    EXPECT_EQ(page->BLowPen->GetPen(), series->LowPen());
    // No apply step follows; the property must have its new value by the next line.
    page->CBColorEach->SetChecked(false);
    EXPECT_FALSE(series->ColorEachPoint());
    PlotSetSpinPosition(page->UDTransp, 55);
    EXPECT_EQ(series->Transparency(), 55);
}

TEST_F(BarSeriesPagesTest, ErrorControlsShowAndWriteTheirProperties) {
    auto* series = AddSeries<TErrorSeries>();
    series->SetErrorWidth(40);
    series->SetErrorWidthUnits(ewuPixels);
    series->SetErrorStyle(essTopBottom);
    auto* page = OpenPage<TErrorSeriesEditor>(series);
    EXPECT_EQ(PlotSpinPosition(page->UDBarWidth), 40);
    // Item 1 stands for ewuPixels and item 0 for ewuPercent; for the style, item 5 is essTopBottom
    // and item 2 essLeftRight. One of each pair is read here and the other written below.
    EXPECT_EQ(page->RGWidthUnit->ItemIndex(), 1);
    EXPECT_EQ(page->RGStyle->ItemIndex(), 5);
    EXPECT_EQ(series->ErrorStyle(), essTopBottom) << "showing the page wrote back";
    EXPECT_TRUE(page->RGStyle->Visible());
    EXPECT_EQ(page->RGStyle->Columns(), 2);

    PlotSetSpinPosition(page->UDBarWidth, 75);
    EXPECT_EQ(series->ErrorWidth(), 75);
    page->RGWidthUnit->SetItemIndex(0);
    EXPECT_EQ(series->ErrorWidthUnits(), ewuPercent);
    page->RGStyle->SetItemIndex(2);
    EXPECT_EQ(series->ErrorStyle(), essLeftRight);
    page->CBColorEach->SetChecked(true);
    EXPECT_TRUE(series->ColorEachPoint());

    // After the pen dialog's OK a plain error series takes the pen's colour.
    series->ErrorPen()->SetColor(clMaroon);
    // The pen was made maroon directly, so the series colour can turn maroon here only if the page
    // copies it from the pen.
    page->BPenClick(page->BPen);
    EXPECT_EQ(series->SeriesColor(), clMaroon);
}

// TErrorBarSeries shares its page with TErrorSeries, and the page must tell them apart: the style
// group is hidden, and the pen's colour is not copied to the series.
TEST_F(BarSeriesPagesTest, ErrorBarSeriesHasNoErrorStyleAndKeepsItsColour) {
    auto* series = AddSeries<TErrorBarSeries>();
    series->SetSeriesColor(clBlue);
    auto* page = OpenPage<TErrorSeriesEditor>(series);
    EXPECT_FALSE(page->RGStyle->Visible());
    series->ErrorPen()->SetColor(clMaroon);
    page->BPenClick(page->BPen);
    EXPECT_EQ(series->SeriesColor(), clBlue);
}

// One button does two jobs and its caption says which: with a picture it clears, without one it
// browses. The tiled box is enabled only while there is a picture.
TEST_F(BarSeriesPagesTest, ImageBarClearsAndBrowsesItsImage) {
    auto* series = AddSeries<TImageBarSeries>();
    series->SetImageTiled(true);
    auto* page = OpenPage<TImageBarSeriesEditor>(series);
    // A new image bar series comes with its picture.
    EXPECT_EQ(page->BBrowse->Caption(), PlotMsg_ClearImage);
    EXPECT_TRUE(page->CBTiled->Enabled());
    EXPECT_TRUE(page->CBTiled->Checked());
    page->CBTiled->SetChecked(false);
    EXPECT_FALSE(series->ImageTiled());

    page->BBrowse->Click();  // "Clear": no file asked for
    EXPECT_EQ(series->Image()->Graphic(), nullptr);
    EXPECT_EQ(page->BBrowse->Caption(), PlotMsg_BrowseImage);
    EXPECT_FALSE(page->CBTiled->Enabled());

    const std::string file = FDir + "/face.bmp";
    {
        // The block ends the bitmap before the page loads the file. The width of 4 is what the
        // checks below recognise.
        TBitmap bitmap;
        bitmap.SetWidth(4);
        bitmap.SetHeight(3);
        bitmap.SaveToFile(file.c_str());
    }
    // The answer is scripted before the click, since the file dialog is answered while Click() is
    // still running.
    ScriptedDialogs dialogs;
    dialogs.AnswerFileDialog(true, file.c_str());
    page->BBrowse->Click();
    ASSERT_NE(series->Image()->Graphic(), nullptr);
    EXPECT_EQ(series->Image()->Width(), 4);
    EXPECT_EQ(page->BBrowse->Caption(), PlotMsg_ClearImage);
    EXPECT_TRUE(page->CBTiled->Enabled());
    EXPECT_EQ(page->Image1->Picture()->Width(), 4);
}

TEST_F(BarSeriesPagesTest, LinePointPageIsThePointerEditorWithLines) {
    PlotLinePointEditorInitialization();
    auto* series = AddSeries<TMyPointSeries>();
    auto* page = OpenPage<TLinePointEditor>(series);
    EXPECT_EQ(page->BLines->Parent(), page->GPPoint);
    EXPECT_EQ(page->BLines->GetPen(), series->LinesPen());
    EXPECT_EQ(page->ThePointer, series->Pointer());
}

TEST_F(BarSeriesPagesTest, BarJoinPageIsTheBarPageWithTheJoin) {
    PlotBarJoinEditorInitialization();
    auto* series = AddSeries<TBarJoinSeries>();
    auto* page = OpenPage<TBarJoinEditor>(series);
    EXPECT_EQ(page->BJoin->GetPen(), series->JoinPen());
    EXPECT_EQ(page->Bar, series);
    // Flipping the current value makes the test independent of the default: the box changes in
    // either case, so the write is really exercised.
    page->CBColorEach->SetChecked(!series->ColorEachPoint());  // the bar page's own controls work
    EXPECT_EQ(series->ColorEachPoint(), page->CBColorEach->Checked());
}

// The tabs these pages add to the series editor that hosts them; the bar
// page adds its own "Stack" in turn.
class BarSeriesEditorTabsTest : public BarSeriesPagesTest {
protected:
    void SetUp() override {
        BarSeriesPagesTest::SetUp();
        host = NewForm<TFormPlotSeries>(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 460, 360);
    }
    TCustomForm* Edit(TChartSeries* Series) {
        // The series is set before the editor shows, and SetCBSeries() comes after. The first
        // entry of SeriesForms is the series' page; an empty list gives null, which the tests turn
        // into a skip.
        host->TheSeries = Series;
        host->Show();
        host->SetCBSeries();
        return host->SeriesForms.empty() ? nullptr : host->SeriesForms.front();
    }
    std::vector<std::string> AddedTabs() const { return SeriesEditorAddedTabs(host); }
    TFormPlotSeries* host = nullptr;
};

// One host edits both series in turn, so the second check also shows that tabs do not pile up from
// one series to the next.
TEST_F(BarSeriesEditorTabsTest, OnlyTheErrorBarSeriesGetsABarTab) {
    TCustomForm* page = Edit(AddSeries<TErrorSeries>());
    if (!page) GTEST_SKIP() << "the series editor embeds no per-type page in this build";
    EXPECT_TRUE(AddedTabs().empty());
    page = Edit(AddSeries<TErrorBarSeries>());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(AddedTabs(), (std::vector<std::string>{"Stack", "Bar"}));
    // Showing a page a second time must not add its tabs again.
    page->Hide();
    page->Show();
    EXPECT_EQ(AddedTabs(), (std::vector<std::string>{"Stack", "Bar"}));
}

TEST_F(BarSeriesEditorTabsTest, ImageBarTabHidesTheBarStyle) {
    auto* series = AddSeries<TImageBarSeries>();
    TCustomForm* page = Edit(series);
    if (!page) GTEST_SKIP() << "the series editor embeds no per-type page in this build";
    EXPECT_EQ(AddedTabs(), (std::vector<std::string>{"Stack", "Bar"}));
    TCustomForm* bar = static_cast<TImageBarSeriesEditor*>(page)->BarForm;
    ASSERT_NE(bar, nullptr);
    // BarForm is held as a plain form, so the combo is reached by its component name.
    auto* style = dynamic_cast<TWinControl*>(bar->FindComponent("CBBarStyle"));
    ASSERT_NE(style, nullptr);
    EXPECT_FALSE(style->Visible());
    // A label belongs to the style control when its FocusControl() is that control; it must be
    // hidden together with it.
    for (int i = 0; i < bar->ComponentCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(bar->Components(i)); label && label->FocusControl() == style) {
            EXPECT_FALSE(label->Visible());
        }
}

}  // namespace
