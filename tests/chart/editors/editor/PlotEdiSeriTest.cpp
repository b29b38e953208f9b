// The series editor page: the tabs built for the edited series, the controls
// of "General" and "Marks" writing into the series, the data-source styles
// (typed in, random, function), the inserted per-type tabs, and the page
// following the chart when the series goes.
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/dialogs/PlotCustomShapeEditor.h"
#include "chart/editors/editor/PlotFuncEdit.h"
#include "chart/editors/dialogs/PlotPenDlg.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotBubble.h"
#include "chart/tools/RazAradeGrid.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// A series type whose page nobody registered.
class TPagelessLine : public TLineSeries {
    KW_CLASS(TPagelessLine, TLineSeries)
public:
    using TLineSeries::TLineSeries;
    // The name matches no registered form class, so the page finds nothing to put on its "Format"
    // tab. The tests use this type where the tabs have to stand without a page of the type's own,
    // and where forms inserted for another series have to be gone again.
    AnsiString GetEditorClass() const override { return "TNoSuchSeriesPage"; }
};
KW_IMPLEMENT_CLASS(TPagelessLine)
void TPagelessLine::DescribeClass(TClassBuilder<TPagelessLine>&) {}

// A series type whose gallery name runs over two lines.
class TTwoLineNamedLine : public TLineSeries {
    KW_CLASS(TTwoLineNamedLine, TLineSeries)
public:
    using TLineSeries::TLineSeries;
};
KW_IMPLEMENT_CLASS(TTwoLineNamedLine)
void TTwoLineNamedLine::DescribeClass(TClassBuilder<TTwoLineNamedLine>&) {}

