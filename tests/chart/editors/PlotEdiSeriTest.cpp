// The series editor page: the tabs built for the edited series, the controls
// of "General" and "Marks" writing into the series, the data-source styles
// (typed in, random, function), the inserted per-type tabs, and the page
// following the chart when the series goes.
#include "chart/editors/PlotEdiSeri.h"
#include "chart/editors/PlotFuncEdit.h"
#include "chart/editors/PlotPenDlg.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "chart/tools/RazAradeGrid.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

class SeriesPageTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        FForm->Show();
        page = NewForm<TFormPlotSeries>(FForm);
        page->SetParent(FForm);
        page->SetBounds(0, 0, 460, 360);
    }
    // Opens the page on Series as the chart editor does.
    void Edit(TChartSeries* Series) {
        page->TheSeries = Series;
        page->Show();
        page->SetCBSeries();
    }
    void Open(TTabSheet* Tab) {
        bool allow = true;
        page->PageSeriesChanging(page->PageSeries, allow);
        ASSERT_TRUE(allow);
        page->PageSeries->SetActivePage(Tab);
        page->PageSeriesChange(page->PageSeries);
    }
    TFormPlotSeries* page = nullptr;
};

TEST_F(SeriesPageTest, BuildsTheTabsForTheSeries) {
    s1->SetTitle("Voltage");
    Edit(s1);
    EXPECT_TRUE(page->PageSeries->Visible());
    EXPECT_NE(page->LabelSeriesClass->Caption().Pos(": Voltage"), 0);
    EXPECT_TRUE(page->TabGeneral->TabVisible());
    EXPECT_TRUE(page->TabMarks->TabVisible());
    EXPECT_TRUE(page->TabDataSource->TabVisible());
    EXPECT_EQ(page->CBDataSourcestyle->Items()->Strings(0), "Manual");
    EXPECT_EQ(page->CBDataSourcestyle->Items()->Strings(2), "Function");
    Open(page->TabGeneral);
    Open(page->TabMarks);
    Open(page->TabDataSource);
}

}  // namespace
