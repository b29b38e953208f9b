// The function page and its option pages: the period page's controls, the
// function page choosing a function and its sources and applying them, the
// "Apply Changes ?" question, and an option page whose field does not
// convert stopping Apply there.
#include "chart/editors/chartpages/PlotAxisIncr.h"
#include "chart/editors/functionpages/PlotBaseFuncEdit.h"
#include "chart/editors/functionpages/PlotEdiPeri.h"
#include "chart/editors/editor/PlotFuncEdit.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotSelectList.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/series/PlotBubble.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdListBox.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TypeAndLeave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A function over one source that names its own option page.
class TOneSourceTestFunction : public TPlotMovingFunction {
    KW_CLASS(TOneSourceTestFunction, TPlotMovingFunction)
public:
    using TPlotMovingFunction::TPlotMovingFunction;
    // The option page is named by its class name, which can be found because SetUp registers that
    // class.
    AnsiString GetEditorClass() const override { return "TStrictTestFuncEditor"; }
    // Takes the value at LastIndex alone and ignores FirstIndex, so the result is easy to predict:
    // a last value of 8 with Weight 2 gives 16.
    double Calculate(TChartSeries* Source, int FirstIndex, int LastIndex) override {
        return Source->YValues()->Value(LastIndex) * Weight;
    }
    // The option that the test's page edits. It starts at 1, so a test can tell a weight that was
    // never written from one that was.
    double Weight = 1;
};
KW_IMPLEMENT_CLASS(TOneSourceTestFunction)
void TOneSourceTestFunction::DescribeClass(TClassBuilder<TOneSourceTestFunction>&) {}

// An option page that adds a strictly converted weight to the period controls.
class TStrictTestFuncEditor : public TPlotFunctionEditor {
    KW_CLASS(TStrictTestFuncEditor, TPlotFunctionEditor)
public:
    // The edit is created with the page as its owner, so nothing here deletes it. Its first text
    // matches the default Weight.
    explicit TStrictTestFuncEditor(TComponent* AOwner) : TPlotFunctionEditor(AOwner) {
        EWeight = new TEdit(this);
        EWeight->SetParent(this);
        EWeight->SetText("1");
    }
    void SetFunction() override {
        TPlotFunctionEditor::SetFunction();
        // The cast is unchecked, so this page must be used with a TOneSourceTestFunction and no
        // other function.
        EWeight->SetText(FloatToStr(static_cast<TOneSourceTestFunction*>(TheFunction)->Weight));
    }
    // The inherited part writes the period controls first. When the weight then fails to convert,
    // the exception leaves those written and the old Weight in place, and the tests below count on
    // this order.
    void ApplyFormChanges() override {
        TPlotFunctionEditor::ApplyFormChanges();
        // StrToFloat raises an exception on text that is no number, before anything is assigned.
        static_cast<TOneSourceTestFunction*>(TheFunction)->Weight = StrToFloat(EWeight->Text());
    }
    TEdit* EWeight;
};
KW_IMPLEMENT_CLASS(TStrictTestFuncEditor)
void TStrictTestFuncEditor::DescribeClass(TClassBuilder<TStrictTestFuncEditor>&) {}

// A function whose gallery name runs over two lines.
class TTwoLineTestFunction : public TPlotMovingFunction {
    KW_CLASS(TTwoLineTestFunction, TPlotMovingFunction)
public:
    using TPlotMovingFunction::TPlotMovingFunction;
};
KW_IMPLEMENT_CLASS(TTwoLineTestFunction)
void TTwoLineTestFunction::DescribeClass(TClassBuilder<TTwoLineTestFunction>&) {}