namespace {

// Holds a series page parented to the fixture's form. The tests rely on SetChecked, SetPosition
// and an edit's SetText to run the page's handler by themselves, while after changing a combo box
// they call its change handler explicitly. A new test has to follow the same split, or the series
// is not written.
class SeriesPageTest : public EditorFixture {
protected:
    // The base SetUp comes first because it provides FForm. The page is created and placed but not
    // shown here, since Edit first has to hand it a series.
    void SetUp() override {
        EditorFixture::SetUp();
        FForm->Show();
        page = NewForm<TFormPlotSeries>(FForm);
        page->SetParent(FForm);
        page->SetBounds(0, 0, 460, 360);
    }
    // Opens the page on Series as the chart editor does.
    void Edit(TChartSeries* Series) {
        // The series is assigned before Show so that the page has something to build its tabs from
        // when it appears. SetCBSeries then makes the page take over whatever TheSeries holds, and
        // the tests use that same pair without Show to switch to another series.
        page->TheSeries = Series;
        page->Show();
        page->SetCBSeries();
    }
    // Replays what a click on a tab does: ask whether the current tab may be left, switch, then
    // let the new tab fill itself. Setting the active page in code raises neither event, so both
    // handlers are called by hand. The fatal assertion leaves just this helper, so after a refusal
    // the tab stays as it was and the calling test goes on.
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
    auto* plain = new TPagelessLine(FForm);
    plain->SetName("Plain");
    chart->AddSeries(plain);
    plain->SetTitle("Voltage");
    Edit(plain);
    EXPECT_TRUE(page->PageSeries->Visible());
    // Pos counts from 1 and gives 0 when the text is absent, so this asks that the series title
    // appears in the header behind a colon, whatever type name stands before it.
    EXPECT_NE(page->LabelSeriesClass->Caption().Pos(": Voltage"), 0);
    EXPECT_TRUE(page->TabGeneral->TabVisible());
    EXPECT_TRUE(page->TabMarks->TabVisible());
    EXPECT_TRUE(page->TabDataSource->TabVisible());
    // No registered page: no "Format", "General" shows.
    EXPECT_FALSE(page->TheTabSheet->TabVisible());
    EXPECT_EQ(page->PageSeries->ActivePage(), page->TabGeneral);
    // At least three styles, not exactly three, so further registered sources do not break the
    // test. The order of the first three matters beyond this test: the others pick Manual, Random
    // and Function by the indexes 0, 1 and 2.
    ASSERT_GE(page->CBDataSourcestyle->Items()->Count(), 3);
    EXPECT_EQ(page->CBDataSourcestyle->Items()->Strings(0), "Manual");
    EXPECT_EQ(page->CBDataSourcestyle->Items()->Strings(1), "Random");
    EXPECT_EQ(page->CBDataSourcestyle->Items()->Strings(2), "Function");
    // The item's object slot carries the class info of the function editor, cast to TObject*. It
    // is no object and must be cast back to a class before use.
    EXPECT_EQ(page->CBDataSourcestyle->Items()->Objects(2),
              reinterpret_cast<TObject*>(const_cast<TClassInfo*>(TPlotFuncEditor::StaticClass())));
}

// Runs a table of edits on one series and then returns to the tab to see it filled from the
// series. The closing checks look at the values left by the last case that touched each control,
// so reordering the cases can change the expected results.
TEST_F(SeriesPageTest, GeneralTabWritesIntoTheSeries) {
    Edit(s1);
    Open(page->TabGeneral);
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<bool()> holds;
    };
    // The cases share s1 and build on one another. Depth 30 has to untick the automatic box first,
    // so that ticking it in the next case is a real change that brings the depth back to -1.
    // Sorting goes to none (index 2) and then to descending (index 1), which is why the combo
    // shows 1 at the end.
    const std::vector<Case> cases = {
        {"legend", [&] { page->CBShowInLegend->SetChecked(false); }, [&] { return !s1->ShowInLegend(); }},
        {"depth", [&] { page->UDDepth->SetPosition(30); },
         [&] { return s1->Depth() == 30 && !page->CBDepthAuto->Checked(); }},
        {"auto depth", [&] { page->CBDepthAuto->SetChecked(true); }, [&] { return s1->Depth() == -1; }},
        {"top axis", [&] { page->CBHorizAxis->SetItemIndex(0); page->CBHorizAxisChange(nullptr); },
         [&] { return s1->HorizAxis() == aTopAxis; }},
        {"right axis", [&] { page->CBVertAxis->SetItemIndex(1); page->CBVertAxisChange(nullptr); },
         [&] { return s1->VertAxis() == aRightAxis; }},
        {"x date", [&] { page->CBXDateTime->SetChecked(true); }, [&] { return s1->XValues()->DateTime(); }},
        {"y date", [&] { page->CBYDateTime->SetChecked(true); }, [&] { return s1->YValues()->DateTime(); }},
        {"value format", [&] { page->CBFormat->SetText("0.00"); page->CBFormatChange(nullptr); },
         [&] { return s1->ValueFormat() == "0.00"; }},
        {"percent format", [&] { page->EPercentFormat->SetText("##0 %"); },
         [&] { return s1->PercentFormat() == "##0 %"; }},
        {"sort none", [&] { page->CBSort->SetItemIndex(2); page->CBSortChange(nullptr); },
         [&] { return s1->MandatoryList()->Order == loNone; }},
        {"sort descending", [&] { page->CBSort->SetItemIndex(1); page->CBSortChange(nullptr); },
         [&] { return s1->MandatoryList()->Order == loDescending && s1->NonMandatoryList()->Order == loNone; }},
        {"cursor", [&] { page->CBCursor->SetText("Cross"); page->CBCursorChange(nullptr); },
         [&] { return s1->Cursor == crCross; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_TRUE(c.holds());
    }
    // Visiting again shows what the series holds, without growing the format list.
    Open(page->TabMarks);
    Open(page->TabGeneral);
    // The series' format "0.00" is not among the nine defaults, so filling the combo gives 9 + 1 =
    // 10 items. The second trip through "Marks" must give 10 again; a fill that appended without
    // clearing or looking for the text would give more.
    const int formats = page->CBFormat->Items()->Count();
    EXPECT_EQ(formats, 10);  // the nine defaults and the series' own
    Open(page->TabMarks);
    Open(page->TabGeneral);
    EXPECT_EQ(page->CBFormat->Items()->Count(), formats);
    EXPECT_EQ(page->CBFormat->Text(), "0.00");
    EXPECT_TRUE(page->CBDepthAuto->Checked());
    EXPECT_EQ(page->CBSort->ItemIndex(), 1);
    EXPECT_EQ(page->CBHorizAxis->ItemIndex(), 0);
}

TEST_F(SeriesPageTest, DescendingSortReordersThePoints) {
    for (double x : {1.0, 3.0, 2.0}) s1->AddXY(x, x * 10);
    Edit(s1);
    Open(page->TabGeneral);
    page->CBSort->SetItemIndex(1);
    page->CBSortChange(nullptr);
    // By the point values; the positions are numbered anew.
    EXPECT_EQ(s1->YValues()->Value(0), 30);
    EXPECT_EQ(s1->YValues()->Value(2), 10);
    // The points were (1, 10), (3, 30) and (2, 20). Descending by value gives 30, 20, 10, and the
    // positions become 0, 1, 2. Had the X values moved with their points, index 2 would hold 1
    // here instead of 2.
    EXPECT_EQ(s1->XValues()->Value(2), 2);
}

TEST_F(SeriesPageTest, CustomAxesFollowTheFixedItems) {
    // Constructing an axis on the chart is enough to make it one of the chart's custom axes. The
    // horizontal one is created between the two vertical ones to show that each combo picks out
    // its own direction: v1 and v2 land at 3 and 4 of the vertical combo, h1 at 3 of the
    // horizontal one.
    auto* v1 = new TChartAxis(chart);
    auto* h1 = new TChartAxis(chart);
    h1->SetHorizontal(true);
    auto* v2 = new TChartAxis(chart);
    Edit(s1);
    Open(page->TabGeneral);
    ASSERT_EQ(page->CBVertAxis->Items()->Count(), 5);
    EXPECT_EQ(page->CBVertAxis->Items()->Objects(3), v1);
    EXPECT_EQ(page->CBVertAxis->Items()->Objects(4), v2);
    EXPECT_EQ(page->CBVertAxis->Items()->Strings(4), PlotMsg_CustomAxesEditor + " 2");
    ASSERT_EQ(page->CBHorizAxis->Items()->Count(), 4);
    EXPECT_EQ(page->CBHorizAxis->Items()->Objects(3), h1);
    // Picking a custom item has to write two things, the axis kind and the axis itself, which the
    // item carries in its object slot. Picking a fixed item afterwards, here index 2 for both
    // axes, has to change the kind back.
    page->CBVertAxis->SetItemIndex(4);
    page->CBVertAxisChange(nullptr);
    EXPECT_EQ(s1->VertAxis(), aCustomVertAxis);
    EXPECT_EQ(s1->CustomVertAxis(), v2);
    page->CBVertAxis->SetItemIndex(2);
    page->CBVertAxisChange(nullptr);
    EXPECT_EQ(s1->VertAxis(), aBothVertAxis);
}

// Sorting and depth make no sense on the page for a bubble series, which has a radius list besides
// X and Y. Going back to s1 checks the other direction: the controls hidden for one series have to
// be shown again for the next.
TEST_F(SeriesPageTest, ThreeValueListsHideSortingAndDepth) {
    auto* bubble = new TBubbleSeries(FForm);
    bubble->SetName("Bubbles");
    chart->AddSeries(bubble);
    Edit(bubble);
    Open(page->TabGeneral);
    EXPECT_FALSE(page->CBSort->Visible());
    EXPECT_FALSE(page->SEDepth->Visible());
    EXPECT_FALSE(page->CBDepthAuto->Visible());
    Edit(s1);
    Open(page->TabGeneral);
    EXPECT_TRUE(page->CBSort->Visible());
    EXPECT_TRUE(page->SEDepth->Visible());
}

TEST_F(SeriesPageTest, MarksTabWritesIntoTheMarks) {
    // These marks are made visible beforehand so that unticking "All Series Visible" has something
    // to hide on s2, and so that s3, which belongs to another chart, can prove it was left alone.
    s2->Marks()->SetVisible(true);
    s3->Marks()->SetVisible(true);
    Edit(s1);
    Open(page->TabMarks);
    ASSERT_NE(page->MarksFormatForm, nullptr);
    ASSERT_NE(page->MarksSymbolForm, nullptr);
    EXPECT_FALSE(page->MarksSymbolForm->TabText->TabVisible());
    TSeriesMarks* marks = s1->Marks();
    page->UDMarksAngle->SetPosition(90);
    EXPECT_EQ(marks->Angle(), 90);
    page->UDDrawEvery->SetPosition(3);
    EXPECT_EQ(marks->DrawEvery(), 3);
    // The length may be negative, so neither the up-down's range nor the handler may cut it at
    // zero.
    page->UDArrowLength->SetPosition(-12);
    EXPECT_EQ(marks->Callout()->Length(), -12);
    page->UDArrowDistance->SetPosition(6);
    EXPECT_EQ(marks->Callout()->Distance(), 6);
    page->UDHeadSize->SetPosition(11);
    EXPECT_EQ(marks->Callout()->ArrowHeadSize(), 11);
    page->CBArrowHead->SetItemIndex(2);
    page->CBArrowHeadChange(nullptr);
    EXPECT_EQ(marks->Callout()->ArrowHead(), ahSolid);
    page->CBMarkClip->SetChecked(true);
    EXPECT_TRUE(marks->Clip());
    // Multi line only for the styles of two parts.
    for (int style = 0; style < page->CBMarkStyle->Items()->Count(); ++style) {
        // The combo index is cast straight to the style, so the items must stand in the order of
        // TSeriesMarksStyle. A style added to the enum in the middle without its item in the same
        // place would make this loop fail from there on.
        page->CBMarkStyle->SetItemIndex(style);
        page->CBMarkStyleChange(nullptr);
        EXPECT_EQ(marks->Style(), static_cast<TSeriesMarksStyle>(style));
        const bool twoParts = style == smsLabelPercent || style == smsLabelValue || style == smsPercentTotal ||
                              style == smsLabelPercentTotal || style == smsXY;
        EXPECT_EQ(page->CBMultiLine->Enabled(), twoParts) << style;
    }
    // Every series' marks follow "All Series Visible"; "Visible" follows it.
    page->CBMarksVisible->SetChecked(true);
    EXPECT_TRUE(page->CBAllVisible->Checked());
    page->CBAllVisible->SetChecked(false);
    EXPECT_FALSE(s1->Marks()->Visible());
    EXPECT_FALSE(s2->Marks()->Visible());
    EXPECT_FALSE(page->CBMarksVisible->Checked());
    EXPECT_TRUE(s3->Marks()->Visible());  // another chart's series: untouched
}

TEST_F(SeriesPageTest, ManualForAComputedSeriesRemovesTheFunctionAndShowsTheGrid) {
    for (double y : {1.0, 2.0}) s1->Add(y);
    // The function and the data source together make s2 a computed series, which the page
    // recognises by showing style 2 with the function editor in place of the grid.
    s2->SetFunction(CreateNewPlotFunction(s2, TAddPlotFunction::StaticClass()));
    s2->SetDataSource(s1);
    Edit(s2);
    Open(page->TabDataSource);
    EXPECT_EQ(page->CBDataSourcestyle->ItemIndex(), 2);
    ASSERT_NE(page->DataSourceForm, nullptr);
    EXPECT_TRUE(dynamic_cast<TPlotFuncEditor*>(page->DataSourceForm));
    EXPECT_FALSE(page->ChartGrid1->Visible());
    page->CBDataSourcestyle->SetItemIndex(0);
    // Going to "Manual" must drop the function and the source, mark the data as manual and free
    // the function editor before the grid takes its place. The grid is checked to point at s2, the
    // edited series, and not at its former source s1.
    page->CBDataSourcestyleChange(nullptr);
    EXPECT_EQ(s2->GetFunction(), nullptr);
    EXPECT_EQ(s2->DataSource(), nullptr);
    EXPECT_TRUE(s2->ManualData);
    EXPECT_EQ(page->DataSourceForm, nullptr);
    EXPECT_TRUE(page->ChartGrid1->Visible());
    EXPECT_EQ(page->ChartGrid1->Series(), s2);
}

TEST_F(SeriesPageTest, RandomSampleCountIsCappedAndApplied) {
    Edit(s1);
    Open(page->TabDataSource);
    page->CBDataSourcestyle->SetItemIndex(1);
    page->CBDataSourcestyleChange(nullptr);
    ASSERT_TRUE(page->PanRandom->Visible());
    EXPECT_EQ(page->ESamples->Text(), IntToStr(s1->NumSampleValues()));
    // With the default count in use the tick box is on and disabled: the user leaves the default
    // by typing a number, which unticks and enables the box, not by clicking it. Nothing has been
    // changed yet, so there is nothing to apply either.
    EXPECT_TRUE(page->CBDefaultSamples->Checked());
    EXPECT_FALSE(page->CBDefaultSamples->Enabled());
    EXPECT_FALSE(page->BApplyRandom->Enabled());
    struct Case {
        const char* typed;
        int count;
    };
    // Text that is no usable count becomes 0: letters, a negative number, and 999999999999, which
    // does not fit a 32-bit integer. 2000000000 does fit, being below 2147483647, so it is read as
    // a number and then cut to MaxSampleValues. "Apply" is enabled after each of them, the zero
    // ones included.
    for (const Case& c : {Case{"40", 40}, Case{"lots", 0}, Case{"-7", 0}, Case{"999999999999", 0},
                          Case{"2000000000", TFormPlotSeries::MaxSampleValues}}) {
        SCOPED_TRACE(c.typed);
        page->ESamples->SetText(c.typed);
        EXPECT_EQ(s1->SampleCount, c.count);
        EXPECT_TRUE(page->BApplyRandom->Enabled());
    }
    // Back to a small count before applying, since the last case left the series at the maximum
    // and Apply fills as many points as SampleCount says.
    page->ESamples->SetText("40");
    EXPECT_FALSE(page->CBDefaultSamples->Checked());
    EXPECT_TRUE(page->CBDefaultSamples->Enabled());
    page->BApplyRandom->Click();
    EXPECT_EQ(s1->Count(), 40);
    EXPECT_FALSE(s1->ManualData);
    page->CBDefaultSamples->SetChecked(true);
    EXPECT_EQ(page->ESamples->Text(), IntToStr(s1->NumSampleValues()));
    // Clearing removes the points and also moves the style from "Random" to "Manual", so the user
    // lands on the empty grid.
    page->BClearRandom->Click();
    EXPECT_EQ(s1->Count(), 0);
    EXPECT_EQ(page->CBDataSourcestyle->ItemIndex(), 0);
    EXPECT_TRUE(page->ChartGrid1->Visible());
}

// Both series have points and no source, and the page tells them apart by ManualData: sample
// values leave it unset and show as "Random", while s2 has it set by hand and shows as "Manual".
TEST_F(SeriesPageTest, RandomPointsShowAsRandom) {
    s1->FillSampleValues(10);
    Edit(s1);
    Open(page->TabDataSource);
    EXPECT_EQ(page->CBDataSourcestyle->ItemIndex(), 1);
    s2->Add(3);
    s2->ManualData = true;
    Edit(s2);
    Open(page->TabDataSource);
    EXPECT_EQ(page->CBDataSourcestyle->ItemIndex(), 0);
}

TEST_F(SeriesPageTest, HiddenDataSourceFallsBackToFormat) {
    Edit(s1);
    Open(page->TabDataSource);
    // The style is set while the page still stands on the data source of s1. When s2 is taken over
    // that tab disappears under the user, so the page has to choose another active tab itself. A
    // template series, checked last, hides the tab in the same way.
    s2->Style << tssHideDataSource;
    page->TheSeries = s2;
    page->SetCBSeries();
    EXPECT_FALSE(page->TabDataSource->TabVisible());
    // "Format" when the type has a page, else "General".
    EXPECT_EQ(page->PageSeries->ActivePage(), page->TheTabSheet->TabVisible() ? page->TheTabSheet : page->TabGeneral);
    s1->Style << tssIsTemplate;
    page->TheSeries = s1;
    page->SetCBSeries();
    EXPECT_FALSE(page->TabDataSource->TabVisible());
}

TEST_F(SeriesPageTest, RemovingTheEditedSeriesEmptiesThePage) {
    Edit(s1);
    Open(page->TabDataSource);
    // The series goes while its data-source tab is open, the state in which the page holds most
    // references to it. It has to drop the series, its tabs and the source form on the
    // notification alone; no page method is called in between.
    delete s1;
    s1 = nullptr;
    EXPECT_EQ(page->TheSeries, nullptr);
    EXPECT_FALSE(page->PageSeries->Visible());
    EXPECT_EQ(page->CBSeries->Items()->Count(), 0);
    EXPECT_EQ(page->DataSourceForm, nullptr);
}

// Choosing "Function" for a series without one opens the editor with a change already waiting for
// Apply. Leaving the tab and closing the page both have to ask first: Cancel keeps the user there,
// No lets the page go without applying. Each question gets its own ScriptedDialogs, so an answer
// cannot spill over into the next step.
TEST_F(SeriesPageTest, UnappliedFunctionKeepsTheUserOnDataSource) {
    Edit(s2);
    Open(page->TabDataSource);
    page->CBDataSourcestyle->SetItemIndex(2);
    page->CBDataSourcestyleChange(nullptr);
    auto* functions = dynamic_cast<TPlotFuncEditor*>(page->DataSourceForm);
    ASSERT_NE(functions, nullptr);
    ASSERT_TRUE(functions->BApply->Enabled());
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerMessageBox(mrCancel);
        // Starts as true because the handler's way of refusing is to set it to false; the same
        // goes for canClose below.
        bool allow = true;
        page->PageSeriesChanging(page->PageSeries, allow);
        EXPECT_FALSE(allow);
    }
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerMessageBox(mrCancel);
        bool canClose = true;
        page->FormCloseQuery(page, canClose);
        EXPECT_FALSE(canClose);
    }
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerMessageBox(mrNo);
        EXPECT_TRUE(page->CheckCanClose());
    }
}

}  // namespace

// A series type whose page inserts more tabs than the four the page once had room for.
class TManyTabsLine : public TLineSeries {
    KW_CLASS(TManyTabsLine, TLineSeries)
public:
    using TLineSeries::TLineSeries;
    // Must be spelled exactly like the form class below, as the page looks its form up by this
    // name among the registered classes.
    AnsiString GetEditorClass() const override { return "TManyTabsEditor"; }
};
KW_IMPLEMENT_CLASS(TManyTabsLine)
void TManyTabsLine::DescribeClass(TClassBuilder<TManyTabsLine>&) {}

// A type page that adds five tabs of its own to the series page owning it. The host creates it by
// name and shows it on "Format"; its OnShow handler then calls back into the host with the series
// it was given.
class TManyTabsEditor : public TForm {
    KW_CLASS(TManyTabsEditor, TForm)
public:
    // The tabs are inserted on show and not here, because Shown passes on PlotEditedElement(this),
    // which has to be the series by then. The test finds that series again on the last inserted
    // form.
    explicit TManyTabsEditor(TComponent* AOwner) : TForm(AOwner) { OnShow = TNotifyEvent(this, &TManyTabsEditor::Shown); }
    void Shown(TObject*) {
        auto* host = dynamic_cast<TFormPlotSeries*>(Owner());
        // An owner of another class makes the cast null and leaves nothing to insert into. The
        // flag keeps a second show of the same form from adding another five tabs.
        if (!host || Inserted) return;
        Inserted = true;
        // The positions start at 1 because "Format", the sheet this form sits on, is at 0. "Extra
        // 1" therefore becomes page 1 and "Extra 5" page 5, with the fixed tabs behind them.
        for (int t = 1; t <= 5; ++t)
            host->InsertSeriesForm(TForm::StaticClass(), t, PlotEditedElement(this), "Extra " + IntToStr(t));
    }
    bool Inserted = false;
};
KW_IMPLEMENT_CLASS(TManyTabsEditor)
void TManyTabsEditor::DescribeClass(TClassBuilder<TManyTabsEditor>&) {}