namespace {

// Registration takes the address of a name, so both names live at namespace scope, where they
// outlast the registration made in SetUp.
AnsiString gOneSourceName = "Test one source";
AnsiString gTwoLineName = AnsiString("Test two") + PlotLineSeparator + "line name";

// Registers the test's functions and option page around each test and fills s1 and s3 with four
// points each. s2 gets no points here; it is the series whose function the tests edit.
class FuncEditTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // Without this the name returned by GetEditorClass would lead to no page.
        RegisterClass(TStrictTestFuncEditor::StaticClass());
        RegisterPlotFunction(TOneSourceTestFunction::StaticClass(), &gOneSourceName, &PlotMsg_GalleryStandard, 1);
        RegisterPlotFunction(TTwoLineTestFunction::StaticClass(), &gTwoLineName, &PlotMsg_GalleryStandard, 1);
        // These two functions may be registered already. Those added here are noted in FAdded, so
        // that TearDown takes back just these and leaves earlier registrations alone.
        for (TClass f : {TAddPlotFunction::StaticClass(), TCustomPlotFunction::StaticClass()})
            if (!Registered(f)) {
                RegisterPlotBasicFunction(f, f == TAddPlotFunction::StaticClass() ? &PlotMsg_FunctionAdd
                                                                                   : &PlotMsg_FunctionCustom);
                FAdded.push_back(f);
            }
        FForm->Show();
        // The values do not matter much to the tests; s1 mainly needs points so that a function or
        // a copy has something to produce.
        for (double y : {1.0, 4.0, 2.0, 8.0}) s1->Add(y);
        for (double y : {10.0, 20.0, 30.0, 40.0}) s3->Add(y);
    }
    // Takes back what SetUp registered, so the function list of a later test does not hold this
    // test's classes. The base fixture is torn down last.
    void TearDown() override {
        UnRegisterPlotFunctions({TOneSourceTestFunction::StaticClass(), TTwoLineTestFunction::StaticClass()});
        for (TClass f : FAdded) UnRegisterPlotFunctions({f});
        UnRegisterClass(TStrictTestFuncEditor::StaticClass());
        EditorFixture::TearDown();
    }
    // Walks the list of series types and compares function classes; a class found once is enough.
    static bool Registered(TClass FunctionClass) {
        for (int t = 0; t < PlotSeriesTypes->Count(); ++t)
            if (PlotSeriesTypes->Get(t)->FunctionClass == FunctionClass) return true;
        return false;
    }
    std::vector<TClass> FAdded;
    // The function page embedded for Series, as the series page does.
    TPlotFuncEditor* OpenPage(TChartSeries* Series) {
        // The form owns the panel and the panel owns the page, so a test may leave both to the
        // form. Each call makes a new panel.
        auto* host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 420, 300);
        auto* page = static_cast<TPlotFuncEditor*>(NewFormOfClass(TPlotFuncEditor::StaticClass(), host));
        page->SetAlign(alClient);
        // The series goes in as the last argument, and it is the one the page then edits.
        AddFormTo(page, host, Series);
        return page;
    }
    static void Choose(TPlotFuncEditor* Page, TClass FunctionClass) {
        // The list keeps each function's class as the item's object, so a function is found by
        // class whatever its caption. A null class stands for the "none" entry, which is looked up
        // by its text.
        const int index =
            FunctionClass ? Page->CBSources->Items()->IndexOfObject(reinterpret_cast<TObject*>(const_cast<TClassInfo*>(FunctionClass)))
                          : Page->CBSources->Items()->IndexOf(PlotMsg_FunctionNone);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_GE(index, 0);
        Page->CBSources->SetItemIndex(index);
        // Setting the index from code is followed by the change handler, called by hand, as a
        // user's choice would do.
        Page->CBSourcesChange(Page->CBSources);
    }
    static void MoveToChosen(TPlotFuncEditor* Page, TChartSeries* Source) {
        TListBox* from = Page->ISources->FromList;
        const int index = from->Items()->IndexOfObject(Source);
        ASSERT_GE(index, 0);
        from->SetItemIndex(index);
        // In a list with multiple selection the current item and the selected items are separate,
        // so both are set before the move button is clicked.
        from->SetSelected(index, true);
        Page->ISources->BRightOne->Click();
    }
};

TEST_F(FuncEditTest, PeriodPageShowsTheCalculationOfThePeriod) {
    // One row holds the function's settings and what the period page should show for them.
    struct Case {
        double period;
        TFunctionPeriodStyle style;
        bool moving;
        int shown;          // "All points", "Every number of points", "Every range"
        const char* text;
        bool numEnabled, changeEnabled;
    };
    // A period by number of points is rounded: 0.4 becomes 0 and shows "All points" with an empty
    // field, while 0.6 becomes 1. A range keeps its fraction, so 2.5 stays "2.5". The last row is
    // a moving function, which shows a number of points even though its style is psRange.
    for (const Case& c : {Case{0, psNumPoints, false, 0, "", false, false},
                          Case{0.4, psNumPoints, false, 0, "", false, false},
                          Case{0.6, psNumPoints, false, 1, "1", true, false},
                          Case{7, psNumPoints, false, 1, "7", true, false},
                          Case{2.5, psRange, false, 2, "2.5", true, true},
                          Case{3, psRange, true, 1, "3", true, false}}) {
        SCOPED_TRACE(c.period);
        // TOneSourceTestFunction serves as the moving function because it descends from
        // TPlotMovingFunction.
        TPlotFunction* f = c.moving ? static_cast<TPlotFunction*>(new TOneSourceTestFunction(FForm))
                                    : new TAveragePlotFunction(FForm);
        f->SetPeriod(c.period);
        f->SetPeriodStyle(c.style);
        // The alignment combo follows the order of the enum: paLast is item 2 here, and item 0 is
        // paFirst in the next test.
        f->SetPeriodAlign(TFunctionPeriodAlign::paLast);
        auto* host = new TPanel(FForm);
        host->SetParent(FForm);
        auto* page = static_cast<TPlotFunctionEditor*>(NewFormOfClass(TPlotFunctionEditor::StaticClass(), FForm));
        AddFormTo(page, host, f);
        EXPECT_EQ(page->CBStyle->ItemIndex(), c.shown);
        EXPECT_EQ(page->CBAlign->ItemIndex(), 2);
        EXPECT_EQ(page->ENum->Text(), c.text);
        EXPECT_EQ(page->ENum->Enabled(), c.numEnabled);
        EXPECT_EQ(page->BChange->Enabled(), c.changeEnabled);
        // The page goes before the function it edits. The panel stays with the form.
        delete page;
        delete f;
    }
}