namespace {

TEST_F(SeriesPageTest, TypePageInsertsAsManyTabsAsItNeeds) {
    // Has to happen before Edit, which looks the class up by name; without it the series would
    // count as one without a page and "Format" would stay hidden.
    RegisterClass(TManyTabsEditor::StaticClass());
    auto* line = new TManyTabsLine(FForm);
    line->SetName("Many");
    chart->AddSeries(line);
    const int tabs = page->PageSeries->PageCount();
    Edit(line);
    EXPECT_TRUE(page->TheTabSheet->TabVisible());
    EXPECT_EQ(page->PageSeries->ActivePage(), page->TheTabSheet);
    // The type's own form counts too: 1 + 5 = 6 forms, but just 5 new tabs, since the first form
    // uses the existing "Format" sheet. SeriesForms[5] is therefore the form on "Extra 5".
    ASSERT_EQ(page->NumSeriesForms(), 6);
    EXPECT_EQ(page->PageSeries->PageCount(), tabs + 5);
    EXPECT_EQ(page->PageSeries->Pages(1)->Caption(), "Extra 1");
    EXPECT_EQ(page->PageSeries->Pages(5)->Caption(), "Extra 5");
    EXPECT_EQ(PlotEditedElement(page->SeriesForms[5]), line);
    // Another series: the inserted tabs go with their forms, "Format" stays.
    auto* plain = new TPagelessLine(FForm);
    plain->SetName("Plain");
    chart->AddSeries(plain);
    Edit(plain);
    EXPECT_EQ(page->NumSeriesForms(), 0);
    EXPECT_EQ(page->PageSeries->PageCount(), tabs);
    EXPECT_EQ(page->PageSeries->Pages(0), page->TheTabSheet);
    UnRegisterClass(TManyTabsEditor::StaticClass());
}

}  // namespace