TEST_F(FuncEditTest, PeriodPageWritesOnlyWhenApplied) {
    auto* f = new TAveragePlotFunction(FForm);
    auto* host = new TPanel(FForm);
    host->SetParent(FForm);
    auto* page = static_cast<TPlotFunctionEditor*>(NewFormOfClass(TPlotFunctionEditor::StaticClass(), FForm));
    AddFormTo(page, host, f);
    // Item 2 is "Every range", which lets the field keep the fraction of 12.5.
    page->CBStyle->SetItemIndex(2);
    page->CBStyleChange(page->CBStyle);
    page->ENum->SetText("12.5");
    page->CBAlign->SetItemIndex(0);
    // The controls have changed, but the function still has the period it was created with.
    EXPECT_EQ(f->Period(), 0);
    // Starting from false makes the later check prove that the handler set the flag.
    bool canClose = false;
    // The close query is the step that writes the controls to the function: style, period and
    // alignment together.
    page->FormCloseQuery(page, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(f->Period(), 12.5);
    EXPECT_EQ(f->PeriodStyle(), psRange);
    EXPECT_EQ(f->PeriodAlign(), TFunctionPeriodAlign::paFirst);
    // A field that is no number counts as 0.
    page->ENum->SetText("many");
    // The base page turns "many" into 0 without an exception, unlike the strict weight field of
    // TStrictTestFuncEditor.
    page->FormCloseQuery(page, canClose);
    EXPECT_EQ(f->Period(), 0);
}

TEST_F(FuncEditTest, OptionPageWhoseFunctionWasReplacedCreatesANewOne) {
    s2->SetFunction(CreateNewPlotFunction(s2, TAddPlotFunction::StaticClass()));
    TPlotFuncEditor* funcPage = OpenPage(s2);
    // Choosing the function again brings up its option page, which edits the series' own function
    // and not a copy.
    Choose(funcPage, TAddPlotFunction::StaticClass());
    auto* options = dynamic_cast<TBaseFunctionEditor*>(funcPage->TheFormFunction);
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->TheFunction, s2->GetFunction());
    // The series' function goes behind the page's back.
    s2->SetFunction(nullptr);
    // The page must drop its pointer when the function goes, or the close query below would write
    // to a deleted object.
    EXPECT_EQ(options->TheFunction, nullptr);
    bool canClose = false;
    // With no function left, applying creates one of the class the page was opened for and gives
    // it to the series; the page then points at the new one.
    options->FormCloseQuery(options, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(dynamic_cast<TAddPlotFunction*>(s2->GetFunction()));
    EXPECT_EQ(options->TheFunction, s2->GetFunction());
}

TEST_F(FuncEditTest, ApplyKeepsTheOptionsOfAnUnvisitedOptionsTab) {
    s2->SetFunction(CreateNewPlotFunction(s2, TAddPlotFunction::StaticClass()));
    // A period of 5 aligned to the last point is not what a new function starts with, so losing
    // the options on Apply would show.
    s2->GetFunction()->SetPeriod(5);
    s2->GetFunction()->SetPeriodAlign(TFunctionPeriodAlign::paLast);
    TPlotFuncEditor* funcPage = OpenPage(s2);
    // Moving a source gives Apply a change to make while the options tab is left unvisited.
    MoveToChosen(funcPage, s1);
    funcPage->BApply->Click();
    EXPECT_EQ(s2->DataSource(), s1);
    EXPECT_EQ(s2->GetFunction()->Period(), 5);
    EXPECT_EQ(s2->GetFunction()->PeriodAlign(), TFunctionPeriodAlign::paLast);
}

TEST_F(FuncEditTest, ChangeOpensThePeriodRangeDialog) {
    // Date-time x values are what makes the range dialog open with date steps, as IsDateTime
    // checks below.
    s1->XValues()->SetDateTime(true);
    s2->SetFunction(CreateNewPlotFunction(s2, TAddPlotFunction::StaticClass()));
    s2->SetDataSource(s1);
    // The Change button is enabled for a range and not for a number of points.
    s2->GetFunction()->SetPeriodStyle(psRange);
    s2->GetFunction()->SetPeriod(1);
    TPlotFuncEditor* funcPage = OpenPage(s2);
    auto* options = dynamic_cast<TPlotFunctionEditor*>(funcPage->TheFormFunction);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->CBStyle->ItemIndex(), 2);
    ASSERT_TRUE(options->BChange->Enabled());
    ScriptedDialogs dialogs;
    dialogs.WhileModal("AxisIncrement", [&](TCustomForm* f) {
        auto* d = static_cast<TAxisIncrement*>(f);
        EXPECT_EQ(d->Caption(), "Period range");
        EXPECT_TRUE(d->IsDateTime);
        EXPECT_TRUE(d->IsExact);
        // Date-time values count in days, so a period of 1 is the step of one day.
        EXPECT_EQ(d->Increment, 1);
        EXPECT_EQ(d->IStep, dtOneDay);
        d->RadioGroup1->SetItemIndex(0);
        d->RadioGroup1Click(d->RadioGroup1);
        // The step is picked by its enum value used as the item index, and the handler then takes
        // it over.
        d->CBSteps->SetItemIndex(dtOneWeek);
        d->CBStepsChange(d->CBSteps);
        d->BOk->Click();
    });
    options->BChange->Click();
    // One week is seven days, so the field shows 7.
    EXPECT_EQ(options->ENum->Text(), FloatToStr(7));
    EXPECT_EQ(s2->GetFunction()->Period(), 1);  // written on Apply only
}