namespace {

TEST_F(SeriesPageTest, CancelledApplyQuestionKeepsTheSeries) {
    Edit(s2);
    Open(page->TabDataSource);
    page->CBDataSourcestyle->SetItemIndex(2);
    page->CBDataSourcestyleChange(nullptr);
    TCustomForm* functions = page->DataSourceForm;
    ASSERT_NE(functions, nullptr);
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerMessageBox(mrCancel);
        // TheSeries already names the new series when the question comes up, so on Cancel the page
        // has to put the old one back and keep the very same function editor with its unapplied
        // input. On No it completes the switch and drops that editor.
        page->TheSeries = s1;
        page->SetCBSeries();
    }
    EXPECT_EQ(page->TheSeries, s2);
    EXPECT_EQ(page->DataSourceForm, functions);
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerMessageBox(mrNo);
        page->TheSeries = s1;
        page->SetCBSeries();
    }
    EXPECT_EQ(page->TheSeries, s1);
    EXPECT_EQ(page->DataSourceForm, nullptr);
}

}  // namespace

namespace {

// A global counter, since the hook is a plain function pointer and cannot carry the test object.
// The test sets it to zero itself before installing the hook.
int gHookCalls = 0;
void CountHook(TFormPlotSeries*, TCustomAxisPanel*) { ++gHookCalls; }

TEST_F(SeriesPageTest, HeaderColourHooksAndPersistentBox) {
    gHookCalls = 0;
    InternalOnCreateEditSeries = &CountHook;
    page->ShowPersistent = true;
    Edit(s1);
    // The hook is global and is taken off right after the one edit it should see, so neither the
    // switch to s2 further down nor another test reaches it. One call is expected although Edit
    // both shows the page and calls SetCBSeries.
    InternalOnCreateEditSeries = nullptr;
    EXPECT_EQ(gHookCalls, 1);
    EXPECT_TRUE(page->SHColor->Visible());
    Settle();  // the box paints the series' legend symbol
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerColor(true, clNavy);
        page->SHColor->OnClick(page->SHColor);
    }
    EXPECT_EQ(s1->SeriesColor(), clNavy);
    ASSERT_TRUE(page->CBPersistent->Visible());
    page->CBPersistent->SetChecked(true);
    EXPECT_TRUE(s1->Style.Contains(tssIsPersistent));
    // Not a designed series: "Show in this editor" stays hidden.
    EXPECT_FALSE(page->CBShowInEditor->Visible());
    // Points coloured one by one leave no single series colour to show or edit, so the header's
    // colour box has to disappear for s2.
    s2->SetColorEachPoint(true);
    page->TheSeries = s2;
    page->SetCBSeries();
    EXPECT_FALSE(page->SHColor->Visible());
}

}  // namespace