// A field that does not convert (or that the function refuses) stops Apply
// there: the period controls, written first, stay written, and the
// function's update is ended all the same.
TEST_F(FuncEditTest, FieldThatDoesNotConvertStopsTheApplyThere) {
    auto* f = new TOneSourceTestFunction(FForm);
    auto* host = new TPanel(FForm);
    host->SetParent(FForm);
    auto* page = static_cast<TStrictTestFuncEditor*>(NewFormOfClass(TStrictTestFuncEditor::StaticClass(), FForm));
    AddFormTo(page, host, f);
    struct Case {
        const char* period;
        const char* weight;
        double periodAfter;
    };
    // In the first row 9 is written and "heavy" then fails. In the second the function refuses -4,
    // so the period stays 3 and the weight is not reached, although "5" would convert. Both rows
    // expect paFirst, so the alignment has to be written before the period.
    for (const Case& c : {Case{"9", "heavy", 9}, Case{"-4", "5", 3}}) {
        SCOPED_TRACE(c.weight);
        // Period, alignment and weight are reset for each row, so nothing written by the row
        // before can pass for a result of this one.
        f->SetPeriod(3);
        f->SetPeriodAlign(TFunctionPeriodAlign::paCenter);
        f->Weight = 2;
        page->ENum->SetText(c.period);
        page->CBAlign->SetItemIndex(0);
        page->EWeight->SetText(c.weight);
        bool canClose = true;
        EXPECT_ANY_THROW(page->FormCloseQuery(page, canClose));
        EXPECT_EQ(f->Period(), c.periodAfter);  // -4: refused by the function
        EXPECT_EQ(f->PeriodAlign(), TFunctionPeriodAlign::paFirst);
        EXPECT_EQ(f->Weight, 2);
        // Were the update not ended after the exception, the function would stay locked in its
        // updating state.
        EXPECT_FALSE(f->Updating);
    }
}

// The gallery writes a long function name on two lines; the one-line
// function list shows it with a blank where the line breaks, so the words
// do not run together.
TEST_F(FuncEditTest, TheFunctionListShowsATwoLineNameOnOneLine) {
    TPlotFuncEditor* page = OpenPage(s2);
    TStrings* items = page->CBSources->Items();
    EXPECT_GE(items->IndexOf("Test two line name"), 0);
    for (int i = 0; i < items->Count(); ++i)
        EXPECT_EQ(items->Strings(i).Pos(AnsiString(PlotLineSeparator)), 0) << items->Strings(i).c_str();
    // The item is found by its class, so the check on the text tests what the combo shows and not
    // what was searched for.
    Choose(page, TTwoLineTestFunction::StaticClass());
    EXPECT_EQ(page->CBSources->Text(), "Test two line name");
}

TEST_F(FuncEditTest, FreshSeriesGetsItsFunctionAndSourcesOnApply) {
    TPlotFuncEditor* page = OpenPage(s2);
    // For a series without a function Apply is enabled from the start, before anything is chosen.
    EXPECT_TRUE(page->BApply->Enabled());
    EXPECT_EQ(page->CBSources->Text(), PlotMsg_FunctionNone);
    // Candidates: the other series of the form that the chart accepts.
    EXPECT_NE(page->ISources->FromList->Items()->IndexOfObject(s1), -1);
    // A series may not be its own source.
    EXPECT_EQ(page->ISources->FromList->Items()->IndexOfObject(s2), -1);
    Choose(page, TAddPlotFunction::StaticClass());
    // Choosing a function gives it to the series at once. The sources wait for Apply.
    ASSERT_NE(s2->GetFunction(), nullptr);
    EXPECT_TRUE(page->TabOptions->TabVisible());
    MoveToChosen(page, s1);
    EXPECT_TRUE(page->BApply->Enabled());
    page->BApply->Click();
    // Once applied, nothing is pending, and the button says so.
    EXPECT_FALSE(page->BApply->Enabled());
    EXPECT_EQ(s2->DataSource(), s1);
    EXPECT_TRUE(dynamic_cast<TAddPlotFunction*>(s2->GetFunction()));
    // The function has calculated points from s1, since s2 was given none of its own.
    EXPECT_GT(s2->Count(), 0);
}