namespace {

TEST_F(SeriesPageTest, OpenTabFillsItAndForgetSeriesLetsGo) {
    // Set before the page opens, so that the up-down showing 45 proves it was filled from the
    // series.
    s1->Marks()->SetAngle(45);
    Edit(s1);
    page->OpenTab(page->TabMarks);
    EXPECT_EQ(page->PageSeries->ActivePage(), page->TabMarks);
    EXPECT_NE(page->MarksFormatForm, nullptr);
    EXPECT_EQ(page->UDMarksAngle->Position(), 45);
    // Filled with the handlers blocked: nothing written back.
    EXPECT_EQ(s1->Marks()->Angle(), 45);
    page->OpenTab(page->TabDataSource);
    ASSERT_TRUE(page->ChartGrid1->Visible());
    // Lets go of the series without its being deleted. LastSeries has to be cleared along with
    // TheSeries, as it records the series the tabs were built for; the switch to s2 below sets it
    // again.
    page->ForgetSeries();
    EXPECT_EQ(page->TheSeries, nullptr);
    EXPECT_EQ(page->LastSeries, nullptr);
    EXPECT_EQ(page->DataSourceForm, nullptr);
    // The next series builds its tabs anew.
    page->TheSeries = s2;
    page->SetCBSeries();
    EXPECT_EQ(page->TheSeries, s2);
    EXPECT_EQ(page->LastSeries, s2);
}

}  // namespace