// Walking the function list with the arrow keys: the page shows and hides
// its two-list chooser as the functions pass, and the list keeps the focus
// all the way down and back up.
TEST_F(FuncEditTest, TheFunctionListKeepsTheFocusUnderTheArrowKeys) {
    TPlotFuncEditor* page = OpenPage(s2);
    TComboBox* list = page->CBSources;
    // The click lands in the middle of the combo, in screen coordinates, and gives it the focus as
    // a user's click does.
    const TPoint p = list->ClientToScreen(TPoint(list->Width() / 2, list->Height() / 2));
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
    Application->ProcessMessages();
    // Escape closes the list in case the click dropped it, and Home goes to the first item, so the
    // walk starts from index 0.
    PressKey(VK_ESCAPE);
    PressKey(VK_HOME);
    ASSERT_TRUE(list->Focused());
    ASSERT_EQ(list->ItemIndex(), 0);
    const int last = list->Items()->Count() - 1;
    std::vector<std::string> shown;
    // Presses one key, lets the page settle, then checks index and focus. A failed ASSERT ends the
    // lambda alone, which is why the loops wrap each call in ASSERT_NO_FATAL_FAILURE to stop the
    // walk.
    auto step = [&](WORD key, int expected) {
        PressKey(key);
        Settle();
        shown.push_back(list->Text().c_str());
        ASSERT_EQ(list->ItemIndex(), expected) << "after " << shown.back();
        ASSERT_TRUE(list->Focused()) << "after " << shown.back();
    };
    for (int i = 1; i <= last; ++i) ASSERT_NO_FATAL_FAILURE(step(VK_DOWN, i));
    // The way back starts one above the last item and ends at 0.
    for (int i = last - 1; i >= 0; --i) ASSERT_NO_FATAL_FAILURE(step(VK_UP, i));
    // Both kinds of source choice went by.
    EXPECT_NE(std::find(shown.begin(), shown.end(), gOneSourceName.c_str()), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), PlotMsg_FunctionAdd.c_str()), shown.end());
}

TEST_F(FuncEditTest, CopyKeepsTheFunctionUntilApply) {
    s2->SetFunction(CreateNewPlotFunction(s2, TAddPlotFunction::StaticClass()));
    s2->SetDataSource(s1);
    TPlotFuncEditor* page = OpenPage(s2);
    // A series that already has its function and source opens with nothing to apply.
    EXPECT_FALSE(page->BApply->Enabled());
    EXPECT_EQ(page->ISources->ToList->Items()->IndexOfObject(s1), 0);
    Choose(page, nullptr);
    // Choosing "none" is held back until Apply, unlike choosing a function, which takes effect at
    // once.
    EXPECT_NE(s2->GetFunction(), nullptr);
    EXPECT_FALSE(page->TabOptions->TabVisible());
    EXPECT_FALSE(page->PanSingle->Visible());
    page->BApply->Click();
    EXPECT_EQ(s2->GetFunction(), nullptr);
    // Apply removes the function but keeps s1 as the source, so s2 becomes a plain copy with as
    // many points as s1.
    EXPECT_EQ(s2->DataSource(), s1);
    EXPECT_EQ(s2->Count(), s1->Count());
}

TEST_F(FuncEditTest, SingleSourceOffersTheValueListsAfterTheFirst) {
    // A bubble series is used because it has a further value list after x and y, which gives the
    // value combo more than one entry.
    auto* bubble = new TBubbleSeries(FForm);
    bubble->SetName("Bubbles");
    chart->AddSeries(bubble);
    bubble->AddBubble(1, 2, 3);
    TPlotFuncEditor* page = OpenPage(s2);
    Choose(page, TOneSourceTestFunction::StaticClass());
    // A function of one source gets the single-source panel in place of the two lists.
    ASSERT_TRUE(page->PanSingle->Visible());
    EXPECT_FALSE(page->ISources->Visible());
    ASSERT_NE(page->TheFormFunction, nullptr);
    EXPECT_TRUE(dynamic_cast<TStrictTestFuncEditor*>(page->TheFormFunction));
    page->CBSingle->SetItemIndex(page->CBSingle->Items()->IndexOfObject(bubble));
    page->CBSingleChange(page->CBSingle);
    // The first value list is left out, so item n of the combo stands for value list n + 1.
    ASSERT_EQ(page->CBValues->Items()->Count(), bubble->ValuesList().Count() - 1);
    EXPECT_EQ(page->CBValues->Items()->Strings(0), bubble->ValuesList()[1]->Name());
    // Item 1 is therefore value list 2, which is the name Apply must store as the value source.
    page->CBValues->SetItemIndex(1);
    page->BApply->Click();
    EXPECT_EQ(s2->DataSource(), bubble);
    EXPECT_EQ(s2->MandatoryList()->ValueSource(), bubble->ValuesList()[2]->Name());
    // "None" clears the choice; Apply then clears the source and the value source.
    page->BNone->Click();
    EXPECT_FALSE(page->CBValues->Enabled());
    page->BApply->Click();
    EXPECT_EQ(s2->DataSource(), nullptr);
    EXPECT_EQ(s2->MandatoryList()->ValueSource(), "");
}