namespace {

TEST_F(SeriesPageTest, PointerButtonEditsTheMarksCalloutPointer) {
    Edit(s1);
    page->OpenTab(page->TabMarks);
    ScriptedDialogs dialogs;
    // The callback runs while the pointer dialog is up and has to end it by setting a modal
    // result, because Click returns only after the dialog has closed.
    dialogs.WhileModal("SeriesPointerEditor", [&](TCustomForm* f) {
        EXPECT_EQ(f->Caption(), "Pointer");
        f->SetModalResult(mrCancel);
    });
    page->BPointer->Click();
}

// The header is one line high: a gallery name written on two lines in the
// gallery reads on one line there, with a blank where the line breaks, so
// none of it is cut off.
TEST_F(SeriesPageTest, TheHeaderShowsATwoLineTypeNameOnOneLine) {
    // Static because its address is handed to the registration, which lasts beyond this statement.
    static const AnsiString name = AnsiString("Two") + PlotLineSeparator + "Line";
    RegisterPlotSeries(TTwoLineNamedLine::StaticClass(), &name);
    // The type leaves the gallery when this guard goes out of scope, also when the test ends
    // early, so other tests do not meet it there.
    struct Unregister {
        ~Unregister() { UnRegisterPlotSeries({TTwoLineNamedLine::StaticClass()}); }
    } unregister;
    auto* series = new TTwoLineNamedLine(FForm);
    series->SetName("Named");
    chart->AddSeries(series);
    Edit(series);
    // The separator between "Two" and "Line" turns into one blank. The series has no title, so its
    // name "Named" follows the colon.
    EXPECT_EQ(page->LabelSeriesClass->Caption(), "Two Line: Named");
}

}  // namespace