TEST_F(FuncEditTest, SingleSourceSeriesOpensOnItsSource) {
    auto* bubble = new TBubbleSeries(FForm);
    bubble->SetName("Bubbles");
    chart->AddSeries(bubble);
    s2->SetFunction(CreateNewPlotFunction(s2, TOneSourceTestFunction::StaticClass()));
    s2->SetDataSource(bubble);
    // The value source is set by name, so opening the page has to turn the name back into the
    // matching combo item.
    s2->MandatoryList()->SetValueSource(bubble->ValuesList()[2]->Name());
    TPlotFuncEditor* page = OpenPage(s2);
    ASSERT_TRUE(page->PanSingle->Visible());
    // Filling the combos while the page opens must not count as a change.
    EXPECT_FALSE(page->BApply->Enabled());
    EXPECT_EQ(page->CBSingle->Items()->Objects(page->CBSingle->ItemIndex()), bubble);
    EXPECT_EQ(page->CBValues->Text(), bubble->ValuesList()[2]->Name());
    // Applying what it shows keeps the source.
    page->BApply->Click();
    EXPECT_EQ(s2->DataSource(), bubble);
    EXPECT_EQ(s2->MandatoryList()->ValueSource(), bubble->ValuesList()[2]->Name());
}

TEST_F(FuncEditTest, ApplyWithABadOptionFieldChangesNoSource) {
    TPlotFuncEditor* page = OpenPage(s2);
    Choose(page, TOneSourceTestFunction::StaticClass());
    page->CBSingle->SetItemIndex(page->CBSingle->Items()->IndexOfObject(s1));
    page->CBSingleChange(page->CBSingle);
    // Choosing the function has already created its option page, so a bad weight can be put in
    // before Apply.
    static_cast<TStrictTestFuncEditor*>(page->TheFormFunction)->EWeight->SetText("x");
    EXPECT_ANY_THROW(page->BApply->Click());
    // The option page is applied before the sources, so its exception leaves the source unset, and
    // Apply stays enabled for another try.
    EXPECT_EQ(s2->DataSource(), nullptr);
    EXPECT_EQ(static_cast<TOneSourceTestFunction*>(s2->GetFunction())->Weight, 1);
    EXPECT_TRUE(page->BApply->Enabled());
}

TEST_F(FuncEditTest, LeavingWithUnappliedChangesAsks) {
    struct Case {
        TModalResult answer;
        bool closes;
        bool applied;
    };
    // Yes applies and closes, No closes without applying, and Cancel keeps the page open with
    // nothing applied.
    for (const Case& c : {Case{mrYes, true, true}, Case{mrNo, true, false}, Case{mrCancel, false, false}}) {
        SCOPED_TRACE(c.answer);
        // The Yes round leaves s2 with a source and a function, so each round begins by clearing
        // both.
        s2->SetDataSource(nullptr);
        s2->SetFunction(nullptr);
        TPlotFuncEditor* page = OpenPage(s2);
        Choose(page, TAddPlotFunction::StaticClass());
        MoveToChosen(page, s1);
        // The script is made inside the loop, so an answer does not carry over to the next round.
        ScriptedDialogs dialogs;
        dialogs.AnswerMessageBox([&](const TMessageBoxRequest& r) {
            EXPECT_EQ(r.Text, "Apply Changes ?");
            return c.answer;
        });
        EXPECT_EQ(page->CloseQuery(), c.closes);
        // The source tells whether the changes were applied: it is s1 after Yes and null after the
        // other two answers.
        EXPECT_EQ(s2->DataSource() == s1, c.applied);
        delete page;
    }
}

TEST_F(FuncEditTest, NoSourceFunctionShowsOnlyOptions) {
    TPlotFuncEditor* page = OpenPage(s2);
    Choose(page, TCustomPlotFunction::StaticClass());
    EXPECT_FALSE(page->TabSource->TabVisible());
    EXPECT_TRUE(page->TabOptions->TabVisible());
    // The source tab is hidden for this function, so the page has to move to the options.
    EXPECT_EQ(page->PageControl1->ActivePage(), page->TabOptions);
}

TEST_F(FuncEditTest, RemovingTheEditedSeriesDisablesApply) {
    TPlotFuncEditor* page = OpenPage(s2);
    ASSERT_TRUE(page->BApply->Enabled());
    // The page is already open, so its list of candidates has to follow series being added and
    // deleted.
    auto* other = AddLine(chart, "Series9");
    EXPECT_NE(page->ISources->FromList->Items()->IndexOfObject(other), -1);
    delete other;
    EXPECT_EQ(page->ISources->FromList->Items()->IndexOfObject(other), -1);
    chart->RemoveSeries(s2);
    // Without its series in the chart the page has nothing to apply to.
    EXPECT_FALSE(page->BApply->Enabled());
}

}  // namespace

// A data-source page that takes series only.
class TSeriesOnlySourcePage : public TBaseSourceEditor {
    KW_CLASS(TSeriesOnlySourcePage, TBaseSourceEditor)
public:
    using TBaseSourceEditor::TBaseSourceEditor;
    // A null component fails the cast as well and counts as not valid.
    bool IsValid(TComponent* AComponent) override { return dynamic_cast<TChartSeries*>(AComponent) != nullptr; }
};
KW_IMPLEMENT_CLASS(TSeriesOnlySourcePage)
void TSeriesOnlySourcePage::DescribeClass(TClassBuilder<TSeriesOnlySourcePage>&) {}

namespace {

TEST_F(FuncEditTest, SourcePageListsAndReplacesSources) {
    auto* other = new TComponent(nullptr);
    other->SetName("OtherForm");
    // The series belongs to another owner than the form, which is why the page lists it as
    // "OtherForm.Foreign".
    auto* foreign = new TLineSeries(other);
    foreign->SetName("Foreign");
    chart->AddSeries(foreign);
    auto* page = static_cast<TSeriesOnlySourcePage*>(NewFormOfClass(TSeriesOnlySourcePage::StaticClass(), FForm));
    // The page is created without being shown for a series, so the series it works on is set by
    // hand.
    page->TheSeries = s2;
    s2->SetDataSource(s1);
    s1->SetTitle("Heat");
    TStringList items;
    // The casts give the list one element type, since the series and the chart are of different
    // classes.
    for (TComponent* c : {static_cast<TComponent*>(s1), static_cast<TComponent*>(s2),
                          static_cast<TComponent*>(foreign), static_cast<TComponent*>(chart)})
        page->AddComponentDataSource(c, &items, false);
    // s1 is already the source; s2 is the series itself; the chart is no series.
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items.Strings(0), "OtherForm.Foreign");
    // With true a current source is listed too, under its title. The second call must not list it
    // twice, so the count is 2 and not 3.
    page->AddComponentDataSource(s1, &items, true);
    page->AddComponentDataSource(s1, &items, true);
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.Strings(1), "Heat");
    // Replacing: a source the series owned goes with it.
    auto* owned = new TPlotSeriesSource(s2);
    page->CheckReplaceSource(owned);
    EXPECT_EQ(s2->DataSource(), owned);
    EXPECT_EQ(owned->Series(), s2);
    EXPECT_EQ(s2->DataSources().IndexOf(s1), -1);
    page->CheckReplaceSource(foreign);
    EXPECT_EQ(s2->DataSource(), foreign);
    // Replacing the owned source has deleted it, so s2 owns nothing any more. The foreign series
    // is merely referred to.
    EXPECT_EQ(s2->ComponentCount(), 0);
    delete page;
    // The series is deleted before its owner: deleting the owner first would delete the series
    // with it, and this line would then free it a second time.
    delete foreign;
    delete other;
}

}  // namespace
